#pragma once
// The movements of one generated mandate for the benchmarks over a data folder: a first
// payment, then payments, transfers in, withdrawals, transfers out, plus/minus adjustments and
// switches in the proportions of a real book, on weeks drawn at random and sorted, each valued
// at the product's price of its week.

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <random>
#include <vector>

namespace banco {

// Writes the n movements of the mandate through movimento (bound as MovCodice, MovMandato,
// MovCausale, MovData, MovQuote, MovImporto, MovSpese), codes from codice + 1, week w dated
// primo + 7 w; false at the first write that fails.
inline bool MovimentiMandato(std::mt19937& gen, const std::vector<double>& prezzi, int n, QSqlQuery& movimento,
                             qint64& codice, const QString& mandato, int primo)
{
    std::uniform_int_distribution<int> sceltaSettimana(0, int(prezzi.size()) - 1);
    std::uniform_real_distribution<double> importo(500, 5000);
    std::uniform_real_distribution<double> quota(0, 1);
    std::vector<int> settimane(static_cast<size_t>(n));
    for (int& w : settimane) w = sceltaSettimana(gen);
    std::sort(settimane.begin(), settimane.end());
    double quote = 0;
    for (int k = 0; k < n; ++k) {
        const int w = settimane[size_t(k)];
        const double prezzo = prezzi[size_t(w)];
        const double x = quota(gen);
        QString causale = QStringLiteral("VER");
        double q = 0, a = 0;
        if (k == 0 || x < 0.45 || quote <= 0) {
            a = importo(gen);
            q = a / prezzo;
            causale = x < 0.05 && k > 0 ? QStringLiteral("TRI") : QStringLiteral("VER");
        } else if (x < 0.75) {
            q = quote * 0.1;
            a = q * prezzo;
            causale = x < 0.7 ? QStringLiteral("RIS") : QStringLiteral("TRU");
        } else if (x < 0.85) {
            a = importo(gen) * 0.01;
            causale = QStringLiteral("PM+");
        } else {
            a = importo(gen);
            q = a / prezzo;
            causale = x < 0.92 ? QStringLiteral("SWI") : QStringLiteral("SWU");
            if (causale == QLatin1String("SWU")) q = std::min(q, quote), a = q * prezzo;
        }
        const bool piu =
            causale == QLatin1String("VER") || causale == QLatin1String("TRI") || causale == QLatin1String("SWI");
        if (causale != QLatin1String("PM+")) quote += piu ? q : -q;
        movimento.addBindValue(++codice);
        movimento.addBindValue(mandato);
        movimento.addBindValue(causale);
        movimento.addBindValue(primo + 7 * w);
        movimento.addBindValue(q);
        movimento.addBindValue(a);
        movimento.addBindValue(a * 0.01);
        if (!movimento.exec()) return false;
    }
    return true;
}

} // namespace banco
