/*
 * Checks the rate-of-return solver by itself and then the client's rate over a period, which feeds
 * that solver from movements and prices in a test archive. The solver tests pass amounts and days
 * directly, compare rates as two-decimal text, and hold the fast walk to the exact one bit for
 * bit. The period tests insert mandates, movements and prices, call TirClientePeriodo, and then
 * read the flows and sums it leaves in the gTir globals. Because that state is shared, the
 * fixtures set what they need in SetUp and put saved values back in TearDown. Message boxes are
 * answered by RispostaScriptata, whose count shows whether a failure was told or kept silent.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "platform/DataOle.h"
#include "situation/CalcoloTir.h"
#include "situation/Situazione.h"
#include "situation/FixtureSituazione.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

// Dates become whole day numbers, so subtracting two gives the days between them. The expected
// days in the period tests add 1 because the first day counts as day 1: 1 January to 31 December
// 2023 gives 365.
int d(int a, int m, int g) { return DataOle(a, m, g); }

// Rates are compared as the program shows them, at two decimals.
std::string due(double tasso) { return QString::number(tasso, 'f', 2).toStdString(); }

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a state is added. Until then such a state prints as "?".
const char* nomeStato(StatoTir s)
{
    switch (s) {
    case StatoTir::Calcolato: return "Calcolato";
    case StatoTir::SegniNonOpposti: return "SegniNonOpposti";
    case StatoTir::NonRaggiunto: return "NonRaggiunto";
    case StatoTir::OltreIlCento: return "OltreIlCento";
    }
    return "?";
}

} // namespace

// GoogleTest finds PrintTo through the namespace of the argument's type, which is why the unnamed
// namespace is closed around it. Inside that namespace it would not be found, and a failed
// comparison would not show the state's name.
void PrintTo(StatoTir s, std::ostream* os) { *os << nomeStato(s); }

namespace {

// A positive amount is money put in, a negative one money taken out or the closing value. The day
// is a double because the solver takes its days as doubles.
struct Flusso {
    double importo;
    double giorno;
};

// The vectors are built anew on each call, so when the solver moves the first flow to day 0 the
// change is lost with them and the caller's flows stay as written. Unless a label is passed, the
// silent one is used.
EsitoTir risolvi(const std::vector<Flusso>& flussi, int segno, const QString& etichetta = kTirSilenzioso,
                 const QString& titolo = QStringLiteral("TITOLO"))
{
    std::vector<double> importi, giorni;
    for (const auto& f : flussi) {
        importi.push_back(f.importo);
        giorni.push_back(f.giorno);
    }
    return RisolviTir(importi, giorni, ParametriTir{etichetta, segno, titolo});
}

// ---- The solver ---------------------------------------------------------------------------

struct CasoTir {
    const char* nome;
    std::vector<Flusso> flussi;
    // Direction of the first guess: 1 starts at +10 %, 0 at zero and -1 at -10 %. Where a rate
    // exists the guess must not change it, so some flows appear in the table under all three.
    int segno;
    const char* atteso;
    StatoTir stato;
};

TEST(RisolviTir, TableOfCases)
{
    // A flow up to day 365 is divided by 1 + r x day / 365, a later one by (1 + r) to the power
    // day / 365. That is why 1,000 against 1,100 gives 10.03 at day 365 and not 10.00: 1000 / (1 +
    // r / 365) = 1100 / (1 + r) leads to r = 100 / (1000 - 1100 / 365) = 0.1003. The neighbouring
    // cases at days 365 and 366 pin the border between the two rules.
    const QList<CasoTir> casi{
        {"1,000 to 1,080 over a leap year, the closing flow at day 366", {{1000, 1}, {-1080, 366}}, 1, "8.00",
         StatoTir::Calcolato},
        {"a value that does not move, compound", {{1000, 1}, {-1000, 366}}, 1, "0.00", StatoTir::Calcolato},
        {"a value that does not move, simple", {{1000, 1}, {-1000, 365}}, 1, "0.00", StatoTir::Calcolato},
        {"a value that does not move, first guess 0", {{1000, 1}, {-1000, 365}}, 0, "0.00", StatoTir::Calcolato},
        {"10 % at day 365: both flows simple interest", {{1000, 1}, {-1100, 365}}, 1, "10.03", StatoTir::Calcolato},
        {"10 % at day 366: the closing flow compounded", {{1000, 1}, {-1100, 366}}, 1, "10.00", StatoTir::Calcolato},
        {"21 % over two years", {{1000, 1}, {-1210, 731}}, 1, "10.00", StatoTir::Calcolato},
        {"21 % within the year", {{1000, 1}, {-1210, 365}}, 1, "21.07", StatoTir::Calcolato},
        // The first flow moves to day 0: (1050 / 1000 - 1) x 365 / 181 = 10.08 %.
        {"a last day below 365: the simple yearly rate", {{1000, 1}, {-1050, 181}}, 1, "10.08", StatoTir::Calcolato},
        {"2,500 from 1,000 in 800 days, first guess +10 %", {{1000, 1}, {-2500, 800}}, 1, "52.00",
         StatoTir::Calcolato},
        {"2,500 from 1,000 in 800 days, first guess 0", {{1000, 1}, {-2500, 800}}, 0, "52.00", StatoTir::Calcolato},
        {"2,500 from 1,000 in 800 days, first guess -10 %", {{1000, 1}, {-2500, 800}}, -1, "52.00",
         StatoTir::Calcolato},
        {"a loss: the rate goes down", {{1000, 1}, {-900, 366}}, -1, "-10.00", StatoTir::Calcolato},
        {"payments only", {{1000, 1}, {500, 100}}, 1, "0.00", StatoTir::SegniNonOpposti},
        {"withdrawals only", {{-1000, 1}, {-500, 400}}, -1, "0.00", StatoTir::SegniNonOpposti},
        {"a zero amount counts as money put in: no rate brings the value to 0", {{0, 1}, {-500, 400}}, 1, "0.00",
         StatoTir::NonRaggiunto},
        {"no flows", {}, 1, "0.00", StatoTir::SegniNonOpposti},
        // Beyond the walk's 100 rounds, but a real rate: the scan finds it.
        {"heavy losses beyond the rounds, first guess +10 %", {{1000, 1}, {5000, 700}, {-3000, 730}}, 1, "-99.80",
         StatoTir::Calcolato},
        {"heavy losses beyond the rounds, first guess 0", {{1000, 1}, {5000, 700}, {-3000, 730}}, 0, "-99.80",
         StatoTir::Calcolato},
        {"heavy losses beyond the rounds, first guess -10 %", {{1000, 1}, {5000, 700}, {-3000, 730}}, -1, "-99.80",
         StatoTir::Calcolato},
        {"1 paid in, 1,000,000,000 taken out", {{1, 1}, {-1e9, 400}}, 1, "0.00", StatoTir::NonRaggiunto},
        {"1 paid in, 1,000,000,000 taken out, first guess 0", {{1, 1}, {-1e9, 400}}, 0, "0.00",
         StatoTir::NonRaggiunto},
        {"a rate below -100 %: fractional power of a negative base", {{1000, 1}, {-10, 400}}, 1, "0.00",
         StatoTir::OltreIlCento},
        {"amounts whose sum overflows", {{1e308, 1}, {1e308, 2}, {-1, 400}}, 1, "0.00", StatoTir::OltreIlCento},
        {"a discount factor that overflows", {{1000, 1}, {-1100, 1e7}}, 1, "0.00", StatoTir::OltreIlCento},
    };
    RispostaScriptata risposte;  // the silent label shows nothing: any box fails the test
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoTir e = risolvi(c.flussi, c.segno);
        EXPECT_EQ(due(e.tasso), c.atteso);
        EXPECT_EQ(e.stato, c.stato);
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

// The scan that takes over from the walk: the first change of sign from -99.99 % up to 1,000 %,
// halved to the solver's tolerance.
TEST(RisolviTir, TheScanFindsTheFirstChangeOfSignOrNone)
{
    struct Caso {
        const char* nome;
        std::vector<Flusso> flussi;
        const char* atteso;  // nullptr: no rate
    };
    // A billion back from 1 has no root in range: at 1,000 % the closing flow is still worth 1e9 /
    // 11^(400 / 365), about 72 million, against less than 1 paid in, so the value never changes
    // sign.
    const QList<Caso> casi{
        {"a late withdrawal after a late payment", {{61.86, 1}, {108.44, 784}, {-96.34, 842}}, "-66.21"},
        {"10 % at day 365: simple interest", {{1000, 1}, {-1100, 365}}, "10.03"},
        {"10 % at day 366: compound", {{1000, 1}, {-1100, 366}}, "10.00"},
        {"8 % over a leap year", {{1000, 1}, {-1080, 366}}, "8.00"},
        {"2,500 from 1,000 in 800 days", {{1000, 1}, {-2500, 800}}, "52.00"},
        {"no root: a billion back from 1 is beyond 1,000 %", {{1, 1}, {-1e9, 400}}, nullptr},
        {"no root: nothing put in", {{0, 1}, {-500, 400}}, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<double> importi, giorni;
        for (const auto& f : c.flussi) {
            importi.push_back(f.importo);
            giorni.push_back(f.giorno);
        }
        const std::optional<double> t = TirPerScansione(importi, giorni);
        // ASSERT and not EXPECT, because the lines below read the optional. A case that expects no
        // rate and gets none goes on to the next one.
        ASSERT_EQ(t.has_value(), c.atteso != nullptr);
        if (!t) continue;
        EXPECT_EQ(due(*t), c.atteso);
        // Within the solver's tolerance there.
        double valore = 0;
        // The value is worked out afresh from the rate, independently of the scan. The rate comes
        // as a percentage, hence the division by 100, and day 365 itself still belongs to simple
        // interest.
        for (size_t k = 0; k < importi.size(); ++k) {
            const double r = *t / 100;
            valore += importi[k] / (giorni[k] > 365 ? std::pow(1 + r, giorni[k] / 365) : 1 + r * giorni[k] / 365);
        }
        // The limit is on the remaining value in money, not on the rate, so it holds the scan to
        // the precision at which the solver itself stops.
        EXPECT_LT(std::fabs(valore), 0.01);
    }
    // The walk's 100 rounds miss the first rate: the solver hands over to the scan, silently.
    RispostaScriptata risposte;
    // A mandate label is used here on purpose: under it a failure would show a box, so a count of
    // zero proves that the walk running out of rounds is not told when the scan then succeeds.
    const EsitoTir e = risolvi({{61.86, 1}, {108.44, 784}, {-96.34, 842}}, 1, QStringLiteral("M0000042"));
    EXPECT_EQ(due(e.tasso), "-66.21");
    EXPECT_EQ(e.stato, StatoTir::Calcolato);
    EXPECT_EQ(risposte.quanti(), 0);
}

// The solver changes the caller's days in place. With the last day at 181 the first flow goes to
// day 0 and is no longer discounted; with the last day at exactly 365 it stays at day 1.
TEST(RisolviTir, FirstFlowMovesToDayZeroOnlyBeforeAYear)
{
    std::vector<double> importi{1000, -1050}, giorni{1, 181};
    RisolviTir(importi, giorni, ParametriTir{kTirSilenzioso, 1, {}});
    EXPECT_EQ(giorni[0], 0);
    EXPECT_EQ(giorni[1], 181);
    // The days must be set again, since the call above has already turned the first one into 0.
    giorni = {1, 365};
    RisolviTir(importi, giorni, ParametriTir{kTirSilenzioso, 1, {}});
    EXPECT_EQ(giorni[0], 1);
}

// The solver estimates each present value through one logarithm a rate and works it out
// through each flow's power only where the estimate cannot decide a step: the rate, the state
// and the message must be those of the exact walk, bit for bit, on flows of every kind.
TEST(RisolviTir, EstimatesGiveTheExactWalksRateBitForBit)
{
    struct Famiglia {
        const char* nome;
        // Number of flows drawn before the closing one, which is added afterwards, so even the
        // smallest case has three flows.
        int flussiMin, flussiMax;
        double importoMin, importoMax;  // magnitudes, drawn on a log scale
        int giornoMax;
        double renditaMin, renditaMax;  // what the last flow gives back of the sum put in
        bool giorniAnnuali;             // days on whole years: whole exponents
        // Families marked true must show more than 20 estimated values for each exact one. The
        // others are checked for equal results only, apart from the large sums, which must need
        // many exact values.
        bool stimeBastano;              // ordinary flows: the estimates decide nearly every step
    };
    const Famiglia famiglie[]{
        {"a mandate over a few years", 2, 30, 10, 1e5, 2500, 0.5, 2.5, false, true},
        {"within a year: simple interest", 2, 12, 10, 1e5, 364, 0.8, 1.3, false, true},
        {"a portfolio over twenty years", 100, 400, 1, 1e5, 7300, 0.5, 3, false, true},
        {"whole years", 2, 20, 100, 1e4, 20, 0.5, 2, true, true},
        {"tiny sums", 2, 10, 1e-4, 1e-1, 2000, 0.5, 2, false, false},
        {"sums too large for the estimate to decide near the tolerance", 2, 20, 1e12, 1e15, 3000, 0.5, 2, false, false},
        {"rates near -100 % and beyond 100 %", 2, 6, 1, 1e6, 900, 1e-4, 1e4, false, false},
        {"a value of almost nothing: the walk stalls and the scan decides", 2, 20, 10, 1e5, 3000, 0, 1e-3, false, false},
    };
    // A fixed seed repeats the same cases at each run, so a failure's case number can be found
    // again. The standard leaves the distributions to the library, so another library may draw
    // other flows. Adding or removing a draw changes the cases after it.
    std::mt19937_64 gen(20261227);
    qint64 esattiGrandi = 0;
    int calcolati = 0, altri = 0;
    for (const Famiglia& f : famiglie) {
        SCOPED_TRACE(f.nome);
        // The counters keep adding up from one call to the next, so each family takes a copy at
        // its start and measures the difference at its end.
        const ContatoriTir inizio = ContatoriRisolviTir();
        std::uniform_int_distribution<int> quanti(f.flussiMin, f.flussiMax);
        // Drawing the logarithm evenly makes each power of ten equally likely. An even draw from
        // 10 to 100,000 would put about nine amounts in ten above 10,000 and hardly test small
        // ones beside large ones.
        std::uniform_real_distribution<double> esponente(std::log(f.importoMin), std::log(f.importoMax));
        std::uniform_real_distribution<double> unita(0, 1);
        for (int caso = 0; caso < 500; ++caso) {
            const int n = quanti(gen);
            std::vector<double> importi, giorni;
            double versato = 0, giorno = 1;
            for (int k = 0; k < n; ++k) {
                double importo = std::exp(esponente(gen));
                // The first flow is never turned into a withdrawal, though the next line may set
                // it to zero, an amount the solver counts as money put in.
                if (k > 0 && unita(gen) < 0.3) importo = -importo;  // a withdrawal
                if (unita(gen) < 0.02) importo = 0;
                // Withdrawals are subtracted here, so the sum is net and can fall below zero. The
                // closing flow takes its absolute value, which keeps that flow from ever being
                // positive.
                versato += importo;
                importi.push_back(importo);
                giorni.push_back(giorno);
                // Whole-year families step by one, two or three times 365, giving days such as 1,
                // 366 and 1096. The others advance by at least one day until the family's cap,
                // after which several flows can share the last day.
                giorno = f.giorniAnnuali ? giorno + 365 * (1 + int(unita(gen) * 3))
                                         : std::min(double(f.giornoMax), giorno + 1 + std::floor(unita(gen) * f.giornoMax / n));
            }
            // The value at the end: anything from nothing to rendita times what was put in.
            importi.push_back(-std::fabs(versato) * (f.renditaMin + unita(gen) * (f.renditaMax - f.renditaMin)));
            // The day has already moved on past the last flow, or reached the cap, so the closing
            // flow never comes before the others. Taking the larger of it and a random day also
            // yields days with a fraction.
            giorni.push_back(f.giorniAnnuali ? giorno : std::max(giorno, double(1 + unita(gen) * f.giornoMax)));
            for (int segno : {1, -1, 0}) {
                // Each solver gets its own copy because both may move the first day to 0. Sharing
                // one would hand the second solver changed input, and the comparison of the days
                // below would prove nothing.
                std::vector<double> giorniEsatti = giorni, giorniStimati = giorni;
                // The label is not the silent one, and the text of a failure is read from the
                // result rather than from a box.
                const ParametriTir p{QStringLiteral("M1"), segno, QStringLiteral("T"), true};
                const EsitoTir esatto = RisolviTirEsatto(importi, giorniEsatti, p);
                const EsitoTir stimato = RisolviTir(importi, giorniStimati, p);
                // Comparing the bits allows no rounding difference at all and tells 0 from -0,
                // which == would treat as equal. The first mismatch ends the whole test, with the
                // case and sign needed to find it.
                ASSERT_EQ(std::bit_cast<quint64>(stimato.tasso), std::bit_cast<quint64>(esatto.tasso))
                    << "case " << caso << " sign " << segno << ": " << stimato.tasso << " against " << esatto.tasso;
                ASSERT_EQ(stimato.stato, esatto.stato) << "case " << caso;
                ASSERT_EQ(stimato.messaggio, esatto.messaggio) << "case " << caso;
                ASSERT_EQ(giorniStimati, giorniEsatti);
                (esatto.stato == StatoTir::Calcolato ? calcolati : altri) += 1;
            }
        }
        const qint64 stimati = ContatoriRisolviTir().stimati - inizio.stimati, esatti = ContatoriRisolviTir().esatti - inizio.esatti;
        // Exact values must stay under one in 21. The check also fails when both counts are 0, so
        // it proves that the estimates were used at all.
        if (f.stimeBastano) EXPECT_GT(stimati, 20 * esatti) << stimati << " estimated, " << esatti << " exact";
        // The family is recognised by the start of its name. If it is renamed without changing
        // this text, the count stays 0 and the check after the loop fails.
        if (std::string(f.nome).starts_with("sums too large")) esattiGrandi = esatti;
    }
    // The exact values decided where the estimates could not: large sums make the bound wider
    // than the tolerance's margin.
    EXPECT_GT(esattiGrandi, 1000);
    // Not all one state: the table reaches rates, and failures of each other kind.
    EXPECT_GT(calcolati, 6000);
    // Eight families of 500 cases with three signs make 12,000 solves, so these two limits ask for
    // a rate in more than half of them and for over 100 solves that end in another state.
    EXPECT_GT(altri, 100);
}

struct CasoMessaggio {
    const char* nome;
    std::vector<Flusso> flussi;
    const char* testo;
    // An arithmetic failure returns 100 under a mandate label, while the same flows give 0 under
    // the silent label in the table of cases. Not reaching a rate gives 0 under both.
    double tasso;
    StatoTir stato;
};

TEST(RisolviTir, MandateLabelTellsFailuresUnderTheCallersTitle)
{
    const QList<CasoMessaggio> casi{
        {"no rate", {{1, 1}, {-1e9, 400}}, "MANDATO M0000042: RENDIMENTO NON CALCOLABILE", 0, StatoTir::NonRaggiunto},
        {"arithmetic failure", {{1000, 1}, {-10, 400}}, "MANDATO M0000042: OLTRE IL 100%", 100,
         StatoTir::OltreIlCento},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& titolo : {QStringLiteral("KORVAN - ERRORE"), QStringLiteral("TARSENDO -ERRORE")}) {
            RispostaScriptata risposte;
            // The answer has to be queued before the solver runs, because the box is shown during
            // the call.
            risposte.poi(MbRisposta::Ok);
            // Cleared so that an answer left by the pass before cannot satisfy the check on
            // gRisposta below.
            gRisposta = 0;
            const EsitoTir e = risolvi(c.flussi, 1, QStringLiteral("M0000042"), titolo);
            EXPECT_EQ(e.tasso, c.tasso);
            EXPECT_EQ(e.stato, c.stato);
            ASSERT_EQ(risposte.quanti(), 1);
            EXPECT_EQ(risposte.ultimo().testo, QString::fromUtf8(c.testo));
            EXPECT_EQ(risposte.ultimo().titolo, titolo);
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
            EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::Ok);
            EXPECT_EQ(gMessaggio, QString::fromUtf8(c.testo));
            EXPECT_EQ(gRisposta, int(MbRisposta::Ok));
        }
    }
    // A rate found, or flows of one sign, are never told.
    RispostaScriptata nessuna;
    EXPECT_EQ(due(risolvi({{1000, 1}, {-1100, 366}}, 1, QStringLiteral("M0000042")).tasso), "10.00");
    EXPECT_EQ(risolvi({{1000, 1}}, 1, QStringLiteral("M0000042")).stato, StatoTir::SegniNonOpposti);
    EXPECT_EQ(nessuna.quanti(), 0);
}

// The saved copies are member initialisers, so they are taken when the fixture is built, before
// SetUp empties the globals. TearDown also runs after a failed ASSERT, so a broken test does not
// pass its flows on to the next.
struct FlussiModulo : ::testing::Test {
    std::vector<double> importiPrima = gTirImporti, giorniPrima = gTirGiorni;
    int numPrima = gTirNumFlussi, dimPrima = gTirDimFlussi, segnoPrima = gTirSegno;

    void SetUp() override
    {
        // Flows are stored from slot 1. Slot 0 is a placeholder, so an empty list has arrays of
        // size 1 with count and size variables at 0.
        gTirImporti.assign(1, 0.0);
        gTirGiorni.assign(1, 0.0);
        gTirNumFlussi = gTirDimFlussi = 0;
    }
    void TearDown() override
    {
        gTirImporti = importiPrima;
        gTirGiorni = giorniPrima;
        gTirNumFlussi = numPrima;
        gTirDimFlussi = dimPrima;
        gTirSegno = segnoPrima;
    }
    void flusso(double importo, double giorno)
    {
        // This raises the count first, and the new count is then the index of the slot to fill.
        // Writing before the call would overwrite the previous flow.
        AggiungiFlusso();
        gTirImporti[size_t(gTirNumFlussi)] = importo;
        gTirGiorni[size_t(gTirNumFlussi)] = giorno;
    }
};

TEST_F(FlussiModulo, AggiungiFlussoGrowsOneSlotAndKeepsTheFlows)
{
    flusso(1000, 1);
    flusso(-500, 10);
    EXPECT_EQ(gTirNumFlussi, 2);
    EXPECT_EQ(gTirDimFlussi, 2);
    ASSERT_EQ(gTirImporti.size(), 3u);
    EXPECT_EQ(gTirImporti[1], 1000);
    EXPECT_EQ(gTirGiorni[2], 10);
    // Reused below its size: the count grows, the allocation stays.
    gTirNumFlussi = 0;
    flusso(7, 3);
    EXPECT_EQ(gTirNumFlussi, 1);
    EXPECT_EQ(gTirDimFlussi, 2);
    EXPECT_EQ(gTirImporti[1], 7);
    // The old second flow is still in its slot although the count is 1. Readers must therefore
    // stop at gTirNumFlussi and not go by the length of the arrays.
    EXPECT_EQ(gTirImporti[2], -500);
}

TEST_F(FlussiModulo, RisolviTirSolvesTheModuleFlowsFromItsSign)
{
    gTirImporti.push_back(99);  // beyond the count: not a flow
    gTirGiorni.push_back(99);
    // With size 1 and count 0, the first flow below takes over the slot holding 99, and the second
    // makes the arrays grow.
    gTirDimFlussi = 1;
    flusso(1000, 1);
    flusso(-2500, 800);
    RispostaScriptata risposte;
    for (int segno : {-1, 0, 1}) {
        gTirSegno = segno;
        EXPECT_EQ(due(RisolviTir(QStringLiteral("M1"))), "52.00") << segno;
    }
    EXPECT_EQ(risposte.quanti(), 0);

    // Setting the count to 0 is enough to start a new list; the slots are filled again from 1.
    gTirNumFlussi = 0;
    flusso(1, 1);
    flusso(-1e9, 400);
    gTirSegno = 1;
    // No answer is queued yet, so a box shown under the silent label would fail the test. The same
    // flows are then solved under a mandate label, which must show one.
    EXPECT_EQ(RisolviTir(kTirSilenzioso), 0);
    risposte.poi(MbRisposta::Ok);
    EXPECT_EQ(RisolviTir(QStringLiteral("M1")), 0);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("MANDATO M1: RENDIMENTO NON CALCOLABILE"));
    // This overload takes no title from the caller: the box carries the one TitoloMessaggio
    // builds.
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(QStringLiteral(" -ERRORE")));

    gTirNumFlussi = 0;
    flusso(1000, 1);
    flusso(-1050, 181);
    EXPECT_EQ(due(RisolviTir(kTirSilenzioso)), "10.08");
    // Solving alters the module's own days, so whoever reads them afterwards finds 0 for the first
    // flow. Many of the expected flows in the period tests below start at day 0 for this reason.
    EXPECT_EQ(gTirGiorni[1], 0) << "the stored day of the first flow moves to 0";
}

// ---- The client's rate over a period --------------------------------------------------------

// Client 10's mandates sit among those of client 20, whose movements would change every figure
// if the selection strayed. Products: "PA" and "PC" shares, "PB" of class 0 (never valued),
// "PO" a bond. Causals cover every sign and type the scan tells apart.
struct TirPeriodoTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    qint32 clientePrima = gCodCliente;
    bool marriagePrima = gMarriage, chiusiPrima = gAncheChiusi;
    QString nettoLordoPrima = gNettoLordo;
    std::array<QString, 9> tipiPrima = gTipoEC;

    void SetUp() override
    {
        gCodCliente = 10;
        gMarriage = false;
        gAncheChiusi = false;
        // "L" is gross mode and "N" net mode; the tests run in gross mode unless they set the
        // other.
        gNettoLordo = QStringLiteral("L");
        gTipoEC.fill(QStringLiteral("TUTTO"));
        // TirClientePeriodo writes this count only while it is 0, so a value left by another test
        // would otherwise stay.
        gTirNumMovimenti = 0;
        // Sign and type decide what a row does: + with V pays in, - with P withdraws, T and S feed
        // the transferred sums, R and X change units alone, and = moves nothing.
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
               " ('TRI', '+', 'T'), ('TRU', '-', 'T'), ('SWI', '+', 'S'), ('SWU', '-', 'S'), ('REI', '+', 'R'),"
               " ('PM+', '+', 'X'), ('PM-', '-', 'X'), ('ANN', '=', 'V'), ('CED', '-', 'C')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Categoria, BuoniCattivi) VALUES ('PA', 'AZI', '5'),"
               " ('PB', 'AZI', '0'), ('PC', 'AZI', '3'), ('PO', 'OBB', '2')");
        esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('AZ', 'AZI')");
        // These two names sort before and after the M mandates. Their units are in the thousands
        // against about a hundred in most tests, so reading either by mistake would be plain in
        // the sums.
        mandato("A0", "PA", 20);
        mandato("Z9", "PA", 20);
        movimento("A0", d(2022, 1, 10), "VER", 32000, 3200);
        movimento("Z9", d(2023, 5, 10), "VER", 64000, 6400);
    }
    void TearDown() override
    {
        gCodCliente = clientePrima;
        gMarriage = marriagePrima;
        gAncheChiusi = chiusiPrima;
        gNettoLordo = nettoLordoPrima;
        gTipoEC = tipiPrima;
        gTirNumMovimenti = 0;
    }
    // The order is amount, units, fees, commissions. In net mode both charges come off the amount:
    // 1000 with 10 and 5 becomes a flow of 985.
    void movimento(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0,
                   double commissioni = 0)
    {
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote, spese, commissioni);
    }
    // Copies slots 1 up to the count, leaving out the placeholder and whatever remains in slots
    // past the end.
    std::vector<Flusso> flussi() const
    {
        std::vector<Flusso> r;
        for (int k = 1; k <= gTirNumFlussi; ++k) r.push_back({gTirImporti[size_t(k)], gTirGiorni[size_t(k)]});
        return r;
    }
    void attesiFlussi(const std::vector<Flusso>& attesi) const
    {
        const auto f = flussi();
        // An ASSERT inside a helper leaves only the helper, so the calling test carries on with
        // its other checks. It also keeps the loop from reading past the shorter list.
        ASSERT_EQ(f.size(), attesi.size());
        for (size_t k = 0; k < f.size(); ++k) {
            // Amounts come from units times prices and may differ in the last bits, so they are
            // compared with a small tolerance; days must match exactly.
            EXPECT_DOUBLE_EQ(f[k].importo, attesi[k].importo) << "flow " << k + 1;
            EXPECT_EQ(f[k].giorno, attesi[k].giorno) << "flow " << k + 1;
        }
    }
};

struct CasoAnno {
    const char* nome;
    int anno;
    const char* atteso;
};

// Bought in the year before for 1,000 and untouched in the year, worth 1,080 at its end.
TEST_F(TirPeriodoTest, UntouchedMandateOverACalendarYear)
{
    const QList<CasoAnno> casi{
        // Days 1 and 365, both simple: 1000 / (1 + r / 365) = 1080 / (1 + r), r = 80 / (1000 - 1080 / 365).
        {"non-leap year", 2023, "8.02"},
        // Days 1 and 366: the closing flow is compounded over the 365 days between the two flows.
        {"leap year", 2024, "8.00"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = c.anno;  // one client per year
        const QString m = QStringLiteral("M%1").arg(c.anno);
        mandato(m, "PA", c.anno);
        movimento(m, d(c.anno - 1, 6, 1), "VER", 1000, 100);
        const int fine = d(c.anno, 12, 31);
        // Prices of the pass before have to go. The 2023 pass stores 10.80 on 31 December 2023,
        // which would be the latest price at the start of 2024 and would open that year at 1,080
        // instead of 1,000.
        esegui("DELETE FROM indici.Indici", {});
        prezzo("PA", d(c.anno - 1, 6, 1), 10);
        prezzo("PA", fine, 10.80);
        const double r = TirClientePeriodo(d(c.anno, 1, 1), fine, 0);
        EXPECT_EQ(due(r), c.atteso);
        attesiFlussi({{1000, 1}, {-1080, double(fine - d(c.anno, 1, 1) + 1)}});
        EXPECT_DOUBLE_EQ(gTirSaldoIniziale, 1000);
        EXPECT_DOUBLE_EQ(gTirSaldoFinale, 1080);
        // Bought before the period, the mandate enters through its opening value of 100 units at
        // 10, not as a payment.
        EXPECT_DOUBLE_EQ(gTirVersato, 0);
        EXPECT_DOUBLE_EQ(gTirInvestitoEffettivo, 1000);
        EXPECT_DOUBLE_EQ(gTirBaseVersato, 1000);
        EXPECT_EQ(gTirSegno, 1);
    }
}

// M1 bought in July 2023, M2 bought and wholly withdrawn in 2023, M3 untouched through it.
TEST_F(TirPeriodoTest, ClosedMandatesDroppedOrKept)
{
    mandato("M1", "PA", 10);
    mandato("M2", "PA", 10);
    mandato("M3", "PA", 10);
    movimento("M1", d(2023, 7, 1), "VER", 1000, 100);
    movimento("M2", d(2023, 3, 1), "VER", 500, 50);
    movimento("M2", d(2023, 9, 1), "RIS", 550, 50, 5);
    movimento("M3", d(2022, 6, 1), "VER", 1000, 100);
    prezzo("PA", d(2022, 6, 1), 10);
    prezzo("PA", d(2023, 12, 31), 10.80);
    const int inizio = d(2023, 1, 1), fine = d(2023, 12, 31);
    // Each mandate counts its days from its own first movement when that falls inside the period:
    // 1 July to 31 December gives 184, while M3, held from before, closes at day 365.
    const double giornoM1 = fine - d(2023, 7, 1) + 1;

    const double senza = TirClientePeriodo(inizio, fine, 0);
    // Flows follow one another by mandate, not by date. M2 holds no units at the end and is left
    // out, so only the opening or payment and the closing value of M1 and M3 remain.
    attesiFlussi({{1000, 1}, {-1080, giornoM1}, {1000, 1}, {-1080, 365}});
    EXPECT_EQ(gTirDimFlussi, 4) << "the dropped mandate's slots are cut";
    EXPECT_DOUBLE_EQ(gTirVersato, 1000);
    EXPECT_DOUBLE_EQ(gTirPrelevato, 0);
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 2160);
    EXPECT_DOUBLE_EQ(gTirInvestitoEffettivo, 2000);
    const auto f = flussi();
    // Solving the stored flows again must give the same rate. The last day is 365, so the first
    // solve moved nothing, and the helper works on copies.
    EXPECT_EQ(due(senza), due(risolvi(f, gTirSegno).tasso));

    gAncheChiusi = true;
    const double con = TirClientePeriodo(inizio, fine, 0);
    // M2 keeps its flows but has no closing flow.
    attesiFlussi({{1000, 1}, {-1080, giornoM1}, {500, 1}, {-550, double(d(2023, 9, 1) - d(2023, 3, 1) + 1)},
                  {1000, 1}, {-1080, 365}});
    EXPECT_DOUBLE_EQ(gTirVersato, 1500);
    EXPECT_DOUBLE_EQ(gTirPrelevato, 550);
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 2160);
    // Gross mode: the withdrawal enters the invested amount net of its fees (545).
    EXPECT_DOUBLE_EQ(gTirInvestitoEffettivo, 1000 + (500 - 545) + 1000);
    // The payment base ignores the withdrawal, while the invested amount above takes it off: 2,500
    // here against 1,955 there.
    EXPECT_DOUBLE_EQ(gTirBaseVersato, 1000 + 500 + 1000);
    EXPECT_NE(due(con), due(senza));
    EXPECT_EQ(due(con), due(risolvi(flussi(), gTirSegno).tasso));
}

TEST_F(TirPeriodoTest, TakenMandateWithPaymentsOnlyGivesZero)
{
    gAncheChiusi = true;
    mandato("M1", "PA", 10);
    // Zero units give the mandate no closing value, so its payment is the only flow. Flows of one
    // sign have no rate, and the result is 0 without a box.
    movimento("M1", d(2023, 2, 1), "VER", 1000, 0);
    prezzo("PA", d(2023, 12, 31), 10);
    EXPECT_EQ(TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0), 0);
    attesiFlussi({{1000, 0}});  // the only flow is also the last, below day 365
    EXPECT_DOUBLE_EQ(gTirVersato, 1000);
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 0);
}

// Reinvestments and plus/minus rows move units only; a row of another sign moves nothing but
// may start the mandate's day count.
TEST_F(TirPeriodoTest, ReinvestmentsAndAdjustmentsMoveUnitsOnly)
{
    mandato("M1", "PA", 10);
    mandato("M2", "PA", 10);
    movimento("M1", d(2022, 6, 1), "VER", 1000, 100);
    movimento("M1", d(2023, 4, 1), "REI", 100, 10);
    movimento("M1", d(2023, 5, 1), "PM+", 50, 5);
    movimento("M1", d(2023, 6, 1), "PM-", 20, 2);
    movimento("M1", d(2023, 7, 1), "ANN", 999, 999);
    // This row brings neither money nor units but fixes day 1 of M2 at 1 May, so the payment of 1
    // July falls on day 62 and the closing flow on day 245.
    movimento("M2", d(2023, 5, 1), "ANN", 777, 777);
    movimento("M2", d(2023, 7, 1), "VER", 1000, 100);
    prezzo("PA", d(2022, 6, 1), 10);
    prezzo("PA", d(2023, 12, 31), 10.80);
    const int fine = d(2023, 12, 31);
    // M1 ends with 100 + 10 + 5 - 2 = 113 units. The 999 of the "=" row must not be among them.
    TirClientePeriodo(d(2023, 1, 1), fine, 0);
    // M2's closing flow, the last, lies below day 365: the solver moved the first flow to day 0.
    attesiFlussi({{1000, 0}, {-(113 * 10.80), 365}, {1000, double(d(2023, 7, 1) - d(2023, 5, 1) + 1)},
                  {-1080, double(fine - d(2023, 5, 1) + 1)}});
    EXPECT_DOUBLE_EQ(gTirVersato, 1000);
    EXPECT_DOUBLE_EQ(gTirPrelevato, 0);
    EXPECT_DOUBLE_EQ(gTirTrasferitoPiu, 0);
    EXPECT_DOUBLE_EQ(gTirTrasferitoMeno, 0);
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 113 * 10.80 + 1080);
    EXPECT_DOUBLE_EQ(gTirInvestitoEffettivo, 1000 + 1000);
}

TEST_F(TirPeriodoTest, CausalsMatchWithoutCaseAndAMovementWithoutOneTakesNoPart)
{
    mandato("M1", "PA", 10);
    movimento("M1", d(2023, 2, 1), "ZZZ", 1000, 100);  // no such causal: not even the origin
    movimento("M1", d(2023, 3, 1), "ver", 1000, 100);
    movimento("M1", d(2023, 4, 1), "NUL", 500, 50);
    // The row goes in with a placeholder causal and is then set to NULL, since the helper takes
    // the causal as text.
    esegui("UPDATE dati.Movimenti SET MovCausale = NULL WHERE MovCausale = 'NUL'");
    prezzo("PA", d(2023, 12, 31), 11);
    const int fine = d(2023, 12, 31);
    TirClientePeriodo(d(2023, 1, 1), fine, 0);
    // The closing flow lies below day 365: the solver moved the first flow to day 0.
    attesiFlussi({{1000, 0}, {-1100, double(fine - d(2023, 3, 1) + 1)}});
    EXPECT_DOUBLE_EQ(gTirVersato, 1000);
    // Only the 100 units of the "ver" row count, at 11 each. Had the other two rows taken part,
    // 250 units would have given 2,750.
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 1100);
}

TEST_F(TirPeriodoTest, StartRaisedToTheFirstMovement)
{
    mandato("M1", "PA", 10);
    movimento("M1", d(2023, 3, 1), "VER", 1000, 100);
    prezzo("PA", d(2023, 12, 31), 10.80);
    const int fine = d(2023, 12, 31);
    const double giorni = fine - d(2023, 3, 1) + 1;
    // No start at all, a start years too early and the exact date must all give the same result,
    // because a start before the first movement is raised to it.
    for (int da : {0, d(2020, 1, 1), d(2023, 3, 1)}) {
        SCOPED_TRACE(da);
        const double r = TirClientePeriodo(da, fine, 0);
        // The solver moved the payment to day 0: the simple yearly rate.
        attesiFlussi({{1000, 0}, {-1080, giorni}});
        EXPECT_DOUBLE_EQ(gTirSaldoIniziale, 0);
        EXPECT_DOUBLE_EQ(gTirVersato, 1000);
        // With 306 days this is 0.08 x 365 / 306, which is 9.54 %.
        EXPECT_EQ(due(r), due((1080.0 / 1000 - 1) * 365 / giorni * 100));
    }
    // A start after the first movement counts the units held at that point.
    prezzo("PA", d(2023, 5, 31), 10.40);
    TirClientePeriodo(d(2023, 6, 1), fine, 0);
    EXPECT_DOUBLE_EQ(gTirSaldoIniziale, 1040);
    attesiFlussi({{1040, 0}, {-1080, double(fine - d(2023, 6, 1) + 1)}});
}

TEST_F(TirPeriodoTest, EndLoweredToTheLatestPriceDate)
{
    // The test reads the clock, so prices "after today" are placed relative to it. The fixed dates
    // only need to lie in the past.
    const int oggi = DataOle(QDate::currentDate());
    mandato("M1", "PA", 10);
    movimento("M1", d(2023, 6, 1), "VER", 1000, 100);
    prezzo("PA", d(2023, 6, 1), 10);
    prezzo("PA", d(2023, 12, 31), 10.20);
    prezzo("PC", d(2024, 6, 30), 5);  // the latest price date on or before today
    prezzo("PA", oggi + 30, 99);      // a price after today does not count
    prezzo("PC", 109574, 0);          // nor does a current-price row
    // The end asked for is lowered to 30 June 2024, the date of a price of PC, which this client
    // does not hold. PA keeps its last price of 10.20, so the value is 1,020 at both ends and the
    // rate 0.
    const double r = TirClientePeriodo(d(2024, 1, 1), oggi + 400, 0);
    const double giorni = d(2024, 6, 30) - d(2024, 1, 1) + 1;
    attesiFlussi({{1020, 0}, {-1020, giorni}});
    EXPECT_DOUBLE_EQ(gTirSaldoFinale, 1020);
    EXPECT_EQ(due(r), "0.00");
    // An end before the latest price date stays.
    TirClientePeriodo(d(2023, 6, 1), d(2023, 12, 31), 0);
    attesiFlussi({{1000, 0}, {-1020, double(d(2023, 12, 31) - d(2023, 6, 1) + 1)}});
}

// One mandate with every kind of sum, with fees: gross mode counts amounts before fees and
// takes withdrawals net into the invested amount; net mode the reverse.
TEST_F(TirPeriodoTest, NetAgainstGross)
{
    mandato("M1", "PA", 10);
    movimento("M1", d(2023, 1, 1), "VER", 1000, 100, 10, 5);
    movimento("M1", d(2023, 3, 1), "TRI", 300, 30, 3);
    movimento("M1", d(2023, 4, 1), "TRU", 100, 10, 1);
    movimento("M1", d(2023, 5, 1), "SWI", 50, 5);
    movimento("M1", d(2023, 6, 1), "SWU", 20, 2);
    movimento("M1", d(2023, 8, 1), "RIS", 200, 18, 2);
    movimento("M1", d(2023, 9, 1), "CED", 40, 0, 1);  // a withdrawal of another type: a flow, no sum
    prezzo("PA", d(2023, 12, 31), 11);
    const int inizio = d(2023, 1, 1), fine = d(2023, 12, 31);
    auto g = [&](int data) { return double(data - inizio + 1); };
    // Units at the end are 100 + 30 - 10 + 5 - 2 - 18 = 105; the "CED" row carries none. The
    // closing value is the same in both modes, since fees affect amounts and not units.
    const double chiusura = -(105 * 11.0);

    struct CasoNetto {
        const char* nome;
        const char* scelta;
        std::vector<Flusso> flussi;
        // Withdrawals are held as a positive sum and outgoing transfers as a negative one. The
        // base is payments plus both transfers; the invested amount also takes off withdrawals.
        double versato, prelevato, trasfPiu, trasfMeno, base, investito;
    };
    // The invested amount takes withdrawals the opposite way from the other sums: 198 in gross
    // mode, giving 1000 + 350 - 120 - 198 = 1032, and 200 in net mode, giving 985 + 347 - 119 -
    // 200 = 1013.
    const QList<CasoNetto> casi{
        {"gross",
         "L",
         {{1000, 1}, {300, g(d(2023, 3, 1))}, {-100, g(d(2023, 4, 1))}, {50, g(d(2023, 5, 1))}, {-20, g(d(2023, 6, 1))},
          {-200, g(d(2023, 8, 1))}, {-40, g(d(2023, 9, 1))}, {chiusura, g(fine)}},
         1000, 200, 350, -120, 1000 + 230, 1000 + 350 - 120 - 198},
        {"net",
         "N",
         {{985, 1}, {297, g(d(2023, 3, 1))}, {-99, g(d(2023, 4, 1))}, {50, g(d(2023, 5, 1))}, {-20, g(d(2023, 6, 1))},
          {-198, g(d(2023, 8, 1))}, {-39, g(d(2023, 9, 1))}, {chiusura, g(fine)}},
         985, 198, 347, -119, 985 + 228, 985 + 347 - 119 - 200},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gNettoLordo = QString::fromLatin1(c.scelta);
        TirClientePeriodo(inizio, fine, 0);
        attesiFlussi(c.flussi);
        EXPECT_DOUBLE_EQ(gTirVersato, c.versato);
        EXPECT_DOUBLE_EQ(gTirPrelevato, c.prelevato);
        EXPECT_DOUBLE_EQ(gTirTrasferitoPiu, c.trasfPiu);
        EXPECT_DOUBLE_EQ(gTirTrasferitoMeno, c.trasfMeno);
        EXPECT_DOUBLE_EQ(gTirBaseVersato, c.base);
        EXPECT_DOUBLE_EQ(gTirInvestitoEffettivo, c.investito);
        EXPECT_DOUBLE_EQ(gTirSaldoFinale, -chiusura);
        EXPECT_EQ(gTirSegno, 1);
    }
}

struct CasoTitolari {
    const char* nome;
    bool marriage;
    const char* tipo;
    double versato;
};

// Each mandate pays in its own power of two, so the payments tell which mandates were read.
TEST_F(TirPeriodoTest, HolderRowsListTypeAndClass)
{
    mandato("M1", "PA", 10);           // own
    mandato("M2", "PB", 10);           // class 0: never
    mandato("M3", "PO", 10);           // a bond
    mandato("M4", "PA", 30, 10);       // recorded as the other holder on client 30's row
    mandato("M4", "PA", 10);           // and held in its own name: read once
    mandato("M5", "PC", 10, 20);       // a joint row of client 10 naming client 20
    // No two sets of mandates share a total: 13 can only be 1 + 4 + 8, that is M1, M3 and M4.
    // Reading M4 twice would show as 21.
    const QList<std::pair<QString, double>> pagamenti{{"M1", 1}, {"M2", 2}, {"M3", 4}, {"M4", 8}, {"M5", 16}};
    for (const auto& [m, importo] : pagamenti) movimento(m, d(2023, 2, 1), "VER", importo, 1);
    for (const char* p : {"PA", "PB", "PC", "PO"}) prezzo(p, d(2023, 12, 31), 1);
    const QList<CasoTitolari> casi{
        {"ordinary rows, every product", false, "TUTTO", 1 + 4 + 8},
        {"joint rows too", true, "TUTTO", 1 + 4 + 8 + 16},
        {"ordinary rows, shares only", false, "AZ", 1 + 8},
        {"joint rows, shares only", true, "AZ", 1 + 8 + 16},
        {"a blank set means every product", false, "  ", 1 + 4 + 8},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gMarriage = c.marriage;
        // Only the first slot changes and the other eight still say "TUTTO", so the narrower
        // result shows that this slot governs a call passing 0 as its last argument.
        gTipoEC[0] = QString::fromLatin1(c.tipo);
        TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0);
        EXPECT_DOUBLE_EQ(gTirVersato, c.versato);
        // Each mandate read adds two flows, a payment and a closing value of one unit at price 1,
        // so half the number of flows equals the final balance.
        EXPECT_DOUBLE_EQ(gTirSaldoFinale, gTirNumFlussi / 2);
    }
}

TEST_F(TirPeriodoTest, NoClientNoMovementsAndAFailedQuery)
{
    mandato("M1", "PA", 10);
    movimento("M1", d(2023, 2, 1), "VER", 1000, 100);
    prezzo("PA", d(2023, 12, 31), 11);

    // Values no calculation here would leave, so the checks below can tell a sum that was cleared
    // from one never touched.
    gTirVersato = gTirSaldoFinale = 5;
    gTirNumFlussi = 1;
    gCodCliente = 0;
    EXPECT_EQ(TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0), 0);
    EXPECT_EQ(gTirVersato, 0);
    EXPECT_EQ(gTirSaldoFinale, 0);
    EXPECT_EQ(gTirNumFlussi, 1) << "no client: the flows are left alone";
    EXPECT_EQ(gTirNumMovimenti, 0);

    // Unlike client 0, a client without mandates does get as far as clearing the flows; only the
    // count of movements stays as it was.
    gCodCliente = 77;
    EXPECT_EQ(TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0), 0);
    EXPECT_EQ(gTirNumFlussi, 0);
    EXPECT_EQ(gTirNumMovimenti, 0) << "nothing read";

    gCodCliente = 10;
    EXPECT_GT(TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0), 0);
    EXPECT_NE(gTirNumMovimenti, 0);
    gTirNumMovimenti = 7;
    TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0);
    EXPECT_EQ(gTirNumMovimenti, 7) << "set only while 0";

    // This step has to come last: nothing in the test renames the table back, and the calls above
    // need the causals.
    esegui("ALTER TABLE dati.TabCausali RENAME TO TabCausaliVia");
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, QStringLiteral("TabCausali"));
    EXPECT_EQ(TirClientePeriodo(d(2023, 1, 1), d(2023, 12, 31), 0), 0);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::Ok);
    EXPECT_TRUE(risposte.ultimo().titolo.isEmpty());
    // The calls before left 1,000 here, so 0 shows that the sums are cleared even when the query
    // then fails.
    EXPECT_EQ(gTirVersato, 0);
}

} // namespace
