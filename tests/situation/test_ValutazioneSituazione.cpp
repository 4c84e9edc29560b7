#include "situation/FixtureSituazione.h"

#include "mandates/MandatoCorrente.h"
#include "situation/CalcoloTir.h"
#include "situation/ValutazioneSituazione.h"
#include "support/PassiMotore.h"
#include "support/RispostaScriptata.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rates are compared as the grid shows them, at two decimals.
QString due(double tasso) { return QString::number(tasso, 'f', 2); }

struct Flusso {
    double importo;
    double giorno;
};

// The rate the one solver gives for the flows: the valuation must hand it exactly these.
QString tassoDi(std::vector<Flusso> flussi)
{
    std::vector<double> importi, giorni;
    for (const auto& f : flussi) {
        importi.push_back(f.importo);
        giorni.push_back(f.giorno);
    }
    return due(RisolviTir(importi, giorni, ParametriTir{kTirSilenzioso, 1, {}}).tasso);
}

// A row of MovimentiFinti as compared: numbers to the cent (three decimals for units and costs).
struct Riga {
    int codice;
    QString mandato, prodotto, descrizione, classe;
    double vLordo, vNetto, pLordo, pNetto, tLordoPiu, tNettoPiu, tLordoMeno, tNettoMeno, saldo, effettivo, indice,
        quote;
    QString categoria, gruppo, moneta;
    double rettifiche;
    QString tasso;
};

std::vector<Riga> righeScritte()
{
    std::vector<Riga> r;
    QSqlQuery q = gDbLavoro.Query(
        "SELECT FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi, FinVLordo, FinVNetto,"
        " FinPLordo, FinPNetto, FinTLordP, FinTNettP, FinTLordN, FinTNettN, FinSaldoI, FinEffett, FinIndice,"
        " FinQuote, FinCategoria, FinGruppo, FinMoneta, FinRNetto, FinRlordo FROM MovimentiFinti ORDER BY FinCodice");
    while (q.next()) {
        Riga x;
        x.codice = q.value(0).toInt();
        x.mandato = q.value(1).toString();
        x.prodotto = q.value(2).toString();
        x.descrizione = q.value(3).toString();
        x.classe = q.value(4).toString();
        double* n[] = {&x.vLordo,    &x.vNetto,     &x.pLordo, &x.pNetto,     &x.tLordoPiu, &x.tNettoPiu,
                       &x.tLordoMeno, &x.tNettoMeno, &x.saldo,  &x.effettivo, &x.indice,    &x.quote};
        for (int i = 0; i < 12; ++i) *n[i] = q.value(5 + i).toDouble();
        x.categoria = q.value(17).toString();
        x.gruppo = q.value(18).toString();
        x.moneta = q.value(19).toString();
        x.rettifiche = q.value(20).toDouble();
        x.tasso = due(q.value(21).toDouble());
        r.push_back(x);
    }
    return r;
}

QStringList mandatiScritti()
{
    QStringList r;
    for (const auto& x : righeScritte()) r << x.mandato;
    return r;
}

void confronta(const std::vector<Riga>& attese)
{
    const auto scritte = righeScritte();
    ASSERT_EQ(scritte.size(), attese.size());
    for (size_t i = 0; i < attese.size(); ++i) {
        const Riga& a = attese[i];
        const Riga& s = scritte[i];
        SCOPED_TRACE(a.mandato.toStdString());
        EXPECT_EQ(s.codice, a.codice);
        EXPECT_EQ(s.mandato, a.mandato);
        EXPECT_EQ(s.prodotto, a.prodotto);
        EXPECT_EQ(s.descrizione, a.descrizione);
        EXPECT_EQ(s.classe, a.classe);
        const char* nomi[] = {"FinVLordo", "FinVNetto", "FinPLordo", "FinPNetto", "FinTLordP", "FinTNettP",
                              "FinTLordN", "FinTNettN", "FinSaldoI", "FinEffett", "FinIndice", "FinQuote"};
        const double va[] = {a.vLordo,     a.vNetto,     a.pLordo, a.pNetto,     a.tLordoPiu, a.tNettoPiu,
                             a.tLordoMeno, a.tNettoMeno, a.saldo,  a.effettivo, a.indice,    a.quote};
        const double vs[] = {s.vLordo,     s.vNetto,     s.pLordo, s.pNetto,     s.tLordoPiu, s.tNettoPiu,
                             s.tLordoMeno, s.tNettoMeno, s.saldo,  s.effettivo, s.indice,    s.quote};
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(vs[k], va[k], 1e-9) << nomi[k];
        EXPECT_EQ(s.categoria, a.categoria);
        EXPECT_EQ(s.gruppo, a.gruppo);
        EXPECT_EQ(s.moneta, a.moneta);
        EXPECT_NEAR(s.rettifiche, a.rettifiche, 1e-9);
        EXPECT_EQ(s.tasso, a.tasso);
    }
}

// The client of the golden table, valued from 01/01/2024 to 31/12/2024. Every mandate shows one
// rule of the valuation.
struct ValutazioneTest : SituazioneTest {
    RispostaScriptata risposte;
    const int g1 = dt(2024, 1, 1);
    const double ultimo = 366;  // 31/12/2024 counted from 01/01/2024

    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        prezzo("PA", dt(2023, 1, 1), 10);
        prezzo("PA", dt(2024, 12, 31), 11);
        prezzo("PUSD", dt(2024, 12, 1), 12);
        prezzo("PGBP", dt(2024, 12, 1), 8);
        prezzo("PZER", dt(2024, 12, 1), 0.001);  // rounds to a unit value of 0
        prezzo("0050", g1, 10);
        prezzo("PTIT", g1, 100);
        prezzo("PB0", g1, 12);
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('GBP', ?, 0.8)", {dt(2024, 12, 1)});
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)", {dt(2025, 2, 1)});

        // Fully withdrawn before the period, and within it.
        mandato("M01", "PA");
        lavoro("M01", dt(2023, 3, 1), "VER", 500, 50);
        lavoro("M01", dt(2023, 9, 1), "RIS", 520, 50, 5);
        mandato("M02", "PA");
        lavoro("M02", dt(2024, 2, 1), "VER", 1000, 100);
        lavoro("M02", dt(2024, 6, 1), "RIS", 1050, 100, 0, 10);
        // Listed product: withdrawn without a liquidation causal, liquidated, a single movement.
        mandato("M03", "0050");
        lavoro("M03", g1, "VER", 2000, 200);
        lavoro("M03", dt(2024, 3, 1), "RIS", 2100, 200);
        mandato("M04", "0050");
        lavoro("M04", g1, "VER", 1000, 100);
        lavoro("M04", dt(2024, 5, 1), "LIQ", 1000, 100);
        mandato("M05", "0050");
        lavoro("M05", dt(2024, 4, 1), "ANN", 0, 0);
        // Plain payment with fees; a withdrawal with fees and commissions.
        mandato("M06", "PA");
        lavoro("M06", g1, "VER", 1000, 100, 20);
        mandato("M07", "PA");
        lavoro("M07", g1, "VER", 2000, 200);
        lavoro("M07", dt(2024, 7, 1), "RIS", 550, 50, 10, 40);
        // A currency without a rate at the date, one with a rate.
        mandato("M08", "PUSD");
        lavoro("M08", g1, "VER", 1200, 100);
        mandato("M09", "PGBP");
        lavoro("M09", g1, "VER", 1000, 100);
        // A product without prices: unit value 1.
        mandato("M10", "PLIQ");
        lavoro("M10", g1, "VER", 1234.5678, 1234.5678);
        // Units from a reinvestment only: the closing flow alone, one sign.
        mandato("M11", "PA");
        lavoro("M11", g1, "REI", 0, 100);
        // Asset class 0.
        mandato("M12", "PB0");
        lavoro("M12", g1, "VER", 300, 30);
        // A security whose coupon falls on the valuation date.
        titoloConCedola(g1);
        // A unit value of 0 with an adjustment.
        mandato("M14", "PZER");
        lavoro("M14", g1, "VER", 500, 50);
        lavoro("M14", dt(2024, 6, 1), "PM+", 510, 0);
        // Switches in and out.
        mandato("M15", "PA");
        lavoro("M15", g1, "SWI", 600, 60);
        lavoro("M15", dt(2024, 6, 1), "SWU", 300, 30, 3);
        // An opening balance.
        mandato("M16", "PA");
        lavoro("M16", g1, "SI+", 1000, 100, 0, 0, "S");
    }

    // Day of a date counted from the first movement of its mandate.
    static double giorno(int primo, int data) { return double(data - primo + 1); }
};

TEST_F(ValutazioneTest, GoldenTableGrossWithoutClosedMandates)
{
    CalcolaSituazione(s);
    const double gM07 = giorno(g1, dt(2024, 7, 1)), gM15 = giorno(g1, dt(2024, 6, 1)), gM03 = giorno(g1, dt(2024, 3, 1));
    // Pass order: group, category, mandate.
    confronta({
        {1, "M06", "PA", "AZIONARIO A", "5", 1000, 980, 0, 0, 0, 0, 0, 0, 0, 1000, 10, 100, "AZI", "A", "EUR", 0,
         "10.00"},
        // The withdrawal enters the invested amount net of its 50 of fees (gross mode).
        {2, "M07", "PA", "AZIONARIO A", "5", 2000, 2000, 550, 500, 0, 0, 0, 0, 0, 1500, 10, 150, "AZI", "A", "EUR", 0,
         tassoDi({{2000, 1}, {-550, gM07}, {-1650, ultimo}})},
        // No USD rate on or before the date: valued without conversion, 100 x 12.
        {3, "M08", "PUSD", "FONDO USD", "5", 1200, 1200, 0, 0, 0, 0, 0, 0, 0, 1200, 12, 100, "AZI", "A", "USD", 0,
         "0.00"},
        // 100 units at 0.8 GBP per euro: 125 x 8 = 1,000; average cost 1,000 / 125.
        {4, "M09", "PGBP", "FONDO GBP", "5", 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 1000, 8, 100, "AZI", "A", "GBP", 0,
         "0.00"},
        {5, "M11", "PA", "AZIONARIO A", "5", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, "AZI", "A", "EUR", 0, "0.00"},
        // Unit value 0: the adjustment alone makes its value.
        {6, "M14", "PZER", "AZIONE ZERO", "5", 500, 500, 0, 0, 0, 0, 0, 0, 0, 500, 10, 50, "AZI", "A", "EUR", 510,
         tassoDi({{500, 1}, {-510, ultimo}})},
        {7, "M15", "PA", "AZIONARIO A", "5", 0, 0, 0, 0, 600, 600, -300, -297, 0, 300, 10, 30, "AZI", "A", "EUR", 0,
         tassoDi({{600, 1}, {-300, gM15}, {-330, ultimo}})},
        {8, "M16", "PA", "AZIONARIO A", "5", 0, 0, 0, 0, 1000, 1000, 0, 0, 1000, 1000, 10, 100, "AZI", "A", "EUR", 0,
         "10.00"},
        // The accrued coupon of 25 is an adjustment: 10 x 100 + 25.
        {9, "M13", "PTIT", "BTP", "2", 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 1000, 100, 10, "OBB", "B", "EUR", 25,
         tassoDi({{1000, 1}, {-1025, ultimo}})},
        // Listed and withdrawn without a liquidation causal: shown with no value.
        {10, "M03", "0050", "POLIZZA VITA", "7", 2000, 2000, 2100, 2100, 0, 0, 0, 0, 0, -100, 0, 0, "POL", "B", "EUR",
         0, tassoDi({{2000, 1}, {-2100, gM03}, {0, ultimo}})},
        // A single movement of a listed product: its empty second-last causal is no liquidation.
        {11, "M05", "0050", "POLIZZA VITA", "7", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "POL", "B", "EUR", 0, "0.00"},
        // Unit value 1: units to two decimals, value to three, average cost 1.
        {12, "M10", "PLIQ", "LIQUIDITA", "1", 1234.5678, 1234.5678, 0, 0, 0, 0, 0, 0, 0, 1234.5678, 1, 1234.57, "LIQ",
         "C", "EUR", 0, tassoDi({{1234.5678, 1}, {-1234.57, ultimo}})},
        // Asset class 0: written, not totalled.
        {13, "M12", "PB0", "ESCLUSO", "0", 300, 300, 0, 0, 0, 0, 0, 0, 0, 300, 10, 30, "ESC", "D", "EUR", 0,
         tassoDi({{300, 1}, {-360, ultimo}})},
    });
    EXPECT_TRUE(s.situazionePronta);
    EXPECT_NEAR(s.totaleSituazione, 1100 + 1650 + 1200 + 1000 + 1100 + 510 + 330 + 1100 + 1025 + 1234.57, 1e-9);
    EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 1000);
    EXPECT_DOUBLE_EQ(s.switchLordo, 300);
    EXPECT_DOUBLE_EQ(s.switchNetto, 303);
    EXPECT_EQ(s.dataInizioEffettiva, dt(2023, 3, 1)) << "lowered to the earliest movement read";
    EXPECT_EQ(gCodMandato, QStringLiteral("M13"));
}

TEST_F(ValutazioneTest, MessagesOfCouponAndZeroUnitValue)
{
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Ok).poi(MbRisposta::Ok);
    CalcolaSituazione(s);
    ASSERT_EQ(risposte.quanti(), 2);
    const MbRichiesta& cedola = risposte.mostrati()[0];
    EXPECT_EQ(cedola.testo, QStringLiteral("MANDATO  'M13'  CON CEDOLA IN SCADENZA"));
    EXPECT_EQ(cedola.icona, MbIcona::Nessuna);
    EXPECT_EQ(cedola.pulsanti, MbPulsanti::Ok);
    EXPECT_EQ(cedola.titolo, QString());
    const MbRichiesta& zero = risposte.mostrati()[1];
    EXPECT_EQ(zero.testo, QStringLiteral("IL MANDATO  M14\nHA L'INDICE UGUALE A ZERO"));
    EXPECT_EQ(zero.titolo, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(zero.icona, MbIcona::Esclamazione);

    // Valued again on the same table: the coupon is told again, its movement replaced, not doubled.
    risposte.azzera();
    risposte.rispondiDefault(true);
    CalcolaSituazione(s);
    EXPECT_TRUE(risposte.mostrato(QStringLiteral("CON CEDOLA IN SCADENZA")));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M13' AND MovCausale = 'RTT'")
                  .toInt(),
              1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT FinRNetto FROM MovimentiFinti WHERE FinMandato = 'M13'").toDouble(), 25);
    QSqlQuery r = gDbLavoro.Query(
        "SELECT MovCodice, MovData, MovQuote, MovImporto, MovIndice, MovTipo FROM MovCliente WHERE MovCausale = 'RTT'");
    ASSERT_TRUE(r.next());
    EXPECT_GE(r.value(0).toInt(), 9000001);
    EXPECT_EQ(r.value(0).toInt(), s.rateiCodici[PostoRateoMandato(s, QStringLiteral("M13"))]);
    EXPECT_EQ(r.value(1).toInt(), dt(2024, 12, 31));
    EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 25);
    EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 100);
    EXPECT_EQ(r.value(5).toString(), QStringLiteral("X"));
}

struct CasoChiusi {
    const char* nome;
    bool chiusi;
    const char* chiusiPrima;
    QStringList scritti;
};

TEST_F(ValutazioneTest, ClosedMandatesByTheOptionAndChiusiPrima)
{
    const QStringList sempre{"M06", "M07", "M08", "M09", "M11", "M14", "M15", "M16", "M13"};
    const QList<CasoChiusi> casi{
        {"chiusi off", false, "", sempre + QStringList{"M03", "M05", "M10", "M12"}},
        {"chiusi on", true, "",
         QStringList{"M01", "M02"} + sempre + QStringList{"M03", "M04", "M05", "M10", "M12"}},
        // Closed before the period start: left out even with chiusi.
        {"chiusi on, ChiusiPrima 1", true, "1",
         QStringList{"M02"} + sempre + QStringList{"M03", "M04", "M05", "M10", "M12"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        dati.ini("PARAMETRI", "ChiusiPrima", c.chiusiPrima);
        s.chiusi = c.chiusi;
        CalcolaSituazione(s);
        EXPECT_EQ(mandatiScritti(), c.scritti);
    }
    // The closed mandate's own row: no units, withdrawals against payments.
    s.chiusi = true;
    dati.ini("PARAMETRI", "ChiusiPrima", "");
    CalcolaSituazione(s);
    const auto righe = righeScritte();
    const Riga& m01 = righe[0];
    ASSERT_EQ(m01.mandato, QStringLiteral("M01"));
    EXPECT_DOUBLE_EQ(m01.pNetto, 515);
    EXPECT_DOUBLE_EQ(m01.effettivo, -15);
    EXPECT_DOUBLE_EQ(m01.quote, 0);
    EXPECT_DOUBLE_EQ(m01.indice, 0);
    const int p = dt(2023, 3, 1);
    EXPECT_EQ(m01.tasso, tassoDi({{500, 1}, {-520, giorno(p, dt(2023, 9, 1))}, {0, giorno(p, dt(2024, 12, 31))}}));
    // Totals count the closed ones with their value of 0.
    EXPECT_NEAR(s.totaleSituazione, 10249.57, 1e-9);
}

TEST_F(ValutazioneTest, NetModeTakesWithdrawalsGross)
{
    s.lordo = false;
    CalcolaSituazione(s);
    const auto righe = righeScritte();
    auto trova = [&](const char* m) {
        for (const auto& r : righe)
            if (r.mandato == QLatin1String(m)) return r;
        ADD_FAILURE() << m;
        return Riga{};
    };
    // Fees out of the payment: 980 invested, 9.80 a unit.
    EXPECT_DOUBLE_EQ(trova("M06").effettivo, 980);
    EXPECT_DOUBLE_EQ(trova("M06").indice, 9.8);
    EXPECT_EQ(trova("M06").tasso, tassoDi({{980, 1}, {-1100, ultimo}}));
    // 2,000 paid net, 550 withdrawn gross.
    EXPECT_DOUBLE_EQ(trova("M07").effettivo, 1450);
    EXPECT_DOUBLE_EQ(trova("M07").indice, 1450.0 / 150);
    EXPECT_EQ(trova("M07").tasso, tassoDi({{2000, 1}, {-500, giorno(g1, dt(2024, 7, 1))}, {-1650, ultimo}}));
    EXPECT_DOUBLE_EQ(trova("M15").effettivo, 303);
    EXPECT_DOUBLE_EQ(s.switchNetto, 303);
}

TEST_F(ValutazioneTest, AverageCostOfPositivesUsesTheUnitsBought)
{
    gCostoMedioPositivi = true;
    CalcolaSituazione(s);
    // M07: 2,000 paid for 200 units bought, whatever was withdrawn.
    EXPECT_EQ(gDbLavoro.Valore("SELECT FinIndice FROM MovimentiFinti WHERE FinMandato = 'M07'").toDouble(), 10);
    // M11: 100 units bought for nothing.
    EXPECT_EQ(gDbLavoro.Valore("SELECT FinIndice FROM MovimentiFinti WHERE FinMandato = 'M11'").toDouble(), 0);
}

TEST_F(ValutazioneTest, ListedProductsAndLiquidationCausalsAreWholeCodes)
{
    // "0050" inside a longer code is no listing; "LI" inside "LIQ|" no liquidation causal.
    gProdottiVitariv = QStringLiteral("10050|");
    CalcolaSituazione(s);
    EXPECT_FALSE(mandatiScritti().contains(QStringLiteral("M03")));
    EXPECT_FALSE(mandatiScritti().contains(QStringLiteral("M05")));
    gProdottiVitariv = QStringLiteral("PA|0050|");
    s.listeCausali[0] = QStringLiteral("XLIQ|");
    CalcolaSituazione(s);
    // M04's LIQ is no longer a liquidation; M01 and M02 (PA) are listed too.
    for (const char* m : {"M01", "M02", "M03", "M04", "M05"})
        EXPECT_TRUE(mandatiScritti().contains(QLatin1String(m))) << m;
}

TEST_F(ValutazioneTest, NothingWhileSkippingOrWithoutAClient)
{
    CalcolaSituazione(s);
    ASSERT_FALSE(righeScritte().empty());
    int fini = 0;
    s.ganci.fineValutazione = [&]() { ++fini; };
    s.saltaElaborazione = true;
    CalcolaSituazione(s);
    EXPECT_FALSE(s.situazionePronta);
    EXPECT_EQ(fini, 0);
    EXPECT_FALSE(righeScritte().empty()) << "the last result stays";
    s.saltaElaborazione = false;
    s.cliente = 0;
    CalcolaSituazione(s);
    EXPECT_EQ(fini, 1);
    EXPECT_FALSE(righeScritte().empty());
}

TEST_F(ValutazioneTest, EmptyWorkingTableLeavesNoRowsAndNoGrid)
{
    esegui("DELETE FROM main.MovCliente");
    int griglia = 0, fini = 0;
    s.ganci.riempiGriglia = [&]() { ++griglia; };
    s.ganci.fineValutazione = [&]() { ++fini; };
    risposte.rispondiDefault(false);
    CalcolaSituazione(s);
    EXPECT_TRUE(righeScritte().empty());
    EXPECT_FALSE(s.situazionePronta);
    EXPECT_EQ(griglia, 0);
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ValutazioneTest, FailuresToEmptyAndToOpenTheResultTable)
{
    risposte.rispondiDefault(false);
    int fini = 0;
    s.ganci.fineValutazione = [&]() { ++fini; };

    // A table the delete cannot reach.
    ASSERT_TRUE(gDbLavoro.Execute("DROP TABLE main.MovimentiFinti").ok);
    risposte.poi(MbRisposta::Ok);
    CalcolaSituazione(s);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"));
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    EXPECT_FALSE(s.situazionePronta);
    EXPECT_EQ(fini, 1);

    // A table that can be emptied but not written.
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE main.MovimentiFinti (FinCodice INTEGER)").ok);
    risposte.azzera();
    risposte.poi(MbRisposta::Ok, QStringLiteral("MANDATO  'M13'")).poi(MbRisposta::Ok);
    CalcolaSituazione(s);
    ASSERT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("ERRORE IN APERTURA ARCHIVIO TEMPORANEO"));
    EXPECT_TRUE(risposte.ultimo().testo.contains(QStringLiteral("FinMandato"))) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    EXPECT_FALSE(s.situazionePronta);
    EXPECT_EQ(fini, 2);
}

TEST_F(ValutazioneTest, RateOverflowNamesTheMandate)
{
    // A value beyond the range of numbers: the closing flow is no finite amount.
    esegui("DELETE FROM main.MovCliente");
    lavoro("M06", g1, "VER", 1000, 1e308);
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Ok);
    CalcolaSituazione(s);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("MANDATO M06: OLTRE IL 100%"));
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    EXPECT_EQ(gDbLavoro.Valore("SELECT FinRlordo FROM MovimentiFinti").toDouble(), 100);
    EXPECT_EQ(s.tirMandato, 100);
}

// Other clients' products and mandates make no work for this client's valuation: its reads
// start from the working table, whatever the folder holds besides.
TEST_F(ValutazioneTest, CostFollowsTheClientNotTheFolder)
{
    auto passi = [&]() {
        PassiMotore p;
        CalcolaSituazione(s);
        return p.passi();
    };
    passi();  // the price book and the statements, once
    const auto righe = righeScritte();
    const long long piccola = passi();
    Transazione t;
    for (int i = 0; i < 2000; ++i) {
        const QString p = QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi)"
               " VALUES (?, ?, 'AZI', 'A', 'EUR', '5')",
               {p, p});
        mandato("N" + p, p, 20 + i);
    }
    ASSERT_TRUE(t.commit().ok);
    const long long grande = passi();
    EXPECT_EQ(righeScritte().size(), righe.size());
    EXPECT_LT(double(grande), 1.1 * double(piccola)) << piccola << " steps before the other clients, " << grande
                                                      << " after";
}

// ---- Export figures -----------------------------------------------------------------------

struct EsportazioneTest : SituazioneTest {
    void SetUp() override
    {
        SituazioneTest::SetUp();
        prezzo("PA", dt(2024, 1, 1), 10);
        s.esportaSaldiAttivo = QStringLiteral("S");
        s.giorniFinestraExpo = 60;
        s.righeProdottiExpo = {QStringLiteral("0050"), QStringLiteral("PA")};
        s.listeCausali = {QStringLiteral("LIQ|"), QStringLiteral("PRP|002|"), QStringLiteral("CL2|"),
                          QStringLiteral("LIQ|")};
    }
};

TEST_F(EsportazioneTest, FiguresOfWrittenMandatesOnly)
{
    // M01 wholly withdrawn (not shown): its list-2 movement in the window counts for nothing.
    mandato("M01", "PA");
    lavoro("M01", dt(2024, 1, 1), "VER", 1000, 100);
    lavoro("M01", dt(2024, 12, 1), "CL2", 70, 7);
    lavoro("M01", dt(2024, 12, 2), "RIS", 930, 93);
    // M02 shown, same product, no list-2 movement of its own: a recurring withdrawal three times.
    mandato("M02", "PA");
    lavoro("M02", dt(2024, 1, 1), "VER", 5000, 500);
    lavoro("M02", dt(2024, 10, 1), "PRP", 30, 3);
    lavoro("M02", dt(2024, 10, 31), "PRP", 30, 3);
    lavoro("M02", dt(2024, 11, 30), "PRP", 30, 3);
    // A list-3 causal outside the window: not counted.
    lavoro("M02", dt(2024, 9, 1), "LIQ", 10, 1);
    // M03 shown, product of the first row: list 2 (the last one in the window wins) and "002"
    // withdrawals, which go to the list-3 figure.
    mandato("M03", "0050");
    lavoro("M03", dt(2024, 1, 1), "VER", 500, 50);
    lavoro("M03", dt(2024, 10, 10), "002", 20, 1);
    lavoro("M03", dt(2024, 11, 10), "002", 20, 1);
    lavoro("M03", dt(2024, 12, 10), "002", 20, 1);
    lavoro("M03", dt(2024, 11, 5), "CL2", 35, 1);
    lavoro("M03", dt(2024, 12, 15), "CL2", 40, 1);
    CalcolaSituazione(s);
    EXPECT_EQ(mandatiScritti(), (QStringList{"M02", "M03"}));
    EXPECT_EQ(s.espImportiLista2, (std::vector<double>{40, 0}));
    EXPECT_EQ(s.espImportiLista3, (std::vector<double>{20, 0}));
    EXPECT_EQ(s.espImportiPeriodici, (std::vector<double>{0, 30}));
}

TEST_F(EsportazioneTest, ARecurringAmountAfterAGapStartsAgain)
{
    mandato("M02", "PA");
    lavoro("M02", dt(2024, 1, 1), "VER", 5000, 500);
    lavoro("M02", dt(2024, 6, 1), "PRP", 30, 3);
    lavoro("M02", dt(2024, 7, 1), "PRP", 30, 3);
    // 90 days later: the entry is cleared; then two more do not reach three.
    lavoro("M02", dt(2024, 9, 29), "PRP", 30, 3);
    lavoro("M02", dt(2024, 10, 29), "PRP", 30, 3);
    lavoro("M02", dt(2024, 11, 28), "PRP", 30, 3);
    CalcolaSituazione(s);
    EXPECT_EQ(s.espImportiPeriodici, (std::vector<double>{0, 0}));
    // Off: nothing gathered.
    s.esportaSaldiAttivo = QStringLiteral("N");
    lavoro("M02", dt(2024, 12, 28), "CL2", 15, 1);
    CalcolaSituazione(s);
    EXPECT_EQ(s.espImportiLista2, (std::vector<double>{0, 0}));
}

TEST_F(EsportazioneTest, AverageYieldRunsOnceWhenAsked)
{
    mandato("M02", "PA");
    lavoro("M02", dt(2024, 1, 1), "VER", 5000, 500);
    int chiamate = 0, griglia = 0;
    s.ganci.calcolaRendimentoMedio = [&]() { ++chiamate; };
    s.ganci.riempiGriglia = [&]() { ++griglia; };
    s.rendimentoMedioDaCalcolare = true;
    CalcolaSituazione(s);
    CalcolaSituazione(s);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(griglia, 2);
    EXPECT_FALSE(s.rendimentoMedioDaCalcolare);
}

} // namespace

namespace {
// The golden table again in a copy of this test program started as the program starts on an
// Italian desktop: LANG and LC_ALL set before its QApplication, which takes the process locale
// from them (decimal ","). Run only by the test below, as a child process.
TEST_F(ValutazioneTest, DISABLED_GoldenTableUnderTheItalianProcessLocale)
{
    const char* numerico = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(numerico && QByteArray(numerico).startsWith("it_IT")) << (numerico ? numerico : "(none)");
    ASSERT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.0) << "the process locale's decimal point is not \",\"";
}
} // namespace

TEST(ValutazioneLocale, SameFiguresOnAnItalianDesktop)
{
    // The locale must exist here: without it the check would prove nothing.
    const std::string prima = std::setlocale(LC_ALL, nullptr);
    const bool esiste = std::setlocale(LC_ALL, "it_IT.UTF-8") != nullptr;
    std::setlocale(LC_ALL, prima.c_str());
    ASSERT_TRUE(esiste) << "the locale it_IT.UTF-8 cannot be set: scripts/install-deps generates it";

    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    figlio.setProcessEnvironment(env);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=ValutazioneTest.DISABLED_GoldenTableUnderTheItalianProcessLocale:"
                                 "ValutazioneTest.GoldenTableGrossWithoutClosedMandates")});
    ASSERT_TRUE(figlio.waitForFinished(120000));
    const QString uscita = QString::fromUtf8(figlio.readAll());
    EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit) << qPrintable(uscita);
    EXPECT_EQ(figlio.exitCode(), 0) << qPrintable(uscita);
    EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << qPrintable(uscita);
}
