/*
 * Writes a client's product balances into spreadsheet cells, either for the user to keep or to
 * feed a calculation whose results go to the database. Both entry points open a workbook, find the
 * sheet by name, fill it through the same cell-writing routine and close it on each exit after a
 * successful open. The export leaves the save decision to the user. The yield calculation
 * recalculates after writing, reads two cells back, closes the workbook and only then updates the
 * portfolio row.
 */
#include "situation/FoglioSaldi.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "market/Prodotti.h"
#include "platform/FoglioCalcolo.h"
#include "platform/Messaggi.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");
// The leading blanks are part of the key: a trimmed value would address a different row.
const QString kChiavePortafoglio = QStringLiteral("   z");

// IGNORE leaves an existing row untouched, which relies on a unique key over client and mandate.
// The zeros and the blank are therefore starting values for a new row only.
const QString kSqlAggiungiPortafoglio = QStringLiteral(
    "INSERT OR IGNORE INTO dati.PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,"
    " PpPercAlcMax, PpPercVarInf, PpPercVarSup, PpOut, PpData) VALUES (?, ?, 0, 0, 0, 0, 0, 0, ' ', 0)");
const QString kSqlRendimento = QStringLiteral(
    "UPDATE dati.PersPortafoglio SET PpPercRendim = ?, PpPercVarian = ? WHERE PpCliente = ? AND PpMandato = ?");

void avvisa(const QString& testo, MbIcona icona = MbIcona::Nessuna)
{
    MsgBox(testo, MbPulsanti::Ok, icona);
}

// A null result has already been reported to the user, so callers just return. The initial error
// text serves when no opener is installed; otherwise the opener can replace it through the
// pointer.
std::unique_ptr<CartellaFoglioCalcolo> apri(const QString& percorso, bool nascosta)
{
    QString errore = QStringLiteral("PROGRAMMA DI CALCOLO NON DISPONIBILE");
    std::unique_ptr<CartellaFoglioCalcolo> c;
    if (gApriCartellaFoglioCalcolo) c = gApriCartellaFoglioCalcolo(percorso, nascosta, &errore);
    if (!c) avvisa(percorso + QLatin1Char('\n') + errore);
    return c;
}

bool numero(const QVariant& v, double* d)
{
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong)
        return false;
    *d = Arrotonda(v.toDouble(), 2);
    return true;
}

} // namespace

ColonneFoglioSaldi ColonneFoglioDaTesto(const QString& espSaldiC)
{
    // Padding on the right makes missing pairs read as 0, that is, not written: "0305" becomes
    // "03050000", giving description in column 3, balance in column 5 and the other two off.
    const QString t = espSaldiC.leftJustified(8, QLatin1Char('0'));
    return {int(ValoreNumerico(t.mid(0, 2))), int(ValoreNumerico(t.mid(2, 2))), int(ValoreNumerico(t.mid(4, 2))),
            int(ValoreNumerico(t.mid(6, 2)))};
}

// Stops at the first failed write and returns false. Cells written before it stay changed in the
// open workbook, so the callers then close without saving.
bool ScriviSaldiFoglio(CartellaFoglioCalcolo& cartella, int foglio, const ColonneFoglioSaldi& c,
                       const QStringList& righeProdotti, const std::vector<SaldoProdottoExpo>& saldi,
                       const QString& nomeCliente)
{
    bool ok = cartella.scrivi(foglio, 1, c.saldo == 0 ? 26 : c.saldo, TestoInColonna(nomeCliente, 35));
    // The list index is the sheet row, so entry 0 is never written. A blank entry leaves its row
    // as it stands in the workbook.
    for (int r = 1; ok && r < righeProdotti.size(); ++r) {
        const QString codice = righeProdotti[r];
        if (codice.trimmed().isEmpty()) continue;
        // The code is compared untrimmed, so padding must match on both sides. A product not found
        // gets 0.0 in the enabled figure columns, which replaces figures from an earlier export.
        const auto e = std::find_if(saldi.begin(), saldi.end(), [&](const SaldoProdottoExpo& x) { return x.codice == codice; });
        const bool trovato = e != saldi.end();
        if (c.descrizione > 0) ok = ok && cartella.scrivi(foglio, r, c.descrizione, DescrizioneProdotto(codice));
        if (c.saldo > 0) ok = ok && cartella.scrivi(foglio, r, c.saldo, trovato ? e->saldo : 0.0);
        if (c.iniziale > 0) ok = ok && cartella.scrivi(foglio, r, c.iniziale, trovato ? e->saldoIniziale : 0.0);
        if (c.investito > 0) ok = ok && cartella.scrivi(foglio, r, c.investito, trovato ? e->investito : 0.0);
    }
    return ok;
}

void EsportaSaldiFoglio(const ParametriEsportazioneSaldi& p, const QString& target, const QStringList& righeProdotti,
                        const std::vector<SaldoProdottoExpo>& saldi, const QString& nomeCliente)
{
    const QString file = target.trimmed();
    // Only a missing target is created, so an existing workbook keeps its other contents. If the
    // template is missing too, nothing is copied and the next check reports it.
    if (!QFileInfo::exists(file)) {
        const QString modello = p.cartella + QStringLiteral("/XK000000.xls");
        if (QFileInfo::exists(modello) && !QFile::copy(modello, file)) {
            avvisa(file + QLatin1Char('\n') + QStringLiteral("COPIA DEL MODELLO NON RIUSCITA"));
            return;
        }
    }
    if (!QFileInfo::exists(file)) {
        avvisa(QStringLiteral("File esterno inesistente"));
        return;
    }
    std::unique_ptr<CartellaFoglioCalcolo> c = apri(file, false);
    if (!c) return;
    const int foglio = CercaFoglio(c->fogli(), p.foglio);
    if (foglio < 0) {
        avvisa(QStringLiteral("IL FOGLIO  '") + p.foglio + QStringLiteral("'  NON ESISTE"));
        c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare);
        return;
    }
    if (!ScriviSaldiFoglio(*c, foglio, ColonneFoglioDaTesto(p.colonne), righeProdotti, saldi, nomeCliente)) {
        avvisa(c->errore());
        c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare);
        return;
    }
    // The advisor decides whether the written cells stay in the file; a workbook that could not
    // be shown would lose them unseen, so that is told. The shown workbook is the spreadsheet
    // program's window on the file: starting the program on it again would only meet it in use.
    if (!c->mostra() || !c->chiudi(CartellaFoglioCalcolo::Chiusura::ChiediAllUtente)) avvisa(c->errore());
}

EsitoDb ScriviRendimentoPortafoglio(qint32 cliente, double rendimento, double varianza)
{
    // The insert must come first: on a client without the row the update alone would match nothing
    // and still raise no error. The update sets two columns, so limits already stored in the row
    // survive.
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(kSqlAggiungiPortafoglio, {cliente, kChiavePortafoglio});
        if (e) e = gDbOperativo.Execute(kSqlRendimento, {rendimento, varianza, cliente, kChiavePortafoglio});
        return e;
    });
}

bool CalcolaRendimentoMedio(const ParametriEsportazioneSaldi& p, const QStringList& righeProdotti,
                            const std::vector<SaldoProdottoExpo>& saldi, const QString& nomeCliente, qint32 cliente)
{
    const QString file = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldRmP")).trimmed();
    const QString foglioRendimento = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldRmF"));
    const int y = int(ValoreNumerico(LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldRmY"))));
    const int x = int(ValoreNumerico(LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldRmX"))));
    // Never saved, so a workbook open elsewhere does not stop the calculation.
    std::unique_ptr<CartellaFoglioCalcolo> c = apri(file, true);
    if (!c) return false;
    const QStringList fogli = c->fogli();
    const int foglio = CercaFoglio(fogli, p.foglio);
    int foglioLettura = CercaFoglio(fogli, foglioRendimento);
    // When the configured result sheet is not found, the results are read from the sheet that
    // receives the balances. If that one is missing as well, the check below returns before either
    // index is used.
    if (foglioLettura < 0) foglioLettura = foglio;
    if (foglio < 0) {
        avvisa(QStringLiteral("IL FOGLIO  '") + p.foglio + QStringLiteral("'  NON ESISTE"));
        c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare);
        return false;
    }
    double rendimento = 0, varianza = 0;
    // Recalculation must follow the writes and precede the reads, otherwise the result cells could
    // still reflect the old balances.
    bool ok = ScriviSaldiFoglio(*c, foglio, ColonneFoglioDaTesto(p.colonne), righeProdotti, saldi, nomeCliente) &&
              c->ricalcola();
    if (!ok) {
        avvisa(c->errore());
        c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare);
        return false;
    }
    // The variance sits directly below the yield: with row 10 and column 4 configured, the yield
    // comes from row 10 and the variance from row 11, both in column 4. Unless both are numeric,
    // nothing is stored.
    const bool letti = numero(c->leggi(foglioLettura, y, x), &rendimento) &&
                       numero(c->leggi(foglioLettura, y + 1, x), &varianza);
    // The workbook is never changed by the calculation.
    c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare);
    if (!letti) {
        avvisa(QStringLiteral("RENDIMENTO MEDIO NON LETTO: CELLA NON NUMERICA"), MbIcona::Esclamazione);
        return false;
    }
    const EsitoDb e = ScriviRendimentoPortafoglio(cliente, rendimento, varianza);
    if (!e) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio());
        return false;
    }
    return true;
}
