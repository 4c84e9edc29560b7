/*
 * Writes a client's record, copies a stored client to the card's print table and marks a month's
 * appointments as deleted. SalvaCliente opens a transaction, checks whether the code is taken,
 * picks the code to use, lets scrivi insert or update, and commits. Its message boxes come only
 * after the commit or rollback. The column names and the values live in two parallel lists that
 * both kinds of write share.
 */
#include "clients/SalvaCliente.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Schema.h"
#include "app/Stampe.h"
#include "platform/Messaggi.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// A trimmed text as the save writes it: one blank when blank.
QString pulito(const QString& t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

bool esisteCliente(qint32 codice, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT 1 FROM dati.Clienti WHERE CliCodice = ?"), {codice}, &e);
    if (esito) *esito = e;
    // False means either no such client or a failed query, so callers must check esito before they
    // act on the answer.
    return e && q.next();
}

const QStringList& colonneScritte()
{
    // The names pair by position with the 30 values of valoriScritti: a column added, dropped or
    // moved here needs the same change there, or values land in the wrong columns. CliCodice is
    // absent because scrivi binds it itself.
    static const QStringList c{
        "CliRagsoc",     "CliRagsocEstesa", "CliIndirizzo",    "CliLocalita",    "CliTelefono",  "CliTelefono1",
        "CliTelefono2",  "CliTelefono3",    "CliPartitaIva",   "CliCodiceFiscale", "CliDocumento", "CliDocRilascA",
        "CliCap",        "CliProvincia",    "CliNazione",      "CliAgevolazione", "CliSesso",     "CliNatoA",
        "CliDocumTipo",  "CliDocRilascIl",  "CliContoCo",      "CliVisite",      "CliOraVisita", "CliCategoria",
        "CliRischio",    "CliUltimaVisita", "CliNatoIl",       "CliRischioData", "CliNote",      "CliEta"};
    return c;
}

QVariantList valoriScritti(const RecordCliente& c)
{
    return {pulito(c.CliRagsoc),       pulito(c.CliRagsocEstesa),  pulito(c.CliIndirizzo),  pulito(c.CliLocalita),
            pulito(c.CliTelefono),     pulito(c.CliTelefono1),     pulito(c.CliTelefono2),  pulito(c.CliTelefono3),
            pulito(c.CliPartitaIva),   pulito(c.CliCodiceFiscale), pulito(c.CliDocumento),  pulito(c.CliDocRilascA),
            c.CliCap.testo(),          c.CliProvincia.testo(),     c.CliNazione.testo(),    c.CliAgevolazione.testo(),
            c.CliSesso.testo(),        c.CliNatoA.testo(),         c.CliDocumTipo.testo(),  c.CliDocRilascIl.testo(),
            c.CliContoCo.testo(),      c.CliVisite.testo(),        c.CliOraVisita.testo(),  c.CliCategoria.testo(),
            c.CliRischio.testo(),      c.CliUltimaVisita,          c.CliNatoIl,             c.CliRischioData,
            c.CliNote,                 int(c.CliEta)};
}

EsitoDb scrivi(qint32 codice, const RecordCliente& c, bool aggiungi)
{
    const QStringList& col = colonneScritte();
    QVariantList valori = valoriScritti(c);
    QString sql;
    if (aggiungi) {
        // The code comes first in both lists: one "?" for it and one for each of the 30 columns,
        // 31 in all, hence the prepend below.
        sql = QStringLiteral("INSERT INTO dati.Clienti (CliCodice, ") + col.join(QStringLiteral(", ")) +
              QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(col.size()) + QLatin1Char(')');
        valori.prepend(codice);
    } else {
        // The separator carries the " = ?" of every name but the last, which gets its own from the
        // tail. The code is the last placeholder, so it is appended to the values instead of
        // prepended.
        sql = QStringLiteral("UPDATE dati.Clienti SET ") + col.join(QStringLiteral(" = ?, ")) +
              QStringLiteral(" = ? WHERE CliCodice = ?");
        valori << codice;
    }
    EsitoDb e = gDbOperativo.Execute(sql, valori);
    // Runs only after a successful write, and within the caller's transaction, so the ClientiNew
    // row goes only if the client is really stored. Having no such row is not an error.
    if (e) e = gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.ClientiNew WHERE CliCodice = ?"), {codice});
    return e;
}

} // namespace

EsitoSalvataggioCliente SalvaCliente(qint32 codice, const RecordCliente& c, bool nuovo, SeCodiceOccupato occupato)
{
    EsitoSalvataggioCliente r;
    r.codice = codice;
    // Opened before the code is checked, so that the check and the write belong to the same
    // transaction.
    Transazione t;
    // The level ends before the message, so that no lock is held while the box is open.
    auto errore = [&](const EsitoDb& e) {
        t.rollback();
        r.stato = StatoSalvataggio::Errore;
        r.db = e;
        gRisposta = int(MsgBox(QStringLiteral("Errore in scrittura: operazione impossibile\n") + e.errore, MbPulsanti::Ok,
                               MbIcona::Critica, TitoloErrore(e.numero)));
        return r;
    };

    if (!t.ok()) return errore(t.esitoInizio());
    EsitoDb e;
    const bool esiste = esisteCliente(codice, &e);
    if (!e) return errore(e);

    r.stato = StatoSalvataggio::Salvato;
    if (nuovo && esiste) {
        // With Rifiuta the next code stays 0, which makes libero false and leads to the refusal
        // below. With ProssimoLibero the proposed code is looked up once more before it is used.
        const qint32 prossimo = occupato == SeCodiceOccupato::ProssimoLibero ? ProssimoCodiceCliente(&e) : 0;
        if (!e) return errore(e);
        const bool libero = prossimo > 0 && !esisteCliente(prossimo, &e);
        if (!e) return errore(e);
        if (!libero) {
            t.rollback();
            r.stato = StatoSalvataggio::CodiceOccupato;
            gRisposta = int(MsgBox(QStringLiteral("IL CODICE ") + QString::number(codice) +
                                       QStringLiteral(" E' GIA' UTILIZZATO DA UN ALTRO CLIENTE\nCLIENTE NON INSERITO"),
                                   MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE"))));
            return r;
        }
        r.stato = StatoSalvataggio::CodiceCambiato;
        r.codice = prossimo;
    }
    // A changed code must be inserted although esiste is true, since esiste speaks of the code
    // first asked for. Without nuovo, a code that has no row is inserted too, not refused.
    e = scrivi(r.codice, c, !esiste || r.stato == StatoSalvataggio::CodiceCambiato);
    // A failed commit is handled like a failed write: errore replaces the Salvato or
    // CodiceCambiato set earlier, so the caller never sees success for a record that was not
    // stored.
    if (e) e = t.commit();
    if (!e) return errore(e);
    if (r.stato == StatoSalvataggio::CodiceCambiato)
        gRisposta = int(MsgBox(QStringLiteral("IL CODICE ") + QString::number(codice) +
                                   QStringLiteral(" E' GIA' UTILIZZATO DA UN ALTRO CLIENTE\nIL CLIENTE E' STATO INSERITO"
                                                  " CON IL CODICE ") +
                                   QString::number(r.codice),
                               MbPulsanti::Ok, MbIcona::Informazione, TitoloMessaggio(QStringLiteral(" -INSERIMENTO"))));
    return r;
}

bool RiempiSchedaCliente(qint32 codice)
{
    QStringList colonne;
    for (const QString& def : DefinizioneTabella(QStringLiteral("PrtClienti"), DbSchema::Lavoro).colonne) {
        const QString nome = def.section(QLatin1Char(' '), 0, 0);
        // Asks the database itself which columns Clienti has, so a print column without a
        // counterpart is left out of both halves of the INSERT.
        if (gDbOperativo.EsisteCampo(QStringLiteral("Clienti"), nome)) colonne << nome;
    }
    const QString lista = colonne.join(QStringLiteral(", "));
    return RiempiTabelleStampaDaSelect({QStringLiteral("PrtClienti")},
                                       {QStringLiteral("INSERT INTO main.PrtClienti (") + lista +
                                        QStringLiteral(") SELECT ") + lista +
                                        QStringLiteral(" FROM dati.Clienti WHERE CliCodice = ?")},
                                       {{codice}});
}

// Day 45000 is 15/03/2023, so it matches month 3; a time such as 45000.5 stays on the same day.
// Rows with a NULL or empty ApAzione fail the test and stay as they are, and the rows are marked,
// not removed.
EsitoDb CancellaVisiteMese(qint32 cliente, int mese)
{
    // ApData is a day number of the OLE serial (day 0 = 30/12/1899), possibly with a time.
    return gDbVisite.Execute(
        QStringLiteral("UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE ApCliente = ? AND ApAzione > ''"
                       " AND CAST(strftime('%m', julianday('1899-12-30') + ApData) AS INTEGER) = ?"),
        {cliente, mese});
}
