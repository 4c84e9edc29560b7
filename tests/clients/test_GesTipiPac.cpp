// PAC types: typing filters of the grid, storing, and the deletion check against the PAC lines.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/TipiPac.h"
#include "clients/ui/GesTipiPac.h"
#include "platform/ui/Schermo.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>

namespace {
// Fills TabTipiPac with three types and MandatiPac with four lines, then works the single grid of
// GesTipiPac by keyboard and compares cells with stored rows. Edits are stored as cells are
// confirmed, with no save button, so the tests query the database straight after conferma.
// Messages are answered from the replies queued in risposte. SetUp is also called again by the
// deletion test, which first empties both tables.
struct GesTipiPacTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        // The screen size is in twips; the placement test works out its right limit from this
        // width.
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        for (const auto& [cod, des] : {std::pair{1, "MENSILE"}, {2, "TRIMESTRALE"}, {3, "ANNUALE"}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (?, ?)", {cod, des}).ok);
        // Type 2 is used by three PAC lines of two mandates, type 3 by one.
        int indice = 0;
        // The counter runs on across mandates, so the four lines get PacIndice 1 to 4 and no two
        // share one.
        for (const auto& [man, tipo] : {std::pair{"M1", 2}, {"M1", 2}, {"M2", 2}, {"M2", 3}})
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo) VALUES (?, ?, ?)",
                                     {man, ++indice, tipo})
                            .ok);
    }

    static QTableWidget* griglia(QWidget* w) { return w->findChild<QTableWidget*>("TDBGrid1"); }


    // Types every character at the widget that has the focus (the grid, then its cell editor).
    static void digita(QWidget* inizio, const QString& testo)
    {
        // The focus is looked up again for each character, because the first key opens the cell
        // editor and the following ones must reach it. The starting widget is used only when
        // nothing has the focus.
        for (QChar c : testo) {
            QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : inizio;
            QTest::keyClick(w, c.toLatin1());
        }
    }
    static void conferma(QWidget* inizio)
    {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : inizio;
        QTest::keyClick(w, Qt::Key_Return);
        // The view commits the editor's data through a queued call.
        QCoreApplication::processEvents();
    }

    static int conta(const QString& sql, const QVariantList& v = {})
    {
        // The fallback of -1 is a number that count(*) cannot return, so it cannot be mistaken for
        // a real count.
        return gDbOperativo.Valore(sql, v, -1).toInt();
    }
};
} // namespace

TEST_F(GesTipiPacTest, LoadsTypesByCodeAndClearsChangedFlag)
{
    // Starting from true shows that the constructor itself clears the flag.
    gDatiVariati = true;
    GesTipiPac s;
    QTableWidget* g = griglia(&s);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(gDatiVariati);
    EXPECT_EQ(s.windowTitle(), "TIPI PAC");
    ASSERT_EQ(g->rowCount(), 4); // three types and the new-row line
    EXPECT_EQ(g->item(0, 0)->text(), "1");
    EXPECT_EQ(g->item(2, 1)->text(), "ANNUALE");
    EXPECT_EQ(g->item(3, 0)->text(), "");
}

TEST_F(GesTipiPacTest, TypingInTheNewRowFiltersAndStores)
{
    // Each case types into the new-row line (row 3): the code first, then the description.
    struct Caso {
        // The first two fields are what is typed, the last two what the cells and the table must
        // hold after filtering.
        QString codice;
        QString descrizione;
        QString codiceCella;
        QString descrizioneCella;
    };
    const Caso casi[] = {
        {"a7", "MENSILE", "7", "MENSILE"},                           // a letter in the code does nothing
        {"123", "X", "12", "X"},                                     // a third digit is refused
        {"45", "ABCDEFGHIJKLMNOPQRS", "45", "ABCDEFGHIJKLMNOPQR"},   // a 19th character is refused
    };
    for (const Caso& c : casi) {
        GesTipiPac s;
        MostraEAttiva(&s, 0);
        QTableWidget* g = griglia(&s);
        g->setFocus();
        // The code is confirmed before the description, since a new row is not stored until it has
        // a code.
        g->setCurrentCell(3, 0);
        digita(g, c.codice);
        conferma(g);
        // Focus and current cell are set again because typing and confirming the code moved them
        // through the editor.
        g->setFocus();
        g->setCurrentCell(3, 1);
        digita(g, c.descrizione);
        conferma(g);
        EXPECT_EQ(g->item(3, 0)->text(), c.codiceCella) << c.codice.toStdString();
        EXPECT_EQ(g->item(3, 1)->text(), c.descrizioneCella);
        EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabTipiPac WHERE Codice = ?", {c.codiceCella}).toString(),
                  c.descrizioneCella);
        EXPECT_EQ(g->rowCount(), 5) << "a new-row line follows the stored row";
        // The codes stored by the cases, 7, 12 and 45, are all above 3. Removing them leaves three
        // types, so the new-row line is row 3 again in the next round.
        gDbOperativo.Execute("DELETE FROM TabTipiPac WHERE Codice > 3");
    }
}

TEST_F(GesTipiPacTest, NewRowWaitsForItsCodeAndADuplicateCodeIsReported)
{
    GesTipiPac s;
    MostraEAttiva(&s, 0);
    QTableWidget* g = griglia(&s);
    g->setFocus();
    // The description is entered first on purpose: without a code nothing is inserted and no
    // second blank line appears.
    g->setCurrentCell(3, 1);
    digita(g, "SENZA CODICE");
    conferma(g);
    EXPECT_EQ(conta("SELECT count(*) FROM TabTipiPac"), 3);
    EXPECT_EQ(g->rowCount(), 4);

    // Code 2 already belongs to TRIMESTRALE. Completing the row with it must give one error and
    // leave the stored type as it was.
    risposte.poi(MbRisposta::Ok, "ERRORE: ");
    g->setFocus();
    g->setCurrentCell(3, 0);
    digita(g, "2");
    conferma(g);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM TabTipiPac"), 3);
    EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabTipiPac WHERE Codice = 2").toString(), "TRIMESTRALE");
}

TEST_F(GesTipiPacTest, PastedDescriptionIsStoredWithItsFirst18Characters)
{
    GesTipiPac s;
    QTableWidget* g = griglia(&s);
    // The change bypasses the editor and its limit, so the cut has to happen when the cell is
    // stored. "DESCRIZIONE " takes 12 characters and "INCOLL" the other 6, and the cell must show
    // the same shortened text.
    g->item(0, 1)->setText("DESCRIZIONE INCOLLATA DI 25"); // reaches the cell without the editor
    EXPECT_EQ(gDbOperativo.Valore("SELECT Descrizione FROM TabTipiPac WHERE Codice = 1").toString(),
              "DESCRIZIONE INCOLL");
    EXPECT_EQ(g->item(0, 1)->text(), "DESCRIZIONE INCOLL");
}

TEST_F(GesTipiPacTest, DeletingTypeChecksItsPacLines)
{
    struct Caso {
        int riga;            // row of the grid: 0 type 1 (unused), 1 type 2 (three lines)
        bool domanda;        // a question is expected
        MbRisposta risposta;
        int tipiDopo;
        int pacDopo;
    };
    // Type 1 has no lines, so it goes without a question: 2 types and 4 lines remain. Type 2 has
    // three lines: No keeps 3 types and 4 lines, while Yes removes the type and its lines, leaving
    // 2 types and 4 - 3 = 1 line.
    const Caso casi[] = {
        {0, false, MbRisposta::Yes, 2, 4},
        {1, true, MbRisposta::No, 3, 4},
        {1, true, MbRisposta::Yes, 2, 1},
    };
    for (const Caso& c : casi) {
        // Each case alters the tables, so both are emptied and refilled. Calling SetUp without
        // emptying them would insert codes 1 to 3 a second time.
        gDbOperativo.Execute("DELETE FROM TabTipiPac");
        gDbOperativo.Execute("DELETE FROM MandatiPac");
        SetUp();
        risposte.azzera();
        if (c.domanda)
            risposte.poi(c.risposta, "TIPOLOGIA CON PRELIEVI PERIODICI  'TRIMESTRALE'\nCANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?");
        GesTipiPac s;
        MostraEAttiva(&s, 0);
        QTableWidget* g = griglia(&s);
        g->setFocus();
        g->setCurrentCell(c.riga, 0);
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(risposte.quanti(), c.domanda ? 1 : 0);
        if (c.domanda) {
            EXPECT_EQ(risposte.ultimo().titolo, "TIPO UTILIZZATO");
            EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNo);
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
            EXPECT_EQ(gRisposta, int(c.risposta));
        }
        EXPECT_EQ(conta("SELECT count(*) FROM TabTipiPac"), c.tipiDopo);
        EXPECT_EQ(conta("SELECT count(*) FROM MandatiPac"), c.pacDopo);
        // The line of type 3 is never touched.
        EXPECT_EQ(conta("SELECT count(*) FROM MandatiPac WHERE PacTipo = 3"), 1);
        // One more than the types left, for the new-row line.
        EXPECT_EQ(g->rowCount(), c.tipiDopo + 1);
    }
}

TEST_F(GesTipiPacTest, TypeThatCannotBeDeletedKeepsItsPacLines)
{
    // The PAC lines go only together with their type: a refused deletion of the type leaves both.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.guasto BEFORE DELETE ON TabTipiPac "
                                     "BEGIN SELECT RAISE(ABORT, 'guasto'); END").ok);
    // Two messages are expected in this order: the question, answered Yes, and then the error
    // raised by the trigger.
    risposte.poi(MbRisposta::Yes, "TIPOLOGIA CON PRELIEVI PERIODICI  'TRIMESTRALE'\nCANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?");
    risposte.poi(MbRisposta::Ok);
    GesTipiPac s;
    MostraEAttiva(&s, 0);
    QTableWidget* g = griglia(&s);
    g->setFocus();
    g->setCurrentCell(1, 0);
    QTest::keyClick(g, Qt::Key_Delete);
    ASSERT_EQ(risposte.quanti(), 2);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith("ERRORE: ")) << risposte.ultimo().testo.toStdString();
    EXPECT_TRUE(risposte.ultimo().testo.contains("guasto"));
    EXPECT_EQ(conta("SELECT count(*) FROM TabTipiPac"), 3);
    // Although the user agreed, the three lines must still be there, so their removal cannot
    // outlast the failed deletion of the type. The grid must keep its row as well.
    EXPECT_EQ(conta("SELECT count(*) FROM MandatiPac WHERE PacTipo = 2"), 3);
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(g->item(1, 1)->text(), "TRIMESTRALE");
}

TEST_F(GesTipiPacTest, TableThatCannotBeReadIsReportedAndScreenCloses)
{
    // The table has to go before the screen is built, because the constructor reads it and reports
    // the failure.
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.TabTipiPac").ok);
    risposte.poi(MbRisposta::Ok, "ERRORE IN APERTURA TABELLA 'TIPI PAC'");
    GesTipiPac s;
    EXPECT_TRUE(s.aperturaFallita());
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio());
    s.show();
    s.activateWindow();
    // The screen closes itself only after being shown, through the event loop, so the test
    // processes events until it disappears, for at most 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.isVisible(); }, 2000));
    EXPECT_FALSE(s.isVisible());
}

TEST_F(GesTipiPacTest, PlacementKeepsTheScreenInsideTheRightLimit)
{
    GesTipiPac s;
    const int larghezza = TwipsDaPixel(s.width());
    // A left edge at 20000 - 100 = 19900 twips would push the screen past the right side. It is
    // pulled back to the screen width less its own width and a margin of 120, while the top is
    // kept. Both values must be set before show(), which applies them.
    s.PlLeft = gLarghezzaSchermo - 100;
    s.PlTop = 1500;
    s.show();
    EXPECT_EQ(s.x(), PixelDaTwips(gLarghezzaSchermo - larghezza - 120));
    EXPECT_EQ(s.y(), PixelDaTwips(1500));

    GesTipiPac t;
    // At 600 twips the screen fits, so the requested position is used unchanged.
    t.PlLeft = 600;
    t.PlTop = 3000;
    t.show();
    EXPECT_EQ(t.x(), PixelDaTwips(600));
    EXPECT_EQ(t.y(), PixelDaTwips(3000));
}
