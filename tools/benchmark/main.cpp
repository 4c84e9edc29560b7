// Values 10,000 (product, date) pairs over a demo-sized indices table: 500 products with 20
// years of weekly values, their order rows and some current-price rows, built in a temporary
// folder. Also times the rate look-up over a table of daily rates.

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "market/Valori.h"
#include "platform/DataOle.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kProdotti = 500;
constexpr int kAnni = 20;
constexpr int kCoppie = 10000;

QString codice(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }

bool apri(const QString& alias, const QString& file, DbSchema schema)
{
    if (!CreaFileDatabase(file)) return false;
    if (!Workspace::predefinito().apri(alias, file)) return false;
    return bool(CreaSchema(schema, Database(alias)));
}

struct Demo {
    QTemporaryDir dir;
    int primo = DataOle(2004, 1, 5);
    int ultimo = 0;
    std::vector<std::pair<QString, int>> coppie;

    bool crea()
    {
        if (!dir.isValid()) return false;
        const QString r = dir.path() + QLatin1Char('/');
        if (!apri(QStringLiteral("main"), r + gFileDbLavoro, DbSchema::Lavoro) ||
            !apri(gDbOperativo.alias(), r + gFileDbOperativo, DbSchema::Operativo) ||
            !apri(gDbIndici.alias(), r + gFileDbIndici, DbSchema::Indici))
            return false;
        ultimo = primo + kAnni * 52 * 7;

        Transazione t;
        if (!t.ok()) return false;
        QSqlQuery q(Workspace::predefinito().connessione());
        q.prepare(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                 " VALUES (?, ?, ?, 'EUR', ?)"));
        auto riga = [&](const QString& p, int data, double valore, double mon) {
            q.bindValue(0, p);
            q.bindValue(1, data);
            q.bindValue(2, valore);
            q.bindValue(3, mon);
            return q.exec();
        };
        std::mt19937 gen(42);
        std::uniform_real_distribution<double> passo(-0.02, 0.021);
        for (int i = 0; i < kProdotti; ++i) {
            const QString p = codice(i);
            if (!riga(p, kDataRigaOrdine, i + 1, 0)) return false;
            // One product in ten is a security with its order row and a current price of 0.
            if (i % 10 == 0 && (!riga(p, kDataRigaOrdineTitoli, i + 1, 0) || !riga(p, kDataPrezzoCorrente, 0, 0)))
                return false;
            double v = 10 + i % 90;
            for (int data = primo; data <= ultimo; data += 7) {
                v *= 1 + passo(gen);
                if (!riga(p, data, v, v)) return false;
            }
        }
        QSqlQuery c(Workspace::predefinito().connessione());
        c.prepare(QStringLiteral("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, ?)"));
        for (int data = primo; data <= ultimo; ++data) {
            c.bindValue(0, data);
            c.bindValue(1, 1.1 + (data % 100) / 1000.0);
            if (!c.exec()) return false;
        }
        if (!t.commit()) return false;

        // Dates from a year before the first value (forward search) to after the last.
        std::uniform_int_distribution<int> prodotto(0, kProdotti - 1);
        std::uniform_int_distribution<int> giorno(primo - 365, ultimo + 30);
        for (int i = 0; i < kCoppie; ++i) coppie.emplace_back(codice(prodotto(gen)), giorno(gen));
        return true;
    }
};

Demo* gDemo = nullptr;

void BM_ValoreIndiceAllaData(benchmark::State& state)
{
    double somma = 0;
    for (auto _ : state) {
        for (const auto& [p, data] : gDemo->coppie) somma += ValoreIndiceAllaData(p, data);
        benchmark::DoNotOptimize(somma);
    }
    state.SetItemsProcessed(state.iterations() * kCoppie);
    state.counters["us_per_pair"] =
        benchmark::Counter(double(state.iterations()) * kCoppie, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ValoreIndiceAllaData)->Unit(benchmark::kMillisecond);

// The same inside one transaction of the caller: the engine takes its file locks once, not once
// per look-up, which shows what of the figure above is locking.
void BM_ValoreIndiceAllaDataInTransazione(benchmark::State& state)
{
    double somma = 0;
    for (auto _ : state) {
        Transazione t;
        for (const auto& [p, data] : gDemo->coppie) somma += ValoreIndiceAllaData(p, data);
        t.commit();
        benchmark::DoNotOptimize(somma);
    }
    state.SetItemsProcessed(state.iterations() * kCoppie);
    state.counters["us_per_pair"] =
        benchmark::Counter(double(state.iterations()) * kCoppie, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ValoreIndiceAllaDataInTransazione)->Unit(benchmark::kMillisecond);

void BM_CambioAllaData(benchmark::State& state)
{
    double somma = 0;
    for (auto _ : state) {
        for (const auto& [p, data] : gDemo->coppie) somma += CambioAllaData(QStringLiteral("USD"), data);
        benchmark::DoNotOptimize(somma);
    }
    state.SetItemsProcessed(state.iterations() * kCoppie);
}
BENCHMARK(BM_CambioAllaData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Demo demo;
    if (!demo.crea()) {
        std::fprintf(stderr, "could not build the demo indices table\n");
        return 1;
    }
    gDemo = &demo;
    std::printf("Indici: %d rows\n", gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Workspace::predefinito().chiudiTutto();
    return 0;
}
