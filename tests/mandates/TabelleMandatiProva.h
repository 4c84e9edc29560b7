#pragma once
// Helpers of the mandate tests: statements on the main database, and a table's rows as texts so
// that a test can compare a table with what it held before.

#include "app/Archivi.h"
#include "mandates/Caratteristiche.h"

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

// The three boxes of a date (day, month, year) from box on.
inline void data(CampiMandato& c, int box, int giorno, int mese, int anno)
{
    c.txt[box] = QString::number(giorno);
    c.txt[box + 1] = QString::number(mese);
    c.txt[box + 2] = QString::number(anno);
}

// A security of 1,000 bought on 15/03/2020, 25 every 6 months from 15/09/2020 to 15/03/2022.
inline CampiMandato titolo()
{
    CampiMandato c;
    c.txt[1] = QStringLiteral("0012");
    c.txt[9] = QStringLiteral("6");
    c.periodo = 2;
    data(c, kBoxAcquisto, 15, 3, 2020);
    c.txt[13] = QStringLiteral("1000");
    c.txt[14] = QStringLiteral("5");
    c.txt[15] = QStringLiteral("12,5");
    data(c, kBoxRata, 15, 9, 2020);
    c.txt[19] = QStringLiteral("25");
    c.txt[20] = QStringLiteral("1,5");
    data(c, kBoxScadenza, 15, 3, 2022);
    return c;
}

inline void passi(int n = 3)
{
    for (int i = 0; i < n; ++i)
        QApplication::processEvents();
}

} // namespace provamandati
