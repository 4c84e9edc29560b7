/*
 * Drives a small form with simulated keys and clicks and checks what the installed key handler,
 * the box filters and the selection rules make of them; key filters and form placement are also
 * checked by direct calls. Before each form test the fixture installs the handler, shows the form,
 * waits until it is active and puts the focus in txtCodice, because the results are read from the
 * focus widget. Effects outside the form go through global hooks such as gChiudiProgramma, which
 * the tests replace with counters. Those lambdas capture test objects, so they are reset when the
 * test is over.
 */
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The widgets are created in the order Enter is expected to walk them, since Qt chains the tab
// order by creation: reordering these members changes the focus the tests look for. The form is
// their parent and deletes them.
struct Prova : Schermata {
    QLineEdit* txtCodice = new QLineEdit(this);
    QComboBox* cboTipo = new QComboBox(this);
    QLineEdit* txtNome = new QLineEdit(this);
    QPushButton* cmdSalva = new QPushButton("&SALVA", this);
    QPushButton* cmdUscita = new QPushButton("&USCITA", this);
    // Counts clicks on cmdUscita, while ricerche counts calls of the look-up callback, so a test
    // can tell which path a key took.
    int uscite = 0;
    int ricerche = 0;
    Prova()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{txtCodice, cboTipo, txtNome, cmdSalva, cmdUscita}) l->addWidget(w);
        txtCodice->setObjectName("txtCodice");
        txtNome->setObjectName("txtNome");
        cboTipo->addItems({"A", "B"});
        setWindowTitle("Prova dei tasti");
        connect(cmdUscita, &QPushButton::clicked, this, [this] { ++uscite; });
        // Only txtCodice gets a look-up; txtNome stays without one as the contrasting case for F4.
        ImpostaRicerca(txtCodice, [this] { ++ricerche; });
    }
};

struct TastiTest : ::testing::Test {
    Prova s;
    int chiusure = 0;
    void SetUp() override
    {
        InstallaGestoreTasti();
        // Ending the program is replaced by a counter, so a confirmed forced exit leaves the test
        // process running.
        gChiudiProgramma = [this] { ++chiusure; };
        s.show();
        s.activateWindow();
        // QApplication::focusWidget() follows the active window, so without activation the focus
        // checks would mean nothing; a failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        s.txtCodice->setFocus();
        QApplication::processEvents();
    }
    // The hook captures the fixture, which is destroyed right after this, so it must not stay set.
    void TearDown() override { gChiudiProgramma = nullptr; }
};

TEST_F(TastiTest, EnterMovesOnAsTabAndUpDownMoveBetweenInputBoxes)
{
    QTest::keyClick(s.txtCodice, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.cboTipo);
    // Key_Enter with KeypadModifier is the keypad's Enter, a different Qt key from Key_Return;
    // both have to move on, here from the combo box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), s.txtNome);
    // Enter on the last box goes on to the button, but presses nothing.
    QTest::keyClick(s.txtNome, Qt::Key_Up);
    // The combo box counts as an input box for Up, though it is no QLineEdit.
    EXPECT_EQ(QApplication::focusWidget(), s.cboTipo);
    s.txtNome->setFocus();
    QTest::keyClick(s.txtNome, Qt::Key_Down);  // wraps past the buttons to the first box
    EXPECT_EQ(QApplication::focusWidget(), s.txtCodice);
    EXPECT_EQ(s.uscite, 0);
}

TEST_F(TastiTest, F2WithAnyModifierPressesUscita)
{
    // One press for each modifier state, so three clicks on cmdUscita are expected. Ctrl alone
    // must not be taken for the Ctrl+Alt forced exit, which chiusure would show.
    for (auto m : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        QTest::keyClick(s.txtCodice, Qt::Key_F2, m);
    }
    EXPECT_EQ(s.uscite, 3);
    EXPECT_EQ(chiusure, 0);
}

TEST_F(TastiTest, CtrlAltF2AsksAndEndsOnlyOnYes)
{
    RispostaScriptata risposte;
    // The answers are used in this order: the first Ctrl+Alt+F2 gets No and the second gets Yes,
    // each with the question text expected.
    risposte.poi(MbRisposta::No, "FINE DI KORVAN?").poi(MbRisposta::Yes, "FINE DI KORVAN?");
    QTest::keyClick(s.txtCodice, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(chiusure, 0);
    // After the No answer gRisposta holds 7 and the program hook has not been called.
    EXPECT_EQ(gRisposta, 7);
    EXPECT_EQ(risposte.ultimo().titolo, "USCITA FORZATA");
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNo);
    QTest::keyClick(s.txtCodice, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(chiusure, 1);
    // The forced exit goes past the form's own button, so cmdUscita is never clicked.
    EXPECT_EQ(s.uscite, 0);
    // The modifier flags still describe the last key once it has been handled: Ctrl and Alt on,
    // Shift off.
    EXPECT_TRUE(gTastoCtrl && gTastoAlt && !gTastoShift);
}

TEST_F(TastiTest, CompanionKeysCtrlFAndCtrlF8)
{
    QList<ModuloCompagno> avviati;
    int ricerche = 0;
    gLanciaModuloOpzionale = [&](ModuloCompagno m) { avviati << m; };
    // Counts only calls that receive the form itself; a call passing the focused box would add 0.
    gApriRicercaFile = [&](QWidget* w, const QString&) { ricerche += w == &s; };
    QTest::keyClick(s.txtCodice, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(s.txtCodice, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(s.txtCodice, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(avviati, QList<ModuloCompagno>({ModuloCompagno::Calcolatrice, ModuloCompagno::Sveglia}));
    EXPECT_EQ(ricerche, 1);
    // The letters of the shortcuts must not end up as text in the focused box.
    EXPECT_TRUE(s.txtCodice->text().isEmpty());
    // Ctrl+F8 works as a switch: the first press adds " !" to the title and the second gives back
    // the exact title.
    QTest::keyClick(s.txtCodice, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(s.windowTitle().endsWith(" !"));
    QTest::keyClick(s.txtCodice, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(s.windowTitle(), "Prova dei tasti");
    // Both hooks refer to locals of this test. The checks above are EXPECT, not ASSERT, so a
    // failed one still reaches this reset.
    gLanciaModuloOpzionale = nullptr;
    gApriRicercaFile = nullptr;
}

TEST_F(TastiTest, F4AndDoubleClickOpenTheLookUpOfALookUpBoxOnly)
{
    QTest::keyClick(s.txtCodice, Qt::Key_F4);
    QTest::mouseDClick(s.txtCodice, Qt::LeftButton);
    // One from F4 and one from the double click; F4 in txtNome then leaves the count at 2.
    EXPECT_EQ(s.ricerche, 2);
    s.txtNome->setFocus();
    QTest::keyClick(s.txtNome, Qt::Key_F4);
    EXPECT_EQ(s.ricerche, 2);
    // A box with a look-up is also told apart by its background colour.
    EXPECT_NE(s.txtCodice->palette().color(QPalette::Base), s.txtNome->palette().color(QPalette::Base));
}

TEST_F(TastiTest, CtrlRPutsBackTheTextTheBoxHadWhenItGotTheFocus)
{
    s.txtNome->setText(" Rossi ");
    s.txtNome->setFocus();
    SelezionaTesto(s.txtNome);
    // The remembered value is trimmed, so Ctrl+R later gives "Rossi" and not " Rossi " with its
    // blanks.
    EXPECT_EQ(gValorePrecedente, "Rossi");
    QTest::keyClicks(s.txtNome, "Bianchi");
    QTest::keyClick(s.txtNome, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(s.txtNome->text(), "Rossi");
}

TEST_F(TastiTest, ABoxEnteredByAClickSelectsItsTextAndASecondClickPlacesTheCaret)
{
    // A box cleared to a blank, as the entry screens clear theirs.
    s.txtNome->setText(" ");
    // The click falls 4 pixels from the right edge, well past the single blank, where a plain
    // click would only place the caret.
    QTest::mouseClick(s.txtNome, Qt::LeftButton, Qt::NoModifier, QPoint(s.txtNome->width() - 4, s.txtNome->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), s.txtNome);
    EXPECT_EQ(s.txtNome->selectedText(), " ");
    // Typing replaces the selected blank; without the selection the result would hold the blank as
    // well as "VAG".
    QTest::keyClicks(s.txtNome, "VAG");
    EXPECT_EQ(s.txtNome->text(), "VAG");
    // Already in the box, a click only moves the caret.
    QTest::mouseClick(s.txtNome, Qt::LeftButton, Qt::NoModifier, QPoint(2, s.txtNome->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(s.txtNome->hasSelectedText());
    EXPECT_EQ(s.txtNome->cursorPosition(), 0);
    // A read-only box keeps its caret where the click fell.
    s.txtCodice->setText("12345");
    s.txtCodice->setReadOnly(true);
    // The focus is still in txtNome, so this click does enter txtCodice, and yet a read-only box
    // selects nothing.
    QTest::mouseClick(s.txtCodice, Qt::LeftButton, Qt::NoModifier, QPoint(2, s.txtCodice->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(s.txtCodice->hasSelectedText());
}

TEST_F(TastiTest, BoxFiltersAndFullBoxMovesOn)
{
    InstallaFiltro(s.txtCodice, FiltraTastoMaiuscolo);
    s.txtCodice->setMaxLength(4);
    InstallaTabSeCampoPieno(s.txtCodice);
    // Three characters of four leave the focus where it is; the "c" fills the box and moves on to
    // cboTipo. The text comes out as "AB1C", in capitals.
    QTest::keyClicks(s.txtCodice, "ab1");
    EXPECT_EQ(QApplication::focusWidget(), s.txtCodice);
    QTest::keyClicks(s.txtCodice, "c");
    EXPECT_EQ(s.txtCodice->text(), "AB1C");
    EXPECT_EQ(QApplication::focusWidget(), s.cboTipo);

    InstallaFiltro(s.txtNome, FiltraTastoDecimale);
    s.txtNome->setFocus();
    // The x is dropped and the point becomes the separator in use: with a comma the box ends up
    // holding "-12,5".
    QTest::keyClicks(s.txtNome, "-1x2.5");
    EXPECT_EQ(s.txtNome->text(), QString("-12") + QString(SeparatoreDecimale()) + "5");
}

TEST(FiltriTasti, EachFilterKeepsOrDropsTheCodesItShould)
{
    // A filter changes the code through its reference and also returns it; 0 means the key is
    // dropped.
    struct Caso {
        int (*filtro)(int&);
        int tasto;
        int atteso;
    };
    const int sep = SeparatoreDecimale().unicode();
    // Picks whichever of comma and point is not in use, so the table can check that
    // FiltraTastoDecimale turns it into the one that is.
    const int altro = sep == ',' ? '.' : ',';
    const Caso casi[] = {
        {FiltraTastoMaiuscolo, 'a', 'A'}, {FiltraTastoMaiuscolo, 0xE0, 0xE0}, {FiltraTastoMaiuscolo, '5', '5'},
        {FiltraTastoMaiuscolo, 8, 8},     {FiltraTastoCifre, 'a', 0},         {FiltraTastoCifre, '.', 0},
        {FiltraTastoCifre, 13, 0},        {FiltraTastoCifre, 8, 8},           {FiltraTastoCifre, 3, 3},
        {FiltraTastoCifre, 22, 22},       {FiltraTastoCifre, 18, 18},         {FiltraTastoCifre, '7', '7'},
        {FiltraTastoDecimale, altro, sep}, {FiltraTastoDecimale, sep, sep},   {FiltraTastoDecimale, '-', '-'},
        {FiltraTastoDecimale, 'e', 0},    {FiltraTastoData, '/', '/'},        {FiltraTastoData, '-', 0},
        {FiltraTastoPercento, '%', '%'},  {FiltraTastoPercento, '.', '.'},    {FiltraTastoPercento, ',', 0},
    };
    for (const auto& c : casi) {
        // The filter writes to its argument, so it works on a copy and c.tasto stays intact for
        // the failure message.
        int t = c.tasto;
        EXPECT_EQ(c.filtro(t), c.atteso) << c.tasto;
        EXPECT_EQ(t, c.atteso) << c.tasto;
    }
}

TEST_F(TastiTest, InvioComeTabMovesOnForEnterOnlyAndKeepsTheKey)
{
    // Called directly, with no key event. Code 65 leaves the focus alone; 13 moves it on but is
    // still returned as 13, not 0.
    EXPECT_EQ(InvioComeTab(65), 65);
    EXPECT_EQ(QApplication::focusWidget(), s.txtCodice);
    EXPECT_EQ(InvioComeTab(13), 13);
    EXPECT_EQ(QApplication::focusWidget(), s.cboTipo);
}

TEST(Posizionamento, OverTheServicesAnchorCentredAcrossAndKeptWithinTheLimits)
{
    gLarghezzaSchermo = 19500;
    gAltezzaSchermo = 15000;
    QWidget f;
    f.resize(PixelDaTwips(3000), PixelDaTwips(1500));
    f.move(7, 9);
    // No widget named "Servizi" exists yet, so the form must keep its place.
    PosizionaSuServizi(&f);
    EXPECT_EQ(f.pos(), QPoint(7, 9)) << "without the anchor the form stays";

    QWidget servizi;
    servizi.setObjectName("Servizi");
    servizi.resize(PixelDaTwips(6000), PixelDaTwips(4500));
    struct Caso {
        QPoint anchor;  // twips
        QPoint atteso;  // twips
    };
    // Across, 1500 + (6000 - 3000) / 2 = 3000. Down, 14000 + 1500 passes 15000, so the top becomes
    // 13500. To the right, 17400 + 1500 + 3000 passes 19500, so the left becomes 16500.
    const Caso casi[] = {
        {{1500, 3000}, {3000, 3000}},    // top as the anchor's, centred across it
        {{1500, 14000}, {3000, 13500}},  // would pass the bottom limit
        {{17400, 3000}, {16500, 3000}},  // would pass the right limit
    };
    for (const Caso& c : casi) {
        servizi.move(PixelDaTwips(c.anchor.x()), PixelDaTwips(c.anchor.y()));
        PosizionaSuServizi(&f);
        EXPECT_EQ(f.pos(), QPoint(PixelDaTwips(c.atteso.x()), PixelDaTwips(c.atteso.y()))) << c.anchor.x() << "," << c.anchor.y();
    }
}

TEST(Posizionamento, BelowTheMenuPulledUpAndCentredCutToTheScreen)
{
    // The limits are set 120 twips beyond the real screen; where no screen size is reported, the
    // height falls back to 9120.
    gLarghezzaSchermo = LarghezzaSchermoTwips() + 120;
    gAltezzaSchermo = LarghezzaSchermoTwips() > 0 ? AltezzaSchermoTwips() + 120 : 9120;
    QWidget f;
    f.resize(200, 100);
    PosizionaSottoMenu(&f);
    EXPECT_EQ(f.pos(), QPoint(PixelDaTwips(85), PixelDaTwips(660)));
    // Taller than the room below the menu: it ends 120 twips above the limit.
    f.resize(200, PixelDaTwips(gAltezzaSchermo) - 10);
    PosizionaSottoMenu(&f);
    EXPECT_EQ(f.y(), PixelDaTwips(gAltezzaSchermo - TwipsDaPixel(f.height()) - 120));

    if (LarghezzaSchermoTwips() > 0) {
        // A form 300 pixels wider than the screen is cut to the screen's width. Centred in a limit
        // 120 twips wider, it starts at 120 / 2 = 60.
        f.resize(PixelDaTwips(LarghezzaSchermoTwips()) + 300, 100);
        CentraForm(&f);
        EXPECT_EQ(TwipsDaPixel(f.width()), LarghezzaSchermoTwips());
        EXPECT_EQ(f.x(), PixelDaTwips(60));
    }
    int l = 100, a = 100;
    f.resize(300, 200);
    // Values of 100 must not shrink a form that is already 300 by 200.
    AllargaForm(&f, l, a);
    EXPECT_EQ(f.size(), QSize(300, 200));
}
} // namespace
