/*
 * Reads, saves and deletes single movements and keeps the mandate that owns them in step.
 * SalvaMovimento writes the movement row, then creates or updates its mandate, then lets
 * AggiornaAcquistoMandato derive purchase data and coupons, which works only in that order because
 * it reads back the rows just written. EliminaMovimento asks its question first and then deletes,
 * removing the mandate too when it is left empty and the user agreed. Both run their writes inside
 * InTransazione, where the first failed step ends the work, and clear their result fields on
 * failure.
 */
#include "mandates/SalvaMovimento.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "mandates/Mandati.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// %1 takes the table name, so the same statement serves other tables with these fields.
// LeggiMovimentoSalvato reads the columns by position, so the order here and there must change
// together.
const QString kSqlMovimento = QStringLiteral(
    "SELECT MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon, MovSpese,"
    " MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo"
    " FROM %1 WHERE MovCodice = ?");
// The holder with the lowest code; the exact mandate only (a prefix would reach the holders of
// a longer code and show, and later reopen, another mandate's client).
const QString kSqlTitolare = QStringLiteral(
    "SELECT MIN(CoCliente) FROM dati.Cointestatari WHERE CoMandato = ?");
// MIN over one client's rows gives that client's code, or null when it does not hold the mandate.
const QString kSqlTitolareCliente = QStringLiteral(
    "SELECT MIN(CoCliente) FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente = ?");
const QString kSqlProdottoPiano = QStringLiteral("SELECT ManProdotto, ManPiano FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlProdotto = QStringLiteral("SELECT Descrizione, Moneta FROM dati.TabProdotti WHERE Codice = ?");
// The inner join means that a product without a matching category gives no row, just as an unknown
// product does.
const QString kSqlTipoProdotto = QStringLiteral(
    "SELECT TabCategorie.Tipo, TabProdotti.Moneta FROM dati.TabProdotti AS TabProdotti"
    " INNER JOIN dati.TabCategorie AS TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice"
    " WHERE TabProdotti.Codice = ?");
const QString kSqlDelGiorno = QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = ? AND MovData = ?");

// The row statements, on any table with the fields of Movimenti (%1, schema-qualified).
const QString kSqlAggiornaMovimento = QStringLiteral(
    "UPDATE %1 SET MovMandato = ?, MovCausale = ?, MovData = ?, MovQuote = ?, MovMonetaImp = ?,"
    " MovImportoMon = ?, MovSpese = ?, MovCommissioni = ?, MovMonetaInd = ?, MovIndiceMon = ?, MovIndiceCmb = ?,"
    " MovImporto = ?, MovIndice = ?, MovTipo = ? WHERE MovCodice = ?");
// The columns stand in the order of the UPDATE above with the code last, so ScriviRigaMovimento
// can bind one list of values to either statement.
const QString kSqlNuovoMovimento = QStringLiteral(
    "INSERT INTO %1 (MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon, MovSpese,"
    " MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo, MovCodice)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kSqlEsisteMandato = QStringLiteral("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = ?");
// A mandate created by a save has only its code, product and modality.
const QString kSqlNuovoMandato = QStringLiteral("INSERT INTO dati.Mandati (ManMandato) VALUES (?)");
// Runs for new and existing mandates alike, so a save replaces the product and modality the
// mandate had.
const QString kSqlMandatoProdotto = QStringLiteral(
    "UPDATE dati.Mandati SET ManProdotto = ?, ManPiano = ? WHERE ManMandato = ?");
const QString kSqlClienteAperto = QStringLiteral("UPDATE dati.Clienti SET CliCategoria = '' WHERE CliCodice = ?");

const QString kSqlTerminiAcquisto = QStringLiteral(
    "SELECT ManAcquistoDat, ManPeriodo, ManTipoPeriodo, ManCedola, ManScadenza FROM dati.Mandati WHERE ManMandato = ?");
// MIN gives one row even without movements, and its value is then null, which the reader has to
// test.
const QString kSqlPrimoMovimento = QStringLiteral("SELECT MIN(MovData) FROM dati.Movimenti WHERE MovMandato = ?");
const QString kSqlRata = QStringLiteral("UPDATE dati.Mandati SET ManRata = ? WHERE ManMandato = ?");
const QString kSqlAcquistoData = QStringLiteral("UPDATE dati.Mandati SET ManAcquistoDat = ? WHERE ManMandato = ?");
const QString kSqlAcquistoImporto = QStringLiteral("UPDATE dati.Mandati SET ManAcquistoImp = ? WHERE ManMandato = ?");
const QString kSqlTogliCedole = QStringLiteral("DELETE FROM dati.Cedole WHERE CeMandato = ?");
const QString kSqlNuovaCedola = QStringLiteral(
    "INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, ?, ?, ?)");

const QString kSqlTogliMovimento = QStringLiteral("DELETE FROM dati.Movimenti WHERE MovCodice = ?");
const QString kSqlRestanti = QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = ?");
// The movements of the mandate besides the one to delete.
const QString kSqlAltriDelMandato =
    QStringLiteral("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = ? AND MovCodice <> ?");
const QString kSqlTogliTitolari = QStringLiteral("DELETE FROM dati.Cointestatari WHERE CoMandato = ?");
const QString kSqlTogliMandato = QStringLiteral("DELETE FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlTogliPac = QStringLiteral("DELETE FROM dati.MandatiPac WHERE PacMandato = ?");

// The first row of a query, or an error in esito.
std::optional<QSqlQuery> primaRiga(const QString& sql, const QVariantList& valori, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    if (!e.ok) {
        if (esito) *esito = e;
        return std::nullopt;
    }
    // An empty result also gives nullopt but leaves esito as it was. A caller must therefore look
    // at esito before it takes nullopt to mean that the row does not exist.
    if (!q.next()) return std::nullopt;
    return q;
}

QString testo(const QVariant& v)
{
    return TestoDaCampo(v).trimmed();
}

// Codes match regardless of case and outer blanks, so "eur " and "EUR" are the same currency.
bool stessoCodice(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A count read inside a transaction: a failed read is a failure of the write.
EsitoDb contaRighe(const QString& sql, const QVariantList& valori, qint64* quante)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    // On failure the count is left untouched, so callers have to test the result before they use
    // it.
    if (!e.ok) return e;
    *quante = q.next() ? q.value(0).toLongLong() : 0;
    return e;
}

} // namespace

// ---- Reading ----------------------------------------------------------------------------------

std::optional<MovimentoSalvato> LeggiMovimentoSalvato(qint32 codice, EsitoDb* esito, const QString& tabella)
{
    // The table name becomes statement text, as a name cannot be bound. It must come from the
    // program and not from user input.
    auto q = primaRiga(kSqlMovimento.arg(tabella), {codice}, esito);
    if (!q) return std::nullopt;
    MovimentoSalvato m;
    m.codice = q->value(0).toInt();
    m.mandato = testo(q->value(1));
    m.causale = testo(q->value(2));
    m.data = InteroDaValore(q->value(3));
    m.quote = ValoreNumerico(q->value(4));
    m.monetaImporto = testo(q->value(5));
    m.importoMon = ValoreNumerico(q->value(6));
    m.spese = ValoreNumerico(q->value(7));
    m.commissioni = ValoreNumerico(q->value(8));
    m.monetaIndice = testo(q->value(9));
    m.indiceMon = ValoreNumerico(q->value(10));
    m.indiceCmb = ValoreNumerico(q->value(11));
    m.importo = ValoreNumerico(q->value(12));
    m.indice = ValoreNumerico(q->value(13));
    // The type is the one text kept untrimmed here; TipoMovimentoDaSalvare trims it before
    // comparing.
    m.tipo = TestoDaCampo(q->value(14));
    return m;
}

qint32 TitolareMostrato(const QString& mandato, qint32 cliente)
{
    // With a client above 0 this tells whether that client holds the mandate, returning its code
    // or 0. Without one it gives the lowest-coded holder, or 0 when there is none.
    const QVariant v = cliente > 0 ? gDbOperativo.Valore(kSqlTitolareCliente, {mandato.trimmed(), cliente})
                                   : gDbOperativo.Valore(kSqlTitolare, {mandato.trimmed()});
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

std::optional<ProdottoPianoMandato> LeggiProdottoPianoMandato(const QString& mandato)
{
    // No error is collected here, so a failed read and a missing mandate both come back as
    // nullopt.
    auto q = primaRiga(kSqlProdottoPiano, {mandato.trimmed()}, nullptr);
    if (!q) return std::nullopt;
    return ProdottoPianoMandato{testo(q->value(0)), testo(q->value(1))};
}

std::optional<ProdottoMovimento> CercaProdottoMovimento(const QString& codice)
{
    // A blank code is answered without a query.
    if (codice.trimmed().isEmpty()) return std::nullopt;
    auto q = primaRiga(kSqlProdotto, {codice.trimmed()}, nullptr);
    if (!q) return std::nullopt;
    return ProdottoMovimento{testo(q->value(0)), testo(q->value(1))};
}

std::optional<TipoProdottoMovimento> TipoProdotto(const QString& codice)
{
    auto q = primaRiga(kSqlTipoProdotto, {codice.trimmed()}, nullptr);
    if (!q) return std::nullopt;
    TipoProdottoMovimento t;
    const QString tipo = testo(q->value(0));
    // Only the first letter counts, in upper case because IndiceInEuroMovimento compares it with a
    // capital S. A blank type becomes a space, so reading the letter never meets an empty text.
    t.tipo = tipo.isEmpty() ? QLatin1Char(' ') : tipo.at(0).toUpper();
    t.moneta = testo(q->value(1));
    return t;
}

int MovimentiDelGiorno(const QString& mandato, int data, EsitoDb* esito)
{
    qint64 n = 0;
    // A failed read returns 0 like a day without movements; only esito tells the two apart.
    const EsitoDb e = contaRighe(kSqlDelGiorno, {mandato.trimmed(), data}, &n);
    if (esito) *esito = e;
    return int(n);
}

// ---- Stored values in euro -------------------------------------------------------------------

double ImportoInEuroMovimento(const QString& moneta, double importoMon, int data)
{
    // Euro amounts skip the rate lookup.
    if (stessoCodice(moneta, gCodEuro)) return importoMon;
    const double cambio = CambioAllaData(moneta.trimmed(), data);
    // The rate is units of the currency for one euro: 110 at 1.1 gives 100. Without a positive
    // rate the amount is kept unconverted, which also avoids a division by 0.
    return cambio > 0 ? importoMon / cambio : importoMon;
}

double IndiceInEuroMovimento(QChar tipoCategoria, const QString& monetaIndice, double indiceMon, double cambioIndice)
{
    // Category type S has a fixed index of 1, whatever index and currency were entered. For other
    // types 12 at a rate of 1.2 gives 10, and a rate of 0 or below leaves the index as it is.
    if (tipoCategoria == QLatin1Char('S')) return 1;
    if (stessoCodice(monetaIndice, gCodEuro)) return indiceMon;
    return cambioIndice > 0 ? indiceMon / cambioIndice : indiceMon;
}

QString TipoMovimentoDaSalvare(bool extra, bool nuovo, const QString& tipoSalvato)
{
    // The type of an extra movement depends on its past: new ones get kMovExtra and keep it on
    // later saves, while a stored movement of another type that becomes extra gets kMovExtraDopo,
    // and keeps that when saved again as extra.
    if (!extra) return kMovOrdinario;
    if (nuovo) return kMovExtra;
    return tipoSalvato.trimmed() == kMovExtra ? kMovExtra : kMovExtraDopo;
}

// ---- Save -------------------------------------------------------------------------------------

EsitoDb ScriviRigaMovimento(const QString& tabella, bool nuova, qint32 codice, const MovimentoDaSalvare& m,
                            const QString& tipo)
{
    // The order is that of both row statements, with the code last for the WHERE of the update and
    // the final column of the insert. The euro amount and index are computed here from the values
    // being stored beside them, so each write refreshes both forms together.
    const QVariantList valori{m.mandato.trimmed(),
                              m.causale.trimmed(),
                              m.data,
                              m.quote,
                              m.monetaImporto,
                              m.importoMon,
                              m.spese,
                              m.commissioni,
                              m.monetaIndice,
                              m.indiceMon,
                              m.cambioIndice,
                              ImportoInEuroMovimento(m.monetaImporto, m.importoMon, m.data),
                              IndiceInEuroMovimento(m.tipoCategoria, m.monetaIndice, m.indiceMon, m.cambioIndice),
                              tipo,
                              codice};
    return gDbOperativo.Execute((nuova ? kSqlNuovoMovimento : kSqlAggiornaMovimento).arg(tabella), valori);
}

int AvanzaPeriodo(int data, int n, int unita)
{
    // Months and years follow the calendar, and a day the target month lacks becomes its last day:
    // 31 January plus one month is 28 or 29 February. An unknown unit gives 0, which
    // AggiornaAcquistoMandato sees as a period that does not move forward.
    const QDate d = DaDataOle(data);
    switch (UnitaPeriodo(unita)) {
    case UnitaPeriodo::Giorni: return DataOle(d.addDays(n));
    case UnitaPeriodo::Mesi: return DataOle(d.addMonths(n));
    case UnitaPeriodo::Anni: return DataOle(d.addYears(n));
    default: return 0;
    }
}

EsitoDb AggiornaAcquistoMandato(const QString& mandato, int data, double importoMon)
{
    EsitoDb e;
    auto q = primaRiga(kSqlTerminiAcquisto, {mandato}, &e);
    if (!e.ok || !q) return e;
    // The purchase data are derived only while the mandate has no purchase date. Once one is
    // stored, later saves leave the date, the amount and the coupons alone.
    if (ValoreNumerico(q->value(0)) > 0) return e;
    const int periodo = InteroDaValore(q->value(1));
    const int unita = InteroDaValore(q->value(2));
    const double tasso = ValoreNumerico(q->value(3));
    const int scadenza = InteroDaValore(q->value(4));
    // Ends the read of the mandate row before the statements below update that same row.
    q.reset();
    // A period that does not move forward would never reach the maturity.
    if (periodo <= 0 || AvanzaPeriodo(data, periodo, unita) <= data) return e;

    // This date is set one period after the movement, even when the steps below stop early: 15
    // January with a period of 6 months gives 15 July.
    if (e = gDbOperativo.Execute(kSqlRata, {AvanzaPeriodo(data, periodo, unita), mandato}); !e) return e;
    int acquisto = 0;
    {
        // The earliest date is read from the table, so the movement being saved must already be
        // written or a first movement would not be found. The block closes this query before the
        // next write.
        auto p = primaRiga(kSqlPrimoMovimento, {mandato}, &e);
        if (!e.ok) return e;
        if (p && !p->value(0).isNull()) acquisto = p->value(0).toInt();
    }
    if (acquisto == 0) return e;
    // The purchase date is that of the earliest movement. The amount is stored only when the
    // movement being saved falls on that date, since the amount of a later one is not the
    // purchase.
    if (e = gDbOperativo.Execute(kSqlAcquistoData, {acquisto, mandato}); !e) return e;
    if (acquisto == data)
        if (e = gDbOperativo.Execute(kSqlAcquistoImporto, {importoMon, mandato}); !e) return e;

    // Without a rate or a maturity there is no schedule to build, and coupon rows already stored
    // are left in place.
    if (tasso == 0 || scadenza == 0) return e;
    // The rate is a percentage of the amount: 10000 at 2.5 gives 250.00. The same figure goes into
    // each coupon row, whatever the length of the period.
    const double cedola = Arrotonda(importoMon * tasso / 100, 2);
    // The old rows go first so that the schedule is replaced and not doubled. The new one starts
    // on the purchase date itself and includes the maturity when a step lands on it: 1 January
    // 2024, 6 months and maturity 1 January 2025 give three rows.
    if (e = gDbOperativo.Execute(kSqlTogliCedole, {mandato}); !e) return e;
    // Each step moves the date forward (checked above), so the maturity is reached.
    for (int d = acquisto; d <= scadenza; d = AvanzaPeriodo(d, periodo, unita))
        if (e = gDbOperativo.Execute(kSqlNuovaCedola, {mandato, d, cedola, kCedolaDaStaccare}); !e) return e;
    return e;
}

EsitoSalvaMovimento SalvaMovimento(const MovimentoDaSalvare& m)
{
    EsitoSalvaMovimento r;
    const QString mandato = m.mandato.trimmed();
    // Blank entries get their defaults before the transaction starts: the base currency for both
    // currencies, a rate of 1 and modality "00".
    const QString monetaImporto = m.monetaImporto.trimmed().isEmpty() ? gValutaBase : m.monetaImporto.trimmed();
    const QString monetaIndice = m.monetaIndice.trimmed().isEmpty() ? gValutaBase : m.monetaIndice.trimmed();
    const double cambioIndice = m.cambioIndice == 0 ? 1 : m.cambioIndice;
    const QString piano = m.modalita.trimmed().isEmpty() ? QStringLiteral("00") : m.modalita.trimmed();

    r.db = InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        // The stored row is read inside the transaction that rewrites it. A code above 0 whose row
        // no longer exists is treated as new and receives a fresh code, while a failed read stops
        // the save instead of passing for a missing row.
        const std::optional<MovimentoSalvato> salvato = m.codice > 0 ? LeggiMovimentoSalvato(m.codice, &e) : std::nullopt;
        if (!e.ok) return e;
        r.nuovo = !salvato;
        r.codice = salvato ? salvato->codice : NuovoCodiceMovimento(&e);
        if (!e.ok) return e;
        // The work is done on a copy, because the caller's movement is const and the defaults have
        // to reach the row.
        MovimentoDaSalvare riga = m;
        riga.mandato = mandato;
        riga.monetaImporto = monetaImporto;
        riga.monetaIndice = monetaIndice;
        riga.cambioIndice = cambioIndice;
        const QString tipo = TipoMovimentoDaSalvare(m.extra, r.nuovo, salvato ? salvato->tipo : QString());
        if (e = ScriviRigaMovimento(QStringLiteral("dati.Movimenti"), r.nuovo, r.codice, riga, tipo); !e) return e;

        qint64 mandati = 0;
        // The mandate is created with its code alone when missing, so the update that follows has
        // a row to fill in either case.
        if (e = contaRighe(kSqlEsisteMandato, {mandato}, &mandati); !e) return e;
        if (mandati == 0)
            if (e = gDbOperativo.Execute(kSqlNuovoMandato, {mandato}); !e) return e;
        if (e = gDbOperativo.Execute(kSqlMandatoProdotto, {m.prodotto.trimmed(), piano, mandato}); !e) return e;
        // Must follow both the movement and the mandate writes, because it reads the terms of the
        // one and the earliest date of the other.
        if (e = AggiornaAcquistoMandato(mandato, m.data, m.importoMon); !e) return e;

        if (m.cliente > 0)
            if (e = gDbOperativo.Execute(kSqlClienteAperto, {m.cliente}); !e) return e;
        return e;
    });
    // The lambda fills these fields before its last step, so a failure has to clear them or the
    // caller would receive the code of a movement that was not stored.
    if (!r.db.ok) {
        r.codice = 0;
        r.nuovo = false;
    }
    return r;
}

// ---- Delete -----------------------------------------------------------------------------------

EsitoDb EliminaMandatoVuoto(const QString& mandato)
{
    EsitoDb e;
    // Does not check for remaining movements; the caller must have done so. It stops at the first
    // error, so it belongs inside a transaction that can undo the tables already emptied. The list
    // holds pointers to avoid copying the statements.
    for (const QString* sql : {&kSqlTogliTitolari, &kSqlTogliMandato, &kSqlTogliCedole, &kSqlTogliPac})
        if (e = gDbOperativo.Execute(*sql, {mandato}); !e) return e;
    return e;
}

EsitoEliminaMovimento EliminaMovimento(qint32 codice, const std::function<EsitoDb()>& poi)
{
    EsitoEliminaMovimento r;
    // A code of 0 or below is accepted when there is a further step to run; then only poi is
    // executed, in its own transaction.
    if (codice <= 0 && !poi) return r;
    // The question about the mandate left empty comes before the transaction: a box shown inside
    // it would hold the files' write lock while it waits for the answer.
    bool cancellaMandato = false;
    if (codice > 0) {
        EsitoDb e;
        const std::optional<MovimentoSalvato> m = LeggiMovimentoSalvato(codice, &e);
        qint64 altri = 0;
        // The movement itself is left out of the count because it still exists at this point. Zero
        // others means that deleting it would empty the mandate.
        if (e && m) e = contaRighe(kSqlAltriDelMandato, {m->mandato, codice}, &altri);
        if (!e) {
            r.db = e;
            return r;
        }
        if (m && altri == 0) {
            // The answer is also left in the shared gRisposta. A No still deletes the movement and
            // keeps the mandate without movements.
            gRisposta = int(MsgBox(QStringLiteral("NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  ") +
                                       m->mandato,
                                   MbPulsanti::YesNo, MbIcona::Domanda,
                                   TitoloMessaggio(QStringLiteral(" -ELIMINAZIONE"))));
            cancellaMandato = MbRisposta(gRisposta) == MbRisposta::Yes;
        }
    }
    r.db = InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        // The row is read again because it may have changed or gone while the question was open.
        // If it is gone nothing is deleted and eliminato stays false, but poi still runs.
        const std::optional<MovimentoSalvato> m = codice > 0 ? LeggiMovimentoSalvato(codice, &e) : std::nullopt;
        if (!e.ok) return e;
        if (m) {
            if (e = gDbOperativo.Execute(kSqlTogliMovimento, {codice}); !e) return e;
            r.eliminato = true;
            qint64 restanti = 0;
            // This count comes after the deletion, so here zero means that the mandate is really
            // empty.
            if (e = contaRighe(kSqlRestanti, {m->mandato}, &restanti); !e) return e;
            // A movement another copy added meanwhile keeps the mandate, whatever the answer.
            if (restanti == 0 && cancellaMandato) {
                if (e = EliminaMandatoVuoto(m->mandato); !e) return e;
                r.mandatoEliminato = true;
            }
        }
        // The caller's step shares the transaction, so its error becomes the result of the whole
        // deletion.
        if (poi) e = poi();
        return e;
    });
    // The flags were set while the work was still under way, so a later failure has to take them
    // back.
    if (!r.db.ok) {
        r.eliminato = false;
        r.mandatoEliminato = false;
    }
    return r;
}
