/*
 * Searches the stored movements by mandate, client, product, causal and a range of dates, lists
 * them in a grid and hands the chosen one back in gCodMovimento, where 0 stands for no choice. The
 * check of a box or a choice in the pick list settles the criteria, which EseguiRicerca then reads
 * from the boxes, save the client, whose code travels in the global gCodCliente while its box
 * shows just the name. The pick list applies its choice when it loses the focus, so the methods
 * that close it set m_rigaScelta first and then move the focus. m_corrente remembers the box to
 * return to, and m_modoLista and m_modoGriglia tell the key handling what Enter means.
 */
#include "mandates/ui/ChkMov.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/Griglie.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/ListaClienti.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesCaus.h"
#include "clients/ui/ListaCli.h"
#include "mandates/MandatoCorrente.h"
#include "market/ui/GesProd.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kChiave = QStringLiteral("ChkMov");
const QString kSeleziona = QStringLiteral("&X SELEZIONA");
const QString kRicerca = QStringLiteral("&X RICERCA");

struct ColonnaChkMov {
    const char* titolo;
    int larghezza; // twips; -1 the mandate column
};
// The position of a column counts: scegliRiga reads the movement code from column 1, and
// titoloPremuto passes the number of the pressed column on as the sort key. A change of order here
// must be matched in both and in the cells of CelleRicercaMovimenti.
const ColonnaChkMov kColonne[13] = {
    {" PRG", 520},    {"CODICE", 700},   {" MANDATO ", -1},     {"  DATA ", 900},  {"        RAGIONE SOCIALE", 3800},
    {"PROD", 480},    {"CAUSALE", 2300}, {"SEGNO", 150},        {"IMPORTO", 1600}, {"INDICE", 1400},
    {" QUOTE", 1100}, {"  SPESE", 1400}, {"COMMISSIONI", 1400},
};

// Indexed by box number, so the empty texts hold the places of numbers that raise no error. 8 and
// 11 are the year boxes, whose error concerns the whole date.
const char* const kMessaggi[12] = {
    "",
    "",
    "CLIENTE NON CODIFICATO",
    "PRODOTTO NON CODIFICATO",
    "CAUSALE NON CODIFICATA",
    "",
    "GIORNO INIZIALE ERRATO",
    "MESE INIZIALE ERRATO",
    "DATA INIZIALE ERRATA",
    "GIORNO FINALE ERRATO",
    "MESE FINALE ERRATO",
    "DATA FINALE ERRATA",
};

int oggi()
{
    return DataOle(QDate::currentDate());
}

// A whole number read as the old runtime read a box: its leading digits.
int numeroBox(const QLineEdit* b)
{
    return InteroDaValore(b->text().trimmed());
}

// Looks a code up in a code table by exact code.
bool codiceEsiste(const QString& tabella, const QString& codice)
{
    // The table is named through the global before the search, and the outcome is read from
    // gCodTrovato before the table is closed.
    gNomeTabella = tabella;
    CercaCodice(codice, 1);
    const bool trovato = !gCodTrovato.isEmpty();
    ChiudiTabellaCodici();
    return trovato;
}

// The constant exists for its initialiser, which registers the factory of the screen under its
// name during static initialisation.
const bool registrata = RegistraSchermata(QStringLiteral("ChkMov"), [] { return new ChkMov; });

} // namespace

ChkMov::ChkMov(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("ChkMov"));
    setWindowTitle(QStringLiteral("RICERCA MOVIMENTI"));
    gPeriodo = -99;
    m_scrivendo = true;

    struct Box {
        int n;
        const char* etichetta;
        int lunghezza;
    };
    // There is no box 5, so loops over m_txt must allow for a null entry. The 35 characters of the
    // client box match the width of the name that listaLasciata cuts from a list row.
    const Box boxes[] = {{1, "Mandato", gLungMaxMandato},
                         {2, "Cliente", 35},
                         {3, "Prodotto", 9},
                         {4, "Causale", 3},
                         {6, "dal", 2},
                         {7, "", 2},
                         {8, "", 4},
                         {9, "al", 2},
                         {10, "", 2},
                         {11, "", 4}};
    auto* criteri = new QGridLayout;
    int colonna = 0;
    for (const Box& b : boxes) {
        QLineEdit* t = m_txt[b.n] = new QLineEdit(this);
        Schermata::nomina(t, QStringLiteral("Txt"), b.n);
        t->setMaxLength(b.lunghezza);
        t->installEventFilter(this);
        criteri->addWidget(new QLabel(QString::fromLatin1(b.etichetta), this), 0, colonna);
        criteri->addWidget(t, 1, colonna++);
        // Boxes 1 to 4 take codes and names in capitals, the date boxes from 6 on take digits.
        InstallaFiltro(t, b.n <= 4 ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        // textEdited comes from the user's typing and not from setText, and m_scrivendo holds the
        // automatic move back while the code itself is filling boxes.
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            if (!m_scrivendo) TabSeCampoPieno(t);
        });
        if (b.n <= 4) ImpostaRicerca(t, [this, n = b.n] { ApriRicerca(n); });
        const int n = b.n;
        registraControllo(t, [this, n] { return ControllaCampo(n); });
        // A year box is followed by the calendar button of its date, 0 for the start and 1 for the
        // end, which takes a grid column of its own.
        if (b.n == 8 || b.n == 11) {
            QPushButton* c = m_cmdData[b.n == 8 ? 0 : 1] = new QPushButton(QStringLiteral(">"), this);
            Schermata::nomina(c, QStringLiteral("cmdData"), b.n == 8 ? 0 : 1);
            c->setFixedWidth(PixelDaTwips(300));
            criteri->addWidget(c, 1, colonna++);
            connect(c, &QPushButton::clicked, this, [this, i = b.n == 8 ? 0 : 1] { calendario(i); });
        }
    }
    m_txt[1]->setFixedWidth(PixelDaTwips(gLungMaxMandato * 120 + 120));

    const char* const comandi[3] = {"&USCITA", "&X SELEZIONA", "&?"};
    auto* bottoni = new QHBoxLayout;
    // Made from last to first: Qt's default focus order follows creation, so Tab and the layout
    // both run search, select, exit.
    for (int i = 2; i >= 0; --i) {
        m_cmdR[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Schermata::nomina(m_cmdR[i], QStringLiteral("CmdR"), i);
        bottoni->addWidget(m_cmdR[i]);
    }
    // Shown by EseguiRicerca once there are movements to select.
    m_cmdR[1]->hide();
    // Only a press on the exit button leaves the box without its check.
    impostaSaltoSuPressione(false);
    impostaSaltoSuPressione(m_cmdR[0], true);
    connect(m_cmdR[2], &QPushButton::clicked, this, [this] { EseguiRicerca(); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { selezionaOGriglia(); });
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { esci(); });

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    // The rows are sorted by their text as they are added, so the row shown first need not be the
    // one added first.
    m_lista->setSortingEnabled(true);
    // A fixed-pitch font keeps the mandate, client code and name of the rows in line, since each
    // row is a single string.
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fisso.setPointSizeF(9.75);
    m_lista->setFont(fisso);
    m_lista->installEventFilter(this);
    m_lista->hide();
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { scegliVoce(); });

    m_griglia = new FlexGrid(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->installEventFilter(this);
    intestazioni();
    // Comes after intestazioni, which sets the default widths and would overwrite the saved ones.
    RipristinaColonneGriglia(m_griglia, kChiave);
    connect(m_griglia, &FlexGrid::rigaDoppioClic, this, [this](int r) { scegliRiga(r); });
    connect(m_griglia, &FlexGrid::titoloPremuto, this, [this](int c, Qt::MouseButton p) { titoloPremuto(c, p); });

    m_stato = new StatusBar(5, this);
    m_stato->setObjectName(QStringLiteral("StatusBar1"));

    auto* l = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    alto->addLayout(criteri);
    alto->addStretch(1);
    alto->addLayout(bottoni);
    l->addLayout(alto);
    l->addWidget(m_lista);
    l->addWidget(m_griglia, 1);
    l->addWidget(m_stato);

    setMinimumSize(PixelDaTwips(9600), PixelDaTwips(4000));
    setWindowState(Qt::WindowMaximized);
    // Must wait until the boxes and the list exist, because it writes to the first and hides the
    // second.
    PulisciVideo();
    m_scrivendo = false;
}

void ChkMov::intestazioni()
{
    m_griglia->setCols(13);
    m_griglia->setFixedRows(1);
    m_griglia->setFixedCols(1);
    m_griglia->setRows(1);
    for (int c = 0; c < 13; ++c) {
        m_griglia->setTextMatrix(0, c, QString::fromLatin1(kColonne[c].titolo));
        // Widths are in twips; the mandate column follows the longest code, so a length of 8 gives
        // 8 * 100 + 100 = 900.
        m_griglia->setColWidth(c, kColonne[c].larghezza < 0 ? gLungMaxMandato * 100 + 100 : kColonne[c].larghezza);
    }
    // The widths above are the smallest: a column grows to its heading and its movements.
    AdattaColonneGriglia(m_griglia);
}

// Resets the criteria: both dates become today, so an untouched screen searches the current day,
// and the other boxes get a single space, which their readers trim away. The client and mandate
// globals are cleared too, since a client code left there would still restrict the next search.
void ChkMov::PulisciVideo()
{
    gNumErrore = 0;
    m_corrente = 1;
    // The earlier value is put back rather than false, because the constructor calls this with the
    // flag already set and needs it to stay so.
    const bool prima = m_scrivendo;
    m_scrivendo = true;
    for (QLineEdit* t : m_txt)
        if (t) t->setText(QStringLiteral(" "));
    const int d = oggi();
    for (int primo : {6, 9}) {
        m_txt[primo]->setText(GiornoData(d));
        m_txt[primo + 1]->setText(MeseData(d));
        m_txt[primo + 2]->setText(AnnoData(d));
    }
    m_scrivendo = prima;
    m_lista->hide();
    m_modoLista = false;
    gCodCliente = 0;
    gCodMandato.clear();
}

// primo is the day box, 6 or 9, with month and year in the two that follow: 5, 3 and 2024 are read
// as "5/3/2024". The callers take 0 to mean that the boxes hold no date.
int ChkMov::dataDaiBox(int primo) const
{
    return DataDaTesto(m_txt[primo]->text().trimmed() + QLatin1Char('/') + m_txt[primo + 1]->text().trimmed() +
                       QLatin1Char('/') + m_txt[primo + 2]->text().trimmed());
}

// Entering a box ends the list and grid modes and drops any earlier choice or error, so that Enter
// again moves between the boxes.
void ChkMov::boxEntrato(int n)
{
    gCodMovimento = 0;
    gSaltaControllo = false;
    m_modoGriglia = false;
    m_modoLista = false;
    gNumErrore = 0;
    m_corrente = n;
    SelezionaTesto(m_txt[n]);
}

// Always returns false, so that a check can report and refuse in one statement.
bool ChkMov::MessaggioErrore(int n)
{
    gNumErrore = n;
    gRisposta = int(MsgBox(QString::fromLatin1(kMessaggi[n]), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(n)));
    // A wrong whole date sends the focus to its day box, 8 to 6 and 11 to 9; other errors go back
    // to their own box.
    rimandaFocus(m_txt[n == 8 ? 6 : n == 11 ? 9 : n]);
    return false;
}

// Returns true when the box is accepted. Boxes that fall to the default, such as the mandate, are
// accepted as typed.
bool ChkMov::ControllaCampo(int n)
{
    // The focus is going to the pick list, not to another box: a check now could put up a message
    // or a second list over it.
    if (m_modoLista) return true;
    const bool prima = m_scrivendo;
    m_scrivendo = true;
    // Restores the flag on each of the many returns below, including those after a message or a
    // modal list.
    struct Ripristina {
        bool& v;
        bool p;
        ~Ripristina() { v = p; }
    } ripristina{m_scrivendo, prima};
    QLineEdit* t = m_txt[n];
    const QString testo = t->text().trimmed();
    switch (n) {
    case 2: {
        // Cleared before anything else, so an emptied or unknown name cannot leave the previous
        // client in the search.
        gCodCliente = 0;
        if (testo.isEmpty()) return true;
        ListaCli* lista = ListaCliIstanza();
        lista->ancheChiusi()->setChecked(false);
        gListaCliAttiva = false;
        const int trovati = lista->CercaNomi(testo);
        if (trovati == 0) return MessaggioErrore(2);
        if (trovati == 1) {
            t->setText(gCliente.CliRagsoc.trimmed());
            return true;
        }
        // Places the list under the box: the bottom edge of the box is converted from pixels to
        // twips, then 360 twips are added.
        gListaCliTop = TwipsDaPixel(y() + t->mapTo(this, QPoint(0, 0)).y() + t->height()) + 360;
        gListaCliLeft = TwipsDaPixel(x());
        // Cleared again after the name search so that a value above 0 after the modal list can
        // only mean a choice. Without one the box is blanked and the search below runs with client
        // 0.
        gCodCliente = 0;
        MostraModale(lista);
        t->setText(gCodCliente > 0 ? gCliente.NomeVideo : QStringLiteral(" "));
        EseguiRicerca();
        return true;
    }
    case 3:
    case 4: {
        const int lunghezza = n == 3 ? 4 : 3;
        QString codice = testo;
        // Short numeric codes are padded with zeros before the look-up: 12 becomes 0012 as a
        // product and 012 as a causal. Codes with letters, or already long enough, are looked up
        // as typed.
        if (!codice.isEmpty() && codice.size() < lunghezza && TestoNumerico(codice)) {
            codice = RiempiConZeri(codice, lunghezza);
            t->setText(codice);
        }
        if (codice.isEmpty()) return true;
        if (!codiceEsiste(n == 3 ? QStringLiteral("TabProdotti") : QStringLiteral("TabCausali"), codice))
            return MessaggioErrore(n);
        return true;
    }
    case 6:
    case 9:
        // Just the upper limit is tested here, 31 passing and 32 not; whether day, month and year
        // form a date is decided at the year box.
        return numeroBox(t) < 32 ? true : MessaggioErrore(n);
    case 7:
    case 10:
        return numeroBox(t) <= 12 ? true : MessaggioErrore(n);
    case 8:
    case 11: {
        const int primo = n - 2;
        // Three empty boxes are a valid way to leave a limit out. A partly filled date is not, as
        // it gives no date.
        const bool vuote =
            m_txt[primo]->text().trimmed().isEmpty() && m_txt[primo + 1]->text().trimmed().isEmpty() && testo.isEmpty();
        return (vuote || dataDaiBox(primo) != 0) ? true : MessaggioErrore(n);
    }
    default:
        return true;
    }
}

// Boxes 1 and 2 fill the pick list inside this screen and return at once, the choice being applied
// later by listaLasciata. Boxes 3 and 4 open a modal screen that answers through gCodScelto.
void ChkMov::ApriRicerca(int n)
{
    // Comes before any window or list opens, because the box then loses the focus with its text
    // perhaps incomplete.
    saltaControllo();
    gSaltaControllo = true;
    gCodScelto = m_txt[n]->text().trimmed();
    gDesScelta.clear();
    switch (n) {
    case 1:
        CaricaListaPerMandato();
        if (m_lista->count() > 0) mostraLista();
        return;
    case 2:
        CaricaListaPerNome();
        if (m_lista->count() > 0) mostraLista();
        return;
    case 3: {
        // Emptied so that closing the product screen without a choice leaves the box as it was.
        gCodScelto.clear();
        GesProd p(this);
        p.Azione(0);
        if (p.caricato()) MostraModale(&p);
        break;
    }
    case 4: {
        gNomeTabella = QStringLiteral("TabCausali");
        GesCaus c(this);
        if (!c.caricamentoFallito()) MostraModale(&c);
        break;
    }
    default:
        return;
    }
    // An empty answer means no choice and keeps the text of the box.
    if (!gCodScelto.trimmed().isEmpty()) {
        m_scrivendo = true;
        m_txt[n]->setText(gCodScelto.trimmed());
        m_scrivendo = false;
    }
}

// Counts a mandate when it differs from the one before, so rows for A, A, B count 2; this relies
// on the holders of a mandate arriving together. The first mandate met goes into gCodMandato.
void ChkMov::aggiungiVoce(const VoceListaTitolari& v, QString* precedente)
{
    if (v.mandato != *precedente) {
        if (m_mandatiLista == 0) gCodMandato = v.mandato;
        ++m_mandatiLista;
        *precedente = v.mandato;
    }
    m_lista->addItem(RigaListaTitolari(v.mandato, v.cliente, v.nome));
}

// The client already chosen, if any, is passed along with the mandate text.
void ChkMov::CaricaListaPerMandato()
{
    m_lista->clear();
    m_mandatiLista = 0;
    m_rigaScelta = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString precedente;
    for (const VoceListaTitolari& v : TitolariPerMandato(m_txt[1]->text(), gCodCliente))
        aggiungiVoce(v, &precedente);
    QApplication::restoreOverrideCursor();
}

// Uses the client list screen as a search engine without showing it: CercaNomi fills its grid, and
// the holders are then read for each client found there. The shared gCodCliente is saved first and
// put back on both ways out.
void ChkMov::CaricaListaPerNome()
{
    m_lista->clear();
    m_mandatiLista = 0;
    m_rigaScelta = -1;
    ListaCli* lista = ListaCliIstanza();
    lista->ancheChiusi()->setChecked(false);
    gListaCliAttiva = false;
    const qint32 criterio = gCodCliente;
    if (lista->CercaNomi(m_txt[2]->text().trimmed()) == 0) {
        gCodCliente = criterio;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString precedente;
    // The clients in the client list's order; a typed mandate text keeps the mandates
    // beginning with it.
    for (int r = 1; r < lista->righeGriglia(); ++r) {
        // Column 0 holds the client code; text that is not a number converts to 0 and the row is
        // skipped.
        const qint32 cliente = lista->testoGriglia(r, 0).trimmed().toInt();
        if (cliente <= 0) continue;
        for (const VoceListaTitolari& v : TitolariDelCliente(cliente, m_txt[1]->text()))
            aggiungiVoce(v, &precedente);
    }
    QApplication::restoreOverrideCursor();
    // Building a list changes no criterion: only a choice from it does.
    gCodCliente = criterio;
}

void ChkMov::mostraLista()
{
    const int righe = m_lista->count();
    // One row's height of 270 twips is added to those of the rows: 5 rows give 1620. The height
    // stops growing at 5400, which 19 rows already reach, and longer lists scroll.
    m_lista->setFixedHeight(PixelDaTwips(righe >= 20 ? 5400 : 270 * righe + 270));
    m_lista->show();
    // Set before the focus moves, so that the check of the box being left finds it and returns at
    // once.
    m_modoLista = true;
    m_lista->setFocus();
    m_lista->setCurrentRow(0);
}

// Just notes the row and gives the focus back; the loss of focus makes eventFilter call
// listaLasciata, which applies the choice.
void ChkMov::scegliVoce()
{
    m_rigaScelta = m_lista->currentRow();
    m_txt[m_corrente]->setFocus();
}

// Runs whenever the list loses the focus. A row of -1 means it was left without a choice, and then
// the criteria stay as they are.
void ChkMov::listaLasciata()
{
    m_lista->hide();
    m_modoLista = false;
    if (m_rigaScelta < 0 || m_rigaScelta >= m_lista->count()) return;
    const QString voce = m_lista->item(m_rigaScelta)->text();
    // Used up here, so that leaving the list another time does not apply the same row again.
    m_rigaScelta = -1;
    const int l = gLungMaxMandato;
    // Cuts the row by position, as RigaListaTitolari laid it out: with a mandate length of 8 the
    // mandate is characters 0 to 7, the client code the six from 9, and the name the last 35. A
    // change to that layout must be made here too.
    gCodMandato = voce.left(l).trimmed();
    gCliente.CliRagsoc = voce.right(35).trimmed();
    gCodCliente = voce.mid(l + 1, 6).trimmed().toInt();
    m_scrivendo = true;
    m_txt[1]->setText(gCodMandato);
    m_txt[2]->setText(voce.right(35).trimmed());
    m_scrivendo = false;
    EseguiRicerca();
    m_txt[3]->setFocus();
}

// i is 0 for the start date and 1 for the end date. The calendar opens on the date in the boxes,
// or on today when they hold none, and a result of 0 or less leaves the boxes untouched.
void ChkMov::calendario(int i)
{
    saltaControllo();
    const int primo = i == 0 ? 6 : 9;
    const int d = dataDaiBox(primo);
    gDataCalendario = d ? d : oggi();
    {
        Datario cal(this);
        MostraModale(&cal);
    }
    if (gDataCalendario <= 0) return;
    m_scrivendo = true;
    m_txt[primo]->setText(GiornoData(gDataCalendario));
    m_txt[primo + 1]->setText(MeseData(gDataCalendario));
    m_txt[primo + 2]->setText(AnnoData(gDataCalendario));
    m_scrivendo = false;
}

// Rebuilds the grid from the current criteria and sort order. An empty end date becomes today,
// while an empty start date is passed on as 0.
void ChkMov::EseguiRicerca()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CriteriRicercaMovimenti c;
    c.da = dataDaiBox(6);
    c.a = dataDaiBox(9);
    if (c.a == 0) c.a = oggi();
    c.mandato = m_txt[1]->text().trimmed();
    // The code, not the name in box 2: typing there has no effect on the search until the check of
    // the box has turned it into a code.
    c.cliente = gCodCliente;
    c.prodotto = m_txt[3]->text().trimmed();
    c.causale = m_txt[4]->text().trimmed();
    c.chiaveOrdine = m_chiaveOrdine;
    c.discendente = m_discendente;
    m_ultima = c;

    // Keeps the heading row and drops the movements of the previous search.
    m_griglia->setRows(1);
    m_griglia->setUpdatesEnabled(false);
    // The search calls back for each movement, whose cells are joined by tabs, the separator
    // AddItem splits on. Rows added before a failure stay in the grid.
    const EsitoRicercaMovimenti e = EseguiRicercaMovimenti(c, [this](int prg, const RigaRicercaMovimenti& r) {
        m_griglia->AddItem(CelleRicercaMovimenti(prg, r).join(QLatin1Char('\t')));
    });
    m_griglia->setUpdatesEnabled(true);
    m_griglia->setRowCol(-1, -1);
    const QStringList pannelli = e.totali.pannelli();
    for (int i = 0; i < pannelli.size(); ++i)
        m_stato->setPanelText(i + 1, pannelli[i]);
    m_cmdR[1]->setText(kSeleziona);
    m_cmdR[1]->setVisible(e.totali.righe > 0);
    // The wait cursor goes before the message, which would otherwise wait for an answer under it.
    QApplication::restoreOverrideCursor();
    if (!e.ok) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// Refuses the heading row and the -1 of a grid without a selection. done(0) is also how esci
// closes, so the caller must tell the two apart by gCodMovimento.
void ChkMov::scegliRiga(int riga)
{
    if (riga < 1 || riga >= m_griglia->Rows()) return;
    gCodMovimento = m_griglia->TextMatrix(riga, 1).trimmed().toInt();
    done(0);
}

// Sorts by searching again, not by moving grid rows. The left button sorts ascending, the others
// descending; column 0 gives key 0. Both settings are kept for later searches.
void ChkMov::titoloPremuto(int colonna, Qt::MouseButton pulsante)
{
    if (m_griglia->Rows() < 2) return;
    m_chiaveOrdine = colonna >= 1 && colonna <= 12 ? colonna : 0;
    m_discendente = pulsante != Qt::LeftButton;
    EseguiRicerca();
}

void ChkMov::selezionaOGriglia()
{
    // The caption doubles as the state of the button: it names what the next press does, so other
    // code that moves between grid and boxes must keep it in step.
    if (m_cmdR[1]->text() == kSeleziona) {
        m_cmdR[1]->setText(kRicerca);
        m_modoGriglia = true;
        m_griglia->setFocus();
    } else {
        m_cmdR[1]->setText(kSeleziona);
        m_modoGriglia = false;
        m_txt[1]->setFocus();
    }
}

void ChkMov::esci()
{
    // F2 in a pick list leaves the list, not the screen.
    if (m_modoLista) {
        // Set before the focus moves, since listaLasciata runs on that move and would otherwise
        // apply a row.
        m_rigaScelta = -1;
        m_txt[m_corrente]->setFocus();
        return;
    }
    SalvaColonneGriglia(m_griglia, kChiave);
    gCodMovimento = 0;
    done(0);
}

// Returns true for a key it has used up. The list and the grid come before the boxes, because
// there Enter chooses a row instead of moving on.
bool ChkMov::keyPreview(QKeyEvent* e)
{
    const bool invio = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (m_modoLista && invio) {
        scegliVoce();
        return true;
    }
    if (m_modoGriglia && invio && focusWidget() == m_griglia) {
        scegliRiga(m_griglia->Row());
        return true;
    }
    // Enter moves to the next box by number (after 4 comes 6), over the calendar buttons;
    // from the last box it moves on as Tab does.
    if (invio && e->modifiers() == Qt::NoModifier) {
        // Box 4 leads to 6 and 10 to 11; box 11 lies outside the loop, so its Enter is left to the
        // caller.
        for (int n = 1; n <= 10; ++n)
            if (m_txt[n] && focusWidget() == m_txt[n]) {
                m_txt[n == 4 ? 6 : n + 1]->setFocus(Qt::TabFocusReason);
                return true;
            }
    }
    return false;
}

// Keeps the modes, the button caption and the pick list in step with the focus, then passes the
// event on to the base class.
bool ChkMov::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        for (int n = 1; n <= 11; ++n)
            if (o == m_txt[n]) boxEntrato(n);
        // An empty list has nothing to choose, so the focus goes back to the last box entered.
        if (o == m_lista && m_lista->count() == 0) m_txt[m_corrente]->setFocus();
        if (o == m_griglia && m_griglia->Rows() > 1) m_cmdR[1]->setText(kRicerca);
    } else if (e->type() == QEvent::FocusOut) {
        if (o == m_lista) listaLasciata();
        // Pressing the button itself takes the focus from the grid: the button decides then.
        if (o == m_griglia && m_griglia->Rows() > 1 && QApplication::focusWidget() != m_cmdR[1]) {
            // Leaving the grid for anything but that button ends the selection: caption, marked
            // row and mode are reset together.
            m_cmdR[1]->setText(kSeleziona);
            m_griglia->setRowCol(-1, -1);
            m_modoGriglia = false;
        }
    }
    return Schermata::eventFilter(o, e);
}
