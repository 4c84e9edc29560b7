// The asset-class report's writes with each statement failing in turn: the working copy with
// the other members' movements, and the rows of BuoniCattivi. Every failure leaves the tables
// as they were and reports no success.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "situation/BuoniCattivi.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

namespace {

// Seeds both target tables with an old row, then sets a period and movements on either side of its
// start, so a test can tell a kept table from a rewritten one.
struct GuastiBuoniCattiviTest : SituazioneTest {
    RispostaScriptata risposte;
    void SetUp() override
    {
        SituazioneTest::SetUp();
        // A default answer lets each injected failure show its message without being scripted.
        risposte.rispondiDefault(true);
        ImpostaOggi(QDate(2025, 3, 15));
        mandato("M10", "PA", 10);
        mandato("M11", "PA", 11);
        // This movement precedes the period, which starts on 1 January 2024, so it can enter the
        // copy only through an opening row; the next one falls inside.
        reale("M11", dt(2023, 2, 1), "VER", 300, 30);
        reale("M11", dt(2024, 2, 1), "VER", 100, 10);
        prezzo("PA", dt(2023, 1, 1), 10);
        lavoro("M10", dt(2024, 3, 1), "VER", 500, 50);
        movimentoIn("main.MovCliBC", "VECCHIO", dt(2020, 1, 1), "VER", 1, 1);
        esegui("INSERT INTO main.BuoniCattivi (ClaCodici) VALUES ('PRIMA')");
        s.tabella = "MovCliente";
        s.dataInizio = dt(2024, 1, 1);
        s.dataValutazione = dt(2024, 12, 31);
    }
    void TearDown() override
    {
        // The date set in SetUp is global, so it is reset here for the tests that follow.
        ImpostaOggi(QDate());
        SituazioneTest::TearDown();
    }
};

} // namespace

TEST_F(GuastiBuoniCattiviTest, EveryStepOfTheWorkingCopyLeavesTheOldOneAndIsShown)
{
    int mostrati = 0;
    const EsitoPercorsoGuasti e = PercorriGuasti(
        [&] {
            // Taken anew at each run, so the check below counts the messages of that run alone.
            mostrati = risposte.quanti();
            // Client 10 is also in the list of members, yet M10 must end up with a single row.
            return PreparaMovimentiBuoniCattivi(s, 10, {11, 10}, dt(2025, 3, 15));
        },
        [&](int n, bool riuscita) {
            EXPECT_FALSE(riuscita) << "statement " << n;
            EXPECT_GT(risposte.quanti(), mostrati) << "statement " << n << " failed without a message";
            // After a failure the global must still name the old table, not the incomplete copy.
            EXPECT_EQ(gTabTransitorio, "MovCliente");
        });
    // A lower bound, so the walk cannot pass by having met hardly any statement.
    EXPECT_GE(e.passi, 4);
    // The screen's copy, then 11's movement of the period and its opening row.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliBC WHERE MovMandato = 'VECCHIO'").toInt(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliBC WHERE MovMandato = 'M10'").toInt(), 1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliBC WHERE MovMandato = 'M11'").toInt(), 2);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliBC WHERE MovTipo = 'S'").toInt(), 1);
}

TEST_F(GuastiBuoniCattiviTest, EveryStepOfTheRowsLeavesTheLastReport)
{
    ParametriBuoniCattivi p;
    ClassiBuoniCattivi c;
    c.c[1] = 30;
    c.c[4] = 70;
    const auto righe = RigheBuoniCattivi(c, p, {"10", "A", "B", dt(2024, 12, 31)}, 6);
    const EsitoPercorsoGuasti e = PercorriGuasti([&] { return bool(ScriviBuoniCattivi(righe)); },
                                                 [](int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n; });
    EXPECT_GE(e.passi, 8);
    // Exactly the six new rows: had the old 'PRIMA' row survived, there would be seven.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.BuoniCattivi").toInt(), 6);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.BuoniCattivi WHERE ClaCodici = 'X'").toInt(), 3);
}
