// Outside programs: the task check on /proc, the start message, the client's workbook and card.
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/ProgrammiEsterni.h"
#include "clients/ClienteCorrente.h"
#include "platform/Programmi.h"
#include "platform/Sistema.h"
#include "support/DatiDiProva.h"
#include "support/LimiteScrittura.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>


// ---- The task check (the real /proc, on the test's own process) ------------------------------

TEST(ProgrammaAttivo, OwnTaskIsAliveOnlyForItsOwnExecutable)
{
    // The test's own process is certainly running and its path is known, so no other program has
    // to be started.
    const qint64 io = QCoreApplication::applicationPid();
    const QString eseguibile = QCoreApplication::applicationFilePath();
    EXPECT_TRUE(ProcessoDelProgramma(io, eseguibile));
    // The same task id recorded for another program is not that program running.
    EXPECT_FALSE(ProcessoDelProgramma(io, QStringLiteral("/bin/sh")));
    // A path that only begins like the running one must not match.
    EXPECT_FALSE(ProcessoDelProgramma(io, eseguibile + QStringLiteral("x")));
}

TEST(ProgrammaAttivo, IdsOfNoTaskAreNotAlive)
{
    const QString eseguibile = QCoreApplication::applicationFilePath();
    QFile massimo(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(massimo.open(QIODevice::ReadOnly));
    // Linux gives no task an id above pid_max, so the next number is free whatever the limit is on
    // this system. The file ends with a newline, hence the trim.
    const qint64 oltre = massimo.readAll().trimmed().toLongLong() + 1;
    // 0 and -1 are the edge values: the kill call takes them as groups of processes, so a check
    // built on it alone could find them alive.
    for (qint64 pid : {qint64(0), qint64(-1), oltre}) {
        EXPECT_FALSE(ProcessoDelProgramma(pid, eseguibile)) << pid;
        EXPECT_FALSE(ProgrammaAttivo(pid, eseguibile)) << pid;
    }
}

TEST(ProgrammaAttivo, LinkedPathOfTheExecutableCountsAsTheSameProgram)
{
    QTemporaryDir dir;
    const QString link = dir.path() + QStringLiteral("/alias");
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
    // The exe entry in /proc names the real file, so the link has to be resolved before the two
    // are compared.
    EXPECT_TRUE(ProcessoDelProgramma(QCoreApplication::applicationPid(), link));
}

TEST(ProgrammaAttivo, BareNameIsTheProgramThePathFinds)
{
    // A path given as a bare name is started from PATH, so it is that file that runs.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), dir.path() + QStringLiteral("/compagnoprova")));
    const QByteArray prima = qgetenv("PATH");
    // The new folder goes first so the link is found there, and the old list stays behind it so
    // that sh can still be found.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + prima);
    const bool trovato = ProcessoDelProgramma(QCoreApplication::applicationPid(), QStringLiteral("compagnoprova"));
    // A name that PATH does find, but as a different program from the one running.
    const bool altro = ProcessoDelProgramma(QCoreApplication::applicationPid(), QStringLiteral("sh"));
    // The answers are already in variables, so PATH is put back before they are judged and later
    // tests do not see the extra folder.
    qputenv("PATH", prima);
    EXPECT_TRUE(trovato);
    EXPECT_FALSE(altro);
}

TEST(RigaDiComando, ProgramQuotedArgumentsAfterBlanks)
{
    // The program is quoted and the arguments are not: "a b" and "c" below come out as a b c. The
    // text is for messages and cannot be split back into the same arguments.
    EXPECT_EQ(RigaDiComando(QStringLiteral("/opt/x y/calc"), {}), QStringLiteral("\"/opt/x y/calc\""));
    EXPECT_EQ(RigaDiComando(QStringLiteral("ed"), {QStringLiteral("a b"), QStringLiteral("c")}),
              QStringLiteral("\"ed\" a b c"));
}

// ---- Starting programs and the client files ---------------------------------------------------

struct ProgrammiTest : ::testing::Test {
    DatiDiProva dati{false};
    // Records the starts and runs nothing, so the program paths in these tests need not exist.
    ProgrammiRegistrati programmi;
    RispostaScriptata risposte;
    QString fogli, testi;
    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        // The closing slash is needed because file names are appended directly to these folders.
        fogli = dati.radice() + QStringLiteral("fogli/");
        testi = dati.radice() + QStringLiteral("testi/");
        QDir().mkpath(fogli);
        QDir().mkpath(testi);
        gDirFogli = fogli;
        gDirTesti = testi;
        // Client 42 gives the file names XK000042 and SK000042, with the number padded to six
        // digits.
        gCodCliente = 42;
        gNumErrore = 0;
    }
    void TearDown() override
    {
        gCodCliente = 0;
        gNumErrore = 0;
        // The current folder belongs to the whole process, so it is put back for later tests even
        // when a check failed midway.
        CambiaCartellaCorrente(CartellaEseguibile());
    }
    static QByteArray contenuto(const QString& file)
    {
        QFile f(file);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(ProgrammiTest, EseguiProgrammaReportsTheCommandLineWhenTheStartFails)
{
    programmi.falliscePer(QStringLiteral("/opt/nessuno"));
    risposte.poi(MbRisposta::Ok);
    EXPECT_FALSE(EseguiProgramma(QStringLiteral("/opt/nessuno"), {QStringLiteral("a.txt")}));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("\"/opt/nessuno\" a.txt  NON TROVATO"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO"));

    // A start that works adds no message, so the count stays at the one from the failed start.
    EXPECT_TRUE(EseguiProgramma(QStringLiteral("/opt/altro"), {}));
    EXPECT_EQ(risposte.quanti(), 1);
}

// ---- The spreadsheet program started for the advisor, really started ---------------------------

struct FoglioCalcoloAvviato : ::testing::Test {
    // There is no ProgrammiRegistrati in this fixture: the starts are real and run shell scripts
    // written into dir.
    DatiDiProva dati{false};
    RispostaScriptata risposte;
    QTemporaryDir dir;
    // Taken when the fixture is built, which is before SetUp replaces the global, so TearDown can
    // put the old path back.
    QString iniPrima = gIniProgramma;
    void SetUp() override { gIniProgramma = dati.iniProgramma(); }
    void TearDown() override { gIniProgramma = iniPrima; }
    // A program that writes the text on its error output, waits and ends with the status.
    QString programma(const char* nome, const char* errore, int secondi, int stato)
    {
        const QString p = dir.path() + "/" + nome;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // For "muore" this writes a script that echoes the text to the error output, sleeps 0
        // seconds and exits with 1; for "muto" the echo line is left out. The text sits between
        // single quotes, so it must not contain one.
        f.write(QStringLiteral("#!/bin/sh\n%1sleep %2\nexit %3\n")
                    .arg(*errore ? QStringLiteral("echo '%1' >&2\n").arg(errore) : QString())
                    .arg(secondi)
                    .arg(stato)
                    .toUtf8());
        // Closing writes out the buffered text, and Linux may refuse to run a file that is still
        // open for writing.
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return p;
    }
    // Runs the events until the task has ended and its end was taken.
    static void attendi(qint64 pid)
    {
        QElapsedTimer t;
        t.start();
        // An ended process keeps its /proc entry until its parent has collected it, so the loop
        // waits for both. The ten-second limit keeps a stuck program from blocking the tests.
        while (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) && t.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        // About 200 ms more of events, for a report still queued when the entry disappears.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
};

TEST_F(FoglioCalcoloAvviato, OneThatEndsWithAnErrorAtOnceIsReportedWithItsExitText)
{
    // The exit status decides and the text only supplies the detail: "buono" writes to its error
    // output but ends with 0, so nothing is reported, while "muto" writes nothing and is reported
    // by its exit code.
    struct Caso {
        const char* nome;
        const char* errore;
        int stato;
        const char* dettaglio;  // "" for no message
    } casi[] = {{"muore", "Unspecified Application Error", 1, "Unspecified Application Error"},
                {"muto", "", 3, "CODICE DI USCITA 3"},
                {"buono", "avviso", 0, ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString p = programma(c.nome, c.errore, 0, c.stato);
        // The blank after the path must be dropped, or no such program would be found; the message
        // below shows the path without it.
        dati.ini("APPLICATIVI", "Excel", p + " ");
        const int prima = risposte.quanti();
        if (*c.dettaglio) risposte.poi(MbRisposta::Ok);
        QElapsedTimer t;
        t.start();
        // True even for the scripts that fail: the start itself worked, and the failure is
        // reported later, while events are processed.
        ASSERT_TRUE(EseguiFoglioCalcolo({"Saldi.csv", "b.xls"}));
        EXPECT_LT(t.elapsed(), 2000) << "the start does not wait for the program";
        QElapsedTimer attesa;
        attesa.start();
        // For "buono" no message ends the loop early, so it runs the full 1.5 seconds and gives a
        // wrong report time to appear.
        while (risposte.quanti() == prima && attesa.elapsed() < 1500) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        if (*c.dettaglio) {
            ASSERT_EQ(risposte.quanti(), prima + 1);
            EXPECT_EQ(risposte.ultimo().testo, "\"" + p + "\" Saldi.csv b.xls  NON TROVATO\n" + c.dettaglio);
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
        } else {
            EXPECT_EQ(risposte.quanti(), prima);
        }
    }
    // The pattern contains this process's id, so files of another test run in the same folder do
    // not count.
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("tarsendo-avvio-%1-*").arg(QCoreApplication::applicationPid())})
                    .isEmpty())
        << "the error output's files are removed";
}

TEST_F(FoglioCalcoloAvviato, AnErrorAfterTheWatchIsNotReported)
{
    bool riferito = false;
    // The script sleeps for one second and is watched for 200 ms, so its exit with 1 falls after
    // the watch.
    const EsitoAvvio e = AvviaProgrammaSorvegliato(programma("tardi", "tardi", 1, 1), {}, QString(), 200,
                                                   [&](const QString&) { riferito = true; });
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    // Without waiting for the end, the flag would be false simply because the program was still
    // running.
    attendi(e.pid);
    EXPECT_FALSE(riferito);

    // The counterpart: a failure well within a watch of five seconds does set the flag, which
    // shows that the callback works and that the silence above came from the time limit.
    const EsitoAvvio subito = AvviaProgrammaSorvegliato(programma("subito", "no", 0, 2), {}, QString(), 5000,
                                                        [&](const QString&) { riferito = true; });
    ASSERT_TRUE(subito.ok);
    attendi(subito.pid);
    EXPECT_TRUE(riferito);

    risposte.poi(MbRisposta::Ok, "\"" + dir.path() + "/manca\" a.csv  NON TROVATO");
    // No such file exists, so here the start itself fails: the call returns false and the message
    // is already there, with no events processed in between.
    dati.ini("APPLICATIVI", "Excel", dir.path() + "/manca");
    EXPECT_FALSE(EseguiFoglioCalcolo({"a.csv"}));
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(ProgrammiTest, SpreadsheetProgramNotSetIsNamedInsteadOfAMissingFile)
{
    // Blank, blanks only and a set program: only the last starts, with the file as it is.
    const struct {
        QString excel;
        bool avviato;
    } casi[] = {{QString(), false}, {QStringLiteral("   "), false}, {QStringLiteral(" /usr/bin/localc "), true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.excel.toStdString());
        dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), c.excel);
        // Starts and messages add up over the cases, so both are counted from here.
        const int prima = programmi.avvii().size();
        const int boxPrima = risposte.quanti();
        if (!c.avviato) risposte.poi(MbRisposta::Ok);
        EXPECT_EQ(EseguiFoglioCalcolo({QStringLiteral("/tmp/expppc1.csv")}), c.avviato);
        if (c.avviato) {
            ASSERT_EQ(programmi.avvii().size(), prima + 1);
            // The blanks around the setting are dropped before the start.
            EXPECT_EQ(programmi.avvii().last().programma, QStringLiteral("/usr/bin/localc"));
            EXPECT_EQ(programmi.avvii().last().argomenti, QStringList{QStringLiteral("/tmp/expppc1.csv")});
            EXPECT_EQ(risposte.quanti(), boxPrima);
        } else {
            EXPECT_EQ(programmi.avvii().size(), prima);
            ASSERT_EQ(risposte.quanti(), boxPrima + 1);
            // A blank setting is caught before any start and the message names the ini key to fill
            // in. Otherwise it would show an empty program name, as the client's card does in
            // CardWithNoProgramIsTextAndItsStartIsReported.
            EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("PROGRAMMA DEL FOGLIO DI CALCOLO NON IMPOSTATO: [APPLICATIVI] Excel"));
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
            EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO"));
        }
    }
}

TEST_F(ProgrammiTest, MissingWorkbookIsOfferedCreatedAndOpenedWithTheConfiguredProgram)
{
    // A path with blanks and shell characters stays one program path.
    const QString excel = QStringLiteral("/opt/My Office/calc; rm -rf ~");
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), excel);
    risposte.poi(MbRisposta::Yes);
    ApriFoglioCliente();

    ASSERT_EQ(risposte.quanti(), 1);
    const MbRichiesta& d = risposte.ultimo();
    EXPECT_EQ(d.testo, QStringLiteral("FOGLIO EXCEL INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(d.pulsanti, MbPulsanti::YesNo);
    EXPECT_EQ(d.icona, MbIcona::Domanda);
    EXPECT_EQ(d.titolo, QStringLiteral("TARSENDO -FOGLIO CLIENTE"));

    const QString foglio = fogli + QStringLiteral("XK000042.xls");
    // A new workbook holds a single newline, while a new card gets a blank and a newline.
    EXPECT_EQ(contenuto(foglio), QByteArray("\n"));
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, excel);
    // The workbook is passed with its full path; the card is passed by name alone and its program
    // is started in the card folder.
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList{foglio});
}

TEST_F(ProgrammiTest, WorkbookRefusedIsNeitherCreatedNorOpened)
{
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), QStringLiteral("/usr/bin/calc"));
    risposte.poi(MbRisposta::No);
    ApriFoglioCliente();
    EXPECT_FALSE(QFile::exists(fogli + QStringLiteral("XK000042.xls")));
    EXPECT_TRUE(programmi.avvii().isEmpty());
    // The current folder must be the program's own after a refusal too.
    EXPECT_EQ(CartellaCorrente(), CartellaEseguibile());
}

TEST_F(ProgrammiTest, ExistingWorkbookOpensWithoutQuestionAndKeepsItsContent)
{
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), QStringLiteral("/usr/bin/calc"));
    // The same path that ApriFoglioCliente builds from gDirFogli and the client number, so the
    // call finds the file already there.
    const QString foglio = dati.scrivi(QStringLiteral("fogli/XK000042.xls"), "dati del cliente");
    ApriFoglioCliente();
    EXPECT_EQ(risposte.quanti(), 0);
    // Creating the workbook again would have left a lone newline here.
    EXPECT_EQ(contenuto(foglio), QByteArray("dati del cliente"));
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList{foglio});
}

TEST_F(ProgrammiTest, WorkbookNeedsAClientAndAProgram)
{
    // Two cases have no valid client and the third has a client but a blank program.
    struct Caso {
        qint32 cliente;
        QString excel;
    };
    for (const Caso& c : {Caso{0, QStringLiteral("/usr/bin/calc")}, Caso{-3, QStringLiteral("/usr/bin/calc")},
                          Caso{42, QStringLiteral("  ")}}) {
        gCodCliente = c.cliente;
        dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), c.excel);
        ApriFoglioCliente();
        // Both conditions are tested before the offer to create the file. A blank program is
        // passed over in silence here, whereas EseguiFoglioCalcolo reports it.
        EXPECT_EQ(risposte.quanti(), 0) << c.cliente;
        EXPECT_TRUE(programmi.avvii().isEmpty()) << c.cliente;
    }
    EXPECT_TRUE(QDir(fogli).isEmpty());
}

TEST_F(ProgrammiTest, CardNameAndKindFollowTheCardProgram)
{
    struct Caso {
        QString schede, editor, file, parola;
    };
    // The card program is used when set, otherwise the editor. Its name decides the kind: one with
    // EXCEL gives xls, one with WORD in capital or small letters gives doc (wordpad and WinWord
    // both do), and others give txt.
    const QList<Caso> casi = {
        {QStringLiteral("/opt/office/EXCEL.bin"), QStringLiteral("/usr/bin/vi"), QStringLiteral("SK000042.xls"),
         QStringLiteral("EXCEL")},
        {QStringLiteral("/opt/wordpad"), QString(), QStringLiteral("SK000042.doc"), QStringLiteral("WORD")},
        {QString(), QStringLiteral("/usr/bin/WinWord"), QStringLiteral("SK000042.doc"), QStringLiteral("WORD")},
        {QString(), QStringLiteral("/usr/bin/gedit"), QStringLiteral("SK000042.txt"), QStringLiteral("TESTO")},
    };
    for (const Caso& c : casi) {
        // The second and third cases use the same SK000042.doc, so without emptying the folder the
        // third would find the card and ask nothing.
        QDir(testi).removeRecursively();
        QDir().mkpath(testi);
        dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Schede"), c.schede);
        dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Editor"), c.editor);
        // Clears the messages of the previous case, so the count is 1 each time; the recorder is
        // not cleared and is counted from prima.
        risposte.azzera();
        risposte.poi(MbRisposta::Yes);
        const int prima = int(programmi.avvii().size());
        ApriSchedaCliente();

        ASSERT_EQ(risposte.quanti(), 1) << c.file.toStdString();
        EXPECT_EQ(risposte.ultimo().testo,
                  QStringLiteral("SCHEDA ") + c.parola + QStringLiteral(" INESISTENTE\nLA VUOI CREARE?"));
        EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO -SCHEDA CLIENTE"));
        EXPECT_EQ(contenuto(testi + c.file), QByteArray(" \n")) << c.file.toStdString();
        ASSERT_EQ(programmi.avvii().size(), prima + 1);
        const auto& a = programmi.avvii().last();
        EXPECT_EQ(a.programma, c.schede.isEmpty() ? c.editor : c.schede);
        // The bare name is enough because the program is started in the card folder, checked on
        // the next line.
        EXPECT_EQ(a.argomenti, QStringList{c.file});
        EXPECT_EQ(a.cartella, testi);
        // Not a count of failures: this start worked and the value is 1, just as after the failed
        // start in the next test. It is 0 when the card is refused or there is no client.
        EXPECT_EQ(gNumErrore, 1);
        EXPECT_EQ(CartellaCorrente(), CartellaEseguibile());
    }
}

TEST_F(ProgrammiTest, CardWithNoProgramIsTextAndItsStartIsReported)
{
    // Two messages come up in turn: the offer to create the card, then the report that the start
    // failed.
    risposte.poi(MbRisposta::Yes).poi(MbRisposta::Ok);
    ApriSchedaCliente();
    ASSERT_EQ(risposte.quanti(), 2);
    EXPECT_TRUE(QFile::exists(testi + QStringLiteral("SK000042.txt")));
    // Neither Schede nor Editor is set, so the program name between the quotes is empty. The card
    // has already been created by then and stays.
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("\"\" SK000042.txt  NON TROVATO"));
    EXPECT_EQ(gNumErrore, 1);
}

TEST_F(ProgrammiTest, CardRefusedOrWithoutClientStartsNothing)
{
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Schede"), QStringLiteral("/usr/bin/gedit"));
    risposte.poi(MbRisposta::No);
    // 7 is a value the call would not leave, so the 0 afterwards shows that it resets the number
    // even when nothing is started.
    gNumErrore = 7;
    ApriSchedaCliente();
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_FALSE(QFile::exists(testi + QStringLiteral("SK000042.txt")));

    gCodCliente = 0;
    gNumErrore = 7;
    ApriSchedaCliente();
    EXPECT_EQ(gNumErrore, 0);
    // Still the one question from the first call: without a client none is asked.
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(programmi.avvii().isEmpty());
}

// ---- A client file that cannot be written ------------------------------------------------------

TEST_F(ProgrammiTest, ClientFileThatCannotBeWrittenIsReportedLeftOutAndOfferedAgain)
{
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), QStringLiteral("/usr/bin/calc"));
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Schede"), QStringLiteral("/usr/bin/gedit"));
    // An ordinary file used as if it were a folder: no path below it can be created, whatever
    // rights the user running the tests has.
    const QString bloccoFile = dati.scrivi(QStringLiteral("blocco"), "non una cartella");
    struct Caso {
        const char* nome;
        bool scheda;         // the card, else the workbook
        bool cartellaFile;   // the folder is a file, else the write fails after the file opened
    };
    for (const Caso& c : {Caso{"foglio, scrittura", false, false}, Caso{"scheda, scrittura", true, false},
                          Caso{"foglio, cartella", false, true}, Caso{"scheda, cartella", true, true}}) {
        SCOPED_TRACE(c.nome);
        // The counts of 2 and 3 below are for one case, so earlier messages are cleared.
        risposte.azzera();
        // The two write cases use different folders, so the workbook the first one finally creates
        // does not upset the empty-folder check of the second.
        const QString cartella = c.cartellaFile ? bloccoFile + QLatin1Char('/') : (c.scheda ? testi : fogli);
        (c.scheda ? gDirTesti : gDirFogli) = cartella;
        const QString file = cartella + (c.scheda ? QStringLiteral("SK000042.txt") : QStringLiteral("XK000042.xls"));
        const QString domanda = c.scheda ? QStringLiteral("LA VUOI CREARE?") : QStringLiteral("LO VUOI CREARE?");
        const auto apri = [&] { c.scheda ? ApriSchedaCliente() : ApriFoglioCliente(); };

        // Yes to the offer, then Ok to the error that names the file.
        risposte.poi(MbRisposta::Yes, domanda).poi(MbRisposta::Ok, file);
        const qsizetype avviati = programmi.avvii().size();
        gNumErrore = 7;
        if (c.cartellaFile) {
            apri();
        } else {
            // The limit lasts as long as this object, so it ends with the block and the second
            // attempt further down can write.
            LimiteScrittura limite;
            apri();
        }
        ASSERT_EQ(risposte.quanti(), 2);
        const MbRichiesta& e = risposte.ultimo();
        EXPECT_EQ(e.icona, MbIcona::Critica);
        EXPECT_EQ(e.titolo, QStringLiteral("TARSENDO -ERRORE"));
        // The path, then a reason on its own line.
        const int dopo = int(e.testo.indexOf(file)) + int(file.size());
        EXPECT_TRUE(e.testo.mid(dopo).startsWith(QLatin1Char('\n'))) << e.testo.toStdString();
        EXPECT_FALSE(e.testo.mid(dopo + 1).trimmed().isEmpty()) << e.testo.toStdString();
        // The user agreed, but the file was not written, so the program must not be started on it.
        EXPECT_EQ(programmi.avvii().size(), avviati);
        // Opening a card resets the number to 0 before anything else can end the call, while
        // opening a workbook leaves the 7 as it was.
        EXPECT_EQ(gNumErrore, c.scheda ? 0 : 7);
        EXPECT_EQ(CartellaCorrente(), CartellaEseguibile());
        // Nothing is left behind: neither the file nor a half-written copy beside it.
        EXPECT_FALSE(QFileInfo::exists(file));
        // Only a failed write can be tried again, since in the other cases the folder is still a
        // file.
        if (!c.cartellaFile) {
            EXPECT_TRUE(QDir(cartella).isEmpty()) << QDir(cartella).entryList().join(u' ').toStdString();
            // Once the disk takes it, the next call offers the file again and opens it.
            risposte.poi(MbRisposta::Yes, domanda);
            apri();
            // One more message, the offer alone: the file was not there, so it is asked again, and
            // this time no error follows.
            EXPECT_EQ(risposte.quanti(), 3);
            EXPECT_EQ(contenuto(file), c.scheda ? QByteArray(" \n") : QByteArray("\n"));
            EXPECT_EQ(programmi.avvii().size(), avviati + 1);
        }
    }
}
