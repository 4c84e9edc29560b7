// The start-up's data steps over a demo data folder (operator ROSSI) and over the same folder
// with its price table grown to 2.1 and 8.3 million rows (or --righe N ...): the ini reads, the
// opening of the four databases with the held price-table recordset and the attachments, and
// apart the price-table recordset alone, medians of 21 against the demo folder's in the same run;
// then, in a process of its own, every product valued (the price book's memory against its
// bound, and without a bound as before). Not a test: run it by hand,
// build/tools/benchmark/tarsendo-benchmark-avvio.

#include "Misure.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/CartellaDati.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

struct TempiAvvio {
    double tutto = 0, indici = 0, cpu = 0;
};

// 21 start-ups, each from closed files: the ini keys, then every database and attachment; the
// medians, in wall-clock and processor time (a busy machine moves the first).
TempiAvvio misura()
{
    std::vector<double> tutto, indici, cpu;
    for (int giro = 0; giro < 21; ++giro) {
        QElapsedTimer t;
        const double c = banco::TempoCpu();
        t.start();
        LeggiCartelleBase();
        LeggiParametri();
        if (!ApriDatabase([](const QString&) {}) || !gApertoIndici) {
            std::fprintf(stderr, "the data folder did not open\n");
            std::exit(1);
        }
        tutto.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(banco::TempoCpu() - c);
        t.restart();
        ApriIndici();
        indici.push_back(double(t.nsecsElapsed()) / 1e6);
        ChiudiDatabase();
    }
    return {banco::Mediana(tutto), banco::Mediana(indici), banco::Mediana(cpu)};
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

void apri(const QString& radice)
{
    gIniProgramma = radice + kIniProgrammaCartella;
    gIniComune = radice + kIniComuneCartella;
    LeggiCartelleBase();
    LeggiParametri();
    if (!ApriDatabase([](const QString&) {})) {
        std::fprintf(stderr, "the data folder did not open\n");
        std::exit(1);
    }
}

// In a process of its own: every product of the price table valued at three dates, as a
// valuation of the whole folder asks; how much the process grew over what it held before.
int valuta(const QString& radice, bool senzaLimite)
{
    apri(radice);
    if (senzaLimite) gLimiteLibroPrezzi = std::numeric_limits<qint64>::max();
    QStringList prodotti;
    {
        QSqlQuery q(Workspace::predefinito().connessione());
        q.exec(QStringLiteral("SELECT DISTINCT IndProdotto FROM indici.Indici ORDER BY IndProdotto"));
        while (q.next()) prodotti << q.value(0).toString();
    }
    const long prima = banco::StatoMemoria("VmRSS:");
    QElapsedTimer t;
    t.start();
    VerificaLibroPrezzi();
    double somma = 0;
    for (const int data : {39000, 42000, 44000})
        for (const QString& p : prodotti) somma += ValoreIndiceAllaData(p, data);
    const StatoLibroPrezzi s = LeggiStatoLibroPrezzi();
    std::printf("crescita_kb=%ld\nms=%.1f\nprodotti=%d\nlibro_kb=%lld\nscartati=%lld\nsomma=%.6g\n",
                banco::PiccoMemoria() - prima, double(t.nsecsElapsed()) / 1e6, int(prodotti.size()),
                s.byteProdotti / 1024, s.prodottiScartati, somma);
    ChiudiDatabase();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--valuta") == 0) return valuta(QString::fromLocal8Bit(argv[i + 1]), i + 2 < argc);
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
    LeggiCartelleBase();
    LeggiParametri();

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
    std::printf("demo folder, %d price rows: start-up data steps %.2f ms (processor %.2f ms), price-table recordset"
                " %.2f ms\n",
                prezziDemo, demo.tutto, demo.cpu, demo.indici);
    for (const int n : righe) {
        if (!cresci(n)) {
            std::fprintf(stderr, "could not grow the price table\n");
            return 1;
        }
        const int prezzi = contaPrezzi();
        const TempiAvvio t = misura();
        const double rapporto = demo.tutto > 0 ? t.tutto / demo.tutto : 0;
        std::printf("%d price rows: start-up data steps %.2f ms (processor %.2f ms, ratio %.2f), price-table recordset"
                    " %.2f ms; ratio to the demo folder %.2f, target at most 1.5: %s\n",
                    prezzi, t.tutto, t.cpu, demo.cpu > 0 ? t.cpu / demo.cpu : 0, t.indici, rapporto,
                    rapporto <= 1.5 ? "met" : "MISSED");
        for (const bool senzaLimite : {false, true}) {
            QProcess p;
            QStringList a{QStringLiteral("--valuta"), radice};
            if (senzaLimite) a << QStringLiteral("--senza-limite");
            p.start(QCoreApplication::applicationFilePath(), a);
            p.waitForFinished(-1);
            const QString u = QString::fromUtf8(p.readAllStandardOutput());
            const auto campo = [&](const char* nome) {
                return u.section(QLatin1String(nome), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
            };
            const double mb = campo("crescita_kb=").toDouble() / 1024;
            const double tetto = double(gLimiteLibroPrezzi >> 20) + 50;
            std::printf("  every one of %s products valued at three dates%s: %s ms, the process grew %.1f MB (book %.1f"
                        " MB, %s products dropped)%s; checksum %s\n",
                        qPrintable(campo("prodotti=")), senzaLimite ? " without a bound (before)" : "",
                        qPrintable(campo("ms=")), mb, campo("libro_kb=").toDouble() / 1024, qPrintable(campo("scartati=")),
                        senzaLimite ? ""
                                    : qPrintable(QStringLiteral(", target at most the bound + 50 = %1 MB: %2")
                                                     .arg(tetto)
                                                     .arg(mb <= tetto ? QStringLiteral("met") : QStringLiteral("MISSED"))),
                        qPrintable(campo("somma=")));
        }
    }
    return 0;
}
