// The price-index screen: values typed for a date stored converted by their currency's rate,
// carried values marked "#" in red, the date boxes and their checks, MODIFICA TUTTI, the order
// set by dragging kept across openings, the current-price mode and the export panel.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "market/Cambi.h"
#include "market/Indici.h"
#include "market/Valori.h"
#include "market/ui/GesIndici.h"
#include "platform/DataOle.h"
#include "platform/ui/SpinButton.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

// Texts shown as text when a check fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Today as a serial day number, read once when the program starts. The dates below are plain
// subtractions from it, so kOggi - 8 is eight days ago whatever the calendar month.
const int kOggi = DataOle(QDate::currentDate());
// Turns a day number into the text the three date boxes give when joined with "/", so dates
// compare as text and a failed check prints a readable date.
QString gma(int data) { return DaDataOle(data).toString("dd/MM/yyyy"); }

// Fixture that builds a small database of products, rates and index rows, then drives the index
// screen through its real widgets and reads results back from the grid, the message boxes and the
// tables. SetUp must fill the globals and rows before a test constructs the screen, since each
// test builds its own GesIndici afterwards. Two kinds of row share indici.Indici: dated values,
// and order rows whose date is a reserved constant and whose IndValore is a position. The static
// helpers find widgets by object name, so those names are part of what is tested.
struct GesIndiciTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // Yesterday is the newest dated value in the fixture, B0's, so it is the date the screen opens
    // on. It also leaves one day of room before today for the step button.
    const int ieri = kOggi - 1;
    const int settimana = kOggi - 8;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gAltezzaMdi = 9000;
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gValutaBase = gCodEuro = QStringLiteral("EUR");
        gOperatore = QStringLiteral("PROVA");
        gIniComune = dati.iniComune();
        gDirDati = dati.dirDati();
        gCodFunzione = 10;
        gNumErrore = 0;
        // The category type decides which mode lists a product: the FON ones appear under function
        // 10, while T1, in a type T category, shows up only in the test that sets function 11.
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('FON', 'N'), ('TIT', 'T')");
        prodotto("A0", "ALFA", "FON", "EUR");
        prodotto("B0", "BETA DOLLARI", "FON", "USD");
        // C0 is stored without a currency, yet the grid shows EUR for it, so the blank case is
        // covered beside EUR and USD.
        prodotto("C0", "GAMMA", "FON", "");
        prodotto("T1", "TITOLO", "TIT", "EUR");
        // The only USD rate is dated eight days ago and still applies to yesterday, so conversions
        // at that later date depend on the rate being carried forward.
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25)", {settimana});
        // A0 carries last week's value; B0 has yesterday's; C0 only its order row.
        indice("A0", kDataRigaOrdine, 0, "EUR", 1);
        // In an order row the last argument is the position, not a price: A0, B0 and C0 take
        // places 1, 2 and 3.
        indice("B0", kDataRigaOrdine, 0, "USD", 2);
        indice("C0", kDataRigaOrdine, 0, "EUR", 3);
        indice("A0", settimana, 10.5);
        // 8 dollars at 1.25 per euro make 6.4 euro, so the row already agrees with the rate above.
        indice("B0", ieri, 8, "USD", 6.4);
    }

    // Runs one statement and fails the test with the database's message. ASSERT returns from this
    // helper only, so the calling test goes on after a failure, with the failure recorded.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
    }
    static void prodotto(const QString& c, const QString& des, const QString& cat, const QString& mon)
    {
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici) VALUES (?, ?, ?, ?, 0)",
               {c, des, cat, mon});
    }
    // Writes one index row. A negative valore means "same as valoreMon": 10.5 for A0 fills both
    // columns with 10.5, while B0 passes 8 and 6.4 to keep the currency amount and the converted
    // one apart. A position or a zero is stored as given.
    static void indice(const QString& p, int data, double valoreMon, const QString& mon = "EUR", double valore = -1)
    {
        esegui("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, ?, ?)",
               {p, data, valore < 0 ? valoreMon : valore, mon, valoreMon});
    }
    // Reads one column of one product's row at one date. The column name is joined into the text
    // because SQL cannot bind identifiers; product and date are bound. Pass kDataRigaOrdine to
    // read a position.
    static QVariant campo(const QString& campo, const QString& p, int data)
    {
        return gDbIndici.Valore("SELECT " + campo + " FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?", {p, data});
    }
    static QTableWidget* griglia(QWidget* s) { return s->findChild<QTableWidget*>("tdbgCambi"); }
    // Boxes 1 to 3 are day, month and year of the shown date, 4 to 6 the start of the export
    // range, 7 to 9 its end, and 10 the export's product code.
    static QLineEdit* box(QWidget* s, int i) { return s->findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(i)); }
    static QPushButton* bottone(QWidget* s, const QString& nome) { return s->findChild<QPushButton*>(nome); }
    // Only a button that can act is pressed here: a disabled one would swallow the click.
    static void clic(QWidget* b)
    {
        // Both checks return before the click, but only from this helper: the caller carries on
        // and its later expectations fail too, so the first failure printed is the one to read.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        Clicca(b);
    }
    // Code, currency, value, marks and red of every product row shown.
    static QStringList righe(GesIndici* s)
    {
        QStringList r;
        QTableWidget* g = griglia(s);
        // The count comes from the screen's product rows, not from the grid, so a grid line with
        // no product behind it would not be read.
        for (int i = 0; i < s->righe().size(); ++i) {
            QString t = g->item(i, 0)->text().trimmed();
            // Columns 2 to 5 are currency, value, the M of an unsaved change and the # of a
            // carried value. The description in column 1 is left out. A carried, unmarked A0 gives
            // "A0|EUR|10,50||# rosso".
            for (int c : {2, 3, 4, 5}) t += "|" + g->item(i, c)->text().trimmed();
            if (g->item(i, 3)->foreground().color() == QColor(255, 0, 0)) t += " rosso";
            r << t;
        }
        return r;
    }
    // Types a value as a user would: select the value cell, open its editor, send the keys to
    // whatever took the focus, confirm with Return. The object name check makes sure the keys
    // reach the cell editor and not the grid.
    static void digitaValore(GesIndici* s, int riga, const QString& testo)
    {
        QTableWidget* g = griglia(s);
        g->setFocus();
        g->setCurrentCell(riga, 3);
        g->editItem(g->item(riga, 3));
        QApplication::processEvents();
        QWidget* ed = QApplication::focusWidget();
        ASSERT_NE(ed, nullptr);
        ASSERT_EQ(ed->objectName(), "EditorIndice");
        QTest::keyClicks(ed, testo);
        QTest::keyClick(ed, Qt::Key_Return);
        // The grid confirms the cell on its own turn of the event loop: wait for the editor to go
        // rather than count on one pass delivering it.
        QTRY_VERIFY(!editorAperto(g));
    }
    // Visibility is tested because Qt hides a closed item editor and deletes it later, so it can
    // still be found among the grid's children after the edit is over.
    static bool editorAperto(QTableWidget* g)
    {
        for (QLineEdit* e : g->findChildren<QLineEdit*>("EditorIndice"))
            if (e->isVisible()) return true;
        return false;
    }
    // Fills three consecutive boxes from primo on: 4 writes the day in box 4, the month in 5 and
    // the year in 6. Day and month are padded to two digits so each box fills up. The year box is
    // not explicitly left here, so a caller that needs the check on leaving moves the focus
    // itself.
    static void scriviData(GesIndici* s, int primo, int data)
    {
        const QDate d = DaDataOle(data);
        const QString t[3] = {d.toString("dd"), d.toString("MM"), d.toString("yyyy")};
        for (int i = 0; i < 3; ++i) {
            box(s, primo + i)->setFocus();
            QApplication::processEvents();
            // Selecting first makes the keys replace the old digits instead of adding to a box
            // that is already full.
            box(s, primo + i)->selectAll();
            QTest::keyClicks(box(s, primo + i), t[i]);
            QApplication::processEvents();
        }
    }
};

TEST_F(GesIndiciTest, OpensOnTheLatestDateWithCarriedValuesInRedAndTypedValuesStoredConverted)
{
    GesIndici s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "(PROVA) GESTIONE INDICI IN VALUTA");
    // Yesterday wins because it is the latest dated value of any listed product, even though the
    // first row, A0, has nothing on that day.
    EXPECT_EQ(box(&s, 1)->text() + "/" + box(&s, 2)->text() + "/" + box(&s, 3)->text(), gma(ieri));
    // The three cases side by side: A0 has only last week's value, so it is carried, marked and
    // red; B0 has its own; C0 has none to carry and stays empty.
    EXPECT_EQ(righe(&s), (QStringList{"A0|EUR|10,50||# rosso", "B0|USD|8,00||", "C0|EUR|||"}));
    auto* lab = s.findChild<QLabel*>("LabData");
    EXPECT_TRUE(lab->isVisible());
    EXPECT_EQ(lab->text(), "del " + gma(settimana));
    // Saving is disabled until a value has been typed.
    EXPECT_FALSE(bottone(&s, "Cmdc(1)")->isEnabled());

    digitaValore(&s, 1, "10");
    // Three decimals go in and two stay: 1,236 becomes 1,24 in the grid, and the stored value
    // checked below is 1.24, not 1.236.
    digitaValore(&s, 2, "1,236");
    EXPECT_EQ(righe(&s), (QStringList{"A0|EUR|10,50||# rosso", "B0|USD|10,00|M|", "C0|EUR|1,24|M|"}));
    EXPECT_FALSE(bottone(&s, "Cmdc(3)")->isEnabled()) << "no reordering with unsaved values";
    clic(bottone(&s, "Cmdc(1)"));
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "B0", ieri).toDouble(), 10);
    EXPECT_DOUBLE_EQ(campo("IndValore", "B0", ieri).toDouble(), 8) << "10 dollars at 1.25 per euro";
    EXPECT_DOUBLE_EQ(campo("IndValore", "C0", ieri).toDouble(), 1.24);
    EXPECT_TRUE(campo("IndValore", "A0", ieri).isNull()) << "an unmarked carried value is not stored";
    EXPECT_TRUE(gDatiVariati);
    // The M goes away once the value is written, so the row no longer counts as unsaved.
    EXPECT_EQ(righe(&s)[1], "B0|USD|10,00||");
}

TEST_F(GesIndiciTest, ModifyAllCopiesEveryShownValueToTheDate)
{
    GesIndici s;
    MostraEAttiva(&s);
    // Every row with a value gets the M, including the carried A0. C0 has nothing to copy and
    // stays unmarked. A0 keeps its # and red until the save, because only then does the date have
    // a row of its own.
    clic(bottone(&s, "Cmdc(4)"));
    EXPECT_EQ(righe(&s), (QStringList{"A0|EUR|10,50|M|# rosso", "B0|USD|8,00|M|", "C0|EUR|||"}));
    clic(bottone(&s, "Cmdc(1)"));
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "A0", ieri).toDouble(), 10.5);
    EXPECT_EQ(righe(&s)[0], "A0|EUR|10,50||") << "the value is now the date's own";
}

TEST_F(GesIndiciTest, DateBoxesCheckTheDateAndAskForOldOnes)
{
    GesIndici s;
    MostraEAttiva(&s);
    struct Caso {
        const char* nome;
        int data;
        QString risposta;  // the box expected, "" none
        MbRisposta r;
        QString dataDopo;
    };
    // The limits on either side: today is the last date allowed, 180 days back passes without a
    // question, and 181 asks. An empty dataDopo means the date is refused and the focus must
    // return to the day box.
    const Caso casi[] = {
        {"after today", kOggi + 1, "DATA INDICE ERRATA", MbRisposta::Ok, ""},
        {"181 days ago, refused", kOggi - 181, "DATA DI OLTRE 6 MESI", MbRisposta::No, ""},
        {"181 days ago, confirmed", kOggi - 181, "DATA DI OLTRE 6 MESI", MbRisposta::Yes, gma(kOggi - 181)},
        {"180 days ago", kOggi - 180, "", MbRisposta::Ok, gma(kOggi - 180)},
        {"last week", settimana, "", MbRisposta::Ok, gma(settimana)},
    };
    for (const Caso& c : casi) {
        risposte.azzera();
        // The screen is shared by all cases, so it is reloaded to keep a date refused in one case
        // from leaking into the next.
        s.ricarica();
        // The answer has to be queued before typing, since the message opens while the boxes are
        // being left, inside the calls below.
        if (!c.risposta.isEmpty()) risposte.poi(c.r, c.risposta);
        scriviData(&s, 1, c.data);
        bottone(&s, "Cmdc(1)")->setFocus();  // leaving the year box checks it
        QApplication::processEvents();
        EXPECT_EQ(risposte.rimasti(), 0) << c.nome;
        // rimasti finds a scripted box that never came, quanti finds one too many; both are needed
        // to prove exactly the expected messages appeared.
        EXPECT_EQ(risposte.quanti(), c.risposta.isEmpty() ? 0 : 1) << c.nome;
        if (c.dataDopo.isEmpty())
            EXPECT_EQ(QApplication::focusWidget(), box(&s, 1)) << c.nome << ": back to the day box";
        else
            EXPECT_EQ(gma(gDataIndice), c.dataDopo) << c.nome;
    }
    EXPECT_EQ(righe(&s)[0], "A0|EUR|10,50||") << "last week is A0's own date";
    // B0's only value is from yesterday, later than the date now shown. Values are carried forward
    // in time and never backward, so its cell is empty.
    EXPECT_EQ(righe(&s)[1], "B0|USD|||");
}

TEST_F(GesIndiciTest, SpinButtonsStepAndJumpBetweenTheFirstProductsDates)
{
    // A second, older date for A0, so the jump button has two stops, 8 and 20 days ago. It is
    // inserted before the screen is built.
    indice("A0", kOggi - 20, 9);
    GesIndici s;
    MostraEAttiva(&s);
    auto* passoSu = s.findChild<SpinButton*>("SpinButton1(0)")->frecciaSu();
    auto* saltoGiu = s.findChild<SpinButton*>("SpinButton1(1)")->frecciaGiu();
    auto* saltoSu = s.findChild<SpinButton*>("SpinButton1(1)")->frecciaSu();
    clic(passoSu);
    EXPECT_EQ(gma(gDataIndice), gma(kOggi));
    clic(passoSu);
    EXPECT_EQ(gma(gDataIndice), gma(kOggi)) << "the step does not pass today";
    // From today the jump lands eight days back and passes over yesterday, which holds a value for
    // B0 only: the stops are the dates of the first product in the list.
    clic(saltoGiu);
    EXPECT_EQ(gma(gDataIndice), gma(settimana));
    clic(saltoGiu);
    EXPECT_EQ(gma(gDataIndice), gma(kOggi - 20));
    EXPECT_EQ(box(&s, 1)->text() + "/" + box(&s, 2)->text() + "/" + box(&s, 3)->text(), gma(kOggi - 20));
    clic(saltoSu);
    EXPECT_EQ(gma(gDataIndice), gma(settimana));
}

TEST_F(GesIndiciTest, TheOrderSetByDraggingSurvivesClosingAndReopening)
{
    {
        GesIndici s;
        MostraEAttiva(&s);
        // The same button starts and ends the reordering: the first press turns its caption to
        // SALVA ORDINE, the second saves the order and restores RIORDINA.
        clic(bottone(&s, "Cmdc(3)"));
        EXPECT_TRUE(s.inOrdinamento());
        EXPECT_EQ(bottone(&s, "Cmdc(3)")->text(), "&SALVA ORDINE");
        EXPECT_TRUE(s.findChild<QLabel*>("LbOrdina")->isVisible());
        EXPECT_FALSE(bottone(&s, "CmdApp(0)")->isEnabled());
        QTableWidget* g = griglia(&s);
        // Both points are taken before the press, while the rows are still in place. The events go
        // to the viewport because item views handle the mouse there.
        const QPoint da = g->visualItemRect(g->item(2, 1)).center();
        const QPoint a = g->visualItemRect(g->item(0, 1)).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, da);
        QTest::mouseMove(g->viewport(), a);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, a);
        QApplication::processEvents();
        // C0 moves from the third row to the first and pushes the others down, so A0 and B0 keep
        // their order between themselves.
        EXPECT_EQ(g->item(0, 0)->text() + g->item(1, 0)->text() + g->item(2, 0)->text(), "C0A0B0");
        clic(bottone(&s, "Cmdc(3)"));
        EXPECT_FALSE(s.inOrdinamento());
        EXPECT_EQ(bottone(&s, "Cmdc(3)")->text(), "&RIORDINA");
        clic(bottone(&s, "Cmdc(0)"));
    }
    // A1 has no order row. By code it would fall between A0 and B0, so finding it last shows that
    // the saved order, not the alphabet, decides.
    prodotto("A1", "NUOVO", "FON", "EUR");
    GesIndici s;
    MostraEAttiva(&s);
    QStringList codici;
    for (const auto& r : s.righe()) codici << r.codice;
    EXPECT_EQ(codici, (QStringList{"C0", "A0", "B0", "A1"})) << "a product added later comes last";
    // The position is kept in the order row's IndValore: C0 started at 3 and is now 1.
    EXPECT_DOUBLE_EQ(campo("IndValore", "C0", kDataRigaOrdine).toDouble(), 1);
}

TEST_F(GesIndiciTest, CurrentPriceModeWritesRowsAtTheEndOf2199AndCloses)
{
    // Function 11 is chosen before the screen is constructed, replacing the 10 that SetUp left.
    gCodFunzione = 11;
    // Titles have their own order date, separate from the one used by the funds.
    indice("T1", kDataRigaOrdineTitoli, 0, "EUR", 1);
    indice("T1", ieri, 50);
    GesIndici s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "(PROVA) GESTIONE INDICI DEI TITOLI IN VALUTA");
    EXPECT_FALSE(s.findChild<QWidget*>("pctData")->isVisible());
    EXPECT_EQ(righe(&s), QStringList{"T1|EUR|||"}) << "a dated row is not a current price";
    digitaValore(&s, 0, "101,5");
    clic(bottone(&s, "Cmdc(1)"));
    EXPECT_DOUBLE_EQ(campo("IndValoreMon", "T1", kDataPrezzoCorrente).toDouble(), 101.5);
    EXPECT_DOUBLE_EQ(campo("IndValore", "T1", kDataPrezzoCorrente).toDouble(), 101.5);
    // In this mode a save also closes the dialog as accepted, while under function 10 the screen
    // stays open and shows the saved rows.
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(GesIndiciTest, ExportPanelWritesTheRangeWithADescriptionHoldingASemicolonInItsColumn)
{
    // The semicolon is the export's separator, so this description has to come out in quotes or it
    // would split into two columns.
    esegui("UPDATE dati.TabProdotti SET Descrizione = 'BETA; DOLLARI' WHERE Codice = 'B0'");
    const QString cartella = dati.radice() + "esporta";
    ASSERT_TRUE(QDir().mkpath(cartella));
    dati.ini("PARAMETRI", "EXPINDICIPATH", cartella, true);
    dati.ini("PARAMETRI", "EXPINDICIFILE", "Ind", true);
    GesIndici s;
    MostraEAttiva(&s);
    clic(bottone(&s, "CmdExp"));
    EXPECT_TRUE(s.findChild<QWidget*>("pctExport")->isVisible());
    EXPECT_FALSE(s.findChild<QWidget*>("pctData")->isVisible());
    // The path shown is the folder, a slash, the configured name and the .csv ending: "Ind"
    // becomes "/Ind.csv".
    EXPECT_EQ(bottone(&s, "lbFilExp")->text(), cartella + "/Ind.csv");
    scriviData(&s, 4, settimana);
    scriviData(&s, 7, ieri);
    clic(bottone(&s, "CmdExport(0)"));
    EXPECT_EQ(risposte.quanti(), 0);
    QFile f(cartella + "/Ind.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both ends of the range are included, since A0 sits on the first day and B0 on the last.
    // Indice is the converted value and Valore the amount in currency, 6,4 and 8 for B0. Decimals
    // use a comma without padding zeros, lines end in CRLF, and neither order rows nor C0, which
    // has no value, are written.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "Codice;Descrizione;Data;Indice;Mon;Valore\r\n"
                                              "A0;ALFA;" + gma(settimana) + ";10,5;EUR;10,5\r\n"
                                              "B0;\"BETA; DOLLARI\";" + gma(ieri) + ";6,4;USD;8\r\n");
    EXPECT_FALSE(s.findChild<QWidget*>("pctExport")->isVisible());
    EXPECT_TRUE(s.findChild<QWidget*>("pctData")->isVisible());
}

TEST_F(GesIndiciTest, ExportChecksItsBoxesAndTellsEmptyRangesAndUnwritableFiles)
{
    // The folder is configured but not created, which the last part of the test relies on.
    dati.ini("PARAMETRI", "EXPINDICIPATH", dati.radice() + "manca", true);
    GesIndici s;
    MostraEAttiva(&s);
    clic(bottone(&s, "CmdExp"));
    // Box checks, each a row: the box, its text, the message.
    struct Caso {
        int box;
        const char* testo;
        const char* messaggio;
    };
    for (const Caso& c : {Caso{4, "32", "GIORNO INIZIALE ERRATO"}, Caso{8, "13", "MESE FINALE ERRATO"},
                          Caso{10, "99", "PRODOTTO INESISTENTE"}}) {
        risposte.poi(MbRisposta::Ok, c.messaggio);
        box(&s, c.box)->setFocus();
        QApplication::processEvents();
        // A box that fills up moves the focus on and is checked at once; one that is not full is
        // checked only when left. Counting the messages before typing shows which happened, so the
        // focus is moved by hand only if no message has come yet.
        const int prima = risposte.quanti();
        QTest::keyClicks(box(&s, c.box), c.testo);  // a full box moves on by itself
        QApplication::processEvents();
        if (risposte.quanti() == prima) {
            bottone(&s, "CmdExport(0)")->setFocus();
            QApplication::processEvents();
        }
        EXPECT_EQ(risposte.rimasti(), 0) << c.messaggio;
        EXPECT_EQ(QApplication::focusWidget(), box(&s, c.box)) << c.messaggio;
        // Emptying the box lets the next case start clean; a wrong value left here would raise its
        // own message again.
        box(&s, c.box)->clear();
    }
    prodotto("0012", "DODICI", "FON", "EUR");
    box(&s, 10)->setFocus();
    // A short code is filled with zeros on the left when the box is left: 12 finds product 0012
    // and its description appears beside it.
    QTest::keyClicks(box(&s, 10), "12");
    bottone(&s, "CmdExport(0)")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box(&s, 10)->text(), "0012");
    EXPECT_EQ(s.findChild<QLineEdit*>("MerDes")->text(), "DODICI");

    // Blank dates mean today: 0012 has nothing today.
    risposte.poi(MbRisposta::Ok, "Nessun Indice da esportare");
    clic(bottone(&s, "CmdExport(0)"));
    EXPECT_EQ(risposte.rimasti(), 0);

    // A missing folder is told and leaves no file.
    box(&s, 10)->clear();
    clic(bottone(&s, "CmdExp"));
    // Only the start is typed, so the range runs from yesterday to today, and with no product
    // chosen it includes B0's value. There is something to export, and the test gets as far as the
    // file.
    scriviData(&s, 4, ieri);
    risposte.poi(MbRisposta::Ok, "Impossibile scrivere il file");
    clic(bottone(&s, "CmdExport(0)"));
    EXPECT_EQ(risposte.rimasti(), 0);
    // A failed export must not create the configured folder on its own.
    EXPECT_FALSE(QDir(dati.radice() + "manca").exists());
}

} // namespace
