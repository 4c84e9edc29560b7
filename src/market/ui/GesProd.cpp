/*
 * Lets the user find a product in a list and either hand it back to the opener or edit it in a
 * form. Picture1 (search boxes and list) and Picture2 (the form) take turns in one window:
 * cliccaRicerca leads from the first to the second through apriProdotto, and fineAzione leads back
 * or closes the screen. The form is gathered by prodottoDelPannello and stored by conferma, while
 * the split rows of TDBGrid1 go to the database as they are edited, before any confirmation. The
 * chosen product travels in gCodScelto and gDesScelta. m_caricando mutes the change handlers while
 * code fills controls, and gNumErrore holds the box whose check failed, so that the other boxes
 * let the focus go.
 */
#include "market/ui/GesProd.h"

#include "app/ui/Griglie.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "app/ui/Datario.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/TabelleCodici.h"
#include "market/Cambi.h"
#include "market/ui/GesCambi.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A colour number as the old program kept it: red in the low byte.
QColor coloreDaNumero(qint64 n)
{
    // Green sits in the second byte and blue in the third; higher bits are dropped. 33023 is
    // 0x0080FF and gives red 255, green 128, blue 0.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The leading digits of a text as a number ("12a" gives 12).
int cifreIniziali(const QString& t)
{
    // Blank text, or text that starts with something other than a digit, gives 0: "-5" has no
    // leading digits and the empty string converts to 0. Callers therefore can't tell a blank box
    // from a typed zero.
    const QString s = t.trimmed();
    int i = 0;
    while (i < s.size() && s.at(i).isDigit()) ++i;
    return s.left(i).toInt();
}

// Common message for a failed database call. It only informs: the caller decides whether to stop
// or to reload what is stored.
void erroreDb(const EsitoDb& e)
{
    MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
           TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// The category column of the split grid: a drop-down of the categories a split may name,
// still open to a code typed by hand (checked when the row is stored).
class DelegatoCategorie : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The view's parent widget owns the editor. The categories are asked for again each time
        // an editor opens, so the list follows changes made in the meantime.
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("TDBDropDown1"));
        c->setEditable(true);
        c->addItems(CategorieRipartibili());
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        // The text is set rather than an index selected, so a code that the drop-down doesn't
        // offer is still shown.
        static_cast<QComboBox*>(editor)->setEditText(i.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // Trimmed and in upper case before it reaches the model. This write raises cellChanged,
        // which is how a category picked here arrives at rigaRipartizioneCambiata.
        m->setData(i, static_cast<QComboBox*>(editor)->currentText().trimmed().toUpper());
    }
};

// Boxes of the panel: maximum length and key filter (0 upper case, 1 digits, 2 decimal).
struct DefBox {
    int lunghezza;
    int filtro;
};
// The index is the box number of txt, so entry 0 is a filler. Boxes 3-5, 7-9 and 11-13 are day,
// month and year: {2, 1}, {2, 1}, {4, 1} allow two, two and four digits. A change of numbering
// must be made here, in the leave checks and in prodottoDelPannello together.
const DefBox kBox[21] = {{0, 0},  {3, 0},  {12, 0}, {2, 1},  {2, 1},  {4, 1}, {11, 2}, {2, 1}, {2, 1}, {4, 1}, {11, 2},
                         {2, 1},  {2, 1},  {4, 1},  {11, 2}, {3, 1},  {6, 2}, {6, 2},  {4, 2}, {4, 2}, {4, 2}};

// Both globals are cleared before the constructor runs, because it reads them to decide which
// search box to show and with what text. Azione(1) then starts the screen in management mode,
// without closing after one product.
const bool registrata = RegistraSchermata(QStringLiteral("GesProd"), [] {
    gCodScelto.clear();
    gDesScelta.clear();
    auto* s = new GesProd;
    s->Azione(1);
    return s;
});
} // namespace

// The position of an entry matters, not just its text: the form stores the index as the product's
// BuoniCattivi and selects by that index when loading, so the order of the entries is part of the
// data.
void CaricaComboBuoniCattivi(QComboBox* lista)
{
    lista->clear();
    lista->addItems(VociBuoniCattivi());
}

GesProd::GesProd(QWidget* parent) : Schermata(parent)
{
    // The panels are built first because the load part below writes into their controls. If the
    // product table can't be opened the constructor stops early with m_fallito set and the lists
    // unfilled; showEvent then skips its positioning.
    setObjectName(QStringLiteral("GesProd"));
    setWindowTitle(QStringLiteral("GESTIONE PRODOTTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    ColoraSfondo(this, 255, 224, 192);
    costruisciElenco();
    costruisciProdotto();
    auto* l = new QGridLayout(this);
    // Both panels share one cell and one of them is hidden at a time. Hidden widgets don't count
    // in the layout, so the fixed size constraint makes the window fit the panel in view.
    l->addWidget(Picture1, 0, 0);
    l->addWidget(Picture2, 0, 0);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // Load.
    m_caricando = true;
    Picture2->hide();
    for (QPushButton* b : {Picture1->cmdRt[0], Picture1->cmdRt[1]}) b->hide();
    // Sized here: on X11 the window otherwise opens at the default 640x480.
    adjustSize();
    if (!apriTabellaProdotti()) {
        m_fallito = true;
        m_caricando = false;
        return;
    }
    gEstraiTutto = 0;
    TxtNC->hide();
    riempiListe();

    // The field size of the database limits what can be typed, capped at 10 for the code and 30
    // for the description. A field of 6 gives 6, one of 12 gives 10, and a size of zero or less
    // falls back to the cap further down.
    m_lungCodice = std::min(10, gDbOperativo.DimensioneCampo(QStringLiteral("TabProdotti"), QStringLiteral("Codice")));
    m_lungDescrizione = std::min(30, gDbOperativo.DimensioneCampo(QStringLiteral("TabProdotti"), QStringLiteral("Descrizione")));
    if (m_lungCodice <= 0) m_lungCodice = 10;
    if (m_lungDescrizione <= 0) m_lungDescrizione = 30;
    QLineEdit* codTab = Picture1->CodTab;
    QLineEdit* descTab = Picture1->DescTab;
    codTab->setMaxLength(m_lungCodice);
    // 120 twips per character plus a margin: 10 characters give 1320 twips. Cod2 and TxtNC take
    // the same width, as TxtNC is laid over Cod2.
    codTab->setFixedWidth(PixelDaTwips(120 * m_lungCodice + 120));
    descTab->setMaxLength(m_lungDescrizione);
    descTab->setFixedWidth(PixelDaTwips(120 * m_lungDescrizione + 480));
    Cod2->setFixedWidth(codTab->width());
    TxtNC->setFixedWidth(codTab->width());
    TxtNC->setMaxLength(m_lungCodice);
    Des2->setMaxLength(m_lungDescrizione);
    Des2->setFixedWidth(descTab->width());

    if (gDesScelta.isEmpty())
        Picture1->mostraBox(true, gCodScelto);
    else
        Picture1->mostraBox(false, gDesScelta);
    // Must come after the search box is filled, since Reset clears gCodScelto and gDesScelta,
    // which were read just above.
    Reset();
    // Reset has just lowered the flag. It is raised again so that text changes don't query the
    // database before the screen is in use; boxEntrato lowers it when the first search box is
    // entered.
    m_caricando = true;
}

GesProd::~GesProd()
{
    ChiudiMerci();
}

void GesProd::done(int r)
{
    // Accepting and rejecting a dialog both pass through done, so the flag drops on either way
    // out. The destructor repeats the call for a screen that is destroyed without being closed;
    // repeating it does no harm.
    ChiudiMerci();
    Schermata::done(r);
}

bool GesProd::apriTabellaProdotti()
{
    // Tries a minimal read until it succeeds or the user gives up, so a table that is busy for a
    // moment can be retried without reopening the screen. False makes the constructor mark the
    // screen as failed.
    for (;;) {
        EsitoDb e;
        gDbOperativo.Query(QStringLiteral("SELECT Codice FROM dati.TabProdotti LIMIT 1"), {}, &e);
        if (e) {
            m_apertoProdotti = true;
            return true;
        }
        if (MsgBox(e.errore, MbPulsanti::RetryCancel, MbIcona::Esclamazione,
                   QStringLiteral("ERRORE IN APERTURA ARCHIVIO PRODOTTI")) != MbRisposta::Retry)
            return false;
    }
}

void GesProd::ChiudiMerci()
{
    // There is no handle to release: the table is read query by query, and just the flag set by
    // apriTabellaProdotti is lowered.
    m_apertoProdotti = false;
}

void GesProd::Azione(qint16 modo)
{
    // 0 hands the chosen product back, 1 opens it for management. Values above 1 mean the same two
    // modes less 2, with the screen closing after one product: 3 becomes mode 1 with m_chiudiDopo
    // set, 2 becomes mode 0 with it set.
    m_modo = modo;
    m_chiudiDopo = false;
    if (modo > 1) {
        m_modo = modo - 2;
        m_chiudiDopo = true;
    }
    // Ticking the box from code would fire its toggled handler and refresh the buttons. The flag
    // is put back to its earlier value rather than to false, because the constructor leaves it
    // raised.
    const bool prima = m_caricando;
    m_caricando = true;
    Check1->setChecked(m_modo == 1);
    m_caricando = prima;
}

// ---- Building the controls ---------------------------------------------------------------

void GesProd::costruisciElenco()
{
    // The grid is made inside a callback, so that Picture1 can place it among its own controls.
    // Everything that uses TDBGrid2 has to come after the costruisci call, as does the placing of
    // Check1 in the panel's grid.
    Picture1 = new PannelloRicerca(this);
    Check1 = new QCheckBox(QStringLiteral("Gestione"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->installEventFilter(this);
    Picture1->costruisci(
        [this] {
            TDBGrid2 = new QTableWidget(0, 8, Picture1);
            TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
            TDBGrid2->setHorizontalHeaderLabels(
                {"CODICE", "DESCRIZIONE", "CATEGORIA", "Tipo", "Gruppo", "MON", "BC", "Colore"});
            TDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
            TDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
            TDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
            TDBGrid2->verticalHeader()->hide();
            TDBGrid2->setMinimumSize(PixelDaTwips(9000), PixelDaTwips(4000));
            // One line per product, and the eight columns inside the list's width.
            TDBGrid2->setWordWrap(false);
            // Widths in twips, 8625 in total, which stays within the minimum list width of 9000.
            const int larghezze[8] = {900, 2850, 1200, 600, 825, 675, 525, 1050};
            for (int c = 0; c < 8; ++c) TDBGrid2->setColumnWidth(c, PixelDaTwips(larghezze[c]));
            AdattaColonneGriglia(TDBGrid2);
            return TDBGrid2;
        },
        3);
    Picture1->griglia()->addWidget(Check1, 0, 2);
    Picture1->alEntrare = [this](QLineEdit* box) { boxEntrato(box); };
    // Muted while loading: prendiRiga writes the chosen code into the box, and a refill at that
    // moment would replace the very list the row was taken from.
    Picture1->alCambiare = [this](QLineEdit*) {
        if (!m_caricando) riempiLista();
    };
    // The button number is the action of cliccaRicerca: 0 hands back, 1 opens, 2 closes the
    // screen.
    Picture1->alComando = [this](int i) { cliccaRicerca(i); };

    for (QLineEdit* b : {Picture1->CodTab, Picture1->DescTab}) b->installEventFilter(this);
    TDBGrid2->installEventFilter(this);
    // Mouse presses in a table go to its viewport, and those on the titles to the header's
    // viewport, so a filter on the table alone would miss them.
    TDBGrid2->viewport()->installEventFilter(this);
    TDBGrid2->horizontalHeader()->viewport()->installEventFilter(this);
    connect(TDBGrid2, &QTableWidget::cellDoubleClicked, this, [this] { prendiRiga(); });
    // m_modo follows the tick and is what prendiRiga later passes on as the action. A change made
    // by Azione is skipped, as m_modo is already set there.
    connect(Check1, &QCheckBox::toggled, this, [this](bool su) {
        if (m_caricando) return;
        m_modo = su ? 1 : 0;
        aggiornaBottoni();
    });
}

void GesProd::costruisciProdotto()
{
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ColoraSfondo(Picture2, 192, 255, 192);
    // Numbered from 1 to match the box numbers used in kBox, in gNumErrore and in the messages of
    // controllaBox.
    for (int n = 1; n <= 20; ++n) {
        txt[n] = new QLineEdit(Picture2);
        Schermata::nomina(txt[n], QStringLiteral("txt"), n);
        txt[n]->setMaxLength(kBox[n].lunghezza);
        InstallaFiltro(txt[n], kBox[n].filtro == 0 ? FiltraTastoMaiuscolo
                               : kBox[n].filtro == 1 ? FiltraTastoCifre
                                                     : FiltraTastoDecimale);
        txt[n]->setFixedWidth(PixelDaTwips(120 * std::max(kBox[n].lunghezza, 2) + 240));
        txt[n]->installEventFilter(this);
        connect(txt[n], &QLineEdit::textEdited, this, [this, n] {
            if (!m_caricando) TabSeCampoPieno(txt[n]);
        });
    }
    // The purchase date and amount stay out of sight and can't be edited. apriProdotto still fills
    // them, but saving takes these values from m_caricato, not from the boxes.
    for (int n : {7, 8, 9, 10}) {
        txt[n]->setEnabled(false);
        txt[n]->setVisible(false);
    }
    ImpostaRicerca(txt[1], [this] { apriValute(); });
    Cod2 = new QLineEdit(Picture2);
    Cod2->setObjectName(QStringLiteral("Cod2"));
    // The code is the key of the product, so it can't be typed over. On a duplication the new one
    // is entered in TxtNC and copied here once it has passed its check.
    Cod2->setReadOnly(true);
    Cod2->setFocusPolicy(Qt::NoFocus);
    Des2 = new QLineEdit(Picture2);
    Des2->setObjectName(QStringLiteral("Des2"));
    TxtNC = new QLineEdit(Picture2);
    TxtNC->setObjectName(QStringLiteral("TxtNC"));
    InstallaFiltro(TxtNC, FiltraTastoMaiuscolo);
    TxtNC->installEventFilter(this);

    auto combo = [this](const char* nome) {
        auto* c = new QComboBox(Picture2);
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    Combo1 = combo("Combo1");
    Combo2 = combo("Combo2");
    Combo3 = combo("Combo3");
    cmbBuoniCattivi = combo("cmbBuoniCattivi");
    cmbIndici = combo("cmbIndici");
    cmbInvEff = combo("cmbInvEff");

    TDBGrid1 = new QTableWidget(0, 3, Picture2);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({"PROD", "CATEGORIA", "%"});
    TDBGrid1->verticalHeader()->hide();
    // The drop-down serves just the category column; the percentage keeps the standard editor. The
    // table is the delegate's parent and deletes it.
    TDBGrid1->setItemDelegateForColumn(1, new DelegatoCategorie(TDBGrid1));
    TDBGrid1->setMinimumHeight(PixelDaTwips(1500));
    TDBGrid1->installEventFilter(this);
    // cellChanged also fires when code changes an item, so each fill of the grid has to raise
    // m_caricando or it would be taken for an edit and stored.
    connect(TDBGrid1, &QTableWidget::cellChanged, this, [this](int r, int c) { rigaRipartizioneCambiata(r, c); });
    lbTot = new QLabel(Picture2);
    lbTot->setObjectName(QStringLiteral("lbTot"));
    lbFee = new QLabel(Picture2);
    lbFee->setObjectName(QStringLiteral("lbFee"));
    // 0 belongs to the issue date and 2 to the maturity date; apriCalendario turns them into the
    // first box of each date, 3 and 11.
    for (int i : {0, 2}) {
        cmdData[i] = new QPushButton(QStringLiteral(">"), Picture2);
        Schermata::nomina(cmdData[i], QStringLiteral("cmdData"), i);
        cmdData[i]->setAutoDefault(false);
        cmdData[i]->setFixedWidth(PixelDaTwips(300));
        connect(cmdData[i], &QPushButton::clicked, this, [this, i] { apriCalendario(i); });
    }
    const QString captions[4] = {kCaptionConferma, QStringLiteral("&USCITA"), QStringLiteral("&ELIMINA"), QStringLiteral("&DUPLICA")};
    auto* bottoni = new QHBoxLayout;
    // The order of the buttons from left to right. The number kept for each is still its own
    // index, which cliccaProdotto expects, so the row can be rearranged without touching the
    // actions.
    for (int i : {0, 3, 2, 1}) {
        CmdT[i] = new QPushButton(captions[i], Picture2);
        Schermata::nomina(CmdT[i], QStringLiteral("CmdT"), i);
        // Buttons in a dialog would otherwise answer to Enter by themselves, while on this screen
        // keyPreview uses Enter to move to the next control.
        CmdT[i]->setAutoDefault(false);
        bottoni->addWidget(CmdT[i]);
        connect(CmdT[i], &QPushButton::clicked, this, [this, i] { cliccaProdotto(i); });
    }

    auto etichetta = [this](const QString& t) { return new QLabel(t, Picture2); };
    auto riga = [](std::initializer_list<QWidget*> w) {
        auto* h = new QHBoxLayout;
        for (QWidget* x : w) h->addWidget(x);
        h->addStretch(1);
        return h;
    };
    auto* l = new QGridLayout(Picture2);
    auto* codici = new QGridLayout;
    codici->addWidget(Cod2, 0, 0);
    codici->addWidget(TxtNC, 0, 0);  // over the code
    l->addWidget(etichetta(QStringLiteral("Codice")), 0, 0);
    l->addLayout(codici, 0, 1, Qt::AlignLeft);
    l->addWidget(etichetta(QStringLiteral("Descrizione")), 1, 0);
    l->addWidget(Des2, 1, 1, Qt::AlignLeft);
    l->addWidget(etichetta(QStringLiteral("Categoria")), 2, 0);
    l->addLayout(riga({Combo1, etichetta(QStringLiteral("Gruppo")), Combo2}), 2, 1);
    l->addWidget(etichetta(QStringLiteral("Buoni/Cattivi ")), 3, 0);
    l->addLayout(riga({cmbBuoniCattivi, etichetta(QStringLiteral("Gestione Indici")), cmbIndici}), 3, 1);
    l->addWidget(etichetta(QStringLiteral("Valuta")), 4, 0);
    l->addLayout(riga({txt[1], etichetta(QStringLiteral("Codice ISIN")), txt[2]}), 4, 1);
    l->addWidget(etichetta(QStringLiteral("Emissione")), 5, 0);
    l->addLayout(riga({txt[3], txt[4], txt[5], cmdData[0], etichetta(QStringLiteral("prezzo")), txt[6], txt[7], txt[8],
                       txt[9], txt[10]}),
                 5, 1);
    l->addWidget(etichetta(QStringLiteral("Scadenza")), 6, 0);
    l->addLayout(riga({txt[11], txt[12], txt[13], cmdData[2], etichetta(QStringLiteral("prezzo")), txt[14]}), 6, 1);
    l->addWidget(etichetta(QStringLiteral("Periodicità")), 7, 0);
    l->addLayout(riga({txt[15], Combo3, etichetta(QStringLiteral("Tasso int.")), txt[16], etichetta(QStringLiteral("%")),
                       etichetta(QStringLiteral("Tassazione")), txt[17], etichetta(QStringLiteral("%"))}),
                 7, 1);
    l->addWidget(etichetta(QStringLiteral("Management Fee")), 8, 0);
    l->addLayout(riga({etichetta(QStringLiteral("Commiss. di gesione")), txt[18], etichetta(QStringLiteral("%")),
                       etichetta(QStringLiteral("di cui al promotore")), txt[19], etichetta(QStringLiteral("%  =")), lbFee}),
                 8, 1);
    l->addLayout(riga({etichetta(QStringLiteral("Sulle Spese o Commissioni")), txt[20], etichetta(QStringLiteral("%")),
                       etichetta(QStringLiteral("Esponi prezzo d'acquisto come Inv. Effettivo")), cmbInvEff}),
                 9, 1);
    l->addWidget(TDBGrid1, 10, 0, 1, 2);
    l->addLayout(riga({etichetta(QStringLiteral("Totale")), lbTot}), 11, 1);
    l->addLayout(bottoni, 12, 0, 1, 2);

    // Leave checks.
    for (int n : {1, 3, 4, 5, 11, 12, 13, 18, 19})
        registraControllo(txt[n], [this, n] { return controllaBox(n); });
    // The period is a pair, number in box 15 and unit in Combo3, so it is judged on leaving the
    // unit, when both have been given. conferma and elimina run the same check again.
    registraControllo(Combo3, [this] { return regolaPeriodo(); });
    registraControllo(TxtNC, [this] { return controllaNuovoCodice(); });
    // Returns true in every case: leaving the category can't be refused, it just brings the
    // matching class along.
    registraControllo(Combo1, [this] {
        categoriaLasciata();
        return true;
    });
}

void GesProd::riempiListe()
{
    // The first three combos after this one start with a blank entry at index 0.
    // prodottoDelPannello relies on it: above 0 is a real choice, 0 is blank, and -1 means a
    // stored value that the list lacks.
    CaricaComboBuoniCattivi(cmbBuoniCattivi);
    Combo1->clear();
    Combo1->addItem(QStringLiteral(" "));
    EsitoDb e;
    const QStringList categorie = CodiciCategorie(&e);
    // A failed read is reported and the filling goes on, so the form remains usable with whatever
    // entries were returned.
    if (!e)
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, QStringLiteral("ERRORE IN APERTURA TABELLA CATEGORIE"));
    Combo1->addItems(categorie);
    Combo2->clear();
    Combo2->addItem(QStringLiteral(" "));
    const QStringList gruppi = VociGruppi(&e);
    if (!e) MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, QStringLiteral("ERRORE IN APERTURA TABELLA GRUPPI"));
    Combo2->addItems(gruppi);
    Combo3->clear();
    // The index is stored as TipoPeriodo, so the order is fixed: 0 none, 1 days, 2 months, 3
    // years.
    Combo3->addItems({QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"), QStringLiteral("anni")});
    Combo3->setCurrentIndex(0);
    cmbInvEff->clear();
    cmbInvEff->addItems({QStringLiteral("No"), QStringLiteral("Si")});
    // Here "Si" comes first, the reverse of cmbInvEff, because the index is stored in NoIndici: 0
    // means the indices are managed, 1 that they are not.
    cmbIndici->clear();
    cmbIndici->addItems({QStringLiteral("Si"), QStringLiteral("No")});
}

// ---- Screen events -------------------------------------------------------------------------

void GesProd::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // A dialog gets a show event each time it reappears. Position and first focus are set just
    // once, so the window isn't moved back under the menu.
    if (m_posizionata || m_fallito) return;
    m_posizionata = true;
    PosizionaSottoMenu(this);
    m_esistente = true;
    Picture1->entraNelBox(Picture1->boxVisibile());
}

void GesProd::attivata()
{
    m_esistente = true;
}

bool GesProd::keyPreview(QKeyEvent* e)
{
    // Returning true uses up the Enter key. In the list it takes the current row, in the split
    // grid it is left to the cell editor, and elsewhere it moves the focus on, which makes the
    // leave checks run as Tab would.
    if (!TastoInvio(e)) return false;
    QWidget* f = QApplication::focusWidget();
    if (Picture1->listaAttiva() && f == TDBGrid2) {
        prendiRiga();
        return true;
    }
    // In the split grid Enter commits the cell being edited.
    if (f && (f == TDBGrid1 || TDBGrid1->isAncestorOf(f))) return false;
    focusNextChild();
    return true;
}

bool GesProd::eventFilter(QObject* o, QEvent* e)
{
    PannelloRicerca* p = Picture1;
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Focus coming back from another window or a closed popup isn't a fresh entry. Without
        // this test, closing a message box or a drop-down would refill the list or reselect the
        // text of a box.
        const bool ritorno = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
        if (o == p->CodTab || o == p->DescTab) {
            // The first arrival counts whatever its reason, since a window that has just opened
            // may give the focus with the same reason as a return. m_entrata, set by boxEntrato,
            // marks that this has happened.
            if (!(m_entrata && ritorno)) boxEntrato(static_cast<QLineEdit*>(o));
        } else if (o == TDBGrid2 && !ritorno) {
            p->listaEntrata();
        } else if (o == TDBGrid1 && !ritorno) {
            m_rigaRifiutata = false;
        } else if (!ritorno && !controlloSaltato()) {
            for (int n = 1; n <= 20; ++n)
                if (o == txt[n]) {
                    // Entering a box other than the failed one drops the pending error, so checks
                    // work normally again. Entering the failed box keeps its number until its own
                    // check passes.
                    if (gNumErrore != n) gNumErrore = 0;
                    SelezionaTesto(txt[n]);
                }
        }
    } else if (tipo == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            if (o == p->CodTab || o == p->DescTab) {
                // Any command pressed, or the list by any means, keeps the search as it is.
                QWidget* nuovo = QApplication::focusWidget();
                const bool versoComando = fe->reason() == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(nuovo);
                if (!versoComando && nuovo != TDBGrid2 && !p->listaAttiva()) boxLasciato(static_cast<QLineEdit*>(o));
            } else if (o == TDBGrid2) {
                p->impostaListaAttiva(false);
                p->listaLasciata();
            } else if (o == TDBGrid1 && !m_rigaRifiutata) {
                caricaRipartizione();
            }
        }
    } else if (tipo == QEvent::MouseButtonPress) {
        if (o == TDBGrid2->viewport()) p->impostaListaAttiva(true);
        if (o == TDBGrid2->horizontalHeader()->viewport()) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int c = TDBGrid2->horizontalHeader()->logicalIndexAt(me->position().toPoint());
            p->impostaListaAttiva(true);
            // The left button sorts ascending, any other descending. A press to the right of the
            // last title has no column (-1) and sorts by column 0. The event stops here, so the
            // header doesn't act on it as well.
            ordina(c < 0 ? 0 : c, me->button() != Qt::LeftButton);
            return true;
        }
    } else if (tipo == QEvent::KeyPress && o == TDBGrid1) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Deletes a split when the grid itself has the focus. While a cell is being edited the key
        // goes to the editor and removes a character as usual.
        if (ke->key() == Qt::Key_Delete) {
            eliminaRigaRipartizione();
            return true;
        }
    }
    return Schermata::eventFilter(o, e);
}

// ---- List panel ------------------------------------------------------------------------------

void GesProd::boxEntrato(QLineEdit* box)
{
    // Focus that reaches a search box while the form is in front is ignored; otherwise the list
    // would be refilled behind it. Before the window is shown nothing is visible yet, and the
    // entry is accepted.
    if (!Picture1->isVisible() && isVisible()) return;
    m_entrata = true;
    Picture1->impostaListaAttiva(false);
    const bool codice = box == Picture1->CodTab;
    Picture1->mostra(codice);
    // Ends the loading state left by the constructor. From here on, typing refills the list.
    m_caricando = false;
    SelezionaTesto(box);
    riempiLista();
    // With closing after one product, a code that was passed in opens its product without a click.
    // This must follow riempiLista, whose button update drops m_chiudiDopo when the search finds
    // nothing or several products.
    if (m_chiudiDopo && codice) cliccaRicerca(1);
}

void GesProd::boxLasciato(QLineEdit* box)
{
    // A search box left empty gives way to the other one, so the user can pass from code to
    // description and back. One that holds text stays, as do cases where the focus goes to the
    // list.
    if (controlloSaltato() || Picture1->listaAttiva() || !Picture1->isVisible()) return;
    if (!box->text().trimmed().isEmpty()) return;
    Picture1->scambiaBox(box);
}

void GesProd::riempiLista()
{
    EsitoDb e;
    // The query does the sorting, so row r of the grid stays row r of the result, which the
    // colouring below needs. On failure the previous list remains on view.
    const QList<RigaElencoProdotti> righe = ElencoProdotti(Picture1->boxVisibile()->text(), Picture1->perCodice(), m_colonna, m_discendente, &e);
    if (!e) {
        erroreDb(e);
        return;
    }
    QList<QStringList> testi;
    for (const RigaElencoProdotti& p : righe)
        testi.append({p.Codice, p.Descrizione, p.Categoria, p.Tipo, p.Gruppo, p.Moneta, p.BuoniCattivi, p.Colore.toString()});
    TDBGrid2->setRowCount(0);
    RiempiGriglia(TDBGrid2, testi);
    // A row whose colour column holds a number is written in that colour.
    for (int r = 0; r < testi.size(); ++r) {
        double colore = 0;
        // Products with a blank or non-numeric colour keep the normal text colour.
        if (!TestoNumerico(testi[r][7], &colore)) continue;
        for (int c = 0; c < 8; ++c) TDBGrid2->item(r, c)->setForeground(coloreDaNumero(qint64(colore)));
    }
    aggiornaBottoni();
}

// Called after each refill, as the number of products found decides what can be done next. It also
// settles m_chiudiDopo: the flag survives when one product is the answer and falls when there is
// none or a choice is needed, so that the screen doesn't close by itself.
void GesProd::aggiornaBottoni()
{
    Check1->hide();
    m_esistente = true;
    QPushButton* conferma = Picture1->cmdRt[0];
    switch (Picture1->aggiornaBottoni()) {
    case PannelloRicerca::Bottoni::Nessuno:
        m_chiudiDopo = false;
        break;
    case PannelloRicerca::Bottoni::Inserisci:
        m_chiudiDopo = false;
        // The code written isn't in the archive, so going on would create a product.
        m_esistente = false;
        break;
    case PannelloRicerca::Bottoni::Gestisci:
        // In management the one product found is opened, not handed back.
        conferma->setText(kCaptionConferma);
        if (Check1->isChecked()) {
            conferma->hide();
            Check1->show();
        }
        break;
    case PannelloRicerca::Bottoni::Seleziona:
        // With two or more rows the user has to pick one. With a single row nothing changes here,
        // and boxEntrato may go straight on to open it.
        if (TDBGrid2->rowCount() > 1) {
            m_chiudiDopo = false;
            Check1->show();
        }
        break;
    }
}

void GesProd::ordina(int colonna, bool discendente)
{
    // Kept in members so that the refills caused by typing hold the order last chosen.
    m_colonna = colonna;
    m_discendente = discendente;
    riempiLista();
}

void GesProd::prendiRiga()
{
    const int r = TDBGrid2->currentRow();
    if (r < 0 || !TDBGrid2->item(r, 0)) return;
    const QString codice = TDBGrid2->item(r, 0)->text().trimmed();
    // The code goes into the search box with the change handler muted, so the list and its current
    // row are still there when cliccaRicerca reads the key from them.
    m_caricando = true;
    Picture1->mostraBox(true, codice);
    m_caricando = false;
    gCodScelto = codice;
    // The mode doubles as the button number: 0 takes the path that hands the product back, 1 the
    // path that opens it.
    cliccaRicerca(m_modo);
}

void GesProd::cliccaRicerca(int indice)
{
    gCodScelto.clear();
    gDesScelta.clear();
    gCodScelto = Picture1->codiceScritto();
    // Closing leaves the typed code in gCodScelto with an empty description; the rejected result
    // tells the opener that nothing was chosen.
    if (indice == 2) {
        reject();
        return;
    }
    // While the button asks for a selection, pressing it moves into the list instead of opening
    // anything.
    if (indice == 1 && Picture1->cmdRt[1]->text() == kCaptionSeleziona) {
        TDBGrid2->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString k;
    // The row chosen wins over the typed text. With no current row, currentRow is -1 and max turns
    // it into 0, the first row; an empty list gives -1 and the typed code is used instead.
    const int r = TDBGrid2->rowCount() > 0 ? std::max(0, TDBGrid2->currentRow()) : -1;
    if (r >= 0 && TDBGrid2->item(r, 0)) k = TDBGrid2->item(r, 0)->text().trimmed();
    if (k.isEmpty()) k = Picture1->CodTab->text().trimmed();
    gCodTrovato.clear();
    gDesTrovata.clear();
    const std::optional<Prodotto> p = LeggiProdotto(k);
    if (p) {
        gCodTrovato = p->Codice;
        gDesTrovata = p->Descrizione;
    }
    // A product found is returned with its stored spelling, an unknown one as typed and with no
    // description. With action 1 the unknown code goes on to apriProdotto as a new product.
    gCodScelto = p ? p->Codice : k;
    gDesScelta = gDesTrovata;
    if (indice == 0) {
        accept();
        return;
    }
    apriProdotto(k, p.has_value());
}

// ---- Product panel ---------------------------------------------------------------------------

void GesProd::Reset()
{
    // Empties the form and the shared choice between one product and the next. It ends with
    // m_caricando lowered whatever it was before, so a caller that still needs the flag must raise
    // it again.
    m_caricando = true;
    gNumErrore = 0;
    gCodScelto.clear();
    gDesScelta.clear();
    m_nuovoCodiceValido = false;
    m_origine.clear();
    for (int n = 1; n <= 20; ++n) txt[n]->clear();
    cmbInvEff->setCurrentIndex(0);
    TDBGrid1->setRowCount(0);
    m_totale.reset();
    lbTot->clear();
    m_caricando = false;
}

void GesProd::apriProdotto(const QString& codice, bool esistente)
{
    // Raised for the whole fill, so that neither the grid nor the other handlers take the loaded
    // values for edits. Everything is cleared first because a new product skips the block that
    // reads the record.
    m_caricando = true;
    gCodTrovato.clear();
    gDesTrovata.clear();
    m_categoria.clear();
    m_gruppo = QStringLiteral(" ");
    m_classe = 0;
    m_noIndici = 0;
    m_dataCambi = 0;
    // Holds the record as read, for the fields that the form doesn't offer. Emptied first so that
    // a new product doesn't inherit the purchase data of the one opened before.
    m_caricato = Prodotto{};
    for (int n = 1; n <= 20; ++n) txt[n]->clear();
    Combo3->setCurrentIndex(0);
    cmbInvEff->setCurrentIndex(0);
    const std::optional<Prodotto> p = esistente ? LeggiProdotto(codice) : std::nullopt;
    if (p) {
        m_caricato = *p;
        gCodTrovato = p->Codice;
        gDesTrovata = p->Descrizione;
        m_categoria = TestoDaCampo(p->Categoria);
        m_gruppo = TestoDaCampo(p->Gruppo);
        txt[1]->setText(TestoDaCampo(p->Moneta).trimmed());
        txt[2]->setText(TestoDaCampo(p->ISIN).trimmed());
        auto date = [this](int data, int primo) {
            // Zero means no date: the three boxes stay blank instead of showing a day.
            if (data == 0) return;
            const TestiData t = TestiDaData(data);
            txt[primo]->setText(t.giorno);
            txt[primo + 1]->setText(t.mese);
            txt[primo + 2]->setText(t.anno);
        };
        date(p->EmissioneDat, 3);
        date(p->AcquistoDat, 7);
        date(p->ScadenzaDat, 11);
        // The maturity date is what apriValute passes to the currency screen as its date.
        m_dataCambi = p->ScadenzaDat;
        const std::pair<int, double> numeri[] = {{6, p->EmissioneImp}, {10, p->AcquistoImp}, {14, p->ScadenzaImp},
                                                 {15, double(p->Periodo)}, {16, p->Tasso}, {17, p->Tassazione},
                                                 {18, p->Perc1}, {19, p->Perc2}, {20, p->PercSpese}};
        for (const auto& [n, v] : numeri) txt[n]->setText(TestoDelValore(QVariant(v)));
        txt[15]->setText(QString::number(p->Periodo));
        // Stored numbers outside the list are brought to the nearest entry: a 7 selects index 3.
        // The next save then writes the index shown.
        Combo3->setCurrentIndex(std::clamp(p->TipoPeriodo, 0, 3));
        cmbInvEff->setCurrentIndex(std::clamp(p->AcqInvEff, 0, 1));
        m_classe = InteroDaValore(p->BuoniCattivi);
        m_noIndici = p->NoIndici;
    }
    // The stored spelling for an existing product, the typed code for a new one. It stays fixed
    // while the form is open and serves the split rows and the return to the opener.
    m_codAperto = p ? gCodTrovato : codice;
    m_desAperto = gDesTrovata;
    gCodScelto = m_codAperto;
    gDesScelta = m_desAperto;
    Picture1->hide();
    Cod2->setText(m_codAperto);
    Des2->setText(m_desAperto);
    // Lists: the blank entry for a blank category, none for one missing from the list.
    if (m_categoria.trimmed().isEmpty())
        Combo1->setCurrentIndex(0);
    else
        Combo1->setCurrentIndex(Combo1->findText(m_categoria.trimmed(), Qt::MatchFixedString));
    // A group missing from the list shows none, like the category, and is kept on save.
    int gruppo = m_gruppo.trimmed().isEmpty() ? 0 : -1;
    // Products keep just the first letter of the group, so entries are compared by that letter,
    // ignoring case. The search starts at 1 to skip the blank entry; with no match the index stays
    // -1.
    if (gruppo < 0)
        for (int i = 1; i < Combo2->count(); ++i)
            if (Combo2->itemText(i).left(1).compare(m_gruppo.left(1), Qt::CaseInsensitive) == 0) {
                gruppo = i;
                break;
            }
    Combo2->setCurrentIndex(gruppo);
    cmbBuoniCattivi->setCurrentIndex(std::clamp(m_classe, 0, 9));
    cmbIndici->setCurrentIndex(std::clamp(m_noIndici, 0, 1));
    aggiornaCompenso();
    Picture2->show();
    // Comes after Cod2 and m_codAperto are set, since codiceRipartizione reads both to know whose
    // rows to load.
    caricaRipartizione();
    // A product not yet stored can be neither deleted nor duplicated.
    CmdT[2]->setVisible(p.has_value());
    CmdT[3]->setVisible(p.has_value());
    TxtNC->hide();
    m_caricando = false;
    m_esistente = p.has_value();
    Des2->setFocus(Qt::OtherFocusReason);
}

QString GesProd::codiceRipartizione() const
{
    // Uses the code that was opened, not the text of Cod2: during a duplication Cod2 already shows
    // the new code while the rows in the grid still belong to the source. A blank Cod2 means that
    // no product is open, and gives no rows.
    return Cod2->text().trimmed().isEmpty() ? QString() : m_codAperto.trimmed();
}

void GesProd::caricaRipartizione()
{
    const bool prima = m_caricando;
    m_caricando = true;
    const QString codice = codiceRipartizione();
    const QList<RigaRipartizione> righe = codice.isEmpty() ? QList<RigaRipartizione>{} : RigheRipartizione(codice);
    TDBGrid1->setRowCount(0);
    // One blank row is added for a new category: three splits give four rows. Without a product
    // there is no row at all, so nothing can be entered.
    TDBGrid1->setRowCount(int(righe.size()) + (codice.isEmpty() ? 0 : 1));
    for (int r = 0; r < TDBGrid1->rowCount(); ++r) {
        const bool nuova = r == righe.size();
        auto* prod = new QTableWidgetItem(nuova ? QString() : codice);
        prod->setFlags(prod->flags() & ~Qt::ItemIsEditable);
        auto* cat = new QTableWidgetItem(nuova ? QString() : righe[r].categoria);
        // In a stored row just the percentage can change, in the blank row just the category. The
        // category identifies the stored split, so to change it the row is deleted and entered
        // again.
        if (!nuova) cat->setFlags(cat->flags() & ~Qt::ItemIsEditable);
        auto* perc = new QTableWidgetItem(nuova ? QString() : TestoDelValore(QVariant(righe[r].percentuale)));
        if (nuova) perc->setFlags(perc->flags() & ~Qt::ItemIsEditable);
        TDBGrid1->setItem(r, 0, prod);
        TDBGrid1->setItem(r, 1, cat);
        TDBGrid1->setItem(r, 2, perc);
    }
    aggiornaTotale();
    m_caricando = prima;
}

void GesProd::aggiornaTotale()
{
    // Read from the stored rows, not added up from the grid, so it matches what was really saved.
    // With no total the label is blank and conferma counts it as 0.
    m_totale = TotaleRipartizione(codiceRipartizione());
    lbTot->setText(m_totale ? FormattaNumero(*m_totale, QStringLiteral("#0.00")) : QString());
}

void GesProd::aggiornaCompenso()
{
    const double fee = CompensoPromotore(ValoreNumerico(txt[18]->text()), ValoreNumerico(txt[19]->text()));
    lbFee->setText(FormattaNumero(fee, QStringLiteral("#0.000")));
}

void GesProd::rigaRipartizioneCambiata(int riga, int colonna)
{
    // Fills of the grid stop here; past this point the change comes from the user, and it is
    // written at once. The last row is the blank one, whose position tells an insertion from an
    // update.
    if (m_caricando) return;
    const QString codice = codiceRipartizione();
    const bool nuova = riga == TDBGrid1->rowCount() - 1;
    QTableWidgetItem* cat = TDBGrid1->item(riga, 1);
    if (!cat) return;
    EsitoDb r;
    if (nuova && colonna == 1) {
        const QString categoria = cat->text().trimmed();
        if (categoria.isEmpty()) return;
        // Any category of the list, class 9 too; the drop-down only offers the others.
        if (Combo1->findText(categoria, Qt::MatchFixedString) <= 0) {
            // Both -1 (not in the list) and 0 (the blank entry) are refused.
            m_rigaRifiutata = true;
            MsgBox(QStringLiteral("CATEGORIA INESISTENTE"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
            const bool prima = m_caricando;
            // Clearing the cell raises cellChanged again, and this keeps the handler from running
            // a second time inside itself.
            m_caricando = true;
            cat->setText(QString());
            m_caricando = prima;
            return;
        }
        m_rigaRifiutata = false;
        // Stores the spelling of the list, as the comparison ignored case. The new split takes
        // what is missing to 100: with 60 already shared out it gets 40, as the first one it gets
        // 100.
        r = SalvaRigaRipartizione(codice, Combo1->itemText(Combo1->findText(categoria, Qt::MatchFixedString)),
                                  100.0 - m_totale.value_or(0));
    } else if (!nuova && colonna == 2) {
        r = SalvaRigaRipartizione(codice, cat->text().trimmed(), ValoreNumerico(TDBGrid1->item(riga, 2)->text()));
    } else {
        return;
    }
    // After an error the reload still takes place, so the grid goes back to what is stored instead
    // of showing a value that wasn't saved.
    if (!r) erroreDb(r);
    // Reloading from inside the item's own signal would delete it under the view.
    QMetaObject::invokeMethod(this, [this] { caricaRipartizione(); }, Qt::QueuedConnection);
}

void GesProd::eliminaRigaRipartizione()
{
    const int riga = TDBGrid1->currentRow();
    // The last row is the blank one and has nothing stored to delete. With no rows, or none
    // current, currentRow is -1 and the method stops as well.
    if (riga < 0 || riga >= TDBGrid1->rowCount() - 1) return;
    const EsitoDb r = EliminaRigaRipartizione(codiceRipartizione(), TDBGrid1->item(riga, 1)->text().trimmed());
    if (!r) erroreDb(r);
    caricaRipartizione();
}

bool GesProd::controllaBox(int n)
{
    // True lets the focus go. While another box holds an error, this one isn't checked, so sending
    // the user back to the failed box doesn't set off a second message on the way.
    if (gNumErrore > 0 && gNumErrore != n) return true;
    m_caricando = true;
    int errore = 0;
    if (n == 1) {
        const QString t = txt[1]->text().trimmed();
        if (t.isEmpty()) txt[1]->setText(gValutaBase);
        // A blank box takes the base currency. t still holds the empty text as typed, so the
        // filled-in code goes through the lookup too; a typed base currency skips it.
        if (t.compare(gValutaBase, Qt::CaseInsensitive) != 0 && !EsisteValuta(txt[1]->text().trimmed())) errore = 1;
    } else if (n == 3 || n == 11) {
        // Just the upper limit is tested here, and a blank day passes. 31 with month 02 gets
        // through both boxes and is judged as a whole date on leaving the year.
        if (cifreIniziali(txt[n]->text()) > 31) errore = n;
    } else if (n == 4 || n == 12) {
        if (cifreIniziali(txt[n]->text()) > 12) errore = n;
    } else if (n == 5 || n == 13) {
        const TestiData d{txt[n - 2]->text(), txt[n - 1]->text(), txt[n]->text()};
        const QString s = d.giorno.trimmed() + QLatin1Char('/') + d.mese.trimmed() + QLatin1Char('/') + d.anno.trimmed();
        // Three blank boxes, or 00/00/0000, are accepted as no date. Anything else has to convert
        // to a date, where 0 stands for failure.
        if (s != QStringLiteral("//") && s != QStringLiteral("00/00/0000") && DataDaTesti(d) == 0) errore = n;
    } else if (n == 18 || n == 19) {
        aggiornaCompenso();
    }
    m_caricando = false;
    if (errore == 0) {
        gNumErrore = 0;
        return true;
    }
    static const QHash<int, QString> messaggi{
        {1, QStringLiteral("VALUTA INESISTENTE")},       {3, QStringLiteral("GIORNO EMISSIONE ERRATO")},
        {4, QStringLiteral("MESE EMISSIONE ERRATO")},    {5, QStringLiteral("DATA EMISSIONE ERRATA")},
        {11, QStringLiteral("GIORNO SCADENZA ERRATO")},  {12, QStringLiteral("MESE SCADENZA ERRATO")},
        {13, QStringLiteral("DATA SCADENZA ERRATA")}};
    MsgBox(messaggi.value(errore), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(errore));
    // A wrong date is corrected from its day, so error 5 sends the focus to box 3 and error 13 to
    // box 11. gNumErrore takes that target, not the year, because it is the day's own check that
    // must run and clear it.
    const int dove = errore == 5 ? 3 : errore == 13 ? 11 : errore;
    gNumErrore = dove;
    rimandaFocus(txt[dove]);
    return false;
}

bool GesProd::controllaNuovoCodice()
{
    // Outside a duplication TxtNC is hidden and there is nothing to check.
    if (!TxtNC->isVisible()) return true;
    const QString nuovo = TxtNC->text().trimmed();
    QString messaggio;
    if (nuovo.isEmpty())
        messaggio = QStringLiteral("INDICARE IL NUOVO CODICE");
    else if (LeggiProdotto(nuovo))
        messaggio = QStringLiteral("NUOVO CODICE GIA' ESISTENTE");
    if (!messaggio.isEmpty()) {
        m_nuovoCodiceValido = false;
        MsgBox(messaggio, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        rimandaFocus(TxtNC);
        return false;
    }
    // conferma skips a second lookup once this is set. The accepted code moves into Cod2, from
    // which prodottoDelPannello takes the key to save.
    m_nuovoCodiceValido = true;
    Cod2->setText(nuovo);
    return true;
}

bool GesProd::regolaPeriodo()
{
    gNumErrore = 0;
    bool suCombo = false;
    const QString m = RegolaPeriodo(cifreIniziali(txt[15]->text()), Combo3->currentIndex(), Combo3->currentText(), &suCombo);
    if (m.isEmpty()) return true;
    // 9 is none of the boxes registered with controllaBox, so while it stands they all let the
    // focus go and the user can reach the period without further messages.
    gNumErrore = 9;
    MsgBox(m, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
    QWidget* dove = suCombo ? static_cast<QWidget*>(Combo3) : txt[15];
    rimandaFocus(dove);
    dove->setFocus(Qt::OtherFocusReason);
    return false;
}

void GesProd::categoriaLasciata()
{
    if (m_caricando || Combo1->currentText().trimmed().isEmpty()) return;
    // The class of the category replaces the one shown, and can then be changed by hand. A
    // category without a known class leaves the present choice alone.
    if (const auto classe = ClasseCategoria(Combo1->currentText().trimmed()))
        cmbBuoniCattivi->setCurrentIndex(std::clamp(*classe, 0, 9));
}

void GesProd::apriValute()
{
    // Cleared first, so that a blank value on return means nothing was picked and box 1 is left as
    // it was.
    gCodScelto.clear();
    gModoCambi = 3;
    gDataIndice = m_dataCambi;
    // With the number of the currency box set, controllaBox lets the other boxes go while the
    // currency screen takes the focus. It is set back to 0 at the end.
    gNumErrore = 1;
    saltaControllo();
    {
        // Deleted here even though it has a parent, or one screen per call would pile up until
        // this one closes. The choice comes back in a global, so it outlives the dialog.
        auto* d = new GesCambi(this);
        if (!d->caricamentoFallito()) MostraModale(d);
        delete d;
    }
    if (!gCodScelto.trimmed().isEmpty()) txt[1]->setText(gCodScelto.trimmed());
    gNumErrore = 0;
}

void GesProd::apriCalendario(int indice)
{
    const int primo = indice == 0 ? 3 : 11;
    int data = DataDaTesti({txt[primo]->text(), txt[primo + 1]->text(), txt[primo + 2]->text()});
    // With blank boxes or a date that doesn't convert, the calendar opens on today.
    if (data == 0) data = DataOle(Oggi());
    gPeriodo = -99;
    // Carries the date both ways: the starting day in, the choice out. Zero or less on return
    // leaves the boxes untouched.
    gDataCalendario = data;
    {
        auto* d = new Datario(this);
        MostraModale(d);
        delete d;
    }
    if (gDataCalendario <= 0) return;
    m_caricando = true;
    const TestiData t = TestiDaData(gDataCalendario);
    txt[primo]->setText(t.giorno);
    txt[primo + 1]->setText(t.mese);
    txt[primo + 2]->setText(t.anno);
    m_caricando = false;
}

// ---- Actions of the panel --------------------------------------------------------------------

void GesProd::cliccaProdotto(int indice)
{
    switch (indice) {
    case 0: conferma(); break;
    case 1: fineAzione(); break;
    case 2: elimina(); break;
    case 3: duplica(); break;
    }
}

// Turns the form into a record without changing anything, so it can be called before it is known
// whether the save will be accepted. Boxes are converted, not checked: a blank number or date
// becomes whatever the conversion gives for empty text.
Prodotto GesProd::prodottoDelPannello() const
{
    auto data = [this](int primo) {
        return DataDaTesti({txt[primo]->text(), txt[primo + 1]->text(), txt[primo + 2]->text()});
    };
    auto num = [this](int n) { return ValoreNumerico(txt[n]->text()); };
    Prodotto p;
    p.Codice = Cod2->text().trimmed();
    p.Descrizione = Des2->text();
    // A category or group the lists lack (none shown) stays as stored, not blanked by the save.
    p.Categoria = Combo1->currentIndex() > 0    ? Combo1->currentText()
                  : Combo1->currentIndex() < 0 ? m_categoria
                                               : QStringLiteral(" ");
    // Just the first letter of the entry is the group code; apriProdotto finds the entry again by
    // that letter.
    p.Gruppo = Combo2->currentIndex() > 0    ? Combo2->currentText().left(1)
               : Combo2->currentIndex() < 0 ? m_gruppo.left(1)
                                            : QStringLiteral(" ");
    p.Moneta = txt[1]->text().trimmed();
    p.ISIN = txt[2]->text();
    p.Periodo = cifreIniziali(txt[15]->text());
    p.TipoPeriodo = std::max(0, Combo3->currentIndex());
    p.AcqInvEff = std::max(0, cmbInvEff->currentIndex());
    // The class is kept as text: index 3 is stored as "3".
    p.BuoniCattivi = QString::number(std::max(0, cmbBuoniCattivi->currentIndex()));
    p.NoIndici = std::max(0, cmbIndici->currentIndex());
    p.EmissioneDat = data(3);
    p.EmissioneImp = num(6);
    // Not on the screen: kept as loaded.
    p.AcquistoDat = m_caricato.AcquistoDat;
    p.AcquistoImp = m_caricato.AcquistoImp;
    p.ScadenzaDat = data(11);
    p.ScadenzaImp = num(14);
    p.Tasso = num(16);
    p.Tassazione = num(17);
    p.Perc1 = num(18);
    p.Perc2 = num(19);
    p.PercSpese = num(20);
    return p;
}

void GesProd::conferma()
{
    // Covers a new code that hasn't passed its check yet, such as when the focus hasn't left
    // TxtNC.
    if (TxtNC->isVisible() && !m_nuovoCodiceValido) {
        if (!controllaNuovoCodice()) {
            TxtNC->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!regolaPeriodo()) return;
    // Lets queued work run first. A split just edited leaves a queued reload behind, and it is
    // that reload which brings m_totale up to date for the test below.
    QApplication::processEvents();
    // Rounded to two decimals so that tiny remainders of the sum don't count. No split, or a total
    // of 0, passes; three rows of 33.33 give 99.99 and bring up the question, which the user may
    // accept and save all the same.
    const double t = m_totale ? Arrotonda(*m_totale, 2) : 0.0;
    if (t != 0 && t != 100) {
        if (MsgBox(QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 100%"), MbPulsanti::OkCancel, MbIcona::Domanda,
                   QStringLiteral("RIPARTUZIONE ERRATA")) != MbRisposta::Ok)
            return;
    }
    const Prodotto p = prodottoDelPannello();
    const bool duplicato = TxtNC->isVisible();
    // The source code is passed just for a duplication; for a normal save it is empty. The result
    // can carry a refusal with its own text or a database error, and both leave the form open as
    // typed.
    const EsitoSalvataggioProdotto e = SalvaProdotto(p, gValutaBase, duplicato ? m_origine : QString());
    if (!e.rifiuto.isEmpty()) {
        MsgBox(e.rifiuto, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        return;
    }
    if (!e.db) {
        // Nothing was stored: say why and keep the panel as typed.
        erroreDb(e.db);
        return;
    }
    // Set after a successful save, so the opener knows that it has to read its data again.
    gDatiVariati = true;
    // A blank Cod2 makes codiceRipartizione return nothing, so a split reload that arrives later
    // finds no product and leaves the grid empty.
    Cod2->clear();
    Des2->clear();
    fineAzione();
}

void GesProd::duplica()
{
    // The source is remembered before the new code can replace it in Cod2. The other boxes keep
    // their values and become the starting point of the copy.
    m_origine = Cod2->text().trimmed();
    // A code accepted in an earlier attempt must not count for this one.
    m_nuovoCodiceValido = false;
    TxtNC->clear();
    TxtNC->show();
    TxtNC->raise();
    TxtNC->setFocus(Qt::OtherFocusReason);
}

void GesProd::elimina()
{
    if (!regolaPeriodo()) return;
    const QString codice = Cod2->text().trimmed();
    // The questions are put just for a product that is in the archive; one that has gone in the
    // meantime simply closes the form.
    if (LeggiProdotto(codice)) {
        const MbRisposta primo = MsgBox(QStringLiteral("ELIMINO IL CODICE ") + codice + QStringLiteral(" ?"), MbPulsanti::YesNo,
                                        MbIcona::Esclamazione, QStringLiteral("ELIMINAZIONE RECORD"), 2);
        gRisposta = int(primo);
        if (primo == MbRisposta::Yes) {
            gMessaggio = QStringLiteral("CONFERMI LA CANCELLAZIONE DEI SUOI MANDATI  ") + QStringLiteral("E DEI LORO MOVIMENTI?");
            gRisposta = int(MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -CANCELLAZIONE"))));
            // Both questions need a Yes. The second one warns that mandates and their movements
            // are involved too.
            if (gRisposta == int(MbRisposta::Yes)) {
                const EsitoDb r = EliminaProdotto(codice);
                if (!r)
                    MsgBox(QStringLiteral("ERRORE IN CANCELLAZIONE: non cancello") + QStringLiteral("\n") + r.errore,
                           MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
                else
                    gDatiVariati = true;
            }
        }
    }
    // Reached after a deletion, a No or an error alike: in each case the form closes.
    Cod2->clear();
    Des2->clear();
    fineAzione();
}

// Common end of saving, deleting and leaving. With m_chiudiDopo the screen closes as accepted and
// returns the product that was opened; otherwise the form is emptied and the search comes back.
void GesProd::fineAzione()
{
    if (m_chiudiDopo) {
        gCodScelto = m_codAperto;
        gDesScelta = m_desAperto;
        accept();
        return;
    }
    TxtNC->hide();
    Reset();
    Picture2->hide();
    // Has to come before entering the search box, because boxEntrato ignores the focus while
    // Picture1 is hidden, and it is boxEntrato that refills the list after a change.
    Picture1->show();
    Picture1->entraNelBox(Picture1->boxVisibile());
}
