/*
 * Works as a small state machine fed by gestisci: m_trascinata holds the picked row and -1 means
 * no drag, so moves and releases outside a drag are handed back unused. A press reaches inizia
 * only with the consent of puoIniziare; muovi then follows the pointer and finisci ends the drag.
 * The grid and the label are not owned and must outlive this object.
 */
#include "app/ui/TrascinaRighe.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>

#include <utility>

TrascinaRighe::TrascinaRighe(QTableWidget* griglia, QLabel* etichetta, Ganci ganci)
    : m_griglia(griglia), m_etichetta(etichetta), m_ganci(std::move(ganci))
{
}

void TrascinaRighe::impostaCursoreDentro(Qt::CursorShape forma)
{
    m_cursoreProprio = true;
    m_cursoreDentro = forma;
}

bool TrascinaRighe::gestisci(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(evento);
        const QPoint pos = me->position().toPoint();
        const int riga = m_griglia->rowAt(pos.y());
        if (riga < 0 || !m_ganci.puoIniziare || !m_ganci.puoIniziare(riga, *me)) return false;
        m_griglia->setCurrentCell(riga, 0);
        inizia(riga, pos);
        return true;
    }
    case QEvent::MouseMove:
        if (!attivo()) return false;
        muovi(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!attivo()) return false;
        finisci(static_cast<QMouseEvent*>(evento)->globalPosition().toPoint());
        return true;
    default:
        return false;
    }
}

void TrascinaRighe::inizia(int riga, const QPoint& pos)
{
    m_trascinata = riga;
    // Starts at the picked row, so ultimaSotto() is valid before the first move.
    m_ultimaSotto = riga;
    const int altezza = m_griglia->rowHeight(riga);
    // Centres the label on the pointer: a press at y 50 on a row 20 high puts its top at 40.
    m_etichetta->setGeometry(0, pos.y() - altezza / 2, m_griglia->viewport()->width(), altezza);
    m_etichetta->setText(m_ganci.testo ? m_ganci.testo(riga) : QString());
    m_etichetta->show();
    m_etichetta->raise();
}

void TrascinaRighe::muovi(const QPoint& globale)
{
    QWidget* vp = m_griglia->viewport();
    const QPoint p = vp->mapFromGlobal(globale);
    m_etichetta->move(0, p.y() - m_etichetta->height() / 2);
    const bool dentro = vp->rect().contains(p);
    if (!dentro) {
        vp->setCursor(Qt::ForbiddenCursor);
    } else {
        if (m_cursoreProprio)
            vp->setCursor(m_cursoreDentro);
        else
            vp->unsetCursor();
        m_ultimaSotto = m_griglia->rowAt(p.y());
    }
    if (m_ganci.mosso) m_ganci.mosso(dentro);
}

void TrascinaRighe::finisci(const QPoint& globale)
{
    QWidget* vp = m_griglia->viewport();
    vp->unsetCursor();
    m_etichetta->hide();
    const int da = m_trascinata;
    // Cleared before the hooks run, so attivo() is already false inside finito and sposta. finito
    // is called even when the drop is then discarded.
    m_trascinata = -1;
    if (m_ganci.finito) m_ganci.finito();
    if (da < 0 || !m_griglia->rect().contains(m_griglia->mapFromGlobal(globale))) return;
    const QPoint p = vp->mapFromGlobal(globale);
    // The grid is larger than its viewport: a release on a header lies in the grid but has no row.
    int a = vp->rect().contains(p) ? m_griglia->rowAt(p.y()) : -1;
    if (a < 0) a = 0;  // no row there counts as the first row
    if (m_ganci.limitaBersaglio) a = m_ganci.limitaBersaglio(a);
    // Tested after the limit, so a target limited back to the starting row moves nothing, and a
    // negative result from limitaBersaglio cancels the drop.
    if (a == da || a < 0) return;
    if (m_ganci.sposta) m_ganci.sposta(da, a);
}
