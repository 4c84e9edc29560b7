// The visit record's logic: the work copy of one client's visits, the write-back with the moves
// handed on to the paired clients and the last visit of each client touched, the change between
// consecutive visits with its divisor, and the rows of the two visit prints.
#include "agenda/RegistroVisite.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "VisiteProva.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Client 10 is paired (5) with 20 and 30; client 40 is not paired and has visits on the same
// dates, so a statement that strays from its client changes a visit that must stay.
struct RegistroVisiteTest : ::testing::Test {
    DatiDiProva dati;
    const int d1 = DataOle(2024, 1, 15), d2 = DataOle(2024, 6, 10), d3 = DataOle(2024, 11, 5);
    QString percAss = gPercAss;
    float percMax = gPercMax;
    QString valuta = gValutaBase;
    QLocale locale;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        for (const auto& [c, abb] : {std::pair{10, 5}, {20, 5}, {30, 5}, {40, 0}})
            esegui(gDbOperativo, "INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliAbbinamento, CliUltimaVisita) VALUES (?, ?, ?, 0)",
                   {c, QString("CLIENTE %1").arg(c), abb});
        for (int c : {10, 20, 30}) esegui(gDbOperativo, "INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (5, ?)", {c});
        semina();
    }
    // The visits of the four clients, afresh.
    void semina()
    {
        esegui(gDbVisite, "DELETE FROM visite.VisiteN WHERE 1");
        esegui(gDbOperativo, "UPDATE dati.Clienti SET CliUltimaVisita = 0");
        visita(10, d1, 1000, 1100);
        visita(10, d2, 2000, 2300);
        visita(20, d2, 500, 520);
        visita(30, d2, 700, 760);
        visita(30, d3, 900, 990);
        visita(40, d2, 4000, 4100);
    }
    void TearDown() override
    {
        gPercAss = percAss;
        gPercMax = percMax;
        gValutaBase = valuta;
        QLocale::setDefault(locale);
    }
    static void esegui(const Database& db, const QString& sql, const QVariantList& v = {}) { EseguiProvaVisite(db, sql, v); }
    static void visita(int cliente, int data, double versato, double saldo, double tp = 0, double tn = 0, double p = 0)
    {
        VisitaProva(cliente, data, versato, saldo, tp, tn, p);
    }
    static QString date(int cliente)
    {
        return gDbVisite.Valore("SELECT group_concat(VsData || ':' || CAST(VsSaldo AS INTEGER) || ':' || VsDataSaldo, ' ') FROM "
                                "(SELECT * FROM visite.VisiteN WHERE VsCliente = ? ORDER BY VsData)",
                                {cliente})
            .toString();
    }
    static int ultima(int cliente)
    {
        return gDbOperativo.Valore("SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = ?", {cliente}).toInt();
    }
};

TEST_F(RegistroVisiteTest, TheWorkCopyHoldsOnlyTheClientsRows)
{
    esegui(gDbVisite, "INSERT INTO visite.VisiteNBk (VsCliente, VsData) VALUES (40, 1)");
    ASSERT_TRUE(CopiaVisiteLavoro(10).ok);
    EXPECT_EQ(gDbVisite.Valore("SELECT group_concat(VsCliente || '/' || VsData) FROM visite.VisiteNBk").toString(),
              QString("10/%1,10/%2").arg(d1).arg(d2));
    VisitaRegistro v;
    ASSERT_TRUE(LeggiVisitaLavoro(10, d2, &v));
    EXPECT_DOUBLE_EQ(v.versato, 2000);
    EXPECT_DOUBLE_EQ(v.saldo, 2300);
    EXPECT_EQ(v.dataSaldo, d2 - 1);
    EXPECT_FALSE(LeggiVisitaLavoro(10, d3, &v));
}

TEST_F(RegistroVisiteTest, TheWriteBackTakesOnlyThisClientsRowsOfTheCopy)
{
    ASSERT_TRUE(CopiaVisiteLavoro(10).ok);
    // A row of another client in the copy (left by a run that failed half-way) must not reach VisiteN.
    esegui(gDbVisite, "INSERT INTO visite.VisiteNBk (VsCliente, VsData, VsSaldo) VALUES (40, ?, 1)", {d3});
    const EsitoSalvaVisite r = SalvaVisite(10, 5, {}, 0);
    ASSERT_TRUE(r.esito.ok) << r.esito.errore.toStdString();
    EXPECT_EQ(r.ultimaVisita, d2);
    EXPECT_EQ(date(40), QString("%1:4100:%2").arg(d2).arg(d2 - 1));
    EXPECT_EQ(ultima(10), d2);
}

TEST_F(RegistroVisiteTest, AVisitConfirmedOnAnotherVisitsDateReplacesIt)
{
    ASSERT_TRUE(CopiaVisiteLavoro(10).ok);
    VisitaRegistro v;
    v.cliente = 10;
    v.data = d1;
    v.saldo = 1234.567;
    v.versato = 10.005;
    v.dataSaldo = d1;
    ASSERT_TRUE(ScriviVisitaLavoro(v).ok);
    EXPECT_EQ(gDbVisite.Valore("SELECT count(*) FROM visite.VisiteNBk WHERE VsData = ?", {d1}).toInt(), 1);
    VisitaRegistro letta;
    ASSERT_TRUE(LeggiVisitaLavoro(10, d1, &letta));
    EXPECT_DOUBLE_EQ(letta.saldo, 1234.57);
    EXPECT_DOUBLE_EQ(letta.versato, 10.01);
    EXPECT_EQ(letta.tipoElenco, "");
}

TEST_F(RegistroVisiteTest, MovesReachEachPairedClientWithItsOwnFigures)
{
    struct Caso {
        const char* nome;
        QList<SpostamentoVisita> mosse;
        QString atteso20, atteso30;
        int ultima20, ultima30;
    };
    const int nuova = DataOle(2024, 7, 1), saldoData = DataOle(2024, 6, 30);
    const Caso casi[] = {
        {"re-dated", {{d2, nuova}}, QString("%1:520:%2").arg(nuova).arg(saldoData),
         QString("%1:760:%2 %3:990:%4").arg(nuova).arg(saldoData).arg(d3).arg(d3 - 1), nuova, d3},
        {"deleted", {{d2, 0}}, QString(), QString("%1:990:%2").arg(d3).arg(d3 - 1), 0, d3},
        // Client 30 already has a visit on the new date: it stays, the old one goes.
        {"onto an existing visit", {{d2, d3}}, QString("%1:520:%2").arg(d3).arg(saldoData),
         QString("%1:990:%2").arg(d3).arg(d3 - 1), d3, d3},
        {"figures changed, date kept", {{d2, d2}}, QString("%1:520:%2").arg(d2).arg(saldoData),
         QString("%1:760:%2 %3:990:%4").arg(d2).arg(saldoData).arg(d3).arg(d3 - 1), d2, d3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        ASSERT_TRUE(CopiaVisiteLavoro(10).ok);
        const EsitoSalvaVisite r = SalvaVisite(10, 5, c.mosse, saldoData);
        ASSERT_TRUE(r.esito.ok) << r.esito.errore.toStdString();
        EXPECT_EQ(date(20), c.atteso20);
        EXPECT_EQ(date(30), c.atteso30);
        EXPECT_EQ(ultima(20), c.ultima20);
        EXPECT_EQ(ultima(30), c.ultima30);
        // The unpaired client keeps its visit on the same date.
        EXPECT_EQ(date(40), QString("%1:4100:%2").arg(d2).arg(d2 - 1));
    }
}

TEST_F(RegistroVisiteTest, WithoutMovesOrPairingNothingElseChanges)
{
    ASSERT_TRUE(CopiaVisiteLavoro(10).ok);
    const QString prima20 = date(20), prima30 = date(30);
    ASSERT_TRUE(SalvaVisite(10, 5, {}, 0).esito.ok);
    ASSERT_TRUE(SalvaVisite(10, 0, {{d2, 0}}, 0).esito.ok);
    EXPECT_EQ(date(20), prima20);
    EXPECT_EQ(date(30), prima30);
}

TEST_F(RegistroVisiteTest, DeletingTheOnlyVisitSetsTheLastVisitToZero)
{
    esegui(gDbOperativo, "UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice = 20", {d2});
    ASSERT_TRUE(CopiaVisiteLavoro(20).ok);
    ASSERT_TRUE(TogliVisitaLavoro(20, d2).ok);
    const EsitoSalvaVisite r = SalvaVisite(20, 5, {{d2, 0}}, 0);
    ASSERT_TRUE(r.esito.ok);
    EXPECT_EQ(r.ultimaVisita, 0);
    EXPECT_EQ(ultima(20), 0);
    EXPECT_EQ(date(20), "");
    // Its pairing lost the visits of that date too.
    EXPECT_EQ(date(10), QString("%1:1100:%2").arg(d1).arg(d1 - 1));
    EXPECT_EQ(ultima(10), d1);
}

// The example of the change between visits, and the divisor's fall-backs.
TEST_F(RegistroVisiteTest, TheChangeBetweenVisitsAndItsDivisor)
{
    struct Caso {
        const char* nome;
        const char* modo;
        // previous visit: V, TP, TN, P, S; this visit: the same
        double prima[5];
        double questa[5];
        QString percentuale;  // the cell of the later visit
    };
    const Caso casi[] = {
        {"invested base", "I", {10000, 0, 0, 0, 10500}, {12000, 1000, -500, 200, 13300}, "    3,91"},
        {"paid-in base", "V", {10000, 0, 0, 0, 10500}, {12000, 1000, -500, 200, 13300}, "    3,85"},
        // A gain of 95 % or more of the invested capital: the paid-in base.
        {"invested base over the limit", "I", {1000, 0, 0, 0, 1000}, {1000, 0, 0, 500, 3000}, "  250,00"},
        // Previous balance plus the change of payments 0: the transfers in alone.
        {"transfers in alone", "V", {1000, 0, 0, 0, 0}, {1000, 400, 0, 0, 500}, "   25,00"},
        {"no divisor", "V", {1000, 0, 0, 0, 0}, {1000, 0, 0, 0, 100}, " "},
        // No change at all: the gain over the previous balance.
        {"no change", "I", {1000, 0, 0, 0, 1100}, {1000, 0, 0, 0, 1210}, "   10,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui(gDbVisite, "DELETE FROM visite.VisiteN WHERE VsCliente = 40");
        gPercAss = c.modo;
        gPercMax = 95;
        visita(40, d1, c.prima[0], c.prima[4], c.prima[1], c.prima[2], c.prima[3]);
        visita(40, d2, c.questa[0], c.questa[4], c.questa[1], c.questa[2], c.questa[3]);
        EsitoDb e;
        const QList<RigaDifferenzeVisite> r = CalcolaDifferenzeVisite(40, &e);
        ASSERT_TRUE(e.ok);
        ASSERT_EQ(r.size(), 2);
        const QStringList recente = TestiDifferenzeVisite(r.at(0)), vecchia = TestiDifferenzeVisite(r.at(1));
        EXPECT_EQ(recente.at(0), DaDataOle(d2).toString("dd/MM/yy"));
        EXPECT_EQ(recente.at(7), c.percentuale);
        // The oldest visit shows its own totals as changes, and no percentage.
        EXPECT_EQ(vecchia.at(1), FormattaImporto(c.prima[0]));
        EXPECT_EQ(vecchia.at(7), "");
        EXPECT_TRUE(r.at(1).primaVisita);
    }
}

TEST_F(RegistroVisiteTest, TheWorkedExampleCells)
{
    esegui(gDbVisite, "DELETE FROM visite.VisiteN WHERE VsCliente = 40");
    gPercAss = "I";
    gPercMax = 95;
    visita(40, d1, 10000, 10500);
    visita(40, d2, 12000, 13300, 1000, -500, 200);
    const QList<RigaDifferenzeVisite> r = CalcolaDifferenzeVisite(40);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(TestiDifferenzeVisite(r.at(0)),
              QStringList({DaDataOle(d2).toString("dd/MM/yy"), "      2.000,00", "      1.000,00", "       -500,00",
                           "        200,00", "     13.300,00", DaDataOle(d2 - 1).toString("dd/MM/yy"), "    3,91"}));
    EXPECT_DOUBLE_EQ(r.at(0).percentuale, 3.91);
    // Lire on screen and in the relative print; the stored print keeps the euro.
    gValutaBase = gCodLire;
    EXPECT_EQ(TestiDifferenzeVisite(r.at(0)).at(5), FormattaImporto(13300));
    EXPECT_EQ(FormattaImporto(13300).trimmed(), "25.752.391");
    const QList<RigaStampa> relativa = CorpoStampaVisiteRelative(r);
    EXPECT_DOUBLE_EQ(relativa.at(0).at(5).second.toDouble(), 25752391);
    EXPECT_DOUBLE_EQ(relativa.at(0).at(7).second.toDouble(), 3.91);
    EXPECT_DOUBLE_EQ(relativa.at(1).at(7).second.toDouble(), 0);
    const QList<RigaStampa> assoluta = CorpoStampaVisiteAssolute(40);
    ASSERT_EQ(assoluta.size(), 2);
    EXPECT_DOUBLE_EQ(assoluta.at(0).at(5).second.toDouble(), 13300);
    EXPECT_DOUBLE_EQ(assoluta.at(0).at(8).second.toDouble(), 2.5);
}

TEST_F(RegistroVisiteTest, AClientWithoutVisitsPrintsOneBlankRow)
{
    EXPECT_TRUE(CalcolaDifferenzeVisite(99).isEmpty());
    const QList<RigaStampa> r = CorpoStampaVisiteRelative({});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).at(0).second.toString(), " ");
    EXPECT_DOUBLE_EQ(r.at(0).at(5).second.toDouble(), 0);
}

TEST_F(RegistroVisiteTest, TheRelativeReportFile)
{
    const struct {
        const char* visite;
        const char* atteso;
    } casi[] = {{"Visite.rpt", "VisiteR.rpt"}, {"Visite.RPT", "VisiteR.rpt"}, {"Visite", "VisiteR.rpt"},
                {"altro/Mie.Rpt", "altro/MieR.rpt"}};
    for (const auto& c : casi) EXPECT_EQ(FileReportVisiteRelative(c.visite), c.atteso) << c.visite;
}

} // namespace
