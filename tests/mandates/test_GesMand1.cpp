// The mandate characteristics screen driven as the user drives it: boxes typed and left, the
// save, the PAC panel, the coupon panel and the deletion buttons.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "mandates/Caratteristiche.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/TabelleMandatiProva.h"
#include "mandates/ui/GesMand1.h"
#include "platform/DataOle.h"
#include "platform/SecretBox.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

using namespace provamandati;

int d(int a, int m, int g)
{
    return DataOle(a, m, g);
}

// The tests work on mandate M2, held by client 5 alone, or MJ, held by 5 and 6. They adjust rows
// first if needed, open with apri(), type through scrivi() and lascia(), and save with conferma().
// risposte counts the messages, so a quanti() of 0 means that no check objected. The screen is
// declared last so that it is destroyed first.
struct GesMand1Test : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QLocale prima;
    std::unique_ptr<GesMand1> s;

    void SetUp() override
    {
        prima = QLocale();
        // The expected texts use the decimal comma ("3,5", "99,5"), so they must not depend on the
        // machine's locale. The default is process-wide, which is why the old one is kept and put
        // back after the screen is gone.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati.iniProgramma();
        gDatiVariati = false;
        gNumErrore = 0;
        gDataDa = 0;
        gImportoAcquisto = 0;
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI MARIO'), (6, 'VERDI ANNA'),"
               " (40, 'NERI PAOLO')");
        // Product 0012 has an ISIN, a rate and a period to copy. 0013 is blank and is the one both
        // mandates start with, so a change to 0012 shows.
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, ISIN, Periodo, TipoPeriodo, Tasso) VALUES"
               " ('0012', 'BTP 2030', 'IT0005000012', 6, 2, 3.5), ('0013', 'ALTRO', ' ', 0, 0, 0)");
        esegui("INSERT INTO dati.TabTipiPac (Codice, Descrizione) VALUES (1, 'CEDOLA'), (2, 'RIMBORSO')");
        esegui("INSERT INTO dati.Percorsi (Codice) VALUES ('PRUDENTE'), ('DINAMICO')");
        // M2 held by client 5 alone; MJ held by 5 and 6.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManTipo) VALUES ('M2', '0013', "
               "'04', '0'),"
               " ('MJ', '0013', '00', '0')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES"
               " ('M2', 5, 0, 'S'), ('MJ', 5, 0, ' '), ('MJ', 6, 0, ' ')");
    }
    void TearDown() override
    {
        s.reset();
        QLocale::setDefault(prima);
    }

    void apri(const QString& mandato, qint32 cliente = 5)
    {
        // The constructor takes no mandate: the screen is told through the globals, so they must
        // be set first. The holder's name is filled in by hand because no client screen ran
        // before.
        gCodMandato = mandato;
        gCodCliente = cliente;
        gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s = std::make_unique<GesMand1>();
        MostraEAttiva(s.get(), 3);
    }
    void scrivi(int n, const QString& t)
    {
        QLineEdit* b = s->txt(n);
        ASSERT_NE(b, nullptr) << n;
        // A hidden or disabled box is one the user could not type in, so it fails here. A failed
        // ASSERT leaves just this helper; the test body goes on.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << "box " << n;
        Scrivi(b, t, 2);
    }
    // Leaves the box with Tab, unless a full box already moved the focus on by itself.
    void lascia(int n)
    {
        if (s->txt(n)->hasFocus()) Lascia(s->txt(n), 3);
        passi();
    }
    // Button 0 saves, 1 leaves without writing, and 2 deletes the mandate or detaches the holder.
    void conferma() { Clicca(s->cmdI(0), 3); }
};

TEST_F(GesMand1Test, EveryBoxTypedSavedAndReopenedEqual)
{
    apri("M2");
    EXPECT_EQ(s->windowTitle(), "GESTIONE CARATTERISTICHE DEI MANDATI");
    EXPECT_FALSE(s->txt(1)->isEnabled());
    EXPECT_EQ(s->txt(31)->echoMode(), QLineEdit::Password);
    Clicca(s.get(), "cmdProdotto", 2);
    scrivi(1, "12");
    lascia(1);
    // Accepted as "0012", with the product's data copied into the empty issue date's panel.
    EXPECT_EQ(s->txt(1)->text(), "0012");
    EXPECT_EQ(s->txtDescrProd()->text(), "BTP 2030");
    EXPECT_EQ(s->txt(4)->text(), "IT0005000012");
    EXPECT_EQ(s->txt(14)->text(), "3,5");
    scrivi(2, "40");
    lascia(2);
    EXPECT_EQ(s->txt(3)->text(), "NERI PAOLO");

    // The same list is typed and then compared after reopening, so each value must be written as
    // the screen shows it: two digits for day and month, a comma in decimals, mixed case in boxes
    // 29 to 31. Dates take three boxes in the order day, month, year: 10 to 12 give 15/03/2020.
    const QList<QPair<int, QString>> tipi{{4, "IT0009999999"},
                                          {5, "01"},
                                          {6, "02"},
                                          {7, "2019"},
                                          {8, "99,5"},
                                          {9, "6"},
                                          {10, "15"},
                                          {11, "03"},
                                          {12, "2020"},
                                          {13, "1000"},
                                          {14, "5"},
                                          {15, "12,5"},
                                          {16, "15"},
                                          {17, "09"},
                                          {18, "2020"},
                                          {19, "25"},
                                          {20, "1,5"},
                                          {21, "15"},
                                          {22, "03"},
                                          {23, "2030"},
                                          {24, "100"},
                                          {25, "CONTRAENTE SRL"},
                                          {27, "ASSICURATO SPA"},
                                          {29, "https://banca.example/Area"},
                                          {30, "Utente.Prova"},
                                          {31, "Segreta!42"}};
    for (const auto& [n, t] : tipi) {
        scrivi(n, t);
        lascia(n);
        ASSERT_EQ(risposte.quanti(), 0) << "box " << n << ": " << risposte.ultimo().testo.toStdString();
    }
    // The note is a multi-line editor, which scrivi() cannot handle, so it is emptied and typed
    // here. Real keys are needed for the change to upper case to show.
    s->nota(32)->setFocus();
    s->nota(32)->selectAll();
    QTest::keyClick(s->nota(32), Qt::Key_Backspace);
    QTest::keyClicks(s->nota(32), "nota del mandato");
    EXPECT_EQ(s->nota(32)->toPlainText(), "NOTA DEL MANDATO");
    s->cmbPeriodo()->setCurrentIndex(2);
    s->cmbStato()->setCurrentIndex(3);
    // The path list is shown for type 2, so the option comes before the choice. Index 2 is
    // DINAMICO, as the reopening confirms.
    Clicca(s->option1(2), 2);
    ASSERT_TRUE(s->cmbPercor()->isVisible());
    s->cmbPercor()->setCurrentIndex(2);
    s->chkDAS()->click();
    // The coupon data are complete: the save would make it a security; switched off to keep
    // the chosen type.
    s->cmdCreaCedole()->hide();
    conferma();
    ASSERT_EQ(risposte.quanti(), 0) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_TRUE(gDatiVariati);

    EXPECT_EQ(valore("SELECT ManProdotto FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "0012");
    // Seeded as 04 and not touched by anything typed above: the save must leave it alone.
    EXPECT_EQ(valore("SELECT ManPiano FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "04");
    EXPECT_EQ(valore("SELECT ManTipo FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "2");
    // The row was seeded with 0 and 'S'. "40 " joins CoIntestato 40 with a blank CoChiuso, so the
    // save rewrites both columns.
    EXPECT_EQ(valore("SELECT CoIntestato || CoChiuso FROM dati.Cointestatari WHERE CoMandato = 'M2'").toString(),
              "40 ");
    const QString passWd = valore("SELECT ManPassWd FROM dati.Mandati WHERE ManMandato = 'M2'").toString();
    // The column holds the sealed password, without the typed text in it. The loop after reopening
    // finds the plain text in box 31 again, so loading must unseal it.
    EXPECT_TRUE(SecretBox::isSealed(passWd));
    EXPECT_FALSE(passWd.contains("Segreta"));
    EXPECT_EQ(valore("SELECT ManScadenza FROM dati.Mandati WHERE ManMandato = 'M2'").toInt(), d(2030, 3, 15));

    // The first screen is destroyed, so what follows is read back and not left over in the
    // widgets.
    s.reset();
    apri("M2");
    EXPECT_EQ(s->txt(1)->text(), "0012");
    EXPECT_EQ(s->txt(2)->text(), "40");
    EXPECT_EQ(s->txt(3)->text(), "NERI PAOLO");
    for (const auto& [n, t] : tipi)
        EXPECT_EQ(s->txt(n)->text(), t) << "box " << n;
    EXPECT_EQ(s->nota(32)->toPlainText(), "NOTA DEL MANDATO");
    EXPECT_EQ(s->cmbPeriodo()->currentIndex(), 2);
    EXPECT_EQ(s->cmbStato()->currentIndex(), 3);
    EXPECT_TRUE(s->option1(2)->isChecked());
    EXPECT_EQ(s->cmbPercor()->currentText(), "DINAMICO");
    EXPECT_TRUE(s->chkDAS()->isChecked());
    EXPECT_TRUE(s->cmdI(3)->isVisible());
    EXPECT_EQ(s->cmdI(2)->text(), "&ELIMINA IL MANDATO");
}

TEST_F(GesMand1Test, ACompletePacLineGivesTypeThreeAndItsBoxes)
{
    // The text has 26 characters. For type 3, box 83 works on ManUId: loading puts the whole text
    // in the box, and the save writes the box back, "PAC01" in the end.
    esegui("UPDATE dati.Mandati SET ManUId = 'UTENTE.DEL.SITO.LUNGO.26XX', ManNote = 'NOTA' WHERE ManMandato "
           "= 'M2'");
    apri("M2");
    Clicca(s->option1(3), 2);
    ASSERT_TRUE(s->pctPAC()->isVisible());
    ASSERT_FALSE(s->picture1()->isVisible());
    // The product kind box is loaded whole, though typing is limited to 5 characters.
    EXPECT_EQ(s->txt(83)->text(), "UTENTE.DEL.SITO.LUNGO.26XX");
    s->cmbTipo(0)->setCurrentIndex(2);
    scrivi(33, "150");
    scrivi(34, "1");
    s->cmbPac(0)->setCurrentIndex(2);
    scrivi(35, "01");
    scrivi(36, "06");
    scrivi(37, "2024");
    lascia(37);
    scrivi(83, "pac01xyz");
    EXPECT_EQ(s->txt(83)->text(), "PAC01");
    conferma();
    ASSERT_EQ(risposte.quanti(), 0) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(valore("SELECT ManTipo FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "3");
    EXPECT_EQ(valore("SELECT ManUId FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "PAC01");
    // Joined into one string so that one comparison covers the row. 150.0 is how SQLite writes a
    // real number as text, and the first 2 is the code of RIMBORSO.
    EXPECT_EQ(valore("SELECT PacTipo || '/' || PacRata || '/' || PacPeriodo || '/' || PacTipoPer || '/' || PacData"
                     " FROM dati.MandatiPac WHERE PacMandato = 'M2' AND PacIndice = 0")
                  .toString(),
              QString("2/150.0/1/2/%1").arg(d(2024, 6, 1)));

    s.reset();
    apri("M2");
    EXPECT_TRUE(s->option1(3)->isChecked());
    EXPECT_EQ(s->cmbTipo(0)->currentText(), "RIMBORSO");
    EXPECT_EQ(s->txt(35)->text(), "01");
}

TEST_F(GesMand1Test, EveryMandateTypeFitsA1366x768Screen)
{
    // RendiPAC first: its lines took the window past the bottom, and it never shrank again.
    apri("M2");
    for (int tipo : {3, 1, 2, 4, 0, 3}) {
        Clicca(s->option1(tipo), 2);
        // The window adapts its size through events, so they run before it is measured. The frame
        // geometry includes the title bar, which takes up screen space as well.
        QApplication::processEvents();
        EXPECT_LE(s->frameGeometry().height(), 768) << tipo;
        EXPECT_LE(s->frameGeometry().width(), 1366) << tipo;
    }
}

TEST_F(GesMand1Test, CompleteCouponDataGiveTypeOneAndTheSchedule)
{
    apri("M2");
    // A PAC line is filled in first and type 0 chosen afterwards, so the save meets both sets of
    // data: the complete coupon data must win and give type 1, not 3 or 0.
    Clicca(s->option1(3), 2);
    s->cmbTipo(1)->setCurrentIndex(1);
    scrivi(38, "10");
    scrivi(39, "1");
    s->cmbPac(1)->setCurrentIndex(2);
    scrivi(40, "01");
    scrivi(41, "01");
    scrivi(42, "2024");
    Clicca(s->option1(0), 2);
    EXPECT_FALSE(s->cmdCreaCedole()->isVisible());
    s->cmbPeriodo()->setCurrentIndex(2);
    for (const auto& [n, t] : QList<QPair<int, QString>>{
             {9, "6"}, {10, "15"}, {11, "03"}, {12, "2024"}, {21, "15"}, {22, "03"}, {23, "2026"}, {19, "25"}}) {
        scrivi(n, t);
        lascia(n);
    }
    // The first instalment is proposed from the purchase date and the period.
    EXPECT_EQ(s->txt(16)->text(), "15");
    // 15/03/2024 plus 6 months is 15/09/2024: box 9 holds the number and index 2 of the combo
    // means months.
    EXPECT_EQ(s->txt(17)->text(), "09");
    EXPECT_EQ(s->txt(18)->text(), "2024");
    ASSERT_TRUE(s->cmdCreaCedole()->isVisible())
        << s->txt(9)->text().toStdString() << "|" << s->cmbPeriodo()->currentIndex() << "|"
        << s->txt(19)->text().toStdString() << "|" << s->txt(10)->text().toStdString()
        << s->txt(11)->text().toStdString() << s->txt(12)->text().toStdString() << "|"
        << s->txt(21)->text().toStdString() << s->txt(23)->text().toStdString();
    conferma();
    ASSERT_EQ(risposte.quanti(), 0) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(valore("SELECT ManTipo FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "1");
    // Every six months from 15/09/2024 to the maturity of 15/03/2026: September 2024, March and
    // September 2025, March 2026. The maturity date itself counts, which makes four.
    EXPECT_EQ(valore("SELECT count(*) FROM dati.Cedole WHERE CeMandato = 'M2'").toInt(), 4);
}

TEST_F(GesMand1Test, AnInvalidDateIsRefusedAtTheSave)
{
    apri("M2");
    const QStringList mandati = righe("Mandati");
    scrivi(21, "15");
    scrivi(22, "02");
    scrivi(23, "2021");
    lascia(23);
    ASSERT_EQ(risposte.quanti(), 0);
    // The day is changed last and the save is clicked: no check ran on the date as a whole.
    scrivi(21, "31");
    risposte.poi(MbRisposta::Ok, "DATA SCADENZA ERRATA");
    conferma();
    EXPECT_EQ(risposte.quanti(), 1);
    // The title carries the number of the year box, which closes the date, but the focus goes to
    // the day, the first box to correct.
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(23));
    EXPECT_EQ(QApplication::focusWidget(), s->txt(21));
    EXPECT_NE(s->result(), QDialog::Accepted);
    EXPECT_EQ(righe("Mandati"), mandati);

    // Empty dates still store 0.
    for (int n : {21, 22, 23})
        s->txt(n)->setText("00");
    // All three parts are zero before the save judges them: 00/00/0000 counts as no date, not as a
    // wrong one.
    s->txt(23)->setText("0000");
    conferma();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(valore("SELECT ManScadenza FROM dati.Mandati WHERE ManMandato = 'M2'").toInt(), 0);
}

TEST_F(GesMand1Test, BoxChecksShowTheirMessages)
{
    apri("M2");
    struct Caso {
        int box;
        const char* testo;
        const char* messaggio;
        int fuoco;
    };
    // 32 and 13 are out of range by themselves; 999 and 998 fail because the seeded clients are 5,
    // 6 and 40.
    for (const Caso& k :
         {Caso{5, "32", "GIORNO EMISSIONE ERRATO", 5}, Caso{11, "13", "MESE ACQUISTO ERRATO", 11},
          Caso{2, "999", "CODICE MARRIAGE INESISTENTE", 2}, Caso{26, "998", "CODICE CONTRAENTE INESISTENTE", 26}}) {
        SCOPED_TRACE(k.messaggio);
        // Queued before typing, since a two-digit box fills up and is checked while scrivi() is
        // still running.
        risposte.poi(MbRisposta::Ok, k.messaggio);
        scrivi(k.box, k.testo);
        // A full box moves on, and is checked, by itself.
        if (k.box == 2 || k.box == 26) lascia(k.box);
        passi();
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(k.box));
        EXPECT_EQ(QApplication::focusWidget(), s->txt(k.fuoco));
        // Emptied so that moving on to the next case does not raise the same message again.
        s->txt(k.box)->clear();
        passi();
    }
    Clicca(s->option1(3), 2);
    scrivi(45, "30");
    scrivi(46, "02");
    risposte.poi(MbRisposta::Ok, "DATA INIZIO PERIODO ERRATA");
    scrivi(47, "2023");
    lascia(47);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(47));
    EXPECT_EQ(QApplication::focusWidget(), s->txt(45));
}

TEST_F(GesMand1Test, AFailureInThePacLinesLeavesEverythingAsBefore)
{
    apri("M2");
    const QStringList mandati = righe("Mandati"), intestatari = righe("Cointestatari"), pac = righe("MandatiPac");
    // The trigger refuses each new PAC row. In SQLite RAISE(ABORT) undoes just the statement that
    // failed, so rows written earlier in the save return to their old values only if the screen
    // rolls back its own transaction.
    esegui("CREATE TRIGGER dati.pacRifiutato BEFORE INSERT ON MandatiPac BEGIN SELECT RAISE(ABORT, "
           "'rifiutata'); END");
    // The holder is changed as well, so that the save has something to undo outside the PAC table.
    scrivi(2, "40");
    lascia(2);
    Clicca(s->option1(3), 2);
    s->cmbTipo(4)->setCurrentIndex(1);
    scrivi(53, "10");
    risposte.poi(MbRisposta::Ok, "Errore in scrittura: operazione impossibile");
    conferma();
    EXPECT_TRUE(risposte.ultimo().testo.contains("rifiutata"));
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(0));
    EXPECT_NE(s->result(), QDialog::Accepted);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->txt(53)->text(), "10");
    EXPECT_EQ(righe("Mandati"), mandati);
    EXPECT_EQ(righe("Cointestatari"), intestatari);
    EXPECT_EQ(righe("MandatiPac"), pac);
}

TEST_F(GesMand1Test, TypesChosenSinceTheLoadStayAfterThePacTypesScreen)
{
    apri("M2");
    Clicca(s->option1(3), 2);
    s->cmbTipo(2)->setCurrentIndex(2);
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        esegui("DELETE FROM dati.TabTipiPac WHERE Codice = 1");
        return 0;
    });
    s->cmbTipo(5)->setCurrentIndex(1);
    Clicca(s.get(), "cmdTipiPrel", 2);
    EXPECT_EQ(modali.mostrate(), QStringList{"GesTipiPac"});
    EXPECT_EQ(s->cmbTipo(2)->currentText(), "RIMBORSO");
    EXPECT_EQ(s->cmbTipo(5)->currentIndex(), -1);
    EXPECT_EQ(s->cmbTipo(0)->currentText(), " ");
}

TEST_F(GesMand1Test, CouponPanel)
{
    // A yearly coupon (1 with unit 3) of 30, first due on 10/01/2021, up to a maturity of
    // 10/01/2040. What the button needs is in the row, so it is visible as soon as the screen
    // opens.
    esegui(QString("UPDATE dati.Mandati SET ManEmissioneDat = 40000, ManPeriodo = 1, ManTipoPeriodo = 3, "
                   "ManAcquistoDat = %1, ManRata = %2,"
                   " ManRataImp = 30, ManScadenza = %3 WHERE ManMandato = 'M2'")
               .arg(d(2020, 1, 10))
               .arg(d(2021, 1, 10))
               .arg(d(2040, 1, 10)));
    esegui(QString("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('M2', %1, 30, 2)")
               .arg(d(2021, 1, 10)));
    apri("M2");
    ASSERT_TRUE(s->cmdCreaCedole()->isVisible())
        << s->txt(9)->text().toStdString() << "|" << s->cmbPeriodo()->currentIndex() << "|"
        << s->txt(19)->text().toStdString() << "|" << s->txt(10)->text().toStdString()
        << s->txt(11)->text().toStdString() << s->txt(12)->text().toStdString() << "|"
        << s->txt(21)->text().toStdString() << s->txt(23)->text().toStdString() << s->cmdCreaCedole()->isHidden();
    Clicca(s->cmdCreaCedole(), 2);
    // Coupons exist: the schedule is shown, nothing is written.
    EXPECT_EQ(s->lbCedole()->text(), "RIGENERAZIONE DELLE CEDOLE");
    EXPECT_TRUE(s->pctCedole()->isVisible());
    EXPECT_EQ(valore("SELECT count(*) FROM dati.Cedole WHERE CeMandato = 'M2'").toInt(), 1);
    EXPECT_EQ(s->griglia()->model()->rowCount(), 1);
    EXPECT_EQ(s->griglia()->model()->index(0, 5).data().toString(), "Incassata");
    EXPECT_EQ(s->griglia()->model()->index(0, 1).data().toString(), "10/01/2021");
    EXPECT_EQ(s->griglia()->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Regenerating from a date typed in the panel keeps the coupon before it.
    Scrivi(s->txtC(1), "01", 2);
    Scrivi(s->txtC(2), "01", 2);
    Scrivi(s->txtC(3), "2030", 2);
    Lascia(s->txtC(3), 3);
    EXPECT_EQ(s->daData(), d(2030, 1, 1));
    Clicca(s->cmdCedole(0), 2);
    EXPECT_FALSE(s->pctCedole()->isVisible());
    // The one coupon kept from 2021 plus eleven new ones, from 10/01/2030 to 10/01/2040 with both
    // ends, make 12. None is created for 2022 to 2029, which fall before the typed date.
    EXPECT_EQ(valore("SELECT count(*) FROM dati.Cedole WHERE CeMandato = 'M2'").toInt(), 12);
    EXPECT_EQ(valore(QString("SELECT CeStato FROM dati.Cedole WHERE CeData = %1").arg(d(2021, 1, 10))).toInt(), 2);
    EXPECT_EQ(valore("SELECT min(CeData) FROM dati.Cedole WHERE CeMandato = 'M2' AND CeStato = 1").toInt(),
              d(2030, 1, 10));
    // Rows after today are shown marked.
    const int marcate = valore(QString("SELECT count(*) FROM main.WCedole WHERE CeStato = 6")).toInt();
    // State 6 is a mark in the work table; in dati.Cedole the new rows keep state 1. It depends on
    // today's date: all eleven are marked while today is before 10/01/2030.
    EXPECT_EQ(marcate, 11);
    const QAbstractItemModel* g = s->griglia()->model();
    ASSERT_EQ(g->rowCount(), 12);
    EXPECT_EQ(g->index(11, 5).data().toString(), "Da staccare.");
    EXPECT_EQ(g->index(11, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // F2 hides the panel and does not close the screen.
    Clicca(s->cmdCreaCedole(), 2);
    QTest::keyClick(s->griglia(), Qt::Key_F2);
    passi();
    EXPECT_FALSE(s->pctCedole()->isVisible());
    EXPECT_TRUE(s->isVisible());

    // A wrong date in the panel.
    Clicca(s->cmdCreaCedole(), 2);
    risposte.poi(MbRisposta::Ok, "GIORNO INIZIALE ERRATO");
    // Two digits fill the box and start the check without leaving it; a refused day leaves the
    // starting date at 0.
    Scrivi(s->txtC(1), "40", 3);
    passi();
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -DATA ERRATA"));
    EXPECT_EQ(s->daData(), 0);
}

TEST_F(GesMand1Test, DeletingAOneHolderMandate)
{
    // MJ uses 0013 too, so M2 is given a product no other mandate has; the question about deleting
    // the product is asked in that case.
    esegui("UPDATE dati.Mandati SET ManProdotto = '0012' WHERE ManMandato = 'M2'");
    // One row in each dependent table, so that the zero counts below prove a deletion.
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (1, 'M2')");
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData) VALUES ('M2', 1)");
    esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('M2', 0, 1)");
    apri("M2");
    ASSERT_EQ(s->cmdI(2)->text(), "&ELIMINA IL MANDATO");
    // The answers are used in order, the mandate first and then its product.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M2 E DEI SUOI MOVIMENTI?")
        .poi(MbRisposta::Yes, "CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  0012");
    Clicca(s->cmdI(2), 2);
    EXPECT_EQ(risposte.mostrati()[1].pulsanteDefault, 2);
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_TRUE(gDatiVariati);
    for (const char* t : {"Mandati WHERE ManMandato", "Cointestatari WHERE CoMandato", "Movimenti WHERE MovMandato",
                          "Cedole WHERE CeMandato", "MandatiPac WHERE PacMandato"})
        EXPECT_EQ(valore(QString("SELECT count(*) FROM dati.%1 = 'M2'").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(valore("SELECT count(*) FROM dati.TabProdotti WHERE Codice = '0012'").toInt(), 0);
}

TEST_F(GesMand1Test, AProductOfOtherMandatesIsNotOffered)
{
    apri("M2");
    // MJ uses 0013 as well, so the 1 in the message leaves out the mandate being deleted. The
    // second box just informs, with Ok, and the product stays.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M2")
        .poi(MbRisposta::Ok, "PRODOTTO USATO DA ALTRI 1 MANDATI: NON CANCELLATO");
    Clicca(s->cmdI(2), 2);
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Informazione);
    EXPECT_EQ(valore("SELECT count(*) FROM dati.TabProdotti WHERE Codice = '0013'").toInt(), 1);
}

TEST_F(GesMand1Test, AFailedDeletionRemovesNothing)
{
    esegui("CREATE TRIGGER dati.cedoleBloccate BEFORE DELETE ON Cedole BEGIN SELECT RAISE(ABORT, "
           "'bloccato'); END");
    // The trigger fires for each deleted row, so without a coupon it would never refuse anything.
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData) VALUES ('M2', 1)");
    apri("M2");
    const QStringList mandati = righe("Mandati"), intestatari = righe("Cointestatari");
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE").poi(MbRisposta::Ok, "bloccato");
    Clicca(s->cmdI(2), 2);
    EXPECT_EQ(righe("Mandati"), mandati);
    EXPECT_EQ(righe("Cointestatari"), intestatari);
}

TEST_F(GesMand1Test, ATwoHolderMandateOffersOnlyTheDetachment)
{
    apri("MJ");
    ASSERT_EQ(s->cmdI(2)->text(), "&DISABBINA  IL COINTESTATARIO");
    risposte.poi(MbRisposta::No, "CONFERMI IL DISABBINAMENTO DEL COINTESTATARIO 5\nDEL MANDATO 'MJ'");
    Clicca(s->cmdI(2), 2);
    EXPECT_TRUE(s->isVisible());
    risposte.poi(MbRisposta::Yes, "DISABBINAMENTO");
    Clicca(s->cmdI(2), 2);
    EXPECT_EQ(s->result(), QDialog::Accepted);
    // M2 also belongs to client 5 and keeps its row, so the detachment must go by mandate and
    // client together. MJ survives with holder 6.
    EXPECT_EQ(righe("Cointestatari"), (QStringList{"M2|5|0|S", "MJ|6|0| "}));
    EXPECT_EQ(valore("SELECT count(*) FROM dati.Mandati WHERE ManMandato = 'MJ'").toInt(), 1);
}

TEST_F(GesMand1Test, ExitWritesNothingAndThePathButtonReadsTheListAgain)
{
    apri("M2");
    Clicca(s->option1(2), 2);
    ASSERT_TRUE(s->cmbPercor()->isVisible());
    s->cmbPercor()->setCurrentIndex(s->cmbPercor()->findText("DINAMICO"));
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        // The path screen adds a path while it is open.
        EXPECT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Percorsi (Codice) VALUES ('AGGIUNTO')").ok);
        return 0;
    });
    Clicca(s.get(), "cmdPercorso", 2);
    EXPECT_EQ(modali.mostrate(), QStringList{"AggPerco"});
    EXPECT_GE(s->cmbPercor()->findText("AGGIUNTO"), 0) << "the list is read again";
    EXPECT_EQ(s->cmbPercor()->currentText(), "DINAMICO") << "the choice is kept";
    const QStringList mandati = righe("Mandati");
    // A change is pending when the exit button is pressed; without it an unchanged table would
    // prove nothing.
    scrivi(4, "CAMBIATO");
    Clicca(s->cmdI(1), 2);
    EXPECT_FALSE(gDatiVariati);
    EXPECT_EQ(righe("Mandati"), mandati);
}

} // namespace

namespace {

TEST_F(GesMand1Test, ACurrentAccountKeepsItsBalanceMovementCode)
{
    // For type 4 ManPeriodo holds a code, not a number of months. Box 9 shows it locked and the
    // unit combo is hidden, so the rule that pairs number and unit must not stop this save.
    esegui("UPDATE dati.Mandati SET ManTipo = '4', ManPeriodo = 123456789 WHERE ManMandato = 'M2'");
    apri("M2");
    ASSERT_TRUE(s->option1(4)->isChecked());
    EXPECT_FALSE(s->txt(9)->isEnabled());
    EXPECT_EQ(s->txt(9)->text(), "123456789");
    EXPECT_FALSE(s->cmbPeriodo()->isVisible());
    conferma();
    ASSERT_EQ(risposte.quanti(), 0) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(valore("SELECT ManPeriodo FROM dati.Mandati WHERE ManMandato = 'M2'").toInt(), 123456789);
    EXPECT_EQ(valore("SELECT ManTipo FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "4");
}

TEST_F(GesMand1Test, AWrongPeriodPairingStopsTheSave)
{
    apri("M2");
    const QStringList mandati = righe("Mandati");
    // A number and its unit go together. First comes 3 without a unit, then index 2, months,
    // without a number: either half alone stops the save.
    scrivi(9, "3");
    risposte.poi(MbRisposta::Ok, "Indicare il tipo periodo");
    conferma();
    EXPECT_NE(s->result(), QDialog::Accepted);
    EXPECT_EQ(righe("Mandati"), mandati);
    s->txt(9)->clear();
    s->cmbPeriodo()->setCurrentIndex(2);
    risposte.poi(MbRisposta::Ok, "Indicare quanti mesi");
    conferma();
    EXPECT_EQ(QApplication::focusWidget(), s->txt(9));
    EXPECT_EQ(righe("Mandati"), mandati);
}

} // namespace
