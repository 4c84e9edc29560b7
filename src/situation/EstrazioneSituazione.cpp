/*
 * Settles the period of the situation from its date boxes and fills the working table that the
 * valuation reads. EstraiMovimentiSituazione drives the chain: client, joint flag and table name
 * go into globals, the first movement is looked up, LeggiPeriodo fixes the dates, and the period
 * is copied before the later movements of the listed products are added. The globals must be set
 * first, because the copy is handed neither the client nor the table name. A change reported by a
 * child screen takes a shorter path, which resets the from-date boxes and values again without a
 * new extraction.
 */
#include "situation/EstrazioneSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "clients/TipiElenco.h"
#include "mandates/Mandati.h"
#include "mandates/PrimaData.h"
#include "platform/Messaggi.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "situation/ValutazioneSituazione.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariantList>

namespace {

// Day numbers count from 30/12/1899, which makes 2 the first day of 1900.
constexpr int kPrimoGiorno = 2;  // 01/01/1900, the lowest date of prices and periods

// The latest price date on or before the day, order rows included.
const QString kSqlUltimaDataIndici = QStringLiteral("SELECT MAX(IndData) FROM indici.Indici WHERE IndData <= ?");

const QString kSqlProdottoDelTipo = QStringLiteral(
    "SELECT 1 FROM dati.TabProdotti WHERE Codice = ? AND Categoria IN"
    " (SELECT Categoria FROM dati.TabTipoEC WHERE Codice = ?) LIMIT 1");

// Day, month, year boxes as "dd/mm/yyyy"; 0 when they make no date.
int dataDaiBox(const std::array<QString, 3>& box)
{
    return DataDaTesto(box[0].trimmed() + QLatin1Char('/') + box[1].trimmed() + QLatin1Char('/') + box[2].trimmed());
}

void scriviBox(std::array<QString, 3>& box, int data)
{
    const QDate d = DaDataOle(data);
    box = {RiempiConZeri(d.day(), 2), RiempiConZeri(d.month(), 2), RiempiConZeri(d.year(), 4)};
}

// The codes of the two product lists, each up to its "|", trimmed.
QStringList codiciProdottiElencati()
{
    // The lists are joined with no separator added, so the first must end with its own "|", or its
    // last code would merge with the second's first. The empty piece after a closing bar is
    // skipped by AggiungiMovimentiSuccessivi.
    QStringList voci = (gProdottiVitariv + gProdottiRete).split(QLatin1Char('|'));
    for (QString& v : voci) v = v.trimmed();
    return voci;
}

} // namespace

int ProponiDataValutazione(StatoSituazione& s, int oggi)
{
    const QString modo = LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"));
    int ultima = kPrimoGiorno;
    // MAX over no matching row still returns one row, holding NULL, so a successful next() is not
    // enough. A NULL or a failed read leaves 01/01/1900 in place.
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlUltimaDataIndici);
    q.bindValue(0, oggi);
    if (q.exec()) {
        if (q.next() && !q.value(0).isNull()) ultima = q.value(0).toInt();
        q.finish();
    }
    if (modo == QLatin1String("N")) {
        s.dataUltimiIndici = ultima;
        return oggi;
    }
    s.dataUltimiIndici = 0;
    return ultima;
}

// Needs dataValutazioneProposta set beforehand, since it replaces a missing valuation date and
// caps the effective end. The update flag is put back to its earlier value rather than cleared, so
// a caller that had already raised it keeps it raised.
void LeggiPeriodo(StatoSituazione& s)
{
    const bool prima = s.inAggiornamento;
    s.inAggiornamento = true;
    const int inizio = dataDaiBox(s.testoInizio);
    if (inizio > 0) {
        s.dataInizio = inizio;
    } else {
        s.dataInizio = kPrimoGiorno;
        s.testoInizio = {};
    }
    s.dataInizioEffettiva = s.dataInizio;
    const int valutazione = dataDaiBox(s.testoValutazione);
    if (valutazione > 0) {
        s.dataValutazione = valutazione;
    } else {
        s.dataValutazione = s.dataValutazioneProposta;
        scriviBox(s.testoValutazione, s.dataValutazione);
    }
    // The effective end does not pass the proposed date: with 45000 proposed and 45010 asked for,
    // it is 45000, while dataValutazione stays 45010.
    s.dataFineEffettiva = std::min(s.dataValutazioneProposta, s.dataValutazione);
    s.inAggiornamento = prima;
}

QString ProdottoDelTipoElenco(const QString& prodotto, EsitoDb* esito)
{
    const QString tipo = gTipoEC[0].trimmed();
    if (prodotto.trimmed().isEmpty() || TipoECTutto(tipo)) return prodotto;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlProdottoDelTipo);
    FineQuery fine{q};
    q.bindValue(0, prodotto);
    q.bindValue(1, tipo);
    const bool trovato = q.exec() && q.next();
    // No row and a failed read both end up here; FineLettura tells them apart. Only the first
    // failure is stored, so one esito can serve a whole loop of calls.
    if (!trovato) {
        const EsitoDb e = Database::FineLettura(q);
        if (esito && esito->ok && !e) *esito = e;
    }
    return trovato ? prodotto : QString();
}

bool AggiungiMovimentiSuccessivi(StatoSituazione& s, int oggi)
{
    // With the valuation at 45000, a today of 45030 still takes the later movements and 45031 does
    // not. Being too old counts as success, since nothing was due.
    if (oggi - s.dataValutazione > kGiorniMovimentiSuccessivi) return true;
    const QString tabella = TabellaTransitoria(s.tabella);
    if (tabella.isEmpty()) return true;
    auto errore = [&](const EsitoDb& e) {
        MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + tabella + QLatin1Char('\n') + e.errore);
        return false;
    };

    // The values are bound by position: the date, then the product codes, then the client once or
    // twice. Any change to the order of conditions in the SQL must be made here too.
    QVariantList valori{s.dataValutazione};
    QStringList segnaposto;
    EsitoDb letta;
    for (const QString& codice : codiciProdottiElencati()) {
        if (codice.isEmpty()) continue;
        const bool tenuto = !ProdottoDelTipoElenco(codice, &letta).isEmpty();
        // A list type that could not be read would leave a product out unseen.
        if (!letta) return errore(letta);
        if (!tenuto) continue;
        // Codes are bound at four characters, "12" as "0012", with one placeholder added for each
        // so that the IN list and the values stay the same length.
        valori << RiempiConZeri(codice, 4);
        segnaposto << QStringLiteral("?");
    }
    if (segnaposto.isEmpty()) return true;

    // Both column lists come from the same loop, which keeps each source field opposite its own
    // target column.
    QStringList campi, sorgente;
    for (const QString& c : CampiMovimenti()) {
        campi << c;
        sorgente << QStringLiteral("Movimenti.") + c;
    }
    // A joint situation takes holder rows with the client in either position. A single one takes
    // only rows where the client is first and no second holder is set, hence one bound client
    // instead of two.
    QString titolare = s.congiunto
                           ? QStringLiteral("(Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?)")
                           : QStringLiteral("Cointestatari.CoCliente = ? AND COALESCE(Cointestatari.CoIntestato, 0) < 1");
    valori << s.cliente;
    if (s.congiunto) valori << s.cliente;
    // A movement reached through two holder rows is copied once (unique code). CROSS JOIN keeps the
    // client's holder rows outermost: from the listed products the planner walked every mandate of
    // them in the folder.
    const QString sql =
        QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %3 FROM dati.Cointestatari AS Cointestatari"
                       " CROSS JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Cointestatari.CoMandato"
                       " CROSS JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
                       " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
                       " WHERE Movimenti.MovData > ? AND TabProdotti.Codice IN (%4) AND ")
            .arg(tabella, campi.join(QStringLiteral(", ")), sorgente.join(QStringLiteral(", ")),
                 segnaposto.join(QStringLiteral(", "))) +
        titolare;
    // The message once the transaction has ended: no box holds the files' lock.
    const EsitoDb e = InTransazione(AmbitoTransazione::SoloLavoro, [&]() { return gDbLavoro.Execute(sql, valori); });
    return e ? true : errore(e);
}

bool EstraiMovimentiSituazione(StatoSituazione& s, int oggi)
{
    if (s.cliente == 0 || s.saltaElaborazione) return false;
    gCodCliente = s.cliente;
    gMarriage = s.congiunto;
    gTabTransitorio = s.tabella;
    if (s.ganci.inizioAttesa) s.ganci.inizioAttesa();
    s.rateiMandati = QStringList{QString()};
    s.rateiCodici = QVector<qint32>{0};

    EsitoDb letta;
    // A failed read is only noted here and tested after LeggiPeriodo, so the period,
    // clienteEstratto and the date globals are already those of this client when the copy is
    // refused.
    s.primoMovimentoCliente = PrimaDataCliente(0, &letta);
    if (s.ganci.clienteEstratto) s.ganci.clienteEstratto();
    s.clienteEstratto = gCodCliente;

    LeggiPeriodo(s);
    gDataDa = s.dataInizio;
    gDataA = s.dataValutazione;

    // Without the first date the opening balances could be left out: nothing is copied.
    if (!letta.ok) {
        MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + gTabTransitorio.trimmed() +
               QLatin1Char('\n') + letta.errore);
        return false;
    }
    // A failed copy has told its message and left the table as it was; the valuation that
    // follows ends the wait.
    if (GeneraTransitorioConSaldi(s.congiunto, s.dataInizio, s.dataValutazione, s.primoMovimentoCliente < s.dataInizio,
                                  s.dataValutazione, 0) != 0)
        return false;
    // The wait is ended before the outcome is returned, so a failure of the later movements does
    // not leave the hourglass on.
    const bool successivi = AggiungiMovimentiSuccessivi(s, oggi);
    if (s.ganci.togliClessidra) s.ganci.togliClessidra();
    return successivi;
}

// The first movement is refreshed whatever the period option; only the boxes depend on it.
// dataInizio itself changes when LeggiPeriodo next reads them.
void ImpostaInizioPeriodo(StatoSituazione& s)
{
    if (gCodCliente != 0) s.primoMovimentoCliente = PrimaDataCliente(0);
    if (gPeriodo > 0) return;
    const bool prima = s.inAggiornamento;
    s.inAggiornamento = true;
    scriviBox(s.testoInizio, s.primoMovimentoCliente);
    s.inAggiornamento = prima;
}

bool RicalcolaSeVariato(StatoSituazione& s)
{
    if (!gDatiVariati) return false;
    s.datiVariatiRicevuti = true;
    // Cleared before the valuation starts, so a change reported while it runs would stay set for
    // the next call.
    gDatiVariati = false;
    ImpostaInizioPeriodo(s);
    CalcolaSituazione(s);
    return true;
}
