// Dragging a panel of a screen by its title label: it follows the mouse from the place it was
// picked up, stays inside its parent, and leaves every other control and the check on leaving
// a box as they were. Also on the price-index screen's export panel.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "market/ui/GesIndici.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/Schermata.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <ostream>
#include <vector>

inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }

namespace {

// A 400 x 300 screen with a box that has a check, a button, and a 120 x 80 panel at (50, 40)
// holding a title label, a plain label and a box of its own.
struct Piccola : Schermata {
    QLineEdit* txtCodice = new QLineEdit(this);
    QPushButton* cmdOk = new QPushButton("&OK", this);
    QFrame* pctPannello = new QFrame(this);
    QLabel* lbTitolo = new QLabel("TITOLO", pctPannello);
    QLabel* lbNota = new QLabel("nota", pctPannello);
    QLineEdit* txtPannello = new QLineEdit(pctPannello);
    int controlli = 0;
    int clic = 0;
    Piccola()
    {
        setFixedSize(400, 300);
        txtCodice->setGeometry(10, 250, 100, 24);
        cmdOk->setGeometry(300, 250, 80, 24);
        pctPannello->setGeometry(50, 40, 120, 80);
        auto* l = new QVBoxLayout(pctPannello);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(lbTitolo);
        l->addWidget(lbNota);
        l->addWidget(txtPannello);
        registraControllo(txtCodice, [this] {
            ++controlli;
            return true;
        });
        connect(cmdOk, &QPushButton::clicked, this, [this] { ++clic; });
    }
};

struct MuoviPannelloTest : ::testing::Test {
    Piccola s;
    void SetUp() override
    {
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        s.txtCodice->setFocus();
        QApplication::processEvents();
    }
    // Presses the left button at `dove` of control `w` and moves the mouse by each offset
    // in turn, all through the screen's window, as the window system delivers them; the
    // panel's place after each move is returned.
    std::vector<QPoint> trascina(QWidget* w, QPoint dove, const std::vector<QPoint>& passi, bool rilascia = true,
                                 Qt::MouseButton tasto = Qt::LeftButton)
    {
        QWindow* f = s.windowHandle();
        const QPoint inizio = w->mapTo(&s, dove);
        QTest::mousePress(f, tasto, {}, inizio);
        std::vector<QPoint> posti;
        for (const QPoint& p : passi) {
            QTest::mouseMove(f, inizio + p);
            posti.push_back(s.pctPannello->pos());
        }
        if (rilascia) QTest::mouseRelease(f, tasto, {}, inizio + (passi.empty() ? QPoint() : passi.back()));
        QApplication::processEvents();
        return posti;
    }
};

struct Caso {
    const char* nome;
    std::vector<QPoint> passi;  // offsets of the mouse from the press
    std::vector<QPoint> posti;  // the panel's place after each
};

TEST_F(MuoviPannelloTest, ThePanelFollowsTheMouseFromWhereItWasPickedUpInsideItsParent)
{
    const std::vector<Caso> casi = {
        {"follows each move", {{5, 0}, {30, 20}, {-10, 5}}, {{55, 40}, {80, 60}, {40, 45}}},
        {"stops at the right and bottom edges", {{330, 250}}, {{280, 220}}},
        {"stops at the left and top edges", {{-59, -44}}, {{0, 0}}},
        // Past an edge and back: the panel keeps to the mouse, not to where the edge held it.
        {"comes back with the mouse after an edge", {{-60, 0}, {-55, 0}, {10, 0}}, {{0, 40}, {0, 40}, {60, 40}}},
        {"to the very corner", {{230, 180}}, {{280, 220}}},
    };
    AbilitaSpostamento(s.pctPannello, s.lbTitolo);
    for (const Caso& c : casi) {
        s.pctPannello->move(50, 40);
        EXPECT_EQ(trascina(s.lbTitolo, {10, 5}, c.passi), c.posti) << c.nome;
        // Once let go, moving the mouse leaves the panel where it is.
        const QPoint lasciato = s.pctPannello->pos();
        QTest::mouseMove(s.windowHandle(), {200, 150});
        EXPECT_EQ(s.pctPannello->pos(), lasciato) << c.nome;
    }
}

TEST_F(MuoviPannelloTest, APanelLargerThanItsParentKeepsToTheTopLeftCorner)
{
    AbilitaSpostamento(s.pctPannello, s.lbTitolo);
    s.pctPannello->setGeometry(20, 10, 450, 100);
    EXPECT_EQ(trascina(s.lbTitolo, {5, 5}, {{40, 30}, {-20, 60}}), (std::vector<QPoint>{{0, 40}, {0, 70}}));
}

TEST_F(MuoviPannelloTest, OnlyALeftPressOnTheHandleMovesThePanel)
{
    AbilitaSpostamento(s.pctPannello, s.lbTitolo);
    const QPoint fermo(50, 40);
    EXPECT_EQ(trascina(s.lbTitolo, {10, 5}, {{30, 30}}, true, Qt::RightButton), std::vector<QPoint>{fermo});
    EXPECT_EQ(trascina(s.lbNota, {10, 5}, {{30, 30}}), std::vector<QPoint>{fermo}) << "another label of the panel";
    EXPECT_EQ(trascina(s.txtPannello, {10, 5}, {{30, 30}}), std::vector<QPoint>{fermo}) << "a box of the panel";
    // A mouse passing over the handle with no button held.
    QTest::mouseMove(s.windowHandle(), s.lbTitolo->mapTo(&s, QPoint(10, 5)));
    QTest::mouseMove(s.windowHandle(), s.lbTitolo->mapTo(&s, QPoint(40, 25)));
    EXPECT_EQ(s.pctPannello->pos(), fermo);
}

TEST_F(MuoviPannelloTest, WithoutAHandleThePanelAndItsPlainLabelsDragItButNotItsBox)
{
    AbilitaSpostamento(s.pctPannello);
    AbilitaSpostamento(s.pctPannello);  // again: still one move per move of the mouse
    EXPECT_EQ(trascina(s.pctPannello, {1, 1}, {{10, 10}}), (std::vector<QPoint>{{60, 50}})) << "the background";
    EXPECT_EQ(trascina(s.lbNota, {3, 3}, {{-20, 5}}), (std::vector<QPoint>{{40, 55}})) << "a plain label inside";
    EXPECT_EQ(trascina(s.txtPannello, {3, 3}, {{30, 30}}), (std::vector<QPoint>{{40, 55}})) << "the box keeps its mouse";
}

TEST_F(MuoviPannelloTest, OtherButtonsAndTheCheckOnLeavingABoxAreUnaffected)
{
    AbilitaSpostamento(s.pctPannello, s.lbTitolo);
    trascina(s.lbTitolo, {10, 5}, {{30, 20}});
    ASSERT_EQ(s.pctPannello->pos(), QPoint(80, 60));
    // The press took neither the focus nor the skip of a command press: leaving the box is
    // checked as usual.
    EXPECT_EQ(QApplication::focusWidget(), s.txtCodice);
    EXPECT_EQ(s.controlli, 0);
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_EQ(s.controlli, 1);
    // A button of the screen still clicks, and moving over it with the button held after a
    // press on it moves no panel.
    QTest::mouseClick(s.cmdOk, Qt::LeftButton);
    EXPECT_EQ(s.clic, 1);
    trascina(s.cmdOk, {10, 10}, {{-200, -150}});
    EXPECT_EQ(s.pctPannello->pos(), QPoint(80, 60));
}

// The price-index screen's export panel is dragged by its title bar and stays on the screen.
TEST(MuoviPannelloGesIndici, TheExportPanelFollowsItsTitleBarInsideTheScreen)
{
    DatiDiProva dati;
    RispostaScriptata risposte;
    gLarghezzaSchermo = 20000;
    gAltezzaSchermo = 15000;
    gAltezzaMdi = 9000;
    gOperatore = QStringLiteral("PROVA");
    gIniComune = dati.iniComune();
    gDirDati = dati.dirDati();
    gCodFunzione = 10;
    gNumErrore = 0;
    GesIndici s;
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    QTest::mouseClick(s.findChild<QPushButton*>("CmdExp"), Qt::LeftButton);
    auto* pannello = s.findChild<QWidget*>("pctExport");
    auto* titolo = s.findChild<QWidget*>("lbStampe");
    ASSERT_TRUE(pannello && titolo && pannello->isVisible());
    const QPoint prima = pannello->pos();
    QWindow* f = s.windowHandle();
    const QPoint presa = titolo->mapTo(&s, QPoint(5, 5));
    QTest::mousePress(f, Qt::LeftButton, {}, presa);
    QTest::mouseMove(f, presa + QPoint(15, 10));
    EXPECT_EQ(pannello->pos(), prima + QPoint(15, 10));
    const QPoint angolo = s.rect().bottomRight();
    QTest::mouseMove(f, angolo);
    EXPECT_EQ(pannello->geometry().bottomRight(), angolo);
    QTest::mouseRelease(f, Qt::LeftButton, {}, angolo);
    EXPECT_EQ(risposte.quanti(), 0);
}

} // namespace
