// The calendar dialog driven as the user does: keys on the calendar, clicks on its buttons.
#include "app/Avvio.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/ui/Datario.h"
#include "platform/DataOle.h"
#include "platform/Profilo.h"
#include "platform/ui/Schermo.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {
// Each test starts from the same globals, which the dialog both reads and writes: today pinned to
// 15 June 2005, the calendar on 10 March 2005, period 4 and default year 2004. The expected values
// further down are worked out from these, so a change here has to be carried through the tests.
struct DatarioTest : ::testing::Test {
    DatiDiProva dati{false};
    RispostaScriptata risposte;
    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        ImpostaOggi(QDate(2005, 6, 15));
        gDataCalendario = DataOle(2005, 3, 10);
        gPeriodo = 4;
        gAnnoPeriodo = 0;
        gAnnoDefault = 2004;
        // One blank, not an empty text, is the starting value; the refusal test compares against
        // it to prove that a wrong date never reached this global.
        gDataPersonalizza = " ";
    }
    // The pinned day lives outside the fixture, so it is replaced by a null QDate instead of being
    // left behind for later tests.
    void TearDown() override { ImpostaOggi(QDate()); }
    // The default "?" tells a key that was never written from one written empty: a confirmed
    // dialog leaves datarendim as "", an untouched ini gives "?".
    QString ini(const char* chiave) { return GetPrivateProfileString("PARAMETRI", chiave, "?", gIniProgramma); }
    static void clic(QDialog* d, const char* nome)
    {
        // The lookup uses the common base class, so one helper serves push buttons and option
        // buttons alike.
        auto* b = d->findChild<QAbstractButton*>(nome);
        // On an option button the click lands on its circle, not in the empty stretch beside it.
        if (qobject_cast<QRadioButton*>(b)) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        else QTest::mouseClick(b, Qt::LeftButton);
    }
    static void tasto(QDialog* d, Qt::Key k)
    {
        // The key goes to the table view inside the calendar, because that inner view handles the
        // day navigation.
        QTest::keyClick(d->findChild<QCalendarWidget*>("Calendar1")->findChild<QTableView*>(), k);
    }
    // Types the text into the option-6 date box of the active dialog; the box keeps the focus.
    static QLineEdit* scriviDataRend(QDialog* d, const char* testo)
    {
        auto* box = d->findChild<QLineEdit*>("TDataRend");
        // A widget has the keyboard focus only while its window is the active one, so the dialog
        // is activated before setFocus; otherwise the later hasFocus checks would mean nothing.
        d->activateWindow();
        QApplication::setActiveWindow(d);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, testo);
        return box;
    }
    // Shows a Datario and drives it with passo.
    int apri(ModaleScriptata::Passo passo)
    {
        ModaleScriptata modali;
        // The step has to be queued before MostraModale, which runs the dialog and returns only
        // when it is over.
        modali.poi(std::move(passo));
        Datario d;
        return MostraModale(&d);
    }
};
} // namespace

TEST_F(DatarioTest, ConfirmReturnsThePickedDateAndWritesTheIni)
{
    apri([](QDialog* d) {
        tasto(d, Qt::Key_Right); // one day on
        tasto(d, Qt::Key_Down);  // one week on
        EXPECT_EQ(d->findChild<QPushButton*>("Cmd_esci")->text(), "&CONFERMA");
        clic(d, "Cmd_esci");
        return d->result();
    });
    // From 10 March, Right gives the 11th and Down adds seven days, hence the 18th.
    EXPECT_EQ(gDataCalendario, DataOle(2005, 3, 18));
    EXPECT_EQ(ini("DataDefaultTmp"), "-1"); // no remembered date
    // Empty instead of "?" shows that confirming writes the key even when no personalisation date
    // was typed.
    EXPECT_EQ(ini("datarendim"), "");
    EXPECT_FALSE(gPeriodoVariato);
}

TEST_F(DatarioTest, OggiIsHiddenOnTodayAndReturnsTodayWithoutWritingTheIni)
{
    // The calendar starts on the pinned today, so the button is hidden at first; Left moves to 14
    // June and brings it up, and clicking it returns the 15th.
    gDataCalendario = DataOle(2005, 6, 15);
    apri([](QDialog* d) {
        EXPECT_FALSE(d->findChild<QPushButton*>("Cmd_oggi")->isVisible());
        tasto(d, Qt::Key_Left);
        EXPECT_TRUE(d->findChild<QPushButton*>("Cmd_oggi")->isVisible());
        clic(d, "Cmd_oggi");
        return d->result();
    });
    EXPECT_EQ(gDataCalendario, DataOle(2005, 6, 15));
    EXPECT_EQ(ini("DataDefaultTmp"), "?");
}

TEST_F(DatarioTest, OptionOneClosesAtOnceOptionThreeShowsTheYears)
{
    apri([](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("Option1(4)")->isChecked());
        // The caption is built from the pinned day: 1 January of the year of 15 June 2005. The
        // last entry of the year list below, 2005, follows from the same date.
        EXPECT_EQ(d->findChild<QRadioButton*>("Option1(2)")->text(), "Dal 01/01/2005");
        EXPECT_FALSE(d->findChild<QComboBox*>("Combo1")->isVisible());
        clic(d, "Option1(3)");
        EXPECT_TRUE(d->isVisible());
        auto* anni = d->findChild<QComboBox*>("Combo1");
        EXPECT_TRUE(anni->isVisible());
        EXPECT_EQ(anni->currentText(), "2004"); // gAnnoDefault
        EXPECT_EQ(anni->itemText(0), "1980");
        EXPECT_EQ(anni->itemText(anni->count() - 1), "2005");
        // No CONFERMA is needed here: taking this option closes the dialog by itself, while option
        // 3 above left it open to let a year be chosen.
        clic(d, "Option1(1)");
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    EXPECT_EQ(gPeriodo, 1);
    EXPECT_TRUE(gPeriodoVariato);
    // Choosing a period leaves the calendar date where it was.
    EXPECT_EQ(gDataCalendario, DataOle(2005, 3, 10));
}

TEST_F(DatarioTest, NestedCalendarHasNoFrameAndWritesNothing)
{
    apri([](QDialog* d) {
        clic(d, "Cmd_esci");
        return d->result();
    }); // writes DataDefaultTmp
    // The first, ordinary opening has written this key; a recognisable 7 now replaces its value,
    // so that any write by the nested calendar would show.
    WritePrivateProfileString("PARAMETRI", "DataDefaultTmp", "7", gIniProgramma);
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        EXPECT_FALSE(d->findChild<QGroupBox*>("Frame1")->isVisible());
        tasto(d, Qt::Key_Right);
        clic(d, "Cmd_esci");
        return d->result();
    });
    Datario d;
    // The mode has to be set before the dialog is shown, which is why apri, with its own Datario
    // inside, is not used here.
    d.Modo = -55;
    MostraModale(&d);
    // The first opening confirmed 10 March unchanged, so one Right gives the 11th: the nested
    // calendar still returns its date through the global.
    EXPECT_EQ(gDataCalendario, DataOle(2005, 3, 11));
    EXPECT_EQ(ini("DataDefaultTmp"), "7");
}

TEST_F(DatarioTest, AddingRememberedDatesKeepsTheListInOrderWithoutDuplicates)
{
    WritePrivateProfileString("PARAMETRI", "Date", "01/02/03|bah|05/06/04", gIniProgramma);
    // The cases run in order on one ini, each starting from the list the one before left. The
    // first finds 05/06/04 present, so even the unreadable "bah" survives; the second rewrites the
    // list, which drops "bah" and closes each date with a bar; the third adds to that result.
    struct Caso {
        int giorno; // date typed into the list's text before ">"
        const char* lista;
    } casi[] = {
        {DataOle(2004, 6, 5), "01/02/03|bah|05/06/04"},        // already there: the list is not written
        {DataOle(2002, 1, 1), "01/01/02|01/02/03|05/06/04|"},  // earlier than all: first
        {DataOle(2005, 1, 1), "01/01/02|01/02/03|05/06/04|01/01/05|"}, // later than all: last
    };
    for (const Caso& c : casi) {
        apri([&](QDialog* d) {
            auto* lista = d->findChild<QComboBox*>("cmbDate");
            lista->setEditText(DaDataOle(c.giorno).toString("dd/MM/yy"));
            // The click on cmdData opens a second modal dialog and does not return until that one
            // ends, so its script must be in place beforehand, inside the step of the outer
            // dialog.
            ModaleScriptata annidato;
            annidato.poi([](QDialog* n) {
                clic(n, "Cmd_esci"); // the nested calendar starts on the typed date
                return n->result();
            });
            clic(d, "cmdData");
            // Index 0 is expected in all three cases, even for 01/01/05, which ends up last in the
            // ini.
            EXPECT_EQ(lista->currentIndex(), 0);
            // The outer dialog is cancelled, so the list checked below is stored without CONFERMA
            // being pressed.
            d->reject();
            return 0;
        });
        EXPECT_EQ(ini("Date"), c.lista);
    }
}

TEST_F(DatarioTest, ErasingTheListTextRemovesTheItemClicked)
{
    WritePrivateProfileString("PARAMETRI", "Date", "01/02/03|05/06/04|07/08/04|", gIniProgramma);
    // Index 9 points past the three stored dates, to show that a stale index is tolerated.
    WritePrivateProfileString("PARAMETRI", "DataDefaultTmp", "9", gIniProgramma);
    apri([](QDialog* d) {
        auto* lista = d->findChild<QComboBox*>("cmbDate");
        EXPECT_EQ(lista->currentIndex(), -1); // an index beyond the list selects nothing
        lista->setCurrentIndex(2);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand to stand for the click on 07/08/04.
        emit lista->activated(2);
        lista->lineEdit()->selectAll();
        QTest::keyClick(lista->lineEdit(), Qt::Key_Delete);
        EXPECT_EQ(lista->count(), 2);
        EXPECT_EQ(lista->currentIndex(), 0);
        clic(d, "Cmd_esci");
        return d->result();
    });
    EXPECT_EQ(ini("Date"), "01/02/03|05/06/04|");
    // After the removal the selection falls back to the first date, and confirming stores that
    // index in place of the 9.
    EXPECT_EQ(ini("DataDefaultTmp"), "0");
}

TEST_F(DatarioTest, WrongPersonalisationDateIsRefusedAndAGoodOneKept)
{
    apri([this](QDialog* d) {
        auto* box = scriviDataRend(d, "32/13/05");
        // The answer is queued before Tab, because the message comes up while the box is losing
        // the focus.
        risposte.poi(MbRisposta::Ok, "DATA PERSONALIZZA PORTAFOGLIO ERRATA");
        QTest::keyClick(box, Qt::Key_Tab);
        // Pending events are run first, so that a focus change still in the queue is done before
        // the focus is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_TRUE(box->hasFocus());
        box->clear();
        QTest::keyClicks(box, "10/10/02");
        clic(d, "Cmd_esci");
        return d->result();
    });
    EXPECT_EQ(ini("datarendim"), "10/10/02");
    EXPECT_EQ(gDataPersonalizza, "10/10/02");
}

TEST_F(DatarioTest, WrongPersonalisationDateLeftByAClickOrAKeyIsNeverStored)
{
    // Whatever takes the dialog away from the wrong date, the date is refused first and
    // nothing of the dialog acts: no close, no option taken, no ini written.
    struct Caso {
        const char* nome;
        std::function<void(QDialog*, QLineEdit*)> azione;
    };
    const Caso casi[] = {
        {"click on CONFERMA", [](QDialog* d, QLineEdit*) { clic(d, "Cmd_esci"); }},
        {"click on an option that closes", [](QDialog* d, QLineEdit*) { clic(d, "Option1(1)"); }},
        {"click on the option that stays", [](QDialog* d, QLineEdit*) { clic(d, "Option1(3)"); }},
        {"click on the nested calendar's button", [](QDialog* d, QLineEdit*) { clic(d, "cmdData"); }},
        {"accelerator of CONFERMA", [](QDialog*, QLineEdit* box) {
             // Alt+C is the mnemonic of "&CONFERMA". Qt answers a button's shortcut with an
             // animated click that releases a moment later, so the wait gives the click time to
             // arrive.
             QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
             QTest::qWait(300);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // This local object hides the fixture's member, so the count of one message below holds
        // for each case separately.
        RispostaScriptata risposte;
        bool aperto = false;
        bool fuoco = false;
        QString opzione;
        apri([&](QDialog* d) {
            auto* box = scriviDataRend(d, "32/13/05");
            risposte.poi(MbRisposta::Ok, "DATA PERSONALIZZA PORTAFOGLIO ERRATA");
            c.azione(d, box);
            QCoreApplication::processEvents();
            // The state is copied out while the dialog exists; apri destroys it on return, and the
            // checks come after that.
            aperto = d->isVisible();
            fuoco = box->hasFocus();
            // The year list is visible only once option 3 is taken, so it serves as the sign that
            // the click on that option took effect.
            opzione = d->findChild<QComboBox*>("Combo1")->isVisible() ? "anni" : "";
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().testo, "DATA PERSONALIZZA PORTAFOGLIO ERRATA");
        EXPECT_TRUE(aperto);
        EXPECT_TRUE(fuoco) << "the focus goes back to the date";
        EXPECT_EQ(opzione, "") << "the option was not taken";
        EXPECT_EQ(gPeriodo, 4);
        EXPECT_FALSE(gPeriodoVariato);
        EXPECT_EQ(ini("datarendim"), "?");
        EXPECT_EQ(gDataPersonalizza, " ");
    }
}

TEST_F(DatarioTest, TheDialogIsCentredOnceItsSizeIsFinal)
{
    gLarghezzaSchermo = 20000;
    gAltezzaSchermo = 15000;
    for (int periodo : {4, -99}) {
        SCOPED_TRACE(periodo);
        gPeriodo = periodo;
        QPoint posto, atteso;
        apri([&](QDialog* d) {
            posto = d->pos();
            // Screen sizes are in twips and positions in pixels, so the halving is done in twips
            // and then converted. At 15 twips to the pixel, a dialog 400 pixels high takes 6000 of
            // 15000 twips, leaving 4500 above it, or 300 pixels.
            atteso = QPoint(PixelDaTwips((gLarghezzaSchermo - TwipsDaPixel(d->width())) / 2),
                            PixelDaTwips((gAltezzaSchermo - TwipsDaPixel(d->height())) / 2));
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(posto, atteso);
    }
}

TEST_F(DatarioTest, ImpostaDatePeriodoFillsAndLocksTheScreensBoxes)
{
    QLineEdit g1, m1, a1, g2, m2, a2;
    g2.setText("29");
    m2.setText("2");
    a2.setText("2004");
    gPeriodo = 1;
    ImpostaDatePeriodo(&g1, &m1, &a1, &g2, &m2, &a2, 0, 0);
    // With period 1 the start is derived from the end date: the year that ends on 29 February 2004
    // begins on 1 March 2003. The typed month "2" also comes back as "02".
    EXPECT_EQ(QStringList({g1.text(), m1.text(), a1.text(), g2.text(), m2.text(), a2.text()}),
              QStringList({"01", "03", "2003", "29", "02", "2004"}));
    EXPECT_FALSE(g1.isEnabled());
    EXPECT_EQ(gDataCalendario, DataOle(2003, 3, 1));
    gPeriodo = 5;
    WritePrivateProfileString("PARAMETRI", "Date", "01/02/03|05/06/04|", gIniProgramma);
    WritePrivateProfileString("PARAMETRI", "DataDefaultTmp", "-1", gIniProgramma);
    ImpostaDatePeriodo(&g1, &m1, &a1, &g2, &m2, &a2, 0, 0);
    // The remembered index is -1, yet period 5 takes the first date of the list, with the
    // two-digit year 03 widened to 2003.
    EXPECT_EQ(g1.text() + m1.text() + a1.text(), "01022003");
    gPeriodo = -99;
    gDataCalendario = DataOle(2004, 7, 7);
    ImpostaDatePeriodo(&g1, &m1, &a1, &g2, &m2, &a2, 1, 0);
    // With 1 as the seventh argument the calendar date goes into the second group of boxes, and
    // the year box is open for typing again.
    EXPECT_EQ(g2.text() + m2.text() + a2.text(), "07072004");
    EXPECT_TRUE(a2.isEnabled());
}

TEST_F(DatarioTest, MonthAndDayNamesAreItalianWhateverTheSystemLanguage)
{
    const QLocale prima;
    // The C locale has English names, so Italian ones can only come from the dialog's own
    // settings. The previous default is put back once the dialog is over.
    QLocale::setDefault(QLocale::c());
    QString mese, giorno;
    apri([&](QDialog* d) {
        auto* c = d->findChild<QCalendarWidget*>("Calendar1");
        if (auto* b = c->findChild<QToolButton*>("qt_calendar_monthbutton")) mese = b->text();
        // The first row of the calendar's table holds the day names, Monday first.
        const auto* m = c->findChild<QTableView*>()->model();
        // Blank cells and cells that start with a digit are skipped, so a column of week numbers
        // would not be taken for a day name.
        for (int col = 0; col < m->columnCount() && giorno.isEmpty(); ++col) {
            const QString t = m->data(m->index(0, col)).toString();
            if (!t.isEmpty() && !t.at(0).isDigit()) giorno = t;
        }
        return int(QDialog::Rejected);
    });
    QLocale::setDefault(prima);
    EXPECT_EQ(mese.toLower(), "marzo");
    EXPECT_EQ(giorno.toLower().left(3), "lun");
}
