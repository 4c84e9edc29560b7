#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>

namespace {
const char* kConnessione = "tarsendo";

EsitoDb errore(const QSqlError& e)
{
    EsitoDb r;
    r.ok = false;
    r.errore = e.text().trimmed();
    if (r.errore.isEmpty()) r.errore = e.databaseText();
    r.numero = e.nativeErrorCode().toInt();
    if (r.numero == 0) r.numero = 3000 + int(e.type());
    return r;
}

// The engine's handle of a connection, null when it has none.
sqlite3* motoreDi(const QSqlDatabase& c)
{
    if (!c.isOpen()) return nullptr;
    const QVariant h = c.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

EsitoDb errore(const QString& testo, int numero = 3044)
{
    EsitoDb r;
    r.ok = false;
    r.errore = testo;
    r.numero = numero;
    return r;
}
// The text without the halves of two-unit characters that stand alone.
QString senzaMezziCaratteri(const QString& t)
{
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            r += c;
            r += t.at(++i);
        } else if (!c.isSurrogate()) {
            r += c;
        }
    }
    return r;
}
} // namespace

QByteArray TestoLegato(const QString& t) { return (t.isValidUtf16() ? t : senzaMezziCaratteri(t)).toUtf8(); }

bool FileDatabaseValido(const QString& file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool FileDatabaseDanneggiato(const QString& file)
{
    if (!FileDatabaseValido(file)) return true;
    const QString nome = QStringLiteral("tarsendo_verifica");
    bool danneggiato = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA quick_check(1)")) && q.next()) {
                danneggiato = q.value(0).toString() != QLatin1String("ok");
            } else {
                const int n = q.lastError().nativeErrorCode().toInt() & 0xff;  // the primary code
                danneggiato = n == SQLITE_CORRUPT || n == SQLITE_NOTADB;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return danneggiato;
}

EsitoDb CreaFileDatabase(const QString& file)
{
    if (QFileInfo::exists(file)) return errore(QStringLiteral("Il file esiste già: ") + file, 3204);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tarsendo_crea"));
        db.setDatabaseName(file);
        EsitoDb r;
        if (!db.open()) {
            r = errore(db.lastError());
        } else {
            QSqlQuery q(db);
            // A file with a page written, so that it reads back as a database.
            if (!q.exec(QStringLiteral("PRAGMA user_version = 1"))) r = errore(q.lastError());
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tarsendo_crea"));
        return r;
    }
}

void LegaValori(QSqlQuery& q, const QVariantList& valori)
{
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant& v = valori.at(i);
        // Half a character of two units, as a box cut to its width leaves it, would be stored
        // as bytes that are not UTF-8: it goes.
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString();
            if (!t.isValidUtf16()) {
                q.bindValue(i, senzaMezziCaratteri(t));
                continue;
            }
        }
        q.bindValue(i, v);
    }
}

QString PrefissoLike(const QString& testo)
{
    QString r;
    for (const QChar c : testo) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) r += QLatin1Char('\\');
        r += c;
    }
    return r + QLatin1Char('%');
}

Workspace& Workspace::predefinito()
{
    static Workspace w;
    return w;
}

QSqlDatabase Workspace::connessione() const
{
    return QSqlDatabase::database(QLatin1String(kConnessione), false);
}

bool Workspace::connesso() const
{
    return QSqlDatabase::contains(QLatin1String(kConnessione)) && connessione().isOpen();
}

bool Workspace::aperto(const QString& alias) const
{
    return m_file.contains(alias) && (alias == QLatin1String("main") ? connesso() : true);
}

QString Workspace::file(const QString& alias) const
{
    return m_file.value(alias);
}

// Rollback journal on one file of the connection: a commit over several attached files is
// atomic only without WAL, and a file another tool switched to WAL stays so until told.
EsitoDb Workspace::senzaWal(const QString& alias, const QString& file)
{
    QSqlQuery q(connessione());
    QString motivo;  // why the file stays in WAL
    if (q.exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(alias))) {
        const QString modo = q.next() ? q.value(0).toString() : QString();
        if (modo.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0) return {};
        motivo = modo;
    } else {
        // Refused: a file still in WAL is held by another connection; else the engine's reason.
        const EsitoDb r = errore(q.lastError());
        if (!q.exec(QStringLiteral("PRAGMA %1.journal_mode").arg(alias)) || !q.next() ||
            q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return r;
        motivo = r.errore;
    }
    return errore(
        QStringLiteral("Il file '%1' resta in WAL (%2): un'altra applicazione lo tiene aperto").arg(file, motivo),
        kErroreGiornaleWal);
}

EsitoDb Workspace::attacca(const QString& alias, const QString& file)
{
    QSqlQuery q(connessione());
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + alias);
    q.addBindValue(file);
    if (!q.exec()) return errore(q.lastError());
    m_attaccato[alias] = true;
    q.finish();
    if (EsitoDb r = senzaWal(alias, file); !r) {
        q.exec(QStringLiteral("DETACH DATABASE ") + alias);
        m_attaccato[alias] = false;
        return r;
    }
    return {};
}

EsitoDb Workspace::apri(const QString& alias, const QString& file)
{
    if (!FileDatabaseValido(file))
        return errore(QStringLiteral("Impossibile trovare o aprire il file '") + file + QStringLiteral("'."), 3024);
    if (m_file.contains(alias)) chiudi(alias);
    if (alias == QLatin1String("main")) {
        QSqlDatabase db = QSqlDatabase::contains(QLatin1String(kConnessione))
                              ? QSqlDatabase::database(QLatin1String(kConnessione), false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnessione));
        db.setDatabaseName(file);
        // Another copy of the program may hold a lock for a moment: wait rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) return errore(db.lastError());
        QSqlQuery q(db);
        if (EsitoDb r = senzaWal(alias, file); !r) {
            q = QSqlQuery();
            db.close();
            return r;
        }
        q.exec(QStringLiteral("PRAGMA case_sensitive_like = OFF"));
        installaOsservazione();
        m_file[alias] = file;
        ++m_generazione;
        svuotaPreparate();
        m_livello = 0;
        m_ambito = AmbitoTransazione::Tutto;
        m_sincroniaLavoro.clear();
        for (auto it = m_file.cbegin(); it != m_file.cend(); ++it) {
            if (it.key() == QLatin1String("main")) continue;
            EsitoDb r = attacca(it.key(), it.value());
            if (!r) {
                avvisaCambio();
                return r;
            }
        }
        avvisaCambio();
        return {};
    }
    m_file[alias] = file;
    m_attaccato[alias] = false;
    if (connesso()) {
        svuotaPreparate();
        EsitoDb r = attacca(alias, file);
        if (!r) {
            m_file.remove(alias);
            return r;
        }
        avvisaCambio();
    }
    return {};
}

void Workspace::chiudi(const QString& alias)
{
    if (!m_file.contains(alias)) return;
    svuotaPreparate();
    if (alias == QLatin1String("main")) {
        if (QSqlDatabase::contains(QLatin1String(kConnessione))) {
            {
                QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnessione), false);
                db.close();
            }
            QSqlDatabase::removeDatabase(QLatin1String(kConnessione));
        }
        m_file.remove(alias);
        for (auto it = m_attaccato.begin(); it != m_attaccato.end(); ++it) it.value() = false;
        m_livello = 0;
        m_ambito = AmbitoTransazione::Tutto;
        m_sincroniaLavoro.clear();
        avvisaCambio();
        return;
    }
    if (connesso() && m_attaccato.value(alias)) {
        QSqlQuery q(connessione());
        q.exec(QStringLiteral("DETACH DATABASE ") + alias);
    }
    m_file.remove(alias);
    m_attaccato.remove(alias);
    avvisaCambio();
}

void Workspace::chiudiTutto()
{
    svuotaPreparate();
    const auto alias = m_file.keys();
    for (const auto& a : alias)
        if (a != QLatin1String("main")) chiudi(a);
    chiudi(QStringLiteral("main"));
    m_file.clear();
    m_attaccato.clear();
}

EsitoDb Workspace::BeginTrans(AmbitoTransazione ambito)
{
    if (!connesso()) return errore(QStringLiteral("Database non aperto"), 3420);
    QSqlQuery q(connessione());
    QString sql = QStringLiteral("SAVEPOINT liv%1").arg(m_livello);
    if (m_livello == 0 && ambito == AmbitoTransazione::SoloLavoro) {
        // The work file's copies are rebuilt by the next extraction: its commits need not wait
        // for the disk. The setting can change only outside a transaction; the live files keep
        // theirs, and a deferred begin locks each file only as it is read or written. A setting
        // not yet put back is the one to put back later.
        if (m_sincroniaLavoro.isEmpty()) {
            if (q.exec(QStringLiteral("PRAGMA main.synchronous")) && q.next()) m_sincroniaLavoro = q.value(0).toString();
            q.finish();
            if (m_sincroniaLavoro.isEmpty()) return errore(q.lastError());
        }
        if (!q.exec(QStringLiteral("PRAGMA main.synchronous = OFF"))) return errore(q.lastError());
        sql = QStringLiteral("BEGIN DEFERRED");
    } else if (m_livello == 0) {
        // A level with every guarantee never starts on a work file left unsynced.
        if (!ripristinaSincronia()) return errore(QStringLiteral("Impostazione del database di lavoro non ripristinata"), 3034);
        // The outermost level takes the write lock at once: a transaction that reads before it
        // writes could not wait for another copy's lock (the engine fails it at once to avoid a
        // deadlock), while a begin that waits for the lock is what the busy timeout covers.
        sql = QStringLiteral("BEGIN IMMEDIATE");
    }
    if (!q.exec(sql)) {
        const EsitoDb r = errore(q.lastError());
        if (m_livello == 0 && ambito == AmbitoTransazione::SoloLavoro) ripristinaSincronia();
        return r;
    }
    if (m_livello == 0) m_ambito = ambito;
    ++m_livello;
    return {};
}

// The work file's own setting again, once a SoloLavoro level has ended; kept to be tried again
// when it cannot be put back.
bool Workspace::ripristinaSincronia()
{
    if (m_sincroniaLavoro.isEmpty()) return true;
    if (!connesso()) return false;
    QSqlQuery q(connessione());
    if (!q.exec(QStringLiteral("PRAGMA main.synchronous = ") + m_sincroniaLavoro)) return false;
    m_sincroniaLavoro.clear();
    return true;
}

// The alias of a live database that the open SoloLavoro transaction has written, "" when none.
QString Workspace::databaseVivoScritto() const
{
    sqlite3* db = motoreDi(connessione());
    if (!db) return {};
    for (auto it = m_attaccato.cbegin(); it != m_attaccato.cend(); ++it) {
        if (!it.value()) continue;
        const QByteArray a = it.key().toUtf8();
        if (sqlite3_txn_state(db, a.constData()) == SQLITE_TXN_WRITE) return it.key();
    }
    return {};
}

EsitoDb Workspace::CommitTrans()
{
    if (m_livello == 0) return errore(QStringLiteral("Commit senza transazione"), 3034);
    QSqlQuery q(connessione());
    const QString sql = m_livello == 1 ? QStringLiteral("COMMIT")
                                       : QStringLiteral("RELEASE SAVEPOINT liv%1").arg(m_livello - 1);
    // Live data never goes out without the disk syncs and the commit over every file.
    const QString vivo = m_livello == 1 && m_ambito == AmbitoTransazione::SoloLavoro ? databaseVivoScritto() : QString();
    if (!vivo.isEmpty() || !q.exec(sql)) {
        const EsitoDb r = vivo.isEmpty()
                              ? errore(q.lastError())
                              : errore(QStringLiteral("Scrittura di '%1' in una transazione del solo database di lavoro").arg(vivo), 3027);
        // The engine keeps a refused COMMIT open: undo it here, so that its rows do not ride
        // along with the next writes of the run.
        if (m_livello == 1) {
            chiudiLetture();
            q.exec(QStringLiteral("ROLLBACK"));
            m_livello = 0;
            fineEsterna();
            avvisaFine(false, true);
        }
        return r;
    }
    --m_livello;
    if (m_livello == 0) fineEsterna();
    avvisaFine(true, m_livello == 0);
    return {};
}

EsitoDb Workspace::Rollback()
{
    if (m_livello == 0) return errore(QStringLiteral("Rollback senza transazione"), 3034);
    // Pending selects would keep the transaction from ending.
    chiudiLetture();
    QSqlQuery q(connessione());
    EsitoDb r;
    if (m_livello == 1) {
        if (!q.exec(QStringLiteral("ROLLBACK"))) r = errore(q.lastError());
    } else {
        const QString nome = QStringLiteral("liv%1").arg(m_livello - 1);
        if (!q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome) ||
            !q.exec(QStringLiteral("RELEASE SAVEPOINT ") + nome))
            r = errore(q.lastError());
    }
    --m_livello;
    if (m_livello == 0) fineEsterna();
    avvisaFine(false, m_livello == 0);
    return r;
}

void Workspace::fineEsterna()
{
    if (m_ambito == AmbitoTransazione::SoloLavoro) ripristinaSincronia();
    m_ambito = AmbitoTransazione::Tutto;
}

void Workspace::aggiungiOsservatore(OsservatoreWorkspace* o)
{
    if (o && std::find(m_osservatori.begin(), m_osservatori.end(), o) == m_osservatori.end()) m_osservatori.push_back(o);
}

void Workspace::togliOsservatore(OsservatoreWorkspace* o)
{
    m_osservatori.erase(std::remove(m_osservatori.begin(), m_osservatori.end(), o), m_osservatori.end());
}

void Workspace::avvisaFine(bool confermata, bool esterna)
{
    const auto osservatori = m_osservatori;  // an observer may leave while it is told
    for (OsservatoreWorkspace* o : osservatori) o->fineTransazione(confermata, esterna);
}

void Workspace::avvisaCambio()
{
    const auto osservatori = m_osservatori;
    for (OsservatoreWorkspace* o : osservatori) o->databaseCambiati();
}

void Workspace::rigaDalMotore(void* ws, int operazione, const char* schema, const char* tabella, long long)
{
    auto* w = static_cast<Workspace*>(ws);
    const TipoScrittura tipo = operazione == SQLITE_INSERT   ? TipoScrittura::Inserimento
                               : operazione == SQLITE_DELETE ? TipoScrittura::Cancellazione
                                                             : TipoScrittura::Modifica;
    for (OsservatoreWorkspace* o : w->m_osservatori) o->rigaScritta(tipo, schema, tabella);
}

namespace {
// A DELETE without WHERE empties a table in one step and reports no row to the update hook;
// answering IGNORE for a table's delete makes the engine delete (and report) row by row. A DROP
// asks for the same right just after its own, and there IGNORE would silently skip the DROP; the
// engine's own tables are left alone too, and so are the work file's ("main"): what is kept in
// memory is read from the data files, and a working table emptied for every client of a batch
// costs one step instead of one a row.
int autorizza(void*, int azione, const char* tabella, const char*, const char* database, const char*)
{
    static int precedente = 0;
    const bool dopoDrop = (precedente >= SQLITE_DROP_INDEX && precedente <= SQLITE_DROP_VIEW) || precedente == SQLITE_DROP_VTABLE;
    precedente = azione;
    if (azione == SQLITE_DELETE && !dopoDrop && tabella && qstrnicmp(tabella, "sqlite_", 7) != 0 &&
        !(database && qstricmp(database, "main") == 0))
        return SQLITE_IGNORE;
    return SQLITE_OK;
}
} // namespace

// The engine reports every row this connection writes, whichever statement (or trigger) writes it.
void Workspace::installaOsservazione()
{
    sqlite3* db = motoreDi(connessione());
    if (!db) return;
    sqlite3_update_hook(db, &Workspace::rigaDalMotore, this);
    sqlite3_set_authorizer(db, &autorizza, nullptr);
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Workspace::suIstruzione, this);
}

bool Workspace::transazionePersa() const
{
    sqlite3* db = motoreDi(connessione());
    return m_livello > 0 && db && sqlite3_get_autocommit(db) != 0;
}

int Workspace::suIstruzione(unsigned tipo, void* io, void* istruzione, void* testo)
{
    auto* ws = static_cast<Workspace*>(io);
    const char* sql = static_cast<const char*>(testo);
    // A trigger's program is reported with its text after "--".
    if (tipo != SQLITE_TRACE_STMT || !sql || qstrncmp(sql, "--", 2) == 0) return 0;
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(istruzione));
    // The engine ends a transaction by itself on some errors (I/O, full disk, an interrupted
    // write): while a level is still open here, a statement would now run outside any
    // transaction and commit at once, so it fails until the levels unwind.
    bool ferma = ws->m_livello > 0 && sqlite3_get_autocommit(db) != 0;
    if (!ferma && ws->m_guasto) ferma = ws->m_guasto(sql);
    if (ferma) sqlite3_interrupt(db);
    return 0;
}

qint64 Workspace::versioneDati(const QString& alias)
{
    if (!connesso() || !aperto(alias)) return -1;
    // Asked before each batch of look-ups kept in memory: read straight on the engine.
    LetturaDiretta& q = lettura(QStringLiteral("PRAGMA ") + alias + QStringLiteral(".data_version"));
    if (!q.esegui() || !q.next()) {
        q.finish();
        return -1;
    }
    const qint64 v = q.intero64(0);
    q.finish();
    return v;
}

Transazione::Transazione(AmbitoTransazione ambito)
{
    Workspace& ws = Workspace::predefinito();
    m_esitoInizio = ws.BeginTrans(ambito);
    m_attiva = m_esitoInizio.ok;
    m_livello = ws.livelloTransazione();
}

Transazione::~Transazione()
{
    if (m_attiva) rollback();
}

EsitoDb Transazione::commit()
{
    if (!m_attiva) return errore(QStringLiteral("Commit senza transazione"), 3034);
    Workspace& ws = Workspace::predefinito();
    // A level a callee left open above this one is undone, not committed with it.
    while (ws.livelloTransazione() > m_livello) ws.Rollback();
    m_attiva = false;
    if (ws.livelloTransazione() != m_livello) return errore(QStringLiteral("Transazione già chiusa"), 3034);
    const EsitoDb r = ws.CommitTrans();
    // A refused savepoint release leaves the level open: end it here, not with the caller's.
    while (!r.ok && ws.livelloTransazione() >= m_livello && ws.livelloTransazione() > 0) ws.Rollback();
    return r;
}

EsitoDb Transazione::rollback()
{
    if (!m_attiva) return {};
    m_attiva = false;
    Workspace& ws = Workspace::predefinito();
    EsitoDb r;
    while (ws.livelloTransazione() >= m_livello && ws.livelloTransazione() > 0) {
        EsitoDb e = ws.Rollback();
        if (!e.ok && r.ok) r = e;
    }
    return r;
}

void Workspace::svuotaPreparate()
{
    m_preparate.clear();
    m_nonPreparata.reset();
    m_letture.clear();  // finalized before the connection they belong to goes
}

// Pending selects would keep the transaction from ending.
void Workspace::chiudiLetture()
{
    for (auto& p : m_preparate) p->finish();
    for (auto& l : m_letture) l->finish();
}

LetturaDiretta& Workspace::lettura(const QString& sql)
{
    auto it = m_letture.find(sql);
    if (it == m_letture.end()) it = m_letture.insert(sql, std::shared_ptr<LetturaDiretta>(new LetturaDiretta(sql)));
    return *it.value();
}

LetturaDiretta::LetturaDiretta(const QString& sql) : m_sql(sql.toUtf8())
{
    prepara();
}

void LetturaDiretta::prepara()
{
    m_esito = {};
    sqlite3* db = motoreDi(Workspace::predefinito().connessione());
    if (!db) {
        m_esito = errore(QStringLiteral("Database non aperto"), 3420);
        return;
    }
    if (sqlite3_prepare_v3(db, m_sql.constData(), int(m_sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
        SQLITE_OK) {
        m_esito = errore(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

LetturaDiretta::~LetturaDiretta()
{
    sqlite3_finalize(m_stmt);
}

EsitoDb LetturaDiretta::esegui(const QVariantList& valori)
{
    if (!m_stmt) prepara();
    if (!m_stmt) return m_esito;
    m_esito = {};
    sqlite3_reset(m_stmt);
    // Every value is bound again: only the parameters left over are cleared (a long write's
    // hundreds of values would be released twice).
    if (valori.size() < sqlite3_bind_parameter_count(m_stmt)) sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant& v = valori.at(i);
        int rc = SQLITE_OK;
        // A null text or byte array binds NULL, as the Qt driver binds it.
        const bool nullo = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull()) ||
                           (v.typeId() == QMetaType::QByteArray && v.toByteArray().isNull());
        switch (nullo ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(m_stmt, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar: rc = sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, i + 1, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = TestoLegato(v.toString());
            rc = sqlite3_bind_text(m_stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            sqlite3* db = sqlite3_db_handle(m_stmt);
            m_esito = errore(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
            return m_esito;
        }
    }
    return m_esito;
}

bool LetturaDiretta::next()
{
    if (!m_stmt || !m_esito.ok) return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(m_stmt);
        m_esito = errore(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
    }
    sqlite3_reset(m_stmt);  // the read ends here: no lock is held by a finished loop
    return false;
}

void LetturaDiretta::finish()
{
    if (m_stmt) sqlite3_reset(m_stmt);
}

bool LetturaDiretta::nullo(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

bool LetturaDiretta::testuale(int i) const
{
    const int t = sqlite3_column_type(m_stmt, i);
    return t == SQLITE_TEXT || t == SQLITE_BLOB;
}

int LetturaDiretta::intero(int i) const { return sqlite3_column_int(m_stmt, i); }

double LetturaDiretta::reale(int i) const { return sqlite3_column_double(m_stmt, i); }

QByteArrayView LetturaDiretta::byte(int i) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

QString LetturaDiretta::testo(int i) const
{
    const QByteArrayView b = byte(i);
    return QString::fromUtf8(b.data(), b.size());
}

char LetturaDiretta::carattere(int i) const
{
    const QByteArrayView b = byte(i);
    return b.size() == 1 ? b.front() : '\0';
}

bool LetturaDiretta::interoMemorizzato(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER; }

bool LetturaDiretta::numeroMemorizzato(int i) const
{
    const int t = sqlite3_column_type(m_stmt, i);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

bool LetturaDiretta::testoMemorizzato(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_TEXT; }

qint64 LetturaDiretta::intero64(int i) const { return sqlite3_column_int64(m_stmt, i); }

QSqlQuery& Workspace::preparata(const QString& sql)
{
    auto it = m_preparate.find(sql);
    if (it == m_preparate.end()) {
        auto q = std::make_shared<QSqlQuery>(connessione());
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            // Not kept: a statement refused once (a table missing then, a read denied) would
            // fail every later run of the same text. The caller's exec reports the reason.
            m_nonPreparata = q;
            return *m_nonPreparata;
        }
        it = m_preparate.insert(sql, q);
    }
    return *it.value();
}

namespace {
// Binds the values to a prepared statement and runs it: the rows changed and the last insert's
// rowid, or the engine's error.
EsitoDb eseguiLegata(QSqlQuery& q, const QVariantList& valori)
{
    LegaValori(q, valori);
    if (!q.exec()) return errore(q.lastError());
    EsitoDb r;
    r.righe = q.numRowsAffected();
    r.ultimoId = q.lastInsertId();
    return r;
}
} // namespace

EsitoDb Database::Execute(const QString& sql, const QVariantList& valori) const
{
    if (!Workspace::predefinito().connesso()) return errore(QStringLiteral("Database non aperto"), 3420);
    QSqlQuery q(Workspace::predefinito().connessione());
    if (!q.prepare(sql)) return errore(q.lastError());
    return eseguiLegata(q, valori);
}

EsitoDb Database::ExecutePreparata(const QString& sql, const QVariantList& valori) const
{
    Workspace& ws = Workspace::predefinito();
    if (!ws.connesso()) return errore(QStringLiteral("Database non aperto"), 3420);
    // Bound and run straight on the engine: a write repeated for every row pays for no copy of
    // its values into the driver's.
    LetturaDiretta& q = ws.lettura(sql);
    EsitoDb r = q.esegui(valori);
    if (r) {
        while (q.next()) {
        }
        r = q.esito();
    }
    q.finish();
    if (!r) return r;
    sqlite3* db = motoreDi(ws.connessione());
    r.righe = sqlite3_changes(db);
    if (const qint64 id = sqlite3_last_insert_rowid(db)) r.ultimoId = id;
    return r;
}

EsitoDb Database::InserisciRighe(const QString& testa, int campi, const std::vector<QVariantList>& righe) const
{
    constexpr size_t kRighePerInserimento = 16;
    // The statement of each count of rows, by testa.
    static QHash<QString, std::vector<QString>> testi;
    std::vector<QString>& perNumero = testi[testa];
    EsitoDb r;
    for (size_t da = 0; da < righe.size(); da += kRighePerInserimento) {
        const size_t n = std::min(righe.size() - da, kRighePerInserimento);
        if (perNumero.size() <= n) perNumero.resize(n + 1);
        QString& sql = perNumero[n];
        if (sql.isEmpty()) {
            const QString riga = QStringLiteral("(?") + QStringLiteral(", ?").repeated(campi - 1) + QStringLiteral(")");
            sql = testa + QStringLiteral(" VALUES ") + riga;
            for (size_t k = 1; k < n; ++k) sql += QStringLiteral(", ") + riga;
        }
        QVariantList valori;
        valori.reserve(qsizetype(n) * campi);
        for (size_t k = da; k < da + n; ++k) valori += righe[k];
        r = ExecutePreparata(sql, valori);
        if (!r.ok) return r;
    }
    return r;
}

QSqlQuery Database::Query(const QString& sql, const QVariantList& valori, EsitoDb* esito) const
{
    QSqlQuery q(Workspace::predefinito().connessione());
    q.setForwardOnly(true);
    EsitoDb r;
    if (!Workspace::predefinito().connesso()) {
        r = errore(QStringLiteral("Database non aperto"), 3420);
    } else if (!q.prepare(sql)) {
        r = errore(q.lastError());
    } else {
        LegaValori(q, valori);
        if (!q.exec()) r = errore(q.lastError());
    }
    if (esito) *esito = r;
    return q;
}

EsitoDb Database::FineLettura(const QSqlQuery& q)
{
    return q.lastError().isValid() ? errore(q.lastError()) : EsitoDb{};
}

QVariant Database::Valore(const QString& sql, const QVariantList& valori, const QVariant& predefinito) const
{
    EsitoDb r;
    QSqlQuery q = Query(sql, valori, &r);
    if (r && q.next()) return q.value(0);
    return predefinito;
}

bool Database::EsisteTabella(const QString& tabella, EsitoDb* esito) const
{
    EsitoDb r;
    bool esiste = false;
    if (!Workspace::predefinito().connesso()) {
        r = errore(QStringLiteral("Database non aperto"), 3420);
    } else {
        // Asked before every extraction of a working table: read straight on the engine.
        LetturaDiretta& q = Workspace::predefinito().lettura(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + m_alias +
            QStringLiteral(".sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE)"));
        r = q.esegui({tabella});
        if (r && q.next()) esiste = q.intero(0) != 0;
        if (r) r = q.esito();
        q.finish();
    }
    if (!r && esito && esito->ok) *esito = r;
    return r && esiste;
}

bool Database::EsisteCampo(const QString& tabella, const QString& campo) const
{
    QSqlQuery q = Query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabella, m_alias});
    while (q.next())
        if (q.value(0).toString().compare(campo, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int Database::DimensioneCampo(const QString& tabella, const QString& campo) const
{
    QSqlQuery q = Query(QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {tabella, m_alias});
    static const QRegularExpression re(QStringLiteral("^\\s*(?:TEXT|VARCHAR|CHAR)\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    while (q.next()) {
        if (q.value(0).toString().compare(campo, Qt::CaseInsensitive) != 0) continue;
        const auto m = re.match(q.value(1).toString());
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    return 0;
}
