#include "platform/ui/Schermo.h"

#include <QGuiApplication>
#include <QScreen>

int LarghezzaSchermoTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? TwipsDaPixel(s->size().width()) : 0;
}

int AltezzaSchermoTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? TwipsDaPixel(s->size().height()) : 0;
}
