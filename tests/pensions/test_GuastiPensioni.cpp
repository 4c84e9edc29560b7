// The writes of the pension screen and the path list with each of their statements failing in
// turn: the fund panel's notes and amounts, both prints and the paths added and deleted. Every
// failure leaves the files as they were and is reported as a failure.
#include "pensions/FixturePensioni.h"

#include "pensions/DatiFondo.h"
#include "pensions/Percorsi.h"
#include "pensions/StampaPensioni.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

namespace {

// The print reads its movements through the table named by gTabTransitorio, so SetUp both fills
// main.MovPensione and points the global at it. TearDown restores the name for the tests that
// follow.
struct GuastiPensioniTest : ::testing::Test, ArchivioPensioni {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QString transitorioPrima = gTabTransitorio;

    void SetUp() override
    {
        risposte.rispondiDefault(true);
        seminaPensioni();
        movimentoIn(QStringLiteral("main.MovPensione"), "F1", dt(2024, 2, 1), "VE2", 200, 20);
        movimentoIn(QStringLiteral("main.MovPensione"), "F1", dt(2024, 4, 1), "RIS", 100, 9, 2, 1);
        movimentoIn(QStringLiteral("main.MovPensione"), "F3", dt(2024, 3, 1), "VE1", 2000, 200);
        esegui("INSERT INTO dati.Percorsi (Codice) VALUES ('BILANCIATO'), ('PRUDENTE')");
        // An earlier print's rows, which a failed print must leave.
        gDbLavoro.Execute("INSERT INTO main.PrtCorpo (CCampo1) VALUES ('VECCHIA')");
        gDbLavoro.Execute("INSERT INTO main.PrtPensioni (Mandato) VALUES ('VECCHIA')");
        gTabTransitorio = QStringLiteral("MovPensione");
    }
    void TearDown() override { gTabTransitorio = transitorioPrima; }
};

} // namespace

TEST_F(GuastiPensioniTest, DatiDelFondoNuoviEdEsistenti)
{
    // F1 already has its row in FondiPensione, so its save has to overwrite. The same walk is then
    // made for the second mandate.
    for (const char* mandato : {"F1", "F2"}) {
        const std::array<QString, kImportiFondo> testi = {"10", "1", "2", "3", "100", "4", "5", "6"};
        // PercorriGuasti repeats the write with statement after statement failing and hands each
        // outcome to the second function. It ends with a run in which nothing fails, which is why
        // the new values can be checked afterwards. The minimum number of steps guards against a
        // walk that made nothing fail.
        const EsitoPercorsoGuasti e = PercorriGuasti(
            [&] { return SalvaDatiFondo(mandato, QStringLiteral("NOTE NUOVE"), testi).ok; },
            [&](int n, bool riuscita) { EXPECT_FALSE(riuscita) << mandato << " statement " << n; });
        EXPECT_GE(e.passi, 4) << mandato;
        EXPECT_EQ(gDbOperativo.Valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = ?", {mandato}).toString(),
                  "NOTE NUOVE");
        // The texts follow the order of the columns, so the fifth, "100", lands in FpImporto5.
        EXPECT_DOUBLE_EQ(gDbOperativo.Valore("SELECT FpImporto5 FROM dati.FondiPensione WHERE FpMandato = ?", {mandato})
                             .toDouble(),
                         100);
    }
}

TEST_F(GuastiPensioniTest, LeDueStampe)
{
    for (TipoStampaPensioni tipo : {TipoStampaPensioni::Situazione, TipoStampaPensioni::Dettaglio}) {
        TestaStampaPensioni testa{QStringLiteral("10"), QStringLiteral("BIANCHI"), {}};
        // Kept outside the functions so that the check after a failure can read the stage of that
        // attempt. After the walk it holds the result of the successful run.
        EsitoStampaPensioni ultima;
        const EsitoPercorsoGuasti e = PercorriGuasti(
            [&] {
                ultima = RiempiStampaFondiPensione(s, tipo, QString(), testa);
                // Stage 0 together with a good outcome means done. A stage above 0 tells where the
                // print stopped.
                return ultima.fase == 0 && ultima.esito.ok;
            },
            [&](int n, bool riuscita) {
                EXPECT_FALSE(riuscita) << "statement " << n;
                EXPECT_GT(ultima.fase, 0) << "statement " << n << ": a stage is named";
            });
        EXPECT_GE(e.passi, 8);
        // The print ran many times, yet one header row remains: a new print replaces the earlier
        // one instead of adding to it.
        EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.PrtTesta").toInt(), 1);
        EXPECT_EQ(ultima.righe, tipo == TipoStampaPensioni::Situazione ? 4 : 3);
    }
}

TEST_F(GuastiPensioniTest, PercorsiAggiuntiEdEliminati)
{
    PercorriGuasti([&] { return AggiungiPercorso(QStringLiteral("DINAMICO")).ok; },
                   [&](int n, bool riuscita) { EXPECT_FALSE(riuscita) << n; });
    EXPECT_TRUE(EsistePercorso("DINAMICO"));
    PercorriGuasti([&] { return EliminaPercorso(QStringLiteral("PRUDENTE")).ok; },
                   [&](int n, bool riuscita) { EXPECT_FALSE(riuscita) << n; });
    EXPECT_FALSE(EsistePercorso("PRUDENTE"));
    // Two paths seeded, one added and one deleted leave two. A repeated attempt that had left its
    // row behind would change the count.
    EXPECT_EQ(ContaPercorsi(), 2);
}
