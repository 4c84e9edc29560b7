// The copies onto a fictitious client with each of their statements failing in turn: a mandate
// copied with its holder row and opening movement, and a source mandate's movements copied onto a
// new mandate or appended to one. Every failure leaves the files as they were and the mandate
// among those not copied.
#include "situation/FixtureSituazione.h"

#include "app/Archivi.h"
#include "pensions/Duplicazione.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

namespace {

struct GuastiDuplicazioneTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    RispostaScriptata risposte;
    void SetUp() override
    {
        risposte.rispondiDefault(true);
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI'), (20, 'FITTIZIO')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Gruppo) VALUES ('PA', 'A')");
        // 123 between two neighbours, with the first letter of its copies taken.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManNote, ManPassWd) VALUES ('122', 'PA', 'a', NULL),"
               " ('123', 'PA', 'nota', 'sb1:X'), ('124', 'PA', 'b', NULL), ('123A', 'PA', NULL, NULL)");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('122', 10, 0), ('123', 10, 0),"
               " ('124', 10, 0)");
        movimentoIn("dati.Movimenti", "122", dt(2024, 2, 1), "VER", 10, 1);
        movimentoIn("dati.Movimenti", "123", dt(2024, 2, 1), "VER", 100, 10);
        movimentoIn("dati.Movimenti", "123", dt(2024, 3, 1), "VER", 50, 5);
    }
    static int conta(const QString& sql) { return gDbOperativo.Valore(sql).toInt(); }
    static bool tuttoCopiato(const EsitoDuplicazione& e) { return e.mandatiCopiati == 1 && e.nonCopiati.isEmpty(); }
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the copy said done"; }
};

} // namespace

TEST_F(GuastiDuplicazioneTest, EveryStepOfACopyLeavesNoPartialMandate)
{
    const SelezioneCopiaMovimenti sel{10, dt(2024, 1, 1), dt(2024, 12, 31), QStringLiteral("123")};
    struct Caso {
        const char* nome;
        std::function<bool()> scrivi;
        QString verifica;
    } casi[] = {
        {"mandate with its holder row and opening movement",
         [] { return tuttoCopiato(CopiaMandatiSuCliente({{"123", "PA", "", "A", 100, 10, 10, false}}, 20, 45000)); },
         "SELECT count(*) FROM dati.Mandati m JOIN dati.Cointestatari c ON c.CoMandato = m.ManMandato"
         " JOIN dati.Movimenti v ON v.MovMandato = m.ManMandato WHERE m.ManMandato = '123B' AND m.ManPassWd = 'sb1:X'"
         " AND c.CoCliente = 20 AND v.MovTipo = 'I'"},
        // 123A and, after the first case, 123B are taken.
        {"movements onto a new mandate", [&] { return tuttoCopiato(CopiaMovimentiSuCliente(sel, 20, QString())); },
         "SELECT count(*) = 2 FROM dati.Movimenti WHERE MovMandato = '123C' AND MovTipo = 'I'"},
        {"movements appended to a mandate", [&] { return tuttoCopiato(CopiaMovimentiSuCliente(sel, 10, "124")); },
         "SELECT count(*) - 1 FROM dati.Movimenti WHERE MovMandato = '124' AND MovTipo = 'I'"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        EXPECT_GE(e.passi, 4);
        EXPECT_EQ(conta(c.verifica), 1) << "the run without a failure did the write";
    }
}
