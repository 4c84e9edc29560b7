// The visits overview over a generated data folder: 2,000 clients (or --clienti N) with 10
// mandates each of 50 movements and 10 visits each, on 200 products with weekly prices. Times one
// extraction with "SALDO attuale" (every listed client valued from its movements, then the work
// table written) against one plain ordered read of those movements through the Qt query, medians
// of three alternating rounds; the target is a ratio of at most 2. Not a test: run it by hand,
// build/tools/benchmark/tarsendo-benchmark-visite [--clienti N].

#include "Misure.h"

#include "agenda/ElencoVisite.h"
#include "app/Archivi.h"
#include "app/Schema.h"
#include "market/LibroPrezzi.h"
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

// These sizes set the weight of the run: 200 products x 520 weeks make 104,000 price rows, and
// 2,000 clients make 20,000 mandates, 1,000,000 movements and 20,000 visits.
constexpr int kProdotti = 200;
constexpr int kSettimane = 520;
constexpr int kMandati = 10;
constexpr int kMovimenti = 50;
constexpr int kVisite = 10;
const int kPrimo = DataOle(2015, 1, 5);
// Date of the last weekly price: 520 prices span 519 steps, so it lies 3,633 days after kPrimo.
const int kUltimo = kPrimo + 7 * (kSettimane - 1);

// Prints the driver's message at the row that failed, since genera only passes false up and main's
// own message gives no cause.
bool esegui(QSqlQuery& q)
{
    if (q.exec()) return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// The file names are appended straight to cartella, so it must end with a separator. All four
// databases are opened before the transaction starts, because the inserts below reach them through
// one connection. It returns true only once the commit has succeeded; any earlier failure leaves
// at once without committing.
bool genera(const QString& cartella, int clienti)
{
    if (!banco::ApriDatabase(QStringLiteral("main"), cartella + gFileDbLavoro, DbSchema::Lavoro) ||
        !banco::ApriDatabase(gDbOperativo.alias(), cartella + gFileDbOperativo, DbSchema::Operativo) ||
        !banco::ApriDatabase(gDbIndici.alias(), cartella + gFileDbIndici, DbSchema::Indici) ||
        !banco::ApriDatabase(gDbVisite.alias(), cartella + gFileDbVisite, DbSchema::Visite))
        return false;
    // One transaction spans the whole fill: a commit for each of more than a million rows would
    // make the build far slower.
    Transazione t;
    if (!t.ok()) return false;
    const QSqlDatabase db = Workspace::predefinito().connessione();
    // Every code drawn for a movement further down must be among these three.
    if (!gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'),"
                                             " ('RIS', '-', 'P'), ('CED', '=', 'X')")))
        return false;
    // Each statement is prepared once and run again for every row. The values are bound by
    // position, so the order of the addBindValue calls must follow the columns named in the
    // prepare.
    QSqlQuery prodotto(db), indice(db), cliente(db), mandato(db), titolare(db), movimento(db), visita(db);
    prodotto.prepare(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Moneta) VALUES (?, ?, 'EUR')"));
    indice.prepare(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                  " VALUES (?, ?, ?, 'EUR', ?)"));
    cliente.prepare(QStringLiteral("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita,"
                                   " CliCategoria) VALUES (?, ?, 'VIA ROMA 1', '20100', 'MILANO', 'A')"));
    mandato.prepare(QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, ?)"));
    titolare.prepare(QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"));
    movimento.prepare(QStringLiteral("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote,"
                                     " MovImporto) VALUES (?, ?, ?, ?, ?, ?)"));
    visita.prepare(QStringLiteral("INSERT INTO visite.VisiteN (VsCliente, VsData, VsVersato, VsSaldo, VsPercAss, VsPercTir)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"));
    // The fixed seed repeats the same data on each run with the same standard library. Prices are
    // drawn first and then client after client, so a larger folder begins with the same clients as
    // a smaller one; adding or moving a draw changes everything after it.
    std::mt19937 gen(11);
    // A weekly step averages +0.05%, a slight upward drift, and multiplies the price by at least
    // 0.98, so prices stay above zero.
    std::uniform_real_distribution<double> passo(-0.02, 0.021), importo(100, 3000), u(0, 1);
    for (int i = 0; i < kProdotti; ++i) {
        const QString p = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        prodotto.addBindValue(p);
        prodotto.addBindValue(QStringLiteral("FONDO ") + p);
        if (!esegui(prodotto)) return false;
        // Starting values run from 5 to 24. The first step is applied before the first insert, so
        // the price stored at kPrimo already differs from the starting value.
        double v = 5 + i % 20;
        for (int w = 0; w < kSettimane; ++w) {
            v *= 1 + passo(gen);
            indice.addBindValue(p);
            indice.addBindValue(kPrimo + 7 * w);
            indice.addBindValue(v);
            indice.addBindValue(v);
            if (!esegui(indice)) return false;
        }
    }
    qint64 codice = 0;
    for (int c = 1; c <= clienti; ++c) {
        cliente.addBindValue(c);
        cliente.addBindValue(QStringLiteral("CLIENTE %1").arg(c));
        if (!esegui(cliente)) return false;
        for (int m = 0; m < kMandati; ++m) {
            // Client 12 with m = 3 gives M000012-3; the client number keeps the codes distinct
            // across clients.
            const QString man = QStringLiteral("M%1-%2").arg(c, 6, 10, QLatin1Char('0')).arg(m);
            mandato.addBindValue(man);
            // Must format the code exactly as the product loop does, or the mandate would point to
            // no product. Mandates of one client may draw the same product.
            mandato.addBindValue(QStringLiteral("P%1").arg(std::uniform_int_distribution<int>(0, kProdotti - 1)(gen), 4, 10,
                                                           QLatin1Char('0')));
            titolare.addBindValue(man);
            titolare.addBindValue(c);
            if (!esegui(mandato) || !esegui(titolare)) return false;
            std::vector<int> w(kMovimenti);
            // Weeks can repeat, so a mandate may have several movements on one date. Sorting makes
            // codice rise with the date within the mandate, and each date is also a price date.
            for (int& x : w) x = std::uniform_int_distribution<int>(0, kSettimane - 1)(gen);
            std::sort(w.begin(), w.end());
            for (int k = 0; k < kMovimenti; ++k) {
                // Drawn for the first movement too, although its code is fixed. After it, about
                // 70% are VER, 20% RIS and 10% CED: x = 0.95 gives VER at k = 0 and CED later.
                const double x = u(gen);
                movimento.addBindValue(++codice);
                movimento.addBindValue(man);
                movimento.addBindValue(k == 0 || x < 0.7 ? QStringLiteral("VER") : x < 0.9 ? QStringLiteral("RIS") : QStringLiteral("CED"));
                movimento.addBindValue(kPrimo + 7 * w[size_t(k)]);
                // Quotas (10 to 300) and amount (100 to 3,000) are separate draws, so their
                // quotient is not the week's price.
                movimento.addBindValue(importo(gen) / 10);
                movimento.addBindValue(importo(gen));
                if (!esegui(movimento)) return false;
            }
        }
        for (int v = 0; v < kVisite; ++v) {
            visita.addBindValue(c);
            // Visits are 30 days apart, the oldest 300 and the newest 30 days before kUltimo,
            // moved back by up to 6 days per client so that they do not all share the same dates.
            // Client 10 has its newest at kUltimo - 33.
            visita.addBindValue(kUltimo - 30 * (kVisite - v) - c % 7);
            visita.addBindValue(1000.0 * (v + 1));
            visita.addBindValue(1100.0 * (v + 1));
            visita.addBindValue(1.5);
            visita.addBindValue(2.5);
            if (!esegui(visita)) return false;
        }
    }
    return bool(t.commit());
}

} // namespace

// A missed target is only printed and still exits with 0; status 1 means that the folder, the work
// table or the extraction failed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    int clienti = 2000;
    const QStringList argomenti = app.arguments();
    for (int i = 1; i < argomenti.size(); ++i)
        if (argomenti[i] == QLatin1String("--clienti") && i + 1 < argomenti.size()) clienti = argomenti[++i].toInt();
    // Text that is not a number becomes 0 in toInt, so it ends up as one client, as a negative
    // count does.
    clienti = std::max(clienti, 1);

    QTemporaryDir dir;
    QElapsedTimer orologio;
    orologio.start();
    if (!dir.isValid() || !genera(dir.path() + QLatin1Char('/'), clienti)) {
        std::fprintf(stderr, "could not build the data folder\n");
        return 1;
    }
    std::printf("data folder: %d clients x %d mandates x %d movements, %d visits each, built in %.1f s\n", clienti, kMandati,
                kMovimenti, kVisite, double(orologio.elapsed()) / 1000);

    // The same count shapes the work table and goes into the parameters, so both must come from
    // this one value.
    const int gruppi = ContaGruppiVisite();
    ParametriElencoVisite p;
    p.gruppi = gruppi;
    p.saldoAttuale = true;
    p.a = kUltimo;
    const QString sqlLettura = QStringLiteral(
        "SELECT MovMandato, MovData, MovQuote, MovCausale FROM dati.Movimenti ORDER BY MovMandato, MovData");
    std::vector<double> tempiEstrazione, tempiLettura;
    int elencati = 0;
    double somma = 0;
    for (int giro = 0; giro < 3; ++giro) {
        // The table is created anew and the price book checked before the clock restarts, so the
        // time taken is that of EstraiVisite alone.
        if (!CreaTabellaUltVisite(gruppi)) return 1;
        VerificaLibroPrezzi();
        orologio.restart();
        const EsitoElencoVisite e = EstraiVisite(p);
        tempiEstrazione.push_back(double(orologio.nsecsElapsed()) / 1e6);
        if (!e.esito) {
            std::fprintf(stderr, "extraction failed: %s\n", qPrintable(e.esito.errore));
            return 1;
        }
        elencati = e.clienti;

        orologio.restart();
        // Reset each round, so the printed checksum covers one full read and not three.
        somma = 0;
        {
            QSqlQuery q(Workspace::predefinito().connessione());
            // Has to be set before exec; it lets Qt skip caching the rows already passed, which
            // would add memory and time to the baseline.
            q.setForwardOnly(true);
            q.exec(sqlLettura);
            while (q.next()) somma += q.value(2).toDouble() + q.value(1).toInt();
        }
        tempiLettura.push_back(double(orologio.nsecsElapsed()) / 1e6);
    }
    const double estrazione = banco::Mediana(tempiEstrazione), lettura = banco::Mediana(tempiLettura);
    const double rapporto = lettura > 0 ? estrazione / lettura : 0;
    // Reads the balances left by the last round, so it has to run before the databases are closed.
    const double totale = gDbLavoro.Valore(QStringLiteral("SELECT SUM(UvSaldoTot) FROM main.UltVisite")).toDouble();
    std::printf("\"&ESTRAI\" with \"SALDO attuale\", %d clients listed, %d visit groups: %.0f ms; one plain ordered read"
                " of the %d movements: %.0f ms; ratio %.2f, target at most 2: %s (medians of 3 rounds; balances %.2f,"
                " checksum %.6g)\n",
                elencati, gruppi, estrazione, clienti * kMandati * kMovimenti, lettura, rapporto, rapporto <= 2 ? "met" : "MISSED",
                totale, somma);
    // Comes before dir goes out of scope, which deletes the folder holding the database files.
    Workspace::predefinito().chiudiTutto();
    return 0;
}
