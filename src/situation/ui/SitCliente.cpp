/*
 * Shows one client's mandates valued over a period, and opens the prints, exports and other
 * screens that start from that client. Leaving a box runs focusLasciato; a new client or a changed
 * period goes through ElaboraSituazione, which has the movements extracted into a working table,
 * values them and lets hooks fill the grid. The engines see only m_stato, so statoDaiBox comes
 * before a run and boxDalloStato after it. Dialogs exchange data through globals such as
 * gCodCliente, gDataDa, gDataA and gNumErrore, which are set before a screen is shown and put
 * right when it closes. Two flags, saltaElaborazione and gSaltaControllo, suppress the check of a
 * box that loses the focus to a button or a dialog.
 */
#include "situation/ui/SitCliente.h"

#include "agenda/Interventi.h"
#include "agenda/ui/EleAppun.h"
#include "agenda/ui/EleVisit.h"
#include "agenda/ui/GesVisit.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "agenda/ui/InsAzion.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/ProgrammiEsterni.h"
#include "platform/ui/FlexGrid.h"
#include "app/RigaComando.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/EspMonB.h"
#include "app/ui/Gstampe.h"
#include "pensions/ui/CopiaMan.h"
#include "pensions/ui/CopiaMov.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/ControlliCliente.h"
#include "clients/Clienti.h"
#include "clients/Layout.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/EleCli.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/GesTipEC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "pensions/ui/Pensioni.h"
#include "market/ui/GesIndici.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"
#include "situation/CaricamentoSituazione.h"
#include "situation/EstrazioneSituazione.h"
#include "situation/FotografiaVisita.h"
#include "situation/StampeInteressiMandati.h"
#include "situation/EstrattoConto.h"
#include "situation/EsportazioniSituazione.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/FoglioSaldi.h"
#include "situation/ui/PannelloEsporta.h"
#include "situation/ui/ProdExpo.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/Situazione.h"
#include "situation/GrigliaSituazione.h"
#include "situation/SituazioneGruppo.h"
#include "situation/ValutazioneSituazione.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "situation/ui/MemoriaSituazione.h"
#include "situation/ui/ErroriClienteSituazione.h"
#include "situation/ui/SitAnnua.h"
#include "situation/ui/SitCliSt.h"

#include <QAction>
#include <QCoreApplication>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Serves both as the key the screen is registered under and as its object name. It must stay above
// the registration further down: objects of one source file are initialised in the order they are
// written.
const QString kChiave = QStringLiteral("SitCliente");
const QString kChiaveElencoSituazione = kChiaveLayoutSituazione;
// carica picks between the two titles: this one when the opener passed a client, the plain one
// when the screen starts empty.
const QString kTitoloDaAltra = QStringLiteral("SIT.MANDATI  (da altra funzione)");
const QString kTitoloProprio = QStringLiteral("SIT. MANDATI");
// Interventions shown at most before the grid scrolls.
constexpr int kRigheInterventi = 4;

// The boxes after the header's eight: the last visit's day, month and year.
const QString kMessaggiVisita[3] = {
    QStringLiteral("GIORNO ULTIMA VISITA ERRATO"),
    QStringLiteral("MESE ULTIMA VISITA ERRATO"),
    QStringLiteral("DATA ULTIMA VISITA ERRATA"),
};
// The box the focus goes back to after each error.
constexpr int kRitornoErrore[12] = {0, 1, 2, 3, 3, 3, 6, 6, 6, 9, 9, 9};

// The colour number keeps red in its lowest byte, then green, then blue. So 255 gives pure red,
// and 16711680 (255 times 65536) gives pure blue.
QColor coloreRgb(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Day, month, year boxes as one date; 0 when they make none.
int dataBox(QLineEdit* g, QLineEdit* m, QLineEdit* a)
{
    // Each part is trimmed because a box may hold a single space: PulisciSituazione and
    // mostraErroreCampo write one in place of an empty text.
    return DataDaTesto(g->text().trimmed() + QLatin1Char('/') + m->text().trimmed() + QLatin1Char('/') +
                       a->text().trimmed());
}

// Tells a date not given from a wrong one, which dataBox cannot do as it returns 0 for both. The
// checks of the start and valuation dates accept the first and refuse the second.
bool vuoti(QLineEdit* g, QLineEdit* m, QLineEdit* a)
{
    return g->text().trimmed().isEmpty() && m->text().trimmed().isEmpty() && a->text().trimmed().isEmpty();
}

// Writes a two-digit year, for captions only: 5 March 2024 becomes 05/03/24.
QString dataBreve(int data)
{
    return DaDataOle(data).toString(QStringLiteral("dd/MM/yy"));
}

int oggi()
{
    return DataOle(Oggi());
}

// Registers the screen while the program's static objects are built. The function given here
// creates a screen only when it is called, and the constant itself is never read.
const bool registrata = RegistraSchermata(kChiave, [] { return new SitCliente; });

} // namespace

// The order matters. The controls come first because the menu, the hooks and the grid use them;
// both panels must exist before carica, which writes the export parameters into the export panel;
// the grid takes its layout last, after carica has opened the layouts.
SitCliente::SitCliente(QWidget* parent) : Schermata(parent)
{
    setObjectName(kChiave);
    setWindowTitle(kTitoloProprio);
    creaControlli();
    creaMenu();
    impostaGanci();
    collegaGriglia();
    // The panel is a child of the screen and not of m_pctBase. A disabled widget disables its
    // children too, so a panel inside the base would go dead as soon as the base is disabled under
    // it.
    m_pannelloStampe = new PannelloStampe(this);
    m_pannelloStampe->move(PixelDaTwips(1500), PixelDaTwips(1500));
    m_pannelloStampe->impostaBase(m_pctBase);
    // A client print uses the grid as it stands. The group and pairing prints value each member
    // anew and ask before each statement, so they change the client in the boxes.
    m_pannelloStampe->impostaStampa([this](int genere) {
        if (genere == PannelloStampe::Cliente)
            StampaEstrattoConto();
        else if (genere == PannelloStampe::Gruppo || genere == PannelloStampe::Abbinati)
            StampaPerComponenti(genere);
        else if (genere == PannelloStampe::BuoniCattivi)
            StampaBuoniCattivi();
    });
    aggiungiPannello(m_pannelloStampe, true);
    m_pannelloEsporta = new PannelloEsporta(this);
    m_pannelloEsporta->move(PixelDaTwips(1500), PixelDaTwips(1500));
    m_pannelloEsporta->impostaComando(0, [this] { ChiudiPannelloEsporta(); });
    m_pannelloEsporta->impostaComando(1, [this] { EsportaSaldi(m_parametriEsportazione.estensione); });
    // The panel is opened again after the settings screen closes because ApriPannelloEsporta reads
    // the parameters afresh; the file and type on the panel then follow them.
    m_pannelloEsporta->impostaComando(2, [this] {
        ProdExpo impostazioni(this);
        MostraModale(&impostazioni);
        ApriPannelloEsporta();
    });
    m_pannelloEsporta->impostaComando(3, [this] { CalcolaRendimento(); });
    m_pannelloEsporta->impostaTipo([this](bool xls) {
        ScegliEstensioneEsportazione(m_parametriEsportazione, xls);
        m_pannelloEsporta->lbFilxls()->setText(m_parametriEsportazione.percorso());
    });
    m_pannelloEsporta->impostaSceltaFile([this] { ScegliFileEsportazione(); });
    aggiungiPannello(m_pannelloEsporta, true);
    // Lets a valuation start the average-yield calculation by itself. CalcolaRendimento tells that
    // case from a request by the user through rendimentoMedioDaCalcolare.
    m_stato.ganci.calcolaRendimentoMedio = [this] { CalcolaRendimento(); };
    carica();
    m_griglia->ApplicaLayoutSituazione();
}

SitCliente::~SitCliente() = default;

// ---- Controls ---------------------------------------------------------------------------------

void SitCliente::creaControlli()
{
    // Everything that must go dead while a panel is open lives in m_pctBase. The boxes are
    // numbered from 1: 1 the client code, 2 the name, 3 to 5 the start date, 6 to 8 the valuation
    // date, 9 to 11 the last visit. Entry 0 of m_txt is not used, and campoCorrente 0 stands for
    // the net/gross list.
    auto* esterno = new QVBoxLayout(this);
    esterno->setContentsMargins(4, 4, 4, 4);
    m_barra = new QMenuBar(this);
    m_barra->setObjectName(QStringLiteral("MenuSitCliente"));
    esterno->setMenuBar(m_barra);

    m_pctBase = new QWidget(this);
    m_pctBase->setObjectName(QStringLiteral("pctBase"));
    esterno->addWidget(m_pctBase, 1);
    auto* base = new QVBoxLayout(m_pctBase);
    base->setContentsMargins(0, 0, 0, 0);

    auto etichetta = [this](const QString& nome, const QString& testo) {
        auto* l = new QLabel(testo, m_pctBase);
        l->setObjectName(nome);
        return l;
    };
    // Creates a box and files it in m_txt under its number. Boxes 1 to 11 must have been made
    // before the loop that installs their filters and checks, since that loop uses the pointers
    // untested.
    auto box = [this](int i, int lunghezza, int twips) {
        auto* b = new QLineEdit(m_pctBase);
        Schermata::nomina(b, QStringLiteral("Txt"), i);
        b->setMaxLength(lunghezza);
        b->setFixedWidth(PixelDaTwips(twips));
        m_txt[i] = b;
        return b;
    };

    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(etichetta(QStringLiteral("Label1"), QStringLiteral("Cliente")));
    riga1->addWidget(box(1, 7, 900));
    riga1->addWidget(box(2, 35, 4000));
    riga1->addWidget(etichetta(QStringLiteral("Label2"), QStringLiteral(" abbin.   gruppo")));
    m_lbAbbin = etichetta(QStringLiteral("LbAbbin"), QString());
    m_lbAbbin->setMinimumWidth(PixelDaTwips(500));
    m_lbTeam = etichetta(QStringLiteral("lbTeam"), QString());
    m_lbTeam->setMinimumWidth(PixelDaTwips(500));
    riga1->addWidget(m_lbAbbin);
    riga1->addWidget(m_lbTeam);
    m_cmdSquad = new QPushButton(QStringLiteral("squadra"), m_pctBase);
    m_cmdSquad->setObjectName(QStringLiteral("cmdSquad"));
    riga1->addWidget(m_cmdSquad);
    m_cmdEspSaldi = new QPushButton(QStringLiteral("&ESPORTA"), m_pctBase);
    m_cmdEspSaldi->setObjectName(QStringLiteral("cmdEspSaldi"));
    riga1->addWidget(m_cmdEspSaldi);
    riga1->addStretch(1);
    m_cmdRp = new QPushButton(QStringLiteral("&USCITA"), m_pctBase);
    m_cmdRp->setObjectName(QStringLiteral("CmdRp"));
    riga1->addWidget(m_cmdRp);
    base->addLayout(riga1);

    auto* riga2 = new QHBoxLayout;
    auto calendarioBtn = [this](int i) {
        auto* b = new QPushButton(QStringLiteral(">"), m_pctBase);
        Schermata::nomina(b, QStringLiteral("cmdData"), i);
        b->setFixedWidth(PixelDaTwips(300));
        // The button never takes the focus, so a click leaves it in the box being typed.
        // calendario finds its three boxes from the button's index.
        b->setFocusPolicy(Qt::NoFocus);
        m_cmdData[i] = b;
        return b;
    };
    riga2->addWidget(etichetta(QStringLiteral("Label3"), QStringLiteral("Dal ")));
    riga2->addWidget(box(3, 2, 400));
    riga2->addWidget(box(4, 2, 400));
    riga2->addWidget(box(5, 4, 600));
    riga2->addWidget(calendarioBtn(0));
    riga2->addWidget(etichetta(QStringLiteral("Label4"), QStringLiteral("al ")));
    riga2->addWidget(box(6, 2, 400));
    riga2->addWidget(box(7, 2, 400));
    riga2->addWidget(box(8, 4, 600));
    riga2->addWidget(calendarioBtn(1));
    riga2->addSpacing(PixelDaTwips(200));
    riga2->addWidget(etichetta(QStringLiteral("Label5"), QStringLiteral("Ultima visita")));
    m_chkVisita = new QCheckBox(m_pctBase);
    m_chkVisita->setObjectName(QStringLiteral("chkVisita"));
    riga2->addWidget(m_chkVisita);
    riga2->addWidget(box(9, 2, 400));
    riga2->addWidget(box(10, 2, 400));
    riga2->addWidget(box(11, 4, 600));
    riga2->addWidget(calendarioBtn(2));
    m_cmdVisite = new QPushButton(QStringLiteral("?"), m_pctBase);
    m_cmdVisite->setObjectName(QStringLiteral("cmdVisite"));
    m_cmdVisite->setFixedWidth(PixelDaTwips(300));
    riga2->addWidget(m_cmdVisite);
    riga2->addSpacing(PixelDaTwips(200));
    m_checkClose = new QCheckBox(QStringLiteral("chiusi"), m_pctBase);
    m_checkClose->setObjectName(QStringLiteral("CheckClose"));
    riga2->addWidget(m_checkClose);
    m_chkMarry = new QCheckBox(QStringLiteral("marriage"), m_pctBase);
    m_chkMarry->setObjectName(QStringLiteral("chkMarry"));
    riga2->addWidget(m_chkMarry);
    m_combo1 = new QComboBox(m_pctBase);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    riga2->addWidget(m_combo1);
    riga2->addStretch(1);
    base->addLayout(riga2);

    m_tdbGrid1 = new QTableView(m_pctBase);
    m_tdbGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_tdbGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tdbGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tdbGrid1->verticalHeader()->hide();
    m_tdbGrid1->horizontalHeader()->hide();
    m_tdbGrid1->setMaximumWidth(PixelDaTwips(900 + 3300 + 1000 + 400));
    m_interventi = new QSqlQueryModel(this);
    m_stileInterventi = new StileGriglia(this);
    m_stileInterventi->setSourceModel(m_interventi);
    // The row's text colour is read from column 2 of the query. That column is hidden in the view
    // but still in the model, so the query must go on returning it in this place.
    m_stileInterventi->impostaStileRiga([](const QAbstractItemModel& m, int riga) {
        StileCellaGriglia st;
        st.testo = coloreRgb(quint32(m.index(riga, 2).data().toLongLong()));
        return st;
    });
    m_tdbGrid1->setModel(m_stileInterventi);
    m_tdbGrid1->hide();
    base->addWidget(m_tdbGrid1);

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), m_pctBase);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont grassetto = m_msgAspetta->font();
    grassetto.setBold(true);
    m_msgAspetta->setFont(grassetto);
    m_msgAspetta->hide();
    base->addWidget(m_msgAspetta);

    // The situation grid goes here.
    m_postoGriglia = new QFrame(m_pctBase);
    m_postoGriglia->setObjectName(QStringLiteral("postoGriglia"));
    auto* posto = new QVBoxLayout(m_postoGriglia);
    posto->setContentsMargins(0, 0, 0, 0);
    m_postoGriglia->hide();
    base->addWidget(m_postoGriglia, 1);

    // The joint holders' list: a panel over the screen, which disables the base while open.
    m_pctSquad = new QFrame(this);
    m_pctSquad->setObjectName(QStringLiteral("pctSquad"));
    m_pctSquad->setFrameShape(QFrame::Panel);
    m_pctSquad->setFrameShadow(QFrame::Raised);
    m_pctSquad->setAutoFillBackground(true);
    auto* squadra = new QVBoxLayout(m_pctSquad);
    auto* titoloSquadra = new QLabel(QStringLiteral("ELENCO CLIENTI PER SQUADRA"), m_pctSquad);
    titoloSquadra->setObjectName(QStringLiteral("lbSquad"));
    squadra->addWidget(titoloSquadra);
    m_listSquad = new QListWidget(m_pctSquad);
    m_listSquad->setObjectName(QStringLiteral("ListSquad"));
    squadra->addWidget(m_listSquad);
    m_pctSquad->resize(PixelDaTwips(4800), PixelDaTwips(2400));
    m_pctSquad->hide();
    base->addStretch(0);

    // Wires each box three ways: the event filter reports the focus coming in, registraControllo
    // supplies the check for when it goes out, and typing moves on by itself once the box is full.
    // textEdited is sent for the user's typing and not for setText, so text written by the program
    // does not move the focus.
    for (int i = 1; i <= 11; ++i) {
        QLineEdit* b = m_txt[i];
        b->installEventFilter(this);
        registraControllo(b, [this, i] { return focusLasciato(i); });
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_stato.inAggiornamento) TabSeCampoPieno(b);
        });
    }
    ImpostaRicerca(m_txt[1], [this] { apriRicercaCampo(); });

    // Only these buttons skip the check of the box being left when pressed; the options and the
    // list have the box checked first.
    impostaSaltoSuPressione(false);
    for (QPushButton* b : {m_cmdRp, m_cmdSquad, m_cmdVisite, m_cmdData[0], m_cmdData[1], m_cmdData[2]}) {
        impostaSaltoSuPressione(b, true);
        // The filter is needed besides the skip set above: eventFilter raises saltaElaborazione or
        // gSaltaControllo on the press, before the click handler runs.
        b->installEventFilter(this);
    }
    m_combo1->installEventFilter(this);

    // The flag lets the box that loses the focus during closing go unchecked. Without it a
    // half-typed date could raise an error, or a new client could start an extraction on the way
    // out.
    connect(m_cmdRp, &QPushButton::clicked, this, [this] {
        m_stato.saltaElaborazione = true;
        reject();
    });
    for (int i = 0; i < 3; ++i) connect(m_cmdData[i], &QPushButton::clicked, this, [this, i] { calendario(i); });
    connect(m_cmdVisite, &QPushButton::clicked, this, &SitCliente::visite);
    connect(m_cmdSquad, &QPushButton::clicked, this, &SitCliente::apriSquadra);
    connect(m_listSquad, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { scegliCointestatario(item ? item->text() : QString()); });
    m_lbTeam->installEventFilter(this);
    m_lbAbbin->installEventFilter(this);
    // Exports without opening the panel. The parameters must be read first, because EsportaSaldi
    // takes the file from the panel's label, which LeggiParametriEsportazione fills.
    connect(m_cmdEspSaldi, &QPushButton::clicked, this, [this] {
        MostraClessidra();
        LeggiParametriEsportazione();
        EsportaSaldi(m_parametriEsportazione.estensione);
        TogliClessidra();
    });
    // The box left for an option is checked before the option acts, as it was left first.
    connect(m_checkClose, &QCheckBox::clicked, this, [this] {
        // A failed check stops the option from acting. The closed-mandates choice is then applied
        // to the movements already in the working table, hence false: no new extraction is made.
        if (m_stato.inAggiornamento || !eseguiControlloInSospeso()) return;
        gAncheChiusi = m_checkClose->isChecked();
        m_stato.chiusi = gAncheChiusi;
        ScriviOpzioneSituazione(kChiaveChiusiSituazione, gAncheChiusi);
        if (codiceBox() > 0) ElaboraSituazione(false);
    });
    // Unlike the closed-mandates option this one extracts again. The tick must reach the state
    // through statoDaiBox before ImpostaInizioPeriodo works out the start, and the start must be
    // back in the boxes before ElaboraSituazione reads them.
    connect(m_chkMarry, &QCheckBox::clicked, this, [this] {
        if (m_stato.inAggiornamento || !eseguiControlloInSospeso()) return;
        gMarriage = m_chkMarry->isChecked();
        ScriviOpzioneSituazione(kChiaveMarriageSituazione, gMarriage);
        if (codiceBox() > 0) {
            statoDaiBox();
            ImpostaInizioPeriodo(m_stato);
            boxDalloStato();
            ElaboraSituazione(true);
        }
    });
    connect(m_chkVisita, &QCheckBox::clicked, this, [this] {
        // The result is not used: the mark follows the tick even after an error in the box left.
        // When clicked arrives the tick already has its new value, so unticking passes N with the
        // box clear and the red is removed.
        eseguiControlloInSospeso();
        EvidenziaDataVisita(m_chkVisita->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    });
    // activated is sent also when the user picks the entry already shown; nettoLordo compares the
    // letter and does nothing in that case.
    connect(m_combo1, &QComboBox::activated, this, [this] {
        if (eseguiControlloInSospeso()) nettoLordo();
    });
    connect(m_tdbGrid1, &QTableView::doubleClicked, this, [this] { intervento(); });

    setMinimumSize(PixelDaTwips(9630), PixelDaTwips(4700));
}

QAction* SitCliente::nuovaVoce(QMenu* menu, const QString& nome, const QString& testo, std::function<void()> azione,
                               int tasto)
{
    // With no menu given the entry goes straight onto the bar. The action is kept in m_voci under
    // its object name, which is how voce finds it later, so the names must be unique.
    QAction* a = menu ? menu->addAction(testo) : m_barra->addAction(testo);
    a->setObjectName(nome);
    if (tasto) {
        a->setShortcut(QKeySequence(tasto));
        a->setShortcutContext(Qt::WindowShortcut);
        // The menu bar is inside the screen: the shortcut must work while the bar is closed.
        addAction(a);
        // A key of an entry whose menu is hidden does nothing, as the menu's own keys did; F7
        // is a key of the screen as well and always swaps the currency.
        if (menu && tasto != Qt::Key_F7) {
            azione = [menu, f = std::move(azione)] {
                if (menu->menuAction()->isVisible()) f();
            };
        }
    }
    connect(a, &QAction::triggered, this, std::move(azione));
    m_voci << a;
    return a;
}

QAction* SitCliente::voce(const QString& nome) const
{
    // Returns nullptr for an unknown name, and the callers test for it: a misspelt name is
    // therefore passed over without a message.
    for (QAction* a : m_voci)
        if (a->objectName() == nome) return a;
    return nullptr;
}

void SitCliente::creaMenu()
{
    // The name is given to the menu and to its own action, and that action joins m_voci. This is
    // what lets AbilitaMenuSituazione hide a whole menu, such as Msc_Storico, by name.
    auto menu = [this](const QString& nome, const QString& testo) {
        QMenu* m = m_barra->addMenu(testo);
        m->setObjectName(nome);
        m->menuAction()->setObjectName(nome);
        m_voci << m->menuAction();
        return m;
    };

    // Same path as the exit button: the flag is raised before reject so that the box losing the
    // focus is not checked.
    nuovaVoce(nullptr, QStringLiteral("Msc_end"), QStringLiteral("&Uscita"), [this] {
        m_stato.saltaElaborazione = true;
        reject();
    });

    QMenu* stampe = menu(QStringLiteral("Msc_Stampe"), QStringLiteral("&Stampe..."));
    const QStringList estratti{QStringLiteral("&1) Estratto conto Cliente"), QStringLiteral("&2) Estratto conto Abbinati"),
                               QStringLiteral("&3) Estratto conto Gruppo"), QStringLiteral("&4) Dettaglio movim. Cliente"),
                               QStringLiteral("&5) Dettaglio movim. Abbinati"),
                               QStringLiteral("&6) Dettaglio movim. Gruppo")};
    const QStringList nomiEstratti{QStringLiteral("Msc_ECCliente"), QStringLiteral("Msc_ECAbbin"),
                                   QStringLiteral("Msc_ECTeam"),    QStringLiteral("Msc_DMCliente"),
                                   QStringLiteral("Msc_DMAbbin"),   QStringLiteral("Msc_DMTeam")};
    // The index ties the two lists to the cases of vocePannelloStampe: 0 to 2 are the statements
    // of client, paired clients and group, 3 to 5 the movement details in the same order.
    // Reordering one list means changing the other and the switch.
    for (int i = 0; i < 6; ++i) nuovaVoce(stampe, nomiEstratti[i], estratti[i], [this, i] { vocePannelloStampe(i); });
    nuovaVoce(stampe, QStringLiteral("Msc_PrtBuoniCattivi"), QStringLiteral("&7) Stampa Buoni/Cattivi"),
              [this] { m_pannelloStampe->PreparaBuoniCattivi(QStringLiteral("Stampa \"Buoni e Cattivi\"")); });
    nuovaVoce(stampe, QStringLiteral("Msc_PrtManProd"), QStringLiteral("&8) Stampa Mandati e prodotti"),
              [this] { StampaMandatiProdotti(); });
    nuovaVoce(stampe, QStringLiteral("Msc_ExpExl"), QStringLiteral("&9) Esporta su Excel"),
              [this] { EsportaGriglia(); });
    nuovaVoce(stampe, QStringLiteral("Msc_IntMedi"), QStringLiteral("&I) Interessi Medi"),
              [this] { StampaInteressiMedi(); });

    QMenu* storico = menu(QStringLiteral("Msc_Storico"), QStringLiteral("S&torico..."));
    nuovaVoce(storico, QStringLiteral("Msc_Memo"), QStringLiteral("&Memorizza"), [this] { ApriMemorizza(); });
    nuovaVoce(storico, QStringLiteral("Msc_Call"), QStringLiteral("&Richiama"), [this] { ApriStorico(); });

    QMenu* varie = menu(QStringLiteral("Msc_Varie"), QStringLiteral("&Varie..."));
    nuovaVoce(varie, QStringLiteral("Msc_TipoEC"), QStringLiteral("&Tipo Elenco"), [this] { tipoElenco(); });
    QAction* layout = nuovaVoce(varie, QStringLiteral("Msc_layout"), QStringLiteral("&Layout della griglia"),
                                [this] { m_griglia->CambiaLayoutSituazione(); });
    // Stays off until a fill ends with rows in the grid, and then depends on gApertoLayout.
    layout->setEnabled(false);
    nuovaVoce(varie, QStringLiteral("Msc_indTt"), QStringLiteral("&Indici dei Titoli"), [this] { indiciTitoli(); });
    varie->addSeparator();
    nuovaVoce(varie, QStringLiteral("Msc_chkPort"), QStringLiteral("&Controllo personalizz. portaf."),
              [this] { personalizzazione(); }, Qt::Key_F3);
    nuovaVoce(varie, QStringLiteral("Msc_Visita"), QStringLiteral("Imposta &Visita"), [this] { visita(); }, Qt::Key_F5);
    nuovaVoce(varie, QStringLiteral("Msc_Appuntamento"), QStringLiteral("Imposta &Appuntamento"),
              [this] { appuntamento(); }, Qt::Key_F6);
    nuovaVoce(varie, QStringLiteral("Msc_Moneta"), QStringLiteral("&Lire/Euro"), [this] { cambiaValuta(); }, Qt::Key_F7);
    nuovaVoce(varie, QStringLiteral("Msc_Azione"), QStringLiteral("Imposta &Intervento"), [this] { intervento(); },
              Qt::Key_F8);
    nuovaVoce(varie, QStringLiteral("Msc_gesCli"), QStringLiteral("&Gestione Anagrafica"),
              [this] { gestioneAnagrafica(); }, Qt::Key_F9);
    nuovaVoce(varie, QStringLiteral("Msc_Pensione"), QStringLiteral("&Fondi Pensione"), [this] { ApriPensioni(); },
              Qt::Key_F11);
    nuovaVoce(varie, QStringLiteral("Msc_SitAnnua"), QStringLiteral("&Rendimento % annuo"),
              [this] { ApriRendimentoAnnuo(); }, Qt::Key_F12);
    varie->addSeparator();
    // The number is the way of copying that ApriCopiaMan hands to the copy screen: 0 by balance, 1
    // by amount invested.
    nuovaVoce(varie, QStringLiteral("Msc_CopiaMand"), QStringLiteral("&Duplica Mandati x Saldo"),
              [this] { ApriCopiaMan(0); });
    nuovaVoce(varie, QStringLiteral("Msc_CopiaMandInv"), QStringLiteral("&Duplica Mandati x Investito"),
              [this] { ApriCopiaMan(1); });
    nuovaVoce(varie, QStringLiteral("Msc_CopiaMov"), QStringLiteral("&Duplica Movimenti"), [this] { ApriCopiaMov(); });
    varie->addSeparator();
    nuovaVoce(varie, QStringLiteral("Mu_torta"), QStringLiteral("&Torte"), [this] { Torte(); });
    // The group number is tested in its label, where AbilitaMenuSituazione writes it. An empty
    // label counts as 0 and the entry does nothing.
    nuovaVoce(varie, QStringLiteral("Msc_team"), QStringLiteral("&Componenti del Gruppo"), [this] {
        if (ValoreNumerico(m_lbTeam->text().trimmed()) > 0 && gCodCliente > 0) ElencoClientiGruppo(QStringLiteral("S"));
    });
    nuovaVoce(varie, QStringLiteral("Msc_abbin"), QStringLiteral("&Elenco abbinati per visita"), [this] {
        if (ValoreNumerico(m_lbAbbin->text().trimmed()) > 0 && gCodCliente > 0) ElencoClientiGruppo(QStringLiteral("A"));
    });

    // gNumErrore is cleared afterwards because a value left above 0 would make focusLasciato let
    // the boxes go unchecked.
    nuovaVoce(nullptr, QStringLiteral("Msc_scheda"), QStringLiteral("S&cheda"), [] {
        ApriSchedaCliente();
        gNumErrore = 0;
    });
    nuovaVoce(nullptr, QStringLiteral("MuSchXls"), QStringLiteral("&Foglio"),
              [] { ApriFoglioCliente(QStringLiteral("'EXCEL'"), true); });
    nuovaVoce(nullptr, QStringLiteral("MuEspSaldi"), QStringLiteral("&Esporta"), [this] { ApriPannelloEsporta(); });
}

void SitCliente::impostaGanci()
{
    // The hooks are how the engines reach the screen without knowing it. inizioAttesa takes the
    // grid away and shows the waiting label; only RiempiGrigliaSituazione shows the grid again, so
    // a run that stops halfway leaves no old figures in view.
    GanciSituazione& g = m_stato.ganci;
    g.inizioAttesa = [this] {
        // No rows until a fill reports some; MemorizzaSituazione passes this on, so that it does
        // not store a grid taken for full.
        m_grigliaConRighe = false;
        MostraClessidra();
        m_postoGriglia->hide();
        m_msgAspetta->show();
    };
    g.togliClessidra = [] { TogliClessidra(); };
    // Returns the name box to plain black. It may be red and bold from the marriage notice or from
    // a group valuation, and neither holds for the client just extracted.
    g.clienteEstratto = [this] {
        QPalette p = m_txt[2]->palette();
        p.setColor(QPalette::Text, Qt::black);
        m_txt[2]->setPalette(p);
        QFont f = m_txt[2]->font();
        f.setBold(false);
        m_txt[2]->setFont(f);
        CaricaInterventiCliente();
        MostraTitoloCliente();
    };
    g.riempiGriglia = [this] { RiempiGrigliaSituazione(); };
    // The menus are set after the valuation because some entries depend on situazionePronta, which
    // is known only then.
    g.fineValutazione = [this] {
        TogliClessidra();
        m_msgAspetta->hide();
        AbilitaMenuSituazione();
    };
}

// The grid goes into its place; its panels float over the base panel, which they disable while
// open; its fills set the entries that read the grid.
void SitCliente::collegaGriglia()
{
    // The view works on the same m_stato as the engines. It must exist before the constructor
    // applies the layout and before a valuation can ask for the grid to be filled.
    m_griglia = new GrigliaSituazioneVista(m_stato, m_postoGriglia);
    m_postoGriglia->layout()->addWidget(m_griglia);
    m_griglia->impostaOspitePannelli(this);
    impostaRiempiGriglia([this] { m_griglia->dopoValutazione(); });
    aggiungiPannello(m_griglia->pctNoteMand(), false);
    aggiungiPannello(m_griglia->pctSaldoCC(), true);
    aggiungiPannello(m_griglia->pctTorta(), false);
    m_pctMemo = new PannelloMemoSituazione(this);
    aggiungiPannello(m_pctMemo, true);
    connect(m_pctMemo, &PannelloMemoSituazione::confermato, this, &SitCliente::MemorizzaSituazione);
    // The grid's own panels do not touch the base directly: they ask through this signal for it to
    // be disabled and enabled.
    connect(m_griglia, &GrigliaSituazioneVista::baseAbilitata, m_pctBase, &QWidget::setEnabled);
    // These entries read the grid or its layout, so they go off when a fill begins and come back
    // only when it ends with rows. This is separate from their visibility, which
    // AbilitaMenuSituazione decides.
    const QStringList vociGriglia{QStringLiteral("Msc_ECCliente"), QStringLiteral("Msc_DMCliente"),
                                  QStringLiteral("Msc_SitAnnua"), QStringLiteral("Msc_layout"),
                                  QStringLiteral("Msc_PrtBuoniCattivi")};
    connect(m_griglia, &GrigliaSituazioneVista::riempimentoIniziato, this, [this, vociGriglia] {
        for (const QString& v : vociGriglia)
            if (QAction* a = voce(v)) a->setEnabled(false);
    });
    connect(m_griglia, &GrigliaSituazioneVista::riempimentoFinito, this, [this](bool conRighe) {
        m_grigliaConRighe = conRighe;
        if (!conRighe) return;
        for (const char* v : {"Msc_ECCliente", "Msc_DMCliente", "Msc_SitAnnua"})
            if (QAction* a = voce(QLatin1String(v))) a->setEnabled(true);
        // Rows alone are not enough for this print: it also needs to be switched on in the
        // settings held in the state.
        if (QAction* a = voce(QStringLiteral("Msc_PrtBuoniCattivi"))) a->setEnabled(m_stato.buoniCattiviAttivo);
        if (QAction* a = voce(QStringLiteral("Msc_layout"))) a->setEnabled(gApertoLayout);
    });
    // The warning is carried by the name box alone and lasts until the clienteEstratto hook
    // restores the plain style.
    connect(m_griglia, &GrigliaSituazioneVista::avvisoMarriage, this, [this] {
        QPalette p = m_txt[2]->palette();
        p.setColor(QPalette::Text, Qt::red);
        m_txt[2]->setPalette(p);
        QFont f = m_txt[2]->font();
        f.setBold(true);
        m_txt[2]->setFont(f);
    });
    // With a client passed by the opener the code box is disabled and cannot take the focus, so
    // Home goes to the first box of the start date.
    connect(m_griglia, &GrigliaSituazioneVista::tastoHome, this, [this] {
        (m_txt[1]->isEnabled() ? m_txt[1] : m_txt[3])->setFocus(Qt::OtherFocusReason);
    });
}

// ---- Load ------------------------------------------------------------------------------------

void SitCliente::carica()
{
    // The screen needs the work lock for itself. When it is refused, loading stops before any
    // setting is read or any table opened, and rifiutaApertura takes care of the opening.
    if (!PrendiBloccoLavoro(m_blocco, FamigliaLavoro::Situazione, QStringLiteral("SITUAZIONE CLIENTE"))) {
        rifiutaApertura();
        return;
    }
    StatoSituazione& s = m_stato;
    s.inAggiornamento = true;
    gChiaveElenco = kChiaveElencoSituazione;
    s.dataValutazioneProposta = ProponiDataValutazione(s, oggi());
    CaricaInterventiCliente();
    s.clienteEstratto = 0;
    gCodClienteSquadra = 0;
    gNomeClienteSquadra.clear();
    // Both lists start with one blank entry at index 0 and must stay the same length, as an entry
    // of one belongs to the entry of the other at the same index.
    s.rateiMandati = QStringList{QString()};
    s.rateiCodici = QVector<qint32>{0};

    LeggiImpostazioniSituazione(s);
    // The valuation's window and the automatic average-yield run need them before any panel.
    LeggiParametriEsportazione();
    // setChecked sends toggled but not clicked, and the options listen to clicked. Setting the
    // ticks here therefore neither saves the options nor starts a valuation.
    m_checkClose->setChecked(s.chiusi);
    m_chkMarry->setChecked(s.congiunto);
    m_cmdSquad->hide();

    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // Setting the index from the program does not send activated, so no valuation starts while
    // loading.
    m_combo1->setCurrentIndex(gLordo ? 1 : 0);

    ImpostaTipiCampo();
    // The field types must be set by now. Type 0, the name, takes capital letters; the others take
    // digits.
    for (int i = 1; i <= 11; ++i)
        InstallaFiltro(m_txt[i], s.tipoCampo[size_t(i)] == 0 ? FiltraTastoMaiuscolo : FiltraTastoCifre);
    ApriLayout();
    ApriMandati();
    PulisciSituazione();

    // Raised a second time because PulisciSituazione ends by lowering it. Without this the texts
    // written below would count as changes by the user.
    s.inAggiornamento = true;
    gDatiVariati = false;
    s.datiVariatiRicevuti = false;
    gPeriodo = gPeriodoDefault;
    gAnnoPeriodo = gAnnoDefault;

    // The opener names the client by setting gCodCliente before the screen is built; 0 means the
    // user will choose one.
    m_conCliente = gCodCliente != 0;
    if (m_conCliente) {
        PosizionaSottoMenu(this);
        // The opener's marriage flag can only add the tick, so one read from the settings stays.
        // The closed-mandates tick is set either way by the global.
        if (gMarriage) m_chkMarry->setChecked(true);
        m_checkClose->setChecked(gAncheChiusi);
        s.titoloBase = kTitoloDaAltra;
        const qint32 codice = gCodCliente;
        m_txt[1]->setText(QString::number(codice));
        LeggiCliente(codice);
        m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
        // The client was fixed by the opener. The disabled boxes are also what campoSuccessivo,
        // campoPrecedente and the Home key step over.
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        // A missing end date takes the proposed valuation date. This comes before the two branches
        // below because both of them use gDataA.
        if (gDataA == 0) gDataA = s.dataValutazioneProposta;
        // Values 0 to 2 do not count as a start date; the period is then built from the end date
        // by ImpostaDatePeriodo.
        if (gDataDa > 2) {
            const TestiData da = TestiDaData(gDataDa), a = TestiDaData(gDataA);
            m_txt[3]->setText(da.giorno);
            m_txt[4]->setText(da.mese);
            m_txt[5]->setText(da.anno);
            m_txt[6]->setText(a.giorno);
            m_txt[7]->setText(a.mese);
            m_txt[8]->setText(a.anno);
        } else {
            ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, gDataA);
        }
        // The boxes hold only text. LeggiPeriodo turns it into dates in the state, and the boxes
        // then show what it settled on.
        statoDaiBox();
        LeggiPeriodo(s);
        boxDalloStato();
        // Leaves the first valuation to attivata. In the branch without a client the flag is
        // already true, so nothing is extracted until a client is entered.
        s.primaAttivazioneFatta = false;
    } else {
        ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], 1, s.dataValutazioneProposta);
        gTabTransitorio = QStringLiteral("MovCliente");
        setWindowState(windowState() | Qt::WindowMaximized);
        s.titoloBase = kTitoloProprio;
        s.primaAttivazioneFatta = true;
    }
    if (s.dataUltimiIndici > 0) s.titoloBase += QStringLiteral(" indici al ") + dataBreve(s.dataUltimiIndici);
    setWindowTitle(s.titoloBase);
    // gPeriodo is shared and other screens change it. This is the screen's own copy, put back at
    // each activation.
    s.periodoVideo = gPeriodo;
    AbilitaMenuSituazione();
    const TestiData t = TestiDaData(oggi());
    // The visit boxes propose today in plain black. Only when they turn red does the date count as
    // a visit being set.
    m_txt[9]->setText(t.giorno);
    m_txt[10]->setText(t.mese);
    m_txt[11]->setText(t.anno);
    EvidenziaDataVisita(QStringLiteral("N"));
    s.inAggiornamento = false;

    CaricaRigheEsportazione(s);
}

void SitCliente::done(int r)
{
    // Runs for both accept and reject. It hands the opener the changes recorded in
    // datiVariatiRicevuti and closes the layouts and mandates that carica opened; after this the
    // boxes and the grid should not be used for a new valuation.
    gDatiVariati = m_stato.datiVariatiRicevuti;
    ChiudiLayout();
    ChiudiMandati();
    Schermata::done(r);
}

void SitCliente::ImpostaTipiCampo()
{
    // Type 1 for the boxes that hold numbers, then 0 for the name alone. carica chooses the key
    // filter of each box from these values.
    for (int i = 1; i <= 11; ++i) m_stato.tipoCampo[size_t(i)] = 1;
    m_stato.tipoCampo[2] = 0;
}

// ---- State and boxes ---------------------------------------------------------------------------

qint32 SitCliente::codiceBox() const
{
    // Gives 0 for an empty box, a lone space or a text that is no number. That 0 means no client
    // throughout the screen, and it is also what a group valuation leaves, since it clears the
    // code box.
    double v = 0;
    return TestoNumerico(m_txt[1]->text().trimmed(), &v) ? qint32(v) : 0;
}

void SitCliente::statoDaiBox()
{
    // Copies the texts and the options but not the dates: dataInizio and dataValutazione change
    // only when an engine such as LeggiPeriodo reads the texts. Net or gross comes from the
    // global, which nettoLordo keeps in step with the list.
    StatoSituazione& s = m_stato;
    s.cliente = codiceBox();
    s.testoInizio = {m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()};
    s.testoValutazione = {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()};
    s.congiunto = m_chkMarry->isChecked();
    s.chiusi = m_checkClose->isChecked();
    s.lordo = gLordo;
}

void SitCliente::boxDalloStato()
{
    // The flag is put back as it was and not simply lowered, because attivata calls this while it
    // holds the flag raised.
    const bool prima = m_stato.inAggiornamento;
    m_stato.inAggiornamento = true;
    for (int k = 0; k < 3; ++k) {
        // Only a text that differs is written: setText moves the cursor and drops the selection,
        // which would disturb someone typing in the box.
        if (m_txt[3 + k]->text() != m_stato.testoInizio[size_t(k)]) m_txt[3 + k]->setText(m_stato.testoInizio[size_t(k)]);
        if (m_txt[6 + k]->text() != m_stato.testoValutazione[size_t(k)])
            m_txt[6 + k]->setText(m_stato.testoValutazione[size_t(k)]);
    }
    // What the engines wrote into the box with the focus is the text it had on entry.
    for (int i = 3; i <= 8; ++i)
        if (m_txt[i]->hasFocus()) m_allIngresso[i] = m_txt[i]->text().trimmed();
    m_stato.inAggiornamento = prima;
}

void SitCliente::ElaboraSituazione(bool estrai)
{
    // The one way into a valuation for a single client. With true the movements are extracted
    // first, as for a new client or period; with false the working table is valued as it is, as
    // for net/gross or closed mandates.
    m_periodoRifiutato = false;
    statoDaiBox();
    // No extraction without a client or while a skip is pending. The valuation below still runs,
    // on whatever the table and the state hold.
    if (estrai && m_stato.cliente != 0 && !m_stato.saltaElaborazione) {
        // An extraction always goes to the screen's own working table. The name may still be that
        // of the opener's table, which attivata uses once.
        m_stato.tabella = QStringLiteral("MovCliente");
        // A failed copy (its message shown) leaves the working table as it was, maybe another
        // client's: nothing is valued, and the last grid does not stay under this client.
        if (!EstraiMovimentiSituazione(m_stato, oggi())) {
            NascondiSituazione();
            boxDalloStato();
            return;
        }
    }
    CalcolaSituazione(m_stato);
    boxDalloStato();
}

void SitCliente::NascondiSituazione()
{
    // Must be cleared before the hook below runs, because AbilitaMenuSituazione reads it to hide
    // the prints of the situation.
    m_stato.situazionePronta = false;
    // Remembers that no grid is shown for the dates. Typing the same date again changes nothing in
    // the state, and without this mark focusLasciato would not bring the grid back.
    m_periodoRifiutato = true;
    m_postoGriglia->hide();
    // The hook is called by hand because the valuation that would end with it does not take place.
    // It removes the hourglass and the waiting label and sets the menus.
    if (m_stato.ganci.fineValutazione) m_stato.ganci.fineValutazione();
}

void SitCliente::ricalcolaSeVariato()
{
    // The boxes are read first so that a recalculation uses the client, texts and options now on
    // view; RicalcolaSeVariato decides whether one is needed.
    statoDaiBox();
    RicalcolaSeVariato(m_stato);
    boxDalloStato();
}

void SitCliente::RiempiGrigliaSituazione()
{
    // A fill can come while a box has the focus; the text it shows at this moment becomes its
    // previous value.
    if (QWidget* f = QApplication::focusWidget(); auto* b = qobject_cast<QLineEdit*>(f))
        gValorePrecedente = b->text().trimmed();
    if (!m_riempiGriglia) return;
    // The amounts on the print panel belong to the valuation just replaced. The pointer is tested
    // because the grid is connected before the panel is created.
    if (m_pannelloStampe) m_pannelloStampe->PulisciImporti();
    m_postoGriglia->show();
    m_riempiGriglia();
}

// ---- Activation ------------------------------------------------------------------------------

void SitCliente::attivata()
{
    // Puts back what other screens may have changed while this one was not active: the list key,
    // the open layout, the period and the current client. The first activation after an opening
    // with a client also makes the first valuation.
    StatoSituazione& s = m_stato;
    gChiaveElenco = kChiaveElencoSituazione;
    if (!gApertoLayout) ApriLayout();
    gPeriodo = s.periodoVideo;
    s.inAggiornamento = true;
    gCodCliente = codiceBox();
    if (!s.primaAttivazioneFatta) {
        s.primaAttivazioneFatta = true;
        // A function number above 69 means the opener prepared the movements itself. They are
        // valued without extraction; extracting would replace them with the client's own.
        if (gCodFunzione > 69) {
            MostraTitoloCliente();
            // The opener left its own working copy: it is valued as it stands.
            s.tabella = gTabTransitorio;
            ElaboraSituazione(false);
        } else {
            EvidenziaDataVisita(QStringLiteral("N"));
            gTabTransitorio = QStringLiteral("MovCliente");
            // In the other cases the start of the period is worked out for the client before the
            // movements are extracted, as the extraction needs both dates settled.
            statoDaiBox();
            ImpostaInizioPeriodo(s);
            boxDalloStato();
            ElaboraSituazione(true);
        }
    }
    // Covers changes made in another screen while this one waited.
    ricalcolaSeVariato();
    MostraDatiCliente();
    s.inAggiornamento = false;
}

// ---- Caption, interventions, menus ----------------------------------------------------------------

void SitCliente::MostraTitoloCliente()
{
    // Starts again from titoloBase at each call, otherwise the visit text would pile up. The
    // client details are then added by MostraDatiCliente.
    QString titolo = m_stato.titoloBase;
    if (gCodCliente != 0) {
        gCliente.CliUltimaVisita = DataUltimaVisita();
        if (gCliente.CliUltimaVisita > 0)
            titolo += QStringLiteral(" - ultima visita  ") +
                      DaDataOle(gCliente.CliUltimaVisita).toString(QStringLiteral("dd/MM/yyyy"));
    }
    setWindowTitle(titolo);
    MostraDatiCliente();
}

void SitCliente::MostraDatiCliente()
{
    // Keeps what stands before the first bar and rewrites the rest, so it can be called any number
    // of times. From "SIT. MANDATI" it makes "SIT. MANDATI   | Tipo: ..."; at the next call the
    // part before the bar, its three spaces included, is kept. The base title must therefore hold
    // no bar.
    const QString attuale = windowTitle();
    const int barra = attuale.indexOf(QLatin1Char('|'));
    QString t = barra < 0 ? attuale + QStringLiteral("   | Tipo: ") : attuale.left(barra) + QStringLiteral("| Tipo: ");
    t += gTipoEC[0] + QStringLiteral(" | ") + gNomeLayout;
    if (!gNomeClienteSquadra.trimmed().isEmpty()) t += QStringLiteral(" | Sqd.= ") + gNomeClienteSquadra;
    if (!gCliente.CliRischio.trimmed().isEmpty())
        t += QStringLiteral(" | Risc.= ") + QString(gCliente.CliRischio) + QStringLiteral(" - ") +
             (gCliente.CliRischioData > 0 ? dataBreve(gCliente.CliRischioData) : QString());
    setWindowTitle(t);
}

void SitCliente::CaricaInterventiCliente()
{
    // Uses gCodCliente and not the code box, so the global must already name the client wanted.
    // The client is bound as a value and not joined to the statement's text.
    QSqlQuery q(Workspace::predefinito().connessione());
    q.prepare(SqlInterventiCliente());
    q.addBindValue(gCodCliente);
    q.exec();
    m_interventi->setQuery(std::move(q));
    while (m_interventi->canFetchMore()) m_interventi->fetchMore();
    // The colour paints the row; it is no text of its own.
    m_tdbGrid1->setColumnHidden(2, true);
    // The height depends on the number of rows. The model reads its query in batches and counts
    // only what it has read, which is why the loop above reads to the end first.
    DimensionaRiquadroInterventi(m_tdbGrid1, m_interventi->rowCount(), kRigheInterventi);
}

void SitCliente::AbilitaMenuSituazione()
{
    // Run after each valuation. It rebuilds the labels, menus and joint-holder list from the code
    // box and gCliente, so gCliente must already hold the client in the box.
    gCodClienteSquadra = 0;
    m_lbAbbin->clear();
    m_lbTeam->clear();
    auto mostra = [this](std::initializer_list<const char*> nomi, bool visibile) {
        for (const char* n : nomi)
            if (QAction* a = voce(QString::fromLatin1(n))) a->setVisible(visibile);
    };
    const qint32 cliente = codiceBox();
    // Without a client the entries that need one are hidden and nothing below is read: gCliente
    // may still hold the previous client.
    if (cliente == 0) {
        m_cmdSquad->hide();
        m_cmdEspSaldi->hide();
        mostra({"Msc_Pensione", "Msc_PrtBuoniCattivi", "Msc_chkPort", "Msc_ECCliente", "Msc_ECAbbin", "Msc_ECTeam",
                "Msc_DMCliente", "Msc_DMAbbin", "Msc_DMTeam", "Msc_abbin", "Msc_team", "Msc_SitAnnua", "MuEspSaldi",
                "MuSchXls", "Msc_scheda", "Msc_Storico", "Msc_Varie", "Msc_PrtManProd", "Msc_TipoEC"},
               false);
        return;
    }
    mostra({"Msc_TipoEC", "Msc_Pensione", "Msc_chkPort", "Msc_scheda", "Msc_Storico", "Msc_Varie", "Msc_PrtManProd"},
           true);
    mostra({"Msc_PrtBuoniCattivi"}, m_stato.buoniCattiviAttivo);
    const bool esporta = m_stato.esportaSaldiAttivo == QLatin1String("S");
    mostra({"MuEspSaldi", "MuSchXls"}, esporta);
    m_cmdEspSaldi->setVisible(esporta);
    // Hidden until a valuation has succeeded, as they work on its result.
    mostra({"Msc_SitAnnua", "Msc_ECCliente", "Msc_DMCliente"}, m_stato.situazionePronta);

    // Whatever its name suggests, the code reads this field as the number of the client's group.
    // An empty or non-numeric text gives 0, meaning no group; otherwise it goes to the label from
    // which the group functions take it.
    if (ValoreNumerico(gCliente.CliRagsocEstesa.trimmed()) > 0) {
        mostra({"Msc_Stampe", "Msc_ECTeam", "Msc_DMTeam", "Msc_team"}, true);
        m_lbTeam->setText(gCliente.CliRagsocEstesa.trimmed());
    } else {
        mostra({"Msc_ECTeam", "Msc_DMTeam", "Msc_team"}, false);
    }
    if (gCliente.CliAbbinamento > 0) {
        mostra({"Msc_ECAbbin", "Msc_DMAbbin", "Msc_abbin"}, true);
        m_lbAbbin->setText(QString::number(gCliente.CliAbbinamento));
    } else {
        mostra({"Msc_ECAbbin", "Msc_DMAbbin", "Msc_abbin"}, false);
    }
    m_listSquad->clear();
    const QStringList congiunti = ClientiMandatiCongiunti(cliente);
    m_listSquad->addItems(congiunti);
    // The joint-holder button shows only when there is someone to choose.
    m_cmdSquad->setVisible(!congiunti.isEmpty());
}

// ---- The boxes ---------------------------------------------------------------------------------

void SitCliente::EvidenziaDataVisita(const QString& flag)
{
    // S marks the visit date in bold red, N takes the mark away. The colour is more than
    // decoration: visitaInImpostazione reads it back to decide whether prints also record a
    // snapshot of the visit.
    const bool rosso = flag == QLatin1String("S");
    // While the visit tick is on, N has no effect. Changing client or date therefore keeps the
    // mark, and the tick must be cleared first to remove it.
    if (!rosso && m_chkVisita->isChecked()) return;
    for (int i = 9; i <= 11; ++i) {
        QPalette p = m_txt[i]->palette();
        p.setColor(QPalette::Text, rosso ? QColor(255, 0, 0) : QColor(Qt::black));
        m_txt[i]->setPalette(p);
        QFont f = m_txt[i]->font();
        f.setBold(rosso);
        m_txt[i]->setFont(f);
    }
}

void SitCliente::PulisciSituazione()
{
    StatoSituazione& s = m_stato;
    gNumErrore = 0;
    s.saltaElaborazione = false;
    s.campoCorrente = 1;
    s.inAggiornamento = true;
    // A space and not an empty text; readers of these boxes trim it or turn it into 0.
    m_txt[1]->setText(QStringLiteral(" "));
    m_txt[2]->setText(QStringLiteral(" "));
    for (int i = 3; i <= 8; ++i) m_txt[i]->clear();
    // A visit being set survives the cleaning when it is red and forms a valid date. A black one,
    // or a red one that makes no date, is cleared. This is what carries the visit through a print
    // of several members.
    const bool visitaRossa = m_txt[9]->palette().color(QPalette::Text) == QColor(255, 0, 0);
    if (!visitaRossa || dataBox(m_txt[9], m_txt[10], m_txt[11]) == 0)
        for (int i = 9; i <= 11; ++i) m_txt[i]->clear();
    m_lbAbbin->clear();
    m_lbTeam->clear();
    // The period is reset as well, so a caller that still needs the old dates must save them
    // first, as StampaPerComponenti does.
    s.dataInizio = oggi();
    s.dataValutazione = 0;
    s.inAggiornamento = false;
    gCodMandato.clear();
}

void SitCliente::entraInCampo(int i)
{
    // Notes the text the box has on entry; focusLasciato compares with it to see whether anything
    // changed. A box filled by the program after this point needs m_allIngresso set again, or
    // leaving it would look like a change by the user.
    gNumErrore = 0;
    if (m_pannelloStampe && m_pannelloStampe->isVisible()) m_pannelloStampe->Esci();
    m_stato.campoCorrente = i;
    QLineEdit* b = m_txt[i];
    m_allIngresso[i] = b->text().trimmed();
    gValorePrecedente = m_allIngresso[i];
    // Queued so that it runs after the event that gave the focus. A selection made at once would
    // be undone by the mouse press that follows.
    QMetaObject::invokeMethod(b, [b] { b->selectAll(); }, Qt::QueuedConnection);
}

void SitCliente::focusEntrato(int i)
{
    // With a skip pending the box is not entered: its stored entry text and campoCorrente stay as
    // they were until the flag is used up.
    gSaltaControllo = false;
    if (!m_stato.saltaElaborazione) entraInCampo(i);
}

bool SitCliente::focusLasciato(int i)
{
    StatoSituazione& s = m_stato;
    // This skip is good for one leaving only: it lets the box go unchecked and clears itself. The
    // global one below stays until a box gains the focus or calendario starts.
    if (s.saltaElaborazione) {
        s.saltaElaborazione = false;
        return true;
    }
    // An error number already set means the fault has been reported or belongs to another
    // function, so no second message appears.
    if (gNumErrore > 0 || gSaltaControllo) return true;
    // verificaCampo reads these two texts from the state to know whether the box changed, so they
    // must be set before it is called.
    s.testoPrecedente = m_allIngresso[i];
    s.testoAttuale = m_txt[i]->text();
    const bool ok = verificaCampo(i);
    // verificaCampo raises the flag and leaves it raised on all its ways out; it is lowered here,
    // before an error is shown or a valuation starts.
    s.inAggiornamento = false;
    if (!ok) return mostraErroreCampo();
    const bool cambiato = s.testoAttuale.trimmed() != s.testoPrecedente.trimmed();
    if (i >= 3 && i <= 8) {
        const int primo = i <= 5 ? 3 : 6;
        QLineEdit* const* b = &m_txt[primo];
        // Typed box by box a date passes through dates nobody asked for (31 then 02 is 31/01
        // first): it is taken when the focus leaves its three boxes.
        if (std::find(b, b + 3, QApplication::focusWidget()) != b + 3) return true;
        const int data = dataBox(b[0], b[1], b[2]);
        // Three empty boxes are accepted and change nothing. Anything else that makes no date is
        // an error on the year box: 3 + 2 = 5 for the start, 6 + 2 = 8 for the valuation.
        if (data == 0 && !vuoti(b[0], b[1], b[2])) {
            gNumErrore = primo + 2;
            return mostraErroreCampo();
        }
        if (data > 0) {
            // The dates are compared as LeggiPeriodo reads them, not as texts: typing 1 where 01
            // stood gives the same day and costs no extraction. A period refused before is the
            // exception and is valued again even if unchanged.
            const int inizio = s.dataInizio, valutazione = s.dataValutazione;
            statoDaiBox();
            LeggiPeriodo(s);
            boxDalloStato();
            if (s.dataInizio != inizio || s.dataValutazione != valutazione || m_periodoRifiutato) {
                m_periodoRifiutato = false;
                ElaboraSituazione(true);
            }
        }
    } else if (i >= 9) {
        // A visit date typed by hand is no longer the one that was marked, so the red goes unless
        // the tick holds it.
        if (cambiato) EvidenziaDataVisita(QStringLiteral("N"));
    } else if (cambiato) {
        nuovoCliente(i == 1);
    }
    return true;
}

void SitCliente::nuovoCliente(bool daCodice)
{
    // Common path for a typed code, a name and a code picked in the look-up. gCliente is already
    // read here; what remains is the current code, the start of the period and the extraction.
    StatoSituazione& s = m_stato;
    gCodClienteSquadra = 0;
    gNomeClienteSquadra.clear();
    // Makes the next average-yield run count as automatic, so a missing file setting passes
    // without a message.
    s.rendimentoMedioDaCalcolare = true;
    EvidenziaDataVisita(QStringLiteral("N"));
    statoDaiBox();
    gCodCliente = s.cliente;
    ImpostaInizioPeriodo(s);
    boxDalloStato();
    ElaboraSituazione(true);
    MostraDatiCliente();
    // Set only after the valuation, which would otherwise not extract. verificaCampo has already
    // moved the focus on, and the next box left then goes through once without a check.
    if (daCodice && s.cliente != 0) s.saltaElaborazione = true;
}

bool SitCliente::verificaCampo(int i)
{
    // Checks one box against the state's previous and current text. On failure gNumErrore holds
    // the number of the box at fault, which mostraErroreCampo uses to pick the message.
    // inAggiornamento stays raised for the caller to lower.
    StatoSituazione& s = m_stato;
    s.inAggiornamento = true;
    s.dataVisitaVideo = dataBox(m_txt[9], m_txt[10], m_txt[11]);
    ChiudiTabellaCodici();
    gNumErrore = 0;
    const bool cambiato = s.testoAttuale.trimmed() != s.testoPrecedente.trimmed();
    const double numero = NumeroIniziale(m_txt[i]->text());
    switch (i) {
    case 1: {
        // The global takes the typed code even when unchanged, since another screen may have left
        // a different client there.
        gCodCliente = codiceBox();
        if (cambiato && gCodCliente > 0) {
            LeggiCliente(gCodCliente);
            // LeggiCliente reports a client that does not exist by setting the global to 0.
            if (gCodCliente == 0) {
                gNumErrore = 1;
                s.testoAttuale.clear();
                return false;
            }
            m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
            // Starting from 2 skips the name, just filled in: campoSuccessivo goes from 2 to 3,
            // the day of the start date.
            s.campoCorrente = 2;
            campoSuccessivo();
            QLineEdit* dopo = m_txt[s.campoCorrente];
            // Still inside the check of box 1: the box that follows is entered from here.
            dopo->setFocus(Qt::OtherFocusReason);
            entraInCampo(s.campoCorrente);
        }
        s.testoAttuale = m_txt[1]->text().trimmed();
        return true;
    }
    case 2: {
        if (cambiato) {
            // Cleared before the search so that a value above 0 afterwards can only come from a
            // client found or picked.
            gCodCliente = 0;
            const QString nome = m_txt[2]->text().trimmed();
            if (nome.isEmpty()) {
                m_txt[1]->clear();
            } else {
                gListaCliAttiva = false;
                ListaCli* lista = ListaCliIstanza();
                // The search finds closed clients only if the screen shows closed mandates too.
                lista->ancheChiusi()->setChecked(m_checkClose->isChecked());
                const int trovati = lista->CercaNomi(nome);
                if (trovati == 0) {
                    gNumErrore = 2;
                    s.testoAttuale.clear();
                    return false;
                }
                // With a single match CercaNomi has already put its code in the global, and no
                // list is shown.
                if (trovati == 1) {
                    const qint32 codice = gCodCliente;
                    m_txt[1]->setText(QString::number(codice));
                    LeggiCliente(codice);
                    m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
                } else {
                    // Places the list just under the name box. The position is worked out in
                    // pixels and turned into twips, the unit these globals hold.
                    gListaCliLeft = TwipsDaPixel(x());
                    gListaCliTop = TwipsDaPixel(y() + m_txt[2]->mapTo(this, QPoint(0, 0)).y() + m_txt[2]->height()) + 360;
                    MostraModale(lista);
                    if (gCodCliente > 0) {
                        m_txt[1]->setText(QString::number(gCodCliente));
                        m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
                    } else {
                        // Nothing was picked: the code is emptied so it cannot stand beside a name
                        // that is not its own, and the focus returns to the name.
                        m_txt[1]->clear();
                        m_txt[2]->setFocus(Qt::OtherFocusReason);
                    }
                }
            }
        }
        s.testoAttuale = m_txt[2]->text().trimmed();
        return true;
    }
    case 3:
    case 6:
    case 9:
        // Day and month are checked only for being too large: 31 passes in any month, and an empty
        // box gives a number that passes. Whether the day exists is settled when the three boxes
        // are read together.
        if (numero > 31) gNumErrore = i;
        break;
    case 4:
    case 7:
    case 10:
        if (numero > 12) gNumErrore = i;
        break;
    case 5:
    case 8: {
        // Steps back to the day box of the same date: 5 gives boxes 3 to 5, 8 gives boxes 6 to 8.
        QLineEdit* const* b = &m_txt[i - 2];
        if (!vuoti(b[0], b[1], b[2]) && dataBox(b[0], b[1], b[2]) == 0) gNumErrore = i;
        break;
    }
    case 11:
        // Unlike the two period dates, the visit date may not be left empty: no valid date is an
        // error in any case.
        if (s.dataVisitaVideo == 0) gNumErrore = 11;
        break;
    default:
        break;
    }
    return gNumErrore == 0;
}

bool SitCliente::mostraErroreCampo()
{
    // Returns true when there is no error to show, which lets the focus go. After a message it
    // returns false and sends the focus back.
    const int n = gNumErrore;
    if (n < 1 || n > 11) return true;
    const QString testo = n <= 8 ? MessaggioTestataClientePeriodo(n) : kMessaggiVisita[n - 9];
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    // Errors in month or year go back to the day, so that the date is typed again from its start:
    // 4 and 5 return to box 3, 7 and 8 to 6, 10 and 11 to 9. Only that box is blanked.
    QLineEdit* b = m_txt[kRitornoErrore[n]];
    const bool prima = m_stato.inAggiornamento;
    m_stato.inAggiornamento = true;
    b->setText(QStringLiteral(" "));
    m_stato.inAggiornamento = prima;
    // The boxes no longer show the period the grid was valued for: no grid until one is taken.
    if (n >= 3 && n <= 8) NascondiSituazione();
    rimandaFocus(b);
    return false;
}

void SitCliente::campoSuccessivo()
{
    // Goes round from 11 to 1 and passes over disabled boxes. With 1 and 2 disabled, 11 leads to
    // 3. The count of 11 turns ends the search even if no box were enabled.
    int c = m_stato.campoCorrente;
    for (int giri = 0; giri < 11; ++giri) {
        c = c >= 11 ? 1 : c + 1;
        if (m_txt[c]->isEnabled()) break;
    }
    m_stato.campoCorrente = c;
}

void SitCliente::campoPrecedente()
{
    // The mirror of campoSuccessivo: from 1 it goes to 11, and with 1 and 2 disabled it goes from
    // 3 to 11 as well.
    int c = m_stato.campoCorrente;
    for (int giri = 0; giri < 11; ++giri) {
        c = c <= 1 ? 11 : c - 1;
        if (m_txt[c]->isEnabled()) break;
    }
    m_stato.campoCorrente = c;
}

void SitCliente::apriRicercaCampo()
{
    // Only the code box has the look-up.
    if (m_stato.campoCorrente != 1 || !m_txt[1]->isEnabled()) return;
    // The dialog takes the focus from the code box; the flag keeps that from being checked as a
    // finished entry.
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    m_stato.inAggiornamento = true;
    const qint32 prima = codiceBox();
    {
        ChkCliC ricerca(this);
        MostraModale(&ricerca);
    }
    const bool scelto = gCodCliente > 0;
    if (scelto) {
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
    }
    m_stato.inAggiornamento = false;
    if (!scelto) {
        // Puts back the client of the box, as the look-up may have changed the global without a
        // choice being made.
        gCodCliente = prima;
        return;
    }
    // The client picked here is extracted and valued as a typed one is. The texts now in the
    // boxes count as the ones they had on entry: leaving them neither searches nor extracts.
    m_allIngresso[1] = m_txt[1]->text().trimmed();
    m_allIngresso[2] = m_txt[2]->text().trimmed();
    // Picking the client already shown starts nothing. With false no skip is left behind, because
    // here verificaCampo has not moved the focus.
    if (codiceBox() != prima) nuovoCliente(false);
    m_txt[2]->setFocus(Qt::OtherFocusReason);
}

void SitCliente::calendario(int indice)
{
    // Works for the three calendar buttons: index 0, 1 or 2 gives first box 3, 6 or 9. The date
    // travels both ways in gDataCalendario.
    StatoSituazione& s = m_stato;
    gSaltaControllo = false;
    const bool visita = indice == 2;
    if (visita) {
        s.periodoVideo = gPeriodo;
        // For the visit date the shared period is replaced while the calendar is open and put back
        // from periodoVideo below, so choosing a visit cannot alter the period on view.
        gPeriodo = -99;
    }
    const int primo = 3 + 3 * indice;
    const int data = dataBox(m_txt[primo], m_txt[primo + 1], m_txt[primo + 2]);
    // Boxes that make no date open the calendar on today. That date is also what the choice is
    // compared with, so confirming today over empty boxes does not count as a change.
    const int presa = data > 0 ? data : oggi();
    gDataCalendario = presa;
    gPeriodoVariato = false;
    {
        Datario d(this);
        MostraModale(&d);
    }
    s.inAggiornamento = true;
    const int scelta = gDataCalendario;
    if (!visita) {
        s.periodoVideo = gPeriodo;
        // Rewrites both dates of the period and not only the one chosen, because a change of
        // period can move the other end.
        ImpostaDatePeriodo(m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8], indice, 0);
        s.inAggiornamento = false;
        if (scelta != presa || gPeriodoVariato) ElaboraSituazione(true);
        return;
    }
    const TestiData t = TestiDaData(scelta);
    m_txt[9]->setText(t.giorno);
    m_txt[10]->setText(t.mese);
    m_txt[11]->setText(t.anno);
    gPeriodo = s.periodoVideo;
    if (scelta != presa) EvidenziaDataVisita(QStringLiteral("N"));
    s.inAggiornamento = false;
}

void SitCliente::nettoLordo()
{
    // Compares first letters, N or L. It is reached both when an entry is chosen and when the list
    // loses the focus; whichever comes second finds the letter already stored and stops. Only the
    // valuation is repeated, on the movements already extracted.
    const QString lettera = m_combo1->currentText().left(1);
    if (lettera == gNettoLordo) return;
    gLordo = m_combo1->currentIndex() == 1;
    gNettoLordo = lettera;
    ElaboraSituazione(false);
}

// ---- Keys --------------------------------------------------------------------------------------

void SitCliente::aggiungiPannello(QWidget* pannello, bool invioComeTab)
{
    // Registers a panel for keyPreview. The second value says whether Enter moves on like Tab
    // inside it or is swallowed.
    m_pannelli.append({pannello, invioComeTab});
}

bool SitCliente::pannelloAperto(bool* invioComeTab) const
{
    // The first visible panel in order of registration decides how Enter behaves.
    for (const Pannello& p : m_pannelli) {
        if (p.widget && p.widget->isVisible()) {
            *invioComeTab = p.invioComeTab;
            return true;
        }
    }
    return false;
}

bool SitCliente::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    // The keypad mark is removed so that the Enter of the number pad counts as a plain Enter.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter) && m == Qt::NoModifier;
    bool comeTab = false;
    // While a panel is open the keys of the boxes below do not apply. Enter is either the panel's
    // button, a Tab or nothing.
    if (pannelloAperto(&comeTab)) {
        // Enter on a panel's button presses it.
        if (invio && qobject_cast<QPushButton*>(QApplication::focusWidget())) return false;
        if (comeTab && invio) {
            InvioComeTab(13);
            return true;
        }
        // Keys typed into the panel reach it; Enter never reaches a box.
        return invio && !comeTab;
    }
    // Combinations with Ctrl, Alt or Shift are left to the focused control and the menus.
    if (m != Qt::NoModifier) return false;
    int box = 0;
    for (int i = 1; i <= 11; ++i)
        if (QApplication::focusWidget() == m_txt[i]) box = i;
    if (k == Qt::Key_Home && box > 0) {
        QLineEdit* dove = m_txt[1]->isEnabled() ? m_txt[1] : m_txt[3];
        dove->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The focus is outside the boxes. On the net/gross list, marked by campoCorrente 0, Enter
    // still moves on like Tab.
    if (m_stato.campoCorrente == 0 || box == 0) {
        if (invio && m_stato.campoCorrente == 0) {
            InvioComeTab(13);
            return true;
        }
        return false;
    }
    if (k == Qt::Key_F4) {
        apriRicercaCampo();
        return true;
    }
    // From the last box Enter moves on to the next control. Without this case campoSuccessivo
    // would lead it back to box 1, as the Down key does.
    if (invio && box == 11) {
        InvioComeTab(13);
        return true;
    }
    if (invio || k == Qt::Key_Down || k == Qt::Key_Up) {
        // The position is taken from the focus, as campoCorrente may be behind when an entry was
        // skipped. Moving the focus is what triggers the check of the box left.
        m_stato.campoCorrente = box;
        if (k == Qt::Key_Up)
            campoPrecedente();
        else
            campoSuccessivo();
        m_txt[m_stato.campoCorrente]->setFocus(k == Qt::Key_Up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool SitCliente::eventFilter(QObject* o, QEvent* e)
{
    // Only watches: the event always goes on to the base class. This is where the entry into a box
    // begins.
    if (e->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 11; ++i)
            if (o == m_txt[i]) focusEntrato(i);
        // Notes the letter shown on entry, so that leaving the list unchanged starts no valuation.
        if (o == m_combo1) {
            m_stato.campoCorrente = 0;
            gNettoLordo = m_combo1->currentText().left(1);
        }
    } else if (e->type() == QEvent::FocusOut && o == m_combo1) {
        if (!m_stato.inAggiornamento) nettoLordo();
    } else if (e->type() == QEvent::MouseButtonRelease && (o == m_lbTeam || o == m_lbAbbin)) {
        // A click on a label: the member lists, as their menu entries open them.
        auto* m = static_cast<QMouseEvent*>(e);
        // Counts as a click only if the button is released inside the label: pressing and then
        // moving away cancels it.
        if (m->button() == Qt::LeftButton && static_cast<QWidget*>(o)->rect().contains(m->position().toPoint())) {
            if (o == m_lbTeam && ValoreNumerico(m_lbTeam->text().trimmed()) > 0) ElencoClientiGruppo(QStringLiteral("S"));
            if (o == m_lbAbbin && ValoreNumerico(m_lbAbbin->text().trimmed()) > 0 && gCodCliente > 0)
                ElencoClientiGruppo(QStringLiteral("A"));
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        // Two kinds of skip. Exit and joint holders raise the one that is used once, which also
        // holds back an extraction; the visit and calendar buttons raise the global one, which
        // only suppresses the check.
        if (o == m_cmdRp || o == m_cmdSquad) m_stato.saltaElaborazione = true;
        if (o == m_cmdVisite || o == m_cmdData[0] || o == m_cmdData[1] || o == m_cmdData[2]) gSaltaControllo = true;
    }
    return Schermata::eventFilter(o, e);
}

void SitCliente::cambiaValuta()
{
    bool comeTab = false;
    if (pannelloAperto(&comeTab)) return;
    // False means the currency did not change, and the grid is left alone.
    if (!CambiaValutaBase(kTastoF7)) return;
    // Only the grid is filled again: the amounts are shown in the other currency without a new
    // valuation.
    RiempiGrigliaSituazione();
    // Created on the heap because it stays open after this method returns; it deletes itself when
    // closed.
    auto* avviso = new EspMonB(this);
    avviso->setAttribute(Qt::WA_DeleteOnClose);
    // A notice: the keys stay with the screen.
    avviso->setAttribute(Qt::WA_ShowWithoutActivating);
    avviso->show();
}

// ---- Menu entries ------------------------------------------------------------------------------

void SitCliente::visita()
{
    if (codiceBox() == 0) return;
    const MbRisposta r = MsgBox(QStringLiteral("Imposto la data come ultima visita"), MbPulsanti::YesNo,
                                MbIcona::Domanda, QStringLiteral("ULTIMA VISITA"));
    gRisposta = int(r);
    if (r == MbRisposta::Yes) {
        // The mark stays after the snapshot is recorded, so the statements printed next also
        // record one for this date until the mark is removed.
        EvidenziaDataVisita(QStringLiteral("S"));
        RegistraFotografiaVisita();
    } else {
        EvidenziaDataVisita(QStringLiteral("N"));
    }
}

void SitCliente::RegistraFotografiaVisita(bool saldoProprio)
{
    // Records the snapshot for gCodCliente, not for the code box, so a caller going through
    // several clients must set the global each time. saldoProprio tells it to use the client's own
    // figures and not the total on view.
    m_stato.dataVisitaVideo = dataBox(m_txt[9], m_txt[10], m_txt[11]);
    DatiFotografiaVisita d;
    d.saldoProprio = saldoProprio;
    d.cliente = gCodCliente;
    d.dataVisita = m_stato.dataVisitaVideo;
    d.dataValutazione = m_stato.dataValutazione;
    d.totaleSituazione = m_stato.totaleSituazione;
    d.dataUltimiIndici = m_stato.dataUltimiIndici;
    d.dataValutazioneProposta = m_stato.dataValutazioneProposta;
    d.chiusi = m_checkClose->isChecked();
    // The leading colons pick the free function; without them the method would be found instead.
    const EsitoDb e = ::RegistraFotografiaVisita(d);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio());
}

// ---- Statements and movement details --------------------------------------------------------

void SitCliente::vocePannelloStampe(int voce)
{
    // Only prepares and opens the panel; the print follows when the panel calls back. An entry
    // whose group or pairing number is 0 does nothing.
    const int gruppo = int(ValoreNumerico(m_lbTeam->text().trimmed()));
    const int abbinamento = int(ValoreNumerico(m_lbAbbin->text().trimmed()));
    const bool senzaCliente = m_txt[1]->text().trimmed().isEmpty();
    PannelloStampe* p = m_pannelloStampe;
    switch (voce) {
    case 0: p->PreparaEstratto(PannelloStampe::Cliente, QStringLiteral("Estratto conto Cliente per mandato")); break;
    case 1:
        if (abbinamento > 0)
            p->PreparaEstratto(PannelloStampe::Abbinati, QStringLiteral("Estratto conto Clienti abbinati"));
        break;
    case 2:
        // An empty code with a group number is what CalcolaSituazioneGruppo leaves: the grid
        // already holds the whole group. It is then printed in one piece as a client would be, not
        // member by member.
        if (gruppo > 0 && senzaCliente)
            p->PreparaEstratto(PannelloStampe::Cliente, QStringLiteral("Estratto conto di Gruppo per mandato"));
        else if (gruppo > 0)
            p->PreparaEstratto(PannelloStampe::Gruppo, QStringLiteral("Estratto conto del Gruppo"));
        break;
    case 3: p->PreparaDettaglio(PannelloStampe::Cliente, QStringLiteral("Dettaglio dei movimenti")); break;
    case 4:
        if (abbinamento > 0)
            p->PreparaDettaglio(PannelloStampe::Abbinati, QStringLiteral("Dettaglio movimenti Clienti abbinati"));
        break;
    case 5:
        if (gruppo > 0) p->PreparaDettaglio(PannelloStampe::Gruppo, QStringLiteral("Dettaglio movimenti del Gruppo"));
        break;
    default: break;
    }
}

bool SitCliente::visitaInImpostazione() const
{
    // The red set by EvidenziaDataVisita is the only record that a visit is being set, so changing
    // that colour means changing this test too.
    return m_txt[9]->palette().color(QPalette::Text) == QColor(255, 0, 0);
}

void SitCliente::StampaEstrattoConto()
{
    gNumErrore = 0;
    // Prints the rows of the grid as last valued, without reading the archive again. An empty grid
    // prints nothing.
    const GrigliaSituazioneDati& d = m_griglia->dati();
    if (d.righe.empty()) return;
    OpzioniEstrattoConto o;
    o.dettaglio = m_pannelloStampe->dettaglio();
    o.percAssoluta = m_pannelloStampe->opzione(1);
    o.rendimento = m_pannelloStampe->opzione(2);
    o.note = m_pannelloStampe->opzione(3);
    o.tipoMovimento = m_pannelloStampe->tipoMovimentoScelto();
    o.codice = m_txt[1]->text();
    o.nome = m_txt[2]->text();
    o.dataVisita = m_stato.dataVisitaVideo;
    o.rischio = QString(gCliente.CliRischio);
    o.dataRischio = gCliente.CliRischioData;
    const EsitoEstrattoConto esito = RiempiEstrattoConto(m_stato, d, o);
    if (esito == EsitoEstrattoConto::Niente || esito == EsitoEstrattoConto::Errore) return;
    // Recorded before the test for movements: the visit took place even if the chosen options
    // leave nothing to print.
    if (visitaInImpostazione()) RegistraFotografiaVisita();
    if (esito == EsitoEstrattoConto::NessunMovimento) {
        MsgBox(QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI"));
        return;
    }
    gCodCliente = qint32(ValoreNumerico(m_txt[1]->text()));
    // The report depends on the content: one for the movement detail, otherwise a statement chosen
    // by whether there are annuity products and whether the client has movements before the start
    // date.
    gFileReport = o.dettaglio ? NomeFileReport(QStringLiteral("sitxclid"))
                              : NomeReportEstratto(NomeFileReport(gChiaveElenco), d.conProdottiVitariv,
                                                   m_stato.primoMovimentoCliente < m_stato.dataInizio);
    Gstampe::Stampa();
}

void SitCliente::StampaPerComponenti(int genere)
{
    QString titolo;
    // Stays 0 for a kind that is neither group nor paired clients, or when the label is empty, and
    // the method then ends.
    int numero = 0;
    RelazioneClienti relazione = RelazioneClienti::Gruppo;
    if (genere == PannelloStampe::Gruppo) {
        numero = int(ValoreNumerico(m_lbTeam->text().trimmed()));
        titolo = QStringLiteral("Stampa EC del Gruppo");
    } else if (genere == PannelloStampe::Abbinati) {
        numero = int(ValoreNumerico(m_lbAbbin->text().trimmed()));
        titolo = QStringLiteral("Stampa EC clienti abbinati");
        relazione = RelazioneClienti::Abbinamento;
    }
    if (numero == 0) return;
    EsitoDb e;
    const QVector<qint32> membri = MembriClienti(relazione, numero, &e);
    if (!e) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, titolo);
        return;
    }
    // Saved before PulisciSituazione, which sets the start to today and the valuation date to 0.
    // The group number and the visit mark are read before it for the same reason.
    const int inizio = m_stato.dataInizio;
    const int valutazione = m_stato.dataValutazione;
    const bool visita = visitaInImpostazione();
    PulisciSituazione();
    auto scriviData = [this](int primo, int data) {
        m_txt[primo]->setText(GiornoData(data));
        m_txt[primo + 1]->setText(MeseData(data));
        m_txt[primo + 2]->setText(AnnoData(data));
    };
    const int dataVisita = m_stato.dataVisitaVideo;
    for (const qint32 membro : membri) {
        m_stato.inAggiornamento = true;
        gCodCliente = membro;
        m_txt[1]->setText(QString::number(membro));
        // A member without a client record is passed over and the loop goes on; the name box is
        // emptied so it does not keep the previous member's name.
        const bool esiste = LeggiCliente(membro);
        m_txt[2]->setText(esiste ? QString(gCliente.CliRagsoc).trimmed() : QString());
        m_stato.inAggiornamento = false;
        if (!esiste) continue;
        m_stato.inAggiornamento = true;
        // Written again for each member, since the valuation of the one before may have moved the
        // dates in the boxes.
        scriviData(3, inizio);
        scriviData(6, valutazione);
        m_stato.inAggiornamento = false;
        // The visit being set stays marked for every member's snapshot.
        if (visita) EvidenziaDataVisita(QStringLiteral("S"));
        ElaboraSituazione(true);
        // A member whose valuation did not succeed is neither offered nor printed. The others are
        // asked one by one, because StampaEstrattoConto reads the grid that now holds this member.
        if (!m_stato.situazionePronta) continue;
        const QString domanda = QStringLiteral("Stampo Estratto Conto del Cliente\n") + QString::number(membro) +
                                QStringLiteral(" - ") + TestoInColonna(QString(gCliente.CliRagsoc), 35);
        if (MsgBox(domanda, MbPulsanti::YesNo, MbIcona::Domanda, titolo) == MbRisposta::Yes) StampaEstrattoConto();
    }
    m_stato.inAggiornamento = true;
    m_txt[9]->setText(GiornoData(dataVisita));
    m_txt[10]->setText(MeseData(dataVisita));
    m_txt[11]->setText(AnnoData(dataVisita));
    m_stato.inAggiornamento = false;
    // The style is reset directly and not through EvidenziaDataVisita, whose N would be ignored
    // while the visit tick is on.
    for (int i = 9; i <= 11; ++i) {
        QPalette p = m_txt[i]->palette();
        p.setColor(QPalette::Text, Qt::black);
        m_txt[i]->setPalette(p);
        QFont f = m_txt[i]->font();
        f.setBold(false);
        m_txt[i]->setFont(f);
    }
}

// ---- Balance export ---------------------------------------------------------------------------

void SitCliente::LeggiParametriEsportazione()
{
    // Reads the settings for the current client and shares them out: the number of days goes into
    // the state for the valuation, the type and path onto the panel.
    m_parametriEsportazione = ::LeggiParametriEsportazione(gCodCliente);
    m_stato.giorniFinestraExpo = m_parametriEsportazione.giorni;
    const bool xls = m_parametriEsportazione.estensione == QLatin1String("xls");
    m_pannelloEsporta->optTipo(xls ? 0 : 1)->setChecked(true);
    m_pannelloEsporta->lbFilxls()->setText(m_parametriEsportazione.percorso());
}

void SitCliente::ApriPannelloEsporta()
{
    LeggiParametriEsportazione();
    m_pannelloEsporta->show();
    m_pannelloEsporta->raise();
    // The panel stays usable because it is a child of the screen and not of the base.
    // ChiudiPannelloEsporta must enable the base again, so a way out that hides only the panel
    // would leave the screen dead.
    m_pctBase->setEnabled(false);
    // The focus starts on the export button, and keyPreview lets Enter press a button: Enter alone
    // therefore exports.
    m_pannelloEsporta->cmdExcel(1)->setFocus();
}

void SitCliente::ChiudiPannelloEsporta()
{
    // Can also be called when the panel was never opened, as after an export from the screen's
    // button: it then only confirms the base as enabled.
    m_pctBase->setEnabled(true);
    m_pannelloEsporta->hide();
    TogliClessidra();
}

void SitCliente::ScegliFileEsportazione()
{
    const ParametriEsportazioneSaldi& p = m_parametriEsportazione;
    QFileDialog dialogo(this, QStringLiteral("FILE SU CUI ESPORTARE I SALDI"), p.cartella);
    dialogo.setObjectName(QStringLiteral("CmmDlg"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog has an open button but its mode is left at the default, which accepts a name that
    // does not exist yet. The export can so create a new file.
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilters({QStringLiteral("File di Excel (*.xls)"), QStringLiteral("File di Testo (*.txt *.csv)"),
                            QStringLiteral("Tutti i files (*)")});
    dialogo.setDefaultSuffix(p.estensione);
    dialogo.selectFile(p.nome + QLatin1Char('.') + p.estensione);
    if (MostraModale(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    const QString scelto = dialogo.selectedFiles().first();
    ::ScegliFileEsportazione(m_parametriEsportazione, scelto);
    m_pannelloEsporta->lbFilxls()->setText(scelto);
}

void SitCliente::EsportaSaldi(const QString& modo)
{
    // The file comes from the label, whatever the mode. With an empty label nothing is exported,
    // and that holds for the average yield as well.
    const QString file = m_pannelloEsporta->lbFilxls()->text();
    if (file.isEmpty()) return;
    MostraClessidra();
    EsitoDb e;
    // The balances are read once and passed to the chosen way out. Both an error and an empty list
    // close the panel, so the base is always enabled again.
    std::vector<SaldoProdottoExpo> saldi = CaricaSaldiProdotto(m_stato, m_chkMarry->isChecked(), &e);
    if (!e) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio());
        ChiudiPannelloEsporta();
        return;
    }
    if (saldi.empty()) {
        MsgBox(QStringLiteral("NESSUN SALDO DA ESPORTARE"));
        ChiudiPannelloEsporta();
        return;
    }
    // Three values are known: CSV and XLS are file types, RDM is the request of CalcolaRendimento.
    // Any other extension writes nothing and leaves the panel open.
    const QString m = modo.toUpper();
    const QString nome = QString(gCliente.CliRagsoc);
    if (m == QLatin1String("CSV")) {
        EsportaSaldiRendimentoMedio(file, saldi);
    } else if (m == QLatin1String("XLS")) {
        EsportaSaldiFoglio(m_parametriEsportazione, file, m_stato.righeProdottiExpo, saldi, nome);
        ChiudiPannelloEsporta();
    } else if (m == QLatin1String("RDM")) {
        ::CalcolaRendimentoMedio(m_parametriEsportazione, m_stato.righeProdottiExpo, saldi, nome, gCodCliente);
        ChiudiPannelloEsporta();
    }
    TogliClessidra();
}

void SitCliente::EsportaSaldiRendimentoMedio(const QString& file, std::vector<SaldoProdottoExpo>& saldi)
{
    QStringList righe;
    QString errore;
    // A file held open by the spreadsheet program, a failed read or write: the message, and the
    // spreadsheet program is not started.
    bool fallito = FileInUsoDalFoglio(file);
    if (fallito) {
        errore = QStringLiteral("70: Autorizzazione negata");
        gMessaggio = QStringLiteral("Il file ") + file + QStringLiteral(" è in uso") + QLatin1Char('\n');
    } else {
        // The second step runs only if the first succeeds: when the lines cannot be built the file
        // is not touched.
        fallito = !RigheRendimentoMedio(m_stato, saldi, m_griglia->dati(), m_txt[2]->text(), m_chkMarry->isChecked(),
                                        DataOle(Oggi().year(), Oggi().month(), Oggi().day()), &righe, &errore) ||
                  !ScriviFileTestoSituazione(file, righe, &errore);
        if (fallito && !gMessaggio.isEmpty()) gMessaggio += QLatin1Char('\n');
    }
    if (fallito) {
        MsgBox(gMessaggio + errore);
        ChiudiPannelloEsporta();
        return;
    }
    // Lets the screen redraw before the spreadsheet program starts.
    QCoreApplication::processEvents();
    EseguiFoglioCalcolo(ArgomentiRendimentoMedio(file));
    ChiudiPannelloEsporta();
}

void SitCliente::CalcolaRendimento()
{
    const auto ini = [](const char* chiave) {
        return LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QLatin1String(chiave)).trimmed();
    };
    const QString file = ini("EspSaldRmP");
    // An automatic run without a file set ends silently; only a request by the user gets the
    // message. Since the flag is lowered here, pressing the button after a silent run does show
    // it.
    if (file.isEmpty()) {
        if (!m_stato.rendimentoMedioDaCalcolare)
            MsgBox(QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio"));
        m_stato.rendimentoMedioDaCalcolare = false;
        return;
    }
    m_stato.rendimentoMedioDaCalcolare = false;
    if (!QFileInfo::exists(file)) {
        MsgBox(QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + file + QStringLiteral("\nnon eiste"));
        return;
    }
    // Row and column must both be given; a missing or non-numeric setting reads as 0 and is
    // refused before anything is opened.
    if (int(ValoreNumerico(ini("EspSaldRmY"))) == 0) {
        MsgBox(QStringLiteral("Indicare la riga del foglio Excel con il calcolo del Rendimento Medio"));
        return;
    }
    if (int(ValoreNumerico(ini("EspSaldRmX"))) == 0) {
        MsgBox(QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio"));
        return;
    }
    EsportaSaldi(QStringLiteral("RDM"));
}

// ---- Grid and pies to the spreadsheet program ---------------------------------------------------

namespace {

// Writes the text file and opens it in the spreadsheet program with the other files; a
// failure to write is shown and opens nothing.
void ScriviEApriNelFoglio(const QString& file, const QStringList& righe, const QStringList& altri = {})
{
    // Waiting events are handled before and after the start, so the screen is redrawn around the
    // launch.
    QString motivo;
    if (!ScriviFileTestoSituazione(file, righe, &motivo)) {
        MsgBox(file + QLatin1Char('\n') + motivo, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio());
        return;
    }
    QCoreApplication::processEvents();
    EseguiFoglioCalcolo(QStringList{file} + altri);
    QCoreApplication::processEvents();
}

} // namespace

void SitCliente::EsportaGriglia()
{
    const FlexGrid* g = m_griglia->grid1();
    // The lines are built from the cells as displayed, through a function that returns the text of
    // one cell, so the file follows the layout on screen.
    const QStringList righe = RigheEsportazioneGriglia(
        g->Rows(), g->Cols(), [this](int r, int c) { return m_griglia->testoCella(r, c); });
    ScriviEApriNelFoglio(FileEsportazioneGriglia(gCodCliente), righe);
}

void SitCliente::Torte()
{
    const int tortaExcel = int(ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"),
                                                       QStringLiteral("TORTAEXCEL"))));
    // The pie goes to the spreadsheet program only when the setting is 0 or missing and the
    // situation has exactly one group. In the other cases the grid draws the pies itself.
    if (tortaExcel == 0 && m_griglia->dati().gruppi.size() == 1) {
        EsportaTorta();
        return;
    }
    m_griglia->MostraTorte();
}

void SitCliente::EsportaTorta()
{
    const FlexGrid* g = m_griglia->grid1();
    const QStringList righe =
        RigheDatiTorta(m_stato, m_griglia->dati(), gCodCliente, m_txt[2]->text(), g->Rows(), g->Cols(),
                       [this](int r, int c) { return m_griglia->testoCella(r, c); });
    // The data file is written first and then opened together with torta.xls from the same work
    // folder.
    ScriviEApriNelFoglio(gDirLavoro + QStringLiteral("torta.csv"), righe, {gDirLavoro + QStringLiteral("torta.xls")});
}

void SitCliente::StampaInteressiMedi()
{
    // False means nothing was prepared for printing, so no report is started.
    if (!RiempiInteressiMedi(m_stato, m_griglia->dati(), m_txt[1]->text(), m_txt[2]->text(),
                             dataBox(m_txt[9], m_txt[10], m_txt[11])))
        return;
    gFileReport = NomeFileReport(QStringLiteral("InterMedi"));
    Gstampe::Stampa();
}

void SitCliente::StampaMandatiProdotti()
{
    QFileDialog dialogo(this, QStringLiteral("REPORT PER STAMPA MANDATI"), gDirReport);
    dialogo.setObjectName(QStringLiteral("CmmDlg"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilters({QStringLiteral("Tutti i file (*.*)"), QStringLiteral("File di stampa (*.rpt)")});
    dialogo.selectFile(QStringLiteral("Mandati*.rpt"));
    if (MostraModale(&dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    // Only the name is kept: the folder chosen in the dialog has no effect on which report is
    // printed.
    const QString file = QFileInfo(dialogo.selectedFiles().first()).fileName();
    if (file.isEmpty()) return;

    QString conto;
    if (ReportLiquidazione(file)) {
        QInputDialog domanda(this);
        domanda.setObjectName(QStringLiteral("InputBox"));
        domanda.setWindowTitle(QStringLiteral("STAMPA MANDATI E PRODOTTI"));
        domanda.setLabelText(QStringLiteral("Conto Corrente?"));
        domanda.setInputMode(QInputDialog::TextInput);
        if (MostraModale(&domanda) == QDialog::Accepted) conto = domanda.textValue();
        // Cancelling the question does not stop the print. No account, like a blank one, becomes a
        // single space.
        if (conto.trimmed().isEmpty()) conto = QStringLiteral(" ");
    }
    const EsitoDb e = RiempiLiquidazioni(m_txt[2]->text().trimmed(), conto, gCodCliente);
    if (!e) {
        // An empty list is no list of the situation's mandates: nothing goes to the printer.
        MsgBox(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA\n") + e.errore, MbPulsanti::Ok,
               MbIcona::Nessuna, TitoloMessaggio());
        return;
    }
    gFileReport = file;
    Gstampe::Stampa();
}

void SitCliente::appuntamento()
{
    // Opens the planning from today with no end date, which 0 stands for.
    gDataDa = oggi();
    gDataA = 0;
    ApriAppuntamenti();
}

void SitCliente::ApriAppuntamenti()
{
    // The planning list of the situation's client; it may leave another client current.
    gCodCliente = codiceBox();
    ::ApriAppuntamenti(this);
    gCodCliente = codiceBox();
}

void SitCliente::intervento()
{
    {
        InsAzion interventi(this);
        MostraModale(&interventi);
    }
    // The screen just closed may have added or changed interventions; the list is read again for
    // the current client without a new valuation.
    CaricaInterventiCliente();
}

void SitCliente::gestioneAnagrafica()
{
    gCodCliente = codiceBox();
    if (gCodCliente == 0) return;
    // The form belongs to this method although it also has a parent; deleting it takes it off the
    // parent, so it is not deleted twice.
    std::unique_ptr<GesCliC> scheda(NuovaGesCliC(this));
    MostraModale(scheda.get());
}

void SitCliente::ApriPensioni()
{
    statoDaiBox();
    gCodCliente = codiceBox();
    // The screen receives client, dates, closed option, period and working table through the
    // globals, so they must be set before it is built.
    gDataDa = m_stato.dataInizio;
    gDataA = m_stato.dataValutazione;
    gAncheChiusi = m_stato.chiusi;
    gPeriodo = m_stato.periodoVideo;
    gTabTransitorio = m_stato.tabella;
    {
        Pensioni pensioni(this);
        MostraModale(&pensioni);
    }
    gTabTransitorio = m_stato.tabella;
    // The pension screen wrote its own rows into the shared result table: the situation's are
    // written again from its working copy, also when nothing else changed.
    statoDaiBox();
    // True means the recalculation has already been done. Only otherwise is the valuation run
    // explicitly, so it is never run twice.
    if (!RicalcolaSeVariato(m_stato)) CalcolaSituazione(m_stato);
    boxDalloStato();
}

void SitCliente::ApriCopiaMan(int modo)
{
    statoDaiBox();
    gCodCliente = codiceBox();
    if (gCodCliente != 0) LeggiNomeCliente(gCodCliente);
    gDataA = m_stato.dataValutazione;
    // gNumErrore is borrowed to carry the way of copying. It must go back to 0 after the dialog,
    // or focusLasciato would take it for an error and stop checking the boxes.
    gNumErrore = modo;
    {
        CopiaMan copia(this);
        MostraModale(&copia);
    }
    gNumErrore = 0;
    gTabTransitorio = m_stato.tabella;
}

void SitCliente::ApriCopiaMov()
{
    statoDaiBox();
    gCodCliente = codiceBox();
    if (gCodCliente != 0) LeggiNomeCliente(gCodCliente);
    // Copying movements needs both ends of the period, while copying mandates needs only the
    // valuation date.
    gDataDa = m_stato.dataInizio;
    gDataA = m_stato.dataValutazione;
    {
        CopiaMov copia(this);
        MostraModale(&copia);
    }
    gTabTransitorio = m_stato.tabella;
}

void SitCliente::ApriRendimentoAnnuo()
{
    gCodCliente = codiceBox();
    if (gCodCliente == 0) return;
    SitAnnua annua(this);
    MostraModale(&annua);
}

void SitCliente::ApriVisite(bool conCliente)
{
    if (conCliente) {
        ApriVisiteCliente(this);
        return;
    }
    EleVisit elenco(this);
    MostraModale(&elenco);
}

void SitCliente::visite()
{
    gCodCliente = codiceBox();
    gNumErrore = 0;
    ApriVisite(gCodCliente != 0);
    // Here a value above 0 is an answer from the visits screen: the last visit may have changed,
    // so the caption is built again.
    if (gCodCliente != 0 && gNumErrore > 0) MostraTitoloCliente();
    gNumErrore = 0;
}

void SitCliente::tipoElenco()
{
    gNumErrore = 0;
    {
        GesTipEC tipi(this);
        MostraModale(&tipi);
    }
    // The list type affects which data are shown; a value above 0 reports a change and the
    // movements are extracted again.
    if (gNumErrore > 0) ElaboraSituazione(true);
    gNumErrore = 0;
}

void SitCliente::indiciTitoli()
{
    // The called screen behaves according to the function number. It is set for the time of the
    // call and put back before the recalculation, which works for this screen.
    const int prima = gCodFunzione;
    gCodFunzione = 11;
    {
        GesIndici indici(this);
        if (!indici.caricamentoFallito()) MostraModale(&indici);
    }
    gCodFunzione = prima;
    ricalcolaSeVariato();
}

void SitCliente::personalizzazione()
{
    const qint32 cliente = codiceBox();
    if (cliente == 0) return;
    // Position of the screen in twips, so the other window can be placed relative to it.
    AvviaPersonalizzazioneCliente(cliente, TwipsDaPixel(x()), TwipsDaPixel(y()));
}

// ---- Stored situations ------------------------------------------------------------------------

void SitCliente::ApriMemorizza()
{
    gCodCliente = codiceBox();
    if (gCodCliente == 0) return;
    // The panel takes the focus from the box being edited; the flag keeps that from starting a
    // check. The storing itself follows when the panel sends confermato.
    m_stato.saltaElaborazione = true;
    m_pctMemo->apri(m_pctBase);
}

void SitCliente::MemorizzaSituazione(const QString& nome)
{
    auto data = [this](int primo) {
        return m_txt[primo]->text().trimmed() + QLatin1Char('/') + m_txt[primo + 1]->text().trimmed() +
               QLatin1Char('/') + m_txt[primo + 2]->text().trimmed();
    };
    // Eight texts in a fixed order: code, name, start, valuation, visit, marriage, closed, net or
    // gross. They are taken from the boxes as displayed, with 1 and 0 for the two ticks.
    const QStringList intestazione{m_txt[1]->text().trimmed(),
                                   m_txt[2]->text().trimmed(),
                                   data(3),
                                   data(6),
                                   data(9),
                                   m_chkMarry->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                                   m_checkClose->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                                   m_combo1->currentText()};
    int fine = dataBox(m_txt[6], m_txt[7], m_txt[8]);
    // Boxes that make no date fall back on the date the grid was valued for, so the stored
    // situation still gets an end date.
    if (fine == 0) fine = m_stato.dataValutazione;
    const EsitoMemoriaSituazione e = MemorizzaGrigliaSituazione(*m_griglia->grid1(), kPrefissoSituazioneCliente,
                                                                codiceBox(), fine, nome, windowTitle(), intestazione,
                                                                m_grigliaConRighe);
    // A name refused is typed again; every other end closes the panel.
    if (e == EsitoMemoriaSituazione::NomeNonValido) {
        m_pctMemo->text1()->setFocus(Qt::OtherFocusReason);
        m_pctMemo->text1()->selectAll();
        return;
    }
    m_pctMemo->chiudi();
}

void SitCliente::ApriStorico()
{
    const qint32 cliente = codiceBox();
    gCodCliente = cliente;
    {
        SitCliSt storico(this);
        // The prefix is given before showing, so the list is already that of the client situation
        // when the screen appears.
        storico.Tipo(kPrefissoSituazioneCliente);
        MostraModale(&storico);
    }
    // The viewer leaves its own client current: the situation's comes back.
    if (cliente > 0 && gCodCliente != cliente) LeggiCliente(cliente);
    // Needed even without a client: the viewer may have set one of its own while the code box here
    // is still empty. gCliente is read again above only when a client was on view.
    gCodCliente = cliente;
}

// ---- Group, pairing and joint holders ----------------------------------------------------------

void SitCliente::ElencoClientiGruppo(const QString& tipo)
{
    // S works on the group, A on the clients paired for visits. Both read their number from the
    // label and list the members; from there one member, or the whole group, can be taken as the
    // new situation.
    const bool gruppo = tipo == QLatin1String("S");
    const QString numeroTesto = (gruppo ? m_lbTeam : m_lbAbbin)->text().trimmed();
    const qint32 numero = qint32(ValoreNumerico(numeroTesto));
    MostraClessidra();
    const QVector<qint32> membri =
        MembriClienti(gruppo ? RelazioneClienti::Gruppo : RelazioneClienti::Abbinamento, numero);
    if (membri.isEmpty()) {
        TogliClessidra();
        return;
    }
    const qint32 prima = codiceBox();
    EleCli lista(this);
    lista.setWindowTitle(gruppo ? QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. ") + numeroTesto
                                : QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. ") + numeroTesto);
    if (gruppo) lista.aggiungiBottone(QStringLiteral("&GRUPPO"));
    for (qint32 m : membri) lista.Lista1()->addItem(RigaMembroGruppo(m));
    TogliClessidra();
    gNumErrore = 0;
    // Set before showing, so that closing the list without a choice leaves the same client and the
    // method ends below without a valuation.
    gCodCliente = prima;
    MostraModale(&lista);
    if (lista.bottoneAggiuntoPremuto()) {
        // The press asks for the group: the skip left by a typed client code is not for it.
        m_stato.saltaElaborazione = false;
        CalcolaSituazioneGruppo();
        return;
    }
    if (gCodCliente == 0) {
        // A confirmed member that is no longer a client: told, and the situation stays as it was.
        MostraErroreClienteSituazione(1);
        if (prima > 0) LeggiCliente(prima);
        gCodCliente = prima;
        return;
    }
    if (gCodCliente == prima) return;
    const qint32 scelto = gCodCliente;
    // The boxes are filled without their checks, so the steps a typed code would start are done
    // here one by one: unmark the visit, work out the start, extract.
    m_stato.inAggiornamento = true;
    m_txt[1]->setText(QString::number(scelto));
    m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
    m_stato.inAggiornamento = false;
    EvidenziaDataVisita(QStringLiteral("N"));
    statoDaiBox();
    ImpostaInizioPeriodo(m_stato);
    boxDalloStato();
    ElaboraSituazione(true);
}

void SitCliente::CalcolaSituazioneGruppo()
{
    const QString numeroTesto = m_lbTeam->text().trimmed();
    const qint32 squadra = qint32(ValoreNumerico(numeroTesto));
    if (squadra == 0 || m_stato.saltaElaborazione) return;
    const QVector<qint32> membri = MembriClienti(RelazioneClienti::Gruppo, squadra);
    statoDaiBox();
    m_stato.tabella = QStringLiteral("MovCliente");
    // The movements of the members go together into one working table, which is then valued as if
    // it were a single client.
    const bool estratti = EstraiMovimentiGruppo(m_stato, membri, oggi());
    boxDalloStato();
    if (!estratti) {
        TogliClessidra();
        m_msgAspetta->hide();
        return;
    }
    // A failed valuation has told why; the boxes do not claim the group.
    if (!CalcolaSituazione(m_stato)) {
        TogliClessidra();
        return;
    }
    m_stato.inAggiornamento = true;
    // Cleared only after the valuation succeeded. From here codiceBox returns 0, so later runs
    // extract no single client and the print menu recognises a whole group.
    m_txt[1]->clear();
    m_txt[2]->setText(QStringLiteral("GRUPPO ") + numeroTesto);
    m_stato.inAggiornamento = false;
    QPalette p = m_txt[2]->palette();
    p.setColor(QPalette::Text, Qt::red);
    m_txt[2]->setPalette(p);
    QFont f = m_txt[2]->font();
    f.setBold(true);
    m_txt[2]->setFont(f);
    TogliClessidra();
}

void SitCliente::apriSquadra()
{
    // Centred across and a third of the way down. The lower limit of 0 keeps the panel's corner in
    // view when the screen is smaller than the panel.
    m_pctSquad->move(std::max(0, (width() - m_pctSquad->width()) / 2), std::max(0, (height() - m_pctSquad->height()) / 3));
    m_pctSquad->show();
    m_pctSquad->raise();
    m_pctBase->setEnabled(false);
    m_listSquad->setFocus(Qt::OtherFocusReason);
}

void SitCliente::scegliCointestatario(const QString& riga)
{
    // Pressing the button that opens the list raised this flag. Left on, it would make the
    // valuation at the end skip the extraction and show the previous client's movements.
    m_stato.saltaElaborazione = false;
    gCodClienteSquadra = 0;
    gNomeClienteSquadra.clear();
    double codice = 0;
    // A line without a code keeps the panel open.
    if (!TestoNumerico(riga.left(6).trimmed(), &codice)) return;
    gCodClienteSquadra = qint32(codice);
    // A line has the code in its first six characters and the name from the tenth: "000123 - ALFA"
    // gives 123 and "ALFA".
    gNomeClienteSquadra = riga.mid(9);
    MostraDatiCliente();
    m_pctBase->setEnabled(true);
    m_pctSquad->hide();
    // The client is already the current one: the panel closes and nothing is valued again.
    if (gCodClienteSquadra == gCodCliente) return;
    gCodCliente = gCodClienteSquadra;
    m_stato.inAggiornamento = true;
    m_txt[1]->setText(QString::number(gCodCliente));
    m_txt[2]->setText(gNomeClienteSquadra);
    m_stato.inAggiornamento = false;
    EvidenziaDataVisita(QStringLiteral("N"));
    ElaboraSituazione(true);
}

// ---- Asset-class report ------------------------------------------------------------------------

void SitCliente::StampaBuoniCattivi()
{
    // The print panel's choices.
    const PannelloStampe* pannello = m_pannelloStampe;
    // Gathers the panel's choices: options 1 to 3 as groups, the two total ticks and eleven texts,
    // at the same indexes used on the panel. The overload below does the work.
    ParametriBuoniCattivi p;
    for (int k = 1; k <= 3; ++k) p.gruppi[size_t(k)] = pannello->opzione(k);
    p.totalizza = pannello->totalizza();
    p.dueTotali = pannello->dueTotali();
    for (int i = 0; i <= 10; ++i) p.btxt[size_t(i)] = pannello->testoBox(i);
    StampaBuoniCattivi(p);
    // Without amount 1 the two boxes are left unticked.
    m_pannelloStampe->chkSiTot()->setChecked(p.totalizza);
    m_pannelloStampe->chk2Tot()->setChecked(p.dueTotali);
}

void SitCliente::StampaBuoniCattivi(ParametriBuoniCattivi p)
{
    // Prints the classes for the client or, if the client has a group, for the whole group. The
    // parameters come in as a copy. The order is extraction, visit snapshots, valuation by class,
    // print table and then two reports.
    statoDaiBox();
    const qint32 salvato = codiceBox();
    if (salvato == 0) return;
    const qint32 squadra = qint32(ValoreNumerico(m_lbTeam->text().trimmed()));
    const QVector<qint32> membri = squadra != 0 ? MembriClienti(RelazioneClienti::Gruppo, squadra) : QVector<qint32>{};
    if (!PreparaMovimentiBuoniCattivi(m_stato, salvato, membri, oggi())) return;

    const bool visitaRossa = visitaInImpostazione();
    m_stato.dataVisitaVideo = dataBox(m_txt[9], m_txt[10], m_txt[11]);
    // Changes the current client for each snapshot; the caller's client is put back once they are
    // done, before the valuation and the print.
    auto fotografia = [&](qint32 cliente, bool proprio) {
        gCodCliente = cliente;
        RegistraFotografiaVisita(proprio);
    };
    QStringList codici;
    if (squadra != 0) {
        for (qint32 m : membri) {
            // Each member's snapshot holds its own figures, its closing value included.
            if (visitaRossa) fotografia(m, true);
            codici << QString::number(m);
        }
    } else {
        // For a client without a group the snapshot can use the total on view, hence false: the
        // situation on screen is its own.
        if (visitaRossa) fotografia(salvato, false);
        codici << QString::number(salvato);
    }
    gCodCliente = salvato;
    gTabTransitorio = QStringLiteral("MovCliente");

    ClassiBuoniCattivi classi;
    bool conMovimenti = false;
    EsitoDb e = ValutaClassiBuoniCattivi(m_stato.dataValutazione, &classi, &conMovimenti);
    // No error and no movements: there is nothing to print and the method ends quietly. An error
    // goes on to the message below instead.
    if (e && !conMovimenti) return;
    IntestazioneBuoniCattivi intestazione;
    intestazione.codici = codici.join(QStringLiteral(", "));
    intestazione.note5 = TitoloBuoniCattivi(1);
    intestazione.note6 = TitoloBuoniCattivi(2);
    // The heading carries the visit date if the boxes make one, otherwise the valuation date.
    intestazione.data = m_stato.dataVisitaVideo >= 1 ? m_stato.dataVisitaVideo : m_stato.dataValutazione;
    // Written only if the valuation succeeded; either failure ends in the same message, and no
    // report is printed from a table that was not filled.
    if (e) e = ScriviBuoniCattivi(RigheBuoniCattivi(classi, p, intestazione, NumeroRighePiramide()));
    if (!e) {
        gRisposta = int(MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ") +
                                   QString::number(e.numero) + QLatin1Char('-') + e.errore,
                               MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE"))));
        return;
    }
    // Two reports are printed one after the other from the rows just written. gFileReport names
    // the one to print, so it must be set before each call.
    gFileReport = NomeFileReport(QStringLiteral("Piramide"));
    Gstampe::Stampa();
    gFileReport = NomeReportBuoniCattivi(p);
    Gstampe::Stampa();
}
