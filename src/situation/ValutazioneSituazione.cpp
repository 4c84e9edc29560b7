/*
 * Values one client's situation: turns the movements of a working table into one MovimentiFinti
 * row per shown mandate, plus the totals and export figures kept in the state. CalcolaSituazione
 * drives it: accrued coupons and unit values are read first, then one transaction clears the old
 * rows, replaces the coupon movements and runs the pass. The pass gathers the movements of a
 * mandate and hands them to chiudiMandato when the next mandate begins. The work is done on a copy
 * of the state, which replaces the caller's only after the commit. Messages met while the
 * transaction is open are queued and shown after it.
 */
#include "situation/ValutazioneSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "mandates/Mandato.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "situation/CalcoloTir.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

// Entries of the recurring-amount list of one mandate.
constexpr int kMaxRicorrenti = 255;

// The lower bound is included, so a coupon due on the valuation date itself is returned;
// leggiRatei relies on this to announce it.
const QString kSqlProssimaCedola = QStringLiteral(
    "SELECT CeData, CeImporto FROM dati.Cedole WHERE CeMandato = ? AND CeData >= ? AND CeStato = 1"
    " ORDER BY CeData LIMIT 1");

const QString kSqlSvuota = QStringLiteral("DELETE FROM main.MovimentiFinti");

// The 22 columns are bound by position, so their order must match the value list in scriviRighe.
// By that list FinIndice receives the average cost, FinRNetto the adjustments and FinRlordo the
// rate of return.
const QString kSqlInserisci = QStringLiteral(
    "INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi,"
    " FinVLordo, FinVNetto, FinPLordo, FinPNetto, FinTLordP, FinTNettP, FinTLordN, FinTNettN, FinSaldoI, FinEffett,"
    " FinIndice, FinQuote, FinCategoria, FinGruppo, FinMoneta, FinRNetto, FinRlordo)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The security mandates of the working table, each once.
QString sqlMandatiTitolo(const QString& tabella)
{
    return QStringLiteral("SELECT DISTINCT Mandati.ManMandato, Mandati.ManProdotto FROM main.%1 AS T"
                          " INNER JOIN dati.Mandati AS Mandati ON T.MovMandato = Mandati.ManMandato"
                          " WHERE Mandati.ManTipo = '1' ORDER BY Mandati.ManMandato")
        .arg(tabella);
}

// The products the pass can meet, each once: their unit values are taken before the write
// begins, since a look-up tidies the zero price rows it meets (a write of the indices database,
// which a work-only transaction may not hold). CROSS JOIN keeps the working table outermost: left
// to itself the planner walks every product and every mandate of the folder.
QString sqlProdottiPassata(const QString& tabella)
{
    return QStringLiteral("SELECT DISTINCT TabProdotti.Codice FROM main.%1 AS T"
                          " CROSS JOIN dati.Mandati AS Mandati ON T.MovMandato = Mandati.ManMandato"
                          " CROSS JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto")
        .arg(tabella);
}

// The movements of the pass: a movement whose mandate, causal or product is missing takes no
// part; mandate by mandate, in the order of the grid.
QString sqlPassata(const QString& tabella)
{
    // The pass closes a mandate as soon as the code changes, so the rows of one mandate must be
    // adjacent: group and category come from its product and do not split them. Date order within
    // the mandate makes the first row its first day and the last two rows its latest causals. The
    // columns are read by position, 0 to 15.
    return QStringLiteral(
               "SELECT T.MovMandato, T.MovData, T.MovImporto, T.MovQuote, T.MovSpese, T.MovCommissioni, T.MovTipo,"
               " TabCausali.Codice, TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice, TabProdotti.Descrizione,"
               " TabProdotti.BuoniCattivi, TabProdotti.Moneta, TabProdotti.Categoria, TabProdotti.Gruppo"
               " FROM main.%1 AS T"
               " INNER JOIN dati.Mandati AS Mandati ON T.MovMandato = Mandati.ManMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON T.MovCausale = TabCausali.Codice"
               " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " ORDER BY TabProdotti.Gruppo, TabProdotti.Categoria, T.MovMandato, T.MovData, T.MovCodice")
        .arg(tabella);
}

// One amount that comes back within a mandate: the amount, the date it was last seen and how many
// times it was counted.
struct Ricorrente {
    double importo = 0;
    int data = 0;
    int conta = 0;
};

// What the pass gathers about the mandate being read.
struct MandatoInValutazione {
    QString mandato, prodotto, descrizione, buoniCattivi, categoria, gruppo, moneta;
    // Incoming movements of type "V" and outgoing ones of type "P", each gross and net of expenses
    // and commissions.
    double vLordo = 0, vNetto = 0, pLordo = 0, pNetto = 0;
    // Transfers, types "T" and "S". The "Meno" sums are held as negative numbers, so they are
    // added, not subtracted, when the effective amount is built.
    double tLordoPiu = 0, tNettoPiu = 0, tLordoMeno = 0, tNettoMeno = 0;
    // quote is the balance of units, while quoteAcquistate counts incoming units alone and serves
    // the average cost. rettifiche is the signed sum of the type "X" movements.
    double saldoIniziale = 0, quote = 0, quoteAcquistate = 0, rettifiche = 0;
    int primaData = 0, ultimaData = 0;
    // The causals of the last two movements; chiudiMandato looks at both to tell whether the
    // mandate was liquidated.
    QString causaleUltima, causalePenultima;
    bool iniziato = false;
    std::vector<double> lista2, lista3, periodici;  // per export row
    std::vector<Ricorrente> ricorrenti;
};

// One row of MovimentiFinti.
struct RigaMovimentiFinti {
    int codice = 0;
    QString mandato, prodotto, descrizione, buoniCattivi;
    double vLordo, vNetto, pLordo, pNetto, tLordoPiu, tNettoPiu, tLordoMeno, tNettoMeno, saldoIniziale;
    // indice holds the average cost of a unit, not the product's unit value.
    double effettivo, indice, quote;
    QString categoria, gruppo, moneta;
    double rettifiche, tasso;
};

// Gives 1, 0 or -1.
int segnoDi(double v) { return (v > 0) - (v < 0); }

void mostraErrore(const QString& testo, const QString& titolo)
{
    gMessaggio = testo;
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Esclamazione, titolo));
}

// A box met while the valuation's transaction is open, shown once it has ended.
struct BoxValutazione {
    QString testo;
    MbIcona icona = MbIcona::Nessuna;
    QString titolo;
    bool nelleGlobali = false;  // the text goes to gMessaggio and the answer to gRisposta
};

// To be called once the transaction has ended, since each box waits for the operator. The boxes
// appear in the order they were met.
void mostraBox(const std::vector<BoxValutazione>& box)
{
    for (const BoxValutazione& b : box) {
        if (b.nelleGlobali)
            mostraErrore(b.testo, b.titolo);
        else
            MsgBox(b.testo, MbPulsanti::Ok, b.icona, b.titolo);
    }
}

// Why a valuation stopped, and the box that tells it.
struct GuastoValutazione {
    QString testo, titolo;
};

GuastoValutazione guastoDb(const EsitoDb& e)
{
    return {QStringLiteral("ERRORE NELLA VALUTAZIONE DELLA SITUAZIONE\n") + e.errore,
            TitoloMessaggio(QStringLiteral(" -ERRORE"))};
}

// The accrued coupon of one security mandate, read and valued before the write.
struct RateoTitolo {
    QString mandato;
    bool cedolaOggi = false;  // a coupon due on the valuation date: told
    double rateo = 0;
    double indice = 0;        // the product's unit value, when it accrues
};

// What one valuation gathers before and inside its transaction.
struct LavoroValutazione {
    // Refers to the working copy made by CalcolaSituazione, so what is changed through it is lost
    // when the valuation fails.
    StatoSituazione& s;
    QString tabella;
    int chiusiPrima = 0;
    std::vector<RateoTitolo> ratei;
    QHash<QString, double> indici;  // unit value of each product of the pass
    std::vector<BoxValutazione> box;
};

// The export amounts of every product row and the flows, back to none.
void azzeraEsportazioneEFlussi(StatoSituazione& s)
{
    // One slot per export row: figureEsportazione and chiudiMandato index these vectors by the
    // product's position in righeProdottiExpo, so the sizes must agree.
    const size_t righeExpo = size_t(s.righeProdottiExpo.size());
    s.espImportiLista2.assign(righeExpo, 0.0);
    s.espImportiLista3.assign(righeExpo, 0.0);
    s.espImportiPeriodici.assign(righeExpo, 0.0);
    s.flussiNum = 0;
    s.flussiDim = 0;
}

void fine(StatoSituazione& s)
{
    if (s.ganci.fineValutazione) s.ganci.fineValutazione();
}

// The export figures of one movement.
void figureEsportazione(const StatoSituazione& s, MandatoInValutazione& m, const QString& causale, int data,
                        double importo)
{
    // -1 when the product is not exported. The window is counted back from the valuation date:
    // with 30 days and a valuation on 45100, movements from 45070 on are inside.
    const int riga = int(s.righeProdottiExpo.indexOf(m.prodotto));
    const bool inFinestra = data >= s.dataValutazione - s.giorniFinestraExpo;
    if (riga >= 0 && inFinestra) {
        // Assigned, not summed: of several matching movements in the window, the last one read
        // stays.
        if (InListaCodici(s.listeCausali[2], causale)) m.lista2[size_t(riga)] = importo;
        if (InListaCodici(s.listeCausali[3], causale)) m.lista3[size_t(riga)] = importo;
    }
    if (!InListaCodici(s.listeCausali[1], causale)) return;
    // Entries are found by exact amount, so a payment that differs by a cent is another entry.
    auto it = std::find_if(m.ricorrenti.begin(), m.ricorrenti.end(),
                           [&](const Ricorrente& r) { return r.importo == importo; });
    Ricorrente* voce = nullptr;
    if (it != m.ricorrenti.end()) {
        voce = &*it;
        // The count goes on only while the gap from the previous payment is shorter than the
        // window.
        if (data - voce->data >= s.giorniFinestraExpo) {
            *voce = Ricorrente{};
        } else {
            voce->data = data;
            ++voce->conta;
        }
    } else if (int(m.ricorrenti.size()) < kMaxRicorrenti) {
        // Once the list is full a new amount gets no entry, and voce stays null.
        m.ricorrenti.push_back({importo, data, 1});
        voce = &m.ricorrenti.back();
    }
    // An amount is periodic from its third counted payment. With a window of 35 days, 100 paid on
    // 45000, 45030 and 45060 counts 1, 2, 3, and the third is exported if it also falls inside the
    // window before the valuation date. Causal "002" goes to the third list instead.
    if (voce && riga >= 0 && inFinestra && voce->conta >= 3) {
        if (causale == QLatin1String("002"))
            m.lista3[size_t(riga)] = importo;
        else
            m.periodici[size_t(riga)] = importo;
    }
}

void aggiungiFlusso(StatoSituazione& s, double importo, double giorno)
{
    // The call advances flussiNum and makes room for it, so the new flow is written at the index
    // it leaves there.
    AggiungiFlussoSituazione(s);
    s.flussiImporti[size_t(s.flussiNum)] = importo;
    s.flussiGiorni[size_t(s.flussiNum)] = giorno;
}

// Closes the mandate: its value, whether it is shown, its average cost and rate; the row when
// shown. The export figures of a mandate left out count for nothing.
EsitoDb chiudiMandato(LavoroValutazione& l, MandatoInValutazione& m, std::vector<RigaMovimentiFinti>& righe)
{
    StatoSituazione& s = l.s;
    const int chiusiPrima = l.chiusiPrima;
    // Set by the pass when this mandate began. A unit value of exactly 1 means that units are
    // amounts of money, hence 2 decimals instead of 3.
    const double indice = s.indiceProdotto;
    const bool unitario = indice == 1;
    const int decimaliQuote = unitario ? 2 : 3;
    const double quote = Arrotonda(m.quote, decimaliQuote);
    const double acquistate = Arrotonda(m.quoteAcquistate, decimaliQuote);

    // Only what came in, for the average cost on purchased units; the effective amount below also
    // takes off what went out.
    const double versato = s.lordo ? m.vLordo + m.tLordoPiu : m.vNetto + m.tNettoPiu;
    // Withdrawals enter net in gross mode and gross in net mode.
    const double effettivo = s.lordo ? m.vLordo + m.tLordoPiu + m.tLordoMeno - m.pNetto
                                     : m.vNetto + m.tNettoPiu + m.tNettoMeno - m.pLordo;
    EsitoDb e;
    // For a product in another currency the exchange takes place here, so unita is already in euro
    // terms when the unit value is applied.
    const double unita = QuoteInEuro(quote, m.moneta, s.dataValutazione, &e);
    if (!e) return e;
    // 100.5 euro units at a unit value of 12.345 make 1,240.6725, kept as 1,240.67.
    const double valore = unitario ? Arrotonda(unita, 3) : Arrotonda(unita * indice, 2);
    const double finale = Arrotonda(valore + m.rettifiche, 2);

    // Products of these two lists are shown even without value, until one of their last two
    // causals is a liquidation one.
    const bool elencato = InListaCodici(gProdottiVitariv + gProdottiRete, m.prodotto);
    const bool liquidato = InListaCodici(s.listeCausali[0], m.causaleUltima) ||
                           InListaCodici(s.listeCausali[0], m.causalePenultima);
    // With ChiusiPrima at 1, a mandate without value whose last movement is not after the period
    // start counts as closed before it. If that movement is on 45000 and the period starts on
    // 45010, asking for closed mandates does not bring it back.
    const bool chiusoPrima = chiusiPrima == 1 && finale <= 0 && m.ultimaData <= s.dataInizio;
    const bool mostrato = finale > 0 || (s.chiusi && !chiusoPrima) || (elencato && !liquidato);
    // Leaving here keeps a hidden mandate out of the totals, the rows and the rate calculation as
    // well.
    if (!mostrato) return {};

    for (size_t r = 0; r < s.espImportiLista2.size(); ++r) {
        s.espImportiLista2[r] += m.lista2[r];
        s.espImportiLista3[r] += m.lista3[r];
        s.espImportiPeriodici[r] += m.periodici[r];
    }

    double costoMedio = 0;
    // 1,000 paid in for 100 units, then 50 units withdrawn for 600, without expenses: the first
    // way gives 1,000 / 100 = 10, the second (1,000 - 600) / 50 = 8. The guards on acquistate and
    // unita also prevent a division by zero.
    if (gCostoMedioPositivi && acquistate > 0)
        costoMedio = versato / acquistate;
    else if (unita > 0)
        costoMedio = effettivo / unita;
    if (costoMedio < 0) costoMedio = 0;
    if (unitario) costoMedio = 1;

    // This class decides only whether the mandate enters the totals; its row is written in either
    // case.
    if (m.buoniCattivi > QLatin1String("0")) {
        s.totaleSituazione += finale;
        s.totaleSaldoIniziale += m.saldoIniziale;
    }
    // A zero unit value is reported but does not stop the valuation, and the mandate keeps its
    // row.
    if (indice == 0)
        l.box.push_back({QStringLiteral("IL MANDATO  ") + m.mandato + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"),
                         MbIcona::Esclamazione, QStringLiteral("ATTENZIONE"), true});

    s.segnoTir = segnoDi(valore - effettivo + m.rettifiche);
    // The closing flow: the value counts as paid out on the valuation date, with the sign
    // withdrawals have. Days start at 1, so a first movement on 45000 and a valuation on 45364
    // give day 365. It must be added before the rate is solved.
    aggiungiFlusso(s, -(valore + m.rettifiche), double(s.dataValutazione - m.primaData + 1));
    // With true the message comes back in the result instead of being shown, so it can join the
    // queue while the transaction is open.
    const EsitoTir tir = RisolviTirSituazione(s, m.mandato, true);
    if (!tir.messaggio.isEmpty())
        l.box.push_back({tir.messaggio, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")), true});

    RigaMovimentiFinti r;
    // Numbered by the rows kept so far, so the codes run from 1 without gaps when mandates are
    // hidden.
    r.codice = int(righe.size()) + 1;
    r.mandato = m.mandato;
    r.prodotto = m.prodotto;
    r.descrizione = m.descrizione;
    r.buoniCattivi = m.buoniCattivi;
    r.vLordo = m.vLordo;
    r.vNetto = m.vNetto;
    r.pLordo = m.pLordo;
    r.pNetto = m.pNetto;
    r.tLordoPiu = m.tLordoPiu;
    r.tNettoPiu = m.tNettoPiu;
    r.tLordoMeno = m.tLordoMeno;
    r.tNettoMeno = m.tNettoMeno;
    r.saldoIniziale = m.saldoIniziale;
    r.effettivo = effettivo;
    r.indice = costoMedio;
    r.quote = quote;
    r.categoria = m.categoria;
    r.gruppo = m.gruppo;
    r.moneta = m.moneta;
    r.rettifiche = m.rettifiche;
    // The rate that RisolviTirSituazione has just stored for this mandate.
    r.tasso = s.tirMandato;
    righe.push_back(std::move(r));
    return {};
}

EsitoDb scriviRighe(QSqlQuery& q, const std::vector<RigaMovimentiFinti>& righe)
{
    for (const RigaMovimentiFinti& r : righe) {
        // Same order as the columns of kSqlInserisci; a field added to one must be added to the
        // other at the same place.
        const QVariantList valori{r.codice,     r.mandato,    r.prodotto,       r.descrizione, r.buoniCattivi,
                                  r.vLordo,     r.vNetto,     r.pLordo,         r.pNetto,      r.tLordoPiu,
                                  r.tNettoPiu,  r.tLordoMeno, r.tNettoMeno,     r.saldoIniziale, r.effettivo,
                                  r.indice,     r.quote,      r.categoria,      r.gruppo,      r.moneta,
                                  r.rettifiche, r.tasso};
        LegaValori(q, valori);
        // The first row that fails ends the writing, and the caller then leaves the transaction
        // uncommitted.
        if (!q.exec()) {
            EsitoDb e;
            e.ok = false;
            e.errore = q.lastError().text();
            return e;
        }
    }
    return {};
}

// B, read before the write: the security mandates of the working table, the coupon each has
// due and the accrual it takes, with the product's unit value.
EsitoDb leggiRatei(LavoroValutazione& l)
{
    EsitoDb e;
    QList<std::pair<QString, QString>> titoli;
    {
        // The list is read to its end in a block of its own, so this query is gone before the
        // look-ups for each mandate start.
        QSqlQuery q = gDbLavoro.Query(sqlMandatiTitolo(l.tabella), {}, &e);
        if (!e) return e;
        while (q.next()) titoli.append({q.value(0).toString().trimmed(), q.value(1).toString()});
        e = Database::FineLettura(q);
        if (!e) return e;
    }
    for (const auto& [mandato, prodotto] : titoli) {
        gCodMandato = mandato;
        RateoTitolo r;
        r.mandato = mandato;
        // Without a coming coupon the date is 0 and does not match a real valuation date.
        r.cedolaOggi = ProssimaCedola(l.s, mandato, &e).data == l.s.dataValutazione;
        if (!e) return e;
        r.rateo = RateoCedola(mandato, l.s.dataInizio, l.s.dataValutazione, kRateoValutazione, &e);
        if (!e) return e;
        // The unit value is needed only to turn an accrual into units, so a mandate without one
        // keeps 0.
        if (r.rateo != 0) {
            r.indice = ValoreIndiceAllaData(prodotto, l.s.dataValutazione, &e);
            if (!e) return e;
        }
        // Added even without an accrual, because a coupon due today has to be announced all the
        // same.
        l.ratei.push_back(std::move(r));
    }
    return e;
}

// The unit value of every product the pass can meet, before the write.
EsitoDb leggiIndici(LavoroValutazione& l)
{
    EsitoDb e;
    QStringList prodotti;
    {
        QSqlQuery q = gDbLavoro.Query(sqlProdottiPassata(l.tabella), {}, &e);
        if (!e) return e;
        while (q.next()) prodotti << q.value(0).toString().trimmed();
        e = Database::FineLettura(q);
        if (!e) return e;
    }
    for (const QString& p : prodotti) {
        // Keyed by the trimmed code, the form the pass uses when it looks the value up.
        l.indici.insert(p, ValoreIndiceAllaData(p, l.s.dataValutazione, &e));
        if (!e) return e;
    }
    return e;
}

// Inside the transaction: the mandate's accrued-coupon movement (causal gCauRateo, type "X",
// dated on the valuation date) replaces the one its slot holds; nothing when it accrues nothing.
EsitoDb scriviRateo(LavoroValutazione& l, const RateoTitolo& r)
{
    StatoSituazione& s = l.s;
    EsitoDb e;
    if (r.rateo == 0) return e;
    s.indiceProdotto = r.indice;
    const int posto = PostoRateoMandato(s, r.mandato);
    // The slot remembers the row written by an earlier valuation. Deleting it first keeps repeated
    // valuations from piling up coupons for one mandate.
    if (s.rateiCodici[posto] > 0) {
        e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1 WHERE MovCodice = ?").arg(l.tabella),
                              {s.rateiCodici[posto]});
        if (!e) return e;
        s.rateiCodici[posto] = 0;
    }
    // A negative accrual stops here: the earlier row is gone and no new one takes its place.
    if (r.rateo <= 0) return e;
    const qint32 codice = NuovoCodiceTransitorio(l.tabella, &e);
    if (!e) return e;
    // A unit value of 0 turns the coupon into no units rather than an infinite number.
    const double quote = r.indice != 0 ? Arrotonda(r.rateo / r.indice, 3) : 0;
    // An accrual of 12.5 at a unit value of 5 is stored as 2.5 units. The 'X' written here is the
    // movement's own type; the pass decides how to treat the row from the type of the causal.
    e = gDbLavoro.Execute(
        QStringLiteral("INSERT INTO main.%1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
                       " MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb,"
                       " MovImporto, MovIndice, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, 'X')")
            .arg(l.tabella),
        {codice, r.mandato, gCauRateo, s.dataValutazione, quote, gCodEuro, r.rateo, gCodEuro, r.indice, r.rateo,
         r.indice});
    // The slot takes the new code only after a successful insert, so it never points to a row that
    // was not written.
    if (e) s.rateiCodici[posto] = codice;
    return e;
}

// How the pass inside the transaction ended.
enum class FinePassata { Scritta, SenzaMovimenti, Guasto };

// C: the pass over the working table (accrued coupons included) and the rows of MovimentiFinti.
FinePassata passata(LavoroValutazione& l, GuastoValutazione& guasto)
{
    StatoSituazione& s = l.s;
    const QString sql = sqlPassata(l.tabella);
    QSqlQuery& passata = Workspace::predefinito().preparata(sql);
    FineQuery chiudi{passata};
    if (!passata.exec()) {
        guasto = guastoDb(Database::FineLettura(passata));
        return FinePassata::Guasto;
    }
    // The first read tells an empty table from a failed one. An empty one is no failure: the
    // transaction is still committed, and MovimentiFinti stays cleared.
    if (!passata.next()) {
        const EsitoDb e = Database::FineLettura(passata);
        if (!e) {
            guasto = guastoDb(e);
            return FinePassata::Guasto;
        }
        return FinePassata::SenzaMovimenti;
    }
    // One insert for every row, prepared for this valuation.
    QSqlQuery inserisci(Workspace::predefinito().connessione());
    if (!inserisci.prepare(kSqlInserisci)) {
        guasto = {inserisci.lastError().text(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO TEMPORANEO")};
        return FinePassata::Guasto;
    }

    const size_t righeExpo = size_t(s.righeProdottiExpo.size());
    // Rows are collected in memory and written only after the last movement has been read.
    std::vector<RigaMovimentiFinti> righe;
    MandatoInValutazione m;
    const bool esporta = s.esportaSaldiAttivo == QLatin1String("S");
    // The first row has already been fetched by the check above, hence the test at the end of the
    // loop.
    do {
        const QString mandato = passata.value(0).toString().trimmed();
        if (!m.iniziato || mandato != m.mandato) {
            if (m.iniziato) {
                const EsitoDb e = chiudiMandato(l, m, righe);
                if (!e) {
                    guasto = guastoDb(e);
                    return FinePassata::Guasto;
                }
            }
            // The flows belong to one mandate. Resetting the counter is enough, as new flows
            // overwrite the old entries.
            s.flussiNum = 0;
            m = MandatoInValutazione{};
            m.iniziato = true;
            m.mandato = mandato;
            m.prodotto = passata.value(10).toString().trimmed();
            m.descrizione = passata.value(11).toString();
            m.buoniCattivi = TestoDaCampo(passata.value(12), QStringLiteral("0")).trimmed();
            m.categoria = passata.value(14).toString().trimmed();
            m.lista2.assign(righeExpo, 0.0);
            m.lista3.assign(righeExpo, 0.0);
            m.periodici.assign(righeExpo, 0.0);
            // A product without a value read beforehand counts as having unit value 1.
            s.indiceProdotto = l.indici.value(m.prodotto, 1);
        }
        const int data = InteroDaValore(passata.value(1));
        const double importo = ValoreNumerico(passata.value(2));
        const double quoteMov = ValoreNumerico(passata.value(3));
        // An amount of 1,000 with 10 of expenses and 5 of commissions is 985 net.
        const double netto = importo - ValoreNumerico(passata.value(4)) - ValoreNumerico(passata.value(5));
        const QString movTipo = passata.value(6).toString().trimmed();
        const QString causale = passata.value(7).toString().trimmed();
        const QString segno = passata.value(8).toString().trimmed();
        const QString tipo = passata.value(9).toString().trimmed().toUpper();

        // The effective start only moves back, to the earliest movement met.
        if (data < s.dataInizioEffettiva) s.dataInizioEffettiva = data;
        m.ultimaData = data;
        m.causalePenultima = m.causaleUltima;
        m.causaleUltima = causale;
        m.gruppo = passata.value(15).toString().left(1);
        m.moneta = passata.value(13).toString().trimmed();

        const bool piu = segno == QLatin1String("+"), meno = segno == QLatin1String("-");
        // Type "X" movements correct the value without changing the units; they go to rettifiche
        // below.
        if (tipo != QLatin1String("X")) {
            if (piu) {
                m.quote += quoteMov;
                m.quoteAcquistate += quoteMov;
            } else if (meno) {
                m.quote -= quoteMov;
            }
        }
        // This is the movement's own type, not the causal's type tested in the lines around it;
        // the two can differ.
        if (movTipo == QLatin1String("S")) m.saldoIniziale += importo;
        const double scelto = s.lordo ? importo : netto;
        if (tipo == QLatin1String("X")) {
            if (piu) m.rettifiche += scelto;
            if (meno) m.rettifiche -= scelto;
        }
        // Rows come in date order, so the first one read sets the start. It is day 1 of the flows.
        if (m.primaData == 0) m.primaData = data;
        const double giorno = double(data - m.primaData + 1);
        // Types "R" and "X" move no money as far as the rate of return is concerned.
        const bool flusso = tipo != QLatin1String("R") && tipo != QLatin1String("X");
        const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (piu) {
            if (tipo == QLatin1String("V")) {
                m.vLordo += importo;
                m.vNetto += netto;
            } else if (trasferimento) {
                m.tLordoPiu += importo;
                m.tNettoPiu += netto;
            }
            if (tipo == QLatin1String("S")) {
                // Switch totals run over the whole pass and are added before chiudiMandato decides
                // whether the mandate is shown.
                s.switchLordo += importo;
                s.switchNetto += netto;
            }
            // Money paid in is a positive flow and money taken out a negative one, the convention
            // the closing flow follows too.
            if (flusso) aggiungiFlusso(s, scelto, giorno);
        } else if (meno) {
            if (tipo == QLatin1String("P")) {
                m.pLordo += importo;
                m.pNetto += netto;
            } else if (trasferimento) {
                m.tLordoMeno -= importo;
                m.tNettoMeno -= netto;
            }
            if (tipo == QLatin1String("S")) {
                s.switchLordo -= importo;
                s.switchNetto -= netto;
            }
            if (flusso) aggiungiFlusso(s, -scelto, giorno);
        }
        if (esporta) figureEsportazione(s, m, causale, data, importo);
    } while (passata.next());
    // A read that stopped on an engine error is no end of the rows.
    EsitoDb e = Database::FineLettura(passata);
    // No change of code follows the last mandate, so it is closed here, and only if the reading
    // reached its true end.
    if (e) e = chiudiMandato(l, m, righe);
    s.flussiNum = 0;
    if (e) e = scriviRighe(inserisci, righe);
    if (!e) {
        guasto = guastoDb(e);
        return FinePassata::Guasto;
    }
    return FinePassata::Scritta;
}

} // namespace

// The lists have fixed uses in this valuation: 0 tells liquidations, 1 recurring payments, 2 and 3
// feed the second and third export lists. They must be loaded before CalcolaSituazione, which does
// not read them itself.
void LeggiListeCausaliSituazione(StatoSituazione& s)
{
    for (int n = 0; n < 4; ++n)
        s.listeCausali[size_t(n)] =
            LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("Causali%1").arg(n));
}

// Gives an empty coupon both when none is due and when the reading fails; only esito tells the two
// apart.
CedolaSituazione ProssimaCedola(const StatoSituazione& s, const QString& mandato, EsitoDb* esito)
{
    CedolaSituazione c;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlProssimaCedola);
    FineQuery fine{q};
    q.bindValue(0, mandato);
    q.bindValue(1, s.dataValutazione);
    EsitoDb e;
    if (!q.exec())
        e = Database::FineLettura(q);
    else if (q.next())
        c = {InteroDaValore(q.value(0)), ValoreNumerico(q.value(1))};
    else
        e = Database::FineLettura(q);
    if (!e) c = {};
    // An error already held by the caller is kept, so the first one of a series is the one
    // reported.
    if (esito && esito->ok && !e) *esito = e;
    return c;
}

// Looks for the mandate's own slot, then for a free one, then adds one. Starting from the single
// empty slot, the first mandate gets 0 and the second 1. The two lists must stay aligned, because
// scriviRateo uses the same index for both.
int PostoRateoMandato(StatoSituazione& s, const QString& mandato)
{
    const QString m = mandato.trimmed();
    for (int i = 0; i < s.rateiMandati.size(); ++i)
        if (s.rateiMandati[i] == m) return i;
    for (int i = 0; i < s.rateiMandati.size(); ++i)
        if (s.rateiMandati[i].isEmpty()) {
            s.rateiMandati[i] = m;
            if (i >= s.rateiCodici.size()) s.rateiCodici.resize(i + 1);
            return i;
        }
    s.rateiMandati.append(m);
    s.rateiCodici.resize(s.rateiMandati.size());
    s.rateiCodici.last() = 0;
    return int(s.rateiMandati.size()) - 1;
}

void AggiungiFlussoSituazione(StatoSituazione& s)
{
    ++s.flussiNum;
    if (s.flussiNum > s.flussiDim) s.flussiDim = s.flussiNum;
    // Index 0 is not used, so three flows need four elements. The vectors only grow.
    if (s.flussiImporti.size() < size_t(s.flussiDim) + 1) {
        s.flussiImporti.resize(size_t(s.flussiDim) + 1, 0.0);
        s.flussiGiorni.resize(size_t(s.flussiDim) + 1, 0.0);
    }
}

EsitoTir RisolviTirSituazione(StatoSituazione& s, const QString& mandato, bool rinvia)
{
    const size_t n = size_t(std::max(s.flussiNum, 0));
    ParametriTir p{mandato, s.segnoTir, TitoloMessaggio(QStringLiteral(" -ERRORE"))};
    p.rinviaMessaggio = rinvia;
    // The spans start at element 1 to leave out the unused one. With no flows they are empty, and
    // the pointer is still valid because the vectors begin with one element.
    const EsitoTir e = RisolviTir(std::span<const double>(s.flussiImporti.data() + 1, n),
                                  std::span<double>(s.flussiGiorni.data() + 1, n), p);
    s.tirMandato = e.tasso;
    return e;
}

// Returns false when skipped, without a client, without a working table or on failure. A table
// without movements returns true but leaves situazionePronta false, so callers that need figures
// must test that flag.
bool CalcolaSituazione(StatoSituazione& s)
{
    s.situazionePronta = false;
    if (s.saltaElaborazione) return false;
    const int chiusiPrima =
        InteroDaValore(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("ChiusiPrima")));

    if (s.cliente == 0) {
        // Without a client there is nothing to roll back, so the caller's state is cleared
        // directly.
        azzeraEsportazioneEFlussi(s);
        fine(s);
        return false;
    }
    if (s.ganci.inizioAttesa) s.ganci.inizioAttesa();
    VerificaLibroPrezzi();  // a valuation: another copy's prices are seen from here

    // Worked on a copy: the screen's state takes it only once the writes are committed, so a
    // failure leaves the figures and the accrual slots matching the tables as they stayed.
    StatoSituazione v = s;
    azzeraEsportazioneEFlussi(v);
    v.totaleSituazione = v.totaleSaldoIniziale = v.switchLordo = v.switchNetto = v.tirMandato = 0;

    LavoroValutazione l{v, TabellaTransitoria(v.tabella), chiusiPrima, {}, {}, {}};
    // Kept so that a failure can put the shared table name back.
    const QString tabellaPrima = gTabTransitorio;
    std::optional<GuastoValutazione> guasto;
    FinePassata esito = FinePassata::SenzaMovimenti;
    // Without a working table nothing is read, but the transaction below still clears the rows of
    // the previous valuation.
    if (!l.tabella.isEmpty()) {
        gTabTransitorio = l.tabella;
        // Both readings must come before the transaction opens, because looking up a unit value
        // may write to the indices database.
        EsitoDb e = leggiRatei(l);
        if (e) e = leggiIndici(l);
        if (!e) guasto = guastoDb(e);
    }
    if (!guasto) {
        Transazione t(AmbitoTransazione::SoloLavoro);
        if (!t.ok() || !gDbLavoro.Execute(kSqlSvuota)) {
            guasto = GuastoValutazione{QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"),
                                       TitoloMessaggio(QStringLiteral(" -ERRORE"))};
        } else if (!l.tabella.isEmpty()) {
            // The coupon movements go in before the pass, which reads them from the table together
            // with the others.
            for (const RateoTitolo& r : l.ratei) {
                if (r.cedolaOggi)
                    l.box.push_back(
                        {QStringLiteral("MANDATO  '") + r.mandato + QStringLiteral("'  CON CEDOLA IN SCADENZA"),
                         MbIcona::Nessuna, QString(), false});
                const EsitoDb e = scriviRateo(l, r);
                if (!e) {
                    guasto = guastoDb(e);
                    break;
                }
            }
            if (!guasto) {
                GuastoValutazione g;
                esito = passata(l, g);
                if (esito == FinePassata::Guasto) guasto = g;
            }
        }
        // After a failure the commit is skipped, and the block ends with the transaction's changes
        // discarded.
        if (!guasto) {
            const EsitoDb c = t.commit();
            if (!c) guasto = guastoDb(c);
        }
    }
    // The transaction has ended: the boxes met, then the failure.
    mostraBox(l.box);
    // The caller's state still holds the earlier figures here, except for situazionePronta, which
    // was lowered at the start.
    if (guasto) {
        gTabTransitorio = tabellaPrima;
        mostraErrore(guasto->testo, guasto->titolo);
        fine(s);
        return false;
    }
    s = std::move(v);
    if (esito != FinePassata::Scritta) {
        fine(s);
        return !l.tabella.isEmpty();
    }
    // Raised before the grid is filled, so the hook already finds the situation marked as ready.
    s.situazionePronta = true;
    s.inAggiornamento = false;
    if (s.ganci.riempiGriglia) s.ganci.riempiGriglia();
    // Runs after the grid, and only once per request: the flag is lowered even when no hook is
    // set.
    if (s.esportaSaldiAttivo == QLatin1String("S") && s.rendimentoMedioDaCalcolare) {
        if (s.ganci.calcolaRendimentoMedio) s.ganci.calcolaRendimentoMedio();
        s.rendimentoMedioDaCalcolare = false;
    }
    fine(s);
    return true;
}
