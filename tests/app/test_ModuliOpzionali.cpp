// Companion programs: one copy per company, found again by its recorded task id.
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/ModuliOpzionali.h"
#include "app/ui/Compagni.h"
#include "app/ui/Tasti.h"
#include "platform/Sistema.h"
#include "platform/ui/Schermata.h"
#include "support/DatiDiProva.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Asks LanciaModuloOpzionale for companion programs and checks which program was started, what the
// ini then holds and what the user was told. The recorder takes the place of real starts and
// answers whether a task still runs, and scripted answers take the place of the message boxes. The
// launch tests prepare the ini first, then launch, then compare the recorder with the HANDLE and
// DITTA keys kept under the module's name. A running copy is used again only when its task still
// runs the configured program and its stored company equals the one in [BASE].
const QString kCalc = QStringLiteral("/opt/suite/calcola");

struct ModuliTest : ::testing::Test {
    DatiDiProva dati{false};
    ProgrammiRegistrati programmi;
    RispostaScriptata risposte;
    void SetUp() override
    {
        // The ini() helper below reads through this global, so it must name the test's own file
        // before the first launch.
        gIniProgramma = dati.iniProgramma();
        gNumErrore = 0;
        dati.ini(QStringLiteral("APPLICATIVI"), kModuloCalcolatrice, kCalc);
        dati.ini(QStringLiteral("BASE"), QStringLiteral("DITTA"), QStringLiteral("D1"));
    }
    QString ini(const QString& sezione, const QString& chiave) const { return LeggiIni(gIniProgramma, sezione, chiave); }
};
} // namespace

TEST_F(ModuliTest, SecondRequestForTheSameCompanyFindsTheRunningCopy)
{
    LanciaModuloOpzionale(kModuloCalcolatrice);
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, kCalc);
    EXPECT_TRUE(programmi.avvii()[0].argomenti.isEmpty());
    // 4000 is the id the recorder gives to the first start. It is stored together with the
    // company, and the next request needs both to recognise the copy.
    EXPECT_EQ(ini(kModuloCalcolatrice, "HANDLE"), QStringLiteral("4000"));
    EXPECT_EQ(ini(kModuloCalcolatrice, "DITTA"), QStringLiteral("D1"));
    EXPECT_EQ(gNumErrore, 0);

    // The copy still runs the calculator: no second copy, and the check asked about it.
    LanciaModuloOpzionale(kModuloCalcolatrice);
    EXPECT_EQ(programmi.avvii().size(), 1);
    ASSERT_FALSE(programmi.controlli().isEmpty());
    // The question carries the path as well as the id, because an id alone would also match
    // another program that got the same number later.
    EXPECT_EQ(programmi.controlli().last(), qMakePair(qint64(4000), kCalc));
    EXPECT_EQ(ini(kModuloCalcolatrice, "HANDLE"), QStringLiteral("4000"));
    EXPECT_EQ(gNumErrore, 0);
}

TEST_F(ModuliTest, RecordedCopyThatIsNoLongerTheCompanionStartsANewOne)
{
    struct Caso {
        const char* nome;
        QString dittaModulo;  // company stored for the running copy
        QString programmaDelTask;  // what task 777 runs now ("" = ended)
    };
    // In the third case task 777 does run the calculator, but for D9 while [BASE] says D1, so it
    // is not this company's copy.
    const QList<Caso> casi = {
        {"ended", QStringLiteral("D1"), QString()},
        {"id reused by another program", QStringLiteral("D1"), QStringLiteral("/usr/bin/bash")},
        {"other company", QStringLiteral("D9"), kCalc},
    };
    for (const Caso& c : casi) {
        dati.ini(kModuloCalcolatrice, QStringLiteral("HANDLE"), QStringLiteral("777"));
        dati.ini(kModuloCalcolatrice, QStringLiteral("DITTA"), c.dittaModulo);
        programmi.attivo(777, c.programmaDelTask);
        // The recorder keeps the starts of the earlier cases, so each case counts from here.
        const auto prima = programmi.avvii().size();
        LanciaModuloOpzionale(kModuloCalcolatrice);
        ASSERT_EQ(programmi.avvii().size(), prima + 1) << c.nome;
        EXPECT_NE(ini(kModuloCalcolatrice, "HANDLE"), QStringLiteral("777")) << c.nome;
        EXPECT_EQ(ini(kModuloCalcolatrice, "DITTA"), QStringLiteral("D1")) << c.nome;
    }
}

TEST_F(ModuliTest, ParametersFollowTheNameAndTheTaskIdGoesUnderTheNameAlone)
{
    // The part after the bar is split like a command line: the quotes keep the two words together
    // as one argument and are dropped.
    LanciaModuloOpzionale(kModuloCalcolatrice + QStringLiteral("|-x \"due parole\""));
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, kCalc);
    EXPECT_EQ(programmi.avvii()[0].argomenti, (QStringList{QStringLiteral("-x"), QStringLiteral("due parole")}));
    EXPECT_EQ(ini(kModuloCalcolatrice, "HANDLE"), QStringLiteral("4000"));
}

TEST_F(ModuliTest, BlankPathLooksInTheProgramsOwnFolder)
{
    // SetUp writes a path for the calculator alone, so this name has none and the program is
    // looked for beside the executable.
    LanciaModuloOpzionale(kModuloSveglia);
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, CartellaEseguibile() + kModuloSveglia);
}

TEST_F(ModuliTest, FailedStartIsReportedAndLeavesTheIniAsItWas)
{
    // Neither value is one a successful start would write (4000 and D1), so any write made before
    // the failure would show.
    dati.ini(kModuloCalcolatrice, QStringLiteral("HANDLE"), QStringLiteral("777"));
    dati.ini(kModuloCalcolatrice, QStringLiteral("DITTA"), QStringLiteral("D7"));
    programmi.falliscePer(kCalc);
    // The answer is queued before the launch because the message comes up during the call.
    risposte.poi(MbRisposta::Ok);
    LanciaModuloOpzionale(kModuloCalcolatrice);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, kCalc + QStringLiteral("  NON TROVATO"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO"));
    EXPECT_EQ(gNumErrore, 1);
    EXPECT_EQ(ini(kModuloCalcolatrice, "HANDLE"), QStringLiteral("777"));
    EXPECT_EQ(ini(kModuloCalcolatrice, "DITTA"), QStringLiteral("D7"));
}

TEST_F(ModuliTest, MissingReminderProgramIsNotReported)
{
    const QString promemoria = QStringLiteral("/opt/suite/Vespelo");
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("VESPELO"), promemoria);
    programmi.falliscePer(promemoria);
    // No answer is queued: unlike the calculator's failed start, this one brings no message,
    // leaves the error number at 0 and stores no task id.
    LanciaModuloOpzionale(QStringLiteral("VESPELO"));
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_TRUE(ini(QStringLiteral("VESPELO"), "HANDLE").isEmpty());
}

TEST(ModuliOpzionaliOggetto, NameAndParametersSplitAtTheFirstBar)
{
    struct Caso {
        QString testo, nome, parametri;
    };
    for (const Caso& c : {Caso{"CALCOLA", "CALCOLA", ""}, Caso{"CALCOLA|", "CALCOLA", ""},
                          Caso{"SVEGLIA|a|b", "SVEGLIA", "a|b"}}) {
        ModuliOpzionali m;
        m.setNomeProceduraChiamata(c.testo);
        EXPECT_EQ(m.nome(), c.nome);
        EXPECT_EQ(m.parametri(), c.parametri);
    }
}

// ---- Through the common keys of a screen ----------------------------------------------------

TEST_F(ModuliTest, CtrlShiftCTwiceWithTheCalculatorOpenRunsOneCopy)
{
    InstallaGestoreTasti();
    // The screen's key handler reaches the launch through this hook.
    gLanciaModuloOpzionale = LanciaModuloCompagno;
    Schermata s;
    auto* box = new QLineEdit(&s);
    (new QVBoxLayout(&s))->addWidget(box);
    s.show();
    s.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the wait comes before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    box->setFocus();

    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Cleared before the ASSERT below, which leaves the function when it fails and would keep the
    // hook set for later tests.
    gLanciaModuloOpzionale = nullptr;

    // Three key presses give two starts: the second C finds the first copy, and S asks for the
    // other companion.
    ASSERT_EQ(programmi.avvii().size(), 2);
    EXPECT_EQ(programmi.avvii()[0].programma, kCalc);
    EXPECT_EQ(programmi.avvii()[1].programma, CartellaEseguibile() + kModuloSveglia);
    EXPECT_TRUE(box->text().isEmpty());
}
