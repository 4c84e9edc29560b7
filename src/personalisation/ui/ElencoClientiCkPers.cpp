/*
 * Runs the client list of the limits analysis: a grid panel laid over the parent, a strip of
 * counters and arrows, and a group of filters and check boxes. Rows come from one SQL statement
 * into m_modello, pass through the m_stile colouring proxy and reach the view, while the
 * navigation code reads the same model through sorgente(). The current client is the global
 * gCodCliente, and m_posizione holds its place in the loaded rows. A move picks a row, sets
 * gCodCliente, calls the hooks in m_ganci to show and analyse the client, then works out the
 * position and the arrows again. carica() has to run first, because it sets the ticks, the order
 * and the counts that the other routines read.
 */
#include "personalisation/ui/ElencoClientiCkPers.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Griglie.h"
#include "app/ui/Gstampe.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "platform/Messaggi.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/StileGriglia.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSezione = QStringLiteral("PARAMETRI");
const QColor kRossoScuro(128, 0, 0);
const QColor kBluScuro(0, 0, 128);

// The grid columns of the flags, kind by kind (CliOut0 is column 10, CliOut4 column 6).
int colonnaFlag(int tipo) { return 10 - tipo; }

// The list's rows as the query reads them; the difference and the figure shown as the analysis
// grids show them.
class ModelloElencoClienti : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        // Roles other than DisplayRole pass unchanged. data() without a role asks for DisplayRole,
        // so the values sorgente() hands to the navigation code have gone through
        // ValoreFiguraAnalisi too, not just those on screen.
        const QVariant v = QSqlQueryModel::data(i, ruolo);
        if (ruolo != Qt::DisplayRole || !i.isValid()) return v;
        return ValoreFiguraAnalisi(record().fieldName(i.column()), v);
    }
};

} // namespace

ElencoClientiCkPers::ElencoClientiCkPers(GriglieAnalisi* griglie, bool rendimento, QWidget* parent)
    : QWidget(parent), m_griglie(griglie), m_rendimento(rendimento)
{
    // This widget stays hidden and works as a controller. The three parts built next are children
    // of parentWidget(), not of this object, so hiding it does not hide them.
    hide();
    creaPannello();
    creaContatori();
    creaParametri();
}

void ElencoClientiCkPers::creaPannello()
{
    // Owned by the parent widget and hidden until apri(). The row colouring callback set up below
    // reads the check boxes, which creaParametri() makes later, so it must not run before the
    // constructor has finished.
    m_pannello = new QWidget(parentWidget());
    m_pannello->setObjectName(QStringLiteral("PctGrdCli"));
    m_pannello->setAutoFillBackground(true);
    m_pannello->hide();
    auto* l = new QVBoxLayout(m_pannello);
    l->setContentsMargins(PixelDaTwips(30), 0, PixelDaTwips(30), 0);
    l->setSpacing(0);
    auto* testa = new QHBoxLayout;
    m_lbAllloc = new QLabel(QStringLiteral("ALC"), m_pannello);
    m_lbAllloc->setObjectName(QStringLiteral("lbAllloc"));
    m_lbAllloc->setStyleSheet(QStringLiteral("background: rgb(255,231,231); font-weight: bold;"));
    m_lbAllloc->setAlignment(Qt::AlignCenter);
    m_lbAllloc->hide();
    m_lbAlcPrf = new QLabel(m_rendimento ? QStringLiteral("ADEG") : QStringLiteral("PRFM"), m_pannello);
    m_lbAlcPrf->setObjectName(QStringLiteral("lbAlcPrf"));
    m_lbAlcPrf->setStyleSheet(QStringLiteral("background: rgb(224,255,224); font-weight: bold;"));
    m_lbAlcPrf->setAlignment(Qt::AlignCenter);
    const char* nomi[2] = {"CHI&UDI ELENCO", "&STAMPA"};
    for (int i = 0; i < 2; ++i) {
        m_cmd[size_t(i)] = new QPushButton(QString::fromLatin1(nomi[i]), m_pannello);
        Schermata::nomina(m_cmd[size_t(i)], QStringLiteral("cmdGrdCli"), i);
        // Inside a dialog an auto-default button would take the Enter key, which the grid uses to
        // choose a client.
        m_cmd[size_t(i)]->setAutoDefault(false);
    }
    testa->addWidget(m_cmd[0]);
    testa->addWidget(m_cmd[1]);
    testa->addStretch(1);
    testa->addWidget(m_lbAllloc);
    testa->addWidget(m_lbAlcPrf);
    l->addLayout(testa);
    connect(m_cmd[0], &QPushButton::clicked, this, [this] { chiudi(true); });
    // The choice of print is made at each click: the hook is asked for the mode at that moment,
    // and without a hook the plain list is printed.
    connect(m_cmd[1], &QPushButton::clicked, this, [this] {
        if (m_ganci.scostamentoSaldo && m_ganci.scostamentoSaldo()) StampaMandatiNeiLimiti();
        else StampaElencoClienti();
    });

    m_griglia = new QTableView(m_pannello);
    m_griglia->setObjectName(QStringLiteral("TDBGridCli"));
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_modello = new ModelloElencoClienti(this);
    m_stile = new StileGriglia(this);
    // The view shows the proxy, but row numbers are exchanged directly between the view and
    // m_modello: selectRow() gets model rows and scegliDallaGriglia() reads the model at a view
    // row. The proxy must therefore keep the row order.
    m_stile->setSourceModel(m_modello);
    m_griglia->setModel(m_stile);
    // Flags are read through colonnaFlag(), so kind 0 comes from column 10 and kind 4 from column
    // 6. The ticks are read inside the callback rather than captured, so a changed box needs a
    // repaint and no new query.
    m_stile->impostaStileRiga([this](const QAbstractItemModel& m, int riga) {
        FlagElencoClienti f;
        for (int k = 0; k < kTipiSforamento; ++k) f[size_t(k)] = TestoCellaGriglia(m, riga, colonnaFlag(k));
        StileCellaGriglia s;
        s.testo = SforamentoSpuntato(f, spunte()) ? QColor(255, 0, 0) : QColor(0, 0, 0);
        return s;
    });
    // The shading matches the two labels above the grid: columns 6 and 7 (kinds 4 and 3) are pink
    // like lbAllloc, and columns 8 to 10 (kinds 2 to 0) are green like lbAlcPrf.
    m_stile->impostaStileCella([](const QAbstractItemModel&, int, int colonna) {
        StileCellaGriglia s;
        if (colonna == 0) s.sfondo = QColor(224, 224, 224);
        if (colonna == 6 || colonna == 7) s.sfondo = QColor(255, 231, 231);
        if (colonna >= 8 && colonna <= 10) s.sfondo = QColor(224, 255, 224);
        if (colonna >= 6 && colonna <= 10) s.grassetto = true;
        return s;
    });
    l->addWidget(m_griglia, 1);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 4);
    // Three objects are watched because Qt delivers keys and focus to the view itself, but mouse
    // presses to the viewports of the grid and of its header.
    m_griglia->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_griglia, &QTableView::doubleClicked, this, [this](const QModelIndex&) { scegliDallaGriglia(); });
}

void ElencoClientiCkPers::creaContatori()
{
    m_contatori = new QWidget(parentWidget());
    m_contatori->setObjectName(QStringLiteral("ContatoriElenco"));
    auto* l = new QHBoxLayout(m_contatori);
    l->setContentsMargins(0, 0, 0, 0);
    const QColor colori[3] = {kBluScuro, kRossoScuro, kBluScuro};
    for (int i = 0; i < 3; ++i) {
        auto* lb = new QLabel(QStringLiteral("0"), m_contatori);
        Schermata::nomina(lb, QStringLiteral("LbRec"), i);
        lb->setMinimumWidth(PixelDaTwips(500));
        lb->setAlignment(Qt::AlignCenter);
        lb->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(colori[i].name()));
        m_lbRec[size_t(i)] = lb;
    }
    // SbCli lies over the inner arrows of the two lying spins: only the left arrow of the first
    // and the right arrow of the second can be pressed.
    auto* spin = new QWidget(m_contatori);
    // The two lying spins fill the 52 pixels with four arrows of 13, starting at 0, 13, 26 and 39.
    // SbCli sits at 13 and is 26 wide, so it hides the second and third and leaves the outer ones
    // free.
    spin->setFixedSize(52, 22);
    for (int i = 0; i < 2; ++i) {
        auto* s = new SpinButton(Qt::Horizontal, spin);
        Schermata::nomina(s, QStringLiteral("SpinButton1"), i);
        s->frecciaGiu()->setFixedSize(13, 22);
        s->frecciaSu()->setFixedSize(13, 22);
        s->setGeometry(26 * i, 0, 26, 22);
        // Both spins are wired alike; which arrow stays uncovered decides that the first one goes
        // to the first client and the second one to the last.
        connect(s, &SpinButton::SpinUp, this, [this] { navigazione(MossaCliente::Ultimo); });
        connect(s, &SpinButton::SpinDown, this, [this] { navigazione(MossaCliente::Primo); });
        m_spin[size_t(i)] = s;
    }
    m_sbCli = new SpinButton(Qt::Vertical, spin);
    m_sbCli->setObjectName(QStringLiteral("SbCli"));
    m_sbCli->frecciaGiu()->setFixedSize(26, 11);
    m_sbCli->frecciaSu()->setFixedSize(26, 11);
    m_sbCli->setGeometry(13, 0, 26, 22);
    m_sbCli->raise();
    // Up means the next client and down the previous one, the same directions as Alt with the
    // arrow keys in tastoAlt().
    connect(m_sbCli, &SpinButton::SpinUp, this, [this] { navigazione(MossaCliente::Successivo); });
    connect(m_sbCli, &SpinButton::SpinDown, this, [this] { navigazione(MossaCliente::Precedente); });
    l->addWidget(m_lbRec[0]);
    l->addWidget(spin);
    l->addWidget(m_lbRec[1]);
    l->addWidget(m_lbRec[2]);
    l->addStretch(1);
}

void ElencoClientiCkPers::creaParametri()
{
    m_parametri = new QWidget(parentWidget());
    m_parametri->setObjectName(QStringLiteral("ParametriElenco"));
    auto* l = new QVBoxLayout(m_parametri);
    l->setContentsMargins(0, 0, 0, 0);
    auto* filtro = new QHBoxLayout;
    const char* opzioni[2] = {"Solo oltre i limiti", "Tutti"};
    for (int i = 0; i < 2; ++i) {
        m_optCli[size_t(i)] = new QRadioButton(QString::fromLatin1(opzioni[i]), m_parametri);
        Schermata::nomina(m_optCli[size_t(i)], QStringLiteral("optCli"), i);
        filtro->addWidget(m_optCli[size_t(i)]);
        // clicked comes from the user and not from setChecked(), so code that changes the option
        // must call optCliClick() itself, as CaricaElencoClienti() does. soloOltre() looks at
        // button 0 alone and relies on the two buttons excluding each other.
        connect(m_optCli[size_t(i)], &QRadioButton::clicked, this, [this] { optCliClick(); });
    }
    m_optCli[1]->setChecked(true);
    m_optCli[0]->hide();
    // Each control as wide as its text: a click beside the text is no click on it.
    filtro->addStretch(1);
    l->addLayout(filtro);
    auto* spunte = new QHBoxLayout;
    spunte->addWidget(new QLabel(QStringLiteral("Controllo su:"), m_parametri));
    const char* caselle[kTipiSforamento] = {"Mandati", "Gruppi", "Saldo", "M", "G"};
    for (int i = 0; i < kTipiSforamento; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(caselle[i]), m_parametri);
        Schermata::nomina(c, QStringLiteral("chkCheCK"), i);
        c->setChecked(true);
        // Kinds 3 and 4 are not offered to the user here: their boxes start hidden and unticked,
        // and impostaAllocazione() sets them from code.
        if (i >= 3) {
            c->setChecked(false);
            c->hide();
        }
        spunte->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, i] { chkCheCKClick(i); });
        m_chk[size_t(i)] = c;
    }
    spunte->addStretch(1);
    l->addLayout(spunte);
    auto* marriage = new QHBoxLayout;
    m_check1 = new QCheckBox(QStringLiteral("Marriage"), m_parametri);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setChecked(true);
    connect(m_check1, &QCheckBox::clicked, this, [this] { check1Click(); });
    marriage->addWidget(m_check1);
    marriage->addStretch(1);
    l->addLayout(marriage);
}

// Swaps the controls built here for ones the caller already has. The pointers must not be null,
// and the new controls stay where the caller placed them. Call it once, since another call would
// delete the controls installed by the first.
void ElencoClientiCkPers::usaControlli(const std::array<QLabel*, 3>& lbRec, const std::array<QRadioButton*, 2>& optCli,
                                       const std::array<QCheckBox*, kTipiSforamento>& chkCheCK, QCheckBox* check1)
{
    for (int i = 0; i < 3; ++i) {
        // The style has to be copied before the old label is deleted. It is the one thing carried
        // over: texts and ticks remain those of the given controls until carica() and the counting
        // set them.
        lbRec[size_t(i)]->setStyleSheet(m_lbRec[size_t(i)]->styleSheet());
        delete m_lbRec[size_t(i)];
        m_lbRec[size_t(i)] = lbRec[size_t(i)];
    }
    for (int i = 0; i < 2; ++i) {
        delete m_optCli[size_t(i)];
        m_optCli[size_t(i)] = optCli[size_t(i)];
        // The old connections vanish with the deleted buttons, so the new ones must be wired again
        // to the same handlers.
        connect(m_optCli[size_t(i)], &QRadioButton::clicked, this, [this] { optCliClick(); });
    }
    for (int i = 0; i < kTipiSforamento; ++i) {
        delete m_chk[size_t(i)];
        m_chk[size_t(i)] = chkCheCK[size_t(i)];
        connect(m_chk[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkCheCKClick(i); });
    }
    delete m_check1;
    m_check1 = check1;
    connect(m_check1, &QCheckBox::clicked, this, [this] { check1Click(); });
}

// ---- State -----------------------------------------------------------------------------------

SpunteControllo ElencoClientiCkPers::spunte() const
{
    // The index is the kind of excess, the same one used for the flags of a row, so the ticks and
    // the flags can be compared place by place.
    SpunteControllo s{};
    for (int k = 0; k < kTipiSforamento; ++k) s[size_t(k)] = m_chk[size_t(k)]->isChecked();
    return s;
}

bool ElencoClientiCkPers::soloOltre() const { return m_optCli[0]->isChecked(); }

bool ElencoClientiCkPers::aperto() const { return m_pannello->isVisible(); }

SorgenteElencoClienti ElencoClientiCkPers::sorgente() const
{
    // The functions capture this and read m_modello when called, so they must not outlive this
    // object, and after a new query they give the new rows. Row numbers start at 0 and must be
    // below righe().
    SorgenteElencoClienti s;
    s.righe = [this] { return m_modello->rowCount(); };
    s.riga = [this](int i) {
        RigaElencoClienti r;
        r.codice = InteroDaValore(m_modello->index(i, 0).data());
        r.ragioneSociale = m_modello->index(i, 1).data().toString();
        for (int k = 0; k < kTipiSforamento; ++k) r.flag[size_t(k)] = m_modello->index(i, colonnaFlag(k)).data().toString();
        return r;
    };
    return s;
}

void ElencoClientiCkPers::saltaControllo(bool si) const
{
    if (m_ganci.saltaControllo) m_ganci.saltaControllo(si);
}

// ---- Load ------------------------------------------------------------------------------------

void ElencoClientiCkPers::carica()
{
    // While this is set, optCliClick() and chkCheCKClick() return at once, so restoring the
    // controls neither writes settings nor starts an analysis.
    m_caricamento = true;
    for (int i = 0; i < 3; ++i) {
        const QString v = LeggiIni(gIniProgramma, kSezione, QStringLiteral("CHKPERS%1").arg(i)).trimmed();
        // An entry that is missing or blank counts as ticked, and so does S in either case;
        // another text leaves the box unticked.
        m_chk[size_t(i)]->setChecked(v.isEmpty() || v.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    }
    m_optCli[1]->setChecked(true);
    m_optCli[0]->hide();
    m_soloOltreVisibile = false;
    m_ordine = OrdineElencoClienti{};
    // Column 1 with the left button is noted as the order in force, so a left press on that header
    // straight after loading does nothing, while a right press sorts it in descending order.
    m_ultimaColonna = 1;
    m_ultimoPulsante = Qt::LeftButton;
    m_caricamento = false;
    FiltraElencoClienti();
    // The stored list is tried first and built again only when it gives no rows. Counting comes
    // last because it also refreshes the arrows, which need the row count and the cleared
    // position.
    if (m_modello->rowCount() == 0) CaricaElencoClienti();
    m_posizione = {};
    ContaClientiOltreLimiti();
}

// ---- The routines ----------------------------------------------------------------------------

void ElencoClientiCkPers::CaricaElencoClienti()
{
    m_posizione = {};
    // The global function of the same name rebuilds the list. A failure is reported but does not
    // stop the routine: the grid is read again in either case.
    const EsitoDb e = ::CaricaElencoClienti();
    if (!e.ok)
        MsgBox(QStringLiteral("ERRORE NELLA CREAZIONE DELL'ELENCO CLIENTI: ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // The full list must be showing after a rebuild. If the filter was on, setChecked() alone
    // would not query again, so the click handler is called; it also moves to the first client.
    // Otherwise the query is enough and no client is loaded.
    if (!m_optCli[1]->isChecked()) {
        m_optCli[1]->setChecked(true);
        optCliClick();
    } else {
        FiltraElencoClienti();
    }
}

void ElencoClientiCkPers::FiltraElencoClienti()
{
    // A new statement resets the header: the columns keep their widths and what is hidden.
    std::array<int, kColonneElencoClienti> larghezze{};
    std::array<bool, kColonneElencoClienti> nascoste{};
    // False while the model has no full set of columns, as before the first query; there are then
    // no widths worth saving.
    const bool conColonne = m_modello->columnCount() == kColonneElencoClienti;
    for (int c = 0; conColonne && c < kColonneElencoClienti; ++c) {
        larghezze[size_t(c)] = m_griglia->columnWidth(c);
        nascoste[size_t(c)] = m_griglia->isColumnHidden(c);
    }
    // Of the boxes, only number 3 shapes the statement; the others act through colours and counts.
    // The loop further down fetches the remaining rows, because QSqlQueryModel may load them in
    // blocks of 256, and rowCount() has to be the real length for positions and moves.
    m_modello->setQuery(SqlElencoClienti(soloOltre(), m_chk[3]->isChecked(), m_ordine), Workspace::predefinito().connessione());
    for (int c = 0; conColonne && c < kColonneElencoClienti; ++c) {
        m_griglia->setColumnHidden(c, nascoste[size_t(c)]);
        // A hidden column reports width 0, which must not be put back as a real width.
        if (!nascoste[size_t(c)] && larghezze[size_t(c)] > 0) m_griglia->setColumnWidth(c, larghezze[size_t(c)]);
    }
    while (m_modello->canFetchMore()) m_modello->fetchMore();
    m_lbRec[0]->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;")
                                  .arg((soloOltre() ? kRossoScuro : kBluScuro).name()));
    for (int c = 0; c < kColonneElencoClienti; ++c)
        m_modello->setHeaderData(c, Qt::Horizontal, TitoliElencoClienti().at(c));
    // Done once, and only when a query has delivered the expected columns. If the first one fails
    // the flag stays false and a later call sets the widths; after that, the user's own widths are
    // kept.
    if (!m_colonneImpostate && m_modello->columnCount() == kColonneElencoClienti) {
        // Starting widths in twips; from there each column grows to its caption and values.
        const int larghezze[kColonneElencoClienti] = {800, 3000, 2600, 600, 400, 2000, 300, 300, 300, 300,
                                                      300, 200, 1300, 1300, 1300, 700, 900, 900, 300};
        for (int c = 0; c < kColonneElencoClienti; ++c) m_griglia->setColumnWidth(c, PixelDaTwips(larghezze[c]));
        AdattaColonneGriglia(m_griglia);
        m_colonneImpostate = true;
    }
}

void ElencoClientiCkPers::ContaClientiOltreLimiti()
{
    // The grids learn which checks are on, and are laid out again, before the clients are counted
    // with the same ticks.
    if (m_griglie) m_griglie->impostaGriglieControllate(m_chk[0]->isChecked(), m_chk[1]->isChecked(), m_chk[2]->isChecked());
    if (m_ganci.disponiGriglie) m_ganci.disponiGriglie();
    m_conteggio = ::ContaClientiOltreLimiti(spunte());
    m_lbRec[1]->setText(QString::number(m_conteggio.oltre));
    m_lbRec[2]->setText(QString::number(m_conteggio.totale));
    // The earlier state goes into the decision along with the new count. It is kept in its own
    // field because isVisible() on the button would also be false whenever a parent is hidden.
    m_soloOltreVisibile = SoloOltreVisibile(m_conteggio, m_soloOltreVisibile);
    m_optCli[0]->setVisible(m_soloOltreVisibile);
    AggiornaNavigazione();
}

void ElencoClientiCkPers::PosizioneCliente()
{
    // Looks up gCodCliente in the loaded rows. posizione is the number shown to the user and riga
    // the row to select. With an empty list no row is below rowCount(), so the selection is
    // cleared.
    m_posizione = ::PosizioneCliente(sorgente(), gCodCliente);
    m_lbRec[0]->setText(QString::number(m_posizione.posizione));
    if (m_posizione.riga < m_modello->rowCount()) m_griglia->selectRow(m_posizione.riga);
    else m_griglia->clearSelection();
}

void ElencoClientiCkPers::DalPrimoCliente()
{
    m_posizione = {};
    if (m_modello->rowCount() > 0) {
        // Marks the first row as position 1 without touching gCodCliente or calling the hooks, so
        // no client is loaded or analysed.
        m_posizione.posizione = 1;
        m_griglia->selectRow(0);
    } else {
        m_griglia->clearSelection();
    }
    m_lbRec[0]->setText(QString::number(m_posizione.posizione));
    AggiornaNavigazione();
}

void ElencoClientiCkPers::AggiornaNavigazione()
{
    const NavigazioneElencoClienti n =
        ::AggiornaNavigazione(m_posizione.posizione, m_modello->rowCount(), m_conteggio.totale);
    m_sbCli->setVisible(n.sbCli);
    m_sbCli->setEnabled(true);
    m_sbCli->raise();
    m_spin[0]->setVisible(n.spinPrimo);
    m_spin[1]->setVisible(n.spinUltimo);
}

void ElencoClientiCkPers::SpostaCliente(MossaCliente mossa)
{
    if (m_conteggio.totale > 0) {
        const int riga = RigaDellaMossa(sorgente(), mossa, m_posizione.riga, gCodCliente > 0, soloOltre(), spunte());
        QString nome;
        // A row outside the list leaves gCodCliente and m_nomeCliente as they were, so the client
        // already current is shown and analysed again.
        if (riga >= 0 && riga < m_modello->rowCount()) {
            m_posizione.riga = riga;
            const RigaElencoClienti r = sorgente().riga(riga);
            gCodCliente = r.codice;
            m_nomeCliente = r.ragioneSociale;
        }
        nome = m_nomeCliente.trimmed();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // gCodCliente is already set when the hooks run. The client is shown first, then analysed,
        // and the position is then looked up by code, which replaces the row stored above.
        if (m_ganci.mostraCliente) m_ganci.mostraCliente(gCodCliente, nome);
        if (m_ganci.analizza) m_ganci.analizza();
        PosizioneCliente();
        QApplication::restoreOverrideCursor();
        AggiornaNavigazione();
    } else {
        AggiornaNavigazione();
    }
    // Ends the skip that navigazione() or apri() switched on, also when there are no clients to
    // move through.
    saltaControllo(false);
    // The client menu is left alone while the list is open. Otherwise it appears only if the code
    // box holds a value above 0; without that hook it is hidden.
    if (!aperto() && m_ganci.mostraMenuCliente)
        m_ganci.mostraMenuCliente(m_ganci.codiceBox && m_ganci.codiceBox() > 0);
}

void ElencoClientiCkPers::navigazione(MossaCliente mossa)
{
    // The move starts from the code in the box, which may differ from the last client loaded.
    if (m_ganci.codiceBox) gCodCliente = m_ganci.codiceBox();
    saltaControllo(true);
    const bool passo = mossa == MossaCliente::Successivo || mossa == MossaCliente::Precedente;
    // A single step runs a whole analysis, so its arrows are disabled meanwhile. Jumps to the
    // first or last client leave them alone.
    if (passo) m_sbCli->setEnabled(false);
    SpostaCliente(mossa);
    if (passo) m_sbCli->setEnabled(true);
}

bool ElencoClientiCkPers::tastoAlt(int tasto)
{
    // With the list open the key is not taken, and false lets the caller treat it as usual. True
    // means the move has been made.
    if (aperto()) return false;
    switch (tasto) {
    case Qt::Key_Up: navigazione(MossaCliente::Successivo); return true;
    case Qt::Key_Down: navigazione(MossaCliente::Precedente); return true;
    case Qt::Key_Right: navigazione(MossaCliente::Ultimo); return true;
    case Qt::Key_Left: navigazione(MossaCliente::Primo); return true;
    default: return false;
    }
}

// ---- Events ----------------------------------------------------------------------------------

void ElencoClientiCkPers::optCliClick()
{
    if (m_caricamento) return;
    FiltraElencoClienti();
    // The old row number means nothing in the new list, so it returns to 0 before the move to the
    // first client, which also loads and analyses that client.
    m_posizione.riga = 0;
    SpostaCliente(MossaCliente::Primo);
}

void ElencoClientiCkPers::chkCheCKClick(int i)
{
    // Kinds 3 and 4 follow the allocation setting and are not stored. Kinds 0 to 2 are saved under
    // the keys that carica() reads back.
    if (i >= 3 || m_caricamento) return;
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("CHKPERS%1").arg(i),
              m_chk[size_t(i)]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    // The rows stay the same, since these ticks are not part of the statement; a repaint is enough
    // for the red rows, and then the counts follow.
    m_griglia->viewport()->update();
    ContaClientiOltreLimiti();
}

void ElencoClientiCkPers::check1Click()
{
    gMarriage = m_check1->isChecked();
    if (gCodCliente > 0) {
        // SpostaCliente() starts from m_posizione.riga, so the row of the current client is looked
        // up before asking for the same client again with the new gMarriage.
        PosizioneCliente();
        SpostaCliente(MossaCliente::Stesso);
    }
}

void ElencoClientiCkPers::scegliDallaGriglia()
{
    // When the program was started for a given client, no other can be chosen from the list.
    if (gClienteAvvio > 0) return;
    const QModelIndex i = m_griglia->currentIndex();
    if (!i.isValid()) return;
    bool numero = false;
    const qint32 codice = m_modello->index(i.row(), 0).data().toString().trimmed().toInt(&numero);
    // The flag tells a text that is not a number apart from a real code 0.
    if (!numero) return;
    // Must come before chiudi(), which looks up the position of gCodCliente and shows the client
    // menu only if it is above 0. The panel must in turn be closed before SpostaCliente(), which
    // skips the menu while it is open.
    gCodCliente = codice;
    chiudi(true);
    if (m_ganci.svuotaNome) m_ganci.svuotaNome();
    PosizioneCliente();
    SpostaCliente(MossaCliente::Stesso);
}

void ElencoClientiCkPers::premutaIntestazione(int colonna, Qt::MouseButton pulsante)
{
    // logicalIndexAt() gives -1 for a press beyond the last column.
    if (colonna < 0) return;
    if (colonna == m_ultimaColonna && pulsante == m_ultimoPulsante) return;
    const QString campo = CampoColonnaElencoClienti(colonna);
    // A column with no sort field keeps the previous field but still takes the new direction: left
    // button ascending, another button descending.
    if (!campo.isEmpty()) m_ordine.campo = campo;
    m_ordine.discendente = pulsante != Qt::LeftButton;
    FiltraElencoClienti();
    m_ultimaColonna = colonna;
    m_ultimoPulsante = pulsante;
}

bool ElencoClientiCkPers::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A press in the grid or its header ends the skip left on by apri(). The event still goes
        // on to Qt, so selecting rows and resizing columns keep working.
        saltaControllo(false);
        m_pulsante = m->button();
        if (o == m_griglia->horizontalHeader()->viewport())
            premutaIntestazione(m_griglia->horizontalHeader()->logicalIndexAt(m->position().toPoint()), m->button());
    } else if (o == m_griglia && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            scegliDallaGriglia();
            // Enter is consumed here, so the view does not handle it as well.
            return true;
        }
    } else if (o == m_griglia && e->type() == QEvent::FocusIn) {
        if (m_ganci.grigliaAttivata) m_ganci.grigliaAttivata();
    }
    return QWidget::eventFilter(o, e);
}

// ---- The panel -------------------------------------------------------------------------------

void ElencoClientiCkPers::apri()
{
    // Stays on while the list is open, until a mouse press in the grid or a move switches it off.
    saltaControllo(true);
    if (m_ganci.mostraMenuCliente) m_ganci.mostraMenuCliente(false);
    FiltraElencoClienti();
    // Needs the rows just read, since the position refers to them.
    PosizioneCliente();
    if (m_ganci.larghezzaPrincipale) m_ganci.larghezzaPrincipale(12250);
    m_lbAllloc->setVisible(m_griglie ? m_griglie->allocazioneEsposta() : m_chk[3]->isChecked());
    // The panel takes the parent's size as it is now; a later resize is not followed here.
    if (QWidget* p = m_pannello->parentWidget()) m_pannello->setGeometry(0, 0, p->width(), p->height());
    m_griglia->setMinimumHeight(0);
    if (m_griglie) m_griglie->impostaElencoClientiMostrato(true);
    if (m_ganci.elencoMostrato) m_ganci.elencoMostrato(true);
    m_pannello->show();
    m_pannello->raise();
}

void ElencoClientiCkPers::chiudi(bool completo)
{
    if (!aperto()) return;
    if (m_ganci.elencoMostrato) m_ganci.elencoMostrato(false);
    m_pannello->hide();
    if (m_griglie) {
        m_griglie->impostaElencoClientiMostrato(false);
        m_griglie->LarghezzaAnalisi();
        // The window shrinks back to what the grids need plus a margin of 450: a need of 9000
        // gives 9450. A result that does not fit within gLarghezzaSchermo leaves the width alone.
        const int w = m_griglie->larghezzaNecessaria() + 450;
        if (w < gLarghezzaSchermo && m_ganci.larghezzaPrincipale) m_ganci.larghezzaPrincipale(w);
    }
    PosizioneCliente();
    if (completo) {
        if (m_ganci.ridaiParametri) m_ganci.ridaiParametri();
        if (gCodCliente > 0 && m_ganci.mostraMenuCliente) m_ganci.mostraMenuCliente(true);
    }
}

void ElencoClientiCkPers::impostaAllocazione(bool esposta)
{
    // The boxes change without a count or a query. Box 3 is part of the statement, so the rows
    // follow at the next FiltraElencoClienti(). With the panel closed the label is left to apri().
    m_caricamento = true;
    m_chk[3]->setChecked(esposta);
    m_chk[4]->setChecked(esposta);
    m_caricamento = false;
    if (aperto()) m_lbAllloc->setVisible(esposta);
    m_griglia->viewport()->update();
}

void ElencoClientiCkPers::impostaScostamentoSaldo(bool si)
{
    m_caricamento = true;
    // The balance mode forces kinds 0 and 2 on and 1 off without writing them to the settings, so
    // leaving the mode can read the user's own ticks back. The counters keep their figures until
    // ContaClientiOltreLimiti() runs again.
    if (si) {
        m_chk[0]->setChecked(true);
        m_chk[1]->setChecked(false);
        m_chk[2]->setChecked(true);
    } else {
        for (int i = 0; i < 3; ++i) {
            const QString v = LeggiIni(gIniProgramma, kSezione, QStringLiteral("CHKPERS%1").arg(i)).trimmed();
            m_chk[size_t(i)]->setChecked(v.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
        }
    }
    m_caricamento = false;
    if (m_griglie) m_griglie->impostaGriglieControllate(m_chk[0]->isChecked(), m_chk[1]->isChecked(), m_chk[2]->isChecked());
}

// ---- The batch -------------------------------------------------------------------------------

void ElencoClientiCkPers::AnalisiAutomatica(QPushButton* annulla)
{
    if (annulla) annulla->show();
    // Cleared at the start, so an earlier cancel does not stop this run.
    m_annulla = false;
    const EsitoDb e = ::CaricaElencoClienti();
    if (!e.ok)
        MsgBox(QStringLiteral("ERRORE NELLA CREAZIONE DELL'ELENCO CLIENTI: ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
    FiltraElencoClienti();
    // The batch works with gCodCliente at 0, so the current client is kept here and put back at
    // the end.
    const qint32 prima = gCodCliente;
    if (m_griglie) m_griglie->hide();
    if (m_ganci.mostraMenuCliente) m_ganci.mostraMenuCliente(false);

    // AnalizzaTuttiClienti.
    if (m_ganci.mostraCliente) m_ganci.mostraCliente(0, QString());
    if (m_ganci.svuotaDataInizio) m_ganci.svuotaDataInizio();
    gCodCliente = 0;
    EsitoAnalisiTuttiClienti esito;
    // With no rows or no analysis state the batch is skipped, but the closing steps below still
    // run and batchFinito carries the empty result.
    if (m_modello->rowCount() > 0 && statoAnalisi) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Set for as long as the batch lasts. Events are processed between clients, so other
        // handlers can run in the middle of it.
        m_batch = true;
        statoAnalisi->inMemorizzazione = m_memorizza;
        esito = AnalizzaTuttiClienti(*statoAnalisi, m_check1->isChecked(), 2, fineBatch,
                                     [this](int conto, qint32 codice, const QString& nome) {
                                         // The window system's only turn: "&ANNULLA" is read here.
                                         QApplication::processEvents();
                                         // Checked right after the events, so a cancel already
                                         // pressed takes effect before this client is shown. False
                                         // asks the batch to stop.
                                         if (m_annulla) return false;
                                         if (m_ganci.mostraCliente) m_ganci.mostraCliente(codice, nome.trimmed());
                                         // The progress text, such as "12)  cliente: 345 - " and
                                         // the name, goes out only while the list is closed.
                                         if (!aperto() && m_ganci.avanzamento)
                                             m_ganci.avanzamento(QString::number(conto) + QStringLiteral(")  cliente: ") +
                                                                 QString::number(codice) + QStringLiteral(" - ") + nome);
                                         return true;
                                     });
        if (m_ganci.avanzamento) m_ganci.avanzamento(QString());
        m_batch = false;
        m_memorizza = false;
        gCodCliente = 0;
        m_posizione = {};
        // The analyses may have changed the excesses, so the counts and then the rows are read
        // again.
        ContaClientiOltreLimiti();
        FiltraElencoClienti();
        m_posizione.riga = 0;
        if (m_ganci.mostraMenuCliente) m_ganci.mostraMenuCliente(false);
        QApplication::restoreOverrideCursor();
    }
    // The request to store holds for one run, and is dropped even if the batch did not start.
    m_memorizza = false;
    if (annulla) annulla->hide();
    gCodCliente = prima;
    if (prima == 0) {
        if (m_ganci.mostraCliente) m_ganci.mostraCliente(0, QString());
        if (m_ganci.svuotaDataInizio) m_ganci.svuotaDataInizio();
    }
    // Failed and skipped clients are reported as one number, 2 and 3 giving 5, with a single error
    // text.
    if (esito.falliti + esito.saltati > 0)
        MsgBox(QStringLiteral("ANALISI NON RIUSCITA PER ") + QString::number(esito.falliti + esito.saltati) +
                   QStringLiteral(" CLIENTI: ") + esito.errore.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // Listeners get the result before the earlier client is analysed again. check1Click() does
    // that only if its code is above 0, and sets gMarriage from the box in any case.
    emit batchFinito(esito);
    check1Click();
}

// ---- Prints ----------------------------------------------------------------------------------

void ElencoClientiCkPers::StampaElencoClienti()
{
    // The print uses the same filter, ticks and order as the grid. If it cannot be filled,
    // gFileReport stays unchanged and nothing is printed.
    if (!RiempiStampaElencoClienti(soloOltre(), spunte(), m_ordine)) return;
    gFileReport = NomeFileReport(QStringLiteral("PersELEN"));
    Gstampe::Stampa();
}

void ElencoClientiCkPers::StampaMandatiNeiLimiti()
{
    // Stampa() takes no argument, so the report is named through the global beforehand. Unlike the
    // list print, nothing is filled here first.
    gFileReport = QStringLiteral("CkScSald.rpt");
    Gstampe::Stampa();
}
