/*
 * Lets the user edit a small table of types straight in a grid, with no save button: a finished
 * cell edit raises itemChanged and rigaModificata stores the whole row. Each code cell carries its
 * row's rowid in a hidden role, and 0 there marks the last line, where a new type is typed.
 * m_caricando is raised while code writes cells, or those writes would be taken for edits and
 * saved. If the first read fails, the constructor still completes and attivata closes the dialog.
 */
#include "clients/ui/GesTipiPac.h"

#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/Principale.h"
#include "app/ui/Griglie.h"
#include "clients/TipiPac.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kColCodice = 0;
constexpr int kColDescrizione = 1;
constexpr int kRuoloRowid = Qt::UserRole + 1;

// The cell editors filter typing: digits only and two of them for the code, 18 characters
// for the description (a longer paste is cut by the line edit's maximum length too).
class DelegatoTipiPac : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Just the editor's creation is overridden; the base delegate still moves the text in and out
    // of the line edit. The validator has the editor as parent and goes away with it.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& indice) const override
    {
        auto* e = new QLineEdit(padre);
        e->setFrame(false);
        if (indice.column() == kColCodice) {
            e->setMaxLength(kLungCodicePac);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), e));
        } else {
            e->setMaxLength(kLungDescrizionePac);
        }
        return e;
    }
};

QString testoErrore(const EsitoDb& r)
{
    return QStringLiteral("ERRORE: ") + QString::number(r.numero) + QStringLiteral("=") + r.errore;
}
} // namespace

GesTipiPac::GesTipiPac(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesTipiPac"));
    setWindowTitle(QStringLiteral("TIPI PAC"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_griglia = new QTableWidget(0, 2, this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia->setHorizontalHeaderLabels({QStringLiteral("COD"), QStringLiteral("Descrizione")});
    m_griglia->setItemDelegate(new DelegatoTipiPac(m_griglia));
    m_griglia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setColumnWidth(kColCodice, PixelDaTwips(500));
    m_griglia->setColumnWidth(kColDescrizione, PixelDaTwips(2700));
    AdattaColonneGriglia(m_griglia);
    m_griglia->verticalHeader()->setDefaultSectionSize(PixelDaTwips(255));
    m_griglia->setToolTip(QStringLiteral("TIPI PAC"));

    m_uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    Schermata::nomina(m_uscita, QStringLiteral("Command1"), 0);
    connect(m_uscita, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    auto* titolo = new QLabel(QStringLiteral("TIPI PAC"), this);
    titolo->setAlignment(Qt::AlignCenter);
    l->addWidget(titolo);
    l->addWidget(m_griglia);
    l->addWidget(m_uscita, 0, Qt::AlignRight);
    setFixedSize(PixelDaTwips(3900), PixelDaTwips(4200));

    gDatiVariati = false;
    carica();
    // Connected after carica, so the first fill cannot reach rigaModificata.
    connect(m_griglia, &QTableWidget::itemChanged, this, &GesTipiPac::rigaModificata);
}

void GesTipiPac::carica()
{
    EsitoDb esito;
    const QList<TipoPac> tipi = CaricaTipiPac(&esito);
    if (!esito.ok) {
        m_fallita = true;
        MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'TIPI PAC'"), MbPulsanti::Ok, MbIcona::Nessuna,
               TitoloMessaggio());
        return;
    }
    m_caricando = true;
    m_griglia->setRowCount(0);
    for (const TipoPac& t : tipi) {
        const int r = m_griglia->rowCount();
        m_griglia->insertRow(r);
        // A null code shows as a blank cell, not as 0, and rigaModificata turns a blank back into
        // null, so editing the description does not invent a code.
        auto* c = new QTableWidgetItem(t.codice.isNull() ? QString() : QString::number(t.codice.toInt()));
        c->setData(kRuoloRowid, t.rowid);
        m_griglia->setItem(r, kColCodice, c);
        m_griglia->setItem(r, kColDescrizione, new QTableWidgetItem(t.descrizione));
    }
    m_caricando = false;
    aggiungiRigaNuova();
}

// The last line of the grid is the place where a new type is typed.
void GesTipiPac::aggiungiRigaNuova()
{
    m_caricando = true;
    const int r = m_griglia->rowCount();
    m_griglia->insertRow(r);
    auto* c = new QTableWidgetItem;
    c->setData(kRuoloRowid, qint64(0));
    m_griglia->setItem(r, kColCodice, c);
    m_griglia->setItem(r, kColDescrizione, new QTableWidgetItem);
    m_griglia->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("*")));
    m_caricando = false;
}

void GesTipiPac::rigaModificata(QTableWidgetItem* item)
{
    if (m_caricando || !item) return;
    const int r = item->row();
    QTableWidgetItem* c = m_griglia->item(r, kColCodice);
    QTableWidgetItem* d = m_griglia->item(r, kColDescrizione);
    if (!c || !d) return;

    // Text that reached the cell without the editor (a paste) is filtered here as well.
    m_caricando = true;
    QString codice = c->text().trimmed();
    QString cifre;
    // With a limit of two, a pasted "1a23" becomes "12". The result is compared with the untrimmed
    // text, so " 7" is rewritten as "7" too.
    for (QChar ch : codice)
        if (ch.isDigit() && cifre.size() < kLungCodicePac) cifre += ch;
    if (cifre != c->text()) c->setText(cifre);
    if (d->text().size() > kLungDescrizionePac) d->setText(TagliaTesto(d->text(), kLungDescrizionePac));
    m_caricando = false;

    TipoPac t;
    t.rowid = c->data(kRuoloRowid).toLongLong();
    // "07" is handed on as the number 7, and an empty cell as a null value.
    t.codice = cifre.isEmpty() ? QVariant() : QVariant(cifre.toInt());
    t.descrizione = d->text();
    // Taken before the save, because t.rowid is written back to the cell afterwards and may no
    // longer be 0 by then.
    const bool nuova = t.rowid == 0;
    // A new type is stored once it has its code; until then the grid keeps the row.
    if (nuova && cifre.isEmpty()) return;
    const EsitoDb esito = SalvaTipoPac(t);
    // On failure the typed text stays, and a new row keeps rowid 0, so the next change to either
    // cell tries to store it as new again.
    if (!esito.ok) {
        MsgBox(testoErrore(esito), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        return;
    }
    m_caricando = true;
    // Setting any role of an item raises itemChanged, so without the guard this line would save
    // the row a second time.
    c->setData(kRuoloRowid, t.rowid);
    m_caricando = false;
    if (nuova) {
        m_griglia->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        aggiungiRigaNuova();
    }
}

// The row leaves the grid after the table has been changed, so a failed deletion leaves it in
// view. The new-row line has rowid 0 and cannot be deleted, which keeps a place for typing.
void GesTipiPac::eliminaRigaCorrente()
{
    const int r = m_griglia->currentRow();
    if (r < 0) return;
    QTableWidgetItem* c = m_griglia->item(r, kColCodice);
    const qint64 rowid = c ? c->data(kRuoloRowid).toLongLong() : 0;
    if (rowid == 0) return; // the new-row line holds nothing stored
    const QString testoCodice = c->text().trimmed();
    const int codice = testoCodice.toInt();
    bool conPrelievi = false;
    // A blank or zero code skips the count and the question, and the row goes through
    // EliminaTipoPac. If the type is in use, a Yes switches to EliminaTipoPacConPrelievi, which
    // gets the code as well as the rowid.
    if (!testoCodice.isEmpty() && codice != 0 && ContaPacDelTipo(codice) > 0) {
        const QString descrizione = m_griglia->item(r, kColDescrizione)->text();
        const MbRisposta risposta = MsgBox(DomandaTipoUtilizzato(descrizione), MbPulsanti::YesNo, MbIcona::Domanda,
                                           QStringLiteral("TIPO UTILIZZATO"));
        gRisposta = int(risposta);
        if (risposta != MbRisposta::Yes) return;
        conPrelievi = true;
    }
    const EsitoDb e = conPrelievi ? EliminaTipoPacConPrelievi(rowid, codice) : EliminaTipoPac(rowid);
    QApplication::processEvents();
    if (!e.ok) {
        MsgBox(testoErrore(e), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        return;
    }
    m_caricando = true;
    m_griglia->removeRow(r);
    m_caricando = false;
}

bool GesTipiPac::keyPreview(QKeyEvent* e)
{
    // Delete on a row deletes the type; while a cell is edited its editor has the focus.
    if (e->key() == Qt::Key_Delete && QApplication::focusWidget() == m_griglia) {
        eliminaRigaCorrente();
        return true;
    }
    return false;
}

void GesTipiPac::showEvent(QShowEvent* e)
{
    // PlLeft and PlTop are set after construction, so placing waits for the first show; the flag
    // lets later shows keep the place the user chose.
    if (!m_posizionata) {
        m_posizionata = true;
        posiziona();
    }
    Schermata::showEvent(e);
}

void GesTipiPac::posiziona()
{
    const int larghezza = TwipsDaPixel(width());
    if (PlTop != 0) {
        int left = PlLeft;
        // With a screen of 12000 twips, a width of 3900 and PlLeft 9000, the right edge would be
        // at 12900, so left becomes 12000 - 3900 - 120 = 7980.
        if (PlLeft + larghezza > gLarghezzaSchermo) left = gLarghezzaSchermo - larghezza - 120;
        move(PixelDaTwips(left), PixelDaTwips(PlTop));
    }
}

// Closing has to wait until the dialog is up: a reject during construction would not stop it from
// being shown later.
void GesTipiPac::attivata()
{
    if (m_fallita) reject();
}

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("GesTipiPac"), [] { return new GesTipiPac; });
}
