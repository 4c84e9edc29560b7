/*
 * Reads one mandate's terms and works out from them the coupon accrued at a date. RateoCedola
 * loads a Mandato, looks up the last coupon with a second statement, counts the days according to
 * the mode and takes that share of the mandate's coupon amount. Both reads use statements kept
 * prepared in the default Workspace, so values have to be bound again before each exec.
 */
#include "mandates/Mandato.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "mandates/Mandati.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// The fields of the view, by the code (the primary index of Mandati).
const QString kSqlMandato = QStringLiteral(
    "SELECT ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo, ManNote, ManDAS,"
    " ManContraente, ManAssicurato FROM dati.Mandati WHERE ManMandato = ?");
// The last coupon on or before the reference date.
const QString kSqlUltimaCedola = QStringLiteral(
    "SELECT CeData, CeStato, CeImporto FROM dati.Cedole WHERE CeMandato = ? AND CeData <= ?"
    " ORDER BY CeData DESC LIMIT 1");
// The inner LIMIT 1 stops at the first coupon found, so the count is 0 or 1 however long the
// schedule is.
const QString kSqlContaCedole = QStringLiteral(
    "SELECT count(*) FROM (SELECT 1 FROM dati.Cedole WHERE CeMandato = ? LIMIT 1)");

QString testo(const QSqlQuery& q, int i)
{
    return TestoDaCampo(q.value(i)).trimmed();
}

} // namespace

EsitoDb Mandato::ClsManLeggiMandato()
{
    // Saved first, because the reset below clears the code too; the reset keeps values of an
    // earlier read from surviving a missing row or an error.
    const QString codice = m_mandato;
    *this = Mandato();
    m_mandato = codice;
    // Read for every mandate of a valuation: prepared once.
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlMandato);
    FineQuery fine{q};
    q.bindValue(0, codice);
    EsitoDb e;
    if (!q.exec()) {
        e = Database::FineLettura(q);
        e.ok = false;
        return e;
    }
    if (!q.next()) return e;
    m_prodotto = testo(q, 0);
    m_tipo = testo(q, 1);
    m_rata = InteroDaValore(q.value(2));
    m_rataImp = ValoreNumerico(q.value(3));
    m_periodo = InteroDaValore(q.value(4));
    m_tipoPeriodo = quint8(ValoreNumerico(q.value(5)));
    m_note = testo(q, 6);
    m_das = testo(q, 7);
    m_contraente = testo(q, 8);
    m_assicurato = testo(q, 9);
    return e;
}

double RateoCedola(const QString& mandato, int inizio, int riferimento, int modo, EsitoDb* esito)
{
    Mandato m;
    m.plManMandato(mandato);
    EsitoDb e = m.ClsManLeggiMandato();
    if (esito) *esito = e;
    if (!e.ok) return 0;
    if (m.pgManTipo() != kManTitolo) return 0;
    if (m.pgManRata() == 0 || m.pgManRataImp() == 0) return 0;

    QSqlQuery& q = Workspace::predefinito().preparata(kSqlUltimaCedola);
    FineQuery fine{q};
    q.bindValue(0, mandato.trimmed());
    q.bindValue(1, riferimento);
    if (!q.exec()) {
        e = Database::FineLettura(q);
        e.ok = false;
    }
    if (esito) *esito = e;
    if (!e.ok || !q.next()) return 0;
    const int ultima = InteroDaValore(q.value(0));
    const int statoCedola = InteroDaValore(q.value(1));
    const double importoCedola = ValoreNumerico(q.value(2));
    if (ultima == 0) return 0;

    int giorni = 0;
    if (modo == kRateoValutazione) {
        if (ultima == riferimento) return statoCedola == kCedolaDaStaccare ? Arrotonda(importoCedola, 3) : 0.0;
        // A coupon older than the period start counts from that start: with a coupon on day 100,
        // start 130 and reference 175, 45 days accrue.
        giorni = riferimento - std::max(ultima, inizio);
    } else {
        // The coupon was searched up to the reference date, so it may fall after the period start;
        // the days are then negative and the result is 0.
        giorni = inizio - ultima;
    }
    if (giorni <= 0) return 0;

    const int periodo = m.pgManPeriodo();
    int giorniPeriodo = 0;
    switch (UnitaPeriodo(m.pgManTipoPeriodo())) {
    case UnitaPeriodo::Giorni: giorniPeriodo = periodo; break;
    // With a period of 3 months, 89 days are divided by 90, but 90 days by 91, so the share stays
    // below the whole amount on the 90th day.
    case UnitaPeriodo::Mesi: giorniPeriodo = periodo * 30 + (giorni >= periodo * 30 ? 1 : 0); break;
    case UnitaPeriodo::Anni: giorniPeriodo = periodo * 365 + (giorni >= periodo * 365 ? 1 : 0); break;
    default: return 0;
    }
    if (giorniPeriodo <= 0) return 0;
    // The amount, a double, is multiplied first; dividing the two integers first would cut the
    // share to a whole number. An amount of 50 over 45 of 90 days gives 25.
    return Arrotonda(m.pgManRataImp() * giorni / giorniPeriodo, 3);
}

int ContaCedole(const QString& mandato, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlContaCedole, {mandato}, &e);
    if (esito) *esito = e;
    if (!e.ok || !q.next()) return 0;
    return q.value(0).toInt();
}
