/*
 * Edits one visit pairing for the client that is current when the screen is built. The constructor
 * looks up the pairing number and sets m_aperta only if that read worked; without it both commands
 * return at once. A single button serves pairing and unpairing: eventFilter changes its caption as
 * the focus moves between combo and list, and comando reads the caption to choose. After a
 * successful change gCliente is updated where it concerns the screen's own client, and
 * CaricaAbbinati reads the members again from the database.
 */
#include "agenda/ui/Abbinamenti.h"

#include "agenda/AbbinamentiVisite.h"
#include "app/Comune.h"
#include "app/ui/PannelloRicerca.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("Abbinamenti"), [] { return new Abbinamenti; });

// The captions double as state: comando compares the button's text with kDisabbina, so eventFilter
// has to set these same strings.
const QString kAbbina = QStringLiteral("&ABBINA");
const QString kDisabbina = QStringLiteral("&DISABBINA");
} // namespace

Abbinamenti::Abbinamenti(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("Abbinamenti"));
    setWindowTitle(QStringLiteral("ABBINAMENTI PER LE VISITE"));

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);
    for (int i = 0; i < 3; ++i) {
        m_lbTitolo[i] = new QLabel(this);
        Schermata::nomina(m_lbTitolo[i], QStringLiteral("LbTitolo"), i);
        m_lbTitolo[i]->setAutoFillBackground(true);
        QPalette p = m_lbTitolo[i]->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        m_lbTitolo[i]->setPalette(p);
    }
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setFont(fisso);
    m_combo1->installEventFilter(this);
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setFont(fisso);
    m_list1->installEventFilter(this);
    const QString captions[2] = {QStringLiteral("&USCITA"), kAbbina};
    for (int i = 0; i < 2; ++i) {
        m_cmdI[i] = new QPushButton(captions[i], this);
        Schermata::nomina(m_cmdI[i], QStringLiteral("CmdI"), i);
        m_cmdI[i]->setAutoDefault(false);
        // The button acts on the control that had the focus: it must not take it.
        m_cmdI[i]->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_cmdI[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdI[1], &QPushButton::clicked, this, [this] { comando(); });
    // An item view receives its mouse events on the viewport, so the double click needs a filter
    // there; the one on m_list1 itself sees the focus changes.
    m_list1->viewport()->installEventFilter(this);

    auto* l = new QGridLayout(this);
    auto* testa = new QHBoxLayout;
    for (QLabel* t : m_lbTitolo) testa->addWidget(t);
    testa->setStretch(1, 1);
    l->addLayout(testa, 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("CLIENTI "), this), 1, 0);
    l->addWidget(m_combo1, 2, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("CLIENTI ABBINATI "), this), 3, 0);
    l->addWidget(m_list1, 4, 0, 1, 2);
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(m_cmdI[1]);
    bottoni->addWidget(m_cmdI[0]);
    l->addLayout(bottoni, 5, 0, 1, 2);

    // Load: the table must be readable; nothing is written until a client is paired.
    m_cliente = gCodCliente;
    EsitoDb e;
    // Each attempt starts from a fresh EsitoDb, so an earlier failure cannot be taken for the
    // result of a retry. Any answer but Retry leaves the loop with e still failed.
    for (;;) {
        e = EsitoDb{};
        m_numero = NumeroAbbinamentoSchermata(m_cliente, &e);
        if (e) break;
        if (MsgBox(QString::number(e.numero) + QStringLiteral(": ") + e.errore, MbPulsanti::RetryCancel,
                   MbIcona::Esclamazione, QStringLiteral("ERRORE IN APERTURA TABELLA ABBINAMENTI VISITE")) !=
            MbRisposta::Retry)
            break;
    }
    gNumErrore = 0;
    m_lbTitolo[0]->setText(QString::number(m_cliente));
    m_lbTitolo[1]->setText(gCliente.CliRagsoc.trimmed());
    // After a failed read the window still has the client's code and name, but its lists stay
    // empty and m_aperta false.
    if (!e) return;
    m_aperta = true;
    m_lbTitolo[2]->setText(QString::number(m_numero));
    CaricaClienti();
    CaricaAbbinati();
    // The width always comes out at 9640 twips, because qMax raises a smaller one and qMin cuts a
    // larger one; 3420 is only a minimum for the height.
    resize(qMin(PixelDaTwips(9640), qMax(width(), PixelDaTwips(9640))), qMax(height(), PixelDaTwips(3420)));
    AltezzaSottoMenu(this);
}

// The focus chosen here also decides the button's caption through eventFilter: with members in the
// list it offers &DISABBINA, with none &ABBINA.
void Abbinamenti::attivata()
{
    if (m_list1->count() > 0)
        m_list1->setFocus(Qt::OtherFocusReason);
    else
        m_combo1->setFocus(Qt::OtherFocusReason);
}

void Abbinamenti::CaricaClienti()
{
    m_combo1->clear();
    EsitoDb e;
    for (const ClienteAbbinamento& c : ClientiAbbinabili(&e)) m_combo1->addItem(VoceClienteAbbinabile(c), c.codice);
    // Adding the first item to an empty combo selects it; -1 clears that, so AbbinaCliente finds
    // nothing chosen until the user picks a client.
    m_combo1->setCurrentIndex(-1);
    if (!e) mostraErrore(e);
}

void Abbinamenti::CaricaAbbinati()
{
    m_list1->clear();
    EsitoDb e;
    for (const ClienteAbbinamento& c : MembriAbbinamento(m_numero, &e)) {
        auto* it = new QListWidgetItem(VoceMembroAbbinamento(c), m_list1);
        // The member's code is kept with the item, not read back from its text.
        it->setData(Qt::UserRole, c.codice);
    }
    // A current row from the start lets Delete and the button act at once; with an empty list
    // currentItem is null and Disabbina returns.
    if (m_list1->count() > 0) m_list1->setCurrentRow(0);
    if (!e) mostraErrore(e);
}

void Abbinamenti::mostraErrore(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE NEGLI ABBINAMENTI: NESSUNA MODIFICA REGISTRATA\n") + QString::number(e.numero) +
               QStringLiteral(": ") + e.errore,
           MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

void Abbinamenti::AbbinaCliente()
{
    if (!m_aperta) return;
    const qint32 scelto = m_combo1->currentIndex() >= 0 ? qint32(m_combo1->currentData().toLongLong()) : 0;
    if (scelto == 0) return;
    // Choosing the screen's own client skips the question about an existing pairing.
    if (scelto != m_cliente) {
        EsitoDb e;
        const int altro = AbbinamentoCliente(scelto, &e);
        if (!e) {
            mostraErrore(e);
            return;
        }
        if (altro > 0 &&
            MsgBox(QStringLiteral("CLIENTE GIA' ABBINATO (") + QString::number(altro) +
                       QStringLiteral(")\nCONFERMI IL NUOVO ABBINAMENTO?"),
                   MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("ABBINAMENTI VISITE"), 2) != MbRisposta::Yes)
            return;
    }
    // The :: is required, since the member function of the same name hides the free function.
    // gCliente takes the number only after this call has succeeded.
    const EsitoDb e = ::AbbinaCliente(m_cliente, scelto, m_numero, gCliente.CliVisite.testo(), gCliente.CliOraVisita.testo());
    if (!e) {
        mostraErrore(e);
        return;
    }
    gCliente.CliAbbinamento = m_numero;
    CaricaAbbinati();
}

void Abbinamenti::Disabbina()
{
    if (!m_aperta) return;
    QListWidgetItem* it = m_list1->currentItem();
    if (!it) return;
    const qint32 membro = qint32(it->data(Qt::UserRole).toLongLong());
    if (MsgBox(QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE ") + QString::number(membro) + QStringLiteral("?"),
               MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -DISABBINAMENTO")), 2) !=
        MbRisposta::Yes)
        return;
    const EsitoDb e = DisabbinaCliente(membro);
    if (!e) {
        mostraErrore(e);
        return;
    }
    // With no row affected there was nothing to take out, so record and list stay as they are.
    if (e.righe == 0) return;
    if (membro == m_cliente) gCliente.CliAbbinamento = 0;
    CaricaAbbinati();
}

void Abbinamenti::comando()
{
    if (m_cmdI[1]->text() == kDisabbina)
        Disabbina();
    else
        AbbinaCliente();
}

bool Abbinamenti::keyPreview(QKeyEvent* e)
{
    if (TastoInvio(e) && focusWidget() == m_combo1) {
        AbbinaCliente();
        return true;
    }
    if (e->key() == Qt::Key_Delete && focusWidget() == m_list1) {
        Disabbina();
        return true;
    }
    return false;
}

bool Abbinamenti::eventFilter(QObject* o, QEvent* e)
{
    // The position is in viewport coordinates, as itemAt expects. A double click below the last
    // item finds none and is swallowed without unpairing the current one.
    if (o == m_list1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        if (QListWidgetItem* it = m_list1->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            m_list1->setCurrentItem(it);
            Disabbina();
        }
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == m_combo1) m_cmdI[1]->setText(kAbbina);
        if (o == m_list1) m_cmdI[1]->setText(kDisabbina);
    }
    return Schermata::eventFilter(o, e);
}
