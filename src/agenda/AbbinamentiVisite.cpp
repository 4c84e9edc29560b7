/*
 * Reads the visit pairings into ClienteAbbinamento lists and keeps the pairing number in step
 * between AbbVisite and Clienti. A number comes from NumeroAbbinamentoSchermata and is stored by
 * AbbinaCliente; DisabbinaCliente undoes that for one member. Both client lists pass through one
 * reader, and two formatters turn their entries into fixed-width lines.
 */
#include "agenda/AbbinamentiVisite.h"

#include "agenda/LetturaAgenda.h"

#include "app/Archivi.h"
#include "app/Utilita.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kSqlAbbinamento = QStringLiteral("SELECT Abbinamento FROM dati.AbbVisite WHERE AbbCliente = ?");
const QString kSqlMassimo = QStringLiteral("SELECT MAX(Abbinamento) FROM dati.AbbVisite");
const QString kSqlClienti = QStringLiteral(
    "SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliAbbinamento FROM dati.Clienti"
    " ORDER BY CliLocalita, CliIndirizzo, CliRagsoc, CliCodice");
// The members with their client rows when there are any; a deleted client keeps its row here.
const QString kSqlMembri = QStringLiteral(
    "SELECT a.AbbCliente, c.CliCodice IS NOT NULL, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, a.Abbinamento"
    " FROM dati.AbbVisite AS a LEFT JOIN dati.Clienti AS c ON c.CliCodice = a.AbbCliente"
    " WHERE a.Abbinamento = ? ORDER BY a.Abbinamento, a.rowid");
const QString kSqlModificaRiga = QStringLiteral("UPDATE dati.AbbVisite SET Abbinamento = ? WHERE AbbCliente = ?");
const QString kSqlAggiungiRiga = QStringLiteral("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)");
const QString kSqlTogliRiga = QStringLiteral("DELETE FROM dati.AbbVisite WHERE AbbCliente = ?");
const QString kSqlClienteAbbinato = QStringLiteral(
    "UPDATE dati.Clienti SET CliAbbinamento = ?, CliOraVisita = ?, CliVisite = ? WHERE CliCodice = ?");
const QString kSqlNumeroCliente = QStringLiteral("UPDATE dati.Clienti SET CliAbbinamento = ? WHERE CliCodice = ?");

// Columns are read by position, so a query must select code, existence flag (only with
// conEsistenza), name, address, place and number in this order. A failed read gives an empty list.
QList<ClienteAbbinamento> leggi(const QString& sql, const QVariantList& valori, bool conEsistenza, EsitoDb* esito)
{
    QList<ClienteAbbinamento> r;
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    if (EseguiLetturaAgenda(q, valori, esito)) {
        while (q.next()) {
            ClienteAbbinamento c;
            c.codice = qint32(q.value(0).toLongLong());
            int i = 1;
            if (conEsistenza) c.esiste = q.value(i++).toBool();
            c.ragsoc = q.value(i++).toString().trimmed();
            c.indirizzo = q.value(i++).toString().trimmed();
            c.localita = q.value(i++).toString().trimmed();
            c.abbinamento = q.value(i).toInt();
            r.append(c);
        }
    }
    q.finish();
    return r;
}

QString colonna(const QString& testo, int n) { return testo.leftJustified(n, QLatin1Char(' '), true); }

// Adds the client's AbbVisite row or gives it the number.
EsitoDb scriviRiga(int numero, qint32 cliente)
{
    // The update comes first and its row count tells whether the client has a row; only a count of
    // 0 leads to the insert, so a client already present does not get a second row.
    EsitoDb e = gDbOperativo.Execute(kSqlModificaRiga, {numero, cliente});
    if (e && e.righe == 0) e = gDbOperativo.Execute(kSqlAggiungiRiga, {numero, cliente});
    return e;
}

} // namespace

int AbbinamentoCliente(qint32 cliente, EsitoDb* esito)
{
    const QVariant v = PrimoValoreAgenda(kSqlAbbinamento, {cliente}, esito);
    // A missing row and a NULL number both give -1, which keeps them apart from a stored 0.
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

int NumeroAbbinamentoSchermata(qint32 cliente, EsitoDb* esito)
{
    const int proprio = AbbinamentoCliente(cliente, esito);
    if (proprio > 0) return proprio;
    // MAX over an empty table is NULL, which reads as 0 and gives 1; a highest number of 12 gives
    // 13. Nothing is reserved here.
    return qMax(0, PrimoValoreAgenda(kSqlMassimo, {}, esito).toInt()) + 1;
}

QList<ClienteAbbinamento> ClientiAbbinabili(EsitoDb* esito) { return leggi(kSqlClienti, {}, false, esito); }

QList<ClienteAbbinamento> MembriAbbinamento(int numero, EsitoDb* esito) { return leggi(kSqlMembri, {numero}, true, esito); }

QString VoceClienteAbbinabile(const ClienteAbbinamento& c)
{
    // Longer texts are cut as well as shorter ones padded, so the address starts at position 23,
    // the place at 47 and the code at 68.
    return colonna(c.ragsoc, 22) + QLatin1Char(' ') + colonna(c.indirizzo, 23) + QLatin1Char(' ') +
           colonna(c.localita, 20) + QLatin1Char(' ') + AllineaADestra(c.codice, 6);
}

QString VoceMembroAbbinamento(const ClienteAbbinamento& c)
{
    // The 26 characters of the substitute name are cut to the column's 22, leaving "*** CODICE
    // INESISTENTE"; place and address become blanks.
    const QString nome = c.esiste ? c.ragsoc : QStringLiteral("*** CODICE INESISTENTE ***");
    return colonna(nome, 22) + QLatin1Char(' ') + colonna(c.esiste ? c.localita : QString(), 20) + QLatin1Char(' ') +
           colonna(c.esiste ? c.indirizzo : QString(), 23) + QLatin1Char(' ') + AllineaADestra(c.codice, 6) +
           QLatin1Char(' ') + colonna(QString::number(c.abbinamento), 6);
}

EsitoDb AbbinaCliente(qint32 clienteSchermata, qint32 scelto, int numero, const QString& visite, const QString& ora)
{
    return InTransazione([&]() {
        EsitoDb e;
        // When the client chosen is the screen's own, this step is skipped and its visit hour and
        // months stay as they are; only its number is written below.
        if (scelto != clienteSchermata) {
            e = scriviRiga(numero, scelto);
            if (e) e = gDbOperativo.Execute(kSqlClienteAbbinato, {numero, ora, visite, scelto});
            if (!e) return e;
        }
        e = scriviRiga(numero, clienteSchermata);
        if (e) e = gDbOperativo.Execute(kSqlNumeroCliente, {numero, clienteSchermata});
        return e;
    });
}

EsitoDb DisabbinaCliente(qint32 membro)
{
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(kSqlTogliRiga, {membro});
        if (!e || e.righe == 0) return e;
        const qint64 tolte = e.righe;
        e = gDbOperativo.Execute(kSqlNumeroCliente, {0, membro});
        // The second update replaces the count, and it may be 0 for a member without a Clienti
        // row, so the number of pairing rows removed is put back for the caller.
        e.righe = tolte;
        return e;
    });
}
