// The price-index screen's work on 2,000 products with 20 years of weekly values: what opening
// the screen runs before its grid is drawn (order rows, the rows in the saved order, the opening
// date, the values at that date), and storing one date's values for every product (one
// transaction).

#include "Demo.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "market/Indici.h"
#include "platform/DataOle.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>

namespace {

// The demo's products as funds of one category type N.
DemoIndici* demo(benchmark::State& state)
{
    static DemoIndici d;
    static int stato = 0;  // 0 not built, 1 ready, 2 failed
    if (stato == 0) {
        stato = 2;
        if (d.crea(2000, 20) &&
            gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('FON', 'N')")) &&
            gDbOperativo.Execute(QStringLiteral(
                "INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici)"
                " SELECT DISTINCT IndProdotto, 'FONDO ' || IndProdotto, 'FON', 'EUR', 0 FROM indici.Indici")))
            stato = 1;
    }
    if (stato != 1 || !d.usa()) {
        state.SkipWithError("could not build the demo of the price-index screen");
        return nullptr;
    }
    return &d;
}

void BM_AperturaGesIndici(benchmark::State& state)
{
    if (!demo(state)) return;
    const int oggi = DataOle(QDate::currentDate());
    qsizetype n = 0;
    // Milliseconds of each step, per opening: order rows, rows, date, values.
    double passi[4] = {};
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        CreaRigheOrdine(ModoIndici::Datati, QStringLiteral("EUR"));
        passi[0] += double(t.nsecsElapsed()) / 1e6;
        t.start();
        QVector<RigaIndici> righe = CaricaRigheIndici(ModoIndici::Datati, QStringLiteral("EUR"));
        passi[1] += double(t.nsecsElapsed()) / 1e6;
        t.start();
        const int data = DataInizialeIndici(righe, ModoIndici::Datati, oggi);
        passi[2] += double(t.nsecsElapsed()) / 1e6;
        t.start();
        const EsitoCarico e = CaricaValoriIndici(righe, ModoIndici::Datati, data, VarianteCarico::Semplice, oggi);
        passi[3] += double(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(e.data);
        n = righe.size();
    }
    if (n != state.range(0)) state.SkipWithError("not every product listed");
    state.counters["righe"] = double(n);
    const char* nomi[4] = {"ordine_ms", "righe_ms", "data_ms", "valori_ms"};
    for (int i = 0; i < 4; ++i) state.counters[nomi[i]] = passi[i] / double(state.iterations());
}
BENCHMARK(BM_AperturaGesIndici)->Arg(2000)->Unit(benchmark::kMillisecond);

// The baseline of the opening: one ordered read of the same rows, every product of the screen
// with its value at the opening date.
void BM_LetturaGesIndici(benchmark::State& state)
{
    if (!demo(state)) return;
    const int oggi = DataOle(QDate::currentDate());
    const int data = DataInizialeIndici(CaricaRigheIndici(ModoIndici::Datati, QStringLiteral("EUR")), ModoIndici::Datati, oggi);
    QSqlQuery& q = Workspace::predefinito().preparata(QStringLiteral(
        "SELECT p.Codice, p.Descrizione, i.IndValore, i.IndValoreMon FROM dati.TabProdotti AS p"
        " LEFT JOIN indici.Indici AS i ON i.IndProdotto = p.Codice AND i.IndData = ? ORDER BY p.Codice"));
    qsizetype n = 0;
    double somma = 0;
    for (auto _ : state) {
        q.bindValue(0, data);
        q.exec();
        n = 0;
        while (q.next()) {
            somma += q.value(2).toDouble() + q.value(3).toDouble() + q.value(0).toString().size() +
                     q.value(1).toString().size();
            ++n;
        }
        q.finish();
        benchmark::DoNotOptimize(somma);
    }
    if (n != state.range(0)) state.SkipWithError("not every product read");
    state.counters["righe"] = double(n);
}
BENCHMARK(BM_LetturaGesIndici)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SalvaIndiciDiUnaData(benchmark::State& state)
{
    if (!demo(state)) return;
    QVector<RigaIndici> righe = CaricaRigheIndici(ModoIndici::Datati, QStringLiteral("EUR"));
    const int data = DataOle(2030, 1, 7);  // after every date of the demo
    for (auto _ : state) {
        for (RigaIndici& r : righe) {
            r.valore = FormattaNumero(12.34, gFormatoNumeri);
            r.modificato = QStringLiteral("M");
        }
        int scritte = 0;
        const EsitoDb e = SalvaIndici(righe, ModoIndici::Datati, data, &scritte);
        if (!e || scritte != righe.size()) {
            const std::string t = ("store failed: " + e.errore + " rows " + QString::number(scritte)).toStdString();
            state.SkipWithError(t.c_str());
            break;
        }
    }
    state.counters["righe"] = double(righe.size());
}
BENCHMARK(BM_SalvaIndiciDiUnaData)->Unit(benchmark::kMillisecond);

} // namespace
