/*
 * Builds and runs the screen that edits one mandate: it loads the stored values into numbered
 * boxes, checks a box as it is left, proposes derived values, and saves, deletes or detaches a
 * holder. The box number ties a widget to its key filter, length, check and place in CampiMandato.
 * campi() takes a snapshot of the controls, the rule functions work on that copy, and
 * mostraCampi() writes chosen boxes back. Look-up screens answer through globals such as
 * gCodCliente and gNumErrore, so these are reset before use. gCodMandato and gCodCliente must be
 * set before construction. A floating panel shows a work copy of the coupons, reloaded by
 * caricaCopia().
 */
#include "mandates/ui/GesMand1.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/RigaComando.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/TipiPac.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/GesTipiPac.h"
#include "clients/ui/ListaCli.h"
#include "mandates/EliminaMandato.h"
#include "mandates/Mandati.h"
#include "mandates/Mandato.h"
#include "mandates/MandatoCorrente.h"
#include "market/Prodotti.h"
#include "market/ui/GesProd.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "app/ui/NonDisponibile.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The work copy of the coupons as the grid shows it: dates as dates, states as their texts.
// Edits reach the work copy only.
class ModelloCedole : public QSqlTableModel {
public:
    // setTable() has to come first: it clears the model, so a sort order or header set earlier
    // would be lost, and the headers need the columns it reads. No rows are fetched here;
    // caricaCopia() calls select() once the work copy is filled.
    explicit ModelloCedole(QObject* parent) : QSqlTableModel(parent, Workspace::predefinito().connessione())
    {
        setTable(QStringLiteral("WCedole"));
        setEditStrategy(QSqlTableModel::OnFieldChange);
        setSort(1, Qt::AscendingOrder);
        const char* titoli[8] = {"CeMandato", "DATA", "IMPORTO", "SPESE", "COMMISS.", "STATO", "CeMovPlus", "CeMovPrel"};
        for (int i = 0; i < 8; ++i) setHeaderData(i, Qt::Horizontal, QString::fromLatin1(titoli[i]));
    }
    // Only the display role is reworded, and it starts from the edit value. Editing and the row
    // colouring keep reading raw numbers through Qt::EditRole. A null date in column 1 shows as
    // blank instead of being converted as day 0.
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (ruolo == Qt::DisplayRole) {
            const QVariant v = QSqlTableModel::data(i, Qt::EditRole);
            if (i.column() == 1)
                return v.isNull() ? QVariant() : QVariant(DaDataOle(v.toInt()).toString(QStringLiteral("dd/MM/yyyy")));
            if (i.column() == 5) return TestoStatoCedola(v.toInt());
            if (i.column() >= 2 && i.column() <= 4) return TestoDelValore(v);
        }
        return QSqlTableModel::data(i, ruolo);
    }
};

namespace {

// Box kinds.
const int kMaiuscole[] = {1, 3, 4, 25, 27, 32, 83, 84};
// These boxes get no key filter at all, so any printable character is accepted up to the length
// limit.
const int kLiberi[] = {29, 30, 31};
// Boxes of the main panel that accept decimals. The amounts of the PAC lines are decimal too, but
// costruisci() recognises them by their position in the numbering instead of listing them here.
const int kNumeri[] = {8, 13, 14, 15, 19, 20, 24};
// Numbers in this list must belong to line edits: costruisci() passes m_txt[n] to ImpostaRicerca()
// without a test, and the note boxes 32 and 84 have no entry there. A number added here also needs
// its case in ricercaCampo().
const int kRicerca[] = {1, 2, 25, 26, 27, 28};
// The day boxes of the dates of the main panel, their calendar buttons' order.
const int kDate[4] = {kBoxEmissione, kBoxAcquisto, kBoxRata, kBoxScadenza};

// The three texts for one date, matching its three boxes: the first two reject a single number out
// of range, the third rejects the date as a whole.
struct MessaggiData {
    const char* giorno;
    const char* mese;
    const char* data;
};
// Rows run in the order of kDate, because controllaCampo() and ricontrollaDate() use one index for
// both arrays. Reordering one without the other would name the wrong date in the message.
const MessaggiData kMessaggiData[4] = {
    {"GIORNO EMISSIONE ERRATO", "MESE EMISSIONE ERRATO", "DATA EMISSIONE ERRATA"},
    {"GIORNO ACQUISTO ERRATO", "MESE ACQUISTO ERRATO", "DATA ACQUISTO ERRATA"},
    {"GIORNO PAG. RATA ERRATO", "MESE PAG. RATA ERRATO", "DATA PAG. RATA ERRATA"},
    {"GIORNO SCADENZA ERRATO", "MESE SCADENZA ERRATO", "DATA SCADENZA ERRATA"},
};

bool in(const int* v, int n, int x)
{
    for (int i = 0; i < n; ++i)
        if (v[i] == x) return true;
    return false;
}
// Takes the length from the array type, so a box list can grow or shrink without a count to keep
// in step.
template <size_t N> bool in(const int (&v)[N], int x)
{
    return in(v, int(N), x);
}

int oggi()
{
    return DataOle(QDate::currentDate());
}

// The detail goes on a second line, and an empty one leaves no stray line break after the text.
void mostraErrore(const QString& testo, const QString& dettaglio)
{
    MsgBox(dettaglio.isEmpty() ? testo : testo + QLatin1Char('\n') + dettaglio, MbPulsanti::Ok, MbIcona::Critica,
           TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

QLabel* etichetta(const QString& t, QWidget* p)
{
    return new QLabel(t, p);
}

// Opened on the first holder row when no mandate is in hand, as the register would open it.
const bool registrata = RegistraSchermata(QStringLiteral("GesMand1"), [] {
    // With no mandate in hand the lowest mandate code is taken, and within it the lowest client
    // code. LeggiNomeCliente() then makes that client current, since carica() reads both the
    // mandate and the client from the globals. If the table has no rows the mandate stays blank.
    if (gCodMandato.trimmed().isEmpty()) {
        QSqlQuery q = gDbOperativo.Query(QStringLiteral(
            "SELECT CoMandato, CoCliente FROM dati.Cointestatari ORDER BY CoMandato, CoCliente LIMIT 1"));
        if (q.next()) {
            gCodMandato = q.value(0).toString().trimmed();
            LeggiNomeCliente(q.value(1).toInt());
        }
    }
    // Values left by another screen would change how this one opens: carica() takes a gNumErrore
    // other than 0 as the sign of a new mandate, and hands gDataDa and gImportoAcquisto to
    // CaricaMandato().
    gNumErrore = 0;
    gDataDa = 0;
    gImportoAcquisto = 0;
    return new GesMand1;
});

} // namespace

// costruisci() must run first, because carica() writes into the widgets without testing that they
// exist.
GesMand1::GesMand1(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesMand1"));
    setWindowTitle(QStringLiteral("GESTIONE CARATTERISTICHE DEI MANDATI"));
    costruisci();
    carica();
}

// ---- Controls ------------------------------------------------------------------------------

void GesMand1::costruisci()
{
    auto* layout = new QVBoxLayout(this);
    auto* testa = new QHBoxLayout;
    m_lbMandato = new QLabel(this);
    m_lbMandato->setObjectName(QStringLiteral("lbMandato"));
    m_codCli = new QLineEdit(this);
    m_codCli->setObjectName(QStringLiteral("TxtCodCli"));
    m_codCli->setReadOnly(true);
    m_codCli->setFocusPolicy(Qt::NoFocus);
    m_codCli->setFixedWidth(PixelDaTwips(900));
    m_nomeCli = new QLineEdit(this);
    m_nomeCli->setObjectName(QStringLiteral("TxtNomeCli"));
    m_nomeCli->setReadOnly(true);
    m_nomeCli->setFocusPolicy(Qt::NoFocus);
    testa->addWidget(etichetta(QStringLiteral("Mandato"), this));
    testa->addWidget(m_lbMandato);
    testa->addWidget(m_codCli);
    testa->addWidget(m_nomeCli, 1);
    layout->addLayout(testa);

    // Registers a numbered line edit. The length is kept in m_limite instead of being set on the
    // widget; eventFilter() enforces it for typed keys, and reaching it moves the focus on. A
    // width of 0 leaves the box free to stretch with its grid column.
    auto nuovoBox = [this](int n, QWidget* p, int lunghezza, int larghezza) {
        auto* b = new QLineEdit(p);
        Schermata::nomina(b, QStringLiteral("Txt"), n);
        m_txt[n] = b;
        m_limite[n] = lunghezza;
        if (larghezza > 0) b->setFixedWidth(PixelDaTwips(larghezza));
        return b;
    };
    // Boxes 32 and 84 are multi-line notes and live in m_nota, entries 0 and 1, not in m_txt. Code
    // that handles a box by number therefore goes through box(), testo() and scrivi(). Tab leaves
    // the note instead of being typed into it.
    auto nuovaNota = [this](int n, QWidget* p) {
        auto* t = new QPlainTextEdit(p);
        Schermata::nomina(t, QStringLiteral("Txt"), n);
        t->setTabChangesFocus(true);
        t->setFixedHeight(PixelDaTwips(900));
        m_nota[n == 32 ? 0 : 1] = t;
        return t;
    };
    auto pulsanteData = [this](int i, QWidget* p) {
        m_cmdData[i] = new QPushButton(QStringLiteral(">"), p);
        Schermata::nomina(m_cmdData[i], QStringLiteral("cmdData"), i);
        m_cmdData[i]->setFixedWidth(PixelDaTwips(300));
        connect(m_cmdData[i], &QPushButton::clicked, this, [this, i] { calendario(i); });
        return m_cmdData[i];
    };
    // A date takes three consecutive numbers: day n, month n + 1, year n + 2. The checks, the
    // calendar and the proposals compute the month and year boxes from the day box, so this
    // spacing must hold.
    auto data = [&](QGridLayout* g, int riga, int col, int n, QWidget* p) {
        auto* h = new QHBoxLayout;
        h->addWidget(nuovoBox(n, p, 2, 400));
        h->addWidget(nuovoBox(n + 1, p, 2, 400));
        h->addWidget(nuovoBox(n + 2, p, 4, 650));
        g->addLayout(h, riga, col);
    };
    // A date of the main panel: its caption, the three boxes, the calendar button and its price.
    auto rigaData = [&](QGridLayout* g, int riga, const char* titolo, int i, const char* prezzo, int boxPrezzo) {
        g->addWidget(etichetta(QString::fromLatin1(titolo), m_picture1), riga, 0);
        data(g, riga, 1, kDate[i], m_picture1);
        g->addWidget(pulsanteData(i, m_picture1), riga, 2);
        g->addWidget(etichetta(QString::fromLatin1(prezzo), m_picture1), riga, 3);
        g->addWidget(nuovoBox(boxPrezzo, m_picture1, 11, 1500), riga, 4);
    };

    // Main panel.
    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* g = new QGridLayout(m_picture1);
    m_prodotto = new QPushButton(QStringLiteral("Prodotto"), m_picture1);
    m_prodotto->setObjectName(QStringLiteral("cmdProdotto"));
    g->addWidget(m_prodotto, 0, 0);
    g->addWidget(nuovoBox(1, m_picture1, 9, 1300), 0, 1);
    m_descrProd = new QLabel(m_picture1);
    m_descrProd->setObjectName(QStringLiteral("TxtDescrProd"));
    g->addWidget(m_descrProd, 0, 2, 1, 3);
    m_datiProd = new QPushButton(QStringLiteral("Dati Prod."), m_picture1);
    m_datiProd->setObjectName(QStringLiteral("cmdDalProd"));
    g->addWidget(m_datiProd, 0, 5);

    g->addWidget(etichetta(QStringLiteral("Marriage"), m_picture1), 1, 0);
    g->addWidget(nuovoBox(2, m_picture1, 6, 900), 1, 1);
    g->addWidget(nuovoBox(3, m_picture1, 35, 0), 1, 2, 1, 4);
    g->addWidget(etichetta(QStringLiteral("Cod. ISIN"), m_picture1), 2, 0);
    g->addWidget(nuovoBox(4, m_picture1, 12, 1700), 2, 1);

    rigaData(g, 3, "Emissione", 0, "prezzo", 8);

    m_lbMovim = etichetta(QStringLiteral("Periodo/Frazionamento"), m_picture1);
    m_lbMovim->setObjectName(QStringLiteral("lbMovim"));
    g->addWidget(m_lbMovim, 4, 0);
    g->addWidget(nuovoBox(9, m_picture1, 4, 620), 4, 1);
    m_cmbPeriodo = new QComboBox(m_picture1);
    m_cmbPeriodo->setObjectName(QStringLiteral("cmbPeriodo"));
    m_cmbPeriodo->installEventFilter(this);
    g->addWidget(m_cmbPeriodo, 4, 2, 1, 2);

    rigaData(g, 5, "Acquisto", 1, "prezzo", 13);

    g->addWidget(etichetta(QStringLiteral("Tasso int. %"), m_picture1), 6, 0);
    g->addWidget(nuovoBox(14, m_picture1, 5, 800), 6, 1);
    g->addWidget(etichetta(QStringLiteral("Tassazione %"), m_picture1), 6, 3);
    g->addWidget(nuovoBox(15, m_picture1, 5, 800), 6, 4);

    rigaData(g, 7, "Prima rata", 2, "prezzo rata", 19);
    g->addWidget(etichetta(QStringLiteral("Commiss."), m_picture1), 8, 3);
    g->addWidget(nuovoBox(20, m_picture1, 11, 1500), 8, 4);

    rigaData(g, 9, "Scadenza", 3, "prezzo", 24);
    g->addWidget(etichetta(QStringLiteral("Stato"), m_picture1), 10, 3);
    m_cmbStato = new QComboBox(m_picture1);
    m_cmbStato->setObjectName(QStringLiteral("cmbStato"));
    g->addWidget(m_cmbStato, 10, 4);

    g->addWidget(etichetta(QStringLiteral("Contraente"), m_picture1), 11, 0);
    g->addWidget(nuovoBox(25, m_picture1, 35, 0), 11, 1, 1, 3);
    g->addWidget(nuovoBox(26, m_picture1, 6, 900), 11, 4);
    g->addWidget(etichetta(QStringLiteral("Assicurato"), m_picture1), 12, 0);
    g->addWidget(nuovoBox(27, m_picture1, 35, 0), 12, 1, 1, 3);
    g->addWidget(nuovoBox(28, m_picture1, 6, 900), 12, 4);
    g->addWidget(etichetta(QStringLiteral("Sito"), m_picture1), 13, 0);
    g->addWidget(nuovoBox(29, m_picture1, 60, 0), 13, 1, 1, 5);
    g->addWidget(etichetta(QStringLiteral("Username"), m_picture1), 14, 0);
    g->addWidget(nuovoBox(30, m_picture1, 26, 0), 14, 1, 1, 2);
    g->addWidget(etichetta(QStringLiteral("PassWord"), m_picture1), 14, 3);
    g->addWidget(nuovoBox(31, m_picture1, kLungPassWd, 0), 14, 4, 1, 2);
    m_txt[31]->setEchoMode(QLineEdit::Password);
    g->addWidget(etichetta(QStringLiteral("Note"), m_picture1), 15, 0);
    g->addWidget(nuovaNota(32, m_picture1), 15, 1, 1, 5);

    m_das = new QCheckBox(QStringLiteral("DAS"), m_picture1);
    m_das->setObjectName(QStringLiteral("chkDAS"));
    g->addWidget(m_das, 16, 0);
    m_percorso = new QPushButton(QStringLiteral("&Percorso"), m_picture1);
    m_percorso->setObjectName(QStringLiteral("cmdPercorso"));
    g->addWidget(m_percorso, 16, 3);
    m_cmbPercor = new QComboBox(m_picture1);
    m_cmbPercor->setObjectName(QStringLiteral("cmbPercor"));
    g->addWidget(m_cmbPercor, 16, 4, 1, 2);
    layout->addWidget(m_picture1);

    // PAC panel.
    m_pac = new QWidget(this);
    m_pac->setObjectName(QStringLiteral("pctPAC"));
    auto* gp = new QGridLayout(m_pac);
    gp->addWidget(etichetta(QStringLiteral("Prelievi Periodici  (PAC)"), m_pac), 0, 0, 1, 4);
    const char* titoli[4] = {"Tipo", "Importo", "Periodicità", "dal"};
    for (int k = 0; k < 4; ++k)
        gp->addWidget(etichetta(QString::fromUtf8(titoli[k]), m_pac), 1, k == 3 ? 4 : k);
    // One row per periodic withdrawal. The box numbers come from the Box...Pac() helpers, five to
    // a line: amount, count, then day, month and year. The key filters and controllaCampo() repeat
    // that spacing as arithmetic, so a change to the layout must be made there too.
    for (int i = 0; i < kLineePac; ++i) {
        m_cmbTipo[i] = new QComboBox(m_pac);
        Schermata::nomina(m_cmbTipo[i], QStringLiteral("cmbTipo"), i);
        gp->addWidget(m_cmbTipo[i], 2 + i, 0);
        gp->addWidget(nuovoBox(BoxImportoPac(i), m_pac, 11, 1500), 2 + i, 1);
        gp->addWidget(nuovoBox(BoxConteggioPac(i), m_pac, 2, 400), 2 + i, 2);
        m_cmbPac[i] = new QComboBox(m_pac);
        Schermata::nomina(m_cmbPac[i], QStringLiteral("cmbPac"), i);
        gp->addWidget(m_cmbPac[i], 2 + i, 3);
        data(gp, 2 + i, 4, BoxGiornoPac(i), m_pac);
    }
    gp->addWidget(etichetta(QStringLiteral("Tipo Prod."), m_pac), 12, 0);
    gp->addWidget(nuovoBox(83, m_pac, 5, 800), 12, 1);
    m_tipiPrel = new QPushButton(QStringLiteral("Definizione &Tipi Prelievo"), m_pac);
    m_tipiPrel->setObjectName(QStringLiteral("cmdTipiPrel"));
    gp->addWidget(m_tipiPrel, 12, 3, 1, 2);
    gp->addWidget(etichetta(QStringLiteral("Note"), m_pac), 13, 0);
    gp->addWidget(nuovaNota(84, m_pac), 13, 1, 1, 4);
    m_pac->hide();
    layout->addWidget(m_pac);

    // Type, commands.
    auto* tipi = new QHBoxLayout;
    m_tipi = new QButtonGroup(this);
    // The position of a name is the button id, which campi() stores as the mandate type and
    // cambiaTipo() compares with the kTipo constants. Captions may change, but their order may
    // not.
    const char* nomiTipi[5] = {"Altro", "Titolo", "Pensione", "RendiPAC", "Conto Corr."};
    for (int i = 0; i < 5; ++i) {
        m_option[i] = new QRadioButton(QString::fromLatin1(nomiTipi[i]), this);
        Schermata::nomina(m_option[i], QStringLiteral("Option1"), i);
        m_tipi->addButton(m_option[i], i);
        tipi->addWidget(m_option[i]);
    }
    m_creaCedole = new QPushButton(QStringLiteral("Crea Cedole"), this);
    m_creaCedole->setObjectName(QStringLiteral("cmdCreaCedole"));
    tipi->addStretch(1);
    tipi->addWidget(m_creaCedole);
    layout->addLayout(tipi);
    auto* comandi = new QHBoxLayout;
    const char* didascalie[4] = {"&CONFERMA", "&USCITA", "&ELIMINA IL MANDATO", " &ELIMINA   MARRIAGE"};
    for (int i = 0; i < 4; ++i) {
        m_cmdI[i] = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        comandi->addWidget(m_cmdI[i]);
    }
    layout->addLayout(comandi);

    // Coupon panel, over the others.
    m_cedole = new QFrame(this);
    // The panel is a child of the window but is not added to its layout, so it can lie over the
    // other controls; creaCedole() gives it its place. The filled background keeps the boxes
    // underneath from showing through.
    m_cedole->setObjectName(QStringLiteral("PctCedole"));
    static_cast<QFrame*>(m_cedole)->setFrameShape(QFrame::Box);
    m_cedole->setAutoFillBackground(true);
    auto* lc = new QVBoxLayout(m_cedole);
    m_lbCedole = new QLabel(m_cedole);
    m_lbCedole->setObjectName(QStringLiteral("lbCedole"));
    m_lbCedole->setAlignment(Qt::AlignCenter);
    lc->addWidget(m_lbCedole);
    auto* dal = new QHBoxLayout;
    dal->addWidget(etichetta(QStringLiteral("Solo quelle oltre il"), m_cedole));
    // These three boxes stand outside the main numbering, so they get their own key filter, length
    // and leave check. Here setMaxLength() can be used, as they hold nothing but a date.
    // textEdited does not fire on setText(), so filling them from code moves no focus.
    for (int i = 1; i <= 3; ++i) {
        m_txtC[i] = new QLineEdit(m_cedole);
        Schermata::nomina(m_txtC[i], QStringLiteral("txtC"), i);
        m_txtC[i]->setMaxLength(i == 3 ? 4 : 2);
        m_txtC[i]->setFixedWidth(PixelDaTwips(i == 3 ? 650 : 400));
        InstallaFiltro(m_txtC[i], FiltraTastoCifre);
        m_txtC[i]->installEventFilter(this);
        dal->addWidget(m_txtC[i]);
        registraControllo(m_txtC[i], [this, i] { return dataPannelloLasciata(i); });
        connect(m_txtC[i], &QLineEdit::textEdited, this, [this, i] {
            if (!m_quieto) TabSeCampoPieno(m_txtC[i]);
        });
    }
    m_cmdDataC = new QPushButton(QStringLiteral(">"), m_cedole);
    m_cmdDataC->setObjectName(QStringLiteral("cmdDataC"));
    dal->addWidget(m_cmdDataC);
    dal->addStretch(1);
    lc->addLayout(dal);
    m_griglia = new QTableView(m_cedole);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new ModelloCedole(this);
    // A row whose state text ends with "." (after the marking day) is drawn in red.
    auto* stile = new StileGriglia(this);
    stile->setSourceModel(m_modello);
    stile->impostaStileRiga([](const QAbstractItemModel& m, int riga) {
        StileCellaGriglia c;
        // The state is read with the edit role because the display role returns its text. States
        // 6, 7 and 8 are drawn red, so 5 and 9 stay black.
        const int stato = m.data(m.index(riga, 5), Qt::EditRole).toInt();
        c.testo = QColor(stato >= 6 && stato <= 8 ? Qt::red : Qt::black);
        return c;
    });
    m_griglia->setModel(stile);
    m_griglia->verticalHeader()->hide();
    lc->addWidget(m_griglia, 1);
    auto* bc = new QHBoxLayout;
    const char* nomiC[2] = {"&RIGENERA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdCedole[i] = new QPushButton(QString::fromLatin1(nomiC[i]), m_cedole);
        Schermata::nomina(m_cmdCedole[i], QStringLiteral("cmdCedole"), i);
        bc->addWidget(m_cmdCedole[i]);
    }
    lc->addLayout(bc);
    m_cedole->hide();
    AbilitaSpostamento(m_cedole, m_lbCedole);

    // Kinds, checks and look-ups of the numbered boxes.
    for (int n = 1; n <= kBoxMandato; ++n) {
        QWidget* b = box(n);
        b->installEventFilter(this);
        // The first matching kind wins and whatever is left accepts digits. The formula picks the
        // PAC amounts: 33, 38, 43 and so on up to 78. For 38, 38 - 33 = 5 leaves no remainder; 39,
        // a count, leaves 1 and falls to the digits filter.
        if (in(kMaiuscole, n))
            m_filtro[n] = FiltraTastoMaiuscolo;
        else if (in(kLiberi, n))
            m_filtro[n] = nullptr;
        else if (in(kNumeri, n) || (n >= 33 && n <= 78 && (n - 33) % 5 == 0))
            m_filtro[n] = FiltraTastoDecimale;
        else
            m_filtro[n] = FiltraTastoCifre;
        registraControllo(b, [this, n] { return boxLasciato(n); });
        if (m_txt[n]) {
            // A full box hands the focus on: with a limit of 2, the second digit of a day moves to
            // the month. textChanged also fires on setText(), hence the tests on m_quieto and on
            // the focus, without which loading a mandate would make the focus jump.
            connect(m_txt[n], &QLineEdit::textChanged, this, [this, n](const QString& t) {
                if (!m_quieto && m_limite[n] > 0 && t.size() == m_limite[n] && m_txt[n]->hasFocus()) vaiA(n, true);
            });
        }
        if (in(kRicerca, n)) ImpostaRicerca(m_txt[n], [this, n] { ricercaCampo(n); });
    }

    // The product box is disabled at load, so this button is the way into it. It must be enabled
    // before setFocus(), because a disabled widget does not take the focus.
    connect(m_prodotto, &QPushButton::clicked, this, [this] {
        m_txt[1]->setEnabled(true);
        m_txt[1]->setFocus();
    });
    connect(m_datiProd, &QPushButton::clicked, this, &GesMand1::datiProdotto);
    connect(m_percorso, &QPushButton::clicked, this, &GesMand1::percorso);
    connect(m_tipiPrel, &QPushButton::clicked, this, &GesMand1::tipiPrelievo);
    // idClicked comes from a click, not from setChecked(). That is why carica() calls cambiaTipo()
    // itself after checking the loaded type.
    connect(m_tipi, &QButtonGroup::idClicked, this, &GesMand1::cambiaTipo);
    // activated is sent when an entry is picked by hand, not on setCurrentIndex(). Loading a
    // mandate or copying product data therefore does not start a new proposal of the first
    // instalment from here.
    connect(m_cmbPeriodo, &QComboBox::activated, this, [this] {
        if (!m_quieto) proponiRata();
    });
    connect(m_cmdI[0], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdI[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdI[2], &QPushButton::clicked, this, &GesMand1::elimina);
    connect(m_cmdI[3], &QPushButton::clicked, this, &GesMand1::eliminaMarriage);
    connect(m_creaCedole, &QPushButton::clicked, this, &GesMand1::creaCedole);
    connect(m_cmdCedole[0], &QPushButton::clicked, this, &GesMand1::rigenera);
    connect(m_cmdCedole[1], &QPushButton::clicked, m_cedole, &QWidget::hide);
    connect(m_cmdDataC, &QPushButton::clicked, this, &GesMand1::calendarioCedole);
}

// The one place that knows which numbers are notes and which are line edits. A number out of range
// gives a null pointer.
QWidget* GesMand1::box(int n) const
{
    if (n == 32) return m_nota[0];
    if (n == 84) return m_nota[1];
    return (n >= 1 && n <= kBoxMandato) ? m_txt[n] : nullptr;
}

QString GesMand1::testo(int n) const
{
    if (auto* t = nota(n)) return t->toPlainText();
    return m_txt[n] ? m_txt[n]->text() : QString();
}

void GesMand1::scrivi(int n, const QString& t)
{
    // A loaded text is never cut: the box's length limits typing only.
    if (auto* p = nota(n))
        p->setPlainText(t);
    else if (m_txt[n])
        m_txt[n]->setText(t);
}

// Returns 0 for a widget that is not a numbered box; keyPreview() and eventFilter() use that to
// tell such widgets apart.
int GesMand1::numeroBox(const QObject* o) const
{
    for (int n = 1; n <= kBoxMandato; ++n)
        if (box(n) == o) return n;
    return 0;
}

// ---- Load ------------------------------------------------------------------------------------

void GesMand1::carica()
{
    PosizionaSottoMenu(this);
    gMessaggio.clear();
    // The caller marks a new mandate by leaving gNumErrore other than 0. It has to be read before
    // the next line clears it for its ordinary use as the number of the failed check.
    m_nuovo = gNumErrore != 0;
    gNumErrore = 0;
    // Stays true until the last line of the load, so that filling boxes does not move the focus or
    // start proposals halfway through.
    m_quieto = true;
    // Mandate and client are copied into members because gCodCliente and gCliente change with each
    // client look-up on this screen. Saving and deleting must use the client the screen was opened
    // for.
    m_mandato = gCodMandato.trimmed();
    m_cliente = gCodCliente;

    // The index of an entry is the value kept in CampiMandato, with 0 for blank. New entries can
    // go at the end, but moving one would change the meaning of stored values.
    m_cmbPeriodo->addItems(
        {QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"), QStringLiteral("anni")});
    m_cmbStato->addItems({QStringLiteral(" "), QStringLiteral("Rata in Scad."), QStringLiteral("Rata Scaduta"),
                          QStringLiteral("Non Liquidata"), QStringLiteral("Rata pagata"), QStringLiteral("Liquidata")});
    for (QComboBox* c : m_cmbPac)
        c->addItems({QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"), QStringLiteral("anno")});
    caricaPercorsi();
    caricaTipiPrelievo();

    m_lbMandato->setText(QLatin1Char(' ') + m_mandato + QLatin1Char(' '));
    m_codCli->setText(QString::number(m_cliente));
    m_nomeCli->setText(gCliente.CliRagsoc.trimmed());
    m_txt[1]->setText(QStringLiteral(" "));
    m_txt[1]->setEnabled(false);

    // The path and withdrawal lists were filled just above because the loaded values are now
    // selected in them; an entry not yet in its list could not be found.
    const CaricamentoMandato l = CaricaMandato(m_mandato, m_cliente, gDataDa, gImportoAcquisto);
    const CampiMandato& c = l.campi;
    // Boxes 2 and 3 are left out: they show the code and name of the marriage client and are
    // filled further down, from l.intestato.
    for (int n = 1; n <= kBoxMandato; ++n)
        if (n != 2 && n != 3) scrivi(n, c.txt[n]);
    // Must be set before copiaDatiProdotto() runs below, since that reads the product from here.
    // It also lets controllaProdotto() skip a code that has not changed.
    m_ultimoProdotto = l.prodotto;
    m_periodoCaricato = l.periodoCaricato;
    m_passWdIlleggibile = l.passWdIlleggibile;
    m_cmbPeriodo->setCurrentIndex(c.periodo);
    m_cmbStato->setCurrentIndex(c.stato);
    // The path is matched by its trimmed text, so an empty one selects the blank first entry. A
    // path no longer in the list leaves nothing selected, and campi() then returns an empty path.
    m_cmbPercor->setCurrentIndex(-1);
    for (int i = 0; i < m_cmbPercor->count(); ++i)
        if (m_cmbPercor->itemText(i).trimmed() == l.percorso) {
            m_cmbPercor->setCurrentIndex(i);
            break;
        }
    for (int i = 0; i < kLineePac; ++i) {
        m_cmbTipo[i]->setCurrentIndex(0);
        if (l.prelievi[i].presente) selezionaTipoPrelievo(i, l.prelievi[i].descrizione);
        m_cmbPac[i]->setCurrentIndex(c.unitaPac[i]);
    }
    m_das->setChecked(c.das);

    if (!m_txt[1]->text().trimmed().isEmpty()) {
        m_descrProd->setText(DescrizioneProdotto(m_txt[1]->text().trimmed()));
        m_datiProd->show();
    } else {
        m_descrProd->clear();
        m_datiProd->hide();
    }

    // This look-up replaces gCliente with the marriage client, so it must follow the line that
    // shows the holder's own name.
    if (l.intestato >= 1) {
        LeggiNomeCliente(l.intestato);
        m_txt[2]->setText(QString::number(l.intestato));
        m_txt[3]->setText(gCliente.CliRagsoc.trimmed());
        m_cmdI[3]->show();
    } else {
        m_cmdI[3]->hide();
    }
    // The same button serves two actions. With one holder it deletes the mandate, with more it
    // detaches the current holder, and with none it is hidden. elimina() makes the same choice
    // from m_intestatari.
    m_intestatari = ContaIntestatari(m_mandato);
    if (m_intestatari == 0) {
        m_cmdI[2]->hide();
    } else {
        m_cmdI[2]->setText(m_intestatari == 1 ? QStringLiteral("&ELIMINA IL MANDATO")
                                              : QStringLiteral("&DISABBINA  IL COINTESTATARIO"));
        m_cmdI[2]->show();
    }
    // Has an effect only when the emission day is blank. It comes before the proposals below, so
    // that they are computed from the values the product supplies.
    copiaDatiProdotto(testo(5));
    // Placed after the blocks that may show the delete buttons, since it has to hide them again
    // for a mandate that is still being created.
    if (m_nuovo) {
        setWindowTitle(QStringLiteral("GESTIONE CARATTERISTICHE DEL NUOVO MANDATO"));
        m_cmdI[2]->hide();
        m_cmdI[3]->hide();
    }
    // A stored coupon amount is kept; the computed one is written only where box 19 is empty or
    // zero.
    if (ValoreNumerico(testo(19)) == 0) scrivi(19, CedolaProposta(campi()));
    // The first instalment is proposed when none is stored or the mandate was not found. Otherwise
    // the loaded date stands.
    if (l.rata == 0 || !l.trovato) proponiRata();
    m_creaCedole->setVisible(gImportoAcquisto == 0 && CedoleGenerabili(campi()));

    m_cedole->hide();
    // The coupon panel starts from today's date, which is also the marking day passed to
    // caricaCopia() below.
    const int g = oggi();
    m_txtC[1]->setText(GiornoData(g));
    m_txtC[2]->setText(MeseData(g));
    m_txtC[3]->setText(AnnoData(g));
    m_daData = g;

    m_option[c.tipo]->setChecked(true);
    cambiaTipo(c.tipo);
    caricaCopia(g);
    m_quieto = false;
}

void GesMand1::caricaPercorsi()
{
    m_cmbPercor->clear();
    m_cmbPercor->addItem(QStringLiteral(" "));
    m_cmbPercor->addItems(CodiciPercorsi());
}

// Each entry carries the numeric code as its data, and the blank one carries 0. When the read
// fails the combos are left with the blank entry alone. clear() drops the selection, so callers
// must choose again afterwards.
void GesMand1::caricaTipiPrelievo()
{
    EsitoDb e;
    const QList<TipoPac> tipi = CaricaTipiPac(&e);
    for (QComboBox* c : m_cmbTipo) {
        c->clear();
        c->addItem(QStringLiteral(" "), 0);
        if (!e.ok) continue;
        for (const TipoPac& t : tipi)
            c->addItem(t.descrizione.trimmed(), t.codice.toInt());
    }
}

void GesMand1::selezionaTipoPrelievo(int i, const QString& descrizione)
{
    // Selects by description, comparing trimmed texts, and the first match wins. If the
    // description is no longer in the list nothing is selected, and campi() reports type 0 for the
    // line.
    m_cmbTipo[i]->setCurrentIndex(-1);
    for (int k = 0; k < m_cmbTipo[i]->count(); ++k)
        if (m_cmbTipo[i]->itemText(k).trimmed() == descrizione.trimmed()) {
            m_cmbTipo[i]->setCurrentIndex(k);
            break;
        }
    m_descrizioniPac[i] = descrizione;
}

CampiMandato GesMand1::campi() const
{
    // Copies the whole state of the controls into a plain value, so rules and saving never touch a
    // widget. A combo with nothing selected has index -1, which is stored as 0, the same as blank.
    CampiMandato c;
    for (int n = 1; n <= kBoxMandato; ++n)
        c.txt[n] = testo(n);
    c.periodo = qMax(0, m_cmbPeriodo->currentIndex());
    c.stato = qMax(0, m_cmbStato->currentIndex());
    c.tipo = qMax(0, m_tipi->checkedId());
    c.percorso = m_cmbPercor->currentIndex() >= 0 ? m_cmbPercor->currentText() : QString();
    c.das = m_das->isChecked();
    for (int i = 0; i < kLineePac; ++i) {
        c.tipoPac[i] = m_cmbTipo[i]->currentIndex() >= 0 ? m_cmbTipo[i]->currentData().toInt() : 0;
        c.unitaPac[i] = qMax(0, m_cmbPac[i]->currentIndex());
    }
    // The visibility of the button is itself saved as a value. isHidden() tells whether the button
    // was hidden on purpose, while isVisible() would also be false whenever the window is not on
    // screen.
    c.creaCedole = !m_creaCedole->isHidden();
    // When the stored password could not be read the box is blank, and saving that blank would
    // wipe it. The flag asks for the stored one to be kept; typing a new password turns it off.
    c.conservaPassWd = m_passWdIlleggibile && testo(31).trimmed().isEmpty();
    return c;
}

void GesMand1::mostraCampi(const CampiMandato& c, const int* boxes, int quanti)
{
    // Writes back only the listed boxes, leaving other differences in the copy unseen. The earlier
    // m_quieto is restored instead of being set to false, because carica() calls this while it
    // still needs quiet.
    const bool prima = m_quieto;
    m_quieto = true;
    for (int k = 0; k < quanti; ++k)
        scrivi(boxes[k], c.txt[boxes[k]]);
    m_quieto = prima;
}

// ---- Keys and focus ----------------------------------------------------------------------------

bool GesMand1::keyPreviewPrima(QKeyEvent* e)
{
    // While the coupon panel is open, a plain F2 closes the panel and the key goes no further.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier && m_cedole->isVisible()) {
        m_cedole->hide();
        return true;
    }
    return false;
}

bool GesMand1::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    // Keys with Shift, Ctrl or Alt are left alone. The keypad flag is ignored so that Enter on the
    // numeric keypad works like Return.
    if (e->modifiers() & ~Qt::KeypadModifier) return false;
    QWidget* f = QApplication::focusWidget();
    // The three dates boxes of the coupon panel form their own ring: Down or Enter goes from 1 to
    // 2 to 3 and back to 1, Up goes the other way. Other keys keep their normal effect.
    for (int i = 1; i <= 3; ++i) {
        if (f != m_txtC[i]) continue;
        int altro = 0;
        if (k == Qt::Key_Up) altro = i == 1 ? 3 : i - 1;
        if (k == Qt::Key_Down || k == Qt::Key_Return || k == Qt::Key_Enter) altro = i == 3 ? 1 : i + 1;
        if (altro == 0) return false;
        m_txtC[altro]->setFocus(Qt::TabFocusReason);
        return true;
    }
    const int n = numeroBox(f);
    if (n == 0) return false;
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
        vaiA(n, true);
        return true;
    }
    if (k == Qt::Key_Up) {
        vaiA(n, false);
        return true;
    }
    return false;
}

bool GesMand1::puoFuoco(int n) const
{
    // Boxes of the panel not on show fail the visibility test, so the arrows and Enter stay within
    // the panel in view.
    QWidget* b = box(n);
    return b && b->isEnabled() && b->isVisible();
}

void GesMand1::vaiA(int n, bool avanti)
{
    // Walks the numbers in either direction and wraps round at the ends. The count limits it to
    // one full turn, whose last step is the starting box, so the loop ends even when no other box
    // can take the focus.
    int k = n;
    for (int giri = 0; giri < kBoxMandato; ++giri) {
        k = avanti ? (k == kBoxMandato ? 1 : k + 1) : (k == 1 ? kBoxMandato : k - 1);
        if (puoFuoco(k)) {
            box(k)->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool GesMand1::eventFilter(QObject* o, QEvent* e)
{
    const int n = numeroBox(o);
    if (n > 0 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only a single printable character typed without Ctrl or Alt is checked here. Backspace,
        // Tab, shortcuts and pasted text pass by the filter and the length limit.
        if (k->text().size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            k->text().at(0).unicode() >= 32) {
            int codice = k->text().at(0).unicode();
            const int originale = codice;
            // The filter takes the character by reference: it refuses it by returning 0, or may
            // replace it with another one.
            if (m_filtro[n] && m_filtro[n](codice) == 0) return true;
            if (m_limite[n] > 0 && m_txt[n]) {
                // Selected characters are about to be replaced, so they do not count. With a limit
                // of 4 and four characters, all selected, 4 - 4 = 0 and the key is accepted; with
                // none selected, 4 >= 4 and it is swallowed.
                const qsizetype resto = m_txt[n]->text().size() - m_txt[n]->selectedText().size();
                if (resto >= m_limite[n]) return true;
            }
            if (codice != originale) {
                // The replaced character is sent as a new key press, which passes through this
                // filter again. A filter must therefore leave its own result unchanged, or the key
                // would be sent round without end.
                QKeyEvent cambiato(QEvent::KeyPress, k->key(), k->modifiers(), QString(QChar(codice)));
                QCoreApplication::sendEvent(o, &cambiato);
                return true;
            }
        }
    }
    if (n > 0 && e->type() == QEvent::FocusIn) boxEntrato(n);
    for (int i = 1; i <= 3; ++i)
        if (o == m_txtC[i] && e->type() == QEvent::FocusIn && !controlloSaltato()) {
            QLineEdit* b = m_txtC[i];
            // Selecting waits for the next turn of the event loop, because the mouse press that
            // gave the focus would otherwise clear the selection straight away.
            QTimer::singleShot(0, b, [b] { b->selectAll(); });
        }
    // The period check moves the focus itself: that move is no leaving of the list.
    if (o == m_cmbPeriodo && e->type() == QEvent::FocusOut && !controlloSaltato() && !m_inPeriodo &&
        m_tipi->checkedId() != kTipoContoCorrente) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // A save that checked the period meanwhile (the press that took the focus) makes this
        // check needless.
        const int controlli = m_controlliPeriodo;
        // Switching to another window, or opening the combo's own list, also takes the focus but
        // does not count as leaving. The check is delayed so that its message does not open in the
        // middle of a focus change.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this, controlli] {
                // gNumErrore is cleared after a failure here, because boxLasciato() skips its
                // check while an error is pending.
                if (isVisible() && controlli == m_controlliPeriodo && !controllaPeriodo()) gNumErrore = 0;
            });
    }
    return Schermata::eventFilter(o, e);
}

void GesMand1::boxEntrato(int n)
{
    if (controlloSaltato()) return;
    // Clearing the error on entry lets the check run when this box is left. An entry whose
    // controls are being skipped returns earlier and leaves the pending error as it is.
    gNumErrore = 0;
    if (QLineEdit* b = m_txt[n]) {
        gValorePrecedente = b->text().trimmed();
        QTimer::singleShot(0, b, [b] {
            if (b->hasFocus()) b->selectAll();
        });
    } else if (QPlainTextEdit* p = nota(n)) {
        gValorePrecedente = p->toPlainText().trimmed();
    }
}

// ---- Checks --------------------------------------------------------------------------------------

bool GesMand1::boxLasciato(int n)
{
    // An error already reported lets the box go without a second check, which avoids a chain of
    // messages as the focus moves back to the wrong box.
    if (gNumErrore > 0) return true;
    m_quieto = true;
    const bool ok = controllaCampo(n);
    if (ok) {
        // Derived values follow only a valid box. Boxes 13 and 14 recompute the coupon amount in
        // box 19, overwriting what is there, while boxes 10 to 12 and box 5 propose the first
        // instalment again.
        if (n == 13 || n == 14) scrivi(19, CedolaProposta(campi()));
        if ((n >= 10 && n <= 12) || n == 5) proponiRata();
        aggiornaCreaCedole();
    }
    m_quieto = false;
    return ok;
}

bool GesMand1::errore(int n, const QString& testo, int fuoco)
{
    // The number n sets the pending error and the title, while fuoco names the box to return to;
    // they differ for a wrong date, reported on the year but corrected from the day. The result is
    // false so that a check can return this call directly.
    gNumErrore = n;
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    if (QWidget* b = box(fuoco)) rimandaFocus(b);
    return false;
}

bool GesMand1::controllaCampo(int n)
{
    gNumErrore = 0;
    const CampiMandato c = campi();
    // Day and month are tested alone as each is left, the whole date only when the year is left.
    // So 31 and then 2 pass the first two tests, and the combination is left to
    // DataBoxAccettabile().
    for (int k = 0; k < 4; ++k) {
        const int g = kDate[k];
        if (n == g && NumeroIniziale(c.txt[n]) > 31) return errore(n, QString::fromLatin1(kMessaggiData[k].giorno), n);
        if (n == g + 1 && NumeroIniziale(c.txt[n]) > 12)
            return errore(n, QString::fromLatin1(kMessaggiData[k].mese), n);
        if (n == g + 2 && !DataBoxAccettabile(c, g)) return errore(n, QString::fromLatin1(kMessaggiData[k].data), g);
    }
    if (n >= 35 && n <= 82) {
        // Integer division finds the day box of the line. For n = 41, (41 - 35) / 5 * 5 = 5 gives
        // g = 40, so 41 is a month. For n = 43 the day box is again 40, but 43 is g + 3, the next
        // line's amount, and no test applies.
        const int g = 35 + (n - 35) / 5 * 5;
        if (n == g && NumeroIniziale(c.txt[n]) > 31)
            return errore(n, QStringLiteral("GIORNO INIZIO PERIODO ERRATO"), n);
        if (n == g + 1 && NumeroIniziale(c.txt[n]) > 12)
            return errore(n, QStringLiteral("MESE INIZIO PERIODO ERRATO"), n);
        if (n == g + 2 && !DataBoxAccettabile(c, g)) return errore(n, QStringLiteral("DATA INIZIO PERIODO ERRATA"), g);
    }
    switch (n) {
    case 1:
        return controllaProdotto();
    case 2: {
        // Zero is set first because LeggiNomeCliente() shows success through gCodCliente. Text
        // that is not a number skips the look-up and so ends in the same error as an unknown code.
        gCodCliente = 0;
        const QString t = m_txt[2]->text().trimmed();
        if (t.isEmpty()) {
            m_txt[2]->clear();
            return true;
        }
        double codice = 0;
        if (TestoNumerico(t, &codice)) LeggiNomeCliente(qint32(codice));
        if (gCodCliente == 0) return errore(2, QStringLiteral("CODICE MARRIAGE INESISTENTE"), 2);
        m_txt[3]->setText(gCliente.CliRagsoc.trimmed());
        // The focus jumps to box 4, past the name in box 3, which has just been filled from the
        // code.
        m_txt[4]->setFocus();
        return true;
    }
    case 3:
        return controllaNomeMarriage();
    case 26:
    case 28: {
        // Boxes 26 and 28 are an aid to entry: a valid code puts the client's name in the box
        // before it and is then cleared. Blank, zero or negative input is accepted and leaves the
        // name as typed.
        gCodCliente = 0;
        const double codice = ValoreNumerico(m_txt[n]->text());
        if (codice <= 0) return true;
        LeggiNomeCliente(qint32(codice));
        if (gCodCliente == 0)
            return errore(n,
                          n == 26 ? QStringLiteral("CODICE CONTRAENTE INESISTENTE")
                                  : QStringLiteral("CODICE ASSICURATO INESISTENTE"),
                          n);
        m_txt[n - 1]->setText(gCliente.CliRagsoc.trimmed());
        m_txt[n]->clear();
        vaiA(n, true);
        return true;
    }
    default:
        return true;
    }
}

bool GesMand1::controllaNomeMarriage()
{
    // Turns a typed name into a client. No match is an error, one match fills both boxes at once,
    // and several open the list for a choice. An empty name is accepted.
    gCodCliente = 0;
    const QString nome = m_txt[3]->text().trimmed();
    if (nome.isEmpty()) return true;
    gListaCliAttiva = false;
    ListaCli* lista = ListaCliIstanza();
    // The list is a shared instance, so a tick left from an earlier use would carry over into this
    // search.
    lista->ancheChiusi()->setChecked(false);
    const int trovati = lista->CercaNomi(nome);
    if (trovati == 0) return errore(3, QStringLiteral("MARRIAGE NON CODIFICATO"), 3);
    if (trovati == 1) {
        m_txt[2]->setText(QString::number(gCodCliente));
        m_txt[3]->setText(gCliente.CliRagsoc.trimmed());
        return true;
    }
    // The list's place is given in twips, measured from the window's top edge down to just below
    // the name box.
    gListaCliTop = TwipsDaPixel(y() + m_txt[3]->mapTo(this, QPoint(0, 0)).y() + m_txt[3]->height()) + 360;
    gListaCliLeft = TwipsDaPixel(x());
    MostraModale(lista);
    if (gCodCliente > 0) {
        m_txt[2]->setText(QString::number(gCodCliente));
        m_txt[3]->setText(gCliente.NomeVideo);
        m_txt[4]->setFocus();
        return true;
    }
    // The list was closed with no client chosen. The code is cleared so that it cannot stay paired
    // with a different name, and the focus goes back to the name.
    m_txt[2]->clear();
    rimandaFocus(m_txt[3]);
    return false;
}

bool GesMand1::controllaProdotto()
{
    QString codice = m_txt[1]->text().trimmed();
    if (codice.isEmpty()) {
        m_descrProd->clear();
        m_datiProd->hide();
        return true;
    }
    // Short numeric codes are padded to 4 characters. This comes before the comparison below, so a
    // code typed without its leading zeros is still recognised as the one already loaded.
    if (codice.size() < 4 && TestoNumerico(codice)) {
        codice = RiempiConZeri(codice, 4);
        m_txt[1]->setText(codice);
    }
    if (codice == m_ultimoProdotto.trimmed()) return true;
    // copiaDatiProdotto() reads the product from this member, so it must hold the new code before
    // the call below.
    m_ultimoProdotto = codice;
    if (!LeggiProdotto(codice)) {
        m_descrProd->clear();
        m_datiProd->hide();
        return errore(1, QStringLiteral("PRODOTTO NON CODIFICATO"), 1);
    }
    m_descrProd->setText(DescrizioneProdotto(codice));
    m_datiProd->show();
    copiaDatiProdotto(testo(5));
    return true;
}

void GesMand1::copiaDatiProdotto(const QString& t)
{
    // The argument is a guard: text in it stops the copy. Callers pass the emission day to protect
    // data already entered, or an empty string to force the copy. An unknown product changes
    // nothing.
    if (!t.trimmed().isEmpty()) return;
    const std::optional<Prodotto> p = LeggiProdotto(m_ultimoProdotto.trimmed());
    if (!p) return;
    CampiMandato c = campi();
    CopiaDatiProdotto(c, *p);
    // A field that CopiaDatiProdotto() sets reaches the screen only if its box is in this list;
    // the period unit is a combo and is set separately below.
    static const int boxes[] = {4, 5, 6, 7, 8, 9, 14, 15, 21, 22, 23, 24};
    mostraCampi(c, boxes, int(std::size(boxes)));
    const bool prima = m_quieto;
    m_quieto = true;
    m_cmbPeriodo->setCurrentIndex(c.periodo);
    m_quieto = prima;
}

void GesMand1::datiProdotto()
{
    // With a blank emission day there is nothing to protect and the copy is made at once.
    // Otherwise a confirmation comes first, since the copy overwrites the boxes.
    if (testo(5).trimmed().isEmpty()) {
        copiaDatiProdotto(QString());
        return;
    }
    if (MsgBox(QStringLiteral("Reimposto i dati del Prodotto"), MbPulsanti::YesNo, MbIcona::Domanda,
               QStringLiteral("DATI DEL PRODOTTO"), 1) == MbRisposta::Yes)
        copiaDatiProdotto(QString());
}

void GesMand1::proponiRata()
{
    CampiMandato c = campi();
    // The rule works on the copy, so when it has nothing to propose the date on the screen stays
    // as it was.
    if (!PrimaRataProposta(c)) return;
    static const int boxes[] = {kBoxRata, kBoxRata + 1, kBoxRata + 2};
    mostraCampi(c, boxes, 3);
}

void GesMand1::aggiornaCreaCedole()
{
    // More than looks: campi() reads the visibility of this button as the creaCedole value that is
    // saved.
    m_creaCedole->setVisible(CedoleGenerabili(campi()));
}

// ---- Look-ups --------------------------------------------------------------------------------------

void GesMand1::ricercaCampo(int n)
{
    m_quieto = true;
    // gCodScelto carries the text of the box to the look-up screen and brings the choice back.
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    switch (n) {
    case 1: {
        GesProd p(this);
        p.Azione(0);
        if (p.caricato()) MostraModale(&p);
        // A blank answer leaves the product box unchanged. The focus then returns to it, so the
        // code is still to be checked when the box is left.
        if (!gCodScelto.trimmed().isEmpty()) m_txt[1]->setText(gCodScelto);
        m_txt[1]->setFocus();
        break;
    }
    case 2:
        gCodCliente = 0;
        MostraChkCliC(this);
        if (gCodCliente > 0) {
            m_txt[2]->setText(QString::number(gCodCliente));
            m_txt[3]->setText(gCliente.NomeVideo);
            m_cmdI[0]->setFocus();
        }
        break;
    case 26:
    case 28:
        gCodCliente = 0;
        MostraChkCliC(this);
        if (gCodCliente > 0) {
            // As in controllaCampo(), the code box is emptied and the choice is kept as a name in
            // the box before it.
            m_txt[n]->clear();
            m_txt[n - 1]->setText(gCliente.CliRagsoc.trimmed());
            m_cmdI[0]->setFocus();
        }
        break;
    case 25:
    case 27:
        nomeDaLista(n);
        break;
    default:
        break;
    }
    saltaControllo();
    m_quieto = false;
}

void GesMand1::nomeDaLista(int n)
{
    // Fills a name box, 25 or 27, from the client list. Unlike controllaNomeMarriage(), a name
    // with no match is left as typed and without a message, so someone who is not a client can be
    // entered.
    gNumErrore = 0;
    gCodCliente = 0;
    const QString nome = m_txt[n]->text().trimmed();
    if (nome.isEmpty()) {
        MostraChkCliC(this);
    } else {
        gListaCliAttiva = false;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        const int trovati = lista->CercaNomi(nome);
        if (trovati == 0) return;
        if (trovati == 1) {
            m_txt[n]->setText(gCliente.CliRagsoc.trimmed());
            m_txt[n + 1]->clear();
            // Starting from n + 1 passes over the code box, which has just been emptied and needs
            // no entry.
            vaiA(n + 1, true);
            return;
        }
        gListaCliTop = TwipsDaPixel(y() + m_txt[n]->mapTo(this, QPoint(0, 0)).y() + m_txt[n]->height()) + 360;
        gListaCliLeft = TwipsDaPixel(x());
        MostraModale(lista);
    }
    m_txt[n + 1]->clear();
    if (gCodCliente > 0) {
        m_txt[n]->setText(gCliente.CliRagsoc.trimmed());
        vaiA(n + 1, true);
    }
}

void GesMand1::calendario(int i)
{
    const int g = kDate[i];
    // The calendar opens on the date in the boxes, or on today when they hold none.
    // gDataCalendario carries the date both ways.
    const int d = DataDeiBox(campi(), g);
    gDataCalendario = d != 0 ? d : oggi();
    gPeriodo = -99;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    // An empty CampiMandato is enough as a carrier, because only the three boxes of this date are
    // written back from it.
    CampiMandato c;
    ScriviDataBox(c, g, gDataCalendario);
    const int boxes[] = {g, g + 1, g + 2};
    mostraCampi(c, boxes, 3);
}

// ---- Type and period --------------------------------------------------------------------------------

void GesMand1::cambiaTipo(int tipo)
{
    // The common arrangement is restored first and each type then changes only what it needs, so
    // nothing from the type shown before is left behind.
    m_percorso->hide();
    m_cmbPercor->hide();
    m_pac->hide();
    m_picture1->show();
    m_lbMovim->setText(QStringLiteral("Periodo/Frazionamento"));
    m_txt[9]->setFixedWidth(PixelDaTwips(620));
    m_limite[9] = 4;
    m_txt[9]->setEnabled(true);
    m_cmbPeriodo->show();
    switch (tipo) {
    case kTipoPensione:
        m_percorso->show();
        m_cmbPercor->show();
        break;
    case kTipoRendiPac:
        m_picture1->hide();
        m_pac->show();
        break;
    case kTipoContoCorrente: {
        m_lbMovim->setText(QStringLiteral("Movimento di Saldo"));
        // For this type box 9 shows a number instead of a count of periods, so it is wider, takes
        // 9 characters and cannot be edited. The earlier quiet state is put back because carica()
        // also comes through here.
        const bool prima = m_quieto;
        m_quieto = true;
        m_txt[9]->setFixedWidth(PixelDaTwips(1000));
        m_limite[9] = 9;
        m_txt[9]->setEnabled(false);
        m_txt[9]->setText(QString::number(m_periodoCaricato));
        m_cmbPeriodo->hide();
        m_quieto = prima;
        break;
    }
    default:
        break;
    }
    // One of the two panels is shown: the window takes the height of the one it shows (it kept
    // the height of both, past the bottom of a 768-pixel screen).
    if (layout()) layout()->activate();
    // The layout is activated first so that the size hint already leaves out the hidden panel.
    // During the load the window is not yet visible and is not resized.
    if (isVisible()) resize(width(), sizeHint().height());
}

bool GesMand1::controllaPeriodo()
{
    // Holds for the whole check, including the message and the focus moves, which would otherwise
    // be seen by eventFilter() as the combo being left and start the check again. It is released
    // on each return.
    const QScopedValueRollback<bool> guardia(m_inPeriodo, true);
    ++m_controlliPeriodo;
    gNumErrore = 0;
    const int u = m_cmbPeriodo->currentIndex();
    const double n = NumeroIniziale(m_txt[9]->text());
    // Count and unit go together: both given or both missing. "Mesi" with an empty count fails
    // here, a count of 3 with a blank unit fails below, and two blanks pass.
    if (u > 0 && n == 0) {
        gNumErrore = 9;
        MsgBox(QStringLiteral("Indicare quanti ") + m_cmbPeriodo->currentText(), MbPulsanti::Ok, MbIcona::Nessuna,
               TitoloMessaggio());
        if (puoFuoco(9)) m_txt[9]->setFocus();
        return false;
    }
    if (u <= 0 && n > 0) {
        gNumErrore = 9;
        MsgBox(QStringLiteral("Indicare il tipo periodo"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        if (m_cmbPeriodo->isVisible()) m_cmbPeriodo->setFocus();
        return false;
    }
    return true;
}

// ---- Save --------------------------------------------------------------------------------------

bool GesMand1::ricontrollaDate()
{
    // A mouse press on a command skips the check of the box being left: the dates are checked
    // again here, so that a wrong one is not stored as 0.
    const CampiMandato c = campi();
    for (int k = 0; k < 4; ++k)
        if (!DataBoxAccettabile(c, kDate[k])) {
            // The error carries the number of the year box, as it does when the box is left, while
            // the focus goes to the day. A date in the panel not on show is still reported, but
            // its box cannot take the focus.
            errore(kDate[k] + 2, QString::fromLatin1(kMessaggiData[k].data), kDate[k]);
            if (puoFuoco(kDate[k])) box(kDate[k])->setFocus();
            return false;
        }
    for (int i = 0; i < kLineePac; ++i)
        if (!DataBoxAccettabile(c, BoxGiornoPac(i))) {
            errore(BoxGiornoPac(i) + 2, QStringLiteral("DATA INIZIO PERIODO ERRATA"), BoxGiornoPac(i));
            if (puoFuoco(BoxGiornoPac(i))) box(BoxGiornoPac(i))->setFocus();
            return false;
        }
    gNumErrore = 0;
    return true;
}

bool GesMand1::conferma()
{
    gNumErrore = 0;
    // The current account type has no unit to choose and uses box 9 for another figure, so the
    // pairing of count and unit does not apply.
    if (m_tipi->checkedId() != kTipoContoCorrente && !controllaPeriodo()) {
        gNumErrore = 0;
        return false;
    }
    if (!ricontrollaDate()) return false;
    // One snapshot serves both the save and the coupons, so the two work from the same values.
    const CampiMandato c = campi();
    const EsitoSalvaMandato s = SalvaMandato(m_mandato, m_cliente, c);
    if (!s.esito.ok) {
        gMessaggio = QStringLiteral("Errore in scrittura: operazione impossibile");
        MsgBox(gMessaggio + QLatin1Char('\n') + s.esito.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(0));
        m_cmdI[0]->setFocus();
        return false;
    }
    // Coupons are generated after a successful save and only when the mandate has none. An
    // existing schedule is not touched by a save; changing it takes the regenerate button of the
    // coupon panel.
    if (CedoleGenerabili(c) && ContaCedole(m_mandato) == 0) GeneraCedole(m_mandato, c, 0);
    gDatiVariati = true;
    accept();
    return true;
}

// ---- Buttons of the other panels --------------------------------------------------------------

void GesMand1::percorso()
{
    {
        std::unique_ptr<QDialog> s = SchermataDisponibile(QStringLiteral("AggPerco"));
        // When the screen is not available the method ends here, with the list and the selection
        // unchanged.
        if (!s) return;
        // The path screen tells by gNumErrore whether its list could be opened.
        if (gNumErrore == 0) MostraModale(s.get());
    }
    // The list may have changed: read it again, keeping the path chosen.
    const QString scelto = m_cmbPercor->currentText();
    caricaPercorsi();
    const int i = m_cmbPercor->findText(scelto);
    // A path deleted in the meantime is not found, and the blank first entry stays selected.
    if (i >= 0) m_cmbPercor->setCurrentIndex(i);
}

void GesMand1::tipiPrelievo()
{
    // The codes are remembered rather than the positions, since the reload may change the order.
    // -1 stands for no selection and is kept apart from 0, the code of the blank entry.
    int scelti[kLineePac];
    for (int i = 0; i < kLineePac; ++i)
        scelti[i] = m_cmbTipo[i]->currentIndex() >= 0 ? m_cmbTipo[i]->currentData().toInt() : -1;
    {
        GesTipiPac t(this);
        t.PlLeft = TwipsDaPixel(x()) + 60;
        t.PlTop = TwipsDaPixel(y()) + TwipsDaPixel(m_pac->y()) - 4440;
        if (!t.aperturaFallita()) MostraModale(&t);
    }
    caricaTipiPrelievo();
    // Each line keeps the type chosen on this screen while that type still exists.
    for (int i = 0; i < kLineePac; ++i)
        m_cmbTipo[i]->setCurrentIndex(scelti[i] < 0 ? -1 : m_cmbTipo[i]->findData(scelti[i]));
}

void GesMand1::elimina()
{
    // With fewer than two holders the mandate itself is deleted; otherwise only the current holder
    // is detached, further down, and the mandate stays for the others.
    if (m_intestatari < 2) {
        gMessaggio = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MANDATO  ") + m_mandato;
        if (MandatoConMovimenti(m_mandato) == 1) gMessaggio += QStringLiteral(" E DEI SUOI MOVIMENTI?");
        const QString titolo = TitoloMessaggio(QStringLiteral(" -CANCELLAZIONE"));
        if (MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda, titolo, 1) == MbRisposta::Yes) {
            const EsitoEliminaMandato e = EliminaMandato(m_mandato, m_cliente);
            if (!e.esito.ok) {
                // The product is considered only after the mandate was deleted and only if a
                // product code came back. It is offered for deletion when no other mandate uses
                // it, and needs a confirmation of its own.
                mostraErrore(QStringLiteral("CANCELLAZIONE DEL MANDATO NON EFFETTUATA"), e.esito.errore);
            } else if (!e.prodotto.isEmpty()) {
                EsitoDb letto;
                const int altri = MandatiDelProdotto(e.prodotto, &letto);
                // A failed count is handled apart from a count of zero, so a read error cannot
                // lead to the offer to delete a product still in use.
                if (!letto.ok) {
                    mostraErrore(QStringLiteral("PRODOTTO NON CANCELLATO"), letto.errore);
                } else if (altri > 0) {
                    MsgBox(QStringLiteral("PRODOTTO USATO DA ALTRI ") + QString::number(altri) +
                               QStringLiteral(" MANDATI: NON CANCELLATO"),
                           MbPulsanti::Ok, MbIcona::Informazione, titolo);
                } else {
                    gMessaggio = QStringLiteral("CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  ") + e.prodotto;
                    if (MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda, titolo, 2) == MbRisposta::Yes) {
                        const EsitoDb p = EliminaProdottoDelMandato(e.prodotto);
                        if (!p.ok) mostraErrore(QStringLiteral("PRODOTTO NON CANCELLATO"), p.errore);
                    }
                }
            }
        }
        gDatiVariati = true;
        accept();
        return;
    }
    gMessaggio = QStringLiteral("CONFERMI IL DISABBINAMENTO DEL COINTESTATARIO ") + m_codCli->text().trimmed() +
                 QLatin1Char('\n') + QStringLiteral("DEL MANDATO '") + m_mandato + QLatin1Char('\'');
    if (MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -CANCELLAZIONE")),
               1) != MbRisposta::Yes)
        return;
    const EsitoDb e = DisabbinaCointestatario(m_mandato, m_cliente);
    if (!e.ok) {
        mostraErrore(QStringLiteral("DISABBINAMENTO NON EFFETTUATO"), e.errore);
        // After a failed detachment the screen stays open with its data, and gDatiVariati is not
        // set.
        return;
    }
    gDatiVariati = true;
    accept();
}

void GesMand1::eliminaMarriage()
{
    // There is no separate deletion: the code and name are blanked and the whole screen is saved.
    // Other changes on the screen are therefore saved too, and a failed check stops the save with
    // the two boxes already empty.
    m_quieto = true;
    m_txt[2]->clear();
    m_txt[3]->clear();
    m_quieto = false;
    conferma();
}

// ---- Coupon panel ------------------------------------------------------------------------------

void GesMand1::caricaCopia(int marcatura)
{
    // Rebuilds the work copy for this mandate with the given marking day, then reads the grid
    // again. The select() runs after an error too, so the grid shows what the work copy really
    // holds.
    const EsitoDb e = CaricaCopiaCedole(m_mandato, marcatura);
    if (!e.ok) mostraErrore(QStringLiteral("ERRORE NELLA COPIA DELLE CEDOLE"), e.errore);
    m_modello->select();
}

void GesMand1::creaCedole()
{
    // Generation happens only when there are no coupons yet, and uses the values on the screen,
    // saved or not. Otherwise the panel just opens on the existing schedule, and rigenera() is
    // what replaces it.
    if (ContaCedole(m_mandato) == 0) {
        m_lbCedole->setText(QStringLiteral("CREAZIONE DELLE CEDOLE"));
        GeneraCedole(m_mandato, campi(), 0);
        caricaCopia(oggi());
    } else {
        m_lbCedole->setText(QStringLiteral("RIGENERAZIONE DELLE CEDOLE"));
    }
    const int h = TwipsDaPixel(height());
    // The panel takes the full height and sits at the right edge: its left is the width less 6060
    // twips and its width 6040, which leaves 20 twips on the right.
    m_cedole->setGeometry(PixelDaTwips(TwipsDaPixel(width()) - 6060), PixelDaTwips(20), PixelDaTwips(6040),
                          PixelDaTwips(h));
    m_cedole->show();
    m_cedole->raise();
    m_griglia->setFocus();
}

bool GesMand1::dataPannelloLasciata(int i)
{
    // Whichever part is wrong, the focus goes back to the first box, so the date is entered again
    // from the day.
    auto fallisci = [this](const char* testo) {
        MsgBox(QString::fromLatin1(testo), MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -DATA ERRATA")));
        rimandaFocus(m_txtC[1]);
        return false;
    };
    // Reset on each leave, so m_daData holds a date only while the three boxes form a valid one.
    m_daData = 0;
    if (i == 1 && NumeroIniziale(m_txtC[1]->text()) > 31) return fallisci("GIORNO INIZIALE ERRATO");
    if (i == 2 && NumeroIniziale(m_txtC[2]->text()) > 12) return fallisci("MESE INIZIALE ERRATO");
    const QString t = m_txtC[1]->text().trimmed() + QLatin1Char('/') + m_txtC[2]->text().trimmed() + QLatin1Char('/') +
                      m_txtC[3]->text().trimmed();
    const int d = DataDaTesto(t);
    // The whole date is judged only when the year is left. Three empty boxes give "//", which is
    // accepted as no date, and so is a date of all zeros.
    if (i == 3 && t != QLatin1String("//") && t != QLatin1String("00/00/0000") && d == 0)
        return fallisci("DATA INIZIALE ERRATA");
    // Leaving any of the three boxes reloads the copy as soon as they form a date, so correcting
    // just the day is enough to mark the coupons again.
    if (d != 0) {
        m_daData = d;
        caricaCopia(d);
    }
    return true;
}

void GesMand1::calendarioCedole()
{
    const QString t = m_txtC[1]->text().trimmed() + QLatin1Char('/') + m_txtC[2]->text().trimmed() + QLatin1Char('/') +
                      m_txtC[3]->text().trimmed();
    const int d = DataDaTesto(t);
    gDataCalendario = d != 0 ? d : oggi();
    gPeriodo = -99;
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    m_quieto = true;
    m_txtC[1]->setText(GiornoData(gDataCalendario));
    m_txtC[2]->setText(MeseData(gDataCalendario));
    m_txtC[3]->setText(AnnoData(gDataCalendario));
    m_quieto = false;
    // Writing the boxes from code does not run their leave check, so the copy has to be reloaded
    // here.
    caricaCopia(gDataCalendario);
}

void GesMand1::rigenera()
{
    // The schedule is rebuilt from the date the boxes show, once it is a valid date.
    const QString t = m_txtC[1]->text().trimmed() + QLatin1Char('/') + m_txtC[2]->text().trimmed() + QLatin1Char('/') +
                      m_txtC[3]->text().trimmed();
    const int d = DataDaTesto(t);
    // Unlike the check on leaving the boxes, an empty date is refused here: the regeneration needs
    // a day to start from.
    if (d == 0) {
        MsgBox(QStringLiteral("DATA INIZIALE ERRATA"), MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -DATA ERRATA")));
        m_txtC[1]->setFocus();
        return;
    }
    m_daData = d;
    // The values on the screen are used, including changes not yet saved. The copy is reloaded
    // afterwards, marked at today, so the panel shows the new schedule when it is next opened.
    GeneraCedole(m_mandato, campi(), m_daData);
    caricaCopia(oggi());
    m_cedole->hide();
}
