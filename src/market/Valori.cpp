#include "market/Valori.h"

#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "market/LibroPrezzi.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "platform/DataOle.h"

#include <algorithm>

namespace {

// The statements of the look-ups. Each is prepared once on the connection and reused; the
// sentinel dates are bound, so the search windows below are the only place that knows them.
const QString kSqlPrezzoCorrente = QStringLiteral(
    "SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?");
// The latest dated row in (da, a]: rows without a value are passed over.
const QString kSqlPrecedente = QStringLiteral(
    "SELECT rowid, IndData, IndValoreMon FROM indici.Indici"
    " WHERE IndProdotto = ? AND IndData > ? AND IndData <= ? AND IndValoreMon IS NOT NULL"
    " ORDER BY IndData DESC LIMIT 1");
// The current price (first column 1) and the latest dated row in (da, a] (first column 2) in one
// statement: the common case of a valuation costs one round trip to the engine.
const QString kSqlPrezzoEPrecedente = QStringLiteral(
    "SELECT 1, rowid, IndData, IndValoreMon FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?"
    " UNION ALL SELECT * FROM (SELECT 2, rowid, IndData, IndValoreMon FROM indici.Indici"
    " WHERE IndProdotto = ? AND IndData > ? AND IndData <= ? AND IndValoreMon IS NOT NULL"
    " ORDER BY IndData DESC LIMIT 1)");
// The earliest dated row in (da, a).
const QString kSqlSuccessivo = QStringLiteral(
    "SELECT rowid, IndData, IndValoreMon FROM indici.Indici"
    " WHERE IndProdotto = ? AND IndData > ? AND IndData < ? AND IndValoreMon IS NOT NULL"
    " ORDER BY IndData LIMIT 1");
// Only a zero row of a real date can go, whatever the caller's rowid says.
const QString kSqlCancellaZero = QStringLiteral(
    "DELETE FROM indici.Indici WHERE rowid = ? AND IndValoreMon = 0 AND IndData > ? AND IndData < ?");
const QString kSqlCambio = QStringLiteral(
    "SELECT CmbValore FROM dati.TabCambi WHERE CmbMoneta = ? AND CmbData > ? AND CmbData <= ?"
    " ORDER BY CmbData DESC LIMIT 1");
const QString kSqlUltimaData = QStringLiteral("SELECT MAX(IndData) FROM indici.Indici WHERE IndData <= ?");
// The smallest, over the current client's mandates, of the latest date of the mandate's product
// (sentinel rows included: a product with only its order row gives 01/01/1900).
const QString kSqlUltimaDataMandati = QStringLiteral(
    "SELECT MIN(MaxInd) FROM (SELECT Mandati.ManMandato, MAX(Indici.IndData) AS MaxInd"
    " FROM dati.Cointestatari AS Cointestatari"
    " INNER JOIN dati.Mandati AS Mandati ON Cointestatari.CoMandato = Mandati.ManMandato"
    " INNER JOIN indici.Indici AS Indici ON Mandati.ManProdotto = Indici.IndProdotto"
    " WHERE Cointestatari.CoCliente = ? GROUP BY Cointestatari.CoCliente, Mandati.ManMandato)");

void annotaErrore(EsitoDb* esito, const QSqlQuery& q)
{
    if (!esito || !esito->ok) return;  // the first failure is the one reported
    esito->ok = false;
    esito->errore = q.lastError().text();
    esito->numero = q.lastError().nativeErrorCode().toInt();
}

// Runs a prepared statement with its values; false (and the error noted) on failure.
bool esegui(QSqlQuery& q, std::initializer_list<QVariant> valori, EsitoDb* esito)
{
    int i = 0;
    for (const QVariant& v : valori) q.bindValue(i++, v);
    if (q.exec()) return true;
    annotaErrore(esito, q);
    q.finish();
    return false;
}

double arrotonda(double v) { return ArrotondaFormato(v, gFormatoNumeri); }

struct RigaIndice {
    qint64 rowid = 0;
    int data = 0;
    double valore = 0;
};

// The next row of a search window, or nothing (also on failure).
std::optional<RigaIndice> leggiRiga(const QString& sql, const QString& prodotto, int da, int a, EsitoDb* esito)
{
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    if (!esegui(q, {prodotto, da, a}, esito)) return std::nullopt;
    std::optional<RigaIndice> r;
    if (q.next()) r = RigaIndice{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toDouble()};
    q.finish();
    return r;
}

void cancellaRigaZero(qint64 rowid, const QString& prodotto, EsitoDb* esito)
{
    const EsitoDb r = ScriviPrezzi(ToccoPrezzi::Prodotti({prodotto}), kSqlCancellaZero,
                                   {rowid, kDataRigaOrdine, kDataRigaOrdineTitoli});
    if (!r && esito && esito->ok) *esito = r;
}

// The raw value of the latest non-zero dated row in (01/01/1900, a], deleting the zero rows met;
// each step narrows the window past the row just read, so the walk ends even when a deletion
// fails. The first row may come already read.
std::optional<double> valorePrecedente(const QString& prodotto, std::optional<RigaIndice> riga, EsitoDb* esito)
{
    for (;;) {
        if (!riga) return std::nullopt;
        if (riga->valore != 0) return riga->valore;
        cancellaRigaZero(riga->rowid, prodotto, esito);
        const int a = riga->data - 1;
        if (a <= kDataRigaOrdine) return std::nullopt;
        riga = leggiRiga(kSqlPrecedente, prodotto, kDataRigaOrdine, a, esito);
    }
}

// The same forward: the raw value of the earliest non-zero dated row after the date.
std::optional<double> valoreSuccessivo(const QString& prodotto, int data, EsitoDb* esito)
{
    int da = std::max(data, kDataRigaOrdine);
    while (da < kDataRigaOrdineTitoli - 1) {
        const auto riga = leggiRiga(kSqlSuccessivo, prodotto, da, kDataRigaOrdineTitoli, esito);
        if (!riga) return std::nullopt;
        if (riga->valore != 0) return riga->valore;
        cancellaRigaZero(riga->rowid, prodotto, esito);
        da = riga->data;
    }
    return std::nullopt;
}

} // namespace

namespace {
// The code trimmed; the common call (a code without blanks) copies no text.
QString senzaBlanchi(const QString& codice)
{
    const QStringView v = QStringView(codice).trimmed();
    return v.size() == codice.size() ? codice : v.toString();
}
} // namespace

double LeggiPrezzoCorrente(const QString& prodotto, EsitoDb* esito)
{
    const QString p = senzaBlanchi(prodotto);
    if (p.isEmpty()) return 0;
    return LibroPrezzoCorrente(p, esito);
}

std::optional<double> IndiceSuccessivo(const QString& prodotto, int data, EsitoDb* esito)
{
    const QString p = senzaBlanchi(prodotto);
    if (p.isEmpty()) return std::nullopt;
    return LibroIndiceSuccessivo(p, data, esito);
}

double ValoreIndiceAllaData(const QString& prodotto, int data, EsitoDb* esito)
{
    const QString p = senzaBlanchi(prodotto);
    if (p.isEmpty()) return 0;
    return LibroValoreAllaData(p, data, esito);
}

double CambioAllaData(const QString& moneta, int data, EsitoDb* esito)
{
    // Views: the common call (a code without blanks) copies no text.
    const QStringView c = QStringView(moneta).trimmed();
    if (c.isEmpty() || c.compare(QStringView(gCodEuro).trimmed(), Qt::CaseInsensitive) == 0) return 1;
    if (c.compare(QStringView(gCodLire).trimmed(), Qt::CaseInsensitive) == 0) return gCambioLire;
    if (data <= kDataRigaOrdine) return 0;
    return LibroCambioAllaData(senzaBlanchi(moneta), data, esito);
}

bool MonetaEuro(const QString& moneta)
{
    const QStringView c = QStringView(moneta).trimmed();
    return c.isEmpty() || c.compare(QStringView(gCodEuro).trimmed(), Qt::CaseInsensitive) == 0;
}

QString MonetaProdotto(const QString& prodotto, EsitoDb* esito)
{
    const QString p = senzaBlanchi(prodotto);
    if (p.isEmpty()) return {};
    return LibroMonetaProdotto(p, esito);
}

double CambioValorizzazione(const QString& moneta, int data, EsitoDb* esito)
{
    if (MonetaEuro(moneta)) return 1;
    const double cambio = CambioAllaData(moneta, data, esito);
    return cambio > 0 ? cambio : 1;
}

double QuoteInEuro(double quote, const QString& moneta, int data, EsitoDb* esito)
{
    if (MonetaEuro(moneta)) return quote;  // no division: euro figures stay bit for bit
    return quote / CambioValorizzazione(moneta, data, esito);
}

double ValoreInEuroAllaData(const QString& prodotto, const QString& moneta, double quote, int data, EsitoDb* esito)
{
    const double valore = ValoreIndiceAllaData(prodotto, data, esito);
    return Arrotonda(QuoteInEuro(quote, moneta, data, esito) * valore, 2);
}

double ValoreInEuroAllaData(const QString& prodotto, double quote, int data, EsitoDb* esito)
{
    return ValoreInEuroAllaData(prodotto, MonetaProdotto(prodotto, esito), quote, data, esito);
}

double LeggiPrezzoCorrenteSql(const QString& prodotto, EsitoDb* esito)
{
    const QString p = prodotto.trimmed();
    if (p.isEmpty()) return 0;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlPrezzoCorrente);
    if (!esegui(q, {p, kDataPrezzoCorrente}, esito)) return 0;
    const double v = q.next() ? q.value(0).toDouble() : 0;
    q.finish();
    return arrotonda(v);
}

std::optional<double> IndiceSuccessivoSql(const QString& prodotto, int data, EsitoDb* esito)
{
    const QString p = prodotto.trimmed();
    if (p.isEmpty()) return std::nullopt;
    const auto v = valoreSuccessivo(p, data, esito);
    if (!v) return std::nullopt;
    return arrotonda(*v);
}

double ValoreIndiceAllaDataSql(const QString& prodotto, int data, EsitoDb* esito)
{
    const QString p = prodotto.trimmed();
    if (p.isEmpty()) return 0;
    const int a = std::min(data, kDataRigaOrdineTitoli - 1);
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlPrezzoEPrecedente);
    if (!esegui(q, {p, kDataPrezzoCorrente, p, kDataRigaOrdine, a}, esito)) return 1;
    double corrente = 0;
    std::optional<RigaIndice> precedente;
    while (q.next()) {
        if (q.value(0).toInt() == 1)
            corrente = q.value(3).toDouble();
        else
            precedente = RigaIndice{q.value(1).toLongLong(), q.value(2).toInt(), q.value(3).toDouble()};
    }
    q.finish();
    // A current price that rounds to 0 counts as none.
    if (const double v = arrotonda(corrente); v != 0) return v;
    // Rounded once at the end: a value that rounds to 0 is returned as 0, it does not restart
    // the search.
    if (const auto v = valorePrecedente(p, precedente, esito)) return arrotonda(*v);
    if (const auto v = valoreSuccessivo(p, data, esito)) return arrotonda(*v);
    return 1;
}

double CambioAllaDataSql(const QString& moneta, int data, EsitoDb* esito)
{
    const QString c = moneta.trimmed();
    if (c.isEmpty() || c.compare(gCodEuro.trimmed(), Qt::CaseInsensitive) == 0) return 1;
    if (c.compare(gCodLire.trimmed(), Qt::CaseInsensitive) == 0) return gCambioLire;
    if (data <= kDataRigaOrdine) return 0;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCambio);
    if (!esegui(q, {c, kDataRigaOrdine, data}, esito)) return 0;
    const double v = q.next() ? q.value(0).toDouble() : 0;
    q.finish();
    return v;
}

int DataUltimoIndice(int data, EsitoDb* esito)
{
    const QString modo = LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"));
    if (modo == QLatin1String("N")) return DataOle(QDate::currentDate());

    int r = kDataRigaOrdine;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlUltimaData);
    if (esegui(q, {data}, esito)) {
        if (q.next() && !q.value(0).isNull()) r = q.value(0).toInt();
        q.finish();
    }
    if (modo != QLatin1String("T") || gCodCliente == 0) return r;

    QSqlQuery& m = Workspace::predefinito().preparata(kSqlUltimaDataMandati);
    if (esegui(m, {gCodCliente}, esito)) {
        if (m.next() && !m.value(0).isNull()) r = std::min(r, m.value(0).toInt());
        m.finish();
    }
    return r;
}
