// List layouts: loading, confirming, reordering by drag and drop, removing and deleting.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "clients/Layout.h"
#include "clients/ui/GesColon.h"
#include "platform/Profilo.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Drives the layout dialog with real widget events over a fresh set of test data for each test.
// The dialog is steered by globals, so a test sets gNomeLayout before it builds and shows
// GesColon; gChiaveElenco comes from SetUp. Results are read back on three sides: the widgets and
// colonneSelezionate, the globals gLayoutCambiato, gColonneFisse and gNomeLayout, and what was
// stored, through LeggiLayout and the ini key.
struct GesColonTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    // A failed ASSERT here keeps the test body from running, so the tests can count on exactly
    // these two stored layouts.
    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        gChiaveElenco = "Sitxcli";
        gNomeLayout = "BASE";
        // The text holds two digits per column: 00, 01 and 02 are N.PROGRESSIVO, MANDATO and
        // PRODOTTO. The last argument is the number of fixed columns.
        ASSERT_TRUE(SalvaLayout("Sitxcli", "BASE", "000102", 1).ok);
        // Belongs to another list, so that a test can tell whether the names offered are filtered
        // by gChiaveElenco.
        ASSERT_TRUE(SalvaLayout("Pensioni", "ALTRO", "0506", 2).ok);
    }

    // These helpers find widgets by object name. findChild gives null for an unknown name and the
    // callers use the result directly, so a renamed widget must be renamed here too.
    static QTableWidget* griglia(QWidget* s) { return s->findChild<QTableWidget*>("tdbGrid2"); }
    static QPushButton* btn(QWidget* s, const char* n) { return s->findChild<QPushButton*>(n); }
    static QString avviso(QWidget* s) { return s->findChild<QLabel*>("Lavviso1")->text(); }

    // Mouse events for the drag: pressed on a row of the grid, moved and released at points
    // given in the coordinates of a widget of the screen (the grid keeps the mouse).
    static void evento(QWidget* vista, QEvent::Type t, QWidget* dove, QPoint p)
    {
        // Goes through screen coordinates, so a point over another widget becomes a point outside
        // the viewport. The event is still delivered to the grid, as happens while a widget holds
        // the mouse.
        const QPoint globale = dove->mapToGlobal(p);
        QMouseEvent e(t, vista->mapFromGlobal(globale), globale, Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after the event has been handled, so the notice and the order can be
        // checked on the next line.
        QApplication::sendEvent(vista, &e);
    }
    // One row of the grid stands for one chosen column, counted from 0. The point is in viewport
    // coordinates, so it goes with the viewport as the target widget.
    static QPoint centroRiga(QTableWidget* g, int r) { return g->visualItemRect(g->item(r, 0)).center(); }
};
} // namespace

TEST_F(GesColonTest, StoredLayoutIsShownWithItsFixedColumns)
{
    GesColon s;
    MostraEAttiva(&s, 0);
    EXPECT_EQ(s.windowTitle(), " SITUAZIONE CLIENTE");
    auto* cmb = s.findChild<QComboBox*>("CmbLayout");
    EXPECT_EQ(cmb->count(), 2); // the blank item and BASE; the other list's layout is not offered
    EXPECT_EQ(cmb->currentText(), "BASE");
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"N.PROGRESSIVO", "MANDATO", "PRODOTTO"}));
    EXPECT_EQ(s.findChild<QLineEdit*>("Text1")->text(), "1");
    // The list of possible columns does not shrink by those already chosen: 19 entries, three of
    // them in the grid.
    EXPECT_EQ(s.findChild<QListWidget*>("List1")->count(), 19);
    EXPECT_FALSE(gLayoutCambiato);
}

TEST_F(GesColonTest, UnknownNameSelectsBlankAndAllColumnsButtonSelectsEveryColumn)
{
    // No stored layout has this name, so the combo falls back to the blank item at index 0.
    gNomeLayout = "NESSUNO";
    GesColon s;
    MostraEAttiva(&s, 0);
    EXPECT_EQ(s.findChild<QComboBox*>("CmbLayout")->currentIndex(), 0);
    EXPECT_TRUE(s.colonneSelezionate().isEmpty());
    QTest::mouseClick(btn(&s, "cmdTutto"), Qt::LeftButton);
    // Fatal, because first() and last() below need a list that is not empty.
    ASSERT_EQ(s.colonneSelezionate().size(), 19);
    EXPECT_EQ(s.colonneSelezionate().first(), "N.PROGRESSIVO");
    EXPECT_EQ(s.colonneSelezionate().last(), "SALDO INIZIALE");
    EXPECT_EQ(s.findChild<QLineEdit*>("Text1")->text(), "3");
}

// Checks both directions of the conversion. "01xx2510" is cut into 01, xx, 25 and 10: xx is no
// number and 25 names no column, which leaves MANDATO and SALDO.
TEST_F(GesColonTest, ColumnTextReadsAndWritesTwoDigitCodes)
{
    const TabellaColonne t = ColonneElenco("Sitxcli");
    // The order of the names is kept: SALDO is 10 and MANDATO is 01, hence "1001".
    EXPECT_EQ(CampiDaColonne(t, {"SALDO", "MANDATO"}), "1001");
    // Pieces that are not numbers or name an empty place are skipped.
    EXPECT_EQ(ColonneDaCampi(t, "01xx2510"), (QStringList{"MANDATO", "SALDO"}));
    // Codes belong to a list, so each list needs its own table. Of 12 and 13 just one names a
    // column in this list.
    EXPECT_EQ(ColonneDaCampi(ColonneElenco("MovxInd"), "1213"), QStringList{"DIFFERENZA PERIODO"});
    EXPECT_TRUE(ColonneDaCampi(ColonneElenco("Ignoto"), "0001").isEmpty());
    EXPECT_EQ(TitoloLayout("Ignoto"), "LAYOUT ELENCHI");
}

TEST_F(GesColonTest, DoubleClickAddsOnceAndConfirmStoresLayoutAndIniKey)
{
    // With no layout name the grid starts empty, so the order found later comes from the double
    // clicks alone.
    gNomeLayout = "";
    GesColon s;
    MostraEAttiva(&s, 0);
    auto* lista = s.findChild<QListWidget*>("List1");
    auto aggiungi = [&](const QString& nome) {
        // value(0) gives null when nothing matches, and the assertion then leaves the lambda, not
        // the test.
        QListWidgetItem* i = lista->findItems(nome, Qt::MatchExactly).value(0);
        ASSERT_NE(i, nullptr);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(i).center());
    };
    aggiungi("SALDO");
    aggiungi("MANDATO");
    // A second double click on a chosen column neither repeats nor moves it.
    aggiungi("SALDO");
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"SALDO", "MANDATO"}));
    auto* cmb = s.findChild<QComboBox*>("CmbLayout");
    cmb->lineEdit()->setFocus();
    QTest::keyClicks(cmb->lineEdit(), "nuovo");
    auto* t1 = s.findChild<QLineEdit*>("Text1");
    t1->setFocus();
    // The typed digit has to replace the old number instead of being added to it.
    t1->selectAll();
    QTest::keyClicks(t1, "x2");
    EXPECT_EQ(t1->text(), "2") << "a letter is refused";
    QTest::mouseClick(btn(&s, "CmdGrd(0)"), Qt::LeftButton);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(gNomeLayout, "NUOVO");
    EXPECT_TRUE(gLayoutCambiato);
    EXPECT_EQ(gColonneFisse, 2);
    // Reads the stored row again: the codes follow the order of the double clicks, not that of the
    // list.
    const DefLayout d = LeggiLayout("Sitxcli", "NUOVO");
    EXPECT_TRUE(d.trovato);
    EXPECT_EQ(d.campi, "1001");
    EXPECT_EQ(d.colonneFisse, 2);
    EXPECT_EQ(GetPrivateProfileString("LAYOUT", "Sitxcli", "", gIniProgramma), "NUOVO");
}

TEST_F(GesColonTest, BlankNameStoresNothingButWritesTheKeyAndBlankFixedIsZero)
{
    // Gives the key a value beforehand, so that blanking it can be seen.
    dati.ini("LAYOUT", "Sitxcli", "BASE");
    gNomeLayout = "";
    GesColon s;
    MostraEAttiva(&s, 0);
    s.findChild<QLineEdit*>("Text1")->clear();
    QTest::mouseClick(btn(&s, "CmdGrd(0)"), Qt::LeftButton);
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM Layout").toInt(), 2);
    // The default "x" tells a key that is there but blank from a missing key, which would return
    // "x".
    EXPECT_EQ(GetPrivateProfileString("LAYOUT", "Sitxcli", "x", gIniProgramma), "");
    EXPECT_TRUE(gLayoutCambiato);
    EXPECT_EQ(gColonneFisse, 0);
}

TEST_F(GesColonTest, DraggingReordersAndDroppingOnTheListRemoves)
{
    // Codes 00, 01, 02 and 10 give four rows, enough to tell the top, the middle and the end
    // apart.
    ASSERT_TRUE(SalvaLayout("Sitxcli", "QUATTRO", "00010210", 3).ok);
    gNomeLayout = "QUATTRO";
    GesColon s;
    MostraEAttiva(&s, 0);
    QTableWidget* g = griglia(&s);
    QWidget* vista = g->viewport();
    const QStringList inizio{"N.PROGRESSIVO", "MANDATO", "PRODOTTO", "SALDO"};
    ASSERT_EQ(s.colonneSelezionate(), inizio);

    // The first column dropped onto the third row: order 2, 3, 1, 4.
    evento(vista, QEvent::MouseButtonPress, vista, centroRiga(g, 0));
    EXPECT_EQ(avviso(&s), "La colonna selezionata è nella sua posizione originaria");
    evento(vista, QEvent::MouseMove, vista, centroRiga(g, 2));
    EXPECT_EQ(avviso(&s), "Rilasciare il bottone per SPOSTARE la colonna selezionata");
    // Fatal, because the next line reads the shape through this pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    evento(vista, QEvent::MouseButtonRelease, vista, centroRiga(g, 2));
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"MANDATO", "PRODOTTO", "N.PROGRESSIVO", "SALDO"}));
    // The override cursor holds for the whole application, so each drag has to take back the one
    // it set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Dropped on the heading after passing only over the first two rows: first.
    evento(vista, QEvent::MouseButtonPress, vista, centroRiga(g, 1));
    evento(vista, QEvent::MouseMove, vista, centroRiga(g, 0));
    // The point is given in the grid's own coordinates, where its top edge is the heading; in the
    // viewport it lies above row 0.
    evento(vista, QEvent::MouseMove, g, QPoint(5, 3));
    EXPECT_EQ(avviso(&s), "Non è possibile rilasciare qui la colonna selezionata");
    evento(vista, QEvent::MouseButtonRelease, g, QPoint(5, 3));
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"PRODOTTO", "MANDATO", "N.PROGRESSIVO", "SALDO"}));

    // Below the rows, coming from the fourth: last.
    evento(vista, QEvent::MouseButtonPress, vista, centroRiga(g, 0));
    evento(vista, QEvent::MouseMove, vista, centroRiga(g, 3));
    evento(vista, QEvent::MouseButtonRelease, vista, QPoint(5, vista->height() - 3));
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"MANDATO", "N.PROGRESSIVO", "SALDO", "PRODOTTO"}));

    // Released on its own row: nothing changes.
    evento(vista, QEvent::MouseButtonPress, vista, centroRiga(g, 1));
    evento(vista, QEvent::MouseButtonRelease, vista, centroRiga(g, 1));
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"MANDATO", "N.PROGRESSIVO", "SALDO", "PRODOTTO"}));

    // Over the list of possible columns: removed.
    auto* lista = s.findChild<QListWidget*>("List1");
    evento(vista, QEvent::MouseButtonPress, vista, centroRiga(g, 2));
    // The position is over the list, but the event still goes to the grid, which must work out by
    // itself what lies under the mouse.
    evento(vista, QEvent::MouseMove, lista, QPoint(10, 10));
    EXPECT_EQ(avviso(&s), "Rilasciare il bottone per CANCELLARE la colonna selezionata");
    evento(vista, QEvent::MouseButtonRelease, lista, QPoint(10, 10));
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"MANDATO", "N.PROGRESSIVO", "PRODOTTO"}));

    // Released on a button: nothing happens.
    evento(vista, QEvent::MouseButtonPress, vista, centroRiga(g, 0));
    evento(vista, QEvent::MouseButtonRelease, btn(&s, "CmdGrd(2)"), QPoint(3, 3));
    EXPECT_EQ(s.colonneSelezionate(), (QStringList{"MANDATO", "N.PROGRESSIVO", "PRODOTTO"}));

    QTest::mouseClick(btn(&s, "CmdGrd(0)"), Qt::LeftButton);
    // MANDATO, N.PROGRESSIVO and PRODOTTO are 01, 00 and 02, so the confirmed text shows the order
    // left by the drags.
    EXPECT_EQ(LeggiLayout("Sitxcli", "QUATTRO").campi, "010002");
}

TEST_F(GesColonTest, DeletingTheChosenLayoutAsksAndMarksAChangeEvenOnExit)
{
    struct Caso {
        MbRisposta risposta;
        bool resta;
    };
    // No has to come first: it leaves BASE in place for the Yes case to delete.
    for (const Caso& c : {Caso{MbRisposta::No, true}, Caso{MbRisposta::Yes, false}}) {
        risposte.azzera();
        risposte.poi(c.risposta, "Cancello il layout BASE");
        gNomeLayout = "BASE";
        GesColon s;
        MostraEAttiva(&s, 0);
        QTest::mouseClick(btn(&s, "CmdGrd(1)"), Qt::LeftButton);
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ELIMINA LAYOUT"));
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
        EXPECT_EQ(gMessaggio, "Cancello il layout BASE");
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(LeggiLayout("Sitxcli", "BASE").trovato, c.resta);
        // Index 0 is the blank item and -1 means not found, so a listed name gives a value above
        // 0.
        EXPECT_EQ(s.findChild<QComboBox*>("CmbLayout")->findText("BASE") > 0, c.resta);
        QTest::mouseClick(btn(&s, "CmdGrd(2)"), Qt::LeftButton);
        // Leaving without confirming still reports a change if the layout was deleted, while
        // gNomeLayout keeps the old name.
        EXPECT_EQ(gLayoutCambiato, !c.resta);
        EXPECT_EQ(gNomeLayout, "BASE");
    }
}

// Runs without the fixture, since these functions are called with plain values. The mask depends
// on list and column together: 17 is masked in Pensioni and shown in Sitxcli, and a blank value
// gives no asterisks.
TEST(LayoutPassword, PensionPasswordIsMaskedAndNothingElse)
{
    const TabellaColonne t = ColonneElenco("Pensioni");
    // Ties number 17 to the password column; if the columns are renumbered, the test stops here.
    ASSERT_EQ(t[17], "PASSWORD");
    EXPECT_EQ(TestoColonna("Pensioni", 17, "segreta1"), "********");
    EXPECT_EQ(TestoColonna("Pensioni", 17, "  "), "");
    EXPECT_EQ(TestoColonna("Pensioni", 16, "utente"), "utente");
    EXPECT_EQ(TestoColonna("Sitxcli", 17, "GRUPPO A"), "GRUPPO A");
    // The mask does not give away the length.
    EXPECT_EQ(Mascherato("a"), Mascherato("una password molto lunga"));
}
