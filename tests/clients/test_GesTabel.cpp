// Code tables: the shared recordset and its states, the look-ups, and the picker-editor GesTabel
// driven with keys and clicks on TabProvincie.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesTabel.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Exercises the code tables at two levels: the functions working on the shared recordset, and the
// dialog GesTabel on top of them. Both communicate through globals: gNomeTabella names the table,
// gCodScelto and gDesScelta carry the starting values in and the chosen row out, and
// gStatoTabellaCodici tells whether the recordset is open, 0 being closed. A test therefore sets
// the globals first, then either shows GesTabel itself or queues a function in ModaleScriptata
// before MostraGesTabel.
struct GesTabelTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // Globals outlive a test, so the closed state and the blank start values are set again
        // each time.
        gStatoTabellaCodici = 0;
        // The tests count on these rows: six in all, three codes beginning with P, one with A, and
        // one description with an apostrophe. They are inserted out of order, so a sorted list
        // cannot come from the insertion order.
        for (const auto& [c, d] : {std::pair{"PV", "PAVIA"}, {"PD", "PADOVA"}, {"PA", "PALERMO"}, {"AQ", "L'AQUILA"},
                                  {"RM", "ROMA"}, {"MI", "MILANO"}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabProvincie (Codice, Descrizione) VALUES (?, ?)", {c, d}).ok);
        gNomeTabella = "TabProvincie";
        gCodScelto.clear();
        gDesScelta.clear();
    }
    // Runs before the fixture's members are destroyed, so the shared recordset is closed while the
    // test data still exists.
    void TearDown() override { ChiudiTabellaCodici(); }

    static QLineEdit* box(QWidget* s, const char* nome) { return s->findChild<QLineEdit*>(nome); }
    static QListWidget* lista(QWidget* s) { return s->findChild<QListWidget*>("Lista"); }
    static QPushButton* bottone(QWidget* s, const QString& nome) { return s->findChild<QPushButton*>(nome); }
    // Returns the lines exactly as shown, trailing blanks included, so comparisons have to add the
    // padding.
    static QStringList righe(QWidget* s)
    {
        QStringList r;
        for (int i = 0; i < lista(s)->count(); ++i) r << lista(s)->item(i)->text();
        return r;
    }
    // Selects the whole text of the box and types the text in its place.
    static void digita(QLineEdit* b, const QString& testo)
    {
        b->setFocus();
        b->selectAll();
        // keyClicks with an empty text sends no key, so the selected text has to be deleted
        // explicitly.
        if (testo.isEmpty()) QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, testo);
        // Lets work posted by the edit run before the test looks at the list and the buttons.
        QApplication::processEvents();
    }
    static int conta(const QString& sql, const QVariantList& v = {}) { return gDbOperativo.Valore(sql, v, -1).toInt(); }
};
} // namespace

// True means the code is refused. A blank code is refused only when it is obligatory, and blanks
// alone count as blank; a code that is not blank is looked up either way.
TEST_F(GesTabelTest, CodiceNonValidoCases)
{
    struct Caso {
        QString codice;
        bool obbligatorio;
        bool atteso;
        QString descrizione;  // gDesTrovata afterwards
    };
    const Caso casi[] = {
        {"", false, false, "PRIMA"},    // blank: not looked up, gDesTrovata as it was
        {"  ", true, true, "PRIMA"},
        {"PV", false, false, "PAVIA"},
        {"pv", true, false, "PAVIA"},   // without regard to case
        {"XX", false, true, ""},
    };
    for (const Caso& c : casi) {
        // A marker in place of the old description: "PRIMA" afterwards means it was not touched,
        // while an empty text means the search ran and found nothing.
        gDesTrovata = "PRIMA";
        gCodScelto = c.codice;
        EXPECT_EQ(CodiceNonValido(c.obbligatorio), c.atteso) << c.codice.toStdString();
        EXPECT_EQ(gDesTrovata, c.descrizione) << c.codice.toStdString();
        // The look-up closes the table again, whether or not the code was found.
        EXPECT_EQ(gStatoTabellaCodici, 0);
    }
}

TEST_F(GesTabelTest, LookUpStatesAndDescriptionMatchOnSeventeenCharacters)
{
    // Makes ROMA merely the beginning of a description, so the search that follows shows that a
    // partial match does not count.
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE TabProvincie SET Descrizione = 'ROMANIA' WHERE Codice = 'RM'").ok);
    CercaCodice("ROMA", 2);
    EXPECT_EQ(gStatoTabellaCodici, kCodiceNonTrovato);
    // A failed search also empties the code found, so no earlier result is left behind.
    EXPECT_EQ(gCodTrovato, "");
    CercaCodice("ROMANIA", 2);
    EXPECT_EQ(gStatoTabellaCodici, kTabellaAperta) << "state 9 reopens the table";
    EXPECT_EQ(gCodTrovato, "RM");
    // A second open in the same mode keeps the recordset where it stands.
    ApriTabellaCodici(1);
    // Still on RM and still on the index used by the description search: opening again neither
    // rewinds nor changes the order.
    EXPECT_EQ(gRsTabellaCodici.campo(0).toString(), "RM");
    EXPECT_EQ(gRsTabellaCodici.indice(), "secondaria");
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE TabProvincie SET Descrizione = 'ABCDEFGHIJKLMNOPQ-UNO' WHERE Codice = 'PV'").ok);
    // A to Q are the 17 characters compared. The two texts part only at the 19th, U against D, so
    // they count as equal.
    CercaCodice("ABCDEFGHIJKLMNOPQ-DUE", 2);
    EXPECT_EQ(gCodTrovato, "PV") << "equal on the first 17 characters";
    ChiudiTabellaCodici();
    EXPECT_EQ(gStatoTabellaCodici, 0);
    // Set by hand, with no recordset open, to show that closing also clears the state of a failed
    // load.
    gStatoTabellaCodici = kCaricamentoFallito;
    ChiudiTabellaCodici();
    EXPECT_EQ(gStatoTabellaCodici, 0);
}

TEST_F(GesTabelTest, UnknownOrMissingTableAsksRetryAndEndsClosed)
{
    struct Caso {
        QString tabella;
        bool elimina;
    };
    // The order matters: the first case leaves TabProvincie alone, and the second drops it. The
    // first name begins with a real table, but the whole text has to be taken as one unknown name.
    for (const Caso& c : {Caso{"TabProvincie; DROP TABLE Clienti", false}, Caso{"TabProvincie", true}}) {
        if (c.elimina) ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.TabProvincie").ok);
        risposte.azzera();
        // Retry leads to one more attempt, which fails again and asks again; Cancel ends the loop.
        // That makes two questions.
        risposte.poi(MbRisposta::Retry, "ERRORE IN APERTURA TABELLA " + c.tabella + "\n").poi(MbRisposta::Cancel);
        gNomeTabella = c.tabella;
        ApriTabellaCodici(1);
        EXPECT_EQ(gStatoTabellaCodici, 0);
        ASSERT_EQ(risposte.quanti(), 2);
        EXPECT_EQ(risposte.ultimo().titolo, "ERRORE APERTURA TABELLA");
        EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::RetryCancel);
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
        EXPECT_EQ(gRisposta, int(MbRisposta::Cancel));
    }
    // The statement after the semicolon in the first name was not carried out.
    EXPECT_TRUE(gDbOperativo.EsisteTabella("Clienti"));
}

// Unlike ApriTabellaCodici alone, which ends at 0, the failure stays in the state here so that the
// caller can tell it from a normal exit. TearDown clears it.
TEST_F(GesTabelTest, FailedLoadIsNotShownAndLeavesTheStartCode)
{
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.TabProvincie").ok);
    risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA TABELLA TabProvincie");
    ModaleScriptata modali;
    gCodScelto = "PV";
    MostraGesTabel();
    EXPECT_EQ(gStatoTabellaCodici, kCaricamentoFallito);
    // The load comes before the showing, so a failed one ends without any dialog.
    EXPECT_TRUE(modali.mostrate().isEmpty());
    EXPECT_EQ(gCodScelto, "PV");
}

TEST_F(GesTabelTest, OpensOnStartCodeAndConfirmHandsTheRowBack)
{
    ModaleScriptata modali;
    gCodScelto = "PV";
    // MostraGesTabel returns only when the dialog is finished, so the steps to carry out inside it
    // have to be queued beforehand.
    modali.poi([](QDialog* d) {
        Attiva(d);
        EXPECT_EQ(d->windowTitle(), "GESTIONE Provincie");
        EXPECT_TRUE(box(d, "CodTab")->isVisible());
        EXPECT_FALSE(box(d, "DescTab")->isVisible());
        EXPECT_EQ(box(d, "CodTab")->text(), "PV");
        EXPECT_EQ(box(d, "CodTab")->maxLength(), 2);
        // Opening on a start code already filters the list. The code is followed by the
        // description and 25 blanks of padding.
        EXPECT_EQ(righe(d), QStringList{"PV - PAVIA" + QString(25, ' ')});
        EXPECT_TRUE(bottone(d, "cmdRt(0)")->isVisible());
        EXPECT_EQ(bottone(d, "cmdRt(1)")->text(), "&GESTISCI");
        Clicca(d, "cmdRt(0)");
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    MostraGesTabel();
    EXPECT_EQ(gCodScelto, "PV");
    // gDesScelta was blank on entry, so this text comes from the row found.
    EXPECT_EQ(gDesScelta, "PAVIA");
    // Confirming closes the recordset, so the next caller starts from the closed state.
    EXPECT_EQ(gStatoTabellaCodici, 0);
}

// The number of matches decides the buttons. Several lines offer to go into the list, one line
// offers confirming and editing, none offers inserting. "A" finds just AQ, so an incomplete code
// is enough to confirm when it has a single match.
TEST_F(GesTabelTest, ButtonsFollowTheMatchesOfTheCodeSearch)
{
    struct Caso {
        QString testo;
        int righe;
        bool conferma;
        QString secondo;  // caption of cmdRt(1), "" hidden
    };
    const Caso casi[] = {
        {"P", 3, false, "&X SELEZIONA"},
        {"pd", 1, true, "&GESTISCI"},
        {"ZZ", 0, false, "&INSERISCI"},
        {"A", 1, true, "&GESTISCI"},
    };
    // One dialog serves all the cases, so each one also checks that the buttons left by the
    // previous case are changed.
    GesTabel s;
    MostraEAttiva(&s);
    EXPECT_EQ(lista(&s)->count(), 6) << "an empty code box lists every row";
    for (const Caso& c : casi) {
        digita(box(&s, "CodTab"), c.testo);
        EXPECT_EQ(box(&s, "CodTab")->text(), c.testo.toUpper()) << "letters become upper case";
        EXPECT_EQ(lista(&s)->count(), c.righe) << c.testo.toStdString();
        EXPECT_EQ(bottone(&s, "cmdRt(0)")->isVisible(), c.conferma) << c.testo.toStdString();
        EXPECT_EQ(bottone(&s, "cmdRt(1)")->isVisible() ? bottone(&s, "cmdRt(1)")->text() : "", c.secondo)
            << c.testo.toStdString();
    }
}

// Leaving an empty box with Enter or Tab swaps the two search boxes, and the list changes its key
// along with them.
TEST_F(GesTabelTest, EmptyBoxLeftSwitchesBetweenCodeAndDescription)
{
    GesTabel s;
    MostraEAttiva(&s);
    QLineEdit* cod = box(&s, "CodTab");
    QLineEdit* des = box(&s, "DescTab");
    digita(cod, "");
    QTest::keyClick(cod, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(des->isVisible());
    EXPECT_FALSE(cod->isVisible());
    EXPECT_TRUE(des->hasFocus());
    const QStringList r = righe(&s);
    // Fatal, because first() and last() need rows. By description the order runs from L'AQUILA to
    // ROMA, while by code the first would also be AQ but the last RM.
    ASSERT_EQ(r.size(), 6);
    EXPECT_TRUE(r.first().startsWith("L'AQUILA")) << "description first, in description order";
    EXPECT_TRUE(r.first().endsWith(" - AQ"));
    EXPECT_TRUE(r.last().startsWith("ROMA"));
    QTest::keyClick(des, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(cod->isVisible());
    EXPECT_FALSE(des->isVisible());
}

TEST_F(GesTabelTest, DescriptionSearchWithApostropheAndTakingALine)
{
    ModaleScriptata modali;
    // With a blank code and a description given, the dialog opens on the description box. The
    // apostrophe has to reach the search as ordinary text.
    gDesScelta = "L'AQ";
    modali.poi([](QDialog* d) {
        Attiva(d);
        EXPECT_TRUE(box(d, "DescTab")->isVisible());
        EXPECT_EQ(righe(d).size(), 1);
        Clicca(d, "cmdRt(0)");  // one line under a non-blank text: confirms
        return d->result();
    });
    MostraGesTabel();
    EXPECT_EQ(gCodScelto, "AQ");
    EXPECT_EQ(gDesScelta, "L'AQUILA");

    // The confirmed row was handed back in these globals and would otherwise be the starting value
    // of the next dialog.
    gDesScelta.clear();
    gCodScelto.clear();
    GesTabel s;
    MostraEAttiva(&s);
    digita(box(&s, "CodTab"), "P");
    ASSERT_EQ(lista(&s)->count(), 3);
    ASSERT_EQ(bottone(&s, "cmdRt(1)")->text(), "&X SELEZIONA");
    Clicca(&s, "cmdRt(1)");  // into the list
    EXPECT_TRUE(lista(&s)->hasFocus());
    // The same button leads both ways: its caption changes with the focus, from selecting in the
    // list to going back to the search.
    EXPECT_EQ(bottone(&s, "cmdRt(1)")->text(), "&X RICERCA");
    // Enter takes the chosen line into the box, which lists again from it.
    lista(&s)->setCurrentRow(2);
    QTest::keyClick(lista(&s), Qt::Key_Return);
    QApplication::processEvents();
    // The third of PA, PD and PV was chosen, and only its code goes into the box, not the whole
    // line.
    EXPECT_EQ(box(&s, "CodTab")->text(), "PV");
    EXPECT_TRUE(box(&s, "CodTab")->hasFocus());
    EXPECT_EQ(lista(&s)->count(), 1);
}

TEST_F(GesTabelTest, SearchTextWithWildcardsFindsOnlyTheRowsHoldingIt)
{
    // The rows come in pairs that differ just where a wildcard would match: 10% beside 10X, and
    // RATA_1 beside RATAX1.
    for (const auto& [c, d] : {std::pair{"A1", "RATA 10%"}, {"A2", "RATA 10X"}, {"A3", "RATA_1"}, {"A4", "RATAX1"},
                               {"A5", "RATA 10% FISSA"}})
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabModalita (Codice, Descrizione) VALUES (?, ?)", {c, d}).ok);
    gNomeTabella = "TabModalita";
    struct Caso {
        QString testo;
        QStringList codici;
    };
    // Read as a pattern, "RATA_" would match all five rows; read as plain text it finds A3. The
    // apostrophe finds nothing, yet the call must still succeed.
    const Caso casi[] = {{"RATA 10%", {"A1", "A5"}}, {"RATA_", {"A3"}}, {"RATA'", {}}};
    for (const Caso& c : casi) {
        const ElencoCodici e = ElencoTabellaCodici(c.testo, true);
        ASSERT_TRUE(e.ok);
        QStringList codici;
        // In description order the code stands at the end of the line, padded, so it is cut from
        // the right and trimmed.
        for (const QString& r : e.righe) codici << r.right(gLungCodice).trimmed();
        // The lines arrive in description order, while the expected codes are written in code
        // order.
        codici.sort();
        EXPECT_EQ(codici, c.codici) << c.testo.toStdString();
    }
}

TEST_F(GesTabelTest, InsertEditAndDeleteThroughTheEditingPanel)
{
    GesTabel s;
    MostraEAttiva(&s);
    // Insert a code that does not exist.
    digita(box(&s, "CodTab"), "XY");
    // The same button opens the panel for a new code and for an existing one; what the search
    // found decides which.
    Clicca(&s, "cmdRt(1)");
    QWidget* p2 = s.findChild<QWidget*>("Picture2");
    ASSERT_TRUE(p2->isVisible());
    EXPECT_FALSE(s.findChild<QWidget*>("Picture1")->isVisible());
    EXPECT_EQ(box(&s, "Cod2")->text(), "XY");
    EXPECT_EQ(box(&s, "Des2")->text(), "");
    // A code not stored yet cannot be deleted, so the button appears only once the row exists.
    EXPECT_FALSE(bottone(&s, "CmdT(2)")->isVisible());
    QTest::keyClicks(box(&s, "Des2"), "nuova");
    Clicca(&s, "CmdT(0)");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabProvincie WHERE Codice = 'XY'").toString(), "NUOVA");
    EXPECT_FALSE(p2->isVisible());
    // After the save the list is filled again from the code still in the search box, so the new
    // row shows at once.
    EXPECT_EQ(righe(&s), QStringList{"XY - NUOVA" + QString(25, ' ')});
    EXPECT_EQ(bottone(&s, "cmdRt(1)")->text(), "&GESTISCI");

    // Edit it.
    Clicca(&s, "cmdRt(1)");
    EXPECT_EQ(box(&s, "Des2")->text(), "NUOVA");
    EXPECT_TRUE(bottone(&s, "CmdT(2)")->isVisible());
    digita(box(&s, "Des2"), "CAMBIATA");
    Clicca(&s, "CmdT(0)");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabProvincie WHERE Codice = 'XY'").toString(), "CAMBIATA");
    // Six rows from SetUp and the inserted one: the second save changed that row instead of adding
    // another.
    EXPECT_EQ(conta("SELECT count(*) FROM TabProvincie"), 7);

    // Delete: No keeps it, Yes removes it.
    for (MbRisposta r : {MbRisposta::No, MbRisposta::Yes}) {
        // No comes first because Yes removes the row that both cases need.
        risposte.azzera();
        risposte.poi(r, "Elimino il codice XY ?");
        Clicca(&s, "cmdRt(1)");
        Clicca(&s, "CmdT(2)");
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, "ELIMINAZIONE RECORD");
        EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
        EXPECT_EQ(conta("SELECT count(*) FROM TabProvincie WHERE Codice = 'XY'"), r == MbRisposta::Yes ? 0 : 1);
    }
    // XY is still in the search box, so after the deletion the search finds nothing and inserting
    // is offered again.
    EXPECT_EQ(lista(&s)->count(), 0);
    EXPECT_EQ(bottone(&s, "cmdRt(1)")->text(), "&INSERISCI");
}

// CodiceISO is not passed to the save. A save that replaced the whole row would lose IT, so the
// existing row has to be updated in place.
TEST_F(GesTabelTest, SaveKeepsTheOtherFieldsOfTheRow)
{
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabNazioni (Codice, Descrizione, CodiceISO) VALUES ('086', 'ITALIA', 'IT')").ok);
    gNomeTabella = "TabNazioni";
    ASSERT_TRUE(SalvaCodiceTabella("086", "ITALIA REP.").ok);
    // The save leaves closing the shared recordset to its caller.
    ChiudiTabellaCodici();
    EXPECT_EQ(gDbOperativo.Valore("SELECT CodiceISO FROM TabNazioni WHERE Codice = '086'").toString(), "IT");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabNazioni WHERE Codice = '086'").toString(), "ITALIA REP.");
}

TEST_F(GesTabelTest, RefusedWriteIsShownAndKeepsWhatWasTyped)
{
    // The trigger aborts each UPDATE on the table, and its text becomes the error message the user
    // has to see. Reads still work, so the dialog can open on the row.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.NoUpd BEFORE UPDATE ON TabProvincie "
                                     "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END").ok);
    risposte.poi(MbRisposta::Ok, "scrittura rifiutata");
    GesTabel s;
    MostraEAttiva(&s);
    digita(box(&s, "CodTab"), "PV");
    Clicca(&s, "cmdRt(1)");
    digita(box(&s, "Des2"), "ALTRO");
    Clicca(&s, "CmdT(0)");
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE");
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    // The panel stays open with the typed text, so the user can try again without retyping.
    EXPECT_TRUE(s.findChild<QWidget*>("Picture2")->isVisible());
    EXPECT_EQ(box(&s, "Des2")->text(), "ALTRO");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabProvincie WHERE Codice = 'PV'").toString(), "PAVIA");
    // The refused write must not leave a transaction open, or later writes would end up inside it.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(GesTabelTest, ExitHandsBackTheTypedCodeOrNothing)
{
    struct Caso {
        QString codiceIniziale;
        QString descrizioneIniziale;
        QString codice;
    };
    // AB is not a province but was in the code box, so it comes back unchecked. A text in the
    // description box is not a code, so that case returns both values blank.
    const Caso casi[] = {{"AB", "", "AB"}, {"", "PAV", ""}};
    for (const Caso& c : casi) {
        ModaleScriptata modali;
        gCodScelto = c.codiceIniziale;
        gDesScelta = c.descrizioneIniziale;
        modali.poi([](QDialog* d) {
            Attiva(d);
            Clicca(d, "cmdRt(2)");
            return d->result();
        });
        MostraGesTabel();
        EXPECT_EQ(gCodScelto, c.codice);
        EXPECT_EQ(gDesScelta, "");
    }
}

TEST_F(GesTabelTest, LongListQuestionIsAskedOncePerLoad)
{
    // The case counts are exact, so rows already in the table have to go first.
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM TabModalita").ok);
    const QString cifre = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Caso {
        int righeTabella;
        MbRisposta risposta;  // Ok: no question expected
        int righeLista;
    };
    // The limit is 300: exactly 300 rows are listed without a question and 301 ask. No cuts the
    // list to 300, Yes shows all 305.
    const Caso casi[] = {{300, MbRisposta::Ok, 300}, {301, MbRisposta::No, 300}, {305, MbRisposta::Yes, 305}};
    // Kept outside the loop because the rows add up: the second case inserts one more and the
    // third four more.
    int inserite = 0;
    gNomeTabella = "TabModalita";
    for (const Caso& c : casi) {
        // Inserts in a single transaction and stops at the first error, which the assertion then
        // sees. Codes count in base 36: number 300 is 8 * 36 + 12, giving "8C".
        ASSERT_TRUE(InTransazione([&]() {
                        EsitoDb e;
                        for (; e && inserite < c.righeTabella; ++inserite)
                            e = gDbOperativo.Execute("INSERT INTO TabModalita (Codice, Descrizione) VALUES (?, 'M')",
                                                     {QString(cifre[inserite / 36]) + cifre[inserite % 36]});
                        return e;
                    }).ok);
        risposte.azzera();
        if (c.risposta != MbRisposta::Ok) risposte.poi(c.risposta, "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?");
        // A new dialog for each case means a new load, so the answer given in the previous case
        // does not carry over.
        GesTabel s;
        MostraEAttiva(&s);
        EXPECT_EQ(lista(&s)->count(), c.righeLista) << c.righeTabella;
        // Later fillings keep the answer without asking.
        digita(box(&s, "CodTab"), "0");
        digita(box(&s, "CodTab"), "");
        // Emptying the box lists the whole table again, which is where a forgotten answer would
        // bring the question back or change the number of lines.
        EXPECT_EQ(lista(&s)->count(), c.righeLista) << c.righeTabella;
        EXPECT_EQ(risposte.quanti(), c.risposta == MbRisposta::Ok ? 0 : 1) << c.righeTabella;
        if (risposte.quanti()) {
            EXPECT_EQ(risposte.ultimo().titolo, "ELENCO LUNGO");
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
        }
    }
}

// More provinces than the list shows: the row at its bottom edge is whole, and a row is seen
// whole across (no scrolling sideways to read a description).
TEST_F(GesTabelTest, TheListShowsWholeRowsDownAndAcross)
{
    // Adds 30 codes, ZA0 to ZZ0 and then ZA1 to ZD1, each with 25 times the letter W, one of the
    // widest, to put the width to the test.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabProvincie (Codice, Descrizione) VALUES (?, ?)",
                                         {QString("Z%1").arg(QChar('A' + i % 26)) + QString::number(i / 26), QString(25, QChar('W'))})
                        .ok);
    ModaleScriptata modali;
    modali.poi([](QDialog* d) -> int {
        Attiva(d);
        QListWidget* l = lista(d);
        EXPECT_GT(l->count(), 12);
        const QRect vista = l->viewport()->rect();
        // 0 checks the list as it opens, 1 after scrolling to the end, since a row can be cut off
        // in either position.
        for (const int dove : {0, 1}) {
            if (dove == 1) l->scrollToBottom();
            QApplication::processEvents();
            // Finds the row under the last pixel line of the viewport; if its rectangle ends lower
            // than that, the row is cut.
            const QModelIndex ultima = l->indexAt(QPoint(2, vista.bottom()));
            EXPECT_TRUE(ultima.isValid());
            // A plain check and an if, because the fatal assertions of GoogleTest can be used only
            // in functions returning void and this lambda returns int.
            if (ultima.isValid()) EXPECT_LE(l->visualRect(ultima).bottom(), vista.bottom()) << (dove ? "scrolled to the end" : "at the top");
        }
        // The widest line has to fit in the viewport, otherwise the list would need to scroll
        // sideways.
        EXPECT_LE(l->sizeHintForColumn(0), vista.width());
        return 0;
    });
    MostraGesTabel();
}
