// The number and date readers of the shared routines: any text is read without a fault; a
// number read and written again in the system's notation reads back as the same number to 15
// significant digits, and a date read and written as dd/mm/yyyy reads back as the same day.
#include "Fuzz.h"
#include "app/Utilita.h"

#include <QVariant>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    const QString testo = QString::fromUtf8(ByteFuzz(dati, n));

    double v = 0;
    if (TestoNumerico(testo, &v)) {
        Pretendi(std::isfinite(v), "a number read is finite", testo);
        double w = 0;
        // Written with 15 significant digits: it reads back to within them, and writes the same.
        const QString scritto = TestoDelValore(QVariant(v));
        Pretendi(TestoNumerico(scritto, &w) && std::fabs(w - v) <= std::fabs(v) * 1e-14 &&
                     TestoDelValore(QVariant(w)) == scritto,
                 "a number written reads back", testo + " -> " + scritto);
        if (std::fabs(v) < 1e12) {
            const QString formattato = FormattaNumero(v, QStringLiteral("#,###,###,##0.00"));
            Pretendi(TestoNumerico(formattato, &w) && w == Arrotonda(v, 2), "a formatted amount reads back to the cent",
                     testo + " -> " + formattato);
        }
    }
    (void)ValoreNumerico(QVariant(testo));
    (void)NumeroDaCampo(QVariant(testo));
    (void)ConvertiNumero(QVariant(testo));

    const int giorno = DataDaTesto(testo);
    if (giorno != 0) {
        const QString scritta = GiornoData(giorno) + QLatin1Char('/') + MeseData(giorno) + QLatin1Char('/') + AnnoData(giorno);
        Pretendi(DataDaTesto(scritta) == giorno, "a date written reads back", testo + " -> " + scritta);
    }
    (void)ScorriOrario(testo, true, 30);
    (void)ScorriOrario(testo, false, 5);
    return 0;
}
