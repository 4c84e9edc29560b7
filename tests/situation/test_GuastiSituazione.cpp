// The situation's working copy with each of its statements failing in turn: the client's
// movements of the period copied into the working table with their opening balances. Every
// failure leaves the files as they were (the old copy included), is told in a message, and the
// extraction says it was not done, so no valuation runs on half a copy.
#include "situation/FixtureSituazione.h"

#include "situation/EstrazioneSituazione.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

namespace {

// Client 10 holds M1 (PA) with a movement before the period and one inside it, M2 (0050) with
// one inside, and is recorded as joint holder of M3; the working table holds an old copy.
struct GuastiSituazioneTest : SituazioneTest {
    RispostaScriptata risposte;
    // More than 30 days after the valuation date: no later movements are added.
    const int oggi = dt(2025, 3, 15);

    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        mandato("M1", "PA");
        mandato("M2", "0050");
        mandato("M3", "PA", 30, 10);
        reale("M1", dt(2023, 5, 1), "VER", 1000, 100);
        reale("M1", dt(2024, 6, 1), "VER", 500, 50);
        reale("M2", dt(2024, 2, 1), "VER", 800, 80);
        reale("M3", dt(2023, 7, 1), "VER", 300, 30);
        prezzo("PA", dt(2023, 5, 1), 10);
        prezzo("0050", dt(2024, 2, 1), 10);
        lavoro("VECCHIO", dt(2020, 1, 1), "VER", 1, 1);
        s.testoInizio = {"01", "01", "2024"};
        s.testoValutazione = {"31", "12", "2024"};
        s.dataValutazioneProposta = oggi;
    }
};

} // namespace

TEST_F(GuastiSituazioneTest, EveryStepOfTheExtractionLeavesTheOldCopyAndIsShown)
{
    for (const bool congiunto : {false, true}) {
        SCOPED_TRACE(congiunto ? "joint" : "own");
        s.congiunto = congiunto;
        int mostrati = 0;
        const EsitoPercorsoGuasti e = PercorriGuasti(
            [&] {
                mostrati = risposte.quanti();
                return EstraiMovimentiSituazione(s, oggi);
            },
            [&](int n, bool riuscita) {
                EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the extraction said done";
                EXPECT_GT(risposte.quanti(), mostrati) << "statement " << n << " failed without a message";
            });
        EXPECT_GE(e.passi, 6);
        EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente WHERE MovTipo = 'S'").toInt(), congiunto ? 2 : 1)
            << "the opening balances of the mandates with movements before the period";
        EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente WHERE MovMandato = 'VECCHIO'").toInt(), 0);
    }
}
