// The client situation screen: its load on a client or without one, the client and period
// boxes with their checks, the options it remembers, the export rows, the menus and the start
// of the personalisation program.
#include "situation/FixtureSituazione.h"

#include "app/BlocchiLavoro.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "clients/Layout.h"
#include "clients/ListaClienti.h"
#include "mandates/Transitorio.h"
#include "platform/Profilo.h"
#include "platform/ui/Schermo.h"
#include "situation/CaricamentoSituazione.h"
#include "platform/ui/FlexGrid.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "pensions/ui/Pensioni.h"
#include "situation/ui/SitCliente.h"
#include "support/GuastoIstruzione.h"
#include "support/ModaleScriptata.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"
#include "app/Stampe.h"
#include "platform/ui/MotoreStampa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QTableView>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>

#include <memory>

namespace {

void giri(int n = 3)
{
    for (int i = 0; i < n; ++i) QApplication::processEvents();
}

// Client 10 (group 5, pairing 3) holds M1 on PA with two payments; client 11 has neither group
// nor pairing and holds M2; clients 12 and 13 share the name's first word "VERDI".
struct SitClienteTest : SituazioneTest {
    RispostaScriptata risposte;
    std::unique_ptr<SitCliente> sc;
    int funzionePrima = gCodFunzione, periodoPrima = gPeriodoDefault, periodo = gPeriodo;
    int valutazioni = 0;  // valuations started on the screen
    int estrazioni = 0;   // extractions started on the screen

    void SetUp() override
    {
        SituazioneTest::SetUp();
        ImpostaOggi(QDate(2025, 3, 15));
        gCodFunzione = 0;
        gCodCliente = 0;
        gDataDa = gDataA = 0;
        gPeriodoDefault = 4;
        gNumErrore = 0;
        gAncheChiusi = false;
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliAbbinamento) VALUES"
               " (10, 'ROSSI MARIO', '5', 3), (11, 'BIANCHI LUCA', '', 0), (12, 'VERDI ANNA', '', 0),"
               " (13, 'VERDI PAOLO', '', 0)");
        mandato("M1", "PA");
        mandato("M2", "PA", 11);
        reale("M1", dt(2024, 2, 1), "VER", 1000, 100);
        reale("M1", dt(2024, 8, 1), "VER", 500, 50);
        reale("M2", dt(2024, 3, 1), "VER", 700, 70);
        prezzo("PA", dt(2024, 1, 1), 10);
        prezzo("PA", dt(2025, 3, 1), 12);
    }
    void TearDown() override
    {
        sc.reset();
        ImpostaOggi(QDate());
        gCodFunzione = funzionePrima;
        gPeriodoDefault = periodoPrima;
        gPeriodo = periodo;
        gDataDa = gDataA = 0;
        SituazioneTest::TearDown();
    }
    // Creates the screen (its load runs) and counts the computations it starts from then on.
    void crea()
    {
        sc = std::make_unique<SitCliente>();
        GanciSituazione& g = sc->stato().ganci;
        g.inizioAttesa = [prima = g.inizioAttesa, this] {
            ++valutazioni;
            if (prima) prima();
        };
        g.clienteEstratto = [prima = g.clienteEstratto, this] {
            ++estrazioni;
            if (prima) prima();
        };
    }
    void apri()
    {
        crea();
        MostraEAttiva(sc.get(), 3);
    }
    QString box(int i) const { return sc->txt(i)->text(); }
    QStringList date() const
    {
        QStringList r;
        for (int i = 3; i <= 8; ++i) r << box(i);
        return r;
    }
    bool visibile(const char* voce) const
    {
        QAction* a = sc->voce(QString::fromLatin1(voce));
        EXPECT_NE(a, nullptr) << voce;
        return a && a->isVisible();
    }
    int righeFinti() const { return gDbLavoro.Valore("SELECT COUNT(*) FROM MovimentiFinti").toInt(); }
    int righeLavoro() const { return gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente").toInt(); }
    // Gives the box the focus, lets the check of the box left run, then types in its place.
    void scrivi(int i, const QString& t)
    {
        sc->txt(i)->setFocus();
        giri(4);
        Scrivi(sc->txt(i), t, 2);
    }
    // The window system gives the screen back its activation after a screen shown over it.
    void riattiva() { Attiva(sc.get(), 3); }
    // Types the text and leaves the box: one typed full has moved on by itself.
    void immetti(int i, const QString& t)
    {
        scrivi(i, t);
        if (t.size() < sc->txt(i)->maxLength()) Lascia(sc->txt(i), 4);
        giri(4);
    }
    QWidget* fuoco() const { return QApplication::focusWidget(); }
};

const char* const kVociCliente[] = {
    "Msc_Pensione", "Msc_chkPort",   "Msc_ECCliente", "Msc_ECAbbin", "Msc_ECTeam",   "Msc_DMCliente",
    "Msc_DMAbbin",  "Msc_DMTeam",    "Msc_abbin",     "Msc_team",    "Msc_SitAnnua", "MuEspSaldi",
    "MuSchXls",     "Msc_scheda",    "Msc_Storico",   "Msc_Varie",   "Msc_PrtManProd", "Msc_TipoEC",
    "Msc_PrtBuoniCattivi"};

} // namespace

// ---- Load -------------------------------------------------------------------------------------

TEST_F(SitClienteTest, OpenedWithAClientTheBoxesFollowThePeriodOptionOrTheOpenersDates)
{
    struct Caso {
        const char* nome;
        int dataDa, dataA, periodo;
        QStringList attese;
    };
    const QList<Caso> casi{
        {"from-date 0: the option (1/1 of the year)", 0, dt(2024, 6, 30), 2,
         {"01", "01", "2024", "30", "06", "2024"}},
        {"from-date 2 counts as none", 2, dt(2024, 6, 30), 1, {"01", "07", "2023", "30", "06", "2024"}},
        {"from-date above 2: the opener's dates", dt(2023, 3, 5), dt(2024, 6, 30), 2,
         {"05", "03", "2023", "30", "06", "2024"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = 10;
        gDataDa = c.dataDa;
        gDataA = c.dataA;
        gPeriodoDefault = c.periodo;
        valutazioni = estrazioni = 0;
        apri();
        EXPECT_EQ(date(), c.attese);
        EXPECT_EQ(box(1), "10");
        EXPECT_EQ(box(2), "ROSSI MARIO");
        EXPECT_FALSE(sc->txt(1)->isEnabled());
        EXPECT_FALSE(sc->txt(2)->isEnabled());
        EXPECT_TRUE(sc->windowTitle().startsWith("SIT.MANDATI  (da altra funzione)")) << sc->windowTitle().toStdString();
        // The first activation extracted and valued the period.
        EXPECT_EQ(estrazioni, 1);
        EXPECT_EQ(sc->stato().dataValutazione, c.dataA);
        EXPECT_EQ(righeFinti(), 1);
        EXPECT_TRUE(sc->stato().situazionePronta);
        EXPECT_TRUE(visibile("Msc_ECCliente"));
        sc.reset();
    }
}

TEST_F(SitClienteTest, OpenedWithoutAClientHidesEveryClientMenuAndValuesNothing)
{
    gDataA = 0;
    apri();
    EXPECT_EQ(sc->windowTitle(), "SIT. MANDATI   | Tipo: TUTTO | ");
    EXPECT_TRUE(sc->txt(1)->isEnabled());
    EXPECT_TRUE(sc->txt(2)->isEnabled());
    EXPECT_TRUE(sc->windowState() & Qt::WindowMaximized);
    for (const char* v : kVociCliente) EXPECT_FALSE(visibile(v)) << v;
    EXPECT_FALSE(sc->cmdSquad()->isVisible());
    EXPECT_FALSE(sc->cmdEspSaldi()->isVisible());
    EXPECT_EQ(valutazioni, 0);
    EXPECT_EQ(righeLavoro(), 0);
    EXPECT_EQ(righeFinti(), 0);
    EXPECT_FALSE(sc->stato().situazionePronta);
    // The valuation date proposed is the latest price date (today when UltIndOggi is "N").
    EXPECT_EQ(QStringList(date().mid(3)), QStringList({"01", "03", "2025"}));
    // Visit boxes: today, black.
    EXPECT_EQ(box(9) + box(10) + box(11), "15032025");
    EXPECT_EQ(sc->txt(9)->palette().color(QPalette::Text), QColor(Qt::black));
    // At least the design size, more when its layout needs it, and still inside a 1366x768 screen.
    EXPECT_GE(sc->minimumWidth(), PixelDaTwips(9630));
    EXPECT_EQ(sc->minimumHeight(), PixelDaTwips(4700));
    EXPECT_LE(sc->minimumWidth(), 1366);
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    // The keys of the hidden entries do nothing (no screen, no message); F7 still swaps.
    ModaleScriptata nessuna;
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12})
        QTest::keyClick(sc.get(), k);
    giri();
    EXPECT_EQ(risposte.quanti(), 0);
    const QString valuta = gValutaBase;
    QTest::keyClick(sc.get(), Qt::Key_F7);
    EXPECT_NE(gValutaBase, valuta);
    riattiva();
    QTest::keyClick(sc.get(), Qt::Key_F7);
    EXPECT_EQ(gValutaBase, valuta);
}

// Another copy of the program with the situation open (its lock file held): this copy's screen
// says so, closes at once and leaves the shared work tables as the other copy has them.
TEST_F(SitClienteTest, WhileAnotherCopyHoldsTheSituationTheScreenDoesNotOpenNorTouchItsTables)
{
    esegui("INSERT INTO MovimentiFinti (FinCodice, FinMandato) VALUES (1, 'DELL''ALTRA')");
    QLockFile altraCopia(FileBloccoLavoro(FamigliaLavoro::Situazione));
    ASSERT_TRUE(altraCopia.tryLock(0));
    gCodCliente = 10;
    gDataA = dt(2024, 6, 30);
    risposte.poi(MbRisposta::Ok, "SITUAZIONE CLIENTE GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA");
    crea();
    sc->show();
    giri(4);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_FALSE(sc->isVisible());
    EXPECT_EQ(sc->result(), QDialog::Rejected);
    EXPECT_EQ(estrazioni + valutazioni, 0);
    EXPECT_EQ(righeFinti(), 1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT FinMandato FROM MovimentiFinti").toString(), "DELL'ALTRA");
    sc.reset();

    // Once the other copy has closed it, the situation opens and values the client.
    altraCopia.unlock();
    gCodCliente = 10;
    apri();
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(estrazioni, 1);
    EXPECT_TRUE(sc->stato().situazionePronta);
}

TEST_F(SitClienteTest, GroupAndPairingShowTheirLabelsAndEntriesOnlyWhenTheClientHasThem)
{
    struct Caso {
        qint32 cliente;
        QString gruppo, abbinamento;
        bool voci;
    };
    for (const Caso& c : {Caso{10, "5", "3", true}, Caso{11, "", "", false}}) {
        SCOPED_TRACE(c.cliente);
        gCodCliente = c.cliente;
        apri();
        EXPECT_EQ(sc->lbTeam()->text(), c.gruppo);
        EXPECT_EQ(sc->lbAbbin()->text(), c.abbinamento);
        for (const char* v : {"Msc_ECTeam", "Msc_DMTeam", "Msc_team", "Msc_ECAbbin", "Msc_DMAbbin", "Msc_abbin"})
            EXPECT_EQ(visibile(v), c.voci) << v;
        // The client's own entries are there either way.
        for (const char* v : {"Msc_TipoEC", "Msc_Pensione", "Msc_chkPort", "Msc_scheda", "Msc_Varie"})
            EXPECT_TRUE(visibile(v)) << v;
        sc.reset();
    }
}

TEST_F(SitClienteTest, TheJointHoldersListAndItsButtonFollowTheSharedMandates)
{
    gCodCliente = 11;
    apri();
    EXPECT_FALSE(sc->cmdSquad()->isVisible());
    sc.reset();
    // M1 gets a second holder: both holders are listed, code right-aligned in 6.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 12, 0)");
    gCodCliente = 10;
    apri();
    EXPECT_TRUE(sc->cmdSquad()->isVisible());
    ASSERT_EQ(sc->listSquad()->count(), 2);
    EXPECT_EQ(sc->listSquad()->item(0)->text(), "    10 - ROSSI MARIO");
    EXPECT_EQ(sc->listSquad()->item(1)->text(), "    12 - VERDI ANNA");
}

TEST_F(SitClienteTest, ChiusiAndMarriageAreWrittenAndFoundAgainAtTheNextLoad)
{
    apri();
    EXPECT_FALSE(sc->checkClose()->isChecked());
    EXPECT_FALSE(sc->chkMarry()->isChecked());
    Clicca(sc->checkClose());
    Clicca(sc->chkMarry());
    EXPECT_TRUE(gAncheChiusi);
    EXPECT_TRUE(gMarriage);
    EXPECT_EQ(LeggiIni(gIniProgramma, "PARAMETRI", "sXcChiusi"), "1");
    EXPECT_EQ(LeggiIni(gIniProgramma, "PARAMETRI", "sXcMarry"), "1");
    // Without a client neither option computes.
    EXPECT_EQ(valutazioni, 0);
    sc.reset();
    gAncheChiusi = false;
    apri();
    EXPECT_TRUE(sc->checkClose()->isChecked());
    EXPECT_TRUE(sc->chkMarry()->isChecked());
    EXPECT_TRUE(gAncheChiusi);
    Clicca(sc->checkClose());
    EXPECT_EQ(LeggiIni(gIniProgramma, "PARAMETRI", "sXcChiusi"), "0");
}

TEST_F(SitClienteTest, NetOrGrossValuesAgainAndMarriageExtractsAgain)
{
    gCodCliente = 10;
    apri();
    ASSERT_EQ(estrazioni, 1);
    valutazioni = estrazioni = 0;
    sc->combo1()->setFocus();
    giri();
    sc->combo1()->setCurrentIndex(1);
    emit sc->combo1()->activated(1);
    EXPECT_TRUE(gLordo);
    EXPECT_EQ(gNettoLordo, "L");
    EXPECT_EQ(valutazioni, 1);
    EXPECT_EQ(estrazioni, 0);
    // The choice is not remembered in the ini.
    EXPECT_EQ(LeggiIni(gIniProgramma, "PARAMETRI", "NettoLordo"), "");
    Clicca(sc->chkMarry());
    EXPECT_EQ(estrazioni, 1);
}

TEST_F(SitClienteTest, AFolderWithoutTheExportTableGetsItWithItsThirtyFiveRows)
{
    esegui("DROP TABLE dati.TabProdExpo");
    esegui("INSERT INTO dati.TabCategorie (Codice, BuoniCattivi) VALUES ('AZI', '5'), ('ESC', '0'), ('OBB', '2')");
    crea();
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabProdExpo").toInt(), 35);
    EXPECT_EQ(gDbOperativo.Valore("SELECT Codice FROM dati.TabProdExpo WHERE Riga = 8").toString(), "0084");
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabProdExpo WHERE Colonna = 26").toInt(), 35);
    const StatoSituazione& s = sc->stato();
    ASSERT_EQ(s.righeProdottiExpo.size(), 56);
    EXPECT_EQ(s.righeProdottiExpo[53], "0043");
    EXPECT_EQ(s.righeProdottiExpo[1], "");
    // The categories of a class above "0" from row 401.
    EXPECT_EQ(s.righeCategorieExpo, QStringList({"AZI", "OBB"}));
    EXPECT_EQ(s.primaRigaCategorie, 401);
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga FROM dati.TabCategExpo WHERE Codice = 'OBB'").toInt(), 402);
    EXPECT_EQ(s.espImportiLista2.size(), size_t(56));
    sc.reset();
    // A table of its own is read as it stands.
    esegui("DELETE FROM dati.TabProdExpo");
    esegui("INSERT INTO dati.TabProdExpo (Codice, Riga, Colonna) VALUES ('PA', 3, 26), ('PB', 60, 26), ('PX', 0, 26)");
    crea();
    EXPECT_EQ(sc->stato().righeProdottiExpo.size(), 61);
    EXPECT_EQ(sc->stato().righeProdottiExpo[3], "PA");
    EXPECT_EQ(sc->stato().righeProdottiExpo[60], "PB");
    EXPECT_EQ(sc->stato().righeProdottiExpo[8], "");
    EXPECT_EQ(sc->stato().primaRigaCategorie, 401);
}

TEST_F(SitClienteTest, AfterTheMainWindowTheFirstValuationTakesTheOpenersWorkingTable)
{
    // The control screen left its own working copy: one payment of 300 on M1.
    esegui("DELETE FROM main.MovCkPersCli");
    movimentoIn("main.MovCkPersCli", "M1", dt(2024, 4, 1), "VER", 300, 30);
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES"
                                  " ('TEL', 'TELEFONARE', 255), ('VIS', 'VISITARE', 0)"));
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (10, 'VIS', ' '),"
                                  " (10, 'TEL', 'S'), (11, 'TEL', ' ')"));
    gCodFunzione = 70;
    gTabTransitorio = "MovCkPersCli";
    gCodCliente = 10;
    gDataDa = dt(2024, 1, 1);
    gDataA = dt(2024, 12, 31);
    apri();
    EXPECT_EQ(estrazioni, 0);
    EXPECT_EQ(righeLavoro(), 0);
    ASSERT_EQ(righeFinti(), 1);
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT FinQuote FROM MovimentiFinti").toDouble(), 30);
    // The client's live interventions only.
    EXPECT_TRUE(sc->tdbGrid1()->isVisible());
    ASSERT_EQ(sc->tdbGrid1()->model()->rowCount(), 1);
    EXPECT_EQ(sc->tdbGrid1()->model()->index(0, 0).data().toString(), "VIS");
    // Code and description show; the colour only paints the row.
    EXPECT_FALSE(sc->tdbGrid1()->isColumnHidden(1));
    EXPECT_TRUE(sc->tdbGrid1()->isColumnHidden(2));
    // The next extraction is the screen's own again.
    Clicca(sc->chkMarry());
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT FinQuote FROM MovimentiFinti").toDouble(), 150);
}

TEST_F(SitClienteTest, TheCaptionTellsTheIndexDateTheLastVisitTheListTypeAndTheRisk)
{
    dati.ini("PARAMETRI", "UltIndOggi", "N", true);
    esegui("UPDATE dati.Clienti SET CliRischio = 'A', CliRischioData = ? WHERE CliCodice = 10", {dt(2024, 2, 5)});
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.VisiteN (VsCliente, VsData) VALUES (10, ?), (10, ?)",
                                  {dt(2024, 11, 3), dt(2025, 1, 10)}));
    gTipoEC[0] = "BASE";
    gNomeLayout = "MIO";
    gCodCliente = 10;
    apri();
    EXPECT_EQ(sc->windowTitle(), "SIT.MANDATI  (da altra funzione) indici al 01/03/25 - ultima visita  10/01/2025"
                                 "   | Tipo: BASE | MIO | Risc.= A - 05/02/24");
    // Shown again, the caption keeps one list-type part.
    gNomeClienteSquadra = "VERDI ANNA";
    sc->MostraDatiCliente();
    EXPECT_EQ(sc->windowTitle(), "SIT.MANDATI  (da altra funzione) indici al 01/03/25 - ultima visita  10/01/2025"
                                 "   | Tipo: BASE | MIO | Sqd.= VERDI ANNA | Risc.= A - 05/02/24");
    // A risk without its date leaves the date blank.
    gNomeClienteSquadra.clear();
    gCliente.CliRischioData = 0;
    sc->MostraDatiCliente();
    EXPECT_EQ(sc->windowTitle(), "SIT.MANDATI  (da altra funzione) indici al 01/03/25 - ultima visita  10/01/2025"
                                 "   | Tipo: BASE | MIO | Risc.= A - ");
    gNomeLayout.clear();
}

// The situation grid is filled by the valuation of the first activation; its panels float over
// the base panel; F7 writes its amounts again in the other currency.
TEST_F(SitClienteTest, TheSituationGridShowsTheValuation)
{
    esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
    gCodCliente = 10;
    apri();
    GrigliaSituazioneVista* g = sc->griglia();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->grid1()->isVisible());
    EXPECT_EQ(g->testoCella(1, 2), "AZI");
    EXPECT_EQ(g->testoCella(2, 1), "M1  ");
    EXPECT_EQ(g->testoCella(2, 10), "      1.800,00");  // 150 units at 12
    // Every shown column at least as wide as its heading (the layout's 1100 twips cut "COSTO MED").
    const QHeaderView* testa = g->grid1()->horizontalHeader();
    for (int c = 0; c < g->grid1()->Cols(); ++c)
        if (g->grid1()->columnWidth(c) > 1)
            EXPECT_GE(g->grid1()->columnWidth(c), testa->sectionSizeHint(c)) << c << " " << g->testoCella(0, c).toStdString();
    EXPECT_TRUE(sc->voce("Msc_layout")->isEnabled());
    EXPECT_TRUE(sc->voce("Msc_ECCliente")->isEnabled());
    EXPECT_EQ(g->pctNoteMand()->parentWidget(), sc.get());
    const QString prima = gValutaBase;
    QTest::keyClick(sc.get(), Qt::Key_F7);
    EXPECT_EQ(g->testoCella(2, 10), FormattaImporto(1800, 14));
    EXPECT_EQ(g->testoCella(2, 10), "     3.485.286");
    gValutaBase = prima;
}

TEST_F(SitClienteTest, TheGridPlaceStaysHiddenUntilAGridFillsItAndF7RefillsIt)
{
    gCodCliente = 10;
    crea();
    int riempimenti = 0;
    MostraEAttiva(sc.get(), 3);
    // The first activation's fill: no category, so no row to show.
    EXPECT_FALSE(sc->griglia()->grid1()->isVisible());
    sc->postoGriglia()->hide();
    sc->impostaRiempiGriglia([&] { ++riempimenti; });
    sc->ElaboraSituazione(false);
    EXPECT_EQ(riempimenti, 1);
    EXPECT_TRUE(sc->postoGriglia()->isVisible());
    EXPECT_FALSE(sc->msgAspetta()->isVisible());
    const QString prima = gValutaBase;
    QTest::keyClick(sc.get(), Qt::Key_F7);
    EXPECT_NE(gValutaBase, prima);
    EXPECT_EQ(riempimenti, 2);
    ASSERT_NE(sc->findChild<QDialog*>("EspMonB"), nullptr);
    riattiva();
    QTest::keyClick(sc.get(), Qt::Key_F7);
    EXPECT_EQ(gValutaBase, prima);
    riattiva();
    // A panel that takes the keys while shown: Enter does not move between the boxes.
    QWidget pannello(sc.get());
    sc->aggiungiPannello(&pannello, false);
    pannello.show();
    sc->txt(6)->setFocus();
    giri();
    QTest::keyClick(sc->txt(6), Qt::Key_Return);
    giri();
    EXPECT_EQ(fuoco(), sc->txt(6));
    pannello.hide();
    QTest::keyClick(sc->txt(6), Qt::Key_Return);
    giri();
    EXPECT_EQ(fuoco(), sc->txt(7));
}

TEST_F(SitClienteTest, AFailedExtractionNeverShowsTheLastClientsGridUnderTheNextClient)
{
    esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
    apri();
    struct Caso {
        const char* istruzione;
        int volta;
        bool detto;  // a box tells the failure (the from-date boxes' own reads leave them blank)
    };
    // The first-date reads, the copy of client 11's movements and the later movements' own write.
    const Caso casi[] = {{"MIN(Movimenti.MovData)", 1, false},
                         {"MIN(Movimenti.MovData)", 2, false},
                         {"MIN(Movimenti.MovData)", 3, true},
                         {"MIN(Movimenti.MovData)", 4, true},
                         {"DELETE FROM main.MovCliente", 1, true},
                         {"INSERT OR IGNORE INTO main.MovCliente", 1, true},
                         {"INSERT OR IGNORE INTO main.MovCliente", 3, true},
                         {"COMMIT", 1, true},
                         {"COMMIT", 2, true}};
    int nascoste = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.istruzione) + " #" + std::to_string(c.volta));
        immetti(1, "10");
        ASSERT_EQ(sc->griglia()->testoCella(2, 1), "M1  ");
        risposte.azzera();
        risposte.rispondiDefault(true);
        {
            GuastoIstruzione guasto(c.volta);
            guasto.soloSu(c.istruzione);
            immetti(1, "11");
            ASSERT_TRUE(guasto.scattato());
        }
        risposte.rispondiDefault(false);
        if (c.detto) EXPECT_GE(risposte.quanti(), 1) << "the failure is told";
        if (box(2) != "BIANCHI LUCA") continue;
        // The boxes name client 11: the grid is 11's or none.
        if (!sc->postoGriglia()->isVisible()) {
            ++nascoste;
            EXPECT_FALSE(sc->stato().situazionePronta);
            EXPECT_FALSE(sc->msgAspetta()->isVisible());
            EXPECT_FALSE(sc->voce("Msc_ECCliente")->isVisible());
            continue;
        }
        EXPECT_EQ(sc->griglia()->testoCella(2, 1), "M2  ");
    }
    EXPECT_GT(nascoste, 0);
    immetti(1, "11");
    EXPECT_TRUE(sc->postoGriglia()->isVisible());
    EXPECT_EQ(sc->griglia()->testoCella(2, 1), "M2  ");
}

// ---- The boxes ---------------------------------------------------------------------------------

TEST_F(SitClienteTest, ErrorsOfTheDateBoxesBlankTheDayBoxAndGiveItTheFocus)
{
    apri();
    struct Caso {
        int box;
        const char* testo;
        const char* messaggio;
        int ritorno;
    };
    const QList<Caso> casi{
        {4, "13", "MESE INIZIALE ERRATO", 3}, {3, "32", "GIORNO INIZIALE ERRATO", 3},
        {7, "14", "MESE FINALE ERRATO", 6},   {6, "40", "GIORNO FINALE ERRATO", 6},
        {10, "13", "MESE ULTIMA VISITA ERRATO", 9},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        risposte.azzera();
        for (int i = 3; i <= 11; i += 3) {
            sc->txt(i)->setText("01");
            sc->txt(i + 1)->setText("01");
            sc->txt(i + 2)->setText("2024");
        }
        risposte.poi(MbRisposta::Ok, c.messaggio);
        immetti(c.box, c.testo);
        ASSERT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.box));
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        EXPECT_EQ(fuoco(), sc->txt(c.ritorno));
        EXPECT_EQ(box(c.ritorno), " ");
        // Entering the box clears the error: its check runs again when it is left.
        immetti(c.ritorno, "01");
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(fuoco(), sc->txt(c.ritorno + 1));
    }
}

TEST_F(SitClienteTest, BlankFromDatePassesAndAnInvalidDateFails)
{
    apri();
    for (int i : {3, 4, 5}) sc->txt(i)->clear();
    sc->txt(5)->setFocus();
    giri();
    Lascia(sc->txt(5), 4);
    EXPECT_EQ(risposte.quanti(), 0);
    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    scrivi(3, "31");
    scrivi(4, "02");
    immetti(5, "2024");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(fuoco(), sc->txt(3));
}

// A start date typed box by box is valued once its three boxes are left with a whole date; a
// refused date leaves no grid valued for a period the boxes do not show.
TEST_F(SitClienteTest, APeriodIsValuedOnlyForAWholeValidDate)
{
    gCodCliente = 10;
    apri();
    ASSERT_TRUE(sc->postoGriglia()->isVisible());
    const int inizio = sc->stato().dataInizio;
    valutazioni = estrazioni = 0;
    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    immetti(3, "31");
    immetti(4, "02");
    EXPECT_EQ(valutazioni, 0) << "no value for 31 of the month shown";
    immetti(5, "2023");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(valutazioni, 0);
    EXPECT_EQ(sc->stato().dataInizio, inizio);
    EXPECT_FALSE(sc->postoGriglia()->isVisible());
    EXPECT_FALSE(sc->stato().situazionePronta);
    EXPECT_FALSE(visibile("Msc_ECCliente"));
    EXPECT_EQ(fuoco(), sc->txt(3));

    // The same date left for a box of the other date.
    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    immetti(3, "30");
    scrivi(4, "02");
    sc->txt(6)->setFocus();
    giri(4);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(valutazioni, 0);
    EXPECT_EQ(fuoco(), sc->txt(3));

    // A whole date values the period, even one equal to the period before.
    for (const QDate& d : {DaDataOle(inizio), QDate(2023, 2, 1)}) {
        SCOPED_TRACE(d.toString().toStdString());
        const int prima = estrazioni;
        immetti(3, d.toString("dd"));
        immetti(4, d.toString("MM"));
        immetti(5, d.toString("yyyy"));
        EXPECT_EQ(estrazioni, prima + 1);
        EXPECT_EQ(sc->stato().dataInizio, DataOle(d));
        EXPECT_TRUE(sc->postoGriglia()->isVisible());
        EXPECT_TRUE(sc->stato().situazionePronta);
    }
    EXPECT_EQ(risposte.quanti(), 2);
}

TEST_F(SitClienteTest, BlankVisitBoxesFailWhenTheYearBoxIsLeft)
{
    apri();
    for (int i : {9, 10}) sc->txt(i)->clear();
    risposte.poi(MbRisposta::Ok, "DATA ULTIMA VISITA ERRATA");
    immetti(11, "");
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(11));
    EXPECT_EQ(fuoco(), sc->txt(9));
}

TEST_F(SitClienteTest, ChangingOnlyTheVisitDateStartsNothing)
{
    gCodCliente = 10;
    apri();
    valutazioni = estrazioni = 0;
    sc->chkVisita()->setChecked(false);
    sc->EvidenziaDataVisita("S");
    ASSERT_EQ(sc->txt(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
    immetti(9, "02");
    immetti(10, "01");
    EXPECT_EQ(valutazioni, 0);
    EXPECT_EQ(risposte.quanti(), 0);
    // The changed date is no longer the registered visit: back to black.
    EXPECT_EQ(sc->txt(9)->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_FALSE(sc->txt(9)->font().bold());
    // Ticked, the visit date is red and bold and stays so when it changes.
    Clicca(sc->chkVisita(), 3);
    ASSERT_TRUE(sc->chkVisita()->isChecked());
    EXPECT_EQ(sc->txt(10)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(sc->txt(10)->font().bold());
    immetti(9, "03");
    EXPECT_EQ(sc->txt(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(valutazioni, 0);
}

TEST_F(SitClienteTest, ATypedCodeLoadsTheClientExtractsAndSkipsTheNextCheck)
{
    apri();
    immetti(1, "10");
    EXPECT_EQ(box(2), "ROSSI MARIO");
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(righeFinti(), 1);
    EXPECT_EQ(fuoco(), sc->txt(3));
    EXPECT_TRUE(sc->stato().saltaElaborazione);
    EXPECT_TRUE(visibile("Msc_Varie"));
    EXPECT_EQ(sc->lbTeam()->text(), "5");
    // An option clicked from the box that got the focus: the skip of that box is used up
    // first, so the option still extracts.
    Clicca(sc->chkMarry(), 3);
    EXPECT_EQ(estrazioni, 2);
    EXPECT_FALSE(sc->stato().saltaElaborazione);
    // An unknown code: error 1, the box blanked.
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    immetti(1, "99");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(fuoco(), sc->txt(1));
    EXPECT_EQ(box(1), " ");
}

TEST_F(SitClienteTest, ANameMatchingOneClientFillsTheCodeSeveralOpenTheList)
{
    apri();
    immetti(2, "BIAN");
    EXPECT_EQ(box(1), "11");
    EXPECT_EQ(box(2), "BIANCHI LUCA");
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(risposte.quanti(), 0);

    ModaleScriptata modali;
    int top = 0;
    modali.poi([&](QDialog*) {
        top = gListaCliTop;
        gCodCliente = 0;  // left without a choice
        return 0;
    });
    immetti(2, "VERDI");
    riattiva();
    EXPECT_EQ(modali.mostrate(), QStringList{"ListaCli"});
    EXPECT_EQ(box(1), "");
    EXPECT_EQ(fuoco(), sc->txt(2));
    const int atteso = TwipsDaPixel(sc->y() + sc->txt(2)->mapTo(sc.get(), QPoint(0, 0)).y() + sc->txt(2)->height()) + 360;
    EXPECT_EQ(top, atteso);

    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    immetti(2, "ZZZ");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(fuoco(), sc->txt(2));
}

TEST_F(SitClienteTest, AClientPickedInTheSearchIsExtractedAtOnce)
{
    apri();
    ModaleScriptata modali;
    modali.poi([&](QDialog*) {
        LeggiCliente(11);
        return 1;
    });
    sc->txt(1)->setFocus();
    giri();
    QTest::keyClick(sc->txt(1), Qt::Key_F4);
    riattiva();
    EXPECT_EQ(modali.mostrate(), QStringList{"ChkCliC"});
    EXPECT_EQ(box(1), "11");
    EXPECT_EQ(box(2), "BIANCHI LUCA");
    EXPECT_EQ(fuoco(), sc->txt(2));
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(sc->stato().clienteEstratto, 11);
    // Leaving the name box searches nothing: it holds the name the search gave.
    Lascia(sc->txt(2), 4);
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(SitClienteTest, UpDownAndEnterMoveBetweenTheEnabledBoxesWithWrap)
{
    gCodCliente = 10;
    gPeriodoDefault = 4;  // the six date boxes stay enabled
    apri();
    sc->txt(3)->setFocus();
    giri();
    QTest::keyClick(sc->txt(3), Qt::Key_Up);
    giri();
    // Boxes 1 and 2 are disabled: Up from 3 wraps to 11.
    EXPECT_EQ(fuoco(), sc->txt(11));
    QTest::keyClick(sc->txt(11), Qt::Key_Down);
    giri();
    EXPECT_EQ(fuoco(), sc->txt(3));
    QTest::keyClick(sc->txt(3), Qt::Key_Return);
    giri();
    EXPECT_EQ(fuoco(), sc->txt(4));
    QTest::keyClick(sc->txt(4), Qt::Key_Home);
    giri();
    EXPECT_EQ(fuoco(), sc->txt(3));
    // The code box takes digits only, the name box capitals.
    sc.reset();
    gCodCliente = 0;
    apri();
    scrivi(1, "1a2");
    EXPECT_EQ(box(1), "12");
    scrivi(2, "rossi");
    EXPECT_EQ(box(2), "ROSSI");
}

TEST_F(SitClienteTest, TheCalendarExtractsAgainWhenItsOptionYearChanged)
{
    gCodCliente = 10;
    gDataDa = dt(2024, 1, 1);
    gDataA = dt(2024, 12, 31);
    apri();
    valutazioni = estrazioni = 0;
    ModaleScriptata modali;
    // The same date, no option change: nothing.
    modali.poi([](QDialog*) {
        gPeriodoVariato = false;
        return 1;
    });
    Clicca(sc->cmdData(1));
    giri();
    EXPECT_EQ(estrazioni, 0);
    // Option 3 with its year changed, the date unchanged: extracted again.
    modali.poi([](QDialog*) {
        gPeriodo = 3;
        gAnnoPeriodo = 2023;
        gPeriodoVariato = true;
        return 1;
    });
    Clicca(sc->cmdData(1));
    giri();
    EXPECT_EQ(modali.mostrate(), QStringList({"Datario", "Datario"}));
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(date(), QStringList({"01", "01", "2023", "31", "12", "2023"}));
    EXPECT_EQ(sc->stato().dataValutazione, dt(2023, 12, 31));
    // The visit button: no period choice, the date into the visit boxes.
    int periodoMostrato = 0;
    modali.poi([&](QDialog*) {
        periodoMostrato = gPeriodo;
        gDataCalendario = dt(2025, 1, 7);
        return 1;
    });
    Clicca(sc->cmdData(2));
    giri();
    EXPECT_EQ(periodoMostrato, -99);
    EXPECT_EQ(gPeriodo, 3);
    EXPECT_EQ(box(9) + box(10) + box(11), "07012025");
    EXPECT_EQ(estrazioni, 1);
}

// ---- Menus -------------------------------------------------------------------------------------

TEST_F(SitClienteTest, ThePersonalisationProgramGetsOneArgumentWithTheMode)
{
    ProgrammiRegistrati programmi;
    gOperatore = "ANNA";
    esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato) VALUES (10, 'M1')");
    for (qint32 cliente : {10, 11}) {
        SCOPED_TRACE(cliente);
        gCodCliente = cliente;
        apri();
        sc->voce("Msc_chkPort")->trigger();
        ASSERT_FALSE(programmi.avvii().isEmpty());
        const auto& a = programmi.avvii().last();
        EXPECT_EQ(a.programma, QCoreApplication::applicationFilePath());
        const QString atteso = QStringLiteral("ANNA%1%2|%3|%4")
                                   .arg(cliente == 10 ? "|0|" : "|4|")
                                   .arg(TwipsDaPixel(sc->x()))
                                   .arg(TwipsDaPixel(sc->y()))
                                   .arg(cliente);
        EXPECT_EQ(a.argomenti, QStringList{atteso});
        sc.reset();
    }
    EXPECT_EQ(programmi.avvii().size(), 2);
    EXPECT_EQ(ArgomentoPersonalizzazione("OP", false, 1200, 900, 42), "OP|4|1200|900|42");
    programmi.falliscePer(QCoreApplication::applicationFilePath());
    gCodCliente = 10;
    apri();
    risposte.poi(MbRisposta::Ok, "Il programma delle PERSONALIZZAZIONI non esiste");
    QTest::keyClick(sc.get(), Qt::Key_F3);
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(SitClienteTest, EveryEntryOpensItsScreenWithTheHandOverOrSaysItIsNotAvailable)
{
    // A category for the grid: a fill with rows enables the entries that read it.
    esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
    gCodCliente = 10;
    apri();
    ModaleScriptata modali;

    // The client record, on the code box's client (F9).
    gCodCliente = 0;
    modali.poi([](QDialog*) {
        EXPECT_EQ(gCodCliente, 10);
        return 0;
    });
    QTest::keyClick(sc.get(), Qt::Key_F9);
    riattiva();

    // The interventions, then the list read again (F8).
    esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('TEL', 'TELEFONARE', 255)");
    modali.poi([](QDialog*) {
        EXPECT_EQ(gCodCliente, 10);
        EXPECT_TRUE(gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (10, 'TEL', ' ')"));
        return 0;
    });
    QTest::keyClick(sc.get(), Qt::Key_F8);
    riattiva();
    EXPECT_TRUE(sc->tdbGrid1()->isVisible());
    EXPECT_EQ(sc->tdbGrid1()->model()->rowCount(), 1);
    EXPECT_EQ(sc->tdbGrid1()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

    // The list type: context 0; a choice extracts again.
    estrazioni = 0;
    modali.poi([](QDialog*) {
        gNumErrore = 1;
        return 1;
    });
    sc->voce("Msc_TipoEC")->trigger();
    riattiva();
    EXPECT_EQ(estrazioni, 1);
    EXPECT_EQ(gNumErrore, 0);

    // The securities' indices with the function code 11.
    modali.poi([](QDialog*) {
        EXPECT_EQ(gCodFunzione, 11);
        gDatiVariati = true;
        return 0;
    });
    valutazioni = 0;
    sc->voce("Msc_indTt")->trigger();
    riattiva();
    EXPECT_EQ(valutazioni, 1);  // the changed data valued again
    EXPECT_EQ(gCodFunzione, 0);
    EXPECT_EQ(modali.mostrate(), QStringList({"GesCliC", "InsAzion", "GesTipEC", "GesIndici"}));

    // The appointments: the planning list of the situation's client, today and 0 handed over.
    QString clienteElenco;
    int daElenco = -1, aElenco = -1;
    modali.poi([&](QDialog* d) {
        clienteElenco = d->findChild<QLineEdit*>("Txt(7)")->text();
        daElenco = gDataDa;
        aElenco = gDataA;
        return 0;
    });
    gDataDa = gDataA = -1;
    sc->voce("Msc_Appuntamento")->trigger();
    riattiva();
    EXPECT_EQ(modali.mostrate().last(), "EleAppun");
    EXPECT_EQ(clienteElenco, "10");
    EXPECT_EQ(daElenco, dt(2025, 3, 15));
    EXPECT_EQ(aElenco, 0);
    EXPECT_EQ(gCodCliente, 10);

    // A double click on an intervention opens the client's interventions too.
    modali.poi([](QDialog*) { return 0; });
    const QModelIndex primo = sc->tdbGrid1()->model()->index(0, 1);
    const QPoint punto = sc->tdbGrid1()->visualRect(primo).center();
    QTest::mousePress(sc->tdbGrid1()->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(sc->tdbGrid1()->viewport(), Qt::LeftButton, {}, punto);
    riattiva();
    EXPECT_EQ(modali.mostrate().last(), "InsAzion");

    // The client's card, created on request and opened with the configured program.
    ProgrammiRegistrati programmi;
    dati.ini("APPLICATIVI", "Schede", "/usr/bin/editor");
    const QString testiPrima = gDirTesti;
    gDirTesti = dati.radice();
    risposte.azzera();
    risposte.poi(MbRisposta::Yes, "INESISTENTE");
    sc->voce("Msc_scheda")->trigger();
    gDirTesti = testiPrima;
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, "/usr/bin/editor");
    EXPECT_EQ(gNumErrore, 0);

    // The visits button: the visit record of the client.
    risposte.azzera();
    qint32 clienteVisite = -1;
    modali.poi([&](QDialog*) {
        clienteVisite = gCodCliente;
        return 0;
    });
    Clicca(sc->cmdVisite());
    EXPECT_EQ(modali.mostrate().last(), "GesVisit");
    EXPECT_EQ(clienteVisite, sc->txt(1)->text().toInt());
    EXPECT_EQ(risposte.quanti(), 0);

    // F5 asks; Yes paints the visit date red and records the snapshot.
    risposte.azzera();
    risposte.poi(MbRisposta::Yes, "Imposto la data come ultima visita");
    sc->txt(9)->setText("12");
    sc->txt(10)->setText("02");
    sc->txt(11)->setText("2025");
    QTest::keyClick(sc.get(), Qt::Key_F5);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.mostrati()[0].titolo, "ULTIMA VISITA");
    EXPECT_EQ(risposte.mostrati()[0].pulsanti, MbPulsanti::YesNo);
    EXPECT_EQ(sc->txt(9)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(sc->txt(11)->font().bold());
    EXPECT_EQ(sc->stato().dataVisitaVideo, dt(2025, 2, 12));
    {
        QSqlQuery q = gDbOperativo.Query(
            "SELECT VsSaldo, (SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = 10) FROM visite.VisiteN"
            " WHERE VsCliente = 10 AND VsData = ?",
            {dt(2025, 2, 12)});
        ASSERT_TRUE(q.next()) << "the snapshot of the visit date";
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), sc->stato().totaleSituazione);
        EXPECT_EQ(q.value(1).toInt(), dt(2025, 2, 12));
    }
    risposte.azzera();
    risposte.poi(MbRisposta::No, "Imposto la data come ultima visita");
    QTest::keyClick(sc.get(), Qt::Key_F5);
    EXPECT_EQ(sc->txt(9)->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(SitClienteTest, ThePensionFundsOpenOnTheSituationsCopyAndItsRowsAreWrittenAgain)
{
    gCodCliente = 10;
    apri();
    const int righe = righeFinti();
    ASSERT_GT(righe, 0);
    sc->checkClose()->setChecked(true);
    ModaleScriptata modali;
    modali.poi([&](QDialog* d) {
        auto* p = qobject_cast<Pensioni*>(d);
        EXPECT_NE(p, nullptr);
        if (!p) return 0;
        EXPECT_EQ(gCodCliente, 10);
        EXPECT_EQ(gDataDa, sc->stato().dataInizio);
        EXPECT_EQ(gDataA, sc->stato().dataValutazione);
        EXPECT_TRUE(gAncheChiusi);
        EXPECT_TRUE(p->windowTitle().startsWith("SITUAZIONE FONDI PENSIONE  (da altra funzione)"));
        // Its first aggregation reads the situation's copy, and so do its child screens until
        // it builds its own.
        EXPECT_EQ(p->stato().tabella, "MovCliente");
        EXPECT_EQ(gTabTransitorio, "MovCliente");
        // The pension screen's rows replace the situation's.
        EXPECT_TRUE(gDbLavoro.Execute("DELETE FROM MovimentiFinti WHERE FinCodice > 0"));
        return 0;
    });
    valutazioni = 0;
    sc->voce("Msc_Pensione")->trigger();
    riattiva();
    EXPECT_EQ(modali.mostrate(), QStringList{"Pensioni"});
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    EXPECT_EQ(righeFinti(), righe);
    EXPECT_EQ(valutazioni, 1);
}

TEST_F(SitClienteTest, ClosingHandsBackWhetherAChildScreenChangedData)
{
    for (bool variati : {false, true}) {
        SCOPED_TRACE(variati);
        gCodCliente = 10;
        apri();
        ModaleScriptata modali;
        modali.poi([variati](QDialog*) {
            gDatiVariati = variati;
            return 0;
        });
        sc->voce("Msc_indTt")->trigger();
        EXPECT_FALSE(gDatiVariati);  // taken by the screen
        Clicca(sc->cmdRp());
        giri();
        EXPECT_FALSE(sc->isVisible());
        EXPECT_EQ(gDatiVariati, variati);
        EXPECT_TRUE(sc->stato().saltaElaborazione);
        sc.reset();
    }
}

namespace {

QByteArray SorgenteSit(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// "&8)" prints the situation's mandates with the report picked; "&I)" the average interest.
TEST_F(SitClienteTest, MandatePrintAndAverageInterestGoToTheirReports)
{
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    for (const char* r : {"Mandati", "LIQUIDAZ", "InterMedi"}) {
        const QByteArray rpt = SorgenteSit(QStringLiteral("reports/%1.rpt").arg(QLatin1String(r)));
        ASSERT_FALSE(rpt.isEmpty()) << r;
        dati.scrivi(QStringLiteral("report/%1.rpt").arg(QLatin1String(r)), rpt);
    }
    CaricaTabellaModuli();
    gTipoStampa = "V";
    PEOpenEngine();
    // The average interest prints the grid's totals: the category gives the grid its group.
    esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
    gCodCliente = 10;
    gDataDa = dt(2024, 1, 1);
    gDataA = dt(2024, 12, 31);
    apri();
    ASSERT_TRUE(sc->stato().situazionePronta);
    ModaleScriptata modali;
    auto scegli = [&](const QString& file) {
        modali.poi([file, this](QDialog* d) {
            auto* dlg = qobject_cast<QFileDialog*>(d);
            EXPECT_TRUE(dlg);
            if (!dlg) return int(QDialog::Rejected);
            EXPECT_EQ(dlg->windowTitle(), "REPORT PER STAMPA MANDATI");
            dlg->selectFile(gDirReport + file);
            d->accept();
            return dlg->result();
        });
    };
    const auto stampa = [&](const QString& pdf) {
        ImpostaUscitaPdf(dati.radice() + pdf);
        sc->voce("Msc_PrtManProd")->trigger();
        ImpostaUscitaPdf(QString());
        return dati.radice() + pdf;
    };

    // Cancel in the file dialog: nothing.
    modali.poi([](QDialog*) { return int(QDialog::Rejected); });
    const QString annullato = stampa("annullato.pdf");
    EXPECT_FALSE(QFile::exists(annullato));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM Liquidazioni").toInt(), 0);

    // A liquidation report asks for the account; a cancelled answer is one blank.
    scegli("LIQUIDAZ.rpt");
    modali.poi([](QDialog* d) {
        auto* domanda = qobject_cast<QInputDialog*>(d);
        EXPECT_TRUE(domanda);
        if (domanda) {
            EXPECT_EQ(domanda->windowTitle(), "STAMPA MANDATI E PRODOTTI");
            EXPECT_EQ(domanda->labelText(), "Conto Corrente?");
        }
        return int(QDialog::Rejected);
    });
    const QString liquidaz = stampa("liquidaz.pdf");
    EXPECT_EQ(modali.mostrate(), QStringList({"CmmDlg", "CmmDlg", "InputBox"}));
    EXPECT_EQ(gDbLavoro.Valore("SELECT Conto FROM Liquidazioni").toString(), " ");
    EXPECT_EQ(gDbLavoro.Valore("SELECT Nome FROM Liquidazioni").toString(), "ROSSI MARIO");
    EXPECT_TRUE(TestoPdf(liquidaz).contains("Richiesta di liquidazione"));

    // Another report asks nothing and leaves the account empty.
    scegli("Mandati.rpt");
    const QString mandati = stampa("mandati.pdf");
    EXPECT_EQ(modali.mostrate().size(), 4);
    EXPECT_EQ(gDbLavoro.Valore("SELECT Conto FROM Liquidazioni").toString(), "");
    const QString testo = TestoPdf(mandati);
    EXPECT_TRUE(testo.contains("M1")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("AZIONARIO A")) << testo.toStdString();

    // The average interest.
    ImpostaUscitaPdf(dati.radice() + "intermedi.pdf");
    sc->voce("Msc_IntMedi")->trigger();
    ImpostaUscitaPdf(QString());
    EXPECT_GT(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtCorpo").toInt(), 0);
    EXPECT_TRUE(TestoPdf(dati.radice() + "intermedi.pdf").contains("Interessi medi del periodo"));
    PECloseEngine();
}
