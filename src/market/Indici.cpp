/*
 * Reads and writes the rows of indici.Indici for the index screens and the export. One table holds
 * real indices, the rows that keep the screen's order and the current prices, told apart only by
 * their dates, so nearly every query here filters on a sentinel date. A screen first needs
 * CreaRigheOrdine, because CaricaRigheIndici joins on the order rows; DataInizialeIndici then
 * picks a date, CaricaValoriIndici fills the rows in memory, and SalvaIndici and SalvaOrdineIndici
 * store the edits. Every write to the table goes through ScriviPrezzi, which makes the price book
 * drop what it holds of the products touched.
 */
#include "market/Indici.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "market/Prodotti.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/Sistema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Products of one category type that take indices. A blank NoIndici counts as "takes indices".
const QString kFiltroTipo = QStringLiteral(" c.Tipo = ? AND COALESCE(p.NoIndici, 0) <> 1");

// The listed products of the kind without their order row.
const QString kSqlSenzaOrdine = QStringLiteral(
    "SELECT p.Codice FROM dati.TabCategorie c JOIN dati.TabProdotti p ON c.Codice = p.Categoria"
    " WHERE") + kFiltroTipo + QStringLiteral(
    " AND NOT EXISTS (SELECT 1 FROM indici.Indici i WHERE i.IndProdotto = p.Codice AND i.IndData = ?)");

// Parameters in order: order date, order value, base currency, category type, order date again.
// The NOT EXISTS is repeated here so that a row already present is never inserted twice, whatever
// the earlier read found.
const QString kSqlCreaOrdine = QStringLiteral(
    "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
    " SELECT p.Codice, ?, ?, CASE WHEN TRIM(COALESCE(p.Moneta, '')) = '' THEN ? ELSE TRIM(p.Moneta) END, 0"
    " FROM dati.TabCategorie c JOIN dati.TabProdotti p ON c.Codice = p.Categoria"
    " WHERE") + kFiltroTipo + QStringLiteral(
    " AND NOT EXISTS (SELECT 1 FROM indici.Indici i WHERE i.IndProdotto = p.Codice AND i.IndData = ?)");

// The inner join on the order date leaves out a product without an order row. New rows all share
// the same high IndValore, so they come after the numbered ones and are sorted among themselves by
// code.
const QString kSqlRighe = QStringLiteral(
    "SELECT p.Codice, p.Descrizione, p.Moneta FROM dati.TabProdotti p"
    " JOIN indici.Indici i ON i.IndProdotto = p.Codice JOIN dati.TabCategorie c ON c.Codice = p.Categoria"
    " WHERE") + kFiltroTipo + QStringLiteral(" AND i.IndData = ? ORDER BY i.IndValore, p.Codice");

// The rows of the screen in one pass: for each code of the list (a JSON array, by its place in
// it), the row found by the mode's search. Each code costs one seek on "primaria", all in one
// statement.
const QString kSqlUltimeFino = QStringLiteral(
    "SELECT j.key, i.IndData, i.IndMoneta, i.IndValoreMon FROM json_each(?) AS j"
    " JOIN indici.Indici AS i ON i.rowid = (SELECT x.rowid FROM indici.Indici AS x"
    " WHERE x.IndProdotto = j.value AND x.IndData <= ? ORDER BY x.IndData DESC LIMIT 1)");
// Takes the same two parameters and returns the same four columns as the search above, so that
// cercaTutte can run either one.
const QString kSqlEsatte = QStringLiteral(
    "SELECT j.key, i.IndData, i.IndMoneta, i.IndValoreMon FROM json_each(?) AS j"
    " JOIN indici.Indici AS i ON i.IndProdotto = j.value AND i.IndData = ?");
// The latest date, on or before the date and after the order rows, on which a product of the
// list has a row: the "perdata" index read backwards from the date, stopping at the first row
// of a listed product.
const QString kSqlUltimaDataFino = QStringLiteral(
    "SELECT x.IndData FROM indici.Indici AS x INDEXED BY Indici_perdata WHERE x.IndData <= ? AND x.IndData > ?"
    " AND x.IndProdotto IN (SELECT value FROM json_each(?)) ORDER BY x.IndData DESC LIMIT 1");

// MIN without a matching row still returns one row, holding NULL: the caller has to test for NULL
// as well as for a row. The given date itself counts.
const QString kSqlPrimaDa = QStringLiteral(
    "SELECT MIN(IndData) FROM indici.Indici WHERE IndProdotto = ? AND IndData >= ?");

// The conflict clause relies on product and date being unique together: storing twice on one date
// replaces the values instead of adding a second row.
const QString kSqlScrivi = QStringLiteral(
    "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (IndProdotto, IndData) DO UPDATE SET IndValore = excluded.IndValore,"
    " IndMoneta = excluded.IndMoneta, IndValoreMon = excluded.IndValoreMon");
// Only an existing order row is renumbered; a product without one is left alone and no error comes
// of it.
const QString kSqlOrdine = QStringLiteral(
    "UPDATE indici.Indici SET IndValore = ? WHERE IndProdotto = ? AND IndData = ?");

QString tipoDelModo(ModoIndici modo) { return modo == ModoIndici::Datati ? QStringLiteral("N") : QStringLiteral("T"); }

QString monetaOBase(const QVariant& moneta, const QString& valutaBase)
{
    const QString m = moneta.toString().trimmed();
    return m.isEmpty() ? valutaBase : m;
}

// The engine's code arrives as text; one that is not a number gives 0, so ok, not numero, tells
// whether the call failed.
void annota(EsitoDb& e, const QSqlQuery& q)
{
    e.ok = false;
    e.errore = q.lastError().text();
    e.numero = q.lastError().nativeErrorCode().toInt();
}

// On success the statement is left open for reading and the caller must finish it; on failure it
// is finished here, after the error text has been taken from it.
bool esegui(QSqlQuery& q, const QVariantList& valori, EsitoDb& e)
{
    LegaValori(q, valori);
    if (q.exec()) return true;
    annota(e, q);
    q.finish();
    return false;
}

// What a search found for one product; trovata stays false when the query returned no row for its
// place in the list.
struct Trovata {
    bool trovata = false;
    int data = 0;
    QString moneta;
    double valoreMon = 0;
};

// A code's place in the array comes back from the query as j.key, which is how a result finds its
// row again. The array must therefore keep the order of righe.
QString elencoJson(const QVector<RigaIndici>& righe)
{
    QJsonArray a;
    for (const RigaIndici& r : righe) a.append(r.codice);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The row of every product of the list found by the search at the date, by the list's order.
QVector<Trovata> cercaTutte(const QString& sql, const QVector<RigaIndici>& righe, int data, EsitoDb& e)
{
    // One entry per row from the start, so callers may index the result by row even when a product
    // has nothing or the query failed.
    QVector<Trovata> t(righe.size());
    if (righe.isEmpty()) return t;
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    if (!esegui(q, {elencoJson(righe), data}, e)) return t;
    while (q.next()) {
        const qsizetype r = q.value(0).toLongLong();
        if (r >= 0 && r < t.size()) t[r] = {true, q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toDouble()};
    }
    // The prepared statement is shared, and a jump runs the same search twice: it is released here
    // before anyone uses it again.
    q.finish();
    return t;
}

QString formattato(double v) { return FormattaNumero(v, gFormatoNumeri); }

} // namespace

int DataRigheOrdine(ModoIndici modo) { return modo == ModoIndici::Datati ? kDataRigaOrdine : kDataRigaOrdineTitoli; }

EsitoDb CreaRigheOrdine(ModoIndici modo, const QString& valutaBase)
{
    // Nothing is written when no row is missing, the common case at every opening.
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlSenzaOrdine, {tipoDelModo(modo), DataRigheOrdine(modo)}, &e);
    if (!e) return e;
    // The missing codes are collected, not just counted, because the write announces them and the
    // price book then drops those products alone.
    QStringList mancanti;
    while (q.next()) mancanti << q.value(0).toString();
    q.finish();
    if (mancanti.isEmpty()) return e;
    // One statement: either every missing order row is added or none.
    return ScriviPrezzi(ToccoPrezzi::Prodotti(mancanti), kSqlCreaOrdine,
                        {DataRigheOrdine(modo), kValoreRigaOrdine, valutaBase, tipoDelModo(modo), DataRigheOrdine(modo)});
}

QVector<RigaIndici> CaricaRigheIndici(ModoIndici modo, const QString& valutaBase, EsitoDb* esito)
{
    QVector<RigaIndici> righe;
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlRighe, {tipoDelModo(modo), DataRigheOrdine(modo)}, &e);
    if (esito) *esito = e;
    if (!e) return righe;
    // Formatted once, since every row starts with the same text.
    const QString zero = formattato(0);
    while (q.next()) {
        RigaIndici r;
        r.codice = TestoDaCampo(q.value(0));
        r.descrizione = q.value(1).toString();
        r.monetaProdotto = monetaOBase(q.value(2), valutaBase);
        r.moneta = r.monetaProdotto;
        r.valore = zero;
        r.modificato = r.riportato = QStringLiteral(" ");
        righe.append(r);
    }
    return righe;
}

// The current prices live on a single fixed date, so that mode needs no query. In the dated mode a
// failed read still returns the order date, with the failure in esito.
int DataInizialeIndici(const QVector<RigaIndici>& righe, ModoIndici modo, int oggi, EsitoDb* esito)
{
    if (modo == ModoIndici::Titoli) return kDataPrezzoCorrente;
    EsitoDb e;
    int data = kDataRigaOrdine;
    if (!righe.isEmpty()) {
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlUltimaDataFino);
        if (esegui(q, {oggi, kDataRigaOrdine, elencoJson(righe)}, e)) {
            if (q.next() && !q.value(0).isNull()) data = std::max(data, q.value(0).toInt());
            q.finish();
        }
    }
    if (esito) *esito = e;
    return data;
}

// The first product steers the date. Say data is 45010 and its latest index is at 45005: a plain
// load keeps 45010, sets dataLabel to 45005 and marks the row "#"; a jump down reads all rows
// again at 45005, returns that date and sets scriviData. Each failed query returns before the rows
// are changed, so the grid keeps what it showed.
EsitoCarico CaricaValoriIndici(QVector<RigaIndici>& righe, ModoIndici modo, int data, VarianteCarico variante, int oggi)
{
    EsitoCarico esito;
    const int dataOrdine = DataRigheOrdine(modo);
    const QString& sql = modo == ModoIndici::Datati ? kSqlUltimeFino : kSqlEsatte;
    const bool salto = variante != VarianteCarico::Semplice;
    // D is the date searched and may move with a jump; esito.data stays at the date asked for
    // until the first row has been looked at.
    int D = data;
    esito.data = data;

    // Jump up: to the first product's next index date, unless that lies 30 days or more ahead.
    if (variante == VarianteCarico::SaltoSu && !righe.isEmpty()) {
        QSqlQuery& q = Workspace::predefinito().preparata(kSqlPrimaDa);
        if (!esegui(q, {righe[0].codice, D}, esito.db)) return esito;
        if (q.next() && !q.value(0).isNull()) {
            const int prossima = q.value(0).toInt();
            // With oggi 45000, a next date of 45029 is taken and 45030 is not. When refused, D
            // stays, and in the dated mode the step below settles on the latest index on or before
            // it.
            if (prossima < oggi + 30) D = prossima;
        }
        q.finish();
    }

    QVector<Trovata> trovate = cercaTutte(sql, righe, D, esito.db);
    if (!esito.db) return esito;
    // A jump moves to the first product's date, and every row is then read at that date.
    if (salto && !trovate.isEmpty() && trovate[0].trovata && trovate[0].data > dataOrdine && trovate[0].data < D) {
        D = trovate[0].data;
        trovate = cercaTutte(sql, righe, D, esito.db);
        if (!esito.db) return esito;
    }
    for (int r = 0; r < righe.size(); ++r) {
        RigaIndici& riga = righe[r];
        riga.valore.clear();
        riga.modificato = riga.riportato = QStringLiteral(" ");
        const Trovata& t = trovate[r];
        // An order row can be the latest one found in the dated mode; its IndValoreMon is no
        // price, so the value stays blank.
        if (!t.trovata || t.data <= dataOrdine) continue;
        if (t.data == D) {
            riga.moneta = t.moneta;
            riga.valore = formattato(t.valoreMon);
        } else {
            // Carried from an earlier date: only a value in the product's own currency means anything here.
            riga.valore = formattato(t.moneta.compare(riga.monetaProdotto, Qt::CaseInsensitive) == 0 ? t.valoreMon : 0);
            riga.moneta = riga.monetaProdotto;
        }
        // Row 0 has to come first: it may change esito.data, and the "#" test below compares every
        // row with the final date. After a jump up from 45010 to 45020, a row dated 45012 is
        // carried.
        if (r == 0) {
            if (t.data != esito.data) {
                if (salto) {
                    esito.data = t.data;
                    esito.scriviData = true;
                } else {
                    esito.dataLabel = t.data;
                }
            }
        }
        if (t.data < esito.data) riga.riportato = QStringLiteral("#");
    }
    return esito;
}

// Works in two passes: the marked rows are written inside the transaction, and the marks are
// cleared only once it has succeeded, so a failed save can be tried again.
EsitoDb SalvaIndici(QVector<RigaIndici>& righe, ModoIndici modo, int data, int* scritte)
{
    int n = 0;
    if (scritte) *scritte = 0;
    VerificaLibroPrezzi();  // the rates of the save come from the book
    const EsitoDb e = InTransazione([&]() {
        EsitoDb e;
        for (const RigaIndici& r : righe) {
            if (!r.marcata()) continue;
            const double v = NumeroDaCampo(r.valore);
            // Written as a negation so that a NaN is skipped too. A skipped row is not counted in
            // n, yet it loses its mark below like the others.
            if (modo == ModoIndici::Datati && !(v > 0)) continue;
            double valore = v;
            const double cambio = CambioAllaData(r.moneta, data, &e);
            if (!e) break;
            // Brings the value to the base of the rates: 110 at a rate of 1.10 is stored as
            // IndValore 100, while IndValoreMon keeps 110. With no rate (0) both fields hold 110.
            if (cambio > 0) valore = v / cambio;
            e = ScriviPrezzi(ToccoPrezzi::Prodotti({r.codice}), kSqlScrivi, {r.codice, data, valore, r.moneta, v});
            if (!e) break;
            ++n;
        }
        return e;
    });
    if (!e) return e;
    for (RigaIndici& r : righe)
        if (r.marcata()) r.modificato = r.riportato = QStringLiteral(" ");
    if (scritte) *scritte = n;
    return e;
}

// Positions start at 1 and follow the list as given, so codici should hold the whole list: a code
// left out keeps its old number and may tie with another.
EsitoDb SalvaOrdineIndici(const QStringList& codici, ModoIndici modo)
{
    return InTransazione([&]() {
        EsitoDb e;
        for (int i = 0; i < codici.size(); ++i) {
            e = ScriviPrezzi(ToccoPrezzi::Prodotti({codici[i]}), kSqlOrdine, {double(i + 1), codici[i], DataRigheOrdine(modo)});
            if (!e) break;
        }
        return e;
    });
}

void SpostaRigaIndici(QVector<RigaIndici>& righe, int da, int a)
{
    // A place outside the list, or a move onto itself, changes nothing. Moving 0 to 2 turns A B C
    // D into B C A D.
    if (da < 0 || a < 0 || da >= righe.size() || a >= righe.size() || da == a) return;
    righe.move(da, a);
}

// ---- Indices of one product ------------------------------------------------------------------

QList<IndiceProdotto> IndiciDelProdotto(const QString& prodotto, EsitoDb* esito)
{
    QList<IndiceProdotto> r;
    EsitoDb e;
    // The strict upper bound removes the current price as well, whose date comes after that of the
    // securities' order rows.
    QSqlQuery q = gDbIndici.Query(
        QStringLiteral("SELECT IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon FROM indici.Indici"
                       " WHERE IndProdotto = ? AND IndData > ? AND IndData < ? ORDER BY IndData"),
        {prodotto, kDataRigaOrdine, kDataRigaOrdineTitoli}, &e);
    if (esito) *esito = e;
    if (!e) return r;
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toString(),
                  q.value(4).toDouble()});
    return r;
}

EsitoDb ScriviCampoIndice(const QString& prodotto, int data, CampoIndice campo, const QVariant& valore)
{
    // Indexed by the value of CampoIndice, so the names must stay in the order of the enum. Only
    // these fixed names enter the SQL text; the typed value is bound.
    static const char* const campi[] = {"IndValore", "IndMoneta", "IndValoreMon"};
    const QString sql = QStringLiteral("UPDATE indici.Indici SET %1 = ? WHERE IndProdotto = ? AND IndData = ?")
                            .arg(QLatin1String(campi[int(campo)]));
    EsitoDb e = ScriviPrezzi(ToccoPrezzi::Prodotti({prodotto}), sql, {valore, prodotto, data});
    // SQLite counts a matched row even when its value does not change, so 0 means that the row is
    // gone, not that the same value was typed.
    if (e && e.righe == 0) {
        // The row went meanwhile: the value typed was stored nowhere.
        e.ok = false;
        e.errore = QStringLiteral("INDICE DEL ") + DaDataOle(data).toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral(" NON PIU' PRESENTE: VALORE NON MEMORIZZATO");
    }
    return e;
}

// Order rows are rounded too, without effect on the order, since their positions are whole
// numbers.
EsitoDb ArrotondaTuttiGliIndici()
{
    return ScriviPrezzi(ToccoPrezzi::TuttiGliIndici(), QStringLiteral(
        "UPDATE indici.Indici SET IndValore = ROUND(IndValore, 6), IndValoreMon = ROUND(IndValoreMon, 6)"));
}

// ---- Export ------------------------------------------------------------------------------------

QString CampoEsportazione(const QString& campo)
{
    if (!campo.contains(QLatin1Char(';')) && !campo.contains(QLatin1Char('"')) && !campo.contains(QLatin1Char('\n')) &&
        !campo.contains(QLatin1Char('\r')))
        return campo;
    QString t = campo;
    // The inner quotes are doubled before the outer ones are added, or those would be doubled as
    // well: a;b"c becomes "a;b""c".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

EsitoEsportazione EsportaIndici(int dal, int al, const QString& prodotto, const QString& file)
{
    EsitoEsportazione esito;
    // Both ends of the range are included, and rows on sentinel dates come out too if the range
    // covers them. The join leaves out indices whose product is no longer in the register.
    QString sql = QStringLiteral(
        "SELECT p.Codice, p.Descrizione, i.IndData, i.IndValore, i.IndMoneta, i.IndValoreMon"
        " FROM indici.Indici i JOIN dati.TabProdotti p ON i.IndProdotto = p.Codice"
        " WHERE i.IndData BETWEEN ? AND ?");
    QVariantList valori{dal, al};
    if (!prodotto.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND p.Codice = ?");
        valori << prodotto;
    }
    sql += QStringLiteral(" ORDER BY p.Codice, i.IndData");
    QSqlQuery q = gDbLavoro.Query(sql, valori, &esito.db);
    if (!esito.db) return esito;

    QString testo;
    // A NULL gives an empty field, which keeps it distinct from a stored 0.
    auto numero = [](const QVariant& v) { return v.isNull() ? QString() : TestoDelValore(v.toDouble()); };
    while (q.next()) {
        // The heading waits for the first row, so an empty result builds no text and returns below
        // without touching a file already there.
        if (esito.righe == 0) testo += kIntestazioneEsportazione + QStringLiteral("\r\n");
        const QStringList campi{CampoEsportazione(q.value(0).toString()), CampoEsportazione(q.value(1).toString()),
                                DaDataOle(q.value(2).toInt()).toString(QStringLiteral("dd/MM/yyyy")),
                                numero(q.value(3)), CampoEsportazione(q.value(4).toString()), numero(q.value(5))};
        testo += campi.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        ++esito.righe;
    }
    if (esito.righe == 0) return esito;

    // The count goes back to 0 on a failed write, so righe never reports rows that are not in the
    // file; erroreFile tells this case from an empty range.
    if (!ScriviFileIntero(file, testo.toUtf8(), &esito.erroreFile)) esito.righe = 0;
    return esito;
}

FileEsportazione LeggiFileEsportazione()
{
    auto senzaSeparatore = [](QString c) {
        c = c.trimmed();
        c.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (c.size() > 1 && c.endsWith(QLatin1Char('/'))) c.chop(1);
        return c;
    };
    FileEsportazione f;
    f.cartella = senzaSeparatore(LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIPATH")));
    if (f.cartella.isEmpty()) f.cartella = senzaSeparatore(gDirDati);
    f.nome = LeggiIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIFILE")).trimmed();
    if (f.nome.isEmpty()) f.nome = QStringLiteral("ExpIndici");
    return f;
}

// Stores both texts as given; trimming, separators and defaults are applied when they are next
// read.
void ScriviFileEsportazione(const FileEsportazione& f)
{
    ScriviIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIPATH"), f.cartella);
    ScriviIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIFILE"), f.nome);
}
