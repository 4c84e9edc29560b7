/*
 * Checks how a client is loaded into the global record, how new codes are chosen, how a
 * prospective client is made from the current one, and the small rules for names, visit masks,
 * choice lists and date boxes. Most tests write rows with SQL, call one function, then compare
 * both the tables and the globals gCliente and gCodCliente. Those globals link the calls:
 * LeggiCliente fills them and CreaClientePotenziale copies from them, so a client must be loaded
 * before a copy is tested. Message boxes are scripted through RispostaScriptata, whose expected
 * answers are queued before the call that shows the box.
 */
#include "app/Archivi.h"
#include "app/Comune.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ui/ListeCliente.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QList>
#include <QListWidget>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Gives a date as a whole day number, the form in which the tests store and compare dates; 0
// stands for no date.
int d(int a, int m, int g) { return DataOle(a, m, g); }

// The current client is global and outlives a test, so it is cleared on both sides: no test starts
// from, or leaves behind, a loaded record.
struct ClientiTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override { PulisciCliente(); }
    void TearDown() override { PulisciCliente(); }

    // The defaults describe a client with a blank group and no last visit. A failed ASSERT here
    // leaves only this helper, not the calling test, though the test is still marked as failed.
    void cliente(qint32 codice, const QString& nome, const QString& gruppo = " ", int ultimaVisita = 0)
    {
        EsitoDb r = gDbOperativo.Execute(
            "INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliUltimaVisita) VALUES (?, ?, ?, ?)",
            {codice, nome, gruppo, ultimaVisita});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // These rows carry list type 'X' and a balance of 100, which tells them apart from the row
    // LeggiCliente adds by itself, with zero amounts and an empty type.
    void visita(qint32 codice, int data, double saldo = 100)
    {
        EsitoDb r = gDbVisite.Execute("INSERT INTO visite.VisiteN (VsCliente, VsData, VsSaldo, VsTipoElenco) VALUES (?, ?, ?, 'X')",
                                      {codice, data, saldo});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // Sorted by date, so the result can be compared with a literal list whatever the order of
    // insertion.
    QList<int> visite(qint32 codice)
    {
        QList<int> r;
        QSqlQuery q = gDbVisite.Query("SELECT VsData FROM visite.VisiteN WHERE VsCliente = ? ORDER BY VsData", {codice});
        while (q.next()) r << q.value(0).toInt();
        return r;
    }
    // Reads the table and not gCliente, because the two may differ just after a load that has
    // raised the date.
    int ultimaVisitaRiga(qint32 codice)
    {
        return gDbOperativo.Valore("SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = ?", {codice}).toInt();
    }
};

TEST_F(ClientiTest, LoadFillsFixedWidthMembersAndBuildsTheShownName)
{
    ASSERT_TRUE(gDbOperativo
                    .Execute("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliCap, CliProvincia, CliNatoIl,"
                             " CliAbbinamento, CliEta, CliVisite, CliOraVisita, CliNote, CliRischioData)"
                             " VALUES (42, '  Rossi Mario  ', ' 12 ', '1234567', NULL, ?, '3', 60, 'S S', '09:30', '', ?)",
                             {d(1960, 4, 2), d(2021, 1, 1)})
                    .ok);
    LeggiCliente(42);
    EXPECT_EQ(gCodCliente, 42);
    // The text is trimmed first and padded afterwards: 11 characters of name followed by 24 blanks
    // make the fixed 35.
    EXPECT_EQ(gCliente.CliRagsoc.testo(), QString("Rossi Mario").leftJustified(35));
    EXPECT_EQ(gCliente.CliRagsocEstesa.trimmed(), "12");
    // The shown name joins the trimmed name and the trimmed group with " >"; the padding of the
    // stored members must not reach it.
    EXPECT_EQ(gCliente.NomeVideo, "Rossi Mario >12");
    EXPECT_EQ(gCliente.CliCap.testo(), "12345") << "cut to the width";
    EXPECT_EQ(gCliente.CliProvincia.testo(), "   ") << "Null reads as blank";
    EXPECT_EQ(gCliente.CliVisite.testo(), QString("S S").leftJustified(13));
    EXPECT_EQ(gCliente.CliOraVisita.testo(), "09:30");
    // An empty note in the row is read as one blank, while a code that is not found leaves the
    // note truly empty.
    EXPECT_EQ(gCliente.CliNote, " ");
    EXPECT_EQ(gCliente.CliNatoIl, d(1960, 4, 2));
    EXPECT_EQ(gCliente.CliRischioData, d(2021, 1, 1));
    EXPECT_EQ(gCliente.CliAbbinamento, 3);
    EXPECT_EQ(gCliente.CliEta, 60);
}

TEST_F(ClientiTest, LoadOfAMissingCodeClearsTheCurrentClient)
{
    cliente(1, "Bianchi", "4");
    // A real client is loaded first, so that the failed load has something to clear.
    LeggiCliente(1);
    ASSERT_EQ(gCodCliente, 1);
    LeggiCliente(77);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliente.CliRagsoc.testo(), QString(35, ' '));
    EXPECT_EQ(gCliente.CliRagsocEstesa.testo(), QString(35, ' '));
    EXPECT_EQ(gCliente.CliVisite.testo(), QString(13, ' '));
    // The visit time is the exception among the cleared texts: it goes back to "0", not to blanks.
    EXPECT_EQ(gCliente.CliOraVisita.trimmed(), "0");
    EXPECT_EQ(gCliente.NomeVideo, "");
    EXPECT_EQ(gCliente.CliNote, "");
    EXPECT_EQ(gCliente.CliUltimaVisita, 0);
    EXPECT_EQ(gCliente.CliAbbinamento, 0);
    EXPECT_EQ(gCliente.CliEta, 0);
}

TEST_F(ClientiTest, LoadReconcilesTheLastVisit)
{
    struct Caso {
        const char* nome;
        int ultimaRiga;       // CliUltimaVisita of the row
        QList<int> visite;    // VisiteN of the client
        // Expected visit dates after the load, in ascending order as visite() returns them.
        QList<int> visiteDopo;
        int rigaDopo;         // CliUltimaVisita of the row after the load
    };
    const int gen = d(2020, 1, 1), mar = d(2020, 3, 1), mag = d(2020, 5, 1);
    // The later of the two sources wins. With the row at May and one visit in January, a May visit
    // is inserted and the row stays; with the row at 0 and visits in January and March, no visit
    // is added and the row becomes March.
    const QList<Caso> casi{
        {"row knows a later visit: the visit row is added", mag, {gen}, {gen, mag}, mag},
        {"row knows a visit and there are none", mag, {}, {mag}, mag},
        {"later visits raise the row", 0, {gen, mar}, {gen, mar}, mar},
        {"later visit than the row's raises it", gen, {gen, mar}, {gen, mar}, mar},
        {"row and visits agree", mar, {gen, mar}, {gen, mar}, mar},
        {"no date anywhere", 0, {}, {}, 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case uses codes 5 and 6 again, so both tables are emptied before its rows are
        // written.
        gDbOperativo.Execute("DELETE FROM dati.Clienti");
        gDbVisite.Execute("DELETE FROM visite.VisiteN");
        cliente(5, "Verdi", " ", caso.ultimaRiga);
        cliente(6, "Neri", " ", 0);
        for (int v : caso.visite) visita(5, v);
        // This date is later than any in the cases, so a load that forgot to filter by client
        // would raise client 5 to 2024 and show up at once.
        visita(6, d(2024, 1, 1));  // another client's visit counts for nobody else
        RispostaScriptata risposte;

        LeggiCliente(5);
        // The row is reconciled after the record has been filled, so a raised date reaches
        // gCliente only with the next load, checked below.
        EXPECT_EQ(gCliente.CliUltimaVisita, caso.ultimaRiga) << "the record keeps the date it read";
        EXPECT_EQ(visite(5), caso.visiteDopo);
        EXPECT_EQ(ultimaVisitaRiga(5), caso.rigaDopo);
        LeggiCliente(5);  // a second load writes nothing
        EXPECT_EQ(visite(5), caso.visiteDopo);
        EXPECT_EQ(gCliente.CliUltimaVisita, caso.rigaDopo);
        EXPECT_EQ(risposte.quanti(), 0);
        EXPECT_EQ(visite(6), QList<int>{d(2024, 1, 1)});
    }
    // The added row has zero amounts and an empty list type.
    gDbOperativo.Execute("DELETE FROM dati.Clienti");
    gDbVisite.Execute("DELETE FROM visite.VisiteN");
    // A last visit in the row and no visit rows at all is the state that makes the load insert
    // one.
    cliente(5, "Verdi", " ", mag);
    LeggiCliente(5);
    QSqlQuery q = gDbVisite.Query("SELECT VsSaldo, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsPercAss,"
                                  " VsPercTir, VsDataSaldo, VsTipoElenco FROM visite.VisiteN WHERE VsCliente = 5");
    ASSERT_TRUE(q.next());
    // Columns 0 to 7 are the numeric ones in the order of the SELECT; the list type is column 8. A
    // column added to the query must keep this split.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(q.value(i).toDouble(), 0) << i;
    EXPECT_EQ(q.value(8).toString(), "");
}

TEST_F(ClientiTest, VisitsTableFailureShowsTheClientTableError)
{
    cliente(5, "Verdi", " ", d(2020, 5, 1));
    // The client has a last visit but no visit rows, so the load has to insert one, and the
    // trigger makes just that insert fail while reads go on working.
    ASSERT_TRUE(gDbVisite.Execute("CREATE TRIGGER visite.NoVisite BEFORE INSERT ON VisiteN BEGIN SELECT RAISE(ABORT, 'no'); END").ok);
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "ERRORE NELLA TABELLA CLIENTI");
    LeggiCliente(5);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio());
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(gCodCliente, 5) << "the record keeps what was loaded";
    EXPECT_EQ(gCliente.CliRagsoc.trimmed(), "Verdi");
}

TEST_F(ClientiTest, NameLoadTouchesOnlyCodeNameGroupAndPairing)
{
    cliente(3, "Gialli Anna", "7");
    // The row's address differs from the one put in the record below, so the test can tell a kept
    // address from one read again.
    gDbOperativo.Execute("UPDATE dati.Clienti SET CliAbbinamento = 9, CliIndirizzo = 'Via Po' WHERE CliCodice = 3");
    gCliente.CliIndirizzo = "Via Roma 1";
    gCliente.CliAbbinamento = 44;

    LeggiNomeCliente(3);
    EXPECT_EQ(gCodCliente, 3);
    EXPECT_EQ(gCliente.CliRagsoc.trimmed(), "Gialli Anna");
    EXPECT_EQ(gCliente.NomeVideo, "Gialli Anna >7");
    EXPECT_EQ(gCliente.CliAbbinamento, 9);
    EXPECT_EQ(gCliente.CliIndirizzo.trimmed(), "Via Roma 1");

    LeggiNomeCliente(1234);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliente.CliRagsoc.trimmed(), "???");
    EXPECT_EQ(gCliente.CliRagsocEstesa.trimmed(), "");
    EXPECT_EQ(gCliente.NomeVideo, "");
    EXPECT_EQ(gCliente.CliAbbinamento, 9) << "a missing code leaves the pairing alone";
    EXPECT_EQ(gCliente.CliIndirizzo.trimmed(), "Via Roma 1");
}

TEST_F(ClientiTest, NextCodeIsTheHighestBelowTheLimitPlusOne)
{
    struct Caso {
        const char* nome;
        QList<qint32> codici;
        qint32 atteso;
    };
    // Codes from 9999999 up are ignored in the search. From 4, 9999999 and 12000000 the highest
    // one considered is 4, which gives 5. The limit itself can still be handed out, as 9999998
    // plus one.
    const QList<Caso> casi{
        {"empty table", {}, 1},
        {"highest plus one", {1, 5, 3}, 6},
        {"only the limit", {9999999}, 1},
        {"codes at and above the limit are passed over", {4, 9999999, 12000000}, 5},
        {"just below the limit", {9999998}, 9999999},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        gDbOperativo.Execute("DELETE FROM dati.Clienti");
        for (qint32 c : caso.codici) cliente(c, "X");
        EXPECT_EQ(ProssimoCodiceCliente(), caso.atteso);
    }
}

TEST(RegoleCliente, ShownNameClosedClientAndVisitMask)
{
    struct CasoNome {
        QString ragsoc, gruppo, atteso;
    };
    for (const auto& c : QList<CasoNome>{{"  Rossi  ", "", "Rossi"},
                                        {"Rossi", "   ", "Rossi"},
                                        {" Rossi ", " 15 ", "Rossi >15"}})
        EXPECT_EQ(NomeVideoCliente(c.ragsoc, c.gruppo), c.atteso) << c.ragsoc.toStdString();

    // The closed mark is five Z; a trailing blank does not matter, but four Z are not enough.
    EXPECT_TRUE(ClienteChiuso("ZZZZZ"));
    EXPECT_TRUE(ClienteChiuso("ZZZZZ "));
    EXPECT_FALSE(ClienteChiuso(""));
    EXPECT_FALSE(ClienteChiuso("ZZZZ"));
    EXPECT_FALSE(ClienteChiuso("AAAAA"));

    EXPECT_EQ(NumeroGruppo(" 12 "), 12);
    EXPECT_EQ(NumeroGruppo(" "), 0);

    QList<bool> mesi(12, false);
    // With no month chosen, the mask is twelve blanks and an "S" in the thirteenth place, which
    // marks the visits as not defined.
    EXPECT_EQ(MascheraVisite(mesi), QString(12, ' ') + "S");
    mesi[0] = mesi[11] = true;
    const QString m = MascheraVisite(mesi);
    // Position n stands for month n: January and December give an "S" at 1 and 12 with ten blanks
    // between, and no thirteenth character.
    EXPECT_EQ(m, "S          S");
    EXPECT_TRUE(MeseVisita(m, 1));
    EXPECT_FALSE(MeseVisita(m, 2));
    EXPECT_TRUE(MeseVisita(m, 12));
    EXPECT_FALSE(MeseVisita(m, 13));
    EXPECT_FALSE(VisiteNonDefinite(m));
    // An empty list of months counts as no month chosen, so callers need not pad it to twelve.
    EXPECT_TRUE(VisiteNonDefinite(MascheraVisite({})));
    EXPECT_FALSE(MeseVisita("", 1)) << "a row never saved may hold nothing";
    // Another program's mark chooses the month as "S" does; only a blank leaves it out.
    for (const char* maschera : {"X", "s", "1", "*"}) EXPECT_TRUE(MeseVisita(maschera, 1)) << maschera;
    // The mask may be shorter than twelve characters: in " X" the first place is blank and the
    // second is marked.
    EXPECT_FALSE(MeseVisita(" X", 1));
    EXPECT_TRUE(MeseVisita(" X", 2));
}

// Adds a stored and loaded client 5 as the source of the copies. The base SetUp must come first,
// since it clears the current client that LeggiCliente then fills.
struct CreaTest : ClientiTest {
    void SetUp() override
    {
        ClientiTest::SetUp();
        ASSERT_TRUE(gDbOperativo
                        .Execute("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita,"
                                 " CliCap, CliSesso, CliVisite, CliOraVisita, CliNote, CliEta, CliAbbinamento, CliUltimaVisita)"
                                 " VALUES (5, 'Rossi', ' 3 ', ' Via Po 1 ', 'Torino', '10100', 'M', 'S', '10:00', 'buono', 60, 8, ?)",
                                 {d(2020, 1, 1)})
                        .ok);
        LeggiCliente(5);
    }
    QVariant campo(qint32 codice, const char* nome)
    {
        // A bound parameter cannot stand for a column name, so the name is put into the text and
        // only the code is bound.
        return gDbOperativo.Valore(QString("SELECT %1 FROM dati.Clienti WHERE CliCodice = ?").arg(nome), {codice});
    }
};

TEST_F(CreaTest, NewNameCopiesTheCurrentClient)
{
    RispostaScriptata risposte;
    // Outer blanks, an apostrophe and double quotes together: the name has to be trimmed and still
    // reach the table with its quotes intact.
    const QString nome = "  D'Amico \"Gino\" ";
    EXPECT_EQ(CreaClientePotenziale(nome), 6);
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(campo(6, "CliRagsoc").toString(), "D'Amico \"Gino\"");
    EXPECT_EQ(campo(6, "CliRagsocEstesa").toString(), "3");
    EXPECT_EQ(campo(6, "CliIndirizzo").toString(), "Via Po 1");
    EXPECT_EQ(campo(6, "CliCap").toString(), "10100");
    EXPECT_EQ(campo(6, "CliVisite").toString(), QString("S").leftJustified(13)) << "fixed width as held";
    EXPECT_EQ(campo(6, "CliNote").toString(), "buono");
    EXPECT_EQ(campo(6, "CliEta").toInt(), 60);
    // The source has pairing 8 and a last visit in 2020, yet both stay Null in the copy: they
    // belong to the original client and are not carried over.
    EXPECT_TRUE(campo(6, "CliAbbinamento").isNull());
    EXPECT_TRUE(campo(6, "CliUltimaVisita").isNull());
    EXPECT_EQ(gCodCliente, 5) << "the current client stays the copied one";

    // The quoted name is found again: asking "No" gives its code.
    risposte.poi(MbRisposta::No, "Il cliente D'Amico \"Gino\" esiste già\nNe creo un'altro?");
    EXPECT_EQ(CreaClientePotenziale("D'Amico \"Gino\""), 6);
}

TEST_F(CreaTest, ExistingNameAsksWhatToDo)
{
    struct Caso {
        MbRisposta risposta;
        qint32 atteso;
        int righe;
    };
    // Cancel gives 0 and adds nothing, No gives the code of the client already there, and Yes adds
    // a second client with the same name under code 6.
    for (const auto& c : QList<Caso>{{MbRisposta::Cancel, 0, 1}, {MbRisposta::No, 5, 1}, {MbRisposta::Yes, 6, 2}}) {
        SCOPED_TRACE(int(c.risposta));
        // Removes the client added by an earlier case, so that the next code is 6 and the row
        // count starts from one each time.
        gDbOperativo.Execute("DELETE FROM dati.Clienti WHERE CliCodice <> 5");
        RispostaScriptata risposte;
        risposte.poi(c.risposta, "Il cliente rossi esiste già");
        EXPECT_EQ(CreaClientePotenziale("rossi "), c.atteso) << "names compare without case";
        EXPECT_EQ(risposte.ultimo().titolo, "CREAZIONE CLIENTE POTENZIALE");
        EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNoCancel);
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
        // The button pressed is also left in the global gRisposta, as its integer value.
        EXPECT_EQ(gRisposta, int(c.risposta));
        EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.Clienti").toInt(), c.righe);
    }
}

TEST_F(CreaTest, FailedWriteRollsBackAndGivesZero)
{
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.NoClienti BEFORE INSERT ON Clienti BEGIN SELECT RAISE(ABORT, 'vietato'); END").ok);
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "Errore in scrittura: Cliente non Duplicato\n");
    EXPECT_EQ(CreaClientePotenziale("Nuovo"), 0);
    EXPECT_TRUE(risposte.ultimo().testo.contains("vietato"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_TRUE(risposte.ultimo().titolo.startsWith(TitoloMessaggio(" -ERRORE N. ")));
    // Level 0 means the transaction opened for the write has been closed; one left open would
    // enclose whatever is written next.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.Clienti").toInt(), 1);
}

TEST_F(CreaTest, FailedNameLookUpIsReportedAndCreatesNothing)
{
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "Cliente non Duplicato\n");
    {
        // Reads of the name column are refused only inside this block, so the checks after it
        // query the table normally.
        LetturaNegata negata("Clienti", "CliRagsoc");
        // "Rossi" is already stored, so a look-up that worked would ask the question. The result
        // is 0 because a failed look-up must not be taken for a free name.
        EXPECT_EQ(CreaClientePotenziale("Rossi"), 0);
        EXPECT_EQ(negata.negate(), 1);
    }
    EXPECT_EQ(risposte.quanti(), 1) << "neither the question nor a second message";
    EXPECT_TRUE(risposte.ultimo().testo.contains("prohibited")) << "the engine's reason is shown";
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_TRUE(risposte.ultimo().titolo.startsWith(TitoloMessaggio(" -ERRORE N. ")));
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.Clienti").toInt(), 1);
    EXPECT_EQ(gCodCliente, 5);
}

TEST_F(ClientiTest, FirstClientOfAnEmptyTableGetsCodeOne)
{
    RispostaScriptata risposte;
    // Nothing has been loaded here, so the copy starts from a cleared record and only the name is
    // given.
    EXPECT_EQ(CreaClientePotenziale("Primo"), 1);
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = 1").toString(), "Primo");
}

TEST_F(ClientiTest, PeriodicVisitActionIsTheLowestLiveTemplateOfTheMonth)
{
    // The function takes only the month and finds the client in this global; setting it directly
    // is enough, with no row in Clienti.
    gCodCliente = 5;
    // The date is a double so that a template may carry a time of day as a fraction.
    const auto templ = [](qint32 cli, double data, const QString& azione, const QVariant& cancellato) {
        ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (?, ?, ?, ?)",
                                      {cli, data, azione, cancellato})
                        .ok);
    };
    templ(5, d(1900, 3, 1), "ZZ1", " ");
    templ(5, d(1900, 3, 1) + 0.5, "AB2", " ");  // a template with a time of day
    templ(5, d(1900, 4, 1), "DEL", "S");
    templ(5, d(2020, 5, 1), "ANN", " ");  // an appointment, not a template
    templ(5, d(1900, 6, 1), " ", " ");    // no code
    templ(6, d(1900, 7, 1), "ALT", " ");
    templ(5, d(1900, 8, 1), "NUL", QVariant());
    struct Caso {
        int mese;
        QString atteso;
    };
    // Templates are the rows dated in 1900. March has ZZ1 and AB2, and the lower code wins; April
    // is deleted, May is a real appointment, June has a blank code and July belongs to client 6.
    // August counts because a Null deletion mark means live. Months 0 and 13 give an empty text.
    for (const auto& c : QList<Caso>{{3, "AB2"}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, "NUL"}, {1, ""}, {0, ""}, {13, ""}})
        EXPECT_EQ(AzioneVisitaPeriodica(c.mese), c.atteso) << c.mese;
    EXPECT_EQ(DataUltimaVisita(), 0);
}

TEST(ListeCliente, FixedListsAreHiddenSizedAndFilled)
{
    QListWidget documenti, nazioni, tipi, agevolazioni;
    // An old entry in a visible list shows that loading empties and hides it: the count must be
    // exactly 14 and the first entry blank.
    nazioni.addItem("vecchia");
    nazioni.show();
    CaricaListeCliente(&documenti, &nazioni, &tipi, &agevolazioni);
    struct Caso {
        QListWidget* lista;
        int larghezzaTwips, altezzaTwips, voci;
        int larghezzaCodice;
        QString seconda, codiceSeconda;
    };
    const QList<Caso> casi{
        {&documenti, 3000, 1860, 8, 1, "C =Carta d'identità", "C"},
        {&nazioni, 2600, 3420, 14, 3, "IT =Italia", "IT"},
        {&tipi, 2200, 1410, 6, 1, "F=Femmina", "F"},
        {&agevolazioni, 800, 1000, 4, 2, "D ", "D"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.seconda.toStdString());
        EXPECT_FALSE(c.lista->isVisible());
        // At 15 twips to the pixel, sizes are rounded to whole pixels: 1000 twips become 67
        // pixels, or 1005 twips, hence the tolerance of 7.
        EXPECT_NEAR(c.lista->width() * 15, c.larghezzaTwips, 7);
        EXPECT_NEAR(c.lista->height() * 15, c.altezzaTwips, 7);
        ASSERT_EQ(c.lista->count(), c.voci);
        EXPECT_EQ(c.lista->item(0)->text(), "");
        EXPECT_EQ(c.lista->item(1)->text(), c.seconda);
        // The code is the first characters of the entry, trimmed: three from "IT =Italia" give
        // "IT".
        EXPECT_EQ(CodiceVoceLista(c.lista->item(1)->text(), c.larghezzaCodice), c.codiceSeconda);
    }
    EXPECT_EQ(CodiceVoceLista(agevolazioni.item(2)->text(), 2), "IB");
    EXPECT_EQ(nazioni.item(nazioni.count() - 1)->text(), "CH =Svizzera");
}

} // namespace

// The record screen reads its day, month and year boxes as the program reads every date text:
// a year of two or four digits, a day and a month of one or two.
TEST_F(ClientiTest, DateBoxesReadAsEveryDateText)
{
    struct Caso {
        const char* giorno;
        const char* mese;
        const char* anno;
        QDate attesa; // null: no date
    };
    // Two-digit years fall in either century: 55 is 1955 and 29 is 2029. Then 195, 012 and 0005
    // fail on their number of digits, 31 February because no such day exists, and the last for its
    // empty day.
    const Caso casi[] = {
        {"5", "6", "1955", QDate(1955, 6, 5)}, {"05", "06", "55", QDate(1955, 6, 5)}, {"1", "1", "29", QDate(2029, 1, 1)},
        {"12", "5", "195", QDate()},         {"012", "5", "1955", QDate()},       {"12", "0005", "1955", QDate()},
        {"31", "2", "2001", QDate()},         {"", "5", "1955", QDate()},
    };
    for (const Caso& c : casi) {
        const int data = DataDaTesti(c.giorno, c.mese, c.anno);
        // A null QDate in the table stands for the result 0, so it is never passed to DataOle.
        EXPECT_EQ(data, c.attesa.isNull() ? 0 : DataOle(c.attesa)) << c.giorno << "/" << c.mese << "/" << c.anno;
    }
    // A three-digit year fails the year check of the birth date.
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "ANNO DI NASCITA ERRATO");
    EXPECT_EQ(ControllaAnnoNascita("12", "05", "195"), kCtrlAnnoNascita);
    EXPECT_EQ(risposte.quanti(), 1);
}
