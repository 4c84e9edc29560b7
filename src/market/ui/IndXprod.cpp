/*
 * A dialog with two panels, shown one at a time: a searchable product list, and the dated index
 * values of one product, editable in place. The search box text goes to riempiLista, which fills
 * m_elenco and its grid; a choice passes through scegliProdotto into gCodScelto and gDesScelta,
 * and from there apriIndici loads m_indici. Both grids keep row r equal to element r of their
 * list, and the handlers rely on that. While code itself changes boxes or cells it holds
 * m_caricando true, so that the change signals do not trigger a refill or a write. The constructor
 * calls ApriProdotti and done calls ChiudiProdotti.
 */
#include "market/ui/IndXprod.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Griglie.h"
#include "app/ui/Tasti.h"
#include "clients/TabelleCodici.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Column numbers of TDBGrid1, in the same order as the text array in caricaIndici. The order
// matters: everything from cValore onwards is made editable there.
enum ColonnaIndice { cProdotto, cData, cValore, cMoneta, cValoreMon };

// The constant exists only so that the registration runs during static initialisation.
const bool registrata = RegistraSchermata(QStringLiteral("IndXprod"), [] { return new IndXprod; });

} // namespace

IndXprod::IndXprod(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("IndXprod"));
    setWindowTitle(QStringLiteral("INDICI PER PRODOTTO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    // List panel.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* lista = new QVBoxLayout(Picture1);
    auto* ricerca = new QHBoxLayout;
    Lcod = new QLabel(QStringLiteral("Codice"), Picture1);
    Lcod->setObjectName(QStringLiteral("Lcod"));
    Ldesc = new QLabel(QStringLiteral("Descrizione"), Picture1);
    Ldesc->setObjectName(QStringLiteral("Ldesc"));
    // A size of zero or less falls back to the full width, and a larger one is capped. A
    // description field of 50 gives m = 27, so the box accepts 30 characters and is 120 * 27 + 480
    // = 3720 twips wide.
    int n = gDbOperativo.DimensioneCampo(QStringLiteral("TabProdotti"), QStringLiteral("Codice"));
    int m = gDbOperativo.DimensioneCampo(QStringLiteral("TabProdotti"), QStringLiteral("Descrizione"));
    n = n > 0 ? qMin(n, 10) : 10;
    m = m > 0 ? qMin(m, 27) : 27;
    CodTab = new QLineEdit(Picture1);
    CodTab->setObjectName(QStringLiteral("CodTab"));
    CodTab->setMaxLength(n);
    CodTab->setFixedWidth(PixelDaTwips(120 * n + 120));
    DescTab = new QLineEdit(Picture1);
    DescTab->setObjectName(QStringLiteral("DescTab"));
    DescTab->setMaxLength(m + 3);
    DescTab->setFixedWidth(PixelDaTwips(120 * m + 480));
    for (QLineEdit* b : {CodTab, DescTab}) {
        InstallaFiltro(b, FiltraTastoMaiuscolo);
        b->installEventFilter(this);
        // Typing refills the list at every change; changes made by code under m_caricando do not.
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (!m_caricando) riempiLista();
        });
        // The check returns true whatever boxLasciato did, so a blank or unknown code is never
        // reported as a failure.
        registraControllo(b, [this, b] {
            boxLasciato(b);
            return true;
        });
    }
    ricerca->addWidget(Lcod);
    ricerca->addWidget(Ldesc);
    ricerca->addWidget(CodTab);
    ricerca->addWidget(DescTab);
    ricerca->addStretch(1);
    lista->addLayout(ricerca);

    TDBGrid2 = new QTableWidget(0, 8, Picture1);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setHorizontalHeaderLabels({QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("CATEGORIA"),
                                         QStringLiteral("Tipo"), QStringLiteral("Gruppo"), QStringLiteral("MON"),
                                         QStringLiteral("BC"), QStringLiteral("Colore")});
    TDBGrid2->verticalHeader()->hide();
    TDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column at least as wide as its caption; the colour holds a seven-digit number.
    const int larghezze[8] = {900, 3000, 1000, 500, 600, 500, 400, 1000};
    int totale = 0;
    for (int c = 0; c < 8; ++c) {
        TDBGrid2->setColumnWidth(c, std::max(PixelDaTwips(larghezze[c]), TDBGrid2->horizontalHeader()->sectionSizeHint(c)));
        totale += TDBGrid2->columnWidth(c);
    }
    AdattaColonneGriglia(TDBGrid2);
    // Room for the eight columns as measured above, plus a vertical scroll bar, the frame on both
    // sides and two spare pixels.
    TDBGrid2->setMinimumWidth(totale + TDBGrid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                              2 * TDBGrid2->frameWidth() + 2);
    TDBGrid2->setMinimumHeight(PixelDaTwips(4000));
    TDBGrid2->installEventFilter(this);
    // A header is a scroll area, so its mouse presses arrive at the viewport and the filter has to
    // sit there.
    TDBGrid2->horizontalHeader()->viewport()->installEventFilter(this);
    // Also reached from the Enter key, through keyPreview. The code is put in the box with
    // m_caricando set, because a refill would move the current row back to 0 and scegliProdotto
    // would then read another product.
    connect(TDBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (r < 0 || r >= m_elenco.size()) return;
        m_caricando = true;
        mostraBox(true);
        CodTab->setText(m_elenco[r].Codice);
        m_caricando = false;
        scegliProdotto();
        apriIndici();
    });
    lista->addWidget(TDBGrid2);

    auto* bottoni = new QHBoxLayout;
    const QString testi[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&X SELEZIONA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 3; ++i) {
        cmdRt[i] = new QPushButton(testi[i], Picture1);
        Schermata::nomina(cmdRt[i], QStringLiteral("cmdRt"), i);
        // An auto-default button in a dialog is pressed by Enter, which here belongs to the list.
        cmdRt[i]->setAutoDefault(false);
        cmdRt[i]->installEventFilter(this);
        bottoni->addWidget(cmdRt[i]);
        connect(cmdRt[i], &QPushButton::clicked, this, [this, i] { cliccaRt(i); });
    }
    lista->addLayout(bottoni);

    // Index panel.
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* pi = new QVBoxLayout(Picture2);
    Label1 = new QLabel(Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    pi->addWidget(Label1);
    TDBGrid1 = new QTableWidget(0, 5, Picture2);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("DATA"), QStringLiteral("INDICE"), QStringLiteral("MON"),
                                         QStringLiteral("INDICE MON")});
    // The product code keeps its place as column 0, so the enum still matches, but it is not
    // shown.
    TDBGrid1->setColumnHidden(cProdotto, true);
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    TDBGrid1->setColumnWidth(cData, PixelDaTwips(1300));
    TDBGrid1->setColumnWidth(cValore, PixelDaTwips(1600));
    TDBGrid1->setColumnWidth(cMoneta, PixelDaTwips(600));
    TDBGrid1->setColumnWidth(cValoreMon, PixelDaTwips(1600));
    AdattaColonneGriglia(TDBGrid1);
    TDBGrid1->setMinimumSize(PixelDaTwips(5500), PixelDaTwips(4000));
    // cellChanged fires for items set by code as well as for typed ones; cellaIndiceCambiata tells
    // them apart by m_caricando.
    connect(TDBGrid1, &QTableWidget::cellChanged, this, &IndXprod::cellaIndiceCambiata);
    pi->addWidget(TDBGrid1);
    CmdT[1] = new QPushButton(QStringLiteral("&USCITA"), Picture2);
    Schermata::nomina(CmdT[1], QStringLiteral("CmdT"), 1);
    CmdT[1]->setAutoDefault(false);
    connect(CmdT[1], &QPushButton::clicked, this, &IndXprod::tornaAllaLista);
    pi->addWidget(CmdT[1], 0, Qt::AlignRight);

    auto* l = new QHBoxLayout(this);
    l->addWidget(Picture1);
    l->addWidget(Picture2);
    // The dialog follows its size hint, so it resizes itself when one panel replaces the other.
    l->setSizeConstraint(QLayout::SetFixedSize);

    ApriProdotti();
    m_caricando = true;
    mostraBox(true);
    Picture2->hide();
    m_caricando = false;
}

IndXprod::~IndXprod() = default;

// isHidden reports the explicit hide or show of the panel, so the answer is right even before the
// dialog itself is on screen, when isVisible would be false for both panels.
bool IndXprod::pannelloIndici() const { return !Picture2->isHidden(); }

// A show event can come more than once; the position and the first focus are set only the first
// time.
void IndXprod::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (m_posizionata) return;
    m_posizionata = true;
    PosizionaSottoMenu(this);
    boxVisibile()->setFocus(Qt::OtherFocusReason);
}

// The list is read again on activation, but not while the index panel is open.
void IndXprod::attivata()
{
    if (!pannelloIndici()) riempiLista();
}

// accept and reject both end in done, so the table is closed on either way out.
void IndXprod::done(int r)
{
    ChiudiProdotti();
    Schermata::done(r);
}

// The search mode has no flag of its own: it is whichever box is not hidden.
bool IndXprod::perCodice() const { return !CodTab->isHidden(); }
QLineEdit* IndXprod::boxVisibile() const { return perCodice() ? CodTab : DescTab; }

// Switches the search mode, since perCodice and boxVisibile read it back from these visibilities.
// It does not refill the list; callers do that where needed.
void IndXprod::mostraBox(bool codice)
{
    CodTab->setVisible(codice);
    Lcod->setVisible(codice);
    DescTab->setVisible(!codice);
    Ldesc->setVisible(!codice);
}

// Sorting is asked of ElencoProdotti through m_colonna and m_discendente, never of the grid, so
// grid rows and m_elenco stay aligned. After an error the message is shown and the grid takes
// whatever list came back.
void IndXprod::riempiLista()
{
    EsitoDb e;
    m_elenco = ElencoProdotti(boxVisibile()->text(), perCodice(), m_colonna, m_discendente, &e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    TDBGrid2->setRowCount(int(m_elenco.size()));
    for (int r = 0; r < m_elenco.size(); ++r) {
        const RigaElencoProdotti& p = m_elenco[r];
        const QString testi[8] = {p.Codice, p.Descrizione, p.Categoria, p.Tipo, p.Gruppo, p.Moneta, p.BuoniCattivi,
                                  p.Colore.toString()};
        bool numerico = false;
        // For example 65280 is 0x00FF00, which gives red 0, green 255, blue 0. Text that is not a
        // number leaves the default colour.
        const quint32 colore = p.Colore.toString().toUInt(&numerico);
        for (int c = 0; c < 8; ++c) {
            auto* it = new QTableWidgetItem(testi[c]);
            // The category's colour (red in the low byte) draws the row's text.
            if (numerico) it->setForeground(QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF));
            TDBGrid2->setItem(r, c, it);
        }
    }
    // A current row is needed by scegliProdotto and boxLasciato, which read the product from it.
    if (!m_elenco.isEmpty()) TDBGrid2->setCurrentCell(0, 0);
    aggiornaBottoni();
}

// Sets the captions that cliccaRt later tests, so the text is part of the logic. With no rows, a
// typed code offers INSERISCI, while a description offers nothing. One row with text in the box
// offers CONFERMA and GESTISCI; one row with a blank box counts as a plain list and offers X
// SELEZIONA.
void IndXprod::aggiornaBottoni()
{
    const int n = int(m_elenco.size());
    const bool vuoto = boxVisibile()->text().trimmed().isEmpty();
    cmdRt[0]->setVisible(n == 1 && !vuoto);
    if (n == 0) {
        cmdRt[1]->setText(QStringLiteral("&INSERISCI"));
        cmdRt[1]->setVisible(!vuoto && perCodice());
    } else if (n == 1 && !vuoto) {
        cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
        cmdRt[1]->setVisible(true);
    } else {
        cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
        cmdRt[1]->setVisible(true);
    }
}

// Does nothing when the dialog is closing or the focus went to the list, since moving into the
// grid must not switch the search. With text in the box it publishes the current row's product in
// gCodTrovato and gDesTrovata, or empty strings when there is none.
void IndXprod::boxLasciato(QLineEdit* box)
{
    if (m_uscita || TDBGrid2->hasFocus()) return;
    if (!box->text().trimmed().isEmpty()) {
        const int r = TDBGrid2->currentRow();
        const auto p = r >= 0 && r < m_elenco.size() ? LeggiProdotto(m_elenco[r].Codice) : std::nullopt;
        gCodTrovato = p ? p->Codice : QString();
        gDesTrovata = p ? p->Descrizione : QString();
        return;
    }
    // A blank box switches to the other search.
    QLineEdit* altro = box == CodTab ? DescTab : CodTab;
    // Clearing the other box would fire textChanged and refill the list before the mode has
    // changed; the single refill comes after the switch.
    m_caricando = true;
    altro->clear();
    mostraBox(altro == CodTab);
    m_caricando = false;
    riempiLista();
    // Focus is moved once the present focus change has finished. Passing the box as context drops
    // the call if it is destroyed first.
    QTimer::singleShot(0, altro, [altro] { altro->setFocus(Qt::OtherFocusReason); });
}

// Button 2 leaves, button 0 returns the chosen product to the caller, and button 1 acts according
// to its caption. m_uscita is raised before closing so that boxLasciato stays quiet while the
// focus moves.
void IndXprod::cliccaRt(int indice)
{
    if (indice == 2) {
        m_uscita = true;
        reject();
        return;
    }
    if (indice == 1 && cmdRt[1]->text() == QLatin1String("&X SELEZIONA")) {
        if (!m_elenco.isEmpty()) {
            TDBGrid2->setFocus(Qt::OtherFocusReason);
            cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
        }
        return;
    }
    const bool inserisci = cmdRt[1]->text() == QLatin1String("&INSERISCI");
    scegliProdotto();
    if (indice == 0) {
        m_uscita = true;
        accept();
        return;
    }
    // An inserted code opens with a blank title, even if LeggiProdotto found a description for it.
    if (inserisci) gDesScelta.clear();
    apriIndici();
}

// The current row wins; with no usable row the trimmed code box is taken. With an empty list and
// "ZZ9 " typed, the code is "ZZ9". A code that LeggiProdotto does not find is still handed on,
// with an empty description.
void IndXprod::scegliProdotto()
{
    const int r = TDBGrid2->currentRow();
    QString codice = r >= 0 && r < m_elenco.size() ? m_elenco[r].Codice : QString();
    if (codice.trimmed().isEmpty()) codice = CodTab->text().trimmed();
    if (const auto p = LeggiProdotto(codice)) {
        gCodScelto = p->Codice;
        gDesScelta = p->Descrizione;
    } else {
        gCodScelto = codice;
        gDesScelta.clear();
    }
}

// Needs gCodScelto and gDesScelta already set by scegliProdotto. The code is copied to m_prodotto,
// so later reloads do not depend on the global.
void IndXprod::apriIndici()
{
    m_prodotto = gCodScelto;
    Label1->setText(QStringLiteral(" ") + gDesScelta);
    caricaIndici();
    Picture1->setEnabled(false);
    Picture1->hide();
    Picture2->show();
    TDBGrid1->setFocus(Qt::OtherFocusReason);
}

void IndXprod::caricaIndici()
{
    EsitoDb e;
    m_indici = IndiciDelProdotto(m_prodotto, &e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // Each setItem below emits cellChanged, which would otherwise write the loaded values back to
    // the database.
    m_caricando = true;
    TDBGrid1->setRowCount(int(m_indici.size()));
    for (int r = 0; r < m_indici.size(); ++r) {
        const IndiceProdotto& x = m_indici[r];
        const QString testi[5] = {x.prodotto, DaDataOle(x.data).toString(QStringLiteral("dd/MM/yyyy")),
                                  TestoDelValore(x.valore), x.moneta, TestoDelValore(x.valoreMon)};
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(testi[c]);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // The date is the row's key: only its values and currency are corrected here.
            if (c >= cValore) f |= Qt::ItemIsEditable;
            it->setFlags(f);
            if (c == cValore || c == cValoreMon) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TDBGrid1->setItem(r, c, it);
        }
    }
    m_caricando = false;
}

// Writes one field at once, addressed by product and date. The row in memory changes only after a
// successful write and the cell is then redrawn from it, so a failed or non-numeric entry goes
// back to the old value.
void IndXprod::cellaIndiceCambiata(int riga, int colonna)
{
    if (m_caricando || riga < 0 || riga >= m_indici.size()) return;
    IndiceProdotto& x = m_indici[riga];
    QTableWidgetItem* it = TDBGrid1->item(riga, colonna);
    EsitoDb e;
    if (colonna == cMoneta) {
        // For example " eurox " becomes "EUR".
        const QString m = it->text().trimmed().toUpper().left(3);
        e = ScriviCampoIndice(x.prodotto, x.data, CampoIndice::Moneta, m);
        if (e) x.moneta = m;
    } else {
        double v = 0;
        if (!TestoNumerico(it->text(), &v)) {
            MsgBox(QStringLiteral("VALORE NON NUMERICO"), MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        } else {
            // Only columns from cValore on are editable and the currency is handled above, so
            // anything other than cValore here is cValoreMon.
            e = ScriviCampoIndice(x.prodotto, x.data, colonna == cValore ? CampoIndice::Valore : CampoIndice::ValoreMon, v);
            if (e) (colonna == cValore ? x.valore : x.valoreMon) = v;
        }
    }
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    // The cell shows what the row now holds.
    m_caricando = true;
    // Without the guard this setText would emit cellChanged and enter this method again.
    it->setText(colonna == cMoneta ? x.moneta : TestoDelValore(colonna == cValore ? x.valore : x.valoreMon));
    m_caricando = false;
}

// Undoes apriIndici. The panel is enabled before the focus is set, because a disabled box cannot
// take it. Both boxes are cleared under m_caricando so that the list is read once, in the search
// mode that was left.
void IndXprod::tornaAllaLista()
{
    Picture2->hide();
    Picture1->setEnabled(true);
    Picture1->show();
    m_caricando = true;
    CodTab->clear();
    DescTab->clear();
    m_caricando = false;
    riempiLista();
    boxVisibile()->setFocus(Qt::OtherFocusReason);
}

// Works on the indices of all products, not just the one shown, and only after a Yes. An open
// index panel is reloaded because m_indici still holds the values from before the rounding.
void IndXprod::arrotonda()
{
    if (MsgBox(QStringLiteral("FORMATTAZIONE INDICI A 6 DECIMALI"), MbPulsanti::YesNo, MbIcona::Domanda,
               QStringLiteral("FORMATTAZIONE INDICI")) != MbRisposta::Yes)
        return;
    MostraClessidra();
    const EsitoDb e = ArrotondaTuttiGliIndici();
    TogliClessidra();
    if (!e) {
        MsgBox(QStringLiteral("INDICI NON ARROTONDATI\n") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    if (pannelloIndici()) caricaIndici();
}

bool IndXprod::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (o == TDBGrid2->horizontalHeader()->viewport() && tipo == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        // Left button sorts ascending, any other descending: a right click on DESCRIZIONE gives
        // column 1, descending. A press beyond the last column yields -1 and is taken as column 0.
        // Returning true keeps the header from handling the press itself.
        const int c = TDBGrid2->horizontalHeader()->logicalIndexAt(me->position().toPoint());
        m_colonna = c < 0 ? 0 : c;
        m_discendente = me->button() != Qt::LeftButton;
        riempiLista();
        return true;
    }
    if (o == TDBGrid2 && tipo == QEvent::FocusIn) {
        // An empty list cannot hold the focus; it goes back to the search box after this event has
        // been dealt with.
        if (m_elenco.isEmpty()) {
            QTimer::singleShot(0, this, [this] { boxVisibile()->setFocus(Qt::OtherFocusReason); });
        } else {
            cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
            cmdRt[1]->show();
        }
    } else if (o == TDBGrid2 && tipo == QEvent::FocusOut) {
        // Leaving the list puts back the captions that fit the rows and the box text.
        if (!m_elenco.isEmpty()) aggiornaBottoni();
    } else if ((o == CodTab || o == DescTab) && tipo == QEvent::FocusIn) {
        auto* b = static_cast<QLineEdit*>(o);
        // The box that receives the focus sets the search mode, and the list is then refilled to
        // match it.
        mostraBox(b == CodTab);
        SelezionaTesto(b);
        if (!m_caricando) riempiLista();
    } else if (tipo == QEvent::MouseButtonPress && o == cmdRt[2]) {
        // Raised at the press, while cliccaRt runs only at the release, so a box left in between
        // does not switch the search.
        m_uscita = true;
    }
    return Schermata::eventFilter(o, e);
}

bool IndXprod::keyPreview(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_F6 && e->modifiers() == Qt::ControlModifier) {
        arrotonda();
        return true;
    }
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Enter on the list takes the same path as a double click. With no current row, qMax turns -1
    // into the first row, which exists because the list is not empty.
    if (invio && TDBGrid2->hasFocus() && !m_elenco.isEmpty()) {
        emit TDBGrid2->cellDoubleClicked(qMax(0, TDBGrid2->currentRow()), 0);
        return true;
    }
    return false;
}
