/*
 * Turns one client's movements into one result row per pension-fund mandate.
 * PreparaMovimentiPensione reads the period, has CopiaMovimentiPensione refill the work table and
 * then InserisciSaldiPensione add the opening rows; CalcolaFondi reads that table back in one pass
 * and writes MovimentiFinti. The order matters, because the copy empties the table and would wipe
 * opening rows added earlier. StatoPensioni carries the period, totals and optional screen hooks
 * between the steps, while the client also travels in gCodCliente, which both filling steps bind.
 * CostruisciEAggregaFondi chains the two halves and drops the old figures when the first one
 * fails.
 */
#include "pensions/CalcoloPensioni.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Mandati.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <vector>

namespace {

// The movements of the period of every mandate the client holds or co-holds; the client's
// mandates drive the read through the movements' mandate index.
QString sqlCopia(const QString& tabella)
{
    // The client is tested with IN rather than a join, so a mandate listed several times in
    // Cointestatari is still copied once. Both field lists come from ElencoCampiMovimenti and must
    // keep the same order, as the insert pairs them by position. The three values are bound as
    // client, first day, last day.
    return QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM dati.Movimenti AS Movimenti"
                          " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
                          " WHERE Movimenti.MovMandato IN (SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = ?)"
                          " AND Movimenti.MovData BETWEEN ? AND ?")
        .arg(tabella, ElencoCampiMovimenti(), ElencoCampiMovimenti(QStringLiteral("Movimenti.")));
}

// The pension-fund movements of the client before the period, mandate by mandate in date order.
const QString kSqlPrecedenti = QStringLiteral(
    "SELECT Movimenti.MovMandato, Movimenti.MovQuote, TabCausali.Segno, TabProdotti.Codice"
    " FROM dati.Movimenti AS Movimenti"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
    " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
    " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
    " WHERE Movimenti.MovData < ? AND TabProdotti.BuoniCattivi = ?"
    " AND Movimenti.MovMandato IN (SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = ?)"
    " ORDER BY Movimenti.MovMandato, Movimenti.MovData, Movimenti.MovCodice");

// One opening row; the fields not named keep the table's defaults.
QString sqlSaldo(const QString& tabella)
{
    // Expenses and commissions are fixed at 0, so CalcolaFondi finds the net amount of an opening
    // row equal to its gross. The twelve placeholders are filled by position in
    // InserisciSaldiPensione; a column added here needs its value at the same place there.
    return QStringLiteral("INSERT INTO main.%1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
                          " MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb,"
                          " MovImporto, MovIndice, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, ?)")
        .arg(tabella);
}

// The pension-fund rows of the working table with their causal and product, in the order of
// the result: group, category, mandate, date.
QString sqlFondi(const QString& tabella)
{
    // The work table holds movements of every asset class, so the class filter has to be applied
    // here. A mandate has one product, hence one group and category, which keeps its rows together
    // under this sort; CalcolaFondi relies on that to close a fund when the mandate changes.
    return QStringLiteral(
               "SELECT T.MovMandato, T.MovData, T.MovImporto, T.MovSpese, T.MovCommissioni, T.MovQuote,"
               " TabCausali.Codice, TabCausali.Azione, TabCausali.Segno, TabCausali.Tipo,"
               " TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.BuoniCattivi, TabProdotti.Categoria,"
               " TabProdotti.Gruppo FROM main.%1 AS T"
               " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = T.MovMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = T.MovCausale"
               " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " WHERE TabProdotti.BuoniCattivi = ?"
               " ORDER BY TabProdotti.Gruppo, TabProdotti.Categoria, T.MovMandato, T.MovData, T.MovCodice")
        .arg(tabella);
}

const QString kSqlSvuotaFinti = QStringLiteral("DELETE FROM main.MovimentiFinti");

// The column names do not follow the values they receive: FinTLordP and FinTLordN take the gross
// and net of the successivi amounts, FinTNettP and FinTNettN those of the aggiuntivi, and
// FinRlordo the fund's value. FinIndice is written as 0, so the unit value used is not kept in the
// row.
const QString kSqlInserisciFinto = QStringLiteral(
    "INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi,"
    " FinCategoria, FinGruppo, FinVLordo, FinVNetto, FinTLordP, FinTLordN, FinTNettP, FinTNettN, FinPLordo,"
    " FinPNetto, FinRNetto, FinSaldoI, FinEffett, FinQuote, FinRlordo, FinIndice, FinMoneta)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");

// The width given to TestoInColonna for the product description when a row is written.
constexpr int kLarghezzaDescrizione = 22;

// Must be called before the query is run again, since it reads the query's last error. An engine
// code that is not a number becomes 0, while the text is kept as it is.
EsitoDb errore(const QSqlQuery& q)
{
    EsitoDb e;
    e.ok = false;
    e.errore = q.lastError().text();
    e.numero = q.lastError().nativeErrorCode().toInt();
    return e;
}

// Values are bound by position, so the list must follow the order of the placeholders. A default
// EsitoDb stands for success.
EsitoDb esegui(QSqlQuery& q, const QVariantList& valori)
{
    LegaValori(q, valori);
    return q.exec() ? EsitoDb{} : errore(q);
}

// Serves both failures of InserisciSaldiPensione, the read of the earlier movements and the write
// of the opening rows.
void erroreSaldi(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: ") + QString::number(e.numero) +
               QLatin1Char('-') + e.errore,
           MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// The hook is optional. CalcolaFondi passes through here on each way out except the one for
// saltaValidazione, so the screen can count on its end step after an error too.
void fine(StatoPensioni& s)
{
    if (s.ganci.fineAggregazione) s.ganci.fineAggregazione();
}

// The units stay unrounded while the movements are summed; rounding to 3 decimals waits until the
// opening row is written, so small remainders do not add up.
struct SaldoPensione {
    QString mandato, prodotto;
    double quote = 0;
};

// What the pass gathers about the fund being read.
struct FondoInCalcolo {
    QString mandato, prodotto, descrizione, classe, categoria, gruppo;
    double indice = 0, quote = 0;
    // Payments in are split by the causal's Azione: 1 goes to primo, 2 to successivi, any other
    // number to aggiuntivi. Gross and net are both gathered, whatever s.lordo says; rettifiche
    // alone holds just the chosen one.
    double primoLordo = 0, primoNetto = 0, successiviLordo = 0, successiviNetto = 0;
    double aggiuntiviLordo = 0, aggiuntiviNetto = 0, prelieviLordo = 0, prelieviNetto = 0;
    double rettifiche = 0, saldoIniziale = 0;
};

// One row of MovimentiFinti as the pension screen fills it.
struct RigaFondoPensione {
    int codice = 0;
    FondoInCalcolo f;
    // This quote is the rounded figure that is tested, valued and written, whereas f.quote keeps
    // the plain sum.
    double effettivo = 0, quote = 0, valore = 0;
};

// The end of a fund: its units and value, kept when it is shown.
void chiudiFondo(StatoPensioni& s, const FondoInCalcolo& f, std::vector<RigaFondoPensione>& righe)
{
    // A unit value of exactly 1 means the units are already an amount of money: they are rounded
    // to 2 decimals instead of 3, and the value below is their euro conversion without a
    // multiplication.
    const bool senzaQuote = f.indice == 1;
    RigaFondoPensione r;
    r.f = f;
    r.quote = Arrotonda(f.quote, senzaQuote ? 2 : 3);
    r.effettivo = s.lordo ? f.primoLordo + f.successiviLordo + f.aggiuntiviLordo - f.prelieviNetto
                          : f.primoNetto + f.successiviNetto + f.aggiuntiviNetto - f.prelieviLordo;
    // The test uses the rounded units, so a remainder of 0.0004 becomes 0 and counts as closed.
    // Unless closed funds are asked for, such a fund leaves here before the totals are touched,
    // which keeps them equal to the sum of the rows written.
    if (!s.chiusi && !(r.quote > 0)) return;
    const double euro = QuoteInEuro(r.quote, MonetaProdotto(f.prodotto), s.dataFine);
    // With 10.1234 units at 12.5, the units become 10.123; if the conversion to euro leaves them
    // unchanged, the value is 126.5375, stored as 126.54.
    r.valore = senzaQuote ? Arrotonda(euro, 3) : Arrotonda(euro * f.indice, 2);
    s.totaleValore += r.valore;
    s.totaleSaldoIniziale += f.saldoIniziale;
    // Shown while no transaction is open: the row is written all the same, valued 0.
    if (f.indice == 0)
        MsgBox(QStringLiteral("IL FONDO  ") + f.mandato + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"), MbPulsanti::Ok,
               MbIcona::Esclamazione, QStringLiteral("ATTENZIONE"));
    // Numbers run from 1 without gaps, because skipped funds never get this far, and they preserve
    // the group, category and mandate order of the read.
    r.codice = int(righe.size()) + 1;
    righe.push_back(r);
}

// The first failing insert returns its error out of the transaction, so MovimentiFinti receives
// all the rows or none. The statement is prepared once and bound again for each fund.
EsitoDb scriviFondi(const std::vector<RigaFondoPensione>& righe)
{
    return InTransazione([&]() {
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlInserisciFinto);
        for (const RigaFondoPensione& r : righe) {
            const FondoInCalcolo& f = r.f;
            EsitoDb e = esegui(q, {r.codice, f.mandato, f.prodotto, TestoInColonna(f.descrizione, kLarghezzaDescrizione),
                                   f.classe, f.categoria, f.gruppo, f.primoLordo, f.primoNetto, f.successiviLordo,
                                   f.successiviNetto, f.aggiuntiviLordo, f.aggiuntiviNetto, f.prelieviLordo,
                                   f.prelieviNetto, f.rettifiche, f.saldoIniziale, r.effettivo, r.quote, r.valore,
                                   gCodEuro});
            if (!e) return e;
        }
        return EsitoDb{};
    });
}

} // namespace

void LeggiPeriodoPensioni(StatoPensioni& s)
{
    const int inizio = DataDaTesti({s.testoInizio[0].trimmed(), s.testoInizio[1].trimmed(), s.testoInizio[2].trimmed()});
    if (inizio > 0) {
        s.dataInizio = inizio;
    } else {
        // Day number 2 is 01/01/1900, so the day before the period, used to value the opening
        // rows, is still a positive number.
        s.dataInizio = 2;
        s.testoInizio.fill(QString());
    }
    s.dataInizioEffettiva = s.dataInizio;
    const int fineData = DataDaTesti({s.testoFine[0].trimmed(), s.testoFine[1].trimmed(), s.testoFine[2].trimmed()});
    if (fineData > 0) {
        s.dataFine = fineData;
    } else {
        s.dataFine = s.dataFineDefault;
        const TestiData t = TestiDaData(s.dataFineDefault);
        s.testoFine = {t.giorno, t.mese, t.anno};
    }
    // An end typed later than the default still bounds the movements and the valuation in
    // CalcolaFondi through dataFine; only dataValutazione is held back to the default.
    s.dataValutazione = qMin(s.dataFineDefault, s.dataFine);
}

int CopiaMovimentiPensione(const StatoPensioni& s)
{
    // The table name is spliced into the SQL text, as it cannot be a bound value, so it is taken
    // from TabellaTransitoria. An empty answer becomes an error before any statement runs.
    const QString tabella = TabellaTransitoria(s.tabella);
    const EsitoDb e = tabella.isEmpty() ? ErroreTabellaTransitoria(s.tabella) : InTransazione([&]() {
        EsitoDb r = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1").arg(tabella));
        if (r) r = gDbLavoro.Execute(sqlCopia(tabella), {gCodCliente, s.dataInizio, s.dataFine});
        return r;
    });
    if (e.ok) return 0;
    MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + s.tabella.trimmed(), MbPulsanti::Ok,
           MbIcona::Nessuna, TitoloMessaggio());
    return 1;
}

int InserisciSaldiPensione(const StatoPensioni& s)
{
    VerificaLibroPrezzi();
    // The units are summed first: the rows are written after the read has ended.
    std::vector<SaldoPensione> saldi;
    {
        EsitoDb e;
        QSqlQuery q = gDbOperativo.Query(kSqlPrecedenti, {s.dataInizio, kClassePensioni, gCodCliente}, &e);
        if (!e.ok) {
            erroreSaldi(e);
            return 1;
        }
        while (q.next()) {
            const QString mandato = q.value(0).toString();
            // The read is sorted by mandate, so comparing with the last entry is enough to group
            // the rows. A mandate gets its entry even when its units are null or cancel out, and
            // then still receives an opening row with 0 units.
            if (saldi.empty() || saldi.back().mandato.compare(mandato, Qt::CaseInsensitive) != 0)
                saldi.push_back({mandato, q.value(3).toString(), 0});
            const QString segno = q.value(2).toString().trimmed();
            if (q.value(1).isNull()) continue;
            // Movements of +100 and -30.5 leave 69.5 units; a causal with any other sign changes
            // nothing.
            if (segno == QLatin1String("+")) saldi.back().quote += q.value(1).toDouble();
            else if (segno == QLatin1String("-")) saldi.back().quote -= q.value(1).toDouble();
        }
    }
    if (saldi.empty()) return 0;

    EsitoDb e;
    const QString tabella = TabellaTransitoria(s.tabella);
    // Checked before the transaction, because both the new code and the insert need the table to
    // exist.
    if (tabella.isEmpty() || !gDbLavoro.EsisteTabella(tabella)) {
        e = ErroreTabellaTransitoria(s.tabella);
        MsgBox(QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n") + QString::number(e.numero) +
                   QStringLiteral(": ") + e.errore,
               MbPulsanti::Ok, MbIcona::Esclamazione, QStringLiteral("ERRORE"));
        return 1;
    }
    e = InTransazione([&]() -> EsitoDb {
        // Read after the copy has filled the table, then raised by one for each row, so the
        // opening rows get consecutive codes.
        qint32 codice = NuovoCodiceTransitorio(tabella);
        QSqlQuery& q = Workspace::predefinito().preparata(sqlSaldo(tabella));
        for (const SaldoPensione& saldo : saldi) {
            // The row is in the base currency: its amount and unit value are the euro ones.
            const QString moneta = MonetaProdotto(saldo.prodotto);
            // The product's unit value is divided by the exchange rate of the same day: 11 at a
            // rate of 1.1 gives 10 in the base currency.
            const double indice =
                ValoreIndiceAllaData(saldo.prodotto, s.dataInizio - 1) / CambioValorizzazione(moneta, s.dataInizio - 1);
            // Rounded before it is valued, so the amount in the row matches the units stored
            // beside it.
            const double quote = Arrotonda(saldo.quote, 3);
            const double valore = ValoreInEuroAllaData(saldo.prodotto, moneta, quote, s.dataInizio - 1);
            // The sign of the value picks the causal, and a value of 0 takes gCauSaldoIniPiu.
            // CalcolaFondi later recognises the opening row by these two causals, not by its
            // MovTipo.
            const QString causale = valore < 0 ? gCauSaldoIniMeno : gCauSaldoIniPiu;
            EsitoDb r = esegui(q, {codice++, saldo.mandato, causale, s.dataInizio, quote, gValutaBase, valore,
                                   gValutaBase, indice, valore, indice, kMovSaldoIniziale});
            if (!r) return r;
        }
        return {};
    });
    if (e.ok) return 0;
    erroreSaldi(e);
    return 1;
}

int PreparaMovimentiPensione(StatoPensioni& s)
{
    // Reports success although nothing was built; CalcolaFondi repeats both tests and stops by
    // itself.
    if (s.cliente == 0 || s.saltaValidazione) return 0;
    // Every build works on the screen's own table, never on the opener's copy.
    s.tabella = kTabellaPensioni;
    gTabTransitorio = kTabellaPensioni;
    // Has to be set before the copy and the opening rows, which read the client from this global
    // and not from s.
    gCodCliente = s.cliente;
    if (s.ganci.inizioCostruzione) s.ganci.inizioCostruzione();
    s.dataPrimoMovimento = PrimaDataCliente(0);
    if (s.ganci.mostraAttesa) s.ganci.mostraAttesa();
    LeggiPeriodoPensioni(s);
    gDataDa = s.dataInizio;
    gDataA = s.dataFine;
    int esito = CopiaMovimentiPensione(s);
    // Not gated on the client's first date: that one leaves out the funds held for another
    // holder, which the copy takes; with nothing before the period the read finds no fund.
    if (esito == 0) esito = InserisciSaldiPensione(s);
    if (esito == 0 && s.ganci.togliClessidra) s.ganci.togliClessidra();
    return esito;
}

void CalcolaFondi(StatoPensioni& s)
{
    // Cleared first, so that each early exit leaves the results marked as not ready.
    s.risultatiPronti = false;
    if (s.saltaValidazione) return;
    if (s.ganci.nascondiGriglia) s.ganci.nascondiGriglia(false);
    if (s.cliente == 0) return fine(s);
    s.totaleValore = s.totaleSaldoIniziale = 0;
    s.righeScritte = 0;
    if (s.ganci.mostraAttesa) s.ganci.mostraAttesa();

    // Emptied outside the transaction that writes the new rows: if that write fails, the table
    // stays empty instead of showing the previous calculation.
    EsitoDb e = gDbLavoro.Execute(kSqlSvuotaFinti);
    if (!e) {
        MsgBox(QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), MbPulsanti::Ok, MbIcona::Esclamazione,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return fine(s);
    }
    const QString tabella = TabellaTransitoria(s.tabella);
    if (tabella.isEmpty()) return fine(s);
    VerificaLibroPrezzi();

    // Finished funds wait in memory, so the read of the work table is over before the transaction
    // of scriviFondi begins.
    std::vector<RigaFondoPensione> righe;
    {
        QSqlQuery q = gDbLavoro.Query(sqlFondi(tabella), {kClassePensioni}, &e);
        // With no pension-fund row the results stay not ready, the totals stay 0 and only the end
        // step runs.
        if (!e.ok || !q.next()) return fine(s);
        s.risultatiPronti = true;
        FondoInCalcolo f;
        bool iniziato = false;
        do {
            const QString mandato = q.value(0).toString();
            if (!iniziato || mandato.compare(f.mandato, Qt::CaseInsensitive) != 0) {
                // A change of mandate closes the fund before it and starts from a fresh
                // FondoInCalcolo, so no sum leaks into the next one. The last fund has no change
                // after it and is closed after the loop.
                if (iniziato) chiudiFondo(s, f, righe);
                iniziato = true;
                f = FondoInCalcolo{};
                f.mandato = mandato;
                f.prodotto = q.value(10).toString();
                f.descrizione = q.value(11).toString();
                f.classe = TestoDaCampo(q.value(12), QStringLiteral("0")).trimmed();
                f.categoria = q.value(13).toString();
                f.gruppo = q.value(14).toString().left(1);
                // One unit value per fund, at the end of the period.
                f.indice = ValoreIndiceAllaData(f.prodotto, s.dataFine);
            }
            const int data = int(ValoreNumerico(q.value(1)));
            const double lordo = ValoreNumerico(q.value(2));
            // A gross of 1000 with 5 of expenses and 10 of commissions gives a net of 985.
            const double netto = lordo - ValoreNumerico(q.value(3)) - ValoreNumerico(q.value(4));
            const double quote = ValoreNumerico(q.value(5));
            const QString causale = q.value(6).toString().trimmed();
            const int azione = int(ValoreNumerico(q.value(7)));
            const QString segno = q.value(8).toString().trimmed();
            const QString tipo = q.value(9).toString().trimmed().toUpper();
            const bool piu = segno == QLatin1String("+"), meno = segno == QLatin1String("-");

            // After PreparaMovimentiPensione no row is dated before dataInizio, so the start moves
            // back only when the table was filled in another way.
            if (data < s.dataInizioEffettiva) s.dataInizioEffettiva = data;
            // Units follow the sign alone, whatever the causal's type, so a movement that enters
            // none of the sums below still counts in the units held.
            if (piu) f.quote += quote;
            else if (meno) f.quote -= quote;
            if (causale.compare(gCauSaldoIniPiu.trimmed(), Qt::CaseInsensitive) == 0 ||
                causale.compare(gCauSaldoIniMeno.trimmed(), Qt::CaseInsensitive) == 0)
                f.saldoIniziale = lordo;
            // Type X corrects with either sign, while V counts only with plus and P only with
            // minus. Any other pairing of type and sign leaves the money sums alone.
            if (tipo == QLatin1String("X")) {
                const double scelto = s.lordo ? lordo : netto;
                if (piu) f.rettifiche += scelto;
                else if (meno) f.rettifiche -= scelto;
            } else if (tipo == QLatin1String("V") && piu) {
                if (azione == 1) {
                    f.primoLordo += lordo;
                    f.primoNetto += netto;
                } else if (azione == 2) {
                    f.successiviLordo += lordo;
                    f.successiviNetto += netto;
                } else {
                    f.aggiuntiviLordo += lordo;
                    f.aggiuntiviNetto += netto;
                }
            } else if (tipo == QLatin1String("P") && meno) {
                f.prelieviLordo += lordo;
                f.prelieviNetto += netto;
            }
        } while (q.next());
        chiudiFondo(s, f, righe);
    }

    e = scriviFondi(righe);
    if (!e) {
        // Nothing was written: no figures stand for this period.
        s.risultatiPronti = false;
        s.totaleValore = s.totaleSaldoIniziale = 0;
        if (s.ganci.nascondiGriglia) s.ganci.nascondiGriglia(true);
        MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ") + QString::number(e.numero) +
                   QLatin1Char('-') + e.errore,
               MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return fine(s);
    }
    // Set before the grid is filled, so the hook finds the rows stored and their count up to date.
    // The count can be 0 when every fund was closed and closed ones are left out.
    s.righeScritte = int(righe.size());
    if (s.ganci.riempiGriglia) s.ganci.riempiGriglia();
    fine(s);
}

void CostruisciEAggregaFondi(StatoPensioni& s)
{
    if (PreparaMovimentiPensione(s) == 0) return CalcolaFondi(s);
    // The table does not hold the period: no figures of an earlier period may stay offered.
    s.risultatiPronti = false;
    if (s.ganci.nascondiGriglia) s.ganci.nascondiGriglia(true);
    fine(s);
}

bool ApriFondiPensione()
{
    // Only the outcome of the query is tested, not whether a row came back, so an empty table
    // counts as readable.
    for (;;) {
        EsitoDb e;
        QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT FpMandato FROM dati.FondiPensione LIMIT 1"), {}, &e);
        if (e.ok) return true;
        const MbRisposta r = MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'\n") +
                                        QString::number(e.numero) + QStringLiteral(": ") + e.errore,
                                    MbPulsanti::RetryCancel, MbIcona::Esclamazione, QStringLiteral("ERRORE"));
        // Retry reads again; Cancel leaves the table closed.
        if (r != MbRisposta::Retry) return false;
    }
}
