/*
 * Edits the interventions planned for the current client through a work table, prepared at opening
 * and written back by SalvaInterventiCliente on confirmation. The upper list is a view of that
 * table: it is refilled after a deletion and after the base class has handled interventi, and the
 * count beside the heading follows it. The client is not stored here, so gCodCliente must stay the
 * same from opening to saving.
 */
#include "agenda/ui/InsAzion.h"

#include "agenda/Interventi.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "platform/Messaggi.h"
#include "platform/ui/RegistroSchermate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("InsAzion"), [] { return new InsAzion; });
} // namespace

InsAzion::InsAzion(QWidget* parent)
    : SchermataInterventi(parent, QStringLiteral("InsAzion"), QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"))
{
    m_lbCod = new QLabel(this);
    m_lbCod->setObjectName(QStringLiteral("LbCod"));
    m_lbCod->setAlignment(Qt::AlignCenter);
    m_lbNome = new QLabel(this);
    m_lbNome->setObjectName(QStringLiteral("LbNome"));
    auto* lbGia = new QLabel(QStringLiteral("Interventi già programmati"), this);
    m_lbQta = new QLabel(this);
    m_lbQta->setObjectName(QStringLiteral("lbQta"));
    m_cmdDelete = new QPushButton(QStringLiteral("&ELIMINA"), this);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    // In a dialog Enter can press an auto-default button; switching this off keeps Enter from
    // starting a deletion.
    m_cmdDelete->setAutoDefault(false);

    auto* l = new QGridLayout(this);
    l->addWidget(m_lbCod, 0, 0);
    l->addWidget(m_lbNome, 0, 1);
    auto* conta = new QHBoxLayout;
    conta->addWidget(lbGia);
    conta->addWidget(m_lbQta);
    conta->addStretch();
    l->addLayout(conta, 1, 0, 1, 2);
    l->addWidget(m_griglia1, 2, 0, 1, 2, Qt::AlignTop);
    l->addWidget(m_cmdDelete, 3, 0, Qt::AlignLeft);
    l->addWidget(m_griglia2, 4, 0, 1, 2, Qt::AlignTop);
    auto* bottoni = new QHBoxLayout;
    // Button 0 is added last, so it ends the row after 1 and 2.
    for (int i : {1, 2, 0}) bottoni->addWidget(m_cmdCli[i]);
    l->addLayout(bottoni, 5, 0, 1, 2);
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { elimina(); });

    // Opening: the client, then its list in the work table.
    m_lbCod->setText(QString::number(gCodCliente));
    // The code comes from gCodCliente and the name from gCliente, so both must already refer to
    // the same client when the screen is built.
    m_lbNome->setText(gCliente.CliRagsoc.trimmed());
    apri(PreparaInterventiCliente(gCodCliente));
    CentraForm(this);
}

void InsAzion::AggiornaElenchiInterventi()
{
    EsitoDb e;
    const QList<VoceIntervento> lista = ElencoWkAzioni(&e);
    RiempiGrigliaInterventi(m_griglia1, lista, 1360);
    const int n = int(lista.size());
    // Three rows show as (3); an empty list clears the label instead of showing (0).
    m_lbQta->setText(n > 0 ? QStringLiteral("(%1)").arg(n) : QString());
    // The list's current row is its last.
    if (n > 0) m_griglia1->setCurrentCell(n - 1, 0);
    controllaCatalogo();
}

void InsAzion::elimina()
{
    const VoceIntervento v = VoceGrigliaInterventi(m_griglia1, m_griglia1->currentRow());
    // An empty code means that no usable row is selected, and then no question is asked.
    if (!v.codice.isEmpty()) {
        const MbRisposta r =
            MsgBox(QStringLiteral("Confermi la cancellazione dell'intervento\n'") + v.codice + QStringLiteral("' - ") +
                       v.descrizione,
                   MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("ELIMINAZIONE"));
        if (r == MbRisposta::Yes) TogliWkAzione(v.codice);
    }
    // Runs after a No as well: the list is read again and the selection returns to the last row.
    AggiornaElenchiInterventi();
}

void InsAzion::conferma()
{
    const EsitoDb e = SalvaInterventiCliente(gCodCliente);
    // On failure the message is shown and the screen stays open; accept closes it only after a
    // successful save.
    if (!e) {
        MostraErroreInterventi(e);
        return;
    }
    accept();
}

void InsAzion::interventi()
{
    // The base class goes first, so the list read afterwards shows what its step left in the work
    // table.
    SchermataInterventi::interventi();
    AggiornaElenchiInterventi();
}
