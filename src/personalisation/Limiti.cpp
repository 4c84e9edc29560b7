/*
 * Turns the stored targets of a key into the band it is tested against, and raises that band as
 * performance is reached. CaricaLimiti gives the band together with the stored level; the caller
 * hands that level back to MemorizzaAdeguamento, which may store a new one for later bands to
 * apply. The stored bounds themselves are not rewritten here, so a level is applied to the
 * original band and does not add up with earlier ones. CaricaObiettivi returns the targets
 * unadjusted, and group descriptions come from a list held in memory.
 */
#include "personalisation/Limiti.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "personalisation/Obiettivi.h"
#include "personalisation/TabelleInMemoria.h"
#include "platform/Messaggi.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <cstdlib>

namespace {

// The stored band alone, for the memorising: NULLs read as 0.
const QString kSqlBandaMemorizzata = QStringLiteral(
    "SELECT IFNULL(PpPercPrfMin, 0), IFNULL(PpPercPrfMax, 0) FROM dati.PersPortafoglio WHERE PpCliente = ? AND PpMandato = ?");
const QString kSqlScriviAdegua =
    QStringLiteral("UPDATE dati.PersPortafoglio SET PpAdegua = ? WHERE PpCliente = ? AND PpMandato = ?");
// The defaults of the product of the mandate so coded; a group or whole-portfolio key matches
// no mandate.
const QString kSqlObiettiviProdotto = QStringLiteral(
    "SELECT IFNULL(PfPrfMin, 0), IFNULL(PfPrfMax, 0), IFNULL(PfAlcMin, 0), IFNULL(PfAlcMax, 0), IFNULL(PfRendim, 0),"
    " IFNULL(PfVarian, 0), IFNULL(PfVarInf, 0), IFNULL(PfVarSup, 0)"
    " FROM dati.Mandati AS Mandati INNER JOIN dati.Performance AS Performance ON Performance.PfCodice = Mandati.ManProdotto"
    " WHERE Mandati.ManMandato = ?");
// Every group's description: a few rows, read once for all the analyses and statements.
const QString kSqlDescrizioniGruppi = QStringLiteral(
    "SELECT GrpCodice, GrpDescrizione FROM dati.TabGruppi WHERE typeof(GrpCodice) = 'text' ORDER BY GrpCodice");

// The blank cell of a deviation stores the open value: that side has no limit.
bool deviazioneAperta(double d) { return std::fabs(d) >= kLimiteApertoSup; }

} // namespace

// The order of the steps matters: stored row, level, scaling by time, rounding, band by mode,
// balance band, and last the opening of empty bands. In yield mode the stored performance bounds,
// and so the level, have no effect on the result.
LimitiChiave CaricaLimiti(qint32 cliente, const QString& chiave, int inizioChiave, const OpzioniLimiti& o)
{
    LimitiChiave l;
    RigaPersPortafoglio r;
    l.trovata = LeggiRigaPersPortafoglio(cliente, chiave, r);
    double prfMin = 0, prfMax = 0, rendim = 0, varian = 0, varInf = 0, varSup = 0;
    if (l.trovata) {
        prfMin = r.prfMin;
        prfMax = r.prfMax;
        l.alcMin = r.alcMin;
        l.alcMax = r.alcMax;
        rendim = r.rendim;
        varian = r.varian;
        // A stored deviation of 0 counts as not set and takes the screen's default. Without a
        // stored row the defaults are not used and the deviations stay 0.
        varInf = r.varInf != 0 ? r.varInf : o.varMin;
        varSup = r.varSup != 0 ? r.varSup : o.varMax;
        l.livelloAdegua = r.adegua;
        // With a band of -5 to 8, level -2 gives -5 to 6 and level 3 gives -2 to 8. With a band of
        // 2 to 8, level 4 replaces the lower bound and gives 4 to 8.
        if (o.conAdeguamento) {
            // A level above 0 raises the lower bound; one of 0 or below moves the upper bound.
            if (l.livelloAdegua <= 0) prfMax += l.livelloAdegua;
            else if (prfMin < 0) prfMin += l.livelloAdegua;
            else prfMin = l.livelloAdegua;
        }
    }
    if (o.reale) {
        // Both end days count: from day 1000 to day 1729 is 730 days, 2 years. A yield of 5 then
        // becomes 10, while a variance of 4 grows by the square root, to 5.66.
        const double anni = (std::abs(o.fine - inizioChiave) + 1) / 365.0;
        rendim *= anni;
        varian *= std::sqrt(anni);
    }
    rendim = Arrotonda(rendim, 2);
    varian = Arrotonda(varian, 2);
    varInf = Arrotonda(varInf, 2);
    varSup = Arrotonda(varSup, 2);
    if (o.rendimento) {
        // Yield 5, variance 4 and deviations of 10 and 20 percent give 5 - 4 × 1.1 = 0.6 and 5 + 4
        // × 1.2 = 9.8. An open deviation is tested by its absolute value, so either sign opens its
        // side.
        l.prfMin = deviazioneAperta(varInf) ? kLimiteApertoInf : Arrotonda(rendim - varian * (1 + varInf / 100), 2);
        l.prfMax = deviazioneAperta(varSup) ? kLimiteApertoSup : Arrotonda(rendim + varian * (1 + varSup / 100), 2);
    } else {
        l.prfMin = prfMin;
        l.prfMax = prfMax;
    }
    // Replaces the performance band of either mode; the weight band stays. Outside yield mode a
    // balance band of 0 to 0 is then opened by the next step.
    if (o.scostamentoSaldo) {
        l.prfMin = o.saldoMin;
        l.prfMax = o.saldoMax;
    }
    if (!o.rendimento) {
        // A band of 0 to 0 is no band in this mode.
        if (l.prfMin == 0 && l.prfMax == 0) {
            l.prfMin = kLimiteApertoInf;
            l.prfMax = kLimiteApertoSup;
        }
        // Both ends must be 0: a band of 0 to 30 is a real limit and stays.
        if (l.alcMin == 0 && l.alcMax == 0) {
            l.alcMin = kLimiteApertoInf;
            l.alcMax = kLimiteApertoSup;
        }
    }
    return l;
}

EsitoAdeguamento MemorizzaAdeguamento(qint32 cliente, const QString& chiave, double prestazione, double livelloAdegua)
{
    EsitoAdeguamento e;
    // CaricaLimiti reads a level of 0 or below as a move of the upper bound, so such a performance
    // is not stored.
    if (prestazione <= 0) return e;
    double minimo = 0, massimo = 0;
    {
        // The block ends the life of FineQuery, and with it the read, before the write transaction
        // starts.
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlBandaMemorizzata);
        FineQuery fine{q};
        q.bindValue(0, cliente);
        q.bindValue(1, chiave);
        if (!q.exec() || !q.next()) return e;
        minimo = q.value(0).toDouble();
        massimo = q.value(1).toDouble();
    }
    // No stored band, or an open lower side: nothing to adjust.
    if (minimo == 0 && massimo == 0) return e;
    if (minimo <= -9999) return e;
    const double p = Arrotonda(prestazione, 2);
    if (p < minimo || p > massimo) return e;
    // The higher level already reached stays the one shown: with level 6 a performance of 5 writes
    // nothing and shows 6.
    if (p < livelloAdegua) {
        e.adeguaEsposto = livelloAdegua;
        return e;
    }
    // The same rule by which CaricaLimiti applies a positive level: minimum -5 with performance 3
    // gives -2, minimum 2 with performance 4 gives 4.
    const double nuovoMinimo = minimo < 0 ? p + minimo : p;
    if (nuovoMinimo > massimo) return e;

    e.scrittura = InTransazione([&] {
        EsitoDb w = gDbOperativo.Execute(kSqlScriviAdegua, {p, cliente, chiave});
        // An update that matches no row is no database error. It is turned into a failure here so
        // that the level is not reported as stored.
        if (w.ok && w.righe == 0) {
            w.ok = false;
            w.errore = QStringLiteral("riga non trovata");
        }
        return w;
    });
    if (!e.scrittura.ok) {
        MsgBox(QStringLiteral("ADEGUAMENTO NON MEMORIZZATO PER ") + chiave.trimmed() + QStringLiteral(": ") +
                   e.scrittura.errore,
               MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" - ADEGUAMENTO")));
        return e;
    }
    e.fatto = true;
    e.nuovoMinimo = nuovoMinimo;
    e.adeguaEsposto = p;
    return e;
}

ObiettiviChiave CaricaObiettivi(qint32 cliente, const QString& chiave)
{
    ObiettiviChiave o;
    RigaPersPortafoglio r;
    // A stored row is taken whole: a 0 in it stays 0 and is not filled from the product's
    // defaults.
    if (LeggiRigaPersPortafoglio(cliente, chiave, r)) {
        o.memorizzati = true;
        o.prfMin = r.prfMin;
        o.prfMax = r.prfMax;
        o.alcMin = r.alcMin;
        o.alcMax = r.alcMax;
        o.rendim = r.rendim;
        o.varian = r.varian;
        o.varInf = r.varInf;
        o.varSup = r.varSup;
        o.livelloAdegua = r.adegua;
        o.data = r.data;
        return o;
    }
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlObiettiviProdotto);
    FineQuery fine{q};
    q.bindValue(0, chiave);
    // A failed read and a key without a mandate end alike, with zeros and memorizzati false.
    if (!q.exec() || !q.next()) return o;
    o.prfMin = q.value(0).toDouble();
    o.prfMax = q.value(1).toDouble();
    o.alcMin = q.value(2).toDouble();
    o.alcMax = q.value(3).toDouble();
    o.rendim = q.value(4).toDouble();
    o.varian = q.value(5).toDouble();
    o.varInf = q.value(6).toDouble();
    o.varSup = q.value(7).toDouble();
    return o;
}

QString DescrizioneGruppo(const QString& gruppo)
{
    // Static, so the calls share one list. The lookup uses the first character of the group alone.
    static TestiInMemoria descrizioni(QByteArrayLiteral("TabGruppi"), kSqlDescrizioniGruppi,
                                      [](const QVariant& v) { return TestoDaCampo(v); });
    return descrizioni.cerca(gruppo.left(1)).value_or(QStringLiteral(" "));
}
