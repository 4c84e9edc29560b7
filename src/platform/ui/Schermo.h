#pragma once
// Screen geometry in twips, the unit the program places its windows in: 15 twips a pixel
// (the 96 dpi of the old screens).

class QWidget;

inline constexpr int kTwipsPerPixel = 15;

inline constexpr int TwipsDaPixel(int pixel) { return pixel * kTwipsPerPixel; }
// Rounded to the nearest pixel.
inline constexpr int PixelDaTwips(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Width and height of the primary screen in twips; 0 when there is no screen.
int LarghezzaSchermoTwips();
int AltezzaSchermoTwips();

// Places the widget inside its parent at a rectangle given in twips.
void PosizionaTwips(QWidget* w, int sinistra, int alto, int larghezza, int altezza);
