// The visits overview's logic: the work table with N visit groups, the filters (period of the
// latest visit, closed clients, clients never visited), the current balance from the movements,
// the order, the cells and the print rows taken from the kept numbers.
#include "agenda/ElencoVisite.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/PassiMotore.h"
#include "VisiteProva.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlQuery>

namespace {

// Clients 1 (three visits, latest d3), 2 (one visit d2) and 6 (latest visit after the period)
// are open; 3 (one visit) and 5 (none) are closed; 4 is open and never visited. Client 1 holds
// M1 (units +100.1234, -20, a neutral causal, a movement after the date) and M3 only as a holder
// of another's mandate; it is the real holder of M2 (marriage).
struct ElencoVisiteTest : ::testing::Test {
    DatiDiProva dati;
    const int d1 = DataOle(2024, 1, 15), d2 = DataOle(2024, 6, 10), d3 = DataOle(2024, 11, 5);
    const int fine = DataOle(2024, 12, 31);
    QString formato = gFormatoNumeri;
    QLocale locale;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gFormatoNumeri = "#,###,###,##0.000";
        for (const auto& [c, nome, cat] : {std::tuple{1, "ROSSI", "A"}, {2, "BIANCHI", "A"}, {3, "VERDI", "ZZZZZ"},
                                           {4, "NERI", "A"}, {5, "GIALLI", "ZZZZZ"}, {6, "BLU", "A"}})
            esegui(gDbOperativo,
                   "INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliCategoria) VALUES "
                   "(?, ?, 'VIA ' || ?, '2010' || ?, 'MILANO', ?)",
                   {c, nome, nome, c, cat});
        visita(1, d1, 900, 1.5, 2.5);
        visita(1, d2, 1000, 0, 3.25);
        visita(1, d3, 1200, 4.75, -1);
        visita(2, d2, 1200, 1000.5, 6);
        visita(3, d1, 300, 0, 0);
        visita(6, fine + 10, 50, 0, 0);
        visita(6, d1, 40, 0, 0);
        esegui(gDbOperativo, "INSERT INTO dati.TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('001', 'VERS', '+', 'V'),"
                             " ('002', 'RISC', '-', 'P'), ('003', 'NEUTRA', '=', 'X')");
        esegui(gDbOperativo, "INSERT INTO dati.TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'A', 'EUR'), ('P2', 'B', 'EUR')");
        esegui(gDbOperativo, "INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1'), ('M2', 'P2'), ('M3', 'P2'),"
                             " ('M4', 'P1')");
        esegui(gDbOperativo, "INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 1, 0), ('M2', 9, 1),"
                             " ('M3', 1, 7), ('M4', 4, 0), ('M4', 5, 0)");
        esegui(gDbIndici, "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES"
                          " ('P1', ?, 12.5, 'EUR', 12.5), ('P2', ?, 2, 'EUR', 2)",
               {d1, d1});
        int codice = 1;
        for (const auto& [mandato, data, causale, quote] :
             {std::tuple{"M1", d1, "001", 100.1234}, {"M1", d2, "002", 20.0}, {"M1", d2, "003", 55.0}, {"M1", fine + 1, "001", 1000.0},
              {"M2", d1, "001", 10.0}, {"M3", d1, "001", 300.0}, {"M4", d1, "001", 8.0}})
            esegui(gDbOperativo, "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovQuote) VALUES (?, ?, ?, ?, ?)",
                   {codice++, mandato, data, causale, quote});
        VerificaLibroPrezzi();
    }
    void TearDown() override
    {
        gFormatoNumeri = formato;
        QLocale::setDefault(locale);
    }
    static void esegui(const Database& db, const QString& sql, const QVariantList& v = {}) { EseguiProvaVisite(db, sql, v); }
    static void visita(int cliente, int data, double saldo, double ass, double tir) { VisitaElencoProva(cliente, data, saldo, ass, tir); }
    QList<RigaElencoVisite> estrai(ParametriElencoVisite p, int colonna = 0, bool discendente = false)
    {
        const int n = ContaGruppiVisite();
        EXPECT_TRUE(CreaTabellaUltVisite(n).ok);
        p.gruppi = n;
        const EsitoElencoVisite e = EstraiVisite(p);
        EXPECT_TRUE(e.esito.ok) << e.esito.errore.toStdString();
        EXPECT_TRUE(e.saldiFalliti.isEmpty());
        EsitoDb letta;
        const QList<RigaElencoVisite> r = LeggiUltVisite(n, OrdineElencoVisite(colonna, discendente, !p.saldoAttuale), &letta);
        EXPECT_TRUE(letta.ok);
        return r;
    }
    static QList<int> codici(const QList<RigaElencoVisite>& r)
    {
        QList<int> c;
        for (const RigaElencoVisite& x : r) c << x.codice;
        return c;
    }
};

TEST_F(ElencoVisiteTest, TheCurrentBalanceFromTheMovements)
{
    EsitoDb e;
    // M1: 80.1234 units rounded to 80.123, times 12.5, rounded to the cent.
    EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(1, fine, false, &e), 1001.54);
    EXPECT_TRUE(e.ok);
    // Marriage adds M2 (10 units at 2); M3, held for another, never counts.
    EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(1, fine, true, &e), 1021.54);
    // Only the movements up to the date.
    EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(1, d1, false, &e), Arrotonda(100.123 * 12.5, 2));
    EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(2, fine, false, &e), 0);
    EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(4, fine, false, &e), 100);
}

// Movements whose causal is missing change nothing, and a mandate with only those is no
// mandate of the balance; the balance's work is about one plain read of the client's movements,
// not three look-ups on every one of them.
TEST_F(ElencoVisiteTest, TheCurrentBalanceReadsEachMovementOnce)
{
    esegui(gDbOperativo, "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovQuote)"
                         " VALUES (100, 'M1', ?, 'XXX', 7), (101, 'M9', ?, 'XXX', 7)",
           {d1, d1});
    esegui(gDbOperativo, "INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M9', 'P1')");
    esegui(gDbOperativo, "INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M9', 1, 0)");
    EsitoDb e;
    EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(1, fine, false, &e), 1001.54);
    EXPECT_TRUE(e.ok);

    esegui(gDbOperativo, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                         " INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovQuote)"
                         " SELECT 1000 + i, 'M1', ?, CASE WHEN i % 2 THEN '001' ELSE '002' END, 1 FROM n",
           {d1});
    const QString lettura = "SELECT MovMandato, MovQuote, MovCausale FROM dati.Movimenti WHERE MovMandato = 'M1'"
                            " AND MovData <= ? ORDER BY MovMandato, MovData";
    long long semplice = 0, saldo = 0;
    {
        PassiMotore p;
        QSqlQuery q = gDbOperativo.Query(lettura, {fine});
        while (q.next()) {
        }
        semplice = p.passi();
    }
    {
        PassiMotore p;
        EXPECT_DOUBLE_EQ(CalcolaSaldoAttuale(1, fine, false, &e), 1001.54);
        saldo = p.passi();
    }
    EXPECT_LT(double(saldo), 2 * double(semplice)) << saldo << " steps for the balance, " << semplice
                                                      << " for a plain read";
}

TEST_F(ElencoVisiteTest, TheFiltersChooseTheClients)
{
    struct Caso {
        const char* nome;
        bool chiusi, nonVisitati;
        int da, a;
        QList<int> attesi;
    };
    const Caso casi[] = {
        {"blank from date: every latest visit up to the to date", false, false, 0, fine, {1, 2}},
        {"a latest visit outside the period is not listed", false, false, 0, d2, {2}},
        {"from date", false, false, d3, fine, {1}},
        {"closed clients", true, false, 0, fine, {3}},
        {"never visited", false, true, 0, fine, {4}},
        {"never visited and closed", true, true, 0, fine, {5}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriElencoVisite p;
        p.chiusi = c.chiusi;
        p.nonVisitati = c.nonVisitati;
        p.da = c.da;
        p.a = c.a;
        EXPECT_EQ(codici(estrai(p)), c.attesi);
    }
}

TEST_F(ElencoVisiteTest, GroupsHoldTheLatestVisitsFirst)
{
    ParametriElencoVisite p;
    p.a = fine;
    const QList<RigaElencoVisite> r = estrai(p);
    ASSERT_EQ(r.size(), 2);
    ASSERT_EQ(r.at(0).gruppi.size(), 3);
    EXPECT_EQ(r.at(0).gruppi.at(0).data, d3);
    EXPECT_EQ(r.at(0).gruppi.at(2).data, d1);
    EXPECT_EQ(r.at(0).numVis, 3);
    EXPECT_DOUBLE_EQ(r.at(0).saldoTot, 1200);
    // Fewer visits: empty older groups, the count its real number.
    EXPECT_EQ(r.at(1).numVis, 1);
    EXPECT_EQ(r.at(1).gruppi.at(1).data, 0);
    const QStringList celle = CelleElencoVisite(r.at(1), false);
    ASSERT_EQ(celle.size(), 2 * 3 + 7);
    EXPECT_EQ(celle.at(7), "");
    EXPECT_EQ(celle.at(8).trimmed(), "");
    EXPECT_EQ(celle.at(11), "   1");
    // The current balance in the last column.
    p.saldoAttuale = true;
    EXPECT_DOUBLE_EQ(estrai(p).at(0).saldoTot, 1001.54);
}

TEST_F(ElencoVisiteTest, NoVisitsAtAllGiveOneGroup)
{
    esegui(gDbVisite, "DELETE FROM visite.VisiteN WHERE 1");
    EXPECT_EQ(ContaGruppiVisite(), 1);
    ASSERT_TRUE(CreaTabellaUltVisite(1).ok);
    ParametriElencoVisite p;
    p.nonVisitati = true;
    p.a = fine;
    const QList<RigaElencoVisite> r = estrai(p);
    EXPECT_EQ(codici(r), QList<int>({1, 2, 4, 6}));
    EXPECT_EQ(CelleElencoVisite(r.at(0), true).size(), 6);
}

TEST_F(ElencoVisiteTest, PartsAtOrBelowZeroAreEmpty)
{
    const struct {
        GruppoElencoVisite g;
        const char* atteso;
    } casi[] = {
        {{d1, 1200, 4.75, -1}, "      1.200,00    4,75        "},
        {{d1, 0, 0, 3}, "                          3,00"},
        {{d1, -5, 1234.5, 0}, "              1.234,50        "},
    };
    for (const auto& c : casi) EXPECT_EQ(CellaSaldoVisita(c.g), c.atteso);
}

TEST_F(ElencoVisiteTest, TheLatestVisitOrderBreaksTiesByBalanceDescending)
{
    visita(4, d3, 5000, 0, 0);
    ParametriElencoVisite p;
    p.a = fine;
    EXPECT_EQ(codici(estrai(p, 5, true)), QList<int>({4, 1, 2}));
    EXPECT_EQ(codici(estrai(p, 5, false)), QList<int>({2, 4, 1}));
    EXPECT_EQ(codici(estrai(p, 1, false)), QList<int>({2, 4, 1}));
    EXPECT_EQ(codici(estrai(p, 0, true)), QList<int>({4, 2, 1}));
}

TEST_F(ElencoVisiteTest, ThePrintRowsComeFromTheKeptNumbers)
{
    // A percentage of 1000 or more fills its whole part of the cell: read back by position it
    // would lose a digit.
    esegui(gDbVisite, "UPDATE visite.VisiteN SET VsPercAss = 1234.567 WHERE VsCliente = 1 AND VsData = ?", {d3});
    ParametriElencoVisite p;
    p.a = fine;
    const QList<RigaElencoVisite> r = estrai(p);
    const QList<RigaStampa> corpo = CorpoStampaElencoVisite(r, false);
    ASSERT_EQ(corpo.size(), 2);
    const auto campo = [](const RigaStampa& s, const char* nome) {
        for (const auto& [k, v] : s)
            if (k == QLatin1String(nome)) return v;
        return QVariant();
    };
    EXPECT_EQ(campo(corpo.at(0), "CCampo5").toString(), DaDataOle(d3).toString("dd/MM/yy"));
    EXPECT_DOUBLE_EQ(campo(corpo.at(0), "CNumero1").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(campo(corpo.at(0), "CNumero2").toDouble(), 1234.57);
    // A negative rate is an empty part: 0.
    EXPECT_DOUBLE_EQ(campo(corpo.at(0), "CNumero3").toDouble(), 0);
    // The previous visit's percentage was 0: all of it.
    EXPECT_DOUBLE_EQ(campo(corpo.at(0), "CNumero4").toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(campo(corpo.at(1), "CNumero4").toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(campo(corpo.at(1), "CNumero5").toDouble(), 1200);
    EXPECT_EQ(campo(corpo.at(1), "CCampo4").toString(), "MILANO");
    // One group: no previous visit.
    RigaElencoVisite uno = r.at(1);
    uno.gruppi.resize(1);
    EXPECT_DOUBLE_EQ(campo(CorpoStampaElencoVisite({uno}, false).at(0), "CNumero4").toDouble(), 1000.5);
    EXPECT_FALSE(campo(CorpoStampaElencoVisite({uno}, true).at(0), "CNumero1").isValid());
    const RigaStampa t = TestaStampaElencoVisite(0, fine, false, true);
    EXPECT_EQ(t.at(0).second.toString(), " ");
    EXPECT_EQ(t.at(1).second.toString(), "31/12/2024");
    EXPECT_EQ(t.at(3).second.toString(), "1");
}

} // namespace
