#include "platform/ui/MuoviPannello.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// One per handle and panel; owned by the handle, so it goes with it.
class FiltroSpostamento : public QObject {
public:
    FiltroSpostamento(QWidget* pannello, QWidget* maniglia) : QObject(maniglia), m_pannello(pannello) {}

    QWidget* pannello() const { return m_pannello; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton || !m_pannello || !m_pannello->parentWidget()) return false;
            m_preso = true;
            m_mousePartenza = me->globalPosition().toPoint();
            m_pannelloPartenza = m_pannello->pos();
            m_pannello->raise();
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_preso) return false;
            auto* me = static_cast<QMouseEvent*>(e);
            // A release lost to another window ends the drag at the next move.
            if (!(me->buttons() & Qt::LeftButton) || !m_pannello || !m_pannello->parentWidget()) {
                m_preso = false;
                return false;
            }
            const QPoint voluto = m_pannelloPartenza + (me->globalPosition().toPoint() - m_mousePartenza);
            m_pannello->move(dentroGenitore(voluto));
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_preso || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
            m_preso = false;
            return true;
        default:
            return false;
        }
    }

private:
    // The place nearest to `p` at which the whole panel lies inside its parent; a panel larger
    // than its parent keeps its top-left corner at the parent's.
    QPoint dentroGenitore(const QPoint& p) const
    {
        const QWidget* genitore = m_pannello->parentWidget();
        const int maxX = std::max(0, genitore->width() - m_pannello->width());
        const int maxY = std::max(0, genitore->height() - m_pannello->height());
        return {std::clamp(p.x(), 0, maxX), std::clamp(p.y(), 0, maxY)};
    }

    QPointer<QWidget> m_pannello;
    bool m_preso = false;
    QPoint m_mousePartenza;
    QPoint m_pannelloPartenza;
};

} // namespace

void AbilitaSpostamento(QWidget* pannello, QWidget* maniglia)
{
    if (!pannello) return;
    if (!maniglia) maniglia = pannello;
    for (QObject* c : maniglia->children())
        if (auto* f = dynamic_cast<FiltroSpostamento*>(c); f && f->pannello() == pannello) return;
    maniglia->installEventFilter(new FiltroSpostamento(pannello, maniglia));
}
