#include "platform/ui/Schermata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {
struct Piccola : Schermata {
    QLineEdit* txtCodice = new QLineEdit(this);
    QLineEdit* txtNome = new QLineEdit(this);
    QPushButton* cmdAnnulla = new QPushButton("&ANNULLA", this);
    int controlli = 0;
    bool esito = true;
    int attivazioni = 0;
    QList<int> anteprime;
    Piccola()
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(txtCodice);
        l->addWidget(txtNome);
        l->addWidget(cmdAnnulla);
        registraControllo(txtCodice, [this] {
            ++controlli;
            return esito;
        });
    }

protected:
    bool keyPreview(QKeyEvent* e) override
    {
        anteprime << e->key();
        return e->key() == Qt::Key_F9;
    }
    void attivata() override { ++attivazioni; }
};

struct SchermataTest : ::testing::Test {
    Piccola s;
    void SetUp() override
    {
        Schermata::impostaGestoreTasti({});
        Schermata::impostaTastiComuni({});
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        s.txtCodice->setFocus();
        QApplication::processEvents();
    }
    void attendi() { QTest::qWait(20); }
};

TEST_F(SchermataTest, TabRunsTheCheckAndAFailedCheckGivesTheFocusBack)
{
    s.esito = false;
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    attendi();
    EXPECT_EQ(s.controlli, 1);
    EXPECT_EQ(QApplication::focusWidget(), s.txtCodice);
    s.esito = true;
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    attendi();
    EXPECT_EQ(s.controlli, 2);
    EXPECT_EQ(QApplication::focusWidget(), s.txtNome);
}

TEST_F(SchermataTest, MousePressOnACommandButtonSkipsOnlyThatCheck)
{
    s.esito = false;
    QTest::mouseClick(s.cmdAnnulla, Qt::LeftButton);
    attendi();
    EXPECT_EQ(s.controlli, 0);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdAnnulla);
    // The flag does not outlive the press: the next leaving of the box is checked.
    s.txtCodice->setFocus();
    attendi();
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    attendi();
    EXPECT_EQ(s.controlli, 1);
}

TEST_F(SchermataTest, WithoutTheSkipRuleAPressRunsTheCheckFirstAndAFailedOneKeepsTheButtonStill)
{
    s.impostaSaltoSuPressione(false);
    int premuto = 0;
    QObject::connect(s.cmdAnnulla, &QPushButton::clicked, &s, [&] { ++premuto; });
    struct Caso {
        bool esito;
        int premuto;
        QWidget* fuoco;
    };
    for (const Caso& c : {Caso{false, 0, s.txtCodice}, Caso{true, 1, s.cmdAnnulla}}) {
        SCOPED_TRACE(c.esito);
        s.txtCodice->setFocus();
        QApplication::processEvents();
        s.controlli = 0;
        premuto = 0;
        s.esito = c.esito;
        QTest::mouseClick(s.cmdAnnulla, Qt::LeftButton);
        EXPECT_EQ(s.controlli, 1) << "checked before the button acts";
        EXPECT_EQ(premuto, c.premuto);
        attendi();
        EXPECT_EQ(s.controlli, 1) << "and only once";
        EXPECT_EQ(QApplication::focusWidget(), c.fuoco);
    }
}

TEST_F(SchermataTest, ARuleSetForOneButtonHoldsOverTheScreens)
{
    // A screen whose exit button alone skips the check: the screen's rule off, the button's on;
    // and the reverse, a screen that skips with every button but one.
    auto* cmdEsci = new QPushButton("&USCITA", &s);
    s.layout()->addWidget(cmdEsci);
    cmdEsci->show();
    struct Caso {
        bool schermata;
        bool esci;
        int controlliAnnulla;
        int controlliEsci;
    };
    for (const Caso& c : {Caso{false, true, 1, 0}, Caso{true, false, 0, 1}}) {
        SCOPED_TRACE(c.schermata);
        s.impostaSaltoSuPressione(c.schermata);
        s.impostaSaltoSuPressione(cmdEsci, c.esci);
        s.esito = true;
        for (auto [pulsante, attesi] : {std::pair{static_cast<QWidget*>(s.cmdAnnulla), c.controlliAnnulla},
                                        std::pair{static_cast<QWidget*>(cmdEsci), c.controlliEsci}}) {
            s.txtCodice->setFocus();
            QApplication::processEvents();
            s.controlli = 0;
            QTest::mouseClick(pulsante, Qt::LeftButton);
            attendi();
            EXPECT_EQ(s.controlli, attesi) << pulsante->objectName().toStdString() << qPrintable(static_cast<QPushButton*>(pulsante)->text());
        }
    }
}

TEST_F(SchermataTest, SkipFlagSetBeforeALookUpSkipsTheNextCheck)
{
    s.saltaControllo();
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    attendi();
    EXPECT_EQ(s.controlli, 0);
    EXPECT_FALSE(s.controlloSaltato());
}

TEST_F(SchermataTest, KeysReachTheSharedHandlerThenThePreviewOnceEach)
{
    QList<int> condivisi;
    Schermata::impostaGestoreTasti([&](Schermata*, QKeyEvent* e) {
        condivisi << e->key();
        return e->key() == Qt::Key_F2;
    });
    QTest::keyClick(s.txtCodice, Qt::Key_F2);  // used by the shared handler: the screen never sees it
    QTest::keyClick(s.txtCodice, Qt::Key_F9);  // a key the box ignores travels up: still once
    QTest::keyClick(s.txtCodice, Qt::Key_A);
    EXPECT_EQ(condivisi, QList<int>({Qt::Key_F2, Qt::Key_F9, Qt::Key_A}));
    EXPECT_EQ(s.anteprime, QList<int>({Qt::Key_F9, Qt::Key_A}));
    EXPECT_EQ(s.txtCodice->text(), "a");
    // Escape does not close the screen.
    QTest::keyClick(s.txtCodice, Qt::Key_Escape);
    EXPECT_TRUE(s.isVisible());
    Schermata::impostaGestoreTasti({});
}

TEST_F(SchermataTest, ActivationFromInsideTheProgramOnlyNotAfterAMessageBox)
{
    const int prima = s.attivazioni;
    EXPECT_GE(prima, 1);  // the first showing
    // Another screen of the program closes: the screen is activated.
    {
        Piccola figlia;
        figlia.show();
        figlia.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&figlia));
        figlia.close();
    }
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_EQ(s.attivazioni, prima + 1);
    // A message box over it is no activation.
    auto* box = new QMessageBox(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok, &s);
    box->show();
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    box->close();
    delete box;
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_EQ(s.attivazioni, prima + 1);
    // Coming back from another program is none either.
    QEvent fuori(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &fuori);
    QEvent attiva(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&s, &attiva);
    EXPECT_EQ(s.attivazioni, prima + 1);
}
} // namespace

TEST_F(SchermataTest, FocusGivenBackByAFailedCheckDoesNotCheckTheBoxItLeaves)
{
    int controlliNome = 0;
    s.registraControllo(s.txtNome, [&] {
        ++controlliNome;
        return false;
    });
    s.esito = false;
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    attendi();
    EXPECT_EQ(s.controlli, 1);
    EXPECT_EQ(controlliNome, 0);
    EXPECT_EQ(QApplication::focusWidget(), s.txtCodice);
}

TEST_F(SchermataTest, SkipOfALookUpEndsWhenTheLookUpClosesWithoutLeavingTheBox)
{
    s.saltaControllo();
    {
        Piccola ricerca; // the look-up, over the box that keeps its focus
        ricerca.show();
        ricerca.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ricerca));
        ricerca.close();
    }
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.txtCodice->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s.txtCodice, Qt::Key_Tab);
    attendi();
    EXPECT_EQ(s.controlli, 1);
}

// Without a window manager the X server gives the focus back to the screen only at the next
// click, after the message box is gone: that is no activation, nor is any later click inside.
TEST_F(SchermataTest, AMessageBoxGoneBeforeTheClickThatGivesTheFocusBackIsNoActivation)
{
    const int prima = s.attivazioni;
    {
        QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok, &s);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.close();
    }
    QEvent attiva(QEvent::WindowActivate);
    for (int clic = 0; clic < 2; ++clic) {
        QCoreApplication::sendEvent(&s, &attiva);
        QTest::mouseClick(s.txtNome, Qt::LeftButton);
        attendi();
    }
    EXPECT_EQ(s.attivazioni, prima);
}

// A screen shown over this one closes: this one is activated once, right after the code that
// showed the other has run, whether the window system activates it then, later or never.
TEST_F(SchermataTest, AScreenClosedOverItActivatesItOnceAfterTheCodeThatShowedIt)
{
    const int prima = s.attivazioni;
    int dopoLaChiusura = -1;
    {
        Piccola figlia;
        figlia.setParent(&s, Qt::Dialog);
        figlia.show();
        figlia.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &figlia; ++i) QTest::qWait(10);
        ASSERT_EQ(QApplication::activeWindow(), &figlia);
        ASSERT_EQ(figlia.attivazioni, 1);
        figlia.close();
        dopoLaChiusura = s.attivazioni;
    }
    attendi();
    EXPECT_EQ(dopoLaChiusura, prima) << "not inside the code that closed the other screen";
    EXPECT_EQ(s.attivazioni, prima + 1);
    // The window system's own activation, now or at the next click, adds nothing.
    QEvent attiva(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&s, &attiva);
    QTest::mouseClick(s.txtNome, Qt::LeftButton);
    attendi();
    EXPECT_EQ(s.attivazioni, prima + 1);
}
