#pragma once
// The reads of the agenda's logic modules: a prepared select run with bound values, its first
// failure noted in the caller's EsitoDb.

#include "platform/Database.h"

#include <QSqlQuery>
#include <QVariant>

// Notes the query's error in esito, unless esito already holds a failure (the first one counts).
void AnnotaErroreAgenda(EsitoDb* esito, const QSqlQuery& q);
// Binds the values and runs the prepared query; false (with the error noted) when it failed.
bool EseguiLetturaAgenda(QSqlQuery& q, const QVariantList& valori, EsitoDb* esito);
// The first column of the first row of a statement prepared once and reused; invalid when none.
QVariant PrimoValoreAgenda(const QString& sql, const QVariantList& valori, EsitoDb* esito);
