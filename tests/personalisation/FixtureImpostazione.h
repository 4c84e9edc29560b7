#pragma once
// The per-client setting's work table and stored targets for the tests of its writes: rows of
// WkPersPortafoglio written by hand and a client's PersPortafoglio rows read back as texts.

#include "FixturePersonalizzazione.h"

#include "personalisation/ImpostazionePortafoglio.h"

struct ImpostazioneTest : PersonalizzazioneTest {
    const int oggi = dt(2025, 3, 14);

    // A row of the setting's work table: the key, then its nine stored targets in the order
    // alcMin, alcMax, prfMin, prfMax, rendim, varian, varInf, varSup, adegua.
    void lavoroRiga(const QString& chiave, const QString& gruppo, const QString& prodotto, QList<double> t,
                    double saldo = 0)
    {
        t.resize(9);
        QVariantList v{chiave, gruppo, prodotto, "DESCR " + prodotto, saldo};
        for (double x : t) v << x;
        EsitoDb e = gDbLavoro.Execute(
            "INSERT INTO main.WkPersPortafoglio (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkSaldo, WkPercAlcMin,"
            " WkPercAlcMax, WkPercPrfMin, WkPercPrfMax, WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup,"
            " WkAdegua, WkColore) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')",
            v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
    }
    // The stored rows of a client as "key|alcMin|...|adegua|data|out", by key.
    QStringList memorizzati(qint32 cliente)
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query(
            "SELECT PpMandato, PpPercAlcMin, PpPercAlcMax, PpPercPrfMin, PpPercPrfMax, PpPercRendim, PpPercVarian,"
            " PpPercVarInf, PpPercVarSup, PpAdegua, PpData, PpOut FROM dati.PersPortafoglio WHERE PpCliente = ?"
            " ORDER BY PpMandato",
            {cliente});
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 12; ++i) c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
};
