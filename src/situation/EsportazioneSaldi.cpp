/*
 * Builds the text lines of the balance export, parted by semicolons, and the settings that name
 * its file. CaricaSaldiProdotto must run first: it returns the balances and leaves in the state
 * the opening total that the weights divide by. RigheRendimentoMedio then lays out client, totals,
 * products, categories, flow series and weeks, padding with filler lines because sections are
 * meant to start at fixed line numbers. The last two sections refill the work tables MovMorgan and
 * MovWeek. A balance is marked once printed, so another run over the same vector would find none
 * left.
 */
#include "situation/EsportazioneSaldi.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "market/Prodotti.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "situation/FigureEsportazione.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kEspSaldi = QStringLiteral("ESPSALDI");
const QString kParametri = QStringLiteral("PARAMETRI");
constexpr int kRigaSerieFlussi = 500;
constexpr int kRigaSettimane = 599;
constexpr int kPrimoAnnoCategorie = 1990;

// One row for each product and currency, so a product held in two currencies gives two balances
// with the same code. The two placeholders take the net or the gross columns.
const QString kSqlSaldi = QStringLiteral(
    "SELECT f.FinProdottoCod, f.FinMoneta, SUM(f.FinQuote), SUM(f.FinRNetto), SUM(f.FinSaldoI), SUM(f.FinEffett),"
    " p.Descrizione, SUM(%1), SUM(%2) FROM main.MovimentiFinti AS f INNER JOIN dati.TabProdotti AS p"
    " ON f.FinProdottoCod = p.Codice GROUP BY f.FinProdottoCod, f.FinMoneta, p.Descrizione"
    " ORDER BY f.FinProdottoCod, f.FinMoneta, p.Descrizione");

// The holder rows of the client: with "marriage" also those naming it as joint holder; each
// movement counts once whatever the number of its rows.
QString titolari(bool congiunto)
{
    // The "marriage" form has two parameters and the other has one; whoever inserts this text must
    // bind the client as many times.
    return congiunto ? QStringLiteral("(co.CoCliente = ? OR co.CoIntestato = ?)")
                     : QStringLiteral("(co.CoCliente = ? AND COALESCE(co.CoIntestato, 0) < 1)");
}

const QString kSqlPrimoGiorno = QStringLiteral(
    "SELECT v.MovQuote, c.Segno FROM dati.Movimenti AS v INNER JOIN dati.Mandati AS m ON m.ManMandato = v.MovMandato"
    " INNER JOIN dati.TabCausali AS c ON c.Codice = v.MovCausale WHERE v.MovData = ? AND m.ManProdotto = ?"
    " AND EXISTS (SELECT 1 FROM dati.Cointestatari AS co WHERE co.CoMandato = v.MovMandato AND %1)");

// The client's own row is in the result too and is dropped by the reader of the rows.
const QString kSqlCointestatari = QStringLiteral(
    "SELECT DISTINCT c.CoCliente, k.CliRagsoc FROM dati.Cointestatari AS c INNER JOIN dati.Clienti AS k"
    " ON c.CoCliente = k.CliCodice WHERE c.CoMandato IN (SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = ?)");
// Just actions whose AzDelete is a blank are taken; a null there does not match.
const QString kSqlInterventi = QStringLiteral(
    "SELECT t.TbaDescrizione FROM visite.Azioni AS a INNER JOIN visite.TabAzioni AS t ON a.AzCodice = t.TbaCodice"
    " WHERE a.AzCliente = ? AND a.AzDelete = ' '");

const QString kSqlSvuotaMorgan = QStringLiteral("DELETE FROM main.MovMorgan");
// The day limit is included, and EXISTS keeps a movement single however many holder rows its
// mandate has.
const QString kSqlRiempiMorgan = QStringLiteral(
    "INSERT INTO main.MovMorgan (MovData, MovImporto, MovCausale) SELECT v.MovData, v.MovImporto, v.MovCausale"
    " FROM dati.Movimenti AS v INNER JOIN dati.Mandati AS m ON m.ManMandato = v.MovMandato"
    " WHERE m.ManProdotto IN (SELECT Codice FROM dati.TabStanley) AND v.MovData >= ?"
    " AND EXISTS (SELECT 1 FROM dati.Cointestatari AS co WHERE co.CoMandato = v.MovMandato AND co.CoCliente = ?)");
// Series 1 and 2 by date and sign; 3 and 4 by date, sign and causal, the excluded causals out.
const QString kSqlSerie = QStringLiteral(
    "SELECT m.MovData, SUM(m.MovImporto) FROM main.MovMorgan AS m INNER JOIN dati.TabCausali AS c"
    " ON m.MovCausale = c.Codice WHERE c.Segno = ?%1 GROUP BY m.MovData, c.Segno%2 ORDER BY m.MovData");

const QString kSqlSvuotaWeek = QStringLiteral("DELETE FROM main.MovWeek");
// A movement enters once when some holder row of its mandate is the client's own (without
// "marriage" only one paired to nobody) or names the client as the other holder.
const QString kSqlRiempiWeek = QStringLiteral(
    "INSERT INTO main.MovWeek (MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, ProdCodice, CauTipo,"
    " CauSegno) SELECT v.MovData, v.MovImporto, v.MovQuote, v.MovSpese, v.MovCommissioni, m.ManProdotto, c.Tipo,"
    " c.Segno FROM dati.Movimenti AS v INNER JOIN dati.Mandati AS m ON m.ManMandato = v.MovMandato"
    " INNER JOIN dati.TabProdotti AS p ON p.Codice = m.ManProdotto INNER JOIN dati.TabCausali AS c"
    " ON c.Codice = v.MovCausale INNER JOIN dati.TabCategorie AS k ON k.Codice = p.Categoria"
    " WHERE k.Tipo = 'N' AND v.MovData < ? AND EXISTS (SELECT 1 FROM dati.Cointestatari AS co"
    " WHERE co.CoMandato = v.MovMandato AND (%1 OR co.CoIntestato = ?))");

QString importo(double v) { return FormattaNumero(v, kFormatoImportoExpo); }
QString semplice(double v) { return TestoDelValore(QVariant(v)); }
QString data(int giorno) { return DaDataOle(giorno).toString(QStringLiteral("dd/MM/yyyy")); }

// Several separators at the end all go, so that the folder can be joined to a file name with
// exactly one.
QString senzaSeparatoreFinale(QString t)
{
    while (t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\'))) t.chop(1);
    return t;
}

// The file counts lines; filling to n leaves it ready for line n + 1.
void riempiA(QStringList& r, int n)
{
    while (r.size() < n) r << QStringLiteral(" ");
}

QString rigaProdotto(const StatoSituazione& s, const SaldoProdottoExpo& e, const QString& descrizione,
                     const QString& pac, const QString& rid, const QString& periodici)
{
    // A zero total gives weight 0 instead of a division by zero. A balance of 250 in a total of
    // 1,000 gives 25.
    const double peso = s.totaleSituazione == 0 ? 0 : Arrotonda(e.saldo / s.totaleSituazione * 100, 2);
    const double pesoIniziale =
        s.totaleSaldoIniziale == 0 ? 0 : Arrotonda(e.saldoIniziale / s.totaleSaldoIniziale * 100, 2);
    return QStringList{descrizione, semplice(peso), importo(e.saldo), importo(e.saldoIniziale), importo(e.investito),
                       pac, rid, periodici}
               .join(QLatin1Char(';')) +
           // The mandates' text ends with the separator that opens column 32, left empty.
           IndiciInizioFine(s, e.codice) + DettaglioMandatiProdotto(s, e.codice) + QLatin1Char(';') +
           importo(e.versato) + QLatin1Char(';') + importo(pesoIniziale);
}

// Hands each row to the callback, then asks FineLettura whether the reading really ended, because
// next() returns false both at the end and on an error. What the callback has already gathered
// stays even when the result is false; the error text is set just on failure.
bool leggi(const QString& sql, const QVariantList& valori, const std::function<void(QSqlQuery&)>& riga,
           QString* errore)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    while (e && q.next()) riga(q);
    if (e) e = Database::FineLettura(q);
    if (!e && errore) *errore = e.errore;
    return e.ok;
}

// One series of the flows: its elements as "date;sum;unit value".
QStringList serieFlussi(const QString& segno, bool perCausale, const QString& stanley)
{
    // With perCausale the causal also enters the grouping, so one date can give several elements,
    // one for each causal; without it a date gives a single element.
    const QString sql = kSqlSerie.arg(
        perCausale ? QStringLiteral(" AND m.MovCausale NOT IN (SELECT Codice FROM dati.TabStanleyC)") : QString(),
        perCausale ? QStringLiteral(", m.MovCausale") : QString());
    QStringList r;
    // A failed read gives no elements: the flows do not stop the export.
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(sql, {segno}, &e);
    while (e && q.next()) {
        const int giorno = q.value(0).toInt();
        // The third field is the unit value on the flow's own day of the product whose code is
        // passed as stanley.
        r << data(giorno) + QLatin1Char(';') + semplice(q.value(1).toDouble()) + QLatin1Char(';') +
                 semplice(ValoreIndiceAllaData(stanley, giorno));
    }
    return r;
}

} // namespace

// Reading the settings also writes: the extension is brought to xls or csv and stored back into
// the ini at the end. The order matters, as the per-client names must replace both the settings
// and their defaults.
ParametriEsportazioneSaldi LeggiParametriEsportazione(qint32 cliente)
{
    ParametriEsportazioneSaldi p;
    p.nomeXCli = LeggiIni(gIniProgramma, kEspSaldi, QStringLiteral("NOMEXCLI")).left(1);
    p.cartella = LeggiIni(gIniProgramma, kEspSaldi, QStringLiteral("PATH"));
    p.nome = LeggiIni(gIniProgramma, kEspSaldi, QStringLiteral("FILE"));
    p.estensione = LeggiIni(gIniProgramma, kEspSaldi, QStringLiteral("EXT"));
    double giorni = 0;
    // "300" is out of range and gives 40, while "0" is accepted as a window of 0 days; a fraction
    // is cut off.
    const QString testoGiorni = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldiG")).trimmed();
    // The window is a one-byte number: outside 0 to 255 the default holds.
    p.giorni = TestoNumerico(testoGiorni, &giorni) && giorni >= 0 && giorni <= 255 ? int(giorni) : 40;
    p.colonne = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldiC")).trimmed();
    if (p.colonne.isEmpty()) p.colonne = QStringLiteral("00260000");
    p.foglio = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldiF"));

    const bool perCliente = p.nomeXCli == QLatin1String("1");
    // The data folder stands in just for an empty PATH, whereas the per-client mode takes the
    // texts folder even when PATH is set.
    if (p.cartella.trimmed().isEmpty()) p.cartella = gDirDati.trimmed();
    if (perCliente) p.cartella = gDirTesti.trimmed();
    p.cartella = senzaSeparatoreFinale(p.cartella);
    if (p.nome.trimmed().isEmpty()) p.nome = QStringLiteral("Saldi");
    // Client 42 gives "XK000042", whatever FILE says.
    if (perCliente) p.nome = QStringLiteral("XK") + RiempiConZeri(cliente, 6);
    if (p.estensione.trimmed().isEmpty()) p.estensione = QStringLiteral("csv");
    // An extension other than XLS, in upper or lower case, ends up as csv here.
    ScegliEstensioneEsportazione(p, p.estensione.trimmed().toUpper() == QLatin1String("XLS"));
    return p;
}

void ScegliEstensioneEsportazione(ParametriEsportazioneSaldi& p, bool xls)
{
    p.estensione = xls ? QStringLiteral("xls") : QStringLiteral("csv");
    ScriviIni(gIniProgramma, kEspSaldi, QStringLiteral("EXT"), p.estensione);
}

// Splits the chosen path into folder, name and extension and remembers all three in the ini.
// Unlike ScegliEstensioneEsportazione it keeps the extension as typed.
void ScegliFileEsportazione(ParametriEsportazioneSaldi& p, const QString& scelto)
{
    // Either separator may occur, and the later one wins. Without one both searches give -1: the
    // folder is empty and the name starts at 0.
    const int barra = int(std::max(scelto.lastIndexOf(QLatin1Char('/')), scelto.lastIndexOf(QLatin1Char('\\'))));
    p.cartella = barra >= 0 ? scelto.left(barra) : QString();
    const QString file = scelto.mid(barra + 1);
    // The dot is looked for in the last four characters, so an extension has at most three.
    // "saldi.csv" has its dot at 9 - 4 + 0 = 5 and gives "saldi" and "csv"; "a.b.c" gives "a.b"
    // and "c"; "saldi.json" has no dot in that range and is all name.
    const int punto = int(file.right(4).lastIndexOf(QLatin1Char('.')));
    if (punto >= 0) {
        const int posizione = int(file.size()) - int(file.right(4).size()) + punto;
        p.nome = file.left(posizione);
        p.estensione = file.mid(posizione + 1);
    } else {
        p.nome = file;
        p.estensione.clear();
    }
    ScriviIni(gIniProgramma, kEspSaldi, QStringLiteral("PATH"), p.cartella);
    ScriviIni(gIniProgramma, kEspSaldi, QStringLiteral("FILE"), p.nome);
    ScriviIni(gIniProgramma, kEspSaldi, QStringLiteral("EXT"), p.estensione);
}

// Nets the units moved on the client's first day and values them on that same day.
// CaricaSaldiProdotto uses it when the client's first movement is not before the start of the
// period.
double SaldoInizialeProdotto(const StatoSituazione& s, const QString& prodotto, bool congiunto)
{
    QVariantList valori{s.primoMovimentoCliente, prodotto, gCodCliente};
    // The second parameter exists just in the "marriage" form of the holder condition; the two
    // tests on congiunto must stay in step.
    if (congiunto) valori << gCodCliente;
    double quote = 0;
    // A failed read counts no units: the opening balance is 0.
    leggi(kSqlPrimoGiorno.arg(titolari(congiunto)), valori,
          [&](QSqlQuery& q) {
              const QString segno = q.value(1).toString().trimmed();
              const double n = q.value(0).isNull() ? 0 : q.value(0).toDouble();
              // A sign other than plus or minus leaves the units as they are, and a null quantity
              // counts as 0.
              if (segno == QLatin1String("+")) quote += n;
              else if (segno == QLatin1String("-")) quote -= n;
          },
          nullptr);
    const double valore = ValoreIndiceAllaData(prodotto, s.primoMovimentoCliente);
    // At a unit value of 1 the units are themselves money and get two decimals, otherwise three:
    // 10.1256 becomes 10.13 or 10.126.
    quote = Arrotonda(quote, valore == 1 ? 2 : 3);
    return ValoreInEuroAllaData(prodotto, quote, s.primoMovimentoCliente);
}

// The opening total restarts at zero and grows with each row, so it belongs to the list returned
// by the same call. When reading fails, the list holds the rows read so far and esito tells the
// failure.
std::vector<SaldoProdottoExpo> CaricaSaldiProdotto(StatoSituazione& s, bool congiunto, EsitoDb* esito)
{
    std::vector<SaldoProdottoExpo> r;
    s.totaleSaldoIniziale = 0;
    EsitoDb e;
    // The same setting picks both columns, so that the paid amount never mixes net and gross.
    const QString sql = kSqlSaldi.arg(s.lordo ? QStringLiteral("f.FinVLordo") : QStringLiteral("f.FinVNetto"),
                                      s.lordo ? QStringLiteral("f.FinTLordP") : QStringLiteral("f.FinTNettP"));
    QSqlQuery q = gDbLavoro.Query(sql, {}, &e);
    while (e && q.next()) {
        SaldoProdottoExpo p;
        p.codice = q.value(0).toString();
        p.moneta = q.value(1).toString();
        p.descrizione = q.value(6).toString();
        double valore = ValoreIndiceAllaData(p.codice, s.dataValutazione);
        // Without a unit value the units count as money: 150 units give 150 rather than a balance
        // of 0.
        if (valore == 0) valore = 1;
        const double quote = QuoteInEuro(q.value(2).toDouble(), p.moneta, s.dataValutazione);
        // Just the product is rounded; the further sum is added as it is. 10.5 units at 20 plus
        // 3.25 give 213.25.
        p.saldo = Arrotonda(quote * valore, 2) + q.value(3).toDouble();
        // A client already present before the period takes the opening balance from the work
        // table; for a later one it is worked out from the first day's movements.
        p.saldoIniziale = s.primoMovimentoCliente < s.dataInizio ? q.value(4).toDouble()
                                                                  : SaldoInizialeProdotto(s, p.codice, congiunto);
        s.totaleSaldoIniziale += p.saldoIniziale;
        p.investito = q.value(5).toDouble();
        p.versato = q.value(7).toDouble() + q.value(8).toDouble();
        r.push_back(p);
    }
    if (e) e = Database::FineLettura(q);
    if (esito) *esito = e;
    return r;
}

// Fills righe from empty and marks the balances as used. On false the lines built so far stay in
// righe, so the caller must look at the result before using them.
bool RigheRendimentoMedio(StatoSituazione& s, std::vector<SaldoProdottoExpo>& saldi, const GrigliaSituazioneDati& d,
                          const QString& nome, bool congiunto, int oggi, QStringList* righe, QString* errore)
{
    QStringList& r = *righe;
    r.clear();
    gMessaggio.clear();
    const qint32 cliente = gCodCliente;

    QString cointestatari, interventi;
    if (!leggi(kSqlCointestatari, {cliente},
               [&](QSqlQuery& q) {
                   // Other holders' names are appended as their field text comes, with no
                   // separator added here.
                   if (q.value(0).toInt() != cliente) cointestatari += TestoDaCampo(q.value(1));
               },
               errore))
        return false;
    if (!leggi(kSqlInterventi, {cliente},
               [&](QSqlQuery& q) { interventi += TestoDaCampo(q.value(0)) + QLatin1Char(';'); }, errore))
        return false;
    r << QStringLiteral("Cliente;") + QString::number(cliente) + QLatin1Char(';') + nome.trimmed() +
             QLatin1Char(';') + cointestatari + QLatin1Char(';') + interventi;

    bool ok = true;
    QString riga2 = SaldoTotaleAllaData(s, QStringLiteral("01/01/1900"), &ok);
    QStringList date = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldiDate")).split(QLatin1Char('|'));
    // Splitting "a|b|" gives a, b and an empty element, and the empty one goes; in "a|b" it is b
    // that goes. An empty setting still splits into one element, so there is something to remove.
    date.removeLast();  // an element after the last "|" does not count
    for (const QString& elemento : date) {
        const QString t = elemento.trimmed();
        // An element that is not a readable date is skipped without a message.
        if (DataDaTesto(t) <= 0) continue;
        riga2 += QStringLiteral("; ;") + t + QStringLiteral(": ") + SaldoTotaleAllaData(s, t, &ok);
    }
    r << riga2;
    r << QStringLiteral("dal;") + data(s.dataInizio) + QStringLiteral(";al;") + data(s.dataValutazione);
    // Some headings hold several columns in one string, already parted by semicolons; count the
    // separators, not the list items, when a column is added.
    r << QStringList{QStringLiteral("Prodotto"), QStringLiteral("Peso"), QStringLiteral("Saldo"),
                     QStringLiteral("Saldo iniz."), QStringLiteral("Inv. eff."), QStringLiteral("  PAC"),
                     QStringLiteral("  RID"), QStringLiteral("Trasf.per."), QStringLiteral("Indice iniz.;Indice fine"),
                     QStringLiteral("GG giac.1;% annua 1;C.Medio 1;Inv.Eff.In.;Mandato 1;Apert.1;Indice In.1"),
                     QStringLiteral("GG giac.2;% annua 2;C.Medio 2;;Mandato 2;Apert.2;Indice In.2"),
                     QStringLiteral("GG giac.3;% annua 3;C.Medio 3;;Mandato 3;Apert.3;Indice In.3;;Versato;Peso Iniz.")}
             .join(QLatin1Char(';'));

    // The line plan from line 5.
    for (int n = 5; n < s.righeProdottiExpo.size(); ++n) {
        const QString codice = s.righeProdottiExpo[n];
        if (codice.trimmed().isEmpty()) {
            r << QString();
            continue;
        }
        // A product with two currencies has just its first free balance placed here; the second
        // waits for another row with the same code or for the list after the plan.
        auto e = std::find_if(saldi.begin(), saldi.end(),
                              [&](const SaldoProdottoExpo& x) { return !x.usato && x.codice == codice; });
        if (e != saldi.end()) {
            e->usato = true;
            const size_t i = size_t(n);
            // The plan can be longer than the amounts when the table has rows beyond the default
            // ones; those rows show 0.
            auto val = [&](const std::vector<double>& v) { return importo(i < v.size() ? v[i] : 0); };
            r << rigaProdotto(s, *e, DescrizioneProdotto(codice), val(s.espImportiLista2), val(s.espImportiLista3),
                              val(s.espImportiPeriodici));
        } else {
            // A planned product without a balance keeps its line, with seven zeros for the columns
            // from weight to periodic transfers.
            r << DescrizioneProdotto(codice) + QStringLiteral(";0;0;0;0;0;0;0") + IndiciInizioFine(s, codice);
        }
    }
    r << QStringLiteral(" ");
    // Balances outside the plan follow here, so that no holding is lost. They have no export row,
    // hence no amounts for the three row-based columns.
    for (SaldoProdottoExpo& e : saldi) {
        if (e.usato) continue;
        e.usato = true;
        r << rigaProdotto(s, e, e.descrizione, QString(), QString(), QString());
    }

    riempiA(r, s.primaRigaCategorie - 2);
    const int annoCorrente = DaDataOle(oggi).year();
    QString intestazione = QStringLiteral("Categorie;");
    for (int y = kPrimoAnnoCategorie; y <= annoCorrente; ++y) intestazione += QString::number(y) + QLatin1Char(';');
    r << intestazione;
    for (const QString& categoria : s.righeCategorieExpo) {
        // Just categories present in the grid are worked out year by year; the others get a 0 for
        // each year and "NC" in the column after the last one.
        const bool presente = std::any_of(d.categorie.begin(), d.categorie.end(),
                                          [&](const CategoriaSituazione& c) { return c.categoria == categoria; });
        QString riga = categoria + QLatin1Char(';');
        for (int y = kPrimoAnnoCategorie; y <= annoCorrente; ++y)
            riga += presente ? PercAssolutaCategoria(s, categoria, DataOle(y, 1, 1), DataOle(y, 12, 31)) + QLatin1Char(';')
                             : QStringLiteral("0;");
        if (!presente) riga += QStringLiteral("NC");
        r << riga;
    }

    // Turns false when the MovMorgan refill fails: the week section is then left out too, but the
    // export still succeeds with the lines it has.
    bool settimane = true;
    const QString stanley = LeggiIni(gIniProgramma, kParametri, QStringLiteral("STANLEY")).trimmed();
    if (!stanley.isEmpty()) {
        const QString testoInizio = LeggiIni(gIniProgramma, kParametri, QStringLiteral("STANLEYD")).trimmed();
        int limite = 0;
        if (!testoInizio.isEmpty()) {
            const int giorno = DataDaTesto(testoInizio);
            // A start date that is given but unreadable ends the export here, before either work
            // table is touched; an absent one leaves the limit at 0.
            if (giorno <= 0) {
                if (errore) *errore = QStringLiteral("13: Tipo non corrispondente");
                return false;
            }
            limite = giorno - 1;
        }
        riempiA(r, kRigaSerieFlussi);
        // The refill must come before serieFlussi, which reads MovMorgan.
        const EsitoDb pulizia = RiempiMovMorgan(limite, cliente);
        if (!pulizia) {
            MsgBox(QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), MbPulsanti::Ok, MbIcona::Esclamazione,
                   TitoloMessaggio(QStringLiteral(" -ERRORE")));
            settimane = false;
        } else {
            const QList<QStringList> serie{serieFlussi(QStringLiteral("+"), false, stanley),
                                           serieFlussi(QStringLiteral("-"), false, stanley),
                                           serieFlussi(QStringLiteral("+"), true, stanley),
                                           serieFlussi(QStringLiteral("-"), true, stanley)};
            // The four series run side by side, twelve fields a line, for as many lines as the
            // longest has.
            qsizetype lunghezza = 0;
            for (const QStringList& x : serie) lunghezza = std::max(lunghezza, x.size());
            const QString vuoto = data(0) + QStringLiteral(";0;0");
            for (qsizetype i = 0; i < lunghezza; ++i) {
                QStringList campi;
                // A shorter series repeats its last element: with lengths 3 and 1, lines two and
                // three show the single element again. An empty series has no last element and
                // gives day 0 with two zeros.
                for (const QStringList& x : serie) campi << (x.isEmpty() ? vuoto : x.at(std::min(i, x.size() - 1)));
                r << campi.join(QLatin1Char(';'));
            }
        }
    }
    if (settimane) {
        gMessaggio = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MOVWEEK");
        // Unlike a failed MovMorgan refill, a failure here makes the whole export fail.
        const EsitoDb week = RiempiMovWeek(s.dataValutazione, cliente, congiunto);
        if (!week) {
            if (errore) *errore = week.errore;
            return false;
        }
        riempiA(r, kRigaSettimane);
        r << QStringLiteral("DATA;SALDO;MOVIMENTATO");
        for (const FiguraSettimana& f : SerieSettimane(s.dataInizio, s.dataValutazione))
            r << data(f.data) + QLatin1Char(';') + semplice(f.saldo) + QLatin1Char(';') + semplice(f.movimentato) +
                     QLatin1Char(';');
    }
    return true;
}

// Emptying and refilling are one transaction, so a failed insert does not leave the table empty.
EsitoDb RiempiMovMorgan(int limite, qint32 cliente)
{
    return InTransazione([&]() {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuotaMorgan);
        if (e) e = gDbLavoro.Execute(kSqlRiempiMorgan, {limite, cliente});
        return e;
    });
}

EsitoDb RiempiMovWeek(int dataValutazione, qint32 cliente, bool congiunto)
{
    return InTransazione([&]() {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuotaWeek);
        const QString propri = congiunto ? QStringLiteral("co.CoCliente = ?")
                                         : QStringLiteral("(co.CoCliente = ? AND COALESCE(co.CoIntestato, 0) < 1)");
        // Either form of the holder condition has one parameter and the query adds another for the
        // joint holder, so the client is bound twice whatever congiunto is. Movements on the
        // valuation day itself stay out.
        if (e) e = gDbLavoro.Execute(kSqlRiempiWeek.arg(propri), {dataValutazione, cliente, cliente});
        return e;
    });
}

// The file comes first, then the settings that have a value. One that is empty is left out rather
// than passed as an empty text, so with just STANLEYFILE set its value is the second argument.
QStringList ArgomentiRendimentoMedio(const QString& file)
{
    QStringList a{file};
    for (const char* chiave : {"EspSaldXls", "STANLEYFILE"}) {
        const QString v = LeggiIni(gIniProgramma, kParametri, QLatin1String(chiave)).trimmed();
        if (!v.isEmpty()) a << v;
    }
    return a;
}
