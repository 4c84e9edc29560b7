/*
 * Builds and runs the movement search, turns its rows into grid cells and status bar totals, and
 * reads the holder pick lists. EseguiRicercaMovimenti gets the statement and its bound values from
 * SqlRicercaMovimenti, adds each row to the totals and then hands it to the caller, so the running
 * row count doubles as the row's number. CelleRicercaMovimenti formats such a row, and its cells
 * must keep the numbering that the sort columns use. The pick lists go their own way: two
 * statements with the same three columns share one reader.
 */
#include "mandates/RicercaMovimenti.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One row per holder of the movement's mandate: the holder's name is a column of the list.
const QString kSqlRicerca = QStringLiteral(
    "SELECT Movimenti.MovCodice, Movimenti.MovMandato, Clienti.CliRagsoc, Mandati.ManProdotto, TabCausali.Tipo,"
    " TabCausali.Descrizione AS CauDescrizione, TabCausali.Segno, Movimenti.MovImporto, Movimenti.MovQuote,"
    " Movimenti.MovData, Movimenti.MovIndice, Movimenti.MovSpese, Movimenti.MovCommissioni"
    " FROM dati.Movimenti AS Movimenti"
    " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
    " INNER JOIN dati.Cointestatari AS Cointestatari ON Mandati.ManMandato = Cointestatari.CoMandato"
    " INNER JOIN dati.Clienti AS Clienti ON Clienti.CliCodice = Cointestatari.CoCliente"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
    " WHERE Movimenti.MovData BETWEEN ? AND ?");

// The sort columns by grid column 1 to 12.
const char* const kOrdine[13] = {
    "",
    "Movimenti.MovCodice",
    "Movimenti.MovMandato",
    "Movimenti.MovData",
    "Clienti.CliRagsoc",
    "Mandati.ManProdotto",
    "TabCausali.Descrizione",
    "TabCausali.Segno",
    "Movimenti.MovImporto",
    "Movimenti.MovIndice",
    "Movimenti.MovQuote",
    "Movimenti.MovSpese",
    "Movimenti.MovCommissioni",
};

// A mandate text this long is one whole code; a shorter one is the beginning of codes.
constexpr int kLungPrefissoMandato = 10;
// The question comes before each multiple of this number, so a list of 999 rows is read without
// one.
constexpr int kRigheDomanda = 1000;

// The client is bound twice: 0 makes the first comparison true and lets other holders through,
// while another value must match. The LEFT JOIN keeps a holder whose client row is missing, with a
// null name.
const QString kSqlTitolariMandato = QStringLiteral(
    "SELECT Cointestatari.CoMandato, Cointestatari.CoCliente, Clienti.CliRagsoc FROM dati.Cointestatari AS Cointestatari"
    " LEFT JOIN dati.Clienti AS Clienti ON Clienti.CliCodice = Cointestatari.CoCliente"
    " WHERE Cointestatari.CoMandato LIKE ? ESCAPE '\\' AND (? = 0 OR Cointestatari.CoCliente = ?)"
    " ORDER BY Cointestatari.CoMandato, Cointestatari.CoCliente");
// The client is fixed here, so the mandate alone orders the rows. The columns must stay in the
// order of kSqlTitolariMandato, because titolari reads both results by position.
const QString kSqlTitolariCliente = QStringLiteral(
    "SELECT Cointestatari.CoMandato, Cointestatari.CoCliente, Clienti.CliRagsoc FROM dati.Cointestatari AS Cointestatari"
    " LEFT JOIN dati.Clienti AS Clienti ON Clienti.CliCodice = Cointestatari.CoCliente"
    " WHERE Cointestatari.CoCliente = ? AND Cointestatari.CoMandato LIKE ? ESCAPE '\\'"
    " ORDER BY Cointestatari.CoMandato");

// A null field gives an empty cell while a stored 0 is formatted as a number, so the grid keeps
// the two apart.
QString importo(const QVariant& v, const char* formato, int larghezza)
{
    if (v.isNull()) return QString();
    return AllineaADestra(FormattaNumero(v.toDouble(), QString::fromLatin1(formato)), larghezza);
}

QList<VoceListaTitolari> titolari(const QString& sql, const QVariantList& valori)
{
    QList<VoceListaTitolari> r;
    QSqlQuery q = gDbOperativo.Query(sql, valori);
    while (q.next()) {
        // A holder row without its client reads as the missing client does.
        const QString nome = q.value(2).isNull() ? QStringLiteral("???") : q.value(2).toString().trimmed();
        r.append({q.value(0).toString().trimmed(), q.value(1).toInt(), nome});
    }
    return r;
}

} // namespace

void TotaliRicercaMovimenti::aggiungi(const RigaRicercaMovimenti& r)
{
    ++righe;
    // The product is compared before the type is looked at, so a row that only counts can still
    // make the list mixed. Once set, misto stays set.
    if (righe == 1)
        primoProdotto = r.prodotto;
    else if (r.prodotto != primoProdotto)
        misto = true;
    const QString tipo = r.tipo.trimmed();
    const bool uscita = r.segno.trimmed() == QLatin1String("-");
    // Sign and type decide together: "-" with type S and amount 100 adds -100 to the total, while
    // "-" with type V, or another sign with type P, leaves segno at 0 and only the row count
    // grows.
    double segno = 0;
    if (uscita && (tipo == QLatin1String("S") || tipo == QLatin1String("T") || tipo == QLatin1String("P")))
        segno = -1;
    else if (!uscita && (tipo == QLatin1String("S") || tipo == QLatin1String("T") || tipo == QLatin1String("V")))
        segno = 1;
    if (segno == 0) return;
    importo += segno * r.importo.toDouble();
    quote += segno * r.quote.toDouble();
    // Commissions and expenses are added without the sign, since a withdrawal costs them just as a
    // payment does. A null field counts as 0.
    commissioni += r.commissioni.toDouble();
    spese += r.spese.toDouble();
}

double TotaliRicercaMovimenti::costoMedio() const
{
    // Zero units must be caught before the division. With amount 1050, commissions 30, expenses 20
    // and 100 units the result is 1000 / 100 = 10.
    if (quote == 0) return 0;
    const double c = (importo - commissioni - spese) / quote;
    return c < 0 ? 0 : c;
}

QStringList TotaliRicercaMovimenti::pannelli() const
{
    // A mixed list leaves the fourth text empty instead of dropping it, so the commissions stay in
    // the fifth panel.
    return {QStringLiteral("Mov.  ") + QString::number(righe),
            QStringLiteral("Imp.  ") + FormattaNumero(importo, QStringLiteral("#,###,###,###")),
            QStringLiteral("Quote  ") + FormattaNumero(quote, QStringLiteral("#,###,###,##0.000")),
            misto ? QString()
                  : QStringLiteral("Cst medio  ") + FormattaNumero(costoMedio(), QStringLiteral("#,###,###,##0.000")),
            QStringLiteral("Comm.  ") + FormattaNumero(commissioni, QStringLiteral("#,###,###,###"))};
}

QString SqlRicercaMovimenti(const CriteriRicercaMovimenti& c, QVariantList* valori)
{
    // The values are bound by position, so each condition must be appended together with its
    // value. The list passed in is overwritten, not extended.
    QString sql = kSqlRicerca;
    *valori = {c.da, c.a};
    const QString mandato = c.mandato.trimmed();
    // An 11-character code is compared for equality, while "AB12" gives the range from "AB12" to
    // "AB12z".
    if (mandato.size() > kLungPrefissoMandato) {
        sql += QStringLiteral(" AND Movimenti.MovMandato = ?");
        *valori << mandato;
    } else if (!mandato.isEmpty()) {
        // A bound range, so "%", "_" and "*" are ordinary characters of the code.
        sql += QStringLiteral(" AND Movimenti.MovMandato BETWEEN ? AND ?");
        *valori << mandato << mandato + QLatin1Char('z');
    }
    // The condition is on the joined holder, so a jointly held mandate keeps only the rows of this
    // client.
    if (c.cliente > 0) {
        sql += QStringLiteral(" AND Clienti.CliCodice = ?");
        *valori << c.cliente;
    }
    if (!c.prodotto.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Mandati.ManProdotto = ?");
        *valori << c.prodotto.trimmed();
    }
    if (!c.causale.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Movimenti.MovCausale = ?");
        *valori << c.causale.trimmed();
    }
    // The check keeps the index inside kOrdine; another number leaves the rows without a set
    // order. The direction belongs to the first key only: key 3 descending gives MovData DESC and
    // then MovMandato ascending.
    if (c.chiaveOrdine >= 1 && c.chiaveOrdine <= 12) {
        sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(kOrdine[c.chiaveOrdine]) +
               (c.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
               (c.chiaveOrdine == 3 ? QStringLiteral(", Movimenti.MovMandato") : QStringLiteral(", Movimenti.MovData"));
    }
    return sql;
}

QStringList CelleRicercaMovimenti(int prg, const RigaRicercaMovimenti& r)
{
    // An index of exactly 1 puts "=" in both the index and the units cell. A null index is a
    // different case: its own cell stays empty and the units are still shown.
    const bool fisso = !r.indice.isNull() && r.indice.toDouble() == 1;
    QString data;
    if (r.data != 0) data = DaDataOle(r.data).toString(QStringLiteral("dd/MM/yy"));
    QString indice = fisso ? AllineaADestra(QStringLiteral("="), 7) : QString();
    if (!fisso && !r.indice.isNull()) indice = AllineaADestra(FormattaNumero(r.indice.toDouble(), gFormatoNumeri), 13);
    const QString quote = fisso ? AllineaADestra(QStringLiteral("="), 6) : importo(r.quote, "#,###,###,##0.000", 10);
    // The position of a cell is its sort number in kOrdine, with the row number at 0. Moving a
    // cell here means moving its sort column too.
    return {AllineaADestra(prg, 4),
            AllineaADestra(r.codice, 6),
            r.mandato,
            data,
            r.ragioneSociale,
            r.prodotto,
            r.causale,
            r.segno,
            importo(r.importo, "#,###,###,##0.00", 15),
            indice,
            quote,
            importo(r.spese, "#,###,###,##0.00", 13),
            importo(r.commissioni, "#,###,###,##0.00", 13)};
}

EsitoRicercaMovimenti EseguiRicercaMovimenti(const CriteriRicercaMovimenti& c,
                                             const std::function<void(int, const RigaRicercaMovimenti&)>& riga)
{
    EsitoRicercaMovimenti e;
    QVariantList valori;
    const QString sql = SqlRicercaMovimenti(c, &valori);
    EsitoDb esito;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &esito);
    // A failed query returns before the callback has run, with empty totals and the error text.
    if (!esito.ok) {
        e.ok = false;
        e.errore = esito.errore;
        return e;
    }
    q.setForwardOnly(true);
    while (q.next()) {
        // The question is asked when the row has been fetched but not yet counted. At the 1000th
        // row a No leaves 999 rows in the totals, and the fetched one is dropped.
        const int prossima = e.totali.righe + 1;
        if (prossima % kRigheDomanda == 0) {
            const MbRisposta r =
                MsgBox(QStringLiteral("ESTRATTI ") + QString::number(prossima) + QStringLiteral(" MOVIMENTI: CONTINUO"),
                       MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -MOVIMENTI")), 2);
            if (r != MbRisposta::Yes) {
                e.interrotta = true;
                break;
            }
        }
        RigaRicercaMovimenti r;
        // The positions follow the SELECT list of kSqlRicerca. The amounts stay QVariant so that a
        // null survives to the grid, and type and sign are left untrimmed because aggiungi trims
        // them.
        r.codice = q.value(0).toInt();
        r.mandato = q.value(1).toString().trimmed();
        r.ragioneSociale = q.value(2).toString().trimmed();
        r.prodotto = q.value(3).toString().trimmed();
        r.tipo = q.value(4).toString();
        r.causale = q.value(5).toString().trimmed();
        r.segno = q.value(6).toString();
        r.importo = q.value(7);
        r.quote = q.value(8);
        r.data = q.value(9).toInt();
        r.indice = q.value(10);
        r.spese = q.value(11);
        r.commissioni = q.value(12);
        // Counting first makes the number handed over start at 1. The callback must be callable,
        // as an empty std::function throws here.
        e.totali.aggiungi(r);
        riga(e.totali.righe, r);
    }
    return e;
}

QString RigaListaTitolari(const QString& mandato, qint32 cliente, const QString& nome)
{
    // A mandate longer than gLungMaxMandato is not cut and pushes the later columns to the right,
    // while a name over 35 characters is cut.
    return mandato.leftJustified(gLungMaxMandato, QLatin1Char(' ')) + QLatin1Char(' ') + AllineaADestra(cliente, 6) +
           QLatin1Char(' ') + nome.leftJustified(35, QLatin1Char(' '), true);
}

QList<VoceListaTitolari> TitolariPerMandato(const QString& prefisso, qint32 cliente)
{
    // The client appears twice because the statement has two places for it, the test for 0 and the
    // comparison.
    return titolari(kSqlTitolariMandato, {PrefissoLike(prefisso.trimmed()), cliente, cliente});
}

QList<VoceListaTitolari> TitolariDelCliente(qint32 cliente, const QString& mandato)
{
    return titolari(kSqlTitolariCliente, {cliente, PrefissoLike(mandato.trimmed())});
}
