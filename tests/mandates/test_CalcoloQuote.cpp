#include "app/Archivi.h"
#include "app/Avvio.h"
#include "mandates/CalcoloQuote.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>

namespace {

int d(int a, int m, int g) {
    return DataOle(a, m, g);
}

// Product "P1" (index in euro: 10 from 01/01/2020, 12 from 01/06/2020) sits between "P0" and
// "P2" in the index, so a look-up that strays into a neighbour's rows shows. "P3" has rows only
// after the movement date, "P4" only its 01/01/1900 order row, "PU" an index in dollars, "PX" an
// index in a currency no nation has. The dollar is worth 1.25 a euro from 01/01/2020.
struct CalcoloQuoteTest : ::testing::Test {
    DatiDiProva dati;
    QString euroPrima = gCodEuro, lirePrima = gCodLire, basePrima = gValutaBase,
            formatoPrima = gFormatoNumeri;
    double cambioPrima = gCambioLire;

    void SetUp() override {
        gCodEuro = "EUR";
        gCodLire = "LIT";
        gValutaBase = "EUR";
        gCambioLire = 1936.27;
        gFormatoNumeri = "#,###,###,##0.00";
        indice("P0", d(2020, 2, 1), 50);
        indice("P1", kDataRigaOrdine, 0);
        indice("P1", d(2020, 1, 1), 10);
        indice("P1", d(2020, 6, 1), 12);
        indice("P2", d(2019, 1, 1), 70);
        indice("P3", d(2021, 1, 1), 30);
        indice("P4", kDataRigaOrdine, 0);
        indice("PU", d(2020, 1, 1), 20, "USD");
        indice("PX", d(2020, 1, 1), 20, "XYZ");
        esegui(gDbOperativo, "INSERT INTO dati.TabNazioni (Codice, Descrizione) VALUES ('USD', 'STATI "
                             "UNITI'), ('GBP', 'REGNO UNITO')");
        esegui(gDbOperativo,
               "INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25), ('USD', "
               "?, 1.1)",
               {d(2020, 1, 1), d(2019, 1, 1)});
    }
    void TearDown() override {
        gCodEuro = euroPrima;
        gCodLire = lirePrima;
        gValutaBase = basePrima;
        gFormatoNumeri = formatoPrima;
        gCambioLire = cambioPrima;
    }
    static void esegui(const Database& db, const QString& sql, const QVariantList& valori = {}) {
        const EsitoDb r = db.Execute(sql, valori);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    static void indice(const QString& prodotto, int data, double valore, const QString& moneta = "EUR") {
        esegui(gDbIndici,
               "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
               "(?, ?, ?, ?, ?)",
               {prodotto, data, valore, moneta, valore});
    }

    // 1,000.00 euro less 10 of expenses and 5 of commissions, a payment, on 15/03/2020, at the
    // unit value 9.85 typed for that product and date.
    static CaselleQuote base() {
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
        c.prodottoAlFuoco = "P1";
        c.dataAlFuoco = "15/03/2020";
        c.quote = 7.5;
        return c;
    }
};

struct CasoQuote {
    const char* nome;
    std::function<void(CaselleQuote&)> imposta;
    double quote;        // expected units (the previous 7.5 when none are computed)
    QString testoQuote;  // NumQuote afterwards
    QString valoreQuota; // ValQuote afterwards
    QString messaggio;
};

TEST_F(CalcoloQuoteTest, UnitsFromAmountRatesAndUnitValue) {
    const QList<CasoQuote> casi{
        {"payment bears expenses and commissions", [](CaselleQuote&) {}, 100, "100", "9,85", ""},
        {"withdrawal keeps the amount whole", [](CaselleQuote& c) { c.segnoCausale = '-'; }, 101.523,
         "101,523", "9,85", ""},
        {"sign N keeps the amount whole", [](CaselleQuote& c) { c.segnoCausale = 'N'; }, 101.523, "101,523",
         "9,85", ""},
        {"expenses as the amount format writes 0.5",
         [](CaselleQuote& c) {
             c.spese = ",5";
             c.commissioni = "0";
             c.valoreQuota = "1";
         },
         999.5, "999,5", "1", ""},
        {"expenses written 0,5",
         [](CaselleQuote& c) {
             c.spese = "0,5";
             c.commissioni = "0";
             c.valoreQuota = "1";
         },
         999.5, "999,5", "1", ""},
        {"commissions as ,5 too",
         [](CaselleQuote& c) {
             c.spese = ",5";
             c.commissioni = ",5";
             c.valoreQuota = "1";
         },
         999, "999", "1", ""},
        {"negative expenses are not subtracted",
         [](CaselleQuote& c) {
             c.spese = "-5";
             c.commissioni = "";
             c.valoreQuota = "1";
         },
         1000, "1000", "1", ""},
        {"dollar amount converted to a euro index",
         [](CaselleQuote& c) {
             c.monetaImporto = "USD";
             c.importo = "1.000";
             c.spese = "0";
             c.commissioni = "0";
             c.valoreQuota = "8";
         },
         100, "100", "8", ""},
        {"euro amount converted to a dollar index by its rate",
         [](CaselleQuote& c) {
             c.monetaIndice = "USD";
             c.cambioIndice = "1,25";
             c.importo = "800";
             c.spese = "0";
             c.commissioni = "0";
             c.valoreQuota = "10";
         },
         100, "100", "10", ""},
        {"lira amount against a euro index is divided once",
         [](CaselleQuote& c) {
             c.monetaImporto = "LIT";
             c.importo = "1.936.270";
             c.spese = "0";
             c.commissioni = "0";
             c.valoreQuota = "10";
         },
         100, "100", "10", ""},
        {"lira amount against a lira index is not converted",
         [](CaselleQuote& c) {
             c.monetaImporto = "LIT";
             c.monetaIndice = "LIT";
             c.importo = "1.936.270";
             c.spese = "0";
             c.commissioni = "0";
             c.valoreQuota = "19.362,70";
         },
         100, "100", "19.362,70", ""},
        {"fixed unit value without index rows",
         [](CaselleQuote& c) {
             c.prodotto = c.prodottoAlFuoco = "PS";
             c.tipoCategoria = 'S';
             c.segnoCausale = '-';
             c.valoreQuota = "";
         },
         1000, "1000", "1", ""},
        {"fixed unit value looked up without index rows",
         [](CaselleQuote& c) {
             c.prodotto = "PS";
             c.tipoCategoria = 'S';
             c.segnoCausale = '-';
         },
         1000, "1000", "1,00", ""},
        {"fixed unit value with a lira amount counts euro",
         [](CaselleQuote& c) {
             c.prodotto = c.prodottoAlFuoco = "PS";
             c.tipoCategoria = 'S';
             c.monetaImporto = "LIT";
             c.importo = "1.936.270";
             c.spese = "0";
             c.commissioni = "0";
         },
         1000, "1000", "1", ""},
        {"fixed unit value with a third-currency index stays unconverted",
         [](CaselleQuote& c) {
             c.prodotto = c.prodottoAlFuoco = "PS";
             c.tipoCategoria = 'S';
             c.monetaImporto = "LIT";
             c.monetaIndice = "USD";
             c.importo = "1.936.270";
             c.spese = "0";
             c.commissioni = "0";
         },
         1936270, "1936270", "1", ""},
        {"fixed unit value with a dollar amount is not converted",
         [](CaselleQuote& c) {
             c.prodotto = c.prodottoAlFuoco = "PS";
             c.tipoCategoria = 'S';
             c.monetaImporto = "USD";
             c.importo = "1.000";
             c.spese = "0";
             c.commissioni = "0";
         },
         1000, "1000", "1", ""},
        {"index rows only after the date", [](CaselleQuote& c) { c.prodotto = "P3"; }, 7.5, "", "0,00",
         "AL PRODOTTO 'P3' MANCANO GLI INDICI"},
        {"only the order row of 01/01/1900", [](CaselleQuote& c) { c.prodotto = "P4"; }, 7.5, "", "0,00",
         "AL PRODOTTO 'P4' MANCANO GLI INDICI"},
        {"rows of the neighbour product are not taken", [](CaselleQuote& c) { c.prodotto = "P1A"; }, 7.5, "",
         "0,00", "AL PRODOTTO 'P1A' MANCANO GLI INDICI"},
        {"half a thousandth rounds away from zero",
         [](CaselleQuote& c) {
             c.segnoCausale = '-';
             c.importo = "197";
             c.valoreQuota = "16";
         },
         12.313, "12,313", "16", ""},
        {"negative half rounds away from zero",
         [](CaselleQuote& c) {
             c.segnoCausale = '-';
             c.importo = "-197";
             c.valoreQuota = "16";
         },
         -12.313, "-12,313", "16", ""},
        {"typed value stands while product and date are unchanged",
         [](CaselleQuote& c) {
             c.importo = "1.970";
             c.spese = "0";
             c.commissioni = "0";
         },
         200, "200", "9,85", ""},
        {"a changed product takes its index value", [](CaselleQuote& c) { c.prodottoAlFuoco = "P2"; }, 98.5,
         "98,5", "10,00", ""},
        {"a changed date takes the value at that date",
         [](CaselleQuote& c) {
             c.dataAlFuoco = "14/03/2020";
             c.mese = "07";
         },
         82.083, "82,083", "12,00", ""},
        {"a zero unit value is looked up", [](CaselleQuote& c) { c.valoreQuota = "0"; }, 98.5, "98,5",
         "10,00", ""},
        {"a unit value that is no number is looked up", [](CaselleQuote& c) { c.valoreQuota = "abc"; }, 98.5,
         "98,5", "10,00", ""},
        {"an amount that is no number counts 0",
         [](CaselleQuote& c) {
             c.importo = "x";
             c.segnoCausale = '-';
         },
         0, "0", "9,85", ""},
    };
    for (const CasoQuote& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CaselleQuote c = base();
        caso.imposta(c);
        const EsitoCalcoloQuote r = CalcolaQuote(c);
        EXPECT_EQ(r.messaggio, caso.messaggio);
        EXPECT_EQ(r.fuocoProdotto, !caso.messaggio.isEmpty());
        EXPECT_EQ(r.quoteCalcolate, caso.messaggio.isEmpty());
        EXPECT_DOUBLE_EQ(r.caselle.quote, caso.quote);
        EXPECT_EQ(r.caselle.numeroQuote, caso.testoQuote);
        EXPECT_EQ(r.caselle.valoreQuota, caso.valoreQuota);
    }
}

TEST_F(CalcoloQuoteTest, BoxesAreNormalisedAndCurrenciesFilled) {
    CaselleQuote c = base();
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
    EXPECT_EQ(r.caselle.cambioIndice, "1,250000");
    ASSERT_TRUE(r.numErrore.has_value());
    EXPECT_EQ(*r.numErrore, 0);
    EXPECT_EQ(r.caselle.valoreQuota, "20,00");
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
    c.prodotto = c.prodottoAlFuoco = "PS";
    c.tipoCategoria = 'S';
    c.monetaImporto = "";
    c.monetaProdotto = "GBP";
    r = CalcolaQuote(c);
    EXPECT_EQ(r.caselle.monetaImporto, "GBP");
    EXPECT_EQ(r.caselle.monetaIndice, "EUR");
    ASSERT_TRUE(r.cambioMostrato.has_value());
    EXPECT_EQ(*r.cambioMostrato, "") << "no rate for the pound";
    gValutaBase = "LIT";
    r = CalcolaQuote(c, ModoCalcoloQuote::Transitorio);
    EXPECT_EQ(r.caselle.monetaImporto, "LIT");
    EXPECT_EQ(*r.cambioMostrato, "1936,27");
}

TEST_F(CalcoloQuoteTest, InvalidDateLeavesTheUnits) {
    for (const auto& [giorno, mese] : {std::pair{"31", "02"}, std::pair{"", ""}, std::pair{"1", "13"}}) {
        SCOPED_TRACE(std::string(giorno) + "/" + mese);
        CaselleQuote c = base();
        c.giorno = giorno;
        c.mese = mese;
        c.importo = "abc";
        c.valoreQuota = "";
        EsitoCalcoloQuote r = CalcolaQuote(c);
        EXPECT_FALSE(r.quoteCalcolate);
        EXPECT_DOUBLE_EQ(r.caselle.quote, 7.5);
        EXPECT_EQ(r.caselle.importo, "0") << "the movement screen normalises first";
        EXPECT_EQ(r.caselle.valoreQuota, "0");
        EXPECT_TRUE(r.messaggio.isEmpty());

        r = CalcolaQuote(c, ModoCalcoloQuote::Transitorio);
        EXPECT_FALSE(r.quoteCalcolate);
        EXPECT_EQ(r.caselle.importo, "abc") << "the working set does nothing at all";
        EXPECT_EQ(r.caselle.valoreQuota, "");
    }
}

TEST_F(CalcoloQuoteTest, IndexCurrencyCheck) {
    struct Caso {
        const char* nome;
        ModoCalcoloQuote modo;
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
        EXPECT_EQ(ControllaMonetaIndice(c, caso.modo), caso.atteso);
        EXPECT_EQ(c.monetaIndice, caso.monetaDopo);
        EXPECT_EQ(c.cambioIndice, caso.cambioDopo);
    }
}

TEST_F(CalcoloQuoteTest, RateAtTheMovementDate) {
    CaselleQuote c = base();
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, " USD "), 1.25);
    c.anno = "2019";
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "USD"), 1.1);
    c.anno = "2018";
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "USD"), 0);
    c.giorno = "32";
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "USD"), 1.25) << "no date: today";
    EXPECT_DOUBLE_EQ(CambioDataMovimento(c, "LIT"), 1936.27);
    EXPECT_EQ(TestoCambioMostrato(0), "");
    EXPECT_EQ(TestoCambioMostrato(1.25), "1,25");
    EXPECT_EQ(TestoCambioMostrato(1), "1");
}

} // namespace
