// The mandate register without its screen (list rows, joint mandates, registration of a holder)
// and the deletion of a mandate.
#include "app/Archivi.h"
#include "mandates/EliminaMandato.h"
#include "mandates/RegistroMandati.h"
#include "mandates/TabelleMandatiProva.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

using namespace provamandati;

// The register functions read the database and return text, so the tests compare finished rows and
// need only these few clients, mandates and holder rows.
struct RegistroTest : ::testing::Test {
    DatiDiProva dati;
    // Computed for mandate codes of 9 characters, the length of the codes loaded below; the column
    // positions used in the tests depend on it.
    const ColonneRegistroMandati l = LarghezzeRegistroMandati(9);
    void SetUp() override
    {
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI MARIO'), (2, 'BIANCHI LUCA'),"
               " (3, 'VERDI ANNA MARIA DELLA ROVERE'), (40, 'NERI PAOLO')");
        // AB1 is held by three clients (listed out of code order), AB2 by client 1 only, paired
        // to client 40; AC1 by client 2 and by 77, a client that no longer exists.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManScadenza) VALUES ('AB1000001', 'FON1', " +
               QString::number(DataOle(2030, 6, 30)) + "), ('AB2000001', 'OBB', 0), ('AC1000001', 'FON1', NULL)");
        // BB1000001 gets a holder row but no row in Mandati, which lets a test see a register row
        // without product and expiry.
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('AB1000001', 3, 0),"
               " ('AB1000001', 1, 0), ('AB1000001', 2, 0), ('AB2000001', 1, 40), ('AC1000001', 77, 0),"
               " ('AC1000001', 2, 0), ('BB1000001', 1, 0)");
    }
};

TEST_F(RegistroTest, WidthsAndTitle)
{
    EXPECT_EQ(l.nome, 28);
    EXPECT_EQ(l.reale, 26);
    const ColonneRegistroMandati l10 = LarghezzeRegistroMandati(10);
    // The code, name and actual holder columns share 63 characters: 9 + 28 + 26 with a code of 9,
    // and 10 + 27 + 26 with a code of 10. A longer code therefore takes its room from the names.
    EXPECT_EQ(l10.nome, 27);
    EXPECT_EQ(l10.reale, 26);
    EXPECT_EQ(LarghezzeRegistroMandati(7).nome, 28); // 28.5 goes to the even 28
    EXPECT_EQ(TitoloRegistroMandati(l),
              "MANDATO   CODICE NOMINATIVO CLIENTE           REALE INTEST. (Marriage)   PROD  SCADENZA");
    // The row must stay 87 characters wide whatever the code length, because titles and rows are
    // lined up by position.
    for (int lung : {5, 9, 12, 15})
        EXPECT_EQ(RigaRegistroMandati(LarghezzeRegistroMandati(lung), "X", 1, "N", "R", "P", 0).size(), 87) << lung;
}

TEST_F(RegistroTest, RowsOfTheMandatesBeginningWithTheText)
{
    // Client 0 means no filter by client, so the prefix alone selects: three holders of AB1000001
    // and one of AB2000001.
    const QStringList r = RigheRegistroMandati(l, "AB", 0);
    ASSERT_EQ(r.size(), 4);
    // Client 1 comes first although client 3 was inserted before it, so rows of one mandate follow
    // the client code.
    EXPECT_EQ(r[0], "AB1000001      1 ROSSI MARIO                                             FON1  30/06/30");
    // With a 9-character code, a blank follows it, the client code fills positions 10 to 15
    // right-aligned, and the name starts at 17.
    EXPECT_EQ(r[1].mid(10, 6), "     2");
    // The full name has 29 characters and the column 28, so the final E is cut off.
    EXPECT_EQ(r[2].mid(17, 28), "VERDI ANNA MARIA DELLA ROVER");
    // CoIntestato 40 fills the actual holder column with that client's name, and an expiry of 0 is
    // shown as blanks, not as a date.
    EXPECT_EQ(r[3], "AB2000001      1 ROSSI MARIO                  NERI PAOLO                 OBB           ");
    for (const QString& riga : r)
        EXPECT_EQ(riga.size(), 87);
    // Mandate and client are read back from the row text itself, so a change to the layout has to
    // be made in the builder and in both readers together.
    EXPECT_EQ(MandatoDaRigaRegistro(l, r[1]), "AB1000001");
    EXPECT_EQ(ClienteDaRigaRegistro(l, r[1]), 2);
    // With a client given, only that client's rows.
    EXPECT_EQ(RigheRegistroMandati(l, "AB1", 3).size(), 1);
    // A holder whose client is gone is named "???"; an expiry that is null stays blank.
    const QStringList ac = RigheRegistroMandati(l, "ac", 0);
    // The prefix was typed in lower case and still finds AC1000001, with its two holders.
    ASSERT_EQ(ac.size(), 2);
    EXPECT_EQ(ac[1].mid(10, 6), "    77");
    EXPECT_EQ(ac[1].mid(17, 4), "??? ");
    EXPECT_EQ(ac[1].right(8), "        ");
    // A prefix is taken literally.
    EXPECT_TRUE(RigheRegistroMandati(l, "A_", 0).isEmpty());
}

TEST_F(RegistroTest, RowsOfOneClient)
{
    // An empty prefix with a client lists what that client holds: AB1000001, AB2000001 and
    // BB1000001, in code order.
    const QStringList r = RigheRegistroMandati(l, "", 1);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(MandatoDaRigaRegistro(l, r[0]), "AB1000001");
    EXPECT_EQ(MandatoDaRigaRegistro(l, r[1]), "AB2000001");
    // A holder row without its mandate row: no product, no expiry.
    EXPECT_EQ(r[2].right(14), QString(14, ' '));
    EXPECT_TRUE(RigheRegistroMandati(l, "", 41).isEmpty());
}

TEST_F(RegistroTest, JointMandatesInClientCodeOrder)
{
    // Only mandates with at least two holder rows count as joint. AB2000001 is paired to client 40
    // through CoIntestato but has a single row, so it is left out.
    const QList<RigaMandatoCointestato> r = RigheMandatiCointestati(l);
    ASSERT_EQ(r.size(), 2);
    // The third name ends after 20 characters here, although the register row has room for 28.
    EXPECT_EQ(r[0].testo, "AB1000001      1 ROSSI MARIO;      2 BIANCHI LUCA;      3 VERDI ANNA MARIA DEL");
    // The last field holds the highest client code of the mandate, which is also the last holder
    // in the text.
    EXPECT_EQ(r[0].ultimo, 3);
    EXPECT_EQ(r[1].testo, "AC1000001      2 BIANCHI LUCA;     77 ???");
    EXPECT_EQ(r[1].ultimo, 77);
}

TEST_F(RegistroTest, RegistrationOfAHolder)
{
    // True means that some client other than the given one holds the mandate. Client 1 is the only
    // holder of AB2000001, so asking for 2 gives true and asking for 1 gives false; the pairing to
    // 40 does not count as a holder.
    EXPECT_TRUE(AltroIntestatario("AB2000001", 2));
    EXPECT_FALSE(AltroIntestatario("AB2000001", 1));
    EXPECT_FALSE(AltroIntestatario("ZZ9999999", 1));
    EXPECT_TRUE(EsisteIntestatario("AB1000001", 2));

    // A holder already there: nothing written, no new mandate.
    const int righe = conta("SELECT count(*) FROM dati.Cointestatari");
    // Registering the same pair again is a success and not an error, so the caller has to look at
    // nuovo to know whether a mandate was created.
    EsitoCreaMandato e = RegistraIntestatario("AB1000001", 2);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_FALSE(e.nuovo);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cointestatari"), righe);

    // The blanks around the code must be trimmed before anything is written, since the queries
    // below look for the bare code.
    e = RegistraIntestatario(" NU1000001 ", 40);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.nuovo);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = 'NU1000001' AND CoCliente = 40"
                    " AND CoIntestato = 0"),
              1);
    QSqlQuery q =
        gDbOperativo.Query("SELECT ManProdotto, ManPiano, ManTipo, ManScadenza, ManNote, ManDAS FROM dati.Mandati"
                           " WHERE ManMandato = 'NU1000001'");
    ASSERT_TRUE(q.next());
    // A new mandate starts with a single blank in its text fields, not with null or an empty
    // string, and with 0 as expiry, which the register shows as blanks.
    EXPECT_EQ(q.value(0).toString(), " ");
    EXPECT_EQ(q.value(1).toString(), "00");
    EXPECT_EQ(q.value(2).toString(), "0");
    EXPECT_EQ(q.value(3).toInt(), 0);
    EXPECT_EQ(q.value(4).toString(), " ");
    EXPECT_EQ(q.value(5).toString(), " ");
}

TEST_F(RegistroTest, ARefusedMandateRowUndoesTheHolderRow)
{
    // The trigger lets the holder row through and refuses the mandate row, so the registration
    // fails with half of its work possibly done.
    esegui("CREATE TRIGGER dati.noMandato BEFORE INSERT ON Mandati BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const EsitoCreaMandato e = RegistraIntestatario("NU2000001", 1);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_FALSE(e.nuovo);
    // A holder row left behind would be listed in the register as a mandate without product.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = 'NU2000001'"), 0);
}

// ---- Deletion ------------------------------------------------------------------------------------

struct EliminaTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        esegui("INSERT INTO dati.TabProdotti (Codice) VALUES ('P1'), ('P2')");
        // The partner row belongs to P1, so it has to survive when product P2 is removed.
        esegui("INSERT INTO dati.TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('P1', "
               "'AZ', 100)");
        // M2 between two neighbours that share its product.
        for (const char* m : {"M1", "M2", "M3"}) {
            esegui(QString("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('%1', '%2')")
                       .arg(m, QString(m) == "M2" ? "P2" : "P1"));
            esegui(QString("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('%1', 5)").arg(m));
            // The movement code is the character value of the digit, 49 for M1, 50 for M2 and 51
            // for M3, which is enough to keep the codes distinct.
            esegui(
                QString("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (%1, '%2')").arg(int(m[1])).arg(m));
            esegui(QString("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('%1', 0, 1)").arg(m));
            esegui(QString("INSERT INTO dati.Cedole (CeMandato, CeData) VALUES ('%1', 100), ('%1', 200)").arg(m));
        }
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('M3', 6)");
    }
    // Adds up the mandate's rows over five tables. After SetUp, M1 and M2 have 1 + 1 + 1 + 1 + 2
    // coupons = 6, and M3 has 7 because of its second holder. A single total is enough to notice a
    // row lost or left anywhere.
    static int righe(const QString& mandato)
    {
        const QString m = "'" + mandato + "'";
        return conta("SELECT count(*) FROM dati.Mandati WHERE ManMandato = " + m) +
               conta("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = " + m) +
               conta("SELECT count(*) FROM dati.Movimenti WHERE MovMandato = " + m) +
               conta("SELECT count(*) FROM dati.MandatiPac WHERE PacMandato = " + m) +
               conta("SELECT count(*) FROM dati.Cedole WHERE CeMandato = " + m);
    }
};

TEST_F(EliminaTest, CountsOfHoldersAndMovements)
{
    EXPECT_EQ(ContaIntestatari("M2"), 1);
    EXPECT_EQ(ContaIntestatari("M3"), 2);
    EXPECT_EQ(ContaIntestatari("M9"), 0);
    EXPECT_EQ(MandatoConMovimenti("M2"), 1);
    EXPECT_EQ(MandatoConMovimenti("M9"), 0);
}

TEST_F(EliminaTest, DeletingAMandateRemovesAllItsRows)
{
    const EsitoEliminaMandato e = EliminaMandato("M2", 5);
    ASSERT_TRUE(e.esito.ok) << e.esito.errore.toStdString();
    // The product is handed back because the mandate row that named it no longer exists, and the
    // caller needs it to decide about the product.
    EXPECT_EQ(e.prodotto, "P2");
    EXPECT_EQ(righe("M2"), 0);
    EXPECT_EQ(righe("M1"), 6);
    EXPECT_EQ(righe("M3"), 7);
    // The product is used by no other mandate; only its own row goes.
    EXPECT_EQ(MandatiDelProdotto("P2"), 0);
    // M1 and M3 still use P1. A product should be removed only once this count is 0, as it is for
    // P2.
    EXPECT_EQ(MandatiDelProdotto("P1"), 2);
    ASSERT_TRUE(EliminaProdottoDelMandato("P2").ok);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabProdotti"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabMultiPartner"), 1);
}

TEST_F(EliminaTest, AFailureMidwayRemovesNothing)
{
    // The fault sits on one of the dependent tables, so rows of other tables may already be gone
    // when the delete stops.
    esegui("CREATE TRIGGER dati.pacBloccati BEFORE DELETE ON MandatiPac BEGIN SELECT RAISE(ABORT, "
           "'bloccato'); END");
    const EsitoEliminaMandato e = EliminaMandato("M2", 5);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_TRUE(e.esito.errore.contains("bloccato"));
    // A failed deletion returns no product, so a caller cannot go on to remove the product of a
    // mandate that still exists.
    EXPECT_TRUE(e.prodotto.isEmpty());
    EXPECT_EQ(righe("M2"), 6);
    // The transaction has to be closed on the failure path too; if it stayed open, later writes on
    // the same workspace would hang on it.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(EliminaTest, DetachingKeepsTheMandate)
{
    // Only the holder row of client 6 goes, which takes M3 from 7 rows to 6 and leaves client 5 as
    // its holder.
    ASSERT_TRUE(DisabbinaCointestatario("M3", 6).ok);
    EXPECT_EQ(righe("M3"), 6);
    EXPECT_EQ(ContaIntestatari("M3"), 1);
}

} // namespace
