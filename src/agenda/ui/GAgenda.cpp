/*
 * Shows one day or one week of appointments in a grid and lets the user enter, open, move, copy,
 * delete and close them. The three date boxes hold the shown day, and the grids, headings and side
 * lists are loaded from them. A mouse press on a cell comes first: it sets the hour and fills
 * m_appuntamento, on which the menu, the double click and the paste then work. While m_modo is not
 * zero that same record is the clipboard, and presses only choose the target. Successful writes
 * raise gDatiVariati, which ApriAgenda hands back to its caller once the screen has closed.
 */
#include "agenda/ui/GAgenda.h"

#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "app/ui/UtilitaUi.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/ListaCli.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Opened through the registry, the screen gets no day from a caller, so a missing gDataDa becomes
// today before the constructor reads it.
const bool registrata = RegistraSchermata(QStringLiteral("GAgenda"), [] {
    if (gDataDa <= 0) gDataDa = DataOle(Oggi());
    return new GAgenda;
});

constexpr qint32 kGrigioChiaro = 16119285;
constexpr qint32 kRosso = 255;
constexpr qint32 kSabato = 16711159;
constexpr qint32 kDomenica = 15988735;
constexpr qint32 kTitoloGiorno = 192;
constexpr qint32 kTitoloAltri = 8388608;
constexpr qint32 kColoreLabel = 12582912;
// The minimum sizes are in twips: they go through PixelDaTwips before they reach a widget, and a
// height in pixels goes through TwipsDaPixel before it is compared with them.
constexpr int kMinimaLarghezza = 9640;
constexpr int kMinimaAltezza = 6480;
constexpr int kMinimaLista = 2100;
// The constructor reads the day grid's column widths under this key and salvaLarghezze writes them
// under it, so both must keep using the same one.
const QString kChiaveLarghezze = QStringLiteral("tdbgAgenda");

// Colours are kept as signed numbers in the tables and in the constants above, so the cast to
// unsigned is done in this one place.
QColor colore(qint32 rgb) { return ColoreRgb(quint32(rgb)); }

void colora(QWidget* w, qint32 rgb)
{
    // A child widget does not paint its Window colour by itself; without the auto fill the palette
    // change would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colore(rgb));
    w->setPalette(p);
}

// MemorizzaData and the list of remembered dates parse this same format back into a day, so a
// change here must be made there too.
QString testoData(int giorno) { return DaDataOle(giorno).toString(QStringLiteral("dd/MM/yyyy")); }

// The periodic and suspended lists: the date shown as a date and time, the rest as read.
class ModelloListaAgenda : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        const QVariant v = QSqlQueryModel::data(i, ruolo);
        // Only the displayed text of column 0 is rewritten. Other roles, and record() on the
        // model, still give the raw number, which doppioClicLista needs to find the day and the
        // hour.
        if (ruolo != Qt::DisplayRole || i.column() != 0 || v.isNull()) return v;
        const double m = v.toDouble();
        const QString giorno = testoData(GiornoMomento(m));
        const QString ora = OraMomento(m);
        // A moment at midnight counts as a day without an hour and shows the date alone; one at
        // half past nine shows the date followed by 09:30:00.
        return ora == QStringLiteral("00:00") ? giorno : giorno + QLatin1Char(' ') + ora + QStringLiteral(":00");
    }
};

// The entered box's text selected and remembered for Ctrl+R, without letting the event loop
// run inside the focus event (a check waiting for it would run twice).
void selezionaBox(QLineEdit* box)
{
    box->selectAll();
    gValorePrecedente = box->text().trimmed();
}

QLabel* etichetta(const QString& testo, QWidget* parent)
{
    auto* l = new QLabel(testo, parent);
    return l;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------

GAgenda::GAgenda(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GAgenda"));
    setWindowTitle(QStringLiteral("Gestione degli Appuntamenti ai Clienti"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(PixelDaTwips(kMinimaLarghezza), PixelDaTwips(kMinimaAltezza));
    // The caller's period is kept for the destructor to put back, because gPeriodo holds another
    // value as long as this screen exists.
    m_periodoApertura = gPeriodo;
    gPeriodo = -99;
    // Cleared at each opening, so that the result of ApriAgenda speaks of this session's writes
    // only.
    gDatiVariati = false;
    // Indexed by box number like m_txt, whose highest number is 11; hence twelve places with the
    // first unused.
    m_entrata.resize(12);
    costruisci();

    m_tabellaAperta = ApriTabellaAppuntamenti();
    if (!m_tabellaAperta) {
        // The constructor cannot return a failure, so it leaves an error number and stops half
        // way; ApriAgenda tests it and does not show the screen.
        gNumErrore = 9;
        return;
    }
    // The caption is also the state of the view: offering the day means that the week is shown. It
    // must be set before AggiornaAgenda, which picks what to load from it.
    m_cmdWekDay->setText(QStringLiteral("&DAY"));
    const QList<int> larghezze = LarghezzeColonne(kChiaveLarghezze, GgColonne);
    // Setting a width fires sectionResized, which would save the widths while they are still being
    // restored; m_caricando holds that back.
    m_caricando = true;
    // The saved list starts at column 1, so column c takes entry c - 1. A list shorter than the
    // grid leaves the designed widths in the remaining columns.
    for (int c = 1; c < GgColonne && c - 1 < larghezze.size(); ++c)
        if (larghezze.at(c - 1) > 0 && !m_giorno->isColumnHidden(c)) m_giorno->setColWidth(c, larghezze.at(c - 1));
    m_caricando = false;
    m_ordine = {0, false};
    // The searches of this screen use gCodCliente as their working variable; the exit button puts
    // the opener's client back from here.
    m_clienteApertura = gCodCliente;
    gNumErrore = 0;
    // gDataCalendario is the zero point of the scroll bar, whose value is added to it as a number
    // of days.
    gDataCalendario = gDataDa;
    ImpostaDataAgenda(gDataDa);
    // Guarded because a change of the scroll bar's value would reload the agenda before the screen
    // is ready.
    m_caricando = true;
    m_cmbOre->addItems(OreAgenda());
    m_hscroll->setValue(0);
    m_caricando = false;
    // An empty hour matches no entry, so the list stands on its first one while the chosen hour
    // stays empty.
    SelezionaOra(QString());
    PulisciAppuntamento();
    m_cmbDate->clear();
    m_cmbDate->hide();
    for (QFrame* p : m_pctExtra) p->hide();
    m_pctTips->hide();
    m_cmdClosAll->hide();
    AggiornaAgenda();
    m_giorno->hide();
    m_settimana->show();
    setWindowState(windowState() | Qt::WindowMaximized);
}

GAgenda::~GAgenda()
{
    // Runs also when the constructor stopped early, since the period had been saved before the
    // table was tried.
    gPeriodo = m_periodoApertura;
}

// The panels, lists and tips are children of the screen and not of pctAgenda. MostraPannello
// disables pctAgenda while an appointment is open, and anything inside it would be disabled too.
void GAgenda::costruisci()
{
    m_pctAgenda = new QWidget(this);
    m_pctAgenda->setObjectName(QStringLiteral("pctAgenda"));
    auto* barra = new QHBoxLayout;
    // Boxes 1, 2 and 3 are day, month and year. The number is the key everywhere: it selects the
    // check, the error text and the place in m_entrata.
    for (int i = 1; i <= 3; ++i) {
        m_txt[i] = new QLineEdit(m_pctAgenda);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        m_txt[i]->setMaxLength(i == 3 ? 4 : 2);
        m_txt[i]->setFixedWidth(PixelDaTwips(i == 3 ? 700 : 420));
        InstallaFiltro(m_txt[i], FiltraTastoCifre);
        InstallaTabSeCampoPieno(m_txt[i]);
        m_txt[i]->installEventFilter(this);
        // The check runs when the box is left; dataLasciata answers false to refuse the date,
        // after showing its message.
        registraControllo(m_txt[i], [this, i] { return dataLasciata(i); });
        barra->addWidget(m_txt[i]);
    }
    m_cmdData = new QPushButton(QStringLiteral(">"), m_pctAgenda);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    m_cmdData->setAutoDefault(false);
    m_cmdData->setFixedWidth(PixelDaTwips(400));
    barra->addWidget(m_cmdData);
    m_label1 = etichetta(QStringLiteral("Giorno"), m_pctAgenda);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setMinimumWidth(PixelDaTwips(1400));
    barra->addWidget(m_label1);
    m_cmbOre = new QComboBox(m_pctAgenda);
    m_cmbOre->setObjectName(QStringLiteral("cmbOre"));
    barra->addWidget(m_cmbOre);
    m_cmdOggi = new QPushButton(QStringLiteral("&OGGI"), m_pctAgenda);
    m_cmdOggi->setObjectName(QStringLiteral("cmdOggi"));
    barra->addWidget(m_cmdOggi);
    m_cmbDate = new QComboBox(m_pctAgenda);
    m_cmbDate->setObjectName(QStringLiteral("cmbDate"));
    m_cmbDate->installEventFilter(this);
    barra->addWidget(m_cmbDate);
    m_hscroll = new QScrollBar(Qt::Horizontal, m_pctAgenda);
    m_hscroll->setObjectName(QStringLiteral("HScroll1"));
    // The bar reaches thirty days either side of gDataCalendario; an arrow moves one day and a
    // click on the track a whole week.
    m_hscroll->setRange(-30, 30);
    m_hscroll->setSingleStep(1);
    m_hscroll->setPageStep(7);
    m_hscroll->setMinimumWidth(PixelDaTwips(1500));
    barra->addWidget(m_hscroll);
    m_cmdWekDay = new QPushButton(QStringLiteral("&WEEK"), m_pctAgenda);
    m_cmdWekDay->setObjectName(QStringLiteral("cmdWekDay"));
    barra->addWidget(m_cmdWekDay);
    const char* quali[2] = {"Periodici", "Sospesi"};
    for (int i = 0; i < 2; ++i) {
        m_chkQuali[i] = new QCheckBox(QString::fromLatin1(quali[i]), m_pctAgenda);
        Schermata::nomina(m_chkQuali[i], QStringLiteral("chkQuali"), i);
        barra->addWidget(m_chkQuali[i]);
        // The check box alone decides whether a list is visible. The list's own X button only
        // unticks it, so both ways of closing pass through mostraLista.
        connect(m_chkQuali[i], &QCheckBox::toggled, this, [this, i](bool si) { mostraLista(i, si); });
    }
    m_cmdClosAll = new QPushButton(QStringLiteral("&CHIUDI"), m_pctAgenda);
    m_cmdClosAll->setObjectName(QStringLiteral("cmdClosAll"));
    barra->addWidget(m_cmdClosAll);
    barra->addStretch(1);
    m_cmdBase = new QPushButton(QStringLiteral("&USCITA"), m_pctAgenda);
    Schermata::nomina(m_cmdBase, QStringLiteral("cmdBase"), 0);
    barra->addWidget(m_cmdBase);
    // In a dialog the Enter key presses an auto-default button; switching this off keeps Enter in
    // a box from triggering one of these.
    for (QPushButton* b : {m_cmdData, m_cmdOggi, m_cmdWekDay, m_cmdClosAll, m_cmdBase}) b->setAutoDefault(false);

    auto* appunti = new QHBoxLayout;
    m_lbModo = etichetta(QString(), m_pctAgenda);
    m_lbModo->setObjectName(QStringLiteral("lbModo"));
    m_lbCut = etichetta(QString(), m_pctAgenda);
    m_lbCut->setObjectName(QStringLiteral("lbCut"));
    appunti->addWidget(m_lbModo);
    appunti->addWidget(m_lbCut, 1);

    m_giorno = new FlexGrid(m_pctAgenda);
    m_giorno->setObjectName(QStringLiteral("tdbgAgenda"));
    m_giorno->setCols(GgColonne);
    m_giorno->setFixedCols(1);
    const char* titoli[GgColonne] = {"ORA", "", "NOMINATIVO", "INTERV", "NOTE", "", "MOTIVO", "CODICE", "COLORE", "prg"};
    const int larghezze[GgColonne] = {873, 344, 3625, 1244, 4498, 344, 2831, 0, 0, 0};
    for (int c = 0; c < GgColonne; ++c) {
        m_giorno->setTextMatrix(0, c, QString::fromLatin1(titoli[c]));
        m_giorno->setColWidth(c, larghezze[c]);
    }
    // The hidden columns carry data, not layout: the client code and the colour are read back from
    // them when a row is pressed, edited or painted.
    for (int c : {GgCodice, GgColore, GgPrg}) m_giorno->setColumnHidden(c, true);
    // Note and reason can be typed straight into the grid; cellaModificata writes them, and
    // doppioClicGiorno leaves these two columns alone for that purpose.
    m_giorno->setColEditabile(GgNote, true);
    m_giorno->setColEditabile(GgCausa, true);
    m_giorno->setSelectionBehavior(QAbstractItemView::SelectRows);

    m_settimana = new FlexGrid(m_pctAgenda);
    m_settimana->setObjectName(QStringLiteral("tdbgWeek"));
    m_settimana->setCols(9);
    m_settimana->setFixedCols(1);
    m_settimana->setTextMatrix(0, 0, QStringLiteral("ORA"));
    m_settimana->setTextMatrix(0, 8, QStringLiteral("prg"));
    m_settimana->setColWidth(0, 873);
    for (int c = 1; c <= 7; ++c) m_settimana->setColWidth(c, 3625);
    // Column 8 holds the number of the row's record in m_celle, counted from 1;
    // LeggiCellaSettimana needs it to get from a cell to its client.
    m_settimana->setColumnHidden(8, true);
    // Moves must arrive with no button pressed as well, because the tips can also be turned on
    // with Ctrl.
    m_settimana->viewport()->setMouseTracking(true);
    m_settimana->viewport()->installEventFilter(this);

    auto* l = new QVBoxLayout(m_pctAgenda);
    l->setContentsMargins(PixelDaTwips(40), PixelDaTwips(40), PixelDaTwips(40), PixelDaTwips(60));
    l->addLayout(barra);
    l->addLayout(appunti);
    l->addWidget(m_giorno, 1);
    l->addWidget(m_settimana, 1);

    // The agenda is enabled again and the opener's client restored before the dialog closes, since
    // the searches made here have changed gCodCliente.
    connect(m_cmdBase, &QPushButton::clicked, this, [this] {
        m_pctAgenda->setEnabled(true);
        gCodCliente = m_clienteApertura;
        reject();
    });
    connect(m_cmdOggi, &QPushButton::clicked, this, [this] { oggi(); });
    connect(m_cmdWekDay, &QPushButton::clicked, this, [this] { cambiaVista(); });
    connect(m_cmdData, &QPushButton::clicked, this, [this] {
        // The calendar dialog starts from gDataCalendario and leaves the chosen day in it, so the
        // shown day goes in first and the result is read after the dialog has gone.
        gDataCalendario = giornoMostrato();
        {
            Datario d(this);
            MostraModale(&d);
        }
        // The new day becomes the zero point, so the bar goes back to 0. Without the guard that
        // move would reload the agenda a second time.
        m_caricando = true;
        m_hscroll->setValue(0);
        m_caricando = false;
        ImpostaDataAgenda(gDataCalendario);
        AggiornaAgenda();
    });
    // activated comes only from the user's choice, so SelezionaOra can move the list without this
    // handler replacing m_oraScelta.
    connect(m_cmbOre, &QComboBox::activated, this, [this](int i) { m_oraScelta = m_cmbOre->itemText(i); });
    connect(m_cmbDate, &QComboBox::activated, this, [this](int i) {
        const QDate d = QDate::fromString(m_cmbDate->itemText(i), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) return;
        ImpostaDataAgenda(DataOle(d));
        AggiornaAgenda();
    });
    connect(m_hscroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_caricando) return;
        // The value is added to a fixed base and not to the shown day, so dragging does not add
        // up: -7 is the same weekday one week before the base, however the bar got there.
        ImpostaDataAgenda(gDataCalendario + v);
        AggiornaAgenda();
    });
    connect(m_cmdClosAll, &QPushButton::clicked, this, [this] { chiudiSospesi(); });
    connect(m_giorno, &FlexGrid::cellaPremuta, this, &GAgenda::premutoGiorno);
    // A press on a heading is passed on as row -1, which LeggiRigaGiorno refuses; the menu then
    // opens without the entries that need an appointment.
    connect(m_giorno, &FlexGrid::titoloPremuto, this, [this](int c, Qt::MouseButton b) { premutoGiorno(-1, c, b); });
    connect(m_giorno, &FlexGrid::cellaDoppioClic, this, [this](int r, int c, Qt::MouseButton b) {
        if (b == Qt::LeftButton) doppioClicGiorno(r, c);
    });
    connect(m_giorno, &FlexGrid::cellaModificata, this, [this](int riga, int colonna) {
        if (colonna != GgNote && colonna != GgCausa) return;
        // A row without a state has no appointment behind it, so the text just typed is taken out
        // again and nothing is written.
        if (m_giorno->TextMatrix(riga, GgStato).trimmed().isEmpty()) {
            m_giorno->setTextMatrix(riga, colonna, QString());
            return;
        }
        // The key is built from the edited row itself, not from m_appuntamento, which may be the
        // clipboard at that moment.
        AppuntamentoAgenda a;
        a.cliente = qint32(ValoreNumerico(m_giorno->TextMatrix(riga, GgCodice)));
        a.momento = MomentoAgenda(giornoMostrato(), m_giorno->TextMatrix(riga, GgOra));
        a.azione = m_giorno->TextMatrix(riga, GgAzione);
        const EsitoDb e =
            ModificaNoteAppuntamento(a, m_giorno->TextMatrix(riga, GgNote), m_giorno->TextMatrix(riga, GgCausa));
        if (!e) mostraErroreScrittura(e);
        else if (e.righe > 0) scrittoAgenda();
    });
    connect(m_giorno->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_caricando) salvaLarghezze();
    });
    connect(m_settimana, &FlexGrid::cellaPremuta, this, &GAgenda::premutoSettimana);
    // Row 0 stands for the heading and makes premutoSettimana open that day in the day view.
    connect(m_settimana, &FlexGrid::titoloPremuto, this, [this](int c, Qt::MouseButton b) { premutoSettimana(0, c, b); });
    connect(m_settimana, &FlexGrid::cellaDoppioClic, this, [this](int r, int c, Qt::MouseButton b) {
        if (b == Qt::LeftButton) doppioClicSettimana(r, c);
    });

    // The menu comes after the appointment panel because costruisciMenu also fills the panel's
    // list of states, which must exist by then.
    costruisciPannello();
    costruisciInterventi();
    costruisciListe();
    costruisciMenu();

    m_pctTips = new QFrame(this);
    m_pctTips->setObjectName(QStringLiteral("pctTips"));
    m_pctTips->setFrameShape(QFrame::Box);
    colora(m_pctTips, int(RGB(255, 255, 192)));
    auto* lt = new QVBoxLayout(m_pctTips);
    for (int i = 0; i < 7; ++i) {
        m_lbTip[i] = etichetta(QString(), m_pctTips);
        Schermata::nomina(m_lbTip[i], QStringLiteral("lbTip"), i);
        // Mouse tracking is not inherited by child widgets. Each label needs its own, or a move
        // over the text would not reach eventFilter and the tip would stay in the way.
        m_lbTip[i]->setMouseTracking(true);
        m_lbTip[i]->installEventFilter(this);
        lt->addWidget(m_lbTip[i]);
    }
    m_pctTips->setMouseTracking(true);
    m_pctTips->installEventFilter(this);
    m_pctAgenda->setMouseTracking(true);
    m_pctAgenda->installEventFilter(this);
}

void GAgenda::costruisciPannello()
{
    m_pctGest = new QFrame(this);
    m_pctGest->setObjectName(QStringLiteral("pctGest"));
    m_pctGest->setFrameShape(QFrame::Box);
    colora(m_pctGest, int(RGB(192, 255, 192)));
    auto* titolo = etichetta(QStringLiteral("GESTIONE APPUNTAMENTO"), m_pctGest);
    titolo->setAlignment(Qt::AlignCenter);
    AbilitaSpostamento(m_pctGest, titolo);
    AbilitaSpostamento(m_pctGest, m_pctGest);
    // Maximum lengths by box number, with zeros for the numbers that have no box in this panel: 7
    // characters for the client code, 35 for the name, 100 for the note.
    const int lunghezze[12] = {0, 0, 0, 0, 0, 0, 7, 35, 5, 100, 50, 5};
    for (int i = 6; i <= 11; ++i) {
        m_txt[i] = new QLineEdit(m_pctGest);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        m_txt[i]->setMaxLength(lunghezze[i]);
        InstallaFiltro(m_txt[i], i == 6 ? FiltraTastoCifre : i == 11 ? FiltraTastoDecimale : FiltraTastoMaiuscolo);
        if (i != 9) InstallaTabSeCampoPieno(m_txt[i]);
        m_txt[i]->installEventFilter(this);
        // Each box of the panel is checked when it is left, by the same VerificaCampoAgenda that
        // conferma runs over all of them; here a failure shows its message at once.
        registraControllo(m_txt[i], [this, i] {
            if (!VerificaCampoAgenda(i)) {
                SegnalaErroreAgenda(i);
                return false;
            }
            // The name list closed without a choice: back to the name, with no message.
            if (m_nessunaScelta) {
                m_nessunaScelta = false;
                rimandaFocus(m_txt[7]);
                return false;
            }
            return true;
        });
    }
    m_txt[11]->setAlignment(Qt::AlignRight);
    // A code typed and left unchecked (the skip after a client code) must not overwrite at the
    // confirm a note typed after it.
    connect(m_txt[8], &QLineEdit::textEdited, this, [this] { m_notaDopoIntervento = false; });
    // textEdited comes from typing only. A note filled in by the program, from the catalogue or
    // from an opened appointment, leaves the flag as it was.
    connect(m_txt[9], &QLineEdit::textEdited, this, [this] { m_notaDopoIntervento = true; });
    ImpostaRicerca(m_txt[6], [this] { RicercaCampoAgenda(6); });
    ImpostaRicerca(m_txt[8], [this] { RicercaCampoAgenda(8); });
    m_cmbStato = new QComboBox(m_pctGest);
    m_cmbStato->setObjectName(QStringLiteral("cmbStato"));
    m_cmbAllarm = new QComboBox(m_pctGest);
    m_cmbAllarm->setObjectName(QStringLiteral("cmbAllarm"));
    // The position in this list is the unit itself: the index goes to MinutiAllarme on confirming
    // and comes back from AllarmeDaMinuti on opening, so the order must not change.
    m_cmbAllarm->addItems({QStringLiteral("minuti"), QStringLiteral("ore"), QStringLiteral("giorni")});
    const char* captions[2] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdCli[i] = new QPushButton(QString::fromLatin1(captions[i]), m_pctGest);
        Schermata::nomina(m_cmdCli[i], QStringLiteral("cmdCli"), i);
        m_cmdCli[i]->setAutoDefault(false);
    }
    connect(m_cmdCli[0], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdCli[1], &QPushButton::clicked, this, [this] { annulla(); });

    auto* g = new QGridLayout(m_pctGest);
    g->addWidget(titolo, 0, 0, 1, 4);
    g->addWidget(etichetta(QStringLiteral("Cliente"), m_pctGest), 1, 0);
    g->addWidget(m_txt[6], 1, 1);
    g->addWidget(m_txt[7], 1, 2, 1, 2);
    g->addWidget(etichetta(QStringLiteral("Intervento"), m_pctGest), 2, 0);
    g->addWidget(m_txt[8], 2, 1);
    g->addWidget(m_txt[9], 3, 0, 1, 4);
    g->addWidget(etichetta(QStringLiteral("Stato"), m_pctGest), 4, 0);
    g->addWidget(m_cmbStato, 4, 1, 1, 3);
    g->addWidget(m_txt[10], 5, 0, 1, 4);
    g->addWidget(etichetta(QStringLiteral("Avvisare"), m_pctGest), 6, 0);
    g->addWidget(m_txt[11], 6, 1);
    g->addWidget(m_cmbAllarm, 6, 2);
    g->addWidget(etichetta(QStringLiteral("prima"), m_pctGest), 6, 3);
    g->addWidget(m_cmdCli[0], 7, 0, 1, 2);
    g->addWidget(m_cmdCli[1], 7, 2, 1, 2);
    m_txt[7]->setMinimumWidth(PixelDaTwips(3000));
    m_pctGest->setFixedWidth(PixelDaTwips(7000));
    m_pctGest->adjustSize();
    m_pctGest->hide();
    // The panel's order of the focus: the boxes by number, the list between the note and reason.
    setTabOrder(m_txt[6], m_txt[7]);
    setTabOrder(m_txt[7], m_txt[8]);
    setTabOrder(m_txt[8], m_txt[9]);
    setTabOrder(m_txt[9], m_cmbStato);
    setTabOrder(m_cmbStato, m_txt[10]);
    setTabOrder(m_txt[10], m_txt[11]);
    setTabOrder(m_txt[11], m_cmbAllarm);
    setTabOrder(m_cmbAllarm, m_cmdCli[0]);
}

void GAgenda::costruisciInterventi()
{
    m_pctAzioni = new QFrame(this);
    m_pctAzioni->setObjectName(QStringLiteral("pctAzioni"));
    m_pctAzioni->setFrameShape(QFrame::Box);
    colora(m_pctAzioni, int(RGB(192, 192, 192)));
    auto* titolo = etichetta(QStringLiteral("IMPOSTAZIONE INTERVENTO"), m_pctAzioni);
    titolo->setAlignment(Qt::AlignCenter);
    AbilitaSpostamento(m_pctAzioni, titolo);
    m_tdbg2 = NuovaGrigliaInterventi(m_pctAzioni, 2);
    m_tdbg2->setColumnWidth(0, PixelDaTwips(1244));
    m_tdbg2->setColumnWidth(1, PixelDaTwips(5292));
    m_tdbg2->setColumnHidden(2, true);
    // The filter takes Enter as the choice of a row and hides the panel when the focus leaves the
    // grid.
    m_tdbg2->installEventFilter(this);
    const char* captions[2] = {"&USCITA", "&INTERVENTI"};
    auto* bottoni = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_cmzAzioni[i] = new QPushButton(QString::fromLatin1(captions[i]), m_pctAzioni);
        Schermata::nomina(m_cmzAzioni[i], QStringLiteral("cmzAzioni"), i);
        m_cmzAzioni[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmzAzioni[i]);
    }
    connect(m_cmzAzioni[0], &QPushButton::clicked, this, [this] {
        m_pctAzioni->hide();
        m_txt[8]->setFocus(Qt::OtherFocusReason);
    });
    connect(m_cmzAzioni[1], &QPushButton::clicked, this, [this] {
        {
            // The inner block destroys the catalogue dialog before the grid is filled again, and
            // the refill picks up whatever was changed in it.
            AggAzion catalogo(this);
            MostraModale(&catalogo);
        }
        riempiInterventi();
        m_tdbg2->setFocus(Qt::OtherFocusReason);
    });
    connect(m_tdbg2, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { scegliIntervento(r); });
    auto* l = new QVBoxLayout(m_pctAzioni);
    l->addWidget(titolo);
    l->addWidget(m_tdbg2, 1);
    l->addLayout(bottoni);
    m_pctAzioni->resize(PixelDaTwips(7200), PixelDaTwips(4000));
    m_pctAzioni->hide();
}

void GAgenda::costruisciListe()
{
    // One row for each list, column by column as its query returns them. The null title ends the
    // shorter list: the periodic one has seven columns, the suspended one eight.
    const char* titoli[2][8] = {{"DATA", "NOMINATIVO", "INTERV", "NOTE", "", "CODICE", "", nullptr},
                                {"DATA", "NOMINATIVO", "INTERV", "NOTE", "", "MOTIVO", "CODICE", "COLORE"}};
    // Widths in twips; 0 hides the column, whose value can still be read through the model, and -1
    // fills the place of a column that does not exist.
    const int larghezze[2][8] = {{0, 3625, 1244, 4498, 0, 0, 0, -1}, {2461, 3625, 1244, 4498, 344, 2831, 0, 0}};
    for (int n = 0; n < 2; ++n) {
        QFrame* p = m_pctExtra[n] = new QFrame(this);
        Schermata::nomina(p, QStringLiteral("pctExtra"), n);
        p->setFrameShape(QFrame::Box);
        colora(p, int(RGB(192, 192, 192)));
        m_lbTitExtra[n] = etichetta(n == 1 ? QStringLiteral("APPUNTAMENTI SOSPESI/SCADUTI") : QString(), p);
        Schermata::nomina(m_lbTitExtra[n], QStringLiteral("lbTitExtra"), n);
        m_lbTitExtra[n]->setMouseTracking(true);
        m_lbTitExtra[n]->installEventFilter(this);
        AbilitaSpostamento(p, m_lbTitExtra[n]);
        m_cmdClose[n] = new QPushButton(QStringLiteral("X"), p);
        Schermata::nomina(m_cmdClose[n], QStringLiteral("cmdClose"), n);
        m_cmdClose[n]->setAutoDefault(false);
        m_cmdClose[n]->setFixedWidth(PixelDaTwips(300));
        connect(m_cmdClose[n], &QPushButton::clicked, this, [this, n] { m_chkQuali[n]->setChecked(false); });
        m_datiExtra[n] = new ModelloListaAgenda(this);
        m_stileExtra[n] = new StileGriglia(this);
        m_stileExtra[n]->setSourceModel(m_datiExtra[n]);
        // The last column of each list holds the row's text colour: 6 for the periodic list, 7 for
        // the suspended one.
        const int ultima = n == 0 ? 6 : 7;
        m_stileExtra[n]->impostaStileCella([n, ultima](const QAbstractItemModel& m, int riga, int colonna) {
            StileCellaGriglia s;
            s.testo = colore(qint32(ValoreNumerico(m.index(riga, ultima).data(Qt::EditRole))));
            // In the suspended list a cell whose whole text is "A" gets its own colour in place of
            // the row's, as coloraGiorno does for the state in the day grid.
            if (n == 1 && TestoCellaGriglia(m, riga, colonna).trimmed() == QStringLiteral("A"))
                s.testo = colore(kColoreOraDispari);
            return s;
        });
        QTableView* g = m_tdbgExtra[n] = new QTableView(p);
        Schermata::nomina(g, QStringLiteral("tdbgExtra"), n);
        g->setModel(m_stileExtra[n]);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        // The sort is not left to the header: its presses are caught in eventFilter, where the
        // button tells ascending from descending.
        g->horizontalHeader()->setSectionsClickable(false);
        g->horizontalHeader()->viewport()->installEventFilter(this);
        g->viewport()->installEventFilter(this);
        g->viewport()->setMouseTracking(true);
        m_lbSize[n] = etichetta(QString(), p);
        Schermata::nomina(m_lbSize[n], QStringLiteral("lbSize"), n);
        // The strip under the list is the handle for its height; eventFilter follows the mouse on
        // it.
        m_lbSize[n]->setFixedHeight(PixelDaTwips(60));
        colora(m_lbSize[n], kRosso);
        m_lbSize[n]->setCursor(Qt::SizeVerCursor);
        m_lbSize[n]->installEventFilter(this);
        auto* testa = new QHBoxLayout;
        testa->addWidget(m_lbTitExtra[n], 1);
        if (n == 1) {
            const char* opzioni[3] = {"ad OGGI", "alla Data", "Tutti"};
            for (int i = 0; i < 3; ++i) {
                m_option1[i] = new QRadioButton(QString::fromLatin1(opzioni[i]), p);
                Schermata::nomina(m_option1[i], QStringLiteral("Option1"), i);
                testa->addWidget(m_option1[i]);
                connect(m_option1[i], &QRadioButton::clicked, this, [this, i] { scegliOpzione(i); });
            }
            // The starting choice goes with a hidden CHIUDI button, which scegliOpzione shows only
            // for the option in the middle.
            m_option1[2]->setChecked(true);
        }
        testa->addWidget(m_cmdClose[n]);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(2, 2, 2, 0);
        l->setSpacing(2);
        l->addLayout(testa);
        l->addWidget(g, 1);
        l->addWidget(m_lbSize[n]);
        p->resize(PixelDaTwips(13000), PixelDaTwips(kMinimaLista));
        // Columns as designed once the model has them: widths, the hidden ones.
        connect(m_datiExtra[n], &QAbstractItemModel::modelReset, this, [this, n, titoli, larghezze] {
            // A new query resets the model and drops its headings, so titles, widths and hidden
            // columns are set again after each reset. The two tables are captured by value because
            // they are local to this method and the handler lives on.
            for (int c = 0; c < m_datiExtra[n]->columnCount() && c < 8 && titoli[n][c]; ++c) {
                m_datiExtra[n]->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(titoli[n][c]));
                m_tdbgExtra[n]->setColumnHidden(c, larghezze[n][c] == 0);
                if (larghezze[n][c] > 0) m_tdbgExtra[n]->setColumnWidth(c, PixelDaTwips(larghezze[n][c]));
            }
        });
        connect(g, &QTableView::doubleClicked, this, [this, n](const QModelIndex& i) { doppioClicLista(n, i.row()); });
        p->hide();
    }
}

void GAgenda::costruisciMenu()
{
    m_muaBase = new QMenu(this);
    m_muaBase->setObjectName(QStringLiteral("MuA_Base"));
    m_muaBase->setTitle(QStringLiteral("Base"));
    // The positions are used as numbers elsewhere: 0 delete, 1 cut, 2 copy, 3 new, 4 paste. A
    // voice added in between would change what ImpostaMenuAgenda and mostraMenu hide.
    const char* voci[5] = {"&Elimina", "&Sposta", "&Copia", "&Genera", "&Incolla"};
    const char* nomi[5] = {"Mua_Elimina", "Mua_Sposta", "Mua_Copia", "Mua_Genera", "Mua_Incolla"};
    for (int i = 0; i < 5; ++i) {
        m_voce[i] = m_muaBase->addAction(QString::fromLatin1(voci[i]));
        m_voce[i]->setObjectName(QString::fromLatin1(nomi[i]));
    }
    connect(m_voce[0], &QAction::triggered, this, [this] { elimina(); });
    connect(m_voce[1], &QAction::triggered, this, [this] { sposta(); });
    connect(m_voce[2], &QAction::triggered, this, [this] { copia(); });
    connect(m_voce[3], &QAction::triggered, this, [this] {
        // A new appointment gives up a pending cut or copy: the mode goes back to 0 before the
        // empty panel opens.
        impostaModo(0);
        NuovoAppuntamento();
    });
    connect(m_voce[4], &QAction::triggered, this, [this] { incolla(); });
    m_muaBase->addSeparator();
    // The panel's list and the menu are filled from the same texts, so the two offer the same
    // states in the same order.
    const QStringList stati = VociStatiAgenda();
    for (int i = 0; i < stati.size(); ++i) {
        m_cmbStato->addItem(stati[i]);
        QAction* a = m_muaBase->addAction(QStringLiteral("&") + stati[i]);
        Schermata::nomina(a, QStringLiteral("Mua_Stato"), i);
        a->setCheckable(true);
        // The first letter of the text is the state's code. In the menu it comes after the "&",
        // which is why mostraMenu reads the second character.
        const QString codice = stati[i].left(1);
        connect(a, &QAction::triggered, this, [this, codice] { cambiaStato(codice); });
        m_voceStato << a;
    }
    m_muaBase->addSeparator();
    QAction* memorizza = m_muaBase->addAction(QStringLiteral("&Memorizza data"));
    memorizza->setObjectName(QStringLiteral("Mua_Memorizza"));
    connect(memorizza, &QAction::triggered, this, [this] { MemorizzaData(); });
    m_muaBase->addSeparator();
    m_muaBase->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("Mua_Chiudi"));

    m_muaExtra = new QMenu(this);
    m_muaExtra->setObjectName(QStringLiteral("MuA_Extra"));
    m_muaExtra->setTitle(QStringLiteral("Extra"));
    QAction* nuovo = m_muaExtra->addAction(QStringLiteral("&Nuovo "));
    nuovo->setObjectName(QStringLiteral("Mue_Nuovo"));
    connect(nuovo, &QAction::triggered, this, [this] { nuovoDaModello(); });
    QAction* memorizzaExtra = m_muaExtra->addAction(QStringLiteral("&Memorizza data"));
    memorizzaExtra->setObjectName(QStringLiteral("Mue_Memorizza"));
    connect(memorizzaExtra, &QAction::triggered, this, [this] { MemorizzaData(); });
    m_muaExtra->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("Mue_Chiudi"));
}

bool GAgenda::ApriTabellaAppuntamenti()
{
    // Asks again after each failure until the table can be read or the user gives up; only giving
    // up returns false.
    for (;;) {
        EsitoDb e;
        if (AppuntamentiLeggibili(&e)) return true;
        if (MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'\n") + QString::number(e.numero) +
                       QStringLiteral(": ") + e.errore,
                   MbPulsanti::RetryCancel, MbIcona::Esclamazione, QStringLiteral("ERRORE")) != MbRisposta::Retry)
            return false;
    }
}

void GAgenda::done(int r)
{
    // An appointment open in the panel still has its row: nothing to put back.
    m_pctGest->hide();
    Schermata::done(r);
}

// ---- The shown day and the views ------------------------------------------------------------

int GAgenda::giornoMostrato() const
{
    // The day is worked out from the boxes at each call and kept nowhere else. Today is passed
    // along for boxes that make no date.
    return GiornoMostrato(m_txt[1]->text(), m_txt[2]->text(), m_txt[3]->text(), Oggi());
}

// The slot chosen by the last press: the shown day with the hour in m_oraScelta. New appointments
// and pastes go there.
double GAgenda::momentoScelto() const { return MomentoAgenda(giornoMostrato(), m_oraScelta); }

// Read from the button's caption, which names the other view. Translating or rewording the caption
// would change the answer.
bool GAgenda::vistaGiorno() const { return m_cmdWekDay->text() == QStringLiteral("&WEEK"); }

bool GAgenda::pannelloAperto() const { return m_pctGest->isVisible(); }

void GAgenda::ImpostaDataAgenda(int giorno)
{
    // The previous value is put back rather than false, so that a call made inside another guarded
    // stretch does not end that guard. The boxes alone change here; reloading is left to the
    // caller.
    const bool prima = m_caricando;
    m_caricando = true;
    m_txt[1]->setText(GiornoData(giorno));
    m_txt[2]->setText(MeseData(giorno));
    m_txt[3]->setText(AnnoData(giorno));
    m_caricando = prima;
}

void GAgenda::SelezionaOra(const QString& ora)
{
    // The hour is kept as given even if the list does not have it; only the list falls back to its
    // first entry.
    m_oraScelta = ora;
    int trovata = 0;
    for (int i = 0; i < m_cmbOre->count(); ++i) {
        const QString voce = m_cmbOre->itemText(i);
        // Hours and minutes are compared and the separator is not, so "09:30" and "09.30" are the
        // same slot.
        if (voce.left(2) == ora.left(2) && voce.right(2) == ora.right(2)) {
            trovata = i;
            break;
        }
    }
    m_cmbOre->setCurrentIndex(m_cmbOre->count() > 0 ? trovata : -1);
}

void GAgenda::oggi()
{
    // Today becomes both the shown day and the zero point of the scroll bar, so later movements of
    // the bar count from today.
    gDataCalendario = DataOle(Oggi());
    ImpostaDataAgenda(gDataCalendario);
    SelezionaOra(MezzoraDi(OraAttualeAgenda()));
    m_caricando = true;
    m_hscroll->setValue(0);
    m_caricando = false;
    AggiornaAgenda();
}

void GAgenda::evidenziaColonna(int colonna)
{
    // All seven headings are repainted, which also takes the highlight off the day shown before.
    for (int c = 1; c <= 7; ++c) m_settimana->setCellForeColor(0, c, colore(c == colonna ? kTitoloGiorno : kTitoloAltri));
}

void GAgenda::IntestaSettimana()
{
    for (int k = 1; k <= 7; ++k) m_settimana->setTextMatrix(0, k, IntestazioneSettimana(m_lunedi, k));
}

void GAgenda::AggiornaAgenda()
{
    QPalette p = m_label1->palette();
    p.setColor(QPalette::WindowText, colore(kColoreLabel));
    m_label1->setPalette(p);
    const int giorno = giornoMostrato();
    // The Monday must be known before the headings and the week are loaded, as both count their
    // columns from it.
    m_lunedi = LunediSettimana(giorno);
    MostraGiornoSettimana(m_label1, giorno);
    // Days are plain numbers, so the distance from Monday plus one is the column: a Thursday is
    // three days on and lands in column 4.
    evidenziaColonna(giorno - m_lunedi + 1);
    IntestaSettimana();
    if (vistaGiorno()) {
        CaricaGiorno();
        // Both lists are asked for without testing whether they are open, because
        // CaricaListaAgenda returns at once for a hidden one.
        CaricaListaAgenda(0);
        CaricaListaAgenda(1);
    } else {
        CaricaSettimana();
    }
}

void GAgenda::ricaricaVista()
{
    // The lighter reload after a write: the day has not changed, so label and headings stay, and
    // the periodic list is left to the callers that know it was touched.
    if (vistaGiorno()) {
        CaricaGiorno();
        CaricaListaAgenda(1);
    } else {
        CaricaSettimana();
    }
}

void GAgenda::CaricaGiorno()
{
    const QList<QStringList> righe = RigheGiornoAgenda(giornoMostrato());
    // Rebuilding the rows loses the current one, which is noted here and restored at the end if
    // the new grid still has it.
    const int corrente = m_giorno->Row();
    // Going down to the header row first discards the old rows with their colours and fonts, which
    // would otherwise show through under the new text.
    m_giorno->setRows(1);
    m_giorno->setRows(int(righe.size()) + 1);
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < GgColonne; ++c) m_giorno->setTextMatrix(r + 1, c, righe[r].value(c));
    coloraGiorno();
    if (corrente > 0 && corrente < m_giorno->Rows()) m_giorno->setRowCol(corrente, 0);
}

void GAgenda::coloraGiorno()
{
    QFont grassetto = m_giorno->font();
    grassetto.setBold(true);
    for (int r = 1; r < m_giorno->Rows(); ++r) {
        const QString ora = m_giorno->TextMatrix(r, GgOra);
        // The second character is the units digit of the hour, so all slots of one hour share a
        // colour and the next hour changes it: "09:30" is odd, "10:00" even. A shorter or
        // unexpected text counts as even.
        const bool dispari = ora.size() > 1 && ora.at(1).isDigit() && (ora.at(1).digitValue() % 2) == 1;
        m_giorno->setCellBackColor(r, GgOra, colore(dispari ? kColoreOraDispari : kColoreOraPari));
        for (int c : {GgAllarme, GgNome, GgAzione, GgStato}) m_giorno->setCellBackColor(r, c, colore(kGrigioChiaro));
        m_giorno->setCellForeColor(r, GgAllarme, colore(kRosso));
        // The underlying table does not count the header as a row, so grid row r is its item r -
        // 1.
        if (QTableWidgetItem* it = m_giorno->item(r - 1, GgAllarme)) it->setFont(grassetto);
        const QString stato = m_giorno->TextMatrix(r, GgStato).trimmed();
        // A row that has been cut is painted as a whole and skips the rest, so neither the
        // client's colour nor the state's is laid over it.
        if (stato == kStatoTagliato) {
            for (int c = 1; c < GgColonne; ++c) m_giorno->setCellBackColor(r, c, colore(kColoreRigaTagliata));
            continue;
        }
        const QColor testo = colore(qint32(ValoreNumerico(m_giorno->TextMatrix(r, GgColore))));
        for (int c : {GgNome, GgAzione, GgNote, GgStato, GgCausa}) m_giorno->setCellForeColor(r, c, testo);
        // Must follow the loop above, which has just given the state cell the client's colour.
        if (stato == QStringLiteral("A")) m_giorno->setCellForeColor(r, GgStato, colore(kColoreOraDispari));
    }
}

void GAgenda::CaricaSettimana()
{
    m_tipsAttivi = 0;
    const SettimanaAgenda s = RigheSettimanaAgenda(m_lunedi);
    // The records are kept beside the grid because its cells hold only text; grid and m_celle have
    // to be replaced together or a press would find another row's client.
    m_celle = s.celle;
    m_settimana->setRows(1);
    m_settimana->setRows(int(s.righe.size()) + 1);
    for (int r = 0; r < s.righe.size(); ++r) {
        const QStringList& riga = s.righe[r];
        for (int c = 0; c < 9; ++c) m_settimana->setTextMatrix(r + 1, c, riga.value(c));
        const QString ora = riga.value(0);
        const bool dispari = ora.size() > 1 && ora.at(1).isDigit() && (ora.at(1).digitValue() % 2) == 1;
        m_settimana->setCellBackColor(r + 1, 0, colore(dispari ? kColoreOraDispari : kColoreOraPari));
        // Each record holds four fields a day after its first one: for day d the client is at 4d +
        // 1, the action at 4d + 2 and the colour at 4d + 4. Wednesday, d = 2, has them at 9, 10
        // and 12.
        for (int d = 0; d < 7; ++d)
            m_settimana->setCellForeColor(r + 1, d + 1, colore(qint32(ValoreNumerico(s.celle[r].value(4 * d + 4)))));
        m_settimana->setCellBackColor(r + 1, 6, colore(kSabato));
        m_settimana->setCellBackColor(r + 1, 7, colore(kDomenica));
    }
}

void GAgenda::cambiaVista()
{
    // The view to come is loaded before it is shown, since the hidden grid is not kept up to date
    // while the other is in use. The new caption then makes vistaGiorno follow.
    if (vistaGiorno()) {
        IntestaSettimana();
        CaricaSettimana();
        m_cmdWekDay->setText(QStringLiteral("&DAY"));
        m_settimana->show();
        m_giorno->hide();
    } else {
        CaricaGiorno();
        CaricaListaAgenda(0);
        CaricaListaAgenda(1);
        m_cmdWekDay->setText(QStringLiteral("&WEEK"));
        m_giorno->show();
        m_settimana->hide();
    }
}

void GAgenda::MemorizzaData()
{
    const int giorno = giornoMostrato();
    const QString testo = testoData(giorno);
    // The dates are kept in order and without repeats. The new one goes before the first later
    // date, or at the end if there is none; a date already present ends the method.
    int prima = m_cmbDate->count();
    for (int i = 0; i < m_cmbDate->count(); ++i) {
        const int d = DataOle(QDate::fromString(m_cmbDate->itemText(i), QStringLiteral("dd/MM/yyyy")));
        if (d == giorno) return;
        if (d > giorno) {
            prima = i;
            break;
        }
    }
    m_cmbDate->insertItem(prima, testo);
    // Inserting into an empty list would make the new date the current one; no entry is left
    // selected, so the box does not seem to state the shown day.
    m_cmbDate->setCurrentIndex(-1);
    m_cmbDate->show();
}

bool GAgenda::dataLasciata(int n)
{
    // While the program itself is writing the boxes there is nothing to check.
    if (m_caricando) return true;
    // Day and month have a limit of their own; the year is judged only as part of the whole date
    // below.
    if ((n == 1 || n == 2) && !VerificaCampoAgenda(n)) {
        SegnalaErroreAgenda(n);
        return false;
    }
    // The text is compared with the one found on entering the box, so walking through the boxes
    // with Tab reloads nothing.
    if (m_txt[n]->text().trimmed() != m_entrata[n]) {
        // A date that does not exist would show today's week in its place: the box goes back.
        if (DataDaTesti({m_txt[1]->text(), m_txt[2]->text(), m_txt[3]->text()}) == 0) {
            MsgBox(QStringLiteral("DATA ERRATA"), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n));
            m_caricando = true;
            m_txt[n]->setText(m_entrata[n]);
            m_caricando = false;
            return false;
        }
        // A typed date becomes the new zero point of the scroll bar, which therefore returns to 0.
        gDataCalendario = giornoMostrato();
        m_caricando = true;
        m_hscroll->setValue(0);
        m_caricando = false;
        AggiornaAgenda();
    }
    return true;
}

// ---- Presses on the grids -------------------------------------------------------------------

void GAgenda::ImpostaMenuAgenda()
{
    // With nothing in the clipboard all voices but the paste are offered; with something in it,
    // only the paste out of the numbered voices, and the two labels say what is waiting.
    const bool base = m_modo == 0;
    for (int i : {0, 1, 2, 3}) m_voce[i]->setVisible(base);
    for (QAction* a : m_voceStato) a->setVisible(base);
    m_voce[4]->setVisible(!base);
    m_lbModo->setVisible(!base);
    m_lbCut->setVisible(!base);
    // The cut row shows in its state "#".
    if (m_modo == 1) ricaricaVista();
}

void GAgenda::mostraMenu(bool conAppuntamento, Qt::MouseButton pulsante, const QPoint& dove)
{
    // Without an appointment only the new one remains. While a cut or copy is waiting the readers
    // answer true for an empty slot as well, otherwise the paste would vanish exactly where it is
    // wanted.
    if (!conAppuntamento) {
        for (int i : {0, 1, 2, 4}) m_voce[i]->setVisible(false);
        for (QAction* a : m_voceStato) a->setVisible(false);
    }
    // The visible voices are set for every button, but only the right one opens the menu.
    if (pulsante != Qt::RightButton) return;
    // The second character of the text is the state's code, after the "&"; the appointment's
    // present state gets the tick.
    for (QAction* a : m_voceStato) a->setChecked(a->text().mid(1, 1) == m_appuntamento.stato.trimmed());
    m_muaBase->popup(dove);
}

bool GAgenda::LeggiRigaGiorno(int riga)
{
    // Tells whether the row has an appointment to act on; the header and rows outside the grid
    // have none.
    if (riga < 1 || riga >= m_giorno->Rows()) return false;
    m_giorno->setRowCol(riga, std::max(0, m_giorno->Col()));
    SelezionaOra(m_giorno->TextMatrix(riga, GgOra));
    // From here on m_appuntamento would be overwritten. With a cut or copy pending it is the
    // clipboard, so the row only counts as a target.
    if (m_modo != 0) return true;
    m_appuntamento.cliente = qint32(ValoreNumerico(m_giorno->TextMatrix(riga, GgCodice)));
    m_appuntamento.note = m_giorno->TextMatrix(riga, GgNote).trimmed();
    // A note without a client is still an appointment here; only a row lacking both is a free
    // slot.
    if (m_appuntamento.cliente == 0 && m_appuntamento.note.isEmpty()) return false;
    m_appuntamento.momento = MomentoAgenda(giornoMostrato(), m_giorno->TextMatrix(riga, GgOra));
    m_appuntamento.stato = m_giorno->TextMatrix(riga, GgStato).trimmed();
    m_appuntamento.azione = m_giorno->TextMatrix(riga, GgAzione).trimmed();
    m_appuntamento.causa = m_giorno->TextMatrix(riga, GgCausa).trimmed();
    m_appuntamento.colore = qint32(ValoreNumerico(m_giorno->TextMatrix(riga, GgColore)));
    // The number of minutes starts after the first two characters of the warning column.
    m_appuntamento.allarme = ValoreNumerico(m_giorno->TextMatrix(riga, GgAllarme).mid(2));
    return true;
}

void GAgenda::premutoGiorno(int riga, int colonna, Qt::MouseButton pulsante)
{
    Q_UNUSED(colonna);
    // The menu comes before the row: with a cut pending it reloads the grid, and the row must be
    // read from the grid as it stands afterwards.
    ImpostaMenuAgenda();
    const bool ha = LeggiRigaGiorno(riga);
    // The answer is stored on the grid because a double click arrives after its first press and
    // has to know whether to open or to create.
    m_giorno->setProperty("conAppuntamento", ha);
    mostraMenu(ha, pulsante, QCursor::pos());
}

bool GAgenda::LeggiCellaSettimana(int riga, int colonna)
{
    if (riga >= 1) m_settimana->setRowCol(riga, colonna);
    // Column 1 is Monday, so column 3 is the Monday plus two. The press also makes that day the
    // shown one, although the week grid itself is not reloaded.
    const int giorno = m_lunedi + colonna - 1;
    gDataCalendario = giorno;
    ImpostaDataAgenda(giorno);
    if (riga >= 1 && riga < m_settimana->Rows()) SelezionaOra(m_settimana->TextMatrix(riga, 0));
    MostraGiornoSettimana(m_label1, giorno);
    evidenziaColonna(colonna);
    m_caricando = true;
    m_hscroll->setValue(0);
    m_caricando = false;
    // mostraTips records the column before it calls this method, so following the pointer does not
    // run the query of the suspended list; a press in another column does.
    if (m_chkQuali[1]->isChecked() && colonna != m_ultimaColonnaTips) CaricaListaAgenda(1);
    if (riga < 1 || riga >= m_settimana->Rows()) return false;
    if (m_modo != 0) return true;
    const int prg = int(ValoreNumerico(m_settimana->TextMatrix(riga, 8)));
    // The number counts from 1 and must fall inside m_celle; an empty or wrong one is taken as a
    // free slot.
    if (prg < 1 || prg > m_celle.size()) return false;
    const QStringList& c = m_celle[prg - 1];
    const int d = colonna - 1;
    m_appuntamento.cliente = qint32(ValoreNumerico(c.value(4 * d + 1)));
    m_appuntamento.azione = c.value(4 * d + 2).trimmed();
    m_appuntamento.colore = qint32(ValoreNumerico(c.value(4 * d + 4)));
    if (m_appuntamento.cliente == 0) return false;
    m_appuntamento.momento = MomentoAgenda(giorno, m_settimana->TextMatrix(riga, 0));
    // The week's record has only client, action and colour. Note, state, reason and warning are
    // looked up in the table by client, moment and action, and stay blank if no row answers.
    const AppuntamentoTrovato t = CercaAppuntamento(m_appuntamento.cliente, m_appuntamento.momento, m_appuntamento.azione);
    m_appuntamento.note = t.trovato ? t.a.note : QStringLiteral(" ");
    m_appuntamento.stato = t.trovato ? t.a.stato : QStringLiteral(" ");
    m_appuntamento.causa = t.trovato ? t.a.causa : QStringLiteral(" ");
    m_appuntamento.allarme = t.trovato ? t.a.allarme : 0;
    LeggiNomeCliente(m_appuntamento.cliente);
    const QString note = m_appuntamento.note;
    // The note is spread over two labels, cut at 40 characters: one of 60 shows 40 and then 20.
    const QString testi[7] = {QString::number(m_appuntamento.cliente), gCliente.CliRagsoc.trimmed(), m_appuntamento.azione,
                              note.left(40), note.mid(40), m_appuntamento.stato, m_appuntamento.causa};
    for (int i = 0; i < 7; ++i) m_lbTip[i]->setText(testi[i]);
    return true;
}

void GAgenda::premutoSettimana(int riga, int colonna, Qt::MouseButton pulsante)
{
    // Holding the left button down turns the tips on, since mostraTips works only with the value
    // 1; the release puts it back to 0.
    m_tipsAttivi = pulsante == Qt::LeftButton ? 1 : pulsante == Qt::RightButton ? 2 : 4;
    if (colonna < 1 || colonna > 7) return;
    if (riga == 0) {
        // The heading of a day: that day in the day view.
        ImpostaDataAgenda(m_lunedi + colonna - 1);
        AggiornaAgenda();
        // The boxes already hold the pressed day, so the day view loaded by the switch shows that
        // day.
        if (!vistaGiorno()) cambiaVista();
        return;
    }
    ImpostaMenuAgenda();
    const bool ha = LeggiCellaSettimana(riga, colonna);
    m_settimana->setProperty("conAppuntamento", ha);
    QPoint dove = QCursor::pos();
    if (riga >= 1) {
        // The menu is placed on the cell and not at the pointer. The model has no header row,
        // hence riga - 1.
        const QRect r = m_settimana->visualRect(m_settimana->model()->index(riga - 1, colonna));
        dove = m_settimana->viewport()->mapToGlobal(r.topLeft() + QPoint(PixelDaTwips(20), PixelDaTwips(200)));
    }
    mostraMenu(ha, pulsante, dove);
}

void GAgenda::doppioClicGiorno(int riga, int colonna)
{
    // A double click in the note or reason belongs to typing in the grid, and one on the header
    // has no slot.
    if (colonna == GgNote || colonna == GgCausa || riga < 1) return;
    if (m_giorno->property("conAppuntamento").toBool())
        apriAppuntamento();
    else
        NuovoAppuntamento();
}

void GAgenda::doppioClicSettimana(int riga, int colonna)
{
    if (riga < 1 || colonna < 1 || colonna > 7) return;
    // The first press of the double click has turned the tips on; they are closed so that none
    // stays over the panel.
    m_tipsAttivi = 0;
    m_pctTips->hide();
    if (m_settimana->property("conAppuntamento").toBool())
        apriAppuntamento();
    else
        NuovoAppuntamento();
}

// ---- The panel ------------------------------------------------------------------------------

void GAgenda::PulisciAppuntamento()
{
    // The common end of entering, deleting and pasting: boxes, record and mode all go back to
    // empty. Callers must take what they still need from m_appuntamento before calling it.
    m_caricando = true;
    for (int i = 6; i <= 11; ++i) m_txt[i]->clear();
    m_cmbStato->setCurrentIndex(-1);
    m_caricando = false;
    m_appuntamento = AppuntamentoAgenda();
    m_aperto = false;
    m_originale = AppuntamentoAgenda();
    impostaModo(0);
}

void GAgenda::impostaModo(int modo)
{
    // 0 is normal work, 1 a cut waiting to be pasted, 2 a copy or an appointment generated from a
    // periodic one. The menu is adapted at once, and with 1 the view is reloaded too.
    m_modo = modo;
    ImpostaMenuAgenda();
}

QString GAgenda::testoAllarme(double minuti, int* unita) const
{
    const AllarmeAgenda a = AllarmeDaMinuti(minuti);
    if (unita) *unita = a.unita;
    // The shortest form leaves out useless zeros, so a whole number of units appears without
    // decimals.
    return QLocale().toString(a.valore, 'f', QLocale::FloatingPointShortest);
}

void GAgenda::NuovoAppuntamento()
{
    const int modo = m_modo;
    m_appuntamento = AppuntamentoAgenda();
    // The moment is fixed now, from the slot pressed last; the panel has no box for it.
    m_appuntamento.momento = momentoScelto();
    // With this false, conferma passes no original, and the appointment is written as a new one.
    m_aperto = false;
    m_modo = modo;
    m_caricando = true;
    // The boxes get a single space and not an empty text; every reader trims it, so it still
    // counts as blank.
    for (int i = 6; i <= 11; ++i) m_txt[i]->setText(QStringLiteral(" "));
    m_interventoVerificato.clear();
    m_notaDopoIntervento = false;
    // Note and reason may still have the colour of the last action or appointment shown in them.
    for (int i : {9, 10}) {
        QPalette p = m_txt[i]->palette();
        p.setColor(QPalette::Text, Qt::black);
        m_txt[i]->setPalette(p);
    }
    m_cmbStato->setCurrentIndex(-1);
    m_cmbAllarm->setCurrentIndex(0);
    m_caricando = false;
    MostraPannello(true);
    m_txt[6]->setFocus(Qt::OtherFocusReason);
}

void GAgenda::apriAppuntamento()
{
    m_caricando = true;
    m_txt[6]->setText(QString::number(m_appuntamento.cliente));
    LeggiNomeCliente(m_appuntamento.cliente);
    m_txt[7]->setText(gCliente.CliRagsoc.trimmed());
    m_txt[8]->setText(m_appuntamento.azione);
    // The stored code counts as already checked. Confirming without changing it then keeps the
    // appointment's own note, which need not be the one in the catalogue.
    m_interventoVerificato = m_appuntamento.azione.trimmed();
    m_notaDopoIntervento = false;
    m_txt[9]->setText(m_appuntamento.note);
    QPalette p = m_txt[9]->palette();
    p.setColor(QPalette::Text, Qt::black);
    m_txt[9]->setPalette(p);
    m_txt[10]->setText(m_appuntamento.causa);
    p.setColor(QPalette::Text, colore(m_appuntamento.colore));
    m_txt[10]->setPalette(p);
    int unita = 0;
    m_txt[11]->setText(testoAllarme(m_appuntamento.allarme, &unita));
    m_cmbAllarm->setCurrentIndex(unita);
    // If no entry begins with the state's letter the list stands on its first one.
    int stato = 0;
    for (int i = 0; i < m_cmbStato->count(); ++i)
        if (!m_appuntamento.stato.isEmpty() && m_cmbStato->itemText(i).startsWith(m_appuntamento.stato.left(1))) {
            stato = i;
            break;
        }
    m_cmbStato->setCurrentIndex(m_cmbStato->count() ? stato : -1);
    m_caricando = false;
    // The row is looked up again at the moment of opening. When it is found it supplies the year,
    // which the grids do not carry, and the whole record is kept as the original to be replaced on
    // confirming.
    const AppuntamentoTrovato t = CercaAppuntamento(m_appuntamento.cliente, m_appuntamento.momento, m_appuntamento.azione);
    m_aperto = t.trovato;
    if (t.trovato) {
        m_appuntamento.anno = t.a.anno;
        m_originale = m_appuntamento;
    }
    MostraPannello(true);
    m_txt[9]->setFocus(Qt::OtherFocusReason);
}

void GAgenda::MostraPannello(bool mostra)
{
    // Closing also hides the catalogue panel, which could be left open over the agenda, and shows
    // the list of dates only if it has any.
    if (!mostra) {
        m_pctGest->hide();
        m_pctAzioni->hide();
        m_pctAgenda->setEnabled(true);
        m_cmdOggi->show();
        m_cmdBase->show();
        m_cmbDate->setVisible(m_cmbDate->count() > 0);
        return;
    }
    m_pctTips->hide();
    m_pctGest->adjustSize();
    const int altezza = m_pctGest->height();
    const int alto = height();
    int top = 0;
    int left = PixelDaTwips(550);
    if (vistaGiorno()) {
        const int r = std::max(0, m_giorno->Row() - 1);
        const QRect riga = m_giorno->visualRect(m_giorno->model()->index(r, 0));
        const QRect sotto = m_giorno->visualRect(m_giorno->model()->index(r + 1, 0));
        const QPoint base = m_giorno->viewport()->mapTo(this, QPoint(0, 0));
        // The panel opens level with the row below the pressed one, so that one stays readable. On
        // the last row, or when the next is out of sight, it starts from the pressed row itself.
        top = base.y() + (sotto.isValid() && sotto.top() < m_giorno->viewport()->height() ? sotto.top() : riga.top()) -
              PixelDaTwips(40);
        // If it would pass the lower edge it goes above the row: in a window 600 high, a panel of
        // 250 starting at 400 would end at 650.
        if (top + altezza > alto) top = base.y() + riga.top() - altezza - PixelDaTwips(30);
    } else {
        const int r = std::max(0, m_settimana->Row() - 1);
        const int c = std::max(1, m_settimana->Col());
        const QRect riga = m_settimana->visualRect(m_settimana->model()->index(r, c));
        const QRect sotto = m_settimana->visualRect(m_settimana->model()->index(r + 1, c));
        const QPoint base = m_settimana->viewport()->mapTo(this, QPoint(0, 0));
        top = base.y() + (sotto.isValid() && sotto.top() < m_settimana->viewport()->height() ? sotto.top() : riga.top()) -
              PixelDaTwips(30);
        if (top + altezza > alto) top = base.y() + riga.top() - altezza - PixelDaTwips(50);
        // Over the week the panel starts at the pressed column but is held back from the right
        // edge, as the last days would push it outside.
        left = std::min(base.x() + riga.left(), width() - m_pctGest->width() - PixelDaTwips(30));
    }
    m_pctGest->move(std::max(0, left), std::max(0, top));
    m_pctGest->show();
    m_pctGest->raise();
    m_cmdOggi->hide();
    m_cmbDate->hide();
    m_cmdBase->hide();
    // Date, hour and current row must not change while the panel is open, because the
    // appointment's moment was taken from them.
    m_pctAgenda->setEnabled(false);
}

void GAgenda::conferma()
{
    gNumErrore = 0;
    // Tells the checks that this is the confirm: a good client code must not move the focus, and
    // an unchanged action must not rewrite the note.
    m_confermando = true;
    // The code is checked before the name because it fills the name in. The first box that fails
    // stops the round, gets its message and the focus, and nothing is written.
    for (int n : {1, 2, 3, 6, 7, 8, 9, 10, 11}) {
        if (!VerificaCampoAgenda(n)) {
            m_confermando = false;
            SegnalaErroreAgenda(n);
            m_txt[n]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_confermando = false;
    const qint32 cliente = qint32(ValoreNumerico(m_txt[6]->text()));
    // The client picker closed without a choice leaves no client: nothing is written.
    if (cliente <= 0) {
        gNumErrore = 7;
        SegnalaErroreAgenda(7);
        m_txt[7]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Starts from the current record, so that what has no box in the panel, such as the moment and
    // the year, goes through unchanged.
    AppuntamentoAgenda nuovo = m_appuntamento;
    nuovo.cliente = cliente;
    nuovo.azione = m_txt[8]->text().trimmed();
    nuovo.note = m_txt[9]->text().trimmed();
    nuovo.causa = m_txt[10]->text().trimmed();
    nuovo.allarme = MinutiAllarme(ValoreNumerico(m_txt[11]->text().trimmed()), m_cmbAllarm->currentIndex());
    // Only the first letter of the chosen text is stored, and with no choice the state becomes
    // "A".
    nuovo.stato = m_cmbStato->currentIndex() >= 0 ? m_cmbStato->currentText().left(1).trimmed() : QString();
    if (nuovo.stato.isEmpty()) nuovo.stato = QStringLiteral("A");
    // The original says which row is being replaced; a null one means there is none.
    const EsitoDb e = ConfermaAppuntamento(m_aperto ? &m_originale : nullptr, nuovo);
    if (!e) {
        // The panel stays open: the appointment is still as it was in the table.
        mostraErroreScrittura(e);
        return;
    }
    scrittoAgenda();
    // The panel is emptied only after a successful write, and the view is read again last, with
    // the mode back at 0.
    PulisciAppuntamento();
    MostraPannello(false);
    ricaricaVista();
}

void GAgenda::annulla()
{
    // The row was never taken out of the table: leaving the panel writes nothing.
    PulisciAppuntamento();
    MostraPannello(false);
    ricaricaVista();
}

bool GAgenda::VerificaCampoAgenda(int n)
{
    MostraGiornoSettimana(m_label1, giornoMostrato());
    // Filling one box from another must not look like typing, so the guard is on for the whole
    // check and then returns to what it was for the caller.
    const bool prima = m_caricando;
    m_caricando = true;
    bool ok = true;
    switch (n) {
    case 1:
        // Only the upper limit is tested here; whether day, month and year together exist is
        // decided in dataLasciata.
        ok = ValoreNumerico(m_txt[1]->text().trimmed()) < 32;
        break;
    case 2:
        ok = ValoreNumerico(m_txt[2]->text().trimmed()) <= 12;
        break;
    case 6: {
        // The code is cleared first because the lookup reports through it: still zero afterwards
        // means that no such client was found.
        gCodCliente = 0;
        const QString codice = m_txt[6]->text().trimmed();
        if (codice.isEmpty()) break;
        LeggiNomeCliente(qint32(ValoreNumerico(codice)));
        if (gCodCliente == 0) {
            ok = false;
            break;
        }
        m_txt[7]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc.testo()));
        // After a good code typed by the user the name is already known, so the focus jumps to the
        // action. The pending check is dropped first, or this jump would start one of its own.
        if (!m_confermando) {
            saltaControllo();
            m_txt[8]->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
    case 7: {
        gCodCliente = 0;
        const QString nome = m_txt[7]->text().trimmed();
        if (nome.isEmpty()) {
            // With neither code nor name the appointment goes to the generic client; a code that
            // is already there is kept.
            if (m_txt[6]->text().trimmed().isEmpty()) {
                m_txt[6]->setText(QString::number(kClienteGenerico));
                LeggiNomeCliente(kClienteGenerico);
            }
            break;
        }
        // Unticking "Anche chiusi" must not search by itself.
        gListaCliAttiva = false;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        // The number of matches decides: none is an error, one is taken without asking, and for
        // more the list is shown so that the user can choose.
        const int trovati = lista->CercaNomi(nome);
        if (trovati == 0) {
            ok = false;
            break;
        }
        if (trovati == 1) {
            m_txt[6]->setText(QString::number(gCodCliente));
            m_txt[7]->setText(gCliente.CliRagsoc.trimmed());
            break;
        }
        // The list places itself from these globals, in twips, so the position under the name box
        // is converted from pixels.
        gListaCliTop = TwipsDaPixel(y() + m_txt[7]->mapTo(this, QPoint(0, 0)).y() + m_txt[7]->height()) + 360;
        gListaCliLeft = TwipsDaPixel(x());
        MostraModale(lista);
        if (gCodCliente > 0) {
            m_txt[6]->setText(QString::number(gCodCliente));
            m_txt[7]->setText(gCliente.CliRagsoc.trimmed());
        } else {
            m_txt[6]->clear();
            // Leaving the list without choosing is not an error. The flag makes the box's check
            // send the focus back in silence; during a confirm it is not set, and conferma reports
            // the missing client itself.
            m_nessunaScelta = !m_confermando;
            m_txt[7]->setFocus(Qt::OtherFocusReason);
        }
        break;
    }
    case 8:
        ok = LeggiIntervento();
        break;
    case 11: {
        // A blank box is no warning; anything else must be a number of units.
        const QString minuti = m_txt[11]->text().trimmed();
        // The number is tested as text, because a text that is no number could otherwise pass for
        // a value.
        ok = minuti.isEmpty() || TestoNumerico(minuti);
        break;
    }
    default:
        break;
    }
    m_caricando = prima;
    // The number of the failed box is also the error number, and it is cleared on success.
    gNumErrore = ok ? 0 : n;
    return ok;
}

bool GAgenda::LeggiIntervento()
{
    const QString codice = m_txt[8]->text().trimmed();
    // Confirming an unchanged code only checks it: the note typed since it filled box 9 stays.
    if (m_confermando && (codice == m_interventoVerificato || m_notaDopoIntervento))
        return codice.isEmpty() || !::LeggiIntervento(codice).codice.isEmpty();
    // Remembered before the lookup, so that the confirm recognises a code that has not changed
    // since.
    m_interventoVerificato = codice;
    QPalette p = m_txt[9]->palette();
    p.setColor(QPalette::Text, Qt::black);
    m_txt[9]->setPalette(p);
    if (codice.isEmpty()) return true;
    // The "::" is needed: inside the class the plain name would mean this method and not the
    // function that reads the catalogue.
    const VoceIntervento v = ::LeggiIntervento(codice);
    if (v.codice.isEmpty()) {
        // An unknown code also empties the note, so the description of the previous action does
        // not stay beside it.
        m_txt[9]->setText(QStringLiteral(" "));
        return false;
    }
    m_txt[9]->setText(v.descrizione.trimmed());
    p.setColor(QPalette::Text, colore(v.colore));
    m_txt[9]->setPalette(p);
    return true;
}

void GAgenda::SegnalaErroreAgenda(int n)
{
    QString testo;
    switch (n) {
    case 1: testo = QStringLiteral("GIORNO ERRATO"); break;
    case 2: testo = QStringLiteral("MESE ERRATO"); break;
    case 6: testo = QStringLiteral("CODICE CLIENTE INESISTENTE"); break;
    case 7: testo = QStringLiteral("CLIENTE NON CODIFICATO"); break;
    case 8: testo = QStringLiteral("AZIONE NON CODIFICATA"); break;
    case 11: testo = QStringLiteral("PREAVVISO ERRATO"); break;
    // Boxes without a message of their own are passed over in silence.
    default: return;
    }
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n));
}

void GAgenda::RicercaCampoAgenda(int n)
{
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    // Opening a search takes the focus from the box, which would check a code still being looked
    // for; the check is skipped and m_ricercaInCorso makes boxEntrato ignore the focus moving
    // meanwhile.
    saltaControllo();
    m_ricercaInCorso = true;
    if (n == 6) {
        gCodCliente = 0;
        MostraChkCliC(this);
        if (gCodCliente > 0) {
            m_caricando = true;
            m_txt[6]->setText(QString::number(gCodCliente));
            m_txt[7]->setText(SenzaBlanchiFinali(gCliente.CliRagsoc.testo()));
            m_caricando = false;
            // Cleared before the focus is moved, so that entering the action box is handled as a
            // normal entry.
            m_ricercaInCorso = false;
            m_txt[8]->setFocus(Qt::OtherFocusReason);
            return;
        }
        m_ricercaInCorso = false;
        m_txt[6]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (n == 8) {
        riempiInterventi();
        const QPoint sotto = m_txt[8]->mapTo(this, QPoint(0, m_txt[8]->height()));
        // The panel opens under the action box but is pulled back inside the window; if the window
        // is smaller than the panel, the limit is 0.
        m_pctAzioni->move(std::min(sotto.x(), std::max(0, width() - m_pctAzioni->width())),
                          std::min(sotto.y(), std::max(0, height() - m_pctAzioni->height())));
        m_pctAzioni->show();
        m_pctAzioni->raise();
        m_tdbg2->setFocus(Qt::OtherFocusReason);
        // With the first row current, Enter can choose at once.
        if (m_tdbg2->rowCount() > 0) m_tdbg2->setCurrentCell(0, 0);
    }
    m_ricercaInCorso = false;
}

void GAgenda::riempiInterventi()
{
    RiempiGrigliaInterventi(m_tdbg2, CatalogoInterventi(), 100000);
    // Lifts any height limit from the grid after filling it, so that the panel's layout decides
    // its size.
    m_tdbg2->setMinimumHeight(0);
    m_tdbg2->setMaximumHeight(QWIDGETSIZE_MAX);
}

void GAgenda::scegliIntervento(int riga)
{
    const VoceIntervento v = VoceGrigliaInterventi(m_tdbg2, riga);
    if (v.codice.isEmpty()) return;
    m_caricando = true;
    m_txt[8]->setText(v.codice);
    // A code taken from the catalogue needs no second check; the confirm will leave the note alone
    // if it is edited after this choice.
    m_interventoVerificato = v.codice.trimmed();
    m_txt[9]->setText(v.descrizione);
    QPalette p = m_txt[9]->palette();
    p.setColor(QPalette::Text, colore(v.colore));
    m_txt[9]->setPalette(p);
    m_caricando = false;
    m_pctAzioni->hide();
    // The focus goes on to the reason, and the check of the box left behind is dropped because its
    // text has just come from the catalogue.
    saltaControllo();
    m_txt[10]->setFocus(Qt::OtherFocusReason);
}

void GAgenda::boxEntrato(int n)
{
    if (m_ricercaInCorso || m_caricando) return;
    // The box left is checked before this one is entered, as the old events came: the code box
    // must see its own text, not the generic client this entry may write into it.
    if (!eseguiControlloInSospeso() || focusWidget() != m_txt[n]) return;
    gNumErrore = 0;
    m_boxCorrente = n;
    // Entering a box after the code without having given one proposes the generic client. The
    // pending check above had to run first, or the code box would be judged on this text and not
    // on its own.
    if (n >= 7 && n <= 11 && ValoreNumerico(m_txt[6]->text().trimmed()) == 0) {
        m_caricando = true;
        m_txt[6]->setText(QString::number(kClienteGenerico));
        LeggiNomeCliente(kClienteGenerico);
        m_txt[7]->setText(gCliente.CliRagsoc.trimmed());
        m_caricando = false;
    }
    selezionaBox(m_txt[n]);
    // Taken after the generic client may have been written, so this is the text the user actually
    // found on entering.
    m_entrata[n] = m_txt[n]->text().trimmed();
}

int GAgenda::numeroBox(const QObject* o) const
{
    for (int i = 1; i <= 11; ++i)
        if (m_txt[i] && m_txt[i] == o) return i;
    // 0 means that the object is none of the numbered boxes; the numbers without a box hold null
    // and are passed over.
    return 0;
}

// ---- Clipboard, deletion, states ------------------------------------------------------------

void GAgenda::mostraEtichetteAppunti(const QString& modo, const QString& testo, qint32 rgb)
{
    m_lbModo->setText(modo);
    m_lbCut->setText(testo);
    colora(m_lbCut, rgb);
}

void GAgenda::mostraErroreScrittura(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE IN SCRITTURA DELL'APPUNTAMENTO\n") + QString::number(e.numero) +
               QStringLiteral(": ") + e.errore,
           MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// To be called after every successful write: this flag is what tells the opener to refresh its own
// data.
void GAgenda::scrittoAgenda() { gDatiVariati = true; }

void GAgenda::elimina()
{
    if (MsgBox(QStringLiteral("Confermi la cancellazione dell'appuntamento"), MbPulsanti::YesNo, MbIcona::Domanda,
               QStringLiteral("CANCELLAZIONE"), 1) != MbRisposta::Yes)
        return;
    // Filled in by the deletion; anything but 0 means that the periodic list is affected and has
    // to be read again as well.
    int anno = 0;
    const EsitoDb e = EliminaAppuntamento(m_appuntamento, &anno);
    if (!e) {
        mostraErroreScrittura(e);
        return;
    }
    // No row removed and no error: nothing changed, so the screen and the current record stay as
    // they are.
    if (e.righe == 0) return;
    scrittoAgenda();
    if (anno != 0) CaricaListaAgenda(0);
    ricaricaVista();
    PulisciAppuntamento();
}

void GAgenda::sposta()
{
    // Cutting only changes the row's state in the table. The appointment keeps its place until the
    // paste and is shown there as cut.
    const EsitoDb e = TagliaAppuntamento(m_appuntamento);
    if (!e) {
        mostraErroreScrittura(e);
        return;
    }
    if (e.righe == 0) return;
    scrittoAgenda();
    LeggiNomeCliente(m_appuntamento.cliente);
    const QDateTime quando(DaDataOle(GiornoMomento(m_appuntamento.momento)),
                           QTime::fromString(OraMomento(m_appuntamento.momento), QStringLiteral("hh:mm")));
    mostraEtichetteAppunti(QStringLiteral("Sposta"),
                           quando.toString(QStringLiteral("dd/MM/yy hh:mm")) + QStringLiteral(" - ") +
                               gCliente.CliRagsoc.trimmed() + QStringLiteral(" - ") + m_appuntamento.note,
                           kColoreTaglio);
    // Entering mode 1 also reloads the view, which makes the row appear as cut.
    impostaModo(1);
}

void GAgenda::copia()
{
    LeggiNomeCliente(m_appuntamento.cliente);
    const QDateTime quando(DaDataOle(GiornoMomento(m_appuntamento.momento)),
                           QTime::fromString(OraMomento(m_appuntamento.momento), QStringLiteral("hh:mm")));
    // A copy writes nothing until the paste; only the labels and the mode change.
    mostraEtichetteAppunti(QStringLiteral("Copia"),
                           quando.toString(QStringLiteral("dd/MM/yy hh:mm")) + QStringLiteral(" - ") +
                               gCliente.CliRagsoc.trimmed() + QStringLiteral(" - ") + m_appuntamento.note,
                           kColoreCopia);
    impostaModo(2);
}

void GAgenda::incolla()
{
    if (m_modo == 0) return;
    // The target is the slot of the press that opened the menu. The mode tells the function
    // whether to move the appointment or to write another.
    const EsitoDb e = IncollaAppuntamento(m_modo, m_appuntamento, momentoScelto());
    if (!e) {
        // Nothing moved: the appointment is where it was, still in the clipboard.
        mostraErroreScrittura(e);
        return;
    }
    LeggiNomeCliente(m_appuntamento.cliente);
    scrittoAgenda();
    // Read before PulisciAppuntamento empties the record; a year other than 0 means that the
    // periodic list must be reloaded too.
    const int anno = m_appuntamento.anno;
    m_modo = 0;
    if (vistaGiorno()) {
        CaricaGiorno();
        if (anno != 0) CaricaListaAgenda(0);
        CaricaListaAgenda(1);
    } else {
        CaricaSettimana();
    }
    PulisciAppuntamento();
}

void GAgenda::cambiaStato(const QString& stato)
{
    // Choosing the state it already has would be a write without effect and would mark the agenda
    // as changed.
    if (stato == m_appuntamento.stato.trimmed()) return;
    const EsitoDb e = CambiaStatoAppuntamento(m_appuntamento, stato);
    if (!e) {
        mostraErroreScrittura(e);
        return;
    }
    if (e.righe == 0) return;
    scrittoAgenda();
    // The record follows the table, so the test above and the tick in the menu are right without a
    // new press on the row.
    m_appuntamento.stato = stato;
    ricaricaVista();
}

// ---- The lists ------------------------------------------------------------------------------

void GAgenda::mostraLista(int n, bool mostra)
{
    // Visibility comes first because both collocaListe and CaricaListaAgenda look at it.
    m_pctExtra[n]->setVisible(mostra);
    if (!mostra) return;
    // The periodic list starts sorted by name, as its date column is hidden, and the suspended one
    // by date. The order is a single member for both lists.
    m_ordine.colonna = n == 0 ? 1 : 0;
    collocaListe();
    m_pctExtra[n]->raise();
    CaricaListaAgenda(n);
}

void GAgenda::collocaListe()
{
    const int alto = height();
    if (m_pctExtra[1]->isVisible()) {
        // With both open the periodic list sits above the suspended one: in a window 600 high with
        // lists of 140 their tops are at 320 and 460. Alone, it goes down to the lower edge.
        m_pctExtra[0]->move(0, alto - 2 * m_pctExtra[0]->height());
        m_pctExtra[1]->move(0, alto - m_pctExtra[1]->height());
    } else {
        m_pctExtra[0]->move(0, alto - m_pctExtra[0]->height());
    }
    for (QFrame* p : m_pctExtra) p->resize(std::min(width(), PixelDaTwips(13000)), p->height());
}

void GAgenda::CaricaListaAgenda(int n)
{
    // Callers may ask for a reload at any time; a hidden list costs no query and is loaded when
    // mostraLista opens it.
    if (!m_pctExtra[n]->isVisible()) return;
    const int giorno = giornoMostrato();
    IstruzioneRicerca istruzione;
    if (n == 0) {
        const QString testoMese = m_txt[2]->text().trimmed();
        int mese = testoMese.isEmpty() ? Oggi().month() : int(ValoreNumerico(testoMese));
        // The month also indexes gNomiMesi, so a value outside 1 to 12 is replaced by the current
        // month before it is used.
        if (mese < 1 || mese > 12) mese = Oggi().month();
        m_lbTitExtra[0]->setText(QString(23, QLatin1Char(' ')) + QStringLiteral("APPUNTAMENTI PERIODICI DI ") +
                                 gNomiMesi.at(std::size_t(mese)));
        istruzione = IstruzionePeriodici(mese, DaDataOle(giorno).year(), m_ordine);
    } else {
        // The limit is today, unless the option for the date in the boxes is chosen and they hold
        // a real date.
        int limite = DataOle(Oggi());
        const int scritto = DataDaTesti({m_txt[1]->text(), m_txt[2]->text(), m_txt[3]->text()});
        if (m_option1[1]->isChecked() && scritto > 0) limite = scritto;
        istruzione = IstruzioneSospesi(limite, m_ordine);
        // The same rows are kept as records, because chiudiSospesi works on what was read here and
        // does not query again.
        m_sospesiLetti = RigheListaAgenda(istruzione, true);
    }
    QSqlQuery q(Workspace::predefinito().connessione());
    q.prepare(istruzione.sql);
    LegaValori(q, istruzione.valori);
    q.exec();
    // The model takes over the query, which is therefore moved in; the reset that follows puts
    // headings and widths back in place.
    m_datiExtra[n]->setQuery(std::move(q));
    m_tdbgExtra[n]->clearSelection();
}

void GAgenda::premutoLista(int n, int riga, int colonna, Qt::MouseButton pulsante)
{
    // Row -1 is the header: the left button sorts ascending by the pressed column, any other
    // button descending.
    if (riga < 0) {
        m_ordine.colonna = colonna;
        m_ordine.discendente = pulsante != Qt::LeftButton;
        CaricaListaAgenda(n);
        return;
    }
    if (n == 1) return;
    const QAbstractItemModel* m = m_datiExtra[0];
    if (riga >= m->rowCount()) return;
    m_tdbgExtra[0]->selectRow(riga);
    // The year is carried from the old record into the new one, which is built entirely from the
    // pressed row.
    const int anno = m_appuntamento.anno;
    const QString testoMese = m_txt[2]->text().trimmed();
    const int mese = testoMese.isEmpty() ? Oggi().month() : int(ValoreNumerico(testoMese));
    // The column numbers follow the periodic list's layout: 5 the client code, 2 the action, 3 the
    // note.
    m_appuntamento = ModelloDaRiga(qint32(m->index(riga, 5).data().toLongLong()), mese, m->index(riga, 2).data().toString(),
                                   m->index(riga, 3).data().toString(), anno);
    if (pulsante == Qt::RightButton) {
        const QRect r = m_tdbgExtra[0]->visualRect(m_stileExtra[0]->index(riga, 1));
        const int y = m_tdbgExtra[0]->viewport()->mapToGlobal(r.topLeft()).y() + PixelDaTwips(260);
        m_muaExtra->popup(QPoint(QCursor::pos().x() + PixelDaTwips(20), y));
    }
}

void GAgenda::nuovoDaModello()
{
    const int giorno = giornoMostrato();
    // The year is kept as two digits, 2031 as 31. Being different from 0 it also makes incolla
    // reload the periodic list after the paste.
    m_appuntamento.anno = DaDataOle(giorno).year() % 100;
    LeggiNomeCliente(m_appuntamento.cliente);
    mostraEtichetteAppunti(QStringLiteral("Genera"),
                           gNomiMesi.at(std::size_t(DaDataOle(giorno).month())) + QStringLiteral(" - ") +
                               gCliente.CliRagsoc.trimmed() + QStringLiteral(" - ") + m_appuntamento.note,
                           kColoreGenera);
    // From here the generated appointment behaves like a copy: the user presses a slot and pastes
    // it.
    impostaModo(2);
}

void GAgenda::doppioClicLista(int n, int riga)
{
    if (n == 0) {
        // The client comes from m_appuntamento, filled by the press that came just before the
        // double click.
        gCodCliente = m_appuntamento.cliente;
        std::unique_ptr<GesCliC> scheda(NuovaGesCliC(this));
        MostraModale(scheda.get());
        return;
    }
    if (riga < 0 || riga >= m_datiExtra[1]->rowCount()) return;
    // record() gives the stored number; data() would return the text made for display, which is no
    // longer a moment.
    const double momento = m_datiExtra[1]->record(riga).value(0).toDouble();
    ImpostaDataAgenda(GiornoMomento(momento));
    SelezionaOra(OraMomento(momento));
    AggiornaAgenda();
}

void GAgenda::scegliOpzione(int i)
{
    // Closing them all is offered only while the list is limited by the date in the boxes.
    m_cmdClosAll->setVisible(i == 1);
    CaricaListaAgenda(1);
}

void GAgenda::chiudiSospesi()
{
    // Acts on the rows kept by the last load of the suspended list, so that load must have come
    // before.
    const EsitoDb e = ChiudiAppuntamenti(m_sospesiLetti);
    if (!e) mostraErroreScrittura(e);
    ricaricaVista();
    scrittoAgenda();
}

void GAgenda::salvaLarghezze()
{
    QList<int> larghezze;
    // Starts at column 1, as the constructor expects, and stores at least 10, so that a column
    // dragged shut can be seen and widened again next time.
    for (int c = 1; c < GgColonne; ++c) larghezze << std::max(10, m_giorno->ColWidth(c));
    SalvaLarghezzeColonne(kChiaveLarghezze, larghezze);
}

// ---- Events ---------------------------------------------------------------------------------

void GAgenda::mostraTips(int riga, int colonna)
{
    // The pointer sends many moves inside one cell; only a change of cell goes on to the lookup
    // and the new position.
    if (riga == m_tipsRiga && colonna == m_tipsColonna) return;
    m_tipsRiga = riga;
    m_tipsColonna = colonna;
    if (m_tipsAttivi != 1) return;
    m_pctTips->hide();
    if (colonna < 1 || riga < 1) return;
    // Must precede the read: LeggiCellaSettimana compares the column with this one and would
    // otherwise query the suspended list for every day the pointer crosses.
    m_ultimaColonnaTips = colonna;
    if (!LeggiCellaSettimana(riga, colonna)) return;
    const QModelIndex i = m_settimana->model()->index(riga - 1, colonna);
    const QRect r = m_settimana->visualRect(i);
    // riga counts the header and the model does not, so the same number used as a model row is the
    // row below the pointed one.
    const QRect sotto = m_settimana->visualRect(m_settimana->model()->index(riga, colonna));
    const QPoint base = m_settimana->viewport()->mapTo(this, QPoint(0, 0));
    m_pctTips->adjustSize();
    int top = sotto.isValid() && sotto.top() < m_settimana->viewport()->height()
                  ? base.y() + sotto.top() - PixelDaTwips(40)
                  : base.y() + r.top() + PixelDaTwips(200);
    // A tip that would pass the lower edge goes above the cell, and one that would pass the right
    // edge is pulled back inside.
    if (top + m_pctTips->height() > height()) top = base.y() + r.top() - m_pctTips->height() - PixelDaTwips(30);
    int left = base.x() + r.left() + PixelDaTwips(20);
    if (left + m_pctTips->width() > width()) left = width() - m_pctTips->width() - PixelDaTwips(30);
    m_pctTips->move(std::max(0, left), std::max(0, top));
    m_pctTips->show();
    m_pctTips->raise();
}

bool GAgenda::eventFilter(QObject* o, QEvent* e)
{
    const int n = numeroBox(o);
    // Coming back to the window (a list or a message closed) is no entry into the box.
    const bool rientro = e->type() == QEvent::FocusIn &&
                         (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason ||
                          static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason);
    if (n > 0 && e->type() == QEvent::FocusIn && !rientro) {
        // The date boxes only note their text; the panel's boxes go through boxEntrato, which may
        // first have to finish the check of the box left.
        if (n <= 3) {
            m_entrata[n] = m_txt[n]->text().trimmed();
            selezionaBox(m_txt[n]);
        } else {
            boxEntrato(n);
        }
    }
    if (o == m_cmbDate && e->type() == QEvent::FocusOut) m_cmbDate->setCurrentIndex(-1);
    if (o == m_tdbg2 && e->type() == QEvent::FocusOut) {
        QWidget* verso = QApplication::focusWidget();
        // The button that opens the catalogue is excepted: hiding the panel when the focus reaches
        // it would take the button away before its click arrives.
        if (verso != m_cmzAzioni[1] && verso != m_tdbg2) m_pctAzioni->hide();
    }
    if (o == m_tdbg2 && e->type() == QEvent::KeyPress && TastoInvio(static_cast<QKeyEvent*>(e))) {
        scegliIntervento(m_tdbg2->currentRow());
        return true;
    }
    if (o == m_settimana->viewport()) {
        if (e->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            const QModelIndex i = m_settimana->indexAt(p);
            // The table's rows become grid rows by adding 1. Outside the cells the row is -1,
            // which closes the tip.
            mostraTips(i.isValid() ? i.row() + 1 : -1, i.isValid() ? i.column() : m_settimana->columnAt(p.x()));
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_tipsAttivi = 0;
            m_pctTips->hide();
        }
    }
    if ((o == m_pctTips || o == m_pctAgenda || (o->parent() == m_pctTips)) && e->type() == QEvent::MouseMove)
        m_pctTips->hide();
    for (int l = 0; l < 2; ++l) {
        // The filter is already installed on the date boxes before the lists are built, so events
        // can come while these are still null.
        if (!m_tdbgExtra[l]) continue;
        if (o == m_tdbgExtra[l]->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            premutoLista(l, -1, m_tdbgExtra[l]->horizontalHeader()->logicalIndexAt(m->position().toPoint().x()),
                         m->button());
        }
        if (o == m_tdbgExtra[l]->viewport() && e->type() == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(e);
            const QModelIndex i = m_tdbgExtra[l]->indexAt(m->position().toPoint());
            if (i.isValid()) premutoLista(l, i.row(), i.column(), m->button());
        }
        // The lists may overlap, so the one under the pointer comes to the front.
        if ((o == m_tdbgExtra[l]->viewport() || o == m_lbTitExtra[l]) && e->type() == QEvent::MouseMove)
            m_pctExtra[l]->raise();
        const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                           e->type() == QEvent::MouseMove;
        if (o == m_lbSize[l] && mouse) {
            const auto* m = static_cast<QMouseEvent*>(e);
            if (e->type() == QEvent::MouseButtonPress) m_ridimensiona = l;
            if (e->type() == QEvent::MouseButtonRelease) m_ridimensiona = -1;
            if (e->type() == QEvent::MouseMove && m_ridimensiona == l) {
                // The strip's position in the panel plus the pointer's position in the strip is
                // the height asked for; a height under the minimum is ignored.
                const int nuova = m_lbSize[l]->y() + int(m->position().y());
                if (TwipsDaPixel(nuova) >= kMinimaLista) {
                    // The lower edge stays where it is and the top moves: a list with its top at
                    // 300 and 140 high ends at 440, and at a height of 200 its top goes to 240.
                    const int fondo = m_pctExtra[l]->y() + m_pctExtra[l]->height();
                    m_pctExtra[l]->setGeometry(m_pctExtra[l]->x(), fondo - nuova, m_pctExtra[l]->width(), nuova);
                }
            }
        }
    }
    return Schermata::eventFilter(o, e);
}

bool GAgenda::keyPreviewPrima(QKeyEvent* e)
{
    // F2 leaves an open panel as its exit button does; with the panel closed the key is passed on.
    if (e->key() == Qt::Key_F2 && m_pctGest->isVisible()) {
        annulla();
        return true;
    }
    return false;
}

bool GAgenda::keyPreview(QKeyEvent* e)
{
    // The tips of the week follow the pointer while Ctrl is held.
    if (m_settimana->isVisible()) m_tipsAttivi = (e->modifiers() & Qt::ControlModifier) ? 1 : 0;
    QWidget* f = focusWidget();
    const int n = numeroBox(f);
    if (n == 0) return false;
    // Enter in the note goes straight to the reason, while Tab stops at the list of states in
    // between.
    if (TastoInvio(e) && n == 9) {
        m_txt[10]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // After the last box Enter moves on to the list of units, next in the panel's order.
    if (TastoInvio(e) && n == 11) {
        focusNextChild();
        return true;
    }
    return false;
}

void GAgenda::resizeEvent(QResizeEvent* e)
{
    Schermata::resizeEvent(e);
    // pctAgenda is made slightly larger than the window and starts a little outside it, so its
    // outer edge is not seen.
    m_pctAgenda->setGeometry(-PixelDaTwips(40) / 2, -PixelDaTwips(40) / 2, width() + PixelDaTwips(40),
                             height() + PixelDaTwips(40));
    collocaListe();
}

// ---- The opener's entry -----------------------------------------------------------------------

bool ApriAgenda(int giorno, QWidget* parent)
{
    // The day is handed over in a global, which the constructor reads; it must be set before the
    // object is made.
    gDataDa = giorno;
    gNumErrore = 0;
    {
        GAgenda agenda(parent);
        // The constructor has already shown its message when the table could not be opened, so the
        // screen is dropped without being shown.
        if (gNumErrore > 0) return false;
        MostraModale(&agenda);
    }
    // Read after the block has destroyed the screen, whose destructor has put the caller's period
    // back.
    return gDatiVariati;
}
