// The unbound text grid and the status bar of panels: the grid's texts are read back cell by
// cell as prints and exports read them, rows and columns are counted with the fixed ones, the
// title row stays in the column header and the fixed columns in view.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Collects one grid row through TextMatrix, one cell at a time, so comparing the result with a
// literal list checks the number of columns as well as every text. The row number r counts the
// title row as 0, and the loop takes in the fixed columns.
QStringList riga(const FlexGrid& g, int r)
{
    QStringList l;
    for (int c = 0; c < g.Cols(); ++c)
        l << g.TextMatrix(r, c);
    return l;
}

// A grid of three columns with a title row and a fixed first column, as the result lists use.
struct FlexGridTest : ::testing::Test {
    // gtest builds a new fixture for each test, so a grid left altered by one test never reaches
    // the next.
    FlexGrid g;
    void SetUp() override
    {
        // A new grid has only two columns, so the third must exist before its title is written at
        // column 2.
        g.setCols(3);
        g.setFixedRows(1);
        g.setFixedCols(1);
        // A new grid also starts with two rows. Cutting it to the title row makes the first
        // AddItem of a test land on grid row 1.
        g.setRows(1); // the title row alone, as a list before its first search
        g.setTextMatrix(0, 0, " PRG");
        g.setTextMatrix(0, 1, "CODICE");
        g.setTextMatrix(0, 2, " MANDATO ");
    }
};

TEST_F(FlexGridTest, DefaultsAreThoseOfTheOldGrid)
{
    // A separate grid is needed here, since SetUp has already changed the counts of g.
    FlexGrid nuova;
    EXPECT_EQ(nuova.Rows(), 2);
    EXPECT_EQ(nuova.Cols(), 2);
    EXPECT_EQ(nuova.FixedRows(), 1);
    EXPECT_EQ(nuova.FixedCols(), 1);
}

TEST_F(FlexGridTest, RowsAddedAsTextsAreReadBackCellByCell)
{
    EXPECT_EQ(g.Rows(), 1);
    // Tabs separate the cells and each item goes to the end, so these three become grid rows 1 to
    // 3. Leading spaces are part of the text and must come back unchanged.
    g.AddItem("   1\t    12\tM1");
    g.AddItem("   2\t    13");            // a missing part leaves the cell empty
    g.AddItem("   3\t    14\tM3\textra"); // an extra part is dropped
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(riga(g, 0), QStringList({" PRG", "CODICE", " MANDATO "}));
    EXPECT_EQ(riga(g, 1), QStringList({"   1", "    12", "M1"}));
    EXPECT_EQ(riga(g, 2), QStringList({"   2", "    13", ""}));
    EXPECT_EQ(riga(g, 3), QStringList({"   3", "    14", "M3"}));
    // With four rows and three columns, row 4 and column 3 are each one past the end. Reading
    // there gives an empty text.
    EXPECT_EQ(g.TextMatrix(4, 0), "") << "outside the grid";
    EXPECT_EQ(g.TextMatrix(1, 3), "");

    // The position is a grid row, title included: 1 pushes the row "   1" down to row 2 and makes
    // five rows in all.
    g.AddItem("   0\t    11\tM0", 1); // before the first result row
    EXPECT_EQ(riga(g, 1), QStringList({"   0", "    11", "M0"}));
    EXPECT_EQ(riga(g, 2), QStringList({"   1", "    12", "M1"}));

    // The rows are now the title, 0, 1, 2 and 3. Removing row 2 takes out "   1", the row "   2"
    // moves up into its place, and the count falls from five to four.
    g.RemoveItem(2);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(riga(g, 2), QStringList({"   2", "    13", ""}));
    g.RemoveItem(0); // a fixed row stays
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), "CODICE");

    // The title row is the column header, so it stays in view.
    EXPECT_TRUE(g.horizontalHeader()->isVisibleTo(&g));
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "CODICE");

    // The four rows are the title, 0, 2 and 3. The cut is made from the end, so the title and "
    // 0" remain.
    g.setRows(2); // cuts back to one result row
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(riga(g, 1), QStringList({"   0", "    11", "M0"}));
    g.setRows(0);
    EXPECT_EQ(g.Rows(), 1) << "never fewer than the fixed rows";

    // Clear empties the texts, titles included, but keeps the rows: the title and this added one
    // still count as two.
    g.AddItem("a\tb\tc");
    g.Clear();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(riga(g, 0), QStringList({"", "", ""}));
    EXPECT_EQ(riga(g, 1), QStringList({"", "", ""}));
}

TEST_F(FlexGridTest, FixedRowsAndColumnsKeepTheirTexts)
{
    g.AddItem("1\tA\tx");
    g.AddItem("2\tB\ty");
    // With no fixed row the titles become the ordinary row 0 and the header is hidden. The row
    // count stays at three, because it includes the fixed rows either way.
    g.setFixedRows(0);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_FALSE(g.horizontalHeader()->isVisibleTo(&g));
    EXPECT_EQ(riga(g, 0), QStringList({" PRG", "CODICE", " MANDATO "}));
    EXPECT_EQ(riga(g, 2), QStringList({"2", "B", "y"}));
    // With two fixed rows the header still shows row 0, while row 1 can still be read through
    // TextMatrix.
    g.setFixedRows(2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(riga(g, 0), QStringList({" PRG", "CODICE", " MANDATO "}));
    EXPECT_EQ(riga(g, 1), QStringList({"1", "A", "x"}));
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), " MANDATO ");
    // The grid grows instead of refusing: it had three rows, and five fixed ones plus one ordinary
    // row make six.
    g.setFixedRows(5);
    EXPECT_EQ(g.Rows(), 6) << "fixed rows stay below the row count";

    // Fixed cells cannot be selected; the others can, and none can be edited.
    g.setFixedRows(1);
    // Grid rows count the fixed ones and model rows do not, so with one fixed row, grid row 1 is
    // model row 0.
    g.setRowCol(1, 0);
    EXPECT_FALSE(g.selectionModel()->isSelected(g.model()->index(0, 0)));
    g.setRowCol(1, 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_TRUE(g.selectionModel()->isSelected(g.model()->index(0, 1)));
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    g.setFixedCols(2);
    // Changing the number of fixed columns must also update the cells already there: column 1
    // loses its selectable flag here and gets it back below.
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsSelectable);
    g.setFixedCols(0);
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsSelectable);
    EXPECT_NE(g.CellBackColor(1, 0), g.palette().color(QPalette::Button)) << "a column no longer fixed loses the colour";
}

TEST_F(FlexGridTest, WidthsInTwips)
{
    // Widths round to the nearest pixel: 700 / 15 is 46.67, so 47 pixels, read back as 705.
    // Likewise 1000 becomes 67 pixels, or 1005.
    g.setColWidth(0, 520);
    g.setColWidth(1, 700);
    g.setColWidth(2, 9 * 100 + 100);
    EXPECT_EQ(g.columnWidth(0), PixelDaTwips(520));
    EXPECT_EQ(g.ColWidth(1), 705) << "whole pixels of 15 twips";
    EXPECT_EQ(g.ColWidth(2), 1005);
    g.setColWidth(7, 100); // no such column
    EXPECT_EQ(g.Cols(), 3);
}

TEST_F(FlexGridTest, ColumnAlignmentHoldsForRowsAddedLater)
{
    g.AddItem("1\t12\tM1");
    // Set between the two AddItem calls, so that both a row already there and a later one are
    // checked.
    g.setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    g.AddItem("2\t13\tM2");
    // Takes a model row, not a grid row. A cell with no alignment yields an invalid QVariant,
    // which toInt turns into 0, the empty alignment.
    const auto allineamento = [&](int r, int c) {
        return Qt::Alignment(g.model()->index(r, c).data(Qt::TextAlignmentRole).toInt());
    };
    EXPECT_EQ(allineamento(0, 1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(1, 1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(allineamento(1, 2), Qt::Alignment());
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0) << "the title keeps the header's";
    g.setColAlignment(1, {});
    EXPECT_EQ(allineamento(1, 1), Qt::Alignment());
}

TEST_F(FlexGridTest, RowAndCellColours)
{
    g.AddItem("1\tA\tx");
    g.AddItem("2\tB\ty");
    const QColor nero = g.palette().color(QPalette::Text);
    g.setRowForeColor(2, Qt::red);
    EXPECT_EQ(g.CellForeColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(g.CellForeColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(g.CellForeColor(2, 0), nero) << "the fixed column keeps its colours";
    EXPECT_EQ(g.CellForeColor(1, 1), nero);
    // item takes the model row and CellForeColor the grid row, so (1, 1) here is the cell (2, 1)
    // above.
    EXPECT_EQ(g.item(1, 1)->foreground().color(), QColor(Qt::red)) << "what the grid draws";
    g.setCellBackColor(1, 2, QColor(255, 224, 192));
    EXPECT_EQ(g.CellBackColor(1, 2), QColor(255, 224, 192));
    EXPECT_EQ(g.CellBackColor(1, 0), g.palette().color(QPalette::Button)) << "fixed cells look like titles";
    g.setRowForeColor(2, QColor());
    EXPECT_EQ(g.CellForeColor(2, 1), nero) << "an invalid colour puts the default back";
    // A cell coloured while fixed shows its own colour once it is no longer fixed.
    g.setCellBackColor(1, 0, Qt::yellow);
    g.setFixedCols(0);
    EXPECT_EQ(g.CellBackColor(1, 0), QColor(Qt::yellow));
}

TEST_F(FlexGridTest, TitlePressesAndDoubleClicksNameGridRowsAndColumns)
{
    for (int c = 0; c < 3; ++c)
        g.setColWidth(c, 1500);
    g.AddItem("1\tA\tx");
    g.AddItem("2\tB\ty");
    g.resize(600, 300);
    g.show();
    // The header positions used below are reliable only once the window has been shown and laid
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    QSignalSpy titoli(&g, &FlexGrid::titoloPremuto);
    QWidget* testata = g.horizontalHeader()->viewport();
    // 1500 twips are 100 pixels, so 50 is the middle of the section, well away from the edges
    // where a press resizes.
    const int centro2 = g.horizontalHeader()->sectionViewportPosition(2) + 50;
    QTest::mousePress(testata, Qt::RightButton, {}, QPoint(centro2, 5));
    QTest::mouseRelease(testata, Qt::RightButton, {}, QPoint(centro2, 5));
    const int centro1 = g.horizontalHeader()->sectionViewportPosition(1) + 50;
    QTest::mousePress(testata, Qt::LeftButton, {}, QPoint(centro1, 5));
    QTest::mouseRelease(testata, Qt::LeftButton, {}, QPoint(centro1, 5));
    // On a column's edge the press resizes: no title press.
    const int bordo = g.horizontalHeader()->sectionViewportPosition(2) - 1;
    QTest::mousePress(testata, Qt::LeftButton, {}, QPoint(bordo, 5));
    QTest::mouseRelease(testata, Qt::LeftButton, {}, QPoint(bordo, 5));
    // Three presses but two reports, in the order made: the right button on column 2, then the
    // left on column 1.
    ASSERT_EQ(titoli.count(), 2);
    EXPECT_EQ(titoli[0][0].toInt(), 2);
    EXPECT_EQ(titoli[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(titoli[1][0].toInt(), 1);
    EXPECT_EQ(titoli[1][1].value<Qt::MouseButton>(), Qt::LeftButton);

    QSignalSpy doppi(&g, &FlexGrid::rigaDoppioClic);
    // Model row 1 is the second result row, which the signal must report as grid row 2.
    const QRect r = g.visualRect(g.model()->index(1, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(doppi.count(), 1);
    EXPECT_EQ(doppi[0][0].toInt(), 2) << "the second result row is grid row 2";
}

TEST_F(FlexGridTest, CellPressesNameTheButtonAndOnlyEditableColumnsAreEdited)
{
    for (int c = 0; c < 3; ++c)
        g.setColWidth(c, 1500);
    g.AddItem("1\tA\tx");
    g.AddItem("2\tB\ty");
    g.setColEditabile(2, true);
    g.resize(600, 300);
    g.show();
    g.activateWindow();
    // The editor is looked up below through the focus widget, which exists only while the window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));

    QSignalSpy premute(&g, &FlexGrid::cellaPremuta);
    QSignalSpy doppi(&g, &FlexGrid::cellaDoppioClic);
    QSignalSpy modificate(&g, &FlexGrid::cellaModificata);
    const QRect b2 = g.visualRect(g.model()->index(1, 1));
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, b2.center());
    // A press on the fixed column is a press on its row too.
    auto* fisse = g.findChild<QTableView*>("colonneFisse");
    // The fixed columns are drawn by a view of their own, so the click must go to its viewport.
    // Its row 0 must be reported as grid row 1, column 0.
    QTest::mouseClick(fisse->viewport(), Qt::LeftButton, {}, fisse->visualRect(fisse->model()->index(0, 0)).center());
    // Below the last row: no row.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(b2.center().x(), g.viewport()->height() - 3));
    // The press below the rows gives row -1 but still column 1, because it was made at the
    // horizontal centre of that column.
    ASSERT_EQ(premute.count(), 3);
    EXPECT_EQ(premute[0], (QVariantList{2, 1, QVariant::fromValue(Qt::RightButton)}));
    EXPECT_EQ(premute[1][0].toInt(), 1);
    EXPECT_EQ(premute[1][1].toInt(), 0);
    EXPECT_EQ(premute[2][0].toInt(), -1);
    EXPECT_EQ(premute[2][1].toInt(), 1);

    // A double click on a read-only cell opens no editor; on the editable column it does, and
    // the end of the edit is reported with the cell.
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, b2.center());
    ASSERT_EQ(doppi.count(), 1);
    // The double click is reported even where no editor opens.
    EXPECT_EQ(doppi[0][0].toInt(), 2);
    EXPECT_EQ(g.TextMatrix(2, 1), "B");
    EXPECT_EQ(g.viewport()->findChild<QLineEdit*>(), nullptr) << "no editor on a read-only column";
    const QRect y = g.visualRect(g.model()->index(1, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, y.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, y.center());
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The editor opens with its text selected, so typing replaces "y" and the cell ends as "z",
    // not "yz".
    QTest::keyClicks(editor, "z");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(modificate.count(), 1) << g.TextMatrix(2, 2).toStdString() << " " << g.Row() << "," << g.Col();
    EXPECT_EQ(modificate[0], (QVariantList{2, 2}));
    EXPECT_EQ(g.TextMatrix(2, 2), "z");
    EXPECT_FALSE(g.ColEditabile(1));
    EXPECT_TRUE(g.ColEditabile(2));
    EXPECT_TRUE(g.item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(g.item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(FlexGridTest, FixedColumnsStayInViewWhileTheOthersScroll)
{
    g.setCols(12);
    // Twelve columns of 100 pixels in a window 400 wide, and forty rows in one 200 high, make sure
    // that both scroll bars have a range.
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, 1500);
    for (int r = 1; r <= 40; ++r)
        g.AddItem(QString::number(r));
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto* fisse = g.findChild<QTableView*>("colonneFisse");
    ASSERT_NE(fisse, nullptr);
    EXPECT_TRUE(fisse->isVisible());
    EXPECT_EQ(fisse->width(), g.columnWidth(0));
    EXPECT_FALSE(fisse->isColumnHidden(0));
    // The view of the fixed columns hides the others, so its width can match column 0 alone.
    EXPECT_TRUE(fisse->isColumnHidden(1));

    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    EXPECT_TRUE(fisse->isVisible()) << "still drawn over the left edge";
    g.verticalScrollBar()->setValue(10);
    EXPECT_EQ(fisse->verticalScrollBar()->value(), 10) << "scrolls down with the rows";
    // Model row 4 is grid row 5, which was filled with "5".
    EXPECT_EQ(fisse->model()->index(4, 0).data().toString(), "5") << "the same texts";

    g.setColWidth(0, 3000);
    EXPECT_EQ(fisse->width(), g.columnWidth(0));
    g.setFixedCols(0);
    EXPECT_FALSE(fisse->isVisible());
}

TEST(StatusBarTest, PanelsAreNumberedFromOne)
{
    StatusBar s(5);
    EXPECT_EQ(s.Panels(), 5);
    s.setPanelText(1, "Mov.  999");
    s.setPanelText(5, "Comm.  12");
    // Panels 6 and 0 lie just outside the range 1 to 5: writing there is ignored and reading panel
    // 6 gives an empty text.
    s.setPanelText(6, "nessuno");
    s.setPanelText(0, "nessuno");
    EXPECT_EQ(s.PanelText(1), "Mov.  999");
    EXPECT_EQ(s.PanelText(5), "Comm.  12");
    EXPECT_EQ(s.PanelText(2), "");
    EXPECT_EQ(s.PanelText(6), "");
    auto* p = s.findChild<QLabel*>("Panels(5)");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text(), "Comm.  12");

    s.setPanelWidth(2, 1500);
    EXPECT_EQ(s.findChild<QLabel*>("Panels(2)")->width(), PixelDaTwips(1500));
    EXPECT_EQ(s.PanelText(1), "Mov.  999") << "the others keep their texts";

    s.setPanels(2);
    EXPECT_EQ(s.Panels(), 2);
    // findChild also finds hidden labels and those waiting for deleteLater, so the removed panel
    // must be gone as soon as setPanels returns.
    EXPECT_EQ(s.findChild<QLabel*>("Panels(5)"), nullptr);
    EXPECT_EQ(s.PanelText(1), "Mov.  999");
    s.setPanels(3);
    EXPECT_EQ(s.PanelText(3), "");
}

} // namespace
