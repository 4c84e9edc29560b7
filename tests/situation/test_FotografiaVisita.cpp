// The visit snapshot: the client's last visit and its VisiteN row, the absolute percentage and
// the closed mandates taken whatever the screen's box says.
#include "situation/FixtureSituazione.h"

#include "app/Avvio.h"
#include "app/Utilita.h"
#include "situation/CalcoloTir.h"
#include "situation/FotografiaVisita.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

// These tests check that RegistraFotografiaVisita stores a client's visit and that
// PercAssolutaVisita picks the right base for its percentage. The fixture keeps the program's
// global settings as they were, gives each test a small archive of three mandates with known
// movements and prices, and puts the settings back in TearDown. A test builds its input with
// dati15, makes the call, then reads the result back from the database through ultimaVisita,
// righeVisite or a query of its own. The percentage is tested apart, without the archive, on a
// table of cases.
struct FotografiaTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    // Member initialisers run when the fixture object is built, before SetUp changes the globals,
    // so these hold the values TearDown must write back. Moved into SetUp after the assignments,
    // they would save the test's own settings.
    qint32 clientePrima = gCodCliente;
    bool marriagePrima = gMarriage, chiusiPrima = gAncheChiusi;
    QString nettoLordoPrima = gNettoLordo, percAssPrima = gPercAss;
    float percMaxPrima = gPercMax;
    std::array<QString, 9> tipiPrima = gTipoEC;

    void SetUp() override {
        gCodCliente = 10;
        gMarriage = false;
        gAncheChiusi = false;
        gNettoLordo = QStringLiteral("L");
        gTipoEC.fill(QStringLiteral("TUTTO"));
        // Only slot 1 gets its own type: the saved row must show VISITE in VsTipoElenco, so a
        // snapshot taken with another slot would read TUTTO.
        gTipoEC[1] = QStringLiteral("VISITE");
        // VER adds to what was paid in and RIS to what was withdrawn; the 1500 and 550 expected
        // later rest on these signs and types.
        esegui(
            "INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Categoria, BuoniCattivi) VALUES ('PA', 'AZI', '5'),"
               " ('PO', 'OBB', '2')");
        // The visits' list type keeps the equities only: the bond mandate M3 is not counted.
        esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('VISITE', 'AZI')");
        // An earlier last visit lets the tests tell a date left alone from one overwritten.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliUltimaVisita) VALUES (10, 'ROSSI', ?)",
               {DataOle(2005, 1, 1)});
        // M1 open, M2 wholly withdrawn: a closed mandate.
        mandato("M1", "PA", 10);
        mandato("M2", "PA", 10);
        mandato("M3", "PO", 10);
        // The amount is large on purpose: were M3 counted, the paid-in total would read 8500
        // instead of 1500.
        movimentoIn("dati.Movimenti", "M3", DataOle(2005, 3, 1), "VER", 7000, 700);
        prezzo("PO", DataOle(2005, 3, 1), 10);
        movimentoIn("dati.Movimenti", "M1", DataOle(2005, 3, 1), "VER", 1000, 100);
        movimentoIn("dati.Movimenti", "M2", DataOle(2005, 4, 1), "VER", 500, 50);
        // Takes out the same 50 units paid in, so M2 ends with no holding but still has 500 in and
        // 550 out.
        movimentoIn("dati.Movimenti", "M2", DataOle(2005, 9, 1), "RIS", 550, 50);
        prezzo("PA", DataOle(2005, 3, 1), 10);
        // The price on the valuation date: the 100 units of M1 close at 100 x 11 = 1100.
        prezzo("PA", DataOle(2006, 3, 10), 11);
    }
    void TearDown() override {
        gCodCliente = clientePrima;
        gMarriage = marriagePrima;
        gAncheChiusi = chiusiPrima;
        gNettoLordo = nettoLordoPrima;
        gPercAss = percAssPrima;
        gPercMax = percMaxPrima;
        gTipoEC = tipiPrima;
    }
    // The visit, price and proposed dates all differ, so a test can see which one ended up in
    // which column.
    DatiFotografiaVisita dati15(double totale) const {
        DatiFotografiaVisita d;
        d.cliente = 10;
        d.dataVisita = DataDaTesto(QStringLiteral("15/03/2006"));
        d.dataValutazione = DataOle(2006, 3, 10);
        d.totaleSituazione = totale;
        d.dataUltimiIndici = DataOle(2006, 3, 10);
        d.dataValutazioneProposta = DataOle(2006, 3, 12);
        return d;
    }
    // Gives -1 when the client has no row, which no stored date can be mistaken for.
    int ultimaVisita() const {
        QSqlQuery q = gDbOperativo.Query(
            QStringLiteral("SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = 10"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    int righeVisite() const {
        QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT COUNT(*) FROM visite.VisiteN"));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

struct CasoPercAss {
    const char* nome;
    const char* regola;
    double saldo, investito, versato;
    double atteso;
};

TEST(PercAssolutaVisita, BaseByTheRuleAndTheMaximum) {
    const QString percAssPrima = gPercAss;
    const float percMaxPrima = gPercMax;
    // Lies between the 10 % and 100 % gains of the first two cases, so they fall on either side of
    // it.
    gPercMax = 95;
    const QList<CasoPercAss> casi{
        {"gain of 10 % below the maximum: invested base", "I", 11000, 10000, 9000, 10.00},
        {"gain of 100 % over the maximum: paid-in base", "I", 20000, 10000, 9000, 111.11},
        {"paid-in rule: paid-in base always", "V", 11000, 10000, 9000, 11.11},
        {"a loss on the invested base", "I", 9000, 10000, 9000, -10.00},
        {"both bases 0", "I", 500, 0, 0, 0},
        {"both bases 0, paid-in rule", "V", 500, 0, 0, 0},
        {"a negative paid-in base counts by its size", "V", 1000, 2000, -4000, -25.00},
    };
    // The checks inside are EXPECT, not ASSERT, so a failing case does not leave the function
    // before the globals are put back.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gPercAss = QString::fromLatin1(c.regola);
        EXPECT_DOUBLE_EQ(PercAssolutaVisita(c.saldo, c.investito, c.versato), c.atteso);
    }
    gPercAss = percAssPrima;
    gPercMax = percMaxPrima;
}

TEST_F(FotografiaTest, NoDateWritesNothing) {
    DatiFotografiaVisita d = dati15(100);
    // A day that does not exist becomes date 0, which the call takes as no visit: it reports
    // success and changes neither table.
    d.dataVisita = DataDaTesto(QStringLiteral("31/02/2006"));
    ASSERT_EQ(d.dataVisita, 0);
    EXPECT_TRUE(RegistraFotografiaVisita(d).ok);
    EXPECT_EQ(ultimaVisita(), DataOle(2005, 1, 1));
    EXPECT_EQ(righeVisite(), 0);
}

// The second call must replace the row for the same client and date; a plain insert would leave
// two rows or fail.
TEST_F(FotografiaTest, SameDateTwiceKeepsOneRowWithTheNewerFigures) {
    ASSERT_TRUE(RegistraFotografiaVisita(dati15(1000)).ok);
    ASSERT_TRUE(RegistraFotografiaVisita(dati15(1234.5)).ok);
    EXPECT_EQ(ultimaVisita(), DataOle(2006, 3, 15));
    EXPECT_EQ(righeVisite(), 1);
    QSqlQuery q = gDbOperativo.Query(QStringLiteral(
        "SELECT VsCliente, VsData, VsSaldo, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsPercAss,"
        " VsPercTir, VsDataSaldo, VsTipoElenco FROM visite.VisiteN"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10);
    EXPECT_EQ(q.value(1).toInt(), DataOle(2006, 3, 15));
    // The balance is the total handed in by the caller, not the 1100 the mandates come to.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1234.5);
    // The closed M2 is in although the screen's box is unticked.
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 550);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0);
    // Final 1100 over invested 1000 + 500 - 550 = 950: 15.79 %.
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), Arrotonda((1100.0 - 950) * 100 / 950, 2));
    EXPECT_NE(q.value(8).toDouble(), 0);
    EXPECT_EQ(q.value(9).toInt(), DataOle(2006, 3, 10));
    EXPECT_EQ(q.value(10).toString(), QStringLiteral("VISITE"));
    EXPECT_FALSE(gAncheChiusi) << "the screen's box is put back";
}

TEST_F(FotografiaTest, ProposedDateWhenNoPriceDateAndChiusiPutBack) {
    DatiFotografiaVisita d = dati15(10);
    // With 0 here the balance date falls back to the proposed one, 12/03/2006.
    d.dataUltimiIndici = 0;
    d.chiusi = true;
    ASSERT_TRUE(RegistraFotografiaVisita(d).ok);
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT VsDataSaldo FROM visite.VisiteN"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), DataOle(2006, 3, 12));
    // SetUp left the global false, so the value expected after the call is the record's chiusi,
    // not the one the global had before.
    EXPECT_TRUE(gAncheChiusi);
}

TEST_F(FotografiaTest, AFailedVisitWriteLeavesTheLastVisitAsItWas) {
    // The trigger makes the insert of the visit fail, so the test can check that the client's date
    // is not moved on without its visit row, and that the database's message reaches the caller.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON visite.VisiteN BEGIN SELECT RAISE(ABORT, 'guasto'); "
           "END");
    const EsitoDb e = RegistraFotografiaVisita(dati15(100));
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.errore.contains(QStringLiteral("guasto"))) << e.errore.toStdString();
    EXPECT_EQ(ultimaVisita(), DataOle(2005, 1, 1));
    // A temporary trigger lasts until it is dropped or its connection closes, so it is removed by
    // hand.
    esegui("DROP TRIGGER temp.guasto");
    EXPECT_EQ(righeVisite(), 0);
}

// With no client row the last visit has nowhere to go; that is not an error and must not stop the
// insert.
TEST_F(FotografiaTest, ClientMissingStillWritesTheVisit) {
    esegui("DELETE FROM dati.Clienti WHERE CliCodice = 10");
    ASSERT_TRUE(RegistraFotografiaVisita(dati15(100)).ok);
    EXPECT_EQ(righeVisite(), 1);
}

} // namespace
