// The client asset situation screen under the offscreen platform: opened with and without a
// current client, the header boxes and their checks, the grid's double clicks, the print and
// the closing that ends the run.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/ui/Startup.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Transitorio.h"
#include "market/ProdottoCorrente.h"
#include "personalisation/ui/PersCliente.h"
#include "platform/DataOle.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/StatusBar.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The tables hold dates as whole day numbers; this turns year, month and day into one, in that
// order.
int dt(int a, int m, int g) { return DataOle(a, m, g); }

// Client 10 holds M1 (PA), M2 (1234, a four-digit product) and M3 (12345, five digits), and M4
// through a holder row paired to its partner 11; client 20 holds M9. Prices are current prices.
struct PersClienteTest : ::testing::Test {
    std::unique_ptr<DatiDiProva> dati = std::make_unique<DatiDiProva>();
    std::unique_ptr<PersCliente> schermata;
    RispostaScriptata risposte;
    QList<int> fini;
    GestoreFine finePrima;
    // The globals the screen reads and writes are copied here while the fixture is being built,
    // before SetUp changes them, and TearDown writes them back so that one test leaves no client,
    // period or mandate to the next.
    qint32 clientePrima = gCodCliente;
    bool variatiPrima = gDatiVariati;
    int periodoPrima = gPeriodo, periodoDefaultPrima = gPeriodoDefault;
    QString tabellaPrima = gTabTransitorio, prodottoPrima = gCodProdotto, mandatoPrima = gCodMandato;
    QString iniPrima = gIniProgramma;
    std::array<QString, 9> tipiPrima = gTipoEC;
    // Last movement code used. movimento() raises it before each insert, so codes run from 1
    // without repeats, and the test that adds its own movement takes 9000001 to stay clear of
    // them.
    int codice = 0;

    void SetUp() override
    {
        gIniProgramma = dati->iniProgramma();
        finePrima = ImpostaGestoreFine([this](int c) { fini.append(c); });
        // 0 means no current client. Tests of the other way in set 10 just before apri(), because
        // the screen looks at this value as it loads.
        gCodCliente = 0;
        gDatiVariati = false;
        gPeriodoDefault = 4;
        gTipoEC.fill(QStringLiteral("TUTTO"));
        // Clients 10 and 11 point at each other as partners. ROSSI matches two names and must
        // bring up the list, NERI matches one, and client 30 has no mandate, so its situation is
        // empty.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliAbbinamento) VALUES (10, 'ROSSI MARIO', 11),"
               " (11, 'VERDI ANNA', 10), (20, 'ROSSI LUCA', 0), (30, 'NERI PIA', 0)");
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P')");
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZI', 'A')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PA', 'AZIONARIO', 'AZI', 'A', 'EUR', '5'), ('1234', 'QUATTRO CIFRE', 'AZI', 'A', 'EUR', '5'),"
               " ('12345', 'CINQUE CIFRE', 'AZI', 'B', 'EUR', '5')");
        // The prices make the expected totals easy to follow: M1 is worth 90 x 20 = 1800, M2 300 x
        // 2 = 600 and M3 400 x 1.5 = 600, 3000 together.
        for (auto [p, v] : {std::pair{"PA", 20.0}, {"1234", 2.0}, {"12345", 1.5}})
            ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                          " VALUES (?, ?, ?, 'EUR', ?)",
                                          {p, dt(2199, 12, 31), v, v}));
        mandato("M1", "PA", 10);
        movimento("M1", dt(2023, 1, 10), "VER", 1000, 100, 10);
        // Ten of M1's hundred quotas are sold for 220. That separates the two totals shown: 1000 +
        // 300 + 600 = 1900 paid in at first, and 1900 - 220 = 1680 still invested.
        movimento("M1", dt(2023, 6, 1), "RIS", 220, 10, 22);
        mandato("M2", "1234", 10);
        movimento("M2", dt(2023, 2, 1), "VER", 300, 300, 1);
        mandato("M3", "12345", 10);
        movimento("M3", dt(2023, 3, 1), "VER", 600, 400, 1.5);
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M4', 'PA')");
        // The client's own holder row paired to the partner: copied only with "marriage".
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M4', 10, 11)");
        movimento("M4", dt(2023, 4, 1), "VER", 200, 20, 10);
        mandato("M9", "PA", 20);
        // Belongs to client 20 and is far larger than the others, so a filter that let another
        // client's mandate through would upset the totals at once.
        movimento("M9", dt(2023, 4, 1), "VER", 5000, 500, 10);
    }
    void TearDown() override
    {
        schermata.reset();
        ImpostaGestoreFine(finePrima);
        gCodCliente = clientePrima;
        gDatiVariati = variatiPrima;
        gPeriodo = periodoPrima;
        gPeriodoDefault = periodoDefaultPrima;
        gTabTransitorio = tabellaPrima;
        gCodProdotto = prodottoPrima;
        gCodMandato = mandatoPrima;
        gIniProgramma = iniPrima;
        gTipoEC = tipiPrima;
    }
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString() << " in " << sql.toStdString();
    }
    // Gives the client a holder row with CoIntestato 0, that is, not paired. M4 is inserted by
    // hand in SetUp because it needs the partner's code there.
    static void mandato(const QString& m, const QString& p, qint32 cliente)
    {
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {m, p});
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)", {m, cliente});
    }
    // Expenses and commissions are stored as 0, so gross and net amounts are the same and the
    // totals follow from the amounts given by the caller.
    void movimento(const QString& m, int data, const QString& causale, double importo, double quote, double indice)
    {
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote, MovIndice,"
               " MovSpese, MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ' ')",
               {++codice, m, data, causale, importo, quote, indice});
    }

    PersCliente* apri()
    {
        schermata = std::make_unique<PersCliente>();
        schermata->Load();
        MostraEAttiva(schermata.get(), 2);
        return schermata.get();
    }
    QLineEdit* txt(int n) const { return schermata->txt(n); }
    FlexGrid* griglia() const { return schermata->griglia(); }
    QWidget* figlio(const char* nome) const { return schermata->findChild<QWidget*>(nome); }
    // Starts from row 2 because row 0 is the header and row 1 the empty row under it; the result
    // lists the data rows in the order shown.
    QStringList colonna(int c) const
    {
        QStringList r;
        for (int i = 2; i < griglia()->Rows(); ++i) r << griglia()->TextMatrix(i, c);
        return r;
    }
    QStringList pannelli() const
    {
        QStringList r;
        for (int p = 1; p <= 5; ++p) r << schermata->barraStato()->PanelText(p);
        return r;
    }
    // A double click on a cell of a grid row (row 0 is the header).
    void doppioClic(int riga, int c)
    {
        FlexGrid* g = griglia();
        // The grid counts its header as row 0 but the table model does not, so grid row 2 is model
        // row 1. The click goes to the viewport, whose coordinates visualRect() uses.
        const QRect rect = g->visualRect(g->model()->index(riga - 1, c));
        // A real double click is preceded by a single one, which makes the cell current; the pair
        // is sent so that the grid passes through the same states as under a user's hand.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
    // The end of the run closes the databases. They are opened again here so that the rest of the
    // test and the fixture find them as before.
    void chiusa()
    {
        EXPECT_EQ(fini, QList<int>{0});
        dati->apriDatabase();
    }
};

TEST_F(PersClienteTest, ConUnClienteCorrenteCalcolaSubitoEBloccaIBox)
{
    gCodCliente = 10;
    gPeriodo = 0;  // "Apertura rapporto": from the client's first movement
    apri();
    EXPECT_EQ(schermata->windowTitle(), "SITUAZIONE PATRIMONIALE PER CLIENTE  (da altra funzione)");
    EXPECT_EQ(txt(1)->text(), "10");
    EXPECT_EQ(txt(2)->text(), "ROSSI MARIO");
    EXPECT_FALSE(txt(1)->isEnabled());
    EXPECT_FALSE(txt(2)->isEnabled());
    EXPECT_TRUE(gDatiVariati) << "the first return from the movement list computes again";
    EXPECT_EQ(gTabTransitorio, "MovPersCli");
    ASSERT_TRUE(griglia()->isVisible());
    EXPECT_TRUE(figlio("CmdRp(1)")->isVisible());
    EXPECT_FALSE(figlio("MsgAspetta")->isVisible());
    EXPECT_EQ(colonna(1), (QStringList{"M1", "M2", "M3"})) << "M4 is paired to the partner: marriage is not ticked";
    EXPECT_EQ(griglia()->TextMatrix(0, 3), "       PRODOTTO");
    EXPECT_EQ(griglia()->TextMatrix(1, 1), "") << "the empty row under the header";
    // Initial 1.900 less the redemption of 220 gives 1.680 invested; 3.000 of current value less
    // 1.680 gives a profit of 1.320. The dot is the thousands separator.
    EXPECT_EQ(pannelli(), (QStringList{"Mand.  3", "Tot.iniz.  1.900", "Tot.inv.  1.680", "Tot.att.  3.000", "Utile  1.320"}));
    // The to-date is today, the from-date the client's first movement.
    EXPECT_EQ(txt(8)->text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(schermata->dataA(), DataOle(QDate::currentDate()));
    // 10/01/2023 is the date of M1's deposit, the earliest among the client's movements; period 0
    // takes the start from there and not from the boxes.
    EXPECT_EQ(schermata->dataDa(), dt(2023, 1, 10));
    EXPECT_EQ(txt(5)->text(), "2023");

    // "marriage" copies the partner's mandate too.
    Clicca(schermata->findChild<QCheckBox*>("Check1"), 2);
    // M4 comes before M3 although its name is later: its product PA is in group A, while 12345,
    // the product of M3, is in group B.
    EXPECT_EQ(colonna(1), (QStringList{"M1", "M2", "M4", "M3"}));
}

TEST_F(PersClienteTest, SenzaClienteSchermoVuotoPoiIlCodiceCalcola)
{
    apri();
    EXPECT_EQ(schermata->windowTitle(), "SITUAZIONE PATRIMONIALE PER CLIENTE");
    EXPECT_FALSE(griglia()->isVisible());
    EXPECT_FALSE(figlio("CmdRp(1)")->isVisible());
    EXPECT_EQ(gPeriodo, 4) << "the default period option";
    EXPECT_TRUE(txt(1)->isEnabled());

    Scrivi(txt(1), "20");
    // Typing alone computes nothing; leaving the box is what looks up the client, fills in the
    // name and shows the grid.
    Lascia(txt(1), 3);
    EXPECT_EQ(txt(2)->text(), "ROSSI LUCA");
    ASSERT_TRUE(griglia()->isVisible());
    EXPECT_EQ(colonna(1), QStringList{"M9"});

    // Typing hides the grid at once; leaving a box whose text is as it was computes nothing.
    Scrivi(txt(1), "20");
    EXPECT_FALSE(griglia()->isVisible());
    Lascia(txt(1), 3);
    EXPECT_FALSE(griglia()->isVisible()) << "the same client: nothing computed";

    // A blank or non-numeric code means no client: nothing computed, no message.
    Scrivi(txt(1), "");
    Lascia(txt(1), 3);
    EXPECT_FALSE(griglia()->isVisible());
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(PersClienteTest, ErroriDeiBoxEFocus)
{
    apri();
    struct Caso {
        int box;
        QString testo;
        QString messaggio;
        int focus;
    };
    // One case for each kind of check: a code without a client, a name without a match, a day
    // above 31 and a month above 12. The last number is the box expected to have the focus after
    // the message.
    const Caso casi[] = {
        {1, "77", "CODICE CLIENTE INESISTENTE", 1},
        {2, "ZZZ", "CLIENTE NON CODIFICATO", 2},
        {3, "32", "GIORNO INIZIALE ERRATO", 3},
        {7, "13", "MESE FINALE ERRATO", 7},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString());
        // The text is kept and written back after the message, so the next case starts from a
        // valid header and meets its own error, not the one before.
        const QString prima = txt(c.box)->text();
        risposte.poi(MbRisposta::Ok, c.messaggio);
        Scrivi(txt(c.box), c.testo, 3);
        // A full box moves on by itself.
        if (c.testo.size() < txt(c.box)->maxLength()) Lascia(txt(c.box), 3);
        ASSERT_EQ(risposte.rimasti(), 0);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.box));
        EXPECT_EQ(QApplication::focusWidget(), txt(c.focus));
        Scrivi(txt(c.box), prima.trimmed(), 3);
        if (prima.trimmed().size() < txt(c.box)->maxLength()) Lascia(txt(c.box), 3);
    }
    // A wrong whole date goes back to its year box.
    Scrivi(txt(3), "31");
    Scrivi(txt(4), "02");
    // Queued before the year is written, because the fourth digit fills the box, the box is left
    // at once and the message opens inside Scrivi().
    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    Scrivi(txt(5), "2024", 3);  // a full box moves on by itself
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(5));
    EXPECT_EQ(QApplication::focusWidget(), txt(5));
}

TEST_F(PersClienteTest, NomiTrovatiEListaCli)
{
    apri();
    // One match puts the code; several show ListaCli, which closed without a choice empties
    // the code box and leaves no client.
    Scrivi(txt(2), "NERI");
    Lascia(txt(2), 3);
    EXPECT_EQ(txt(1)->text(), "30");
    EXPECT_FALSE(griglia()->isVisible()) << "NERI PIA holds nothing";
    ModaleScriptata modali;
    // Stands in for the list: it leaves gCodCliente at 0, as a list closed without a choice does,
    // and the screen must take that as no client.
    modali.poi([](QDialog*) {
        gCodCliente = 0;
        return 0;
    });
    Scrivi(txt(2), "ROSSI");
    Lascia(txt(2), 3);
    ASSERT_EQ(modali.mostrate().size(), 1);
    EXPECT_EQ(txt(1)->text(), "");
    EXPECT_EQ(gCodCliente, 0) << "no client is current";
    EXPECT_FALSE(griglia()->isVisible());
}

TEST_F(PersClienteTest, DoppioClicSulMandatoESulProdotto)
{
    gCodCliente = 10;
    apri();
    ModaleScriptata modali;
    QString mandatoVisto;
    qint32 clienteVisto = 0;
    // Runs in place of the dialog, at the moment it would open, so the two globals are read
    // exactly as the screen hands them to the movement list.
    modali.poi([&](QDialog*) {
        mandatoVisto = gCodMandato;
        clienteVisto = gCodCliente;
        // A movement added in the working copy: the grid computes again on it.
        const EsitoDb e = gDbLavoro.Execute("INSERT INTO main.MovPersCli (MovCodice, MovMandato, MovData, MovCausale,"
                                            " MovImporto, MovQuote, MovIndice) VALUES (9000001, 'M1', ?, 'VER', 100, 10, 10)",
                                            {dt(2024, 1, 1)});
        EXPECT_TRUE(e.ok);
        return 0;
    });
    doppioClic(2, 1);
    ASSERT_EQ(modali.mostrate().size(), 1);
    EXPECT_EQ(modali.mostrate().at(0), "EleMovCl");
    EXPECT_EQ(mandatoVisto, "M1");
    EXPECT_EQ(clienteVisto, 10);
    // M1 had 100 - 10 = 90 quotas and the movement added by the dialog brings 10 more, hence
    // 100,000. That movement is in the working table alone: a new extraction would have lost it
    // and shown 90.
    EXPECT_EQ(griglia()->TextMatrix(2, 9).trimmed(), "100,000") << "recomputed on the working copy, not extracted again";

    QString prodottoVisto;
    modali.poi([&](QDialog*) {
        prodottoVisto = gCodProdotto;
        return 0;
    });
    // The product column opens its dialog for codes of four digits. Row 3 is M2 on 1234; row 4, M3
    // on 12345, is the case that must stay shut.
    doppioClic(3, 3);  // 1234: exactly four digits
    ASSERT_EQ(modali.mostrate().size(), 2);
    EXPECT_EQ(modali.mostrate().at(1), "EleCMProdotto");
    EXPECT_EQ(prodottoVisto, "1234");
    doppioClic(4, 3);  // 12345: five characters, nothing opens
    doppioClic(4, 6);  // another column
    doppioClic(1, 1);  // the empty row
    // Still the two dialogs counted above: the three double clicks on other cells opened none.
    EXPECT_EQ(modali.mostrate().size(), 2);
}

TEST_F(PersClienteTest, UnaCopiaFallitaNonMostraNulla)
{
    gCodCliente = 10;
    apri();
    ASSERT_TRUE(griglia()->isVisible());
    const QStringList prima = pannelli();
    {
        // The refusal lasts as long as this block, so the checks after it and the teardown work on
        // a database that accepts commits again.
        CommitRifiutati rifiuto("MovPersCli", 1);
        risposte.poi(MbRisposta::Ok, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO");
        Clicca(schermata->findChild<QCheckBox*>("Check1"), 2);
        // Proves that a commit was really refused; otherwise the hidden grid below could have
        // another cause.
        EXPECT_GE(rifiuto.rifiutati(), 1);
    }
    EXPECT_EQ(risposte.quanti(), 1) << "the error shown once";
    EXPECT_FALSE(griglia()->isVisible());
    EXPECT_FALSE(figlio("CmdRp(1)")->isVisible());
    // The panels keep the totals of the last good computation: a failed copy hides the grid and
    // the print button but does not touch the status bar.
    EXPECT_EQ(pannelli(), prima);
    EXPECT_TRUE(schermata->situazione().righe.isEmpty()) << "nothing left for the print";
}

TEST_F(PersClienteTest, StampaPersCli)
{
    gCodCliente = 10;
    apri();
    // The print needs the folders, the form copied into them and the table of forms loaded, in
    // this order. The form comes from the source tree, so the test follows the one in use.
    gDirReport = dati->radice() + "report/";
    gDirReportOperatore = gDirReport + dati->operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/reports/PersCli.rpt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    dati->scrivi("report/PersCli.rpt", f.readAll());
    CaricaTabellaModuli();
    gTipoStampa = "V";
    const QString pdf = dati->radice() + "perscli.pdf";
    // Sends the print to a file, and must come before the click that starts it. The empty name set
    // afterwards stops later prints from going there.
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();
    Clicca(schermata.get(), "CmdRp(1)");
    ImpostaUscitaPdf(QString());
    PECloseEngine();
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 || '|' || TCampo2 FROM PrtTesta").toString(), "10|ROSSI MARIO");
    // Value of each mandate, quotas by price: 90 x 20, 300 x 2 and 400 x 1.5. The four footer
    // figures below are the totals of the status bar without their formatting.
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(CCampo2 || '=' || CNumero1, ';') FROM PrtCorpo").toString(),
              "M1=1800.0;M2=600.0;M3=600.0");
    EXPECT_EQ(gDbLavoro.Valore("SELECT PNumero1 || '|' || PNumero2 || '|' || PNumero3 || '|' || PNumero4 FROM PrtPiede").toString(),
              "1900.0|1680.0|3000.0|1320.0");
    QStringList righe;
    for (const QString& r : TestoPdf(pdf).split('\n')) {
        // Lines with today's date change from day to day and are dropped; runs of blanks are
        // reduced to one, so that small shifts in the layout do not break the comparison with the
        // stored text.
        const QString t = r.trimmed();
        if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
    }
    QFile g(QStringLiteral(TARSENDO_SOURCE_DIR "/tests/personalisation/golden/PersCli.txt"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(righe.join('\n').toStdString(), QString::fromUtf8(g.readAll()).trimmed().toStdString());
    EXPECT_EQ(risposte.quanti(), 0);
}

// Opened without a client, the screen must end the run with code 0 when its exit button is
// pressed, and exactly once.
TEST_F(PersClienteTest, UscitaChiudeIlProgramma)
{
    apri();
    Clicca(schermata.get(), "CmdRp(0)");
    QApplication::processEvents();
    chiusa();
}

} // namespace
