#include "app/RigaComando.h"

#include "app/Utilita.h"

#include <cmath>
#include <limits>

namespace {

// Rounded to a whole number, halves to even, as the old integer conversion did; false when the
// result does not fit between the limits.
bool intero(double v, double minimo, double massimo, qint64* risultato)
{
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v);
    if (r < minimo || r > massimo) return false;
    *risultato = qint64(r);
    return true;
}

int modoDa(const QString& testo)
{
    qint64 r = 0;
    if (!intero(NumeroIniziale(testo), std::numeric_limits<int>::min() + 1.0, std::numeric_limits<int>::max(), &r))
        return -1;
    return int(r);
}

// A position field: taken only when the whole field is a number that fits, else 0.
int posizioneDa(const QString& campo)
{
    double v = 0;
    qint64 r = 0;
    if (!TestoNumerico(campo, &v)) return 0;
    if (!intero(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &r)) return 0;
    return int(r);
}

// Takes the next field off the rest: the text before the next "|" (the rest goes on after
// it), or the whole rest when there is no further "|". Tells which of the two it was.
QString prossimoCampo(QString& resto, bool* ultimo)
{
    const qsizetype p = resto.indexOf(QLatin1Char('|'));
    QString campo;
    if (p < 0) {
        campo = resto.trimmed();
        resto.clear();
        *ultimo = true;
    } else {
        campo = resto.left(p).trimmed();
        resto = resto.mid(p + 1).trimmed();
        *ultimo = false;
    }
    return campo;
}

} // namespace

double NumeroIniziale(const QString& testo)
{
    const QString s = testo.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto cifra = [&](qsizetype k) { return k < n && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9'); };
    std::string c;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) c += char(s[i++].unicode());
    bool cifre = false;
    while (cifra(i)) {
        c += char(s[i++].unicode());
        cifre = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        c += '.';
        ++i;
        while (cifra(i)) {
            c += char(s[i++].unicode());
            cifre = true;
        }
    }
    if (!cifre) return 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        std::string e = "e";
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) e += char(s[k++].unicode());
        if (cifra(k)) {
            while (cifra(k)) e += char(s[k++].unicode());
            c += e;
        }
    }
    const double v = DecimaleC(c);
    return std::isfinite(v) ? v : 0;
}

CampiRigaComando LeggiRigaComando(const QString& riga)
{
    CampiRigaComando r;
    const qsizetype p = riga.indexOf(QLatin1Char('|'));
    if (p < 0) {
        r.operatore = QStringLiteral("XXX");
        r.modoAvvio = 9;
        r.senzaParametri = true;
        return r;
    }
    r.senzaParametri = false;
    r.operatore = riga.left(p).trimmed().toUpper();
    QString resto = riga.mid(p + 1).trimmed();

    bool ultimo = false;
    r.modoAvvio = modoDa(prossimoCampo(resto, &ultimo));

    // Left and top: a field followed by another must be numeric as a whole; the last field
    // counts by the number it begins with.
    for (int* posizione : {&r.left, &r.top}) {
        if (ultimo) break;
        const QString campo = prossimoCampo(resto, &ultimo);
        if (ultimo) {
            qint64 v = 0;
            if (intero(NumeroIniziale(campo), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &v))
                *posizione = int(v);
        } else {
            *posizione = posizioneDa(campo);
        }
    }

    if (!ultimo) {
        const QString campo = prossimoCampo(resto, &ultimo);
        double v = 0;
        qint64 c = 0;
        if (TestoNumerico(campo, &v) && intero(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &c))
            r.cliente = qint32(c);
    }
    return r;
}
