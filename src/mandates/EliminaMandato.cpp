/*
 * Removes a mandate together with its movements, PAC lines and coupons, and offers the counts a
 * caller needs to decide how far to go. The full removal returns the product code, with which the
 * caller can count the mandates left on that product and delete it as a separate step. Detaching
 * one holder is a lighter path that leaves the mandate in place.
 */
#include "mandates/EliminaMandato.h"

#include "app/Archivi.h"
#include "app/Utilita.h"

#include <QSqlQuery>

namespace {

const QString kSqlContaIntestatari = QStringLiteral("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = ?");
const QString kSqlConMovimenti =
    QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT MovMandato FROM dati.Movimenti WHERE MovMandato = ?)");
const QString kSqlProdottoMandato = QStringLiteral("SELECT ManProdotto FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlCancellaIntestatario =
    QStringLiteral("DELETE FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente = ?");
// The rows of the mandate, children first.
const QString kSqlCancellaMandato[] = {
    QStringLiteral("DELETE FROM dati.Mandati WHERE ManMandato = ?"),
    QStringLiteral("DELETE FROM dati.Movimenti WHERE MovMandato = ?"),
    QStringLiteral("DELETE FROM dati.MandatiPac WHERE PacMandato = ?"),
    QStringLiteral("DELETE FROM dati.Cedole WHERE CeMandato = ?"),
};
const QString kSqlMandatiDelProdotto = QStringLiteral("SELECT count(*) FROM dati.Mandati WHERE ManProdotto = ?");
const QString kSqlCancellaProdotto = QStringLiteral("DELETE FROM dati.TabProdotti WHERE Codice = ?");

// Gives 0 for a failed query as well as for an empty count; only the optional esito tells them
// apart.
int conta(const QString& sql, const QVariantList& valori, EsitoDb* esito = nullptr)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    if (esito) *esito = e;
    if (!e.ok || !q.next()) return 0;
    return q.value(0).toInt();
}

} // namespace

int ContaIntestatari(const QString& mandato)
{
    return conta(kSqlContaIntestatari, {mandato.trimmed()});
}

int MandatoConMovimenti(const QString& mandato)
{
    return conta(kSqlConMovimenti, {mandato.trimmed()}) > 0 ? 1 : 0;
}

EsitoEliminaMandato EliminaMandato(const QString& mandatoDato, qint32 cliente)
{
    EsitoEliminaMandato r;
    const QString mandato = mandatoDato.trimmed();
    r.esito = InTransazione([&]() -> EsitoDb {
        EsitoDb e = gDbOperativo.Execute(kSqlCancellaIntestatario, {mandato, cliente});
        if (!e.ok) return e;
        // The product must be read before the loop below, which deletes the Mandati row holding
        // it.
        QSqlQuery q = gDbOperativo.Query(kSqlProdottoMandato, {mandato}, &e);
        if (!e.ok) return e;
        if (q.next()) r.prodotto = TestoDaCampo(q.value(0)).trimmed();
        q.finish();
        for (const QString& sql : kSqlCancellaMandato) {
            e = gDbOperativo.Execute(sql, {mandato});
            if (!e.ok) return e;
        }
        return e;
    });
    // A failed removal hands back no product, so the caller has no code with which to go on to the
    // product.
    if (!r.esito.ok) r.prodotto.clear();
    return r;
}

int MandatiDelProdotto(const QString& prodotto, EsitoDb* esito)
{
    return conta(kSqlMandatiDelProdotto, {prodotto.trimmed()}, esito);
}

// Does not check for mandates still using the product; MandatiDelProdotto gives that count
// beforehand.
EsitoDb EliminaProdottoDelMandato(const QString& prodotto)
{
    return gDbOperativo.Execute(kSqlCancellaProdotto, {prodotto.trimmed()});
}

EsitoDb DisabbinaCointestatario(const QString& mandato, qint32 cliente)
{
    return gDbOperativo.Execute(kSqlCancellaIntestatario, {mandato.trimmed(), cliente});
}
