/*
 * Runs prepared reads and records the first failure, so one EsitoDb can be passed through several
 * reads and tested once at the end.
 */
#include "agenda/LetturaAgenda.h"

#include <QSqlError>

void AnnotaErroreAgenda(EsitoDb* esito, const QSqlQuery& q)
{
    if (!esito || !esito->ok) return;
    esito->ok = false;
    esito->errore = q.lastError().text();
    esito->numero = q.lastError().nativeErrorCode().toInt();
}

bool EseguiLetturaAgenda(QSqlQuery& q, const QVariantList& valori, EsitoDb* esito)
{
    LegaValori(q, valori);
    if (q.exec()) return true;
    AnnotaErroreAgenda(esito, q);
    return false;
}

QVariant PrimoValoreAgenda(const QString& sql, const QVariantList& valori, EsitoDb* esito)
{
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    QVariant r;
    if (EseguiLetturaAgenda(q, valori, esito) && q.next()) r = q.value(0);
    // The statement is kept for reuse, so its result is released here.
    q.finish();
    return r;
}
