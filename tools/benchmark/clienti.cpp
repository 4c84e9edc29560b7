// The client search with no criteria (every open client, by code) on 2,000 to 80,000 clients:
// the time to the first screenful of the grid (the model over the query counts the rows and
// reads the first page), and the memory the search holds, measured in a child process per size
// so that one size's heap does not serve the other's. For contrast, the memory of the old way,
// a copy of every found row.

#include "Demo.h"

#include "app/Archivi.h"
#include "app/ModelloPagine.h"
#include "clients/RicercaClienti.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kPrimaSchermata = 40;  // rows of a full-height grid

struct DemoClienti : CartellaDemo {
    bool crea(int n)
    {
        if (!CartellaDemo::crea()) return false;
        // Every field filled as a real register fills it; one client in ten closed.
        return bool(gDbOperativo.Execute(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?)"
            " INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCap,"
            " CliProvincia, CliNazione, CliPartitaIva, CliCodiceFiscale, CliCategoria, CliSesso, CliTelefono,"
            " CliTelefono1, CliTelefono2, CliTelefono3, CliAbbinamento, CliVisite)"
            " SELECT x, 'CLIENTE ' || (x * 7919 % 100003) || ' ROSSI', CASE WHEN x % 9 = 0 THEN '' || (x % 50) ELSE ' ' END,"
            " 'VIA DEI MILLE ' || x, 'MILANO', printf('%05d', 20100 + x % 90), 'MI', 'IT ', printf('%011d', x * 13),"
            " printf('RSSMRA%02dA01F205%c', x % 100, 65 + x % 26), CASE WHEN x % 10 = 0 THEN 'ZZZZZ' ELSE '' END,"
            " CASE WHEN x % 2 = 0 THEN 'M' ELSE 'F' END, '02' || x, '333' || x, '', '', x % 3, 'S S S S S S  '"
            " FROM n"),
            {n}));
    }
};

DemoClienti* demo(int n)
{
    // Kept for the run; the folders go when the program ends.
    static std::map<int, std::unique_ptr<DemoClienti>> d;
    auto it = d.find(n);
    if (it == d.end()) {
        auto x = std::make_unique<DemoClienti>();
        if (!x->crea(n)) x.reset();
        it = d.emplace(n, std::move(x)).first;
    }
    if (!it->second || !it->second->usa()) return nullptr;
    return it->second.get();
}

// The search as ChkCliC runs it: the statement from the criteria, the grid's model, the rows of
// the first screenful drawn.
qsizetype primaSchermata(ModelloPagine& m, int colonnaOrdine = 0, bool chiusi = false)
{
    CriteriRicerca c;
    c.colonnaOrdine = colonnaOrdine;
    c.chiusi = chiusi;
    const IstruzioneRicerca r = ComponiRicerca(c);
    m.imposta(r.sql, r.valori);
    qsizetype caratteri = 0;
    for (int riga = 0; riga < qMin(m.rowCount(), kPrimaSchermata); ++riga)
        for (int c = 0; c < 17; ++c) caratteri += m.testo(riga, c).size();
    return caratteri;
}

// The first screenful of a search sorted on the column, over and over; false when the demo
// clients could not be built.
bool misuraPrimaSchermata(benchmark::State& state, int colonnaOrdine, bool chiusi = false)
{
    if (!demo(int(state.range(0)))) {
        state.SkipWithError("could not build the demo clients");
        return false;
    }
    qsizetype n = 0;
    for (auto _ : state) {
        ModelloPagine m(17, CelleRicercaCliente);
        m.setRigheFisse({QStringList(), QStringList()});
        n += primaSchermata(m, colonnaOrdine, chiusi);
        benchmark::DoNotOptimize(n);
    }
    return true;
}

void BM_RicercaClientiPrimaSchermata(benchmark::State& state)
{
    if (!misuraPrimaSchermata(state, 0)) return;
    ModelloPagine m(17, CelleRicercaCliente);
    primaSchermata(m);
    state.counters["clienti"] = double(m.righeQuery());
}
BENCHMARK(BM_RicercaClientiPrimaSchermata)->Arg(2000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The same sorted on another column of the grid: the name (3) and the address (4).
void BM_RicercaClientiOrdinata(benchmark::State& state)
{
    misuraPrimaSchermata(state, int(state.range(1)));
}
BENCHMARK(BM_RicercaClientiOrdinata)->ArgsProduct({{2000, 80000}, {3, 4}})->Unit(benchmark::kMillisecond);

// The closed clients (one in ten) by code and by name: the category condition is tested on the
// rows the sort's index walks.
void BM_RicercaClientiChiusi(benchmark::State& state)
{
    misuraPrimaSchermata(state, int(state.range(1)), true);
}
BENCHMARK(BM_RicercaClientiChiusi)->ArgsProduct({{2000, 80000}, {0, 3}})->Unit(benchmark::kMillisecond);

qint64 kbStato(const char* voce)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(voce)) return riga.mid(int(qstrlen(voce))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Peak resident memory from now on (the kernel's high-water mark set back to the current size).
void azzeraPicco()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

qint64 heap() { return qint64(mallinfo2().uordblks); }

} // namespace

// The child: one size, the search run once so that the engine's page cache is filled, then the
// measured run: the peak resident memory above the size before it, and the heap still held by
// the grid's model. "kb_picco kb_heap kb_picco_copia kb_heap_copia".
int EseguiMemoriaRicerca(int clienti)
{
    if (!demo(clienti)) return 1;
    {
        ModelloPagine m(17, CelleRicercaCliente);
        primaSchermata(m);
        EsitoDb e;
        const QList<QSqlRecord> tutte = EseguiRicerca(ComponiRicerca(CriteriRicerca{}), &e);
    }
    malloc_trim(0);
    qint64 picco, tenuto;
    {
        const qint64 h0 = heap();
        azzeraPicco();
        const qint64 rss0 = kbStato("VmRSS:");
        ModelloPagine m(17, CelleRicercaCliente);
        primaSchermata(m);
        picco = kbStato("VmHWM:") - rss0;
        tenuto = (heap() - h0) / 1024;
    }
    malloc_trim(0);
    qint64 piccoCopia, tenutoCopia;
    {
        const qint64 h0 = heap();
        azzeraPicco();
        const qint64 rss0 = kbStato("VmRSS:");
        EsitoDb e;
        const QList<QSqlRecord> tutte = EseguiRicerca(ComponiRicerca(CriteriRicerca{}), &e);
        piccoCopia = kbStato("VmHWM:") - rss0;
        tenutoCopia = (heap() - h0) / 1024;
    }
    std::printf("%lld %lld %lld %lld\n", (long long)picco, (long long)tenuto, (long long)piccoCopia, (long long)tenutoCopia);
    return 0;
}

void StampaMemoriaRicerca()
{
    std::map<int, QList<qint64>> misure;
    for (int n : {2000, 20000}) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria-ricerca=%1").arg(n)});
        if (!p.waitForFinished(300000) || p.exitCode() != 0) {
            std::printf("Client search memory at %d clients: the measuring process failed\n", n);
            return;
        }
        QList<qint64> v;
        for (const QByteArray& x : p.readAllStandardOutput().trimmed().split(' ')) v << x.toLongLong();
        if (v.size() != 4) return;
        misure[n] = v;
    }
    const auto& a = misure[2000];
    const auto& b = misure[20000];
    std::printf("%-44s %8lld KiB  at 2,000 %8lld KiB  ratio %5.2fx  (<= 1.2x)\n", "Client search peak memory, 20,000",
                (long long)b[0], (long long)a[0], a[0] > 0 ? double(b[0]) / double(a[0]) : 0.0);
    std::printf("%-44s %8lld KiB  at 2,000 %8lld KiB  ratio %5.2fx  (<= 1.2x)\n", "Client search heap held, 20,000",
                (long long)b[1], (long long)a[1], a[1] > 0 ? double(b[1]) / double(a[1]) : 0.0);
    std::printf("%-44s %8lld KiB  at 2,000 %8lld KiB  ratio %5.2fx  (reference)\n", "  a copy of every row (before), peak",
                (long long)b[2], (long long)a[2], a[2] > 0 ? double(b[2]) / double(a[2]) : 0.0);
}
