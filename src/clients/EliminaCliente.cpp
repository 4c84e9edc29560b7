/*
 * Deletes a client with its dependent rows, and lists beforehand the mandates it holds.
 * EliminaCliente opens a transaction, runs a fixed sequence of deletions, takes the client out of
 * its group and commits. The first failure ends the sequence and is kept with the step it belongs
 * to; without the commit nothing already deleted stays deleted. The message functions turn that
 * step and the database error into text for the user.
 */
#include "clients/EliminaCliente.h"

#include "app/Archivi.h"
#include "clients/Gruppi.h"
#include "platform/Messaggi.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// The client's mandates that no other client holds.
const QString kSoloDelCliente = QStringLiteral(
    "SELECT c.CoMandato FROM dati.Cointestatari c WHERE c.CoCliente = ?"
    " AND NOT EXISTS (SELECT 1 FROM dati.Cointestatari o WHERE o.CoMandato = c.CoMandato AND o.CoCliente <> ?)");

} // namespace

// The first bound value looks for holders other than the client, the second selects the client's
// own rows. The movements counted are all those of the mandate, whoever else holds it.
QList<MandatoDelCliente> MandatiDelCliente(qint32 cliente, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT c.CoMandato,"
                       " (SELECT COUNT(*) FROM dati.Movimenti m WHERE m.MovMandato = c.CoMandato),"
                       " EXISTS (SELECT 1 FROM dati.Cointestatari o WHERE o.CoMandato = c.CoMandato AND o.CoCliente <> ?)"
                       " FROM dati.Cointestatari c WHERE c.CoCliente = ?"),
        {cliente, cliente}, &e);
    QList<MandatoDelCliente> r;
    while (e && q.next())
        r << MandatoDelCliente{q.value(0).toString().trimmed(), q.value(1).toInt(), q.value(2).toInt() != 0};
    if (esito) *esito = e;
    // The order is that of the displayed text, not numeric: "10 = 3" comes before "9 = 1".
    std::sort(r.begin(), r.end(), [](const MandatoDelCliente& a, const MandatoDelCliente& b) {
        return VoceMandatoCliente(a) < VoceMandatoCliente(b);
    });
    return r;
}

QString VoceMandatoCliente(const MandatoDelCliente& m)
{
    // With no movements the entry ends after the equals sign, as in "A1 = ".
    return m.mandato + QStringLiteral(" = ") + (m.movimenti > 0 ? QString::number(m.movimenti) : QString());
}

EsitoEliminazione EliminaCliente(qint32 cliente)
{
    EsitoEliminazione r;
    Transazione t;
    r.db = t.esitoInizio();
    if (!r.db) {
        // A transaction that could not be opened is reported under the first step, so the failure
        // still has a text.
        r.passo = PassoEliminazione::Movimenti;
        return r;
    }
    // Fills the two placeholders of kSoloDelCliente: the holder, and the client that other holders
    // must differ from.
    const QVariantList due{cliente, cliente};
    struct Passo {
        PassoEliminazione passo;
        QString sql;
        QVariantList valori;
    };
    // If client 7 holds A alone and B together with client 9, the first four statements remove the
    // rows of A, and B loses just the holder row of client 7.
    const QList<Passo> passi{
        {PassoEliminazione::Movimenti,
         QStringLiteral("DELETE FROM dati.Movimenti WHERE MovMandato IN (") + kSoloDelCliente + QLatin1Char(')'), due},
        {PassoEliminazione::Mandati,
         QStringLiteral("DELETE FROM dati.MandatiPac WHERE PacMandato IN (") + kSoloDelCliente + QLatin1Char(')'), due},
        {PassoEliminazione::Mandati,
         QStringLiteral("DELETE FROM dati.Cedole WHERE CeMandato IN (") + kSoloDelCliente + QLatin1Char(')'), due},
        {PassoEliminazione::Mandati,
         QStringLiteral("DELETE FROM dati.Mandati WHERE ManMandato IN (") + kSoloDelCliente + QLatin1Char(')'), due},
        // The holder rows go last: the steps above find the mandates through them.
        {PassoEliminazione::Cointestatari, QStringLiteral("DELETE FROM dati.Cointestatari WHERE CoCliente = ?"),
         {cliente}},
        {PassoEliminazione::Cliente, QStringLiteral("DELETE FROM dati.Clienti WHERE CliCodice = ?"), {cliente}},
        {PassoEliminazione::Cliente, QStringLiteral("DELETE FROM dati.ClientiNew WHERE CliCodice = ?"), {cliente}},
    };
    for (const Passo& p : passi) {
        r.db = gDbOperativo.Execute(p.sql, p.valori);
        if (!r.db) {
            r.passo = p.passo;
            break;
        }
    }
    if (r.db) {
        // Runs inside the transaction already open, so a failure here also undoes the deletions
        // above. The client's row is gone by now: the update that blanks its group number matches
        // no row, which SQL does not treat as an error.
        r.db = TogliDalGruppo(cliente);
        if (!r.db) r.passo = PassoEliminazione::Gruppo;
    }
    if (r.db) {
        r.db = t.commit();
        // A failed commit has no step of its own and is reported as the client's.
        if (!r.db) r.passo = PassoEliminazione::Cliente;
    }
    return r;
}

QString MessaggioErroreEliminazione(const EsitoEliminazione& e)
{
    QString testo;
    // Nessuno shares the client's text, so testo is filled for every value of the enumeration.
    switch (e.passo) {
    case PassoEliminazione::Movimenti: testo = QStringLiteral("Errore in cancellazione dei Movimenti"); break;
    case PassoEliminazione::Mandati: testo = QStringLiteral("Errore in cancellazione dei Mandati"); break;
    case PassoEliminazione::Cointestatari: testo = QStringLiteral("Errore in cancellazione dei Cointestatari"); break;
    case PassoEliminazione::Gruppo: testo = QStringLiteral("Errore in cancellazione del Gruppo"); break;
    case PassoEliminazione::Cliente:
    case PassoEliminazione::Nessuno: testo = QStringLiteral("Errore in cancellazione del Cliente"); break;
    }
    return testo + QLatin1Char('\n') + QString::number(e.db.numero) + QStringLiteral(": ") + e.db.errore;
}

void MostraErroreEliminazione(const EsitoEliminazione& e)
{
    MsgBox(MessaggioErroreEliminazione(e), MbPulsanti::Ok, MbIcona::Critica, QStringLiteral("ERRORE CANCELLAZIONE"));
}
