// The balance export's average-yield file over 30 years of weekly prices: one client with 10
// mandates of 50 movements each on 10 products (or --movimenti N each). Times the whole file
// and, apart, its weekly series in one pass (SerieSettimane) and by the two reads per week
// (ValoreSettimana, MovimentatoSettimana, the reference); then the same over 800 movements a
// mandate in a process of its own, on the same weeks. Not a test: run it by hand,
// build/tools/benchmark/tarsendo-benchmark-esportazione.

#include "Misure.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "clients/ClienteCorrente.h"
#include "platform/DataOle.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/FigureEsportazione.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <random>

namespace {

// Mandate m holds product m % kProdotti, so with ten of each every mandate has a product of its
// own.
constexpr int kProdotti = 10, kMandati = 10, kAnni = 30;
// Movements per mandate, not in total. main sets it from the command line before genera reads it.
int gMovimenti = 50;
// A day number, so that adding 7 * w gives the date of week w, both for the prices and for the
// movements.
const int kPrimo = DataOle(1995, 1, 2);
// 30 * 52 = 1560 weeks, which end about six weeks short of 30 calendar years, since 52 weeks are
// only 364 days.
const int kSettimane = kAnni * 52;

// Fills a new folder with the client, the products, their weekly prices and the movements. The
// file names are appended to cartella as they are, so it must end with a slash. The first
// statement that fails clears ok, which stops the loops, and the result is false.
bool genera(const QString& cartella)
{
    if (!banco::ApriDatabase(QStringLiteral("main"), cartella + gFileDbLavoro, DbSchema::Lavoro) ||
        !banco::ApriDatabase(gDbOperativo.alias(), cartella + gFileDbOperativo, DbSchema::Operativo) ||
        !banco::ApriDatabase(gDbIndici.alias(), cartella + gFileDbIndici, DbSchema::Indici) ||
        !banco::ApriDatabase(gDbVisite.alias(), cartella + gFileDbVisite, DbSchema::Visite))
        return false;
    // One transaction holds the 15,600 price rows and all the movements, so they are not committed
    // one by one.
    Transazione t;
    // The fixed seed gives the same data at each run. The prices are drawn before the amounts, so
    // a run with 800 movements also gets the very prices of the run with 50, and only the
    // movements differ.
    std::mt19937 gen(11);
    // The mean weekly step is 1.0025, so prices drift upwards from 10; being a product of positive
    // factors they stay above zero, and the units below can be divided by them.
    std::uniform_real_distribution<double> importo(100, 3000), salto(0.98, 1.025);
    bool ok = bool(gDbOperativo.Execute(QStringLiteral(
                  "INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P')"))) &&
              bool(gDbOperativo.Execute(
                  QStringLiteral("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale) VALUES ('AZI', 'N', '1')"))) &&
              bool(gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (1, 'CLIENTE')")));
    // Kept in memory because each movement's units come from the price of its own week.
    std::vector<std::vector<double>> prezzi(kProdotti, std::vector<double>(kSettimane));
    for (int p = 0; ok && p < kProdotti; ++p) {
        const QString codice = QStringLiteral("P%1").arg(p);
        ok = bool(gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria,"
                                                      " Gruppo, Moneta, BuoniCattivi) VALUES (?, ?, 'AZI', 'A', 'EUR', '5')"),
                                       {codice, codice}));
        double v = 10;
        for (int w = 0; ok && w < kSettimane; ++w) {
            v *= salto(gen);
            prezzi[size_t(p)][size_t(w)] = v;
            ok = bool(gDbIndici.Execute(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore,"
                                                       " IndMoneta, IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)"),
                                        {codice, kPrimo + 7 * w, v, v}));
        }
    }
    // Counts on across the mandates, so that no two movements share a code.
    qint64 codice = 0;
    for (int m = 0; ok && m < kMandati; ++m) {
        const QString man = QStringLiteral("M%1").arg(m);
        const int p = m % kProdotti;
        ok = bool(gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, ?)"),
                                       {man, QStringLiteral("P%1").arg(p)})) &&
             bool(gDbOperativo.Execute(
                 QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, 1, 0)"), {man}));
        for (int k = 0; ok && k < gMovimenti; ++k) {
            // Spreads the movements evenly over all the weeks: with 50, k = 1 falls in week 31 and
            // k = 49 in week 1528. It stays below kSettimane because k is below gMovimenti. The
            // 64-bit product keeps a very large count from overflowing.
            const int w = int(qint64(k) * kSettimane / gMovimenti);
            const double a = importo(gen);
            // Every fifth movement is a withdrawal, and takes out only 0.3 of the units its amount
            // would buy, so that holdings tend to grow: 1000 at a price of 20 adds 50 units as a
            // deposit and removes 15 as a withdrawal.
            const bool prelievo = k % 5 == 4;
            ok = bool(gDbOperativo.Execute(
                QStringLiteral("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto,"
                               " MovQuote) VALUES (?, ?, ?, ?, ?, ?)"),
                {++codice, man, kPrimo + 7 * w, prelievo ? QStringLiteral("RIS") : QStringLiteral("VER"), a,
                 a / prezzi[size_t(p)][size_t(w)] * (prelievo ? 0.3 : 1)}));
        }
    }
    return ok && bool(t.commit());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    bool figlio = false;
    const QStringList argomenti = app.arguments();
    for (int i = 1; i < argomenti.size(); ++i)
        if (argomenti[i] == QLatin1String("--movimenti") && i + 1 < argomenti.size()) {
            // Text that is not a number converts to 0 and becomes 1, so each mandate has at least
            // one movement.
            gMovimenti = std::max(1, argomenti[++i].toInt());
            // Giving the count by hand also selects the child's short output, without the
            // comparison at the end.
            figlio = true;
        }
    QTemporaryDir dir;
    const QString cartella = dir.path() + QLatin1Char('/');
    gIniProgramma = cartella + QStringLiteral("tarsendo.ini");
    QFile(gIniProgramma).open(QIODevice::WriteOnly);
    if (!genera(cartella)) {
        std::fprintf(stderr, "generation failed\n");
        return 1;
    }
    // The only client genera creates. The weekly functions timed below are passed dates but no
    // client.
    gCodCliente = 1;
    StatoSituazione s;
    s.cliente = 1;
    s.dataInizio = kPrimo;
    // The date of the last price, so the period covers exactly the generated weeks.
    s.dataValutazione = kPrimo + 7 * (kSettimane - 1);
    s.primoMovimentoCliente = kPrimo;
    s.lordo = true;
    s.righeProdottiExpo = QStringList(6);
    s.primaRigaCategorie = 20;
    std::vector<SaldoProdottoExpo> saldi;
    GrigliaSituazioneDati d;
    QStringList righe;
    QString errore;

    std::vector<double> tutto, serie, settimane;
    double sommaSerie = 0, sommaSettimane = 0;
    for (int giro = 0; giro < 3; ++giro) {
        QElapsedTimer t;
        t.start();
        if (!RigheRendimentoMedio(s, saldi, d, QStringLiteral("CLIENTE"), false, s.dataValutazione, &righe, &errore)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(errore));
            return 1;
        }
        tutto.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        // Reset at each round, so the printed checksum is that of one round and can be compared
        // with the one from the reads week by week.
        sommaSerie = 0;
        for (const FiguraSettimana& f : SerieSettimane(s.dataInizio, s.dataValutazione))
            sommaSerie += f.saldo + f.movimentato;
        serie.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        sommaSettimane = 0;
        for (int w = s.dataInizio; w <= s.dataValutazione; w += 7)
            sommaSettimane += ValoreSettimana(w) + MovimentatoSettimana(w);
        settimane.push_back(double(t.nsecsElapsed()) / 1e6);
        // Goes to standard error, which the parent does not parse, and does not stop the run.
        if (sommaSerie == 0) std::fprintf(stderr, "no weekly figures\n");
    }
    // Both ends count: 10,913 days / 7 = 1559, plus 1 = 1560.
    const int nSettimane = (s.dataValutazione - s.dataInizio) / 7 + 1;
    const double tempoSerie = banco::Mediana(serie);
    // The child must return here: further on it would start a child of its own, and so on without
    // end. The two names printed are the ones the parent looks for.
    if (figlio) {
        std::printf("serie_ms=%.4f\nsettimane_ms=%.4f\n", tempoSerie, banco::Mediana(settimane));
        return 0;
    }
    std::printf("average-yield file: %d lines, %d weeks, %d movements\n", int(righe.size()), nSettimane,
                kMandati * gMovimenti);
    std::printf("whole file (median of 3): %.1f ms\n", banco::Mediana(tutto));
    std::printf("weekly series in one pass: %.1f ms (%.3f ms per week); by two reads a week (before): %.1f ms;"
                " checksums %.10g %.10g\n",
                tempoSerie, tempoSerie / nSettimane, banco::Mediana(settimane), sommaSerie, sommaSettimane);
    std::printf("peak memory: %ld kB\n", banco::PiccoMemoria());

    QProcess p;
    // The child builds its own temporary folder, so nothing cached or allocated here affects its
    // times.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--movimenti"), QStringLiteral("800")});
    // Without a time limit, since the default 30 seconds could cut the child short.
    p.waitForFinished(-1);
    const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
    // Takes the text between the name and the end of its line: "serie_ms=12.5000" gives 12.5. A
    // name that is absent gives 0.
    const auto campo = [&](const char* nome) {
        return uscita.section(QLatin1String(nome), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble();
    };
    const double grande = campo("serie_ms="), prima = campo("settimane_ms=");
    const double r = tempoSerie > 0 ? grande / tempoSerie : 0;
    // The child has 16 times the default movements over the same weeks, so the ratio shows how far
    // the one-pass cost follows the movements: 10 ms against 40 ms is 4.00, met. A child that
    // printed nothing gives ratio 0, which counts as missed.
    std::printf("weekly series at %d movements: %.1f ms (by two reads a week: %.1f ms), at %d: %.1f ms, same %d weeks;"
                " ratio %.2f, target at most 5: %s\n",
                kMandati * 800, grande, prima, kMandati * gMovimenti, tempoSerie, nSettimane, r,
                r > 0 && r <= 5 ? "met" : "MISSED");
    return 0;
}
