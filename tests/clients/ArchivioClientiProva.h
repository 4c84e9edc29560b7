#pragma once
// Small fixtures for the client save, deletion and group tests: clients, mandates with their
// holders, movements, PAC lines and coupons, group rows, and a picture of the tables touched.

#include "app/Archivi.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace prova {

inline void esegui(const QString& sql, const QVariantList& v = {})
{
    const EsitoDb r = gDbOperativo.Execute(sql, v);
    ASSERT_TRUE(r.ok) << sql.toStdString() << ": " << r.errore.toStdString();
}

inline void cliente(qint32 codice, const QString& nome, const QString& gruppo = QStringLiteral(" "),
                    const QString& localita = QString(), const QString& indirizzo = QString())
{
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliLocalita, CliIndirizzo)"
           " VALUES (?, ?, ?, ?, ?)",
           {codice, nome, gruppo, localita, indirizzo});
}

// A mandate held by the clients given, with n movements, a PAC line and a coupon.
inline void mandato(const QString& codice, const QList<qint32>& titolari, int movimenti)
{
    static int progressivo = 0;
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, 'P1')", {codice});
    for (qint32 t : titolari)
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)", {codice, t});
    for (int i = 0; i < movimenti; ++i)
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovImporto) VALUES (?, ?, 40000, 100)",
               {++progressivo, codice});
    esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo) VALUES (?, 1, 1)", {codice});
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto) VALUES (?, 40000, 5)", {codice});
}

inline void squadra(int gruppo, const QList<qint32>& membri)
{
    for (qint32 m : membri) {
        esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (?, ?)", {gruppo, m});
        esegui("UPDATE dati.Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ?", {QString::number(gruppo), m});
    }
}

inline int conta(const QString& sql, const QVariantList& v = {})
{
    return gDbOperativo.Valore(sql, v, -1).toInt();
}

inline QString gruppoScritto(qint32 cliente)
{
    return gDbOperativo.Valore("SELECT CliRagsocEstesa FROM dati.Clienti WHERE CliCodice = ?", {cliente}).toString();
}

inline int gruppoDi(qint32 cliente)
{
    return gDbOperativo.Valore("SELECT Squadra FROM dati.Squadre WHERE Cliente = ?", {cliente}, -1).toInt();
}

// Every row of the tables a client deletion may touch, as text, in a fixed order.
inline QStringList fotografia()
{
    QStringList r;
    for (const char* t : {"Clienti", "ClientiNew", "Squadre", "Cointestatari", "Mandati", "Movimenti", "MandatiPac",
                          "Cedole"}) {
        QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT * FROM dati.%1 ORDER BY rowid").arg(t));
        while (q.next()) {
            QStringList campi{QString::fromLatin1(t)};
            for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
            r << campi.join('|');
        }
    }
    return r;
}

} // namespace prova
