// The visit writes with each of their statements failing in turn: the intervention catalogue
// row with its deletion marks, a client's interventions and a month's visit reasons written
// from the list being edited, the list itself, the months dropped from a client's visits, and
// the visit pairings (AbbVisite with CliAbbinamento). Every failure leaves the files as they
// were and is reported as a failure.
#include "agenda/AbbinamentiVisite.h"
#include "agenda/ElencoVisite.h"
#include "agenda/RegistroVisite.h"
#include "agenda/Interventi.h"
#include "app/Archivi.h"
#include "clients/SalvaCliente.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"

#include <gtest/gtest.h>

namespace {

// Client 7 has interventions AB1 (live) and AB2 (marked), templates of March and appointments
// of March in two years; clients 3 and 4 are paired under 4, client 1 and 2 are not paired.
struct GuastiVisiteTest : ::testing::Test {
    // Being a member, it is constructed before SetUp runs, so the test data is in place when the
    // statements below go through gDbVisite and gDbOperativo.
    DatiDiProva dati;
    void SetUp() override
    {
        visite("DELETE FROM visite.TabAzioni");
        // Only the first pair spells out its type; the braced ones after it take the type deduced
        // from that one, so the first element must stay explicit.
        for (const auto& [codice, descrizione] : {std::pair{"AB1", "PRIMA"}, {"AB2", "SECONDA"}, {"CX", "TERZA"}})
            visite("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, 0)", {codice, descrizione});
        // Client 8 shares AB1 with client 7, so the deletion of the catalogue row has assignments
        // of two clients to mark.
        visite("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (7, 'AB1', ' '), (7, 'AB2', 'S'), (8, 'AB1', ' ')");
        const int marzo = DataModelloMese(3);
        // The two templates sit on day 61, which is March for DataModelloMese; 45000 is 15 March
        // 2023 and 45365 is 14 March 2024, so the same month also has real appointments in two
        // years.
        for (const auto& [data, codice] : {std::pair{double(marzo), "AB1"}, {double(marzo), "CX"}, {45000.0 + 0, "AB1"},
                                           {45365.0, "CX"}})
            visite("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAllarm,"
                   " ApAnno) VALUES (7, ?, ?, 'nota', 'S', 'causa', 'N', 5, 0)",
                   {data, codice});
        for (const auto& [c, nome, abb] : {std::tuple{1, "ALFA", 0}, {2, "BETA", 0}, {3, "GAMMA", 4}, {4, "DELTA", 4}})
            dati_("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliVisite, CliOraVisita, CliAbbinamento) VALUES (?, ?, 'S S', '09:30', ?)",
                  {c, nome, abb});
        // These rows repeat what CliAbbinamento says above: clients 3 and 4 both carry pairing 4,
        // clients 1 and 2 carry 0 and have no row.
        for (int c : {3, 4}) dati_("INSERT INTO dati.AbbVisite VALUES (4, ?)", {c});
    }
    static void visite(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbVisite.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString() << " " << sql.toStdString();
    }
    // The trailing underscore keeps the helper apart from the member dati, since a class cannot
    // use one name for both a field and a method.
    static void dati_(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString() << " " << sql.toStdString();
    }
    // Visits of the paired clients 3 and 4 on the same dates, the last visits set.
    static void visiteAbbinate()
    {
        // Several cases call this on the same database, and client plus date is the key of
        // VisiteN: without emptying the table the second call would be refused as a duplicate.
        visite("DELETE FROM visite.VisiteN WHERE 1");
        // Gives four rows: balance 300 for client 3 and 400 for client 4, on 45000 and on 45100,
        // with the balance date equal to the visit date.
        for (int c : {3, 4})
            for (int d : {45000, 45100})
                visite("INSERT INTO visite.VisiteN (VsCliente, VsData, VsSaldo, VsDataSaldo) VALUES (?, ?, ?, ?)", {c, d, c * 100, d});
        dati_("UPDATE dati.Clienti SET CliUltimaVisita = 45100 WHERE CliCodice IN (3, 4)");
    }
    // Each verification query ends in a comparison, so it yields 1 when it holds. The tables are
    // named with their schema, which lets one connection read visite, dati and main alike.
    static int conta(const QString& sql) { return gDbOperativo.Valore(sql, {}, -1).toInt(); }
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done"; }
};

} // namespace

// The cases run in order on one database, and each starts from what the previous ones left. The
// interventions and month cases need AB1 in the catalogue, so they come before the case that
// deletes it.
TEST_F(GuastiVisiteTest, EveryStepOfTheVisitWritesLeavesNoPartialRow)
{
    struct Caso {
        const char* nome;
        // Runs once, outside the walk through the failures, so its own statements are not made to
        // fail. It returns void because ASSERT macros leave the enclosing function with a plain
        // return.
        std::function<void()> prepara;  // the list edited before the save (its own writes)
        std::function<bool()> scrivi;
        QString verifica;
    } casi[] = {
        {"the list filled with a client's interventions", [] {}, [] { return PreparaInterventiCliente(7).ok; },
         "SELECT count(*) = 1 FROM visite.WkAzioni"},
        {"a client's interventions from the list",
         [] {
             // Client 7 has AB1 live and AB2 marked, so the list starts as AB1 alone; with CX
             // added the save must leave two live rows.
             ASSERT_TRUE(PreparaInterventiCliente(7).ok);
             ASSERT_TRUE(AggiungiWkAzione({"CX", "TERZA", 0}));
         },
         [] { return SalvaInterventiCliente(7).ok; },
         "SELECT count(*) = 2 FROM visite.Azioni WHERE AzCliente = 7 AND AzDelete <> 'S'"},
        {"the list filled with a month's visit reasons", [] {}, [] { return PreparaMotiviMese(7, 3).ok; },
         "SELECT count(*) = 2 FROM visite.WkAzioni"},
        {"a month's visit reasons from the list",
         [] {
             // The list goes from AB1 and CX to AB1 and AB2. Two live templates are expected
             // again, but one of them is new and the CX one has to be marked.
             ASSERT_TRUE(PreparaMotiviMese(7, 3).ok);
             ASSERT_TRUE(TogliWkAzione("CX").ok);
             ASSERT_TRUE(AggiungiWkAzione({"AB2", "SECONDA", 0}));
         },
         [] { return SalvaMotiviMese(7, 3).ok; },
         QString("SELECT count(*) = 2 FROM visite.Appuntamenti WHERE ApCliente = 7 AND ApData = %1 AND ApDelete <> 'S'")
             .arg(DataModelloMese(3))},
        {"deletion of a catalogue row with its marks", [] {}, [] { return EliminaIntervento("AB1").ok; },
         "SELECT count(*) = 0 FROM visite.Azioni WHERE AzCodice = 'AB1' AND AzDelete <> 'S'"},
        {"a dropped visit month", [] {}, [] { return CancellaVisiteMese(7, 3).ok; },
         "SELECT count(*) = 0 FROM visite.Appuntamenti WHERE ApCliente = 7 AND ApDelete <> 'S' AND ApData > 400"},
        {"a pairing", [] {}, [] { return AbbinaCliente(1, 2, 9, "S S", "10:00").ok; },
         "SELECT count(*) = 2 FROM dati.AbbVisite WHERE Abbinamento = 9"},
        {"a removal from a pairing", [] {}, [] { return DisabbinaCliente(3).ok; },
         "SELECT count(*) = 0 FROM dati.AbbVisite WHERE AbbCliente = 3"},
        {"the visit record's work copy", [] { visiteAbbinate(); }, [] { return CopiaVisiteLavoro(3).ok; },
         "SELECT count(*) = 2 FROM visite.VisiteNBk WHERE VsCliente = 3"},
        {"a visit put into the work copy",
         [] {
             // The copy holds client 3's visits of 45000 and 45100. Writing 45000 again with
             // balance 99 must replace the 300 already there, not add a row.
             visiteAbbinate();
             ASSERT_TRUE(CopiaVisiteLavoro(3).ok);
         },
         [] {
             VisitaRegistro v;
             v.cliente = 3;
             v.data = 45000;
             v.saldo = 99;
             return ScriviVisitaLavoro(v).ok;
         },
         "SELECT count(*) = 1 FROM visite.VisiteNBk WHERE VsCliente = 3 AND VsData = 45000 AND VsSaldo = 99"},
        // The client's visits, the paired client's moved visit and both last visits.
        {"the visit record's write-back",
         [] {
             // Client 3's visit of 45100 is replaced by one of 45200 in the work copy only. The
             // save then has to move client 4's visit by the pair 45100, 45200 and bring both last
             // visits to 45200: one row plus two clients gives the 3 that is checked.
             visiteAbbinate();
             ASSERT_TRUE(CopiaVisiteLavoro(3).ok);
             ASSERT_TRUE(TogliVisitaLavoro(3, 45100).ok);
             VisitaRegistro v;
             v.cliente = 3;
             v.data = 45200;
             v.saldo = 77;
             ASSERT_TRUE(ScriviVisitaLavoro(v).ok);
         },
         [] { return SalvaVisite(3, 4, {{45100, 45200}}, 45199).esito.ok; },
         "SELECT (SELECT count(*) FROM visite.VisiteN WHERE VsCliente = 4 AND VsData = 45200 AND VsDataSaldo = 45199)"
         " + (SELECT count(*) FROM dati.Clienti WHERE CliCodice IN (3, 4) AND CliUltimaVisita = 45200) = 3"},
        {"the visits overview's table", [] { visiteAbbinate(); }, [] { return CreaTabellaUltVisite(2).ok; },
         "SELECT count(*) = 0 FROM main.UltVisite"},
        {"the visits overview's extraction",
         [] {
             // The table has to exist before the extraction, created with the same number of
             // groups, 2, that the parameters carry. The four visits belong to two clients, and
             // two rows are expected.
             visiteAbbinate();
             ASSERT_TRUE(CreaTabellaUltVisite(2).ok);
         },
         [] {
             ParametriElencoVisite p;
             p.gruppi = 2;
             p.a = 50000;
             p.saldoAttuale = false;
             return EstraiVisite(p).esito.ok;
         },
         "SELECT count(*) = 2 FROM main.UltVisite"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        // A walk in which no statement was made to fail would prove nothing, so at least one step
        // is required.
        EXPECT_GE(e.passi, 1);
        EXPECT_EQ(conta(c.verifica), 1) << "the run without a failure did the write";
    }
}
