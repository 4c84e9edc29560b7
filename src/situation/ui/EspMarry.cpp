/*
 * Builds a small fixed-size notice and lets a single-shot timer accept the dialog, while a static
 * initialiser registers a factory for it by name.
 */
#include "situation/ui/EspMarry.h"

#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

EspMarry::EspMarry(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("EspMarry"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(PixelDaTwips(2355), PixelDaTwips(795));
    setStyleSheet(QStringLiteral("QDialog { background: rgb(128, 0, 0); }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* testo = new QLabel(QStringLiteral("MARRIAGE"), this);
    testo->setObjectName(QStringLiteral("Label1"));
    testo->setAlignment(Qt::AlignCenter);
    QFont f = testo->font();
    f.setPointSizeF(16.5);
    f.setBold(true);
    testo->setFont(f);
    testo->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    layout->addWidget(testo);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);
}

// The timer starts here and not in the constructor, so the second is counted from the moment the
// window is shown. The move follows the base handler, so this position is the last one set.
void EspMarry::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    move(PixelDaTwips(5220), PixelDaTwips(4425));
    m_timer->start();
}

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("EspMarry"), [] { return new EspMarry; });
}
