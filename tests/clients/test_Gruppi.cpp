// Client groups: the rows of the two lists, the number a screen works on, associating with and
// without the question, removal, dissolving a group left with one member, and failures.
#include "ArchivioClientiProva.h"
#include "app/Comune.h"
#include "clients/Gruppi.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

using namespace prova;

namespace {
// Every test starts from four clients and no group: 1 and 2 carry an address, 3 and 4 just a name.
// The blank passed for 1 and 2 is the same single blank that gruppoScritto gives for a client
// outside any group.
struct GruppiTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    void SetUp() override
    {
        cliente(1, "ROSSI MARIO", " ", "MILANO", "VIA ROMA 1");
        cliente(2, "BIANCHI ANNA", " ", "TORINO", "CORSO FRANCIA 200");
        cliente(3, "VERDI LUCA");
        cliente(4, "NERI PAOLA");
    }
};
} // namespace

TEST_F(GruppiTest, RowsHoldTheFieldsAtTheirWidths)
{
    // The name field is 22 wide plus a separator. Cutting this name at 22 ends on the blank after
    // "DI", so with the separator two blanks close the first 23 characters. The place takes 20
    // plus 1, and the code is right-aligned in the last 6 of 74.
    const QString riga = RigaClienteGruppo("UN NOME PIU' LUNGO DI VENTIDUE", "MILANO", "VIA ROMA 1", 42);
    EXPECT_EQ(riga.size(), 74);
    EXPECT_EQ(riga.left(23), "UN NOME PIU' LUNGO DI  ");
    EXPECT_EQ(riga.mid(23, 21), "MILANO               ");
    EXPECT_EQ(riga.right(6), "    42");
    const QString membro = RigaMembroGruppo("ROSSI", "", "", 42, 8);
    // The code sits at 68 to 73, just as in the client row (74 - 6 = 68), and the group number
    // follows right-aligned at the end of the row.
    EXPECT_EQ(membro.mid(68, 6), "    42");
    EXPECT_EQ(membro.right(7), "      8");
}

TEST_F(GruppiTest, ClientListIsOrderedByNameAndMemberListMarksMissingClients)
{
    const QList<VoceGruppo> elenco = ElencoClientiGruppo();
    ASSERT_EQ(elenco.size(), 4);
    // By name the order is BIANCHI (2), NERI (4), ROSSI (1), VERDI (3), which differs from the
    // code order, so sorting by code would fail here.
    EXPECT_EQ(elenco[0].codice, 2);
    EXPECT_EQ(elenco[3].codice, 3);
    EXPECT_TRUE(elenco[0].riga.startsWith("BIANCHI ANNA"));

    squadra(5, {1});
    // Client 99 has no client record, so its membership is inserted directly. Such a row must stay
    // visible in the list, otherwise nobody could see or remove it.
    esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (5, 99)");
    const QList<VoceGruppo> membri = MembriGruppo(5);
    ASSERT_EQ(membri.size(), 2);
    EXPECT_EQ(membri[0].codice, 1);
    EXPECT_EQ(membri[1].codice, 99);
    EXPECT_TRUE(membri[1].riga.startsWith("*** CODICE INESISTENTE "));
    // The marker fills the 22 name characters exactly; the 46 after it, up to the code at 68, stay
    // blank.
    EXPECT_EQ(membri[1].riga.mid(22, 46).trimmed(), "");
}

TEST_F(GruppiTest, ScreenNumberIsTheClientsGroupElseTheNextOne)
{
    EXPECT_EQ(NumeroGruppoSchermata(1), 1);  // no groups at all
    // Groups 1 to 7 get one unknown client each (101 to 107). Client 1 is in none of them, so the
    // screen proposes 7 + 1 = 8.
    for (int g = 1; g <= 7; ++g) esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (?, ?)", {g, 100 + g});
    EXPECT_EQ(NumeroGruppoSchermata(1), 8);
    squadra(3, {2});
    EXPECT_EQ(NumeroGruppoSchermata(2), 3);
}

TEST_F(GruppiTest, FirstAssociationMakesAGroupOfTwoAndAThirdJoinsIt)
{
    // The arguments are the chosen client, the client of the screen and the group number of the
    // screen. Neither client has a group yet, so one call has to write two memberships.
    ASSERT_EQ(AssociaAlGruppo(2, 1, 8), EsitoGruppo::Fatto);
    EXPECT_EQ(gruppoDi(1), 8);
    EXPECT_EQ(gruppoDi(2), 8);
    // Membership is read in two forms, as a number from gruppoDi and as text from gruppoScritto.
    // Both have to change together.
    EXPECT_EQ(gruppoScritto(1), "8");
    EXPECT_EQ(gruppoScritto(2), "8");
    ASSERT_EQ(AssociaAlGruppo(3, 1, 8), EsitoGruppo::Fatto);
    EXPECT_EQ(MembriDelGruppo(8), 3);
    EXPECT_EQ(gruppoScritto(3), "8");
    EXPECT_EQ(risposte.quanti(), 0) << "clients in no group join without a question";
}

TEST_F(GruppiTest, MovingAMemberOfAnotherGroupAsksAndDissolvesTheGroupItLeaves)
{
    squadra(3, {2, 4});
    risposte.poi(MbRisposta::No, "CLIENTE GIA' CON LA SQUADRA (3)");
    // A refusal must leave both sides alone: client 2 stays in 3 and client 1 is not put into 9
    // either (-1 means no group).
    EXPECT_EQ(AssociaAlGruppo(2, 1, 9), EsitoGruppo::Annullato);
    EXPECT_EQ(gruppoDi(2), 3);
    EXPECT_EQ(gruppoDi(1), -1);
    EXPECT_EQ(risposte.ultimo().titolo, "ASSOCIAZIONE SQUADRE");
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);

    risposte.poi(MbRisposta::Yes);
    EXPECT_EQ(AssociaAlGruppo(2, 1, 9), EsitoGruppo::Fatto);
    EXPECT_EQ(gruppoDi(2), 9);
    EXPECT_EQ(gruppoDi(1), 9);
    // Group 3 kept only client 4: it is gone and 4 carries no group.
    EXPECT_EQ(MembriDelGruppo(3), 0);
    EXPECT_EQ(gruppoDi(4), -1);
    EXPECT_EQ(gruppoScritto(4), " ");
}

TEST_F(GruppiTest, ChoosingAMemberOrTheScreensOwnClientKeepsTheMembership)
{
    // A group-0 row is taken over without a question.
    esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (0, 3)");
    ASSERT_EQ(AssociaAlGruppo(3, 1, 6), EsitoGruppo::Fatto);
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(gruppoDi(3), 6);

    // Client 3 is already in the target group. The question still comes, but the count stays at 2,
    // so no second row is written for the same client.
    risposte.poi(MbRisposta::Yes, "CLIENTE GIA' CON LA SQUADRA (6)");
    ASSERT_EQ(AssociaAlGruppo(3, 1, 6), EsitoGruppo::Fatto);
    EXPECT_EQ(MembriDelGruppo(6), 2);

    // Choosing the client of the screen itself asks nothing: the number of questions is still the
    // 1 from the step before.
    ASSERT_EQ(AssociaAlGruppo(1, 1, 6), EsitoGruppo::Fatto);
    EXPECT_EQ(MembriDelGruppo(6), 2);
    EXPECT_EQ(risposte.quanti(), 1);

    // The screen's client removed itself earlier: choosing the last other member puts both back.
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.Squadre WHERE Cliente = 1").ok);
    // Client 3 now leaves group 6 to enter group 6. Dissolving the group it left, without noticing
    // that it is also the target, would wipe out both memberships.
    risposte.poi(MbRisposta::Yes);
    ASSERT_EQ(AssociaAlGruppo(3, 1, 6), EsitoGruppo::Fatto);
    EXPECT_EQ(gruppoDi(3), 6);
    EXPECT_EQ(gruppoDi(1), 6);
}

TEST_F(GruppiTest, RemovalAsksThenDissolvesAGroupOfTwoButNotOfThree)
{
    squadra(2, {1, 2, 3});
    risposte.poi(MbRisposta::No, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 3?");
    EXPECT_EQ(DisabbinaDalGruppo(3), EsitoGruppo::Annullato);
    EXPECT_EQ(MembriDelGruppo(2), 3);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -DISABBINAMENTO"));

    risposte.poi(MbRisposta::Yes);
    EXPECT_EQ(DisabbinaDalGruppo(3), EsitoGruppo::Fatto);
    EXPECT_EQ(MembriDelGruppo(2), 2);
    EXPECT_EQ(gruppoScritto(3), " ");
    EXPECT_EQ(gruppoScritto(1), "2");

    // Two members are left, so taking out client 1 would leave client 2 alone: the group goes and
    // client 2 loses its number too, though nobody named it.
    risposte.poi(MbRisposta::Yes);
    EXPECT_EQ(DisabbinaDalGruppo(1), EsitoGruppo::Fatto);
    EXPECT_EQ(MembriDelGruppo(2), 0);
    EXPECT_EQ(gruppoScritto(1), " ");
    EXPECT_EQ(gruppoScritto(2), " ");
}

TEST_F(GruppiTest, AFailedStepIsReportedAndRolledBackWhole)
{
    squadra(3, {2, 4});
    // The snapshot is compared whole after each failure, so a half-done move shows up wherever it
    // was written.
    const QStringList prima = fotografia();
    // The last step of the move (dissolving group 3) fails.
    esegui("CREATE TRIGGER dati.guasto BEFORE DELETE ON Squadre BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    // Two messages come in this order: the question, answered Yes, then the error carrying the
    // text raised by the trigger.
    risposte.poi(MbRisposta::Yes).poi(MbRisposta::Ok, "guasto");
    EXPECT_EQ(AssociaAlGruppo(2, 1, 9), EsitoGruppo::Errore);
    EXPECT_EQ(fotografia(), prima);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);

    risposte.poi(MbRisposta::Yes).poi(MbRisposta::Ok, "guasto");
    EXPECT_EQ(DisabbinaDalGruppo(4), EsitoGruppo::Errore);
    EXPECT_EQ(fotografia(), prima);
    // A level above 0 would mean that a failed call left its transaction open, and later writes
    // would then depend on it.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}
