// The per-client write of the automatic personalisation with each of its statements failing in
// turn: every failure leaves the files as they were, is reported and raises no counter.
#include "FixturePersonalizzazione.h"

#include "personalisation/PersonalizzazioneAutomatica.h"
#include "support/PercorsoGuasti.h"

#include <gtest/gtest.h>

namespace {

// Client 10 holds M1 and M2 on PA (with defaults) and M3 on PB (without); M2 has targets.
struct GuastiPersonalizzazioneTest : PersonalizzazioneTest {
    void SetUp() override
    {
        PersonalizzazioneTest::SetUp();
        esegui("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
               " PfVarInf, PfVarSup) VALUES ('PA', -5, 10, 0, 50, 4, 2, 1, 3)");
        for (auto [m, p] : {std::pair{"M1", "PA"}, {"M2", "PA"}, {"M3", "PB"}}) {
            mandato(m, p);
            reale(m, dt(2023, 1, 1), "VER", 100, 10);
        }
        obiettivi(10, "M2", 1, 2, 3, 4, 5, 6, 7, 8, 0, 100);
    }
};

TEST_F(GuastiPersonalizzazioneTest, OgniIstruzioneDelClienteFallitaLasciaLaTabellaComEra)
{
    for (const bool aggiorna : {false, true}) {
        SCOPED_TRACE(aggiorna ? "refresh" : "new only");
        ContatoriPersonalizzazioneAutomatica c;
        const EsitoPercorsoGuasti e = PercorriGuasti(
            [&] {
                c = {};
                return bool(PersonalizzaCliente(10, aggiorna, dt(2025, 1, 1), c));
            },
            [&](int n, bool riuscita) {
                EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the client was reported done";
                EXPECT_EQ(c.nuoviMandati + c.mandatiAggiornati, 0) << "statement " << n;
            });
        EXPECT_GE(e.passi, 8) << "a read, then per mandate a look-up, the defaults and a write";
        EXPECT_EQ(c.nuoviMandati, aggiorna ? 0 : 2) << "the second round finds the rows of the first";
        EXPECT_EQ(c.mandatiAggiornati, aggiorna ? 3 : 0);
        EXPECT_EQ(valore("SELECT count(*) FROM dati.PersPortafoglio WHERE PpCliente = 10").toInt(), 3);
    }
}

} // namespace
