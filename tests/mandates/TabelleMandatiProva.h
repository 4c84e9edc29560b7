#pragma once
// Helpers of the mandate tests: statements on the main database, and a table's rows as texts so
// that a test can compare a table with what it held before.

#include "app/Archivi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace provamandati {

inline void esegui(const QString& sql)
{
    const EsitoDb r = gDbOperativo.Execute(sql);
    ASSERT_TRUE(r.ok) << r.errore.toStdString() << " " << sql.toStdString();
}

inline QVariant valore(const QString& sql)
{
    return gDbOperativo.Valore(sql);
}

inline int conta(const QString& sql)
{
    return valore(sql).toInt();
}

// Every row of the main database's table, its fields joined by "|", in the order of the first
// two fields.
inline QStringList righe(const QString& tabella)
{
    QStringList r;
    QSqlQuery q =
        gDbOperativo.Query(QStringLiteral("SELECT * FROM dati.") + tabella + QStringLiteral(" ORDER BY 1, 2"));
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i)
            c << q.value(i).toString();
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

inline void passi(int n = 3)
{
    for (int i = 0; i < n; ++i)
        QApplication::processEvents();
}

} // namespace provamandati
