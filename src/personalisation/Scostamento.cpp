#include "personalisation/Scostamento.h"

#include "app/Utilita.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {


// A whole number of the pair; a box holds at most five characters, and the old 16-bit pair
// would overflow on 99999: it is held at the ends of the range instead.
qint16 intero16(double v)
{
    const double r = Arrotonda(v, 0);
    return qint16(std::clamp(r, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())));
}

} // namespace

// No grouping: a box holds five characters.
QString TestoScostamento(double valore)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valore, 'g', 15);
}

BandaScostamento BandaDiScostamento(double inferiore, double superiore)
{
    BandaScostamento b;
    b.sinistra = int(Arrotonda(kXVarianzaInferiore - kTwipsPerPercento * inferiore, 0));
    b.destra = int(Arrotonda(kXVarianzaSuperiore + kTwipsPerPercento * superiore, 0));
    b.accettata = b.destra >= b.sinistra;
    return b;
}

BandaScostamento ScostamentoVarianza::disegna(QString& inferiore, QString& superiore)
{
    const double inf = ValoreNumerico(inferiore), sup = ValoreNumerico(superiore);
    BandaScostamento b = BandaDiScostamento(inf, sup);
    if (!b.accettata) {
        inferiore = QString::number(m_inferiore);
        superiore = QString::number(m_superiore);
        return b;
    }
    m_banda = b;
    m_inferiore = intero16(inf);
    m_superiore = intero16(sup);
    return b;
}

bool PremiScostamento(PulsanteScostamento pulsante, bool giu, QString& inferiore, QString& superiore)
{
    using P = PulsanteScostamento;
    const double inf = ValoreNumerico(inferiore), sup = ValoreNumerico(superiore);
    // Each arrow moves a band edge the way it points: the left arrows widen the lower side
    // (a higher lower deviation) or narrow the upper one.
    switch (pulsante) {
    case P::sbScU1: inferiore = TestoScostamento(giu ? inf + 1 : inf - 1); return true;
    case P::sbScD1: if (!giu) return false; inferiore = TestoScostamento(inf + 10); return true;
    case P::sbScD2: if (giu) return false; inferiore = TestoScostamento(inf - 10); return true;
    case P::sbScU2: superiore = TestoScostamento(giu ? sup - 1 : sup + 1); return true;
    case P::sbScD3: if (!giu) return false; superiore = TestoScostamento(sup - 10); return true;
    case P::sbScD4: if (giu) return false; superiore = TestoScostamento(sup + 10); return true;
    case P::sbFissa1: if (!giu) return false; inferiore = QStringLiteral("0"); return true;
    case P::sbFissa2: if (!giu) return false; superiore = QStringLiteral("0"); return true;
    case P::sbFissa0:
        if (!giu) return false;
        inferiore = superiore = QStringLiteral("-100");
        return true;
    }
    return false;
}
