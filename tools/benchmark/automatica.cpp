// The automatic personalisation over a generated data folder: 2,000 clients (or --clienti N)
// with 10 mandates each and 50 movements a mandate on 500 products with 5 years of weekly
// prices. Times the valuation pass of the run (its one ordered read and one price look-up per
// client and product) against one plain ordered read of the same movements through the same
// connection, medians of three alternating rounds after a first cold pass, and then, apart, the
// per-client transactions that write the targets. Not a test: run it by hand,
// build/tools/benchmark/tarsendo-benchmark-automatica [--clienti N] [--cartella DIR].

#include "Misure.h"
#include "MovimentiDiProva.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "personalisation/PersonalizzazioneAutomatica.h"
#include "platform/DataOle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kProdotti = 500;
constexpr int kAnni = 5;
constexpr int kMandatiPerCliente = 10;
constexpr int kMovimentiPerMandato = 50;
constexpr int kGiri = 3;

const int kPrimo = DataOle(2019, 1, 7);
// 5 * 52 * 7 = 1820 days after kPrimo, a whole number of weeks, so the last weekly price falls
// exactly on this day.
const int kUltimo = kPrimo + kAnni * 52 * 7;

QString codiceProdotto(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }

// Fills the new databases inside one transaction. The products come before the clients because
// each movement is valued from the prices that the product loop leaves in prezzi. False at the
// first write that fails, and also when the commit fails.
bool genera(const QString& cartella, int clienti)
{
    if (!banco::ApriDatabaseCartella(cartella))
        return false;
    Transazione t;
    if (!t.ok()) return false;
    const QSqlDatabase db = Workspace::predefinito().connessione();
    auto esegui = [&](const QString& sql) { return bool(gDbOperativo.Execute(sql)); };
    // The signs match what MovimentiMandato does to the quotas held: VER, TRI and SWI add, RIS,
    // TRU and SWU take away, PM+ leaves them as they are.
    if (!esegui(QStringLiteral(
            "INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
            " ('TRI', '+', 'T'), ('TRU', '-', 'T'), ('SWI', '+', 'S'), ('SWU', '-', 'S'), ('PM+', 'N', 'X')")) ||
        !esegui(QStringLiteral("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('CAT', 'A')"))) {
        std::fprintf(stderr, "reference rows not written\n");
        return false;
    }

    // Prepared once and run for every row. The values are bound by position, so the order of the
    // columns here must stay that of the addBindValue calls, including those in
    // MovimentiDiProva.h.
    QSqlQuery prodotto(db), indice(db), difetto(db), mandato(db), titolare(db), movimento(db);
    prodotto.prepare(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta,"
                                    " BuoniCattivi) VALUES (?, ?, 'CAT', ?, 'EUR', '5')"));
    indice.prepare(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                  " VALUES (?, ?, ?, 'EUR', ?)"));
    difetto.prepare(QStringLiteral("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim,"
                                   " PfVarian, PfVarInf, PfVarSup) VALUES (?, -5, 15, 0, 40, 5, 3, 1, 2)"));
    mandato.prepare(QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES (?, ?, '0')"));
    titolare.prepare(QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"));
    movimento.prepare(QStringLiteral(
        "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovSpese,"
        " MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, '')"));
    // The fixed seed makes runs with the same number of clients draw the same data, so their
    // figures can be compared.
    std::mt19937 gen(7);
    // The steps average +0.05% a week, a slight upward drift.
    std::uniform_real_distribution<double> passo(-0.02, 0.021);
    // Both ends count: 1820 / 7 + 1 = 261 prices for each product.
    const int settimane = (kUltimo - kPrimo) / 7 + 1;
    // The inner size matters beyond storage: it sets how many weeks PrezziSettimanali writes and
    // the range from which the movements draw their week.
    std::vector<std::vector<double>> prezzi(kProdotti, std::vector<double>(size_t(settimane)));
    for (int i = 0; i < kProdotti; ++i) {
        const QString p = codiceProdotto(i);
        prodotto.addBindValue(p);
        prodotto.addBindValue(QStringLiteral("FONDO ") + p);
        prodotto.addBindValue(QString::number(i % 10));
        // One product in four has no defaults.
        if (i % 4 != 0) difetto.addBindValue(p);
        // The test on i must be the same as the one that binds difetto above. Products 0, 4, 8 and
        // so on are skipped, which leaves 375 of the 500 with defaults.
        if (!prodotto.exec() || (i % 4 != 0 && !difetto.exec())) {
            std::fprintf(stderr, "product %s not written\n", qPrintable(p));
            return false;
        }
        // Starting values run from 10 to 99 and then repeat: product 95 starts at 15, before its
        // first weekly step.
        if (!banco::PrezziSettimanali(gen, passo, indice, p, 10 + i % 90, kPrimo, prezzi[size_t(i)])) return false;
    }
    // With 6 and 3 digits the first mandate of client 1 is C000001M000.
    if (!banco::ClientiDiProva(gen, clienti, kMandatiPerCliente, kMovimentiPerMandato, codiceProdotto, prezzi, kPrimo, 6, 3,
                               mandato, titolare, movimento))
        return false;
    return bool(t.commit());
}

} // namespace

// Builds the data, times the valuation against the plain read, then times the writes. The writes
// come last so that the timed reads all see the data as generated. A missed target is only
// printed: the exit code is 1 for a failure of the build, of the first valuation or of a client's
// transaction.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    int clienti = 2000;
    QString cartella;
    const QStringList argomenti = app.arguments();
    for (int i = 1; i < argomenti.size(); ++i) {
        // An option given last, without its value, is ignored. A number that cannot be read
        // becomes 0 and is raised to 1 below.
        if (argomenti[i] == QLatin1String("--clienti") && i + 1 < argomenti.size()) clienti = argomenti[++i].toInt();
        else if (argomenti[i] == QLatin1String("--cartella") && i + 1 < argomenti.size()) cartella = argomenti[++i];
    }
    clienti = std::max(clienti, 1);
    // The folder given is the parent: the data goes into a new subfolder with a unique name, which
    // is deleted when dir goes out of scope.
    QTemporaryDir dir(cartella.isEmpty() ? QDir::tempPath() + QStringLiteral("/auto-XXXXXX")
                                         : cartella + QStringLiteral("/auto-XXXXXX"));
    QElapsedTimer orologio;
    orologio.start();
    // The final slash is required, as the database file names are appended directly to the path.
    if (!dir.isValid() || !genera(dir.path() + QLatin1Char('/'), clienti)) {
        std::fprintf(stderr, "could not build the data folder\n");
        return 1;
    }
    // Counted from the table rather than computed; 2,000 clients give 2,000 * 10 * 50 = 1,000,000.
    const int movimenti = gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti")).toInt();
    std::printf("data folder in %s: %d clients, %d movements, built in %.1f s\n", qPrintable(dir.path()), clienti, movimenti,
                double(orologio.elapsed()) / 1000);
    // The valuation day is the date of the last price, so no movement lies after it.
    const int oggi = kUltimo;

    // The plain ordered read of the same movements, through the same connection.
    auto lettura = [](double& somma) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(Workspace::predefinito().connessione());
        // Without this the query may keep the rows already read, and the baseline would also
        // measure that storage.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT MovMandato, MovData, MovQuote, MovCausale FROM dati.Movimenti"
                              " ORDER BY MovMandato, MovData"));
        while (q.next()) somma += q.value(2).toDouble() + q.value(1).toInt();
        return double(t.nsecsElapsed()) / 1e6;
    };
    // Gives the time in ms, or -1 when the pass fails, a value no real timing can take. The clock
    // is read before the balances are summed, so the checksum costs nothing in the figure.
    auto valutazione = [&](double& somma, int& titolari) {
        QElapsedTimer t;
        t.start();
        QList<SaldoClienteAutomatico> saldi;
        if (!SaldiClientiAutomatici(oggi, saldi)) return -1.0;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        titolari = int(saldi.size());
        for (const auto& s : saldi) somma += s.saldo;
        return ms;
    };

    // The sums run on across the passes and are never reset: when all succeed, the balances are
    // added four times, cold pass included, and the plain read three times.
    double sommaLettura = 0, sommaSaldi = 0;
    int titolari = 0;
    // The first pass loads the price book from the indices: timed apart, as the cold figure.
    const double fredda = valutazione(sommaSaldi, titolari);
    if (fredda < 0) {
        std::fprintf(stderr, "the valuation pass failed\n");
        return 1;
    }
    std::vector<double> tempiLettura, tempiValutazione;
    // Taking turns spreads a change in the machine's load over both measures instead of one.
    for (int giro = 0; giro < kGiri; ++giro) {
        tempiLettura.push_back(lettura(sommaLettura));
        tempiValutazione.push_back(valutazione(sommaSaldi, titolari));
    }
    const double medLettura = banco::Mediana(tempiLettura);
    const double medValutazione = banco::Mediana(tempiValutazione);
    const double rapporto = medLettura > 0 ? medValutazione / medLettura : 0;
    // For example 300 ms against 200 ms is a ratio of 1.50, and the target is met.
    std::printf("valuation pass of %d holders (%d movements): %.0f ms (first, cold price book: %.0f ms);"
                " plain ordered read: %.0f ms; ratio %.2f, target at most 2: %s (checksums %.6g %.6g)\n",
                titolari, movimenti, medValutazione, fredda, medLettura, rapporto, rapporto <= 2 ? "met" : "MISSED",
                sommaSaldi, sommaLettura);

    // The per-client transactions, apart: every client at or above 0, new targets for all.
    std::vector<double> perCliente;
    ContatoriPersonalizzazioneAutomatica contatori;
    QList<SaldoClienteAutomatico> saldi;
    SaldiClientiAutomatici(oggi, saldi);
    // Restarted after the balances are read, so that the total covers the loop of transactions and
    // not the valuation before it.
    orologio.restart();
    for (const SaldoClienteAutomatico& s : saldi) {
        if (s.saldo < 0) continue;
        QElapsedTimer t;
        t.start();
        // Each call is timed on its own for the median, while contatori is passed to all of them
        // and its count of new targets is printed at the end.
        const EsitoDb e = PersonalizzaCliente(s.cliente, true, oggi, contatori);
        if (!e) {
            std::fprintf(stderr, "client %d: %s\n", s.cliente, qPrintable(e.errore));
            return 1;
        }
        perCliente.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double tutti = double(orologio.nsecsElapsed()) / 1e6;
    std::printf("per-client transactions of %zu clients: %.0f ms, median %.2f ms a client (%d new targets, each client"
                " one synced commit)\n",
                perCliente.size(), tutti, banco::Mediana(perCliente), contatori.nuoviMandati);
    // Closes the databases before dir is destroyed on return and deletes their files.
    Workspace::predefinito().chiudiTutto();
    return 0;
}
