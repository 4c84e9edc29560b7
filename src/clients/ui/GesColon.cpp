/*
 * Lets the user choose which columns of a list appear and in what order, and keeps the choice as a
 * named layout. Loading a layout or pressing ">>" goes through applica(), which turns the field
 * text into m_selezionate; the grid is redrawn from that list after each change. A double click
 * adds a column, and a drag, followed through the event filter, moves or removes one. conferma()
 * turns the list back into field text and stores it. The opener finds the outcome in the globals
 * gNomeLayout, gColonneFisse and gLayoutCambiato.
 */
#include "clients/ui/GesColon.h"

#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>

namespace {
// Hints for a drag in progress, picked by durante() according to what lies under the pointer.
const QString kSposta = QStringLiteral("Rilasciare il bottone per SPOSTARE la colonna selezionata");
const QString kOrigine = QStringLiteral("La colonna selezionata è nella sua posizione originaria");
const QString kCancella = QStringLiteral("Rilasciare il bottone per CANCELLARE la colonna selezionata");
const QString kNonQui = QStringLiteral("Non è possibile rilasciare qui la colonna selezionata");

// Override cursors form a stack, so an active one is changed in place; pushing a new one at each
// mouse move would pile them up until the release.
void puntatore(Qt::CursorShape forma)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(forma));
    else
        QApplication::setOverrideCursor(QCursor(forma));
}
} // namespace

GesColon::GesColon(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesColon"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto* label3 = new QLabel(QStringLiteral("Layout "), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_cmbLayout = new QComboBox(this);
    m_cmbLayout->setObjectName(QStringLiteral("CmbLayout"));
    // Editable so that a new layout can be named by typing. NoInsert keeps Enter from adding the
    // typed text to the list, whose entries stand for stored layouts.
    m_cmbLayout->setEditable(true);
    m_cmbLayout->setInsertPolicy(QComboBox::NoInsert);
    m_cmbLayout->setMinimumWidth(PixelDaTwips(2500)); // room for a layout name
    auto* label1 = new QLabel(QStringLiteral("Colonne fisse"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(1);
    // One digit or nothing: conferma() reads an empty box as 0.
    m_text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_text1));
    m_text1->setFixedWidth(PixelDaTwips(400));

    auto* label5 = new QLabel(QStringLiteral("COLONNE POSSIBILI"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_griglia2 = new QTableWidget(0, 1, this);
    m_griglia2->setObjectName(QStringLiteral("tdbGrid2"));
    m_griglia2->setHorizontalHeaderLabels({QStringLiteral("COLONNE SELEZIONATE")});
    m_griglia2->horizontalHeader()->setStretchLastSection(true);
    m_griglia2->verticalHeader()->setDefaultSectionSize(PixelDaTwips(230));
    m_griglia2->verticalHeader()->hide();
    m_griglia2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia2->setSelectionMode(QAbstractItemView::SingleSelection);

    m_tutto = new QPushButton(QStringLiteral(">>"), this);
    m_tutto->setObjectName(QStringLiteral("cmdTutto"));
    const char* testi[3] = {"&CONFERMA", "&ELIMINA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        m_comandi[i] = new QPushButton(QString::fromLatin1(testi[i]), this);
        Schermata::nomina(m_comandi[i], QStringLiteral("CmdGrd"), i);
    }
    m_avviso = new QLabel(this);
    m_avviso->setObjectName(QStringLiteral("Lavviso1"));
    m_avviso->setAlignment(Qt::AlignCenter);
    m_avviso->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));

    auto* l = new QGridLayout(this);
    l->addWidget(label3, 0, 0);
    l->addWidget(m_cmbLayout, 0, 1);
    l->addWidget(label1, 0, 2);
    l->addWidget(m_text1, 0, 3);
    l->addWidget(label5, 1, 0, 1, 2);
    l->addWidget(m_list1, 2, 0, 1, 2);
    l->addWidget(m_tutto, 2, 2, Qt::AlignCenter);
    l->addWidget(m_griglia2, 2, 3, 1, 3);
    l->addWidget(m_avviso, 3, 0, 1, 6);
    l->addWidget(m_comandi[0], 4, 3);
    l->addWidget(m_comandi[1], 4, 4);
    l->addWidget(m_comandi[2], 4, 5);
    resize(PixelDaTwips(8200), PixelDaTwips(6000));

    // The outline that follows a dragged column: as wide as the grid, one row high.
    m_ldrag2 = new QFrame(this);
    m_ldrag2->setObjectName(QStringLiteral("Ldrag2"));
    m_ldrag2->setFrameShape(QFrame::Box);
    // The outline lies under the pointer during a drag and must not catch the mouse. It is a child
    // kept out of the grid layout, so it can be placed freely.
    m_ldrag2->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ldrag2->hide();

    // Item views receive the mouse on their viewport, so the filter goes there and not on the
    // views themselves.
    for (QWidget* w : {static_cast<QWidget*>(m_list1->viewport()), static_cast<QWidget*>(m_griglia2->viewport()),
                       static_cast<QWidget*>(m_tutto), static_cast<QWidget*>(this)})
        w->installEventFilter(this);

    // Replaces the whole selection, order included, and also resets the number of fixed columns.
    connect(m_tutto, &QPushButton::clicked, this, [this] { applica(TuttiICampi(), kColonneFissePredefinite); });
    connect(m_comandi[0], &QPushButton::clicked, this, &GesColon::conferma);
    connect(m_comandi[1], &QPushButton::clicked, this, &GesColon::elimina);
    // Leaving still passes the shown name back in gNomeLayout, but stores nothing and does not
    // touch gLayoutCambiato.
    connect(m_comandi[2], &QPushButton::clicked, this, [this] {
        gNomeLayout = m_cmbLayout->currentText().trimmed();
        reject();
    });
    connect(m_cmbLayout, &QComboBox::editTextChanged, this, &GesColon::testoCambiato);
    // Picking the entry already shown changes no text, so editTextChanged stays silent; activated
    // still fires and reloads the layout, dropping column changes not yet saved.
    connect(m_cmbLayout, &QComboBox::activated, this,
            [this](int i) { caricaLayout(m_cmbLayout->itemText(i).trimmed()); });

    // Load.
    gLayoutCambiato = false;
    m_tabella = ColonneElenco(chiave());
    setWindowTitle(TitoloLayout(chiave()));
    avviso(QString());
}

void GesColon::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Filled at the first show only, so that showing the window again keeps the columns being
    // edited. gNomeLayout is read at that moment, which lets an opener set it after constructing
    // the screen.
    if (!m_riempita) {
        m_riempita = true;
        riempi();
    }
}

void GesColon::riempi()
{
    // Clearing and filling the combo emits editTextChanged. The flag keeps testoCambiato() from
    // loading layouts meanwhile; one explicit load follows at the end.
    m_caricando = true;
    m_cmbLayout->clear();
    // The blank entry takes index 0, so real layouts start at 1. The tests for an index above 0 in
    // testoCambiato() and elimina() rely on this.
    m_cmbLayout->addItem(QString());
    m_cmbLayout->addItems(NomiLayout(chiave()));
    m_list1->clear();
    for (const QString& n : m_tabella)
        if (!n.isEmpty()) m_list1->addItem(n);
    // MatchFixedString compares the whole name ignoring case. A blank or unknown name falls back
    // to entry 0, and then no layout is loaded.
    int voce = m_cmbLayout->findText(gNomeLayout.trimmed(), Qt::MatchFixedString);
    if (gNomeLayout.trimmed().isEmpty() || voce < 0) voce = 0;
    m_cmbLayout->setCurrentIndex(voce);
    m_caricando = false;
    caricaLayout(m_cmbLayout->itemText(voce).trimmed());
    m_cmbLayout->setFocus();
}

void GesColon::testoCambiato(const QString& testo)
{
    if (m_caricando) return;
    const QString maiuscolo = testo.toUpper();
    if (maiuscolo != testo) {
        QLineEdit* e = m_cmbLayout->lineEdit();
        const int pos = e->cursorPosition();
        // setText() would raise this same signal again and send the cursor to the end, hence the
        // flag and the saved position: a letter typed in the middle of a name leaves the cursor
        // just after it.
        m_caricando = true;
        e->setText(maiuscolo);
        e->setCursorPosition(pos);
        m_caricando = false;
    }
    // A typed name that is not a layout of the list loads nothing.
    const QString nome = maiuscolo.trimmed();
    // With layouts A and AB, typing AB loads A at the first letter and AB at the second. An
    // unknown name keeps the columns shown, so they can be saved under it.
    if (!nome.isEmpty() && m_cmbLayout->findText(nome, Qt::MatchFixedString) > 0) caricaLayout(nome);
}

void GesColon::caricaLayout(const QString& nome)
{
    // The blank entry leaves the present columns as they are.
    if (nome.isEmpty()) return;
    const DefLayout d = LeggiLayout(chiave(), nome);
    applica(d.campi, d.colonneFisse);
}

void GesColon::applica(const QString& campi, int colonneFisse)
{
    m_text1->setText(QString::number(colonneFisse));
    // The global follows the loaded layout at once; conferma() sets it again from the box, which
    // the user may have edited.
    gColonneFisse = colonneFisse;
    m_selezionate = ColonneDaCampi(m_tabella, campi);
    mostraSelezionate();
}

void GesColon::mostraSelezionate()
{
    // The scroll position is put back after the rebuild, so the view does not jump after a drop;
    // Qt limits it to the new range when there are fewer rows.
    const int scorrimento = m_griglia2->verticalScrollBar()->value();
    m_griglia2->setRowCount(int(m_selezionate.size()));
    for (int r = 0; r < m_selezionate.size(); ++r) {
        auto* i = new QTableWidgetItem(m_selezionate[r]);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The table takes ownership of the item and deletes the one it replaces.
        m_griglia2->setItem(r, 0, i);
    }
    m_griglia2->verticalScrollBar()->setValue(scorrimento);
}

void GesColon::aggiungiColonna(const QString& nome)
{
    // The list of possible columns keeps showing those already chosen, so a repeated double click
    // has to be ignored here.
    if (m_selezionate.contains(nome)) return;
    m_selezionate << nome;
    mostraSelezionate();
}

void GesColon::conferma()
{
    gNomeLayout = m_cmbLayout->currentText().trimmed();
    const QString campi = CampiDaColonne(m_tabella, m_selezionate);
    bool ok = false;
    const int fisse = m_text1->text().trimmed().toInt(&ok);
    gColonneFisse = ok ? fisse : 0;
    // With a blank name no layout is stored, but the choice is still recorded as confirmed and the
    // screen closes as accepted.
    if (!gNomeLayout.isEmpty()) {
        const EsitoDb e = SalvaLayout(chiave(), gNomeLayout, campi, gColonneFisse);
        if (!e.ok) {
            // Not stored: the screen stays open so the user's columns are not lost.
            MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return;
        }
    }
    ScriviLayoutConfermato(chiave(), gNomeLayout);
    gLayoutCambiato = true;
    accept();
}

void GesColon::elimina()
{
    gNomeLayout = m_cmbLayout->currentText().trimmed();
    const QString nome = gNomeLayout;
    if (nome.isEmpty()) return;
    gMessaggio = QStringLiteral("Cancello il layout ") + nome;
    const MbRisposta r =
        MsgBox(gMessaggio, MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -ELIMINA LAYOUT")));
    gRisposta = int(r);
    if (r != MbRisposta::Yes) return;
    const EsitoDb e = EliminaLayout(chiave(), nome);
    if (!e.ok) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    const int voce = m_cmbLayout->findText(nome, Qt::MatchFixedString);
    if (voce > 0) {
        // Removing the current entry makes the combo show another one, and without the flag that
        // layout would be loaded. The deleted name is put back and the columns stay on the screen,
        // so CONFERMA would store the layout anew.
        m_caricando = true;
        m_cmbLayout->removeItem(voce);
        m_cmbLayout->setEditText(nome);
        m_caricando = false;
    }
    // Stays true even if the screen is then left with USCITA, so the opener can still learn of the
    // deletion.
    gLayoutCambiato = true;
}

void GesColon::avviso(const QString& testo)
{
    m_avviso->setText(testo);
}

GesColon::Bersaglio GesColon::bersaglio(const QPoint& globale, int* riga) const
{
    *riga = kNessuno;
    const QPoint inLista = m_list1->mapFromGlobal(globale);
    if (m_list1->rect().contains(inLista)) return Bersaglio::Lista;
    const QPoint inGriglia = m_griglia2->mapFromGlobal(globale);
    if (m_griglia2->rect().contains(inGriglia)) {
        const QPoint inVista = m_griglia2->viewport()->mapFromGlobal(globale);
        // The heading is inside the grid but outside its viewport. Without this test a scrolled
        // grid could match the negative y there to a row hidden above. rowAt() gives -1 below the
        // last row.
        const int r = m_griglia2->viewport()->rect().contains(inVista) ? m_griglia2->rowAt(inVista.y()) : -1;
        *riga = r < 0 ? kGrigliaSenzaRiga : r;
        return r < 0 ? Bersaglio::GrigliaVuota : Bersaglio::Riga;
    }
    return Bersaglio::Nessuno;
}

void GesColon::inizioTrascinamento(int riga)
{
    m_trascinata = riga;
    m_ultimaPassata = riga;
    m_sotto = riga;
    m_griglia2->setCurrentCell(riga, 0);
    // visualRect() answers in viewport coordinates while the outline is placed in those of this
    // window, hence the mapping.
    const QRect r = m_griglia2->visualRect(m_griglia2->model()->index(riga, 0));
    const QPoint alto = m_griglia2->viewport()->mapTo(this, QPoint(0, r.top()));
    m_ldrag2->setGeometry(m_griglia2->mapTo(this, QPoint(0, 0)).x(), alto.y(), m_griglia2->width(), r.height());
    m_ldrag2->show();
    m_ldrag2->raise();
    puntatore(Qt::ForbiddenCursor);
    avviso(kOrigine);
}

void GesColon::durante(const QPoint& globale)
{
    const QPoint qui = mapFromGlobal(globale);
    // The outline follows vertically only, centred on the pointer: 16 pixels high with the pointer
    // at y 100, its top goes to 92.
    m_ldrag2->move(m_ldrag2->x(), qui.y() - m_ldrag2->height() / 2);
    int riga = kNessuno;
    switch (bersaglio(globale, &riga)) {
    case Bersaglio::Riga:
        m_sotto = riga;
        // Kept for a drop off the rows. With five columns, dragging index 2 down past the last row
        // leaves 4 here and rilascio() puts the column last; dragging it up over the rows to the
        // heading leaves 0 and it goes first.
        m_ultimaPassata = riga;
        if (riga == m_trascinata) {
            puntatore(Qt::ForbiddenCursor);
            avviso(kOrigine);
        } else {
            puntatore(Qt::SizeAllCursor);
            avviso(kSposta);
        }
        break;
    case Bersaglio::Lista:
        m_sotto = kNessuno;
        puntatore(Qt::SizeAllCursor);
        avviso(kCancella);
        break;
    case Bersaglio::GrigliaVuota:
        m_sotto = kGrigliaSenzaRiga;
        puntatore(Qt::ForbiddenCursor);
        avviso(kNonQui);
        break;
    case Bersaglio::Nessuno:
        m_sotto = kNessuno;
        puntatore(Qt::ForbiddenCursor);
        avviso(kNonQui);
        break;
    }
}

void GesColon::rilascio(const QPoint& globale)
{
    const int presa = m_trascinata;
    // The drag is closed before the target is examined, so a drop on nothing or an early return
    // leaves no outline, cursor or hint behind.
    m_trascinata = kNessuno;
    m_ldrag2->hide();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    avviso(QString());
    if (presa < 0 || presa >= m_selezionate.size()) return;
    int riga = kNessuno;
    switch (bersaglio(globale, &riga)) {
    case Bersaglio::Riga:
        if (riga != presa && riga < m_selezionate.size()) {
            // move() takes the column out and reinserts it at the target index: in A B C D, index
            // 0 dropped on 2 gives B C A D.
            m_selezionate.move(presa, riga);
            mostraSelezionate();
            m_griglia2->setCurrentCell(riga, 0);
        }
        break;
    case Bersaglio::GrigliaVuota:
        // Below the rows (or on the heading): last when the mouse came from beyond the
        // second row, else first.
        m_selezionate.move(presa, m_ultimaPassata > 1 ? int(m_selezionate.size()) - 1 : 0);
        mostraSelezionate();
        break;
    case Bersaglio::Lista:
        // The column leaves the selection only; it can be added again from the list of possible
        // ones.
        m_selezionate.removeAt(presa);
        mostraSelezionate();
        break;
    case Bersaglio::Nessuno:
        break;
    }
    m_sotto = kNessuno;
}

bool GesColon::eventFilter(QObject* o, QEvent* e)
{
    QWidget* vista = m_griglia2->viewport();
    if (o == vista) {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(e);
            const int r = m_griglia2->rowAt(me->position().toPoint().y());
            if (r >= 0) inizioTrascinamento(r);
            // Consumed even when no row was hit, so the table does not start a selection of its
            // own; inizioTrascinamento() sets the current row itself.
            return true;
        }
        // Qt keeps sending moves to the widget where the button went down, even when the pointer
        // leaves it, so the whole drag arrives here. Global positions are passed on because the
        // target may lie in another widget.
        if (e->type() == QEvent::MouseMove && m_trascinata >= 0) {
            durante(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && m_trascinata >= 0) {
            rilascio(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        }
    }
    if (o == m_list1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        // itemAt() gives null on the empty part of the list; the double click is consumed all the
        // same.
        if (QListWidgetItem* i = m_list1->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint()))
            aggiungiColonna(i->text());
        return true;
    }
    // Held back during a drag, whose own hints use the same label.
    if (e->type() == QEvent::Enter && m_trascinata < 0) {
        if (o == m_list1->viewport())
            avviso(QStringLiteral("Doppio click per aggiungere la colonna tra le selezionate"));
        else if (o == vista)
            avviso(QStringLiteral("Click per SPOSTARE o CANCELLARE la colonna selezionata"));
        else if (o == m_tutto)
            avviso(QStringLiteral("Seleziona tutte le colonne possibili"));
        else if (o == this)
            avviso(QString());
    }
    return Schermata::eventFilter(o, e);
}

namespace {
// The constant exists so that the registration runs during static initialisation. The key gets its
// default before the screen is built, because the constructor already loads the column table and
// the title by key. The screen is created without a parent and handed to the caller.
const bool registrata = RegistraSchermata(QStringLiteral("GesColon"), [] {
    if (gChiaveElenco.isEmpty()) gChiaveElenco = QStringLiteral("Sitxcli");
    return new GesColon;
});
}
