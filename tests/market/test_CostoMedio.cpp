// Average cost per product: the worked example under both rules and both amounts, the band,
// the groups by mandate and holder, the boxes, and the "CmxProd" print.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "market/CostoMedio.h"
#include "market/ProdottoCorrente.h"
#include "market/Valori.h"
#include "market/ui/EleCMProdotto.h"
#include "platform/ui/MotoreStampa.h"
#include "situation/Situazione.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// A file of the repository: from the environment when set, else from where this file lies.
QByteArray Sorgente(const QString& relativo)
{
    QString radice = qEnvironmentVariable("TARSENDO_SOURCE_DIR");
    if (radice.isEmpty()) radice = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
    QFile f(radice + QLatin1Char('/') + relativo);
    // A file that can't be opened gives an empty array and no error here, so callers must check
    // for emptiness, as the print test does before it copies the report.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test runs on a new instance, so it starts with its own data, its own scripted answers and
// no movements. The g-prefixed globals outlast an instance, which is why SetUp writes them again.
struct CostoMedioTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // Incremented before use in mov, so the movements of a test get the codes 1, 2, 3 and so on
    // without a clash.
    int movimento = 0;

    void SetUp() override
    {
        // Expected texts such as "8,333" and "12,5" use a decimal comma. The default locale
        // belongs to the whole process, so it is set before a test builds its window.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati.iniProgramma();
        // Other tests leave "0084" and their own choice of rule and amount in these globals.
        // Without the reset, a result would depend on the order in which the tests run.
        gCodProdotto.clear();
        gLordo = false;
        gCostoMedioPositivi = false;
        esegui("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('0084', 'FONDO PROVA')");
        // The current price of the product.
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndValoreMon) VALUES ('0084', ?, 12, 12)",
               {kDataPrezzoCorrente});
        // Code, sign and type of each movement cause. VER and NEU share type V and differ by sign
        // alone, while REI has a plus sign like VER and differs by type, so both columns matter to
        // the computation.
        for (const auto& c : {QStringList{"VER", "+", "V"}, {"PRE", "-", "P"}, {"SW+", "+", "S"}, {"SW-", "-", "S"},
                              {"REI", "+", "R"}, {"NEU", "N", "V"}})
            esegui("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES (?, ?, ?)", {c[0], c[1], c[2]});
        // The code order and the name order of the two clients are opposite, so a list sorted by
        // name can't be mistaken for one sorted by code.
        esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI MARIO')");
        esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'BIANCHI ANNA')");
    }

    void esegui(const QString& sql, const QVariantList& v = {})
    {
        // A failed ASSERT leaves only this helper, and the test goes on to its next statement. The
        // SQL and the database's own message are added to the failure so that its origin can be
        // found.
        const EsitoDb r = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(r.ok) << sql.toStdString() << " " << r.errore.toStdString();
    }
    void mandato(const QString& m, std::initializer_list<int> titolari, const QString& prodotto = "0084")
    {
        esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {m, prodotto});
        for (int c : titolari)
            esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)", {m, c});
    }
    // Amounts and units are passed as positive numbers, also for money going out: the sign comes
    // from the cause in TabCausali. Date and commissions are the same for every movement.
    void mov(const QString& m, const QString& causale, double importo, double spese, double quote)
    {
        esegui("INSERT INTO Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovSpese, "
               "MovCommissioni, MovQuote) VALUES (?, ?, 40000, ?, ?, ?, 0, ?)",
               {++movimento, m, causale, importo, spese, quote});
    }
    // The worked example: one mandate, one holder, a payment in and a withdrawal.
    void esempio()
    {
        // The figures that follow from this: 1000 - 500 = 500 gross, 500 - 10 of expenses = 490
        // net, and 100 - 40 = 60 units left.
        mandato("M1", {1});
        mov("M1", "VER", 1000, 10, 100);
        mov("M1", "PRE", 500, 0, 40);
    }

    // Product 0084 valued at 10, gross, with a band that lets every average through.
    static ParametriCostoMedio senzaBanda()
    {
        // The band starts at 0 and reaches 100, far above the averages of 8 and 10 used with it.
        // The value of 10 equals the average of a mandate that paid 1000 for 100 units, which
        // gives a difference of exactly zero.
        ParametriCostoMedio p;
        p.prodotto = "0084";
        p.valoreAttuale = 10;
        p.costo = 0;
        p.scostamento = 100;
        p.lordo = true;
        return p;
    }

    // The mandates listed for product 0084 in the band (gross, not cmmovpos).
    static QStringList listati(double c, double d, bool percento)
    {
        // Only the mandate codes are kept, in the order of the computed rows, so comparing with a
        // list checks the order as well as the content.
        ParametriCostoMedio p;
        p.prodotto = "0084";
        p.valoreAttuale = 12;
        p.costo = c;
        p.scostamento = d;
        p.percento = percento;
        p.lordo = true;
        QStringList m;
        for (const RigaCostoMedio& r : CalcolaCostoMedio(p)) m << r.mandato;
        return m;
    }

    // Widgets are looked up by object name, such as "txt(3)". findChild returns null when no child
    // has that name and type, so these strings must follow the names used in the window.
    static QLineEdit* box(QWidget* s, int n) { return s->findChild<QLineEdit*>(QStringLiteral("txt(%1)").arg(n)); }
    static QTableWidget* griglia(QWidget* s) { return s->findChild<QTableWidget*>("Grid1"); }
    static QPushButton* btn(QWidget* s, const char* n) { return s->findChild<QPushButton*>(n); }
};
} // namespace

TEST_F(CostoMedioTest, WorkedExampleGivesItsAverageCostUnderEachRule)
{
    esempio();
    struct Caso {
        bool positivi, lordo;
        QString costo;   // column 3
        double atteso;
    };
    // Without cmmovpos the money left is divided by the units left: 500 / 60 = 8,333 gross and 490
    // / 60 = 8,167 net. With it only the payment counts: 1000 / 100 = 10 gross and (1000 - 10) /
    // 100 = 9,9 net.
    const Caso casi[] = {
        {false, true, "8,333", 500.0 / 60},
        {false, false, "8,167", 490.0 / 60},
        {true, true, "10,000", 10.0},
        {true, false, "9,900", 9.9},
    };
    for (const Caso& c : casi) {
        // Rule, amount and product are set before the window is built, because it takes them from
        // these globals and not from its boxes.
        gCostoMedioPositivi = c.positivi;
        gLordo = c.lordo;
        gCodProdotto = "0084";
        EleCMProdotto s;
        MostraEAttiva(&s, 0);
        // Cost 8 and deviation 5 make the band 8 to 13, which holds all four averages; the lowest,
        // 8,167, is just inside.
        Scrivi(box(&s, 3), "8", 0);
        Scrivi(box(&s, 4), "5", 0);
        QTest::mouseClick(btn(&s, "cmdElabora"), Qt::LeftButton);
        ASSERT_EQ(s.righe().size(), 1) << c.positivi << c.lordo;
        const RigaCostoMedio& r = s.righe()[0];
        EXPECT_NEAR(r.costoMedio, c.atteso, 1e-9);
        EXPECT_DOUBLE_EQ(r.quote, 60);
        EXPECT_DOUBLE_EQ(r.lordo, 500);
        EXPECT_DOUBLE_EQ(r.netto, 490);
        // The price of 12 is compared with the average and multiplied by the 60 units left, under
        // either rule. For 500 / 60 that is 12 * 60 - 500 = 220.
        EXPECT_NEAR(r.differenza, (12 - c.atteso) * 60, 1e-9);
        // The percentage is taken on the money left, gross or net, even when the average comes
        // from the payments alone: 220 * 100 / 500 = 44 in the first case, 120 * 100 / 500 = 24 in
        // the third.
        EXPECT_NEAR(r.percentuale, r.differenza * 100 / (c.lordo ? 500 : 490), 1e-9);
        EXPECT_DOUBLE_EQ(r.saldo, 480);
        QTableWidget* g = griglia(&s);
        EXPECT_EQ(g->item(0, 3)->text().trimmed(), c.costo);
        // Cells hold padded text, so the values are compared trimmed and the width is checked
        // apart: 14 characters here, 3 for the row number, 6 for the client code before the dash
        // and 35 for the name.
        EXPECT_EQ(g->item(0, 3)->text().size(), 14);
        EXPECT_EQ(g->item(0, 0)->text(), "  1");
        EXPECT_EQ(g->item(0, 1)->text(), "M1");
        EXPECT_EQ(g->item(0, 2)->text(), "     1-" + QString("ROSSI MARIO").leftJustified(35));
        EXPECT_EQ(g->item(0, 6)->text().trimmed(), "480,00");
        EXPECT_EQ(g->item(0, 7)->text().trimmed(), "500,00");
        EXPECT_EQ(g->item(0, 8)->text().trimmed(), "490,00");
        EXPECT_EQ(g->item(0, 9)->text().trimmed(), "60,000");
        EXPECT_TRUE(btn(&s, "CmdRp(1)")->isVisibleTo(&s));
    }
}

TEST_F(CostoMedioTest, BandListsOnlyAveragesInsideIt)
{
    // Mandates whose average (gross, not cmmovpos) is 5, 10, 12, 15 and 16.
    const double costi[] = {5, 10, 12, 15, 16};
    for (int i = 0; i < 5; ++i) {
        const QString m = QStringLiteral("B%1").arg(i);
        mandato(m, {1});
        // Ten units bought for ten times the wanted average, with no expenses, make the average of
        // each mandate exactly the number in costi.
        mov(m, "VER", costi[i] * 10, 0, 10);
    }
    struct Caso {
        double d;
        bool percento;
        QStringList mandati;
    };
    // The deviation extends the band from 10 to one side only: 5 gives 10 to 15, -5 gives 5 to 10,
    // 10% gives 10 to 11 and 20% gives 10 to 12. Both ends belong to the band.
    const Caso casi[] = {
        {5, false, {"B1", "B2", "B3"}},
        {-5, false, {"B0", "B1"}},
        {10, true, {"B1"}},
        {20, true, {"B1", "B2"}},
    };
    for (const Caso& c : casi) EXPECT_EQ(listati(10, c.d, c.percento), c.mandati) << c.d << " " << c.percento;
}

// Averages that are exactly a band end in decimals but fall a hair outside it in binary
// (3000,30 / 300,03 and (100,10 + 200,20) / 30,03 are both 10; 10,1 + 0,2 is not quite 10,3):
// shown on the end, they are listed.
TEST_F(CostoMedioTest, BandEndsHoldAveragesShownOnThem)
{
    mandato("E1", {1});
    mov("E1", "VER", 3000.3, 0, 300.03);
    mandato("E2", {1});
    mov("E2", "VER", 100.1, 0, 10.01);
    mov("E2", "VER", 200.2, 0, 20.02);
    mandato("E3", {1});
    mov("E3", "VER", 103, 0, 10);
    struct Caso {
        double c, d;
        bool percento;
        QStringList mandati;
    };
    // The last case limits the tolerance from the other side: a band starting at 10,001 must leave
    // out an average of 10, so the allowance for rounding has to stay below 0,001.
    const Caso casi[] = {
        {10, 5, false, {"E1", "E2", "E3"}},   // from 10
        {5, 5, false, {"E1", "E2"}},          // up to 10
        {15, -5, false, {"E1", "E2", "E3"}},  // from 10 below 15
        {10.1, 0.2, false, {"E3"}},           // up to 10,3
        {5, 100, true, {"E1", "E2"}},         // 5 + 100% of 5
        {10.001, 1, false, {"E3"}},           // just above 10: out
    };
    for (const Caso& c : casi)
        EXPECT_EQ(listati(c.c, c.d, c.percento), c.mandati) << c.c << " " << c.d << " " << c.percento;
}

TEST_F(CostoMedioTest, GroupsByMandateAndHolderAndMovementTypes)
{
    // Two holders: listed twice with the same figures, under each name (BIANCHI first).
    mandato("CO", {1, 2});
    mov("CO", "VER", 1000, 0, 100);
    // A mandate whose units net to zero is never listed.
    mandato("ZE", {1});
    mov("ZE", "VER", 1000, 0, 100);
    // 100 units in and 100 out leave 0, and an average over the units left would have to divide by
    // that zero.
    mov("ZE", "PRE", 1000, 0, 100);
    // Switches count as money in and out; a reinvestment adds units only; sign N nothing.
    mandato("SW", {1});
    mov("SW", "SW+", 1000, 0, 100);
    mov("SW", "SW-", 200, 0, 20);
    // The amount of 999 is there to be noticed: if the reinvestment counted as money, the gross
    // would be 1799 and not 800.
    mov("SW", "REI", 999, 0, 20);
    mov("SW", "NEU", 5000, 0, 500);
    // Another product's mandate.
    mandato("AL", {1}, "0099");
    mov("AL", "VER", 1000, 0, 100);

    ParametriCostoMedio p = senzaBanda();
    const QList<RigaCostoMedio> r = CalcolaCostoMedio(p);
    // The two holders of CO and the one of SW make three rows; ZE has no units left and AL belongs
    // to another product.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].ragioneSociale, "BIANCHI ANNA");
    EXPECT_EQ(r[0].cliente, 2);
    EXPECT_EQ(r[1].ragioneSociale, "ROSSI MARIO");
    EXPECT_EQ(r[1].mandato, "CO");
    EXPECT_DOUBLE_EQ(r[0].costoMedio, r[1].costoMedio);
    EXPECT_EQ(r[2].mandato, "SW");
    EXPECT_DOUBLE_EQ(r[2].quote, 100);          // 100 - 20 + 20
    EXPECT_DOUBLE_EQ(r[2].lordo, 800);          // 1000 - 200
    EXPECT_DOUBLE_EQ(r[2].costoMedio, 8);
    EXPECT_EQ(r[2].progressivo, 3);
    // A zero difference shows a blank cell.
    EXPECT_DOUBLE_EQ(r[0].differenza, 0);
    EXPECT_EQ(CelleCostoMedio(r[0])[4], "");
    // cmmovpos: paid in over units bought (the reinvestment's units count as bought).
    p.soloPositivi = true;
    // The numerator is the 1000 of SW+ alone, without the 999 reinvested, over 100 + 20 units. The
    // switch out lowers neither of them.
    EXPECT_DOUBLE_EQ(CalcolaCostoMedio(p)[2].costoMedio, 1000.0 / 120);
}

TEST_F(CostoMedioTest, HomonymHoldersOfOneMandateAreTwoHoldersNotOne)
{
    // Client 3 has the same name as client 1. Grouping by name instead of by code would merge the
    // two holders and count each movement twice, giving 300 units and 3000 gross.
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (3, 'ROSSI MARIO')");
    mandato("HO", {1, 3});
    mov("HO", "VER", 1000, 0, 100);
    mov("HO", "VER", 500, 0, 50);
    ParametriCostoMedio p = senzaBanda();
    const QList<RigaCostoMedio> r = CalcolaCostoMedio(p);
    ASSERT_EQ(r.size(), 2);
    QList<qint32> clienti;
    for (const RigaCostoMedio& x : r) {
        clienti << x.cliente;
        EXPECT_DOUBLE_EQ(x.quote, 150) << "holder " << x.cliente;
        EXPECT_DOUBLE_EQ(x.lordo, 1500) << "holder " << x.cliente;
    }
    // Rows with equal names have no order that the test relies on, so the codes are sorted before
    // the comparison.
    std::sort(clienti.begin(), clienti.end());
    EXPECT_EQ(clienti, (QList<qint32>{1, 3}));
}

TEST_F(CostoMedioTest, OpenedOnAProductFromTheOpener)
{
    gCodProdotto = "0084";
    // Leftovers of an earlier choice of client and mandate; opening the window has to clear both,
    // as the end of the test checks.
    gCodCliente = 5;
    gCodMandato = "X";
    EleCMProdotto s;
    MostraEAttiva(&s, 0);
    EXPECT_EQ(box(&s, 1)->text(), "0084");
    // A product handed over by the opener can't be changed, so the focus starts on the value box.
    // The current price of 12 fills both the value and the cost.
    EXPECT_FALSE(box(&s, 1)->isEnabled());
    EXPECT_EQ(s.findChild<QLabel*>("DesMer")->text(), "FONDO PROVA");
    EXPECT_EQ(box(&s, 2)->text(), "12");
    EXPECT_EQ(box(&s, 3)->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), box(&s, 2));
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_TRUE(gCodMandato.isEmpty());
    EXPECT_FALSE(btn(&s, "CmdRp(1)")->isVisibleTo(&s));
}

TEST_F(CostoMedioTest, BoxesArePaddedAndReadInTheRegionalNotation)
{
    esempio();
    EleCMProdotto s;
    MostraEAttiva(&s, 0);
    Scrivi(box(&s, 1), "84", 0);
    box(&s, 2)->setFocus();
    // Leaving a box starts a check that finishes later, so the test runs the event loop until none
    // is pending; reading the text at once could still find "84".
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controlloInSospeso(); }));
    EXPECT_EQ(box(&s, 1)->text(), "0084");
    EXPECT_EQ(s.findChild<QLabel*>("DesMer")->text(), "FONDO PROVA");
    Scrivi(box(&s, 2), "12.5", 0);
    box(&s, 3)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.controlloInSospeso(); }));
    EXPECT_EQ(box(&s, 2)->text(), "12,5");
    EXPECT_DOUBLE_EQ(s.valoreAttuale(), 12.5);
    // A cost of 0,75 is read as 0,75 now: the band [0,75; 10,75] holds 8,167.
    Scrivi(box(&s, 3), "0,75", 0);
    Scrivi(box(&s, 4), "10", 0);
    QTest::mouseClick(btn(&s, "cmdElabora"), Qt::LeftButton);
    EXPECT_EQ(risposte.quanti(), 0);
    ASSERT_EQ(s.righe().size(), 1);
    // The value just typed is used, not the stored price of 12: 12,5 * 60 - 490 = 260, net because
    // gLordo is false.
    EXPECT_NEAR(s.righe()[0].differenza, (12.5 - 490.0 / 60) * 60, 1e-9);
}

TEST_F(CostoMedioTest, ComputationRequiresAProductAndPositiveValues)
{
    esempio();
    struct Caso {
        QString prodotto, valore, costo, scostamento;
        int errore;
        QString testo;
    };
    // The error number matches the box at fault: 1 product, 2 value, 3 cost, 4 deviation. Each row
    // spoils one box and leaves the others valid.
    const Caso casi[] = {
        {"", "12", "8", "5", 1, "PRODOTTO NON CODIFICATO"},
        {"ABC", "12", "8", "5", 1, "PRODOTTO NON CODIFICATO"},
        {"0084", "0", "8", "5", 2, "INDICARE UN VALORE POSITIVO"},
        {"0084", "12", "abc", "5", 3, "INDICARE UN VALORE POSITIVO"},
        {"0084", "12", "-3", "5", 3, "INDICARE UN VALORE POSITIVO"},
        {"0084", "12", "8", "x", 4, "SCOSTAMENTO NON VALIDO"},
    };
    for (const Caso& c : casi) {
        risposte.azzera();
        risposte.rispondiDefault(true);
        EleCMProdotto s;
        // Boxes are filled directly and elabora is called without showing the window, so the
        // checks tested are those of the computation and not those made on leaving a box.
        box(&s, 1)->setText(c.prodotto);
        box(&s, 2)->setText(c.valore);
        box(&s, 3)->setText(c.costo);
        box(&s, 4)->setText(c.scostamento);
        s.elabora();
        ASSERT_TRUE(risposte.mostrato(c.testo)) << c.prodotto.toStdString() << c.costo.toStdString();
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.errore));
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        // The worked example would give a row for 12, 8 and 5, so an empty list shows that the
        // computation was stopped.
        EXPECT_TRUE(s.righe().isEmpty());
    }
}

TEST_F(CostoMedioTest, ListIsPrintedToPdfThroughCmxProd)
{
    esempio();
    mandato("M2", {2});
    mov("M2", "VER", 900, 0, 100);
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    const QByteArray rpt = Sorgente("reports/CmxProd.rpt");
    ASSERT_FALSE(rpt.isEmpty());
    dati.scrivi("report/CmxProd.rpt", rpt);
    CaricaTabellaModuli();
    gTipoStampa = "V";
    const QString pdf = dati.radice() + "cmx.pdf";
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();

    gLordo = false;
    gCodProdotto = "0084";
    EleCMProdotto s;
    MostraEAttiva(&s, 0);
    Scrivi(box(&s, 3), "8", 0);
    // The band 8 to 10 holds both mandates: M1 at 490 / 60 = 8,167 and M2 at 900 / 100 = 9.
    Scrivi(box(&s, 4), "2", 0);
    QTest::mouseClick(btn(&s, "cmdElabora"), Qt::LeftButton);
    ASSERT_EQ(s.righe().size(), 2);
    QTest::mouseClick(btn(&s, "CmdRp(1)"), Qt::LeftButton);
    // Printing goes through the work database: one heading in PrtTesta and a row of PrtCorpo for
    // each listed line. These are checked before the PDF text, so a failure tells whether the data
    // or the printed page is wrong.
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "0084");
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo7 FROM PrtTesta").toString(), "0");
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM PrtCorpo").toInt(), 2);
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CNumero3 FROM PrtCorpo WHERE CCampo2 = 'M1'").toDouble(), 490);
    const QString testo = TestoPdf(pdf);
    EXPECT_TRUE(testo.contains("ROSSI MARIO")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("BIANCHI ANNA"));
    EXPECT_TRUE(testo.contains("8,167"));
    EXPECT_TRUE(testo.contains("490,00"));
    // The output path and the print engine are not tied to this test's objects, so both are
    // released here for the tests that follow.
    ImpostaUscitaPdf(QString());
    PECloseEngine();
}
