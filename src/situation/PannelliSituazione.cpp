/*
 * Reads and changes the details of single mandates and products of the situation: marks, notes,
 * DAS flag, coupon line, account balance and current price. The data from LeggiInfoMandato and the
 * marks from SeparaSegniMandato go into PreparaPannelloInfo, which adds the coupon line for
 * mandates of the security type. Writes run in a transaction and return their outcome, so a caller
 * must test it before showing the new value. Rewriting a balance touches the real movements and
 * the working copy together, then has the situation recalculated.
 */
#include "situation/PannelliSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "mandates/Mandato.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "situation/EstrazioneSituazione.h"
#include "situation/ValutazioneSituazione.h"

#include <QSqlQuery>
#include <QVariantList>

namespace {

const QString kSqlInfo = QStringLiteral(
    "SELECT ManTipo, ManProdotto, ManContraente, ManAssicurato, ManNote FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlNote = QStringLiteral("UPDATE dati.Mandati SET ManNote = ? WHERE ManMandato = ?");
const QString kSqlDas = QStringLiteral("UPDATE dati.Mandati SET ManDAS = ? WHERE ManMandato = ?");
// The LEFT JOIN keeps a product whose category is not in the table: its currency is still read,
// while the type comes back NULL.
const QString kSqlProdotto = QStringLiteral(
    "SELECT P.Moneta, P.Categoria, C.Tipo FROM dati.TabProdotti AS P"
    " LEFT JOIN dati.TabCategorie AS C ON C.Codice = P.Categoria WHERE P.Codice = ?");
const QString kSqlCancellaReali = QStringLiteral("DELETE FROM dati.Movimenti WHERE MovMandato = ?");
// Shared by the inserts into the real and the working table, so both get identical rows. The index
// is fixed at 1, so the quotas equal the amount. The eight placeholders must match the order of
// the values bound in RiscriviSaldoConto.
const QString kColonneMovimento = QStringLiteral(
    " (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, MovQuote, MovSpese, MovCommissioni,"
    " MovMonetaImp, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImportoMon, MovTipo)"
    " VALUES (?, ?, ?, '001', ?, 1, ?, 0, 0, ?, ?, 1, 1, ?, 'I')");
const QString kSqlPeriodo = QStringLiteral("UPDATE dati.Mandati SET ManPeriodo = ? WHERE ManMandato = ?");
// The current price row of one product.
const QString kSqlAggiornaPrezzo = QStringLiteral(
    "UPDATE indici.Indici SET IndMoneta = ?, IndValoreMon = ?, IndValore = ? WHERE IndProdotto = ? AND IndData = ?");
// Same parameter order as the update above, so one list of values serves both.
const QString kSqlInserisciPrezzo = QStringLiteral(
    "INSERT INTO indici.Indici (IndMoneta, IndValoreMon, IndValore, IndProdotto, IndData) VALUES (?, ?, ?, ?, ?)");

const QString kFormatoCedola = QStringLiteral("#0.00");

EsitoDb errore(const QString& testo)
{
    EsitoDb e;
    e.ok = false;
    e.errore = testo;
    return e;
}

} // namespace

// Takes the marks off by position: the last character is the DAS/PAC mark, the one before it the
// notes mark. "A123=*" gives "A123" with notes and both flags set. A cell must end with both
// marks, blanks included, or characters of the code would be read as marks; a cell too short for
// them gets " " instead.
QString SeparaSegniMandato(const QString& cella, SegniMandatoSituazione& segni)
{
    QString t = cella;
    const QString dasPac = t.isEmpty() ? QStringLiteral(" ") : t.right(1);
    if (!t.isEmpty()) t.chop(1);
    const QString note = t.isEmpty() ? QStringLiteral(" ") : t.right(1);
    if (!t.isEmpty()) t.chop(1);
    segni.segnoDasPac = dasPac;
    segni.segnoNote = note;
    segni.conDas = dasPac == QLatin1String("d") || dasPac == QLatin1String("*");
    segni.conPac = dasPac == QLatin1String("p") || dasPac == QLatin1String("*");
    return t.trimmed();
}

InfoMandatoSituazione LeggiInfoMandato(const QString& mandato)
{
    InfoMandatoSituazione r;
    // Only a failed execution leads to the second attempt. A mandate that is not found ends the
    // loop at once with trovato false.
    for (int prova = 0; prova < 2; ++prova) {
        if (prova > 0) {
            ChiudiMandati();
            ApriMandati();
        }
        // Asked for inside the loop, so the second attempt fetches the statement again after the
        // table has been reopened.
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlInfo);
        q.bindValue(0, mandato.trimmed());
        if (!q.exec()) continue;
        if (q.next()) {
            r.trovato = true;
            r.tipo = TestoDaCampo(q.value(0)).trimmed();
            r.prodotto = TestoDaCampo(q.value(1)).trimmed();
            r.contraente = TestoDaCampo(q.value(2), QStringLiteral(" "));
            r.assicurato = TestoDaCampo(q.value(3), QStringLiteral(" "));
            r.note = TestoDaCampo(q.value(4));
        }
        // The statement belongs to the workspace and outlives this call, so its cursor is released
        // here.
        q.finish();
        break;
    }
    return r;
}

QString TestoCedolaMandato(const StatoSituazione& s, const QString& mandato, const QString& prodotto)
{
    if (prodotto.trimmed().isEmpty()) return QString();
    const CedolaSituazione c = ProssimaCedola(s, mandato.trimmed());
    // One test covers both missing parts: a date of 0 or an amount of 0 makes the product 0, and
    // no line is shown.
    if (double(c.data) * c.importo <= 0) return QString();
    const double rateo = RateoCedola(mandato.trimmed(), s.dataInizio, s.dataValutazione, kRateoValutazione);
    return QStringLiteral("Rateo:  ") + FormattaNumero(rateo, kFormatoCedola) + QStringLiteral("   Prossima cedola:  ") +
           DaDataOle(c.data).toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("   importo:  ") +
           FormattaNumero(c.importo, kFormatoCedola);
}

PannelloInfoMandato PreparaPannelloInfo(const StatoSituazione& s, const QString& mandato,
                                        const InfoMandatoSituazione& info, const SegniMandatoSituazione& segni)
{
    PannelloInfoMandato p;
    p.contraente = info.contraente;
    p.assicurato = info.assicurato;
    // The trailing blank separates the two words when both apply, giving "DAS PAC".
    if (segni.conDas) p.extra = QStringLiteral("DAS ");
    if (segni.conPac) p.extra += QStringLiteral("PAC");
    p.note = info.note;
    if (info.tipo == kTipoMandatoTitolo) p.cedola = TestoCedolaMandato(s, mandato, info.prodotto);
    const bool conNote = !p.note.trimmed().isEmpty(), conCedola = !p.cedola.trimmed().isEmpty();
    // Three heights: 940 with notes and coupon, 520 with neither, 730 with just one of them.
    p.altezza = conNote && conCedola ? 940 : (!conNote && !conCedola ? 520 : 730);
    // False only for a coupon without notes, when the coupon line has no notes above it.
    p.cedolaSottoNote = conNote || !conCedola;
    return p;
}

EsitoDb ScriviNoteMandato(const QString& mandato, const QString& note)
{
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(kSqlNote, {note, mandato.trimmed()});
        // An UPDATE that matches no row still succeeds in SQL, so zero rows is turned into an
        // error here; otherwise notes for an unknown mandate would seem stored.
        if (e && e.righe == 0) e = errore(QStringLiteral("MANDATO ") + mandato.trimmed() + QStringLiteral(" INESISTENTE"));
        return e;
    });
}

EsitoDb ScriviDasMandato(const QString& mandato, bool das)
{
    return InTransazione([&]() {
        // A cleared flag is stored as one blank, not as NULL.
        return gDbOperativo.Execute(kSqlDas, {das ? QStringLiteral("S") : QStringLiteral(" "), mandato.trimmed()});
    });
}

PrezzoTitoloSituazione LeggiPrezzoTitolo(const QString& prodotto)
{
    PrezzoTitoloSituazione r;
    // Set before the query so that the euro also stands when the read fails or the product is
    // unknown.
    r.valuta = gCodEuro;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlProdotto);
    q.bindValue(0, prodotto.trimmed());
    QString categoria, tipo;
    if (q.exec() && q.next()) {
        r.valuta = TestoDaCampo(q.value(0)).trimmed();
        if (r.valuta.isEmpty()) r.valuta = gCodEuro;  // a blank currency is the euro
        categoria = TestoDaCampo(q.value(1)).trimmed();
        tipo = TestoDaCampo(q.value(2)).trimmed();
    }
    q.finish();
    // Only a product whose category has type "T", in either case, goes on to have its price read.
    // The others return with just the currency filled.
    if (categoria.isEmpty() || tipo.compare(QLatin1String("T"), Qt::CaseInsensitive) != 0) return r;
    r.apribile = true;
    // The same date key that AggiornaPrezzoTitolo writes under, so reading and writing meet on one
    // row.
    r.prezzoLetto = ValoreIndiceAllaData(prodotto.trimmed(), kDataPrezzoCorrente);
    return r;
}

// Replaces the whole movement history of the account with a single movement on the valuation date
// that carries the typed balance. The checks that need no write come first, so an invalid text or
// an unusable working table returns before anything is deleted.
EsitoSaldoConto RiscriviSaldoConto(StatoSituazione& s, const QString& mandato, const QString& testo)
{
    EsitoSaldoConto r;
    double saldo = 0;
    // The panel opens blank: read as 0, a confirm left as it opened would wipe the account.
    if (!TestoNumerico(testo, &saldo)) {
        r.db.ok = false;
        r.db.errore = QStringLiteral("SALDO NON VALIDO");
        return r;
    }
    const QString codiceMandato = mandato.trimmed();
    // A table name cannot be a bound parameter and has to be put into the SQL text, so the name
    // used is the one this call returns, and an empty result stops here.
    const QString tabella = TabellaTransitoria(s.tabella);
    if (tabella.isEmpty()) {
        r.db = ErroreTabellaTransitoria(s.tabella);
        return r;
    }
    // Movements, working copy and ManPeriodo change together or not at all.
    r.db = InTransazione([&]() {
        EsitoDb letto;
        r.codice = NuovoCodiceMovimento(&letto);
        // A code from a failed read could be anybody's.
        if (!letto) return letto;
        // The balance is bound three times, as amount, quotas and currency amount: 1500 gives 1500
        // quotas at index 1.
        const QVariantList valori{r.codice, codiceMandato, s.dataValutazione, saldo, saldo, gCodEuro, gCodEuro, saldo};
        // The deletion must precede the insert, since it removes every movement of the mandate and
        // would take the new one too. Each later step runs only if the one before succeeded.
        EsitoDb e = gDbOperativo.Execute(kSqlCancellaReali, {codiceMandato});
        if (e) e = gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.Movimenti") + kColonneMovimento, valori);
        if (e)
            e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1 WHERE MovMandato = ?").arg(tabella),
                                  {codiceMandato});
        if (e) e = gDbLavoro.Execute(QStringLiteral("INSERT INTO main.%1").arg(tabella) + kColonneMovimento, valori);
        // ManPeriodo receives the code of the new movement, as the earlier ones have just been
        // deleted.
        if (e) e = gDbOperativo.Execute(kSqlPeriodo, {r.codice, codiceMandato});
        return e;
    });
    if (!r.db) {
        // The code was drawn before the failure and names no stored movement, so it is not handed
        // back.
        r.codice = 0;
        return r;
    }
    // Reached only after a successful transaction; the flag is raised before the recalculation is
    // asked for.
    gDatiVariati = true;
    RicalcolaSeVariato(s);
    return r;
}

EsitoPrezzoTitolo AggiornaPrezzoTitolo(const QString& prodotto, const QString& valuta, const QString& testo,
                                       double prezzoLetto, int dataValutazione)
{
    EsitoPrezzoTitolo r;
    const QString codice = prodotto.trimmed();
    r.prezzo = ValoreNumerico(testo);
    r.euro = r.prezzo;
    if (!MonetaEuro(valuta)) {
        // A rate that could not be read would store the price unconverted.
        const double cambio = CambioValorizzazione(valuta, dataValutazione, &r.db);
        if (!r.db) return r;
        // The rate counts units of the currency for one euro: a price of 110 at 1.1 is stored as
        // 100, with six decimals kept.
        r.euro = Arrotonda(r.prezzo / cambio, 6);
    }
    const QVariantList valori{valuta, r.prezzo, r.euro, codice, kDataPrezzoCorrente};
    r.db = InTransazione([&]() {
        // Update first, insert only when no row was touched: the product keeps one current row,
        // and a first price creates it. A failed update skips the insert.
        EsitoDb e = ScriviPrezzi(ToccoPrezzi::Prodotti({codice}), kSqlAggiornaPrezzo, valori);
        if (e && e.righe == 0) e = ScriviPrezzi(ToccoPrezzi::Prodotti({codice}), kSqlInserisciPrezzo, valori);
        return e;
    });
    // Compares the price as typed, before conversion, and only after a successful write; storing
    // the same price again gives false.
    r.variato = r.db.ok && r.prezzo != prezzoLetto;
    return r;
}
