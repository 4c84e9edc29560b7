// The target save of the per-client setting with each of its statements failing in turn: any
// failure leaves every file as it was and is reported, never told done; a failure at the third
// row undoes the two rows written before it.
#include "FixtureImpostazione.h"

#include "support/GuastoIstruzione.h"
#include "support/PercorsoGuasti.h"

namespace {

using GuastiImpostazioneTest = ImpostazioneTest;

// The save walked over each of its statements: any failure leaves every file as it was and is
// reported, never told done.
TEST_F(GuastiImpostazioneTest, OgniGuastoDelSalvataggioLasciaGliObiettiviComeErano)
{
    obiettivi(10, "M1", 1, 1, 1, 1, 1, 1, 1, 1, 1, dt(2020, 1, 1));
    lavoroRiga("M1", "A", "PA", {10, 20});
    lavoroRiga("M2", "A", "PA2", {5});
    lavoroRiga("   A", ".", "A", {30, 60});
    lavoroRiga(kChiavePortafoglio, ".", ".", {0, 0, -1, 9});
    const EsitoPercorsoGuasti e = PercorriGuasti([&] { return SalvaPersonalizzazione(10, oggi).ok; },
                                                 [](int n, bool riuscita) {
                                                     EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet saved";
                                                 });
    EXPECT_GE(e.passi, 6);
    EXPECT_EQ(memorizzati(10).size(), 4);
}

// A failure at the third row's write: the two rows written before it are undone.
TEST_F(GuastiImpostazioneTest, UnGuastoAllaTerzaRigaNonLasciaLePrime)
{
    obiettivi(10, "M1", 1, 1, 1, 1, 1, 1, 1, 1, 1, dt(2020, 1, 1));
    obiettivi(10, "M2", 2, 2, 2, 2, 2, 2, 2, 2, 2, dt(2020, 1, 1));
    obiettivi(10, "M3", 3, 3, 3, 3, 3, 3, 3, 3, 3, dt(2020, 1, 1));
    lavoroRiga("M1", "A", "PA", {10});
    lavoroRiga("M2", "A", "PA", {20});
    // Statements of a save of the first two rows, its commit the last: a save of three rows
    // starts its third row's write as statement number that count.
    int dueRighe = 0;
    {
        GuastoIstruzione conta(0);
        ASSERT_TRUE(SalvaPersonalizzazione(10, oggi).ok);
        dueRighe = conta.istruzioni();
    }
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.PersPortafoglio WHERE PpCliente = 10"));
    obiettivi(10, "M1", 1, 1, 1, 1, 1, 1, 1, 1, 1, dt(2020, 1, 1));
    obiettivi(10, "M2", 2, 2, 2, 2, 2, 2, 2, 2, 2, dt(2020, 1, 1));
    obiettivi(10, "M3", 3, 3, 3, 3, 3, 3, 3, 3, 3, dt(2020, 1, 1));
    lavoroRiga("M3", "A", "PA", {30});
    const QStringList prima = memorizzati(10);
    GuastoIstruzione guasto(dueRighe);
    const EsitoDb e = SalvaPersonalizzazione(10, oggi);
    EXPECT_TRUE(guasto.scattato());
    EXPECT_TRUE(guasto.istruzioneFallita().contains("PersPortafoglio")) << guasto.istruzioneFallita().toStdString();
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.errore.isEmpty());
    EXPECT_EQ(memorizzati(10), prima);
}

} // namespace
