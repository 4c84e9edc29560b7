/*
 * Works out the export's figures from movements: total balance at a date, a category's percentage,
 * the details of a product's mandates and the weekly series. The balance and the percentage read
 * rows sorted by mandate and close one mandate whenever the code changes, adding its value and
 * flows to the totals. The mandate details rely on MovCliente and MovimentiFinti, and the weekly
 * figures on MovWeek, so those working tables must be filled first. Client, gross or net mode and
 * closed-mandate choices come partly from globals, which must match the situation being exported.
 */
#include "situation/FigureEsportazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "situation/CalcoloTir.h"
#include "situation/Situazione.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>
#include <map>

namespace {

// A scratch table apart from MovCliente, so that a balance from another start date does not
// overwrite the situation's own copy.
const QString kTabellaSaldo = QStringLiteral("MovCliSaldo");
const QString kDataSenzaSaldi = QStringLiteral("01/01/1900");
const QString kSegnoPiu = QStringLiteral("+");
const QString kSegnoMeno = QStringLiteral("-");

// The scratch copy with its mandate's product, by mandate and date; products of a class above
// "0" only, and a movement without mandate, causal or product takes no part.
const QString kSqlSaldo = QStringLiteral(
    "SELECT T.MovMandato, Mandati.ManProdotto, TabCausali.Segno, TabCausali.Tipo, T.MovImporto, T.MovSpese,"
    " T.MovCommissioni, T.MovQuote FROM main.MovCliSaldo AS T"
    " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = T.MovMandato"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = T.MovCausale"
    " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
    " WHERE TabProdotti.BuoniCattivi > '0' ORDER BY T.MovMandato, T.MovData, T.MovCodice");

// The category's movements up to the end, of the mandates the client holds by the joint rule.
// The holder rows are tested with EXISTS: a movement reached through two of them counts once.
QString sqlCategoria(bool congiunto)
{
    // Both forms hold two client placeholders, so the caller binds the same four values whichever
    // rule applies. Without the joint rule, the client counts as sole first holder or as second
    // holder.
    const QString titolare =
        congiunto ? QStringLiteral("(C.CoCliente = ? OR C.CoIntestato = ?)")
                  : QStringLiteral("((C.CoCliente = ? AND COALESCE(C.CoIntestato, 0) < 1) OR C.CoIntestato = ?)");
    return QStringLiteral(
               "SELECT M.MovMandato, Mandati.ManProdotto, TabCausali.Segno, TabCausali.Tipo, M.MovImporto, M.MovSpese,"
               " M.MovCommissioni, M.MovQuote, M.MovData FROM dati.Movimenti AS M"
               " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = M.MovMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = M.MovCausale"
               " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " WHERE M.MovData <= ? AND TabProdotti.BuoniCattivi > '0' AND TabProdotti.Categoria = ?"
               " AND EXISTS (SELECT 1 FROM dati.Cointestatari AS C WHERE C.CoMandato = M.MovMandato AND ") +
           titolare + QStringLiteral(") ORDER BY M.MovMandato, M.MovData, M.MovCodice");
}

// The mandates of the product in the situation's copy with their first date, by code.
const QString kSqlMandatiProdotto = QStringLiteral(
    "SELECT T.MovMandato, MIN(T.MovData) FROM main.MovCliente AS T"
    " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = T.MovMandato"
    " WHERE Mandati.ManProdotto = ? GROUP BY T.MovMandato ORDER BY T.MovMandato");

// The rate of the mandate's first row of the valuation.
const QString kSqlTassoMandato =
    QStringLiteral("SELECT FinRlordo FROM main.MovimentiFinti WHERE FinMandato = ? ORDER BY FinCodice LIMIT 1");

// The product's movements before the date on mandates where the client has a holder row, each
// movement once.
const QString kSqlInvestitoProdotto = QStringLiteral(
    "SELECT TabCausali.Segno, TabCausali.Tipo, M.MovImporto, M.MovSpese, M.MovCommissioni"
    " FROM dati.Movimenti AS M"
    " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = M.MovMandato"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = M.MovCausale"
    " WHERE Mandati.ManProdotto = ? AND M.MovData < ?"
    " AND EXISTS (SELECT 1 FROM dati.Cointestatari AS C WHERE C.CoMandato = M.MovMandato AND C.CoCliente = ?)");

// The mandate's movements before the date, one row per movement: two PAC instalments of the
// same amount and units are two purchases.
const QString kSqlCostoMandato = QStringLiteral(
    "SELECT TabCausali.Segno, TabCausali.Tipo, M.MovImporto, M.MovQuote, M.MovSpese, M.MovCommissioni"
    " FROM dati.Movimenti AS M INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = M.MovCausale"
    " WHERE M.MovMandato = ? AND M.MovData < ? ORDER BY M.MovCodice");

// Signed units per product of the rows before the day.
const QString kSqlValoreSettimana = QStringLiteral(
    "SELECT ProdCodice, SUM(CASE WHEN CauSegno = '+' THEN COALESCE(MovQuote, 0)"
    " WHEN CauSegno = '-' THEN -COALESCE(MovQuote, 0) ELSE 0 END)"
    " FROM main.MovWeek WHERE MovData < ? GROUP BY ProdCodice ORDER BY ProdCodice");

// Every row of the series up to its last day, in date order (the date index's order), for the
// one pass of SerieSettimane.
const QString kSqlSerieSettimane = QStringLiteral(
    "SELECT MovData, ProdCodice, CauSegno, CauTipo, MovQuote, MovImporto, MovSpese, MovCommissioni"
    " FROM main.MovWeek WHERE MovData <= ? ORDER BY MovData");

// Signed payments and withdrawals of the week, gross (first) and net.
const QString kSqlMovimentatoSettimana = QStringLiteral(
    "SELECT SUM(CASE WHEN CauSegno = '+' THEN 1 WHEN CauSegno = '-' THEN -1 ELSE 0 END * COALESCE(MovImporto, 0)),"
    " SUM(CASE WHEN CauSegno = '+' THEN 1 WHEN CauSegno = '-' THEN -1 ELSE 0 END * (COALESCE(MovImporto, 0)"
    " - COALESCE(MovSpese, 0) - COALESCE(MovCommissioni, 0)))"
    " FROM main.MovWeek WHERE MovData >= ? AND MovData <= ? AND UPPER(CauTipo) IN ('V', 'P')");

QString a(double v) { return FormattaNumero(v, kFormatoImportoExpo); }

// The euro value of a product's units on the day, to 2 decimals: one term of a week's balance.
double valoreQuoteSettimana(const QString& prodotto, double quote, int giorno)
{
    return ValoreInEuroAllaData(prodotto, quote, giorno);
}

// A product's signed units in the running sum, under its code as the engine groups it (NOCASE:
// ASCII letters folded; a NULL code a group of its own).
struct QuoteProdottoSettimana {
    QString prodotto;
    double quote = 0;
};

QByteArray chiaveProdotto(const QVariant& v)
{
    // NULL becomes the empty key and any other code gets a leading "=", so an empty code ("=")
    // stays apart from NULL and NULL sorts first. "Ab1" becomes "=ab1"; bytes outside A-Z are left
    // alone, which keeps accented UTF-8 letters intact.
    if (v.isNull()) return {};
    QByteArray k = v.toString().toUtf8();
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return k.prepend('=');
}

int segnoSettimana(const QVariant& v)
{
    // Compared without trimming, as the weekly SQL does, so a sign with a stray blank counts 0 in
    // both.
    const QString t = v.toString();
    return t == kSegnoPiu ? 1 : t == kSegnoMeno ? -1 : 0;
}

// The four flow classes of a mandate, gross and net; transfers out counted negative.
struct FlussiFigura {
    double vL = 0, vN = 0, pL = 0, pN = 0, tpL = 0, tpN = 0, tmL = 0, tmN = 0;

    // Sign and type must agree: "+" with V, "-" with P, and T or S with either. Other pairs add
    // nothing, although their units still count through variazioneQuote. Transfers of 500 in and
    // 200 out leave 500 and -200, so a plain sum gives the net 300, while withdrawals are kept
    // positive and must be subtracted.
    void aggiungi(const QString& segno, const QString& tipo, double lordo, double netto)
    {
        const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (segno == kSegnoPiu) {
            if (tipo == QLatin1String("V")) {
                vL += lordo;
                vN += netto;
            } else if (trasferimento) {
                tpL += lordo;
                tpN += netto;
            }
        } else if (segno == kSegnoMeno) {
            if (tipo == QLatin1String("P")) {
                pL += lordo;
                pN += netto;
            } else if (trasferimento) {
                tmL -= lordo;
                tmN -= netto;
            }
        }
    }
};

struct RigaFigura {
    QString mandato, prodotto, segno, tipo;
    double lordo = 0, netto = 0, quote = 0;
    int data = 0;
};

// Columns are read by position, so kSqlSaldo and sqlCategoria must keep the same first eight; only
// the latter has the date as ninth. The type is upper-cased here because aggiungi compares with
// capitals. An amount of 1000 with 20 of expenses and 10 of commissions gives a net of 970.
RigaFigura leggiRiga(const QSqlQuery& q, bool conData)
{
    RigaFigura r;
    r.mandato = q.value(0).toString().trimmed();
    r.prodotto = q.value(1).toString().trimmed();
    r.segno = q.value(2).toString().trimmed();
    r.tipo = q.value(3).toString().trimmed().toUpper();
    r.lordo = ValoreNumerico(q.value(4));
    r.netto = r.lordo - ValoreNumerico(q.value(5)) - ValoreNumerico(q.value(6));
    r.quote = ValoreNumerico(q.value(7));
    if (conData) r.data = InteroDaValore(q.value(8));
    return r;
}

double variazioneQuote(const RigaFigura& r)
{
    if (r.segno == kSegnoPiu) return r.quote;
    if (r.segno == kSegnoMeno) return -r.quote;
    return 0;
}

} // namespace

// Points gTabTransitorio at the scratch table while copying and reading, then sets it to
// MovCliente by name on both exits, whatever it held before. A new return in between must do the
// same, or later steps would work on the scratch copy. Only a failed copy clears ok.
QString SaldoTotaleAllaData(const StatoSituazione& s, const QString& data, bool* ok)
{
    if (ok) *ok = true;
    const int da = DataDaTesto(data);
    gTabTransitorio = kTabellaSaldo;
    const bool copiato = GeneraTransitorio(true, s.congiunto, da, s.dataValutazione, 0) == 0;
    if (!copiato) {
        gTabTransitorio = QStringLiteral("MovCliente");
        if (ok) *ok = false;
        return QString();
    }
    // Must run while gTabTransitorio still names the scratch table. Holdings from before the start
    // date then enter the units as opening rows; from 01/01/1900 there is nothing earlier to bring
    // forward.
    if (data.trimmed() != kDataSenzaSaldi) InserisciSaldiIniziali(s.congiunto, da, 0);

    double valore = 0;
    FlussiFigura totale;
    // Errors while reading give the totals reached so far.
    QSqlQuery q = gDbLavoro.Query(kSqlSaldo);
    QString mandato, prodotto;
    double quote = 0;
    FlussiFigura f;
    bool iniziato = false;
    auto chiudi = [&]() {
        if (!iniziato) return;
        // A price of exactly 1 is taken as units that are already an amount: they are rounded to 2
        // decimals and not multiplied. Otherwise 10.1236 euro units become 10.124, and at a price
        // of 5 are worth 50.62.
        const double u = ValoreIndiceAllaData(prodotto, s.dataValutazione);
        const bool unitario = u == 1;
        const double q3 = Arrotonda(quote, unitario ? 2 : 3);
        // Without the closed-mandates choice, a mandate whose rounded units are not above 0 is
        // left out entirely, flows included: 0.0004 units round to 0.000 and count as closed.
        if (!s.chiusi && !(q3 > 0)) return;
        const double euro = QuoteInEuro(q3, MonetaProdotto(prodotto), s.dataValutazione);
        valore += unitario ? Arrotonda(euro, 3) : Arrotonda(euro * u, 2);
        // The totals keep the chosen mode in their gross fields.
        totale.vL += gLordo ? f.vL : f.vN;
        totale.pL += gLordo ? f.pL : f.pN;
        totale.tpL += gLordo ? f.tpL : f.tpN;
        totale.tmL += gLordo ? f.tmL : f.tmN;
    };
    while (q.next()) {
        const RigaFigura r = leggiRiga(q, false);
        // The iniziato test is needed for the first row, whose mandate code could be blank and so
        // equal the initial empty one.
        if (!iniziato || r.mandato != mandato) {
            chiudi();
            iniziato = true;
            mandato = r.mandato;
            prodotto = r.prodotto;
            quote = 0;
            f = FlussiFigura{};
        }
        quote += variazioneQuote(r);
        f.aggiungi(r.segno, r.tipo, r.lordo, r.netto);
    }
    // The last mandate has no following row to close it, so it is closed here; with no rows at all
    // this does nothing and the totals stay 0.
    chiudi();
    gTabTransitorio = QStringLiteral("MovCliente");
    // Fields are parted by semicolons, labels and amounts in turn. Transfers out are already
    // negative, so the transfer total is a plain addition.
    return QStringLiteral("Saldo Totale;;") + a(valore) + QStringLiteral(";Versato;") + a(totale.vL) +
           QStringLiteral(";Prelev.;") + a(totale.pL) + QStringLiteral(";Trasf. +;") + a(totale.tpL) +
           QStringLiteral(";Trasf. -;") + a(totale.tmL) + QStringLiteral(";Trasf. Tot.;") + a(totale.tpL + totale.tmL);
}

// Gain of the category over the period as a percentage of what was put in. The period is first
// narrowed to the span between the client's first movement and the last price date, and "0" is
// returned when the end precedes that first movement, the read fails, no row is found or the base
// is 0.
QString PercAssolutaCategoria(const StatoSituazione& s, const QString& categoria, int inizio, int fine)
{
    const int prima = PrimaDataCliente(0);
    if (fine < prima) return QStringLiteral("0");
    if (inizio < prima) inizio = prima;
    // dataUltimiIndici is set only when today is proposed as valuation date; when it is 0, the
    // proposed date is itself the last price date.
    const int ultima = s.dataUltimiIndici != 0 ? s.dataUltimiIndici : s.dataValutazioneProposta;
    if (ultima < fine) fine = ultima;

    QVariantList valori{fine, categoria, gCodCliente, gCodCliente};
    EsitoDb esito;
    QSqlQuery q = gDbOperativo.Query(sqlCategoria(gMarriage), valori, &esito);
    if (!esito.ok) {
        MsgBox(esito.errore);
        return QStringLiteral("0");
    }
    // These globals are the running totals that chiudi adds to, so they must start from 0. They
    // keep the pieces of the percentage after the return, but the earlier returns above leave them
    // as they were.
    gTirInvestitoEffettivo = gTirBaseVersato = gTirSaldoFinale = 0;
    const bool lordo = gNettoLordo != QLatin1String("N");

    QString mandato, prodotto;
    double quote = 0, quoteIniziali = 0;
    FlussiFigura f;
    bool iniziato = false;
    auto chiudi = [&]() {
        if (!iniziato) return;
        const double iniziali = Arrotonda(quoteIniziali, 3);
        // Units held at the start are valued on the day before it and count as money put in, in
        // both the base and the effective investment. That stands in for the movements before the
        // period, whose flows are not added.
        const double m = iniziali == 0 ? 0 : ValoreInEuroAllaData(prodotto, iniziali, inizio - 1);
        const double finali = Arrotonda(quote, 3);
        if (!(finali > 0) && !gAncheChiusi) return;
        double base, effettivo;
        if (lordo) {
            // Transfers raise the base only when they are a net inflow. With 500 in and 200 out
            // the base gains 300; with 200 in and 500 out it gains nothing, while the effective
            // investment falls by 300.
            const double t = f.tpL + f.tmL;
            base = f.vL + (t > 0 ? t : 0);
            // Gross mode subtracts net withdrawals, and net mode gross ones. Paying in 1000 (970
            // net) and withdrawing 300 (290 net) gives 710 in gross mode and 670 in net mode.
            effettivo = f.vL + f.tpL + f.tmL - f.pN;
        } else {
            const double t = f.tpN + f.tmN;
            base = f.vN + (t > 0 ? t : 0);
            effettivo = f.vN + f.tpN + f.tmN - f.pL;
        }
        gTirSaldoFinale += ValoreInEuroAllaData(prodotto, finali, fine);
        gTirInvestitoEffettivo += effettivo + m;
        gTirBaseVersato += base + m;
    };
    while (q.next()) {
        const RigaFigura r = leggiRiga(q, true);
        if (!iniziato || r.mandato != mandato) {
            chiudi();
            iniziato = true;
            mandato = r.mandato;
            prodotto = r.prodotto;
            quote = quoteIniziali = 0;
            f = FlussiFigura{};
        }
        quote += variazioneQuote(r);
        // Assigned, not added: quote is already the running sum, so the last row before the start
        // leaves the opening units. This depends on the rows being in date order within the
        // mandate.
        if (r.data < inizio)
            quoteIniziali = quote;
        else
            f.aggiungi(r.segno, r.tipo, r.lordo, r.netto);
    }
    if (!iniziato) return QStringLiteral("0");
    chiudi();

    const double guadagno = gTirSaldoFinale - gTirInvestitoEffettivo;
    // The effective investment replaces the base only when gPercAss is "I" and VerificaPercMax
    // accepts it. A gain of 200 on 1000 gives 20.
    const double base = gPercAss == QLatin1String("I") && VerificaPercMax(guadagno, gTirInvestitoEffettivo)
                            ? gTirInvestitoEffettivo
                            : gTirBaseVersato;
    if (base == 0) return QStringLiteral("0");
    // The absolute value keeps the sign of the gain: 50 on a base of -200 gives 25, not -25.
    return a(guadagno * 100 / std::fabs(base));
}

// Two fields come back whatever the prices, so the columns stay aligned; a price of 1 leaves its
// field empty.
QString IndiciInizioFine(const StatoSituazione& s, const QString& prodotto)
{
    auto testo = [&](int data) {
        const double v = ValoreIndiceAllaData(prodotto, data);
        return v == 1 ? QString() : FormattaNumero(v, gFormatoNumeri);
    };
    return QStringLiteral(";") + testo(s.dataInizio) + QStringLiteral(";") + testo(s.dataValutazione);
}

// Lists up to three mandates in seven fields each, and pads the missing ones with seven semicolons
// so that every product's line has the same number of columns.
QString DettaglioMandatiProdotto(const StatoSituazione& s, const QString& prodotto)
{
    QString t = QStringLiteral(";");
    int elencati = 0;
    QSqlQuery q = gDbLavoro.Query(kSqlMandatiProdotto, {prodotto});
    while (elencati < 3 && q.next()) {
        const QString mandato = q.value(0).toString().trimmed();
        const int prima = InteroDaValore(q.value(1));
        double tasso = 0;
        {
            QSqlQuery r = gDbLavoro.Query(kSqlTassoMandato, {mandato});
            if (r.next()) tasso = ValoreNumerico(r.value(0));
        }
        // A mandate with a rate that rounds to 0, or with no valuation row, is passed over unless
        // closed ones are wanted. It uses up none of the three places.
        if (!s.chiusi && Arrotonda(tasso, 2) == 0) continue;
        // Both end days count: from 45000 to 45010 makes 11 days.
        t += QString::number(s.dataValutazione - prima + 1) + QLatin1Char(';');
        t += FormattaNumero(tasso, QStringLiteral("#0.00")) + QLatin1Char(';');
        t += CostoMedioMandato(s, mandato) + QLatin1Char(';');
        // This amount belongs to the whole product, so it is written beside the first listed
        // mandate only and is not repeated on the others.
        t += (elencati == 0 ? InvestitoEffettivoProdotto(s, prodotto) : QString()) + QLatin1Char(';');
        t += mandato + QLatin1Char(';');
        t += DaDataOle(prima).toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(';');
        t += TestoDelValore(ValoreIndiceAllaData(prodotto, prima)) + QLatin1Char(';');
        ++elencati;
    }
    for (; elencati < 3; ++elencati) t += QStringLiteral(";;;;;;;");
    return t;
}

// Movements dated on the valuation day itself stay out, and the client must be the first holder in
// the row, whatever the joint rule. Transfers count with payments and withdrawals, and gross and
// net are paired crosswise as in PercAssolutaCategoria.
QString InvestitoEffettivoProdotto(const StatoSituazione& s, const QString& prodotto)
{
    double entrateL = 0, entrateN = 0, usciteL = 0, usciteN = 0;
    QSqlQuery q = gDbOperativo.Query(kSqlInvestitoProdotto, {prodotto, s.dataValutazione, gCodCliente});
    while (q.next()) {
        const QString segno = q.value(0).toString().trimmed();
        const QString tipo = q.value(1).toString().trimmed().toUpper();
        const double lordo = ValoreNumerico(q.value(2));
        const double netto = lordo - ValoreNumerico(q.value(3)) - ValoreNumerico(q.value(4));
        const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (segno == kSegnoPiu && (tipo == QLatin1String("V") || trasferimento)) {
            entrateL += lordo;
            entrateN += netto;
        } else if (segno == kSegnoMeno && (tipo == QLatin1String("P") || trasferimento)) {
            usciteL += lordo;
            usciteN += netto;
        }
    }
    return FormattaNumero(gLordo ? entrateL - usciteN : entrateN - usciteL, QStringLiteral("#0.00"));
}

QString CostoMedioMandato(const StatoSituazione& s, const QString& mandato)
{
    double possedute = 0, acquistate = 0, entrateL = 0, entrateN = 0, usciteL = 0, usciteN = 0;
    QSqlQuery q = gDbOperativo.Query(kSqlCostoMandato, {mandato, s.dataValutazione});
    while (q.next()) {
        const QString segno = q.value(0).toString().trimmed();
        const QString tipo = q.value(1).toString().trimmed().toUpper();
        const double lordo = ValoreNumerico(q.value(2));
        const double quote = ValoreNumerico(q.value(3));
        const double netto = lordo - ValoreNumerico(q.value(4)) - ValoreNumerico(q.value(5));
        const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (segno == kSegnoPiu) {
            possedute += quote;
            acquistate += quote;
            if (tipo == QLatin1String("V") || trasferimento) {
                entrateL += lordo;
                entrateN += netto;
            }
        } else {
            if (tipo == QLatin1String("P") || trasferimento) {
                usciteL += lordo;
                usciteN += netto;
            }
            if (segno == kSegnoMeno) possedute -= quote;
        }
    }
    const double effettivo = gLordo ? entrateL - usciteN : entrateN - usciteL;
    double costo = 0;
    // Units that round to 0 give a cost of 0.000 instead of a division by a tiny remainder.
    if (Arrotonda(possedute, 3) != 0) {
        // Take 100 units bought for 1000 and 40 sold for 480 net, in gross mode. With
        // gCostoMedioPositivi off, the cost is 520 / 60 = 8.667; with it on, sales are ignored and
        // it is 1000 / 100 = 10.000.
        if (!gCostoMedioPositivi)
            costo = effettivo / possedute;
        else if (acquistate > 0)
            costo = (gLordo ? entrateL : entrateN) / acquistate;
    }
    return FormattaNumero(costo, QStringLiteral("#0.000"));
}

// Balance at the end of the day before w: rows dated w are left out and prices are those of w - 1.
// SerieSettimane computes the same figure as saldo, so the two must change together.
double ValoreSettimana(int w)
{
    double totale = 0;
    QSqlQuery q = gDbLavoro.Query(kSqlValoreSettimana, {w});
    while (q.next()) {
        const QString prodotto = q.value(0).toString().trimmed();
        const double quote = Arrotonda(ValoreNumerico(q.value(1)), 3);
        totale += valoreQuoteSettimana(prodotto, quote, w - 1);
    }
    return totale;
}

// Gives the balance and the movement of each week from one read of the table, instead of two
// queries per week. The rows must arrive in date order, because the running sum only moves
// forward.
std::vector<FiguraSettimana> SerieSettimane(int primo, int ultimo)
{
    std::vector<FiguraSettimana> serie;
    if (ultimo < primo) return serie;
    struct Riga {
        int data;
        QByteArray chiave;
        QString prodotto;
        int segno;
        bool pagamento;
        double quote, lordo, netto;
    };
    std::vector<Riga> righe;
    // The last week runs six days past its first, so with ultimo at 45000 rows up to 45006 are
    // needed.
    QSqlQuery q = gDbLavoro.Query(kSqlSerieSettimane, {ultimo + 6});
    while (q.next()) {
        const QString tipo = q.value(3).toString().toUpper();
        const double importo = ValoreNumerico(q.value(5));
        righe.push_back({q.value(0).toInt(), chiaveProdotto(q.value(1)), q.value(1).toString().trimmed(),
                         segnoSettimana(q.value(2)), tipo == QLatin1String("V") || tipo == QLatin1String("P"),
                         ValoreNumerico(q.value(4)), importo,
                         importo - ValoreNumerico(q.value(6)) - ValoreNumerico(q.value(7))});
    }
    // Ordered by code as the engine orders the groups, so the balance adds its terms in the same order.
    std::map<QByteArray, QuoteProdottoSettimana> quote;
    size_t prima = 0;  // the first row not yet in the running sum
    // Weeks start every seven days from primo: 45000 to 45014 gives 45000, 45007 and 45014. Where
    // ultimo falls between two starts, the series ends at the one before it.
    for (int w = primo; w <= ultimo; w += 7) {
        // Each row enters the running units once, in the first week that starts after its date. A
        // row dated w is not yet in the balance of w; it belongs to that week's movement.
        for (; prima < righe.size() && righe[prima].data < w; ++prima) {
            const Riga& r = righe[prima];
            QuoteProdottoSettimana& p = quote[r.chiave];
            p.prodotto = r.prodotto;
            p.quote += r.segno * r.quote;
        }
        FiguraSettimana f;
        f.data = w;
        // Rounding is applied to the value passed on, not to the stored sum, so rounding errors do
        // not build up from week to week.
        for (const auto& [chiave, p] : quote) f.saldo += valoreQuoteSettimana(p.prodotto, Arrotonda(p.quote, 3), w - 1);
        // Starts at the first row not yet summed, so dates below w need no test. prima is left
        // where it is, because the next week still has to add these rows to the units.
        for (size_t i = prima; i < righe.size() && righe[i].data <= w + 6; ++i)
            if (righe[i].pagamento) f.movimentato += righe[i].segno * (gLordo ? righe[i].lordo : righe[i].netto);
        serie.push_back(f);
    }
    return serie;
}

double MovimentatoSettimana(int w)
{
    QSqlQuery q = gDbLavoro.Query(kSqlMovimentatoSettimana, {w, w + 6});
    // A sum without grouping returns one row even for an empty week, so this branch is for a
    // failed read. Both days w and w + 6 are included, matching movimentato in SerieSettimane.
    if (!q.next()) return 0;
    return ValoreNumerico(q.value(gLordo ? 0 : 1));
}
