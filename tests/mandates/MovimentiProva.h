#pragma once
// Small helpers of the movement tests: dates, statements on the main database, and the rows of
// a table as text to compare before and after.

#include "app/Archivi.h"
#include "mandates/SalvaMovimento.h"
#include "platform/DataOle.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace provamov {

inline int d(int a, int m, int g)
{
    return DataOle(a, m, g);
}

inline void esegui(const QString& sql, const QVariantList& v = {})
{
    const EsitoDb r = gDbOperativo.Execute(sql, v);
    ASSERT_TRUE(r.ok) << sql.toStdString() << ": " << r.errore.toStdString();
}

inline QVariant valore(const QString& sql, const QVariantList& v = {})
{
    return gDbOperativo.Valore(sql, v);
}

inline int conta(const QString& sql, const QVariantList& v = {})
{
    return gDbOperativo.Valore(sql, v, -1).toInt();
}

// A payment of 10,000.00 euro (100 units at 100) on 01/01/2008 on mandate "TIT" (product BTP,
// modality "02"), shown with client 7.
inline MovimentoDaSalvare versamentoTit(bool extra)
{
    MovimentoDaSalvare m;
    m.mandato = "TIT";
    m.prodotto = "BTP";
    m.causale = "VER";
    m.modalita = "02";
    m.data = d(2008, 1, 1);
    m.quote = 100;
    m.monetaImporto = "EUR";
    m.importoMon = 10000;
    m.monetaIndice = "EUR";
    m.indiceMon = 100;
    m.cambioIndice = 1;
    m.extra = extra;
    m.cliente = 7;
    return m;
}

// Every row of the tables of the main database, each as "table|field|field...", in rowid order.
inline QStringList righe(std::initializer_list<const char*> tabelle)
{
    QStringList r;
    for (const char* t : tabelle) {
        QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT * FROM dati.%1 ORDER BY rowid").arg(t));
        while (q.next()) {
            QStringList campi{QString::fromLatin1(t)};
            for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
            r << campi.join('|');
        }
    }
    return r;
}

// A value of the work database.
inline QVariant lavoro(const QString& sql, const QVariantList& v = {})
{
    return gDbLavoro.Valore(sql, v);
}

// Every row of the working table MovCliente, each as "field|field...", in code order.
inline QStringList righeLavoro()
{
    QStringList r;
    QSqlQuery q = gDbLavoro.Query(QStringLiteral("SELECT * FROM main.MovCliente ORDER BY MovCodice"));
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
        r << campi.join('|');
    }
    return r;
}

} // namespace provamov
