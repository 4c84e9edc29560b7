/*
 * Copies chosen mandates of one client onto another, existing or created on the spot. A source
 * client and a valuation date build the working copy (PreparaCopiaLavoro), from which
 * CaricaMandati reads the rows into m_righe and the grid; the user marks rows and Duplica hands
 * the marked ones to the copy. Grid row r must stay paired with m_righe[r - 1], since the marks
 * live only in the grid. Changing boxes 1 to 5 rebuilds the copy; changing the registration date
 * or net/gross only refills the grid. Globals carry the client, dates and table name between the
 * steps, so their order matters.
 */
#include "pensions/ui/CopiaMan.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "clients/ControlliCliente.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "mandates/ui/EleMovCl.h"
#include "pensions/ui/BoxDuplicazione.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"
#include "situation/Situazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

const bool registrata = RegistraSchermata(QStringLiteral("CopiaMan"), [] { return new CopiaMan; });

// Indexed by the number of the failing box, which ControllaCampo returns as the error. Entries 0
// and 8 are blank because no check yields them.
const QString kMessaggi[12] = {QString(),
                               QStringLiteral("CODICE CLIENTE INESISTENTE"),
                               QStringLiteral("CLIENTE NON CODIFICATO"),
                               QStringLiteral("GIORNO INIZIALE ERRATO"),
                               QStringLiteral("MESE INIZIALE ERRATO"),
                               QStringLiteral("DATA INIZIALE ERRATA"),
                               QStringLiteral("CODICE NUOVO CLIENTE INESISTENTE"),
                               QStringLiteral("NUOVO CLIENTE NON CODIFICATO"),
                               QString(),
                               QStringLiteral("GIORNO DI REGISTRAZIONE ERRATO"),
                               QStringLiteral("MESE DI REGISTRAZIONE ERRATO"),
                               QStringLiteral("DATA DI REGISTRAZIONE ERRATA")};

const QString kMarca = QStringLiteral("S");

int oggi() { return DataOle(Oggi()); }

} // namespace

CopiaMan::CopiaMan(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("CopiaMan"));
    costruisci();
    carica();
}

CopiaMan::~CopiaMan() { chiusura(); }

void CopiaMan::costruisci()
{
    auto* radice = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    m_txt[1] = NuovoBoxDuplicazione(this, 1, 6, 900);
    m_txt[2] = NuovoBoxDuplicazione(this, 2, 35, 4200);
    riga->addWidget(m_txt[1]);
    riga->addWidget(m_txt[2]);
    riga->addWidget(new QLabel(QStringLiteral("al"), this));
    for (int n = 3; n <= 5; ++n) {
        m_txt[size_t(n)] = NuovoBoxDuplicazione(this, n, n == 5 ? 4 : 2, n == 5 ? 600 : 400);
        riga->addWidget(m_txt[size_t(n)]);
    }
    m_cmdData = new QPushButton(QStringLiteral(">"), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    m_cmdData->setFixedWidth(PixelDaTwips(300));
    // Without focus of its own, the button does not move the focus off the box being typed in when
    // it is pressed.
    m_cmdData->setFocusPolicy(Qt::NoFocus);
    riga->addWidget(m_cmdData);
    m_lbPrimoMov = new QLabel(QStringLiteral("Iniz. rapp.:"), this);
    m_lbPrimoMov->setObjectName(QStringLiteral("lbPrimoMov"));
    riga->addWidget(m_lbPrimoMov);
    riga->addStretch(1);
    m_cmdRp = new QPushButton(QStringLiteral("&USCITA"), this);
    m_cmdRp->setObjectName(QStringLiteral("CmdRp"));
    riga->addWidget(m_cmdRp);
    radice->addLayout(riga);

    m_pctNewCli = new QWidget(this);
    m_pctNewCli->setObjectName(QStringLiteral("pctNewCli"));
    auto* nuovo = new QHBoxLayout(m_pctNewCli);
    nuovo->setContentsMargins(0, 0, 0, 0);
    nuovo->addWidget(new QLabel(QStringLiteral("Nuovo"), m_pctNewCli));
    m_txt[6] = NuovoBoxDuplicazione(m_pctNewCli, 6, 6, 900);
    m_txt[7] = NuovoBoxDuplicazione(m_pctNewCli, 7, 35, 4200);
    nuovo->addWidget(m_txt[6]);
    nuovo->addWidget(m_txt[7]);
    m_cmdCopia = new QPushButton(QStringLiteral("&DUPLICA"), m_pctNewCli);
    m_cmdCopia->setObjectName(QStringLiteral("cmdCopia"));
    nuovo->addWidget(m_cmdCopia);
    auto* cornice = new QGroupBox(m_pctNewCli);
    auto* scelte = new QHBoxLayout(cornice);
    const QString titoli[3] = {QStringLiteral("Tutti"), QStringLiteral("Ness."), QString()};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(titoli[i], cornice);
        Schermata::nomina(m_opt[i], QStringLiteral("Option1"), i);
        scelte->addWidget(m_opt[i]);
    }
    // Never shown: it is there to be checked by segna after a flip, because in an exclusive group
    // checking one button is what clears the others.
    m_opt[2]->hide();
    m_cmdInverti = new QPushButton(QStringLiteral("&Inverti"), cornice);
    m_cmdInverti->setObjectName(QStringLiteral("cmdInverti"));
    scelte->addWidget(m_cmdInverti);
    nuovo->addWidget(cornice);
    nuovo->addWidget(new QLabel(QStringLiteral("Coda"), m_pctNewCli));
    m_txt[8] = NuovoBoxDuplicazione(m_pctNewCli, 8, 11, 1300);
    StileAggiuntaDuplicazione(m_txt[8]);
    nuovo->addWidget(m_txt[8]);
    m_lbSul = new QLabel(QStringLiteral("sul"), m_pctNewCli);
    nuovo->addWidget(m_lbSul);
    m_combo1 = new QComboBox(m_pctNewCli);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    nuovo->addWidget(m_combo1);
    nuovo->addWidget(new QLabel(QStringLiteral("il"), m_pctNewCli));
    for (int n = 9; n <= 11; ++n) {
        m_txt[size_t(n)] = NuovoBoxDuplicazione(m_pctNewCli, n, n == 11 ? 4 : 2, n == 11 ? 600 : 400);
        nuovo->addWidget(m_txt[size_t(n)]);
    }
    m_cmdDataReg = new QPushButton(QStringLiteral(">"), m_pctNewCli);
    m_cmdDataReg->setObjectName(QStringLiteral("cmdDataReg"));
    m_cmdDataReg->setFixedWidth(PixelDaTwips(300));
    m_cmdDataReg->setFocusPolicy(Qt::NoFocus);
    nuovo->addWidget(m_cmdDataReg);
    m_marriage = new QCheckBox(QStringLiteral("marriage"), m_pctNewCli);
    m_marriage->setObjectName(QStringLiteral("chkMarriage"));
    m_marriage->hide();
    nuovo->addStretch(1);
    radice->addWidget(m_pctNewCli);

    m_msgAspetta = NuovaAttesaDuplicazione(this);
    radice->addWidget(m_msgAspetta);

    m_grid1 = new FlexGrid(this);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    radice->addWidget(m_grid1, 1);
    // Takes the spare height only while the grid is hidden: the boxes stay at the top.
    radice->addStretch(0);
    m_statusBar = new StatusBar(2, this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    radice->addWidget(m_statusBar);
    setMinimumSize(PixelDaTwips(9600), PixelDaTwips(4450));

    for (int n = 1; n <= 11; ++n) {
        QLineEdit* b = m_txt[size_t(n)];
        b->installEventFilter(this);
        InstallaTabSeCampoPieno(b);
        InstallaFiltro(b, (n == 2 || n == 7 || n == 8) ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        registraControllo(b, [this, n] { return lasciaCampo(n); });
    }
    SfondoRicercaDuplicazione(m_txt[1]);
    SfondoRicercaDuplicazione(m_txt[6]);
    ImpostaRicerca(m_txt[1], [this] { ricercaCliente(); });

    // Leaving through "&USCITA" checks nothing.
    impostaSaltoSuPressione(false);
    impostaSaltoSuPressione(m_cmdRp, true);
    connect(m_cmdRp, &QPushButton::clicked, this, [this] { close(); });
    connect(m_cmdData, &QPushButton::clicked, this, [this] { calendario(false); });
    connect(m_cmdDataReg, &QPushButton::clicked, this, [this] { calendario(true); });
    connect(m_cmdCopia, &QPushButton::clicked, this, [this] { Duplica(); });
    // clicked is not emitted by setChecked, so the call in segna does not mark rows again, and a
    // second press on a button already chosen still acts.
    connect(m_opt[0], &QRadioButton::clicked, this, [this] { segna(1); });
    connect(m_opt[1], &QRadioButton::clicked, this, [this] { segna(0); });
    connect(m_cmdInverti, &QPushButton::clicked, this, [this] { segna(2); });
    connect(m_combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { sceltaNettoLordo(); });
    m_combo1->installEventFilter(this);
    m_grid1->installEventFilter(this);
    connect(m_grid1, &FlexGrid::cellaDoppioClic, this, [this](int riga, int colonna, Qt::MouseButton) {
        // Row 0 is the heading. Column 1 holds the mandate code and opens its movements; a double
        // click elsewhere flips the mark.
        if (riga < 1) return;
        if (colonna == 1) apriMovimenti(riga);
        else invertiRiga(riga);
    });
}

void CopiaMan::carica()
{
    // The work lock comes before anything else is touched; when it is refused no table is opened
    // and the screen is turned away.
    if (!PrendiBloccoLavoro(m_blocco, FamigliaLavoro::Patrimonio, QStringLiteral("DUPLICAZIONE MANDATI"))) {
        rifiutaApertura();
        return;
    }
    // Kept because the combo box writes to the global gLordo; chiusura puts this value back.
    m_lordoPrima = gLordo;
    ApriMovimenti();
    if (gApertoMovimenti) ApriCointestatari();
    if (gApertoCointestatari) ApriMandati();
    m_aperto = gApertoMovimenti && gApertoCointestatari && gApertoMandati;
    if (!m_aperto) return;

    PosizionaSottoMenu(this);
    gTabTransitorio = QStringLiteral("MovPersCli");
    m_grid1->hide();
    m_pctNewCli->hide();
    m_msgAspetta->hide();

    // The mode arrives in gNumErrore. It must be read before it is zeroed below, as from then on
    // the global holds error numbers; any value but kCopiaPerInvestito means a copy by balance.
    m_modo = gNumErrore == kCopiaPerInvestito ? kCopiaPerInvestito : kCopiaPerSaldo;
    const bool investito = m_modo == kCopiaPerInvestito;
    setWindowTitle(investito ? QStringLiteral("DUPLICA MANDATI PER INVESTITO EFFETTIVO SU CLIENTE FITTIZIO")
                             : QStringLiteral("DUPLICA MANDATI PER SALDO SU CLIENTE FITTIZIO"));
    m_lbSul->setEnabled(investito);
    m_combo1->setEnabled(investito);

    m_scritturaPropria = true;
    for (int n = 1; n <= 11; ++n) m_txt[size_t(n)]->clear();
    gNumErrore = 0;
    gCodMandato.clear();
    const QString titoli[8] = {QStringLiteral("S"), QStringLiteral(" MANDATO "), QStringLiteral("G"),
                               QStringLiteral("       PRODOTTO"), QStringLiteral("  %"),
                               investito ? QStringLiteral(" INV.EFFETT.") : QStringLiteral("    SALDO"),
                               QStringLiteral("    QUOTE"), QStringLiteral(" INDICE")};
    const int larghezze[8] = {180, gLungMaxMandato * 120, 180, 3000, 720, 1400, 1400, 1200};
    // Other methods read the grid back by column number: 0 is the mark, 1 the mandate code.
    // Reordering the columns means changing them too.
    m_grid1->setCols(8);
    m_grid1->setRows(1);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    for (int c = 0; c < 8; ++c) {
        m_grid1->setTextMatrix(0, c, titoli[c]);
        m_grid1->setColWidth(c, larghezze[c]);
    }

    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // Setting the index from code does not emit activated, so no fill starts here.
    m_combo1->setCurrentIndex(gLordo ? 1 : 0);
    gPeriodo = -99;

    ScriviDataDuplicazione(m_txt[9], m_txt[10], m_txt[11], oggi());
    // With no current client the screen waits for one to be typed; with one, its boxes are locked
    // and the first grid is built at once.
    if (gCodCliente <= 0) {
        ScriviDataDuplicazione(m_txt[3], m_txt[4], m_txt[5], oggi());
        m_scritturaPropria = false;
        return;
    }
    m_txt[1]->setText(QString::number(gCodCliente));
    m_txt[2]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
    m_txt[1]->setEnabled(false);
    m_txt[2]->setEnabled(false);
    ScriviDataDuplicazione(m_txt[3], m_txt[4], m_txt[5], gDataA > 0 ? gDataA : oggi());
    m_scritturaPropria = false;
    PreparaCopiaLavoro();
}

// ---- Working copy and grid ----------------------------------------------------------------------

int CopiaMan::dataValutazione()
{
    // A missing or wrong date becomes today and is written to the boxes, so they show the date
    // really used. dataRegistrazione falls back to today too, but leaves its boxes alone.
    int d = DataDaBoxDuplicazione(m_txt[3], m_txt[4], m_txt[5]);
    if (d <= 0) {
        d = oggi();
        m_scritturaPropria = true;
        ScriviDataDuplicazione(m_txt[3], m_txt[4], m_txt[5], d);
        m_scritturaPropria = false;
    }
    return d;
}

int CopiaMan::dataRegistrazione() const
{
    const int d = DataDaBoxDuplicazione(m_txt[9], m_txt[10], m_txt[11]);
    return d > 0 ? d : oggi();
}

void CopiaMan::PreparaCopiaLavoro()
{
    const qint32 cliente = InteroDaValore(m_txt[1]->text().trimmed());
    if (cliente == 0) return;
    m_grid1->hide();
    m_pctNewCli->hide();
    m_msgAspetta->setText(QStringLiteral("Estrazione dei dati in corso..."));
    m_msgAspetta->show();
    // Lets the wait label be painted before the build keeps the event loop busy.
    QApplication::processEvents();
    // Kept for the later steps: CaricaMandati and apriMovimenti work with the date of the built
    // copy, not with what the boxes hold by then.
    m_dataValutazione = dataValutazione();
    const int esito = ::PreparaCopiaLavoro(m_modo, cliente, m_dataValutazione);
    if (esito != 0) {
        // No grid from a copy that was not built: its rows would belong to another valuation.
        m_righe.clear();
        m_grid1->setRows(1);
        m_msgAspetta->hide();
        return;
    }
    CaricaMandati();
}

void CopiaMan::CaricaMandati()
{
    if (InteroDaValore(m_txt[1]->text().trimmed()) == 0) return;
    const int registrazione = dataRegistrazione();
    // Remembered so that Duplica can tell whether the rows still match the registration date in
    // the boxes.
    m_dataRiempimento = registrazione;
    m_grid1->hide();
    MostraClessidra();
    m_grid1->setRows(1);
    m_righe.clear();
    m_totale = 0;
    m_msgAspetta->show();
    m_lbPrimoMov->setText(QStringLiteral("Primo mov: ") +
                          DaDataOle(PrimaDataCliente(kNessunTipoElenco)).toString(QLocale().dateFormat(QLocale::ShortFormat)));
    QApplication::processEvents();

    EsitoDb e;
    bool lette = false;
    m_righe = CaricaMandatiCopia(m_modo, gLordo, m_dataValutazione, registrazione, &e, &lette);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(e.numero));
    // The total is completed before any row is written, because each row's percentage is worked
    // out against it.
    for (const RigaCopiaMandati& r : m_righe) m_totale += r.importo;
    if (m_righe.isEmpty()) {
        // Said only when the rows were read and there were none; a failed read has had its own
        // message.
        if (lette && e) MsgBox(QStringLiteral("Nessun mandato attivo"), MbPulsanti::Ok);
    } else {
        for (const RigaCopiaMandati& r : m_righe) {
            // Rows are appended in the order of m_righe below the heading, which makes grid row 1
            // the first element. Each starts unmarked.
            m_grid1->AddItem(QStringList{QStringLiteral(" "), r.mandato, r.gruppo,
                                         r.prodotto + QLatin1Char('-') + TestoInColonna(r.descrizione, 22),
                                         PercentualeCopia(r.importo, m_totale), FormattaImporto(r.importo, 13),
                                         QuoteCopia(r), IndiceCopia(r)}
                                 .join(QLatin1Char('\t')));
        }
        m_grid1->show();
        m_statusBar->setPanelText(1, QStringLiteral("Mandati  ") + QString::number(m_righe.size()));
        m_statusBar->setPanelText(2, QStringLiteral("Saldo  ") + FormattaImporto(m_totale));
        m_pctNewCli->show();
    }
    m_msgAspetta->hide();
    TogliClessidra();
}

void CopiaMan::invertiRiga(int riga)
{
    if (riga < 1 || riga >= m_grid1->Rows()) return;
    m_grid1->setTextMatrix(riga, 0, m_grid1->TextMatrix(riga, 0) == kMarca ? QStringLiteral(" ") : kMarca);
}

// come is 1 to mark every row, 0 to clear them, 2 to flip each: with rows 1 and 3 of three marked,
// a flip leaves only row 2 marked.
void CopiaMan::segna(int come)
{
    for (int r = 1; r < m_grid1->Rows(); ++r) {
        if (come == 2) invertiRiga(r);
        else m_grid1->setTextMatrix(r, 0, come == 1 ? kMarca : QStringLiteral(" "));
    }
    // After a flip neither "Tutti" nor "Ness." holds.
    if (come == 2) m_opt[2]->setChecked(true);
}

void CopiaMan::apriMovimenti(int riga)
{
    const QString mandato = m_grid1->TextMatrix(riga, 1).trimmed();
    if (mandato.isEmpty()) return;
    // These globals hold the mandate, date, client and work table for the steps that follow, so
    // they are set before the movements are generated and the list is opened.
    gCodMandato = mandato;
    gDataA = m_dataValutazione;
    gCodCliente = InteroDaValore(m_txt[1]->text().trimmed());
    gTabTransitorio = QStringLiteral("MovPersCli");
    if (GeneraTransitorio(true, false, 0, m_dataValutazione) != 0) return;
    {
        EleMovCl elenco(this);
        MostraModale(&elenco);
    }
    gTabTransitorio = QStringLiteral("MovPersCli");
    // Builds the copy and the grid afresh after the list has been open. The marks are lost, since
    // new rows start blank.
    PreparaCopiaLavoro();
}

// ---- Boxes --------------------------------------------------------------------------------------

void CopiaMan::entraCampo(int n)
{
    // Clears what an earlier check left behind, which would otherwise make lasciaCampo skip this
    // box, and notes the text on entry so that leaving it unchanged costs no rebuild.
    gSaltaControllo = false;
    gNumErrore = 0;
    m_campoCorrente = n;
    SelezionaTesto(m_txt[size_t(n)]);
    m_testoFocus[size_t(n)] = m_txt[size_t(n)]->text().trimmed();
}

bool CopiaMan::lasciaCampo(int n)
{
    // A positive gNumErrore means a check is already running: ControllaCampo moves the focus and
    // opens windows, and the leaves this causes must not start another.
    if (gSaltaControllo || gNumErrore > 0) return true;
    const int errore = ControllaCampo(n);
    if (errore > 0) {
        gMessaggio = kMessaggi[errore];
        gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(errore)));
        gNumErrore = 0;
        // A date refused as a whole sends the focus to its day box: error 5 goes to box 3, error
        // 11 to box 9.
        rimandaFocus(m_txt[size_t(errore == 5 ? 3 : errore == 11 ? 9 : errore)]);
        return false;
    }
    const bool cambiato = m_txt[size_t(n)]->text().trimmed() != m_testoFocus[size_t(n)];
    m_testoFocus[size_t(n)] = m_txt[size_t(n)]->text().trimmed();
    if (!cambiato) return true;
    // Client and valuation date change the working copy itself, while the registration date only
    // needs its rows read again. Boxes 6 to 8 touch neither; Duplica reads 6 and 8 when it runs.
    if (n <= 5) PreparaCopiaLavoro();
    else if (n >= 9) CaricaMandati();
    return true;
}

int CopiaMan::ControllaCampo(int n)
{
    ChiudiTabellaCodici();
    // Stands for a check in progress until the real result replaces it at the end.
    gNumErrore = n;
    QLineEdit* b = m_txt[size_t(n)];
    const QString testo = b->text().trimmed();
    int errore = 0;
    auto codice = [&](QLineEdit* nome, QWidget* poi) {
        // A blank or zero code is accepted. gCodCliente is zeroed before the read, so a zero
        // afterwards means that no such client was found. On success the focus skips the name box,
        // and saltaControllo comes before that move so that it is not checked in turn.
        const qint32 c = InteroDaValore(testo);
        if (c <= 0) return 0;
        gCodCliente = 0;
        LeggiNomeCliente(c);
        if (gCodCliente == 0) return n;
        m_scritturaPropria = true;
        nome->setText(SenzaBlanchiFinali(gCliente.CliRagsoc));
        m_scritturaPropria = false;
        saltaControllo();
        poi->setFocus();
        return 0;
    };
    auto nome = [&](QLineEdit* codiceBox, QWidget* poi) {
        if (testo.isEmpty()) return 0;
        const RicercaNomeDuplicazione r = CercaClienteDuplicazione(this, b);
        if (r == RicercaNomeDuplicazione::NessunCliente) return n;
        m_scritturaPropria = true;
        if (r == RicercaNomeDuplicazione::Preso) {
            codiceBox->setText(QString::number(gCodCliente));
            b->setText(gCliente.NomeVideo);
            saltaControllo();
            poi->setFocus();
        } else {
            // A picker closed without a choice is no error: the code is blanked and the focus
            // asked back to the name. With box 1 blank PreparaCopiaLavoro returns at once.
            codiceBox->clear();
            rimandaFocus(b);
        }
        m_scritturaPropria = false;
        return 0;
    };
    switch (n) {
    case 1: errore = codice(m_txt[2], m_txt[3]); break;
    case 2: errore = nome(m_txt[1], m_cmdRp); break;
    case 3:
    case 9: errore = ControlloGiornoDuplicazione(b, n); break;
    case 4:
    case 10: errore = ControlloMeseDuplicazione(b, n); break;
    // Day and month are checked one at a time, the date as a whole only on leaving the year; 3 and
    // 9 are the first boxes of the two dates.
    case 5: errore = ControlloDataDuplicazione(m_txt, 3, n); break;
    case 11: errore = ControlloDataDuplicazione(m_txt, 9, n); break;
    case 6: errore = codice(m_txt[7], m_cmdCopia); break;
    case 7: errore = nome(m_txt[6], m_cmdCopia); break;
    default: break;
    }
    gNumErrore = errore;
    return errore;
}

void CopiaMan::ricercaCliente()
{
    if (!m_txt[1]->isEnabled()) return;
    // Opening the picker can take the focus from the box; the flag keeps lasciaCampo from judging
    // a half-typed code meanwhile.
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    MostraChkCliC(this);
    gSaltaControllo = false;
    if (gCodCliente > 0) {
        m_scritturaPropria = true;
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(gCliente.NomeVideo);
        m_scritturaPropria = false;
        saltaControllo();
        m_txt[2]->setFocus();
    }
}

void CopiaMan::calendario(bool registrazione)
{
    // b[0] to b[2] are day, month and year: boxes 3 to 5, or 9 to 11 for the registration date.
    QLineEdit* const* b = &m_txt[registrazione ? 9 : 3];
    const int prima = registrazione ? dataRegistrazione() : DataDaBoxDuplicazione(b[0], b[1], b[2]) > 0
                                                                ? DataDaBoxDuplicazione(b[0], b[1], b[2])
                                                                : oggi();
    // gDataCalendario goes in as the current date and is read back as the choice; 0 or less leaves
    // the boxes alone.
    gDataCalendario = prima;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    if (gDataCalendario <= 0) return;
    m_scritturaPropria = true;
    ScriviDataDuplicazione(b[0], b[1], b[2], gDataCalendario);
    m_scritturaPropria = false;
    if (gDataCalendario == prima) return;
    if (registrazione) CaricaMandati();
    else PreparaCopiaLavoro();
}

void CopiaMan::sceltaNettoLordo()
{
    const bool lordo = m_combo1->currentIndex() == 1;
    // Called both on a choice and when the combo box loses the focus; the comparison makes the
    // second call do nothing.
    if (lordo == gLordo) return;
    gLordo = lordo;
    CaricaMandati();
}

// ---- The copy ------------------------------------------------------------------------------------

void CopiaMan::Duplica()
{
    const qint32 sorgente = InteroDaValore(m_txt[1]->text().trimmed());
    if (sorgente <= 0) return;
    // A registration date retyped since the fill (the button reached by its access key, the
    // box not left) would copy units valued at the old date: fill again, the marks kept.
    if (dataRegistrazione() != m_dataRiempimento) {
        // The marks are kept by mandate code and not by row number, because the refill may give
        // other rows or another order.
        QSet<QString> segnati;
        for (int r = 1; r < m_grid1->Rows() && r <= m_righe.size(); ++r)
            if (m_grid1->TextMatrix(r, 0) == kMarca) segnati.insert(m_righe[r - 1].mandato);
        CaricaMandati();
        for (int r = 1; r < m_grid1->Rows() && r <= m_righe.size(); ++r)
            if (segnati.contains(m_righe[r - 1].mandato)) m_grid1->setTextMatrix(r, 0, kMarca);
    }
    // Row 0 is the heading, so a mark in row 3 picks m_righe[2]. The second limit keeps the index
    // inside the list.
    QList<RigaCopiaMandati> scelte;
    for (int r = 1; r < m_grid1->Rows() && r <= m_righe.size(); ++r)
        if (m_grid1->TextMatrix(r, 0) == kMarca) scelte << m_righe[r - 1];
    if (scelte.isEmpty()) {
        MsgBox(QStringLiteral("Selezionare almeno un Mandato"), MbPulsanti::Ok);
        return;
    }
    const int registrazione = dataRegistrazione();
    // A blank suffix is made from the registration date and shown, as the name of a new client is
    // built from this box.
    if (m_txt[8]->text().trimmed().isEmpty()) {
        m_scritturaPropria = true;
        m_txt[8]->setText(SuffissoData(registrazione));
        m_scritturaPropria = false;
    }
    qint32 destinazione = InteroDaValore(m_txt[6]->text().trimmed());
    if (destinazione != 0) {
        // The box may have been left through this button, unchecked: the client must exist.
        LeggiNomeCliente(destinazione);
        if (gCodCliente == 0) {
            MsgBox(kMessaggi[6], MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(6));
            m_txt[6]->setFocus();
            return;
        }
    } else {
        // The searches in boxes 6 and 7 may have left another client, or 0, in gCodCliente, so the
        // source is made current again before the new client is created.
        gCodCliente = sorgente;
        const QString nome = NomeClienteFittizio(m_txt[2]->text(), m_txt[8]->text());
        if (MsgBox(QStringLiteral("Creo il nuovo Cliente ") + nome, MbPulsanti::YesNo, MbIcona::Domanda,
                   QStringLiteral("NUOVO CLIENTE")) != MbRisposta::Yes)
            return;
        destinazione = CreaClientePotenziale(nome);
        if (destinazione == 0) return;
    }
    gCodCliente = destinazione;

    MostraClessidra();
    const EsitoDuplicazione esito = CopiaMandatiSuCliente(scelte, destinazione, registrazione);
    // Done after a failed copy too. With the source boxes blank, Duplica and CaricaMandati return
    // at once until a client is given again.
    m_grid1->hide();
    m_pctNewCli->hide();
    m_msgAspetta->hide();
    m_scritturaPropria = true;
    m_txt[1]->clear();
    m_txt[2]->clear();
    // Blanked together with the boxes, so that leaving one empty is not taken for a change.
    m_testoFocus[1].clear();
    m_testoFocus[2].clear();
    m_scritturaPropria = false;
    TogliClessidra();
    QString testo = RiepilogoDuplicazione(esito);
    // An EsitoDb is true on success, so this adds the error text below the summary when the copy
    // failed.
    if (!esito.errore) testo += QStringLiteral("\n\n") + esito.errore.errore;
    MsgBox(testo, MbPulsanti::Ok);
    LeggiNomeCliente(destinazione);
}

// ---- Keys, activation, closing ------------------------------------------------------------------

bool CopiaMan::keyPreview(QKeyEvent* e)
{
    switch (TastoBoxDuplicazione(e, this, m_txt, m_campoCorrente, [this] { ricercaCliente(); })) {
    case TastoDuplicazione::NonUsato: return false;
    case TastoDuplicazione::OltreUltimo: focusNextChild(); return true;
    case TastoDuplicazione::Usato: return true;
    }
    return false;
}

bool CopiaMan::eventFilter(QObject* o, QEvent* e)
{
    for (int n = 1; n <= 11; ++n) {
        if (o != m_txt[size_t(n)]) continue;
        if (e->type() == QEvent::FocusIn) entraCampo(n);
        break;
    }
    if (o == m_combo1 && e->type() == QEvent::FocusOut) sceltaNettoLordo();
    if (o == m_grid1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int riga = m_grid1->Row();
        if (k->key() == Qt::Key_Home) {
            if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
            return true;
        }
        // S marks the row, N and the space bar both clear it; the space bar does not flip. On the
        // heading row these keys go on to the base.
        if (riga >= 1 && (k->key() == Qt::Key_S || k->key() == Qt::Key_N || k->key() == Qt::Key_Space)) {
            m_grid1->setTextMatrix(riga, 0, k->key() == Qt::Key_S ? kMarca : QStringLiteral(" "));
            return true;
        }
    }
    return Schermata::eventFilter(o, e);
}

void CopiaMan::attivata()
{
    if (!m_aperto) {
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // The table name is global and may have changed while another screen was active, so it is set
    // again at each activation.
    gTabTransitorio = QStringLiteral("MovPersCli");
}

void CopiaMan::chiusura()
{
    // Reached from done and again from the destructor; the flag lets the tables be closed and
    // gLordo restored only once.
    if (m_chiuso) return;
    m_chiuso = true;
    gLordo = m_lordoPrima;
    ChiudiMovimenti();
    ChiudiCointestatari();
    ChiudiMandati();
}

void CopiaMan::done(int r)
{
    // Comes before the base ends the dialog, so that whoever opened it finds gLordo as it was.
    chiusura();
    Schermata::done(r);
}
