#pragma once
// The variance panel of the control screen ("SCOSTAMENTO VARIANZA") without its window: the
// band that the two deviations draw on the white strip, in twips, with the last pair that drew
// a band, and what each spin button does to the two boxes.

#include <QString>
#include <QtGlobal>

// The strip: the yield line and the two variance lines, 550 twips either side of it, so one
// percent of the variance is 5.5 twips.
inline constexpr int kXLineaRendimento = 1250;
inline constexpr int kXVarianzaInferiore = 700;
inline constexpr int kXVarianzaSuperiore = 1800;
inline constexpr double kTwipsPerPercento = 5.5;

// The band of a pair of deviations: its edges in twips, or refused when the right edge falls
// left of the left one.
struct BandaScostamento {
    bool accettata = false;
    int sinistra = 0;
    int destra = 0;
};

// The edges of the band for the lower and upper deviation (percent), rounded to whole twips.
BandaScostamento BandaDiScostamento(double inferiore, double superiore);

// DisegnaScostamento's state: the last pair that drew a band (0 and 0 at first).
class ScostamentoVarianza {
public:
    // Draws the pair: when its band is refused the boxes get back the last accepted pair (as
    // texts) and the band is not drawn; otherwise the pair, as whole numbers, is kept.
    BandaScostamento disegna(QString& inferiore, QString& superiore);
    qint16 inferioreAccettato() const { return m_inferiore; }
    qint16 superioreAccettato() const { return m_superiore; }
    // The band drawn last (the strip keeps it while a pair is refused).
    const BandaScostamento& banda() const { return m_banda; }

private:
    qint16 m_inferiore = 0;
    qint16 m_superiore = 0;
    BandaScostamento m_banda = BandaDiScostamento(0, 0);
};

// The nine spin buttons of the panel.
enum class PulsanteScostamento { sbScU1, sbScD1, sbScD2, sbScU2, sbScD3, sbScD4, sbFissa0, sbFissa1, sbFissa2 };

// A press of the button's down arrow (giu) or up arrow on the two boxes, each read as a number;
// an arrow the button does not use leaves them as they are. True when a box changed.
bool PremiScostamento(PulsanteScostamento pulsante, bool giu, QString& inferiore, QString& superiore);

// The number as the panels' boxes and the ini write it: regional decimals, no grouping.
QString TestoScostamento(double valore);
