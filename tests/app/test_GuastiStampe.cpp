// The print tables' fill with each statement failing in turn: the emptying of the three tables
// and the new rows are one transaction, so every failure leaves the last print's rows, tells its
// stage and reports no success.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "platform/Database.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct GuastiStampeTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        risposte.rispondiDefault(true);
        ASSERT_TRUE(RiempiTabelleStampa({{"TCampo1", "prima"}}, {{{"CCampo1", "prima"}}}, {{"PNumero1", 1.0}}));
    }
    QString righe(const QString& sql) { return gDbLavoro.Valore(sql).toString(); }
};

TEST_F(GuastiStampeTest, EveryStepOfTheFillLeavesTheLastPrint)
{
    struct Caso {
        const char* nome;
        std::function<bool()> riempi;
        QString corpo;  // the body rows of the fill, by CCampo1
        int passi;
    };
    const QList<Caso> casi{
        // Begin, three deletes, the field checks, the header, two body rows, the footer, commit.
        {"rows", [] {
             return RiempiTabelleStampa({{"TCampo1", "dopo"}}, {{{"CCampo1", "A"}}, {{"CCampo1", "B"}}},
                                        {{"PNumero1", 2.0}});
         },
         "A,B", 9},
        // Begin, two deletes, the statement, commit.
        {"insert from select", [] {
             return RiempiTabelleStampaDaSelect({"PrtTesta", "PrtCorpo"},
                                                {"INSERT INTO PrtCorpo (CCampo1) SELECT ? UNION SELECT ?"},
                                                {{"C", "D"}});
         },
         "C,D", 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuastiConMessaggio(risposte, c.riempi, [&](int n) {
            EXPECT_TRUE(risposte.ultimo().testo.startsWith(QStringLiteral("ERRORE %1: ").arg(gNumErrore)))
                << "statement " << n << ": " << risposte.ultimo().testo.toStdString();
        });
        EXPECT_GE(e.passi, c.passi);
        EXPECT_EQ(righe("SELECT group_concat(CCampo1) FROM (SELECT * FROM PrtCorpo ORDER BY CCampo1)"), c.corpo);
        // The next case starts from a last print again.
        ASSERT_TRUE(RiempiTabelleStampa({{"TCampo1", "prima"}}, {{{"CCampo1", "prima"}}}, {{"PNumero1", 1.0}}));
    }
}

} // namespace
