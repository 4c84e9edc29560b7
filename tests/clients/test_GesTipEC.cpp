// List-type category sets: the screen's grids, marks, sort, add, remove, delete and choice of
// the set of a context, and what the choice means to the readers.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "clients/ClienteCorrente.h"
#include "clients/TipiElenco.h"
#include "clients/ui/GesTipEC.h"
#include "mandates/PrimaData.h"
#include "platform/DataOle.h"
#include "platform/Profilo.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Seeds four categories and one set, PRUDENTE, then lets the tests drive a real GesTipEC with
// mouse and key events and compare its grids with what was stored. The context number goes in
// through gNumErrore before the screen is built; the choice comes back in gTipoEC, in the ini file
// and in gNumErrore. Message boxes are answered by replies queued in risposte, so a test that
// expects one queues it before the click. The static helpers find widgets by object name and
// imitate the user, while CategorieDelTipoEC reads a set without going through the grids.
struct GesTipECTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        // These globals outlive a single test, so both are set afresh: the ini path to this
        // fixture's data, and the set of every context to TUTTO, which means no restriction.
        gIniProgramma = dati.iniProgramma();
        gTipoEC.fill("TUTTO");
        // Code, Tipo, Totale, BuoniCattivi.
        for (const auto& c : {QStringList{"AZ", "N", "S", "1"}, {"OB", "T", "N", "3"}, {"LQ", "N", "N", "2"},
                              {"MM", "T", "S", "1"}})
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO TabCategorie (Codice, Tipo, Totale, BuoniCattivi) VALUES (?, ?, ?, ?)",
                                     {c[0], c[1], c[2], c[3]})
                            .ok);
        // PRUDENTE takes OB and LQ, which leaves AZ and MM outside it. Expected rows in the tests
        // below rest on this split.
        ASSERT_TRUE(AggiungiCategorieTipoEC("PRUDENTE", {"OB", "LQ"}).ok);
    }

    static QComboBox* cmb(QWidget* s) { return s->findChild<QComboBox*>("CmbTipo"); }
    static QTableWidget* g1(QWidget* s) { return s->findChild<QTableWidget*>("Grid1"); }
    static QTableWidget* g2(QWidget* s) { return s->findChild<QTableWidget*>("tdbGrid2"); }
    static QPushButton* btn(QWidget* s, const char* nome) { return s->findChild<QPushButton*>(nome); }

    // A cell without an item reads as an empty string, so comparing with "" does not tell an
    // unmarked cell from a missing one.
    static QStringList colonna(QTableWidget* g, int c)
    {
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) r << (g->item(i, c) ? g->item(i, c)->text() : QString());
        return r;
    }
    // Mouse events go to the viewport because visualItemRect gives viewport coordinates. Column 1
    // holds the category code; column 0 holds the mark.
    static void clickRiga(QTableWidget* g, int r)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, 1)).center());
    }
    // Aims 4 pixels inside the left edge of the section, at half height. sectionViewportPosition
    // already allows for horizontal scrolling.
    static void clickIntestazione(QTableWidget* g, int c, Qt::MouseButton b)
    {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), b, {}, QPoint(h->sectionViewportPosition(c) + 4, h->height() / 2));
    }
    // Replaces the name by real key presses instead of setting the text, so the upper-casing and
    // the length limit act as they do for a user. The combo box must be editable, or lineEdit() is
    // null.
    static void scrivi(QWidget* s, const QString& testo)
    {
        QLineEdit* e = cmb(s)->lineEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, testo);
    }
};
} // namespace

TEST_F(GesTipECTest, MissingIniKeyStartsOnTuttoWithEmptyBoxAndEveryRowInTheSetGrid)
{
    // gNumErrore is the way in for the context: the constructor takes 4 from it as contesto() and
    // sets it back to 0, ready to report the outcome.
    gNumErrore = 4;
    GesTipEC s;
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_EQ(s.contesto(), 4);
    EXPECT_EQ(s.windowTitle(), "TIPO ELENCO PER: PERSONALIZZ. PORTAF.");
    EXPECT_EQ(cmb(&s)->currentText(), "");
    EXPECT_EQ(g1(&s)->rowCount(), 0);
    // No set is selected, yet the set grid lists the rows stored under PRUDENTE, because it is not
    // filtered here. The grid of remaining categories stays empty.
    EXPECT_EQ(colonna(g2(&s), 0), (QStringList{"OB", "LQ"}));
    // The screen is never shown in this test, so isVisible() would be false for every child;
    // isVisibleTo tells whether the button itself is hidden.
    EXPECT_FALSE(btn(&s, "cmdDelete")->isVisibleTo(&s));
    EXPECT_FALSE(btn(&s, "cmdAdd")->isVisibleTo(&s));
}

TEST_F(GesTipECTest, StoredSetIsSelectedAndTheRestListedByCodeDescending)
{
    // The key is TIPOEC followed by the context number, here 0, and it has to be in the ini file
    // before the constructor runs.
    dati.ini("PARAMETRI", "TIPOEC0", "PRUDENTE");
    gNumErrore = 0;
    GesTipEC s;
    EXPECT_EQ(s.windowTitle(), "TIPO ELENCO PER: SITUAZIONE CLIENTE PER MANDATO");
    EXPECT_EQ(cmb(&s)->currentText(), "PRUDENTE");
    EXPECT_EQ(g2(&s)->horizontalHeaderItem(0)->text(), "CATEGORIE DI  'PRUDENTE'");
    EXPECT_EQ(colonna(g2(&s), 0), (QStringList{"OB", "LQ"}));
    // The four categories less OB and LQ leave AZ and MM, which in descending order of code give
    // MM, AZ.
    EXPECT_EQ(colonna(g1(&s), 1), (QStringList{"MM", "AZ"}));
    EXPECT_EQ(colonna(g1(&s), 0), (QStringList{"", ""}));
    EXPECT_TRUE(btn(&s, "cmdDelete")->isVisibleTo(&s));
}

TEST_F(GesTipECTest, HeadingClicksSortAscendingWithLeftButtonAndDescendingOtherwise)
{
    struct Caso {
        int colonna;
        Qt::MouseButton tasto;
        QStringList ordine;
    };
    // With the left button on column 4, AZ and MM tie at 1 and are ordered by code, then come LQ
    // with 2 and OB with 3. The right button gives OB, LQ, AZ, MM: the tied pair keeps its
    // ascending order.
    const Caso casi[] = {
        {1, Qt::LeftButton, {"AZ", "LQ", "MM", "OB"}},
        {1, Qt::RightButton, {"OB", "MM", "LQ", "AZ"}},
        {4, Qt::LeftButton, {"AZ", "MM", "LQ", "OB"}},  // B/C, then code ascending
        {4, Qt::RightButton, {"OB", "LQ", "AZ", "MM"}}, // direction on B/C only
        {2, Qt::LeftButton, {"AZ", "LQ", "MM", "OB"}},  // Tipo N before T
        {3, Qt::RightButton, {"AZ", "MM", "LQ", "OB"}}, // Totale S before N
    };
    gNumErrore = 1;
    GesTipEC s;
    MostraEAttiva(&s, 0);
    // NUOVO has no stored categories, so all four stay in Grid1 and can be sorted.
    scrivi(&s, "NUOVO");
    for (const Caso& c : casi) {
        // A mark is set before every click; without it the check that sorting clears the marks
        // would pass on a grid that never had one.
        g1(&s)->item(0, 0)->setText("S");
        clickIntestazione(g1(&s), c.colonna, c.tasto);
        EXPECT_EQ(colonna(g1(&s), 1), c.ordine) << c.colonna << " " << int(c.tasto);
        EXPECT_FALSE(colonna(g1(&s), 0).contains("S")) << "a sort clears the marks";
    }
    // The mark column does not sort.
    clickIntestazione(g1(&s), 0, Qt::LeftButton);
    // The order left by the last case must survive. Index 5 is that last case, so it has to change
    // if cases are added after it.
    EXPECT_EQ(colonna(g1(&s), 1), casi[5].ordine);
}

TEST_F(GesTipECTest, SetNameIsUpperCaseAndCutToTenCharacters)
{
    GesTipEC s;
    MostraEAttiva(&s, 0);
    // Twelve letters are typed and the final "ME" is dropped. The same ten-character name must
    // then appear in the box, in nomeTipo() and in the heading of the set grid.
    scrivi(&s, "nuovoinsieme");
    EXPECT_EQ(cmb(&s)->currentText(), "NUOVOINSIE");
    EXPECT_EQ(s.nomeTipo(), "NUOVOINSIE");
    EXPECT_EQ(g2(&s)->horizontalHeaderItem(0)->text(), "CATEGORIE DI  'NUOVOINSIE'");
}

TEST_F(GesTipECTest, MarkedCategoriesAreAddedToANewSet)
{
    GesTipEC s;
    MostraEAttiva(&s, 0);
    scrivi(&s, "AGGRESSIVO");
    // This stops the test if the order differs, since the clicks below pick categories by row
    // number.
    ASSERT_EQ(colonna(g1(&s), 1), (QStringList{"OB", "MM", "LQ", "AZ"}));
    clickRiga(g1(&s), 1); // MM
    clickRiga(g1(&s), 3); // AZ
    clickRiga(g1(&s), 0); // OB on...
    clickRiga(g1(&s), 0); // ...and off again
    EXPECT_EQ(colonna(g1(&s), 0), (QStringList{"", "S", "", "S"}));
    QTest::mouseClick(btn(&s, "cmdAdd"), Qt::LeftButton);
    // Only rows still marked at the click are stored: MM and AZ, but not OB, whose second click
    // took its mark away. They also move from Grid1 to the set grid.
    EXPECT_EQ(CategorieDelTipoEC("AGGRESSIVO"), (QStringList{"MM", "AZ"}));
    EXPECT_EQ(colonna(g1(&s), 1), (QStringList{"OB", "LQ"}));
    EXPECT_EQ(colonna(g2(&s), 0), (QStringList{"MM", "AZ"}));
    // The new name joins the drop-down only when the screen is opened again.
    EXPECT_EQ(cmb(&s)->findText("AGGRESSIVO"), -1);
}

TEST_F(GesTipECTest, MarkKeysAndOptions)
{
    GesTipEC s;
    MostraEAttiva(&s, 0);
    scrivi(&s, "NUOVO");
    QTableWidget* g = g1(&s);
    g->setFocus();
    g->setCurrentCell(0, 1);
    QTest::keyClick(g, Qt::Key_S);
    // S marks the current row and moves down one, so two presses mark rows 0 and 1 and stop on row
    // 2. The second goes to whatever widget has the focus, as a user's key would, and so shows
    // that the first did not move it elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    EXPECT_EQ(colonna(g, 0), (QStringList{"S", "S", "", ""}));
    EXPECT_EQ(g->currentRow(), 2);
    g->setCurrentCell(1, 1);
    // Space on the marked row 1 clears its mark and moves down as S does.
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(colonna(g, 0), (QStringList{"S", "", "", ""}));
    EXPECT_EQ(g->currentRow(), 2);

    QTest::mouseClick(btn(&s, "cmdInverti"), Qt::LeftButton);
    EXPECT_EQ(colonna(g, 0), (QStringList{"", "S", "S", "S"}));
    // After the inversion three rows out of four are marked, which is neither all, Option1(0), nor
    // none, Option1(1), so neither button may stay checked.
    EXPECT_FALSE(s.findChild<QRadioButton*>("Option1(0)")->isChecked());
    EXPECT_FALSE(s.findChild<QRadioButton*>("Option1(1)")->isChecked());
    QTest::mouseClick(s.findChild<QRadioButton*>("Option1(1)"), Qt::LeftButton);
    EXPECT_EQ(colonna(g, 0), (QStringList{"", "", "", ""}));
    QTest::mouseClick(s.findChild<QRadioButton*>("Option1(0)"), Qt::LeftButton);
    EXPECT_EQ(colonna(g, 0), (QStringList{"S", "S", "S", "S"}));
}

TEST_F(GesTipECTest, CategoryIsRemovedByDoubleClickOrDeleteKey)
{
    dati.ini("PARAMETRI", "TIPOEC0", "PRUDENTE");
    GesTipEC s;
    MostraEAttiva(&s, 0);
    QTableWidget* g = g2(&s);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 0)).center());
    EXPECT_EQ(CategorieDelTipoEC("PRUDENTE"), QStringList{"LQ"});
    // OB leaves the set and returns to the other grid in its place by descending code, ahead of
    // MM.
    EXPECT_EQ(colonna(g1(&s), 1), (QStringList{"OB", "MM", "AZ"}));
    g->setFocus();
    // LQ has moved up to row 0 after the first removal. Deleting it empties the set, and the focus
    // must stay on the grid even with no rows left.
    g->setCurrentCell(0, 0);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(CategorieDelTipoEC("PRUDENTE").isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), g);
}

TEST_F(GesTipECTest, DeletingASetAsksAndRemovesItsRows)
{
    struct Caso {
        MbRisposta risposta;
        int righe;
        bool voce;
    };
    // The refusal has to come first, because it leaves the two rows and the drop-down item that
    // the second round then deletes.
    for (const Caso& c : {Caso{MbRisposta::No, 2, true}, Caso{MbRisposta::Yes, 0, false}}) {
        dati.ini("PARAMETRI", "TIPOEC0", "PRUDENTE");
        risposte.azzera();
        risposte.poi(c.risposta, "Cancello il Tipo Elenco 'PRUDENTE' ");
        GesTipEC s;
        MostraEAttiva(&s, 0);
        QTest::mouseClick(btn(&s, "cmdDelete"), Qt::LeftButton);
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, "CANCELLAZIONE");
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
        EXPECT_EQ(gRisposta, int(c.risposta));
        EXPECT_EQ(CategorieDelTipoEC("PRUDENTE").size(), c.righe);
        EXPECT_EQ(cmb(&s)->findText("PRUDENTE") >= 0, c.voce);
    }
    // A name that is not an item is only cleared.
    risposte.azzera();
    GesTipEC s;
    MostraEAttiva(&s, 0);
    scrivi(&s, "ALTRO");
    QTest::mouseClick(btn(&s, "cmdDelete"), Qt::LeftButton);
    // ALTRO was typed but is not in the drop-down, so no question is asked and the box is just
    // emptied.
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(cmb(&s)->currentText(), "");
}

TEST_F(GesTipECTest, ChoosingASetWritesOnlyItsContextKey)
{
    // A different value under context 0 shows whether choosing for context 4 touches a
    // neighbouring key.
    dati.ini("PARAMETRI", "TIPOEC0", "ALTRO");
    gNumErrore = 4;
    GesTipEC s;
    MostraEAttiva(&s, 0);
    scrivi(&s, "PRUDENTE");
    QTest::mouseClick(btn(&s, "CmdGrd(0)"), Qt::LeftButton);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    // An accepted choice leaves 1 in gNumErrore, against the 0 set by the constructor and by the
    // exit button.
    EXPECT_EQ(gNumErrore, 1);
    EXPECT_EQ(gTipoEC[4], "PRUDENTE");
    EXPECT_EQ(gTipoEC[0], "TUTTO");
    EXPECT_EQ(GetPrivateProfileString("PARAMETRI", "TIPOEC4", "", gIniProgramma), "PRUDENTE");
    EXPECT_EQ(GetPrivateProfileString("PARAMETRI", "TIPOEC0", "", gIniProgramma), "ALTRO");
}

TEST_F(GesTipECTest, ASetWithoutCategoriesCannotBeChosenAndExitChoosesNothing)
{
    gNumErrore = 2;
    GesTipEC s;
    MostraEAttiva(&s, 0);
    scrivi(&s, "VUOTO");
    risposte.poi(MbRisposta::Ok, "TIPO ELENCO SENZA CATEGORIE");
    QTest::mouseClick(btn(&s, "CmdGrd(0)"), Qt::LeftButton);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), g1(&s));
    // Reading back the default "none" proves that the refused choice wrote no key.
    EXPECT_EQ(GetPrivateProfileString("PARAMETRI", "TIPOEC2", "none", gIniProgramma), "none");
    // Any value other than 0 would do: it makes sure the 0 checked next was set by the exit button
    // and not left over from the constructor.
    gNumErrore = 5;
    QTest::mouseClick(btn(&s, "CmdGrd(1)"), Qt::LeftButton);
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_FALSE(s.isVisible());
}

TEST(TipoECTutto, BlankOrTuttPlusOneCharacterMeansEveryCategory)
{
    struct Caso {
        const char* insieme;
        bool tutto;
    };
    // Outer spaces and letter case are ignored, then the name must be TUTT plus exactly one
    // character: " tutto " passes, while TUTT is one short and TUTTOX one too long.
    for (const Caso& c : {Caso{"", true}, {"   ", true}, {"TUTTO", true}, {"TUTTI", true}, {" tutto ", true},
                          {"TUTT", false}, {"TUTTOX", false}, {"PRUDENTE", false}}) {
        EXPECT_EQ(TipoECTutto(c.insieme), c.tutto) << c.insieme;
        QVariantList v;
        // An unrestricted set yields an empty condition and binds nothing; any other yields a
        // condition with one bound value. The two must agree, or the placeholders of the query
        // would not match its values.
        EXPECT_EQ(CondizioneTipoEC(c.insieme, "Categoria", v).isEmpty(), c.tutto) << c.insieme;
        EXPECT_EQ(v.size(), c.tutto ? 0 : 1);
    }
}

// The set chosen on the screen restricts the first movement date to the set's products; a
// set named TUTTI still means all products, whatever it holds.
TEST_F(GesTipECTest, ChosenSetRestrictsTheFirstMovementDate)
{
    ASSERT_TRUE(AggiungiCategorieTipoEC("TUTTI", {"AZ"}).ok);
    // ASSERT_TRUE returns from the lambda only, so a failed insert is reported but the test
    // carries on.
    auto esegui = [](const QString& sql, const QVariantList& v) { ASSERT_TRUE(gDbOperativo.Execute(sql, v).ok) << sql.toStdString(); };
    esegui("INSERT INTO TabProdotti (Codice, Categoria) VALUES (?, ?)", {"0001", "AZ"});
    esegui("INSERT INTO TabProdotti (Codice, Categoria) VALUES (?, ?)", {"0002", "OB"});
    esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {"MAZ", "0001"});
    esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {"MOB", "0002"});
    esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)", {"MAZ", 7});
    esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)", {"MOB", 7});
    // Client 7 holds both mandates: MAZ, with a product in AZ, starts at 40000 and MOB, with a
    // product in OB, at 41000. PRUDENTE contains OB but not AZ, so only MOB counts and the answer
    // is 41000; with no restriction the earlier 40000 wins.
    const int inizioAz = 40000, inizioOb = 41000;
    esegui("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (1, ?, ?)", {"MAZ", inizioAz});
    esegui("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (2, ?, ?)", {"MOB", inizioOb});
    gCodCliente = 7;

    struct Caso {
        const char* insieme;
        int attesa;
    };
    for (const Caso& c : {Caso{"PRUDENTE", inizioOb}, {"TUTTI", inizioAz}}) {
        // The context must match the index given to PrimaDataCliente below, since the choice is
        // stored in gTipoEC[3]. It is set in each round because the previous choice changed
        // gNumErrore.
        gNumErrore = 3;
        GesTipEC s;
        MostraEAttiva(&s, 0);
        scrivi(&s, c.insieme);
        QTest::mouseClick(btn(&s, "CmdGrd(0)"), Qt::LeftButton);
        ASSERT_EQ(gTipoEC[3], c.insieme);
        EXPECT_EQ(PrimaDataCliente(3), c.attesa) << c.insieme;
        EXPECT_EQ(PrimaDataCliente(9), inizioAz) << "index 9 is never restricted";
    }
    gCodCliente = 0;
}
