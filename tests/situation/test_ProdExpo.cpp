// The balance export settings screen: its boxes from and into the program ini, the product and
// category grids written row by row, the heading sort and the file dialogs.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "platform/ui/RegistroSchermate.h"
#include "situation/ImpostazioniEsportazione.h"
#include "situation/ui/ProdExpo.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Each test gets its own data folder and ini, so the settings it saves stay apart from those of
// other tests. The plan starts with four rows and three known products, figures the row counts in
// the tests rely on.
struct ProdExpoTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // Member initialisers run before SetUp, so these hold the values from before the test and
    // TearDown can restore them.
    QString iniPrima = gIniProgramma, testiPrima = gDirTesti;

    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        gDirTesti = QStringLiteral("/tmp/testi/");
        // Sorted by description or by plan row the products come out the same (0002, 0003, 0001),
        // and unlike their code order. A sort test must therefore turn one of the two downwards to
        // tell them apart.
        ASSERT_TRUE(gDbOperativo
                        .Execute("INSERT INTO dati.TabProdotti (Codice, Descrizione) VALUES ('0001', 'ZETA'),"
                                 " ('0002', 'ALFA'), ('0003', 'BETA')")
                        .ok);
        // 0999 is in the plan but not among the products: the grid leaves it out, while counts on
        // the table include it.
        ASSERT_TRUE(gDbOperativo
                        .Execute("INSERT INTO dati.TabProdExpo (Codice, Riga, Colonna) VALUES ('0001', 3, 26),"
                                 " ('0002', 1, 26), ('0003', 2, 26), ('0999', 4, 26)")
                        .ok);
        ASSERT_TRUE(gDbOperativo
                        .Execute("INSERT INTO dati.TabCategorie (Codice, BuoniCattivi) VALUES ('AZI', '5'), ('OBB', '2'),"
                                 " ('ESC', '0')")
                        .ok);
        // ESC is left without a row here, so a test can add it as a new one.
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabCategExpo (Codice, Riga) VALUES ('OBB', 402), ('AZI', 401)").ok);
    }
    void TearDown() override
    {
        // The file chooser is static and outlives the screen. It is cleared because a test's
        // callback refers to that test's local variables.
        ProdExpo::impostaSceltaFile({});
        gIniProgramma = iniPrima;
        gDirTesti = testiPrima;
    }
    // Controls are found by object name, index included. findChild gives null for an unknown name,
    // and the callers use the result without a check.
    static QLineEdit* box(QWidget* s, int i) { return s->findChild<QLineEdit*>(QStringLiteral("txt(%1)").arg(i)); }
    static QTableWidget* griglia(QWidget* s, int i)
    {
        return s->findChild<QTableWidget*>(QStringLiteral("TDBGrid1(%1)").arg(i));
    }
    static QString ini(const QString& sezione, const QString& chiave) { return LeggiIni(gIniProgramma, sezione, chiave); }
    static void premiTitolo(QTableWidget* g, int colonna, Qt::MouseButton tasto)
    {
        // The point is the middle of the section in viewport coordinates, and the press goes to
        // the viewport, which is the widget that receives the header's mouse events. No release is
        // sent: the sort has to answer to the press.
        QHeaderView* h = g->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2, h->height() / 2);
        QTest::mousePress(h->viewport(), tasto, {}, p);
    }
};

TEST_F(ProdExpoTest, WithoutKeysShowsTheDefaultColumnsAndWritesThemBack)
{
    ProdExpo s;
    MostraEAttiva(&s, 0);
    // The first entry is a filler, so that the index equals the box number.
    const char* attesi[] = {"", "00", "26", "00", "00"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(box(&s, i)->text(), attesi[i]) << i;
    for (int i = 5; i <= 11; ++i) EXPECT_EQ(box(&s, i)->text(), QString()) << i;
    EXPECT_FALSE(s.findChild<QCheckBox*>("chkFoglio")->isChecked());
    Clicca(&s, QStringLiteral("Command1(0)"));
    // Boxes 1 to 4 are joined into one key: 00, 26, 00, 00.
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiC"), "00260000");
    for (const char* k : {"EspSaldiF", "EspSaldiG", "EspSaldRmP", "EspSaldRmF", "EspSaldRmY", "EspSaldRmX", "EspSaldXls"})
        EXPECT_EQ(ini("PARAMETRI", k), QString()) << k;
    EXPECT_EQ(ini("ESPSALDI", "NOMEXCLI"), "0");
    EXPECT_TRUE(s.isVisible());  // "&AGGIORNA" stays
}

TEST_F(ProdExpoTest, KeysLoadedTypedFilteredAndSavedOnExit)
{
    // Read back two digits at a time: 01, 02, 03 and 04 go to boxes 1 to 4.
    ScriviIni(gIniProgramma, "PARAMETRI", "EspSaldiC", "01020304");
    ScriviIni(gIniProgramma, "PARAMETRI", "EspSaldRmY", "12");
    ScriviIni(gIniProgramma, "ESPSALDI", "NOMEXCLI", "1");
    ProdExpo s;
    MostraEAttiva(&s, 0);
    EXPECT_EQ(box(&s, 3)->text(), "03");
    EXPECT_EQ(box(&s, 9)->text(), "12");
    EXPECT_TRUE(s.findChild<QCheckBox*>("chkFoglio")->isChecked());
    // Cleared first, since typing would add to the text already loaded.
    box(&s, 1)->clear();
    Scrivi(box(&s, 1), "a7");        // digits only
    box(&s, 4)->clear();              // blank: 00
    Scrivi(box(&s, 5), "foglio1");    // capitals
    Scrivi(box(&s, 6), "456");        // two digits at most
    s.findChild<QCheckBox*>("chkFoglio")->setChecked(false);
    // This button saves and closes, whereas Command1(0) saves and stays open.
    Clicca(&s, QStringLiteral("Command1(1)"));
    // Box 1 holds 7 and is padded to 07, boxes 2 and 3 keep 02 and 03, and the blank box 4 becomes
    // 00.
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiC"), "07020300");
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiF"), "FOGLIO1");
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiG"), "45");
    EXPECT_EQ(ini("ESPSALDI", "NOMEXCLI"), "0");
    EXPECT_FALSE(s.isVisible());
}

TEST_F(ProdExpoTest, ColumnsOfEspSaldiAreTwoDigitsEach)
{
    struct Caso {
        std::array<const char*, 4> box;
        const char* atteso;
    };
    const Caso casi[] = {{{"0", "26", "0", "0"}, "00260000"},
                         {{"7", "", "10", " 3"}, "07001003"},
                         {{"", "", "", ""}, "00000000"}};
    for (const Caso& c : casi) {
        // Sized for box numbers 1 to 11 with element 0 unused; the function needs just the first
        // four boxes.
        std::array<QString, 12> t;
        for (size_t i = 0; i < 4; ++i) t[i + 1] = QString::fromLatin1(c.box[i]);
        EXPECT_EQ(ColonneEspSaldi(t), c.atteso);
    }
}

TEST_F(ProdExpoTest, GridsShowThePlanWithKnownProductsAndTheCategoryRows)
{
    ProdExpo s;
    MostraEAttiva(&s, 0);
    QTableWidget* p = griglia(&s, 0);
    // The last, empty line is the one for entering a new row.
    EXPECT_EQ(Colonna(p, 0), (QStringList{"0001", "0002", "0003", ""}));  // 0999 has no product
    EXPECT_EQ(Colonna(p, 1), (QStringList{"ZETA", "ALFA", "BETA", ""}));
    EXPECT_EQ(Colonna(griglia(&s, 1), 0), (QStringList{"AZI", "OBB", ""}));
    // Leaving out the unknown product raises no message.
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ProdExpoTest, HeadingPressSortsUpWithTheLeftButtonAndDownWithAnother)
{
    ProdExpo s;
    MostraEAttiva(&s, 0);
    QTableWidget* p = griglia(&s, 0);
    premiTitolo(p, 1, Qt::LeftButton);
    EXPECT_EQ(Colonna(p, 1), (QStringList{"ALFA", "BETA", "ZETA", ""}));
    // The row column is turned downwards because upwards it would repeat the order the description
    // sort has just left.
    premiTitolo(p, 2, Qt::RightButton);
    EXPECT_EQ(Colonna(p, 2), (QStringList{"3", "2", "1", ""}));
    premiTitolo(p, 3, Qt::LeftButton);  // "COL" keeps the order
    EXPECT_EQ(Colonna(p, 2), (QStringList{"3", "2", "1", ""}));
    QTableWidget* c = griglia(&s, 1);
    premiTitolo(c, 1, Qt::RightButton);
    EXPECT_EQ(Colonna(c, 0), (QStringList{"OBB", "AZI", ""}));
    // Pressing a heading also moves the focus to its grid.
    EXPECT_TRUE(c->hasFocus());
}

TEST_F(ProdExpoTest, EditedRowsAreStoredAndADuplicateRowIsRefused)
{
    ProdExpo s;
    MostraEAttiva(&s, 0);
    QTableWidget* p = griglia(&s, 0);
    // Changing the cell saves the row at once, with no separate confirmation, so the table can be
    // read straight away.
    p->item(0, 2)->setText("9");  // ZETA to row 9
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga FROM dati.TabProdExpo WHERE Codice = '0001'", {}, -1).toInt(), 9);
    risposte.poi(MbRisposta::Ok);
    // BETA holds row 2, so the unique index refuses the change, the database's own text is shown
    // and ALFA stays on row 1.
    p->item(1, 2)->setText("2");  // ALFA onto BETA's row
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.contains("UNIQUE")) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga FROM dati.TabProdExpo WHERE Codice = '0002'", {}, -1).toInt(), 1);
    // A new row is stored once it has its product and its row, and a new line follows.
    p->item(3, 0)->setText("0002");
    // With a product but no row number nothing is written yet: still the four starting rows.
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabProdExpo", {}, -1).toInt(), 4);
    p->item(3, 2)->setText("20");
    // Product 0002 is already in the plan on row 1 and is accepted again on row 20: the row number
    // has to be unique, not the product.
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabProdExpo WHERE Riga = 20", {}, -1).toInt(), 1);
    EXPECT_EQ(p->rowCount(), 5);
    QTableWidget* c = griglia(&s, 1);
    // The category grid follows the same rule: the code alone is not enough, and the row number
    // completes the record.
    c->item(2, 0)->setText("ESC");
    c->item(2, 1)->setText("403");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Codice FROM dati.TabCategExpo WHERE Riga = 403", {}, -1).toString(), "ESC");
}

TEST_F(ProdExpoTest, DuplicateRowRefusedByThePrimaryIndex)
{
    // A rowid of 0 marks a row not yet stored. Row 1 is taken by product 0002, so the insert fails
    // and the rowid must stay 0, or a later save would take the row for a stored one.
    RigaProdExpo r{0, "0003", "", 1, 26};
    const EsitoDb e = SalvaRigaProdExpo(r);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(r.rowid, 0);
}

// "RIG" is a byte: 0 to 255, or blank.
TEST_F(ProdExpoTest, RowOutsideAByteIsRefused)
{
    struct Caso {
        const char* testo;
        bool valida;
    };
    // The pairs 255/256 and 0/-1 mark the limits. Blanks around a number are accepted; a decimal
    // comma and letters are not.
    for (const Caso& c : {Caso{"", true}, Caso{"0", true}, Caso{"255", true}, Caso{" 7 ", true}, Caso{"256", false},
                          Caso{"300", false}, Caso{"-1", false}, Caso{"2,5", false}, Caso{"AB", false}}) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(RigaProdExpoValida(QString(c.testo)), c.valida);
        // Valid texts are not saved here, so the count after the loop must still be 4.
        if (c.valida) continue;
        RigaProdExpo r{0, "0003", "", QString(c.testo), 26};
        const EsitoDb e = SalvaRigaProdExpo(r);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.errore, "RIGA ERRATA (0-255)");
        EXPECT_EQ(r.rowid, 0);
    }
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabProdExpo", {}, -1).toInt(), 4);

    ProdExpo s;
    MostraEAttiva(&s, 0);
    QTableWidget* p = griglia(&s, 0);
    ASSERT_EQ(p->item(0, 0)->text(), "0001");  // ZETA, row 3
    risposte.poi(MbRisposta::Ok, "RIGA ERRATA (0-255)");
    p->item(0, 2)->setText("300");
    // The queued answer was used, so the message did appear.
    EXPECT_EQ(risposte.rimasti(), 0);
    // The grid puts back the stored value, so the refused 300 does not stay on screen.
    EXPECT_EQ(p->item(0, 2)->text(), "3");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga FROM dati.TabProdExpo WHERE Codice = '0001'", {}, -1).toInt(), 3);
    p->item(0, 2)->setText("255");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga FROM dati.TabProdExpo WHERE Codice = '0001'", {}, -1).toInt(), 255);
    // Refused after a save: back to the value stored last.
    risposte.poi(MbRisposta::Ok, "RIGA ERRATA (0-255)");
    p->item(0, 2)->setText("256");
    // The value to go back to is renewed by each successful save: 255, not the 3 first loaded.
    EXPECT_EQ(p->item(0, 2)->text(), "255");
    EXPECT_EQ(risposte.quanti(), 2);
}

TEST_F(ProdExpoTest, DoubleClickOnTheFileBoxesOpensTheDialog)
{
    QStringList titoli;
    QString risposta = "/tmp/testi/RENDIMENTO.XLS";
    // The callback replaces the file dialog, records what it was asked and returns the text held
    // at that moment, so changing that variable later changes the next answer.
    ProdExpo::impostaSceltaFile([&](QWidget*, const QString& titolo, const QString& filtro, const QString& cartella) {
        titoli << titolo + "|" + filtro + "|" + cartella;
        return risposta;
    });
    ProdExpo s;
    MostraEAttiva(&s, 0);
    QTest::mouseDClick(box(&s, 7), Qt::LeftButton);
    EXPECT_EQ(box(&s, 7)->text(), risposta);
    risposta.clear();  // cancelled: the box keeps its text
    Scrivi(box(&s, 11), "GRAFICI");
    QTest::mouseDClick(box(&s, 11), Qt::LeftButton);
    EXPECT_EQ(box(&s, 11)->text(), "GRAFICI");
    // Box 8 has no dialog: the list below holds just the requests from boxes 7 and 11.
    QTest::mouseDClick(box(&s, 8), Qt::LeftButton);
    EXPECT_EQ(titoli, (QStringList{"FILE CON IL CALCOLO RENDIMENTO MEDIO|Excel (*.xls)|/tmp/testi/",
                                   "FILE CON I GRAFICI|Excel (*.xls)|/tmp/testi/"}));
}

TEST_F(ProdExpoTest, UpAndDownMoveBetweenTheBoxesInNumberOrder)
{
    ProdExpo s;
    MostraEAttiva(&s, 0);
    box(&s, 11)->setFocus();
    QTest::keyClick(box(&s, 11), Qt::Key_Down);
    // Moving wraps round at both ends: down from 11 goes to 1, and up from 1 goes back to 11.
    EXPECT_TRUE(box(&s, 1)->hasFocus());
    QTest::keyClick(box(&s, 1), Qt::Key_Up);
    EXPECT_TRUE(box(&s, 11)->hasFocus());
    box(&s, 5)->setEnabled(false);
    box(&s, 4)->setFocus();
    QTest::keyClick(box(&s, 4), Qt::Key_Down);
    // A disabled box is passed over, so down from 4 lands on 6.
    EXPECT_TRUE(box(&s, 6)->hasFocus());
}

TEST_F(ProdExpoTest, MissingPlanTableIsToldAndTheScreenWorksWithout)
{
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.TabProdExpo").ok);
    // Queued before the screen is declared, because the table is opened, and the message shown, in
    // its constructor.
    risposte.poi(MbRisposta::Ok, "ERRORE IN APERTURA TABELLA 'PRODOTTI PER EXPORT'");
    ProdExpo s;
    EXPECT_FALSE(s.pianoAperto());
    EXPECT_TRUE(risposte.mostrato("ERRORE IN APERTURA TABELLA 'PRODOTTI PER EXPORT'"));
    MostraEAttiva(&s, 0);
    // The boxes depend on the ini and not on the plan, so saving them still works.
    Clicca(&s, QStringLiteral("Command1(0)"));
    EXPECT_EQ(ini("PARAMETRI", "EspSaldiC"), "00260000");
}

TEST_F(ProdExpoTest, RegisteredWithTheLauncher)
{
    // The name has to be in the register without this test creating a screen.
    EXPECT_TRUE(SchermateRegistrate().contains("ProdExpo"));
}

} // namespace
