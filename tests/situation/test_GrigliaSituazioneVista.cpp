// The situation grid widget hosted in a small parent as the situation screen hosts it: the fill,
// the pies, the mouse on the mandates and every panel, with the database checked afterwards.
#include "situation/FixtureGrigliaSituazione.h"

#include "clients/Layout.h"
#include "market/ProdottoCorrente.h"
#include "market/Valori.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Schermo.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QAction>
#include <QChartView>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QHeaderView>
#include <QTest>

#include <algorithm>
#include <QVBoxLayout>

#include <memory>

namespace {

// Real mouse events and button clicks drive the grid widget, and each outcome is then read from
// the widget, the signal counters or the database. SetUp adds the current account CC1 to the base
// fixture's data, builds the widget inside a small parent and performs a first fill, so a test
// starts with a filled grid. The helpers turn a mandate code into a grid row, then into a point in
// the right viewport. Panels are looked up from the outer parent, and the hook in s leads a new
// valuation back to the grid's fill.
struct GrigliaVistaTest : GrigliaSituazioneTest {
    // Owns base and, through Qt's parent chain, vista; both raw pointers below dangle once this is
    // reset.
    std::unique_ptr<QWidget> ospite;
    QFrame* base = nullptr;
    GrigliaSituazioneVista* vista = nullptr;
    // Both counters already include the fill made in SetUp, so a test that expects a refill
    // compares with a value taken beforehand.
    int riempimenti = 0, avvisi = 0;
    bool baseAbilitata = true;

    // The order matters: rows first, then the widget, then its signals and the hook, and last the
    // fill that needs all of them.
    void SetUp() override
    {
        GrigliaSituazioneTest::SetUp();
        // A current account whose product has no price, shown in the grid.
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PCC', 'CONTO', 'LIQ', 'C', 'EUR', '1')");
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('001', '+', 'V')");
        mandato("CC1", "PCC", 10, 0, "4");
        // Three stored movements of 200, 500 and 900; with the RIS row below CC1 has four in
        // dati.Movimenti, the count that the refused rewrites must find intact.
        for (int mese : {2, 5, 9}) reale("CC1", dt(2024, mese, 1), "VER", 100 * mese, 100 * mese);
        reale("CC1", dt(2025, 1, 20), "RIS", 50, 50);
        // The working table gets two rows for CC1: an opening row of 300 and a payment of 500.
        // Their sum, 800, is the value given to the CC1 position below.
        lavoro("CC1", dt(2024, 1, 1), "SI+", 300, 300, 0, 0, "S");
        lavoro("CC1", dt(2024, 5, 1), "VER", 500, 500);
        finta({.mandato = "CC1", .prodotto = "PCC", .descrizione = "CONTO", .categoria = "LIQ", .gruppo = "C",
               .vLordo = 800, .vNetto = 800, .effett = 800, .indice = 1, .quote = 800},
              800);
        s.totaleSituazione = totale;

        ospite = std::make_unique<QWidget>();
        ospite->resize(1200, 700);
        auto* l = new QVBoxLayout(ospite.get());
        base = new QFrame(ospite.get());
        base->setObjectName("pctBase");
        l->addWidget(base);
        auto* lb = new QVBoxLayout(base);
        vista = new GrigliaSituazioneVista(s, base);
        lb->addWidget(vista);
        // The panels are hosted outside base because base gets disabled while one is open. Qt
        // disables children along with their parent, so a panel inside base could not be clicked.
        vista->impostaOspitePannelli(ospite.get());
        QObject::connect(vista, &GrigliaSituazioneVista::riempimentoIniziato, [this] { ++riempimenti; });
        QObject::connect(vista, &GrigliaSituazioneVista::avvisoMarriage, [this] { ++avvisi; });
        // The flag records the last request for the tests, and the slot also applies it to base,
        // as a host of the widget has to.
        QObject::connect(vista, &GrigliaSituazioneVista::baseAbilitata, [this](bool a) {
            baseAbilitata = a;
            base->setEnabled(a);
        });
        // Code that values the situation again reaches the grid through this hook; without it the
        // refill counts and the new cell texts would not follow a changed balance or price.
        s.ganci.riempiGriglia = [this] { vista->dopoValutazione(); };
        // Shown before the first fill, so that the views have a real geometry for the mouse
        // positions computed later.
        MostraEAttiva(ospite.get());
        vista->dopoValutazione();
    }
    // The widget was built on s, so it is destroyed before the base fixture takes its own data
    // down.
    void TearDown() override
    {
        ospite.reset();
        GrigliaSituazioneTest::TearDown();
    }
    FlexGrid* grid() const { return vista->grid1(); }
    // The grid row of the mandate.
    int rigaDi(const QString& mandato) const
    {
        const int c = vista->layout().colonnaMandato;
        // Starts at 1 because row 0 holds the headers. The match is by prefix since the cell
        // carries marks after the code, as in "M003= "; the first match wins, so a code that
        // begins another one would be ambiguous.
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, c).startsWith(mandato)) return r;
        // A missing mandate gives -1, for which cella finds no valid model index; callers pass
        // codes that the fixture has put in the grid.
        return -1;
    }
    // The viewport that shows the cell (the fixed columns are drawn over the left edge) and the
    // cell's centre in it.
    std::pair<QTableView*, QPoint> cella(int riga, int colonna) const
    {
        QTableView* v = colonna < grid()->FixedCols() ? grid()->findChild<QTableView*>("colonneFisse")
                                                      : static_cast<QTableView*>(grid());
        // The model does not count the header row, so grid row 1 is model row 0. visualRect
        // answers in viewport coordinates, which is why the events below are sent to the viewport
        // and not to the view.
        return {v, v->visualRect(v->model()->index(riga - 1, colonna)).center()};
    }
    // Presses without releasing, so a test can look at what is shown while the button is down;
    // rilascia completes the click.
    void premi(const QString& mandato, Qt::MouseButton b = Qt::LeftButton)
    {
        auto [v, p] = cella(rigaDi(mandato), vista->layout().colonnaMandato);
        QTest::mousePress(v->viewport(), b, {}, p);
    }
    // Works the cell out again instead of keeping the point of the press, so it follows the
    // mandate if the rows have moved.
    void rilascia(const QString& mandato, Qt::MouseButton b = Qt::LeftButton)
    {
        auto [v, p] = cella(rigaDi(mandato), vista->layout().colonnaMandato);
        QTest::mouseRelease(v->viewport(), b, {}, p);
    }
    void doppioClic(int riga, int colonna)
    {
        auto [v, p] = cella(riga, colonna);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    }
    // Returns the code with its trailing marks, which the tests compare exactly, blanks included.
    QString cellaMandato(const QString& mandato) const
    {
        return grid()->TextMatrix(rigaDi(mandato), vista->layout().colonnaMandato);
    }
    // Gives the first column of the first row, or an invalid QVariant when there is no row; toInt
    // then yields 0 and toString an empty text, so a missing row can look like a blank value.
    QVariant valore(const QString& sql, const QVariantList& valori = {})
    {
        QSqlQuery q = gDbOperativo.Query(sql, valori);
        return q.next() ? q.value(0) : QVariant();
    }
    // Searches from the outer parent because the panels are not below base; an unknown name gives
    // a null pointer.
    QPushButton* bottone(const QString& nome) const { return ospite->findChild<QPushButton*>(nome); }
};

} // namespace

// The grid holds the texts of the fill, row 0 the headers, and the pies and their legend.
TEST_F(GrigliaVistaTest, FillShowsEveryRowAndThePies)
{
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_EQ(grid()->Cols(), 19);
    EXPECT_EQ(grid()->FixedCols(), 3);
    EXPECT_EQ(vista->testoCella(0, 2), " %inves.     PRODOTTO      %saldo");
    const auto& righe = vista->dati().righe;
    // One more than the data for the header row. It is an ASSERT because the loop below relies on
    // both sizes agreeing.
    ASSERT_EQ(grid()->Rows(), int(righe.size()) + 1);
    for (int r = 0; r < int(righe.size()); ++r)
        for (int c = 0; c < grid()->Cols(); ++c)
            ASSERT_EQ(vista->testoCella(r + 1, c), righe[size_t(r)].celle.value(c)) << r << "," << c;
    // The layout's 1520 twips, or the heading's width when that is more.
    EXPECT_EQ(grid()->columnWidth(18), std::max(PixelDaTwips(1520), grid()->horizontalHeader()->sectionSizeHint(18)));
    // 2 * 5050 = 10100 twips, in line with the two pies found shown below and the third one
    // hidden.
    EXPECT_EQ(vista->pctTorta()->width(), PixelDaTwips(2 * 5050));
    // isHidden tells whether the label itself was hidden, whatever the state of its ancestors;
    // isVisible would also depend on them.
    EXPECT_FALSE(vista->lbCateg(0)->isHidden());
    EXPECT_EQ(vista->lbCateg(0)->text(), "AZI");
    EXPECT_EQ(vista->lbPerc(1)->text(), "37,06");
    EXPECT_TRUE(vista->lbCateg(2)->isHidden());
    EXPECT_FALSE(vista->torta(0)->isHidden());
    EXPECT_FALSE(vista->torta(1)->isHidden());
    EXPECT_TRUE(vista->torta(2)->isHidden());
    // The first fill raised no notice, which is the counterpart of the next test.
    EXPECT_EQ(avvisi, 0);
}

TEST_F(GrigliaVistaTest, MarriageNoticeForAClientHoldingNothingInPerson)
{
    // This update must come first: it selects the rows by CoCliente = 10, and the next one moves
    // those same rows to client 31. Afterwards no row has 10 as CoCliente.
    esegui("UPDATE dati.Cointestatari SET CoIntestato = 99 WHERE CoCliente = 10");
    esegui("UPDATE dati.Cointestatari SET CoCliente = 31 WHERE CoCliente = 10");
    ModaleScriptata modali;
    // The answer is queued before the fill, because the dialog opens inside it and would otherwise
    // wait for a user.
    modali.poi([](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "MARRIAGE");
        return 1;
    });
    vista->RiempiGrigliaSituazione();
    // Exactly one dialog and, below, exactly one signal: the notice is both shown and reported to
    // the host.
    EXPECT_EQ(modali.mostrate(), QStringList{"EspMarry"});
    EXPECT_EQ(avvisi, 1);
}

TEST_F(GrigliaVistaTest, InformationPanelWhileTheLeftButtonIsHeld)
{
    premi("M001");
    ASSERT_TRUE(vista->pctVitariv()->isVisible());
    // The press also makes the mandate the current one in the global that other screens read.
    EXPECT_EQ(gCodMandato, "M001");
    EXPECT_EQ(vista->pctVitariv()->findChild<QLabel*>("LbNote")->text(), "chiamare");
    EXPECT_EQ(vista->pctVitariv()->findChild<QLabel*>("lbExtra")->text(), "PAC");
    EXPECT_EQ(vista->pctVitariv()->height(), PixelDaTwips(730));
    rilascia("M001");
    EXPECT_FALSE(vista->pctVitariv()->isVisible());
    // A press on a header row or outside the mandate column shows nothing.
    auto [v, p] = cella(rigaDi("M001") - 1, vista->layout().colonnaMandato);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, p);
    EXPECT_FALSE(vista->pctVitariv()->isVisible());
    // Column 3 is the first one after the three fixed columns, so this press goes to the main view
    // and tests a different viewport from the presses above.
    auto [v2, p2] = cella(rigaDi("M001"), 3);
    QTest::mousePress(v2->viewport(), Qt::LeftButton, {}, p2);
    EXPECT_FALSE(vista->pctVitariv()->isVisible());
}

TEST_F(GrigliaVistaTest, RightButtonMenuOfAMandateAndOfACurrentAccount)
{
    // The press alone opens the menu, and control comes back while it is still open, so its
    // entries can be examined here.
    premi("M002", Qt::RightButton);
    ASSERT_TRUE(vista->mpPopup()->isVisible());
    EXPECT_EQ(vista->mpNote()->text(), "&Note di M002");
    EXPECT_TRUE(vista->mpDas()->isVisible());
    EXPECT_TRUE(vista->mpDas()->isChecked());
    EXPECT_FALSE(vista->mpSaldoCC()->isVisible());
    // An open popup takes the mouse input, so it is closed before the next press on the grid.
    vista->mpPopup()->close();
    premi("CC1", Qt::RightButton);
    // The two entries swap: a mandate offers the DAS mark and no balance, a current account the
    // balance and no DAS mark.
    EXPECT_FALSE(vista->mpDas()->isVisible());
    EXPECT_TRUE(vista->mpSaldoCC()->isVisible());
    vista->mpPopup()->close();
}

TEST_F(GrigliaVistaTest, NotesSavedThenDeleted)
{
    premi("M003", Qt::RightButton);
    vista->mpPopup()->close();
    // Triggered after the menu has closed: the action works on the mandate of the last right
    // press, as the panel's title confirms.
    vista->mpNote()->trigger();
    ASSERT_TRUE(vista->pctNoteMand()->isVisible());
    EXPECT_FALSE(baseAbilitata);
    EXPECT_EQ(ospite->findChild<QLabel*>("lbNoteTit")->text(), "Note del Mandato  M003");
    auto* testo = ospite->findChild<QPlainTextEdit*>("txtNoteMand");
    testo->setPlainText("rinnovo in aprile");
    // Button 0 saves and closes, 1 restores the stored text, 2 leaves without saving and 3 deletes
    // after a question.
    Clicca(bottone("cmdNoteMand(0)"));
    EXPECT_FALSE(vista->pctNoteMand()->isVisible());
    EXPECT_TRUE(baseAbilitata);
    EXPECT_EQ(valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = 'M003'").toString(), "rinnovo in aprile");
    // The first place after the code shows "=" when the mandate has notes and a blank when it has
    // none.
    EXPECT_EQ(cellaMandato("M003"), "M003= ");

    // Opened again without another press, the panel still refers to M003 and now loads the text
    // just saved.
    vista->mpNote()->trigger();
    EXPECT_EQ(testo->toPlainText(), "rinnovo in aprile");
    RispostaScriptata risposte;
    // Answering No must change nothing: the panel stays open with its text, and the second click
    // has to ask again.
    risposte.poi(MbRisposta::No, "Confermi la canellazione delle Note");
    Clicca(bottone("cmdNoteMand(3)"));
    EXPECT_TRUE(vista->pctNoteMand()->isVisible());
    EXPECT_EQ(testo->toPlainText(), "rinnovo in aprile");
    risposte.poi(MbRisposta::Yes, "Confermi la canellazione delle Note");
    Clicca(bottone("cmdNoteMand(3)"));
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -CANCELLA NOTE");
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
    EXPECT_FALSE(vista->pctNoteMand()->isVisible());
    // Deleted notes are stored as a single space, neither empty nor NULL, so code that looks for
    // notes has to treat a blank as none.
    EXPECT_EQ(valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = 'M003'").toString(), " ");
    EXPECT_EQ(cellaMandato("M003"), "M003  ");
}

// A refused write keeps the panel with the text; leaving without a save, the mark follows the
// stored notes.
TEST_F(GrigliaVistaTest, NotesWriteFailureKeepsThePanel)
{
    // The trigger makes the database refuse an update of ManNote, and its text must reach the user
    // in the message scripted below.
    esegui("CREATE TRIGGER dati.NoteRifiutate BEFORE UPDATE OF ManNote ON Mandati BEGIN SELECT RAISE(ABORT, 'disco"
           " pieno'); END");
    premi("M003", Qt::RightButton);
    vista->mpPopup()->close();
    vista->mpNote()->trigger();
    auto* testo = ospite->findChild<QPlainTextEdit*>("txtNoteMand");
    testo->setPlainText("da non perdere");
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "disco pieno");
    Clicca(bottone("cmdNoteMand(0)"));
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(vista->pctNoteMand()->isVisible());
    EXPECT_EQ(testo->toPlainText(), "da non perdere");
    Clicca(bottone("cmdNoteMand(2)"));
    EXPECT_FALSE(vista->pctNoteMand()->isVisible());
    // The typed text was never stored, so no "=" appears even though the box was full when the
    // panel closed.
    EXPECT_EQ(cellaMandato("M003"), "M003  ");
}

TEST_F(GrigliaVistaTest, RestoreBringsTheStoredNotesBack)
{
    premi("M001", Qt::RightButton);
    vista->mpPopup()->close();
    vista->mpNote()->trigger();
    auto* testo = ospite->findChild<QPlainTextEdit*>("txtNoteMand");
    testo->setPlainText("altro");
    Clicca(bottone("cmdNoteMand(1)"));
    EXPECT_TRUE(vista->pctNoteMand()->isVisible());
    EXPECT_EQ(testo->toPlainText(), "chiamare");
    // The box is emptied before leaving, to show that the mark and the stored notes come from the
    // database and not from the box.
    testo->clear();
    Clicca(bottone("cmdNoteMand(2)"));
    EXPECT_EQ(cellaMandato("M001"), "M001=p");
    EXPECT_EQ(valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = 'M001'").toString(), "chiamare");
}

TEST_F(GrigliaVistaTest, DasToggledAndStored)
{
    premi("M001", Qt::RightButton);
    vista->mpPopup()->close();
    EXPECT_FALSE(vista->mpDas()->isChecked());
    // Each trigger inverts the stored value: 'S' when on, a single space when off. In the cell the
    // second mark goes from "p" to "*" and back, while the "=" of the notes stays.
    vista->mpDas()->trigger();
    EXPECT_EQ(valore("SELECT ManDAS FROM dati.Mandati WHERE ManMandato = 'M001'").toString(), "S");
    EXPECT_EQ(cellaMandato("M001"), "M001=*");
    premi("M001", Qt::RightButton);
    vista->mpPopup()->close();
    EXPECT_TRUE(vista->mpDas()->isChecked());
    vista->mpDas()->trigger();
    EXPECT_EQ(valore("SELECT ManDAS FROM dati.Mandati WHERE ManMandato = 'M001'").toString(), " ");
    EXPECT_EQ(cellaMandato("M001"), "M001=p");
}

// The balance of a current account: one movement at the valuation date, no opening rows left,
// the situation valued again; a second confirmation leaves only its own code.
TEST_F(GrigliaVistaTest, CurrentAccountBalanceRewritten)
{
    // The balance is confirmed twice with different amounts; the code kept from each round shows
    // that the second movement replaced the first and did not join it.
    qint32 codici[2] = {};
    for (int volta = 0; volta < 2; ++volta) {
        premi("CC1", Qt::RightButton);
        vista->mpPopup()->close();
        vista->mpSaldoCC()->trigger();
        ASSERT_TRUE(vista->pctSaldoCC()->isVisible());
        EXPECT_EQ(ospite->findChild<QLabel*>("lbMandatoCC")->text(), "Mandato:  CC1");
        EXPECT_EQ(ospite->findChild<QLabel*>("Label5")->text(), "Saldo del C/C");
        EXPECT_FALSE(baseAbilitata);
        // The second amount is typed with a decimal comma, and must be read back as 1750.5.
        Scrivi(ospite->findChild<QLineEdit*>("Text2"), volta == 0 ? "1500" : "1750,5");
        const int prima = riempimenti;
        Clicca(bottone("cmdSaldoCC(0)"));
        EXPECT_FALSE(vista->pctSaldoCC()->isVisible());
        EXPECT_TRUE(baseAbilitata);
        EXPECT_GT(riempimenti, prima);  // valued and filled again
        // ManPeriodo keeps the code of the balance movement; the rows read below must carry the
        // one of the second round.
        codici[volta] = valore("SELECT ManPeriodo FROM dati.Mandati WHERE ManMandato = 'CC1'").toInt();
    }
    EXPECT_NE(codici[0], codici[1]);
    // The stored movements and the working copy must agree: in both, a single row of type "I" is
    // left for CC1.
    for (const QString t : {"dati.Movimenti", "main.MovCliente"}) {
        QSqlQuery q = gDbOperativo.Query("SELECT MovCodice, MovData, MovImporto, MovTipo FROM " + t +
                                         " WHERE MovMandato = 'CC1'");
        ASSERT_TRUE(q.next()) << t.toStdString();
        EXPECT_EQ(q.value(0).toInt(), codici[1]);
        EXPECT_EQ(q.value(1).toInt(), s.dataValutazione);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1750.5);
        EXPECT_EQ(q.value(3).toString(), "I");
        // No second row: the four stored movements, the two working rows and the movement of the
        // first round are all gone.
        EXPECT_FALSE(q.next()) << t.toStdString();
    }
    // The grid shows the typed balance.
    const int saldo = PosizioneColonnaLayout(kLayoutSituazionePredefinito, 10);
    // The text is compared with its leading blanks, a dot for thousands and a comma for decimals.
    EXPECT_EQ(grid()->TextMatrix(rigaDi("CC1"), saldo), "      1.750,50");
}

TEST_F(GrigliaVistaTest, FailedBalanceRewriteIsReportedAndLeavesEveryMovement)
{
    // Only the update of ManPeriodo is refused, so the rewrite fails at the mandate while writes
    // to the movements would succeed; the counts below show that nothing of it remains.
    esegui("CREATE TRIGGER dati.PeriodoRifiutato BEFORE UPDATE OF ManPeriodo ON Mandati BEGIN SELECT RAISE(ABORT,"
           " 'scrittura negata'); END");
    premi("CC1", Qt::RightButton);
    vista->mpPopup()->close();
    vista->mpSaldoCC()->trigger();
    Scrivi(ospite->findChild<QLineEdit*>("Text2"), "10");
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "scrittura negata");
    Clicca(bottone("cmdSaldoCC(0)"));
    EXPECT_EQ(risposte.quanti(), 1);
    // Four stored rows and, below, two working rows, exactly as SetUp left them.
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'CC1'").toInt(), 4);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'CC1'").toInt(), 2);
}

// The panel confirmed as it opened (a blank box) says so and wipes nothing.
TEST_F(GrigliaVistaTest, BalanceConfirmedBlankIsRefused)
{
    premi("CC1", Qt::RightButton);
    vista->mpPopup()->close();
    vista->mpSaldoCC()->trigger();
    ASSERT_TRUE(vista->pctSaldoCC()->isVisible());
    const int prima = riempimenti;
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "SALDO NON VALIDO");
    Clicca(bottone("cmdSaldoCC(0)"));
    EXPECT_EQ(risposte.quanti(), 1);
    // A refused balance must not start a new valuation either.
    EXPECT_EQ(riempimenti, prima);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'CC1'").toInt(), 4);
    EXPECT_EQ(valore("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'CC1'").toInt(), 2);
}

// The price of a security: confirmed unchanged it is stored again without a refill; a new price
// refills the grid with it.
TEST_F(GrigliaVistaTest, SecurityPricePanel)
{
    const int prodotto = vista->layout().colonnaProdotto;
    // Not a security: nothing opens.
    doppioClic(rigaDi("M001"), prodotto);
    EXPECT_FALSE(vista->pctSaldoCC()->isVisible());
    // The product becomes the current one even though no panel opens for it.
    EXPECT_EQ(gCodProdotto, "PA");

    doppioClic(rigaDi("M005"), prodotto);
    // The panel is the one used for the balance, with other captions: the product in the title and
    // the currency beside the box.
    ASSERT_TRUE(vista->pctSaldoCC()->isVisible());
    EXPECT_EQ(gCodProdotto, "PTIT");
    EXPECT_EQ(ospite->findChild<QLabel*>("lbMandatoCC")->text(), "Indice del Titolo:   PTIT");
    EXPECT_EQ(ospite->findChild<QLabel*>("Label5")->text(), "EUR");
    auto* text2 = ospite->findChild<QLineEdit*>("Text2");
    EXPECT_EQ(text2->text(), "0,98");
    int prima = riempimenti;
    Clicca(bottone("cmdSaldoCC(0)"));
    // The price was left at 0,98, so no refill is due, yet the query below finds it stored under
    // the current-price date.
    EXPECT_EQ(riempimenti, prima);
    EXPECT_DOUBLE_EQ(valore("SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = 'PTIT' AND IndData = ?",
                            {kDataPrezzoCorrente})
                         .toDouble(),
                     0.98);

    doppioClic(rigaDi("M005"), prodotto);
    Scrivi(text2, "1,1");
    prima = riempimenti;
    Clicca(bottone("cmdSaldoCC(0)"));
    // A changed price causes exactly one refill, not one for the write and another for the
    // valuation.
    EXPECT_EQ(riempimenti, prima + 1);
    const int indice = PosizioneColonnaLayout(kLayoutSituazionePredefinito, 13);
    EXPECT_EQ(grid()->TextMatrix(rigaDi("M005"), indice), "      1,10");
    // "&USCITA" writes nothing.
    doppioClic(rigaDi("M005"), prodotto);
    Scrivi(text2, "5");
    Clicca(bottone("cmdSaldoCC(1)"));
    EXPECT_FALSE(vista->pctSaldoCC()->isVisible());
    // The typed 5 was dropped: the price at the valuation date is still the 1.1 confirmed before.
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("PTIT", s.dataValutazione), 1.1);
}

// A double click on a mandate opens its movement list; on return the situation is valued again
// only when movements changed.
TEST_F(GrigliaVistaTest, DoubleClickOpensTheMovementList)
{
    ModaleScriptata modali;
    QString mandato;
    // The first visit changes nothing and only notes which mandate was current when the list
    // opened.
    modali.poi([&](QDialog*) {
        mandato = gCodMandato;
        return 0;
    });
    // The second visit imitates an edit by raising the global flag that the grid examines on
    // return.
    modali.poi([&](QDialog*) {
        gDatiVariati = true;
        return 0;
    });
    int prima = riempimenti;
    doppioClic(rigaDi("M002"), vista->layout().colonnaMandato);
    EXPECT_EQ(mandato, "M002");
    EXPECT_EQ(riempimenti, prima);
    doppioClic(rigaDi("M002"), vista->layout().colonnaMandato);
    EXPECT_EQ(modali.mostrate(), (QStringList{"EleMovCl", "EleMovCl"}));
    EXPECT_GT(riempimenti, prima);
    // The flag is consumed on return, so a later visit without edits does not value again; s keeps
    // its own record of the change.
    EXPECT_FALSE(gDatiVariati);
    EXPECT_TRUE(s.datiVariatiRicevuti);
}

// The layout editor: a confirmed layout is applied and the grid filled with it.
TEST_F(GrigliaVistaTest, NewLayoutFromTheEditor)
{
    // The fields are pairs of digits: 0102101415 reads as 01, 02, 10, 14 and 15, five columns of
    // which two are fixed. The last column, index 4, is therefore field 15, headed " % TIR".
    esegui("INSERT INTO dati.Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', 'CINQUE', '0102101415', 2)");
    ApriLayout();
    ModaleScriptata modali;
    // The script stands in for the editor: it stores the choice, sets the globals the caller reads
    // and returns 1 as a confirmation.
    modali.poi([&](QDialog*) {
        EXPECT_EQ(gChiaveElenco, "Sitxcli");
        ScriviLayoutConfermato("Sitxcli", "CINQUE");
        gNomeLayout = "CINQUE";
        gLayoutCambiato = true;
        return 1;
    });
    vista->CambiaLayoutSituazione();
    EXPECT_EQ(grid()->Cols(), 5);
    EXPECT_EQ(grid()->FixedCols(), 2);
    EXPECT_EQ(vista->layout().nome, "CINQUE");
    EXPECT_EQ(vista->testoCella(0, 4), " % TIR");
    EXPECT_TRUE(grid()->isVisible());
    // Pairs with the ApriLayout above, so the layout does not stay open for later tests.
    ChiudiLayout();
}
