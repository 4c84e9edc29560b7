/*
 * Fills the work table UltVisite with clients and their latest visits, and turns its rows into
 * grid cells and print fields. The table must exist first: CreaTabellaUltVisite builds it for a
 * number of visit groups, EstraiVisite writes it and LeggiUltVisite reads it back by position, so
 * the three must be given the same number. EstraiVisite reads clients, visits and balances into
 * memory before it touches the table. The current balance comes from CalcolaSaldoAttuale, which
 * can also be called alone for one client. A client's groups run from the latest visit back, and
 * group slots without a visit hold zeros.
 */
#include "agenda/ElencoVisite.h"

#include "agenda/LetturaAgenda.h"
#include "app/Archivi.h"
#include "app/Utilita.h"
#include "clients/Causali.h"
#include "clients/ClienteCorrente.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/DataOle.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cmath>

namespace {

// With no visits at all the inner query has no rows and MAX gives Null, which ContaGruppiVisite
// turns into 1.
const QString kSqlMassimoVisite = QStringLiteral(
    "SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM visite.VisiteN GROUP BY VsCliente)");

// The movements of the client's mandates up to the date, mandate by mandate in date order: units,
// causal and product. The mandates come from the holder index (a set: a movement counts once
// whichever holder rows reach it); CROSS JOIN keeps that order of the loops, so the mandate and
// its product are looked up once per mandate and the movements read from the mandate index,
// which gives each mandate's movements together and in date order without a sort. The causal's
// sign comes from memory (CausaliInMemoria), not from a join on every movement.
QString sqlSaldo(bool marriage)
{
    // Parameter ?1 is the date and ?2 the client; they are numbered because the marriage form uses
    // the client twice. A holder row whose CoIntestato is Null or 0 counts as held directly.
    // UNION, like DISTINCT in the other form, returns a mandate once: a repeated mandate would
    // have its movements summed twice.
    return QStringLiteral("SELECT m.MovMandato, m.MovQuote, m.MovCausale, p.Codice FROM (") +
           (marriage ? QStringLiteral("SELECT h.CoMandato FROM dati.Cointestatari AS h WHERE h.CoCliente = ?2"
                                      " AND COALESCE(h.CoIntestato, 0) < 1 UNION SELECT h.CoMandato FROM"
                                      " dati.Cointestatari AS h WHERE h.CoIntestato = ?2")
                     : QStringLiteral("SELECT DISTINCT h.CoMandato FROM dati.Cointestatari AS h WHERE h.CoCliente = ?2"
                                      " AND COALESCE(h.CoIntestato, 0) < 1")) +
           QStringLiteral(") AS t"
                          " CROSS JOIN dati.Mandati AS n ON n.ManMandato = t.CoMandato"
                          " CROSS JOIN dati.TabProdotti AS p ON p.Codice = n.ManProdotto"
                          " CROSS JOIN dati.Movimenti AS m ON m.MovMandato = n.ManMandato"
                          " WHERE m.MovData <= ?1");
}
// Both texts take the same parameters and return the same columns, so CalcolaSaldoAttuale swaps
// one for the other without other changes.
const QString kSqlSaldo = sqlSaldo(false);
const QString kSqlSaldoMarriage = sqlSaldo(true);

// A client without a category counts as open.
const QString kCategoria = QStringLiteral("COALESCE(c.CliCategoria, '') %1 'ZZZZZ'");
// The period is tested on the latest visit, not on each one: for a period from day 100 to day 200,
// a client visited on days 150 and 250 is left out, because its maximum is 250. %1 takes the
// category condition.
const QString kSqlVisitati = QStringLiteral(
    "SELECT c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliCap, c.CliLocalita, MAX(v.VsData) AS Ultima"
    " FROM dati.Clienti AS c JOIN visite.VisiteN AS v ON v.VsCliente = c.CliCodice WHERE %1"
    " GROUP BY c.CliCodice HAVING MAX(v.VsData) BETWEEN ? AND ?");
// The constant 0 stands where the other query has the latest date, so both return the same
// columns. There is no period parameter here: the value list bound to it must be empty.
const QString kSqlNonVisitati = QStringLiteral(
    "SELECT c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliCap, c.CliLocalita, 0 FROM dati.Clienti AS c"
    " WHERE %1 AND NOT EXISTS (SELECT 1 FROM visite.VisiteN AS v WHERE v.VsCliente = c.CliCodice)");
// The limit is the number of groups, which keeps the index used while filling c.gruppi inside the
// vector.
const QString kSqlVisiteRecenti = QStringLiteral(
    "SELECT VsData, VsSaldo, VsPercAss, VsPercTir FROM visite.VisiteN WHERE VsCliente = ? ORDER BY VsData DESC LIMIT ?");

// Lists the four columns of groups 1 to n, with types for CREATE TABLE and without for INSERT. For
// n = 2 that is UvData1, UvSaldo1, UvAss1, UvTir1, then the same four ending in 2. The values
// bound in EstraiVisite and the offsets in LeggiUltVisite follow this order, so a field added here
// must be added there too.
QString campiGruppi(int n, bool conTipi)
{
    QStringList c;
    for (int i = 1; i <= n; ++i) {
        const QString k = QString::number(i);
        if (conTipi)
            c << QStringLiteral("UvData%1 INTEGER").arg(k) << QStringLiteral("UvSaldo%1 DOUBLE").arg(k)
              << QStringLiteral("UvAss%1 DOUBLE").arg(k) << QStringLiteral("UvTir%1 DOUBLE").arg(k);
        else
            c << QStringLiteral("UvData%1").arg(k) << QStringLiteral("UvSaldo%1").arg(k) << QStringLiteral("UvAss%1").arg(k)
              << QStringLiteral("UvTir%1").arg(k);
    }
    return c.join(QStringLiteral(", "));
}

// A value of 0 or less becomes blanks of the full width, not an empty text, so the parts that
// follow in the cell stay in their columns.
QString parte(double v, int larghezza)
{
    return v > 0 ? AllineaADestra(FormattaNumero(v, QStringLiteral("#,###,###,##0.00")), larghezza)
                 : QString(larghezza, QLatin1Char(' '));
}

// Code, name, address, postcode and place from the first five columns.
RigaElencoVisite clienteDaRiga(const QSqlQuery& q)
{
    // Serves the two client queries and the rows of UltVisite alike, so all three must keep these
    // five columns first and in this order. The code is narrowed from a 64-bit value because
    // UvCodice is stored as DOUBLE.
    RigaElencoVisite c;
    c.codice = qint32(q.value(0).toLongLong());
    c.nome = q.value(1).toString();
    c.indirizzo = q.value(2).toString();
    c.cap = q.value(3).toString();
    c.localita = q.value(4).toString();
    return c;
}

QString dataBreve(int data) { return data > 0 ? DaDataOle(data).toString(QStringLiteral("dd/MM/yy")) : QString(); }
// No date gives one blank here, while dataBreve gives an empty text.
QString dataLunga(int data)
{
    return data > 0 ? DaDataOle(data).toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" ");
}

} // namespace

int ContaGruppiVisite(EsitoDb* esito)
{
    return qMax(1, PrimoValoreAgenda(kSqlMassimoVisite, {}, esito).toInt());
}

// Drop and creation share one transaction, so a failed creation does not leave the list without
// its table. A number below 1 is raised to 1, so UvData1 is present whatever n is. For n = 3 the
// table has 5 + 12 + 2 = 19 columns.
EsitoDb CreaTabellaUltVisite(int n)
{
    return InTransazione(AmbitoTransazione::SoloLavoro, [&]() {
        EsitoDb e = gDbLavoro.Execute(QStringLiteral("DROP TABLE IF EXISTS main.UltVisite"));
        if (e)
            e = gDbLavoro.Execute(QStringLiteral("CREATE TABLE main.UltVisite (UvCodice DOUBLE, UvNome TEXT, UvIndirizzo "
                                                 "TEXT, UvCAP TEXT, UvLocalita TEXT, %1, UvNumVis INTEGER, UvSaldoTot DOUBLE)")
                                      .arg(campiGruppi(qMax(1, n), true)));
        return e;
    });
}

// Adds up the units of one mandate until a row with another mandate arrives, then values the
// finished one and starts again. Movements of +100 and -40 at a unit value of 5.25 add 60 * 5.25 =
// 315.00, when QuoteInEuro leaves the units as they are. This relies on the query giving a
// mandate's rows together: split rows would be rounded and valued in pieces. *esito is overwritten
// on success too.
double CalcolaSaldoAttuale(qint32 cliente, int data, bool marriage, EsitoDb* esito, CausaliInMemoria* causali)
{
    CausaliInMemoria proprie;
    EsitoDb e;
    if (!causali) {
        // When this read fails the query is not run, and the function ends with the error and 0.
        e = proprie.leggi();
        causali = &proprie;
    }
    LetturaDiretta& q = Workspace::predefinito().lettura(marriage ? kSqlSaldoMarriage : kSqlSaldo);
    // The date goes first because it is ?1 in the statement.
    if (e) e = q.esegui({data, cliente});
    double saldo = 0;
    QByteArray mandato;
    double quote = 0, valore = 0;
    QString moneta;
    bool aperto = false;
    // Closes the mandate in hand; before the first one aperto is false and nothing is added. Units
    // are rounded to three decimals before the valuation and the amount to two after it, mandate
    // by mandate, so rounding just the final sum could give other cents.
    const auto chiudi = [&] {
        if (aperto) saldo += Arrotonda(QuoteInEuro(Arrotonda(quote, 3), moneta, data) * valore, 2);
    };
    while (e && q.next()) {
        // A movement whose causal is missing takes no part.
        const CausaliInMemoria::Voce* c = q.nullo(2) ? nullptr : causali->trova(q.byte(2));
        // The skip comes before the change of mandate, so a mandate with no other kind of movement
        // is never opened and its product is not valued.
        if (!c) continue;
        const QByteArrayView m = q.byte(0);
        if (!aperto || m != QByteArrayView(mandato)) {
            chiudi();
            // A copy, because the view does not own its bytes and the comparison must outlive the
            // current row.
            mandato = m.toByteArray();
            quote = 0;
            aperto = true;
            const QString prodotto = q.testo(3);
            // Value and currency are looked up once per mandate, at the balance date and not at
            // the movement's. An error reported in e ends the loop through its condition.
            valore = ValoreIndiceAllaData(prodotto, data, &e);
            moneta = MonetaProdotto(prodotto, &e);
        }
        // Null units add nothing, but the mandate has already been opened above.
        if (q.nullo(1)) continue;
        // A sign other than '+' or '-' leaves the units unchanged.
        const char segno = c->segno;
        if (segno == '+') quote += q.reale(1);
        else if (segno == '-') quote -= q.reale(1);
    }
    // An error already in e came first and is kept.
    if (e && !q.esito().ok) e = q.esito();
    q.finish();
    // The last mandate has no following row to close it, so it is closed here.
    chiudi();
    if (esito) *esito = e;
    // After an error the sum would be partial, so 0 is returned in its place.
    return e ? saldo : 0;
}

// Works in three steps: the clients chosen, then for each its visits and balance, then the writing
// of the table. A failed read of clients or visits returns at once with the table untouched; a
// failed balance is noted and the extraction goes on.
EsitoElencoVisite EstraiVisite(const ParametriElencoVisite& p)
{
    EsitoElencoVisite r;
    const int n = qMax(1, p.gruppi);
    const QString categoria = kCategoria.arg(p.chiusi ? QStringLiteral("=") : QStringLiteral("<>"));
    QList<RigaElencoVisite> righe;
    {
        QSqlQuery& q = Workspace::predefinito().preparata(p.nonVisitati ? kSqlNonVisitati.arg(categoria)
                                                                        : kSqlVisitati.arg(categoria));
        // The statement for clients without visits has no placeholders, so the period is bound
        // just for the other one.
        const QVariantList valori = p.nonVisitati ? QVariantList{} : QVariantList{p.da, p.a};
        if (!EseguiLetturaAgenda(q, valori, &r.esito)) {
            q.finish();
            return r;
        }
        while (q.next()) {
            // The clients are gathered first, so this statement is finished before the loop below
            // runs others for each client.
            righe.append(clienteDaRiga(q));
        }
        r.esito = Database::FineLettura(q);
        q.finish();
        if (!r.esito) return r;
    }
    VerificaLibroPrezzi();
    // Read once for every client; when that fails each balance reads them and tells its failure.
    CausaliInMemoria causali;
    // The causals are not read when no balance will be computed, as the test stops at its first
    // part.
    const bool causaliLette = (p.saldoAttuale || p.nonVisitati) && causali.leggi().ok;
    for (RigaElencoVisite& c : righe) {
        // This moves the global current client, so a caller finds it changed after an extraction
        // that chose clients.
        gCodCliente = c.codice;
        double ultimo = 0;
        if (!p.nonVisitati) {
            // Exactly n groups whatever the number of visits, because the INSERT has a fixed
            // number of placeholders. With n = 3 and one visit, groups 2 and 3 stay zero.
            c.gruppi.fill(GruppoElencoVisite{}, n);
            QSqlQuery& q = Workspace::predefinito().preparata(kSqlVisiteRecenti);
            if (!EseguiLetturaAgenda(q, {c.codice, n}, &r.esito)) {
                q.finish();
                return r;
            }
            while (q.next()) {
                // numVis is both the next free group and the count of visits loaded; the count
                // therefore never exceeds n.
                GruppoElencoVisite& g = c.gruppi[c.numVis++];
                g.data = q.value(0).toInt();
                g.saldo = q.value(1).toDouble();
                g.percAss = q.value(2).toDouble();
                g.percTir = q.value(3).toDouble();
            }
            r.esito = Database::FineLettura(q);
            q.finish();
            if (!r.esito) return r;
            if (c.numVis > 0) ultimo = c.gruppi.first().saldo;
        }
        // Clients without visits have no visit balance to fall back on, so theirs is computed even
        // when the option is off.
        if (p.saldoAttuale || p.nonVisitati) {
            EsitoDb e;
            // The balance is taken at the end of the period, p.a, also for clients without visits,
            // whom the period does not filter.
            c.saldoTot = CalcolaSaldoAttuale(c.codice, p.a, p.marriage, &e, causaliLette ? &causali : nullptr);
            if (!e) {
                // The error stays with its client and r.esito remains good, so callers must look
                // at saldiFalliti as well.
                r.saldiFalliti.append({c.codice, e});
                c.saldoTot = 0;
            }
        } else {
            c.saldoTot = ultimo;
        }
    }
    // These names must stay in the order in which the values are appended to v below. For clients
    // without visits the group columns and UvNumVis are not named, so they remain Null.
    QStringList campi{QStringLiteral("UvCodice"), QStringLiteral("UvNome"), QStringLiteral("UvIndirizzo"),
                      QStringLiteral("UvCAP"), QStringLiteral("UvLocalita")};
    if (!p.nonVisitati) campi << campiGruppi(n, false) << QStringLiteral("UvNumVis");
    campi << QStringLiteral("UvSaldoTot");
    // Five client fields and the balance make 6; with visits come the count and four fields per
    // group: for n = 3, 7 + 12 = 19.
    const int quanti = p.nonVisitati ? 6 : 7 + 4 * n;
    QStringList segni;
    for (int i = 0; i < quanti; ++i) segni << QStringLiteral("?");
    const QString inserisci = QStringLiteral("INSERT INTO main.UltVisite (%1) VALUES (%2)")
                                  .arg(campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
    r.esito = InTransazione(AmbitoTransazione::SoloLavoro, [&]() {
        EsitoDb e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.UltVisite WHERE 1"));
        // The first refused row ends the loop, and its error, returned from the block, makes the
        // transaction fail.
        for (int i = 0; e && i < righe.size(); ++i) {
            const RigaElencoVisite& c = righe.at(i);
            QVariantList v{double(c.codice), c.nome, c.indirizzo, c.cap, c.localita};
            if (!p.nonVisitati) {
                for (const GruppoElencoVisite& g : c.gruppi) v << g.data << g.saldo << g.percAss << g.percTir;
                v << c.numVis;
            }
            v << c.saldoTot;
            e = gDbLavoro.Execute(inserisci, v);
        }
        return e;
    });
    // On a failed write clienti stays 0, although saldiFalliti may already hold entries.
    if (r.esito) r.clienti = int(righe.size());
    return r;
}

// The clause starts with a blank because LeggiUltVisite appends it straight to its SELECT. Column
// 3 descending gives " ORDER BY UvCAP DESC, UvNome ASC": the direction does not reach the second
// key. Equal visit dates are ordered by the balance that the list shows, largest first.
QString OrdineElencoVisite(int colonna, bool discendente, bool saldoUltimaVisita)
{
    const QString dir = discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    switch (colonna) {
    case 0: return QStringLiteral(" ORDER BY UvCodice") + dir;
    case 1: return QStringLiteral(" ORDER BY UvNome") + dir;
    case 2: return QStringLiteral(" ORDER BY UvIndirizzo") + dir;
    case 3: return QStringLiteral(" ORDER BY UvCAP") + dir + QStringLiteral(", UvNome ASC");
    case 4: return QStringLiteral(" ORDER BY UvLocalita") + dir + QStringLiteral(", UvNome ASC");
    case 5:
        return QStringLiteral(" ORDER BY UvData1") + dir +
               (saldoUltimaVisita ? QStringLiteral(", UvSaldo1 DESC") : QStringLiteral(", UvSaldoTot DESC"));
    default: return {};
    }
}

// The order is joined to the statement as text, so it must be a clause such as OrdineElencoVisite
// builds, or empty. If reading breaks off midway the rows already read are returned, so the list
// alone does not tell that it is complete.
QList<RigaElencoVisite> LeggiUltVisite(int gruppi, const QString& ordine, EsitoDb* esito)
{
    QList<RigaElencoVisite> r;
    const int n = qMax(1, gruppi);
    QSqlQuery q(Workspace::predefinito().connessione());
    if (!q.exec(QStringLiteral("SELECT * FROM main.UltVisite") + ordine)) {
        AnnotaErroreAgenda(esito, q);
        return r;
    }
    // A table without visit groups has no UvData1; its balance is then found by name.
    const bool conGruppi = q.record().indexOf(QStringLiteral("UvData1")) >= 0;
    while (q.next()) {
        RigaElencoVisite c = clienteDaRiga(q);
        if (conGruppi) {
            c.gruppi.resize(n);
            for (int i = 0; i < n; ++i) {
                // Positions follow the table's column order: with n = 2 the groups are at 5 to 8
                // and 9 to 12, the count at 13 and the balance at 14. A different n would read the
                // wrong columns without an error.
                c.gruppi[i].data = q.value(5 + 4 * i).toInt();
                c.gruppi[i].saldo = q.value(6 + 4 * i).toDouble();
                c.gruppi[i].percAss = q.value(7 + 4 * i).toDouble();
                c.gruppi[i].percTir = q.value(8 + 4 * i).toDouble();
            }
            c.numVis = q.value(5 + 4 * n).toInt();
            c.saldoTot = q.value(6 + 4 * n).toDouble();
        } else {
            c.saldoTot = q.value(q.record().indexOf(QStringLiteral("UvSaldoTot"))).toDouble();
        }
        r.append(c);
    }
    const EsitoDb fine = Database::FineLettura(q);
    // An error the caller already holds is not replaced.
    if (!fine.ok && esito && esito->ok) *esito = fine;
    return r;
}

QString CellaSaldoVisita(const GruppoElencoVisite& g)
{
    return parte(g.saldo, 14) + parte(g.percAss, 8) + parte(g.percTir, 8);
}

// With visits a row has 5 + 2n + 2 cells, 11 for n = 2; without them it has 6, so the grid's
// headings must be chosen by the same flag.
QStringList CelleElencoVisite(const RigaElencoVisite& r, bool nonVisitati)
{
    QStringList c{QString::number(r.codice), r.nome, r.indirizzo, r.cap, r.localita};
    if (!nonVisitati) {
        for (const GruppoElencoVisite& g : r.gruppi) c << dataBreve(g.data) << CellaSaldoVisita(g);
        c << AllineaADestra(r.numVis, 4);
    }
    // Unlike the visit cells, this balance is written out even when it is 0 or negative.
    c << AllineaADestra(FormattaNumero(r.saldoTot, QStringLiteral("#,###,###,##0.00")), 14);
    return c;
}

RigaStampa TestaStampaElencoVisite(int da, int a, bool nonVisitati, bool saldoAttuale)
{
    // The two options travel as "1" and "0". The heading names the current balance for clients
    // without visits too, as EstraiVisite computes it for them whatever the option says.
    return {{QStringLiteral("TCampo1"), dataLunga(da)},
            {QStringLiteral("TCampo2"), dataLunga(a)},
            {QStringLiteral("TCampo3"), nonVisitati ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("TCampo4"), saldoAttuale ? QStringLiteral("1") : QStringLiteral("0")},
            // The heading of the print's balance column, as the grid heads it.
            {QStringLiteral("TCampo5"),
             saldoAttuale || nonVisitati ? QStringLiteral("SALDO ATTUALE") : QStringLiteral("SALDO ULT.VIS.")}};
}

QList<RigaStampa> CorpoStampaElencoVisite(const QList<RigaElencoVisite>& righe, bool nonVisitati)
{
    // A part left empty in the cell prints as 0.
    const auto mostrato = [](double v) { return v > 0 ? Arrotonda(v, 2) : 0.0; };
    QList<RigaStampa> corpo;
    for (const RigaElencoVisite& r : righe) {
        // The postcode is not among the print fields, so CCampo4 is the place.
        RigaStampa s{{QStringLiteral("CCampo1"), QString::number(r.codice)},
                     {QStringLiteral("CCampo2"), r.nome},
                     {QStringLiteral("CCampo3"), r.indirizzo},
                     {QStringLiteral("CCampo4"), r.localita}};
        if (!nonVisitati) {
            // value(0) gives an empty group when the row has none, which prints no date and zeros.
            const GruppoElencoVisite ultima = r.gruppi.value(0);
            // One group: no previous visit, its percentage counts 0.
            const double precedente = r.gruppi.size() > 1 ? mostrato(r.gruppi.at(1).percAss) : 0.0;
            // CNumero4 is the change between the last two visits, from the values as shown: 5.25
            // after 3.10 gives 2.15, while a latest value of -1 counts as 0 and gives -3.10.
            s << qMakePair(QStringLiteral("CCampo5"), QVariant(dataBreve(ultima.data)))
              << qMakePair(QStringLiteral("CNumero1"), QVariant(mostrato(ultima.saldo)))
              << qMakePair(QStringLiteral("CNumero2"), QVariant(mostrato(ultima.percAss)))
              << qMakePair(QStringLiteral("CNumero3"), QVariant(mostrato(ultima.percTir)))
              << qMakePair(QStringLiteral("CNumero4"),
                           QVariant(Arrotonda(mostrato(ultima.percAss) - precedente, 2)));
        }
        // The last balance is rounded but keeps its sign, as in the grid.
        s << qMakePair(QStringLiteral("CNumero5"), QVariant(Arrotonda(r.saldoTot, 2)));
        corpo.append(s);
    }
    return corpo;
}
