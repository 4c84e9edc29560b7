// Information windows and the update check.
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/InfoVersione.h"
#include "app/ModuliOpzionali.h"
#include "app/Utilita.h"
#include "app/ui/Aggiornamento.h"
#include "app/ui/DOSWIN.h"
#include "app/ui/EspMonB.h"
#include "app/ui/InfZelta.h"
#include "app/ui/frmKorvan.h"
#include "platform/Sistema.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
template <typename T>
T* trova(QWidget* w, const QString& nome)
{
    // A missing name is recorded as a failure but does not stop the test, so the null pointer
    // still reaches the caller; testo turns it into an empty text.
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}
QString testo(QWidget* w, const QString& nome)
{
    QLabel* l = trova<QLabel>(w, nome);
    return l ? l->text() : QString();
}
} // namespace

// ---- Version texts ----------------------------------------------------------------------------

TEST(Versione, UpdateCheckAndInformationLinesInTheirForms)
{
    InfoVersione v;
    v.maggiore = 6;
    v.minore = 12;
    v.revisione = 3;
    // Here all three numbers are padded to two digits, 6 becoming "06"; RigaVersione below pads
    // only the last two and writes "6.02.03".
    EXPECT_EQ(TestoVersioneAggiornamento(v), QStringLiteral("06.12.03"));
    v.minore = 2;
    EXPECT_EQ(TestoVersioneAggiornamento(v), QStringLiteral("06.02.03"));

    QTemporaryDir dir;
    const QString exe = dir.path() + QStringLiteral("/tarsendo");
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QFile can set a file time only while the file is open, so this comes before close; the fixed
    // time makes the expected line exact.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2004, 3, 5), QTime(10, 22, 5)), QFileDevice::FileModificationTime));
    f.close();
    // The date part keeps the blank that follows it.
    EXPECT_EQ(RigaVersione(exe, v), QStringLiteral("Versione:  6.02.03  del  05/03/2004   ore  10:22:05"));
    // For a file that does not exist the version is still shown and the date and time are left
    // empty, with their captions and blanks in place.
    EXPECT_EQ(RigaVersione(exe + QStringLiteral("x"), v), QStringLiteral("Versione:  6.02.03  del    ore  "));
}

// ---- The update check ------------------------------------------------------------------------

struct AggiornamentoTest : ::testing::Test {
    void SetUp() override
    {
        // The once-per-run flag is a global that outlives a test, so without this reset the
        // outcome would depend on which test ran first.
        gAggiornamentoFatto = false;
        gEsitoAggiornamento = 0;
    }
};

TEST_F(AggiornamentoTest, AtStartUpItRunsOnceAndShowsNothingAskedForItShowsTheVersionTwice)
{
    ModaleScriptata modali;
    VerificaAggiornamenti(false);
    EXPECT_TRUE(modali.mostrate().isEmpty());
    EXPECT_TRUE(gAggiornamentoFatto);
    EXPECT_EQ(gEsitoAggiornamento, -1);

    // Once per run: a second activation does not even load the window.
    gEsitoAggiornamento = 5;
    VerificaAggiornamenti(false);
    EXPECT_EQ(gEsitoAggiornamento, 5);

    QString caption, v0, v1, exe, mess;
    // The texts are copied while the window is open and compared after it has closed. The click on
    // the button must hide the window before the step ends.
    modali.poi([&](QDialog* d) {
        caption = d->windowTitle();
        v0 = testo(d, QStringLiteral("lbVersion(0)"));
        v1 = testo(d, QStringLiteral("lbVersion(1)"));
        exe = testo(d, QStringLiteral("lbExe"));
        mess = testo(d, QStringLiteral("lbMess(0)"));
        QTest::mouseClick(trova<QPushButton>(d, QStringLiteral("cmdOK(0)")), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    // A check asked for by the user goes ahead although the flag is already set by the one at
    // start-up.
    VerificaAggiornamenti(true);
    EXPECT_EQ(modali.mostrate(), QStringList{QStringLiteral("Aggiorna")});
    EXPECT_EQ(caption, QStringLiteral("PROGRAMMA AGGIORNATO"));
    EXPECT_EQ(v0, TestoVersioneAggiornamento());
    EXPECT_EQ(v1, v0);
    EXPECT_EQ(exe, NomeEseguibile().trimmed().toUpper());
    EXPECT_EQ(mess, QStringLiteral("La versione in uso è la più aggiornata"));
}

// ---- frmKorvan -------------------------------------------------------------------------------

TEST_F(AggiornamentoTest, ProgramInformationShowsTheVersionLineAndItsClicksOpenTheirWindows)
{
    // This window is shown with show() and not as a modal dialog, so the test clicks on it
    // directly; only the windows it opens need scripted steps.
    frmKorvan f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QString eseguibile = CartellaEseguibile() + NomeEseguibile();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KORVAN - CONTROLLO ATTIVITA' CLIENTI"));
    // The path is shown in lower case here, while the version line is built from the path as it
    // stands, since the file has to be found to read its date.
    EXPECT_EQ(testo(&f, QStringLiteral("Nome")), eseguibile.toLower());
    const QString riga = testo(&f, QStringLiteral("Versione"));
    EXPECT_EQ(riga, RigaVersione(eseguibile));
    // The expected date is read from the executable itself, so the check holds for whatever day
    // the program was built.
    const QString data = QFileInfo(eseguibile).lastModified().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(riga.startsWith(QStringLiteral("Versione:  ") + QString::number(VersioneProgramma().maggiore) +
                                QLatin1Char('.')));
    EXPECT_TRUE(riga.contains(QStringLiteral("  del  ") + data + QStringLiteral("   ore  "))) << riga.toStdString();
    EXPECT_EQ(testo(&f, QStringLiteral("Commenti")), QStringLiteral("DataBase di ACCESS "));
    EXPECT_EQ(testo(&f, QStringLiteral("Produttore")), QStringLiteral("    ") + VersioneProgramma().produttore);

    ModaleScriptata modali;
    // Two steps are queued, one for each label clicked below, and are used up in that order; each
    // returns without touching its window.
    modali.poi([](QDialog* d) { return d->result(); }).poi([](QDialog* d) { return d->result(); });
    QTest::mouseClick(trova<QLabel>(&f, QStringLiteral("Versione")), Qt::LeftButton);
    QTest::mouseClick(trova<QLabel>(&f, QStringLiteral("Produttore")), Qt::LeftButton);
    EXPECT_EQ(modali.mostrate(), (QStringList{QStringLiteral("Aggiorna"), QStringLiteral("InfZelta")}));
    EXPECT_TRUE(f.isVisible());

    QTest::mouseClick(trova<QPushButton>(&f, QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

// ---- InfZelta --------------------------------------------------------------------------------

struct ZeltaTest : ::testing::Test {
    // Each test finds the companion's path in its own ini and has program starts, message boxes
    // and modal windows under the control of the support objects. The function code and error
    // number are cleared because the tests check them afterwards.
    DatiDiProva dati{false};
    ProgrammiRegistrati programmi;
    RispostaScriptata risposte;
    ModaleScriptata modali;
    const QString sistema = QStringLiteral("/opt/suite/infosis");
    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        // The button finds the program to start through this ini entry, so the start recorded in
        // the first test must carry exactly this path.
        dati.ini(QStringLiteral("APPLICATIVI"), kModuloSistema, sistema);
        gCodFunzione = 0;
        gNumErrore = 0;
    }
};

TEST_F(ZeltaTest, SystemButtonStartsTheCompanion)
{
    InfZelta z;
    z.show();
    QTest::mouseClick(trova<QPushButton>(&z, QStringLiteral("Command2")), Qt::LeftButton);
    // ASSERT and not EXPECT, because the next line reads element 0 and must not run on an empty
    // list.
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, sistema);
    EXPECT_TRUE(modali.mostrate().isEmpty());
    EXPECT_EQ(gNumErrore, 0);
}

TEST_F(ZeltaTest, SystemProgramThatCannotStartGivesWayToTheWindowsVersion)
{
    // The start is made to fail, which leads to the message and then to the DOSWIN window, so both
    // an answer and a modal step are prepared before the click.
    programmi.falliscePer(sistema);
    risposte.poi(MbRisposta::Ok, QStringLiteral("  NON TROVATO"));
    QString vwin;
    modali.poi([&](QDialog* d) {
        vwin = testo(d, QStringLiteral("Vwin"));
        return 0;
    });
    InfZelta z;
    z.show();
    QTest::mouseClick(trova<QPushButton>(&z, QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(modali.mostrate(), QStringList{QStringLiteral("DOSWIN")});
    EXPECT_EQ(gCodFunzione, 82);
    EXPECT_EQ(vwin, VersioneWindows());
    // The failed start leaves no error number behind once the fallback window has been shown.
    EXPECT_EQ(gNumErrore, 0);
}

// ---- DOSWIN ----------------------------------------------------------------------------------

TEST(Doswin, DotsKeepComingUntilTheButtonIsPressedAndTheClickCloses)
{
    // The function code is set before the window is built; 82 is also the value the InfZelta
    // button leaves when it opens this window.
    gCodFunzione = 82;
    DOSWIN d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("VERSIONE WINDOWS"));
    // The wait runs the event loop, which lets the dots be drawn, and ends as soon as 20 are there
    // or after two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.puntiDisegnati() >= 20; }, 2000));
    EXPECT_TRUE(d.animazioneAttiva());
    // The window stays responsive while drawing: the panel is no longer plain yellow.
    const QImage& img = d.disegno();
    bool colorato = false;
    // The scan stops at the first pixel that differs from the plain background, so one visible dot
    // is enough.
    for (int y = 0; y < img.height() && !colorato; ++y)
        for (int x = 0; x < img.width() && !colorato; ++x) colorato = img.pixel(x, y) != qRgb(255, 255, 192);
    EXPECT_TRUE(colorato);

    // Pressed on the button and released elsewhere: the drawing stops, the window stays.
    auto* uscita = trova<QPushButton>(&d, QStringLiteral("Command1"));
    QTest::mousePress(uscita, Qt::LeftButton);
    // A release outside the button emits no clicked signal, so the press alone must have stopped
    // the dots, and nothing closes the window.
    QTest::mouseRelease(uscita, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(d.animazioneAttiva());
    const int punti = d.puntiDisegnati();
    // Events are run for 50 ms, long enough for a drawing still active to add dots and change the
    // count.
    QTest::qWait(50);
    EXPECT_EQ(d.puntiDisegnati(), punti);
    EXPECT_TRUE(d.isVisible());

    QTest::mouseClick(uscita, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

// ---- EspMonB ---------------------------------------------------------------------------------

TEST(EspMonBTest, ShowsTheBaseCurrencyAndClosesAfterOneSecond)
{
    const QString prima = gValutaBase;
    gValutaBase = QStringLiteral("LIT");
    EspMonB e;
    // The global is put back right after construction, so the label can show LIT only if its text
    // is taken in the constructor.
    gValutaBase = prima;
    EXPECT_EQ(testo(&e, QStringLiteral("LbMonBase")), QStringLiteral("LIT"));
    QElapsedTimer t;
    // The clock starts before show, so the measured time cannot come out shorter than the time the
    // window was up.
    t.start();
    e.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isVisible(); }, 3000));
    // The lower limit is below a full second because Qt's ordinary timers may fire a few per cent
    // early.
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(e.result(), int(QDialog::Accepted));
}
