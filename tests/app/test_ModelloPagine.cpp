// The grid model over a select: rows read a page at a time, only a few pages kept, fixed rows
// above the query's rows, the row shown when nothing matched, a failing statement.
#include "app/Archivi.h"
#include "app/ModelloPagine.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

namespace {

struct ModelloPagineTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE main.Prova (N INTEGER, T TEXT)").ok);
        ASSERT_TRUE(gDbLavoro.Execute("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1234)"
                                      " INSERT INTO main.Prova SELECT x, 'riga ' || x FROM n").ok);
    }
    static QStringList celle(const QSqlRecord& r) { return {r.value(0).toString(), r.value(1).toString()}; }
};

TEST_F(ModelloPagineTest, RowsAreReadAPageAtATimeAndFewPagesAreKept)
{
    ModelloPagine m(2, celle);
    m.setRigheFisse({{"N", "T"}, {}});
    ASSERT_TRUE(m.imposta("SELECT N, T FROM main.Prova WHERE N > ? ORDER BY N DESC", {4}).ok);
    EXPECT_EQ(m.righeQuery(), 1230);
    EXPECT_EQ(m.rowCount(), 1232);
    EXPECT_EQ(m.pagineTenute(), 0) << "counting keeps no row";
    EXPECT_EQ(m.testo(0, 0), "N");
    EXPECT_EQ(m.testo(1, 1), "");
    // Rows in any order, from every page: each is the row of its place.
    for (int riga : {2, 3, 101, 102, 1231, 700, 2, 555, 1000, 1231, 250}) {
        SCOPED_TRACE(riga);
        const int n = 1234 - (riga - 2);
        EXPECT_EQ(m.testo(riga, 0), QString::number(n));
        EXPECT_EQ(m.data(m.index(riga, 1)).toString(), "riga " + QString::number(n));
        EXPECT_LE(m.pagineTenute(), ModelloPagine::kPagineTenute);
    }
    EXPECT_EQ(m.record(0).value(0).toInt(), 1234);
    EXPECT_EQ(m.record(1229).value(0).toInt(), 5);
    EXPECT_TRUE(m.record(1230).isEmpty());
    EXPECT_EQ(m.testo(1232, 0), "") << "past the last row";
}

TEST_F(ModelloPagineTest, NothingFoundShowsItsRowAndAFailedStatementLeavesNoRows)
{
    ModelloPagine m(2, celle);
    m.setRigaSeVuoto({" ", ""});
    EXPECT_EQ(m.rowCount(), 1);
    ASSERT_TRUE(m.imposta("SELECT N, T FROM main.Prova WHERE N > ? ORDER BY N", {5000}).ok);
    EXPECT_EQ(m.righeQuery(), 0);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.testo(0, 0), " ");
    ASSERT_TRUE(m.imposta("SELECT N, T FROM main.Prova WHERE N <= ? ORDER BY N", {3}).ok);
    EXPECT_EQ(m.rowCount(), 3) << "the empty-result row goes when rows match";
    const EsitoDb e = m.imposta("SELECT N, T FROM main.Manca ORDER BY N", {});
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.errore.contains("Manca")) << e.errore.toStdString();
    EXPECT_EQ(m.righeQuery(), 0);
    EXPECT_EQ(m.testo(0, 0), " ");
    m.svuota();
    EXPECT_EQ(m.rowCount(), 1);
}

} // namespace
