/*
 * Looks up the intervention catalogue by the beginning of a code or of a description and hands a
 * code back through gCodScelto. Entering or changing the visible box runs CercaInterventi, which
 * refills the list and lets aggiornaBottoni decide which commands are offered. Taking a row copies
 * its beginning into the box through prendiRiga, so what done returns is the box's text and not
 * the list's selection. The constructor raises m_pronta once the catalogue has given its field
 * length; until then the search, the box switch and the activation do nothing.
 */
#include "agenda/ui/GesAzioni.h"

#include "agenda/Interventi.h"
#include "app/Archivi.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Created through the registry, the screen finds both hand-in globals empty and so opens on an
// empty code box.
const bool registrata = RegistraSchermata(QStringLiteral("GesAzioni"), [] {
    gNomeTabella = QStringLiteral("TabAzioni");
    gCodScelto.clear();
    gDesScelta.clear();
    return new GesAzioni;
});

// Also the width of the code column at the start of a row in code mode: prendiRiga cuts this many
// characters, so it must stay equal to what the search is given.
constexpr int kLungCodiceAzioni = 5;
} // namespace

GesAzioni::GesAzioni(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesAzioni"));
    setWindowTitle(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    m_picture1 = new PannelloRicerca(this);
    m_picture1->costruisci(
        [this] {
            m_lista = new QListWidget(m_picture1);
            m_lista->setObjectName(QStringLiteral("Lista"));
            m_lista->setSortingEnabled(true);
            QFont fisso(QStringLiteral("Courier New"));
            fisso.setStyleHint(QFont::TypeWriter);
            m_lista->setFont(fisso);
            m_lista->setMinimumSize(PixelDaTwips(5500), PixelDaTwips(2800));
            return m_lista;
        },
        2);
    m_picture1->alCambiare = [this](QLineEdit*) {
        if (!m_caricando) CercaInterventi();
    };
    m_picture1->alEntrare = [this](QLineEdit*) { CercaInterventi(); };
    // 1 just moves the focus into the list. The other commands close, and done hands back the code
    // box's text whether the result is accepted or rejected.
    m_picture1->alComando = [this](int i) {
        if (i == 1) {
            m_lista->setFocus(Qt::OtherFocusReason);
            return;
        }
        done(i == 0 ? QDialog::Accepted : QDialog::Rejected);
    };
    for (QLineEdit* b : {m_picture1->CodTab, m_picture1->DescTab}) b->installEventFilter(this);
    m_lista->installEventFilter(this);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { prendiRiga(); });
    auto* l = new QGridLayout(this);
    l->addWidget(m_picture1, 0, 0);

    // Load: the screen keeps its size; the search starts in the mode handed in.
    m_caricando = true;
    // 0 means that the long-list question has not been put yet in this opening.
    gEstraiTutto = 0;
    m_picture1->cmdRt[0]->hide();
    m_picture1->cmdRt[1]->hide();
    // Copied before the globals are emptied, because the start text is needed further down.
    const QString codice = gCodScelto;
    const QString descrizione = gDesScelta;
    gCodScelto.clear();
    gDesScelta.clear();
    // The field's length doubles as the test that the catalogue can be read: zero or less takes
    // the error path, where m_pronta stays false and both commands stay hidden.
    const int dimensione = gDbVisite.DimensioneCampo(QStringLiteral("TabAzioni"), QStringLiteral("TbaDescrizione"));
    if (dimensione <= 0) {
        // The catalogue cannot be read: only "&USCITA" is left.
        MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA AZIONI"), MbPulsanti::Ok, MbIcona::Esclamazione,
               QStringLiteral("ERRORE APERTURA TABELLA"));
        m_picture1->mostraBox(true, codice);
        m_caricando = false;
        return;
    }
    m_lungDescrizione = dimensione;
    m_picture1->CodTab->setMaxLength(kLungCodiceAzioni);
    m_picture1->CodTab->setFixedWidth(PixelDaTwips(kLungCodiceAzioni * 120 + 120));
    m_picture1->DescTab->setMaxLength(dimensione);
    // The width stops growing at 40 characters: a field of 25 gives 25 * 120 + 120 = 3120 twips,
    // one of 60 gives 4920 like one of 40.
    m_picture1->DescTab->setFixedWidth(PixelDaTwips(qMin(dimensione, 40) * 120 + 120));
    // A description handed in wins over a code; with neither, the code box opens empty.
    if (descrizione.isEmpty())
        m_picture1->mostraBox(true, codice);
    else
        m_picture1->mostraBox(false, descrizione);
    m_pronta = true;
    m_caricando = false;
    PosizionaSottoMenu(this);
    setFixedSize(sizeHint());
}

GesAzioni::~GesAzioni() = default;

void GesAzioni::attivata()
{
    if (m_pronta) m_picture1->entraNelBox(m_picture1->boxVisibile());
}

void GesAzioni::CercaInterventi()
{
    if (!m_pronta) return;
    const bool perCodice = m_picture1->perCodice();
    const QString testo = m_picture1->boxVisibile()->text();
    // At the 301st row the question is asked once per opening; its answer holds afterwards.
    const int massimo = gEstraiTutto == 6 ? -1 : kMassimoElencoCodici;
    ElencoInterventi r = ::CercaInterventi(testo, !perCodice, kLungCodiceAzioni, m_lungDescrizione, massimo);
    if (r.oltre && gEstraiTutto == 0) {
        const MbRisposta risposta = MsgBox(QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"), MbPulsanti::YesNo,
                                           MbIcona::Domanda, QStringLiteral("ELENCO LUNGO"));
        // 6 keeps a yes and 7 a no. After a no the later searches stay cut at the limit without
        // asking; after a yes they start unlimited, and this one is run again because its rows
        // were cut.
        gEstraiTutto = risposta == MbRisposta::Yes ? 6 : 7;
        if (gEstraiTutto == 6) r = ::CercaInterventi(testo, !perCodice, kLungCodiceAzioni, m_lungDescrizione, -1);
    }
    m_lista->clear();
    m_lista->addItems(r.righe);
    aggiornaBottoni();
}

// Confirm is offered when a typed text has narrowed the list to one row. With several rows only
// the way into the list remains, and with none that way stays only for a code that has been typed.
void GesAzioni::aggiornaBottoni()
{
    QPushButton* conferma = m_picture1->cmdRt[0];
    QPushButton* seleziona = m_picture1->cmdRt[1];
    const int n = m_lista->count();
    const QString testo = m_picture1->boxVisibile()->text().trimmed();
    if (n == 0) {
        conferma->hide();
        seleziona->setVisible(m_picture1->perCodice() && !testo.isEmpty());
    } else if (n == 1) {
        seleziona->show();
        conferma->setVisible(!testo.isEmpty());
    } else {
        conferma->hide();
        seleziona->show();
    }
}

void GesAzioni::prendiRiga()
{
    QListWidgetItem* it = m_lista->currentItem();
    if (!it) return;
    QLineEdit* box = m_picture1->boxVisibile();
    // Setting the text can start a search that clears the list and deletes the item, so the item
    // must not be used after this statement. In code mode a row beginning "A1   " gives "A1".
    box->setText(m_picture1->perCodice() ? it->text().left(kLungCodiceAzioni).trimmed()
                                         : it->text().left(m_lungDescrizione));
    m_picture1->entraNelBox(box);
}

// Leaving a blank box swaps the code and description boxes. By keyboard this holds wherever the
// focus goes.
void GesAzioni::boxLasciato(QLineEdit* box, QWidget* nuovo, bool mouse)
{
    if (!m_pronta || !box->text().trimmed().isEmpty()) return;
    // A click on the list or on a command is no leaving.
    if (mouse && (nuovo == m_lista || m_picture1->eComando(nuovo))) return;
    m_picture1->scambiaBox(box);
}

void GesAzioni::done(int r)
{
    // A text in the description box is not returned: the opener gets an empty code in that mode.
    gCodScelto = m_picture1->perCodice() ? SenzaBlanchiFinali(m_picture1->CodTab->text()) : QString();
    gDesScelta.clear();
    Schermata::done(r);
}

bool GesAzioni::keyPreview(QKeyEvent* e)
{
    if (!TastoInvio(e)) return false;
    if (QApplication::focusWidget() == m_lista) {
        prendiRiga();
        return true;
    }
    // Elsewhere Enter acts as Tab, so on an empty box it also leads to the swap in boxLasciato.
    focusNextChild();
    return true;
}

bool GesAzioni::eventFilter(QObject* o, QEvent* e)
{
    PannelloRicerca* p = m_picture1;
    if (e->type() == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from another window or from a pop-up is not an entry, or closing a message
        // would repeat the search. The same test below keeps a window change from swapping an
        // empty box.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (o == p->CodTab || o == p->DescTab)
                CercaInterventi();
            else if (o == m_lista)
                p->listaEntrata();
        }
    } else if (e->type() == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason &&
            (o == p->CodTab || o == p->DescTab))
            boxLasciato(static_cast<QLineEdit*>(o), QApplication::focusWidget(), fe->reason() == Qt::MouseFocusReason);
    }
    return Schermata::eventFilter(o, e);
}
