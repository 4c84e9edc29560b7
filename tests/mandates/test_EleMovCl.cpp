// The movement list of a mandate: the rows of one mandate of a working table with their running
// average cost, value and gain, the sort by heading, the question every 1000 rows, the header's
// pairing line; and the screen EleMovCl driven as the user drives it.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "clients/ClienteCorrente.h"
#include "mandates/ElencoMovimenti.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Transitorio.h"
#include "mandates/ui/EleMovCl.h"
#include "market/ProdottoCorrente.h"
#include "platform/DataOle.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/StatusBar.h"
#include "situation/Situazione.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A file of the source tree.
QByteArray Sorgente(const QString& relativo) {
    // The root is compiled in as a macro, so the file is found whatever directory the tests are
    // started from.
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    // A file that cannot be opened gives an empty array, just as an empty file does. Callers
    // therefore assert that the result is not empty before they use it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mandate M1 (product 0012 in euro, unit value 12 from 2024) is held by client 10 alone; its
// neighbour M2 lies in the same working table, and M1 has other figures in MovPersCli and in
// Movimenti, so a list that strays from its mandate or its table shows the wrong rows.
// Causals: 001 payment (+ V), 002 withdrawal (- P), 004 gain (+ X, no paid-in).
struct ElencoMovimentiTest : ::testing::Test {
    DatiDiProva dati;
    // These initialisers run when the fixture is constructed, before SetUp overwrites the globals.
    // Reading them inside SetUp after the assignments would save the test's own values, and
    // TearDown would then restore nothing.
    QString tabellaPrima = gTabTransitorio;
    bool lordoPrima = gLordo, positiviPrima = gCostoMedioPositivi;
    QString formatoPrima = gFormatoNumeri;
    // The dates rise with the movement codes, so movements 1, 2 and 3 come out in the same
    // sequence by date or by code. Tests that must tell the two apart add further rows.
    const int d1 = DataOle(2024, 1, 10), d2 = DataOle(2024, 3, 5), d3 = DataOle(2024, 6, 20);
    const int fine = DataOle(2024, 12, 31);

    void SetUp() override {
        // The settings are fixed here because leggi copies them from the globals. A test that
        // wants another mode changes the global before it reads.
        gTabTransitorio = "MovCliente";
        gLordo = false;
        gCostoMedioPositivi = false;
        gFormatoNumeri = "#,###,###,##0.00";
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (20, 'BIANCHI "
               "ANNA'),"
               " (30, 'VERDI LUCA')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Moneta) VALUES ('0012', 'FONDO A', 'EUR'),"
               " ('0020', 'FONDO B', 'EUR'), ('0030', 'CONTO', 'EUR')");
        esegui("INSERT INTO dati.TabModalita (Codice, Descrizione) VALUES ('01', 'UNICO'), ('02', 'PAC')");
        esegui("INSERT INTO dati.TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('001', 'VERSAMENTO', "
               "'+', 'V'),"
               " ('002', 'RISCATTO', '-', 'P'), ('004', 'PLUSVALENZA', '+', 'X')");
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManContraente) VALUES"
               " ('M1', '0012', '01', 'ROSSI SPA'), ('M2', '0012', '02', ''), ('M3', '0030', '01', '')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 10, 0), "
               "('M2', 10, 0),"
               " ('M3', 10, 0)");
        // Product 0020 has a unit value of 99 so that a lookup on the wrong product shows up at
        // once: 100 units would be worth 9900 instead of 1200.
        esegui("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES"
               " ('0012', ?, 12, 'EUR', 12), ('0020', ?, 99, 'EUR', 99)",
               {DataOle(2024, 1, 1), DataOle(2024, 1, 1)});
        // The last four figures are amount, units, unit value and charges. Only movement 1 has
        // charges, so net and gross differ by exactly 10: 990 against 1000 paid in.
        mov("MovCliente", 1, "M1", d1, "001", 1000, 100, 10, 10);
        mov("MovCliente", 2, "M1", d2, "001", 1100, 100, 11, 0);
        mov("MovCliente", 3, "M1", d3, "002", 600, 50, 12, 0);
        mov("MovCliente", 4, "M2", d2, "001", 5000, 500, 10, 0);
        mov("MovPersCli", 1, "M1", d1, "001", 7777, 7, 1111, 0);
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, "
               "MovQuote, MovIndice)"
               " VALUES (9, 'M1', ?, '001', 3333, 3, 1111)",
               {d1});
    }
    // The database rows are not touched here; only the globals, which outlive the fixture, are put
    // back so that the next test starts from what this one found.
    void TearDown() override {
        gTabTransitorio = tabellaPrima;
        gLordo = lordoPrima;
        gCostoMedioPositivi = positiviPrima;
        gFormatoNumeri = formatoPrima;
    }
    // ASSERT_TRUE leaves only this function, not the calling test: a failed statement marks the
    // test as failed, but the lines after the call still run. It also requires the function to
    // return void.
    static void esegui(const QString& sql, const QVariantList& v = {}) {
        const EsitoDb r = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // The amount is written to both MovImporto and MovImportoMon, commissions are 0, and
    // MovMonetaImp is not set. Tests that need the two amounts to differ, or a currency on the
    // movement, write their own INSERT.
    static void mov(const QString& tabella, int codice, const QString& mandato, int data,
                    const QString& causale, double importo, double quote, double indice, double spese,
                    const QString& tipo = " ") {
        // The table name is put into the text because SQL cannot bind an identifier to a
        // placeholder; the values are all bound.
        esegui(
            QStringLiteral(
                "INSERT INTO main.%1 (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovImportoMon,"
                " MovQuote, MovIndice, MovSpese, MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "0, ?)")
                .arg(tabella),
            {codice, mandato, data, causale, importo, importo, quote, indice, spese, tipo});
    }
    struct Letto {
        QList<RigaElencoMovimenti> righe;
        EsitoElencoMovimenti esito;
    };
    // Reads the list as the globals stand at the moment of the call, so one test can switch modes
    // between calls. A failed read is reported with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    Letto leggi(OrdineElencoMovimenti ordine = {}, const QString& mandato = "M1") {
        ParametriElencoMovimenti p;
        p.tabella = gTabTransitorio;
        p.mandato = mandato;
        p.dataValutazione = fine;
        p.lordo = gLordo;
        p.costoMedioPositivi = gCostoMedioPositivi;
        p.ordine = ordine;
        Letto l;
        // Rows arrive one at a time through the callback, while totals and product data come in
        // the returned result. Collecting both lets a test compare the rows with the totals built
        // from them.
        l.esito = LeggiElencoMovimenti(p, [&l](const RigaElencoMovimenti& r) { l.righe << r; });
        EXPECT_TRUE(l.esito.ok) << l.esito.errore.toStdString();
        return l;
    }
    // Keeps the reading order, so comparing with a list of codes checks the sort as well as which
    // rows were selected.
    static QList<qint32> codici(const Letto& l) {
        QList<qint32> c;
        for (const RigaElencoMovimenti& r : l.righe)
            c << r.codice;
        return c;
    }
};

TEST_F(ElencoMovimentiTest, RunningAverageCostWithAndWithoutPositiveUnits) {
    // costi holds the average expected after each of the three movements, investito the figure
    // after the last one. The first depends on both switches, the second only on gross or net.
    struct Caso {
        bool lordo, positivi;
        double costi[3];
        double investito;
    };
    // Net: paid in 990 then 2090; the withdrawal takes 600 off: 1490 over 150 units.
    // Positive units only: paid in over units bought, 2090 / 200, untouched by the withdrawal.
    // Gross: paid in 1000 then 2100, less the net withdrawn 600: 1500 over 150.
    const Caso casi[] = {
        {false, false, {9.9, 10.45, 1490.0 / 150}, 1490},
        {false, true, {9.9, 10.45, 10.45}, 1490},
        {true, false, {10, 10.5, 10}, 1500},
        {true, true, {10, 10.5, 10.5}, 1500},
    };
    for (const Caso& c : casi) {
        gLordo = c.lordo;
        gCostoMedioPositivi = c.positivi;
        const Letto l = leggi();
        // Stops the test if a row is missing, since the loop below indexes three rows and would
        // otherwise run past the end of the list.
        ASSERT_EQ(codici(l), (QList<qint32>{1, 2, 3})) << c.lordo << c.positivi;
        // The comparison has a tolerance because 1490 / 150 = 9.9333... has no exact binary form,
        // and the average may be reached by another sequence of operations.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(l.righe[i].costoMedio, c.costi[i], 1e-9) << c.lordo << c.positivi << i;
        EXPECT_DOUBLE_EQ(l.esito.totali.investitoEffettivo, c.investito);
        // Units are 100 + 100 - 50 = 150 in all four modes, and the charges stay 10 even in gross
        // mode, where they do not lower the invested amount.
        EXPECT_DOUBLE_EQ(l.esito.totali.quote, 150);
        EXPECT_DOUBLE_EQ(l.esito.totali.spese, 10);
    }
}

TEST_F(ElencoMovimentiTest, ValueGainAndPercentAtTheValuationDate) {
    const Letto l = leggi();
    ASSERT_EQ(l.righe.size(), 3);
    EXPECT_DOUBLE_EQ(l.esito.valoreQuota, 12);
    EXPECT_EQ(l.esito.prodotto.prodotto, "0012");
    EXPECT_EQ(l.esito.prodotto.desProdotto, "FONDO A");
    EXPECT_EQ(l.esito.prodotto.desModalita, "UNICO");
    EXPECT_EQ(l.esito.prodotto.piano, "01");
    EXPECT_EQ(l.esito.prodotto.contraente, "ROSSI SPA");
    EXPECT_FALSE(l.esito.prodotto.valutaEstera);
    // 100 units at 12 are worth 1200. The gain of 200 is taken against the amount of 1000, not
    // against the 990 left after charges, although the list is in net mode.
    EXPECT_DOUBLE_EQ(l.righe[0].valore, 1200);
    EXPECT_DOUBLE_EQ(l.righe[0].plus, 200);
    // A withdrawal's gain is negated: 50 units worth 600 taken out for 600 is no gain.
    EXPECT_DOUBLE_EQ(l.righe[2].plus, 0);
    // The cells are compared with their leading blanks because the padding is part of the text
    // produced. The percentage is 200 / 1000 = 20,00, the average cost has three decimals, and the
    // last cell is blank instead of showing a zero.
    const QStringList c = CelleElencoMovimenti(1, l.righe[0]);
    ASSERT_EQ(c.size(), kColonneElencoMovimenti);
    EXPECT_EQ(c[0], "  1");
    EXPECT_EQ(c[1], "      1");
    EXPECT_EQ(c[3], "10/01/24");
    EXPECT_EQ(c[4], "VERSAMENTO");
    EXPECT_EQ(c[5], "+");
    EXPECT_EQ(c[6], "       1.000,00");
    EXPECT_EQ(c[7], "        10,00");
    EXPECT_EQ(c[8], "        9,900");
    EXPECT_EQ(c[9], "    100,000");
    EXPECT_EQ(c[10], "     1.200,00");
    EXPECT_EQ(c[11], "     200,00");
    EXPECT_EQ(c[12], "  20,00");
    EXPECT_EQ(c[13], "        10,00");
    EXPECT_EQ(c[14], "");
    // The balance is 150 units x 12 = 1800. The average cost has two decimals here, 9,93, while
    // the row cell shows the same figure with three.
    EXPECT_EQ(l.esito.totali.pannelli(l.esito.valoreQuota),
              (QStringList{"Mov.  3", "Inv.Eff.      1.490,00", "Quote  150,000", "Cst medio            9,93",
                           "Saldo        1.800,00"}));
}

TEST_F(ElencoMovimentiTest, DescendingDateComputesTheFirstCostFromTheLatestMovementAlone) {
    OrdineElencoMovimenti o;
    // True stands for the left button and sorts ascending, false for the right button and sorts
    // descending. The running cost follows the reading order, so reversing the dates changes the
    // cost on each row and not just its position.
    ASSERT_TRUE(CambiaOrdineElencoMovimenti(&o, kColElmData, true));
    Letto l = leggi(o);
    ASSERT_EQ(codici(l), (QList<qint32>{1, 2, 3}));
    ASSERT_TRUE(CambiaOrdineElencoMovimenti(&o, kColElmData, false));
    l = leggi(o);
    ASSERT_EQ(codici(l), (QList<qint32>{3, 2, 1}));
    // The withdrawal alone: -600 over -50 units.
    EXPECT_DOUBLE_EQ(l.righe[0].costoMedio, 12);
    // The order object is used again unchanged, so the first row is still the withdrawal and only
    // the way of averaging differs.
    gCostoMedioPositivi = true;
    l = leggi(o);
    // No unit bought yet: the cost stays 0.
    EXPECT_DOUBLE_EQ(l.righe[0].costoMedio, 0);
}

TEST_F(ElencoMovimentiTest, OnlyWithdrawalsKeepCostZeroWithPositiveUnits) {
    // With both purchases gone, the units bought add up to 0, which would be the divisor in this
    // mode. The other mode would give -600 / -50 = 12, so the expected 0 also shows which of the
    // two was applied.
    esegui("DELETE FROM main.MovCliente WHERE MovCausale = '001'");
    gCostoMedioPositivi = true;
    const Letto l = leggi();
    ASSERT_EQ(l.righe.size(), 1);
    EXPECT_DOUBLE_EQ(l.esito.totali.costoMedio, 0);
}

TEST_F(ElencoMovimentiTest, HeadingPressesPickTheSort) {
    struct Caso {
        int colonna;
        bool sinistro;
        bool rilegge;
        QList<qint32> codici;
    };
    // Movement 5 shares its date with movement 1, has the smallest amount and no units. It makes
    // each sort give a recognisable sequence and lets ties be checked.
    mov("MovCliente", 5, "M1", d1, "004", 50, 0, 10, 0);
    // Amounts and units are sorted as stored, without their sign: the withdrawal counts as 600 and
    // 50, so it follows movement 5 instead of leading. In descending sign order '-' comes before
    // '+', and the '+' rows then follow by date: 1 and 5, then 2.
    const Caso casi[] = {
        {kColElmCodice, false, true, {5, 3, 2, 1}},
        {kColElmCodice, true, true, {1, 2, 3, 5}},
        {kColElmData, true, true, {1, 5, 2, 3}},
        {kColElmSegno, false, true, {3, 1, 5, 2}},
        {kColElmImporto, true, true, {5, 3, 1, 2}},
        {kColElmImporto, false, true, {2, 1, 3, 5}},
        {kColElmQuote, true, true, {5, 3, 1, 2}},
        {0, true, false, {}},
        {2, false, false, {}},
        {4, true, false, {}},
        {-1, true, false, {}},
    };
    for (const Caso& c : casi) {
        // Each case starts from a sort that none of the headings below selects. A refused press
        // can then be told from one that resets the order to its default.
        OrdineElencoMovimenti o;
        o.colonna = kColElmSpese;
        o.discendente = true;
        EXPECT_EQ(CambiaOrdineElencoMovimenti(&o, c.colonna, c.sinistro), c.rilegge) << c.colonna;
        // A refused heading returns false and must leave both fields as they were; the caller then
        // has no reason to read the list again.
        if (!c.rilegge) {
            EXPECT_EQ(o.colonna, kColElmSpese);
            EXPECT_TRUE(o.discendente);
            continue;
        }
        EXPECT_EQ(codici(leggi(o)), c.codici) << c.colonna << c.sinistro;
    }
    // A computed column reads the list without a sort key: the order the rows were written in.
    OrdineElencoMovimenti o;
    // Unlike the refused headings, this press returns true, so the list is read again. The column
    // becomes -1, which stands for no sort key.
    ASSERT_TRUE(CambiaOrdineElencoMovimenti(&o, kColElmValore, true));
    EXPECT_EQ(o.colonna, -1);
    EXPECT_EQ(codici(leggi(o)), (QList<qint32>{1, 2, 3, 5}));
}

TEST_F(ElencoMovimentiTest, ProductWithoutUnitsShowsEqualsAndNoUnitsPanel) {
    // Product 0030 has no row in Indici. The movement does carry 500 units, so the blanked columns
    // do not come from a zero in the movement itself.
    mov("MovCliente", 7, "M3", d1, "001", 500, 500, 1, 0);
    const Letto l = leggi({}, "M3");
    ASSERT_EQ(l.righe.size(), 1);
    const QStringList c = CelleElencoMovimenti(1, l.righe[0]);
    // Columns 7 to 12 show an equals sign, each padded to its own width, while the amount in
    // column 6 is still printed.
    EXPECT_EQ(c.mid(7, 6), (QStringList{"      =", "      =", "     =", "      =", "     =", "   ="}));
    EXPECT_EQ(c[6], "         500,00");
    EXPECT_TRUE(l.esito.totali.ultimaSenzaQuote);
    EXPECT_EQ(l.esito.totali.pannelli(l.esito.valoreQuota)[2], "");
}

TEST_F(ElencoMovimentiTest, TheThousandthRowAsksAndNoKeeps999) {
    esegui("DELETE FROM main.MovCliente");
    // The rows are generated in SQL with one unit each, so the total of units equals the number of
    // rows counted. Any gap between the two would show that the refused row had been added to the
    // totals.
    esegui(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)"
        " INSERT INTO main.MovCliente (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovImportoMon,"
        " MovQuote, MovIndice, MovSpese, MovCommissioni) SELECT i, 'M1', ? + i, '001', 10, 10, 1, 10, 0, 0 "
        "FROM n",
        {d1});
    RispostaScriptata risposte;
    // The question comes when row 1000 is reached and before it is delivered, so No leaves 999
    // rows, and the totals cover those 999 as well.
    risposte.poi(MbRisposta::No, "ESTRATTI 1000 MovCliente: CONTINUO");
    Letto l = leggi();
    EXPECT_EQ(l.righe.size(), 999);
    EXPECT_TRUE(l.esito.interrotta);
    EXPECT_EQ(l.esito.totali.righe, 999);
    EXPECT_DOUBLE_EQ(l.esito.totali.quote, 999);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -MovCliente"));
    // The second button is the default of the question.
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
    // Clears the first script so that the second read is checked by itself. One Yes is enough for
    // 1200 rows, because the next question would come only at row 2000.
    risposte.azzera();
    risposte.poi(MbRisposta::Yes);
    l = leggi();
    EXPECT_EQ(l.righe.size(), 1200);
    EXPECT_FALSE(l.esito.interrotta);
}

TEST_F(ElencoMovimentiTest, OnlyWorkingTablesAreRead) {
    ParametriElencoMovimenti p;
    p.mandato = "M1";
    // Movimenti exists and holds a row for M1, so its refusal comes from the check on the name and
    // not from a missing table. The other two are a text that is more than a name and an empty
    // name.
    for (const QString t : {"Movimenti", "MovCliente; DROP TABLE Mandati", ""}) {
        p.tabella = t;
        int righe = 0;
        const EsitoElencoMovimenti e =
            LeggiElencoMovimenti(p, [&righe](const RigaElencoMovimenti&) { ++righe; });
        // A refused table gives a failed result and not one call of the callback, so a caller
        // never gets a partial list.
        EXPECT_FALSE(e.ok) << t.toStdString();
        EXPECT_EQ(righe, 0);
    }
    p.tabella = "MovPersCli";
    QList<double> importi;
    // The same parameters work once the name is a working table. The amount 7777 exists only in
    // MovPersCli, which proves that the rows came from there.
    EXPECT_TRUE(LeggiElencoMovimenti(p, [&](const RigaElencoMovimenti& r) { importi << r.importo; }).ok);
    EXPECT_EQ(importi, QList<double>{7777});
}

TEST_F(ElencoMovimentiTest, MissingLookupsDropRowsAndAnEmptyMandateReadsNothing) {
    mov("MovCliente", 8, "M1", d3, "999", 1, 1, 1, 0); // unknown causal
    // A movement whose causal is not in TabCausali drops out of the list without an error: leggi
    // also checks that the read succeeded.
    EXPECT_EQ(codici(leggi()), (QList<qint32>{1, 2, 3}));
    // A mandate without movements is a successful read with no rows. The product data stays
    // unread, which callers can see from letto, and the panels still give a count of 0.
    const Letto vuoto = leggi({}, "M9");
    EXPECT_TRUE(vuoto.righe.isEmpty());
    EXPECT_FALSE(vuoto.esito.prodotto.letto);
    EXPECT_EQ(vuoto.esito.totali.pannelli(0)[0], "Mov.  0");
}

TEST_F(ElencoMovimentiTest, PairingLineFromTheHolderRows) {
    // J1 has one holder whose CoIntestato names client 30. J2 has three separate holders with 0
    // there. In J3 the row of client 20 points to client 10, the one being asked about.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('J1', 10, 30), ('J2', "
           "10, 0),"
           " ('J2', 20, 0), ('J2', 30, 0), ('J3', 10, 0), ('J3', 20, 10)");
    AbbinamentoElencoMovimenti a = LeggiAbbinamentoElencoMovimenti("M1", 10);
    EXPECT_EQ(a.tipo, AbbinamentoElencoMovimenti::Nessuno);
    EXPECT_EQ(a.titolare, 10);
    // A single row with a CoIntestato other than 0 makes the pairing a Marriage. The name is that
    // of client 30, but the holder stays 10.
    a = LeggiAbbinamentoElencoMovimenti("J1", 10);
    EXPECT_EQ(a.tipo, AbbinamentoElencoMovimenti::Marriage);
    EXPECT_EQ(a.nomeMarriage, "VERDI LUCA");
    EXPECT_EQ(a.titolare, 10);
    a = LeggiAbbinamentoElencoMovimenti("J2", 10);
    EXPECT_EQ(a.tipo, AbbinamentoElencoMovimenti::Cointestato);
    EXPECT_EQ(a.altri, (QStringList{"BIANCHI ANNA", "VERDI LUCA"}));
    EXPECT_FALSE(a.clienteAbbinato);
    EXPECT_EQ(a.titolare, 30); // the other holder read last
    // Client 10 has a row of its own here, but it is also named in the row of client 20. That sets
    // clienteAbbinato, and client 20 becomes the holder.
    a = LeggiAbbinamentoElencoMovimenti("J3", 10);
    EXPECT_TRUE(a.clienteAbbinato);
    EXPECT_EQ(a.titolare, 20);
}

// A foreign product lists its amounts in its own currency only when every listed amount is in
// it; otherwise the euro amounts. Either way the value of the units is in euro (100 units at a
// unit value of 1 and 1.10 dollars a euro: 90.91) and set against the euro amount (900).
TEST_F(ElencoMovimentiTest, ForeignCurrencyTakesItsOwnAmountsOnlyWhenEveryOneIsInIt)
{
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Moneta) VALUES ('0040', 'FONDO USA', 'USD')");
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M4', '0040', '01')");
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M4', 10, 0)");
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)", {DataOle(2024, 1, 1)});
    // The first movement has different amounts in the two columns, 900 and 1000, so the result
    // shows which one was listed. The second has zero amounts and is there for its currency alone.
    esegui("INSERT INTO main.MovCliente (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovImportoMon, MovQuote,"
           " MovIndice, MovSpese, MovCommissioni) VALUES (20, 'M4', ?, '001', 900, 1000, 100, 9, 0, 0),"
           " (21, 'M4', ?, '001', 0, 0, 0, 9, 0, 0)",
           {d1, d2});
    struct Caso {
        const char* nome;
        const char* monete;  // MovMonetaImp of the two rows
        bool inValuta;
        double importo;
    };
    // "usd " matches USD, so neither case nor a trailing blank counts. In the second case the row
    // in EUR has an amount of 0 and still moves the whole list to euro: a row's currency counts
    // even when its amount is nothing.
    for (const Caso& c : {Caso{"every amount in dollars", "USD|usd ", true, 1000},
                          Caso{"one amount in euro", "USD|EUR", false, 900},
                          Caso{"amounts without a currency", "|", false, 900}}) {
        SCOPED_TRACE(c.nome);
        const QStringList m = QString(c.monete).split('|');
        esegui("UPDATE main.MovCliente SET MovMonetaImp = ? WHERE MovCodice = 20", {m[0]});
        esegui("UPDATE main.MovCliente SET MovMonetaImp = ? WHERE MovCodice = 21", {m[1]});
        const Letto l = leggi({}, "M4");
        ASSERT_EQ(l.righe.size(), 2);
        EXPECT_TRUE(l.esito.prodotto.valutaEstera);
        EXPECT_EQ(l.esito.prodotto.importiInValuta, c.inValuta);
        EXPECT_EQ(l.esito.prodotto.moneta, "USD");
        EXPECT_DOUBLE_EQ(l.esito.prodotto.cambio, 1.1);
        EXPECT_DOUBLE_EQ(l.righe[0].importo, c.importo);
        EXPECT_DOUBLE_EQ(l.righe[0].importoEuro, 900);
        // Value and gain are the same in all three cases: 100 / 1.1 = 90.91, less 900 gives
        // -809.09. Only the listed amount and the invested total follow the currency of the
        // movements.
        EXPECT_DOUBLE_EQ(l.righe[0].valore, 100 / 1.1);
        EXPECT_DOUBLE_EQ(l.righe[0].plus, 100 / 1.1 - 900);
        EXPECT_DOUBLE_EQ(l.esito.totali.investitoEffettivo, c.importo);
        EXPECT_DOUBLE_EQ(l.esito.totali.saldo(l.esito.valoreQuota), 100 / 1.1);
    }
}

// ---- The screen ------------------------------------------------------------------------------

struct EleMovClTest : ElencoMovimentiTest {
    // The screen takes its client, mandate and date from globals instead of parameters, so these
    // are saved in addition to those of the base fixture.
    qint32 clientePrima = gCodCliente;
    QString mandatoPrima = gCodMandato;
    int dataPrima = gDataA;

    void SetUp() override {
        // The base runs first because it creates the client and the mandate that the globals set
        // below refer to.
        ElencoMovimentiTest::SetUp();
        gCodCliente = 10;
        gCodMandato = "M1";
        gDataA = fine;
        gDatiVariati = false;
    }
    void TearDown() override {
        gCodCliente = clientePrima;
        gCodMandato = mandatoPrima;
        gDataA = dataPrima;
        // This flag and the movement code are not saved at the start; they go back to a fixed
        // neutral value, since screens use them to pass results to one another.
        gDatiVariati = false;
        gCodMovimento = 0;
        ElencoMovimentiTest::TearDown();
    }
    // Starts at grid row 2, since row 0 holds the headings and row 1 is the empty row. Blanks are
    // trimmed, so the screen tests check the figures and leave the padding to the test of the
    // cells.
    static QStringList colonna(const EleMovCl& s, int c) {
        QStringList r;
        for (int i = 2; i < s.grid1()->Rows(); ++i)
            r << s.grid1()->TextMatrix(i, c).trimmed();
        return r;
    }
    static QString etichetta(const EleMovCl& s, const QString& nome) {
        const QLabel* l = s.findChild<QLabel*>(nome);
        // A label that is not found gives a text with its name, so the comparison fails with a
        // readable message instead of crashing on a null pointer.
        return l ? l->text() : QString("<no " + nome + ">");
    }
    // A press on the heading of grid column c.
    static void premiTitolo(EleMovCl& s, int c, Qt::MouseButton b) {
        QHeaderView* h = s.grid1()->horizontalHeader();
        // The point is the middle of the section in viewport coordinates. It has to match the
        // widget that receives the event, which in a Qt header is the viewport and not the header
        // itself.
        const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mousePress(h->viewport(), b, {}, p);
        QTest::mouseRelease(h->viewport(), b, {}, p);
    }
    static void doppioClic(EleMovCl& s, int riga, int c) {
        // riga counts grid rows with the headings as row 0, while the model starts below them,
        // hence the minus one. Grid row 3 is therefore the second movement.
        const QRect r = s.grid1()->visualRect(s.grid1()->model()->index(riga - 1, c));
        // A real double click starts with a single one, so the cell is clicked first and the grid
        // has gone through its normal selection before the double click arrives.
        QTest::mouseClick(s.grid1()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(s.grid1()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

// A stand-in for a screen that another part of the program provides, so the hand-over is
// tested on its own.
struct SchermataSostituta : QDialog {
    explicit SchermataSostituta(const QString& nome) { setObjectName(nome); }
};

TEST_F(EleMovClTest, LoadShowsHeaderRowsAndPanels) {
    EleMovCl s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "ELENCO MOVIMENTI PER MANDATO");
    EXPECT_EQ(etichetta(s, "LNome"), "ROSSI MARIO");
    EXPECT_EQ(etichetta(s, "LMandato"), "M1");
    EXPECT_EQ(etichetta(s, "lbMerce"), "0012");
    EXPECT_EQ(etichetta(s, "LbNL"), "Netto");
    EXPECT_EQ(etichetta(s, "LbData"), "31/12/24");
    EXPECT_EQ(etichetta(s, "lbIndice"), "12,00");
    EXPECT_EQ(etichetta(s, "lbContraente"), "ROSSI SPA");
    // Besides filling its labels, loading the screen leaves the product and the plan of the
    // mandate in these globals.
    EXPECT_EQ(gCodProdotto, "0012");
    EXPECT_EQ(gPianoMandato, "01");
    ASSERT_EQ(s.grid1()->Cols(), 15);
    EXPECT_EQ(s.grid1()->TextMatrix(0, 6), "     IMPORTO");
    // The empty row below the headings, then the movements.
    EXPECT_EQ(s.grid1()->TextMatrix(1, 1), "");
    EXPECT_EQ(colonna(s, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(colonna(s, 8), (QStringList{"9,900", "10,450", "9,933"}));
    // Status bar panels are numbered from 1, whereas the list built by pannelli starts at 0: panel
    // 3 is entry 2 of that list.
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Mov.  3");
    EXPECT_EQ(s.statusBar1()->PanelText(3), "Quote  150,000");
    EXPECT_EQ(s.statusBar1()->PanelText(5).simplified(), "Saldo 1.800,00");
    EXPECT_EQ(s.cmdR(0)->text(), "&USCITA");
    EXPECT_EQ(s.cmdR(1)->text(), "&STAMPA");
    EXPECT_EQ(s.cmdR(2)->text(), "&NUOVO");
}

// The amount column is headed with the product's currency only when every amount is in it; the
// value column and the balance panel are euro either way (100 units / 1.10 x 1 = 90.91).
TEST_F(EleMovClTest, ForeignProductHeadsTheAmountsInTheCurrencyTheyAreIn) {
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Moneta) VALUES ('0040', 'FONDO USA', 'USD')");
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M4', '0040', '01')");
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M4', 10, 0)");
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.1)", {DataOle(2024, 1, 1)});
    esegui("INSERT INTO main.MovCliente (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovImportoMon, MovQuote,"
           " MovIndice, MovSpese, MovCommissioni) VALUES (20, 'M4', ?, '001', 900, 1000, 100, 9, 0, 0)",
           {d1});
    gCodMandato = "M4";
    struct Caso {
        const char* moneta;
        const char* titolo;
        const char* importo;
    };
    // Only the currency of the movement changes between the two passes. The lbMon label stays USD
    // in both, so it follows the product and not the heading of the amounts.
    for (const Caso& c : {Caso{"USD", "   IMPORTO USD", "1.000,00"}, Caso{"EUR", "     IMPORTO", "900,00"}}) {
        SCOPED_TRACE(c.moneta);
        esegui("UPDATE main.MovCliente SET MovMonetaImp = ? WHERE MovCodice = 20", {c.moneta});
        // A new screen is built in each pass because the changed row has to be read again from the
        // table.
        EleMovCl s;
        MostraEAttiva(&s);
        EXPECT_EQ(s.grid1()->TextMatrix(0, 6), c.titolo);
        EXPECT_EQ(colonna(s, 6), QStringList{c.importo});
        EXPECT_EQ(colonna(s, 10), QStringList{"90,91"});
        EXPECT_EQ(colonna(s, 11), QStringList{"-809,09"});
        EXPECT_EQ(etichetta(s, "lbMon"), "USD");
        EXPECT_EQ(s.statusBar1()->PanelText(5).simplified(), "Saldo 90,91");
    }
}

TEST_F(EleMovClTest, HeadingButtonsSortAndComputedColumnsReadAgain) {
    EleMovCl s;
    MostraEAttiva(&s);
    premiTitolo(s, kColElmCodice, Qt::RightButton);
    EXPECT_EQ(colonna(s, 1), (QStringList{"3", "2", "1"}));
    // Column 0 is a running number given in reading order, so it restarts from 1 after each sort
    // while the codes in column 1 move.
    EXPECT_EQ(colonna(s, 0), (QStringList{"1", "2", "3"}));
    // The withdrawal alone first: its cost is -600 over -50 units.
    EXPECT_EQ(colonna(s, 8).first(), "12,000");
    premiTitolo(s, 4, Qt::LeftButton); // "CAUSALE": nothing changes
    EXPECT_EQ(colonna(s, 1), (QStringList{"3", "2", "1"}));
    premiTitolo(s, kColElmData, Qt::LeftButton);
    EXPECT_EQ(colonna(s, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(colonna(s, 8), (QStringList{"9,900", "10,450", "9,933"}));
}

TEST_F(EleMovClTest, EmptyMandateKeepsClientAndMandateOnly) {
    // M3 is in the register with a product but has no movements. Its product label stays empty all
    // the same, since the product data arrives with the list.
    gCodMandato = "M3";
    EleMovCl s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.grid1()->Rows(), 2);
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Mov.  0");
    EXPECT_EQ(etichetta(s, "LMandato"), "M3");
    EXPECT_EQ(etichetta(s, "lbMerce"), "");
    // Sorting and printing need a movement row.
    premiTitolo(s, kColElmCodice, Qt::RightButton);
    EXPECT_EQ(s.grid1()->Rows(), 2);
    // This row is a marker. A print would replace the contents of PrtTesta, so finding it
    // unchanged after the click shows that printing never began.
    gDbLavoro.Execute("INSERT INTO PrtTesta (TCampo1) VALUES ('prima')");
    Clicca(s.cmdR(1));
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "prima");
}

TEST_F(EleMovClTest, NoAtTheThousandthRowLeaves999) {
    // Codes start at 10 to stay clear of the fixture's own, and dates after d3 place the new rows
    // behind the first three. M1 then has 1094 movements, enough to pass row 1000 once.
    esegui(
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 1100)"
        " INSERT INTO main.MovCliente (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovImportoMon,"
        " MovQuote, MovIndice, MovSpese, MovCommissioni) SELECT i, 'M1', ? + i, '001', 10, 10, 1, 10, 0, 0 "
        "FROM n",
        {d3});
    // The answer must be queued before the screen is built, because the list is read, and the
    // question asked, in the constructor. That is also why the rows can be checked here without
    // showing the window.
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::No, "ESTRATTI 1000 MovCliente: CONTINUO");
    EleMovCl s;
    EXPECT_EQ(s.grid1()->Rows(), 2 + 999);
    EXPECT_EQ(s.statusBar1()->PanelText(1), "Mov.  999");
}

TEST_F(EleMovClTest, ScreensNotYetThereAreAnnounced) {
    // A factory that returns null stands for a screen that cannot be opened yet. The program must
    // then show the message and carry on.
    RegistraSchermata("AggMovCl", [] { return nullptr; });
    RispostaScriptata risposte;
    // Two answers are queued because movement entry is reached in two ways, the new button and a
    // double click on a row. None may be left at the end.
    risposte.poi(MbRisposta::Ok, "AggMovCl: FUNZIONE NON ANCORA DISPONIBILE")
        .poi(MbRisposta::Ok, "AggMovCl: FUNZIONE NON ANCORA DISPONIBILE");
    EleMovCl s;
    MostraEAttiva(&s);
    Clicca(s.cmdR(2));
    doppioClic(s, 3, 4);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(gCodCliente, 10);
}

TEST_F(EleMovClTest, BackFromMovementEntryWithChangesRereadsAndHandsOn) {
    RegistraSchermata("AggMovCl", [] { return new SchermataSostituta("AggMovCl"); });
    // With a second holder, client 20 is the one handed to movement entry, so the test can see the
    // global change while the dialog is open and return to 10 afterwards.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 20, 0)");
    ModaleScriptata modali;
    qint32 movimento = -1, cliente = -1;
    // The function runs in place of the user while the dialog is open. It records what was handed
    // over, then writes a movement and raises the flag, as an entry screen would after saving.
    modali.poi([&](QDialog*) {
        movimento = gCodMovimento;
        cliente = gCodCliente;
        mov("MovCliente", 9000001, "M1", fine, "001", 120, 10, 12, 0, "X");
        gDatiVariati = true;
        return 0;
    });
    modali.poi([&](QDialog*) {
        movimento = gCodMovimento;
        gDatiVariati = false; // nothing changed
        return 0;
    });
    EleMovCl s;
    MostraEAttiva(&s);
    Clicca(s.cmdR(2));
    EXPECT_EQ(modali.mostrate(), QStringList{"AggMovCl"});
    // Code 0 asks for a new movement; the double click further down passes the code of the row
    // instead.
    EXPECT_EQ(movimento, 0);
    EXPECT_EQ(cliente, 20); // the other holder
    EXPECT_EQ(gCodCliente, 10);
    // The new row appears without reopening the screen, so the raised flag made it read the list
    // again.
    EXPECT_EQ(colonna(s, 1), (QStringList{"1", "2", "3", "9000001"}));
    EXPECT_EQ(colonna(s, 2).last(), "X");
    doppioClic(s, 3, 4);
    EXPECT_EQ(movimento, 2);
    EXPECT_EQ(modali.rimasti(), 0);
    Clicca(s.cmdR(0));
    // The second visit changed nothing and lowered the flag, yet closing still reports a change.
    // The screen has to remember the first one by itself instead of passing on the last value of
    // the global.
    EXPECT_TRUE(gDatiVariati);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(EleMovClTest, BackFromMandateRegisterWithChangesRebuildsTheHeader) {
    // The mandate register itself, found by name.
    ModaleScriptata modali;
    QString mandato;
    modali.poi([&](QDialog*) {
        mandato = gCodMandato;
        // The register is made to move to another mandate and client before it closes. The screen
        // must put its own two back, otherwise the reread below would look for a mandate that does
        // not exist.
        gCodMandato = "ALTRO";
        gCodCliente = 77;
        esegui("UPDATE dati.Mandati SET ManContraente = 'NUOVO SRL' WHERE ManMandato = 'M1'");
        gDatiVariati = true;
        return 0;
    });
    EleMovCl s;
    MostraEAttiva(&s);
    QTest::mouseDClick(s.findChild<QLabel*>("LMandato"), Qt::LeftButton);
    EXPECT_EQ(modali.mostrate(), QStringList{"GesMand"});
    EXPECT_EQ(mandato, "M1");
    EXPECT_EQ(gCodMandato, "M1");
    EXPECT_EQ(gCodCliente, 10);
    // The contracting party is read from the register, not from the movements, so a new value here
    // proves that the header was rebuilt too.
    EXPECT_EQ(etichetta(s, "lbContraente"), "NUOVO SRL");
    Clicca(s.cmdR(0));
    EXPECT_TRUE(gDatiVariati);
}

TEST_F(EleMovClTest, ExitWithoutChangesHandsBackZero) {
    gDatiVariati = true; // left by the opener
    EleMovCl s;
    MostraEAttiva(&s);
    Clicca(s.cmdR(0));
    // A flag raised before the screen was opened must not come back as if this screen had made the
    // change.
    EXPECT_FALSE(gDatiVariati);
}

TEST_F(EleMovClTest, ElemovIsPrintedToPdf) {
    // The report folders point inside the test data, and the report file is copied there before
    // the table of modules is loaded.
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    const QByteArray rpt = Sorgente("reports/Elemov.rpt");
    ASSERT_FALSE(rpt.isEmpty());
    dati.scrivi("report/Elemov.rpt", rpt);
    CaricaTabellaModuli();
    gTipoStampa = "V";
    const QString pdf = dati.radice() + "elemov.pdf";
    // The output is diverted to a file before the print starts, and the setting is changed back
    // before the file is read.
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();

    EleMovCl s;
    MostraEAttiva(&s);
    Clicca(s.cmdR(1));
    // Printing first writes one header row to PrtTesta and one row per movement to PrtCorpo.
    // Checking these tables separates an error in the data from one in the page layout.
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo3 FROM PrtTesta").toString(), "M1");
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT TNumero1 FROM PrtTesta").toDouble(), 1490);
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM PrtCorpo").toInt(), 3);
    // The key is trimmed because the field is stored with padding. For movement 1 the value is 100
    // x 12 = 1200, and the 12 checked next is the unit value at the valuation date, not the 10 at
    // which the units were bought.
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CNumero8 FROM PrtCorpo WHERE trim(CCampo1) = '1'").toDouble(),
                     1200);
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CNumero7 FROM PrtCorpo WHERE trim(CCampo1) = '1'").toDouble(),
                     12);
    EXPECT_EQ(gDbLavoro.Valore("SELECT CCampo5 FROM PrtCorpo WHERE trim(CCampo1) = '1'").toString(), " ");
    ImpostaUscitaPdf(QString());
    PECloseEngine();

    // The text without the print date, against the golden text.
    QStringList righe;
    for (const QString& r : TestoPdf(pdf).split('\n')) {
        const QString t = r.trimmed();
        // A line with today's date would differ on each run, so it is left out whole. Empty lines
        // and repeated blanks go as well, so small shifts in spacing do not break the comparison.
        if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
    }
    const QByteArray atteso = Sorgente("tests/mandates/golden/Elemov.txt");
    // A missing golden file reads as empty. This check reports that directly, instead of leaving a
    // long text difference to explain it.
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(righe.join('\n').toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());
}

} // namespace
