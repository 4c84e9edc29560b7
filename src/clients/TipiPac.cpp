/*
 * Loads, stores and deletes the rows of TabTipiPac for a grid, and counts or deletes the
 * MandatiPac lines that refer to them. The grid row is followed by its rowid, so its code can be
 * edited or left empty without losing the row.
 */
#include "clients/TipiPac.h"

#include "app/Archivi.h"
#include "app/Utilita.h"

#include <QSqlQuery>

QList<TipoPac> CaricaTipiPac(EsitoDb* esito)
{
    QList<TipoPac> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT rowid, Codice, Descrizione FROM dati.TabTipiPac ORDER BY Codice, rowid"), {}, &e);
    if (e.ok) {
        while (q.next()) {
            TipoPac t;
            t.rowid = q.value(0).toLongLong();
            // An empty code stays null, because toInt would turn it into 0.
            t.codice = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt());
            t.descrizione = q.value(2).toString();
            r << t;
        }
    }
    if (esito) *esito = e;
    return r;
}

EsitoDb SalvaTipoPac(TipoPac& tipo)
{
    const QString descrizione = TagliaTesto(tipo.descrizione, kLungDescrizionePac);
    // Written back even if the save then fails, so the caller's row shows the text as cut.
    tipo.descrizione = descrizione;
    const QVariant codice = tipo.codice.isNull() ? QVariant() : QVariant(tipo.codice.toInt());
    if (tipo.rowid == 0) {
        EsitoDb r = gDbOperativo.Execute(
            QStringLiteral("INSERT INTO dati.TabTipiPac (Codice, Descrizione) VALUES (?, ?)"), {codice, descrizione});
        // Set only on success: after a failed insert rowid is still 0, so the next attempt inserts
        // again.
        if (r.ok) tipo.rowid = r.ultimoId.toLongLong();
        return r;
    }
    return gDbOperativo.Execute(QStringLiteral("UPDATE dati.TabTipiPac SET Codice = ?, Descrizione = ? WHERE rowid = ?"),
                                {codice, descrizione, tipo.rowid});
}

EsitoDb EliminaTipoPac(qint64 rowid)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.TabTipiPac WHERE rowid = ?"), {rowid});
}

int ContaPacDelTipo(int codice)
{
    return gDbOperativo.Valore(QStringLiteral("SELECT count(*) FROM dati.MandatiPac WHERE PacTipo = ?"), {codice}, 0)
        .toInt();
}

EsitoDb EliminaPacDelTipo(int codice)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.MandatiPac WHERE PacTipo = ?"), {codice});
}

EsitoDb EliminaTipoPacConPrelievi(qint64 rowid, int codice)
{
    return InTransazione([&]() {
        // If deleting the lines fails, the type is not tried and the failure is returned to the
        // transaction.
        EsitoDb r = EliminaPacDelTipo(codice);
        if (r) r = EliminaTipoPac(rowid);
        return r;
    });
}

QString DomandaTipoUtilizzato(const QString& descrizione)
{
    return QStringLiteral("TIPOLOGIA CON PRELIEVI PERIODICI  '") + descrizione +
           QStringLiteral("'\nCANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?");
}
