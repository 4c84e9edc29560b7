// The control screen's client list on a host of its own: the counters and spins, the filter,
// the tick boxes, the moves by the spins and Alt+arrows, the pick from the grid, the header
// sort, the panel's widths, the row colours, the batch with its cancel, and the two prints.
#include "FixturePersonalizzazione.h"

#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "personalisation/AnalisiPersonalizzazione.h"
#include "personalisation/ElencoClientiControllo.h"
#include "personalisation/ui/ElencoClientiCkPers.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "platform/Profilo.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/SpinButton.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reads a file of the source tree, its path relative to the TARSENDO_SOURCE_DIR macro set by the
// build. A file that can't be opened gives an empty array instead of an error, so callers must
// assert that the result is not empty before using it.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The screen's part around the list: the two client boxes, the extraction and analysis (the
// real engines, or only recorded), the menus and the check-skip flag.
struct Ospite : QWidget {
    QLineEdit* txt1 = new QLineEdit(this);
    QLineEdit* txt2 = new QLineEdit(this);
    QPushButton* annulla = new QPushButton("&ANNULLA", this);
    ElencoClientiCkPers* elenco = nullptr;
    // The list gets a pointer to this object at the end of the constructor, so the host's analysis
    // and the list work on the same state.
    StatoAnalisiPersonalizzazione stato;
    // False: the analysis hook just records which client it was asked for. True: it also extracts
    // the movements and runs the real analysis, which needs the prices and mandates of the batch
    // fixture.
    bool motore = false;
    int inizio = 2, fine = 0;
    QStringList analizzati;  // the clients analysed, in order
    QList<bool> menu;        // the client menus' visibility asked
    QList<int> larghezze;    // the main window's widths asked
    bool salta = false;
    QString progresso;
    QStringList progressi;  // every text of the progress label, "" when hidden
    // Runs at the end of the hook that fills the client boxes, with the raw code received. The
    // batch tests use it to follow the run from inside; when left empty it is skipped.
    std::function<void(qint32)> dopoMostra;

    // Stays null unless the host is built with conGriglie, so most tests run the list without the
    // analysis grids beside it.
    GriglieAnalisi* griglie = nullptr;
    // The enabled state of SbCli sampled inside the analysis hook, the one moment when a test can
    // see what the control looks like in the middle of a move.
    bool sbCliDuranteLaMossa = true;

    // The grids are built before the list because the list's constructor takes their pointer, and
    // the hooks are installed last because they read the boxes and the list. A test must still
    // call carica() itself: nothing is loaded here.
    explicit Ospite(bool conGriglie = false)
    {
        resize(1200, 700);
        if (conGriglie) griglie = new GriglieAnalisi(OspiteAnalisi::Controllo, false, this);
        elenco = new ElencoClientiCkPers(griglie, false, this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(txt1);
        l->addWidget(txt2);
        l->addWidget(annulla);
        l->addWidget(elenco->contatori());
        l->addWidget(elenco->parametri());
        l->addStretch(1);
        annulla->hide();
        connect(annulla, &QPushButton::clicked, elenco, &ElencoClientiCkPers::annulla);
        GanciElencoClienti g;
        g.codiceBox = [this] { return InteroDaValore(ValoreNumerico(txt1->text())); };
        // A code of 0 or less empties the code box instead of showing "0", while dopoMostra still
        // gets the number. That is how a test can tell an emptied box (0) from a client.
        g.mostraCliente = [this](qint32 c, const QString& n) {
            txt1->setText(c > 0 ? QString::number(c) : QString());
            txt2->setText(n);
            if (dopoMostra) dopoMostra(c);
        };
        g.svuotaNome = [this] { txt2->clear(); };
        // Records the shared gCodCliente and not the text of the box, so the tests see which
        // client the move made current. The recording and the SbCli sample come before the early
        // return and work without the engines too.
        g.analizza = [this] {
            analizzati << QString::number(gCodCliente);
            sbCliDuranteLaMossa = elenco->sbCli()->isEnabled();
            if (!motore) return;
            stato.cliente = gCodCliente;
            stato.inizioPeriodo = inizio;
            stato.finePeriodo = fine;
            // A failed extraction leaves before the analysis, and the counters are refreshed just
            // for an analysis that reached its end, since an interrupted one has no complete flags
            // to count.
            if (!EstraiMovimentiControllo(gMarriage, inizio, fine)) return;
            AnalizzaControllo(stato);
            if (stato.fine == FineAnalisiPersonalizzazione::Completata) elenco->ContaClientiOltreLimiti();
        };
        g.mostraMenuCliente = [this](bool v) { menu << v; };
        g.saltaControllo = [this](bool s) { salta = s; };
        g.larghezzaPrincipale = [this](int w) { larghezze << w; };
        g.avanzamento = [this](const QString& t) {
            progresso = t;
            progressi << t;
        };
        elenco->impostaGanci(g);
        elenco->statoAnalisi = &stato;
    }
};

// The three members copy the program's globals when the fixture object is built, which GoogleTest
// does before SetUp changes them; TearDown can then put back the values found, and one test's
// client or ini file doesn't leak into the next.
struct ElencoCkPersTest : PersonalizzazioneTest {
    qint32 avvioPrima = gClienteAvvio;
    int larghezzaPrima = gLarghezzaSchermo;
    QString iniPrima = gIniProgramma;

    void SetUp() override
    {
        PersonalizzazioneTest::SetUp();
        // Ticking a kind box writes its state to the program's ini file, so the tests point it at
        // a file of the test data.
        gIniProgramma = dati.iniProgramma();
        // A start client other than 0 makes the grid ignore picks, so the tests begin from 0 and
        // one of them sets it on purpose.
        gClienteAvvio = 0;
        gCodCliente = 0;
        // Wide enough for the width request at the panel's closing to go through; a test lowers it
        // to see the request held back.
        gLarghezzaSchermo = 30000;
    }
    void TearDown() override
    {
        gClienteAvvio = avvioPrima;
        gLarghezzaSchermo = larghezzaPrima;
        gIniProgramma = iniPrima;
        PersonalizzazioneTest::TearDown();
    }
    // A client with a target row, and its list row with flags already analysed.
    void personalizzato(qint32 c, const QString& nome, const QString& flag, const QString& check = "C")
    {
        // Three writes make a personalised client: the registry row, a portfolio target with bands
        // wide open, and the list row. The target matters when the list is found empty, because
        // the rebuild takes its clients from the targets.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia)"
               " VALUES (?, ?, 'VIA ROMA 1', '00100', 'ROMA', 'RM')",
               {c, nome});
        obiettivi(c, kChiavePortafoglio, -99999, 99999, -99999, 99999, 0, 0, 0, 0);
        QVariantList v{c, nome};
        // One character per kind, so flag must be five characters long, blanks included: "M    "
        // stores "M" for kind 0 and " " for the other four. A shorter string would store empty
        // text, which is not the blank the list uses.
        for (int k = 0; k < 5; ++k) v << flag.mid(k, 1);
        v << check;
        esegui("INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               v);
    }
    QString testo(QLabel* l) { return l->text(); }
    QString cella(const Ospite& o, int riga, int colonna)
    {
        return o.elenco->griglia()->model()->index(riga, colonna).data().toString();
    }
    void premiTitolo(Ospite& o, int colonna, Qt::MouseButton b)
    {
        // The click goes to the header's viewport, the widget that receives the mouse in a Qt
        // scroll area. Its x is the middle of the section, far from the edges where a press would
        // start a resize; sectionViewportPosition already allows for horizontal scrolling.
        QHeaderView* h = o.elenco->griglia()->horizontalHeader();
        const int x = h->sectionViewportPosition(colonna) + h->sectionSize(colonna) / 2;
        QTest::mouseClick(h->viewport(), b, {}, QPoint(x, h->height() / 2));
    }
};

// With no client personalised the controls must still answer: counters at 0, "Solo oltre i limiti"
// not offered, the other option ticked, and neither the moves nor the batch reach the analysis
// hook.
TEST_F(ElencoCkPersTest, ElencoVuoto)
{
    Ospite o;
    o.elenco->carica();
    MostraEAttiva(&o);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(testo(o.elenco->lbRec(i)), "0") << i;
    EXPECT_FALSE(o.elenco->optCli(0)->isVisible());
    EXPECT_TRUE(o.elenco->optCli(1)->isChecked());
    // A move only refreshes the spins.
    Clicca(o.elenco->sbCli()->frecciaSu());
    Clicca(o.elenco->spinButton1(0)->frecciaGiu());
    EXPECT_TRUE(o.analizzati.isEmpty());
    // The batch stops at once.
    o.motore = true;
    o.elenco->AnalisiAutomatica(o.annulla);
    EXPECT_TRUE(o.analizzati.isEmpty());
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.CliCkPersCli").toInt(), 0);
}

// carica() rebuilds the list from the targets when the table has no rows and otherwise takes it as
// it is. Column 10 is CliOut0 and column 18 is CliCheck, so the two hosts show a kept flag first
// and the blanks of a new row later.
TEST_F(ElencoCkPersTest, IlCaricamentoRicostruisceSoloUnElencoVuoto)
{
    personalizzato(10, "ROSSI", "M    ");
    Ospite o;
    o.elenco->carica();
    EXPECT_EQ(cella(o, 0, 10), "M") << "a filled list keeps the flags of earlier runs";
    // The registry row and the target of client 10 stay in place, which lets the second host find
    // one client to list again.
    esegui("DELETE FROM main.CliCkPersCli WHERE 1");
    Ospite vuoto;
    vuoto.elenco->carica();
    EXPECT_EQ(vuoto.elenco->griglia()->model()->rowCount(), 1);
    EXPECT_EQ(cella(vuoto, 0, 1), "ROSSI");
    EXPECT_EQ(cella(vuoto, 0, 10), " ");
    EXPECT_EQ(cella(vuoto, 0, 18), " ");
}

TEST_F(ElencoCkPersTest, UnaRigaNascondeLeFrecce)
{
    personalizzato(10, "ROSSI", "M    ");
    Ospite o;
    o.elenco->carica();
    MostraEAttiva(&o);
    EXPECT_FALSE(o.elenco->sbCli()->isVisible());
    EXPECT_FALSE(o.elenco->spinButton1(0)->isVisible());
    EXPECT_FALSE(o.elenco->spinButton1(1)->isVisible());
    EXPECT_EQ(testo(o.elenco->lbRec(2)), "1");
    EXPECT_EQ(testo(o.elenco->lbRec(1)), "1");
    // The row is written straight to the table, behind the list's back: the filter call reads the
    // rows again and the count call refreshes the counters and the arrows.
    personalizzato(11, "VERDI", "     ");
    o.elenco->FiltraElencoClienti();
    o.elenco->ContaClientiOltreLimiti();
    EXPECT_TRUE(o.elenco->sbCli()->isVisible());
    EXPECT_TRUE(o.elenco->spinButton1(0)->isVisible()) << "position 0";
}

// Rows are counted from 0 and positions from 1, so GAMMA is row 4 and position 5. Each step starts
// from where the previous one ended; a step added or removed in the middle changes the clients
// expected after it.
TEST_F(ElencoCkPersTest, FrecceEAltFrecceSulleRighe)
{
    // By name: ALFA 1, BETA 2 (breach kind 0 only), DELTA 3 (kind 1), EPSILON 4, GAMMA 5.
    personalizzato(1, "ALFA", "     ");
    personalizzato(2, "BETA", "M    ");
    personalizzato(3, "DELTA", " G   ");
    personalizzato(4, "EPSILON", "     ");
    personalizzato(5, "GAMMA", "     ");
    Ospite o;
    o.elenco->carica();
    MostraEAttiva(&o);
    EXPECT_TRUE(o.elenco->optCli(0)->isVisible()) << "all analysed, some beyond";

    Clicca(o.elenco->spinButton1(1)->frecciaSu());  // last
    EXPECT_EQ(o.analizzati, QStringList{"5"});
    EXPECT_EQ(o.txt2->text(), "GAMMA");
    EXPECT_EQ(testo(o.elenco->lbRec(0)), "5");
    EXPECT_FALSE(o.elenco->spinButton1(1)->isVisible()) << "at the last row";
    Clicca(o.elenco->sbCli()->frecciaSu());  // next wraps to the first
    EXPECT_EQ(o.analizzati.last(), "1");
    EXPECT_EQ(testo(o.elenco->lbRec(0)), "1");
    EXPECT_FALSE(o.elenco->spinButton1(0)->isVisible()) << "at the first row";
    EXPECT_TRUE(o.elenco->sbCli()->isEnabled());
    Clicca(o.elenco->sbCli()->frecciaGiu());  // previous wraps to the last
    EXPECT_EQ(o.analizzati.last(), "5");
    Clicca(o.elenco->spinButton1(0)->frecciaGiu());  // first
    EXPECT_EQ(o.analizzati.last(), "1");
    EXPECT_FALSE(o.salta) << "the move clears the check-skip flag";
    EXPECT_EQ(o.menu.last(), true) << "a code in the box shows the client menus";

    // Alt+arrows act through the screen's key handler, only while the panel is hidden.
    EXPECT_TRUE(o.elenco->tastoAlt(Qt::Key_Up));
    // Of the four keys Up is next (1 to 2), Right is last, Left is first and Down is previous,
    // which from the first row wraps to 5.
    EXPECT_EQ(o.analizzati.last(), "2");
    EXPECT_TRUE(o.elenco->tastoAlt(Qt::Key_Right));
    EXPECT_EQ(o.analizzati.last(), "5");
    EXPECT_TRUE(o.elenco->tastoAlt(Qt::Key_Left));
    EXPECT_EQ(o.analizzati.last(), "1");
    EXPECT_TRUE(o.elenco->tastoAlt(Qt::Key_Down));
    EXPECT_EQ(o.analizzati.last(), "5");
    o.elenco->apri();
    // With the panel open tastoAlt must return false and analyse nothing; the size is taken after
    // the opening so that just the key press is measured.
    const int prima = o.analizzati.size();
    EXPECT_FALSE(o.elenco->tastoAlt(Qt::Key_Up));
    EXPECT_EQ(o.analizzati.size(), prima);
    o.elenco->chiudi(true);

    // "Solo oltre i limiti": the list holds BETA and DELTA; next and previous skip BETA once
    // "Mandati" is unticked, the move "same" never skips.
    Clicca(o.elenco->optCli(0));
    // BETA (kind 0) is now row 0 and DELTA (kind 1) row 1; the three clients without flags are out
    // of the list, though the table still holds five rows.
    EXPECT_EQ(o.elenco->griglia()->model()->rowCount(), 2);
    EXPECT_EQ(o.analizzati.last(), "2") << "the filter moves to the first row";
    Clicca(o.elenco->sbCli()->frecciaSu());
    EXPECT_EQ(o.analizzati.last(), "3");
    Clicca(o.elenco->sbCli()->frecciaSu());
    EXPECT_EQ(o.analizzati.last(), "2") << "wraps";
    // BETA's single breach is of kind 0, so the beyond counter drops from 2 to 1, and the new
    // state of the box is saved at once in the ini file.
    Clicca(o.elenco->chkCheCK(0));
    EXPECT_EQ(testo(o.elenco->lbRec(1)), "1");
    EXPECT_EQ(LeggiIni(gIniProgramma, "PARAMETRI", "CHKPERS0"), "N");
    EXPECT_EQ(o.elenco->griglia()->model()->rowCount(), 2) << "the filter does not look at the boxes";
    Clicca(o.elenco->sbCli()->frecciaGiu());
    EXPECT_EQ(o.analizzati.last(), "3");
    // From DELTA the next row is BETA, which no longer qualifies; the search goes on around the
    // list and ends on DELTA again, which is analysed once more.
    Clicca(o.elenco->sbCli()->frecciaSu());
    EXPECT_EQ(o.analizzati.last(), "3") << "BETA skipped both ways";
    // Imitates a code typed in the box: the global and the text are set by hand, then
    // PosizioneCliente has to find the row before the move, or the move would start from DELTA.
    gCodCliente = 2;
    o.txt1->setText("2");
    o.elenco->PosizioneCliente();
    o.elenco->SpostaCliente(MossaCliente::Stesso);
    EXPECT_EQ(o.analizzati.last(), "2") << "same never skips";

    // No row qualifies: a move stays on the row it started from.
    Clicca(o.elenco->chkCheCK(1));
    // With kinds 0 and 1 both unticked neither BETA nor DELTA qualifies. Next and last both fall
    // back to the starting row, BETA, and analyse it instead of leaving the screen without a
    // client.
    EXPECT_EQ(testo(o.elenco->lbRec(1)), "0");
    Clicca(o.elenco->sbCli()->frecciaSu());
    EXPECT_EQ(o.analizzati.last(), "2");
    Clicca(o.elenco->spinButton1(1)->frecciaSu());
    EXPECT_EQ(o.analizzati.last(), "2");
}

// Covers a current client that is not among the rows, and the choice of a row in the open panel by
// Enter or by double click.
TEST_F(ElencoCkPersTest, ClienteFuoriElencoEScelteDallaGriglia)
{
    personalizzato(1, "ALFA", "     ");
    personalizzato(2, "BETA", "M    ");
    personalizzato(3, "GAMMA", "     ");
    Ospite o;
    o.elenco->carica();
    MostraEAttiva(&o);
    // A client typed by code that has no personalisation: the shown rows + 1.
    o.txt1->setText("77");
    gCodCliente = 77;
    // The search finds no row for 77 and gives the place after the last: 3 shown rows, so position
    // 4. The move "same" then analyses the client already current, since there is no row to read.
    o.elenco->PosizioneCliente();
    o.elenco->SpostaCliente(MossaCliente::Stesso);
    EXPECT_EQ(o.analizzati.last(), "77") << "analysed all the same";
    EXPECT_EQ(testo(o.elenco->lbRec(0)), "4");

    o.elenco->apri();
    EXPECT_EQ(o.larghezze.last(), 12250);
    EXPECT_TRUE(o.elenco->pannello()->isVisible());
    EXPECT_EQ(o.elenco->pannello()->geometry(), o.rect()) << "the panel fills the screen";
    EXPECT_EQ(o.menu.last(), false);
    // Enter on a row picks it.
    QTableView* g = o.elenco->griglia();
    g->setFocus();
    // By name the rows are ALFA, BETA, GAMMA, so row 2 is client 3. Enter must close the panel,
    // fill the boxes, analyse the client and set the position to 3.
    g->setCurrentIndex(g->model()->index(2, 1));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(o.elenco->pannello()->isVisible());
    EXPECT_EQ(o.analizzati.last(), "3");
    EXPECT_EQ(o.txt2->text(), "GAMMA");
    EXPECT_EQ(testo(o.elenco->lbRec(0)), "3");

    // A double click too; ignored for a run started for one client.
    o.elenco->apri();
    // Pending events run first, so that visualRect below measures the row in a panel already shown
    // and laid out again.
    QCoreApplication::processEvents();
    g->setCurrentIndex(g->model()->index(1, 1));
    const QPoint centro = g->visualRect(g->currentIndex()).center();
    // A Qt item view takes a double click on a cell after a press on that same cell, so a single
    // click goes first.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(o.analizzati.last(), "2");
    o.elenco->apri();
    // Set while the panel is open: Enter on ALFA must then add no analysis and leave the panel
    // where it is.
    gClienteAvvio = 3;
    const int prima = o.analizzati.size();
    g->setCurrentIndex(g->model()->index(0, 1));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(o.analizzati.size(), prima);
    EXPECT_TRUE(o.elenco->pannello()->isVisible());
}

// This host has real analysis grids, because the width asked at the panel's closing comes from
// them and they are told whether the client list is shown.
TEST_F(ElencoCkPersTest, MarriageColoriDelContatoreELarghezze)
{
    personalizzato(1, "ALFA", "M    ");
    personalizzato(2, "BETA", "     ");
    Ospite o(true);
    o.elenco->carica();
    MostraEAttiva(&o);
    EXPECT_TRUE(o.elenco->check1()->isChecked()) << "ticked at start";

    // "Marriage": the shared flag follows the box; with a client current it is analysed again.
    gMarriage = true;
    // The box starts ticked, so this click unticks it and the flag must go from true to false.
    // gCodCliente is still 0, hence no analysis.
    Clicca(o.elenco->check1());
    EXPECT_FALSE(gMarriage);
    EXPECT_TRUE(o.analizzati.isEmpty()) << "no client current";
    // With no current client "next" doesn't advance: it takes row 0, so ALFA is analysed and not
    // BETA.
    Clicca(o.elenco->sbCli()->frecciaSu());
    ASSERT_EQ(o.analizzati, QStringList{"1"});
    EXPECT_FALSE(o.sbCliDuranteLaMossa) << "SbCli disabled until the move ends";
    EXPECT_TRUE(o.elenco->sbCli()->isEnabled());
    // The flag changes what is extracted, so the analysis of client 1 no longer matches it and has
    // to run again: the recorded list becomes 1, 1.
    Clicca(o.elenco->check1());
    EXPECT_TRUE(gMarriage);
    EXPECT_EQ(o.analizzati, (QStringList{"1", "1"}));

    // LbRec(0) takes the colour of the beyond counter while filtered, of the total otherwise.
    auto colore = [](QLabel* l) { return l->styleSheet().section("color:", 1).trimmed(); };
    // The labels' colours are compared with one another and not with fixed values, so a change of
    // palette doesn't break the test as long as the two counters stay different.
    EXPECT_EQ(colore(o.elenco->lbRec(0)), colore(o.elenco->lbRec(2)));
    Clicca(o.elenco->optCli(0));
    EXPECT_EQ(colore(o.elenco->lbRec(0)), colore(o.elenco->lbRec(1)));
    EXPECT_NE(colore(o.elenco->lbRec(1)), colore(o.elenco->lbRec(2)));
    Clicca(o.elenco->optCli(1));
    EXPECT_EQ(colore(o.elenco->lbRec(0)), colore(o.elenco->lbRec(2)));

    // The panel: 12250 twips at the opening, the analysis's width + 450 at the closing.
    o.elenco->apri();
    EXPECT_EQ(o.larghezze.last(), 12250);
    EXPECT_TRUE(o.griglie->elencoClientiMostrato());
    Clicca(o.elenco->cmdGrdCli(0));
    EXPECT_FALSE(o.elenco->pannello()->isVisible());
    EXPECT_FALSE(o.griglie->elencoClientiMostrato());
    // The closing width depends on the analysis on screen, so it is worked out from the grids and
    // not written as a number.
    EXPECT_EQ(o.larghezze.last(), o.griglie->larghezzaNecessaria() + 450);
    EXPECT_EQ(o.menu.last(), true) << "with a current client the menus come back";
    // Not when that would pass the screen's width.
    gLarghezzaSchermo = o.griglie->larghezzaNecessaria() + 450;
    // The screen is now exactly as wide as the request would be, so this tests the limit itself:
    // an equal width already holds the request back. The opening asks for its own width, so the
    // count is taken after it.
    o.elenco->apri();
    const int chiesti = o.larghezze.size();
    o.elenco->chiudi(true);
    EXPECT_EQ(o.larghezze.size(), chiesti);
}

// The list keeps full doubles in the table and rounds when it shows them. Client 10 has a
// difference slightly under 3912.09 and a NULL rate, client 11 plain values that must come through
// unchanged.
TEST_F(ElencoCkPersTest, LaDifferenzaADueDecimaliEUnTassoNonCalcolabileNC)
{
    personalizzato(10, "ROSSI", "     ");
    personalizzato(11, "VERDI", "     ");
    esegui("UPDATE main.CliCkPersCli SET CliInvestito = 10000, CliSaldo = 13912.09, CliDifferenza = ?, CliDiffPerc = NULL"
           " WHERE CliCodice = 10",
           {3912.0899999999997});
    esegui("UPDATE main.CliCkPersCli SET CliDifferenza = 12.5, CliDiffPerc = 4.25 WHERE CliCodice = 11");
    Ospite o;
    o.elenco->carica();
    MostraEAttiva(&o);
    ASSERT_EQ(cella(o, 0, 1), "ROSSI");
    // 3912.0899999999997 rounds to 3912.09, while 12.5 stays "12.5": the rounding adds no trailing
    // zero. The NULL rate becomes "n.c.", so it can't be taken for a rate of 0.
    EXPECT_EQ(cella(o, 0, 14), "3912.09");
    EXPECT_EQ(cella(o, 0, 15), "n.c.");
    EXPECT_EQ(cella(o, 1, 14), "12.5");
    EXPECT_EQ(cella(o, 1, 15), "4.25");
    // Shown as the balance beside it is.
    const QAbstractItemModel* m = o.elenco->griglia()->model();
    // The grid's delegate turns numbers into the text on screen. Both sides of the comparison pass
    // through it with the same locale, so the test doesn't depend on the separators in use.
    const auto* d = qobject_cast<const QStyledItemDelegate*>(o.elenco->griglia()->itemDelegate());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->displayText(m->index(0, 14).data(), QLocale()), d->displayText(QVariant(3912.09), QLocale()));
    // An exact comparison of doubles on purpose: a rounding written back to the table would show
    // here.
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliDifferenza FROM main.CliCkPersCli WHERE CliCodice = 10").toDouble(),
              3912.0899999999997)
        << "the stored value is kept";
}

// The codes run against the names (ALFA is 3, BETA 2, GAMMA 1), so an order by name and an order
// by code can't be mistaken for each other.
TEST_F(ElencoCkPersTest, OrdinePerTitoloEColori)
{
    personalizzato(3, "ALFA", "     ");
    personalizzato(1, "GAMMA", "  S  ");
    personalizzato(2, "BETA", "   M ");  // allocation only
    Ospite o;
    o.elenco->carica();
    MostraEAttiva(&o);
    o.elenco->apri();
    // Each new read of the list resets the model once, so the number of resets tells whether a
    // header click went to the database.
    QSignalSpy letture(o.elenco->griglia()->model(), &QAbstractItemModel::modelReset);
    EXPECT_EQ(cella(o, 0, 1), "ALFA");
    premiTitolo(o, 1, Qt::LeftButton);  // the opening sort: no new read
    EXPECT_EQ(letture.count(), 0);
    premiTitolo(o, 0, Qt::LeftButton);
    EXPECT_EQ(letture.count(), 1);
    EXPECT_EQ(cella(o, 0, 0), "1");
    premiTitolo(o, 0, Qt::LeftButton);
    EXPECT_EQ(letture.count(), 1) << "the same column and button read nothing again";
    premiTitolo(o, 0, Qt::RightButton);
    EXPECT_EQ(letture.count(), 2);
    EXPECT_EQ(cella(o, 0, 0), "3") << "another button sorts descending";
    EXPECT_EQ(o.elenco->ordine().campo, "CliCodice");
    EXPECT_TRUE(o.elenco->ordine().discendente);

    // Red rows on a breach of a ticked kind; the flag columns bold and coloured.
    const QAbstractItemModel* m = o.elenco->griglia()->model();
    // Colours are asked of the model by role, without drawing anything. The rows are looked up by
    // code because the header clicks above have moved them.
    auto colore = [&](int riga, int col, int ruolo) { return m->index(riga, col).data(ruolo).value<QColor>(); };
    auto rigaDi = [&](const QString& codice) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == codice) return r;
        return -1;
    };
    EXPECT_EQ(colore(rigaDi("1"), 1, Qt::ForegroundRole), QColor(255, 0, 0));
    EXPECT_EQ(colore(rigaDi("3"), 1, Qt::ForegroundRole), QColor(0, 0, 0));
    EXPECT_EQ(colore(rigaDi("2"), 1, Qt::ForegroundRole), QColor(0, 0, 0)) << "allocation boxes unticked";
    // Client 2's breach is of kind 3, an allocation kind that didn't count until now. The row must
    // turn red without a new read of the list.
    o.elenco->impostaAllocazione(true);
    EXPECT_EQ(colore(rigaDi("2"), 1, Qt::ForegroundRole), QColor(255, 0, 0));
    EXPECT_TRUE(o.elenco->lbAllloc()->isVisible());
    // After the descending sort row 0 is client 3, which has no flags: the backgrounds and the
    // bold type belong to the columns, whether or not the row has a breach.
    EXPECT_EQ(colore(0, 0, Qt::BackgroundRole), QColor(224, 224, 224));
    EXPECT_EQ(colore(0, 6, Qt::BackgroundRole), QColor(255, 231, 231));
    EXPECT_EQ(colore(0, 10, Qt::BackgroundRole), QColor(224, 255, 224));
    EXPECT_TRUE(m->index(0, 8).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
}

// The batch over real clients: client 10 beyond its mandate band, 11 and 12 inside.
struct BatchCkPersTest : ElencoCkPersTest {
    // PA goes from 1 to 1.5, so the 1000 put in M10 becomes 1500, a gain of 50% against a band of
    // 0 to 10. PB never moves from 1 and its two mandates gain 0%, inside the same band.
    void SetUp() override
    {
        ElencoCkPersTest::SetUp();
        for (const char* p : {"PA", "PB"}) prezzo(p, dt(2000, 1, 3), 1);
        prezzo("PA", dt(2024, 6, 1), 1.5);
        const struct {
            qint32 codice;
            const char* nome;
            const char* mandato;
            const char* prodotto;
        } clienti[] = {{10, "ROSSI", "M10", "PA"}, {11, "BIANCHI", "M11", "PB"}, {12, "VERDI", "M12", "PB"}};
        for (const auto& c : clienti) {
            // The rows are written with a blank mark, so the list isn't empty, carica() keeps it,
            // and each client counts as not yet analysed.
            personalizzato(c.codice, c.nome, "     ", " ");
            mandato(c.mandato, c.prodotto, c.codice);
            reale(c.mandato, dt(2024, 2, 1), "VER", 1000, 1000);
            obiettivi(c.codice, c.mandato, 0, 10, -99999, 99999, 0, 0, 0, 0);
            // The groups get bands wide open, as the portfolio already has, so a breach can come
            // from the mandate's own band and nowhere else.
            for (const char* g : {"A", "B"})
                obiettivi(c.codice, ChiaveGruppo(g), -99999, 99999, -99999, 99999, 0, 0, 0, 0);
        }
    }
    // The host running the real engines up to the end of 2024, loaded and shown.
    void prepara(Ospite& o)
    {
        o.motore = true;
        o.fine = dt(2024, 12, 31);
        // The batch takes the end of its period from the list, not from the host, so the two are
        // set to the same day.
        o.elenco->fineBatch = o.fine;
        o.elenco->carica();
        MostraEAttiva(&o);
    }
};

// Follows a full run from outside: the clients passed to the boxes, the text of the progress
// label, the finish signal, and the marks and flags left in the table.
TEST_F(BatchCkPersTest, AnalisiAutomaticaDiTuttiIClienti)
{
    Ospite o;
    prepara(o);
    EXPECT_FALSE(o.elenco->optCli(0)->isVisible());
    QStringList mostrati;
    o.dopoMostra = [&](qint32 c) { mostrati << QString::number(c); };
    QSignalSpy fine(o.elenco, &ElencoClientiCkPers::batchFinito);
    o.elenco->AnalisiAutomatica(o.annulla);
    EXPECT_EQ(fine.count(), 1);
    // The boxes emptied, then each client in code order, then empty again (no client before).
    EXPECT_EQ(mostrati.mid(0, 4), (QStringList{"0", "10", "11", "12"}));
    EXPECT_EQ(o.txt1->text(), "");
    // ROSSI alone is beyond, with a gain of 50% against a top of 10; the total is the three listed
    // clients.
    EXPECT_EQ(testo(o.elenco->lbRec(1)), "1");
    EXPECT_EQ(testo(o.elenco->lbRec(2)), "3");
    EXPECT_TRUE(o.elenco->optCli(0)->isVisible()) << "every row analysed, one beyond";
    EXPECT_FALSE(o.annulla->isVisible());
    EXPECT_FALSE(o.elenco->inBatch());
    // The label counts from 1 and gives code and name. The empty text at the end is recorded as
    // well, so the test sees that the label was cleared and when.
    EXPECT_EQ(o.progressi, (QStringList{"1)  cliente: 10 - ROSSI", "2)  cliente: 11 - BIANCHI",
                                        "3)  cliente: 12 - VERDI", ""}))
        << "the progress label, hidden at the end";
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.CliCkPersCli WHERE CliCheck = 'C'").toInt(), 3);
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliOut0 FROM main.CliCkPersCli WHERE CliCodice = 10").toString(), "M");
}

TEST_F(BatchCkPersTest, AnnullataAMetaNasconde)
{
    Ospite o;
    // Every row analysed first: "Solo oltre i limiti" is offered.
    prepara(o);
    o.elenco->AnalisiAutomatica(o.annulla);
    ASSERT_TRUE(o.elenco->optCli(0)->isVisible());
    // "&ANNULLA" pressed while the first client is analysed: read before the second.
    o.dopoMostra = [&](qint32 c) {
        // The click is queued and not made at once: it arrives when the batch lets the events run,
        // as a user's click would. By then client 10 is under way and gets finished.
        if (c == 10) QTimer::singleShot(0, o.annulla, [&] { Clicca(o.annulla, 0); });
    };
    o.elenco->AnalisiAutomatica(o.annulla);
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliCheck FROM main.CliCkPersCli WHERE CliCodice = 10").toString(), "C");
    // The first run had marked this client "C", so the blank shows that a new run clears the marks
    // before it starts, and a cancelled one doesn't leave old results looking current.
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliCheck FROM main.CliCkPersCli WHERE CliCodice = 11").toString(), " ");
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliCheck FROM main.CliCkPersCli WHERE CliCodice = 12").toString(), " ");
    EXPECT_FALSE(o.elenco->optCli(0)->isVisible()) << "not every row analysed";
    EXPECT_TRUE(o.elenco->optCli(1)->isChecked());
}

// The list print and the print of the mandates inside the balance band, to PDF.
struct StampeCkPersTest : BatchCkPersTest {
    QString pdf;
    // The prints use the reports of the source tree, copied into the test's own folders, with the
    // output sent to a PDF. The Italian locale is set because numbers printed with other
    // separators would not match the golden texts.
    void SetUp() override
    {
        BatchCkPersTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gDirReport = dati.radice() + "report/";
        gDirReportOperatore = gDirReport + dati.operatore() + "/";
        QDir().mkpath(gDirReportOperatore);
        for (const char* f : {"PersElen.rpt", "CkScSald.rpt"}) {
            const QByteArray rpt = Sorgente(QStringLiteral("reports/") + f);
            // A fatal assertion in SetUp: without its report a print test would fail later for a
            // reason much harder to read.
            ASSERT_FALSE(rpt.isEmpty()) << f;
            dati.scrivi(QStringLiteral("report/") + f, rpt);
        }
        CaricaTabellaModuli();
        gTipoStampa = "V";
        pdf = dati.radice() + "stampa.pdf";
        ImpostaUscitaPdf(pdf);
        PEOpenEngine();
    }
    // Undoes SetUp: the PDF output is cleared, the print engine closed and the C locale put back,
    // so later tests don't format their numbers the Italian way.
    void TearDown() override
    {
        ImpostaUscitaPdf(QString());
        PECloseEngine();
        QLocale::setDefault(QLocale::c());
        BatchCkPersTest::TearDown();
    }
    // The printed text without the print date, against the golden text.
    void confronta(const QString& golden)
    {
        // Empty lines are dropped, and so is any line with today's date, since it would differ at
        // each run. Runs of spaces become one: "ROSSI     1.500" is compared as "ROSSI 1.500". The
        // golden text is just trimmed at its ends, so its lines must be stored in that reduced
        // form.
        QStringList righe;
        for (const QString& r : TestoPdf(pdf).split('\n')) {
            const QString t = r.trimmed();
            if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
        }
        const QByteArray atteso = Sorgente("tests/personalisation/golden/" + golden);
        // When the golden text is absent the message carries the whole printed text, enough to see
        // what the file has to hold.
        ASSERT_FALSE(atteso.isEmpty()) << golden.toStdString() << "\n" << righe.join('\n').toStdString();
        EXPECT_EQ(righe.join('\n').toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());
    }
};

TEST_F(StampeCkPersTest, StampaDellElencoPersELEN)
{
    Ospite o;
    prepara(o);
    // The batch comes first so that the list has balances, flags and marks to print; a list just
    // loaded would print blanks.
    o.elenco->AnalisiAutomatica(o.annulla);
    o.elenco->apri();
    Clicca(o.elenco->cmdGrdCli(1));
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.PrtCorpo").toInt(), 3);
    confronta("PersELEN.txt");
}

TEST_F(StampeCkPersTest, StampaDeiMandatiNeiLimitiCkScSald)
{
    // Balance band 0 to 0 in the Performance mode opens to every value: every mandate listed.
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES ('M10B', 'PB', '0')");
    // Ties the second mandate to client 10 as well, and the movement below gives it a balance: the
    // client ends up with M10 and M10B, the two rows counted in ChkVarSaldi.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M10B', 10, 0)");
    reale("M10B", dt(2024, 3, 1), "VER", 500, 500);
    StatoAnalisiPersonalizzazione s;
    // Sets the state and the shared gCodCliente together, as the screen's hook does, because the
    // extraction is not given the client as an argument.
    s.cliente = gCodCliente = 10;
    s.nomeCliente = "ROSSI";
    s.inizioPeriodo = 2;
    s.finePeriodo = dt(2024, 12, 31);
    // With this on the analysis also fills ChkVarSaldi, the table this print is made from.
    s.scostamentoSaldo = true;
    ASSERT_TRUE(EstraiMovimentiControllo(false, s.inizioPeriodo, s.finePeriodo));
    AnalizzaControllo(s);
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.ChkVarSaldi WHERE Cliente = 10").toInt(), 2);
    // "&STAMPA" of the list panel prints it while "Analisi per Scostamento Saldo" is ticked.
    Ospite o;
    // Replaces the hooks the host installed, and here just one is set: opening the panel and
    // printing must work with the other ones empty.
    GanciElencoClienti g;
    g.scostamentoSaldo = [] { return true; };
    o.elenco->impostaGanci(g);
    o.elenco->carica();
    MostraEAttiva(&o);
    o.elenco->apri();
    // A marker row. The list print empties PrtCorpo and writes one row per client, so finding
    // exactly one row afterwards shows that the button took the other path.
    esegui("INSERT INTO main.PrtCorpo (CCampo1) VALUES ('INTATTA')");
    Clicca(o.elenco->cmdGrdCli(1));
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.PrtCorpo").toInt(), 1) << "the list print did not run";
    EXPECT_TRUE(gFileReport.startsWith("CkScSald")) << gFileReport.toStdString();
    confronta("CkScSald.txt");
}

} // namespace
