// The pension-fund situation over a generated data folder: one client with 20 pension mandates
// of 200 movements each, and 2,000 clients (or --clienti N) with 10 pension mandates of 50
// movements each, on 200 pension-fund products with 20 years of weekly prices. Times the
// working copy, its opening rows and the aggregation per fund of each client over the last five
// years (median and the slowest). Each build and aggregation commits three transactions and one
// delete, so on a busy disk the syncs of the commits weigh most: --senza-sync turns them off
// for this run only (PRAGMA synchronous = OFF), to show the computing alone. Not a test: run
// it by hand, build/tools/benchmark/tarsendo-benchmark-pensioni [--clienti N] [--senza-sync]
// [--dettaglio].

#include "Misure.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "pensions/CalcoloPensioni.h"
#include "platform/DataOle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <clocale>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kProdotti = 200;
constexpr int kAnni = 20;
// The large client's code must stay outside 1 to N, the codes of the ordinary clients, or the two
// would share mandate keys. Its six digits also fill the client part of the key exactly.
constexpr qint32 kClienteGrande = 999999;

// Worked out at start-up, before main. Dates are day numbers, so adding 7 moves one week; kUltimo
// lies 7,280 days after kPrimo and is itself a price date.
const int kPrimo = DataOle(2004, 1, 5);
const int kUltimo = kPrimo + kAnni * 52 * 7;

QString codiceProdotto(int i) { return QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0')); }


// Holds what mandatoCliente needs from one call to the next. genera must prepare the three queries
// and fill prezzi and settimane before the first call, because the movements are priced from that
// table.
struct Generatore {
    QSqlQuery mandato, titolare, movimento;
    // Indexed by product, then by week: column w holds the price of date kPrimo + 7 * w.
    std::vector<std::vector<double>> prezzi;
    // One generator with a fixed seed serves prices and movements alike, so the data depend on the
    // order of the draws: an extra draw anywhere changes what follows it.
    std::mt19937 gen{7};
    qint64 codice = 0;
    int settimane = 0;

    // One mandate of the client with n movements in date order: payments of the three kinds,
    // withdrawals, switches and adjustments.
    bool mandatoCliente(qint32 cliente, int m, int n)
    {
        // Client 12 with mandate 3 gives P000012M03. Fixed widths keep the keys distinct between
        // clients.
        const QString man = QStringLiteral("P%1M%2").arg(cliente, 6, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
        // A mandate stays on one product for its whole life, so a single price series values its
        // movements.
        const int p = std::uniform_int_distribution<int>(0, kProdotti - 1)(gen);
        mandato.addBindValue(man);
        mandato.addBindValue(codiceProdotto(p));
        titolare.addBindValue(man);
        titolare.addBindValue(cliente);
        // Running a query starts its positional values afresh, so the next mandate can bind from
        // the first again. If the mandate row fails, the holder row is not attempted.
        if (!mandato.exec() || !titolare.exec()) {
            std::fprintf(stderr, "mandate: %s\n", qPrintable(mandato.lastError().text() + titolare.lastError().text()));
            return false;
        }
        // The weeks are drawn at random and then sorted, so that the running balance below follows
        // the dates. The same week can come up twice; those movements share a date and differ by
        // their code.
        std::vector<int> w(static_cast<size_t>(n));
        for (int& x : w) x = std::uniform_int_distribution<int>(0, settimane - 1)(gen);
        std::sort(w.begin(), w.end());
        std::uniform_real_distribution<double> u(0, 1), importo(100, 3000);
        // Units held so far. A withdrawal needs a positive balance, and takes a tenth of it, so
        // the holding never goes below zero.
        double quote = 0;
        for (int k = 0; k < n; ++k) {
            const double prezzo = prezzi[size_t(p)][size_t(w[size_t(k)])];
            const double x = u(gen);
            QString causale;
            // The amount is drawn and the units follow from the price of that week: 1,000 at a
            // price of 8 makes 125 units.
            double a = importo(gen), q = a / prezzo;
            // The first movement is a VE1, whatever x is. After it x shares out the kinds: half
            // VE2, 15% VE3, 15% RIS, 10% PM+ and the rest SWI. With x at 0.7 and no units held,
            // the RIS branch is refused and the PM+ one takes the movement. A RIS on 125 units at
            // a price of 8 removes 12.5 units for 100; a PM+ moves no units and keeps 1% of the
            // drawn amount.
            if (k == 0) causale = QStringLiteral("VE1");
            else if (x < 0.5) causale = QStringLiteral("VE2");
            else if (x < 0.65) causale = QStringLiteral("VE3");
            else if (x < 0.8 && quote > 0) causale = QStringLiteral("RIS"), q = quote * 0.1, a = q * prezzo;
            else if (x < 0.9) causale = QStringLiteral("PM+"), q = 0, a *= 0.01;
            else causale = QStringLiteral("SWI");
            // Units are stored positive for a RIS too; the minus sign belongs to its row in
            // TabCausali, so here it has to be applied by hand.
            quote += causale == QLatin1String("RIS") ? -q : q;
            // The code grows across mandates and clients, which keeps it unique and leaves
            // movements of the same date in the order they were made.
            movimento.addBindValue(++codice);
            movimento.addBindValue(man);
            movimento.addBindValue(causale);
            movimento.addBindValue(kPrimo + 7 * w[size_t(k)]);
            movimento.addBindValue(q);
            movimento.addBindValue(a);
            // The charges in MovSpese are 1% of the amount.
            movimento.addBindValue(a * 0.01);
            if (!movimento.exec()) {
                std::fprintf(stderr, "movement: %s\n", qPrintable(movimento.lastError().text()));
                return false;
            }
        }
        return true;
    }
};

// Fills the folder in one transaction: movement kinds, then products with their prices, then
// clients. Prices come first because the movements read them from memory. A false return leaves
// before the commit.
bool genera(const QString& cartella, int clienti)
{
    if (!banco::ApriDatabaseCartella(cartella))
        return false;
    Transazione t;
    if (!t.ok()) return false;
    const QSqlDatabase db = Workspace::predefinito().connessione();
    // VE1, VE2 and VE3 share sign and type and differ in Azione alone. SI+ and SI- are present
    // although mandatoCliente writes neither.
    if (!gDbOperativo.Execute(QStringLiteral(
            "INSERT INTO dati.TabCausali (Codice, Segno, Tipo, Azione) VALUES ('VE1', '+', 'V', 1),"
            " ('VE2', '+', 'V', 2), ('VE3', '+', 'V', 3), ('RIS', '-', 'P', 0), ('PM+', '+', 'X', 0),"
            " ('SWI', '+', 'S', 0), ('SI+', '+', 'T', 0), ('SI-', '+', 'T', 0)")))
        return false;
    Generatore g;
    // Both ends count: 7,280 days are 1,040 intervals and 1,041 prices, the last on kUltimo.
    g.settimane = (kUltimo - kPrimo) / 7 + 1;
    QSqlQuery prodotto(db), indice(db);
    prodotto.prepare(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta,"
                                    " BuoniCattivi) VALUES (?, ?, ?, ?, 'EUR', '8')"));
    indice.prepare(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                  " VALUES (?, ?, ?, 'EUR', ?)"));
    // The queries in the struct were built without a connection, so they are replaced by ones on
    // the open connection before being prepared.
    g.mandato = QSqlQuery(db);
    g.titolare = QSqlQuery(db);
    g.movimento = QSqlQuery(db);
    g.mandato.prepare(QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES (?, ?, '0')"));
    g.titolare.prepare(
        QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"));
    g.movimento.prepare(QStringLiteral(
        "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovSpese,"
        " MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, '')"));
    std::uniform_real_distribution<double> passo(-0.02, 0.021);
    g.prezzi.assign(kProdotti, std::vector<double>(size_t(g.settimane)));
    for (int i = 0; i < kProdotti; ++i) {
        const QString p = codiceProdotto(i);
        prodotto.addBindValue(p);
        prodotto.addBindValue(QStringLiteral("FONDO PENSIONE ") + p);
        // Categories repeat every three products and groups every two: product 5 goes into FP2 and
        // group B.
        prodotto.addBindValue(QStringLiteral("FP%1").arg(i % 3));
        prodotto.addBindValue(QString(QChar(u'A' + i % 2)));
        if (!prodotto.exec()) return false;
        double v = 5 + i % 20;
        for (int w = 0; w < g.settimane; ++w) {
            v *= 1 + passo(g.gen);
            // The same value goes to memory and to the table, so the units computed for a movement
            // agree with the price later read for its date.
            g.prezzi[size_t(i)][size_t(w)] = v;
            indice.addBindValue(p);
            indice.addBindValue(kPrimo + 7 * w);
            indice.addBindValue(v);
            indice.addBindValue(v);
            if (!indice.exec()) return false;
        }
    }
    // The large client has 4,000 movements; with the default of 2,000 clients the loop after it
    // adds 1,000,000 more.
    for (int m = 0; m < 20; ++m)
        if (!g.mandatoCliente(kClienteGrande, m, 200)) return false;
    for (int c = 1; c <= clienti; ++c)
        for (int m = 0; m < 10; ++m)
            if (!g.mandatoCliente(c, m, 50)) return false;
    return bool(t.commit());
}


// --dettaglio: the first-date look-up, the copy and the opening rows timed apart, once more.
bool gDettaglio = false;

// Times are in milliseconds. righe comes from the state after the build, saldi from a count of the
// opening rows in the working table.
struct TempiPensione {
    double costruzione = 0, aggregazione = 0;
    int righe = 0, saldi = 0;
};

// Build and aggregate one client over the last five years of prices.
TempiPensione misura(StatoPensioni& s, qint32 cliente)
{
    s.cliente = cliente;
    TempiPensione r;
    QElapsedTimer t;
    t.start();
    // A failed build is reported on the error stream and the measure goes on, so its times still
    // enter the medians; look for this message before reading the figures.
    if (PreparaMovimentiPensione(s) != 0) std::fprintf(stderr, "build failed for %d\n", cliente);
    r.costruzione = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    // Runs after the build because it aggregates the working copy just prepared for the same
    // client.
    CalcolaFondi(s);
    r.aggregazione = double(t.nsecsElapsed()) / 1e6;
    r.righe = s.righeScritte;
    // The steps are run again after both times were taken, so costruzione and aggregazione are
    // untouched. The extra work does lengthen the overall time that main measures around the
    // clients.
    if (gDettaglio) {
        QElapsedTimer d;
        d.start();
        PrimaDataCliente(0);
        const double prima = double(d.nsecsElapsed()) / 1e6;
        d.restart();
        CopiaMovimentiPensione(s);
        const double copia = double(d.nsecsElapsed()) / 1e6;
        d.restart();
        InserisciSaldiPensione(s);
        const double saldi = double(d.nsecsElapsed()) / 1e6;
        std::fprintf(stderr, "first date %.2f, copy %.2f, opening rows %.2f ms\n", prima, copia, saldi);
    }
    // Counted outside both timers, in the working table as the last copy left it.
    r.saldi = gDbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM main.MovPensione WHERE MovTipo = 'S'")).toInt();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    int clienti = 2000;
    const QStringList argomenti = app.arguments();
    bool senzaSync = false;
    for (int i = 1; i < argomenti.size(); ++i) {
        // The value is consumed together with its option. A final --clienti with nothing after it
        // is ignored, and text that is not a number reads as 0, which the minimum below raises to
        // 1.
        if (argomenti[i] == QLatin1String("--clienti") && i + 1 < argomenti.size()) clienti = argomenti[++i].toInt();
        if (argomenti[i] == QLatin1String("--senza-sync")) senzaSync = true;
        if (argomenti[i] == QLatin1String("--dettaglio")) gDettaglio = true;
    }
    // At least one client, because the slowest time is later taken from a list that must not be
    // empty.
    clienti = std::max(clienti, 1);

    QTemporaryDir dir;
    QElapsedTimer orologio;
    orologio.start();
    if (!dir.isValid() || !genera(dir.path() + QLatin1Char('/'), clienti)) {
        std::fprintf(stderr, "could not build the data folder\n");
        return 1;
    }
    std::printf("data folder: %d clients + 1 with 20 funds, %d movements, %d prices, built in %.1f s\n", clienti,
                gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti")).toInt(),
                gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt(),
                double(orologio.elapsed()) / 1000);

    // SQLite keeps this setting for each attached database and refuses to change it inside a
    // transaction, so it comes after genera has committed. The building of the folder is not
    // affected by the option.
    if (senzaSync) {
        QSqlQuery q(Workspace::predefinito().connessione());
        for (const char* a : {"main", "dati", "indici"}) q.exec(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(a));
    }
    StatoPensioni s;
    s.lordo = true;
    // The period is handed over as day, month and year texts, the form the state keeps them in. It
    // runs over the 1,825 days before the last price: from 12, 12, 2018 to 11, 12, 2023.
    const QDate da = DaDataOle(kUltimo - 5 * 365), a = DaDataOle(kUltimo);
    s.testoInizio = {QString::number(da.day()), QString::number(da.month()), QString::number(da.year())};
    s.testoFine = {QString::number(a.day()), QString::number(a.month()), QString::number(a.year())};
    s.dataFineDefault = kUltimo;

    // 1. The client with 20 funds of 200 movements: cold (prices read), then warm.
    const TempiPensione freddo = misura(s, kClienteGrande);
    std::vector<double> caldi;
    // The same client and period twenty times over, so what the first call had to read can already
    // be at hand. The median keeps a single slow commit from deciding the figure.
    for (int i = 0; i < 20; ++i) {
        const TempiPensione t = misura(s, kClienteGrande);
        caldi.push_back(t.costruzione + t.aggregazione);
    }
    std::printf("one client, 20 funds x 200 movements: cold %.2f ms (copy + opening rows %.2f, aggregation %.2f;"
                " %d rows, %d opening rows); warm median %.2f ms\n",
                freddo.costruzione + freddo.aggregazione, freddo.costruzione, freddo.aggregazione, freddo.righe,
                freddo.saldi, banco::Mediana(caldi));

    // 2. Every client of the folder once, in turn.
    std::vector<double> tempi, costruzioni, aggregazioni;
    int righe = 0;
    // The clock covers the whole loop, including the counting query in misura, so the total
    // exceeds the sum of the times listed for the clients.
    orologio.restart();
    for (qint32 c = 1; c <= clienti; ++c) {
        const TempiPensione t = misura(s, c);
        costruzioni.push_back(t.costruzione);
        aggregazioni.push_back(t.aggregazione);
        tempi.push_back(t.costruzione + t.aggregazione);
        righe += t.righe;
    }
    const double totale = double(orologio.nsecsElapsed()) / 1e6;
    const double med = banco::Mediana(tempi);
    // The medians of the two parts need not add up to the median of the whole. Builds of 1, 2 and
    // 3 ms with aggregations of 5, 1 and 3 have medians 2 and 3, while the sums 6, 3 and 6 have
    // median 6.
    std::printf("%d clients, 10 funds x 50 movements: median %.2f ms a client (copy + opening rows %.2f,"
                " aggregation %.2f), slowest %.2f ms, all %.0f ms, %d rows\n",
                clienti, med, banco::Mediana(costruzioni), banco::Mediana(aggregazioni), *std::max_element(tempi.begin(), tempi.end()),
                totale, righe);
    // The files are closed before the temporary folder is deleted, which happens when main
    // returns.
    Workspace::predefinito().chiudiTutto();
    return 0;
}
