// The lock files of the work tables: a second copy of the program (a real second process) is
// refused the tables the first holds, a dead copy's lock is taken over, and the holds of one
// process are shared.
#include "app/Avvio.h"
#include "app/BlocchiLavoro.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
const char* kVariabileFiglio = "TARSENDO_BLOCCO_FIGLIO";

// Another copy of the program: this test program run again on the child case, which takes the
// situation's lock in the folder given and holds it until its input closes.
struct AltraCopia {
    QProcess p;

    explicit AltraCopia(const QString& cartella)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kVariabileFiglio), cartella);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AltraCopiaDelProgramma.TieneLaSituazione")});
    }
    // True once the child holds the lock.
    bool tiene()
    {
        QByteArray letto;
        while (!letto.contains("PRESO") && p.waitForReadyRead(20000)) letto += p.readAllStandardOutput();
        return letto.contains("PRESO");
    }
    void lascia()
    {
        p.closeWriteChannel();
        p.waitForFinished(20000);
    }
    void uccidi()
    {
        p.kill();
        p.waitForFinished(20000);
    }
    ~AltraCopia()
    {
        if (p.state() != QProcess::NotRunning) uccidi();
    }
};

struct BlocchiTest : ::testing::Test {
    DatiDiProva dati{false};
};
} // namespace

// Run only as the other copy of the tests below.
TEST(AltraCopiaDelProgramma, TieneLaSituazione)
{
    const QByteArray cartella = qgetenv(kVariabileFiglio);
    if (cartella.isEmpty()) GTEST_SKIP() << "only as the second copy of BlocchiTest";
    gDirLavoro = QString::fromLocal8Bit(cartella);
    BloccoLavoro b;
    ASSERT_TRUE(b.prendi(FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE CLIENTE")));
    std::cout << "PRESO" << std::endl;
    std::string riga;
    std::getline(std::cin, riga);  // until the first copy closes the input
}

TEST_F(BlocchiTest, ASecondCopyIsRefusedTheSituationWhileTheFirstHoldsItAndGetsItAfter)
{
    AltraCopia altra(gDirLavoro);
    ASSERT_TRUE(altra.tiene());
    EXPECT_TRUE(QFile::exists(FileBloccoLavoro(FamigliaLavoro::Situazione)));
    {
        // The pension screen asks for the same tables: told which screen holds them.
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::Ok);
        BloccoLavoro b;
        EXPECT_FALSE(PrendiBloccoLavoro(b, FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE FONDI PENSIONE")));
        EXPECT_FALSE(b.preso());
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().testo, "SITUAZIONE CLIENTE GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA");
    }
    {
        // The control and the asset situation have tables of their own: they open beside it.
        BloccoLavoro controllo, patrimonio;
        EXPECT_TRUE(controllo.prendi(FamigliaLavoro::Controllo, QStringLiteral("FUNZIONE DI CONTROLLO PERSONALIZZAZIONE")));
        EXPECT_TRUE(patrimonio.prendi(FamigliaLavoro::Patrimonio, QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE")));
    }
    altra.lascia();
    BloccoLavoro b;
    EXPECT_TRUE(b.prendi(FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE FONDI PENSIONE")));
}

TEST_F(BlocchiTest, TheLockOfACopyThatDiedIsTakenOver)
{
    {
        AltraCopia altra(gDirLavoro);
        ASSERT_TRUE(altra.tiene());
        altra.uccidi();  // no release: its lock file stays
    }
    ASSERT_TRUE(QFile::exists(FileBloccoLavoro(FamigliaLavoro::Situazione)));
    BloccoLavoro b;
    QString tenutoDa;
    EXPECT_TRUE(b.prendi(FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE CLIENTE"), &tenutoDa));
    EXPECT_TRUE(b.preso());
}

TEST_F(BlocchiTest, HoldsOfOneProcessAreSharedAndTheFileGoesWithTheLast)
{
    const QString file = FileBloccoLavoro(FamigliaLavoro::Situazione);
    EXPECT_EQ(file, gDirLavoro + "Situazione.lck");
    {
        BloccoLavoro situazione;
        ASSERT_TRUE(situazione.prendi(FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE CLIENTE")));
        {
            // The pension screen opened from the situation works on the same tables.
            BloccoLavoro pensioni;
            EXPECT_TRUE(pensioni.prendi(FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE FONDI PENSIONE")));
            BloccoLavoro spostato = std::move(pensioni);
            EXPECT_FALSE(pensioni.preso());
            EXPECT_TRUE(spostato.preso());
        }
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_FALSE(QFile::exists(file));
}
