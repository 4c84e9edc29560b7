#include "app/Archivi.h"
#include "app/Recordset.h"
#include "support/DatiDiProva.h"
#include "support/PassiMotore.h"

#include <gtest/gtest.h>

namespace {
// A price-index-like table: (Prodotto, Data) with one NULL date, rows inserted out of order.
struct RecordsetTest : ::testing::Test {
    DatiDiProva dati;
    Recordset rs;
    void SetUp() override
    {
        ASSERT_TRUE(gDbIndici.Execute("CREATE TABLE indici.Prove (Prodotto TEXT(10) COLLATE NOCASE, Data INTEGER, Valore DOUBLE)").ok);
        ASSERT_TRUE(gDbIndici.Execute("CREATE UNIQUE INDEX indici.Prove_primaria ON Prove (Prodotto, Data)").ok);
        ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Prove VALUES ('B', 20, 2.0), ('A', 30, 1.3), ('a2', 5, 9), "
                                      "('A', 10, 1.1), ('B', NULL, 2.5), ('A', 20, 1.2), ('C', 10, 3)").ok);
        ASSERT_TRUE(rs.apriTabella(gDbIndici, "Prove").ok);
        ASSERT_TRUE(rs.impostaIndice("primaria").ok);
    }
    QString qui() const
    {
        if (!rs.haRiga()) return "-";
        const QVariant d = rs.campo("Data");
        return rs.campo("Prodotto").toString() + ":" + (d.isNull() ? "null" : d.toString());
    }
    QStringList avanti()
    {
        QStringList r;
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) r << qui();
        return r;
    }
};

TEST_F(RecordsetTest, WalksInIndexOrderWithNullsFirstBothWays)
{
    const QStringList ordine{"A:10", "A:20", "A:30", "a2:5", "B:null", "B:20", "C:10"};
    EXPECT_EQ(avanti(), ordine);
    QStringList indietro;
    for (rs.MoveLast(); !rs.bof(); rs.MovePrevious()) indietro.prepend(qui());
    EXPECT_EQ(indietro, ordine);
    // Past the end, one step back lands on the last row.
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    rs.MovePrevious();
    EXPECT_EQ(qui(), "C:10");
}

// Setting the index looks for NULL keys through the indexes: its work does not grow with the
// table (the price table, opened at every start-up), and a NULL is still found in either column.
TEST(RecordsetIndice, NullCheckReadsIndexesNotTheTable)
{
    DatiDiProva dati;
    ASSERT_TRUE(gDbIndici.Execute("CREATE TABLE indici.Prezzi (Prodotto TEXT(10) COLLATE NOCASE, Data INTEGER NOT NULL,"
                                  " Giorno INTEGER, Valore DOUBLE)").ok);
    ASSERT_TRUE(gDbIndici.Execute("CREATE UNIQUE INDEX indici.Prezzi_primaria ON Prezzi (Prodotto, Data)").ok);
    ASSERT_TRUE(gDbIndici.Execute("CREATE INDEX indici.Prezzi_pergiorno ON Prezzi (Giorno, Prodotto)").ok);
    ASSERT_TRUE(gDbIndici.Execute("CREATE INDEX indici.Prezzi_mista ON Prezzi (Prodotto, Giorno)").ok);
    Recordset rs;
    ASSERT_TRUE(rs.apriTabella(gDbIndici, "Prezzi").ok);
    auto passi = [&](int righe) {
        EXPECT_TRUE(gDbIndici.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                      " INSERT INTO indici.Prezzi SELECT 'P' || (i % 50), i, i, 1.5 FROM n"
                                      " WHERE NOT EXISTS (SELECT 1 FROM indici.Prezzi WHERE Data = i)",
                                      {righe})
                        .ok);
        PassiMotore p;
        EXPECT_TRUE(rs.impostaIndice("primaria").ok);
        EXPECT_TRUE(rs.impostaIndice("mista").ok);
        return p.passi();
    };
    const long long piccola = passi(1000), grande = passi(50000);
    EXPECT_LT(double(grande), 1.2 * double(piccola)) << piccola << " steps at 1,000 rows, " << grande << " at 50,000";

    // A NULL in a later column of the index: a backward walk must still meet it.
    ASSERT_TRUE(gDbIndici.Execute("UPDATE indici.Prezzi SET Giorno = NULL WHERE Data = 7").ok);
    ASSERT_TRUE(rs.impostaIndice("mista").ok);
    ASSERT_TRUE(rs.Seek("<=", {"P7", 0}).ok);
    ASSERT_TRUE(rs.haRiga());
    EXPECT_EQ(rs.campo("Data").toInt(), 7);
}

TEST_F(RecordsetTest, SeekFindsFirstForwardAndLastBackward)
{
    struct Caso {
        const char* op;
        QVariantList chiavi;
        const char* atteso;  // "-" for NoMatch
    };
    const Caso casi[] = {
        {"=", {"a", 20}, "A:20"},     // text without regard to case
        {"=", {"A", 25}, "-"},
        {"=", {"B"}, "B:null"},       // partial key: the first of the product
        {">=", {"A", 25}, "A:30"},
        {">", {"A", 30}, "a2:5"},
        {">", {"A"}, "a2:5"},         // past every row of the product
        {"<=", {"A", 25}, "A:20"},    // greatest key not above
        {"<=", {"B", 15}, "B:null"},
        {"<", {"A", 10}, "-"},
        {"<=", {"C"}, "C:10"},
        {"<", {"B"}, "a2:5"},
        {">=", {"D"}, "-"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.op) + " " + c.atteso);
        ASSERT_TRUE(rs.Seek(c.op, c.chiavi).ok);
        EXPECT_EQ(rs.NoMatch(), QString(c.atteso) == "-");
        EXPECT_EQ(qui(), c.atteso);
    }
    // After a seek, the walk goes on from the row found.
    rs.Seek("=", {"A", 30});
    rs.MoveNext();
    EXPECT_EQ(qui(), "a2:5");
}

TEST_F(RecordsetTest, EditAddNewAndDeleteWriteTheTableAndKeepThePosition)
{
    rs.Seek("=", {"A", 20});
    ASSERT_TRUE(rs.Edit().ok);
    rs.imposta("Valore", 7.5);
    ASSERT_TRUE(rs.Update().ok);
    EXPECT_EQ(rs.campo("Valore").toDouble(), 7.5);
    EXPECT_EQ(gDbIndici.Valore("SELECT Valore FROM indici.Prove WHERE Prodotto = 'A' AND Data = 20").toDouble(), 7.5);

    ASSERT_TRUE(rs.AddNew().ok);
    rs.imposta("Prodotto", "A");
    rs.imposta("Data", 15);
    ASSERT_TRUE(rs.Update().ok);
    EXPECT_EQ(qui(), "A:20");  // the current row stays where it was
    rs.vaiAUltimaModifica();
    EXPECT_EQ(qui(), "A:15");

    // A duplicate key is refused and reported.
    ASSERT_TRUE(rs.AddNew().ok);
    rs.imposta("Prodotto", "a");
    rs.imposta("Data", 15);
    EXPECT_FALSE(rs.Update().ok);
    rs.CancelUpdate();

    rs.Seek("=", {"A", 20});
    ASSERT_TRUE(rs.Delete().ok);
    EXPECT_FALSE(rs.haRiga());
    rs.MoveNext();
    EXPECT_EQ(qui(), "A:30");
    EXPECT_EQ(avanti(), QStringList({"A:10", "A:15", "A:30", "a2:5", "B:null", "B:20", "C:10"}));
    EXPECT_EQ(rs.RecordCount(), 7);
}

TEST_F(RecordsetTest, WithoutIndexOrARowTheOperationsReportErrors)
{
    Recordset senza;
    ASSERT_TRUE(senza.apriTabella(gDbIndici, "Prove").ok);
    EXPECT_EQ(senza.Seek("=", {"A"}).numero, 3019);
    EXPECT_EQ(rs.impostaIndice("perdata").numero, 3800);
    rs.Seek("=", {"Z"});
    EXPECT_EQ(rs.Edit().numero, 3021);
    EXPECT_EQ(rs.Delete().numero, 3021);
    EXPECT_EQ(Recordset().apriTabella(gDbIndici, "Manca").numero, 3078);
}

TEST_F(RecordsetTest, RecordHelpersGiveTheErrorNumberAndLeaveNothingPending)
{
    rs.Seek("=", {"A", 20});
    EXPECT_EQ(ModificaRecord(rs), 0);
    rs.imposta("Valore", 4.25);
    EXPECT_EQ(AggiornaRecord(rs), 0);
    EXPECT_EQ(gDbIndici.Valore("SELECT Valore FROM indici.Prove WHERE Prodotto = 'A' AND Data = 20").toDouble(), 4.25);

    // A refused write cancels the pending row: nothing is left to a later update.
    EXPECT_EQ(AggiungiRecord(rs), 0);
    rs.imposta("Prodotto", "a");
    rs.imposta("Data", 10);
    EXPECT_NE(AggiornaRecord(rs), 0);
    EXPECT_FALSE(rs.inModifica());
    EXPECT_EQ(AggiornaRecord(rs), 3020);
    EXPECT_EQ(gDbIndici.Valore("SELECT count(*) FROM indici.Prove").toInt(), 7);

    // No current row: the engine's number, and no edit begun.
    rs.Seek("=", {"Z"});
    EXPECT_EQ(CancellaRecord(rs), 3021);
    EXPECT_EQ(ModificaRecord(rs), 3021);
    EXPECT_FALSE(rs.inModifica());

    ASSERT_TRUE(gDbIndici.Execute("CREATE TRIGGER indici.NoC BEFORE DELETE ON Prove WHEN old.Prodotto = 'C' "
                                  "BEGIN SELECT RAISE(ABORT, 'vietato'); END").ok);
    rs.Seek("=", {"C", 10});
    EXPECT_NE(CancellaRecord(rs), 0);
    EXPECT_EQ(gDbIndici.Valore("SELECT count(*) FROM indici.Prove WHERE Prodotto = 'C'").toInt(), 1);
    rs.Seek("=", {"A", 10});
    EXPECT_EQ(CancellaRecord(rs), 0);
    EXPECT_EQ(gDbIndici.Valore("SELECT count(*) FROM indici.Prove WHERE Prodotto = 'A' AND Data = 10").toInt(), 0);

    Recordset copia;
    ASSERT_TRUE(copia.apriSnapshot(gDbIndici, "SELECT * FROM indici.Prove").ok);
    EXPECT_EQ(ModificaRecord(copia), 3027);
    EXPECT_EQ(AggiungiRecord(copia), 3027);
    Recordset chiuso;
    EXPECT_EQ(CancellaRecord(chiuso), 3420);
}
} // namespace
