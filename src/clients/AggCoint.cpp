/*
 * Reads the mandates a client holds, formats them as fixed-width list rows, and rewrites the
 * holders of two clients in one transaction. RigaMandatoIntestato and MandatoDaRiga depend on the
 * same code width, so a change to one must be made in the other. ScriviIntestatari handles the
 * sides through scriviLato, whose statements go through esegui and share one outcome, so the first
 * failure stops those that follow.
 */
#include "clients/AggCoint.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "clients/Clienti.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

QList<MandatoIntestato> MandatiIntestati(qint32 cliente, EsitoDb* esito)
{
    QList<MandatoIntestato> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT c.CoMandato, p.Codice, p.Descrizione FROM %1 c JOIN %2 m ON c.CoMandato = m.ManMandato "
                       "JOIN %3 p ON p.Codice = m.ManProdotto WHERE c.CoCliente = ? ORDER BY c.CoMandato")
            .arg(gDbOperativo.t(QStringLiteral("Cointestatari")), gDbOperativo.t(QStringLiteral("Mandati")),
                 gDbOperativo.t(QStringLiteral("TabProdotti"))),
        {cliente}, &e);
    // A failed query gives an empty list, just like a client without mandates; esito tells the two
    // apart.
    if (e.ok)
        while (q.next())
            r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    if (esito) *esito = e;
    return r;
}

QString RigaMandatoIntestato(const MandatoIntestato& m)
{
    // The mandate is padded but not cut, while the product is cut to 4 characters, so the code
    // comes back whole from the row as long as it fits gLungMaxMandato.
    return m.mandato.leftJustified(gLungMaxMandato, QLatin1Char(' ')) + QLatin1Char('-') +
           m.prodotto.leftJustified(4, QLatin1Char(' '), true) + QLatin1Char('-') + m.descrizione;
}

QString MandatoDaRiga(const QString& riga)
{
    return riga.left(gLungMaxMandato).trimmed();
}

namespace {

EsitoDb esegui(const QString& sql, const QVariantList& valori, EsitoDb& primo)
{
    // After a failure nothing more is executed, and primo keeps that first error for the
    // transaction to return.
    if (!primo.ok) return primo;
    EsitoDb r = gDbOperativo.Execute(sql, valori);
    if (!r.ok) primo = r;
    return r;
}

// One side: its client takes its mandates from the other client and is opened or closed.
void scriviLato(qint32 cliente, const QStringList& mandati, qint32 altro, const QSet<QString>& mandatiAltro,
                EsitoDb& esito)
{
    const QString co = gDbOperativo.t(QStringLiteral("Cointestatari"));
    for (const QString& m : mandati) {
        // A mandate the other client keeps on its own side stays held by both.
        if (altro > 0 && altro != cliente && !mandatiAltro.contains(m.toUpper()))
            esegui(QStringLiteral("DELETE FROM %1 WHERE CoMandato = ? AND CoCliente = ?").arg(co), {m, altro}, esito);
        // With cliente 0 the mandate still loses the other client's row but gains no new holder.
        if (cliente > 0)
            esegui(QStringLiteral("INSERT INTO %1 (CoMandato, CoCliente, CoIntestato, CoChiuso) SELECT ?, ?, 0, ' ' "
                                  "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE CoMandato = ? AND CoCliente = ?)")
                       .arg(co),
                   {m, cliente, m, cliente}, esito);
    }
    if (cliente > 0)
        esegui(QStringLiteral("UPDATE %1 SET CliCategoria = ? WHERE CliCodice = ?").arg(gDbOperativo.t(QStringLiteral("Clienti"))),
               {mandati.isEmpty() ? kCategoriaChiuso : QString(), cliente}, esito);
}

QSet<QString> chiavi(const QStringList& mandati)
{
    // Upper-case keys make the both-sides test of scriviLato ignore case: "ab1" on one side
    // matches "AB1" on the other.
    QSet<QString> s;
    for (const QString& m : mandati) s.insert(m.toUpper());
    return s;
}

} // namespace

EsitoDb ScriviIntestatari(qint32 primo, const QStringList& mandatiPrimo, qint32 secondo,
                          const QStringList& mandatiSecondo)
{
    return InTransazione([&]() {
        EsitoDb esito;
        if (primo > 0 && primo == secondo) {
            // One client on both sides: it keeps what either list holds.
            QStringList tutti = mandatiPrimo;
            for (const QString& m : mandatiSecondo)
                if (!tutti.contains(m, Qt::CaseInsensitive)) tutti.append(m);
            // Passing 0 as the other client skips the deletes, and the client is closed only when
            // both lists are empty.
            scriviLato(primo, tutti, 0, {}, esito);
        } else {
            scriviLato(secondo, mandatiSecondo, primo, chiavi(mandatiPrimo), esito);
            scriviLato(primo, mandatiPrimo, secondo, chiavi(mandatiSecondo), esito);
        }
        return esito;
    });
}
