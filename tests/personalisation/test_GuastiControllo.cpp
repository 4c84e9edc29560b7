// The control screen's writes with each of their statements failing in turn: the list rebuilt
// from the targets, the removal of a client's personalisation and the fill of the control
// print. Every failure leaves the files as they were and is reported as a failure.
#include "app/Archivi.h"
#include "personalisation/Controllo.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

namespace {

// Seeds every table the three operations write, so a failure halfway has existing rows to damage.
// Each test hands an operation to the walk, whose callback judges every failing round; the checks
// after the walk look at the files once a run has gone through.
struct GuastiControlloTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    void SetUp() override
    {
        risposte.rispondiDefault(true);
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (30, 'VERDI LUCA')");
        // Only the first element names its type; the other braced lists are converted to that
        // pair. Clients 10 and 30 have targets, client 10 under two keys.
        for (const auto& [c, k] : {std::pair{10, "M001"}, {10, "   z"}, {30, "M009"}})
            esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato) VALUES (?, ?)", {c, k});
        // Client 99 is listed without targets, while client 30 has targets and is not listed.
        esegui("INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliOut0) VALUES (10, 'ROSSI MARIO', 'M'),"
               " (99, 'VECCHIO', 'G')");
        esegui("INSERT INTO main.WWkPersCli (WkMandato, WkColore) VALUES ('   z', '0'), ('M001', 'N255')");
        esegui("INSERT INTO main.WkPersCli (WkMandato, WkColore) VALUES ('VECCHIO', '0')");
        esegui("INSERT INTO main.PrtTesta (TCampo1) VALUES ('PRIMA')");
    }
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        // A failed ASSERT leaves only this helper, so SetUp goes on with its next insert;
        // googletest then skips the test body.
        ASSERT_TRUE(gDbLavoro.Execute(sql, v).ok) << sql.toStdString();
    }
};

TEST_F(GuastiControlloTest, CaricaElencoClienti)
{
    const EsitoPercorsoGuasti e = PercorriGuasti([] { return CaricaElencoClienti().ok; },
                                                 [](int n, bool riuscita) { EXPECT_FALSE(riuscita) << n; });
    EXPECT_GT(e.passi, 1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.CliCkPersCli").toInt(), 2);
}

TEST_F(GuastiControlloTest, CancellaPersonalizzazioneCliente)
{
    const EsitoPercorsoGuasti e = PercorriGuasti([] { return CancellaPersonalizzazioneCliente(10).ok; },
                                                 [](int n, bool riuscita) { EXPECT_FALSE(riuscita) << n; });
    // At least two statements must be walked, as the removal touches both the targets and the
    // list.
    EXPECT_GT(e.passi, 1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM dati.PersPortafoglio WHERE PpCliente = 10").toInt(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.CliCkPersCli WHERE CliCodice = 10").toInt(), 0);
}

TEST_F(GuastiControlloTest, RiempiStampaControllo)
{
    DatiStampaControllo d;
    d.codice = "10";
    const EsitoPercorsoGuasti e = PercorriGuasti([&] { return RiempiStampaControllo(d); },
                                                 [this](int n, bool riuscita) {
                                                     EXPECT_FALSE(riuscita) << n;
                                                     // This operation returns a plain bool, so the reason
                                                     // for the failure is looked for in the last message
                                                     // shown.
                                                     EXPECT_TRUE(risposte.ultimo().testo.startsWith("ERRORE ")) << n;
                                                 });
    EXPECT_GT(e.passi, 3);
    // The two source rows replace the old VECCHIO row; adding to it would give three.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.WkPersCli").toInt(), 2);
}

} // namespace
