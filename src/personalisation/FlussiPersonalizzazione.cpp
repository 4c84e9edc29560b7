#include "personalisation/FlussiPersonalizzazione.h"

#include "app/Comune.h"
#include "app/Utilita.h"
#include "clients/Causali.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/Messaggi.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <span>

namespace {

int segnoDi(double v) { return (v > 0) - (v < 0); }

bool uguale(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The main movements up to the end day of the mandates the client holds on an ordinary holder
// row (an empty CoIntestato is one), every product, mandate by mandate in the order of the
// mandate index (by date, a day's by causal, as the opening balances read them: nothing is
// sorted); the causal's sign and type come from the causals in memory (columns 7 and 8 are
// blank here). From the start day on only, when the units held before it are known.
QString sqlPortafoglio(bool daInizio)
{
    return QStringLiteral(
               "SELECT Movimenti.MovMandato, Movimenti.MovData, IFNULL(Movimenti.MovImporto, 0),"
               " IFNULL(Movimenti.MovQuote, 0), IFNULL(Movimenti.MovSpese, 0), IFNULL(Movimenti.MovCommissioni, 0),"
               " Movimenti.MovCausale, NULL, NULL, Mandati.ManProdotto"
               " FROM dati.Mandati AS Mandati"
               " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
               " WHERE Mandati.ManMandato IN (SELECT Cointestatari.CoMandato FROM dati.Cointestatari AS Cointestatari"
               " WHERE Cointestatari.CoCliente = ? AND IFNULL(Cointestatari.CoIntestato, 0) < 1) AND ") +
           (daInizio ? QStringLiteral("Movimenti.MovData >= ? AND ") : QString()) +
           QStringLiteral("Movimenti.MovData <= ? ORDER BY Mandati.ManMandato, Movimenti.MovData, Movimenti.MovCausale,"
                          " Movimenti.MovCodice");
}
const QString kSqlPortafoglio = sqlPortafoglio(false);
const QString kSqlPortafoglioPeriodo = sqlPortafoglio(true);

using RigaFlusso = RigaFlussoPersonalizzazione;

// One row of either query (the columns of SqlMovimentiLavoro as far as the product code, and
// its group when asked) with its causal's sign and type, read straight on the engine: a pass
// converts only what it uses; leggiValori leaves the texts out.
RigaFlusso leggiValori(const LetturaDiretta& q, const CausaliInMemoria::Voce& c)
{
    RigaFlusso r;
    r.data = q.intero(1);
    r.lordo = q.reale(2);
    r.quote = q.reale(3);
    r.netto = r.lordo - q.reale(4) - q.reale(5);
    r.segno = c.segno;
    r.tipo = c.tipo;
    return r;
}

RigaFlusso leggi(const LetturaDiretta& q, const CausaliInMemoria::Voce& c, bool conGruppo = false)
{
    RigaFlusso r = leggiValori(q, c);
    r.mandato = q.testo(0);
    r.prodotto = q.testo(9);
    if (conGruppo) r.gruppo = q.testo(11);
    return r;
}

// The causal of the row's column 6, or none: a movement of a causal that is not in the table
// takes no part, as a join with the causals would leave it out.
const CausaliInMemoria::Voce* causale(const LetturaDiretta& q, CausaliInMemoria& causali)
{
    return q.nullo(6) ? nullptr : causali.trova(q.byte(6));
}

double unitaDi(const RigaFlusso& r)
{
    if (r.segno == '+') return r.quote;
    if (r.segno == '-') return -r.quote;
    return 0;
}

// The one character of a sign or type text, 0 for any other text.
char carattereDi(const QString& t) { return t.size() == 1 ? t.front().toLatin1() : '\0'; }

// The mandate being read by a rate pass.
struct MandatoFlussi {
    QString codice, prodotto;
    int origine = 0;           // its day 1 (0: not yet)
    double quote = 0;          // running units
    double quoteIniziali = 0;  // units held before the start, until they enter as a flow
    SommeMandatoPersonalizzazione somme;
    bool aperto = false;

    // The row belongs to another mandate than the open one.
    bool altro(const RigaFlusso& r) const { return aperto && !uguale(r.mandato, codice); }
    void apri(const RigaFlusso& r, int giorno1)
    {
        *this = MandatoFlussi{};
        aperto = true;
        codice = r.mandato;
        prodotto = r.prodotto;
        origine = giorno1;
    }
    // Counts the row in its class and appends its flow when it makes one.
    void conta(FlussiPersonalizzazione& f, const RigaFlusso& r, LatoMovimento lato, bool netto)
    {
        if (!somme.conta(lato, r.tipo, r.lordo, r.netto, true)) return;
        const double a = netto ? r.netto : r.lordo;
        f.aggiungi(lato == LatoMovimento::Entrata ? a : -a, double(r.data - origine + 1));
    }
};

} // namespace

QString SqlMovimentiLavoro(const QString& tabella, const QString& unione, const QString& condizione, const QString& ordine,
                           const QString& altriCampi)
{
    return QStringLiteral(
               "SELECT M.MovMandato, M.MovData, IFNULL(M.MovImporto, 0), IFNULL(M.MovQuote, 0), IFNULL(M.MovSpese, 0),"
               " IFNULL(M.MovCommissioni, 0), M.MovCausale, NULL, NULL, TabProdotti.Codice,"
               " TabProdotti.Descrizione, TabProdotti.Gruppo") +
           altriCampi + QStringLiteral(" FROM main.") +
           TabellaTransitoria(tabella) +
           QStringLiteral(
               // The working table drives the read (a client's few rows); the planner would
               // rather walk every mandate of a product group to them.
               " AS M CROSS JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = M.MovMandato"
               " CROSS JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto") +
           unione + QStringLiteral(" WHERE ") + condizione + QStringLiteral(" ORDER BY ") + ordine +
           QStringLiteral(", M.MovMandato, M.MovData, M.MovCodice");
}

void FlussiPersonalizzazione::NuovoFlusso()
{
    ++numFlussi;
    if (numFlussi > dimFlussi) {
        dimFlussi = numFlussi;
        importi.resize(size_t(dimFlussi) + 1, 0.0);
        giorni.resize(size_t(dimFlussi) + 1, 0.0);
    }
}

void FlussiPersonalizzazione::aggiungi(double importo, double giorno)
{
    NuovoFlusso();
    importi[size_t(numFlussi)] = importo;
    giorni[size_t(numFlussi)] = giorno;
}

LatoMovimento LatoCausale(const QString& segno, bool altriSegniInUscita)
{
    return LatoCausale(carattereDi(segno), altriSegniInUscita);
}

LatoMovimento LatoCausale(char segno, bool altriSegniInUscita)
{
    if (segno == '+') return LatoMovimento::Entrata;
    if (segno == '-' || altriSegniInUscita) return LatoMovimento::Uscita;
    return LatoMovimento::Nessuno;
}

bool SommeMandatoPersonalizzazione::conta(LatoMovimento lato, const QString& tipo, double lordo, double netto, bool xConta)
{
    return conta(lato, carattereDi(tipo), lordo, netto, xConta);
}

bool SommeMandatoPersonalizzazione::conta(LatoMovimento lato, char tipo, double lordo, double netto, bool xConta)
{
    if (lato == LatoMovimento::Nessuno) return false;
    const bool x = tipo == 'X';
    const bool trasferimento = tipo == 'T' || tipo == 'S';
    if (lato == LatoMovimento::Entrata) {
        if (tipo == 'V' || (x && xConta)) {
            versL += lordo;
            versN += netto;
        } else if (trasferimento) {
            trasfPiuL += lordo;
            trasfPiuN += netto;
        }
    } else {
        if (tipo == 'P' || (x && xConta)) {
            prelL += lordo;
            prelN += netto;
        } else if (trasferimento) {
            trasfMenoL += lordo;
            trasfMenoN += netto;
        }
    }
    // Reinvestments and plus/minus adjustments move units, not money.
    return !x && tipo != 'R';
}

double SommeMandatoPersonalizzazione::investito(bool netto) const
{
    return netto ? versN + trasfPiuN - trasfMenoN - prelL : versL + trasfPiuL - trasfMenoL - prelN;
}

double SommeMandatoPersonalizzazione::versatoControllo(bool netto) const
{
    const double trasferito = netto ? trasfPiuN - trasfMenoN : trasfPiuL - trasfMenoL;
    return (netto ? versN : versL) + (trasferito > 0 ? trasferito : 0);
}

double SommeMandatoPersonalizzazione::versatoImpostazione(bool netto) const
{
    return netto ? versN + trasfPiuN : versL + trasfPiuL;
}

QString TitoloErroreTir() { return TitoloMessaggio(QStringLiteral(" - ERRORE")); }

double RisolviTirx(FlussiPersonalizzazione& f, const QString& etichetta)
{
    const size_t n = size_t(std::max(f.numFlussi, 0));
    // A silent rate shows no message: no title to make.
    const ParametriTir p{etichetta, f.segno, etichetta == kTirSilenzioso ? QString() : TitoloErroreTir()};
    const EsitoTir e = RisolviTir(std::span<const double>(f.importi.data() + 1, n), std::span<double>(f.giorni.data() + 1, n), p);
    f.tirx = e.tasso;
    f.stato = e.stato;
    return f.tirx;
}

namespace {

// The join and the condition of the group rate's read: every product of a group, whatever its
// class.
const QString kUnioneGruppi =
    QStringLiteral(" INNER JOIN dati.TabGruppi AS TabGruppi ON TabGruppi.GrpCodice = TabProdotti.Gruppo");

void tirNullo(FlussiPersonalizzazione& f)
{
    f.tirx = 0;
    f.stato = StatoTir::SegniNonOpposti;
}

void fallito(EsitoDb* esito, const EsitoDb& e)
{
    if (esito) *esito = e;
}

// The group rate over the group's rows in their read order; letto false when the read stopped
// on a failure (the rows before it count in the flows, the rate is 0 and erroreLettura tells it).
double tirGruppoDaRighe(FlussiPersonalizzazione& f, const RigaFlusso* da, const RigaFlusso* a, const OpzioniTirGruppo& o,
                        const EsitoDb& erroreLettura, EsitoDb* esito)
{
    bool valoreFallito = false;
    MandatoFlussi m;
    auto chiudi = [&] {
        m.aperto = false;
        const double unita = Arrotonda(m.quote, 3);
        if (unita > 0) {
            EsitoDb e;
            const double valore = ValoreInEuroAllaData(m.prodotto, unita, o.fine, &e);
            if (!e.ok) valoreFallito = true;
            f.segno = segnoDi(valore - m.somme.investito(o.netto));
            f.aggiungi(-valore, double(o.fine - m.origine + 1));
        }
    };
    for (const RigaFlusso* r = da; r != a; ++r) {
        if (m.altro(*r)) chiudi();
        if (!m.aperto) m.apri(*r, r->data);
        m.quote += unitaDi(*r);
        m.conta(f, *r, LatoCausale(r->segno, o.altriSegniInUscita), o.netto);
    }
    if (m.aperto) chiudi();
    if (!erroreLettura.ok || valoreFallito) {
        EsitoDb e = erroreLettura;
        if (e.ok) {
            e.ok = false;
            e.errore = QStringLiteral("valore unitario non letto");
        }
        fallito(esito, e);
        return 0;
    }
    if (da == a) return 0;
    return RisolviTirx(f, kTirSilenzioso);
}

// The checks of both forms of the group rate before any read; false when the rate is 0 here.
bool inizioTirGruppo(FlussiPersonalizzazione& f, const OpzioniTirGruppo& o, QString& tabella, EsitoDb* esito)
{
    if (esito) *esito = EsitoDb{};
    tirNullo(f);
    if (o.cliente == 0) return false;
    f.svuota();
    tabella = TabellaTransitoria(o.tabella);
    if (tabella.isEmpty()) {
        fallito(esito, ErroreTabellaTransitoria(o.tabella));
        return false;
    }
    return true;
}

} // namespace

double TirGruppo(FlussiPersonalizzazione& f, const QString& gruppo, const OpzioniTirGruppo& o, EsitoDb* esito)
{
    QString tabella;
    if (!inizioTirGruppo(f, o, tabella, esito)) return 0;
    LetturaDiretta& q = Workspace::predefinito().lettura(
        SqlMovimentiLavoro(tabella, kUnioneGruppi, QStringLiteral("TabGruppi.GrpCodice = ?"), QStringLiteral("TabGruppi.GrpCodice")));
    CausaliInMemoria causali;
    EsitoDb e = causali.leggi();
    if (e) e = q.esegui({gruppo});
    if (!e) {
        q.finish();
        fallito(esito, e);
        return 0;
    }
    std::vector<RigaFlusso> righe;
    while (q.next())
        if (const CausaliInMemoria::Voce* c = causale(q, causali)) righe.push_back(leggi(q, *c));
    const EsitoDb letto = q.esito();
    q.finish();
    return tirGruppoDaRighe(f, righe.data(), righe.data() + righe.size(), o, letto, esito);
}

bool MovimentiGruppiPersonalizzazione::righe(const QString& tabella, const QString& gruppo,
                                             const RigaFlussoPersonalizzazione*& da, const RigaFlussoPersonalizzazione*& a,
                                             EsitoDb* esito)
{
    if (m_tabella != tabella) {
        m_tabella = tabella;
        m_righe.clear();
        // The order of the one-group read within each group.
        LetturaDiretta& q = Workspace::predefinito().lettura(SqlMovimentiLavoro(
            tabella, kUnioneGruppi, QStringLiteral("TabGruppi.GrpCodice IS NOT NULL"), QStringLiteral("TabGruppi.GrpCodice")));
        CausaliInMemoria causali;
        m_esito = causali.leggi();
        if (m_esito) m_esito = q.esegui();
        if (m_esito)
            while (q.next())
                if (const CausaliInMemoria::Voce* c = causale(q, causali)) m_righe.push_back(leggi(q, *c, true));
        if (m_esito) m_esito = q.esito();
        q.finish();
    }
    da = a = m_righe.data();
    if (!m_esito) {
        fallito(esito, m_esito);
        return false;
    }
    // A group's rows stand together: the read is ordered by its code, which compares without
    // regard to case as the product's group does.
    const auto inizio = std::find_if(m_righe.cbegin(), m_righe.cend(),
                                     [&](const RigaFlusso& r) { return uguale(r.gruppo, gruppo); });
    const auto fine =
        std::find_if(inizio, m_righe.cend(), [&](const RigaFlusso& r) { return !uguale(r.gruppo, gruppo); });
    da = m_righe.data() + (inizio - m_righe.cbegin());
    a = m_righe.data() + (fine - m_righe.cbegin());
    return true;
}

void MovimentiGruppiPersonalizzazione::imposta(const QString& tabella, std::vector<RigaFlussoPersonalizzazione> righe)
{
    m_tabella = tabella;
    m_righe = std::move(righe);
    m_esito = {};
}

double TirGruppo(FlussiPersonalizzazione& f, const QString& gruppo, const OpzioniTirGruppo& o,
                 MovimentiGruppiPersonalizzazione& movimenti, EsitoDb* esito)
{
    QString tabella;
    if (!inizioTirGruppo(f, o, tabella, esito)) return 0;
    const RigaFlusso *da = nullptr, *a = nullptr;
    if (!movimenti.righe(tabella, gruppo, da, a, esito)) return 0;
    return tirGruppoDaRighe(f, da, a, o, EsitoDb{}, esito);
}

double TirPortafoglio(FlussiPersonalizzazione& f, qint32 cliente, int inizio, int fine, bool netto)
{
    f.tirx = 0;
    f.stato = StatoTir::SegniNonOpposti;
    f.svuota();
    if (cliente == 0) return 0;
    VerificaLibroPrezzi();

    // The units before the start as the client's opening balances just summed them: only the
    // period is read then. A copy: a look-up below may write, and a write drops what is kept.
    std::vector<UnitaPrecedentiMandato> prima;
    const std::vector<UnitaPrecedentiMandato>* tenute = inizio <= fine ? UnitaPrecedentiInMemoria(cliente, inizio) : nullptr;
    if (tenute) prima = *tenute;

    // Read straight on the engine: the client's history, or its period, passes here at every
    // analysis.
    CausaliInMemoria causali;
    LetturaDiretta& q = Workspace::predefinito().lettura(tenute ? kSqlPortafoglioPeriodo : kSqlPortafoglio);
    EsitoDb e = causali.leggi();
    if (e) e = tenute ? q.esegui({cliente, inizio, fine}) : q.esegui({cliente, fine});
    if (!e) {
        q.finish();
        MsgBox(e.errore);
        return 0;
    }

    bool righe = false;
    MandatoFlussi m;
    QByteArray codice;  // of the open mandate, as read: the rows are grouped as the engine orders them
    // Units held before the start enter once, as money put in the day before it, at day 1.
    auto apertura = [&] {
        if (Arrotonda(m.quoteIniziali, 3) > 0) {
            const double v0 = ValoreInEuroAllaData(m.prodotto, m.quoteIniziali, inizio - 1);
            f.segno = segnoDi(v0);
            m.origine = inizio;
            f.aggiungi(v0, 1);
        }
        m.quoteIniziali = 0;
    };
    auto chiudi = [&] {
        m.aperto = false;
        apertura();  // a holding without movements in the period
        const double unita = Arrotonda(m.quote, 3);
        if (unita > 0) {
            const double valore = ValoreInEuroAllaData(m.prodotto, unita, fine);
            f.segno = segnoDi(valore - m.somme.investito(netto));
            if (m.origine == 0) m.origine = inizio;
            // At its own distance, as the mandate and group rates close: a yearly rate.
            f.aggiungi(-valore, double(fine - m.origine + 1));
        }
    };
    auto apri = [&](QByteArrayView chiave, const QString& mandato, const QString& prodotto) {
        RigaFlusso r;
        r.mandato = mandato;
        r.prodotto = prodotto;
        m.apri(r, 0);
        codice = chiave.toByteArray();
        righe = true;
    };
    // The kept mandates up to the one of chiave (every one without it), each closed but that
    // one, which stays open with its units; false when chiave has none kept.
    size_t prossima = 0;
    auto riprendi = [&](const QByteArrayView* chiave) {
        while (prossima < prima.size()) {
            const UnitaPrecedentiMandato& u = prima[prossima];
            const int ordine = chiave ? ConfrontaNocase(u.codice, *chiave) : -1;
            if (ordine > 0) break;
            ++prossima;
            apri(u.codice, u.mandato, u.prodotto);
            m.quote = m.quoteIniziali = u.quote;
            if (ordine == 0) return true;
            chiudi();
        }
        return false;
    };
    while (q.next()) {
        const CausaliInMemoria::Voce* c = causale(q, causali);
        if (!c) continue;
        const QByteArrayView chiave = q.byte(0);
        if (!m.aperto || ConfrontaNocase(codice, chiave) != 0) {
            if (m.aperto) chiudi();
            if (!riprendi(&chiave)) apri(chiave, q.testo(0), q.testo(9));
        }
        const RigaFlusso r = leggiValori(q, *c);
        m.quote += unitaDi(r);
        if (r.data < inizio) {
            m.quoteIniziali = m.quote;
            continue;
        }
        apertura();
        if (m.origine == 0) m.origine = r.data;
        m.conta(f, r, LatoCausale(r.segno, true), netto);
    }
    const EsitoDb letto = q.esito();
    q.finish();
    if (!letto) {
        MsgBox(letto.errore);
        return 0;
    }
    if (m.aperto) chiudi();
    riprendi(nullptr);
    if (!righe) return 0;
    return RisolviTirx(f, kTirSilenzioso);
}
