// The client record screen: the code box, the numbered checks on leaving a box with their
// messages and the focus given back, the shared-code list, homonyms and Ctrl+R.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/ui/GesCliC.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Client 1 has a VAT number and a fiscal code and client 2 has neither, so duplicates are provoked
// by typing the data of 1 into the record of 2. With codes 1 and 2 taken, the next new code is 3.
struct GesCliCTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QList<QList<qint32>> condivisi;
    GesCliC::MostraCondivisi prima;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gIniComune = dati.iniComune();
        InstallaGestoreTasti();
        PulisciCliente();
        ApriClienti();
        for (const auto& [cod, nome, piva, cf] :
             {std::tuple{1, "ROSSI MARIO", "01234567890", "RSSMRA80A01H501U"}, {2, "BIANCHI ANNA", "", ""}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliPartitaIva, CliCodiceFiscale, "
                                             "CliRagsocEstesa) VALUES (?, ?, ?, ?, ' ')",
                                             {cod, nome, piva, cf})
                            .ok);
        // The hook records the codes instead of opening a list. Each call appends one list, so the
        // size of condivisi is the number of times the screen found shared data.
        prima = GesCliC::impostaMostraCondivisi([this](QWidget*, const QString&, const QList<ClienteTrovato>& c) {
            QList<qint32> codici;
            for (const auto& t : c) codici << t.codice;
            condivisi << codici;
        });
    }
    void TearDown() override
    {
        // The hook is static and the lambda holds this fixture's address, so the previous one must
        // go back before the fixture is destroyed.
        GesCliC::impostaMostraCondivisi(prima);
        ChiudiClienti();
    }
    // Leaves the box with Tab, unless a full box already moved on by itself.
    void lascia(QLineEdit* b)
    {
        // Taken before the events run. A box filled to its maximum length moves the focus on by
        // itself, and a Tab sent after that would leave a box the test never meant to leave.
        const bool pieno = b->maxLength() == b->text().size();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        // The focus is checked too: if pending events have already taken it elsewhere, pressing
        // Tab in b would run its check a second time.
        if (!pieno && QApplication::focusWidget() == b) QTest::keyClick(b, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};
} // namespace

TEST_F(GesCliCTest, CodeBoxLeftAtZeroGivesTheNextCode)
{
    gCodCliente = 0;
    GesCliC s;
    MostraEAttiva(&s);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(0));
    EXPECT_TRUE(s.cmdI(3)->isVisible());
    // The box still holds 0, which asks for a new client: codes 1 and 2 exist, so the screen takes
    // 3, locks the box and moves to box 1.
    lascia(s.txt(0));
    EXPECT_EQ(s.stato(), GesCliC::Stato::Nuovo);
    EXPECT_EQ(s.txt(0)->text(), "3");
    EXPECT_EQ(gCodCliente, 3);
    EXPECT_EQ(s.windowTitle(), "INSERIMENTO ANAGRAFICHE");
    EXPECT_EQ(s.cmdI(0)->text(), "&INSERISCI");
    EXPECT_FALSE(s.cmdI(2)->isVisible());
    EXPECT_FALSE(s.cmdI(4)->isVisible());
    EXPECT_FALSE(s.txt(0)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
}

TEST_F(GesCliCTest, UnknownTypedCodeAsksAndOpenedWithAClientShowsIt)
{
    gCodCliente = 0;
    {
        GesCliC s;
        MostraEAttiva(&s);
        risposte.poi(MbRisposta::No, "CODICE  55  INESISTENTE: LO VUOI INSERIRE");
        ScriviDopoIlFuoco(s.txt(0), "55");
        lascia(s.txt(0));
        // The refused code stays in the box with the focus, which is why the second call to lascia
        // can ask again without retyping 55.
        EXPECT_EQ(s.stato(), GesCliC::Stato::Inattivo);
        EXPECT_EQ(QApplication::focusWidget(), s.txt(0));
        EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE");
        risposte.poi(MbRisposta::Yes);
        lascia(s.txt(0));
        // A typed code that is accepted gives state Modifica, not Nuovo, although no such client
        // exists. The save button still says INSERISCI and the deletion stays hidden, so the state
        // alone does not tell whether a row is there.
        EXPECT_EQ(s.stato(), GesCliC::Stato::Modifica);
        EXPECT_EQ(gCodCliente, 55);
        EXPECT_EQ(s.windowTitle(), "VARIAZIONE ANAGRAFICHE");
        EXPECT_EQ(s.cmdI(0)->text(), "&INSERISCI");
        EXPECT_FALSE(s.cmdI(2)->isVisible());
    }
    // The client must be current before the screen is shown: a nonzero code makes it open on the
    // record, with the code box locked and the focus on box 1.
    gCodCliente = 1;
    GesCliC s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "VARIAZIONE ANAGRAFICHE");
    EXPECT_EQ(s.txt(3)->text(), "ROSSI MARIO");
    EXPECT_FALSE(s.txt(0)->isEnabled());
    EXPECT_FALSE(s.cmdI(3)->isVisible());
    EXPECT_TRUE(s.cmdI(2)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
}

TEST_F(GesCliCTest, ChecksShowTheirNumberedMessageAndGiveTheFocusBack)
{
    struct Caso {
        int box;
        QString testo;
        int numero;
        QString messaggio;
        int focus;
    };
    // The values fail in different ways: a fiscal code of 14 characters instead of 16, a VAT
    // number of 4 digits instead of 11, codes that are in no table, and a day and a month just
    // past their range. In each case the error number is the box number.
    const Caso casi[] = {
        {1, "RSSMRA80A01H50", 1, "CODICE FISCALE ERRATO O ESISTENTE", 1},
        {2, "0123", 2, "PARTITA IVA ERRATA O ESISTENTE", 2},
        {6, "Q", 6, "SESSO ERRATO O NON INDICATO", 6},
        {10, "XX", 10, "NAZIONALITA' INESISTENTE", 10},
        {11, "ZZ", 11, "AGEVOLAZIONE INESISTENTE", 11},
        {14, "32", 14, "GIORNO DI NASCITA ERRATO", 14},
        {15, "13", 15, "MESE DI NASCITA ERRATO", 15},
        {18, "Q", 18, "TIPO DOCUMENTO ERRATO", 18},
        {9, "QQ", 9, "PROVINCIA ERRATA", 9},
    };
    gCodCliente = 2;
    GesCliC s;
    MostraEAttiva(&s);
    for (const Caso& c : casi) {
        // The count restarts for each case, so the assertion below means exactly one message: a
        // check run twice, or a second check set off by the focus coming back, would fail.
        risposte.azzera();
        risposte.poi(MbRisposta::Ok, c.messaggio);
        ScriviDopoIlFuoco(s.txt(c.box), c.testo);
        lascia(s.txt(c.box));
        ASSERT_EQ(risposte.quanti(), 1) << c.messaggio.toStdString();
        EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. " + QString::number(c.numero));
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        EXPECT_EQ(QApplication::focusWidget(), s.txt(c.focus)) << c.messaggio.toStdString();
        // The wrong value is removed before the next case takes the focus. Otherwise leaving this
        // box again would show its message a second time, inside the count of the next case.
        s.txt(c.box)->clear();
        s.txt(c.focus)->setFocus();
        QApplication::processEvents();
    }
    // Birth date 31/02/2001: day and month pass, the year fails and the focus goes to the day.
    risposte.azzera();
    risposte.poi(MbRisposta::Ok, "ANNO DI NASCITA ERRATO");
    ScriviDopoIlFuoco(s.txt(14), "31");
    ScriviDopoIlFuoco(s.txt(15), "02");
    ScriviDopoIlFuoco(s.txt(16), "2001");
    lascia(s.txt(16));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 16");
    EXPECT_EQ(QApplication::focusWidget(), s.txt(14));
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GesCliCTest, SharedVatNumberListsTheOtherClientAndPutsBackTheStoredValue)
{
    gCodCliente = 2;
    GesCliC s;
    MostraEAttiva(&s);
    risposte.poi(MbRisposta::Ok, "PARTITA IVA ERRATA O ESISTENTE");
    // Eleven digits fill the box: the focus moves on by itself and the check runs.
    ScriviDopoIlFuoco(s.txt(2), "01234567890");
    ASSERT_EQ(condivisi.size(), 1);
    EXPECT_EQ(condivisi.first(), QList<qint32>{1});
    // The typed number is dropped and the box goes back to what client 2 has stored, which is
    // empty.
    EXPECT_EQ(s.txt(2)->text(), "") << "state edit: the client's stored value";
    EXPECT_EQ(gCodCliente, 2);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(2));
    // Its own fiscal code is no duplicate for client 1.
    EXPECT_EQ(ControllaCodiceFiscale("RSSMRA80A01H501U", 1), 0);
    // An empty code returns 0, the value for no error, so clients without a fiscal code are not
    // duplicates of one another.
    EXPECT_EQ(ControllaCodiceFiscale("", 2), 0);
}

TEST_F(GesCliCTest, SharedFiscalCodeShowsTheClientListScreenAndKeepsTheClientOnScreen)
{
    GesCliC::impostaMostraCondivisi({}); // the program's own list screen
    gCodCliente = 2;
    GesCliC s;
    MostraEAttiva(&s);
    QStringList righe;
    ModaleScriptata modali;
    // The list screen is modal and opens while box 1 is being left, so what to do in it has to be
    // queued beforehand.
    modali.poi([&](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>();
        for (int i = 0; lista && i < lista->count(); ++i) righe << lista->item(i)->text();
        // Choosing the other client there must not replace the one on the screen.
        if (lista && lista->count() > 0) QTest::keyClick(lista, Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    // The start of the message is enough here. The numbered-checks test covers the full wording.
    risposte.poi(MbRisposta::Ok, "CODICE FISCALE");
    ScriviDopoIlFuoco(s.txt(1), "RSSMRA80A01H501U");
    lascia(s.txt(1));
    EXPECT_EQ(modali.mostrate(), QStringList{"EleCli"});
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(CodiceDaRigaEleCli(righe.first()), 1);
    EXPECT_TRUE(righe.first().contains("ROSSI MARIO"));
    EXPECT_EQ(gCodCliente, 2);
    // The screen's own focusWidget is asked, not the application's: it names the box that has the
    // focus within this window even if the window is not active after the modal list has closed.
    EXPECT_EQ(s.focusWidget(), s.txt(1));
}

TEST_F(GesCliCTest, HomonymAnsweredNoPutsBackTheNameYesAcceptsIt)
{
    gCodCliente = 2;
    GesCliC s;
    MostraEAttiva(&s);
    // Nothing follows "squadra = " because client 1 was inserted without a group.
    risposte.poi(MbRisposta::No, "CLIENTE GIA' ESISTENTE!\ncodice = 1 - squadra = ");
    ScriviDopoIlFuoco(s.txt(3), "ROSSI MARIO");
    lascia(s.txt(3));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "Clienti omonimi");
    EXPECT_EQ(s.txt(3)->text(), "BIANCHI ANNA");
    EXPECT_EQ(QApplication::focusWidget(), s.txt(3));
    risposte.poi(MbRisposta::Yes);
    ScriviDopoIlFuoco(s.txt(3), "ROSSI MARIO");
    lascia(s.txt(3));
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(s.txt(3)->text(), "ROSSI MARIO");
    // A blank name.
    risposte.poi(MbRisposta::Ok, "INDICARE LA RAGIONE SOCIALE");
    // clear() changes the text without leaving the box, so the check is called directly. It
    // returns false on failure and puts the focus on the box itself.
    s.txt(3)->clear();
    EXPECT_FALSE(s.controllaBox(3));
    EXPECT_EQ(QApplication::focusWidget(), s.txt(3));
    // Called by itself, the refused homonym is check 51 and shows nothing more.
    risposte.poi(MbRisposta::No, "CLIENTE GIA' ESISTENTE!");
    // The blanks around the name do not hide the homonym. Client 2 is passed as the record being
    // edited, so the match is client 1.
    EXPECT_EQ(ControllaRagioneSociale(" ROSSI MARIO ", 2), 51);
    EXPECT_EQ(gNumErrore, 51);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GesCliCTest, CtrlRPutsBackThePreviousTextAndUpDownWrap)
{
    gCodCliente = 1;
    GesCliC s;
    MostraEAttiva(&s);
    ASSERT_EQ(QApplication::focusWidget(), s.txt(1));
    QTest::keyClicks(s.txt(1), "ABC");
    // Typing replaced the stored code as a whole, so Ctrl+R has a full earlier text to bring back
    // and not just three letters to take off.
    EXPECT_EQ(s.txt(1)->text(), "ABC");
    QTest::keyClick(s.txt(1), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(s.txt(1)->text(), "RSSMRA80A01H501U");
    QTest::keyClick(s.txt(1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(45)) << "before box 1 comes box 45";
    QTest::keyClick(s.txt(45), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
    QTest::keyClick(s.txt(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(2));
    // In these boxes Home moves to box 1, not to the beginning of the text.
    QTest::keyClick(s.txt(2), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
    EXPECT_EQ(risposte.quanti(), 0);
}
