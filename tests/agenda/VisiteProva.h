#pragma once
// What the visit tests share: a statement that must succeed and the visits they seed.

#include "app/Archivi.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariantList>

// A file of the source tree (the shipped reports, the golden texts).
inline QByteArray SorgenteProva(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void EseguiProvaVisite(const Database& db, const QString& sql, const QVariantList& v = {})
{
    const EsitoDb e = db.Execute(sql, v);
    ASSERT_TRUE(e.ok) << e.errore.toStdString() << " " << sql.toStdString();
}

// A stored visit with its amounts; its balance date is the day before unless given, percentages
// 1.25 and 2.5.
inline void VisitaProva(int cliente, int data, double versato, double saldo, double tp = 0, double tn = 0, double p = 0,
                        int dataSaldo = -1)
{
    EseguiProvaVisite(gDbVisite,
                      "INSERT INTO visite.VisiteN (VsCliente, VsData, VsVersato, VsTrasferitoP, VsTrasferitoN, VsPrelevato,"
                      " VsSaldo, VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1.25, 2.5,"
                      " 'TUTTO')",
                      {cliente, data, versato, tp, tn, p, saldo, dataSaldo < 0 ? data - 1 : dataSaldo});
}

// A visit as the overview reads it: balance and the two percentages.
inline void VisitaElencoProva(int cliente, int data, double saldo, double ass, double tir)
{
    EseguiProvaVisite(gDbVisite,
                      "INSERT INTO visite.VisiteN (VsCliente, VsData, VsSaldo, VsPercAss, VsPercTir) VALUES (?, ?, ?, ?, ?)",
                      {cliente, data, saldo, ass, tir});
}
