// The yearly return's print table with each statement of its write failing in turn: every
// failure leaves the table as it was and reports no success.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "situation/RendimentoAnnuo.h"
#include "support/PercorsoGuasti.h"

namespace {

struct GuastiRendimentoAnnuoTest : SituazioneTest {
    void SetUp() override
    {
        SituazioneTest::SetUp();
        ImpostaOggi(QDate(2025, 3, 15));
        mandato("M1", "PA");
        reale("M1", dt(2022, 3, 1), "VER", 1000, 100);
        reale("M1", dt(2023, 6, 1), "RIS", 500, 40);
        prezzo("PA", dt(2022, 1, 1), 10);
        prezzo("PA", dt(2025, 3, 1), 12);
        esegui("INSERT INTO main.PrtCorpo (CCampo1) VALUES ('PRIMA')");
    }
    void TearDown() override
    {
        ImpostaOggi(QDate());
        SituazioneTest::TearDown();
    }
};

} // namespace

TEST_F(GuastiRendimentoAnnuoTest, EveryStepOfThePrintTableLeavesTheLastRows)
{
    gCodCliente = 10;
    const auto righe = RigheRendimentoAnnuo(dt(2022, 3, 1), dt(2025, 3, 15), "10", "ROSSI");
    ASSERT_EQ(righe.size(), 5);
    const EsitoPercorsoGuasti e = PercorriGuasti([&] { return bool(ScriviRendimentoAnnuo(righe)); },
                                                 [](int n, bool riuscita) {
                                                     EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                                                 });
    EXPECT_GE(e.passi, 7);  // begin, the emptying, five rows
    QStringList anni;
    QSqlQuery q = gDbLavoro.Query("SELECT CCampo1 FROM main.PrtCorpo ORDER BY rowid");
    while (q.next()) anni << q.value(0).toString();
    EXPECT_EQ(anni, QStringList({"2022", "2023", "2024", "2025", " "}));
}
