/*
 * Edits the visits of the current client on a work copy and stores them on confirmation. The
 * constructor builds the copy and shows it either as stored values or as differences between
 * visits. apriVisita takes a visit out of the copy and into the boxes; comando then checks the
 * boxes, puts the visit back through ScriviVisitaModificata and calls SalvaVisite, while
 * ripristina rebuilds the copy instead. m_spostamenti carries the old and new date of a visit
 * opened from the grid across these steps. gNumErrore holds the result of a check while the screen
 * is open and, after done, tells whether anything was written.
 */
#include "agenda/ui/GesVisit.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "mandates/ui/NewMovim.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitolo = QStringLiteral("GESTIONE DELLE VISITE AI CLIENTI");

// The positions are the column numbers of SqlGrigliaVisiteLavoro and index the titles below, so
// the query, this list and the titles have to change together.
enum ColonnaVisite { kVsCliente, kVsData, kVsVersato, kVsTrasfP, kVsTrasfN, kVsPrelevato, kVsSaldo, kVsDataSaldo,
                     kVsPercAss, kVsPercTir, kVsTipoElenco, kColonneVisite };
const char* const kTitoliVisite[kColonneVisite] = {"VsCliente", "DATA", "VERSATO", "TRASFER. +", "TRASFER. -", "PRELEVATO",
                                                   "SALDO", "DEL", "% ASS", "% TIR", "TIPO ELENCO"};

// The stored values as the absolute grid shows them: dates as dates, amounts and percentages in
// the "Standard" format.
class ModelloVisiteLavoro : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        const QVariant v = QSqlQueryModel::data(i, ruolo);
        const int c = i.column();
        // The range from VERSATO to % TIR is numeric except for the balance date in its middle:
        // columns 2 to 6, 8 and 9.
        const bool numero = c >= kVsVersato && c <= kVsPercTir && c != kVsDataSaldo;
        if (ruolo == Qt::TextAlignmentRole && numero) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        // Other roles and null values pass unchanged, so a null amount stays an empty cell and
        // does not become 0,00.
        if (ruolo != Qt::DisplayRole || v.isNull()) return v;
        if (c == kVsData || c == kVsDataSaldo)
            return v.toInt() > 0 ? DaDataOle(v.toInt()).toString(QStringLiteral("dd/MM/yyyy")) : QString();
        if (numero) return FormattaNumero(v.toDouble(), QStringLiteral("#,###,###,##0.00"));
        return v;
    }
};

// Indexed by box number, with 0 unused: 1-3 are the visit date, 4-8 the amounts, 9-11 the balance
// date, 12-13 the percentages. An empty text means no label, as for the month and year boxes that
// stand beside "Data".
const char* const kEtichette[14] = {"", "Data", "", "", "Vers.", "Trasf.+", "Trasf.-", "Prel.", "Saldo", "del", "", "",
                                    "%Ass", "%TIR"};
// The longest text of each box. It also decides when a full box triggers the advance, and the
// wider date box for a four-digit year.
constexpr int kLunghezze[14] = {0, 2, 2, 4, 14, 14, 14, 14, 14, 2, 2, 4, 8, 8};

bool boxData(int n) { return (n >= 1 && n <= 3) || (n >= 9 && n <= 11); }

// Has a text just for the boxes that ControllaCampoVisita can reject; the amounts and percentages
// have no message.
QString messaggioVisita(int n)
{
    switch (n) {
    case 1: return QStringLiteral("GIORNO VISITA ERRATO");
    case 2: return QStringLiteral("MESE VISITA ERRATO");
    case 3: return QStringLiteral("DATA VISITA ERRATA");
    case 9: return QStringLiteral("GIORNO SALDO ERRATO");
    case 10: return QStringLiteral("MESE SALDO ERRATO");
    case 11: return QStringLiteral("DATA SALDO ERRATA");
    default: return {};
    }
}

const bool registrata = RegistraSchermata(QStringLiteral("GesVisit"), [] { return new GesVisit; });

} // namespace

// The opener reads the outcome in gNumErrore: 0 when the copy could not be built or nothing was
// written, 1 when at least one save succeeded, as set by done.
void ApriVisiteCliente(QWidget* padre)
{
    gNumErrore = 0;
    GesVisit s(padre);
    if (!s.caricata()) {
        gNumErrore = 0;
        return;
    }
    MostraModale(&s);
}

GesVisit::GesVisit(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesVisit"));
    // No control box: the screen closes through "&USCITA" only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    costruisci();
    // Step 1.
    m_uscita = false;
    // gPeriodo is borrowed while the screen is open. The saved value is put back in done and on
    // the failed load below; another way out would have to restore it too.
    m_periodoPrima = gPeriodo;
    gPeriodo = -99;
    // Step 2.
    setWindowTitle(kTitolo + QStringLiteral("   | Tipo: ") + gTipoEC[1]);
    // Step 3.
    m_spostamenti.clear();
    mostraPannello(false);
    m_status->setPanelText(2, DaDataOle(DataOle(Oggi())).toString(QStringLiteral("dd/MM/yyyy")));
    m_grid1->hide();
    // Step 4.
    m_cliente = gCodCliente;
    m_lbCod->setText(QString::number(m_cliente) + QLatin1Char(' '));
    LeggiNomeCliente(m_cliente);
    // Client and pairing are kept in members, so that later saves do not depend on what the shared
    // globals hold by then.
    m_abbinamento = gCliente.CliAbbinamento;
    m_lbCliente->setText(TagliaTesto(QLatin1Char(' ') + gCliente.CliRagsoc.trimmed(), 35));
    // Step 5: a copy that cannot be built would show or write another state than VisiteN's.
    if (!CopiaVisiteLavoro()) {
        m_caricata = false;
        gPeriodo = m_periodoPrima;
        return;
    }
    // Step 6.
    const int vista = ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("VISASSREL"))) == 1 ? 1 : 0;
    // setChecked does not emit clicked, so the view has to be applied by the explicit call that
    // follows.
    m_option[vista]->setChecked(true);
    sceltaVista(vista);
    // Step 7.
    pulsantiModifica(false, false);
    resize(PixelDaTwips(10960), PixelDaTwips(6480));
}

GesVisit::~GesVisit() = default;

void GesVisit::costruisci()
{
    auto* testa = new QHBoxLayout;
    auto* label2 = new QLabel(QStringLiteral("Cliente"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_lbCod = new QLabel(this);
    m_lbCod->setObjectName(QStringLiteral("LbCod"));
    m_lbCod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lbCod->setFrameShape(QFrame::Panel);
    m_lbCod->setMinimumWidth(PixelDaTwips(1000));
    m_lbCliente = new QLabel(this);
    m_lbCliente->setObjectName(QStringLiteral("LbCliente"));
    m_lbCliente->setFrameShape(QFrame::Panel);
    m_lbCliente->setMinimumWidth(PixelDaTwips(4000));
    testa->addWidget(label2);
    testa->addWidget(m_lbCod);
    testa->addWidget(m_lbCliente);
    testa->addStretch();
    m_vista = new QGroupBox(this);
    m_vista->setObjectName(QStringLiteral("fraVista"));
    auto* lv = new QHBoxLayout(m_vista);
    const char* opzioni[2] = {"Assoluti", "Relativi u.v."};
    for (int i = 0; i < 2; ++i) {
        m_option[i] = new QRadioButton(QString::fromLatin1(opzioni[i]), m_vista);
        Schermata::nomina(m_option[i], QStringLiteral("Option1"), i);
        lv->addWidget(m_option[i]);
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { sceltaVista(i); });
    }
    testa->addWidget(m_vista);

    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->setDefaultSectionSize(PixelDaTwips(255));
    m_griglia->setMouseTracking(true);
    m_griglia->viewport()->setMouseTracking(true);
    // A table receives its mouse events on the viewport, so the filter for the hint goes there and
    // not on the view itself.
    m_griglia->viewport()->installEventFilter(this);
    m_modello = new ModelloVisiteLavoro(this);
    m_griglia->setModel(m_modello);
    connect(m_griglia, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { apriVisita(i.row()); });

    m_grid1 = new FlexGrid(this);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid1->setCols(8);
    m_grid1->setRows(2);
    m_grid1->setFixedRows(1);
    const char* titoli[8] = {"  DATA", "   VERSATO", "   TRASF. +", "   TRASF. -", "  PRELEVATO", "    SALDO", "   DEL",
                             " DIFF. %"};
    const int larghezze[8] = {940, 1530, 1530, 1530, 1530, 1530, 940, 920};
    for (int c = 0; c < 8; ++c) {
        m_grid1->setTextMatrix(0, c, QString::fromLatin1(titoli[c]));
        m_grid1->setColWidth(c, larghezze[c]);
        if (c >= 1) m_grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(m_grid1, &FlexGrid::rigaDoppioClic, this, [this](int riga) { movimentiTraVisite(riga); });

    m_pctModifica = new QWidget(this);
    m_pctModifica->setObjectName(QStringLiteral("pctModifica"));
    m_pctModifica->installEventFilter(this);
    m_pctModifica->setMouseTracking(true);
    auto* g = new QGridLayout(m_pctModifica);
    int col = 0;
    for (int n = 1; n <= 13; ++n) {
        m_txt[n] = new QLineEdit(m_pctModifica);
        Schermata::nomina(m_txt[n], QStringLiteral("Txt"), n);
        m_txt[n]->setMaxLength(kLunghezze[n]);
        m_txt[n]->setAlignment(boxData(n) ? Qt::AlignCenter : Qt::AlignRight);
        m_txt[n]->setFixedWidth(PixelDaTwips(boxData(n) ? (kLunghezze[n] == 4 ? 560 : 340) : (n >= 12 ? 800 : 1300)));
        m_txt[n]->installEventFilter(this);
        m_txt[n]->setMouseTracking(true);
        InstallaFiltro(m_txt[n], boxData(n) ? FiltraTastoCifre : FiltraTastoDecimale);
        connect(m_txt[n], &QLineEdit::textChanged, this, [this, n] {
            // Moves on only for typed text: m_riempimento is up while the code fills a box, and
            // m_boxCorrente is 0 until a box has been entered. The second digit of a day therefore
            // triggers the advance, while opening a visit does not.
            if (!m_riempimento && m_boxCorrente != 0 && m_txt[n]->text().size() >= m_txt[n]->maxLength()) TabSeCampoPieno(m_txt[n]);
        });
        if (*kEtichette[n]) g->addWidget(new QLabel(QString::fromLatin1(kEtichette[n]), m_pctModifica), 0, col);
        g->addWidget(m_txt[n], 1, col++);
        if (n == 3 || n == 11) {
            // A reference to the member pointer, so the one block creates the calendar button of
            // either date.
            QPushButton*& b = n == 3 ? m_cmdData : m_cmdDataSld;
            b = new QPushButton(QStringLiteral(">"), m_pctModifica);
            b->setObjectName(n == 3 ? QStringLiteral("cmdData") : QStringLiteral("cmdDataSld"));
            b->setFixedWidth(PixelDaTwips(300));
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, n] { calendario(n == 11); });
            g->addWidget(b, 1, col++);
        }
        registraControllo(m_txt[n], [this, n] { return controllaBox(n); });
    }
    m_command1 = new QPushButton(QStringLiteral("&ESCI"), m_pctModifica);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setAutoDefault(false);
    connect(m_command1, &QPushButton::clicked, this, [this] {
        // The panel goes first because controllaBox accepts any content while it is hidden.
        // Command 1 then drops the open visit's recorded move and rebuilds the copy.
        mostraPannello(false);
        comando(1);
    });
    g->addWidget(m_command1, 1, col);

    auto* pulsanti = new QHBoxLayout;
    const char* didascalie[5] = {"&USCITA", "&RIPRISTINA", "&CONFERMA", "&STAMPA", "&INSERISCI"};
    // The order on screen, from insert to exit. The index stays the command number that comando
    // expects, so buttons can be rearranged here without touching it.
    for (int i : {4, 2, 1, 3, 0}) {
        m_cmdCli[i] = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        Schermata::nomina(m_cmdCli[i], QStringLiteral("cmdCli"), i);
        m_cmdCli[i]->setAutoDefault(false);
        m_cmdCli[i]->setMouseTracking(true);
        m_cmdCli[i]->installEventFilter(this);
        connect(m_cmdCli[i], &QPushButton::clicked, this, [this, i] { comando(i); });
        pulsanti->addWidget(m_cmdCli[i]);
    }
    m_status = new StatusBar(2, this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setPanelWidth(2, 1400);

    auto* v = new QVBoxLayout(this);
    v->addLayout(testa);
    v->addWidget(m_griglia, 1);
    v->addWidget(m_grid1, 1);
    v->addWidget(m_pctModifica);
    v->addLayout(pulsanti);
    v->addWidget(m_status);
    setMouseTracking(true);
    // The screen filters its own events too, so that moving over its free area clears the last
    // hint.
    installEventFilter(this);
}

// ---- Work copy and grid --------------------------------------------------------------------------

void GesVisit::erroreDatabase(const QString& testo, const EsitoDb& e)
{
    MsgBox(testo + QStringLiteral("\nErrore: ") + QString::number(e.numero) + QStringLiteral("-") + e.errore, MbPulsanti::Ok,
           MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

bool GesVisit::CopiaVisiteLavoro()
{
    // Clearing the model releases its query on the work table before the table is rebuilt; the
    // other changes to the copy follow the same order. If the copy fails, the grid stays empty.
    m_modello->clear();
    const EsitoDb e = ::CopiaVisiteLavoro(m_cliente);
    if (!e) {
        erroreDatabase(QStringLiteral("ERRORE NELLA COPIA DI LAVORO DELLE VISITE"), e);
        return false;
    }
    AggiornaGrigliaVisite();
    return true;
}

void GesVisit::AggiornaGrigliaVisite()
{
    m_modello->setQuery(SqlGrigliaVisiteLavoro(), Workspace::predefinito().connessione());
    // Clearing the model also forgets its header texts, so they are set again after each query.
    for (int c = 0; c < kColonneVisite; ++c) m_modello->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kTitoliVisite[c]));
    m_griglia->setColumnHidden(kVsCliente, true);
    // The boxes are emptied with every refresh. Callers must therefore read them before, as
    // ScriviVisitaModificata does, or fill them after, as apriVisita does.
    svuotaBox();
}

void GesVisit::svuotaBox()
{
    m_riempimento = true;
    for (int n = 1; n <= 13; ++n) m_txt[n]->clear();
    m_riempimento = false;
}

void GesVisit::riempiBox(int n, const QString& testo)
{
    m_riempimento = true;
    m_txt[n]->setText(testo);
    m_riempimento = false;
}

// Joins three neighbouring boxes, day first, into a date number: primo is 1 for the visit and 9
// for the balance. A result of 0 is treated by the callers as no valid date.
int GesVisit::dataTesti(int primo) const
{
    return DataDaTesti({m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(), m_txt[primo + 2]->text().trimmed()});
}

void GesVisit::scriviData(int primo, int data)
{
    const TestiData t = TestiDaData(data);
    riempiBox(primo, t.giorno);
    riempiBox(primo + 1, t.mese);
    riempiBox(primo + 2, t.anno);
}

void GesVisit::apriVisita(int riga)
{
    // A second visit cannot be opened while the panel is shown: the first is already out of the
    // work copy and would be lost from it.
    if (m_pctModifica->isVisible() || riga < 0 || riga >= m_modello->rowCount()) return;
    // Read through the base class, because the model's own data() gives the date as formatted
    // text, which toInt could not turn back into the stored number.
    const QVariant d = m_modello->QSqlQueryModel::data(m_modello->index(riga, kVsData));
    if (d.isNull() || d.toInt() <= 0) return;
    const int data = d.toInt();
    VisitaRegistro v;
    EsitoDb letta;
    if (!LeggiVisitaLavoro(m_cliente, data, &v, &letta)) {
        // A failed read without a database error means that the visit was not found, and the
        // double click then has no effect.
        if (!letta) erroreDatabase(QStringLiteral("ERRORE IN LETTURA DELLA VISITA"), letta);
        return;
    }
    m_modello->clear();
    // The visit leaves the copy while it is in the boxes. Confirming with another date therefore
    // moves it instead of leaving the old one beside it, and deleting needs no further removal.
    const EsitoDb tolta = TogliVisitaLavoro(m_cliente, data);
    AggiornaGrigliaVisite();
    if (!tolta) {
        erroreDatabase(QStringLiteral("ERRORE IN LETTURA DELLA VISITA"), tolta);
        return;
    }
    m_dataVisita = data;
    // Kept from the visit as read, since SalvaVisite passes it on even for a deletion, where
    // ScriviVisitaModificata does not run.
    m_dataSaldo = v.dataSaldo;
    const QString formato = QStringLiteral("#,###,###,##0.00");
    scriviData(1, data);
    riempiBox(4, FormattaNumero(v.versato, formato));
    riempiBox(5, FormattaNumero(v.trasferitoP, formato));
    riempiBox(6, FormattaNumero(v.trasferitoN, formato));
    riempiBox(7, FormattaNumero(v.prelevato, formato));
    riempiBox(8, FormattaNumero(v.saldo, formato));
    scriviData(9, v.dataSaldo);
    riempiBox(12, FormattaNumero(v.percAss, formato));
    riempiBox(13, FormattaNumero(v.percTir, formato));
    // A new date of 0 stands until the visit is written back. Opening 45000 and confirming 45007
    // gives {45000, 45007}; deleting it leaves {45000, 0}.
    m_spostamenti.append({data, 0});
    m_daGriglia = true;
    mostraPannello(true);
    pulsantiModifica(true, true);
}

// ---- Checks ------------------------------------------------------------------------------------

int GesVisit::ControllaCampoVisita(int n)
{
    // Reset at the start, so the value left behind belongs to this box alone: 0 for passed,
    // otherwise the box number.
    gNumErrore = 0;
    const auto valore = [this](int b) { return ValoreNumerico(m_txt[b]->text().trimmed()); };
    switch (n) {
    case 1:
    case 9:
        // Day and month are checked here against their upper limit only. A 31 with month 2 passes
        // both boxes and is judged as a whole date at the year box.
        if (valore(n) >= 32) gNumErrore = n;
        break;
    case 2:
    case 10:
        if (valore(n) > 12) gNumErrore = n;
        break;
    case 3:
    case 11:
        if (dataTesti(n - 2) == 0) gNumErrore = n;
        break;
    // Amounts and percentages pass with any content.
    default: break;
    }
    return gNumErrore;
}

void GesVisit::MostraErroreVisita(int n)
{
    MsgBox(messaggioVisita(n), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n));
}

bool GesVisit::controllaBox(int n)
{
    // While an error is being reported gNumErrore is still set, so the focus changes caused by the
    // message do not raise a second one. Leaving the screen and a hidden panel also skip the
    // check.
    if (m_uscita || gNumErrore > 0 || !m_pctModifica->isVisible()) return true;
    if (ControllaCampoVisita(n) == 0) return true;
    const int fallita = gNumErrore;
    MostraErroreVisita(fallita);
    // A date that fails as a whole is corrected from its first box: 3 leads back to 1 and 11 to 9,
    // while a wrong day or month keeps its own box.
    const int destinazione = fallita == 3 ? 1 : fallita == 11 ? 9 : fallita;
    rimandaFocus(m_txt[destinazione]);
    gNumErrore = 0;
    return false;
}

// ---- Buttons -----------------------------------------------------------------------------------

void GesVisit::mostraPannello(bool si)
{
    m_pctModifica->setVisible(si);
    // The choice of view disappears during an edit, so the grids cannot be switched with a visit
    // in the boxes.
    m_vista->setVisible(!si);
}

// Sets the buttons for browsing or editing. With (true, true), a visit opened from the grid, undo,
// confirm and delete show and print is hidden; with (true, false), a new visit, delete is missing
// as well. The caption of button 4 is also state, because comando reads it back.
void GesVisit::pulsantiModifica(bool modifica, bool elimina)
{
    m_cmdCli[1]->setVisible(modifica);
    m_cmdCli[2]->setVisible(modifica);
    m_cmdCli[3]->setVisible(!modifica);
    m_cmdCli[4]->setVisible(!modifica || elimina);
    m_cmdCli[4]->setText(elimina ? QStringLiteral("&ELIMINA") : QStringLiteral("&INSERISCI"));
}

void GesVisit::comando(int indice)
{
    // Read before pulsantiModifica puts "&INSERISCI" back. The comparison must follow any change
    // to the caption, or a deletion would be taken for an insertion.
    const bool elimina = m_cmdCli[4]->text() == QLatin1String("&ELIMINA");
    if (indice == 2) {
        // A failed check leaves the buttons and the caption as they were.
        gNumErrore = 0;
        // Confirming checks the boxes again in order and stops at the first failure, without
        // relying on each box having been entered and left.
        for (int n = 1; n <= 13; ++n) {
            if (ControllaCampoVisita(n) == 0) continue;
            // Kept aside because entering the box below sets gNumErrore to 0.
            const int fallita = gNumErrore;
            MostraErroreVisita(fallita);
            m_txt[fallita == 3 ? 1 : fallita == 11 ? 9 : fallita]->setFocus(Qt::OtherFocusReason);
            gNumErrore = 0;
            return;
        }
        // The visit has to be back in the work copy before the save. The panel and buttons change
        // only after both steps have succeeded.
        if (!ScriviVisitaModificata() || !SalvaVisite()) return;
        pulsantiModifica(false, false);
        mostraPannello(false);
        m_daGriglia = false;
        return;
    }
    // apriVisita has already taken the visit out of the copy, so deleting it comes down to saving
    // the copy as it is.
    if (indice == 4 && elimina) {
        if (!SalvaVisite()) return;
        pulsantiModifica(false, false);
        mostraPannello(false);
        m_daGriglia = false;
        return;
    }
    pulsantiModifica(false, false);
    switch (indice) {
    case 0:
        // Raised before closing, so that the focus lost on the way out does not start a check.
        m_uscita = true;
        done(0);
        break;
    case 1: ripristina(); break;
    case 3:
        if (m_option[0]->isChecked()) StampaVisiteAssolute();
        else StampaVisiteRelative();
        break;
    case 4: {
        m_riempimento = true;
        // A new visit starts with today for both dates. The amounts get a blank, which is trimmed
        // when they are read.
        const int oggi = DataOle(Oggi());
        scriviData(1, oggi);
        scriviData(9, oggi);
        for (int n : {4, 5, 6, 7, 8, 12, 13}) m_txt[n]->setText(QStringLiteral(" "));
        m_riempimento = false;
        // A new visit has no old date, so ScriviVisitaModificata must not enter its date in a
        // recorded move.
        m_daGriglia = false;
        pulsantiModifica(true, false);
        m_cmdCli[4]->hide();
        mostraPannello(true);
        m_txt[1]->setFocus(Qt::OtherFocusReason);
        break;
    }
    default: break;
    }
}

void GesVisit::ripristina()
{
    // The rebuilt copy has the visit at its old date again, so its recorded move must not reach a
    // later save. For a new visit there is none to remove.
    if (m_daGriglia && !m_spostamenti.isEmpty()) m_spostamenti.removeLast();
    m_daGriglia = false;
    CopiaVisiteLavoro();
    svuotaBox();
    mostraPannello(false);
}

bool GesVisit::ScriviVisitaModificata()
{
    VisitaRegistro v;
    v.cliente = m_cliente;
    v.data = dataTesti(1);
    v.dataSaldo = dataTesti(9);
    const auto numero = [this](int n) { return ValoreNumerico(m_txt[n]->text().trimmed()); };
    v.versato = numero(4);
    v.trasferitoP = numero(5);
    v.trasferitoN = numero(6);
    v.prelevato = numero(7);
    v.saldo = numero(8);
    v.percAss = numero(12);
    v.percTir = numero(13);
    // By now the boxes have been read: the refresh after the write empties them.
    m_modello->clear();
    const EsitoDb e = ScriviVisitaLavoro(v);
    AggiornaGrigliaVisite();
    if (!e) {
        erroreDatabase(QStringLiteral("ERRORE IN SCRITTURA DELLA VISITA"), e);
        return false;
    }
    m_dataVisita = v.data;
    m_dataSaldo = v.dataSaldo;
    // Completes the move begun by apriVisita, whose entry is the last one in the list.
    if (m_daGriglia && !m_spostamenti.isEmpty()) m_spostamenti.last().nuova = v.data;
    return true;
}

bool GesVisit::SalvaVisite()
{
    MostraClessidra();
    const EsitoSalvaVisite r = ::SalvaVisite(m_cliente, m_abbinamento, m_spostamenti, m_dataSaldo);
    // The hourglass is taken away before a possible error message. After a failure m_spostamenti
    // is kept, because the moves have not been applied.
    TogliClessidra();
    if (!r.esito) {
        erroreDatabase(QStringLiteral("ERRORE IN AGGIORNAMENTO DELLE VISITE"), r.esito);
        return false;
    }
    // From here done reports to the opener that something was written, even if later edits are
    // abandoned.
    m_scritte = true;
    gCliente.CliUltimaVisita = r.ultimaVisita;
    // Applied once: a later confirmation must not move the paired visits again.
    m_spostamenti.clear();
    return true;
}

void GesVisit::calendario(bool saldo)
{
    const int primo = saldo ? 9 : 1;
    const int d = dataTesti(primo);
    // gDataCalendario carries the date both ways: the calendar opens on the date in the boxes, or
    // on today if they hold none.
    gDataCalendario = d > 0 ? d : DataOle(Oggi());
    saltaControllo();
    {
        Datario c(this);
        MostraModale(&c);
    }
    // A result of zero or less leaves the boxes as they were.
    if (gDataCalendario > 0) scriviData(primo, gDataCalendario);
}

// ---- Views and prints -------------------------------------------------------------------------

void GesVisit::sceltaVista(int indice)
{
    if (indice == 1) {
        // The differences are worked out again at each switch to this view, before the grid is
        // shown, so they take in the visits saved in between.
        CalcolaDifferenzeVisite();
        m_grid1->show();
        m_griglia->hide();
    } else {
        m_grid1->hide();
        m_griglia->show();
    }
}

void GesVisit::CalcolaDifferenzeVisite()
{
    // Heading plus one blank row, which is also what stays on screen when there are no differences
    // or the read fails.
    m_grid1->setRows(2);
    for (int c = 0; c < 8; ++c) m_grid1->setTextMatrix(1, c, c == 0 ? QStringLiteral(" ") : QString());
    EsitoDb e;
    m_differenze = ::CalcolaDifferenzeVisite(m_cliente, &e);
    if (!e) erroreDatabase(QStringLiteral("ERRORE IN LETTURA DELLE VISITE"), e);
    if (m_differenze.isEmpty()) return;
    m_grid1->setRows(1);
    // Grid row r shows element r - 1 of m_differenze, and movimentiTraVisite relies on this match.
    for (const RigaDifferenzeVisite& r : m_differenze) m_grid1->AddItem(TestiDifferenzeVisite(r).join(QLatin1Char('\t')));
}

void GesVisit::movimentiTraVisite(int riga)
{
    // Opens the movements from the chosen visit up to the one in the row above it, or up to today
    // from the first row. With 45100 in row 1 and 45000 in row 2, a double click on row 2 gives
    // 45000 to 45100. The limit on riga also covers the blank row of an empty list.
    if (riga < 1 || riga > m_differenze.size()) return;
    gDataDa = m_differenze.at(riga - 1).data;
    if (riga == 1) {
        gDataA = DataOle(Oggi());
    } else {
        gDataA = m_differenze.at(riga - 2).data;
        m_grid1->setRowCol(riga - 1, 0);
    }
    // Set again from the member, as the shared client number may have changed since the screen was
    // opened.
    gCodCliente = m_cliente;
    NewMovim movimenti(this);
    MostraModale(&movimenti);
}

void GesVisit::StampaVisiteAssolute()
{
    if (m_cliente == 0) return;
    EsitoDb e;
    const QList<RigaStampa> corpo = CorpoStampaVisiteAssolute(m_cliente, &e);
    if (!e) {
        erroreDatabase(QStringLiteral("ERRORE IN LETTURA DELLE VISITE"), e);
        return;
    }
    if (!RiempiTabelleStampa(TestaStampaVisite(m_cliente), corpo)) return;
    gNumErrore = 0;
    gFileReport = NomeFileReport(QStringLiteral("Visite"));
    Gstampe::Stampa();
}

void GesVisit::StampaVisiteRelative()
{
    if (m_cliente == 0) return;
    // Prints the differences held since the relative view was last chosen, without reading the
    // visits again; comando comes here only while that view is selected.
    if (!RiempiTabelleStampa(TestaStampaVisite(m_cliente), CorpoStampaVisiteRelative(m_differenze))) return;
    gNumErrore = 0;
    gFileReport = FileReportVisiteRelative(NomeFileReport(QStringLiteral("Visite")));
    Gstampe::Stampa();
}

// ---- Closing, keys, hints, size --------------------------------------------------------------------

void GesVisit::done(int r)
{
    // Takes the place of any check result, since the opener reads gNumErrore as "visits were
    // written".
    gNumErrore = m_scritte ? 1 : 0;
    gPeriodo = m_periodoPrima;
    // After a failed load no view was chosen, so the stored preference is left alone.
    if (m_caricata)
        ScriviIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("VISASSREL"),
                  m_option[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Schermata::done(r);
}

int GesVisit::numeroBox(const QObject* o) const
{
    for (int n = 1; n <= 13; ++n)
        if (o == m_txt[n]) return n;
    // 0 stands for anything that is not a box, including no focused widget at all.
    return 0;
}

void GesVisit::spostaBox(int n, bool avanti)
{
    // Goes round at both ends: 13 is followed by 1, and 1 is preceded by 13.
    const int prossimo = avanti ? (n == 13 ? 1 : n + 1) : (n <= 1 ? 13 : n - 1);
    m_txt[prossimo]->setFocus(Qt::OtherFocusReason);
}

bool GesVisit::keyPreview(QKeyEvent* e)
{
    if (!m_pctModifica->isVisible()) {
        // With the panel hidden the two arrow keys are swallowed, so they move neither the grid's
        // row nor the focus.
        return e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
    }
    const int k = e->key();
    const int n = numeroBox(QApplication::focusWidget());
    if (k == Qt::Key_R && (e->modifiers() & Qt::ControlModifier) && n > 0) {
        m_txt[n]->setText(gValorePrecedente);
        m_txt[n]->selectAll();
        return true;
    }
    // Goes to the day box even from inside a text, so Home does not move the cursor within a box.
    if (k == Qt::Key_Home) {
        m_txt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (n == 0) return false;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter on the last box goes on to the next control, while the Down key wraps to the day.
        if (n == 13) focusNextChild();
        else spostaBox(n, true);
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        spostaBox(n, k == Qt::Key_Down);
        return true;
    }
    return false;
}

bool GesVisit::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (const int n = numeroBox(o); n > 0 && !m_uscita) {
            // Entering a box ends any error state left over, otherwise controllaBox would let it
            // pass unchecked.
            gNumErrore = 0;
            m_boxCorrente = n;
            SelezionaTesto(m_txt[n]);
        }
    } else if (e->type() == QEvent::MouseButtonPress && o == m_cmdCli[0]) {
        m_uscita = true;
        // While the flag is up controllaBox accepts any box. It falls again in the next pass of
        // the event loop, so a press that does not end in a click leaves the checks working;
        // comando raises it itself for a real exit.
        QTimer::singleShot(0, this, [this] { m_uscita = false; });
    } else if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        // A move over a button or the grid reaches the screen too, passed on: it is theirs.
        if ((o == this || o == m_pctModifica) && e->type() == QEvent::MouseMove) {
            const QWidget* sotto = static_cast<QWidget*>(o)->childAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (sotto && (qobject_cast<const QAbstractButton*>(sotto) || m_griglia->isAncestorOf(sotto)))
                return Schermata::eventFilter(o, e);
        }
        // Stays empty over anything not named below, which wipes the previous hint from the status
        // bar.
        QString hint;
        if (o == m_cmdCli[0]) hint = QStringLiteral("Clik sul bottone per abbandonare le eventuali modifiche ed uscire");
        else if (o == m_cmdCli[1]) hint = QStringLiteral("Clik sul bottone per ripristinare le date di visita originarie");
        else if (o == m_cmdCli[2]) hint = QStringLiteral("Clik sul bottone per confermare le date di visita nella lista ed uscire");
        else if (o == m_cmdCli[3]) hint = QStringLiteral("Clik sul bottone per stampare le visite del Cliente");
        else if (o == m_cmdCli[4]) hint = QStringLiteral("Clik sul bottone per inserire una nuova visita");
        else if (o == m_griglia->viewport()) hint = QStringLiteral("Doppio Clik sulla riga per modificare/cancellare data e importi");
        m_status->setPanelText(1, hint);
    }
    return Schermata::eventFilter(o, e);
}

void GesVisit::attivata()
{
    int l = 10960, a = 6480;
    AllargaForm(this, l, a);
}

void GesVisit::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (!m_caricata) {
        // Reached when the screen was shown without asking caricata() first, as ApriVisiteCliente
        // does. The closing waits for the event loop, so the dialog is not closed in the middle of
        // being shown.
        QTimer::singleShot(0, this, [this] { done(0); });
        return;
    }
    // Centred on the first showing only, so a later one keeps the place the user gave it.
    if (m_posizionata) return;
    m_posizionata = true;
    CentraForm(this);
}

void GesVisit::resizeEvent(QResizeEvent* e)
{
    Schermata::resizeEvent(e);
    // One side is corrected at a time: resizing brings a new resize event, which then deals with
    // the height if that is too small as well. It ends once both sides reach their minimum.
    if (width() < PixelDaTwips(9640)) resize(PixelDaTwips(9640), height());
    else if (height() < PixelDaTwips(5000)) resize(width(), PixelDaTwips(5000));
}
