/*
 * Fills the print tables of the account statement, one set each for head, body and footer, from
 * MovimentiFinti and the figures of the grid. RiempiEstrattoConto drives the run: it opens the
 * co-holders, has PreparaEstrattoConto build the lines in memory, writes them, and last refills
 * QMandati. The body has two forms, one line per mandate or one per movement. In the mandate form
 * body and footer share the categories between them, so both must pick the footer's blocks by the
 * same rule.
 */
#include "situation/EstrattoConto.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "mandates/Transitorio.h"
#include "personalisation/Limiti.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "situation/StampeInteressiMandati.h"

#include <QSqlQuery>

namespace {

// The columns are read by position, so this list and the enum below must change together. The
// ORDER BY matters too: posizioneCategoria follows the categories from run to run and relies on
// the rows arriving in that order.
const QString kSqlRighe = QStringLiteral(
    "SELECT FinMandato, FinProdottoCod, FinProdottoDes, FinGruppo, FinCategoria, FinMoneta, FinQuote, FinEffett,"
    " FinRNetto, FinRlordo, FinVLordo, FinVNetto, FinPLordo, FinPNetto, FinTLordP, FinTNettP, FinTLordN, FinTNettN,"
    " FinSaldoI, FinIndice, FinBuoniCattivi FROM main.MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato");
// kClasse must stay last, because the loop that copies a row reads the columns from 0 up to it.
enum {
    kMandato, kProdCod, kProdDes, kGruppo, kCategoria, kMoneta, kQuote, kEffett, kRNetto, kRLordo, kVLordo, kVNetto,
    kPLordo, kPNetto, kTLordP, kTNettP, kTLordN, kTNettN, kSaldoI, kIndice, kClasse
};

// The movements of one mandate, once per movement whatever the number of its holders; the
// working table is one of the program's, never outside text.
const QString kSqlDettaglio = QStringLiteral(
    "SELECT DISTINCT m.MovCodice, m.MovMandato, m.MovTipo, p.Descrizione AS MerDescrizione, c.Tipo,"
    " c.Descrizione AS CauDescrizione, c.Segno, m.MovImporto, m.MovQuote, m.MovData, m.MovIndice, m.MovSpese,"
    " m.MovCommissioni FROM main.%1 AS m INNER JOIN dati.Mandati AS man ON man.ManMandato = m.MovMandato"
    " INNER JOIN dati.Cointestatari AS co ON co.CoMandato = man.ManMandato"
    " INNER JOIN dati.TabCausali AS c ON c.Codice = m.MovCausale"
    " INNER JOIN dati.TabProdotti AS p ON p.Codice = man.ManProdotto WHERE m.MovMandato = ?%2 ORDER BY m.MovData");

const QString kSqlCointestato =
    QStringLiteral("SELECT CoIntestato FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente = ?");
const QString kSqlRagsoc = QStringLiteral("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = ?");
const QString kSqlUtente = QStringLiteral("SELECT ManUId, ManDAS FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlScadenza = QStringLiteral("SELECT ManScadenza FROM dati.Mandati WHERE ManMandato = ?");

const QString kSqlSvuotaQMandati = QStringLiteral("DELETE FROM main.QMandati");
// Only mandates with both a ManContraente and a ManAssicurato text above a blank are taken; a null
// in either fails the comparison and leaves the mandate out.
const QString kSqlRiempiQMandati = QStringLiteral(
    "INSERT INTO main.QMandati (ManMandato, ManContraente, ManAssicurato)"
    " SELECT m.ManMandato, m.ManContraente, m.ManAssicurato FROM dati.Mandati AS m INNER JOIN dati.Cointestatari AS c"
    " ON m.ManMandato = c.CoMandato WHERE c.CoCliente = ? AND m.ManContraente > ' ' AND m.ManAssicurato > ' '");

const QString kFormatoPercento = QStringLiteral("#0.00");

QString campo(int i) { return QStringLiteral("CCampo%1").arg(i); }
QString numero(int i) { return QStringLiteral("CNumero%1").arg(i); }

QString dataLunga(int data) { return DaDataOle(data).toString(QStringLiteral("dd/MM/yyyy")); }
QString dataBreve(int data) { return DaDataOle(data).toString(QStringLiteral("dd/MM/yy")); }

// "#0.00" right-aligned to 7, then "%": "   0,00%" for 0.
QString percento7(double valore) { return AllineaADestra(FormattaNumero(valore, kFormatoPercento), 7) + QLatin1Char('%'); }

// A share of the category in its total group, or "0%" in 8 when the group has nothing.
QString quota7(double parte, double totale)
{
    // With a part of 25 in a total of 200 the result is "  12,50%": five characters padded to 7,
    // then the sign. The zero test keeps an empty group from dividing by zero.
    return totale == 0 ? AllineaADestra(QStringLiteral("0%"), 8) : percento7(parte * 100 / totale);
}
// Here the sign is added before padding, so it counts within the 8 characters.
QString quota8(double parte, double totale)
{
    if (totale == 0) return AllineaADestra(QStringLiteral("0%"), 8);
    return AllineaADestra(FormattaNumero(parte * 100 / totale, kFormatoPercento).trimmed() + QLatin1Char('%'), 8);
}

// A plain text comparison: an empty letter or a digit sorts before "A" and is no block.
bool letteraDiBlocco(const QString& lettera) { return lettera >= QLatin1String("A"); }

// The grid's run of categories a row belongs to. The rows come in the grid's order, so a row of
// the grid (class above "0") continues the current run or opens the next run of its category;
// a category can run twice, under two product groups. Other rows take the current run of their
// category, else its first.
int posizioneCategoria(const GrigliaSituazioneDati& d, const QString& categoria, bool inGriglia, int& corrente)
{
    const int n = int(d.categorie.size());
    // The common case: the row continues the run that the previous grid row was in.
    if (corrente >= 0 && corrente < n && d.categorie[size_t(corrente)].categoria == categoria) return corrente;
    // The search starts after the current run, so a category that returns later finds its second
    // run and not its first. With runs X, Y, X the rows X, Y, X give 0, 1, 2. corrente moves only
    // here, which keeps a row outside the grid from disturbing the sequence.
    if (inGriglia)
        for (int i = corrente + 1; i < n; ++i)
            if (d.categorie[size_t(i)].categoria == categoria) return corrente = i;
    for (int i = 0; i < n; ++i)
        if (d.categorie[size_t(i)].categoria == categoria) return i;
    // The category has no run at all; callers must test for -1 before using the position as an
    // index.
    return -1;
}

const GruppoTotaleSituazione* gruppoDi(const GrigliaSituazioneDati& d, int categoria)
{
    // The index counts from 1, with 0 for no group, hence the subtraction. Callers must expect a
    // null pointer.
    const int indice = IndiceGruppoTotale(d, categoria);
    return indice > 0 && indice <= int(d.gruppi.size()) ? &d.gruppi[size_t(indice - 1)] : nullptr;
}

// The co-holder named on the row of the mandate and the client, read without touching the
// current client.
QString cointestatario(const QString& mandato, qint32 cliente)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCointestato);
    FineQuery fine{q};
    q.bindValue(0, mandato);
    q.bindValue(1, cliente);
    // Each way of finding no name ends in a single blank: no row, a null or non-positive code, or
    // a client that cannot be read.
    if (!q.exec() || !q.next()) return QStringLiteral(" ");
    const qint32 intestato = q.value(0).isNull() ? 0 : q.value(0).toInt();
    if (intestato <= 0) return QStringLiteral(" ");
    QSqlQuery& r = Workspace::predefinito().preparata(kSqlRagsoc);
    FineQuery fineR{r};
    r.bindValue(0, intestato);
    if (!r.exec() || !r.next()) return QStringLiteral(" ");
    return TestoInColonna(TestoDaCampo(r.value(0)), 35);
}

void righeEstratto(StatoSituazione& s, const GrigliaSituazioneDati& d, const OpzioniEstrattoConto& o,
                   const std::vector<QVariantList>& righe, QList<RigaStampa>& corpo)
{
    const qint32 cliente = qint32(ValoreNumerico(o.codice));
    // Without a client code or with the co-holders closed, CCampo1 is not added to the row at all.
    const bool conCointestatari = cliente > 0 && gApertoCointestatari;
    const bool lordo = s.lordo;
    // The first four categories from "A" up are the footer's blocks; a later one is printed
    // here, so that none of its mandates is left out of the print.
    std::vector<bool> blocco(d.categorie.size(), false);
    // Counts only categories that qualify, so those with a lower letter do not use up one of the
    // four places. The footer applies the same test and limit in piede; if the two differed, a
    // category would be printed twice or not at all.
    for (size_t i = 0, n = 0; i < d.categorie.size() && n < 4; ++i)
        if (letteraDiBlocco(d.categorie[i].lettera)) blocco[i] = true, ++n;
    int corrente = -1;
    for (const QVariantList& v : righe) {
        const QString categoria = v[kCategoria].toString();
        // Must run for each row, even one skipped just below, because it advances corrente. Moving
        // the skip ahead of it would lose track of the runs.
        const int pos = posizioneCategoria(d, categoria, v[kClasse].toString() > QLatin1String("0"), corrente);
        // These rows are covered by the footer. A row whose category is unknown (-1) is not
        // skipped and is printed here.
        if (pos >= 0 && blocco[size_t(pos)]) continue;

        RigaStampa r;
        const QString mandato = v[kMandato].toString();
        if (conCointestatari) r << qMakePair(campo(1), QVariant(cointestatario(mandato, cliente)));
        const UtenteMandatoEstratto utente = LeggiUtenteMandato(mandato);

        double indice = 0;
        const double effettivo = v[kEffett].toDouble();
        // Also fills indice, which goes to CNumero6 below.
        const double valore = ValoreRigaSituazione(v[kProdCod].toString(), v[kMoneta].toString(),
                                                   v[kQuote].toDouble(), effettivo, s.dataValutazione, &indice);
        // The balance is the value of the units plus FinRNetto, and the gain is what exceeds the
        // invested amount. With a value of 1080, FinRNetto 20 and 1000 invested, the balance is
        // 1100 and the gain 100.
        const double saldo = valore + v[kRNetto].toDouble();
        const double guadagno = saldo - effettivo;

        // Only products in this list get the first movement date and the expiry date; the others
        // carry a blank and cost no lookup for them.
        const bool vitariv = InListaCodici(gProdottiVitariv, v[kProdCod].toString());
        const double rendimento = v[kRLordo].toDouble();
        double percRiga = 0;
        // The gain is set against the invested amount in both modes; the gross or net choice
        // changes only the paid-in and transferred amounts that make up the base.
        PercentualeAssoluta(guadagno, effettivo,
                            BaseVersatoSituazione(v[lordo ? kVLordo : kVNetto].toDouble(),
                                                  v[lordo ? kTLordP : kTNettP].toDouble(),
                                                  v[lordo ? kTLordN : kTNettN].toDouble()),
                            &percRiga);
        r << qMakePair(campo(2), QVariant(mandato)) << qMakePair(campo(3), v[kProdDes])
          << qMakePair(campo(4), v[kGruppo]) << qMakePair(campo(5), QVariant(categoria))
          << qMakePair(campo(7), v[kProdCod])
          << qMakePair(campo(9), QVariant(rendimento == 0 ? QString() : percento7(rendimento)))
          << qMakePair(campo(10), QVariant(percento7(percRiga)))
          << qMakePair(campo(11), QVariant(DescrizioneGruppo(v[kGruppo].toString())))
          << qMakePair(campo(14), QVariant(vitariv ? PrimaDataMovimentoMandato(mandato) : QStringLiteral(" ")))
          << qMakePair(campo(16), QVariant(utente.das ? QStringLiteral("DAS") : QStringLiteral(" ")))
          << qMakePair(campo(17), QVariant(vitariv ? ScadenzaMandato(mandato) : QStringLiteral(" ")))
          << qMakePair(campo(18), QVariant(utente.utente));

        // Amounts pass through this conversion to the base currency. CNumero14 does not, because
        // it is a percentage, the same one that CCampo9 shows as text.
        auto base = [](double importo) { return QVariant(ImportoInValutaBase(importo)); };
        r << qMakePair(numero(1), base(v[kVLordo].toDouble())) << qMakePair(numero(2), base(v[kVNetto].toDouble()))
          << qMakePair(numero(3), base(v[kIndice].toDouble())) << qMakePair(numero(4), base(saldo))
          << qMakePair(numero(6), base(indice))
          << qMakePair(numero(7), QVariant(v[kQuote].toDouble() + v[kRNetto].toDouble()))
          << qMakePair(numero(8), base(v[kPLordo].toDouble())) << qMakePair(numero(9), base(v[kPNetto].toDouble()))
          << qMakePair(numero(10), base(v[kTLordP].toDouble())) << qMakePair(numero(11), base(v[kTNettP].toDouble()))
          << qMakePair(numero(12), base(v[kTLordN].toDouble())) << qMakePair(numero(13), base(v[kTNettN].toDouble()))
          << qMakePair(numero(14), QVariant(rendimento)) << qMakePair(numero(15), base(v[kRNetto].toDouble()))
          << qMakePair(numero(16), base(effettivo)) << qMakePair(numero(17), base(guadagno))
          << qMakePair(numero(18), base(v[kSaldoI].toDouble()));

        double lettera = 0;
        // The fields set in this branch describe the category and its total group, not the
        // mandate, and are repeated on each printed row of the category. A row without a category
        // lacks them and gets 0 in CNumero5.
        if (pos >= 0) {
            const CategoriaSituazione& c = d.categorie[size_t(pos)];
            lettera = ValoreNumerico(c.lettera);
            // May be null when the category's letter has no total group; the two group totals then
            // become 0 and the shares print as "0%".
            const GruppoTotaleSituazione* g = gruppoDi(d, pos);
            const double gInvestito = g ? g->investitoEffettivo : 0;
            const double gSaldo = g ? g->saldo : 0;
            double percCategoria = 0;
            const bool conBase = PercentualeAssoluta(
                c.saldo - c.investitoEffettivo, c.investitoEffettivo,
                BaseVersatoSituazione(lordo ? c.vLordo : c.vNetto, lordo ? c.tLordP : c.tNettP,
                                      lordo ? c.tLordN : c.tNettN),
                &percCategoria);
            const double tir = Arrotonda(TirAggregato(s, c.categoria, false), 2);
            // Two percentages in one field, each 8 characters wide when it fits: the group's
            // absolute percentage, then its rate, such as "   5,00%   3,25%". The fixed width
            // keeps the two in column, and a figure that was not calculated prints as 0.
            const QString gruppo =
                percento7(g && g->percAssCalcolata ? g->percAss : 0) + percento7(g && g->tirCalcolato ? g->tir : 0);
            r << qMakePair(campo(6), QVariant(quota7(c.investitoEffettivo, gInvestito)))
              << qMakePair(campo(8), QVariant(quota8(c.saldo, gSaldo)))
              << qMakePair(campo(12), QVariant(percento7(conBase ? percCategoria : 0)))
              << qMakePair(campo(13), QVariant(percento7(tir)))
              << qMakePair(campo(15), QVariant(gruppo));
        }
        r << qMakePair(numero(5), QVariant(lettera));
        corpo << r;
    }
}

bool righeDettaglio(const StatoSituazione& s, const OpzioniEstrattoConto& o, const std::vector<QVariantList>& righe,
                    QList<RigaStampa>& corpo, EsitoDb* esito)
{
    // A table name cannot be bound as a parameter, so it is put into the text of the statement.
    // Only a name returned by TabellaTransitoria gets there, and an empty result stops the detail
    // with an error.
    const QString tabella = TabellaTransitoria(s.tabella);
    if (tabella.isEmpty()) {
        *esito = ErroreTabellaTransitoria(s.tabella);
        return false;
    }
    const QString lettera = LetteraTipoMovimento(o.tipoMovimento);
    // The extra condition adds a second placeholder, so valori below must hold the mandate first
    // and the letter second, and the letter only when the condition is present.
    const QString sql = kSqlDettaglio.arg(tabella, lettera.isEmpty() ? QString() : QStringLiteral(" AND c.Tipo = ?"));
    // One query per situation row, so the movements come out grouped by mandate in the order of
    // the situation, and by date within each mandate.
    for (const QVariantList& v : righe) {
        QVariantList valori{v[kMandato].toString()};
        if (!lettera.isEmpty()) valori << lettera;
        EsitoDb e;
        QSqlQuery q = gDbLavoro.Query(sql, valori, &e);
        while (e && q.next()) {
            // The sign belongs to the cause of the movement: 250 with "-" is printed as -250. Any
            // other text, or none, counts as positive. Amount and units take the sign; expenses
            // and commissions are passed as stored.
            const double segno = q.value(6).toString().trimmed() == QLatin1String("-") ? -1 : 1;
            corpo << RigaStampa{
                {campo(1), AllineaADestra(q.value(0).toString().trimmed(), 6)},
                {campo(2), q.value(1)},
                {campo(3), q.value(3)},
                {campo(4), dataBreve(q.value(9).toInt())},
                {campo(5), q.value(5)},
                {campo(7), q.value(2)},
                {numero(1), q.value(7).toDouble() * segno},
                {numero(2), q.value(10)},
                {numero(3), q.value(8).toDouble() * segno},
                {numero(4), q.value(11)},
                {numero(5), q.value(12)},
            };
        }
        // next() returns false both at the end of the rows and on a failed read, so the outcome
        // has to be asked for here.
        if (e) e = Database::FineLettura(q);
        // Lines of earlier mandates stay in corpo, so the caller must go by the outcome and not by
        // whether there are lines.
        if (!e) {
            *esito = e;
            return false;
        }
    }
    return true;
}

RigaStampa piede(const StatoSituazione& s, const GrigliaSituazioneDati& d)
{
    RigaStampa p{{QStringLiteral("PNumero1"), s.switchNetto}, {QStringLiteral("PNumero2"), s.switchLordo}};
    int blocco = 0;
    for (const CategoriaSituazione& c : d.categorie) {
        // Same test as in righeEstratto, which leaves these categories out of the body.
        if (!letteraDiBlocco(c.lettera)) continue;
        if (blocco == 4) break;
        // Block k: its category in PCampo(k+1) and its eight amounts in PNumero(5+8k) onward.
        p << qMakePair(QStringLiteral("PCampo%1").arg(blocco + 1), QVariant(c.categoria));
        // The position in this array decides the field number, so the order is fixed by the
        // report. The first four follow the gross or net choice; the other four are the same in
        // both.
        const double importi[8] = {s.lordo ? c.vLordo : c.vNetto, s.lordo ? c.tLordP : c.tNettP,
                                   s.lordo ? c.tLordN : c.tNettN, s.lordo ? c.pLordo : c.pNetto,
                                   c.effett,                     c.saldo - c.investitoEffettivo,
                                   c.saldo,                      c.saldoI};
        // Block 0 fills PNumero5 to PNumero12 and block 3 fills PNumero29 to PNumero36. With fewer
        // than four categories the remaining fields are not added.
        for (int j = 0; j < 8; ++j)
            p << qMakePair(QStringLiteral("PNumero%1").arg(5 + 8 * blocco + j),
                           QVariant(ImportoInValutaBase(importi[j])));
        ++blocco;
    }
    return p;
}

} // namespace

const QStringList& TipiMovimentoEstratto()
{
    // The position is the index that LetteraTipoMovimento receives, and the first letter is what
    // the detail query compares with the type of the cause. A new entry therefore needs a first
    // letter of its own, equal to the stored type.
    static const QStringList tipi{QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                                  QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"),
                                  QStringLiteral("TRASFERIMENTI")};
    return tipi;
}

QString LetteraTipoMovimento(int indice)
{
    // Index 0, the global choice, and an index out of range both give an empty letter, which the
    // detail query takes as no filter. Index 3 gives "R".
    if (indice <= 0 || indice >= TipiMovimentoEstratto().size()) return QString();
    return TipiMovimentoEstratto().at(indice).left(1);
}

int IndiceGruppoTotale(const GrigliaSituazioneDati& d, int categoria)
{
    if (categoria < 0 || categoria >= int(d.categorie.size())) return 0;
    // indexOf gives -1 for a letter that is not listed, so adding 1 turns that into 0, the same
    // answer as for a category out of range.
    return int(d.lettere.indexOf(d.categorie[size_t(categoria)].lettera)) + 1;
}

QString ScadenzaMandato(const QString& mandato)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlScadenza);
    FineQuery fine{q};
    q.bindValue(0, mandato);
    if (!q.exec() || !q.next()) return QStringLiteral(" ");
    // A null date reads as 0 and so prints as a blank, like a mandate that is not found.
    const int scadenza = q.value(0).toInt();
    return scadenza > 0 ? dataBreve(scadenza) : QStringLiteral(" ");
}

UtenteMandatoEstratto LeggiUtenteMandato(const QString& mandato)
{
    // Each early return hands back the structure with its default values, so a failed lookup does
    // not stop the print.
    UtenteMandatoEstratto u;
    // Opened on demand, and the flag is tested again because the opening can fail.
    if (!gApertoMandati) ApriMandati();
    if (!gApertoMandati) return u;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlUtente);
    FineQuery fine{q};
    q.bindValue(0, mandato);
    if (!q.exec() || !q.next()) return u;
    const QString utente = TestoDaCampo(q.value(0));
    // A blank user leaves the default in place.
    if (!utente.trimmed().isEmpty()) u.utente = utente;
    // Any text other than blanks sets the flag; its content is not looked at.
    u.das = !TestoDaCampo(q.value(1)).trimmed().isEmpty();
    return u;
}

QString NomeReportEstratto(const QString& fileChiave, bool conVitariv, bool inizioPrima)
{
    QString nome = fileChiave;
    // The search is done on an upper-case copy so that the extension is found in any case, and the
    // name itself keeps its letters. "Conto.RPT" with both options gives "ContoPIni.rpt"; the
    // order of the suffixes is part of the report's file name.
    const int rpt = nome.toUpper().indexOf(QLatin1String(".RPT"));
    if (rpt >= 0) nome.truncate(rpt);
    if (conVitariv) nome += QLatin1Char('P');
    if (inizioPrima) nome += QStringLiteral("Ini");
    return nome + QStringLiteral(".rpt");
}

RigheEstrattoConto PreparaEstrattoConto(StatoSituazione& s, GrigliaSituazioneDati d, const OpzioniEstrattoConto& o,
                                        EsitoDb* esito)
{
    // d is received by value, so the figures completed below stay in this copy and the caller's
    // grid data is left as it was.
    RigheEstrattoConto r;
    EsitoDb e;
    // The grand and group figures the fill left out are completed as the grid would show them.
    CompletaFigureTotali(s, d);
    const TotaliSituazione& t = d.totali;
    // Built after the completion above, since TCampo11 and TCampo12 print 0 for figures still
    // marked as not calculated. TNumero6 and TNumero8 have their sign turned, unlike the other
    // amounts.
    r.testa = {
        {QStringLiteral("TCampo1"), o.codice},
        {QStringLiteral("TCampo2"), o.nome},
        {QStringLiteral("TCampo3"), dataLunga(s.dataInizioEffettiva)},
        {QStringLiteral("TCampo4"), dataLunga(s.dataFineEffettiva)},
        {QStringLiteral("TCampo5"), s.lordo ? QStringLiteral("L") : QStringLiteral("N")},
        {QStringLiteral("TCampo6"), o.rendimento ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("TCampo7"), o.note ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("TCampo8"), o.percAssoluta ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("TCampo9"), o.dettaglio ? 1 : 0},
        {QStringLiteral("TCampo10"), o.dataVisita > 0 ? dataLunga(o.dataVisita) : QStringLiteral(" ")},
        {QStringLiteral("TCampo11"), percento7(t.percAssCalcolata ? t.percAss : 0)},
        {QStringLiteral("TCampo12"), percento7(t.tirCalcolato ? t.tir : 0)},
        {QStringLiteral("TCampo13"), dataBreve(s.dataUltimiIndici != 0 ? s.dataUltimiIndici : s.dataValutazioneProposta)},
        {QStringLiteral("TCampo14"), o.rischio},
        {QStringLiteral("TCampo15"), o.dataRischio > 0 ? dataLunga(o.dataRischio) : QString()},
        {QStringLiteral("TNumero1"), ImportoInValutaBase(t.vLordo)},
        {QStringLiteral("TNumero2"), ImportoInValutaBase(t.vNetto)},
        {QStringLiteral("TNumero3"), ImportoInValutaBase(t.prelievi)},
        {QStringLiteral("TNumero4"), ImportoInValutaBase(s.totaleSituazione)},
        {QStringLiteral("TNumero5"), ImportoInValutaBase(t.tLordP)},
        {QStringLiteral("TNumero6"), ImportoInValutaBase(-t.tLordN)},
        {QStringLiteral("TNumero7"), ImportoInValutaBase(t.tNettP)},
        {QStringLiteral("TNumero8"), ImportoInValutaBase(-t.tNettN)},
        {QStringLiteral("TNumero9"), ImportoInValutaBase(t.investitoLordo)},
        {QStringLiteral("TNumero10"), ImportoInValutaBase(t.investitoNetto)},
    };

    // The rows are copied into memory first, so this reading is over before the body runs its own
    // queries for each mandate.
    std::vector<QVariantList> righe;
    QSqlQuery q = gDbLavoro.Query(kSqlRighe, {}, &e);
    while (e && q.next()) {
        QVariantList v;
        for (int i = 0; i <= kClasse; ++i) v << q.value(i);
        righe.push_back(v);
    }
    if (e) e = Database::FineLettura(q);
    // Kept apart from the size of the body, so that the caller can tell an empty situation from
    // one whose rows gave no body line.
    r.righeSituazione = int(righe.size());
    if (e && !righe.empty()) {
        if (o.dettaglio)
            righeDettaglio(s, o, righe, r.corpo, &e);
        else
            righeEstratto(s, d, o, righe, r.corpo);
    }
    // The footer is built only after a clean reading; on an error the caller gets the outcome and
    // must not print the partial lines.
    if (e) r.piede = piede(s, d);
    if (esito) *esito = e;
    return r;
}

EsitoEstrattoConto RiempiEstrattoConto(StatoSituazione& s, const GrigliaSituazioneDati& d,
                                       const OpzioniEstrattoConto& o)
{
    // Leaves before anything is opened, so the print tables keep their previous content.
    if (d.righe.empty()) return EsitoEstrattoConto::Niente;
    // The co-holders are looked up through the shared handle (Retry/Cancel when it cannot open).
    ApriCointestatari();
    EsitoDb e;
    const RigheEstrattoConto righe = PreparaEstrattoConto(s, d, o, &e);
    if (!e) {
        // Stays at 3 after this failure; it returns to 0 only once the print tables have been
        // written.
        gNumErrore = 3;
        MsgBox(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA") + QLatin1Char('\n') + e.errore,
               MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        // From the opening above onward, each way out has to close the co-holders.
        ChiudiCointestatari();
        return EsitoEstrattoConto::Errore;
    }
    if (righe.righeSituazione == 0) {
        ChiudiCointestatari();
        // The tables are left empty, as a print of nothing.
        return RiempiTabelleStampaDaSelect({QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"),
                                            QStringLiteral("PrtPiede")},
                                           {})
                   ? EsitoEstrattoConto::Niente
                   : EsitoEstrattoConto::Errore;
    }
    const bool scritte = RiempiTabelleStampa(righe.testa, righe.corpo, righe.piede);
    // Closed before the result is tested, so success and failure both pass through it. It cannot
    // move ahead of PreparaEstrattoConto, which looks the names up.
    ChiudiCointestatari();
    if (!scritte) return EsitoEstrattoConto::Errore;
    gNumErrore = 0;
    // There were situation rows but no body line, as when no movement is of the chosen type. The
    // print tables are already written at this point, while QMandati is not refilled.
    if (righe.corpo.isEmpty()) return EsitoEstrattoConto::NessunMovimento;
    const EsitoDb q = RiempiQMandati(qint32(ValoreNumerico(o.codice)));
    if (!q) {
        MsgBox(q.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio());
        return EsitoEstrattoConto::Errore;
    }
    return EsitoEstrattoConto::Pronto;
}

EsitoDb RiempiQMandati(qint32 cliente)
{
    // Emptying and filling share one transaction, so the table is not left empty when the fill
    // fails. A client code of 0 or less only empties it, and that counts as success.
    return InTransazione([&]() {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuotaQMandati);
        if (e && cliente > 0) e = gDbLavoro.Execute(kSqlRiempiQMandati, {cliente});
        return e;
    });
}
