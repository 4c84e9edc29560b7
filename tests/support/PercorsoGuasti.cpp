/*
 * Checks that a write is all or nothing by failing its statements one at a time. PercorriGuasti()
 * takes a snapshot, runs the write under a GuastoIstruzione and compares a second snapshot,
 * raising n until the fault no longer fires. PercorriGuastiConMessaggio() wraps the same walk in
 * two callbacks of its own that add checks on the result and the message box. Each run starts from
 * the state the previous one left, so the write must bear being repeated.
 */
#include "support/PercorsoGuasti.h"

#include "platform/Database.h"
#include "support/GuastoIstruzione.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

// Reads through the workspace's own connection, so changes in a transaction left open show up as
// well. The final sort makes the result independent of the order in which the tables return their
// rows.
QStringList IstantaneaDatabase()
{
    QSqlDatabase c = Workspace::predefinito().connessione();
    QStringList righe;
    QStringList schemi;
    QSqlQuery q(c);
    q.exec(QStringLiteral("PRAGMA database_list"));
    while (q.next())
        if (q.value(1).toString() != QLatin1String("temp")) schemi << q.value(1).toString();
    for (const QString& s : schemi) {
        QSqlQuery t(c);
        t.exec(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
                   .arg(s));
        QStringList tabelle;
        while (t.next()) tabelle << t.value(0).toString();
        for (const QString& tab : tabelle) {
            QSqlQuery r(c);
            // A table that cannot be read adds a line of its own instead of vanishing, so the
            // comparison notices it.
            if (!r.exec(QStringLiteral("SELECT * FROM \"%1\".\"%2\"").arg(s, tab))) {
                righe << s + QLatin1Char('.') + tab + QStringLiteral(" unreadable: ") + r.lastError().text();
                continue;
            }
            while (r.next()) {
                QString riga = s + QLatin1Char('.') + tab;
                for (int i = 0; i < r.record().count(); ++i) {
                    const QVariant v = r.value(i);
                    // The marker keeps NULL apart from an empty string, which would otherwise give
                    // the same text.
                    riga += QLatin1Char('|') + (v.isNull() ? QStringLiteral("<null>") : v.toString());
                }
                righe << riga;
            }
        }
    }
    righe.sort();
    return righe;
}

EsitoPercorsoGuasti PercorriGuasti(const std::function<bool()>& scrivi,
                                   const std::function<void(int n, bool riuscita)>& dopoGuasto, int limite)
{
    EsitoPercorsoGuasti esito;
    for (int n = 1; n <= limite; ++n) {
        const QStringList prima = IstantaneaDatabase();
        bool riuscita = false;
        bool scattato = false;
        int istruzioni = 0;
        QByteArray fallita;
        {
            // The block ends the fault's life before the second snapshot, which queries the same
            // connection; that is why its figures are copied out first.
            GuastoIstruzione guasto(n);
            // The price book's freshness check: when it fails the book is emptied and read
            // again from the files, so the write goes on rightly.
            guasto.nonContare(QByteArrayLiteral(".data_version"));
            // The work file's sync setting around a work-only transaction: it is put back after
            // the commit, which its failure cannot undo (the next transaction puts it back).
            guasto.nonContare(QByteArrayLiteral("PRAGMA main.synchronous"));
            riuscita = scrivi();
            scattato = guasto.scattato();
            istruzioni = guasto.istruzioni();
            fallita = guasto.istruzioneFallita();
        }
        // No fault fired, so this run was the whole write. If it has 5 counted statements, runs 1
        // to 5 fail and n = 6 fires nothing: passi and istruzioni are both 5. The result of this
        // run is not handed to dopoGuasto.
        if (!scattato) {
            esito.istruzioni = istruzioni;
            // The figures of the walk, for the record of what was covered.
            ::testing::Test::RecordProperty("passi", esito.passi);
            std::printf("[ guasti  ] %d failed runs, %d statements in the write\n", esito.passi, istruzioni);
            return esito;
        }
        ++esito.passi;
        SCOPED_TRACE("failed statement " + std::to_string(n) + ": " + fallita.left(200).toStdString());
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0) << "statement " << n << " left a transaction open";
        const QStringList dopo = IstantaneaDatabase();
        if (dopo != prima) {
            QStringList aggiunte, tolte;
            for (const QString& r : dopo)
                if (!prima.contains(r)) aggiunte << r;
            for (const QString& r : prima)
                if (!dopo.contains(r)) tolte << r;
            ADD_FAILURE() << "statement " << n << " failed and the database changed: added "
                          << aggiunte.mid(0, 5).join(QStringLiteral("; ")).toStdString() << " removed "
                          << tolte.mid(0, 5).join(QStringLiteral("; ")).toStdString();
        }
        dopoGuasto(n, riuscita);
        // Only a fatal failure ends the walk early; after an EXPECT failure the next statement is
        // still tried.
        if (::testing::Test::HasFatalFailure()) return esito;
    }
    ADD_FAILURE() << "the write still failed after " << limite << " statements";
    return esito;
}

EsitoPercorsoGuasti PercorriGuastiConMessaggio(RispostaScriptata& risposte, const std::function<bool()>& scrivi,
                                               const std::function<void(int n)>& dopoGuasto, int limite)
{
    int mostrati = 0;
    return PercorriGuasti(
        [&] {
            // Both callbacks share this count by reference: if quanti() is 3 before the run and
            // still 3 after it, the failure was not reported to the user.
            mostrati = risposte.quanti();
            return scrivi();
        },
        [&](int n, bool riuscita) {
            EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done";
            if (risposte.quanti() <= mostrati) {
                ADD_FAILURE() << "statement " << n << " failed without a message";
                return;
            }
            if (dopoGuasto) dopoGuasto(n);
        },
        limite);
}
