/*
 * Checks how a key's limits are worked out from its stored targets and the options, how a
 * performance figure becomes the key's new level, and where targets and group descriptions are
 * looked up. The tests put rows in through the fixture, call a function, then compare what it
 * returns and, after a write, what the table holds. The level joins two of the functions:
 * MemorizzaAdeguamento writes it and CaricaLimiti moves the band by it, both adding it to a
 * negative minimum.
 */
#include "FixturePersonalizzazione.h"

#include "personalisation/Limiti.h"
#include "support/GuastoIstruzione.h"
#include "support/RispostaScriptata.h"

#include <vector>

namespace {

struct LimitiTest : PersonalizzazioneTest {
    const int fine = dt(2024, 12, 31);

    OpzioniLimiti opzioni(bool rendimento)
    {
        OpzioniLimiti o;
        o.rendimento = rendimento;
        o.fine = fine;
        return o;
    }
};

TEST_F(LimitiTest, TabellaDelleBande)
{
    // A row per case: the stored targets, the choices, the band expected.
    struct Caso {
        const char* nome;
        // Nine values or none: the loop reads up to riga[8] as soon as the vector is not empty, so
        // a shorter row would be read past its end.
        std::vector<double> riga;  // prfMin, prfMax, alcMin, alcMax, rendim, varian, varInf, varSup, adegua; empty: no row
        bool rendimento, adeguamento, reale;
        int giorni;  // from the key's start to the end day
        double varMin, varMax;
        // With conAdeguamento a positive level raises the minimum and a negative one lowers the
        // maximum. The level is added to a negative minimum, -5 + 3 = -2, but replaces a positive
        // one, 1 becomes 3; level -2 brings an upper 10 down to 8. Without rendimento a stored 0
        // and 0 means no limit and opens to -99999 and 99999.
        double prfMin, prfMax, alcMin, alcMax;
    };
    // In yield mode a side lies variance * (1 + deviation / 100) from the yield: 5 - 2 * 1.5 = 2
    // and 5 + 2 * 1.5 = 8 with the default 50, or 5 - 2 * 1.1 = 2.8 and 5 + 2 * 1.2 = 7.4 with the
    // row's own 10 and 20. Reale counts both end days: 731 days make 732 / 365 = 2.0055 years, the
    // yield grows to 10.027 and the variance, by the square root, to 2.832, hence 7.20 and 12.86.
    // At 364 days the factor is exactly 1.
    const std::vector<Caso> casi = {
        {"yield 5, variance 2, default deviations 50", {0, 0, 1, 20, 5, 2, 0, 0, 0}, true, false, false, 0, 50, 50,
         2.00, 8.00, 1, 20},
        {"deviations 10 and 20", {0, 0, 0, 0, 5, 2, 10, 20, 0}, true, false, false, 0, 50, 50, 2.80, 7.40, 0, 0},
        {"Reale over 731 days", {0, 0, 0, 0, 5, 2, 0, 0, 0}, true, false, true, 731, 0, 0, 7.20, 12.86, 0, 0},
        {"Reale over 730 days, deviations 10 and 20", {0, 0, 0, 0, 5, 2, 10, 20, 0}, true, false, true, 730, 0, 0,
         6.90, 13.41, 0, 0},
        {"Reale over 364 days is Medio", {0, 0, 0, 0, 5, 2, 10, 20, 0}, true, false, true, 364, 0, 0, 2.80, 7.40, 0, 0},
        {"Rendimento without a row: 0 to 0", {}, true, true, false, 0, 50, 50, 0, 0, 0, 0},
        {"Performance without a row: open", {}, false, true, false, 0, 50, 50, -99999, 99999, -99999, 99999},
        {"Performance 0 and 0: open", {0, 0, 0, 0, 5, 2, 0, 0, 0}, false, false, false, 0, 0, 0, -99999, 99999,
         -99999, 99999},
        {"Con adeguamento -5/10, level 3", {-5, 10, 0, 0, 0, 0, 0, 0, 3}, false, true, false, 0, 0, 0, -2, 10,
         -99999, 99999},
        {"Con adeguamento -5/10, level -2", {-5, 10, 0, 0, 0, 0, 0, 0, -2}, false, true, false, 0, 0, 0, -5, 8,
         -99999, 99999},
        {"Con adeguamento 1/10, level 3", {1, 10, 5, 30, 0, 0, 0, 0, 3}, false, true, false, 0, 0, 0, 3, 10, 5, 30},
        {"Con adeguamento -3/8, level 2", {-3, 8, 0, 0, 0, 0, 0, 0, 2}, false, true, false, 0, 0, 0, -1, 8,
         -99999, 99999},
        {"Con adeguamento 1/8, level 2", {1, 8, 0, 0, 0, 0, 0, 0, 2}, false, true, false, 0, 0, 0, 2, 8, -99999, 99999},
        {"Con adeguamento 1/8, level -1", {1, 8, 0, 0, 0, 0, 0, 0, -1}, false, true, false, 0, 0, 0, 1, 7, -99999, 99999},
        {"Sui limiti base keeps the stored band", {-5, 10, 0, 0, 0, 0, 0, 0, 3}, false, false, false, 0, 0, 0, -5, 10,
         -99999, 99999},
        {"a blank INF cell opens the lower side", {0, 0, 0, 0, 5, 2, -99999, 0, 0}, true, false, false, 0, 50, 50,
         -99999, 8.00, 0, 0},
        {"a blank SUP cell opens the upper side", {0, 0, 0, 0, 5, 2, 0, 99999, 0}, true, false, false, 0, 50, 50,
         2.00, 99999, 0, 0},
    };
    for (const Caso& c : casi) {
        esegui("DELETE FROM dati.PersPortafoglio WHERE PpCliente = 10");
        if (!c.riga.empty())
            obiettivi(10, "M1", c.riga[0], c.riga[1], c.riga[2], c.riga[3], c.riga[4], c.riga[5], c.riga[6], c.riga[7],
                      c.riga[8]);
        obiettivi(11, "M1", 50, 60, 50, 60, 50, 60, 0, 0, 9);  // a neighbour's row under the same key
        OpzioniLimiti o = opzioni(c.rendimento);
        o.conAdeguamento = c.adeguamento;
        o.reale = c.reale;
        o.varMin = c.varMin;
        o.varMax = c.varMax;
        // Stored as "M1" and asked for as "m1", so the cases with a row also need a match that
        // ignores case.
        const LimitiChiave l = CaricaLimiti(10, "m1", fine - c.giorni, o);
        // The tolerance is far below a hundredth, so the rounding to two decimals is tested too:
        // an unrounded 7.195 would fail against 7.20.
        EXPECT_NEAR(l.prfMin, c.prfMin, 1e-9) << c.nome;
        EXPECT_NEAR(l.prfMax, c.prfMax, 1e-9) << c.nome;
        EXPECT_NEAR(l.alcMin, c.alcMin, 1e-9) << c.nome;
        EXPECT_NEAR(l.alcMax, c.alcMax, 1e-9) << c.nome;
        EXPECT_EQ(l.trovata, !c.riga.empty()) << c.nome;
        EXPECT_EQ(l.livelloAdegua, c.riga.empty() ? 0 : c.riga[8]) << c.nome;
        esegui("DELETE FROM dati.PersPortafoglio WHERE PpCliente = 11");
    }
}

TEST_F(LimitiTest, LoScostamentoSaldoSostituisceLaBandaInEntrambiIModi)
{
    // Neither the stored -5 to 10 nor a band around a yield of 5 can give -3 and 4, so those must
    // come from saldoMin and saldoMax.
    obiettivi(10, kChiavePortafoglio, -5, 10, 0, 0, 5, 2, 0, 0);
    for (bool rendimento : {false, true}) {
        OpzioniLimiti o = opzioni(rendimento);
        o.scostamentoSaldo = true;
        o.saldoMin = -3;
        o.saldoMax = 4;
        const LimitiChiave l = CaricaLimiti(10, kChiavePortafoglio, fine, o);
        EXPECT_EQ(l.prfMin, -3) << rendimento;
        EXPECT_EQ(l.prfMax, 4) << rendimento;
    }
}

TEST_F(LimitiTest, MemorizzazioneDelLivello)
{
    struct Caso {
        const char* nome;
        double min, max, livello, prestazione;
        bool fatto;
        double nuovoMinimo, esposto, adeguaScritto;
    };
    // A figure is stored from the current level up to the upper limit, limit included. The new
    // minimum is the figure itself, or its sum with a negative minimum: -5 + 4 = -1. A refusal
    // leaves the row alone but shows different things: 1.5 under level 2 shows 2, while 11 over a
    // limit of 10 shows 0 although 2 stays stored.
    const std::vector<Caso> casi = {
        {"4.567 stores 4.57", 1, 10, 2, 4.567, true, 4.57, 4.57, 4.57},
        {"below the level: shows the level", 1, 10, 2, 1.5, false, 0, 2, 2},
        {"above the band: shows 0", 1, 10, 2, 11, false, 0, 0, 2},
        {"a negative minimum lowers the new one", -5, 10, 2, 4, true, -1, 4, 4},
        {"equal to the upper limit is inside", 1, 10, 2, 10, true, 10, 10, 10},
        {"0/10 level 3: 4.5", 0, 10, 3, 4.5, true, 4.5, 4.5, 4.5},
        {"0/10 level 3: 2 shows 3", 0, 10, 3, 2, false, 0, 3, 3},
        {"0/10 level 3: 12 shows 0", 0, 10, 3, 12, false, 0, 0, 3},
        {"-2/10 with 5", -2, 10, 0, 5, true, 3, 5, 5},
        {"no stored band", 0, 0, 0, 5, false, 0, 0, 0},
        {"an open lower side", -99999, 10, 0, 5, false, 0, 0, 0},
        {"a figure of 0", 1, 10, 0, 0, false, 0, 0, 0},
        {"-1/3 with 2.5", -1, 3, 0, 2.5, true, 1.5, 2.5, 2.5},
    };
    for (const Caso& c : casi) {
        esegui("DELETE FROM dati.PersPortafoglio");
        obiettivi(10, "M1", c.min, c.max, 0, 0, 0, 0, 0, 0, c.livello);
        obiettivi(11, "M1", c.min, c.max, 0, 0, 0, 0, 0, 0, c.livello);
        RispostaScriptata risposte;
        const EsitoAdeguamento e = MemorizzaAdeguamento(10, "M1", c.prestazione, c.livello);
        EXPECT_EQ(e.fatto, c.fatto) << c.nome;
        if (c.fatto) EXPECT_NEAR(e.nuovoMinimo, c.nuovoMinimo, 1e-9) << c.nome;
        EXPECT_NEAR(e.adeguaEsposto, c.esposto, 1e-9) << c.nome;
        EXPECT_NEAR(valore("SELECT PpAdegua FROM dati.PersPortafoglio WHERE PpCliente = 10").toDouble(), c.adeguaScritto,
                    1e-6)
            << c.nome;
        // The neighbour's row is never touched.
        EXPECT_EQ(valore("SELECT PpAdegua FROM dati.PersPortafoglio WHERE PpCliente = 11").toDouble(), c.livello) << c.nome;
        EXPECT_EQ(risposte.quanti(), 0) << c.nome;
    }
    // No row under the key: nothing stored.
    EXPECT_FALSE(MemorizzaAdeguamento(10, "M2", 5, 0).fatto);
}

TEST_F(LimitiTest, UnaScritturaFallitaNonEDettaRiuscita)
{
    obiettivi(10, "M1", 1, 10, 0, 0, 0, 0, 0, 0, 2);
    // The trigger acts on updates only, so the row inserted above is in place and can be read
    // back; RAISE(ABORT) fails the statement with this text, which the message must carry.
    esegui("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON PersPortafoglio BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok);
    const EsitoAdeguamento e = MemorizzaAdeguamento(10, "M1", 4.5, 2);
    EXPECT_FALSE(e.fatto);
    EXPECT_FALSE(e.scrittura.ok);
    EXPECT_EQ(e.adeguaEsposto, 0);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith("ADEGUAMENTO NON MEMORIZZATO PER M1: "));
    EXPECT_TRUE(risposte.ultimo().testo.contains("disco pieno"));
    esegui("DROP TRIGGER rifiuta");
    EXPECT_EQ(valore("SELECT PpAdegua FROM dati.PersPortafoglio WHERE PpCliente = 10").toDouble(), 2);
}

TEST_F(LimitiTest, ObiettiviMemorizzatiODelProdotto)
{
    mandato("M1", "PA");
    mandato("M2", "PB");
    mandato("M3", "PQ");
    esegui("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf,"
           " PfVarSup) VALUES ('PA', 1, 2, 3, 4, 5, 6, 7, 8), ('PB', -1, -2, -3, -4, -5, -6, -7, -8)");
    // M2 has both a stored row and product defaults of opposite sign, so values mixed from the two
    // sources would show.
    obiettivi(10, "M2", 11, 12, 13, 14, 15, 16, 17, 18, 2.5, dt(2006, 6, 15));
    struct Caso {
        const char* chiave;
        bool memorizzati;
        std::vector<double> valori;  // the eight, then the level
        int data;
    };
    for (const Caso& c : {Caso{"M1", false, {1, 2, 3, 4, 5, 6, 7, 8, 0}, 0},
                          Caso{"m2", true, {11, 12, 13, 14, 15, 16, 17, 18, 2.5}, dt(2006, 6, 15)},
                          Caso{"M3", false, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // a product without defaults
                          Caso{"   A", false, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
                          Caso{"   z", false, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0}}) {
        const ObiettiviChiave o = CaricaObiettivi(10, c.chiave);
        EXPECT_EQ(o.memorizzati, c.memorizzati) << c.chiave;
        const std::vector<double> v{o.prfMin, o.prfMax, o.alcMin, o.alcMax, o.rendim, o.varian, o.varInf, o.varSup,
                                    o.livelloAdegua};
        EXPECT_EQ(v, c.valori) << c.chiave;
        EXPECT_EQ(o.data, c.data) << c.chiave;
    }
    // A key holding a quote is a value like any other.
    EXPECT_FALSE(CaricaObiettivi(10, "M1' OR '1'='1").memorizzati);
}

TEST_F(LimitiTest, DescrizioneDelGruppo)
{
    struct Caso {
        QString gruppo;
        const char* descrizione;
    };
    const std::vector<Caso> casi = {
        {"A", "AZIONARI"},
        {"B", "OBBLIGAZIONARI"},
        {"b", "OBBLIGAZIONARI"},  // compared as the table compares it
        {"AX", "AZIONARI"},       // the first character is the group
        {"Q", " "},               // no TabGruppi row
        {"C", " "},               // a NULL description
        {"", " "},
        {QString(), " "},
        {"\u00e0", " "},  // only ASCII letters fold
    };
    // With the capital letter in the table, the blank expected for the lower-case one proves that
    // the two are not folded together.
    esegui("INSERT INTO dati.TabGruppi (GrpCodice, GrpDescrizione) VALUES ('\u00c0', 'ACCENTATO')");
    // Inside a transaction, as the all-clients run asks: one read for every group.
    Transazione t(AmbitoTransazione::SoloLavoro);
    ASSERT_TRUE(t.ok());
    GuastoIstruzione conta(0);
    // Nine codes in three rounds make 27 look-ups, which stay within two statements only if the
    // table is kept after one read.
    for (int giro = 0; giro < 3; ++giro)
        for (const Caso& c : casi) EXPECT_EQ(DescrizioneGruppo(c.gruppo), c.descrizione) << c.gruppo.toStdString();
    EXPECT_LE(conta.istruzioni(), 2);  // the data version and the read
    EXPECT_EQ(DescrizioneGruppo("\u00c0"), "ACCENTATO");
    ASSERT_TRUE(t.commit());
    // The descriptions kept during the transaction must be checked again after it, or the old text
    // would come back.
    esegui("UPDATE dati.TabGruppi SET GrpDescrizione = 'AZIONI' WHERE GrpCodice = 'a'");
    EXPECT_EQ(DescrizioneGruppo("A"), "AZIONI") << "a change is seen";
}

} // namespace
