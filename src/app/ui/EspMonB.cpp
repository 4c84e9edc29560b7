/*
 * The constructor lays out a framed label with the currency and prepares a one-shot timer, but
 * does not start it. showEvent places the window and starts the timer, whose timeout accepts the
 * dialog, so the second is counted from the showing and not from the construction.
 */
#include "app/ui/EspMonB.h"

#include "app/Avvio.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

EspMonB::EspMonB(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("EspMonB"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(PixelDaTwips(1725), PixelDaTwips(795));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* riquadro = new QGroupBox(QStringLiteral("Moneta base"), this);
    riquadro->setObjectName(QStringLiteral("Frame1"));
    riquadro->setStyleSheet(QStringLiteral("QGroupBox { color: white; background: #800000; }"));
    auto* lr = new QVBoxLayout(riquadro);
    // The window is only 53 pixels high: the frame's usual margins would cut the currency in half.
    lr->setContentsMargins(2, 0, 2, 2);
    // The text is taken here once: a later change of gValutaBase shows only in a new window.
    m_moneta = new QLabel(gValutaBase, riquadro);
    m_moneta->setObjectName(QStringLiteral("LbMonBase"));
    m_moneta->setAlignment(Qt::AlignCenter);
    QFont f = m_moneta->font();
    f.setPointSize(12);
    f.setBold(true);
    m_moneta->setFont(f);
    m_moneta->setStyleSheet(QStringLiteral("color: white;"));
    lr->addWidget(m_moneta);
    layout->addWidget(riquadro);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);
}

void EspMonB::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Done after the base class's showEvent, so this position replaces whatever that one set.
    move(PixelDaTwips(5220), PixelDaTwips(4425));
    // Showing the window again while the timer runs restarts the full second.
    m_timer->start();
}

namespace {
// The constant exists for its initializer, which registers the factory during static
// initialization; each call of the factory makes a new window without a parent.
const bool registrata = RegistraSchermata(QStringLiteral("EspMonB"), [] { return new EspMonB; });
}
