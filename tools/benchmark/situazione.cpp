// The client situation over a generated data folder: 2,000 clients (or --clienti N) with 10
// mandates each and 50 movements a mandate on 500 products with 20 years of weekly prices.
// Times the extraction plus valuation of one client (median over 200 clients), the rate over a
// period of every client against one plain ordered read of all their movements, the solver
// alone on 100,000 flow sets, and compares the peak memory with a run of its own over 200
// clients; above 2,000 clients, the same 200 clients against a folder of 2,000 (with
// --solo-situazione only that). Not a test: run it by hand,
// build/tools/benchmark/tarsendo-benchmark-situazione.

#include "FlussiDiProva.h"
#include "Misure.h"
#include "MovimentiDiProva.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "situation/CalcoloTir.h"
#include "situation/EstrazioneSituazione.h"
#include "situation/Situazione.h"
#include "situation/ValutazioneSituazione.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <clocale>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kProdotti = 500;
constexpr int kAnni = 20;
constexpr int kMandatiPerCliente = 10;
constexpr int kMovimentiPerMandato = 50;
constexpr int kClientiMisurati = 200;
// The measured clients are the same in every folder from this size up (the generator writes
// client after client from one seed), so a bigger folder times the same clients again.
constexpr int kClientiConfronto = 2000;

const int kPrimo = DataOle(2004, 1, 5);
const int kUltimo = kPrimo + kAnni * 52 * 7;

QString codiceProdotto(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }

bool genera(const QString& cartella, int clienti)
{
    if (!banco::ApriDatabaseCartella(cartella))
        return false;
    Transazione t;
    if (!t.ok()) return false;
    const QSqlDatabase db = Workspace::predefinito().connessione();
    auto esegui = [&](const QString& sql) { return bool(gDbOperativo.Execute(sql)); };
    if (!esegui(QStringLiteral(
            "INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
            " ('TRI', '+', 'T'), ('TRU', '-', 'T'), ('SWI', '+', 'S'), ('SWU', '-', 'S'), ('PM+', '+', 'X'),"
            " ('SI+', '+', 'T')")))
        return false;
    for (int c = 0; c < 5; ++c)
        if (!esegui(QStringLiteral("INSERT INTO dati.TabCategorie (Codice, Tipo, BuoniCattivi) VALUES ('CAT%1', 'N', '%2')")
                        .arg(c)
                        .arg(c + 1)))
            return false;

    QSqlQuery prodotto(db), indice(db), mandato(db), titolare(db), movimento(db);
    prodotto.prepare(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta,"
                                    " BuoniCattivi) VALUES (?, ?, ?, ?, 'EUR', ?)"));
    indice.prepare(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                  " VALUES (?, ?, ?, 'EUR', ?)"));
    mandato.prepare(QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES (?, ?, '0')"));
    titolare.prepare(
        QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"));
    movimento.prepare(QStringLiteral(
        "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovSpese,"
        " MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, '')"));

    std::mt19937 gen(42);
    std::uniform_real_distribution<double> passo(-0.02, 0.021);
    const int settimane = (kUltimo - kPrimo) / 7 + 1;
    std::vector<std::vector<double>> prezzi(kProdotti, std::vector<double>(size_t(settimane)));
    for (int i = 0; i < kProdotti; ++i) {
        const QString p = codiceProdotto(i);
        prodotto.addBindValue(p);
        prodotto.addBindValue(QStringLiteral("FONDO ") + p);
        prodotto.addBindValue(QStringLiteral("CAT%1").arg(i % 5));
        prodotto.addBindValue(QString(QChar(u'A' + i % 4)));
        prodotto.addBindValue(QString::number(1 + i % 7));
        if (!prodotto.exec()) return false;
        if (!banco::PrezziSettimanali(gen, passo, indice, p, 10 + i % 90, kPrimo, prezzi[size_t(i)])) return false;
    }

    if (!banco::ClientiDiProva(gen, clienti, kMandatiPerCliente, kMovimentiPerMandato, codiceProdotto, prezzi, kPrimo, 5, 2,
                               mandato, titolare, movimento))
        return false;
    return bool(t.commit());
}

// CPU time of this process in ms: on a busy machine the wall clock also counts the waits for a core.
double tempoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void boxData(std::array<QString, 3>& box, int data)
{
    const QDate d = DaDataOle(data);
    box = {QString::number(d.day()), QString::number(d.month()), QString::number(d.year())};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    int clienti = 2000;
    bool figlio = false, soloSituazione = false;
    const QStringList argomenti = app.arguments();
    for (int i = 1; i < argomenti.size(); ++i) {
        if (argomenti[i] == QLatin1String("--clienti") && i + 1 < argomenti.size()) clienti = argomenti[++i].toInt();
        if (argomenti[i] == QLatin1String("--figlio")) figlio = true;
        if (argomenti[i] == QLatin1String("--solo-situazione")) soloSituazione = true;
    }
    clienti = std::max(clienti, kClientiMisurati);

    QTemporaryDir dir;
    QElapsedTimer orologio;
    orologio.start();
    if (!dir.isValid() || !genera(dir.path() + QLatin1Char('/'), clienti)) {
        std::fprintf(stderr, "could not build the data folder\n");
        return 1;
    }
    if (!figlio) {
        const QStorageInfo disco(dir.path());
        std::printf("data folder: %d clients, %d movements, %d prices, built in %.1f s, in %s on %s (%s)\n", clienti,
                    gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti")).toInt(),
                    gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt(),
                    double(orologio.elapsed()) / 1000, qPrintable(dir.path()), qPrintable(disco.device()),
                    disco.fileSystemType().constData());
    }

    // Listed products, so that the later movements are looked for too.
    gProdottiVitariv = QStringLiteral("P0001|P0002|P0003|");
    gTipoEC.fill(QStringLiteral("TUTTO"));
    const int valutazione = kUltimo - 365;
    const int oggi = valutazione + 10;

    // 1. Extraction plus valuation of one client.
    StatoSituazione s;
    s.lordo = true;
    boxData(s.testoInizio, valutazione - 5 * 365);
    boxData(s.testoValutazione, valutazione);
    s.dataValutazioneProposta = valutazione;
    std::vector<double> tempi, tempiEstrazione, cpuSituazione;
    int righe = 0;
    for (int i = 0; i < kClientiMisurati; ++i) {
        s.cliente = 1 + i * (std::min(clienti, kClientiConfronto) / kClientiMisurati);
        QElapsedTimer t;
        const double cpu = tempoCpu();
        t.start();
        EstraiMovimentiSituazione(s, oggi);
        tempiEstrazione.push_back(double(t.nsecsElapsed()) / 1e6);
        CalcolaSituazione(s);
        tempi.push_back(double(t.nsecsElapsed()) / 1e6);
        cpuSituazione.push_back(tempoCpu() - cpu);
        righe += gDbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti")).toInt();
    }

    // What one commit synced to the disk costs on this folder: a row of a work table written in an
    // ordinary transaction, which the extraction's work-only transactions do without.
    std::vector<double> tempiCommit;
    gDbLavoro.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.ProvaCommit (x INTEGER)"));
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        InTransazione([&]() { return gDbLavoro.Execute(QStringLiteral("INSERT INTO main.ProvaCommit VALUES (?)"), {i}); });
        tempiCommit.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    const double med = banco::Mediana(tempi);
    const double medCpu = banco::Mediana(cpuSituazione);
    // The same run over fewer clients in a process of its own.
    const auto figlioDi = [](int n, bool situazione) {
        QProcess p;
        QStringList a{QStringLiteral("--clienti"), QString::number(n), QStringLiteral("--figlio")};
        if (situazione) a << QStringLiteral("--solo-situazione");
        p.start(QCoreApplication::applicationFilePath(), a);
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const auto campo = [](const QString& uscita, const char* nome) {
        return uscita.section(QLatin1String(nome), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    };
    const auto confronto = [&] {
        if (clienti <= kClientiConfronto) return;
        const QString u = figlioDi(kClientiConfronto, true);
        const double piccola = campo(u, "situazione_ms=").toDouble(), piccolaCpu = campo(u, "situazione_cpu_ms=").toDouble();
        const double r = piccola > 0 ? med / piccola : 0, rCpu = piccolaCpu > 0 ? medCpu / piccolaCpu : 0;
        std::printf("the same %d clients' extraction + valuation: median %.2f ms with %d clients in the folder, %.2f ms"
                    " with %d; ratio %.2f, target at most 1.3: %s; in CPU time %.2f and %.2f ms, ratio %.2f;"
                    " extraction alone %.2f and %s ms\n",
                    kClientiMisurati, med, clienti, piccola, kClientiConfronto, r, r > 0 && r <= 1.3 ? "met" : "MISSED",
                    medCpu, piccolaCpu, rCpu, banco::Mediana(tempiEstrazione), qPrintable(campo(u, "estrazione_ms=")));
    };
    if (soloSituazione && figlio) {
        std::printf("situazione_ms=%.4f\nsituazione_cpu_ms=%.4f\nestrazione_ms=%.4f\n", med, medCpu,
                    banco::Mediana(tempiEstrazione));
        return 0;
    }
    if (soloSituazione) {
        confronto();
        return 0;
    }

    // 2. The rate over a period of every client, against one plain ordered read of all their
    // movements through the same connection: by the Qt query (every column of every row filled as
    // a QVariant) and straight on the engine, as the rate reads. Three rounds each, taken in turn,
    // so that a busy machine weighs on both alike; the medians are compared.
    gNettoLordo = QStringLiteral("L");
    const int da = valutazione - 5 * 365;
    const QString sqlLettura = QStringLiteral(
        "SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale"
        " FROM dati.Movimenti ORDER BY MovMandato, MovData, MovCodice");
    std::vector<double> tempiTir, tempiLettura, tempiDiretta, cpuTir, cpuLettura, cpuDiretta;
    double sommaTassi = 0, sommaLettura = 0, sommaDiretta = 0;
    for (int giro = 0; giro < 3; ++giro) {
        double cpu = tempoCpu();
        orologio.restart();
        sommaTassi = 0;
        for (int c = 1; c <= clienti; ++c) {
            gCodCliente = c;
            sommaTassi += TirClientePeriodo(da, valutazione, 0);
        }
        tempiTir.push_back(double(orologio.nsecsElapsed()) / 1e6);
        cpuTir.push_back(tempoCpu() - cpu);
        cpu = tempoCpu();

        orologio.restart();
        sommaLettura = 0;
        {
            QSqlQuery q(Workspace::predefinito().connessione());
            q.setForwardOnly(true);
            q.exec(sqlLettura);
            while (q.next()) sommaLettura += q.value(2).toDouble() + q.value(3).toDouble() + q.value(1).toInt();
        }
        tempiLettura.push_back(double(orologio.nsecsElapsed()) / 1e6);
        cpuLettura.push_back(tempoCpu() - cpu);
        cpu = tempoCpu();

        orologio.restart();
        sommaDiretta = 0;
        {
            LetturaDiretta& l = Workspace::predefinito().lettura(sqlLettura);
            l.esegui();
            while (l.next()) sommaDiretta += l.reale(2) + l.reale(3) + l.intero(1);
        }
        tempiDiretta.push_back(double(orologio.nsecsElapsed()) / 1e6);
        cpuDiretta.push_back(tempoCpu() - cpu);
    }
    const double tempoTir = banco::Mediana(tempiTir);
    const double tempoLettura = banco::Mediana(tempiLettura);
    const double tempoDiretta = banco::Mediana(tempiDiretta);

    // 3. The solver alone.
    banco::InsiemiFlussi insiemi;
    orologio.restart();
    double sommaSolutore = 0;
    for (size_t i = 0; i < size_t(banco::kInsiemi); ++i) sommaSolutore += insiemi.risolvi(i).tasso;
    const double tempoSolutore = double(orologio.nsecsElapsed()) / 1e6;

    Workspace::predefinito().chiudiTutto();
    const long picco = banco::PiccoMemoria();
    if (figlio) {
        std::printf("picco_kb=%ld\n", picco);
        return 0;
    }

    const double commit = banco::Mediana(tempiCommit);
    std::printf("extraction + valuation of one client: median %.2f ms over %d clients (extraction alone %.2f ms,"
                " max %.2f ms, %d rows) = %.2f of the 50 ms target: %s\n",
                med, kClientiMisurati, banco::Mediana(tempiEstrazione), *std::max_element(tempi.begin(), tempi.end()), righe,
                med / 50, med < 50 ? "met" : "MISSED");
    std::printf("  one commit synced to this disk costs %.2f ms (median of 20): the extraction and valuation make"
                " five, in work-only transactions that skip it\n",
                commit);
    const double rapporto = tempoLettura > 0 ? tempoTir / tempoLettura : 0;
    const double rapportoDiretto = tempoDiretta > 0 ? tempoTir / tempoDiretta : 0;
    std::printf("TirClientePeriodo for %d clients: %.0f ms; plain ordered read of their movements: %.0f ms;"
                " ratio %.2f, target at most 2: %s (medians of 3 rounds; checksums %.6g %.6g)\n",
                clienti, tempoTir, tempoLettura, rapporto, rapporto <= 2 ? "met" : "MISSED", sommaTassi, sommaLettura);
    std::printf("  the same read straight on the engine, as the rate reads: %.0f ms; ratio %.2f: %s (checksum %.6g)\n",
                tempoDiretta, rapportoDiretto, rapportoDiretto <= 2 ? "within 2" : "above 2", sommaDiretta);
    const double cTir = banco::Mediana(cpuTir), cLettura = banco::Mediana(cpuLettura), cDiretta = banco::Mediana(cpuDiretta);
    std::printf("  in CPU time: rate %.0f ms, Qt read %.0f ms, direct read %.0f ms; ratios %.2f and %.2f\n", cTir,
                cLettura, cDiretta, cLettura > 0 ? cTir / cLettura : 0, cDiretta > 0 ? cTir / cDiretta : 0);
    std::printf("RisolviTir on %d flow sets: %.0f ms (%.2f us a set; checksum %.6g)\n", banco::kInsiemi, tempoSolutore,
                tempoSolutore * 1000 / banco::kInsiemi, sommaSolutore);

    confronto();
    const QString uscita = figlioDi(kClientiMisurati, false);
    const long piccoPiccolo = campo(uscita, "picco_kb=").toLong();
    const double crescita = piccoPiccolo > 0 ? double(picco) / double(piccoPiccolo) : 0;
    std::printf("peak memory: %ld kB at %d clients, %ld kB at %d; ratio %.2f, target at most 1.20: %s\n", picco,
                clienti, piccoPiccolo, kClientiMisurati, crescita, crescita > 0 && crescita <= 1.2 ? "met" : "MISSED");
    return 0;
}
