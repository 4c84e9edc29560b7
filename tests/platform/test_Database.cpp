/*
 * Exercises the database layer on files in a test folder and checks what is left in the tables,
 * the transaction level and the reported outcome. The work, live and index files are reached over
 * one connection as main, dati and indici, so one transaction can span them. The level belongs to
 * the shared Workspace::predefinito(), which is why many tests end by checking that it is back to
 * 0. Transactions run through Transazione, InTransazione or raw BeginTrans, and a second
 * connection plays another copy of the program. The last tests make the guards fail on purpose and
 * catch the failures they report.
 */
#include "app/Archivi.h"
#include "support/DatiDiProva.h"
#include "support/GuastoIstruzione.h"
#include "support/RispostaScriptata.h"
#include "support/TransazioniAperte.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {
// The dati member is built before SetUp runs, so the tables are made in databases already open. T1
// goes to dati, T2 to indici and W1 to main; the different names let an unqualified name find its
// table in whichever attached file holds it.
struct DatabaseTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.T1 (Codice TEXT(10) COLLATE NOCASE, Valore DOUBLE)").ok);
        ASSERT_TRUE(gDbIndici.Execute("CREATE TABLE indici.T2 (Codice TEXT(4), Valore DOUBLE)").ok);
        ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE W1 (Codice TEXT(10))").ok);
    }
    // Counting through gDbLavoro works for T1 and T2 as well, because the files share one
    // connection. SQLite cannot bind a table name, so it is joined into the text: pass literal
    // names.
    int conta(const QString& t) { return gDbLavoro.Valore("SELECT count(*) FROM " + t).toInt(); }
    // The outcome is handed back so that a lambda can return it and let InTransazione choose
    // between commit and rollback.
    static EsitoDb scrivi(const char* codice) { return gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 0)", {codice}); }
    // No test creates Manca, so the engine refuses the statement. That refusal alone undoes
    // nothing written earlier in the transaction: the rollback must come from whoever holds the
    // level.
    static EsitoDb guasto() { return gDbOperativo.Execute("INSERT INTO Manca VALUES (1)"); }
    // Sorted by code, so a case compares which rows survived and not the order they were written
    // in.
    static QStringList righe()
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query("SELECT Codice FROM T1 ORDER BY Codice");
        while (q.next()) r << q.value(0).toString();
        return r;
    }
};
} // namespace

TEST_F(DatabaseTest, ScopedTransactionEndsEveryPathAsExpected)
{
    // A deferred key check makes the engine refuse the outermost COMMIT itself.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.Padre (Codice TEXT PRIMARY KEY)").ok);
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.Figlio (Codice TEXT REFERENCES Padre(Codice)"
                                     " DEFERRABLE INITIALLY DEFERRED)").ok);
    // The function runs the whole path, with its own transactions; ok is the outcome it must
    // return and righe the codes that must be in T1 once it has ended.
    struct Caso {
        const char* nome;
        std::function<EsitoDb()> esegui;
        bool ok;
        QStringList righe;
    };
    const Caso casi[] = {
        {"commit", [] { return InTransazione([] {
                            // The second write is tried only if the first succeeded, so a failure
                            // of the first would not be hidden by a later success. An ok result
                            // makes InTransazione commit.
                            EsitoDb e = scrivi("A");
                            if (e) e = scrivi("B");
                            return e;
                        }); },
         true, {"A", "B"}},
        {"ritorno anticipato",
         [] {
             // guasto() fails, so the function leaves through the early return without reaching
             // commit(). The destructor of t then rolls A back.
             Transazione t;
             scrivi("A");
             if (EsitoDb e = guasto(); !e) return e;
             return t.commit();
         },
         false, {}},
        {"eccezione",
         [] {
             // Unwinding destroys t before the handler is entered, so the rollback has happened by
             // then. The failed outcome is built by hand; the real evidence is the empty table and
             // level 0.
             try {
                 Transazione t;
                 scrivi("A");
                 throw std::runtime_error("interrotto");
             } catch (const std::runtime_error&) {
             }
             return EsitoDb{false, "eccezione"};
         },
         false, {}},
        {"commit rifiutato",
         [] {
             // The orphan row is accepted when inserted, since its key check waits for the
             // outermost commit. The refused commit must take A away with it and leave no level
             // open.
             Transazione t;
             scrivi("A");
             gDbOperativo.Execute("INSERT INTO dati.Figlio VALUES ('senza padre')");
             return t.commit();
         },
         false, {}},
        {"interno fallito, esterno confermato",
         [] {
             return InTransazione([] {
                 scrivi("A");
                 // The inner level begins inside the outer one, at level 2. Its failure undoes B
                 // and keeps A, so A and C are committed together.
                 const EsitoDb interno = InTransazione([] {
                     scrivi("B");
                     return guasto();
                 });
                 EXPECT_FALSE(interno.ok);
                 // The outer level is still open: its writes before and after stay together.
                 EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 1);
                 return scrivi("C");
             });
         },
         true, {"A", "C"}},
        {"interno lasciato da un'eccezione, esterno confermato",
         [] {
             Transazione t;
             scrivi("A");
             try {
                 // The inner object is destroyed by the exception and rolls back B alone; t is
                 // outside the try block and is still active when C is written.
                 Transazione interno;
                 scrivi("B");
                 throw std::runtime_error("interrotto");
             } catch (const std::runtime_error&) {
             }
             scrivi("C");
             return t.commit();
         },
         true, {"A", "C"}},
        {"interno confermato, esterno annullato",
         [] {
             Transazione t;
             scrivi("A");
             // The inner commit is provisional: B becomes part of the outer level and is lost with
             // A when the outer function fails.
             EXPECT_TRUE(InTransazione([] { return scrivi("B"); }).ok);
             return guasto();
         },
         false, {}},
        {"livello lasciato aperto da un chiamato",
         [] {
             Transazione t;
             scrivi("A");
             // This raw level has no object to close it. The commit of t discards it, B included,
             // and then confirms its own level, so the outcome is ok while A is the one row kept.
             Workspace::predefinito().BeginTrans();
             scrivi("B");
             return t.commit();
         },
         true, {"A"}},
        {"rollback esplicito, poi il distruttore",
         [] {
             Transazione t;
             scrivi("A");
             // A second rollback is accepted and changes nothing, but a commit after it is
             // refused. B is then written outside a transaction, and the destructor of t must
             // leave it alone.
             EXPECT_TRUE(t.rollback().ok);
             EXPECT_TRUE(t.rollback().ok);
             EXPECT_FALSE(t.commit().ok);
             return scrivi("B");
         },
         true, {"B"}},
    };
    ASSERT_TRUE(gDbOperativo.Execute("PRAGMA foreign_keys = ON").ok);
    for (const Caso& c : casi) {
        // The cases share one T1, so rows left by the previous case would otherwise show up in the
        // next comparison.
        gDbOperativo.Execute("DELETE FROM T1");
        EXPECT_EQ(c.esegui().ok, c.ok) << c.nome;
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0) << c.nome;
        EXPECT_EQ(righe(), c.righe) << c.nome;
        EXPECT_EQ(conta("dati.Figlio"), 0) << c.nome;
    }
    gDbOperativo.Execute("PRAGMA foreign_keys = OFF");
}

TEST_F(DatabaseTest, ScopedTransactionWithoutDatabaseCommitsNothing)
{
    // With the databases closed no level can begin. The object and InTransazione must both report
    // it with the same number, and commit() must fail instead of passing for a save. The function
    // given to InTransazione would succeed, so the failure can come only from the beginning of the
    // level.
    Workspace::predefinito().chiudiTutto();
    Transazione t;
    EXPECT_FALSE(t.ok());
    EXPECT_FALSE(t.attiva());
    EXPECT_EQ(t.esitoInizio().numero, 3420);
    EXPECT_FALSE(t.commit().ok);
    EXPECT_EQ(InTransazione([] { return EsitoDb{}; }).numero, 3420);
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(DatabaseTest, TwoCopiesWritingTogetherWaitTheirTurnAndLoseNoRow)
{
    // The other copy of the program: its own connection to the same file, in a thread.
    const QString file = Workspace::predefinito().file("dati");
    // Two writers of 100 rows each on an empty table must produce the values 1 to 200.
    constexpr int kGiri = 100;
    std::atomic<bool> via{false};
    QStringList erroriAltra;
    std::thread altra([&] {
        {
            // A Qt connection may be used only in the thread that created it, so it is opened here
            // under its own name. The inner block destroys db and q before removeDatabase, which
            // needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "altraCopia");
            db.setDatabaseName(file);
            // A busy file is waited for up to ten seconds; with no wait, BEGIN IMMEDIATE would
            // fail as soon as the two writers met.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
            if (!db.open()) erroriAltra << db.lastError().text();
            QSqlQuery q(db);
            while (db.isOpen() && !via) std::this_thread::yield();
            // IMMEDIATE takes the write lock before the maximum is read. With a plain BEGIN both
            // sides could read the same maximum, say 7, and both try to write 8. The pause makes
            // such an overlap likely, so that a missing lock would show.
            for (int i = 0; db.isOpen() && i < kGiri; ++i) {
                // Read, then write what was read: the program's way of taking the next number.
                bool ok = q.exec("BEGIN IMMEDIATE") && q.exec("SELECT COALESCE(max(Valore), 0) FROM T1") && q.next();
                const double v = ok ? q.value(0).toDouble() : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ok = ok && q.exec(QString("INSERT INTO T1 VALUES ('altra', %1)").arg(v + 1)) && q.exec("COMMIT");
                if (!ok) {
                    erroriAltra << q.lastError().text();
                    // Ends a transaction that may have begun before the failure; left open, it
                    // would keep the file locked and make the next BEGIN fail.
                    q.exec("ROLLBACK");
                }
            }
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase("altraCopia");
    });
    QStringList errori;
    // Releases the thread only now, so that the two loops run side by side and not one after the
    // other.
    via = true;
    for (int i = 0; i < kGiri; ++i) {
        const EsitoDb e = InTransazione([] {
            const double v = gDbOperativo.Valore("SELECT COALESCE(max(Valore), 0) FROM dati.T1").toDouble();
            // Some work between the read and the write, as a save does.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return gDbOperativo.Execute("INSERT INTO dati.T1 VALUES ('questa', ?)", {v + 1});
        });
        if (!e) errori << e.errore;
    }
    // erroriAltra is filled by the thread without a lock, so it may be read only after the join.
    altra.join();
    EXPECT_TRUE(errori.isEmpty()) << errori.size() << ": " << errori.value(0).toStdString();
    EXPECT_TRUE(erroriAltra.isEmpty()) << erroriAltra.size() << ": " << erroriAltra.value(0).toStdString();
    // No number taken twice, none lost.
    EXPECT_EQ(conta("dati.T1"), 2 * kGiri);
    // 200 rows with 200 different values and a maximum of 200: together with the count above, this
    // means the sequence has no gap and no repeat.
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(DISTINCT Valore) FROM dati.T1").toInt(), 2 * kGiri);
    EXPECT_EQ(gDbOperativo.Valore("SELECT max(Valore) FROM dati.T1").toInt(), 2 * kGiri);
}

TEST_F(DatabaseTest, TransactionRolledBackOverTwoDatabasesLeavesBothUnchanged)
{
    // One level covers both files. The failed statement leaves it open and the two earlier rows
    // pending, so the explicit rollback is what empties T1 and T2.
    ASSERT_TRUE(Workspace::predefinito().BeginTrans().ok);
    EXPECT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES (?, ?)", {"A", 1.5}).ok);
    EXPECT_TRUE(gDbIndici.Execute("INSERT INTO T2 VALUES (?, ?)", {"B", 2.5}).ok);
    // A failing write in the middle: the caller rolls everything back.
    EXPECT_FALSE(gDbIndici.Execute("INSERT INTO Manca VALUES (1)").ok);
    ASSERT_TRUE(Workspace::predefinito().Rollback().ok);
    EXPECT_EQ(conta("T1"), 0);
    EXPECT_EQ(conta("T2"), 0);
}

TEST_F(DatabaseTest, CommittedTransactionReachesEveryDatabase)
{
    ASSERT_TRUE(Workspace::predefinito().BeginTrans().ok);
    EXPECT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES (?, ?)", {"A", 1.5}).ok);
    EXPECT_TRUE(gDbLavoro.Execute("INSERT INTO W1 VALUES (?)", {"w"}).ok);
    ASSERT_TRUE(Workspace::predefinito().CommitTrans().ok);
    EXPECT_EQ(conta("T1"), 1);
    EXPECT_EQ(conta("W1"), 1);
}

TEST_F(DatabaseTest, NestedTransactionRollsBackOnlyItsOwnWrites)
{
    ASSERT_TRUE(Workspace::predefinito().BeginTrans().ok);
    gDbOperativo.Execute("INSERT INTO T1 VALUES ('A', 1)");
    // The second BeginTrans opens a level inside the first. Rollback closes only that one, undoing
    // B, and CommitTrans then applies to the outer level with A.
    ASSERT_TRUE(Workspace::predefinito().BeginTrans().ok);
    gDbOperativo.Execute("INSERT INTO T1 VALUES ('B', 2)");
    ASSERT_TRUE(Workspace::predefinito().Rollback().ok);
    ASSERT_TRUE(Workspace::predefinito().CommitTrans().ok);
    EXPECT_EQ(conta("T1"), 1);
}

TEST_F(DatabaseTest, FailedCommitEndsTheTransactionAndLeavesNoRows)
{
    // A deferred key check makes the engine refuse the COMMIT itself.
    ASSERT_TRUE(gDbOperativo.Execute("PRAGMA foreign_keys = ON").ok);
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.Padre (Codice TEXT PRIMARY KEY)").ok);
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.Figlio (Codice TEXT REFERENCES Padre(Codice)"
                                     " DEFERRABLE INITIALLY DEFERRED)").ok);
    ASSERT_TRUE(Workspace::predefinito().BeginTrans().ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES ('A', 1)").ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Figlio VALUES ('senza padre')").ok);
    EXPECT_FALSE(Workspace::predefinito().CommitTrans().ok);
    gDbOperativo.Execute("PRAGMA foreign_keys = OFF");
    // Nothing stays open: the rows are gone and the next write stands on its own.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    EXPECT_EQ(conta("T1"), 0);
    EXPECT_EQ(conta("dati.Figlio"), 0);
    ASSERT_TRUE(Workspace::predefinito().BeginTrans().ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES ('B', 2)").ok);
    ASSERT_TRUE(Workspace::predefinito().CommitTrans().ok);
    EXPECT_EQ(conta("T1"), 1);
}

namespace {
int sincronia(const char* alias)
{
    return gDbLavoro.Valore(QStringLiteral("PRAGMA %1.synchronous").arg(alias), {}, -1).toInt();
}

// Another copy of the program on the main database file: takes the write lock at once or fails.
struct AltraCopia {
    QSqlDatabase db;
    explicit AltraCopia(const QString& file)
    {
        // The connection name is fixed, so one object of this type may exist at a time.
        db = QSqlDatabase::addDatabase("QSQLITE", "altraCopiaLock");
        db.setDatabaseName(file);
        // No waiting: a lock held by the workspace gives an immediate false instead of stalling
        // the test.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        db.open();
    }
    ~AltraCopia()
    {
        db.close();
        // Drops this handle's hold on the connection, which must be released before its name can
        // be removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("altraCopiaLock");
    }
    // The lock is given back at once, so the probe does not block the workspace's next write. It
    // would also be false on a connection that failed to open, hence the isOpen check in the test.
    bool prendeLaScrittura()
    {
        QSqlQuery q(db);
        const bool ok = q.exec("BEGIN IMMEDIATE");
        if (ok) q.exec("ROLLBACK");
        return ok;
    }
};
} // namespace

TEST_F(DatabaseTest, AWorkOnlyTransactionSkipsTheSyncOfTheWorkFileAndLocksNoLiveFile)
{
    const int full = sincronia("main");
    ASSERT_EQ(full, 2) << "every file is synced in full by default";
    AltraCopia altra(Workspace::predefinito().file("dati"));
    ASSERT_TRUE(altra.db.isOpen());

    {
        // A work-only level turns off the sync of main and leaves the live files at full. SQLite
        // refuses to change this setting inside a transaction, so the change belongs before the
        // level begins and its reversal after it ends.
        Transazione t(AmbitoTransazione::SoloLavoro);
        ASSERT_TRUE(t.ok());
        EXPECT_EQ(Workspace::predefinito().ambitoTransazione(), AmbitoTransazione::SoloLavoro);
        EXPECT_EQ(sincronia("main"), 0) << "the work file's commit does not wait for the disk";
        EXPECT_EQ(sincronia("dati"), full);
        EXPECT_EQ(sincronia("indici"), full);
        // A read of the live data and a write of the work database: the live file is only read.
        EXPECT_EQ(conta("dati.T1"), 0);
        EXPECT_TRUE(gDbLavoro.Execute("INSERT INTO W1 VALUES ('w')").ok);
        EXPECT_TRUE(altra.prendeLaScrittura()) << "another copy can still save while the work table is rebuilt";
        // Levels nest as savepoints of the same kind.
        EXPECT_FALSE(InTransazione([] {
                         gDbLavoro.Execute("INSERT INTO W1 VALUES ('interno')");
                         return guasto();
                     }).ok);
        EXPECT_TRUE(t.commit().ok);
    }
    EXPECT_EQ(conta("W1"), 1);
    EXPECT_EQ(sincronia("main"), full) << "the setting comes back after the commit";
    EXPECT_EQ(Workspace::predefinito().ambitoTransazione(), AmbitoTransazione::Tutto);

    {
        // No commit: the destructor rolls back, and that path has to restore the sync setting too.
        Transazione t(AmbitoTransazione::SoloLavoro);
        gDbLavoro.Execute("INSERT INTO W1 VALUES ('annullata')");
    }
    EXPECT_EQ(conta("W1"), 1);
    EXPECT_EQ(sincronia("main"), full) << "and after a rollback";

    // An ordinary transaction takes every file's write lock and syncs the work file too.
    {
        Transazione t;
        EXPECT_FALSE(altra.prendeLaScrittura());
        EXPECT_EQ(sincronia("main"), full);
        // A work-only level inside it is one of its savepoints, with its guarantees.
        EXPECT_TRUE(InTransazione(AmbitoTransazione::SoloLavoro, [] { return scrivi("dentro"); }).ok);
        EXPECT_EQ(Workspace::predefinito().ambitoTransazione(), AmbitoTransazione::Tutto);
        EXPECT_TRUE(t.commit().ok);
    }
    EXPECT_EQ(righe(), QStringList{"dentro"});
}

TEST_F(DatabaseTest, AWorkOnlyTransactionThatWritesLiveDataIsRolledBackWhole)
{
    for (const char* alias : {"dati", "indici"}) {
        SCOPED_TRACE(alias);
        // Both writes are valid in themselves and the function returns ok; the level is refused
        // because a live file was written. The work row goes in first, so that W1 at 0 proves the
        // whole level was undone. The error carries the alias of the file concerned.
        const EsitoDb e = InTransazione(AmbitoTransazione::SoloLavoro, [&] {
            EsitoDb w = gDbLavoro.Execute("INSERT INTO W1 VALUES ('w')");
            if (w) w = QString(alias) == "dati" ? scrivi("vivo") : gDbIndici.Execute("INSERT INTO T2 VALUES ('X', 1)");
            return w;
        });
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.numero, 3027);
        EXPECT_TRUE(e.errore.contains(alias)) << e.errore.toStdString();
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
        EXPECT_EQ(conta("W1"), 0) << "the work rows go with the live ones";
        EXPECT_EQ(conta("T1"), 0);
        EXPECT_EQ(conta("T2"), 0);
        EXPECT_EQ(sincronia("main"), 2);
    }
    // The workspace goes on as before.
    EXPECT_TRUE(InTransazione([] { return scrivi("dopo"); }).ok);
    EXPECT_EQ(righe(), QStringList{"dopo"});
}

TEST_F(DatabaseTest, AWorkFileSettingNotPutBackIsPutBackBeforeAnyOrdinaryLevel)
{
    auto lavoro = [] { return InTransazione(AmbitoTransazione::SoloLavoro, [] { return gDbLavoro.Execute("INSERT INTO W1 VALUES ('w')"); }); };
    int istruzioni = 0;
    {
        // Created with 0, the counter lets the first run through and tells how many statements it
        // took. The same lambda runs again below, so that count is also the position of its last
        // statement. Inside these blocks conta and guasto are local objects that hide the
        // fixture's functions.
        GuastoIstruzione conta(0);
        ASSERT_TRUE(lavoro().ok);
        istruzioni = conta.istruzioni();
    }
    {
        // The last statement of the level is the one that puts the setting back: it fails.
        GuastoIstruzione guasto(istruzioni);
        EXPECT_TRUE(lavoro().ok) << "the rows are committed all the same";
        EXPECT_TRUE(guasto.scattato());
    }
    // Two rows, one from the counted run and one from the run whose last statement failed: by then
    // the commit was already done.
    EXPECT_EQ(conta("W1"), 2);
    {
        // The setting still to put back is the first statement of the next ordinary level: while
        // it fails, no such level begins.
        GuastoIstruzione guasto(1);
        // An ordinary level writes live data and relies on full sync, so it must not start while
        // main is still at 0. A is not written, and the error names the work file.
        const EsitoDb e = InTransazione([] { return scrivi("A"); });
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.errore.contains("lavoro")) << e.errore.toStdString();
    }
    // With the fault gone, the pending setting is restored before the level begins; the check
    // inside the function shows it is already 2 when B is written.
    EXPECT_TRUE(InTransazione([] {
                    EXPECT_EQ(sincronia("main"), 2);
                    return scrivi("B");
                }).ok);
    EXPECT_EQ(righe(), QStringList{"B"});
    EXPECT_EQ(sincronia("main"), 2);
}

TEST_F(DatabaseTest, DirectReadGivesTypedColumnsAndPreparesAgainAfterAFailure)
{
    // With the limit 3.5 the query keeps the first three rows: 1.5 and 3 are below it, the NULL
    // has its own condition, and 4 is left out.
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES ('AB', 1.5), ('+', NULL), (NULL, 3), ('++', 4)").ok);
    LetturaDiretta& l = Workspace::predefinito().lettura(
        "SELECT Codice, Valore, rowid FROM dati.T1 WHERE Valore IS NULL OR Valore < ? ORDER BY rowid");
    // The statement is cached by its text, so callers asking for the same SQL share one object and
    // its current position.
    EXPECT_EQ(&l, &Workspace::predefinito().lettura(
                      "SELECT Codice, Valore, rowid FROM dati.T1 WHERE Valore IS NULL OR Valore < ? ORDER BY rowid"))
        << "prepared once";
    ASSERT_TRUE(l.esegui({3.5}).ok);
    struct Riga {
        QString codice;
        double valore;
        int rowid;
        char carattere;
        bool codiceNullo, valoreNullo;
        bool operator==(const Riga&) const = default;
    };
    // Reads the rows still to come, so it needs an esegui() before it. A NULL comes back as 0 or
    // as empty text, and nullo() tells it from a real one; carattere() gives the character of a
    // one-character text, '+' here, and '\0' for "AB" and for NULL.
    auto leggi = [&] {
        std::vector<Riga> r;
        while (l.next()) r.push_back({l.testo(0), l.reale(1), l.intero(2), l.carattere(0), l.nullo(0), l.nullo(1)});
        return r;
    };
    EXPECT_EQ(leggi(), (std::vector<Riga>{{"AB", 1.5, 1, '\0', false, false},
                                          {"+", 0, 2, '+', false, true},
                                          {"", 3, 3, '\0', true, false}}));
    // next() returns false both at the end of the rows and on an error, so the outcome has to be
    // looked at after the loop.
    EXPECT_TRUE(l.esito().ok);
    // Run again with other values; a text and a whole number bound as such.
    ASSERT_TRUE(l.esegui({2}).ok);
    EXPECT_EQ(leggi().size(), 2u);
    LetturaDiretta& t = Workspace::predefinito().lettura("SELECT count(*) FROM dati.T1 WHERE Codice = ?");
    ASSERT_TRUE(t.esegui({QStringLiteral("ab")}).ok);
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.intero(0), 1) << "the column's own comparison";
    // The row was read but the statement not run to its end; finish() closes the read, which would
    // otherwise stay open on the file.
    t.finish();

    // A table made after the first preparation: prepared again at the next run.
    LetturaDiretta& m = Workspace::predefinito().lettura("SELECT Codice FROM dati.Tarda");
    EXPECT_FALSE(m.esegui().ok);
    EXPECT_TRUE(m.esito().errore.contains("Tarda")) << m.esito().errore.toStdString();
    EXPECT_FALSE(m.next());
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.Tarda (Codice TEXT)").ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Tarda VALUES ('x')").ok);
    ASSERT_TRUE(m.esegui().ok);
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.testo(0), "x");
    // A table gone under a prepared statement: the step tells it.
    m.finish();
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.Tarda").ok);
    // Starting the run succeeds because the missing table is noticed only at the first step. A
    // caller that tested esegui() alone would take the failure for an empty result.
    ASSERT_TRUE(m.esegui().ok);
    EXPECT_FALSE(m.next());
    EXPECT_FALSE(m.esito().ok);
    // Nothing stays open: a write of every file takes its lock.
    EXPECT_TRUE(InTransazione([] { return scrivi("Z"); }).ok);
}

TEST_F(DatabaseTest, APreparedWriteStoresEveryValueAsAPlainOneAndTellsRowsAndRowid)
{
    // Valore has no declared type, so SQLite keeps what was bound without converting it. In a TEXT
    // column 7 would become '7' either way, and a difference in binding would not show.
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE main.Tipi (Via TEXT, Valore)").ok);
    const QString inserisci = QStringLiteral("INSERT INTO main.Tipi VALUES (?, ?)");
    // A null text and an empty one are both here because they must stay distinct, and 1 << 40
    // needs a 64-bit binding. The byte array gets its length explicitly.
    const QVariantList valori{QString(), QStringLiteral(""), QStringLiteral("testo"), 7, qint64(1) << 40, 2.5, true,
                              QVariant(), QByteArray(), QByteArray("\x01\x02", 2), QDate(2024, 2, 29)};
    for (const QVariant& v : valori) {
        ASSERT_TRUE(gDbLavoro.Execute(inserisci, {"semplice", v}).ok);
        const EsitoDb e = gDbLavoro.ExecutePreparata(inserisci, {"preparata", v});
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(e.righe, 1);
        EXPECT_EQ(e.ultimoId.toLongLong(), gDbLavoro.Valore("SELECT max(rowid) FROM main.Tipi").toLongLong());
    }
    // Row by row the two ways stored the same type and the same value.
    QSqlQuery q = gDbLavoro.Query("SELECT a.rowid, typeof(a.Valore), quote(a.Valore), typeof(b.Valore), quote(b.Valore)"
                                  " FROM main.Tipi AS a JOIN main.Tipi AS b ON b.rowid = a.rowid + 1"
                                  " WHERE a.Via = 'semplice' ORDER BY a.rowid");
    int n = 0;
    while (q.next()) {
        const int k = n++;
        EXPECT_EQ(q.value(3).toString(), q.value(1).toString()) << "value " << k;
        EXPECT_EQ(q.value(4).toString(), q.value(2).toString()) << "value " << k;
    }
    // A pair missing from the join would skip its checks unnoticed; the count rules that out.
    EXPECT_EQ(n, valori.size());
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.Tipi WHERE Via = 'preparata' AND Valore IS NULL").toInt(), 3)
        << "a null text, a null byte array and an empty value";
    const EsitoDb cancellate = gDbLavoro.ExecutePreparata("DELETE FROM main.Tipi WHERE Via = ?", {"preparata"});
    EXPECT_EQ(cancellate.righe, valori.size());
    // Run again with fewer values than it has parameters, the others are NULL, not the last run's.
    ASSERT_TRUE(gDbLavoro.ExecutePreparata(inserisci, {"preparata", 9}).ok);
    ASSERT_TRUE(gDbLavoro.ExecutePreparata(inserisci, {"corta"}).ok);
    EXPECT_EQ(gDbLavoro.Valore("SELECT quote(Valore) FROM main.Tipi WHERE Via = 'corta'").toString(), "NULL");
    // A failure comes back with the engine's message; nothing is left open.
    const EsitoDb doppia = gDbLavoro.ExecutePreparata("INSERT INTO main.Manca VALUES (?)", {1});
    EXPECT_FALSE(doppia.ok);
    EXPECT_TRUE(doppia.errore.contains("Manca")) << doppia.errore.toStdString();
    EXPECT_TRUE(InTransazione([] { return scrivi("Z"); }).ok);
}

TEST_F(DatabaseTest, TextComparesWithoutCaseAndFieldSizeReadsBack)
{
    gDbOperativo.Execute("INSERT INTO T1 VALUES (?, ?)", {"Rossi", 1});
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM T1 WHERE Codice = ?", {"ROSSI"}).toInt(), 1);
    // The size comes from the declaration TEXT(10), with the field name matched in any case; a
    // DOUBLE declares none and gives 0.
    EXPECT_EQ(gDbOperativo.DimensioneCampo("T1", "codice"), 10);
    EXPECT_EQ(gDbOperativo.DimensioneCampo("T1", "Valore"), 0);
    EXPECT_TRUE(gDbOperativo.EsisteTabella("t1"));
    // T1 can be reached over the connection, but the question concerns the file of gDbVisite
    // alone.
    EXPECT_FALSE(gDbVisite.EsisteTabella("T1"));
}

// The codes read straight off the engine are grouped and ordered in memory: the comparison
// must give the NOCASE column's answer for every pair, accented letters and bytes above 127 too.
TEST_F(DatabaseTest, CodesCompareInMemoryAsTheNocaseColumnComparesThem)
{
    // The pairs probe the edges of ASCII folding. '_' sorts before 'a' but after 'A', so folding
    // to upper case would reverse "_x" and "ax"; '@' and '`' differ by 32 as letters do, yet are
    // not letters. "\xD0" "a" is split because the 'a' would otherwise be read as part of the
    // escape, and the arrays with a zero byte need an explicit length.
    const std::vector<std::pair<QByteArray, QByteArray>> coppie{
        {"rossi", "ROSSI"}, {"ROSSI", "rossj"}, {"abc", "ABCD"}, {"", "a"}, {"_x", "ax"}, {"Zeta", "[zeta"},
        {"M\xC3\x89", "M\xC3\xA9"},  // É and é: different bytes, not folded
        {"\xC3", "\xE3"}, {"\xD0" "a", "\xF0" "A"}, {"a\xFF", "A\x7F"}, {"a@", "A`"}, {QByteArray("a\0b", 3), QByteArray("A\0c", 3)},
    };
    // A comparison promises only a sign, so its result is reduced to -1, 0 or 1 before it is set
    // against the engine's.
    auto segno = [](int x) { return (x > 0) - (x < 0); };
    for (const auto& [a, b] : coppie) {
        SCOPED_TRACE(a.toHex().toStdString() + " " + b.toHex().toStdString());
        // The engine itself gives the expected answer. The bytes are bound as blobs, which ignore
        // collation, so the CAST is what makes NOCASE apply.
        const int motore = gDbOperativo
                               .Valore("SELECT CASE WHEN CAST(? AS TEXT) = CAST(? AS TEXT) COLLATE NOCASE THEN 0"
                                       " WHEN CAST(? AS TEXT) < CAST(? AS TEXT) COLLATE NOCASE THEN -1 ELSE 1 END",
                                       {a, b, a, b})
                               .toInt();
        EXPECT_EQ(segno(ConfrontaNocase(a, b)), motore);
        // Swapping the arguments must reverse the sign, or a sort using the function would have no
        // consistent order.
        EXPECT_EQ(segno(ConfrontaNocase(b, a)), -motore);
    }
}

TEST_F(DatabaseTest, HalfACharacterOfTwoUnitsIsNeverStored)
{
    // Two UTF-16 units in a QString and four bytes in UTF-8: left(1) and right(1) each give half
    // of a pair, which has no valid UTF-8 form by itself.
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A box cut to its width keeps the first half alone; a whole one stays.
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 1)", {"ab" + faccina.left(1)}).ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 2)", {faccina.right(1) + "c" + faccina}).ok);
    // Read as a blob to see the stored bytes; decoded as text, a broken sequence could be replaced
    // on the way back.
    EXPECT_EQ(gDbOperativo.Valore("SELECT CAST(Codice AS BLOB) FROM T1 WHERE Valore = 1").toByteArray(), "ab");
    EXPECT_EQ(gDbOperativo.Valore("SELECT CAST(Codice AS BLOB) FROM T1 WHERE Valore = 2").toByteArray(),
              "c\xF0\x9F\x98\x80");
    // The same through a prepared write, and the bytes a bound text compares with.
    ASSERT_TRUE(gDbOperativo.ExecutePreparata("INSERT INTO T1 VALUES (?, 3)", {faccina.right(1) + "d"}).ok);
    EXPECT_EQ(gDbOperativo.Valore("SELECT CAST(Codice AS BLOB) FROM T1 WHERE Valore = 3").toByteArray(), "d");
    EXPECT_EQ(TestoLegato("ab" + faccina.left(1)), "ab");
    EXPECT_EQ(TestoLegato(faccina + "\u00e8"), "\xF0\x9F\x98\x80\xC3\xA8");
}

TEST_F(DatabaseTest, PrefixSearchTakesWildcardsLiterally)
{
    for (const char* c : {"50%", "50x", "a_b", "axb", "O'Neil"})
        gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 0)", {QString::fromUtf8(c)});
    // The escape character in the SQL must be the one PrefissoLike puts before a wildcard.
    // Unescaped, "50%" would also find "50x" and "a_" would find "axb"; "O'" finding "O'Neil"
    // shows that the text is still a prefix.
    const auto trovati = [](const QString& testo) {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query("SELECT Codice FROM T1 WHERE Codice LIKE ? ESCAPE '\\' ORDER BY Codice",
                                         {PrefissoLike(testo)});
        while (q.next()) r << q.value(0).toString();
        return r;
    };
    EXPECT_EQ(trovati("50%"), QStringList{"50%"});
    EXPECT_EQ(trovati("a_"), QStringList{"a_b"});
    EXPECT_EQ(trovati("O'"), QStringList{"O'Neil"});
}

TEST_F(DatabaseTest, AStatementThatFailedToPrepareIsPreparedAgainNextTime)
{
    const QString sql = QStringLiteral("SELECT Valore FROM main.TabellaTardiva WHERE Chiave = ?");
    QSqlQuery& prima = Workspace::predefinito().preparata(sql);
    prima.bindValue(0, 1);
    EXPECT_FALSE(prima.exec());  // the table is not there yet
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE main.TabellaTardiva (Chiave INTEGER, Valore TEXT)"));
    ASSERT_TRUE(gDbLavoro.Execute("INSERT INTO main.TabellaTardiva VALUES (1, 'uno')"));
    // The statement is asked for again by its text, since the failed one must not be served from
    // the cache as if it were ready. Its parameter has to be bound again too.
    QSqlQuery& dopo = Workspace::predefinito().preparata(sql);
    dopo.bindValue(0, 1);
    ASSERT_TRUE(dopo.exec()) << dopo.lastError().text().toStdString();
    ASSERT_TRUE(dopo.next());
    EXPECT_EQ(dopo.value(0).toString(), "uno");
    dopo.finish();
    // Once prepared, the same statement is kept and reused.
    EXPECT_EQ(&Workspace::predefinito().preparata(sql), &dopo);
}

TEST(DatabaseFile, OpeningRefusesMissingAndForeignFiles)
{
    // false leaves the databases closed, so connesso() can show below that neither refused file
    // was taken as main.
    DatiDiProva dati(false);
    const QString finto = dati.scrivi("finto.mdb", "not a database at all, just text");
    // SQLite opens a file without reading its header and would by default create one that is
    // missing, so apri() has to check both cases before reporting success.
    EXPECT_FALSE(Workspace::predefinito().apri("main", finto).ok);
    EXPECT_FALSE(Workspace::predefinito().apri("main", dati.radice() + "manca.mdb").ok);
    EXPECT_FALSE(Workspace::predefinito().connesso());
}

TEST(Schema, RegistrationsOfOneTableMergeAndCreateAddsMissingColumns)
{
    // The two registrations differ in the case of the name and repeat Valore. Merged, they give
    // Codice, Valore and Note, and the indexes primaria and perNote.
    RegistraTabelle({{DbSchema::Operativo, "ProvaSchema", {"Codice TEXT(5) COLLATE NOCASE", "Valore DOUBLE"}, {"primaria:Codice:UNIQUE"}}});
    RegistraTabelle({{DbSchema::Operativo, "provaschema", {"Valore DOUBLE", "Note TEXT(50)"}, {"perNote:Note"}}});
    const DefTabella d = DefinizioneTabella("ProvaSchema", DbSchema::Operativo);
    EXPECT_EQ(d.colonne.size(), 3);
    EXPECT_EQ(d.indici.size(), 2);

    DatiDiProva dati; // its schema already holds the merged table
    EXPECT_TRUE(gDbOperativo.EsisteCampo("ProvaSchema", "Note"));
    // Dropping the table drops its indexes as well. The table is remade with Codice alone, so the
    // column and the index found at the end can come only from CreaSchema.
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.ProvaSchema").ok);
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.ProvaSchema (Codice TEXT(5))").ok);
    ASSERT_TRUE(CreaSchema(DbSchema::Operativo, gDbOperativo).ok);
    EXPECT_TRUE(gDbOperativo.EsisteCampo("ProvaSchema", "Valore"));
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.sqlite_master WHERE name = 'ProvaSchema_primaria'").toInt(), 1);
}

// The tests' own guard: a transaction left open fails the test that left it, by name.
TEST(TransazioniAperte, AnOpenLevelFailsTheTestByNameAndIsRolledBack)
{
    DatiDiProva dati;
    // The macro passes only if the block reports exactly one non-fatal failure containing the
    // text. That text includes the suite and test names, so renaming this test means changing it
    // too.
    EXPECT_NONFATAL_FAILURE(
        {
            Workspace::predefinito().BeginTrans();
            Workspace::predefinito().BeginTrans();
            ControllaTransazioniChiuse("alla fine del test");
        },
        "TransazioniAperte.AnOpenLevelFailsTheTestByNameAndIsRolledBack lascia aperta una transazione (livello 2) alla "
        "fine del test");
    // The check also closes the two levels it found, so the fault does not spread to the tests
    // that follow.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    // Closed levels pass unnoticed.
    ASSERT_TRUE(InTransazione([] { return EsitoDb{}; }).ok);
    ControllaTransazioniChiuse("alla fine del test");
}

// A box shown while a level is open holds the files' write lock as long as it waits: the scripted
// responder fails the test that shows one (work-only levels too), and answers it all the same.
TEST(TransazioniAperte, ABoxShownInsideATransactionFailsTheTest)
{
    DatiDiProva dati;
    for (const AmbitoTransazione ambito : {AmbitoTransazione::Tutto, AmbitoTransazione::SoloLavoro}) {
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::Yes);
        // Starts at No so that the Yes checked below can come only from the scripted answer.
        MbRisposta r = MbRisposta::No;
        // t is destroyed at the end of the block, which closes its level before the next scope is
        // tried.
        EXPECT_NONFATAL_FAILURE(
            {
                Transazione t(ambito);
                r = MsgBox("CONFERMI?", MbPulsanti::YesNo, MbIcona::Domanda, "T");
            },
            "message box shown inside an open transaction (level 1): [T] CONFERMI?");
        EXPECT_EQ(r, MbRisposta::Yes);
    }
    // Outside a transaction, and after it ended, a box is no fault.
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok);
    ASSERT_TRUE(InTransazione([] { return EsitoDb{}; }).ok);
    MsgBox("FATTO", MbPulsanti::Ok, MbIcona::Informazione, "T");
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST(TransazioniAperte, TheTestFolderChecksBeforeItClosesTheDatabases)
{
    // The folder object lives inside the block so that its destructor, where the check is made,
    // runs while the macro is collecting failures.
    EXPECT_NONFATAL_FAILURE(
        {
            DatiDiProva dati;
            Workspace::predefinito().BeginTrans();
        },
        "lascia aperta una transazione (livello 1) alla chiusura dei database");
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}
