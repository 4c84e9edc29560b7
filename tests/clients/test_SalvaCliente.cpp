// Saving a client: every member stored as the record holds it, the ClientiNew row removed in the
// same transaction, a taken code never overwritten, a failed write rolled back; the card's
// print table; the periodic visits of a dropped month.
#include "ArchivioClientiProva.h"
#include "app/Comune.h"
#include "clients/SalvaCliente.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

using namespace prova;

namespace {
// Saves clients into the databases behind gDbOperativo, gDbLavoro and gDbVisite, then checks the
// result by SQL or by loading the client back into the globals gCodCliente and gCliente. Most
// cases start from the record built by completo() and change only the members they are about.
// Where a message is expected, its reply is queued in risposte before the call, since the message
// comes up inside the save. Refused and failed saves are judged by comparing fotografia() before
// and after, so the first one has to be taken once the starting rows are in place.
struct SalvaClienteTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // The loaded client sits in globals that outlive the fixture, so the cleanup runs before a
    // test as well as after it.
    void SetUp() override { PulisciCliente(); }
    void TearDown() override { PulisciCliente(); }

    // Returned by value, so a test can alter its own copy. The members that are filled in hold
    // different values, the four telephone numbers included, so that two columns swapped on
    // writing or reading show up as a mismatch.
    static RecordCliente completo()
    {
        RecordCliente c;
        // The apostrophe would end a quoted SQL literal early, so the name also proves that the
        // text reaches the table intact.
        c.CliRagsoc = "D'ANGELO MARIA";
        c.CliRagsocEstesa = " ";
        c.CliIndirizzo = "VIA DEI MILLE 12";
        c.CliLocalita = "BERGAMO";
        c.CliCap = "24121";
        c.CliProvincia = "BG";
        c.CliNazione = "IT";
        c.CliPartitaIva = "01234567890";
        c.CliCodiceFiscale = "DNGMRA70A41A794K";
        c.CliCategoria = "ZZZZZ";
        c.CliAgevolazione = "IB";
        c.CliSesso = "F";
        c.CliTelefono = "035 123456";
        c.CliNatoA = "LECCO";
        c.CliNatoIl = DataOle(1970, 1, 1);
        c.CliDocumTipo = "P";
        c.CliDocumento = "AB123456";
        c.CliDocRilascA = "PREFETTURA";
        // A date held as text, unlike CliNatoIl and CliRischioData, which take the day number
        // given by DataOle.
        c.CliDocRilascIl = "01/02/2010";
        c.CliContoCo = "CC998877";
        // Thirteen places with an S at the 3rd and the 10th. The blanks are part of the value:
        // trimming the left side would move both marks by two places.
        c.CliVisite = "  S      S   ";
        c.CliUltimaVisita = 0;
        c.CliOraVisita = "09:30";
        c.CliTelefono1 = "333 1111111";
        c.CliTelefono2 = "333 2222222";
        c.CliTelefono3 = "035 999999";
        c.CliNote = "BUONO";
        c.CliEta = 65;
        c.CliRischio = "A";
        c.CliRischioData = DataOle(2020, 6, 30);
        return c;
    }
};
} // namespace

TEST_F(SalvaClienteTest, ANewClientIsReadBackWithEveryMemberAsSaved)
{
    const RecordCliente c = completo();
    const EsitoSalvataggioCliente e = SalvaCliente(15, c, true);
    ASSERT_TRUE(e) << e.db.errore.toStdString();
    EXPECT_EQ(e.stato, StatoSalvataggio::Salvato);
    // A plain save of a free code shows no message.
    EXPECT_EQ(risposte.quanti(), 0);
    LeggiCliente(15);
    // Stops here if another client, or none, was loaded, since the comparisons below would then
    // say nothing about the save.
    ASSERT_EQ(gCodCliente, 15);
    const RecordCliente& l = gCliente;
    // Both sides go through testo(), which pads to the width of the field, so blanks dropped in
    // the table make no difference.
    EXPECT_EQ(l.CliRagsoc.testo(), c.CliRagsoc.testo());
    EXPECT_EQ(l.CliIndirizzo.testo(), c.CliIndirizzo.testo());
    EXPECT_EQ(l.CliLocalita.testo(), c.CliLocalita.testo());
    EXPECT_EQ(l.CliCap.testo(), c.CliCap.testo());
    EXPECT_EQ(l.CliProvincia.testo(), c.CliProvincia.testo());
    EXPECT_EQ(l.CliNazione.testo(), c.CliNazione.testo());
    EXPECT_EQ(l.CliPartitaIva.testo(), c.CliPartitaIva.testo());
    EXPECT_EQ(l.CliCodiceFiscale.testo(), c.CliCodiceFiscale.testo());
    EXPECT_EQ(l.CliCategoria.testo(), "ZZZZZ");
    EXPECT_EQ(l.CliAgevolazione.testo(), c.CliAgevolazione.testo());
    EXPECT_EQ(l.CliSesso.testo(), "F");
    EXPECT_EQ(l.CliTelefono.testo(), c.CliTelefono.testo());
    EXPECT_EQ(l.CliNatoA.testo(), c.CliNatoA.testo());
    EXPECT_EQ(l.CliNatoIl, c.CliNatoIl);
    EXPECT_EQ(l.CliDocumTipo.testo(), "P");
    EXPECT_EQ(l.CliDocumento.testo(), c.CliDocumento.testo());
    EXPECT_EQ(l.CliDocRilascA.testo(), c.CliDocRilascA.testo());
    EXPECT_EQ(l.CliDocRilascIl.testo(), c.CliDocRilascIl.testo());
    EXPECT_EQ(l.CliContoCo.testo(), c.CliContoCo.testo());
    EXPECT_EQ(l.CliVisite.testo(), "  S      S   ");
    EXPECT_EQ(l.CliOraVisita.testo(), c.CliOraVisita.testo());
    EXPECT_EQ(l.CliTelefono1.testo(), c.CliTelefono1.testo());
    EXPECT_EQ(l.CliTelefono2.testo(), c.CliTelefono2.testo());
    EXPECT_EQ(l.CliTelefono3.testo(), c.CliTelefono3.testo());
    EXPECT_EQ(l.CliNote, "BUONO");
    EXPECT_EQ(l.CliEta, 65);
    EXPECT_EQ(l.CliRischio.testo(), "A");
    EXPECT_EQ(l.CliRischioData, c.CliRischioData);
    // Blank texts are stored as one blank.
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliRagsocEstesa FROM dati.Clienti WHERE CliCodice = 15").toString(), " ");
}

TEST_F(SalvaClienteTest, ANameCutToItsWidthKeepsWholeCharacters)
{
    // An emoji (two units) at the 35th place of the name does not fit: it goes whole.
    RecordCliente c = completo();
    // 34 letters and a two-unit emoji make 36 units for a field of 35. A cut by units alone would
    // keep the first half of the surrogate pair, which is not a valid character.
    c.CliRagsoc = QString(34, 'R') + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The place left free by the emoji is filled with a blank.
    EXPECT_EQ(c.CliRagsoc.testo(), QString(34, 'R') + ' ');
    ASSERT_TRUE(SalvaCliente(15, c, true));
    // Read as bytes, so that a replacement character or a stored trailing blank cannot hide:
    // exactly 34 single-byte letters are expected.
    EXPECT_EQ(gDbOperativo.Valore("SELECT CAST(CliRagsoc AS BLOB) FROM dati.Clienti WHERE CliCodice = 15").toByteArray(),
              QByteArray(34, 'R'));
}

TEST_F(SalvaClienteTest, AnEditKeepsThePairingAndRemovesOnlyItsNewClientRow)
{
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliAbbinamento) VALUES (7, 'VECCHIO', 5)");
    esegui("INSERT INTO dati.ClientiNew (CliCodice) VALUES (7), (8)");
    RecordCliente c = completo();
    c.CliRagsoc = "NUOVO NOME";
    // Differs from the 5 in the table on purpose: an edit that wrote this member would wipe the
    // pairing.
    c.CliAbbinamento = 0;
    ASSERT_TRUE(SalvaCliente(7, c, false));
    // Still one row, so the edit changed client 7 in place and did not add a second one.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti"), 1);
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = 7").toString(), "NUOVO NOME");
    EXPECT_EQ(conta("SELECT CliAbbinamento FROM dati.Clienti WHERE CliCodice = 7"), 5);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.ClientiNew WHERE CliCodice = 7"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.ClientiNew WHERE CliCodice = 8"), 1);
}

TEST_F(SalvaClienteTest, ACodeTakenMeanwhileIsNeverOverwritten)
{
    struct Caso {
        QList<qint32> esistenti;
        qint32 codice;
        SeCodiceOccupato regola;
        StatoSalvataggio stato;
        qint32 codiceFinale;
        const char* messaggio;
    };
    // With 3 and 5 present and 5 asked for, the code given is 6, not the gap at 4. Under Rifiuta
    // the same start leaves the code at 5 and saves nothing.
    const Caso casi[] = {
        {{3, 5}, 5, SeCodiceOccupato::ProssimoLibero, StatoSalvataggio::CodiceCambiato, 6, "INSERITO CON IL CODICE 6"},
        {{3, 5}, 5, SeCodiceOccupato::Rifiuta, StatoSalvataggio::CodiceOccupato, 5, "CLIENTE NON INSERITO"},
        // The next code would be 9,999,999, taken as well: refused.
        {{9999998, 9999999}, 9999998, SeCodiceOccupato::ProssimoLibero, StatoSalvataggio::CodiceOccupato, 9999998,
         "CLIENTE NON INSERITO"},
    };
    for (const Caso& c : casi) {
        esegui("DELETE FROM dati.Clienti");
        for (qint32 k : c.esistenti) cliente(k, QStringLiteral("GIA' QUI %1").arg(k));
        // Taken after the rows of this case are inserted, so any later difference comes from the
        // save.
        const QStringList prima = fotografia();
        risposte.poi(MbRisposta::Ok, c.messaggio);
        const EsitoSalvataggioCliente e = SalvaCliente(c.codice, completo(), true, c.regola);
        EXPECT_EQ(e.stato, c.stato) << c.messaggio;
        EXPECT_EQ(e.codice, c.codiceFinale);
        // Looks up the code asked for, not the one given: its first owner must keep the name in
        // all three cases, also when the new client is saved under 6.
        EXPECT_EQ(gDbOperativo.Valore("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = ?", {c.codice}).toString(),
                  QStringLiteral("GIA' QUI %1").arg(c.codice));
        if (c.stato == StatoSalvataggio::CodiceOccupato) {
            EXPECT_EQ(fotografia(), prima);
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        } else {
            EXPECT_EQ(gDbOperativo.Valore("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = ?", {c.codiceFinale})
                          .toString(),
                      "D'ANGELO MARIA");
        }
        // A transaction left open would take in the writes of the next case, and a later rollback
        // would undo them too.
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    }
    // No reply is left over, so every case did show its message.
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(SalvaClienteTest, AFailedWriteIsReportedAndRolledBackWithTheNewClientRow)
{
    esegui("INSERT INTO dati.ClientiNew (CliCodice) VALUES (9)");
    // The write of the client goes through; the removal from ClientiNew fails after it.
    esegui("CREATE TRIGGER dati.guasto BEFORE DELETE ON ClientiNew BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    const QStringList prima = fotografia();
    risposte.poi(MbRisposta::Ok, "Errore in scrittura: operazione impossibile\ndisco pieno");
    const EsitoSalvataggioCliente e = SalvaCliente(9, completo(), true);
    EXPECT_EQ(e.stato, StatoSalvataggio::Errore);
    // RAISE(ABORT) undoes only the statement that failed. The client row written before it stays
    // in the transaction until that is rolled back, so equal snapshots prove the rollback.
    EXPECT_EQ(fotografia(), prima);
    EXPECT_TRUE(risposte.ultimo().titolo.startsWith(TitoloMessaggio(" -ERRORE N. ")));
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(SalvaClienteTest, TheCardTableHoldsOnlyTheStoredRowOfTheClient)
{
    ASSERT_TRUE(SalvaCliente(31, completo(), true));
    // A second stored client, so that copying the whole table would give two rows.
    cliente(32, "ALTRO");
    // A row left by an earlier print, which must be gone once the card is filled.
    ASSERT_TRUE(gDbLavoro.Execute("INSERT INTO main.PrtClienti (CliCodice, CliRagsoc) VALUES (99, 'VECCHIA STAMPA')").ok);
    ASSERT_TRUE(RiempiSchedaCliente(31));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.PrtClienti").toInt(), 1);
    QSqlQuery q = gDbLavoro.Query("SELECT CliCodice, CliRagsoc, CliCodiceFiscale, CliNatoIl, CliEta FROM main.PrtClienti");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 31);
    EXPECT_EQ(q.value(1).toString(), "D'ANGELO MARIA");
    EXPECT_EQ(q.value(2).toString(), "DNGMRA70A41A794K");
    EXPECT_EQ(q.value(3).toInt(), DataOle(1970, 1, 1));
    EXPECT_EQ(q.value(4).toInt(), 65);
}

TEST_F(SalvaClienteTest, DroppingAMonthMarksTheClientsCodedAppointmentsOfThatMonthInEveryYear)
{
    struct Appuntamento {
        qint32 cliente;
        int data;
        const char* azione;
        bool cancellato;  // expected after dropping March for client 1
    };
    // The dates stand on both edges of March, 1 and 31, and just outside it, 29 February and 1
    // April, over three different years.
    const Appuntamento appuntamenti[] = {
        {1, DataOle(1900, 3, 1), "VIS", true},     // the template
        {1, DataOle(2023, 3, 31), "TEL", true},
        {1, DataOle(2024, 3, 15), "", false},      // no intervention code
        {1, DataOle(2024, 4, 1), "VIS", false},    // another month
        {1, DataOle(2024, 2, 29), "VIS", false},
        {2, DataOle(2023, 3, 10), "VIS", false},   // another client
    };
    // Adding 0.25 puts each appointment at six in the morning. On 31 March that is past the day's
    // midnight, so an upper limit set at the bare date would miss it.
    for (const Appuntamento& a : appuntamenti)
        ASSERT_TRUE(gDbVisite
                        .Execute("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (?, ?, ?, ' ')",
                                 {a.cliente, a.data + 0.25, a.azione})
                        .ok);
    ASSERT_TRUE(CancellaVisiteMese(1, 3));
    // The rows are still there after the call, told apart by ApDelete alone. The cast drops the
    // 0.25, and client and day together pick out a single row.
    for (const Appuntamento& a : appuntamenti)
        EXPECT_EQ(gDbVisite
                      .Valore("SELECT ApDelete FROM visite.Appuntamenti WHERE ApCliente = ? AND CAST(ApData AS INTEGER) = ?",
                              {a.cliente, a.data})
                      .toString(),
                  a.cancellato ? "S" : " ")
            << a.cliente << " " << DaDataOle(a.data).toString().toStdString();
}
