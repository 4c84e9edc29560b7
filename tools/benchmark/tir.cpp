// The rate-of-return solver alone on 100,000 flow sets shaped like mandates (FlussiDiProva.h).

#include "FlussiDiProva.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

using banco::InsiemiFlussi;
using banco::kInsiemi;

// Built at the first call and kept until exit, so the cost of building the sets stays out of the
// timed loop and every repeat solves the same flows.
InsiemiFlussi& insiemi()
{
    static InsiemiFlussi s;
    return s;
}

void BM_RisolviTir(benchmark::State& state)
{
    InsiemiFlussi& f = insiemi();
    static bool detto = false;  // the runner calls this more than once
    if (!detto) {
        detto = true;
        std::array<int, 4> stati{};
        // The solver's state is used directly as an index, so its values must stay within 0 to 3.
        for (size_t i = 0; i < size_t(kInsiemi); ++i) ++stati[size_t(f.risolvi(i).stato)];
        std::printf("RisolviTir on %d flow sets (%zu flows): %d solved, %d of one sign, %d out of reach, %d failed\n",
                    kInsiemi, f.importi.size(), stati[0], stati[1], stati[2], stati[3]);
    }
    double somma = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < size_t(kInsiemi); ++i) somma += f.risolvi(i).tasso;
        // Keeps the sum observable; otherwise the compiler could drop the solver calls.
        benchmark::DoNotOptimize(somma);
    }
    state.SetItemsProcessed(state.iterations() * kInsiemi);
}
BENCHMARK(BM_RisolviTir)->Unit(benchmark::kMillisecond);

} // namespace
