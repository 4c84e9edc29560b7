// The figures of the balance export: totals from a date, the yearly gain of a category, the
// unit values of the period, the mandates of a product, the average cost and the weekly series.
#include "FixtureSituazione.h"

#include "situation/CalcoloTir.h"
#include "situation/FigureEsportazione.h"
#include "support/PassiMotore.h"

#include <QSqlQuery>

namespace {

// Base for the tests of the exported figures. It fixes the gross and net switches to known values
// and puts the previous ones back afterwards, as they are globals that outlive a test.
struct FigureTest : SituazioneTest {
    // These initialisers run when the test object is built, before SetUp changes the globals, so
    // they hold the values to restore.
    bool lordoPrima = gLordo, chiusiPrima = gAncheChiusi;
    QString nettoLordoPrima = gNettoLordo, percAssPrima = gPercAss;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        gLordo = true;
        gNettoLordo = QStringLiteral("L");
        gPercAss = QStringLiteral("I");
        gAncheChiusi = false;
        // PNOP is there to have no price row, and PB to give a second category, BIL, beside that
        // of PA.
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PNOP', 'SENZA PREZZO', 'AZI', 'A', 'EUR', '5'), ('PB', 'AZIONARIO B', 'BIL', 'A', 'EUR', '4')");
    }
    void TearDown() override
    {
        gLordo = lordoPrima;
        gNettoLordo = nettoLordoPrima;
        gPercAss = percAssPrima;
        gAncheChiusi = chiusiPrima;
        SituazioneTest::TearDown();
    }
    // Writes to the archive table, while lavoro() fills the working table directly. The amount is
    // gross, with the expenses included.
    void mov(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0)
    {
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote, spese);
    }
    void settimana(int data, const QString& prodotto, const QString& tipo, const QString& segno, double importo,
                   double quote, double spese = 0)
    {
        EsitoDb r = gDbLavoro.Execute(
            "INSERT INTO main.MovWeek (MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, ProdCodice, CauTipo,"
            " CauSegno) VALUES (?, ?, ?, ?, 0, ?, ?, ?)",
            {data, importo, quote, spese, prodotto, tipo, segno});
        // ASSERT leaves only this helper, not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // The condition is pasted into the WHERE clause as written. A query that gives no row returns
    // -1, so it cannot pass for a count of 0.
    int righeSaldo(const QString& condizione = QStringLiteral("1 = 1"))
    {
        QSqlQuery q = gDbLavoro.Query("SELECT COUNT(*) FROM main.MovCliSaldo WHERE " + condizione);
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// ---- SaldoTotaleAllaData ----------------------------------------------------------------------

struct FixtureSaldo : FigureTest {
    void SetUp() override
    {
        FigureTest::SetUp();
        // M1 holds 110 units at 12 on the valuation date, after each of the four flow classes.
        mandato("M1", "PA");
        // Units run 100 + 30 - 10 - 10 = 110. Each movement has its own expenses, so the net
        // figures differ on every line.
        mov("M1", dt(2024, 2, 1), "VER", 1000, 100, 10);
        mov("M1", dt(2024, 3, 1), "TRI", 300, 30, 3);
        mov("M1", dt(2024, 4, 1), "TRU", 100, 10, 1);
        mov("M1", dt(2024, 6, 1), "RIS", 200, 10, 2);
        // M2 is closed: paid in and wholly withdrawn.
        mandato("M2", "PA");
        mov("M2", dt(2024, 2, 1), "VER", 500, 50);
        mov("M2", dt(2024, 5, 1), "LIQ", 600, 50);
        // A product of class "0" never enters.
        mandato("M3", "PB0");
        // The amount and the price are large on purpose: 900 units at 1000 would be plain to see
        // in the total if this mandate got in.
        mov("M3", dt(2024, 2, 1), "VER", 9000, 900);
        prezzo("PA", dt(2024, 12, 31), 12);
        prezzo("PB0", dt(2024, 12, 31), 1000);
    }
};

TEST_F(FixtureSaldo, TotalsOfTheOpenMandatesOnly)
{
    bool ok = false;
    // The balance is 110 × 12 = 1320. Withdrawals print as positive and outgoing transfers with a
    // minus, and the transfer total is 300 - 100 = 200. The 500 paid into M2 is missing because
    // that mandate is closed.
    EXPECT_EQ(SaldoTotaleAllaData(s, QStringLiteral("01/01/1900"), &ok).toStdString(),
              "Saldo Totale;;1.320,00;Versato;1.000,00;Prelev.;200,00;Trasf. +;300,00;Trasf. -;-100,00;"
              "Trasf. Tot.;200,00");
    EXPECT_TRUE(ok);
    EXPECT_EQ(gTabTransitorio, QStringLiteral("MovCliente"));
    EXPECT_EQ(righeSaldo(QStringLiteral("MovTipo = 'S'")), 0);  // no opening balances from 1900
    // Four rows of M1, two of M2 and one of M3: closed mandates and class "0" are left out of the
    // sums, not out of the table.
    EXPECT_EQ(righeSaldo(), 7);  // the table keeps its rows, class "0" included
}

TEST_F(FixtureSaldo, ClosedMandateAddsItsFlowsWhenChiusiIsTicked)
{
    // M2 brings its flows in, 1000 + 500 paid and 200 + 600 withdrawn. The balance stays the same
    // because its units come to 50 - 50 = 0.
    s.chiusi = true;
    EXPECT_EQ(SaldoTotaleAllaData(s, QStringLiteral("01/01/1900")).toStdString(),
              "Saldo Totale;;1.320,00;Versato;1.500,00;Prelev.;800,00;Trasf. +;300,00;Trasf. -;-100,00;"
              "Trasf. Tot.;200,00");
}

TEST_F(FixtureSaldo, NetAmountsWithoutGross)
{
    // Each flow loses its own expenses: 1000 - 10, 200 - 2, 300 - 3 and 100 - 1. The balance comes
    // from units and price, so it does not move.
    gLordo = false;
    EXPECT_EQ(SaldoTotaleAllaData(s, QStringLiteral("01/01/1900")).toStdString(),
              "Saldo Totale;;1.320,00;Versato;990,00;Prelev.;198,00;Trasf. +;297,00;Trasf. -;-99,00;"
              "Trasf. Tot.;198,00");
}

TEST_F(FixtureSaldo, AnyOtherDateAddsOpeningBalancesThere)
{
    // The movements of 1 February and 1 March fall before this start, so they survive only as
    // opening rows and no row keeps an earlier date.
    SaldoTotaleAllaData(s, QStringLiteral("15/03/2024"));
    EXPECT_GT(righeSaldo(QStringLiteral("MovTipo = 'S'")), 0);
    EXPECT_EQ(righeSaldo(QStringLiteral("MovData < ") + QString::number(dt(2024, 3, 15))), 0);
}

TEST_F(FigureTest, SaldoWithoutMovementsGivesZeroes)
{
    // The labels and separators are written even with nothing to add up, and a zero outgoing
    // transfer carries no minus.
    EXPECT_EQ(SaldoTotaleAllaData(s, QStringLiteral("01/01/1900")).toStdString(),
              "Saldo Totale;;0,00;Versato;0,00;Prelev.;0,00;Trasf. +;0,00;Trasf. -;0,00;Trasf. Tot.;0,00");
}

TEST_F(FigureTest, ProductWithoutPriceCountsItsUnitsToTwoDecimals)
{
    mandato("M1", "PNOP");
    mov("M1", dt(2024, 2, 1), "VER", 10.555, 10.555);
    // Without a price the units count as if at 1, so 10.555 units give 10,56.
    EXPECT_TRUE(SaldoTotaleAllaData(s, QStringLiteral("01/01/1900")).startsWith(QStringLiteral("Saldo Totale;;10,56;")));
}

// ---- PercAssolutaCategoria ---------------------------------------------------------------------

struct FixturePercentuale : FigureTest {
    void SetUp() override
    {
        FigureTest::SetUp();
        // 100 units worth 10 at the end of 2004, 500 paid in 2005, 150 units worth 12 at its end.
        mandato("M1", "PA");
        mov("M1", dt(2004, 6, 1), "VER", 1000, 100);
        mov("M1", dt(2005, 3, 1), "VER", 500, 50, 10);
        prezzo("PA", dt(2004, 12, 31), 10);
        prezzo("PA", dt(2005, 12, 31), 12);
        // Later than the end of 2005, so the year is valued in full; an earlier date would pull
        // the end back.
        s.dataUltimiIndici = dt(2006, 1, 10);
    }
};

TEST_F(FixturePercentuale, GainOverTheEffectiveInvestedWithTheOpeningValue)
{
    // The end value is 150 × 12 = 1800 and the invested amount is the opening 100 × 10 plus the
    // 500 paid, so the gain is 300 / 1500. The call also leaves these operands in the gTir globals
    // checked below.
    EXPECT_EQ(PercAssolutaCategoria(s, QStringLiteral("AZI"), dt(2005, 1, 1), dt(2005, 12, 31)).toStdString(),
              "20,00");
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 1800);
    EXPECT_DOUBLE_EQ(gTirInvestitoEffettivo, 1500);
    EXPECT_DOUBLE_EQ(gTirBaseVersato, 1500);
}

TEST_F(FixturePercentuale, NetModeTakesTheNetPayment)
{
    // This switch decides here, not gLordo, which is still true from SetUp. Only the payment is
    // reduced by its expenses; the opening value stays at 1000.
    gNettoLordo = QStringLiteral("N");
    // 1800 - (1000 + 490) = 310 on 1490.
    EXPECT_EQ(PercAssolutaCategoria(s, QStringLiteral("AZI"), dt(2005, 1, 1), dt(2005, 12, 31)).toStdString(),
              "20,81");
}

TEST_F(FixturePercentuale, YearsBeforeTheFirstMovementAndOtherCategoriesGiveZero)
{
    // With nothing to measure the answer is a bare "0", not "0,00".
    EXPECT_EQ(PercAssolutaCategoria(s, QStringLiteral("AZI"), dt(2003, 1, 1), dt(2003, 12, 31)).toStdString(), "0");
    EXPECT_EQ(PercAssolutaCategoria(s, QStringLiteral("BIL"), dt(2005, 1, 1), dt(2005, 12, 31)).toStdString(), "0");
}

TEST_F(FixturePercentuale, MovementOfTwoHolderRowsCountsOnce)
{
    gMarriage = true;
    // Client 10 now reaches M1 both as its holder and through the joint row. Each movement must
    // still enter the sums once, so the result is the same as without the joint row.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 77, 10)");
    EXPECT_EQ(PercAssolutaCategoria(s, QStringLiteral("AZI"), dt(2005, 1, 1), dt(2005, 12, 31)).toStdString(),
              "20,00");
}

TEST_F(FixturePercentuale, EndHeldToTheLatestPriceDate)
{
    prezzo("PA", dt(2005, 6, 30), 11);
    // The requested end, 31/12/2005, is later than the last price date, so the price of 12 is not
    // used.
    s.dataUltimiIndici = dt(2005, 6, 30);
    // 150 × 11 = 1650 on 1500.
    EXPECT_EQ(PercAssolutaCategoria(s, QStringLiteral("AZI"), dt(2005, 1, 1), dt(2005, 12, 31)).toStdString(),
              "10,00");
}

// ---- IndiciInizioFine ------------------------------------------------------------------------

TEST_F(FigureTest, UnitValuesAtBothEndsBlankWithoutPrice)
{
    prezzo("PA", dt(2024, 1, 1), 10);
    prezzo("PA", dt(2024, 12, 31), 12.5);
    // The string opens with a separator, followed by the price at the start and at the end of the
    // period. A missing price leaves its place blank instead of printing 0,00, which would look
    // like a real price.
    EXPECT_EQ(IndiciInizioFine(s, QStringLiteral("PA")).toStdString(), ";10,00;12,50");
    EXPECT_EQ(IndiciInizioFine(s, QStringLiteral("PNOP")).toStdString(), ";;");
}

// ---- CostoMedioMandato and InvestitoEffettivoProdotto -------------------------------------------

struct CasoCosto {
    const char* nome;
    bool lordo;
    // True divides what was paid in by the units bought; false takes the sales off both the amount
    // and the units first.
    bool soloPositivi;
    const char* atteso;
};

TEST_F(FigureTest, AverageCostTable)
{
    // 100 units for 1 000 net (1 010 gross), 40 sold for 480; the sale after the valuation date
    // does not count.
    mandato("M1", "PA");
    mov("M1", dt(2024, 2, 1), "VER", 1010, 100, 10);
    mov("M1", dt(2024, 5, 1), "RIS", 480, 40, 5);
    mov("M1", dt(2025, 2, 1), "RIS", 100, 10);
    // Expenses weigh on opposite sides in the two modes. Net takes the payment without them, 1010
    // - 10, and the sale in full, 480; gross takes the payment in full, 1010, and the sale less
    // its expenses, 480 - 5.
    const CasoCosto casi[] = {
        {"net, units bought", false, true, "10,000"},         // 1000 / 100
        {"net, units held", false, false, "8,667"},           // (1000 - 480) / 60
        {"gross, units bought", true, true, "10,100"},        // 1010 / 100
        {"gross, units held", true, false, "8,917"},          // (1010 - 475) / 60
    };
    for (const CasoCosto& c : casi) {
        gLordo = c.lordo;
        gCostoMedioPositivi = c.soloPositivi;
        EXPECT_EQ(CostoMedioMandato(s, QStringLiteral("M1")).toStdString(), c.atteso) << c.nome;
    }
}

TEST_F(FigureTest, AverageCostCountsTwoIdenticalInstalmentsTwice)
{
    mandato("M1", "PA");
    // The first two payments differ only in their date, so a sum over distinct amounts and units
    // would merge them.
    mov("M1", dt(2024, 2, 1), "VER", 500, 50);
    mov("M1", dt(2024, 3, 1), "VER", 500, 50);
    mov("M1", dt(2024, 4, 1), "VER", 300, 20);
    // 1300 / 120, not 800 / 70.
    EXPECT_EQ(CostoMedioMandato(s, QStringLiteral("M1")).toStdString(), "10,833");
    // Nothing was sold, so units bought and units held are both 120 and the two modes agree.
    gCostoMedioPositivi = true;
    EXPECT_EQ(CostoMedioMandato(s, QStringLiteral("M1")).toStdString(), "10,833");
}

TEST_F(FigureTest, AverageCostWithoutUnitsIsZero)
{
    mandato("M1", "PA");
    mov("M1", dt(2024, 2, 1), "VER", 500, 50);
    mov("M1", dt(2024, 3, 1), "LIQ", 600, 50);
    // Buying 50 and liquidating 50 leaves no units to divide by; the result is zero, as it is for
    // a mandate that does not exist.
    EXPECT_EQ(CostoMedioMandato(s, QStringLiteral("M1")).toStdString(), "0,000");
    EXPECT_EQ(CostoMedioMandato(s, QStringLiteral("NESSUNO")).toStdString(), "0,000");
}

TEST_F(FigureTest, EffectiveInvestedOfTheProductHeldByTheClient)
{
    mandato("M1", "PA");
    mov("M1", dt(2024, 2, 1), "VER", 1010, 100, 10);
    mov("M1", dt(2024, 3, 1), "TRI", 200, 20);
    mov("M1", dt(2024, 5, 1), "RIS", 480, 40, 5);
    mov("M1", dt(2024, 6, 1), "TRU", 100, 10, 1);
    mov("M1", dt(2025, 1, 1), "VER", 5000, 500);  // after the valuation date
    mandato("M9", "PA", 55);                       // somebody else's
    mov("M9", dt(2024, 2, 1), "VER", 7000, 700);
    // Transfers count like payments and withdrawals. Gross, 1010 + 200 came in and (480 - 5) +
    // (100 - 1) went out; net, (1010 - 10) + 200 came in and 480 + 100 went out.
    EXPECT_EQ(InvestitoEffettivoProdotto(s, QStringLiteral("PA")).toStdString(), "636,00");  // 1210 - 574
    gLordo = false;
    EXPECT_EQ(InvestitoEffettivoProdotto(s, QStringLiteral("PA")).toStdString(), "620,00");  // 1200 - 580
}

// ---- DettaglioMandatiProdotto ------------------------------------------------------------------

struct FixtureDettaglio : FigureTest {
    // Stores the rate of a mandate, which the detail reads from this table instead of working it
    // out.
    void risultato(int codice, const QString& mandato, double tasso)
    {
        EsitoDb r = gDbLavoro.Execute("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinRlordo) VALUES (?, ?, ?)",
                                      {codice, mandato, tasso});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // The mandate needs its movement in both the working table and the archive, plus a rate row.
    // Each one holds 100 units for 1000.
    void mandatoCon(const QString& m, int data, double tasso, int codice)
    {
        mandato(m, "PA");
        lavoro(m, data, "VER", 1000, 100);
        mov(m, data, "VER", 1000, 100);
        risultato(codice, m, tasso);
    }
};

TEST_F(FixtureDettaglio, OneMandateGivesItsSevenFieldsAndFourteenEmpty)
{
    prezzo("PA", dt(2024, 2, 1), 10);
    mandatoCon("M1", dt(2024, 2, 1), 5.256, 1);
    // The rate 5.256 prints as 5,26 and the average cost is 1000 / 100. Three groups of seven
    // fields are always laid out, so one mandate leaves two groups, fourteen fields, empty.
    EXPECT_EQ(DettaglioMandatiProdotto(s, QStringLiteral("PA")).toStdString(),
              ";335;5,26;10,000;1000,00;M1;01/02/24;10;" + std::string(14, ';'));
}

TEST_F(FixtureDettaglio, AtMostThreeMandatesWithARate)
{
    prezzo("PA", dt(2024, 1, 1), 10);
    mandatoCon("M1", dt(2024, 2, 1), 1, 1);
    // Rounds to 0,00, so this mandate is skipped and M3 takes the second group.
    mandatoCon("M2", dt(2024, 3, 1), 0.004, 2);  // no rate to two decimals
    mandatoCon("M3", dt(2024, 4, 1), 3, 3);
    mandatoCon("M4", dt(2024, 5, 1), 4, 4);
    mandatoCon("M5", dt(2024, 6, 1), 5, 5);
    const QStringList campi = DettaglioMandatiProdotto(s, QStringLiteral("PA")).split(QLatin1Char(';'));
    // Checked before the fields are indexed. The leading separator shifts everything by one, so
    // the mandate codes stand at 5, 12 and 19, seven apart.
    ASSERT_EQ(campi.size(), 23);  // ";" and 21 fields, each followed by ";"
    EXPECT_EQ(campi[5], QStringLiteral("M1"));
    // The sum covers all five mandates at 1000 each, including M2 with no rate and M5, which finds
    // no free group.
    EXPECT_EQ(campi[4], QStringLiteral("5000,00"));  // the product's invested amount, first only
    EXPECT_EQ(campi[12], QStringLiteral("M3"));
    EXPECT_EQ(campi[11], QString());
    EXPECT_EQ(campi[19], QStringLiteral("M4"));
    // With closed mandates included a zero rate no longer excludes M2, which moves into the second
    // group.
    s.chiusi = true;
    EXPECT_EQ(DettaglioMandatiProdotto(s, QStringLiteral("PA")).split(QLatin1Char(';'))[12], QStringLiteral("M2"));
}

TEST_F(FixtureDettaglio, ProductWithoutMandatesGivesEmptyFields)
{
    // The 22 separators are as many as in a filled row, so the columns that follow in the export
    // keep their place.
    EXPECT_EQ(DettaglioMandatiProdotto(s, QStringLiteral("PB")).toStdString(), std::string(22, ';'));
}

// ---- Weekly figures --------------------------------------------------------------------------

TEST_F(FigureTest, WeekWithoutRowsGivesZero)
{
    EXPECT_EQ(ValoreSettimana(dt(2024, 3, 4)), 0);
    EXPECT_EQ(MovimentatoSettimana(dt(2024, 3, 4)), 0);
}

TEST_F(FigureTest, WeeklyValueAndPayments)
{
    const int w = dt(2024, 3, 4);
    prezzo("PA", dt(2024, 3, 1), 10);
    prezzo("PB", dt(2024, 3, 1), 2);
    // The tail of 0.0004 units tests the rounding: 10.0004 - 3 counts as 7 units before the price
    // is applied, otherwise the value below would be 60.004.
    settimana(dt(2024, 2, 1), "PA", "V", "+", 100, 10.0004);
    settimana(dt(2024, 2, 5), "PA", "P", "-", 30, 3);
    settimana(dt(2024, 2, 6), "PB", "V", "-", 10, 5);  // negative units count negatively
    settimana(w, "PA", "V", "+", 1000, 100, 10);        // from w on: not in the value
    settimana(w + 3, "PA", "P", "-", 200, 20);
    settimana(w + 6, "PA", "T", "+", 700, 70);           // a transfer is no payment
    settimana(w + 7, "PA", "V", "+", 50, 5);             // next week
    EXPECT_DOUBLE_EQ(ValoreSettimana(w), 60);             // 7 × 10 - 5 × 2
    // Payments less withdrawals from w to w + 6: 1000 - 200. Net of expenses the payment is 990,
    // hence 790.
    EXPECT_DOUBLE_EQ(MovimentatoSettimana(w), 800);
    gLordo = false;
    EXPECT_DOUBLE_EQ(MovimentatoSettimana(w), 790);
}

// The one pass gives every week what the per-week reads give: rows on the first and last day of
// a week, codes in two cases and none, a sign that is neither, gross and net.
TEST_F(FigureTest, WeeklySeriesInOnePassEqualsEachWeekRead)
{
    const int primo = dt(2024, 1, 1);
    // Prices alternate between PB and PA every five days, so the price in force changes while the
    // series runs.
    for (int k = 0; k < 30; ++k) prezzo(k % 2 ? "PA" : "PB", primo + 5 * k, 10 + k * 0.37);
    const char* prodotti[] = {"PA", "pa", "PB", "PNOP", ""};
    const char* segni[] = {"+", "-", "+", "=", "+", "-"};
    const char* tipi[] = {"V", "P", "T", "v", "X", "p"};
    // Five products against six types and signs give 30 pairings, each met twice in 60 rows. Steps
    // of three days reach every day of the week; the first rows precede the series and its last
    // three weeks have none.
    for (int k = 0; k < 60; ++k)
        settimana(primo - 10 + 3 * k, prodotti[k % 5], tipi[k % 6], segni[k % 6], 100 + k * 1.01, 1 + k * 0.1234,
                  k % 4);
    // Names neither product, type nor sign, so those columns take their defaults.
    EXPECT_TRUE(gDbLavoro.Execute("INSERT INTO main.MovWeek (MovData, MovQuote, MovImporto) VALUES (?, 2, 3)",
                                  {primo + 20}).ok);
    for (const bool lordo : {true, false}) {
        gLordo = lordo;
        const auto serie = SerieSettimane(primo, primo + 7 * 26);
        // Both end weeks are included, hence 26 + 1.
        ASSERT_EQ(serie.size(), 27u);
        for (size_t i = 0; i < serie.size(); ++i) {
            const int w = primo + 7 * int(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(serie[i].data, w);
            // The comparison is exact, not approximate: the single pass has to add and round just
            // as the weekly reads do.
            EXPECT_EQ(serie[i].saldo, ValoreSettimana(w));
            EXPECT_EQ(serie[i].movimentato, MovimentatoSettimana(w));
        }
    }
    // An end before the start gives an empty series, not an error.
    EXPECT_TRUE(SerieSettimane(primo, primo - 1).empty());
}

// Twice the weeks with twice the rows make about twice the work, not four times.
TEST_F(FigureTest, WeeklySeriesWorkGrowsWithRowsPlusWeeks)
{
    const int primo = dt(2010, 1, 4);
    prezzo("PA", primo - 1, 10);
    auto passi = [&](int settimane) {
        EXPECT_TRUE(gDbLavoro.Execute("DELETE FROM main.MovWeek WHERE 1").ok);
        Transazione t;
        // Two rows a week, three days apart, cover six days for every seven of the series, so all
        // the rows fall inside it.
        for (int k = 0; k < 2 * settimane; ++k) settimana(primo + 3 * k, "PA", "V", "+", 100, 1);
        EXPECT_TRUE(t.commit().ok);
        // Built after the commit, so the inserts are not counted, only the reading of the series.
        PassiMotore p;
        const auto serie = SerieSettimane(primo, primo + 7 * (settimane - 1));
        EXPECT_EQ(serie.size(), size_t(settimane));
        return p.passi();
    };
    const long long corta = passi(200), lunga = passi(400);
    // Work that follows rows plus weeks gives a ratio near 2, and work that follows their product
    // gives 4; 2.5 tells the two apart with some margin.
    EXPECT_LT(double(lunga), 2.5 * double(corta)) << corta << " steps for 200 weeks, " << lunga << " for 400";
}

} // namespace
