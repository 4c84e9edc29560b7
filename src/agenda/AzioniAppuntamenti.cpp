/*
 * Finds one row of Appuntamenti by client, moment and reason and changes it, with each change made
 * inside InTransazione. The writes begin with trova, which turns a key into a rowid; the updates
 * and the delete then address that rowid. Deleting an appointment or a template only sets ApDelete
 * to 'S', and since the lookup ignores that flag, a later save of the same key takes the old row
 * up again. The panel's save depends on its order: the row of the new key is written first, then
 * the template or former appointment is looked up and marked or removed.
 */
#include "agenda/AzioniAppuntamenti.h"

#include "agenda/Interventi.h"
#include "agenda/LetturaAgenda.h"
#include "app/Archivi.h"

#include <QSqlQuery>

#include <cmath>

namespace {

// Half a second of a day: two computations of one moment never differ by that much.
constexpr double kTolleranzaMomento = 0.5 / 86400.0;

// The row of a key, deleted rows included (a writer revives them); a blank reason matches a
// blank reason however it was stored.
const QString kSqlTrova = QStringLiteral(
    "SELECT rowid FROM visite.Appuntamenti WHERE ApCliente = ? AND ApData BETWEEN ? AND ? "
    "AND TRIM(ApAzione) = TRIM(?) COLLATE NOCASE ORDER BY ApData LIMIT 1");

// Callers test the outcome before isValid(): a failed read taken for an absent key would make a
// save insert a second row.
QVariant trova(const ChiaveAppuntamento& k, EsitoDb* esito)
{
    return PrimoValoreAgenda(kSqlTrova, {k.cliente, k.data - kTolleranzaMomento, k.data + kTolleranzaMomento, k.azione},
                             esito);
}

// One change on the row of a key, in one transaction; righe 0 when there is no such row.
EsitoDb suRiga(const ChiaveAppuntamento& k, const QString& sql, const QVariantList& valori)
{
    return InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        const QVariant id = trova(k, &e);
        if (!e || !id.isValid()) return e;
        QVariantList v = valori;
        // The rowid is bound last, so the statement passed in must end with the rowid placeholder
        // and valori must fill the ones before it.
        v << id;
        return gDbVisite.Execute(sql, v);
    });
}

QString azione(const QString& a) { return a.trimmed().isEmpty() ? QStringLiteral(" ") : a.trimmed(); }

// The in-memory twin of the match in kSqlTrova. The two must change together, or a save could
// treat as moved a row that trova still finds under the new key.
bool stessaChiave(const ChiaveAppuntamento& a, const ChiaveAppuntamento& b)
{
    return a.cliente == b.cliente && std::fabs(a.data - b.data) <= kTolleranzaMomento &&
           a.azione.trimmed().compare(b.azione.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool AppuntamentiDisponibili(EsitoDb* esito)
{
    // Prepared afresh each time: a Retry after a failure must really read again.
    EsitoDb e;
    // Naming the columns makes the read fail when one of them is missing, while an empty table
    // still passes because just the outcome is looked at.
    gDbVisite.Query(QStringLiteral("SELECT ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAnno "
                                   "FROM visite.Appuntamenti LIMIT 1"),
                    {}, &e);
    if (esito) *esito = e;
    return e.ok;
}

EsitoDb CancellaAppuntamento(const ChiaveAppuntamento& k)
{
    return suRiga(k, QStringLiteral("UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE rowid = ?"), {});
}

EsitoDb CancellaAssistenza(qint32 cliente, int mese, const QString& azione)
{
    // A template date of 0 means the month has none: the default outcome goes back and the table
    // is not touched.
    if (DataModelloMese(mese) == 0) return {};
    return CancellaAppuntamento({cliente, double(DataModelloMese(mese)), azione});
}

QString CausaAppuntamento(const ChiaveAppuntamento& k, EsitoDb* esito)
{
    const QVariant id = trova(k, esito);
    if (!id.isValid()) return {};
    // A row with a blank cause gives the same empty text as a missing row.
    return PrimoValoreAgenda(QStringLiteral("SELECT ApCausa FROM visite.Appuntamenti WHERE rowid = ?"), {id}, esito)
        .toString()
        .trimmed();
}

EsitoSalvataggioAppuntamento SalvaAppuntamentoElenco(const SalvataggioAppuntamento& s)
{
    EsitoSalvataggioAppuntamento r;
    ChiaveAppuntamento nuova = s.chiave;
    nuova.azione = azione(nuova.azione);
    const QString note = s.note.trimmed();
    const QString causa = s.causa.trimmed();
    r.esito = InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        const QVariant id = trova(nuova, &e);
        if (!e) return e;
        if (id.isValid()) {
            // The key columns stay as stored, since the row already matched them; ApDelete 'N' is
            // what brings a deleted row back.
            e = gDbVisite.Execute(QStringLiteral("UPDATE visite.Appuntamenti SET ApNote = ?, ApStato = ?, ApCausa = ?, "
                                                 "ApDelete = 'N', ApAnno = 0 WHERE rowid = ?"),
                                  {note, s.stato, causa, id});
        } else {
            r.aggiunto = true;
            e = gDbVisite.Execute(QStringLiteral("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, "
                                                 "ApStato, ApCausa, ApDelete, ApAllarm, ApAnno) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, 'N', 0, 0)"),
                                  {nuova.cliente, nuova.data, nuova.azione, note, s.stato, causa});
        }
        if (!e) return e;
        if (s.origine == OrigineAppuntamento::Nuovo) return e;
        // The former row is looked up after the new one is written, so with an unchanged key this
        // finds the row just saved and the year mark replaces its 0.
        ChiaveAppuntamento vecchia = s.riga;
        if (s.origine == OrigineAppuntamento::Modello) vecchia.data = DataModelloMese(s.mese);
        if (s.origine == OrigineAppuntamento::Modello && vecchia.data == 0) return e;
        const QVariant idVecchia = trova(vecchia, &e);
        if (!e || !idVecchia.isValid()) return e;
        // A template is kept and marked, as it serves again in other years. An appointment moved
        // from 45000.375 to 45000.5 differs by 0.125, well over the tolerance, so it goes on to
        // the delete.
        if (s.origine == OrigineAppuntamento::Modello || stessaChiave(vecchia, nuova))
            return gDbVisite.Execute(QStringLiteral("UPDATE visite.Appuntamenti SET ApAnno = ? WHERE rowid = ?"),
                                     {s.anno, idVecchia});
        // The appointment moved to another client, moment or reason: the old row goes.
        return gDbVisite.Execute(QStringLiteral("DELETE FROM visite.Appuntamenti WHERE rowid = ?"), {idVecchia});
    });
    return r;
}
