/*
 * Runs the opening of the program's four database files against real files on disk, then the
 * recordsets that the program holds open in globals. The ArchiviTest cases damage, move or lock a
 * file, queue the dialog answers in a RispostaScriptata, call ApriDatabase and compare the
 * dialogs, the status texts and the attachment list stored in the work database. The TenutiTest
 * cases skip that opening and use the connections DatiDiProva has already made, dropping or
 * creating tables before an Apri function runs. Both groups work on process-wide globals, so a
 * case that loops must put files and connections back before its next round.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "support/DatiDiProva.h"
#include "support/LimiteScrittura.h"
#include "support/RispostaScriptata.h"
#include "support/UtenteComune.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {
// Source tables the attachments need, made here when the registered schema lacks them, so the
// opening is tested on its own.
void completaSorgenti()
{
    // One Id column is enough, because an attachment needs the table to exist in its source file
    // and the opening does not look at these columns. ASSERT_TRUE can stand here because the
    // function returns void; a failure leaves this function, not SetUp.
    for (const auto& t : TabelleCollegateBase())
        if (!gDbOperativo.EsisteTabella(t)) ASSERT_TRUE(gDbOperativo.Execute(QString("CREATE TABLE dati.%1 (Id INTEGER)").arg(t)).ok);
    for (const auto& t : TabelleCollegateVisite())
        if (!gDbVisite.EsisteTabella(t)) ASSERT_TRUE(gDbVisite.Execute(QString("CREATE TABLE visite.%1 (Id INTEGER)").arg(t)).ok);
    // Indici gets its real columns because ApriDatabase also opens it as a recordset, beyond
    // attaching it.
    if (!gDbIndici.EsisteTabella("Indici"))
        ASSERT_TRUE(gDbIndici.Execute("CREATE TABLE indici.Indici (IndProdotto TEXT(10) COLLATE NOCASE, IndData INTEGER, IndValore DOUBLE)").ok);
    // The engine's index name carries the table name in front, while a recordset calls the same
    // index just "primaria". IF NOT EXISTS lets the line run whether or not the schema has already
    // made the index.
    gDbIndici.Execute("CREATE UNIQUE INDEX IF NOT EXISTS indici.Indici_primaria ON Indici (IndProdotto, IndData)");
}

// Each test begins with the files on disk and no connection open, as at a program start. The
// TearDown runs before the member dati is destroyed, so the databases are closed by then.
struct ArchiviTest : ::testing::Test {
    DatiDiProva dati;
    QStringList stati;
    // The texts pile up over successive openings, so a test that looks at one start alone clears
    // stati before it.
    EtichettaStato etichetta = [this](const QString& s) { stati << s; };

    void SetUp() override
    {
        // The order matters: the missing tables are created through the connections DatiDiProva
        // opened, and those are closed afterwards so that ApriDatabase has to open everything
        // itself.
        completaSorgenti();
        dati.chiudiDatabase();
        gDirDati = dati.dirDati();
        gNomeDbIndici.clear();  // ApriDatabase builds it
    }
    void TearDown() override { ChiudiDatabase(); }

    // Reads the list in the work database, so it needs that database open; call it before
    // ChiudiDatabase.
    QString collegamento(const QString& nome)
    {
        return gDbLavoro.Valore("SELECT Connessione FROM MSysCollegamenti WHERE Nome = ?", {nome}).toString();
    }
};

TEST_F(ArchiviTest, FirstStartOpensAllAndAttachesFiftyTablesNextStartTouchesNothing)
{
    // No answer is queued, so the count of 0 below proves that a normal start shows no dialog.
    RispostaScriptata risposte;
    ASSERT_TRUE(ApriDatabase(etichetta));
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_TRUE(gApertoDbOperativo && gApertoDbLavoro && gApertoIndici);
    EXPECT_EQ(gNomeDbIndici, dati.dirDati() + "IndiciQZ.mdb");
    EXPECT_EQ(gWsOperativo, &Workspace::predefinito());
    EXPECT_EQ(gWsIndici, gWsLavoro);
    const QStringList attesi{"Aggancio WorkSpace operativo", "Apertura DataBase operativo", "Aggancio WorkSpace di lavoro",
                             "Apertura DataBase di lavoro", "Aggancio WorkSpace delle Visite", "Apertura DataBase delle Visite",
                             "Aggancio WorkSpace degli indici", "Apertura DataBase degli indici", "Connessione Tabelle Base",
                             "Connessione Tabelle delle Visite", "Connessione Tabelle degli Indici"};
    // The whole list is compared, which fixes the order too: the four files are opened before the
    // first table is attached.
    EXPECT_EQ(stati, attesi);
    EXPECT_EQ(ContaCollegamentiValidi(), 50);
    EXPECT_EQ(collegamento("Clienti"), ";DATABASE=" + gNomeDbOperativo);
    // Each entry must name the file its table comes from: Clienti the main database, TabAzioni the
    // visits, Indici the prices.
    EXPECT_EQ(collegamento("TabAzioni"), ";DATABASE=" + gNomeDbVisite);
    EXPECT_EQ(collegamento("Indici"), ";DATABASE=" + gNomeDbIndici);

    ChiudiDatabase();
    EXPECT_FALSE(Workspace::predefinito().connesso());
    EXPECT_FALSE(gApertoIndici);
    stati.clear();
    ASSERT_TRUE(ApriDatabase(etichetta));
    // The second start finds the 50 entries valid and skips the attachment step, so its status
    // text must be absent.
    EXPECT_FALSE(stati.contains("Connessione Tabelle Base"));
}

// One file to take away. The path is held by pointer and read inside the loop; it is null for the
// indices because SetUp clears gNomeDbIndici, and the test then builds the path from the data
// folder.
struct Mancante {
    const char* nome;
    QString* percorso;
};

TEST_F(ArchiviTest, EachMissingDatabaseAnsweredCancelEndsAndNamesItsFile)
{
    const Mancante casi[] = {{"main", &gNomeDbOperativo}, {"work", &gNomeDbLavoro}, {"visits", &gNomeDbVisite}, {"indices", nullptr}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = c.percorso ? *c.percorso : dati.dirDati() + "IndiciQZ.mdb";
        ASSERT_TRUE(QFile::rename(file, file + ".via"));
        RispostaScriptata risposte;
        // Only the work database is offered to be made again.
        const bool lavoro = c.percorso == &gNomeDbLavoro;
        // Answering No to the offer leads on to the Retry/Cancel question that the other files get
        // at once, hence two dialogs for the work database and one for the rest.
        if (lavoro) risposte.poi(MbRisposta::No, "DATABASE " + file + " INESISTENTE\nRICREO IL DATABASE DI LAVORO VUOTO?");
        risposte.poi(MbRisposta::Cancel, "DATABASE " + file + " INESISTENTE");
        EXPECT_FALSE(ApriDatabase(etichetta));
        ASSERT_EQ(risposte.quanti(), lavoro ? 2 : 1);
        EXPECT_EQ(risposte.ultimo().testo, "DATABASE " + file + " INESISTENTE");
        EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE");
        EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::RetryCancel);
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        // Holds even when the visits or the indices are the missing file and the main database had
        // already been opened: a failed opening closes what it opened and resets the flags.
        EXPECT_FALSE(gApertoDbOperativo);
        EXPECT_FALSE(Workspace::predefinito().connesso());
        ASSERT_TRUE(QFile::rename(file + ".via", file));
    }
}

TEST_F(ArchiviTest, EachMissingDatabaseAnsweredRetryAfterTheFileAppearsOpensAllFromTheStart)
{
    const Mancante casi[] = {{"main", &gNomeDbOperativo}, {"work", &gNomeDbLavoro}, {"visits", &gNomeDbVisite}, {"indices", nullptr}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = c.percorso ? *c.percorso : dati.dirDati() + "IndiciQZ.mdb";
        ASSERT_TRUE(QFile::rename(file, file + ".via"));
        int tentativi = 0;
        stati.clear();
        // The file comes back while the dialog is up: the retry starts the next attempt.
        EtichettaStato et = [&](const QString& s) {
            stati << s;
            // This text is the first of every attempt, so its second appearance marks the retry,
            // and the file is back before that attempt looks for it. The counter grows on this
            // text alone, because && stops at any other.
            if (s == "Aggancio WorkSpace operativo" && ++tentativi == 2) QFile::rename(file + ".via", file);
        };
        RispostaScriptata risposte;
        const bool lavoro = c.percorso == &gNomeDbLavoro;
        if (lavoro) risposte.poi(MbRisposta::No, "RICREO IL DATABASE DI LAVORO VUOTO?");
        risposte.poi(MbRisposta::Retry, file);
        EXPECT_TRUE(ApriDatabase(et));
        EXPECT_EQ(risposte.quanti(), lavoro ? 2 : 1);
        EXPECT_EQ(tentativi, 2);
        EXPECT_TRUE(gApertoIndici);
        // The second attempt opened main and work again before visits.
        const int seconda = int(stati.lastIndexOf("Aggancio WorkSpace operativo"));
        // An index above 0 shows that the text came again after the first attempt, so the retry
        // began at the main database and not at the file that was missing.
        EXPECT_GT(seconda, 0);
        EXPECT_LT(stati.indexOf("Apertura DataBase di lavoro", seconda), stati.indexOf("Apertura DataBase delle Visite", seconda));
        // The next round renames another file and expects to start with nothing open.
        ChiudiDatabase();
    }
}

// A file that only starts like a database is refused under its own name (the work database
// opens with the main one attached, and must not be taken for it).
TEST_F(ArchiviTest, AFileThatIsNotADatabaseIsRefusedUnderItsOwnName)
{
    const Mancante casi[] = {{"visits", &gNomeDbVisite}, {"work", &gNomeDbLavoro}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile f(*c.percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray buono = f.readAll();
        ASSERT_TRUE(f.resize(0));
        // The length 16 is given because the literal contains a zero byte, at which a plain
        // conversion would stop. The file thus has the right signature followed by 2000 bytes that
        // make no valid header, 2016 in all.
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(2000, 'x'));
        // Closing flushes the bytes, so ApriDatabase sees the damaged content and not a buffered
        // remainder.
        f.close();
        RispostaScriptata risposte;
        const bool lavoro = c.percorso == &gNomeDbLavoro;
        if (lavoro) risposte.poi(MbRisposta::No, "DATABASE " + *c.percorso + " DANNEGGIATO\nRICREO IL DATABASE DI LAVORO VUOTO?");
        risposte.poi(MbRisposta::Cancel);
        EXPECT_FALSE(ApriDatabase(etichetta));
        ASSERT_EQ(risposte.quanti(), lavoro ? 2 : 1);
        // After No, the closing question uses the same wording as for a missing file, although the
        // file is there; the word DANNEGGIATO appears just in the offer to make it again.
        EXPECT_EQ(risposte.ultimo().testo, "DATABASE " + *c.percorso + " INESISTENTE");
        // The saved bytes go back so that the next case fails on its own file and not on this one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(buono);
        f.close();
    }
}

// A work database that takes no write at the first start (read-only, or a disk with no room)
// fails at the first attachment: the message says why.
// The work database holds only what the program makes again: missing or damaged (after a power
// cut inside an unsynced write) it is made again from the schema when the advisor says so, the
// damaged file kept beside it; the databases of the client data are never offered (above).
TEST_F(ArchiviTest, AMissingOrDamagedWorkDatabaseIsMadeAgainFromTheSchemaOnYes)
{
    const QByteArray danneggiato = QByteArray("SQLite format 3\0", 16) + QByteArray(2000, 'x');
    // The order of the cases counts: the damaged one comes last, so the copy it leaves is still on
    // disk for the second part of the test.
    struct Caso {
        const char* nome;
        bool manca;
    } casi[] = {{"missing", true}, {"damaged", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = gNomeDbLavoro;
        const QString copia = file + kSuffissoDanneggiato;
        // Removes a copy left by an earlier round, since the missing case checks that none is
        // made.
        QFile::remove(copia);
        if (c.manca) {
            ASSERT_TRUE(QFile::remove(file));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(danneggiato);
        }
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::Yes, "DATABASE " + file + (c.manca ? " INESISTENTE" : " DANNEGGIATO") +
                                          "\nRICREO IL DATABASE DI LAVORO VUOTO?");
        ASSERT_TRUE(ApriDatabase(etichetta));
        EXPECT_EQ(risposte.quanti(), 1);
        // One comparison covers both cases: the dialog must name the kept copy when the file was
        // damaged, and must not name it when there was no file to keep.
        EXPECT_EQ(risposte.ultimo().testo.contains(copia), !c.manca) << risposte.ultimo().testo.toStdString();
        EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNo);
        // The schema's tables are there and the attachments made again.
        EXPECT_TRUE(gDbLavoro.EsisteTabella("MovCliente"));
        EXPECT_TRUE(gDbLavoro.EsisteTabella("MovimentiFinti"));
        // A work database made again has an empty attachment list, so all 50 entries must be
        // created in the same opening.
        EXPECT_EQ(ContaCollegamentiValidi(), 50);
        EXPECT_TRUE(stati.contains("Connessione Tabelle Base"));
        if (!c.manca) {
            QFile f(copia);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The copy must equal the damaged file byte for byte, so nothing was written to it
            // before it was set aside.
            EXPECT_EQ(f.readAll(), danneggiato);
        } else {
            EXPECT_FALSE(QFile::exists(copia));
        }
        ChiudiDatabase();
        stati.clear();
    }
    // A second damaged copy does not overwrite the first one kept.
    {
        QFile f(gNomeDbLavoro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(danneggiato);
    }
    RispostaScriptata risposte;
    // The first copy still holds the plain suffix, so this one must take the suffix followed by 2.
    risposte.poi(MbRisposta::Yes, gNomeDbLavoro + kSuffissoDanneggiato + "2");
    ASSERT_TRUE(ApriDatabase(etichetta));
    EXPECT_TRUE(QFile::exists(gNomeDbLavoro + kSuffissoDanneggiato));
    EXPECT_TRUE(QFile::exists(gNomeDbLavoro + kSuffissoDanneggiato + "2"));
}

// A file switched to WAL by another tool is opened in the rollback journal again (a commit over
// several attached files is atomic only so); one that another program keeps open in WAL cannot
// leave it and is refused, named.
TEST_F(ArchiviTest, FilesLeftInWalGoBackToTheRollbackJournalOrAreRefused)
{
    const QString indici = dati.dirDati() + "IndiciQZ.mdb";
    const QStringList file{gNomeDbOperativo, gNomeDbLavoro, gNomeDbVisite, indici};
    // Reads the mode through a separate connection, which works with the program's own closed
    // because WAL mode is recorded in the file. The inner block destroys the query and the
    // connection object before removeDatabase, as Qt requires.
    auto modo = [](const QString& f) {
        QString r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "modo");
            db.setDatabaseName(f);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec("PRAGMA journal_mode") && q.next()) r = q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase("modo");
        return r;
    };
    for (const QString& f : file) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wal");
            db.setDatabaseName(f);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("PRAGMA journal_mode = WAL") && q.next());
            ASSERT_EQ(q.value(0).toString(), "wal");
        }
        QSqlDatabase::removeDatabase("wal");
    }
    {
        RispostaScriptata risposte;
        ASSERT_TRUE(ApriDatabase(etichetta));
        for (const char* alias : {"main", "dati", "visite", "indici"}) {
            SCOPED_TRACE(alias);
            EXPECT_EQ(gDbLavoro.Valore(QString("PRAGMA %1.journal_mode").arg(alias)).toString(), "delete");
        }
        ChiudiDatabase();
    }
    // Read again after closing, to show that the change stayed in the files and was not just a
    // setting of the connection.
    for (const QString& f : file) EXPECT_EQ(modo(f), "delete") << f.toStdString();

    // Another program holds the price database open in WAL, reading.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wal");
        db.setDatabaseName(indici);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode = WAL") && q.next());
        ASSERT_TRUE(q.exec("BEGIN"));
        // BEGIN alone takes no lock in SQLite; this first read starts the read transaction that
        // keeps the file in WAL while ApriDatabase tries to change it.
        ASSERT_TRUE(q.exec("SELECT count(*) FROM sqlite_master") && q.next());
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::Cancel, "DATABASE IN MODALITA' WAL");
        EXPECT_FALSE(ApriDatabase(etichetta));
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_TRUE(risposte.ultimo().testo.contains(indici)) << risposte.ultimo().testo.toStdString();
        EXPECT_FALSE(Workspace::predefinito().connesso());
        q.exec("COMMIT");
    }
    QSqlDatabase::removeDatabase("wal");
}

TEST_F(ArchiviTest, AWorkDatabaseThatTakesNoWriteAtTheFirstStartGivesTheEnginesReason)
{
    struct Caso {
        const char* nome;
        // prima puts the obstacle in place and dopo takes it away, around the call to ApriDatabase
        // alone.
        std::function<void()> prima, dopo;
        const char* motivo;
    };
    // Declared outside the cases because the obstacle must outlive the lambda that makes it and
    // last until dopo resets it.
    std::unique_ptr<UtenteComune> utente;
    std::unique_ptr<LimiteScrittura> limite;
    const Caso casi[] = {
        {"read-only", [&] {
             for (const QString& c : {dati.radice(), dati.dirDati(), QFileInfo(gNomeDbOperativo).path(),
                                      QFileInfo(gNomeDbLavoro).path(), QFileInfo(gNomeDbVisite).path()})
                 QFile::setPermissions(QDir::cleanPath(c), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
             // Made after the permissions are set: from here the folders can be read and entered
             // by other users, but not written.
             utente = std::make_unique<UtenteComune>();
         },
         [&] { utente.reset(); }, "readonly"},
        // No byte may reach a file: the journal of the first write cannot be made.
        {"full", [&] { limite = std::make_unique<LimiteScrittura>(); }, [&] { limite.reset(); }, "I/O"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::Ok).poi(MbRisposta::Cancel);
        c.prima();
        const bool aperto = ApriDatabase(etichetta);
        // Lifted before the first check, since a failing ASSERT leaves the test at once and would
        // otherwise skip this step.
        c.dopo();
        EXPECT_FALSE(aperto);
        ASSERT_EQ(risposte.quanti(), 2);
        const QString testo = risposte.mostrati()[0].testo;
        // AbbVisite is the first table attached, so the first write of the start fails on it. The
        // Retry/Cancel question that follows repeats the same text.
        EXPECT_TRUE(testo.startsWith("ERRORE IN CONNESSIONE TABELLA BASE AbbVisite\n")) << testo.toStdString();
        EXPECT_TRUE(testo.contains(c.motivo)) << testo.toStdString();
        EXPECT_EQ(risposte.mostrati()[1].testo, testo);
        EXPECT_EQ(risposte.mostrati()[1].pulsanti, MbPulsanti::RetryCancel);
    }
}

TEST_F(ArchiviTest, StaleAttachmentMakesAllFiftyBeRecreated)
{
    ASSERT_TRUE(ApriDatabase(etichetta));
    // Two entries point to files moved away.
    gDbLavoro.Execute("UPDATE MSysCollegamenti SET Connessione = ? WHERE Nome IN ('Mandati','VisiteN')", {";DATABASE=/nessuno/DatiQZ.mdb"});
    gDbLavoro.Execute("UPDATE MSysCollegamenti SET Connessione = ? WHERE Nome = 'Clienti'", {";DATABASE=/vecchio/DatiQZ.mdb"});
    // Three entries now point to files that do not exist, Mandati, VisiteN and Clienti: 50 - 3 =
    // 47.
    EXPECT_EQ(ContaCollegamentiValidi(), 47);
    ChiudiDatabase();
    stati.clear();
    ASSERT_TRUE(ApriDatabase(etichetta));
    // A single wrong entry would be enough: the count no longer matches, so the whole list is made
    // again and each table gets its own file back.
    EXPECT_TRUE(stati.contains("Connessione Tabelle Base"));
    EXPECT_EQ(ContaCollegamentiValidi(), 50);
    EXPECT_EQ(collegamento("Clienti"), ";DATABASE=" + gNomeDbOperativo);
    EXPECT_EQ(collegamento("VisiteN"), ";DATABASE=" + gNomeDbVisite);
}

TEST_F(ArchiviTest, ExtraAttachmentToAnExistingFileRecreatesAtEveryStart)
{
    ASSERT_TRUE(ApriDatabase(etichetta));
    // The file exists, so the extra entry counts as valid and the total is 51, which differs from
    // 50 just as a shortfall does.
    gDbLavoro.Execute("INSERT INTO MSysCollegamenti (Nome, Connessione) VALUES ('Altro', ?)", {";DATABASE=" + gNomeDbOperativo});
    // Two starts are needed: making the attachments again leaves Altro in place, so the second
    // start finds 51 once more and repeats the work.
    for (int avvio = 0; avvio < 2; ++avvio) {
        ChiudiDatabase();
        stati.clear();
        ASSERT_TRUE(ApriDatabase(etichetta));
        EXPECT_TRUE(stati.contains("Connessione Tabelle Base")) << avvio;
        EXPECT_EQ(ContaCollegamentiValidi(), 51);
    }
}

TEST_F(ArchiviTest, LocalWorkTableWithAListedNameIsReplacedByTheAttachment)
{
    Workspace::predefinito().apri("main", gNomeDbLavoro);
    Workspace::predefinito().apri("dati", gNomeDbOperativo);
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE main.Squadre (Locale INTEGER)").ok);
    ASSERT_TRUE(gDbLavoro.Execute("INSERT INTO main.Squadre VALUES (1)").ok);
    // The local table has one row and the main database's none, so the count at the end tells
    // which of the two the bare name reaches.
    gDbOperativo.Execute("DELETE FROM dati.Squadre");
    Workspace::predefinito().chiudiTutto();

    ASSERT_TRUE(ApriDatabase(etichetta));
    EXPECT_FALSE(gDbLavoro.Valore("SELECT count(*) FROM main.sqlite_master WHERE name = 'Squadre'").toInt());
    // The unqualified name now reaches the main database's table.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM Squadre", {}, -1).toInt(), 0);
}

TEST_F(ArchiviTest, FailedAttachmentIsReportedThenRetryCancelAndNothingIsHalfMade)
{
    // The visits file is opened as "main" so that the table is dropped in the source file itself,
    // before any attachment exists.
    Workspace::predefinito().apri("main", gNomeDbVisite);
    ASSERT_TRUE(gDbLavoro.Execute("DROP TABLE main.Azioni").ok);
    Workspace::predefinito().chiudiTutto();

    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "ERRORE IN CONNESSIONE TABELLA Azioni").poi(MbRisposta::Cancel, "ERRORE IN CONNESSIONE TABELLA Azioni");
    EXPECT_FALSE(ApriDatabase(etichetta));
    ASSERT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(risposte.mostrati()[0].titolo, "TARSENDO -ERRORE CONNESIONE TABELLE");
    EXPECT_EQ(risposte.mostrati()[0].icona, MbIcona::Critica);
    EXPECT_EQ(risposte.mostrati()[1].pulsanti, MbPulsanti::RetryCancel);

    Workspace::predefinito().apri("main", gNomeDbLavoro);
    // The base tables are attached before those of the visits, so some had succeeded when Azioni
    // failed; an empty list shows that they were undone too.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM MSysCollegamenti").toInt(), 0);
    Workspace::predefinito().chiudiTutto();
}

TEST_F(ArchiviTest, IndiciThatCannotBeOpenedAndIsCancelledAsksAgainForTheWholeOpening)
{
    Workspace::predefinito().apri("main", dati.dirDati() + "IndiciQZ.mdb");
    // The file stays and opens normally; what fails is the recordset on its table, which leads to
    // another dialog than a missing file.
    ASSERT_TRUE(gDbLavoro.Execute("DROP TABLE main.Indici").ok);
    Workspace::predefinito().chiudiTutto();
    RispostaScriptata risposte;
    // The first Cancel gives up on the table, the second on the opening as a whole.
    risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA ARCHIVIO 'INDICI'\n3078: ")
        .poi(MbRisposta::Cancel, "ERRORE IN APERTURA INDICI\nDataBase: " + dati.dirDati() + "IndiciQZ.mdb");
    EXPECT_FALSE(ApriDatabase(etichetta));
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(risposte.mostrati()[0].titolo, "ERRORE APERTURA TABELLA");
    EXPECT_EQ(risposte.mostrati()[0].icona, MbIcona::Esclamazione);
}

TEST_F(ArchiviTest, ASecondCopyWritingMeanwhileMakesTheFirstWaitNotFail)
{
    ASSERT_TRUE(ApriDatabase(etichetta));
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.Prova (N INTEGER)").ok);
    // Set once the other connection holds the write lock, so the main thread cannot write too
    // early and pass without having waited.
    std::atomic<bool> bloccato{false};
    std::thread altraCopia([&] {
        {
            // Qt allows a connection to be used just in the thread that created it, so it is
            // opened, used and removed inside this one.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "altra_copia");
            db.setDatabaseName(gNomeDbOperativo);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            db.open();
            QSqlQuery q(db);
            q.exec("BEGIN IMMEDIATE");
            q.exec("INSERT INTO Prova VALUES (1)");
            bloccato = true;
            // Keeps the lock long enough for the main thread's INSERT to meet it; that INSERT must
            // wait for the COMMIT and then succeed.
            QThread::msleep(300);
            q.exec("COMMIT");
            db.close();
        }
        QSqlDatabase::removeDatabase("altra_copia");
    });
    while (!bloccato) QThread::msleep(5);
    const EsitoDb r = gDbOperativo.Execute("INSERT INTO Prova VALUES (2)");
    altraCopia.join();
    EXPECT_TRUE(r.ok) << r.errore.toStdString();
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.Prova").toInt(), 2);
}

TEST_F(ArchiviTest, CreaTabellaProdExpoAndVisiteMakeTheirTableOnceOnly)
{
    ASSERT_TRUE(ApriDatabase(etichetta));
    gDbOperativo.Execute("DROP TABLE IF EXISTS dati.TabProdExpo");
    CreaTabellaProdExpo();
    EXPECT_EQ(gDbOperativo.DimensioneCampo("TabProdExpo", "Codice"), 4);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabProdExpo (Codice, Riga, Colonna) VALUES ('A', 1, 1)").ok);
    // The two rows share nothing but Riga 1, so the refusal shows that Riga alone must be unique.
    EXPECT_FALSE(gDbOperativo.Execute("INSERT INTO dati.TabProdExpo (Codice, Riga, Colonna) VALUES ('B', 1, 2)").ok);
    // On a table that exists the call must do nothing; the row counted next would be lost if it
    // were made afresh.
    CreaTabellaProdExpo();
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.TabProdExpo").toInt(), 1);

    gDbOperativo.Execute("DROP TABLE IF EXISTS dati.VisiteN");
    CreaTabellaVisite();
    ASSERT_TRUE(gDbOperativo.EsisteTabella("VisiteN"));
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.VisiteN (VsCliente, VsData, VsSaldo) VALUES (1, 100, 0)").ok);
    // Same client and same date with another balance: the key is the pair VsCliente and VsData.
    EXPECT_FALSE(gDbOperativo.Execute("INSERT INTO dati.VisiteN (VsCliente, VsData, VsSaldo) VALUES (1, 100, 5)").ok);
    CreaTabellaVisite();
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.VisiteN").toInt(), 1);
}

TEST_F(ArchiviTest, DisconnettiTabelleEmptiesTheListAndReportsTheCount)
{
    ASSERT_TRUE(ApriDatabase(etichetta));
    // DisconnettiTabelle takes the database to work on from this global, so it must be set before
    // the call.
    gDbDaScollegare = gNomeDbLavoro;
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "DISCONNESSO  50  TABELLE");
    DisconnettiTabelle(1);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(ContaCollegamentiValidi(), 0);
}

// ---- Held recordsets ----------------------------------------------------------------------

struct TenutiTest : ::testing::Test {
    // The connections stay open here, so tables can be dropped and recordsets opened without
    // passing through ApriDatabase.
    DatiDiProva dati;
};

TEST_F(TenutiTest, FailedOpenCancelledLeavesStatusFalseWithTheErrorInTheText)
{
    gDbOperativo.Execute("DROP TABLE IF EXISTS dati.Mandati");
    RispostaScriptata risposte;
    // 3078 is the number shown when the table is missing; a table that lacks its index gives 3800,
    // as a later test shows.
    risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA ARCHIVIO 'MANDATI'\n3078: ");
    ApriMandati();
    EXPECT_FALSE(gApertoMandati);
    EXPECT_FALSE(gRsMandati.aperto());
    EXPECT_EQ(gRisposta, int(MbRisposta::Cancel));
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::RetryCancel);
    ChiudiMandati();  // on a closed recordset: nothing
    EXPECT_FALSE(gApertoMandati);
}

TEST_F(TenutiTest, RetryAfterTheTableAppearsOpensIt)
{
    gDbVisite.Execute("DROP TABLE IF EXISTS visite.TabAzioni");
    int mostrati = 0;
    // A handler of its own replaces the scripted answers because the table has to appear while the
    // message is up. The previous handler is kept and put back before mostrati, captured by
    // reference, goes out of scope.
    auto prima = ImpostaGestoreMessaggi([&](const MbRichiesta& r) {
        ++mostrati;
        EXPECT_TRUE(r.testo.startsWith("ERRORE IN APERTURA TABELLA AZIONI\n"));
        gDbVisite.Execute("CREATE TABLE visite.TabAzioni (TbaCodice TEXT(5) COLLATE NOCASE, TbaDescrizione TEXT(40))");
        // The index is needed as well as the table: the opening sets "primaria" and would fail
        // again without it.
        gDbVisite.Execute("CREATE UNIQUE INDEX visite.TabAzioni_primaria ON TabAzioni (TbaCodice)");
        return MbRisposta::Retry;
    });
    EXPECT_TRUE(ApriTabellaAzioni());
    ImpostaGestoreMessaggi(prima);
    EXPECT_EQ(mostrati, 1);
    EXPECT_EQ(gRsAzioni.indice(), "primaria");
}

TEST_F(TenutiTest, MandatesAndProductsOpenOnTheirCodesHoldersAndMovementsOnTheCallersIndex)
{
    ApriMandati();
    ApriCointestatari();
    ApriMovimenti();
    ApriProdotti();
    EXPECT_TRUE(gApertoMandati && gApertoCointestatari && gApertoMovimenti && gApertoProdotti);
    EXPECT_EQ(gRsMandati.indice(), "primaria");
    EXPECT_EQ(gRsProdotti.indice(), "primaria");
    // No index is set at opening, so a caller must choose one before it searches by key; the two
    // calls below show that the named indexes exist.
    EXPECT_EQ(gRsCointestatari.indice(), "");
    EXPECT_EQ(gRsMovimenti.indice(), "");
    EXPECT_TRUE(gRsCointestatari.impostaIndice("CliMan").ok);
    EXPECT_TRUE(gRsMovimenti.impostaIndice("PerMandato").ok);
    ChiudiMandati();
    ChiudiCointestatari();
    ChiudiMovimenti();
    ChiudiProdotti();
    EXPECT_FALSE(gApertoMandati || gApertoCointestatari || gApertoMovimenti || gApertoProdotti);
}

TEST_F(TenutiTest, LayoutFailsSilentlyAndDistinteReportThroughNumErrore)
{
    gDbOperativo.Execute("DROP TABLE IF EXISTS dati.Layout");
    gDbOperativo.Execute("DROP TABLE IF EXISTS dati.Distinte");
    RispostaScriptata risposte;
    // The one answer queued is for Distinte. The final count of 1 therefore also proves that
    // ApriLayout, called first, showed nothing.
    risposte.poi(MbRisposta::Cancel, "'DISTINTE'");
    ApriLayout();
    EXPECT_FALSE(gApertoLayout);
    ApriDistinte();
    EXPECT_EQ(gNumErrore, 9);
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(TenutiTest, ATableWithoutTheIndexToSetFailsToOpen)
{
    gDbOperativo.Execute("DROP TABLE IF EXISTS dati.Squadre");
    // The table is there but has no index, so the failure comes from setting the index and not
    // from finding the table.
    gDbOperativo.Execute("CREATE TABLE dati.Squadre (Cliente INTEGER)");
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA TABELLA 'SQUADRE'\n3800: ");
    ApriSquadre();
    EXPECT_FALSE(gApertoSquadre);
}

TEST_F(TenutiTest, SqlLavoroOpensASnapshotOfTheQuery)
{
    gDbLavoro.Execute("CREATE TABLE WkProva (N INTEGER)");
    gDbLavoro.Execute("INSERT INTO WkProva VALUES (3), (1), (2)");
    // ApriSqlLavoro takes no argument and runs whatever gSql holds, so the text must be assigned
    // just before the call.
    gSql = "SELECT N FROM WkProva ORDER BY N";
    ApriSqlLavoro();
    ASSERT_TRUE(gApertoAppoggio);
    QList<int> letti;
    for (; !gRsAppoggio.eof(); gRsAppoggio.MoveNext()) letti << gRsAppoggio.campo("N").toInt();
    EXPECT_EQ(letti, QList<int>({1, 2, 3}));
    // A snapshot is read-only, so Edit must be refused.
    EXPECT_FALSE(gRsAppoggio.Edit().ok);
    ChiudiSqlLavoro();
    EXPECT_FALSE(gApertoAppoggio);
}

TEST_F(TenutiTest, GridWidthsAreStoredAddedAndRestoredColumnByColumn)
{
    // With nothing stored the result still has one entry for each column asked for, all 0.
    EXPECT_EQ(LarghezzeColonne("ChkCliC", 3), QList<int>({0, 0, 0}));
    SalvaLarghezzeColonne("ChkCliC", {1200, 800, 600});
    EXPECT_EQ(LarghezzeColonne("ChkCliC", 3), QList<int>({1200, 800, 600}));
    // A hidden column (1 twip or less) keeps what was stored for it.
    SalvaLarghezzeColonne("chkclic", {1500, 1, 0, 900});
    // Column by column: 1500 replaces 1200, the widths 1 and 0 leave 800 and 600 as they were, 900
    // is added as the fourth, and the fifth was never stored, so it reads 0. The grid name is
    // matched without regard to case.
    EXPECT_EQ(LarghezzeColonne("ChkCliC", 5), QList<int>({1500, 800, 600, 900, 0}));
    // The second save changed the existing row, although the name was written in another case.
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.LayOutCol").toInt(), 1);
    EXPECT_EQ(LarghezzeColonne("EleMov", 2), QList<int>({0, 0}));
}
} // namespace
