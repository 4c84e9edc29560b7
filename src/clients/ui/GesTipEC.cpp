/*
 * Runs the dialog that edits category sets and picks one for a report context. aggiorna is the
 * hub: it takes the set name from the combo box and reloads both grids, the left with the set's
 * categories, the right with the selectable ones. Typing a name, adding, removing and sorting all
 * lead there. The marks live in the right grid's first column and are lost with each reload.
 * m_caricando silences testoCambiato while code changes the combo text. gNumErrore brings the
 * context in and carries the outcome back.
 */
#include "clients/ui/GesTipEC.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The mark is stored as the cell text itself, with no separate list behind it: marca writes it,
// and aggiungi, inverti and the click handler compare against it.
const QString kMarca = QStringLiteral("S");

QTableWidgetItem* cella(const QString& testo, bool centrata)
{
    auto* i = new QTableWidgetItem(testo);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (centrata) i->setTextAlignment(Qt::AlignCenter);
    return i;
}
} // namespace

GesTipEC::GesTipEC(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesTipEC"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto* label3 = new QLabel(QStringLiteral("Elenco"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_cmbTipo = new QComboBox(this);
    m_cmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    m_cmbTipo->setEditable(true);
    m_cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    m_cmbTipo->lineEdit()->setMaxLength(kLungNomeTipoEC);

    m_griglia2 = new QTableWidget(0, 1, this);
    m_griglia2->setObjectName(QStringLiteral("tdbGrid2"));
    m_griglia2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia2->horizontalHeader()->setStretchLastSection(true);
    m_griglia2->verticalHeader()->hide();

    m_seleziona = new QPushButton(QStringLiteral("&SELEZIONA"), this);
    Schermata::nomina(m_seleziona, QStringLiteral("CmdGrd"), 0);
    m_elimina = new QPushButton(QStringLiteral("&ELIMINA"), this);
    m_elimina->setObjectName(QStringLiteral("cmdDelete"));
    m_uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    Schermata::nomina(m_uscita, QStringLiteral("CmdGrd"), 1);
    m_aggiungi = new QPushButton(QStringLiteral("<-- &AGGIUNGI"), this);
    m_aggiungi->setObjectName(QStringLiteral("cmdAdd"));

    auto* frame1 = new QGroupBox(QStringLiteral("Categorie selezionabili"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    const char* opzioni[3] = {"Tutte", "Nessuna", ""};
    for (int i = 0; i < 3; ++i) {
        m_opzioni[i] = new QRadioButton(QString::fromLatin1(opzioni[i]), frame1);
        Schermata::nomina(m_opzioni[i], QStringLiteral("Option1"), i);
    }
    // Selected after an inversion, so that neither visible option shows as chosen.
    m_opzioni[2]->hide();
    m_inverti = new QPushButton(QStringLiteral("&INVERTI SELEZIONE"), frame1);
    m_inverti->setObjectName(QStringLiteral("cmdInverti"));
    m_griglia1 = new QTableWidget(0, 5, frame1);
    m_griglia1->setObjectName(QStringLiteral("Grid1"));
    m_griglia1->setHorizontalHeaderLabels({QStringLiteral("  S"), QStringLiteral(" CODICE"), QStringLiteral("Ind"),
                                           QStringLiteral("Tot"), QStringLiteral("B/C")});
    const int larghezze[5] = {300, 2500, 300, 300, 340};
    // The whole grid in view: each column at least as wide as its caption, room for the scroll bar.
    int totale = 0;
    for (int c = 0; c < 5; ++c) {
        // At 15 twips a pixel, 300 twips would come to 20 + 8 = 28 pixels; a caption with a larger
        // size hint widens the column. The captions have to be set before this, as the hint is
        // measured from them.
        m_griglia1->setColumnWidth(
            c, std::max(PixelDaTwips(larghezze[c]) + 8, m_griglia1->horizontalHeader()->sectionSizeHint(c)));
        totale += m_griglia1->columnWidth(c);
    }
    m_griglia1->setMinimumWidth(totale + m_griglia1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                2 * m_griglia1->frameWidth() + 2);
    m_griglia1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia1->verticalHeader()->hide();
    m_griglia1->horizontalHeader()->setSectionsClickable(true);
    m_griglia1->horizontalHeader()->viewport()->installEventFilter(this);

    auto* fl = new QGridLayout(frame1);
    fl->addWidget(m_opzioni[0], 0, 0);
    fl->addWidget(m_opzioni[1], 0, 1);
    fl->addWidget(m_inverti, 0, 2);
    fl->addWidget(m_griglia1, 1, 0, 1, 3);

    auto* sinistra = new QVBoxLayout;
    auto* riga = new QHBoxLayout;
    riga->addWidget(label3);
    riga->addWidget(m_cmbTipo, 1);
    sinistra->addLayout(riga);
    sinistra->addWidget(m_griglia2, 1);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(m_seleziona);
    comandi->addWidget(m_elimina);
    comandi->addWidget(m_uscita);
    sinistra->addLayout(comandi);
    auto* centro = new QVBoxLayout;
    centro->addStretch();
    centro->addWidget(m_aggiungi);
    centro->addStretch();
    auto* l = new QHBoxLayout(this);
    l->addLayout(sinistra, 1);
    l->addLayout(centro);
    l->addWidget(frame1, 1);
    resize(PixelDaTwips(9000), PixelDaTwips(5400));

    connect(m_seleziona, &QPushButton::clicked, this, &GesTipEC::seleziona);
    connect(m_elimina, &QPushButton::clicked, this, &GesTipEC::elimina);
    connect(m_uscita, &QPushButton::clicked, this, [this] {
        gNumErrore = 0;
        reject();
    });
    connect(m_aggiungi, &QPushButton::clicked, this, &GesTipEC::aggiungi);
    // clicked is raised by the user's action and not by setChecked, so marcaTutte and inverti can
    // set the options without starting another round of marking.
    connect(m_opzioni[0], &QRadioButton::clicked, this, [this] { marcaTutte(true); });
    connect(m_opzioni[1], &QRadioButton::clicked, this, [this] { marcaTutte(false); });
    connect(m_inverti, &QPushButton::clicked, this, &GesTipEC::inverti);
    connect(m_griglia1, &QTableWidget::cellClicked, this, [this](int r, int) {
        const QTableWidgetItem* i = m_griglia1->item(r, 0);
        marca(r, !(i && i->text() == kMarca));
    });
    m_griglia2->viewport()->installEventFilter(this);
    connect(m_cmbTipo, &QComboBox::editTextChanged, this, &GesTipEC::testoCambiato);
    connect(m_cmbTipo, &QComboBox::activated, this, [this](int) { aggiorna(); });

    // Load: the context comes from the opener and the hand-over number is cleared.
    m_contesto = gNumErrore;
    // A number outside the range, such as -1, becomes context 0, because m_contesto goes on to the
    // title, the settings key and ScegliTipoEC.
    if (m_contesto < 0 || m_contesto >= kContestiTipoEC) m_contesto = 0;
    // Escape closes the dialog without passing through the USCITA handler; were the number not
    // cleared here, context 1 would come back to the opener looking like a chosen set.
    gNumErrore = 0;
    setWindowTitle(QStringLiteral("TIPO ELENCO PER: ") + ParolaContestoTipoEC(m_contesto));
    QString corrente = LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), ChiaveIniTipoEC(m_contesto));
    if (corrente.isEmpty()) corrente = QStringLiteral("TUTTO");

    // Adding items to an empty combo box selects the first one and changes the text; without the
    // guard both grids would load for that entry before the stored name is looked up.
    m_caricando = true;
    m_cmbTipo->addItems(InsiemiTipoEC());
    const int trovato = m_cmbTipo->findText(corrente, Qt::MatchFixedString);
    m_cmbTipo->setCurrentIndex(trovato);
    if (trovato < 0) m_cmbTipo->setEditText(QString());
    m_caricando = false;
    if (trovato >= 0) {
        aggiorna();
    } else {
        // Until a set is named the set grid lists the rows of every set.
        m_griglia2->setHorizontalHeaderLabels({QString()});
        const QList<QStringList> righe = RigheTipoEC();
        m_griglia2->setRowCount(int(righe.size()));
        for (int r = 0; r < righe.size(); ++r) m_griglia2->setItem(r, 0, cella(righe[r].value(1), false));
        m_elimina->setVisible(false);
        m_aggiungi->setVisible(false);
    }
}

QString GesTipEC::nomeTipo() const
{
    return NomeTipoEC(m_cmbTipo->currentText());
}

void GesTipEC::testoCambiato(const QString& testo)
{
    if (m_caricando) return;
    // Letters become upper case as they are typed.
    const QString maiuscolo = testo.toUpper();
    if (maiuscolo != testo) {
        // setText puts the cursor at the end and raises editTextChanged again. Typing "b" between
        // the letters of "AC" leaves the cursor at 2; "ABC" moves it to 3, and the saved position
        // puts it back at 2. The guard stops the nested call.
        QLineEdit* e = m_cmbTipo->lineEdit();
        const int pos = e->cursorPosition();
        m_caricando = true;
        e->setText(maiuscolo);
        e->setCursorPosition(pos);
        m_caricando = false;
    }
    aggiorna();
}

void GesTipEC::aggiorna()
{
    const QString nome = nomeTipo();
    m_elimina->setVisible(!nome.isEmpty());
    m_aggiungi->setVisible(!nome.isEmpty());
    m_griglia2->setHorizontalHeaderLabels(
        {nome.isEmpty() ? QString() : QStringLiteral("CATEGORIE DI  '") + nome + QStringLiteral("'")});
    const QStringList categorie = CategorieDelTipoEC(nome);
    m_griglia2->setRowCount(int(categorie.size()));
    for (int r = 0; r < categorie.size(); ++r) m_griglia2->setItem(r, 0, cella(categorie[r], false));
    riempiCategorie();
}

void GesTipEC::riempiCategorie()
{
    const QList<CategoriaSelezionabile> righe = CategorieSelezionabili(nomeTipo(), m_ordine, m_ascendente);
    m_griglia1->setRowCount(0);
    m_griglia1->setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        m_griglia1->setItem(r, 0, cella(QString(), true));
        m_griglia1->setItem(r, 1, cella(righe[r].codice, false));
        m_griglia1->setItem(r, 2, cella(righe[r].tipo, true));
        m_griglia1->setItem(r, 3, cella(righe[r].totale, true));
        m_griglia1->setItem(r, 4, cella(righe[r].buoniCattivi, true));
    }
    // Brings the radio buttons in step with the fresh, unmarked rows: Nessuna becomes the checked
    // one, even after an inversion.
    marcaTutte(false);
}

void GesTipEC::marca(int riga, bool si)
{
    if (QTableWidgetItem* i = m_griglia1->item(riga, 0)) i->setText(si ? kMarca : QString());
}

void GesTipEC::marcaTutte(bool si)
{
    for (int r = 0; r < m_griglia1->rowCount(); ++r) marca(r, si);
    m_opzioni[si ? 0 : 1]->setChecked(true);
}

// Marks S, blank, S become blank, S, blank. The three radio buttons share a parent and exclude
// each other, so checking the hidden third one clears both visible ones.
void GesTipEC::inverti()
{
    for (int r = 0; r < m_griglia1->rowCount(); ++r) {
        const QTableWidgetItem* i = m_griglia1->item(r, 0);
        marca(r, !(i && i->text() == kMarca));
    }
    m_opzioni[2]->setChecked(true);
}

// The column number is cast straight to OrdineCategorie, so its values 1 to 4 have to follow the
// grid's column order. A press past the last column gives -1 and is refused too. The choice stays
// in force for later reloads.
void GesTipEC::ordinaPer(int colonna, bool ascendente)
{
    if (colonna < 1 || colonna > 4) return; // the mark column does not sort
    m_ordine = OrdineCategorie(colonna);
    m_ascendente = ascendente;
    aggiorna();
}

void GesTipEC::aggiungi()
{
    const QString nome = nomeTipo();
    if (nome.isEmpty()) return;
    QStringList marcate;
    for (int r = 0; r < m_griglia1->rowCount(); ++r) {
        const QTableWidgetItem* i = m_griglia1->item(r, 0);
        // Column 1 is read without a null test: riempiCategorie creates all five cells of a row
        // together, and the code must stay in that column.
        if (i && i->text() == kMarca) marcate << m_griglia1->item(r, 1)->text();
    }
    const EsitoDb e = AggiungiCategorieTipoEC(nome, marcate);
    if (!e.ok)
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    aggiorna();
}

// Reached from Delete and from a double click. An empty name stops it because the left grid may
// then list rows of every set, with no telling which set a row belongs to.
void GesTipEC::rimuovi()
{
    const QString nome = nomeTipo();
    const int r = m_griglia2->currentRow();
    if (nome.isEmpty() || r < 0 || m_griglia2->rowCount() == 0) return;
    const QTableWidgetItem* i = m_griglia2->item(r, 0);
    if (!i) return;
    RimuoviCategoriaTipoEC(nome, i->text()); // a failure leaves the row where it is
    aggiorna();
    m_griglia2->setFocus();
}

// For a name that is not in the list the button just empties the box. Otherwise the entry leaves
// the list after the deletion has succeeded, so a failure leaves the box and its list as they
// were.
void GesTipEC::elimina()
{
    const QString nome = nomeTipo();
    const int voce = m_cmbTipo->findText(nome, Qt::MatchFixedString);
    if (nome.isEmpty() || voce < 0) {
        m_cmbTipo->setEditText(QString());
        return;
    }
    const MbRisposta r = MsgBox(QStringLiteral("Cancello il Tipo Elenco '") + nome + QStringLiteral("' "),
                                MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("CANCELLAZIONE"));
    gRisposta = int(r);
    if (r != MbRisposta::Yes) return;
    const EsitoDb e = EliminaTipoEC(nome);
    if (!e.ok) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    m_caricando = true;
    m_cmbTipo->removeItem(voce);
    // Removing the entry changes the box text, so the deleted name is put back and stays at hand
    // to be filled again.
    m_cmbTipo->setEditText(nome);
    m_caricando = false;
    aggiorna();
}

// A set without categories is refused, and the focus goes to the grid where they are marked. The
// check asks CategorieDelTipoEC again and does not rely on the left grid. gNumErrore has to be 1
// before accept ends the dialog, since that is how the opener learns of the choice.
void GesTipEC::seleziona()
{
    const QString nome = nomeTipo();
    if (nome.isEmpty()) return;
    if (CategorieDelTipoEC(nome).isEmpty()) {
        MsgBox(QStringLiteral("TIPO ELENCO SENZA CATEGORIE"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        m_griglia1->setFocus();
        return;
    }
    ScegliTipoEC(m_contesto, nome);
    gNumErrore = 1;
    accept();
}

// S marks the current row, Space unmarks it, and both step down, so repeated presses work through
// a run of rows; on the last row the cursor stays. Both keys count as handled even with no current
// row.
bool GesTipEC::keyPreview(QKeyEvent* e)
{
    QWidget* f = QApplication::focusWidget();
    if (f == m_griglia1 && (e->key() == Qt::Key_S || e->key() == Qt::Key_Space)) {
        const int r = m_griglia1->currentRow();
        if (r >= 0) {
            marca(r, e->key() == Qt::Key_S);
            if (r + 1 < m_griglia1->rowCount()) m_griglia1->setCurrentCell(r + 1, m_griglia1->currentColumn());
        }
        return true;
    }
    if (f == m_griglia2 && e->key() == Qt::Key_Delete) {
        rimuovi();
        return true;
    }
    if ((f == m_cmbTipo || f == m_cmbTipo->lineEdit()) && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Push buttons in a QDialog are auto-default, so Return in the box could otherwise press
        // one of them; here it moves to the next field.
        focusNextChild();
        return true;
    }
    return false;
}

bool GesTipEC::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia1->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(e);
        const int colonna = m_griglia1->horizontalHeader()->logicalIndexAt(me->position().toPoint());
        // The left button sorts ascending and any other descending. The press is consumed, so the
        // header does not act on it as well.
        ordinaPer(colonna, me->button() == Qt::LeftButton);
        return true;
    }
    if (o == m_griglia2->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // The position is relative to the viewport, as rowAt expects; below the last row it gives
        // -1 and nothing is removed.
        const int r = m_griglia2->rowAt(me->position().toPoint().y());
        if (r >= 0) {
            m_griglia2->setCurrentCell(r, 0);
            rimuovi();
        }
        return true;
    }
    return Schermata::eventFilter(o, e);
}

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("GesTipEC"), [] { return new GesTipEC; });
}
