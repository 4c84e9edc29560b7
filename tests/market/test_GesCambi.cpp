// The exchange-rate screen: rates at a date with carried ones in red, the store in one
// transaction, the currency picker, the date boxes and the spin button, and the order by dragging.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/TabelleCodici.h"
#include "market/Cambi.h"
#include "market/ui/GesCambi.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Dates are plain day numbers, so adding or subtracting 1 moves by a day: k15Marzo - 1 is 14
// March.
const int k10Marzo = DataOle(2004, 3, 10);
const int k15Marzo = DataOle(2004, 3, 15);

struct GesCambiTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gNumErrore = 0;
        gCodScelto.clear();
        struct N {
            const char* codice;
            const char* descrizione;
            const char* tipo;
            int posto;
        };
        // Type and place decide where a currency is listed. N and S separate the two groups, XYZ
        // has no type and the last place, and JPY with place 0 appears in none of the lists.
        for (const N& n : {N{"USD", "DOLLARO USA", "N", 1}, N{"GBP", "STERLINA", "N", 2}, N{"CHF", "FRANCO SVIZZERO", "N", 3},
                           N{"FRF", "FRANCO FRANCESE", "S", 2}, N{"DEM", "MARCO TEDESCO", "S", 1},
                           N{"JPY", "YEN", "N", 0}, N{"XYZ", "SENZA TIPO", "", 999}})
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES (?, ?, ?, ?)",
                                     {n.codice, n.descrizione, n.tipo, n.posto})
                            .ok);
        // Seen from 15 March, each currency is a different case: USD has only an earlier rate, CHF
        // has one of the day and an older one, and GBP has none.
        cambio("USD", k10Marzo, 1.25);
        cambio("CHF", DataOle(2004, 1, 2), 1.5);
        cambio("CHF", k15Marzo, 1.56);
        cambio("DEM", DataOle(1999, 1, 1), 1.95583);
        // The window takes its mode and date from these two globals, so a test that needs another
        // mode changes it before building the window.
        gModoCambi = 2;
        gDataIndice = k15Marzo;
    }

    static void cambio(const QString& moneta, int data, double valore)
    {
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)",
                                         {moneta, data, valore})
                        .ok);
    }
    static QVariant valore(const QString& moneta, int data)
    {
        // Looks for a rate of exactly that day and never falls back on an earlier one. With no
        // such row the QVariant is invalid, which is how the tests tell a missing rate from a
        // stored one.
        return gDbOperativo.Valore("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?", {moneta, data});
    }
    static QTableWidget* griglia(QWidget* s) { return s->findChild<QTableWidget*>("tdbgCambi"); }
    static QLineEdit* box(QWidget* s, int i) { return s->findChild<QLineEdit*>(QStringLiteral("txt(%1)").arg(i)); }
    static QPushButton* bottone(QWidget* s, const char* nome) { return s->findChild<QPushButton*>(nome); }
    // Code, rate text and red or not of every row shown.
    static QStringList righe(QWidget* s)
    {
        // Reads the cells and not the window's data, so one comparison covers order, text and
        // colour. Red marks a rate not stored for the date: a carried one, or the 0 of a currency
        // without rates.
        QStringList r;
        QTableWidget* g = griglia(s);
        for (int i = 0; i < g->rowCount(); ++i)
            r << g->item(i, 0)->text() + "=" + g->item(i, 2)->text() +
                     (g->item(i, 2)->foreground().color() == QColor(255, 0, 0) ? " rosso" : "");
        return r;
    }
    static QPoint centroRiga(QTableWidget* g, int riga)
    {
        // The point is in viewport coordinates, so mouse events that use it must be sent to the
        // viewport and not to the table.
        return g->visualItemRect(g->item(riga, 1)).center();
    }
    // Types the text into the rate cell of the row and presses Enter.
    static void digitaCambio(QWidget* s, int riga, const QString& testo)
    {
        QTableWidget* g = griglia(s);
        g->setFocus();
        g->setCurrentCell(riga, 2);
        g->editItem(g->item(riga, 2));
        // Lets the cell editor open and take the focus. The name check that follows makes sure the
        // keys go to the rate editor and not to the grid, where Enter has another meaning.
        QApplication::processEvents();
        QWidget* ed = QApplication::focusWidget();
        ASSERT_NE(ed, nullptr);
        ASSERT_EQ(ed->objectName(), "EditorRapporto");
        // The typed text replaces the old rate: "1-2" typed over 1,560000 leaves "1-2".
        QTest::keyClicks(ed, testo);
        QTest::keyClick(ed, Qt::Key_Return);
        QApplication::processEvents();
    }
};
} // namespace

TEST_F(GesCambiTest, TypedRatesAreStoredAndCarriedRatesBecomeRatesOfTheDate)
{
    GesCambi s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "Valute extraEURO: Gestione rapporti rispetto un EURO");
    EXPECT_EQ(box(&s, 1)->text() + "/" + box(&s, 2)->text() + "/" + box(&s, 3)->text(), "15/03/2004");
    // USD carries its rate of 10 March and is red, GBP has nothing and shows 0 in red, CHF has a
    // rate of 15 March and is not red.
    EXPECT_EQ(righe(&s), (QStringList{"USD=1,250000 rosso", "GBP=0 rosso", "CHF=1,560000"}));
    digitaCambio(&s, 1, "0,7");
    // The row keeps the text as typed; the six decimals of "0,700000" appear only when the rate is
    // read back from the database.
    EXPECT_EQ(s.righe()[1].rapporto, "0,7");
    Clicca(bottone(&s, "CmdRp(1)"));
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_DOUBLE_EQ(valore("USD", k15Marzo).toDouble(), 1.25) << "the carried rate is stored for the date";
    EXPECT_DOUBLE_EQ(valore("GBP", k15Marzo).toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(valore("CHF", k15Marzo).toDouble(), 1.56);
    EXPECT_DOUBLE_EQ(valore("USD", k10Marzo).toDouble(), 1.25) << "the earlier rate stays";

    // A second window reads what was stored. USD is no longer red, because its carried rate now
    // exists for 15 March as well.
    GesCambi di_nuovo;
    MostraEAttiva(&di_nuovo);
    EXPECT_EQ(righe(&di_nuovo), (QStringList{"USD=1,250000", "GBP=0,700000", "CHF=1,560000"}));
}

TEST_F(GesCambiTest, ZeroDeletesTheRateOfTheDateAndAMissingRateIsNotStored)
{
    GesCambi s;
    MostraEAttiva(&s);
    // Row 2 is CHF, the one currency with a rate stored for 15 March, so there is something to
    // delete. GBP keeps its 0 without being touched, which covers the other case.
    digitaCambio(&s, 2, "0");
    Clicca(bottone(&s, "CmdRp(1)"));
    EXPECT_FALSE(valore("CHF", k15Marzo).isValid());
    EXPECT_FALSE(valore("GBP", k15Marzo).isValid()) << "a rate of 0 is not stored";
    // With the rate of 15 March gone, the latest one left for CHF is 1,5 of 2 January, shown as
    // carried.
    GesCambi di_nuovo;
    MostraEAttiva(&di_nuovo);
    EXPECT_EQ(righe(&di_nuovo)[2], "CHF=1,500000 rosso") << "the earlier rate shows again";
}

TEST_F(GesCambiTest, AStoreErrorIsShownAndTheTypedRatesStay)
{
    GesCambi s;
    MostraEAttiva(&s);
    digitaCambio(&s, 1, "2,5");
    // The wrong rate is in the last row. USD and GBP come before it and are valid, so their
    // absence from the table afterwards shows that the store is all or nothing.
    digitaCambio(&s, 2, "1-2");
    // The answer is prepared before the click, since the message appears while the click is being
    // handled.
    risposte.poi(MbRisposta::Ok, "CAMBI NON MEMORIZZATI");
    Clicca(bottone(&s, "CmdRp(1)"));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.contains("CHF"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_FALSE(valore("GBP", k15Marzo).isValid()) << "nothing of the store is kept";
    EXPECT_FALSE(valore("USD", k15Marzo).isValid());
    // After the failure the grid stays as it was typed, and GBP is still red because its rate was
    // not stored.
    EXPECT_EQ(righe(&s), (QStringList{"USD=1,250000 rosso", "GBP=2,5 rosso", "CHF=1-2"}));

    // A failure of the database itself is reported the same way, with nothing half-written.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.rifiuta BEFORE INSERT ON TabCambi WHEN NEW.CmbMoneta = 'GBP' "
                                     "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")
                    .ok);
    // Now CHF is valid, so the trigger on GBP is the only thing that can stop the store.
    digitaCambio(&s, 2, "1,6");
    risposte.poi(MbRisposta::Ok, "rifiutato");
    Clicca(bottone(&s, "CmdRp(1)"));
    EXPECT_EQ(risposte.quanti(), 2);
    // USD precedes GBP in the list and CHF follows it. USD must have been undone and CHF must
    // still hold 1,56, not the 1,6 just typed.
    EXPECT_FALSE(valore("USD", k15Marzo).isValid());
    EXPECT_DOUBLE_EQ(valore("CHF", k15Marzo).toDouble(), 1.56);
    EXPECT_EQ(s.righe()[1].rapporto, "2,5");
}

TEST_F(GesCambiTest, CurrenciesListedByMode)
{
    struct Caso {
        int modo;
        QStringList codici;
        QString data;
        bool dateAttive;
    };
    // Mode 1 lists type S at a fixed date, whatever gDataIndice says, and mode 2 lists type N.
    // Mode 3 lists both and XYZ by place, with equal places in code order: DEM and USD at 1, FRF
    // and GBP at 2.
    const Caso casi[] = {
        {1, {"DEM", "FRF"}, "01/01/1999", false},
        {2, {"USD", "GBP", "CHF"}, "15/03/2004", true},
        {3, {"DEM", "USD", "FRF", "GBP", "CHF", "XYZ"}, "15/03/2004", false},
    };
    for (const Caso& c : casi) {
        gModoCambi = c.modo;
        GesCambi s;
        MostraEAttiva(&s);
        QStringList codici;
        for (const RigaCambio& r : s.righe()) codici << r.codice;
        EXPECT_EQ(codici, c.codici) << c.modo;
        EXPECT_EQ(box(&s, 1)->text() + "/" + box(&s, 2)->text() + "/" + box(&s, 3)->text(), c.data);
        EXPECT_EQ(box(&s, 1)->isEnabled(), c.dateAttive) << c.modo;
        // In mode 3 the date boxes are disabled but the spin button is there, since its down arrow
        // is what enables them.
        EXPECT_EQ(s.findChild<QWidget*>("SpinButton1")->isVisible(), c.modo != 1);
    }
}

TEST_F(GesCambiTest, PickerReturnsTheRowChosenAndExitReturnsNothing)
{
    gModoCambi = 3;
    struct Caso {
        int riga;
        bool doppioClic;  // else Enter
        QString atteso;
    };
    // In the order of mode 3, row 3 is GBP and row 4 is CHF. Double click and Enter must both
    // return the code of the current row.
    for (const Caso& c : {Caso{3, true, "GBP"}, Caso{4, false, "CHF"}}) {
        // Set to 1 so that the later check for 0 proves that the window resets it, and does not
        // just find the value left by SetUp.
        gNumErrore = 1;
        gCodScelto.clear();
        GesCambi s;
        MostraEAttiva(&s);
        EXPECT_FALSE(bottone(&s, "CmdRp(1)")->isVisible()) << "read only";
        EXPECT_EQ(gNumErrore, 0);
        QTableWidget* g = griglia(&s);
        EXPECT_FALSE(g->item(0, 2)->flags() & Qt::ItemIsEditable);
        g->setCurrentCell(c.riga, 1);
        if (c.doppioClic) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centroRiga(g, c.riga));
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centroRiga(g, c.riga));
        } else {
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Return);
        }
        QApplication::processEvents();
        EXPECT_EQ(gCodScelto, c.atteso);
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }
    gCodScelto.clear();
    GesCambi s;
    MostraEAttiva(&s);
    // Leaving with this button closes the window with gCodScelto still empty, which is how the
    // opener knows that nothing was picked.
    Clicca(bottone(&s, "CmdRp(0)"));
    EXPECT_EQ(gCodScelto, "");
    EXPECT_FALSE(s.isVisible());
}

TEST_F(GesCambiTest, EnterAndDoubleClickOutsideThePickerDoNotPick)
{
    GesCambi s;
    MostraEAttiva(&s);
    QTableWidget* g = griglia(&s);
    // In mode 2 Enter only moves down, from row 0 to row 1, and a double click neither closes the
    // window nor sets gCodScelto.
    g->setFocus();
    g->setCurrentCell(0, 0);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentRow(), 1) << "Enter moves to the next row";
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centroRiga(g, 0));
    QApplication::processEvents();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(gCodScelto, "");
}

TEST_F(GesCambiTest, SpinButtonInThePickerEnablesTheDateWithTheDownArrow)
{
    gModoCambi = 3;
    GesCambi s;
    MostraEAttiva(&s);
    auto* su = s.findChild<QToolButton*>("SpinButton1Su");
    auto* giu = s.findChild<QToolButton*>("SpinButton1Giu");
    Clicca(su);
    EXPECT_EQ(s.dataSchermo(), k15Marzo) << "the up arrow waits for the day box";
    // The first press of the down arrow does two things: it enables the date boxes and goes back a
    // day, from 15 to 14 March.
    Clicca(giu);
    EXPECT_TRUE(box(&s, 1)->isEnabled());
    EXPECT_EQ(s.dataSchermo(), k15Marzo - 1);
    EXPECT_EQ(box(&s, 1)->text(), "14");
    // On 14 March the CHF rate of the 15th doesn't exist yet, so the row goes back to 1,5 of 2
    // January.
    EXPECT_EQ(s.righe()[4].codice, "CHF");
    EXPECT_EQ(s.righe()[4].rapporto, "1,500000") << "rates filled again for the new day";
    // Once the boxes are enabled the up arrow works too: two presses lead from the 14th to the
    // 16th.
    Clicca(su);
    Clicca(su);
    EXPECT_EQ(s.dataSchermo(), k15Marzo + 1);
    // The latest CHF rate on 16 March is that of the 15th, so the row is a carried one, with state
    // "N".
    EXPECT_EQ(s.righe()[4].stato, "N");
}

TEST_F(GesCambiTest, WrongDatesGiveTheirErrorsAndANewDateReloads)
{
    struct Caso {
        int boxCambiato;
        QString testo;
        int errore;
        QString messaggio;
    };
    const Caso casi[] = {
        {1, "32", 1, "GIORNO DATA INDICE ERRATO"},
        {2, "13", 2, "MESE DATA INDICE ERRATO"},
    };
    for (const Caso& c : casi) {
        risposte.azzera();
        GesCambi s;
        MostraEAttiva(&s);
        box(&s, c.boxCambiato)->setFocus();
        box(&s, c.boxCambiato)->selectAll();
        // Prepared before typing, because the second digit fills the box, moves the focus on and
        // so starts the check that shows the message.
        risposte.poi(MbRisposta::Ok, c.messaggio);
        QTest::keyClicks(box(&s, c.boxCambiato), c.testo);  // a full box moves on
        QApplication::processEvents();
        // A second pass handles what the first one has posted, so that both the message and the
        // return of the focus are done before they are read.
        QApplication::processEvents();
        ASSERT_EQ(risposte.quanti(), 1) << c.errore;
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.errore));
        EXPECT_EQ(QApplication::focusWidget(), box(&s, c.boxCambiato));
    }
    // 31/02: the year box finds no date and sends the focus to the day box.
    risposte.azzera();
    GesCambi s;
    MostraEAttiva(&s);
    box(&s, 1)->setFocus();
    box(&s, 1)->selectAll();
    // 31 is a valid day and 02 a valid month, so neither box complains on its own. Only the check
    // of the whole date, on leaving the year, finds that 31 February doesn't exist.
    QTest::keyClicks(box(&s, 1), "31");
    box(&s, 2)->selectAll();
    QTest::keyClicks(box(&s, 2), "02");
    QApplication::processEvents();
    risposte.poi(MbRisposta::Ok, "DATA INDICE ERRATA");
    box(&s, 3)->selectAll();
    QTest::keyClick(box(&s, 3), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(3));
    EXPECT_EQ(QApplication::focusWidget(), box(&s, 1));

    // 10/03/2004: leaving the changed day fills the rates of that day.
    box(&s, 1)->selectAll();
    QTest::keyClicks(box(&s, 1), "10");
    box(&s, 2)->selectAll();
    QTest::keyClicks(box(&s, 2), "03");
    QApplication::processEvents();
    // The year is unchanged, yet leaving its box reloads the rates because day and month have
    // changed. The same window is used on purpose: it must recover after a wrong date.
    QTest::keyClick(box(&s, 3), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(s.dataSchermo(), k10Marzo);
    // On 10 March USD has its own rate and loses the red, while CHF has to carry 1,5 from 2
    // January.
    EXPECT_EQ(righe(&s), (QStringList{"USD=1,250000", "GBP=0 rosso", "CHF=1,500000 rosso"}));
}

TEST_F(GesCambiTest, DraggingARowWithCtrlReordersAndStoresTheOrder)
{
    GesCambi s;
    MostraEAttiva(&s);
    QTableWidget* g = griglia(&s);
    // Ctrl held at the press is what starts the drag; Label2 is visible from here until the
    // release.
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::ControlModifier, centroRiga(g, 2));
    EXPECT_TRUE(s.findChild<QWidget*>("Label2")->isVisible());
    QTest::mouseMove(g->viewport(), centroRiga(g, 0));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::ControlModifier, centroRiga(g, 0));
    QApplication::processEvents();
    EXPECT_FALSE(s.findChild<QWidget*>("Label2")->isVisible());
    // CHF goes from row 2 to row 0 and the rows between move down by one. The places of the rows
    // shown are then stored as 1, 2, 3.
    EXPECT_EQ(righe(&s), (QStringList{"CHF=1,560000", "USD=1,250000 rosso", "GBP=0 rosso"}));
    auto posto = [](const char* c) { return gDbOperativo.Valore("SELECT GesCmb FROM TabNazioni WHERE Codice = ?", {c}).toInt(); };
    EXPECT_EQ(posto("CHF"), 1);
    EXPECT_EQ(posto("USD"), 2);
    EXPECT_EQ(posto("GBP"), 3);
    EXPECT_EQ(posto("DEM"), 1) << "currencies not shown keep their place";

    // A drop on the row itself, and a plain press, change nothing.
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE TabNazioni SET GesCmb = 7 WHERE Codice = 'GBP'").ok);
    // GBP was just given place 7 as a marker: storing the order again would turn it into 3. It is
    // still 7 after a drop on the same row and after a drag without Ctrl.
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::ControlModifier, centroRiga(g, 1));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::ControlModifier, centroRiga(g, 1));
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, centroRiga(g, 2));
    QTest::mouseMove(g->viewport(), centroRiga(g, 0));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, centroRiga(g, 0));
    QApplication::processEvents();
    EXPECT_EQ(s.righe()[0].codice, "CHF");
    EXPECT_EQ(s.righe()[2].codice, "GBP");
    EXPECT_EQ(posto("GBP"), 7);
}

TEST_F(GesCambiTest, CurrencyOrderAndRowMoveLogic)
{
    QVector<RigaCambio> r{{"A", "", "", ""}, {"B", "", "", ""}, {"C", "", "", ""}, {"D", "", "", ""}};
    struct Caso {
        int da, a;
        QString ordine;
    };
    // The row is taken out and put back so that it ends at index a: 2 to 0 gives CABD and 0 to 3
    // gives BCDA. Equal indexes, or a start outside the list such as 5, leave it as it is.
    for (const Caso& c : {Caso{2, 0, "CABD"}, Caso{0, 3, "BCDA"}, Caso{1, 1, "ABCD"}, Caso{5, 0, "ABCD"}}) {
        QVector<RigaCambio> v = r;
        SpostaRiga(v, c.da, c.a);
        QString o;
        for (const auto& x : v) o += x.codice;
        EXPECT_EQ(o, c.ordine) << c.da << "->" << c.a;
    }
    // A code not in TabNazioni is no error but still uses up its position, so USD gets place 3 and
    // not 2.
    ASSERT_TRUE(SalvaOrdineValute({"GBP", "NONCE", "USD"}).ok);
    EXPECT_EQ(gDbOperativo.Valore("SELECT GesCmb FROM TabNazioni WHERE Codice = 'USD'").toInt(), 3);
    EXPECT_EQ(gDbOperativo.Valore("SELECT GesCmb FROM TabNazioni WHERE Codice = 'GBP'").toInt(), 1);
}
