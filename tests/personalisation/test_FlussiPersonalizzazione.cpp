/*
 * Exercises the rate of return worked out from dated money flows, in three stages: solving a ready
 * list, gathering a group's flows from a working table, and gathering a client's flows from the
 * real movements. Amounts paid in are positive, amounts paid out and closing values negative, and
 * days count from 1 at the first flow. The database tests write mandates, movements and prices
 * through the fixture, call the function under test, then compare its rate with that of a flow
 * list written by hand. The last tests also record the SQL being run, to tell which read path was
 * taken.
 */
#include "FixturePersonalizzazione.h"

#include "personalisation/FlussiPersonalizzazione.h"
#include "support/RispostaScriptata.h"

#include <functional>
#include <vector>

namespace {

using Flusso = FlussoDiProva;

FlussiPersonalizzazione lista(const std::vector<Flusso>& flussi, int segno) { return ListaFlussi(flussi, segno); }

TEST(RisolviTirxTest, TabellaDeiTassi)
{
    struct Caso {
        const char* nome;
        std::vector<Flusso> flussi;
        int segno;
        // A mandate code ends up in the message text, while "!" marks a group and brings up no
        // box, even where the rate cannot be found.
        const char* etichetta;
        double tasso;
        // Kept apart from the rate because a 0 is ambiguous: a flat value, an empty list and a
        // group overflow also give 0, yet leave this false.
        bool nonCalcolabile;
        const char* messaggio;  // nullptr: no box
    };
    // The first two rows straddle the change of formula. Day 1 to day 365 is 364 days, so simple
    // interest gives 10 * 365 / 364 = 10.03; day 1 to day 366 is 365 days and compounding gives
    // 10.00. The two overflow rows share their flows and differ by label alone: the group gets 0
    // in silence, the mandate gets 100 and a message.
    const std::vector<Caso> casi = {
        {"one year by simple interest", {{1000, 1}, {-1100, 365}}, 1, "M1", 10.03, false, nullptr},
        {"one day more, compound", {{1000, 1}, {-1100, 366}}, 1, "M1", 10.00, false, nullptr},
        {"flat value", {{1000, 1}, {-1000, 400}}, 0, "M1", 0.00, false, nullptr},
        {"only payments", {{1000, 1}, {500, 90}}, 1, "M1", 0, false, nullptr},
        {"no flow", {}, 0, "M1", 0, false, nullptr},
        {"beyond the rounds, found by the scan", {{61.86, 1}, {108.44, 784}, {-96.34, 842}}, 1, "!", -66.21, false,
         nullptr},
        {"no rate, group", {{1, 1}, {-1e9, 400}}, 1, "!", 0, true, nullptr},
        {"no rate, mandate", {{1, 1}, {-1e9, 400}}, 1, "M7", 0, true, "MANDATO M7: RENDIMENTO NON CALCOLABILE"},
        {"overflow, group", {{1000, 1}, {-10, 400}}, 1, "!", 0, false, nullptr},
        {"overflow, mandate", {{1000, 1}, {-10, 400}}, 1, "M7", 100, false, "MANDATO M7: OLTRE IL 100%"},
    };
    for (const Caso& c : casi) {
        RispostaScriptata risposte;
        // An answer is queued just for the rows that expect a box. For the others nothing is
        // queued and the count of boxes asked must stay 0.
        if (c.messaggio) risposte.poi(MbRisposta::Ok);
        FlussiPersonalizzazione f = lista(c.flussi, c.segno);
        const double r = RisolviTirx(f, QString::fromLatin1(c.etichetta));
        EXPECT_NEAR(r, c.tasso, 0.005) << c.nome;
        // The solver returns the rate and also leaves it in the list, and callers may read either,
        // so the two must agree exactly.
        EXPECT_EQ(f.tirx, r) << c.nome;
        EXPECT_EQ(f.nonCalcolabile(), c.nonCalcolabile) << c.nome;
        if (c.messaggio) {
            // ASSERT rather than EXPECT, since the next lines read the last box and there must be
            // one to read.
            ASSERT_EQ(risposte.quanti(), 1) << c.nome;
            EXPECT_EQ(risposte.ultimo().testo, QString::fromLatin1(c.messaggio)) << c.nome;
            EXPECT_EQ(risposte.ultimo().titolo, TitoloErroreTir()) << c.nome;
        } else {
            EXPECT_EQ(risposte.quanti(), 0) << c.nome;
        }
    }
}

TEST(RisolviTirxTest, UnaListaBrevePortaIlPrimoFlussoAlGiornoZero)
{
    // The last day below 365 moves the first flow to day 0: a payment on the first day is not
    // discounted, so 1000 -> 1050 over 182 days is 5 % over half a year.
    FlussiPersonalizzazione f = lista({{1000, 1}, {-1050, 183}}, 1);
    // With the payment at day 0 the span is 183 days, not 182: 5 * 365 / 183 = 9.97, against 10.03
    // without the shift. The tolerance of 0.01 keeps the two apart.
    EXPECT_NEAR(RisolviTirx(f, "!"), 5.0 * 365 / 183, 0.01);
    // Solving rewrites the day inside the caller's list. Index 1 is the first flow, as the arrays
    // are used from 1.
    EXPECT_EQ(f.giorni[1], 0);
}

TEST(RisolviTirxTest, LaListaCresceSoltantoEPassaI32767Flussi)
{
    FlussiPersonalizzazione f;
    // 40000 flows go past 32767, the top of a signed 16-bit counter. The amounts alternate in sign
    // and the days run from 1 to 700, over and over.
    for (int k = 0; k < 40000; ++k) f.aggiungi(k % 2 ? -1.0 : 1.0, 1 + k % 700);
    EXPECT_EQ(f.numFlussi, 40000);
    EXPECT_EQ(f.dimFlussi, 40000);
    f.svuota();
    f.aggiungi(5, 1);
    // Emptied for the next pass, the capacity kept: no allocation for a smaller list.
    EXPECT_EQ(f.numFlussi, 1);
    // The capacity stays at the highest count reached, even with a single flow in the list.
    EXPECT_EQ(f.dimFlussi, 40000);
    // One slot more than the capacity, because flow k sits at index k and index 0 holds no flow.
    EXPECT_EQ(f.importi.size(), 40001u);
}

// Group rates read from the working table that lavoro fills. Day d0 is the usual first movement,
// so a date d0 + n falls on flow day n + 1 for a mandate starting there. The list f is reused by
// several calls in one test, which works only if each call starts by emptying it.
struct TirGruppoTest : PersonalizzazioneTest {
    const int d0 = dt(2023, 1, 2);
    FlussiPersonalizzazione f;

    // Fixes the client and the working table, so a test states just what it varies: the end day,
    // net or gross, and whether signs other than plus and minus count as money out.
    OpzioniTirGruppo opzioni(int fine, bool netto = false, bool altriInUscita = false)
    {
        OpzioniTirGruppo o;
        o.cliente = 10;
        o.tabella = QStringLiteral("MovCkPersCli");
        o.fine = fine;
        o.netto = netto;
        o.altriSegniInUscita = altriInUscita;
        return o;
    }
    // Expected rates are given as the flows that should have been gathered, so that a failure
    // points at the gathering and the arithmetic can be followed by eye.
    double atteso(const std::vector<Flusso>& flussi, int segno) { return TassoDi(flussi, segno); }
};

TEST_F(TirGruppoTest, UnAnnoEUnGiornoInPiu)
{
    mandato("M1", "PA");
    lavoro("M1", d0, "VER", 1000, 1000);
    prezzo("PA", d0, 1);
    // 1000 units at 1.1 make a closing value of 1100. On d0 + 364 it falls on day 365, still
    // simple interest; one day later it is compounded. That later end has no price of its own and
    // takes this one.
    prezzo("PA", d0 + 364, 1.1);
    // Another group and a neighbour's mandate stay out of the group's flows.
    mandato("M9", "PB");
    lavoro("M9", d0, "VER", 5000, 5000);
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(d0 + 364)), 10.03, 0.005);
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(d0 + 365)), 10.00, 0.005);
    // One payment and one closing value, after two calls on the same list: the second call did not
    // add to the flows of the first.
    EXPECT_EQ(f.numFlussi, 2);
}

TEST_F(TirGruppoTest, IlSegnoDiverseDaPiuEMenoSecondoLoSchermo)
{
    mandato("M1", "PA");
    lavoro("M1", d0, "VER", 1000, 1000);
    lavoro("M1", d0 + 100, "ANN", 200, 0);  // sign "=": neither in nor out
    prezzo("PA", d0, 1);
    prezzo("PA", d0 + 500, 1.2);
    const int fine = d0 + 500;
    struct Riga {
        const char* schermo;
        bool altriInUscita;
        std::vector<Flusso> flussi;
    };
    // The closing value is 1000 units at 1.2 in both rows, because the "ANN" movement carries no
    // units. Only its 200 of money, on day 101, comes or goes with the option.
    for (const Riga& r : {Riga{"control: ignored", false, {{1000, 1}, {-1200, 501}}},
                          Riga{"setting: an outflow", true, {{1000, 1}, {-200, 101}, {-1200, 501}}}}) {
        const double x = TirGruppo(f, "A", opzioni(fine, false, r.altriInUscita));
        EXPECT_NEAR(x, atteso(r.flussi, 1), 1e-9) << r.schermo;
    }
    // Guards the two checks above: were the option without effect on these flows, this would show
    // it.
    EXPECT_NE(TirGruppo(f, "A", opzioni(fine, false, false)), TirGruppo(f, "A", opzioni(fine, false, true)));
}

TEST_F(TirGruppoTest, NettoOLordoDallArgomentoEMandatiConOrigineLoro)
{
    // M1 and M2 start 200 days apart, to show that the day count restarts with each mandate.
    mandato("M1", "PA");
    mandato("M2", "PA2");
    lavoro("M1", d0, "VER", 1000, 1000, 10, 5);
    lavoro("M2", d0 + 200, "VER", 500, 500, 20);
    lavoro("M2", d0 + 300, "RIS", 100, 90, 4);
    lavoro("M2", d0 + 310, "REI", 30, 30);  // units, no money
    lavoro("M1", d0 + 320, "P0X", 0, 0);    // unknown causal: no row
    prezzo("PA", d0, 1);
    prezzo("PA", d0 + 600, 1.1);
    prezzo("PA2", d0, 1);
    prezzo("PA2", d0 + 600, 1.3);
    const int fine = d0 + 600;
    // The flag is shared by the whole program, so its value is put back at the end. The checks
    // between are EXPECT, which do not leave the test early and so let the restore run.
    const bool lordoPrima = gLordo;
    gLordo = true;  // the program-wide flag of the situation has no say here
    // Each mandate counts its days from its own first movement.
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(fine, true)),
                atteso({{985, 1}, {-1100, 601}, {480, 1}, {-96, 101}, {-572, 401}}, 1), 1e-9);
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(fine, false)),
                atteso({{1000, 1}, {-1100, 601}, {500, 1}, {-100, 101}, {-572, 401}}, 1), 1e-9);
    gLordo = lordoPrima;
}

TEST_F(TirGruppoTest, CasiSenzaTasso)
{
    mandato("M1", "PQ");  // group Q has no TabGruppi row
    lavoro("M1", d0, "VER", 1000, 1000);
    mandato("M2", "PB");  // only payments, no units left: flows of one sign
    lavoro("M2", d0, "VER", 1000, 1000);
    // Takes away all 1000 units with no money, so the closing value is nil and the payment is left
    // as the only flow, with nothing of opposite sign to solve against.
    lavoro("M2", d0 + 10, "PM-", 0, 1000);
    prezzo("PQ", d0, 2);
    prezzo("PB", d0, 2);
    RispostaScriptata risposte;
    EXPECT_EQ(TirGruppo(f, "Q", opzioni(d0 + 400)), 0);
    EXPECT_EQ(TirGruppo(f, "B", opzioni(d0 + 400)), 0);
    EXPECT_EQ(f.stato, StatoTir::SegniNonOpposti);
    OpzioniTirGruppo senzaCliente = opzioni(d0 + 400);
    senzaCliente.cliente = 0;
    EXPECT_EQ(TirGruppo(f, "B", senzaCliente), 0);
    // A table name from outside that is no working table is refused, never spliced into SQL.
    OpzioniTirGruppo estranea = opzioni(d0 + 400);
    estranea.tabella = QStringLiteral("Movimenti; DROP TABLE Mandati");
    EsitoDb e;
    EXPECT_EQ(TirGruppo(f, "B", estranea, &e), 0);
    // The refusal shows in the outcome, not in the rate: 0 is also what a group with no computable
    // rate returns.
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(TirGruppoTest, UnaClasseZeroContaNelGruppo)
{
    // The analysis leaves class-0 products out of its mandate rows; the group rate takes them.
    mandato("M1", "PA");
    mandato("M0", "P0");
    lavoro("M1", d0, "VER", 1000, 1000);
    lavoro("M0", d0, "VER", 1000, 1000);
    prezzo("PA", d0, 1);
    prezzo("P0", d0, 1);
    prezzo("PA", d0 + 500, 1.1);
    prezzo("P0", d0 + 500, 1.5);
    // 1000 units of P0 at 1.5 add the 1500. With that product left out, the rate would be that of
    // 1000 growing to 1100 alone.
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(d0 + 500)),
                atteso({{1000, 1}, {-1500, 501}, {1000, 1}, {-1100, 501}}, 1), 1e-9);
}

// Runs the two forms of TirGruppo side by side: one reads the rows for each group, the other reads
// them once into an object shared by all groups. Both must give the same flows, sign, state and
// rate under each of the four combinations of options.
TEST_F(TirGruppoTest, LeRigheLetteUnaVoltaDannoIlTassoDiOgniGruppo)
{
    // Two groups with mandates of their own, a group without a TabGruppi row, a class-0 product,
    // a sign that is neither in nor out and a mandate ending with no units.
    mandato("M1", "PA");
    mandato("M2", "PA2");
    mandato("M3", "PB");
    mandato("M4", "PQ");
    mandato("M0", "P0");
    lavoro("M1", d0, "VER", 1000, 1000, 10, 5);
    lavoro("M1", d0 + 100, "ANN", 200, 0);
    lavoro("M2", d0 + 50, "VER", 500, 500, 20);
    lavoro("M2", d0 + 300, "RIS", 100, 90, 4);
    lavoro("M3", d0 + 20, "VER", 2000, 2000);
    lavoro("M3", d0 + 40, "PM-", 0, 2000);
    lavoro("M4", d0, "VER", 700, 700);
    lavoro("M0", d0, "VER", 1000, 1000);
    // PB and PQ get no later price, so at the end day they are still valued at 1.
    for (const char* p : {"PA", "PA2", "PB", "PQ", "P0"}) prezzo(p, d0, 1);
    prezzo("PA", d0 + 600, 1.1);
    prezzo("PA2", d0 + 600, 1.3);
    prezzo("P0", d0 + 600, 0.8);
    const int fine = d0 + 600;
    RispostaScriptata risposte;
    for (bool netto : {true, false})
        for (bool altri : {false, true}) {
            const OpzioniTirGruppo o = opzioni(fine, netto, altri);
            // Created afresh for each combination of options and then shared by the six groups, so
            // the count of reads below starts from nothing.
            MovimentiGruppiPersonalizzazione movimenti;
            int letture = 0;
            // The hook sees the text of each statement and returns false, which lets it run
            // normally; here it only counts. It holds a reference to letture, so it is removed
            // before that variable goes out of scope.
            Workspace::predefinito().impostaGuasto([&](const char* sql) {
                letture += QByteArray(sql).contains("TabGruppi.GrpCodice");
                return false;
            });
            // The groups in the order an analysis meets them, with a case the product spells otherwise.
            for (const char* g : {"B", "A", "Q", "a", "C", "Z"}) {
                FlussiPersonalizzazione propria, comune;
                // A leftover sign must be treated alike by both forms, or their results would
                // depend on what the list was used for before.
                propria.segno = comune.segno = -1;  // a sign left by a pass before
                EsitoDb ePropria, eComune;
                const double x = TirGruppo(propria, g, o, &ePropria);
                const double y = TirGruppo(comune, g, o, movimenti, &eComune);
                // Exact equality, not a tolerance: the shared rows must yield the same flows in
                // the same order, as the loop below checks one by one.
                EXPECT_EQ(x, y) << g << netto << altri;
                EXPECT_EQ(propria.numFlussi, comune.numFlussi) << g;
                for (int k = 1; k <= propria.numFlussi; ++k) {
                    EXPECT_EQ(propria.importi[size_t(k)], comune.importi[size_t(k)]) << g << k;
                    EXPECT_EQ(propria.giorni[size_t(k)], comune.giorni[size_t(k)]) << g << k;
                }
                EXPECT_EQ(propria.segno, comune.segno) << g;
                EXPECT_EQ(int(propria.stato), int(comune.stato)) << g;
                // A group without rows or without a TabGruppi entry is not a database failure, so
                // the outcome stays good for "Q" and "Z" too.
                EXPECT_TRUE(ePropria.ok && eComune.ok) << g;
            }
            Workspace::predefinito().impostaGuasto({});
            // One read of the per-run rows against one a group of the other form.
            EXPECT_EQ(letture, 6 + 1) << netto << altri;
        }
    MovimentiGruppiPersonalizzazione movimenti;
    // M1 pays in 985 and closes at 1100, M0 falls from 1000 to 800. M2 starts at d0 + 50: its
    // withdrawal is on day 300 - 50 + 1 = 251, and 500 - 90 = 410 units at 1.3 close on day 551.
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(fine, true), movimenti),
                atteso({{985, 1}, {-1100, 601}, {-1000 * 0.8, 601}, {1000, 1}, {480, 1}, {-96, 251}, {-410 * 1.3, 551}}, 1),
                1e-9);
    EXPECT_EQ(TirGruppo(f, "Q", opzioni(fine), movimenti), 0) << "no TabGruppi row";
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(TirGruppoTest, UnaLetturaFallitaDelleRigheDaZeroAOgniGruppo)
{
    mandato("M1", "PA");
    lavoro("M1", d0, "VER", 1000, 1000);
    prezzo("PA", d0, 1);
    prezzo("PA", d0 + 400, 1.1);
    MovimentiGruppiPersonalizzazione movimenti;
    // Returning true makes the matching statement fail. The text matched belongs to the read of
    // all groups' rows, so the other statements go through.
    Workspace::predefinito().impostaGuasto(
        [](const char* sql) { return QByteArray(sql).contains("TabGruppi.GrpCodice IS NOT NULL"); });
    // The second group uses the same object after the failed read, and must report the failure
    // again rather than pass for an empty group.
    for (const char* g : {"A", "B"}) {
        EsitoDb e;
        f.segno = 1;
        EXPECT_EQ(TirGruppo(f, g, opzioni(d0 + 400), movimenti, &e), 0) << g;
        EXPECT_FALSE(e.ok) << g;
        EXPECT_EQ(f.tirx, 0) << g;
    }
    Workspace::predefinito().impostaGuasto({});
    // A new object, so that this read, with the hook gone, owes nothing to the failed one.
    MovimentiGruppiPersonalizzazione nuovi;
    EXPECT_NEAR(TirGruppo(f, "A", opzioni(d0 + 400), nuovi), TassoDi({{1000, 1}, {-1100, 401}}, 1), 1e-9);
}

struct TirPortafoglioTest : PersonalizzazioneTest {
    FlussiPersonalizzazione f;
};

// A mandate held since before the start enters at its value on the day before, 1000 units at 1.0,
// not at the 900 once paid.
TEST_F(TirPortafoglioTest, LaChiusuraAllaDistanzaDelMandato)
{
    const int inizio = dt(2022, 1, 1);
    mandato("M1", "PA");
    reale("M1", dt(2021, 6, 1), "VER", 900, 1000);
    prezzo("PA", dt(2021, 6, 1), 0.9);
    prezzo("PA", inizio - 1, 1.0);
    struct Riga {
        int giorni;
        double valoreFinale;
        double tasso;
    };
    // Held through the period: +1000 at day 1, the closing value at end - origin + 1.
    for (const Riga& r : {Riga{730, 1.21, 10.00}, Riga{365, 1.10, 10.00}}) {
        const int fine = inizio + r.giorni;
        prezzo("PA", fine, r.valoreFinale);
        EXPECT_NEAR(TirPortafoglio(f, 10, inizio, fine, true), r.tasso, 0.005) << r.giorni;
        EXPECT_EQ(f.giorni[size_t(f.numFlussi)], r.giorni + 1);
    }
}

TEST_F(TirPortafoglioTest, SoloIMandatiDelClienteComeTitolareOrdinario)
{
    const int inizio = dt(2022, 1, 1);
    mandato("M1", "PA");
    mandato("M2", "PA", 10, 77);  // the client recorded beside another holder: not taken
    mandato("M3", "PA", 11);      // a neighbour's
    reale("M1", inizio + 10, "VER", 1000, 1000, 10);
    reale("M2", inizio + 10, "VER", 9000, 9000);
    reale("M3", inizio + 10, "VER", 7000, 7000);
    reale("M1", inizio + 900, "VER", 5000, 5000);  // after the end
    prezzo("PA", inizio, 1);
    prezzo("PA", inizio + 400, 1.1);
    RispostaScriptata risposte;
    // Day 1 is the movement at inizio + 10, so the end falls on day 400 - 10 + 1 = 391. The fee of
    // 10 makes the net payment 990.
    EXPECT_NEAR(TirPortafoglio(f, 10, inizio, inizio + 400, true), TassoDi({{990, 1}, {-1100, 391}}, 1), 1e-9);
    EXPECT_NEAR(TirPortafoglio(f, 10, inizio, inizio + 400, false), TassoDi({{1000, 1}, {-1100, 391}}, 1), 1e-9);
    // No movement on or before the end: 0 and no message.
    EXPECT_EQ(TirPortafoglio(f, 10, dt(2020, 1, 1), dt(2020, 6, 1), true), 0);
    EXPECT_EQ(TirPortafoglio(f, 0, inizio, inizio + 400, true), 0);
    EXPECT_EQ(risposte.quanti(), 0);
}

// The statements run while it is alive, as the engine starts them.
struct IstruzioniEseguite {
    QStringList testi;
    IstruzioniEseguite()
    {
        Workspace::predefinito().impostaGuasto([this](const char* sql) {
            testi << QString::fromUtf8(sql);
            return false;
        });
    }
    ~IstruzioniEseguite() { Workspace::predefinito().impostaGuasto({}); }
    // Tells the two read paths apart: a lower bound on the movement date appears only when the
    // units held before the start are taken from the opening balances instead of being read again.
    bool soloPeriodo() const
    {
        return !testi.filter(QStringLiteral("Movimenti.MovData >= ?")).isEmpty();
    }
};

// The same portfolio is computed twice: first with no opening balances, reading all movements,
// then after InserisciSaldiIniziali, reading the period alone. The mandates cover the cases where
// the two could part.
TEST_F(TirPortafoglioTest, DopoISaldiInizialiLeggeSoloIlPeriodoEDaGliStessiFlussi)
{
    const int inizio = dt(2022, 1, 1), fine = inizio + 500;
    mandato("M1", "PA");
    // Before the start M1 holds 1000 - 80 = 920 units, since the "=" sign and the unknown causal
    // move none. At 1.05 its opening flow is 966; with the 400 units bought later it closes at
    // 1320 * 1.2 = 1584.
    reale("M1", inizio - 300, "VER", 1000, 1000, 10);
    reale("M1", inizio - 200, "RIS", 100, 80);
    reale("M1", inizio - 150, "ANN", 50, 50);  // sign "=": no units
    reale("M1", inizio - 120, "ZZZ", 70, 70);  // a causal not in the table
    reale("M1", inizio + 30, "VER", 500, 400, 5);
    mandato("m2", "PB");  // held before the start only, its code in lower case
    reale("m2", inizio - 400, "VER", 2000, 2000);
    mandato("M3", "PX");  // a product missing from the table: no opening row, but a holding
    reale("M3", inizio - 100, "VER", 300, 300);
    mandato("M4", "PA");  // bought in the period
    reale("M4", inizio + 60, "VER", 700, 700);
    mandato("M9", "PA", 11);  // a neighbour's
    reale("M9", inizio - 10, "VER", 9000, 9000);
    for (const char* p : {"PA", "PB", "PX"}) {
        prezzo(p, inizio - 400, 1);
        prezzo(p, inizio - 1, 1.05);
    }
    prezzo("PA", fine, 1.2);
    prezzo("PB", fine, 0.9);
    prezzo("PX", fine, 1.3);

    // Indexed by the net flag: 0 holds the gross result, 1 the net one.
    FlussiPersonalizzazione tutta[2];
    {
        IstruzioniEseguite istruzioni;
        for (const bool netto : {true, false}) TirPortafoglio(tutta[netto], 10, inizio, fine, netto);
        EXPECT_FALSE(istruzioni.soloPeriodo());
    }
    // InserisciSaldiIniziali takes no client argument and works on this global, so it has to be
    // set before the call.
    gCodCliente = 10;
    ASSERT_EQ(InserisciSaldiIniziali(false, inizio, fine), 0);
    for (const bool netto : {true, false}) {
        const FlussiPersonalizzazione& attesi = tutta[netto];
        FlussiPersonalizzazione periodo;
        IstruzioniEseguite istruzioni;
        EXPECT_EQ(TirPortafoglio(periodo, 10, inizio, fine, netto), attesi.tirx) << netto;
        EXPECT_TRUE(istruzioni.soloPeriodo());
        // Four mandates: three opening flows, two bought in the period, four closing values.
        ASSERT_EQ(attesi.numFlussi, 9) << netto;
        ASSERT_EQ(periodo.numFlussi, attesi.numFlussi) << netto;
        for (size_t k = 1; k <= size_t(attesi.numFlussi); ++k) {
            EXPECT_EQ(periodo.importi[k], attesi.importi[k]) << netto << " flow " << k;
            EXPECT_EQ(periodo.giorni[k], attesi.giorni[k]) << netto << " flow " << k;
        }
        EXPECT_EQ(periodo.segno, attesi.segno) << netto;
    }
}

// Units kept by the opening balances are good only while the data behind them stands. Each case
// changes that data after the balances and expects a full read with the new figures, not the kept
// ones.
TEST_F(TirPortafoglioTest, OgniScritturaCheCambiaLeQuotePrimaDellInizioFaRileggereTutto)
{
    const int inizio = dt(2022, 1, 1), fine = inizio + 365;
    prezzo("PA", inizio - 1, 1);
    prezzo("PA", fine, 1.1);
    prezzo("PB", inizio - 1, 1);
    prezzo("PB", fine, 1.3);
    const double soloPrimo = TassoDi({{1000, 1}, {-1100, 366}}, 1);
    // 2000 growing to 2400 in a year is 20 %, against 10 % for the first mandate alone, so stale
    // units cannot pass for fresh ones.
    const double entrambi = TassoDi({{1000, 1}, {-1100, 366}, {1000, 1}, {-1300, 366}}, 1);
    struct Caso {
        const char* nome;
        std::function<void(PersonalizzazioneTest&, const QString&)> prima;  // before the opening balances
        std::function<void(PersonalizzazioneTest&, const QString&)> dopo;   // after them
        bool conSecondo;
    };
    const int giorno = inizio - 50;
    const std::vector<Caso> casi = {
        {"a movement written", {}, [&](PersonalizzazioneTest& t, const QString& m) {
             t.mandato(m + "B", "PB", 30);
             t.reale(m + "B", giorno, "VER", 1000, 1000);
         }, true},
        {"a holder row moved to the client", [&](PersonalizzazioneTest& t, const QString& m) {
             t.mandato(m + "B", "PB", 99);
             t.reale(m + "B", giorno, "VER", 1000, 1000);
         }, [&](PersonalizzazioneTest& t, const QString& m) {
             t.esegui("UPDATE dati.Cointestatari SET CoCliente = 30 WHERE CoMandato = ?", {m + "B"});
         }, true},
        {"a causal added", [&](PersonalizzazioneTest& t, const QString& m) {
             t.mandato(m + "B", "PB", 30);
             t.reale(m + "B", giorno, "NUO", 1000, 1000);
         }, [&](PersonalizzazioneTest& t, const QString&) {
             t.esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('NUO', '+', 'V')");
         }, true},
        {"a mandate's product changed", [&](PersonalizzazioneTest& t, const QString& m) {
             // Both mandates start on PA, which grows by 10 %. Only a read made after the change
             // to PB reaches the expected 20 %.
             t.mandato(m + "B", "PA", 30);
             t.reale(m + "B", giorno, "VER", 1000, 1000);
         }, [&](PersonalizzazioneTest& t, const QString& m) {
             t.esegui("UPDATE dati.Mandati SET ManProdotto = 'PB' WHERE ManMandato = ?", {m + "B"});
         }, true},
    };
    for (const Caso& c : casi) {
        // Without holder rows the mandates of earlier rounds no longer belong to client 30, though
        // their movements stay in the tables.
        esegui("DELETE FROM dati.Cointestatari WHERE CoCliente = 30");
        esegui("DELETE FROM main.MovCkPersCli");
        // The first six letters differ from case to case, which keeps the mandate codes of one
        // round from colliding with those left by another.
        const QString m = QString::fromLatin1(c.nome).left(6);
        mandato(m + "A", "PA", 30);
        reale(m + "A", giorno, "VER", 1000, 1000);
        // The first case has nothing to prepare, and calling an empty std::function would throw.
        if (c.prima) c.prima(*this, m);
        gCodCliente = 30;
        ASSERT_EQ(InserisciSaldiIniziali(false, inizio, fine), 0) << c.nome;
        c.dopo(*this, m);
        FlussiPersonalizzazione f;
        IstruzioniEseguite istruzioni;
        EXPECT_NEAR(TirPortafoglio(f, 30, inizio, fine, true), c.conSecondo ? entrambi : soloPrimo, 1e-9) << c.nome;
        EXPECT_FALSE(istruzioni.soloPeriodo()) << c.nome;
    }

    // Units read inside a transaction that is then rolled back are no longer there.
    esegui("DELETE FROM dati.Cointestatari WHERE CoCliente = 30");
    esegui("DELETE FROM main.MovCkPersCli");
    mandato("RBA", "PA", 30);
    reale("RBA", giorno, "VER", 1000, 1000);
    {
        Transazione t;
        ASSERT_TRUE(t.ok());
        mandato("RBB", "PB", 30);
        reale("RBB", giorno, "VER", 1000, 1000);
        // Computed while RBB still exists, so the balances include its 1000 units. After the
        // rollback the rate must be the 10 % of RBA alone.
        ASSERT_EQ(InserisciSaldiIniziali(false, inizio, fine), 0);
        t.rollback();
    }
    FlussiPersonalizzazione f;
    EXPECT_NEAR(TirPortafoglio(f, 30, inizio, fine, true), soloPrimo, 1e-9);
    // Kept for that client and start day only.
    ASSERT_EQ(InserisciSaldiIniziali(false, inizio, fine), 0);
    for (const auto& [cliente, giornoInizio] : {std::pair{31, inizio}, std::pair{30, inizio + 1}}) {
        IstruzioniEseguite istruzioni;
        TirPortafoglio(f, cliente, giornoInizio, fine, true);
        EXPECT_FALSE(istruzioni.soloPeriodo()) << cliente << " " << giornoInizio;
    }
    // Opening balances with the joint flag or a list type keep nothing.
    gTipoEC[2] = QStringLiteral("AZI");
    // The first pair sets the joint flag with no list type, the second the list type 2 just filled
    // in. The rate must still be right in both, reached by the full read.
    for (const auto& [congiunto, tipo] : {std::pair{true, kNessunTipoElenco}, std::pair{false, 2}}) {
        reale("M9", giorno, "VER", 1, 1);  // another client's movement: what was kept goes
        esegui("DELETE FROM main.MovCkPersCli");
        ASSERT_EQ(InserisciSaldiIniziali(congiunto, inizio, fine, tipo), 0);
        IstruzioniEseguite istruzioni;
        EXPECT_NEAR(TirPortafoglio(f, 30, inizio, fine, true), soloPrimo, 1e-9) << congiunto;
        EXPECT_FALSE(istruzioni.soloPeriodo()) << congiunto;
    }
}

} // namespace
