// The mandate register screen: its list modes, its checks, the registration of a holder and
// the joint mandates.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/TabelleMandatiProva.h"
#include "mandates/ui/GesMand.h"
#include "platform/ui/Schermo.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

using namespace provamandati;

// Copies the row texts in list order, so a test can still compare them after the screen has
// refilled the list.
QStringList testi(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Seeds the tables and the globals before each test but leaves building the screen to apri(). The
// screen is declared last and so goes first, while the data and the scripted answers still exist.
struct GesMandTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    std::unique_ptr<GesMand> s;

    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        // Both limits at 9 leave one valid length: the eight characters of "AB100000" are refused,
        // the nine of "AB1000001" accepted. The globals outlive a test, so each SetUp sets them
        // again.
        gLungMinMandato = gLungMaxMandato = 9;
        gDatiVariati = false;
        gNumErrore = 0;
        gCodMandato.clear();
        // Client 40 exists but holds nothing, which serves both the empty list and the first
        // holder of a new mandate.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI MARIO'), (2, 'BIANCHI LUCA'),"
               " (3, 'VERDI ANNA'), (40, 'NERI PAOLO')");
        // AC1000001 gets holder rows below but no row here, so the list by mandate must come from
        // the holders.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('AB1000001', 'FON1'), "
               "('AB2000001', 'OBB')");
        // AB1 held by 3, 1 and 2; AB2 by 1 only; AC1 by 2 and by 77, whose client is gone.
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('AB1000001', 3, 0),"
               " ('AB1000001', 1, 0), ('AB1000001', 2, 0), ('AB2000001', 1, 0), ('AC1000001', 77, 0),"
               " ('AC1000001', 2, 0)");
    }
    void TearDown() override { s.reset(); }

    void apri()
    {
        s = std::make_unique<GesMand>();
        ASSERT_TRUE(s->caricato());
        MostraEAttiva(s.get(), 3);
    }
    // Types at the cursor without clearing: "A" and then "C" leave "AC", so a test that wants a
    // new value clears the box first. Real key events also run the box's typing rules, such as
    // upper case.
    void digita(int i, const QString& t)
    {
        s->txt(i)->setFocus();
        passi(1);
        QTest::keyClicks(s->txt(i), t);
        passi();
    }
};

TEST_F(GesMandTest, AShortCodeIsRefusedWithTheLengths)
{
    apri();
    EXPECT_EQ(s->windowTitle(), "GESTIONE MANDATI ED INTESTATARI");
    EXPECT_EQ(s->lbTit()->text(),
              "MANDATO   CODICE NOMINATIVO CLIENTE           REALE INTEST. (Marriage)   PROD  SCADENZA");
    risposte.poi(MbRisposta::Ok, "MANDATO FORMALMENTE RERRATO\nminimo 9 e massimo 9 caratteri");
    digita(1, "ab100000");
    EXPECT_EQ(s->txt(1)->text(), "AB100000");
    Lascia(s->txt(1), 3);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(1));
    EXPECT_EQ(QApplication::focusWidget(), s->txt(1));
    // A blank code passes.
    s->txt(1)->clear();
    Lascia(s->txt(1), 3);
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(GesMandTest, TwoTypedCharactersListTheHoldersOfTheMandatesBeginningWithThem)
{
    apri();
    digita(1, "A");
    EXPECT_EQ(s->lista()->count(), 0);
    digita(1, "C");
    EXPECT_EQ(s->modoLista(), "M");
    const QStringList r = testi(s->lista());
    ASSERT_EQ(r.size(), 2);
    for (const QString& riga : r)
        EXPECT_EQ(riga.size(), 87);
    EXPECT_EQ(r[0].left(16), "AC1000001      2");
    EXPECT_EQ(r[1].left(21), "AC1000001     77 ??? ");
    // setText sends no keys, so the list must follow the text itself. "AB" gives three rows for
    // AB1000001 and one for AB2000001, which is therefore item 3.
    s->txt(1)->setText("AB");
    passi();
    EXPECT_EQ(s->lista()->count(), 4);
    EXPECT_EQ(s->lista()->item(3)->text().left(16), "AB2000001      1");
}

TEST_F(GesMandTest, AClientCodeListsItsMandates)
{
    apri();
    digita(2, "1");
    Lascia(s->txt(2), 3);
    EXPECT_EQ(s->txt(3)->text(), "ROSSI MARIO");
    EXPECT_EQ(s->modoLista(), "C");
    EXPECT_EQ(s->lista()->count(), 2);
    // A code without holder rows gives an empty list.
    s->txt(2)->clear();
    digita(2, "40");
    ASSERT_EQ(s->txt(2)->text().toStdString(), "40");
    Lascia(s->txt(2), 3);
    EXPECT_EQ(s->lista()->count(), 0);
    // An empty result must give back the pointer too: a wait cursor left on the stack would stay
    // over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GesMandTest, ASecondHolderAsksAndNoChangesNothing)
{
    apri();
    const QStringList prima = righe("Cointestatari");
    digita(1, "AB2000001");
    digita(2, "2");
    Lascia(s->txt(2), 3);
    Lascia(s->txt(3), 3);
    ASSERT_TRUE(s->cmdRt(0)->isVisible());
    EXPECT_EQ(s->cmdRt(0)->text(), "&INSERISCI");
    const QStringList lista = testi(s->lista());
    risposte.poi(MbRisposta::No, "Confermi la cointestazione indicata");
    Clicca(s->cmdRt(3), 3);
    EXPECT_EQ(risposte.ultimo().titolo, "COINTESTATO");
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
    EXPECT_EQ(righe("Cointestatari"), prima);
    EXPECT_EQ(testi(s->lista()), lista);

    // Yes registers the holder and opens no characteristics: the mandate exists.
    ModaleScriptata modali;
    risposte.poi(MbRisposta::Yes, "Confermi la cointestazione indicata");
    Clicca(s->cmdRt(3), 3);
    EXPECT_TRUE(modali.mostrate().isEmpty());
    EXPECT_EQ(righe("Cointestatari").size(), prima.size() + 1);
}

TEST_F(GesMandTest, ANewMandateCodeIsCreatedAndOpened)
{
    apri();
    digita(1, "NU1000001");
    digita(2, "40");
    Lascia(s->txt(2), 3);
    Lascia(s->txt(3), 3);
    ASSERT_EQ(s->cmdRt(0)->text(), "&INSERISCI");
    ModaleScriptata modali;
    QString aperto;
    // The callback runs while the dialog is up, so it reads the globals as GesMand1 finds them:
    // the mandate and the client are handed over there.
    modali.poi([&](QDialog*) {
        aperto = gCodMandato + "/" + QString::number(gCodCliente);
        return 0;
    });
    Clicca(s->cmdRt(0), 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"GesMand1"});
    EXPECT_EQ(aperto, "NU1000001/40");
    EXPECT_EQ(gDbOperativo.Valore("SELECT ManPiano FROM dati.Mandati WHERE ManMandato = 'NU1000001'").toString(), "00");
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = 'NU1000001'").toInt(), 1);
    // With the client box empty and the insert button gone, a second click cannot register the
    // same pair again.
    EXPECT_TRUE(s->txt(2)->text().isEmpty());
    EXPECT_FALSE(s->cmdRt(0)->isVisible());
}

TEST_F(GesMandTest, ChoosingARowOpensItsCharacteristics)
{
    apri();
    digita(1, "AB");
    ASSERT_EQ(s->lista()->count(), 4);
    ModaleScriptata modali;
    QString aperto;
    modali.poi([&](QDialog*) {
        aperto = gCodMandato + "/" + QString::number(gCodCliente);
        return 0;
    });
    // Item 1 is client 2, though the rows were stored in the order 3, 1, 2: the list is sorted by
    // client within the mandate.
    QListWidgetItem* riga = s->lista()->item(1);
    const QRect r = s->lista()->visualItemRect(riga);
    // The single click only fills the boxes; the dialog waits for the double click. Both go to the
    // centre of the row, in viewport coordinates.
    QTest::mouseClick(s->lista()->viewport(), Qt::LeftButton, {}, r.center());
    passi();
    EXPECT_EQ(s->txt(2)->text(), "2");
    QTest::mouseDClick(s->lista()->viewport(), Qt::LeftButton, {}, r.center());
    passi();
    EXPECT_EQ(modali.mostrate(), QStringList{"GesMand1"});
    EXPECT_EQ(aperto, "AB1000001/2");
}

TEST_F(GesMandTest, JointMandatesInClientCodeOrder)
{
    apri();
    Clicca(s->check1(), 3);
    ASSERT_TRUE(s->check1()->isChecked());
    const QStringList r = testi(s->lista());
    // AB1000001 and AC1000001 have more than one holder; AB2000001, with one, is left out.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], "AB1000001      1 ROSSI MARIO;      2 BIANCHI LUCA;      3 VERDI ANNA");
    EXPECT_EQ(s->lista()->item(0)->data(Qt::UserRole).toInt(), 3);
    // The quick holder update gets the row's first and last holders.
    s->lista()->setCurrentRow(0);
    Clicca(s->lista()->viewport(), 1);
    QTest::mouseClick(s->lista()->viewport(), Qt::LeftButton, {},
                      s->lista()->visualItemRect(s->lista()->item(0)).center());
    ModaleScriptata modali;
    QString clienti;
    modali.poi([&](QDialog*) {
        // For this screen the two date globals carry client codes: 1 for the first holder in the
        // row, 3 for the last. gDataDa must be 0 again afterwards, or a later reader would take
        // the code for a date.
        clienti = QString::number(gDataDa) + "/" + QString::number(gDataA);
        return 0;
    });
    Clicca(s->cmdRt(2), 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"AggCoint"});
    EXPECT_EQ(clienti, "1/3");
    EXPECT_EQ(gDataDa, 0);
    // Unticking empties boxes and list.
    Clicca(s->check1(), 3);
    EXPECT_EQ(s->lista()->count(), 0);
    EXPECT_TRUE(s->txt(3)->text().isEmpty());
}

TEST_F(GesMandTest, ClosingReleasesTheHeldTables)
{
    apri();
    EXPECT_TRUE(gApertoMandati && gApertoCointestatari && gApertoClienti);
    Clicca(s->cmdRt(1), 3);
    EXPECT_FALSE(gApertoMandati || gApertoCointestatari || gApertoClienti);
}

} // namespace

namespace {

TEST_F(GesMandTest, TheTipFollowsThePointerNearTheListsLeftEdge)
{
    apri();
    QWidget* vista = s->lista()->viewport();
    QTest::mouseMove(vista, QPoint(10, 5));
    passi();
    EXPECT_FALSE(s->tip()->isVisible()); // an empty list shows no tip
    digita(1, "AB");
    ASSERT_GT(s->lista()->count(), 0);
    QTest::mouseMove(vista, QPoint(20, 8));
    passi();
    EXPECT_TRUE(s->tip()->isVisible());
    // The sums are in twips, 15 to a pixel: 20 * 15 + 400 = 700 across and 8 * 15 + 700 = 820
    // down, converted only at the end.
    EXPECT_EQ(s->tip()->pos(), QPoint(PixelDaTwips(20 * 15 + 400), PixelDaTwips(8 * 15 + 700)));
    // 1900 / 15 is 126 in whole numbers, so the pointer goes to pixel 131, or 1965 twips: just
    // beyond 1900, where the tip is hidden.
    QTest::mouseMove(vista, QPoint(1900 / 15 + 5, 8));
    passi();
    EXPECT_FALSE(s->tip()->isVisible());
}

} // namespace
