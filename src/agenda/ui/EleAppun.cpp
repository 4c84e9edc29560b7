/*
 * Runs the appointment list: the period, filter, month and option boxes become the parameters of a
 * build that rewrites a work table, and the grid reads that table through a chain of models.
 * CostruisciElencoAppuntamenti does a full rebuild and ends in OrdinaElencoAppuntamenti, which
 * also serves alone when just the sort changes. The dialogs opened from here take arguments and
 * give results through globals such as gCodCliente, gDatiVariati and gNumErrore, so these are set
 * before an opening and read after it. The constructor does the whole load, with m_caricamento
 * holding back checks and rebuilds until the boxes are filled.
 */
#include "agenda/ui/EleAppun.h"

#include "agenda/Agenda.h"
#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/ProgrammiEsterni.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Gstampe.h"
#include "app/ui/NonDisponibile.h"
#include "app/ui/SceltaColore.h"
#include "app/ui/Tasti.h"
#include "app/ui/UtilitaUi.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/Localita.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/GesLocalita.h"
#include "clients/ui/GesTabel.h"
#include "clients/ui/ListaCli.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/StileGriglia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>
#include <memory>

namespace {

const QString kChiave = QStringLiteral("EleAppun");
const char* const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
constexpr quint32 kMeseScelto = 8454016;
constexpr quint32 kMeseLibero = 14737632;
const QString kTitoloErroreTabella = QStringLiteral("ERRORE");

// The variable exists for its initialiser, which registers the factory before main runs. kChiave
// has to stay above it, because objects of one source file are initialised in the order they are
// defined.
const bool registrata = RegistraSchermata(kChiave, [] { return new EleAppun; });

// The stored colours keep red in the lowest byte and blue in the third, the reverse of Qt's own
// packing. For example 8454016 is 0x80FF80, so red is 128, green 255 and blue 128.
QColor coloreQt(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

// QColor::name() writes the colour as #rrggbb, so 14737632 (0xE0E0E0) gives "background-color:
// #e0e0e0;".
QString sfondo(quint32 rgb) { return QStringLiteral("background-color: %1;").arg(coloreQt(rgb).name()); }

// Three palette roles are set because the one that gets painted depends on the widget: Base behind
// the text of an edit box, Button on a push button, Window on plain widgets. The last also needs
// the automatic background fill.
void tingi(QWidget* w, quint32 rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, coloreQt(rgb));
    p.setColor(QPalette::Base, coloreQt(rgb));
    p.setColor(QPalette::Button, coloreQt(rgb));
    w->setAutoFillBackground(true);
    w->setPalette(p);
}

void grassetto(QWidget* w, bool si)
{
    QFont f = w->font();
    f.setBold(si);
    w->setFont(f);
}

QString dueCifre(int n) { return QString::asprintf("%02d", n); }

// The messages of the field checks by number.
QString messaggioControllo(int n)
{
    // The number is that of the box whose check failed, as ControllaCampoAppuntamenti passes it to
    // errore(). Numbers without a case give a null string.
    switch (n) {
    case 1: return QStringLiteral("GIORNO INIZIALE ERRATO");
    case 2: return QStringLiteral("MESE INIZIALE ERRATO");
    case 3: return QStringLiteral("DATA INIZIALE ERRATA");
    case 4: return QStringLiteral("GIORNO FINALE ERRATO");
    case 5: return QStringLiteral("MESE FINALE ERRATO");
    case 6: return QStringLiteral("DATA FINALE ERRATA");
    case 9: return QStringLiteral("CODICE CLIENTE INESISTENTE");
    case 10: return QStringLiteral("CLIENTE NON CODIFICATO");
    case 11: return QStringLiteral("GIORNO APPUNTAMENTO ERRATO");
    case 12: return QStringLiteral("MESE APPUNTAMENTO ERRATO");
    case 13: return QStringLiteral("DATA APPUNTAMENTO ERRATA");
    case 14: return QStringLiteral("ORA APPUNTAMENTO ERRATA");
    case 16: return QStringLiteral("AZIONE NON CODIFICATA");
    default: return {};
    }
}

// Whether a screen of that name is open among the program's windows.
bool SchermataAperta(const QString& nome)
{
    // Visibility is tested too, since a window that was closed but not yet destroyed is still
    // among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return true;
    return false;
}

// The texts of the list's values as the grid shows them (dates as dates); the source keeps the
// stored values, which the row actions read.
class TestiElencoAppuntamenti : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        // Just the display text of the two date columns is rewritten; another role, such as
        // Qt::EditRole, still gives the stored value through this proxy.
        if (ruolo == Qt::DisplayRole && (i.column() == kColApData || i.column() == kColApUltimaVisita))
            return TestoCampoAppuntamenti(i.column(), QIdentityProxyModel::data(i, ruolo));
        return QIdentityProxyModel::data(i, ruolo);
    }
};

} // namespace

void ApriAppuntamenti(QWidget* padre)
{
    // A constructor cannot return a failure, so gNumErrore is cleared first and tested afterwards.
    // Nonzero means the load gave up: the screen is destroyed without being shown, and the number
    // is cleared so that later code does not take it for an error of its own.
    gNumErrore = 0;
    auto s = std::make_unique<EleAppun>(padre);
    if (gNumErrore == 0) {
        MostraModale(s.get());
    } else {
        gNumErrore = 0;
    }
}

// ---- Load ---------------------------------------------------------------------------------------

EleAppun::EleAppun(QWidget* parent) : Schermata(parent)
{
    setObjectName(kChiave);
    setWindowTitle(QStringLiteral("GESTIONE APPUNTAMENTI"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    gPeriodo = -99;
    gNumErrore = 0;

    m_barra = new QMenuBar(this);
    m_barra->setObjectName(QStringLiteral("Menu"));
    connect(m_barra->addAction(QStringLiteral("&Stampa")), &QAction::triggered, this, [this] { StampaElencoAppuntamenti(); });
    connect(m_barra->addAction(QStringLiteral("&Esporta")), &QAction::triggered, this, [this] { EsportaElencoAppuntamenti(); });
    m_menuAgenda = m_barra->addAction(QStringLiteral("&Agenda"));
    connect(m_menuAgenda, &QAction::triggered, this, [this] { apriAgenda(true); });
    connect(m_barra->addAction(QStringLiteral("&Layout")), &QAction::triggered, this, [this] { apriLayout(); });
    connect(m_barra->addAction(QStringLiteral("&Nuovo")), &QAction::triggered, this,
            [this] { ApriPannelloAppuntamento(ModoPannello::Nuovo); });

    // The boxes, options and grid sit on m_base, apart from the menu bar and the panels, so
    // disabling this one widget locks the list while the layout panel is open.
    m_base = new QWidget(this);
    m_base->setObjectName(QStringLiteral("pctBase"));
    // Indexes run from 1, which leaves 0 free to mean "not a box" in numeroBox. Boxes 1 to 3 are
    // the start date, 4 to 6 the end date and 7 and 8 the filter. The rest begin without a parent,
    // and code such as the mapTo call on box 10 needs them to end up inside this screen.
    for (int i = 1; i <= 18; ++i) {
        m_txt[i] = new QLineEdit(i <= 8 ? m_base : nullptr);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        m_txt[i]->installEventFilter(this);
    }
    // The period.
    auto* periodo = new QHBoxLayout;
    for (int b = 0; b < 2; ++b) {
        periodo->addWidget(new QLabel(b == 0 ? QStringLiteral("Dal") : QStringLiteral("al "), m_base));
        for (int k = 0; k < 3; ++k) {
            // b picks the date and k its day, month or year, so the end year (b = 1, k = 2) is box
            // 1 + 3 + 2 = 6.
            QLineEdit* t = m_txt[1 + 3 * b + k];
            t->setMaxLength(k == 2 ? 4 : 2);
            t->setFixedWidth(PixelDaTwips(k == 2 ? 600 : 400));
            InstallaFiltro(t, FiltraTastoCifre);
            InstallaTabSeCampoPieno(t);
            periodo->addWidget(t);
        }
        m_spin[b] = frecce(QStringLiteral("SpinButton1(%1)").arg(b), [this, b](bool su) { spin(b, su); });
        periodo->addWidget(m_spin[b]);
        m_cmdData[b] = new QPushButton(QStringLiteral(">"), m_base);
        Schermata::nomina(m_cmdData[b], QStringLiteral("cmdData"), b);
        m_cmdData[b]->setFixedWidth(PixelDaTwips(300));
        // In a QDialog push buttons are auto-default, and Enter in a box could press one. Here
        // Enter belongs to keyPreview, which moves to the next box.
        m_cmdData[b]->setAutoDefault(false);
        connect(m_cmdData[b], &QPushButton::clicked, this, [this, b] { calendario(b); });
        periodo->addWidget(m_cmdData[b]);
    }
    const char* comandi[2] = {"&USCITA", "&AGGIORNA"};
    // Counting down puts &AGGIORNA to the left of &USCITA while the indexes stay 0 for exit and 1
    // for refresh.
    for (int i = 1; i >= 0; --i) {
        m_cmdR[i] = new QPushButton(QString::fromLatin1(comandi[i]), m_base);
        Schermata::nomina(m_cmdR[i], QStringLiteral("CmdR"), i);
        m_cmdR[i]->setAutoDefault(false);
        periodo->addWidget(m_cmdR[i]);
    }
    periodo->addStretch(1);
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { done(0); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { CostruisciElencoAppuntamenti(); });

    // The client or the place filter.
    auto* filtro = new QHBoxLayout;
    m_lbCliCod = new QLabel(m_base);
    m_lbCliCod->setObjectName(QStringLiteral("lbCliCod"));
    m_lbCliNom = new QLabel(QStringLiteral("Località"), m_base);
    m_lbCliNom->setObjectName(QStringLiteral("lbCliNom"));
    m_cmdAna = new QPushButton(QStringLiteral("&DATI"), m_base);
    m_cmdAna->setObjectName(QStringLiteral("cmdAna"));
    m_cmdAna->setAutoDefault(false);
    connect(m_cmdAna, &QPushButton::clicked, this, [this] { datiCliente(); });
    filtro->addWidget(m_lbCliCod);
    filtro->addWidget(m_txt[7]);
    filtro->addWidget(m_lbCliNom);
    filtro->addWidget(m_txt[8]);
    filtro->addWidget(m_cmdAna);
    filtro->addStretch(1);

    // The month strip.
    auto* mesi = new QHBoxLayout;
    mesi->addWidget(new QLabel(QStringLiteral("Mesi"), m_base));
    for (int i = 1; i <= 12; ++i) {
        m_lbMese[i] = new QLabel(m_base);
        Schermata::nomina(m_lbMese[i], QStringLiteral("lbMese"), i);
        m_lbMese[i]->setAlignment(Qt::AlignCenter);
        // 600 twips, or what the widest month's text needs in the screen's font.
        m_lbMese[i]->setFixedWidth(std::max(PixelDaTwips(600), m_lbMese[i]->fontMetrics().horizontalAdvance(QStringLiteral("MAG 00")) +
                                                                   2 * m_lbMese[i]->frameWidth() + 6));
        m_lbMese[i]->setFrameShape(QFrame::Box);
        // A QLabel has no clicked signal, so the press is picked up in eventFilter and handed to
        // cliccaMese with the modifier keys.
        m_lbMese[i]->installEventFilter(this);
        mesi->addWidget(m_lbMese[i]);
    }
    mesi->addStretch(1);

    // The row options and their colours.
    auto* opzioni = new QHBoxLayout;
    const char* nomiOpzioni[4] = {"Visite Periodiche", "Anche gli abbinati  (A)", "Appuntamenti        (S)",
                                  "Anche quelli definiti"};
    for (int i = 0; i < 4; ++i) {
        m_chkQuali[i] = new QCheckBox(QString::fromLatin1(nomiOpzioni[i]), m_base);
        Schermata::nomina(m_chkQuali[i], QStringLiteral("chkQuali"), i);
        connect(m_chkQuali[i], &QCheckBox::toggled, this, [this, i] { opzioneCambiata(i); });
        m_cmdColor[i] = new QPushButton(QStringLiteral("colore"), m_base);
        Schermata::nomina(m_cmdColor[i], QStringLiteral("cmdColor"), i);
        m_cmdColor[i]->setAutoDefault(false);
        connect(m_cmdColor[i], &QPushButton::clicked, this, [this, i] { scegliColore(i); });
        opzioni->addWidget(m_chkQuali[i]);
        opzioni->addWidget(m_cmdColor[i]);
    }
    opzioni->addStretch(1);

    // The grid over the work table.
    m_griglia = new QTableView(m_base);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    // Values go from m_modello (as stored) through testi (dates as text) to m_stile (colours and
    // tips). rigaPremuta uses the view's row and column numbers directly on m_modello, so a layer
    // that sorted or filtered rows would make it read the wrong record.
    m_modello = new QSqlQueryModel(this);
    auto* testi = new TestiElencoAppuntamenti(this);
    testi->setSourceModel(m_modello);
    m_stile = new StileGriglia(this);
    m_stile->setSourceModel(testi);
    m_griglia->setModel(m_stile);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setHighlightSections(false);
    // The header's own click handling is off because titoloPremuto needs to know which mouse
    // button was pressed; eventFilter delivers that from the header's viewport.
    m_griglia->horizontalHeader()->setSectionsClickable(false);
    // In Qt's scroll areas the mouse events reach the viewport and the focus events reach the view
    // itself, so the grid needs the filter on both.
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    m_griglia->installEventFilter(this);
    m_stile->impostaStileRiga([this](const QAbstractItemModel& m, int r) {
        StileCellaGriglia s;
        const QString tipo = TestoCellaGriglia(m, r, kColApOrigine);
        // The index is the one shared by m_colori, m_chkQuali and m_cmdColor, so a row wears the
        // colour of its option. The closed mark is tested last and wins: an appointment row with
        // "c" in kColApChiuso takes colour 3, not 2.
        int i = tipo == kRigaAbbinata ? 1 : tipo == kRigaAppuntamento ? 2 : 0;
        if (TestoCellaGriglia(m, r, kColApChiuso).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) i = 3;
        s.sfondo = coloreQt(m_colori[size_t(i)]);
        return s;
    });
    m_stile->impostaStileCella([](const QAbstractItemModel& m, int r, int c) {
        StileCellaGriglia s;
        if (c != kColApCauCod && c != kColApCauDescr) return s;
        double rgb = 0;
        // A cell whose colour is not numeric keeps the default text colour. The step through
        // qint64 matters for negative values, since converting a negative double straight to an
        // unsigned type is undefined.
        if (TestoNumerico(TestoCellaGriglia(m, r, kColApColore), &rgb)) s.testo = coloreQt(quint32(qint64(rgb)));
        return s;
    });
    m_stile->impostaSuggerimento([](const QAbstractItemModel& m, int r, int c) {
        const QString t = TestoCellaGriglia(m, r, c);
        return c == kColApData && t.size() > 10 ? t : QString();
    });

    auto* base = new QVBoxLayout(m_base);
    base->setContentsMargins(0, 0, 0, PixelDaTwips(40));
    base->addLayout(periodo);
    base->addLayout(filtro);
    base->addLayout(mesi);
    base->addLayout(opzioni);
    base->addWidget(m_griglia, 1);
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(m_barra);
    l->setContentsMargins(PixelDaTwips(20), 0, PixelDaTwips(20), 0);
    l->addWidget(m_base);

    // The two row menus.
    m_menuApp = new QMenu(this);
    m_menuApp->setObjectName(QStringLiteral("MenuS"));
    m_menuVis = new QMenu(this);
    m_menuVis->setObjectName(QStringLiteral("MenuV"));

    // The panels are built before the rest of the load because the lines below already use
    // m_cmdCli, m_pctGest, m_cmbTipo and m_chkColonna.
    costruisciPannelloGestione();
    costruisciPannelloAzioni();
    costruisciPannelloColonne();

    // Only a press on an exit button leaves a box without its check.
    impostaSaltoSuPressione(false);
    impostaSaltoSuPressione(m_cmdR[0], true);
    impostaSaltoSuPressione(m_cmdCli[0], true);
    // This list matches the cases of ControllaCampoAppuntamenti; boxes 7, 8, 15, 17 and 18 have no
    // check. A new case there has no effect until its box is added here.
    for (int n : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 16})
        registraControllo(m_txt[n], [this, n] { return ControllaCampoAppuntamenti(n); });

    setMinimumSize(PixelDaTwips(9600), PixelDaTwips(4500));

    // Step 2: the appointments must be readable for the row actions.
    EsitoDb e;
    while (!AppuntamentiDisponibili(&e)) {
        const MbRisposta r = MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'\n") + QString::number(e.numero) +
                                        QStringLiteral(": ") + e.errore,
                                    MbPulsanti::RetryCancel, MbIcona::Esclamazione, kTitoloErroreTabella);
        // Giving up leaves the screen half loaded, and two signals say so. ApriAppuntamenti sees
        // gNumErrore and does not show it; if another caller shows it all the same, m_chiudi makes
        // attivata close it.
        if (r != MbRisposta::Retry) {
            gNumErrore = 9;
            m_chiudi = true;
            return;
        }
    }
    // Step 3: the placement.
    if (gCodCliente < 1) {
        PosizionaSottoMenu(this);
        setWindowState(Qt::WindowMaximized);
    } else {
        resize(PixelDaTwips(12000), PixelDaTwips(8000));
        CentraForm(this);
    }
    // Step 4.
    m_dataProposta = DataOle(Oggi());
    // The prefix has to be worked out here, while gCodCliente still holds the argument; it is
    // zeroed further down. The same prefix is used later when confermaLayout writes the settings
    // back.
    m_prefisso = PrefissoAppuntamenti(gCodCliente != 0);
    // From here to the end of the load the field checks return at once, and option or layout
    // changes start no rebuild, so the boxes can be filled in any order.
    m_caricamento = true;
    gNomeTabella = QStringLiteral("Clienti");
    m_pctGest->hide();
    // The boxes start with one space rather than empty, so a test for emptiness has to trim the
    // text first, as the field checks do.
    for (int i = 1; i <= 18; ++i) m_txt[i]->setText(QStringLiteral(" "));
    // Step 5: colours, columns, layout and sort column.
    const ImpostazioniAppuntamenti imp = LeggiImpostazioniAppuntamenti(gIniProgramma, m_prefisso);
    m_colori = imp.colori;
    for (int i = 0; i < 4; ++i) tingi(m_chkQuali[i], m_colori[size_t(i)]);
    m_colonne = imp.colonne;
    m_quali = imp.quali;
    m_codice = imp.codice;
    m_ordine = {imp.ordine, false};
    m_layoutDisponibili = LayoutAppuntamentiDisponibili();
    m_cmbTipo->setVisible(m_layoutDisponibili);
    m_pctColonne->setFixedHeight(PixelDaTwips(m_layoutDisponibili ? 5000 : 4600));
    if (m_layoutDisponibili) {
        RiempiLayoutAppuntamenti();
        const LayoutSalvatoAppuntamenti s = LeggiLayoutAppuntamenti(m_codice);
        if (s.trovato) {
            m_colonne = s.colonne;
            m_quali = s.quali;
        }
    }
    ApplicaLayoutAppuntamenti(true);
    // Steps 6 and 7.
    leggiStati();
    captionMesi();
    // Step 8.
    gDbLavoro.Execute(QStringLiteral("DELETE FROM main.WprtAppunt"));
    // Opens the query on the emptied table so that the grid has its columns and titles at once. It
    // must follow ApplicaLayoutAppuntamenti, because it reads the column and option check boxes
    // set there.
    OrdinaElencoAppuntamenti();
    m_modelloAzioni->setQuery(QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM visite.TabAzioni "
                                             "ORDER BY TbaDescrizione"),
                              Workspace::predefinito().connessione());
    gDataCalendario = DataOle(Oggi());
    // Steps 9 to 11.
    m_cliente = gCodCliente;
    gCodCliente = 0;
    impostaModo();
    selezioneIniziale();
    // Step 12.
    if (m_cliente > 0) {
        LeggiCliente(m_cliente);
        m_txt[7]->setText(QString::number(m_cliente));
        m_txt[8]->setText(TagliaTesto(gCliente.CliRagsoc.trimmed(), 35));
        m_caricamento = false;
        CostruisciElencoAppuntamenti();
    }
    m_caricamento = false;
    // Step 13.
    m_cmdAna->setVisible(m_cliente > 0 && !SchermataAperta(QStringLiteral("GesCliC")));
    m_menuAgenda->setVisible(true);
}

EleAppun::~EleAppun() = default;

// Both signals run the same callback, with true for up and false for down. Each lambda holds its
// own copy, so the function object passed in need not outlive the call.
QWidget* EleAppun::frecce(const QString& nome, const std::function<void(bool)>& su)
{
    auto* w = new SpinButton(Qt::Vertical, this);
    w->setObjectName(nome);
    connect(w, &SpinButton::SpinUp, this, [su] { su(true); });
    connect(w, &SpinButton::SpinDown, this, [su] { su(false); });
    return w;
}

// Boxes 7 and 8 have two roles. With a client they are locked and show its code and name; without
// one they take the province and the place to filter by, with a look-up on each. It depends on
// m_cliente, and it runs before the constructor writes into the boxes so that the maximum lengths
// are already right.
void EleAppun::impostaModo()
{
    const bool cliente = m_cliente > 0;
    m_lbCliCod->setText(cliente ? QStringLiteral("Cliente") : QStringLiteral("Prov."));
    m_lbCliNom->setVisible(!cliente);
    if (cliente) {
        m_txt[7]->setMaxLength(7);
        m_txt[7]->setFixedWidth(PixelDaTwips(960));
        m_txt[8]->setMaxLength(35);
        m_txt[8]->setFixedWidth(PixelDaTwips(4560));
        for (int i : {7, 8}) {
            m_txt[i]->setEnabled(false);
            grassetto(m_txt[i], true);
        }
        InstallaFiltro(m_txt[7], FiltraTastoCifre);
        tingi(m_txt[8], RGB(255, 255, 255));
    } else {
        m_txt[7]->setMaxLength(3);
        m_txt[7]->setFixedWidth(PixelDaTwips(510));
        m_txt[8]->setMaxLength(35);
        m_txt[8]->setFixedWidth(PixelDaTwips(4560));
        for (int i : {7, 8}) {
            InstallaFiltro(m_txt[i], FiltraTastoMaiuscolo);
            ImpostaRicerca(m_txt[i], [this, i] { ricercaFiltro(i); });
        }
        m_cmdAna->hide();
    }
    for (int i : {7, 8}) InstallaTabSeCampoPieno(m_txt[i]);
    for (int i : {10, 16, 17, 18}) InstallaFiltro(m_txt[i], FiltraTastoMaiuscolo);
    for (int i : {9, 11, 12, 13, 14, 15}) InstallaFiltro(m_txt[i], FiltraTastoCifre);
}

void EleAppun::attivata()
{
    // The close waits for the event loop because the dialog is still being activated at this
    // point. The flag is cleared first so that a second activation does not queue another close.
    if (m_chiudi) {
        m_chiudi = false;
        QTimer::singleShot(0, this, [this] { done(0); });
    }
}

// QDialog::reject also ends here, so the clean-up does not depend on the &USCITA button.
void EleAppun::done(int r)
{
    // The grids let go of their statements before the screen goes.
    m_modello->clear();
    m_modelloAzioni->clear();
    Schermata::done(r);
}

// ---- Month strip --------------------------------------------------------------------------------

int EleAppun::meseEtichetta(int i) const
{
    // Turns a label's position into a calendar month, wrapping after December. With m_primoMese =
    // 10, label 6 gives 6 + 10 - 1 = 15, which becomes 3.
    int g = i + m_primoMese - 1;
    return g > 12 ? g - 12 : g;
}

void EleAppun::captionMesi()
{
    const QDate oggi = Oggi();
    const int corrente = oggi.month();
    // The first month is chosen so that the current one always falls on label 6, with five months
    // before it and six after. In March it is 3 + 7 = 10, October; in June 13 wraps to 1, January.
    m_primoMese = corrente + 7 > 12 ? corrente + 7 - 12 : corrente + 7;
    for (int i = 1; i <= 12; ++i) {
        const int g = meseEtichetta(i);
        int anno = oggi.year();
        // Before label 6 a month number above the current one belongs to last year, and after it a
        // lower one belongs to next year. In March, labels 1 to 3 are October to December of the
        // year before; in November, label 8 is January of the year after.
        if (i <= 5 && g > corrente) --anno;
        if (i >= 7 && g < corrente) ++anno;
        // dateDaMesi reads the year back from the last two characters of this text, so they must
        // remain the two digits of the year.
        m_lbMese[i]->setText(QString::fromLatin1(kMesi[g - 1]) + QLatin1Char(' ') + dueCifre(anno % 100));
    }
    mostraMesi();
}

void EleAppun::mostraMesi()
{
    for (int i = 1; i <= 12; ++i)
        m_lbMese[i]->setStyleSheet(sfondo(m_mesiSel[size_t(i)] ? kMeseScelto : kMeseLibero));
}

// One client starts with the whole strip, from five months back to six ahead. The general list
// starts with labels 6 and 7, the current month and the next.
void EleAppun::selezioneIniziale()
{
    m_mesiSel.fill(false);
    if (m_cliente > 0) {
        for (int i = 1; i <= 12; ++i) m_mesiSel[size_t(i)] = true;
    } else {
        m_mesiSel[6] = m_mesiSel[7] = true;
    }
    mostraMesi();
    dateDaMesi();
}

// Sets the period from the first day of the first selected month to the last day of the last one.
// With March and April 2024 selected the boxes read 1/3/2024 and 30/4/2024. With no month selected
// the dates stay as they are.
void EleAppun::dateDaMesi()
{
    int primo = 0, ultimo = 0;
    for (int i = 1; i <= 12; ++i)
        if (m_mesiSel[size_t(i)]) {
            if (primo == 0) primo = i;
            ultimo = i;
        }
    if (primo == 0) return;
    auto anno = [this](int i) { return 2000 + m_lbMese[i]->text().right(2).toInt(); };
    // The old value is put back instead of false, because this also runs during the load, when the
    // flag must remain set.
    const bool prima = m_caricamento;
    m_caricamento = true;
    scriviData(1, DataOle(anno(primo), meseEtichetta(primo), 1));
    const int mese = meseEtichetta(ultimo);
    scriviData(4, UltimoGiornoMese(mese, anno(ultimo)));
    m_caricamento = prima;
}

void EleAppun::cliccaMese(int etichetta, Qt::KeyboardModifiers tasti)
{
    if (etichetta < 1 || etichetta > 12) return;
    MostraClessidra();
    // A click toggles its month, and without Shift or Ctrl the others are cleared, so a plain
    // click on a selected month leaves none selected.
    m_mesiSel[size_t(etichetta)] = !m_mesiSel[size_t(etichetta)];
    if (!(tasti & (Qt::ShiftModifier | Qt::ControlModifier)))
        for (int i = 1; i <= 12; ++i)
            if (i != etichetta) m_mesiSel[size_t(i)] = false;
    // The selection is always one run of months.
    int primo = 0, ultimo = 0;
    for (int i = 1; i <= 12; ++i)
        if (m_mesiSel[size_t(i)]) {
            if (primo == 0) primo = i;
            ultimo = i;
        }
    // Fills the gaps between the two ends: with label 3 selected, Ctrl on label 6 selects 3 to 6,
    // and a Ctrl click on 4 after that finds it switched on again. The test on primo keeps the
    // loop from marking the unused index 0 when nothing is selected.
    for (int i = primo; primo > 0 && i <= ultimo; ++i) m_mesiSel[size_t(i)] = true;
    mostraMesi();
    dateDaMesi();
    TogliClessidra();
    if (!m_caricamento) CostruisciElencoAppuntamenti();
}

// ---- Period boxes -------------------------------------------------------------------------------

int EleAppun::dataBox(int primo) const
{
    // primo is the day box, followed by month and year. Callers treat a result of 0 or less as no
    // valid date.
    return DataDaTesti({m_txt[primo]->text(), m_txt[primo + 1]->text(), m_txt[primo + 2]->text()});
}

void EleAppun::scriviData(int primo, int data)
{
    const TestiData t = TestiDaData(data);
    m_txt[primo]->setText(t.giorno);
    m_txt[primo + 1]->setText(t.mese);
    m_txt[primo + 2]->setText(t.anno);
}

void EleAppun::spin(int bottone, bool avanti)
{
    // Button 2 moves the appointment date in boxes 11 to 13; the other two move the ends of the
    // period. Dates are day numbers, so adding 1 to 31 January gives 1 February without special
    // cases. Without a valid date the step starts from today.
    const int primo = bottone == 0 ? 1 : bottone == 1 ? 4 : 11;
    int d = dataBox(primo);
    if (d <= 0) d = DataOle(Oggi());
    scriviData(primo, d + (avanti ? 1 : -1));
    if (bottone == 2) MostraGiornoSettimana(m_lbGweek, dataBox(11));
}

void EleAppun::calendario(int bottone)
{
    const int primo = bottone == 0 ? 1 : 4;
    const int d = dataBox(primo);
    // The calendar opens on the date in the boxes, or on today when they hold no valid one;
    // gDataCalendario carries it there.
    gDataCalendario = d > 0 ? d : DataOle(Oggi());
    saltaControllo();
    {
        Datario calendario(this);
        MostraModale(&calendario);
    }
    ImpostaDatePeriodo(m_txt[1], m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6], bottone, 0);
    // Dates picked by hand need not match whole months, so the strip is cleared rather than left
    // showing a different period.
    m_mesiSel.fill(false);
    mostraMesi();
}

// ---- Build and order ----------------------------------------------------------------------------

void EleAppun::CostruisciElencoAppuntamenti()
{
    MostraClessidra();
    gDatiVariati = false;
    ParametriElencoAppuntamenti p;
    p.da = {m_txt[1]->text(), m_txt[2]->text(), m_txt[3]->text()};
    p.a = {m_txt[4]->text(), m_txt[5]->text(), m_txt[6]->text()};
    // The strip is indexed by label but the parameters by calendar month: in March, label 6 sets
    // mesi[3]. The year is not carried here; it comes from the period dates.
    for (int i = 1; i <= 12; ++i)
        if (m_mesiSel[size_t(i)]) p.mesi[size_t(meseEtichetta(i))] = true;
    p.cliente = m_cliente;
    // With a client, boxes 7 and 8 hold its code and name, which must not be passed on as province
    // and place.
    if (m_cliente <= 0) {
        p.provincia = m_txt[7]->text();
        p.localita = m_txt[8]->text();
    }
    p.periodiche = m_chkQuali[0]->isChecked();
    p.abbinati = m_chkQuali[1]->isChecked();
    p.appuntamenti = m_chkQuali[2]->isChecked();
    p.ancheDefiniti = m_chkQuali[3]->isChecked();
    // The grid lets go of its statement while the table is rewritten.
    m_modello->clear();
    // The leading :: is needed because this method has the same name and would hide the free
    // function. m_dal and m_al receive the period of the build, which the print uses later.
    const EsitoElencoAppuntamenti e = ::CostruisciElencoAppuntamenti(p, &m_dal, &m_al);
    m_righe = e.righe;
    // Runs after a failed build as well, since the model was cleared above and the grid would
    // otherwise be left without columns. The messages wait until the hourglass is gone.
    OrdinaElencoAppuntamenti();
    TogliClessidra();
    if (!e.esito.ok)
        MsgBox(QStringLiteral("ERRORE NELLA COSTRUZIONE DELL'ELENCO\n") + QString::number(e.esito.numero) +
                   QStringLiteral(": ") + e.esito.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    else if (e.rifiutate > 0)
        MsgBox(MessaggioRigheRifiutate(e.rifiutate), MbPulsanti::Ok, MbIcona::Esclamazione,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

void EleAppun::OrdinaElencoAppuntamenti()
{
    // The clauses are kept in the member because export and print take their order from
    // m_clausole, and so list the rows in the same order as the grid.
    m_clausole = ClausoleOrdineAppuntamenti(m_chkQuali[3]->isChecked(), m_ordine);
    m_modello->setQuery(SqlElencoAppuntamenti(m_clausole), Workspace::predefinito().connessione());
    // QSqlQueryModel::clear() also drops the header texts, and a rebuild calls it, so titles and
    // tips are set again after the query.
    for (int c = 0; c < kColonneAppuntamenti; ++c) {
        m_modello->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(ColonnaAppuntamenti(c).titolo));
        QString tip;
        if (c == kColApCodice || c == kColApRagsoc) tip = QStringLiteral(" Situazione del Cliente ");
        else if (c >= kColApIndirizzo && c <= kColApUltimaVisita) tip = QStringLiteral(" Dati anagrafici del Cliente ");
        else if (c >= kColApData) tip = QStringLiteral(" Gestione Appuntamento ");
        if (!tip.isEmpty()) m_modello->setHeaderData(c, Qt::Horizontal, tip, Qt::ToolTipRole);
    }
    // The query resets the view's columns: the layout's columns are shown again.
    for (int c = 0; c < kColonneAppuntamenti; ++c) {
        m_griglia->setColumnWidth(c, PixelDaTwips(ColonnaAppuntamenti(c).larghezza));
        // Columns from kColonneLayoutAppuntamenti onwards carry values for the code and stay
        // hidden. They have no check box, and testing the limit first keeps m_chkColonna from
        // being read past its end.
        m_griglia->setColumnHidden(c, c >= kColonneLayoutAppuntamenti || !m_chkColonna[c]->isChecked());
    }
    // After a reload the same row number may hold another record, so the remembered row is
    // dropped; doppioClic then does nothing until a row is pressed again.
    m_riga = RigaElenco{};
}

// ---- Grid ---------------------------------------------------------------------------------------

void EleAppun::titoloPremuto(int colonna, Qt::MouseButton pulsante)
{
    if (m_modello->rowCount() == 0) return;
    // The left button gives one direction and another button the opposite one, so repeated left
    // presses on a title do not switch the order.
    m_ordine = {OrdineDaColonnaAppuntamenti(colonna), pulsante != Qt::LeftButton};
    OrdinaElencoAppuntamenti();
}

void EleAppun::rigaPremuta(int riga, int colonna, Qt::MouseButton pulsante)
{
    if (riga < 0 || riga >= m_modello->rowCount()) return;
    // eventFilter consumes the press, so the selection here and the focus at the end replace what
    // the view would have done itself. The values copied into m_riga serve the row menus and the
    // double click, which arrives after a press on the same row.
    m_griglia->selectRow(riga);
    auto valore = [&](int c) { return m_modello->data(m_modello->index(riga, c)); };
    m_riga = RigaElenco{};
    m_riga.riga = riga;
    m_riga.colonna = colonna;
    m_riga.cliente = valore(kColApCodice).toInt();
    // A row without a client keeps its position but no data and gets no menu; doppioClic tests the
    // client for the same reason.
    if (m_riga.cliente == 0) return;
    m_riga.tipo = valore(kColApOrigine).toString();
    m_riga.data = valore(kColApData).toDouble();
    // The whole part is the day and the fraction the time, so 45000.75 proposes day 45000.
    m_dataProposta = int(std::floor(m_riga.data));
    m_riga.codice = valore(kColApCauCod).toString();
    m_riga.testo = valore(kColApCauDescr).toString();
    m_riga.stato = valore(kColApStato).toString();
    m_riga.colore = valore(kColApColore).toString();
    if (pulsante == Qt::RightButton) {
        const QPoint dove = QCursor::pos();
        if (m_riga.tipo == kRigaAppuntamento) {
            for (QAction* a : m_azioniStato) a->setChecked(a->data().toString() == m_riga.stato.trimmed());
            m_menuApp->popup(dove);
        } else {
            m_cancellaAssistenza->setVisible(m_riga.tipo != kRigaAbbinata);
            m_menuVis->popup(dove);
        }
    }
    m_griglia->setFocus(Qt::MouseFocusReason);
}

void EleAppun::doppioClic()
{
    if (m_riga.riga < 0 || m_riga.cliente == 0) return;
    gDataDa = 0;
    gDataA = 0;
    // Cleared before the opening so that the test at the end reacts to changes made in the screen
    // opened here and not to an earlier one.
    gDatiVariati = false;
    gCodCliente = m_riga.cliente;
    const int c = m_riga.colonna;
    if (c == kColApCodice || c == kColApRagsoc) {
        apriSchermata(QStringLiteral("SitCliente"));
    } else if (c >= kColApIndirizzo && c <= kColApData) {
        std::unique_ptr<GesCliC> s(NuovaGesCliC(this));
        MostraModale(s.get());
    } else {
        // The panel opens inside this screen and does not wait for the user, so there is no result
        // to test yet and the method returns without the rebuild below.
        ApriPannelloAppuntamento(m_riga.tipo == kRigaAppuntamento ? ModoPannello::Modifica : ModoPannello::Definizione);
        return;
    }
    if (gDatiVariati) CostruisciElencoAppuntamenti();
}

void EleAppun::grigliaFuoco()
{
    // An empty grid cannot be worked in: after the message the focus goes back to the start day,
    // so that the period can be changed.
    if (m_modello->rowCount() > 0) return;
    MsgBox(QStringLiteral("Nessun Appuntamento impostato!"), MbPulsanti::Ok, MbIcona::Critica,
           QStringLiteral("RICERCA ANAGRAFICHE"));
    m_txt[1]->setFocus(Qt::OtherFocusReason);
}

bool EleAppun::apriSchermata(const QString& nome)
{
    // Returns false both when no screen has that name and when its constructor reported a failure
    // in gNumErrore. In the second case the screen is destroyed unshown and the number cleared, as
    // in ApriAppuntamenti.
    std::unique_ptr<QDialog> s = SchermataDisponibile(nome);
    if (!s) return false;
    if (gNumErrore != 0) {
        gNumErrore = 0;
        return false;
    }
    MostraModale(s.get());
    return true;
}

void EleAppun::datiCliente()
{
    gCodCliente = m_cliente;
    gDatiVariati = false;
    {
        std::unique_ptr<GesCliC> s(NuovaGesCliC(this));
        MostraModale(s.get());
    }
    if (gDatiVariati) CostruisciElencoAppuntamenti();
}

void EleAppun::opzioneCambiata(int i)
{
    // The linked rows are an addition to the periodic visits, so their option shows just while
    // option 0 is on. Hiding it does not untick it, and its state still goes into the build.
    if (i == 0) m_chkQuali[1]->setVisible(m_chkQuali[0]->isChecked());
    if (!m_caricamento) CostruisciElencoAppuntamenti();
}

// ---- Look-ups of the filter boxes ---------------------------------------------------------------

void EleAppun::ricercaFiltro(int box)
{
    // The look-ups take the current text through globals and answer in the same ones. An empty
    // answer leaves the box as it was.
    gCodScelto = m_txt[box]->text().trimmed();
    gDesScelta.clear();
    if (box == 7) {
        gNomeTabella = QStringLiteral("TabProvincie");
        MostraGesTabel(this);
        if (!gCodScelto.trimmed().isEmpty()) m_txt[7]->setText(gCodScelto.trimmed());
        // The load set this global to "Clienti", so the value is put back once the province table
        // is done with it.
        gNomeTabella = QStringLiteral("Clienti");
    } else {
        gLocLocalita = m_txt[8]->text();
        MostraGesLocalita(this);
        if (!gLocLocalita.trimmed().isEmpty()) m_txt[8]->setText(gLocLocalita.trimmed());
    }
}

// ---- Keys and events ----------------------------------------------------------------------------

int EleAppun::numeroBox(const QObject* o) const
{
    for (int i = 1; i <= 18; ++i)
        if (m_txt[i] == o) return i;
    return 0;
}

QLineEdit* EleAppun::boxDelFocus() const
{
    // focusWidget() can be null, and numeroBox then answers 0 because none of boxes 1 to 18 is
    // null.
    const int n = numeroBox(QApplication::focusWidget());
    return n > 0 ? m_txt[n] : nullptr;
}

void EleAppun::spostaBox(QLineEdit* da, bool avanti)
{
    int n = numeroBox(da);
    // Walks the boxes in a ring, at most once round, skipping those hidden, disabled or in another
    // window. With a client and the appointment panel hidden, going forward from 6 passes over 7
    // to 18 and lands on 1.
    for (int k = 0; k < 18; ++k) {
        n = avanti ? (n >= 18 ? 1 : n + 1) : (n <= 1 ? 18 : n - 1);
        QLineEdit* b = m_txt[n];
        if (b->isVisibleTo(this) && b->isVisible() && b->isEnabled() && b->window() == this) {
            b->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool EleAppun::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    // An open panel is asked before the list and ends the handling either way, so the keys meant
    // for the list do not act behind it. A result of true means the key has been used.
    if (m_pctColonne->isVisible()) {
        if (k == Qt::Key_F2) {
            abbandonaLayout();
            return true;
        }
        QWidget* f = QApplication::focusWidget();
        // The combo box is editable, so the focus may be on the box or on its inner line edit.
        // Elsewhere in the panel the keys keep their usual effect.
        if (f != m_cmbTipo && f != m_cmbTipo->lineEdit()) return false;
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            confermaLayout();
            return true;
        }
        if (k == Qt::Key_Delete) return cancellaLayout();
        return false;
    }
    if (m_pctAzioni->isVisible()) {
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && QApplication::focusWidget() == m_griglia2) {
            prendiAzione();
            return true;
        }
        return false;
    }
    // Home goes to the first period box instead of the start of the text. It is consumed even
    // while m_base is disabled, when there is nowhere to go.
    if (k == Qt::Key_Home) {
        if (m_base->isEnabled()) m_txt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (QApplication::focusWidget() == m_griglia) return false;
    QLineEdit* box = boxDelFocus();
    if (!box) return false;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Box 18 ends the ring, so Enter there goes on to the next control in the tab order
        // instead of wrapping round to an earlier box.
        if (box == m_txt[18]) focusNextChild();
        else spostaBox(box, true);
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        spostaBox(box, k == Qt::Key_Down);
        return true;
    }
    return false;
}

bool EleAppun::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (const int n = numeroBox(o)) {
            // ControllaCampoAppuntamenti skips its work while an error is pending, so clearing the
            // number on entry turns the checks on again. The text at entry lets boxes 9 and 10
            // look a client up just when their content has changed.
            gNumErrore = 0;
            m_allIngresso[n] = m_txt[n]->text();
            SelezionaTesto(m_txt[n]);
        } else if (o == m_griglia) {
            // A message box opened inside a focus event would move the focus in the middle of the
            // change, so the test for an empty list waits for the event loop and makes sure the
            // grid still has the focus.
            QTimer::singleShot(0, this, [this] {
                if (QApplication::focusWidget() == m_griglia) grigliaFuoco();
            });
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        for (int i = 1; i <= 12; ++i)
            if (o == m_lbMese[i]) {
                cliccaMese(i, me->modifiers());
                return true;
            }
        if (o == m_griglia->horizontalHeader()->viewport()) {
            titoloPremuto(m_griglia->horizontalHeader()->logicalIndexAt(me->position().toPoint()), me->button());
            return true;
        }
        if (o == m_griglia->viewport()) {
            const QModelIndex i = m_griglia->indexAt(me->position().toPoint());
            if (i.isValid()) rigaPremuta(i.row(), i.column(), me->button());
            return true;
        }
        if (o == m_cmzAzioni[1]) m_pressoInterventi = true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == m_griglia->viewport()) {
            doppioClic();
            return true;
        }
        if (o == m_griglia2->viewport()) {
            prendiAzione();
            return true;
        }
    }
    // The panel hides when the focus leaves its grid, unless m_pressoInterventi was set by a press
    // on the second button. The delayed test leaves it open if the focus has come back in the
    // meantime.
    if (e->type() == QEvent::FocusOut && o == m_griglia2) {
        if (!m_pressoInterventi) QTimer::singleShot(0, this, [this] {
                if (QApplication::focusWidget() != m_griglia2) m_pctAzioni->hide();
            });
    }
    return Schermata::eventFilter(o, e);
}

// ---- Field checks -------------------------------------------------------------------------------

bool EleAppun::errore(int n, int box)
{
    // The pending number silences the other checks while the focus travels back, so one mistake
    // gives one message; entering a box clears it. box is where the focus goes, which need not be
    // the box checked. The result is always false, so callers can return it directly.
    gNumErrore = n;
    MsgBox(messaggioControllo(n), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n));
    rimandaFocus(m_txt[box]);
    return false;
}

bool EleAppun::ControllaCampoAppuntamenti(int n)
{
    // A result of true lets the user leave the box. That is also the answer during the load and
    // while an earlier error is pending.
    if (m_caricamento || gNumErrore > 0) return true;
    const int giornoApp = dataBox(11);
    if (giornoApp > 0) MostraGiornoSettimana(m_lbGweek, giornoApp);
    gNumErrore = 0;
    const QString t = m_txt[n]->text().trimmed();
    const double v = ValoreNumerico(t);
    switch (n) {
    case 1:
    case 4:
    case 11:
        // Day and month get just an upper limit here, and an empty box passes. The year box judges
        // the three together: 31 and 2 pass on their own, and the full date is tested once the
        // year is there.
        if (v > 31) return errore(n, n);
        break;
    case 2:
    case 5:
    case 12:
        if (v > 12) return errore(n, n);
        break;
    case 3:
    case 6:
    case 13:
        // A wrong date is reported on the year box but corrected from the day, two boxes back: box
        // 6 sends the focus to box 4.
        if (dataBox(n - 2) <= 0) return errore(n, n - 2);
        break;
    case 9:
        if (m_txt[9]->text() != m_allIngresso[9] && v > 0) {
            LeggiCliente(qint32(v));
            if (gCodCliente <= 0) return errore(9, 9);
            m_clientePannello = gCodCliente;
            m_txt[10]->setText(gCliente.CliRagsoc.trimmed());
            // Recording the new name as the entry text keeps box 10 from searching for it as if
            // the user had typed it. The move to box 11 waits for the current focus change to
            // finish.
            m_allIngresso[10] = m_txt[10]->text();
            QTimer::singleShot(0, this, [this] { m_txt[11]->setFocus(Qt::OtherFocusReason); });
        }
        break;
    case 10:
        // Leaving both code and name empty assigns the appointment to the generic client
        // kClienteGenerico.
        if (t.isEmpty() && m_txt[9]->text().trimmed().isEmpty()) {
            LeggiNomeCliente(kClienteGenerico);
            m_clientePannello = kClienteGenerico;
            m_txt[9]->setText(QString::number(kClienteGenerico));
            m_txt[10]->setText(gCliente.CliRagsoc.trimmed());
        } else if (!t.isEmpty() && m_txt[10]->text() != m_allIngresso[10]) {
            saltaControllo();
            // Zeroed so that a value above 0 after the search can only mean a client found now.
            // One match is taken without showing the list, several open it, and closing it without
            // a choice empties the code and m_clientePannello.
            gCodCliente = 0;
            gListaCliAttiva = false;
            ListaCli* lista = ListaCliIstanza();
            lista->ancheChiusi()->setChecked(false);
            const int trovati = lista->CercaNomi(t);
            if (trovati == 0) return errore(10, 10);
            if (trovati > 1) {
                // The list takes its position in twips: its top goes just below box 10 and its
                // left edge lines up with this screen.
                gListaCliTop = TwipsDaPixel(y() + m_txt[10]->mapTo(this, QPoint(0, 0)).y() + m_txt[10]->height()) + 360;
                gListaCliLeft = TwipsDaPixel(x());
                MostraModale(lista);
            }
            if (gCodCliente > 0) {
                m_clientePannello = gCodCliente;
                m_txt[9]->setText(QString::number(gCodCliente));
                m_txt[10]->setText(gCliente.CliRagsoc.trimmed());
                m_allIngresso[10] = m_txt[10]->text();
            } else {
                m_txt[9]->clear();
                m_clientePannello = 0;
            }
        }
        break;
    case 14: {
        // An hour outside the day would make the whole no date and time, and the appointment today.
        bool numero = false;
        const int ore = t.toInt(&numero);
        // toInt also fails on empty text, so emptiness is tested first and a missing hour is
        // accepted. "24" and "9x" are both refused.
        if (!t.isEmpty() && (!numero || ore < 0 || ore > 23)) return errore(14, 14);
        break;
    }
    case 16:
        if (!t.isEmpty()) {
            const VoceIntervento i = LeggiIntervento(t);
            // An unknown code comes back as an entry with an empty codice. The description is
            // cleared before the message so that it does not show the previous one beside a wrong
            // code.
            if (i.codice.isEmpty()) {
                m_txt[17]->clear();
                return errore(16, 16);
            }
            m_txt[17]->setText(i.descrizione.trimmed());
            QPalette p = m_txt[17]->palette();
            p.setColor(QPalette::Text, coloreQt(quint32(i.colore)));
            m_txt[17]->setPalette(p);
        }
        break;
    default: break;
    }
    return true;
}

// ---- Layouts and colours ------------------------------------------------------------------------

void EleAppun::ApplicaLayoutAppuntamenti(bool conTitolo)
{
    // The title changes just when the layout is settled, at load and on confirmation; scegliLayout
    // passes false while the user is still trying layouts.
    if (conTitolo) setWindowTitle(TitoloElencoAppuntamenti(gOperatore, m_codice, Oggi()));
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) {
        // The layout is a string with one character per column, as confermaLayout writes it: "101"
        // shows columns 0 and 2 and hides column 1.
        const bool si = CarattereSpuntato(m_colonne, c);
        m_chkColonna[c]->setChecked(si);
        m_griglia->setColumnHidden(c, !si);
    }
    bool cambiate = false;
    for (int i = 0; i < 4; ++i) {
        const bool si = CarattereSpuntato(m_quali, i);
        if (m_chkQuali[i]->isChecked() == si) continue;
        // Blocking the signal keeps opzioneCambiata from starting a build for each box changed. It
        // also skips the showing or hiding of option 1, which is therefore repeated after the
        // loop.
        const QSignalBlocker b(m_chkQuali[i]);
        m_chkQuali[i]->setChecked(si);
        cambiate = true;
    }
    m_chkQuali[1]->setVisible(m_chkQuali[0]->isChecked());
    // One rebuild for every option that changed.
    if (cambiate && !m_caricamento) QTimer::singleShot(0, this, [this] { CostruisciElencoAppuntamenti(); });
}

void EleAppun::RiempiLayoutAppuntamenti()
{
    // Refilling changes the current entry, and without the blocker that could pass for the user
    // choosing a layout.
    const QSignalBlocker b(m_cmbTipo);
    m_cmbTipo->clear();
    m_cmbTipo->addItems(CodiciLayoutAppuntamenti());
    int scelto = -1;
    for (int i = 0; i < m_cmbTipo->count(); ++i)
        if (m_cmbTipo->itemText(i).trimmed() == m_codice) scelto = i;
    m_cmbTipo->setCurrentIndex(scelto);
    if (scelto < 0) m_cmbTipo->setEditText(QString());
}

bool EleAppun::cancellaLayout()
{
    // Del on a code that is no saved layout is an ordinary key of the box.
    const QString codice = m_cmbTipo->currentText().trimmed();
    if (codice.isEmpty() || !LeggiLayoutAppuntamenti(codice).trovato) return false;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL LAYOUT '") + codice + QLatin1Char('\''), MbPulsanti::YesNo,
               MbIcona::Domanda, QStringLiteral("CANCELLAZIONE")) == MbRisposta::Yes) {
        EliminaLayoutAppuntamenti(codice);
        RiempiLayoutAppuntamenti();
    }
    // The key counts as used after a No as well, so that Del does not go on to erase a character
    // of the code.
    return true;
}

void EleAppun::apriLayout()
{
    // Keeps the layout in use, because scegliLayout overwrites these three members while the user
    // tries others; abbandonaLayout puts them back.
    m_codicePrima = m_codice;
    m_colonnePrima = m_colonne;
    m_qualiPrima = m_quali;
    m_pctColonne->move(qMax(0, (width() - m_pctColonne->width()) / 2), qMax(0, (height() - m_pctColonne->height()) / 2));
    m_pctColonne->show();
    m_pctColonne->raise();
    m_base->setEnabled(false);
    m_cmbTipo->setFocus(Qt::OtherFocusReason);
}

void EleAppun::scegliLayout(const QString& codice)
{
    if (m_caricamento) return;
    // A code without a saved layout starts from twenty "0" columns and the default options, not
    // from the layout shown before. Nothing is stored until confermaLayout.
    m_colonne = QString(20, QLatin1Char('0'));
    m_quali = kOpzioniPredefiniteAppuntamenti;
    m_codice = codice.trimmed();
    const LayoutSalvatoAppuntamenti s = LeggiLayoutAppuntamenti(m_codice);
    if (s.trovato) {
        m_colonne = s.colonne;
        m_quali = s.quali;
    }
    ApplicaLayoutAppuntamenti(false);
}

void EleAppun::confermaLayout()
{
    // The check boxes are the source here, since the user may have changed them after choosing a
    // layout; both strings are rebuilt from them, one character per box.
    m_colonne.clear();
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) {
        m_colonne += m_chkColonna[c]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        m_griglia->setColumnHidden(c, !m_chkColonna[c]->isChecked());
    }
    m_quali.clear();
    for (int i = 0; i < 4; ++i) m_quali += m_chkQuali[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    const QString codice = m_cmbTipo->currentText().trimmed();
    if (!codice.isEmpty() && m_layoutDisponibili) {
        // The code is cut to 20 characters before saving, and the shortened form is what
        // RiempiLayoutAppuntamenti looks for in the list. If the save fails, the message is shown
        // and the layout still applies to the open screen.
        m_codice = TagliaTesto(codice, 20);
        const EsitoDb e = SalvaLayoutAppuntamenti(m_codice, m_colonne, m_quali);
        if (!e)
            MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA 'TABESPAPP'\n") + QString::number(e.numero) +
                       QStringLiteral(": ") + e.errore,
                   MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        RiempiLayoutAppuntamenti();
    }
    // Written even without a code or a layout table, so the sort column is kept between sessions
    // in those cases too.
    ScriviLayoutInUsoAppuntamenti(gIniProgramma, m_prefisso, m_codice, m_ordine.colonna);
    m_pctColonne->hide();
    m_base->setEnabled(true);
    ApplicaLayoutAppuntamenti(true);
}

void EleAppun::abbandonaLayout()
{
    m_codice = m_codicePrima;
    m_colonne = m_colonnePrima;
    m_quali = m_qualiPrima;
    m_pctColonne->hide();
    m_base->setEnabled(true);
}

void EleAppun::scegliColore(int i)
{
    const QString scelto = ScegliColore(this).trimmed();
    // Empty text means no colour was chosen, and the same colour again ends below without a write
    // or a rebuild.
    if (scelto.isEmpty()) return;
    const quint32 c = quint32(scelto.toLongLong());
    if (c == m_colori[size_t(i)]) return;
    // The colour is stored by option number alone, without m_prefisso, so the one-client view and
    // the general list share it.
    ScriviColoreAppuntamenti(gIniProgramma, i, c);
    m_colori[size_t(i)] = c;
    tingi(m_chkQuali[i], c);
    CostruisciElencoAppuntamenti();
}

// ---- Export and print ---------------------------------------------------------------------------

void EleAppun::EsportaElencoAppuntamenti()
{
    // m_righe is the count from the last build, so this tests the list as built and not the boxes
    // as they stand now.
    if (m_righe == 0) {
        MsgBox(QStringLiteral("NESSUN APPUNTAMENTO DA ESPORTARE"));
        return;
    }
    std::array<bool, kColonneLayoutAppuntamenti> mostrate{};
    // The columns are taken from the grid itself, so the file holds what is on screen, in the
    // order of m_clausole.
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) mostrate[size_t(c)] = !m_griglia->isColumnHidden(c);
    const EsitoEsportazioneAppuntamenti e = ::EsportaElencoAppuntamenti(gDirTemp, m_codice, mostrate, m_clausole.ordine);
    if (!e.ok) {
        MsgBox(QStringLiteral("ERRORE IN SCRITTURA DEL FILE ") + e.file + QLatin1Char('\n') + e.errore, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    EseguiFoglioCalcolo({e.file});
}

void EleAppun::StampaElencoAppuntamenti()
{
    if (m_righe == 0) return;
    int fase = 0;
    // The period is that of the last build, put in ascending order in case the dates were entered
    // the wrong way round. The place goes before the province here, hence box 8 before box 7. On
    // failure fase says which stage stopped and selects the message.
    const EsitoDb e = RiempiStampaAppuntamenti(qMin(m_dal, m_al), qMax(m_dal, m_al), m_txt[8]->text(), m_txt[7]->text(),
                                               m_clausole.ordine, &fase);
    if (!e) {
        MsgBox(MessaggioFaseStampaAppuntamenti(fase));
        return;
    }
    gFileReport = NomeFileReport(QStringLiteral("Appuntam"));
    Gstampe::Stampa();
    // An error number left by the print would make ControllaCampoAppuntamenti skip its checks, so
    // it is cleared.
    gNumErrore = 0;
}
