/*
 * Measures one client's mandates, product groups and whole portfolio, either testing them against
 * their bands (the control) or loading their stored targets (the setting). analizza resets the
 * caller's state and runs a MotoreAnalisi: the first pass turns sorted movements into mandate rows
 * and portfolio totals, the second needs those totals for weights and sums the groups, then come
 * the group and portfolio rows. Rows stay in memory until scrivi stores them in one transaction.
 * All rates share s.flussi, whose "not computable" state belongs to the last solve and must be
 * read before the next one.
 */
#include "personalisation/AnalisiPersonalizzazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "clients/Causali.h"
#include "clients/ClienteCorrente.h"
#include "clients/TipiElenco.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "personalisation/Obiettivi.h"
#include "personalisation/TabelleInMemoria.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr qint32 kBianco = 16777215;
constexpr int kTipoElencoPersonalizzazione = 4;

// Every group's colour: a few rows, read once for all the analyses.
const QString kSqlColoriGruppi =
    QStringLiteral("SELECT ColGruppo, ColRgb FROM dati.ColoriGrp WHERE typeof(ColGruppo) = 'text' ORDER BY ColGruppo");

// The order is a contract with RigaAnalisiPersonalizzazione::valori(), which lists its values by
// position. A new column must be added in both places and counted in kNumCampiAnalisi.
const QString kCampiAnalisi = QStringLiteral(
    "WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, WkPesoInvEff, WkSaldo, WkDifferenza,"
    " WkDiffPerc, WkTirx, WkPercPrfMin, WkPercPrfMax, WkAdegua, WkPesoSaldo, WkPercAlcMin, WkPercAlcMax,"
    " WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup, WkColore, WkSfondo, WkvarSaldMin, WkvarSaldMax");
constexpr int kNumCampiAnalisi = 25;

const QString kSqlCancellaScostamenti = QStringLiteral("DELETE FROM main.ChkVarSaldi WHERE Cliente = ?");
// The text stops at the column list; the rows and their width of kNumCampiScostamento are handed
// to InserisciRighe, and scrivi lists the values in this same order.
const QString kSqlScostamenti = QStringLiteral(
    "INSERT INTO main.ChkVarSaldi (Cliente, nome, Mandato, ProdCod, ProdDes, Saldo, SaldoPerc, SaldoTirx, SaldoTot)");
constexpr int kNumCampiScostamento = 9;

// Bound by position in scrivi: first one flag for each kind of breach, then the six portfolio
// figures, last the client code for the WHERE.
const QString kSqlRigaCliente = QStringLiteral(
    "UPDATE main.CliCkPersCli SET CliOut0 = ?, CliOut1 = ?, CliOut2 = ?, CliOut3 = ?, CliOut4 = ?, CliCheck = 'C',"
    " CliInvestito = ?, CliSaldo = ?, CliDifferenza = ?, CliDiffPerc = ?, CliPercPrfMin = ?, CliPercPrfMax = ?"
    " WHERE CliCodice = ?");

// The client's mandates on any holder row, each once, with the movements up to the end day of
// products of a class above "0".
QString sqlSaldoTotale(const QString& condizioneTipo)
{
    // UNION drops the duplicate of a mandate on which the client appears in both roles; with UNION
    // ALL its quotes would count twice. In SQLite CROSS JOIN also keeps the written join order, so
    // the read starts from the client's few mandates. condizioneTipo is glued after the WHERE and
    // must bring its own AND. The final order lets SaldoTotaleCliente detect a new mandate by
    // comparing neighbours.
    return QStringLiteral(
               "SELECT Mandati.ManMandato, Mandati.ManProdotto, IFNULL(Movimenti.MovQuote, 0), TabCausali.Segno"
               " FROM (SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = ?"
               " UNION SELECT CoMandato FROM dati.Cointestatari WHERE CoIntestato = ?) AS Titolari"
               " CROSS JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Titolari.CoMandato"
               " CROSS JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = Movimenti.MovCausale"
               " WHERE Movimenti.MovData <= ? AND TabProdotti.BuoniCattivi > '0'") +
           condizioneTipo + QStringLiteral(" ORDER BY Mandati.ManMandato");
}

// Each comparison counts as 0 or 1: 5 gives 1 - 0 = 1, -5 gives 0 - 1 = -1, and 0 gives 0.
int segnoDi(double v) { return (v > 0) - (v < 0); }
// A group or portfolio rate as stored: at two decimals, or null when not computable.
QVariant tassoMemorizzato(const FlussiPersonalizzazione& f, double tasso)
{
    // The flag read here is the one the last solve left in f, so the rate passed in must come from
    // that same solve.
    return f.nonCalcolabile() ? QVariant() : QVariant(Arrotonda(tasso, 2));
}
bool uguale(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
// The key order of the analysis tables (their keys compare without regard to case).
QString ordine(const QString& chiave) { return chiave.toLower(); }

// One row of an analysis table; a null value is a field the run does not write.
struct RigaAnalisiPersonalizzazione {
    // The upper fields go to the table through valori(). Those declared as QVariant without a
    // value start null and stay so unless a pass sets them.
    QString chiave, gruppo, prodotto, descrizione;
    double versato = 0, investito = 0, saldo = 0, differenza = 0;
    QVariant diffPerc = 0.0;  // null: the figure is a rate that is not computable
    QVariant pesoInvEff, tirx, pesoSaldo, sfondo, varSaldMin, varSaldMax, colore;
    QVariant prfMin, prfMax, adegua, alcMin, alcMax, rendim, varian, varInf, varSup;
    // Of the run only.
    QString gruppoProdotto;  // the product's group of a mandate row
    // Kept unrounded beside the stored tirx, so that each use rounds it once from the full value.
    double tasso = 0;        // the rate of return, unrounded
    int inizioMisura = 0;    // where its measure starts ("Reale")

    QVariantList valori() const
    {
        // Same order as kCampiAnalisi, position by position; a swap of two numbers would be stored
        // without an error.
        return {chiave, gruppo, prodotto, descrizione, versato, investito, pesoInvEff, saldo, differenza, diffPerc, tirx,
                prfMin, prfMax, adegua, pesoSaldo, alcMin, alcMax, rendim, varian, varInf, varSup, colore, sfondo,
                varSaldMin, varSaldMax};
    }
    void obiettivi(const ObiettiviChiave& o)
    {
        // Used by the setting only. The control takes its bounds from LimitiChiave instead and
        // leaves rendim, varian, varInf and varSup null.
        prfMin = o.prfMin;
        prfMax = o.prfMax;
        alcMin = o.alcMin;
        alcMax = o.alcMax;
        rendim = o.rendim;
        varian = o.varian;
        varInf = o.varInf;
        varSup = o.varSup;
        adegua = o.livelloAdegua;
    }
};

// The sums of one group in the order the second pass meets it.
struct GruppoAnalisi {
    // Sums are built from the rounded mandate rows. inizioMisura ends as the earliest start among
    // the group's mandates, from which its band is measured.
    QString codice;
    QString colore;
    double investito = 0, versato = 0, saldo = 0;
    int inizioMisura = 0;
};

// Collected in the second pass for mandates inside their band and written by scrivi. perc is the
// unrounded percentage, tirx the rate at two decimals.
struct ScostamentoSaldo {
    QString mandato, prodotto, descrizione;
    double saldo = 0, perc = 0, tirx = 0;
};

// The current client of the shared routines that read it (the first movement dates), set for
// the run and put back after it.
class ClienteDellAnalisi {
public:
    // The old client is saved in the initialiser list, before the body overwrites the global. The
    // destructor restores it on each way out of analizza.
    explicit ClienteDellAnalisi(qint32 c) : m_prima(gCodCliente) { gCodCliente = c; }
    ~ClienteDellAnalisi() { gCodCliente = m_prima; }

private:
    qint32 m_prima;
};

// One object serves one analysis: its lists are filled and not cleared, so a second esegui() would
// add to the first's rows. Totals, counters and outcome go straight into the caller's state
// through the reference s.
class MotoreAnalisi {
public:
    explicit MotoreAnalisi(StatoAnalisiPersonalizzazione& s)
        : s(s), controllo(s.variante == VarianteAnalisi::Controllo), netto(s.sceltaNettoLordo.startsWith(QLatin1Char('N'))),
          medio(s.rendimento && !s.reale)
    {
        // "Reale" has a meaning only together with the rate of return, so the option is the two
        // flags combined. The remaining limits are copied as they are, and CaricaLimiti receives
        // them for each key of the control.
        opzioni.rendimento = s.rendimento;
        opzioni.conAdeguamento = s.conAdeguamento;
        opzioni.reale = s.rendimento && s.reale;
        opzioni.scostamentoSaldo = s.scostamentoSaldo;
        opzioni.varMin = s.scostVarMin;
        opzioni.varMax = s.scostVarMax;
        opzioni.saldoMin = s.scostSaldoMin;
        opzioni.saldoMax = s.scostSaldoMax;
        opzioni.fine = s.finePeriodo;
    }

    // The order is fixed: weights need the first pass's totals, and group rows need the second
    // pass's sums. A client without mandate rows skips the calculation but still reaches scrivi,
    // which clears the rows of the previous run.
    void esegui()
    {
        const QString tabella = TabellaTransitoria(s.tabellaMovimenti);
        if (tabella.isEmpty()) return errore(ErroreTabellaTransitoria(s.tabellaMovimenti));
        VerificaLibroPrezzi();
        if (!primoPassaggio(tabella)) return;
        if (!mandati.empty()) {
            secondoPassaggio();
            righeGruppi(tabella);
            rigaPortafoglio();
        }
        if (!scrivi()) return;
        if (controllo) chiusuraControllo();
        else s.fine = FineAnalisiPersonalizzazione::Completata;
    }

private:
    StatoAnalisiPersonalizzazione& s;
    const bool controllo;
    const bool netto;
    const bool medio;  // the figure is the rate of return
    OpzioniLimiti opzioni;
    std::map<QString, RigaAnalisiPersonalizzazione> mandati;  // by key order
    std::vector<RigaAnalisiPersonalizzazione> altre;          // groups and "   z"
    std::vector<GruppoAnalisi> gruppi;
    MovimentiGruppiPersonalizzazione movimentiGruppi;  // the group rates' rows, read once
    std::vector<ScostamentoSaldo> scostamenti;
    bool interrotta = false;   // a level could not be stored
    bool saldoTotaleOk = true;
    double saldoTotale = 0;
    QVariant figuraPortafoglio = 0.0;  // as its row stores it
    double prfMinPortafoglio = 0, prfMaxPortafoglio = 0;

    void errore(const EsitoDb& e)
    {
        // Sets error and outcome together, so a caller that tests s.fine finds the matching text
        // in s.errore.
        s.errore = e;
        s.fine = FineAnalisiPersonalizzazione::ErroreDatabase;
    }

    // The figure of a group or portfolio row of the control: its rate in the "Medio" mode (none
    // when the last solve found no rate), else the percentage p.
    std::optional<double> figura(double tasso, double p) const
    {
        if (!medio) return p;
        if (s.flussi.nonCalcolabile()) return std::nullopt;
        return tasso;
    }

    double percentuale(double saldo, double investito, double versato) const
    {
        // The gain is measured from the invested sum whichever divisor is chosen. With balance
        // 1100, invested 1000 and paid in 2000 the result is 10 for "I" and 5 otherwise. The
        // absolute value keeps the sign of the gain when the base is negative, and a zero base
        // gives 0.
        const double base = s.divisorePercAss == QLatin1String("I") ? investito : versato;
        return base == 0 ? 0 : (saldo - investito) * 100 / std::fabs(base);
    }
    // A share in percent: 250 of 1000 gives 25. A total of zero gives 0 instead of a division by
    // zero.
    double pesoSu(double v, double totale) const { return totale == 0 ? 0 : Arrotonda(v * 100 / totale, 2); }

    // ---- First pass: one row per mandate ----
    struct MandatoInCorso {
        // The running sums of the mandate being read. rettifica is money, not quotes, and is added
        // to the balance only when the mandate is closed.
        QString codice, prodotto, descrizione, gruppo;
        double valoreUnitario = 0;
        int primaData = 0;
        double quote = 0, rettifica = 0;
        SommeMandatoPersonalizzazione somme;
    };

    // Returns false only after a database error, already recorded. No movements at all is a
    // success that leaves mandati empty, which esegui tests.
    bool primoPassaggio(const QString& tabella)
    {
        // Every movement of the table group by group, read straight on the engine once for both
        // passes over it: the mandate rows take the products of a class above "0", the group
        // rates those of a group with a TabGruppi row, whatever the class. The rows come by
        // mandate, date and code, and each mandate's product is looked up once (a join would
        // look it up for every row); the mandates then go in the order of their product's
        // group, which keeps the order of a read sorted by group, mandate, date and code.
        struct Letta {
            // causale points into the causali table read below, so that table has to live as long
            // as these rows are used.
            QByteArray codice;
            int data;
            double lordo, quote, netto;
            const CausaliInMemoria::Voce* causale;
        };
        struct ProdottoMandato {
            // A half-open range: rows da up to but not including a. With da 3 and a 5 the mandate
            // owns rows 3 and 4.
            size_t da = 0, a = 0;  // its rows in lette
            bool trovato = false, buono = false, conGruppo = false, gruppoNullo = true;
            QString prodotto, descrizione, gruppo;
            QByteArray chiaveGruppo;
        };
        std::vector<Letta> lette;
        std::vector<ProdottoMandato> perMandato;
        CausaliInMemoria causali;
        EsitoDb letto = causali.leggi();
        // A movement of a causal that is not in the table takes no part; nor does one without a
        // mandate, which no mandate joins.
        auto aggiungi = [&](Letta&& r) {
            // Compares with the last row stored only, so the rows of one mandate must arrive next
            // to each other. Codes that differ in case alone count as the same mandate.
            if (perMandato.empty() || ConfrontaNocase(lette.back().codice, r.codice) != 0) {
                perMandato.emplace_back();
                perMandato.back().da = lette.size();
            }
            lette.push_back(std::move(r));
            perMandato.back().a = lette.size();
        };
        const QString campi = QStringLiteral(
                                  "SELECT M.MovMandato, M.MovData, IFNULL(M.MovImporto, 0), IFNULL(M.MovQuote, 0),"
                                  " IFNULL(M.MovSpese, 0), IFNULL(M.MovCommissioni, 0), M.MovCausale, M.MovCodice FROM main.") +
                              tabella + QStringLiteral(" AS M");
        // The rows as the table holds them, put in the order of mandate (without regard to
        // case), date and code here, as the engine would sort them, when every key is of its
        // usual kind (a text mandate, a whole or decimal day or none, an integer code);
        // otherwise the engine sorts them.
        bool ordinate = false;
        if (letto) {
            struct Chiave {
                // While reading this is an index into corse; before the sort it is replaced by the
                // mandate's rank, so comparing two rows costs an integer comparison instead of a
                // text one.
                size_t mandato;  // its run of rows of one mandate, then that mandate's place
                // Kept apart from the day because a row without a date must sort before the dated
                // ones, as SQLite places nulls first.
                bool conData;
                double giorno;
                qint64 numero;
                Letta riga;
            };
            std::vector<Chiave> chiavi;
            // One entry for each stretch of equal neighbouring codes. A mandate whose rows lie
            // scattered has several entries, which the ranks below bring together.
            std::vector<QByteArray> corse;  // the mandate of each run of rows, as read
            bool comuni = true;
            LetturaDiretta& q = Workspace::predefinito().lettura(campi);
            letto = q.esegui();
            // The read stops at the first row with an unusual key. What was gathered so far is
            // then dropped and the engine is asked to sort instead.
            while (letto && comuni && q.next()) {
                const CausaliInMemoria::Voce* c = q.nullo(6) ? nullptr : causali.trova(q.byte(6));
                if (!c || q.nullo(0)) continue;
                const bool conData = !q.nullo(1);
                // SQLite sorts mixed storage types by type first, which the comparison below does
                // not imitate, so each kept row must have the usual ones. The bound on the day is
                // there because a double holds integers exactly up to 2^53; beyond it two
                // different days could compare as equal.
                comuni = q.testoMemorizzato(0) && q.interoMemorizzato(7) && (!conData || q.numeroMemorizzato(1)) &&
                         (!q.interoMemorizzato(1) || std::llabs(q.intero64(1)) < (1LL << 53));
                const QByteArrayView codice = q.byte(0);
                if (corse.empty() || corse.back() != codice) corse.push_back(codice.toByteArray());
                // The day is kept twice: as a double for sorting, so decimals count, and as an
                // integer in the row. Net is the amount less expenses and commissions: 1000 - 10 -
                // 5 = 985.
                chiavi.push_back({corse.size() - 1, conData, q.reale(1), q.intero64(7),
                                  {corse.back(), q.intero(1), q.reale(2), q.reale(3), q.reale(2) - q.reale(4) - q.reale(5), c}});
            }
            if (letto) letto = q.esito();
            q.finish();
            if (letto && comuni) {
                // The mandates are few: they are put in order once, and the rows by their place.
                std::vector<size_t> ordine(corse.size()), posto(corse.size());
                for (size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
                std::sort(ordine.begin(), ordine.end(),
                          [&](size_t x, size_t y) { return ConfrontaNocase(corse[x], corse[y]) < 0; });
                // Codes equal but for case share the rank of the first of them: sorted as A1, a1,
                // B2 they get ranks 0, 0 and 2, so their rows mix by date as one mandate's would.
                for (size_t i = 0; i < ordine.size(); ++i)
                    posto[ordine[i]] = i > 0 && ConfrontaNocase(corse[ordine[i - 1]], corse[ordine[i]]) == 0
                                           ? posto[ordine[i - 1]]
                                           : i;
                for (Chiave& k : chiavi) k.mandato = posto[k.mandato];
                // The sort is not stable, so the movement code is the last key and settles the
                // order of rows of the same mandate and day.
                std::sort(chiavi.begin(), chiavi.end(), [](const Chiave& x, const Chiave& y) {
                    if (x.mandato != y.mandato) return x.mandato < y.mandato;
                    if (x.conData != y.conData) return !x.conData;
                    if (x.giorno != y.giorno) return x.giorno < y.giorno;
                    return x.numero < y.numero;
                });
                for (Chiave& k : chiavi) aggiungi(std::move(k.riga));
                ordinate = true;
            }
        }
        // Reached when a key was unusual. The quick way adds to lette only after its sort, so
        // nothing is there yet and no row can be taken twice.
        if (letto && !ordinate) {
            LetturaDiretta& q = Workspace::predefinito().lettura(campi + QStringLiteral(" ORDER BY M.MovMandato, M.MovData, M.MovCodice"));
            letto = q.esegui();
            if (letto) {
                while (q.next()) {
                    const CausaliInMemoria::Voce* c = q.nullo(6) ? nullptr : causali.trova(q.byte(6));
                    if (!c || q.nullo(0)) continue;
                    aggiungi({q.byte(0).toByteArray(), q.intero(1), q.reale(2), q.reale(3), q.reale(2) - q.reale(4) - q.reale(5), c});
                }
                letto = q.esito();
            }
            q.finish();
        }
        // The LEFT JOIN keeps a product whose group has no row in TabGruppi; only its conGruppo
        // flag is then false. The class test is returned as a column, not used as a filter,
        // because the group rates need products of the other classes too.
        LetturaDiretta& p = Workspace::predefinito().lettura(QStringLiteral(
            "SELECT TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Gruppo, TabProdotti.BuoniCattivi > '0',"
            " TabGruppi.GrpCodice IS NOT NULL FROM dati.Mandati AS Mandati"
            " CROSS JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
            " LEFT JOIN dati.TabGruppi AS TabGruppi ON TabGruppi.GrpCodice = TabProdotti.Gruppo"
            " WHERE Mandati.ManMandato = ?"));
        // The query runs once per mandate with the code of its first row. A mandate or product
        // that is missing leaves trovato false, and its rows are passed over further down.
        for (ProdottoMandato& m : perMandato) {
            if (!letto) break;
            letto = p.esegui({QString::fromUtf8(lette[m.da].codice)});
            if (letto && p.next()) {
                m.trovato = true;
                m.prodotto = p.testo(0);
                m.descrizione = p.testo(1);
                m.gruppoNullo = p.nullo(2);
                m.gruppo = p.testo(2);
                m.chiaveGruppo = p.byte(2).toByteArray();
                m.buono = p.intero(3) == 1;
                m.conGruppo = p.intero(4) == 1;
            }
            if (letto) letto = p.esito();
            p.finish();
        }
        // All the reads above share letto, and each is skipped once one has failed, so this single
        // exit reports the first error.
        if (!letto) {
            errore(letto);
            return false;
        }
        // The group as the engine orders it: no group first, then without regard to case.
        std::stable_sort(perMandato.begin(), perMandato.end(), [](const ProdottoMandato& x, const ProdottoMandato& y) {
            // A stable sort is needed: mandates of the same group must keep the order in which
            // they were read, and this comparison says nothing about them.
            if (x.gruppoNullo != y.gruppoNullo) return x.gruppoNullo;
            return !x.gruppoNullo && ConfrontaNocase(x.chiaveGruppo, y.chiaveGruppo) < 0;
        });
        struct Riga {
            QString mandato;
            int data;
            double lordo, quote, netto;
            QString causale;
            char segno, tipo;
            QString prodotto, descrizione, gruppo;
        };
        std::vector<Riga> righe;
        std::vector<RigaFlussoPersonalizzazione> righeGruppi;
        {
            // A mandate's texts repeat on each of its rows, a causal's on many: made once each.
            const QByteArray* codiceLetto = nullptr;
            QString mandato, causale;
            const CausaliInMemoria::Voce* ultimaCausale = nullptr;
            for (const ProdottoMandato& m : perMandato) {
                // The two conditions are independent: a mandate's rows may go to the mandate list,
                // to the group list or to both.
                if (!m.trovato || (!m.buono && !m.conGruppo)) continue;
                for (size_t i = m.da; i < m.a; ++i) {
                    const Letta& r = lette[i];
                    // The comparison is exact, so a change of case alone makes a new text and each
                    // row keeps the spelling it was read with.
                    if (!codiceLetto || r.codice != *codiceLetto) {
                        codiceLetto = &r.codice;
                        mandato = QString::fromUtf8(r.codice);
                    }
                    const CausaliInMemoria::Voce* c = r.causale;
                    if (c != ultimaCausale) {
                        ultimaCausale = c;
                        causale = QString::fromUtf8(c->codice);
                    }
                    // The two lists take the figures in different orders: gross, quotes, net here,
                    // and gross, net, quotes for the groups. All are doubles, so a swap would
                    // compile.
                    if (m.buono)
                        righe.push_back({mandato, r.data, r.lordo, r.quote, r.netto, causale, c->segno, c->tipo,
                                         m.prodotto, m.descrizione, m.gruppo});
                    if (m.conGruppo)
                        righeGruppi.push_back({mandato, r.data, r.lordo, r.netto, r.quote, c->segno, c->tipo, m.prodotto, m.gruppo});
                }
            }
        }
        movimentiGruppi.imposta(tabella, std::move(righeGruppi));
        if (righe.empty()) return true;
        // Assumed new as soon as there are movements; obiettiviImpostazione takes it back at the
        // first key with stored targets.
        if (!controllo) s.impostazioneNuova = true;

        MandatoInCorso m;
        bool aperto = false;
        // A change of code closes the mandate in progress and opens the next; the last one has no
        // successor and is closed after the loop. This relies on each mandate's rows being
        // adjacent.
        for (const Riga& r : righe) {
            if (aperto && !uguale(r.mandato, m.codice)) chiudiMandato(m);
            if (!aperto || !uguale(r.mandato, m.codice)) {
                aperto = true;
                m = MandatoInCorso{};
                m.codice = r.mandato;
                m.prodotto = r.prodotto;
                m.descrizione = r.descrizione;
                m.gruppo = r.gruppo;
                // The mandate is valued with its product's unit value at the end of the period,
                // whatever the dates of its movements.
                m.valoreUnitario = ValoreIndiceAllaData(r.prodotto, s.finePeriodo);
                m.primaData = r.data;
                // The flows are shared by all mandates. They can be emptied here because
                // chiudiMandato has already solved the previous mandate's rate.
                s.flussi.svuota();
            }
            const double importo = netto ? r.netto : r.lordo;
            // The two adjustment causals change only the money balance: continue keeps them out of
            // quotes, sums and flows.
            if (uguale(r.causale, gCauPlus)) {
                m.rettifica += importo;
                continue;
            }
            if (uguale(r.causale, gCauMinus)) {
                m.rettifica -= importo;
                continue;
            }
            if (r.segno == '+') m.quote += r.quote;
            else if (r.segno == '-') m.quote -= r.quote;
            const LatoMovimento lato = LatoCausale(r.segno, true);
            // conta adds the movement to the sums and tells whether it is also a flow for the
            // rate. Money in is positive and money out negative. Days count from 1 at the first
            // movement: one made 30 days later falls on day 31.
            if (m.somme.conta(lato, r.tipo, r.lordo, r.netto, false))
                s.flussi.aggiungi(lato == LatoMovimento::Entrata ? importo : -importo, double(r.data - m.primaData + 1));
        }
        if (aperto) chiudiMandato(m);
        return true;
    }

    // Turns the finished sums into a row, adds it to the portfolio totals and solves its rate
    // while s.flussi still holds this mandate's flows.
    void chiudiMandato(const MandatoInCorso& m)
    {
        // Rounding removes the dust left by adding and subtracting doubles: 0.1 + 0.2 - 0.3 is not
        // exactly 0, yet a mandate sold out this way must count as empty.
        const double quote = Arrotonda(m.quote, 3);
        if (quote <= 0 && m.rettifica <= 0) return;  // no row, nothing in the totals
        RigaAnalisiPersonalizzazione r;
        r.chiave = m.codice;
        r.gruppo = m.gruppo;
        r.gruppoProdotto = m.gruppo;
        r.prodotto = m.prodotto;
        r.descrizione = m.descrizione;
        r.investito = Arrotonda(m.somme.investito(netto), 2);
        r.versato = Arrotonda(controllo ? m.somme.versatoControllo(netto) : m.somme.versatoImpostazione(netto), 2);
        // Unit value times quotes converted to euro, plus the adjustments: 10 x 100 euro quotes
        // with an adjustment of -50 make 950. The adjustment can thus give a balance to a mandate
        // without quotes.
        r.saldo = Arrotonda(m.valoreUnitario * QuoteInEuro(quote, MonetaProdotto(m.prodotto), s.finePeriodo) + m.rettifica, 2);
        // The totals add the rounded figures, so the portfolio agrees with the sum of the rows
        // stored.
        s.investitoPortafoglio += r.investito;
        s.versatoPortafoglio += r.versato;
        s.saldoPortafoglio += r.saldo;

        if (controllo || s.rendimento) {
            // The sign of the gain is set before the solve. The balance then enters as a negative
            // flow on the last day, as if everything were withdrawn then: 1000 paid in on day 1
            // and worth 1100 closes with -1100. The setting needs this only when it shows rates.
            s.flussi.segno = segnoDi(r.saldo - r.investito);
            s.flussi.aggiungi(-r.saldo, double(s.finePeriodo - m.primaData + 1));
            r.tasso = RisolviTirx(s.flussi, m.codice);
        }
        r.differenza = r.saldo - r.investito;
        // Provisional: the second pass replaces it with the percentage unless the figure wanted is
        // the rate.
        r.diffPerc = Arrotonda(r.tasso, 2);
        // Weights need the totals of all mandates, which are complete only after this pass.
        r.pesoInvEff = 0.0;
        r.pesoSaldo = 0.0;
        r.colore = QStringLiteral("0");
        if (controllo) {
            r.tirx = Arrotonda(r.tasso, 2);
            // A mandate whose first movement falls after the start of the period gets the
            // background for recent ones; one starting on that very day does not.
            r.sfondo = m.primaData > s.inizioPeriodo ? s.coloreSfondoRecenti : kBianco;
            // Only "Reale" measures a band over time: the first-movement look-ups are spared otherwise.
            r.inizioMisura = opzioni.reale ? std::max(PrimaDataMandato(m.codice), s.inizioPeriodo) : s.inizioPeriodo;
            const LimitiChiave l = CaricaLimiti(s.cliente, m.codice, r.inizioMisura, opzioni);
            r.adegua = l.livelloAdegua;
            r.prfMin = Arrotonda(l.prfMin, 2);
            r.prfMax = Arrotonda(l.prfMax, 2);
            r.alcMin = l.alcMin;
            r.alcMax = l.alcMax;
            r.varSaldMin = s.scostSaldoMin;
            r.varSaldMax = s.scostSaldoMax;
        } else {
            r.obiettivi(obiettiviImpostazione(m.codice));
            // Zero means that no stored setting has been met so far, and the label stays empty.
            if (s.dataUltimaImpostazione > 0)
                s.lbUltData = QStringLiteral("Ultima impostazione:  ") +
                              DaDataOle(s.dataUltimaImpostazione).toString(QStringLiteral("dd/MM/yy"));
        }
        // The lower-case key gives the map the case-blind order of the table's keys; the row
        // itself keeps the code as read.
        mandati[ordine(r.chiave)] = r;
    }

    ObiettiviChiave obiettiviImpostazione(const QString& chiave)
    {
        // Besides loading the targets this updates the run: one key with stored targets is enough
        // to make the setting not new, and the latest of their dates is kept. Mandates, groups and
        // the portfolio all pass through here.
        const ObiettiviChiave o = CaricaObiettivi(s.cliente, chiave);
        if (o.memorizzati) {
            s.impostazioneNuova = false;
            s.dataUltimaImpostazione = std::max(s.dataUltimaImpostazione, o.data);
        }
        return o;
    }

    // ---- Second pass: colours, group sums, weights, figures and tests of the mandates ----
    // Asked for every mandate of every client: the colours are kept across the analyses.
    static QString coloreGruppo(const QString& gruppo)
    {
        // Static, so one object serves all analyses. A null colour and an unknown group both give
        // an empty text, and secondoPassaggio then leaves the row's default "0".
        static TestiInMemoria colori(QByteArrayLiteral("ColoriGrp"), kSqlColoriGruppi,
                                     [](const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); });
        return colori.cerca(gruppo).value_or(QString());
    }

    // Stores the level reached while memorising; false once a store failed (the run stores no more).
    EsitoAdeguamento memorizza(const QString& chiave, double figura, double livello)
    {
        // After a failed store the later calls return a blank result without writing. The run goes
        // on to the end, where chiusuraControllo reports it as interrupted.
        if (interrotta) return {};
        EsitoAdeguamento e = MemorizzaAdeguamento(s.cliente, chiave, figura, livello);
        if (!e.scrittura.ok) interrotta = true;
        return e;
    }

    // The band of a group or whole-portfolio row into the row, its lower bound raised by a level
    // stored while memorising and its level the one to show; true when the figure lies inside.
    // A row without a figure (its rate not computable) stores no level and lies inside.
    bool banda(RigaAnalisiPersonalizzazione& r, std::optional<double> figura, const LimitiChiave& l)
    {
        // The level is stored before the test, so the figure is compared with the raised minimum.
        // Both bounds belong to the band: with 2 to 10, a figure of exactly 2 or 10 is inside.
        double minimo = l.prfMin, livello = l.livelloAdegua;
        if (s.inMemorizzazione && figura) {
            const EsitoAdeguamento e = memorizza(r.chiave, *figura, l.livelloAdegua);
            livello = e.adeguaEsposto;
            if (e.fatto) minimo = e.nuovoMinimo;
        }
        r.prfMin = minimo;
        r.prfMax = l.prfMax;
        r.adegua = livello;
        r.alcMin = l.alcMin;
        r.alcMax = l.alcMax;
        return !figura || !(*figura < minimo || *figura > l.prfMax);
    }

    // Finds the group regardless of case or adds it with the colour and start of the mandate at
    // hand. The reference points into a vector and holds only until the next group is added, so it
    // must not be kept across calls.
    GruppoAnalisi& gruppoDi(const RigaAnalisiPersonalizzazione& r)
    {
        for (GruppoAnalisi& g : gruppi)
            if (uguale(g.codice, r.gruppoProdotto)) return g;
        gruppi.push_back({r.gruppoProdotto, r.colore.toString(), 0, 0, 0, r.inizioMisura});
        return gruppi.back();
    }

    // Needs the final portfolio totals, so it cannot be merged into the first pass. Mandates go by
    // key, and groups therefore appear in the order of their first mandate.
    void secondoPassaggio()
    {
        if (controllo && s.scostamentoSaldo) {
            EsitoDb e;
            saldoTotale = SaldoTotaleCliente(s.cliente, s.finePeriodo, s.tipoElencoSaldo, &e);
            if (!e.ok) {
                // No row is better than a row with a wrong total: told once a batch.
                saldoTotaleOk = false;
                if (!s.saldoTotaleSegnalato) {
                    s.saldoTotaleSegnalato = true;
                    MsgBox(QStringLiteral("SALDO TOTALE DEL CLIENTE ") + QString::number(s.cliente) +
                               QStringLiteral(" NON CALCOLATO: ") + e.errore,
                           MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" - ERRORE")));
                }
            }
        }
        for (auto& [k, r] : mandati) {
            const QString colore = coloreGruppo(r.gruppoProdotto);
            if (!colore.isEmpty()) r.colore = colore;
            GruppoAnalisi& g = gruppoDi(r);
            g.investito += r.investito;
            g.versato += r.versato;
            g.saldo += r.saldo;
            // The group is measured from the earliest start of its mandates, so a later one cannot
            // shorten the period.
            g.inizioMisura = std::min(g.inizioMisura, r.inizioMisura);
            r.pesoInvEff = pesoSu(r.investito, s.investitoPortafoglio);
            const double p = percentuale(r.saldo, r.investito, r.versato);
            const double w = pesoSu(r.saldo, s.saldoPortafoglio);
            r.pesoSaldo = w;
            // The setting shows figures without testing them: bands, breach counts and exposed
            // sums below belong to the control.
            if (!controllo) {
                if (!s.rendimento) r.diffPerc = Arrotonda(p, 2);
                continue;
            }
            if (!medio) r.diffPerc = Arrotonda(p, 2);
            // The figure tested is the one stored, at two decimals, against bounds rounded alike:
            // 4.996 becomes 5.00 and meets a minimum of 5. Group and portfolio rows go through
            // banda with the unrounded figure.
            const double f = r.diffPerc.toDouble();
            double minimo = r.prfMin.toDouble();
            if (s.inMemorizzazione) {
                const LimitiChiave l = CaricaLimiti(s.cliente, r.chiave, r.inizioMisura, opzioni);
                const EsitoAdeguamento e = memorizza(r.chiave, f, l.livelloAdegua);
                if (e.fatto) {
                    // The raised minimum has to replace the old one before the test below, and in
                    // the row as well, so that what is stored explains the outcome.
                    minimo = e.nuovoMinimo;
                    r.prfMin = minimo;
                }
            }
            const double massimo = r.prfMax.toDouble();
            const double alcMin = r.alcMin.toDouble(), alcMax = r.alcMax.toDouble();
            // Weight and figure are counted as separate breaches, so one mandate can add to both
            // counters.
            if (w < alcMin || w > alcMax) ++s.sforamenti[AllocazioneMandato];
            const bool dentro = !(f < minimo || f > massimo);
            if (!dentro) ++s.sforamenti[SforamentoMandato];
            else if (s.scostamentoSaldo && saldoTotaleOk)
                scostamenti.push_back({r.chiave, r.prodotto, r.descrizione, r.saldo, p, Arrotonda(r.tasso, 2)});
            // When the allocation is not exposed, a weight out of range is still counted above but
            // does not by itself keep the row among the exposed ones.
            const bool allocazioneDentro = !s.allocazioneEsposta || (alcMin <= w && w <= alcMax);
            // An "N" before the colour marks a row with nothing to report: "0" becomes "N0". Such
            // rows are still stored and stay in the portfolio totals, but not in the exposed sums.
            if ((s.soloOltreMandati || s.analisiAutomatica) && dentro && allocazioneDentro) {
                r.colore = QStringLiteral("N") + r.colore.toString().trimmed();
            } else {
                s.investitoEsposto += r.investito;
                s.saldoEsposto += r.saldo;
            }
        }
    }

    // ---- Group rows ----
    void righeGruppi(const QString& tabella)
    {
        // Money figures are the sums of the mandates, but the rate is solved afresh from the
        // group's movements, since rates cannot be added or averaged.
        for (const GruppoAnalisi& g : gruppi) {
            RigaAnalisiPersonalizzazione r;
            r.chiave = ChiaveGruppo(g.codice);
            r.gruppo = QStringLiteral(".");
            r.prodotto = g.codice;
            r.descrizione = DescrizioneGruppo(g.codice);
            r.investito = g.investito;
            r.versato = g.versato;
            r.saldo = g.saldo;
            r.differenza = g.saldo - g.investito;
            r.pesoInvEff = pesoSu(g.investito, s.investitoPortafoglio);
            const double w = pesoSu(g.saldo, s.saldoPortafoglio);
            r.pesoSaldo = w;
            r.colore = g.colore;
            const double p = percentuale(g.saldo, g.investito, g.versato);
            OpzioniTirGruppo o;
            o.cliente = s.cliente;
            o.tabella = tabella;
            o.fine = s.finePeriodo;
            o.netto = netto;
            o.altriSegniInUscita = !controllo;
            // Counted in both variants: analizza reads it to learn whether the run produced groups
            // at all.
            ++s.righeGruppo;
            if (!controllo) {
                // The solve is an argument, so it has finished before tassoMemorizzato looks at
                // the state it left in s.flussi.
                r.diffPerc = s.rendimento ? tassoMemorizzato(s.flussi, TirGruppo(s.flussi, g.codice, o, movimentiGruppi))
                                          : QVariant(Arrotonda(p, 2));
                r.obiettivi(obiettiviImpostazione(r.chiave));
                ++s.gruppiEsposti;
                altre.push_back(r);
                continue;
            }
            r.tasso = TirGruppo(s.flussi, g.codice, o, movimentiGruppi);
            r.tirx = tassoMemorizzato(s.flussi, r.tasso);
            // figura reads the same solve's state as the line above, so no other rate may be
            // solved in between. A missing rate is stored as null, not as 0.
            const std::optional<double> f = figura(r.tasso, p);
            r.diffPerc = f ? QVariant(Arrotonda(*f, 2)) : QVariant();
            const LimitiChiave l = CaricaLimiti(s.cliente, r.chiave, g.inizioMisura, opzioni);
            const bool dentro = banda(r, f, l);
            if (w < l.alcMin || w > l.alcMax) ++s.sforamenti[AllocazioneGruppo];
            if (!dentro) ++s.sforamenti[SforamentoGruppo];
            const bool allocazioneDentro = !s.allocazioneEsposta || (l.alcMin <= w && w <= l.alcMax);
            // The same marking as for mandates, except that here only the number of exposed groups
            // is kept, not their sums.
            if ((s.soloOltreMandati || s.analisiAutomatica) && dentro && allocazioneDentro)
                r.colore = QStringLiteral("N") + g.colore.trimmed();
            else
                ++s.gruppiEsposti;
            altre.push_back(r);
        }
    }

    // ---- The whole portfolio ----
    void rigaPortafoglio()
    {
        // The percentage starts from the totals already rounded. This row comes last, after the
        // group rows, and s.flussi is used once more for its own solve.
        RigaAnalisiPersonalizzazione r;
        r.chiave = kChiavePortafoglio;
        r.gruppo = QStringLiteral(".");
        r.prodotto = QStringLiteral(".");
        r.investito = Arrotonda(s.investitoPortafoglio, 2);
        r.versato = Arrotonda(s.versatoPortafoglio, 2);
        r.saldo = Arrotonda(s.saldoPortafoglio, 2);
        const double p = percentuale(r.saldo, r.investito, r.versato);
        if (!controllo) {
            r.descrizione = QStringLiteral("TOTALE");
            r.differenza = r.saldo - r.investito;
            // The whole is its own 100 percent. The control leaves both weights null on this row
            // and tests no allocation for it.
            r.pesoInvEff = 100.0;
            r.pesoSaldo = 100.0;
            r.diffPerc = s.rendimento ? tassoMemorizzato(s.flussi, TirPortafoglio(s.flussi, s.cliente, s.inizioPeriodo,
                                                                                   s.finePeriodo, netto))
                                      : QVariant(Arrotonda(p, 2));
            r.obiettivi(obiettiviImpostazione(r.chiave));
            altre.push_back(r);
            return;
        }
        r.descrizione = QString(15, QLatin1Char(' ')) + QStringLiteral("TOTALE");
        r.differenza = Arrotonda(r.saldo - r.investito, 2);
        // PrimaDataCliente takes no client: it relies on the global that ClienteDellAnalisi has
        // set. The later of first movement and period start is used.
        const int inizioMisura =
            opzioni.reale ? std::max(PrimaDataCliente(kTipoElencoPersonalizzazione), s.inizioPeriodo) : s.inizioPeriodo;
        r.tasso = TirPortafoglio(s.flussi, s.cliente, s.inizioPeriodo, s.finePeriodo, netto);
        r.tirx = tassoMemorizzato(s.flussi, r.tasso);
        const std::optional<double> f = figura(r.tasso, p);
        r.diffPerc = f ? QVariant(Arrotonda(*f, 2)) : QVariant();
        const LimitiChiave l = CaricaLimiti(s.cliente, r.chiave, inizioMisura, opzioni);
        // The client row receives the bounds as loaded, whereas the table row may carry a minimum
        // that banda has raised.
        prfMinPortafoglio = l.prfMin;
        prfMaxPortafoglio = l.prfMax;
        const bool dentro = banda(r, f, l);
        r.colore = QStringLiteral("0");
        if (!dentro) s.sforamenti[SforamentoPortafoglio] = 1;
        if ((s.soloOltreMandati || s.analisiAutomatica) && dentro) r.colore = QStringLiteral("N0");
        // Taken from the row, so the client row gets the same rounded value, or the same null when
        // there is no rate.
        figuraPortafoglio = r.diffPerc;
        altre.push_back(r);
    }

    // ---- The writes: the analysis table, the balance rows and the client row in one go ----
    bool scrivi()
    {
        // Emptying and refilling share one transaction. Each step returns the first failure at
        // once, and the steps after it are not tried.
        const QString tabella = TabellaAnalisi(s.variante);
        const EsitoDb e = InTransazione([&]() -> EsitoDb {
            EsitoDb r = SvuotaTabellaAnalisi(s.variante);
            if (!r.ok) return r;
            std::vector<QVariantList> righe;
            righe.reserve(mandati.size() + altre.size());
            for (const auto& [k, riga] : mandati) righe.push_back(riga.valori());
            for (const RigaAnalisiPersonalizzazione& riga : altre) righe.push_back(riga.valori());
            // Mandates are inserted first, then groups and the portfolio; on equal keys OR REPLACE
            // lets the later row win.
            r = gDbLavoro.InserisciRighe(QStringLiteral("INSERT OR REPLACE INTO main.") + tabella + QStringLiteral(" (") + kCampiAnalisi +
                                   QStringLiteral(")"),
                               kNumCampiAnalisi, righe);
            // The setting stops here; the balance rows and the client row are written by the
            // control only.
            if (!r.ok || !controllo) return r;
            if (s.scostamentoSaldo) {
                // The client's old rows go even when the new list is empty, otherwise those of an
                // earlier run would remain.
                r = gDbLavoro.ExecutePreparata(kSqlCancellaScostamenti, {s.cliente});
                if (!r.ok) return r;
                righe.clear();
                for (const ScostamentoSaldo& x : scostamenti)
                    righe.push_back({s.cliente, s.nomeCliente, x.mandato, x.prodotto, x.descrizione, x.saldo, x.perc, x.tirx,
                                     saldoTotale});
                r = gDbLavoro.InserisciRighe(kSqlScostamenti, kNumCampiScostamento, righe);
                if (!r.ok) return r;
            }
            QVariantList v;
            // The kind of breach is a position: character k of tipoControllo stands for counter k.
            // Counters 0, 2, 0 with a text starting "ABC" give a blank, "B" and a blank. The
            // number of kinds must match the flags in kSqlRigaCliente.
            for (int k = 0; k < kTipiSforamento; ++k)
                v << (s.sforamenti[size_t(k)] != 0 ? s.tipoControllo.mid(k, 1) : QStringLiteral(" "));
            const double investito = Arrotonda(s.investitoPortafoglio, 2), saldo = Arrotonda(s.saldoPortafoglio, 2);
            v << investito << saldo << Arrotonda(saldo - investito, 2) << figuraPortafoglio
              << prfMinPortafoglio << prfMaxPortafoglio << s.cliente;
            return gDbLavoro.ExecutePreparata(kSqlRigaCliente, v);
        });
        if (!e.ok) {
            errore(e);
            return false;
        }
        return true;
    }

    // The tests go by priority: a failed store wins, then the cases with nothing to display, and
    // only a run to be shown fills the totals grid.
    void chiusuraControllo()
    {
        if (interrotta) {
            s.fine = FineAnalisiPersonalizzazione::Interrotta;
            return;
        }
        const bool sforato = std::any_of(s.sforamenti.begin(), s.sforamenti.end(), [](int n) { return n != 0; });
        // An automatic analysis ends here whatever it found. Otherwise the client is passed over
        // only if no counter is set and just the clients in breach are wanted.
        if (s.analisiAutomatica || (!sforato && s.soloOltreClienti)) {
            s.fine = FineAnalisiPersonalizzazione::FinitaPrima;
            return;
        }
        // Fills columns 1, 3, 4 and 5 of a totals row. Invested 1000 and balance 1050 give a
        // difference of 50 and 5 percent; with nothing invested the percentage is a fixed text,
        // which avoids the division.
        auto riga = [](std::array<QString, 6>& g, double investito, double saldo) {
            g[1] = FormattaImporto(investito);
            g[3] = FormattaImporto(saldo);
            g[4] = FormattaImporto(saldo - investito);
            g[5] = investito == 0 ? QStringLiteral("0.0%")
                                  : FormattaNumero((saldo - investito) / investito * 100, QStringLiteral("#0.0")) +
                                        QStringLiteral("%");
        };
        // Row 0 holds the mandates left exposed by the second pass, row 1 the whole portfolio.
        riga(s.gridTot[0], s.investitoEsposto, s.saldoEsposto);
        riga(s.gridTot[1], s.investitoPortafoglio, s.saldoPortafoglio);
        s.fine = s.saldoPortafoglio <= 0 ? FineAnalisiPersonalizzazione::SaldoAZero : FineAnalisiPersonalizzazione::Completata;
    }
};

// Common entry of both variants, with s.variante already set. It clears the results of the
// previous run, because the engine adds to the totals and counters it finds.
void analizza(StatoAnalisiPersonalizzazione& s)
{
    // Set before the client is tested, so code 0 returns with this outcome and the tables are left
    // alone.
    s.fine = FineAnalisiPersonalizzazione::NessunCliente;
    s.errore = EsitoDb{};
    s.sforamenti.fill(0);
    s.saldoPortafoglio = s.investitoPortafoglio = s.versatoPortafoglio = 0;
    s.investitoEsposto = s.saldoEsposto = 0;
    s.gridTot = {};
    s.righeGruppo = 0;
    if (s.variante == VarianteAnalisi::Controllo) s.gruppiEsposti = 0;
    s.lbUltData.clear();
    s.dataUltimaImpostazione = 0;
    if (s.cliente == 0) return;
    // In an automatic batch the flag survives from one client to the next, which keeps the message
    // about the total from being repeated.
    if (!s.analisiAutomatica) s.saldoTotaleSegnalato = false;
    ClienteDellAnalisi cliente(s.cliente);
    // Saved before the reset below: if the last count was 4 and this run meets no group, 4 is put
    // back.
    const int gruppiPrima = s.gruppiEsposti;
    if (s.variante == VarianteAnalisi::Impostazione) s.gruppiEsposti = 0;
    MotoreAnalisi(s).esegui();
    // The setting keeps its group count from the last run that found movements.
    if (s.variante == VarianteAnalisi::Impostazione && s.righeGruppo == 0) s.gruppiEsposti = gruppiPrima;
}

} // namespace

// Each variant has a table of its own, so a control does not erase the rows of a setting.
QString TabellaAnalisi(VarianteAnalisi variante)
{
    return variante == VarianteAnalisi::Controllo ? QStringLiteral("WWkPersCli") : QStringLiteral("WkPersPortafoglio");
}

// Empties the variant's table for all clients: the table holds a single analysis at a time.
EsitoDb SvuotaTabellaAnalisi(VarianteAnalisi variante)
{
    return gDbLavoro.ExecutePreparata(QStringLiteral("DELETE FROM main.") + TabellaAnalisi(variante));
}

void AnalizzaControllo(StatoAnalisiPersonalizzazione& s)
{
    s.variante = VarianteAnalisi::Controllo;
    analizza(s);
}

void AnalizzaImpostazione(StatoAnalisiPersonalizzazione& s)
{
    s.variante = VarianteAnalisi::Impostazione;
    analizza(s);
}

// Values the client's mandates at the given day. Failure also returns 0, so a caller that must
// tell it from an empty balance has to pass esito.
double SaldoTotaleCliente(qint32 cliente, int fine, int tipoElenco, EsitoDb* esito)
{
    if (esito) *esito = EsitoDb{};
    // The three values follow the placeholders of sqlSaldoTotale: the client in each of the two
    // roles, then the end day. Values for the type condition have to come after them, as its text
    // does.
    QVariantList valori{cliente, cliente, fine};
    // The list type is checked against the size of gTipoEC, so an index out of range does not read
    // past the array.
    const QString insieme = tipoElenco >= 0 && tipoElenco < int(gTipoEC.size()) ? gTipoEC[size_t(tipoElenco)] : QString();
    const QString sql = sqlSaldoTotale(CondizioneTipoEC(insieme, QStringLiteral("TabProdotti.Categoria"), valori));
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    LegaValori(q, valori);
    // The prepared query is released on this path too, before the error is handed over.
    auto fallito = [&](const QString& testo) {
        q.finish();
        if (esito) {
            esito->ok = false;
            esito->errore = testo;
        }
        return 0.0;
    };
    if (!q.exec()) return fallito(q.lastError().text());
    struct Quote {
        QString prodotto;
        double quote;
    };
    std::vector<Quote> mandati;
    QString mandato;
    while (q.next()) {
        // A new code opens a new entry. This works because the query is ordered by mandate; its
        // product is taken from the first row.
        if (mandati.empty() || !uguale(q.value(0).toString(), mandato)) {
            mandato = q.value(0).toString();
            mandati.push_back({q.value(1).toString(), 0});
        }
        const QString segno = q.value(3).toString();
        // Only "+" and "-" move the quotes; a row with another sign opens its mandate but adds
        // nothing.
        if (segno == QLatin1String("+")) mandati.back().quote += q.value(2).toDouble();
        else if (segno == QLatin1String("-")) mandati.back().quote -= q.value(2).toDouble();
    }
    // next() returns false both at the end and on an error, so the error has to be asked for
    // before the sums are used.
    if (q.lastError().isValid()) return fallito(q.lastError().text());
    q.finish();
    double totale = 0;
    for (const Quote& m : mandati) {
        // Rounded to three decimals and skipped if not positive, as chiudiMandato does with
        // quotes. No price is looked up for a mandate that is sold out.
        const double quote = Arrotonda(m.quote, 3);
        if (quote <= 0) continue;
        EsitoDb e;
        totale += ValoreInEuroAllaData(m.prodotto, quote, fine, &e);
        // One product that cannot be valued voids the whole total; a partial sum would look like a
        // valid balance.
        if (!e.ok) {
            if (esito) *esito = e;
            return 0;
        }
    }
    return totale;
}

// Turns a stored figure into the one to present, by field name without regard to case. A null rate
// becomes the agreed marker, a difference such as 12.3456 becomes 12.35, and other values, null
// differences included, pass unchanged.
QVariant ValoreFiguraAnalisi(const QString& campo, const QVariant& valore)
{
    const auto e = [&](const char* nome) { return campo.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; };
    if (e("WkDiffPerc") || e("CliDiffPerc")) return valore.isNull() ? QVariant(kTassoNonCalcolabile) : valore;
    if ((e("WkDifferenza") || e("CliDifferenza")) && !valore.isNull()) return Arrotonda(valore.toDouble(), 2);
    return valore;
}
