/*
 * Runs the dialog that sets up the export: a grid of products and a grid of categories with their
 * target rows, plus eleven text boxes and a check box of settings. Grid edits are stored line by
 * line as itemChanged arrives, while the boxes are written together by salvaChiavi from either
 * button. A rowid of 0 in the first cell marks the line where a new entry is typed. m_caricando
 * must be true whenever code changes cells, because itemChanged fires for those changes too and
 * would start a save. Clicking a grid header changes the stored order and reloads that grid.
 */
#include "situation/ui/ProdExpo.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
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

// Kept on the first cell of each line; it ties the line to its stored row, and 0 means not stored
// yet.
constexpr int kRuoloRowid = Qt::UserRole + 1;
// The text of the cell as stored, put back when a typed value is refused.
constexpr int kRuoloSalvato = Qt::UserRole + 2;
// Product grid columns.
constexpr int kPCodice = 0, kPDescrizione = 1, kPRiga = 2, kPColonna = 3;

// Returns a reference to one shared function object, created on first use with Qt's file dialog,
// so that impostaSceltaFile can replace it for all instances.
ProdExpo::SceltaFile& sceltaFile()
{
    static ProdExpo::SceltaFile f = [](QWidget* padre, const QString& titolo, const QString& filtro,
                                       const QString& cartella) {
        return QFileDialog::getOpenFileName(padre, titolo, cartella, filtro, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    return f;
}

// The code columns choose from a drop-down list; the row columns take digits only.
class DelegatoProdExpo : public QStyledItemDelegate {
public:
    // prodotti selects which codes the drop-down offers and whether choosing one also fills in the
    // description.
    DelegatoProdExpo(QObject* padre, bool prodotti) : QStyledItemDelegate(padre), m_prodotti(prodotti) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // Here column 0 is the code and the others are numbers of at most three digits, so up to
        // 999. The product description never gets here, as its cells are not editable.
        if (i.column() != 0) {
            auto* e = new QLineEdit(padre);
            e->setFrame(false);
            e->setMaxLength(3);
            InstallaFiltro(e, FiltraTastoCifre);
            return e;
        }
        auto* c = new QComboBox(padre);
        if (m_prodotti) {
            // The visible text joins code and description, while the item data holds the trimmed
            // code alone; the two methods below rely on that split. The list is read each time an
            // editor opens.
            for (const auto& [codice, descrizione] : ProdottiPerExpo())
                c->addItem(codice.trimmed() + QStringLiteral("  ") + descrizione, codice.trimmed());
        } else {
            for (const QString& codice : CategoriePerExpo()) c->addItem(codice.trimmed(), codice.trimmed());
        }
        Q_UNUSED(o);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(e)) {
            // findData gives -1 for a code that is not in the list. The list then shows no choice,
            // and setModelData leaves the cell untouched unless the user picks one.
            c->setCurrentIndex(c->findData(i.data().toString().trimmed()));
            return;
        }
        QStyledItemDelegate::setEditorData(e, i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(e)) {
            if (c->currentIndex() < 0) return;
            if (m_prodotti) {
                // The description is whatever follows the first double space: for "A1  Fondo" the
                // gap is at 2, so mid(4) gives "Fondo". It is written before the code because its
                // change is ignored by rigaProdottoModificata, while the code's change starts the
                // save.
                const QString testo = c->currentText();
                m->setData(i.siblingAtColumn(kPDescrizione), testo.mid(testo.indexOf(QStringLiteral("  ")) + 2));
            }
            m->setData(i, c->currentData().toString());
            return;
        }
        QStyledItemDelegate::setModelData(e, m, i);
    }

private:
    bool m_prodotti;
};

QTableWidget* nuovaGriglia(QWidget* padre, const QStringList& titoli, int indice)
{
    auto* g = new QTableWidget(0, int(titoli.size()), padre);
    Schermata::nomina(g, QStringLiteral("TDBGrid1"), indice);
    g->setHorizontalHeaderLabels(titoli);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Qt's own section clicks are off; ordina() is reached from the event filter, which also needs
    // to know which mouse button was pressed.
    g->horizontalHeader()->setSectionsClickable(false);
    g->verticalHeader()->setDefaultSectionSize(PixelDaTwips(255));
    return g;
}

QTableWidgetItem* cella(const QString& testo, bool modificabile = true)
{
    auto* c = new QTableWidgetItem(testo);
    if (!modificabile) c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    return c;
}

// The line where a new row is typed: no stored row, the product's description not editable.
void aggiungiRigaNuova(QTableWidget* g)
{
    // The caller must have m_caricando set, since filling the cells fires itemChanged. Four
    // columns identify the product grid, whose description is filled from the chosen code and so
    // is locked.
    const int n = g->rowCount();
    g->insertRow(n);
    auto* c = cella(QString());
    c->setData(kRuoloRowid, qint64(0));
    g->setItem(n, 0, c);
    for (int k = 1; k < g->columnCount(); ++k)
        g->setItem(n, k, cella(QString(), !(g->columnCount() == 4 && k == kPDescrizione)));
}

// A null value gives an empty cell, which keeps "not set" apart from 0.
QString testoNumero(const QVariant& v) { return v.isNull() ? QString() : QString::number(InteroDaValore(v)); }

void mostraErrore(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE: ") + QString::number(e.numero) + QStringLiteral("=") + e.errore, MbPulsanti::Ok,
           MbIcona::Nessuna, TitoloMessaggio());
}

} // namespace

void ProdExpo::impostaSceltaFile(SceltaFile f)
{
    // An empty function does not bring back the default dialog: it turns file choosing off, and
    // scegliFile then returns at once.
    sceltaFile() = f ? std::move(f) : SceltaFile{};
}

ProdExpo::ProdExpo(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("ProdExpo"));
    setWindowTitle(QStringLiteral("PRODOTTI DA ESPORTARE"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    for (int i = 1; i <= 11; ++i) {
        auto* b = new QLineEdit(this);
        nomina(b, QStringLiteral("txt"), i);
        // Boxes 5, 7, 8 and 11 take text and the rest digits. Names in 5 and 8 stop at 15
        // characters and numbers at two digits, so 99 at most; 7 and 11 receive file paths and get
        // no limit here.
        const bool maiuscolo = i == 5 || i == 7 || i == 8 || i == 11;
        InstallaFiltro(b, maiuscolo ? FiltraTastoMaiuscolo : FiltraTastoCifre);
        if (i == 5 || i == 8) b->setMaxLength(15);
        else if (!maiuscolo) b->setMaxLength(2);
        b->installEventFilter(this);
        m_txt[size_t(i)] = b;
    }
    m_chkFoglio = new QCheckBox(QStringLiteral("per codice Cliente"), this);
    m_chkFoglio->setObjectName(QStringLiteral("chkFoglio"));

    m_prodotti = nuovaGriglia(this, {QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("RIG"),
                                     QStringLiteral("COL")}, 0);
    m_prodotti->setItemDelegate(new DelegatoProdExpo(m_prodotti, true));
    m_categorie = nuovaGriglia(this, {QStringLiteral("CATEGORIA"), QStringLiteral("RIG")}, 1);
    m_categorie->setItemDelegate(new DelegatoProdExpo(m_categorie, false));
    // A header view receives its mouse events on its viewport, so the filter has to sit there and
    // not on the header itself.
    for (QTableWidget* g : {m_prodotti, m_categorie}) g->horizontalHeader()->viewport()->installEventFilter(this);

    auto* aggiorna = new QPushButton(QStringLiteral("&AGGIORNA"), this);
    nomina(aggiorna, QStringLiteral("Command1"), 0);
    auto* uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    nomina(uscita, QStringLiteral("Command1"), 1);
    connect(aggiorna, &QPushButton::clicked, this, &ProdExpo::salvaChiavi);
    // Leaving by this button stores the settings too; the grid lines need nothing here, as they
    // were saved when edited.
    connect(uscita, &QPushButton::clicked, this, [this] {
        salvaChiavi();
        accept();
    });

    // Layout: the grids on top, the boxes in their frames below.
    auto* colonne = new QGroupBox(QStringLiteral("Colonne per XLS"), this);
    auto* lc = new QGridLayout(colonne);
    const QStringList didascalie{QStringLiteral("Descrizione"), QStringLiteral("Saldo Attuale"),
                                 QStringLiteral("Saldo iniziale"), QStringLiteral("Investito eff.")};
    for (int i = 0; i < 4; ++i) {
        lc->addWidget(new QLabel(didascalie[i], colonne), 0, i);
        // Adding a box to a frame's layout changes its parent to that frame, but the event filter
        // and the m_txt pointers stay valid. Column i holds box i + 1.
        lc->addWidget(m_txt[size_t(i + 1)], 1, i);
    }
    auto* foglio = new QGroupBox(QStringLiteral("Nome foglio XLS"), this);
    (new QVBoxLayout(foglio))->addWidget(m_txt[5]);
    auto* automatici = new QGroupBox(QStringLiteral("Movimenti Automatici"), this);
    auto* la = new QHBoxLayout(automatici);
    la->addWidget(new QLabel(QStringLiteral("Numero giorni da considerare"), automatici));
    la->addWidget(m_txt[6]);
    auto* rendimento = new QGroupBox(this);
    auto* lr = new QGridLayout(rendimento);
    lr->addWidget(new QLabel(QStringLiteral("File per il calcolo del Rendimento Medio"), rendimento), 0, 0, 1, 6);
    lr->addWidget(m_txt[7], 1, 0, 1, 6);
    lr->addWidget(new QLabel(QStringLiteral("Foglio"), rendimento), 2, 0);
    lr->addWidget(m_txt[8], 2, 1);
    lr->addWidget(new QLabel(QStringLiteral("Riga"), rendimento), 2, 2);
    lr->addWidget(m_txt[9], 2, 3);
    lr->addWidget(new QLabel(QStringLiteral("Col."), rendimento), 2, 4);
    lr->addWidget(m_txt[10], 2, 5);
    lr->addWidget(new QLabel(QStringLiteral("File Excel"), rendimento), 3, 0, 1, 6);
    lr->addWidget(m_txt[11], 4, 0, 1, 6);
    auto* nomeFile = new QGroupBox(QStringLiteral("Nome file "), this);
    (new QVBoxLayout(nomeFile))->addWidget(m_chkFoglio);

    auto* griglie = new QHBoxLayout;
    griglie->addWidget(m_prodotti, 3);
    griglie->addWidget(m_categorie, 2);
    auto* riquadri = new QGridLayout;
    riquadri->addWidget(colonne, 0, 0);
    riquadri->addWidget(foglio, 0, 1);
    riquadri->addWidget(automatici, 1, 0);
    riquadri->addWidget(nomeFile, 1, 1);
    riquadri->addWidget(rendimento, 2, 0, 1, 2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(aggiorna);
    pulsanti->addWidget(uscita);
    auto* l = new QVBoxLayout(this);
    l->addLayout(griglie, 1);
    l->addLayout(riquadri);
    l->addLayout(pulsanti);
    setFixedSize(PixelDaTwips(10500), PixelDaTwips(9000));

    caricaProdotti();
    caricaCategorie();
    const ImpostazioniProdExpo v = LeggiImpostazioniProdExpo();
    for (size_t i = 1; i <= 11; ++i) m_txt[i]->setText(v.txt[i]);
    m_chkFoglio->setChecked(v.nomeXCli);
    // Connected after the first load, so from here on a cell change means an edit or a reload, and
    // m_caricando tells the two apart.
    connect(m_prodotti, &QTableWidget::itemChanged, this, &ProdExpo::rigaProdottoModificata);
    connect(m_categorie, &QTableWidget::itemChanged, this, &ProdExpo::rigaCategoriaModificata);
    CentraForm(this);
}

// Rebuilds the whole grid in the current order, so cell pointers taken before the call are no
// longer valid. If the table cannot be read, the grid is left empty and disabled.
void ProdExpo::caricaProdotti()
{
    EsitoDb e;
    const QList<RigaProdExpo> righe = CaricaProdExpo(m_ordineProdotti, &e);
    m_caricando = true;
    m_prodotti->setRowCount(0);
    if (!e.ok) {
        m_pianoAperto = false;
        m_prodotti->setEnabled(false);
        // Cleared before the message is shown, because this branch returns early and a flag left
        // on would make later edits be ignored.
        m_caricando = false;
        MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'PRODOTTI PER EXPORT'"), MbPulsanti::Ok, MbIcona::Nessuna,
               TitoloMessaggio());
        return;
    }
    // The last line is where a new row is typed.
    m_prodotti->setRowCount(int(righe.size()) + 1);
    for (int r = 0; r <= righe.size(); ++r) {
        const RigaProdExpo v = r < righe.size() ? righe[r] : RigaProdExpo{};
        auto* c = cella(v.codice.trimmed());
        c->setData(kRuoloRowid, v.rowid);
        m_prodotti->setItem(r, kPCodice, c);
        m_prodotti->setItem(r, kPDescrizione, cella(v.descrizione, false));
        auto* riga = cella(testoNumero(v.riga));
        // The stored text goes along with the cell, so that a refused row number can be undone
        // without reading the table again.
        riga->setData(kRuoloSalvato, riga->text());
        m_prodotti->setItem(r, kPRiga, riga);
        m_prodotti->setItem(r, kPColonna, cella(testoNumero(v.colonna)));
    }
    m_caricando = false;
}

// Works like the product load, but keeps no copy of the row text, since category rows are not
// checked and so never put back.
void ProdExpo::caricaCategorie()
{
    EsitoDb e;
    const QList<RigaCategExpo> righe = CaricaCategExpo(m_ordineCategorie, &e);
    m_caricando = true;
    m_categorie->setRowCount(int(righe.size()) + 1);
    for (int r = 0; r <= righe.size(); ++r) {
        const RigaCategExpo v = r < righe.size() ? righe[r] : RigaCategExpo{};
        auto* c = cella(v.codice.trimmed());
        c->setData(kRuoloRowid, v.rowid);
        m_categorie->setItem(r, 0, c);
        m_categorie->setItem(r, 1, cella(testoNumero(v.riga)));
    }
    m_caricando = false;
}

// Saves the line an edit belongs to. It collects all values from the cells, not just the changed
// one, checks the row number, waits until a new line is complete, and then stores it.
void ProdExpo::rigaProdottoModificata(QTableWidgetItem* item)
{
    if (m_caricando || !item || item->column() == kPDescrizione) return;
    const int r = item->row();
    QTableWidgetItem* c = m_prodotti->item(r, kPCodice);
    RigaProdExpo v;
    v.rowid = c->data(kRuoloRowid).toLongLong();
    v.codice = c->text();
    v.riga = m_prodotti->item(r, kPRiga)->text();
    v.colonna = m_prodotti->item(r, kPColonna)->text();
    const bool nuova = v.rowid == 0;
    QTableWidgetItem* riga = m_prodotti->item(r, kPRiga);
    if (!RigaProdExpoValida(v.riga)) {
        MsgBox(kRigaProdExpoErrata, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        // Without the flag, setText would fire itemChanged and enter this method again from within
        // itself.
        m_caricando = true;
        riga->setText(riga->data(kRuoloSalvato).toString());
        m_caricando = false;
        return;
    }
    // A new row is stored once it has its product and its row.
    if (nuova && (v.codice.trimmed().isEmpty() || v.riga.toString().trimmed().isEmpty())) return;
    // On failure the typed text stays and neither the rowid nor the saved text is updated, so a
    // new line still counts as new and the next edit tries again.
    const EsitoDb e = SalvaRigaProdExpo(v);
    if (!e) return mostraErrore(e);
    m_caricando = true;
    riga->setData(kRuoloSalvato, riga->text());
    // The rowid is taken from v after the save; once it is no longer 0, later edits of this line
    // are not treated as a new entry.
    c->setData(kRuoloRowid, v.rowid);
    // A fresh blank line is added only when the previous one has just been stored, which keeps one
    // such line at the bottom.
    if (nuova) aggiungiRigaNuova(m_prodotti);
    m_caricando = false;
}

// Follows the same path as rigaProdottoModificata, without the check of the row number.
void ProdExpo::rigaCategoriaModificata(QTableWidgetItem* item)
{
    if (m_caricando || !item) return;
    const int r = item->row();
    QTableWidgetItem* c = m_categorie->item(r, 0);
    RigaCategExpo v;
    v.rowid = c->data(kRuoloRowid).toLongLong();
    v.codice = c->text();
    v.riga = m_categorie->item(r, 1)->text();
    const bool nuova = v.rowid == 0;
    // Choosing a code on the new line stores nothing yet; typing 12 as its row then saves both
    // together. A line already stored is saved even with a cell emptied.
    if (nuova && (v.codice.trimmed().isEmpty() || v.riga.toString().trimmed().isEmpty())) return;
    const EsitoDb e = SalvaRigaCategExpo(v);
    if (!e) return mostraErrore(e);
    m_caricando = true;
    c->setData(kRuoloRowid, v.rowid);
    if (nuova) aggiungiRigaNuova(m_categorie);
    m_caricando = false;
}

// Writes all eleven boxes and the check box in one go, whether or not they changed.
void ProdExpo::salvaChiavi()
{
    ImpostazioniProdExpo v;
    for (size_t i = 1; i <= 11; ++i) v.txt[i] = m_txt[i]->text();
    v.nomeXCli = m_chkFoglio->isChecked();
    ScriviImpostazioniProdExpo(v);
}

void ProdExpo::ordina(QTableWidget* g, int colonna, bool crescente)
{
    // An open cell editor loses the focus here, and Qt's delegate then commits its text, so the
    // edit is handled before the reload replaces the lines.
    if (!g->hasFocus()) g->setFocus();
    if (g == m_prodotti) {
        const QString titolo = g->horizontalHeaderItem(colonna)->text();
        const QString nuovo = OrdineProdExpo(titolo, crescente, m_ordineProdotti);
        // The new order is worked out from the title, the direction and the order in force. A
        // click on "COL" that leaves it unchanged skips the reload; for the other columns the grid
        // is read again anyway.
        if (nuovo == m_ordineProdotti && titolo == QLatin1String("COL")) return;
        m_ordineProdotti = nuovo;
        caricaProdotti();
    } else {
        m_ordineCategorie = OrdineCategExpo(colonna, crescente);
        caricaCategorie();
    }
}

void ProdExpo::scegliFile(int indice)
{
    if (!sceltaFile()) return;
    const QString titolo = indice == 7 ? QStringLiteral("FILE CON IL CALCOLO RENDIMENTO MEDIO")
                                       : QStringLiteral("FILE CON I GRAFICI");
    const QString scelto = sceltaFile()(this, titolo, QStringLiteral("Excel (*.xls)"), gDirTesti);
    // An empty result means the choice was cancelled, and the box keeps its old path. The new path
    // is only shown here; salvaChiavi stores it.
    if (!scelto.isEmpty()) m_txt[size_t(indice)]->setText(scelto);
}

// Moves the focus to the next enabled box, wrapping at both ends: from 11 a step of 1 leads to 1,
// from 1 a step of -1 leads to 11. Eleven tries come back to the starting box, so the loop ends
// even if none is enabled.
void ProdExpo::spostaBox(int indice, int passo)
{
    for (int n = 0; n < 11; ++n) {
        indice += passo;
        if (indice < 1) indice = 11;
        if (indice > 11) indice = 1;
        if (m_txt[size_t(indice)]->isEnabled()) {
            m_txt[size_t(indice)]->setFocus();
            return;
        }
    }
}

// Up and Down are taken only when one of the eleven boxes has the focus, so in the grids they
// still move between cells.
bool ProdExpo::keyPreview(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) return false;
    for (int i = 1; i <= 11; ++i)
        if (m_txt[size_t(i)]->hasFocus()) {
            spostaBox(i, e->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    return false;
}

bool ProdExpo::eventFilter(QObject* o, QEvent* e)
{
    for (QTableWidget* g : {m_prodotti, m_categorie}) {
        // The null test is needed because the text boxes get this filter before the grids are
        // created.
        if (!g || o != g->horizontalHeader()->viewport() || e->type() != QEvent::MouseButtonPress) continue;
        auto* m = static_cast<QMouseEvent*>(e);
        const int colonna = g->horizontalHeader()->logicalIndexAt(m->position().toPoint());
        // The left button sorts ascending, any other descending. A press to the right of the last
        // column gives -1 and sorts nothing, but is swallowed all the same.
        if (colonna >= 0) ordina(g, colonna, m->button() == Qt::LeftButton);
        return true;
    }
    // No return here: after the file has been chosen, the double click still goes on to the base
    // class.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == m_txt[7]) scegliFile(7);
        if (o == m_txt[11]) scegliFile(11);
    }
    if (e->type() == QEvent::FocusIn)
        if (auto* b = qobject_cast<QLineEdit*>(o)) SelezionaTesto(b);
    return Schermata::eventFilter(o, e);
}

void ApriProdExpo(QWidget* padre)
{
    // The dialog lives on the stack, so it is destroyed as soon as MostraModale returns; nothing
    // may keep a pointer to it.
    ProdExpo s(padre);
    MostraModale(&s);
}

namespace {
// The variable exists for its initializer, which registers the screen under its name during static
// initialization. The factory creates the dialog without a parent.
const bool registrata = RegistraSchermata(QStringLiteral("ProdExpo"), [] { return new ProdExpo; });
}
