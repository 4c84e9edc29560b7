// The movement search: the query with bound criteria, one row per holder, the cells, totals and
// the question every 1000 rows; and the screen ChkMov driven as the user drives it.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/RicercaMovimenti.h"
#include "mandates/ui/ChkMov.h"
#include "platform/DataOle.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/StatusBar.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The screen opens on the current date, so the movements are dated relative to it instead of on
// fixed days.
int oggi() { return DataOle(QDate::currentDate()); }

// Mandate M1 is held jointly by clients 10 and 20; M12 by client 10; M2 by client 30; "M%" by
// client 30 (a code with a LIKE character). Products 0012 and 0020; causals 001 payment (+ V),
// 002 withdrawal (- P), 003 switch out (- S), 004 plus/minus (+ X, never totalled).
struct ChkMovTest : ::testing::Test {
    // The globals that the tests change are copied here, when the fixture is built and before
    // SetUp overwrites them. TearDown puts them back; only gCodMovimento is set to 0 instead of
    // being restored.
    DatiDiProva dati;
    int lungPrima = gLungMaxMandato;
    qint32 clientePrima = gCodCliente;
    QString formatoPrima = gFormatoNumeri;

    void SetUp() override
    {
        gLungMaxMandato = 9;
        gFormatoNumeri = "#,###,###,##0.00";
        gCodCliente = 0;
        gCodMovimento = 0;
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (20, 'BIANCHI ANNA'),"
               " (30, 'VERDI LUCA')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione) VALUES ('0012', 'FONDO A'), ('0020', 'FONDO B')");
        esegui("INSERT INTO dati.TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('001', 'VERSAMENTO', '+', 'V'),"
               " ('002', 'RISCATTO', '-', 'P'), ('003', 'SWITCH USCITA', '-', 'S'), ('004', 'PLUSVALENZA', '+', 'X')");
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', '0012'), ('M12', '0012'), ('M2', '0020'),"
               " ('M%', '0020')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('M1', 10), ('M1', 20), ('M12', 10),"
               " ('M2', 30), ('M%', 30)");
        // The arguments after the causal are amount, quotas, index, expenses and commissions. The
        // values differ enough for a wrong total to be traced to its row. Movement 4 is old, to
        // tell "today" from "everything", and movement 6 lies five days ahead, to test the end
        // date.
        movimento(1, "M1", oggi(), "001", 1000, 100, 10, 5, 10);
        movimento(2, "M12", oggi() - 10, "002", 200, 20, 10, 0, 2);
        movimento(3, "M2", oggi(), "001", 500, 500, 1, 0, 0);
        movimento(4, "M1", DataOle(2020, 1, 1), "004", 50, 0, 10, 0, 0);
        movimento(5, "M%", oggi() - 1, "003", 80, 8, 10, 0, 0);
        movimento(6, "M2", oggi() + 5, "001", 70, 70, 1, 0, 0); // after today
    }
    void TearDown() override
    {
        gLungMaxMandato = lungPrima;
        gCodCliente = clientePrima;
        gFormatoNumeri = formatoPrima;
        gCodMovimento = 0;
    }
    // An ASSERT ends only the function it is in, so a failed statement is recorded as a failure
    // but the calling test goes on. It also requires the function to return void.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb r = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    static void movimento(int codice, const QString& mandato, int data, const QString& causale, double importo, double quote,
                          double indice, double spese, double commissioni)
    {
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote, MovIndice,"
               " MovSpese, MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {codice, mandato, data, causale, importo, quote, indice, spese, commissioni});
    }
    struct Elenco {
        QList<qint32> codici;
        QStringList nomi;
        EsitoRicercaMovimenti esito;
    };
    // Runs a search and collects what it hands over row by row. It also checks that the
    // progressive number starts from 1 and grows without gaps, so every test that uses it verifies
    // the numbering as well.
    static Elenco cerca(const CriteriRicercaMovimenti& c)
    {
        Elenco e;
        e.esito = EseguiRicercaMovimenti(c, [&e](int prg, const RigaRicercaMovimenti& r) {
            EXPECT_EQ(prg, e.codici.size() + 1);
            e.codici << r.codice;
            e.nomi << r.ragioneSociale;
        });
        EXPECT_TRUE(e.esito.ok) << e.esito.errore.toStdString();
        return e;
    }
};

// The widest ordinary search: from day 0 to today, with no other criterion. Sort key 1 orders by
// movement code, which makes the lists of codes predictable; without a key the engine may return
// the rows in any order.
CriteriRicercaMovimenti tutti()
{
    CriteriRicercaMovimenti c;
    c.da = 0;
    c.a = oggi();
    c.chiaveOrdine = 1;
    return c;
}

// A movement appears once for each holder of its mandate. M1 has two holders, so its movements 1
// and 4 are listed twice unless a client is chosen. Movement 6 is missing from all the cases
// except the last, which moves the end date to its very day.
TEST_F(ChkMovTest, CriteriaSelectTheMovementsOneRowPerHolder)
{
    struct Caso {
        const char* nome;
        std::function<void(CriteriRicercaMovimenti&)> imposta;
        QList<qint32> codici;
    };
    // Each case changes one criterion of the widest search. "M1" also finds M12 because a short
    // text is a beginning; "M%" finds only the mandate with that very code, whereas a LIKE pattern
    // would have matched them all.
    const QList<Caso> casi{
        {"everything up to today, the joint mandate twice", [](CriteriRicercaMovimenti&) {}, {1, 1, 2, 3, 4, 4, 5}},
        {"today only", [](CriteriRicercaMovimenti& c) { c.da = oggi(); }, {1, 1, 3}},
        {"a chosen holder lists the joint mandate once", [](CriteriRicercaMovimenti& c) { c.cliente = 20; }, {1, 4}},
        {"a two-character text is the beginning of codes", [](CriteriRicercaMovimenti& c) { c.mandato = "M1"; }, {1, 1, 2, 4, 4}},
        {"LIKE characters are ordinary ones", [](CriteriRicercaMovimenti& c) { c.mandato = "M%"; }, {5}},
        {"product", [](CriteriRicercaMovimenti& c) { c.prodotto = "0020"; }, {3, 5}},
        {"causal", [](CriteriRicercaMovimenti& c) { c.causale = "001"; }, {1, 1, 3}},
        {"the end date counts", [](CriteriRicercaMovimenti& c) { c.a = oggi() + 5; }, {1, 1, 2, 3, 4, 4, 5, 6}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CriteriRicercaMovimenti c = tutti();
        caso.imposta(c);
        EXPECT_EQ(cerca(c).codici, caso.codici);
    }

    // A text longer than ten characters is one whole code.
    gLungMaxMandato = 12;
    // The two codes have 11 and 12 characters and the first is the beginning of the second. The
    // 11-character text must find only its own mandate, while the same text cut to ten characters
    // still counts as a beginning and finds both.
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('ABCDEFGHIJK', '0012'), ('ABCDEFGHIJKL', '0012')");
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('ABCDEFGHIJK', 30), ('ABCDEFGHIJKL', 30)");
    movimento(7, "ABCDEFGHIJK", oggi(), "001", 1, 1, 1, 0, 0);
    movimento(8, "ABCDEFGHIJKL", oggi(), "001", 1, 1, 1, 0, 0);
    CriteriRicercaMovimenti c = tutti();
    c.mandato = "ABCDEFGHIJK";
    EXPECT_EQ(cerca(c).codici, QList<qint32>({7}));
    c.mandato = "ABCDEFGHIJ";
    EXPECT_EQ(cerca(c).codici, QList<qint32>({7, 8}));
}

// Texts containing quotes and a comment mark must reach the database as values, never as part of
// the statement. The SQL is inspected for them, and then the search is really run to show that it
// works and finds nothing.
TEST_F(ChkMovTest, TypedCriteriaAreBoundValues)
{
    CriteriRicercaMovimenti c = tutti();
    c.mandato = "X'--";
    c.prodotto = "P'";
    c.causale = "C'";
    c.cliente = 7;
    QVariantList valori;
    const QString sql = SqlRicercaMovimenti(c, &valori);
    EXPECT_FALSE(sql.contains("X'"));
    EXPECT_FALSE(sql.contains("P'"));
    // The order of the values follows that of the placeholders, so both must change together. The
    // mandate takes two of them, the text and the text followed by "z": the beginning of a code is
    // searched as a range, which is why % has no special meaning.
    EXPECT_EQ(valori, QVariantList({0, oggi(), "X'--", "X'--z", 7, "P'", "C'"}));
    EXPECT_TRUE(cerca(c).codici.isEmpty());
}

// The key is the number of the grid column and each one adds a second column to settle ties. By
// name, for example, Bianchi comes first with movements 4 and 1 by date, then Rossi with 4, 2 and
// 1, then Verdi with 5 and 3.
TEST_F(ChkMovTest, SortKeys)
{
    struct Caso {
        int chiave;
        bool discendente;
        const char* ordine;
        QList<qint32> codici;
    };
    const QList<Caso> casi{
        {0, false, nullptr, {}},
        {8, true, " ORDER BY Movimenti.MovImporto DESC, Movimenti.MovData", {1, 1, 3, 2, 5, 4, 4}},
        {3, false, " ORDER BY Movimenti.MovData ASC, Movimenti.MovMandato", {4, 4, 2, 5, 1, 1, 3}},
        {4, false, " ORDER BY Clienti.CliRagsoc ASC, Movimenti.MovData", {4, 1, 4, 2, 1, 5, 3}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.chiave);
        CriteriRicercaMovimenti c = tutti();
        c.chiaveOrdine = caso.chiave;
        c.discendente = caso.discendente;
        QVariantList valori;
        const QString sql = SqlRicercaMovimenti(c, &valori);
        // Key 0 means no sorting, so the statement must have no ORDER BY. The rows are not
        // compared in that case, because their order is not defined.
        if (!caso.ordine) {
            EXPECT_FALSE(sql.contains("ORDER BY"));
            continue;
        }
        EXPECT_TRUE(sql.endsWith(caso.ordine)) << sql.toStdString();
        EXPECT_EQ(cerca(c).codici, caso.codici);
    }
}

TEST_F(ChkMovTest, CellsAndTotals)
{
    RigaRicercaMovimenti r;
    r.codice = 12;
    r.mandato = "M1";
    r.data = DataOle(2008, 1, 5);
    r.ragioneSociale = "ROSSI MARIO";
    r.prodotto = "0012";
    r.causale = "VERSAMENTO";
    r.segno = "+";
    r.tipo = "V";
    r.importo = 1234.5;
    r.indice = 12.3456;
    r.quote = 100;
    r.spese = 5;
    r.commissioni = QVariant(); // an empty field
    // The cells are already padded to a fixed width, so blanks are part of the expected text.
    // Amounts and index have two decimals, quotas three, and 12.3456 is rounded to 12,35. An empty
    // commission gives an empty cell, not a zero.
    EXPECT_EQ(CelleRicercaMovimenti(3, r),
              QStringList({"   3", "    12", "M1", "05/01/08", "ROSSI MARIO", "0012", "VERSAMENTO", "+", "       1.234,50",
                           "        12,35", "   100,000", "         5,00", ""}));
    // With an index of exactly 1 the quotas only repeat the amount, so both cells show an equals
    // sign in place of a number.
    r.indice = 1;
    const QStringList fisso = CelleRicercaMovimenti(3, r);
    EXPECT_EQ(fisso[9], "      =");
    EXPECT_EQ(fisso[10], "     =");

    // All rows up to today: 1 twice (+1000/+100, 5 and 10 each), 2 (P withdrawal: -200/-20, 0 and
    // 2), 3 (+500/+500), 4 twice (type X: counted, not totalled), 5 (S switch out: -80/-8).
    const Elenco e = cerca(tutti());
    const TotaliRicercaMovimenti& t = e.esito.totali;
    EXPECT_EQ(t.righe, 7);
    EXPECT_DOUBLE_EQ(t.importo, 2000 - 200 + 500 - 80);
    EXPECT_DOUBLE_EQ(t.quote, 200 - 20 + 500 - 8);
    EXPECT_DOUBLE_EQ(t.commissioni, 22);
    EXPECT_DOUBLE_EQ(t.spese, 10);
    // More than one product was met, so an average cost would mix unlike quotas: its panel stays
    // empty. The search on product 0012 alone, further down, does show it.
    EXPECT_TRUE(t.misto);
    EXPECT_EQ(t.pannelli(), QStringList({"Mov.  7", "Imp.  2.220", "Quote  672,000", "", "Comm.  22"}));

    CriteriRicercaMovimenti c = tutti();
    c.prodotto = "0012";
    const TotaliRicercaMovimenti solo = cerca(c).esito.totali;
    EXPECT_FALSE(solo.misto);
    // (2000 - 200 - 22 - 10) / 180
    EXPECT_DOUBLE_EQ(solo.costoMedio(), (1800.0 - 22 - 10) / 180);
    EXPECT_EQ(solo.pannelli()[3], "Cst medio  9,822");

    // With no rows the quotas are zero, and the average cost must give 0 rather than divide by
    // them. The panels are also the ones of a search that finds nothing: count, quotas and average
    // show zeros, amount and commissions stay blank.
    TotaliRicercaMovimenti vuoto;
    EXPECT_EQ(vuoto.pannelli(), QStringList({"Mov.  0", "Imp.  ", "Quote  0,000", "Cst medio  0,000", "Comm.  "}));
    TotaliRicercaMovimenti negativo;
    RigaRicercaMovimenti costi = r;
    // Expenses of 50 against an amount of 10 leave -40 over 100 quotas, that is -0.4, which is
    // brought up to 0.
    costi.importo = 10;
    costi.spese = 50;
    negativo.aggiungi(costi);
    EXPECT_DOUBLE_EQ(negativo.costoMedio(), 0) << "a negative average cost shows 0";
}

// The question comes when the thousandth row is reached and before it is delivered. Answering No
// therefore leaves 999 rows, and the totals must cover those 999 and not the row that was held
// back.
TEST_F(ChkMovTest, QuestionEveryThousandRows)
{
    // The recursive query adds 1200 movements of M2, all on a day when the fixture has none. M2
    // has a single holder, so 1200 rows are found: enough for one question and too few for a
    // second.
    esegui("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)"
           " INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote, MovIndice)"
           " SELECT 1000 + i, 'M2', ?, '001', 1, 1, 1 FROM n",
           {oggi() - 100});
    CriteriRicercaMovimenti c = tutti();
    c.mandato = "M2";
    c.da = oggi() - 100;
    c.a = oggi() - 100;
    {
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::No, "ESTRATTI 1000 MOVIMENTI: CONTINUO");
        const Elenco e = cerca(c);
        EXPECT_EQ(e.codici.size(), 999);
        EXPECT_TRUE(e.esito.interrotta);
        EXPECT_EQ(e.esito.totali.righe, 999);
        EXPECT_DOUBLE_EQ(e.esito.totali.importo, 999);
        EXPECT_EQ(e.esito.totali.pannelli()[0], "Mov.  999");
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -MOVIMENTI"));
        EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2) << "No is the default";
    }
    {
        RispostaScriptata risposte;
        risposte.poi(MbRisposta::Yes);
        // After a Yes the search resumes with the row it had stopped at, so none is lost: all 1200
        // arrive and the result is not marked as interrupted.
        const Elenco e = cerca(c);
        EXPECT_EQ(e.codici.size(), 1200);
        EXPECT_FALSE(e.esito.interrotta);
    }
}

// The first function searches by the beginning of the mandate code, the second by client; in the
// first, a client of 0 means any. An empty text lists all five holder rows of the fixture. The
// rows are plain text with padded columns, so the blanks matter in the comparison.
TEST_F(ChkMovTest, HolderPickLists)
{
    QStringList righe;
    for (const auto& v : TitolariPerMandato("M1", 0)) righe << RigaListaTitolari(v.mandato, v.cliente, v.nome);
    EXPECT_EQ(righe, QStringList({"M1            10 ROSSI MARIO                        ",
                                  "M1            20 BIANCHI ANNA                       ",
                                  "M12           10 ROSSI MARIO                        "}));
    EXPECT_EQ(TitolariPerMandato("M1", 20).size(), 1);
    EXPECT_EQ(TitolariPerMandato("M%", 0).size(), 1) << "the typed text is taken literally";
    EXPECT_EQ(TitolariPerMandato("", 0).size(), 5);
    EXPECT_EQ(TitolariDelCliente(10, "").size(), 2);
    EXPECT_EQ(TitolariDelCliente(10, "M12").size(), 1);
}

// ---- The screen ------------------------------------------------------------------------------

struct ChkMovSchermataTest : ChkMovTest {
    void SetUp() override
    {
        ChkMovTest::SetUp();
        InstallaGestoreTasti();
    }
    // Without a sort key the rows come in the engine's order.
    static QStringList ordinata(QStringList l)
    {
        l.sort();
        return l;
    }
    // Reads one column of the grid from row 1 on, because row 0 holds the headings. The cells are
    // padded for display, so they are trimmed before comparison.
    QStringList colonna(const ChkMov& s, int c)
    {
        QStringList l;
        for (int r = 1; r < s.grid1()->Rows(); ++r) l << s.grid1()->TextMatrix(r, c).trimmed();
        return l;
    }
};

TEST_F(ChkMovSchermataTest, OpensOnTodayAndListsTodaysMovements)
{
    // A client left over from another screen must not become a hidden criterion: opening the
    // search sets it back to 0.
    gCodCliente = 99;
    ChkMov s;
    MostraEAttiva(&s);
    const QDate d = QDate::currentDate();
    EXPECT_EQ(s.windowTitle(), "RICERCA MOVIMENTI");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(s.txt(6)->text(), d.toString("dd"));
    EXPECT_EQ(s.txt(7)->text(), d.toString("MM"));
    EXPECT_EQ(s.txt(8)->text(), d.toString("yyyy"));
    EXPECT_EQ(s.txt(11)->text(), d.toString("yyyy"));
    // The button that moves to the grid is useless while there is nothing to choose, so it stays
    // hidden until a search has filled the rows, as checked further down.
    EXPECT_FALSE(s.cmdR(1)->isVisible());
    EXPECT_EQ(s.grid1()->TextMatrix(0, 8), "IMPORTO");
    // The mandate column is at least its twips and as wide as its heading and codes need.
    EXPECT_GE(s.grid1()->ColWidth(2), 1005);
    for (int r = 0; r < s.grid1()->Rows(); ++r)
        EXPECT_GE(s.grid1()->columnWidth(2), s.grid1()->fontMetrics().horizontalAdvance(s.grid1()->TextMatrix(r, 2).trimmed()))
            << r;

    Clicca(s.cmdR(2));
    // Both dates start as today, which selects movements 1 and 3. Movement 1 counts twice for its
    // two holders, so the panel says 3.
    EXPECT_EQ(ordinata(colonna(s, 1)), QStringList({"1", "1", "3"}));
    EXPECT_EQ(ordinata(colonna(s, 4)), QStringList({"BIANCHI ANNA", "ROSSI MARIO", "VERDI LUCA"}));
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Mov.  3");
    EXPECT_TRUE(s.cmdR(1)->isVisible());
    EXPECT_EQ(s.cmdR(1)->text(), "&X SELEZIONA");

    // Blank dates: everything up to today.
    for (int n = 6; n <= 11; ++n) s.txt(n)->setText(" ");
    Clicca(s.cmdR(2));
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Mov.  7");
    EXPECT_EQ(s.ultimaRicerca().da, 0);
    // A blank end date is read as today and not as "no limit". Movement 6, five days ahead, stays
    // out, and the panel shows 7 rows instead of 8.
    EXPECT_EQ(s.ultimaRicerca().a, oggi());
}

// Leaving a code box pads the code with zeros, to four digits for a product and three for a
// causal, and then looks it up. The test follows the focus too, since a refused value brings it
// back to the box while an accepted one lets it go on.
TEST_F(ChkMovSchermataTest, CodesArePaddedAndChecked)
{
    ChkMov s;
    MostraEAttiva(&s);
    Scrivi(s.txt(3), "12");
    Lascia(s.txt(3));
    EXPECT_EQ(s.txt(3)->text(), "0012");
    EXPECT_TRUE(s.txt(4)->hasFocus());
    Scrivi(s.txt(4), "1");
    QTest::keyClick(s.txt(4), Qt::Key_Return); // Enter moves on by number: after 4 comes 6
    QApplication::processEvents();
    EXPECT_EQ(s.txt(4)->text(), "001");
    EXPECT_TRUE(s.txt(6)->hasFocus());
    s.txt(8)->setFocus();
    QTest::keyClick(s.txt(8), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(s.txt(9)->hasFocus()) << "over the calendar button";

    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "PRODOTTO NON CODIFICATO");
    // The padding comes before the lookup, so the box keeps "0099" even though no such product
    // exists.
    Scrivi(s.txt(3), "99");
    Lascia(s.txt(3));
    EXPECT_EQ(s.txt(3)->text(), "0099") << "kept in its padded form";
    EXPECT_TRUE(s.txt(3)->hasFocus());
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(3));

    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    // The product is emptied first, otherwise its own error would appear instead of the one for
    // the date. Day and month are set directly, and typing the year completes 31/02/2021, a date
    // that does not exist.
    Scrivi(s.txt(3), "");
    s.txt(6)->setText("31");
    s.txt(7)->setText("02");
    Scrivi(s.txt(8), "2021", 3); // a full year moves on by itself, and the year is checked
    EXPECT_TRUE(s.txt(6)->hasFocus()) << "a wrong date sends the focus to its day";
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(ChkMovSchermataTest, OnlyTheExitButtonPressedWithTheMouseSkipsTheCheck)
{
    ChkMov s;
    MostraEAttiva(&s);
    RispostaScriptata risposte;
    // The search button checks the box being left first: an unknown product is refused.
    risposte.poi(MbRisposta::Ok, "PRODOTTO NON CODIFICATO");
    Scrivi(s.txt(3), "99");
    // A real mouse press is used because the test is about focus moving from the box to the
    // button. The check that runs on leaving the box must come first, refuse the product and stop
    // the search.
    QTest::mouseClick(s.cmdR(2), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(s.txt(3)->hasFocus());
    EXPECT_FALSE(s.cmdR(1)->isVisible()) << "no search ran";
    // The exit button leaves without the check.
    Scrivi(s.txt(3), "98");
    QTest::mouseClick(s.cmdR(0), Qt::LeftButton);
    QApplication::processEvents();
    // The count is still 1: product 98 is as unknown as 99, yet leaving with the exit button asked
    // nothing.
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(ChkMovSchermataTest, TitlesSortAndARowIsChosen)
{
    ChkMov s;
    MostraEAttiva(&s);
    // Only the from-date is blanked. The end date remains today, so the seven rows up to today are
    // listed and the grid has 8 with its heading.
    for (int n = 6; n <= 8; ++n) s.txt(n)->setText(" ");
    Clicca(s.cmdR(2));
    ASSERT_EQ(s.grid1()->Rows(), 8);

    // A title pressed with the right button sorts in descending order, with the left one in
    // ascending order. The search is run again with the key of that column, so the progressive
    // numbers in column 0 start again from 1 instead of following the old rows.
    emit s.grid1()->titoloPremuto(8, Qt::RightButton);
    EXPECT_EQ(s.ultimaRicerca().chiaveOrdine, 8);
    EXPECT_TRUE(s.ultimaRicerca().discendente);
    EXPECT_EQ(colonna(s, 1), QStringList({"1", "1", "3", "2", "5", "4", "4"}));
    EXPECT_EQ(colonna(s, 0), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    emit s.grid1()->titoloPremuto(0, Qt::LeftButton);
    EXPECT_EQ(s.ultimaRicerca().chiaveOrdine, 0);

    // Sorting by code puts the rows in the order 1, 1, 2, 3, 4, 4, 5, so the row to click is
    // known. The model does not count the heading: its row 4 is the fifth row of the grid,
    // movement 4.
    emit s.grid1()->titoloPremuto(1, Qt::LeftButton);
    gCodMovimento = 0;
    const QRect r = s.grid1()->visualRect(s.grid1()->model()->index(4, 3)); // grid row 5: movement 4
    // The single click makes the row current and the double click chooses it. The choice is handed
    // to the caller through gCodMovimento, cleared just before, and the screen closes.
    QTest::mouseClick(s.grid1()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(s.grid1()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(gCodMovimento, 4);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(ChkMovSchermataTest, PickListChoosesMandateAndHolderAndSearches)
{
    ChkMov s;
    MostraEAttiva(&s);
    for (int n = 6; n <= 8; ++n) s.txt(n)->setText(" ");
    Scrivi(s.txt(1), "M1");
    // F4 opens the list for the text typed so far. "M1" gives three rows: its two holders and the
    // one of M12.
    QTest::keyClick(s.txt(1), Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(s.lista()->isVisible());
    ASSERT_EQ(s.lista()->count(), 3);
    EXPECT_EQ(gCodMandato, "M1");
    // The second row is taken because it differs from the first only in the holder. This shows
    // that the choice sets the client as well as the mandate, fills both boxes, moves on to the
    // product and runs the search by itself.
    s.lista()->setCurrentRow(1); // M1, client 20
    QTest::keyClick(s.lista(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(s.lista()->isVisible());
    EXPECT_EQ(gCodCliente, 20);
    EXPECT_EQ(s.txt(1)->text(), "M1");
    EXPECT_EQ(s.txt(2)->text(), "BIANCHI ANNA");
    EXPECT_TRUE(s.txt(3)->hasFocus());
    EXPECT_EQ(ordinata(colonna(s, 1)), QStringList({"1", "4"})) << "the chosen holder: the joint mandate once";

    // F2 in the list leaves the list, not the screen, and chooses nothing.
    Scrivi(s.txt(1), "M");
    QTest::keyClick(s.txt(1), Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(s.lista()->isVisible());
    QTest::keyClick(s.lista(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(s.lista()->isVisible());
    EXPECT_EQ(gCodCliente, 20) << "the criterion is unchanged";

    // "&USCITA" hands back no movement.
    gCodMovimento = 5;
    Clicca(s.cmdR(0));
    EXPECT_EQ(gCodMovimento, 0);
    EXPECT_FALSE(s.isVisible());
}

// The name box accepts the beginning of a name. If it fits one client, leaving the box completes
// the name and sets the criterion; Rossi then lists the movements of both his mandates, M1 and
// M12, once each.
TEST_F(ChkMovSchermataTest, ClientNameBoxAndItsPickList)
{
    ChkMov s;
    MostraEAttiva(&s);
    for (int n = 6; n <= 8; ++n) s.txt(n)->setText(" ");
    // One client of that name: it becomes the criterion.
    Scrivi(s.txt(2), "ROSSI");
    Lascia(s.txt(2));
    EXPECT_EQ(s.txt(2)->text(), "ROSSI MARIO");
    EXPECT_EQ(gCodCliente, 10);
    Clicca(s.cmdR(2));
    EXPECT_EQ(ordinata(colonna(s, 1)), QStringList({"1", "2", "4"}));

    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    // Client 10 is still set from the step before. An unknown name must clear it, or the next
    // search would go on using a client that the box no longer shows.
    Scrivi(s.txt(2), "NESSUNO");
    Lascia(s.txt(2));
    EXPECT_EQ(gCodCliente, 0) << "no client criterion";
    EXPECT_TRUE(s.txt(2)->hasFocus());
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(2));

    // F4 lists the holder rows of the clients of that name, without checking the box.
    Scrivi(s.txt(2), "ROSSI");
    QTest::keyClick(s.txt(2), Qt::Key_F4);
    QApplication::processEvents();
    ASSERT_TRUE(s.lista()->isVisible());
    ASSERT_EQ(s.lista()->count(), 2);
    EXPECT_TRUE(s.lista()->item(0)->text().startsWith("M1            10 ROSSI MARIO"));
    EXPECT_TRUE(s.lista()->item(1)->text().startsWith("M12           10 ROSSI MARIO"));
    EXPECT_EQ(gCodCliente, 0) << "building the list changes no criterion";
    // The second row belongs to M12. Choosing it sets client and mandate together, and the search
    // that follows lists movement 2 alone, whereas the client by itself would have given three
    // rows.
    const QPoint riga2 = s.lista()->visualItemRect(s.lista()->item(1)).center();
    QTest::mouseClick(s.lista()->viewport(), Qt::LeftButton, {}, riga2);
    QTest::mouseDClick(s.lista()->viewport(), Qt::LeftButton, {}, riga2);
    QApplication::processEvents();
    EXPECT_EQ(gCodCliente, 10);
    EXPECT_EQ(gCodMandato, "M12");
    EXPECT_EQ(s.txt(1)->text(), "M12");
    EXPECT_EQ(colonna(s, 1), QStringList({"2"}));
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(ChkMovSchermataTest, NoAtTheThousandthRowKeepsWhatWasListed)
{
    // The 1100 new movements are dated today, as is movement 3 of the same mandate, so 1101 rows
    // match the dates with which the screen opens.
    esegui("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100)"
           " INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote, MovIndice,"
           " MovCommissioni) SELECT 1000 + i, 'M2', ?, '001', 2, 1, 2, 1 FROM n",
           {oggi()});
    ChkMov s;
    MostraEAttiva(&s);
    Scrivi(s.txt(1), "M2");
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::No, "ESTRATTI 1000 MOVIMENTI: CONTINUO");
    Clicca(s.cmdR(2));
    // The heading plus the 999 rows delivered before the question. They stay listed after the No,
    // and the panels agree with them.
    EXPECT_EQ(s.grid1()->Rows(), 1000);
    EXPECT_EQ(s.grid1()->TextMatrix(999, 0).trimmed(), "999");
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Mov.  999");
    // 999 rows of 2, or 998 of them and movement 3 of 500, in the engine's order.
    const QString importo = s.statusBar1()->PanelText(2);
    EXPECT_TRUE(importo == "Imp.  1.998" || importo == "Imp.  2.496") << importo.toStdString();
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(ChkMovSchermataTest, GridModeAndTheCalendar)
{
    ChkMov s;
    MostraEAttiva(&s);
    for (int n = 6; n <= 8; ++n) s.txt(n)->setText(" ");
    Clicca(s.cmdR(2));
    emit s.grid1()->titoloPremuto(1, Qt::LeftButton);
    // The button switches between the boxes and the grid. Its caption names the mode it would lead
    // to, so while the grid has the focus it offers the search, and the other way round.
    Clicca(s.cmdR(1));
    EXPECT_EQ(s.cmdR(1)->text(), "&X RICERCA");
    EXPECT_TRUE(s.grid1()->hasFocus());
    Clicca(s.cmdR(1));
    EXPECT_EQ(s.cmdR(1)->text(), "&X SELEZIONA");
    EXPECT_TRUE(s.txt(1)->hasFocus());

    // The calendar of the from-date: its date comes back into the three boxes.
    ModaleScriptata modali;
    // The starting value -1 cannot be mistaken for a date handed over by the screen, so the check
    // below also proves that the calendar was opened.
    int dataData = -1;
    // Takes the place of the calendar dialog. The date travels both ways in gDataCalendario: the
    // screen writes the starting day there before opening, and reads the chosen one from it
    // afterwards.
    modali.poi([&dataData](QDialog*) {
        dataData = gDataCalendario;
        gDataCalendario = DataOle(2021, 3, 7);
        return 0;
    });
    Clicca(s.cmdData(0));
    EXPECT_EQ(dataData, oggi()) << "blank boxes hand today";
    EXPECT_EQ(s.txt(6)->text(), "07");
    EXPECT_EQ(s.txt(7)->text(), "03");
    EXPECT_EQ(s.txt(8)->text(), "2021");
    EXPECT_EQ(gPeriodo, -99);

    // Enter in grid mode chooses the current row.
    Attiva(&s);
    Clicca(s.cmdR(2));
    Clicca(s.cmdR(1));
    // Makes the second row of data current without a click, because here the choice must come from
    // the keyboard. The expected code is read from the grid itself, so the check does not depend
    // on how the rows are sorted.
    s.grid1()->setRowCol(2, 1);
    gCodMovimento = 0;
    QTest::keyClick(s.grid1(), Qt::Key_Return);
    EXPECT_EQ(gCodMovimento, s.grid1()->TextMatrix(2, 1).trimmed().toInt());
    EXPECT_GT(gCodMovimento, 0);
    EXPECT_FALSE(s.isVisible());
}

// The first screen is closed with the exit button and destroyed at the end of its block. The
// second must find the width of 3000 as soon as it is built, without being shown, so the widths
// live outside the screen object.
TEST_F(ChkMovSchermataTest, ColumnWidthsAreKeptByUscita)
{
    {
        ChkMov s;
        MostraEAttiva(&s);
        s.grid1()->setColWidth(4, 3000);
        Clicca(s.cmdR(0));
    }
    ChkMov s;
    EXPECT_EQ(s.grid1()->ColWidth(4), 3000);
    // The others start at their twips and grow to their heading ("PROD").
    EXPECT_GE(s.grid1()->ColWidth(5), 480);
    EXPECT_GE(s.grid1()->columnWidth(5), s.grid1()->fontMetrics().horizontalAdvance("PROD"));
}

} // namespace
