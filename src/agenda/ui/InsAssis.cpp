#include "agenda/ui/InsAssis.h"

#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("InsAssis"), [] {
    if (gNumErrore < 1 || gNumErrore > 12) gNumErrore = 9;
    return new InsAssis;
});

const QString kSuggerimento = QStringLiteral(" Doppio click per aggiungere l'Intervento");
} // namespace

InsAssis::InsAssis(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("InsAssis"));
    setWindowTitle(QStringLiteral("GESTIONE DELLE VISITE PERIODICHE AI CLIENTI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* lbMotivi = new QLabel(QStringLiteral("Motivi delle visite di"), this);
    m_lbMese = new QLabel(this);
    m_lbMese->setObjectName(QStringLiteral("LbMese"));
    QFont grassetto = m_lbMese->font();
    grassetto.setBold(true);
    m_lbMese->setFont(grassetto);
    m_griglia1 = NuovaGrigliaInterventi(this, 1);
    m_griglia1->installEventFilter(this);
    auto* cornice = new QGroupBox(QStringLiteral("Posibili motivi di intervento"), this);
    cornice->setObjectName(QStringLiteral("Frame1"));
    m_griglia2 = NuovaGrigliaInterventi(cornice, 2);
    auto* lc = new QVBoxLayout(cornice);
    lc->addWidget(m_griglia2, 0, Qt::AlignTop);
    const char* captions[3] = {"&USCITA", "&CONFERMA", "&INTERVENTI"};
    for (int i = 0; i < 3; ++i) {
        m_cmdCli[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Schermata::nomina(m_cmdCli[i], QStringLiteral("cmdCli"), i);
        m_cmdCli[i]->setAutoDefault(false);
    }

    auto* l = new QGridLayout(this);
    auto* testa = new QHBoxLayout;
    testa->addWidget(lbMotivi);
    testa->addWidget(m_lbMese);
    testa->addStretch();
    l->addLayout(testa, 0, 0);
    l->addWidget(m_griglia1, 1, 0, Qt::AlignTop);
    l->addWidget(cornice, 2, 0);
    auto* bottoni = new QHBoxLayout;
    for (int i : {1, 2, 0}) bottoni->addWidget(m_cmdCli[i]);
    l->addLayout(bottoni, 3, 0);

    // The row under the pointer: a double click on the headings or below the last row adds nothing.
    m_griglia2->viewport()->installEventFilter(this);
    connect(m_cmdCli[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdCli[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdCli[2], &QPushButton::clicked, this, [this] { interventi(); });

    // Opening: the month handed in, then its reasons in the work table.
    m_mese = gNumErrore;
    if (m_mese >= 1 && m_mese <= 12) m_lbMese->setText(gNomiMesi[size_t(m_mese)]);
    gNumErrore = 0;
    const EsitoDb e = PreparaMotiviMese(gCodCliente, m_mese);
    if (e) {
        rileggiCatalogo();
        AggiornaElenchiMotivi();
    } else {
        MsgBox(kDbInterventiNonAggiornato, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        gNumErrore = 1;
        m_chiudi = true;
    }
    CentraForm(this);
}

void InsAssis::attivata()
{
    if (m_chiudi) {
        m_chiudi = false;
        gNumErrore = 0;
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

bool InsAssis::keyPreview(QKeyEvent* e)
{
    // The reasons grid deletes its selected row itself.
    if (e->key() == Qt::Key_Delete && focusWidget() == m_griglia1) {
        togli();
        return true;
    }
    return false;
}

void InsAssis::rileggiCatalogo()
{
    EsitoDb e;
    RiempiGrigliaInterventi(m_griglia2, CatalogoInterventi(&e), 2250, kSuggerimento);
}

void InsAssis::AggiornaElenchiMotivi()
{
    EsitoDb e;
    const QList<VoceIntervento> lista = ElencoWkAzioni(&e);
    RiempiGrigliaInterventi(m_griglia1, lista, 1360);
    if (!lista.isEmpty()) m_griglia1->setCurrentCell(0, 0);
    if (m_griglia2->rowCount() == 0) {
        MsgBox(kCatalogoInterventiVuoto, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        gNumErrore = 1;
        m_chiudi = true;
    } else {
        m_griglia2->setCurrentCell(0, 0);
    }
}

void InsAssis::aggiungi(int riga)
{
    if (riga < 0 || riga >= m_griglia2->rowCount()) return;
    AggiungiWkAzione(VoceGrigliaInterventi(m_griglia2, riga));
    gDatiVariati = true;
    AggiornaElenchiMotivi();
}

void InsAssis::togli()
{
    const VoceIntervento v = VoceGrigliaInterventi(m_griglia1, m_griglia1->currentRow());
    if (v.codice.isEmpty()) return;
    if (!TogliWkAzione(v.codice)) return;
    gDatiVariati = true;
    AggiornaElenchiMotivi();
}

void InsAssis::conferma()
{
    const EsitoDb e = SalvaMotiviMese(gCodCliente, m_mese);
    if (!e) {
        MostraErroreInterventi(e);
        return;
    }
    accept();
}

void InsAssis::interventi()
{
    {
        AggAzion editor(this);
        MostraModale(&editor);
    }
    rileggiCatalogo();
}

bool InsAssis::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia2->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        aggiungi(m_griglia2->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row());
        return true;
    }
    return Schermata::eventFilter(o, e);
}
