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

// The movements of one product group in the working table, mandate by mandate in date order;
// every product of the group counts, whatever its class.
QString sqlGruppo(const QString& tabella)
{
    return QStringLiteral(
               "SELECT M.MovMandato, M.MovData, IFNULL(M.MovImporto, 0), IFNULL(M.MovQuote, 0), IFNULL(M.MovSpese, 0),"
               " IFNULL(M.MovCommissioni, 0), TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice"
               " FROM main.") +
           tabella +
           QStringLiteral(
               " AS M INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = M.MovMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = M.MovCausale"
               " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " INNER JOIN dati.TabGruppi AS TabGruppi ON TabGruppi.GrpCodice = TabProdotti.Gruppo"
               " WHERE TabGruppi.GrpCodice = ?"
               " ORDER BY TabGruppi.GrpCodice, M.MovMandato, M.MovData, M.MovCodice");
}

// The main movements up to the end day of the mandates the client holds on an ordinary holder
// row (an empty CoIntestato is one), every product, mandate by mandate in date order.
const QString kSqlPortafoglio = QStringLiteral(
    "SELECT Movimenti.MovMandato, Movimenti.MovData, IFNULL(Movimenti.MovImporto, 0), IFNULL(Movimenti.MovQuote, 0),"
    " IFNULL(Movimenti.MovSpese, 0), IFNULL(Movimenti.MovCommissioni, 0), TabCausali.Segno, TabCausali.Tipo,"
    " Mandati.ManProdotto"
    " FROM dati.Cointestatari AS Cointestatari"
    " CROSS JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Cointestatari.CoMandato"
    " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
    " WHERE Cointestatari.CoCliente = ? AND IFNULL(Cointestatari.CoIntestato, 0) < 1 AND Movimenti.MovData <= ?"
    " ORDER BY Movimenti.MovMandato, Movimenti.MovData, Movimenti.MovCodice");

// One row of either query.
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
    r.segno = q.value(6).toString();
    r.tipo = q.value(7).toString();
    r.prodotto = q.value(8).toString();
    return r;
}

double unitaDi(const RigaFlusso& r)
{
    if (r.segno == QLatin1String("+")) return r.quote;
    if (r.segno == QLatin1String("-")) return -r.quote;
    return 0;
}

} // namespace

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

    QSqlQuery& q = Workspace::predefinito().preparata(sqlGruppo(tabella));
    q.bindValue(0, gruppo);
    if (!q.exec()) {
        if (esito) {
            esito->ok = false;
            esito->errore = q.lastError().text();
        }
        q.finish();
        return 0;
    }

    bool aperto = false, righe = false, valoreFallito = false;
    QString mandato, prodotto;
    int origine = 0;
    double quote = 0;
    SommeMandatoPersonalizzazione somme;
    auto chiudi = [&] {
        const double unita = Arrotonda(quote, 3);
        if (unita > 0) {
            EsitoDb e;
            const double valore = Arrotonda(unita * ValoreIndiceAllaData(prodotto, o.fine, &e), 2);
            if (!e.ok) valoreFallito = true;
            f.segno = segnoDi(valore - somme.investito(o.netto));
            f.aggiungi(-valore, double(o.fine - origine + 1));
        }
    };
    while (q.next()) {
        const RigaFlusso r = leggi(q);
        righe = true;
        if (aperto && !uguale(r.mandato, mandato)) chiudi();
        if (!aperto || !uguale(r.mandato, mandato)) {
            aperto = true;
            mandato = r.mandato;
            prodotto = r.prodotto;
            origine = r.data;
            quote = 0;
            somme = {};
        }
        quote += unitaDi(r);
        const LatoMovimento lato = LatoCausale(r.segno, o.altriSegniInUscita);
        if (somme.conta(lato, r.tipo, r.lordo, r.netto, true)) {
            const double a = o.netto ? r.netto : r.lordo;
            f.aggiungi(lato == LatoMovimento::Entrata ? a : -a, double(r.data - origine + 1));
        }
    }
    const bool letto = !q.lastError().isValid();
    const QString errore = q.lastError().text();
    q.finish();
    if (aperto) chiudi();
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

    bool aperto = false, righe = false;
    QString mandato, prodotto;
    int origine = 0;
    double quote = 0, quoteIniziali = 0;
    SommeMandatoPersonalizzazione somme;
    // Units held before the start enter once, as money put in the day before it, at day 1.
    auto apertura = [&] {
        if (Arrotonda(quoteIniziali, 3) > 0) {
            const double v0 = Arrotonda(quoteIniziali * ValoreIndiceAllaData(prodotto, inizio - 1), 2);
            f.segno = segnoDi(v0);
            origine = inizio;
            f.aggiungi(v0, 1);
        }
        quoteIniziali = 0;
    };
    auto chiudi = [&] {
        apertura();  // a holding without movements in the period
        const double unita = Arrotonda(quote, 3);
        if (unita > 0) {
            const double valore = Arrotonda(unita * ValoreIndiceAllaData(prodotto, fine), 2);
            f.segno = segnoDi(valore - somme.investito(netto));
            if (origine == 0) origine = inizio;
            f.aggiungi(-valore, double(std::min(fine - origine + 1, 365)));
        }
    };
    while (q.next()) {
        const RigaFlusso r = leggi(q);
        righe = true;
        if (aperto && !uguale(r.mandato, mandato)) chiudi();
        if (!aperto || !uguale(r.mandato, mandato)) {
            aperto = true;
            mandato = r.mandato;
            prodotto = r.prodotto;
            origine = 0;
            quote = quoteIniziali = 0;
            somme = {};
        }
        quote += unitaDi(r);
        if (r.data < inizio) {
            quoteIniziali = quote;
            continue;
        }
        apertura();
        if (origine == 0) origine = r.data;
        const LatoMovimento lato = LatoCausale(r.segno, true);
        if (somme.conta(lato, r.tipo, r.lordo, r.netto, true)) {
            const double a = netto ? r.netto : r.lordo;
            f.aggiungi(lato == LatoMovimento::Entrata ? a : -a, double(r.data - origine + 1));
        }
    }
    const bool letto = !q.lastError().isValid();
    const QString errore = q.lastError().text();
    q.finish();
    if (!letto) {
        MsgBox(errore);
        return 0;
    }
    if (aperto) chiudi();
    if (!righe) return 0;
    return RisolviTirx(f, kTirSilenzioso);
}
