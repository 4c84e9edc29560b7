// The value and rate look-ups on 500 products with 20 years of weekly values (521,100 rows):
// 10,000 (product, date) pairs from a year before the first value to after the last, warm (the
// book holds every product), cold (the first look-up of each product), through the statements
// as before the book, and the baselines: a bare sorted-array binary search written here, and
// one ordered range read per product.

#include "Demo.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kCoppie = 10000;

struct DemoValori {
    DemoIndici indici;
    std::vector<std::pair<QString, int>> coppie;
    bool fatto = false;
    bool ok = false;
};

DemoValori& demo()
{
    static DemoValori d;
    if (!d.fatto) {
        d.fatto = true;
        d.ok = d.indici.crea(500, 20);
        std::mt19937 gen(7);
        std::uniform_int_distribution<int> prodotto(0, d.indici.prodotti - 1);
        std::uniform_int_distribution<int> giorno(d.indici.primo - 365, d.indici.ultimo + 30);
        for (int i = 0; i < kCoppie; ++i) d.coppie.emplace_back(CodiceDemo(prodotto(gen)), giorno(gen));
        if (d.ok)
            std::printf("Indici: %d rows\n", gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt());
    }
    if (!d.ok || !d.indici.usa()) return d;
    VerificaLibroPrezzi();
    return d;
}

bool pronto(benchmark::State& state)
{
    if (demo().ok) return true;
    state.SkipWithError("could not build the demo indices table");
    return false;
}

void perCoppia(benchmark::State& state, int n)
{
    state.SetItemsProcessed(state.iterations() * n);
}

// Times f over the 10,000 pairs; warm: one pass first, so the book holds every product.
template <class F>
void suCoppie(benchmark::State& state, F f, bool scalda)
{
    if (!pronto(state)) return;
    const auto& coppie = demo().coppie;
    double somma = 0;
    if (scalda)
        for (const auto& [p, data] : coppie) somma += f(p, data);
    for (auto _ : state) {
        for (const auto& [p, data] : coppie) somma += f(p, data);
        benchmark::DoNotOptimize(somma);
    }
    perCoppia(state, kCoppie);
}

const QString kUsd = QStringLiteral("USD");

void BM_ValoreIndiceAllaData(benchmark::State& state)
{
    suCoppie(state, [](const QString& p, int data) { return ValoreIndiceAllaData(p, data); }, true);
}
BENCHMARK(BM_ValoreIndiceAllaData)->Unit(benchmark::kMillisecond);

// The same values through the statements, as every look-up ran before the book.
void BM_ValoreIndiceAllaDataSql(benchmark::State& state)
{
    suCoppie(state, [](const QString& p, int data) { return ValoreIndiceAllaDataSql(p, data); }, false);
}
BENCHMARK(BM_ValoreIndiceAllaDataSql)->Unit(benchmark::kMillisecond);

// The baseline: per product a sorted array of dates and one of values already rounded, the
// current price, found by code in a hash, with the same carry-back and forward search.
struct SerieNuda {
    double corrente = 0;
    std::vector<int> date;
    std::vector<double> valori;
};

QHash<QString, SerieNuda> serieNude()
{
    QHash<QString, SerieNuda> s;
    QSqlQuery q = gDbIndici.Query(QStringLiteral("SELECT IndProdotto, IndData, IndValoreMon FROM indici.Indici ORDER BY IndProdotto, IndData"));
    while (q.next()) {
        SerieNuda& x = s[q.value(0).toString()];
        const int data = q.value(1).toInt();
        const double v = ArrotondaFormato(q.value(2).toDouble(), gFormatoNumeri);
        if (data == kDataPrezzoCorrente) x.corrente = v;
        else if (data > kDataRigaOrdine && data < kDataRigaOrdineTitoli && v != 0) {
            x.date.push_back(data);
            x.valori.push_back(v);
        }
    }
    return s;
}

double valoreNudo(const QHash<QString, SerieNuda>& s, const QString& p, int data)
{
    const auto it = s.constFind(p);
    if (it == s.cend()) return 1;
    if (it->corrente != 0) return it->corrente;
    const auto k = std::upper_bound(it->date.begin(), it->date.end(), data);
    if (k != it->date.begin()) return it->valori[size_t(k - it->date.begin()) - 1];
    return it->valori.empty() ? 1 : it->valori.front();
}

void BM_RicercaBinariaNuda(benchmark::State& state)
{
    if (!pronto(state)) return;
    const auto& coppie = demo().coppie;
    const QHash<QString, SerieNuda> s = serieNude();
    double somma = 0, controllo = 0;
    for (const auto& [p, data] : coppie) controllo += valoreNudo(s, p, data) - ValoreIndiceAllaData(p, data);
    if (controllo != 0) state.SkipWithError("the bare search and the book disagree");
    for (auto _ : state) {
        for (const auto& [p, data] : coppie) somma += valoreNudo(s, p, data);
        benchmark::DoNotOptimize(somma);
    }
    perCoppia(state, kCoppie);
}
BENCHMARK(BM_RicercaBinariaNuda)->Unit(benchmark::kMillisecond);

// Cold: the book emptied, then the first look-up of each product (one range read each).
void BM_ValoreIndiceAllaDataFreddo(benchmark::State& state)
{
    if (!pronto(state)) return;
    const int n = demo().indici.prodotti, data = demo().indici.ultimo - 100;
    QStringList codici;
    for (int i = 0; i < n; ++i) codici << CodiceDemo(i);
    double somma = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SvuotaLibroPrezzi();
        state.ResumeTiming();
        for (const QString& p : codici) somma += ValoreIndiceAllaData(p, data);
        benchmark::DoNotOptimize(somma);
    }
    perCoppia(state, n);
}
BENCHMARK(BM_ValoreIndiceAllaDataFreddo)->Unit(benchmark::kMillisecond);

// The baseline of the cold figure: one ordered range read of each product, every row stepped.
void BM_LetturaOrdinata(benchmark::State& state)
{
    if (!pronto(state)) return;
    const int n = demo().indici.prodotti;
    QStringList codici;
    for (int i = 0; i < n; ++i) codici << CodiceDemo(i);
    QSqlQuery& q = Workspace::predefinito().preparata(
        QStringLiteral("SELECT IndData, IndValoreMon FROM indici.Indici WHERE IndProdotto = ? ORDER BY IndData"));
    double somma = 0;
    for (auto _ : state) {
        for (const QString& p : codici) {
            q.bindValue(0, p);
            q.exec();
            while (q.next()) somma += q.value(0).toInt() + q.value(1).toDouble();
            q.finish();
        }
        benchmark::DoNotOptimize(somma);
    }
    perCoppia(state, n);
}
BENCHMARK(BM_LetturaOrdinata)->Unit(benchmark::kMillisecond);

void BM_CambioAllaData(benchmark::State& state)
{
    suCoppie(state, [](const QString&, int data) { return CambioAllaData(kUsd, data); }, true);
}
BENCHMARK(BM_CambioAllaData)->Unit(benchmark::kMillisecond);

void BM_CambioAllaDataSql(benchmark::State& state)
{
    suCoppie(state, [](const QString&, int data) { return CambioAllaDataSql(kUsd, data); }, false);
}
BENCHMARK(BM_CambioAllaDataSql)->Unit(benchmark::kMillisecond);

// The baseline of the rates: the currency's dates and rates in two sorted arrays.
void BM_CambioNudo(benchmark::State& state)
{
    if (!pronto(state)) return;
    const auto& coppie = demo().coppie;
    std::vector<int> date;
    std::vector<double> valori;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT CmbData, CmbValore FROM dati.TabCambi WHERE CmbMoneta = 'USD' ORDER BY CmbData"));
    while (q.next()) {
        date.push_back(q.value(0).toInt());
        valori.push_back(q.value(1).toDouble());
    }
    double somma = 0;
    for (auto _ : state) {
        for (const auto& c : coppie) {
            const auto k = std::upper_bound(date.begin(), date.end(), c.second);
            somma += k == date.begin() ? 0 : valori[size_t(k - date.begin()) - 1];
        }
        benchmark::DoNotOptimize(somma);
    }
    perCoppia(state, kCoppie);
}
BENCHMARK(BM_CambioNudo)->Unit(benchmark::kMillisecond);

} // namespace
