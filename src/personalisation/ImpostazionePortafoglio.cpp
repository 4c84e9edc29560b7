/*
 * Moves a client's targets from the work table of the setting to the stored ones and back out as
 * lists. The save reads the whole work table through gDbLavoro, then writes through gDbOperativo
 * in one transaction; the cancel is a single delete. The list of personalised clients is turned
 * into fixed-width text rows, and the parser takes the chosen row apart by the same positions, so
 * the two must change together. The print copies the work rows into named fields by column
 * position.
 */
#include "personalisation/ImpostazionePortafoglio.h"

#include "app/Archivi.h"
#include "app/Utilita.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Every row of the setting's work table with the fields the save stores.
const QString kSqlRigheLavoro = QStringLiteral(
    "SELECT WkMandato, WkPercAlcMin, WkPercAlcMax, WkPercPrfMin, WkPercPrfMax, WkPercRendim, WkPercVarian,"
    " WkPercVarInf, WkPercVarSup, WkAdegua FROM main.WkPersPortafoglio");
// The stored row of the key is changed in place, so fields the setting does not show stay.
const QString kSqlAggiornaObiettivi = QStringLiteral(
    "UPDATE dati.PersPortafoglio SET PpPercAlcMin = ?, PpPercAlcMax = ?, PpPercPrfMin = ?, PpPercPrfMax = ?,"
    " PpPercRendim = ?, PpPercVarian = ?, PpPercVarInf = ?, PpPercVarSup = ?, PpAdegua = ?, PpData = ?, PpOut = ' '"
    " WHERE PpCliente = ? AND PpMandato = ?");
// Takes its twelve values in the same order as the update above, client and key last, so one bound
// list serves both statements.
const QString kSqlNuoviObiettivi = QStringLiteral(
    "INSERT INTO dati.PersPortafoglio (PpPercAlcMin, PpPercAlcMax, PpPercPrfMin, PpPercPrfMax, PpPercRendim,"
    " PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdegua, PpData, PpOut, PpCliente, PpMandato)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, ?)");
const QString kSqlCancella = QStringLiteral("DELETE FROM dati.PersPortafoglio WHERE PpCliente = ?");
// The personalised clients: a client with many target rows is listed once.
const QString kSqlPersonalizzati = QStringLiteral(
    "SELECT C.CliCodice, C.CliRagsoc, C.CliRagsocEstesa, C.CliIndirizzo, C.CliLocalita FROM dati.Clienti AS C"
    " WHERE EXISTS (SELECT 1 FROM dati.PersPortafoglio AS P WHERE P.PpCliente = C.CliCodice)"
    " ORDER BY C.CliRagsoc, C.CliCodice");
// The print's body in the order of group, product and key.
const QString kSqlStampa = QStringLiteral(
    "SELECT WkGruppo, WkProdotto, WkMandato, WkProdDescr, WkInvEff, WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc,"
    " WkPercPrfMin, WkPercPrfMax, WkPesoSaldo, WkPercAlcMin, WkPercAlcMax FROM main.WkPersPortafoglio"
    " ORDER BY WkGruppo, WkProdotto, WkMandato");

// Text padded with blanks (or cut) to n characters.
QString aLunghezza(const QString& t, int n) { return t.left(n).leftJustified(n, QLatin1Char(' ')); }

} // namespace

EsitoDb SalvaPersonalizzazione(qint32 cliente, int oggi)
{
    if (cliente == 0) return {};
    // The rows are read first: the writes then go in one transaction with no read left open.
    struct Obiettivi {
        QString chiave;
        // The nine figures in the order of the select, which is also the order of the placeholders
        // in both writes.
        QVariantList valori;
    };
    QList<Obiettivi> righe;
    EsitoDb lettura;
    QSqlQuery q = gDbLavoro.Query(kSqlRigheLavoro, {}, &lettura);
    if (!lettura) return lettura;
    while (q.next()) {
        Obiettivi o;
        o.chiave = q.value(0).toString();
        for (int i = 1; i <= 9; ++i) o.valori << q.value(i);
        righe << o;
    }
    // The loop also ends when a read breaks off. Without this check a partial list would be saved
    // as if it were the whole table.
    lettura = Database::FineLettura(q);
    q.finish();
    if (!lettura) return lettura;

    return InTransazione([&]() -> EsitoDb {
        EsitoDb r;
        for (const Obiettivi& o : righe) {
            const QVariantList valori = o.valori + QVariantList{oggi, cliente, o.chiave};
            r = gDbOperativo.Execute(kSqlAggiornaObiettivi, valori);
            // SQLite counts a matched row even when its values stay the same, so saving twice does
            // not reach the insert; a key not yet stored does.
            if (r && r.righe == 0) r = gDbOperativo.Execute(kSqlNuoviObiettivi, valori);
            if (!r) return r;
        }
        r.righe = righe.size();
        return r;
    });
}

EsitoDb CancellaPersonalizzazione(qint32 cliente) { return gDbOperativo.Execute(kSqlCancella, {cliente}); }

QList<ClienteElencoImpostazione> LeggiClientiPersonalizzati(EsitoDb* esito)
{
    QList<ClienteElencoImpostazione> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlPersonalizzati, {}, &e);
    while (e && q.next()) {
        ClienteElencoImpostazione c;
        c.codice = q.value(0).toInt();
        c.ragsoc = q.value(1).toString();
        c.ragsocEstesa = q.value(2).toString();
        c.indirizzo = q.value(3).toString();
        c.localita = q.value(4).toString();
        r << c;
    }
    if (e) e = Database::FineLettura(q);
    q.finish();
    // A list cut short by a failed read is dropped rather than shown as complete.
    if (!e) r.clear();
    if (esito) *esito = e;
    return r;
}

// Code 42 gives four blanks, "42" and "-", so the name starts at index 7. The code must fit in 6
// digits: rightJustified pads but does not cut, and a longer one would shift the name. Address and
// place vary in length, which is why the last field is found from the right end.
QString RigaElencoImpostazione(const ClienteElencoImpostazione& c)
{
    return QString::number(c.codice).rightJustified(6, QLatin1Char(' ')) + QLatin1Char('-') + aLunghezza(c.ragsoc, 35)
           + QLatin1Char('-') + c.indirizzo.trimmed() + QLatin1Char('-') + c.localita.trimmed() + QLatin1Char('>')
           + aLunghezza(c.ragsocEstesa, 3);
}

SceltaElencoImpostazione LeggiRigaElencoImpostazione(const QString& riga)
{
    SceltaElencoImpostazione s;
    const QString codice = riga.left(6).trimmed();
    double v = 0;
    s.numerico = !codice.isEmpty() && TestoNumerico(codice, &v);
    // A code that is not numeric gives 0 as well, so numerico is what tells it from a real 0.
    s.codice = s.numerico ? qint32(v) : 0;
    s.ragsoc = riga.mid(7, 35).trimmed();
    s.gruppo = riga.right(3).trimmed();
    return s;
}

EsitoDb RigheStampaImpostazione(QList<RigaStampa>& corpo)
{
    corpo.clear();
    static const char* const kTesti[4] = {"CCampo1", "CCampo2", "CCampo3", "CCampo4"};
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlStampa, {}, &e);
    while (e && q.next()) {
        RigaStampa r;
        for (int i = 0; i < 4; ++i) r << qMakePair(QString::fromLatin1(kTesti[i]), q.value(i));
        // Columns 4 to 13 become CNumero1 to CNumero10: WkInvEff, column 4, is CNumero1 and
        // WkPercAlcMax, column 13, is CNumero10. A change to the select's order changes what is
        // printed under each name.
        for (int i = 0; i < 10; ++i) r << qMakePair(QStringLiteral("CNumero%1").arg(i + 1), q.value(4 + i));
        corpo << r;
    }
    if (e) e = Database::FineLettura(q);
    q.finish();
    if (!e) corpo.clear();
    return e;
}
