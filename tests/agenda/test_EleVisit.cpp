// The visits overview driven as the user drives it: the extraction and its filters, the grid of
// 2N + 7 columns with two fixed, header sorting with either button, the layout panel stored in
// [EleVisit] (its sort taken at the next opening), the period checks, a row opening the visit
// record and the client record, and the print compared with its golden text.
#include "agenda/ui/EleVisit.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "clients/ClienteCorrente.h"
#include "platform/DataOle.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MotoreStampa.h"
#include "support/DatiDiProva.h"
#include "VisiteProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Clients 1 (two visits) and 2 (one) are open and visited, 3 is open and never visited (a mandate
// worth 100), 4 is closed and visited.
struct EleVisitTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    const int d1 = DataOle(2024, 1, 15), d2 = DataOle(2024, 6, 10);
    // A default-constructed QLocale copies the default in force when the fixture is built. SetUp
    // replaces that default later, so this member still holds the value TearDown must put back.
    // The two strings below are saved the same way.
    QLocale locale;
    QString ini = gIniProgramma;
    QString formato = gFormatoNumeri;

    void SetUp() override
    {
        // The expected cells use a dot for thousands and a comma for decimals, as in 1.200,00, so
        // the locale is fixed before a screen is built.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // Today is pinned to 4 March 2025. The end date of the period, the date proposed by the
        // calendar, the visit written from the list and the print heading are all compared with
        // it.
        ImpostaOggi(QDate(2025, 3, 4));
        gIniProgramma = dati.iniProgramma();
        gFormatoNumeri = "#,###,###,##0.000";
        // The first element alone names std::tuple: it fixes the type of the list, and the other
        // braces convert to it. The category ZZZZZ is what sets client 4 apart as closed. The code
        // is bound twice, the second time as the street number.
        for (const auto& [c, nome, cat] :
             {std::tuple{1, "ROSSI MARIO", "A"}, {2, "BIANCHI ANNA", "A"}, {3, "NERI LUCA", "A"}, {4, "VERDI ADA", "ZZZZZ"}})
            esegui(gDbOperativo,
                   "INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliCategoria) VALUES "
                   "(?, ?, 'VIA ' || ?, '20100', 'MILANO', ?)",
                   {c, nome, c, cat});
        // Arguments are client, date, balance and two percentages. Clients 1 and 2 share the
        // latest date and the balance of 1200, so a test that needs a tie on the date has one, and
        // changes a balance to decide it.
        visita(1, d1, 900, 1.5, 2.5);
        visita(1, d2, 1200, 4.75, 3);
        visita(2, d2, 1200, 1000.5, 6);
        visita(4, d1, 300, 0, 0);
        // These rows give client 3 a balance without a visit: mandate M3 holds 8 units of P1,
        // whose index value is 12.5, so 8 * 12.5 = 100,00 is what the never visited list must
        // show.
        esegui(gDbOperativo, "INSERT INTO dati.TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('001', 'VERS', '+', 'V')");
        esegui(gDbOperativo, "INSERT INTO dati.TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'A', 'EUR')");
        esegui(gDbOperativo, "INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M3', 'P1')");
        esegui(gDbOperativo, "INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M3', 3, 0)");
        esegui(gDbIndici, "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES"
                          " ('P1', ?, 12.5, 'EUR', 12.5)",
               {d1});
        esegui(gDbOperativo, "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovQuote) VALUES (1, 'M3', ?, '001', 8)",
               {d1});
        // No client is current at the start, so a code found there later was put there by the row
        // that was clicked.
        gCodCliente = 0;
    }
    // These are process-wide globals, so a value left behind would reach the next test.
    void TearDown() override
    {
        gCodCliente = 0;
        gNumErrore = 0;
        gIniProgramma = ini;
        gFormatoNumeri = formato;
        ImpostaOggi(QDate());
        QLocale::setDefault(locale);
    }
    static void esegui(const Database& db, const QString& sql, const QVariantList& v = {}) { EseguiProvaVisite(db, sql, v); }
    static void visita(int cliente, int data, double saldo, double ass, double tir) { VisitaElencoProva(cliente, data, saldo, ass, tir); }
    // Reads column 0 from row 1 down, because row 0 is the header. The result gives both the
    // clients listed and their order; an empty list still has one row, whose code is a single
    // blank.
    static QStringList codici(EleVisit& s)
    {
        QStringList r;
        for (int i = 1; i < s.grid1()->Rows(); ++i) r << s.grid1()->TextMatrix(i, 0);
        return r;
    }
    // Aims at the middle of the header section, in viewport coordinates, so the column must be
    // visible and scrolled into view. The button matters: left sorts ascending, right descending.
    static void titolo(EleVisit& s, int colonna, Qt::MouseButton b)
    {
        QHeaderView* h = s.grid1()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QTest::mousePress(h->viewport(), b, {}, p);
        QTest::mouseRelease(h->viewport(), b, {}, p);
        QApplication::processEvents();
    }
    // Here riga counts as the grid does, with the header as row 0, while the model starts at the
    // first data row, hence riga - 1. A hidden column has no rectangle to click, so it must be
    // shown first.
    static void cella(EleVisit& s, int riga, int colonna)
    {
        const QPoint p = s.grid1()->visualRect(s.grid1()->model()->index(riga - 1, colonna)).center();
        QTest::mouseClick(s.grid1()->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
};

TEST_F(EleVisitTest, TheExtractionAndItsFilters)
{
    EleVisit s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.gruppi(), 2);
    EXPECT_FALSE(s.command1(2)->isVisible());
    EXPECT_EQ(s.txt(4)->text() + s.txt(5)->text() + s.txt(6)->text(), "04032025");
    EXPECT_EQ(s.txt(1)->text(), "");
    Clicca(s.command1(1));
    // With two visit groups there are 2 * 2 + 7 = 11 columns, 0 to 10: five for the client, a pair
    // for each group (5 and 6, 7 and 8), then the number of visits and the balance.
    EXPECT_EQ(s.grid1()->Cols(), 2 * 2 + 7);
    EXPECT_EQ(s.grid1()->FixedCols(), 2);
    EXPECT_EQ(codici(s), QStringList({"1", "2"}));
    EXPECT_TRUE(s.command1(2)->isVisible());
    EXPECT_EQ(s.grid1()->TextMatrix(1, 5), DaDataOle(d2).toString("dd/MM/yy"));
    // Balance and percentages share one cell, padded on the left to 14, 8 and 8 characters. The
    // latest visit takes the first pair, so client 1 shows 1200, 4.75 and 3 from June. Client 2
    // has one visit and leaves column 7 empty.
    EXPECT_EQ(s.grid1()->TextMatrix(1, 6), "      1.200,00    4,75    3,00");
    EXPECT_EQ(s.grid1()->TextMatrix(2, 7), "");
    EXPECT_EQ(s.grid1()->TextMatrix(2, 9), "   1");
    EXPECT_EQ(s.grid1()->TextMatrix(0, 10), "SALDO ULT.VIS.");
    // The hints of the grid by column, and of the header.
    const auto sopra = [](QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    sopra(s.grid1()->viewport(), s.grid1()->visualRect(s.grid1()->model()->index(0, 5)).center());
    EXPECT_EQ(s.lbMsg()->text(), "Click per modificare le visite del cliente ");
    QHeaderView* h = s.grid1()->horizontalHeader();
    sopra(h->viewport(), QPoint(h->sectionViewportPosition(5) + 3, 3));
    EXPECT_EQ(s.lbMsg()->text(), "Ordinamento colonna: Sx=Crescente, Dx=Decrescente");
    sopra(s.command1(1), QPoint(2, 2));
    EXPECT_EQ(s.lbMsg()->text(), "Click sul bottone per aggiornare l'elenco delle visite");
    sopra(&s, QPoint(1, 1));
    EXPECT_EQ(s.lbMsg()->text(), "");
    // The percentages' columns are hidden until the layout shows them; the address too.
    EXPECT_NEAR(s.grid1()->ColWidth(6), 1520, 15);
    EXPECT_TRUE(s.grid1()->isColumnHidden(2));

    // The box extracts again at once, without the update button, and replaces the open clients
    // with the closed ones instead of adding them.
    Clicca(s.chkChiusi());
    EXPECT_EQ(codici(s), QStringList({"4"}));
    EXPECT_TRUE(s.windowTitle().endsWith("  CHIUSI"));
    Clicca(s.chkChiusi());
    Clicca(s.chkNonVisitati());
    EXPECT_FALSE(s.fraPeriodo()->isVisible());
    // Without visits there are no groups and no count: the five client columns remain, followed by
    // the balance in column 5.
    EXPECT_EQ(s.grid1()->Cols(), 6);
    EXPECT_EQ(codici(s), QStringList({"3"}));
    EXPECT_EQ(s.grid1()->TextMatrix(0, 5), "SALDO ATTUALE");
    EXPECT_EQ(s.grid1()->TextMatrix(1, 5), "        100,00");
    EXPECT_FALSE(s.grid1()->isColumnHidden(2));
    // Closed and never visited: nobody here; the list is empty and offers no print.
    Clicca(s.chkChiusi());
    EXPECT_EQ(codici(s), QStringList({" "}));
    EXPECT_FALSE(s.command1(2)->isVisible());
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EleVisitTest, HeaderClicksSortAtOnce)
{
    EleVisit s;
    MostraEAttiva(&s);
    Clicca(s.command1(1));
    titolo(s, 1, Qt::LeftButton);
    // By name, BIANCHI (2) comes before ROSSI (1), the reverse of the order by code, so the click
    // has a visible effect.
    EXPECT_EQ(codici(s), QStringList({"2", "1"}));
    titolo(s, 1, Qt::RightButton);
    EXPECT_EQ(codici(s), QStringList({"1", "2"}));
    // Equal latest visits: the balance descending breaks the tie, whatever the direction.
    esegui(gDbVisite, "UPDATE visite.VisiteN SET VsSaldo = 5000 WHERE VsCliente = 2");
    // The balance was changed in the database, so the list must be extracted again before the
    // click can sort on it. Both latest visits are of 10 June, and 5000 against 1200 puts client 2
    // first.
    Clicca(s.command1(1));
    titolo(s, 5, Qt::LeftButton);
    EXPECT_EQ(codici(s), QStringList({"2", "1"}));
    // A visit group's balance column gives no order.
    titolo(s, 6, Qt::LeftButton);
    EXPECT_EQ(codici(s), QStringList({"2", "1"}));
    titolo(s, 0, Qt::RightButton);
    EXPECT_EQ(codici(s), QStringList({"2", "1"}));
    titolo(s, 0, Qt::LeftButton);
    EXPECT_EQ(codici(s), QStringList({"1", "2"}));
}

TEST_F(EleVisitTest, TheLayoutPanelIsStoredAndItsSortTakenAtTheNextOpening)
{
    esegui(gDbVisite, "UPDATE visite.VisiteN SET VsData = ? WHERE VsCliente = 1 AND VsData = ?", {d1 - 10, d1});
    // This update names no date, so it must run before the second visit of client 2 is added, or
    // that visit would take the balance 500 too.
    esegui(gDbVisite, "UPDATE visite.VisiteN SET VsSaldo = 500 WHERE VsCliente = 2");
    // Client 1 now has visits on 10 June (1200) and 5 January, client 2 on 10 June (500) and 15
    // January. A tie broken by the older visit would put client 2 first, one broken by the latest
    // balance puts client 1 first.
    visita(2, d1, 10, 0, 0);
    {
        // The inner block destroys this screen before the next is built, so what the second one
        // shows can come only from the stored settings.
        EleVisit s;
        MostraEAttiva(&s);
        Clicca(s.command1(1));
        Clicca(s.command1(3));
        EXPECT_TRUE(s.pctLayOut()->isVisible());
        s.chkCol(0)->setChecked(true);
        s.chkCol(3)->setChecked(true);
        s.optSaldo(1)->setChecked(true);
        s.optSort(1)->setChecked(true);
        Clicca(s.cmdLayOut(0));
        EXPECT_FALSE(s.pctLayOut()->isVisible());
        EXPECT_EQ(LeggiIni(gIniProgramma, "EleVisit", "COL0"), "1");
        EXPECT_EQ(LeggiIni(gIniProgramma, "EleVisit", "COL1"), "0");
        EXPECT_EQ(LeggiIni(gIniProgramma, "EleVisit", "SORT"), "1");
        EXPECT_EQ(LeggiIni(gIniProgramma, "EleVisit", "SALDO"), "1");
        // The balance option changed: extracted again, with the current balance; the order stays.
        EXPECT_EQ(s.grid1()->TextMatrix(0, 10), "SALDO ATTUALE");
        // Client 1 has no mandate, so the current balance is zero although the latest visit
        // recorded 1200.
        EXPECT_EQ(s.grid1()->TextMatrix(1, 10), "          0,00");
        EXPECT_EQ(codici(s), QStringList({"1", "2"}));
        EXPECT_NEAR(s.grid1()->ColWidth(6), 1520 + 860, 15);
        EXPECT_FALSE(s.grid1()->isColumnHidden(2));
        // F2 closes the panel, not the screen.
        Clicca(s.command1(3));
        s.cmdLayOut(0)->setFocus();
        QTest::keyClick(s.cmdLayOut(0), Qt::Key_F2);
        EXPECT_FALSE(s.pctLayOut()->isVisible());
        EXPECT_TRUE(s.isVisible());
    }
    EleVisit s;
    MostraEAttiva(&s);
    EXPECT_TRUE(s.chkCol(0)->isChecked());
    EXPECT_TRUE(s.optSaldo(1)->isChecked());
    Clicca(s.command1(1));
    EXPECT_EQ(codici(s), QStringList({"2", "1"}));
    // The latest visit first, equal dates by the latest balance descending.
    dati.ini("EleVisit", "SORT", "2");
    dati.ini("EleVisit", "SALDO", "0");
    EleVisit ultima;
    MostraEAttiva(&ultima);
    Clicca(ultima.command1(1));
    EXPECT_EQ(codici(ultima), QStringList({"1", "2"}));
}

TEST_F(EleVisitTest, ThePeriodChooses)
{
    EleVisit s;
    MostraEAttiva(&s);
    risposte.poi(MbRisposta::Ok, "GIORNO INIZIALE ERRATO");
    Scrivi(s.txt(1), "35", 3);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(1));
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
    // The period now runs from 1 February 2024 to the pinned today. It leaves out the January
    // visit of client 1 but holds the June one.
    Scrivi(s.txt(1), "01");
    Scrivi(s.txt(2), "02");
    Scrivi(s.txt(3), "2024", 2);
    Clicca(s.command1(1));
    // Client 1's latest visit is in the period, whatever its older one.
    EXPECT_EQ(codici(s), QStringList({"1", "2"}));
    // From 1 February to 1 March 2024 there is no visit: January falls before it and June after
    // it, so the blank row is expected.
    Scrivi(s.txt(4), "01");
    Scrivi(s.txt(5), "03");
    Scrivi(s.txt(6), "2024", 2);
    Clicca(s.command1(1));
    EXPECT_EQ(codici(s), QStringList({" "}));
    risposte.poi(MbRisposta::Ok, "DATA FINALE ERRATA");
    // Day 31 and month 02 are acceptable singly but make no date together. The message concerns
    // the whole date, and the focus goes back to its day box.
    Scrivi(s.txt(4), "31");
    Scrivi(s.txt(5), "02");
    Scrivi(s.txt(6), "2024", 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(4));
}

TEST_F(EleVisitTest, TheCalendarFillsThePeriodBoxes)
{
    ModaleScriptata modali;
    int periodoNelCalendario = 0, dataProposta = 0;
    // Stands in for the user in the calendar: it records the globals as the dialog finds them,
    // then leaves the chosen date in gDataCalendario, from which the screen fills its boxes.
    modali.poi([&](QDialog*) {
        periodoNelCalendario = gPeriodo;
        dataProposta = gDataCalendario;
        gDataCalendario = DataOle(2024, 2, 1);
        return 0;
    });
    // A value other than zero shows that the screen puts gPeriodo back after changing it for the
    // calendar.
    gPeriodo = 3;
    EleVisit s;
    MostraEAttiva(&s);
    Clicca(s.findChild<QPushButton*>("cmdData(0)"));
    EXPECT_EQ(modali.mostrate(), QStringList({"Datario"}));
    EXPECT_EQ(periodoNelCalendario, -99);
    // A blank from date proposes today.
    EXPECT_EQ(dataProposta, DataOle(2025, 3, 4));
    EXPECT_EQ(s.txt(1)->text() + s.txt(2)->text() + s.txt(3)->text(), "01022024");
    EXPECT_EQ(gPeriodo, 3);
    // TearDown does not reset gPeriodo, so the test does it here.
    gPeriodo = 0;
    Clicca(s.command1(1));
    EXPECT_EQ(codici(s), QStringList({"1", "2"}));
}

TEST_F(EleVisitTest, ARowOpensTheVisitRecordOrTheClientRecord)
{
    ModaleScriptata modali;
    qint32 visto = 0;
    modali.poi([&](QDialog* d) {
        visto = gCodCliente;
        // A visit written there: the list is extracted again.
        Clicca(d, "cmdCli(4)");
        Clicca(d, "cmdCli(2)");
        Clicca(d, "cmdCli(0)");
        return 0;
    });
    // The scripts are used in the order queued: the first serves the visit record, this one the
    // client record, which is closed without doing anything.
    modali.poi([&](QDialog*) { return 0; });
    // The postcode column shown, so that it can be clicked.
    dati.ini("EleVisit", "COL1", "1");
    EleVisit s;
    MostraEAttiva(&s);
    Clicca(s.command1(1));
    cella(s, 2, 5);
    EXPECT_EQ(modali.mostrate(), QStringList({"GesVisit"}));
    EXPECT_EQ(visto, 2);
    EXPECT_EQ(gNumErrore, 0);
    // The new visit carries the pinned date and becomes the latest of client 2, so it moves into
    // the first pair and the count goes from 1 to 2.
    EXPECT_EQ(s.grid1()->TextMatrix(2, 5), QDate(2025, 3, 4).toString("dd/MM/yy"));
    EXPECT_EQ(s.grid1()->TextMatrix(2, 9), "   2");
    cella(s, 1, 3);
    EXPECT_EQ(modali.mostrate().last(), "GesCliC");
    EXPECT_EQ(gCodCliente, 1);
}

TEST_F(EleVisitTest, TheListIsPrinted)
{
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    // The report sources are copied under the test's own folder, where gDirReport points, before
    // the table of forms is loaded.
    for (const char* f : {"UltVisit.rpt", "UltVisiN.rpt"}) dati.scrivi(QString("report/") + f, SorgenteProva(QString("reports/") + f));
    CaricaTabellaModuli();
    gTipoStampa = "V";
    PEOpenEngine();
    // Prints the current list to a PDF and returns its text in a comparable form. The output path
    // is cleared after the click so that a later print does not write to the same file.
    const auto stampa = [&](EleVisit& s, const QString& nome) {
        const QString pdf = dati.radice() + nome + ".pdf";
        ImpostaUscitaPdf(pdf);
        Clicca(s.command1(2));
        ImpostaUscitaPdf(QString());
        QStringList righe;
        for (const QString& r : TestoPdf(pdf).split('\n')) {
            const QString t = r.trimmed();
            // Lines with the date of the system clock change from day to day and are dropped
            // whole; the pinned 04/03/2025 stays. Runs of spaces are reduced to one, so column
            // padding does not affect the comparison.
            if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
        }
        return righe.join('\n');
    };
    EleVisit s;
    MostraEAttiva(&s);
    Clicca(s.command1(1));
    const QString visitati = stampa(s, "UltVisit");
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo2 FROM PrtTesta").toString(), "04/03/2025");
    Clicca(s.chkNonVisitati());
    const QString nonVisitati = stampa(s, "UltVisiN");
    // The engine is closed before the texts are compared, and the checks above do not leave the
    // test when they fail, so a mismatch cannot skip this call.
    PECloseEngine();
    EXPECT_EQ(visitati.toStdString(), QString::fromUtf8(SorgenteProva("tests/agenda/golden/UltVisit.txt")).trimmed().toStdString());
    EXPECT_EQ(nonVisitati.toStdString(), QString::fromUtf8(SorgenteProva("tests/agenda/golden/UltVisiN.txt")).trimmed().toStdString());
    EXPECT_EQ(risposte.quanti(), 0);
}

} // namespace
