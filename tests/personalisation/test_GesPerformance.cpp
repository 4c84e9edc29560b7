/*
 * Drives the screen that edits each product's targets through its real widgets, then compares what
 * the grid shows with what the Performance table holds. SetUp points the program's globals at a
 * fixture database and ini file, apri builds and shows the screen, and the other helpers type,
 * click and read back. Nothing that reads the grid works before apri, because the helpers go
 * through the screen it creates. Tests that end the run go through chiusa before they look at the
 * table again. TearDown puts the saved globals and end handler back, so that one test does not
 * leak into the next.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Principale.h"
#include "app/ui/Startup.h"
#include "personalisation/ui/GesPerformance.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Products: P1 and P2 of group B and A with targets, P3 (group A) and P4 (group B) without a
// target row, L1 of a category without units (type "S").
struct GesPerformanceTest : ::testing::Test {
    // Declared before the screen, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<DatiDiProva> dati = std::make_unique<DatiDiProva>();
    std::unique_ptr<GesPerformance> schermata;
    QList<int> fini;
    GestoreFine fineprima;
    // These initialisers run when the fixture is built, before SetUp replaces the globals, so
    // TearDown has the earlier values to put back.
    QString iniPrima = gIniProgramma;
    int modoPrima = gModoPersonalizzazione;

    void SetUp() override
    {
        // The expected texts depend on this locale: 7.5 is shown as "7,5".
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati->iniProgramma();
        gModoPersonalizzazione = 0;
        // Ending the run only records its exit code in fini. The lambda holds this fixture's
        // address, so TearDown has to put the former handler back before the fixture goes.
        fineprima = ImpostaGestoreFine([this](int c) { fini.append(c); });
        // OB has a NULL type on purpose. In SQL NULL <> 'S' is not true, so a bare comparison
        // would drop P2 from the list, while the tests expect to see it.
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZ', 'A'), ('OB', NULL), ('LQ', 'S')");
        esegui("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo) VALUES"
               " ('P1', 'Uno', 'AZ', 'B'), ('P2', 'Due', 'OB', 'A'), ('P3', 'Tre', 'AZ', 'A'), ('P4', 'Quattro', 'AZ', 'B'),"
               " ('L1', 'Liquidita', 'LQ', 'A')");
        // L1 gets no row here either, so opening the screen has three rows to add: L1, P3 and P4.
        esegui("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup)"
               " VALUES ('P1', -5, 10, 0, 50, 4, 2, 0, 0), ('P2', -2, 6, 10, 30, 3, 1, 10, 20)");
    }
    void TearDown() override
    {
        // The screen is destroyed while the fixture's handler, ini path and mode are still in
        // force.
        schermata.reset();
        ImpostaGestoreFine(fineprima);
        gIniProgramma = iniPrima;
        gModoPersonalizzazione = modoPrima;
        QLocale::setDefault(QLocale::c());
    }
    // A failed ASSERT leaves only this function: the failure is recorded but the calling test goes
    // on.
    static void esegui(const QString& sql) { ASSERT_TRUE(gDbOperativo.Execute(sql)) << sql.toStdString(); }

    // Load runs before the window is shown, as the checks need a filled grid. The mode and the ini
    // keys must be set before this call. The pointer returned stays owned by schermata.
    GesPerformance* apri()
    {
        schermata = std::make_unique<GesPerformance>();
        schermata->Load();
        MostraEAttiva(schermata.get());
        return schermata.get();
    }
    QTableView* griglia() const { return schermata->findChild<QTableView*>("TDBGrid1"); }
    // Reads the display text, so numbers compare as the user sees them, for example "7,5" and not
    // 7.5.
    QStringList colonna(int c) const
    {
        QStringList r;
        const QAbstractItemModel* m = griglia()->model();
        for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, c).data().toString();
        return r;
    }
    // A snapshot of the stored targets, one string per product such as "P1|-5|10|0|50|4|2|0|0".
    // The fixed order by code makes two snapshots comparable whatever order the grid has.
    static QStringList tabella()
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query("SELECT PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf,"
                                         " PfVarSup FROM Performance ORDER BY PfCodice");
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 9; ++i) c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
    void premiTitolo(int c, Qt::MouseButton b)
    {
        QHeaderView* h = griglia()->horizontalHeader();
        // The click goes to the header's viewport, which is the widget that gets the mouse, 3
        // pixels inside the left edge of the section.
        QTest::mouseClick(h->viewport(), b, {}, QPoint(h->sectionViewportPosition(c) + 3, h->height() / 2));
    }
    // Types into a target cell as the user does: the cell chosen, the keys, Enter in the editor.
    void scriviCella(int riga, int c, const QString& testo)
    {
        QTableView* g = griglia();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(riga, c));
        // The first character goes to the grid and opens the editor; the rest is typed into the
        // editor. For "-9" the grid gets "-" and the editor "9".
        QTest::keyClicks(g, testo.left(1));
        // The editor of the cell: one closed before waits hidden for its deletion.
        auto* box = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(box, nullptr) << "no editor opened";
        QTest::keyClicks(box, testo.mid(1));
        QTest::keyClick(box, Qt::Key_Return);
        // Enter only queues the commit, so the events must run before a test reads the table.
        QApplication::processEvents();
    }
    // Closing ends the run, which closes the databases: open them again to look.
    void chiusa()
    {
        // Exactly one end with code 0: a second end or another code fails here.
        EXPECT_EQ(fini, QList<int>{0});
        dati->apriDatabase();
    }
};

TEST_F(GesPerformanceTest, UnProdottoNuovoCompareConOttoZeri)
{
    apri();
    EXPECT_EQ(colonna(0), (QStringList{"P1", "P2", "P3", "P4"})) << "L1 has no units";
    // L1 gets its row of zeros although the grid does not list it, and the rows of P1 and P2 keep
    // their values.
    EXPECT_EQ(tabella(), (QStringList{"L1|0|0|0|0|0|0|0|0", "P1|-5|10|0|50|4|2|0|0", "P2|-2|6|10|30|3|1|10|20",
                                      "P3|0|0|0|0|0|0|0|0", "P4|0|0|0|0|0|0|0|0"}));
    QAbstractItemModel* m = griglia()->model();
    QStringList titoli;
    for (int c = 0; c < m->columnCount(); ++c) titoli << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titoli, (QStringList{"COD.", "DESCRIZIONE", "G", "CATEGORIA", "LOSE", "EARN", "Min", "MAX"}));
    // In mode 0 column 4 holds PfPrfMin; in mode 1 the same position holds PfRendim.
    EXPECT_EQ(colonna(4), (QStringList{"-5", "-2", "0", "0"}));
    EXPECT_EQ(schermata->findChild<QLabel*>("LbTitolo(1)")->text(), "ALLOCATION");
    EXPECT_TRUE(schermata->findChild<QLabel*>("LbTitolo(0)")->isVisible());
    EXPECT_FALSE(schermata->findChild<QWidget*>("pctScostamento")->isVisible());
    EXPECT_EQ(schermata->windowTitle(), "IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE");
    // Only the targets can be changed.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable), c >= 4) << c;
}

TEST_F(GesPerformanceTest, SvincolatiDagliIndiciSoloSeSpuntato)
{
    apri();
    QCheckBox* c = schermata->findChild<QCheckBox*>("Check1");
    premiTitolo(1, Qt::RightButton);  // the order is kept across the filter
    Clicca(c);
    // The descriptions descend as Uno, Tre, Quattro, Liquidita, Due, so L1 falls between P4 and P2
    // instead of being added at the end.
    EXPECT_EQ(colonna(0), (QStringList{"P1", "P3", "P4", "L1", "P2"})) << "by description, descending";
    Clicca(c);
    EXPECT_EQ(colonna(0), (QStringList{"P1", "P3", "P4", "P2"}));
}

TEST_F(GesPerformanceTest, TitoloGSinistroEDestro)
{
    apri();
    premiTitolo(2, Qt::LeftButton);
    // P2 and P3 are in group A, P1 and P4 in group B; within a group the code decides.
    EXPECT_EQ(colonna(0), (QStringList{"P2", "P3", "P1", "P4"})) << "group ascending, then code";
    premiTitolo(2, Qt::RightButton);
    EXPECT_EQ(colonna(0), (QStringList{"P1", "P4", "P2", "P3"})) << "group descending, code still ascending";
    // Every press reads again, even when the order does not change.
    esegui("UPDATE Performance SET PfPrfMin = 1 WHERE PfCodice = 'P4'");
    premiTitolo(2, Qt::RightButton);
    // The rows are still P1, P4, P2, P3, so the new value of P4 comes second.
    EXPECT_EQ(colonna(4), (QStringList{"-5", "1", "-2", "0"}));
    premiTitolo(4, Qt::LeftButton);
    EXPECT_EQ(colonna(0), (QStringList{"P1", "P2", "P3", "P4"})) << "LOSE ascending, then code";
    // A press on a data row orders nothing.
    QTest::mouseClick(griglia()->verticalHeader()->viewport(), Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(colonna(0), (QStringList{"P1", "P2", "P3", "P4"}));
}

TEST_F(GesPerformanceTest, UnaLetteraNonEntraInUnaCellaObiettivo)
{
    apri();
    QTableView* g = griglia();
    g->setFocus();
    // Row 2 is P3 and column 5 its PfPrfMax, 0 since the opening.
    g->setCurrentIndex(g->model()->index(2, 5));
    QTest::keyClicks(g, "a");
    EXPECT_EQ(g->findChild<QLineEdit*>(), nullptr) << "the letter opened an editor";
    // "7" opens the editor, "x" is dropped and "." becomes the comma, which leaves "7,5".
    scriviCella(2, 5, "7x.5");  // the letter is refused in the editor too; "." is the decimal key
    EXPECT_EQ(gDbOperativo.Valore("SELECT PfPrfMax FROM Performance WHERE PfCodice = 'P3'").toDouble(), 7.5);
    EXPECT_EQ(colonna(5).at(2), "7,5");
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM TabProdotti WHERE Descrizione = 'Tre'").toInt(), 1);
}

TEST_F(GesPerformanceTest, UscitaDopoLeModificheRiportaLaTabellaAllApertura)
{
    apri();
    // Taken after the opening, so it includes the zero rows just added: leaving must undo the
    // edits but keep those rows.
    const QStringList apertura = tabella();
    scriviCella(0, 4, "-9");
    scriviCella(3, 7, "12");
    // Without this check the comparison at the end would also pass if no edit had reached the
    // table.
    ASSERT_NE(tabella(), apertura);
    Clicca(schermata.get(), "Cmdc(0)");
    chiusa();
    EXPECT_EQ(tabella(), apertura) << "with the rows added at the opening";
}

TEST_F(GesPerformanceTest, RipristinaEConfermaNelModoRendimento)
{
    gModoPersonalizzazione = 1;
    dati->ini("PARAMETRI", "varmin", "15");
    dati->ini("PARAMETRI", "varmax", "25");
    apri();
    // The yields of P1 and P2, then zeros for the two rows added at the opening.
    EXPECT_EQ(colonna(4), (QStringList{"4", "3", "0", "0"}));
    EXPECT_EQ(schermata->findChild<QLabel*>("LbTitolo(1)")->text(), "SCOSTAMENTO");
    EXPECT_FALSE(schermata->findChild<QLabel*>("LbTitolo(0)")->isVisible());
    EXPECT_EQ(schermata->findChild<QLineEdit*>("Text1(1)")->text(), "15");
    const QStringList apertura = tabella();
    // Row 1 is P2 and column 6 its PfVarInf, which goes from 10 to 33 and must come back as 10.
    scriviCella(1, 6, "33");
    EXPECT_EQ(gDbOperativo.Valore("SELECT PfVarInf FROM Performance WHERE PfCodice = 'P2'").toDouble(), 33);
    Clicca(schermata.get(), "Cmdc(2)");
    EXPECT_EQ(tabella(), apertura);
    EXPECT_EQ(colonna(6).at(1), "10");
    EXPECT_TRUE(fini.isEmpty()) << "the screen stays open";

    scriviCella(0, 4, "4,25");
    Scrivi(schermata->findChild<QLineEdit*>("Text1(1)"), "7,5");
    // Text that is not a number is accepted in the box and ends up in the ini as "0".
    Scrivi(schermata->findChild<QLineEdit*>("Text1(2)"), "abc");
    Clicca(schermata.get(), "Cmdc(1)");
    chiusa();
    // Confirming keeps the edit made after the restore, where leaving with the other button would
    // have undone it.
    EXPECT_EQ(gDbOperativo.Valore("SELECT PfRendim FROM Performance WHERE PfCodice = 'P1'").toDouble(), 4.25) << "edits stay";
    EXPECT_EQ(LeggiIni(dati->iniProgramma(), "PARAMETRI", "varmin"), "7,5");
    EXPECT_EQ(LeggiIni(dati->iniProgramma(), "PARAMETRI", "varmax"), "0");
}

TEST_F(GesPerformanceTest, RendimentoSenzaVarminEVarmaxMostraZero)
{
    gModoPersonalizzazione = 1;
    // varmin is missing and varmax is unreadable: both ways must lead to 0.
    dati->ini("PARAMETRI", "varmax", "abc");  // not a number: 0 too
    apri();
    EXPECT_TRUE(schermata->findChild<QWidget*>("pctScostamento")->isVisible());
    EXPECT_EQ(schermata->findChild<QLineEdit*>("Text1(1)")->text(), "0");
    EXPECT_EQ(schermata->findChild<QLineEdit*>("Text1(2)")->text(), "0");
    // The grid reads its statement and its order joined; a title press changes the order only.
    EXPECT_TRUE(schermata->queryTarget().startsWith("SELECT P.PfCodice"));
    EXPECT_TRUE(schermata->queryTarget().contains("<> 'S'"));
    EXPECT_EQ(schermata->ordineTarget(), " ORDER BY P.PfCodice");
    premiTitolo(1, Qt::RightButton);
    EXPECT_EQ(schermata->ordineTarget(), " ORDER BY T.Descrizione DESC");
    // The tick box changes only the statement, by dropping its condition on 'S', so the order
    // chosen by the title press survives.
    Clicca(schermata->findChild<QCheckBox*>("Check1"));
    EXPECT_FALSE(schermata->queryTarget().contains("<> 'S'"));
    EXPECT_EQ(schermata->ordineTarget(), " ORDER BY T.Descrizione DESC");
}

TEST_F(GesPerformanceTest, UnaCopiaFallitaBloccaIlRipristino)
{
    {
        // The copy reads every field; the grid of the Performance mode does not read PfVarSup.
        LetturaNegata negata("Performance", "PfVarSup");
        apri();
        EXPECT_EQ(negata.negate(), 1);
    }
    EXPECT_FALSE(schermata->copiaValida());
    scriviCella(0, 4, "-8");
    const QStringList modificata = tabella();
    RispostaScriptata r;
    // The answer must be queued before the click, because the message is raised while the click is
    // being handled.
    r.poi(MbRisposta::Ok, "COPIA DI RISERVA NON RIUSCITA");
    Clicca(schermata.get(), "Cmdc(2)");
    EXPECT_EQ(tabella(), modificata) << "no restore from a bad copy";
    r.poi(MbRisposta::Ok, "COPIA DI RISERVA NON RIUSCITA");
    Clicca(schermata.get(), "Cmdc(0)");
    EXPECT_EQ(r.quanti(), 2);
    chiusa();
    // Without a good copy, leaving keeps the edits: the table is as modified and not as at the
    // opening.
    EXPECT_EQ(tabella(), modificata);
}

TEST_F(GesPerformanceTest, UnGuastoNelRipristinoLasciaLaTabellaComEra)
{
    apri();
    const QStringList apertura = tabella();
    scriviCella(1, 5, "11");
    const QStringList modificata = tabella();
    RispostaScriptata r;
    {
        // Refuses the commit once and only in this block, so the second restore further down can
        // go through.
        CommitRifiutati rifiuto("Performance", 1);
        r.poi(MbRisposta::Ok, "RIPRISTINO NON RIUSCITO");
        Clicca(schermata.get(), "Cmdc(2)");
        EXPECT_EQ(rifiuto.rifiutati(), 1);
    }
    EXPECT_EQ(r.quanti(), 1);
    // Table and grid must agree after the failure: both still hold the edited 11 and not the
    // earlier 6.
    EXPECT_EQ(tabella(), modificata);
    EXPECT_EQ(colonna(5).at(1), "11");
    Clicca(schermata.get(), "Cmdc(2)");  // the copy is still good
    EXPECT_EQ(tabella(), apertura);
    // Still one message: the second restore raised none.
    EXPECT_EQ(r.quanti(), 1);
}

TEST_F(GesPerformanceTest, InvioEFrecceMuovonoComeTab)
{
    apri();
    QTableView* g = griglia();
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, 4));
    // Outside an editor Enter and Down go one column right and Up one column left: 4, 5, 6 and
    // back to 5, on the same row.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentIndex().column(), 5);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->currentIndex().column(), 6);
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->currentIndex().column(), 5);
    EXPECT_EQ(g->currentIndex().row(), 1);
}

} // namespace
