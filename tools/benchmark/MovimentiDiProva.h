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

// The weekly prices of one product, from a first value moved each week by a step drawn from
// passo: written through indice (bound as IndProdotto, IndData, IndValore, IndValoreMon), week w
// dated primo + 7 w, and kept in prezzi for the movements' values.
inline bool PrezziSettimanali(std::mt19937& gen, std::uniform_real_distribution<double>& passo, QSqlQuery& indice,
                              const QString& prodotto, double primoValore, int primo, std::vector<double>& prezzi)
{
    double v = primoValore;
    for (size_t w = 0; w < prezzi.size(); ++w) {
        v *= 1 + passo(gen);
        prezzi[w] = v;
        indice.addBindValue(prodotto);
        indice.addBindValue(primo + 7 * int(w));
        indice.addBindValue(v);
        indice.addBindValue(v);
        if (!indice.exec()) return false;
    }
    return true;
}

// Clients 1 to clienti, each holding mandati mandates (codes "C" + the client in cifreCliente
// digits + "M" + the mandate in cifreMandato) on products drawn at random, with movimenti
// movements each: through mandato (ManMandato, ManProdotto), titolare (CoMandato, CoCliente)
// and movimento as MovimentiMandato binds it.
template <typename CodiceProdotto>
bool ClientiDiProva(std::mt19937& gen, int clienti, int mandati, int movimenti, const CodiceProdotto& codiceProdotto,
                    const std::vector<std::vector<double>>& prezzi, int primo, int cifreCliente, int cifreMandato,
                    QSqlQuery& mandato, QSqlQuery& titolare, QSqlQuery& movimento)
{
    std::uniform_int_distribution<int> sceltaProdotto(0, int(prezzi.size()) - 1);
    qint64 codice = 0;
    for (int c = 1; c <= clienti; ++c) {
        for (int m = 0; m < mandati; ++m) {
            const QString man = QStringLiteral("C%1M%2")
                                    .arg(c, cifreCliente, 10, QLatin1Char('0'))
                                    .arg(m, cifreMandato, 10, QLatin1Char('0'));
            const int p = sceltaProdotto(gen);
            mandato.addBindValue(man);
            mandato.addBindValue(codiceProdotto(p));
            titolare.addBindValue(man);
            titolare.addBindValue(c);
            if (!mandato.exec() || !titolare.exec()) return false;
            if (!MovimentiMandato(gen, prezzi[size_t(p)], movimenti, movimento, codice, man, primo)) return false;
        }
    }
    return true;
}

} // namespace banco
