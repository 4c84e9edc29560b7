/*
 * Loads, stores and orders the exchange rates of the managed currencies. CaricaValute builds the
 * rows, RiempiCambi adds the rates for a date, and SalvaCambi takes such rows back, with each rate
 * carried as text in between. Both saving functions work inside InTransazione, and database errors
 * are returned as EsitoDb for the caller to show.
 */
#include "market/Cambi.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "platform/DataOle.h"

#include <QSqlError>
#include <QSqlQuery>

int DataCambiEuro()
{
    return DataOle(1999, 1, 1);
}

// A mode other than 1 or 2 lists both kinds of currency. A failed query also gives an empty list,
// so only esito tells it from a table without managed currencies.
QVector<RigaCambio> CaricaValute(int modo, EsitoDb* esito)
{
    QString sql = QStringLiteral("SELECT Codice, Descrizione FROM %1 WHERE GesCmb > 0").arg(gDbOperativo.t("TabNazioni"));
    if (modo == 1)
        sql += QStringLiteral(" AND TipoNaz = 'S'");
    else if (modo == 2)
        sql += QStringLiteral(" AND TipoNaz = 'N'");
    sql += QStringLiteral(" ORDER BY GesCmb, Codice");
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, {}, &e);
    QVector<RigaCambio> righe;
    while (e.ok && q.next())
        righe.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), QString(), QString()});
    if (esito) *esito = e;
    return righe;
}

EsitoDb RiempiCambi(QVector<RigaCambio>& righe, int data)
{
    QSqlQuery& q = Workspace::predefinito().preparata(
        QStringLiteral("SELECT CmbData, CmbValore FROM %1 WHERE CmbMoneta = ? AND CmbData <= ? "
                       "ORDER BY CmbData DESC LIMIT 1")
            .arg(gDbOperativo.t("TabCambi")));
    for (RigaCambio& r : righe) {
        LegaValori(q, {r.codice, data});
        if (!q.exec()) {
            EsitoDb e;
            e.ok = false;
            e.errore = q.lastError().text();
            q.finish();
            return e;
        }
        if (q.next()) {
            r.rapporto = FormattaNumero(q.value(1).toDouble(), kFormatoCambio);
            // For day 10, a rate stored on day 10 gets a blank state, while one found on day 8 is
            // shown with N.
            r.stato = q.value(0).toInt() == data ? QStringLiteral(" ") : QStringLiteral("N");
        } else {
            r.rapporto = QStringLiteral("0");
            r.stato = QStringLiteral("N");
        }
        // The prepared statement is reused for the next currency, so its result is released first.
        q.finish();
    }
    return {};
}

EsitoDb SalvaCambi(const QVector<RigaCambio>& righe, int data)
{
    // Every text is read first, so a wrong one leaves the table untouched.
    QVector<double> valori;
    for (const RigaCambio& r : righe) {
        double v = 0;
        if (!TestoNumerico(r.rapporto, &v)) {
            EsitoDb e;
            e.ok = false;
            e.errore = QStringLiteral("RAPPORTO NON NUMERICO PER ") + r.codice + QStringLiteral(": ") + r.rapporto.trimmed();
            return e;
        }
        valori.append(v);
    }
    const QString t = gDbOperativo.t("TabCambi");
    return InTransazione([&]() {
        EsitoDb e;
        for (int i = 0; i < righe.size() && e; ++i) {
            const QString& codice = righe[i].codice;
            // stato is not looked at: a rate carried from an earlier day and saved unchanged gets
            // a row of its own for this date.
            if (valori[i] > 0) {
                e = ScriviPrezzi(ToccoPrezzi::Monete({codice}),
                                 QStringLiteral("UPDATE %1 SET CmbValore = ? WHERE CmbMoneta = ? AND CmbData = ?").arg(t),
                                 {valori[i], codice, data});
                // No row touched by the update means the currency has none for this date yet, so
                // it is inserted.
                if (e && e.righe == 0)
                    e = ScriviPrezzi(ToccoPrezzi::Monete({codice}),
                                     QStringLiteral("INSERT INTO %1 (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)").arg(t),
                                     {codice, data, valori[i]});
            } else {
                e = ScriviPrezzi(ToccoPrezzi::Monete({codice}),
                                 QStringLiteral("DELETE FROM %1 WHERE CmbMoneta = ? AND CmbData = ?").arg(t), {codice, data});
            }
        }
        return e;
    });
}

// Positions outside the list are ignored. Moving 0 to 2 in A B C D gives B C A D.
void SpostaRiga(QVector<RigaCambio>& righe, int da, int a)
{
    if (da < 0 || da >= righe.size() || a < 0 || a >= righe.size() || da == a) return;
    righe.move(da, a);
}

EsitoDb SalvaOrdineValute(const QStringList& codici)
{
    const QString t = gDbOperativo.t("TabNazioni");
    return InTransazione([&]() {
        EsitoDb e;
        for (int i = 0; i < codici.size() && e; ++i)
            e = gDbOperativo.Execute(QStringLiteral("UPDATE %1 SET GesCmb = ? WHERE Codice = ?").arg(t), {i + 1, codici[i]});
        return e;
    });
}
