/*
 * Runs the two personalisation analyses, AnalizzaControllo and AnalizzaImpostazione, on small
 * hand-made portfolios and checks the work tables, the client row and the state they leave. A test
 * writes mandates, movements, prices and targets, sets its options in the shared state s, runs an
 * analysis and reads the rows back by key. Options stay in s from one run to the next, so the
 * order of steps inside a test matters. Most expected rates come from solving flows built by hand,
 * which puts the choice of flows under test; a few are known figures such as 10 %.
 */
#include "FixturePersonalizzazione.h"

#include "app/Utilita.h"
#include "personalisation/AnalisiPersonalizzazione.h"
#include "support/GuastoIstruzione.h"
#include "support/LetturaNegata.h"
#include "support/PassiMotore.h"
#include "support/RispostaScriptata.h"

#include <QSqlRecord>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Flusso = FlussoDiProva;
double tasso(const std::vector<Flusso>& flussi, int segno) { return TassoDi(flussi, segno); }

// Each test gets a fresh fixture. The product prices of 1 make units and value equal until the
// test writes a later price, which keeps the expected amounts easy to work by hand.
struct AnalisiTest : PersonalizzazioneTest {
    StatoAnalisiPersonalizzazione s;
    // These two days mirror the period held in s, so prices and expected day counts can be written
    // against them. 2024 is a leap year: the default period has 366 days, both ends included.
    int inizio = dt(2024, 1, 1);
    int fine = dt(2024, 12, 31);

    void SetUp() override
    {
        // The base goes first: it seeds the causals, products and groups and sets the globals that
        // the rows and prices below rely on.
        PersonalizzazioneTest::SetUp();
        s.cliente = 10;
        s.nomeCliente = QStringLiteral("ROSSI MARIO");
        s.inizioPeriodo = inizio;
        s.finePeriodo = fine;
        // An arbitrary value that is easy to recognise in WkSfondo when a mandate is treated as
        // recent.
        s.coloreSfondoRecenti = 12345;
        for (qint32 c : {10, 11})
            esegui("INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck)"
                   " VALUES (?, 'CLIENTE', ' ', ' ', ' ', ' ', ' ', ' ')",
                   {c});
        // The date lies before every period used here, so each product has a price even when a
        // test writes none. A balance of 1000 units is then worth 1000.
        for (const char* p : {"PA", "PA2", "PB", "PQ", "P0"}) prezzo(p, dt(2000, 1, 3), 1);
    }
    // Moves the period in the fixture and in the state together. It has to run before any price is
    // written at fine, or that price would land on the old end date.
    void periodo(int da, int a)
    {
        s.inizioPeriodo = inizio = da;
        s.finePeriodo = fine = a;
    }
    // A movement in the main data and in the working copy.
    void entrambi(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0)
    {
        // Takes no commission: a test that needs one updates the working row afterwards.
        reale(m, data, causale, importo, quote, spese);
        lavoro(m, data, causale, importo, quote, spese);
    }
    // Gives one row as field name to value, or an empty map when the key has no row. A field
    // missing from the map reads as null and as 0, so a test expecting 0 or null should first know
    // that the row exists.
    QVariantMap riga(const QString& chiave, const QString& tabella = QStringLiteral("WWkPersCli"))
    {
        QSqlQuery q = gDbLavoro.Query("SELECT * FROM main." + tabella + " WHERE WkMandato = ?", {chiave});
        QVariantMap r;
        if (!q.next()) return r;
        const QSqlRecord rec = q.record();
        for (int k = 0; k < rec.count(); ++k) r[rec.fieldName(k)] = q.value(k);
        return r;
    }
    // Sorted by key, and a space sorts before a letter: the group and portfolio keys, which start
    // with three spaces, come ahead of the mandates.
    QStringList chiavi(const QString& tabella = QStringLiteral("WWkPersCli"))
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query("SELECT WkMandato FROM main." + tabella + " ORDER BY WkMandato");
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    // Reads the client's row of the client list, where the analysis leaves its flags, totals and
    // band. Empty when the client has no row.
    QVariantMap cliente(qint32 c = 10)
    {
        QSqlQuery q = gDbLavoro.Query("SELECT * FROM main.CliCkPersCli WHERE CliCodice = ?", {c});
        QVariantMap r;
        if (!q.next()) return r;
        const QSqlRecord rec = q.record();
        for (int k = 0; k < rec.count(); ++k) r[rec.fieldName(k)] = q.value(k);
        return r;
    }
    // Empties both movement tables but keeps mandates, prices and targets, so the next case starts
    // with the same mandate and no history.
    void svuotaMovimenti()
    {
        esegui("DELETE FROM main.MovCkPersCli WHERE 1");
        esegui("DELETE FROM dati.Movimenti WHERE 1");
    }
};

TEST_F(AnalisiTest, TabellaDegliImportiDelPrimoPassaggio)
{
    struct Movimento {
        const char* causale;
        double importo, quote, spese, commissioni;
    };
    // versato, investito and saldo are what the control must show. versatoImpostazione is the
    // paid-in amount of the setting run on the same movements, which differs once there are
    // transfers.
    struct Caso {
        const char* nome;
        std::vector<Movimento> movimenti;
        const char* nettoLordo;
        bool riga;
        double versato, investito, saldo, versatoImpostazione;
    };
    // Charges: a net deposit is 1000 - 10 - 5 = 985, and a gross withdrawal takes 500 - 5 = 495
    // off, leaving 505 invested. Transfers: the control nets them, so 300 in and 500 out lower the
    // invested amount to 800 and leave 1000 paid in, while 500 in and 300 out raise both to 1200.
    // The setting adds the transfers in without the ones out: 1300 and 1500.
    const std::vector<Caso> casi = {
        {"net, 10 and 5 of charges", {{"VER", 1000, 1000, 10, 5}}, "N", true, 985, 985, 1000, 985},
        {"gross, 10 and 5 of charges", {{"VER", 1000, 1000, 10, 5}}, "L", true, 1000, 1000, 1000, 1000},
        {"net withdrawal of 500 with 5", {{"VER", 1000, 1000, 0, 0}, {"RIS", 500, 500, 5, 0}}, "N", true, 1000, 500, 500,
         1000},
        {"gross withdrawal of 500 with 5", {{"VER", 1000, 1000, 0, 0}, {"RIS", 500, 500, 5, 0}}, "L", true, 1000, 505,
         500, 1000},
        {"1000/300/500", {{"VER", 1000, 1000, 0, 0}, {"TRI", 300, 300, 0, 0}, {"TRU", 500, 500, 0, 0}}, "N", true, 1000,
         800, 800, 1300},
        {"1000/500/300", {{"VER", 1000, 1000, 0, 0}, {"TRI", 500, 500, 0, 0}, {"TRU", 300, 300, 0, 0}}, "N", true, 1200,
         1200, 1200, 1500},
        {"units 0, no adjustment", {{"VER", 1000, 1000, 0, 0}, {"RIS", 1000, 1000, 0, 0}}, "N", false, 0, 0, 0, 0},
        {"units 0, adjustments below 0",
         {{"VER", 1000, 1000, 0, 0}, {"RIS", 1000, 1000, 0, 0}, {"PM+", 100, 0, 0, 0}, {"PM-", 300, 0, 0, 0}}, "N", false,
         0, 0, 0, 0},
        {"units 0, one PM+ of 1000", {{"PM+", 1000, 0, 0, 0}}, "N", true, 0, 0, 1000, 0},
        {"a reinvestment moves units only", {{"VER", 1000, 1000, 0, 0}, {"REI", 50, 50, 0, 0}}, "N", true, 1000, 1000, 1050,
         1000},
    };
    mandato("M1", "PA");
    for (const Caso& c : casi) {
        svuotaMovimenti();
        // Every movement gets its own day, so the order of the list is also the order in time.
        int giorno = inizio;
        for (const Movimento& m : c.movimenti)
            entrambi("M1", giorno++, m.causale, m.importo, m.quote, m.spese), Q_UNUSED(m.commissioni);
        // Only the two charge cases have a MovSpese of 10, so the commission of 5 reaches them
        // alone; the withdrawals carry 5 and stay as written.
        esegui("UPDATE main.MovCkPersCli SET MovCommissioni = 5 WHERE MovSpese = 10");
        s.sceltaNettoLordo = c.nettoLordo;
        AnalizzaControllo(s);
        const QVariantMap r = riga("M1");
        // A mandate without units keeps its row only if its adjustments leave a positive balance:
        // PM+ 1000 does, while 100 - 300 = -200 does not. The check is an assertion because the
        // figures below mean nothing without the row.
        ASSERT_EQ(!r.isEmpty(), c.riga) << c.nome;
        if (c.riga) {
            EXPECT_NEAR(r["WkVersato"].toDouble(), c.versato, 1e-9) << c.nome;
            EXPECT_NEAR(r["WkInvEff"].toDouble(), c.investito, 1e-9) << c.nome;
            EXPECT_NEAR(r["WkSaldo"].toDouble(), c.saldo, 1e-9) << c.nome;
            EXPECT_NEAR(r["WkDifferenza"].toDouble(), c.saldo - c.investito, 1e-9) << c.nome;
            // With nothing invested a percentage would divide by zero; the row has to show 0.
            if (c.investito == 0) EXPECT_EQ(r["WkDiffPerc"].toDouble(), 0) << c.nome;
        } else {
            EXPECT_EQ(chiavi(), QStringList{}) << c.nome;  // nothing in the totals either
            EXPECT_EQ(s.saldoPortafoglio, 0) << c.nome;
        }
        // Runs on the same movements and the same state, so any difference in the paid-in amount
        // comes from the setting's own way of counting transfers.
        AnalizzaImpostazione(s);
        if (c.riga) EXPECT_NEAR(riga("M1", "WkPersPortafoglio")["WkVersato"].toDouble(), c.versatoImpostazione, 1e-9) << c.nome;
    }
}

// Un fondo in franchi vale in euro nella riga del mandato e nel portafoglio: 62,5 quote comprate
// per 1.000 euro valgono a fine periodo 62,5 x 24 / 1,20 = 1.250 euro (non i 1.500 del prezzo in
// franchi); accanto, 1.000 quote in euro a 1.
TEST_F(AnalisiTest, UnFondoInFranchiValeInEuro)
{
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
           " ('PC', 'FONDO CHF', 'AZI', 'A', 'CHF', '5')");
    // The first rate is the one at the purchase: 62.5 units x 20 / 1.25 = 1000 euro. The second is
    // in force at the end of the period. Using the older rate there would give 62.5 x 24 / 1.25 =
    // 1200 instead of 1250.
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', ?, 1.25), ('CHF', ?, 1.2)",
           {dt(2023, 1, 1), dt(2024, 6, 1)});
    prezzo("PC", dt(2023, 1, 1), 20);
    prezzo("PC", fine, 24);
    mandato("M1", "PA");
    mandato("MC", "PC");
    entrambi("M1", inizio, "VER", 1000, 1000);
    entrambi("MC", inizio, "VER", 1000, 62.5);
    s.sceltaNettoLordo = "L";
    AnalizzaControllo(s);
    struct Atteso {
        const char* mandato;
        double saldo;
    };
    for (const Atteso& a : {Atteso{"M1", 1000}, Atteso{"MC", 1250}}) {
        SCOPED_TRACE(a.mandato);
        const QVariantMap r = riga(a.mandato);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_NEAR(r["WkSaldo"].toDouble(), a.saldo, 1e-9);
        EXPECT_NEAR(r["WkDifferenza"].toDouble(), a.saldo - 1000, 1e-9);
    }
    // 1000 of the euro fund plus 1250 of the converted one. Adding the franc value unconverted
    // would give 2500.
    EXPECT_NEAR(s.saldoPortafoglio, 2250, 1e-9);
}

TEST_F(AnalisiTest, BandeDelleRigheMandato)
{
    mandato("M1", "PA");
    entrambi("M1", dt(2021, 1, 4), "VER", 1000, 1000);
    lavoro("M1", inizio, "VER", 1000, 1000);  // the opening balance of the working copy
    // Removes the 2021 deposit from the working copy alone. What is left is the usual picture of
    // an older mandate: its history in the main data and one opening balance at the start of the
    // period.
    esegui("DELETE FROM main.MovCkPersCli WHERE MovData < ?", {inizio});
    struct Caso {
        const char* nome;
        bool rendimento, reale, adeguamento;
        int giorni;  // from the start of the period to its end
        // In the order of obiettivi: prfMin, prfMax, alcMin, alcMax, rendim, varian, varInf,
        // varSup, then the level.
        std::vector<double> obiettivi;  // empty: no row
        double prfMin, prfMax;
    };
    // Medio widens the variance of 2 by 10 % below and 20 % above: 5 - 2.2 = 2.80 and 5 + 2.4 =
    // 7.40. Reale first scales by time: 731 days are 2.0027 years, so the return is 10.01 and the
    // variance 2 x 1.4152 = 2.83, giving 10.01 - 3.113 = 6.90 and 10.01 + 3.396 = 13.41. Level 2
    // lifts -3 to -1, but lifts 1 only to 2; level -1 lowers the upper bound from 8 to 7.
    const std::vector<Caso> casi = {
        {"Performance 0/0: open", false, false, false, 364, {0, 0, 0, 0, 0, 0, 0, 0, 0}, -99999, 99999},
        {"Rendimento without targets: 0/0", true, false, false, 364, {}, 0, 0},
        {"Medio 5/2 with 10 and 20", true, false, false, 364, {0, 0, 0, 0, 5, 2, 10, 20, 0}, 2.80, 7.40},
        {"Reale over 730 days", true, true, false, 730, {0, 0, 0, 0, 5, 2, 10, 20, 0}, 6.90, 13.41},
        {"Reale over 364 days is Medio", true, true, false, 364, {0, 0, 0, 0, 5, 2, 10, 20, 0}, 2.80, 7.40},
        {"-3/8 with level 2", false, false, true, 364, {-3, 8, 0, 0, 0, 0, 0, 0, 2}, -1, 8},
        {"1/8 with level 2", false, false, true, 364, {1, 8, 0, 0, 0, 0, 0, 0, 2}, 2, 8},
        {"1/8 with level -1", false, false, true, 364, {1, 8, 0, 0, 0, 0, 0, 0, -1}, 1, 7},
    };
    for (const Caso& c : casi) {
        esegui("DELETE FROM dati.PersPortafoglio WHERE 1");
        // An empty list leaves the client without a target row, which is a different case from a
        // row full of zeros: under Rendimento the band is then 0 to 0.
        if (!c.obiettivi.empty()) {
            const auto& o = c.obiettivi;
            obiettivi(10, "M1", o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]);
        }
        s.rendimento = c.rendimento;
        s.reale = c.reale;
        s.conAdeguamento = c.adeguamento;
        // The end day counts too, so 364 gives 365 days, exactly one year, and Reale does not
        // scale yet; 730 gives 731.
        s.finePeriodo = inizio + c.giorni;
        AnalizzaControllo(s);
        const QVariantMap r = riga("M1");
        EXPECT_NEAR(r["WkPercPrfMin"].toDouble(), c.prfMin, 1e-9) << c.nome;
        EXPECT_NEAR(r["WkPercPrfMax"].toDouble(), c.prfMax, 1e-9) << c.nome;
        EXPECT_EQ(r["WkAdegua"].toDouble(), c.obiettivi.empty() ? 0 : c.obiettivi[8]) << c.nome;
    }
}

TEST_F(AnalisiTest, InRealeIlGruppoMisuraDalPrimoDeiSuoiMandati)
{
    // The group's measure starts at the earliest start of its mandates' rows (each the later of
    // its first movement and the period's start); the last mandate handled has no say.
    periodo(dt(2020, 1, 1), dt(2024, 12, 31));
    mandato("M1", "PA");
    mandato("M2", "PA2");
    // M1 begins 732 days before the end, counting both days, and M2 only 214. Measured from M2 the
    // period would be under a year and the band would stay at 3 to 7, so the two starts cannot be
    // confused.
    entrambi("M1", dt(2022, 12, 31), "VER", 1000, 1000);
    entrambi("M2", dt(2024, 6, 1), "VER", 1000, 1000);
    obiettivi(10, "   A", 0, 0, 0, 0, 5, 2, 0, 0);
    s.rendimento = true;
    s.reale = true;
    AnalizzaControllo(s);
    // 732 / 365 = 2.0055 years. The + 1 counts the first day as well as the last.
    const double anni = (fine - dt(2022, 12, 31) + 1) / 365.0;
    // Return and variance are each rounded to two decimals before they are combined: 10.03 and
    // 2.83, hence a band of 7.20 to 12.86. Rounding only the final result could differ by a cent.
    const double rendim = Arrotonda(5 * anni, 2), varian = Arrotonda(2 * std::sqrt(anni), 2);
    const QVariantMap g = riga("   A");
    EXPECT_NEAR(g["WkPercPrfMin"].toDouble(), Arrotonda(rendim - varian, 2), 1e-9);
    EXPECT_NEAR(g["WkPercPrfMax"].toDouble(), Arrotonda(rendim + varian, 2), 1e-9);
    // Outside "Reale" the band does not depend on time.
    s.reale = false;
    AnalizzaControllo(s);
    // 5 - 2 = 3 and 5 + 2 = 7, the yearly figures as stored.
    EXPECT_NEAR(riga("   A")["WkPercPrfMin"].toDouble(), 3, 1e-9);
    EXPECT_NEAR(riga("   A")["WkPercPrfMax"].toDouble(), 7, 1e-9);
}

TEST_F(AnalisiTest, MemorizzazioneDelLivelloSulPortafoglio)
{
    mandato("M1", "PA");
    entrambi("M1", inizio, "VER", 1000, 1000);
    s.inMemorizzazione = true;
    s.analisiAutomatica = true;
    // With the adjustment off, the loaded level does not move the band. A lower bound that has
    // moved can therefore only come from the storing done in this run.
    s.conAdeguamento = false;
    struct Caso {
        const char* nome;
        double min, max, livello, rettifica;  // the figure is the adjustment per mille
        double adeguaMostrato, minimoRiga, adeguaScritto;
    };
    // On a balance of 1000 an adjustment of 45 is a result of 4.5 %. That is above level 3 and
    // within 10, so it is stored and the lower bound becomes 0 + 4.5. A result of 2 is below the
    // level and stores nothing. A result of 12 is over the upper bound: the row shows 0 and the
    // stored level stays 3. In the last case the lower bound becomes -2 + 5 = 3.
    for (const Caso& c : {Caso{"4.5 stores 4.5", 0, 10, 3, 45, 4.5, 4.5, 4.5},
                          Caso{"2 shows level 3", 0, 10, 3, 20, 3, 0, 3},
                          Caso{"12 shows 0", 0, 10, 3, 120, 0, 0, 3},
                          Caso{"-2/10 with 5: lower bound 3", -2, 10, 0, 50, 5, 3, 5}}) {
        esegui("DELETE FROM dati.PersPortafoglio WHERE 1");
        // Drops the previous case's adjustment and leaves the deposit, so the results do not add
        // up from case to case.
        esegui("DELETE FROM main.MovCkPersCli WHERE MovCausale = 'PM+'");
        obiettivi(10, kChiavePortafoglio, c.min, c.max, 0, 0, 0, 0, 0, 0, c.livello);
        lavoro("M1", inizio + 5, "PM+", c.rettifica, 0);
        AnalizzaControllo(s);
        const QVariantMap r = riga(kChiavePortafoglio);
        EXPECT_NEAR(r["WkAdegua"].toDouble(), c.adeguaMostrato, 1e-9) << c.nome;
        EXPECT_NEAR(r["WkPercPrfMin"].toDouble(), c.minimoRiga, 1e-9) << c.nome;
        // Read from the stored target row, not from the work table: the level shown and the level
        // stored differ in the case of 12.
        EXPECT_NEAR(valore("SELECT PpAdegua FROM dati.PersPortafoglio WHERE PpCliente = 10").toDouble(), c.adeguaScritto, 1e-6)
            << c.nome;
        // The client row keeps the band as loaded, before the memorising moved it.
        EXPECT_NEAR(cliente()["CliPercPrfMin"].toDouble(), c.min, 1e-9) << c.nome;
        EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::FinitaPrima) << c.nome;
    }
}

TEST_F(AnalisiTest, UnaMemorizzazioneFallitaFermaLaCorsa)
{
    mandato("M1", "PA");
    mandato("M2", "PB");
    entrambi("M1", inizio, "VER", 1000, 1000);
    entrambi("M2", inizio, "VER", 1000, 1000);
    // Both prices give 5 %, and so do the groups and the portfolio. All five keys are above their
    // level of 1 and under 10, so each of them would try to store, which is what makes a single
    // message meaningful.
    prezzo("PA", fine, 1.05);
    prezzo("PB", fine, 1.05);
    for (const char* k : {"M1", "M2", "   A", "   B", "   z"}) obiettivi(10, k, 0, 10, 0, 0, 0, 0, 0, 0, 1);
    // Makes every update of a target row fail while reads and inserts still work, so the run loads
    // its targets normally and meets the error only when it stores.
    esegui("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON PersPortafoglio BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    s.inMemorizzazione = true;
    s.analisiAutomatica = true;
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok);
    AnalizzaControllo(s);
    EXPECT_EQ(risposte.quanti(), 1);  // one message, no store tried after it
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::Interrotta);
    // Not stored, so the row keeps its loaded lower bound.
    EXPECT_EQ(riga("M1")["WkPercPrfMin"].toDouble(), 1);
    esegui("DROP TRIGGER rifiuta");
    // All five rows still have level 1, so no key was stored either before or after the failure.
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.PersPortafoglio WHERE PpAdegua <> 1").toInt(), 0);
}

TEST_F(AnalisiTest, MarcaturaColoriEContatori)
{
    mandato("M1", "PA");
    mandato("M2", "PB");
    entrambi("M1", inizio, "VER", 1000, 1000);
    // 45 on 1000 is a result of 4.5 %, placed exactly on the upper bound set below.
    lavoro("M1", inizio + 5, "PM+", 45, 0);
    entrambi("M2", inizio + 10, "VER", 1000, 1000);
    prezzo("PB", fine, 1.2);
    esegui("INSERT INTO dati.ColoriGrp (ColGruppo, ColRgb) VALUES ('A', 255)");
    obiettivi(10, "M1", 0, 4.5, 0, 0, 0, 0, 0, 0);  // the figure equals its upper bound
    obiettivi(10, "M2", 0, 10, 0, 0, 0, 0, 0, 0);   // 20 % is beyond it
    // Only rows beyond their band are to be displayed. The others stay in the table with an N in
    // front of their colour.
    s.soloOltreMandati = true;
    AnalizzaControllo(s);
    // A result equal to the bound is not a breach, so M1 counts as within its limits and gets the
    // N.
    EXPECT_EQ(riga("M1")["WkColore"].toString(), "N255");
    EXPECT_EQ(riga("M2")["WkColore"].toString(), "0");  // group B has no colour
    EXPECT_EQ(riga("   A")["WkColore"].toString(), "N255");
    EXPECT_EQ(riga("   B")["WkColore"].toString(), "N0");  // open band in this mode
    EXPECT_EQ(riga("M1")["WkSfondo"].toInt(), 16777215);
    EXPECT_EQ(riga("M2")["WkSfondo"].toInt(), 12345);  // opened inside the period
    // The first counter is for mandates: M2 alone, at 20 % against an upper bound of 10.
    EXPECT_EQ(s.sforamenti, (std::array<int, 5>{1, 0, 0, 0, 0}));
    EXPECT_NEAR(s.investitoEsposto, 1000, 1e-9);  // the marked row leaves the displayed totals
    EXPECT_NEAR(s.saldoEsposto, 1200, 1e-9);
    // Both group rows carry the N, so neither is counted as displayed.
    EXPECT_EQ(s.gruppiEsposti, 0);
    // One mandate beyond its band is enough to set the client's mandate flag; the C records that
    // the client has been analysed.
    EXPECT_EQ(cliente()["CliOut0"].toString(), "M");
    EXPECT_EQ(cliente()["CliCheck"].toString(), "C");
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata);
    // "Tutti" marks nothing.
    s.soloOltreMandati = false;
    AnalizzaControllo(s);
    // The same rows without the N: the mark depends on the option and not on the figures.
    EXPECT_EQ(riga("M1")["WkColore"].toString(), "255");
    EXPECT_EQ(s.gruppiEsposti, 2);
    // The next client starts from 0: no movements, blank flags, zero amounts.
    s.cliente = 11;
    esegui("DELETE FROM main.MovCkPersCli WHERE 1");  // the working copy of the new client
    s.soloOltreClienti = true;
    AnalizzaControllo(s);
    // The state still holds client 10's breach until this run. The counters have to be cleared
    // even when the client has nothing to analyse.
    EXPECT_EQ(s.sforamenti, (std::array<int, 5>{}));
    EXPECT_EQ(chiavi(), QStringList{});
    EXPECT_EQ(cliente(11)["CliOut0"].toString(), " ");
    EXPECT_EQ(cliente(11)["CliSaldo"].toDouble(), 0);
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::FinitaPrima);
    s.soloOltreClienti = false;
    AnalizzaControllo(s);
    // The same empty client ends differently according to soloOltreClienti: FinitaPrima with it
    // on, SaldoAZero with it off.
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::SaldoAZero);
    // The other client's row was left alone.
    EXPECT_EQ(cliente(10)["CliOut0"].toString(), "M");
}

// The working copy's rows are read once; the mandate and product of each are looked up once a
// mandate, not once a row: 400 more rows on the same two mandates add under 40 engine steps a
// row (a join of each row with them took about 65).
TEST_F(AnalisiTest, EachMandateOfTheWorkingCopyIsLookedUpOnce)
{
    mandato("M1", "PA");
    mandato("M2", "PB");
    entrambi("M1", inizio, "VER", 1000, 1000);
    entrambi("M2", inizio, "VER", 1000, 1000);
    // Measures one complete analysis. The counter is created anew on each call, so the two
    // measurements do not add up.
    auto passi = [&] {
        PassiMotore p;
        AnalizzaControllo(s);
        EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata);
        return p.passi();
    };
    // The first run measures the fixed cost with two rows. Subtracting it leaves only the cost of
    // the added rows.
    const long long pochi = passi();
    for (int k = 1; k <= 200; ++k)
        for (const char* m : {"M1", "M2"}) lavoro(m, inizio + k, "PM+", 1, 0);
    const long long molti = passi();
    // 200 rows on each of two mandates make 400.
    const double perRiga = double(molti - pochi) / 400;
    EXPECT_LT(perRiga, 40) << pochi << " then " << molti;
    // The adjustments reached both mandates' balances.
    EXPECT_NEAR(riga("M1")["WkSaldo"].toDouble(), 1200, 1e-9);
    // 1000 plus 200 adjustments of 1. This shows that the added rows were really used and not just
    // passed over cheaply.
    EXPECT_NEAR(riga("M2")["WkSaldo"].toDouble(), 1200, 1e-9);
}

// Every row of a work table, each field's storage class and value: equal texts are equal bits.
QStringList tabellaIntera(const QString& tabella, const QString& ordine)
{
    // Reads no row: it only obtains the field names, so a field added to the table is compared
    // without a change here.
    QSqlQuery c = gDbLavoro.Query("SELECT * FROM main." + tabella + " LIMIT 0");
    const QSqlRecord rec = c.record();
    QStringList campi;
    // quote turns a null into the word NULL. Joined as it is, a single null field would make the
    // text of the whole row null and hide every other difference.
    for (int k = 0; k < rec.count(); ++k) campi << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(rec.fieldName(k));
    c.finish();
    QStringList r;
    QSqlQuery q = gDbLavoro.Query("SELECT " + campi.join(" || '|' || ") + " FROM main." + tabella + " ORDER BY " + ordine);
    while (q.next()) r << q.value(0).toString();
    return r;
}

// The working copy's rows are put in order by mandate (without regard to case), date and code
// as the engine sorts them; a key of another kind (a code stored as a decimal) leaves the sort
// to the engine. Both give the same figures, bit for bit.
TEST_F(AnalisiTest, TheWorkingRowsAreOrderedAsTheEngineOrdersThem)
{
    // The rate depends on the day of each flow, so it reacts to the order and grouping of the
    // movements in a way that plain sums would not.
    s.rendimento = true;
    mandato("M1", "PA");
    mandato("M2", "PB");
    mandato("M3", "PA2");
    // Written out of order: later days first, a mandate's code in two cases, same-day rows whose
    // codes run against the writing order, a day left empty.
    lavoro("M2", dt(2024, 9, 1), "RIS", 300, 20);
    lavoro("m1", dt(2024, 6, 1), "VER", 400, 30, 2);
    lavoro("M1", dt(2024, 3, 1), "RIS", 100, 8);
    lavoro("M1", inizio, "VER", 1000, 100, 5);
    lavoro("M2", inizio, "VER", 2000, 150);
    lavoro("M3", dt(2024, 2, 2), "SWI", 700, 70);
    lavoro("M1", dt(2024, 3, 1), "VER", 50, 4);
    lavoro("M3", dt(2024, 2, 2), "SWU", 100, 10);
    esegui("INSERT INTO main.MovCkPersCli (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote)"
           " VALUES (100, 'M2', NULL, 'VER', 10, 1), (0, 'M1', ?, 'VER', 25, 2)",
           {dt(2024, 6, 1)});
    // Three different prices, so that units credited to the wrong mandate would change its
    // balance.
    for (auto [p, b] : {std::pair{"PA", 12.25}, {"PA2", 6.5}, {"PB", 10.0}}) prezzo(p, fine, b);
    obiettivi(10, "M1", -5, 15, 0, 40, 5, 3, 0, 0);

    AnalizzaControllo(s);
    ASSERT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata);
    const QStringList ordinate = tabellaIntera("WWkPersCli", "WkMandato");
    // Guards the comparison below: two empty tables would also be equal.
    ASSERT_GE(ordinate.size(), 4);
    // A rate of 0 would mean that the flows had played no part, and the comparison would then
    // prove little.
    EXPECT_NE(riga("M1")["WkTirx"].toDouble(), 0);

    // The same rows and one of no effect (an adjustment of 0 after the others) whose code is a decimal.
    esegui("INSERT INTO main.MovCkPersCli (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote)"
           " VALUES (9000.5, 'M1', ?, 'PM+', 0, 0)",
           {dt(2024, 11, 1)});
    // Confirms that the code was kept as a decimal. Had it been stored as an integer, the second
    // run would sort the same way as the first and the test would compare nothing.
    ASSERT_EQ(gDbLavoro.Valore("SELECT typeof(MovCodice) FROM main.MovCkPersCli WHERE MovCodice = 9000.5").toString(), "real");
    AnalizzaControllo(s);
    ASSERT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata);
    EXPECT_EQ(tabellaIntera("WWkPersCli", "WkMandato"), ordinate);
}

// Statements of one client's analysis, inside a transaction as the all-clients run has it: the
// target rows, the group descriptions and colours are read once, the analysis rows written a
// few at a time, however many keys the client has.
TEST_F(AnalisiTest, LetturePerChiaveEScrittureNonCresconoConLeChiavi)
{
    esegui("INSERT INTO dati.ColoriGrp (ColGruppo, ColRgb) VALUES ('A', 255), ('B', 65280)");
    struct Caso {
        const char* frammento;  // statements whose text holds it
        int massimo;
    };
    // The limits do not depend on the number of mandates. One read per key would already exceed
    // them with 2 mandates and by far with 24.
    const std::vector<Caso> casi = {{"PersPortafoglio", 1}, {"GrpDescrizione", 1}, {"ColoriGrp", 1}, {"INTO main.WWkPersCli", 2}};
    // Starts well above clients 10 and 11. The number grows with every case, so no client inherits
    // target rows from an earlier one.
    qint32 c = 100;
    for (int mandati : {2, 24}) {
        // Leaves only this round's mandates in the working copy; otherwise the row count checked
        // at the end would include the previous round's.
        esegui("DELETE FROM main.MovCkPersCli WHERE 1");
        for (int m = 0; m < mandati; ++m) {
            // The round's size is part of the code, so the 24 mandates do not collide with the 2
            // already created.
            const QString codice = QStringLiteral("N%1_%2").arg(mandati).arg(m);
            mandato(codice, m % 2 ? "PB" : "PA");
            lavoro(codice, inizio, "VER", 1000, 1000);
        }
        for (const Caso& k : casi) {
            // A client of its own, and the tables written once: nothing read before counts.
            s.cliente = ++c;
            for (int m = 0; m < mandati; ++m) obiettivi(c, QStringLiteral("N%1_%2").arg(mandati).arg(m), -5, 5, 0, 100, 0, 0, 0, 0);
            for (const QString& chiave : {ChiaveGruppo("A"), ChiaveGruppo("B"), kChiavePortafoglio})
                obiettivi(c, chiave, -5, 5, 0, 100, 0, 0, 0, 0);
            esegui("UPDATE dati.TabGruppi SET GrpDescrizione = GrpDescrizione WHERE 1");
            esegui("UPDATE dati.ColoriGrp SET ColRgb = ColRgb WHERE 1");
            Transazione t(AmbitoTransazione::SoloLavoro);
            ASSERT_TRUE(t.ok());
            GuastoIstruzione conta(0);
            // Counts only the statements that mention the fragment, so each case measures one
            // table and ignores the rest of the analysis.
            conta.soloSu(k.frammento);
            AnalizzaControllo(s);
            EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata) << k.frammento;
            EXPECT_LE(conta.istruzioni(), k.massimo) << k.frammento << ", " << mandati << " mandates";
            ASSERT_TRUE(t.commit());
            // One row per mandate plus groups A and B and the portfolio: 5 rows, then 27. The low
            // statement count was not reached by writing less.
            EXPECT_EQ(chiavi().size(), mandati + 3) << k.frammento;
            // Odd numbers are on product PB, hence group B and its colour. Reading all colours at
            // once must still give each row its own.
            EXPECT_EQ(riga(QStringLiteral("N%1_1").arg(mandati))["WkColore"].toString(), "65280");
            EXPECT_EQ(riga("   A")["WkProdDescr"].toString(), "AZIONARI");
        }
    }
}

// What an analysis kept of the group descriptions and colours gives way to a change of either,
// made by this connection or by another copy of the program.
TEST_F(AnalisiTest, ColoriEDescrizioniCambiatiSiVedono)
{
    mandato("M1", "PA");
    lavoro("M1", inizio, "VER", 1000, 1000);
    esegui("INSERT INTO dati.ColoriGrp (ColGruppo, ColRgb) VALUES ('A', 255)");
    // Writes through a separate connection to the same file, where the tables have no dati prefix.
    // The analysis cannot learn of the change from its own statements.
    auto altraCopia = [](const QString& sql) { ASSERT_TRUE(EseguiDaAltraCopia(gDbOperativo.file(), sql)); };
    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        const char* colore;
        const char* descrizione;
    };
    // The changes add up, so the order counts: the colour 77 set in the second case is still
    // expected in the third. The lower-case 'a' also finds group A. Without a colour row the
    // result is 0, and without a group row the description is a single blank.
    const std::vector<Caso> casi = {
        {"unchanged", [] {}, "255", "AZIONARI"},
        {"this connection", [&] { esegui("UPDATE dati.ColoriGrp SET ColRgb = 77 WHERE ColGruppo = 'a'"); }, "77", "AZIONARI"},
        {"another copy", [&] { altraCopia("UPDATE TabGruppi SET GrpDescrizione = 'AZIONI' WHERE GrpCodice = 'A'"); }, "77", "AZIONI"},
        {"another copy's colour", [&] { altraCopia("UPDATE ColoriGrp SET ColRgb = 12 WHERE ColGruppo = 'A'"); }, "12", "AZIONI"},
        {"a deleted colour", [&] { esegui("DELETE FROM dati.ColoriGrp WHERE ColGruppo = 'A'"); }, "0", "AZIONI"},
        {"a deleted group", [&] { esegui("DELETE FROM dati.TabGruppi WHERE GrpCodice = 'A'"); }, "0", " "},
    };
    for (const Caso& c : casi) {
        c.cambia();
        // The run straight after each change must already show it, with no call in between to
        // discard what was kept.
        AnalizzaControllo(s);
        EXPECT_EQ(riga("M1")["WkColore"].toString(), c.colore) << c.nome;
        EXPECT_EQ(riga("   A")["WkProdDescr"].toString(), c.descrizione) << c.nome;
    }
}

TEST_F(AnalisiTest, TassiDelControllo)
{
    s.rendimento = true;
    mandato("M1", "PA");
    mandato("M9", "PQ");  // group Q has no TabGruppi row
    // The mandate's real start is before the period; the working copy has only its balance at the
    // start.
    reale("M1", dt(2021, 6, 1), "VER", 1000, 1000);
    lavoro("M1", dt(2022, 1, 1), "VER", 1000, 1000);  // the opening balance at the start
    lavoro("M9", dt(2022, 1, 1), "VER", 1000, 1000);
    struct Caso {
        int giorni;
        double valore, mandato, portafoglio;
    };
    RispostaScriptata risposte;
    // The portfolio closes each mandate at its own distance too: a yearly rate.
    for (const Caso& c : {Caso{730, 1.21, 10.00, 10.00}, Caso{365, 1.10, 10.00, 10.00}}) {
        // Has to come before the prices, which are written at the new end date.
        periodo(dt(2022, 1, 1), dt(2022, 1, 1) + c.giorni);
        prezzo("PA", fine, c.valore);
        prezzo("PQ", fine, c.valore);
        AnalizzaControllo(s);
        EXPECT_NEAR(riga("M1")["WkTirx"].toDouble(), c.mandato, 1e-9) << c.giorni;
        EXPECT_NEAR(riga("   z")["WkTirx"].toDouble(), c.portafoglio, 1e-9) << c.giorni;
        EXPECT_NEAR(riga("   z")["WkDiffPerc"].toDouble(), c.portafoglio, 1e-9) << c.giorni;  // "Medio"
        // Without a TabGruppi row the group still gets its line, with a rate of 0 and a blank
        // description, while the mandate itself counts in the portfolio.
        EXPECT_EQ(riga("   Q")["WkTirx"].toDouble(), 0) << c.giorni;
        EXPECT_EQ(riga("   Q")["WkProdDescr"].toString(), " ") << c.giorni;
        EXPECT_NEAR(riga("   A")["WkTirx"].toDouble(), c.mandato, 1e-9) << c.giorni;
    }
    // Every rate was found, so no message was shown to the user.
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AnalisiTest, UnTassoNonCalcolabileENulloESenzaSforamento)
{
    // 1 paid in and a billion taken out 400 days later: no rate up to 1,000 %. The band of the
    // group and of the portfolio is 3 to 7, which a rate of 0 would breach.
    periodo(dt(2023, 1, 2), dt(2023, 1, 2) + 399);
    mandato("M1", "PA");
    entrambi("M1", inizio, "VER", 1, 1);
    // One unit at a billion: the gain is too large for any rate within the solver's reach.
    prezzo("PA", fine, 1e9);
    obiettivi(10, "   A", 0, 0, 0, 100, 5, 2, 0, 0);
    obiettivi(10, kChiavePortafoglio, 0, 0, 0, 100, 5, 2, 0, 0);
    s.rendimento = true;
    RispostaScriptata risposte;
    // A single answer tied to the mandate's text. The group and the portfolio fail on the same
    // flows but have to do so silently.
    risposte.poi(MbRisposta::Ok, "MANDATO M1: RENDIMENTO NON CALCOLABILE");
    AnalizzaControllo(s);
    EXPECT_EQ(risposte.quanti(), 1) << "the mandate's message stays";
    // The mandate row keeps 0, while group and portfolio hold null. Anyone reading the two kinds
    // of row must expect both.
    EXPECT_EQ(riga("M1")["WkTirx"].toDouble(), 0);
    for (const char* k : {"   A", "   z"}) {
        const QVariantMap r = riga(k);
        EXPECT_TRUE(r["WkTirx"].isNull()) << k;
        EXPECT_TRUE(r["WkDiffPerc"].isNull()) << k << " (\"Medio\")";
        EXPECT_NEAR(r["WkPercPrfMin"].toDouble(), 3, 1e-9) << k << " the band is still shown";
    }
    EXPECT_TRUE(cliente()["CliDiffPerc"].isNull());
    // A null rate is not compared with the band. Taken as 0 it would fall below 3 and count as a
    // breach of group and portfolio.
    EXPECT_EQ(s.sforamenti[SforamentoGruppo], 0);
    EXPECT_EQ(s.sforamenti[SforamentoPortafoglio], 0);
    EXPECT_EQ(cliente()["CliOut1"].toString(), " ");
    EXPECT_EQ(cliente()["CliOut2"].toString(), " ");

    // "Reale" shows the percentage, which is known; the rate stays null.
    s.reale = true;
    // The mandate's message comes back on every run, so each run needs its own answer ready.
    risposte.poi(MbRisposta::Ok);
    AnalizzaControllo(s);
    EXPECT_TRUE(riga("   z")["WkTirx"].isNull());
    EXPECT_FALSE(riga("   z")["WkDiffPerc"].isNull());
    EXPECT_FALSE(cliente()["CliDiffPerc"].isNull());
    s.reale = false;

    // The setting stores its rate rows alike.
    risposte.poi(MbRisposta::Ok);
    AnalizzaImpostazione(s);
    for (const char* k : {"   A", "   z"}) EXPECT_TRUE(riga(k, "WkPersPortafoglio")["WkDiffPerc"].isNull()) << k;
    EXPECT_EQ(riga("M1", "WkPersPortafoglio")["WkDiffPerc"].toDouble(), 0);
}

TEST_F(AnalisiTest, FlussiNettiOLordi)
{
    s.rendimento = true;
    mandato("M1", "PA");
    entrambi("M1", inizio, "VER", 1000, 1000, 30);
    entrambi("M1", inizio + 100, "RIS", 200, 180, 10);
    prezzo("PA", fine, 1.1);
    // The first day is number 1, so the closing balance falls on day 366.
    const double ultimo = fine - inizio + 1;
    for (const char* nl : {"N", "L"}) {
        s.sceltaNettoLordo = nl;
        const bool netto = QString(nl) == "N";
        AnalizzaControllo(s);
        // Net: 1000 - 30 = 970, less the full 200, is 770. Gross: 1000, less 200 - 10 = 190, is
        // 810. Charges thus reduce the deposit in one mode and the withdrawal in the other.
        const double investito = netto ? 970 - 200 : 1000 - 190;
        // 1000 - 180 = 820 units at 1.1 are worth 902 in both modes.
        const double saldo = 820 * 1.1;
        // The rate uses the withdrawal the other way round from the invested amount: 190 in net
        // mode and 200 in gross mode. Deposits are positive; withdrawals and the closing balance
        // are negative.
        const std::vector<Flusso> flussi{{netto ? 970.0 : 1000.0, 1}, {netto ? -190.0 : -200.0, 101}, {-saldo, ultimo}};
        // The sign tells the solver whether the mandate gained or lost. Here it is a gain both
        // times: 902 - 770 = 132 and 902 - 810 = 92.
        const double atteso = tasso(flussi, saldo - investito > 0 ? 1 : -1);
        EXPECT_NEAR(riga("M1")["WkTirx"].toDouble(), Arrotonda(atteso, 2), 1e-9) << nl;
        EXPECT_NEAR(riga("   A")["WkTirx"].toDouble(), Arrotonda(atteso, 2), 1e-9) << nl;
        EXPECT_NEAR(riga("M1")["WkInvEff"].toDouble(), investito, 1e-9) << nl;
    }
}

TEST_F(AnalisiTest, UnSaldoTotaleNonLettoNonScriveRighe)
{
    mandato("M1", "PA");
    entrambi("M1", inizio, "VER", 1000, 1000);
    prezzo("PA", fine, 1.02);
    // Restricts the client's total to one category, which forces the analysis to read TabTipoEC,
    // the table made unreadable below. The fixture restores the setting afterwards.
    gTipoEC[5] = QStringLiteral("AZ");
    esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('AZ', 'AZI')");
    // A row left by an earlier run, to show that the table is cleared even when the new total
    // cannot be read.
    esegui("INSERT INTO main.ChkVarSaldi (Cliente, Mandato, Saldo) VALUES (10, 'VECCHIO', 1)");
    s.scostamentoSaldo = true;
    s.scostSaldoMin = -5;
    s.scostSaldoMax = 10;
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok);
    {
        // The read is refused only within these braces; the later run has to find the table
        // readable again.
        LetturaNegata negata("TabTipoEC", "Categoria");
        AnalizzaControllo(s);
    }
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith("SALDO TOTALE DEL CLIENTE 10 NON CALCOLATO"));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.ChkVarSaldi").toInt(), 0);  // the old rows go, no new one
    // Read again, the row is written with the true total.
    AnalizzaControllo(s);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.ChkVarSaldi").toInt(), 1);
    // 1000 units at 1.02. The result of 2 % is inside the range -5 to 10, which is why the mandate
    // gets a row.
    EXPECT_NEAR(gDbLavoro.Valore("SELECT SaldoTot FROM main.ChkVarSaldi").toDouble(), 1020, 1e-9);
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(AnalisiTest, DifferenzeDellImpostazione)
{
    mandato("M1", "PA");
    mandato("M2", "PB");
    entrambi("M1", inizio, "VER", 1000, 1000);
    entrambi("M1", inizio + 1, "TRI", 300, 300);
    entrambi("M1", inizio + 2, "TRU", 500, 500);
    entrambi("M2", inizio, "VER", 1000, 1000);
    prezzo("PA", fine, 1.1);
    prezzo("PB", fine, 1.05);
    // Default targets exist for PB alone. With no stored row for the client, M2 must take them,
    // and their eight different values would expose two swapped fields.
    esegui("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf,"
           " PfVarSup) VALUES ('PB', 1, 2, 3, 4, 5, 6, 7, 8)");
    RispostaScriptata risposte;
    AnalizzaImpostazione(s);
    EXPECT_TRUE(s.impostazioneNuova);
    EXPECT_EQ(s.lbUltData, "");
    QVariantMap m1 = riga("M1", "WkPersPortafoglio");
    // Deposit 1000 and transfer in 300; the transfer out of 500 lowers only the invested amount,
    // to 800.
    EXPECT_NEAR(m1["WkVersato"].toDouble(), 1300, 1e-9);
    EXPECT_NEAR(m1["WkInvEff"].toDouble(), 800, 1e-9);
    // 800 units at 1.1 are 880: a gain of 80 on 800, or 10 %.
    EXPECT_NEAR(m1["WkDiffPerc"].toDouble(), Arrotonda((880.0 - 800) * 100 / 800, 2), 1e-9);  // Performance: gain %
    EXPECT_TRUE(m1["WkTirx"].isNull());
    EXPECT_TRUE(m1["WkSfondo"].isNull());
    const QVariantMap m2 = riga("M2", "WkPersPortafoglio");
    const std::vector<double> mirati{m2["WkPercPrfMin"].toDouble(), m2["WkPercPrfMax"].toDouble(),
                                        m2["WkPercAlcMin"].toDouble(), m2["WkPercAlcMax"].toDouble(),
                                        m2["WkPercRendim"].toDouble(), m2["WkPercVarian"].toDouble(),
                                        m2["WkPercVarInf"].toDouble(), m2["WkPercVarSup"].toDouble(),
                                        m2["WkAdegua"].toDouble()};
    // Rows from the defaults have no level of their own, so the last value is 0.
    EXPECT_EQ(mirati, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    const QVariantMap z = riga("   z", "WkPersPortafoglio");
    EXPECT_EQ(z["WkProdDescr"].toString(), "TOTALE");
    EXPECT_EQ(z["WkPesoInvEff"].toDouble(), 100);
    EXPECT_EQ(z["WkPesoSaldo"].toDouble(), 100);
    EXPECT_TRUE(z["WkColore"].isNull());
    EXPECT_EQ(riga("   A", "WkPersPortafoglio")["WkProdDescr"].toString(), "AZIONARI");
    EXPECT_EQ(s.gruppiEsposti, 2);

    // Stored rows: the latest setting date, the stored targets, no longer new.
    obiettivi(10, "M1", 0, 0, 0, 0, 0, 0, 0, 0, 0, dt(2006, 2, 3));
    // Every value differs from PB's defaults, so a row still filled from them would show. Its date
    // is later than M1's and must be the one displayed.
    obiettivi(10, "M2", 9, 9, 9, 9, 9, 9, 9, 9, 1.5, dt(2006, 6, 15));
    s.rendimento = true;
    AnalizzaImpostazione(s);
    EXPECT_FALSE(s.impostazioneNuova);
    EXPECT_EQ(s.lbUltData, "Ultima impostazione:  15/06/06");
    EXPECT_EQ(riga("M2", "WkPersPortafoglio")["WkAdegua"].toDouble(), 1.5);
    // Rendimento: the rate for every row.
    m1 = riga("M1", "WkPersPortafoglio");
    const double ultimo = fine - inizio + 1;
    // With Rendimento the same field holds a yearly rate. Each movement is a flow on its own day,
    // the transfers included, and the 880 closes the list.
    EXPECT_NEAR(m1["WkDiffPerc"].toDouble(), Arrotonda(tasso({{1000, 1}, {300, 2}, {-500, 3}, {-880, ultimo}}, 1), 2), 1e-9);
    // z was read before the second run and still holds the gain percentage, so this compares the
    // two meanings of the field for the portfolio.
    EXPECT_NE(z["WkDiffPerc"].toDouble(), riga("   z", "WkPersPortafoglio")["WkDiffPerc"].toDouble());
    EXPECT_EQ(risposte.quanti(), 0);
    // Neither the client row nor the control's table are written.
    EXPECT_EQ(cliente()["CliCheck"].toString(), " ");
    EXPECT_EQ(chiavi(), QStringList{});
}

TEST_F(AnalisiTest, SenzaClienteNienteESenzaMovimentiTabellaVuota)
{
    s.cliente = 0;
    AnalizzaControllo(s);
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::NessunCliente);
    s.cliente = 10;
    // The database has no working table of this name, so the run must report the error in its
    // outcome.
    s.tabellaMovimenti = QStringLiteral("Movimenti");  // no working table
    AnalizzaControllo(s);
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::ErroreDatabase);
    s.tabellaMovimenti = QStringLiteral("MovCkPersCli");
    AnalizzaImpostazione(s);
    EXPECT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata);
    // A client without movements is a normal case for the setting: it completes and leaves its
    // table empty, with not even a total row.
    EXPECT_EQ(chiavi("WkPersPortafoglio"), QStringList{});
}

// A seeded client: three mandates in two groups, a class-0 mandate and a neighbour, in the
// net mode on the invested amount, the balance-deviation analysis on, "Solo oltre i limiti"
// and the allocation shown; every field of the three tables against figures worked by hand.
TEST_F(AnalisiTest, TabellaDoroDelControllo)
{
    const int d0601 = dt(2024, 6, 1), d0301 = dt(2024, 3, 1), d0901 = dt(2024, 9, 1), d0201 = dt(2024, 2, 1),
              d0401 = dt(2024, 4, 1);
    mandato("M1", "PA");
    mandato("M2", "PA2");
    mandato("M3", "PB");
    mandato("M4", "P0");
    mandato("N1", "PA", 11);
    reale("M1", dt(2023, 3, 1), "VER", 1000, 1000);
    // The deposit of 2023 is only in the main data. The working copy opens with the balance on the
    // first day, so M1 is not coloured as recent, unlike M2 and M3.
    lavoro("M1", inizio, "VER", 1000, 1000);  // its opening balance
    entrambi("M1", d0601, "VER", 500, 500, 5);
    entrambi("M2", d0301, "VER", 2000, 2000);
    entrambi("M2", d0901, "RIS", 500, 500, 10);
    entrambi("M3", d0201, "VER", 1000, 1000);
    entrambi("M4", d0401, "VER", 700, 700);
    reale("N1", d0201, "VER", 9000, 9000);
    // Closing balances: 1500 x 1.2 = 1800 for M1, 1500 x 0.9 = 1350 for M2 and 1000 x 1.05 = 1050
    // for M3, in all 4200. M4 keeps its price of 1 and is worth 700.
    prezzo("PA", fine, 1.2);
    prezzo("PA2", fine, 0.9);
    prezzo("PB", fine, 1.05);
    esegui("INSERT INTO dati.ColoriGrp (ColGruppo, ColRgb) VALUES ('A', 255)");
    // With the balance-deviation analysis on, -2 and 8 must not appear in the rows: the range -5
    // to 10 replaces them. The allocation band of 30 to 50 is still shown.
    obiettivi(10, "M1", -2, 8, 30, 50, 0, 0, 0, 0);
    obiettivi(10, "   z", -2, 8, 0, 0, 0, 0, 0, 0);
    s.scostamentoSaldo = true;
    s.scostSaldoMin = -5;
    s.scostSaldoMax = 10;
    s.soloOltreMandati = true;
    s.allocazioneEsposta = true;
    RispostaScriptata risposte;
    AnalizzaControllo(s);
    ASSERT_EQ(s.fine, FineAnalisiPersonalizzazione::Completata);
    EXPECT_EQ(risposte.quanti(), 0);

    // Day number counted from the mandate's own first day, which is 1. Joined in a group, the
    // mandates keep their own counts, so M2's deposit of March is on day 1 there as well.
    auto g = [&](int d, int origine) { return double(d - origine + 1); };
    // In net mode the deposit of 500 with 5 of charges enters as 495. The last argument is 1 for a
    // gain: 1800 against 1495 invested.
    const double rM1 = tasso({{1000, 1}, {495, g(d0601, inizio)}, {-1800, g(fine, inizio)}}, 1);
    // The withdrawal of 500 less 10 of charges is a flow of 490. The sign is -1 because 1350 is
    // less than the 1500 invested.
    const double rM2 = tasso({{2000, 1}, {-490, g(d0901, d0301)}, {-1350, g(fine, d0301)}}, -1);
    const double rM3 = tasso({{1000, 1}, {-1050, g(fine, d0201)}}, 1);
    // The group rate takes every product of the group: the class-0 mandate M4 too.
    const double rA = tasso({{1000, 1}, {495, g(d0601, inizio)}, {-1800, g(fine, inizio)}, {2000, 1},
                             {-490, g(d0901, d0301)}, {-1350, g(fine, d0301)}, {700, 1}, {-700, g(fine, d0401)}},
                            0);
    // M3 is the only mandate of group B, so the two rates must agree.
    const double rB = rM3;
    const double rZ = tasso({{1000, 1}, {495, g(d0601, inizio)}, {-1800, 365}, {2000, 1}, {-490, g(d0901, d0301)},
                             {-1350, g(fine, d0301)}, {1000, 1}, {-1050, g(fine, d0201)}, {700, 1}, {-700, g(fine, d0401)}},
                            0);
    const QVariant N;  // a field the run does not write
    const double A = -99999, B = 99999;
    // WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, WkPesoInvEff, WkSaldo,
    // WkDifferenza, WkDiffPerc, WkTirx, WkPercPrfMin, WkPercPrfMax, WkAdegua, WkPesoSaldo,
    // WkPercAlcMin, WkPercAlcMax, WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup,
    // WkColore, WkSfondo, WkvarSaldMin, WkvarSaldMax
    const std::vector<QVariantList> attese = {
        {"   A", ".", "A", "AZIONARI", 3495, 2995, 74.97, 3150, 155, 5.18, Arrotonda(rA, 2), -5, 10, 0, 75.00, A, B, N, N, N,
         N, "N255", N, N, N},
        {"   B", ".", "B", "OBBLIGAZIONARI", 1000, 1000, 25.03, 1050, 50, 5.00, Arrotonda(rB, 2), -5, 10, 0, 25.00, A, B, N,
         N, N, N, "N0", N, N, N},
        {"   z", ".", ".", "               TOTALE", 4495, 3995, N, 4200, 205, 5.13, Arrotonda(rZ, 2), -5, 10, 0, N, A, B, N,
         N, N, N, "N0", N, N, N},
        {"M1", "A", "PA", "AZIONARIO A", 1495, 1495, 37.42, 1800, 305, 20.40, Arrotonda(rM1, 2), -5, 10, 0, 42.86, 30, 50,
         N, N, N, N, "255", 16777215, -5, 10},
        {"M2", "A", "PA2", "AZIONARIO BIS", 2000, 1500, 37.55, 1350, -150, -10.00, Arrotonda(rM2, 2), -5, 10, 0, 32.14, A,
         B, N, N, N, N, "255", 12345, -5, 10},
        {"M3", "B", "PB", "OBBLIGAZIONARIO", 1000, 1000, 25.03, 1050, 50, 5.00, Arrotonda(rM3, 2), -5, 10, 0, 25.00, A, B,
         N, N, N, N, "N0", 12345, -5, 10},
    };
    const QStringList campi{"WkMandato", "WkGruppo", "WkProdotto", "WkProdDescr", "WkVersato", "WkInvEff", "WkPesoInvEff",
                            "WkSaldo", "WkDifferenza", "WkDiffPerc", "WkTirx", "WkPercPrfMin", "WkPercPrfMax",
                            "WkAdegua", "WkPesoSaldo", "WkPercAlcMin", "WkPercAlcMax", "WkPercRendim", "WkPercVarian",
                            "WkPercVarInf", "WkPercVarSup", "WkColore", "WkSfondo", "WkvarSaldMin", "WkvarSaldMax"};
    // The class-0 mandate M4 and the neighbour's N1 have no row, even though M4's flows enter the
    // rates of group A and of the portfolio.
    ASSERT_EQ(chiavi(), (QStringList{"   A", "   B", "   z", "M1", "M2", "M3"}));
    for (const QVariantList& a : attese) {
        const QVariantMap r = riga(a[0].toString());
        for (int k = 0; k < campi.size(); ++k) {
            const QVariant& v = r[campi[k]];
            const QString dove = a[0].toString() + " " + campi[k];
            // Nulls are checked first: a null converts to 0, so a numeric comparison could not
            // tell a field left unwritten from a real zero.
            if (a[k].isNull()) EXPECT_TRUE(v.isNull()) << dove.toStdString() << " = " << v.toString().toStdString();
            else if (a[k].typeId() == QMetaType::Double || a[k].typeId() == QMetaType::Int)
                EXPECT_NEAR(v.toDouble(), a[k].toDouble(), 1e-9) << dove.toStdString();
            else EXPECT_EQ(v.toString(), a[k].toString()) << dove.toStdString();
        }
    }
    const QVariantMap c = cliente();
    EXPECT_EQ(c["CliOut0"].toString() + c["CliOut1"].toString() + c["CliOut2"].toString() + c["CliOut3"].toString() +
                  c["CliOut4"].toString(),
              "M    ");
    EXPECT_EQ(c["CliCheck"].toString(), "C");
    EXPECT_NEAR(c["CliInvestito"].toDouble(), 3995, 1e-9);
    EXPECT_NEAR(c["CliSaldo"].toDouble(), 4200, 1e-9);
    EXPECT_NEAR(c["CliDifferenza"].toDouble(), 205, 1e-9);
    EXPECT_NEAR(c["CliDiffPerc"].toDouble(), 5.13, 1e-9);
    EXPECT_NEAR(c["CliPercPrfMin"].toDouble(), -5, 1e-9);
    EXPECT_NEAR(c["CliPercPrfMax"].toDouble(), 10, 1e-9);
    // M1 above the range and M2 below it; both directions count as a breach.
    EXPECT_EQ(s.sforamenti, (std::array<int, 5>{2, 0, 0, 0, 0}));

    QSqlQuery q = gDbLavoro.Query("SELECT Cliente, nome, Mandato, ProdCod, ProdDes, Saldo, SaldoPerc, SaldoTirx, SaldoTot"
                                  " FROM main.ChkVarSaldi");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10);
    EXPECT_EQ(q.value(1).toString(), "ROSSI MARIO");
    // The list takes the mandates whose result lies within -5 to 10, the opposite of the breach
    // count: M3 at 5.00 is in, M1 and M2 are out.
    EXPECT_EQ(q.value(2).toString(), "M3");
    EXPECT_EQ(q.value(3).toString(), "PB");
    EXPECT_EQ(q.value(4).toString(), "OBBLIGAZIONARIO");
    EXPECT_NEAR(q.value(5).toDouble(), 1050, 1e-9);
    EXPECT_NEAR(q.value(6).toDouble(), 5.0, 1e-9);
    EXPECT_NEAR(q.value(7).toDouble(), Arrotonda(rM3, 2), 1e-9);
    EXPECT_NEAR(q.value(8).toDouble(), 4200, 1e-9);  // class 0 and the neighbour left out
    // No second row: neither M1, M2 nor the class-0 mandate is listed.
    EXPECT_FALSE(q.next());

    // The totals grid: the mandates left on display, then the whole portfolio.
    EXPECT_EQ(s.gridTot[0][1], FormattaImporto(2995));
    // 1800 + 1350: only M1 and M2 remain on display, since M3 is within its limits and marked.
    EXPECT_EQ(s.gridTot[0][3], FormattaImporto(3150));
    EXPECT_EQ(s.gridTot[0][4], FormattaImporto(155));
    // Computed from the amounts and shown with one decimal, not taken from the rounded percentage
    // of a row.
    EXPECT_EQ(s.gridTot[0][5], FormattaNumero(155.0 / 2995 * 100, "#0.0") + "%");
    EXPECT_EQ(s.gridTot[1][1], FormattaImporto(3995));
    // The second line ignores the display filter: 205 on 3995 includes M3.
    EXPECT_EQ(s.gridTot[1][5], FormattaNumero(205.0 / 3995 * 100, "#0.0") + "%");
    EXPECT_TRUE(s.gridTot[0][0].isEmpty());
}

} // namespace
