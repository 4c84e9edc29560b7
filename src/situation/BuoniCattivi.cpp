/*
 * Turns the movements held in the work table MovCliBC into class totals, the totals into weighted
 * pyramid levels, and those into the rows a report prints. PreparaMovimentiBuoniCattivi has to run
 * first, because ValutaClassiBuoniCattivi reads that table by its fixed name. RigheBuoniCattivi
 * then works on the totals in memory, and ScriviBuoniCattivi replaces the contents of the table
 * BuoniCattivi. Choose the report name after the rows are built, since building them can untick
 * options that the name depends on.
 */
#include "situation/BuoniCattivi.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Transitorio.h"
#include "market/LibroPrezzi.h"
#include "situation/EstrazioneSituazione.h"
#include "market/Valori.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The working copy's movements of products of a class above "0", each movement once, by class,
// product and date.
const QString kSqlMovimenti = QStringLiteral(
    "SELECT TabProdotti.Codice, TabProdotti.BuoniCattivi, MovCliBC.MovQuote, TabCausali.Segno"
    " FROM main.MovCliBC AS MovCliBC"
    " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = MovCliBC.MovCausale"
    " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = MovCliBC.MovMandato"
    " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
    " WHERE TabProdotti.BuoniCattivi > '0'"
    " ORDER BY TabProdotti.BuoniCattivi, TabProdotti.Codice, MovCliBC.MovData, MovCliBC.MovCodice");
// The split of a class-9 product: the class of each category and its share.
const QString kSqlRipartizione = QStringLiteral(
    "SELECT TabCategorie.BuoniCattivi, TabMultiPartner.MpPercentuale FROM dati.TabMultiPartner AS TabMultiPartner"
    " INNER JOIN dati.TabCategorie AS TabCategorie ON TabCategorie.Codice = TabMultiPartner.MpCategoria"
    " WHERE TabMultiPartner.MpProdotto = ? ORDER BY TabMultiPartner.rowid");
const QString kSqlSvuota = QStringLiteral("DELETE FROM main.BuoniCattivi");

// Indexed by the group number of the first pyramid; index 0 is the blank of a level that has no
// group.
const char* const kFlagGruppi[4] = {" ", "O", "A", "P"};
// Lies far below ordinary percentages, so a group already placed loses every later comparison with
// one still free.
constexpr double kPreso = -9999999;

// Only a single digit counts once blanks are trimmed: " 7 " gives 7, while an empty text, "12" or
// "A" gives 0, which the callers treat as no class.
int classeDi(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.size() != 1 || t.at(0) < QLatin1Char('0') || t.at(0) > QLatin1Char('9')) return 0;
    return t.at(0).unicode() - '0';
}

// Closes one product: its amount into its class, or split.
EsitoDb chiudiProdotto(const QString& prodotto, int classe, double quote, int data, ClassiBuoniCattivi& c)
{
    // Rounding comes before the test so that the residue of adding and subtracting doubles does
    // not keep a closed product alive: 0.0004 units become 0 and the product is skipped without a
    // price look-up.
    quote = Arrotonda(quote, 3);
    if (quote <= 0 || classe < 1) return {};
    EsitoDb e;
    const double importo = ValoreInEuroAllaData(prodotto, quote, data, &e);
    if (!e) return e;
    // Classes 1 to 8 take the whole amount; only class 9 goes on to the split.
    if (classe <= 8) {
        c.c[size_t(classe)] += importo;
        return {};
    }
    QSqlQuery q = gDbOperativo.Query(kSqlRipartizione, {prodotto}, &e);
    if (!e) return e;
    while (q.next()) {
        const int k = classeDi(q.value(0).toString());
        // The share passes through single precision, so 33.3 is used as about 33.299999; the
        // rounding to 3 decimals below absorbs this for ordinary amounts.
        const double quota = double(float(q.value(1).toDouble()));
        // Each part is rounded by itself, so the parts can miss the whole by thousandths: 100
        // split in three shares of 33.333 adds 33.333 three times, 99.999 in all.
        if (k >= 1) c.c[size_t(k)] += Arrotonda(importo * quota / 100, 3);
    }
    // next() returns false both at the end of the rows and on a failed read, so the outcome has to
    // be asked for here.
    return Database::FineLettura(q);
}

// The levels of a pyramid from the base down: each takes the largest weight left, the lower
// group first on a tie; a group taken cannot be taken again.
template <size_t N>
std::array<int, N> livelli(std::array<double, N> pesi, int livelliNum)
{
    // Index livelliNum is the base and 1 the top, so N must exceed livelliNum. Weights 20, 50 and
    // 30 for groups 1 to 3 give level 3 to group 2, level 2 to group 3 and level 1 to group 1.
    std::array<int, N> gruppo{};
    for (int r = livelliNum; r >= 1; --r) {
        double m = pesi[1];
        for (int k = 2; k <= livelliNum; ++k) m = std::max(m, pesi[size_t(k)]);
        for (int k = 1; k <= livelliNum; ++k) {
            // Exact equality is enough because m is a copy of one of these elements; the break
            // keeps a tie from filling one level twice.
            if (pesi[size_t(k)] == m) {
                gruppo[size_t(r)] = k;
                pesi[size_t(k)] = kPreso;
                break;
            }
        }
    }
    return gruppo;
}

double percento(double parte, double totale)
{
    // A zero total gives 0 instead of a division by zero.
    return totale == 0 ? 0 : Arrotonda(parte * 100 / totale, 2);
}

} // namespace

bool PreparaMovimentiBuoniCattivi(const StatoSituazione& s, qint32 cliente, const QVector<qint32>& membri, int oggi)
{
    // Both globals are redirected below. No path returns before they are restored at the end, so a
    // failed copy puts them back too.
    const QString tabellaPrima = gTabTransitorio;
    const qint32 clientePrima = gCodCliente;
    QVector<MembroTransitorioGruppo> altri;
    // The client's own movements already come from s.tabella; listing him here would count them
    // twice.
    for (qint32 m : membri)
        if (m != cliente) altri.append({m, true});
    gTabTransitorio = QStringLiteral("MovCliBC");
    bool ok = GeneraTransitorioGruppo(altri, s.congiunto, s.dataInizio, s.dataValutazione, 0, s.tabella) == 0;
    if (ok) {
        StatoSituazione t;
        t.tabella = gTabTransitorio;
        t.congiunto = s.congiunto;
        t.dataValutazione = s.dataValutazione;
        for (const MembroTransitorioGruppo& m : altri) {
            gCodCliente = t.cliente = m.cliente;
            // A failure leaves the loop but not the function, so the restore below still runs.
            if (!(ok = AggiungiMovimentiSuccessivi(t, oggi))) break;
        }
    }
    gCodCliente = clientePrima;
    gTabTransitorio = tabellaPrima;
    return ok;
}

// Both outputs are reset before anything can fail. After an error halfway, classi holds only the
// products valued so far, so use it only when the result is ok.
EsitoDb ValutaClassiBuoniCattivi(int dataValutazione, ClassiBuoniCattivi* classi, bool* conMovimenti)
{
    *classi = ClassiBuoniCattivi();
    *conMovimenti = false;
    VerificaLibroPrezzi();  // a valuation: another copy's prices are seen from here
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlMovimenti, {}, &e);
    if (!e) return e;
    // The products' units are summed over the read; they are valued after it has ended.
    struct Prodotto {
        QString codice;
        int classe = 0;
        double quote = 0;
    };
    QVector<Prodotto> prodotti;
    while (q.next()) {
        *conMovimenti = true;
        const QString codice = q.value(0).toString();
        // Comparing with the last entry alone is enough because the query sorts by class and then
        // product. Rows A +10, A -4, B +5 give A 6 units and B 5; a different sort order would
        // split a product into several entries.
        if (prodotti.isEmpty() || prodotti.last().codice.compare(codice, Qt::CaseInsensitive) != 0)
            prodotti.append({codice, classeDi(q.value(1).toString()), 0});
        // A movement with any other sign changes no units, yet it still counts as read for
        // conMovimenti.
        const QString segno = q.value(3).toString().trimmed();
        const double quote = q.value(2).isNull() ? 0 : q.value(2).toDouble();
        if (segno == QLatin1String("+")) prodotti.last().quote += quote;
        else if (segno == QLatin1String("-")) prodotti.last().quote -= quote;
    }
    e = Database::FineLettura(q);
    // Releases the statement before the valuations below run queries of their own.
    q.finish();
    if (!e) return e;
    for (const Prodotto& p : prodotti) {
        e = chiudiProdotto(p.codice, p.classe, p.quote, dataValutazione, *classi);
        if (!e) return e;
    }
    return {};
}

// classi is a copy, so overwriting its slots 8 and 9 leaves the caller's totals alone; p is a
// reference, and its unticked options stay so for the caller.
QVector<RigaBuoniCattivi> RigheBuoniCattivi(ClassiBuoniCattivi classi, ParametriBuoniCattivi& p,
                                            const IntestazioneBuoniCattivi& intestazione, int numeroRighe)
{
    auto& c = classi.c;
    // The typed amounts replace what the valuation put in these two slots; they are not added to
    // it.
    c[8] = ValoreNumerico(p.btxt[2].trimmed());
    c[9] = ValoreNumerico(p.btxt[5].trimmed());
    if (c[8] == 0) {
        p.totalizza = false;
        p.dueTotali = false;
    }
    // First pyramid.
    std::array<double, 4> g{0, c[1] + c[2] + (p.totalizza ? c[8] : c[3]), c[4] + c[5] + c[6], c[7]};
    // An unticked group keeps its sum in g but leaves the total. With sums 600, 300 and 100 and
    // group 3 unticked, t1 is 900 and the weights are 66.67, 33.33 and 0.
    double t1 = 0;
    for (int k = 1; k <= 3; ++k)
        if (p.gruppi[size_t(k)]) t1 += g[size_t(k)];
    std::array<double, 4> pk{};
    if (t1 != 0)
        for (int k = 1; k <= 3; ++k)
            if (p.gruppi[size_t(k)]) pk[size_t(k)] = Arrotonda(g[size_t(k)] * 100 / t1, 2);
    std::array<double, 4> pesoLivello{};
    std::array<QString, 4> flgLivello{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    if (t1 > 0) {
        const std::array<int, 4> chi = livelli(pk, 3);
        for (int r = 1; r <= 3; ++r) {
            const int k = chi[size_t(r)];
            // An unticked group still takes a level in the ranking, with weight 0; that level
            // stays blank. In the example above, level 3 shows "O", level 2 "A" and level 1
            // nothing.
            if (k < 1 || !p.gruppi[size_t(k)]) continue;
            pesoLivello[size_t(r)] = pk[size_t(k)];
            flgLivello[size_t(r)] = QLatin1String(kFlagGruppi[k]);
        }
    }
    // Second pyramid.
    const bool ridotto = c[8] > 0 && c[8] < c[3];
    // Class 3 is cut at amount 1 and the rest becomes group 4. With class 3 at 500 and amount 1 at
    // 200, y is 200 and eccesso 300; with amount 1 at 0, or at 500 or more, all 500 stay in y.
    const double y = ridotto ? c[8] : c[3], eccesso = ridotto ? c[3] - c[8] : 0;
    const std::array<double, 5> gp{0, c[1] + c[7], c[2] + y, c[4] + c[5] + c[6], eccesso};
    // Uses class 3 uncut, since y and eccesso add up to it; with all three boxes ticked the four
    // groups therefore sum to t2.
    const double t2 = (p.gruppi[1] ? c[1] + c[2] + c[3] : 0) + (p.gruppi[2] ? c[4] + c[5] + c[6] : 0) +
                      (p.gruppi[3] ? c[7] : 0);
    std::array<double, 5> qn{};
    for (int n = 4; n >= 1; --n) qn[size_t(n)] = percento(gp[size_t(n)], t2);
    std::array<double, 5> pesoLivelloP{};
    std::array<int, 5> gruppoLivelloP{};
    if (t2 > 0) {
        const std::array<int, 5> chi = livelli(qn, 4);
        for (int r = 1; r <= 4; ++r) {
            // This pyramid stores the group's number, not a letter, and a group of weight 0 keeps
            // its level.
            gruppoLivelloP[size_t(r)] = chi[size_t(r)];
            pesoLivelloP[size_t(r)] = chi[size_t(r)] >= 1 ? qn[size_t(chi[size_t(r)])] : 0;
        }
    }

    QVector<RigaBuoniCattivi> righe;
    for (int j = 1; j <= numeroRighe; ++j) {
        RigaBuoniCattivi r;
        r.classi = c;
        r.codici = intestazione.codici;
        // Texts 2 and 5 are missing from the notes because they hold the two amounts read above.
        r.note = {QString(), p.btxt[0].trimmed(), p.btxt[1].trimmed(), p.btxt[3].trimmed(), p.btxt[4].trimmed(),
                  intestazione.note5, intestazione.note6, p.btxt[6].trimmed(), p.btxt[7].trimmed()};
        r.data = intestazione.data;
        r.totalizzato = p.totalizza;
        r.saldoFisso = g[1];
        r.saldoVaria = g[2];
        r.saldoTotale = t1;
        for (int k = 1; k <= 3; ++k) {
            r.peso[size_t(k)] = pesoLivello[size_t(k)];
            r.flg[size_t(k)] = flgLivello[size_t(k)];
        }
        r.flg[0].clear();
        for (int n = 1; n <= 4; ++n) {
            r.pesoP[size_t(n)] = pesoLivelloP[size_t(n)];
            r.flgP[size_t(n)] = gruppoLivelloP[size_t(n)];
            r.totP[size_t(n)] = gp[size_t(n)];
            r.percP[size_t(n)] = qn[size_t(n)];
        }
        r.saldoPiramide = t2;
        r.titTot1 = p.btxt[9].trimmed();
        r.titTot2 = p.btxt[10].trimmed();
        r.importo = ValoreNumerico(p.btxt[8].trimmed());
        // The template's filler: each of the first rows carries one level in its first fields.
        if (numeroRighe > 1) {
            // Only the first field of each kind changes, so row 2 shows level 2 there while fields
            // 2 and 3 are the same on every row. Level 4 of the second pyramid gets no row of its
            // own and stays in pesoP[4].
            if (j <= 3) {
                r.peso[1] = pesoLivello[size_t(j)];
                r.flg[1] = flgLivello[size_t(j)];
                r.pesoP[1] = pesoLivelloP[size_t(j)];
                r.flgP[1] = gruppoLivelloP[size_t(j)];
            }
            if (j == 4) r.peso[1] = 100;
            if (j == 5) r.pesoP[1] = 100;
            // Rows 4 to 6 carry this mark in place of the client codes.
            if (j >= 4) r.codici = QStringLiteral("X");
        }
        righe.append(r);
    }
    return righe;
}

EsitoDb ScriviBuoniCattivi(const QVector<RigaBuoniCattivi>& righe)
{
    // The values are bound by position, so this column order and the order of v below must change
    // together.
    QStringList campi, segni;
    for (int k = 1; k <= 9; ++k) campi << QStringLiteral("ClaClasse%1").arg(k);
    campi << QStringLiteral("ClaCodici");
    for (int k = 1; k <= 8; ++k) campi << QStringLiteral("ClaNote%1").arg(k);
    campi << QStringLiteral("ClaData");
    for (int k = 1; k <= 3; ++k) campi << QStringLiteral("ClaPeso%1").arg(k) << QStringLiteral("ClaFlg%1").arg(k);
    campi << QStringLiteral("ClaTotalizzato") << QStringLiteral("ClaSaldoFisso") << QStringLiteral("ClaSaldoVaria")
          << QStringLiteral("ClaSaldoTotale");
    for (int k = 1; k <= 4; ++k) campi << QStringLiteral("ClaPesoP%1").arg(k) << QStringLiteral("ClaFlgP%1").arg(k);
    campi << QStringLiteral("ClaSaldoPiramide");
    for (int k = 1; k <= 4; ++k) campi << QStringLiteral("ClaTotP%1").arg(k) << QStringLiteral("ClaPercP%1").arg(k);
    campi << QStringLiteral("ClaTitTot1") << QStringLiteral("ClaTitTot2") << QStringLiteral("ClaImporto");
    for (qsizetype i = 0; i < campi.size(); ++i) segni << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO main.BuoniCattivi (%1) VALUES (%2)")
                            .arg(campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
    // Deletion and inserts share one transaction, so that a failed insert does not leave a
    // half-filled table. An empty list of rows just empties the table.
    return InTransazione(AmbitoTransazione::SoloLavoro, [&]() {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuota);
        for (qsizetype i = 0; e && i < righe.size(); ++i) {
            const RigaBuoniCattivi& r = righe.at(i);
            QVariantList v;
            for (int k = 1; k <= 9; ++k) v << r.classi[size_t(k)];
            v << r.codici;
            for (int k = 1; k <= 8; ++k) v << r.note[size_t(k)];
            v << r.data;
            for (int k = 1; k <= 3; ++k) v << r.peso[size_t(k)] << r.flg[size_t(k)];
            v << (r.totalizzato ? 1 : 0) << r.saldoFisso << r.saldoVaria << r.saldoTotale;
            for (int k = 1; k <= 4; ++k) v << r.pesoP[size_t(k)] << r.flgP[size_t(k)];
            v << r.saldoPiramide;
            for (int k = 1; k <= 4; ++k) v << r.totP[size_t(k)] << r.percP[size_t(k)];
            v << r.titTot1 << r.titTot2 << r.importo;
            e = gDbLavoro.Execute(sql, v);
        }
        return e;
    });
}

namespace {
QString senzaEstensione(QString nome)
{
    // Cuts at the first match in any case, with all that follows: "Piramide.rpt" becomes
    // "Piramide", and a name without the extension is unchanged.
    const qsizetype i = nome.indexOf(QStringLiteral(".RPT"), 0, Qt::CaseInsensitive);
    if (i >= 0) nome.truncate(i);
    return nome;
}
} // namespace

int NumeroRighePiramide()
{
    if (ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("GesStampe")).trimmed()) == 0)
        return 1;
    const QString nome = senzaEstensione(NomeFileReport(QStringLiteral("Piramide")));
    const QString proprio = gDirReportOperatore + nome + QStringLiteral(".rep");
    // A template in the operator's own folder takes precedence over the common one.
    const QString modello = QFile::exists(proprio) ? proprio : gDirReport + nome + QStringLiteral(".rep");
    return QFile::exists(modello) ? 6 : 1;
}

QString NomeReportBuoniCattivi(const ParametriBuoniCattivi& p)
{
    // The suffixes are appended in a fixed order. All groups ticked, amount 1 at 1000, amount 2 at
    // 0 and two totals give "2D" after the base name.
    QString nome = senzaEstensione(NomeFileReport(QStringLiteral("BuonCatt")));
    if (!p.gruppi[1] || !p.gruppi[2] || !p.gruppi[3]) nome += QLatin1Char('P');
    const int importi = int(ValoreNumerico(p.btxt[2].trimmed()) > 0) + int(ValoreNumerico(p.btxt[5].trimmed()) > 0);
    if (importi == 2) nome += QLatin1Char('3');
    else if (importi == 1) nome += QLatin1Char('2');
    if (p.dueTotali) nome += QLatin1Char('D');
    // Tests for any value but 0, so a negative amount adds the letter too, unlike the two amounts
    // above, which must be positive.
    if (ValoreNumerico(p.btxt[8].trimmed()) != 0) nome += QLatin1Char('S');
    return nome;
}

QString TitoloBuoniCattivi(int n)
{
    // The number becomes part of the key, and a blank entry counts as missing. Any n other than 1
    // falls back to the second default.
    const QString t = LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("BuoniCattiviTit%1").arg(n)).trimmed();
    if (!t.isEmpty()) return t;
    return n == 1 ? QStringLiteral("OSTRALE") : QStringLiteral("ST. VAL. A SCAD.");
}
