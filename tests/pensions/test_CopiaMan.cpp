// The mandate duplication screen driven as the advisor drives it: opened on a client in both
// modes, the grid's figures and the Netto/Lordo switch, the marks, the checks of the target and
// registration boxes, and "&DUPLICA" onto a new client, onto an existing one, and with a failure
// on the second mandate.
#include "situation/FixtureSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/BlocchiLavoro.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "clients/ControlliCliente.h"
#include "pensions/ui/CopiaMan.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"
#include "situation/Situazione.h"
#include "mandates/MandatoCorrente.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// Drives the duplication of a client's mandates from the grid of holdings to the rows it writes. A
// test opens the screen through apri(), fills the registration and target boxes, marks rows,
// presses the copy button and reads the database back with righe(). Two mandates of client 10
// carry the figures: 123 with a payment and a withdrawal, 456 with one payment. The mode decides
// what is copied: the units held, valued at the unit value of the date, or the invested amount,
// turned into units at that value. Message replies must be queued before the step that shows them.
struct CopiaManTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QLocale localePrima;
    qint32 clientePrima = gCodCliente;
    bool lordoPrima = gLordo;
    int aPrima = gDataA, periodoPrima = gPeriodo;
    QString transitorioPrima = gTabTransitorio;
    QDate oggiPrima = Oggi();
    const int val = dt(2024, 12, 31);

    void SetUp() override
    {
        localePrima = QLocale();
        // The figures are compared as text, "705.00" or "1,205.00", so the default locale is fixed
        // to keep the machine's own decimal and thousands signs out of them.
        QLocale::setDefault(QLocale::c());
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gLordo = true;
        gSaltaControllo = false;
        gNumErrore = 0;
        ImpostaOggi(QDate(2025, 3, 1));
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (20, 'FITTIZIO')");
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
               " ('SI+', '+', 'T'), ('001', '+', 'V')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Gruppo) VALUES ('PA', 'AZIONARIO', 'A'),"
               " ('PB', 'OBBLIGAZIONARIO', 'B')");
        mandato("123", "PA");
        mandato("456", "PB");
        movimentoIn("dati.Movimenti", "123", dt(2024, 1, 10), "VER", 1000, 100, 10);
        movimentoIn("dati.Movimenti", "123", dt(2024, 3, 10), "RIS", 300, 30, 5);
        movimentoIn("dati.Movimenti", "456", dt(2024, 2, 10), "VER", 500, 50);
        prezzo("PA", dt(2024, 1, 1), 10);
        prezzo("PB", dt(2024, 1, 1), 5);
        // The second unit value of PA, 20 on the last day of 2024 against 10 before, is what lets
        // the tests see which date the screen valued at. PB stays at 5 throughout.
        prezzo("PA", val, 20);
    }
    void TearDown() override
    {
        QLocale::setDefault(localePrima);
        gCodCliente = clientePrima;
        gLordo = lordoPrima;
        gDataA = aPrima;
        gPeriodo = periodoPrima;
        gTabTransitorio = transitorioPrima;
        gNumErrore = 0;
        gSaltaControllo = false;
        ImpostaOggi(oggiPrima);
    }
    std::unique_ptr<CopiaMan> apri(int modo)
    {
        gCodCliente = 10;
        gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        gDataA = val;
        // The mode travels in the error number, which therefore has to be set last before the
        // constructor and cannot be cleared in between. The valuation date and the client go in
        // through globals as well.
        gNumErrore = modo;
        auto s = std::make_unique<CopiaMan>();
        MostraEAttiva(s.get(), 2);
        return s;
    }
    static QStringList colonnaGriglia(const CopiaMan& s, int c)
    {
        QStringList r;
        // Row 0 holds the headings, so the mandates start at row 1. Cells are trimmed, which makes
        // an unmarked row read as an empty string.
        for (int i = 1; i < s.griglia()->Rows(); ++i) r << s.griglia()->TextMatrix(i, c).trimmed();
        return r;
    }
    static QStringList righe(const QString& sql)
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query(sql);
        while (q.next()) {
            QStringList campi;
            // A record becomes one string with its fields joined by bars, such as "21|ROSSI MARIO
            // 050307", so a whole result is compared in one line. The order is that of the query:
            // tests that expect several rows sort them.
            for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
            r << campi.join('|');
        }
        return r;
    }
    static QPushButton* pulsante(const CopiaMan& s, const char* nome) { return s.findChild<QPushButton*>(nome); }
    void registrazione(CopiaMan& s, const QString& g, const QString& m, const QString& a)
    {
        Scrivi(s.txt(9), g);
        Scrivi(s.txt(10), m);
        Scrivi(s.txt(11), a);
        // Only the year box is left explicitly: two digits fill the day and month boxes, and a
        // full box moves on by itself. Leaving the year is what makes the screen take the new
        // date.
        Lascia(s.txt(11));
    }
};

// Another copy of the program has the client asset situation open (the lock of MovPersCli):
// the duplication, which rebuilds that table, says so and does not open.
TEST_F(CopiaManTest, WithMovPersCliHeldByAnotherCopyTheScreenDoesNotOpen)
{
    // The row is a marker standing for the other copy's work. Finding it alone at the end proves
    // that the table was neither emptied nor rebuilt before the lock was tested.
    esegui("INSERT INTO main.MovPersCli (MovCodice, MovMandato) VALUES (1, 'ALTRA')");
    QLockFile altraCopia(FileBloccoLavoro(FamigliaLavoro::Patrimonio));
    ASSERT_TRUE(altraCopia.tryLock(0));
    risposte.poi(MbRisposta::Ok, "GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA");
    gCodCliente = 10;
    gDataA = val;
    gNumErrore = 1;
    // Built and shown by hand instead of through apri(), since this window is expected to stay
    // hidden.
    CopiaMan s;
    s.show();
    QApplication::processEvents();
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(gDbLavoro.Valore("SELECT GROUP_CONCAT(MovMandato) FROM main.MovPersCli").toString(), "ALTRA");
}

TEST_F(CopiaManTest, InvestedModeListsTheMandatesAndTheComboSwitchesGrossAndNet)
{
    auto s = apri(kCopiaPerInvestito);
    EXPECT_EQ(s->windowTitle(), "DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO");
    EXPECT_EQ(gTabTransitorio, "MovPersCli");
    EXPECT_FALSE(s->txt(1)->isEnabled());
    EXPECT_EQ(s->txt(2)->text(), "ROSSI MARIO");
    ASSERT_TRUE(s->griglia()->isVisible());
    EXPECT_TRUE(s->findChild<QWidget*>("pctNewCli")->isVisible());
    EXPECT_EQ(s->griglia()->TextMatrix(0, 5), " INV.EFFETT.");
    EXPECT_EQ(colonnaGriglia(*s, 1), (QStringList{"123", "456"}));
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"", ""}));
    // For 123 the gross figure is 1000 paid less 300 withdrawn with the 5 of the withdrawal added,
    // 705. The shares in column 4 follow from the total of 1205: 705 / 1205 gives 58.51 and 500 /
    // 1205 gives 41.49.
    EXPECT_EQ(colonnaGriglia(*s, 5), (QStringList{"705.00", "500.00"}));
    EXPECT_EQ(colonnaGriglia(*s, 4), (QStringList{"58.51", "41.49"}));
    EXPECT_EQ(colonnaGriglia(*s, 3), (QStringList{"PA-AZIONARIO", "PB-OBBLIGAZIONARIO"}));
    auto* barra = s->findChild<StatusBar*>("StatusBar1");
    EXPECT_EQ(barra->PanelText(1), "Mandati  2");
    EXPECT_EQ(barra->PanelText(2).simplified(), "Saldo 1,205.00");

    auto* combo = s->findChild<QComboBox*>("Combo1");
    ASSERT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->currentText(), "Lordo");
    combo->setCurrentIndex(0);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the signal is sent by hand.
    emit combo->activated(0);
    QApplication::processEvents();
    EXPECT_FALSE(gLordo);
    // The net figure takes the 10 of the payment off instead: 1000 less 300 less 10 is 690.
    // Mandate 456 carries no such amount and stays at 500.
    EXPECT_EQ(colonnaGriglia(*s, 5), (QStringList{"690.00", "500.00"}));
    // This righe() is the screen's own list of rows, not the query helper of the fixture: the
    // figures behind the grid must change along with the text.
    EXPECT_DOUBLE_EQ(s->righe()[0].importo, 690);

    // Closing puts the opener's choice back.
    s->close();
    EXPECT_TRUE(gLordo);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(CopiaManTest, BalanceModeIgnoresTheRegistrationDateAndInvestedModeRevaluesUnits)
{
    // Column 6 shows units. By balance they are those held, 100 less 30, whatever the date. By
    // invested amount they are 705 divided by the unit value of the registration date: 70.5 at 10
    // in June 2024, 35.25 at 20 in January 2025.
    struct Caso {
        int modo;
        QString titolo, quotePrima, quoteDopo;
    } casi[] = {{kCopiaPerSaldo, "DUPLICA MANDATI PER SALDO SU CLIENTE FITTIZIO", "70.000", "70.000"},
                {kCopiaPerInvestito, "DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO", "70.500", "35.250"}};
    for (const Caso& c : casi) {
        auto s = apri(c.modo);
        SCOPED_TRACE(c.modo);
        EXPECT_EQ(s->windowTitle(), c.titolo);
        EXPECT_EQ(s->findChild<QComboBox*>("Combo1")->isEnabled(), c.modo == kCopiaPerInvestito);
        // Today, 01/03/2025, is the registration date: the unit value of 31/12/2024 applies.
        registrazione(*s, "01", "06", "2024");
        ASSERT_TRUE(s->griglia()->isVisible());
        EXPECT_EQ(colonnaGriglia(*s, 6).first(), c.quotePrima);
        registrazione(*s, "05", "01", "2025");
        EXPECT_EQ(colonnaGriglia(*s, 6).first(), c.quoteDopo);
        EXPECT_EQ(risposte.quanti(), 0);
    }
}

TEST_F(CopiaManTest, MarksAllNoneFlipAndDoubleClick)
{
    auto s = apri(kCopiaPerSaldo);
    Clicca(s->findChild<QRadioButton*>("Option1(0)"));
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"S", "S"}));
    Clicca(s->findChild<QRadioButton*>("Option1(1)"));
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"", ""}));
    // Row 2 is marked alone so that the flip has something to undo: with S on the second row only,
    // the button must leave S on the first only. After it neither "all" nor "none" describes the
    // grid, hence both radio buttons off.
    s->invertiRiga(2);
    Clicca(pulsante(*s, "cmdInverti"));
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"S", ""}));
    EXPECT_FALSE(s->findChild<QRadioButton*>("Option1(0)")->isChecked());
    EXPECT_FALSE(s->findChild<QRadioButton*>("Option1(1)")->isChecked());
    // A double click on the product column flips the row's mark.
    emit s->griglia()->cellaDoppioClic(1, 3, Qt::LeftButton);
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"", ""}));
    // "S" typed on a row marks it, "N" clears it.
    s->griglia()->setFocus();
    s->griglia()->setRowCol(2, 2);
    QTest::keyClick(s->griglia(), Qt::Key_S);
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"", "S"}));
    QTest::keyClick(s->griglia(), Qt::Key_N);
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"", ""}));

    // With no mark left the copy stops at its message, and the count of mandates confirms that
    // nothing was written.
    risposte.poi(MbRisposta::Ok, "Selezionare almeno un Mandato");
    Clicca(pulsante(*s, "cmdCopia"));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Mandati"), QStringList{"2"});
}

TEST_F(CopiaManTest, DuplicaOntoANewClientNamedWithTheRegistrationDate)
{
    auto s = apri(kCopiaPerInvestito);
    registrazione(*s, "05", "03", "2007");
    Clicca(s->findChild<QRadioButton*>("Option1(0)"));
    // Two replies are queued in the order in which the screen asks: first the question about the
    // new client, then the summary. The name is the source client's with the registration date
    // added as six digits, 05/03/2007 giving 050307.
    risposte.poi(MbRisposta::Yes, "Creo il nuovo Cliente ROSSI MARIO 050307")
        .poi(MbRisposta::Ok, "Duplica effettuata: 2 mandati copiati, 0 non copiati");
    Clicca(pulsante(*s, "cmdCopia"));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(s->txt(8)->text(), "050307");
    EXPECT_EQ(risposte.mostrati()[0].titolo, "NUOVO CLIENTE");
    // The new code follows the highest one in use, 20, so the client becomes 21.
    EXPECT_EQ(righe("SELECT CliCodice, CliRagsoc FROM dati.Clienti WHERE CliCodice > 20"), QStringList{"21|ROSSI MARIO 050307"});
    EXPECT_EQ(gCodCliente, 21);
    EXPECT_EQ(righe("SELECT CoMandato, CoCliente FROM dati.Cointestatari WHERE CoCliente = 21 ORDER BY 1"),
              (QStringList{"123A|21", "456A|21"}));
    // The registration date lies before the first unit value on file, and the copy then takes the
    // earliest one, 10 for PA and 5 for PB. The units come out as 705 / 10 = 70.5 and 500 / 5 =
    // 100, in a single movement for each copied mandate.
    EXPECT_EQ(righe("SELECT MovMandato, MovData, MovImporto, MovQuote, MovIndice, MovTipo FROM dati.Movimenti"
                    " WHERE MovTipo = 'I' ORDER BY 1"),
              (QStringList{QString("123A|%1|705|70.5|10|I").arg(dt(2007, 3, 5)),
                           QString("456A|%1|500|100|5|I").arg(dt(2007, 3, 5))}));
    // The screen is cleared: only leaving remains for a screen opened on a client.
    EXPECT_FALSE(s->griglia()->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>("pctNewCli")->isVisible());
    EXPECT_EQ(s->txt(1)->text(), "");
    EXPECT_EQ(s->txt(2)->text(), "");
}

// The day retyped and "&DUPLICA" reached by its access key with the caret still in the box:
// the units and the unit value are those of the date the movement carries; the marks stay.
TEST_F(CopiaManTest, DuplicaAfterARetypedDateFillsAgain)
{
    // This value takes effect between the two days the test types, the 1st and the 5th of June, so
    // units left over from the first date would show.
    prezzo("PA", dt(2024, 6, 5), 15);
    auto s = apri(kCopiaPerInvestito);
    registrazione(*s, "01", "06", "2024");
    ASSERT_EQ(colonnaGriglia(*s, 6), (QStringList{"70.500", "100.000"}));
    Scrivi(s->txt(6), "20");
    Lascia(s->txt(6));
    s->invertiRiga(1);
    // One digit does not fill the box, so the caret stays in it and no leaving check has run when
    // the access key is pressed.
    Scrivi(s->txt(9), "5");
    ASSERT_EQ(QApplication::focusWidget(), s->txt(9));
    risposte.poi(MbRisposta::Ok, "Duplica effettuata: 1 mandati copiati, 0 non copiati");
    QTest::keyClick(s->txt(9), Qt::Key_D, Qt::AltModifier);
    // A button reached by its access key is pressed and released with a short delay in Qt, so the
    // copy runs some time after the key event. Without the wait the checks below would come before
    // it.
    QTest::qWait(300);
    EXPECT_EQ(risposte.rimasti(), 0);
    // The movement is dated the 5th and valued at 15, so 705 / 15 gives 47 units. Only row 1 is
    // copied, which shows that its mark outlived the refilling of the grid.
    EXPECT_EQ(righe("SELECT MovMandato, MovData, MovImporto, MovQuote, MovIndice FROM dati.Movimenti"
                    " WHERE MovTipo = 'I' ORDER BY 1"),
              QStringList{QString("123A|%1|705|47|15").arg(dt(2024, 6, 5))});
}

TEST_F(CopiaManTest, DuplicaOntoAnExistingClientAsksNothing)
{
    auto s = apri(kCopiaPerSaldo);
    Scrivi(s->txt(6), "20");
    Lascia(s->txt(6));
    EXPECT_EQ(s->txt(7)->text(), "FITTIZIO");
    s->invertiRiga(1);
    risposte.poi(MbRisposta::Ok, "Duplica effettuata: 1 mandati copiati, 0 non copiati");
    Clicca(pulsante(*s, "cmdCopia"));
    EXPECT_EQ(risposte.rimasti(), 0);
    // Just the summary is shown. A target that already exists needs no question about creating a
    // client.
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Clienti"), QStringList{"2"});
    EXPECT_EQ(righe("SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = 20"), QStringList{"123A"});
    // Mode 0 at 31/12/2024: 70 units valued at 20.
    EXPECT_EQ(righe("SELECT MovImporto, MovQuote, MovIndice FROM dati.Movimenti WHERE MovMandato = '123A'"),
              QStringList{"1400|70|20"});
    EXPECT_EQ(gCodCliente, 20);
}

TEST_F(CopiaManTest, FailureOnTheSecondMandateIsReportedAndTheFirstStaysCopied)
{
    auto s = apri(kCopiaPerSaldo);
    Scrivi(s->txt(6), "20");
    Lascia(s->txt(6));
    Clicca(s->findChild<QRadioButton*>("Option1(0)"));
    // A TEMP trigger may watch a table of an attached database and leaves that database's own
    // schema untouched. It refuses the movement of the second copy only, so the first one goes
    // through.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON dati.Movimenti WHEN NEW.MovMandato = '456A'"
           " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    risposte.poi(MbRisposta::Ok, "Duplica effettuata: 1 mandati copiati, 1 non copiati\n456");
    Clicca(pulsante(*s, "cmdCopia"));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(risposte.ultimo().testo.contains("disco pieno"));
    // There is no 456A: the mandate row of the failed copy is gone along with its movement, while
    // 123A keeps both. The copies succeed or fail one by one.
    EXPECT_EQ(righe("SELECT ManMandato FROM dati.Mandati ORDER BY 1"), (QStringList{"123", "123A", "456"}));
    EXPECT_EQ(righe("SELECT MovMandato FROM dati.Movimenti WHERE MovTipo = 'I'"), QStringList{"123A"});
}

TEST_F(CopiaManTest, ChecksOfTheTargetAndRegistrationBoxes)
{
    auto s = apri(kCopiaPerSaldo);
    struct Caso {
        int box;
        QString testo;
        QString messaggio;
        int ritorno;  // the box that gets the focus back
    } casi[] = {
        {6, "77", "CODICE NUOVO CLIENTE INESISTENTE", 6},
        {7, "NESSUNO", "NUOVO CLIENTE NON CODIFICATO", 7},
        {9, "32", "GIORNO DI REGISTRAZIONE ERRATO", 9},
        {10, "13", "MESE DI REGISTRAZIONE ERRATO", 10},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.box);
        risposte.poi(MbRisposta::Ok, c.messaggio);
        Scrivi(s->txt(c.box), c.testo);
        // A full box moves on by itself.
        if (c.testo.size() < s->txt(c.box)->maxLength()) Lascia(s->txt(c.box));
        else QApplication::processEvents();
        EXPECT_EQ(risposte.rimasti(), 0);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.box));
        EXPECT_EQ(QApplication::focusWidget(), s->txt(c.ritorno));
        // Emptied so that the wrong value is not met again by the next case.
        s->txt(c.box)->clear();
    }
    // 31/02 is no date: box 11 fails and the day gets the focus back.
    s->txt(9)->setText("31");
    s->txt(10)->setText("02");
    risposte.poi(MbRisposta::Ok, "DATA DI REGISTRAZIONE ERRATA");
    Scrivi(s->txt(11), "2024", 2);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(9));
}

TEST_F(CopiaManTest, DoubleClickOnTheMandateOpensItsMovementList)
{
    auto s = apri(kCopiaPerSaldo);
    ModaleScriptata modali;
    QString mandato, tabella;
    int a = 0, righeLavoro = 0;
    modali.poi([&](QDialog*) {
        mandato = gCodMandato;
        a = gDataA;
        tabella = gTabTransitorio;
        // The list works on every movement up to the valuation date.
        righeLavoro = gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovPersCli").toInt();
        return 0;
    });
    emit s->griglia()->cellaDoppioClic(2, 1, Qt::LeftButton);
    EXPECT_EQ(modali.mostrate(), QStringList{"EleMovCl"});
    EXPECT_EQ(mandato, "456");
    EXPECT_EQ(a, val);
    EXPECT_EQ(tabella, "MovPersCli");
    EXPECT_EQ(righeLavoro, 3);
    // Back from the list the grid is valued again, marks cleared.
    EXPECT_EQ(colonnaGriglia(*s, 1), (QStringList{"123", "456"}));
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"", ""}));
}

TEST_F(CopiaManTest, OpeningRowsThatCannotBeWrittenShowNoGrid)
{
    risposte.rispondiDefault(true);
    // Copying by balance writes opening rows of type S in the working table, and the trigger
    // refuses them. It is still in place for the second opening, so the grid shown there proves
    // that the invested mode writes none.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON main.MovPersCli WHEN NEW.MovTipo = 'S'"
           " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    auto s = apri(kCopiaPerSaldo);
    EXPECT_TRUE(risposte.mostrato("disco pieno"));
    EXPECT_FALSE(s->griglia()->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>("pctNewCli")->isVisible());
    EXPECT_TRUE(s->righe().isEmpty());
    // The copy by invested amount needs no opening rows.
    auto t = apri(kCopiaPerInvestito);
    EXPECT_TRUE(t->griglia()->isVisible());
}

} // namespace
