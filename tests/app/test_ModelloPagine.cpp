// The grid model over a select: rows read a page at a time, only a few pages kept, fixed rows
// above the query's rows, the row shown when nothing matched, a failing statement.
#include "app/Archivi.h"
#include "app/ModelloPagine.h"
#include "support/DatiDiProva.h"
#include "support/PassiMotore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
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
    EXPECT_EQ(m.pagineTenute(), 1) << "the first page, read at once; counting keeps no row";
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

// The first screenful comes before the count: its work does not grow with the rows that match,
// and the rest of the rows join the view when the event loop turns.
TEST_F(ModelloPagineTest, AFullFirstPageIsShownBeforeTheRowsAreCounted)
{
    ASSERT_TRUE(gDbLavoro.Execute("CREATE INDEX main.Prova_n ON Prova (N)").ok);
    auto primaPagina = [&](ModelloPagine& m) {
        PassiMotore p;
        EXPECT_TRUE(m.imposta("SELECT N, T FROM main.Prova ORDER BY N", {}).ok);
        for (int riga = 0; riga < 40; ++riga) EXPECT_EQ(m.testo(m.righeFisse() + riga, 0), QString::number(riga + 1));
        return p.passi();
    };
    ModelloPagine piccolo(2, celle);
    const long long pochi = primaPagina(piccolo);
    ASSERT_TRUE(gDbLavoro.Execute("WITH RECURSIVE n(x) AS (SELECT 1235 UNION ALL SELECT x + 1 FROM n WHERE x < 60000)"
                                  " INSERT INTO main.Prova SELECT x, 'riga ' || x FROM n").ok);
    ModelloPagine m(2, celle);
    m.setRigheFisse({{"N", "T"}});
    QSignalSpy aggiunte(&m, &QAbstractItemModel::rowsInserted);
    const long long molti = primaPagina(m);
    EXPECT_LT(double(molti), 1.5 * double(pochi)) << pochi << " steps at 1,234 rows, " << molti << " at 60,000";
    EXPECT_EQ(m.rowCount(), 1 + ModelloPagine::kRighePagina) << "the first page until the count";
    EXPECT_TRUE(m.haRighe());
    QCoreApplication::processEvents();
    ASSERT_EQ(aggiunte.count(), 1);
    EXPECT_EQ(aggiunte.at(0).at(1).toInt(), 1 + ModelloPagine::kRighePagina);
    EXPECT_EQ(aggiunte.at(0).at(2).toInt(), 60000);
    EXPECT_EQ(m.rowCount(), 60001);
    EXPECT_EQ(m.testo(60000, 1), "riga 60000");
    // Asked for the total before the loop turns, it counts then; a page that is not full is the
    // whole result and is never counted.
    ASSERT_TRUE(m.imposta("SELECT N, T FROM main.Prova WHERE N > ? ORDER BY N", {10}).ok);
    EXPECT_EQ(m.righeQuery(), 59990);
    EXPECT_EQ(m.rowCount(), 59991);
    EXPECT_EQ(aggiunte.count(), 2);
    ASSERT_TRUE(m.imposta("SELECT N, T FROM main.Prova WHERE N > ? ORDER BY N", {59950}).ok);
    EXPECT_EQ(m.rowCount(), 51);
    QCoreApplication::processEvents();
    EXPECT_EQ(aggiunte.count(), 2) << "nothing counted twice, nothing after the whole result";
    EXPECT_EQ(m.righeQuery(), 50);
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
