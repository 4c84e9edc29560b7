// The indices of one product: the searchable product list and its buttons, the index panel with
// every dated row (2024 included) corrected in place, and Ctrl+F6 rounding every index.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Principale.h"
#include "clients/TabelleCodici.h"
#include "market/Indici.h"
#include "market/Valori.h"
#include "market/ui/IndXprod.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Googletest finds this by argument-dependent lookup, so it must stay in QString's own namespace,
// the global one, and outside the anonymous namespace below. It makes failed comparisons show
// readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

// Each test builds its own IndXprod on three products. Only 002 has index rows: two real dates,
// plus rows at three sentinel dates that the panel must leave out.
struct IndXprodTest : ::testing::Test {
    DatiDiProva dati;
    // Answers are queued here with the text expected in the message box, before the action that
    // opens the box.
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // The colour number keeps red in its lowest byte, so 255 is pure red and not blue; the
        // first test checks it as QColor(255, 0, 0).
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Colore) VALUES ('FON', 'N', 255)");
        // Code and description alternate, hence the step of two below. The code 001 is also the
        // beginning of 0010, and one description holds an apostrophe, to try the searches.
        const QStringList prodotti{"001", "ROSSI FONDO", "0010", "ROSA'S", "002", "VERDE"};
        for (int i = 0; i < prodotti.size(); i += 2)
            esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta) VALUES (?, ?, 'FON', 'EUR')",
                   {prodotti[i], prodotti[i + 1]});
        indice("002", kDataRigaOrdine, 1);
        indice("002", d(2005, 1, 3), 1.5);
        indice("002", d(2024, 2, 9), 2.25);
        indice("002", kDataRigaOrdineTitoli, 1);
        indice("002", kDataPrezzoCorrente, 3);
    }
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
    }
    // Both value columns get the same number, so a test that edits one can see whether the other
    // moved.
    static void indice(const QString& p, int data, double v)
    {
        esegui("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)",
               {p, data, v, v});
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL text; callers
    // pass literal names.
    static QVariant campo(const QString& campo, const QString& p, int data)
    {
        return gDbIndici.Valore("SELECT " + campo + " FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?", {p, data});
    }
    // Widgets are found by object name, parentheses included, as in cmdRt(1). An unknown name
    // gives a null pointer, which the callers do not test.
    static QPushButton* bottone(QWidget* s, const QString& nome) { return s->findChild<QPushButton*>(nome); }
    static QTableWidget* grid(QWidget* s, const char* nome) { return s->findChild<QTableWidget*>(nome); }
    // The visible buttons of the list, as "name=caption".
    static QString bottoni(QWidget* s)
    {
        // Captions are joined in index order, for example "&CONFERMA,&GESTISCI". isVisible also
        // depends on the parents, so the screen must be shown before this is called.
        QStringList r;
        for (int i = 0; i < 2; ++i) {
            QPushButton* b = bottone(s, QStringLiteral("cmdRt(%1)").arg(i));
            if (b->isVisible()) r << b->text();
        }
        return r.join(",");
    }
};

TEST_F(IndXprodTest, SearchBoxesFilterTheListAndSetTheButtons)
{
    IndXprod s;
    MostraEAttiva(&s);
    auto* cod = s.findChild<QLineEdit*>("CodTab");
    auto* g = grid(&s, "TDBGrid2");
    EXPECT_EQ(g->item(0, 0)->foreground().color(), QColor(255, 0, 0)) << "the category's colour";
    // codici holds the codes left in the list after typing testo, and bottoni the captions then
    // visible.
    struct Caso {
        const char* testo;
        QStringList codici;
        const char* bottoni;
    };
    // The number of matches decides the buttons: several leave only the selection, exactly one
    // offers confirm and manage, and none offers the insert.
    const Caso casi[] = {
        {"", {"001", "0010", "002"}, "&X SELEZIONA"},
        {"00", {"001", "0010", "002"}, "&X SELEZIONA"},
        {"002", {"002"}, "&CONFERMA,&GESTISCI"},
        {"9", {}, "&INSERISCI"},
    };
    for (const Caso& c : casi) {
        cod->setFocus();
        // The box is emptied first because keyClicks appends to what is there; for the empty text
        // this clear is the whole case.
        cod->clear();
        QTest::keyClicks(cod, c.testo);
        QApplication::processEvents();
        EXPECT_EQ(Colonna(g, 0), c.codici) << c.testo;
        EXPECT_EQ(bottoni(&s), c.bottoni) << c.testo;
    }
    // Leaving the code box blank moves to the description search; an apostrophe is only text.
    cod->clear();
    bottone(&s, "cmdRt(1)")->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    auto* des = s.findChild<QLineEdit*>("DescTab");
    ASSERT_TRUE(des->isVisible());
    EXPECT_FALSE(cod->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), des);
    QTest::keyClicks(des, "ROS");
    // Sorted by description ROSA'S would come first, so this result shows the order is by code.
    EXPECT_EQ(Colonna(g, 0), (QStringList{"001", "0010"})) << "ROSSI and ROSA'S, by code";
    des->clear();
    // A doubled apostrophe is how SQL escapes one. It must match nothing here, since the search
    // takes the typed text literally.
    QTest::keyClicks(des, "ROSA''");
    EXPECT_EQ(Colonna(g, 0), QStringList{});
    des->clear();
    // A right click on the description header sorts descending.
    QHeaderView* h = g->horizontalHeader();
    // The click goes to the header's viewport, where Qt delivers its mouse events, five pixels
    // inside section 1.
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    EXPECT_EQ(Colonna(g, 1), (QStringList{"VERDE", "ROSSI FONDO", "ROSA'S"}));
}

TEST_F(IndXprodTest, AnIndexOf2024IsEditedInPlaceWithoutTouchingTheOtherValue)
{
    IndXprod s;
    MostraEAttiva(&s);
    // 002 leaves a single match, so cmdRt(1) is the manage button and opens the panel of that
    // product.
    QTest::keyClicks(s.findChild<QLineEdit*>("CodTab"), "002");
    QTest::mouseClick(bottone(&s, "cmdRt(1)"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(s.pannelloIndici());
    EXPECT_EQ(s.findChild<QLabel*>("Label1")->text(), " VERDE");
    QTableWidget* g = grid(&s, "TDBGrid1");
    EXPECT_EQ(Colonna(g, 1), (QStringList{"03/01/2005", "09/02/2024"})) << "no order rows and no current price";
    g->setFocus();
    // Row 1 is 09/02/2024 and column 4 shows IndValoreMon; column 2, used further down, shows
    // IndValore. Both hold 2.25 at the start.
    g->setCurrentCell(1, 4);
    g->editItem(g->item(1, 4));
    QApplication::processEvents();
    QWidget* ed = QApplication::focusWidget();
    // This must stop the test when it fails, because the next line casts and dereferences the
    // editor.
    ASSERT_NE(ed, nullptr);
    static_cast<QLineEdit*>(ed)->selectAll();
    QTest::keyClicks(ed, "2,5");
    // Return commits the editor, and only then is the field written.
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "002", d(2024, 2, 9)).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(campo("IndValore", "002", d(2024, 2, 9)).toDouble(), 2.25) << "not recomputed";
    EXPECT_EQ(g->item(1, 4)->text(), "2,5");

    // A text that is no number is refused and the stored value stays.
    risposte.poi(MbRisposta::Ok, "VALORE NON NUMERICO");
    // Setting the text emits the table's change signal directly, without an editor. The refusal
    // has run by the time setText returns, so the next lines can check at once.
    g->item(1, 2)->setText("abc");
    EXPECT_DOUBLE_EQ(campo("IndValore", "002", d(2024, 2, 9)).toDouble(), 2.25);
    EXPECT_EQ(g->item(1, 2)->text(), "2,25");

    // Closing the panel returns to the list with the search box emptied.
    QTest::mouseClick(bottone(&s, "CmdT(1)"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(s.pannelloIndici());
    EXPECT_TRUE(s.findChild<QLineEdit*>("CodTab")->text().isEmpty());
}

TEST_F(IndXprodTest, AnUnknownCodeOpensAnEmptyPanelAndConfirmHandsTheProductBack)
{
    {
        // The inner block destroys this screen before the second one is created.
        IndXprod s;
        MostraEAttiva(&s);
        // No product has this code, so cmdRt(1) is the insert button; the panel still opens, keeps
        // the typed code and has no rows.
        QTest::keyClicks(s.findChild<QLineEdit*>("CodTab"), "777");
        QTest::mouseClick(bottone(&s, "cmdRt(1)"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(s.pannelloIndici());
        EXPECT_EQ(s.prodottoAperto(), "777");
        EXPECT_EQ(grid(&s, "TDBGrid1")->rowCount(), 0);
    }
    IndXprod s;
    MostraEAttiva(&s);
    // The full code matches one product, which is what brings up the confirm button; typing 001
    // would match two.
    QTest::keyClicks(s.findChild<QLineEdit*>("CodTab"), "0010");
    QTest::mouseClick(bottone(&s, "cmdRt(0)"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // The choice comes back through two globals; joining them checks both in one comparison.
    EXPECT_EQ(gCodScelto + "|" + gDesScelta, "0010|ROSA'S");
}

TEST_F(IndXprodTest, CtrlF6RoundsEveryIndexToSixDecimalsOnlyWhenConfirmed)
{
    // Both value columns start with eight decimals, so the rounding is visible in each.
    indice("001", d(2024, 1, 5), 1.23456789);
    IndXprod s;
    MostraEAttiva(&s);
    risposte.poi(MbRisposta::No, "FORMATTAZIONE INDICI A 6 DECIMALI");
    // The key goes to whichever widget has the focus, as it would from the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "001", d(2024, 1, 5)).toDouble(), 1.23456789);
    risposte.poi(MbRisposta::Yes, "FORMATTAZIONE INDICI A 6 DECIMALI");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
    // No answer is left over, so the question was asked both times.
    EXPECT_EQ(risposte.rimasti(), 0);
    // The decimals after the sixth are 89, so 1.234567 goes up to 1.234568.
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "001", d(2024, 1, 5)).toDouble(), 1.234568);
    EXPECT_DOUBLE_EQ(campo("IndValore", "001", d(2024, 1, 5)).toDouble(), 1.234568);
}

} // namespace
