// The intervention catalogue's editor and picker, driven with keys and clicks: the prefix
// look-up on leaving the code box, the insertion of a new code, the browse buttons at both
// ends, the colour, the deletion with its in-use questions (and a removal that fails), and
// the picker's long list and description order.
#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/GesAzioni.h"
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/TabelleCodici.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// SetUp runs before each test, so the tests share the same three catalogue rows. The members are
// built in the order written: dati first, then risposte, and they go in the reverse order.
struct AggAzionTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // Emptied first, so that the totals the tests read (3 at the start, 4 after an insertion)
        // depend on these rows alone.
        esegui("DELETE FROM visite.TabAzioni");
        // AB1 and AB2 share a prefix, so a look-up has to choose between them, and CX closes the
        // list for the browse buttons. A colour is red + 256 * green + 65536 * blue: 255 is pure
        // red, 65280 pure green, 16711680 pure blue.
        for (const auto& [codice, descrizione, colore] :
             {std::tuple{"AB1", "PRIMA", 255}, std::tuple{"AB2", "SECONDA", 65280}, std::tuple{"CX", "TERZA", 16711680}})
            esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)",
                   {codice, descrizione, colore});
    }
    // A failed ASSERT leaves this helper only; the test that called it carries on with the data it
    // has.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbVisite.Execute(sql, v).ok) << sql.toStdString();
    }
    // A result with no value converts to 0, the same as a count of zero.
    static qint64 conta(const QString& sql, const QVariantList& v = {}) { return gDbVisite.Valore(sql, v).toLongLong(); }
    // The object name must match exactly, brackets included, and the child must be a QLineEdit;
    // otherwise the result is null.
    static QLineEdit* box(QWidget* s, const char* nome) { return s->findChild<QLineEdit*>(nome); }
    // Types the code and leaves the box with Tab.
    static void cerca(AggAzion& s, const QString& codice)
    {
        // Both steps are needed: typing alone starts no look-up, which is why the browse test can
        // fill the box and stay in Ricerca.
        Scrivi(box(&s, "Cod1"), codice);
        Lascia(box(&s, "Cod1"), 3);
    }
};

} // namespace

// Each look-up puts the screen in Modifica, where the code box is disabled, so Cmdv(3) has to
// bring back Ricerca before the next code is typed.
TEST_F(AggAzionTest, UnPrefissoMostraIlPrimoCodiceENonSiCrea)
{
    AggAzion s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "GESTIONE DEGLI INTERVENTI SUI CLIENTI");
    EXPECT_EQ(s.findChild<QLabel*>("Panel1")->text(), " F4=Ricerca");
    EXPECT_EQ(s.findChild<QLabel*>("Panel2")->text(), " Record totali=3");
    EXPECT_FALSE(s.findChild<QPushButton*>("Cmdv(1)")->isVisible());
    // "A" fits both AB1 and AB2; the lower code is the one shown.
    cerca(s, "A");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Modifica);
    EXPECT_EQ(box(&s, "Cod1")->text(), "AB1");
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "PRIMA");
    // This box holds a fixed caption in place of a value; the colour itself is read through
    // colore().
    EXPECT_EQ(box(&s, "Btxt(2)")->text(), "Colore dell'intervento");
    EXPECT_EQ(s.colore(), 255);
    // The code is the row's key, so it is locked for as long as the row is being modified.
    EXPECT_FALSE(box(&s, "Cod1")->isEnabled());
    EXPECT_EQ(s.windowTitle(), "VARIAZIONE INTERVENTI SUI CLIENTI");
    EXPECT_TRUE(s.findChild<QPushButton*>("Cmdv(2)")->isVisible());
    EXPECT_FALSE(s.findChild<QPushButton*>("Muoviti(0)")->isVisible());
    Clicca(&s, "Cmdv(3)");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca);

    // "AB" is a prefix of AB1: it shows AB1 and asks nothing.
    cerca(s, "AB");
    EXPECT_EQ(box(&s, "Cod1")->text(), "AB1");
    // quanti() counts the questions shown so far, while rimasti() counts the scripted answers not
    // used yet. Zero here means that no question came up at all.
    EXPECT_EQ(risposte.quanti(), 0);
    Clicca(&s, "Cmdv(3)");

    // An empty code is refused.
    risposte.poi(MbRisposta::Ok, "INDICARE UN INTERVENTO");
    cerca(s, "");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca);
    // The queued answer was used up, which proves that the message did appear.
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(AggAzionTest, UnCodiceNuovoSiInserisceConIlSuoColore)
{
    AggAzion s;
    MostraEAttiva(&s);
    // The answer is queued before the action that asks for it. No leaves the screen in Ricerca, so
    // the same code can be tried again at once.
    risposte.poi(MbRisposta::No, "INTERVENTO INESISTENTE: INSERISCI");
    cerca(s, "zz");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca);
    risposte.poi(MbRisposta::Yes, "INTERVENTO INESISTENTE: INSERISCI");
    cerca(s, "zz");
    ASSERT_EQ(s.modo(), AggAzion::Modo::Inserimento);
    EXPECT_EQ(s.windowTitle(), "INSERIMENTO INTERVENTI SUI CLIENTI");
    // The code was typed as "zz": letters are turned into capitals, and the description below is
    // too.
    EXPECT_EQ(box(&s, "Cod1")->text(), "ZZ");
    EXPECT_FALSE(s.findChild<QPushButton*>("Cmdv(2)")->isVisible());
    Scrivi(box(&s, "Btxt(1)"), "nuova");
    ModaleScriptata modali;
    // Queued before the click, because the colour dialog opens and closes within it. The cast is
    // unchecked, so this handler fits only a QColorDialog.
    modali.poi([](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(1, 2, 3));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(box(&s, "Btxt(2)"), Qt::LeftButton);
    EXPECT_EQ(modali.mostrate(), QStringList{"ScegliColore"});
    // Red sits in the lowest byte: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(s.colore(), 1 + 2 * 256 + 3 * 65536);
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca);
    EXPECT_TRUE(box(&s, "Cod1")->isEnabled());
    // After the save the code stays in the box while the description is cleared.
    EXPECT_EQ(box(&s, "Cod1")->text(), "ZZ");
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "");
    // Read back from the table, so the check does not rest on what the screen shows.
    const VoceIntervento v = LeggiIntervento("ZZ");
    EXPECT_EQ(v.descrizione, "NUOVA");
    EXPECT_EQ(v.colore, 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(s.findChild<QLabel*>("Panel2")->text(), " Record totali=4");
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(AggAzionTest, IBottoniDiScorrimentoAiDueCapi)
{
    AggAzion s;
    MostraEAttiva(&s);
    // Typed without leaving the box: browsing starts from the text in it, with no look-up first.
    Scrivi(box(&s, "Cod1"), "CX");
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca) << "after the last code nothing changes";
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "");
    Scrivi(box(&s, "Cod1"), "AB1");
    Clicca(&s, "Muoviti(1)");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca) << "before the first code nothing changes";
    // The refused step back left AB1 in the box, so the next step forward starts there and reaches
    // AB2.
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(s.modo(), AggAzion::Modo::Modifica);
    EXPECT_EQ(box(&s, "Cod1")->text(), "AB2");
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "SECONDA");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AggAzionTest, EliminazioneConLeDomandeDiUso)
{
    // One of the two rows is already marked 'S', yet the question below speaks of 2 clients:
    // marked rows are counted too.
    esegui("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'AB1', ' '), (2, 'AB1', 'S')");
    esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (1, 38610.5, 'AB1', 'N'),"
           " (3, 245, 'AB1', 'N')");
    AggAzion s;
    MostraEAttiva(&s);
    cerca(s, "AB1");
    // The answers are used in the order queued. Yes to the first question and No to the second
    // must leave all three tables as they were.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELL'INTERVENTO")
        .poi(MbRisposta::No, "Esistono 2 Clienti con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
    Clicca(&s, "Cmdv(2)");
    EXPECT_EQ(risposte.ultimo().titolo, "AZIONE ATTIVA");
    EXPECT_EQ(LeggiIntervento("AB1").codice, "AB1");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzDelete = ' '"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'N'"), 2);
    EXPECT_EQ(s.modo(), AggAzion::Modo::Modifica);

    // The removal fails: nothing is marked, the row stays.
    {
        // The denial lasts as long as this object, so the block ends before the checks below read
        // TabAzioni again.
        LetturaNegata guasto("TabAzioni", "TbaCodice");
        // The first question is answered without checking its text, and the second gives only the
        // start of its message.
        risposte.poi(MbRisposta::Yes)
            .poi(MbRisposta::Yes, "Esistono 2 Clienti ")
            .poi(MbRisposta::Yes, "Esistono  2  Clienti con Appuntamenti per questa Azione\nSe cancello l'Azione Cancello"
                                  " anche gli Appuntamenti\n\nCONFERMI LA CANCELLAZIONE")
            .poi(MbRisposta::Ok, "NON CANCELLO AB1");
        Clicca(&s, "Cmdv(2)");
    }
    // The catalogue row and the marks on its uses go together: with the row still there, no use
    // may be marked as deleted.
    EXPECT_EQ(LeggiIntervento("AB1").codice, "AB1");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzDelete = ' '"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'N'"), 2);

    risposte.poi(MbRisposta::Yes).poi(MbRisposta::Yes).poi(MbRisposta::Yes);
    Clicca(&s, "Cmdv(2)");
    EXPECT_TRUE(LeggiIntervento("AB1").codice.isEmpty());
    // Two, because the row marked from the start is counted with the one marked now.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzDelete = 'S'"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'S'"), 2);
    EXPECT_EQ(s.modo(), AggAzion::Modo::Ricerca);
    // After a deletion the box holds one blank, not an empty text.
    EXPECT_EQ(box(&s, "Cod1")->text(), " ");

    // An unused code goes after the first question alone.
    cerca(s, "CX");
    // Nothing uses CX, so a single answer is enough.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELL'INTERVENTO");
    Clicca(&s, "Cmdv(2)");
    EXPECT_TRUE(LeggiIntervento("CX").codice.isEmpty());
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(AggAzionTest, IlSelettoreDalCodice)
{
    AggAzion s;
    MostraEAttiva(&s);
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        EXPECT_EQ(gNomeTabella, "TabAzioni");
        // gCodScelto carries the typed code into the picker, and its choice comes back to the code
        // box after it closes.
        EXPECT_TRUE(gCodScelto.isEmpty()) << "the picker takes its start code and clears it";
        auto* codTab = d->findChild<QLineEdit*>("CodTab");
        EXPECT_EQ(codTab->text(), "C");
        // The list is filtered as the text changes, without leaving the box.
        Scrivi(codTab, "CX");
        EXPECT_EQ(d->findChild<QListWidget*>("Lista")->count(), 1);
        Clicca(d, "cmdRt(0)");
        return 1;
    });
    Scrivi(box(&s, "Cod1"), "C");
    QTest::mouseDClick(box(&s, "Cod1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(modali.mostrate(), QStringList{"GesAzioni"});
    EXPECT_EQ(box(&s, "Cod1")->text(), "CX");
    Attiva(&s);  // back from the picker
    // The picker fills in the code only; leaving the box runs the look-up that loads the
    // description.
    Lascia(box(&s, "Cod1"), 3);
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "TERZA");
}

TEST_F(AggAzionTest, SelettoreLungoChiedeUnaVoltaEDescrizioniInOrdine)
{
    // With the three rows of SetUp this makes 304, just over the limit of 300. The codes are
    // padded to four digits, "0001" to "0301".
    for (int i = 1; i <= 301; ++i)
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES (?, ?)",
               {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("D%1").arg(i)});
    // The picker starts from these globals, so a code left by an earlier test would narrow the
    // list.
    gCodScelto.clear();
    gDesScelta.clear();
    GesAzioni g;
    // Queued before the picker is shown, since the question comes while it opens. No keeps the
    // first 300 of the 304 rows.
    risposte.poi(MbRisposta::No, "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?");
    MostraEAttiva(&g, 3);
    auto* lista = g.findChild<QListWidget*>("Lista");
    EXPECT_EQ(lista->count(), 300);
    EXPECT_EQ(risposte.ultimo().titolo, "ELENCO LUNGO");
    Scrivi(g.findChild<QLineEdit*>("CodTab"), "0");
    EXPECT_EQ(lista->count(), 300) << "the answer holds for the opening";
    // Read as a LIKE wildcard, "00_" would have found the 99 codes from 0001 to 0099.
    Scrivi(g.findChild<QLineEdit*>("CodTab"), "00_");
    EXPECT_EQ(lista->count(), 0) << "_ is an ordinary character";
    EXPECT_EQ(risposte.rimasti(), 0);

    // The code box left empty: every intervention by description.
    Scrivi(g.findChild<QLineEdit*>("CodTab"), "");
    Lascia(g.findChild<QLineEdit*>("CodTab"), 3);
    EXPECT_TRUE(g.findChild<QLineEdit*>("DescTab")->isVisible());
    EXPECT_FALSE(g.findChild<QLineEdit*>("CodTab")->isVisible());
    Scrivi(g.findChild<QLineEdit*>("DescTab"), "S");
    ASSERT_EQ(lista->count(), 1);
    // Each line is the description padded to 25 characters, a dash, then the code padded to 5.
    EXPECT_EQ(lista->item(0)->text(), QString("SECONDA").leftJustified(25) + " - AB2  ");
    Clicca(&g, "cmdRt(2)");
    EXPECT_TRUE(gCodScelto.isEmpty()) << "no code in description mode";
}

TEST_F(AggAzionTest, SelettoreVuotoElencaTuttoInOrdineDiDescrizione)
{
    gCodScelto.clear();
    gDesScelta.clear();
    GesAzioni g;
    MostraEAttiva(&g, 3);
    auto* lista = g.findChild<QListWidget*>("Lista");
    EXPECT_EQ(lista->count(), 3);
    Lascia(g.findChild<QLineEdit*>("CodTab"), 3);
    ASSERT_TRUE(g.findChild<QLineEdit*>("DescTab")->isVisible());
    QStringList testi;
    // Seven characters hold the longest description, SECONDA; trimming drops the padding of the
    // shorter ones.
    for (int i = 0; i < lista->count(); ++i) testi << lista->item(i)->text().left(7).trimmed();
    EXPECT_EQ(testi, (QStringList{"PRIMA", "SECONDA", "TERZA"}));
    EXPECT_EQ(risposte.quanti(), 0);
}
