/*
 * Checks the stored targets close to their tables: how keys are formed and compared, how a row is
 * read, and how product targets are completed, copied and restored. The look-up tests set two
 * demands against each other: one read of a client has to serve many keys, yet a write, a rollback
 * or another connection's change must show at the next look-up. For product targets,
 * CopiaPerformanceBk returns the number of rows saved and RipristinaPerformance takes that number
 * to judge whether the copy is still whole.
 */
#include "app/Archivi.h"
#include "personalisation/Obiettivi.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/GuastoIstruzione.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace {

struct ObiettiviTest : ::testing::Test {
    DatiDiProva dati;

    // The values are QVariant so that a test can store NULL. A failed ASSERT leaves this helper
    // only, not the calling test.
    void riga(qint32 cliente, const QString& chiave, const QVariant& prfMin = 0, const QVariant& prfMax = 0)
    {
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpOut)"
                                         " VALUES (?, ?, ?, ?, ' ')",
                                         {cliente, chiave, prfMin, prfMax}));
    }
    // condizione is joined into the statement because a bound value cannot carry an operator;
    // callers pass literals. The ORDER BY lets whole lists be compared.
    QStringList chiavi(qint32 cliente, const QString& condizione)
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query("SELECT PpMandato FROM PersPortafoglio WHERE PpCliente = ? AND " + condizione
                                             + " ORDER BY PpMandato",
                                         {cliente});
        while (q.next()) r << q.value(0).toString();
        return r;
    }
};

TEST_F(ObiettiviTest, LeChiaviDividonoMandatiGruppiEPortafoglio)
{
    // A group key is three blanks and the code's first character, so "Bx" gives the key of B.
    EXPECT_EQ(ChiaveGruppo("A"), "   A");
    EXPECT_EQ(ChiaveGruppo("Bx"), "   B");
    for (const QString& k : {QStringLiteral("0001"), QStringLiteral("AB12"), kChiavePortafoglio, ChiaveGruppo("A"), ChiaveGruppo("9"),
                             QStringLiteral("zz99")})
        riga(7, k);
    // The screens select the three kinds of rows by the text order around "   z".
    EXPECT_EQ(chiavi(7, "PpMandato < '   z'"), (QStringList{"   9", "   A"}));
    // The leading blanks sort group keys before codes such as "0001", and among them z comes after
    // 9 and A, so one comparison with the whole-portfolio key separates the three kinds. A group
    // sorting after z would land among the mandates.
    EXPECT_EQ(chiavi(7, "PpMandato = '   z'"), QStringList{kChiavePortafoglio});
    EXPECT_EQ(chiavi(7, "PpMandato > '   z'"), (QStringList{"0001", "AB12", "zz99"}));
    // The key is wide enough for every mandate code.
    EXPECT_GE(gDbOperativo.DimensioneCampo("PersPortafoglio", "PpMandato"), gDbOperativo.DimensioneCampo("Mandati", "ManMandato"));
    EXPECT_GE(gDbOperativo.DimensioneCampo("PersPortafoglio", "PpMandato"), 4);
}

TEST_F(ObiettiviTest, LaChiaveNonDistingueMaiuscoleEMinuscole)
{
    riga(7, "ab12", 3);
    riga(8, "   Z");  // another client may hold the same key
    struct Caso {
        qint32 cliente;
        const char* chiave;
    };
    // A group coded "z" in either case would take the whole-portfolio row's key.
    for (const Caso& c : {Caso{7, "AB12"}, Caso{7, "aB12"}, Caso{8, "   z"}})
        EXPECT_FALSE(gDbOperativo.Execute("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (?, ?)", {c.cliente, c.chiave}))
            << c.chiave;
    RigaPersPortafoglio r;
    // The look-up must fold case as the unique key does; otherwise a key refused as a duplicate
    // would be reported here as absent.
    ASSERT_TRUE(LeggiRigaPersPortafoglio(7, "AB12", r));
    EXPECT_EQ(r.prfMin, 3);
    EXPECT_TRUE(LeggiRigaPersPortafoglio(8, kChiavePortafoglio, r));
    EXPECT_FALSE(LeggiRigaPersPortafoglio(7, kChiavePortafoglio, r));
}

TEST_F(ObiettiviTest, ValoriMancantiZeroELimitiAperti)
{
    riga(7, kChiavePortafoglio, QVariant(), QVariant());
    RigaPersPortafoglio r;
    // The leftover 5 gives the check its force: a read that skipped NULL columns would leave it in
    // place.
    r.prfMin = 5;
    ASSERT_TRUE(LeggiRigaPersPortafoglio(7, kChiavePortafoglio, r));
    EXPECT_EQ(r.prfMin, 0) << "a missing value reads as 0";
    EXPECT_EQ(r.prfMax, 0);
    EXPECT_EQ(r.data, 0);

    riga(7, "0001", kLimiteApertoInf, kLimiteApertoSup);
    ASSERT_TRUE(LeggiRigaPersPortafoglio(7, "0001", r));
    EXPECT_TRUE(LimiteInfAperto(r.prfMin));
    EXPECT_TRUE(LimiteSupAperto(r.prfMax));
    struct Caso {
        double v;
        bool infAperto, supAperto;
    };
    // Each marker opens its own side only: 99999 does not open a lower limit. One hundredth
    // inside, as with -99998.99, the value is an ordinary limit.
    for (const Caso& c : {Caso{-99999, true, false}, Caso{99999, false, true}, Caso{-99998.99, false, false},
                          Caso{99998.99, false, false}, Caso{0, false, false}})
    {
        EXPECT_EQ(LimiteInfAperto(c.v), c.infAperto) << c.v;
        EXPECT_EQ(LimiteSupAperto(c.v), c.supAperto) << c.v;
    }
}

// Statements a look-up of every key of the client runs: inside a transaction, as the all-clients
// run looks them up, one read of the client whatever its keys.
TEST_F(ObiettiviTest, UnaLetturaPerClienteQualunqueSianoLeChiavi)
{
    riga(6, "0001", 99);  // the neighbours' rows are not the client's
    riga(8, "0001", 99);
    struct Caso {
        qint32 cliente;
        int mandati;
    };
    // Three fixed keys plus the mandates make 6 and 43 keys under the same bound of two
    // statements, so a cost growing with the keys would show.
    for (const Caso& c : {Caso{7, 3}, Caso{9, 40}}) {
        QStringList chiavi{kChiavePortafoglio, ChiaveGruppo("A"), ChiaveGruppo("B")};
        for (int m = 0; m < c.mandati; ++m) chiavi << QStringLiteral("M%1").arg(m, 3, 10, QLatin1Char('0'));
        // The position is stored as the value, so an answer taken from another key's row is
        // noticed.
        for (int k = 0; k < chiavi.size(); ++k) riga(c.cliente, chiavi[k], k);
        Transazione t(AmbitoTransazione::SoloLavoro);
        ASSERT_TRUE(t.ok());
        // Created after the inserts and the start of the transaction, so that the look-ups alone
        // are counted.
        GuastoIstruzione conta(0);
        // Each key twice, in either case, as a memorising run reads them: found with its own row.
        for (int giro = 0; giro < 2; ++giro)
            for (int k = 0; k < chiavi.size(); ++k) {
                RigaPersPortafoglio r;
                ASSERT_TRUE(LeggiRigaPersPortafoglio(c.cliente, giro ? chiavi[k].toLower() : chiavi[k], r)) << chiavi[k].toStdString();
                EXPECT_EQ(r.prfMin, k) << chiavi[k].toStdString();
            }
        RigaPersPortafoglio r;
        // Misses fall under the same bound: they must be answered from the rows already read, not
        // by a fresh query for each absent key.
        EXPECT_FALSE(LeggiRigaPersPortafoglio(c.cliente, "M999", r));
        EXPECT_FALSE(LeggiRigaPersPortafoglio(c.cliente, "M000 ", r)) << "a trailing blank is another key";
        EXPECT_FALSE(LeggiRigaPersPortafoglio(c.cliente, QString(), r));
        EXPECT_LE(conta.istruzioni(), 2) << c.mandati << " mandates";  // the data version and the read
    }
}

// A look-up after a write sees it: through this connection, rolled back, through another
// connection (another copy of the program on the same files).
TEST_F(ObiettiviTest, UnaScritturaTraDueLettureSiVede)
{
    riga(7, "M1", 1);
    riga(7, kChiavePortafoglio, 2);
    // -1 stands for no row; the values stored in this test are all positive.
    auto prfMin = [](const QString& chiave) {
        RigaPersPortafoglio r;
        return LeggiRigaPersPortafoglio(7, chiave, r) ? r.prfMin : -1;
    };
    auto altraCopia = [](const QString& sql) { ASSERT_TRUE(EseguiDaAltraCopia(gDbOperativo.file(), sql)); };
    EXPECT_EQ(prfMin("M1"), 1);

    ASSERT_TRUE(gDbOperativo.Execute("UPDATE PersPortafoglio SET PpPercPrfMin = 5 WHERE PpCliente = 7 AND PpMandato = 'm1'"));
    EXPECT_EQ(prfMin("M1"), 5) << "a change";
    riga(7, "M2", 6);
    EXPECT_EQ(prfMin("m2"), 6) << "a new key";
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM PersPortafoglio WHERE PpCliente = 7 AND PpMandato = 'M2'"));
    EXPECT_EQ(prfMin("M2"), -1) << "a deleted key";

    {
        Transazione t;
        ASSERT_TRUE(t.ok());
        // Loads the rows inside the transaction, so the update that follows has to make them stale
        // before the transaction ends.
        EXPECT_EQ(prfMin("M1"), 5);
        ASSERT_TRUE(gDbOperativo.Execute("UPDATE PersPortafoglio SET PpPercPrfMin = 8 WHERE PpCliente = 7"));
        EXPECT_EQ(prfMin("M1"), 8) << "inside the transaction that wrote it";
        // Undoes the update of both rows; a look-up still holding the 8 would report a value that
        // was never committed.
        ASSERT_TRUE(t.rollback());
    }
    EXPECT_EQ(prfMin("M1"), 5) << "rolled back";
    EXPECT_EQ(prfMin(kChiavePortafoglio), 2);

    altraCopia("UPDATE PersPortafoglio SET PpPercPrfMin = 9 WHERE PpCliente = 7 AND PpMandato = '   z'");
    EXPECT_EQ(prfMin(kChiavePortafoglio), 9) << "another connection's change";
    {
        // Read inside a transaction, then changed by another copy once it ended.
        Transazione t(AmbitoTransazione::SoloLavoro);
        ASSERT_TRUE(t.ok());
        // Leaves rows loaded by a transaction that then ends; the next look-up must check them
        // again.
        EXPECT_EQ(prfMin("M1"), 5);
        ASSERT_TRUE(t.commit());
    }
    altraCopia("UPDATE PersPortafoglio SET PpPercPrfMin = 4 WHERE PpCliente = 7 AND PpMandato = 'M1'");
    EXPECT_EQ(prfMin("M1"), 4) << "another connection's change after a transaction";
}

// Why a look-up inside a transaction checks the data version once: once it has read the rows,
// another copy of the program cannot commit a change to the file until the transaction ends.
TEST_F(ObiettiviTest, DentroUnaTransazioneLeAltreCopieNonScrivono)
{
    riga(7, "M1", 1);
    auto scriveAltraCopia = [] {
        bool ok = false;
        {
            // This block ends db and q before removeDatabase is called, since Qt requires that
            // nothing still uses a connection being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copia_che_aspetta");
            db.setDatabaseName(gDbOperativo.file());
            // Without a busy timeout a locked file fails the update at once, instead of waiting
            // for a transaction that this same thread holds open.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            ok = q.exec("UPDATE PersPortafoglio SET PpPercPrfMin = 9 WHERE PpCliente = 7");
        }
        QSqlDatabase::removeDatabase("copia_che_aspetta");
        return ok;
    };
    RigaPersPortafoglio r;
    for (AmbitoTransazione a : {AmbitoTransazione::SoloLavoro, AmbitoTransazione::Tutto}) {
        Transazione t(a);
        ASSERT_TRUE(t.ok());
        // The read takes SQLite's shared lock and the open transaction keeps it, so the other
        // connection cannot commit and the second read still finds 1.
        ASSERT_TRUE(LeggiRigaPersPortafoglio(7, "M1", r));
        EXPECT_FALSE(scriveAltraCopia());
        ASSERT_TRUE(LeggiRigaPersPortafoglio(7, "M1", r));
        EXPECT_EQ(r.prfMin, 1);
        ASSERT_TRUE(t.commit());
    }
    // The same update now succeeds, which shows that the refusals came from the open transaction
    // and not from the statement.
    EXPECT_TRUE(scriveAltraCopia()) << "after the transaction";
    ASSERT_TRUE(LeggiRigaPersPortafoglio(7, "M1", r));
    EXPECT_EQ(r.prfMin, 9);
}

TEST_F(ObiettiviTest, PersonalizzatoConAlmenoUnaRiga)
{
    EXPECT_FALSE(ClientePersonalizzato(7));
    riga(8, "0001");
    EXPECT_FALSE(ClientePersonalizzato(7)) << "another client's rows";
    // The whole-portfolio row alone, as the workbook exchange creates it, is enough.
    riga(7, kChiavePortafoglio);
    EXPECT_TRUE(ClientePersonalizzato(7));
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM PersPortafoglio WHERE PpCliente = 7"));
    EXPECT_FALSE(ClientePersonalizzato(7));
}

// Product targets and their backup copy.
struct PerformanceTest : ::testing::Test {
    DatiDiProva dati;

    // Only P2 gets a row, with two values set and the other six NULL, so a missing row and missing
    // values can be told apart.
    void SetUp() override
    {
        for (const char* p : {"P1", "P2", "P3"})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabProdotti (Codice, Descrizione) VALUES (?, ?)", {p, p}));
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO Performance (PfCodice, PfPrfMin, PfVarSup) VALUES ('P2', -3, 7)"));
    }
    // Joins each row into one text, in code order, so that whole tables compare at once. NULL
    // gives an empty field and zero gives 0, which keeps them distinct, as in P2|-3|||||||7.
    static QStringList tabella(const QString& nome)
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query("SELECT PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf,"
                                         " PfVarSup FROM " + nome + " ORDER BY PfCodice");
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 9; ++i) c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
};

TEST_F(PerformanceTest, CompletaAggiungeZeriSoloAiProdottiSenzaRiga)
{
    const EsitoDb e = CompletaPerformance();
    ASSERT_TRUE(e) << e.errore.toStdString();
    EXPECT_EQ(e.righe, 2);
    EXPECT_EQ(tabella("dati.Performance"), (QStringList{"P1|0|0|0|0|0|0|0|0", "P2|-3|||||||7", "P3|0|0|0|0|0|0|0|0"}));
    EXPECT_EQ(CompletaPerformance().righe, 0) << "a second run adds nothing";
}

TEST_F(PerformanceTest, CopiaERipristino)
{
    ASSERT_TRUE(CompletaPerformance());
    const QStringList apertura = tabella("dati.Performance");
    const EsitoDb c = CopiaPerformanceBk();
    ASSERT_TRUE(c) << c.errore.toStdString();
    EXPECT_EQ(c.righe, 3);
    EXPECT_EQ(tabella("main.PerformanceBk"), apertura);

    // A change to all rows and then a deletion: the restore has to bring back a lost row as well
    // as old values, so updating the remaining rows would not be enough.
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE Performance SET PfPrfMin = 9"));
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM Performance WHERE PfCodice = 'P1'"));
    const EsitoDb r = RipristinaPerformance(c.righe);
    ASSERT_TRUE(r) << r.errore.toStdString();
    EXPECT_EQ(tabella("dati.Performance"), apertura);
}

TEST_F(PerformanceTest, LaCopiaMancanteVieneCreata)
{
    ASSERT_TRUE(gDbLavoro.Execute("DROP TABLE main.PerformanceBk"));
    const EsitoDb c = CopiaPerformanceBk();
    ASSERT_TRUE(c) << c.errore.toStdString();
    EXPECT_EQ(tabella("main.PerformanceBk"), tabella("dati.Performance"));
}

TEST_F(PerformanceTest, UnRipristinoFallitoLasciaLaTabellaComEra)
{
    ASSERT_TRUE(CompletaPerformance());
    const EsitoDb c = CopiaPerformanceBk();
    ASSERT_TRUE(c);
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE Performance SET PfRendim = 4 WHERE PfCodice = 'P3'"));
    const QStringList modificata = tabella("dati.Performance");

    {
        // Refuses one commit touching Performance while this block lasts. The count checked below
        // shows that the restore got as far as its commit, so its changes had to be undone.
        CommitRifiutati rifiuto("Performance", 1);
        EXPECT_FALSE(RipristinaPerformance(c.righe));
        EXPECT_EQ(rifiuto.rifiutati(), 1);
    }
    EXPECT_EQ(tabella("dati.Performance"), modificata);

    // A copy that lost rows since it was taken is not restored from.
    ASSERT_TRUE(gDbLavoro.Execute("DELETE FROM main.PerformanceBk WHERE PfCodice = 'P1'"));
    // The copy is down to two rows against the 3 counted when it was taken; the mismatch must give
    // an error and leave Performance alone.
    const EsitoDb r = RipristinaPerformance(c.righe);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.errore.contains("alterata")) << r.errore.toStdString();
    EXPECT_EQ(tabella("dati.Performance"), modificata);
}

} // namespace
