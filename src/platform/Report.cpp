/*
 * Turns the text of a report layout into a DefReport and then loads from SQLite tables the values
 * that the layout prints. AnalizzaReport checks the text line by line, and LeggiReport feeds it
 * from a file. CaricaDatiReport takes the parsed layout, finds the database of each table through
 * Sorgenti and reads rows with Seleziona: one row per table for header, footer and column
 * headings, all rows for the body. A FormulaSelezione must have been parsed before that call,
 * since the body rows are filtered with it in memory. TestoValore turns a loaded value into
 * printed text.
 */
#include "platform/Report.h"

#include "platform/DataOle.h"

#include "platform/Database.h"
#include "platform/Profilo.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <utility>

namespace {

// Table and field names go into the statement's text, so only plain names are accepted.
bool NomeValido(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Anything outside these four words counts as no, including an empty value or a misspelling, so
// such a setting switches the option off instead of failing the report.
bool Si(const QString& v)
{
    const QString s = v.trimmed().toUpper();
    return s == QLatin1String("SI") || s == QLatin1String("S") || s == QLatin1String("1") || s == QLatin1String("YES");
}

// "label|Tabella.Campo[|dec]" (header and footer) or "label|Campo|width|align[|dec]" (body),
// whole: a line cut short (a field name cut may name another field) or with more parts is refused.
bool LeggiCampo(const QString& valore, bool corpo, CampoReport& c, QString& motivo)
{
    // Empty parts are kept by the split, so an optional part can be left blank without shifting
    // the next ones: "Totale|Importo||D" gives four parts, keeps the default width of 10 and
    // aligns right. This relies on the caller passing a fresh CampoReport, because blank parts
    // leave its fields untouched.
    const QStringList p = valore.split(QLatin1Char('|'));
    if (corpo ? p.size() < 4 || p.size() > 5 : p.size() < 2 || p.size() > 3) {
        motivo = corpo ? QStringLiteral("atteso etichetta|campo|larghezza|allineamento[|decimali]")
                       : QStringLiteral("atteso etichetta|Tabella.Campo[|decimali]");
        return false;
    }
    c.etichetta = p.at(0).trimmed();
    const QString rif = p.at(1).trimmed();
    if (corpo) {
        c.campo = rif;
        if (p.size() > 2 && !p.at(2).trimmed().isEmpty()) {
            bool ok = false;
            c.larghezza = p.at(2).trimmed().toDouble(&ok);
            if (!ok || c.larghezza <= 0) {
                motivo = QStringLiteral("larghezza non valida");
                return false;
            }
        }
        if (p.size() > 3 && !p.at(3).trimmed().isEmpty()) {
            const QString a = p.at(3).trimmed().toUpper();
            if (a != QLatin1String("S") && a != QLatin1String("D") && a != QLatin1String("C")) {
                motivo = QStringLiteral("allineamento non valido (S, D, C)");
                return false;
            }
            c.allineamento = a.at(0);
        }
        // The word "data" is tested before the number and stored as the negative marker
        // kFormatoDataReport. A typed negative number fails the 0 to 10 check below, so the marker
        // can be reached through the word alone.
        if (p.size() > 4 && p.at(4).trimmed().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
            c.decimali = kFormatoDataReport;
        } else if (p.size() > 4 && !p.at(4).trimmed().isEmpty()) {
            bool ok = false;
            c.decimali = p.at(4).trimmed().toInt(&ok);
            if (!ok || c.decimali < 0 || c.decimali > 10) {
                motivo = QStringLiteral("decimali non validi");
                return false;
            }
        }
    } else {
        // The split is at the first dot. "A.B.C" gives table "A" and field "B.C", which NomeValido
        // then refuses because of the second dot; a leading dot leaves an empty table name,
        // refused as well.
        const int punto = rif.indexOf(QLatin1Char('.'));
        if (punto < 0) {
            motivo = QStringLiteral("atteso Tabella.Campo");
            return false;
        }
        c.tabella = rif.left(punto);
        c.campo = rif.mid(punto + 1);
        // Header and footer lines have no alignment part, so their fields get D here in place of
        // the struct's default S.
        c.allineamento = QLatin1Char('D');
        if (p.size() > 2 && p.at(2).trimmed().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
            c.decimali = kFormatoDataReport;
        } else if (p.size() > 2 && !p.at(2).trimmed().isEmpty()) {
            bool ok = false;
            c.decimali = p.at(2).trimmed().toInt(&ok);
            if (!ok || c.decimali < 0 || c.decimali > 10) {
                motivo = QStringLiteral("decimali non validi");
                return false;
            }
        }
        if (!NomeValido(c.tabella)) {
            motivo = QStringLiteral("nome di tabella non valido");
            return false;
        }
    }
    if (!NomeValido(c.campo)) {
        motivo = QStringLiteral("nome di campo non valido");
        return false;
    }
    return true;
}

// Locations may be written with Windows separators. They are turned into forward slashes so that
// the last path component can be cut out and the file looked up on disk.
QString Piatto(const QString& percorso)
{
    QString s = percorso.trimmed();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

// The workspace alias whose file is the location, or empty.
QString AliasDi(const QString& posizione, bool soloNome)
{
    const QString p = Piatto(posizione);
    const QString nome = p.section(QLatin1Char('/'), -1);
    // The list order matters: closed aliases are skipped and the first open one that matches wins.
    for (const QString& alias : {QStringLiteral("main"), QStringLiteral("dati"), QStringLiteral("visite"),
                                 QStringLiteral("indici")}) {
        const Workspace& ws = Workspace::predefinito();
        if (!ws.aperto(alias)) continue;
        const QString f = ws.file(alias);
        // By name, the folder and the letter case are ignored. By path, the location must exist
        // first, because canonicalFilePath returns an empty string for a missing file and two
        // missing files would then compare as equal.
        if (soloNome) {
            if (QFileInfo(f).fileName().compare(nome, Qt::CaseInsensitive) == 0) return alias;
        } else if (QFileInfo::exists(p) && QFileInfo(f).canonicalFilePath() == QFileInfo(p).canonicalFilePath()) {
            return alias;
        }
    }
    return {};
}

// Read connections on files that are not on the workspace, closed when the print's data is read.
class Sorgenti {
public:
    ~Sorgenti()
    {
        for (const QString& n : std::as_const(m_connessioni)) {
            {
                // The handle lives in its own block so that it is gone before removeDatabase runs;
                // Qt warns that a connection is still in use while a QSqlDatabase copy of it
                // exists. For the same reason queries and handles taken from trova must not
                // outlive this object.
                QSqlDatabase db = QSqlDatabase::database(n, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(n);
        }
    }

    // A query on the table at that location: "connection", "prefix".
    bool trova(const QString& posizione, QSqlDatabase& db, QString& prefisso, QString& errore)
    {
        // The exact file is tried first. The match by bare name is only a fallback for a location
        // that is not on disk, such as a path from another machine; an existing file elsewhere
        // with the same name as a workspace file is opened as itself.
        QString alias = AliasDi(posizione, false);
        if (alias.isEmpty() && !QFileInfo::exists(Piatto(posizione))) alias = AliasDi(posizione, true);
        if (!alias.isEmpty()) {
            // The table is read through the workspace's own connection, where the alias selects
            // the attached database: with alias "dati" the statement reads FROM dati."Tabella".
            db = Workspace::predefinito().connessione();
            prefisso = alias + QLatin1Char('.');
            return true;
        }
        const QString file = Piatto(posizione);
        if (!FileDatabaseValido(file)) {
            errore = QStringLiteral("DATABASE ") + posizione + QStringLiteral(" INESISTENTE");
            return false;
        }
        // The canonical path is the key, so two spellings of one path, or a symbolic link to it,
        // share a single connection.
        const QString chiave = QFileInfo(file).canonicalFilePath();
        if (!m_perFile.contains(chiave)) {
            // Qt connection names are global to the process and adding a name again replaces the
            // earlier connection, so the counter keeps growing across Sorgenti objects.
            static int contatore = 0;
            const QString nome = QStringLiteral("report_%1").arg(++contatore);
            QSqlDatabase nuova = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            nuova.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            nuova.setDatabaseName(file);
            // The name is recorded before the open, so the destructor also removes a connection
            // that failed to open. The path goes into m_perFile only after success, so a later
            // request for the same file tries again.
            m_connessioni << nome;
            if (!nuova.open()) {
                errore = nuova.lastError().text();
                return false;
            }
            m_perFile.insert(chiave, nome);
        }
        db = QSqlDatabase::database(m_perFile.value(chiave));
        prefisso.clear();
        return true;
    }

private:
    QStringList m_connessioni;
    QHash<QString, QString> m_perFile;
};

// Appends to righe one list per row, with the values in the order of campi; callers depend on that
// order to put values back in place. It does not clear righe first. errore may be null, in which
// case only the return value tells of the failure.
bool Seleziona(Sorgenti& sorgenti, const QString& posizione, const QString& tabella, const QStringList& campi,
               const QStringList& ordine, QList<QVariantList>& righe, bool unaRiga, QString* errore)
{
    QSqlDatabase db;
    QString prefisso, motivo;
    if (!sorgenti.trova(posizione, db, prefisso, motivo)) {
        if (errore) *errore = QStringLiteral("TABELLA ") + tabella + QStringLiteral(": ") + motivo;
        return false;
    }
    QStringList cols;
    // The quotes let a field bear the name of an SQL keyword, such as Order or Group.
    for (const QString& c : campi) cols << QLatin1Char('"') + c + QLatin1Char('"');
    QString sql = QStringLiteral("SELECT ") + (cols.isEmpty() ? QStringLiteral("1") : cols.join(QLatin1Char(','))) +
                  QStringLiteral(" FROM ") + prefisso + QLatin1Char('"') + tabella + QLatin1Char('"');
    // Without an order of its own the table is read by rowid. That keeps the output repeatable and
    // defines which row LIMIT 1 takes for headers and footers: the one with the lowest rowid.
    if (!ordine.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordine.join(QLatin1Char(','));
    else sql += QStringLiteral(" ORDER BY rowid");
    if (unaRiga) sql += QStringLiteral(" LIMIT 1");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (errore) *errore = QStringLiteral("TABELLA ") + tabella + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < campi.size(); ++i) r << q.value(i);
        righe << r;
    }
    return true;
}

} // namespace

// Letter case is ignored, as SQLite does for table names. The index also serves for the list of
// locations given to CaricaDatiReport, which runs parallel to tabelle.
int DefReport::indiceTabella(const QString& nome) const
{
    for (int i = 0; i < tabelle.size(); ++i)
        if (tabelle.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool AnalizzaReport(const QString& testo, DefReport& def, QString* errore)
{
    // The caller's definition is emptied first, and a failure leaves in it what was read up to the
    // bad line, so def is usable only when the result is true.
    def = DefReport{};
    QString sezione;
    bool intestazione = false;
    // The line of the body table's name and of every header and footer field (or of the first
    // column, for a body without a table), so a table without a location is told where it is.
    int rigaCorpo = 0;
    QList<int> righeTesta, righePiede;
    const QStringList righe = testo.split(QLatin1Char('\n'));
    auto sbaglia = [&](int n, const QString& motivo) {
        if (errore) *errore = QStringLiteral("riga %1: %2").arg(n).arg(motivo);
        return false;
    };
    for (int n = 1; n <= righe.size(); ++n) {
        // Trimming also drops the carriage return of files with Windows line ends, which would
        // otherwise stay attached to values and to the closing bracket of a section.
        const QString riga = righe.at(n - 1).trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1Char('#')) || riga.startsWith(QLatin1Char(';'))) continue;
        if (riga.startsWith(QLatin1Char('[')) && riga.endsWith(QLatin1Char(']'))) {
            sezione = riga.mid(1, riga.size() - 2).trimmed().toUpper();
            static const QStringList note = {QStringLiteral("REPORT"), QStringLiteral("TABELLE"),
                                             QStringLiteral("TESTA"), QStringLiteral("CORPO"), QStringLiteral("PIEDE")};
            if (!note.contains(sezione)) return sbaglia(n, QStringLiteral("sezione sconosciuta ") + riga);
            if (sezione == QLatin1String("REPORT")) intestazione = true;
            continue;
        }
        const int uguale = riga.indexOf(QLatin1Char('='));
        // The first equals sign splits the line, so a value may contain more of them. Position 0
        // is refused too, since the key would be empty.
        if (uguale <= 0) return sbaglia(n, QStringLiteral("atteso chiave=valore"));
        const QString chiave = riga.left(uguale).trimmed().toUpper();
        const QString valore = riga.mid(uguale + 1).trimmed();
        if (sezione == QLatin1String("REPORT")) {
            if (chiave == QLatin1String("TITOLO")) def.titolo = valore;
            else if (chiave == QLatin1String("PAGINA")) {
                static const QStringList pagine = {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"),
                                                   QStringLiteral("LETTER"), QStringLiteral("LEGAL")};
                if (!pagine.contains(valore.toUpper())) return sbaglia(n, QStringLiteral("pagina sconosciuta"));
                def.pagina = valore.toUpper();
            } else if (chiave == QLatin1String("ORIENTAMENTO")) {
                const QString o = valore.toUpper();
                if (o != QLatin1String("VERTICALE") && o != QLatin1String("ORIZZONTALE"))
                    return sbaglia(n, QStringLiteral("orientamento: Verticale o Orizzontale"));
                def.orizzontale = o == QLatin1String("ORIZZONTALE");
            } else if (chiave == QLatin1String("COPIE")) {
                bool ok = false;
                def.copie = valore.toInt(&ok);
                if (!ok || def.copie < 1 || def.copie > 99) return sbaglia(n, QStringLiteral("copie non valide"));
            } else if (chiave == QLatin1String("NUMERIPAGINA")) def.numeriPagina = Si(valore);
            else if (chiave == QLatin1String("DATA")) def.data = Si(valore);
            else if (chiave == QLatin1String("CONNESSIONE")) def.connessione = valore;
            else return sbaglia(n, QStringLiteral("chiave sconosciuta ") + chiave);
        } else if (sezione == QLatin1String("TABELLE")) {
            // The name is taken from the line again because chiave is in upper case; this keeps
            // the spelling that later goes into statements and messages.
            const QString nome = riga.left(uguale).trimmed();
            if (!NomeValido(nome)) return sbaglia(n, QStringLiteral("nome di tabella non valido"));
            if (def.indiceTabella(nome) >= 0) return sbaglia(n, QStringLiteral("tabella ripetuta ") + nome);
            def.tabelle << TabellaReport{nome, valore};
        } else if (sezione == QLatin1String("TESTA") || sezione == QLatin1String("PIEDE") ||
                   sezione == QLatin1String("CORPO")) {
            const bool corpo = sezione == QLatin1String("CORPO");
            if (corpo && chiave == QLatin1String("TABELLA")) {
                if (!NomeValido(valore)) return sbaglia(n, QStringLiteral("nome di tabella non valido"));
                def.tabellaCorpo = valore;
                rigaCorpo = n;
                continue;
            }
            if (corpo && chiave == QLatin1String("ORDINE")) {
                // Each piece becomes a ready ORDER BY term: "Data desc, Numero" gives "Data" DESC
                // and "Numero", both quoted. Just DESC is accepted as a second word, so an
                // explicit ASC is refused. A repeated ORDINE line adds further terms after the
                // earlier ones.
                for (const QString& pezzo : valore.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    QStringList parole = pezzo.simplified().split(QLatin1Char(' '));
                    const bool disc = parole.size() == 2 && parole.at(1).toUpper() == QLatin1String("DESC");
                    if (!NomeValido(parole.at(0)) || (parole.size() == 2 && !disc) || parole.size() > 2)
                        return sbaglia(n, QStringLiteral("ordine non valido"));
                    def.ordine << QLatin1Char('"') + parole.at(0) + QLatin1Char('"') +
                                      (disc ? QStringLiteral(" DESC") : QString());
                }
                continue;
            }
            const bool atteso = corpo ? chiave == QLatin1String("COLONNA") : chiave == QLatin1String("CAMPO");
            if (!atteso) return sbaglia(n, QStringLiteral("chiave sconosciuta ") + chiave);
            CampoReport c;
            QString motivo;
            if (!LeggiCampo(valore, corpo, c, motivo)) return sbaglia(n, motivo);
            (corpo ? def.colonne : sezione == QLatin1String("TESTA") ? def.testa : def.piede) << c;
            if (corpo && rigaCorpo == 0) rigaCorpo = n;
            // These lists grow in step with def.testa and def.piede, so the same index finds a
            // field and its line in the check after the loop.
            if (!corpo) (sezione == QLatin1String("TESTA") ? righeTesta : righePiede) << n;
        } else {
            return sbaglia(n, QStringLiteral("valore fuori da una sezione"));
        }
    }
    // Sections may come in any order and may be repeated, so this and the location checks have to
    // wait until the whole text has been read.
    if (!intestazione) return sbaglia(1, QStringLiteral("manca la sezione [REPORT]"));
    // Every table the report reads must have a location.
    auto nota = [&](const QString& t) { return def.indiceTabella(t) >= 0; };
    for (const auto& [lista, numeri] : {std::pair{&def.testa, &righeTesta}, std::pair{&def.piede, &righePiede}})
        for (int i = 0; i < lista->size(); ++i)
            if (!nota(lista->at(i).tabella))
                return sbaglia(numeri->at(i), QStringLiteral("tabella senza posizione: ") + lista->at(i).tabella);
    // A body with columns but no table name fails here as well: tabellaCorpo is empty, no listed
    // table has an empty name, and the message points to the first column. A body table without
    // columns is not checked, as it is never read.
    if (!def.colonne.isEmpty() && !nota(def.tabellaCorpo))
        return sbaglia(rigaCorpo, QStringLiteral("tabella del corpo senza posizione: ") + def.tabellaCorpo);
    return true;
}

bool LeggiReport(const QString& file, DefReport& def, QString* errore)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errore) *errore = QStringLiteral("REPORT ") + file + QStringLiteral(" NON LEGGIBILE");
        return false;
    }
    QString motivo;
    if (!AnalizzaReport(DecodificaTesto(f.readAll()), def, &motivo)) {
        if (errore) *errore = QStringLiteral("REPORT ") + file + QStringLiteral(" NON VALIDO, ") + motivo;
        return false;
    }
    // Set last because AnalizzaReport replaces the whole definition.
    def.file = file;
    return true;
}

// --- selection formula ---

bool FormulaSelezione::analizza(const QString& testo, QString* errore)
{
    m_campi.clear();
    m_alternative.clear();
    const QString t = testo.trimmed();
    if (t.isEmpty()) return true;
    // A refused formula leaves the object empty, and an empty formula accepts every row. Callers
    // must therefore stop on false and not go on to filter with it.
    auto sbaglia = [&](const QString& motivo) {
        m_campi.clear();
        m_alternative.clear();
        if (errore) *errore = QStringLiteral("FORMULA DI SELEZIONE NON GESTITA: ") + testo + QStringLiteral(" (") + motivo + QLatin1Char(')');
        return false;
    };
    // The captures are 1 table, 2 field, 3 and 4 character range, 5 operator, 6 literal. For
    // {Righe.Codice}[1 to 3] = 'ABC' they are Righe, Codice, 1, 3, = and 'ABC' with its quotes.
    // Parentheses and functions do not fit the pattern, so formulas that use them are refused.
    static const QRegularExpression confronto(QStringLiteral(
        R"(\s*\{\s*([A-Za-z_][A-Za-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)\s*\}\s*)"
        R"((?:\[\s*(\d+)\s*(?:to\s*(\d+)\s*)?\]\s*)?)"
        R"((<>|<=|>=|=|<|>)\s*)"
        R"(('(?:[^']|'')*'|"(?:[^"]|"")*"|-?\d+(?:\.\d+)?)\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression connettivo(QStringLiteral(R"(\s*(and|or)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QList<Confronto> correnti;
    int pos = 0;
    while (true) {
        // The match must start exactly at pos. Without the anchor the search would skip over text
        // it does not understand and quietly drop part of the condition.
        const auto m = confronto.match(t, pos, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) return sbaglia(QStringLiteral("atteso {Tabella.Campo} operatore valore"));
        Confronto c;
        const QString campo = m.captured(1) + QLatin1Char('.') + m.captured(2);
        int i = -1;
        // A field used in several comparisons keeps one index, so campi() lists it once and it
        // needs one value per row.
        for (int k = 0; k < m_campi.size(); ++k)
            if (m_campi.at(k).compare(campo, Qt::CaseInsensitive) == 0) i = k;
        if (i < 0) {
            i = int(m_campi.size());
            m_campi << campo;
        }
        c.campo = i;
        if (!m.captured(3).isEmpty()) {
            // A single position [3] becomes the range 3 to 3. A number too large for an int
            // converts to 0, so it falls to the check below.
            c.da = m.captured(3).toInt();
            c.a = m.captured(4).isEmpty() ? c.da : m.captured(4).toInt();
            if (c.da < 1 || c.a < c.da) return sbaglia(QStringLiteral("intervallo di caratteri non valido"));
        }
        c.op = m.captured(5);
        const QString lett = m.captured(6);
        if (lett.startsWith(QLatin1Char('\'')) || lett.startsWith(QLatin1Char('"'))) {
            const QChar q = lett.at(0);
            QString s = lett.mid(1, lett.size() - 2);
            // A quote inside the text is written twice: 'L''Aquila' becomes L'Aquila.
            s.replace(QString(q) + q, QString(q));
            c.letterale = s;
        } else {
            // Storing a double here and a QString above is what later makes accetta compare as
            // numbers or as text.
            c.letterale = lett.toDouble();
        }
        correnti << c;
        pos = int(m.capturedEnd(0));
        if (pos >= t.size()) break;
        const auto k = connettivo.match(t, pos, QRegularExpression::NormalMatch,
                                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (!k.hasMatch()) return sbaglia(QStringLiteral("testo non atteso: ") + t.mid(pos).trimmed());
        // "or" closes the current group, so "and" binds tighter: A and B or C is kept as the two
        // groups {A, B} and {C}. The last group is added after the loop. A trailing connective
        // fails, because another comparison must follow it.
        if (k.captured(1).compare(QLatin1String("or"), Qt::CaseInsensitive) == 0) {
            m_alternative << correnti;
            correnti.clear();
        }
        pos = int(k.capturedEnd(0));
    }
    m_alternative << correnti;
    return true;
}

QStringList FormulaSelezione::campi() const
{
    return m_campi;
}

// A row passes as soon as one group has all its comparisons true. The type of the literal, not
// that of the column, decides how values are compared.
bool FormulaSelezione::accetta(const QVariantList& valori) const
{
    if (m_alternative.isEmpty()) return true;
    for (const auto& tutte : m_alternative) {
        bool ok = true;
        for (const Confronto& c : tutte) {
            const QVariant v = valori.value(c.campo);
            int cmp = 0;
            if (c.letterale.typeId() == QMetaType::Double) {
                const double x = v.isNull() ? 0.0 : v.toDouble();
                const double y = c.letterale.toDouble();
                cmp = x < y ? -1 : (x > y ? 1 : 0);
            } else {
                // Null reads as the empty text, as the old engine converted it.
                QString s = v.isNull() ? QString() : v.toString();
                // The range is 1-based and includes both ends: [2 to 4] on "ABCDEF" is mid(1, 3),
                // "BCD". A text that is too short gives a shorter or empty piece, not an error.
                if (c.da > 0) s = s.mid(c.da - 1, c.a - c.da + 1);
                cmp = QString::compare(s, c.letterale.toString(), Qt::CaseInsensitive);
            }
            bool vero = false;
            if (c.op == QLatin1String("=")) vero = cmp == 0;
            else if (c.op == QLatin1String("<>")) vero = cmp != 0;
            else if (c.op == QLatin1String("<")) vero = cmp < 0;
            else if (c.op == QLatin1String(">")) vero = cmp > 0;
            else if (c.op == QLatin1String("<=")) vero = cmp <= 0;
            else vero = cmp >= 0;
            if (!vero) {
                ok = false;
                break;
            }
        }
        if (ok) return true;
    }
    return false;
}

// --- data ---

bool CaricaDatiReport(const DefReport& def, const QStringList& posizioni, const QString& dbForzato,
                      const FormulaSelezione& formula, DatiReport& dati, QString* errore)
{
    dati = DatiReport{};
    // One object serves the whole call, so header, footer, headings and body share the open files,
    // which are closed on every return path.
    Sorgenti sorgenti;
    auto posizione = [&](const QString& tabella) {
        // The forced file wins over everything, then the caller's location for that index, then
        // the one written in the report. posizioni may be shorter than def.tabelle; the missing
        // entries fall back to the report.
        if (!dbForzato.isEmpty()) return dbForzato;
        const int i = def.indiceTabella(tabella);
        return i >= 0 && i < posizioni.size() ? posizioni.at(i) : (i >= 0 ? def.tabelle.at(i).posizione : QString());
    };
    // Header and footer: the first row of each table they name.
    auto singoli = [&](const QList<CampoReport>& campi, QVariantList& out) {
        QStringList tabelle;
        for (const CampoReport& c : campi)
            if (!tabelle.contains(c.tabella, Qt::CaseInsensitive)) tabelle << c.tabella;
        // Null values are put in first so that out has one entry per field even when a table has
        // no rows. Each table is then queried once: for A.x, B.y, A.z the query on A reads x and
        // z, and dove {0, 2} sends them back to their places.
        for (int i = 0; i < campi.size(); ++i) out << QVariant();
        for (const QString& t : tabelle) {
            QStringList nomi;
            QList<int> dove;
            for (int i = 0; i < campi.size(); ++i)
                if (campi.at(i).tabella.compare(t, Qt::CaseInsensitive) == 0) {
                    nomi << campi.at(i).campo;
                    dove << i;
                }
            QList<QVariantList> righe;
            if (!Seleziona(sorgenti, posizione(t), t, nomi, {}, righe, true, errore)) return false;
            if (!righe.isEmpty())
                for (int k = 0; k < dove.size(); ++k) out[dove.at(k)] = righe.first().at(k);
        }
        return true;
    };
    if (!singoli(def.testa, dati.testa)) return false;
    if (!singoli(def.piede, dati.piede)) return false;
    QList<CampoReport> titoli;
    QList<int> colonneTitolo;
    for (int i = 0; i < def.colonne.size(); ++i) {
        // The label is the heading until a field reference replaces it. colonneTitolo remembers
        // which column each looked-up value belongs to, and a header table without rows turns the
        // heading into empty text.
        dati.titoliColonne << def.colonne.at(i).etichetta;
        const CampoReport t = CampoTitoloColonna(def.colonne.at(i));
        if (t.campo.isEmpty()) continue;
        titoli << t;
        colonneTitolo << i;
    }
    QVariantList valoriTitoli;
    if (!singoli(titoli, valoriTitoli)) return false;
    for (int k = 0; k < colonneTitolo.size(); ++k)
        dati.titoliColonne[colonneTitolo.at(k)] = valoriTitoli.value(k).toString();

    QStringList campiFormula;
    for (const QString& cf : formula.campi()) {
        const QString tab = cf.section(QLatin1Char('.'), 0, 0);
        // Only body rows are filtered, so each field of the formula must belong to the body table.
        // The table part is then dropped, as the fields are read by the body's own SELECT.
        if (tab.compare(def.tabellaCorpo, Qt::CaseInsensitive) != 0) {
            if (errore)
                *errore = QStringLiteral("FORMULA DI SELEZIONE SU UNA TABELLA CHE NON E' IL CORPO DEL REPORT: ") + tab;
            return false;
        }
        campiFormula << cf.section(QLatin1Char('.'), 1);
    }
    if (def.colonne.isEmpty()) {
        // Reached with a formula when the report names a body table but lists no columns; with no
        // body table at all, the check above has already refused it.
        if (!formula.vuota()) {
            if (errore) *errore = QStringLiteral("FORMULA DI SELEZIONE SU UN REPORT SENZA CORPO");
            return false;
        }
        return true;
    }
    QStringList nomi;
    for (const CampoReport& c : def.colonne) nomi << c.campo;
    // The formula's fields are selected behind the columns. With 3 columns and 2 formula fields a
    // row has 5 values: mid(3) holds the two that accetta expects, in the order of campi(), and
    // mid(0, 3) is what gets printed.
    nomi << campiFormula;
    QList<QVariantList> righe;
    if (!Seleziona(sorgenti, posizione(def.tabellaCorpo), def.tabellaCorpo, nomi, def.ordine, righe, false, errore))
        return false;
    const int n = int(def.colonne.size());
    for (const QVariantList& r : std::as_const(righe)) {
        if (!formula.accetta(r.mid(n))) continue;
        dati.corpo << r.mid(0, n);
    }
    return true;
}

CampoReport CampoTitoloColonna(const CampoReport& colonna)
{
    CampoReport c;
    const QString e = colonna.etichetta.trimmed();
    if (!e.startsWith(QLatin1Char('{')) || !e.endsWith(QLatin1Char('}'))) return c;
    const QString nome = e.mid(1, e.size() - 2);
    const int punto = nome.indexOf(QLatin1Char('.'));
    // A dot at either end leaves the result without a field name, which callers read as a plain
    // heading. For "{PrtTesta.TCampo5}" the dot is at index 8 and both parts are filled.
    if (punto <= 0 || punto == nome.size() - 1) return c;
    c.tabella = nome.left(punto);
    c.campo = nome.mid(punto + 1);
    return c;
}

QString TestoValore(const QVariant& v, int decimali)
{
    if (v.isNull() || !v.isValid()) return {};
    if (decimali == kFormatoDataReport) {
        // A day number, with the time of day as its fraction; 0 is no date.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d == 0) return {};
        // The whole part is the day and the fraction is rounded to minutes: 45000.75 gives day
        // 45000 and 1080 minutes, printed as 18:00. At 45000.9999 the rounding reaches 1440, which
        // would print as 24:00, so it moves to the next day; a time of midnight is left out.
        int giorno = int(std::floor(d));
        int minuti = int(std::lround((d - giorno) * 1440.0));
        if (minuti >= 1440) {
            ++giorno;
            minuti = 0;
        }
        QString t = DaDataOle(giorno).toString(QStringLiteral("dd/MM/yyyy"));
        if (minuti > 0)
            t += QStringLiteral(" %1:%2").arg(minuti / 60, 2, 10, QLatin1Char('0')).arg(minuti % 60, 2, 10, QLatin1Char('0'));
        return t;
    }
    // A value that is not a finite number is not lost: it goes on to the plain output below.
    // Numbers formatted here follow the default locale, with its grouping.
    if (decimali >= 0) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d)) return QLocale().toString(d, 'f', decimali);
    }
    const int tipo = v.typeId();
    if (tipo == QMetaType::Double) {
        // A number shown as it is (a code, a count) takes no thousands separator.
        QLocale l;
        l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 prints
        // as 0.3 in its decimal notation, not as 0.30000000000000004.
        return l.toString(v.toDouble(), 'g', 15);
    }
    // Integers and text end here. Only trailing spaces are removed, as in fixed-width fields;
    // leading ones stay.
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}
