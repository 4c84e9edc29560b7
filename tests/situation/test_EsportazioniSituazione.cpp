// The situation handed to the spreadsheet program: the grid's cells, the pie data or the pie
// panel, and the client's own workbook.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "app/ProgrammiEsterni.h"
#include "app/Utilita.h"
#include "platform/ui/FlexGrid.h"
#include "situation/EsportazioniSituazione.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "situation/ui/SitCliente.h"
#include "support/ProgrammiRegistrati.h"
#include "support/FileDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

// Client 42 holds M1 on PA (shares) and M2 on PTIT (bonds), both categories of total group 1.
struct EsportazioniTest : SituazioneTest {
    RispostaScriptata risposte;
    ProgrammiRegistrati programmi;
    std::unique_ptr<SitCliente> sc;
    // Taken when the fixture is built, before SetUp() points the three folders at the test's own
    // directory, so that TearDown() can restore them.
    QString fogliPrima = gDirFogli, tempPrima = gDirTemp, lavoroPrima = gDirLavoro;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        ImpostaOggi(QDate(2025, 3, 15));
        gNumErrore = 0;
        gAncheChiusi = false;
        gDirTemp = dati.radice() + "temp/";
        gDirLavoro = dati.radice() + "lav/";
        gDirFogli = dati.radice() + "fogli/";
        for (const QString& d : {gDirTemp, gDirLavoro, gDirFogli}) QDir().mkpath(d);
        dati.ini("APPLICATIVI", "Excel", "/usr/bin/calc");
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (42, 'ROSSI MARIO')");
        // The last value of each category is its total group, and the number of groups in use
        // decides between pie data and panel. Shares and bonds share group 1; LIQ stands alone in
        // group 2 and has no mandate until a test adds one.
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale) VALUES ('AZI', 'N', '1'), ('OBB', 'T', '1'),"
               " ('LIQ', 'N', '2')");
        mandato("M1", "PA", 42);
        mandato("M2", "PTIT", 42);
        reale("M1", dt(2024, 2, 1), "VER", 1000, 100);
        reale("M2", dt(2024, 3, 1), "VER", 500, 500);
        prezzo("PA", dt(2024, 1, 1), 10);
        prezzo("PA", dt(2024, 12, 31), 12);
        prezzo("PTIT", dt(2024, 1, 1), 1.02);
    }
    void TearDown() override
    {
        // The screen is destroyed before the folders and dates it works with are put back.
        sc.reset();
        ImpostaOggi(QDate());
        gDirFogli = fogliPrima;
        gDirTemp = tempPrima;
        gDirLavoro = lavoroPrima;
        gDataDa = gDataA = 0;
        SituazioneTest::TearDown();
    }
    // Sets the client and the period before building the screen, which reads them from the
    // globals. Tests that need other data or mandates insert them before this call.
    void apri()
    {
        gCodCliente = 42;
        gDataDa = dt(2024, 1, 1);
        gDataA = dt(2024, 12, 31);
        sc = std::make_unique<SitCliente>();
        MostraEAttiva(sc.get(), 3);
        ASSERT_TRUE(sc->stato().situazionePronta);
    }
    // Runs a menu entry by its name, taking the same path as a user's choice.
    void voce(const char* nome) { sc->voce(QLatin1String(nome))->trigger(); }
};

TEST_F(EsportazioniTest, GridExportHoldsEveryCellAndOpensTheFile)
{
    apri();
    voce("Msc_ExpExl");
    const QString file = gDirTemp + "expsxc42.csv";
    const QByteArray atteso = FileSorgente("tests/situation/golden/expsxc42.csv");
    // Without this check an absent golden text would equal an export that wrote nothing.
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(ContenutoFile(file).toStdString(), atteso.toStdString());
    // One line per grid row, each cell followed by ";".
    const FlexGrid* g = sc->griglia()->grid1();
    const QList<QByteArray> righe = ContenutoFile(file).split('\n');
    // The last line also ends with a newline, so the split yields one empty piece more than there
    // are rows.
    EXPECT_EQ(righe.size() - 1, g->Rows());
    // The separator follows the last cell too, so a line has as many ";" as columns and not one
    // fewer.
    EXPECT_EQ(righe.first().count(';'), g->Cols());
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, "/usr/bin/calc");
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList({file}));
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EsportazioniTest, AGridFileHeldOpenIsToldAndNothingStarts)
{
    apri();
    const QString file = gDirTemp + "expsxc42.csv";
    // An older export and a lock file beside it, as when the spreadsheet program still has the
    // file open. The old text must survive, so the lock has to be noticed before the file is
    // opened for writing.
    dati.scrivi("temp/expsxc42.csv", "VECCHIO");
    dati.scrivi("temp/.~lock.expsxc42.csv#", "x");
    risposte.poi(MbRisposta::Ok, "Il file " + file + " è in uso");
    voce("Msc_ExpExl");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(ContenutoFile(file), "VECCHIO");
    EXPECT_TRUE(programmi.avvii().isEmpty());
}

TEST_F(EsportazioniTest, OnePieWritesThePieDataElseThePanelShows)
{
    apri();
    // A single total group is what lets the pie go out as data. With two groups the same menu
    // entry shows the panel instead.
    ASSERT_EQ(sc->griglia()->dati().gruppi.size(), 1u);
    voce("Mu_torta");
    const QString csv = gDirLavoro + "torta.csv";
    const QByteArray atteso = FileSorgente("tests/situation/golden/torta.csv");
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(ContenutoFile(csv).toStdString(), atteso.toStdString());
    ASSERT_EQ(programmi.avvii().size(), 1);
    // The data file comes first and the workbook that draws the pie second.
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList({csv, gDirLavoro + "torta.xls"}));
    EXPECT_FALSE(sc->griglia()->pctTorta()->isVisible());

    // "TORTAEXCEL" 1: always the panel, the base disabled until its "&USCITA".
    dati.ini("PARAMETRI", "TORTAEXCEL", "1");
    voce("Mu_torta");
    EXPECT_TRUE(sc->griglia()->pctTorta()->isVisible());
    EXPECT_FALSE(sc->findChild<QWidget*>("pctBase")->isEnabled());
    Clicca(sc->griglia()->cmdNtorta());
    EXPECT_FALSE(sc->griglia()->pctTorta()->isVisible());
    EXPECT_TRUE(sc->findChild<QWidget*>("pctBase")->isEnabled());
    // Still the one start from the first half of the test: showing the panel launches nothing.
    EXPECT_EQ(programmi.avvii().size(), 1);
}

TEST_F(EsportazioniTest, TwoTotalGroupsShowThePanel)
{
    // 100 units at 2 give the client a balance of 200 in LIQ, and with it a second total group.
    // This has to be in place before the screen values the client.
    mandato("M3", "PLIQ", 42);
    reale("M3", dt(2024, 4, 1), "VER", 200, 100);
    prezzo("PLIQ", dt(2024, 1, 1), 2);
    apri();
    ASSERT_EQ(sc->griglia()->dati().gruppi.size(), 2u);
    voce("Mu_torta");
    EXPECT_TRUE(sc->griglia()->pctTorta()->isVisible());
    EXPECT_FALSE(QFile::exists(gDirLavoro + "torta.csv"));
    EXPECT_TRUE(programmi.avvii().isEmpty());
}

TEST_F(EsportazioniTest, ClientSheetIsMadeOnlyAfterYes)
{
    apri();
    // The client code is padded to six digits, so 42 becomes XK000042.
    const QString foglio = gDirFogli + "XK000042.xls";
    // Refusing must leave no trace, neither file nor program. The second round then meets the same
    // question, because the sheet is still absent.
    risposte.poi(MbRisposta::No, "FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?");
    voce("MuSchXls");
    EXPECT_FALSE(QFile::exists(foglio));
    EXPECT_TRUE(programmi.avvii().isEmpty());
    risposte.poi(MbRisposta::Yes, "LO VUOI CREARE?");
    voce("MuSchXls");
    // Stops the test if the second question did not come, since the checks below index its entry
    // in the list.
    ASSERT_EQ(risposte.quanti(), 2);
    EXPECT_TRUE(risposte.mostrati()[1].titolo.endsWith(" -FOGLIO CLIENTE"));
    EXPECT_EQ(risposte.mostrati()[1].icona, MbIcona::Domanda);
    EXPECT_TRUE(QFile::exists(foglio));
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList({foglio}));
}

TEST(RigheDatiTorta, ManyCategoriesNeedNoFillerAndTheGridPartStopsAtTheTotals)
{
    StatoSituazione s;
    GrigliaSituazioneDati d;
    // Column 1 holds the product, and the first two columns are fixed. Of the three columns this
    // leaves one, the balance, to be written after the product.
    d.layout.colonnaProdotto = 1;
    d.layout.codici = {0, 2, 10};
    d.layout.colonneFisse = 2;
    GruppoTotaleSituazione g;
    g.lettera = "1";
    g.saldo = 2200;
    d.gruppi.push_back(g);
    for (int i = 0; i < 22; ++i) {
        CategoriaSituazione c;
        c.categoria = QStringLiteral("C%1").arg(i);
        c.lettera = "1";
        c.saldo = 100;
        d.categorie.push_back(c);
    }
    // Row 0 is the header. The first product row must be written, and the row "totale" ends the
    // grid part, so the product after the "=====" row must not appear although it looks like any
    // other.
    const QList<QStringList> griglia{{"N", "PRODOTTO", "SALDO"},
                                     {" 1", "PA - AZIONARIO MOLTO LUNGO E TAGLIATO", "1.100,00"},
                                     {"  ", "totale", "x"},
                                     {" 2", "=====", "y"},
                                     {" 3", "PB - DOPO", "z"}};
    // The function gets its cells through a callback, so a plain list can stand in for the grid
    // and no screen or database is needed. The client's name is passed with blanks around it to
    // show that it is trimmed.
    const QStringList r = RigheDatiTorta(s, d, 7, " NOME ", int(griglia.size()), 3,
                                         [&](int i, int c) { return griglia[i][c]; });
    // 9 fixed lines and 22 categories: past line 30, no blank line; each share 100 / 2200.
    ASSERT_EQ(r.size(), 9 + 22 + 1);
    EXPECT_EQ(r[0], "  Cliente    ;  7   ;NOME");
    // The last category sits at 9 + 21 = 30, and its share is 10000 / 2200 = 4.545..., rounded to
    // 4.55.
    EXPECT_EQ(r[30], "C21;;" + TestoDelValore(QVariant(Arrotonda(100.0 * 100 / 2200, 2))));
    // The product cut at 23 characters, after its first "-"; the saldo; the non-fixed columns.
    EXPECT_EQ(r[31], " AZIONARIO MOLTO LU;1.100,00;1.100,00;");
}

} // namespace
