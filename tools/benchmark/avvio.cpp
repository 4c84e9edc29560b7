// The start-up's data steps over a demo data folder (operator ROSSI) and over the same folder
// with its price table grown to 2.1 and 8.3 million rows (or --righe N ...): the ini reads, the
// opening of the four databases with the held price-table recordset and the attachments, and
// apart the price-table recordset alone. Medians of 5 openings each, against the demo folder's in
// the same run. Not a test: run it by hand, build/tools/benchmark/tarsendo-benchmark-avvio.

#include "Misure.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/CartellaDati.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct TempiAvvio {
    double tutto = 0, indici = 0;
};

// Five start-ups, each from closed files: the ini keys, then every database and attachment.
TempiAvvio misura()
{
    std::vector<double> tutto, indici;
    for (int giro = 0; giro < 5; ++giro) {
        QElapsedTimer t;
        t.start();
        LeggiCartelleBase();
        LeggiParametri();
        if (!ApriDatabase([](const QString&) {}) || !gApertoIndici) {
            std::fprintf(stderr, "the data folder did not open\n");
            std::exit(1);
        }
        tutto.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        ApriIndici();
        indici.push_back(double(t.nsecsElapsed()) / 1e6);
        ChiudiDatabase();
    }
    return {banco::Mediana(tutto), banco::Mediana(indici)};
}

// Adds weekly rows of new products to the price table until it holds about righe rows.
bool cresci(int righe)
{
    LeggiCartelleBase();
    LeggiParametri();
    if (!ApriDatabase([](const QString&) {})) return false;
    const int ora = gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt();
    const int settimane = 1040;
    const int prodotti = (righe - ora) / settimane;
    const int primo = gDbIndici.Valore(QStringLiteral("SELECT COUNT(DISTINCT IndProdotto) FROM indici.Indici")).toInt();
    bool ok = true;
    for (int da = 0; ok && da < prodotti; da += 500) {
        Transazione t;
        ok = bool(gDbIndici.Execute(
                 QStringLiteral("WITH RECURSIVE p(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM p WHERE i < ?),"
                                " w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < ?)"
                                " INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                " SELECT printf('B%05d', i), 38000 + 7 * k, 10 + (i * 7 + k) % 97, 'EUR',"
                                " 10 + (i * 7 + k) % 97 FROM p, w"),
                 {primo + da, primo + std::min(da + 500, prodotti) - 1, settimane - 1})) &&
             bool(t.commit());
    }
    ChiudiDatabase();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> righe{2100000, 8300000};
    const QStringList argomenti = app.arguments();
    for (int i = 1; i < argomenti.size(); ++i)
        if (argomenti[i] == QLatin1String("--righe")) {
            righe.clear();
            while (i + 1 < argomenti.size() && !argomenti[i + 1].startsWith(QLatin1String("--")))
                righe.push_back(argomenti[++i].toInt());
        }
    QTemporaryDir dir;
    const QString radice = dir.path() + QLatin1Char('/');
    OpzioniCartella opzioni;
    opzioni.demo = true;
    const EsitoCartella e = CreaCartellaDati(radice, QStringLiteral("ROSSI"), opzioni);
    if (!e) {
        std::fprintf(stderr, "could not make the data folder: %s\n", qPrintable(e.errore));
        return 1;
    }
    gIniProgramma = radice + kIniProgrammaCartella;
    gIniComune = radice + kIniComuneCartella;

    auto contaPrezzi = [] {
        LeggiCartelleBase();
        LeggiParametri();
        ApriDatabase([](const QString&) {});
        const int n = gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt();
        ChiudiDatabase();
        return n;
    };
    const int prezziDemo = contaPrezzi();
    const TempiAvvio demo = misura();
    std::printf("demo folder, %d price rows: start-up data steps %.2f ms, price-table recordset %.2f ms\n", prezziDemo,
                demo.tutto, demo.indici);
    for (const int n : righe) {
        if (!cresci(n)) {
            std::fprintf(stderr, "could not grow the price table\n");
            return 1;
        }
        const int prezzi = contaPrezzi();
        const TempiAvvio t = misura();
        const double rapporto = demo.tutto > 0 ? t.tutto / demo.tutto : 0;
        std::printf("%d price rows: start-up data steps %.2f ms, price-table recordset %.2f ms; ratio to the demo"
                    " folder %.2f, target at most 1.5: %s\n",
                    prezzi, t.tutto, t.indici, rapporto, rapporto <= 1.5 ? "met" : "MISSED");
    }
    return 0;
}
