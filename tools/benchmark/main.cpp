// Speed of the value and rate look-ups that every valuation loop makes, of the price-index
// screen's opening and of the client search. Each figure is printed by Google Benchmark, then a
// closing table sets it against the baseline measured in the same run.

#include "Demo.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "market/Valori.h"
#include "platform/DataOle.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <random>

int EseguiMemoriaRicerca(int clienti);  // clienti.cpp: the child process of the memory figure
void StampaMemoriaRicerca();            // clienti.cpp

namespace {

// Creates the file, opens it under the alias, then builds the tables through that alias, in this
// order because each step needs the one before. The first failure ends it with false and leaves
// the earlier steps in place.
bool apri(const QString& alias, const QString& file, DbSchema schema)
{
    if (!CreaFileDatabase(file)) return false;
    if (!Workspace::predefinito().apri(alias, file)) return false;
    return bool(CreaSchema(schema, Database(alias)));
}

// Keeps each run's figures for the closing table, and prints as the console does.
class Raccoglitore : public benchmark::ConsoleReporter {
public:
    // Called by the library during the run, before main prints its table. Figures are stored first
    // and the console output of the base class follows.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Aggregates such as a mean over repetitions are left out, and so are runs that ended
            // in error. A benchmark with no plain run therefore has no entry, and riga drops its
            // line.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            Figura f;
            // The counter exists where the benchmark declared how many items it processed;
            // otherwise perSecondo keeps the default of Figura.
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) f.perSecondo = it->second.value;
            // The library gives the time of one iteration in the run's own unit, so it is brought
            // to nanoseconds: 2.5 in milliseconds becomes 2,500,000.
            f.nsIterazione = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond   ? 1e6
                                                        : r.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                                 : 1.0);
            // The key is the full name with its arguments, such as BM_AperturaGesIndici/2000. A
            // repeated benchmark overwrites its entry, so the last repetition stays.
            Figure()[r.benchmark_name()] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Prints one line of the closing table. The ratio is turned so that above 1 means slower than the
// baseline in both forms: 2,000,000/s against 3,000,000/s gives 1.50x, and 30 ms against 20 ms
// gives 1.50x too. soglia is printed as text and compared with nothing.
void riga(const char* figura, const char* misura, const char* base, bool perSecondo, const char* soglia)
{
    const auto& f = Figure();
    const auto a = f.find(misura), b = f.find(base);
    // A filter on the command line can leave out either benchmark; the line is then skipped, since
    // there is no ratio to show.
    if (a == f.end() || b == f.end()) return;
    if (perSecondo)
        std::printf("%-44s %12.0f/s  baseline %12.0f/s  ratio %5.2fx  (%s)\n", figura, a->second.perSecondo,
                    b->second.perSecondo, b->second.perSecondo / a->second.perSecondo, soglia);
    else
        std::printf("%-44s %10.3f ms  baseline %10.3f ms  ratio %5.2fx  (%s)\n", figura, a->second.nsIterazione / 1e6,
                    b->second.nsIterazione / 1e6, a->second.nsIterazione / b->second.nsIterazione, soglia);
}

} // namespace

// The one map shared by the reporter, which fills it, and riga, which reads it. Being local to the
// function it is built at the first call, whatever the start-up order of the other sources.
std::map<std::string, Figura>& Figure()
{
    static std::map<std::string, Figura> f;
    return f;
}

// Pads to four digits, 7 giving P0007, so that up to 9999 the text order of the codes is also
// their numeric order.
QString CodiceDemo(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }

bool CartellaDemo::crea()
{
    if (!dir.isValid()) return false;
    const QString r = dir.path() + QLatin1Char('/');
    lavoro = r + gFileDbLavoro;
    operativo = r + gFileDbOperativo;
    indici = r + gFileDbIndici;
    // Files still open from another folder would hold the same aliases, so they are closed before
    // the three new ones are opened.
    Workspace::predefinito().chiudiTutto();
    return apri(QStringLiteral("main"), lavoro, DbSchema::Lavoro) &&
           apri(gDbOperativo.alias(), operativo, DbSchema::Operativo) && apri(gDbIndici.alias(), indici, DbSchema::Indici);
}

// Makes this folder the open one again without creating files or tables, so crea must have
// succeeded before. When the work and index files are already these, it returns at once and leaves
// the connection as it is.
bool CartellaDemo::usa() const
{
    Workspace& ws = Workspace::predefinito();
    if (ws.file(gDbIndici.alias()) == indici && ws.file(QStringLiteral("main")) == lavoro) return true;
    ws.chiudiTutto();
    return ws.apri(QStringLiteral("main"), lavoro) && ws.apri(gDbOperativo.alias(), operativo) &&
           ws.apri(gDbIndici.alias(), indici);
}

bool DemoIndici::crea(int n, int anni)
{
    if (!CartellaDemo::crea()) return false;
    prodotti = n;
    primo = DataOle(2004, 1, 5);
    // A year counts 52 whole weeks, so ultimo falls exactly on a weekly price: 20 years are 7,280
    // days and 1,041 prices a product.
    ultimo = primo + anni * 52 * 7;
    // One transaction holds the whole load, which spares a disk sync for each row. The early
    // returns below leave before the commit.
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
    // A fixed seed gives the same prices at each run, so figures of different runs rest on the
    // same data.
    std::mt19937 gen(42);
    // The weekly step averages +0.05% and its factor is never below 0.98, so prices drift gently
    // upward and stay above zero.
    std::uniform_real_distribution<double> passo(-0.02, 0.021);
    for (int i = 0; i < prodotti; ++i) {
        const QString p = CodiceDemo(i);
        // Order rows live in the same table as prices, told apart by their special date; here the
        // value is the product's position, counted from 1.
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
    // Rates are daily where prices are weekly. The value runs from 1.100 to 1.199 with the last
    // two digits of the date: a date ending in 37 gives 1.137.
    for (int data = primo; data <= ultimo; ++data) {
        c.bindValue(0, data);
        c.bindValue(1, 1.1 + (data % 100) / 1000.0);
        if (!c.exec()) return false;
    }
    return bool(t.commit());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // The child process is recognised before the benchmark library starts, so it does its memory
    // run and exits without timing anything. 18 is the length of the option with its equals sign;
    // --memoria-ricerca=80000 passes 80000.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--memoria-ricerca=", 18) == 0) return EseguiMemoriaRicerca(std::atoi(argv[i] + 18));
    benchmark::Initialize(&argc, argv);
    Raccoglitore r;
    // Passing the reporter here is what fills Figure(); the table below would be empty without it.
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\nFigures against their baselines (same run):\n");
    // The two names must match the registered benchmarks letter for letter, arguments included, or
    // the line silently disappears. true compares look-ups a second, false the time of one
    // iteration.
    riga("ValoreIndiceAllaData warm", "BM_ValoreIndiceAllaData", "BM_RicercaBinariaNuda", true, ">= 1,000,000/s, <= 2x");
    riga("CambioAllaData warm", "BM_CambioAllaData", "BM_CambioNudo", true, ">= 1,000,000/s, <= 2x");
    riga("ValoreIndiceAllaData, statements (before)", "BM_ValoreIndiceAllaDataSql", "BM_RicercaBinariaNuda", true, "reference");
    riga("CambioAllaData, statements (before)", "BM_CambioAllaDataSql", "BM_CambioNudo", true, "reference");
    riga("ValoreIndiceAllaData cold, 500 first look-ups", "BM_ValoreIndiceAllaDataFreddo", "BM_LetturaOrdinata", false,
         "<= 2x one range read each");
    riga("Price-index screen opening, 2,000 products", "BM_AperturaGesIndici/2000", "BM_LetturaGesIndici/2000", false,
         "< 50 ms; baseline one ordered read of its rows");
    // From here on the baseline of the client searches is the same search over 2,000 clients, so
    // the ratio shows how the time grows with the archive: 80,000 clients are 40 times as many.
    riga("Client search first screenful, 20,000", "BM_RicercaClientiPrimaSchermata/20000",
         "BM_RicercaClientiPrimaSchermata/2000", false, "< 50 ms; baseline 2,000 clients");
    riga("Client search first screenful, 80,000", "BM_RicercaClientiPrimaSchermata/80000",
         "BM_RicercaClientiPrimaSchermata/2000", false, "<= 2x; baseline 2,000 clients");
    riga("  sorted on the name, 80,000", "BM_RicercaClientiOrdinata/80000/3", "BM_RicercaClientiOrdinata/2000/3",
         false, "<= 2x; baseline 2,000 clients");
    riga("  sorted on the address, 80,000", "BM_RicercaClientiOrdinata/80000/4", "BM_RicercaClientiOrdinata/2000/4",
         false, "<= 2x; baseline 2,000 clients");
    riga("  closed clients, 80,000", "BM_RicercaClientiChiusi/80000/0", "BM_RicercaClientiChiusi/2000/0", false,
         "<= 2x; baseline 2,000 clients");
    riga("  closed clients by name, 80,000", "BM_RicercaClientiChiusi/80000/3", "BM_RicercaClientiChiusi/2000/3", false,
         "<= 2x; baseline 2,000 clients");
    StampaMemoriaRicerca();
    benchmark::Shutdown();
    // Closed while the QCoreApplication still exists, as Qt's database drivers expect.
    Workspace::predefinito().chiudiTutto();
    return 0;
}
