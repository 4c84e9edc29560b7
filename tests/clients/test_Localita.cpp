// Places: the prefix search, the picker GesLocalita and the editor AggLocalita driven with keys
// and clicks.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/Localita.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/AggLocalita.h"
#include "clients/ui/GesLocalita.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QFontMetrics>
#include <QTest>

namespace {
// The picker and the editor exchange the place with their caller through the globals gLocLocalita,
// gLocCap and gLocProvincia. They are both input and result, so they are emptied before each test.
struct LocalitaTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // A picker that cannot read its table leaves its failure in this global, so each test
        // starts from 0.
        gStatoTabellaCodici = 0;
        gNumErrore = 0;
        // ROMA appears twice and differs by postcode, because place and postcode together tell
        // rows apart. RONCADELLE has a region code without a name, the three AB rows test
        // wildcards, and L'AQUILA tests the quote. Tests that count rows rely on there being 8.
        const struct {
            const char *loc, *cap, *reg, *prv, *pref;
        } righe[] = {
            {"ROMA", "00100", "LAZ", "RM", "06"},       {"ROMA", "00118", "LAZ", "RM", "06"},
            {"ROMANO D'EZZELINO", "36060", "VEN", "VI", "0424"}, {"RONCADELLE", "25030", "XXX", "BS", " "},
            {"AB%C", "11111", "", "RM", " "},           {"AB_C", "22222", "", "RM", " "},
            {"ABXC", "33333", "", "RM", " "},           {"L'AQUILA", "67100", "ABR", "AQ", "0862"},
        };
        for (const auto& r : righe)
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO Localita VALUES (?, ?, ?, ?, ?)",
                                             {r.loc, r.cap, r.reg, r.prv, r.pref}).ok);
        for (const auto& [c, d] : {std::pair{"RM", "ROMA"}, {"VI", "VICENZA"}, {"AQ", "L'AQUILA"}, {"BS", "BRESCIA"}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabProvincie VALUES (?, ?)", {c, d}).ok);
        gLocLocalita = gLocCap = gLocProvincia = "";
    }

    // Widgets are found by object name; a wrong name gives a null pointer and not a test failure.
    static QLineEdit* box(QWidget* s, const char* nome) { return s->findChild<QLineEdit*>(nome); }
    static QPushButton* bottone(QWidget* s, const char* nome) { return s->findChild<QPushButton*>(nome); }
    static QTableView* griglia(QWidget* s) { return s->findChild<QTableView*>("Grid1"); }
    static QString cella(QWidget* s, int r, int c)
    {
        auto* m = griglia(s)->model();
        return m->data(m->index(r, c)).toString();
    }
    // The fallback is -1, so a query that yields no value cannot be taken for a count of 0.
    static int conta(const QString& sql, const QVariantList& v = {}) { return gDbOperativo.Valore(sql, v, -1).toInt(); }
};
} // namespace

TEST_F(LocalitaTest, PrefixSearchTakesTypedCharactersLiterally)
{
    struct Caso {
        QString testo;
        QStringList attese;
    };
    // As wildcards "AB%" and "AB_" would each bring in all three AB rows. "AB*" finds nothing,
    // since no place contains a star, and "roma" shows that case does not matter.
    const Caso casi[] = {
        {"AB%", {"AB%C"}}, {"AB_", {"AB_C"}}, {"L'A", {"L'AQUILA"}}, {"AB*", {}},
        {"roma", {"ROMA", "ROMA", "ROMANO D'EZZELINO"}},
    };
    for (const Caso& c : casi) {
        EsitoDb e;
        QStringList trovate;
        for (const RigaLocalita& r : LocalitaCheIniziano(c.testo, kMassimoLocalita, &e)) trovate << r.localita;
        EXPECT_TRUE(e.ok);
        EXPECT_EQ(trovate, c.attese) << c.testo.toStdString();
    }
}

TEST_F(LocalitaTest, PickerListsFromTwoCharactersAndAtMost99)
{
    ASSERT_TRUE(InTransazione([]() {
                    EsitoDb e;
                    for (int i = 0; e && i < 120; ++i)
                        e = gDbOperativo.Execute("INSERT INTO Localita VALUES (?, '10000', '', 'RM', ' ')",
                                                 {QString("RX%1").arg(i, 3, 10, QChar('0'))});
                    return e;
                }).ok);
    GesLocalita s;
    // Typed keys and focus changes need a window that is shown and active.
    MostraEAttiva(&s);
    QLineEdit* b = box(&s, "CodTab");
    QTest::keyClicks(b, "r");
    EXPECT_EQ(b->text(), "R");
    EXPECT_EQ(s.localitaElencate(), 0) << "one character runs no query";
    EXPECT_FALSE(bottone(&s, "cmdRt(1)")->isVisible());
    QTest::keyClicks(b, "o");
    // "RO" begins the two ROMA rows, ROMANO D'EZZELINO and RONCADELLE.
    ASSERT_EQ(s.localitaElencate(), 4);
    EXPECT_EQ(cella(&s, 0, 0), "") << "the empty row under the headings";
    // Cells are padded to the width of their column in the table, 50 for the name, so comparisons
    // have to pad or trim.
    EXPECT_EQ(cella(&s, 1, 0), QString("ROMA").leftJustified(50));
    EXPECT_EQ(cella(&s, 2, 1), "00118");
    EXPECT_EQ(cella(&s, 3, 0).trimmed(), "ROMANO D'EZZELINO");
    EXPECT_EQ(cella(&s, 4, 4), QString(" ").leftJustified(5)) << "a blank prefix shows as a blank";
    EXPECT_TRUE(bottone(&s, "cmdRt(1)")->isVisible());
    // Going back to "R" neither searches nor empties, so the 4 rows of "RO" are still there.
    QTest::keyClick(b, Qt::Key_Backspace);
    EXPECT_EQ(s.localitaElencate(), 4) << "down to one character the grid stays";
    QTest::keyClicks(b, "X");
    // 120 places match, and the list stops at 99.
    EXPECT_EQ(s.localitaElencate(), 99);
}

TEST_F(LocalitaTest, PresetPlaceIsTakenWhenTheBoxLosesTheFocus)
{
    ModaleScriptata modali;
    // The preset has to be in place before the picker is opened, because the picker searches for
    // it on its own.
    gLocLocalita = "ROMA";
    modali.poi([](QDialog* d) {
        Attiva(d);
        // The focus has already moved on to the grid, and leaving the box is the moment at which
        // the place is taken.
        EXPECT_TRUE(griglia(d)->hasFocus());
        EXPECT_EQ(bottone(d, "cmdRt(1)")->text(), "&X RICERCA");
        Clicca(d, "cmdRt(2)");
        return 0;
    });
    MostraGesLocalita();
    EXPECT_EQ(gLocLocalita, "ROMA");
    // Two rows are called ROMA; the first in order, 00100, is the one taken.
    EXPECT_EQ(gLocCap, "00100");
    EXPECT_EQ(gLocProvincia, "RM");
}

TEST_F(LocalitaTest, ConfirmTakesTheCurrentPlaceRowOnly)
{
    struct Caso {
        int riga;
        bool chiusa;
        QString cap;
    };
    // Grid row 0 is the empty one under the headings: Return on it takes nothing and leaves the
    // picker open. Row 2 is the second ROMA, with postcode 00118.
    for (const Caso& c : {Caso{0, false, "prima"}, Caso{2, true, "00118"}}) {
        gLocCap = "prima";
        // With a name left here the picker would start from a preset place, and the test needs an
        // empty one.
        gLocLocalita = "";
        GesLocalita s;
        MostraEAttiva(&s);
        QTest::keyClicks(box(&s, "CodTab"), "ROMA");
        // A press on the grid comes before the box loses the focus: nothing is taken then.
        QTableView* g = griglia(&s);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(c.riga, 1)).center());
        QApplication::processEvents();
        EXPECT_EQ(gLocCap, "prima");
        // The click just selected the row; Return is what confirms it.
        QTest::keyClick(griglia(&s), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(!s.isVisible(), c.chiusa) << c.riga;
        EXPECT_EQ(gLocCap, c.cap) << c.riga;
    }
}

TEST_F(LocalitaTest, ConfirmOnAPlaceDeletedMeanwhileSaysSoAndKeepsThePickerOpen)
{
    gLocLocalita = gLocCap = gLocProvincia = "prima";
    GesLocalita s;
    MostraEAttiva(&s);
    // Cleared once the picker is open. Postcode and province keep "prima", which later shows that
    // the failed confirmation wrote nothing.
    gLocLocalita = "";
    QTest::keyClicks(box(&s, "CodTab"), "ROMA");
    QTableView* g = griglia(&s);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 1)).center());
    QApplication::processEvents();
    // Makes sure that the selected row is the one about to be deleted; otherwise the message
    // checked below would be about another place.
    ASSERT_EQ(cella(&s, 2, 1), "00118");
    ASSERT_EQ(conta("SELECT COUNT(*) FROM Localita WHERE LocCAP = '00118'"), 1);
    // The row goes from the table while the grid still shows it, so confirming must read the table
    // again and cannot rely on what is displayed.
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM Localita WHERE LocLocalita = 'ROMA' AND LocCAP = '00118'").ok);
    risposte.poi(MbRisposta::Ok, "LOCALITA' NON PIU' PRESENTE: ROMA 00118");
    QTest::keyClick(g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(risposte.rimasti(), 0);
    ASSERT_GE(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ERRORE"));
    EXPECT_TRUE(s.isVisible()) << "the picker stays open for another choice";
    EXPECT_EQ(gLocCap, "prima");
    EXPECT_EQ(gLocProvincia, "prima");
    // Another place row is still taken.
    g->setCurrentIndex(g->model()->index(1, 0));
    QTest::keyClick(g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(gLocLocalita, "ROMA");
    EXPECT_EQ(gLocCap, "00100");
}

TEST_F(LocalitaTest, PickerThatCannotOpenItsTableIsNotShown)
{
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.Localita").ok);
    // The error is shown while the table is being opened, before any dialog exists, so the list of
    // shown dialogs stays empty and the preset name of the caller survives.
    risposte.poi(MbRisposta::Cancel);
    ModaleScriptata modali;
    gLocLocalita = "ROMA";
    MostraGesLocalita();
    EXPECT_EQ(gStatoTabellaCodici, kCaricamentoFallito);
    EXPECT_TRUE(modali.mostrate().isEmpty());
    EXPECT_EQ(risposte.ultimo().titolo, "ERRORE IN APERTURA TABELLA LOCALITA'");
    EXPECT_EQ(gLocLocalita, "ROMA");
}

TEST_F(LocalitaTest, EditorChecksPostcodeAndProvince)
{
    struct Caso {
        int box;
        QString testo;
        QString messaggio;  // "" passes
    };
    // An empty postcode is accepted but an empty province is not. "vi" passes in small letters and
    // brings up the name VICENZA. The box number also selects the title of the error.
    const Caso casi[] = {
        {1, "123", "C.A.P. FORMALMENTE ERRATO O NON INDICATO"},
        {1, "", ""},
        {1, "00199", ""},
        {2, "", "PROVINCIA INESISTENTE"},
        {2, "zz", "PROVINCIA INESISTENTE"},
        {2, "vi", ""},
    };
    for (const Caso& c : casi) {
        risposte.azzera();
        if (!c.messaggio.isEmpty()) risposte.poi(MbRisposta::Ok, c.messaggio);
        gNumErrore = 0;
        AggLocalita s;
        MostraEAttiva(&s);
        // "ROM" begins an existing place, so leaving the box puts the editor into change mode with
        // a complete record. The box under test is then the one thing wrong.
        Scrivi(box(&s, "Cod1"), "ROM");
        Lascia(box(&s, "Cod1"));
        ASSERT_EQ(s.windowTitle(), "VARIAZIONE LOCALITA'");
        QLineEdit* b = box(&s, c.box == 1 ? "Btxt(1)" : "Btxt(2)");
        Scrivi(b, c.testo);
        // A box filled to its length moves on by itself.
        if (b->text().size() < b->maxLength()) Lascia(b);
        QApplication::processEvents();
        EXPECT_EQ(risposte.quanti(), c.messaggio.isEmpty() ? 0 : 1) << c.testo.toStdString();
        if (!c.messaggio.isEmpty()) {
            EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.box));
            EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
            EXPECT_TRUE(b->hasFocus()) << "the focus goes back to the box";
        } else if (c.box == 2) {
            EXPECT_EQ(s.findChild<QLabel*>("DesProv")->text(), "VICENZA");
        }
    }
}

TEST_F(LocalitaTest, EditorShowsInsertsAndKeepsTheOldPostcodeRow)
{
    AggLocalita s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.findChild<QLabel*>("Panel(2)")->text(), " Record totali=8");
    // A beginning that a place has: the first such place is shown.
    Scrivi(box(&s, "Cod1"), "ROM");
    Lascia(box(&s, "Cod1"));
    EXPECT_EQ(s.windowTitle(), "VARIAZIONE LOCALITA'");
    EXPECT_EQ(box(&s, "Cod1")->text(), "ROMA");
    EXPECT_FALSE(box(&s, "Cod1")->isEnabled());
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "00100");
    // The table stores the code LAZ, and the list shows the name that belongs to it.
    EXPECT_EQ(s.findChild<QComboBox*>("Combo1")->currentText(), "LAZIO");
    EXPECT_EQ(s.findChild<QLabel*>("DesProv")->text(), "ROMA");
    EXPECT_TRUE(bottone(&s, "Cmdv(2)")->isVisible());
    // A new postcode for it adds a row; the old one stays.
    Scrivi(box(&s, "Btxt(1)"), "00199");
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(conta("SELECT count(*) FROM Localita WHERE LocLocalita = 'ROMA'"), 3);
    EXPECT_EQ(gDbOperativo.Valore("SELECT LocRegione FROM Localita WHERE LocCAP = '00199'").toString(), "LAZ");
    EXPECT_EQ(s.windowTitle(), "GESTIONE DELLE LOCALITA' ITALIANE") << "not preset: stays open for the next place";
    EXPECT_TRUE(box(&s, "Cod1")->isEnabled());
    // The editor was opened without a preset place, so a save hands nothing back through the
    // globals.
    EXPECT_EQ(gLocLocalita, "");

    // A place that nothing begins with asks to insert it.
    risposte.poi(MbRisposta::Yes, "LOCALITA' INESISTENTE: INSERISCI");
    Scrivi(box(&s, "Cod1"), "zeta");
    Lascia(box(&s, "Cod1"));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -INSERIMENTO");
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
    EXPECT_EQ(s.windowTitle(), "INSERIMENTO LOCALITA' ITALIANE");
    // Cmdv(2) deletes, and a place that is not stored yet offers nothing to delete.
    EXPECT_FALSE(bottone(&s, "Cmdv(2)")->isVisible());
    Scrivi(box(&s, "Btxt(2)"), "BS");
    Clicca(&s, "Cmdv(1)");
    // What was left empty is not stored alike: postcode and prefix become a single blank, the
    // region an empty string.
    EXPECT_EQ(conta("SELECT count(*) FROM Localita WHERE LocLocalita = 'ZETA' AND LocCAP = ' ' AND LocPrefisso = ' ' "
                    "AND LocRegione = '' AND LocProvincia = 'BS'"), 1);
}

TEST_F(LocalitaTest, EditorStepsInKeyOrderAndDeletes)
{
    AggLocalita s;
    MostraEAttiva(&s);
    Scrivi(box(&s, "Cod1"), "ROMA");
    // Stepping starts from the place and postcode in the boxes. After ROMA 00100 come ROMA 00118,
    // ROMANO D'EZZELINO and RONCADELLE; going by the name alone would skip the second ROMA.
    box(&s, "Btxt(1)")->setText("00100");
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "00118");
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(box(&s, "Cod1")->text(), "ROMANO D'EZZELINO");
    EXPECT_EQ(s.findChild<QComboBox*>("Combo1")->currentText(), "VENETO");
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(box(&s, "Cod1")->text(), "RONCADELLE");
    EXPECT_EQ(s.findChild<QComboBox*>("Combo1")->currentIndex(), 0) << "a region code not in the table shows no name";
    // The same record is asked about twice. No has to leave it loaded, otherwise the second press
    // would have nothing to delete.
    for (MbRisposta r : {MbRisposta::No, MbRisposta::Yes}) {
        risposte.poi(r, "CONFERMI LA CANCELLAZIONE DELLA LOCALITA'");
        Clicca(&s, "Cmdv(2)");
    }
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ELIMINAZIONE");
    EXPECT_EQ(conta("SELECT count(*) FROM Localita WHERE LocLocalita = 'RONCADELLE'"), 0);
    // 8 rows less the one deleted: no other place went with it.
    EXPECT_EQ(conta("SELECT count(*) FROM Localita"), 7);
    EXPECT_TRUE(box(&s, "Cod1")->isEnabled());
}

TEST_F(LocalitaTest, RefusedDeleteSaysSoAndKeepsTheRow)
{
    // The trigger refuses just the deletion of ROMA, so the failure comes from the database after
    // the user has confirmed.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.NoRoma BEFORE DELETE ON Localita WHEN old.LocLocalita = 'ROMA' "
                                     "BEGIN SELECT RAISE(ABORT, 'vietato'); END").ok);
    AggLocalita s;
    MostraEAttiva(&s);
    Scrivi(box(&s, "Cod1"), "ROMA");
    box(&s, "Btxt(1)")->setText("00100");
    Clicca(&s, "Muoviti(0)");
    ASSERT_EQ(box(&s, "Btxt(1)")->text(), "00118");
    // The confirmation comes first, then the refusal, which names the place.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELLA LOCALITA'").poi(MbRisposta::Ok, "NON CANCELLO ROMA");
    Clicca(&s, "Cmdv(2)");
    EXPECT_EQ(risposte.rimasti(), 0);
    // Both ROMA rows are still there, so neither the one on screen nor its twin was lost.
    EXPECT_EQ(conta("SELECT count(*) FROM Localita WHERE LocLocalita = 'ROMA'"), 2);
    EXPECT_EQ(conta("SELECT count(*) FROM Localita"), 8);
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    // The editor goes back to an empty form even though the deletion failed: the name box holds a
    // single blank.
    EXPECT_EQ(box(&s, "Cod1")->text(), " ");
}

TEST_F(LocalitaTest, PresetEditorSavesClosesAndHandsThePlaceBack)
{
    ModaleScriptata modali;
    gLocLocalita = "NUOVO PAESE";
    gLocCap = "12345";
    risposte.poi(MbRisposta::Yes, "LOCALITA' INESISTENTE: INSERISCI");
    AggLocalita s;
    // The boxes are filled from the globals when the editor is constructed, before it is shown, so
    // a preset written later would not appear.
    EXPECT_EQ(box(&s, "Cod1")->text(), "NUOVO PAESE");
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "12345");
    MostraEAttiva(&s);
    Lascia(box(&s, "Cod1"));
    Scrivi(box(&s, "Btxt(1)"), "12345");
    Scrivi(box(&s, "Btxt(2)"), "RM");
    Clicca(&s, "Cmdv(1)");
    // With a preset place one save ends the job: the editor closes and leaves the saved place in
    // the three globals for its caller. Without a preset it stays open.
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(gLocLocalita, "NUOVO PAESE");
    EXPECT_EQ(gLocCap, "12345");
    EXPECT_EQ(gLocProvincia, "RM");
    EXPECT_EQ(conta("SELECT count(*) FROM Localita WHERE LocLocalita = 'NUOVO PAESE' AND LocCAP = '12345'"), 1);

    // The globals still hold the place just saved, so this second editor starts with a preset.
    // Leaving through Cmdv(0) has to empty all three, or the caller would take the old place as
    // chosen.
    AggLocalita t;
    MostraEAttiva(&t);
    Clicca(&t, "Cmdv(0)");
    EXPECT_EQ(gLocLocalita, "");
    EXPECT_EQ(gLocCap, "");
    EXPECT_EQ(gLocProvincia, "");
}

TEST_F(LocalitaTest, RefusedSaveIsShownAndKeepsTheBoxes)
{
    // A new postcode for ROMA is saved as an insert, so refusing inserts is enough to make this
    // save fail.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.NoIns BEFORE INSERT ON Localita "
                                     "BEGIN SELECT RAISE(ABORT, 'inserimento rifiutato'); END").ok);
    AggLocalita s;
    MostraEAttiva(&s);
    Scrivi(box(&s, "Cod1"), "ROMA");
    Lascia(box(&s, "Cod1"));
    Scrivi(box(&s, "Btxt(1)"), "00777");
    risposte.poi(MbRisposta::Ok, "inserimento rifiutato");
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE");
    // The typed postcode and the change mode stay, so the user can correct the entry or try again
    // without retyping.
    EXPECT_EQ(box(&s, "Btxt(1)")->text(), "00777");
    EXPECT_EQ(s.windowTitle(), "VARIAZIONE LOCALITA'");
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM Localita"), 8);
}

// Two places of one town differ by the postcode and the region: both must be read whole, not
// as "201..." and "L...".
TEST_F(LocalitaTest, PickerColumnsShowPostcodeRegionAndPrefixWhole)
{
    GesLocalita s;
    MostraEAttiva(&s);
    QTest::keyClicks(box(&s, "CodTab"), "RO");
    // The widths may settle only after the window has handled its pending events, so several
    // rounds run before measuring.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_EQ(s.localitaElencate(), 4);
    QTableView* g = griglia(&s);
    const QFontMetrics fm(g->font());
    // Each sample is measured in the font of the grid itself, with 6 pixels more for the cell
    // margins, so the check holds whatever font the machine uses.
    for (const auto& [colonna, testo] : {std::pair{1, "00118"}, {2, "VEN"}, {4, "0424"}})
        EXPECT_GE(g->columnWidth(colonna), fm.horizontalAdvance(testo) + 6) << testo;
}
