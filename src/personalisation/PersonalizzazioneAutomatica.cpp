/*
 * Values the holdings of the clients and writes mandate targets for those whose balance reaches a
 * minimum. ElaboraClientiAutomatico drives the run: SaldiClientiAutomatici first builds the
 * complete list of balances in one ordered read, then PersonalizzaCliente handles the chosen
 * clients one by one, each in its own transaction. A failure therefore undoes the current client
 * only and ends the run. The result structure collects the counters and the failure, from which
 * the two message functions build their text.
 */
#include "personalisation/PersonalizzazioneAutomatica.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"

#include <QByteArray>
#include <QSqlQuery>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Every holder's movements with the product of the mandate and the causal's sign, holder after
// holder. Within a holder the rows come mandate by mandate and, through the movement index, by
// date: the CROSS JOINs keep the holder rows first and the mandate, product and category once
// per holder row, so the indexes give that order without sorting a million rows and a movement
// costs one look-up (its causal); the units are summed per product in memory.
const QString kSqlSaldi = QStringLiteral(
    "SELECT H.CoCliente, P.Codice, M.MovQuote, C.Segno"
    " FROM dati.Cointestatari AS H"
    " CROSS JOIN dati.Mandati AS N ON N.ManMandato = H.CoMandato"
    " CROSS JOIN dati.TabProdotti AS P ON P.Codice = N.ManProdotto"
    " CROSS JOIN dati.TabCategorie AS T ON T.Codice = P.Categoria"
    " CROSS JOIN dati.Movimenti AS M ON M.MovMandato = H.CoMandato"
    " INNER JOIN dati.TabCausali AS C ON C.Codice = M.MovCausale"
    " ORDER BY H.CoCliente, H.CoMandato");

// The client's mandates with movements and their product, closed ones included.
const QString kSqlMandatiCliente = QStringLiteral(
    "SELECT DISTINCT M.MovMandato, N.ManProdotto FROM dati.Movimenti AS M"
    " INNER JOIN dati.Cointestatari AS H ON M.MovMandato = H.CoMandato"
    " INNER JOIN dati.Mandati AS N ON M.MovMandato = N.ManMandato"
    " WHERE H.CoCliente = ? ORDER BY M.MovMandato");
const QString kSqlRigaEsiste =
    QStringLiteral("SELECT 1 FROM dati.PersPortafoglio WHERE PpCliente = ? AND PpMandato = ?");
// The column order fixes the places in v: 0 to 3 are the bands, 4 to 7 the yield and variance
// values. The INSERT binds all eight, the UPDATE only the last four.
const QString kSqlDefault = QStringLiteral(
    "SELECT PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup"
    " FROM dati.Performance WHERE PfCodice = ?");
const QString kSqlNuovaRiga = QStringLiteral(
    "INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax,"
    " PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpData, PpOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ')");
const QString kSqlAggiornaRiga = QStringLiteral(
    "UPDATE dati.PersPortafoglio SET PpPercRendim = ?, PpPercVarian = ?, PpPercVarInf = ?, PpPercVarSup = ?"
    " WHERE PpCliente = ? AND PpMandato = ?");

// The eight defaults of a product, 0 without a Performance row (a Null field reads 0).
EsitoDb leggiDefault(const QString& prodotto, double (&v)[8])
{
    // Zeros go in before the query, so a product without a row returns success with eight zeros.
    std::fill(std::begin(v), std::end(v), 0.0);
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlDefault, {prodotto}, &e);
    if (!e) return e;
    if (q.next())
        for (int i = 0; i < 8; ++i) v[i] = q.value(i).toDouble();
    return Database::FineLettura(q);
}

} // namespace

// Rows arrive holder after holder, so a change of client code closes the balance before it. Units
// are summed per product over all the holder's mandates and valued once: +10.5 on one mandate and
// -4 on another of the same product are valued as 6.5.
EsitoDb SaldiClientiAutomatici(int oggi, QList<SaldoClienteAutomatico>& saldi)
{
    saldi.clear();
    VerificaLibroPrezzi();
    LetturaDiretta& q = Workspace::predefinito().lettura(kSqlSaldi);
    EsitoDb e = q.esegui();
    if (!e) return e;
    // The products of the client being read with their units; a client holds few products.
    std::vector<std::pair<QByteArray, double>> prodotti;
    qint32 cliente = 0;
    // Tells whether a client is being read, so that no client code has to serve as a marker for
    // none.
    bool aperto = false;
    auto chiudiCliente = [&] {
        // Nothing is open at the first row, nor after a read without rows.
        if (!aperto) return;
        // Products in code order, as the ordered read would add them.
        std::sort(prodotti.begin(), prodotti.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        double saldo = 0;
        for (const auto& [codice, quote] : prodotti) {
            // A remainder of 0.0004 units rounds to 0 and needs no price; a negative sum such as
            // -2 is still valued.
            if (Arrotonda(quote, 3) == 0) continue;
            saldo += ValoreInEuroAllaData(QString::fromUtf8(codice), quote, oggi);
        }
        // A client whose products all cancel out is listed with balance 0, so a minimum of 0 still
        // selects it.
        saldi.append({cliente, saldo});
        prodotti.clear();
    };
    while (q.next()) {
        const qint32 c = q.intero(0);
        if (!aperto || c != cliente) {
            // Must run before cliente changes, because the balance is stored under the old code.
            chiudiCliente();
            cliente = c;
            aperto = true;
        }
        const QByteArrayView codice = q.byte(1);
        auto it = std::find_if(prodotti.begin(), prodotti.end(), [&](const auto& p) { return QByteArrayView(p.first) == codice; });
        if (it == prodotti.end()) {
            // The key is copied into its own byte array, since the view belongs to the current
            // row.
            prodotti.emplace_back(codice.toByteArray(), 0.0);
            it = prodotti.end() - 1;
        }
        // A movement without units adds nothing, but its client is already open and gets a
        // balance.
        if (q.nullo(2)) continue;
        const char segno = q.carattere(3);
        if (segno == '+') it->second += q.reale(2);
        else if (segno == '-') it->second -= q.reale(2);
    }
    e = q.esito();
    q.finish();
    if (!e) {
        // Clients closed before the error are in the list already; dropping them keeps a run from
        // working on part of the clients.
        saldi.clear();
        return e;
    }
    // The last client has no following row to close it; this waits until the read is known to be
    // complete.
    chiudiCliente();
    return e;
}

// Reads the client's mandates, then inserts or refreshes one row for each. With three mandates,
// one of which has a row, it counts two new ones, plus one updated if aggiorna is set.
EsitoDb PersonalizzaCliente(qint32 cliente, bool aggiorna, int oggi, ContatoriPersonalizzazioneAutomatica& contatori)
{
    // Counted apart and added to the caller's totals only after the transaction succeeds, so rows
    // rolled back are never reported.
    ContatoriPersonalizzazioneAutomatica c;
    const EsitoDb e = InTransazione([&] {
        EsitoDb r;
        // The list is complete and the query gone before the first write, so no read of the
        // mandates is open while rows change.
        QList<std::pair<QString, QString>> mandati;
        {
            QSqlQuery q = gDbOperativo.Query(kSqlMandatiCliente, {cliente}, &r);
            if (!r) return r;
            while (q.next()) mandati.append({q.value(0).toString(), q.value(1).toString()});
            r = Database::FineLettura(q);
            if (!r) return r;
        }
        for (const auto& [mandato, prodotto] : mandati) {
            bool esiste = false;
            {
                QSqlQuery q = gDbOperativo.Query(kSqlRigaEsiste, {cliente, mandato}, &r);
                if (!r) return r;
                esiste = q.next();
                r = Database::FineLettura(q);
                if (!r) return r;
            }
            // Skipped before the defaults are read, as nothing would use them.
            if (esiste && !aggiorna) continue;
            double v[8];
            r = leggiDefault(prodotto, v);
            if (!r) return r;
            if (esiste) {
                r = gDbOperativo.Execute(kSqlAggiornaRiga, {v[4], v[5], v[6], v[7], cliente, mandato});
                if (!r) return r;
                ++c.mandatiAggiornati;
            } else {
                r = gDbOperativo.Execute(kSqlNuovaRiga, {cliente, mandato, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], oggi});
                if (!r) return r;
                ++c.nuoviMandati;
            }
        }
        return r;
    });
    if (e) {
        contatori.nuoviMandati += c.nuoviMandati;
        contatori.mandatiAggiornati += c.mandatiAggiornati;
    }
    return e;
}

EsitoPersonalizzazioneAutomatica ElaboraClientiAutomatico(double minimo, bool aggiorna, int oggi,
                                                          const std::function<void(qint32)>& primaDelCliente)
{
    EsitoPersonalizzazioneAutomatica r;
    QList<SaldoClienteAutomatico> saldi;
    r.esito = SaldiClientiAutomatici(oggi, saldi);
    // clienteFallito is still 0 here, which is how the error message recognises a failed read.
    if (!r.esito) return r;
    r.conMovimenti = !saldi.isEmpty();
    for (const SaldoClienteAutomatico& s : saldi) {
        // A balance equal to the minimum reaches it.
        if (s.saldo < minimo) continue;
        // Calling an empty std::function would throw.
        if (primaDelCliente) primaDelCliente(s.cliente);
        r.esito = PersonalizzaCliente(s.cliente, aggiorna, oggi, r.contatori);
        if (!r.esito) {
            r.clienteFallito = s.cliente;
            return r;
        }
        // Counts each client processed without error, even one whose rows all existed and were
        // left as they were.
        ++r.clienti;
    }
    return r;
}

// Does not look at r.esito, so the caller checks for a failure first. Three clients with five new
// rows and none refreshed give two lines; the third appears only when rows were updated.
QString MessaggioFinePersonalizzazione(const EsitoPersonalizzazioneAutomatica& r)
{
    if (r.clienti == 0) return QStringLiteral("Personalizzato nessun Cliente");
    QString t = QStringLiteral("Elaborati %1 Clienti\nNuovi Mandati personalizzati = %2").arg(r.clienti).arg(r.contatori.nuoviMandati);
    if (r.contatori.mandatiAggiornati > 0)
        t += QStringLiteral("\nMandati  esistenti  aggiornati = %1").arg(r.contatori.mandatiAggiornati);
    return t;
}

// Meant for a run whose esito failed: clienteFallito chooses between the text for the read and the
// one for a client's write.
QString MessaggioErrorePersonalizzazione(const EsitoPersonalizzazioneAutomatica& r)
{
    if (r.clienteFallito == 0) return QStringLiteral("ERRORE NELLA LETTURA DEI MOVIMENTI: ") + r.esito.errore;
    return QStringLiteral("ERRORE NELLA PERSONALIZZAZIONE DEL CLIENTE %1: ").arg(r.clienteFallito) + r.esito.errore +
           QStringLiteral("\nIL CLIENTE E' RIMASTO COM'ERA; ELABORAZIONE INTERROTTA");
}
