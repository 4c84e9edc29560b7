#include "agenda/ui/InsAzion.h"

#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("InsAzion"), [] { return new InsAzion; });

const QString kSuggerimento = QStringLiteral(" Doppio click per aggiungere l'Intervento");
} // namespace

InsAzion::InsAzion(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("InsAzion"));
    setWindowTitle(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    m_lbCod = new QLabel(this);
    m_lbCod->setObjectName(QStringLiteral("LbCod"));
    m_lbCod->setAlignment(Qt::AlignCenter);
    m_lbNome = new QLabel(this);
    m_lbNome->setObjectName(QStringLiteral("LbNome"));
    auto* lbGia = new QLabel(QStringLiteral("Interventi già programmati"), this);
    m_lbQta = new QLabel(this);
    m_lbQta->setObjectName(QStringLiteral("lbQta"));
    m_griglia1 = NuovaGrigliaInterventi(this, 1);
    m_griglia2 = NuovaGrigliaInterventi(this, 2);
    m_cmdDelete = new QPushButton(QStringLiteral("&ELIMINA"), this);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    const char* captions[3] = {"&USCITA", "&CONFERMA", "&INTERVENTI"};
    for (int i = 0; i < 3; ++i) {
        m_cmdCli[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Schermata::nomina(m_cmdCli[i], QStringLiteral("cmdCli"), i);
        m_cmdCli[i]->setAutoDefault(false);
    }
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
    for (int i : {1, 2, 0}) bottoni->addWidget(m_cmdCli[i]);
    l->addLayout(bottoni, 5, 0, 1, 2);

    // The row under the pointer: a double click on the headings or below the last row adds nothing.
    m_griglia2->viewport()->installEventFilter(this);
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { elimina(); });
    connect(m_cmdCli[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdCli[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdCli[2], &QPushButton::clicked, this, [this] { interventi(); });

    // Opening: the client, then its list in the work table.
    m_lbCod->setText(QString::number(gCodCliente));
    m_lbNome->setText(gCliente.CliRagsoc.trimmed());
    EsitoDb e = PreparaInterventiCliente(gCodCliente);
    if (e) {
        rileggiCatalogo();
        AggiornaElenchiInterventi();
    } else {
        MsgBox(kDbInterventiNonAggiornato, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        gNumErrore = 1;
        m_chiudi = true;
    }
    CentraForm(this);
}

void InsAzion::attivata()
{
    if (m_chiudi) {
        m_chiudi = false;
        gNumErrore = 0;
        // After the activation has run: closing inside it would leave the opener's loop waiting.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

void InsAzion::rileggiCatalogo()
{
    EsitoDb e;
    const QList<VoceIntervento> catalogo = CatalogoInterventi(&e);
    RiempiGrigliaInterventi(m_griglia2, catalogo, 2250, kSuggerimento);
}

void InsAzion::AggiornaElenchiInterventi()
{
    EsitoDb e;
    const QList<VoceIntervento> lista = ElencoWkAzioni(&e);
    RiempiGrigliaInterventi(m_griglia1, lista, 1360);
    const int n = int(lista.size());
    m_lbQta->setText(n > 0 ? QStringLiteral("(%1)").arg(n) : QString());
    // The list's current row is its last.
    if (n > 0) m_griglia1->setCurrentCell(n - 1, 0);
    if (m_griglia2->rowCount() == 0) {
        MsgBox(kCatalogoInterventiVuoto, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        gNumErrore = 1;
        m_chiudi = true;
    } else {
        m_griglia2->setCurrentCell(0, 0);
    }
}

void InsAzion::aggiungi(int riga)
{
    if (riga < 0 || riga >= m_griglia2->rowCount()) return;
    // A code already listed, or one the work table refuses, leaves the list as it was.
    AggiungiWkAzione(VoceGrigliaInterventi(m_griglia2, riga));
    AggiornaElenchiInterventi();
}

void InsAzion::elimina()
{
    const VoceIntervento v = VoceGrigliaInterventi(m_griglia1, m_griglia1->currentRow());
    if (!v.codice.isEmpty()) {
        const MbRisposta r =
            MsgBox(QStringLiteral("Confermi la cancellazione dell'intervento\n'") + v.codice + QStringLiteral("' - ") +
                       v.descrizione,
                   MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("ELIMINAZIONE"));
        if (r == MbRisposta::Yes) TogliWkAzione(v.codice);
    }
    AggiornaElenchiInterventi();
}

void InsAzion::conferma()
{
    const EsitoDb e = SalvaInterventiCliente(gCodCliente);
    if (!e) {
        MostraErroreInterventi(e);
        return;
    }
    accept();
}

void InsAzion::interventi()
{
    {
        AggAzion editor(this);
        MostraModale(&editor);
    }
    rileggiCatalogo();
    AggiornaElenchiInterventi();
}

bool InsAzion::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia2->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        aggiungi(m_griglia2->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row());
        return true;
    }
    return Schermata::eventFilter(o, e);
}
