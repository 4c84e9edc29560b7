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

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace {

// Entries of the recurring-amount list of one mandate.
constexpr int kMaxRicorrenti = 255;

const QString kSqlProssimaCedola = QStringLiteral(
    "SELECT CeData, CeImporto FROM dati.Cedole WHERE CeMandato = ? AND CeData >= ? AND CeStato = 1"
    " ORDER BY CeData LIMIT 1");

const QString kSqlSvuota = QStringLiteral("DELETE FROM main.MovimentiFinti");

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

// The movements of the pass: a movement whose mandate, causal or product is missing takes no
// part; mandate by mandate, in the order of the grid.
QString sqlPassata(const QString& tabella)
{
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

struct Ricorrente {
    double importo = 0;
    int data = 0;
    int conta = 0;
};

// What the pass gathers about the mandate being read.
struct MandatoInValutazione {
    QString mandato, prodotto, descrizione, buoniCattivi, categoria, gruppo, moneta;
    double vLordo = 0, vNetto = 0, pLordo = 0, pNetto = 0;
    double tLordoPiu = 0, tNettoPiu = 0, tLordoMeno = 0, tNettoMeno = 0;
    double saldoIniziale = 0, quote = 0, quoteAcquistate = 0, rettifiche = 0;
    int primaData = 0, ultimaData = 0;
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
    double effettivo, indice, quote;
    QString categoria, gruppo, moneta;
    double rettifiche, tasso;
};

int segnoDi(double v) { return (v > 0) - (v < 0); }

void mostraErrore(const QString& testo, const QString& titolo)
{
    gMessaggio = testo;
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Esclamazione, titolo));
}

void fine(StatoSituazione& s)
{
    if (s.ganci.fineValutazione) s.ganci.fineValutazione();
}

// The export figures of one movement.
void figureEsportazione(const StatoSituazione& s, MandatoInValutazione& m, const QString& causale, int data,
                        double importo)
{
    const int riga = int(s.righeProdottiExpo.indexOf(m.prodotto));
    const bool inFinestra = data >= s.dataValutazione - s.giorniFinestraExpo;
    if (riga >= 0 && inFinestra) {
        if (InListaCodici(s.listeCausali[2], causale)) m.lista2[size_t(riga)] = importo;
        if (InListaCodici(s.listeCausali[3], causale)) m.lista3[size_t(riga)] = importo;
    }
    if (!InListaCodici(s.listeCausali[1], causale)) return;
    auto it = std::find_if(m.ricorrenti.begin(), m.ricorrenti.end(),
                           [&](const Ricorrente& r) { return r.importo == importo; });
    Ricorrente* voce = nullptr;
    if (it != m.ricorrenti.end()) {
        voce = &*it;
        if (data - voce->data >= s.giorniFinestraExpo) {
            *voce = Ricorrente{};
        } else {
            voce->data = data;
            ++voce->conta;
        }
    } else if (int(m.ricorrenti.size()) < kMaxRicorrenti) {
        m.ricorrenti.push_back({importo, data, 1});
        voce = &m.ricorrenti.back();
    }
    if (voce && riga >= 0 && inFinestra && voce->conta >= 3) {
        if (causale == QLatin1String("002"))
            m.lista3[size_t(riga)] = importo;
        else
            m.periodici[size_t(riga)] = importo;
    }
}

void aggiungiFlusso(StatoSituazione& s, double importo, double giorno)
{
    AggiungiFlussoSituazione(s);
    s.flussiImporti[size_t(s.flussiNum)] = importo;
    s.flussiGiorni[size_t(s.flussiNum)] = giorno;
}

// Closes the mandate: its value, whether it is shown, its average cost and rate; the row when
// shown. The export figures of a mandate left out count for nothing.
void chiudiMandato(StatoSituazione& s, MandatoInValutazione& m, int chiusiPrima, std::vector<RigaMovimentiFinti>& righe)
{
    const double indice = s.indiceProdotto;
    const bool unitario = indice == 1;
    const int decimaliQuote = unitario ? 2 : 3;
    const double quote = Arrotonda(m.quote, decimaliQuote);
    const double acquistate = Arrotonda(m.quoteAcquistate, decimaliQuote);

    const double versato = s.lordo ? m.vLordo + m.tLordoPiu : m.vNetto + m.tNettoPiu;
    // Withdrawals enter net in gross mode and gross in net mode.
    const double effettivo = s.lordo ? m.vLordo + m.tLordoPiu + m.tLordoMeno - m.pNetto
                                     : m.vNetto + m.tNettoPiu + m.tNettoMeno - m.pLordo;
    double unita = quote;
    if (m.moneta != gCodEuro) {
        const double cambio = CambioAllaData(m.moneta, s.dataValutazione);
        if (cambio > 0) unita = quote / cambio;
    }
    const double valore = unitario ? Arrotonda(unita, 3) : Arrotonda(unita * indice, 2);
    const double finale = Arrotonda(valore + m.rettifiche, 2);

    const bool elencato = InListaCodici(gProdottiVitariv + gProdottiRete, m.prodotto);
    const bool liquidato = InListaCodici(s.listeCausali[0], m.causaleUltima) ||
                           InListaCodici(s.listeCausali[0], m.causalePenultima);
    const bool chiusoPrima = chiusiPrima == 1 && finale <= 0 && m.ultimaData <= s.dataInizio;
    const bool mostrato = finale > 0 || (s.chiusi && !chiusoPrima) || (elencato && !liquidato);
    if (!mostrato) return;

    for (size_t r = 0; r < s.espImportiLista2.size(); ++r) {
        s.espImportiLista2[r] += m.lista2[r];
        s.espImportiLista3[r] += m.lista3[r];
        s.espImportiPeriodici[r] += m.periodici[r];
    }

    double costoMedio = 0;
    if (gCostoMedioPositivi && acquistate > 0)
        costoMedio = versato / acquistate;
    else if (unita > 0)
        costoMedio = effettivo / unita;
    if (costoMedio < 0) costoMedio = 0;
    if (unitario) costoMedio = 1;

    if (m.buoniCattivi > QLatin1String("0")) {
        s.totaleSituazione += finale;
        s.totaleSaldoIniziale += m.saldoIniziale;
    }
    if (indice == 0)
        mostraErrore(QStringLiteral("IL MANDATO  ") + m.mandato + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"),
                     QStringLiteral("ATTENZIONE"));

    s.segnoTir = segnoDi(valore - effettivo + m.rettifiche);
    aggiungiFlusso(s, -(valore + m.rettifiche), double(s.dataValutazione - m.primaData + 1));
    RisolviTirSituazione(s, m.mandato);

    RigaMovimentiFinti r;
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
    r.tasso = s.tirMandato;
    righe.push_back(std::move(r));
}

EsitoDb scriviRighe(QSqlQuery& q, const std::vector<RigaMovimentiFinti>& righe)
{
    return InTransazione(AmbitoTransazione::SoloLavoro, [&]() {
        EsitoDb e;
        for (const RigaMovimentiFinti& r : righe) {
            const QVariantList valori{r.codice,     r.mandato,    r.prodotto,       r.descrizione, r.buoniCattivi,
                                      r.vLordo,     r.vNetto,     r.pLordo,         r.pNetto,      r.tLordoPiu,
                                      r.tNettoPiu,  r.tLordoMeno, r.tNettoMeno,     r.saldoIniziale, r.effettivo,
                                      r.indice,     r.quote,      r.categoria,      r.gruppo,      r.moneta,
                                      r.rettifiche, r.tasso};
            LegaValori(q, valori);
            if (!q.exec()) {
                e.ok = false;
                e.errore = q.lastError().text();
                return e;
            }
        }
        return e;
    });
}

// B: the accrued coupon of every security mandate of the working table.
void rateiTitoli(StatoSituazione& s, const QString& tabella)
{
    QList<std::pair<QString, QString>> titoli;
    {
        QSqlQuery q = gDbLavoro.Query(sqlMandatiTitolo(tabella));
        while (q.next()) titoli.append({q.value(0).toString().trimmed(), q.value(1).toString()});
    }
    for (const auto& [mandato, prodotto] : titoli) {
        gCodMandato = mandato;
        const CedolaSituazione c = ProssimaCedola(s, mandato);
        if (c.data == s.dataValutazione)
            MsgBox(QStringLiteral("MANDATO  '") + mandato + QStringLiteral("'  CON CEDOLA IN SCADENZA"));
        AggiornaRateoMandato(s, mandato, prodotto);
    }
}

} // namespace

void LeggiListeCausaliSituazione(StatoSituazione& s)
{
    for (int n = 0; n < 4; ++n)
        s.listeCausali[size_t(n)] =
            LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("Causali%1").arg(n));
}

CedolaSituazione ProssimaCedola(const StatoSituazione& s, const QString& mandato)
{
    CedolaSituazione c;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlProssimaCedola);
    q.bindValue(0, mandato);
    q.bindValue(1, s.dataValutazione);
    if (q.exec()) {
        if (q.next()) c = {InteroDaValore(q.value(0)), ValoreNumerico(q.value(1))};
        q.finish();
    }
    return c;
}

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

void AggiornaRateoMandato(StatoSituazione& s, const QString& mandato, const QString& prodotto)
{
    const QString tabella = TabellaTransitoria(s.tabella);
    if (tabella.isEmpty()) return;
    const double rateo = RateoCedola(mandato, s.dataInizio, s.dataValutazione, kRateoValutazione);
    if (rateo == 0) return;
    s.indiceProdotto = ValoreIndiceAllaData(prodotto, s.dataValutazione);
    const int posto = PostoRateoMandato(s, mandato);
    InTransazione(AmbitoTransazione::SoloLavoro, [&]() {
        EsitoDb e;
        if (s.rateiCodici[posto] > 0) {
            e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1 WHERE MovCodice = ?").arg(tabella),
                                  {s.rateiCodici[posto]});
            if (!e) return e;
            s.rateiCodici[posto] = 0;
        }
        if (rateo <= 0) return e;
        const qint32 codice = NuovoCodiceTransitorio(tabella, &e);
        if (!e) return e;
        // A unit value of 0 turns the coupon into no units rather than an infinite number.
        const double quote = s.indiceProdotto != 0 ? Arrotonda(rateo / s.indiceProdotto, 3) : 0;
        e = gDbLavoro.Execute(
            QStringLiteral("INSERT INTO main.%1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
                           " MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb,"
                           " MovImporto, MovIndice, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, 'X')")
                .arg(tabella),
            {codice, mandato, gCauRateo, s.dataValutazione, quote, gCodEuro, rateo, gCodEuro, s.indiceProdotto, rateo,
             s.indiceProdotto});
        if (e) s.rateiCodici[posto] = codice;
        return e;
    });
}

void AggiungiFlussoSituazione(StatoSituazione& s)
{
    ++s.flussiNum;
    if (s.flussiNum > s.flussiDim) s.flussiDim = s.flussiNum;
    if (s.flussiImporti.size() < size_t(s.flussiDim) + 1) {
        s.flussiImporti.resize(size_t(s.flussiDim) + 1, 0.0);
        s.flussiGiorni.resize(size_t(s.flussiDim) + 1, 0.0);
    }
}

void RisolviTirSituazione(StatoSituazione& s, const QString& mandato)
{
    const size_t n = size_t(std::max(s.flussiNum, 0));
    const ParametriTir p{mandato, s.segnoTir, TitoloMessaggio(QStringLiteral(" -ERRORE"))};
    s.tirMandato = RisolviTir(std::span<const double>(s.flussiImporti.data() + 1, n),
                              std::span<double>(s.flussiGiorni.data() + 1, n), p)
                       .tasso;
}

void CalcolaSituazione(StatoSituazione& s)
{
    s.situazionePronta = false;
    if (s.saltaElaborazione) return;
    const int chiusiPrima =
        InteroDaValore(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("ChiusiPrima")));

    const size_t righeExpo = size_t(s.righeProdottiExpo.size());
    s.espImportiLista2.assign(righeExpo, 0.0);
    s.espImportiLista3.assign(righeExpo, 0.0);
    s.espImportiPeriodici.assign(righeExpo, 0.0);
    s.flussiNum = 0;
    s.flussiDim = 0;

    if (s.cliente == 0) return fine(s);
    if (s.ganci.inizioAttesa) s.ganci.inizioAttesa();
    VerificaLibroPrezzi();  // a valuation: another copy's prices are seen from here
    s.totaleSituazione = s.totaleSaldoIniziale = s.switchLordo = s.switchNetto = s.tirMandato = 0;

    if (!InTransazione(AmbitoTransazione::SoloLavoro, []() { return gDbLavoro.Execute(kSqlSvuota); })) {
        mostraErrore(QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return fine(s);
    }
    const QString tabella = TabellaTransitoria(s.tabella);
    if (tabella.isEmpty()) return fine(s);
    gTabTransitorio = tabella;

    rateiTitoli(s, tabella);

    const QString sql = sqlPassata(tabella);
    QSqlQuery& passata = Workspace::predefinito().preparata(sql);
    // A statement whose preparation failed once (a table made later) is prepared again.
    if (!passata.exec() && passata.prepare(sql)) passata.exec();
    if (!passata.isActive() || !passata.next()) {
        passata.finish();
        return fine(s);
    }
    // One insert for every row, prepared for this valuation.
    QSqlQuery inserisci(Workspace::predefinito().connessione());
    if (!inserisci.prepare(kSqlInserisci)) {
        passata.finish();
        mostraErrore(inserisci.lastError().text(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO TEMPORANEO"));
        return fine(s);
    }
    s.situazionePronta = true;

    std::vector<RigaMovimentiFinti> righe;
    MandatoInValutazione m;
    const bool esporta = s.esportaSaldiAttivo == QLatin1String("S");
    do {
        const QString mandato = passata.value(0).toString().trimmed();
        if (!m.iniziato || mandato != m.mandato) {
            if (m.iniziato) chiudiMandato(s, m, chiusiPrima, righe);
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
            s.indiceProdotto = ValoreIndiceAllaData(m.prodotto, s.dataValutazione);
        }
        const int data = InteroDaValore(passata.value(1));
        const double importo = ValoreNumerico(passata.value(2));
        const double quoteMov = ValoreNumerico(passata.value(3));
        const double netto = importo - ValoreNumerico(passata.value(4)) - ValoreNumerico(passata.value(5));
        const QString movTipo = passata.value(6).toString().trimmed();
        const QString causale = passata.value(7).toString().trimmed();
        const QString segno = passata.value(8).toString().trimmed();
        const QString tipo = passata.value(9).toString().trimmed().toUpper();

        if (data < s.dataInizioEffettiva) s.dataInizioEffettiva = data;
        m.ultimaData = data;
        m.causalePenultima = m.causaleUltima;
        m.causaleUltima = causale;
        m.gruppo = passata.value(15).toString().left(1);
        m.moneta = passata.value(13).toString().trimmed();

        const bool piu = segno == QLatin1String("+"), meno = segno == QLatin1String("-");
        if (tipo != QLatin1String("X")) {
            if (piu) {
                m.quote += quoteMov;
                m.quoteAcquistate += quoteMov;
            } else if (meno) {
                m.quote -= quoteMov;
            }
        }
        if (movTipo == QLatin1String("S")) m.saldoIniziale += importo;
        const double scelto = s.lordo ? importo : netto;
        if (tipo == QLatin1String("X")) {
            if (piu) m.rettifiche += scelto;
            if (meno) m.rettifiche -= scelto;
        }
        if (m.primaData == 0) m.primaData = data;
        const double giorno = double(data - m.primaData + 1);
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
                s.switchLordo += importo;
                s.switchNetto += netto;
            }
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
    passata.finish();
    chiudiMandato(s, m, chiusiPrima, righe);
    s.flussiNum = 0;

    // An unexpected failure of the writes leaves the table as it was emptied.
    scriviRighe(inserisci, righe);

    s.inAggiornamento = false;
    if (s.ganci.riempiGriglia) s.ganci.riempiGriglia();
    if (esporta && s.rendimentoMedioDaCalcolare) {
        if (s.ganci.calcolaRendimentoMedio) s.ganci.calcolaRendimentoMedio();
        s.rendimentoMedioDaCalcolare = false;
    }
    fine(s);
}
