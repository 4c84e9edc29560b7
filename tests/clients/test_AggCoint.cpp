// Quick holder update: the rewrite of the holder rows and of the clients' category, and the
// screen that drives it.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "clients/AggCoint.h"
#include "clients/ClienteCorrente.h"
#include "clients/ui/AggCoint.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Seeds three clients and three mandates, then tests either ScriviIntestatari() directly or the
// AggCoint screen that collects its two lists. Results are read back from the database: the holder
// rows as text through intestatari(), the open or closed state of a client through categoria(),
// where 'ZZZZZ' means closed. The hand-over codes and the changed-data flag are globals shared by
// the whole test program, so SetUp gives them a known value before every test.
struct AggCointTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        // Nine characters is the width of the mandate code in a list row: the expected rows below
        // have M1, seven blanks and then the dash.
        gLungMaxMandato = 9;
        // These two globals carry client codes here, not dates. With 1 and 2 in them the screen
        // opens with those two clients loaded; zero means that nothing is handed over.
        gDataDa = gDataA = 0;
        // Cleared so that a test can tell from it whether a confirmation really wrote something.
        gDatiVariati = false;
        gNumErrore = 0;
        esegui("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('FONDOAZ', 'FONDO AZIONARIO'), ('OB', 'OBBLIGAZIONI')");
        // Client 1 holds M1 and M2, client 2 (closed) holds M3; client 3 holds M1 jointly with 1.
        esegui("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (1, 'ROSSI MARIO', ''), "
               "(2, 'BIANCHI LUCA', 'ZZZZZ'), (3, 'VERDI ANNA', '')");
        esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'FONDOAZ'), ('M2', 'OB'), ('M3', 'OB')");
        // Each seeded row has CoChiuso 'N', while the rows ScriviIntestatari() inserts carry a
        // blank. The last field of the expected strings therefore tells a row that was left alone
        // from one that was deleted and written again.
        esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES "
               "('M1', 1, 0, 'N'), ('M2', 1, 0, 'N'), ('M3', 2, 0, 'N'), ('M1', 3, 0, 'N')");
    }
    void TearDown() override
    {
        // The globals outlive the fixture, so a hand-over or a client code left here would reach
        // the next test.
        gDataDa = gDataA = 0;
        gCodCliente = 0;
    }
    // The ASSERT needs a function that returns void, and it leaves only this helper: after a
    // failed statement the test is marked as failed but goes on running.
    void esegui(const char* sql)
    {
        const EsitoDb r = gDbOperativo.Execute(QString::fromUtf8(sql));
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // "mandate:client:intestato:chiuso" of every holder row, in order.
    QStringList intestatari()
    {
        QStringList r;
        // The rewrite deletes and inserts rows, so their physical order changes. Sorting by
        // mandate and client lets the tests compare whole lists.
        QSqlQuery q = gDbOperativo.Query(QStringLiteral(
            "SELECT CoMandato, CoCliente, CoIntestato, CoChiuso FROM dati.Cointestatari ORDER BY CoMandato, CoCliente"));
        while (q.next())
            r << QStringLiteral("%1:%2:%3:%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                  q.value(3).toString());
        return r;
    }
    // An empty category compares equal to QString(), and so does a NULL read as text; the tests do
    // not tell the two apart.
    QString categoria(int cliente)
    {
        return gDbOperativo.Valore(QStringLiteral("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = ?"), {cliente})
            .toString();
    }
};

} // namespace

TEST_F(AggCointTest, ListsTheMandatesOfAClientInRowForm)
{
    const QList<MandatoIntestato> m = MandatiIntestati(1);
    // Stops the test here on a wrong size, because the next lines index the list.
    ASSERT_EQ(m.size(), 2);
    // Product codes are cut or padded to four characters.
    EXPECT_EQ(RigaMandatoIntestato(m[0]), QStringLiteral("M1       -FOND-FONDO AZIONARIO"));
    // FONDOAZ is cut to FOND above, while OB gets two blanks here, so the description starts at
    // the same column in both rows.
    EXPECT_EQ(RigaMandatoIntestato(m[1]), QStringLiteral("M2       -OB  -OBBLIGAZIONI"));
    // The row text is enough to get the mandate code back, without its padding. The screen helpers
    // below rely on this to read the lists.
    EXPECT_EQ(MandatoDaRiga(RigaMandatoIntestato(m[0])), QStringLiteral("M1"));
    EXPECT_TRUE(MandatiIntestati(99).isEmpty());
}

// The lists passed to ScriviIntestatari() are the complete holdings each client must end up with,
// not the changes. Rows already right must survive untouched, missing ones are inserted, and rows
// of the two clients that are in neither list go away.
TEST_F(AggCointTest, RewritesExactlyTheHolderRowsOfTheMovedMandates)
{
    struct Caso {
        const char* nome;
        // The mandates to be held by client 1 and by client 2 after the call.
        QStringList primo, secondo;
        QStringList righe;
        // Expected categories: 'ZZZZZ' for a client left without mandates, empty for one that
        // holds at least one.
        QString cat1, cat2;
    };
    // In the first case client 1 keeps M1 and loses M2, so M2:1:0:N disappears and M2:2:0 with a
    // blank flag appears; M3:2:0:N was already right and keeps its N. Client 2 starts closed and
    // is reopened. The other two cases empty one side completely and so close that client.
    const QList<Caso> casi = {
        {"one of two moved to the second",
         {"M1"},
         {"M2", "M3"},
         {"M1:1:0:N", "M1:3:0:N", "M2:2:0: ", "M3:2:0:N"},
         "",
         ""},
        {"every mandate moved away closes the first",
         {},
         {"M1", "M2", "M3"},
         {"M1:2:0: ", "M1:3:0:N", "M2:2:0: ", "M3:2:0:N"},
         "ZZZZZ",
         ""},
        {"a mandate moved the other way",
         {"M1", "M2", "M3"},
         {},
         {"M1:1:0:N", "M1:3:0:N", "M2:1:0:N", "M3:1:0: "},
         "",
         "ZZZZZ"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case writes to the database, so rows and categories go back to the starting state
        // first; otherwise a case would depend on the one before it.
        esegui("DELETE FROM Cointestatari");
        esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES "
               "('M1', 1, 0, 'N'), ('M2', 1, 0, 'N'), ('M3', 2, 0, 'N'), ('M1', 3, 0, 'N')");
        esegui("UPDATE Clienti SET CliCategoria = CASE CliCodice WHEN 2 THEN 'ZZZZZ' ELSE '' END");
        const EsitoDb e = ScriviIntestatari(1, c.primo, 2, c.secondo);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(intestatari(), c.righe);
        EXPECT_EQ(categoria(1), c.cat1);
        EXPECT_EQ(categoria(2), c.cat2);
        // Client 3 takes no part in the call, so neither its category nor its M1 row may change,
        // although it shares M1 with client 1.
        EXPECT_EQ(categoria(3), QString());
    }
}

// A second code of 0 stands for no second client. The first client's lists match what it already
// holds, so no row is rewritten, yet its category is still brought into line.
TEST_F(AggCointTest, OnlyTheFirstClientKeepsTheHoldersAndSetsItsState)
{
    // Client 1 is marked closed although it holds M1 and M2; the call must reopen it.
    esegui("UPDATE Clienti SET CliCategoria = 'ZZZZZ' WHERE CliCodice = 1");
    const QStringList prima = intestatari();
    ASSERT_TRUE(ScriviIntestatari(1, {"M1", "M2"}, 0, {}).ok);
    EXPECT_EQ(intestatari(), prima);
    EXPECT_EQ(categoria(1), QString());
    ASSERT_TRUE(ScriviIntestatari(4, {}, 0, {}).ok);  // no such client: nothing to mark
    EXPECT_EQ(intestatari(), prima);
}

TEST_F(AggCointTest, MandateOnBothSidesAndSameClientOnBothSidesLoseNoHolder)
{
    // M1 listed for both clients 1 and 3: both keep it.
    ASSERT_TRUE(ScriviIntestatari(1, {"M1", "M2"}, 3, {"M1"}).ok);
    EXPECT_EQ(intestatari(), (QStringList{"M1:1:0:N", "M1:3:0:N", "M2:1:0:N", "M3:2:0:N"}));
    // The same client twice, with its mandates split over the two lists: all stay, it is open.
    ASSERT_TRUE(ScriviIntestatari(1, {}, 1, {"M1", "M2"}).ok);
    // Taken one side at a time, the empty first list would remove M1 and M2 and close the client.
    // The N flags show that the rows were never deleted.
    EXPECT_EQ(intestatari(), (QStringList{"M1:1:0:N", "M1:3:0:N", "M2:1:0:N", "M3:2:0:N"}));
    EXPECT_EQ(categoria(1), QString());
}

TEST_F(AggCointTest, FailureHalfWayRollsEverythingBack)
{
    // The insert for M3 fails after the deletes and inserts of the second side were done.
    esegui("CREATE TRIGGER dati.rifiuta BEFORE INSERT ON Cointestatari WHEN NEW.CoMandato = 'M3' "
           "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const QStringList prima = intestatari();
    // Moving M3 to client 1 needs an insert, which the trigger refuses. M1 and M2 go to client 2,
    // so there is work on both sides to undo.
    const EsitoDb e = ScriviIntestatari(1, {"M3"}, 2, {"M1", "M2"});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(intestatari(), prima);
    // Client 2 would have been reopened by the two mandates it was to receive; still being closed
    // shows that the category was rolled back with the rows.
    EXPECT_EQ(categoria(2), QStringLiteral("ZZZZZ"));
    // A level above zero would mean that the failed call left its transaction open, and later
    // writes would land inside it.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

// ---- The screen ---------------------------------------------------------------------------

namespace {
// Reads the codes in display order, so the comparisons also check where a moved row is placed.
QStringList righe(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << MandatoDaRiga(l->item(i)->text());
    return r;
}
void seleziona(QListWidget* l, const QString& mandato)
{
    // Adds to the current selection. A code that is not in the list selects nothing and raises no
    // error, so the tests check the lists after the move.
    for (int i = 0; i < l->count(); ++i)
        if (MandatoDaRiga(l->item(i)->text()) == mandato) l->item(i)->setSelected(true);
}
QPushButton* pulsante(QWidget* w, const char* nome)
{
    // Finds the button by object name, index in brackets included; the result is null if there is
    // none.
    return w->findChild<QPushButton*>(QString::fromLatin1(nome));
}
// Shows the screen with clients 1 and 2 typed in and their lists read.
bool mostraConClienti(AggCoint& s)
{
    s.show();
    s.activateWindow();
    // The focus tests mean nothing in a window that is not active, so the caller asserts on this
    // result.
    if (!QTest::qWaitForWindowActive(&s)) return false;
    // Only the two code boxes are filled here. The tests then call CaricaMandatiClienti() to read
    // the lists.
    s.txt(1)->setText(QStringLiteral("1"));
    s.txt(3)->setText(QStringLiteral("2"));
    return true;
}
} // namespace

TEST_F(AggCointTest, HandedOverClientsMoveAMandateAndConfirmCloses)
{
    // Must be set before the screen is built and shown, since it finds its two clients through
    // these globals.
    gDataDa = 1;
    gDataA = 2;
    AggCoint s;
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_EQ(s.txt(2)->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.txt(4)->text(), QStringLiteral("BIANCHI LUCA"));
    EXPECT_EQ(righe(s.lista(1)), (QStringList{"M1", "M2"}));
    EXPECT_EQ(righe(s.lista(2)), QStringList{"M3"});
    EXPECT_EQ(QApplication::focusWidget(), s.lista(1));
    // With the clients handed over, the panel is disabled and the focus is already in the first
    // list.
    EXPECT_FALSE(s.pannello()->isEnabled());

    seleziona(s.lista(1), QStringLiteral("M2"));
    seleziona(s.lista(2), QStringLiteral("M3"));
    QTest::mouseClick(pulsante(&s, "SpostaGrp"), Qt::LeftButton);
    // Both ways in one click; the rows that arrived do not travel back.
    EXPECT_EQ(righe(s.lista(1)), (QStringList{"M1", "M3"}));
    EXPECT_EQ(righe(s.lista(2)), QStringList{"M2"});

    QTest::mouseClick(pulsante(&s, "Command1(0)"), Qt::LeftButton);
    EXPECT_TRUE(gDatiVariati);
    EXPECT_FALSE(s.isVisible());
    // M2 and M3 changed holder and carry the blank flag of inserted rows; both M1 rows were not
    // touched. Client 2, closed at the start, now holds M2 and is open again.
    EXPECT_EQ(intestatari(), (QStringList{"M1:1:0:N", "M1:3:0:N", "M2:2:0: ", "M3:1:0: "}));
    EXPECT_EQ(categoria(2), QString());
}

TEST_F(AggCointTest, TypedCodesLoadTheListsAndUnknownCodeKeepsTheFocus)
{
    AggCoint s;
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.txt(1)->setFocus();
    QTest::keyClicks(s.txt(1), QStringLiteral("1x"));  // letters are filtered out
    EXPECT_EQ(s.txt(1)->text(), QStringLiteral("1"));
    QTest::keyClick(s.txt(1), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s.txt(2)->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(righe(s.lista(1)), (QStringList{"M1", "M2"}));

    // "<-->" with the second code box empty does nothing.
    seleziona(s.lista(1), QStringLiteral("M1"));
    QTest::mouseClick(pulsante(&s, "SpostaGrp"), Qt::LeftButton);
    EXPECT_EQ(righe(s.lista(1)), (QStringList{"M1", "M2"}));
    EXPECT_TRUE(s.lista(2)->count() == 0);

    // The answer is queued before the key is pressed, because the message box opens while the key
    // is being handled.
    risposte.poi(MbRisposta::Ok);
    s.txt(3)->setFocus();
    QTest::keyClicks(s.txt(3), QStringLiteral("77"));
    QTest::keyClick(s.txt(3), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(risposte.quanti(), 1);
    // The 2 in the text is the position of the client on the screen, not the 77 typed; the 3 in
    // the title matches the number of the code box.
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("CODICE CLIENTE 2 INESISTENTE"));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO -ERRORE N. 3"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(3));
}

TEST_F(AggCointTest, NamesFindTheClientOrSayItIsNotCoded)
{
    AggCoint s;
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    // A unique match fills the code box.
    s.txt(2)->setFocus();
    // Typed in lower case, the start of the name is enough to find VERDI ANNA, client 3.
    QTest::keyClicks(s.txt(2), QStringLiteral("verdi"));
    QTest::keyClick(s.txt(2), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s.txt(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(righe(s.lista(1)), QStringList{"M1"});

    // Only closed clients are called BIANCHI: not coded for the second client.
    risposte.poi(MbRisposta::Ok);
    s.txt(4)->setFocus();
    QTest::keyClicks(s.txt(4), QStringLiteral("BIANCHI"));
    QTest::keyClick(s.txt(4), Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("CLIENTE 2 NON CODIFICATO"));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO -ERRORE N. 4"));
    EXPECT_EQ(QApplication::focusWidget(), s.txt(4));
}

TEST_F(AggCointTest, StripsSelectInvertAndClearAndConfirmWithoutHandOverClearsTheScreen)
{
    AggCoint s;
    ASSERT_TRUE(mostraConClienti(s));
    s.CaricaMandatiClienti();

    auto selezionati = [&](int lato) { return int(s.lista(lato)->selectedItems().size()); };
    QTest::mouseClick(s.striscia(1), Qt::LeftButton);
    EXPECT_EQ(selezionati(1), 2);
    // With one of the two rows deselected the inversion can be seen: row 1 alone is selected
    // before the click, row 0 alone after it.
    s.lista(1)->item(0)->setSelected(false);
    QTest::mouseClick(s.striscia(2), Qt::LeftButton);
    EXPECT_TRUE(s.lista(1)->item(0)->isSelected());
    EXPECT_FALSE(s.lista(1)->item(1)->isSelected());
    QTest::mouseClick(s.striscia(3), Qt::LeftButton);
    EXPECT_EQ(selezionati(1), 0);
    QTest::mouseClick(s.striscia(4), Qt::LeftButton);
    EXPECT_EQ(selezionati(2), 1);
    EXPECT_EQ(QApplication::focusWidget(), s.lista(2));

    // M3 is the only row selected, so it joins M1 and M2 on the left and the right list is left
    // empty.
    QTest::mouseClick(pulsante(&s, "SpostaGrp"), Qt::LeftButton);
    QTest::mouseClick(pulsante(&s, "Command1(0)"), Qt::LeftButton);
    EXPECT_TRUE(gDatiVariati);
    // No codes were handed over, so the confirmation empties the screen for the next pair of
    // clients instead of closing it.
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.txt(1)->text().isEmpty());
    EXPECT_EQ(s.lista(1)->count(), 0);
    EXPECT_EQ(intestatari(), (QStringList{"M1:1:0:N", "M1:3:0:N", "M2:1:0:N", "M3:1:0: "}));
    EXPECT_EQ(categoria(2), QStringLiteral("ZZZZZ"));
}

TEST_F(AggCointTest, ConfirmWithACodeChangedSinceTheListsWereLoadedWritesNothing)
{
    // Lists loaded for clients 1 and 2; then the first code is changed to 3 and "&CONFERMA" is
    // pressed with the mouse, which skips the check of the box being left.
    AggCoint s;
    ASSERT_TRUE(mostraConClienti(s));
    s.CaricaMandatiClienti();
    ASSERT_EQ(righe(s.lista(1)), (QStringList{"M1", "M2"}));
    const QStringList prima = intestatari();

    s.txt(1)->setFocus();
    s.txt(1)->selectAll();
    QTest::keyClicks(s.txt(1), QStringLiteral("3"));
    // The lists still belong to client 1 while the box says 3. Written as they stand, they would
    // make client 3 holder of M2.
    QTest::mouseClick(pulsante(&s, "Command1(0)"), Qt::LeftButton);
    QApplication::processEvents();
    // Client 3 must not become holder of the mandates listed for client 1.
    EXPECT_EQ(intestatari(), prima);
    EXPECT_FALSE(gDatiVariati);
    // The lists now show the clients in the boxes, ready for a confirmation that matches them.
    EXPECT_EQ(s.txt(2)->text(), QStringLiteral("VERDI ANNA"));
    EXPECT_EQ(righe(s.lista(1)), QStringList{"M1"});
    EXPECT_EQ(righe(s.lista(2)), QStringList{"M3"});
}

TEST_F(AggCointTest, ListsThatCannotBeReadAreReportedAndNotConfirmed)
{
    AggCoint s;
    ASSERT_TRUE(mostraConClienti(s));
    // Renaming the table makes the reading of the lists fail while the holder rows stay intact.
    esegui("ALTER TABLE dati.Mandati RENAME TO MandatiVia");
    risposte.poi(MbRisposta::Ok);
    s.CaricaMandatiClienti();
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith(QStringLiteral("ERRORI IN FASE DI LETTURA")));
    EXPECT_EQ(s.lista(1)->count(), 0);

    // Empty lists that were never read must not close the two clients.
    esegui("ALTER TABLE dati.MandatiVia RENAME TO Mandati");
    const QStringList prima = intestatari();
    s.lista(1)->setFocus();
    // The table is back, but the lists on screen are empty because of the failed reading. The
    // click reads them again rather than writing them; as confirmed holdings they would have
    // closed client 1.
    QTest::mouseClick(pulsante(&s, "Command1(0)"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(gDatiVariati);
    EXPECT_EQ(intestatari(), prima);
    EXPECT_EQ(categoria(1), QString());
    EXPECT_EQ(righe(s.lista(1)), (QStringList{"M1", "M2"}));
}
