/*
 * Computes the yearly rows of one client, stores them in the print table and shows them in a grid
 * read back from that table. The client comes from gCodCliente at opening, or from the code and
 * name boxes, whose check resolves the text into gCodCliente. ImpostaAnniCliente must then run
 * before CalcolaRendimentoAnnuo, which uses the dates it leaves in m_primaData and m_ultimaData.
 * The tick boxes, the Netto/Lordo combo and the type dialog change shared globals and recompute
 * over the same dates. gNumErrore above 0 suspends the box checks while a message or the type
 * dialog is open.
 */
#include "situation/ui/SitAnnua.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/ChkCliC.h"
#include "clients/ui/GesTipEC.h"
#include "clients/ui/ListaCli.h"
#include "mandates/PrimaData.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"
#include "situation/RendimentoAnnuo.h"
#include "situation/Situazione.h"
#include "situation/ui/ErroriClienteSituazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kChiave = QStringLiteral("SitAnnua");
const QString kTitolo = QStringLiteral("SITUAZIONE PER ANNO DEL CLIENTE");

// The grid's columns in order: heading and print-table column.
struct ColonnaAnnua {
    const char* titolo;
    const char* campo;
};
// The position in this table ties together the query column, the heading and the width. The fields
// are not in numeric order: CCampo13 and CCampo14 stand between CCampo3 and CCampo4.
constexpr ColonnaAnnua kColonne[] = {
    {"ANNO", "CCampo1"},        {"SALDO INIZ.", "CCampo2"}, {"VERSAM.", "CCampo3"},     {"TRASFER. +", "CCampo13"},
    {"TRASFER. -", "CCampo14"}, {"PRELIEVI", "CCampo4"},    {"INV. EFFETT.", "CCampo5"}, {"SALDO FIN.", "CCampo6"},
    {"% ASS.", "CCampo7"},      {"%ASS>", "CCampo12"},      {"% TIR", "CCampo8"},       {"%TIR >", "CCampo11"},
};
constexpr int kNumColonne = int(std::size(kColonne));
// From "INV. EFFETT." on a negative number is red.
constexpr int kPrimaColonnaColorata = 6;
// Widths in twips, in the order of kColonne. A column added there without a width here would get
// 0, because missing initialisers are zero.
constexpr int kLarghezze[kNumColonne] = {600, 1300, 1300, 1300, 1300, 1300, 1300, 1300, 900, 900, 900, 900};

// Builds the select list from kColonne, so model column c matches heading c. Ordering by rowid
// keeps the stored row order instead of leaving it to the database.
QString sqlGriglia()
{
    QStringList campi;
    for (const ColonnaAnnua& c : kColonne) campi << QString::fromLatin1(c.campo);
    return QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM main.PrtCorpo ORDER BY rowid");
}

// Initialised for its side effect: the factory is registered during static initialisation. kChiave
// is defined above it in the same file, so it is ready by then.
const bool registrata = RegistraSchermata(kChiave, [] { return new SitAnnua; });

} // namespace

SitAnnua::SitAnnua(QWidget* parent) : Schermata(parent)
{
    setObjectName(kChiave);
    auto* esterno = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    auto* cli = new QLabel(QStringLiteral("Cli."), this);
    cli->setObjectName(QStringLiteral("Label1"));
    riga->addWidget(cli);
    // Index 0 of m_txt stays null; 1 is the code and 2 the name, matching the numbers passed to
    // the check.
    for (int i = 1; i <= 2; ++i) {
        m_txt[i] = new QLineEdit(this);
        Schermata::nomina(m_txt[i], QStringLiteral("Txt"), i);
        m_txt[i]->setMaxLength(i == 1 ? 6 : 35);
        m_txt[i]->setFixedWidth(PixelDaTwips(i == 1 ? 800 : 3800));
        riga->addWidget(m_txt[i]);
    }
    QPalette blu = m_txt[1]->palette();
    blu.setColor(QPalette::Text, QColor(0, 0, 128));
    m_txt[1]->setPalette(blu);
    m_check1 = new QCheckBox(QStringLiteral("Marriage"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_checkClose = new QCheckBox(QStringLiteral("Chiusi"), this);
    m_checkClose->setObjectName(QStringLiteral("CheckClose"));
    riga->addWidget(m_check1);
    riga->addWidget(m_checkClose);
    auto* sul = new QLabel(QStringLiteral("sul"), this);
    sul->setObjectName(QStringLiteral("Label2"));
    riga->addWidget(sul);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    riga->addWidget(m_combo1);
    riga->addStretch(1);
    const QString testi[3] = {QStringLiteral("&USCITA"), QStringLiteral("&STAMPA"), QStringLiteral("&TIPO ELENCO")};
    // Placed from 2 down to 0, so &USCITA ends up rightmost while keeping index 0, which the
    // connections and the event filter use.
    for (int i : {2, 1, 0}) {
        m_cmdRp[i] = new QPushButton(testi[i], this);
        Schermata::nomina(m_cmdRp[i], QStringLiteral("CmdRp"), i);
        riga->addWidget(m_cmdRp[i]);
    }
    esterno->addLayout(riga);

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont grassetto = m_msgAspetta->font();
    grassetto.setBold(true);
    m_msgAspetta->setFont(grassetto);
    esterno->addWidget(m_msgAspetta);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_modello = new QSqlQueryModel(this);
    m_stile = new StileGriglia(this);
    m_stile->setSourceModel(m_modello);
    // Columns 0 to 5 keep the default style even when negative. From 6 on, text that does not
    // parse as a number is black, since v is compared only after a successful parse.
    m_stile->impostaStileCella([](const QAbstractItemModel& m, int riga, int colonna) {
        StileCellaGriglia st;
        if (colonna < kPrimaColonnaColorata) return st;
        const QString t = TestoCellaGriglia(m, riga, colonna).trimmed();
        double v = 0;
        st.testo = TestoNumerico(t, &v) && v < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0);
        return st;
    });
    m_grid->setModel(m_stile);
    esterno->addWidget(m_grid, 1);
    setMinimumSize(PixelDaTwips(9600), PixelDaTwips(4800));

    ImpostaRicerca(m_txt[1], [this] { cercaClienteAnnuo(); });
    InstallaFiltro(m_txt[1], FiltraTastoCifre);
    InstallaFiltro(m_txt[2], FiltraTastoMaiuscolo);
    for (int i = 1; i <= 2; ++i) {
        InstallaTabSeCampoPieno(m_txt[i]);
        m_txt[i]->installEventFilter(this);
        registraControllo(m_txt[i], [this, i] { return verificaCampoAnnuo(i); });
    }
    m_combo1->installEventFilter(this);
    // The skip on press is turned off in general and then on for &USCITA alone, so an invalid
    // client text does not hold back somebody who is leaving.
    impostaSaltoSuPressione(false);
    impostaSaltoSuPressione(m_cmdRp[0], true);
    m_cmdRp[0]->installEventFilter(this);

    connect(m_cmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdRp[1], &QPushButton::clicked, this, &SitAnnua::StampaRendimentoAnnuo);
    connect(m_cmdRp[2], &QPushButton::clicked, this, &SitAnnua::tipoElenco);
    // activated is emitted for a choice by the user and not by setCurrentIndex, so setting the
    // combo during the load does not start a calculation.
    connect(m_combo1, &QComboBox::activated, this, [this] { nettoLordo(); });
    // The pending box check runs first, and if it fails the flag and the rows stay as they were.
    // Without a client number the flag is stored and nothing is calculated.
    connect(m_check1, &QCheckBox::clicked, this, [this] {
        if (m_inCaricamento || !eseguiControlloInSospeso()) return;
        gMarriage = m_check1->isChecked();
        if (ValoreNumerico(m_txt[1]->text().trimmed()) > 0) CalcolaRendimentoAnnuo();
    });
    connect(m_checkClose, &QCheckBox::clicked, this, [this] {
        if (m_inCaricamento || !eseguiControlloInSospeso()) return;
        gAncheChiusi = m_checkClose->isChecked();
        if (ValoreNumerico(m_txt[1]->text().trimmed()) > 0) CalcolaRendimentoAnnuo();
    });

    // Load.
    m_inCaricamento = true;
    // The position is worked out in twips. With alto 4800, a screen height of 11520 and top 7160,
    // the bottom would be 11960, so top becomes 11520 - 4800 - 100 = 6620. An unknown screen
    // height (0) skips this adjustment.
    const int alto = TwipsDaPixel(minimumHeight());
    int top = 660;
    if (QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr) top += TwipsDaPixel(principale->y());
    if (gAltezzaSchermo > 0 && top + alto > gAltezzaSchermo) top = std::max(0, gAltezzaSchermo - alto - 100);
    const int sinistra = gLarghezzaSchermo > 0 ? std::max(0, (gLarghezzaSchermo - TwipsDaPixel(minimumWidth())) / 2) : 0;
    move(PixelDaTwips(sinistra), PixelDaTwips(top));
    m_cmdRp[1]->hide();
    m_grid->hide();
    m_msgAspetta->hide();
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // Reduced to its first letter: "Lordo" gives "L" and index 1, while an empty setting gives "N"
    // and index 0.
    QString nl = LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo")).trimmed().left(1);
    gNettoLordo = nl.isEmpty() ? QStringLiteral("N") : nl;
    m_combo1->setCurrentIndex(gNettoLordo == QLatin1String("N") ? 0 : 1);
    // Both flags must be saved before gAncheChiusi is forced to true below, because done() puts
    // these copies back.
    m_marriagePrima = gMarriage;
    m_chiusiPrima = gAncheChiusi;
    impostaTitolo();
    // The name is taken from gCliente without reading the client again, so the caller must have
    // loaded the record that belongs to gCodCliente.
    const bool conCliente = gCodCliente != 0;
    if (conCliente) {
        m_txt[1]->setText(QString::number(gCodCliente));
        m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
    }
    m_check1->setChecked(gMarriage);
    m_checkClose->setChecked(true);
    gAncheChiusi = true;
    m_inCaricamento = false;
    // The first calculation waits until the flags and the Netto/Lordo letter have their starting
    // values.
    if (conCliente) {
        ImpostaAnniCliente();
        CalcolaRendimentoAnnuo();
    }
}

void SitAnnua::impostaTitolo()
{
    setWindowTitle(kTitolo + QStringLiteral("   | Tipo: ") + gTipoEC[size_t(kSlotRendimentoAnnuo)]);
}

// Hides the grid so the previous client's rows are not seen under a new name. gCodCliente must
// already be set when this is called; the range ends today.
void SitAnnua::ImpostaAnniCliente()
{
    m_grid->hide();
    m_primaData = PrimaDataCliente(kSlotRendimentoAnnuo);
    m_ultimaData = DataOle(Oggi());
}

// Takes the code from the box and copies it into gCodCliente, so the box decides which client is
// calculated. A code of 0 returns before anything on screen changes.
void SitAnnua::CalcolaRendimentoAnnuo()
{
    gCodCliente = qint32(ValoreNumerico(m_txt[1]->text().trimmed()));
    if (gCodCliente == 0) return;
    MostraClessidra();
    m_msgAspetta->show();
    // Painted at once, because the calculation below blocks the event loop and show() alone would
    // not draw the label in time.
    m_msgAspetta->repaint();
    const auto righe = RigheRendimentoAnnuo(m_primaData, m_ultimaData, m_txt[1]->text(), m_txt[2]->text());
    const EsitoDb e = ScriviRendimentoAnnuo(righe);
    QSqlQuery q(Workspace::predefinito().connessione());
    q.prepare(sqlGriglia());
    q.exec();
    // The query comes before the headings and widths, since the model has no columns to label
    // until then. The loop after it loads the remaining rows, which the model may otherwise fetch
    // in blocks.
    m_modello->setQuery(std::move(q));
    while (m_modello->canFetchMore()) m_modello->fetchMore();
    for (int c = 0; c < kNumColonne; ++c) {
        m_modello->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kColonne[c].titolo));
        m_grid->setColumnWidth(c, PixelDaTwips(kLarghezze[c]));
    }
    m_msgAspetta->hide();
    TogliClessidra();
    // Tested after the label and the hourglass are gone, so the message does not appear over them.
    // After a change of client the grid stays hidden; after a change of option it stays visible.
    if (!e) {
        // Nothing half written: the last rows stay, and nothing is offered for print.
        m_cmdRp[1]->hide();
        MsgBox(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA\n") + e.errore, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    m_grid->show();
    gNumErrore = 0;
    m_cmdRp[1]->show();
}

// Does not recalculate. The report name must be in gFileReport before Stampa, which takes no
// arguments.
void SitAnnua::StampaRendimentoAnnuo()
{
    gNumErrore = 0;
    gFileReport = NomeFileReport(QStringLiteral("SitAnnua"));
    Gstampe::Stampa();
}

void SitAnnua::tipoElenco()
{
    // gNumErrore carries the slot number into the dialog and its result back: a value still above
    // 0 afterwards asks for a new calculation. Meanwhile it also makes verificaCampoAnnuo pass.
    gNumErrore = kSlotRendimentoAnnuo;
    {
        GesTipEC tipi(this);
        MostraModale(&tipi);
    }
    if (gNumErrore > 0) CalcolaRendimentoAnnuo();
    // Refreshed whether or not rows were recalculated, and gNumErrore is then cleared so that box
    // checks work again.
    impostaTitolo();
    gNumErrore = 0;
}

// Reached both from a choice in the combo and when the combo loses focus. Comparing the letter
// makes the second call do nothing, so one choice gives one calculation.
void SitAnnua::nettoLordo()
{
    if (m_inCaricamento) return;
    const QString lettera = m_combo1->currentText().left(1);
    if (lettera == gNettoLordo) return;
    gNettoLordo = lettera;
    CalcolaRendimentoAnnuo();
}

// QDialog closes through here on both accept and reject, so the two flags are restored whichever
// way the screen is left.
void SitAnnua::done(int r)
{
    gMarriage = m_marriagePrima;
    gAncheChiusi = m_chiusiPrima;
    Schermata::done(r);
}

// Returns true to let the box go and false after sending focus back. Box 1 looks up a code, box 2
// searches a name; both leave the client found in gCodCliente.
bool SitAnnua::verificaCampoAnnuo(int i)
{
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return true;
    }
    if (m_inCaricamento || gNumErrore > 0) return true;
    const QString testo = m_txt[i]->text().trimmed();
    // Zeroed first so that a nonzero value afterwards means a client was found. An empty box
    // leaves it at 0 and passes without a calculation.
    gCodCliente = 0;
    if (i == 1) {
        double codice = 0;
        if (!testo.isEmpty() && TestoNumerico(testo, &codice)) {
            LeggiNomeCliente(qint32(codice));
            if (gCodCliente == 0) {
                mostraErroreAnnuo(1, 1);
                return false;
            }
            m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
            // The name box has just been filled from the record, so its next check is let through
            // once. The focus move is queued to run after the current focus change has finished.
            m_saltaControllo = true;
            QMetaObject::invokeMethod(m_combo1, [this] { m_combo1->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        }
    } else if (!testo.isEmpty()) {
        gListaCliAttiva = false;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        const int trovati = lista->CercaNomi(testo);
        if (trovati == 0) {
            mostraErroreAnnuo(2, 2);
            return false;
        }
        if (trovati == 1) {
            m_txt[1]->setText(QString::number(gCodCliente));
            m_txt[2]->setText(QString(gCliente.CliRagsoc).trimmed());
        } else {
            // Places the list under the name box: window top plus the box's offset and height,
            // with 360 twips added.
            gListaCliLeft = TwipsDaPixel(x());
            gListaCliTop = TwipsDaPixel(y() + m_txt[2]->mapTo(this, QPoint(0, 0)).y() + m_txt[2]->height()) + 360;
            MostraModale(lista);
            if (gCodCliente > 0) {
                m_txt[1]->setText(QString::number(gCodCliente));
                m_txt[2]->setText(QString(gCliente.NomeVideo).trimmed());
                QMetaObject::invokeMethod(m_combo1, [this] { m_combo1->setFocus(Qt::OtherFocusReason); },
                                          Qt::QueuedConnection);
            } else {
                m_txt[1]->clear();
                rimandaFocus(m_txt[2]);
                return false;
            }
        }
    }
    // testo was read before the boxes were rewritten, so it is what the user typed. Entering on
    // "12" and leaving "12" repeats the lookup but not the calculation; typing "34" recalculates
    // and makes both texts the new baseline.
    if (testo != m_allIngresso[i] && gCodCliente != 0) {
        m_allIngresso[1] = m_txt[1]->text().trimmed();
        m_allIngresso[2] = m_txt[2]->text().trimmed();
        ImpostaAnniCliente();
        CalcolaRendimentoAnnuo();
    }
    return true;
}

// gNumErrore is nonzero while the message is up, so the focus change it causes does not start a
// second check.
void SitAnnua::mostraErroreAnnuo(int n, int box)
{
    gNumErrore = n;
    MostraErroreClienteSituazione(n);
    gNumErrore = 0;
    rimandaFocus(m_txt[box]);
}

void SitAnnua::cercaClienteAnnuo()
{
    // With a client fixed at opening the box is disabled, and the search must not replace that
    // client.
    if (!m_txt[1]->isEnabled()) return;
    saltaControllo();
    gSaltaControllo = true;
    gCodScelto = m_txt[1]->text().trimmed();
    gDesScelta.clear();
    {
        ChkCliC ricerca(this);
        MostraModale(&ricerca);
    }
    if (gCodCliente <= 0) return;
    m_txt[1]->setText(QString::number(gCodCliente));
    m_txt[2]->setText(QString(gCliente.NomeVideo).trimmed());
    m_txt[2]->setFocus(Qt::OtherFocusReason);
}

void SitAnnua::spostaBox(bool avanti)
{
    int c = m_campoCorrente;
    // Two tries cover both boxes, wrapping from 2 to 1 and back; if both are disabled focus stays
    // put. From the combo (0), forward gives 1 and backward gives 2.
    for (int giri = 0; giri < 2; ++giri) {
        c = avanti ? (c >= 2 ? 1 : c + 1) : (c <= 1 ? 2 : c - 1);
        if (m_txt[c]->isEnabled()) {
            m_txt[c]->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool SitAnnua::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (k == Qt::Key_F7) {
        CambiaValutaBase(kTastoF7);
        return true;
    }
    if (k == Qt::Key_Home) {
        if (m_txt[1]->isEnabled()) m_txt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    QWidget* f = QApplication::focusWidget();
    // In the combo, Up and Down are not taken here, so they still change the selection; Enter acts
    // as Tab.
    if (f == m_combo1 || f == m_txt[2]) {
        if (invio) {
            InvioComeTab(13);
            return true;
        }
    }
    if (f == m_txt[2] && k == Qt::Key_F4) return true;
    if (f == m_txt[1] && k == Qt::Key_F4) {
        cercaClienteAnnuo();
        return true;
    }
    if (f != m_txt[1] && f != m_txt[2]) return false;
    if ((invio && f == m_txt[1]) || k == Qt::Key_Down || k == Qt::Key_Up) {
        spostaBox(k != Qt::Key_Up);
        return true;
    }
    return false;
}

bool SitAnnua::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 2; ++i) {
            if (o != m_txt[i]) continue;
            m_campoCorrente = i;
            gSaltaControllo = false;
            // The text on entry is what the check compares with later. The selection is queued so
            // that the click which gave focus does not undo it.
            m_allIngresso[i] = m_txt[i]->text().trimmed();
            QLineEdit* b = m_txt[i];
            QMetaObject::invokeMethod(b, [b] { b->selectAll(); }, Qt::QueuedConnection);
        }
        if (o == m_combo1) {
            m_campoCorrente = 0;
            gNettoLordo = m_combo1->currentText().left(1);
        }
    } else if (e->type() == QEvent::FocusOut && o == m_combo1) {
        nettoLordo();
    } else if (e->type() == QEvent::MouseButtonPress && o == m_cmdRp[0]) {
        m_saltaControllo = true;
    }
    return Schermata::eventFilter(o, e);
}
