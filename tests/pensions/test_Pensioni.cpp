// The pension-fund screen driven as the advisor drives it: its opening with and without a
// client, the checks of the client and period boxes, what computes and what does not, the
// menus, the interventions box and a build cut short among the opening rows.
#include "situation/FixtureSituazione.h"

#include "app/BlocchiLavoro.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Schermo.h"
#include "clients/ui/ListaCli.h"
#include "pensions/CalcoloPensioni.h"
#include "pensions/ui/Pensioni.h"
#include "support/CommitRifiutati.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Handling one event can queue others, such as a focus change that starts a check, so the tests
// state how many rounds they wait for.
void Passi(int n)
{
    for (int i = 0; i < n; ++i) QApplication::processEvents();
}

// The screen takes its input from globals and writes some of them back. Their values are saved by
// the member initialisers, before SetUp gives each test the same starting point, and TearDown
// restores them.
struct PensioniSchermataTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    RispostaScriptata risposte;
    qint32 clientePrima = gCodCliente;
    int funzionePrima = gCodFunzione, daPrima = gDataDa, aPrima = gDataA, periodoPrima = gPeriodo;
    QString transitorioPrima = gTabTransitorio, iniPrima = gIniProgramma, comunePrima = gIniComune;
    bool chiusiPrima = gAncheChiusi;
    QDate oggiPrima = Oggi();
    const int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31);

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        risposte.rispondiDefault(true);
        gIniProgramma = dati.iniProgramma();
        gIniComune = dati.iniComune();
        gNumErrore = 0;
        gDatiVariati = false;
        gSaltaControllo = false;
        gCodCliente = 0;
        gCodFunzione = 0;
        gDataDa = gDataA = 0;
        gPeriodo = 0;
        gAncheChiusi = false;
        // The name of the opener's working table. Whether it is still in place later tells if the
        // screen went on with that table or moved to its own, MovPensione.
        gTabTransitorio = QStringLiteral("MovCliente");
        // A fixed date keeps the default period stable: with 1 March 2025, an opening without
        // dates ends on 31 December 2024.
        ImpostaOggi(QDate(2025, 3, 1));
        dati.ini("PARAMETRI", "NettoLordo", "N");
        // Two clients share the name BIANCHI and one is called VERDI, so a search by name can find
        // several or exactly one.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliEta) VALUES (10, 'BIANCHI LUCA', 65),"
               " (11, 'BIANCHI MARIA', 60), (12, 'VERDI ANNA', 67)");
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo, Azione) VALUES ('VE1', '+', 'V', 1),"
               " ('VE2', '+', 'V', 2), ('RIS', '-', 'P', 0), ('SI+', '+', 'T', 0), ('SI-', '+', 'T', 0)");
        // PF1 belongs to a pension category and PA does not. Mandate A1, on PA, is copied with the
        // client's movements but must not appear among the funds.
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PF1', 'FONDO PENSIONE', 'FPA', 'A', 'EUR', '8'), ('PA', 'AZIONARIO', 'AZI', 'A', 'EUR', '5')");
        mandato("F1", "PF1");
        mandato("A1", "PA");
        mandato("G1", "PF1", 12);
        // F1 has 100 units from 2023 and 20 from 2024. The 120 units are worth 1440 at the closing
        // price of 12.
        reale("F1", dt(2023, 6, 1), "VE1", 1000, 100);
        reale("F1", dt(2024, 3, 1), "VE2", 200, 20);
        reale("A1", dt(2024, 3, 1), "VE1", 500, 50);
        reale("G1", dt(2024, 5, 1), "VE1", 300, 30);
        // The price of 10 holds until the 12 of 31 December 2024, so a balance at a date in
        // mid-2024 is worked out at 10.
        prezzo("PF1", dt(2023, 1, 1), 10);
        prezzo("PF1", fine, 12);
        prezzo("PA", fine, 5);
    }
    void TearDown() override
    {
        gCodCliente = clientePrima;
        gCodFunzione = funzionePrima;
        gDataDa = daPrima;
        gDataA = aPrima;
        gPeriodo = periodoPrima;
        gTabTransitorio = transitorioPrima;
        gIniProgramma = iniPrima;
        gIniComune = comunePrima;
        gAncheChiusi = chiusiPrima;
        gNumErrore = 0;
        gSaltaControllo = false;
        gDatiVariati = false;
        ImpostaOggi(oggiPrima);
    }
    void reale(const QString& m, int data, const QString& causale, double importo, double quote)
    {
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote);
    }
    static int conta(const QString& sql) { return gDbLavoro.Valore(sql).toInt(); }
    // The mandates left by the last aggregation, in the order of their codes. The marker row, with
    // code 99, comes after the funds.
    static QStringList fondi()
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query("SELECT FinMandato FROM MovimentiFinti ORDER BY FinCodice");
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    // A row that only a new aggregation removes.
    void marca() { esegui("INSERT OR REPLACE INTO main.MovimentiFinti (FinCodice, FinMandato) VALUES (99, 'MARCA')"); }
    static bool visibile(const Pensioni& p, const char* menu) { return p.menu(menu)->menuAction()->isVisible(); }

    // The screen opened by the client situation on client 10 for 2024.
    std::unique_ptr<Pensioni> apriDaSituazione(int funzione = 0)
    {
        // These globals are the opener's arguments to the screen and have to be set before it is
        // constructed. The copy and the aggregation follow at the first activation, which
        // MostraEAttiva brings about.
        gCodCliente = 10;
        gDataDa = inizio;
        gDataA = fine;
        gCodFunzione = funzione;
        auto p = std::make_unique<Pensioni>();
        MostraEAttiva(p.get(), 2);
        return p;
    }
    std::unique_ptr<Pensioni> apriSenzaCliente()
    {
        gCodCliente = 0;
        auto p = std::make_unique<Pensioni>();
        MostraEAttiva(p.get(), 2);
        return p;
    }
};

TEST_F(PensioniSchermataTest, SenzaClienteAttendeUnCliente)
{
    // If the marker is still there after the opening, no aggregation has run.
    marca();
    auto p = apriSenzaCliente();
    EXPECT_EQ(p->windowTitle().section('|', 0, 0).trimmed(), "SITUAZIONE FONDI PENSIONE");
    EXPECT_TRUE(p->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(p->findChild<QAction*>("mnuSituazione")->isVisible());
    EXPECT_EQ(gTabTransitorio, "MovPensione");
    EXPECT_EQ(p->stato().tabella, "MovPensione");
    EXPECT_TRUE(p->txt(1)->isEnabled());
    EXPECT_EQ(fondi(), QStringList{"MARCA"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 0);
    for (const char* m : {"mnuStampe", "mnuScheda", "mnuStorico", "mnuVarie", "mnuFoglio"}) EXPECT_FALSE(visibile(*p, m)) << m;
    EXPECT_TRUE(p->findChild<QWidget*>("Grid1")->isHidden());
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PensioniSchermataTest, DallaSituazioneAggregaLaCopiaDelChiamanteSenzaCopiare)
{
    // The opener's copy of the period, with its opening row; the fund's category for the grid.
    esegui("INSERT INTO dati.TabCategorie (Codice, Descrizione, Totale) VALUES ('FPA', 'APERTI', 'A')");
    movimentoIn("main.MovCliente", "F1", inizio, "SI+", 1000, 100);
    movimentoIn("main.MovCliente", "F1", dt(2024, 3, 1), "VE2", 200, 20);
    // Without a start date the screen has to work out the period itself.
    gDataDa = 0;
    gCodCliente = 10;
    // With this function code the first aggregation uses the opener's table as it is. With 0, as
    // in apriDaSituazione by default, the screen builds its own copy.
    gCodFunzione = 70;
    auto p = std::make_unique<Pensioni>();
    // No copy built: the screen and its child screens work on the opener's table.
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    MostraEAttiva(p.get(), 2);

    EXPECT_TRUE(p->windowTitle().startsWith("SITUAZIONE FONDI PENSIONE  (da altra funzione)"));
    EXPECT_FALSE(p->txt(1)->isEnabled());
    EXPECT_EQ(p->txt(2)->text(), "BIANCHI LUCA");
    EXPECT_FALSE(p->findChild<QAction*>("mnuSituazione")->isVisible());
    // The period by option 0: from the first movement to the default end.
    EXPECT_EQ(p->stato().dataInizio, dt(2023, 6, 1));
    EXPECT_EQ(p->stato().dataFine, fine);
    EXPECT_EQ(p->txt(8)->text(), "2024");
    EXPECT_EQ(fondi(), QStringList{"F1"});
    // The opening row's 100 units and the 20 bought in March make 120, at the closing price of 12.
    EXPECT_DOUBLE_EQ(p->stato().totaleValore, 120 * 12);
    EXPECT_DOUBLE_EQ(p->stato().totaleSaldoIniziale, 1000);
    // The screen's own table is still empty and the opener's two rows are untouched, so the
    // results above can have come from the opener's table alone.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovCliente"), 2);
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    EXPECT_TRUE(visibile(*p, "mnuStampe"));
    EXPECT_FALSE(visibile(*p, "mnuFoglio"));

    // The fund's movement list reads the rows the grid shows, and the activation after it keeps
    // that table.
    ModaleScriptata modali;
    QString tabellaElenco;
    modali.poi([&](QDialog* d) {
        // In front, as the advisor sees it, so that its closing activates the screen again.
        Attiva(d, 2);
        tabellaElenco = gTabTransitorio;
        // Plays a child screen that leaves another table name behind. The screen has to put its
        // own back when it is activated again.
        gTabTransitorio = QStringLiteral("MovPersCli");
        return 0;
    });
    FlexGrid* g = p->griglia();
    int riga = -1;
    // Row 0 holds the headings and the last column the hidden mandate code. The loop stops at the
    // first match, which is the mandate's own row.
    for (int r = 1; r < g->Rows() && riga < 0; ++r)
        if (g->TextMatrix(r, g->Cols() - 1).trimmed() == "F1") riga = r;
    DoppioClicCella(g, riga, p->layoutInUso().colonnaMandato, 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"EleMovCl"});
    EXPECT_EQ(tabellaElenco, "MovCliente");
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 0);
}

TEST_F(PensioniSchermataTest, DopoLaPrimaAggregazioneSiCostruisceLaPropriaTabella)
{
    // One row is enough: the count of 1 further down shows that the rebuild did not touch the
    // opener's table.
    movimentoIn("main.MovCliente", "F1", inizio, "SI+", 1000, 100);
    auto p = apriDaSituazione(70);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 0);
    EXPECT_EQ(p->stato().tabella, "MovCliente");
    EXPECT_EQ(gTabTransitorio, "MovCliente");
    // A period change builds the screen's own table and leaves the opener's alone.
    p->txt(5)->setFocus();
    Passi(2);
    p->txt(3)->setText("01");
    p->txt(4)->setText("06");
    p->txt(5)->setText("2024");
    Lascia(p->txt(5));
    EXPECT_EQ(p->stato().dataInizio, dt(2024, 6, 1));
    EXPECT_EQ(gDataDa, dt(2024, 6, 1));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovCliente"), 1);
    EXPECT_EQ(p->stato().tabella, "MovPensione");
    EXPECT_EQ(gTabTransitorio, "MovPensione");
    // No movement of F1 in the period: its opening row alone (120 units at 10).
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione WHERE MovTipo = 'S'"), 1);
    EXPECT_EQ(fondi(), QStringList{"F1"});
    // In June the last known price is still the 10 of January 2023, so the 120 units give 1200 and
    // not 1440.
    EXPECT_DOUBLE_EQ(p->stato().totaleSaldoIniziale, 1200);
}

TEST_F(PensioniSchermataTest, PrimaAttivazioneCostruisceEAggrega)
{
    auto p = apriDaSituazione();
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(p->stato().tabella, "MovPensione");
    // Option 0 from the client's first movement; the opening row is not needed then.
    EXPECT_EQ(p->stato().dataInizio, dt(2023, 6, 1));
    // The copy takes the movements of all the client's mandates: two of F1 and one of A1. The
    // choice of pension funds is made later, by the aggregation, which lists F1 alone.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 3);
    EXPECT_EQ(fondi(), QStringList{"F1"});
    EXPECT_DOUBLE_EQ(p->stato().totaleValore, 120 * 12);
    EXPECT_EQ(p->findChild<QLabel*>("lbEta")->text(), "65");
}

// Another copy of the program has the client situation open (the lock of the situation's work
// tables, MovPensione and MovimentiFinti among them): the pension screen says who holds them,
// does not open and writes nothing; opened from this copy's own situation it shares the hold.
TEST_F(PensioniSchermataTest, ConLaSituazioneApertaDaUnAltraCopiaNonSiApre)
{
    marca();
    const QString file = FileBloccoLavoro(FamigliaLavoro::Situazione);
    {
        // A second QLockFile on the same path stands in for the other copy of the program. The
        // zero timeout makes it fail at once instead of waiting.
        QLockFile altraCopia(file);
        ASSERT_TRUE(altraCopia.tryLock(0));
        // The text file beside the lock names the screen that holds it, and the message quotes
        // that name. The path is made relative because scrivi is given paths below the test data
        // directory.
        dati.scrivi(QDir(dati.radice()).relativeFilePath(file + ".schermata"), "SITUAZIONE CLIENTE");
        RispostaScriptata r;
        r.poi(MbRisposta::Ok, "SITUAZIONE CLIENTE GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA");
        gCodCliente = 10;
        gDataDa = inizio;
        gDataA = fine;
        Pensioni p;
        p.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(r.quanti(), 1);
        EXPECT_FALSE(p.isVisible());
        EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 0);
        EXPECT_EQ(fondi(), QStringList{"MARCA"});
    }
    // The block above has ended, so the destructor of QLockFile has released the lock. Were it
    // still held, this program could not take it.
    BloccoLavoro situazione;
    ASSERT_TRUE(situazione.prendi(FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE CLIENTE")));
    auto p = apriDaSituazione();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(fondi(), QStringList{"F1"});
}

// One mistake in the period boxes: the box that is left, the date typed, the number and text of
// the error, and the box that gets the focus afterwards.
struct CasoErrore {
    int box;
    QString giorno, mese, anno;
    int numero;
    QString messaggio;
    int fuoco;
};

TEST_F(PensioniSchermataTest, ErroriDelPeriodo)
{
    // Boxes 3 to 5 hold day, month and year of the start, 6 to 8 those of the end. Leaving a day
    // or month box reports that part, leaving the year box the whole date: 31/02/2005 has a valid
    // day and month and fails at box 5. The focus goes back to the day box in each case.
    const CasoErrore casi[] = {
        {5, "31", "02", "2005", 5, "DATA INIZIALE ERRATA", 3},
        {4, "01", "13", "2005", 4, "MESE INIZIALE ERRATO", 3},
        {3, "32", "01", "2005", 3, "GIORNO INIZIALE ERRATO", 3},
        {8, "30", "02", "2024", 8, "DATA FINALE ERRATA", 6},
        {7, "01", "14", "2024", 7, "MESE FINALE ERRATO", 6},
        {6, "40", "01", "2024", 6, "GIORNO FINALE ERRATO", 6},
    };
    auto p = apriDaSituazione();
    for (const CasoErrore& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        risposte.azzera();
        // The day box of the date that the case belongs to.
        const int primo = c.box <= 5 ? 3 : 6;
        p->txt(c.box)->setFocus();
        Passi(2);
        p->txt(primo)->setText(c.giorno);
        p->txt(primo + 1)->setText(c.mese);
        p->txt(primo + 2)->setText(c.anno);
        // Cleared again because moving the focus may already have raised messages. What is checked
        // below must come from leaving the box.
        risposte.azzera();
        // Placed just before the box is left, since a calculation during the preparation would
        // have removed it.
        marca();
        Lascia(p->txt(c.box));
        ASSERT_GE(risposte.quanti(), 1);
        EXPECT_EQ(risposte.mostrati().first().testo, c.messaggio);
        EXPECT_EQ(risposte.mostrati().first().titolo, QStringLiteral("TARSENDO -ERRORE N. %1").arg(c.numero));
        EXPECT_EQ(risposte.mostrati().first().icona, MbIcona::Critica);
        EXPECT_EQ(QApplication::focusWidget(), p->txt(c.fuoco))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
        EXPECT_TRUE(fondi().contains("MARCA"));  // nothing computed
        // Back to a valid period for the next case.
        p->txt(primo)->setText("01");
        p->txt(primo + 1)->setText("01");
        p->txt(primo + 2)->setText(c.box <= 5 ? "2024" : "2025");
        Passi(2);
    }
}

TEST_F(PensioniSchermataTest, InizioVuotoDiventa1900)
{
    auto p = apriDaSituazione();
    for (int n : {3, 4}) Scrivi(p->txt(n), "", 0);
    Scrivi(p->txt(5), "");
    Lascia(p->txt(5));
    EXPECT_EQ(risposte.quanti(), 0);
    // Dates are day numbers in which 2 is 1 January 1900. The empty start becomes that day instead
    // of an error.
    EXPECT_EQ(p->stato().dataInizio, 2);
    EXPECT_EQ(gDataDa, 2);
    EXPECT_EQ(fondi(), QStringList{"F1"});
    // No movement can come before such a start, so no opening row is made.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione WHERE MovTipo = 'S'"), 0);
}

TEST_F(PensioniSchermataTest, RiquadriInvariatiNonCalcolano)
{
    auto p = apriDaSituazione();
    marca();
    p->txt(3)->setFocus();
    Passi(1);
    Lascia(p->txt(3));
    // A change of the boxes that leaves the period as it was.
    Scrivi(p->txt(3), "1");
    Lascia(p->txt(3));
    EXPECT_TRUE(fondi().contains("MARCA"));
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PensioniSchermataTest, UnNomeConUnSoloClienteCalcola)
{
    auto p = apriSenzaCliente();
    // Part of the name is enough when it fits one client: the boxes are completed with code and
    // full name, and the calculation starts without the list.
    Scrivi(p->txt(2), "VERDI");
    Lascia(p->txt(2), 3);
    EXPECT_EQ(p->txt(1)->text(), "12");
    EXPECT_EQ(p->txt(2)->text(), "VERDI ANNA");
    EXPECT_EQ(fondi(), QStringList{"G1"});
    EXPECT_EQ(p->stato().cliente, 12);
    EXPECT_TRUE(visibile(*p, "mnuStampe"));
    EXPECT_TRUE(visibile(*p, "mnuVarie"));
    EXPECT_FALSE(visibile(*p, "mnuFoglio"));
}

TEST_F(PensioniSchermataTest, UnNomeConPiuClientiApreLaLista)
{
    auto p = apriSenzaCliente();
    ModaleScriptata modali;
    int alto = 0;
    // Plays the advisor's choice: the client is read into the globals and the list is accepted.
    // The position of the list is noted here because it has been set by the time the list is
    // shown.
    modali.poi([&](QDialog*) {
        alto = gListaCliTop;
        LeggiCliente(10);
        return int(QDialog::Accepted);
    });
    Scrivi(p->txt(2), "BIANCHI");
    Lascia(p->txt(2), 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"ListaCli"});
    EXPECT_GT(alto, 360);
    EXPECT_EQ(p->txt(1)->text(), "10");
    EXPECT_EQ(fondi(), QStringList{"F1"});
}

TEST_F(PensioniSchermataTest, NomeSconosciutoELaListaChiusaSenzaScelta)
{
    auto p = apriSenzaCliente();
    Scrivi(p->txt(2), "NESSUNO");
    Lascia(p->txt(2));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, "CLIENTE NON CODIFICATO");
    EXPECT_EQ(QApplication::focusWidget(), p->txt(2));

    risposte.azzera();
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        // A zero client code with a rejected list means that nothing was chosen. The screen then
        // gives no error message, unlike the unknown name above, and leaves the code box empty.
        gCodCliente = 0;
        return int(QDialog::Rejected);
    });
    Scrivi(p->txt(2), "BIANCHI");
    Lascia(p->txt(2), 3);
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_TRUE(p->txt(1)->text().isEmpty());
    // The list's window hides after the choice: the screen's own focus is the name box.
    EXPECT_EQ(p->focusWidget(), p->txt(2));
    // Neither attempt started a calculation.
    EXPECT_TRUE(fondi().isEmpty());
}

TEST_F(PensioniSchermataTest, CodiceClienteAccettatoEPoiSvuotato)
{
    auto p = apriSenzaCliente();
    Scrivi(p->txt(1), "99");
    Lascia(p->txt(1));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, "CODICE CLIENTE INESISTENTE");
    EXPECT_EQ(QApplication::focusWidget(), p->txt(1));

    Scrivi(p->txt(1), "10");
    Lascia(p->txt(1), 3);
    EXPECT_EQ(p->txt(2)->text(), "BIANCHI LUCA");
    EXPECT_EQ(fondi(), QStringList{"F1"});
    // Two movements of F1 and one of A1, as when the screen is opened with the client already set.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 3);

    // Emptied and left: nothing computed, the grid stays hidden.
    marca();
    p->txt(1)->setFocus();
    Passi(1);
    Scrivi(p->txt(1), "");
    Lascia(p->txt(1), 3);
    EXPECT_TRUE(fondi().contains("MARCA"));
    EXPECT_TRUE(p->findChild<QWidget*>("Grid1")->isHidden());
    EXPECT_FALSE(visibile(*p, "mnuStampe"));
}

TEST_F(PensioniSchermataTest, NettoLordoAggregaSenzaRicopiare)
{
    auto p = apriDaSituazione();
    ASSERT_EQ(fondi(), QStringList{"F1"});
    auto* combo = p->findChild<QComboBox*>("Combo1");
    EXPECT_EQ(combo->currentText(), "Netto");
    // A row only the working table holds: a copy would drop it.
    movimentoIn("main.MovPensione", "F1", dt(2024, 7, 1), "VE2", 10, 1);
    combo->setFocus();
    Passi(1);
    combo->setCurrentIndex(1);
    // Setting the index from code does not send this signal, which Qt keeps for a choice by the
    // user, so the test sends it.
    emit combo->activated(1);
    Passi(1);
    EXPECT_TRUE(gLordo);
    EXPECT_EQ(gNettoLordo, "L");
    // The three copied rows and the added one. The value of 121 units at 12, 1452, shows that the
    // new aggregation counted the added row.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 4);
    EXPECT_DOUBLE_EQ(p->stato().totaleValore, 121 * 12);

    // "chiusi" aggregates again too, and takes gAncheChiusi.
    esegui("DELETE FROM main.MovPensione WHERE MovCodice = ?", {codice});
    QTest::mouseClick(p->findChild<QWidget*>("CheckClose"), Qt::LeftButton);
    Passi(1);
    EXPECT_TRUE(gAncheChiusi);
    EXPECT_DOUBLE_EQ(p->stato().totaleValore, 120 * 12);
}

TEST_F(PensioniSchermataTest, SuEGiuTraIRiquadri)
{
    {
        auto p = apriSenzaCliente();
        // The box numbers form a ring that the arrow keys walk through: up from 1 leads to 8 and
        // down from 8 leads back to 1.
        for (int n = 3; n <= 8; ++n) p->txt(n)->setEnabled(true);  // as the free period leaves them
        p->txt(1)->setFocus();
        Passi(1);
        QTest::keyClick(p->txt(1), Qt::Key_Up);
        Passi(2);
        EXPECT_EQ(QApplication::focusWidget(), p->txt(8))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
        QTest::keyClick(p->txt(8), Qt::Key_Down);
        Passi(2);
        EXPECT_EQ(QApplication::focusWidget(), p->txt(1));
    }
    auto p = apriDaSituazione();
    // With the client given by the opener, boxes 1 and 2 are disabled and the ring closes between
    // 3 and 8.
    p->txt(8)->setFocus();
    Passi(1);
    QTest::keyClick(p->txt(8), Qt::Key_Down);
    Passi(2);
    EXPECT_EQ(QApplication::focusWidget(), p->txt(3));  // the client boxes are locked
    QTest::keyClick(p->txt(3), Qt::Key_Up);
    Passi(2);
    EXPECT_EQ(QApplication::focusWidget(), p->txt(8));
}

TEST_F(PensioniSchermataTest, InterventiAlPiuQuattroRighe)
{
    for (int i = 1; i <= 6; ++i) {
        // The colour is a number with red in the lowest byte and green in the next. For the second
        // row 255 * 2 = 510 = 1 * 256 + 254, hence the red 254, green 1 and blue 0 expected below.
        ASSERT_TRUE(gDbVisite
                        .Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)",
                                 {QStringLiteral("I%1").arg(i), QStringLiteral("INTERVENTO %1").arg(i), 255 * i})
                        .ok);
        ASSERT_TRUE(gDbVisite
                        .Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (10, ?, ' ')",
                                 {QStringLiteral("I%1").arg(i)})
                        .ok);
    }
    // The 'S' marks the intervention as deleted, so client 12 has a row in the table but nothing
    // to show.
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (12, 'I1', 'S')").ok);
    auto p = apriDaSituazione();
    auto* g = p->findChild<QTableWidget*>("TDBGrid1");
    ASSERT_FALSE(g->isHidden());
    EXPECT_EQ(g->rowCount(), 6);
    const int riga = g->verticalHeader()->defaultSectionSize();
    // All six rows are in the grid, but its height stops at four: four times a row with its 5
    // twips of spacing, plus the frame above and below.
    EXPECT_EQ(g->height(), (riga + PixelDaTwips(5)) * 4 + 2 * g->frameWidth());
    EXPECT_EQ(g->item(1, 0)->text(), "I2");
    EXPECT_EQ(g->item(1, 0)->foreground().color(), QColor(254, 1, 0));

    // A client with none (only a deleted one): the box goes.
    auto q = apriSenzaCliente();
    EXPECT_TRUE(q->findChild<QTableWidget*>("TDBGrid1")->isHidden());
    Scrivi(q->txt(1), "12");
    Lascia(q->txt(1), 3);
    EXPECT_TRUE(q->findChild<QTableWidget*>("TDBGrid1")->isHidden());
}

TEST_F(PensioniSchermataTest, SaldiFallitiNonLascianoRisultati)
{
    marca();
    // Two pension funds before 2024: the copy passes, the second opening row fails the commit.
    reale("G1", dt(2023, 1, 5), "VE1", 10, 1);
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('G1', 10, 0)");
    // With option 0 the period would start at the first movement, and there would be no opening
    // row to fail.
    gPeriodo = 2;
    risposte.rispondiDefault(true);
    std::unique_ptr<Pensioni> p;
    {
        // Copied in 2024: F1, A1 and G1's movements (three rows); then the opening rows.
        CommitRifiutati rifiuta(QStringLiteral("MovPensione"), 4);
        gCodCliente = 10;
        gDataDa = inizio;
        gDataA = fine;
        p = std::make_unique<Pensioni>();
        MostraEAttiva(p.get(), 2);
        EXPECT_EQ(rifiuta.rifiutati(), 1);
    }
    EXPECT_TRUE(risposte.mostrato("ERRORE IN AGGIORNAMENTO SALDO CLIENTE"));
    // The first opening row is gone as well, although it had not failed itself: the opening rows
    // are kept all together or not at all. The three copied movements stay.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione WHERE MovTipo = 'S'"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), 3);
    // After the failure no aggregation runs. The old rows remain in the table, but the state is
    // marked as not ready and the grid is emptied, so they cannot be taken for this client's
    // results.
    EXPECT_EQ(fondi(), QStringList{"MARCA"});
    EXPECT_FALSE(p->stato().risultatiPronti);
    auto* griglia = p->findChild<QTableWidget*>("Grid1");
    EXPECT_TRUE(griglia->isHidden());
    EXPECT_EQ(griglia->rowCount(), 0);
    EXPECT_FALSE(visibile(*p, "mnuStampe"));
    EXPECT_TRUE(p->findChild<QWidget*>("MsgAspetta")->isHidden());
}

TEST_F(PensioniSchermataTest, SenzaTabellaFondiPensioneSiChiude)
{
    esegui("DROP TABLE dati.FondiPensione");
    // The default answer is switched off, so the one scripted message is the only one that gets a
    // reply.
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'");
    gCodCliente = 10;
    Pensioni p;
    // The constructor has already tried the table and had its message answered. The closing comes
    // later, when the screen is shown.
    EXPECT_FALSE(p.fondiPensioneAperto());
    p.show();
    Passi(3);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(PensioniSchermataTest, ChiusiDalChiamanteElencaIFondiSenzaQuote)
{
    // Ten units bought and ten redeemed leave F2 with none, so it counts as closed and appears
    // only while closed funds are wanted.
    mandato("F2", "PF1");
    reale("F2", dt(2024, 2, 1), "VE1", 100, 10);
    reale("F2", dt(2024, 4, 1), "RIS", 100, 10);
    // Set before the opening because the screen takes the initial state of its check box from it.
    gAncheChiusi = true;
    auto p = apriDaSituazione();
    EXPECT_TRUE(p->findChild<QCheckBox*>("CheckClose")->isChecked());
    EXPECT_EQ(fondi(), (QStringList{"F1", "F2"}));
    // Cleared: the closed fund goes, without a new copy.
    const int righe = conta("SELECT COUNT(*) FROM main.MovPensione");
    QTest::mouseClick(p->findChild<QCheckBox*>("CheckClose"), Qt::LeftButton);
    Passi(1);
    EXPECT_FALSE(gAncheChiusi);
    EXPECT_EQ(fondi(), QStringList{"F1"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovPensione"), righe);
}

TEST_F(PensioniSchermataTest, GliInterventiSiApronoDalRiquadroEDalMenu)
{
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('I1', 'UNO', 0),"
                                  " ('I2', 'DUE', 0)")
                    .ok);
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (10, 'I1', ' ')").ok);
    auto p = apriDaSituazione();
    auto* g = p->findChild<QTableWidget*>("TDBGrid1");
    ASSERT_EQ(g->rowCount(), 1);
    const int riga = g->verticalHeader()->defaultSectionSize();
    // With a single row the box shrinks to that row plus 10 twips and the frame.
    EXPECT_EQ(g->height(), riga + PixelDaTwips(10) + 2 * g->frameWidth());
    ModaleScriptata modali;
    // The interventions screen assigns a second one; the box shows it afterwards.
    modali.poi([](QDialog*) {
        gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (10, 'I2', ' ')");
        return int(QDialog::Accepted);
    });
    modali.poi([](QDialog*) { return int(QDialog::Rejected); });
    // The click goes to the viewport, the inner widget in which a Qt table receives its mouse
    // events. The centre of the cell is given in the viewport's coordinates.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 0)).center());
    Passi(2);
    EXPECT_EQ(g->rowCount(), 2);
    p->txt(3)->setFocus();
    Passi(2);
    // The same screen opened by its shortcut from a period box. The two names listed below show
    // that both ways lead to it.
    QTest::keyClick(p->txt(3), Qt::Key_F8);
    Passi(2);
    EXPECT_EQ(modali.mostrate(), (QStringList{"InsAzion", "InsAzion"}));
    EXPECT_EQ(modali.rimasti(), 0);
}

TEST_F(PensioniSchermataTest, F7CambiaLaValutaBaseEAvvisa)
{
    auto p = apriDaSituazione();
    const QString prima = gValutaBase;
    ModaleScriptata modali;
    modali.poi([](QDialog*) { return int(QDialog::Accepted); });
    p->txt(3)->setFocus();
    Passi(2);
    QTest::keyClick(p->txt(3), Qt::Key_F7);
    Passi(2);
    EXPECT_EQ(modali.mostrate(), QStringList{"EspMonB"});
    // The key switches between the two currencies: from the euro to the lira, and from another
    // setting to the euro.
    EXPECT_EQ(gValutaBase, prima == gCodEuro ? gCodLire : gCodEuro);
    // Restored by hand, because this fixture's TearDown does not cover the base currency.
    gValutaBase = prima;
}

TEST_F(PensioniSchermataTest, UscitaRendeIDatiVariatiDeiFigli)
{
    auto p = apriDaSituazione();
    // Plays a child screen that has changed data. The refresh clears the flag, but the screen has
    // to remember it for its own opener.
    gDatiVariati = true;
    p->AggiornaDopoVariazioni();
    EXPECT_FALSE(gDatiVariati);
    Clicca(p.get(), "CmdRp");
    EXPECT_FALSE(p->isVisible());
    // On leaving, the flag is raised again so that the opener learns of changes made further down.
    // The client code stays at 10 for it too.
    EXPECT_TRUE(gDatiVariati);
    EXPECT_EQ(gCodCliente, 10);
}

} // namespace
