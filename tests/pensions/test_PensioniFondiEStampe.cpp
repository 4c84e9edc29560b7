// The pension screen's grid, fund data panel and prints driven as the advisor drives them: a
// double click on a fund opens the panel with the mandate's data, on a position the movement
// list; "&CONFERMA" writes the notes and the amounts together (and a failed write leaves both as
// they were), the refresh that follows aggregates again without rebuilding the working copy;
// the print entries, the layout editor and the base-currency switch.
#include "pensions/FixturePensioni.h"

#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "clients/Layout.h"
#include "platform/ui/MotoreStampa.h"
#include "clients/ControlliCliente.h"
#include "mandates/MandatoCorrente.h"
#include "pensions/ui/Pensioni.h"
#include "situation/ui/SitCliSt.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Schermo.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Gives the event loop n turns, so that work left in the queue by a menu entry or a key press gets
// done before the next assertion looks at the widgets.
void Passi(int n)
{
    for (int i = 0; i < n; ++i) QApplication::processEvents();
}

// The in-class initialisers copy the globals while the fixture is being constructed, which is
// before SetUp overwrites them, so the copies hold the values from outside the test and TearDown
// can put them back. Googletest builds a new fixture for every test, so the seeded archive and the
// screen are new each time.
struct PannelloFondoTest : ::testing::Test, ArchivioPensioni {
    DatiDiProva dati;
    RispostaScriptata risposte;
    qint32 clientePrima = gCodCliente;
    int funzionePrima = gCodFunzione, daPrima = gDataDa, aPrima = gDataA, periodoPrima = gPeriodo;
    QString transitorioPrima = gTabTransitorio, iniPrima = gIniProgramma, comunePrima = gIniComune;
    QDate oggiPrima = Oggi();
    QString valutaPrima = gValutaBase, dirPrima = gDirReport, dirOperatorePrima = gDirReportOperatore;
    std::unique_ptr<Pensioni> p;

    void SetUp() override
    {
        gLarghezzaSchermo = 30000;
        gAltezzaSchermo = 20000;
        risposte.rispondiDefault(true);
        gIniProgramma = dati.iniProgramma();
        gIniComune = dati.iniComune();
        gNumErrore = 0;
        gDatiVariati = false;
        gSaltaControllo = false;
        gPeriodo = 0;
        gTabTransitorio = QStringLiteral("MovCliente");
        // Today is pinned to 1 March 2025, after the period's end on 31 December 2024, so what is
        // read through Oggi() does not change with the day the suite runs.
        ImpostaOggi(QDate(2025, 3, 1));
        // L stands for gross amounts; the balances and payments expected below are gross.
        dati.ini("PARAMETRI", "NettoLordo", "L");
        seminaPensioni();
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliEta) VALUES (10, 'BIANCHI LUCA', 65)");
        // The screen computes from the archive: F1 from before the period, F3 inside it.
        movimentoIn(QStringLiteral("dati.Movimenti"), "F3", dt(2024, 3, 1), "VE1", 2000, 200);
        // A price of 10 agrees with F3's payment above: 2000 for 200 units.
        prezzo("PF1", dt(2023, 1, 1), 10);
        prezzo("PF2", dt(2024, 1, 1), 10);

        // Client, period and function have to be in the globals before the screen is built,
        // because its constructor takes no arguments that could carry them.
        gCodCliente = 10;
        gDataDa = inizio;
        gDataA = fine;
        gCodFunzione = 0;
        p = std::make_unique<Pensioni>();
        p->resize(1600, 900);
        MostraEAttiva(p.get(), 3);
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the globals still hold the values it was built with
        // and the test data still exists.
        p.reset();
        gCodCliente = clientePrima;
        gCodFunzione = funzionePrima;
        gDataDa = daPrima;
        gDataA = aPrima;
        gPeriodo = periodoPrima;
        gTabTransitorio = transitorioPrima;
        gIniProgramma = iniPrima;
        gIniComune = comunePrima;
        gNumErrore = 0;
        gDatiVariati = false;
        gValutaBase = valutaPrima;
        gDirReport = dirPrima;
        gDirReportOperatore = dirOperatorePrima;
        ImpostaOggi(oggiPrima);
    }
    QAction* voce(const char* nome) const { return p->findChild<QAction*>(nome); }
    FlexGrid* grid() const { return p->griglia(); }
    QWidget* pannello() const { return p->findChild<QWidget*>("pctNoteMand"); }
    // The controls have indexed names. Boxes 10 to 17 are single-line edits holding FpImporto1 to
    // FpImporto8, so box n belongs to column n - 9; index 9 is the multi-line notes field and
    // needs its own accessor, because findChild matches the type as well as the name.
    QLineEdit* box(int n) const { return p->findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(n)); }
    QPlainTextEdit* note() const { return p->findChild<QPlainTextEdit*>("Txt(9)"); }
    // The label must exist: the result of findChild is dereferenced at once, so a wrong name
    // crashes the test instead of failing an expectation.
    QString etichetta(const char* nome) const { return p->findChild<QLabel*>(nome)->text(); }
    // The first grid row of the mandate (its mandate row), or the row whose fund cell holds the text.
    int rigaDi(const QString& mandato, const QString& fondo = QString()) const
    {
        // The last grid column holds the bare mandate code whatever the layout, while the visible
        // mandate cell may carry an asterisk. Matching on the key therefore works with and without
        // notes, and also after the layout has been changed.
        const int chiave = grid()->Cols() - 1, col = p->layoutInUso().colonnaProdotto;
        // Row 0 holds the column titles. Fund cells are trimmed before the comparison because they
        // may be padded with blanks.
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, chiave) == mandato && (fondo.isEmpty() || grid()->TextMatrix(r, col).trimmed() == fondo))
                return r;
        // No match gives -1, which tests can use to show that a fund is absent; a row number meant
        // for a double click must be a real one.
        return -1;
    }
    void doppioClic(int riga, int colonna) { DoppioClicCella(grid(), riga, colonna); }
    // The column decides what a double click does: the product column opens the data panel, the
    // mandate column opens the movement list.
    void apriFondo(const QString& mandato, const QString& fondo = QString())
    {
        doppioClic(rigaDi(mandato, fondo), p->layoutInUso().colonnaProdotto);
    }
    // Button 0 confirms and closes the panel, 1 reloads the stored values and leaves it open, 3
    // closes it without writing.
    void clicca(int n) { Clicca(p->findChild<QPushButton*>(QStringLiteral("cmdNote(%1)").arg(n)), 3); }
    // Returns the cell as displayed: the mandate code, followed by an asterisk when the mandate
    // has notes.
    QString cellaMandato(const QString& mandato) const
    {
        return grid()->TextMatrix(rigaDi(mandato), p->layoutInUso().colonnaMandato);
    }
    // The mandate is bound to the single placeholder of the query, and the value comes from the
    // operational database, so it shows what was really written and not what the panel displays.
    static QVariant campo(const QString& sql, const QString& m) { return gDbOperativo.Valore(sql, {m}); }
};

} // namespace

TEST_F(PannelloFondoTest, LaGrigliaMostraIFondiDelCliente)
{
    ASSERT_TRUE(grid()->isVisible());
    // F1 is seeded with a note and F3 without, hence the asterisk on one of them.
    EXPECT_EQ(cellaMandato("F1"), "F1*");
    EXPECT_EQ(cellaMandato("F3"), "F3");
    EXPECT_EQ(rigaDi("G1"), -1) << "another client's fund";
    EXPECT_EQ(grid()->TextMatrix(0, p->layoutInUso().colonnaProdotto), " %inv.    NOME FONDO    %saldo");
    EXPECT_LT(grid()->ColWidth(grid()->Cols() - 1), 15) << "the key column is 1 twip wide: under a pixel";
    // colonnaDi turns a column code into its position in the layout in use. Code 17 is the
    // password, shown as a fixed mask of eight asterisks.
    EXPECT_EQ(grid()->TextMatrix(rigaDi("F1"), p->layoutInUso().colonnaDi(17)), "********");
}

TEST_F(PannelloFondoTest, SenzaRigaDeiFondiIlPrimoConfermaLaAggiunge)
{
    // A row only the working copy holds: a rebuild of the copy would drop it.
    esegui("INSERT INTO main.MovPensione (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote)"
           " VALUES (9999999, 'MARCA', ?, 'VE1', 1, 1)",
           {inizio});
    // F3 has no FondiPensione row yet, so confirming has to insert one rather than update it.
    apriFondo("F3");
    ASSERT_TRUE(pannello()->isVisible());
    // The rest of the screen is disabled while the panel is open, so the grid cannot be used to
    // move to another fund halfway through an edit.
    EXPECT_FALSE(p->findChild<QWidget*>("pctBase")->isEnabled());
    EXPECT_EQ(etichetta("lbNoteTit"), "Fondo  F3               PF2-PREVIDENZA");
    // Without a stored row the amount boxes hold a single blank, not an empty text and not a zero.
    for (int n = 10; n <= 17; ++n) EXPECT_EQ(box(n)->text(), " ") << n;
    EXPECT_EQ(etichetta("lbFrazionamento"), "");
    EXPECT_EQ(etichetta("lbPassWord"), "");
    EXPECT_EQ(etichetta("lbDataInizio"), "01/03/24");

    // The text is typed with key events, over the selected blank, because the expected note is in
    // capitals: lower-case typing must arrive in the archive as RIVEDERE.
    note()->setFocus();
    note()->selectAll();
    QTest::keyClicks(note(), "rivedere");
    // Four kinds of input are tried: a decimal comma, text that is not a number, a negative amount
    // and an empty box. They go to FpImporto1, 5, 6 and 2 and are stored as 12.5, 0, -3 and 0.
    Scrivi(box(10), "12,5");
    Scrivi(box(14), "ABC");
    Scrivi(box(15), "-3");
    Scrivi(box(11), "");
    clicca(0);
    EXPECT_FALSE(pannello()->isVisible());
    EXPECT_TRUE(p->findChild<QWidget*>("pctBase")->isEnabled());
    EXPECT_EQ(campo("SELECT ManNote FROM dati.Mandati WHERE ManMandato = ?", "F3").toString(), "RIVEDERE");
    // SQLite writes real numbers with a decimal part, hence 0.0 and -3.0. A NULL in one of the
    // four columns would make the whole concatenation NULL, so the comparison also proves that the
    // unreadable and the empty box were stored as zeros.
    EXPECT_EQ(gDbOperativo.Valore("SELECT FpImporto1 || '|' || FpImporto2 || '|' || FpImporto5 || '|' || FpImporto6"
                                  " FROM dati.FondiPensione WHERE FpMandato = 'F3'")
                  .toString(),
              "12.5|0.0|0.0|-3.0");
    // Refilled by the aggregation alone: the notes show, the working copy is the same.
    EXPECT_EQ(cellaMandato("F3"), "F3*");
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovPensione WHERE MovMandato = 'MARCA'").toInt(), 1);
    // No message box appeared along the way, not even for the text that is not a number.
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PannelloFondoTest, FrazionamentoPasswordEFrazioniNelTitolo)
{
    apriFondo("F1");
    ASSERT_TRUE(pannello()->isVisible());
    EXPECT_EQ(etichetta("lbFrazionamento"), "3 MESI");
    EXPECT_EQ(etichetta("lbPassWord"), "********");
    EXPECT_EQ(etichetta("lbSito"), "www.fondo.it");
    EXPECT_EQ(etichetta("lbUserName"), "LUCA");
    EXPECT_EQ(etichetta("lbPercorso"), "PRUDENTE");
    EXPECT_EQ(etichetta("lbDataInizio"), "01/06/23");
    EXPECT_EQ(note()->toPlainText(), "VEDERE CONTRATTO");
    // Boxes 10 and 14 are a pair, the annuity and the capital of the whole fund (300 and 50000);
    // box 12 is the annuity of the 1/2 option. Box 11 shows 0 here, where a fund without a stored
    // row shows a blank.
    EXPECT_EQ(box(10)->text(), "300");
    EXPECT_EQ(box(14)->text(), "50000");
    EXPECT_EQ(box(12)->text(), "150");
    EXPECT_EQ(box(11)->text(), "0");
    clicca(3);
    EXPECT_FALSE(pannello()->isVisible());

    // The fraction row of F1 opens F1's panel, named by its fraction.
    apriFondo("F1", "1/2");
    ASSERT_TRUE(pannello()->isVisible());
    // The title takes its second part from the product cell of the row that was clicked, so the
    // same mandate is announced differently from its fraction row.
    EXPECT_EQ(etichetta("lbNoteTit"), "Fondo  F1               1/2");
    clicca(3);
    // Right after a mandate with a frequency, one without shows none.
    apriFondo("F3");
    EXPECT_EQ(etichetta("lbFrazionamento"), "");
    EXPECT_EQ(etichetta("lbPassWord"), "");
    // F3 has no note in the archive, and the panel shows that as a single blank; F1's text must
    // not linger from the previous opening.
    EXPECT_EQ(note()->toPlainText(), " ");
}

TEST_F(PannelloFondoTest, RipristinaELeNoteTolteLevanoLAsterisco)
{
    apriFondo("F1");
    Scrivi(box(10), "1");
    note()->setPlainText("ALTRO");
    // Restoring reads the archive again: both edits are dropped and the panel stays open for more
    // typing.
    clicca(1);
    EXPECT_TRUE(pannello()->isVisible());
    EXPECT_EQ(box(10)->text(), "300");
    EXPECT_EQ(note()->toPlainText(), "VEDERE CONTRATTO");
    // Only the note is changed after the restore. The confirm then writes the note and the amounts
    // together, so the 300 checked at the end shows that the 1 typed earlier was really discarded.
    note()->clear();
    clicca(0);
    EXPECT_EQ(cellaMandato("F1"), "F1");
    EXPECT_EQ(campo("SELECT FpImporto1 FROM dati.FondiPensione WHERE FpMandato = ?", "F1").toDouble(), 300);
}

TEST_F(PannelloFondoTest, UnGuastoNellaScritturaDeiFondiLasciaTuttoComEra)
{
    // The trigger stops inserts into FondiPensione alone. F3 has no row there, so its confirm must
    // insert and runs into the trigger, while writing the note to Mandati would succeed by itself.
    esegui("CREATE TRIGGER dati.guastoFondi BEFORE INSERT ON FondiPensione BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    apriFondo("F3");
    note()->setPlainText("DA NON SALVARE");
    Scrivi(box(10), "7");
    clicca(0);
    // The failure is reported once, with the database's own error text in the message.
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.contains("disco pieno"));
    EXPECT_TRUE(pannello()->isVisible()) << "the panel stays open with what was typed";
    EXPECT_EQ(box(10)->text(), "7");
    // The note is still missing although its own write meets no obstacle: note and amounts are
    // kept or undone as one unit.
    EXPECT_TRUE(campo("SELECT ManNote FROM dati.Mandati WHERE ManMandato = ?", "F3").isNull());
    // Valore gives an invalid QVariant when the query returns no row, which here means that no
    // fund row was left behind.
    EXPECT_FALSE(gDbOperativo.Valore("SELECT 1 FROM dati.FondiPensione WHERE FpMandato = 'F3'").isValid());
    // The flag for changed data stays down, and the grid keeps showing F3 without an asterisk.
    EXPECT_FALSE(gDatiVariati);
    EXPECT_EQ(cellaMandato("F3"), "F3");
}

TEST_F(PannelloFondoTest, LaPosizioneApreIMovimentiELaPrimaRigaNulla)
{
    ModaleScriptata modali;
    QString mandato;
    // The scripted step runs in place of the user while the dialog is up, so it can read
    // gCodMandato at the moment the movement list would use it.
    modali.poi([&](QDialog*) {
        mandato = gCodMandato;
        return 0;
    });
    doppioClic(rigaDi("F1"), p->layoutInUso().colonnaMandato);
    EXPECT_EQ(modali.mostrate(), QStringList{"EleMovCl"});
    EXPECT_EQ(mandato, "F1");
    EXPECT_FALSE(pannello()->isVisible());
    // The first data row (a category row) and another column do nothing.
    doppioClic(1, p->layoutInUso().colonnaProdotto);
    // Code 9 is the balance column, which has no double-click action.
    doppioClic(rigaDi("F3"), p->layoutInUso().colonnaDi(9));
    EXPECT_FALSE(pannello()->isVisible());
    EXPECT_EQ(modali.mostrate().size(), 1);
}

TEST_F(PannelloFondoTest, LeStampeDaiMenu)
{
    // The report folders are moved under the test's own root, and the two report files are copied
    // there from the source tree.
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    for (const char* f : {"Pensioni.rpt", "SitxCliD.rpt"}) {
        QFile sorgente(QStringLiteral(TARSENDO_SOURCE_DIR "/reports/") + f);
        ASSERT_TRUE(sorgente.open(QIODevice::ReadOnly));
        dati.scrivi(QStringLiteral("report/") + f, sorgente.readAll());
    }
    // The table of modules is loaded after the report files are in place; both print entries must
    // then be enabled, or triggering them below would do nothing.
    CaricaTabellaModuli();
    ASSERT_TRUE(voce("mnuSituazioneFondi")->isEnabled());
    ASSERT_TRUE(voce("mnuDettaglioMovimenti")->isEnabled());
    const QString pdf = dati.radice() + "pensioni.pdf";
    // The output path is set before the entry is triggered, so the print goes to a file the test
    // can look for.
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();
    voce("mnuSituazioneFondi")->trigger();
    Passi(2);
    EXPECT_TRUE(QFile::exists(pdf));
    // The inner query sorts by rowid, so the joined text shows the order in which the print rows
    // were written.
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(Mandato, '|') FROM (SELECT Mandato FROM PrtPensioni ORDER BY rowid)").toString(),
              "F1|F3");
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 || '|' || TCampo2 FROM PrtTesta").toString(), "10|BIANCHI LUCA");

    // The movement detail asks for the kind first: no fund has a withdrawal.
    voce("mnuDettaglioMovimenti")->trigger();
    Passi(2);
    QWidget* pannelloStampa = p->findChild<QWidget*>("Picture1");
    ASSERT_TRUE(pannelloStampa->isVisible());
    EXPECT_EQ(p->findChild<QLabel*>("lbStampe")->text(), "Dettaglio dei movimenti");
    EXPECT_FALSE(p->findChild<QWidget*>("pctBase")->isEnabled());
    auto* tipo = p->findChild<QComboBox*>("Combo2");
    tipo->setFocus();
    tipo->setCurrentIndex(tipo->findText("PRELIEVI"));
    // The message is scripted before the click that raises it; rimasti() at zero afterwards proves
    // that it appeared.
    risposte.poi(MbRisposta::Ok, "NESSUN MOVIMENTO PER I DATI IMPOSTATI");
    Clicca(p.get(), "PrtSI", 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(pannelloStampa->isVisible());
    EXPECT_TRUE(p->findChild<QWidget*>("pctBase")->isEnabled());

    // After the empty result the entry has to work again, this time with every kind of movement.
    voce("mnuDettaglioMovimenti")->trigger();
    Passi(2);
    tipo->setFocus();
    tipo->setCurrentIndex(tipo->findText("GLOBALE"));
    Clicca(p.get(), "PrtSI", 3);
    // The output path is cleared and the engine closed, so that later prints do not end up in this
    // test's file.
    ImpostaUscitaPdf(QString());
    PECloseEngine();
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(CCampo2, '|') FROM (SELECT CCampo2 FROM PrtCorpo ORDER BY rowid)").toString(),
              "F1|F3")
        << "the working copy: F1's opening row (its payment lies before the period) and F3's payment";
}

TEST_F(PannelloFondoTest, LireEuroConF7ELayoutDallEditor)
{
    const int colSaldo = p->layoutInUso().colonnaDi(9);
    // The euro text is kept so that the last check can show the cell really changed.
    const QString euro = grid()->TextMatrix(rigaDi("F3"), colSaldo);
    ModaleScriptata modali;
    modali.poi([](QDialog*) { return 0; });
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F7);
    Passi(2);
    EXPECT_EQ(modali.mostrate(), QStringList{"EspMonB"});
    EXPECT_EQ(gValutaBase, gCodLire);
    // F3 holds 200 units worth 1900 euro at the end of the period. At the official 1936.27 lire
    // per euro that makes 3,678,913 lire.
    EXPECT_EQ(grid()->TextMatrix(rigaDi("F3"), colSaldo).trimmed(), FormattaNumero(1900 * gCambioLire, "#,###,###,##0"));
    EXPECT_NE(grid()->TextMatrix(rigaDi("F3"), colSaldo), euro);

    // The layout editor confirms a shorter layout: the grid takes it at once.
    modali.poi([](QDialog*) {
        // The step does the editor's part: it saves a layout under the screen's key, confirms it
        // and reports the choice through gNomeLayout and gLayoutCambiato. The text 0201 is a list
        // of two-digit codes: 02, the fund name, then 01, the mandate.
        EXPECT_EQ(gChiaveElenco, "Pensioni");
        EXPECT_TRUE(SalvaLayout("Pensioni", "CORTO", "0201", 1).ok);
        ScriviLayoutConfermato("Pensioni", "CORTO");
        gNomeLayout = QStringLiteral("CORTO");
        gLayoutCambiato = true;
        return 0;
    });
    p->ScegliLayout();
    EXPECT_EQ(modali.mostrate().last(), "GesColon");
    // Two columns from the layout and the hidden key column make three.
    EXPECT_EQ(grid()->Cols(), 3);
    EXPECT_EQ(grid()->FixedCols(), 1);
    EXPECT_EQ(grid()->TextMatrix(0, 0), " %inv.    NOME FONDO    %saldo");
    // The lookup still finds F1 because the key has moved to the new last column.
    EXPECT_EQ(grid()->TextMatrix(rigaDi("F1"), 1), "F1*");
    EXPECT_TRUE(grid()->isVisible());
}

namespace {

// The stored pension situations: the files of the work folder.
struct MemoriaPensioniTest : PannelloFondoTest {
    QString lavoroPrima = gDirLavoro;

    void SetUp() override
    {
        // The base fixture builds the screen before the work folder is redirected, so these tests
        // rely on the folder being read when a situation is stored and not when the screen is
        // created.
        PannelloFondoTest::SetUp();
        QDir().mkpath(dati.dirLavoro());
        gDirLavoro = dati.dirLavoro();
    }
    void TearDown() override
    {
        // The folder is put back before the base fixture tears down the rest, the reverse of the
        // order in SetUp.
        gDirLavoro = lavoroPrima;
        PannelloFondoTest::TearDown();
    }
    // Sorted by name, so the lists can be compared as they are.
    QStringList files() const { return QDir(dati.dirLavoro()).entryList(QDir::Files, QDir::Name); }
    // Goes through the menu entry and the name panel as a user would. An empty argument leaves the
    // box at its initial blank. The ASSERT inside ends this helper alone, not the calling test.
    void memorizza(const QString& nome)
    {
        voce("mnuMemorizza")->trigger();
        Passi(2);
        QWidget* memo = p->findChild<QWidget*>("pctMemo");
        ASSERT_TRUE(memo->isVisible());
        auto* text1 = memo->findChild<QLineEdit*>("Text1");
        EXPECT_EQ(text1->text(), " ");
        if (!nome.isEmpty()) Scrivi(text1, nome);
        Clicca(memo->findChild<QPushButton*>("cmdMemo(0)"), 3);
    }
};

} // namespace

TEST_F(MemoriaPensioniTest, IlFileDellaGrigliaComeIlTestoAtteso)
{
    memorizza(QString());
    // The name is built from the prefix SfP, the client padded to six digits (000010) and the end
    // date as year, month and day (241231). A typed name such as AB is added after the date.
    ASSERT_EQ(files(), QStringList{"SfP000010241231.csv"}) << "a blank name ends with the end date";
    EXPECT_FALSE(p->findChild<QWidget*>("pctMemo")->isVisible());
    QFile f(dati.dirLavoro() + "SfP000010241231.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(f.readAll());
    QFile g(QStringLiteral(TARSENDO_SOURCE_DIR "/tests/pensions/golden/SfP.txt"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(testo.toStdString(), QString::fromUtf8(g.readAll()).toStdString());
    const QStringList righe = testo.split("\r\n");
    EXPECT_TRUE(righe[0].startsWith("SITUAZIONE FONDI PENSIONE  (da altra funzione)"));
    // 24 columns and the mandate key: 25 widths, the last the key's (1 twip, under a pixel).
    const QStringList geometria = righe[2].split(';');
    // The third line starts with the number of columns, and the width of column c is field 2 + c.
    // The key is column 24, so its width is field 26.
    EXPECT_EQ(geometria[0], "25");
    EXPECT_EQ(geometria.size(), 2 + 25 + 1);
    EXPECT_EQ(geometria[26].toInt(), grid()->ColWidth(24));
    EXPECT_LT(geometria[26].toInt(), 15);
    EXPECT_FALSE(testo.contains("sb1:")) << "the password never reaches the file";
    EXPECT_EQ(risposte.quanti(), 0);

    // The same name again replaces the file.
    memorizza("AB");
    // The first call creates the AB file and the second one overwrites it, which is why two files
    // are expected and not three.
    memorizza("AB");
    EXPECT_EQ(files(), (QStringList{"SfP000010241231.csv", "SfP000010241231AB.csv"}));
}

TEST_F(MemoriaPensioniTest, UnNomeConLaBarraERifiutatoERichiamaApreIlVisore)
{
    risposte.poi(MbRisposta::Ok, "NOME NON VALIDO");
    // This name would lead out of the work folder; it is refused before a file is written.
    memorizza("../X");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(p->findChild<QWidget*>("pctMemo")->isVisible()) << "another name can be typed";
    // Button 1 closes the name panel without storing.
    Clicca(p->findChild<QWidget*>("pctMemo")->findChild<QPushButton*>("cmdMemo(1)"), 2);
    EXPECT_FALSE(p->findChild<QWidget*>("pctMemo")->isVisible());

    ModaleScriptata modali;
    QString prefisso;
    modali.poi([&](QDialog* d) {
        prefisso = d->property("prefisso").toString();
        // The prefix tells the viewer which stored files to list. It is read inside the step,
        // while the dialog still exists.
        if (auto* v = qobject_cast<SitCliSt*>(d)) prefisso = v->prefissoFile();
        return 0;
    });
    voce("mnuRichiama")->trigger();
    Passi(2);
    EXPECT_EQ(modali.mostrate(), QStringList{"SitCliSt"});
    EXPECT_EQ(prefisso, "SfP");
    // Opening and closing the viewer leaves the current client as it was.
    EXPECT_EQ(gCodCliente, 10);
}
