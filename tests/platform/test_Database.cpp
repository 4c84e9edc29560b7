#include "app/Archivi.h"
#include "support/DatiDiProva.h"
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
struct DatabaseTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        ASSERT_TRUE(gDbOperativo.Execute("CREATE TABLE dati.T1 (Codice TEXT(10) COLLATE NOCASE, Valore DOUBLE)").ok);
        ASSERT_TRUE(gDbIndici.Execute("CREATE TABLE indici.T2 (Codice TEXT(4), Valore DOUBLE)").ok);
        ASSERT_TRUE(gDbLavoro.Execute("CREATE TABLE W1 (Codice TEXT(10))").ok);
    }
    int conta(const QString& t) { return gDbLavoro.Valore("SELECT count(*) FROM " + t).toInt(); }
    static EsitoDb scrivi(const char* codice) { return gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 0)", {codice}); }
    static EsitoDb guasto() { return gDbOperativo.Execute("INSERT INTO Manca VALUES (1)"); }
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
    struct Caso {
        const char* nome;
        std::function<EsitoDb()> esegui;
        bool ok;
        QStringList righe;
    };
    const Caso casi[] = {
        {"commit", [] { return InTransazione([] {
                            EsitoDb e = scrivi("A");
                            if (e) e = scrivi("B");
                            return e;
                        }); },
         true, {"A", "B"}},
        {"ritorno anticipato",
         [] {
             Transazione t;
             scrivi("A");
             if (EsitoDb e = guasto(); !e) return e;
             return t.commit();
         },
         false, {}},
        {"eccezione",
         [] {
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
             EXPECT_TRUE(InTransazione([] { return scrivi("B"); }).ok);
             return guasto();
         },
         false, {}},
        {"livello lasciato aperto da un chiamato",
         [] {
             Transazione t;
             scrivi("A");
             Workspace::predefinito().BeginTrans();
             scrivi("B");
             return t.commit();
         },
         true, {"A"}},
        {"rollback esplicito, poi il distruttore",
         [] {
             Transazione t;
             scrivi("A");
             EXPECT_TRUE(t.rollback().ok);
             EXPECT_TRUE(t.rollback().ok);
             EXPECT_FALSE(t.commit().ok);
             return scrivi("B");
         },
         true, {"B"}},
    };
    ASSERT_TRUE(gDbOperativo.Execute("PRAGMA foreign_keys = ON").ok);
    for (const Caso& c : casi) {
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
    constexpr int kGiri = 100;
    std::atomic<bool> via{false};
    QStringList erroriAltra;
    std::thread altra([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "altraCopia");
            db.setDatabaseName(file);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
            if (!db.open()) erroriAltra << db.lastError().text();
            QSqlQuery q(db);
            while (db.isOpen() && !via) std::this_thread::yield();
            for (int i = 0; db.isOpen() && i < kGiri; ++i) {
                // Read, then write what was read: the program's way of taking the next number.
                bool ok = q.exec("BEGIN IMMEDIATE") && q.exec("SELECT COALESCE(max(Valore), 0) FROM T1") && q.next();
                const double v = ok ? q.value(0).toDouble() : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ok = ok && q.exec(QString("INSERT INTO T1 VALUES ('altra', %1)").arg(v + 1)) && q.exec("COMMIT");
                if (!ok) {
                    erroriAltra << q.lastError().text();
                    q.exec("ROLLBACK");
                }
            }
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase("altraCopia");
    });
    QStringList errori;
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
    altra.join();
    EXPECT_TRUE(errori.isEmpty()) << errori.size() << ": " << errori.value(0).toStdString();
    EXPECT_TRUE(erroriAltra.isEmpty()) << erroriAltra.size() << ": " << erroriAltra.value(0).toStdString();
    // No number taken twice, none lost.
    EXPECT_EQ(conta("dati.T1"), 2 * kGiri);
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(DISTINCT Valore) FROM dati.T1").toInt(), 2 * kGiri);
    EXPECT_EQ(gDbOperativo.Valore("SELECT max(Valore) FROM dati.T1").toInt(), 2 * kGiri);
}

TEST_F(DatabaseTest, TransactionRolledBackOverTwoDatabasesLeavesBothUnchanged)
{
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

TEST_F(DatabaseTest, TextComparesWithoutCaseAndFieldSizeReadsBack)
{
    gDbOperativo.Execute("INSERT INTO T1 VALUES (?, ?)", {"Rossi", 1});
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM T1 WHERE Codice = ?", {"ROSSI"}).toInt(), 1);
    EXPECT_EQ(gDbOperativo.DimensioneCampo("T1", "codice"), 10);
    EXPECT_EQ(gDbOperativo.DimensioneCampo("T1", "Valore"), 0);
    EXPECT_TRUE(gDbOperativo.EsisteTabella("t1"));
    EXPECT_FALSE(gDbVisite.EsisteTabella("T1"));
}

TEST_F(DatabaseTest, HalfACharacterOfTwoUnitsIsNeverStored)
{
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A box cut to its width keeps the first half alone; a whole one stays.
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 1)", {"ab" + faccina.left(1)}).ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 2)", {faccina.right(1) + "c" + faccina}).ok);
    EXPECT_EQ(gDbOperativo.Valore("SELECT CAST(Codice AS BLOB) FROM T1 WHERE Valore = 1").toByteArray(), "ab");
    EXPECT_EQ(gDbOperativo.Valore("SELECT CAST(Codice AS BLOB) FROM T1 WHERE Valore = 2").toByteArray(),
              "c\xF0\x9F\x98\x80");
}

TEST_F(DatabaseTest, PrefixSearchTakesWildcardsLiterally)
{
    for (const char* c : {"50%", "50x", "a_b", "axb", "O'Neil"})
        gDbOperativo.Execute("INSERT INTO T1 VALUES (?, 0)", {QString::fromUtf8(c)});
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
    DatiDiProva dati(false);
    const QString finto = dati.scrivi("finto.mdb", "not a database at all, just text");
    EXPECT_FALSE(Workspace::predefinito().apri("main", finto).ok);
    EXPECT_FALSE(Workspace::predefinito().apri("main", dati.radice() + "manca.mdb").ok);
    EXPECT_FALSE(Workspace::predefinito().connesso());
}

TEST(Schema, RegistrationsOfOneTableMergeAndCreateAddsMissingColumns)
{
    RegistraTabelle({{DbSchema::Operativo, "ProvaSchema", {"Codice TEXT(5) COLLATE NOCASE", "Valore DOUBLE"}, {"primaria:Codice:UNIQUE"}}});
    RegistraTabelle({{DbSchema::Operativo, "provaschema", {"Valore DOUBLE", "Note TEXT(50)"}, {"perNote:Note"}}});
    const DefTabella d = DefinizioneTabella("ProvaSchema", DbSchema::Operativo);
    EXPECT_EQ(d.colonne.size(), 3);
    EXPECT_EQ(d.indici.size(), 2);

    DatiDiProva dati; // its schema already holds the merged table
    EXPECT_TRUE(gDbOperativo.EsisteCampo("ProvaSchema", "Note"));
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
    EXPECT_NONFATAL_FAILURE(
        {
            Workspace::predefinito().BeginTrans();
            Workspace::predefinito().BeginTrans();
            ControllaTransazioniChiuse("alla fine del test");
        },
        "TransazioniAperte.AnOpenLevelFailsTheTestByNameAndIsRolledBack lascia aperta una transazione (livello 2) alla "
        "fine del test");
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    // Closed levels pass unnoticed.
    ASSERT_TRUE(InTransazione([] { return EsitoDb{}; }).ok);
    ControllaTransazioniChiuse("alla fine del test");
}

TEST(TransazioniAperte, TheTestFolderChecksBeforeItClosesTheDatabases)
{
    EXPECT_NONFATAL_FAILURE(
        {
            DatiDiProva dati;
            Workspace::predefinito().BeginTrans();
        },
        "lascia aperta una transazione (livello 1) alla chiusura dei database");
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}
