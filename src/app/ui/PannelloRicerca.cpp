/*
 * The panel holds the widgets and the state of a search, while the owning screen supplies the
 * behaviour through three callbacks. costruisci() must run before the other methods, since they
 * use the widgets it makes. Which box is visible is itself the search mode: mostra() sets it and
 * perCodice() reads it back. A typed text reaches alCambiare; after the screen has refilled the
 * list, aggiornaBottoni() sets the commands from the row count and the text.
 */
#include "app/ui/PannelloRicerca.h"

#include "app/ui/Tasti.h"
#include "platform/ui/Schermata.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

void ColoraSfondo(QWidget* w, int r, int g, int b)
{
    // Without this a plain child widget would not paint the palette's Window colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    w->setPalette(p);
}

bool TastoInvio(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

void RiempiGriglia(QTableWidget* griglia, const QList<QStringList>& righe)
{
    griglia->setRowCount(int(righe.size()));
    // setItem owns the new item and deletes the one it replaces. A row with fewer texts than the
    // grid has columns leaves its other cells as they were.
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c) griglia->setItem(r, c, new QTableWidgetItem(righe[r][c]));
}

PannelloRicerca::PannelloRicerca(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
}

void PannelloRicerca::costruisci(const std::function<QAbstractItemView*()>& creaLista, int colonne)
{
    Lcod = new QLabel(QStringLiteral("Codice"), this);
    Lcod->setObjectName(QStringLiteral("Lcod"));
    CodTab = new QLineEdit(this);
    CodTab->setObjectName(QStringLiteral("CodTab"));
    Ldesc = new QLabel(QStringLiteral("Descrizione"), this);
    Ldesc->setObjectName(QStringLiteral("Ldesc"));
    DescTab = new QLineEdit(this);
    DescTab->setObjectName(QStringLiteral("DescTab"));
    lista = creaLista();
    const QString captions[3] = {kCaptionConferma, kCaptionSeleziona, QStringLiteral("&USCITA")};
    auto* bottoni = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cmdRt[i] = new QPushButton(captions[i], this);
        Schermata::nomina(cmdRt[i], QStringLiteral("cmdRt"), i);
        // In a dialog an auto-default button would be pressed by Enter typed in a box.
        cmdRt[i]->setAutoDefault(false);
        bottoni->addWidget(cmdRt[i]);
        connect(cmdRt[i], &QPushButton::clicked, this, [this, i] {
            // Tested at each click, so the screen may set the callback after costruisci().
            if (alComando) alComando(i);
        });
    }
    m_griglia = new QGridLayout(this);
    m_griglia->addWidget(Lcod, 0, 0);
    m_griglia->addWidget(CodTab, 0, 1, Qt::AlignLeft);
    m_griglia->addWidget(Ldesc, 1, 0);
    m_griglia->addWidget(DescTab, 1, 1, Qt::AlignLeft);
    m_griglia->addWidget(lista, 2, 0, 1, colonne);
    m_griglia->addLayout(bottoni, 3, 0, 1, colonne);

    for (QLineEdit* box : {CodTab, DescTab}) {
        InstallaFiltro(box, FiltraTastoMaiuscolo);
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            // Only a text typed in the box in use starts a search; writes by mostraBox() and
            // changes to the hidden box do not.
            if (!m_scrivendo && box->isVisibleTo(this) && alCambiare) alCambiare(box);
        });
    }
}

bool PannelloRicerca::perCodice() const
{
    // isVisibleTo asks only whether the box is hidden within the panel, so the answer holds before
    // the panel is on screen. Until mostra() has run neither box is hidden, and this gives false.
    return !DescTab->isVisibleTo(this);
}

QLineEdit* PannelloRicerca::boxVisibile() const
{
    return perCodice() ? CodTab : DescTab;
}

void PannelloRicerca::mostra(bool codice)
{
    Lcod->setVisible(codice);
    CodTab->setVisible(codice);
    Ldesc->setVisible(!codice);
    DescTab->setVisible(!codice);
}

void PannelloRicerca::mostraBox(bool codice, const QString& testo)
{
    // The earlier value is put back rather than false, so that a nested call does not end the
    // guard of the outer one.
    const bool prima = m_scrivendo;
    m_scrivendo = true;
    mostra(codice);
    (codice ? CodTab : DescTab)->setText(testo);
    m_scrivendo = prima;
}

void PannelloRicerca::entraNelBox(QLineEdit* box)
{
    box->setFocus(Qt::OtherFocusReason);
    // When the focus did arrive, the screen's event filter has seen it, and calling alEntrare too
    // would run the entry twice.
    if (QApplication::focusWidget() != box && alEntrare) alEntrare(box);
}

void PannelloRicerca::scambiaBox(QLineEdit* box)
{
    QLineEdit* altro = box == CodTab ? DescTab : CodTab;
    // The box coming into view is emptied without starting a search.
    mostraBox(altro == CodTab, QString());
    entraNelBox(altro);
}

QString PannelloRicerca::codiceScritto() const
{
    return perCodice() ? SenzaBlanchiFinali(CodTab->text()) : QString();
}

int PannelloRicerca::righe() const
{
    return lista->model() ? lista->model()->rowCount() : 0;
}

void PannelloRicerca::listaEntrata()
{
    if (righe() == 0) {
        entraNelBox(boxVisibile());
        return;
    }
    m_listaAttiva = true;
    cmdRt[1]->setText(kCaptionRicerca);
    // A row already current is kept, so coming back to the list does not lose the user's place.
    if (!lista->currentIndex().isValid()) lista->setCurrentIndex(lista->model()->index(0, 0));
}

void PannelloRicerca::listaLasciata()
{
    // Checked first because aggiornaBottoni() may meanwhile have set another caption, such as
    // "&GESTISCI", which must stay.
    if (cmdRt[1]->text() == kCaptionRicerca) cmdRt[1]->setText(kCaptionSeleziona);
}

bool PannelloRicerca::eComando(const QObject* o) const
{
    return o == cmdRt[0] || o == cmdRt[1] || o == cmdRt[2];
}

bool PannelloRicerca::versoRicerca(const QWidget* nuovo, bool mouse) const
{
    return mouse && (nuovo == lista || eComando(nuovo));
}

PannelloRicerca::Bottoni PannelloRicerca::aggiornaBottoni()
{
    const int n = righe();
    // Trailing blanks do not count as text. With no rows, "AB  " in the code box offers the
    // insertion of "AB", while blanks alone, or the same text as a description, hide both
    // commands.
    const QString testo = SenzaBlanchiFinali(boxVisibile()->text());
    if (n == 0) {
        cmdRt[0]->hide();
        if (!testo.isEmpty() && perCodice()) {
            cmdRt[1]->setText(kCaptionInserisci);
            cmdRt[1]->show();
            return Bottoni::Inserisci;
        }
        cmdRt[1]->hide();
        return Bottoni::Nessuno;
    }
    // The text must be there too: a table with a single row and an empty box falls through to the
    // plain selection.
    if (n == 1 && !testo.isEmpty()) {
        cmdRt[0]->show();
        cmdRt[1]->setText(kCaptionGestisci);
        cmdRt[1]->show();
        return Bottoni::Gestisci;
    }
    cmdRt[0]->hide();
    cmdRt[1]->setText(kCaptionSeleziona);
    cmdRt[1]->show();
    return Bottoni::Seleziona;
}

int ModoOfferto(PannelloRicerca::Bottoni b)
{
    // Seleziona gives 0 like Nessuno, since no single row has been singled out by a text.
    return b == PannelloRicerca::Bottoni::Gestisci ? 1 : b == PannelloRicerca::Bottoni::Inserisci ? 2 : 0;
}
