/*
 * Gives record-by-record access to SQLite rows in two forms: a table read live, one row per move,
 * and a read-only snapshot held whole in memory. No cursor stays open on a table: leggi keeps the
 * current row's values, rowid and index key, and passo asks for the nearest row beyond them. An
 * open comes first, then impostaIndice before Seek, and AddNew or Edit before imposta and Update.
 * While m_modo is not Nessuna, campo and imposta work on m_buffer, and a move abandons what was
 * not saved.
 */
#include "app/Recordset.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
EsitoDb erroreDb(int numero, const QString& testo)
{
    EsitoDb r;
    r.ok = false;
    r.numero = numero;
    r.errore = testo;
    return r;
}

EsitoDb erroreQuery(const QSqlQuery& q)
{
    EsitoDb r;
    r.ok = false;
    r.errore = q.lastError().text().trimmed();
    r.numero = q.lastError().nativeErrorCode().toInt();
    // A native code that is missing or not a number reads as 0; the number then comes from Qt's
    // error type, so a statement error (type 2) gives 3002.
    if (r.numero == 0) r.numero = 3000 + int(q.lastError().type());
    return r;
}

QString q(const QString& nome)
{
    QString n = nome;
    // A quote inside the name is doubled, as SQL asks in a quoted identifier: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Lexicographic comparison of (colonne) with (valori), NULL sorting before every value as the
// engine's indexes order it. Row values are used when no value is NULL, so SQLite seeks the
// index instead of scanning it.
QString confronto(const QStringList& colonne, const QVariantList& valori, const QString& op, QVariantList& legati,
                  bool righeConNulli)
{
    // A row value with a NULL column is never "less than" anything in SQL, though it sorts first:
    // backward comparisons on a table holding such keys take the long form.
    bool nulli = righeConNulli && op.startsWith(QLatin1Char('<'));
    // One NULL value is enough for the long form: SQL's comparison with NULL is neither true nor
    // false, so the row value form would miss rows.
    for (const auto& v : valori) nulli = nulli || v.isNull();
    if (!nulli) {
        QStringList segnaposto;
        for (int i = 0; i < colonne.size(); ++i) {
            segnaposto << QStringLiteral("?");
            legati << valori.at(i);
        }
        return QStringLiteral("(%1) %2 (%3)").arg(colonne.join(QLatin1Char(',')), op, segnaposto.join(QLatin1Char(',')));
    }
    // Clause and value are added together, so legati follows the order of the ? marks. Clauses
    // therefore have to be built in the order in which they stand in the text.
    auto uguale = [&](int i) {
        if (valori.at(i).isNull()) return colonne.at(i) + QStringLiteral(" IS NULL");
        legati << valori.at(i);
        return colonne.at(i) + QStringLiteral(" = ?");
    };
    auto stretto = [&](int i, bool maggiore) {
        // Nothing sorts below NULL, hence the constant false "0"; whatever is not NULL sorts above
        // it.
        if (valori.at(i).isNull()) return maggiore ? colonne.at(i) + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
        legati << valori.at(i);
        return maggiore ? colonne.at(i) + QStringLiteral(" > ?")
                        : QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(colonne.at(i));
    };
    auto tuttiUguali = [&]() {
        QStringList p;
        for (int i = 0; i < colonne.size(); ++i) p << uguale(i);
        return QLatin1Char('(') + p.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    };
    if (op == QLatin1String("=")) return tuttiUguali();
    const bool maggiore = op.startsWith(QLatin1Char('>'));
    QStringList alternative;
    // Each column adds one alternative: the columns before it equal, itself strictly beyond. For
    // columns A, B, rowid with values 5, NULL, 7 and ">": A > 5, or A = 5 and B IS NOT NULL, or A
    // = 5 and B IS NULL and rowid > 7.
    for (int i = 0; i < colonne.size(); ++i) {
        QStringList p;
        for (int j = 0; j < i; ++j) p << uguale(j);
        p << stretto(i, maggiore);
        alternative << QLatin1Char('(') + p.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // ">=" and "<=" accept equality on all the columns as one more alternative.
    if (op.endsWith(QLatin1Char('=')) && op.size() == 2) alternative << tuttiUguali();
    return QLatin1Char('(') + alternative.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}
} // namespace

EsitoDb Recordset::nonAperto() const
{
    return erroreDb(3420, QStringLiteral("Oggetto non valido o non più impostato."));
}

QString Recordset::nomeQualificato() const
{
    return m_db.alias() + QLatin1Char('.') + q(m_tabella);
}

QStringList Recordset::colonneOrdine() const
{
    QStringList c;
    for (const auto& k : m_campiIndice) c << q(k);
    // The rowid makes the order total: without it passo would jump over rows that share an index
    // key. With no index set, the rowid alone is the order.
    c << QStringLiteral("rowid");
    return c;
}

QString Recordset::ordine(bool discendente) const
{
    QStringList c;
    // DESC applies to a single term in SQL, so each column needs its own for the order to be fully
    // reversed.
    for (const auto& k : colonneOrdine()) c << (discendente ? k + QStringLiteral(" DESC") : k);
    return QStringLiteral(" ORDER BY ") + c.join(QStringLiteral(", "));
}

EsitoDb Recordset::apriTabella(const Database& db, const QString& tabella)
{
    // Closed before the checks, so a failed open leaves the object closed and not on its former
    // table.
    Close();
    if (!Workspace::predefinito().connesso()) return erroreDb(3024, QStringLiteral("Database non aperto"));
    if (!db.EsisteTabella(tabella))
        return erroreDb(3078, QStringLiteral("Impossibile trovare la tabella o la query di input '%1'.").arg(tabella));
    m_db = db;
    m_tabella = tabella;
    // The cid order makes a position in m_campi the column's place in the table, counted from 0.
    QSqlQuery info = db.Query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), {tabella, db.alias()});
    while (info.next()) m_campi << info.value(0).toString();
    m_aperto = true;
    m_snapshot = false;
    MoveFirst();
    return {};
}

EsitoDb Recordset::apriSnapshot(const Database& db, const QString& sql, const QVariantList& valori)
{
    Close();
    EsitoDb r;
    QSqlQuery query = db.Query(sql, valori, &r);
    if (!r) return r;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) m_campi << rec.fieldName(i);
    // The rows are copied out, so moves and RecordCount need no further query, and later changes
    // to the tables do not show here.
    while (query.next()) {
        QVector<QVariant> riga(rec.count());
        for (int i = 0; i < rec.count(); ++i) riga[i] = query.value(i);
        m_righe << riga;
    }
    m_db = db;
    m_aperto = true;
    m_snapshot = true;
    MoveFirst();
    return {};
}

void Recordset::Close()
{
    m_aperto = m_snapshot = false;
    m_tabella.clear();
    m_indice.clear();
    m_campiIndice.clear();
    m_nulliIndice = false;
    m_campi.clear();
    m_righe.clear();
    m_indiceRiga = -1;
    m_modo = Modo::Nessuna;
    m_haRiga = m_posizione = m_noMatch = false;
    m_eof = m_bof = true;
    m_valori.clear();
    m_chiave.clear();
}

EsitoDb Recordset::impostaIndice(const QString& nome)
{
    if (!m_aperto || m_snapshot) return nonAperto();
    // In the database an index carries its table's name in front: index K of table T is looked for
    // as T_K, in any letter case.
    const QString completo = m_tabella + QLatin1Char('_') + nome;
    QSqlQuery lista = m_db.Query(QStringLiteral("SELECT name FROM pragma_index_list(?, ?)"), {m_tabella, m_db.alias()});
    QString trovato;
    while (lista.next())
        if (lista.value(0).toString().compare(completo, Qt::CaseInsensitive) == 0) trovato = lista.value(0).toString();
    if (trovato.isEmpty())
        return erroreDb(3800, QStringLiteral("'%1' non è un indice di questa tabella.").arg(nome));
    QStringList campi;
    QSqlQuery info = m_db.Query(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"), {trovato, m_db.alias()});
    while (info.next()) campi << info.value(0).toString();
    m_indice = nome;
    m_campiIndice = campi;
    // One look-up per column that may hold a NULL, each answered by an index that leads with that
    // column where there is one: an OR of the columns would scan the whole table (the price table
    // at every start-up).
    QStringList nulli;
    for (const auto& c : campi)
        if (m_db.Valore(QStringLiteral("SELECT \"notnull\" FROM pragma_table_info(?, ?) WHERE name = ?"),
                        {m_tabella, m_db.alias(), c}, 0)
                .toInt() == 0)
            nulli << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 IS NULL)").arg(nomeQualificato(), q(c));
    // With every index column declared NOT NULL no query is run. The flag tells confronto that
    // backward comparisons need the long form.
    m_nulliIndice = !nulli.isEmpty() &&
                    m_db.Valore(QStringLiteral("SELECT ") + nulli.join(QStringLiteral(" OR ")), {}, 0).toInt() == 1;
    // The old position belongs to the former order, so reading starts again on the first row of
    // the new one.
    MoveFirst();
    return {};
}

// Reads the first row that the clause and order give and makes it current. When there is none, or
// the statement fails, it returns false and leaves row, key and flags as they were; the caller
// then decides which end was passed.
bool Recordset::leggi(const QString& sqlDopoFrom, const QVariantList& valori)
{
    QStringList sel{QStringLiteral("rowid")};
    for (const auto& c : m_campi) sel << q(c);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 LIMIT 1").arg(sel.join(QLatin1Char(',')), nomeQualificato(), sqlDopoFrom);
    QSqlQuery& query = Workspace::predefinito().preparata(sql);
    LegaValori(query, valori);
    bool trovato = false;
    if (query.exec() && query.next()) {
        trovato = true;
        m_rowid = query.value(0).toLongLong();
        m_valori.resize(m_campi.size());
        for (int i = 0; i < m_campi.size(); ++i) m_valori[i] = query.value(i + 1);
        // Has to be set before the key is gathered below, because campo gives an empty value while
        // m_haRiga is false.
        m_haRiga = m_posizione = true;
        m_eof = m_bof = false;
        // The key is kept apart from the values so that passo can still start from this row after
        // it has been deleted.
        m_chiave.clear();
        for (const auto& k : m_campiIndice) m_chiave << campo(k);
    }
    // The statement is held by Workspace and only referenced here; finish ends the read without
    // discarding it.
    query.finish();
    return trovato;
}

bool Recordset::leggiRowid(qint64 rowid)
{
    return leggi(QStringLiteral(" WHERE rowid = ?"), {rowid});
}

// Raises the flag of one end only; the caller sets or clears the other. With m_posizione false,
// passo no longer uses the remembered key.
void Recordset::nessunaRiga(bool fine)
{
    m_haRiga = false;
    m_posizione = false;
    m_valori.clear();
    if (fine) m_eof = true; else m_bof = true;
}

int Recordset::RecordCount() const
{
    if (!m_aperto) return 0;
    if (m_snapshot) return int(m_righe.size());
    return m_db.Valore(QStringLiteral("SELECT count(*) FROM ") + nomeQualificato(), {}, 0).toInt();
}

void Recordset::MoveFirst()
{
    if (!m_aperto) return;
    m_modo = Modo::Nessuna;
    if (m_snapshot) {
        m_indiceRiga = m_righe.isEmpty() ? -1 : 0;
        m_haRiga = m_indiceRiga >= 0;
        m_eof = m_bof = !m_haRiga;
        return;
    }
    // Both end flags true mean that there is no row at all, and passo then stays put in either
    // direction.
    if (!leggi(ordine(false), {})) {
        nessunaRiga(true);
        m_bof = true;
    }
}

void Recordset::MoveLast()
{
    if (!m_aperto) return;
    m_modo = Modo::Nessuna;
    if (m_snapshot) {
        m_indiceRiga = int(m_righe.size()) - 1;
        m_haRiga = m_indiceRiga >= 0;
        m_eof = m_bof = !m_haRiga;
        return;
    }
    if (!leggi(ordine(true), {})) {
        nessunaRiga(true);
        m_bof = true;
    }
}

void Recordset::passo(bool avanti)
{
    if (!m_aperto) return;
    m_modo = Modo::Nessuna;
    if (m_snapshot) {
        if (avanti ? m_eof : m_bof) return;
        m_indiceRiga += avanti ? 1 : -1;
        if (m_indiceRiga < 0 || m_indiceRiga >= m_righe.size()) {
            // The index stops one place outside the rows, so a step back lands on the end row:
            // with 3 rows, MoveNext from 2 gives 3 and EOF, and MovePrevious returns to 2.
            m_indiceRiga = avanti ? int(m_righe.size()) : -1;
            m_haRiga = false;
            (avanti ? m_eof : m_bof) = true;
        } else {
            m_haRiga = true;
            m_eof = m_bof = false;
        }
        return;
    }
    if (!m_posizione) {
        // Past one end: a step back in from that end lands on the end row.
        if (avanti && m_bof && !m_eof) MoveFirst();
        else if (!avanti && m_eof && !m_bof) MoveLast();
        return;
    }
    // The step starts from the remembered key and rowid, not from the row itself. From key 5 and
    // rowid 7, MoveNext asks for the first row with (key, rowid) > (5, 7), which also works when
    // that row is gone.
    QVariantList valori = m_chiave;
    valori << m_rowid;
    QVariantList legati;
    const QString cond = confronto(colonneOrdine(), valori, avanti ? QStringLiteral(">") : QStringLiteral("<"), legati, m_nulliIndice);
    // A backward step also reverses the order, so that LIMIT 1 takes the nearest row before this
    // one and not the first of the table.
    if (!leggi(QStringLiteral(" WHERE ") + cond + ordine(!avanti), legati)) {
        nessunaRiga(avanti);
        (avanti ? m_bof : m_eof) = false;
    }
}

void Recordset::MoveNext()
{
    passo(true);
}

void Recordset::MovePrevious()
{
    passo(false);
}

// Finds the nearest row for a key, which may give just the leading columns of the index. With keys
// 10, 20 and 30, ">=" 25 finds 30 and "<=" 25 finds 20, because the order is reversed for "<" and
// "<=". A refused call returns an error and leaves the position and m_noMatch alone; a key that is
// not found is no error and shows only in m_noMatch.
EsitoDb Recordset::Seek(const QString& op, const QVariantList& chiavi)
{
    if (!m_aperto) return nonAperto();
    if (m_snapshot) return erroreDb(3251, QStringLiteral("Operazione non supportata per questo tipo di oggetto."));
    if (m_campiIndice.isEmpty()) return erroreDb(3019, QStringLiteral("Operazione non valida senza un indice corrente."));
    static const QStringList ammessi{"=", ">=", ">", "<=", "<"};
    if (!ammessi.contains(op) || chiavi.isEmpty() || chiavi.size() > m_campiIndice.size())
        return erroreDb(3001, QStringLiteral("Argomento non valido."));
    m_modo = Modo::Nessuna;
    QStringList colonne;
    for (int i = 0; i < chiavi.size(); ++i) colonne << q(m_campiIndice.at(i));
    QVariantList legati;
    const QString cond = confronto(colonne, chiavi, op, legati, m_nulliIndice);
    const bool indietro = op.startsWith(QLatin1Char('<'));
    m_noMatch = !leggi(QStringLiteral(" WHERE ") + cond + ordine(indietro), legati);
    if (m_noMatch) {
        // A failed search counts as past the end: MoveNext stays put and MovePrevious goes to the
        // last row.
        nessunaRiga(true);
        m_bof = false;
    }
    return {};
}

QVariant Recordset::campo(int posizione) const
{
    if (posizione < 0 || posizione >= m_campi.size()) return {};
    // During AddNew or Edit the pending values are read, even when there is no current row.
    if (m_modo != Modo::Nessuna) return m_buffer.value(posizione);
    if (!m_haRiga) return {};
    if (m_snapshot) return m_righe.at(m_indiceRiga).value(posizione);
    return m_valori.value(posizione);
}

// Names match in any letter case; an unknown name gives an invalid QVariant, as a position out of
// range does.
QVariant Recordset::campo(const QString& nome) const
{
    for (int i = 0; i < m_campi.size(); ++i)
        if (m_campi.at(i).compare(nome, Qt::CaseInsensitive) == 0) return campo(i);
    return {};
}

// Starts an empty buffer without moving: the current row stays current, also after Update has
// inserted the new one. vaiAUltimaModifica goes to the new row.
EsitoDb Recordset::AddNew()
{
    if (!m_aperto) return nonAperto();
    if (m_snapshot) return erroreDb(3027, QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura."));
    m_modo = Modo::Nuova;
    m_buffer = QVector<QVariant>(m_campi.size());
    m_impostato = QVector<bool>(m_campi.size(), false);
    return {};
}

EsitoDb Recordset::Edit()
{
    if (!m_aperto) return nonAperto();
    if (m_snapshot) return erroreDb(3027, QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura."));
    if (!m_haRiga) return erroreDb(3021, QStringLiteral("Nessun record corrente."));
    // The buffer starts from the row's values, so fields not yet changed still read as stored.
    m_buffer = m_valori;
    m_impostato = QVector<bool>(m_campi.size(), false);
    m_modo = Modo::Modifica;
    return {};
}

// Has no effect without a prior AddNew or Edit, or with a position out of range. The mark in
// m_impostato is what brings the column into the statement that Update writes.
void Recordset::imposta(int posizione, const QVariant& valore)
{
    if (m_modo == Modo::Nessuna || posizione < 0 || posizione >= m_campi.size()) return;
    m_buffer[posizione] = valore;
    m_impostato[posizione] = true;
}

void Recordset::imposta(const QString& nome, const QVariant& valore)
{
    for (int i = 0; i < m_campi.size(); ++i)
        if (m_campi.at(i).compare(nome, Qt::CaseInsensitive) == 0) imposta(i, valore);
}

// Writes the pending changes. On a database error m_modo stays as it was, so the caller can
// correct a value and try again or call CancelUpdate.
EsitoDb Recordset::Update()
{
    if (!m_aperto) return nonAperto();
    if (m_modo == Modo::Nessuna) return erroreDb(3020, QStringLiteral("Update o CancelUpdate senza AddNew o Edit."));
    QStringList colonne;
    QVariantList valori;
    for (int i = 0; i < m_campi.size(); ++i) {
        // Columns not set are left out: an insert then takes the table's defaults for them, and an
        // edit leaves them untouched in the table.
        if (!m_impostato.at(i)) continue;
        colonne << q(m_campi.at(i));
        valori << m_buffer.at(i);
    }
    // Raises m_nulliIndice when this write may put a NULL in an index column; in a new row a
    // column not set counts too, since its default may be NULL. Update does not lower the flag
    // again, which costs speed at most, while a missed NULL would make backward moves skip rows.
    for (const auto& k : m_campiIndice)
        for (int i = 0; i < m_campi.size(); ++i)
            if (m_campi.at(i).compare(k, Qt::CaseInsensitive) == 0 && (m_modo == Modo::Nuova ? !m_impostato.at(i) || m_buffer.at(i).isNull() : m_buffer.at(i).isNull()))
                m_nulliIndice = true;
    QSqlQuery query(Workspace::predefinito().connessione());
    if (m_modo == Modo::Nuova) {
        QString sql;
        // SQLite accepts no empty column list, so a new row with no field set needs this form.
        if (colonne.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(nomeQualificato());
        } else {
            QStringList segnaposto;
            for (int i = 0; i < colonne.size(); ++i) segnaposto << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(nomeQualificato(), colonne.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(',')));
        }
        if (!query.prepare(sql)) return erroreQuery(query);
        LegaValori(query, valori);
        if (!query.exec()) return erroreQuery(query);
        m_ultimaModifica = query.lastInsertId().toLongLong();
    } else {
        if (!colonne.isEmpty()) {
            QStringList set;
            for (const auto& c : colonne) set << c + QStringLiteral(" = ?");
            if (!query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(nomeQualificato(), set.join(QLatin1Char(',')))))
                return erroreQuery(query);
            // The rowid goes last because its ? stands in the WHERE, after those of the SET list.
            valori << m_rowid;
            LegaValori(query, valori);
            if (!query.exec()) return erroreQuery(query);
        }
        m_ultimaModifica = m_rowid;
        // Has to come before the row is read again: leggi takes the key through campo, which would
        // otherwise return the buffer.
        m_modo = Modo::Nessuna;
        // Refreshes values and key from the table. If an index column was changed, the next move
        // goes on from the row's new place in the order.
        leggiRowid(m_rowid);
    }
    m_modo = Modo::Nessuna;
    return {};
}

void Recordset::CancelUpdate()
{
    m_modo = Modo::Nessuna;
}

// Deletes the current row by rowid. Until a move finds another row, fields read as empty and Edit
// or a second Delete gives 3021.
EsitoDb Recordset::Delete()
{
    if (!m_aperto) return nonAperto();
    if (m_snapshot) return erroreDb(3027, QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura."));
    if (!m_haRiga) return erroreDb(3021, QStringLiteral("Nessun record corrente."));
    m_modo = Modo::Nessuna;
    EsitoDb r = m_db.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(nomeQualificato()), {m_rowid});
    if (!r) return r;
    // The position stays, so MoveNext goes on from the row deleted.
    m_haRiga = false;
    return {};
}

// Makes the row last inserted or edited current, in the order of the present index; without such a
// row, or on a snapshot, the position stays.
void Recordset::vaiAUltimaModifica()
{
    if (m_aperto && !m_snapshot && m_ultimaModifica != 0) leggiRowid(m_ultimaModifica);
}

int NumeroErroreDb(const EsitoDb& r)
{
    if (r.ok) return 0;
    // An error always has a number, even one the engine gave none.
    return r.numero != 0 ? r.numero : 3000;
}

// Like the functions below, reduces the result to a number, 0 for success; the error text is not
// passed on.
int ModificaRecord(Recordset& rs)
{
    return NumeroErroreDb(rs.Edit());
}

int AggiungiRecord(Recordset& rs)
{
    return NumeroErroreDb(rs.AddNew());
}

int CancellaRecord(Recordset& rs)
{
    return NumeroErroreDb(rs.Delete());
}

int AggiornaRecord(Recordset& rs)
{
    const int n = NumeroErroreDb(rs.Update());
    // Update keeps the edit open when it fails; closing it here makes campo read the stored row
    // again instead of the rejected values.
    if (n != 0) rs.CancelUpdate();
    return n;
}
