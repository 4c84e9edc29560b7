#include "personalisation/FlussiPersonalizzazione.h"

#include "app/Comune.h"
#include "app/Utilita.h"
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
// row (an empty CoIntestato is one), every product, mandate by mandate in date order.
const QString kSqlPortafoglio = QStringLiteral(
    "SELECT Movimenti.MovMandato, Movimenti.MovData, IFNULL(Movimenti.MovImporto, 0), IFNULL(Movimenti.MovQuote, 0),"
    " IFNULL(Movimenti.MovSpese, 0), IFNULL(Movimenti.MovCommissioni, 0), TabCausali.Codice, TabCausali.Segno,"
    " TabCausali.Tipo, Mandati.ManProdotto"
    " FROM dati.Cointestatari AS Cointestatari"
    " CROSS JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Cointestatari.CoMandato"
    " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
    " WHERE Cointestatari.CoCliente = ? AND IFNULL(Cointestatari.CoIntestato, 0) < 1 AND Movimenti.MovData <= ?"
    " ORDER BY Movimenti.MovMandato, Movimenti.MovData, Movimenti.MovCodice");

// One row of either query (the columns of SqlMovimentiLavoro as far as the product code).
struct RigaFlusso {
    QString mandato;
    int data = 0;
    double lordo = 0, netto = 0, quote = 0;
    QString segno, tipo, prodotto;
};

RigaFlusso leggi(const QSqlQuery& q)
{
    RigaFlusso r;
    r.mandato = q.value(0).toString();
    r.data = q.value(1).toInt();
    r.lordo = q.value(2).toDouble();
    r.quote = q.value(3).toDouble();
    r.netto = r.lordo - q.value(4).toDouble() - q.value(5).toDouble();
    r.segno = q.value(7).toString();
    r.tipo = q.value(8).toString();
    r.prodotto = q.value(9).toString();
    return r;
}

double unitaDi(const RigaFlusso& r)
{
    if (r.segno == QLatin1String("+")) return r.quote;
    if (r.segno == QLatin1String("-")) return -r.quote;
    return 0;
}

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

QString SqlMovimentiLavoro(const QString& tabella, const QString& unione, const QString& condizione, const QString& ordine)
{
    return QStringLiteral(
               "SELECT M.MovMandato, M.MovData, IFNULL(M.MovImporto, 0), IFNULL(M.MovQuote, 0), IFNULL(M.MovSpese, 0),"
               " IFNULL(M.MovCommissioni, 0), TabCausali.Codice, TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice,"
               " TabProdotti.Descrizione, TabProdotti.Gruppo"
               " FROM main.") +
           TabellaTransitoria(tabella) +
           QStringLiteral(
               " AS M INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = M.MovMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = M.MovCausale"
               " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto") +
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
    if (segno == QLatin1String("+")) return LatoMovimento::Entrata;
    if (segno == QLatin1String("-") || altriSegniInUscita) return LatoMovimento::Uscita;
    return LatoMovimento::Nessuno;
}

bool SommeMandatoPersonalizzazione::conta(LatoMovimento lato, const QString& tipo, double lordo, double netto, bool xConta)
{
    if (lato == LatoMovimento::Nessuno) return false;
    const bool x = tipo == QLatin1String("X");
    const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
    if (lato == LatoMovimento::Entrata) {
        if (tipo == QLatin1String("V") || (x && xConta)) {
            versL += lordo;
            versN += netto;
        } else if (trasferimento) {
            trasfPiuL += lordo;
            trasfPiuN += netto;
        }
    } else {
        if (tipo == QLatin1String("P") || (x && xConta)) {
            prelL += lordo;
            prelN += netto;
        } else if (trasferimento) {
            trasfMenoL += lordo;
            trasfMenoN += netto;
        }
    }
    // Reinvestments and plus/minus adjustments move units, not money.
    return !x && tipo != QLatin1String("R");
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
    const ParametriTir p{etichetta, f.segno, TitoloErroreTir()};
    const EsitoTir e = RisolviTir(std::span<const double>(f.importi.data() + 1, n), std::span<double>(f.giorni.data() + 1, n), p);
    f.tirx = e.tasso;
    f.stato = e.stato;
    return f.tirx;
}

double TirGruppo(FlussiPersonalizzazione& f, const QString& gruppo, const OpzioniTirGruppo& o, EsitoDb* esito)
{
    if (esito) *esito = EsitoDb{};
    f.tirx = 0;
    f.stato = StatoTir::SegniNonOpposti;
    if (o.cliente == 0) return 0;
    f.svuota();
    const QString tabella = TabellaTransitoria(o.tabella);
    if (tabella.isEmpty()) {
        if (esito) *esito = ErroreTabellaTransitoria(o.tabella);
        return 0;
    }

    // Every product of the group counts, whatever its class.
    QSqlQuery& q = Workspace::predefinito().preparata(SqlMovimentiLavoro(
        tabella, QStringLiteral(" INNER JOIN dati.TabGruppi AS TabGruppi ON TabGruppi.GrpCodice = TabProdotti.Gruppo"),
        QStringLiteral("TabGruppi.GrpCodice = ?"), QStringLiteral("TabGruppi.GrpCodice")));
    q.bindValue(0, gruppo);
    if (!q.exec()) {
        if (esito) {
            esito->ok = false;
            esito->errore = q.lastError().text();
        }
        q.finish();
        return 0;
    }

    bool righe = false, valoreFallito = false;
    MandatoFlussi m;
    auto chiudi = [&] {
        m.aperto = false;
        const double unita = Arrotonda(m.quote, 3);
        if (unita > 0) {
            EsitoDb e;
            const double valore = Arrotonda(unita * ValoreIndiceAllaData(m.prodotto, o.fine, &e), 2);
            if (!e.ok) valoreFallito = true;
            f.segno = segnoDi(valore - m.somme.investito(o.netto));
            f.aggiungi(-valore, double(o.fine - m.origine + 1));
        }
    };
    while (q.next()) {
        const RigaFlusso r = leggi(q);
        righe = true;
        if (m.altro(r)) chiudi();
        if (!m.aperto) m.apri(r, r.data);
        m.quote += unitaDi(r);
        m.conta(f, r, LatoCausale(r.segno, o.altriSegniInUscita), o.netto);
    }
    const bool letto = !q.lastError().isValid();
    const QString errore = q.lastError().text();
    q.finish();
    if (m.aperto) chiudi();
    if (!letto || valoreFallito) {
        if (esito) {
            esito->ok = false;
            esito->errore = letto ? QStringLiteral("valore unitario non letto") : errore;
        }
        return 0;
    }
    if (!righe) return 0;
    return RisolviTirx(f, kTirSilenzioso);
}

double TirPortafoglio(FlussiPersonalizzazione& f, qint32 cliente, int inizio, int fine, bool netto)
{
    f.tirx = 0;
    f.stato = StatoTir::SegniNonOpposti;
    f.svuota();
    if (cliente == 0) return 0;
    VerificaLibroPrezzi();

    QSqlQuery& q = Workspace::predefinito().preparata(kSqlPortafoglio);
    q.bindValue(0, cliente);
    q.bindValue(1, fine);
    if (!q.exec()) {
        const QString testo = q.lastError().text();
        q.finish();
        MsgBox(testo);
        return 0;
    }

    bool righe = false;
    MandatoFlussi m;
    // Units held before the start enter once, as money put in the day before it, at day 1.
    auto apertura = [&] {
        if (Arrotonda(m.quoteIniziali, 3) > 0) {
            const double v0 = Arrotonda(m.quoteIniziali * ValoreIndiceAllaData(m.prodotto, inizio - 1), 2);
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
            const double valore = Arrotonda(unita * ValoreIndiceAllaData(m.prodotto, fine), 2);
            f.segno = segnoDi(valore - m.somme.investito(netto));
            if (m.origine == 0) m.origine = inizio;
            f.aggiungi(-valore, double(std::min(fine - m.origine + 1, 365)));
        }
    };
    while (q.next()) {
        const RigaFlusso r = leggi(q);
        righe = true;
        if (m.altro(r)) chiudi();
        if (!m.aperto) m.apri(r, 0);
        m.quote += unitaDi(r);
        if (r.data < inizio) {
            m.quoteIniziali = m.quote;
            continue;
        }
        apertura();
        if (m.origine == 0) m.origine = r.data;
        m.conta(f, r, LatoCausale(r.segno, true), netto);
    }
    const bool letto = !q.lastError().isValid();
    const QString errore = q.lastError().text();
    q.finish();
    if (!letto) {
        MsgBox(errore);
        return 0;
    }
    if (m.aperto) chiudi();
    if (!righe) return 0;
    return RisolviTirx(f, kTirSilenzioso);
}
