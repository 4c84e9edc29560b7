// Client deletion: the holder list of CkDelCli, what goes and what stays of shared mandates,
// groups left behind, and a failure at any step leaving every table as it was.
#include "ArchivioClientiProva.h"
#include "clients/EliminaCliente.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

using namespace prova;

namespace {
// Three clients without mandates or groups; each test adds only the links it needs.
struct EliminaClienteTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        cliente(1, "ROSSI MARIO");
        cliente(2, "BIANCHI ANNA");
        cliente(3, "VERDI LUCA");
    }
};
} // namespace

TEST_F(EliminaClienteTest, HolderListShowsEachMandateWithItsMovementsSortedAsText)
{
    // M20 is written before M03, so the order checked below comes from the sort and not from
    // insertion. The last argument is the number of movements.
    mandato("M20", {1}, 12);
    mandato("M03", {1, 2}, 0);
    mandato("M10", {2}, 4);  // another client's mandate is not listed
    EsitoDb e;
    const QList<MandatoDelCliente> m = MandatiDelCliente(1, &e);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    ASSERT_EQ(m.size(), 2);
    // A mandate without movements shows nothing after the equals sign, not a zero.
    EXPECT_EQ(VoceMandatoCliente(m[0]), "M03 = ");
    // M03 is shared because client 2 holds it too; M20 has client 1 alone.
    EXPECT_TRUE(m[0].condiviso);
    EXPECT_EQ(VoceMandatoCliente(m[1]), "M20 = 12");
    EXPECT_FALSE(m[1].condiviso);
    EXPECT_TRUE(MandatiDelCliente(3).isEmpty());
}

TEST_F(EliminaClienteTest, ClientWithoutMandatesGoesWithItsNewClientRow)
{
    // Client 2 has a row here as well, so the count of one below shows that the deletion is
    // limited to the client's own code.
    esegui("INSERT INTO dati.ClientiNew (CliCodice) VALUES (1), (2)");
    ASSERT_TRUE(EliminaCliente(1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.ClientiNew"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti"), 2);
}

TEST_F(EliminaClienteTest, SharedMandateKeepsItsMovementsAndOtherHolderWhileOwnMandatesGoWhole)
{
    // The helper also writes a PAC line and a coupon for each mandate, which is why the shared one
    // is expected to keep exactly one of each.
    mandato("COMUNE", {1, 2}, 3);
    mandato("PROPRIO", {1}, 2);
    mandato("ALTRUI", {2}, 1);
    ASSERT_TRUE(EliminaCliente(1));

    // The client's own mandate: with its movements, PAC line and coupon.
    for (const char* sql : {"SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'PROPRIO'",
                            "SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'PROPRIO'",
                            "SELECT COUNT(*) FROM dati.MandatiPac WHERE PacMandato = 'PROPRIO'",
                            "SELECT COUNT(*) FROM dati.Cedole WHERE CeMandato = 'PROPRIO'"})
        EXPECT_EQ(conta(sql), 0) << sql;
    // The shared one stays whole but for this client's holder row.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'COMUNE'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'COMUNE'"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.MandatiPac WHERE PacMandato = 'COMUNE'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cedole WHERE CeMandato = 'COMUNE'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = 'COMUNE' AND CoCliente = 2"), 1);
    // No filter on the mandate here: the client's holder rows must go from shared and own mandates
    // alike.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoCliente = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'ALTRUI'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice = 1"), 0);
}

TEST_F(EliminaClienteTest, GroupMembershipGoesAndAGroupLeftWithOneMemberIsDissolved)
{
    struct Caso {
        QList<qint32> membri;
        int restanti;        // rows left in group 4
        QString gruppoDel2;  // CliRagsocEstesa of client 2 afterwards
    };
    // From {1, 2} only client 2 would remain, so the group loses its last row and client 2's group
    // goes blank. From {1, 2, 3} two members remain, and client 2 keeps group 4.
    const Caso casi[] = {
        {{1, 2}, 0, " "},
        {{1, 2, 3}, 2, "4"},
    };
    for (const Caso& c : casi) {
        // The previous case has deleted client 1 and changed the group, so members and clients are
        // rebuilt from nothing.
        esegui("DELETE FROM dati.Squadre");
        esegui("DELETE FROM dati.Clienti");
        cliente(1, "ROSSI MARIO");
        cliente(2, "BIANCHI ANNA");
        cliente(3, "VERDI LUCA");
        squadra(4, c.membri);
        ASSERT_TRUE(EliminaCliente(1));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Squadre WHERE Squadra = 4"), c.restanti) << c.membri.size();
        // The helper gives -1 for a client that is in no group.
        EXPECT_EQ(gruppoDi(1), -1);
        EXPECT_EQ(gruppoScritto(2), c.gruppoDel2);
    }
}

TEST_F(EliminaClienteTest, FailureAtAnyStepLeavesEveryTableUnchangedAndNamesTheStep)
{
    struct Caso {
        const char* tabella;
        PassoEliminazione passo;
        const char* messaggio;
    };
    // The step named is the wider one, not the table: a fault on Cedole is reported as Mandati,
    // and one on ClientiNew as Cliente.
    const Caso casi[] = {
        {"Movimenti", PassoEliminazione::Movimenti, "Errore in cancellazione dei Movimenti"},
        {"Cedole", PassoEliminazione::Mandati, "Errore in cancellazione dei Mandati"},
        {"Mandati", PassoEliminazione::Mandati, "Errore in cancellazione dei Mandati"},
        {"Cointestatari", PassoEliminazione::Cointestatari, "Errore in cancellazione dei Cointestatari"},
        {"ClientiNew", PassoEliminazione::Cliente, "Errore in cancellazione del Cliente"},
        {"Squadre", PassoEliminazione::Gruppo, "Errore in cancellazione del Gruppo"},
    };
    // The triggers below fire for each deleted row, so every table in the list needs a row that
    // the deletion would remove; with an empty one the fault would never occur.
    mandato("PROPRIO", {1}, 2);
    mandato("COMUNE", {1, 2}, 3);
    esegui("INSERT INTO dati.ClientiNew (CliCodice) VALUES (1)");
    squadra(7, {1, 2});
    // Taken once, before the loop: every case is compared with the same picture, so a change left
    // by one failure would also show in the cases after it.
    const QStringList prima = fotografia();
    for (const Caso& c : casi) {
        // The trigger stops the deletion at the chosen table, after earlier steps may already have
        // removed rows, which the rollback must bring back.
        esegui(QStringLiteral("CREATE TRIGGER dati.guasto BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                   .arg(c.tabella));
        const EsitoEliminazione e = EliminaCliente(1);
        // Dropped before the checks, because the next case creates a trigger with the same name.
        esegui("DROP TRIGGER dati.guasto");
        EXPECT_FALSE(e) << c.tabella;
        EXPECT_EQ(e.passo, c.passo) << c.tabella;
        // The first line names the step that failed; the engine's own reason follows on the next.
        EXPECT_TRUE(MessaggioErroreEliminazione(e).startsWith(QString::fromLatin1(c.messaggio) + "\n")) << c.tabella;
        EXPECT_TRUE(MessaggioErroreEliminazione(e).contains("guasto"));
        EXPECT_EQ(fotografia(), prima) << c.tabella;
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    }
    // With the fault gone the same deletion goes through.
    EXPECT_TRUE(EliminaCliente(1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice = 1"), 0);
}
