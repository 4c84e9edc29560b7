// The price book against the engine: the same answers and the same deleted rows as the
// statements on a seeded table; every write path of the program seen by the next look-up; a
// rolled-back write not seen; a second connection to the same files seen at the next check.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "market/Cambi.h"
#include "market/Indici.h"
#include "market/LibroPrezzi.h"
#include "market/Prodotti.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <optional>
#include <random>

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

struct LibroTest : ::testing::Test {
    DatiDiProva dati;
    QString formatoPrima = gFormatoNumeri;
    QString euroPrima = gCodEuro, lirePrima = gCodLire;

    void SetUp() override
    {
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gCodEuro = QStringLiteral("EUR");
        gCodLire = QStringLiteral("LIT");
        SvuotaLibroPrezzi();
    }
    void TearDown() override
    {
        gFormatoNumeri = formatoPrima;
        gCodEuro = euroPrima;
        gCodLire = lirePrima;
    }
    static void indice(const QString& p, int data, const QVariant& valoreMon, const QString& moneta = "EUR")
    {
        const EsitoDb r = gDbIndici.Execute(
            "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, ?, ?)",
            {p, data, valoreMon, moneta, valoreMon});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    static void cambio(const QString& m, int data, const QVariant& v)
    {
        const EsitoDb r = gDbOperativo.Execute("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)",
                                               {m, data, v});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // Every row of both tables, to see what a look-up deleted.
    static QString righe()
    {
        return gDbIndici.Valore("SELECT group_concat(IndProdotto || ':' || IndData, ' ') FROM"
                                " (SELECT IndProdotto, IndData FROM indici.Indici ORDER BY IndProdotto, IndData)")
            .toString();
    }
    static qint64 nonAnnunciate() { return LeggiStatoLibroPrezzi().scrittureNonAnnunciate; }
};

// ---- The book against the statements ------------------------------------------------------------

// 40 products of every shape (no row, only a current price, a zero current price, dated rows
// with zero rows among them, values that round to 0, 999999, NULL values, the sentinel rows),
// asked for at dates of every kind: before the first row, on a stored date, between, after the
// last, on and around the sentinels; codes asked as stored, in lower case, with blanks, unknown.
TEST_F(LibroTest, AnswersAndDeletedRowsAreThoseOfTheStatementsOnASeededBook)
{
    std::mt19937 gen(1234);
    auto caso = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    const int inizio = d(2010, 1, 4);
    QStringList codici;
    QHash<QString, QList<int>> dateDi;
    for (int i = 0; i < 40; ++i) {
        const QString p = QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0'));
        codici << p;
        const int forma = i % 8;
        if (forma == 0) continue;  // no row at all
        if (forma != 1) indice(p, kDataRigaOrdine, 0);
        if (forma == 1 || forma == 4) indice(p, kDataPrezzoCorrente, 10 + i + 0.125);
        if (forma == 2) indice(p, kDataPrezzoCorrente, 0);
        if (forma == 1 || forma == 2) continue;  // only a current price
        if (forma == 5) indice(p, kDataRigaOrdineTitoli, 0);
        int data = inizio + caso(200);
        const int n = 1 + caso(30);
        for (int k = 0; k < n; ++k) {
            QVariant v = 5 + caso(10000) / 997.0;
            const int r = caso(20);
            if (r < 4) v = 0.0;                    // a zero row
            else if (r == 4) v = 0.004;            // rounds to 0
            else if (r == 5) v = 999999.0;
            else if (r == 6) v = QVariant();       // no value: passed over
            else if (r == 7) v = 2.675;            // the halfway case of the rounding
            indice(p, data, v);
            dateDi[p] << data;
            data += 1 + caso(60);
        }
    }
    for (const char* m : {"USD", "GBP", "CHF"}) {
        int data = inizio + caso(100);
        cambio(m, kDataRigaOrdine, 9);
        for (int k = 0; k < 20; ++k) {
            cambio(m, data, k == 3 ? QVariant() : QVariant(1 + caso(1000) / 1000.0));
            data += 1 + caso(90);
        }
    }
    cambio("DEM", d(1999, 1, 1), 1.95583);

    const QList<int> fisse{-5, 0, 1, kDataRigaOrdine, kDataRigaOrdine + 1, inizio - 1, kDataRigaOrdineTitoli - 1,
                           kDataRigaOrdineTitoli, kDataPrezzoCorrente, kDataPrezzoCorrente + 1, 200000};
    auto dataCaso = [&](const QString& p) {
        const QList<int>& date = dateDi[p];
        switch (caso(4)) {
        case 0: return fisse[caso(int(fisse.size()))];
        case 1: if (!date.isEmpty()) return date[caso(int(date.size()))]; [[fallthrough]];
        case 2: if (!date.isEmpty()) return date.front() - 1 - caso(5); [[fallthrough]];
        default: return inizio - 30 + caso(2000);
        }
    };
    auto comeChiesto = [&](const QString& p) {
        switch (caso(6)) {
        case 0: return p.toLower();
        case 1: return QStringLiteral("  ") + p + QStringLiteral(" ");
        case 2: return caso(2) ? QStringLiteral("   ") : QStringLiteral("ZZ9");
        default: return p;
        }
    };

    const StatoLibroPrezzi prima = LeggiStatoLibroPrezzi();
    int confronti = 0;
    for (int i = 0; i < 3000; ++i) {
        const QString p = codici[caso(int(codici.size()))];
        const QString chiesto = comeChiesto(p);
        const int data = dataCaso(p);
        const int quale = caso(4);
        SCOPED_TRACE(QStringLiteral("%1 at %2, routine %3").arg(chiesto).arg(data).arg(quale).toStdString());
        const QString moneta = QStringList{"USD", "gbp", " CHF", "DEM", "EUR", "LIT", "JPY"}[caso(7)];
        EsitoDb e1, e2;
        if (quale == 3) {
            // Rates delete nothing: both paths straight, on the same currency.
            EXPECT_EQ(CambioAllaData(moneta, data, &e2), CambioAllaDataSql(moneta, data, &e1)) << moneta.toStdString();
        } else {
            // The statements first, in a transaction taken back, so both start from the same rows.
            double atteso = 0;
            QString righeAttese;
            {
                Transazione t;
                ASSERT_TRUE(t.ok());
                if (quale == 0) atteso = ValoreIndiceAllaDataSql(chiesto, data, &e1);
                else if (quale == 1) atteso = LeggiPrezzoCorrenteSql(chiesto, &e1);
                else atteso = IndiceSuccessivoSql(chiesto, data, &e1).value_or(-1);
                righeAttese = righe();
            }
            double avuto = 0;
            if (quale == 0) avuto = ValoreIndiceAllaData(chiesto, data, &e2);
            else if (quale == 1) avuto = LeggiPrezzoCorrente(chiesto, &e2);
            else avuto = IndiceSuccessivo(chiesto, data, &e2).value_or(-1);
            EXPECT_EQ(avuto, atteso);
            EXPECT_EQ(righe(), righeAttese) << "the rows deleted";
        }
        EXPECT_TRUE(e1.ok && e2.ok);
        ++confronti;
    }
    EXPECT_EQ(confronti, 3000);
    const StatoLibroPrezzi s = LeggiStatoLibroPrezzi();
    EXPECT_LT(s.letture - prima.letture, 600) << "the book reads a product again only after a write touched it";
    EXPECT_EQ(s.scrittureNonAnnunciate, prima.scrittureNonAnnunciate);
}

// ---- The writes of the program -----------------------------------------------------------------

// Within a bound of about four products the book drops the least recently asked for whole:
// each answer stays the statements' own, a product asked for again after it was dropped is read
// again, one asked for recently is not, and what it holds never passes the bound.
TEST_F(LibroTest, ABoundDropsTheLeastRecentlyUsedProductsWhole)
{
    const qint64 limitePrima = gLimiteLibroPrezzi;
    {
        Transazione t;
        for (int p = 0; p < 10; ++p)
            for (int k = 0; k < 200; ++k) indice(QStringLiteral("Q%1").arg(p), d(2010, 1, 4) + 7 * k, 10 + p + k * 0.01);
        ASSERT_TRUE(t.commit().ok);
    }
    const int data = d(2012, 6, 1);
    ValoreIndiceAllaData("Q0", data);
    const qint64 unProdotto = LeggiStatoLibroPrezzi().byteProdotti;
    ASSERT_GT(unProdotto, 200 * 20);
    SvuotaLibroPrezzi();
    gLimiteLibroPrezzi = 4 * unProdotto + unProdotto / 2;
    auto letture = [] { return LeggiStatoLibroPrezzi().letture; };
    auto chiedi = [&](const QString& p) {
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData(p, data), ValoreIndiceAllaDataSql(p, data)) << p.toStdString();
        EXPECT_LE(LeggiStatoLibroPrezzi().byteProdotti, gLimiteLibroPrezzi);
    };
    for (int p = 0; p < 4; ++p) chiedi(QStringLiteral("Q%1").arg(p));
    chiedi("q0");  // Q0 is now the most recent, under a second code
    const qint64 prima = letture();
    chiedi("Q4");  // drops Q1, the least recent
    EXPECT_EQ(LeggiStatoLibroPrezzi().prodotti, 4);
    EXPECT_EQ(letture(), prima + 1);
    chiedi("Q0");
    chiedi("q0");
    chiedi("Q2");
    EXPECT_EQ(letture(), prima + 1) << "kept: no read";
    chiedi("Q1");
    EXPECT_EQ(letture(), prima + 2) << "dropped: read again";
    for (int giro = 0; giro < 3; ++giro)
        for (int p = 0; p < 10; ++p) chiedi(QString(p % 2 ? "Q%1" : "q%1").arg(p));
    EXPECT_GT(LeggiStatoLibroPrezzi().prodottiScartati, 0);
    // A write of a dropped product and of a kept one: both answer the new values.
    ASSERT_TRUE(gDbIndici.Execute("UPDATE indici.Indici SET IndValoreMon = IndValoreMon + 1").ok);
    for (int p = 0; p < 10; ++p) chiedi(QStringLiteral("Q%1").arg(p));
    // A bound below one product keeps the one asked for last.
    gLimiteLibroPrezzi = 1;
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("Q3", data), ValoreIndiceAllaDataSql("Q3", data));
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("Q5", data), ValoreIndiceAllaDataSql("Q5", data));
    EXPECT_EQ(LeggiStatoLibroPrezzi().prodotti, 1);
    gLimiteLibroPrezzi = limitePrima;
}

struct ScrittureTest : LibroTest {
    const int d0 = d(2020, 1, 6), d1 = d(2020, 2, 3);
    void SetUp() override
    {
        LibroTest::SetUp();
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('FON', 'N'), ('TIT', 'T')").ok);
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici)"
                                         " VALUES ('P1', 'FONDO', 'FON', 'EUR', 0), ('P2', 'TITOLO', 'TIT', 'USD', 0)").ok);
        righeDiPartenza();
    }
    // The rows of the fixture, and the book holding both products and the currency.
    void righeDiPartenza() const
    {
        indice("P1", kDataRigaOrdine, 0);
        indice("P1", d0, 10);
        indice("P2", kDataRigaOrdineTitoli, 0);
        indice("P2", kDataPrezzoCorrente, 7, "USD");
        cambio("USD", d0, 1.25);
        scalda();
    }
    void scalda() const
    {
        ValoreIndiceAllaData("P1", d1);
        ValoreIndiceAllaData("P2", d1);
        CambioAllaData("USD", d1);
    }
    // The book answers as the statements for every product and currency of the fixture.
    static void comeLeIstruzioni()
    {
        for (const char* p : {"P1", "P2", "P3"})
            for (int data : {d(2019, 1, 1), d(2020, 1, 6), d(2020, 2, 3), d(2030, 1, 1)}) {
                EXPECT_EQ(ValoreIndiceAllaData(p, data), ValoreIndiceAllaDataSql(p, data)) << p << " " << data;
                EXPECT_EQ(LeggiPrezzoCorrente(p), LeggiPrezzoCorrenteSql(p)) << p;
                EXPECT_EQ(CambioAllaData("USD", data), CambioAllaDataSql("USD", data)) << data;
            }
    }
};

TEST_F(LibroTest, AZeroRowMetInsideALevelOfTheWorkDatabaseAloneIsPassedOverAndGoesLater)
{
    indice("PZ", d(2020, 1, 1), 5);
    indice("PZ", d(2020, 6, 1), 0);
    indice("PZ", d(2021, 3, 1), 0);
    indice("PZ", d(2021, 6, 1), 7);
    const QString tutte = righe();
    for (bool dentro : {true, false}) {
        std::optional<Transazione> t;
        if (dentro) t.emplace(AmbitoTransazione::SoloLavoro);
        // Backward over the zero row, and forward over the other from before the first row.
        EsitoDb e;
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("PZ", d(2020, 12, 1), &e), 5) << dentro;
        EXPECT_TRUE(e.ok) << dentro;
        EXPECT_EQ(IndiceSuccessivo("PZ", d(2021, 1, 1), &e).value_or(0), 7) << dentro;
        EXPECT_TRUE(e.ok) << dentro;
        if (dentro) {
            ASSERT_TRUE(gDbLavoro.Execute("INSERT INTO main.PrtTesta (TCampo1) VALUES ('X')").ok);
            EXPECT_TRUE(t->commit().ok) << "the level wrote no live file";
            EXPECT_EQ(righe(), tutte);
        } else {
            EXPECT_EQ(righe(), QString("PZ:%1 PZ:%2").arg(d(2020, 1, 1)).arg(d(2021, 6, 1)));
        }
    }
}

TEST_F(ScrittureTest, EveryWritePathIsSeenByTheNextLookUpAndGoesThroughTheBook)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;  // before the write, by hand
        std::function<EsitoDb()> scrivi;
        std::function<double()> leggi;  // the look-up that must see the write
        double atteso;
    };
    const QList<Caso> casi{
        {"price-index screen, dated values", [] {},
         [&] {
             QVector<RigaIndici> r = CaricaRigheIndici(ModoIndici::Datati, "EUR");
             r[0].valore = "12,5";
             r[0].modificato = "M";
             return SalvaIndici(r, ModoIndici::Datati, d1);
         },
         [&] { return ValoreIndiceAllaData("P1", d1); }, 12.5},
        {"price-index screen, current prices", [] {},
         [&] {
             QVector<RigaIndici> r = CaricaRigheIndici(ModoIndici::Titoli, "EUR");
             r[0].valore = "8,25";
             r[0].modificato = "M";
             return SalvaIndici(r, ModoIndici::Titoli, kDataPrezzoCorrente);
         },
         [&] { return LeggiPrezzoCorrente("P2"); }, 8.25},
        {"indices of one product", [] {}, [&] { return ScriviCampoIndice("P1", d0, CampoIndice::ValoreMon, 33.0); },
         [&] { return ValoreIndiceAllaData("P1", d1); }, 33},
        {"rounding of every index",
         [&] {
             gDbIndici.Execute("UPDATE indici.Indici SET IndValoreMon = 1.23456789 WHERE IndProdotto = 'P1' AND IndData = ?", {d0});
             gFormatoNumeri = "#,##0.0000000";
             scalda();
         },
         [&] { return ArrotondaTuttiGliIndici(); },
         [&] { return ValoreIndiceAllaData("P1", d1); }, 1.234568},
        {"order of the price-index screen", [] {}, [&] { return SalvaOrdineIndici({"P1"}, ModoIndici::Datati); },
         [&] { return ValoreIndiceAllaData("P1", d1); }, 10},
        {"missing order rows",
         [&] {
             gDbOperativo.Execute("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta) VALUES ('P3', 'NUOVO', 'FON', '')");
             ValoreIndiceAllaData("P3", d1);
         },
         [&] { return CreaRigheOrdine(ModoIndici::Datati, "EUR"); },
         [&] { return ValoreIndiceAllaData("P3", d1); }, 1},
        {"product save", [&] { ValoreIndiceAllaData("P3", d1); },
         [&] {
             Prodotto p;
             p.Codice = "P3";
             p.Descrizione = "NUOVO";
             p.Categoria = "FON";
             return SalvaProdotto(p, "EUR").db;
         },
         [&] { return ValoreIndiceAllaData("P3", d1); }, 1},
        {"product duplicate", [] {},
         [&] {
             Prodotto p = *LeggiProdotto("P1");
             p.Codice = "P3";
             return SalvaProdotto(p, "EUR", "P1").db;
         },
         [&] { return ValoreIndiceAllaData("P3", d1); }, 1},
        {"product delete", [] {}, [&] { return EliminaProdotto("P1"); }, [&] { return ValoreIndiceAllaData("P1", d1); }, 10},
        {"exchange-rate save", [] {},
         [&] { return SalvaCambi({{"USD", "DOLLARO", "1,5", " "}}, d1); }, [&] { return CambioAllaData("USD", d1); }, 1.5},
        {"exchange-rate removal", [] {},
         [&] { return SalvaCambi({{"USD", "DOLLARO", "0", " "}}, d0); }, [&] { return CambioAllaData("USD", d1); }, 0},
        {"zero row met by a search",
         [&] {
             gDbIndici.Execute("UPDATE indici.Indici SET IndValoreMon = 0 WHERE IndProdotto = 'P1' AND IndData = ?", {d0});
             indice("P1", d(2019, 6, 1), 4);
             scalda();
         },
         [&] {
             ValoreIndiceAllaData("P1", d1);
             EsitoDb e;
             if (gDbIndici.Valore("SELECT COUNT(*) FROM indici.Indici WHERE IndProdotto = 'P1'").toInt() != 2) e.ok = false;
             return e;
         },
         [&] { return ValoreIndiceAllaData("P1", d1); }, 4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const qint64 prima = nonAnnunciate();
        const EsitoDb e = c.scrivi();
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(nonAnnunciate(), prima) << "a write of Indici or TabCambi outside ScriviPrezzi";
        EXPECT_DOUBLE_EQ(c.leggi(), c.atteso);
        comeLeIstruzioni();
        // The next case starts from the fixture again.
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gDbIndici.Execute("DELETE FROM indici.Indici");
        gDbOperativo.Execute("DELETE FROM dati.TabCambi");
        gDbOperativo.Execute("DELETE FROM dati.TabProdotti WHERE Codice NOT IN ('P1', 'P2')");
        gDbOperativo.Execute("INSERT OR IGNORE INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici)"
                             " VALUES ('P1', 'FONDO', 'FON', 'EUR', 0)");
        righeDiPartenza();
    }
}

TEST_F(ScrittureTest, ARolledBackWriteIsNotSeen)
{
    {
        Transazione t;
        ASSERT_TRUE(ScriviCampoIndice("P1", d0, CampoIndice::ValoreMon, 33.0).ok);
        ASSERT_TRUE(SalvaCambi({{"USD", "DOLLARO", "2", " "}}, d1).ok);
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 33) << "inside the transaction the write holds";
        EXPECT_DOUBLE_EQ(CambioAllaData("USD", d1), 2);
    }
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 10);
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d1), 1.25);

    // A save refused by the engine half-way: the row written before the refusal goes back too.
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici)"
                                     " VALUES ('P4', 'ALTRO', 'FON', 'EUR', 0)").ok);
    indice("P4", kDataRigaOrdine, 0);
    indice("P4", d0, 20);
    scalda();
    ValoreIndiceAllaData("P4", d1);
    ASSERT_TRUE(gDbIndici.Execute("CREATE TRIGGER indici.Rifiuta BEFORE INSERT ON Indici WHEN NEW.IndProdotto = 'P4'"
                                  " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END").ok);
    QVector<RigaIndici> r = CaricaRigheIndici(ModoIndici::Datati, "EUR");
    ASSERT_EQ(r.size(), 2);
    for (RigaIndici& x : r) {
        x.valore = "50";
        x.modificato = "M";
    }
    EXPECT_FALSE(SalvaIndici(r, ModoIndici::Datati, d1).ok);
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 10);
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P4", d1), 20);

    // A commit the engine refuses is rolled back: the save is not seen either.
    r = CaricaRigheIndici(ModoIndici::Datati, "EUR");
    ASSERT_EQ(r[0].codice, "P1");
    r[0].valore = "60";
    r[0].modificato = "M";
    {
        CommitRifiutati rifiuto("Indici", 1);
        EXPECT_FALSE(SalvaIndici(r, ModoIndici::Datati, d1).ok);
        EXPECT_EQ(rifiuto.rifiutati(), 1);
    }
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 10);

    // A zero row deleted by a look-up inside a transaction taken back is in the book again.
    ASSERT_TRUE(gDbIndici.Execute("UPDATE indici.Indici SET IndValoreMon = 0 WHERE IndProdotto = 'P1' AND IndData = ?", {d0}).ok);
    {
        Transazione t;
        EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 1);
        EXPECT_EQ(ValoreIndiceAllaDataSql("P1", d1), 1);
    }
    EXPECT_EQ(gDbIndici.Valore("SELECT COUNT(*) FROM indici.Indici WHERE IndProdotto = 'P1' AND IndData = ?", {d0}).toInt(), 1);
    indice("P1", d(2019, 1, 1), 3);
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 3);
}

TEST_F(ScrittureTest, AWriteOutsideTheBookStillDropsWhatItTouched)
{
    // Any statement of this connection is reported by the engine, a DELETE without WHERE too.
    const qint64 prima = nonAnnunciate();
    ASSERT_TRUE(gDbIndici.Execute("UPDATE indici.Indici SET IndValoreMon = 11 WHERE IndProdotto = 'P1'").ok);
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 11);
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.TabCambi").ok);
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d1), 0);
    ASSERT_TRUE(gDbIndici.Execute("DELETE FROM indici.Indici").ok);
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 1);
    EXPECT_DOUBLE_EQ(LeggiPrezzoCorrente("P2"), 0);
    EXPECT_EQ(nonAnnunciate(), prima + 2 + 1 + 4) << "each written row counts";
    // The right asked by a DROP is not the delete's: the table goes.
    ASSERT_TRUE(gDbIndici.Execute("CREATE TABLE indici.Prova (N INTEGER)").ok);
    ASSERT_TRUE(gDbIndici.Execute("DROP TABLE indici.Prova").ok);
    EXPECT_FALSE(gDbIndici.EsisteTabella("Prova"));
}

TEST_F(ScrittureTest, ANewNumberFormatRoundsAgain)
{
    ASSERT_TRUE(ScriviCampoIndice("P1", d0, CampoIndice::ValoreMon, 12.345678).ok);
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 12.35);
    gFormatoNumeri = QStringLiteral("#,###,###,##0");
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 12);
    EXPECT_DOUBLE_EQ(LeggiPrezzoCorrente("P2"), 7);
    gFormatoNumeri = QStringLiteral("#,###,###,##0.000");
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 12.346);
}

TEST_F(ScrittureTest, ASecondCopyOfTheProgramIsSeenAtTheNextValuation)
{
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 10);
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d1), 1.25);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "seconda_copia");
        db.setDatabaseName(gDbIndici.file());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                          " VALUES ('P1', %1, 14, 'EUR', 14)").arg(d1)));
        db.close();
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "seconda_copia_dati");
        db.setDatabaseName(gDbOperativo.file());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', %1, 1.5)").arg(d1)));
        db.close();
    }
    QSqlDatabase::removeDatabase("seconda_copia");
    QSqlDatabase::removeDatabase("seconda_copia_dati");
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 10) << "within a batch the book is not asked again";
    VerificaLibroPrezzi();  // the next valuation starts
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 14);
    EXPECT_DOUBLE_EQ(CambioAllaData("USD", d1), 1.5);
    const qint64 letture = LeggiStatoLibroPrezzi().letture;
    VerificaLibroPrezzi();  // nothing moved: the book stays
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("P1", d1), 14);
    EXPECT_EQ(LeggiStatoLibroPrezzi().letture, letture);
}

} // namespace
