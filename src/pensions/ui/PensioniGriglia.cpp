// The pension screen's grid: the columns of the layout in use, the rows of the last
// aggregation, the layout editor and the base-currency switch.
#include "pensions/ui/Pensioni.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/EspMonB.h"
#include "app/ui/Tasti.h"
#include "clients/Layout.h"
#include "clients/ui/GesColon.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

// Rebuilds the grid's columns for the client typed in txt(1). It writes headings and widths but no
// data cell, so a change of layout must be followed by RiempiGrigliaFondi.
void Pensioni::ApplicaLayout()
{
    m_s.cliente = qint32(ValoreNumerico(txt(1)->text().trimmed()));
    m_layout = ApplicaLayoutPensioni(m_s);
    // The header row stays fixed: one data row at least below it.
    m_grid1->setRows(qMax(m_grid1->Rows(), 2));
    m_grid1->setFixedRows(1);
    // No column is fixed while the count changes, so a narrower layout is never met with more
    // fixed columns than it has. The layout's own number is set once the columns exist.
    m_grid1->setFixedCols(0);
    m_grid1->setCols(m_layout.colonne());
    for (int c = 0; c < m_layout.colonne(); ++c) {
        m_grid1->setTextMatrix(0, c, m_layout.intestazioni[c]);
        m_grid1->setColWidth(c, m_layout.larghezze[c]);
    }
    m_grid1->setFixedCols(m_layout.colonneFisse);
    m_grid1->viewport()->update();
}

int Pensioni::PosizioneColonna(int codice) const { return PosizioneColonnaPensioni(m_layout.campi, codice); }

// Aggregates again and copies the result into the grid. The grid is hidden and the prints are
// disabled first; an error or an empty result returns before either is restored. Without a client
// code nothing is touched.
void Pensioni::RiempiGrigliaFondi()
{
    if (ValoreNumerico(txt(1)->text().trimmed()) == 0) return;
    MostraClessidra();
    m_msgAspetta->show();
    m_grid1->hide();
    for (QAction* a : m_actStampa) a->setEnabled(false);
    m_grid1->setRows(2);
    m_grid1->setFixedRows(1);
    // Row 1 outlives the shrink to two rows, so its old values are blanked here.
    for (int c = 0; c < m_grid1->Cols(); ++c) m_grid1->setTextMatrix(1, c, QString());
    m_s.cliente = qint32(ValoreNumerico(txt(1)->text().trimmed()));
    // The leading :: reaches the free function; the plain name would find this method.
    m_griglia = ::RiempiGrigliaFondi(m_s, m_layout, m_pesoSuSaldo);
    if (!m_griglia.esito) {
        m_msgAspetta->hide();
        TogliClessidra();
        MsgBox(QString::number(m_griglia.esito.numero) + QStringLiteral(": ") + m_griglia.esito.errore, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    if (m_griglia.righe.isEmpty()) {
        m_msgAspetta->hide();
        TogliClessidra();
        return;
    }
    m_grid1->setUpdatesEnabled(false);
    // One row more for the headings: 3 results make 4 rows, and result 0 lands on row 1.
    m_grid1->setRows(1 + int(m_griglia.righe.size()));
    for (int r = 0; r < m_griglia.righe.size(); ++r) {
        const QStringList& celle = m_griglia.righe[r];
        for (int c = 0; c < celle.size(); ++c) m_grid1->setTextMatrix(r + 1, c, celle[c]);
    }
    m_grid1->setFixedCols(m_layout.colonneFisse);
    m_grid1->setUpdatesEnabled(true);
    for (QAction* a : m_actStampa) a->setEnabled(m_griglia.righeMandato);
    m_grid1->show();
    m_msgAspetta->hide();
    TogliClessidra();
}

// Talks to the editor through globals: the layout name goes in and comes back in gNomeLayout, and
// gLayoutCambiato is cleared first so that true can only mean a change made meanwhile.
void Pensioni::ScegliLayout()
{
    if (!gApertoLayout) return;
    m_grid1->hide();
    gChiaveElenco = kChiaveLayoutPensioni;
    gNomeLayout = m_layout.nome;
    gLayoutCambiato = false;
    {
        GesColon editor(this);
        MostraModale(&editor);
    }
    gChiaveElenco = kChiaveLayoutPensioni;
    m_layout.nome = gNomeLayout;
    if (gLayoutCambiato) {
        ApplicaLayout();
        RiempiGrigliaFondi();
    }
    // Without a change no refill ran, so the grid hidden above has to be shown again here.
    if (ValoreNumerico(txt(1)->text().trimmed()) != 0 && !m_griglia.righe.isEmpty()) m_grid1->show();
}

// The refill comes before the notice, so the grid already holds the new figures while the modal
// window is open.
void Pensioni::CambiaValuta()
{
    if (!CambiaValutaBase(kTastoF7)) return;
    RiempiGrigliaFondi();
    EspMonB avviso(this);
    MostraModale(&avviso);
}
