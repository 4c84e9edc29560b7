/*
 * Converts the primary screen's size to twips, and a widget's rectangle from twips to pixels.
 */
#include "platform/ui/Schermo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

void PosizionaTwips(QWidget* w, int sinistra, int alto, int larghezza, int altezza)
{
    // Each value is rounded on its own: 100 twips give (100 + 7) / 15 = 7 pixels.
    w->setGeometry(PixelDaTwips(sinistra), PixelDaTwips(alto), PixelDaTwips(larghezza), PixelDaTwips(altezza));
}
