/*
 * Builds a client's asset statement from the movements of a working table and formats it for
 * display. CalcolaSituazionePatrimoniale reads the movements mandate by mandate, keeps one open
 * mandate while its rows last and turns it into a listed row when the next one begins. The
 * invested total grows with every movement, whereas the initial and current totals take in listed
 * mandates only. The two formatting functions work on the finished result and read nothing from
 * the database.
 */
#include "personalisation/SituazionePatrimoniale.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"

namespace {

// The client's movements in the working table with their causal's sign and the mandate's
// product, mandate after mandate within each product group; one holder row per pair (mandate,
// client), so no movement comes twice. %1 is a working table's name, never outside text.
const QString kSqlMovimenti = QStringLiteral(
    "SELECT M.MovMandato, M.MovImporto, M.MovIndice, M.MovQuote, M.MovSpese, M.MovCommissioni, C.Segno,"
    " P.Codice, P.Descrizione, P.Gruppo"
    " FROM dati.Clienti AS K"
    " INNER JOIN dati.Cointestatari AS H ON K.CliCodice = H.CoCliente"
    " INNER JOIN dati.Mandati AS N ON N.ManMandato = H.CoMandato"
    " INNER JOIN main.%1 AS M ON N.ManMandato = M.MovMandato"
    " INNER JOIN dati.TabCausali AS C ON C.Codice = M.MovCausale"
    " INNER JOIN dati.TabProdotti AS P ON P.Codice = N.ManProdotto"
    " WHERE K.CliCodice = ?"
    " ORDER BY P.Gruppo, M.MovMandato, M.MovData, M.MovCodice");

const QString kFormatoImporto = QStringLiteral("##,###,###,###");
// Three decimals, the precision to which the closing step rounds the units.
const QString kFormatoQuote = QStringLiteral("#,###,###,##0.000");
const QString kFormatoTotale = QStringLiteral("###,###,###,###");
const QString kFormatoQuota = QStringLiteral("#0.000");
const QString kSenzaQuote = QStringLiteral("      --");

// The mandate being read: quote here is the running sum, unrounded, and riga.quote receives the
// rounded figure at closing.
struct MandatoInCorso {
    RigaSituazionePatrimoniale riga;
    double quote = 0;
    bool aperto = false;
};

} // namespace

// 25 of 200 gives 12.5; a total of 0 gives 0 instead of a division by zero.
double QuotaPercentuale(double parte, double totale) { return totale == 0 ? 0.0 : parte * 100.0 / totale; }

SituazionePatrimonialeCliente CalcolaSituazionePatrimoniale(qint32 cliente, const QString& tabella, int oggi)
{
    SituazionePatrimonialeCliente s;
    // A table name cannot be bound as a parameter, so only the name returned here goes into the
    // SQL; an empty one ends the call first.
    const QString nome = TabellaTransitoria(tabella);
    if (nome.isEmpty()) {
        s.esito = ErroreTabellaTransitoria(tabella);
        return s;
    }
    VerificaLibroPrezzi();
    QSqlQuery q = gDbLavoro.Query(kSqlMovimenti.arg(nome), {cliente}, &s.esito);
    if (!s.esito) return s;

    MandatoInCorso m;
    auto chiudi = [&] {
        if (!m.aperto) return;
        // Cleared at once, so a mandate is never closed twice.
        m.aperto = false;
        const double quote = Arrotonda(m.quote, 3);
        // Fully withdrawn (0.0004 units too): not listed, its movements stay in the invested.
        if (quote <= 0) return;
        m.riga.quote = quote;
        // Units converted to euro at day oggi, times today's index: 100 converted units at index
        // 12.5 are worth 1250. The value stays unrounded here.
        m.riga.valoreAttuale = QuoteInEuro(quote, MonetaProdotto(m.riga.prodotto), oggi) * m.riga.indiceOggi;
        s.totaleIniziale += m.riga.importoIniziale;
        s.totaleAttuale += m.riga.valoreAttuale;
        s.righe.append(m.riga);
    };
    while (q.next()) {
        s.conMovimenti = true;
        const QString mandato = q.value(0).toString();
        if (!m.aperto || mandato != m.riga.mandato) {
            // The previous mandate must be stored before the reset below wipes its figures and
            // sets its units back to 0.
            chiudi();
            m = MandatoInCorso{};
            m.aperto = true;
            RigaSituazionePatrimoniale& r = m.riga;
            r.mandato = mandato;
            // The first row is the earliest movement, as the query sorts by date within the
            // mandate. An amount of 1000 with expenses 10 and commissions 20 gives 970.
            r.importoIniziale = q.value(1).toDouble() - q.value(4).toDouble() - q.value(5).toDouble();
            r.quoteIniziali = q.value(3).toDouble();
            r.indiceIniziale = q.value(2).toDouble();
            r.prodotto = q.value(7).toString();
            r.descrizione = q.value(8).toString().left(22);
            r.gruppo = q.value(9).toString().left(1);
            r.indiceOggi = ValoreIndiceAllaData(r.prodotto, oggi);
        }
        const QString segno = q.value(6).toString();
        // Without units the movement leaves the unit sum alone, but its amount still counts in the
        // invested total.
        const bool conQuote = !q.value(3).isNull();
        if (segno == QLatin1String("+") && conQuote) m.quote += q.value(3).toDouble();
        else if (segno == QLatin1String("-") && conQuote) m.quote -= q.value(3).toDouble();
        const double importo = q.value(1).toDouble();
        // Any sign but "+" subtracts the amount, and costs are taken off either way: +1000 with
        // costs 30, then -300 with costs 5, gives 970 - 305 = 665.
        s.totaleInvestito += segno == QLatin1String("+") ? importo : -importo;
        s.totaleInvestito -= q.value(4).toDouble() + q.value(5).toDouble();
    }
    s.esito = Database::FineLettura(q);
    if (!s.esito) {
        // A read cut short is no situation: nothing half counted is shown.
        const EsitoDb e = s.esito;
        s = SituazionePatrimonialeCliente{};
        s.esito = e;
        return s;
    }
    // No further row follows the last mandate to close it.
    chiudi();
    return s;
}

// The shares are taken of the amounts as the grid shows them, in whole units.
QStringList CelleSituazionePatrimoniale(const SituazionePatrimonialeCliente& s, int indice)
{
    const RigaSituazionePatrimoniale& r = s.righe.at(indice);
    const QString formatoIndice = QStringLiteral("#,###,#") + gFormatoNumeri;
    QStringList c;
    // Row numbers start at 1. Only the part is rounded, not the total: 333.4 of 1000 counts as
    // 333, a share of 33.3.
    c << AllineaADestra(QString::number(indice + 1), 3) << r.mandato << r.gruppo
      << r.prodotto + QLatin1Char('-') + TestoInColonna(r.descrizione, 22)
      << AllineaADestra(FormattaNumero(QuotaPercentuale(Arrotonda(r.importoIniziale, 0), s.totaleIniziale), kFormatoQuota), 7)
      << AllineaADestra(FormattaNumero(QuotaPercentuale(Arrotonda(r.valoreAttuale, 0), s.totaleAttuale), kFormatoQuota), 7)
      << AllineaADestra(FormattaNumero(r.importoIniziale, kFormatoImporto), 14);
    // Blanks out the units and index cells, four in all; the amounts and shares are shown
    // regardless.
    const bool senza = r.senzaQuote();
    c << (senza ? kSenzaQuote : AllineaADestra(FormattaNumero(r.quoteIniziali, kFormatoQuote), 13))
      << AllineaADestra(FormattaNumero(r.valoreAttuale, kFormatoImporto), 14)
      << (senza ? kSenzaQuote : AllineaADestra(FormattaNumero(r.quote, kFormatoQuote), 13))
      << (senza ? kSenzaQuote : AllineaADestra(FormattaNumero(r.indiceIniziale, formatoIndice), 14))
      << (senza ? kSenzaQuote : AllineaADestra(FormattaNumero(r.indiceOggi, formatoIndice), 14));
    return c;
}

// The mandate count and the initial total leave out withdrawn mandates, the invested total does
// not: a sole mandate opened with 1000 and emptied with 1200, free of costs, shows 0, 0 and -200.
QStringList PannelliSituazionePatrimoniale(const SituazionePatrimonialeCliente& s)
{
    return {QStringLiteral("Mand.  ") + QString::number(s.righe.size()),
            QStringLiteral("Tot.iniz.  ") + FormattaNumero(s.totaleIniziale, kFormatoTotale),
            QStringLiteral("Tot.inv.  ") + FormattaNumero(s.totaleInvestito, kFormatoTotale),
            QStringLiteral("Tot.att.  ") + FormattaNumero(s.totaleAttuale, kFormatoTotale),
            QStringLiteral("Utile  ") + FormattaNumero(s.utile(), kFormatoTotale)};
}
