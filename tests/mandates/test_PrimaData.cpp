/*
 * Checks how PrimaDataCliente finds the day on which the current client's movements begin. Most of
 * its input is global state: gCodCliente picks the client, gMarriage decides whether the client's
 * own joint rows count, and the argument is an index into gTipoEC that can narrow the products.
 * The fixture loads mandates, holder rows and movements and sets those globals, then a test
 * changes the globals and compares day numbers. Two selections are at work, the client's own
 * holder rows and the rows that record it as CoIntestato, and the earlier of their dates is the
 * result.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>

#include <array>

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

// Client 10 holds M1 (shares) and M2 (bonds) in its own name and M3 (shares) on a joint row
// that records client 20; client 40 holds M6 (shares) and is recorded on client 30's row of M5
// (bonds); client 50 holds a mandate without movements. Set "AZ" is the share category.
struct PrimaDataTest : ::testing::Test {
    DatiDiProva dati;
    // These three copies are taken while the fixture is built, before SetUp changes the globals,
    // so TearDown can put back what other tests expect.
    std::array<QString, 9> tipiPrima = gTipoEC;
    bool marriagePrima = gMarriage;
    qint32 clientePrima = gCodCliente;
    int codice = 0;

    void SetUp() override
    {
        gTipoEC.fill("TUTTO");
        gTipoEC[3] = "AZ";
        gTipoEC[5] = "  ";
        gTipoEC[8] = "TUTTI";
        esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('AZ', 'AZI'), ('ALTRO', 'OBB')");
        // PA's category carries trailing blanks while set AZ has plain 'AZI'; the share cases hold
        // only if the two still match.
        esegui("INSERT INTO dati.TabProdotti (Codice, Categoria) VALUES ('PA', 'AZI  '), ('PB', 'OBB')");
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'PA'), ('M2', 'PB'), ('M3', 'PA'),"
               " ('M5', 'PB'), ('M6', 'PA'), ('M7', 'PA')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 10, 0), ('M2', 10, NULL),"
               " ('M3', 10, 20), ('M5', 30, 40), ('M6', 40, 0), ('M7', 50, 0)");
        // M1's later movement goes in first, so a result taken from insertion order would give
        // 01/05/2020 instead of 01/03/2020.
        movimento("M1", d(2020, 5, 1));
        movimento("M1", d(2020, 3, 1));
        movimento("M2", d(2019, 6, 1));
        movimento("M3", d(2018, 1, 1));
        movimento("M5", d(2016, 1, 1));
        movimento("M6", d(2021, 1, 1));
    }
    void TearDown() override
    {
        gTipoEC = tipiPrima;
        gMarriage = marriagePrima;
        gCodCliente = clientePrima;
    }
    void esegui(const QString& sql)
    {
        EsitoDb r = gDbOperativo.Execute(sql);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    void movimento(const QString& mandato, int data)
    {
        EsitoDb r = gDbOperativo.Execute("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovQuote)"
                                         " VALUES (?, ?, ?, 'VER', 1)",
                                         {++codice, mandato, data});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
};

TEST_F(PrimaDataTest, EarliestMovementByHolderRowsAndListType)
{
    const int oggi = DataOle(QDate::currentDate());
    struct Caso {
        const char* nome;
        qint32 cliente;
        bool marriage;
        int tipo;
        int atteso;
    };
    // The array has entries 0 to 8, so index 9 lies past its end and means no product filter. For
    // client 10 the own rows give 01/03/2020 (M1) and 01/06/2019 (M2), hence 2019; with marriage
    // M3 adds 01/01/2018. Index 3 drops M2 and leaves 01/03/2020.
    const QList<Caso> casi{
        {"all products, own holder rows only", 10, false, 9, d(2019, 6, 1)},
        {"all products, joint rows too", 10, true, 9, d(2018, 1, 1)},
        {"share set drops the bond mandate", 10, false, 3, d(2020, 3, 1)},
        {"share set with joint rows", 10, true, 3, d(2018, 1, 1)},
        {"set TUTTO means every product", 10, false, 4, d(2019, 6, 1)},
        {"blank set means every product", 10, false, 5, d(2019, 6, 1)},
        {"TUTT and one character means every product", 10, false, 8, d(2019, 6, 1)},
        {"an index below 0 means every product", 10, false, -1, d(2019, 6, 1)},
        {"recorded on another holder's row: the earlier date", 40, false, 9, d(2016, 1, 1)},
        {"recorded on another holder's row, outside the set", 40, false, 3, d(2021, 1, 1)},
        {"recorded only through CoIntestato", 20, false, 9, d(2018, 1, 1)},
        {"recorded only through CoIntestato, marriage does not matter", 20, true, 9, d(2018, 1, 1)},
        {"client without movements", 50, false, 9, oggi},
        {"unknown client", 99, true, 9, oggi},
        {"no current client", 0, true, 9, oggi},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = c.cliente;
        gMarriage = c.marriage;
        EXPECT_EQ(PrimaDataCliente(c.tipo), c.atteso);
    }
}

TEST_F(PrimaDataTest, SetWithoutMatchingProductsGivesToday)
{
    gTipoEC[2] = "ALTRO";  // bonds only
    // With the bond movements gone, set "ALTRO" still has a product but no date, while M3 keeps
    // 01/01/2018 for the unfiltered call.
    gDbOperativo.Execute("DELETE FROM dati.Movimenti WHERE MovMandato IN ('M2', 'M5')");
    gCodCliente = 10;
    gMarriage = true;
    EXPECT_EQ(PrimaDataCliente(2), DataOle(QDate::currentDate()));
    EXPECT_EQ(PrimaDataCliente(9), d(2018, 1, 1));
}

TEST_F(PrimaDataTest, FutureMovementsDoNotPassToday)
{
    const int oggi = DataOle(QDate::currentDate());
    gDbOperativo.Execute("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M9', 70, 0), ('M8', 71, 70)");
    movimento("M8", oggi + 30);
    gCodCliente = 70;
    EXPECT_EQ(PrimaDataCliente(9), oggi) << "the first selection found nothing: today is the starting point";
    // Now both selections have a date, today + 10 from M9 and today + 30 from M8, so today no
    // longer enters the comparison.
    movimento("M9", oggi + 10);
    EXPECT_EQ(PrimaDataCliente(9), oggi + 10);

    // Each selection that finds nothing gives today, so a client whose only movement lies ahead
    // and who is paired on nobody's row starts today.
    gDbOperativo.Execute("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M10', 72, 0)");
    movimento("M10", oggi + 5);
    gCodCliente = 72;
    EXPECT_EQ(PrimaDataCliente(9), oggi);
}

} // namespace
