// The visit record driven as the user drives it: a first visit, a visit confirmed on another's
// date, a change abandoned, a visit re-dated or deleted with its paired clients, a new visit not
// copied, the only visit deleted, the result handed back, the date checks, the relative view with
// its double click, the two prints, and a write-back cut at each of its statements.
#include "agenda/ui/GesVisit.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "platform/DataOle.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/StatusBar.h"
#include "support/DatiDiProva.h"
#include "support/GuastoIstruzione.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"
#include "VisiteProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

namespace {

// Client 10 (visits d1 and d2) is paired (5) with 20 (visits d1 and d2, other figures) and 30
// (a visit on d2 and one on the new date n1); client 40, not paired, has a visit on d2.
struct GesVisitTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // The tests rely on d1 < d2 < n1: moving a visit to n1 makes it the newest of its client, and
    // n1 is written out as 20/09/2024 where it is typed.
    const int d1 = DataOle(2024, 1, 15), d2 = DataOle(2024, 6, 10), n1 = DataOle(2024, 9, 20);
    // A default-constructed QLocale copies the default in force, so this holds the locale from
    // before SetUp and TearDown can put it back.
    QLocale locale;
    // These two copies are taken while the fixture is constructed, which is before SetUp
    // overwrites the globals. Read any later, they would hold the test's own values.
    QString percAss = gPercAss;
    QString ini = gIniProgramma;

    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        // The amounts typed and expected here are Italian: "1234,567" has a decimal comma,
        // "13.300,00" a thousands point.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // Today is pinned to 4 March 2025. The status bar, the date proposed for a new visit, its
        // balance date and the end of the newest period are all checked against this day.
        ImpostaOggi(QDate(2025, 3, 4));
        // The second number goes to CliAbbinamento: 5 joins 10, 20 and 30 in one group, 0 leaves
        // 40 and 50 alone. Client 50 gets no visit at all.
        for (const auto& [c, abb] : {std::pair{10, 5}, {20, 5}, {30, 5}, {40, 0}, {50, 0}})
            esegui(gDbOperativo, "INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
                                 " CliTelefono, CliAbbinamento, CliUltimaVisita) VALUES (?, ?, 'VIA ROMA 1', '20100', 'MILANO', 'MI',"
                                 " '02 1234', ?, 0)",
                   {c, QString("CLIENTE %1").arg(c), abb});
        for (int c : {10, 20, 30}) esegui(gDbOperativo, "INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (5, ?)", {c});
        // Every client gets different figures, so a paired visit that wrongly took the figures of
        // client 10 would show up in the balances.
        visita(10, d1, 10000, 10500);
        visita(10, d2, 12000, 13300, 1000, -500, 200);
        visita(20, d1, 100, 110);
        visita(20, d2, 200, 230);
        visita(30, d2, 300, 333);
        visita(30, n1, 400, 444);
        visita(40, d2, 4000, 4400);
        // The visits were inserted directly, so the last visit of each client is set by hand to
        // its newest date: d2 for 10, 20 and 40, n1 for 30. Change it along with the visits above.
        esegui(gDbOperativo, "UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice IN (10, 20, 40)", {d2});
        esegui(gDbOperativo, "UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice = 30", {n1});
        // The screen shows the client in this global. A test about another client must change it
        // before it constructs GesVisit.
        gCodCliente = 10;
        gNumErrore = 0;
        gPercAss = "I";
    }
    void TearDown() override
    {
        // These globals belong to the whole process and outlive the fixture, so a value left here
        // would reach the next test.
        gCodCliente = 0;
        gNumErrore = 0;
        gPeriodo = 0;
        gPercAss = percAss;
        gIniProgramma = ini;
        ImpostaOggi(QDate());
        QLocale::setDefault(locale);
    }
    static void esegui(const Database& db, const QString& sql, const QVariantList& v = {}) { EseguiProvaVisite(db, sql, v); }
    // The visit date is also passed as the balance date. An untouched visit therefore reads with
    // the same date twice, as in d1:10500:d1, and a changed balance date stands out.
    static void visita(int cliente, int data, double versato, double saldo, double tp = 0, double tn = 0, double p = 0)
    {
        VisitaProva(cliente, data, versato, saldo, tp, tn, p, data);
    }
    // The visits of a client as "date:balance:balance date", oldest first.
    static QString visite(int cliente)
    {
        // The cast drops the decimals, so 1234.57 reads as 1234 and cents need a query of their
        // own. With no visits group_concat gives null, which becomes an empty string.
        return gDbVisite
            .Valore("SELECT group_concat(r, ' ') FROM (SELECT VsData || ':' || CAST(VsSaldo AS INTEGER) || ':' || VsDataSaldo AS r"
                    " FROM visite.VisiteN WHERE VsCliente = ? ORDER BY VsData)",
                    {cliente})
            .toString();
    }
    static int ultima(int cliente)
    {
        return gDbOperativo.Valore("SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = ?", {cliente}).toInt();
    }
    // Every visit and every last visit, for comparing before and after.
    static QString tutto()
    {
        QString r;
        // A client without visits still gets its entry, "50=/0;" for client 50, so a visit or last
        // visit wrongly written to it changes the text too.
        for (int c : {10, 20, 30, 40, 50}) r += QString("%1=%2/%3;").arg(c).arg(visite(c)).arg(ultima(c));
        return r;
    }
    // Double-clicks the absolute grid's row of that date.
    static void apri(GesVisit& s, int data)
    {
        QTableView* g = s.griglia();
        const QString testo = DaDataOle(data).toString("dd/MM/yyyy");
        // Column 1 holds the visit date as text, so the row is found by what the user reads and
        // not by a position that depends on the sort order.
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 1).data().toString() == testo) {
                // visualRect gives viewport coordinates, which is why the mouse events go to the
                // viewport and not to the table itself.
                const QPoint p = g->visualRect(g->model()->index(r, 1)).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
                QApplication::processEvents();
                // A failed ASSERT returns from this helper only. The calling test runs on, so the
                // first failure reported is the one to read.
                ASSERT_TRUE(s.pctModifica()->isVisible()) << "the visit did not open";
                return;
            }
        FAIL() << "no row of " << testo.toStdString();
    }
    // primo is the index of the day box, with month and year in the two boxes after it: 1 fills
    // the visit date in boxes 1 to 3, 9 the balance date in boxes 9 to 11.
    static void data(GesVisit& s, int primo, const QString& g, const QString& m, const QString& a)
    {
        Scrivi(s.txt(primo), g);
        Scrivi(s.txt(primo + 1), m);
        Scrivi(s.txt(primo + 2), a);
    }
    static QStringList righeGriglia(GesVisit& s)
    {
        QStringList r;
        for (int i = 0; i < s.griglia()->model()->rowCount(); ++i) r << s.griglia()->model()->index(i, 1).data().toString();
        return r;
    }
};

TEST_F(GesVisitTest, AClientWithoutVisitsGetsItsFirstOne)
{
    gCodCliente = 50;
    // A recognisable value, so that the test can tell the -99 in force while the screen is open
    // from the 2 expected back once it closes.
    gPeriodo = 2;
    GesVisit s;
    MostraEAttiva(&s);
    // The calendar it opens offers no period while it is open.
    EXPECT_EQ(gPeriodo, -99);
    EXPECT_EQ(s.griglia()->model()->rowCount(), 0);
    EXPECT_EQ(s.windowTitle(), "GESTIONE DELLE VISITE AI CLIENTI   | Tipo: " + gTipoEC[1]);
    EXPECT_EQ(s.lbCod()->text(), "50 ");
    EXPECT_EQ(s.statusBar1()->PanelText(2), "04/03/2025");
    // The hint of the control under the pointer, none over the screen itself.
    const auto sopra = [](QWidget* w) {
        // The move event is built and sent by hand, so the hint does not depend on where the real
        // pointer is.
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    sopra(s.cmdCli(4));
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Clik sul bottone per inserire una nuova visita");
    sopra(s.griglia()->viewport());
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Doppio Clik sulla riga per modificare/cancellare data e importi");
    sopra(&s);
    EXPECT_EQ(s.statusBar1()->PanelText(1), "");
    // Button 4 changes role: it inserts while the list is shown and deletes while an existing
    // visit is open. For a new visit there is nothing to delete, so it is hidden.
    Clicca(s.cmdCli(4));
    EXPECT_TRUE(s.pctModifica()->isVisible());
    EXPECT_FALSE(s.fraVista()->isVisible());
    EXPECT_FALSE(s.cmdCli(4)->isVisible());
    EXPECT_FALSE(s.cmdCli(3)->isVisible());
    EXPECT_EQ(s.txt(1)->text() + s.txt(2)->text() + s.txt(3)->text(), "04032025");
    data(s, 1, "02", "01", "2025");
    Scrivi(s.txt(8), "1234,567");
    Clicca(s.cmdCli(2));
    EXPECT_FALSE(s.pctModifica()->isVisible());
    const int nuova = DataOle(2025, 1, 2);
    EXPECT_EQ(visite(50), QString("%1:1234:%2").arg(nuova).arg(DataOle(2025, 3, 4)));
    // The three decimals typed are rounded to two, 1234,567 to 1234.57. The check above cannot see
    // this because visite() cuts the decimals.
    EXPECT_DOUBLE_EQ(gDbVisite.Valore("SELECT VsSaldo FROM visite.VisiteN WHERE VsCliente = 50").toDouble(), 1234.57);
    EXPECT_EQ(ultima(50), nuova);
    EXPECT_EQ(gCliente.CliUltimaVisita, nuova);
    Clicca(s.cmdCli(0));
    // gNumErrore carries the result back when the screen closes: 1 if visits were changed, 0 if
    // not. The other tests read it the same way.
    EXPECT_EQ(gNumErrore, 1);
    EXPECT_EQ(gPeriodo, 2);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(GesVisitTest, AWorkCopyThatCannotBeBuiltIsReportedAndTheScreenIsNotShown)
{
    // Only the table of the work copy goes; the visits stay in VisiteN, so the last check can
    // still read them.
    esegui(gDbVisite, "DROP TABLE visite.VisiteNBk");
    ModaleScriptata modali;
    // The period must come back as 3 even though the screen fails before it is shown.
    gPeriodo = 3;
    risposte.poi(MbRisposta::Ok, "ERRORE NELLA COPIA DI LAVORO DELLE VISITE");
    ApriVisiteCliente(nullptr);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(modali.mostrate().isEmpty());
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_EQ(gPeriodo, 3);
    EXPECT_EQ(visite(10), QString("%1:10500:%1 %2:13300:%2").arg(d1).arg(d2));
}

TEST_F(GesVisitTest, AVisitConfirmedOnAnotherVisitsDateReplacesIt)
{
    GesVisit s;
    MostraEAttiva(&s);
    EXPECT_EQ(righeGriglia(s), QStringList({DaDataOle(d2).toString("dd/MM/yyyy"), DaDataOle(d1).toString("dd/MM/yyyy")}));
    Clicca(s.cmdCli(4));
    data(s, 1, "15", "01", "2024");
    Scrivi(s.txt(8), "777");
    Clicca(s.cmdCli(2));
    // A client has one visit per date: the row on d1 goes from 10500 to 777 instead of gaining a
    // twin. Its balance date becomes today, the one proposed for a new visit.
    EXPECT_EQ(visite(10), QString("%1:777:%2 %3:13300:%3").arg(d1).arg(DataOle(2025, 3, 4)).arg(d2));
    // An inserted visit is not copied to the paired clients.
    EXPECT_EQ(visite(20), QString("%1:110:%1 %2:230:%2").arg(d1).arg(d2));
    Clicca(s.cmdCli(0));
    EXPECT_EQ(gNumErrore, 1);
}

TEST_F(GesVisitTest, AnAbandonedChangeLeavesEverythingAsItWas)
{
    const QString prima = tutto();
    // The label serves as the trace text and also picks the button further down: command1 for
    // "&ESCI", button 1 for the other.
    for (const char* come : {"&RIPRISTINA", "&ESCI"}) {
        SCOPED_TRACE(come);
        GesVisit s;
        MostraEAttiva(&s);
        apri(s, d2);
        EXPECT_EQ(s.cmdCli(4)->text(), "&ELIMINA");
        EXPECT_EQ(s.txt(8)->text(), "13.300,00");
        EXPECT_EQ(s.txt(6)->text(), "-500,00");
        // Opening a visit records a move from its date to 0, which means no new date yet.
        // Abandoning the change must empty the list, or a later confirmation could act on the
        // paired clients.
        EXPECT_EQ(s.spostamenti(), QList<SpostamentoVisita>({{d2, 0}}));
        // The opened row is out of the work copy, not out of the visits.
        EXPECT_EQ(righeGriglia(s).size(), 1);
        // A date is typed before leaving, so the test shows that typed values are dropped and not
        // merely that an untouched panel changes nothing.
        data(s, 1, "20", "09", "2024");
        Clicca(QString(come) == "&ESCI" ? s.command1() : s.cmdCli(1));
        EXPECT_FALSE(s.pctModifica()->isVisible());
        EXPECT_TRUE(s.spostamenti().isEmpty());
        EXPECT_EQ(righeGriglia(s).size(), 2);
        EXPECT_EQ(s.cmdCli(4)->text(), "&INSERISCI");
        Clicca(s.cmdCli(0));
        EXPECT_EQ(gNumErrore, 0);
        EXPECT_EQ(tutto(), prima);
    }
}

TEST_F(GesVisitTest, ARedatedVisitMovesThePairedVisitsAndADeletedOneDeletesThem)
{
    GesVisit s;
    MostraEAttiva(&s);
    apri(s, d1);
    data(s, 1, "20", "09", "2024");
    // The balance date is set one day before the visit date, so the checks can tell which of the
    // two reached client 20.
    data(s, 9, "19", "09", "2024");
    Clicca(s.cmdCli(2));
    const int saldo = DataOle(2024, 9, 19);
    // The list is ordered by date, so the moved visit now comes second: d2 with 13300, then n1
    // with the 10500 that stood on d1.
    EXPECT_EQ(visite(10), QString("%1:13300:%1 %2:10500:%3").arg(d2).arg(n1).arg(saldo));
    // Client 20 moves its own d1 visit, with its own figures and the confirmed balance date.
    EXPECT_EQ(visite(20), QString("%1:230:%1 %2:110:%3").arg(d2).arg(n1).arg(saldo));
    EXPECT_EQ(ultima(20), n1);
    // Client 30 had no visit on d1: nothing changes for it.
    EXPECT_EQ(visite(30), QString("%1:333:%1 %2:444:%2").arg(d2).arg(n1));
    // The last visit follows the newest date: it was d2 and becomes n1 because the older visit was
    // moved past it.
    EXPECT_EQ(ultima(10), n1);
    EXPECT_TRUE(s.spostamenti().isEmpty());

    apri(s, d2);
    Clicca(s.cmdCli(4));  // "&ELIMINA"
    // Deleting d2 takes away 13300 here, 230 from client 20 and 333 from client 30. Client 40 also
    // has a visit on d2 but is not paired, so it keeps its own.
    EXPECT_EQ(visite(10), QString("%1:10500:%2").arg(n1).arg(saldo));
    EXPECT_EQ(visite(20), QString("%1:110:%2").arg(n1).arg(saldo));
    EXPECT_EQ(visite(30), QString("%1:444:%1").arg(n1));
    EXPECT_EQ(visite(40), QString("%1:4400:%1").arg(d2));
    EXPECT_EQ(ultima(30), n1);
    Clicca(s.cmdCli(0));
    EXPECT_EQ(gNumErrore, 1);
}

// Each confirmation applies its own move only: an earlier move applied again would carry a paired
// visit that has meanwhile come onto the old date somewhere else, or delete it.
TEST_F(GesVisitTest, EarlierMovesAreNotAppliedAgain)
{
    GesVisit s;
    MostraEAttiva(&s);
    // The first move takes d2 to n1 and empties d2; the second takes d1 to the freed d2. Client 20
    // ends with 110 on d2 and 230 on n1.
    apri(s, d2);
    data(s, 1, "20", "09", "2024");
    Clicca(s.cmdCli(2));
    apri(s, d1);
    data(s, 1, "10", "06", "2024");
    Clicca(s.cmdCli(2));
    const QString dopoDue = visite(20);
    // Each paired visit took the balance date of the visit confirmed.
    EXPECT_EQ(dopoDue, QString("%1:110:%3 %2:230:%1").arg(d2).arg(n1).arg(d1));
    // A new visit brings no move of its own. If the first move, d2 to n1, were replayed here,
    // client 20's 110 would leave d2 for n1, where its 230 already stands.
    Clicca(s.cmdCli(4));
    data(s, 1, "01", "02", "2025");
    Clicca(s.cmdCli(2));
    EXPECT_EQ(visite(20), dopoDue);
    Clicca(s.cmdCli(0));
}

TEST_F(GesVisitTest, DeletingTheOnlyVisitSetsTheLastVisitToZero)
{
    gCodCliente = 40;
    GesVisit s;
    MostraEAttiva(&s);
    apri(s, d2);
    Clicca(s.cmdCli(4));
    EXPECT_EQ(visite(40), "");
    EXPECT_EQ(ultima(40), 0);
    // The last visit is held both in the database and in the current client's record in memory,
    // and the two must agree.
    EXPECT_EQ(gCliente.CliUltimaVisita, 0);
    Clicca(s.cmdCli(0));
    EXPECT_EQ(gNumErrore, 1);
}

TEST_F(GesVisitTest, TheDateChecks)
{
    struct Caso {
        const char* nome;
        const char* giorno;
        const char* mese;
        const char* anno;
        const char* messaggio;  // empty: accepted
        // The number gives the expected title and also the box expected to take the focus: 1 day,
        // 2 month, and 3 for the whole date, which sends the focus back to the day box.
        int numero;
    };
    // The first case must stay first, because the last check of the test reads the first message
    // shown and expects the title of the year box.
    const Caso casi[] = {
        {"day 31 of any month is typed", "31", "04", "2024", "DATA VISITA ERRATA", 3},
        {"31/02 refused by the year box", "31", "02", "2024", "DATA VISITA ERRATA", 3},
        {"day 32", "32", "01", "2024", "GIORNO VISITA ERRATO", 1},
        {"month 13", "10", "13", "2024", "MESE VISITA ERRATO", 2},
        {"blank date", "", "", "", "DATA VISITA ERRATA", 3},
        {"29/02 of a leap year", "29", "02", "2024", "", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString prima = tutto();
        GesVisit s;
        MostraEAttiva(&s);
        Clicca(s.cmdCli(4));
        // Set without the typing's own moves and checks: the confirmation checks them.
        for (int n : {1, 2, 3}) {
            const QSignalBlocker blocco(s.txt(n));
            s.txt(n)->setText(QString::fromLatin1(n == 1 ? c.giorno : n == 2 ? c.mese : c.anno));
        }
        // The reply is queued before the click because the message comes up during the click.
        // Accepted dates queue nothing.
        if (*c.messaggio) risposte.poi(MbRisposta::Ok, c.messaggio);
        Clicca(s.cmdCli(2));
        if (*c.messaggio) {
            EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.numero));
            EXPECT_TRUE(s.pctModifica()->isVisible());
            EXPECT_TRUE(s.cmdCli(2)->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), s.txt(c.numero == 3 ? 1 : c.numero));
            EXPECT_EQ(tutto(), prima);
        } else {
            EXPECT_FALSE(s.pctModifica()->isVisible());
        }
        // After a refusal the screen is closed with the panel still open, and must report 0 as for
        // an abandoned change.
        Clicca(s.cmdCli(0));
        EXPECT_EQ(gNumErrore, *c.messaggio ? 0 : 1);
    }
    EXPECT_EQ(risposte.rimasti(), 0);
    // 31/04 is no date either: it is the year box that says so, not the day box.
    EXPECT_EQ(risposte.mostrati().at(0).titolo, TitoloErrore(3));
}

TEST_F(GesVisitTest, ACheckFailsWhenItsBoxIsLeft)
{
    GesVisit s;
    MostraEAttiva(&s);
    Clicca(s.cmdCli(4));
    // Box 10 is the month of the balance date, so 14 is out of range and the message names the
    // balance, not the visit.
    risposte.poi(MbRisposta::Ok, "MESE SALDO ERRATO");
    // The box is full: the focus moves on and the check of the box left fails.
    Scrivi(s.txt(10), "14", 3);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(10));
    // A valid month leaves the box without a message, so the count stays at 1.
    Scrivi(s.txt(10), "12", 3);
    EXPECT_EQ(risposte.quanti(), 1);
    // Up and Down move between the boxes while the panel is shown, round the ends.
    s.txt(13)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s.txt(13), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
    QTest::keyClick(s.txt(1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(13));
    // With the panel closed the arrow keys no longer move the focus, so Down on button 3 leaves it
    // there.
    Clicca(s.command1());
    s.cmdCli(3)->setFocus();
    QTest::keyClick(s.cmdCli(3), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdCli(3));
    Clicca(s.cmdCli(0));
}

TEST_F(GesVisitTest, TheRelativeViewAndTheMovementsBetweenVisits)
{
    // VISASSREL set to 1 makes the screen open on the relative view. It has to be written before
    // GesVisit is constructed.
    dati.ini("PARAMETRI", "VISASSREL", "1");
    ModaleScriptata modali;
    QList<std::pair<int, int>> periodi;
    // This runs in place of the movements dialog and notes the period left in the two globals, so
    // the test can check the dates each double click chose.
    const auto registra = [&](QDialog*) {
        periodi.append({gDataDa, gDataA});
        return 0;
    };
    modali.poi(registra).poi(registra);
    {
        GesVisit s;
        MostraEAttiva(&s);
        EXPECT_TRUE(s.option1(1)->isChecked());
        EXPECT_TRUE(s.grid1()->isVisible());
        EXPECT_FALSE(s.griglia()->isVisible());
        // One heading row plus the two visits. TextMatrix counts the heading and the model does
        // not, so model row 0 below is row 1 here.
        ASSERT_EQ(s.grid1()->Rows(), 3);
        EXPECT_EQ(s.grid1()->TextMatrix(1, 0), DaDataOle(d2).toString("dd/MM/yy"));
        EXPECT_EQ(s.grid1()->TextMatrix(1, 7), "    3,91");
        // The older visit has none before it, and its column 7 is expected empty.
        EXPECT_EQ(s.grid1()->TextMatrix(2, 7), "");
        EXPECT_EQ(s.grid1()->TextMatrix(2, 1).trimmed(), "10.000,00");
        for (int riga : {0, 1}) {
            const QPoint p = s.grid1()->visualRect(s.grid1()->model()->index(riga, 0)).center();
            QTest::mouseClick(s.grid1()->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(s.grid1()->viewport(), Qt::LeftButton, {}, p);
            QApplication::processEvents();
        }
        Clicca(s.option1(0));
        EXPECT_FALSE(s.grid1()->isVisible());
        EXPECT_TRUE(s.griglia()->isVisible());
        Clicca(s.cmdCli(0));
    }
    EXPECT_EQ(modali.mostrate(), QStringList({"NewMovim", "NewMovim"}));
    ASSERT_EQ(periodi.size(), 2);
    // A period runs from the visit clicked to the one after it, or to today for the newest: d2 to
    // 04/03/2025, then d1 to d2.
    EXPECT_EQ(periodi.at(0), std::make_pair(d2, DataOle(2025, 3, 4)));
    EXPECT_EQ(periodi.at(1), std::make_pair(d1, d2));
    // Choosing the absolute view is remembered in the ini file, so the 1 written at the start has
    // become 0.
    EXPECT_EQ(LeggiIni(gIniProgramma, "PARAMETRI", "VISASSREL"), "0");
}

TEST_F(GesVisitTest, AWriteBackCutAtAnyStatementChangesNoVisit)
{
    const QString prima = tutto();
    int n = 1;
    // Each round makes the n-th statement of the write fail, starting from the first, until n
    // passes the last one and the write goes through. The limit of 400 only keeps the loop from
    // running on without end.
    for (; n < 400; ++n) {
        GesVisit s;
        MostraEAttiva(&s);
        apri(s, d1);
        data(s, 1, "20", "09", "2024");
        // Pending events are handled before the fault is armed, so that no query of theirs is
        // counted as part of the write.
        QApplication::processEvents();
        risposte.azzera();
        risposte.rispondiDefault(true);
        // The outcome is copied out because the guard exists only in the inner block, which ends
        // before the visits are read again for the comparison.
        bool scattato = false;
        {
            GuastoIstruzione guasto(n);
            // The grid's own read is no part of the write.
            guasto.nonContare("VisiteNBk ORDER BY");
            Clicca(s.cmdCli(2));
            scattato = guasto.scattato();
        }
        if (!scattato) break;
        SCOPED_TRACE(n);
        // Visits and last visits of all five clients must match the state before, so a write cut
        // halfway may not leave client 10 moved and client 20 not.
        EXPECT_EQ(tutto(), prima);
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_TRUE(s.pctModifica()->isVisible());
        Clicca(s.cmdCli(0));
        EXPECT_EQ(gNumErrore, 0);
    }
    // At least five statements must have been cut one by one. A smaller n would mean that the
    // fault hardly met the write and the rounds proved little.
    EXPECT_GT(n, 5);
    // The last round ran uncut, so its move is in place. The balance date was not retyped and is
    // still d1.
    EXPECT_EQ(visite(20), QString("%1:230:%1 %2:110:%3").arg(d2).arg(n1).arg(d1));
    EXPECT_EQ(ultima(20), n1);
}

TEST_F(GesVisitTest, TheTwoPrints)
{
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    for (const char* f : {"Visite.rpt", "VisiteR.rpt"}) {
        // The report definitions come from the source tree and are copied into the test's own
        // folder, where gDirReport now points.
        const QByteArray rpt = SorgenteProva(QString("reports/") + f);
        ASSERT_FALSE(rpt.isEmpty()) << f;
        dati.scrivi(QString("report/") + f, rpt);
    }
    CaricaTabellaModuli();
    gTipoStampa = "V";
    PEOpenEngine();
    // vista picks the option button, 0 for absolute and 1 for relative. The PDF output is set
    // before the print and cleared after it, so each view gets its own file.
    const auto stampa = [&](int vista, const QString& nome) {
        const QString pdf = dati.radice() + nome + ".pdf";
        ImpostaUscitaPdf(pdf);
        GesVisit s;
        MostraEAttiva(&s);
        Clicca(s.option1(vista));
        Clicca(s.cmdCli(3));
        Clicca(s.cmdCli(0));
        ImpostaUscitaPdf(QString());
        QStringList righe;
        for (const QString& r : TestoPdf(pdf).split('\n')) {
            // Lines with the real current date are dropped, since they would differ from the
            // stored text on another day. The clock is read directly because the pinned day does
            // not apply to them.
            const QString t = r.trimmed();
            if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
        }
        return righe.join('\n');
    };
    const QString assoluta = stampa(0, "Visite"), relativa = stampa(1, "VisiteR");
    PECloseEngine();
    // Lines are compared trimmed, with runs of spaces reduced to one and blank lines removed, so
    // the golden text must be stored in that form.
    EXPECT_EQ(assoluta.toStdString(), QString::fromUtf8(SorgenteProva("tests/agenda/golden/Visite.txt")).trimmed().toStdString());
    EXPECT_EQ(relativa.toStdString(), QString::fromUtf8(SorgenteProva("tests/agenda/golden/VisiteR.txt")).trimmed().toStdString());
    EXPECT_EQ(risposte.quanti(), 0);
}

} // namespace
