/*
 * Copies a client's mandates or movements onto another client, along two separate paths. On the
 * first, PreparaCopiaLavoro has to build the working table before CaricaMandatiCopia sums it into
 * one row per mandate, and CopiaMandatiSuCliente writes those rows as new mandates with an opening
 * movement. On the second, the stored movements of a period are selected and written again one by
 * one. Both paths take new codes from CodiceMandatoLibero and handle one source mandate per
 * transaction, noting a failure in the result before going on to the next. The working table's
 * name and the client also travel through globals.
 */
#include "pensions/Duplicazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Mandati.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// kSqlCopiaLavoro spells this table name out in its text, so the two must change together or the
// copy would read a table that was not built.
const QString kTabellaCopia = QStringLiteral("MovPersCli");
// Width of ManMandato (and of gCodMandato).
constexpr int kLunghezzaMandato = 15;

// Is the code a mandate already? Compared as the primary index compares (without case).
const QString kSqlMandatoEsiste = QStringLiteral("SELECT 1 FROM dati.Mandati WHERE ManMandato = ? LIMIT 1");
// The source mandate as stored, every field in table order, for the copy by mandate.
const QString kSqlMandatoSorgente = QStringLiteral("SELECT * FROM dati.Mandati WHERE ManMandato = ?");
// The declared type of each field of Mandati: a missing text is copied as "", any other as 0.
const QString kSqlTipiMandati = QStringLiteral("SELECT name, type FROM pragma_table_info('Mandati', 'dati')");
// Looked up before the insert, so a holder row that is already there keeps its own CoIntestato and
// CoChiuso.
const QString kSqlHolderEsiste =
    QStringLiteral("SELECT 1 FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente = ? LIMIT 1");
// CoIntestato is written as 0, which passes the CoIntestato < 1 test of kSqlMovimentiPeriodo: a
// copied mandate counts as the client's own holding and can be the source of a later copy by
// movement.
const QString kSqlNuovoHolder = QStringLiteral(
    "INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES (?, ?, 0, ' ')");
// Costs and commissions are fixed at 0, so gross and net of the opening row are equal when it is
// summed later. The placeholders follow the column list with the causal left out; the values bound
// in CopiaMandatiSuCliente must keep that order.
const QString kSqlMovimentoApertura = QStringLiteral(
    "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon,"
    " MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo)"
    " VALUES (?, ?, '001', ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, 'I')");
// The working copy with its mandates, causals and products: rows whose causal or product is
// missing drop out of the join, as the valuation leaves them out.
const QString kSqlCopiaLavoro = QStringLiteral(
    "SELECT m.MovMandato, m.MovImporto, m.MovIndice, m.MovQuote, m.MovSpese, m.MovCommissioni, c.Segno, p.Codice,"
    " p.Descrizione, p.Gruppo, c.Tipo FROM main.MovPersCli m"
    " JOIN dati.Mandati ma ON ma.ManMandato = m.MovMandato JOIN dati.TabCausali c ON c.Codice = m.MovCausale"
    " JOIN dati.TabProdotti p ON p.Codice = ma.ManProdotto ORDER BY p.Gruppo, m.MovMandato, m.MovData");
// The movements of the client's own holdings in the period (one mandate when bound twice).
const QString kSqlMovimentiPeriodo = QStringLiteral(
    "SELECT m.MovCodice, m.MovMandato, m.MovData, m.MovCausale, m.MovImporto, m.MovIndice, m.MovQuote, m.MovSpese,"
    " m.MovCommissioni, m.MovMonetaImp, m.MovImportoMon, m.MovMonetaInd, m.MovIndiceMon, m.MovIndiceCmb,"
    " p.Codice, p.Descrizione, p.Gruppo FROM dati.Movimenti m"
    " JOIN dati.Mandati ma ON ma.ManMandato = m.MovMandato JOIN dati.Cointestatari co ON co.CoMandato = ma.ManMandato"
    " JOIN dati.TabProdotti p ON p.Codice = ma.ManProdotto"
    " WHERE co.CoCliente = ? AND m.MovData BETWEEN ? AND ? AND co.CoIntestato < 1 AND (? = 0 OR m.MovMandato = ?)"
    " ORDER BY p.Gruppo, m.MovMandato, m.MovData");
// Ordered by SQLite's rowid of the holder row, so the order does not depend on the codes.
const QString kSqlMandatiCliente = QStringLiteral(
    "SELECT ma.ManMandato, ma.ManProdotto FROM dati.Mandati ma JOIN dati.Cointestatari co ON co.CoMandato = ma.ManMandato"
    " WHERE co.CoCliente = ? ORDER BY co.rowid");
// A target mandate of default characteristics.
const QString kSqlMandatoDestinazione = QStringLiteral(
    "INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManScadenza, ManScadenzaImp, ManRata,"
    " ManRataImp, ManPeriodo, ManTipoPeriodo, ManStato, ManEmissioneDat, ManEmissioneImp, ManAcquistoDat,"
    " ManAcquistoImp, ManCedola, ManCommissioni, ManTassazione, ManISIN, ManContraente, ManAssicurato, ManNote,"
    " ManSito, ManUId, ManPassWd, ManFrazionamento, ManPercorso, ManDAS)"
    " VALUES (?, ?, '00', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ')");
// Two placeholders take the new code and the target mandate; the other twelve are filled straight
// from columns 2 to 13 of kSqlMovimentiPeriodo, so the fields from MovData to MovIndiceCmb must
// stand in the same order in both statements.
const QString kSqlMovimentoCopiato = QStringLiteral(
    "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, MovQuote, MovSpese,"
    " MovCommissioni, MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovTipo)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'I')");

const QString kLettere = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Adds the holder row of the client unless the pair is there.
EsitoDb aggiungiHolder(const QString& mandato, qint32 cliente)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlHolderEsiste, {mandato, cliente}, &e);
    if (!e) return e;
    // The pair exists: nothing is inserted and e still says success.
    if (q.next()) return e;
    // No row may mean the end of the data or a failed read. The check tells them apart, so a
    // failed look-up does not lead to an insert.
    e = Database::FineLettura(q);
    if (!e) return e;
    return gDbOperativo.Execute(kSqlNuovoHolder, {mandato, cliente});
}

// The copy of the source row under the new code, with its product; every other field as stored
// (ManPassWd stays in its sealed form).
EsitoDb copiaMandato(const QString& sorgente, const QString& nuovo, const QString& prodotto)
{
    EsitoDb e;
    // Keyed by the field name in lower case, so the look-up below does not depend on how the two
    // queries spell the names.
    QHash<QString, bool> testo;
    {
        QSqlQuery t = gDbOperativo.Query(kSqlTipiMandati, {}, &e);
        if (!e) return e;
        while (t.next()) testo.insert(t.value(0).toString().toLower(), t.value(1).toString().startsWith(QStringLiteral("TEXT"), Qt::CaseInsensitive));
        // A type list cut short would let missing texts be written as 0, so the copy stops here on
        // an error.
        e = Database::FineLettura(t);
        if (!e) return e;
    }
    QSqlQuery q = gDbOperativo.Query(kSqlMandatoSorgente, {sorgente}, &e);
    if (!e) return e;
    const bool trovato = q.next();
    // A source that is not found is no error in itself: the field names still come from the
    // record, and the fields after the first two take their default.
    if (!trovato) {
        e = Database::FineLettura(q);
        if (!e) return e;
    }
    // The record holds its own copy of names and values, so the query can be finished before the
    // insert runs.
    const QSqlRecord r = q.record();
    QStringList campi, segni;
    QVariantList valori;
    for (int i = 0; i < r.count(); ++i) {
        const QString nome = r.fieldName(i);
        campi << nome;
        segni << QStringLiteral("?");
        // Code and product are recognised by position, not by name: they must stay the first two
        // columns of Mandati, or these values would land in other fields.
        if (i == 0) {
            valori << nuovo;
        } else if (i == 1) {
            valori << prodotto;
        } else {
            const QVariant v = trovato ? r.value(i) : QVariant();
            const bool eTesto = testo.value(nome.toLower(), false);
            // A stored value passes unchanged, blanks and zeros included; just NULL is replaced. A
            // field not found in the type map is treated as not being text.
            valori << (v.isNull() ? (eTesto ? QVariant(QStringLiteral("")) : QVariant(0)) : v);
        }
    }
    q.finish();
    // Names, placeholders and values grow together in the loop, so their counts agree however many
    // columns the table has.
    return gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.Mandati (") + campi.join(QStringLiteral(", ")) +
                                    QStringLiteral(") VALUES (") + segni.join(QStringLiteral(", ")) +
                                    QLatin1Char(')'),
                                valori);
}

} // namespace

// ---- Shared rules ------------------------------------------------------------------------------

QString CodiceMandatoLibero(const QString& sorgenteDato, EsitoDb* esito)
{
    const QString sorgente = sorgenteDato.trimmed();
    // One place is kept for the letter: a source of 14 characters still fits, as its copy fills
    // the 15, while one of 15 gives "" without an error.
    if (sorgente.isEmpty() || sorgente.size() + 1 > kLunghezzaMandato) return {};
    for (const QChar lettera : kLettere) {
        // For the source "P100" the first try is "P100A"; if that is in Mandati, "P100B" follows,
        // and so on.
        const QString codice = sorgente + lettera;
        EsitoDb e;
        QSqlQuery q = gDbOperativo.Query(kSqlMandatoEsiste, {codice}, &e);
        if (!e) {
            if (esito) *esito = e;
            return {};
        }
        // A row means the code is taken. When none comes, the end of the read is checked first,
        // because a failed read would look like a free code.
        if (q.next()) continue;
        e = Database::FineLettura(q);
        if (!e) {
            if (esito) *esito = e;
            return {};
        }
        // The code is free now but not reserved, which is why the copy functions look it up and
        // insert it within one transaction.
        return codice;
    }
    // Here esito has not been touched, so a caller can tell "no letter left" from a failed
    // look-up.
    return {};
}

QString NomeClienteFittizio(const QString& nomeDato, const QString& suffissoDato)
{
    const QString suffisso = suffissoDato.trimmed();
    QString nome = nomeDato.trimmed();
    // A suffix of 6 characters leaves 28 for the name: 28, one blank and 6 make the 35 allowed.
    // The name gives way and the suffix stays whole.
    const int massimo = 34 - int(suffisso.size());
    if (nome.size() > massimo) nome = TagliaTesto(nome, qMax(0, massimo));
    // This second cut matters for a suffix longer than 34: the name has shrunk to nothing, and the
    // blank with the suffix is cut to 35.
    return TagliaTesto(nome + QLatin1Char(' ') + suffisso, 35);
}

QString NomeClienteMovimenti(const QString& nome, const QString& aggiunta)
{
    // Cut from the right, so a long name costs the addition: a name of 33 characters leaves room
    // for the blank and one character of it.
    return TagliaTesto(nome.trimmed() + QLatin1Char(' ') + aggiunta.trimmed(), 35);
}

QString SuffissoData(int data)
{
    // For 5 March 2024 this gives "050324".
    return GiornoData(data) + MeseData(data) + AnnoData(data).right(2);
}

QString RiepilogoDuplicazione(const EsitoDuplicazione& e)
{
    QString r = QStringLiteral("Duplica effettuata: ") + QString::number(e.mandatiCopiati) +
                QStringLiteral(" mandati copiati, ") + QString::number(e.nonCopiati.size()) +
                QStringLiteral(" non copiati");
    for (const QString& c : e.nonCopiati) r += QLatin1Char('\n') + c;
    return r;
}

// ---- Copy by mandate ---------------------------------------------------------------------------

int PreparaCopiaLavoro(int modo, qint32 cliente, int dataValutazione)
{
    // GeneraTransitorio gets neither the table nor the client as an argument, so both globals must
    // be set before it runs. They keep these values afterwards.
    gTabTransitorio = kTabellaCopia;
    gCodCliente = cliente;
    // A start date of 0 takes in the movements from the beginning, so no opening rows have to be
    // added.
    if (modo == kCopiaPerInvestito) return GeneraTransitorio(true, false, 0, dataValutazione);
    // The opening rows are added to a table that has to exist already, so this step comes first
    // and its failure skips the second.
    if (GeneraTransitorio(true, false, dataValutazione, dataValutazione) != 0) return 1;
    return InserisciSaldiIniziali(false, dataValutazione, dataValutazione);
}

// Works in one pass: movements are added to s while the mandate stays the same, and chiudi turns
// the sums into a grid row at each change of mandate and once more after the last row.
QList<RigaCopiaMandati> CaricaMandatiCopia(int modo, bool lordo, int dataValutazione, int dataRegistrazione,
                                           EsitoDb* esito, bool* righeLette)
{
    if (righeLette) *righeLette = false;
    QList<RigaCopiaMandati> righe;
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlCopiaLavoro, {}, &e);
    if (!e) {
        if (esito) *esito = e;
        return righe;
    }
    // Gross and net are both collected in the same pass; chiudi then picks the sums its mode
    // needs.
    struct Somme {
        double quote = 0;
        double versLordo = 0, versNetto = 0, entrLordo = 0, entrNetto = 0;
        double prelLordo = 0, prelNetto = 0, uscLordo = 0, uscNetto = 0;
    };
    RigaCopiaMandati corrente;
    double cambio = 1;  // the product's currency per euro: the copy's amount and unit value are euro
    Somme s;
    bool aperto = false;
    const int decimaliImporto = 2;
    // Does nothing while no mandate is open, so the first call in the loop and the call after an
    // empty read add no row.
    auto chiudi = [&] {
        if (!aperto) return;
        aperto = false;
        // Rounding before the test drops leftovers: 0.0004 units become 0 and the mandate is left
        // out. The negated form of the test also drops a result that is not a number.
        const double quote = Arrotonda(s.quote, 3);
        if (!(quote > 0)) return;
        RigaCopiaMandati r = corrente;
        double importo;
        double quoteRiga = quote;
        const double indiceEuro = r.indice / cambio;
        if (modo == kCopiaPerSaldo) {
            // A unit value of 22 at 1.10 per euro is 20 euro; with 50 units the amount is 1000.
            importo = indiceEuro * quote;
        } else {
            // Payments follow the chosen mode, withdrawals the opposite one. With 1000 paid in at
            // costs of 20 and 100 withdrawn at costs of 5, gross gives 1000 - 95 = 905 and net
            // gives 980 - 100 = 880.
            importo = lordo ? s.versLordo + s.entrLordo - s.uscLordo - s.prelNetto
                            : s.versNetto + s.entrNetto - s.uscNetto - s.prelLordo;
            // A unit value of 0 gives no units: those of the movements are kept.
            if (r.indice != 1 && r.indice != 0) quoteRiga = importo / indiceEuro;
        }
        // Tested on the unit value in the product's own currency, so it must come before r.indice
        // is replaced by the euro value.
        r.senzaQuote = r.indice == 1;
        r.importo = Arrotonda(importo, decimaliImporto);
        if (r.senzaQuote) {
            r.quote = r.importo;
            r.indice = 1;
        } else {
            r.quote = Arrotonda(quoteRiga, 3);
            // Rounded last: amount and units were worked out from the unrounded value, so the
            // product of the two written figures can differ slightly from the amount.
            r.indice = ArrotondaFormato(indiceEuro, gFormatoNumeri);
        }
        righe << r;
    };
    while (q.next()) {
        if (righeLette) *righeLette = true;
        const QString mandato = q.value(0).toString();
        // Relies on the query's order to bring a mandate's rows together. chiudi reads corrente,
        // cambio and s, so it has to run before they are overwritten for the new mandate.
        if (!aperto || mandato != corrente.mandato) {
            chiudi();
            corrente = RigaCopiaMandati{};
            corrente.mandato = mandato;
            corrente.prodotto = q.value(7).toString();
            corrente.descrizione = q.value(8).toString();
            corrente.gruppo = q.value(9).toString();
            EsitoDb ev;
            const int data = modo == kCopiaPerInvestito ? dataRegistrazione : dataValutazione;
            corrente.indice = ValoreIndiceAllaData(corrente.prodotto, data, &ev);
            cambio = CambioValorizzazione(MonetaProdotto(corrente.prodotto, &ev), data, &ev);
            s = Somme{};
            aperto = true;
        }
        const double lordoRiga = numero(q.value(1));
        // The same subtraction serves payments and withdrawals: 100 with costs of 3 and
        // commissions of 2 gives 95.
        const double nettoRiga = lordoRiga - numero(q.value(4)) - numero(q.value(5));
        const QString segno = q.value(6).toString();
        const QString tipo = q.value(10).toString().toUpper();
        // Units move by the sign whatever the causal's type, while amounts are summed just for the
        // types listed below. A row of another type changes the units and leaves the invested
        // amount alone.
        if (segno == QLatin1String("+")) {
            s.quote += numero(q.value(3));
            if (tipo == QLatin1String("V")) {
                s.versLordo += lordoRiga;
                s.versNetto += nettoRiga;
            } else if (tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                s.entrLordo += lordoRiga;
                s.entrNetto += nettoRiga;
            }
        } else if (segno == QLatin1String("-")) {
            s.quote -= numero(q.value(3));
            if (tipo == QLatin1String("P")) {
                s.prelLordo += lordoRiga;
                s.prelNetto += nettoRiga;
            } else if (tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                s.uscLordo += lordoRiga;
                s.uscNetto += nettoRiga;
            }
        }
    }
    e = Database::FineLettura(q);
    // A read cut short lists nothing: a partial list would copy a partial portfolio.
    if (!e) {
        if (esito) *esito = e;
        return {};
    }
    // The last mandate has no following one to close it. This comes after the read check, so a
    // failed read adds nothing.
    chiudi();
    return righe;
}

QString PercentualeCopia(double importo, double totale)
{
    if (totale == 0) return QString();
    return AllineaADestra(FormattaNumero(importo * 100 / totale, QStringLiteral("#0.00")), 6);
}

QString QuoteCopia(const RigaCopiaMandati& r)
{
    if (r.senzaQuote) return QStringLiteral("      --");
    return AllineaADestra(FormattaNumero(r.quote, QStringLiteral("#,###,###,##0.000")), 13);
}

QString IndiceCopia(const RigaCopiaMandati& r)
{
    if (r.senzaQuote) return QStringLiteral("      --");
    // The same format rounded the value in CaricaMandatiCopia, so the text shows the figure the
    // copy writes.
    return AllineaADestra(FormattaNumero(r.indice, gFormatoNumeri), 11);
}

EsitoDuplicazione CopiaMandatiSuCliente(const QList<RigaCopiaMandati>& righe, qint32 cliente, int dataRegistrazione)
{
    EsitoDuplicazione esito;
    for (const RigaCopiaMandati& r : righe) {
        // A row without a code is passed over and counted neither as copied nor as not copied.
        if (r.mandato.trimmed().isEmpty()) continue;
        bool senzaCodice = false;
        EsitoDb e = InTransazione([&]() -> EsitoDb {
            EsitoDb ec;
            const QString nuovo = CodiceMandatoLibero(r.mandato, &ec);
            if (!ec) return ec;
            if (nuovo.isEmpty()) {
                // No free code is not an engine error: the transaction ends well with nothing
                // written, and this flag alone puts the mandate among those not copied.
                senzaCodice = true;
                return ec;
            }
            ec = copiaMandato(r.mandato.trimmed(), nuovo, r.prodotto);
            if (!ec) return ec;
            ec = aggiungiHolder(nuovo, cliente);
            if (!ec) return ec;
            const qint32 codice = NuovoCodiceMovimento(&ec);
            if (!ec) return ec;
            // The amount is written twice: converted to the base currency, with no decimals when
            // that is gCodLire and two otherwise, and as the row's own amount in MovImporto.
            return gDbOperativo.Execute(kSqlMovimentoApertura,
                                        {codice, nuovo, dataRegistrazione, r.quote, gValutaBase,
                                         Arrotonda(ImportoInValutaBase(r.importo), gValutaBase == gCodLire ? 0 : 2),
                                         gValutaBase, r.indice, r.importo, r.indice});
        });
        if (e && !senzaCodice) {
            ++esito.mandatiCopiati;
            ++esito.movimentiCopiati;
        } else {
            esito.nonCopiati << r.mandato.trimmed();
            if (!e) esito.errore = e;
        }
    }
    return esito;
}

// ---- Copy by movement --------------------------------------------------------------------------

QList<RigaCopiaMovimenti> LeggiMovimentiDaCopiare(const SelezioneCopiaMovimenti& s, EsitoDb* esito)
{
    QList<RigaCopiaMovimenti> righe;
    EsitoDb e;
    const QString mandato = s.mandato.trimmed();
    // The mandate is bound as a flag and a text. Flag 0 makes the last condition true for every
    // row, so the blank text plays no part; flag 1 limits the rows to that mandate.
    QSqlQuery q = gDbOperativo.Query(kSqlMovimentiPeriodo, {s.cliente, s.da, s.a, mandato.isEmpty() ? 0 : 1, mandato}, &e);
    if (e) {
        while (q.next()) {
            // The positions are those of the select list of kSqlMovimentiPeriodo, which
            // CopiaMovimentiSuCliente also reads by number: a column added in the middle would
            // shift both.
            RigaCopiaMovimenti r;
            r.mandato = q.value(1).toString();
            r.importo = numero(q.value(4));
            r.indice = numero(q.value(5));
            r.quote = numero(q.value(6));
            r.prodotto = q.value(14).toString();
            r.descrizione = q.value(15).toString();
            r.gruppo = q.value(16).toString();
            righe << r;
        }
        e = Database::FineLettura(q);
    }
    if (!e) {
        if (esito) *esito = e;
        return {};
    }
    return righe;
}

QList<QPair<QString, QString>> MandatiCopiaMovimenti(qint32 cliente, EsitoDb* esito)
{
    QList<QPair<QString, QString>> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlMandatiCliente, {cliente}, &e);
    if (e) {
        while (q.next()) r.append({q.value(0).toString(), q.value(1).toString()});
        e = Database::FineLettura(q);
    }
    if (!e && esito) *esito = e;
    return r;
}

QString CreaMandatoDestinazione(const QString& sorgente, const QString& prodotto, qint32 cliente, EsitoDb* esito)
{
    EsitoDb e;
    const QString nuovo = CodiceMandatoLibero(sorgente, &e);
    // Each step runs just while the one before went well and a code was found. What a failed step
    // leaves behind is for the caller's transaction to undo.
    if (e && !nuovo.isEmpty()) e = gDbOperativo.Execute(kSqlMandatoDestinazione, {nuovo, prodotto});
    if (e && !nuovo.isEmpty()) e = aggiungiHolder(nuovo, cliente);
    if (!e) {
        if (esito) *esito = e;
        return {};
    }
    return nuovo;
}

EsitoDuplicazione CopiaMovimentiSuCliente(const SelezioneCopiaMovimenti& s, qint32 cliente,
                                          const QString& mandatoAccoda)
{
    EsitoDuplicazione esito;
    // The whole selection is read before anything is written: an append onto a source mandate
    // must not meet its own copies.
    struct Movimento {
        QString mandato, prodotto;
        QVariantList campi;  // date, causal, amount, unit value, units, costs, currencies
    };
    QList<Movimento> movimenti;
    {
        EsitoDb e;
        const QString mandato = s.mandato.trimmed();
        QSqlQuery q = gDbOperativo.Query(kSqlMovimentiPeriodo, {s.cliente, s.da, s.a, mandato.isEmpty() ? 0 : 1, mandato}, &e);
        if (e) {
            while (q.next()) {
                Movimento m;
                m.mandato = q.value(1).toString();
                m.prodotto = q.value(14).toString();
                // Taken as stored, without turning NULL into 0, in the order the insert expects.
                for (int i = 2; i <= 13; ++i) m.campi << q.value(i);
                movimenti << m;
            }
            e = Database::FineLettura(q);
        }
        if (!e) {
            esito.errore = e;
            return esito;
        }
    }
    const QString accoda = mandatoAccoda.trimmed();
    // Takes one run of equal mandates at a time, from i up to but not including fine: for A, A, B
    // the runs are 0 to 2 and 2 to 3. The query's order keeps a mandate's movements together.
    for (qsizetype i = 0; i < movimenti.size();) {
        qsizetype fine = i;
        while (fine < movimenti.size() && movimenti[fine].mandato == movimenti[i].mandato) ++fine;
        const QString sorgente = movimenti[i].mandato;
        qint32 scritti = 0;
        bool senzaCodice = false;
        EsitoDb e = InTransazione([&]() -> EsitoDb {
            // Set back at the start of the body, so the count covers just the inserts of this run.
            scritti = 0;
            EsitoDb ec;
            QString destinazione = accoda;
            if (destinazione.isEmpty()) {
                destinazione = CreaMandatoDestinazione(sorgente, movimenti[i].prodotto, cliente, &ec);
                if (!ec) return ec;
                if (destinazione.isEmpty()) {
                    senzaCodice = true;
                    return ec;
                }
            }
            // A single failed insert ends the body, so the mandate and the movements already
            // written in this transaction go back together.
            for (qsizetype k = i; k < fine; ++k) {
                const qint32 codice = NuovoCodiceMovimento(&ec);
                if (!ec) return ec;
                QVariantList v{codice, destinazione};
                v << movimenti[k].campi;
                ec = gDbOperativo.Execute(kSqlMovimentoCopiato, v);
                if (!ec) return ec;
                ++scritti;
            }
            return ec;
        });
        // Source mandates are counted here, also when their movements were appended to one
        // existing mandate.
        if (e && !senzaCodice) {
            ++esito.mandatiCopiati;
            esito.movimentiCopiati += scritti;
        } else {
            esito.nonCopiati << sorgente.trimmed();
            if (!e) esito.errore = e;
        }
        // Moves on after a failure too, so the next source mandate still gets its turn.
        i = fine;
    }
    return esito;
}
