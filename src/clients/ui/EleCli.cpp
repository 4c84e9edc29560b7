/*
 * Shows rows supplied by an opener and turns the confirmed one back into a client code. Double
 * click and the first button both end in conferma(), which reads the code from the row's text,
 * stores it in gCodCliente and may load the client. The opener sets gNumErrore beforehand to
 * choose between loading and just the code. CercaClientiPerCodice is one way to fill the list, and
 * it needs the screen to exist already.
 */
#include "clients/ui/EleCli.h"

#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("EleCli"), [] { return new EleCli; });
} // namespace

EleCli::EleCli(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("EleCli"));
    setWindowTitle(QStringLiteral("ELENCO CLIENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista1"));
    // The fixed pitch keeps the padded codes and the text after them in columns.
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(8.25);
    m_lista->setFont(fisso);
    m_lista->installEventFilter(this);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { conferma(); });
    auto* bottoni = new QHBoxLayout;
    const QString captions[2] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA")};
    // Two buttons are made here; the third slot stays null until aggiungiBottone fills it.
    for (int i = 0; i < 2; ++i) {
        m_cmde[i] = new QPushButton(captions[i], this);
        Schermata::nomina(m_cmde[i], QStringLiteral("Cmde"), i);
        m_cmde[i]->setAutoDefault(false);
        bottoni->addWidget(m_cmde[i]);
    }
    connect(m_cmde[0], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmde[1], &QPushButton::clicked, this, [this] { reject(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_lista);
    l->addLayout(bottoni);
    resize(PixelDaTwips(9600), PixelDaTwips(4800));
}

EleCli::~EleCli() = default;

// Can be called again on the same screen: the button is created and connected once, and later
// calls just change its caption.
QPushButton* EleCli::aggiungiBottone(const QString& caption)
{
    if (!m_cmde[2]) {
        m_cmde[2] = new QPushButton(caption, this);
        Schermata::nomina(m_cmde[2], QStringLiteral("Cmde"), 2);
        m_cmde[2]->setAutoDefault(false);
        // Relies on the constructor's layout order, list at 0 and button row at 1. Putting
        // anything between them would make this cast wrong.
        static_cast<QHBoxLayout*>(layout()->itemAt(1)->layout())->addWidget(m_cmde[2]);
        connect(m_cmde[2], &QPushButton::clicked, this, [this] {
            m_aggiuntoPremuto = true;
            gCodCliente = 0;
            reject();
        });
    }
    m_cmde[2]->setText(caption);
    return m_cmde[2];
}

// Both accept() and reject() pass through here, so gSaltaControllo is cleared however the dialog
// is closed.
void EleCli::done(int r)
{
    gSaltaControllo = false;
    Schermata::done(r);
}

void EleCli::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Later shows keep the position the user gave the window. Giving the list the focus also
    // selects its first row through eventFilter.
    if (!m_centrata) {
        m_centrata = true;
        CentraForm(this);
        m_lista->setFocus(Qt::OtherFocusReason);
    }
}

void EleCli::conferma()
{
    // With an empty list nothing happens and the screen stays open.
    if (m_lista->count() == 0) return;
    // Guarantees a current item for the next line, which dereferences it; without a selection the
    // first row is confirmed.
    if (!m_lista->currentItem() || !m_lista->currentItem()->isSelected()) m_lista->setCurrentRow(0);
    // A row beginning with "    42" gives 42. The code must be set before LeggiCliente, which
    // takes it as its argument.
    gCodCliente = CodiceDaRigaEleCli(m_lista->currentItem()->text());
    if (gNumErrore == 0) LeggiCliente(gCodCliente);
    accept();
}

bool EleCli::eventFilter(QObject* o, QEvent* e)
{
    // Each entry of the focus goes back to the first row, so the keyboard starts from a known
    // selection.
    if (o == m_lista && e->type() == QEvent::FocusIn && m_lista->count() > 0) m_lista->setCurrentRow(0);
    return Schermata::eventFilter(o, e);
}

bool EleCli::keyPreview(QKeyEvent* e)
{
    // Enter in the list does not confirm at once: it moves to the confirm button, and the key is
    // consumed here so the dialog does not act on it too.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == m_lista) {
        m_cmde[0]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

qint16 CercaClientiPerCodice(const QString& testo, EleCli& lista)
{
    MostraClessidra();
    const ClientiPerCodice r = RigheClientiPerCodice(testo, gCodCliente);
    // A failed search must not leave the rows of the one before for the user to pick from.
    lista.Lista1()->clear();
    lista.Lista1()->addItems(r.righe);
    // The wait cursor goes before the error box, which the user has to click.
    TogliClessidra();
    if (!r.ok)
        MsgBox(QStringLiteral("ERRORE IN LETTURA DEI CLIENTI\n") + QString::number(r.esito.numero) + QStringLiteral(": ") +
                   r.esito.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    return qint16(r.conta);
}
