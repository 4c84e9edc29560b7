/*
 * Builds the two client searches, by name and by VAT number or fiscal code, and converts their
 * results into what the pickers show. The name search is only prepared here: the caller runs the
 * statement, and ClienteDaRecord, CelleListaCli and ImpostaClienteDaLista take each record on to a
 * grid row or to the current client. The code search runs here and returns finished text rows,
 * from which CodiceDaRigaEleCli recovers the client code. Both use a range up to the text plus
 * "zzz" for an incomplete key.
 */
#include "clients/ListaClienti.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "platform/Messaggi.h"

QString NomeDaCercare(const QString& nome)
{
    // "ROSSI >12" becomes "ROSSI"; without " >" the name is returned as it is, blanks included.
    const int k = int(nome.indexOf(QStringLiteral(" >")));
    return k >= 0 ? nome.left(k) : nome;
}

IstruzioneRicerca IstruzioneClientiPerNome(const QString& nome, bool ancheChiusi, int colonna, int pulsante)
{
    // ClienteDaRecord reads these columns by position, so both must change together.
    QString sql = QStringLiteral("SELECT CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCategoria, "
                                 "CliAbbinamento FROM dati.Clienti WHERE ");
    QVariantList valori;
    if (nome.size() > 34) {
        sql += QStringLiteral("CliRagsoc = ?");
        valori << nome;
    } else {
        // "ROSSI" selects from "ROSSI" to "ROSSIzzz". Being a comparison and not a LIKE, it treats
        // % and _ as ordinary characters.
        sql += QStringLiteral("CliRagsoc >= ? AND CliRagsoc <= ?");
        valori << nome << nome + QStringLiteral("zzz");
    }
    // The NULL test is needed because NULL <> 'ZZZZZ' is not true in SQL, which would hide open
    // clients that have no category.
    if (!ancheChiusi) sql += QStringLiteral(" AND (CliCategoria IS NULL OR CliCategoria <> 'ZZZZZ')");
    const QString verso = pulsante == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The numbers are the cell positions of CelleListaCli. Column 0, the code, falls to the
    // default, where the button has no effect.
    switch (colonna) {
    case 2: sql += QStringLiteral(" ORDER BY CliIndirizzo") + verso; break;
    case 3: sql += QStringLiteral(" ORDER BY CliLocalita") + verso; break;
    case 4: sql += QStringLiteral(" ORDER BY CliRagsocEstesa") + verso; break;
    case 5: sql += QStringLiteral(" ORDER BY CliCategoria") + verso + QStringLiteral(", CliRagsoc ASC"); break;
    case 1: sql += QStringLiteral(" ORDER BY CliRagsoc") + verso; break;
    default: sql += QStringLiteral(" ORDER BY CliRagsoc ASC"); break;
    }
    // The code last, so that equal keys always come out in one order, page after page.
    sql += QStringLiteral(", CliCodice");
    return {sql, valori};
}

ClienteInLista ClienteDaRecord(const QSqlRecord& r)
{
    ClienteInLista c;
    c.codice = r.value(0).toInt();
    c.ragsoc = r.value(1).toString();
    c.ragsocEstesa = r.value(2).toString();
    c.indirizzo = r.value(3).toString();
    c.localita = r.value(4).toString();
    c.categoria = r.value(5).toString();
    // Kept as a variant; ImpostaClienteDaLista turns it into a number.
    c.abbinamento = r.value(6);
    return c;
}

QStringList CelleListaCli(const ClienteInLista& c)
{
    return {AllineaADestra(c.codice, 6), c.ragsoc, c.indirizzo.trimmed(), c.localita.trimmed(), c.ragsocEstesa,
            ClienteChiuso(c.categoria) ? QStringLiteral("X") : QString()};
}

// Only these fields are replaced. The others in gCliente keep their former values until the client
// is loaded in full.
void ImpostaClienteDaLista(const ClienteInLista& c)
{
    gCodCliente = c.codice;
    gCliente.CliRagsoc = c.ragsoc;
    gCliente.CliRagsocEstesa = c.ragsocEstesa;
    gCliente.CliIndirizzo = c.indirizzo;
    gCliente.CliLocalita = c.localita;
    gCliente.NomeVideo = NomeVideoCliente(c.ragsoc, c.ragsocEstesa);
    gCliente.CliAbbinamento = InteroDaValore(c.abbinamento);
}

GeometriaListaCli CalcolaGeometriaListaCli(int altezzaRiga, int spessoreLinea, int righe, int altezzaBottone)
{
    GeometriaListaCli g;
    const int altezzaRighe = (altezzaRiga + spessoreLinea * 15) * qMin(righe, 40) + 40;
    g.altezzaInterna = altezzaRighe + altezzaBottone + 50;
    // With the 100 added next, the cut list ends 40 twips above the bottom of the screen.
    if (g.altezzaInterna >= gAltezzaSchermo - gListaCliTop) g.altezzaInterna = gAltezzaSchermo - gListaCliTop - 140;
    g.altezza = g.altezzaInterna + 100;
    g.larghezza = qMin(gLarghezzaSchermo - 30, 12080);
    g.left = gListaCliLeft;
    // The width is at most the screen less 30, so the shifted left edge cannot fall below 0.
    if (g.left + g.larghezza > gLarghezzaSchermo) g.left = gLarghezzaSchermo - g.larghezza - 30;
    g.top = gListaCliTop;
    return g;
}

ClientiPerCodice RigheClientiPerCodice(const QString& testo, qint32 escluso)
{
    ClientiPerCodice r;
    QString chiave = testo.trimmed();
    if (const int k = int(chiave.indexOf(QLatin1Char(' '))); k >= 0) chiave = chiave.left(k + 1);
    const bool iva = TestoNumerico(chiave);
    const QString campo = iva ? QStringLiteral("CliPartitaIva") : QStringLiteral("CliCodiceFiscale");
    // A complete key, 11 digits or at least 16 characters, is compared for equality; a shorter one
    // opens a range, as "0123" to "0123zzz".
    const bool uguale = iva ? chiave.size() == 11 : chiave.size() > 15;
    // The searched field comes last, as value 5, and is shown right after the code. Its name is
    // one of two literals; the typed text is only ever bound.
    QString sql = QStringLiteral("SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliProvincia, %1 FROM dati.Clienti WHERE ")
                      .arg(campo);
    QVariantList valori;
    if (uguale) {
        sql += campo + QStringLiteral(" = ?");
        valori << chiave;
    } else {
        sql += campo + QStringLiteral(" >= ? AND ") + campo + QStringLiteral(" <= ?");
        valori << chiave << chiave + QStringLiteral("zzz");
    }
    sql += QStringLiteral(" ORDER BY ") + campo;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    r.esito = e;
    if (!e) return r;
    r.ok = true;
    bool chiesto = false;
    while (q.next()) {
        const qint32 codice = q.value(0).toInt();
        // The excluded client is still listed; it just does not count towards the 200.
        if (codice != escluso) {
            ++r.conta;
            if (r.conta > 200 && !chiesto) {
                // Asked once per search: after a Yes the loop runs to the end, after a No the
                // 201st client is not added.
                chiesto = true;
                gRisposta = int(MsgBox(QStringLiteral("OLTRE 200 CLIENTI: ESTRAGGO TUTTO?"), MbPulsanti::YesNo,
                                       MbIcona::Domanda, QStringLiteral("ELENCO LUNGO")));
                if (MbRisposta(gRisposta) == MbRisposta::No) break;
            }
        }
        // A code wider than six digits keeps its digits: the row is read back up to its "-".
        r.righe << AllineaADestra(codice, 6) + QLatin1Char('-') + q.value(5).toString() + QLatin1Char('-') +
                       TestoInColonna(q.value(1).toString(), 30) + QLatin1Char(' ') + TestoInColonna(q.value(2).toString(), 20) +
                       QLatin1Char(' ') + TestoInColonna(q.value(3).toString(), 30) + QLatin1Char(' ') +
                       TestoInColonna(q.value(4).toString(), 2);
    }
    return r;
}

// "    42-..." gives 42 and "1234567-..." gives 1234567. A row without "-" is read from its first
// six characters, and text that is no number gives 0.
qint32 CodiceDaRigaEleCli(const QString& riga)
{
    const int k = int(riga.indexOf(QLatin1Char('-')));
    return (k >= 0 ? riga.left(k) : riga.left(6)).trimmed().toInt();
}
