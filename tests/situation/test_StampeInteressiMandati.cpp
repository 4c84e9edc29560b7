// The average interest's stretches and print tables, and the mandate print's work table.
#include "situation/FixtureSituazione.h"

#include "app/Stampe.h"
#include "app/Utilita.h"
#include "situation/GrigliaSituazione.h"
#include "situation/StampeInteressiMandati.h"
#include "situation/ValutazioneSituazione.h"
#include "support/LetturaNegata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>

namespace {

// Checks how capital movements become average-interest stretches, and how the interest and
// liquidation prints fill their work tables. The plain tests pass movement lists straight to
// TrattiInteressiMedi. The fixture tests seed the situation's rows, movements and prices, build
// the grid from them, hand both to RiempiInteressiMedi and read back PrtTesta and PrtCorpo. Grid
// and print draw on the same situation state, so the data must be in place before the grid is
// filled. Failure tests leave a marker or earlier rows in the table and check that they survive.
MovimentoInteressiMedi mov(int data, double importo, const char* segno, const char* tipo) {
    return {data, importo, QString::fromLatin1(segno), QString::fromLatin1(tipo)};
}

// One expected row. The daily share and the percentage are not held here, because the test works
// them out from giorni and capitale.
struct TrattoAtteso {
    int data;
    // QVariant keeps "no amount" apart from zero: a payment has 0.0 in uscita, while a movement
    // that is neither in nor out leaves both fields null.
    QVariant uscita, entrata;
    double capitale;
    int giorni;
};

struct CasoTratti {
    const char* nome;
    std::vector<MovimentoInteressiMedi> movimenti;
    std::vector<TrattoAtteso> attesi;
};

// A movement's day belongs to the stretch it closes and to the one it opens. In the first case
// 10/01 to 01/03 gives 52 days and 01/03 to 31/12 gives 306, so the two add up to 358 over a span
// of 357 days. In the transfer case no row covers 01/03 to 01/06, and the capital goes from 1000
// to 1500 without the 300 transferred.
TEST(TrattiInteressiMedi, OneRowPerStretchOfCapital) {
    const int d1 = dt(2024, 1, 10), d2 = dt(2024, 3, 1), d3 = dt(2024, 6, 1), fine = dt(2024, 12, 31);
    const QList<CasoTratti> casi{
        {"payment then withdrawal: both days counted",
         {mov(d1, 1000, "+", "V"), mov(d2, 400, "-", "P")},
         {{d1, 0.0, 1000.0, 1000, d2 - d1 + 1}, {d2, 400.0, 0.0, 600, fine - d2 + 1}}},
        {"a transfer between payments leaves its gap and the capital",
         {mov(d1, 1000, "+", "V"), mov(d2, 300, "+", "T"), mov(d3, 500, "+", "V")},
         {{d1, 0.0, 1000.0, 1000, d2 - d1 + 1}, {d3, 0.0, 500.0, 1500, fine - d3 + 1}}},
        {"a last transfer still closes and changes the capital",
         {mov(d1, 1000, "+", "V"), mov(d2, 300, "-", "T")},
         {{d1, 0.0, 1000.0, 1000, d2 - d1 + 1}, {d2, 300.0, 0.0, 700, fine - d2 + 1}}},
        {"a last movement of another sign leaves the capital and no amounts",
         {mov(d1, 1000, "+", "V"), mov(d2, 50, "=", "V")},
         {{d1, 0.0, 1000.0, 1000, d2 - d1 + 1}, {d2, QVariant(), QVariant(), 1000, fine - d2 + 1}}},
        {"no movement, no row", {}, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto t = TrattiInteressiMedi(c.movimenti, fine, 0.5);
        // A fatal check, because the loop below indexes both lists with the same i.
        ASSERT_EQ(t.size(), c.attesi.size());
        for (size_t i = 0; i < t.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(t[i].data, c.attesi[i].data);
            EXPECT_EQ(t[i].uscita, c.attesi[i].uscita);
            EXPECT_EQ(t[i].entrata, c.attesi[i].entrata);
            EXPECT_DOUBLE_EQ(t[i].capitale, c.attesi[i].capitale);
            EXPECT_EQ(t[i].giorni, c.attesi[i].giorni);
            EXPECT_DOUBLE_EQ(t[i].quota, Arrotonda(0.5 * t[i].giorni, 2));
            // The percentage comes from the unrounded share, not from quota: 0.5 x 52 days on 1000
            // is 2.60. Every expected capital in this table is above zero, so the division holds;
            // the zero case has its own test.
            EXPECT_DOUBLE_EQ(t[i].percentuale, Arrotonda(0.5 * t[i].giorni / t[i].capitale * 100, 2));
        }
    }
}

// With 1000 in and 1000 out the second stretch has no capital to divide by. The row must still
// appear, with 0 % and its full share: 1.25 x 306 days = 382.50.
TEST(TrattiInteressiMedi, AFullWithdrawalGivesAZeroPercentRow) {
    const int d1 = dt(2024, 1, 10), d2 = dt(2024, 3, 1), fine = dt(2024, 12, 31);
    const auto t = TrattiInteressiMedi({mov(d1, 1000, "+", "V"), mov(d2, 1000, "-", "P")}, fine, 1.25);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[1].capitale, 0);
    EXPECT_DOUBLE_EQ(t[1].percentuale, 0);
    EXPECT_DOUBLE_EQ(t[1].quota, Arrotonda(1.25 * (fine - d2 + 1), 2));
}

struct StampeSituazioneTest : SituazioneTest {
    RispostaScriptata risposte;
    // Read when the fixture object is built, which GoogleTest does anew for each test, so it holds
    // the value from before the test body changes the global.
    QString percAssPrima = gPercAss;

    void SetUp() override {
        SituazioneTest::SetUp();
        // The rows written by riga are of category AZI, and the grid's totals take in only
        // categories listed in TabCategorie.
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale) VALUES ('AZI', 'N', '1')");
    }
    // GoogleTest also runs this after a fatal assertion, so a test that stops halfway does not
    // pass its gPercAss on to the next one.
    void TearDown() override {
        gPercAss = percAssPrima;
        SituazioneTest::TearDown();
    }
    // Writes a valued row directly, without running the valuation. versato fills both the gross
    // and the net column, and the four FinT amounts stay at zero. The values are bound by
    // position: classe is the last parameter but the fifth value.
    void riga(int codice, const QString& mandato, const QString& prodotto, const QString& descrizione,
              double quote, double effettivo, double rnetto, double versato, const QString& classe = "5") {
        esegui("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes,"
               " FinBuoniCattivi, FinQuote, FinEffett, FinRNetto, FinVLordo, FinVNetto, FinTLordP, FinTLordN,"
               " FinTNettP, FinTNettN, FinMoneta, FinCategoria, FinGruppo, FinSaldoI)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 'EUR', 'AZI', 'A', 0)",
               {codice, mandato, prodotto, descrizione, classe, quote, effettivo, rnetto, versato, versato});
    }
    // The grid is a snapshot of the situation at the time of the call, so call it after seeding,
    // and after CalcolaSituazione where the test uses it.
    GrigliaSituazioneDati griglia() {
        GrigliaSituazioneDati d;
        RiempiGrigliaSituazione(s, LayoutSituazioneDaCampi(s, kLayoutSituazionePredefinito), 0, d);
        return d;
    }
};

TEST_F(StampeSituazioneTest, AverageInterestFillsHeaderAndStretches) {
    // 100 units at 12 on 31/12/2024 plus 10 of adjustments: 1210 over an invested 1000; the
    // class-0 row is left out of the totals.
    prezzo("PA", dt(2024, 1, 1), 10);
    prezzo("PA", dt(2024, 12, 31), 12);
    riga(1, "M1", "PA", "AZIONARIO A", 100, 1000, 10, 1000);
    riga(2, "M9", "PB0", "ESCLUSO", 50, 500, 0, 500, "0");
    lavoro("M1", dt(2024, 1, 1), "VER", 1000, 100);
    lavoro("M1", dt(2024, 7, 1), "RIS", 1000, 100);
    mandato("M1", "PA");
    s.dataInizioEffettiva = dt(2024, 1, 1);
    s.dataFineEffettiva = dt(2024, 12, 31);
    // Set by hand because the rows were inserted directly; without it RiempiInteressiMedi returns
    // false.
    s.situazionePronta = true;
    gPercAss = "I";
    ASSERT_TRUE(RiempiInteressiMedi(s, griglia(), "10", "ROSSI", 0));
    EXPECT_EQ(risposte.quanti(), 0);
    // TCampo10 is selected last, after TNumero1: index 9 below is TCampo11, the daily interest,
    // and index 11 is TCampo10, the rate.
    QSqlQuery t =
        gDbLavoro.Query("SELECT TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6, TCampo7, TCampo8,"
                        " TCampo9, TCampo11, TNumero1, TCampo10 FROM PrtTesta");
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), "10");
    EXPECT_EQ(t.value(2).toString(), "01/01/2024");
    EXPECT_EQ(t.value(3).toString(), "31/12/2024");
    EXPECT_EQ(t.value(4).toString(), " ");
    EXPECT_EQ(t.value(5).toString(), FormattaNumero(1000, "#,###,###,##0.00"));
    EXPECT_EQ(t.value(6).toString(), FormattaNumero(1210, "#,###,###,##0.00"));
    EXPECT_EQ(t.value(7).toString(), FormattaNumero(210, "#,###,###,##0.00"));
    EXPECT_EQ(t.value(8).toString(), FormattaNumero(21, "#,###,###,##0.00"));
    // 210 / 366 = 0.573770, with both end days of the leap year counted. The rounding to six
    // decimals comes first, and the stretches' interest is built on the rounded figure.
    const double giornaliero = Arrotonda(210.0 / 366, 6);
    EXPECT_EQ(t.value(9).toString(), QString::number(giornaliero, 'f', 6));
    EXPECT_EQ(t.value(10).toInt(), 366);
    // The rate of the grid's total row: the mandate was withdrawn whole, so it has none.
    EXPECT_EQ(t.value(11).toString(), FormattaNumero(0, "#,###,###,##0.00"));

    // The withdrawal empties the capital: its row has 0 % and the print goes on.
    QSqlQuery c = gDbLavoro.Query("SELECT CCampo1, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5, CNumero6"
                                  " FROM PrtCorpo ORDER BY CCampo1 DESC");
    // The dates are stored as dd/mm/yyyy text, so DESC compares characters. It puts July before
    // January here only because both dates share the same day.
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), "01/07/2024");
    EXPECT_DOUBLE_EQ(c.value(1).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(c.value(3).toDouble(), 0);
    EXPECT_EQ(c.value(4).toInt(), dt(2024, 12, 31) - dt(2024, 7, 1) + 1);
    EXPECT_DOUBLE_EQ(c.value(6).toDouble(), 0);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toString(), "01/01/2024");
    EXPECT_DOUBLE_EQ(c.value(2).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(c.value(3).toDouble(), 1000);
    EXPECT_EQ(c.value(4).toInt(), dt(2024, 7, 1) - dt(2024, 1, 1) + 1);
    // 0.573770 x 183 days = 104.99991, which rounds to 105.00.
    EXPECT_DOUBLE_EQ(c.value(5).toDouble(), Arrotonda(giornaliero * c.value(4).toInt(), 2));
    EXPECT_FALSE(c.next());
}

// A read that fails says so with the engine's reason and prints nothing.
TEST_F(StampeSituazioneTest, AverageInterestReadErrorIsTold) {
    prezzo("PA", dt(2024, 1, 1), 10);
    riga(1, "M1", "PA", "AZIONARIO A", 100, 1000, 10, 1000);
    lavoro("M1", dt(2024, 1, 1), "VER", 1000, 100);
    s.dataInizioEffettiva = dt(2024, 1, 1);
    s.dataFineEffettiva = dt(2024, 12, 31);
    s.situazionePronta = true;
    // A marker row: if the print emptied its table before the movements were read, this would be
    // gone.
    esegui("INSERT INTO main.PrtTesta (TCampo1) VALUES ('PRIMA')");
    mandato("M1", "PA");
    const GrigliaSituazioneDati d = griglia();
    // The totals come from the grid's fill; the movements are what the print reads.
    for (const auto& [tabella, colonna] : {std::pair{"MovCliente", "MovData"}}) {
        SCOPED_TRACE(tabella);
        // Reads of the column are refused while this object lives. The grid was built earlier, so
        // only the print meets the refusal.
        LetturaNegata negata(tabella, colonna);
        risposte.azzera();
        risposte.poi(MbRisposta::Ok, "ERRORE IN LETTURA MOVIMENTI");
        EXPECT_FALSE(RiempiInteressiMedi(s, d, "10", "ROSSI", 0));
        // Proves that the refused read was really attempted; a false result alone could have
        // another cause.
        EXPECT_GT(negata.negate(), 0);
        ASSERT_EQ(risposte.quanti(), 1);
        // "prohibited" is SQLite's own wording for a denied column, so the box must carry the
        // engine's text and not just a general message.
        EXPECT_TRUE(risposte.ultimo().testo.contains("prohibited")) << risposte.ultimo().testo.toStdString();
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "PRIMA");
    }
}

TEST_F(StampeSituazioneTest, AverageInterestWithoutASituationDoesNothing) {
    esegui("INSERT INTO main.PrtTesta (TCampo1) VALUES ('PRIMA')");
    // Gives the grid a row to show, so the first refusal below is not due to an empty situation.
    riga(1, "M1", "PA", "AZIONARIO A", 100, 1000, 10, 1000);
    // Not computed, or computed without a total group in the grid.
    s.situazionePronta = false;
    EXPECT_FALSE(RiempiInteressiMedi(s, griglia(), "10", "ROSSI", 0));
    s.situazionePronta = true;
    EXPECT_FALSE(RiempiInteressiMedi(s, GrigliaSituazioneDati{}, "10", "ROSSI", 0));
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "PRIMA");
    // Having no situation is not an error: unlike a failed read, it shows no message.
    EXPECT_EQ(risposte.quanti(), 0);
}

// The header of the print against the grid's last total row, for a situation valued from its
// movements: the invested amount, the saldo, the % ASS and the rate are the grid's.
TEST_F(StampeSituazioneTest, AverageInterestShowsTheGridsTotals) {
    struct Caso {
        const char* nome;
        // Run in the loop after the movements and holders are cleared, so that each case starts
        // from its own mandates.
        std::function<void()> semina;
        double investito, saldo, percAss;  // as the grid shows them
    };
    const QList<Caso> casi{
        // 100 units for 1000, half of them transferred out for 500, 50 worth 550: % ASS on what
        // was paid in (the net transfers are negative), 50 on 1000.
        {"an outgoing transfer", [this] {
             // The 50 units left at 11 make 550, against 1000 - 500 = 500 invested. A percentage
             // taken on the net 500 would be 10, so the expected 5 tells the two bases apart.
             mandato("M1", "PA");
             lavoro("M1", dt(2024, 1, 10), "VER", 1000, 100);
             lavoro("M1", dt(2024, 6, 1), "TRU", 500, 50);
         }, 500, 550, 5},
        // A mandate whose category is missing from TabCategorie is not in the grid's totals.
        {"a mandate of a category the grid does not list", [this] {
             // Counting M2 as well, 50 units at 10, would give 1500 invested and 1600 of saldo
             // instead of 1000 and 1100.
             mandato("M1", "PA");
             lavoro("M1", dt(2024, 1, 10), "VER", 1000, 100);
             esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi)"
                    " VALUES ('PZ', 'SENZA CATEGORIA', 'ZZZ', 'A', 'EUR', '5')");
             mandato("M2", "PZ");
             lavoro("M2", dt(2024, 1, 10), "VER", 500, 50);
             prezzo("PZ", dt(2024, 12, 31), 10);
         }, 1000, 1100, 10},
    };
    risposte.rispondiDefault(true);
    gPercAss = "V";
    prezzo("PA", dt(2024, 12, 31), 11);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("DELETE FROM main.MovCliente");
        esegui("DELETE FROM dati.Cointestatari");
        c.semina();
        s.dataFineEffettiva = s.dataValutazione;
        ASSERT_TRUE(CalcolaSituazione(s));
        const GrigliaSituazioneDati d = griglia();
        // Calling back() on an empty list is undefined, so this check has to be fatal.
        ASSERT_FALSE(d.righe.empty());
        const RigaGrigliaSituazione& totale = d.righe.back();
        ASSERT_EQ(totale.tipo, TipoRigaSituazione::TotaleGruppo);
        // Finds the cell through the layout, since a column's position depends on the layout and
        // not on its code. The code must be in the layout, because indexOf gives -1 otherwise.
        auto cella = [&](int codice) {
            return ConvertiNumero(totale.celle[d.layout.codici.indexOf(codice)].trimmed());
        };
        EXPECT_DOUBLE_EQ(cella(8), c.investito);
        EXPECT_DOUBLE_EQ(cella(10), c.saldo);
        EXPECT_DOUBLE_EQ(cella(14), c.percAss);
        const double tir = cella(15);
        // A zero rate would let the header comparison below pass even if the print never took the
        // rate from the grid.
        EXPECT_NE(tir, 0);

        ASSERT_TRUE(RiempiInteressiMedi(s, d, "10", "ROSSI", 0));
        QSqlQuery t = gDbLavoro.Query("SELECT TCampo6, TCampo7, TCampo8, TCampo9, TCampo10, TCampo11 FROM PrtTesta");
        ASSERT_TRUE(t.next());
        const QString formato = "#,###,###,##0.00";
        EXPECT_EQ(t.value(0).toString(), FormattaNumero(c.investito, formato));
        EXPECT_EQ(t.value(1).toString(), FormattaNumero(c.saldo, formato));
        EXPECT_EQ(t.value(2).toString(), FormattaNumero(c.saldo - c.investito, formato));
        EXPECT_EQ(t.value(3).toString(), FormattaNumero(c.percAss, formato));
        EXPECT_EQ(t.value(4).toString(), FormattaNumero(tir, formato));
        // The divisor is the whole period's 366 days, not the 357 from the first movement on
        // 10/01: 50 / 366 = 0.136612 in the first case.
        const double giornaliero = Arrotonda((c.saldo - c.investito) / 366, 6);
        EXPECT_EQ(t.value(5).toString(), QString::number(giornaliero, 'f', 6));
    }
}

TEST_F(StampeSituazioneTest, LiquidationRowsKeepQuotesAndFailLeavingTheTable) {
    riga(1, "M1", "PA", "AZIONARIO A", 100, 1000, 0, 1000);
    riga(2, "M2", "PTIT", "BTP", 10, 100, 0, 100);
    // Holds both SQL quote characters, so the name must come back unchanged whichever one delimits
    // text.
    const QString nome = QStringLiteral("D'ANGELO \"GINO\"");
    ASSERT_TRUE(RiempiLiquidazioni(nome, " ", 10).ok);
    QSqlQuery q =
        gDbLavoro.Query("SELECT Nome, Conto, Fondo, Mandato, Codice FROM Liquidazioni ORDER BY Mandato");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), nome);
    EXPECT_EQ(q.value(1).toString(), " ");
    EXPECT_EQ(q.value(2).toString(), "AZIONARIO A");
    EXPECT_EQ(q.value(3).toString(), "M1");
    EXPECT_EQ(q.value(4).toInt(), 10);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(3).toString(), "M2");
    EXPECT_FALSE(q.next());

    // Makes every insert into the table fail, so the second fill breaks at its first row.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON main.Liquidazioni BEGIN SELECT RAISE(ABORT, "
           "'guasto'); END");
    // Uses code 11, so that the count of code 10 below can only find rows of the first fill. Both
    // must still be there after the failure.
    const EsitoDb e = RiempiLiquidazioni("ALTRO", "", 11);
    // Dropped at once, since the trigger would otherwise go on refusing inserts on this
    // connection.
    esegui("DROP TRIGGER temp.guasto");
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM Liquidazioni WHERE Codice = 10").toInt(), 2);
}

// "LIQUIDA.rpt" fails because its eighth character is the dot, while "liquidazione2" matches on
// its first eight letters whatever follows.
TEST(ReportLiquidazione, ByTheFirstEightLettersInAnyCase) {
    EXPECT_TRUE(ReportLiquidazione("LIQUIDAZ.rpt"));
    EXPECT_TRUE(ReportLiquidazione("liquidazione2.rpt"));
    EXPECT_FALSE(ReportLiquidazione("Mandati.rpt"));
    EXPECT_FALSE(ReportLiquidazione("LIQUIDA.rpt"));
}

} // namespace
