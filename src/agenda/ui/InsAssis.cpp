/*
 * Edits the visit reasons of one month for the current client through a work table, which reaches
 * the stored templates only on confirmation. The constructor takes the month from gNumErrore and
 * has the work table prepared; a removal works on that table, and the upper list is then filled
 * from it again. gCodCliente is read both at opening and at saving, so it must not change in
 * between.
 */
#include "agenda/ui/InsAssis.h"

#include "agenda/Interventi.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "platform/ui/RegistroSchermate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("InsAssis"), [] { return new InsAssis; });
} // namespace

InsAssis::InsAssis(QWidget* parent)
    : SchermataInterventi(parent, QStringLiteral("InsAssis"), QStringLiteral("GESTIONE DELLE VISITE PERIODICHE AI CLIENTI"))
{
    auto* lbMotivi = new QLabel(QStringLiteral("Motivi delle visite di"), this);
    m_lbMese = new QLabel(this);
    m_lbMese->setObjectName(QStringLiteral("LbMese"));
    QFont grassetto = m_lbMese->font();
    grassetto.setBold(true);
    m_lbMese->setFont(grassetto);
    auto* cornice = new QGroupBox(QStringLiteral("Posibili motivi di intervento"), this);
    cornice->setObjectName(QStringLiteral("Frame1"));
    auto* lc = new QVBoxLayout(cornice);
    lc->addWidget(m_griglia2, 0, Qt::AlignTop);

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

    // Opening: the month handed in, then its reasons in the work table.
    m_mese = gNumErrore;
    // The month is copied first and the global cleared at once, so the month number is not left
    // behind as a result for whoever opened the screen.
    gNumErrore = 0;
    if (m_mese >= 1 && m_mese <= 12) {
        m_lbMese->setText(gNomiMesi[size_t(m_mese)]);
        apri(PreparaMotiviMese(gCodCliente, m_mese));
    } else {
        // Without a month there are no templates to keep: any month's would be overwritten.
        m_mese = 0;
        chiudiAllAttivazione();
    }
    CentraForm(this);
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

void InsAssis::AggiornaElenchiMotivi()
{
    EsitoDb e;
    const QList<VoceIntervento> lista = ElencoWkAzioni(&e);
    RiempiGrigliaInterventi(m_griglia1, lista, 1360);
    // After a removal the selection goes back to the first row. An empty list has no current row,
    // so togli finds no code and stops.
    if (!lista.isEmpty()) m_griglia1->setCurrentCell(0, 0);
    controllaCatalogo();
}

void InsAssis::aggiungi(int riga)
{
    // A row outside the catalogue returns before gDatiVariati is set.
    if (riga < 0 || riga >= m_griglia2->rowCount()) return;
    gDatiVariati = true;
    SchermataInterventi::aggiungi(riga);
}

void InsAssis::togli()
{
    const VoceIntervento v = VoceGrigliaInterventi(m_griglia1, m_griglia1->currentRow());
    if (v.codice.isEmpty()) return;
    // Only a successful removal marks the data as changed and reloads the list.
    if (!TogliWkAzione(v.codice)) return;
    gDatiVariati = true;
    AggiornaElenchiMotivi();
}

void InsAssis::conferma()
{
    if (m_mese == 0) return;
    const EsitoDb e = SalvaMotiviMese(gCodCliente, m_mese);
    // A result that tests false is a failure: the screen stays open with its month, so confirming
    // can be tried again.
    if (!e) {
        MostraErroreInterventi(e);
        return;
    }
    accept();
}
