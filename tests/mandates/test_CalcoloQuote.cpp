/*
 * Checks how the units of a movement are computed from the texts in its entry boxes, without
 * opening a screen. SetUp writes index rows, nations and exchange rates into the test databases
 * and fixes the currency globals; each test then starts from the boxes of base(), changes a few
 * and calls the calculation. CalcolaQuote returns changed boxes beside its flags and messages,
 * whereas ControllaMonetaIndice changes the boxes it is given. The movement screen and the working
 * set follow slightly different rules, chosen by a mode argument. The globals are shared by the
 * whole program, so TearDown puts them back.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "mandates/CalcoloQuote.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

int d(int a, int m, int g)
{
    return DataOle(a, m, g);
}

// Product "P1" (index in euro: 10 from 01/01/2020, 12 from 01/06/2020) sits between "P0" and
// "P2" in the index, so a look-up that strays into a neighbour's rows shows. "P3" has rows only
// after the movement date, "P4" only its 01/01/1900 order row, "PU" an index in dollars, "PX" an
// index in a currency no nation has. The dollar is worth 1.25 a euro from 01/01/2020.
struct CalcoloQuoteTest : ::testing::Test {
    DatiDiProva dati;
    // Initialisers run at construction, before SetUp, so these hold the values from before the
    // test.
    QString euroPrima = gCodEuro, lirePrima = gCodLire, basePrima = gValutaBase, formatoPrima = gFormatoNumeri;
    double cambioPrima = gCambioLire;

    void SetUp() override
    {
        gCodEuro = "EUR";
        gCodLire = "LIT";
        gValutaBase = "EUR";
        // Lire for one euro: 1,936,270 lire make exactly 1,000 euro, which keeps the lira cases in
        // round numbers.
        gCambioLire = 1936.27;
        gFormatoNumeri = "#,###,###,##0.00";
        // Each neighbour has a value that would give itself away, 50 before P1 and 70 after it,
        // and both rows are dated before the base movement of 15/03/2020.
        indice("P0", d(2020, 2, 1), 50);
        // The order row has value 0 and is older than the others; P1 has one as well, to show that
        // real rows win over it.
        indice("P1", kDataRigaOrdine, 0);
        indice("P1", d(2020, 1, 1), 10);
        indice("P1", d(2020, 6, 1), 12);
        indice("P2", d(2019, 1, 1), 70);
        indice("P3", d(2021, 1, 1), 30);
        indice("P4", kDataRigaOrdine, 0);
        indice("PU", d(2020, 1, 1), 20, "USD");
        indice("PX", d(2020, 1, 1), 20, "XYZ");
        // The euro, the lira and XYZ are left out on purpose, since the currency check treats each
        // differently. GBP is a nation without a rate.
        esegui(gDbOperativo, "INSERT INTO dati.TabNazioni (Codice, Descrizione) VALUES ('USD', 'STATI "
                             "UNITI'), ('GBP', 'REGNO UNITO')");
        // The newer rate is inserted first, so a look-up relying on insertion order instead of
        // date would be noticed. Nothing is dated before 2019.
        esegui(gDbOperativo,
               "INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25), ('USD', "
               "?, 1.1)",
               {d(2020, 1, 1), d(2019, 1, 1)});
    }
    void TearDown() override
    {
        gCodEuro = euroPrima;
        gCodLire = lirePrima;
        gValutaBase = basePrima;
        gFormatoNumeri = formatoPrima;
        gCambioLire = cambioPrima;
    }
    static void esegui(const Database& db, const QString& sql, const QVariantList& valori = {})
    {
        const EsitoDb r = db.Execute(sql, valori);
        // ASSERT_TRUE returns from this function only, so after a failure the caller goes on with
        // its next statement. It also requires a void function.
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    static void indice(const QString& prodotto, int data, double valore, const QString& moneta = "EUR")
    {
        // The same figure goes into both value columns, even for an index in dollars, so the
        // expected unit value is 20 whichever column is read.
        esegui(gDbIndici,
               "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
               "(?, ?, ?, ?, ?)",
               {prodotto, data, valore, moneta, valore});
    }

    // 1,000.00 euro less 10 of expenses and 5 of commissions, a payment, on 15/03/2020, at the
    // unit value 9.85 typed for that product and date.
    static CaselleQuote base()
    {
        // The base case works out to a round number: 1,000 - 10 - 5 = 985, and 985 / 9.85 = 100
        // units.
        CaselleQuote c;
        c.prodotto = "P1";
        c.giorno = "15";
        c.mese = "03";
        c.anno = "2020";
        c.monetaImporto = "EUR";
        c.importo = "1.000,00";
        c.spese = "10";
        c.commissioni = "5";
        c.monetaIndice = "EUR";
        c.cambioIndice = "1";
        c.valoreQuota = "9,85";
        c.segnoCausale = '+';
        c.tipoCategoria = ' ';
        c.monetaProdotto = "EUR";
        // Product and date as they were when the unit value was typed. While both match the boxes
        // above, the typed 9,85 stands; if either differs, the index is looked up.
        c.prodottoAlFuoco = "P1";
        c.dataAlFuoco = "15/03/2020";
        // A figure that no case computes, so finding it afterwards proves that the units were left
        // alone.
        c.quote = 7.5;
        return c;
    }
};

// One computation: the boxes that differ from the base case, then what the boxes hold after it.
struct CasoQuote {
    // The defaults repeat base(), so a case names only what differs. Designated initialisers must
    // follow the order of these fields, so moving a field breaks the table.
    const char* nome;
    QString prodotto = "P1", alFuoco = "P1";
    char tipo = ' ', segno = '+';
    QString monetaImporto = "EUR", importo = "1.000,00", spese = "10", commissioni = "5";
    QString monetaIndice = "EUR", cambio = "1", valore = "9,85";
    QString mese = "03", dataAlFuoco = "15/03/2020";
    double quote = 7.5; // the units before the computation stay when none are computed
    QString testoQuote; // NumQuote afterwards
    QString valoreDopo; // ValQuote afterwards
    // Empty means that the units are expected to be computed; a text means that they are not.
    QString messaggio;
};

TEST_F(CalcoloQuoteTest, UnitsFromAmountRatesAndUnitValue)
{
    // 1,000 euro in lire. Divided by the lira rate twice, or not at all, it would miss the
    // expected units by a factor of almost two thousand.
    const QString lire = "1.936.270";
    // clang-format off
    const QList<CasoQuote> casi{
        {.nome = "payment bears expenses and commissions", .quote = 100, .testoQuote = "100", .valoreDopo = "9,85"},
        {.nome = "withdrawal keeps the amount whole", .segno = '-', .quote = 101.523, .testoQuote = "101,523",
         .valoreDopo = "9,85"},
        {.nome = "sign N keeps the amount whole", .segno = 'N', .quote = 101.523, .testoQuote = "101,523",
         .valoreDopo = "9,85"},
        {.nome = "expenses as the amount format writes 0.5", .spese = ",5", .commissioni = "0", .valore = "1",
         .quote = 999.5, .testoQuote = "999,5", .valoreDopo = "1"},
        {.nome = "expenses written 0,5", .spese = "0,5", .commissioni = "0", .valore = "1", .quote = 999.5,
         .testoQuote = "999,5", .valoreDopo = "1"},
        {.nome = "commissions as ,5 too", .spese = ",5", .commissioni = ",5", .valore = "1", .quote = 999,
         .testoQuote = "999", .valoreDopo = "1"},
        {.nome = "negative expenses are not subtracted", .spese = "-5", .commissioni = "", .valore = "1", .quote = 1000,
         .testoQuote = "1000", .valoreDopo = "1"},
        {.nome = "dollar amount converted to a euro index", .monetaImporto = "USD", .importo = "1.000", .spese = "0",
         .commissioni = "0", .valore = "8", .quote = 100, .testoQuote = "100", .valoreDopo = "8"},
        {.nome = "euro amount converted to a dollar index by its rate", .importo = "800", .spese = "0", .commissioni = "0",
         .monetaIndice = "USD", .cambio = "1,25", .valore = "10", .quote = 100, .testoQuote = "100", .valoreDopo = "10"},
        {.nome = "lira amount against a euro index is divided once", .monetaImporto = "LIT", .importo = lire, .spese = "0",
         .commissioni = "0", .valore = "10", .quote = 100, .testoQuote = "100", .valoreDopo = "10"},
        {.nome = "lira amount against a lira index is not converted", .monetaImporto = "LIT", .importo = lire, .spese = "0",
         .commissioni = "0", .monetaIndice = "LIT", .valore = "19.362,70", .quote = 100, .testoQuote = "100",
         .valoreDopo = "19.362,70"},
        {.nome = "fixed unit value without index rows", .prodotto = "PS", .alFuoco = "PS", .tipo = 'S', .segno = '-',
         .valore = "", .quote = 1000, .testoQuote = "1000", .valoreDopo = "1"},
        {.nome = "fixed unit value looked up without index rows", .prodotto = "PS", .tipo = 'S', .segno = '-',
         .quote = 1000, .testoQuote = "1000", .valoreDopo = "1,00"},
        {.nome = "fixed unit value with a lira amount counts euro", .prodotto = "PS", .alFuoco = "PS", .tipo = 'S',
         .monetaImporto = "LIT", .importo = lire, .spese = "0", .commissioni = "0", .quote = 1000, .testoQuote = "1000",
         .valoreDopo = "1"},
        {.nome = "fixed unit value with a third-currency index counts euro", .prodotto = "PS", .alFuoco = "PS",
         .tipo = 'S', .monetaImporto = "LIT", .importo = "968.135", .spese = "0", .commissioni = "0",
         .monetaIndice = "USD", .quote = 500, .testoQuote = "500", .valoreDopo = "1"},
        {.nome = "fixed unit value with a euro index counts euro", .prodotto = "PS", .alFuoco = "PS", .tipo = 'S',
         .monetaImporto = "LIT", .importo = "968.135", .spese = "0", .commissioni = "0", .quote = 500,
         .testoQuote = "500", .valoreDopo = "1"},
        {.nome = "fixed unit value with a dollar amount is not converted", .prodotto = "PS", .alFuoco = "PS", .tipo = 'S',
         .monetaImporto = "USD", .importo = "1.000", .spese = "0", .commissioni = "0", .quote = 1000, .testoQuote = "1000",
         .valoreDopo = "1"},
        {.nome = "index rows only after the date", .prodotto = "P3", .valoreDopo = "0,00",
         .messaggio = "AL PRODOTTO 'P3' MANCANO GLI INDICI"},
        {.nome = "only the order row of 01/01/1900", .prodotto = "P4", .valoreDopo = "0,00",
         .messaggio = "AL PRODOTTO 'P4' MANCANO GLI INDICI"},
        {.nome = "rows of the neighbour product are not taken", .prodotto = "P1A", .valoreDopo = "0,00",
         .messaggio = "AL PRODOTTO 'P1A' MANCANO GLI INDICI"},
        {.nome = "half a thousandth rounds away from zero", .segno = '-', .importo = "197", .valore = "16", .quote = 12.313,
         .testoQuote = "12,313", .valoreDopo = "16"},
        {.nome = "negative half rounds away from zero", .segno = '-', .importo = "-197", .valore = "16", .quote = -12.313,
         .testoQuote = "-12,313", .valoreDopo = "16"},
        {.nome = "typed value stands while product and date are unchanged", .importo = "1.970", .spese = "0",
         .commissioni = "0", .quote = 200, .testoQuote = "200", .valoreDopo = "9,85"},
        {.nome = "a changed product takes its index value", .alFuoco = "P2", .quote = 98.5, .testoQuote = "98,5",
         .valoreDopo = "10,00"},
        {.nome = "a changed date takes the value at that date", .mese = "07", .quote = 82.083, .testoQuote = "82,083",
         .valoreDopo = "12,00"},
        {.nome = "a zero unit value is looked up", .valore = "0", .quote = 98.5, .testoQuote = "98,5",
         .valoreDopo = "10,00"},
        {.nome = "a unit value that is no number is looked up", .valore = "abc", .quote = 98.5, .testoQuote = "98,5",
         .valoreDopo = "10,00"},
        {.nome = "an amount that is no number counts 0", .segno = '-', .importo = "x", .quote = 0, .testoQuote = "0",
         .valoreDopo = "9,85"},
    };
    // clang-format on
    for (const CasoQuote& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Fresh boxes for each case, so that nothing set by one case reaches the next.
        CaselleQuote c = base();
        c.prodotto = caso.prodotto;
        c.prodottoAlFuoco = caso.alFuoco;
        c.tipoCategoria = QLatin1Char(caso.tipo);
        c.segnoCausale = QLatin1Char(caso.segno);
        c.monetaImporto = caso.monetaImporto;
        c.importo = caso.importo;
        c.spese = caso.spese;
        c.commissioni = caso.commissioni;
        c.monetaIndice = caso.monetaIndice;
        c.cambioIndice = caso.cambio;
        c.valoreQuota = caso.valore;
        c.mese = caso.mese;
        c.dataAlFuoco = caso.dataAlFuoco;
        const EsitoCalcoloQuote r = CalcolaQuote(c);
        EXPECT_EQ(r.messaggio, caso.messaggio);
        // Missing index rows are the one failure in this table: the message, the request to go
        // back to the product and the units left at 7.5 come together.
        EXPECT_EQ(r.fuocoProdotto, !caso.messaggio.isEmpty());
        EXPECT_EQ(r.quoteCalcolate, caso.messaggio.isEmpty());
        EXPECT_DOUBLE_EQ(r.caselle.quote, caso.quote);
        // The units are written without thousands points or trailing zeros, as in 1000 or 999,5;
        // when none are computed the text stays empty.
        EXPECT_EQ(r.caselle.numeroQuote, caso.testoQuote);
        // A typed value keeps its own text, a looked-up one is written with two decimals. With a
        // fixed unit value this tells the two paths apart: "1" without a look-up, "1,00" after
        // one.
        EXPECT_EQ(r.caselle.valoreQuota, caso.valoreDopo);
    }
}

TEST_F(CalcoloQuoteTest, BoxesAreNormalisedAndCurrenciesFilled)
{
    CaselleQuote c = base();
    // With both charges unreadable the whole 1,000 is divided by 9.85, hence the 101.523 below.
    c.spese = "abc";
    c.commissioni = " ";
    c.cambioIndice = "";
    c.importo = "1.000,00";
    EsitoCalcoloQuote r = CalcolaQuote(c);
    EXPECT_EQ(r.caselle.spese, "0");
    EXPECT_EQ(r.caselle.commissioni, "0");
    EXPECT_EQ(r.caselle.cambioIndice, "1");
    EXPECT_EQ(r.caselle.importo, "1.000,00") << "a numeric amount keeps its text";
    EXPECT_DOUBLE_EQ(r.caselle.quote, 101.523);

    // The look-up takes the index currency, gives it to a blank amount currency and shows its
    // rate; the index-currency step then writes the rate of the date.
    c = base();
    // The product at focus is still P1, and that difference is what starts the look-up and lets
    // the euro typed as index currency be replaced.
    c.prodotto = "PU";
    c.monetaImporto = " ";
    c.monetaIndice = "EUR";
    c.importo = "250";
    c.spese = c.commissioni = "0";
    r = CalcolaQuote(c);
    EXPECT_EQ(r.caselle.monetaIndice, "USD");
    EXPECT_EQ(r.caselle.monetaImporto, "USD");
    ASSERT_TRUE(r.cambioMostrato.has_value());
    EXPECT_EQ(*r.cambioMostrato, "1,25");
    // The rate shown beside the box is short, while the box itself gets six decimals.
    EXPECT_EQ(r.caselle.cambioIndice, "1,250000");
    ASSERT_TRUE(r.numErrore.has_value());
    // Zero means that the currency check ran and passed; an absent value means that it did not
    // run.
    EXPECT_EQ(*r.numErrore, 0);
    EXPECT_EQ(r.caselle.valoreQuota, "20,00");
    // 250 / 20; a conversion at 1.25 would have changed the 250.
    EXPECT_DOUBLE_EQ(r.caselle.quote, 12.5) << "same currencies: no conversion";

    // An index currency no nation has: error 14 for the screen, the rate box as it was, and the
    // units are still computed.
    c = base();
    c.prodotto = "PX";
    c.cambioIndice = "2";
    c.monetaImporto = "EUR";
    c.importo = "200";
    c.spese = c.commissioni = "0";
    r = CalcolaQuote(c);
    ASSERT_TRUE(r.numErrore.has_value());
    EXPECT_EQ(*r.numErrore, 14);
    EXPECT_EQ(r.caselle.monetaIndice, "XYZ");
    EXPECT_EQ(r.caselle.cambioIndice, "2");
    EXPECT_DOUBLE_EQ(r.caselle.quote, 20) << "200 euro to XYZ at 2, over 20";

    // A typed value that stands runs no look-up and no index-currency step.
    r = CalcolaQuote(base());
    EXPECT_FALSE(r.numErrore.has_value());
    EXPECT_FALSE(r.cambioMostrato.has_value());

    // Blank currencies after the look-up take the product's currency on the movement screen and
    // gValutaBase on the working set.
    c = base();
    // Product and focus agree, so the typed value stands and the index currency stays the euro of
    // base(); only the amount currency is blank and has to be filled.
    c.prodotto = c.prodottoAlFuoco = "PS";
    c.tipoCategoria = 'S';
    c.monetaImporto = "";
    c.monetaProdotto = "GBP";
    r = CalcolaQuote(c);
    EXPECT_EQ(r.caselle.monetaImporto, "GBP");
    EXPECT_EQ(r.caselle.monetaIndice, "EUR");
    ASSERT_TRUE(r.cambioMostrato.has_value());
    EXPECT_EQ(*r.cambioMostrato, "") << "no rate for the pound";
    // Changed only now, after the movement-screen case, so that the working set's result can be
    // told from the product's GBP. TearDown restores it.
    gValutaBase = "LIT";
    r = CalcolaQuote(c, ModoCalcoloQuote::Transitorio);
    EXPECT_EQ(r.caselle.monetaImporto, "LIT");
    EXPECT_EQ(*r.cambioMostrato, "1936,27");
}

TEST_F(CalcoloQuoteTest, InvalidDateLeavesTheUnits)
{
    for (const auto& [giorno, mese] : {std::pair{"31", "02"}, std::pair{"", ""}, std::pair{"1", "13"}}) {
        SCOPED_TRACE(std::string(giorno) + "/" + mese);
        CaselleQuote c = base();
        c.giorno = giorno;
        c.mese = mese;
        // An unreadable amount and a blank value show whether the boxes were normalised before the
        // date stopped the calculation.
        c.importo = "abc";
        c.valoreQuota = "";
        EsitoCalcoloQuote r = CalcolaQuote(c);
        EXPECT_FALSE(r.quoteCalcolate);
        EXPECT_DOUBLE_EQ(r.caselle.quote, 7.5);
        EXPECT_EQ(r.caselle.importo, "0") << "the movement screen normalises first";
        EXPECT_EQ(r.caselle.valoreQuota, "0");
        // A wrong date gives no message here; the flag and the untouched units are the only signs.
        EXPECT_TRUE(r.messaggio.isEmpty());

        // The same boxes serve again: the first call returned its changes in the result, so c
        // still holds "abc".
        r = CalcolaQuote(c, ModoCalcoloQuote::Transitorio);
        EXPECT_FALSE(r.quoteCalcolate);
        EXPECT_EQ(r.caselle.importo, "abc") << "the working set does nothing at all";
        EXPECT_EQ(r.caselle.valoreQuota, "");
    }
}

TEST_F(CalcoloQuoteTest, IndexCurrencyCheck)
{
    struct Caso {
        const char* nome;
        ModoCalcoloQuote modo;
        // The last of the three is the currency that the box held before. A typed rate stands only
        // if the currency is still that one and the rate is not blank.
        QString moneta, cambio, precedente;
        int atteso;
        QString monetaDopo, cambioDopo;
    };
    const auto M = ModoCalcoloQuote::Movimento, T = ModoCalcoloQuote::Transitorio;
    const QList<Caso> casi{
        {"blank takes the base currency", M, "  ", "3", "", 0, "EUR", "1"},
        {"euro needs no nation", M, "EUR", "3", "", 0, "EUR", "1,000000"},
        {"a nation gets its rate at the date", M, "USD", "", "", 0, "USD", "1,250000"},
        {"a nation without a rate gets 1", M, "GBP", "7", "", 0, "GBP", "1"},
        {"the rate typed for the same currency stands", M, "USD", "1,3", "USD", 0, "USD", "1,3"},
        {"a blank rate is refreshed even for the same currency", M, "USD", " ", "USD", 0, "USD", "1,250000"},
        {"an unknown currency leaves the rate", M, "XYZ", "2", "", 14, "XYZ", "2"},
        {"the lira needs a nation on the movement screen", M, "LIT", "2", "", 14, "LIT", "2"},
        {"the lira is accepted on the working set", T, "LIT", "2", "", 0, "LIT", "1936,270000"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CaselleQuote c = base();
        c.monetaIndice = caso.moneta;
        c.cambioIndice = caso.cambio;
        c.valorePrecedente = caso.precedente;
        // The call must come first, as it rewrites the boxes compared below. A rate that was found
        // is written with six decimals; the fallback is a plain "1".
        EXPECT_EQ(ControllaMonetaIndice(c, caso.modo), caso.atteso);
        EXPECT_EQ(c.monetaIndice, caso.monetaDopo);
        EXPECT_EQ(c.cambioIndice, caso.cambioDopo);
    }
}

TEST_F(CalcoloQuoteTest, RateAtTheMovementDate)
{
    CaselleQuote c = base();
    // The spaces around the code are ignored, and 15/03/2020 falls under the rate of 01/01/2020.
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, " USD "), 1.25);
    c.anno = "2019";
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "USD"), 1.1);
    c.anno = "2018";
    // 2018 lies before the first rate, so the answer is 0, not the nearest later rate.
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "USD"), 0);
    c.giorno = "32";
    // The year is still 2018, which would give 0; getting 1.25 shows that the current day is used
    // instead.
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "USD"), 1.25) << "no date: today";
    // The lira has no row among the rates and takes gCambioLire, whatever the date.
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "LIT"), 1936.27);
    // A missing rate shows as an empty text rather than as "0", and others are written without
    // padding.
    EXPECT_EQ(TestoCambioMostrato(0), "");
    EXPECT_EQ(TestoCambioMostrato(1.25), "1,25");
    EXPECT_EQ(TestoCambioMostrato(1), "1");
}

} // namespace
