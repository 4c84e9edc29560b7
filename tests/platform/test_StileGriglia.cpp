// Row and cell styles of a data-bound grid: a query model behind a table view, with the rows of
// withdrawals in red read from their sign column, as the movement lists colour them.
#include "app/Archivi.h"
#include "platform/ui/StileGriglia.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

namespace {

// Four seeded causals are read by modello and styled by stile, a proxy placed over it, so the
// tests ask the proxy for display roles as a view would. Members are destroyed in reverse order:
// stile goes before the model it reads, and the model before dati.
struct StileGrigliaTest : ::testing::Test {
    DatiDiProva dati;
    QSqlQueryModel modello;
    StileGriglia stile;

    void SetUp() override
    {
        const EsitoDb r = gDbOperativo.Execute(
            "INSERT INTO dati.TabCausali (Codice, Descrizione, Segno) VALUES ('001', 'VERSAMENTO', '+'),"
            " ('002', 'RISCATTO', '-'), ('003', 'SWITCH', 'N'), ('004', 'PRELIEVO', '-')");
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
        // The ORDER BY fixes the row numbers the tests use: rows 1 and 3 are the "-" causals (002,
        // 004), rows 0 and 2 the others.
        modello.setQuery("SELECT Codice, Descrizione, Segno FROM dati.TabCausali ORDER BY Codice",
                         Workspace::predefinito().connessione());
        ASSERT_EQ(modello.rowCount(), 4);
        stile.setSourceModel(&modello);
        // Red text for a row whose sign ends in "-", as the grid asked while it drew.
        stile.impostaStileRiga([](const QAbstractItemModel& m, int riga) {
            StileCellaGriglia s;
            // Column 2 is Segno. A row not ending in "-" gets an explicit black, so "N" (row 2) is
            // black like "+".
            s.testo = TestoCellaGriglia(m, riga, 2).endsWith('-') ? QColor(255, 0, 0) : QColor(0, 0, 0);
            return s;
        });
    }
    // Asks the proxy's own index, not modello's. A missing colour would come back as an invalid
    // QColor, which differs from black, so it can't pass for a black row.
    QColor testo(int riga, int colonna) { return stile.index(riga, colonna).data(Qt::ForegroundRole).value<QColor>(); }
};

TEST_F(StileGrigliaTest, RowColourFromACellOfTheRow)
{
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(testo(0, c), QColor(0, 0, 0));
        EXPECT_EQ(testo(1, c), QColor(255, 0, 0));
        EXPECT_EQ(testo(2, c), QColor(0, 0, 0));
        EXPECT_EQ(testo(3, c), QColor(255, 0, 0));
    }
    EXPECT_EQ(stile.index(1, 1).data().toString(), "RISCATTO") << "the texts pass unchanged";
    // Row 9 is past the four rows; the helper answers with an empty text.
    EXPECT_EQ(TestoCellaGriglia(modello, 9, 0), "");
}

TEST_F(StileGrigliaTest, CellStyleOverridesTheRowAndTipsAreAsked)
{
    // The row callback from SetUp stays installed, so both styles apply: the cell's fields win
    // where set, the row's fill the rest.
    stile.impostaStileCella([](const QAbstractItemModel&, int riga, int colonna) {
        StileCellaGriglia s;
        if (riga == 1 && colonna == 0) {
            s.sfondo = QColor(255, 255, 0);
            s.grassetto = true;
        }
        if (riga == 1 && colonna == 1) s.testo = QColor(0, 0, 255);
        return s;
    });
    stile.impostaSuggerimento([](const QAbstractItemModel& m, int riga, int colonna) {
        // An empty text means no tip: the role must then be an invalid variant, as checked for
        // column 0 below.
        return colonna == 1 ? QString("Causale ") + TestoCellaGriglia(m, riga, 0) : QString();
    });
    EXPECT_EQ(testo(1, 0), QColor(255, 0, 0)) << "what the cell leaves open comes from the row";
    EXPECT_EQ(stile.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_TRUE(stile.index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(testo(1, 1), QColor(0, 0, 255));
    // Row 0 gets neither background nor bold from the callbacks. Both roles must stay invalid so
    // that the view keeps its own palette and font.
    EXPECT_FALSE(stile.index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(stile.index(0, 0).data(Qt::FontRole).isValid());
    EXPECT_EQ(stile.index(2, 1).data(Qt::ToolTipRole).toString(), "Causale 003");
    EXPECT_FALSE(stile.index(2, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(StileGrigliaTest, TheViewDrawsTheRowInRed)
{
    QTableView vista;
    vista.setModel(&stile);
    vista.resize(500, 200);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QFont f = vista.font();
    // Larger glyphs have thicker strokes, so some pixels stay close to full red despite
    // antialiasing.
    f.setPointSize(16);
    vista.setFont(f);
    vista.resizeRowsToContents();
    const QImage immagine = vista.viewport()->grab().toImage();
    // Counts the reddish pixels in a row's description cell. visualRect is in viewport
    // coordinates, which is why the viewport is grabbed and not the whole view.
    auto rossi = [&](int riga) {
        const QRect r = vista.visualRect(stile.index(riga, 1));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = immagine.pixelColor(x, y);
                // The thresholds allow for blended edges: (255, 60, 60) counts, while a half-blend
                // with white, (255, 128, 128), does not.
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
            }
        return n;
    };
    EXPECT_GT(rossi(1), 0) << "the withdrawal is drawn in red";
    EXPECT_EQ(rossi(0), 0) << "the payment in black";

    // A change the callback reads is drawn after aggiorna().
    bool tuttiRossi = false;
    // The flag is captured by reference, so flipping it changes the callback's answer without
    // installing a new one.
    stile.impostaStileRiga([&tuttiRossi](const QAbstractItemModel&, int) {
        StileCellaGriglia s;
        if (tuttiRossi) s.testo = QColor(255, 0, 0);
        return s;
    });
    tuttiRossi = true;
    stile.aggiorna();
    EXPECT_EQ(testo(0, 0), QColor(255, 0, 0));
}

} // namespace
