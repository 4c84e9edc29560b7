// Dragging a row of a grid to another place: which drops move which row, what the screen's
// hooks decide, and what the floating label and the cursor show on the way.
#include "app/ui/TrascinaRighe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kAltezzaRiga = 20;

// A grid of four 20-pixel rows in a viewport well taller than them, so that the viewport has
// room with no row under it; the grid forwards its viewport's events as a screen does.
struct Banco : QObject {
    // Owns the grid as its child, and the grid's viewport owns the label, so label positions are
    // viewport coordinates and nothing here needs deleting.
    QWidget finestra;
    QTableWidget* griglia = new QTableWidget(4, 1, &finestra);
    QLabel* etichetta = new QLabel(griglia->viewport());
    std::vector<std::pair<int, int>> spostamenti;
    std::vector<bool> mossi;
    int finiti = 0;
    bool consenti = true;
    // Far above the last row, 3, so by default qMin leaves every target as it is.
    int limite = 99;
    std::unique_ptr<TrascinaRighe> trascina;

    Banco()
    {
        // The grid's 300 pixels hold only 80 of rows, which leaves y = 200 inside the viewport
        // with no row under it and y = 350 outside.
        finestra.resize(400, 400);
        griglia->setGeometry(10, 10, 300, 300);
        griglia->horizontalHeader()->hide();
        griglia->verticalHeader()->hide();
        for (int r = 0; r < 4; ++r) {
            griglia->setRowHeight(r, kAltezzaRiga);
            griglia->setItem(r, 0, new QTableWidgetItem(QStringLiteral("R%1").arg(r)));
        }
        etichetta->hide();
        // The sposta hook only records the pair and the table keeps its rows in place, so a row
        // number means the same row throughout a test.
        trascina = std::make_unique<TrascinaRighe>(
            griglia, etichetta,
            TrascinaRighe::Ganci{
                .puoIniziare = [this](int, const QMouseEvent& me) { return consenti && me.button() == Qt::LeftButton; },
                .testo = [](int r) { return QStringLiteral("C%1  DESCR").arg(r); },
                .limitaBersaglio = [this](int a) { return qMin(a, limite); },
                .sposta = [this](int da, int a) { spostamenti.emplace_back(da, a); },
                .mosso = [this](bool dentro) { mossi.push_back(dentro); },
                .finito = [this] { ++finiti; },
            });
        // Comes after the helper is built because eventFilter uses trascina without a check, and
        // showing the window already sends events through it.
        griglia->viewport()->installEventFilter(this);
        finestra.show();
        QApplication::processEvents();
    }

    // The window outlives the drag helper and sends its last events while it goes.
    ~Banco() override { griglia->viewport()->removeEventFilter(this); }

    // The helper's result decides whether the viewport still handles the event: true stops it
    // here.
    bool eventFilter(QObject*, QEvent* e) override { return trascina->gestisci(e); }

    QWidget* vp() const { return griglia->viewport(); }
    // The middle of a row in viewport coordinates: row 2 gives y = 2 * 20 + 10 = 50.
    static QPoint riga(int r) { return {50, r * kAltezzaRiga + kAltezzaRiga / 2}; }

    // Sent straight to the viewport, wherever the point lies, as a grabbed mouse delivers it.
    void invia(QEvent::Type tipo, const QPoint& locale, Qt::MouseButton tasto = Qt::LeftButton)
    {
        // Follows Qt's convention: a release no longer lists its button as held, and a move names
        // no button of its own but still shows the left one held.
        const Qt::MouseButtons premuti = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(tipo, QPointF(locale), QPointF(vp()->mapToGlobal(locale)),
                      tipo == QEvent::MouseMove ? Qt::NoButton : tasto, premuti, Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    void trascinaDa(int da, const QPoint& a)
    {
        // A whole drag with a single move; the release falls on the same point as that move.
        invia(QEvent::MouseButtonPress, riga(da));
        invia(QEvent::MouseMove, a);
        invia(QEvent::MouseButtonRelease, a);
    }
};

// One drag from row da to point a, with limite as the highest row the screen's hook allows; an
// empty atteso means that no move may be reported.
struct CasoRilascio {
    const char* nome;
    int da;
    QPoint a;
    int limite;
    std::vector<std::pair<int, int>> atteso;
};

TEST(TrascinaRighe, EachDropMovesTheRowWhereTheRulesSay)
{
    const QPoint sottoLeRighe{50, 200};  // inside the viewport, below the last row
    const QPoint fuoriGriglia{50, 350};  // below the grid itself
    // A drop inside the viewport but on no row targets row 0, so row 2 gives {2, 0} while row 0
    // would land on itself and gives nothing. The limit is applied before that comparison: with
    // limit 2 a drop on row 3 becomes row 2, a move for row 0 but none for row 2.
    const CasoRilascio casi[] = {
        {"onto another row", 2, Banco::riga(0), 99, {{2, 0}}},
        {"downwards", 0, Banco::riga(3), 99, {{0, 3}}},
        {"onto the row itself", 1, Banco::riga(1), 99, {}},
        {"onto no row counts as the first", 2, sottoLeRighe, 99, {{2, 0}}},
        {"the first row onto no row", 0, sottoLeRighe, 99, {}},
        {"away from the grid", 1, fuoriGriglia, 99, {}},
        {"past the screen's limit", 0, Banco::riga(3), 2, {{0, 2}}},
        {"limited onto itself", 2, Banco::riga(3), 2, {}},
    };
    for (const CasoRilascio& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new bench for each case, so the recorded moves and the finiti count start empty.
        Banco b;
        b.limite = c.limite;
        b.trascinaDa(c.da, c.a);
        EXPECT_EQ(b.spostamenti, c.atteso);
        EXPECT_FALSE(b.trascina->attivo());
        EXPECT_FALSE(b.etichetta->isVisible());
        // The finito hook runs once for each drag that started, even when no row moved.
        EXPECT_EQ(b.finiti, 1);
    }
}

TEST(TrascinaRighe, APressTheScreenRefusesOrOnNoRowStartsNothing)
{
    Banco b;
    b.consenti = false;
    b.invia(QEvent::MouseButtonPress, Banco::riga(2));
    EXPECT_FALSE(b.trascina->attivo());
    b.consenti = true;
    b.invia(QEvent::MouseButtonPress, {50, 200});
    EXPECT_FALSE(b.trascina->attivo()) << "no row under the press";
    // The refused presses must leave no trace: a move and a release that follow them reach no
    // hook, not even finito.
    b.invia(QEvent::MouseMove, Banco::riga(0));
    b.invia(QEvent::MouseButtonRelease, Banco::riga(0));
    EXPECT_TRUE(b.spostamenti.empty());
    EXPECT_TRUE(b.mossi.empty());
    EXPECT_EQ(b.finiti, 0);
    EXPECT_FALSE(b.etichetta->isVisible());
}

TEST(TrascinaRighe, TheLabelShowsTheRowAndTheCursorTellsWhereADropIsPossible)
{
    Banco b;
    // Set before the press, so that it is in place when the first move chooses the cursor.
    b.trascina->impostaCursoreDentro(Qt::SizeVerCursor);
    b.invia(QEvent::MouseButtonPress, Banco::riga(1));
    ASSERT_TRUE(b.trascina->attivo());
    // The press also makes the dragged row the current one.
    EXPECT_EQ(b.griglia->currentRow(), 1);
    EXPECT_TRUE(b.etichetta->isVisible());
    EXPECT_EQ(b.etichetta->text(), "C1  DESCR");
    // The label takes the size of the row it stands for: as high as the row and as wide as the
    // viewport.
    EXPECT_EQ(b.etichetta->height(), kAltezzaRiga);
    EXPECT_EQ(b.etichetta->width(), b.vp()->width());

    b.invia(QEvent::MouseMove, Banco::riga(3));
    // The label is centred on the pointer: for row 3 the pointer is at y = 70, so its top is at
    // 60.
    EXPECT_EQ(b.etichetta->y(), Banco::riga(3).y() - kAltezzaRiga / 2) << "the label follows the pointer";
    EXPECT_EQ(b.vp()->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(b.trascina->ultimaSotto(), 3);

    // A point above the viewport, where no drop is possible; the button is still held, so the drag
    // goes on.
    b.invia(QEvent::MouseMove, {50, -30});
    EXPECT_EQ(b.vp()->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(b.trascina->ultimaSotto(), 3) << "outside the viewport the last row under the pointer stays";
    // One entry for each move event, true inside the viewport and false outside; the press added
    // none.
    EXPECT_EQ(b.mossi, (std::vector<bool>{true, false}));

    b.invia(QEvent::MouseButtonRelease, {50, -30});
    // Qt keeps WA_SetCursor on while a widget has a cursor of its own, so this tells an unset
    // cursor from one merely set back to the arrow shape.
    EXPECT_FALSE(b.vp()->testAttribute(Qt::WA_SetCursor)) << "the drop gives the viewport its own cursor back";
    EXPECT_TRUE(b.spostamenti.empty());
}

} // namespace
