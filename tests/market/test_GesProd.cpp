// The product screen driven with keys and clicks: create, save with the split question,
// duplicate, delete with its two questions, the pick hand-back, the leave checks.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/TabelleCodici.h"
#include "market/Prodotti.h"
#include "market/ui/GesProd.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Fixture that runs the product screen in its pick, manage and single-product modes and checks
// messages, widgets and tables after each action. A test normally opens the screen with apri,
// enters a product through pannello, types into named boxes and presses the CmdT buttons; expected
// messages are queued in risposte before the action that raises them. gCodScelto and gDesScelta
// carry the chosen code into the screen and the result out of it, so they are reset for each test.
// Split rows live in TabMultiPartner and can be written while the panel is open, before the
// product itself is saved.
struct GesProdTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        // The tests type and compare numbers with a decimal comma, such as "1,5" and "0,600", so
        // the default locale is fixed instead of taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gValutaBase = "EUR";
        gCodScelto.clear();
        gDesScelta.clear();
        // AZ, OB and LIQ are the only valid categories; the tests use ZZ and GONE as codes that
        // are not in the table.
        for (const auto& [c, bc] : {std::pair{"AZ", "5"}, {"OB", "2"}, {"LIQ", "1"}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabCategorie (Codice, Tipo, Colore, BuoniCattivi) VALUES (?, 'A', 255, ?)",
                                             {c, bc}).ok);
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabNazioni (Codice) VALUES ('USD'), ('EUR')").ok);
        // Two codes share the prefix F0 and one does not, which the pick list test uses to see the
        // filter. The rows are inserted directly, so these products start with neither split rows
        // nor order rows.
        for (const auto& [c, d] : {std::pair{"F01", "FONDO UNO"}, {"F02", "FONDO DUE"}, {"G10", "GESTIONE"}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi)"
                                             " VALUES (?, ?, 'AZ', ' ', 'EUR', '5')",
                                             {c, d}).ok);
    }

    // Opens the screen in mode 0 to pick, 1 to manage or 3 for one product. The code goes into the
    // global before construction and the mode is set before showing. The caller owns the screen,
    // which closes for good when the pointer goes out of scope.
    std::unique_ptr<GesProd> apri(int modo, const QString& codice = QString())
    {
        gCodScelto = codice;
        gDesScelta.clear();
        auto s = std::make_unique<GesProd>();
        s->Azione(qint16(modo));
        MostraEAttiva(s.get());
        return s;
    }
    template <class T = QLineEdit>
    static T* w(QWidget* s, const QString& nome)
    {
        T* x = s->findChild<T*>(nome);
        // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
        // a value. A wrong name is reported here, and the null pointer is still handed to the
        // caller.
        EXPECT_NE(x, nullptr) << nome.toStdString();
        return x;
    }
    // Leaves whatever box has the focus.
    static void tab(QWidget* s) { Lascia(QApplication::focusWidget() ? QApplication::focusWidget() : s); }
    // Reads a single number. The -1 passed along keeps a query that yields nothing from looking
    // like a genuine count of 0.
    static int conta(const QString& sql, const QVariantList& v = {}) { return gDbOperativo.Valore(sql, v, -1).toInt(); }
    // Opens the product panel of a code typed in the code box (GESTISCI or INSERISCI).
    void pannello(QWidget* s, const QString& codice, const QString& bottone)
    {
        Scrivi(w(s, "CodTab"), codice);
        // The caption tells whether the typed code exists: GESTISCI for a known product, INSERISCI
        // for a new one. Checking it before the click proves which of the two the panel is opened
        // for.
        ASSERT_EQ(w<QPushButton>(s, "cmdRt(1)")->text(), bottone);
        Clicca(s, "cmdRt(1)");
        ASSERT_TRUE(w<QWidget>(s, "Picture2")->isVisible());
    }
    // F01 split 70 AZ / 30 OB, open on its panel with DUPLICA pressed.
    std::unique_ptr<GesProd> duplicaF01()
    {
        // The splits are stored before the screen opens so that the panel finds them already
        // there. EXPECT is used since the function returns a pointer.
        EXPECT_TRUE(SalvaRigaRipartizione("F01", "AZ", 70).ok);
        EXPECT_TRUE(SalvaRigaRipartizione("F01", "OB", 30).ok);
        auto s = apri(1);
        pannello(s.get(), "F01", "&GESTISCI");
        Clicca(s.get(), "CmdT(3)");
        return s;
    }
    // Types a category into the split grid's new row.
    static void nuovaRiga(QWidget* s, const QString& categoria)
    {
        auto* g = w<QTableWidget>(s, "TDBGrid1");
        // The last grid line is the empty one for new entries, and column 1 is the category.
        // Setting the text stands in for finishing an edit in that cell.
        g->item(g->rowCount() - 1, 1)->setText(categoria);
        // Two passes of the event loop, so that work posted while the first one runs is also
        // carried out before the test looks at the grid.
        QApplication::processEvents();
        QApplication::processEvents();
    }
};
} // namespace

TEST_F(GesProdTest, NewProductFromThePanelGetsItsRowAndOrderRow)
{
    auto s = apri(1);
    pannello(s.get(), "N1", "&INSERISCI");
    EXPECT_FALSE(w<QPushButton>(s.get(), "CmdT(2)")->isVisible()) << "no ELIMINA for a new code";
    EXPECT_FALSE(w<QPushButton>(s.get(), "CmdT(3)")->isVisible()) << "no DUPLICA for a new code";
    EXPECT_EQ(w(s.get(), "Cod2")->text(), "N1");
    Scrivi(w(s.get(), "Des2"), "nuovo fondo");
    w<QComboBox>(s.get(), "Combo1")->setCurrentText("OB");
    // The fee label is the first figure taken at the second as a percentage: 40% of 1,5 is 0,600.
    // The label is read only after the last box is left.
    Scrivi(w(s.get(), "txt(18)"), "1,5");
    Scrivi(w(s.get(), "txt(19)"), "40");
    tab(s.get());
    EXPECT_EQ(w<QLabel>(s.get(), "lbFee")->text(), "0,600");
    Scrivi(w(s.get(), "txt(11)"), "31");
    Scrivi(w(s.get(), "txt(12)"), "12");
    Scrivi(w(s.get(), "txt(13)"), "2030");
    Clicca(s.get(), "CmdT(0)");
    // No split rows were entered here, and the save goes through without the 100% question.
    EXPECT_EQ(risposte.quanti(), 0);
    const auto p = LeggiProdotto("N1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Descrizione, "nuovo fondo");
    EXPECT_EQ(p->Categoria, "OB");
    // No currency was typed, so this is the base currency set in SetUp.
    EXPECT_EQ(p->Moneta, "EUR");
    EXPECT_DOUBLE_EQ(p->Perc1, 1.5);
    EXPECT_EQ(p->ScadenzaDat, 47848);  // 31/12/2030
    QSqlQuery q = gDbIndici.Query("SELECT IndData, IndValore FROM indici.Indici WHERE IndProdotto = 'N1'");
    ASSERT_TRUE(q.next());
    // Saving a new product also writes its order row, under reserved date 2. The position
    // 999999999 puts it behind products with ordinary places such as 1, 2 and 3 until someone
    // reorders the list.
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 999999999.0);
    EXPECT_TRUE(w<QWidget>(s.get(), "Picture1")->isVisible()) << "back to the list";
}

TEST_F(GesProdTest, SplitNotTotallingHundredAsks)
{
    auto s = apri(1);
    pannello(s.get(), "F01", "&GESTISCI");
    // F01 starts without splits, so OB becomes the first row and gets 100 by itself.
    nuovaRiga(s.get(), "OB");
    EXPECT_EQ(w<QLabel>(s.get(), "lbTot")->text(), "100,00") << "the first row proposes 100";
    auto* g = w<QTableWidget>(s.get(), "TDBGrid1");
    // One row for OB and the empty line that takes the next entry.
    ASSERT_EQ(g->rowCount(), 2);
    g->item(0, 2)->setText("60");
    QApplication::processEvents();
    EXPECT_EQ(w<QLabel>(s.get(), "lbTot")->text(), "60,00");
    risposte.poi(MbRisposta::Ok, "CATEGORIA INESISTENTE");
    nuovaRiga(s.get(), "ZZ");
    EXPECT_TRUE(risposte.mostrato("CATEGORIA INESISTENTE"));
    // The refused ZZ left nothing behind, and OB is already in the table although the product has
    // not been saved: split rows are written as they are entered.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabMultiPartner WHERE MpProdotto = 'F01'"), 1);

    Scrivi(w(s.get(), "Des2"), "CAMBIATO");
    // Cancel goes back to the panel with the typed description still unsaved, while Ok accepts a
    // total of 60 and saves. The total is a question to the user, not a barrier.
    risposte.poi(MbRisposta::Cancel, "PERCENTUALE RIPARTIZIONE NON = 100%");
    Clicca(s.get(), "CmdT(0)");
    EXPECT_EQ(risposte.ultimo().titolo, "RIPARTUZIONE ERRATA");
    EXPECT_EQ(DescrizioneProdotto("F01"), "FONDO UNO") << "Cancel saves nothing";
    EXPECT_TRUE(w<QWidget>(s.get(), "Picture2")->isVisible());
    risposte.poi(MbRisposta::Ok, "PERCENTUALE RIPARTIZIONE NON = 100%");
    Clicca(s.get(), "CmdT(0)");
    EXPECT_EQ(DescrizioneProdotto("F01"), "CAMBIATO");
}

TEST_F(GesProdTest, DuplicateBringsTheSplitsAlong)
{
    auto s = duplicaF01();
    auto* nc = w(s.get(), "TxtNC");
    ASSERT_TRUE(nc->isVisible());
    // A code already in use is refused when the box is left and the focus returns to it, so a
    // second code can be typed straight away.
    risposte.poi(MbRisposta::Ok, "NUOVO CODICE GIA' ESISTENTE");
    Scrivi(nc, "F02");
    tab(s.get());
    EXPECT_EQ(QApplication::focusWidget(), nc);
    Scrivi(nc, "F09");
    tab(s.get());
    EXPECT_EQ(w(s.get(), "Cod2")->text(), "F09");
    Clicca(s.get(), "CmdT(0)");
    EXPECT_EQ(DescrizioneProdotto("F09"), "FONDO UNO");
    // Both rows of the source follow the copy, 70 and 30, so the total of 100 holds and the save
    // raises no question.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabMultiPartner WHERE MpProdotto = 'F09'"), 2);
    EXPECT_EQ(conta("SELECT SUM(MpPercentuale) FROM dati.TabMultiPartner WHERE MpProdotto = 'F09'"), 100);
    EXPECT_EQ(conta("SELECT Riga FROM dati.TabProdExpo WHERE Codice = 'F09'"), 201);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GesProdTest, DeletionAsksTwiceThenTakesMandatesAndMovements)
{
    // Each mandate gets one joint holder and one movement, so every dependent table holds two rows
    // and a partial deletion shows up in the counts.
    for (const char* m : {"M1", "M2"}) {
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, 'F02')", {m}).ok);
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES (?, 1)", {m}).ok);
    }
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (1, 'M1'), (2, 'M2')").ok);
    // The fixture inserted F02 directly, so it has no order row yet. Saving it through the
    // program's own function adds one, which the deletion must then remove.
    ASSERT_TRUE(SalvaProdotto(*LeggiProdotto("F02"), "EUR").ok());  // its order row

    struct Caso {
        MbRisposta prima, seconda;
        bool cancellato;
    };
    // The refusals come first because the cases share one database: both must leave the data whole
    // for the last case, which really deletes it.
    const Caso casi[] = {{MbRisposta::No, MbRisposta::No, false},
                         {MbRisposta::Yes, MbRisposta::No, false},
                         {MbRisposta::Yes, MbRisposta::Yes, true}};
    for (const Caso& c : casi) {
        auto s = apri(1);
        pannello(s.get(), "F02", "&GESTISCI");
        risposte.poi(c.prima, "ELIMINO IL CODICE F02 ?");
        // The second question is queued only after a Yes to the first. Queuing it always would
        // leave an unused answer and make the rimasti check fail.
        if (c.prima == MbRisposta::Yes) risposte.poi(c.seconda, "CONFERMI LA CANCELLAZIONE DEI SUOI MANDATI  E DEI LORO MOVIMENTI?");
        Clicca(s.get(), "CmdT(2)");
        EXPECT_EQ(risposte.rimasti(), 0);
        // n is 1 while the product survives and 0 once deleted, so the tables with two rows are
        // expected to hold 2 * n, that is 2 or 0, never 1.
        const int n = c.cancellato ? 0 : 1;
        EXPECT_EQ(conta("SELECT count(*) FROM dati.TabProdotti WHERE Codice = 'F02'"), n);
        EXPECT_EQ(conta("SELECT count(*) FROM dati.Mandati WHERE ManProdotto = 'F02'"), 2 * n);
        EXPECT_EQ(conta("SELECT count(*) FROM dati.Movimenti"), 2 * n);
        EXPECT_EQ(conta("SELECT count(*) FROM dati.Cointestatari"), 2 * n);
        EXPECT_EQ(gDbIndici.Valore("SELECT count(*) FROM indici.Indici WHERE IndProdotto = 'F02'").toInt(), n);
    }
    EXPECT_EQ(risposte.mostrati().at(0).titolo, "ELIMINAZIONE RECORD");
    EXPECT_EQ(risposte.mostrati().at(0).pulsanteDefault, 2);
}

TEST_F(GesProdTest, DeletionFailingMidwayLeavesEverythingAndSaysSo)
{
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'F02')").ok);
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (1, 'M1')").ok);
    // The trigger makes SQLite abort the delete of the product row, which forces a failure while
    // mandates and movements are part of the same operation.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.blocca BEFORE DELETE ON TabProdotti BEGIN SELECT RAISE(ABORT, 'bloccato'); END").ok);
    auto s = apri(1);
    pannello(s.get(), "F02", "&GESTISCI");
    // The two confirmations are accepted without checking their texts, which another test covers;
    // only the third message, the error, is compared.
    risposte.poi(MbRisposta::Yes).poi(MbRisposta::Yes).poi(MbRisposta::Ok, "ERRORE IN CANCELLAZIONE: non cancello");
    Clicca(s.get(), "CmdT(2)");
    EXPECT_EQ(risposte.rimasti(), 0);
    // Whatever had been deleted before the failure must be back, so mandate, movement and product
    // are each counted again.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Movimenti"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Mandati"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabProdotti WHERE Codice = 'F02'"), 1);
}

TEST_F(GesProdTest, PickerHandsBackCodeAndDescription)
{
    auto s = apri(0, "F0");
    // The code passed in works as a prefix filter: F0 matches F01 and F02 and leaves out G10.
    EXPECT_EQ(w<QTableWidget>(s.get(), "TDBGrid2")->rowCount(), 2);
    EXPECT_EQ(w<QPushButton>(s.get(), "cmdRt(1)")->text(), "&X SELEZIONA");
    // The button that hands back the product stays hidden while the text matches no whole code,
    // and appears once F02 is complete.
    EXPECT_FALSE(w<QPushButton>(s.get(), "cmdRt(0)")->isVisible());
    Scrivi(w(s.get(), "CodTab"), "F02");
    EXPECT_TRUE(w<QPushButton>(s.get(), "cmdRt(0)")->isVisible());
    Clicca(s.get(), "cmdRt(0)");
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(gCodScelto, "F02");
    EXPECT_EQ(gDesScelta, "FONDO DUE");

    // Enter on a row of the list picks that row.
    auto t = apri(0, "F");
    // This press moves the focus from the code box to the list, and the caption changes to RICERCA
    // to offer the way back.
    Clicca(t.get(), "cmdRt(1)");
    auto* g = w<QTableWidget>(t.get(), "TDBGrid2");
    ASSERT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(w<QPushButton>(t.get(), "cmdRt(1)")->text(), "&X RICERCA");
    // Row 1 is F02, since the list under the prefix F starts with F01. The result must differ from
    // the "F" passed in, which proves the row was taken.
    g->setCurrentCell(1, 0);
    QTest::keyClick(g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(gCodScelto, "F02");

    // USCITA hands back the typed code, known or not.
    auto u = apri(0, "12");
    Clicca(u.get(), "cmdRt(2)");
    EXPECT_EQ(gCodScelto, "12");
    EXPECT_EQ(gDesScelta, "");
}

TEST_F(GesProdTest, ModeThreeOpensTheOneProductAndClosesAfterItsAction)
{
    auto s = apri(3, "G10");
    // Mode 3 skips the list and opens straight on the panel, so pannello is not called here.
    ASSERT_TRUE(w<QWidget>(s.get(), "Picture2")->isVisible());
    EXPECT_EQ(w(s.get(), "Cod2")->text(), "G10");
    // The button that leaves the panel returns to the list in mode 1. Here there is no list to
    // return to, so the screen closes and hands back the code and description.
    Clicca(s.get(), "CmdT(1)");
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(gCodScelto, "G10");
    EXPECT_EQ(gDesScelta, "GESTIONE");
}

TEST_F(GesProdTest, ListShowsProductWithUnknownCategoryAndSortsOnHeader)
{
    // GONE is not in the category table, so a list that kept only products with a matching
    // category would show two rows instead of three.
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE dati.TabProdotti SET Categoria = 'GONE' WHERE Codice = 'G10'").ok);
    auto s = apri(1, "");
    auto* g = w<QTableWidget>(s.get(), "TDBGrid2");
    ASSERT_EQ(g->rowCount(), 3);
    auto* h = g->horizontalHeader();
    // A point five pixels inside the description header. It is computed from the section's
    // position, so it does not depend on column widths.
    const QPoint descrizione(h->sectionViewportPosition(1) + 5, h->height() / 2);
    // The right button sorts descending and the left ascending: GESTIONE, FONDO UNO, FONDO DUE,
    // then FONDO DUE on top.
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, descrizione);
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, 1)->text(), "GESTIONE");
    EXPECT_EQ(g->item(2, 1)->text(), "FONDO DUE");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, descrizione);
    EXPECT_EQ(g->item(0, 1)->text(), "FONDO DUE");
}

TEST_F(GesProdTest, LeaveChecksOfThePanel)
{
    struct Caso {
        QList<std::pair<int, QString>> boxes;  // typed in order; the last one is left
        int errore;                            // 0: no message
        int focus;
    };
    // Boxes 3 to 5 and 11 to 13 are dates, box 1 is the currency. 31/02/2007 passes day and month
    // one by one and fails only as a whole at the year, so error 5 sends the focus back to day box
    // 3. All zeros count as no date, while a year alone is error 13 and returns to box 11.
    const Caso casi[] = {
        {{{3, "32"}}, 3, 3},
        {{{4, "13"}}, 4, 4},
        {{{3, "31"}, {4, "02"}, {5, "2007"}}, 5, 3},
        {{{11, "00"}, {12, "00"}, {13, "0000"}}, 0, 0},
        {{{13, "2007"}}, 13, 11},
        {{{1, "XYZ"}}, 1, 1},
        {{{1, "USD"}}, 0, 0},
    };
    for (const Caso& c : casi) {
        risposte.azzera();
        // A new screen for each case, so text and focus left by a failed check do not carry over.
        auto s = apri(1);
        pannello(s.get(), "F01", "&GESTISCI");
        // The answer is queued without a text; the title is compared afterwards with the one
        // TitoloErrore gives for the error number.
        if (c.errore) risposte.poi(MbRisposta::Ok);
        // Each text fills its box, which moves on by itself: the last box is left so.
        for (const auto& [n, t] : c.boxes) Scrivi(w(s.get(), QStringLiteral("txt(%1)").arg(n)), t);
        QApplication::processEvents();
        QApplication::processEvents();
        if (c.errore == 0) {
            EXPECT_EQ(risposte.quanti(), 0) << c.boxes.last().second.toStdString();
            // Cases without a message end here, since no box has to take the focus back.
            continue;
        }
        ASSERT_EQ(risposte.quanti(), 1) << c.errore;
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.errore));
        EXPECT_EQ(QApplication::focusWidget(), w(s.get(), QStringLiteral("txt(%1)").arg(c.focus))) << c.errore;
    }
}

TEST_F(GesProdTest, PeriodRuleBlocksTheSave)
{
    auto s = apri(1);
    pannello(s.get(), "F01", "&GESTISCI");
    Scrivi(w(s.get(), "Des2"), "NON SALVATO");
    // A number of months with no period type chosen is incomplete, so the save stops and the new
    // description is not written.
    Scrivi(w(s.get(), "txt(15)"), "3");
    risposte.poi(MbRisposta::Ok, "Indicare il tipo periodo");
    Clicca(s.get(), "CmdT(0)");
    EXPECT_EQ(DescrizioneProdotto("F01"), "FONDO UNO");
    // Now the opposite half is missing: a period type is chosen and the months are empty.
    w<QComboBox>(s.get(), "Combo3")->setCurrentIndex(2);
    w(s.get(), "txt(15)")->clear();
    risposte.poi(MbRisposta::Ok, "Indicare quanti mesi");
    // The same rule is checked on ELIMINA, before its confirmation question. Only the rule's
    // message is queued, and the product must still be there.
    Clicca(s.get(), "CmdT(2)");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabProdotti WHERE Codice = 'F01'"), 1);
}

// A product whose category or group is missing from the lists shows none; saving another change
// keeps what it had instead of blanking it, while a choice made on the panel is written.
TEST_F(GesProdTest, SaveKeepsACategoryAndGroupMissingFromTheLists)
{
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE dati.TabProdotti SET Categoria = 'GONE', Gruppo = 'X' WHERE Codice = 'G10'").ok);
    auto s = apri(1);
    pannello(s.get(), "G10", "&GESTISCI");
    // The combo shows nothing because GONE is not among its entries. This differs from choosing
    // its blank entry, which is done further down and does change the product.
    EXPECT_EQ(w<QComboBox>(s.get(), "Combo1")->currentText(), "");
    Scrivi(w(s.get(), "Des2"), "GESTIONE NUOVA");
    Clicca(s.get(), "CmdT(0)");
    auto p = LeggiProdotto("G10");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Descrizione, "GESTIONE NUOVA");
    EXPECT_EQ(p->Categoria, "GONE");
    EXPECT_EQ(p->Gruppo, "X");

    pannello(s.get(), "G10", "&GESTISCI");
    // Index 0 is the blank entry. Picking it counts as a choice, so GONE and X are replaced by a
    // single space, the stored form of "none".
    w<QComboBox>(s.get(), "Combo1")->setCurrentIndex(0);
    w<QComboBox>(s.get(), "Combo2")->setCurrentIndex(0);
    Clicca(s.get(), "CmdT(0)");
    p = LeggiProdotto("G10");
    EXPECT_EQ(p->Categoria, " ") << "the blank entry chosen";
    EXPECT_EQ(p->Gruppo, " ");
}

// While a duplicate's new code is being given, the split grid still lists the source's rows: a
// percentage changed there is the source's, and the copy takes it; nothing is written under
// the new code before the save, and leaving without saving leaves no row behind.
TEST_F(GesProdTest, SplitEditedDuringADuplicateBelongsToTheRowsShown)
{
    auto s = duplicaF01();
    Scrivi(w(s.get(), "TxtNC"), "F09");
    tab(s.get());
    ASSERT_EQ(w(s.get(), "Cod2")->text(), "F09");
    auto* g = w<QTableWidget>(s.get(), "TDBGrid1");
    // The source's AZ and OB rows and the empty line for a new one.
    ASSERT_EQ(g->rowCount(), 3);
    // AZ goes from 70 to 60, which with OB's 30 gives the 90,00 expected in the total.
    g->item(0, 2)->setText("60");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabMultiPartner WHERE MpProdotto = 'F09'"), 0);
    EXPECT_EQ(w<QLabel>(s.get(), "lbTot")->text(), "90,00");
    // The copy is saved at 90, so the total question comes up and is accepted with Ok.
    risposte.poi(MbRisposta::Ok, "PERCENTUALE RIPARTIZIONE NON = 100%");
    Clicca(s.get(), "CmdT(0)");
    EXPECT_EQ(risposte.rimasti(), 0);
    // The copy takes the split as it stands at the save, 60 and not the 70 the source had when
    // DUPLICA was pressed.
    EXPECT_EQ(conta("SELECT MpPercentuale FROM dati.TabMultiPartner WHERE MpProdotto = 'F09' AND MpCategoria = 'AZ'"), 60);
    EXPECT_EQ(conta("SELECT SUM(MpPercentuale) FROM dati.TabMultiPartner WHERE MpProdotto = 'F09'"), 90);

    // Given up: no split row without its product.
    pannello(s.get(), "F01", "&GESTISCI");
    Clicca(s.get(), "CmdT(3)");
    Scrivi(w(s.get(), "TxtNC"), "F08");
    tab(s.get());
    // This edit falls on the OB row of F01 while F08 is only a code typed in a box. Leaving with
    // CmdT(1) must then produce neither a product F08 nor split rows under that code.
    g->item(1, 2)->setText("40");
    QApplication::processEvents();
    QApplication::processEvents();
    Clicca(s.get(), "CmdT(1)");
    EXPECT_FALSE(LeggiProdotto("F08"));
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabMultiPartner WHERE MpProdotto = 'F08'"), 0);
}
