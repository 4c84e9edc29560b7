// The planning list's floating panels and row actions: the appointment panel pctGest with its
// three modes and its save, the intervention picker, the layout panel, the row menus and the
// agenda.
#include "agenda/Agenda.h"
#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/EleAppun.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Tasti.h"
#include "app/ui/UtilitaUi.h"
#include "clients/Clienti.h"
#include "clients/TabelleCodici.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The position in this array is the column number: costruisciPannelloColonne gives caption c to
// check box m_chkColonna[c]. A caption added, removed or moved here must go with the same change
// in the layout columns, and more captions than kColonneLayoutAppuntamenti do not compile.
const char* const kCaptionColonne[kColonneLayoutAppuntamenti] = {
    "N.PROGRESSIVO", "TIPO (A=ABB./S=APPUNT.)", "CODICE ABBINAMENTO", "CODICE CLIENTE", "NOMINATIVO", "INDIRIZZO", "CAP",
    "LOCALITA'", "PROVINCIA", "TELEFONO", "TELEFONO 1", "TELEFONO 2", "ULTIMA VISITA", "DATA APPUNTAMENTO",
    "CODICE MOTIVO", "DESCRIZIONE MOTIVO", "STATO"};

// The panel is built hidden, as a plain child of the given widget rather than a window, so it
// floats over the other controls. It has to fill its own background, or the controls beneath would
// show through.
QFrame* pannello(QWidget* padre, const QString& nome)
{
    auto* f = new QFrame(padre);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// The bar text may be empty here: the appointment panel passes none, because
// ApriPannelloAppuntamento writes the title of the chosen mode at each opening.
QLabel* titolo(QFrame* p, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, p);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background-color: #000080; color: white; font-weight: bold;"));
    AbilitaSpostamento(p, l);
    return l;
}

// Red is in the low byte and blue in the third, the reverse of Qt's own QRgb, so the number cannot
// go straight to QColor. For example 255 gives (255, 0, 0) and 16711680 gives (0, 0, 255).
QColor coloreRgb(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

void grassetto(QWidget* w, bool si)
{
    QFont f = w->font();
    f.setBold(si);
    w->setFont(f);
}

} // namespace

// ---- Building the panels ------------------------------------------------------------------------

void EleAppun::costruisciPannelloGestione()
{
    m_pctGest = pannello(this, QStringLiteral("pctGest"));
    m_lbGesApp = titolo(m_pctGest, QStringLiteral("lbGesApp"), QString());
    auto* g = new QGridLayout(m_pctGest);
    g->addWidget(m_lbGesApp, 0, 0, 1, 8);
    // Boxes 9 to 18 must exist before this method runs. Here they pass to the panel, which from
    // then on owns them and hides and shows them with itself.
    for (int i = 9; i <= 18; ++i) m_txt[i]->setParent(m_pctGest);
    // Indexed by box number, so the zeros for 0 to 8 are padding that the loop never reads. Box 13
    // takes a four-digit year, while 11, 12, 14 and 15 take two characters.
    const int limiti[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 35, 2, 2, 4, 2, 2, 5, 100, 50};
    for (int i = 9; i <= 18; ++i) m_txt[i]->setMaxLength(limiti[i]);
    // Box 15 is left out because it is read-only: the user changes it through the arrows beside
    // it.
    for (int i : {9, 10, 11, 12, 13, 14, 16, 17, 18}) InstallaTabSeCampoPieno(m_txt[i]);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), m_pctGest), 1, 0);
    m_txt[9]->setFixedWidth(PixelDaTwips(960));
    g->addWidget(m_txt[9], 1, 1);
    g->addWidget(m_txt[10], 1, 2, 1, 6);
    ImpostaRicerca(m_txt[9], [this] { ricercaCliente(); });

    g->addWidget(new QLabel(QStringLiteral("Data"), m_pctGest), 2, 0);
    auto* data = new QHBoxLayout;
    for (int i : {11, 12, 13}) {
        m_txt[i]->setFixedWidth(PixelDaTwips(i == 13 ? 600 : 400));
        data->addWidget(m_txt[i]);
    }
    data->addWidget(frecce(QStringLiteral("SpinButton1A"), [this](bool su) { spin(2, su); }));
    m_cmdDataA = new QPushButton(QStringLiteral(">"), m_pctGest);
    m_cmdDataA->setObjectName(QStringLiteral("cmdDataA"));
    m_cmdDataA->setAutoDefault(false);
    m_cmdDataA->setFixedWidth(PixelDaTwips(300));
    // gDataCalendario carries the date both ways: it goes in as the date in boxes 11 to 13, or as
    // today when dataBox gives none, and whatever it holds after the calendar closes is written
    // back with its weekday. The inner block destroys the calendar before the boxes are filled.
    connect(m_cmdDataA, &QPushButton::clicked, this, [this] {
        const int d = dataBox(11);
        gDataCalendario = d > 0 ? d : DataOle(Oggi());
        saltaControllo();
        {
            Datario calendario(this);
            MostraModale(&calendario);
        }
        scriviData(11, gDataCalendario);
        MostraGiornoSettimana(m_lbGweek, gDataCalendario);
    });
    data->addWidget(m_cmdDataA);
    m_lbGweek = new QLabel(m_pctGest);
    m_lbGweek->setObjectName(QStringLiteral("lbGweek"));
    data->addWidget(m_lbGweek);
    data->addWidget(new QLabel(QStringLiteral("ora"), m_pctGest));
    m_txt[14]->setFixedWidth(PixelDaTwips(400));
    m_txt[15]->setFixedWidth(PixelDaTwips(400));
    m_txt[15]->setReadOnly(true);
    data->addWidget(m_txt[14]);
    // Hour and minutes are joined into one text, "08" and "30" becoming "0830", stepped as a whole
    // and split again by the first and last two characters. Both boxes are rewritten because a
    // step may change either half. This pair of arrows steps by 100, the next by 30.
    data->addWidget(frecce(QStringLiteral("spbTime(0)"), [this](bool su) {
        const QString t = ScorriOrario(m_txt[14]->text().trimmed() + m_txt[15]->text().trimmed(), su, 100);
        m_txt[14]->setText(t.left(2));
        m_txt[15]->setText(t.right(2));
    }));
    data->addWidget(m_txt[15]);
    data->addWidget(frecce(QStringLiteral("spbTime(1)"), [this](bool su) {
        const QString t = ScorriOrario(m_txt[14]->text().trimmed() + m_txt[15]->text().trimmed(), su, 30);
        m_txt[14]->setText(t.left(2));
        m_txt[15]->setText(t.right(2));
    }));
    data->addStretch(1);
    g->addLayout(data, 2, 1, 1, 7);

    g->addWidget(new QLabel(QStringLiteral("Azione"), m_pctGest), 3, 0);
    m_txt[16]->setFixedWidth(PixelDaTwips(800));
    ImpostaRicerca(m_txt[16], [this] { apriPicker(); });
    g->addWidget(m_txt[16], 3, 1);
    g->addWidget(m_txt[17], 3, 2, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Stato"), m_pctGest), 4, 0);
    m_cmbStato = new QComboBox(m_pctGest);
    m_cmbStato->setObjectName(QStringLiteral("cmbStato"));
    g->addWidget(m_cmbStato, 4, 1, 1, 2);
    g->addWidget(m_txt[18], 4, 3, 1, 5);
    m_cmdCli[1] = new QPushButton(QStringLiteral("&CONFERMA"), m_pctGest);
    m_cmdCli[0] = new QPushButton(QStringLiteral("&USCITA"), m_pctGest);
    for (int i = 0; i < 2; ++i) {
        Schermata::nomina(m_cmdCli[i], QStringLiteral("cmdCli"), i);
        // Push buttons in a dialog are auto-default unless told otherwise, so without this an
        // Enter typed in one of the boxes could press a button and save or close the panel.
        m_cmdCli[i]->setAutoDefault(false);
    }
    connect(m_cmdCli[1], &QPushButton::clicked, this, [this] { confermaPannello(); });
    connect(m_cmdCli[0], &QPushButton::clicked, this, [this] { chiudiPannello(); });
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch(1);
    bottoni->addWidget(m_cmdCli[1]);
    bottoni->addWidget(m_cmdCli[0]);
    g->addLayout(bottoni, 5, 0, 1, 8);
    m_pctGest->setFixedWidth(PixelDaTwips(9000));
    // The height is settled now, while the panel is still hidden, because ApriPannelloAppuntamento
    // reads it before showing the panel to decide whether it fits under the row.
    m_pctGest->adjustSize();
}

// The view shows the query model through a StileGriglia, which adds the row colour. Whoever reads
// data by row must remember these two layers, as prendiAzione does when it takes the view's row
// number to the query model.
void EleAppun::costruisciPannelloAzioni()
{
    m_pctAzioni = pannello(this, QStringLiteral("pctAzioni"));
    auto* l = new QVBoxLayout(m_pctAzioni);
    m_griglia2 = new QTableView(m_pctAzioni);
    m_griglia2->setObjectName(QStringLiteral("TDBGrid2"));
    m_modelloAzioni = new QSqlQueryModel(this);
    auto* stile = new StileGriglia(this);
    stile->setSourceModel(m_modelloAzioni);
    // The text of the row takes its colour from column 2 of the query, which stays hidden in the
    // view. A null colour converts to 0 and so shows as black.
    stile->impostaStileRiga([](const QAbstractItemModel& m, int r) {
        StileCellaGriglia s;
        s.testo = coloreRgb(quint32(m.data(m.index(r, 2)).toLongLong()));
        return s;
    });
    m_griglia2->setModel(stile);
    m_griglia2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia2->verticalHeader()->hide();
    // Both filters are needed: key presses reach the table view itself, while mouse events go to
    // its viewport.
    m_griglia2->installEventFilter(this);
    m_griglia2->viewport()->installEventFilter(this);
    l->addWidget(m_griglia2, 1);
    auto* b = new QHBoxLayout;
    const char* testi[2] = {"&USCITA", "&INTERVENTI"};
    // Counting down creates and places &INTERVENTI first, with &USCITA to its right, while the
    // indexes keep 0 for leaving and 1 for the catalogue.
    for (int i = 1; i >= 0; --i) {
        m_cmzAzioni[i] = new QPushButton(QString::fromLatin1(testi[i]), m_pctAzioni);
        Schermata::nomina(m_cmzAzioni[i], QStringLiteral("cmzAzioni"), i);
        m_cmzAzioni[i]->setAutoDefault(false);
        m_cmzAzioni[i]->installEventFilter(this);
        b->addWidget(m_cmzAzioni[i]);
    }
    l->addLayout(b);
    connect(m_cmzAzioni[0], &QPushButton::clicked, this, [this] { chiudiPicker(); });
    // The model is emptied first, which releases its query while the catalogue is open, and the
    // query is run again afterwards so that changes made there appear. The column order of this
    // SELECT is a contract: prendiAzione and the row style read code, description and colour as 0,
    // 1 and 2.
    connect(m_cmzAzioni[1], &QPushButton::clicked, this, [this] {
        m_modelloAzioni->clear();
        {
            AggAzion catalogo(this);
            MostraModale(&catalogo);
        }
        m_modelloAzioni->setQuery(QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM visite.TabAzioni "
                                                 "ORDER BY TbaDescrizione"),
                                  Workspace::predefinito().connessione());
        m_pressoInterventi = false;
        m_griglia2->setFocus(Qt::OtherFocusReason);
    });
    // Captions, widths and the hidden colour column are applied again after every reset, since a
    // new query rebuilds the columns. After clear() there are no columns, and the captions take
    // hold at the next query.
    connect(m_modelloAzioni, &QSqlQueryModel::modelReset, this, [this] {
        m_modelloAzioni->setHeaderData(0, Qt::Horizontal, QStringLiteral("CODICE"));
        m_modelloAzioni->setHeaderData(1, Qt::Horizontal, QStringLiteral("DESCRIZIONE"));
        m_griglia2->setColumnWidth(0, PixelDaTwips(1244));
        m_griglia2->setColumnWidth(1, PixelDaTwips(5292));
        m_griglia2->setColumnHidden(2, true);
    });
    // A size is set in advance because apriPicker uses the height to place the panel before
    // showing it.
    m_pctAzioni->resize(PixelDaTwips(7200), PixelDaTwips(3600));
}

void EleAppun::costruisciPannelloColonne()
{
    m_pctColonne = pannello(this, QStringLiteral("pctColonne"));
    auto* l = new QVBoxLayout(m_pctColonne);
    l->addWidget(titolo(m_pctColonne, QStringLiteral("lbColonne"), QStringLiteral("COLONNE VISIBILI")));
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) {
        m_chkColonna[c] = new QCheckBox(QString::fromLatin1(kCaptionColonne[c]), m_pctColonne);
        Schermata::nomina(m_chkColonna[c], QStringLiteral("chkColonna"), c);
        l->addWidget(m_chkColonna[c]);
    }
    m_cmbTipo = new QComboBox(m_pctColonne);
    m_cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    m_cmbTipo->setEditable(true);
    // A code typed in the box does not become a list entry by itself.
    m_cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    // Codes in capitals, whichever of the combo and its box the keys reach.
    QLineEdit* codice = m_cmbTipo->lineEdit();
    // textEdited comes from the user's typing and not from setText, so the rewrite does not call
    // this handler again. setText sends the cursor to the end, hence the saved position: without
    // it, a letter typed in the middle of a code would throw the cursor to the end.
    connect(codice, &QLineEdit::textEdited, this, [codice](const QString& t) {
        if (t == t.toUpper()) return;
        const int dove = codice->cursorPosition();
        codice->setText(t.toUpper());
        codice->setCursorPosition(dove);
    });
    // textActivated follows a choice by the user, not an index set from code, so filling the combo
    // does not load a layout.
    connect(m_cmbTipo, &QComboBox::textActivated, this, [this](const QString& t) { scegliLayout(t); });
    l->addWidget(m_cmbTipo);
    auto* b = new QHBoxLayout;
    const char* testi[2] = {"&CONFERMA", "&ABBANDONA"};
    for (int i = 0; i < 2; ++i) {
        m_command1[i] = new QPushButton(QString::fromLatin1(testi[i]), m_pctColonne);
        Schermata::nomina(m_command1[i], QStringLiteral("Command1"), i);
        m_command1[i]->setAutoDefault(false);
        b->addWidget(m_command1[i]);
    }
    l->addLayout(b);
    connect(m_command1[0], &QPushButton::clicked, this, [this] { confermaLayout(); });
    connect(m_command1[1], &QPushButton::clicked, this, [this] { abbandonaLayout(); });
    m_pctColonne->setFixedWidth(PixelDaTwips(4200));
}

// ---- Row menus ----------------------------------------------------------------------------------

void EleAppun::leggiStati()
{
    // The combo, the row menu and m_azioniStato are refilled together from one list, so index k
    // means the same state in all three. This may run again at any time: clearing the menu deletes
    // the actions it owns, so the pointers kept in m_azioniStato must go with them.
    const QStringList voci = VociStatiAgenda();
    m_cmbStato->clear();
    m_menuApp->clear();
    m_azioniStato.clear();
    for (int k = 0; k < voci.size(); ++k) {
        const QString& voce = voci[k];
        // The code is the part before the equals sign, so an entry "A=TEXT" gives "A". The panel
        // takes the first character of the entry instead, and the two agree as long as the codes
        // are one character long.
        const QString codice = voce.section(QLatin1Char('='), 0, 0);
        m_cmbStato->addItem(voce);
        // The ampersand makes the first character of the entry, its code, the menu's shortcut key.
        QAction* a = m_menuApp->addAction(QLatin1Char('&') + voce);
        a->setObjectName(QStringLiteral("MuS_Stato(%1)").arg(k));
        a->setCheckable(true);
        a->setData(codice);
        connect(a, &QAction::triggered, this, [this, codice] { cambiaStato(codice); });
        m_azioniStato << a;
    }
    // The first addItem on an empty combo selects that entry. Clearing the selection leaves no
    // state chosen, which confermaPannello saves as "A".
    m_cmbStato->setCurrentIndex(-1);
    m_menuApp->addSeparator();
    QAction* modifica = m_menuApp->addAction(QStringLiteral("&Modifica Appuntamento"));
    modifica->setObjectName(QStringLiteral("MuS_Modifica"));
    connect(modifica, &QAction::triggered, this, [this] { ApriPannelloAppuntamento(ModoPannello::Modifica); });
    QAction* cancella = m_menuApp->addAction(QStringLiteral("Cancella Appuntamento"));
    cancella->setObjectName(QStringLiteral("MuS_Cancella"));
    connect(cancella, &QAction::triggered, this, [this] { cancellaAppuntamento(); });
    QAction* agenda = m_menuApp->addAction(QStringLiteral("&Agenda"));
    agenda->setObjectName(QStringLiteral("MuS_Agenda"));
    connect(agenda, &QAction::triggered, this, [this] { apriAgenda(false); });
    m_menuApp->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("MuS_Chiudi"));

    // The entries below do not depend on the states, so they are added once. Without this return,
    // a second call would double them.
    if (!m_menuVis->isEmpty()) return;
    QAction* imposta = m_menuVis->addAction(QStringLiteral("&Imposta Appuntamento"));
    imposta->setObjectName(QStringLiteral("MuV_Imposta"));
    connect(imposta, &QAction::triggered, this, [this] { ApriPannelloAppuntamento(ModoPannello::Definizione); });
    m_cancellaAssistenza = m_menuVis->addAction(QStringLiteral("&Cancella Assistenza"));
    m_cancellaAssistenza->setObjectName(QStringLiteral("MuV_Cancella"));
    connect(m_cancellaAssistenza, &QAction::triggered, this, [this] { cancellaAssistenza(); });
    QAction* agendaV = m_menuVis->addAction(QStringLiteral("&Agenda"));
    agendaV->setObjectName(QStringLiteral("MuV_Agenda"));
    connect(agendaV, &QAction::triggered, this, [this] { apriAgenda(false); });
    m_menuVis->addAction(QStringLiteral("Chiudi Menu"))->setObjectName(QStringLiteral("MuV_Chiudi"));
}

// Client, moment and code of the row last pressed identify an appointment. The key follows m_riga,
// so it must be taken before anything resets or replaces that row.
ChiaveAppuntamento EleAppun::chiaveRiga() const { return {m_riga.cliente, m_riga.data, m_riga.codice}; }

void EleAppun::cambiaStato(const QString& codice)
{
    // Without a pressed row, or when the state is already the chosen one, nothing is written. The
    // stored state is trimmed so that padding does not make equal codes look different. The list
    // is rebuilt when a row was really changed.
    if (m_riga.cliente == 0 || codice == m_riga.stato.trimmed()) return;
    AppuntamentoAgenda a;
    a.cliente = m_riga.cliente;
    a.momento = m_riga.data;
    a.azione = m_riga.codice;
    const EsitoDb e = CambiaStatoAppuntamento(a, codice);
    if (e && e.righe > 0) CostruisciElencoAppuntamenti();
}

void EleAppun::cancellaAppuntamento()
{
    if (m_riga.cliente == 0) return;
    if (MsgBox(QStringLiteral("Confermi la cancellazione dell'appuntamento"), MbPulsanti::YesNo, MbIcona::Domanda,
               QStringLiteral("CANCELLAZIONE")) != MbRisposta::Yes)
        return;
    const EsitoDb e = CancellaAppuntamento(chiaveRiga());
    if (e && e.righe > 0) CostruisciElencoAppuntamenti();
}

void EleAppun::cancellaAssistenza()
{
    if (m_riga.cliente == 0) return;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'ASSISTENZA"), MbPulsanti::YesNo, MbIcona::Domanda,
               QStringLiteral("CANCELLAZIONE")) != MbRisposta::Yes)
        return;
    // The whole part of the date number is the day and the fraction the time, so floor drops the
    // time before the month is taken. The deletion receives the month and not the year.
    const int mese = DaDataOle(int(std::floor(m_riga.data))).month();
    const EsitoDb e = CancellaAssistenza(m_riga.cliente, mese, m_riga.codice);
    if (e && e.righe > 0) CostruisciElencoAppuntamenti();
}

void EleAppun::apriAgenda(bool daMenu)
{
    if (daMenu) {
        const int da = qMin(m_dal, m_al), a = qMax(m_dal, m_al);
        // From the menu, the agenda opens on the proposed date if it lies in the period, otherwise
        // on the middle of the period, halves rounded up: from day 100 to day 107 it is 100 + 4 =
        // 104. The ends are ordered first because they may be entered reversed.
        gDataDa = m_dataProposta >= da && m_dataProposta <= a ? m_dataProposta : da + int(std::lround((a - da) / 2.0));
    } else {
        gDataDa = int(std::floor(m_riga.data));
    }
    // The flag is lowered before the agenda opens, so if it is up afterwards, something changed
    // meanwhile. The period globals go back to their defaults before the list is rebuilt.
    gDatiVariati = false;
    apriSchermata(QStringLiteral("GAgenda"));
    gPeriodo = gPeriodoDefault;
    gAnnoPeriodo = gAnnoDefault;
    QCoreApplication::processEvents();
    if (gDatiVariati) CostruisciElencoAppuntamenti();
}

// ---- The appointment panel ----------------------------------------------------------------------

void EleAppun::ApriPannelloAppuntamento(ModoPannello modo)
{
    // A new appointment needs no row, while the other two modes work on the row last pressed and
    // do nothing without one.
    if (modo != ModoPannello::Nuovo && m_riga.cliente == 0) return;
    m_caricamento = true;
    m_modo = modo;
    // The name is emptied so that the panel cannot show one left from an earlier client when the
    // read below brings none.
    gCliente.CliRagsoc = QString();
    // A new appointment takes the client from box 7 when the list is on one client. In all mode it
    // starts at 0, which later opens boxes 9 and 10 for a choice. The other modes take the client
    // of the row.
    m_clientePannello = modo == ModoPannello::Nuovo ? (m_cliente > 0 ? qint32(ValoreNumerico(m_txt[7]->text())) : 0)
                                                    : m_riga.cliente;
    // Place: under the row, or above it when the panel would pass the window's bottom.
    const QPoint grid = m_griglia->mapTo(this, QPoint(0, 0));
    const int altezzaRiga = m_griglia->verticalHeader()->defaultSectionSize();
    int y = grid.y() + PixelDaTwips(230);
    if (modo != ModoPannello::Nuovo && m_riga.riga >= 0) {
        const int cima = m_griglia->rowViewportPosition(m_riga.riga) + m_griglia->horizontalHeader()->height();
        y = grid.y() + cima + altezzaRiga;
        // y is the bottom of the row at this point, so going up by panel plus row puts the panel's
        // bottom on the row's top. With y 600, a panel of 200, rows of 20 and a window of 700, 800
        // passes the bottom and y becomes 380, the panel ending at 580. It relies on rows of the
        // default height.
        if (y + m_pctGest->height() > height()) y -= m_pctGest->height() + altezzaRiga;
    }
    m_pctGest->move(qMax(0, grid.x()), qMax(0, y));

    double proposta = 0;
    QString causa;
    switch (modo) {
    case ModoPannello::Definizione:
        m_lbGesApp->setText(QStringLiteral("DEFINIZIONE APPUNTAMENTO DI ASSISTENZA"));
        proposta = DataOle(Oggi());
        break;
    case ModoPannello::Modifica: {
        m_lbGesApp->setText(QStringLiteral("VARIAZIONE DELL'APPUNTAMENTO"));
        proposta = m_riga.data;
        // States are matched on their first character. If none matches, the index stays -1 and the
        // combo shows no state.
        int scelto = -1;
        for (int i = 0; i < m_cmbStato->count(); ++i)
            if (m_cmbStato->itemText(i).left(1) == m_riga.stato.left(1)) scelto = i;
        m_cmbStato->setCurrentIndex(scelto);
        // The list carries no cause: it is read from the appointment, so the save keeps it.
        causa = CausaAppuntamento(chiaveRiga());
        break;
    }
    case ModoPannello::Nuovo: {
        m_lbGesApp->setText(QStringLiteral("INSERIMENTO DI UN NUOVO APPUNTAMENTO"));
        const int da = qMin(m_dal, m_al), a = qMax(m_dal, m_al);
        // Outside the period, the proposal is the first day of the month in which the period ends:
        // for 10 January to 20 March it is 1 March.
        proposta = m_dataProposta >= da && m_dataProposta <= a ? m_dataProposta
                                                               : DataOle(DaDataOle(a).year(), DaDataOle(a).month(), 1);
        // The pressed row is forgotten, so its data cannot enter the new appointment, and the row
        // actions that test the client do nothing until another row is pressed.
        m_riga = RigaElenco{};
        m_riga.tipo = kRigaAppuntamento;
        m_riga.codice = m_riga.testo = QStringLiteral(" ");
        causa = QStringLiteral(" ");
        break;
    }
    }
    if (m_clientePannello <= 0) {
        for (int i : {9, 10}) {
            m_txt[i]->setEnabled(true);
            grassetto(m_txt[i], false);
            m_txt[i]->setText(QStringLiteral(" "));
        }
    } else {
        // The list's current client is put back after the read, so that reading the name for the
        // panel cannot change it.
        const qint32 corrente = gCodCliente;
        LeggiNomeCliente(m_clientePannello);
        gCodCliente = corrente;
        for (int i : {9, 10}) {
            m_txt[i]->setEnabled(false);
            grassetto(m_txt[i], true);
        }
        m_txt[9]->setText(QString::number(m_clientePannello));
        m_txt[10]->setText(gCliente.CliRagsoc.trimmed());
    }
    const int giorno = int(std::floor(proposta));
    // The fraction of the day becomes minutes: 0.4375 * 1440 = 630, shown as 10 and 30. Rounding
    // matters because most times have no exact binary fraction, and truncating could lose a
    // minute. A date without a time gives hour 0, which the next lines show as 08:00.
    int minuti = int(std::lround((proposta - giorno) * 1440.0));
    scriviData(11, giorno);
    m_txt[14]->setText(minuti / 60 == 0 ? QStringLiteral("08") : QString::asprintf("%02d", minuti / 60));
    m_txt[15]->setText(QString::asprintf("%02d", minuti % 60));
    MostraGiornoSettimana(m_lbGweek, giorno);
    m_txt[16]->setText(m_riga.codice);
    m_txt[17]->setText(m_riga.testo);
    double rgb = 0;
    // The description takes the colour of its row when that text is a number, otherwise the
    // window's normal text colour, so a colour from an earlier opening does not remain.
    QPalette p = m_txt[17]->palette();
    p.setColor(QPalette::Text, TestoNumerico(m_riga.colore, &rgb) ? coloreRgb(quint32(qint64(rgb)))
                                                                  : palette().color(QPalette::WindowText));
    m_txt[17]->setPalette(p);
    m_txt[18]->setText(causa.isEmpty() ? QStringLiteral(" ") : causa);
    // The entry values are recorded once the boxes hold their final texts. ricercaCliente and
    // prendiAzione update the records of the codes they write, so this copy must stay after the
    // filling.
    for (int i = 9; i <= 18; ++i) m_allIngresso[i] = m_txt[i]->text();
    m_caricamento = false;
    m_pctGest->show();
    m_pctGest->raise();
    // The base stays disabled until chiudiPannello. The panel is a child of the window and not of
    // the base, so it remains usable.
    m_base->setEnabled(false);
    (m_clientePannello <= 0 ? m_txt[9] : m_txt[11])->setFocus(Qt::OtherFocusReason);
}

void EleAppun::confermaPannello()
{
    // With no client chosen there is nothing to save the appointment under, so the confirmation
    // just closes the panel.
    if (m_clientePannello <= 0) {
        chiudiPannello();
        return;
    }
    // The field checks of the panel, in box order: the first failure ends the save.
    for (int n : {9, 10, 11, 12, 13, 14, 16}) {
        // The error number is cleared before each check, so one box's result does not carry over
        // to the next.
        gNumErrore = 0;
        if (!eseguiControllo(m_txt[n])) return;
    }
    gNumErrore = 0;
    int giorno = dataBox(11);
    if (giorno <= 0) giorno = DataOle(Oggi());
    const QString ore = m_txt[14]->text().trimmed().isEmpty() ? QStringLiteral("08") : m_txt[14]->text().trimmed();
    const QString minuti = m_txt[15]->text().trimmed().isEmpty() ? QStringLiteral("00") : m_txt[15]->text().trimmed();
    bool okOre = false, okMinuti = false;
    const int h = ore.toInt(&okOre), m = minuti.toInt(&okMinuti);
    const bool orario = okOre && okMinuti && h >= 0 && h <= 23 && m >= 0 && m <= 59;
    SalvataggioAppuntamento s;
    // The moment is built from padded figures, so "9" and "5" become "09:05".
    s.chiave = {m_clientePannello, orario ? MomentoAgenda(giorno, QString::asprintf("%02d:%02d", h, m)) : double(DataOle(Oggi())), m_txt[16]->text()};
    s.note = m_txt[17]->text();
    s.causa = m_txt[18]->text();
    s.stato = m_cmbStato->currentIndex() >= 0 ? m_cmbStato->currentText().left(1) : QStringLiteral("A");
    // Two digits of the year are passed on: "2024" gives 24.
    s.anno = m_txt[13]->text().trimmed().right(2).toInt();
    // s.chiave is the key as now typed, s.riga the key of the row the panel was opened on. Both
    // are needed because date and action may have been edited, and the old key still finds the
    // source. A periodic visit also passes its month. A new appointment has no source row and
    // leaves the defaults.
    if (m_modo == ModoPannello::Definizione) {
        s.origine = OrigineAppuntamento::Modello;
        s.riga = chiaveRiga();
        s.mese = DaDataOle(int(std::floor(m_riga.data))).month();
    } else if (m_modo == ModoPannello::Modifica) {
        s.origine = OrigineAppuntamento::Appuntamento;
        s.riga = chiaveRiga();
    }
    const EsitoSalvataggioAppuntamento e = SalvaAppuntamentoElenco(s);
    // On failure the panel stays open with its entries, so the user can correct them and confirm
    // again.
    if (!e.esito) {
        MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA 'APPUNTAMENTI'\n") + QString::number(e.esito.numero) +
                   QStringLiteral(": ") + e.esito.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    // The list is rebuilt before closing, so chiudiPannello tests the current cell of the new grid
    // when it decides on the focus.
    CostruisciElencoAppuntamenti();
    chiudiPannello();
}

void EleAppun::chiudiPannello()
{
    m_pctAzioni->hide();
    m_pctGest->hide();
    m_base->setEnabled(true);
    if (m_griglia->currentIndex().isValid()) m_griglia->setFocus(Qt::OtherFocusReason);
}

void EleAppun::ricercaCliente()
{
    gCodScelto = m_txt[9]->text().trimmed();
    gDesScelta.clear();
    // Zeroing the global first is how a choice is recognised: a value above 0 afterwards was set
    // by the search. Setting m_clientePannello then matters most, since confermaPannello saves
    // under it and not under the text of box 9.
    gCodCliente = 0;
    std::unique_ptr<QDialog> d(CreaSchermata(QStringLiteral("ChkCliC")));
    if (d) MostraModale(d.get());
    if (gCodCliente > 0) {
        m_txt[9]->setText(QString::number(gCodCliente));
        m_clientePannello = gCodCliente;
        m_txt[10]->setText(gCliente.CliRagsoc.trimmed());
        m_allIngresso[9] = m_txt[9]->text();
        m_allIngresso[10] = m_txt[10]->text();
        m_txt[11]->setFocus(Qt::OtherFocusReason);
    }
}

void EleAppun::apriPicker()
{
    const QPoint pannello = m_pctGest->pos();
    int y = pannello.y() - PixelDaTwips(200);
    // If the picker would pass the window's bottom, it moves up to leave a margin of 20 twips. The
    // limit at 0 on the next line comes last, so in a window too low for it the top stays visible.
    if (y + m_pctAzioni->height() > height() - PixelDaTwips(20)) y = height() - PixelDaTwips(20) - m_pctAzioni->height();
    m_pctAzioni->move(pannello.x() + PixelDaTwips(1650), qMax(0, y));
    m_pressoInterventi = false;
    m_pctAzioni->show();
    m_pctAzioni->raise();
    m_griglia2->setFocus(Qt::OtherFocusReason);
    // The first row is made current when there is none, so prendiAzione has a row to take. An
    // earlier position in the list is kept.
    if (!m_griglia2->currentIndex().isValid() && m_modelloAzioni->rowCount() > 0)
        m_griglia2->setCurrentIndex(m_griglia2->model()->index(0, 0));
}

void EleAppun::prendiAzione()
{
    const QModelIndex i = m_griglia2->currentIndex();
    if (!i.isValid()) return;
    // The row number of the view is used directly on the query model, which holds only while
    // StileGriglia keeps the rows in the same order. If it ever sorted or filtered, the index
    // would have to be mapped first.
    m_txt[16]->setText(m_modelloAzioni->data(m_modelloAzioni->index(i.row(), 0)).toString().trimmed());
    m_txt[17]->setText(m_modelloAzioni->data(m_modelloAzioni->index(i.row(), 1)).toString().trimmed());
    QPalette p = m_txt[17]->palette();
    p.setColor(QPalette::Text, coloreRgb(quint32(m_modelloAzioni->data(m_modelloAzioni->index(i.row(), 2)).toLongLong())));
    m_txt[17]->setPalette(p);
    m_allIngresso[16] = m_txt[16]->text();
    m_pctAzioni->hide();
    m_txt[18]->setFocus(Qt::OtherFocusReason);
}

// Leaving without a choice changes no box and returns the focus to the action code the picker was
// opened from.
void EleAppun::chiudiPicker()
{
    m_pctAzioni->hide();
    m_txt[16]->setFocus(Qt::OtherFocusReason);
}
