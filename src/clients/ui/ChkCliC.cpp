/*
 * Shows a modal search over the client records: criteria in twenty numbered boxes, an action list
 * and three flags, results in a paged grid. EseguiRicerca turns the criteria into a query kept in
 * m_ultima, which feeds both the grid and the printouts. Focus drives much of the work:
 * eventFilter turns focus changes into the box, list and grid handlers, and leaving a changed box
 * starts a search. The flags m_caricando, m_inGriglia and m_listaAperta hold that search back
 * while the form itself moves the focus. A chosen row leaves through gCodCliente and LeggiCliente,
 * after which the form closes.
 */
#include "clients/ui/ChkCliC.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/ModelloPagine.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Griglie.h"
#include "app/ui/Gstampe.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesTabel.h"
#include "clients/ui/ListeCliente.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFont>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The two captions of CmdR(1) double as its state: comando compares the text to decide whether a
// press returns to the boxes or enters the grid. Any change to a caption must go through these
// constants.
const QString kRicerca = QStringLiteral("&RICERCA");
const QString kSeleziona = QStringLiteral("&SELEZIONA");
const char* const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
const QString kChiave = QStringLiteral("ChkCliC");

// One grid column: its heading, the number of blanks put before the heading, and the width in
// twips, converted to pixels by intestazioni.
struct Colonna {
    const char* intestazione;
    int blanchi;
    int larghezza;
};
// The position in this table is the grid column number, and also the number handed to
// ComponiRicerca as the sort column. Column 0 must stay the client code, because scegliRiga reads
// it from there.
const Colonna kGriglia[16] = {
    {"CODICE", 0, 720},     {"ABBIN.", 0, 720},     {"GRUPPO", 0, 720},     {"RAGIONE SOCIALE", 10, 3800},
    {"INDIRIZZO", 13, 3800}, {"CAP", 1, 600},        {"LOCALITA'", 13, 3800}, {"PV", 0, 250},
    {"NAZ", 0, 360},        {"S", 0, 150},          {"TELEFONO", 4, 2200},  {"TELEFONO1", 3, 2200},
    {"TELEFONO2", 3, 2200}, {"FAX", 5, 2200},       {"PART. IVA", 1, 1600}, {"CODICE FISCALE", 1, 1800},
};
// The palette is copied, changed and set back, so that the box's other colours stay as they were.
void sfondo(QLineEdit* b, const QColor& c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Base, c);
    b->setPalette(p);
}

// The grid's rows: the header row drawn in bold.
class ModelloRicerca : public ModelloPagine {
public:
    explicit ModelloRicerca(QObject* parent) : ModelloPagine(ChkCliC::kColonne, CelleRicercaCliente, parent) {}
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        // The headings are an ordinary first row, since the view's own header is hidden. Just the
        // weight is set on this font, so the delegate takes family and size from the view's
        // fixed-width font.
        if (ruolo == Qt::FontRole && i.row() == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return ModelloPagine::data(i, ruolo);
    }
};

// Initialising this constant is what registers the form under its name, at program start. The
// value itself is not read here.
const bool registrata = RegistraSchermata(QStringLiteral("ChkCliC"), [] { return new ChkCliC; });
} // namespace

// Builds the widgets, then fills them, with m_caricando set throughout so that no handler reacts
// to a half-built form. No search is run here: the boxes may be pre-filled from gCliente, but the
// grid stays without clients until a search is asked for.
ChkCliC::ChkCliC(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("ChkCliC"));
    m_caricando = true;
    m_colonnaOrdine = 0;
    m_tastoOrdine = 1;
    // Zero means no client chosen. It stays so unless scegliRiga sets a code, which lets the
    // caller tell a choice from a plain exit.
    gCodCliente = 0;
    setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(") RICERCA ANAGRAFICHE") + QString(14, QLatin1Char(' ')) +
                   QLocale().toString(QDate::currentDate(), QLocale::LongFormat));

    const char* const etichette[9] = {"", "P.I.", "C.F.", "Nome", "CAP", "Provincia", "Nazione", "Sesso", "Tel."};
    const int lunghezze[9] = {0, 11, 16, 35, 5, 3, 3, 1, 13};
    auto* criteri = new QGridLayout;
    for (int i = 1; i <= 8; ++i) {
        auto* l = new QLabel(QString::fromLatin1(etichette[i]), this);
        m_btxt[i] = new QLineEdit(this);
        Schermata::nomina(m_btxt[i], QStringLiteral("Btxt"), i);
        m_btxt[i]->setMaxLength(lunghezze[i]);
        l->setBuddy(m_btxt[i]);
        criteri->addWidget(l, 0, i - 1);
        criteri->addWidget(m_btxt[i], 1, i - 1);
        // VAT number and postal code get the digits filter, the other six boxes the upper-case
        // one.
        InstallaFiltro(m_btxt[i], (i == 1 || i == 4) ? FiltraTastoCifre : FiltraTastoMaiuscolo);
        QLineEdit* b = m_btxt[i];
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_caricando) TabSeCampoPieno(b);
        });
    }
    auto* mesi = new QHBoxLayout;
    mesi->addWidget(new QLabel(QStringLiteral("Visite"), this));
    for (int m = 1; m <= 12; ++m) {
        // The months continue the box numbering, month m being box 8 + m: March is box 11,
        // December box 20. Sharing the array lets numeroBox, the arrow keys and the focus handling
        // cover them too. Being read-only, they act as switches.
        QLineEdit* b = m_btxt[8 + m] = new QLineEdit(QString::fromLatin1(kMesi[m - 1]), this);
        Schermata::nomina(b, QStringLiteral("Btxt"), 8 + m);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignCenter);
        b->setFixedWidth(PixelDaTwips(500));
        coloraMese(m, false);
        mesi->addWidget(b);
    }
    m_cmbAzioni = new QComboBox(this);
    m_cmbAzioni->setObjectName(QStringLiteral("cmbAzioni"));
    m_chiuso = new QCheckBox(QStringLiteral("Chiusi"), this);
    m_chiuso->setObjectName(QStringLiteral("chkChiuso"));
    m_abbin = new QCheckBox(QStringLiteral("Abbin."), this);
    m_abbin->setObjectName(QStringLiteral("chkAbbin"));
    m_team = new QCheckBox(QStringLiteral("Gruppi"), this);
    m_team->setObjectName(QStringLiteral("chkTeam"));
    auto* flag = new QHBoxLayout;
    flag->addWidget(new QLabel(QStringLiteral("Azione"), this));
    flag->addWidget(m_cmbAzioni, 1);
    flag->addWidget(m_chiuso);
    flag->addWidget(m_abbin);
    flag->addWidget(m_team);
    for (QCheckBox* c : {m_chiuso, m_abbin, m_team}) connect(c, &QCheckBox::clicked, this, [this] { EseguiRicerca(); });

    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("GridRic"));
    m_modello = new ModelloRicerca(m_griglia);
    m_griglia->setModel(m_modello);
    m_griglia->horizontalHeader()->hide();
    m_griglia->verticalHeader()->hide();
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    m_griglia->setFont(fisso);

    QListWidget* dummy = nullptr;
    for (int i = 1; i <= 2; ++i) {
        m_lista[i] = new QListWidget(this);
        Schermata::nomina(m_lista[i], QStringLiteral("Lista"), i);
        m_lista[i]->installEventFilter(this);
        m_lista[i]->viewport()->installEventFilter(this);
        connect(m_lista[i], &QListWidget::itemDoubleClicked, this, [this, i] { prendiVoceLista(i); });
    }
    // CaricaListeCliente fills four lists in one call, and this form keeps the second and third.
    // The other two exist to satisfy the call and are deleted at once.
    dummy = new QListWidget(this);
    auto* dummy2 = new QListWidget(this);
    CaricaListeCliente(dummy, m_lista[1], m_lista[2], dummy2);
    delete dummy;
    delete dummy2;
    for (int i = 1; i <= 2; ++i) m_lista[i]->hide();

    const char* const didascalie[5] = {"&USCITA", "&RICERCA", "&ESEGUI", "&STAMPA", "&ETICHETTE"};
    auto* bottoni = new QHBoxLayout;
    // The order here is the order on screen, with the exit button last, while the index stays the
    // command number that comando expects.
    for (int i : {1, 2, 3, 4, 0}) {
        m_cmdR[i] = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        Schermata::nomina(m_cmdR[i], QStringLiteral("CmdR"), i);
        m_cmdR[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmdR[i]);
        connect(m_cmdR[i], &QPushButton::clicked, this, [this, i] { comando(i); });
    }
    // Nothing can be selected yet; EseguiRicerca shows this button when the query has rows.
    m_cmdR[1]->hide();

    auto* l = new QVBoxLayout(this);
    l->addLayout(criteri);
    l->addLayout(mesi);
    l->addLayout(flag);
    auto* liste = new QHBoxLayout;
    liste->addWidget(m_lista[1]);
    liste->addWidget(m_lista[2]);
    liste->addStretch(1);
    l->addLayout(liste);
    l->addWidget(m_griglia, 1);
    l->addLayout(bottoni);

    // The filters go on once the boxes, the lists and the grid exist, because eventFilter reads
    // the grid's viewport and numeroBox compares against the twenty boxes.
    for (int i = 1; i <= 20; ++i) m_btxt[i]->installEventFilter(this);
    m_griglia->installEventFilter(this);
    m_griglia->viewport()->installEventFilter(this);
    connect(m_griglia, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { scegliRiga(i.row()); });
    ImpostaRicerca(m_btxt[5], [this] { ricercaBox(5); });
    ImpostaRicerca(m_btxt[6], [this] { ricercaBox(6); });
    ImpostaRicerca(m_btxt[7], [this] { ricercaBox(7); });

    // The interventions' catalogue, in table order.
    m_cmbAzioni->addItem(QStringLiteral(" "));
    QSqlQuery q = gDbVisite.Query(QStringLiteral("SELECT TbaCodice, TbaDescrizione FROM visite.TabAzioni ORDER BY rowid"));
    while (q.next())
        m_cmbAzioni->addItem(q.value(0).toString().trimmed().leftJustified(6, QLatin1Char(' ')) + q.value(1).toString().trimmed());
    m_cmbAzioni->setCurrentIndex(0);

    for (int i = 1; i <= 8; ++i) m_btxt[i]->setText(QStringLiteral(" "));
    if (!gCliente.CliRagsoc.trimmed().isEmpty()) m_btxt[3]->setText(gCliente.CliRagsoc.trimmed());
    const QString cf = gCliente.CliCodiceFiscale.trimmed();
    if (!cf.isEmpty()) {
        // An all-digit tax code goes to the VAT number box, one with letters to the tax code box.
        if (TestoNumerico(cf)) m_btxt[1]->setText(cf);
        else m_btxt[2]->setText(cf);
    }
    intestazioni();

    // gLarghezzaSchermo is the screen and 120 twips: the frame stays on the screen too.
    const int larghezza = gLarghezzaSchermo > 9440 ? std::min(gLarghezzaSchermo - 40, gLarghezzaSchermo - 120 - TwipsDaPixel(16)) : 9400;
    setMinimumSize(PixelDaTwips(9400), PixelDaTwips(3700));
    resize(PixelDaTwips(larghezza), PixelDaTwips(6000));
    PosizionaSottoMenu(this);
    m_caricando = false;
}

ChkCliC::~ChkCliC() = default;

// Sets the two fixed rows, the headings and an empty one, so clients start at row 2; scegliRiga,
// attivata and eventFilter rely on that number. The saved column widths are restored last, over
// the default ones, under the key that esci saves them with.
void ChkCliC::intestazioni()
{
    QStringList testata;
    for (int c = 0; c < 16; ++c) {  // the last column has no heading
        testata << QString(kGriglia[c].blanchi, QLatin1Char(' ')) + QString::fromLatin1(kGriglia[c].intestazione);
        m_griglia->setColumnWidth(c, PixelDaTwips(kGriglia[c].larghezza));
    }
    testata << QString();
    m_modello->setRigheFisse({testata, QStringList()});
    AdattaColonneGriglia(m_griglia);
    RipristinaColonneGriglia(m_griglia, kChiave);
}

int ChkCliC::righeGriglia() const
{
    return m_modello->rowCount();
}

QString ChkCliC::testoGriglia(int riga, int colonna) const
{
    return m_modello->testo(riga, colonna);
}

// Gives the box number from 1 to 20, or 0 for any other object, including null when nothing has
// the focus.
int ChkCliC::numeroBox(const QObject* o) const
{
    for (int i = 1; i <= 20; ++i)
        if (o == m_btxt[i]) return i;
    return 0;
}

// Collects the form's state for ComponiRicerca. Box texts go out untrimmed, so an untouched box
// may carry the single blank the constructor put there. The first entry of the action list is
// blank and means no action, hence the test for an index above 0.
CriteriRicerca ChkCliC::criteri() const
{
    CriteriRicerca c;
    c.partitaIva = m_btxt[1]->text();
    c.codiceFiscale = m_btxt[2]->text();
    c.nome = m_btxt[3]->text();
    c.cap = m_btxt[4]->text();
    c.provincia = m_btxt[5]->text();
    c.nazione = m_btxt[6]->text();
    c.sesso = m_btxt[7]->text();
    c.telefono = m_btxt[8]->text();
    c.mese = m_mese;
    if (m_cmbAzioni->currentIndex() > 0) c.azione = m_cmbAzioni->currentText().left(5).trimmed();
    c.chiusi = m_chiuso->isChecked();
    c.abbinati = m_abbin->isChecked();
    c.inGruppo = m_team->isChecked();
    c.colonnaOrdine = m_colonnaOrdine;
    c.discendente = m_tastoOrdine != 1;
    return c;
}

int ChkCliC::clientiElencati() const
{
    return m_modello->righeQuery();
}

// Runs the query and keeps it in m_ultima, so stampa prints from the query last run even if the
// boxes have been edited since. After a failure the method goes on past the message, so that the
// button still follows what the model holds.
void ChkCliC::EseguiRicerca()
{
    MostraClessidra();
    m_ultima = ComponiRicerca(criteri());
    // The grid reads the found clients a page at a time as it shows them.
    const EsitoDb esito = m_modello->imposta(m_ultima.sql, m_ultima.valori);
    if (!esito) {
        // The hourglass goes before the message, which waits for the user.
        TogliClessidra();
        MsgBox(QString::number(esito.numero) + QStringLiteral(": ") + esito.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
    }
    m_cmdR[1]->setText(kSeleziona);
    m_cmdR[1]->setVisible(m_modello->haRighe());
    TogliClessidra();
}

void ChkCliC::coloraMese(int mese, bool verde)
{
    sfondo(m_btxt[8 + mese], verde ? QColor(0, 255, 0) : QColor(192, 192, 192));
}

// At most one month is selected, and m_mese is 0 when none is. With March green, a click on March
// clears it; a click on May turns March grey, May green and m_mese to 5. Either way the search
// runs again.
void ChkCliC::cliccaMese(int mese)
{
    if (m_mese == mese) {
        coloraMese(mese, false);
        m_mese = 0;
    } else {
        if (m_mese) coloraMese(m_mese, false);
        m_mese = mese;
        coloraMese(mese, true);
    }
    EseguiRicerca();
}

void ChkCliC::vaiA(int n)
{
    m_btxt[n]->setFocus(Qt::OtherFocusReason);
    // When the focus really moves, eventFilter has already called boxEntrato. If the box did not
    // get it, for example because the window is not active, the entry is done by hand so that
    // m_corrente and m_entrata still match.
    if (QApplication::focusWidget() != m_btxt[n]) boxEntrato(n);
}

void ChkCliC::boxEntrato(int n)
{
    m_cmdR[1]->setText(kSeleziona);
    m_inGriglia = false;
    // While a list is open its box must not be taken as entered again: listaLasciata has yet to
    // write the code into it.
    if (m_listaAperta) return;
    m_corrente = n;
    gNumErrore = 0;
    if (n <= 8) {
        SelezionaTesto(m_btxt[n]);
        // The text on entry is what boxLasciato compares with, so a pre-filled box that is left
        // unchanged starts no search.
        m_entrata[n] = m_btxt[n]->text().trimmed();
    }
}

// Searches when the box's trimmed text differs from the one on entry. Typing a name and pressing
// Tab searches; clicking a button with the mouse does not, since the button's own command decides,
// and the check boxes search by themselves. Moving to the grid or a list does not search either.
// Month boxes are skipped because cliccaMese has already searched.
void ChkCliC::boxLasciato(int n, bool versoComando, bool versoAltro)
{
    if (n > 8 || m_caricando) return;
    if (versoComando || versoAltro || m_listaAperta || m_inGriglia) return;
    if (m_btxt[n]->text().trimmed() != m_entrata[n]) {
        m_entrata[n] = m_btxt[n]->text().trimmed();
        EseguiRicerca();
    }
}

void ChkCliC::ricercaBox(int n)
{
    if (n == 5) {
        // Cleared first, so that an empty code after the table closes means nothing was chosen and
        // the box keeps its text.
        gCodScelto.clear();
        gDesScelta.clear();
        gNomeTabella = QStringLiteral("TabProvincie");
        MostraGesTabel(this);
        if (!gCodScelto.trimmed().isEmpty()) {
            m_btxt[5]->setText(gCodScelto.trimmed());
            m_entrata[5] = m_btxt[5]->text().trimmed();
        }
        m_btxt[5]->setFocus(Qt::OtherFocusReason);
    } else if (n == 6) {
        apriLista(1);
    } else if (n == 7) {
        apriLista(2);
    }
}

void ChkCliC::apriLista(int i)
{
    // Set before the focus moves, so that boxLasciato, called for the box being left, already sees
    // an open list.
    m_listaAperta = i;
    m_lista[i]->show();
    m_lista[i]->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != m_lista[i]) listaEntrata(i);
}

// Positions the list on the box's text. The code is the start of each entry, as long as the box
// allows: three characters for the nation, one for the sex. A full match is tried over the whole
// list before a prefix match, so "IT" prefers an entry coded "IT" to an earlier "ITA". With no
// match nothing is selected, and leaving the list then empties the box.
void ChkCliC::listaEntrata(int i)
{
    m_listaAperta = i;
    m_inGriglia = true;
    QLineEdit* box = m_btxt[i == 1 ? 6 : 7];
    const QString t = box->text().trimmed();
    const int larghezza = box->maxLength();
    int scelta = -1;
    if (!t.isEmpty()) {
        for (int r = 0; r < m_lista[i]->count() && scelta < 0; ++r)
            if (m_lista[i]->item(r)->text().left(larghezza).trimmed().compare(t, Qt::CaseInsensitive) == 0) scelta = r;
        for (int r = 0; r < m_lista[i]->count() && scelta < 0; ++r) {
            const QString codice = m_lista[i]->item(r)->text().left(larghezza).trimmed();
            if (!codice.isEmpty() && codice.startsWith(t, Qt::CaseInsensitive)) scelta = r;
        }
    }
    m_lista[i]->setCurrentRow(scelta);
    if (scelta < 0) m_lista[i]->clearSelection();
}

// Writes the selected code into the box and closes the list. This is the single place where a list
// choice is taken, whether by Enter, by double click or by moving the focus away.
void ChkCliC::listaLasciata(int i)
{
    if (m_listaAperta != i) return;
    QLineEdit* box = m_btxt[i == 1 ? 6 : 7];
    QListWidgetItem* it = m_lista[i]->currentItem();
    // Being current is not enough: Qt may make the first entry current when a list gains the
    // focus, without selecting it.
    const QString codice = (it && it->isSelected()) ? it->text().left(box->maxLength()).trimmed() : QString();
    m_caricando = true;
    box->setText(codice);
    m_caricando = false;
    // The code taken is the box's starting value: leaving the box does not search by itself.
    m_entrata[i == 1 ? 6 : 7] = codice;
    m_lista[i]->hide();
    m_listaAperta = 0;
    m_inGriglia = false;
}

void ChkCliC::prendiVoceLista(int i)
{
    // Moving the focus is all that is needed: the list's focus-out event runs listaLasciata, which
    // copies the code before the box is entered.
    vaiA(i == 1 ? 6 : 7);
}

// Rows 0 and 1 are the fixed ones, and an invalid index gives -1; all of these are ignored. The
// top row, the row and the column are remembered so that attivata can put the grid back as it was.
void ChkCliC::scegliRiga(int riga)
{
    if (riga < 2 || riga >= righeGriglia()) return;
    m_topScelta = m_griglia->rowAt(0);
    m_rigaScelta = riga;
    m_colScelta = qMax(0, m_griglia->currentIndex().column());
    m_caricando = true;
    const qint32 codice = InteroDaValore(testoGriglia(riga, 0));
    gCodCliente = codice;
    LeggiCliente(codice);
    m_caricando = false;
    esci();
}

// Sorts by the heading clicked: the left button on column 3 gives ascending by company name, any
// other button descending. Clicks on column 0 do nothing; the untitled last column, 16, is mapped
// to 0 and so brings back the starting sort column.
void ChkCliC::clicIntestazione(const QPoint& pos, Qt::MouseButton tasto)
{
    const int riga = m_griglia->rowAt(pos.y());
    const int col = m_griglia->columnAt(pos.x());
    if (riga != 0 || col == 0 || col < 0 || !m_modello->haRighe()) return;
    m_colonnaOrdine = col >= 16 ? 0 : col;
    m_tastoOrdine = tasto == Qt::LeftButton ? 1 : 2;
    EseguiRicerca();
}

void ChkCliC::comando(int i)
{
    switch (i) {
    case 0: esci(); break;
    case 1:
        if (m_cmdR[1]->text() == kRicerca) {
            m_cmdR[1]->setText(kSeleziona);
            vaiA(1);
        } else {
            m_cmdR[1]->setText(kRicerca);
            m_griglia->setFocus(Qt::OtherFocusReason);
        }
        break;
    case 2: EseguiRicerca(); break;
    case 3: stampa(false); break;
    case 4: stampa(true); break;
    default: break;
    }
}

void ChkCliC::esci()
{
    SalvaColonneGriglia(m_griglia, kChiave);
    // Hidden or unloaded, the box losing the focus now must not search.
    m_inGriglia = true;
    done(0);
    m_inGriglia = false;
}

// Prints the clients of the last search, as labels or as a telephone list. The heading values are
// passed by position, so an unused criterion adds an empty string instead of being left out. The
// report name is set after the print data has been filled without error.
void ChkCliC::stampa(bool etichette)
{
    if (!m_modello->haRighe()) return;
    QStringList testa;
    for (int i = 1; i <= 8; ++i) testa << m_btxt[i]->text();
    testa << QString();
    // m_mese runs from 1 to 12 and indexes the names directly; 0 is caught before the lookup.
    testa << (m_mese ? gNomiMesi[size_t(m_mese)] : QString());
    testa << (m_cmbAzioni->currentIndex() > 0 ? m_cmbAzioni->currentText() : QString());
    testa << (m_chiuso->isChecked() ? QStringLiteral("CHIUSI") : QString());
    testa << (m_abbin->isChecked() ? QStringLiteral("ABBINATI") : QString());
    testa << (m_team->isChecked() ? QStringLiteral("IN GRUPPO") : QString());
    const EsitoDb r = RiempiStampaClienti(m_ultima, etichette, testa);
    if (!r) {
        MsgBox(QString::number(r.numero) + QStringLiteral(": ") + r.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    gFileReport = NomeFileReport(etichette ? QStringLiteral("CliEtic") : QStringLiteral("CliTel"));
    Gstampe::Stampa();
}

// Repeats the search if a client was saved meanwhile, then returns to the remembered position. The
// new result may be shorter, so rows are capped: a remembered top row of 30 with a last row of 11
// scrolls to 11. With no clients left the last row is 1 and no row is made current.
void ChkCliC::attivata()
{
    if (gClienteSalvato) EseguiRicerca();
    gClienteSalvato = false;
    if (m_topScelta >= 2) {
        const int ultima = righeGriglia() - 1;
        m_griglia->scrollTo(m_modello->index(qMin(m_topScelta, ultima), 0), QAbstractItemView::PositionAtTop);
        if (ultima >= 2) m_griglia->setCurrentIndex(m_modello->index(qMin(m_rigaScelta, ultima), m_colScelta));
        m_griglia->setFocus(Qt::OtherFocusReason);
    }
}

// Returns true for the keys it has dealt with. An open list and the grid handle Enter here and
// keep their other keys, so the arrows still move inside them. The box rules come last and apply
// when one of the twenty boxes has the focus.
bool ChkCliC::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QWidget* f = QApplication::focusWidget();
    if (m_listaAperta && f == m_lista[m_listaAperta]) {
        if (invio) {
            prendiVoceLista(m_listaAperta);
            return true;
        }
        return false;
    }
    if (f == m_griglia) {
        if (invio) {
            scegliRiga(m_griglia->currentIndex().row());
            return true;
        }
        return false;
    }
    const int n = numeroBox(f);
    if (n == 0) return false;
    if (k == Qt::Key_Home && e->modifiers() == Qt::NoModifier) {
        vaiA(1);
        return true;
    }
    if (invio) {
        if (n == 20) {
            focusNextChild();
            return true;
        }
        // On a month box Enter switches the month and moves on: box 11 calls cliccaMese(3), then
        // the focus goes to box 12.
        if (n >= 9) cliccaMese(n - 8);
        vaiA(n == 20 ? 1 : n + 1);
        return true;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && e->modifiers() == Qt::NoModifier) {
        // The arrows go round in a ring: Down from box 20 leads to box 1, Up from box 1 to box 20.
        vaiA(k == Qt::Key_Down ? (n == 20 ? 1 : n + 1) : (n == 1 ? 20 : n - 1));
        return true;
    }
    return false;
}

bool ChkCliC::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    const int n = numeroBox(o);
    if (tipo == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Switching windows or opening a popup also sends focus events. Taking them as an entry
        // would reset the text remembered in m_entrata and hide a change still to be searched.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (n) boxEntrato(n);
            else if (o == m_griglia) {
                m_inGriglia = true;
                m_cmdR[1]->setText(kRicerca);
                if (righeGriglia() > 2)
                    m_griglia->setCurrentIndex(m_modello->index(qMax(2, m_griglia->currentIndex().row()), 1));
            } else if (o == m_lista[1]) listaEntrata(1);
            else if (o == m_lista[2]) listaEntrata(2);
        }
    } else if (tipo == QEvent::FocusOut) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            // Qt has already moved the focus when this event arrives, so this is the widget
            // gaining it, or null if there is none.
            QWidget* nuovo = QApplication::focusWidget();
            if (n) {
                // Just the mouse counts here: reaching a button with Tab still lets the changed
                // box search.
                const bool comando = r == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(nuovo);
                const bool altro = nuovo == m_griglia || nuovo == m_lista[1] || nuovo == m_lista[2];
                boxLasciato(n, comando, altro);
            } else if (o == m_griglia) {
                m_inGriglia = false;
            } else if (o == m_lista[1]) listaLasciata(1);
            else if (o == m_lista[2]) listaLasciata(2);
        }
    } else if (tipo == QEvent::MouseButtonPress) {
        if (n >= 9) {
            cliccaMese(n - 8);
        } else if (o == m_griglia->viewport()) {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (m_griglia->rowAt(me->position().toPoint().y()) == 0) {
                clicIntestazione(me->position().toPoint(), me->button());
                // The press is consumed so that the heading row is not selected like a client's.
                return true;
            }
        }
    } else if (tipo == QEvent::MouseButtonDblClick && n >= 1 && n <= 8 && n != 5 && n != 6 && n != 7) {
        // Swallows the double click on the boxes without a lookup. Boxes 5 to 7, the ones given to
        // ImpostaRicerca, let it through.
        return true;
    }
    return Schermata::eventFilter(o, e);
}

// Runs the form modally and destroys it on return. Nothing is handed back directly: the caller
// reads gCodCliente, which is 0 when no row was chosen.
void MostraChkCliC(QWidget* parent)
{
    auto* s = new ChkCliC(parent);
    MostraModale(s);
    delete s;
}
