// Price indices behind the index screens: the rows of one kind in the saved order, the values at a
// date with carried ones, the jumps, the store converted by the rate, the order, one product's
// rows, the rounding and the export file.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "market/Indici.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/LimiteScrittura.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFile>

#include <cstring>

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

// The products cover each way of being listed or left out, and SetUp adds no index rows: each test
// inserts its own and reads them back with campo, past the functions under test.
struct IndiciTest : ::testing::Test {
    DatiDiProva dati;
    QString formatoPrima = gFormatoNumeri;
    // Today is a fixed date handed to the functions, so the results do not depend on the clock.
    int oggi = d(2024, 6, 28);

    void SetUp() override
    {
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gCodEuro = QStringLiteral("EUR");
        // The settings file and the data folder point into the test's own directory, so the export
        // settings are read and written there.
        gIniComune = dati.iniComune();
        gDirDati = dati.dirDati();
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('FON', 'N'), ('TIT', 'T')");
        // A0 has no index rows at all; B0 is in dollars; C0 takes no indices; T1 is a security.
        prodotto("A0", "ALFA", "FON", "", 0);
        prodotto("B0", "BETA", "FON", "USD", 0);
        prodotto("C0", "GAMMA", "FON", "EUR", 1);
        prodotto("D0", "DELTA", "FON", "EUR", 0);
        prodotto("T1", "TITOLO", "TIT", "EUR", 0);
    }
    void TearDown() override { gFormatoNumeri = formatoPrima; }

    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
    }
    static void prodotto(const QString& c, const QString& des, const QString& cat, const QString& mon, int noIndici)
    {
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici) VALUES (?, ?, ?, ?, ?)",
               {c, des, cat, mon, noIndici});
    }
    // A negative valore, the default, means the same number as valoreMon, so a negative IndValore
    // cannot be asked for. Order rows pass 0 and then their position: indice("D0",
    // kDataRigaOrdine, 0, "EUR", 1) puts D0 first.
    static void indice(const QString& p, int data, double valoreMon, const QString& mon = "EUR", double valore = -1)
    {
        esegui("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, ?, ?)",
               {p, data, valore < 0 ? valoreMon : valore, mon, valoreMon});
    }
    // campo is joined into the SQL because a column name cannot be bound. A null result is how the
    // tests recognise that no row exists.
    static QVariant campo(const QString& campo, const QString& p, int data)
    {
        return gDbIndici.Valore("SELECT " + campo + " FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?", {p, data});
    }
    // Each row becomes one text such as "D0|EUR|10,50|#". The last field is # for a value carried
    // from an earlier date and a space otherwise.
    static QStringList mostra(const QVector<RigaIndici>& righe)
    {
        QStringList r;
        for (const RigaIndici& x : righe) r << x.codice + "|" + x.moneta + "|" + x.valore + "|" + x.riportato;
        return r;
    }
    // Missing order rows are created before the load, so every listed product has a position. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    QVector<RigaIndici> carica(ModoIndici modo = ModoIndici::Datati)
    {
        EXPECT_TRUE(CreaRigheOrdine(modo, "EUR").ok);
        EsitoDb e;
        auto r = CaricaRigheIndici(modo, "EUR", &e);
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        return r;
    }
};

TEST_F(IndiciTest, OrderRowsAreCreatedForTheKindAndRowsComeInTheSavedOrderNewOnesLast)
{
    indice("D0", kDataRigaOrdine, 0, "EUR", 1);
    indice("B0", kDataRigaOrdine, 0, "USD", 2);
    // D0 and B0 have saved positions 1 and 2, while A0 gets its row during this call.
    const auto righe = carica();
    QStringList codici;
    for (const auto& r : righe) codici << r.codice + ":" + r.monetaProdotto;
    EXPECT_EQ(codici, (QStringList{"D0:EUR", "B0:USD", "A0:EUR"})) << "no indices and securities are not listed";
    // The huge position sorts a new product after those already placed.
    EXPECT_DOUBLE_EQ(campo("IndValore", "A0", kDataRigaOrdine).toDouble(), 999999999.0);
    EXPECT_EQ(campo("IndMoneta", "A0", kDataRigaOrdine).toString(), "EUR") << "blank currency becomes the base";
    // Null means no row was made: C0 is marked as taking no indices and T1 belongs to the other
    // kind.
    EXPECT_TRUE(campo("IndValore", "C0", kDataRigaOrdine).isNull());
    EXPECT_TRUE(campo("IndValore", "T1", kDataRigaOrdine).isNull());
    EXPECT_DOUBLE_EQ(campo("IndValore", "D0", kDataRigaOrdine).toDouble(), 1) << "an existing order row is left alone";

    // Securities keep their order rows at a sentinel date of their own, so the two lists are
    // numbered independently.
    const auto titoli = carica(ModoIndici::Titoli);
    ASSERT_EQ(titoli.size(), 1);
    EXPECT_EQ(titoli[0].codice, "T1");
    EXPECT_FALSE(campo("IndValore", "T1", kDataRigaOrdineTitoli).isNull());

    // The saved order moves A0 first; it survives a new load.
    ASSERT_TRUE(SalvaOrdineIndici({"A0", "D0", "B0"}, ModoIndici::Datati).ok);
    codici.clear();
    // carica runs CreaRigheOrdine again, so this also shows that creating rows does not reset a
    // saved position.
    for (const auto& r : carica()) codici << r.codice;
    EXPECT_EQ(codici, (QStringList{"A0", "D0", "B0"}));
}

// Opening the screen with every order row in place writes nothing: it goes on while another
// copy of the program holds the indices file for writing (a write would wait for it and fail).
TEST_F(IndiciTest, OpeningWithNoMissingOrderRowWritesNothing)
{
    // These two loads put the order rows of both kinds in place before the lock is taken.
    carica();
    carica(ModoIndici::Titoli);
    {
        // The second connection and its query live in this block so that both are gone before
        // removeDatabase, which Qt requires.
        QSqlDatabase altra = QSqlDatabase::addDatabase("QSQLITE", "altra_copia_indici");
        altra.setDatabaseName(gDbIndici.file());
        ASSERT_TRUE(altra.open());
        QSqlQuery q(altra);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so
        // any write from the tested connection would be blocked.
        ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(CreaRigheOrdine(ModoIndici::Datati, "EUR").ok);
        EXPECT_TRUE(CreaRigheOrdine(ModoIndici::Titoli, "EUR").ok);
        EXPECT_LT(t.elapsed(), 5000) << "waited for the other copy's lock";
        q.exec("ROLLBACK");
        altra.close();
    }
    QSqlDatabase::removeDatabase("altra_copia_indici");
    // The lock is released by now, and a new product gives the same call something to write.
    prodotto("E0", "EPSILON", "FON", "", 0);
    EXPECT_TRUE(CreaRigheOrdine(ModoIndici::Datati, "EUR").ok);
    EXPECT_DOUBLE_EQ(campo("IndValore", "E0", kDataRigaOrdine).toDouble(), 999999999.0) << "a missing one is written";
}

TEST_F(IndiciTest, ValuesAtADateCarriedValuesAndTheFirstRowsLabel)
{
    // label is the date from which the first row's value was carried, or 0 when it was not
    // carried.
    struct Caso {
        const char* nome;
        int data;
        QStringList atteso;
        int label;
    };
    indice("D0", kDataRigaOrdine, 0, "EUR", 1);
    indice("B0", kDataRigaOrdine, 0, "USD", 2);
    indice("A0", kDataRigaOrdine, 0, "EUR", 3);
    indice("D0", d(2024, 3, 1), 10.5);
    indice("D0", d(2024, 3, 8), 11.25);
    indice("B0", d(2024, 3, 1), 7, "EUR");   // carried in another currency: shows 0
    indice("B0", d(2024, 3, 8), 8, "USD");
    // On 5 March D0 falls back to 10.5 of 1 March, gets the # and sets the label to that date. A0
    // has only its order row, which never counts as a value, so it stays blank.
    const Caso casi[] = {
        {"exact date", d(2024, 3, 8), {"D0|EUR|11,25| ", "B0|USD|8,00| ", "A0|EUR|| "}, 0},
        {"carried", d(2024, 3, 5), {"D0|EUR|10,50|#", "B0|USD|0,00|#", "A0|EUR|| "}, d(2024, 3, 1)},
        {"before every row", d(2024, 2, 1), {"D0|EUR|| ", "B0|USD|| ", "A0|EUR|| "}, 0},
    };
    for (const Caso& c : casi) {
        // The load fills the rows in place, so each case starts from fresh ones.
        auto righe = carica();
        const EsitoCarico e = CaricaValoriIndici(righe, ModoIndici::Datati, c.data, VarianteCarico::Semplice, oggi);
        ASSERT_TRUE(e.db.ok);
        EXPECT_EQ(mostra(righe), c.atteso) << c.nome;
        EXPECT_EQ(e.dataLabel, c.label) << c.nome;
        EXPECT_EQ(e.data, c.data) << c.nome;
        // A plain load stays on the date asked for, so there is no new date to show.
        EXPECT_FALSE(e.scriviData) << c.nome;
    }
    // The starting date is the latest index date not after today: 8 March seen from 28 June, 1
    // March seen from 7 March. On 1 January only the order row lies behind, and its sentinel date
    // comes back.
    EXPECT_EQ(DataInizialeIndici(carica(), ModoIndici::Datati, oggi), d(2024, 3, 8));
    EXPECT_EQ(DataInizialeIndici(carica(), ModoIndici::Datati, d(2024, 3, 7)), d(2024, 3, 1));
    EXPECT_EQ(DataInizialeIndici(carica(), ModoIndici::Datati, d(2024, 1, 1)), kDataRigaOrdine);
}

TEST_F(IndiciTest, JumpsMoveToTheFirstProductsPreviousOrNextIndexDate)
{
    // Position 1 makes D0 the first row, and the first row's dates steer the jumps.
    indice("D0", kDataRigaOrdine, 0, "EUR", 1);
    indice("D0", d(2024, 3, 1), 10);
    indice("D0", d(2024, 3, 8), 11);
    indice("D0", d(2024, 8, 30), 12);  // more than 30 days after today: not reached by a jump
    struct Caso {
        const char* nome;
        VarianteCarico variante;
        int da;
        int atteso;
        bool scrivi;
    };
    // The limit here is 28 July, 30 days after 28 June. From 9 March the next date is 30 August,
    // beyond it, so the jump up settles on 8 March. A jump down may stay on its starting date, and
    // then there is no date to write back.
    const Caso casi[] = {
        {"up to the next date", VarianteCarico::SaltoSu, d(2024, 3, 2), d(2024, 3, 8), true},
        {"up, next too far: stays on the latest earlier", VarianteCarico::SaltoSu, d(2024, 3, 9), d(2024, 3, 8), true},
        {"down to the previous date", VarianteCarico::SaltoGiu, d(2024, 3, 7), d(2024, 3, 1), true},
        {"down on a date itself", VarianteCarico::SaltoGiu, d(2024, 3, 8), d(2024, 3, 8), false},
    };
    for (const Caso& c : casi) {
        auto righe = carica();
        const EsitoCarico e = CaricaValoriIndici(righe, ModoIndici::Datati, c.da, c.variante, oggi);
        EXPECT_EQ(e.data, c.atteso) << c.nome;
        EXPECT_EQ(e.scriviData, c.scrivi) << c.nome;
        EXPECT_EQ(righe[0].riportato, " ") << c.nome << ": a jump lands on the value's own date";
    }
}

TEST_F(IndiciTest, StoreConvertsByTheRateOfTheDateInOneTransaction)
{
    // The rate is dated a week before the store, which must use the latest one not after its own
    // date.
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25)", {d(2024, 3, 1)});
    indice("D0", kDataRigaOrdine, 0, "EUR", 1);
    indice("B0", kDataRigaOrdine, 0, "USD", 2);
    indice("A0", kDataRigaOrdine, 0, "EUR", 3);
    indice("D0", d(2024, 3, 8), 4);  // changed in place
    // The saved positions fix the indexes used below: 0 is D0, 1 is B0 and 2 is A0.
    auto righe = carica();
    const int data = d(2024, 3, 8);
    CaricaValoriIndici(righe, ModoIndici::Datati, data, VarianteCarico::Semplice, oggi);
    righe[0].valore = "5,00";
    // IndValoreMon keeps the typed 10, while IndValore is divided by the rate: 10 / 1.25 = 8.
    righe[1].valore = "10,00";
    righe[1].moneta = "USD";
    righe[2].valore = "0,00";  // a zero is not written in the dated mode
    // All three rows are marked, the zero one included, so the mark alone does not decide what is
    // written.
    for (auto& r : righe) r.modificato = "M";
    // The carried sign is set by hand to show that the save clears it.
    righe[0].riportato = "#";
    int n = 0;
    const EsitoDb e = SalvaIndici(righe, ModoIndici::Datati, data, &n);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    // The count is of rows written, so the skipped zero of A0 is left out.
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "D0", data).toDouble(), 5);
    EXPECT_DOUBLE_EQ(campo("IndValore", "D0", data).toDouble(), 5);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "B0", data).toDouble(), 10);
    EXPECT_DOUBLE_EQ(campo("IndValore", "B0", data).toDouble(), 8) << "10 dollars at 1.25 per euro";
    EXPECT_EQ(campo("IndMoneta", "B0", data).toString(), "USD");
    EXPECT_TRUE(campo("IndValore", "A0", data).isNull());
    // Both flags return to a space on every row, also on A0, which was marked but not written.
    for (const auto& r : righe) EXPECT_EQ(r.modificato + r.riportato, "  ") << r.codice.toStdString();

    // A currency with no rate at the date: IndValore equals IndValoreMon.
    righe[1].moneta = "GBP";
    righe[1].valore = "3,00";
    righe[1].modificato = "M";
    // Only B0 is marked this time, and TabCambi has no GBP row, so 3 stays 3.
    ASSERT_TRUE(SalvaIndici(righe, ModoIndici::Datati, data).ok);
    EXPECT_DOUBLE_EQ(campo("IndValore", "B0", data).toDouble(), 3);
}

TEST_F(IndiciTest, AFailedStoreWritesNothingAndKeepsTheMarks)
{
    indice("D0", kDataRigaOrdine, 0, "EUR", 1);
    indice("A0", kDataRigaOrdine, 0, "EUR", 2);
    // A0's order row is inserted before the trigger exists, so carica, which only has to add the
    // one of B0, is not stopped. The trigger then refuses A0's price.
    esegui("CREATE TRIGGER indici.rifiuta BEFORE INSERT ON Indici WHEN NEW.IndProdotto = 'A0'"
           " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    auto righe = carica();
    for (auto& r : righe) {
        r.valore = "2,00";
        r.modificato = "M";
    }
    // D0 comes before A0 in the saved order, so its row is already written inside the transaction
    // when A0 is refused.
    const EsitoDb e = SalvaIndici(righe, ModoIndici::Datati, d(2024, 3, 8));
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(campo("IndValore", "D0", d(2024, 3, 8)).isNull()) << "the first row was rolled back";
    // The marks must survive a failure, otherwise the next save would skip the rows still to be
    // stored.
    for (const auto& r : righe) EXPECT_TRUE(r.marcata());
    // Level 0 means the failed store closed its transaction; one left open would take in the
    // writes that follow.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(IndiciTest, CurrentPricesAreReadAndWrittenAtTheirOwnDateZeroIncluded)
{
    indice("T1", kDataRigaOrdineTitoli, 0, "EUR", 1);
    indice("T1", d(2024, 3, 8), 99);  // a dated row is not a current price
    auto righe = carica(ModoIndici::Titoli);
    // Securities have a single current price, so the starting date is its sentinel and does not
    // depend on today.
    EXPECT_EQ(DataInizialeIndici(righe, ModoIndici::Titoli, oggi), kDataPrezzoCorrente);
    CaricaValoriIndici(righe, ModoIndici::Titoli, kDataPrezzoCorrente, VarianteCarico::Semplice, oggi);
    // The value is blank, so the 99 of 8 March was not carried forward as it would be in the dated
    // mode.
    EXPECT_EQ(mostra(righe), QStringList{"T1|EUR|| "});
    righe[0].valore = "0,00";
    righe[0].modificato = "M";
    ASSERT_TRUE(SalvaIndici(righe, ModoIndici::Titoli, kDataPrezzoCorrente).ok);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "T1", kDataPrezzoCorrente).toDouble(), 0);
    // A missing row would also convert to 0 above, so only this check proves that the zero was
    // stored.
    EXPECT_FALSE(campo("IndValoreMon", "T1", kDataPrezzoCorrente).isNull());
    CaricaValoriIndici(righe, ModoIndici::Titoli, kDataPrezzoCorrente, VarianteCarico::Semplice, oggi);
    EXPECT_EQ(mostra(righe), QStringList{"T1|EUR|0,00| "});
}

TEST_F(IndiciTest, OneProductsRowsLieBetweenTheSentinelsAndFieldsAreWrittenApart)
{
    indice("D0", kDataRigaOrdine, 0);
    indice("D0", kDataRigaOrdineTitoli, 0);
    indice("D0", kDataPrezzoCorrente, 3);
    // 2 January 1900 is OLE day 3, one above the order row's day 2, so it tests the lower edge of
    // the range.
    indice("D0", d(1900, 1, 2), 1);
    indice("D0", d(2024, 5, 2), 2);
    indice("A0", d(2024, 5, 2), 7);
    const auto r = IndiciDelProdotto("D0");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].data, d(1900, 1, 2));
    EXPECT_EQ(r[1].data, d(2024, 5, 2));
    ASSERT_TRUE(ScriviCampoIndice("D0", d(2024, 5, 2), CampoIndice::ValoreMon, 2.5).ok);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "D0", d(2024, 5, 2)).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(campo("IndValore", "D0", d(2024, 5, 2)).toDouble(), 2) << "the other value is not recomputed";
    // A0 has a row on the same date, which shows that the write is limited to the product as well
    // as to the date.
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "A0", d(2024, 5, 2)).toDouble(), 7);
    // A row gone meanwhile (a zero row deleted by a valuation, another operator) is no success.
    EXPECT_FALSE(ScriviCampoIndice("D0", d(2024, 5, 3), CampoIndice::ValoreMon, 4.0).ok);
}

TEST_F(IndiciTest, RoundingTakesEveryIndexToSixDecimals)
{
    // The fourth argument fills IndValoreMon and the last one IndValore. The first rounds up to
    // 1.234568, the second down to 9.876543, because its next digits are 21.
    indice("D0", d(2024, 5, 2), 1.23456789, "EUR", 9.87654321);
    indice("A0", d(2024, 5, 3), -0.0000005, "EUR", 2);
    ASSERT_TRUE(ArrotondaTuttiGliIndici().ok);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "D0", d(2024, 5, 2)).toDouble(), 1.234568);
    EXPECT_DOUBLE_EQ(campo("IndValore", "D0", d(2024, 5, 2)).toDouble(), 9.876543);
    EXPECT_DOUBLE_EQ(campo("IndValore", "A0", d(2024, 5, 3)).toDouble(), 2);
}

TEST_F(IndiciTest, ExportWritesTheRangeSortedWithQuotedFields)
{
    // The description holds both the separator and quotes, so the field must be quoted and its
    // inner quotes doubled.
    esegui("UPDATE dati.TabProdotti SET Descrizione = 'DELTA; \"LUX\"' WHERE Codice = 'D0'");
    // A null description must come out as an empty field that still keeps its place between the
    // separators.
    esegui("UPDATE dati.TabProdotti SET Descrizione = NULL WHERE Codice = 'A0'");
    // The two values differ to tell the columns apart: Indice exports IndValore, 9,2, and Valore
    // exports IndValoreMon, 11,5.
    indice("D0", d(2024, 3, 8), 11.5, "USD", 9.2);
    // This earlier date is inserted after the later one, so the sorted output cannot come from
    // insertion order.
    indice("D0", d(2024, 3, 1), 10);
    indice("A0", d(2024, 3, 5), 1234567.25);
    indice("A0", d(2024, 4, 1), 3);  // outside the range
    indice("T1", kDataRigaOrdineTitoli, 0);
    const QString file = dati.radice() + "exp.csv";
    // The empty product code selects all products, and both end dates belong to the range.
    const EsitoEsportazione e = EsportaIndici(d(2024, 3, 1), d(2024, 3, 31), "", file);
    ASSERT_TRUE(e.ok()) << e.erroreFile.toStdString();
    EXPECT_EQ(e.righe, 3);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Numbers have a decimal comma, no thousands separator and no padding, so gFormatoNumeri does
    // not apply here: 10 stays 10.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "Codice;Descrizione;Data;Indice;Mon;Valore\r\n"
              "A0;;05/03/2024;1234567,25;EUR;1234567,25\r\n"
              "D0;\"DELTA; \"\"LUX\"\"\";01/03/2024;10;EUR;10\r\n"
              "D0;\"DELTA; \"\"LUX\"\"\";08/03/2024;9,2;USD;11,5\r\n");
    // The file is closed before the next export replaces it, since Windows can refuse to replace
    // an open file.
    f.close();

    // T1 has just its order row, so the single exported line can come only from that sentinel
    // date.
    const EsitoEsportazione uno = EsportaIndici(d(2024, 1, 1), kDataPrezzoCorrente, "T1", file);
    EXPECT_EQ(uno.righe, 1) << "a sentinel row inside the range is exported";
}

TEST_F(IndiciTest, ExportFailuresLeaveNoFileAndAnEmptyRangeWritesNothing)
{
    indice("D0", d(2024, 3, 1), 10);
    const QString vecchio = dati.radice() + "vecchio.csv";
    ASSERT_FALSE(dati.scrivi("vecchio.csv", "vecchio").isEmpty());

    // The start lies after the end, so no row matches. That counts as success with zero rows, and
    // the existing file must not be emptied.
    EsitoEsportazione e = EsportaIndici(d(2024, 4, 1), d(2024, 3, 1), "", vecchio);
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.righe, 0);
    QFile f(vecchio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "vecchio") << "nothing to export leaves the file alone";
    f.close();

    // The folder manca does not exist, so the file cannot be created.
    const QString mancante = dati.radice() + "manca/exp.csv";
    e = EsportaIndici(d(2024, 3, 1), d(2024, 3, 1), "", mancante);
    EXPECT_FALSE(e.ok());
    EXPECT_FALSE(e.erroreFile.isEmpty());
    EXPECT_FALSE(QFile::exists(mancante));

    ASSERT_TRUE(QDir(dati.radice()).mkdir("cartella.csv"));
    e = EsportaIndici(d(2024, 3, 1), d(2024, 3, 1), "", dati.radice() + "cartella.csv");
    EXPECT_FALSE(e.ok()) << "a folder in place of the file cannot be written";
    // The Files filter leaves out the folder just made, and the trailing asterisk also catches a
    // temporary name with something added after .csv.
    EXPECT_EQ(QDir(dati.radice()).entryList({"*.csv*"}, QDir::Files).join(","), "vecchio.csv") << "no temporary left";
}

TEST_F(IndiciTest, AnExportThatFindsNoRoomGivesTheSystemsReason)
{
    indice("D0", d(2024, 3, 1), 10);
    const QString file = dati.radice() + "exp.csv";
    // The first 20 bytes reach the file, then no more, as on a disk that fills midway: the
    // write comes back short before it fails.
    EsitoEsportazione e;
    {
        // The block confines the limit to the export, so it is gone before the checks run.
        LimiteScrittura limite(20);
        e = EsportaIndici(d(2024, 3, 1), d(2024, 3, 1), "", file);
    }
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.righe, 0);
    // EFBIG is the system's error for a file that passes its size limit. Taking the expected text
    // from strerror keeps the comparison independent of the system's language.
    EXPECT_EQ(e.erroreFile, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dati.radice()).entryList({"exp.csv*"}, QDir::Files), QStringList()) << "no temporary left";
}

TEST_F(IndiciTest, ExportFileSettingsDefaultToTheDataFolder)
{
    // With nothing saved, the folder is the data folder without its final separator and the name
    // is ExpIndici.
    FileEsportazione f = LeggiFileEsportazione();
    EXPECT_EQ(f.cartella + "|" + f.nome, dati.dirDati().chopped(1) + "|ExpIndici");
    f.cartella = dati.radice() + "uscite";
    f.nome = "Mie";
    ScriviFileEsportazione(f);
    // Only the folder is overwritten, so the name Mie in the result below comes from
    // ScriviFileEsportazione.
    dati.ini("PARAMETRI", "EXPINDICIPATH", "C:\\dati\\", true);
    f = LeggiFileEsportazione();
    EXPECT_EQ(f.percorso(), "C:/dati/Mie.csv");
    // A line break inside a field would end the record, so it forces quotes just as a separator
    // does; plain text is left without them.
    EXPECT_EQ(CampoEsportazione("a\nb"), "\"a\nb\"");
    EXPECT_EQ(CampoEsportazione("semplice"), "semplice");
}

} // namespace
