/*
 * Runs the pension fund situation window: it lays out the client, period and fund controls, then
 * starts the computation that fills the fund grid. A changed client or period box passes through
 * lasciaCampo, which checks it, brings m_s up to date and calls PreparaECalcola; a change of
 * net/gross or of the closed flag goes to CalcolaFondi alone. The computation answers through the
 * hooks in m_s.ganci, which hide, fill and show the controls. Client, period and table name also
 * live in globals shared with other screens, so attivata writes them back from this screen's own
 * state. The controls must exist before carica runs, and the hooks are set at its end, before the
 * first activation computes.
 */
#include "pensions/ui/Pensioni.h"

#include "agenda/Interventi.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "agenda/ui/InsAzion.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/EspMonB.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/Layout.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "pensions/CalcoloPensioni.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "situation/Situazione.h"
#include "situation/ui/MemoriaSituazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The constant is there so that its initializer runs at program start and ties the name "Pensioni"
// to the factory that creates the screen.
const bool registrata = RegistraSchermata(QStringLiteral("Pensioni"), [] { return new Pensioni; });

const QString kTitolo = QStringLiteral("SITUAZIONE FONDI PENSIONE");
const QString kDaAltraFunzione = QStringLiteral("  (da altra funzione)");
constexpr int kMassimoInterventi = 4;
// The function number the main window leaves once it has been activated.
constexpr int kFunzionePrincipale = 70;

// Red is in the lowest byte, the reverse of QColor's own QRgb order, so the bytes are split by
// hand: 255 gives pure red and 16711680 (0xFF0000) gives pure blue. The unsigned copy keeps the
// shifts free of sign bits.
QColor coloreRgb(qint32 rgb)
{
    const quint32 v = quint32(rgb);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void sfondoRicerca(QLineEdit* b)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Base, coloreRgb(qint32(gColoreRicerca)));
    b->setPalette(p);
}

// The name without its trailing blanks.
QString senzaSpaziFinali(const QString& t)
{
    // Leading blanks stay. A text made of blanks brings n down to 0 and gives an empty string.
    int n = int(t.size());
    while (n > 0 && t.at(n - 1).isSpace()) --n;
    return t.left(n);
}

// The number n goes into the control's name and matches its index in m_txt. A width of zero or
// less leaves the size to the layout.
QLineEdit* nuovoBox(QWidget* parent, int n, int lunghezza, int larghezzaTwips)
{
    auto* b = new QLineEdit(parent);
    Schermata::nomina(b, QStringLiteral("Txt"), n);
    b->setMaxLength(lunghezza);
    if (larghezzaTwips > 0) b->setFixedWidth(PixelDaTwips(larghezzaTwips));
    return b;
}

} // namespace

// costruisciControlli has to come before carica, which writes into the boxes, lists and menus as
// soon as it starts.
Pensioni::Pensioni(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("Pensioni"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(kTitolo);
    costruisciControlli();
    carica();
}

Pensioni::~Pensioni() = default;

// Looks up by the object name given in costruisciMenu, not by the visible title; an unknown name
// gives null.
QMenu* Pensioni::menu(const QString& nome) const { return findChild<QMenu*>(nome); }

// ---- Controls -----------------------------------------------------------------------------------

void Pensioni::costruisciControlli()
{
    auto* radice = new QVBoxLayout(this);
    radice->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QMenuBar(this);
    radice->setMenuBar(barra);
    costruisciMenu(barra);

    m_pctBase = new QWidget(this);
    m_pctBase->setObjectName(QStringLiteral("pctBase"));
    radice->addWidget(m_pctBase, 1);
    auto* base = new QVBoxLayout(m_pctBase);

    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Cliente"), m_pctBase));
    m_txt[1] = nuovoBox(m_pctBase, 1, 7, 900);
    m_txt[2] = nuovoBox(m_pctBase, 2, 35, 4200);
    riga->addWidget(m_txt[1]);
    riga->addWidget(m_txt[2]);
    for (int lato = 0; lato < 2; ++lato) {
        riga->addWidget(new QLabel(lato == 0 ? QStringLiteral("dal ") : QStringLiteral("al "), m_pctBase));
        // The start date takes boxes 3 to 5 and the end date boxes 6 to 8, as day, month and year.
        // With lato 1 and k 2 the box is 8, a year four characters long.
        const int primo = lato == 0 ? 3 : 6;
        for (int k = 0; k < 3; ++k) {
            m_txt[size_t(primo + k)] = nuovoBox(m_pctBase, primo + k, k == 2 ? 4 : 2, k == 2 ? 600 : 400);
            riga->addWidget(m_txt[size_t(primo + k)]);
        }
        m_cmdData[lato] = new QPushButton(QStringLiteral(">"), m_pctBase);
        Schermata::nomina(m_cmdData[lato], QStringLiteral("cmdData"), lato);
        m_cmdData[lato]->setFixedWidth(PixelDaTwips(300));
        // Without focus of its own the button leaves the cursor in the box being edited, so a
        // click does not count as leaving that box.
        m_cmdData[lato]->setFocusPolicy(Qt::NoFocus);
        riga->addWidget(m_cmdData[lato]);
        connect(m_cmdData[lato], &QPushButton::clicked, this, [this, lato] { calendario(lato); });
    }
    riga->addWidget(new QLabel(QStringLiteral("sul"), m_pctBase));
    m_combo1 = new QComboBox(m_pctBase);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    riga->addWidget(m_combo1);
    m_checkClose = new QCheckBox(QStringLiteral("chiusi"), m_pctBase);
    m_checkClose->setObjectName(QStringLiteral("CheckClose"));
    riga->addWidget(m_checkClose);
    riga->addWidget(new QLabel(QStringLiteral("Età pensionabile"), m_pctBase));
    m_lbEta = new QLabel(m_pctBase);
    m_lbEta->setObjectName(QStringLiteral("lbEta"));
    m_lbEta->setFrameShape(QFrame::Box);
    m_lbEta->setMinimumWidth(PixelDaTwips(450));
    riga->addWidget(m_lbEta);
    riga->addStretch(1);
    m_cmdRp = new QPushButton(QStringLiteral("&USCITA"), m_pctBase);
    m_cmdRp->setObjectName(QStringLiteral("CmdRp"));
    riga->addWidget(m_cmdRp);
    base->addLayout(riga);

    m_tdbGrid1 = new QTableWidget(0, 2, m_pctBase);
    m_tdbGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_tdbGrid1->setHorizontalHeaderLabels({QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE")});
    m_tdbGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tdbGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tdbGrid1->verticalHeader()->hide();
    m_tdbGrid1->horizontalHeader()->hide();
    m_tdbGrid1->setColumnWidth(0, PixelDaTwips(900));
    m_tdbGrid1->setColumnWidth(1, PixelDaTwips(3300));
    m_tdbGrid1->setFixedWidth(PixelDaTwips(4600));
    // Mouse events of an item view reach its viewport, not the table itself, so the filter goes
    // there; eventFilter compares against the same viewport.
    m_tdbGrid1->viewport()->installEventFilter(this);
    base->addWidget(m_tdbGrid1);

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), m_pctBase);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont f = m_msgAspetta->font();
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    m_msgAspetta->setFont(f);
    base->addWidget(m_msgAspetta);

    m_grid1 = new FlexGrid(m_pctBase);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid1->installEventFilter(this);
    base->addWidget(m_grid1, 1);
    // Takes the spare height only while the grid is hidden (no client yet): the client bar stays
    // at the top instead of floating in the middle.
    base->addStretch(0);

    // The panels come before the loop that hooks up the boxes: it passes over null entries, so a
    // box created later would get neither event filter nor key filter.
    costruisciPannelloFondo();
    costruisciPannelloStampa();

    // The file-name panel of the stored situations.
    m_pctMemo = new PannelloMemoSituazione(this);
    m_text1 = m_pctMemo->text1();
    connect(m_pctMemo, &PannelloMemoSituazione::confermato, this, &Pensioni::MemorizzaSituazioneFondi);

    // Digits are for the client code and the dates, decimals for box 10 onwards, and the
    // upper-case filter for what remains, such as the name in box 2.
    for (int n = 1; n <= 17; ++n) {
        QLineEdit* b = m_txt[size_t(n)];
        if (!b) continue;  // the notes box is a multi-line one of the fund panel
        b->installEventFilter(this);
        InstallaTabSeCampoPieno(b);
        // The key filter of the box's class (ImpostaTipiCampo).
        InstallaFiltro(b, (n == 1 || (n >= 3 && n <= 8)) ? FiltraTastoCifre
                          : n >= 10                      ? FiltraTastoDecimale
                                                         : FiltraTastoMaiuscolo);
        // The check on leaving is registered here for the client and period boxes, 1 to 8. The
        // lambda copies n, since the loop variable is gone by the time it runs.
        if (n <= 8) registraControllo(b, [this, n] { return lasciaCampo(n); });
    }
    sfondoRicerca(m_txt[1]);
    ImpostaRicerca(m_txt[1], [this] { apriRicercaCliente(); });

    m_cmdRp->installEventFilter(this);
    connect(m_cmdRp, &QPushButton::clicked, this, [this] {
        // Must be set before close(): lasciaCampo then lets the current box go unchecked, so a
        // half-typed value cannot hold the user in the window.
        m_s.saltaValidazione = true;
        close();
    });
    // activated fires on a choice by the user and not on setCurrentIndex, so carica can preset the
    // list without starting a computation.
    connect(m_combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { sceltaNettoLordo(); });
    m_combo1->installEventFilter(this);
    // clicked is not emitted by setChecked, so restoring the flag in carica does not start a
    // computation.
    connect(m_checkClose, &QCheckBox::clicked, this, [this] { cambiaChiusi(); });
}

void Pensioni::costruisciMenu(QMenuBar* barra)
{
    auto* uscita = barra->addAction(QStringLiteral("&Uscita"));
    connect(uscita, &QAction::triggered, this, [this] {
        m_s.saltaValidazione = true;
        close();
    });
    // The menu belongs to the bar, and its object name is the key that menu() searches by.
    auto nuovo = [&](const QString& titolo, const QString& nome) {
        QMenu* m = barra->addMenu(titolo);
        m->setObjectName(nome);
        return m;
    };
    m_mnuScheda = nuovo(QStringLiteral("S&cheda"), QStringLiteral("mnuScheda"));
    m_mnuFoglio = nuovo(QStringLiteral("&Foglio"), QStringLiteral("mnuFoglio"));
    m_mnuStorico = nuovo(QStringLiteral("S&torico..."), QStringLiteral("mnuStorico"));
    QAction* memorizza = m_mnuStorico->addAction(QStringLiteral("&Memorizza"));
    memorizza->setObjectName(QStringLiteral("mnuMemorizza"));
    connect(memorizza, &QAction::triggered, this, [this] { apriMemoria(); });
    QAction* richiama = m_mnuStorico->addAction(QStringLiteral("&Richiama"));
    richiama->setObjectName(QStringLiteral("mnuRichiama"));
    connect(richiama, &QAction::triggered, this, [this] { richiamaSituazioni(); });
    m_mnuStampe = nuovo(QStringLiteral("&Stampe..."), QStringLiteral("mnuStampe"));
    m_actStampa[0] = m_mnuStampe->addAction(QStringLiteral("&Situazione Fondi"));
    m_actStampa[0]->setObjectName(QStringLiteral("mnuSituazioneFondi"));
    m_actStampa[1] = m_mnuStampe->addAction(QStringLiteral("&Dettaglio movimenti"));
    m_actStampa[1]->setObjectName(QStringLiteral("mnuDettaglioMovimenti"));
    // Both print entries start disabled. The handler tells them apart by its argument: false for
    // the fund situation, true for the movement detail.
    for (int i = 0; i < 2; ++i) {
        m_actStampa[i]->setEnabled(false);
        connect(m_actStampa[i], &QAction::triggered, this, [this, i] { menuStampa(i == 1); });
    }
    m_mnuVarie = nuovo(QStringLiteral("&Varie..."), QStringLiteral("mnuVarie"));
    m_mnuVarie->addAction(QStringLiteral("&Duplica Mandati x Saldo"));
    m_mnuVarie->addAction(QStringLiteral("&Duplica Mandati x Investito"));
    m_mnuVarie->addAction(QStringLiteral("&Duplica Movimenti"));
    m_mnuVarie->addSeparator();
    m_mnuVarie->addAction(QStringLiteral("&Controllo personalizz. portaf."))->setShortcut(Qt::Key_F3);
    m_mnuVarie->addAction(QStringLiteral("Imposta &Appuntamento"))->setShortcut(Qt::Key_F6);
    QAction* valuta = m_mnuVarie->addAction(QStringLiteral("&Lire/Euro"));
    valuta->setObjectName(QStringLiteral("mnuLireEuro"));
    valuta->setShortcut(Qt::Key_F7);
    connect(valuta, &QAction::triggered, this, [this] { CambiaValuta(); });
    QAction* intervento = m_mnuVarie->addAction(QStringLiteral("Imposta &Intervento"));
    intervento->setObjectName(QStringLiteral("mnuIntervento"));
    intervento->setShortcut(Qt::Key_F8);
    connect(intervento, &QAction::triggered, this, [this] { interventi(); });
    m_mnuVarie->addAction(QStringLiteral("&Gestione Anagrafica"))->setShortcut(Qt::Key_F9);
    m_actSituazione = m_mnuVarie->addAction(QStringLiteral("&Situazione Cliente"));
    m_actSituazione->setObjectName(QStringLiteral("mnuSituazione"));
    m_actSituazione->setShortcut(Qt::Key_F11);
    m_mnuLayout = nuovo(QStringLiteral("&Layout"), QStringLiteral("mnuLayout"));
    collegaComandi();
    // A command of the bar rather than a list: opening it opens the layout editor.
    connect(m_mnuLayout, &QMenu::aboutToShow, this, [this] {
        // aboutToShow comes before the menu is on screen, when there is nothing to hide yet. The
        // zero timer waits for the event loop, then hides the menu and opens the editor.
        QTimer::singleShot(0, this, [this] {
            m_mnuLayout->hide();
            ScegliLayout();
        });
    });
    // The keys of the menu entries are the screen's own (keyPreview): no shortcut fires twice.
    for (QAction* a : m_mnuVarie->actions()) a->setShortcutContext(Qt::WidgetShortcut);
}

// ---- Load ---------------------------------------------------------------------------------------

void Pensioni::carica()
{
    // The lock is asked for first, so a refusal leaves before this method has opened an archive or
    // touched the shared globals.
    if (!PrendiBloccoLavoro(m_blocco, FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE FONDI PENSIONE"))) {
        rifiutaApertura();
        return;
    }
    m_fondiAperto = ApriFondiPensione();
    if (!m_fondiAperto) return;  // the first activation closes the screen
    gChiaveElenco = QStringLiteral("Pensioni");
    // Worked out before any period is set: it is the end date used when the opener gave none, when
    // the screen starts empty, and in ImpostaPeriodoCliente.
    m_s.dataFineDefault = DataUltimoIndice(DataOle(Oggi()));
    CaricaInterventi();

    gCodClienteSquadra = 0;
    m_pctMemo->hide();
    m_picture1->hide();
    m_pctNoteMand->hide();
    m_option1[0]->setChecked(true);
    m_combo2->hide();
    m_combo2->addItems({QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                        QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"), QStringLiteral("TRASFERIMENTI")});
    m_combo2->setCurrentIndex(0);
    // Holds the chosen entry as text; eventFilter refreshes it when the list loses focus.
    m_voceTipo = m_combo2->currentText();
    m_grid1->hide();
    m_msgAspetta->hide();

    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // An empty setting counts as "N". Any other value than N, in either case, means gross: "L"
    // sets gLordo to true and selects entry 1, while "n" stays net with entry 0.
    gNettoLordo = LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo")).trimmed();
    if (gNettoLordo.isEmpty()) gNettoLordo = QStringLiteral("N");
    gLordo = gNettoLordo.compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0;
    m_combo1->setCurrentIndex(gLordo ? 1 : 0);
    m_s.lordo = gLordo;

    m_pesoSuSaldo = ValoreNumerico(LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("PesoIEoGen")));

    ApriLayout();
    m_mnuLayout->setEnabled(gApertoLayout);
    ApriMandati();

    // Clearing comes before the client and period are written below, otherwise it would wipe them.
    pulisciVideo();
    gDatiVariati = false;
    // Remembers for the whole life of the window that data changed, because gDatiVariati is reset
    // after each refresh; chiusura hands the value back.
    m_datiVariatiFigli = false;
    gPeriodoDefault = 0;

    m_inCaricamento = true;
    // A current client means another function opened the screen: the client is fixed, its boxes
    // are disabled and the opener's period is kept. Otherwise the screen starts maximized with no
    // client and the default period.
    if (gCodCliente != 0) {
        PosizionaSottoMenu(this);
        m_checkClose->setChecked(gAncheChiusi);
        setWindowTitle(kTitolo + kDaAltraFunzione);
        m_txt[1]->setText(QString::number(gCodCliente));
        LeggiCliente(gCodCliente);
        m_txt[2]->setText(senzaSpaziFinali(gCliente.CliRagsoc));
        m_lbEta->setText(QString::number(gCliente.CliEta));
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        if (gDataA == 0) gDataA = m_s.dataFineDefault;
        // A start date of 2 or less does not count as a given period, and ImpostaDatePeriodo fills
        // the boxes from the end date instead.
        if (gDataDa > 2) {
            scriviPeriodo(gDataDa, gDataA);
        } else {
            ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, gDataA, 0);
        }
        m_actSituazione->setVisible(false);
        // The first aggregation reads the copy the opener made of this client and period.
        const QString aperta = TabellaTransitoria(gTabTransitorio);
        // When the opener left no table name the screen falls back on its own table, so
        // m_s.tabella is set on both paths.
        m_s.tabella = aperta.isEmpty() ? kTabellaPensioni : aperta;
        // Only a flag: the computation itself waits for the first activation, when the hooks below
        // are in place.
        m_calcoloIniziale = true;
    } else {
        gPeriodo = 0;
        gAnnoPeriodo = gAnnoDefault;
        ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, m_s.dataFineDefault, 0);
        m_s.tabella = kTabellaPensioni;
        setWindowState(windowState() | Qt::WindowMaximized);
        setWindowTitle(kTitolo);
        m_actSituazione->setVisible(true);
        m_calcoloIniziale = false;
    }
    // The table this screen aggregates, for its child screens too: the opener's until the
    // screen builds its own copy.
    gTabTransitorio = m_s.tabella;
    m_s.cliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
    m_inCaricamento = false;

    // Reads the boxes just filled, so it must follow both branches above; it replaces the
    // provisional dates set by pulisciVideo.
    LeggiPeriodo();
    // gPeriodo is shared and another screen may change it; attivata restores it from this copy.
    m_periodoScelto = gPeriodo;
    ImpostaMenu();
    ApplicaLayout();

    // The computation calls these hooks at its various stages. They capture this, which holds
    // because m_s is a member and goes away with the screen; a copy of m_s kept elsewhere would
    // not have that guarantee.
    m_s.ganci.inizioCostruzione = [this] {
        MostraClessidra();
        QPalette p = m_txt[2]->palette();
        p.setColor(QPalette::Text, Qt::black);
        m_txt[2]->setPalette(p);
        QFont fn = m_txt[2]->font();
        fn.setBold(false);
        m_txt[2]->setFont(fn);
        CaricaInterventi();
    };
    m_s.ganci.mostraAttesa = [this] {
        MostraClessidra();
        m_grid1->hide();
        m_msgAspetta->show();
    };
    m_s.ganci.togliClessidra = [] { TogliClessidra(); };
    // Emptying keeps the fixed rows, so the headings survive while the data rows go.
    m_s.ganci.nascondiGriglia = [this](bool svuota) {
        m_grid1->hide();
        if (svuota) m_grid1->setRows(m_grid1->FixedRows());
    };
    m_s.ganci.riempiGriglia = [this] {
        // Records the text of the box in use as already computed, so that leaving it unchanged
        // does not look like an edit. Number 0, set while the net/gross list has the focus, and
        // missing boxes are passed over.
        if (m_campoCorrente >= 1 && m_campoCorrente <= 17 && m_txt[size_t(m_campoCorrente)])
            m_testoFocus[size_t(m_campoCorrente)] = m_txt[size_t(m_campoCorrente)]->text().trimmed();
        m_inCaricamento = false;
        ApplicaLayout();
        RiempiGrigliaFondi();
    };
    // The menus are set again here because the print menu depends on m_s.risultatiPronti, which
    // may have changed with the computation.
    m_s.ganci.fineAggregazione = [this] {
        TogliClessidra();
        m_msgAspetta->hide();
        ImpostaMenu();
    };
}

// Resets errors, boxes and dates without computing. It is meant for a screen about to be filled
// again, as the dates it leaves are provisional: today as start and 0 as end.
void Pensioni::pulisciVideo()
{
    gNumErrore = 0;
    m_s.saltaValidazione = false;
    m_campoCorrente = 1;
    m_inCaricamento = true;
    for (int n = 1; n <= 17; ++n)
        if (m_txt[size_t(n)]) m_txt[size_t(n)]->setText(QStringLiteral(" "));
    m_note->setPlainText(QStringLiteral(" "));
    // The date boxes must be truly empty: in a two-character day box a leftover blank would use up
    // one of the two places.
    for (int n = 3; n <= 8; ++n) m_txt[size_t(n)]->clear();
    m_inCaricamento = false;
    m_s.dataInizio = DataOle(Oggi());
    m_s.dataFine = 0;
    gCodMandato = QStringLiteral(" ");
}

// ---- Activation, refresh, menus -------------------------------------------------------------------

void Pensioni::attivata()
{
    // The archive did not open, so there is nothing to show. The close is queued to run after the
    // activation has finished rather than in the middle of it.
    if (!m_fondiAperto) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // While this window was in the background another screen may have rewritten the shared
    // globals, so list key, period, table and client are put back before anything is computed.
    gChiaveElenco = QStringLiteral("Pensioni");
    if (!gApertoLayout) ApriLayout();
    gPeriodo = m_periodoScelto;
    gTabTransitorio = m_s.tabella;
    m_inCaricamento = true;
    m_s.cliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
    gCodCliente = m_s.cliente;
    if (m_calcoloIniziale) {
        // Cleared before the computation, so that an activation arriving while it runs does not
        // start it a second time.
        m_calcoloIniziale = false;
        // For a function number below 70 the period is set again and the table rebuilt; from 70 up
        // the opener's table is used.
        if (gCodFunzione < kFunzionePrincipale) {
            ImpostaPeriodoCliente();
            PreparaECalcola();
        } else {
            // The opener's copy of the same client and period, aggregated as it stands.
            CalcolaFondi();
        }
    }
    AggiornaDopoVariazioni();
    QString titolo = windowTitle();
    // Cuts off the layout name added by an earlier activation; otherwise a title ending in "| A"
    // would become "| A   | A" the next time.
    const int barra = titolo.indexOf(QLatin1Char('|'));
    if (barra >= 0) titolo = titolo.left(barra);
    const QString layout = LeggiIni(gIniProgramma, QStringLiteral("LAYOUT"), QStringLiteral("Pensioni")).trimmed();
    setWindowTitle(titolo.trimmed() + QStringLiteral("   | ") + layout);
    m_inCaricamento = false;
}

// Answers the change flag raised elsewhere. It is cleared before computing so that the next
// activation does not repeat the work, and m_datiVariatiFigli keeps the news for the opener.
void Pensioni::AggiornaDopoVariazioni()
{
    if (!gDatiVariati) return;
    m_datiVariatiFigli = gDatiVariati;
    gDatiVariati = false;
    ImpostaPeriodoCliente();
    CalcolaFondi();
}

// Hides the five menus, then shows again those the state allows: none without a client, and the
// prints only with results ready. It acts on menuAction() because that is the title in the bar.
// keyPreview relies on the visibility of the Varie menu for F8.
void Pensioni::ImpostaMenu()
{
    gCodClienteSquadra = 0;
    for (QMenu* m : {m_mnuStampe, m_mnuScheda, m_mnuStorico, m_mnuFoglio, m_mnuVarie}) m->menuAction()->setVisible(false);
    if (m_s.cliente != 0) {
        m_mnuScheda->menuAction()->setVisible(true);
        m_mnuStorico->menuAction()->setVisible(true);
        m_mnuVarie->menuAction()->setVisible(true);
        if (m_s.risultatiPronti) m_mnuStampe->menuAction()->setVisible(true);
    }
}

// Lists the interventions of gCodCliente, not of m_s.cliente, so a caller that changes client must
// update the global first, as lasciaCampo does. setItem deletes the item it replaces, so reloading
// leaves none behind.
void Pensioni::CaricaInterventi()
{
    EsitoDb e;
    QList<VoceIntervento> righe = InterventiInCorsoCliente(gCodCliente, &e);
    m_tdbGrid1->setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const VoceIntervento& v = righe[r];
        const QString testi[2] = {v.codice, v.descrizione};
        for (int c = 0; c < 2; ++c) {
            auto* it = new QTableWidgetItem(testi[c]);
            it->setForeground(coloreRgb(v.colore));
            m_tdbGrid1->setItem(r, c, it);
        }
    }
    DimensionaRiquadroInterventi(m_tdbGrid1, int(righe.size()), kMassimoInterventi);
}

// ---- Period -------------------------------------------------------------------------------------

void Pensioni::scriviPeriodo(int da, int a)
{
    // Side 0 fills boxes 3, 4 and 5; side 1 adds 3 to each and fills 6, 7 and 8.
    const TestiData t[2] = {TestiDaData(da), TestiDaData(a)};
    for (int lato = 0; lato < 2; ++lato) {
        m_txt[size_t(3 + 3 * lato)]->setText(t[lato].giorno);
        m_txt[size_t(4 + 3 * lato)]->setText(t[lato].mese);
        m_txt[size_t(5 + 3 * lato)]->setText(t[lato].anno);
    }
}

// The texts go over as typed, untrimmed; turning them into dates is left to the code that works on
// m_s.
void Pensioni::testiDaRiquadri()
{
    for (int k = 0; k < 3; ++k) {
        m_s.testoInizio[size_t(k)] = m_txt[size_t(3 + k)]->text();
        m_s.testoFine[size_t(k)] = m_txt[size_t(6 + k)]->text();
    }
}

// The way back from testiDaRiquadri. A box is rewritten only if its text differs, since setText
// moves the cursor and drops the selection. The loading flag is restored rather than cleared,
// because a caller may still be loading.
void Pensioni::riquadriDaTesti()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    for (int k = 0; k < 3; ++k) {
        if (m_txt[size_t(3 + k)]->text() != m_s.testoInizio[size_t(k)])
            m_txt[size_t(3 + k)]->setText(m_s.testoInizio[size_t(k)]);
        if (m_txt[size_t(6 + k)]->text() != m_s.testoFine[size_t(k)])
            m_txt[size_t(6 + k)]->setText(m_s.testoFine[size_t(k)]);
    }
    m_inCaricamento = prima;
}

// A round trip: box texts go into m_s, LeggiPeriodoPensioni works on them, and the resulting texts
// return to the boxes. It ends with the loading flag off whatever it was before, so a caller still
// loading must raise it again.
void Pensioni::LeggiPeriodo()
{
    m_inCaricamento = true;
    testiDaRiquadri();
    LeggiPeriodoPensioni(m_s);
    riquadriDaTesti();
    m_inCaricamento = false;
}

void Pensioni::ImpostaPeriodoCliente()
{
    if (gCodCliente == 0) return;
    // The first movement date is refreshed even when the period boxes are then left alone.
    m_s.dataPrimoMovimento = PrimaDataCliente(0);
    // With gPeriodo above 0 the period on screen stays; otherwise the boxes go from the client's
    // first movement to the default end date.
    if (gPeriodo > 0) return;
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    scriviPeriodo(m_s.dataPrimoMovimento, m_s.dataFineDefault);
    m_inCaricamento = prima;
}

// ---- The two computing steps ---------------------------------------------------------------------

void Pensioni::statoDaVideo()
{
    m_s.cliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
    m_s.chiusi = m_checkClose->isChecked();
    m_s.lordo = gLordo;
    testiDaRiquadri();
}

// The full step: it builds the movement table and then aggregates it. It is needed when client or
// period changes; the texts are then copied back because the computation may have adjusted them.
void Pensioni::PreparaECalcola()
{
    statoDaVideo();
    CostruisciEAggregaFondi(m_s);
    riquadriDaTesti();
}

// The short step, which aggregates without building the table first, enough when only net/gross or
// the closed flag changes. The leading :: picks the free function; without it the method would
// call itself.
void Pensioni::CalcolaFondi()
{
    statoDaVideo();
    ::CalcolaFondi(m_s);
}

// ---- Boxes --------------------------------------------------------------------------------------

bool Pensioni::lasciaCampo(int n)
{
    // Returning true lets the focus go, false holds it. This flag works once: the first box left
    // uses it up, so whoever wants to skip a check must set it just before the move.
    if (m_s.saltaValidazione) {
        m_s.saltaValidazione = false;
        return true;
    }
    // While an error is being handled or the search window is open, focus moves are not the user's
    // edits, so no second check starts.
    if (gNumErrore > 0 || gSaltaControllo) return true;
    verificaCampo(n);
    m_inCaricamento = false;
    if (gNumErrore > 0) {
        segnalaErrore();
        // Read after segnalaErrore, which may have changed the number: a wrong year in box 5 sends
        // the focus to box 3.
        rimandaFocus(m_txt[size_t(gNumErrore)]);
        gNumErrore = 0;
        return false;
    }
    if (m_nomeNonPreso) {
        // The list closed without a choice: back to the name, with no error.
        m_nomeNonPreso = false;
        rimandaFocus(m_txt[2]);
        return false;
    }
    // For the period the resulting dates are compared, not the texts, so retyping the same dates
    // does not start a new build.
    if (n >= 3) {
        const int da = m_s.dataInizio, a = m_s.dataFine;
        LeggiPeriodo();
        if (da == m_s.dataInizio && a == m_s.dataFine) return true;
    } else {
        // For the client, the text is compared with the one recorded on entering the box, and an
        // unchanged box costs no computation.
        if (m_txt[size_t(n)]->text().trimmed() == m_testoFocus[size_t(n)]) return true;
        gCodClienteSquadra = 0;
        m_s.cliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
        gCodCliente = m_s.cliente;
        m_lbEta->setText(m_s.cliente ? QString::number(gCliente.CliEta) : QString());
        ImpostaPeriodoCliente();
        // Checking one client box rewrites the other, so both reference texts are renewed; a stale
        // one would make an untouched box look edited.
        m_testoFocus[1] = m_txt[1]->text().trimmed();
        m_testoFocus[2] = m_txt[2]->text().trimmed();
    }
    PreparaECalcola();
    if (n <= 2 && m_s.cliente != 0 && m_txt[3]->isEnabled() && m_txt[3]->isVisible()) {
        // On to the period: the box left for it is not checked again.
        saltaControllo();
        m_txt[3]->setFocus();
    }
    return true;
}

// Leaves its verdict in gNumErrore: 0 if the box is accepted, otherwise the number of the faulty
// box. Client checks also load the client and rewrite the other box. It leaves the loading flag
// on, and lasciaCampo turns it off.
void Pensioni::verificaCampo(int n)
{
    ChiudiTabellaCodici();
    m_inCaricamento = true;
    gNumErrore = 0;
    const QString testo = m_txt[size_t(n)]->text().trimmed();
    auto data = [&](int primo) {
        return DataDaTesti({m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                            m_txt[size_t(primo + 2)]->text().trimmed()});
    };
    auto vuoti = [&](int primo) {
        return m_txt[size_t(primo)]->text().trimmed().isEmpty() && m_txt[size_t(primo + 1)]->text().trimmed().isEmpty() &&
               m_txt[size_t(primo + 2)]->text().trimmed().isEmpty();
    };
    switch (n) {
    case 1:
        // An empty box is no error, and a code unchanged since entry is not read again.
        if (testo.isEmpty() || testo == m_testoFocus[1]) break;
        LeggiCliente(qint32(ValoreNumerico(testo)));
        // A code of 0 after the read means that the client was not found.
        if (gCodCliente == 0) {
            gNumErrore = 1;
            break;
        }
        m_txt[2]->setText(senzaSpaziFinali(gCliente.CliRagsoc));
        break;
    case 2: {
        if (testo.isEmpty() || testo == m_testoFocus[2]) break;
        gListaCliAttiva = false;
        ListaCli* lista = ListaCliIstanza();
        // The search follows this screen's closed flag, so it must be set before CercaNomi runs.
        lista->ancheChiusi()->setChecked(m_checkClose->isChecked());
        const int trovati = lista->CercaNomi(testo);
        if (trovati == 0) {
            gNumErrore = 2;
            break;
        }
        // A single match is taken without showing the list; with several, the list opens as a
        // modal window and the user chooses.
        if (trovati > 1) {
            // The list goes under the name box: window top, box offset and box height are summed
            // in pixels, turned into twips, and 360 is added.
            gListaCliTop = TwipsDaPixel(y() + m_txt[2]->mapTo(this, QPoint(0, 0)).y() + m_txt[2]->height()) + 360;
            gListaCliLeft = TwipsDaPixel(x());
            MostraModale(lista);
        }
        if (gCodCliente > 0) {
            m_txt[1]->setText(QString::number(gCodCliente));
            m_txt[2]->setText(senzaSpaziFinali(gCliente.CliRagsoc));
        } else {
            m_txt[1]->clear();
            // Tells lasciaCampo that the list was closed without a choice, which is not an error
            // and so leaves gNumErrore at 0.
            m_nomeNonPreso = true;
        }
        break;
    }
    case 3:
    case 6:
        // Looks at the day alone: 31 passes whatever the month, and 32 is refused. The date as a
        // whole is examined at the year box.
        if (ValoreNumerico(testo) >= 32) gNumErrore = n;
        break;
    case 4:
    case 7:
        if (ValoreNumerico(testo) > 12) gNumErrore = n;
        break;
    case 5:
    case 8:
        // n - 2 is the day box of the same date, 3 for box 5 and 6 for box 8. Three empty boxes
        // are accepted; a partly filled date that yields 0 is an error.
        if (!vuoti(n - 2) && data(n - 2) == 0) gNumErrore = n;
        break;
    default:
        break;
    }
}

// The message is chosen by the box really at fault; only then is the number moved to the day box,
// so month and year errors send the focus to 3 or 6.
void Pensioni::segnalaErrore()
{
    const int n = gNumErrore;
    gRisposta = int(MsgBox(MessaggioTestataClientePeriodo(n), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    if (n == 4 || n == 5) gNumErrore = 3;
    if (n == 7 || n == 8) gNumErrore = 6;
}

// Takes the reference text that lasciaCampo and verificaCampo later compare with, so it has to run
// before the user types.
void Pensioni::entraCampo(int n)
{
    gNumErrore = 0;
    m_campoCorrente = n;
    if (!m_txt[size_t(n)]) return;
    SelezionaTesto(m_txt[size_t(n)]);
    m_testoFocus[size_t(n)] = m_txt[size_t(n)]->text().trimmed();
}

void Pensioni::apriRicercaCliente()
{
    // The search starts only from the code box, and not when the opener has fixed the client.
    if (m_campoCorrente != 1 || !m_txt[1]->isEnabled()) return;
    // The search window takes the focus from the code box; without this flag lasciaCampo would
    // check the unfinished code behind it.
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    m_inCaricamento = true;
    MostraChkCliC(this);
    gSaltaControllo = false;
    if (gCodCliente > 0) {
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(senzaSpaziFinali(gCliente.CliRagsoc));
        m_lbEta->setText(QString::number(gCliente.CliEta));
        saltaControllo();
        m_txt[2]->setFocus();
    }
    m_inCaricamento = false;
}

void Pensioni::calendario(int lato)
{
    const int primo = lato == 0 ? 3 : 6;
    int prima = DataDaTesti({m_txt[size_t(primo)]->text().trimmed(), m_txt[size_t(primo + 1)]->text().trimmed(),
                             m_txt[size_t(primo + 2)]->text().trimmed()});
    // Without a valid date in the boxes the calendar opens on today.
    if (prima <= 0) prima = DataOle(Oggi());
    // This global carries the date both ways: it is the starting day, and after the window closes
    // it holds the choice compared with prima below.
    gDataCalendario = prima;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    m_inCaricamento = true;
    // Kept for attivata, which would otherwise put back the period chosen earlier.
    m_periodoScelto = gPeriodo;
    ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], lato, 0, 0);
    m_inCaricamento = false;
    if (gDataCalendario != prima || gPeriodoVariato) PreparaECalcola();
}

// Reached both on a choice and when the list loses focus. The first call stores the new letter, so
// the second finds it equal and returns without computing again.
void Pensioni::sceltaNettoLordo()
{
    const QString lettera = m_combo1->currentText().left(1);
    if (lettera == gNettoLordo) return;
    gLordo = m_combo1->currentIndex() == 1;
    gNettoLordo = lettera;
    m_s.lordo = gLordo;
    CalcolaFondi();
}

void Pensioni::cambiaChiusi()
{
    if (m_inCaricamento) return;
    // The global outlives the window: carica reads it to preset the box when the screen opens from
    // another function.
    gAncheChiusi = m_checkClose->isChecked();
    CalcolaFondi();
}

void Pensioni::interventi()
{
    {
        InsAzion finestra(this);
        MostraModale(&finestra);
    }
    // Reloaded once the window is closed, as it may have changed the list shown here.
    CaricaInterventi();
}

// ---- Keys, focus moves --------------------------------------------------------------------------

bool Pensioni::campoDisponibile(int n) const
{
    // isVisibleTo tells whether the box would show together with this window, so a hidden panel
    // rules out its boxes even before the window is on screen. A missing box also counts as
    // unavailable.
    const QLineEdit* b = m_txt[size_t(n)];
    return b && b->isEnabled() && b->isVisibleTo(this) && b->parentWidget()->isVisibleTo(this);
}

void Pensioni::spostaCampo(bool avanti)
{
    // Must not start from 0, the value held while the net/gross list has the focus: stepping back
    // would give -1, which is no index. keyPreview rules that out.
    int n = m_campoCorrente;
    // Moves in a ring, from 17 on to 1 and from 1 back to 17, passing over unavailable boxes.
    // Seventeen turns visit each number once, so the search ends even if no box can take the
    // focus.
    for (int giro = 0; giro < 17; ++giro) {
        n = avanti ? (n % 17) + 1 : (n == 1 ? 17 : n - 1);
        if (!campoDisponibile(n)) continue;
        m_txt[size_t(n)]->setFocus();
        return;
    }
}

// True means the key has been used up here; false passes it on to the control with the focus. With
// m_picture1 or the file-name panel visible, keys are left to them.
bool Pensioni::keyPreview(QKeyEvent* e)
{
    if (m_picture1->isVisible()) return false;
    const int k = e->key();
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (!m_pctMemo->isVisible()) {
        if (k == Qt::Key_F7) {
            CambiaValuta();
            return true;
        }
        if (e->modifiers() == Qt::NoModifier && tastoComando(k)) return true;
        // The Varie menu is visible only with a client, so F8 does nothing on an empty screen.
        if (k == Qt::Key_F8 && e->modifiers() == Qt::NoModifier && m_mnuVarie->menuAction()->isVisible()) {
            interventi();
            return true;
        }
        // m_campoCorrente keeps its number when the focus moves to a grid, so the focused widget
        // is tested too; otherwise the arrow keys would jump between boxes instead of moving in
        // the grid.
        if (m_campoCorrente != 0 && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            if (invio && m_campoCorrente == 17) return false;  // as Tab
            if (k == Qt::Key_F4) {
                apriRicercaCliente();
                return true;
            }
            if (invio || k == Qt::Key_Down) {
                spostaCampo(true);
                return true;
            }
            if (k == Qt::Key_Up) {
                spostaCampo(false);
                return true;
            }
        }
    }
    return false;
}

bool Pensioni::eventFilter(QObject* o, QEvent* e)
{
    for (int n = 1; n <= 17; ++n) {
        if (o != m_txt[size_t(n)]) continue;
        if (e->type() == QEvent::FocusIn) {
            // Entering a box ends the skipping of checks, so a skip requested for one move does
            // not spread to the next.
            gSaltaControllo = false;
            m_picture1->hide();
            // While a check is being skipped the old box number and reference text are kept.
            if (!m_s.saltaValidazione) entraCampo(n);
        }
        break;
    }
    if (o == m_combo1 && e->type() == QEvent::FocusIn) {
        m_campoCorrente = 0;
        // Aligns the stored letter with the entry shown, so leaving the list without a new choice
        // finds no difference.
        gNettoLordo = m_combo1->currentText().left(1);
    }
    if (o == m_combo1 && e->type() == QEvent::FocusOut) sceltaNettoLordo();
    if (o == m_combo2 && e->type() == QEvent::FocusOut) m_voceTipo = m_combo2->currentText();
    // Set on the press, since clicked arrives on the release, after the box has been left. The
    // click handler sets it again because lasciaCampo may have used it up in between.
    if (o == m_cmdRp && e->type() == QEvent::MouseButtonPress) m_s.saltaValidazione = true;
    if (o == m_grid1 && e->type() == QEvent::FocusIn) m_picture1->hide();
    // Home leads from the grid back to the client code, or to the start day when the client is
    // fixed.
    if (o == m_grid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Home) {
        if (m_txt[1]->isEnabled()) m_txt[1]->setFocus();
        else if (m_txt[3]->isEnabled()) m_txt[3]->setFocus();
        return true;
    }
    // The press comes before the box being left is checked: that check is skipped.
    if (o == m_tdbGrid1->viewport() && e->type() == QEvent::MouseButtonPress) m_s.saltaValidazione = true;
    // The window opens on the release, and returning true keeps that release from the grid.
    if (o == m_tdbGrid1->viewport() && e->type() == QEvent::MouseButtonRelease) {
        interventi();
        return true;
    }
    return Schermata::eventFilter(o, e);
}

// ---- Size and closing -----------------------------------------------------------------------------

void Pensioni::resizeEvent(QResizeEvent* e)
{
    Schermata::resizeEvent(e);
    // A minimized or maximized window has its size set by the system, so AllargaForm is left out.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
    int larghezza = 9600, altezza = 3500;
    AllargaForm(this, larghezza, altezza);
}

// Both closeEvent and done call this, and one closing may pass through both; m_chiuso makes the
// work happen once, so the archives are not closed twice.
void Pensioni::chiusura()
{
    if (m_chiuso) return;
    m_chiuso = true;
    // Gives the opener the change flag that AggiornaDopoVariazioni had cleared, so it can refresh
    // its own data.
    gDatiVariati = m_datiVariatiFigli;
    ChiudiLayout();
    ChiudiMandati();
}

void Pensioni::closeEvent(QCloseEvent* e)
{
    chiusura();
    Schermata::closeEvent(e);
}

// A dialog can also end through done without a close event, so the shared closing work is called
// from here as well.
void Pensioni::done(int r)
{
    chiusura();
    Schermata::done(r);
}
