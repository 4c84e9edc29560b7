#include "situation/CalcoloTir.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/Causali.h"
#include "clients/ClienteCorrente.h"
#include "clients/TipiElenco.h"
#include "mandates/PrimaData.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "situation/Situazione.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double kTolleranza = 0.01;  // |present value| below this is a solution
constexpr int kMaxGiri = 100;
constexpr double kPrimoPasso = 0.09;
// The scan that takes over when the rounds run out: -99.99 % to 1,000 %, one point a step.
constexpr double kScansioneDa = -0.9999;
constexpr double kScansioneA = 10.0;
constexpr double kScansionePasso = 0.01;

// The latest price date of any product on or before the day: the end of a period can't be
// valued later than the prices go.
const QString kSqlUltimaDataPrezzi = QStringLiteral("SELECT MAX(IndData) FROM indici.Indici WHERE IndData <= ?");

// The client's mandates, each once (a mandate reached through two holder rows would otherwise
// count its movements twice): own holder rows, the ordinary ones only unless joint holdings
// count, and the rows that record the client as the other holder.
const QString kSqlMandatiPropri = QStringLiteral(
    "SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = ? AND COALESCE(CoIntestato, 0) < 1");
const QString kSqlMandatiMarriage = QStringLiteral("SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = ?");
const QString kSqlMandatiIntestati = QStringLiteral("SELECT CoMandato FROM dati.Cointestatari WHERE CoIntestato = ?");

// Every movement up to the end of the period (the earlier ones give the opening units) of the
// client's mandates on products of a class above "0", mandate by mandate in date order. The
// causal's sign and type come from Causali below, not from a join: a look-up in memory instead of
// two searches of the engine for every movement.
QString sqlMovimenti(bool marriage, const QString& condizioneTipo)
{
    return QStringLiteral(
               "SELECT Movimenti.MovMandato, Movimenti.MovData, Movimenti.MovImporto, Movimenti.MovQuote,"
               " Movimenti.MovSpese, Movimenti.MovCommissioni, Movimenti.MovCausale, Mandati.ManProdotto"
               " FROM (") +
           (marriage ? kSqlMandatiMarriage : kSqlMandatiPropri) + QStringLiteral(" UNION ") + kSqlMandatiIntestati +
           QStringLiteral(
               ") AS Titolari"
               // CROSS JOIN keeps this order of the loops: the mandate and its product are looked
               // up once per mandate, not once per movement.
               " CROSS JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Titolari.CoMandato"
               " CROSS JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
               " WHERE Movimenti.MovData <= ? AND TabProdotti.BuoniCattivi > '0'") +
           condizioneTipo +
           QStringLiteral(" ORDER BY Movimenti.MovMandato, Movimenti.MovData, Movimenti.MovCodice");
}

int segnoDi(double v) { return (v > 0) - (v < 0); }

// One flow with what its discount factor needs of its day, worked out once for every rate tried.
struct Flusso {
    double importo, giorno;
    double esponente;  // giorno / 365
    bool composto;     // past a year: a power of 1 + r
    bool intero;       // the power's exponent is a whole number
};

std::vector<Flusso> flussiDi(std::span<const double> importi, std::span<const double> giorni)
{
    std::vector<Flusso> f(importi.size());
    for (size_t k = 0; k < importi.size(); ++k) {
        const double t = giorni[k];
        const double esponente = t / 365;
        f[k] = {importi[k], t, esponente, t > 365, esponente == std::floor(esponente)};
    }
    return f;
}

// The discount factor of a flow for the rate r; nothing on an arithmetic failure (a fractional
// power of a base not above 0, an overflow, a zero divisor).
bool fattore(double r, const Flusso& f, double& d)
{
    if (f.composto) {
        const double base = 1 + r;
        if (base <= 0 && !f.intero) return false;
        d = std::pow(base, f.esponente);
    } else {
        d = 1 + r * f.giorno / 365;
    }
    return std::isfinite(d) && d != 0;
}

// The present value of the flows at the rate r; false on an arithmetic failure.
bool valoreAttuale(double r, const std::vector<Flusso>& flussi, double& valore)
{
    valore = 0;
    for (const Flusso& f : flussi) {
        double d;
        if (!fattore(r, f, d)) return false;
        valore += f.importo / d;
    }
    return std::isfinite(valore);
}

// Halves [a, b], whose present values va and vb have opposite signs, until the present value
// lies within the tolerance; an interval that no double splits any more gives its nearer end.
std::optional<double> bisezione(const std::vector<Flusso>& flussi, double a, double va, double b, double vb)
{
    for (;;) {
        const double m = a + (b - a) / 2;
        if (m <= a || m >= b) return std::fabs(va) <= std::fabs(vb) ? a : b;
        double vm;
        if (!valoreAttuale(m, flussi, vm)) return std::nullopt;
        if (std::fabs(vm) < kTolleranza) return m;
        if (segnoDi(vm) == segnoDi(va)) {
            a = m;
            va = vm;
        } else {
            b = m;
            vb = vm;
        }
    }
}

EsitoTir fallito(const ParametriTir& p, StatoTir stato, const QString& coda, double tasso)
{
    if (p.etichetta == kTirSilenzioso) return {0, stato, {}};
    const QString testo = QStringLiteral("MANDATO ") + p.etichetta + coda;
    if (p.rinviaMessaggio) return {tasso, stato, testo};
    gMessaggio = testo;
    gRisposta = int(MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Esclamazione, p.titolo));
    return {tasso, stato, {}};
}

// TirPerScansione on flows already worked out.
std::optional<double> scansione(const std::vector<Flusso>& flussi)
{
    bool precedente = false;  // the last point of the scan had a present value
    double rPrecedente = 0, vPrecedente = 0;
    // The points are counted up to the last one, so the scan ends.
    for (int k = 0;; ++k) {
        const double r = std::min(kScansioneDa + k * kScansionePasso, kScansioneA);
        double v;
        if (!valoreAttuale(r, flussi, v)) {
            precedente = false;
        } else {
            if (std::fabs(v) < kTolleranza) return r * 100;
            if (precedente && segnoDi(v) != segnoDi(vPrecedente)) {
                const std::optional<double> t = bisezione(flussi, rPrecedente, vPrecedente, r, v);
                if (t) return *t * 100;
                return std::nullopt;
            }
            precedente = true;
            rPrecedente = r;
            vPrecedente = v;
        }
        if (r >= kScansioneA) return std::nullopt;
    }
}

// The present value at a rate, or one within errore of it (errore 0: the value itself).
struct Stima {
    double valore = 0, errore = 0;
};

// valoreAttuale's value through one logarithm a rate instead of one power a flow: exp(e·log(1+r))
// is within a few units in the last place of pow(1+r, e), so the sum comes with a bound on its
// distance from valoreAttuale's, which is what every decision of the walk is tested against.
// Whatever comes near a limit of the arithmetic (a base not above 0, a factor near overflow, a
// huge sum) is left to valoreAttuale; false only where valoreAttuale fails.
bool stimaValore(double r, const std::vector<Flusso>& flussi, Stima& s, ContatoriTir& contatori)
{
    const double base = 1 + r;
    const double logaritmo = base > 0 ? std::log(base) : 0;
    bool stimato = base > 0 && std::isfinite(logaritmo);
    double somma = 0, assoluta = 0, esponenteMassimo = 0;
    for (size_t k = 0; stimato && k < flussi.size(); ++k) {
        const Flusso& f = flussi[k];
        double d;
        if (f.composto) {
            const double y = f.esponente * logaritmo;
            esponenteMassimo = std::max(esponenteMassimo, std::fabs(y));
            d = std::exp(y);
            stimato = d > 1e-280 && d < 1e280;
        } else {
            stimato = fattore(r, f, d);  // simple interest: the same arithmetic as valoreAttuale's
        }
        const double termine = f.importo / d;
        somma += termine;
        assoluta += std::fabs(termine);
    }
    if (stimato && std::isfinite(somma) && assoluta < 1e280) {
        // Each term within (3|y| + 9) units of 2^-53 of its exact counterpart, each sum within
        // n - 1 units of the sum of its terms' magnitudes: twice that, for safety.
        const double unita = 0x1p-52;
        s = {somma, assoluta * unita * (4 * esponenteMassimo + 2 * double(flussi.size()) + 18)};
        ++contatori.stimati;
        return true;
    }
    s.errore = 0;
    ++contatori.esatti;
    return valoreAttuale(r, flussi, s.valore);
}

ContatoriTir gContatoriTir;

// The walk of RisolviTir. With stime, each round's present value is estimated and worked out
// exactly only where a decision could go either way within the bound: every decision, and so
// the rate reached, is the one of the exact values.
EsitoTir cammino(std::span<const double> importi, std::span<double> giorni, const ParametriTir& p, bool stime)
{
    const size_t n = std::min(importi.size(), giorni.size());
    double r = p.segno * 0.1;
    double accettato = r;
    if (n > 0 && giorni[n - 1] < 365) giorni[0] = 0;

    bool positivi = false, negativi = false;
    for (size_t k = 0; k < n; ++k) (importi[k] >= 0 ? positivi : negativi) = true;

    const std::span<const double> importiFlussi = importi.first(n), giorniFlussi(giorni.data(), n);
    const std::vector<Flusso> flussi = flussiDi(importiFlussi, giorniFlussi);
    auto valuta = [&](double tasso, Stima& s) {
        if (stime) return stimaValore(tasso, flussi, s, gContatoriTir);
        s.errore = 0;
        return valoreAttuale(tasso, flussi, s.valore);
    };
    auto esatto = [&](double tasso, Stima& s) {
        if (s.errore == 0) return true;
        s.errore = 0;
        ++gContatoriTir.esatti;
        return valoreAttuale(tasso, flussi, s.valore);
    };
    const auto oltre = [&] { return fallito(p, StatoTir::OltreIlCento, QStringLiteral(": OLTRE IL 100%"), 100); };
    double passo = 0;
    Stima valoreAccettato;
    int segnoAccettato = 0;
    // Every round either accepts a move or shrinks the step, and the rounds are counted, so the
    // walk ends; when 100 rounds do not reach the rate, the scan looks for it.
    for (int giro = 1; giro <= kMaxGiri; ++giro) {
        r -= passo;
        Stima valore;
        if (!valuta(r, valore)) return oltre();
        if (!positivi || !negativi) return {0, StatoTir::SegniNonOpposti, {}};
        if (std::fabs(std::fabs(valore.valore) - kTolleranza) <= valore.errore && !esatto(r, valore)) return oltre();
        // The rate just tried is the answer, even when it crossed zero.
        if (std::fabs(valore.valore) < kTolleranza) return {r * 100, StatoTir::Calcolato, {}};
        // From here |valore| is at least the tolerance beyond its bound: its sign is certain.

        if (giro == 1) {
            segnoAccettato = segnoDi(valore.valore);
            passo = segnoAccettato * kPrimoPasso;
            valoreAccettato = valore;
            continue;
        }
        bool indietro = segnoDi(valore.valore) != segnoAccettato;
        if (!indietro) {
            double scarto = std::fabs(valore.valore) - std::fabs(valoreAccettato.valore);
            // A step too small to move the rate meets the accepted value again: no difference.
            if (r != accettato && std::fabs(scarto) <= valore.errore + valoreAccettato.errore &&
                (valore.errore > 0 || valoreAccettato.errore > 0)) {
                if (!esatto(r, valore) || !esatto(accettato, valoreAccettato)) return oltre();
                scarto = std::fabs(valore.valore) - std::fabs(valoreAccettato.valore);
            }
            indietro = scarto > 0;
        }
        if (indietro) {
            // Overshoot: back to the last accepted rate with a smaller step in the same direction.
            r = accettato;
            passo /= 3;
        } else {
            accettato = r;
            segnoAccettato = segnoDi(valore.valore);
            valoreAccettato = valore;
        }
    }
    if (const std::optional<double> t = scansione(flussi)) return {*t, StatoTir::Calcolato, {}};
    return fallito(p, StatoTir::NonRaggiunto, QStringLiteral(": RENDIMENTO NON CALCOLABILE"), 0);
}
} // namespace

EsitoTir RisolviTir(std::span<const double> importi, std::span<double> giorni, const ParametriTir& p)
{
    return cammino(importi, giorni, p, true);
}

EsitoTir RisolviTirEsatto(std::span<const double> importi, std::span<double> giorni, const ParametriTir& p)
{
    return cammino(importi, giorni, p, false);
}

ContatoriTir ContatoriRisolviTir() { return gContatoriTir; }

std::optional<double> TirPerScansione(std::span<const double> importi, std::span<const double> giorni)
{
    const size_t n = std::min(importi.size(), giorni.size());
    return scansione(flussiDi(importi.first(n), giorni.first(n)));
}

void AggiungiFlusso()
{
    ++gTirNumFlussi;
    if (gTirNumFlussi > gTirDimFlussi) {
        gTirDimFlussi = gTirNumFlussi;
        gTirImporti.resize(size_t(gTirDimFlussi) + 1, 0.0);
        gTirGiorni.resize(size_t(gTirDimFlussi) + 1, 0.0);
    }
}

double RisolviTir(const QString& etichetta)
{
    const size_t n = size_t(std::max(gTirNumFlussi, 0));
    ParametriTir p;
    p.etichetta = etichetta;
    p.segno = gTirSegno;
    p.titolo = TitoloMessaggio(QStringLiteral(" -ERRORE"));
    return RisolviTir(std::span<const double>(gTirImporti.data() + 1, n), std::span<double>(gTirGiorni.data() + 1, n), p)
        .tasso;
}

namespace {

// Flow counts and totals of one mandate while its rows are read.
struct MandatoTir {
    QString codice;
    QString prodotto;
    QString moneta;            // the product's currency
    double quote = 0;          // running units
    double quoteIniziali = 0;  // units held before the start, until the opening flow is added
    double saldoIniziale = 0;
    int origine = 0;           // 0: none yet
    // Period sums, net and gross.
    double versatoN = 0, versatoL = 0;
    double trasfPiuN = 0, trasfPiuL = 0;
    double prelevatoN = 0, prelevatoL = 0;
    double trasfMenoN = 0, trasfMenoL = 0;
};

void aggiungi(double importo, double giorno)
{
    AggiungiFlusso();
    gTirImporti[size_t(gTirNumFlussi)] = importo;
    gTirGiorni[size_t(gTirNumFlussi)] = giorno;
}

void azzeraTotali()
{
    gTirSaldoIniziale = gTirVersato = gTirPrelevato = gTirTrasferitoPiu = gTirTrasferitoMeno = 0;
    gTirInvestitoEffettivo = gTirBaseVersato = gTirSaldoFinale = 0;
}

int ultimaDataPrezzi(int oggi, EsitoDb& e)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlUltimaDataPrezzi);
    FineQuery fine{q};
    q.bindValue(0, oggi);
    int r = oggi;
    if (q.exec() && q.next()) {
        if (!q.value(0).isNull()) r = q.value(0).toInt();
    } else {
        e = Database::FineLettura(q);
    }
    return r;
}

// Reads the rows of the client's mandates and builds their flows; false when a read or a unit
// value failed (the scan still went on to the end).
class ScansioneTir {
public:
    ScansioneTir(int inizio, int fine, bool netto) : m_inizio(inizio), m_fine(fine), m_netto(netto) {}

    // One row of the read: mandate, date, amount, units, fees, commissions, causal, product; the
    // causal's sign and type.
    void riga(const LetturaDiretta& q, char segno, char tipo)
    {
        const QByteArrayView mandato = q.byte(0);
        // The codes compare without regard to case, as the read orders them.
        if (m_aperto && ConfrontaNocase(mandato, m_codice) != 0) chiudi();
        if (!m_aperto) {
            m_m = MandatoTir{};
            m_codice = mandato.toByteArray();
            m_m.codice = QString::fromUtf8(m_codice);
            m_m.prodotto = q.testo(7);
            EsitoDb e;
            m_m.moneta = MonetaProdotto(m_m.prodotto, &e);
            annota(e);
            m_aperto = true;
        }
        const int data = q.intero(1);
        const double importo = q.reale(2);
        const double quoteMov = q.reale(3);
        const bool piu = segno == '+';
        const bool meno = segno == '-';
        if (piu) m_m.quote += quoteMov;
        else if (meno) m_m.quote -= quoteMov;
        if (data < m_inizio) {
            m_m.quoteIniziali = m_m.quote;
            return;
        }
        apertura();
        if (m_m.origine == 0) m_m.origine = data;
        const double giorno = double(data - m_m.origine + 1);

        const double lordo = importo;
        const double netto = importo - q.reale(4) - q.reale(5);
        const bool trasferimento = tipo == 'T' || tipo == 'S';
        if (piu) {
            if (tipo == 'V') {
                m_m.versatoN += netto;
                m_m.versatoL += lordo;
            } else if (trasferimento) {
                m_m.trasfPiuN += netto;
                m_m.trasfPiuL += lordo;
            }
        } else if (meno) {
            if (tipo == 'P') {
                m_m.prelevatoN += netto;
                m_m.prelevatoL += lordo;
            } else if (trasferimento) {
                m_m.trasfMenoN -= netto;
                m_m.trasfMenoL -= lordo;
            }
        }
        // Reinvestments and plus/minus adjustments move units, not money.
        if ((piu || meno) && tipo != 'R' && tipo != 'X') {
            const double a = m_netto ? netto : lordo;
            aggiungi(piu ? a : -a, giorno);
        }
    }

    void fine()
    {
        if (m_aperto) chiudi();
    }
    bool ok() const { return m_ok; }
    const EsitoDb& esito() const { return m_esito; }  // the first unit value that failed

private:
    void annota(const EsitoDb& e)
    {
        if (!e.ok && m_ok) {
            m_ok = false;
            m_esito = e;
        }
    }

    // The euro value of the units at the date.
    double valore(double quote, int data)
    {
        EsitoDb e;
        const double v = ValoreInEuroAllaData(m_m.prodotto, m_m.moneta, quote, data, &e);
        annota(e);
        return v;
    }

    // The units held before the start enter once, valued the day before it, at day 1.
    void apertura()
    {
        if (Arrotonda(m_m.quoteIniziali, 3) != 0) {
            m_m.saldoIniziale = valore(m_m.quoteIniziali, m_inizio - 1);
            gTirSegno = segnoDi(m_m.saldoIniziale);
            aggiungi(m_m.saldoIniziale, 1);
            m_m.origine = m_inizio;
        }
        m_m.quoteIniziali = 0;
    }

    void chiudi()
    {
        m_aperto = false;
        apertura();  // a mandate without rows in the period
        const double quoteFinali = Arrotonda(m_m.quote, 3);
        if (quoteFinali <= 0 && !gAncheChiusi) {
            // Dropped with every flow it added.
            gTirNumFlussi = gTirDimFlussi = m_flussiTenuti;
            gTirImporti.resize(size_t(m_flussiTenuti) + 1);
            gTirGiorni.resize(size_t(m_flussiTenuti) + 1);
            return;
        }
        const double versato = m_netto ? m_m.versatoN : m_m.versatoL;
        const double prelevato = m_netto ? m_m.prelevatoN : m_m.prelevatoL;
        const double trasfPiu = m_netto ? m_m.trasfPiuN : m_m.trasfPiuL;
        const double trasfMeno = m_netto ? m_m.trasfMenoN : m_m.trasfMenoL;
        // The invested amount takes the withdrawals of the other mode.
        const double prelevatoAltro = m_netto ? m_m.prelevatoL : m_m.prelevatoN;
        const double trasferito = trasfPiu + trasfMeno;
        const double base = versato + (trasferito > 0 ? trasferito : 0);
        const double investito = versato + trasfPiu + trasfMeno - prelevatoAltro;
        const double saldoFinale = valore(quoteFinali, m_fine);

        gTirVersato += versato;
        gTirPrelevato += prelevato;
        gTirTrasferitoPiu += trasfPiu;
        gTirTrasferitoMeno += trasfMeno;
        gTirSaldoFinale += saldoFinale;
        gTirSaldoIniziale += m_m.saldoIniziale;
        gTirInvestitoEffettivo += investito + m_m.saldoIniziale;
        gTirBaseVersato += base + m_m.saldoIniziale;

        if (quoteFinali > 0) {
            gTirSegno = segnoDi(saldoFinale - investito);
            aggiungi(-saldoFinale, double(m_fine - m_m.origine + 1));
        }
        m_flussiTenuti = gTirNumFlussi;
    }

    const int m_inizio;
    const int m_fine;
    const bool m_netto;
    MandatoTir m_m;
    QByteArray m_codice;  // the mandate's code as read, for the break
    bool m_aperto = false;
    bool m_ok = true;
    EsitoDb m_esito;
    int m_flussiTenuti = 0;  // flows of the mandates taken so far
};

} // namespace

double TirClientePeriodo(int da, int a, int contesto, EsitoDb* esito)
{
    // The first failure is the one reported.
    auto guasto = [&](const EsitoDb& e) {
        if (esito && esito->ok) *esito = e;
        return 0.0;
    };
    azzeraTotali();
    if (gCodCliente == 0) return 0;
    VerificaLibroPrezzi();  // a valuation: another copy's prices are seen from here

    gTirNumFlussi = 0;
    gTirDimFlussi = 0;
    gTirImporti.assign(1, 0.0);
    gTirGiorni.assign(1, 0.0);

    EsitoDb letta;
    const int prima = PrimaDataCliente(contesto, &letta);
    if (!letta) return guasto(letta);
    const int inizio = std::max(da, prima);
    const int oggi = DataOle(Oggi());
    const int ultima = ultimaDataPrezzi(oggi, letta);
    if (!letta) return guasto(letta);
    const int fine = std::min(a, ultima);

    QVariantList valori{gCodCliente, gCodCliente, fine};
    const QString insieme = contesto >= 0 && contesto < int(gTipoEC.size()) ? gTipoEC[size_t(contesto)] : QString();
    const QString sql = sqlMovimenti(gMarriage, CondizioneTipoEC(insieme, QStringLiteral("TabProdotti.Categoria"), valori));
    // Read straight on the engine: the loop over every movement of the client converts nothing
    // it does not use.
    CausaliInMemoria causali;
    if (const EsitoDb e = causali.leggi(); !e) {
        MsgBox(e.errore);
        return guasto(e);
    }
    LetturaDiretta& q = Workspace::predefinito().lettura(sql);
    ScansioneTir scansione(inizio, fine, gNettoLordo == QLatin1String("N"));
    bool righe = false;
    if (q.esegui(valori)) {
        while (q.next()) {
            const CausaliInMemoria::Voce* c = q.nullo(6) ? nullptr : causali.trova(q.byte(6));
            if (!c) continue;
            righe = true;
            scansione.riga(q, c->segno, c->tipo);
        }
    }
    const EsitoDb lettura = q.esito();
    q.finish();
    // A statement that cannot run fails before its first row.
    if (!lettura && !righe) {
        MsgBox(lettura.errore);
        return guasto(lettura);
    }
    if (!righe) return 0;
    if (gTirNumMovimenti == 0) gTirNumMovimenti = 1;
    scansione.fine();
    if (!lettura) return guasto(lettura);
    if (!scansione.ok()) return guasto(scansione.esito());
    return RisolviTir(kTirSilenzioso);
}
