/*
 * Maintains the catalogue of interventions in TabAzioni, and assigns its codes to clients (Azioni)
 * and to a client's monthly templates (Appuntamenti). Assignments are edited through the work
 * table WkAzioni: a Prepara function empties and fills it, AggiungiWkAzione and TogliWkAzione
 * change it, and the matching Salva function writes it back. The statements here keep neither
 * client nor month in WkAzioni, so both steps must be given the same ones, and a second Prepara
 * replaces the edit in progress. Deleting a catalogue entry marks its uses with 'S' and keeps
 * their rows.
 */
#include "agenda/Interventi.h"

#include "agenda/LetturaAgenda.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "clients/TabelleCodici.h"
#include "platform/DataOle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// voceDa reads by position, so the statements whose rows it receives must return code, description
// and colour in this order.
const QString kSqlLeggi = QStringLiteral(
    "SELECT TbaCodice, TbaDescrizione, TbaColore FROM visite.TabAzioni WHERE TbaCodice = ?");
// The first code at or after the text: the prefix test is made on the code found.
const QString kSqlDaTesto = QStringLiteral(
    "SELECT TbaCodice FROM visite.TabAzioni WHERE TbaCodice >= ? ORDER BY TbaCodice LIMIT 1");
// The comparison is strict, so a step from an existing code does not return that same code.
const QString kSqlSuccessivo = QStringLiteral(
    "SELECT TbaCodice FROM visite.TabAzioni WHERE TbaCodice > ? ORDER BY TbaCodice LIMIT 1");
const QString kSqlPrecedente = QStringLiteral(
    "SELECT TbaCodice FROM visite.TabAzioni WHERE TbaCodice < ? ORDER BY TbaCodice DESC LIMIT 1");
const QString kSqlConta = QStringLiteral("SELECT COUNT(*) FROM visite.TabAzioni");
// The code is the last parameter here and the first in the INSERT below; the value lists in
// SalvaIntervento differ accordingly.
const QString kSqlModifica = QStringLiteral(
    "UPDATE visite.TabAzioni SET TbaDescrizione = ?, TbaColore = ? WHERE TbaCodice = ?");
const QString kSqlAggiungi = QStringLiteral(
    "INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)");
// No test on AzDelete: assignments already marked 'S' are counted as well.
const QString kSqlContaAssegnazioni = QStringLiteral("SELECT COUNT(*) FROM visite.Azioni WHERE AzCodice = ?");
// Counts clients, not rows: one client with three templates of the intervention counts 1. Marked
// templates are included.
const QString kSqlContaClienti = QStringLiteral(
    "SELECT COUNT(DISTINCT ApCliente) FROM visite.Appuntamenti WHERE ApAzione = ?");
const QString kSqlTogli = QStringLiteral("DELETE FROM visite.TabAzioni WHERE TbaCodice = ?");
// The two tables mark live rows differently: a live assignment has ' ' in AzDelete, a live
// template Null or a value below 'S', such as the 'N' written here. 'S' means cancelled in both.
const QString kSqlAnnullaAzioni = QStringLiteral("UPDATE visite.Azioni SET AzDelete = 'S' WHERE AzCodice = ?");
const QString kSqlAnnullaAppuntamenti = QStringLiteral(
    "UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE ApAzione = ?");
// Begins-with searches: the typed text is a literal prefix (see PrefissoLike).
const QString kSqlCercaCodice = QStringLiteral(
    "SELECT TbaCodice, TbaDescrizione FROM visite.TabAzioni WHERE TbaCodice LIKE ? ESCAPE '\\'"
    " ORDER BY TbaCodice LIMIT ?");
const QString kSqlCercaDescrizione = QStringLiteral(
    "SELECT TbaCodice, TbaDescrizione FROM visite.TabAzioni WHERE TbaDescrizione LIKE ? ESCAPE '\\'"
    " ORDER BY TbaDescrizione LIMIT ?");
// The code settles the order of equal descriptions.
const QString kSqlCatalogo = QStringLiteral(
    "SELECT TbaCodice, TbaDescrizione, TbaColore FROM visite.TabAzioni ORDER BY TbaDescrizione, TbaCodice");

const QString kSqlSvuotaWk = QStringLiteral("DELETE FROM visite.WkAzioni");
// The client's live assignments whose code is in the catalogue, each code once.
const QString kSqlWkCliente = QStringLiteral(
    "INSERT INTO visite.WkAzioni (TbaCodice, TbaDescrizione, TbaColore)"
    " SELECT t.TbaCodice, t.TbaDescrizione, t.TbaColore FROM visite.TabAzioni AS t"
    " WHERE EXISTS (SELECT 1 FROM visite.Azioni AS a WHERE a.AzCliente = ? AND a.AzCodice = t.TbaCodice"
    " AND a.AzDelete = ' ')");
// The catalogue interventions of the client's live templates of one month.
const QString kSqlWkMese = QStringLiteral(
    "INSERT INTO visite.WkAzioni (TbaCodice, TbaDescrizione, TbaColore)"
    " SELECT t.TbaCodice, t.TbaDescrizione, t.TbaColore FROM visite.TabAzioni AS t"
    " WHERE EXISTS (SELECT 1 FROM visite.Appuntamenti AS p WHERE p.ApCliente = ? AND p.ApData = ?"
    " AND p.ApAzione = t.TbaCodice AND (p.ApDelete IS NULL OR p.ApDelete < 'S'))");
const QString kSqlElencoWk = QStringLiteral(
    "SELECT TbaCodice, TbaDescrizione, TbaColore FROM visite.WkAzioni ORDER BY TbaDescrizione, TbaCodice");
// Rows copied from the catalogue keep their code as stored, while AggiungiWkAzione writes it
// trimmed; TRIM lets both forms match a trimmed parameter.
const QString kSqlCodiceWk = QStringLiteral("SELECT COUNT(*) FROM visite.WkAzioni WHERE TRIM(TbaCodice) = ?");
const QString kSqlAggiungiWk = QStringLiteral(
    "INSERT INTO visite.WkAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)");
const QString kSqlTogliWk = QStringLiteral("DELETE FROM visite.WkAzioni WHERE TRIM(TbaCodice) = ?");

// Only the live rows go: an assignment marked when its code left the catalogue stays.
const QString kSqlTogliAzioniVive = QStringLiteral("DELETE FROM visite.Azioni WHERE AzCliente = ? AND AzDelete = ' '");
// DISTINCT works on the trimmed codes, so two rows that differ just in outer blanks make one
// assignment. The first placeholder is the client, repeated on each row inserted.
const QString kSqlAzioniDaWk = QStringLiteral(
    "INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete)"
    " SELECT DISTINCT ?, TRIM(TbaCodice), ' ' FROM visite.WkAzioni WHERE TRIM(TbaCodice) <> ''");

// Every template of the month: the rows of the first of the month in 1900 with an intervention.
const QString kSqlAnnullaModelli = QStringLiteral(
    "UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE ApCliente = ? AND ApData = ? AND ApAzione > ' '");
const QString kSqlCodiciWk = QStringLiteral("SELECT DISTINCT TRIM(TbaCodice) FROM visite.WkAzioni");
// Resets the same fields, to the same values, that the INSERT below gives a new template, so a
// revived row carries nothing over from its earlier use. A change to one statement belongs in the
// other too.
const QString kSqlRiviviModello = QStringLiteral(
    "UPDATE visite.Appuntamenti SET ApNote = ' ', ApStato = 'A', ApCausa = ' ', ApDelete = 'N', ApAllarm = 0,"
    " ApAnno = 0 WHERE ApCliente = ? AND ApData = ? AND ApAzione = ?");
const QString kSqlAggiungiModello = QStringLiteral(
    "INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAllarm, ApAnno)"
    " VALUES (?, ?, ?, ' ', 'A', ' ', 'N', 0, 0)");

bool esegui(QSqlQuery& q, const QVariantList& valori, EsitoDb* esito) { return EseguiLetturaAgenda(q, valori, esito); }

QVariant primoValore(const QString& sql, const QVariantList& valori, EsitoDb* esito)
{
    return PrimoValoreAgenda(sql, valori, esito);
}

// A Null colour becomes 0.
VoceIntervento voceDa(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).isNull() ? 0 : qint32(q.value(2).toLongLong())};
}

// A failure and an empty result both give an empty list; esito tells them apart. The statement is
// finished in either case, since it is a shared prepared one and not a local object.
QList<VoceIntervento> voci(const QString& sql, EsitoDb* esito, const QVariantList& valori = {})
{
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    QList<VoceIntervento> r;
    if (esegui(q, valori, esito))
        while (q.next()) r.append(voceDa(q));
    q.finish();
    return r;
}

// Makes a failure that the database did not report, so a rule broken inside a transaction block
// can end it like a failed statement.
EsitoDb fallito(const QString& testo)
{
    EsitoDb e;
    e.ok = false;
    e.errore = testo;
    return e;
}

} // namespace

// Templates belong to a month and not to a year, so they are all dated in 1900. In OLE day numbers
// 1 January 1900 is 2, which leaves 0 free to mean an invalid month; the callers here test for it.
int DataModelloMese(int mese) { return mese >= 1 && mese <= 12 ? DataOle(1900, mese, 1) : 0; }

// A code that is not found gives an item with an empty code and no error.
VoceIntervento LeggiIntervento(const QString& codice, EsitoDb* esito)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlLeggi);
    VoceIntervento r;
    if (esegui(q, {codice}, esito) && q.next()) r = voceDa(q);
    q.finish();
    return r;
}

// Takes the first code not below the text and accepts it if it begins with the text. With codes
// "A1" and "C2", typing "B" finds "C2", which is rejected, and the result is empty. Empty text is
// turned away first, because any code would begin with it.
QString InterventoDaPrefisso(const QString& testo, EsitoDb* esito)
{
    if (testo.isEmpty()) return {};
    const QString trovato = primoValore(kSqlDaTesto, {testo}, esito).toString();
    return trovato.startsWith(testo, Qt::CaseInsensitive) ? trovato : QString();
}

// The text need not be an existing code: its neighbour in code order is returned, or an empty text
// past either end.
QString InterventoVicino(const QString& testo, bool avanti, EsitoDb* esito)
{
    return primoValore(avanti ? kSqlSuccessivo : kSqlPrecedente, {testo}, esito).toString();
}

// -1 marks a failed count, so that it is not taken for an empty catalogue.
int ContaInterventi()
{
    EsitoDb e;
    const QVariant n = primoValore(kSqlConta, {}, &e);
    return e ? n.toInt() : -1;
}

// Updates first and inserts if no row had the code. SQLite counts the rows matched by WHERE even
// when their values do not change, so saving an unmodified entry does not reach the INSERT.
EsitoDb SalvaIntervento(const VoceIntervento& v)
{
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlModifica, {v.descrizione, v.colore, v.codice});
        if (e && e.righe == 0) e = gDbVisite.Execute(kSqlAggiungi, {v.codice, v.descrizione, v.colore});
        return e;
    });
}

qint64 ContaAssegnazioniIntervento(const QString& codice, EsitoDb* esito)
{
    return primoValore(kSqlContaAssegnazioni, {codice}, esito).toLongLong();
}

qint64 ContaClientiAppuntamentiIntervento(const QString& codice, EsitoDb* esito)
{
    return primoValore(kSqlContaClienti, {codice}, esito).toLongLong();
}

// The catalogue row goes first: when there is none, the block fails before any use is marked. The
// three statements share a transaction, so an entry cannot vanish while its uses stay live.
EsitoDb EliminaIntervento(const QString& codice)
{
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlTogli, {codice});
        if (e && e.righe == 0) return fallito(QStringLiteral("intervento non trovato"));
        if (e) e = gDbVisite.Execute(kSqlAnnullaAzioni, {codice});
        if (e) e = gDbVisite.Execute(kSqlAnnullaAppuntamenti, {codice});
        return e;
    });
}

// Rows are chosen by the SQL order and sorted again as finished texts, so the limit decides which
// matches are kept before the last sort. A negative massimo means no limit, which SQLite also
// reads in LIMIT -1.
ElencoInterventi CercaInterventi(const QString& testo, bool perDescrizione, int lungCodice, int lungDescrizione,
                                 int massimo)
{
    ElencoInterventi r;
    QSqlQuery& q = Workspace::predefinito().preparata(perDescrizione ? kSqlCercaDescrizione : kSqlCercaCodice);
    // One row beyond the limit tells whether more rows matched.
    const qint64 limite = massimo < 0 ? -1 : qint64(massimo) + 1;
    if (esegui(q, {PrefissoLike(testo), limite}, &r.esito)) {
        while (q.next()) {
            // With massimo = 50 the query asks for 51 rows; reaching the 51st sets oltre, and that
            // row is not added.
            if (massimo >= 0 && r.righe.size() >= massimo) {
                r.oltre = true;
                break;
            }
            // Padded and also cut to the given width, so the separators line up: at width 5, "AB"
            // gets three blanks and a code of seven characters loses two.
            const QString codice = q.value(0).toString().leftJustified(lungCodice, QLatin1Char(' '), true);
            const QString descrizione = q.value(1).toString().leftJustified(lungDescrizione, QLatin1Char(' '), true);
            r.righe.append(perDescrizione ? descrizione + QStringLiteral(" - ") + codice
                                          : codice + QStringLiteral(" - ") + descrizione);
        }
    }
    q.finish();
    // The list box keeps its items sorted by their text.
    std::sort(r.righe.begin(), r.righe.end());
    return r;
}

// The one placeholder is the client. The inner join drops assignments whose code is no longer in
// the catalogue; an assignment stored twice would appear twice, unlike in WkAzioni.
QString SqlInterventiCliente()
{
    return QStringLiteral("SELECT t.TbaCodice, t.TbaDescrizione, t.TbaColore FROM visite.Azioni AS a"
                          " INNER JOIN visite.TabAzioni AS t ON t.TbaCodice = a.AzCodice"
                          " WHERE a.AzCliente = ? AND a.AzDelete = ' ' ORDER BY t.TbaCodice");
}

QList<VoceIntervento> CatalogoInterventi(EsitoDb* esito) { return voci(kSqlCatalogo, esito); }

QList<VoceIntervento> InterventiInCorsoCliente(qint32 cliente, EsitoDb* esito)
{
    return voci(SqlInterventiCliente(), esito, {cliente});
}

// Emptying and filling share a transaction, so a failed fill does not leave the work table empty
// or holding part of a list.
EsitoDb PreparaInterventiCliente(qint32 cliente)
{
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlSvuotaWk);
        if (e) e = gDbVisite.Execute(kSqlWkCliente, {cliente});
        return e;
    });
}

// The month is checked before the transaction opens, so an invalid one leaves the work table as it
// was.
EsitoDb PreparaMotiviMese(qint32 cliente, int mese)
{
    const int data = DataModelloMese(mese);
    if (data == 0) return fallito(QStringLiteral("mese non valido"));
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlSvuotaWk);
        if (e) e = gDbVisite.Execute(kSqlWkMese, {cliente, data});
        return e;
    });
}

QList<VoceIntervento> ElencoWkAzioni(EsitoDb* esito) { return voci(kSqlElencoWk, esito); }

// False covers a blank code, a code already in the list, a failed check and a failed write alike;
// the caller cannot tell which.
bool AggiungiWkAzione(const VoceIntervento& v)
{
    const QString codice = v.codice.trimmed();
    if (codice.isEmpty()) return false;
    EsitoDb e;
    // The count must be evaluated first, as it is what sets e; a failed read gives 0 and is caught
    // by the second test.
    if (primoValore(kSqlCodiceWk, {codice}, &e).toInt() > 0 || !e) return false;
    return InTransazione([&]() {
               return gDbVisite.Execute(kSqlAggiungiWk, {codice, v.descrizione.trimmed(), v.colore});
           }).ok;
}

// A code that is not in the list removes nothing and still counts as success.
EsitoDb TogliWkAzione(const QString& codice)
{
    return InTransazione([&]() { return gDbVisite.Execute(kSqlTogliWk, {codice.trimmed()}); });
}

// Replaces the client's live assignments with the work table's. An empty work table therefore
// leaves the client without live assignments, so it must have been prepared for this client first.
EsitoDb SalvaInterventiCliente(qint32 cliente)
{
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlTogliAzioniVive, {cliente});
        if (e) e = gDbVisite.Execute(kSqlAzioniDaWk, {cliente});
        return e;
    });
}

// Marks the month's templates as cancelled, then revives or adds those in the work table. If the
// month has A and B and the list holds B and C, both A and B are marked, B is revived, C is
// inserted and A stays marked. An empty list cancels the whole month.
EsitoDb SalvaMotiviMese(qint32 cliente, int mese)
{
    const int data = DataModelloMese(mese);
    if (data == 0) return fallito(QStringLiteral("mese non valido"));
    return InTransazione([&]() {
        // Must come before the loop, since run after it this would cancel the templates just
        // revived.
        EsitoDb e = gDbVisite.Execute(kSqlAnnullaModelli, {cliente, data});
        if (!e) return e;
        QStringList codici;
        {
            // The codes are copied out and the query goes out of scope with this block, so it is
            // not still open while the loop writes.
            QSqlQuery q = gDbVisite.Query(kSqlCodiciWk, {}, &e);
            if (!e) return e;
            while (q.next()) codici.append(q.value(0).toString());
        }
        for (const QString& c : codici) {
            const QString codice = TestoDaCampo(c);
            e = gDbVisite.Execute(kSqlRiviviModello, {cliente, data, codice});
            // No row revived means the client has no template with this code in the month, so one
            // is inserted.
            if (e && e.righe == 0) e = gDbVisite.Execute(kSqlAggiungiModello, {cliente, data, codice});
            if (!e) return e;
        }
        return e;
    });
}
