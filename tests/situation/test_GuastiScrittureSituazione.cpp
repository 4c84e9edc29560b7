// The situation's other writes of several rows, each statement failing in turn: the current
// account's balance rewrite, a security's current price, the print tables of the mandate
// print and of the statement's joint holders, and the yearly return stored for the portfolio.
// Every failure leaves every file as it was and reports no success.
#include "situation/FixtureSituazione.h"

#include "situation/CaricamentoSituazione.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/EstrattoConto.h"
#include "situation/FoglioSaldi.h"
#include "situation/FotografiaVisita.h"
#include "situation/PannelliSituazione.h"
#include "situation/StampeInteressiMandati.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <QSqlQuery>

namespace {

// Sets up two mandates side by side, the current account CC1 and the fund M1, both with rows in
// dati.Movimenti and in main.MovCliente. The balance test counts M1's rows to see that the rewrite
// keeps to its own mandate, and the snapshot and work-table tests take their expected sums from
// these same amounts, so a change here moves the figures below.
struct GuastiScrittureSituazioneTest : SituazioneTest {
    RispostaScriptata risposte;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        // A current account with movements in the archive and in the working copy, beside a fund
        // whose movements must stay.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManContraente, ManAssicurato)"
               " VALUES ('CC1', 'PLIQ', '4', 'ROSSI', 'ROSSI')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('CC1', 10, 0)");
        mandato("M1", "PA");
        // Gives M1 names other than CC1's ROSSI, so the joint holders' table has to show BIANCHI
        // for M1 and ROSSI for CC1.
        esegui("UPDATE dati.Mandati SET ManContraente = 'BIANCHI', ManAssicurato = 'VERDI' WHERE ManMandato = 'M1'");
        for (int mese : {2, 5, 9}) reale("CC1", dt(2024, mese, 1), "VER", 100 * mese, 100 * mese);
        reale("M1", dt(2024, 1, 1), "VER", 1000, 100);
        // The working copy holds just the May payment of 500 for CC1, so a total of 1600 for the
        // account can come only from the archive.
        lavoro("CC1", dt(2024, 5, 1), "VER", 500, 500);
        lavoro("M1", dt(2024, 1, 1), "VER", 1000, 100);
    }
    QVariant valore(const QString& sql) { return gDbOperativo.Valore(sql); }
};

} // namespace

TEST_F(GuastiScrittureSituazioneTest, TheBalanceRewriteOfACurrentAccount)
{
    // No valuation after the rewrite: the walk covers the write alone.
    s.saltaElaborazione = true;
    gCodCliente = 0;
    // Declared outside the walk because the attempt hands back just a bool: the check reads the
    // code from r after a failure, and after the walk r holds the result of the run that
    // succeeded.
    EsitoSaldoConto r;
    const EsitoPercorsoGuasti e = PercorriGuasti(
        [&] {
            // Cleared before each attempt, so a true value found by the check was set by that
            // attempt and not left from an earlier one.
            gDatiVariati = false;
            // Italian notation: the dot groups thousands and the comma opens the decimals, so the
            // amount stored is 1234.5.
            r = RiscriviSaldoConto(s, QStringLiteral("CC1"), QStringLiteral("1.234,5"));
            return r.db.ok;
        },
        [&](int n, bool riuscita) {
            EXPECT_FALSE(riuscita) << "statement " << n << " failed";
            EXPECT_EQ(r.codice, 0) << "statement " << n;
            EXPECT_FALSE(gDatiVariati) << "statement " << n << ": changed data reported";
        });
    // The code's read, the begin, both deletes and inserts, the period, the commit.
    EXPECT_GE(e.passi, 8);
    // Three archive payments have become one movement. The 8 steps are 1 read, 1 begin, 2 deletes,
    // 2 inserts, 1 period update and 1 commit.
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'CC1'").toInt(), 1);
    EXPECT_DOUBLE_EQ(valore("SELECT MovImporto FROM dati.Movimenti WHERE MovMandato = 'CC1'").toDouble(), 1234.5);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'CC1'").toInt(), 1);
    // The mandate's ManPeriodo keeps the code of the new balance movement, so this update and the
    // movement have to be written in the same transaction.
    EXPECT_EQ(valore("SELECT ManPeriodo FROM dati.Mandati WHERE ManMandato = 'CC1'").toInt(), r.codice);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'M1'").toInt(), 1);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'M1'").toInt(), 1);
}

// PA already has a current price row, so its price is updated in place; none is set up here for
// PGBP, which takes the insert path after a read of the rate.
TEST_F(GuastiScrittureSituazioneTest, ASecurityCurrentPrice)
{
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('GBP', ?, 0.8)", {dt(2024, 12, 1)});
    prezzo("PA", dt(2024, 1, 1), 10);
    prezzo("PA", 109574, 11);  // its current price row
    struct Caso {
        const char* prodotto;
        const char* valuta;
        // What IndValore must hold after the write: 12.5 for EUR, and 12.5 / 0.8 = 15.625 for GBP.
        double euro;
        int passi;  // the rate's read for another currency, the begin, the update, the insert, the commit
    };
    for (const Caso& c : {Caso{"PA", "EUR", 12.5, 3}, Caso{"PGBP", "GBP", 15.625, 4}}) {
        SCOPED_TRACE(c.prodotto);
        EsitoPrezzoTitolo r;
        const EsitoPercorsoGuasti e = PercorriGuasti(
            [&] {
                // The typed 12,5 differs from the shown price 11, so a successful write reports
                // variato as true. The check asks that a failed one does not, otherwise a refill
                // would follow a price that was never stored.
                r = AggiornaPrezzoTitolo(c.prodotto, c.valuta, QStringLiteral("12,5"), 11, s.dataValutazione);
                return r.db.ok;
            },
            [&](int n, bool riuscita) {
                EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                EXPECT_FALSE(r.variato) << "statement " << n;
            });
        EXPECT_GE(e.passi, c.passi);
        EXPECT_TRUE(r.variato);
        EXPECT_NEAR(gDbIndici.Valore("SELECT IndValore FROM indici.Indici WHERE IndProdotto = ? AND IndData = 109574",
                                     {QString::fromLatin1(c.prodotto)})
                        .toDouble(),
                    c.euro, 1e-9);
    }
}

TEST_F(GuastiScrittureSituazioneTest, ThePrintTablesOfTheMandatePrintAndOfTheJointHolders)
{
    esegui("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinProdottoDes) VALUES (1, 'M1', 'AZIONARIO A'),"
           " (2, 'CC1', 'LIQUIDITA')");
    // Rows of an earlier print, here and in QMandati. The emptying has to take them away, so
    // neither PRIMA nor X appears in the expected texts.
    esegui("INSERT INTO main.Liquidazioni (Nome, Conto, Fondo, Mandato, Codice) VALUES ('PRIMA', '', '', 'X', 1)");
    esegui("INSERT INTO main.QMandati (ManMandato, ManContraente, ManAssicurato) VALUES ('X', 'A', 'B')");
    struct Caso {
        const char* nome;
        std::function<EsitoDb()> scrivi;
        QString lette;  // the rows written, as the table keeps them
        QString sql;
    };
    const QList<Caso> casi{
        {"mandate print", [] { return RiempiLiquidazioni(QStringLiteral("ROSSI"), QStringLiteral("C1"), 10); },
         "ROSSI AZIONARIO A M1,ROSSI LIQUIDITA CC1",
         "SELECT group_concat(Nome || ' ' || Fondo || ' ' || Mandato) FROM (SELECT * FROM main.Liquidazioni ORDER BY rowid)"},
        {"joint holders", [] { return RiempiQMandati(10); }, "CC1 ROSSI,M1 BIANCHI",
         "SELECT group_concat(ManMandato || ' ' || ManContraente) FROM (SELECT * FROM main.QMandati ORDER BY ManMandato)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti([&] { return c.scrivi().ok; },
                                                     [](int n, bool riuscita) {
                                                         EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                                                     });
        EXPECT_GE(e.passi, 4);  // begin, emptying, the rows, commit
        EXPECT_EQ(gDbLavoro.Valore(c.sql).toString(), c.lette);
    }
}

TEST_F(GuastiScrittureSituazioneTest, TheYearlyReturnOfThePortfolio)
{
    // Without the portfolio row (added, then written) and with it (kept, then written).
    for (const bool esiste : {false, true}) {
        SCOPED_TRACE(esiste ? "row there" : "no row");
        esegui("DELETE FROM dati.PersPortafoglio");
        if (esiste)
            esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercRendim) VALUES"
                   " (10, '   z', 3, 1)");
        const EsitoPercorsoGuasti e = PercorriGuasti([&] { return ScriviRendimentoPortafoglio(10, 4.25, 1.5).ok; },
                                                     [](int n, bool riuscita) {
                                                         EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                                                     });
        // The same 4 holds in both rounds, since the insert is issued even with the row there and
        // then leaves it as it is.
        EXPECT_GE(e.passi, 4);  // begin, insert, update, commit
        QSqlQuery q = gDbOperativo.Query(
            "SELECT PpPercRendim, PpPercVarian, PpPercPrfMin FROM dati.PersPortafoglio WHERE PpCliente = 10");
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 4.25);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1.5);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), esiste ? 3 : 0);
        EXPECT_FALSE(q.next());
    }
}

TEST_F(GuastiScrittureSituazioneTest, TheVisitSnapshot)
{
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliUltimaVisita) VALUES (10, 'ROSSI', ?)", {dt(2024, 1, 1)});
    prezzo("PA", dt(2024, 1, 1), 10);
    // M1's 100 units rise from 10 to 12, from 1000 to 1200, which is the gain behind the positive
    // rate checked at the end.
    prezzo("PA", dt(2024, 12, 1), 12);
    const QString nettoLordoPrima = gNettoLordo;
    gNettoLordo = QStringLiteral("L");
    DatiFotografiaVisita d;
    d.cliente = 10;
    d.dataVisita = dt(2025, 1, 15);
    d.dataValutazione = dt(2024, 12, 31);
    d.totaleSituazione = 1234;
    d.dataUltimiIndici = dt(2024, 12, 1);
    // A first snapshot of the visit date (its row added) and a second one (its row overwritten).
    for (const bool esiste : {false, true}) {
        SCOPED_TRACE(esiste ? "row there" : "no row");
        // The first round's successful run has moved the date to the visit's; without this reset
        // the second round could not show that the date is written.
        esegui("UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice = 10", {dt(2024, 1, 1)});
        esegui("DELETE FROM visite.VisiteN");
        if (esiste)
            esegui("INSERT INTO visite.VisiteN (VsCliente, VsData, VsSaldo) VALUES (10, ?, 1)", {d.dataVisita});
        // With the row there 8 steps are enough; without it the update finds nothing and an insert
        // follows, which makes 9.
        const EsitoPercorsoGuasti e = PercorriGuasti([&] { return RegistraFotografiaVisita(d).ok; },
                                                     [](int n, bool riuscita) {
                                                         EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                                                     });
        // The first movement, the latest price date, the causals, the movements, the begin, the
        // last visit, the visit row (updated, or added) and the commit.
        EXPECT_GE(e.passi, esiste ? 8 : 9);
        EXPECT_EQ(valore("SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = 10").toInt(), d.dataVisita);
        QSqlQuery q = gDbOperativo.Query("SELECT VsSaldo, VsVersato, VsPercTir FROM visite.VisiteN");
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1234);
        // M1's archive payment of 1000 and the account's 200, 500 and 900 make 2600. The working
        // copy, with its 500 for CC1, would give 1500.
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1000 + 200 + 500 + 900) << "paid into M1 and the account";
        EXPECT_GT(q.value(2).toDouble(), 0) << "the rate of the history";
        EXPECT_FALSE(q.next());
    }
    gNettoLordo = nettoLordoPrima;
}

TEST_F(GuastiScrittureSituazioneTest, TheExportRowsMadeAtTheFirstLoad)
{
    // A main database from before the export rows: the table and its defaults, and the category
    // rows of the classes above "0".
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.TabProdExpo").ok);
    esegui("DELETE FROM dati.TabCategExpo");
    esegui("DELETE FROM dati.TabCategorie");
    // ESC has class 0 and gets no export row; OBB and AZI, at 2 and 5, get one each and share rows
    // 401 and 402.
    esegui("INSERT INTO dati.TabCategorie (Codice, BuoniCattivi) VALUES ('OBB', '2'), ('AZI', '5'), ('ESC', '0')");
    StatoSituazione t;
    const EsitoPercorsoGuasti e = PercorriGuasti([&] { return CaricaRigheEsportazione(t); },
                                                 [&](int n, bool riuscita) {
                                                     EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                                                     // The screen goes on with the default rows.
                                                     EXPECT_EQ(t.righeProdottiExpo.value(8), QStringLiteral("0084"))
                                                         << "statement " << n;
                                                 });
    EXPECT_GE(e.passi, 8);
    // The table is created again and holds as many rows as the built-in list, with nothing doubled
    // by the attempts that failed before.
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.TabProdExpo").toInt(), int(RigheProdottiExpoPredefinite().size()));
    EXPECT_EQ(valore("SELECT group_concat(Codice || ':' || Riga) FROM (SELECT * FROM dati.TabCategExpo ORDER BY Riga)")
                  .toString(),
              QStringLiteral("AZI:401,OBB:402"));
    EXPECT_EQ(t.righeCategorieExpo, QStringList({"AZI", "OBB"}));
    EXPECT_EQ(t.primaRigaCategorie, kPrimaRigaCategorieExpo);
}

// Both series must hold M1's payment of 1000 alone: CC1's payments, in the archive and in the
// working copy, stay out.
TEST_F(GuastiScrittureSituazioneTest, TheAverageYieldWorkTables)
{
    esegui("INSERT INTO dati.TabStanley (Codice) VALUES ('PA')");
    esegui("DELETE FROM dati.TabCategorie");
    esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZI', 'N'), ('LIQ', 'L')");
    // An old row, like the one in MovWeek below, which the emptying must remove; left in place it
    // would add its OLD causal to the expected text.
    esegui("INSERT INTO main.MovMorgan (MovData, MovImporto, MovCausale) VALUES (1, 1, 'OLD')");
    esegui("INSERT INTO main.MovWeek (MovData, MovImporto) VALUES (1, 1)");
    struct Caso {
        const char* nome;
        std::function<EsitoDb()> scrivi;
        QString sql, righe;
        int passi;
    };
    // The flow series is given 31 December 2023, the day before M1's payment. SQLite writes a real
    // number with its decimal point when it joins it to text, hence 1000.0 and not 1000.
    const QList<Caso> casi{
        // Begin, the emptying, the copy, commit.
        {"flow series", [] { return RiempiMovMorgan(dt(2023, 12, 31), 10); },
         "SELECT group_concat(MovImporto || ' ' || MovCausale) FROM main.MovMorgan", "1000.0 VER", 4},
        // Begin, the emptying, the copy, commit.
        {"weekly series", [this] { return RiempiMovWeek(s.dataValutazione, 10, false); },
         "SELECT group_concat(MovImporto || ' ' || ProdCodice) FROM main.MovWeek", "1000.0 PA", 4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti([&] { return c.scrivi().ok; },
                                                     [](int n, bool riuscita) {
                                                         EXPECT_FALSE(riuscita) << "statement " << n << " failed";
                                                     });
        EXPECT_GE(e.passi, c.passi);
        EXPECT_EQ(gDbLavoro.Valore(c.sql).toString(), c.righe);
    }
}
