/*
 * Two tool buttons in a layout without gaps, whose clicks are passed on as SpinDown and SpinUp.
 * The orientation given at construction settles the arrow shapes, their size and their order.
 */
#include "platform/ui/SpinButton.h"

#include <QBoxLayout>
#include <QToolButton>

SpinButton::SpinButton(Qt::Orientation orientamento, QWidget* parent) : QWidget(parent), m_orientamento(orientamento)
{
    const bool orizzontale = orientamento == Qt::Horizontal;
    auto* l = new QBoxLayout(orizzontale ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto freccia = [&](Qt::ArrowType tipo, const char* nome) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setArrowType(tipo);
        b->setFocusPolicy(Qt::NoFocus);
        // While an arrow is held down Qt repeats its click, so one long press raises SpinDown or
        // SpinUp again and again.
        b->setAutoRepeat(true);
        b->setFixedSize(orizzontale ? QSize(13, 18) : QSize(18, 11));
        return b;
    };
    m_giu = freccia(orizzontale ? Qt::LeftArrow : Qt::DownArrow, "Giu");
    m_su = freccia(orizzontale ? Qt::RightArrow : Qt::UpArrow, "Su");
    // Left to right or top to bottom: the down arrow is first only when lying.
    if (orizzontale) {
        l->addWidget(m_giu);
        l->addWidget(m_su);
    } else {
        l->addWidget(m_su);
        l->addWidget(m_giu);
    }
    connect(m_giu, &QToolButton::clicked, this, &SpinButton::SpinDown);
    connect(m_su, &QToolButton::clicked, this, &SpinButton::SpinUp);
}

void SpinButton::PrendeFuoco(bool si)
{
    // StrongFocus accepts Tab as well as a click, so with `si` true the arrows can also be reached
    // from the keyboard.
    for (QToolButton* b : {m_giu, m_su}) b->setFocusPolicy(si ? Qt::StrongFocus : Qt::NoFocus);
}
