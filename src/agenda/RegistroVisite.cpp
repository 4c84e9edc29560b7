/*
 * Edits a client's visits through a working copy: CopiaVisiteLavoro loads the client's rows of
 * VisiteN into VisiteNBk, ScriviVisitaLavoro and TogliVisitaLavoro change them there, and
 * SalvaVisite puts them back. The copy must be loaded before the save, which deletes the client's
 * visits and restores what the copy holds. The save also carries moved or removed dates over to
 * paired clients and refreshes CliUltimaVisita. The differences and the absolute print read
 * VisiteN, so they show saved visits and not pending edits.
 */
#include "agenda/RegistroVisite.h"

#include "agenda/LetturaAgenda.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// leggiRiga reads these columns by position, so a change of order here must be made there too. The
// two inserts with bound values use another order, with VsPrelevato before the transfers.
const QString kCampi = QStringLiteral(
    "VsCliente, VsData, VsVersato, VsTrasferitoP, VsTrasferitoN, VsPrelevato, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir,"
    " VsTipoElenco");

// The copy holds only the client's rows: whatever another run left in it goes first.
const QString kSqlSvuotaLavoro = QStringLiteral("DELETE FROM visite.VisiteNBk WHERE 1");
const QString kSqlCopiaLavoro = QStringLiteral("INSERT INTO visite.VisiteNBk (") + kCampi + QStringLiteral(") SELECT ") +
                                kCampi + QStringLiteral(" FROM visite.VisiteN WHERE VsCliente = ?");
const QString kSqlLeggiLavoro = QStringLiteral("SELECT ") + kCampi +
                                QStringLiteral(" FROM visite.VisiteNBk WHERE VsCliente = ? AND VsData = ?");
const QString kSqlTogliLavoro = QStringLiteral("DELETE FROM visite.VisiteNBk WHERE VsCliente = ? AND VsData = ?");
const QString kSqlScriviLavoro = QStringLiteral(
    "INSERT INTO visite.VisiteNBk (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo,"
    " VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')");

// The write-back takes only the client's rows of the copy: a copy left by another client's run
// never reaches this client's visits.
const QString kSqlTogliVisite = QStringLiteral("DELETE FROM visite.VisiteN WHERE VsCliente = ?");
const QString kSqlRiportaVisite = QStringLiteral("INSERT INTO visite.VisiteN (") + kCampi + QStringLiteral(") SELECT ") +
                                  kCampi + QStringLiteral(" FROM visite.VisiteNBk WHERE VsCliente = ?");
const QString kSqlUltimaVisita = QStringLiteral("SELECT MAX(VsData) FROM visite.VisiteN WHERE VsCliente = ?");
const QString kSqlScriviUltima = QStringLiteral("UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?");

const QString kSqlMembri = QStringLiteral("SELECT AbbCliente FROM dati.AbbVisite WHERE Abbinamento = ? ORDER BY rowid");
const QString kSqlLeggiVisita = QStringLiteral("SELECT ") + kCampi +
                                QStringLiteral(" FROM visite.VisiteN WHERE VsCliente = ? AND VsData = ?");
const QString kSqlTogliVisita = QStringLiteral("DELETE FROM visite.VisiteN WHERE VsCliente = ? AND VsData = ?");
const QString kSqlAggiungiVisita = QStringLiteral(
    "INSERT INTO visite.VisiteN (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo,"
    " VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The client's visits in the order of the primary index.
const QString kSqlVisiteCliente = QStringLiteral("SELECT ") + kCampi +
                                  QStringLiteral(" FROM visite.VisiteN WHERE VsCliente = ? ORDER BY VsData");
const QString kSqlVisiteDecrescenti = QStringLiteral("SELECT ") + kCampi +
                                      QStringLiteral(" FROM visite.VisiteN WHERE VsCliente = ? ORDER BY VsData DESC");
const QString kSqlTestaCliente = QStringLiteral(
    "SELECT CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia, CliTelefono FROM dati.Clienti WHERE CliCodice = ?");

VisitaRegistro leggiRiga(const QSqlQuery& q)
{
    VisitaRegistro v;
    v.cliente = qint32(q.value(0).toLongLong());
    v.data = q.value(1).toInt();
    v.versato = q.value(2).toDouble();
    v.trasferitoP = q.value(3).toDouble();
    v.trasferitoN = q.value(4).toDouble();
    v.prelevato = q.value(5).toDouble();
    v.saldo = q.value(6).toDouble();
    v.dataSaldo = q.value(7).toInt();
    v.percAss = q.value(8).toDouble();
    v.percTir = q.value(9).toDouble();
    v.tipoElenco = q.value(10).toString();
    return v;
}

// Every row of a prepared read; the first failure noted in esito.
QList<VisitaRegistro> leggiVisite(const QString& sql, const QVariantList& valori, EsitoDb* esito)
{
    QList<VisitaRegistro> r;
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    if (EseguiLetturaAgenda(q, valori, esito)) {
        while (q.next()) r.append(leggiRiga(q));
        // next() is false both at the end of the rows and on an error, so the end of the read is
        // checked too. Rows read before a failure are still returned: the list is complete only if
        // esito is ok.
        const EsitoDb fine = Database::FineLettura(q);
        if (!fine.ok && esito && esito->ok) *esito = fine;
    }
    q.finish();
    return r;
}

// The latest visit of the client as VisiteN holds it now, into its Clienti row.
EsitoDb scriviUltimaVisita(qint32 cliente, int* ultima)
{
    EsitoDb e;
    const QVariant v = PrimoValoreAgenda(kSqlUltimaVisita, {cliente}, &e);
    if (!e) return e;
    // MAX over no rows gives one row holding Null, so a client without visits gets 0.
    const int data = v.isNull() ? 0 : v.toInt();
    if (ultima) *ultima = data;
    return gDbOperativo.Execute(kSqlScriviUltima, {data, cliente});
}

QString dataBreve(int data) { return data > 0 ? DaDataOle(data).toString(QStringLiteral("dd/MM/yy")) : QString(); }

// An amount as the relative grid writes it, back as the number it shows.
double importoMostrato(double importo)
{
    // The rounding follows the base currency: a converted 12.34 stays 12.34 in euro and becomes 12
    // in another currency.
    return Arrotonda(ImportoInValutaBase(importo), gValutaBase == gCodEuro ? 2 : 0);
}

} // namespace

EsitoDb CopiaVisiteLavoro(qint32 cliente)
{
    // Emptying and filling share a transaction, so a failed copy does not leave the work table
    // empty.
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlSvuotaLavoro);
        if (e) e = gDbVisite.Execute(kSqlCopiaLavoro, {cliente});
        return e;
    });
}

QString SqlGrigliaVisiteLavoro()
{
    // There is no client filter: the grid relies on CopiaVisiteLavoro having left one client's
    // rows in the table.
    return QStringLiteral("SELECT ") + kCampi + QStringLiteral(" FROM visite.VisiteNBk ORDER BY VsData DESC");
}

bool LeggiVisitaLavoro(qint32 cliente, int data, VisitaRegistro* v, EsitoDb* esito)
{
    const QList<VisitaRegistro> r = leggiVisite(kSqlLeggiLavoro, {cliente, data}, esito);
    // False also covers a failed read, and v is then left as it was.
    if (r.isEmpty()) return false;
    if (v) *v = r.first();
    return true;
}

EsitoDb TogliVisitaLavoro(qint32 cliente, int data) { return gDbVisite.Execute(kSqlTogliLavoro, {cliente, data}); }

EsitoDb ScriviVisitaLavoro(const VisitaRegistro& v)
{
    // Delete and insert together add the visit or replace the one of the same client and day.
    // Changing a visit's date also needs TogliVisitaLavoro for the old day, since the delete here
    // looks for the new one.
    return InTransazione([&]() {
        EsitoDb e = gDbVisite.Execute(kSqlTogliLavoro, {v.cliente, v.data});
        if (e)
            e = gDbVisite.Execute(kSqlScriviLavoro,
                                  {v.cliente, v.data, Arrotonda(v.versato, 2), Arrotonda(v.prelevato, 2),
                                   Arrotonda(v.trasferitoP, 2), Arrotonda(v.trasferitoN, 2), Arrotonda(v.saldo, 2),
                                   v.dataSaldo, Arrotonda(v.percAss, 2), Arrotonda(v.percTir, 2)});
        return e;
    });
}

EsitoDb AllineaVisiteAbbinati(qint32 cliente, int abbinamento, const QList<SpostamentoVisita>& spostamenti,
                              int dataSaldo, QList<qint32>* toccati)
{
    // Without a pairing or without moves there is nothing to carry over, and the result is a
    // success.
    if (abbinamento <= 0 || spostamenti.isEmpty()) return {};
    // The members are read to the end and the statement is released before any write; an
    // incomplete list stops the work here.
    EsitoDb letti;
    QList<qint32> membri;
    {
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlMembri);
        if (EseguiLetturaAgenda(q, {abbinamento}, &letti)) {
            while (q.next()) membri.append(qint32(q.value(0).toLongLong()));
            const EsitoDb fine = Database::FineLettura(q);
            if (!fine.ok) letti = fine;
        }
        q.finish();
    }
    if (!letti) return letti;
    return InTransazione([&]() {
        EsitoDb e;
        for (qint32 m : membri) {
            // The client's own moves are already in its working copy, which SalvaVisite writes
            // back before coming here.
            if (m == cliente) continue;
            bool cambiato = false;
            // Moves apply in list order, each on the rows left by the one before. A member with a
            // visit on day 10 alone ends on day 30 after the moves 10 to 20 and 20 to 30, but on
            // day 20 if they come in reverse.
            for (const SpostamentoVisita& s : spostamenti) {
                const QList<VisitaRegistro> r = leggiVisite(kSqlLeggiVisita, {m, s.vecchia}, &e);
                if (!e) return e;
                if (r.isEmpty()) continue;
                // The row stays in r after its deletion below, which is where the values for the
                // new date come from.
                const VisitaRegistro& v = r.first();
                e = gDbVisite.Execute(kSqlTogliVisita, {m, s.vecchia});
                if (!e) return e;
                cambiato = true;
                // A new date of 0 or less means that the visit was removed, so the deletion is all
                // there is to do.
                if (s.nuova <= 0) continue;
                const QList<VisitaRegistro> gia = leggiVisite(kSqlLeggiVisita, {m, s.nuova}, &e);
                if (!e) return e;
                // A visit the member already has on the new day wins, and the moved one is
                // dropped. As the old row is gone by now, a move with equal dates finds nothing
                // here and is written back with the new dataSaldo.
                if (!gia.isEmpty()) continue;
                e = gDbVisite.Execute(kSqlAggiungiVisita, {m, s.nuova, v.versato, v.prelevato, v.trasferitoP,
                                                           v.trasferitoN, v.saldo, dataSaldo, v.percAss, v.percTir,
                                                           v.tipoElenco});
                if (!e) return e;
            }
            // Noted after the loop, so several moves of one member add it once. After a failure
            // the list may name members whose changes were undone, so it counts only with a good
            // result.
            if (cambiato && toccati) toccati->append(m);
        }
        return e;
    });
}

EsitoSalvaVisite SalvaVisite(qint32 cliente, int abbinamento, const QList<SpostamentoVisita>& spostamenti,
                             int dataSaldo)
{
    EsitoSalvaVisite r;
    r.esito = InTransazione([&]() {
        // The order matters: scriviUltimaVisita looks for the latest date in VisiteN, so the rows
        // must be back first. An empty copy leaves the client without visits and with a last visit
        // of 0.
        EsitoDb e = gDbVisite.Execute(kSqlTogliVisite, {cliente});
        if (e) e = gDbVisite.Execute(kSqlRiportaVisite, {cliente});
        if (e) e = scriviUltimaVisita(cliente, &r.ultimaVisita);
        if (!e) return e;
        QList<qint32> toccati;
        e = AllineaVisiteAbbinati(cliente, abbinamento, spostamenti, dataSaldo, &toccati);
        // The paired clients' last visits are worked out once all the moves are done, and a
        // failure here undoes the whole save.
        for (int i = 0; e && i < toccati.size(); ++i) e = scriviUltimaVisita(toccati.at(i), nullptr);
        return e;
    });
    // The date was set before the paired clients were handled, so a later failure would otherwise
    // return a date that was not saved.
    if (!r.esito) r.ultimaVisita = 0;
    return r;
}

// ---- Change between visits -----------------------------------------------------------------------

double BaseDifferenzaVisite(double saldoPrecedente, double dV, double dTP, double dTN, double guadagno,
                            double capitale)
{
    // Unless gPercAss is "V", VerificaPercMax can make the capital itself the base of the
    // percentage.
    if (gPercAss != QLatin1String("V") && VerificaPercMax(guadagno, capitale)) return capitale;
    // With no earlier balance and no new payment, the positive transfers alone are the base: a
    // client who starts with 500 transferred in is measured on 500.
    if (saldoPrecedente + dV == 0) return dTP;
    // Transfers count only when their sum is positive. With a balance of 1000 and 200 paid in,
    // transfers of 500 and -300 give 1400, while 300 and -500 give 1200. Withdrawals do not lower
    // this base.
    return saldoPrecedente + dV + std::max(0.0, dTP + dTN);
}

QList<RigaDifferenzeVisite> CalcolaDifferenzeVisite(qint32 cliente, EsitoDb* esito)
{
    const QList<VisitaRegistro> visite = leggiVisite(kSqlVisiteCliente, {cliente}, esito);
    QList<RigaDifferenzeVisite> r;
    VisitaRegistro prima;  // the totals before the first visit are zero
    for (int k = 0; k < visite.size(); ++k) {
        const VisitaRegistro& v = visite.at(k);
        RigaDifferenzeVisite d;
        d.data = v.data;
        // Payments, transfers and withdrawals are stored as running totals, so the change is this
        // visit's total less the previous one's. The balance is not a total and is taken as it is.
        d.versato = v.versato - prima.versato;
        d.trasferitoP = v.trasferitoP - prima.trasferitoP;
        d.trasferitoN = v.trasferitoN - prima.trasferitoN;
        d.prelevato = v.prelevato - prima.prelevato;
        d.saldo = v.saldo;
        d.dataSaldo = v.dataSaldo;
        d.primaVisita = k == 0;
        // The capital is what the balance would be without gain or loss. From 1000, with 200 paid
        // in and 100 withdrawn, it is 1100; a balance of 1210 is a gain of 110, which on the usual
        // base of 1200 gives 9.17 percent.
        const double capitale = prima.saldo + d.versato + d.trasferitoP + d.trasferitoN - d.prelevato;
        const double guadagno = v.saldo - capitale;
        const double base = BaseDifferenzaVisite(prima.saldo, d.versato, d.trasferitoP, d.trasferitoN, guadagno, capitale);
        d.conPercentuale = base != 0;
        // The absolute value keeps the sign of the gain when the base is negative. A base of 0 is
        // not divided by, and conPercentuale stays false.
        if (d.conPercentuale) d.percentuale = Arrotonda(guadagno * 100 / std::fabs(base), 2);
        // The visits are read oldest first because each needs the one before; prepending returns
        // them newest first.
        r.prepend(d);
        prima = v;
    }
    return r;
}

QStringList TestiDifferenzeVisite(const RigaDifferenzeVisite& r)
{
    QStringList t;
    t << dataBreve(r.data) << FormattaImporto(r.versato) << FormattaImporto(r.trasferitoP)
      << FormattaImporto(r.trasferitoN) << FormattaImporto(r.prelevato) << FormattaImporto(r.saldo)
      << (r.dataSaldo > 0 ? dataBreve(r.dataSaldo) : QStringLiteral(" "));
    // The first visit is tested before conPercentuale because CalcolaDifferenzeVisite can work out
    // a percentage for it too, which is not shown.
    if (r.primaVisita) t << QString();
    else if (!r.conPercentuale) t << QStringLiteral(" ");
    else t << AllineaADestra(FormattaNumero(r.percentuale, QStringLiteral("#0.00")), 8);
    return t;
}

// ---- Prints ------------------------------------------------------------------------------------------

RigaStampa TestaStampaVisite(qint32 cliente)
{
    RigaStampa t{{QStringLiteral("TCampo1"), AllineaADestra(cliente, 7)}};
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlTestaCliente);
    const char* campi[] = {"TCampo2", "TCampo3", "TCampo4", "TCampo5", "TCampo6", "TCampo7"};
    const int lunghezze[] = {35, 35, 5, 35, 3, 14};
    const bool trovato = EseguiLetturaAgenda(q, {cliente}, nullptr) && q.next();
    // Field names, lengths and selected columns go in step by index. A client not found or a
    // failed read still gives the six fields, empty, so the heading keeps its shape.
    for (int i = 0; i < 6; ++i)
        t.append({QString::fromLatin1(campi[i]), trovato ? TagliaTesto(q.value(i).toString(), lunghezze[i]) : QString()});
    q.finish();
    return t;
}

QList<RigaStampa> CorpoStampaVisiteAssolute(qint32 cliente, EsitoDb* esito)
{
    QList<RigaStampa> corpo;
    // Amounts go out as stored, without the conversion of the relative print, and a client without
    // visits gives an empty body.
    for (const VisitaRegistro& v : leggiVisite(kSqlVisiteDecrescenti, {cliente}, esito))
        corpo.append({{QStringLiteral("CCampo1"), dataBreve(v.data)},
                      {QStringLiteral("CNumero1"), v.versato},
                      {QStringLiteral("CNumero2"), v.trasferitoP},
                      {QStringLiteral("CNumero3"), v.trasferitoN},
                      {QStringLiteral("CNumero4"), v.prelevato},
                      {QStringLiteral("CNumero5"), v.saldo},
                      {QStringLiteral("CCampo2"), v.dataSaldo > 0 ? dataBreve(v.dataSaldo) : QStringLiteral(" ")},
                      {QStringLiteral("CNumero6"), v.percAss},
                      {QStringLiteral("CNumero7"), v.percTir}});
    return corpo;
}

QList<RigaStampa> CorpoStampaVisiteRelative(const QList<RigaDifferenzeVisite>& righe)
{
    QList<RigaStampa> corpo;
    // The rows keep the order received. CNumero6 is numeric, so a missing percentage prints as 0
    // where the grid has a blank.
    for (const RigaDifferenzeVisite& r : righe)
        corpo.append({{QStringLiteral("CCampo1"), dataBreve(r.data)},
                      {QStringLiteral("CNumero1"), importoMostrato(r.versato)},
                      {QStringLiteral("CNumero2"), importoMostrato(r.trasferitoP)},
                      {QStringLiteral("CNumero3"), importoMostrato(r.trasferitoN)},
                      {QStringLiteral("CNumero4"), importoMostrato(r.prelevato)},
                      {QStringLiteral("CNumero5"), importoMostrato(r.saldo)},
                      {QStringLiteral("CCampo2"), r.dataSaldo > 0 ? dataBreve(r.dataSaldo) : QStringLiteral(" ")},
                      {QStringLiteral("CNumero6"), r.primaVisita || !r.conPercentuale ? 0.0 : r.percentuale}});
    // Without visits one row of blanks and zeros is given, so the body is never empty.
    if (corpo.isEmpty())
        corpo.append({{QStringLiteral("CCampo1"), QStringLiteral(" ")},
                      {QStringLiteral("CNumero1"), 0.0},
                      {QStringLiteral("CNumero2"), 0.0},
                      {QStringLiteral("CNumero3"), 0.0},
                      {QStringLiteral("CNumero4"), 0.0},
                      {QStringLiteral("CNumero5"), 0.0},
                      {QStringLiteral("CCampo2"), QStringLiteral(" ")},
                      {QStringLiteral("CNumero6"), 0.0}});
    return corpo;
}

QString FileReportVisiteRelative(const QString& fileVisite)
{
    QString f = fileVisite;
    // Four characters are cut from the end, so the extension must close the name: "VISITE.RPT"
    // gives "VISITER.rpt", and so does "VISITE".
    if (f.contains(QLatin1String(".RPT"), Qt::CaseInsensitive)) f.chop(4);
    return f + QStringLiteral("R.rpt");
}
