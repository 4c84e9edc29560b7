// The control screen under the offscreen platform: its load from the ini keys, the client and
// period boxes with their checks, the start client, the extraction and analysis, the menus
// that cancel a personalisation or export the analysis.
#include "personalisation/ui/CkPersCl.h"

#include "FixturePersonalizzazione.h"
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/ui/Startup.h"
#include "mandates/Mandati.h"
#include "personalisation/ElencoClientiControllo.h"
#include "platform/ui/Schermo.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "personalisation/ui/PannelliScostamento.h"
#include "personalisation/ui/PersPort.h"
#include "platform/ui/SpinButton.h"
#include "personalisation/ui/ScelteAnalisi.h"
#include "support/CommitRifiutati.h"
#include "support/GuastoIstruzione.h"
#include "support/ModaleScriptata.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QSqlQuery>

#include <memory>

namespace {

// Client 10 (ROSSI MARIO) holds M1 on PA with targets; client 11 (ROSSI MARCO) holds M2 on PB
// with targets; client 12 (BIANCHI ANNA) has none.
struct CkPersClTest : PersonalizzazioneTest {
    // Scripted answers for the message boxes. The tests queue the expected text with poi, and a
    // count of zero in quanti is how they show that nothing was reported to the user.
    RispostaScriptata risposte;
    std::unique_ptr<CkPersCl> schermata;
    // Exit codes handed to the end handler, in order. An empty list means that the screen has not
    // asked the program to end.
    QList<int> fini;
    GestoreFine finePrima;
    // These members copy the globals while the fixture is being constructed, so they hold the
    // values from before SetUp overwrites them. A global that SetUp or a test changes needs its
    // copy here and its line in TearDown, or its value leaks into the next test.
    QString iniPrima = gIniProgramma, comunePrima = gIniComune, tempPrima = gDirTemp;
    int modoPrima = gModoPersonalizzazione, larghezzaPrima = gLarghezzaSchermo, periodoPrima = gPeriodo;
    int periodoDefaultPrima = gPeriodoDefault, dataDaPrima = gDataDa, dataAPrima = gDataA;
    int calendarioPrima = gDataCalendario;
    qint32 avvioPrima = gClienteAvvio;

    void SetUp() override
    {
        PersonalizzazioneTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // Today is pinned because the screen's period depends on it: the start client test expects
        // the period to end on this 31/12/2024.
        ImpostaOggi(QDate(2024, 12, 31));
        gIniProgramma = dati.iniProgramma();
        gIniComune = dati.iniComune();
        gDirTemp = dati.radice();
        gModoPersonalizzazione = 0;
        // Wide enough for the full layout: the width test puts the change to the wide description
        // column at 13001, so tests that don't touch this value see titles and wide columns.
        gLarghezzaSchermo = 20000;
        // The period option a load falls back on. The tests that expect gPeriodo to be 4 after a
        // refused or ignored date get it from here.
        gPeriodoDefault = 4;
        gClienteAvvio = 0;
        gCodCliente = 0;
        gDatiVariati = 0;
        // The handler records the code instead of ending the test process. It captures this
        // fixture, so TearDown has to put the previous handler back before the fixture is
        // destroyed.
        finePrima = ImpostaGestoreFine([this](int c) { fini.append(c); });
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (11, 'ROSSI MARCO'),"
               " (12, 'BIANCHI ANNA')");
        mandato("M1", "PA", 10);
        mandato("M2", "PB", 11);
        reale("M1", dt(2024, 2, 1), "VER", 1000, 100);
        reale("M2", dt(2024, 3, 1), "VER", 2000, 200);
        prezzo("PA", dt(2024, 1, 2), 12);
        prezzo("PB", dt(2024, 1, 2), 9);
        // Only clients 10 and 11 get targets, which is why the screen's list has two rows although
        // three clients exist. Counts such as 2 in LbRec(2) or in the batch title rest on these
        // two lines.
        obiettivi(10, "M1", -5, 5, 0, 100, 0, 0, 0, 0);
        obiettivi(11, "M2", -5, 5, 0, 100, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        // The screen goes first, while the end handler, the ini paths and the database it was
        // opened with are still in place.
        schermata.reset();
        ImpostaGestoreFine(finePrima);
        ImpostaOggi(QDate());
        gIniProgramma = iniPrima;
        gIniComune = comunePrima;
        gDirTemp = tempPrima;
        gModoPersonalizzazione = modoPrima;
        gLarghezzaSchermo = larghezzaPrima;
        gPeriodo = periodoPrima;
        gPeriodoDefault = periodoDefaultPrima;
        gDataDa = dataDaPrima;
        gDataA = dataAPrima;
        gDataCalendario = calendarioPrima;
        gClienteAvvio = avvioPrima;
        gDatiVariati = 0;
        QLocale::setDefault(QLocale::c());
        PersonalizzazioneTest::TearDown();
    }
    void ini(const QString& k, const QString& v) { ScriviIni(gIniProgramma, "PARAMETRI", k, v); }
    void comune(const QString& k, const QString& v) { ScriviIni(gIniComune, "PARAMETRI", k, v); }
    QString letto(const QString& file, const QString& k) { return LeggiIni(file, "PARAMETRI", k); }

    // Opens a screen as the program does: construct, Load, then show. With mostra false it stops
    // after Load, so whatever belongs to the first activation has not happened yet. The assignment
    // would build a new screen before destroying the old one, so tests that open several reset
    // schermata in between.
    CkPersCl* apri(bool mostra = true)
    {
        schermata = std::make_unique<CkPersCl>();
        schermata->resize(1400, 900);
        schermata->Load();
        if (mostra) MostraEAttiva(schermata.get(), 3);
        return schermata.get();
    }
    // Finds a widget or action by object name. The check is not fatal: a missing name is reported
    // with its text and null is still returned, so a caller that dereferences the result crashes
    // just after the message.
    template <typename T> T* w(const QString& nome) const
    {
        T* x = schermata->findChild<T*>(nome);
        EXPECT_NE(x, nullptr) << nome.toStdString();
        return x;
    }
    // Leaves a box as the user does: a full box moves on by itself, another takes a Tab.
    static void esci(QLineEdit* b)
    {
        // The Tab is sent only when the box is not full. After a full box the focus has already
        // moved, and one more Tab would leave the following box as well.
        if (b->text().size() < b->maxLength()) Lascia(b);
        // Lets the event loop run, so that focus changes and checks queued by leaving the box are
        // done before the test looks at them.
        QTest::qWait(10);
    }
    // Box 1 is the client code and 2 the name; 3, 4 and 5 are day, month and year of the period's
    // start, and 6, 7 and 8 those of its end. The loops from 3 to 8 therefore cover the date boxes
    // alone.
    QLineEdit* txt(int i) const { return w<QLineEdit>(QStringLiteral("Txt(%1)").arg(i)); }
    QAction* azione(const QString& nome) const { return w<QAction>(nome); }
    // Number of rows in the analysis table. The tests read 0 as "no analysis ran" and anything
    // above as "one did".
    int righeAnalisi() const { return gDbLavoro.Valore("SELECT COUNT(*) FROM main.WWkPersCli").toInt(); }
};

// ---- load -------------------------------------------------------------------------------------

TEST_F(CkPersClTest, WithoutIniKeysEveryDefaultIsShownAndTheTwoHandlersWriteTheirKeys)
{
    // The defaults must be the same in both modes; only the cmbRend check further down is limited
    // to mode 1. The second round also finds the two keys written by the first, which hold the
    // same default values.
    for (int modo : {0, 1}) {
        gModoPersonalizzazione = modo;
        CkPersCl* s = apri(false);
        EXPECT_EQ(s->windowTitle(), "CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: TUTTO");
        EXPECT_FALSE(w<QCheckBox>("chkVedi")->isChecked());
        EXPECT_EQ(s->coloreSfondoRecenti(), "16777215");
        EXPECT_EQ(s->coloreTestoRecenti(), "0");
        EXPECT_TRUE(w<QRadioButton>("optMand(0)")->isChecked()) << "Solo oltre i limiti";
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(w<QCheckBox>(QStringLiteral("chkCheCK(%1)").arg(i))->isChecked()) << i;
            EXPECT_EQ(s->controlloAttivo(i), "S");
        }
        EXPECT_FALSE(w<QCheckBox>("chkCheCK(3)")->isChecked());
        EXPECT_FALSE(w<QCheckBox>("chkCheCK(4)")->isChecked());
        EXPECT_EQ(azione("Mcp_Alloc")->text(), "Esponi &Allocation");
        EXPECT_EQ(w<QComboBox>("cmbPercAss")->currentText(), "Investito");
        EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), "Netto");
        EXPECT_EQ(s->scostVarMin(), 0);
        EXPECT_EQ(s->scostVarMax(), 0);
        EXPECT_EQ(s->scostSaldoMin(), 0);
        EXPECT_EQ(s->scostSaldoMax(), 0);
        EXPECT_EQ(w<QPushButton>("cmdVediVal")->text(), "NASCONDI I VALORI");
        if (modo == 1) EXPECT_EQ(w<QComboBox>("cmbRend")->currentText(), "Medio");
        // Both keys were missing before the load in the first round, so finding them here shows
        // that loading writes the default back: N for the allocation, S for the values.
        EXPECT_EQ(letto(gIniProgramma, "GestAlloc"), "N");
        EXPECT_EQ(letto(gIniComune, "ChVediVal"), "S");
        EXPECT_EQ(gTabTransitorio, "MovCkPersCli");
        EXPECT_EQ(gCodCliente, 0);
        EXPECT_FALSE(w<QWidget>("Picture1")->isVisibleTo(s));
        EXPECT_FALSE(w<QFrame>("pctParam")->isVisibleTo(s));
        EXPECT_FALSE(w<QFrame>("PctGrdCli")->isVisibleTo(s));
        EXPECT_FALSE(w<QRadioButton>("optCli(0)")->isVisibleTo(s));
        EXPECT_TRUE(w<QRadioButton>("optCli(1)")->isChecked());
        EXPECT_FALSE(w<QMenu>("Mcp_Varie")->menuAction()->isVisible()) << "client menus hidden until an analysis";
        EXPECT_FALSE(s->inCaricamento());
        schermata.reset();
    }
}

TEST_F(CkPersClTest, GestAllocAndChVediValAreAppliedAndWrittenBack)
{
    const struct {
        const char* gestAlloc;
        const char* vediVal;
        bool allocazione;
        // The two keys are read by different rules. GestAlloc counts only as a capital S: "s" and
        // blank both give N. ChVediVal accepts a small s, and blank means shown; "x" and "N" hide
        // the values. The third case shows the difference, since "s" turns the allocation off
        // while the blank keeps the values on.
        bool valori;
    } casi[] = {{"S", "s", true, true}, {"N", "x", false, false}, {"s", "", false, true}, {"", "N", false, false}};
    for (const auto& c : casi) {
        ini("GestAlloc", c.gestAlloc);
        comune("ChVediVal", c.vediVal);
        apri(false);
        EXPECT_EQ(azione("Mcp_Alloc")->text(), c.allocazione ? "Nascondi &Allocation" : "Esponi &Allocation") << c.gestAlloc;
        EXPECT_EQ(w<QCheckBox>("chkCheCK(3)")->isChecked(), c.allocazione);
        EXPECT_EQ(w<QCheckBox>("chkCheCK(4)")->isChecked(), c.allocazione);
        // The written value is normalised: a GestAlloc of "s" comes back as N and a blank
        // ChVediVal as S, so the next load no longer depends on how odd text is read.
        EXPECT_EQ(letto(gIniProgramma, "GestAlloc"), c.allocazione ? "S" : "N");
        EXPECT_EQ(w<QPushButton>("cmdVediVal")->text(), c.valori ? "NASCONDI I VALORI" : "ESPONI I VALORI") << c.vediVal;
        QTableView* g = w<QTableView>("TDBGridCli");
        // Columns 12 and 17 appear only with the values and column 11 only without them, so 11 is
        // the opposite of the other two. Column 18 stays visible either way.
        EXPECT_EQ(g->isColumnHidden(12), !c.valori);
        EXPECT_EQ(g->isColumnHidden(17), !c.valori);
        EXPECT_EQ(g->isColumnHidden(11), c.valori);
        EXPECT_FALSE(g->isColumnHidden(18));
        EXPECT_EQ(letto(gIniComune, "ChVediVal"), c.valori ? "S" : "N");
        schermata.reset();
    }
}

TEST_F(CkPersClTest, DatarendimOpensTheRendimentoModeOnOption6)
{
    const struct {
        int modo;
        const char* data;
        int periodo;
    } casi[] = {{1, "15/06/2024", 6}, {1, "31/02/2024", 4}, {1, "", 4}, {0, "15/06/2024", 4}};
    for (const auto& c : casi) {
        ini("datarendim", c.data);
        gModoPersonalizzazione = c.modo;
        apri(false);
        EXPECT_EQ(gPeriodo, c.periodo) << c.modo << " " << c.data;
        // The text of the key is kept as read in every case, also when it is no date or the mode
        // ignores it. A valid gDataPersonalizza can't be assumed from its being filled.
        EXPECT_EQ(gDataPersonalizza, c.data);
        schermata.reset();
    }
}

TEST_F(CkPersClTest, ScreenWidthDecidesTitlesAndDescriptionWidth)
{
    const struct {
        int larghezza;
        bool titoli;
        int descrizione;
    } casi[] = {{9999, false, 2600}, {13000, true, 2600}, {13001, true, 3600}};
    for (const auto& c : casi) {
        gLarghezzaSchermo = c.larghezza;
        CkPersCl* s = apri(false);
        // Widths are stated in twips and the grid works in pixels, so the expected value goes
        // through the same conversion. All three grids have to agree, or their columns would not
        // line up.
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(s->griglie()->griglia(g)->columnWidth(2), PixelDaTwips(c.descrizione)) << c.larghezza;
        for (int t = 0; t < 4; ++t)
            if (!c.titoli) EXPECT_TRUE(s->griglie()->titolo(t)->isHidden()) << c.larghezza << " " << t;
        if (c.titoli) EXPECT_FALSE(s->griglie()->titolo(0)->isHidden()) << c.larghezza;
        schermata.reset();
    }
}

TEST_F(CkPersClTest, AnEmptyListIsRefilledWithBlankFlagsAndAFilledOneKept)
{
    apri(false);
    // Each client gives its code, a colon and its two flags, here one blank each: "10:  " is code
    // 10 with CliOut0 and CliCheck both a space. Client 12 is absent because it has no targets.
    EXPECT_EQ(gDbLavoro.Valore("SELECT GROUP_CONCAT(CliCodice || ':' || CliOut0 || CliCheck, ',') FROM"
                               " (SELECT * FROM main.CliCkPersCli ORDER BY CliCodice)").toString(),
              "10:  ,11:  ");
    EXPECT_EQ(w<QLabel>("LbRec(2)")->text(), "2");
    EXPECT_EQ(w<QLabel>("LbRec(1)")->text(), "0");
    schermata.reset();
    // The list lives in the database and outlasts the screen. Marking a row between two loads
    // shows that a table which already has rows is not rebuilt, since a refill would wipe the M
    // and the C.
    esegui("UPDATE main.CliCkPersCli SET CliOut0 = 'M', CliCheck = 'C' WHERE CliCodice = 11");
    apri(false);
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliOut0 || CliCheck FROM main.CliCkPersCli WHERE CliCodice = 11").toString(), "MC");
    EXPECT_EQ(w<QLabel>("LbRec(1)")->text(), "1");
}

TEST_F(CkPersClTest, AStartClientWithoutPersonalisationEndsTheProgramAtTheFirstActivation)
{
    gClienteAvvio = 12;
    apri(false);
    // Client 12 exists but has no targets. The load only marks the refusal by setting the start
    // client to -1; the program's end waits for the activation, so no exit is requested from
    // inside Load.
    EXPECT_EQ(gClienteAvvio, -1);
    EXPECT_TRUE(fini.isEmpty()) << "not at the load";
    schermata->show();
    QTest::qWait(20);
    // Exactly one exit, with code 0: the activation must not ask for the end twice.
    EXPECT_EQ(fini, QList<int>{0});
    EXPECT_EQ(risposte.quanti(), 0) << "without a message";
}

TEST_F(CkPersClTest, AStartClientIsAnalysedAtTheFirstActivation)
{
    gClienteAvvio = 10;
    CkPersCl* s = apri();
    // With a start client the first activation does what the user would otherwise do by hand: it
    // fills code and name, runs the analysis and uncovers the result area and the client menus.
    EXPECT_EQ(txt(1)->text(), "10");
    EXPECT_EQ(txt(2)->text(), "ROSSI MARIO");
    EXPECT_GT(righeAnalisi(), 0);
    EXPECT_TRUE(w<QWidget>("Picture1")->isVisible());
    EXPECT_TRUE(azione("Mcp_stampa")->isEnabled());
    EXPECT_TRUE(w<QMenu>("Mcp_Varie")->menuAction()->isVisible());
    EXPECT_FALSE(azione("Mcp_Situazione")->isVisible()) << "started for one client";
    EXPECT_EQ(s->periodoTo(), dt(2024, 12, 31));
    EXPECT_TRUE(fini.isEmpty());
}

// ---- boxes ------------------------------------------------------------------------------------

TEST_F(CkPersClTest, BoxChecksShowTheirErrorAndSendTheFocusBack)
{
    apri();
    const struct {
        int box;
        const char* testo;
        int errore;
        const char* messaggio;
        int fuoco;
    } casi[] = {{1, "999", 1, "CODICE CLIENTE INESISTENTE", 1}, {3, "32", 3, "GIORNO INIZIALE ERRATO", 3},
                {4, "13", 4, "MESE INIZIALE ERRATO", 4},        {6, "-1", 6, "GIORNO FINALE ERRATO", 6},
                {7, "13", 7, "MESE FINALE ERRATO", 7}};
    // Date boxes are enabled and blanked first, so that each case has a single wrong value. A day
    // of 32 is then refused on its own, before there is a month or a year to form a date with.
    for (int i = 3; i <= 8; ++i) {
        txt(i)->setEnabled(true);
        txt(i)->setText("");
    }
    for (const auto& c : casi) {
        // The expected text is queued before the box is left, because the message box opens during
        // the focus change and needs its answer ready.
        risposte.poi(MbRisposta::Ok, QString::fromLatin1(c.messaggio));
        ScriviDopoIlFuoco(txt(c.box), QString::fromLatin1(c.testo));
        esci(txt(c.box));
        ASSERT_GE(risposte.quanti(), 1) << c.box;
        EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("KORVAN - ERRORE N. %1").arg(c.errore));
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        EXPECT_EQ(QApplication::focusWidget(), txt(c.fuoco)) << c.box;
        risposte.azzera();
        // The wrong text is taken out again so that the next case starts with this box blank and
        // can fail only for its own value.
        txt(c.box)->setText(c.box == 1 ? " " : "");
    }
}

TEST_F(CkPersClTest, AWrongWholeDateIsError5WithTheFocusOnItsDayAndBlankBoxesAreNoError)
{
    CkPersCl* s = apri();
    for (int i = 3; i <= 8; ++i) txt(i)->setEnabled(true);
    // 31 and 02 are both valid alone, so neither box can complain. The error appears only when the
    // year completes 31/02/2005, and it sends the focus back to the day, not to the year just
    // left.
    txt(3)->setText("31");
    txt(4)->setText("02");
    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    ScriviDopoIlFuoco(txt(5), "2005");
    esci(txt(5));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "KORVAN - ERRORE N. 5");
    EXPECT_EQ(QApplication::focusWidget(), txt(3));
    risposte.azzera();

    // Blank means a single space here as well as empty text. The three boxes must pass the check
    // that has just refused them, leaving gNumErrore at 0.
    for (int i = 3; i <= 5; ++i) txt(i)->setText(" ");
    EXPECT_TRUE(s->ControllaCampo(5));
    EXPECT_EQ(gNumErrore, 0);
    s->LeggiPeriodo();
    // Blank start boxes stand for 01/01/1900, which is 2 in this day count: 30/12/1899 is 0 and
    // 31/12/1899 is 1.
    EXPECT_EQ(s->periodoFrom(), 2) << "01/01/1900";
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(CkPersClTest, ANameMatchingNoneIsError2AndSeveralOpenThePicker)
{
    apri();
    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    ScriviDopoIlFuoco(txt(2), "NESSUNO");
    esci(txt(2));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "KORVAN - ERRORE N. 2");
    EXPECT_EQ(QApplication::focusWidget(), txt(2));
    risposte.azzera();

    // Two ROSSI: the picker opens and is cancelled; the code box is emptied, no error.
    txt(1)->setText("10");
    // The code is set to 10 beforehand so that its disappearance can be seen: after a cancelled
    // choice the typed name no longer belongs to a known client, and the old code must not stay
    // beside it.
    ModaleScriptata modale;
    modale.poi([](QDialog*) { return int(QDialog::Rejected); });
    // "ROSSI" fits both ROSSI MARIO and ROSSI MARCO, so the name alone can't decide and the user
    // has to choose. A name that fits nobody never gets this far and gives error 2.
    ScriviDopoIlFuoco(txt(2), "ROSSI");
    esci(txt(2));
    EXPECT_EQ(modale.mostrate().size(), 1);
    EXPECT_TRUE(txt(1)->text().isEmpty());
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(schermata->focusWidget(), txt(2)) << "the screen's focus, given back when the picker has gone";
}

TEST_F(CkPersClTest, TypingAClientCodeAnalysesItAndAMovedOneTooAfterTheCheck)
{
    CkPersCl* s = apri();
    ScriviDopoIlFuoco(txt(1), "11");
    Lascia(txt(1), 3);
    EXPECT_EQ(txt(2)->text(), "ROSSI MARCO");
    EXPECT_EQ(gCodCliente, 11);
    EXPECT_TRUE(w<QWidget>("Picture1")->isVisible());
    // One row for M2, the mandate of client 11, shows that the analysis was made for the typed
    // client.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.WWkPersCli WHERE WkMandato = 'M2'").toInt(), 1);
    // A completed analysis marks the client as checked in the list, so typing a code has the same
    // effect on the list as a step of the batch.
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliCheck FROM main.CliCkPersCli WHERE CliCodice = 11").toString(), "C");
    EXPECT_EQ(s->statoAnalisi().cliente, 11);
    EXPECT_EQ(risposte.quanti(), 0);
}

// ---- extraction -----------------------------------------------------------------------------

TEST_F(CkPersClTest, AFailedWorkingCopyRunsNoAnalysisAndShowsOneMessage)
{
    CkPersCl* s = apri();
    txt(1)->setText("10");
    txt(2)->setText("ROSSI MARIO");
    // The client is set by hand in the boxes and in the global, without leaving a box, so no
    // analysis has run yet. The move to the same client below is then the first attempt, and the
    // row count of 0 can't hide an older result.
    gCodCliente = 10;
    risposte.poi(MbRisposta::Ok, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO");
    {
        // The refusal lasts only for this block, so the queries of the checks that follow run on a
        // normal connection.
        CommitRifiutati rifiuto("MovCkPersCli", 0);
        s->SpostaCliente(MossaCliente::Stesso);
    }
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(righeAnalisi(), 0);
    EXPECT_FALSE(w<QWidget>("Picture1")->isVisible());
    EXPECT_FALSE(azione("Mcp_stampa")->isEnabled());
    // The waiting label must be gone after a failure too; if the early exit skipped hiding it, the
    // screen would seem to be still working.
    EXPECT_FALSE(w<QLabel>("MsgAspetta")->isVisible());
}

// A security of coupons of 20 every six months, the last one cashed before the period: an
// opening balance that took the coupons up to the period's end would hold 10.203 units.
TEST_F(CkPersClTest, TheCouponSecurityHasOneValueOnTheControlTheSettingAndTheBatch)
{
    // The period lies between the two coupons: the one of 01/07/2020 falls before it and the one
    // of 01/07/2021 after it. No coupon belongs to the period itself.
    const int da = dt(2021, 1, 1), a = dt(2021, 6, 30);
    ImpostaOggi(QDate(2021, 6, 30));  // the setting screen's period ends today
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
           " ('TI', 'TITOLO A CEDOLA', 'OBB', 'B', 'EUR', '3')");
    mandato("M7", "TI", 10, 0, kManTitolo);
    esegui("UPDATE dati.Mandati SET ManRata = ?, ManRataImp = 20, ManPeriodo = 6, ManTipoPeriodo = 2 WHERE ManMandato = 'M7'",
           {dt(2020, 1, 1)});
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('M7', ?, 20, 2), ('M7', ?, 20, 1)",
           {dt(2020, 7, 1), dt(2021, 7, 1)});
    // Ten units bought for 1000 and priced at 100 give the expected balance: 10 x 100 = 1000.
    // Client 10 also holds M1, but its purchase is dated February 2024, after this period, so it
    // adds nothing.
    reale("M7", dt(2020, 3, 2), "VER", 1000, 10);
    prezzo("TI", dt(2020, 3, 2), 100);
    esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES (?, '+', 'V')", {gCauSaldoIniPiu});
    // The row with three blanks and a z as its mandate carries the balance to compare. The control
    // and the setting screens fill different tables with that same row, so one query serves both
    // with the table name put in.
    const QString saldo = QStringLiteral("SELECT WkSaldo FROM main.%1 WHERE WkMandato = '   z'");

    // The control screen, the client typed after the period.
    CkPersCl* s = apri();
    const QStringList date{"01", "01", "2021", "30", "06", "2021"};
    for (int i = 3; i <= 8; ++i) {
        txt(i)->setEnabled(true);
        txt(i)->setText(date[i - 3]);
    }
    // The code is typed last because leaving it starts the analysis, which reads the period from
    // boxes that must already be filled.
    ScriviDopoIlFuoco(txt(1), "10");
    Lascia(txt(1), 3);
    ASSERT_EQ(s->periodoFrom(), da);
    ASSERT_EQ(s->periodoTo(), a);
    // The quantity in the working copy is checked before the balances: if the opening position
    // were not exactly 10 units, the three values below would be wrong for a reason that they
    // don't show.
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT MovQuote FROM main.MovCkPersCli WHERE MovMandato = 'M7'").toDouble(), 10);
    const double controllo = gDbLavoro.Valore(saldo.arg("WWkPersCli")).toDouble();

    // The setting screen opened on the same client and period, which its boxes keep.
    gPeriodo = 4;
    // The setting screen takes its period from these globals, so they are given the dates typed in
    // the control screen. With other dates the two balances would not be comparable.
    gDataDa = da;
    gDataA = a;
    auto impostazione = std::make_unique<PersPort>();
    impostazione->resize(1500, 900);
    impostazione->Load();
    MostraEAttiva(impostazione.get());
    impostazione->attivata();
    Clicca(impostazione->check1(), 3);
    const double setting = gDbLavoro.Valore(saldo.arg("WkPersPortafoglio")).toDouble();
    impostazione.reset();

    // The all-clients run over the same period, with the screen's choices.
    StatoAnalisiPersonalizzazione stato = s->statoAnalisi();
    // The batch gets the state of the control screen, hence the same choices. It counts 2 clients
    // because client 11 is analysed as well, although its only movement is of 2024.
    const EsitoAnalisiTuttiClienti e = AnalizzaTuttiClienti(stato, false, da, a, {});
    EXPECT_EQ(e.analizzati, 2);
    const double batch = gDbLavoro.Valore("SELECT CliSaldo FROM main.CliCkPersCli WHERE CliCodice = 10").toDouble();

    EXPECT_DOUBLE_EQ(controllo, 1000) << "10 units at 100";
    EXPECT_DOUBLE_EQ(setting, 1000);
    EXPECT_DOUBLE_EQ(batch, 1000);
    EXPECT_EQ(risposte.quanti(), 0);
}

// ---- menus ------------------------------------------------------------------------------------

TEST_F(CkPersClTest, TheBatchAndTheMemorisingNeedTwoClients)
{
    // Removing the targets of client 11 before the screen opens leaves a list of one client. Both
    // menu entries must then do nothing, without even asking for confirmation.
    esegui("DELETE FROM dati.PersPortafoglio WHERE PpCliente = 11");
    CkPersCl* s = apri();
    azione("Mcp_Automatica")->trigger();
    EXPECT_FALSE(w<QFrame>("pctPP")->isVisible()) << "one client: nothing";
    azione("Mcp_Memorizza")->trigger();
    EXPECT_EQ(risposte.quanti(), 0);
    schermata.reset();

    esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato) VALUES (11, 'M2')");
    // A filled list is kept at load, so it has to be emptied here. Otherwise the second screen
    // would open with the one client of the first and the new targets would not count.
    esegui("DELETE FROM main.CliCkPersCli WHERE 1");
    s = apri();
    azione("Mcp_Automatica")->trigger();
    EXPECT_TRUE(w<QFrame>("pctPP")->isVisible());
    EXPECT_EQ(w<QLabel>("lbTitPP")->text(), "ANALISI AUTOMATICA DEI 2 CLIENTI CON PERSONALIZZAZIONE");
    EXPECT_TRUE(w<QRadioButton>("optPP(0)")->isChecked());
    // The base area is disabled while the panel is open, so the client or period can't be changed
    // beneath it. Each way out of the panel must enable it again, the refusal with cmdPP(1)
    // included.
    EXPECT_FALSE(w<QWidget>("pctBase")->isEnabled());
    Clicca(s, "cmdPP(1)");
    EXPECT_FALSE(w<QFrame>("pctPP")->isVisible());
    EXPECT_TRUE(w<QWidget>("pctBase")->isEnabled());

    risposte.poi(MbRisposta::No);
    azione("Mcp_Memorizza")->trigger();
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo,
              "Confermi la memorizzazione delle\nnuove percentuali di adeguamneto\nper i 2 clienti con personalizzazione");
    EXPECT_EQ(risposte.ultimo().titolo, "KORVAN - ADEGUAMENTO");
    EXPECT_FALSE(s->memorizzaAdeguamento());
    EXPECT_EQ(righeAnalisi(), 0) << "No runs nothing";
}

TEST_F(CkPersClTest, ParametiOpensThePanelAndChiudiClosesIt)
{
    CkPersCl* s = apri();
    QAction* a = azione("Mcp_Parametri");
    EXPECT_EQ(a->text(), "&Parameti");
    // The key goes to the screen and not to the action, so this also checks that F5 is bound to
    // the menu entry.
    QTest::keyClick(s, Qt::Key_F5);
    EXPECT_TRUE(w<QFrame>("pctParam")->isVisible());
    EXPECT_EQ(w<QLabel>("lbParam")->text(), "PARAMETRI DI VISUALIZZAZIONE");
    Clicca(s, "Command1");
    EXPECT_FALSE(w<QFrame>("pctParam")->isVisible());
}

TEST_F(CkPersClTest, CancellingAPersonalisationIsOneWriteWithAMessageOnFailure)
{
    gClienteAvvio = 10;
    apri();
    // The start client serves only to get client 10 analysed. It is cleared so that the rest
    // doesn't run as a screen started for one client, which hides part of the menu.
    gClienteAvvio = 0;
    // Each statement fails in turn: a failed cancel shows its message and leaves both tables with
    // the client; none removes one row without the other.
    ASSERT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.CliCkPersCli WHERE CliCodice = 10").toInt(), 1);
    ASSERT_EQ(valore("SELECT COUNT(*) FROM dati.PersPortafoglio WHERE PpCliente = 10").toInt(), 1);
    int falliti = 0;
    // Each round lets a later statement fail, n being its position. Not every failing statement
    // ends in the cancel's own message, so falliti counts only those that do and the loop stops at
    // the third. The limit of 40 keeps it finite if they never come.
    for (int n = 1; n < 40 && falliti < 8; ++n) {
        risposte.azzera();
        risposte.rispondiDefault(true);
        risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE 10 - ROSSI MARIO");
        bool scattato = false;
        QByteArray fallita;
        {
            // The fault is confined to this block, since the two counts below are statements too
            // and would otherwise be hit by it. Its outcome is copied into the outer variables
            // before it is destroyed.
            GuastoIstruzione guasto(n);
            azione("Mcp_Cancel")->trigger();
            scattato = guasto.scattato();
            fallita = guasto.istruzioneFallita();
        }
        const int elenco = gDbLavoro.Valore("SELECT COUNT(*) FROM main.CliCkPersCli WHERE CliCodice = 10").toInt();
        const int obiettivi = valore("SELECT COUNT(*) FROM dati.PersPortafoglio WHERE PpCliente = 10").toInt();
        // If the fault did not fire, the cancel ran to its end before reaching statement n and the
        // client is gone. Later rounds would mean nothing, so the test stops.
        ASSERT_TRUE(scattato) << n;
        // Both rows must survive each failure. A count of 0 on one side only would be a half
        // cancel: a client in the list without targets, or targets whose client the list no longer
        // shows.
        ASSERT_EQ(elenco, 1) << n << fallita.toStdString();
        ASSERT_EQ(obiettivi, 1) << n << fallita.toStdString();
        if (risposte.mostrato("CANCELLAZIONE NON RIUSCITA")) ++falliti;
        EXPECT_EQ(risposte.mostrati().at(0).titolo, "KORVAN - CANCELLA PERSONALIZZAZIONE");
        EXPECT_EQ(risposte.mostrati().at(0).pulsanteDefault, 2) << "No is the default";
        EXPECT_EQ(txt(1)->text(), "10");
        if (falliti >= 3) break;
    }
    EXPECT_GE(falliti, 3) << "BEGIN, the list's row and the targets each fail the write";

    // The same cancel without a fault removes both rows, which shows that the survivals above came
    // from the failures and not from a cancel that never deletes.
    risposte.azzera();
    risposte.poi(MbRisposta::Yes);
    azione("Mcp_Cancel")->trigger();
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.CliCkPersCli WHERE CliCodice = 10").toInt(), 0);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.PersPortafoglio WHERE PpCliente = 10").toInt(), 0);
    EXPECT_EQ(txt(1)->text().trimmed(), "");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_FALSE(w<QWidget>("Picture1")->isVisible());
    EXPECT_FALSE(w<QMenu>("Mcp_Varie")->menuAction()->isVisible());
    // The total drops from 2 to 1, so the labels follow the shortened list.
    EXPECT_EQ(w<QLabel>("LbRec(2)")->text(), "1");
    EXPECT_EQ(w<QLabel>("LbRec(0)")->text(), "1") << "the list starts again from its first client";
}

TEST_F(CkPersClTest, TheExportStartsTheSpreadsheetWithTheFileAndReportsAFailure)
{
    ScriviIni(gIniProgramma, "APPLICATIVI", "Excel", "/usr/bin/foglio");
    // Program starts are recorded here instead of being carried out, so the path set above need
    // not exist.
    ProgrammiRegistrati programmi;
    gClienteAvvio = 10;
    apri();
    azione("Mcp_Excel")->trigger();
    // The file name carries the client code, 10 here, and lies in the temporary folder. The whole
    // path is passed to the program as one argument.
    const QString file = dati.radice() + "expppc10.csv";
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii().at(0).programma, "/usr/bin/foglio");
    EXPECT_EQ(programmi.avvii().at(0).argomenti, QStringList{file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("MANDATO;GRUPPO;PRODOTTO;PRODDESCR;"));
    EXPECT_EQ(risposte.quanti(), 0);

    // This folder does not exist, so the file can't be opened for writing. The message has to name
    // the full path, and the number of starts stays at the 1 left by the first export.
    gDirTemp = dati.radice() + "manca/";
    risposte.poi(MbRisposta::Ok, dati.radice() + "manca/expppc10.csv");
    azione("Mcp_Excel")->trigger();
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(programmi.avvii().size(), 1) << "nothing started";
}

TEST_F(CkPersClTest, UpAndDownMoveOverTheEnabledBoxesWithWrap)
{
    apri();
    // Option 4 leaves the date boxes enabled: Down from the last goes back to the first.
    for (int i = 3; i <= 8; ++i) txt(i)->setText("");
    // The focus is set directly on the last box. The short waits let the focus events finish
    // before the key is sent, or it could act on the box that had the focus earlier.
    txt(8)->setFocus();
    QTest::qWait(10);
    QTest::keyClick(txt(8), Qt::Key_Down);
    QTest::qWait(10);
    EXPECT_EQ(schermata->focusWidget(), txt(1));
    QTest::keyClick(txt(1), Qt::Key_Up);
    QTest::qWait(10);
    EXPECT_EQ(schermata->focusWidget(), txt(8));
    // With the date boxes disabled Up and Down only alternate between the code and the name.
    for (int i = 3; i <= 8; ++i) txt(i)->setEnabled(false);
    txt(2)->setFocus();
    QTest::qWait(10);
    // Boxes 3 to 8 are passed over because they are disabled, so Down from the name wraps to the
    // code. Up from the code wraps the same way to the name.
    QTest::keyClick(txt(2), Qt::Key_Down);
    QTest::qWait(10);
    EXPECT_EQ(schermata->focusWidget(), txt(1));
    QTest::keyClick(txt(1), Qt::Key_Up);
    QTest::qWait(10);
    EXPECT_EQ(schermata->focusWidget(), txt(2));
    // The name box takes capitals, the code box digits only.
    txt(2)->setFocus();
    QTest::qWait(10);
    txt(2)->clear();
    QTest::keyClicks(txt(2), "rossi");
    EXPECT_EQ(txt(2)->text(), "ROSSI");
    txt(2)->clear();  // left blank: no search
    txt(1)->setFocus();
    QTest::qWait(10);
    txt(1)->clear();
    // The a is dropped and the digits around it kept: "1a2" gives 12. The letter does not stop the
    // typing and raises no message.
    QTest::keyClicks(txt(1), "1a2");
    EXPECT_EQ(txt(1)->text(), "12");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(CkPersClTest, EmptyingTheCodeOfAShownClientAnalysesTheFirstClientOfTheList)
{
    gClienteAvvio = 10;
    apri();
    gClienteAvvio = 0;
    ASSERT_EQ(gCodCliente, 10);
    // An emptied code is not an error once a client is shown: leaving the box moves to the first
    // client of the list and analyses it.
    ScriviDopoIlFuoco(txt(1), "");
    Lascia(txt(1), 3);
    // The list is ordered by name: ROSSI MARCO (11) before ROSSI MARIO (10).
    EXPECT_EQ(txt(1)->text(), "11");
    EXPECT_EQ(txt(2)->text(), "ROSSI MARCO");
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.WWkPersCli WHERE WkMandato = 'M2'").toInt(), 1);
    EXPECT_EQ(w<QLabel>("LbRec(0)")->text(), "1");
}

// A cancelled colour dialog keeps the colour of either entry, on the screen and in the ini file.
TEST_F(CkPersClTest, ACancelledColourDialogKeepsTheColour)
{
    // Two different values, so that an entry which read or wrote the other's colour would be
    // noticed.
    ini("CHKCOLORBACK", "255");
    ini("CHKCOLORFORE", "65280");
    CkPersCl* s = apri();
    EXPECT_EQ(s->coloreSfondoRecenti(), "255");
    EXPECT_EQ(s->coloreTestoRecenti(), "65280");
    ModaleScriptata modale;
    for (const char* voce : {"Mcp_Sfondo", "Mcp_Testo"}) {
        SCOPED_TRACE(voce);
        // One cancelled dialog is queued for each entry. The final count of 2 confirms that both
        // entries really opened theirs, without which unchanged colours would prove nothing.
        modale.poi([](QDialog*) { return int(QDialog::Rejected); });
        azione(voce)->trigger();
        EXPECT_EQ(s->coloreSfondoRecenti(), "255");
        EXPECT_EQ(s->coloreTestoRecenti(), "65280");
        EXPECT_EQ(letto(gIniProgramma, "CHKCOLORBACK"), "255");
        EXPECT_EQ(letto(gIniProgramma, "CHKCOLORFORE"), "65280");
    }
    EXPECT_EQ(modale.mostrate().size(), 2);
    EXPECT_EQ(righeAnalisi(), 0) << "no current client: nothing analysed";
}

TEST_F(CkPersClTest, AListTypeLeftUnchosenChangesNothingAndAChosenOneReanalyses)
{
    gClienteAvvio = 10;
    CkPersCl* s = apri();
    gClienteAvvio = 0;
    ModaleScriptata modale;
    modale.poi([](QDialog*) {
        // The screen learns the outcome through gNumErrore: 0 means nothing chosen and 1 a list
        // type chosen. It is not an error number here.
        gNumErrore = 0;  // nothing chosen
        return int(QDialog::Rejected);
    });
    // The rows of the first analysis are deleted by hand, so any new analysis would show up as
    // rows. Still finding 0 after the menu entry proves that an unchosen type starts none.
    esegui("DELETE FROM main.WWkPersCli WHERE 1");
    azione("Mcp_TipoElenco")->trigger();
    EXPECT_EQ(righeAnalisi(), 0);
    modale.poi([](QDialog*) {
        // The choice travels in slot 4 of gTipoEC as category codes each closed by a bar. The same
        // text appears unchanged at the end of the window title.
        gTipoEC[4] = "OBB|";
        gNumErrore = 1;  // a list type chosen
        return int(QDialog::Accepted);
    });
    // A list type of other categories leaves the client's product out: analysed again, the
    // portfolio is worth nothing and the cancel is offered (refused here).
    risposte.poi(MbRisposta::Ok, "CLIENTE CON SALDO A ZERO");
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE");
    azione("Mcp_TipoElenco")->trigger();
    EXPECT_EQ(s->windowTitle(), "CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: OBB|");
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.PersPortafoglio WHERE PpCliente = 10").toInt(), 1);
    EXPECT_EQ(modale.mostrate().size(), 2);
    // The 1 set by the dialog must not remain, because the box checks use the same global for
    // their error number.
    EXPECT_EQ(gNumErrore, 0);
}

TEST_F(CkPersClTest, TheBatchLeavesOutUncheckedEveryClientWhoseCopyFailedAndGoesOn)
{
    CkPersCl* s = apri();
    // Both clients are marked as checked beforehand. The blanks found at the end are then the work
    // of the batch, which takes the mark off a client it could not analyse.
    esegui("UPDATE main.CliCkPersCli SET CliCheck = 'C'");
    azione("Mcp_Automatica")->trigger();
    ASSERT_TRUE(w<QFrame>("pctPP")->isVisible());
    // No box inside the run's transaction: the first reason, once, after it.
    risposte.poi(MbRisposta::Ok, "ANALISI NON RIUSCITA PER 2 CLIENTI: disco pieno");
    // The working table refuses its rows; the list and the other tables stay writable.
    esegui("CREATE TRIGGER main.rifiuta BEFORE INSERT ON MovCkPersCli BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    Clicca(s, "cmdPP(0)");
    esegui("DROP TRIGGER main.rifiuta");
    EXPECT_EQ(risposte.quanti(), 1) << "both clients tried, their failure told once";
    // Two spaces, one blank flag per client. A batch that stopped at the first failure would leave
    // a C for the other client.
    EXPECT_EQ(gDbLavoro.Valore("SELECT GROUP_CONCAT(CliCheck, '') FROM main.CliCkPersCli").toString(), "  ");
    EXPECT_EQ(righeAnalisi(), 0);
    EXPECT_FALSE(w<QFrame>("pctPP")->isVisible());
    EXPECT_TRUE(w<QWidget>("pctBase")->isEnabled());
    // The running flag has to fall after failures too, just as the panel closes and the base area
    // is enabled again.
    EXPECT_FALSE(s->analisiAutomaticaInCorso());
}

} // namespace

// ---- the client list and the deviation panels on the screen --------------------------------

namespace {

TEST_F(CkPersClTest, TheBatchFromTheScreenAnalysesEveryClientOfTheList)
{
    apri();
    EXPECT_EQ(w<QLabel>("LbRec(2)")->text(), "2");
    azione("Mcp_Automatica")->trigger();
    ASSERT_TRUE(w<QFrame>("pctPP")->isVisible());
    Clicca(w<QPushButton>("cmdPP(0)"));
    // Both clients end up marked C, the counterpart of the failing run, where both marks are
    // removed. The progress label must be hidden again at the end.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.CliCkPersCli WHERE CliCheck = 'C'").toInt(), 2);
    EXPECT_FALSE(w<QFrame>("pctPP")->isVisible());
    EXPECT_TRUE(w<QWidget>("pctBase")->isEnabled());
    EXPECT_FALSE(w<QLabel>("MsgNCli")->isVisible());
}

TEST_F(CkPersClTest, AltArrowsAndTheSpinsMoveThroughTheList)
{
    apri();
    // By name: ROSSI MARCO (11), then ROSSI MARIO (10).
    QTest::keyClick(schermata.get(), Qt::Key_Right, Qt::AltModifier);
    // With no client typed the position is the first, 11, so one step to the right lands on 10,
    // the second of two. Moving also runs the analysis, as the row count shows.
    EXPECT_EQ(w<QLineEdit>("Txt(1)")->text(), "10");
    EXPECT_EQ(w<QLabel>("LbRec(0)")->text(), "2");
    EXPECT_GT(righeAnalisi(), 0);
    SpinButton* sb = w<SpinButton>("SbCli");
    // The up arrow means next, like Alt and Right. From position 2 of 2 it goes round to position
    // 1 instead of stopping at the end.
    Clicca(sb->frecciaSu());
    EXPECT_EQ(w<QLineEdit>("Txt(1)")->text(), "11") << "next wraps to the first";
    EXPECT_EQ(w<QLabel>("LbRec(0)")->text(), "1");
}

TEST_F(CkPersClTest, TheVariancePanelFromTheMenuKeepsItsPair)
{
    apri();
    azione("Mcp_ScVarz")->trigger();
    QWidget* p = schermata->pannelli()->pctScVarz();
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(w<QWidget>("pctBase")->isEnabled());
    // One click on the lower arrow of this button moves both sides together, so left and right of
    // the band stay equal.
    Clicca(schermata->pannelli()->pulsante(PulsanteScostamento::sbFissa0)->frecciaGiu());
    EXPECT_EQ(schermata->pannelli()->banda().sinistra, 1250);
    EXPECT_EQ(schermata->pannelli()->banda().destra, 1250);
    Clicca(schermata->pannelli()->cmdScVarz(0));
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w<QWidget>("pctBase")->isEnabled());
    // Confirming stores the pair in the ini file and in the screen. With no keys set both limits
    // start at 0, and the single click took each of them to -100.
    EXPECT_EQ(letto(gIniProgramma, "varmin"), "-100");
    EXPECT_EQ(letto(gIniProgramma, "varmax"), "-100");
    EXPECT_DOUBLE_EQ(schermata->scostVarMin(), -100);
}

} // namespace
