/*
 * Builds the movement list of a mandate in a single pass over a joined query, handing every row to
 * a callback once its running totals are brought up to date. A small query runs first and decides
 * whether amounts can be shown in the product's currency, which affects both the sort key and the
 * column read. The first row fills the header, and the later steps rely on its currency and unit
 * value. The average cost on a row depends on the rows read before it, so a different sort gives
 * different row costs. Separate functions turn a row into grid cells and work out the pairing line
 * from the holder rows.
 */
#include "mandates/ElencoMovimenti.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

#include <QDate>
#include <QSqlQuery>

namespace {

// The movements of one mandate of a working table (%1) with their mandate, causal, product and
// modality; a mandate without holder rows lists nothing, as the holder join of the old list.
// The working table holds each code once, so a row is never read twice.
const QString kSqlElencoDa = QStringLiteral(
    " FROM main.%1 AS w"
    " INNER JOIN dati.Mandati AS m ON m.ManMandato = w.MovMandato"
    " INNER JOIN dati.TabModalita AS o ON o.Codice = m.ManPiano"
    " INNER JOIN dati.TabCausali AS c ON c.Codice = w.MovCausale"
    " INNER JOIN dati.TabProdotti AS p ON p.Codice = m.ManProdotto"
    " WHERE w.MovMandato = ?"
    " AND EXISTS (SELECT 1 FROM dati.Cointestatari AS h WHERE h.CoMandato = m.ManMandato)");
// The reading loop takes these columns by position, 0 for MovCodice up to 19 for MovCommissioni,
// so inserting or moving one means renumbering the reads there.
const QString kSqlElenco = QStringLiteral(
    "SELECT w.MovCodice, w.MovMandato, w.MovTipo, m.ManPiano, m.ManProdotto, m.ManContraente, "
    "m.ManAssicurato,"
    " p.Descrizione AS MerDescrizione, p.Moneta, c.Descrizione AS CauDescrizione, c.Tipo, c.Segno,"
    " o.Descrizione AS ModDescrizione, w.MovImporto, w.MovImportoMon, w.MovQuote, w.MovData, w.MovIndice,"
    " w.MovSpese, w.MovCommissioni") + kSqlElencoDa;
// The product's currency, the rows listed and those whose amount is in that currency: the
// amounts are shown in it only when every listed one is.
const QString kSqlMonetaImporti = QStringLiteral(
    "SELECT MAX(p.Moneta), COUNT(*),"
    " SUM(CASE WHEN TRIM(w.MovMonetaImp) = TRIM(p.Moneta) COLLATE NOCASE THEN 1 ELSE 0 END)") + kSqlElencoDa;

// The mandate's holder rows in client order, with the holder's name.
const QString kSqlTitolari =
    QStringLiteral("SELECT h.CoCliente, h.CoIntestato, k.CliRagsoc FROM dati.Cointestatari AS h"
                   " LEFT JOIN dati.Clienti AS k ON k.CliCodice = h.CoCliente"
                   " WHERE h.CoMandato = ? ORDER BY h.CoCliente");
const QString kSqlNomeCliente = QStringLiteral("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = ?");

constexpr int kRigheDomanda = 1000;
const QString kFormatoQuote = QStringLiteral("#,###,###,##0.000");
const QString kFormato2 = QStringLiteral("#,###,###,##0.00");

// Returns fixed column names only, so the column number chosen on the grid never enters the SQL
// text itself. Equal dates fall back to the movement code, which keeps the running figures
// repeatable within a day.
QString ordinePer(const OrdineElencoMovimenti& o, bool importiInValuta) {
    const QString verso = o.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    switch (o.colonna) {
    case kColElmCodice:
        return QStringLiteral("w.MovCodice") + (o.discendente ? QStringLiteral(" DESC") : QString());
    case kColElmData:
        return QStringLiteral("w.MovData") + verso + QStringLiteral(", w.MovCodice");
    case kColElmSegno:
        return QStringLiteral("c.Segno") + verso + QStringLiteral(", w.MovData, w.MovCodice");
    case kColElmImporto:
        // Sorts on the same amount column that the rows will show, or the visible order would not
        // match the figures.
        return (importiInValuta ? QStringLiteral("w.MovImportoMon") : QStringLiteral("w.MovImporto")) + verso;
    case kColElmIndice:
        return QStringLiteral("w.MovIndice") + verso;
    case kColElmQuote:
        return QStringLiteral("w.MovQuote") + verso;
    case kColElmSpese:
        return QStringLiteral("w.MovSpese") + verso;
    case kColElmCommissioni:
        return QStringLiteral("w.MovCommissioni") + verso;
    default:
        return QStringLiteral("w.rowid"); // the order the rows were written in
    }
}

QString numero(double v, const QString& formato, int larghezza) {
    return AllineaADestra(FormattaNumero(v, formato), larghezza);
}

// A product currency shown as foreign in the list: neither the euro nor the lira.
bool valutaEstera(const QString& moneta)
{
    // The comparison is exact and an empty code counts as not foreign, so callers pass the code
    // already trimmed.
    return !moneta.isEmpty() && moneta != gCodEuro && moneta != gCodLire;
}
} // namespace

// The left button sorts ascending and another button descending. Cost, value, gain and percentage
// are computed while reading and have no database column to sort on, so pressing them drops the
// sort key and still asks for a new reading. Any other column leaves the order untouched.
bool CambiaOrdineElencoMovimenti(OrdineElencoMovimenti* o, int colonna, bool sinistro) {
    switch (colonna) {
    case kColElmCodice:
    case kColElmData:
    case kColElmSegno:
    case kColElmImporto:
    case kColElmIndice:
    case kColElmQuote:
    case kColElmSpese:
    case kColElmCommissioni:
        o->colonna = colonna;
        o->discendente = !sinistro;
        return true;
    case kColElmCostoMedio:
    case kColElmValore:
    case kColElmPlus:
    case kColElmPercento:
        o->colonna = -1;
        o->discendente = false;
        return true;
    default:
        return false;
    }
}

// Uses the currency and date stored with the totals from the first row, so the balance can be
// recomputed for another unit value without reading the list again.
double TotaliElencoMovimenti::saldo(double valoreQuota) const {
    return QuoteInEuro(quote, moneta, dataValutazione) * valoreQuota;
}

QStringList TotaliElencoMovimenti::pannelli(double valoreQuota) const {
    return {QStringLiteral("Mov.  ") + QString::number(righe),
            QStringLiteral("Inv.Eff.") + FormattaImporto(investitoEffettivo),
            ultimaSenzaQuote ? QString() : QStringLiteral("Quote  ") + FormattaNumero(quote, kFormatoQuote),
            QStringLiteral("Cst medio  ") + FormattaImporto(costoMedio),
            QStringLiteral("Saldo  ") + FormattaImporto(saldo(valoreQuota))};
}

EsitoElencoMovimenti LeggiElencoMovimenti(const ParametriElencoMovimenti& p,
                                          const std::function<void(const RigaElencoMovimenti&)>& riga) {
    EsitoElencoMovimenti e;
    e.dataValutazione = p.dataValutazione != 0 ? p.dataValutazione : DataOle(QDate::currentDate());
    // A table name cannot be a bound parameter and is pasted into the SQL, so only a name returned
    // by this lookup goes further; an empty result ends the reading with an error.
    const QString tabella = TabellaTransitoria(p.tabella);
    if (tabella.isEmpty()) {
        e.ok = false;
        e.errore = ErroreTabellaTransitoria(p.tabella).errore;
        return e;
    }
    EsitoDb esito;
    bool importiInValuta = false;
    {
        QSqlQuery m = gDbOperativo.Query(kSqlMonetaImporti.arg(tabella), {p.mandato}, &esito);
        if (esito.ok && m.next()) {
            const QString moneta = m.value(0).toString().trimmed();
            // With 5 rows, all 5 in the foreign product currency, amounts are shown in it; if only
            // 4 are, the whole list uses MovImporto, since a total over mixed currencies would
            // mean nothing.
            importiInValuta = valutaEstera(moneta) && m.value(1).toInt() > 0 && m.value(2).toInt() == m.value(1).toInt();
        }
    }
    QSqlQuery q;
    if (esito.ok)
        q = gDbOperativo.Query(kSqlElenco.arg(tabella) + QStringLiteral(" ORDER BY ") +
                                   ordinePer(p.ordine, importiInValuta),
                               {p.mandato}, &esito);
    // Covers both queries: when the first one fails the second is not run and its error is still
    // in esito.
    if (!esito.ok) {
        e.ok = false;
        e.errore = esito.errore;
        return e;
    }
    q.setForwardOnly(true);
    TotaliElencoMovimenti& t = e.totali;
    while (q.next()) {
        // The question comes before the row is counted or delivered, so stopping at 1000 leaves
        // 999 rows in the totals.
        const int prossima = t.righe + 1;
        if (prossima % kRigheDomanda == 0) {
            const MbRisposta r = MsgBox(QStringLiteral("ESTRATTI ") + QString::number(prossima) +
                                            QLatin1Char(' ') + tabella + QStringLiteral(": CONTINUO"),
                                        MbPulsanti::YesNo, MbIcona::Domanda,
                                        TitoloMessaggio(QStringLiteral(" -") + tabella), 2);
            if (r != MbRisposta::Yes) {
                e.interrotta = true;
                break;
            }
        }
        // The header columns repeat on every row of the mandate, so they are taken once. This has
        // to come before the amounts are read, because importiInValuta picks their column. Without
        // rows, letto stays false and the unit value stays 0.
        if (!e.prodotto.letto) {
            ProdottoElencoMovimenti& h = e.prodotto;
            h.letto = true;
            h.piano = q.value(3).toString().trimmed();
            h.prodotto = q.value(4).toString().trimmed();
            h.contraente = q.value(5).toString().trimmed();
            h.assicurato = q.value(6).toString().trimmed();
            h.desProdotto = q.value(7).toString().trimmed();
            h.moneta = q.value(8).toString().trimmed();
            h.desModalita = q.value(12).toString().trimmed();
            h.valutaEstera = valutaEstera(h.moneta);
            h.cambio = h.valutaEstera ? CambioAllaData(h.moneta, e.dataValutazione) : 0;
            h.importiInValuta = importiInValuta;
            e.totali.moneta = h.moneta;
            e.totali.dataValutazione = e.dataValutazione;
            e.valoreQuota = ValoreIndiceAllaData(h.prodotto, e.dataValutazione);
        }
        RigaElencoMovimenti r;
        r.codice = q.value(0).toInt();
        r.tipo = q.value(2).toString().trimmed();
        r.causale = q.value(9).toString().trimmed();
        r.tipoCausale = q.value(10).toString().trimmed();
        r.segno = q.value(11).toString().trimmed();
        r.importo = q.value(e.prodotto.importiInValuta ? 14 : 13).toDouble();
        r.importoEuro = q.value(13).toDouble();
        r.quote = q.value(15).toDouble();
        r.data = q.value(16).toInt();
        r.indice = q.value(17).toDouble();
        r.spese = q.value(18).toDouble();
        r.commissioni = q.value(19).toDouble();

        const double a = r.importo, s = r.spese, c = r.commissioni;
        // Types T and S count as both payment and withdrawal, and the sign then decides which one
        // applies. A movement of a type outside V, P, T and S still changes the units, but not the
        // paid or withdrawn amounts.
        const bool versamento = r.tipoCausale == QLatin1String("V") || r.tipoCausale == QLatin1String("T") ||
                                r.tipoCausale == QLatin1String("S");
        const bool prelievo = r.tipoCausale == QLatin1String("P") || r.tipoCausale == QLatin1String("T") ||
                              r.tipoCausale == QLatin1String("S");
        if (r.segno == QLatin1String("+")) {
            if (versamento) {
                t.versatoLordo += a;
                t.versatoNetto += a - s - c;
            }
            t.quote += r.quote;
            t.quoteAcquistate += r.quote;
        } else if (r.segno == QLatin1String("-")) {
            if (prelievo) {
                t.prelevatoNetto += a - s - c;
                t.prelevatoLordo += a;
            }
            t.quote -= r.quote;
        }
        t.spese += s;
        t.commissioni += c;
        // Each mode pairs opposite sides. With 1000 paid at 15 of costs and 200 withdrawn at 4 of
        // costs, the gross mode gives 1000 - 196 = 804 and the other 985 - 200 = 785.
        t.investitoEffettivo =
            p.lordo ? t.versatoLordo - t.prelevatoNetto : t.versatoNetto - t.prelevatoLordo;
        const double versato = p.lordo ? t.versatoLordo : t.versatoNetto;
        // Rounding to three decimals treats a tiny remainder from adding and subtracting units as
        // zero, which avoids a huge cost from dividing by it.
        if (Arrotonda(t.quote, 3) != 0) {
            // Without costs, 100 units bought for 1000 and 20 sold for 300 give (1000 - 300) / 80
            // = 8.75 here, while the purchases-only mode gives 1000 / 100 = 10. That mode keeps
            // the previous cost while no units have been acquired.
            if (!p.costoMedioPositivi)
                t.costoMedio = t.investitoEffettivo / t.quote;
            else if (t.quoteAcquistate > 0)
                t.costoMedio = versato / t.quoteAcquistate;
        } else {
            t.costoMedio = 0;
        }
        r.costoMedio = t.costoMedio;
        r.valore = QuoteInEuro(r.quote, e.prodotto.moneta, e.dataValutazione) * e.valoreQuota;
        // Set against the euro amount even when the list shows foreign amounts, because the value
        // is in euro. For a "-" row of 300 whose units are now worth 240, -60 becomes a gain of
        // 60.
        r.plus = r.valore - r.importoEuro;
        if (r.segno == QLatin1String("-")) r.plus = -r.plus;
        t.ultimaSenzaQuote = r.indice == 1;
        ++t.righe;
        riga(r);
    }
    return e;
}

// Both branches must add exactly six cells, so that with the seven before and the two after, the
// row keeps its 15 columns and expenses stay in column 13.
QStringList CelleElencoMovimenti(int prg, const RigaElencoMovimenti& r) {
    QStringList c;
    c << AllineaADestra(prg, 3) << AllineaADestra(r.codice, 7) << r.tipo
      << (r.data != 0 ? DaDataOle(r.data).toString(QStringLiteral("dd/MM/yy")) : QString()) << r.causale
      << r.segno << FormattaImporto(r.importo, 15);
    if (r.indice == 1) {
        // A product without units: no unit value, cost, units, value or gain of its own.
        for (int larghezza : {7, 7, 6, 7, 6, 4})
            c << AllineaADestra(QStringLiteral("="), larghezza);
    } else {
        c << numero(ImportoInValutaBase(r.indice), gFormatoNumeri, 13)
          << numero(ImportoInValutaBase(r.costoMedio), kFormatoQuote, 13)
          << numero(r.quote, kFormatoQuote, 11) << numero(ImportoInValutaBase(r.valore), kFormato2, 13)
          << numero(ImportoInValutaBase(r.plus), kFormato2, 11)
          << (r.importoEuro != 0 ? numero(r.plus * 100 / r.importoEuro, kFormato2, 7) : QString());
    }
    c << FormattaImporto(r.spese, 13) << FormattaImporto(r.commissioni, 13);
    return c;
}

// A pairing on the client's own row wins and ends the loop. Otherwise every other holder is listed
// and the last one in client order stays as titolare: for client 20 among 10, 20 and 30, altri
// holds 10 and 30 and titolare is 30. With no other holder it remains the client.
AbbinamentoElencoMovimenti LeggiAbbinamentoElencoMovimenti(const QString& mandato, qint32 cliente) {
    AbbinamentoElencoMovimenti a;
    a.titolare = cliente;
    a.nomeCliente = gDbOperativo.Valore(kSqlNomeCliente, {cliente}).toString().trimmed();
    EsitoDb esito;
    QSqlQuery q = gDbOperativo.Query(kSqlTitolari, {mandato}, &esito);
    if (!esito.ok) {
        a.ok = false;
        return a;
    }
    while (q.next()) {
        const qint32 titolare = q.value(0).toInt();
        const qint32 intestato = q.value(1).toInt();
        if (titolare == cliente) {
            if (intestato > 0) {
                a.tipo = AbbinamentoElencoMovimenti::Marriage;
                a.nomeMarriage = gDbOperativo.Valore(kSqlNomeCliente, {intestato}).toString().trimmed();
                break; // the client's own pairing is the whole line
            }
            continue;
        }
        a.tipo = AbbinamentoElencoMovimenti::Cointestato;
        // The name is null when the holder has no client row; the placeholder keeps that holder
        // visible in the line.
        a.altri << (q.value(2).isNull() ? QStringLiteral("???") : q.value(2).toString().trimmed());
        if (intestato == cliente) a.clienteAbbinato = true;
        a.titolare = titolare;
    }
    return a;
}
