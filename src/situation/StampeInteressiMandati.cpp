/*
 * Prepares the data of two prints of a computed situation. For the average interest,
 * RiempiInteressiMedi takes the header figures from the last grid fill, derives a constant daily
 * gain from them, reads the movements of the working table and has TrattiInteressiMedi cut the
 * period into stretches, one print row each. For the liquidation list, RiempiLiquidazioni refills
 * its work table from the rows the valuation left in MovimentiFinti. Both draw on the results of a
 * finished valuation, which the first checks through situazionePronta.
 */
#include "situation/StampeInteressiMandati.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"

#include <QSqlQuery>

namespace {

// The working table's movements with their causal's sign and type, in date order; the table name
// is one of the working tables, never outside text.
const QString kSqlMovimenti = QStringLiteral(
    "SELECT m.MovData, m.MovImporto, c.Segno, c.Tipo FROM main.%1 AS m INNER JOIN dati.TabCausali AS c"
    " ON m.MovCausale = c.Codice ORDER BY m.MovData, m.MovCodice");
const QString kSqlSvuotaLiquidazioni = QStringLiteral("DELETE FROM main.Liquidazioni");
// Name and account bound as they are: a quote in a client's name is stored unchanged.
const QString kSqlRiempiLiquidazioni =
    QStringLiteral("INSERT INTO main.Liquidazioni (Nome, Conto, Fondo, Mandato, Codice)"
                   " SELECT ?, ?, FinProdottoDes, FinMandato, ? FROM main.MovimentiFinti ORDER BY FinCodice");

const QString kFormatoImporto = QStringLiteral("#,###,###,##0.00");

QString dataLunga(int data) {
    return DaDataOle(data).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool MovimentoCapitale(const MovimentoInteressiMedi& m) {
    const bool tipo =
        m.tipo == QLatin1String("P") || m.tipo == QLatin1String("V") || m.tipo == QLatin1String("X");
    return tipo && (m.segno == QLatin1String("-") || m.segno == QLatin1String("+"));
}

// Walks the movements in date order with a running capital. A row needs the date of the movement
// after it, so the loop looks back by one and the last movement is closed apart; without movements
// the result is empty.
std::vector<TrattoInteressiMedi> TrattiInteressiMedi(const std::vector<MovimentoInteressiMedi>& movimenti,
                                                     int dataFine, double guadagnoGiornaliero) {
    std::vector<TrattoInteressiMedi> tratti;
    double capitale = 0;
    auto tratto = [&](const MovimentoInteressiMedi& m, int fine) {
        TrattoInteressiMedi t;
        t.data = m.data;
        // Both ends count: a movement on day 100 followed by one on day 110 gives 11 days.
        t.giorni = fine - m.data + 1;
        // Another sign leaves the capital as it is and both amounts Null. Only the closing row can
        // meet one, as the loop lets through just the signs MovimentoCapitale accepts.
        if (m.segno == QLatin1String("-")) {
            capitale -= m.importo;
            t.uscita = m.importo;
            t.entrata = 0.0;
        } else if (m.segno == QLatin1String("+")) {
            capitale += m.importo;
            t.uscita = 0.0;
            t.entrata = m.importo;
        }
        t.capitale = capitale;
        // The percentage is worked on this unrounded figure: a daily gain of 2.5 over 11 days is
        // 27.5, which on a capital of 1,000 gives 2.75.
        const double quota = guadagnoGiornaliero * t.giorni;
        t.quota = Arrotonda(quota, 2);
        // A stretch without capital earns no percentage; the print goes on.
        t.percentuale = capitale == 0 ? 0 : Arrotonda(quota / capitale * 100, 2);
        tratti.push_back(t);
    };
    for (size_t i = 1; i < movimenti.size(); ++i)
        if (MovimentoCapitale(movimenti[i - 1])) tratto(movimenti[i - 1], movimenti[i].data);
    if (!movimenti.empty()) tratto(movimenti.back(), dataFine);
    return tratti;
}

double ValoreRigaSituazione(const QString& prodotto, const QString& moneta, double quote, double effettivo,
                            int dataValutazione, double* indice) {
    const double valoreQuota = ValoreIndiceAllaData(prodotto, dataValutazione);
    // Handed out before the shortcut for unit value 1, so the caller gets the unit value in both
    // cases.
    if (indice) *indice = valoreQuota;
    if (MonetaEuro(moneta) && valoreQuota == 1) return effettivo;
    return Arrotonda(QuoteInEuro(quote, moneta, dataValutazione) * valoreQuota, 2);
}

std::optional<TotaliInteressiMedi> TotaliSituazioneInteressi(StatoSituazione& s, GrigliaSituazioneDati d) {
    if (d.gruppi.empty()) return std::nullopt;
    // d is a copy, so the figures completed here do not reach the caller's grid fill.
    CompletaFigureTotali(s, d);
    TotaliInteressiMedi t;
    for (const GruppoTotaleSituazione& g : d.gruppi) {
        t.investito += g.investitoEffettivo;
        t.saldo += g.saldo;
    }
    t.percAssoluta = d.totali.percAss;
    t.tir = d.totali.tir;
    return t;
}

std::vector<MovimentoInteressiMedi> MovimentiInteressiMedi(const StatoSituazione& s, EsitoDb* esito) {
    std::vector<MovimentoInteressiMedi> r;
    EsitoDb e;
    const QString tabella = TabellaTransitoria(s.tabella);
    // An empty table name is reported as an error, so that no rows with a good outcome means there
    // are no movements.
    if (tabella.isEmpty()) {
        if (esito) *esito = ErroreTabellaTransitoria(s.tabella);
        return r;
    }
    QSqlQuery q = gDbLavoro.Query(kSqlMovimenti.arg(tabella), {}, &e);
    while (e && q.next())
        r.push_back({q.value(0).toInt(), Arrotonda(ImportoInValutaBase(q.value(1).toDouble()), 2),
                     q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
    // next() also returns false when the reading fails, and FineLettura tells the two apart. The
    // rows read until then are still returned, so the caller must look at the outcome first.
    if (e) e = Database::FineLettura(q);
    if (esito) *esito = e;
    return r;
}

bool RiempiInteressiMedi(StatoSituazione& s, const GrigliaSituazioneDati& d, const QString& codice,
                         const QString& nome, int dataVisita) {
    if (!s.situazionePronta) return false;
    // A failed read is no empty situation: the menu entry must not just do nothing.
    const auto erroreLettura = [](const EsitoDb& e) {
        MsgBox(QStringLiteral("ERRORE IN LETTURA MOVIMENTI\n") + QString::number(e.numero) + QStringLiteral(": ") + e.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return false;
    };
    const std::optional<TotaliInteressiMedi> tot = TotaliSituazioneInteressi(s, d);
    if (!tot) return false;
    EsitoDb e;
    const std::vector<MovimentoInteressiMedi> movimenti = MovimentiInteressiMedi(s, &e);
    if (!e) return erroreLettura(e);

    const int giorni = s.dataFineEffettiva - s.dataInizioEffettiva + 1;
    // The totals are in euro. They are converted to the base currency, the one
    // MovimentiInteressiMedi gives its amounts in, so that gain and capital can be set against
    // each other.
    const double investito = ImportoInValutaBase(tot->investito);
    const double saldo = ImportoInValutaBase(tot->saldo);
    const double guadagno = saldo - investito;
    // From day 45000 to 45099 there are 100 days, so a gain of 1,234.56 gives 12.3456 a day. A
    // period without days gives 0 instead of a division by zero.
    const double giornaliero = giorni > 0 ? Arrotonda(guadagno / giorni, 6) : 0;

    const RigaStampa testa{
        {QStringLiteral("TCampo1"), codice},
        {QStringLiteral("TCampo2"), nome},
        {QStringLiteral("TCampo3"), dataLunga(s.dataInizioEffettiva)},
        {QStringLiteral("TCampo4"), dataLunga(s.dataFineEffettiva)},
        {QStringLiteral("TCampo5"), dataVisita > 0 ? dataLunga(dataVisita) : QStringLiteral(" ")},
        {QStringLiteral("TCampo6"), FormattaNumero(investito, kFormatoImporto)},
        {QStringLiteral("TCampo7"), FormattaNumero(saldo, kFormatoImporto)},
        {QStringLiteral("TCampo8"), FormattaNumero(guadagno, kFormatoImporto)},
        {QStringLiteral("TCampo9"), FormattaNumero(tot->percAssoluta, kFormatoImporto)},
        {QStringLiteral("TCampo10"), FormattaNumero(tot->tir, kFormatoImporto)},
        {QStringLiteral("TCampo11"), QString::number(giornaliero, 'f', 6)},
        {QStringLiteral("TNumero1"), giorni},
    };
    QList<RigaStampa> corpo;
    for (const TrattoInteressiMedi& t : TrattiInteressiMedi(movimenti, s.dataFineEffettiva, giornaliero)) {
        RigaStampa r{{QStringLiteral("CCampo1"), dataLunga(t.data)}};
        // A Null amount leaves its field out of the row, whereas a 0 is passed on as a number.
        if (!t.uscita.isNull()) r << qMakePair(QStringLiteral("CNumero1"), t.uscita);
        if (!t.entrata.isNull()) r << qMakePair(QStringLiteral("CNumero2"), t.entrata);
        r << qMakePair(QStringLiteral("CNumero3"), QVariant(t.capitale))
          << qMakePair(QStringLiteral("CNumero4"), QVariant(t.giorni))
          << qMakePair(QStringLiteral("CNumero5"), QVariant(t.quota))
          << qMakePair(QStringLiteral("CNumero6"), QVariant(t.percentuale));
        corpo << r;
    }
    return RiempiTabelleStampa(testa, corpo);
}

bool ReportLiquidazione(const QString& nomeFile) {
    return nomeFile.left(8).toUpper() == QLatin1String("LIQUIDAZ");
}

EsitoDb RiempiLiquidazioni(const QString& nome, const QString& conto, qint32 cliente) {
    return InTransazione([&]() {
        // The insert is tried only when the delete went through. Its bound values follow the order
        // of the question marks: name, account, client code.
        EsitoDb e = gDbLavoro.Execute(kSqlSvuotaLiquidazioni);
        if (e) e = gDbLavoro.Execute(kSqlRiempiLiquidazioni, {nome, conto, cliente});
        return e;
    });
}
