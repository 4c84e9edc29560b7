// The personalisation over a generated data folder: 2,000 personalised clients (or --clienti N)
// with 10 mandates each and 50 movements a mandate on 500 products in 10 groups with 20 years of
// weekly prices, plus one client of 100 mandates over the 10 groups. Times the group rate of
// every group of that client, the solver alone on 100,000 flow sets, the all-clients control run
// (working copy and analysis of each client) against a plain ordered read of all movements, the
// two taking turns five times, one client analysed again after an option change, and compares
// the peak memory with a run of its own over 200 clients doing the same work. Not a test: run it by hand,
// build/tools/benchmark/tarsendo-benchmark-personalizzazione [--clienti N] [--cartella DIR].

#include "FlussiDiProva.h"
#include "Misure.h"
#include "MovimentiDiProva.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "personalisation/AnalisiPersonalizzazione.h"
#include "personalisation/ElencoClientiControllo.h"
#include "personalisation/FlussiPersonalizzazione.h"
#include "platform/DataOle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <clocale>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kProdotti = 500;
// The group of a product is its number modulo this, and the large client's spread relies on
// kProdotti being a multiple of it.
constexpr int kGruppi = 10;
constexpr int kAnni = 20;
constexpr int kMandatiPerCliente = 10;
constexpr int kMovimentiPerMandato = 50;
// Serves twice: as the least number of clients this program accepts and as the size of the child
// run against which the memory peak is compared.
constexpr int kClientiMinimi = 200;
// Has to stay outside 1 to N, the codes of the ordinary clients, so that list rows and mandate
// keys do not clash.
constexpr qint32 kClienteGrande = 999999;
constexpr int kMandatiGrande = 100;

const int kPrimo = DataOle(2004, 1, 5);
const int kUltimo = kPrimo + kAnni * 52 * 7;

QString codiceProdotto(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }
// The group is the last digit of the product number: P0123 belongs to group 3.
QString gruppoProdotto(int i) { return QString::number(i % kGruppi); }

// Writes clients with their mandates, limits and movements through queries prepared once. The
// databases must be open before it is built, and prezzi must be filled before the first call to
// cliente.
class Generatore {
public:
    explicit Generatore(const QSqlDatabase& db) : mandato(db), titolare(db), movimento(db), righeObiettivi(db), elenco(db)
    {
        mandato.prepare(QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES (?, ?, '0')"));
        titolare.prepare(
            QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"));
        movimento.prepare(QStringLiteral(
            "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovSpese,"
            " MovCommissioni, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, '')"));
        // The limits are the same fixed numbers in each row, such as -5 to 15 for the first pair;
        // client and key alone vary. PpOut starts as a blank.
        righeObiettivi.prepare(QStringLiteral(
            "INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax,"
            " PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdegua, PpData, PpOut)"
            " VALUES (?, ?, -5, 15, 0, 40, 5, 3, 0, 0, 0, 0, ' ')"));
        // This row puts the client in main.CliCkPersCli, the table where the control run leaves
        // its results and from which main reads them back.
        elenco.prepare(QStringLiteral(
            "INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck)"
            " VALUES (?, ?, ' ', ' ', ' ', ' ', ' ', ' ')"));
    }

    // Indexed by product, then by week from kPrimo; filled by genera together with the index
    // table.
    std::vector<std::vector<double>> prezzi;

    // Writes the list row, then limits under three sorts of key: one for the client, one a mandate
    // and one a group. An ordinary client with 10 mandates gets 1 + 10 + 10 = 21 of them, the
    // large one 111. The first failed insert ends it with false.
    bool cliente(qint32 c, int mandati, std::mt19937& gen, bool perGruppo)
    {
        std::uniform_int_distribution<int> sceltaProdotto(0, kProdotti - 1);
        elenco.addBindValue(c);
        elenco.addBindValue(QStringLiteral("CLIENTE %1").arg(c));
        // The client's own key is a z after three blanks; the blanks count, since the keys are
        // compared as text.
        if (!elenco.exec() || !obiettivo(c, QStringLiteral("   z"))) return false;
        for (int m = 0; m < mandati; ++m) {
            // Client 12 with mandate 3 gives C000012M003. With perGruppo the product drawn next is
            // moved to the group of m: a draw of 237 for mandate 14 becomes 230 + 4 = 234, in
            // group 4. The highest result is 499, still a valid product, and 100 mandates put ten
            // in each group.
            const QString man = QStringLiteral("C%1M%2").arg(c, 6, 10, QLatin1Char('0')).arg(m, 3, 10, QLatin1Char('0'));
            // The large client spreads its mandates over the ten groups.
            const int p = perGruppo ? (sceltaProdotto(gen) / kGruppi) * kGruppi + m % kGruppi : sceltaProdotto(gen);
            mandato.addBindValue(man);
            mandato.addBindValue(codiceProdotto(p));
            titolare.addBindValue(man);
            titolare.addBindValue(c);
            if (!mandato.exec() || !titolare.exec() || !obiettivo(c, man)) return false;
            // The movements are priced on the series of the mandate's own product, whose first
            // element belongs to the date kPrimo.
            if (!banco::MovimentiMandato(gen, prezzi[size_t(p)], kMovimentiPerMandato, movimento, codice, man, kPrimo))
                return false;
        }
        // Group keys are three blanks and the digit. They are written for the ten groups even
        // where the client has no mandate in one of them.
        for (int g = 0; g < kGruppi; ++g)
            if (!obiettivo(c, QStringLiteral("   ") + QString::number(g))) return false;
        return true;
    }

private:
    // One row of limits for the client under the given key. Running the query starts its
    // positional values afresh, so the two values can be bound again at the next call.
    bool obiettivo(qint32 c, const QString& chiave)
    {
        righeObiettivi.addBindValue(c);
        righeObiettivi.addBindValue(chiave);
        return righeObiettivi.exec();
    }
    QSqlQuery mandato, titolare, movimento, righeObiettivi, elenco;
    qint64 codice = 0;
};

// Builds the folder in one transaction: movement kinds and groups, products with their prices,
// then the clients, which need those prices in memory. A false return leaves before the commit.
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
            " ('PM-', '-', 'X'), ('SI+', '+', 'T')")))
        return false;
    // Both marks in the group text take the same number: group 3 becomes GRUPPO 3, with colour
    // value 1003.
    for (int g = 0; g < kGruppi; ++g)
        if (!esegui(QStringLiteral("INSERT INTO dati.TabGruppi (GrpCodice, GrpDescrizione) VALUES ('%1', 'GRUPPO %1')").arg(g)) ||
            !esegui(QStringLiteral("INSERT INTO dati.ColoriGrp (ColGruppo, ColRgb) VALUES ('%1', %2)").arg(g).arg(1000 + g)))
            return false;

    QSqlQuery prodotto(db), indice(db);
    prodotto.prepare(QStringLiteral("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta,"
                                    " BuoniCattivi) VALUES (?, ?, 'CAT', ?, 'EUR', ?)"));
    indice.prepare(QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                  " VALUES (?, ?, ?, 'EUR', ?)"));
    Generatore g(db);
    // Prices and clients draw from this one sequence in a fixed order. The child run with fewer
    // clients therefore starts from the same prices and the same first clients; the large client
    // comes last and begins at a different point of the sequence.
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> passo(-0.02, 0.021);
    // Both ends count: 7,280 days give 1,041 weekly prices.
    const int settimane = (kUltimo - kPrimo) / 7 + 1;
    g.prezzi.assign(kProdotti, std::vector<double>(size_t(settimane)));
    for (int i = 0; i < kProdotti; ++i) {
        const QString p = codiceProdotto(i);
        prodotto.addBindValue(p);
        prodotto.addBindValue(QStringLiteral("FONDO ") + p);
        prodotto.addBindValue(gruppoProdotto(i));
        // Runs from 1 to 7 over the products: product 13 gets 1 + 6 = 7.
        prodotto.addBindValue(QString::number(1 + i % 7));
        if (!prodotto.exec()) return false;
        double v = 10 + i % 90;
        for (int w = 0; w < settimane; ++w) {
            // The factor lies between 0.98 and 1.021, so a series drifts slowly and cannot reach
            // zero.
            v *= 1 + passo(gen);
            // Kept in memory as well as in the table, so that movements are valued at the prices
            // the analysis will read.
            g.prezzi[size_t(i)][size_t(w)] = v;
            indice.addBindValue(p);
            indice.addBindValue(kPrimo + 7 * w);
            indice.addBindValue(v);
            indice.addBindValue(v);
            if (!indice.exec()) return false;
        }
    }
    for (int c = 1; c <= clienti; ++c)
        if (!g.cliente(c, kMandatiPerCliente, gen, false)) return false;
    if (!g.cliente(kClienteGrande, kMandatiGrande, gen, true)) return false;
    return bool(t.commit());
}

// The working copy of the client as the control screen prepares it.
bool copiaDiLavoro(qint32 cliente, int inizio, int fine)
{
    // Neither call below takes the client as an argument; it goes through this global, which must
    // be set first. main likewise sets gTipoEC and gTabTransitorio before the first copy.
    gCodCliente = cliente;
    // Zero means success. The opening balances are added to the copy once it exists, so a failure
    // here stops before them.
    if (GeneraTransitorio(true, false, inizio, fine, 4) != 0) return false;
    return InserisciSaldiIniziali(false, inizio, 0, 4) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt set the desktop's locale: the figures printed for scripts keep "." as their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    int clienti = 2000;
    bool figlio = false;
    QString cartella;
    const QStringList argomenti = app.arguments();
    for (int i = 1; i < argomenti.size(); ++i) {
        if (argomenti[i] == QLatin1String("--clienti") && i + 1 < argomenti.size()) clienti = argomenti[++i].toInt();
        else if (argomenti[i] == QLatin1String("--cartella") && i + 1 < argomenti.size()) cartella = argomenti[++i];
        else if (argomenti[i] == QLatin1String("--figlio")) figlio = true;
    }
    // Below 200 clients the memory comparison would have no larger run to set against the child's.
    clienti = std::max(clienti, kClientiMinimi);

    // The X's are replaced to make a new folder name, so parent and child can work under the same
    // --cartella without meeting. The folder and its files are removed when main returns.
    QTemporaryDir dir(cartella.isEmpty() ? QDir::tempPath() + QStringLiteral("/pers-XXXXXX")
                                         : cartella + QStringLiteral("/pers-XXXXXX"));
    QElapsedTimer orologio;
    orologio.start();
    if (!dir.isValid() || !genera(dir.path() + QLatin1Char('/'), clienti)) {
        std::fprintf(stderr, "could not build the data folder\n");
        return 1;
    }
    // The child stays silent here: its parent reads the standard output and expects the memory
    // figure in it.
    if (!figlio)
        std::printf("data folder in %s: %d clients, %d movements, %d prices, built in %.1f s\n",
                    qPrintable(dir.path()), clienti,
                    gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti")).toInt(),
                    gDbIndici.Valore(QStringLiteral("SELECT COUNT(*) FROM indici.Indici")).toInt(),
                    double(orologio.elapsed()) / 1000);

    gTipoEC.fill(QStringLiteral("TUTTO"));
    gTabTransitorio = QStringLiteral("MovCkPersCli");
    // The period ends a year before the last price and starts 1,825 days earlier, at days 6,915
    // and 5,090 after kPrimo, so prices exist on both sides of it.
    const int fine = kUltimo - 365;
    const int inizio = fine - 5 * 365;

    // One state serves the group rates, the control run and the repeated analysis, so what one
    // section sets is still there in the next.
    StatoAnalisiPersonalizzazione s;
    s.inizioPeriodo = inizio;
    s.finePeriodo = fine;
    s.rendimento = true;
    s.conAdeguamento = true;
    s.scostVarMin = s.scostVarMax = 50;

    // The memory run does the same work but for the number of clients (one round of the run):
    // its peak differs from this one's by what the clients take.
    // 1. The group rate of every group of the large client.
    double tempoGruppi = 0, sommaGruppi = 0;
    {
        // The copy is made once, before the clocks start: the twenty rounds time the rates alone,
        // over the same rows.
        if (!copiaDiLavoro(kClienteGrande, inizio, fine)) return 1;
        OpzioniTirGruppo o;
        o.cliente = kClienteGrande;
        o.tabella = gTabTransitorio;
        o.fine = fine;
        o.netto = true;
        std::vector<double> giri;
        for (int giro = 0; giro < 20; ++giro) {
            QElapsedTimer t;
            t.start();
            // The rates are added up over the rounds and divided by 20 when printed, so the
            // checksum is that of one round and shows whether the results have changed.
            for (int g = 0; g < kGruppi; ++g) sommaGruppi += TirGruppo(s.flussi, QString::number(g), o);
            giri.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        tempoGruppi = banco::Mediana(giri);
    }

    // 2. The solver alone, through the screen's flow list.
    double tempoSolutore = 0, sommaSolutore = 0;
    {
        // The flow sets are generated before the clock restarts. Refilling the list is inside the
        // time, as part of handing a set to the solver.
        banco::InsiemiFlussi insiemi;
        FlussiPersonalizzazione f;
        orologio.restart();
        for (size_t i = 0; i < size_t(banco::kInsiemi); ++i) {
            f.svuota();
            // Set i takes the entries from inizio[i] up to, but not including, inizio[i + 1]: with
            // starts 0, 5 and 9, set 1 takes entries 5 to 8. The list is reused, so without svuota
            // the flows of earlier sets would pile up in it.
            for (size_t k = insiemi.inizio[i]; k < insiemi.inizio[i + 1]; ++k) f.aggiungi(insiemi.importi[k], insiemi.giorni[k]);
            f.segno = insiemi.segni[i];
            sommaSolutore += RisolviTirx(f, kTirSilenzioso);
        }
        tempoSolutore = double(orologio.nsecsElapsed()) / 1e6;
    }

    // 3. The all-clients run of the control screen: the working copy and the analysis of every
    // client of its list, as "&Analizza automaticamente" runs them. The copy alone is timed on
    // a sample first.
    std::vector<double> perCliente, soloCopia;
    // With at least 200 clients the sample is the first 50. These copies run before the full run,
    // so its first round does not start from an untouched archive.
    for (qint32 c = 1; c <= std::min(clienti, 50); ++c) {
        QElapsedTimer t;
        t.start();
        if (!copiaDiLavoro(c, inizio, fine)) return 1;
        soloCopia.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // The run and the plain read take turns, five times each: the machine's pace moves both
    // alike, and the ratio is that of their medians.
    constexpr int kGiri = 5;
    std::vector<double> tempiTutti, tempiLettura, cpuTutti, cpuLettura;
    double sommaClienti = 0, sommaLettura = 0;
    int sforati = 0, analizzati = 0;
    // A round is the full run followed by the plain read, with wall and processor time taken for
    // both.
    for (int giro = 0; giro < kGiri; ++giro) {
        QElapsedTimer passo;
        double cpu = banco::TempoCpu();
        orologio.restart();
        passo.start();
        // Emptied at each round, so the median a client printed at the end describes the last
        // round.
        perCliente.clear();
        // A value is the time between two successive calls. The first call has no predecessor and
        // adds nothing, and the time after the last call is not recorded: 2,001 calls give 2,000
        // values.
        const EsitoAnalisiTuttiClienti batch = AnalizzaTuttiClienti(s, false, inizio, fine, [&](int n, qint32, const QString&) {
            if (n > 1) perCliente.push_back(double(passo.nsecsElapsed()) / 1e6);
            passo.restart();
            return true;
        });
        tempiTutti.push_back(double(orologio.nsecsElapsed()) / 1e6);
        cpuTutti.push_back(banco::TempoCpu() - cpu);
        // errore is true when the run went well, so its negation is the failure. A run that
        // stopped short is refused too, since its time would be compared with a read of the whole
        // archive.
        if (batch.analizzati != batch.clienti || !batch.errore) {
            std::fprintf(stderr, "all-clients run: %d of %d analysed: %s\n", batch.analizzati, batch.clienti,
                         qPrintable(batch.errore.errore));
            return 1;
        }
        analizzati = batch.clienti;
        // Counts the clients with a mark in at least one of the five columns; a blank means within
        // limits, and the characters above it count as marks. The clocks were already read, so
        // this query costs the run nothing.
        sforati = gDbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM main.CliCkPersCli WHERE CliOut0 > ' '"
                                                  " OR CliOut1 > ' ' OR CliOut2 > ' ' OR CliOut3 > ' ' OR CliOut4 > ' '"))
                      .toInt();
        // What the run wrote, to tell a faster run from one that computes something else.
        const double somma =
            gDbLavoro
                .Valore(QStringLiteral("SELECT TOTAL(CliInvestito) + TOTAL(CliSaldo) + TOTAL(CliDifferenza) + TOTAL(CliDiffPerc)"
                                       " + TOTAL(CliPercPrfMin) + TOTAL(CliPercPrfMax) + TOTAL(CliCodice % 97 * (unicode(CliOut0)"
                                       " + 3 * unicode(CliOut1) + 7 * unicode(CliOut2) + 11 * unicode(CliOut3)"
                                       " + 13 * unicode(CliOut4))) FROM main.CliCkPersCli"))
                .toDouble();
        // Rounds work on the same data, so their sums must match to the last bit and no tolerance
        // is given. The marks are weighted by column and by client code, so one moving from
        // CliOut1 to CliOut2 changes its weight from 3 to 7 and shows in the sum. The first round
        // has nothing to be compared with.
        if (giro > 0 && somma != sommaClienti) {
            std::fprintf(stderr, "all-clients run: round %d wrote %.12g, the first %.12g\n", giro + 1, somma, sommaClienti);
            return 1;
        }
        sommaClienti = somma;

        // The plain ordered read of all movements through the same connection.
        cpu = banco::TempoCpu();
        orologio.restart();
        // Set back at each round, so that the printed checksum is that of a single read.
        sommaLettura = 0;
        {
            QSqlQuery q(Workspace::predefinito().connessione());
            // Without this Qt keeps the rows already read so that one could go back to them; a
            // million movements would then weigh on the time and on the memory peak measured
            // later.
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale"
                                  " FROM dati.Movimenti ORDER BY MovMandato, MovData, MovCodice"));
            while (q.next()) sommaLettura += q.value(2).toDouble() + q.value(3).toDouble() + q.value(1).toInt();
        }
        tempiLettura.push_back(double(orologio.nsecsElapsed()) / 1e6);
        cpuLettura.push_back(banco::TempoCpu() - cpu);
        // Leaves after a complete round, so the child has done both the run and the read; its
        // medians rest on one value and are not printed.
        if (figlio) break;  // the memory run needs one round
    }
    const double tempoTutti = banco::Mediana(tempiTutti);
    const double tempoLettura = banco::Mediana(tempiLettura);

    // 4. One client analysed again after an option change (the working copy stays).
    std::vector<double> ancora;
    {
        // From here the analysis is that of one client on screen, not a step of the full run.
        s.analisiAutomatica = false;
        // A code in the middle of the range, 1000 for 2,000 clients, exists because the codes run
        // from 1 to clienti without gaps.
        s.cliente = clienti / 2;
        gCodCliente = s.cliente;
        if (!copiaDiLavoro(s.cliente, inizio, fine)) return 1;
        // N and L alternate, so each round differs from the one before and cannot simply repeat
        // it. The number is odd, which makes the median one of the measured times.
        for (int giro = 0; giro < 21; ++giro) {
            s.sceltaNettoLordo = giro % 2 ? QStringLiteral("L") : QStringLiteral("N");
            QElapsedTimer t;
            t.start();
            AnalizzaControllo(s);
            ancora.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    Workspace::predefinito().chiudiTutto();
    // Read before the child starts. Being a peak, it covers the whole life of the process, the
    // building of the folder included.
    const long picco = banco::PiccoMemoria();
    if (figlio) {
        // The label is the one the parent searches for in the output; the two must change
        // together.
        std::printf("picco_kb=%ld\n", picco);
        return 0;
    }

    std::printf("TirGruppo for the %d groups of one client (%d mandates, %d movements each): %.2f ms"
                " (median of 20; checksum %.6g)\n",
                kGruppi, kMandatiGrande, kMovimentiPerMandato, tempoGruppi, sommaGruppi / 20);
    // Milliseconds times 1,000 over the number of sets gives microseconds a set: 250 ms on 100,000
    // sets are 2.50.
    std::printf("RisolviTirx on %d flow sets: %.0f ms (%.2f us a set; checksum %.6g)\n", banco::kInsiemi, tempoSolutore,
                tempoSolutore * 1000 / banco::kInsiemi, sommaSolutore);
    const double rapporto = tempoLettura > 0 ? tempoTutti / tempoLettura : 0;
    // Lists the rounds behind a median, without decimals, so that an uneven run can be seen. The
    // texts it returns live until the end of the printf that uses them, as qPrintable needs.
    auto elenco = [](const std::vector<double>& v) {
        QStringList t;
        for (double x : v) t << QString::number(x, 'f', 0);
        return t.join(QStringLiteral(", "));
    };
    std::printf("all-clients control run of %d clients: %.0f ms (median of %s), median %.2f ms a client (working copy"
                " %.2f ms; %d beyond their limits; checksum %.12g); plain ordered read of all movements: %.0f ms (median"
                " of %s); ratio %.2f, target at most 1.5: %s (checksum %.6g)\n",
                analizzati, tempoTutti, qPrintable(elenco(tempiTutti)), banco::Mediana(perCliente),
                banco::Mediana(soloCopia), sforati, sommaClienti, tempoLettura, qPrintable(elenco(tempiLettura)), rapporto,
                rapporto <= 1.5 ? "met" : "MISSED", sommaLettura);
    // Processor time leaves out the waits for the disk, so this ratio compares the computing of
    // the two where the one above compares what a user would wait.
    const double cpuLetturaMediana = banco::Mediana(cpuLettura);
    std::printf("the same in processor time: run %.0f ms (median of %s), read %.0f ms (median of %s); ratio %.2f\n",
                banco::Mediana(cpuTutti), qPrintable(elenco(cpuTutti)), cpuLetturaMediana, qPrintable(elenco(cpuLettura)),
                cpuLetturaMediana > 0 ? banco::Mediana(cpuTutti) / cpuLetturaMediana : 0);
    const double medAncora = banco::Mediana(ancora);
    std::printf("one client analysed again after an option change: median %.2f ms over 21, target under 50 ms: %s\n",
                medAncora, medAncora < 50 ? "met" : "MISSED");

    // The child is this same program on 200 clients; --figlio makes it print its peak and nothing
    // else on the standard output.
    QStringList figli{QStringLiteral("--clienti"), QString::number(kClientiMinimi), QStringLiteral("--figlio")};
    // With the same parent folder the child builds its data on the same disk, in a temporary
    // folder of its own.
    if (!cartella.isEmpty()) figli << QStringLiteral("--cartella") << cartella;
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), figli);
    // Waits without a time limit, because the child builds a whole data folder before it measures.
    // The output is read once it has ended.
    p.waitForFinished(-1);
    const QString uscita = QString::fromUtf8(p.readAllStandardOutput());
    // Takes what follows the label: picco_kb=51200 gives 51200. If the child failed and the label
    // is absent the result is 0, the growth stays 0 and the target is printed as missed.
    const long piccoPiccolo = uscita.section(QStringLiteral("picco_kb="), 1).trimmed().toLong();
    const double crescita = piccoPiccolo > 0 ? double(picco) / double(piccoPiccolo) : 0;
    // 55,000 kB against 50,000 kB is a ratio of 1.10 and meets the target. The growth must also be
    // above zero, so an absent child figure does not pass for a good one.
    std::printf("peak memory: %ld kB at %d clients, %ld kB at %d; ratio %.2f, target at most 1.20: %s\n", picco,
                clienti, piccoPiccolo, kClientiMinimi, crescita, crescita > 0 && crescita <= 1.2 ? "met" : "MISSED");
    // A missed target is told in the text alone; the exit code is 0 all the same, and 1 is kept
    // for runs that could not be completed.
    return 0;
}
