/*
 * Lists the clients related to another one and copies the movements of several members into one
 * working table to be valued together. EstraiMovimentiGruppo first reads every member's first
 * movement date, then settles the period's start, then makes the common copy, and last adds each
 * member's later movements. The order matters, since the start can depend on all those dates and
 * decides which members need opening rows. gCodCliente is set to the member at hand before each
 * per-member call.
 */
#include "situation/SituazioneGruppo.h"

#include "app/Archivi.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "situation/EstrazioneSituazione.h"

#include <QSqlQuery>

namespace {

// The members of a group or of a pairing, in the table's order.
const QString kSqlMembriGruppo = QStringLiteral("SELECT Cliente FROM dati.Squadre WHERE Squadra = ? ORDER BY rowid");
const QString kSqlMembriAbbinamento =
    QStringLiteral("SELECT AbbCliente FROM dati.AbbVisite WHERE Abbinamento = ? ORDER BY rowid");
// What a member line shows of a client.
const QString kSqlRigaMembro =
    QStringLiteral("SELECT CliRagsoc, CliLocalita, CliIndirizzo FROM dati.Clienti WHERE CliCodice = ?");

// Cuts a longer text as well as padding a shorter one, so the list's columns stay aligned.
QString colonna(const QVariant& v, int larghezza)
{
    return TestoDaCampo(v, QStringLiteral(" ")).leftJustified(larghezza, QLatin1Char(' '), true);
}

} // namespace

// On a failure midway the codes already read are still returned, so only esito tells a short list
// from a whole one.
QVector<qint32> MembriClienti(RelazioneClienti relazione, qint32 numero, EsitoDb* esito)
{
    QVector<qint32> membri;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(relazione == RelazioneClienti::Gruppo ? kSqlMembriGruppo : kSqlMembriAbbinamento,
                                     {numero}, &e);
    if (e) {
        while (q.next()) membri << q.value(0).toInt();
        e = Database::FineLettura(q);
    }
    if (esito) *esito = e;
    return membri;
}

QString RigaMembroGruppo(qint32 codice)
{
    QSqlQuery q = gDbOperativo.Query(kSqlRigaMembro, {codice});
    const QString inizio = AllineaADestra(codice, 6) + QLatin1Char(' ');
    if (!q.next())
        return inizio + kCodiceInesistenteGruppo.leftJustified(30, QLatin1Char(' '), true) + QLatin1Char(' ') +
               QString(22, QLatin1Char(' ')) + QLatin1Char(' ') + QString(22, QLatin1Char(' '));
    return inizio + colonna(q.value(0), 30) + QLatin1Char(' ') + colonna(q.value(1), 22) + QLatin1Char(' ') +
           colonna(q.value(2), 22);
}

bool EstraiMovimentiGruppo(StatoSituazione& s, const QVector<qint32>& membri, int oggi)
{
    if (s.saltaElaborazione) return false;
    gMarriage = s.congiunto;
    gTabTransitorio = s.tabella;
    if (s.ganci.inizioAttesa) s.ganci.inizioAttesa();
    s.rateiMandati = QStringList{QString()};
    s.rateiCodici = QVector<qint32>{0};
    LeggiPeriodo(s);

    // The members' first movements are read before anything is written.
    s.primoMovimentoCliente = oggi;
    QVector<int> prime(membri.size());
    for (qsizetype i = 0; i < membri.size(); ++i) {
        gCodCliente = membri.at(i);
        EsitoDb letta;
        prime[i] = PrimaDataCliente(0, &letta);
        if (!letta.ok) {
            if (s.ganci.togliClessidra) s.ganci.togliClessidra();
            MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + gTabTransitorio.trimmed() +
                   QLatin1Char('\n') + letta.errore);
            return false;
        }
        s.primoMovimentoCliente = std::min(s.primoMovimentoCliente, prime.at(i));
    }
    // With the start at the earliest first movement, no member's date lies before it, and the
    // strict comparison below asks for no opening rows. With a chosen start of 44000, a first
    // movement at 43500 asks for them and one at 44000 does not.
    if (gPeriodo == 0) {
        s.dataInizio = s.primoMovimentoCliente;
        const QDate d = DaDataOle(s.dataInizio);
        s.testoInizio = {RiempiConZeri(d.day(), 2), RiempiConZeri(d.month(), 2), RiempiConZeri(d.year(), 4)};
    }
    gDataDa = s.dataInizio;
    gDataA = s.dataValutazione;

    QVector<MembroTransitorioGruppo> copia;
    for (qsizetype i = 0; i < membri.size(); ++i) copia.append({membri.at(i), prime.at(i) < s.dataInizio});
    // gCodCliente already stands on the last member after the reading loop; with an empty list all
    // three keep their former values.
    if (!membri.isEmpty()) {
        s.cliente = membri.last();
        s.clienteEstratto = membri.last();
    }
    if (GeneraTransitorioGruppo(copia, s.congiunto, s.dataInizio, s.dataValutazione, 0) != 0) {
        if (s.ganci.togliClessidra) s.ganci.togliClessidra();
        return false;
    }
    bool successivi = true;
    // Runs only once the common copy has succeeded. A break leaves gCodCliente and s.cliente on
    // the member that failed; an empty list counts as success.
    for (qint32 m : membri) {
        gCodCliente = m;
        s.cliente = m;
        // A member's failure is told there: the situation would look whole without them.
        if (!(successivi = AggiungiMovimentiSuccessivi(s, oggi))) break;
    }
    if (s.ganci.togliClessidra) s.ganci.togliClessidra();
    return successivi;
}
