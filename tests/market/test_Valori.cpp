/*
 * Checks how a price, a currency rate and the default valuation date are looked up for a given
 * day. The fixture fixes the global settings the lookups depend on, and the tests put rows into
 * Indici and TabCambi, call a lookup, then compare both the result and the rows left. The second
 * comparison matters because a price search deletes the zero rows it meets. Three reserved dates
 * share the table with real prices and must survive that cleaning.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "clients/ClienteCorrente.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QSqlQuery>

#include <optional>

namespace {

// Gives the whole day number stored in IndData and CmbData, so 1 January 1900 is 2 and 1 January
// 2020 is 43831.
int d(int a, int m, int g) { return DataOle(a, m, g); }

struct Riga {
    int data;
    double valoreMon;
};

// Product "P1" is the one asked for; "P0" and "P2" sit either side of it in the index, so a
// search that strays into another product's rows shows.
struct ValoriTest : ::testing::Test {
    DatiDiProva dati;
    // These initialisers run while the fixture is constructed, before SetUp changes the globals,
    // so they hold the values TearDown puts back.
    QString formatoPrima = gFormatoNumeri;
    QString euroPrima = gCodEuro, lirePrima = gCodLire;
    double cambioPrima = gCambioLire;
    qint32 clientePrima = gCodCliente;

    void SetUp() override
    {
        // Prices are rounded to the decimals of this format, so expected values in tests that do
        // not change it have two.
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gCodEuro = QStringLiteral("EUR");
        gCodLire = QStringLiteral("LIT");
        gCambioLire = 1936.27;
        gCodCliente = 0;
        gIniComune = dati.iniComune();
        // The rows of P0 and P2 hold both values and zeros. A stray search would return 50 or 70,
        // or delete a neighbour's zero row, which the count of rows would show.
        indice("P0", d(2030, 1, 1), 50);
        indice("P0", kDataPrezzoCorrente, 0);
        indice("P2", d(2000, 1, 1), 70);
        indice("P2", kDataRigaOrdine, 0);
    }
    void TearDown() override
    {
        gFormatoNumeri = formatoPrima;
        gCodEuro = euroPrima;
        gCodLire = lirePrima;
        gCambioLire = cambioPrima;
        gCodCliente = clientePrima;
    }

    // Without a valore of 0 or more, IndValore and IndValoreMon get the same number, so a zero row
    // is zero in both columns.
    void indice(const QString& prodotto, int data, double valoreMon, double valore = -1)
    {
        EsitoDb r = gDbIndici.Execute(
            "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)",
            {prodotto, data, valore < 0 ? valoreMon : valore, valoreMon});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    void cambio(const QString& moneta, int data, double valore)
    {
        EsitoDb r = gDbOperativo.Execute("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)",
                                         {moneta, data, valore});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // Sorted by date, so the lists of expected dates must be written in ascending order.
    QList<int> date(const QString& prodotto)
    {
        QList<int> r;
        QSqlQuery q = gDbIndici.Query("SELECT IndData FROM indici.Indici WHERE IndProdotto = ? ORDER BY IndData", {prodotto});
        while (q.next()) r << q.value(0).toInt();
        return r;
    }
    int righeTotali() { return gDbIndici.Valore("SELECT COUNT(*) FROM indici.Indici").toInt(); }
};

// The rows belong to P1, while codice is the text passed to the search and may be blank, padded or
// in lower case.
struct CasoValore {
    const char* nome;
    QList<Riga> righe;  // of P1
    QString codice;
    int data;
    double atteso;
    QList<int> restano;  // dates of P1 after the call
};

// The order of preference is a current price other than 0, then the latest value on or before the
// date, then the first one after it, then 1. A blank code gives 0 instead of 1.
TEST_F(ValoriTest, ValueAtDateTakesCurrentPriceThenEarlierThenLaterRowThenOne)
{
    // Within a product these dates sort as o, the real prices, t, c. A backward search therefore
    // ends at o and a forward one at t.
    const int o = kDataRigaOrdine, t = kDataRigaOrdineTitoli, c = kDataPrezzoCorrente;
    const int gen = d(2020, 1, 1), feb = d(2020, 2, 1), mar = d(2020, 3, 1), giu = d(2020, 6, 1);
    // In "zero rows met backward" the search starts at giu, deletes mar and feb, and returns the
    // 10 of gen. A stored 0.004 is different: it is not zero, so its row stays, and its rounded
    // value of 0 ends the search instead of leading on to 12 or to 1.
    const QList<CasoValore> casi{
        {"current price wins before the first row", {{o, 0}, {gen, 10}, {c, 25.5}}, "P1", d(2019, 1, 1), 25.5, {o, gen, c}},
        {"current price wins after the last row", {{gen, 10}, {c, 25.5}}, "P1", d(2024, 1, 1), 25.5, {gen, c}},
        {"zero current price ignored and kept", {{o, 0}, {gen, 10}, {c, 0}}, "P1", d(2021, 1, 1), 10, {o, gen, c}},
        {"exact date", {{gen, 10}, {giu, 12}}, "P1", giu, 12, {gen, giu}},
        {"between dates gives the earlier", {{gen, 10}, {giu, 12}}, "P1", mar, 10, {gen, giu}},
        {"before the first value gives the first", {{o, 0}, {gen, 10}, {giu, 12}}, "P1", d(2019, 5, 5), 10, {o, gen, giu}},
        {"order row alone is worth 1", {{o, 0}}, "P1", mar, 1, {o}},
        {"order row holding a position is never a value", {{o, 0}}, "P1", o, 1, {o}},
        {"no row at all is worth 1", {}, "P1", mar, 1, {}},
        {"blank code is worth 0", {{gen, 10}}, "   ", mar, 0, {gen}},
        {"code trimmed and without case", {{gen, 10}}, " p1 ", mar, 10, {gen}},
        {"zero rows met backward are deleted", {{gen, 10}, {feb, 0}, {mar, 0}}, "P1", giu, 10, {gen}},
        {"zero row met forward is deleted", {{o, 0}, {feb, 0}, {mar, 7}}, "P1", gen, 7, {o, mar}},
        {"zero rows deleted, sentinels kept", {{o, 0}, {feb, 0}, {t, 0}, {c, 0}}, "P1", mar, 1, {o, t, c}},
        {"forward search stops before the security order row", {{o, 0}, {feb, 0}, {t, 0}, {c, 0}}, "P1", gen, 1, {o, t, c}},
        {"date at the sentinels leaves them alone", {{gen, 5}, {t, 0}, {c, 0}}, "P1", c + 5, 5, {gen, t, c}},
        {"stored 999999 is a value like any other", {{gen, 999999}}, "P1", mar, 999999, {gen}},
        {"forward value that rounds to 0 ends the search", {{giu, 0.004}}, "P1", gen, 0, {giu}},
        {"backward value that rounds to 0 gives 0", {{gen, 0.004}, {giu, 12}}, "P1", mar, 0, {gen, giu}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // P1 starts empty in each case; the rows of P0 and P2 stay as they are for the whole test.
        gDbIndici.Execute("DELETE FROM indici.Indici WHERE IndProdotto = 'P1'");
        for (const auto& r : caso.righe) indice("P1", r.data, r.valoreMon);
        // Rows of other products, counted before the call. Taking the expected remaining rows of
        // P1 from the new total must give the same number.
        const int altri = righeTotali() - int(caso.righe.size());
        EsitoDb esito;
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData(caso.codice, caso.data, &esito), caso.atteso);
        EXPECT_TRUE(esito.ok) << esito.errore.toStdString();
        EXPECT_EQ(date("P1"), caso.restano);
        EXPECT_EQ(righeTotali() - int(caso.restano.size()), altri) << "rows of other products touched";
    }
}

TEST_F(ValoriTest, ValuesAreRoundedWithTheNumberFormat)
{
    // attesoCorrente is the current price read alone, attesoP1 the value of P1 by date,
    // attesoDatato the value of P3, which has no current price.
    struct Caso {
        const char* formato;
        double corrente, datato;
        double attesoCorrente, attesoP1, attesoDatato;
    };
    // P1 has a current price and a dated row of 99.555; P3 only the dated row.
    const QList<Caso> casi{
        {"#,###,###,##0", 2.5, 12.5, 3, 3, 13},
        {"#,###,###,##0.00", 2.345, 12.345678, 2.35, 2.35, 12.35},
        {"#,###,###,##0.000000", 1.23456789, 12.3456784, 1.234568, 1.234568, 12.345678},
        // A current price that rounds to 0 counts as none: the dated row gives the value.
        {"#,###,###,##0.00", 0.004, 0.004, 0, 99.56, 0},
        {"#,###,###,##0.000000", 0.004, 0.004, 0.004, 0.004, 0.004},
    };
    // Halves go up: with no decimals 2.5 becomes 3 and 12.5 becomes 13, where rounding to even
    // would give 2 and 12.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.formato);
        gFormatoNumeri = caso.formato;
        gDbIndici.Execute("DELETE FROM indici.Indici WHERE IndProdotto IN ('P1', 'P3')");
        indice("P1", kDataPrezzoCorrente, caso.corrente);
        // The odd value 99.555 shows which row was used: 99.56 appears only when the current price
        // has rounded to 0.
        indice("P1", d(2020, 1, 1), 99.555);
        indice("P3", d(2020, 1, 1), caso.datato);
        EXPECT_DOUBLE_EQ(LeggiPrezzoCorrente("P1"), caso.attesoCorrente);
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d(2021, 1, 1)), caso.attesoP1);
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P3", d(2021, 1, 1)), caso.attesoDatato) << "backward search";
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P3", d(2019, 1, 1)), caso.attesoDatato) << "forward search";
        // A value that rounds to 0 is still a value, so the optional holds 0; -1 would mean that
        // nothing was found.
        EXPECT_DOUBLE_EQ(IndiceSuccessivo("P3", d(2019, 1, 1)).value_or(-1), caso.attesoDatato);
    }
}

TEST_F(ValoriTest, NextValueIsOutOfBandWhenNoneAndSkipsSentinels)
{
    indice("P1", kDataRigaOrdine, 0);
    indice("P1", d(2020, 1, 1), 0);
    indice("P1", d(2020, 2, 1), 999999);
    indice("P1", kDataRigaOrdineTitoli, 0);
    indice("P1", kDataPrezzoCorrente, 44);
    // Starts before the order row, so the search has to step over that zero row without deleting
    // it. It then deletes the zero of January and returns the 999999 of February, an ordinary
    // price.
    EXPECT_EQ(IndiceSuccessivo("P1", kDataRigaOrdine - 5), std::optional<double>(999999));
    EXPECT_EQ(date("P1"), (QList<int>{kDataRigaOrdine, d(2020, 2, 1), kDataRigaOrdineTitoli, kDataPrezzoCorrente}));
    // The search looks strictly after the date, so the February row itself does not count, and
    // neither does the current price of 44.
    EXPECT_EQ(IndiceSuccessivo("P1", d(2020, 2, 1)), std::nullopt);
    EXPECT_EQ(IndiceSuccessivo("", d(2019, 1, 1)), std::nullopt);
    EXPECT_EQ(LeggiPrezzoCorrente("P9"), 0);
}

TEST_F(ValoriTest, DeletedZeroRowsBelongToTheCallersTransaction)
{
    indice("P1", d(2020, 1, 1), 10);
    indice("P1", d(2020, 2, 1), 0);
    Transazione t;
    ASSERT_TRUE(t.ok());
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d(2020, 3, 1)), 10);
    // Shows that the zero row was really deleted inside the transaction; otherwise the two rows
    // after the rollback would prove nothing.
    EXPECT_EQ(date("P1").size(), 1);
    ASSERT_TRUE(t.rollback().ok);
    EXPECT_EQ(date("P1").size(), 2);
}

TEST_F(ValoriTest, SearchEndsWhenZeroRowsCannotBeDeleted)
{
    indice("P1", d(2020, 1, 1), 10);
    indice("P1", d(2020, 2, 1), 0);
    indice("P1", d(2020, 3, 1), 0);
    indice("P1", d(2020, 5, 1), 0);
    indice("P1", d(2020, 6, 1), 8);
    // Blocks deletions from Indici but not insertions, so the rows of P3 can still be added below.
    ASSERT_TRUE(gDbIndici.Execute("CREATE TRIGGER indici.Bloccato BEFORE DELETE ON Indici BEGIN SELECT RAISE(ABORT, 'bloccato'); END").ok);
    EsitoDb esito;
    // From April the search meets the zeros of March and February, cannot delete either, and still
    // reaches the 10 of January. The failure is reported in esito, not through the value, and a
    // search that read the same row again would not end.
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d(2020, 4, 1), &esito), 10);
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.errore.contains("bloccato")) << esito.errore.toStdString();
    EXPECT_EQ(date("P1").size(), 5);
    // P3 has zero rows on both sides of the date and a value only after them.
    indice("P3", d(2020, 2, 1), 0);
    indice("P3", d(2020, 5, 1), 0);
    indice("P3", d(2020, 6, 1), 8);
    // A fresh result, so the failure reported for P1 cannot pass for one of P3.
    EsitoDb avanti;
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P3", d(2020, 4, 1), &avanti), 8) << "forward past the row it could not delete";
    EXPECT_FALSE(avanti.ok);
    EXPECT_EQ(date("P3").size(), 3);
}

TEST_F(ValoriTest, RateAtDate)
{
    cambio("USD", d(2020, 1, 1), 1.10);
    cambio("USD", d(2020, 6, 1), 1.20);
    cambio("DEM", d(1999, 1, 1), 1.95583);
    cambio("XXX", kDataRigaOrdine, 5);
    cambio("JPY", kDataRigaOrdine, 3);
    cambio("JPY", d(2021, 1, 1), 130);
    cambio("EUR", d(2020, 1, 1), 7);  // the euro never reads the table
    struct Caso {
        const char* nome;
        QString moneta;
        int data;
        double atteso;
    };
    // Unlike a price, a missing rate gives 0, not 1, and a later rate is not used for an earlier
    // date. An empty or blank currency counts as the euro, and the lira takes its rate from
    // gCambioLire whatever the date.
    const QList<Caso> casi{
        {"euro code", "EUR", d(2020, 3, 1), 1},
        {"euro code trimmed", " EUR ", d(2020, 3, 1), 1},
        {"empty currency", "", d(2020, 3, 1), 1},
        {"blank currency", "   ", d(2020, 3, 1), 1},
        {"lira code", "LIT", d(2020, 3, 1), 1936.27},
        {"lira code trimmed", " LIT ", d(1990, 3, 1), 1936.27},
        {"exact date", "USD", d(2020, 6, 1), 1.20},
        {"between dates", "USD", d(2020, 3, 1), 1.10},
        {"after the last", "USD", d(2030, 3, 1), 1.20},
        {"only later rates", "USD", d(2019, 12, 31), 0},
        {"euro-area fixed rate", "DEM", d(2005, 5, 5), 1.95583},
        {"euro-area before 1999", "DEM", d(1998, 12, 31), 0},
        {"row of 01/01/1900 never used", "XXX", d(2020, 3, 1), 0},
        {"row of 01/01/1900 skipped before a later one", "JPY", d(2020, 3, 1), 0},
        {"later real row", "JPY", d(2021, 2, 1), 130},
        {"code without rows", "ZZZ", d(2020, 3, 1), 0},
        {"code without case", "usd", d(2020, 3, 1), 1.10},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EsitoDb esito;
        EXPECT_DOUBLE_EQ(CambioAllaData(caso.moneta, caso.data, &esito), caso.atteso);
        EXPECT_TRUE(esito.ok) << esito.errore.toStdString();
    }
    // The lira's code and rate are read at each call, so a change holds at once. LIT then has to
    // be looked up in TabCambi, where it has no row.
    gCambioLire = 2000;
    gCodLire = "ITL";
    EXPECT_DOUBLE_EQ(CambioAllaData("ITL", d(2020, 3, 1), nullptr), 2000);
    EXPECT_DOUBLE_EQ(CambioAllaData("LIT", d(2020, 3, 1), nullptr), 0) << "the old code is an ordinary one now";
}

TEST_F(ValoriTest, RateSavedBetweenCallsHoldsAtOnce)
{
    // This first call finds no rate. If that answer were remembered, the call after the insert
    // would still give 0.
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d(2020, 3, 1)), 0);
    cambio("USD", d(2020, 1, 1), 1.10);
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d(2020, 3, 1)), 1.10);
}

TEST_F(ValoriTest, DefaultValuationDate)
{
    const int oggi = DataOle(QDate::currentDate());
    // Removes the rows planted by SetUp too, since P0 and P2 would otherwise count among the
    // table's dates.
    gDbIndici.Execute("DELETE FROM indici.Indici");
    // Empty table.
    EXPECT_EQ(DataUltimoIndice(d(2020, 6, 1)), kDataRigaOrdine);

    indice("A1", kDataRigaOrdine, 0);
    indice("A1", d(2020, 1, 1), 10);
    indice("A1", d(2020, 5, 1), 11);
    indice("A1", d(2020, 9, 1), 12);
    indice("B1", kDataRigaOrdine, 0);  // only its order row
    indice("C1", d(2020, 2, 1), 10);
    indice("C1", kDataPrezzoCorrente, 20);
    // Client 7 holds A1 and C1, client 8 holds A1, client 9 holds B1, and client 5 holds nothing.
    gDbOperativo.Execute("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'A1'), ('M2', 'B1'), ('M3', 'C1')");
    gDbOperativo.Execute("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES"
                         " ('M1', 7, 0), ('M3', 7, 0), ('M1', 8, 0), ('M2', 9, 0)");
    struct Caso {
        const char* nome;
        QString chiave;
        qint32 cliente;
        int data;
        int atteso;
    };
    // With T, the client's products can pull the date back. For client 9, B1 has nothing after its
    // order row, so the result is that row's date. For client 7, the last row of C1 is the current
    // price, dated 2199, so its February price does not lower September.
    const QList<Caso> casi{
        {"N gives today", "N", 0, d(2020, 6, 1), oggi},
        {"blank gives the latest date on or before", "", 0, d(2020, 6, 1), d(2020, 5, 1)},
        {"other value as blank", "X", 7, d(2020, 6, 1), d(2020, 5, 1)},
        {"exact date", "", 0, d(2020, 9, 1), d(2020, 9, 1)},
        {"only the order rows before", "", 0, d(2019, 1, 1), kDataRigaOrdine},
        {"T without a client", "T", 0, d(2020, 6, 1), d(2020, 5, 1)},
        {"T with a current price that does not lower", "T", 7, d(2021, 1, 1), d(2020, 9, 1)},
        {"T whose mandate has only the order row", "T", 9, d(2021, 1, 1), kDataRigaOrdine},
        {"T with a client without mandates", "T", 5, d(2021, 1, 1), d(2020, 9, 1)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        dati.ini("PARAMETRI", "UltIndOggi", caso.chiave, true);
        gCodCliente = caso.cliente;
        EXPECT_EQ(DataUltimoIndice(caso.data), caso.atteso);
    }
    // A mandate's product whose latest row is earlier than the table's latest lowers it.
    gDbIndici.Execute("DELETE FROM indici.Indici WHERE IndProdotto = 'A1' AND IndData > ?", {d(2020, 1, 1)});
    // Z9 belongs to no mandate and moves the table's latest date to December 2020. A1 now ends in
    // January, so client 8 gets January.
    indice("Z9", d(2020, 12, 1), 1);
    dati.ini("PARAMETRI", "UltIndOggi", "T", true);
    gCodCliente = 8;
    EXPECT_EQ(DataUltimoIndice(d(2021, 1, 1)), d(2020, 1, 1));
}

// Needs no fixture, as it compares constants. The searches rely on this order: the first date
// precedes real prices, and the other two are consecutive days after them.
TEST(SentinelleIndici, DatesAreTheDaysTheyName)
{
    EXPECT_EQ(kDataRigaOrdine, DataOle(1900, 1, 1));
    EXPECT_EQ(kDataRigaOrdineTitoli, DataOle(2199, 12, 30));
    EXPECT_EQ(kDataPrezzoCorrente, DataOle(2199, 12, 31));
}

} // namespace
