// One client holding a euro fund and a Swiss-franc fund, valued on every path that sets units
// against euro amounts: each gives the same euro figures for the same mandate, and the
// whole-portfolio figures are the sum of their parts.
//
// The fixture, checked by hand:
//   PA (EUR): 10 from 01/01/2023, 11 on 31/12/2024. ME: 100 units bought for 1,000 on 01/06/2023.
//   PCHF (CHF): 20 CHF from 01/01/2023, 24 CHF on 31/12/2024; 1.25 CHF per euro from 01/01/2023,
//   1.20 from 01/06/2024. MC: 1,000 euro bought 1,000 x 1.25 / 20 = 62.5 units on 01/06/2023.
//   On 31/12/2023: ME 100 x 10 = 1,000; MC 62.5 x 20 / 1.25 = 1,000 (unit value 16 euro).
//   On 31/12/2024: ME 100 x 11 = 1,100; MC 62.5 x 24 / 1.20 = 1,250 (unconverted: 1,500).
#include "situation/FixtureGrigliaSituazione.h"

#include "agenda/ElencoVisite.h"
#include "mandates/ElencoMovimenti.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "personalisation/FlussiPersonalizzazione.h"
#include "personalisation/PersonalizzazioneAutomatica.h"
#include "personalisation/SituazionePatrimoniale.h"
#include "situation/BuoniCattivi.h"
#include "situation/CalcoloTir.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/FigureEsportazione.h"
#include "situation/RendimentoAnnuo.h"
#include "situation/StampeInteressiMandati.h"
#include "situation/ValutazioneSituazione.h"
#include "support/RispostaScriptata.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

QString due(double v) { return QString::number(v, 'f', 2); }
// A cell of the grid ("25,00") as a number.
double numero(QString cella) { return cella.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

struct ValoreInEuroTest : GrigliaSituazioneTest {
    RispostaScriptata risposte;
    const int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31), acquisto = dt(2023, 6, 1);

    void SetUp() override
    {
        GrigliaSituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        // The grid fixture's rows and archive go: this client holds two funds only.
        esegui("DELETE FROM main.MovimentiFinti");
        esegui("DELETE FROM main.MovCliente");
        esegui("DELETE FROM dati.Movimenti");
        esegui("DELETE FROM dati.Cointestatari");
        esegui("DELETE FROM dati.Mandati");
        EsitoDb r = gDbIndici.Execute("DELETE FROM indici.Indici");
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
        esegui("DELETE FROM dati.TabCambi");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PCHF', 'FONDO CHF', 'AZI', 'A', 'CHF', '5')");
        prezzo("PA", dt(2023, 1, 1), 10);
        prezzo("PA", fine, 11);
        prezzoMon("PCHF", dt(2023, 1, 1), 20, 16);
        prezzoMon("PCHF", fine, 24, 20);
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', ?, 1.25), ('CHF', ?, 1.2)",
               {dt(2023, 1, 1), dt(2024, 6, 1)});
        esegui("INSERT OR IGNORE INTO dati.TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARI')");
        esegui("INSERT OR IGNORE INTO dati.TabModalita (Codice, Descrizione) VALUES ('01', 'UNICO')");
        mandato("ME", "PA");
        mandato("MC", "PCHF");
        esegui("UPDATE dati.Mandati SET ManPiano = '01'");
        // The amounts are euro (MovMonetaImp EUR); the unit value of MC is in francs.
        realeIn("ME", "EUR", 1000, 100, "EUR", 10, 1);
        realeIn("MC", "EUR", 1000, 62.5, "CHF", 20, 1.25);
        s.dataInizio = s.dataInizioEffettiva = inizio;
        s.dataValutazione = fine;
        s.primoMovimentoCliente = acquisto;
        s.totaleSituazione = s.totaleSaldoIniziale = 0;
        VerificaLibroPrezzi();
        SvuotaLibroPrezzi();
    }
    void prezzoMon(const QString& prodotto, int data, double valoreMon, double valore)
    {
        EsitoDb r = gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta,"
                                      " IndValoreMon) VALUES (?, ?, ?, 'CHF', ?)",
                                      {prodotto, data, valore, valoreMon});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    void realeIn(const QString& m, const QString& monetaImp, double importo, double quote, const QString& monetaInd,
                 double indiceMon, double cambio)
    {
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote,"
               " MovSpese, MovCommissioni, MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb,"
               " MovIndice, MovTipo) VALUES (?, ?, ?, 'VER', ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ' ')",
               {++codice, m, acquisto, importo, quote, monetaImp, importo, monetaInd, indiceMon, cambio,
                indiceMon / cambio});
    }
    // The client's working copy of the table, with the opening rows at da when asked.
    void copia(const QString& tabella, int da, bool conSaldi)
    {
        gTabTransitorio = tabella;
        ASSERT_EQ(GeneraTransitorioConSaldi(false, da, fine, conSaldi, 0, kNessunTipoElenco), 0);
        gTabTransitorio = QStringLiteral("MovCliente");
    }
    // The cell of the mandate's grid row (9 the plus/minus, 10 the value, 15 the rate).
    static QString cella(const GrigliaSituazioneDati& d, const QString& mandato, int colonna)
    {
        const auto r = std::find_if(d.righe.begin(), d.righe.end(), [&](const RigaGrigliaSituazione& x) {
            return x.tipo == TipoRigaSituazione::Mandato && x.mandato == mandato;
        });
        return r == d.righe.end() ? QStringLiteral("<none>") : r->celle[colonna].trimmed();
    }
};

// One case of the golden table: a period with opening balances and the whole history.
struct CasoPeriodo {
    const char* nome;
    bool conInizio;
    // Per mandate: opening value, closing value, plus/minus, rate; then the portfolio's rate.
    double aperturaE, aperturaC;
    double tassoE, tassoC, tassoTotale;
};

// 2024 from 01/01: days 1 and 366, the closing flow compounded over the 365 days between:
// ME 1,100 / 1,000 - 1 = 10.00 %, MC 1,250 / 1,000 - 1 = 25.00 %, the whole 2,350 / 2,000 - 1 =
// 17.50 %. The whole history, from 01/06/2023 (day 1) to 31/12/2024 (day 580): 1.1^(365/579) - 1
// = 6.19 %, 1.25^(365/579) - 1 = 15.10 %, 1.175^(365/579) - 1 = 10.70 %. The solver stops once
// the discounted sum is within its tolerance, a hundredth of a point from the exact rate; the
// franc figures (1,500 against 1,000) would be 25 points away.
constexpr double kScartoTasso = 0.02;
const CasoPeriodo kCasi[] = {
    {"period 2024 with opening balances", true, 1000, 1000, 10.00, 25.00, 17.50},
    {"whole history, no start date", false, 0, 0, 6.19, 15.10, 10.70},
};

} // namespace

// The opening rows stay in the base currency: MC's 62.5 units at 16 euro make 1,000 euro, not
// the 1,250 of the franc price.
TEST_F(ValoreInEuroTest, OpeningRowsCarryTheEuroValue)
{
    copia("MovCliente", inizio, true);
    QSqlQuery q = gDbLavoro.Query("SELECT MovMandato, MovQuote, MovMonetaImp, MovImportoMon, MovMonetaInd,"
                                  " MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice FROM main.MovCliente"
                                  " WHERE MovTipo = 'S' ORDER BY MovMandato");
    struct Atteso {
        const char* mandato;
        double quote, importo, indice;
    };
    for (const Atteso& a : {Atteso{"MC", 62.5, 1000, 16}, Atteso{"ME", 100, 1000, 10}}) {
        SCOPED_TRACE(a.mandato);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), a.mandato);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), a.quote);
        EXPECT_EQ(q.value(2).toString(), "EUR");
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), a.importo);
        EXPECT_EQ(q.value(4).toString(), "EUR");
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), a.indice);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 1);
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), a.importo);
        EXPECT_DOUBLE_EQ(q.value(8).toDouble(), a.indice);
    }
    EXPECT_FALSE(q.next());
}

// The golden table: the situation's valuation and grid, the statement's row value, the rate over
// the period (the yearly return's), the personalisation's portfolio and group flows, the
// movement list, the asset situation, the automatic run's balance, the asset classes, the
// visits' balance, the export's figures.
TEST_F(ValoreInEuroTest, EveryPathGivesTheSameEuroFigures)
{
    for (const CasoPeriodo& c : kCasi) {
        SCOPED_TRACE(c.nome);
        const int da = c.conInizio ? inizio : acquisto;
        s.dataInizio = s.dataInizioEffettiva = da;
        const double totaleApertura = c.aperturaE + c.aperturaC;

        // The situation: valuation, grid and the statement's value of a row.
        copia("MovCliente", da, c.conInizio);
        ASSERT_TRUE(CalcolaSituazione(s));
        EXPECT_DOUBLE_EQ(s.totaleSituazione, 2350);
        EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, totaleApertura);
        const GrigliaSituazioneDati d = riempi();
        EXPECT_EQ(cella(d, "ME", 10), "1.100,00");
        EXPECT_EQ(cella(d, "MC", 10), "1.250,00");
        EXPECT_EQ(cella(d, "ME", 9), "100,00");
        EXPECT_EQ(cella(d, "MC", 9), "250,00");
        EXPECT_NEAR(numero(cella(d, "ME", 15)), c.tassoE, kScartoTasso);
        EXPECT_NEAR(numero(cella(d, "MC", 15)), c.tassoC, kScartoTasso);
        // The total of the two: their sum, and the rate of their flows taken together.
        const auto totale = std::find_if(d.righe.begin(), d.righe.end(), [](const RigaGrigliaSituazione& x) {
            return x.tipo == TipoRigaSituazione::TotaleGruppo;
        });
        ASSERT_NE(totale, d.righe.end());
        EXPECT_EQ(totale->celle[10].trimmed(), "2.350,00");
        EXPECT_EQ(totale->celle[9].trimmed(), "350,00");
        EXPECT_NEAR(numero(totale->celle[15].trimmed()), c.tassoTotale, kScartoTasso);
        EXPECT_DOUBLE_EQ(ValoreRigaSituazione("PCHF", "CHF", 62.5, 1000, fine), 1250);
        EXPECT_DOUBLE_EQ(ValoreRigaSituazione("PA", "EUR", 100, 1000, fine), 1100);
        const std::optional<TotaliInteressiMedi> interessi = TotaliSituazioneInteressi(s, d);
        ASSERT_TRUE(interessi);
        EXPECT_EQ(due(interessi->saldo), "2350.00");

        // The client's rate over the period: totals and rate of the whole portfolio.
        EsitoDb e;
        const double tir = TirClientePeriodo(c.conInizio ? inizio : 0, fine, 0, &e);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_DOUBLE_EQ(gTirSaldoFinale, 2350);
        EXPECT_DOUBLE_EQ(gTirSaldoIniziale, totaleApertura);
        EXPECT_NEAR(tir, c.tassoTotale, kScartoTasso);

        // The personalisation's portfolio flows: money in, then each mandate's euro value out.
        FlussiPersonalizzazione f;
        TirPortafoglio(f, 10, da, fine, false);
        std::vector<double> uscite, entrate;
        for (int k = 1; k <= f.numFlussi; ++k)
            (f.importi[size_t(k)] < 0 ? uscite : entrate).push_back(f.importi[size_t(k)]);
        std::sort(uscite.begin(), uscite.end());
        EXPECT_EQ(uscite, (std::vector<double>{-1250, -1100}));
        EXPECT_EQ(entrate, (std::vector<double>{1000, 1000}));

        // The group rate over the working copy: both funds are in group A.
        copia("MovCkPersCli", da, c.conInizio);
        FlussiPersonalizzazione g;
        const double tirGruppo = TirGruppo(g, "A", {10, "MovCkPersCli", fine, false, false}, &e);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        uscite.clear();
        for (int k = 1; k <= g.numFlussi; ++k)
            if (g.importi[size_t(k)] < 0) uscite.push_back(g.importi[size_t(k)]);
        std::sort(uscite.begin(), uscite.end());
        EXPECT_EQ(uscite, (std::vector<double>{-1250, -1100}));
        EXPECT_NEAR(tirGruppo, c.tassoTotale, kScartoTasso);

        // The movement list of MC: its value and gain in euro against the euro amount.
        double valore = 0, plus = 0;
        const EsitoElencoMovimenti l = LeggiElencoMovimenti(
            {"MovCliente", "MC", fine, true, false, {}}, [&](const RigaElencoMovimenti& r) {
                valore += r.valore;
                plus += r.plus;
            });
        ASSERT_TRUE(l.ok) << l.errore.toStdString();
        EXPECT_EQ(due(valore), "1250.00");
        EXPECT_EQ(due(plus), "250.00");
        EXPECT_EQ(l.totali.pannelli(l.valoreQuota)[4], "Saldo  " + FormattaImporto(1250));
    }
}

// The paths that value the whole holding at a day, without a period.
TEST_F(ValoreInEuroTest, HoldingValuedInEuroAtADay)
{
    esegui("INSERT OR IGNORE INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO')");
    // The asset situation over the setting's working copy.
    copia("MovPersCli", acquisto, false);
    const SituazionePatrimonialeCliente p = CalcolaSituazionePatrimoniale(10, "MovPersCli", fine);
    ASSERT_EQ(p.righe.size(), 2);
    for (const RigaSituazionePatrimoniale& r : p.righe)
        EXPECT_EQ(due(r.valoreAttuale), r.mandato == "MC" ? "1250.00" : "1100.00") << r.mandato.toStdString();
    EXPECT_EQ(due(p.totaleAttuale), "2350.00");

    // The automatic run's balance.
    QList<SaldoClienteAutomatico> saldi;
    ASSERT_TRUE(SaldiClientiAutomatici(fine, saldi).ok);
    ASSERT_EQ(saldi.size(), 1);
    EXPECT_EQ(due(saldi[0].saldo), "2350.00");

    // The visits' current balance.
    EsitoDb e;
    EXPECT_EQ(due(CalcolaSaldoAttuale(10, fine, false, &e)), "2350.00");
    EXPECT_TRUE(e.ok);

    // The asset classes: both funds are of class 5.
    copia("MovCliBC", acquisto, false);
    ClassiBuoniCattivi classi;
    bool conMovimenti = false;
    ASSERT_TRUE(ValutaClassiBuoniCattivi(fine, &classi, &conMovimenti).ok);
    EXPECT_EQ(due(classi.c[5]), "2350.00");

    // The export figures: a product's units of the client's first day valued that day (62.5 x 20
    // / 1.25 = 1,000), and the category's absolute percentage over 2024: 350 on 2,000.
    EXPECT_DOUBLE_EQ(SaldoInizialeProdotto(s, "PCHF", false), 1000);
    EXPECT_DOUBLE_EQ(SaldoInizialeProdotto(s, "PA", false), 1000);
    s.dataUltimiIndici = fine;
    gPercAss = QStringLiteral("I");
    EXPECT_EQ(PercAssolutaCategoria(s, "AZI", inizio, fine), FormattaNumero(17.5, kFormatoImportoExpo));
}

// The yearly return: 2023 closes at 2,000 (1,000 + 1,000), 2024 opens there and closes at 2,350
// (1,100 + 1,250), the year's rate 17.50 % as the period's.
TEST_F(ValoreInEuroTest, YearlyReturnClosesEachYearInEuro)
{
    const auto righe = RigheRendimentoAnnuo(acquisto, fine, "10", "ROSSI MARIO");
    ASSERT_EQ(righe.size(), 3);
    const QStringList& y23 = righe[0].campi;
    const QStringList& y24 = righe[1].campi;
    EXPECT_EQ(y23.value(0), "2023");
    EXPECT_EQ(y23.value(5), FormattaImporto(2000, 12));
    EXPECT_EQ(y24.value(0), "2024");
    EXPECT_EQ(y24.value(1), FormattaImporto(2000, 12));
    EXPECT_EQ(y24.value(5), FormattaImporto(2350, 12));
    EXPECT_NEAR(numero(y24.value(7).trimmed()), 17.5, kScartoTasso);
}

// A currency whose rate is 0 at the date leaves the units unconverted, on every path alike.
TEST_F(ValoreInEuroTest, NoRateLeavesTheUnitsUnconverted)
{
    esegui("DELETE FROM dati.TabCambi");
    SvuotaLibroPrezzi();
    struct Caso {
        const char* moneta;
        double atteso;
    };
    for (const Caso& c : {Caso{"CHF", 1500}, Caso{"EUR", 1500}, Caso{"", 1500}, Caso{" eur ", 1500}})
        EXPECT_DOUBLE_EQ(ValoreInEuroAllaData("PCHF", c.moneta, 62.5, fine), c.atteso) << c.moneta;
    EXPECT_DOUBLE_EQ(ValoreInEuroAllaData("PCHF", 62.5, fine), 1500);
    copia("MovCliente", inizio, true);
    ASSERT_TRUE(CalcolaSituazione(s));
    // Opening rows of 62.5 x 20 = 1,250 and closing values of 62.5 x 24 = 1,500.
    EXPECT_DOUBLE_EQ(s.totaleSituazione, 1100 + 1500);
    EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 1000 + 1250);
    TirClientePeriodo(inizio, fine, 0);
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 1100 + 1500);
    EXPECT_DOUBLE_EQ(gTirSaldoIniziale, 1000 + 1250);
}

// The product's currency comes from the book, which a write of the register keeps true.
TEST_F(ValoreInEuroTest, ProductCurrencyFollowsTheRegister)
{
    EXPECT_EQ(MonetaProdotto("PCHF"), "CHF");
    EXPECT_EQ(MonetaProdotto(" pchf "), "CHF");
    EXPECT_EQ(MonetaProdotto("NONE"), "");
    EXPECT_EQ(MonetaProdotto(""), "");
    esegui("UPDATE dati.TabProdotti SET Moneta = 'EUR' WHERE Codice = 'PCHF'");
    EXPECT_EQ(MonetaProdotto("PCHF"), "EUR");
    EXPECT_DOUBLE_EQ(ValoreInEuroAllaData("PCHF", 62.5, fine), 1500);
    {
        Transazione t;
        ASSERT_TRUE(t.ok());
        esegui("UPDATE dati.TabProdotti SET Moneta = 'CHF' WHERE Codice = 'PCHF'");
        EXPECT_EQ(MonetaProdotto("PCHF"), "CHF");
    }  // rolled back
    EXPECT_EQ(MonetaProdotto("PCHF"), "EUR");
}
