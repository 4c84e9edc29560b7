// The client asset situation read from the working copy "MovPersCli": which mandates are listed,
// in which order, what their cells show, and the totals of the status bar.
#include "FixturePersonalizzazione.h"

#include "personalisation/SituazionePatrimoniale.h"

#include <gtest/gtest.h>

namespace {

struct SituazionePatrimonialeTest : PersonalizzazioneTest {
    const int oggi = dt(2025, 6, 30);
    QString formatoPrima = gFormatoNumeri;

    void SetUp() override
    {
        PersonalizzazioneTest::SetUp();
        gTabTransitorio = QStringLiteral("MovPersCli");
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (20, 'BIANCHI LUCA')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PL', 'LIQUIDITA DI CONTO CORRENTE', 'LIQ', 'A', 'EUR', '1'), ('PZ', 'ZETA', 'OBB', 'B', 'EUR', '3')");
        // Current prices; PL has none, so its unit value is 1.
        prezzo("PA", dt(2199, 12, 31), 12.5);
        prezzo("PB", dt(2199, 12, 31), 3);
        prezzo("PZ", dt(2024, 1, 1), 5);
    }
    void TearDown() override
    {
        gFormatoNumeri = formatoPrima;
        PersonalizzazioneTest::TearDown();
    }
    void copia(const QString& m, int data, const QString& causale, double importo, QVariant quote, double indice,
               double spese = 0, double commissioni = 0)
    {
        esegui("INSERT INTO main.MovPersCli (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote, MovIndice,"
               " MovSpese, MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {++codice, m, data, causale, importo, quote, indice, spese, commissioni});
    }
    // The client of every edge: groups A and B, mandates out of code order, one fully
    // withdrawn, one of 0.0004 units, a product without units, an initial amount of 0, a
    // causal of neither sign, and a neighbour's mandate in the same copy.
    void clienteCompleto()
    {
        mandato("M20", "PB");
        copia("M20", dt(2023, 1, 10), "VER", 1000, 100, 10, 10, 5);
        copia("M20", dt(2024, 2, 1), "RIS", 250, 20, 12.5);
        mandato("M10", "PA");
        copia("M10", dt(2023, 3, 1), "VER", 500, 50, 10);
        copia("M10", dt(2023, 4, 1), "ANN", 7, QVariant(), 10);  // neither sign: no units, the amount goes out
        mandato("M05", "PA");
        copia("M05", dt(2022, 1, 1), "VER", 200, 20, 10);
        copia("M05", dt(2022, 9, 1), "RIS", 300, 20, 15);
        mandato("M07", "PA");
        copia("M07", dt(2022, 1, 1), "VER", 1, 0.0004, 10);
        mandato("M30", "PL");
        copia("M30", dt(2023, 5, 1), "VER", 400, 400, 1);
        mandato("M40", "PZ");
        copia("M40", dt(2023, 6, 1), "PM+", 0, 10, 2);
        mandato("M99", "PA", 20);
        copia("M99", dt(2023, 6, 1), "VER", 9999, 99, 10);
    }
};

TEST_F(SituazionePatrimonialeTest, ListaPerGruppoEMandatoConLeQuoteRimaste)
{
    clienteCompleto();
    const SituazionePatrimonialeCliente s = CalcolaSituazionePatrimoniale(10, gTabTransitorio, oggi);
    ASSERT_TRUE(s.esito) << s.esito.errore.toStdString();
    ASSERT_TRUE(s.conMovimenti);
    QStringList mandati;
    for (const auto& r : s.righe) mandati << r.mandato;
    EXPECT_EQ(mandati, (QStringList{"M10", "M30", "M20", "M40"})) << "group A then B, code order within; M05 and M07 hold 0.000";

    EXPECT_DOUBLE_EQ(s.totaleIniziale, 500 + 400 + 985 + 0);
    EXPECT_DOUBLE_EQ(s.totaleAttuale, 50 * 12.5 + 400 + 80 * 3 + 10 * 5);
    // Every movement read, listed or not: M05 and M07 too, the "=" causal as money out.
    EXPECT_DOUBLE_EQ(s.totaleInvestito, (500 - 7) + (200 - 300) + 1 + 400 + (1000 - 10 - 5 - 250) + 0);
    EXPECT_EQ(PannelliSituazionePatrimoniale(s),
              (QStringList{"Mand.  4", "Tot.iniz.  1.885", "Tot.inv.  1.529", "Tot.att.  1.315", "Utile  -214"}));

    struct Caso {
        int indice;
        QStringList celle;
    };
    const Caso casi[] = {
        {0, {"  1", "M10", "A", "PA-" + QString("AZIONARIO A").leftJustified(22), " 26,525", " 47,529", "           500", "       50,000",
             "           625", "       50,000", "         10,00", "         12,50"}},
        // A product without units: "--" in the units and unit value columns, valued at 1.
        {1, {"  2", "M30", "A", "PL-LIQUIDITA DI CONTO COR", " 21,220", " 30,418", "           400", "      --",
             "           400", "      --", "      --", "      --"}},
        // The net amount of the first movement: 1000 less expenses and commissions.
        {2, {"  3", "M20", "B", "PB-" + QString("OBBLIGAZIONARIO").leftJustified(22), " 52,255", " 18,251", "           985", "      100,000",
             "           240", "       80,000", "         10,00", "          3,00"}},
        // An initial amount of 0: an empty cell and a share of 0.
        {3, {"  4", "M40", "B", "PZ-" + QString("ZETA").leftJustified(22), "  0,000", "  3,802", "", "       10,000", "            50",
             "       10,000", "          2,00", "          5,00"}},
    };
    for (const Caso& c : casi) EXPECT_EQ(CelleSituazionePatrimoniale(s, c.indice), c.celle) << "row " << c.indice;
}

TEST_F(SituazionePatrimonialeTest, UnTotaleAZeroDaQuoteAZero)
{
    mandato("M40", "PZ");
    copia("M40", dt(2023, 6, 1), "PM+", 0, 10, 2);
    const SituazionePatrimonialeCliente s = CalcolaSituazionePatrimoniale(10, gTabTransitorio, oggi);
    ASSERT_EQ(s.righe.size(), 1);
    EXPECT_EQ(s.totaleIniziale, 0);
    EXPECT_EQ(CelleSituazionePatrimoniale(s, 0).mid(4, 2), (QStringList{"  0,000", "100,000"}));
    EXPECT_EQ(QuotaPercentuale(5, 0), 0);
    EXPECT_EQ(QuotaPercentuale(-5, 0), 0);
    EXPECT_DOUBLE_EQ(QuotaPercentuale(1, 8), 12.5);
}

TEST_F(SituazionePatrimonialeTest, SenzaMandatiConQuoteNessunaRigaMaITotali)
{
    mandato("M05", "PA");
    copia("M05", dt(2022, 1, 1), "VER", 200, 20, 10);
    copia("M05", dt(2022, 9, 1), "RIS", 300, 20, 15);
    const SituazionePatrimonialeCliente s = CalcolaSituazionePatrimoniale(10, gTabTransitorio, oggi);
    EXPECT_TRUE(s.conMovimenti);
    EXPECT_TRUE(s.righe.isEmpty());
    EXPECT_EQ(PannelliSituazionePatrimoniale(s), (QStringList{"Mand.  0", "Tot.iniz.  ", "Tot.inv.  -100", "Tot.att.  ", "Utile  100"}));
}

TEST_F(SituazionePatrimonialeTest, SenzaMovimentiNienteDaMostrare)
{
    mandato("M99", "PA", 20);
    copia("M99", dt(2023, 6, 1), "VER", 9999, 99, 10);
    const SituazionePatrimonialeCliente s = CalcolaSituazionePatrimoniale(10, gTabTransitorio, oggi);
    EXPECT_TRUE(s.esito);
    EXPECT_FALSE(s.conMovimenti) << "the neighbour's movements are not the client's";
}

TEST_F(SituazionePatrimonialeTest, UnaTabellaCheNonELavoroNonSiLegge)
{
    const SituazionePatrimonialeCliente s = CalcolaSituazionePatrimoniale(10, QStringLiteral("Movimenti; DROP TABLE x"), oggi);
    EXPECT_FALSE(s.esito);
    EXPECT_FALSE(s.conMovimenti);
}

} // namespace
