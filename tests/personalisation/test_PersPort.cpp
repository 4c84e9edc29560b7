// The per-client setting screen under the offscreen platform: its load by mode and opener, the
// header boxes and their checks, the list of personalised clients with its spin controls, the
// period and net/gross choices, the save, restore and cancel of the targets, the print and the
// closing rules.
#include "FixturePersonalizzazione.h"

#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/ui/Startup.h"
#include "clients/Clienti.h"
#include "clients/ui/ListaCli.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "personalisation/ui/PersPort.h"
#include "platform/DataOle.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/SpinButton.h"
#include "support/CommitRifiutati.h"
#include "support/GuastoIstruzione.h"
#include "support/ModaleScriptata.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Reads a file of the source tree by its path from the root. One that cannot be opened gives an
// empty array, so callers check for that before using it.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Client 10 (ROSSI MARIO) holds M1 on PA and M2 on PB, bought in 2024, with no stored targets;
// PB has product defaults. Clients 11 (ROSSI LUIGI) and 12 (BIANCHI ANNA) are personalised,
// 13 (VERDI) has neither movements nor targets. Today is 31/12/2024.
struct PersPortTest : PersonalizzazioneTest {
    RispostaScriptata risposte;
    QList<int> fini;
    // From here to gDataA are copies of global state taken before SetUp changes it. A test that
    // touches another global has to put it back itself.
    GestoreFine finePrima;
    QString iniPrima = gIniProgramma;
    int periodoPrima = gPeriodo, periodoDefaultPrima = gPeriodoDefault, annoPrima = gAnnoPeriodo;
    int modoPrima = gModoPersonalizzazione, larghezzaPrima = gLarghezzaSchermo, altezzaPrima = gAltezzaSchermo;
    qint32 avvioPrima = gClienteAvvio;
    int daPrima = gDataDa, aPrima = gDataA;
    std::unique_ptr<PersPort> s;
    // The period most tests hand over, the whole of 2024. Its end is the day fixed as today and
    // also the day of the later prices.
    const int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31);

    void SetUp() override
    {
        // The base fixture comes first because the statements below, and the ini file, work on the
        // data it prepares.
        PersonalizzazioneTest::SetUp();
        // Dates and numbers are checked as Italian text, so the locale cannot depend on the
        // machine running the tests. TearDown sets the C locale.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati.iniProgramma();
        // Today is fixed because saves stamp it on the targets and the tests compare it; a null
        // date in TearDown goes back to the real one.
        ImpostaOggi(QDate(2024, 12, 31));
        finePrima = ImpostaGestoreFine([this](int codice) { fini << codice; });
        gPeriodo = 4;  // "Range di date": the boxes keep the dates handed over
        gPeriodoDefault = 4;
        gModoPersonalizzazione = 0;
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gClienteAvvio = 0;
        gDatiVariati = 0;
        risposte.rispondiDefault(false);
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita) VALUES"
               " (10, 'ROSSI MARIO', ' ', 'VIA ROMA 1', 'MILANO'), (11, 'ROSSI LUIGI', ' ', 'VIA PO 2', 'TORINO'),"
               " (12, 'BIANCHI ANNA', '4', 'VIA XX 3', 'PAVIA'), (13, 'VERDI', ' ', 'VIA MAZZINI', 'COMO')");
        mandato("M1", "PA");
        mandato("M2", "PB");
        // The last value, 20, is the expense of the movement. It is the one difference between
        // gross and net, and the test on that choice looks for exactly 20.
        reale("M1", dt(2024, 2, 1), "VER", 1000, 1000, 20);
        reale("M2", dt(2024, 3, 1), "VER", 500, 500);
        // Price 1 holds from the year 2000 until the prices of the last day of 2024, so a period
        // ending earlier values M1 at 1000 x 1 = 1000 and one ending that day at 1000 x 1.1 =
        // 1100.
        for (const char* p : {"PA", "PB"}) prezzo(p, dt(2000, 1, 3), 1);
        prezzo("PA", fine, 1.1);
        prezzo("PB", fine, 1.05);
        // PB's defaults run from 1 to 8, one number for each column, so that a save writing a
        // value into the wrong column shows up.
        esegui("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
               " PfVarInf, PfVarSup) VALUES ('PB', 1, 2, 3, 4, 5, 6, 7, 8), ('PA', -5, 9, 10, 60, 0, 0, 0, 0)");
        obiettivi(11, kChiavePortafoglio, 0, 0, 0, 0, 0, 0, 0, 0, 0, dt(2023, 5, 5));
        obiettivi(12, kChiavePortafoglio, 0, 0, 0, 0, 0, 0, 0, 0, 0, dt(2023, 5, 5));
        // A second row for client 12: the list must show each client once, however many keys it
        // has stored.
        obiettivi(12, ChiaveGruppo("A"), 0, 0, 0, 0, 0, 0, 0, 0, 0, dt(2023, 5, 5));
    }
    void TearDown() override
    {
        s.reset();
        // Objects given to deleteLater() wait for the event loop, which does not run between
        // tests. They are deleted here, before the globals are restored and the base fixture
        // closes the data.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpostaGestoreFine(finePrima);
        ImpostaOggi(QDate());
        gIniProgramma = iniPrima;
        gPeriodo = periodoPrima;
        gPeriodoDefault = periodoDefaultPrima;
        gAnnoPeriodo = annoPrima;
        gModoPersonalizzazione = modoPrima;
        gLarghezzaSchermo = larghezzaPrima;
        gAltezzaSchermo = altezzaPrima;
        gClienteAvvio = avvioPrima;
        gDataDa = daPrima;
        gDataA = aPrima;
        gDatiVariati = 0;
        QLocale::setDefault(QLocale::c());
        PersonalizzazioneTest::TearDown();
    }

    // The screen as its openers leave it: gCodCliente the client (0 none), the period handed over.
    PersPort* apri(qint32 cliente, int da = 0, int a = 0)
    {
        // The opener's current client, its name left from another client.
        gCliente.CliRagsoc = QStringLiteral("ALTRO");
        // The globals are the way an opener passes its choice, so they are written before the
        // screen is built and loaded. Dates of 0 mean that no period is handed over.
        gCodCliente = cliente;
        gDataDa = da;
        gDataA = a;
        // The new screen is built before the assignment destroys the one held by s. Tests that
        // open several in a loop call s.reset() first, so that two never exist together.
        s = std::make_unique<PersPort>();
        s->resize(1500, 900);
        s->Load();
        MostraEAttiva(s.get());
        s->attivata();
        QApplication::processEvents();
        return s.get();
    }
    // Opens on client 10 with the whole of 2024. The header is filled but nothing is extracted
    // yet: tests that need the grids click the "marriage" tick next.
    PersPort* apriDalControllo() { return apri(10, inizio, fine); }
    // Keys of the working table in order. Group and portfolio keys begin with blanks and therefore
    // sort before the mandates.
    QStringList chiaviLavoro()
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query("SELECT WkMandato FROM main.WkPersPortafoglio ORDER BY WkMandato");
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement; it must be
    // one of the table's columns. The key is bound.
    QVariant lavoro(const QString& chiave, const QString& campo)
    {
        return gDbLavoro.Valore("SELECT " + campo + " FROM main.WkPersPortafoglio WHERE WkMandato = ?", {chiave});
    }
    int memorizzati(qint32 cliente)
    {
        return gDbOperativo.Valore("SELECT count(*) FROM dati.PersPortafoglio WHERE PpCliente = ?", {cliente}).toInt();
    }
    bool grigliaVisibile() const { return s->griglie()->isVisible(); }
    // A header box typed and left as the user does.
    void scriviELascia(int n, const QString& testo)
    {
        // Leaving the box is what starts the checks and the extraction, so both steps are needed;
        // writing alone changes nothing but the text.
        ScriviDopoIlFuoco(s->txt(n), testo, 2);
        Lascia(s->txt(n), 4);
    }
    // Gives an empty name when nothing has the focus, so that a test fails with a readable
    // comparison and not on a null pointer.
    QString focoObjectName() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
};

// ---- Load ------------------------------------------------------------------------------------------------

TEST_F(PersPortTest, LeColonneDelModo)
{
    struct Caso {
        int modo;
        const char* colonna10;
        QList<int> nascoste, esposte;
    };
    // Column 10 is shared: it holds the adjustment in mode 0 and the return in mode 1, with its
    // title and field changing together. Columns 8 and 9 belong to mode 0, 11 to 13 to mode 1.
    for (const Caso& c : {Caso{0, "ADEG.%", {11, 12, 13}, {8, 9, 10}}, Caso{1, "RENDIM", {8, 9}, {10, 11, 12, 13}}}) {
        SCOPED_TRACE(c.modo);
        gModoPersonalizzazione = c.modo;
        apri(0);
        for (int g = 0; g < 3; ++g) {
            QTableView* v = s->griglie()->griglia(g);
            EXPECT_EQ(v->model()->headerData(10, Qt::Horizontal).toString(), c.colonna10) << "grid " << g;
            for (int k : c.nascoste) EXPECT_TRUE(v->isColumnHidden(k)) << "grid " << g << " column " << k;
            for (int k : c.esposte) EXPECT_FALSE(v->isColumnHidden(k)) << "grid " << g << " column " << k;
        }
        // The title seen by the user and the field written to must agree: a wrong pair would put
        // an edited return into the adjustment.
        EXPECT_EQ(s->griglie()->campo(0, 10), c.modo ? "WkPercRendim" : "WkAdegua");
        // The colour field comes after the other columns at a place that depends on the grid: 17
        // in the first, 14 in the third.
        EXPECT_EQ(s->griglie()->campo(0, 17), "WkColore");
        EXPECT_EQ(s->griglie()->campo(2, 14), "WkColore");
        s.reset();
    }
}

// Coming from the control, the client is already decided, so its boxes and the net/gross choice
// are locked and the list of clients stays empty. The period fills the boxes, but no row is worked
// out until something is changed.
TEST_F(PersPortTest, DalControlloConClienteEPeriodoSenzaGriglie)
{
    apriDalControllo();
    EXPECT_EQ(s->windowTitle(), "PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: TUTTO");
    EXPECT_FALSE(s->apertaSenzaCliente());
    EXPECT_EQ(s->txt(1)->text(), "10");
    EXPECT_EQ(s->txt(2)->text(), "ROSSI MARIO");
    QStringList date;
    for (int n = 3; n <= 8; ++n) date << s->txt(n)->text();
    EXPECT_EQ(date, (QStringList{"01", "01", "2024", "31", "12", "2024"}));
    EXPECT_EQ(gTabTransitorio, "MovCkPersCli");
    EXPECT_FALSE(s->txt(1)->isEnabled());
    EXPECT_FALSE(s->txt(2)->isEnabled());
    EXPECT_FALSE(s->combo1()->isEnabled());
    EXPECT_FALSE(s->picture3()->isVisible());
    EXPECT_TRUE(s->check1()->isChecked());
    // No analysis at the opening.
    EXPECT_FALSE(grigliaVisibile());
    EXPECT_FALSE(s->command1(2)->isVisible());
    EXPECT_FALSE(s->command1(1)->isVisible());
    EXPECT_EQ(chiaviLavoro(), QStringList{});
    EXPECT_EQ(s->listCli()->count(), 0) << "a screen with a client lists nobody";

    // "marriage" extracts with the new state of the tick and shows the grids.
    Clicca(s->check1(), 3);
    EXPECT_FALSE(s->check1()->isChecked());
    EXPECT_TRUE(grigliaVisibile());
    EXPECT_TRUE(s->command1(2)->isVisible());
    // Five keys for two mandates: one for each mandate, one for each of the groups A and B, and
    // one for the whole portfolio.
    EXPECT_EQ(chiaviLavoro(), (QStringList{"   A", "   B", "   z", "M1", "M2"}));
    EXPECT_EQ(s->griglie()->griglia(0)->model()->rowCount(), 2);
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCkPersCli").toInt(), 2);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PersPortTest, IlCalendarioEstraeIlNuovoPeriodo)
{
    apriDalControllo();
    ModaleScriptata modali;
    // Plays the part of the calendar: it leaves the chosen day in gDataCalendario and returns 1,
    // which the screen takes as a choice made.
    modali.poi([&](QDialog*) {
        gDataCalendario = dt(2024, 6, 30);
        return 1;
    });
    Clicca(s->cmdData(1), 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"Datario"});
    EXPECT_EQ(s->txt(6)->text() + s->txt(7)->text() + s->txt(8)->text(), "30062024");
    // The choice of a date extracts by itself, with no need to leave a box. M1 is then worth 1000,
    // not the 1100 it reaches at the end of December.
    EXPECT_EQ(s->dataA(), dt(2024, 6, 30));
    EXPECT_EQ(s->dataDa(), inizio);
    EXPECT_TRUE(grigliaVisibile());
    // Valued at the end of June, before the December prices.
    EXPECT_NEAR(lavoro("M1", "WkSaldo").toDouble(), 1000, 1e-9);
}

TEST_F(PersPortTest, SenzaClienteElencaIPersonalizzati)
{
    // Without a client the period left by another screen, 4, has to give way to the default 2, and
    // the year to 2023.
    gPeriodoDefault = 2;
    gAnnoDefault = 2023;
    gPeriodo = 4;
    apri(0);
    EXPECT_TRUE(s->apertaSenzaCliente());
    EXPECT_EQ(gPeriodo, 2);
    EXPECT_EQ(gAnnoPeriodo, 2023);
    EXPECT_TRUE(s->txt(1)->isEnabled());
    EXPECT_TRUE(s->picture3()->isVisible());
    // Two clients from three stored rows. BIANCHI comes before ROSSI although its code is higher,
    // so the order is by name; the code is right-aligned in six places.
    ASSERT_EQ(s->listCli()->count(), 2);
    EXPECT_TRUE(s->listCli()->item(0)->text().startsWith("    12-BIANCHI ANNA"));
    EXPECT_TRUE(s->listCli()->item(1)->text().startsWith("    11-ROSSI LUIGI"));
    // Position 0 means that no client of the list has been taken yet; the label beside it holds
    // the total.
    EXPECT_EQ(s->lbRec(0)->text(), "0");
    EXPECT_EQ(s->lbRec(1)->text(), "2");
    EXPECT_FALSE(s->listCli()->isVisible());
    // The fixture does not keep a copy of this global, so the test clears it by itself.
    gAnnoDefault = 0;
}

TEST_F(PersPortTest, SenzaPersonalizzatiUnAvviso)
{
    // With no stored targets there is nobody to list. The notice must appear once and the screen
    // must open anyway.
    esegui("DELETE FROM dati.PersPortafoglio WHERE 1");
    risposte.poi(MbRisposta::Ok, "Nessun cliente con personalizzazione");
    apri(0);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(s->listCli()->count(), 0);
}

TEST_F(PersPortTest, NettoLordoDellIni)
{
    struct Caso {
        const char* valore;
        const char* scelto;
    };
    // An empty value counts as net, and " lordo" shows that leading blanks and letter case make no
    // difference. The ini is written before each opening because the choice is read there.
    for (const Caso& c : {Caso{"L", "Lordo"}, Caso{"", "Netto"}, Caso{"N", "Netto"}, Caso{" lordo", "Lordo"}}) {
        dati.ini("PARAMETRI", "NettoLordo", c.valore);
        apri(0);
        EXPECT_EQ(s->combo1()->currentText(), c.scelto) << c.valore;
        EXPECT_EQ(s->combo1()->count(), 2);
        s.reset();
    }
}

// ---- Header boxes -------------------------------------------------------------------------------------------

TEST_F(PersPortTest, UnCodiceVuotoONonNumericoENessunCliente)
{
    apri(0);
    scriviELascia(1, "10");
    EXPECT_EQ(s->txt(2)->text(), "ROSSI MARIO");
    EXPECT_EQ(gCodCliente, 10);
    ASSERT_TRUE(grigliaVisibile());
    // An empty text, blanks alone and a text with a letter must each clear the client, hide the
    // grids and the save button, and raise no message.
    for (const QString& t : {QString(), QStringLiteral("  "), QStringLiteral("1x")}) {
        // Client 10 is taken again at each round, otherwise the second text would find the grids
        // already hidden and prove nothing.
        scriviELascia(1, "10");
        s->txt(1)->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        s->txt(1)->setText(t);  // a paste passes by the digit filter
        Lascia(s->txt(1), 4);
        EXPECT_EQ(gCodCliente, 0) << t.toStdString();
        EXPECT_FALSE(grigliaVisibile()) << t.toStdString();
        EXPECT_FALSE(s->command1(2)->isVisible()) << t.toStdString();
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PersPortTest, CodiceInesistente)
{
    apri(0);
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    scriviELascia(1, "99");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().titolo.endsWith("ERRORE N. 1"));
    // The focus stays on the code box so the user can correct it, and the unknown code does not
    // become the current client.
    EXPECT_EQ(focoObjectName(), "Txt(1)");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_FALSE(grigliaVisibile());
}

TEST_F(PersPortTest, PiuNomiMostranoListaCliEChiudendolaSiSvuotaIlCodice)
{
    apri(0);
    ModaleScriptata modali;
    // The script leaves no client chosen. The screen then empties the code box and goes back to
    // the name.
    modali.poi([](QDialog* d) {
        // Closed without a choice.
        EXPECT_GE(static_cast<ListaCli*>(d)->righeGriglia(), 3);
        gCodCliente = 0;
        return 0;
    });
    ScriviDopoIlFuoco(s->txt(2), "ROSSI", 2);
    // A code that does not belong to the typed name is put there on purpose: if the box started
    // empty, nobody could see that closing the list clears it.
    s->txt(1)->setText("13");
    Lascia(s->txt(2), 4);
    // The list closed: the screen is in front again.
    s->activateWindow();
    Attiva(s.get(), 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"ListaCli"});
    EXPECT_EQ(s->txt(1)->text(), "");
    EXPECT_EQ(focoObjectName(), "Txt(2)");
    EXPECT_FALSE(grigliaVisibile());

    // One match only: taken straight away.
    scriviELascia(2, "BIANCHI");
    EXPECT_EQ(s->txt(1)->text(), "12");
    EXPECT_EQ(gCodCliente, 12);
    // The count has not changed: BIANCHI matches one client and is taken without opening the list.
    EXPECT_EQ(modali.mostrate(), QStringList{"ListaCli"});
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PersPortTest, GiorniEMesiFuoriMisura)
{
    struct Caso {
        int box;
        const char* testo;
        // Written directly, so that these boxes are never entered or left and their own checks do
        // not run before the case under test.
        QList<QPair<int, QString>> prima;  // boxes written before, without the focus
        const char* messaggio;
        int numero;
        const char* fuoco;
    };
    // Each text fills its box, which is then left by itself.
    for (const Caso& c : {Caso{3, "32", {}, "GIORNO INIZIALE ERRATO", 3, "Txt(3)"},
                          Caso{6, "-1", {}, "GIORNO FINALE ERRATO", 6, "Txt(6)"},
                          Caso{4, "13", {}, "MESE INIZIALE ERRATO", 4, "Txt(4)"},
                          Caso{7, "13", {}, "MESE FINALE ERRATO", 7, "Txt(7)"},
                          Caso{5, "2024", {{3, "31"}, {4, "02"}}, "DATA INIZIALE ERRATA", 5, "Txt(3)"},
                          Caso{8, "2024", {{6, "31"}, {7, "02"}}, "DATA FINALE ERRATA", 8, "Txt(6)"}}) {
        SCOPED_TRACE(c.messaggio);
        // Each case starts from a new screen with a valid period, because the wrong text of one
        // would still be in the header for the next.
        apriDalControllo();
        Clicca(s->check1(), 3);  // extracted: the first box left compares with this period
        ASSERT_TRUE(grigliaVisibile());
        for (const auto& p : c.prima) s->txt(p.first)->setText(p.second);
        // Forgets the boxes counted in the earlier rounds, so that the count of 1 below concerns
        // this case alone.
        risposte.azzera();
        risposte.poi(MbRisposta::Ok, c.messaggio);
        ScriviDopoIlFuoco(s->txt(c.box), c.testo, 4);
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_TRUE(risposte.ultimo().titolo.endsWith("ERRORE N. " + QString::number(c.numero)));
        // A wrong date sends the focus back to its day box.
        EXPECT_EQ(focoObjectName(), c.fuoco);
        // The grids keep what they showed.
        EXPECT_TRUE(grigliaVisibile());
        // The rejected date is not taken: the screen goes on with the start of the last good
        // extraction, which is what the grids still show.
        EXPECT_EQ(s->dataDa(), inizio);
        s.reset();
    }
}

TEST_F(PersPortTest, SuGiuTraIBoxAbilitati)
{
    apriDalControllo();
    Clicca(s->check1(), 3);
    // The client boxes are disabled: from the first date box Up goes round to the last one.
    ScriviDopoIlFuoco(s->txt(3), "1", 2);
    // The day box holds one digit out of two, so it has not moved on by itself and the key is what
    // moves the focus. The order is a ring from Txt(3) to Txt(8), the locked client boxes being
    // skipped.
    QTest::keyClick(s->txt(3), Qt::Key_Up);
    // Focus changes go through queued events that may queue others, hence several rounds before
    // looking at the result.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(focoObjectName(), "Txt(8)");
    QTest::keyClick(s->txt(8), Qt::Key_Return);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(focoObjectName(), "Txt(3)");
    EXPECT_EQ(risposte.quanti(), 0);
}

// ---- List of personalised clients ------------------------------------------------------------------------

TEST_F(PersPortTest, LasciareLElencoPrendeLaRigaTranneConUscitaOSpin)
{
    struct Caso {
        const char* come;
        int riga;
        QString codice;
    };
    // Row 0 is client 12 and row 1 client 11. Leaving for a date box takes the highlighted row;
    // with the arrows the expected code is that of the other row, which shows that the arrow
    // decides and not the highlight.
    for (const Caso& c : {Caso{"Txt(3)", 1, "11"}, Caso{"Txt(3)", 0, "12"}, Caso{"SpinButton1(0).giu", 1, "12"},
                          Caso{"SpinButton1(1).su", 0, "11"}}) {
        SCOPED_TRACE(std::string(c.come) + " row " + std::to_string(c.riga));
        apri(0);
        s->voce("MuP_Person")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(s->listCli()->isVisible());
        EXPECT_EQ(s->listCli()->currentRow(), 0);
        s->listCli()->setCurrentRow(c.riga);
        // "Name.giu" / "Name.su": an arrow of the spin control of that name.
        const QString come = QString::fromLatin1(c.come);
        // Finds the widget when the name is a plain one. For the arrows the name with its suffix
        // matches nothing, and the block below replaces the result with the arrow button.
        QWidget* dove = s->findChild<QWidget*>(come);
        if (const int punto = int(come.indexOf(QLatin1Char('.'))); punto > 0) {
            auto* spin = s->findChild<SpinButton*>(come.left(punto));
            ASSERT_NE(spin, nullptr);
            dove = come.endsWith(QLatin1String(".su")) ? spin->frecciaSu() : spin->frecciaGiu();
        }
        Clicca(dove, 4);
        EXPECT_FALSE(s->listCli()->isVisible());
        EXPECT_EQ(s->txt(1)->text(), c.codice);
        EXPECT_EQ(gCodCliente, c.codice.toInt());
        EXPECT_TRUE(grigliaVisibile());
        EXPECT_TRUE(s->command1(2)->isVisible());
        // The list position follows the spin controls only.
        EXPECT_EQ(s->lbRec(0)->text(), QString(c.come).startsWith("Spin") ? (c.codice == "12" ? "1" : "2") : "0");
        s.reset();
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

// Going to the exit button also takes the focus from the list, but must not count as a choice: the
// code box stays empty and the working table shows that nothing was extracted.
TEST_F(PersPortTest, UscitaDallElencoNonPrendeNulla)
{
    apri(0);
    s->voce("MuP_Person")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(s->listCli()->isVisible());
    Clicca(s->command1(0), 4);
    EXPECT_EQ(s->txt(1)->text(), "");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCkPersCli").toInt(), 0);
    EXPECT_EQ(fini, QList<int>{0}) << "opened without a client: closing ends the run";
}

TEST_F(PersPortTest, ITastiDellElenco)
{
    struct Caso {
        Qt::Key tasto;
        const char* fuoco;
    };
    // Enter takes the row into the code box; F2 goes to the name box, the row taken as well.
    for (const Caso& c : {Caso{Qt::Key_Return, "Txt(1)"}, Caso{Qt::Key_F2, "Txt(2)"}}) {
        SCOPED_TRACE(c.fuoco);
        apri(0);
        s->voce("MuP_Person")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(s->listCli()->isVisible());
        QTest::keyClick(s->listCli(), Qt::Key_Down);
        QTest::keyClick(s->listCli(), Qt::Key_X);  // typed characters are left to the list
        EXPECT_TRUE(s->listCli()->isVisible());
        // Sets the row outright, so that the expected client 11 does not depend on what the keys
        // typed before did to the selection.
        s->listCli()->setCurrentRow(1);
        QTest::keyClick(s->listCli(), c.tasto);
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        EXPECT_FALSE(s->listCli()->isVisible());
        EXPECT_EQ(s->txt(1)->text(), "11");
        EXPECT_EQ(s->txt(2)->text(), "ROSSI LUIGI");
        EXPECT_EQ(focoObjectName(), c.fuoco);
        EXPECT_TRUE(grigliaVisibile());
        EXPECT_EQ(fini, QList<int>{}) << "F2 in the list does not close the screen";
        // Home goes back to the code box.
        s->griglie()->griglia(0)->setFocus();
        QTest::keyClick(s->griglie()->griglia(0), Qt::Key_Home);
        QApplication::processEvents();
        EXPECT_EQ(focoObjectName(), "Txt(1)");
        s.reset();
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PersPortTest, GliSpinGiranoInTondo)
{
    apri(0);
    QToolButton* piu = s->spin(0, true);
    QToolButton* meno = s->spin(0, false);
    QStringList codici, posizioni;
    // With two clients the position goes 0, 1, 2, then back to 1; one step back from 1 goes round
    // to 2, and the next returns to 1. Each step also loads the client.
    for (QToolButton* b : {piu, piu, piu, meno, meno}) {
        Clicca(b, 3);
        codici << s->txt(1)->text();
        posizioni << s->lbRec(0)->text();
    }
    EXPECT_EQ(codici, (QStringList{"12", "11", "12", "11", "12"}));
    EXPECT_EQ(posizioni, (QStringList{"1", "2", "1", "2", "1"}));
    EXPECT_EQ(s->txt(2)->text(), "BIANCHI ANNA");
    EXPECT_TRUE(grigliaVisibile());
    // Onto the position already shown: the client is set again, nothing extracted.
    esegui("DELETE FROM main.MovCkPersCli WHERE 1");
    Clicca(s->spin(1, false), 3);  // "P": position 1, shown already
    EXPECT_EQ(gCodCliente, 12);
    // The table was emptied just before the click, so finding it still empty proves that no
    // extraction took place.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCkPersCli").toInt(), 0);
    Clicca(s->spin(2, true), 3);  // "U": the last
    EXPECT_EQ(s->txt(1)->text(), "11");
    EXPECT_EQ(s->lbRec(0)->text(), "2");
}

// ---- Choices and menus --------------------------------------------------------------------------------------

TEST_F(PersPortTest, NettoLordoRianalizzaSenzaToccareLIni)
{
    dati.ini("PARAMETRI", "NettoLordo", "N");
    QFile ini(dati.iniProgramma());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The bytes of the ini are kept to show at the end that changing the choice on the screen is
    // not written back as the new default.
    const QByteArray iniPrima = ini.readAll();
    ini.close();
    apri(0);
    scriviELascia(1, "10");
    ASSERT_TRUE(grigliaVisibile());
    const double netto = lavoro("M1", "WkInvEff").toDouble();
    esegui("DELETE FROM dati.Movimenti WHERE 1");  // the working copy alone is analysed again
    s->combo1()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->combo1(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(s->combo1()->currentText(), "Lordo");
    EXPECT_EQ(s->sceltaNettoLordo(), "L");
    const double lordo = lavoro("M1", "WkInvEff").toDouble();
    // The movements were deleted from the archive before the change, so the gross figure can come
    // only from the working copy. The 20 is the expense of M1's purchase.
    EXPECT_NEAR(lordo - netto, 20, 1e-9) << "the net amount is less the expenses";
    EXPECT_TRUE(grigliaVisibile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), iniPrima);
}

TEST_F(PersPortTest, SituazioneClientePrimaDellEstrazioneDaZeroPerLeDate)
{
    apriDalControllo();
    // The boxes already show the period, but dataDa() and dataA() give the one last extracted, and
    // nothing has been extracted yet.
    EXPECT_EQ(s->dataDa(), 0);
    EXPECT_EQ(s->dataA(), 0);
    risposte.rispondiDefault(true);
    ModaleScriptata modali;
    // Starts from -1 so that a 0 found later is known to have been handed over, and not left from
    // the initial value.
    int da = -1, a = -1;
    qint32 cliente = -1;
    modali.poi([&](QDialog*) {
        da = gDataDa;
        a = gDataA;
        cliente = gCodCliente;
        return 0;
    });
    s->voce("MuP_SitCli")->trigger();
    EXPECT_EQ(modali.mostrate(), QStringList{"SitCliente"});
    EXPECT_EQ(cliente, 10);
    // 0 for both: the client situation's own defaults (it turns the end date 0 into its own).
    EXPECT_EQ(da, 0);
    EXPECT_EQ(gTabTransitorio, "MovCkPersCli");

    // After an extraction the screen's own period goes.
    modali.poi([&](QDialog*) {
        gDataCalendario = dt(2024, 6, 30);
        return 1;
    });
    // A date chosen in the calendar extracts, and from then on the screen has a period of its own
    // to pass to the client situation.
    Clicca(s->cmdData(1), 3);
    modali.poi([&](QDialog*) {
        da = gDataDa;
        a = gDataA;
        return 0;
    });
    s->voce("MuP_SitCli")->trigger();
    EXPECT_EQ(da, inizio);
    EXPECT_EQ(a, dt(2024, 6, 30));
}

TEST_F(PersPortTest, ConUnClienteDaRigaDiComandoNienteSituazioneNeElenco)
{
    // The client comes from the start of the program while gCodCliente is 0. The screen counts as
    // opened with a client and hides the two menu entries, yet closing it ends the run, as there
    // is no screen behind to return to.
    gClienteAvvio = 10;
    apri(0);
    EXPECT_EQ(s->txt(1)->text(), "10");
    EXPECT_FALSE(s->apertaSenzaCliente());
    EXPECT_FALSE(s->voce("MuP_SitCli")->isVisible());
    EXPECT_FALSE(s->voce("MuP_Person")->isVisible());
    s->close();
    EXPECT_EQ(fini, QList<int>{0});
}

// ---- Save, restore, cancel ------------------------------------------------------------------------------------

TEST_F(PersPortTest, ConfermaSenzaModificheMemorizzaIPredefiniti)
{
    apriDalControllo();
    Clicca(s->check1(), 3);
    ASSERT_TRUE(s->command1(2)->isVisible());
    Clicca(s->command1(2), 3);
    EXPECT_EQ(gDatiVariati, 2) << "the client's first targets";
    // Five rows although nothing was edited: a confirmation stores the values shown for M1, M2,
    // the two groups and the portfolio.
    EXPECT_EQ(memorizzati(10), 5);
    QSqlQuery q = gDbOperativo.Query(
        "SELECT PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf,"
        " PpPercVarSup, PpData, PpOut FROM dati.PersPortafoglio WHERE PpCliente = 10 AND PpMandato = 'M2'");
    ASSERT_TRUE(q.next());
    QStringList v;
    for (int i = 0; i < 10; ++i) v << q.value(i).toString();
    // M2 is on PB, so it receives that product's defaults from 1 to 8 in the same order, with the
    // fixed date of today.
    EXPECT_EQ(v, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", QString::number(fine), " "}));
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.PersPortafoglio WHERE PpCliente = 10 AND PpData = ?", {fine})
                  .toInt(),
              5);
    // Opened with a client: the screen closes alone.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(fini, QList<int>{});

    // The next save of the same client tells a change.
    apriDalControllo();
    Clicca(s->check1(), 3);
    Clicca(s->command1(2), 3);
    // The value tells the control what happened: 2 when the client had no targets before the save,
    // 1 when it already had some.
    EXPECT_EQ(gDatiVariati, 1);
    EXPECT_EQ(risposte.quanti(), 0);
}

// Client 13 has no movements, so the working table is empty while the save button is shown all the
// same. Confirming writes no row but still reports 1 to the control.
TEST_F(PersPortTest, ConfermaSenzaMovimentiNonScriveMaSegnala)
{
    apri(13, inizio, fine);
    Clicca(s->check1(), 3);
    ASSERT_TRUE(s->command1(2)->isVisible());
    EXPECT_EQ(chiaviLavoro(), QStringList{});
    Clicca(s->command1(2), 3);
    EXPECT_EQ(gDatiVariati, 1);
    EXPECT_EQ(memorizzati(13), 0);
}

TEST_F(PersPortTest, UnaCellaScrittaMaNonConfermataVieneSalvata)
{
    apriDalControllo();
    Clicca(s->check1(), 3);
    QTableView* mandati = s->griglie()->griglia(0);
    const QModelIndex cella = mandati->model()->index(0, 8);  // M1, "LOSE %"
    ASSERT_EQ(mandati->model()->index(0, 0).data().toString(), "M1");
    mandati->setFocus();
    mandati->setCurrentIndex(cella);
    mandati->edit(cella);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The text is in the editor and has not reached the model yet: without Enter or a change of
    // focus the table still holds the old value.
    editor->setText("-7");
    // The button pressed without taking the focus: the cell is still being typed.
    s->command1(2)->click();
    QApplication::processEvents();
    EXPECT_EQ(gDbOperativo.Valore("SELECT PpPercPrfMin FROM dati.PersPortafoglio WHERE PpCliente = 10 AND PpMandato = 'M1'")
                  .toDouble(),
              -7);
}

TEST_F(PersPortTest, RipristinaMostraIValoriMemorizzati)
{
    // Stored values unlike PA's defaults, whose minimum is -5: a restore that went back to the
    // product and not to the stored row would be noticed.
    obiettivi(10, "M1", -3, 4, 0, 50, 0, 0, 0, 0, 0, dt(2024, 6, 1));
    apriDalControllo();
    Clicca(s->check1(), 3);
    EXPECT_EQ(s->lbUltData()->text(), "Ultima impostazione:  01/06/24");
    QTableView* mandati = s->griglie()->griglia(0);
    const QModelIndex cella = mandati->model()->index(0, 8);
    ASSERT_TRUE(mandati->model()->setData(cella, "-9", Qt::EditRole));
    QApplication::processEvents();
    // The edit goes straight to the working table, which is why the restore button appears; the
    // stored targets are untouched until the save.
    EXPECT_DOUBLE_EQ(lavoro("M1", "WkPercPrfMin").toDouble(), -9);
    EXPECT_TRUE(s->command1(1)->isVisible());
    Clicca(s->command1(1), 3);
    EXPECT_FALSE(s->command1(1)->isVisible());
    EXPECT_DOUBLE_EQ(lavoro("M1", "WkPercPrfMin").toDouble(), -3);
    EXPECT_TRUE(grigliaVisibile());
    EXPECT_DOUBLE_EQ(gDbOperativo.Valore("SELECT PpPercPrfMin FROM dati.PersPortafoglio WHERE PpCliente = 10 AND PpMandato = 'M1'")
                         .toDouble(),
                     -3);
}

TEST_F(PersPortTest, UnSalvataggioFallitoLasciaGliObiettiviEDiceLErrore)
{
    obiettivi(10, "M1", -3, 4, 0, 50, 0, 0, 0, 0, 0, dt(2024, 6, 1));
    apriDalControllo();
    Clicca(s->check1(), 3);
    // A picture of the database before the attempt. Comparing it whole shows that a save refused
    // at the end leaves no partial rows behind.
    const QStringList prima = IstantaneaDatabase();
    CommitRifiutati rifiuto("PersPortafoglio", 2);
    risposte.poi(MbRisposta::Ok, "SALVATAGGIO DELLA PERSONALIZZAZIONE NON RIUSCITO");
    Clicca(s->command1(2), 3);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_GE(rifiuto.rifiutati(), 1);
    EXPECT_EQ(IstantaneaDatabase(), prima);
    // Must stay 0, or the control would act on new targets that were never stored.
    EXPECT_EQ(gDatiVariati, 0) << "nothing changed for the control";
    // The screen stays with its edits, to be confirmed again.
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(grigliaVisibile());
}

TEST_F(PersPortTest, ConfermaSenzaClienteTornaVuotaConLElencoRicaricato)
{
    apri(0);
    scriviELascia(1, "10");
    ASSERT_TRUE(s->command1(2)->isVisible());
    Clicca(s->command1(2), 3);
    EXPECT_EQ(gDatiVariati, 2);
    EXPECT_EQ(memorizzati(10), 5);
    EXPECT_EQ(s->txt(1)->text(), "");
    EXPECT_EQ(s->txt(2)->text(), "");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_FALSE(grigliaVisibile());
    // Client 10 now has targets and joins 11 and 12. The list is loaded again by the save, and the
    // total beside it follows.
    EXPECT_EQ(s->listCli()->count(), 3);
    EXPECT_EQ(s->lbRec(1)->text(), "3");
    // A screen opened without a client goes back to an empty header for the next one; one opened
    // by the control closes after the save.
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(fini, QList<int>{});
}

TEST_F(PersPortTest, CancellaLaPersonalizzazione)
{
    obiettivi(10, "M1", -3, 4, 0, 50, 0, 0, 0, 0);
    apriDalControllo();
    Clicca(s->check1(), 3);
    // The name must be that of client 10: apri() leaves "ALTRO" in the global record, so a
    // question built from there would not match.
    const QString domanda = "CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE 10 - ROSSI MARIO";
    risposte.poi(MbRisposta::No, domanda);
    s->voce("MuP_Cancel")->trigger();
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" - CANCELLA PERSONALIZZAZIONE"));
    // The second button, "No", is the default, so pressing Enter by mistake deletes nothing.
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
    EXPECT_EQ(memorizzati(10), 1);

    {
        // A failing delete changes nothing and says so.
        GuastoIstruzione guasto(1);
        risposte.poi(MbRisposta::Yes, domanda).poi(MbRisposta::Ok, "CANCELLAZIONE DELLA PERSONALIZZAZIONE NON RIUSCITA");
        s->voce("MuP_Cancel")->trigger();
        // Confirms that the planned failure really happened, so the row still counted below was
        // kept by the failed delete and not by an unanswered question.
        EXPECT_TRUE(guasto.scattato());
    }
    EXPECT_EQ(memorizzati(10), 1);
    EXPECT_EQ(s->txt(1)->text(), "10");

    risposte.poi(MbRisposta::Yes, domanda);
    s->voce("MuP_Cancel")->trigger();
    EXPECT_EQ(memorizzati(10), 0);
    // Client 11's row shows that the delete is limited to the client on the screen.
    EXPECT_EQ(memorizzati(11), 1);
    EXPECT_EQ(s->txt(1)->text(), "");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_FALSE(grigliaVisibile());
    EXPECT_EQ(chiaviLavoro(), QStringList{});
    EXPECT_EQ(gDatiVariati, 0);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(PersPortTest, UnaCopiaFallitaNonAnalizza)
{
    apriDalControllo();
    Clicca(s->check1(), 3);
    ASSERT_TRUE(grigliaVisibile());
    // The working table cannot be emptied: the copy fails, told once, and no result is left.
    risposte.rispondiDefault(true);
    // The grids are on view when the table is removed, so the test also shows that a failed copy
    // clears the results of the extraction before it.
    ASSERT_TRUE(gDbLavoro.Execute("DROP TABLE main.MovCkPersCli"));
    Clicca(s->check1(), 3);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.mostrato("ERRORE NELLA GENERAZIONE DEL TRANSITORIO"));
    EXPECT_FALSE(grigliaVisibile());
    EXPECT_FALSE(s->command1(2)->isVisible());
    EXPECT_EQ(chiaviLavoro(), QStringList{});
}

// ---- Print ------------------------------------------------------------------------------------------------------

struct StampaPersPortTest : PersPortTest {
    void SetUp() override
    {
        // The fixture above prepares clients and prices; this one adds the report folders, the
        // form taken from the source tree and the table of forms, loaded once the form is in
        // place.
        PersPortTest::SetUp();
        gDirReport = dati.radice() + "report/";
        gDirReportOperatore = gDirReport + dati.operatore() + "/";
        QDir().mkpath(gDirReportOperatore);
        const QByteArray rpt = Sorgente("reports/PersClgs.rpt");
        ASSERT_FALSE(rpt.isEmpty());
        dati.scrivi("report/PersClgs.rpt", rpt);
        CaricaTabellaModuli();
        gTipoStampa = "V";
    }
    // Prints from the menu into a file and returns its text ready to compare: empty lines and
    // lines with the current date are dropped, runs of blanks reduced to one. The date is the real
    // one, not the fixed 31/12/2024.
    QString stampa(const QString& nome)
    {
        const QString pdf = dati.radice() + nome;
        ImpostaUscitaPdf(pdf);
        PEOpenEngine();
        s->voce("Mup_Stampa")->trigger();
        ImpostaUscitaPdf(QString());
        PECloseEngine();
        QStringList righe;
        for (const QString& r : TestoPdf(pdf).split('\n')) {
            const QString t = r.trimmed();
            if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
        }
        return righe.join('\n');
    }
};

TEST_F(StampaPersPortTest, UnClienteSenzaMovimentiStampaLaSolaTestata)
{
    apri(13, inizio, fine);
    Clicca(s->check1(), 3);
    const QString testo = stampa("vuoto.pdf");
    // No body rows, yet the header is written with the period and the net choice "N", so the print
    // comes out with its heading alone.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.PrtCorpo").toInt(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo3 || '|' || TCampo4 || '|' || TCampo5 FROM main.PrtTesta").toString(),
              "01/01/2024|31/12/2024|N");
    const QByteArray atteso = Sorgente("tests/personalisation/golden/PersClgsVuoto.txt");
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(testo.toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());
}

TEST_F(StampaPersPortTest, OgniRigaPerGruppoProdottoEChiave)
{
    apriDalControllo();
    Clicca(s->check1(), 3);
    const QString testo = stampa("righe.pdf");
    // The same five keys as the grids: two mandates, two groups and the portfolio. The stored text
    // then checks their order and layout.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.PrtCorpo").toInt(), 5);
    const QByteArray atteso = Sorgente("tests/personalisation/golden/PersClgs.txt");
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(testo.toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());
}

} // namespace
