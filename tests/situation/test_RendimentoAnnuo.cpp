// The yearly return: the rows of each year from the first with movements, the cumulative
// figures, the totals row, the absolute percentage's divisor, the one transaction of the print
// table, and the screen SitAnnua (load on a client, options put back, red negatives, print).
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "clients/ui/GesTipEC.h"
#include "platform/ui/MotoreStampa.h"
#include "situation/CalcoloTir.h"
#include "situation/RendimentoAnnuo.h"
#include "situation/ui/SitAnnua.h"
#include "situation/ui/SitCliente.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Reads a file of the source tree whole. A file that cannot be opened gives an empty array, the
// same as an empty file, so the caller has to assert on the content before using it.
QByteArray sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Client 10 holds M1 on PA: a payment in 2022, a withdrawal in 2023, nothing in 2024 and 2025.
// Client 11 holds M2 from 2024 on. A price after today must not reach the current year.
struct RendimentoAnnuoTest : SituazioneTest {
    RispostaScriptata risposte;
    // Taken when the fixture is built, before SetUp writes its own values, so TearDown can hand
    // the globals back as the test found them.
    QString percAssPrima = gPercAss, nettoLordoPrima = gNettoLordo;
    bool chiusiPrima = gAncheChiusi;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        // Today is pinned because the last yearly row is the current year's: with 15 March 2025
        // client 10 gets the rows 2022 to 2025 whatever day the tests run.
        ImpostaOggi(QDate(2025, 3, 15));
        // "I" divides the absolute percentage by the invested amount, "V" by the paid-in base. A
        // test that needs the other divisor sets it before it computes.
        gPercAss = "I";
        gNettoLordo = "L";
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (11, 'BIANCHI LUCA')");
        mandato("M1", "PA");
        mandato("M2", "PA", 11);
        reale("M1", dt(2022, 3, 1), "VER", 1000, 100);
        reale("M1", dt(2023, 6, 1), "RIS", 500, 40);
        reale("M2", dt(2024, 5, 1), "VER", 300, 25);
        prezzo("PA", dt(2022, 1, 1), 10);
        prezzo("PA", dt(2022, 12, 30), 11);
        prezzo("PA", dt(2023, 12, 29), 12);
        prezzo("PA", dt(2024, 12, 31), 13);
        prezzo("PA", dt(2025, 3, 1), 14);
        // Five days after the pinned today. If this price were picked, the 60 units left in 2025
        // would close at 1200 instead of 840.
        prezzo("PA", dt(2025, 3, 20), 20);
    }
    void TearDown() override
    {
        ImpostaOggi(QDate());
        gPercAss = percAssPrima;
        gNettoLordo = nettoLordoPrima;
        gAncheChiusi = chiusiPrima;
        SituazioneTest::TearDown();
    }
    QStringList righePrtCorpo(const QString& campo) const
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query("SELECT " + campo + " FROM main.PrtCorpo ORDER BY rowid");
        while (q.next()) r << q.value(0).toString();
        return r;
    }
};

} // namespace

TEST_F(RendimentoAnnuoTest, EveryYearFromTheFirstWithMovementsHasItsRowAndTheTotalsCloseThem)
{
    gCodCliente = 10;
    // The from-date lies three years before the first movement: the years 2019 to 2021 must give
    // no row.
    const auto righe = RigheRendimentoAnnuo(dt(2019, 1, 1), dt(2025, 3, 15), "10", "ROSSI MARIO");
    ASSERT_EQ(righe.size(), 5);  // 2022 to 2025, then the totals
    QStringList anni;
    for (const auto& r : righe) anni << r.campi.value(0);
    EXPECT_EQ(anni, QStringList({"2022", "2023", "2024", "2025", " "}));

    // Each year's cells are its own period's figures, the cumulative ones from the first movement.
    for (int i = 0; i < 4; ++i) {
        const int anno = 2022 + i;
        SCOPED_TRACE(anno);
        const QStringList& c = righe[i].campi;
        ASSERT_EQ(c.size(), 14);
        // The call returns the rate and leaves the period's amounts in the gTir globals. The
        // comparisons of cells 1 to 5 read those globals, so they have to stay before the
        // cumulative call below, which overwrites them.
        const double tasso = TirClientePeriodo(dt(anno, 1, 1), dt(anno, 12, 31), kSlotRendimentoAnnuo);
        EXPECT_EQ(c[1], FormattaImporto(gTirSaldoIniziale, 12));
        EXPECT_EQ(c[2], FormattaImporto(gTirVersato, 12));
        EXPECT_EQ(c[3], FormattaImporto(gTirPrelevato, 12));
        // The year's own investment is the effective one less the opening balance. For 2023 that
        // is -500: the withdrawal, with nothing paid in.
        EXPECT_EQ(c[4], FormattaImporto(gTirInvestitoEffettivo - gTirSaldoIniziale, 12));
        EXPECT_EQ(c[5], FormattaImporto(gTirSaldoFinale, 12));
        EXPECT_EQ(c[7], FormattaNumero(tasso, "#,###,###,##0.00"));
        EXPECT_EQ(c[8], "10");
        EXPECT_EQ(c[9], "ROSSI MARIO");
        // From-date 0 takes in everything up to the year's end. The percentage compared with cell
        // 11 is worked out from the globals this call leaves, so it must follow this call and not
        // the yearly one.
        const double cumulato = TirClientePeriodo(0, dt(anno, 12, 31), kSlotRendimentoAnnuo);
        EXPECT_EQ(c[10], FormattaNumero(cumulato, "#,###,###,##0.00"));
        EXPECT_EQ(c[11], PercAssolutaRendimentoAnnuo());
    }
    // Known figures: 1000 paid in 2022 (100 units at 11 at the year's end), 500 taken in 2023,
    // the current year valued at the latest price on or before today (60 units at 14, not 20).
    EXPECT_EQ(righe[0].campi[2], FormattaImporto(1000, 12));
    EXPECT_EQ(righe[0].campi[5], FormattaImporto(1100, 12));
    // A year opens with the balance the year before closed on: the 1100 of 2022.
    EXPECT_EQ(righe[1].campi[1], FormattaImporto(1100, 12));
    EXPECT_EQ(righe[1].campi[3], FormattaImporto(500, 12));
    EXPECT_EQ(righe[3].campi[5], FormattaImporto(840, 12));
    EXPECT_EQ(righe[0].campi[6], "10,00");  // 100 gained on 1000

    const QStringList& t = righe[4].campi;
    // The label takes the place of the opening balance, since balances and percentages have no
    // meaningful sum over the years.
    EXPECT_EQ(t[1], "Totali: ");
    EXPECT_EQ(t[2], FormattaImporto(1000, 12));
    EXPECT_EQ(t[3], FormattaImporto(500, 12));
    EXPECT_EQ(t[12], FormattaImporto(0, 12));
    // An unused cell of the totals row holds one blank, not an empty string, and the year cell
    // does the same.
    for (int k : {0, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(t[k], " ") << k;
}

TEST_F(RendimentoAnnuoTest, AClientWithoutMovementsGetsTheTotalsRowAlone)
{
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (12, 'VERDI')");
    gCodCliente = 12;
    // With no movement there is not even a row for the current year, though both dates fall in it.
    const auto righe = RigheRendimentoAnnuo(dt(2025, 3, 15), dt(2025, 3, 15), "12", "VERDI");
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].campi[1], "Totali: ");
}

TEST_F(RendimentoAnnuoTest, TheAbsolutePercentageTakesItsDivisorAndIsEmptyOnZero)
{
    struct Caso {
        const char* nome;
        const char* percAss;
        double saldo, investito, base;
        const char* atteso;
    };
    // The gain is the balance less the invested amount in each case; what changes is the divisor.
    // 1100 - 1000 = 100 gives 10% on 1000 and 12.5% on the base of 800. In the third case 2000 on
    // 1000 is 200%, above the maximum of 95, so the base of 2000 is used and its 100% stands
    // although it too is above 95. In the last case the base is 0 by choice, and the invested 400
    // does not step in.
    const Caso casi[] = {
        {"on the invested amount", "I", 1100, 1000, 800, "10,00"},
        {"on the paid-in base by choice", "V", 1100, 1000, 800, "12,50"},
        {"beyond the maximum: the paid-in base", "I", 3000, 1000, 2000, "100,00"},
        {"a negative divisor counts by its size", "I", -50, -100, 0, "50,00"},
        {"both divisors 0", "I", 0, 0, 0, ""},
        {"paid-in base 0 by choice", "V", 500, 400, 0, ""},
    };
    // The fixture does not save this global, so the test puts it back itself. The loop uses EXPECT
    // and not ASSERT, so a failed case still reaches the line that restores it.
    const float maxPrima = gPercMax;
    gPercMax = 95;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        gPercAss = c.percAss;
        gTirSaldoFinale = c.saldo;
        gTirInvestitoEffettivo = c.investito;
        gTirBaseVersato = c.base;
        EXPECT_EQ(PercAssolutaRendimentoAnnuo(), QString::fromUtf8(c.atteso));
    }
    gPercMax = maxPrima;
}

TEST_F(RendimentoAnnuoTest, AYearWithAZeroDivisorShowsZeroAndTheCumulativeOneStaysEmpty)
{
    // Client 13 only receives a transfer in 2023 and gives it all away in 2024: 2025 has no
    // figure at all, yet its row is there.
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (13, 'NERI')");
    mandato("M3", "PA", 13);
    reale("M3", dt(2023, 2, 1), "TRI", 1000, 100);
    reale("M3", dt(2024, 2, 1), "TRU", 1100, 100);
    gPercAss = "V";
    gCodCliente = 13;
    const auto righe = RigheRendimentoAnnuo(dt(2023, 2, 1), dt(2025, 3, 15), "13", "NERI");
    // 2023, 2024, 2025 and the totals: the current year keeps its row after the last unit has
    // gone.
    ASSERT_EQ(righe.size(), 4);
    EXPECT_EQ(righe[2].campi[0], "2025");
    EXPECT_EQ(righe[2].campi[5], FormattaImporto(0, 12));
    // A plain "0", unlike PercAssolutaRendimentoAnnuo, which gives an empty string when its
    // divisor is 0.
    EXPECT_EQ(righe[2].campi[6], "0");
}

// ---- The screen ----------------------------------------------------------------------------

TEST_F(RendimentoAnnuoTest, TheScreenOpensOnTheClientWithChiusiTickedAndPutsTheOptionsBack)
{
    LeggiCliente(10);
    // Both flags start false, so the checks can tell the value the screen sets while open from the
    // one it puts back.
    gAncheChiusi = false;
    gMarriage = false;
    gTipoEC[3] = "TUTTO";
    dati.ini("PARAMETRI", "NettoLordo", "Lordo");
    {
        // The screen lives in an inner block so that it is closed and destroyed before the last
        // checks look at the globals.
        SitAnnua a;
        EXPECT_EQ(a.windowTitle(), "SITUAZIONE PER ANNO DEL CLIENTE   | Tipo: TUTTO");
        EXPECT_FALSE(a.txt(1)->isEnabled());
        EXPECT_FALSE(a.txt(2)->isEnabled());
        EXPECT_EQ(a.txt(2)->text(), "ROSSI MARIO");
        EXPECT_TRUE(a.checkClose()->isChecked());
        EXPECT_TRUE(gAncheChiusi);
        EXPECT_EQ(a.combo1()->currentText(), "Lordo");
        EXPECT_EQ(gNettoLordo, "L");
        EXPECT_EQ(a.primaData(), dt(2022, 3, 1));
        MostraEAttiva(&a, 2);
        EXPECT_TRUE(a.cmdRp(1)->isVisible());
        EXPECT_FALSE(a.msgAspetta()->isVisible());
        QAbstractItemModel* m = a.tdbGrid1()->model();
        ASSERT_EQ(m->rowCount(), 5);
        // The grid shows 12 columns while a row has 14 cells, and the numbers differ: the
        // withdrawal is cell 3 but column 5, the invested amount cell 4 but column 6.
        EXPECT_EQ(m->columnCount(), 12);
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "ANNO");
        EXPECT_EQ(m->headerData(11, Qt::Horizontal).toString(), "%TIR >");
        EXPECT_EQ(m->index(4, 1).data().toString(), "Totali: ");

        // Negatives in red from "INV. EFFETT." on: the 2023 withdrawal is a negative invested.
        const int r2023 = 1;
        EXPECT_EQ(m->index(r2023, 6).data().toString(), FormattaImporto(-500, 12));
        EXPECT_EQ(m->index(r2023, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        // From the invested column on, an amount that is not negative gets an explicit black, not
        // a missing colour.
        EXPECT_EQ(m->index(0, 7).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
        // The withdrawal column itself keeps the grid's own colour.
        EXPECT_FALSE(m->index(r2023, 5).data(Qt::ForegroundRole).isValid());

        // Net, then "Marriage": computed again on the same years.
        a.combo1()->setCurrentIndex(0);
        // QComboBox does not emit activated when the index is set from code, so the test emits it
        // as a user's choice would.
        emit a.combo1()->activated(0);
        EXPECT_EQ(gNettoLordo, "N");
        // With the work table emptied, the five rows found after the click can come only from a
        // new computation.
        esegui("DELETE FROM main.PrtCorpo");
        Clicca(a.check1());
        EXPECT_TRUE(gMarriage);
        EXPECT_EQ(a.tdbGrid1()->model()->rowCount(), 5);
        EXPECT_EQ(a.primaData(), dt(2022, 3, 1));
        Clicca(a.cmdRp(0));
    }
    EXPECT_FALSE(gAncheChiusi);
    EXPECT_FALSE(gMarriage);
    // The two flags go back to what they were, but the net or gross choice made on the screen
    // outlives it.
    EXPECT_EQ(gNettoLordo, "N");
}

TEST_F(RendimentoAnnuoTest, WithoutAClientTheBoxesNameOneAndTellErrorsOneAndTwo)
{
    gCodCliente = 0;
    SitAnnua a;
    MostraEAttiva(&a, 2);
    EXPECT_TRUE(a.txt(1)->isEnabled());
    EXPECT_FALSE(a.tdbGrid1()->isVisible());
    EXPECT_FALSE(a.cmdRp(1)->isVisible());

    // The answer is queued before the box is left, because the check opens its message while the
    // focus is moving.
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    Scrivi(a.txt(1), "77");
    Lascia(a.txt(1), 4);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(1));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_FALSE(a.tdbGrid1()->isVisible());

    Scrivi(a.txt(1), "11");
    Lascia(a.txt(1), 4);
    EXPECT_EQ(a.txt(2)->text(), "BIANCHI LUCA");
    EXPECT_TRUE(a.tdbGrid1()->isVisible());
    // Client 11 starts in 2024, so the number of rows follows the client's first movement.
    EXPECT_EQ(a.tdbGrid1()->model()->rowCount(), 3);  // 2024, 2025, totals
    EXPECT_EQ(a.primaData(), dt(2024, 5, 1));
    // The code accepted, the next box left is not checked.
    a.txt(2)->setFocus();
    // Focus changes are handled through the event loop; these rounds let them finish before the
    // text is typed.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    Scrivi(a.txt(2), "NESSUNO");
    Lascia(a.txt(2), 4);
    // Still the one message of code 77: the unknown name went through unchecked.
    EXPECT_EQ(risposte.quanti(), 1);

    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    a.txt(2)->setFocus();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    // The same name again. The skip was good for one exit, so this time the check runs and tells
    // error 2.
    Scrivi(a.txt(2), "NESSUNO");
    Lascia(a.txt(2), 4);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(2));
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(RendimentoAnnuoTest, TheListTypeOfSlotThreeComputesAgainAndThePrintComparesItsText)
{
    // Both folders end with a slash because file names are appended to them as plain text.
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    // The report file of the source tree is printed, so a change to its layout shows up in the
    // lines compared below.
    const QByteArray rpt = sorgente("reports/SitAnnua.rpt");
    ASSERT_FALSE(rpt.isEmpty());
    dati.scrivi("report/SitAnnua.rpt", rpt);
    CaricaTabellaModuli();
    gTipoStampa = "V";
    PEOpenEngine();
    LeggiCliente(10);
    SitAnnua a;
    MostraEAttiva(&a, 2);

    ModaleScriptata modali;
    // Queued before the click, which does not return until the dialog has closed. The handler
    // plays the user: it checks the slot asked for, writes the new type and reports a choice.
    modali.poi([](QDialog* d) {
        auto* tipi = qobject_cast<GesTipEC*>(d);
        EXPECT_NE(tipi, nullptr);
        if (tipi) EXPECT_EQ(tipi->contesto(), 3);
        gTipoEC[3] = "AZIONI";
        // The value 1 tells the screen that a type was chosen. The screen has to set it back to 0,
        // as checked after the click.
        gNumErrore = 1;
        return 1;
    });
    // Emptied so that rows in the grid afterwards prove the new type was computed.
    esegui("DELETE FROM main.PrtCorpo");
    Clicca(a.cmdRp(2));
    EXPECT_EQ(modali.mostrate(), QStringList{"GesTipEC"});
    EXPECT_EQ(a.windowTitle(), "SITUAZIONE PER ANNO DEL CLIENTE   | Tipo: AZIONI");
    EXPECT_GT(a.tdbGrid1()->model()->rowCount(), 0);
    EXPECT_EQ(gNumErrore, 0);
    gTipoEC[3] = "TUTTO";

    // The type was put back by hand, without the dialog, so the rows must be computed again before
    // printing; otherwise the print would still show the other type's figures.
    a.CalcolaRendimentoAnnuo();
    const QString pdf = dati.radice() + "sitannua.pdf";
    // The PDF output is set just around the print and cleared right after, so that no later print
    // writes to the same file.
    ImpostaUscitaPdf(pdf);
    Clicca(a.cmdRp(1));
    ImpostaUscitaPdf(QString());
    PECloseEngine();
    const QString testo = TestoPdf(pdf);
    ASSERT_FALSE(testo.isEmpty());
    for (const QString& atteso : {QStringLiteral("Statistiche: Rendimento annuo"), QStringLiteral("ROSSI MARIO"),
                                  QStringLiteral("SALDO INIZ."), QStringLiteral("%TIR >"), QStringLiteral("Totali:"),
                                  QStringLiteral("2022"), QStringLiteral("2025"), QStringLiteral("1.100,00"),
                                  QStringLiteral("840,00")})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
    // Each year's line carries its cells in the grid's order.
    const QStringList linee = testo.split('\n');
    // Finds the first line that begins with the given text and squeezes its runs of spaces to one,
    // so the comparison does not depend on column widths. A missing line gives an empty string,
    // which fails the comparison.
    const auto linea = [&](const QString& inizio) {
        for (const QString& l : linee)
            if (l.trimmed().startsWith(inizio)) return l.simplified();
        return QString();
    };
    // Columns without a figure leave no trace on the line: 2022 has no opening balance and no
    // withdrawal, so 1000 paid in, 1000 invested and the closing 1100 follow the year directly.
    // The percentage appears twice because in the first year the yearly and the cumulative figures
    // cover the same movements.
    EXPECT_EQ(linea("2022"), "2022 1.000,00 1.000,00 1.100,00 10,00 10,00 " +
                                 FormattaNumero(TirClientePeriodo(dt(2022, 1, 1), dt(2022, 12, 31), 3), "#,###,###,##0.00") +
                                 " " + FormattaNumero(TirClientePeriodo(0, dt(2022, 12, 31), 3), "#,###,###,##0.00"));
    EXPECT_EQ(linea("Totali:"), "Totali: 1.000,00 500,00");
}

TEST_F(RendimentoAnnuoTest, F12OfTheSituationOpensTheYearlyReturnOnItsClient)
{
    esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
    gCodCliente = 10;
    // Saved here because this fixture, unlike the globals it restores in TearDown, does not keep
    // the function code.
    const int funzione = gCodFunzione;
    gCodFunzione = 0;
    SitCliente sc;
    MostraEAttiva(&sc, 3);
    ModaleScriptata modali;
    // The handler runs while F12 is still being handled, so it can look at the screen before it
    // closes. The code in the first box shows that the client was handed over.
    modali.poi([](QDialog* d) {
        auto* a = qobject_cast<SitAnnua*>(d);
        EXPECT_NE(a, nullptr);
        if (a) EXPECT_EQ(a->txt(1)->text(), "10");
        return 0;
    });
    QTest::keyClick(&sc, Qt::Key_F12);
    EXPECT_EQ(modali.mostrate(), QStringList{"SitAnnua"});
    gCodFunzione = funzione;
}
