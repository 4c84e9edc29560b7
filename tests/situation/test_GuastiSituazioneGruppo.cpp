// The group's working copy with each statement failing in turn: the table emptied once, every
// member's movements and opening rows. Every failure leaves the old copy, is told, and the
// extraction says it was not done.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "situation/SituazioneGruppo.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

namespace {

struct GuastiGruppoTest : SituazioneTest {
    RispostaScriptata risposte;
    int periodoPrima = gPeriodo;
    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        ImpostaOggi(QDate(2025, 3, 15));
        mandato("M20", "PA", 20);
        mandato("M21", "PA", 21);
        mandato("MJ", "PA", 20);
        mandato("MJ", "PA", 21);
        reale("M20", dt(2023, 5, 1), "VER", 1000, 100);
        reale("M21", dt(2022, 3, 1), "VER", 500, 50);
        reale("M21", dt(2024, 6, 1), "VER", 200, 20);
        reale("MJ", dt(2023, 9, 1), "VER", 300, 30);
        prezzo("PA", dt(2022, 1, 1), 10);
        lavoro("VECCHIO", dt(2020, 1, 1), "VER", 1, 1);
        // A period option: the opening rows are written too.
        gPeriodo = 4;
        s.tabella = "MovCliente";
        s.testoInizio = {"01", "01", "2024"};
        s.testoValutazione = {"31", "12", "2024"};
        s.dataValutazioneProposta = dt(2024, 12, 31);
    }
    void TearDown() override
    {
        gPeriodo = periodoPrima;
        ImpostaOggi(QDate());
        SituazioneTest::TearDown();
    }
};

} // namespace

TEST_F(GuastiGruppoTest, EveryStepOfTheGroupCopyLeavesTheOldCopyAndIsShown)
{
    int mostrati = 0;
    const EsitoPercorsoGuasti e = PercorriGuasti(
        [&] {
            mostrati = risposte.quanti();
            return EstraiMovimentiGruppo(s, {20, 21}, dt(2025, 3, 15));
        },
        [&](int n, bool riuscita) {
            EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the copy said done";
            EXPECT_GT(risposte.quanti(), mostrati) << "statement " << n << " failed without a message";
        });
    EXPECT_GE(e.passi, 6);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'VECCHIO'").toInt(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliente WHERE MovTipo = 'S'").toInt(), 3);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliente WHERE COALESCE(MovTipo, '') <> 'S'").toInt(), 1);
}
