/*
 * Builds the situation grid in memory: rows, total figures, pie sectors and legends.
 * RiempiGrigliaSituazione reads the valued mandates sorted by group, category and mandate, writes
 * a header, mandate rows and a subtotal per category, and keeps the category sums. The totals
 * section then gathers those sums by total letter, and adds a grand total row when there is more
 * than one letter. A layout of two-digit column codes decides which cells exist, so a percentage
 * or rate without its column is not computed during the fill; CompletaFigureTotali supplies it
 * afterwards. TirAggregato uses the flow fields of the shared StatoSituazione as its work area, so
 * each call overwrites them.
 */
#include "situation/GrigliaSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "clients/Layout.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Transitorio.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Database.h"
#include "situation/CalcoloTir.h"
#include "situation/ValutazioneSituazione.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// One column kind of the grid; its index in kCodici is the code that a layout stores.
struct CodiceColonna {
    const char* intestazione;
    int larghezza;  // twips; code 01 follows the mandate length
};

// The order is fixed: stored layouts, cellaMandato and the switches of the totals section refer to
// these entries by position, so an entry inserted in the middle would shift the meaning of the
// codes after it.
const CodiceColonna kCodici[kCodiciColonneSituazione] = {
    {"PR", 280},
    {" MANDATO ", 0},
    {" %inves.     PRODOTTO      %saldo", 3540},
    {" VERSAM. LORDI", 1540},
    {" VERSAM. NETTI", 1540},
    {" TRASFERIM. +", 1540},
    {" TRASFERIM. -", 1540},
    {"    PRELIEVI", 1540},
    {"INV. EFFETTIVO", 1540},
    {"   PLUS/MINUS", 1540},
    {"     SALDO", 1540},
    {" QUOTE TOTALI", 1540},
    {" COSTO MED", 1100},
    {"INDICE ATT", 1100},
    {" % ASS", 830},
    {" % TIR", 830},
    {"    CATEGORIA", 2000},
    {"G", 160},
    {"SALDO INIZIALE", 1520},
};

// A separator row is built with this many cells whatever the layout; separatore() then cuts it to
// the columns that exist.
constexpr int kCelleSeparatore = 20;
constexpr int kCampoProdotto = 34;
// Zero-based index of the co-holder mark. In the field of 34 it leaves 32 characters before the
// mark and one after it.
constexpr int kPosizioneMarca = 32;  // character 33
const QString kFormatoQuote = QStringLiteral("#,###,###,##0.000");
const QString kFormatoPercento = QStringLiteral("#0.00");
// Stands in the quote, average cost and price cells of a mandate whose unit value is exactly 1.
const QString kTrattini = QStringLiteral("--");

// Every valued mandate of a class above "0" whose category is in TabCategorie, with its total
// letter, in the order of the grid.
const QString kSqlRighe = QStringLiteral(
    "SELECT F.FinMandato, F.FinProdottoCod, F.FinProdottoDes, F.FinVLordo, F.FinVNetto, F.FinPLordo, F.FinPNetto,"
    " F.FinTLordP, F.FinTNettP, F.FinTLordN, F.FinTNettN, F.FinSaldoI, F.FinEffett, F.FinIndice, F.FinQuote,"
    " F.FinCategoria, F.FinGruppo, F.FinMoneta, F.FinRNetto, F.FinRlordo, C.Totale"
    " FROM main.MovimentiFinti AS F INNER JOIN dati.TabCategorie AS C ON F.FinCategoria = C.Codice"
    " WHERE F.FinBuoniCattivi > '0' ORDER BY F.FinGruppo, F.FinCategoria, F.FinMandato");

// The holder rows of a mandate from client 0 on, in the order of the index ManCli.
const QString kSqlCointestatari = QStringLiteral(
    "SELECT CoCliente, CoIntestato FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente >= 0"
    " ORDER BY CoCliente");

const QString kSqlSegni = QStringLiteral("SELECT ManNote, ManDAS FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlPac = QStringLiteral("SELECT 1 FROM dati.MandatiPac WHERE PacMandato = ? LIMIT 1");
// MIN without GROUP BY gives one row even for a mandate with no movements, holding NULL, so the
// reader must test the value and not just the presence of a row.
const QString kSqlPrimaData = QStringLiteral("SELECT MIN(MovData) FROM dati.Movimenti WHERE MovMandato = ?");
const QString kSqlColore = QStringLiteral("SELECT Colore FROM dati.TabCategorie WHERE Codice = ?");

// The movements of the working table that one category, or one total group, aggregates.
QString sqlTirAggregato(const QString& tabella, bool perLettera)
{
    // The table name is put into the text because a table cannot be a bound parameter, while the
    // category or letter stays bound. The order by mandate and date is required: TirAggregato
    // closes a mandate when its code changes and takes the date of its first row as the start of
    // its day count. A blank total letter becomes '0' here just as in letteraDi, so a letter
    // collected by the grid finds the same categories.
    return QStringLiteral(
               "SELECT T.MovMandato, T.MovData, T.MovImporto, T.MovQuote, T.MovSpese, T.MovCommissioni,"
               " TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice FROM main.%1 AS T"
               " INNER JOIN dati.Mandati AS Mandati ON T.MovMandato = Mandati.ManMandato"
               " INNER JOIN dati.TabCausali AS TabCausali ON T.MovCausale = TabCausali.Codice"
               " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
               " INNER JOIN dati.TabCategorie AS TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria"
               " WHERE TabProdotti.BuoniCattivi > '0' AND %2 = ?"
               " ORDER BY T.MovMandato, T.MovData, T.MovCodice")
        .arg(tabella, perLettera ? QStringLiteral("COALESCE(NULLIF(TRIM(TabCategorie.Totale), ''), '0')")
                                 : QStringLiteral("TabProdotti.Categoria"));
}

// A figure rounded to two decimals without trailing zeros, in the regional notation.
QString senzaZeri(double v) { return TestoDelValore(QVariant(Arrotonda(v, 2))); }
QString destra(const QString& t, int n) { return AllineaADestra(t, n); }
QString importo(double v) { return FormattaImporto(v, 14); }

int segnoDi(double v) { return (v > 0) - (v < 0); }

// A category without a total letter goes under "0". sqlTirAggregato applies the same default, and
// the two must stay alike or a group's rate would cover other categories than its sums.
QString letteraDi(const QVariant& v)
{
    const QString t = TestoDaCampo(v).trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Text that is not an unsigned number gives 0, as toUInt does on failure.
quint32 numeroColore(const QString& testo) { return testo.trimmed().toUInt(); }

// One row of MovimentiFinti with its figures at the valuation date.
struct MandatoGriglia {
    QString mandato, prodotto, descrizione, categoria, gruppo, moneta, lettera;
    double vLordo = 0, vNetto = 0, pLordo = 0, pNetto = 0, tLordP = 0, tNettP = 0, tLordN = 0, tNettN = 0;
    // The last two come from columns with other names: rettifiche from FinRNetto, which is added
    // to the value, and tasso from FinRlordo, which is shown under code 15.
    double saldoI = 0, effett = 0, indice = 0, quote = 0, rettifiche = 0, tasso = 0;
    // Not read from the row: leggiMandato works these out at the valuation date.
    double unitario = 0, saldo = 0, guadagno = 0;
};

// The column numbers follow the SELECT list of kSqlRighe, so a column added or moved there must be
// matched here.
MandatoGriglia leggiMandato(const QSqlQuery& q, const StatoSituazione& s)
{
    MandatoGriglia m;
    m.mandato = q.value(0).toString().trimmed();
    m.prodotto = q.value(1).toString().trimmed();
    m.descrizione = TestoDaCampo(q.value(2));
    // The pointers are in the order of columns 3 to 14 of the query; swapping two of them would
    // swap the figures without any error.
    double* n[] = {&m.vLordo, &m.vNetto, &m.pLordo, &m.pNetto, &m.tLordP, &m.tNettP, &m.tLordN,
                   &m.tNettN, &m.saldoI, &m.effett, &m.indice, &m.quote};
    for (int i = 0; i < 12; ++i) *n[i] = ValoreNumerico(q.value(3 + i));
    m.categoria = q.value(15).toString().trimmed();
    m.gruppo = TestoDaCampo(q.value(16));
    m.moneta = q.value(17).toString().trimmed();
    m.rettifiche = ValoreNumerico(q.value(18));
    m.tasso = ValoreNumerico(q.value(19));
    m.lettera = letteraDi(q.value(20));

    m.unitario = ValoreIndiceAllaData(m.prodotto, s.dataValutazione);
    double valore = Arrotonda(QuoteInEuro(m.quote, m.moneta, s.dataValutazione) * m.unitario, 2);
    // A euro product without a price is carried at what was put in.
    if (MonetaEuro(m.moneta) && m.unitario == 1) valore = m.effett;
    // The adjustments are added after the choice above, so they also count for a product carried
    // at what was put in, whose gain is then just the adjustments. Example: 100 quotes in euro at
    // 10.505 give 1050.50; with adjustments of 20 the balance is 1070.50, and against 1000
    // effectively invested the gain is 70.50.
    m.saldo = Arrotonda(valore + m.rettifiche, 2);
    m.guadagno = m.saldo - m.effett;
    return m;
}

// The product text of a mandate row (field of 34, co-holder mark in character 33, trimmed).
QString testoProdotto(const MandatoGriglia& m, GrigliaSituazioneDati& d)
{
    QString campo = TestoInColonna(m.prodotto + QLatin1Char('-') + m.descrizione, kCampoProdotto);
    // For these products the first movement date replaces the end of the description. 23
    // characters, a blank and the 8 of dd/MM/yy make 32, so the date ends just before the mark; a
    // longer date format would be overwritten by it.
    if (InListaCodici(gProdottiVitariv, m.prodotto)) {
        campo = TestoInColonna(TagliaTesto(campo, 23) + QLatin1Char(' ') + PrimaDataMovimentoMandato(m.mandato),
                               kCampoProdotto);
        d.conProdottiVitariv = true;
    }
    QString resto = campo.mid(kPosizioneMarca + 1);
    // If the mark takes the place of the first half of a surrogate pair, the second half left
    // alone would be invalid text, so a blank replaces it.
    if (!resto.isEmpty() && resto.front().isLowSurrogate()) resto.front() = QLatin1Char(' ');
    // The mark overwrites character 33 instead of being inserted, which keeps the field at 34. The
    // call also clears d.avvisoMarriage when the current client is found among the holders, so it
    // has an effect beyond the text.
    campo = TestoInColonna(TagliaTesto(campo, kPosizioneMarca), kPosizioneMarca) +
            MarcaCointestazione(m.mandato, &d.avvisoMarriage) + resto;
    return campo.trimmed();
}

// The % ASS cell of a mandate or category row: "#0.00" in 7, blank without a base.
QString cellaPercentuale(double guadagno, double investito, double alternativa)
{
    double p = 0;
    if (!PercentualeAssoluta(guadagno, investito, alternativa, &p)) return QString();
    return destra(FormattaNumero(p, kFormatoPercento), 7);
}

// A stored figure of a total row: without trailing zeros in 7, blank when 0.
QString cellaTotale(double v) { return v == 0 ? QString() : destra(senzaZeri(v), 7); }

// The cell of one mandate for one column code, with the numbering of kCodici. n is the running
// number over the whole grid and does not restart with a category; a code outside the table gives
// an empty cell.
QString cellaMandato(int codice, const MandatoGriglia& m, int n, const QString& prodotto,
                     const SegniMandatoSituazione& segni, bool lordo)
{
    // Exactly 1 is read as "no price", whatever the currency; the quotes, the average cost and the
    // price then show dashes.
    const bool unita = m.unitario == 1;
    switch (codice) {
    case 0: return destra(QString::number(n), 2);
    case 1: return m.mandato + segni.segnoNote + segni.segnoDasPac;
    case 2: return prodotto;
    case 3: return importo(m.vLordo);
    case 4: return importo(m.vNetto);
    case 5: return importo(lordo ? m.tLordP : m.tNettP);
    case 6: return importo(lordo ? m.tLordN : m.tNettN);
    case 7: return importo(lordo ? m.pLordo : m.pNetto);
    case 8: return importo(m.effett);
    case 9: return importo(m.guadagno);
    case 10: return importo(m.saldo);
    case 11:
        if (unita) return destra(kTrattini, 10);
        if (m.quote == 0) return destra(QStringLiteral("0"), 10);
        return destra(FormattaNumero(m.quote, kFormatoQuote), 14);
    case 12:
        return unita ? destra(kTrattini, 10) : destra(FormattaNumero(ImportoInValutaBase(m.indice), gFormatoNumeri), 10);
    case 13:
        return unita ? destra(kTrattini, 10)
                     : destra(FormattaNumero(ImportoInValutaBase(m.unitario), gFormatoNumeri), 10);
    case 14: {
        // A gain of exactly 0 leaves the cell blank, so "0.00" appears only for a gain too small
        // to show in two decimals.
        if (m.guadagno == 0) return QString();
        const double v = lordo ? m.vLordo : m.vNetto;
        const double tp = lordo ? m.tLordP : m.tNettP, tn = lordo ? m.tLordN : m.tNettN;
        return cellaPercentuale(m.guadagno, m.effett, BaseVersatoSituazione(v, tp, tn));
    }
    case 15: return Arrotonda(m.tasso, 2) == 0 ? QString() : destra(FormattaNumero(m.tasso, kFormatoPercento), 7);
    case 16: return m.categoria;
    case 17: return m.gruppo;
    case 18: return importo(m.saldoI);
    default: return QString();
    }
}

// Adds the stored figures only. The gain is left out because the totals section derives it from
// the balance and investitoEffettivo, and the latter is not known until SommaGruppoTotale has run.
void sommaCategoria(CategoriaSituazione& c, const MandatoGriglia& m)
{
    c.vLordo += m.vLordo;
    c.vNetto += m.vNetto;
    c.pLordo += m.pLordo;
    c.pNetto += m.pNetto;
    c.tLordP += m.tLordP;
    c.tLordN += m.tLordN;
    c.tNettP += m.tNettP;
    c.tNettN += m.tNettN;
    c.saldoI += m.saldoI;
    c.effett += m.effett;
    c.saldo += m.saldo;
}

// Puts one empty cell per layout column, so that callers can write a cell by its column index.
RigaGrigliaSituazione rigaVuota(const LayoutSituazione& l, TipoRigaSituazione tipo)
{
    RigaGrigliaSituazione r;
    r.tipo = tipo;
    for (int k = 0; k < l.colonne(); ++k) r.celle << QString();
    return r;
}

// The share of a category in percent of the whole, "" as the caller writes it.
double quota(double parte, double totale) { return totale == 0 ? 0 : Arrotonda(parte * 100 / totale, 2); }

// Both percentages are shares of the same total, the balance of the whole situation: with a total
// of 10000, 2000 invested and a balance of 2500 show as 20% and 25%. If the product column is not
// among the columns the row is still added, with empty cells.
RigaGrigliaSituazione rigaSubtotale(const LayoutSituazione& l, const CategoriaSituazione& c, double totale)
{
    RigaGrigliaSituazione r = rigaVuota(l, TipoRigaSituazione::SubtotaleCategoria);
    if (l.colonnaProdotto < l.colonne())
        r.celle[l.colonnaProdotto] = destra(senzaZeri(quota(c.effett, totale)), 7) + QLatin1Char('%') +
                                     QString(16, QLatin1Char(' ')) + destra(senzaZeri(quota(c.saldo, totale)), 8) +
                                     QLatin1Char('%');
    return r;
}

// A separator as the grid holds it: the cells beyond the layout's columns are dropped.
RigaGrigliaSituazione separatore(const LayoutSituazione& l, int modo, int pesoIEoGen)
{
    RigaGrigliaSituazione r = RigaSeparatoreSituazione(l, modo, pesoIEoGen);
    if (r.celle.size() > l.colonne()) r.celle = r.celle.mid(0, l.colonne());
    return r;
}

// Draws one category's sector on its group's pie and sets its legend (g from 1).
void disegnaSpicchioTorta(GrigliaSituazioneDati& d, int g, int gruppi, int posizione, const QString& categoria,
                          double* inizio, double quotaGruppo)
{
    // Groups beyond the number of pies get neither sector nor legend; their rows in the grid are
    // not affected.
    if (g > kTorteSituazione) return;
    d.torta.larghezza = kLarghezzaTorta * std::min(gruppi, kTorteSituazione);
    QString colore = ColoreCategoria(categoria);
    if (colore.trimmed().isEmpty()) colore = kColoreSenzaCategoria;
    SpicchioTortaSituazione sp;
    sp.gruppo = g;
    sp.posizione = posizione;
    sp.categoria = categoria;
    sp.colore = numeroColore(colore);
    sp.inizio = *inizio;
    // Start and end are percentages of the circle, and *inizio carries the end on to the next
    // sector: a start of 10 with a share of 25 ends at 35. The cap keeps rounded shares that add
    // up to slightly more than the whole from running past the limit.
    sp.fine = std::min(*inizio + quotaGruppo, kFineMassimaSpicchio);
    // A sector whose ends agree to 7 decimals has no width and is flagged as not drawn, yet it is
    // stored and can still have its legend entry.
    sp.disegnato = Arrotonda(sp.inizio, 7) != Arrotonda(sp.fine, 7);
    *inizio = sp.fine;
    d.torta.spicchi.push_back(sp);
    // Each pie owns ten legend slots, so group 2 with position 3 uses slot 13. The position is the
    // index among all categories of the grid, not within the group; from 10 on there is no slot,
    // and writing one would land in the next pie's range.
    if (posizione <= 9) {
        EtichettaTortaSituazione& e = d.torta.etichette[size_t((g - 1) * 10 + posizione)];
        e.visibile = true;
        e.categoria = categoria;
        e.percentuale = senzaZeri(quotaGruppo);
        e.colore = sp.colore;
    }
}

} // namespace

// ---- Column codes and layout ----------------------------------------------------------------

QString IntestazioneColonnaSituazione(int codice)
{
    if (codice < 0 || codice >= kCodiciColonneSituazione) return QString();
    return QString::fromLatin1(kCodici[codice].intestazione);
}

// An unknown code gets the hidden width instead of an error, so the columns after it keep their
// positions. The mandate column grows with the longest code: with gLungMaxMandato at 10 it is 10 *
// 110 + 220 = 1320 twips.
int LarghezzaColonnaSituazione(int codice)
{
    if (codice < 0 || codice >= kCodiciColonneSituazione) return kLarghezzaColonnaNascosta;
    if (codice == 1) return gLungMaxMandato * 110 + 220;
    return kCodici[codice].larghezza;
}

// Turns a string of two-digit codes into parallel lists of codes, headings and widths. "000210"
// gives the columns 0, 2 and 10 in that order; the product column then runs from 280 to 280 + 3540
// = 3820 twips.
LayoutSituazione LayoutSituazioneDaCampi(const StatoSituazione& s, const QString& campi, int colonneFisse,
                                         const QString& nome)
{
    LayoutSituazione l;
    l.nome = nome;
    l.campi = campi;
    const QString codici = campi.trimmed();
    const int posizioni = int(codici.size()) / 2;
    const bool saldoIniziale = s.dataInizio > 2 && s.primoMovimentoCliente < s.dataInizio && s.dataValutazione > 2;
    int x = 0;
    for (int k = 0; k < posizioni; ++k) {
        const QString coppia = codici.mid(2 * k, 2);
        // Reading stops at the first pair that is not two digits, and the columns before it stay
        // valid. An odd last character was already dropped by the halving of the length.
        if (!coppia[0].isDigit() || !coppia[1].isDigit()) break;
        const int codice = coppia.toInt();
        QString intestazione = IntestazioneColonnaSituazione(codice);
        int larghezza = LarghezzaColonnaSituazione(codice);
        // The opening balance column is hidden, not removed, when there is no earlier history to
        // show. Its place in the lists remains, so the indexes of the other columns do not depend
        // on the dates.
        if (codice == 18 && !saldoIniziale) {
            intestazione.clear();
            larghezza = kLarghezzaColonnaNascosta;
        }
        if (codice == 0) l.colonnaProgressivo = k;
        // If a layout repeats the code, the first occurrence is the one remembered, for the
        // mandate and the product alike.
        if (codice == 1 && l.colonnaMandato == kColonnaAssente) {
            l.colonnaMandato = k;
            l.sinistraMandato = x;
            l.destraMandato = x + larghezza;
        }
        if (codice == 2 && l.colonnaProdotto == kColonnaAssente) {
            l.colonnaProdotto = k;
            l.sinistraProdotto = x;
            l.destraProdotto = x + larghezza;
        }
        l.codici << codice;
        l.intestazioni << intestazione;
        l.larghezze << larghezza;
        x += larghezza;
    }
    // A stored count that is not below the columns would freeze the whole grid.
    l.colonneFisse = std::clamp(colonneFisse, 0, std::max(0, l.colonne() - 1));
    return l;
}

// The default layout serves when no name is confirmed, when gApertoLayout is not set, or when the
// named layout is not found. The name is passed on in these cases too, so a name in the result
// does not prove that its columns were loaded.
LayoutSituazione ApplicaLayoutSituazione(const StatoSituazione& s)
{
    QString campi = kLayoutSituazionePredefinito;
    int fisse = kColonneFissePredefinite;
    const QString nome = LayoutConfermato(kChiaveLayoutSituazione);
    if (!nome.trimmed().isEmpty() && gApertoLayout) {
        const DefLayout def = LeggiLayout(kChiaveLayoutSituazione, nome);
        if (def.trovato) {
            campi = def.campi;
            fisse = def.colonneFisse;
        }
    }
    // The global receives the count as stored; the limit to the existing columns is applied only
    // in the returned layout.
    gColonneFisse = fisse;
    return LayoutSituazioneDaCampi(s, campi, fisse, nome);
}

// Compares whole pairs only: code 10 is not found in "0102", although the digits 1 and 0 stand
// next to each other there. The result is 0 both for the first column and for a code that is
// absent, so callers cannot tell the two apart.
int PosizioneColonnaLayout(const QString& campi, int codice)
{
    const QString cercato = QStringLiteral("%1").arg(codice, 2, 10, QLatin1Char('0'));
    for (int k = 0; 2 * k + 1 < campi.size(); ++k)
        if (campi.mid(2 * k, 2) == cercato) return k;
    return 0;
}

// ---- Pies -------------------------------------------------------------------------------------

GeometriaTortaSituazione GeometriaTorta(int gruppo)
{
    // Only the first figure depends on the group, counted from 1: each further pie lies
    // kLarghezzaTorta further on.
    return {kLarghezzaTorta * gruppo - 3900, 1150, 1100};
}

std::array<double, 2> AngoliSpicchio(const SpicchioTortaSituazione& sp)
{
    // The old program's 2π/100 as a single-precision constant.
    constexpr double fattore = 0.06283185482025147;
    // Percentages of the circle become negative radians: an end of 25 gives about -1.571, a
    // quarter turn.
    return {-(sp.inizio * fattore), -(sp.fine * fattore)};
}

// ---- Rows -----------------------------------------------------------------------------------

QString RigaGrigliaSituazione::testo() const
{
    QString t;
    for (const QString& c : celle) t += c + QLatin1Char('\t');
    return t;
}

// One character in all four cases, because it is appended to the mandate code right after the note
// sign.
QString SegnoDasPac(bool das, bool pac)
{
    if (das && pac) return QStringLiteral("*");
    if (das) return QStringLiteral("d");
    if (pac) return QStringLiteral("p");
    return QStringLiteral(" ");
}

RigaGrigliaSituazione RigaSeparatoreSituazione(const LayoutSituazione& l, int modo, int pesoIEoGen)
{
    RigaGrigliaSituazione r;
    r.tipo = TipoRigaSituazione::Separatore;
    for (int k = 0; k < kCelleSeparatore; ++k) {
        if (k == l.colonnaProdotto)
            r.celle << QString(35, QLatin1Char('='));
        else if (k == l.colonnaProgressivo)
            r.celle << QString(3, QLatin1Char('='));
        else if (k == l.colonnaMandato && modo == 0)
            r.celle << (pesoIEoGen != 0 ? QStringLiteral("==%saldo=========") : QStringLiteral("===%inv.========="));
        else
            r.celle << QString(17, QLatin1Char('='));
    }
    return r;
}

// The negative transfers are expected with their minus sign. 1000 paid in with +300 and -100 gives
// 1200; with +100 and -300 the net outflow is ignored and the base stays 1000. With nothing paid
// in, the incoming transfers alone are the base.
double BaseVersatoSituazione(double versato, double trasferitoPiu, double trasferitoMeno)
{
    if (versato == 0) return trasferitoPiu;
    const double netti = trasferitoPiu + trasferitoMeno;
    return versato + (netti > 0 ? netti : 0);
}

// Returns false with 0 when there is no base, which lets a caller leave the cell blank instead of
// showing a zero. Dividing by the absolute base keeps the sign of the gain: 70.50 on 1000 or on
// -1000 is 7.05 in both cases.
bool PercentualeAssoluta(double guadagno, double investito, double alternativa, double* percentuale)
{
    const bool suInvestito = gPercAss == QLatin1String("I") && VerificaPercMax(guadagno, investito);
    const double base = suInvestito ? investito : alternativa;
    *percentuale = 0;
    if (base == 0) return false;
    *percentuale = Arrotonda(guadagno * 100 / std::fabs(base), 2);
    return true;
}

// ---- Sums of the totals section ---------------------------------------------------------------

void SommaGruppoTotale(const StatoSituazione& s, GrigliaSituazioneDati& d, int gruppo)
{
    GruppoTotaleSituazione& g = d.gruppi[size_t(gruppo)];
    const QString lettera = g.lettera;
    // The group starts again from zero and keeps only its letter, but d.totali is only added to. A
    // second call for the same group would therefore count its categories twice in the grand
    // figures.
    g = GruppoTotaleSituazione{};
    g.lettera = lettera;
    TotaliSituazione& t = d.totali;
    for (CategoriaSituazione& c : d.categorie) {
        if (c.lettera != lettera) continue;
        g.saldo += c.saldo;
        g.saldoI += c.saldoI;
        g.vNetto += c.vNetto;
        g.vLordo += c.vLordo;
        // Each mode subtracts the withdrawals of the other.
        const double lordo = c.vLordo - c.pNetto + c.tLordP + c.tLordN;
        const double netto = c.vNetto - c.pLordo + c.tNettP + c.tNettN;
        // The grand invested amounts are kept for gross and net alike, whatever the mode of the
        // situation; the figures from here on that depend on s.lordo are taken for one mode only.
        t.investitoLordo += lordo;
        t.investitoNetto += netto;
        t.vLordo += c.vLordo;
        t.vNetto += c.vNetto;
        // The mode's figures.
        const double versato = s.lordo ? c.vLordo : c.vNetto;
        const double piu = s.lordo ? c.tLordP : c.tNettP, meno = s.lordo ? c.tLordN : c.tNettN;
        const double prelievi = s.lordo ? c.pLordo : c.pNetto;
        // Stored back into the category because sezioneTotali needs it for the gain and the
        // percentage of the category row; this is why the sums must run before those rows are
        // written.
        c.investitoEffettivo = s.lordo ? lordo : netto;
        g.investitoEffettivo += c.investitoEffettivo;
        // The net transfers are cut at 0 category by category, not on the group: nets of +100 and
        // -100 in two categories add 100 to the base, not 0.
        g.basePercentuale += versato + (piu + meno > 0 ? piu + meno : 0);
        g.prelievi += prelievi;
        g.trasferitoPiu += piu;
        g.trasferitoMeno += meno;
        t.prelievi += prelievi;
    }
}

namespace {

// The totals section: per group its category rows, its total row, then the grand total row.
void sezioneTotali(StatoSituazione& s, GrigliaSituazioneDati& d)
{
    const LayoutSituazione& l = d.layout;
    const bool lordo = s.lordo;
    const int nGruppi = int(d.lettere.size());
    // The list of groups is completed before the main loop, which holds references into it while
    // it works.
    d.gruppi.clear();
    for (const QString& lettera : d.lettere) {
        GruppoTotaleSituazione g;
        g.lettera = lettera;
        d.gruppi.push_back(g);
    }
    for (int gi = 0; gi < nGruppi; ++gi) {
        if (gi > 0) {
            RigaGrigliaSituazione vuota = rigaVuota(l, TipoRigaSituazione::Vuota);
            // A layout with no columns would leave no cell to write to, so one is added.
            if (vuota.celle.isEmpty()) vuota.celle << QString();
            vuota.celle[0] = QStringLiteral(" ");
            d.righe.push_back(vuota);
        }
        SommaGruppoTotale(s, d, gi);
        GruppoTotaleSituazione& g = d.gruppi[size_t(gi)];
        // Each group has a pie of its own, so the running start goes back to the beginning here.
        double inizio = kInizioTorta;
        for (size_t p = 0; p < d.categorie.size(); ++p) {
            const CategoriaSituazione& c = d.categorie[p];
            if (c.lettera != g.lettera) continue;
            const double guadagno = c.saldo - c.investitoEffettivo;
            // The group's gain is built up here, row by row, and not in SommaGruppoTotale; the
            // group's total row must therefore come after its category rows.
            g.guadagno += guadagno;
            RigaGrigliaSituazione r = rigaVuota(l, TipoRigaSituazione::Categoria);
            r.prodotto = c.categoria;
            // Guards against a layout that holds code 2 twice, which would add the same sector
            // again and move the start of the next one. The sector is drawn while the product cell
            // is filled, so a layout without that column has no pie.
            bool spicchioFatto = false;
            for (int k = 0; k < l.colonne(); ++k) {
                QString& cella = r.celle[k];
                switch (l.codici[k]) {
                case 1:
                    // Two different wholes: with pesoIEoGen set, the balance is weighed against
                    // the whole situation, otherwise the invested amount against that of its own
                    // group. The first shows 0% for an empty whole, the second leaves the cell
                    // blank.
                    if (d.pesoIEoGen != 0)
                        cella = s.totaleSituazione == 0
                                    ? destra(QStringLiteral("0%"), 8)
                                    : destra(FormattaNumero(c.saldo * 100 / s.totaleSituazione, kFormatoPercento), 8) +
                                          QLatin1Char('%');
                    else if (g.investitoEffettivo != 0)
                        cella = destra(FormattaNumero(c.investitoEffettivo * 100 / g.investitoEffettivo,
                                                      kFormatoPercento),
                                       8) +
                                QLatin1Char('%');
                    break;
                case 2: {
                    // A group balance that rounds to 0 at three decimals is treated as none. This
                    // avoids dividing by a tiny remainder; the share is then 0, the percentage is
                    // left out and the sector has no width.
                    const bool conSaldo = Arrotonda(g.saldo, 3) != 0;
                    const double parte = conSaldo ? Arrotonda(c.saldo * 100 / g.saldo, 2) : 0;
                    cella = TestoInColonna(c.categoria, 23) + QLatin1Char(' ');
                    if (conSaldo) cella += destra(senzaZeri(parte), 8) + QLatin1Char('%');
                    if (!spicchioFatto)
                        disegnaSpicchioTorta(d, gi + 1, nGruppi, int(p), c.categoria, &inizio, parte);
                    spicchioFatto = true;
                    break;
                }
                case 3: cella = importo(c.vLordo); break;
                case 4: cella = importo(c.vNetto); break;
                case 5: cella = importo(lordo ? c.tLordP : c.tNettP); break;
                case 6: cella = importo(lordo ? c.tLordN : c.tNettN); break;
                case 7: cella = importo(lordo ? c.pLordo : c.pNetto); break;
                case 8: cella = importo(c.effett); break;
                case 9: cella = importo(guadagno); break;
                case 10: cella = importo(c.saldo); break;
                case 14: {
                    const double v = lordo ? c.vLordo : c.vNetto;
                    const double tp = lordo ? c.tLordP : c.tNettP, tn = lordo ? c.tLordN : c.tNettN;
                    cella = cellaPercentuale(guadagno, c.investitoEffettivo, BaseVersatoSituazione(v, tp, tn));
                    break;
                }
                case 15: cella = cellaTotale(Arrotonda(TirAggregato(s, c.categoria, false), 2)); break;
                case 18: cella = importo(c.saldoI); break;
                default: break;
                }
            }
            d.righe.push_back(r);
        }
        RigaGrigliaSituazione r = rigaVuota(l, TipoRigaSituazione::TotaleGruppo);
        r.prodotto = g.lettera;
        for (int k = 0; k < l.colonne(); ++k) {
            QString& cella = r.celle[k];
            switch (l.codici[k]) {
            case 2:
                cella = nGruppi == 1 ? QStringLiteral("         Totali generali")
                                     : QStringLiteral("      Totali generali (") + g.lettera + QLatin1Char(')');
                break;
            case 3: cella = importo(g.vLordo); break;
            case 4: cella = importo(g.vNetto); break;
            case 5: cella = importo(g.trasferitoPiu); break;
            case 6: cella = importo(g.trasferitoMeno); break;
            case 7: cella = importo(g.prelievi); break;
            case 8: cella = importo(g.investitoEffettivo); break;
            case 9: cella = importo(g.guadagno); break;
            case 10: cella = importo(g.saldo); break;
            case 14:
                // The result is not tested because without a base percAss is 0, and cellaTotale
                // shows 0 as a blank.
                PercentualeAssoluta(g.guadagno, g.investitoEffettivo, g.basePercentuale, &g.percAss);
                g.percAssCalcolata = true;
                cella = cellaTotale(g.percAss);
                break;
            case 15:
                // The flag avoids running the query and the solver again if the column occurs
                // twice, and tells CompletaFigureTotali that the figure is ready.
                if (!g.tirCalcolato) g.tir = Arrotonda(TirAggregato(s, g.lettera, true), 2);
                g.tirCalcolato = true;
                cella = cellaTotale(g.tir);
                break;
            case 18: cella = importo(g.saldoI); break;
            default: break;
            }
        }
        d.righe.push_back(r);
    }

    TotaliSituazione& t = d.totali;
    if (nGruppi == 1) {
        // One group: the grand figures are the group's, though no grand row shows them.
        const GruppoTotaleSituazione& g = d.gruppi.front();
        t.investitoEffettivo = g.investitoEffettivo;
        t.saldo = g.saldo;
        t.basePercentuale = g.basePercentuale;
        t.percAss = g.percAss;
        t.percAssCalcolata = g.percAssCalcolata;
        t.tir = g.tir;
        t.tirCalcolato = g.tirCalcolato;
    }
    if (nGruppi <= 1) return;
    for (const GruppoTotaleSituazione& g : d.gruppi) {
        // These three are still 0 here, since SommaGruppoTotale does not touch them; the amounts
        // paid in and the withdrawals were already added by it, and the transfers while the
        // categories were being closed.
        t.investitoEffettivo += g.investitoEffettivo;
        t.saldo += g.saldo;
        t.basePercentuale += g.basePercentuale;
    }
    d.righe.push_back(separatore(l, 1, d.pesoIEoGen));
    RigaGrigliaSituazione r = rigaVuota(l, TipoRigaSituazione::TotaleGenerale);
    const double guadagno = t.saldo - t.investitoEffettivo;
    for (int k = 0; k < l.colonne(); ++k) {
        QString& cella = r.celle[k];
        switch (l.codici[k]) {
        case 2: cella = QStringLiteral("                     T O T A L I"); break;
        case 3: cella = importo(t.vLordo); break;
        case 4: cella = importo(t.vNetto); break;
        case 5: cella = importo(lordo ? t.tLordP : t.tNettP); break;
        case 6: cella = importo(lordo ? t.tLordN : t.tNettN); break;
        case 7: cella = importo(t.prelievi); break;
        case 8: cella = importo(t.investitoEffettivo); break;
        case 9: cella = importo(guadagno); break;
        case 10: cella = importo(t.saldo); break;
        case 14:
            PercentualeAssoluta(guadagno, t.investitoEffettivo, t.basePercentuale, &t.percAss);
            t.percAssCalcolata = true;
            cella = cellaTotale(t.percAss);
            break;
        case 15:
            // The overall rate is computed afresh from the client's movements of the period,
            // because rates of separate groups cannot be added or averaged into one.
            if (!t.tirCalcolato) t.tir = Arrotonda(TirClientePeriodo(s.dataInizio, s.dataValutazione, 0), 2);
            t.tirCalcolato = true;
            cella = cellaTotale(t.tir);
            break;
        case 18: cella = importo(s.totaleSaldoIniziale); break;
        default: break;
        }
    }
    d.righe.push_back(r);
}

} // namespace

// Resets d at once, so without a client or without rows the caller gets the layout and the weight
// choice but no rows. The loop is a control break on the category: it makes one extra pass with
// fine set after the last row, and only that pass closes the last category.
void RiempiGrigliaSituazione(StatoSituazione& s, const LayoutSituazione& layout, int pesoIEoGen,
                             GrigliaSituazioneDati& d)
{
    d = GrigliaSituazioneDati{};
    d.layout = layout;
    d.pesoIEoGen = pesoIEoGen;
    if (s.cliente == 0) return;

    QSqlQuery q = gDbLavoro.Query(kSqlRighe);
    q.setForwardOnly(true);
    if (!q.isActive() || !q.next()) return;
    d.conRighe = true;
    // Starts as true and is cleared by MarcaCointestazione as soon as the current client has a
    // holder row of his own on one of the mandates.
    d.avvisoMarriage = true;
    // Emptying the global makes the first mandate read its signs again, even if it is the one that
    // was current before the fill.
    gCodMandato.clear();
    int n = 0;
    QString precedente;
    bool primo = true;
    CategoriaSituazione categoria;
    bool fine = false;
    while (true) {
        MandatoGriglia m;
        if (!fine) m = leggiMandato(q, s);
        // Rows are sorted by group before category, so a category that comes back after a
        // different one opens a new block with its own subtotal and its own entry in d.categorie.
        if (fine || primo || m.categoria != precedente) {
            if (!primo) d.righe.push_back(rigaSubtotale(layout, categoria, s.totaleSituazione));
            if (!fine) {
                RigaGrigliaSituazione h = rigaVuota(layout, TipoRigaSituazione::IntestazioneCategoria);
                h.prodotto = m.categoria;
                if (layout.colonnaProdotto < layout.colonne()) h.celle[layout.colonnaProdotto] = m.categoria;
                d.righe.push_back(h);
            }
            if (!primo) {
                d.categorie.push_back(categoria);
                // The letters are kept in the order in which their categories appear, and that
                // becomes the order of the total groups and of the pies.
                if (!d.lettere.contains(categoria.lettera)) d.lettere << categoria.lettera;
                d.totali.tLordP += categoria.tLordP;
                d.totali.tLordN += categoria.tLordN;
                d.totali.tNettP += categoria.tNettP;
                d.totali.tNettN += categoria.tNettN;
            }
            categoria = CategoriaSituazione{};
            categoria.categoria = m.categoria;
        }
        if (fine) break;
        primo = false;
        precedente = m.categoria;
        ++n;
        categoria.lettera = m.lettera;
        sommaCategoria(categoria, m);
        const QString prodotto = testoProdotto(m, d);
        // The signs are read only when the code changes, so consecutive rows of one mandate share
        // a single look-up.
        if (m.mandato != gCodMandato) {
            gCodMandato = m.mandato;
            d.segni = LeggiSegniMandato(gCodMandato);
        }
        RigaGrigliaSituazione r;
        r.tipo = TipoRigaSituazione::Mandato;
        r.mandato = m.mandato;
        r.prodotto = m.prodotto;
        for (int k = 0; k < layout.colonne(); ++k)
            r.celle << cellaMandato(layout.codici[k], m, n, prodotto, d.segni, s.lordo);
        d.righe.push_back(r);
        if (!q.next()) fine = true;
    }
    // Releases the reading of the mandates before the totals section runs queries of its own.
    q.finish();
    d.righe.push_back(separatore(layout, 0, pesoIEoGen));
    sezioneTotali(s, d);
}

// Call it after the fill: it relies on the gains and sums left there, and computes only what the
// layout had no column for. A single group passes its figures on to the grand totals; with no
// groups nothing is changed.
void CompletaFigureTotali(StatoSituazione& s, GrigliaSituazioneDati& d)
{
    for (GruppoTotaleSituazione& g : d.gruppi) {
        if (!g.percAssCalcolata) {
            PercentualeAssoluta(g.guadagno, g.investitoEffettivo, g.basePercentuale, &g.percAss);
            g.percAssCalcolata = true;
        }
        if (!g.tirCalcolato) {
            g.tir = Arrotonda(TirAggregato(s, g.lettera, true), 2);
            g.tirCalcolato = true;
        }
    }
    TotaliSituazione& t = d.totali;
    if (d.gruppi.size() == 1) {
        t.percAss = d.gruppi.front().percAss;
        t.tir = d.gruppi.front().tir;
        t.percAssCalcolata = t.tirCalcolato = true;
        return;
    }
    if (d.gruppi.empty()) return;
    if (!t.percAssCalcolata) {
        PercentualeAssoluta(t.saldo - t.investitoEffettivo, t.investitoEffettivo, t.basePercentuale, &t.percAss);
        t.percAssCalcolata = true;
    }
    if (!t.tirCalcolato) {
        t.tir = Arrotonda(TirClientePeriodo(s.dataInizio, s.dataValutazione, 0), 2);
        t.tirCalcolato = true;
    }
}

// ---- Look-ups of the fill ---------------------------------------------------------------------

QString ColoreCategoria(const QString& categoria)
{
    // The empty text covers a blank code, a missing category and a failed query alike;
    // disegnaSpicchioTorta then uses the colour for no category.
    if (categoria.trimmed().isEmpty()) return QString();
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlColore);
    q.bindValue(0, categoria.trimmed());
    QString r;
    if (q.exec() && q.next()) r = TestoDaCampo(q.value(0)).trimmed();
    q.finish();
    return r;
}

// The first row that concerns the current client decides, in order of holder. For client 5, the
// rows (3, 5) and (5, 0) give "M", because client 3's row names him and comes first, and the
// notice flag stays as it was. With (5, 0) alone the mark is blank and the flag is cleared; with
// (5, 7) it is "I". A failed query gives a blank.
QString MarcaCointestazione(const QString& mandato, bool* avvisoMarriage)
{
    QString marca = QStringLiteral(" ");
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCointestatari);
    q.bindValue(0, mandato.trimmed());
    if (!q.exec()) return marca;
    while (q.next()) {
        const qint32 cliente = qint32(ValoreNumerico(q.value(0)));
        const qint32 intestato = qint32(ValoreNumerico(q.value(1)));
        if (cliente == gCodCliente) {
            if (avvisoMarriage) *avvisoMarriage = false;
            marca = intestato > 0 ? QStringLiteral("I") : QStringLiteral(" ");
            break;
        }
        if (intestato == gCodCliente) {
            marca = QStringLiteral("M");
            break;
        }
    }
    q.finish();
    return marca;
}

SegniMandatoSituazione LeggiSegniMandato(const QString& mandato)
{
    SegniMandatoSituazione r;
    r.note = QStringLiteral(" ");
    const QString codice = mandato.trimmed();
    bool letto = false;
    // One retry after reopening the held table; a second failure counts as a missing mandate.
    for (int prova = 0; prova < 2 && !letto; ++prova) {
        if (prova > 0) {
            ChiudiMandati();
            ApriMandati();
        }
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlSegni);
        q.bindValue(0, codice);
        if (!q.exec()) continue;
        letto = true;
        if (q.next()) {
            r.trovato = true;
            r.note = TestoDaCampo(q.value(0));
            r.segnoNote = r.note.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("=");
            r.conDas = !TestoDaCampo(q.value(1)).trimmed().isEmpty();
        }
        q.finish();
    }
    // Looked up even when the mandate row was not found, so the mark for conPac does not depend on
    // trovato.
    QSqlQuery& p = Workspace::predefinito().preparata(kSqlPac);
    p.bindValue(0, codice);
    if (p.exec() && p.next()) r.conPac = true;
    p.finish();
    r.segnoDasPac = SegnoDasPac(r.conDas, r.conPac);
    return r;
}

// Returns a single blank when there is no movement or the date is not above 0. Otherwise the text
// has 8 characters, a length testoProdotto counts on.
QString PrimaDataMovimentoMandato(const QString& mandato)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlPrimaData);
    q.bindValue(0, mandato.trimmed());
    int data = 0;
    if (q.exec() && q.next()) data = int(ValoreNumerico(q.value(0)));
    q.finish();
    if (data <= 0) return QStringLiteral(" ");
    return DaDataOle(data).toString(QStringLiteral("dd/MM/yy"));
}

// ---- Aggregated rate of return ----------------------------------------------------------------

double TirAggregato(StatoSituazione& s, const QString& selettore, bool perLettera)
{
    // Cleared before the checks, so that an early return leaves no rate or flows from a previous
    // call behind.
    s.tirMandato = 0;
    s.flussiNum = 0;
    s.segnoTir = 0;
    const QString tabella = TabellaTransitoria(s.tabella);
    if (s.cliente == 0 || tabella.isEmpty()) return 0;
    const QString sql = sqlTirAggregato(tabella, perLettera);
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    q.bindValue(0, selettore.trimmed());
    // A statement prepared before its working table existed is prepared again.
    if (!q.exec() && (!q.prepare(sql) || (q.bindValue(0, selettore.trimmed()), !q.exec()))) return 0;

    // Running figures of the mandate being read. primoFlusso is the number its first flow will
    // have, which allows its flows to be dropped later as a block.
    struct Corrente {
        QString mandato, prodotto;
        int primaData = 0, primoFlusso = 1;
        double quote = 0;
        double vL = 0, vN = 0, pL = 0, pN = 0, tpL = 0, tpN = 0, tmL = 0, tmN = 0;
    } m;
    bool righe = false;
    // Ends a mandate. If quotes remain, their value at the valuation date becomes a last flow with
    // the opposite sign to the payments. Example: 1000 paid in on day 45000 and worth 1100 on day
    // 45365 gives +1000 at day 1 and -1100 at day 45365 - 45000 + 1 = 366.
    auto chiudi = [&]() {
        const double quote = Arrotonda(m.quote, 3);
        if (quote > 0) {
            const double valore = ValoreInEuroAllaData(m.prodotto, quote, s.dataValutazione);
            AggiungiFlussoSituazione(s);
            s.flussiImporti[size_t(s.flussiNum)] = -valore;
            s.flussiGiorni[size_t(s.flussiNum)] = double(s.dataValutazione - m.primaData + 1);
            // Paid in and transfers of the mode, withdrawals of the other.
            const double investito = s.lordo ? m.vL + m.tpL - m.tmL - m.pN : m.vN + m.tpN - m.tmN - m.pL;
            s.segnoTir = segnoDi(valore - investito);
        } else if (!s.chiusi) {
            // Nothing is left of this mandate and closed ones are not wanted, so the count goes
            // back to where it stood before its first flow. With s.chiusi set its flows stay,
            // without a closing value.
            s.flussiNum = m.primoFlusso - 1;
        }
    };
    while (q.next()) {
        const QString mandato = q.value(0).toString().trimmed();
        if (!righe || mandato != m.mandato) {
            if (righe) chiudi();
            m = Corrente{};
            m.mandato = mandato;
            m.prodotto = q.value(8).toString().trimmed();
            m.primaData = int(ValoreNumerico(q.value(1)));
            m.primoFlusso = s.flussiNum + 1;
            righe = true;
        }
        const int data = int(ValoreNumerico(q.value(1)));
        const double lordo = ValoreNumerico(q.value(2));
        // Net is gross less expenses and commissions: 1000 with 10 and 5 gives 985.
        const double netto = lordo - ValoreNumerico(q.value(4)) - ValoreNumerico(q.value(5));
        const double quote = ValoreNumerico(q.value(3));
        const QString segno = q.value(6).toString().trimmed();
        const QString tipo = q.value(7).toString().trimmed().toUpper();
        const bool piu = segno == QLatin1String("+"), meno = segno == QLatin1String("-");
        if (piu) m.quote += quote;
        if (meno) m.quote -= quote;
        // Movements of type R and X change the quotes but move no money, so they affect the
        // closing value without adding a flow.
        const bool flusso = tipo != QLatin1String("R") && tipo != QLatin1String("X");
        const double scelto = s.lordo ? lordo : netto;
        if ((piu || meno) && flusso) {
            AggiungiFlussoSituazione(s);
            s.flussiImporti[size_t(s.flussiNum)] = piu ? scelto : -scelto;
            // Days are counted from the mandate's own first movement, which is day 1, not from a
            // date common to the whole selection.
            s.flussiGiorni[size_t(s.flussiNum)] = double(data - m.primaData + 1);
        }
        const bool trasferimento = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (piu && tipo == QLatin1String("V")) {
            m.vL += lordo;
            m.vN += netto;
        } else if (meno && tipo == QLatin1String("P")) {
            m.pL += lordo;
            m.pN += netto;
        } else if (piu && trasferimento) {
            m.tpL += lordo;
            m.tpN += netto;
        } else if (meno && trasferimento) {
            // Outgoing transfers are summed as they are read here and subtracted in chiudi, unlike
            // the grid's figures, which are added with their sign.
            m.tmL += lordo;
            m.tmN += netto;
        }
    }
    q.finish();
    if (!righe) return 0;
    // The loop closes a mandate only when the next one begins, so the last one must be closed here
    // before the solver runs.
    chiudi();
    RisolviTirSituazione(s, kTirSilenzioso);
    // The flows are used up; with the count at 0 the next user of the shared state does not add to
    // them.
    s.flussiNum = 0;
    return s.tirMandato;
}
