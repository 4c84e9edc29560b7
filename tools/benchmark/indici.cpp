// The price-index screen's work on the demo table of main.cpp (500 products, 20 years of weekly
// values): storing one date's values for every product (one transaction, one prepared
// statement), and what opening the screen runs before its grid is drawn (order rows, the rows in
// the saved order, the opening date, the values at that date).

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "market/Indici.h"
#include "platform/DataOle.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QSqlQuery>

namespace {

// The products of the demo indices, as funds of one category type N.
void prodottiDemo()
{
    static bool fatti = false;
    if (fatti) return;
    fatti = true;
    gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('FON', 'N')"));
    InTransazione([]() {
        return gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici)"
                                                   " SELECT DISTINCT IndProdotto, 'FONDO ' || IndProdotto, 'FON', 'EUR', 0"
                                                   " FROM indici.Indici"));
    });
}

void BM_SalvaIndiciDiUnaData(benchmark::State& state)
{
    prodottiDemo();
    QVector<RigaIndici> righe = CaricaRigheIndici(ModoIndici::Datati, QStringLiteral("EUR"));
    const int data = DataOle(2030, 1, 7);  // after every look-up date of the other measurements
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

void BM_AperturaGesIndici(benchmark::State& state)
{
    prodottiDemo();
    const int oggi = DataOle(QDate::currentDate());
    qsizetype n = 0;
    for (auto _ : state) {
        CreaRigheOrdine(ModoIndici::Datati, QStringLiteral("EUR"));
        QVector<RigaIndici> righe = CaricaRigheIndici(ModoIndici::Datati, QStringLiteral("EUR"));
        const int data = DataInizialeIndici(righe, ModoIndici::Datati, oggi);
        const EsitoCarico e = CaricaValoriIndici(righe, ModoIndici::Datati, data, VarianteCarico::Semplice, oggi);
        benchmark::DoNotOptimize(e.data);
        n = righe.size();
    }
    state.counters["righe"] = double(n);
}
BENCHMARK(BM_AperturaGesIndici)->Unit(benchmark::kMillisecond);

} // namespace
