// The statement fault of the tests: the Nth statement fails with the engine's error before it
// writes, every kind of statement counts, and a write in one transaction leaves nothing.
#include "app/Archivi.h"
#include "platform/Database.h"
#include "support/DatiDiProva.h"
#include "support/GuastoIstruzione.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

struct GuastoIstruzioneTest : ::testing::Test {
    DatiDiProva dati;

    static qint64 righe()
    {
        QSqlQuery q(Workspace::predefinito().connessione());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM dati.TabCausali"));
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    // Three rows in one transaction: BEGIN, three inserts, COMMIT.
    static EsitoDb scriviTre()
    {
        return InTransazione([] {
            for (const char* c : {"A1", "A2", "A3"})
                if (EsitoDb e = gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCausali (Codice) VALUES (?)"), {c}); !e)
                    return e;
            return EsitoDb{};
        });
    }
};

} // namespace

TEST_F(GuastoIstruzioneTest, CountsEveryStatementOfAWriteAndFailsOnlyTheOneAsked)
{
    int totale = 0;
    {
        GuastoIstruzione conta(0);
        ASSERT_TRUE(scriviTre().ok);
        totale = conta.istruzioni();
        EXPECT_FALSE(conta.scattato());
    }
    EXPECT_EQ(totale, 5) << "BEGIN, three inserts and COMMIT";
    ASSERT_TRUE(gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.TabCausali WHERE Codice LIKE 'A%'")).ok);

    for (int n = 1; n <= totale; ++n) {
        GuastoIstruzione guasto(n);
        const EsitoDb e = scriviTre();
        EXPECT_TRUE(guasto.scattato()) << n;
        EXPECT_FALSE(e.ok) << "statement " << n << " failed and the write says so";
        EXPECT_EQ(e.numero, 9) << "the engine's own code (interrupted), statement " << n;
        EXPECT_EQ(righe(), 0) << "statement " << n << " left rows behind";
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0) << n;
    }
    {
        GuastoIstruzione oltre(totale + 1);
        EXPECT_TRUE(scriviTre().ok);
        EXPECT_FALSE(oltre.scattato());
    }
    EXPECT_EQ(righe(), 3);
}

TEST_F(GuastoIstruzioneTest, AfterTheEngineEndsATransactionByItselfNoLaterStatementOfItsLevelsRuns)
{
    EsitoDb terza;
    EsitoDb commit;
    {
        Transazione t;
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCausali (Codice) VALUES ('A1')")).ok);
        {
            // An interrupted write inside a transaction makes the engine roll the whole of it back.
            GuastoIstruzione guasto(1);
            EXPECT_FALSE(gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCausali (Codice) VALUES ('A2')")).ok);
        }
        // A caller that passes over the failure: without the level's guard this row would be
        // committed on its own, outside the transaction that has already gone.
        terza = gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCausali (Codice) VALUES ('A3')"));
        commit = t.commit();
    }
    EXPECT_FALSE(terza.ok);
    EXPECT_FALSE(commit.ok) << "a transaction the engine rolled back is no commit";
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    EXPECT_EQ(righe(), 0);
    EXPECT_TRUE(gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCausali (Codice) VALUES ('B1')")).ok)
        << "the next transaction runs as usual";
    EXPECT_EQ(righe(), 1);
}
