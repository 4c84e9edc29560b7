/*
 * Builds a two-grid list editor and runs its opening, additions and closing, while the derived
 * screen supplies the edited list through aggiornaElenchi and conferma. The derived screen hands
 * apri the outcome of preparing its work table, and apri either fills the grids or arms the
 * closing. A bad preparation and an empty catalogue both only set m_chiudi; attivata does the
 * closing later. An addition goes from the double click through aggiungi to the work table, and
 * the list is then read back.
 */
#include "agenda/ui/SchermataInterventi.h"

#include "agenda/Interventi.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/GrigliaInterventi.h"
#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {
const QString kSuggerimento = QStringLiteral(" Doppio click per aggiungere l'Intervento");
} // namespace

SchermataInterventi::SchermataInterventi(QWidget* parent, const QString& nome, const QString& titolo) : Schermata(parent)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    m_griglia1 = NuovaGrigliaInterventi(this, 1);
    m_griglia2 = NuovaGrigliaInterventi(this, 2);
    // The row under the pointer: a double click on the headings or below the last row adds nothing.
    m_griglia2->viewport()->installEventFilter(this);
    const char* captions[3] = {"&USCITA", "&CONFERMA", "&INTERVENTI"};
    for (int i = 0; i < 3; ++i) {
        m_cmdCli[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Schermata::nomina(m_cmdCli[i], QStringLiteral("cmdCli"), i);
        // Enter would otherwise press an auto-default button of the dialog.
        m_cmdCli[i]->setAutoDefault(false);
    }
    // The index fixes the role: 0 leaves, 1 confirms, 2 opens the editor. The lambdas run at click
    // time, so the derived overrides are the ones called.
    connect(m_cmdCli[0], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_cmdCli[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdCli[2], &QPushButton::clicked, this, [this] { interventi(); });
}

void SchermataInterventi::apri(const EsitoDb& preparato)
{
    if (preparato) {
        // The catalogue is filled first because aggiornaElenchi may check its row count.
        rileggiCatalogo();
        aggiornaElenchi();
        return;
    }
    MsgBox(kDbInterventiNonAggiornato, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
    chiudiAllAttivazione();
}

void SchermataInterventi::chiudiAllAttivazione()
{
    gNumErrore = 1;
    m_chiudi = true;
}

void SchermataInterventi::attivata()
{
    if (!m_chiudi) return;
    // Cleared before the close is queued, so a second activation queues nothing.
    m_chiudi = false;
    gNumErrore = 0;
    // After the activation has run: closing inside it would leave the opener's loop waiting.
    QTimer::singleShot(0, this, [this] { reject(); });
}

void SchermataInterventi::rileggiCatalogo()
{
    EsitoDb e;
    RiempiGrigliaInterventi(m_griglia2, CatalogoInterventi(&e), 2250, kSuggerimento);
}

void SchermataInterventi::controllaCatalogo()
{
    if (m_griglia2->rowCount() == 0) {
        MsgBox(kCatalogoInterventiVuoto, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        chiudiAllAttivazione();
    } else {
        m_griglia2->setCurrentCell(0, 0);
    }
}

void SchermataInterventi::aggiungi(int riga)
{
    if (riga < 0 || riga >= m_griglia2->rowCount()) return;
    // A code already listed, or one the work table refuses, leaves the list as it was.
    AggiungiWkAzione(VoceGrigliaInterventi(m_griglia2, riga));
    aggiornaElenchi();
}

void SchermataInterventi::interventi()
{
    {
        // The inner block destroys the editor before the catalogue is re-read.
        AggAzion editor(this);
        MostraModale(&editor);
    }
    rileggiCatalogo();
}

bool SchermataInterventi::eventFilter(QObject* o, QEvent* e)
{
    // Mouse events reach the viewport, not the table. A miss gives row -1, which aggiungi turns
    // away; returning true keeps the double click from the grid.
    if (o == m_griglia2->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        aggiungi(m_griglia2->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row());
        return true;
    }
    return Schermata::eventFilter(o, e);
}
