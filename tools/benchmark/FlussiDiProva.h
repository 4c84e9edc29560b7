#pragma once
// Flow sets shaped like mandates for timing the rate-of-return solver: an opening value or first
// payment, up to a dozen later payments and withdrawals, and the closing value, over a few
// months to twelve years, with yearly results from heavy losses to large gains.

#include "situation/CalcoloTir.h"

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace banco {

constexpr int kInsiemi = 100000;

struct InsiemiFlussi {
    std::vector<double> importi, giorni;
    std::vector<size_t> inizio;  // set i is [inizio[i], inizio[i + 1])
    std::vector<int> segni;

    InsiemiFlussi()
    {
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> durata(90, 12 * 365);
        std::uniform_int_distribution<int> movimenti(0, 12);
        std::uniform_real_distribution<double> importo(500, 50000);
        std::uniform_real_distribution<double> crescita(-0.4, 0.5);
        std::uniform_real_distribution<double> quota(0, 1);
        for (int i = 0; i < kInsiemi; ++i) {
            inizio.push_back(importi.size());
            const int fine = durata(gen);
            double investito = importo(gen);
            importi.push_back(investito);
            giorni.push_back(1);
            const int n = movimenti(gen);
            for (int k = 0; k < n; ++k) {
                const double giorno = 1 + quota(gen) * (fine - 1);
                // One movement in four is a withdrawal.
                const double a = quota(gen) < 0.25 ? -investito * 0.1 : importo(gen) * 0.2;
                investito += a;
                importi.push_back(a);
                giorni.push_back(giorno);
            }
            const double valore = std::max(investito, 1.0) * (1 + crescita(gen));
            importi.push_back(-valore);
            giorni.push_back(fine);
            segni.push_back(valore > investito ? 1 : valore < investito ? -1 : 0);
        }
        inizio.push_back(importi.size());
    }

    EsitoTir risolvi(size_t i)
    {
        const size_t da = inizio[i], n = inizio[i + 1] - da;
        return RisolviTir(std::span<const double>(importi.data() + da, n), std::span<double>(giorni.data() + da, n),
                          ParametriTir{kTirSilenzioso, segni[i], {}});
    }
};

} // namespace banco
