/*
 * Builds the client search as one SQL statement with bound values, runs it, shapes its rows for
 * the grid and copies its result to the print tables. ComponiRicerca makes the statement;
 * EseguiRicerca reads its rows, which CelleRicercaCliente turns into cells, while
 * RiempiStampaClienti takes the same statement, so a print has the order of the grid. The sort
 * table kOrdini feeds both the ORDER BY and the indexes registered at start-up, so the two agree
 * as long as both are built from it alike.
 */
#include "clients/RicercaClienti.h"

#include "app/Archivi.h"
#include "app/Schema.h"
#include "app/Utilita.h"

#include <QSqlQuery>

namespace {
// Upper end of a prefix range: "ros" becomes BETWEEN "ros" AND "roszzz". A range on the bare
// column, unlike a function around it, lets an index on that column be used.
const QString kZzz = QStringLiteral("zzz");

// "equal" when the text fills the box, else every value that begins with it.
void condizioneTesto(QStringList& dove, QVariantList& valori, const QString& campo, const QString& testo,
                     int lunghezzaUguale)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return;
    // A text as long as the column leaves no room for more characters, so equality is enough. With
    // a limit of 5, "20121" is looked up as it stands, while "201" becomes the range "201" to
    // "201zzz".
    if (t.size() >= lunghezzaUguale) {
        dove << campo + QStringLiteral(" = ?");
        valori << t;
    } else {
        dove << campo + QStringLiteral(" BETWEEN ? AND ?");
        valori << t << t + kZzz;
    }
}

// The save stores a blank text as one space and other rows may hold NULL or an empty text, so all
// three must count as blank.
QString vuoto(const QString& campo)
{
    return QStringLiteral("COALESCE(TRIM(%1), '') = ''").arg(campo);
}

// Primary key of each grid column and its secondary key.
struct Ordine {
    const char* primo;
    const char* secondo;
};
// The position is the grid column number, the same as in kCampiGriglia: a column moved in one
// table must move in the other, or a click on a heading sorts by another field.
const Ordine kOrdini[16] = {
    {"CliCodice", nullptr},        {"CliAbbinamento", nullptr},  {"CliRagsocEstesa", nullptr},
    {"CliRagsoc", nullptr},        {"CliIndirizzo", "CliAbbinamento"}, {"CliCap", "CliAbbinamento"},
    {"CliLocalita", "CliAbbinamento"}, {"CliProvincia", "CliAbbinamento"}, {"CliNazione", "CliRagsoc"},
    {"CliSesso", "CliRagsoc"},     {"CliTelefono", nullptr},     {"CliTelefono1", nullptr},
    {"CliTelefono2", nullptr},     {"CliTelefono3", nullptr},    {"CliPartitaIva", "CliRagsoc"},
    {"CliCodiceFiscale", nullptr},
};

// An index per sort of the grid and direction of its first key, the code last as in the order:
// the first page walks one in order and stops, instead of sorting every client that matches.
// The category rides at the end: the open or closed test is made on the index entry, and only
// the clients that pass it are read from the table.
QStringList indiciOrdini()
{
    QStringList r;
    // Column 0 is left out because CliCodice already has its unique index. For i = 5 the loop
    // gives "Ordine5:CliCap,CliAbbinamento,CliCodice,CliCategoria".
    for (int i = 1; i < 16; ++i) {
        const Ordine& o = kOrdini[i];
        const QString resto = (o.secondo ? QLatin1String(o.secondo) + QStringLiteral(",") : QString()) +
                              QStringLiteral("CliCodice,CliCategoria");
        // The name's own index (PerNome) serves its ascending order and the name searches.
        if (i != 3) r << QStringLiteral("Ordine%1:%2,%3").arg(i).arg(QLatin1String(o.primo), resto);
        // Only the first key is descending, as in the ORDER BY. The ascending index read backwards
        // would reverse the secondary key and the code too, so it can't replace this one.
        r << QStringLiteral("Ordine%1d:%2 DESC,%3").arg(i).arg(QLatin1String(o.primo), resto);
    }
    return r;
}
// The column list is empty because this registration adds only indexes; the columns of Clienti are
// declared with the table's schema.
const bool registrate = RegistraTabelle({{DbSchema::Operativo, "Clienti", {}, indiciOrdini()}});

// Column names of PrtClienti that Clienti has too, in the print table's order.
QStringList colonneStampa()
{
    // Both lists come from the registered definitions, not from the database. The name is the
    // first word of a definition, so "CliEta INTEGER" gives "CliEta"; names are compared in lower
    // case, and a column found on one side only is dropped.
    const DefTabella prt = DefinizioneTabella(QStringLiteral("PrtClienti"), DbSchema::Lavoro);
    const DefTabella cli = DefinizioneTabella(QStringLiteral("Clienti"), DbSchema::Operativo);
    QStringList nomiCli;
    for (const QString& c : cli.colonne) nomiCli << c.section(QLatin1Char(' '), 0, 0).toLower();
    QStringList r;
    for (const QString& c : prt.colonne) {
        const QString n = c.section(QLatin1Char(' '), 0, 0);
        if (nomiCli.contains(n.toLower())) r << n;
    }
    return r;
}

const char* const kCampiGriglia[16] = {"CliCodice",    "CliAbbinamento", "CliRagsocEstesa", "CliRagsoc",
                                       "CliIndirizzo", "CliCap",         "CliLocalita",     "CliProvincia",
                                       "CliNazione",   "CliSesso",       "CliTelefono",     "CliTelefono1",
                                       "CliTelefono2", "CliTelefono3",   "CliPartitaIva",   "CliCodiceFiscale"};

// 42 becomes four blanks and "42". A number of more than six digits is not cut, and with bianco a
// zero gives six blanks instead of a 0.
QString numeroInSei(double v, bool bianco)
{
    if (bianco && v == 0) return QString(6, QLatin1Char(' '));
    return QString::number(qint64(v)).rightJustified(6, QLatin1Char(' '));
}

} // namespace

QStringList CelleRicercaCliente(const QSqlRecord& rec)
{
    QStringList celle;
    for (int c = 0; c < 16; ++c) {
        const QVariant v = rec.value(QString::fromLatin1(kCampiGriglia[c]));
        // Codes and pairings are numeric columns, but the group number sits in the text column
        // CliRagsocEstesa, hence ValoreNumerico for column 2. Columns 8 to 13 go through
        // TestoDaCampo; the others are trimmed here, with NULL shown as an empty cell.
        if (c == 0) celle << numeroInSei(v.toDouble(), false);
        else if (c == 1) celle << numeroInSei(v.toDouble(), true);
        else if (c == 2) celle << numeroInSei(ValoreNumerico(v), true);
        else if (c >= 8 && c <= 13) celle << TestoDaCampo(v);
        else celle << (v.isNull() ? QString() : v.toString().trimmed());
    }
    celle << QString();
    return celle;
}

IstruzioneRicerca ComponiRicerca(const CriteriRicerca& c)
{
    // The placeholders are positional: each "?" added to dove needs its value added to valori at
    // the same point, or every later value binds to the wrong condition.
    QStringList dove;
    QVariantList valori;
    condizioneTesto(dove, valori, QStringLiteral("CliPartitaIva"), c.partitaIva, 11);
    condizioneTesto(dove, valori, QStringLiteral("CliCodiceFiscale"), c.codiceFiscale, 16);
    condizioneTesto(dove, valori, QStringLiteral("CliRagsoc"), c.nome, 35);
    condizioneTesto(dove, valori, QStringLiteral("CliCap"), c.cap, 5);
    condizioneTesto(dove, valori, QStringLiteral("CliProvincia"), c.provincia, 3);
    condizioneTesto(dove, valori, QStringLiteral("CliNazione"), c.nazione, 3);
    if (!c.sesso.trimmed().isEmpty()) {
        dove << QStringLiteral("CliSesso = ?");
        valori << c.sesso.trimmed();
    }
    if (!c.telefono.trimmed().isEmpty()) {
        // Only the first phone number is searched; CliTelefono1 to CliTelefono3 are not looked at.
        dove << QStringLiteral("CliTelefono LIKE ? ESCAPE '\\'");
        valori << PrefissoLike(c.telefono.trimmed());
    }
    // A month outside 1 to 12 adds no condition.
    if (c.mese >= 1 && c.mese <= 12) {
        // "S" at the month, any one character at the others, then one blank.
        dove << QStringLiteral("CliVisite LIKE ?");
        // For March (3) the pattern is two "_", "S", nine "_" and a blank: 13 characters, the
        // width of CliVisite. LIKE compares the whole value, so the closing blank must be stored
        // as well.
        valori << QString(c.mese - 1, QLatin1Char('_')) + QLatin1Char('S') + QString(12 - c.mese, QLatin1Char('_')) +
                      QLatin1Char(' ');
    }
    if (c.abbinati) dove << QStringLiteral("COALESCE(CliAbbinamento, 0) > 0");
    if (c.inGruppo) dove << QStringLiteral("NOT ") + vuoto(QStringLiteral("CliRagsocEstesa"));
    // One of the two branches always adds a condition, so the WHERE below is never left empty even
    // with no criteria. A client whose category is neither blank nor "ZZZZZ" is found by neither.
    if (c.chiusi) {
        dove << QStringLiteral("CliCategoria = ?");
        valori << QStringLiteral("ZZZZZ");
    } else {
        dove << vuoto(QStringLiteral("CliCategoria"));
    }
    if (!c.azione.trimmed().isEmpty()) {
        // An intervention in force; EXISTS keeps one row per client even with repeated codes.
        dove << QStringLiteral("EXISTS (SELECT 1 FROM visite.Azioni AS a WHERE a.AzCliente = Clienti.CliCodice "
                               "AND a.AzCodice = ? AND %1)")
                    .arg(vuoto(QStringLiteral("a.AzDelete")));
        valori << c.azione.trimmed();
    }
    const int col = (c.colonnaOrdine >= 0 && c.colonnaOrdine < 16) ? c.colonnaOrdine : 0;
    // Column 5 descending gives "CliCap DESC, CliAbbinamento, CliCodice", the key order of index
    // Ordine5d. Changing the order here without changing indiciOrdini brings back a full sort.
    QString ordine = QLatin1String(kOrdini[col].primo) + (c.discendente ? QStringLiteral(" DESC") : QString());
    if (kOrdini[col].secondo) ordine += QStringLiteral(", ") + QLatin1String(kOrdini[col].secondo);
    // The code last, so that equal keys always come out in one order.
    if (col != 0) ordine += QStringLiteral(", CliCodice");

    IstruzioneRicerca r;
    // The alias Clienti is what the EXISTS condition above refers to. Both dati and visite must be
    // known to the connection that runs the statement.
    r.sql = QStringLiteral("SELECT Clienti.* FROM dati.Clienti AS Clienti WHERE ") + dove.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY ") + ordine;
    r.valori = valori;
    return r;
}

QList<QSqlRecord> EseguiRicerca(const IstruzioneRicerca& istruzione, EsitoDb* esito)
{
    QList<QSqlRecord> righe;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(istruzione.sql, istruzione.valori, &e);
    // Copied out before the test, so that the caller can tell a failed query from a search that
    // found nobody.
    if (esito) *esito = e;
    if (!e) return righe;
    while (q.next()) righe << q.record();
    return righe;
}

QString NomeEtichetta(const QString& ragsoc)
{
    QString t = ragsoc;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    while (t.endsWith(QLatin1Char('*')) || t.endsWith(QLatin1Char('='))) t.chop(1);
    // "ROSSI 12 *" first loses the star in the loop above, then the blank, the 2 and the 1, and
    // ends as "ROSSI". Stars are not looked at again here, so "ROSSI * 2" ends as "ROSSI *". A
    // name made only of digits comes out empty.
    for (;;) {
        t = t.trimmed();
        if (t.isEmpty() || !t.back().isDigit()) break;
        t.chop(1);
    }
    return t;
}

EsitoDb RiempiStampaClienti(const IstruzioneRicerca& istruzione, bool etichette, const QStringList& testa)
{
    const QStringList colonne = colonneStampa();
    const QString elenco = colonne.join(QStringLiteral(", "));
    return InTransazione([&]() -> EsitoDb {
        EsitoDb r;
        // Both tables are emptied first, so that the print holds this search alone; a later
        // failure brings the old rows back with the rollback.
        for (const char* t : {"PrtTesta", "PrtClienti"})
            if (!(r = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(t))))) return r;
        if (!etichette) {
            // The phone list needs no work on single rows, so the database copies them in one
            // statement. The work connection runs the search itself here, and the same column list
            // on both sides keeps the fields matched.
            r = gDbLavoro.Execute(
                QStringLiteral("INSERT INTO main.PrtClienti (%1) SELECT %1 FROM (%2)").arg(elenco, istruzione.sql),
                istruzione.valori);
            if (!r) return r;
        } else {
            EsitoDb e;
            // Labels change the name and skip repeats, so the clients are read from the main
            // database and inserted one at a time.
            QSqlQuery q = gDbOperativo.Query(istruzione.sql, istruzione.valori, &e);
            if (!e) return e;
            QStringList segni;
            for (int i = 0; i < colonne.size(); ++i) segni << QStringLiteral("?");
            const QString inserisci =
                QStringLiteral("INSERT INTO main.PrtClienti (%1) VALUES (%2)").arg(elenco, segni.join(QStringLiteral(", ")));
            // Counts among the rows this loop has already inserted, so the first client in the
            // statement's order keeps the label and later ones with the same name and address are
            // skipped.
            const QString cerca = QStringLiteral("SELECT COUNT(*) FROM main.PrtClienti WHERE CliRagsoc LIKE ? ESCAPE '\\' "
                                                 "AND COALESCE(TRIM(CliIndirizzo), '') = ?");
            while (q.next()) {
                const QString nome = NomeEtichetta(q.value(QStringLiteral("CliRagsoc")).toString());
                const QString indirizzo = q.value(QStringLiteral("CliIndirizzo")).toString().trimmed();
                EsitoDb c;
                QSqlQuery doppi = gDbLavoro.Query(cerca, {PrefissoLike(nome), indirizzo}, &c);
                if (!c) return c;
                if (doppi.next() && doppi.value(0).toInt() > 0) continue;
                QVariantList valori;
                // CliRagsoc takes the shortened name, which is also what the repeat check
                // compares; the other columns are copied as stored.
                for (const QString& col : colonne)
                    valori << (col.compare(QStringLiteral("CliRagsoc"), Qt::CaseInsensitive) == 0 ? QVariant(nome)
                                                                                                   : q.value(col));
                r = gDbLavoro.Execute(inserisci, valori);
                if (!r) return r;
            }
        }
        QStringList campi;
        QStringList segni;
        QVariantList valori;
        // The row always has 15 fields: missing texts become blanks and any beyond the fifteenth
        // are ignored.
        for (int i = 0; i < 15; ++i) {
            campi << QStringLiteral("TCampo%1").arg(i + 1);
            segni << QStringLiteral("?");
            const QString v = i < testa.size() ? testa.at(i) : QString();
            valori << (v.isEmpty() ? QStringLiteral(" ") : v);
        }
        return gDbLavoro.Execute(QStringLiteral("INSERT INTO main.PrtTesta (%1) VALUES (%2)")
                                     .arg(campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                                 valori);
    });
}

QStringList InterventiCliente(qint32 cliente)
{
    QStringList r;
    // NULL, empty and blank marks all sort below "S", so they count as in force. A code stored
    // twice is returned twice, unlike in the search, where EXISTS keeps one row per client.
    QSqlQuery q = gDbVisite.Query(QStringLiteral("SELECT AzCodice FROM visite.Azioni WHERE AzCliente = ? AND "
                                                 "COALESCE(AzDelete, '') < 'S' ORDER BY rowid"),
                                  {cliente});
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}
