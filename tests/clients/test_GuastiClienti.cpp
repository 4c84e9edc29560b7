// The client writes with each of their statements failing in turn: the save of a new client
// (with its ClientiNew row) and of an edit, the deletion of a client with its own and shared
// mandates and its group. Every failure leaves the files as they were, is reported as a failure
// and, where the routine speaks, shown in a message.
#include "ArchivioClientiProva.h"
#include "clients/EliminaCliente.h"
#include "clients/SalvaCliente.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

using namespace prova;

namespace {
// The data gives the deletion of client 1 something to do at each stage: a mandate shared with
// client 2, one of its own, one it has no part in, and a group of two that its departure breaks
// up.
struct GuastiClientiTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    void SetUp() override
    {
        // The failing runs raise messages that no test scripts one by one, so they get a default
        // answer.
        risposte.rispondiDefault(true);
        PulisciCliente();
        cliente(1, "ROSSI MARIO");
        cliente(2, "BIANCHI ANNA");
        cliente(3, "VERDI LUCA");
        // Code 9 has a ClientiNew row but no client yet: it is the code under which the new client
        // is saved.
        esegui("INSERT INTO dati.ClientiNew (CliCodice) VALUES (1), (9)");
        mandato("COMUNE", {1, 2}, 3);
        mandato("PROPRIO", {1}, 2);
        mandato("ALTRUI", {2}, 1);
        squadra(4, {1, 3});
    }
    // The current client is a global record, so it is emptied again to keep it from reaching the
    // next test.
    void TearDown() override { PulisciCliente(); }

    static RecordCliente record(const char* nome)
    {
        RecordCliente c;
        c.CliRagsoc = QString::fromLatin1(nome);
        c.CliRagsocEstesa = " ";
        c.CliLocalita = "BERGAMO";
        c.CliVisite = "  S      S   ";
        return c;
    }
};
} // namespace

TEST_F(GuastiClientiTest, EveryStepOfTheClientSaveLeavesNoPartialRowAndIsShown)
{
    struct Caso {
        const char* nome;
        qint32 codice;
        bool nuovo;
        // Counts the rows the save must have produced once it finally runs undisturbed.
        QString verifica;
    } casi[] = {
        {"new client with its ClientiNew row", 9, true, "SELECT count(*) FROM dati.Clienti WHERE CliCodice = 9 AND CliRagsoc = 'NUOVO'"},
        {"edit of a stored client", 1, false, "SELECT count(*) FROM dati.Clienti WHERE CliCodice = 1 AND CliRagsoc = 'NUOVO'"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuastiConMessaggio(
            risposte, [&] { return bool(SalvaCliente(c.codice, record("NUOVO"), c.nuovo)); });
        // A walk that found nothing to break would pass without proving anything; the lower bound
        // shows that at least three steps were made to fail.
        EXPECT_GE(e.passi, 3);
        EXPECT_EQ(conta(c.verifica), 1) << "the run without a failure did the write";
    }
}

TEST_F(GuastiClientiTest, EveryStepOfTheClientDeletionLeavesNoPartialRow)
{
    // The second function is called after each run with a broken statement and gets its number, so
    // a failure that is reported as success can be traced to the statement.
    const EsitoPercorsoGuasti e = PercorriGuasti([] { return bool(EliminaCliente(1)); },
                                                 [](int n, bool riuscita) {
                                                     EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the deletion said done";
                                                 });
    EXPECT_GE(e.passi, 6) << "the deletion walks movements, mandates, holders, client and group";
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Clienti WHERE CliCodice = 1"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Mandati WHERE ManMandato = 'PROPRIO'"), 0);
    // Client 2 still holds COMUNE, so its 3 movements must survive the deletion of client 1, while
    // PROPRIO, held by client 1 alone, goes.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Movimenti WHERE MovMandato = 'COMUNE'"), 3);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Squadre WHERE Squadra = 4"), 0) << "a group left with one member is dissolved";
}

TEST_F(GuastiClientiTest, EveryStepOfTheClientDuplicationLeavesNoPartialRowAndIsShown)
{
    const qint32 correntePrima = gCodCliente;
    esegui("UPDATE dati.Clienti SET CliLocalita = 'BERGAMO', CliNote = 'BUONO' WHERE CliCodice = 1");
    // The duplication copies whatever client is current, so client 1 is made current here and the
    // earlier code is put back afterwards.
    gCodCliente = 1;
    const EsitoPercorsoGuasti e =
        PercorriGuastiConMessaggio(risposte, [] { return CreaClientePotenziale("NUOVO POTENZIALE") > 0; });
    gCodCliente = correntePrima;
    EXPECT_GE(e.passi, 3);
    // Exactly one copy: had any of the failed runs left its row behind, the count would be higher.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Clienti WHERE CliRagsoc = 'NUOVO POTENZIALE' AND CliLocalita = 'BERGAMO'"
                    " AND CliNote = 'BUONO'"),
              1)
        << "the copy holds the current client's data";
}
