// Visit pairings: the number a screen works with, the members' lines, a pairing and a removal
// keeping AbbVisite and CliAbbinamento equal, and a pairing cut short undone whole.
#include "agenda/AbbinamentiVisite.h"
#include "app/Archivi.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

// Clients 1 and 2 have different months and hours of their own, while 3 and 4 are paired under
// number 4 with both fields empty. Any value found later on 3 must therefore have come from a
// pairing.
struct AbbinamentiVisiteTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override
    {
        struct C {
            int codice;
            const char* nome;
            const char* localita;
            const char* visite;
            const char* ora;
            int abb;
        };
        for (const C& c : {C{1, "ALFA", "ROMA", "S S         ", "09:30", 0}, C{2, "BETA", "MILANO", "      S     ", "15:00", 0},
                           C{3, "GAMMA", "ANCONA", "", "", 4}, C{4, "DELTA", "BARI", "", "", 4}})
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliLocalita, CliIndirizzo, CliVisite,"
                                     " CliOraVisita, CliAbbinamento) VALUES (?, ?, ?, 'VIA', ?, ?, ?)",
                                     {c.codice, c.nome, c.localita, c.visite, c.ora, c.abb})
                            .ok);
        for (int c : {3, 4}) ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.AbbVisite VALUES (4, ?)", {c}).ok);
    }
    // IFNULL matters here: one NULL makes the whole concatenation NULL, and group_concat would
    // then drop that client from the snapshot without a sign.
    static QString stato()
    {
        return gDbOperativo
            .Valore("SELECT group_concat(r, ';') FROM (SELECT AbbCliente || '=' || Abbinamento AS r FROM dati.AbbVisite"
                    " ORDER BY AbbCliente)")
            .toString() +
               " | " +
               gDbOperativo
                   .Valore("SELECT group_concat(r, ';') FROM (SELECT CliCodice || '=' || CliAbbinamento || '/' ||"
                           " IFNULL(CliVisite, '') || '/' || IFNULL(CliOraVisita, '') AS r FROM dati.Clienti ORDER BY CliCodice)")
                   .toString();
    }
};

} // namespace

TEST_F(AbbinamentiVisiteTest, NumeroDellaSchermata)
{
    // A client with no row in AbbVisite gives -1, which cannot be taken for a pairing number.
    EXPECT_EQ(AbbinamentoCliente(1), -1);
    EXPECT_EQ(AbbinamentoCliente(3), 4);
    EXPECT_EQ(NumeroAbbinamentoSchermata(1), 5) << "the highest plus 1";
    EXPECT_EQ(NumeroAbbinamentoSchermata(4), 4) << "its own";
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.AbbVisite").ok);
    // Clients 3 and 4 still carry 4 in CliAbbinamento, yet the count restarts at 1: the highest
    // number is looked up in AbbVisite.
    EXPECT_EQ(NumeroAbbinamentoSchermata(1), 1);
}

TEST_F(AbbinamentiVisiteTest, VociACaratteriFissi)
{
    const QList<ClienteAbbinamento> tutti = ClientiAbbinabili();
    ASSERT_EQ(tutti.size(), 4);
    EXPECT_EQ(tutti[0].codice, 3) << "by place first";
    const QString voce = VoceClienteAbbinabile(tutti[0]);
    EXPECT_EQ(voce, QString("GAMMA").leftJustified(22) + " " + QString("VIA").leftJustified(23) + " " +
                        QString("ANCONA").leftJustified(20) + " " + "     3");
    ClienteAbbinamento fantasma;
    fantasma.codice = 77;
    fantasma.esiste = false;
    fantasma.abbinamento = 4;
    const QString m = VoceMembroAbbinamento(fantasma);
    EXPECT_EQ(m.left(22), "*** CODICE INESISTENTE");
    EXPECT_EQ(m.mid(68, 6), "    77");
    // The blank fields of a missing client are padded too, giving 81 characters, so its code stays
    // in the same column as the others.
    EXPECT_EQ(m.length(), 22 + 1 + 20 + 1 + 23 + 1 + 6 + 1 + 6);
    ClienteAbbinamento lungo;
    lungo.codice = 1;
    lungo.ragsoc = QString(40, 'X');
    // A name of 40 characters is cut to 22, which keeps the line at 74 and the following columns
    // aligned.
    EXPECT_EQ(VoceClienteAbbinabile(lungo).length(), 22 + 1 + 23 + 1 + 20 + 1 + 6);
}

TEST_F(AbbinamentiVisiteTest, AbbinaEDisabbina)
{
    const int n = NumeroAbbinamentoSchermata(1);
    // The months and hour passed in replace client 2's own, 15:00 becoming 09:30 in the snapshot
    // below.
    ASSERT_TRUE(AbbinaCliente(1, 2, n, "S S         ", "09:30").ok);
    EXPECT_EQ(stato(), "1=5;2=5;3=4;4=4 | 1=5/S S         /09:30;2=5/S S         /09:30;3=4//;4=4//");
    QList<ClienteAbbinamento> membri = MembriAbbinamento(5);
    ASSERT_EQ(membri.size(), 2);
    EXPECT_EQ(membri[0].codice, 2);
    EXPECT_EQ(membri[1].codice, 1);

    // A member of another pairing moves over.
    ASSERT_TRUE(AbbinaCliente(1, 3, n, "S S         ", "09:30").ok);
    // Moving client 3 takes its row away from pairing 4, where DELTA remains alone; a client is
    // never left in two pairings here.
    EXPECT_EQ(MembriAbbinamento(4).size(), 1);
    EXPECT_EQ(MembriAbbinamento(5).size(), 3);

    // The screen's own client alone makes a pairing of one.
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.AbbVisite WHERE AbbCliente = 1").ok);
    ASSERT_TRUE(AbbinaCliente(1, 1, n, "", "").ok);
    // Pairing client 1 with itself writes a single row. The empty months and hour passed do not
    // wipe its own, as the next snapshot shows.
    EXPECT_EQ(AbbinamentoCliente(1), 5);

    // Taking out: the row goes, the number becomes 0, the months and hour stay.
    EsitoDb e = DisabbinaCliente(2);
    ASSERT_TRUE(e.ok);
    // The count is of AbbVisite rows removed: it is 1 although the client row was changed as well,
    // and a second removal of the same client gives 0.
    EXPECT_EQ(e.righe, 1);
    e = DisabbinaCliente(3);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(stato(), "1=5;4=4 | 1=5/S S         /09:30;2=0/S S         /09:30;3=0/S S         /09:30;4=4//");
    EXPECT_EQ(DisabbinaCliente(2).righe, 0);

    // A member whose client was deleted is listed and can be taken out.
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.Clienti WHERE CliCodice = 4").ok);
    membri = MembriAbbinamento(4);
    ASSERT_EQ(membri.size(), 1);
    EXPECT_FALSE(membri[0].esiste);
    e = DisabbinaCliente(4);
    ASSERT_TRUE(e.ok);
    // There is no client row left to set to 0, and that must not count as a failure, or the
    // leftover row could not be removed.
    EXPECT_EQ(e.righe, 1);
    EXPECT_TRUE(MembriAbbinamento(4).isEmpty());
}

TEST_F(AbbinamentiVisiteTest, AbbinamentoInterrottoLasciaLeDueTabelle)
{
    const QString prima = stato();
    EsitoDb e;
    {
        // The chosen client's row is added, then its client row cannot be written.
        LetturaNegata guasto("Clienti", "CliCodice");
        e = AbbinaCliente(1, 2, 5, "S", "10:00");
        // One refusal confirms that the pairing failed on the intended statement and not on
        // something before it.
        EXPECT_EQ(guasto.negate(), 1);
    }
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(stato(), prima);
    {
        // Here the statements themselves pass and the commit is refused, so both the added row and
        // the changed client must be rolled back.
        CommitRifiutati guasto("AbbVisite", 1);
        e = AbbinaCliente(1, 2, 5, "S", "10:00");
    }
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(stato(), prima);
    {
        LetturaNegata guasto("Clienti", "CliCodice");
        // A removal touches both tables as well; if the client row cannot be written, the
        // AbbVisite row has to come back.
        e = DisabbinaCliente(3);
    }
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(stato(), prima);
}
