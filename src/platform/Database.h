#pragma once
// The database engine. One SQLite connection plays the engine's one default workspace: the
// work database is its main schema, the main, visits and indices databases are attached under
// fixed aliases. A transaction begun on the workspace covers writes to all four, and a query
// on any handle sees every table (unqualified names resolve main first, then in attach order).

#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>
#include <utility>

struct sqlite3_stmt;

// The outcome of a statement: errors come back as values, with the engine's text.
struct EsitoDb {
    bool ok = true;
    QString errore;     // the engine's text
    int numero = 0;     // the engine's error code, 0 when none
    qint64 righe = 0;   // rows changed
    QVariant ultimoId;  // rowid of the last insert
    explicit operator bool() const { return ok; }
};

// The number of the refusal of a file that cannot leave the WAL journal (another program holds
// it open in that mode): Workspace::apri does not open it.
inline constexpr int kErroreGiornaleWal = 3051;

enum class TipoScrittura { Inserimento, Modifica, Cancellazione };

// What a transaction may write.
enum class AmbitoTransazione {
    // Any database. The outermost level takes the write lock of every file as it begins and
    // commits them all or none, each one synced to the disk.
    Tutto,
    // The work database only, for the writes that rebuild its copies (working movement tables,
    // valuation results): whatever they hold is made again by the next extraction. The outermost
    // level begins deferred (the live files get no write lock, so another copy's saves are not
    // held up) and the work file is not synced for it; a level that wrote a live file all the same
    // is refused at its commit and rolled back, so live data is never written without the full
    // guarantees. Nested in a level of the other kind it is a plain savepoint of that level.
    SoloLavoro,
};

// Told what happens on the workspace's connection, by whoever keeps table data in memory. The
// workspace owns the engine's hook for rows written: whoever needs it is an observer.
class OsservatoreWorkspace {
public:
    virtual ~OsservatoreWorkspace() = default;
    // A row of schema.tabella was inserted, changed or deleted by this connection (a table of
    // the work file, "main", emptied by a DELETE without WHERE goes in one step, unreported).
    // Called by the engine in the middle of the statement: no statement may run from here.
    // Outside any transaction the statement is its own transaction, and it has ended by the time
    // the next one runs.
    virtual void rigaScritta(TipoScrittura tipo, const char* schema, const char* tabella) = 0;
    // A level of transaction ended: confermata false for a rollback (a refused outermost commit
    // included, which is rolled back), esterna true for the outermost level.
    virtual void fineTransazione(bool confermata, bool esterna) = 0;
    // A database was opened, attached or closed: what was read may belong to another file.
    virtual void databaseCambiati() = 0;
};

// Two texts as a NOCASE column compares them (ASCII letters without regard to case, byte by
// byte up to a zero byte, then the length): below 0, 0 or above 0; the codes read by
// LetturaDiretta::byte group and order so. Called for every row of the long reads: inline.
// A byte as NOCASE compares it: an ASCII capital as its small letter, any other byte as it is.
inline unsigned char MinuscolaNocase(unsigned char c)
{
    return unsigned(c - 'A') < 26u ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline int ConfrontaNocase(QByteArrayView a, QByteArrayView b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    const qsizetype n = a.size() < b.size() ? a.size() : b.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int cx = MinuscolaNocase(x[i]);
        const int cy = MinuscolaNocase(y[i]);
        if (cx != cy) return cx - cy;
        if (cx == 0) break;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A select stepped straight on the engine, its columns read by index and typed: a loop over a
// great many rows pays for no QVariant or text per value, as the Qt query fills for every column
// of every row. Held by the workspace (Workspace::lettura), prepared once per connection and
// reused; the caller runs it with esegui, reads it with next and ends it with finish (or runs it
// again).
class LetturaDiretta {
public:
    ~LetturaDiretta();
    LetturaDiretta(const LetturaDiretta&) = delete;
    LetturaDiretta& operator=(const LetturaDiretta&) = delete;

    // Binds the values in order and starts the statement again; the preparation's failure, if any
    // (a statement that could not be prepared is prepared again here).
    EsitoDb esegui(const QVariantList& valori = {});
    // The next row; false at the end or on a failure (then esito() tells it).
    bool next();
    void finish();
    const EsitoDb& esito() const { return m_esito; }

    // Column i of the row: null reads 0 (and an empty text).
    bool nullo(int i) const;
    int intero(int i) const;
    double reale(int i) const;
    QString testo(int i) const;
    // The UTF-8 bytes of a text column, valid until the next step.
    QByteArrayView byte(int i) const;
    // Column i holds a text or a blob (a number column that was given one).
    bool testuale(int i) const;
    // A text column of exactly one character (a sign, a type: the codes tested on every row),
    // else 0.
    char carattere(int i) const;
    // Column i holds an integer (a code stored as one); a number; a text.
    bool interoMemorizzato(int i) const;
    bool numeroMemorizzato(int i) const;
    bool testoMemorizzato(int i) const;
    qint64 intero64(int i) const;

private:
    friend class Workspace;
    explicit LetturaDiretta(const QString& sql);
    void prepara();
    QByteArray m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    EsitoDb m_esito;
};

class Workspace {
public:
    static Workspace& predefinito();

    // Opens or attaches a database file under alias ("main" for the work database). The file
    // must exist and be a database. Attaching before main is open is remembered and done when
    // main opens. Every file is put in the rollback journal; one that cannot leave WAL is
    // refused (kErroreGiornaleWal).
    EsitoDb apri(const QString& alias, const QString& file);
    void chiudi(const QString& alias);
    void chiudiTutto();
    bool aperto(const QString& alias) const;
    QString file(const QString& alias) const;

    QSqlDatabase connessione() const;
    bool connesso() const;

    // Transactions (nested ones are savepoints, as the old engine nested them). The outermost
    // takes the write lock as it begins, so a second copy of the program waits for it within
    // the busy timeout. A refused outermost commit rolls the transaction back and reports the
    // failure. Code outside this layer writes through Transazione / InTransazione below.
    EsitoDb BeginTrans(AmbitoTransazione ambito = AmbitoTransazione::Tutto);
    EsitoDb CommitTrans();
    EsitoDb Rollback();
    int livelloTransazione() const { return m_livello; }
    // A level is open here but the engine ended its transaction (I/O, full disk): every
    // statement fails until the levels unwind.
    bool transazionePersa() const;
    // The kind of the open outermost level (Tutto when none is open).
    AmbitoTransazione ambitoTransazione() const { return m_ambito; }

    // The observers stay registered until removed (they are told nothing after that).
    void aggiungiOsservatore(OsservatoreWorkspace* o);
    void togliOsservatore(OsservatoreWorkspace* o);
    // The engine's data version of a database (PRAGMA data_version): it moves when another
    // connection, in this or another process, commits a change to the file. -1 when unknown.
    qint64 versioneDati(const QString& alias);

    // For tests: asked as each statement starts (with its text, not for the statements of
    // triggers); true stops that statement with the engine's error before it changes anything.
    void impostaGuasto(std::function<bool(const char* istruzione)> guasto) { m_guasto = std::move(guasto); }

    // A statement prepared once per connection and reused; the caller binds and runs it and
    // must finish() a select before the next use of the same text.
    QSqlQuery& preparata(const QString& sql);
    // The same for a select read straight on the engine.
    LetturaDiretta& lettura(const QString& sql);

private:
    Workspace() = default;
    EsitoDb attacca(const QString& alias, const QString& file);
    EsitoDb senzaWal(const QString& alias, const QString& file);
    void installaOsservazione();
    void avvisaFine(bool confermata, bool esterna);
    void fineEsterna();
    bool ripristinaSincronia();
    QString databaseVivoScritto() const;
    void avvisaCambio();
    static void rigaDalMotore(void* ws, int operazione, const char* schema, const char* tabella, long long rowid);
    static int suIstruzione(unsigned tipo, void* ws, void* istruzione, void* testo);
    std::function<bool(const char*)> m_guasto;
    QHash<QString, QString> m_file;    // alias -> file
    QHash<QString, bool> m_attaccato;  // alias -> attached on the connection
    void svuotaPreparate();
    void chiudiLetture();
    QHash<QString, std::shared_ptr<QSqlQuery>> m_preparate;
    QHash<QString, std::shared_ptr<LetturaDiretta>> m_letture;
    std::shared_ptr<QSqlQuery> m_nonPreparata;  // the last statement that failed to prepare
    int m_livello = 0;
    AmbitoTransazione m_ambito = AmbitoTransazione::Tutto;
    QString m_sincroniaLavoro;  // the work file's synchronous setting while a SoloLavoro level runs
    int m_generazione = 0;
    std::vector<OsservatoreWorkspace*> m_osservatori;
};

// Ends a prepared select (Workspace::preparata) when the scope ends, whatever path leaves it.
struct FineQuery {
    QSqlQuery& q;
    ~FineQuery() { q.finish(); }
};

// A database handle: the alias of one of the four databases on the workspace.
class Database {
public:
    explicit Database(QString alias) : m_alias(std::move(alias)) {}

    const QString& alias() const { return m_alias; }
    bool aperto() const { return Workspace::predefinito().aperto(m_alias); }
    QString file() const { return Workspace::predefinito().file(m_alias); }

    // alias + "." + table, for a name that exists in two databases.
    QString t(const QString& tabella) const { return m_alias + QLatin1Char('.') + tabella; }

    // Runs a statement with bound values (positional "?" or named ":x" in order).
    EsitoDb Execute(const QString& sql, const QVariantList& valori = {}) const;
    // The same through the workspace's statement of that text, prepared once and kept: for a
    // write that a run repeats for every client or row (its text holds no value of its own).
    EsitoDb ExecutePreparata(const QString& sql, const QVariantList& valori = {}) const;
    // Inserts the rows, of campi values each, in their order, a few to a statement (each count
    // of rows prepared once): testa is the statement up to its VALUES. One statement a row
    // would pay for its run on every row. The first failure stops it.
    EsitoDb InserisciRighe(const QString& testa, int campi, const std::vector<QVariantList>& righe) const;
    // A read query with bound values; check ok (and the error) on the result.
    QSqlQuery Query(const QString& sql, const QVariantList& valori = {}, EsitoDb* esito = nullptr) const;
    // How a read loop over Query's result ended: next() also stops on an engine error, which
    // this tells from the end of the rows.
    static EsitoDb FineLettura(const QSqlQuery& q);
    // The first column of the first row, or the default.
    QVariant Valore(const QString& sql, const QVariantList& valori = {}, const QVariant& predefinito = {}) const;

    // False also when the look-up failed, which esito tells apart.
    bool EsisteTabella(const QString& tabella, EsitoDb* esito = nullptr) const;
    bool EsisteCampo(const QString& tabella, const QString& campo) const;
    // Declared size of a text column (TEXT(n)), 0 when it has none or is not text.
    int DimensioneCampo(const QString& tabella, const QString& campo) const;

private:
    QString m_alias;
};

// One level of transaction of the workspace: begun on construction, rolled back by the
// destructor unless committed. Levels nest as savepoints; each one ends only its own level
// (and any level a callee left open above it), never the caller's.
class Transazione {
public:
    explicit Transazione(AmbitoTransazione ambito = AmbitoTransazione::Tutto);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    // The outcome of the begin: a level that did not begin commits nothing.
    bool ok() const { return m_esitoInizio.ok; }
    const EsitoDb& esitoInizio() const { return m_esitoInizio; }

    // Commits this level; a refused outermost commit has already been rolled back.
    EsitoDb commit();
    // Rolls this level back now (the destructor does it otherwise).
    EsitoDb rollback();
    bool attiva() const { return m_attiva; }

private:
    EsitoDb m_esitoInizio;
    int m_livello = 0;  // the workspace's level once this one began
    bool m_attiva = false;
};

// Runs f inside one level of transaction: f returns EsitoDb; a failed result rolls the level
// back and is returned, a good one is committed and the commit's failure, if any, returned.
template <class F>
EsitoDb InTransazione(AmbitoTransazione ambito, F&& f)
{
    Transazione t(ambito);
    if (!t.ok()) return t.esitoInizio();
    EsitoDb r = std::forward<F>(f)();
    if (!r.ok) return r;  // the destructor rolls back
    EsitoDb c = t.commit();
    return c.ok ? r : c;
}

template <class F>
EsitoDb InTransazione(F&& f)
{
    return InTransazione(AmbitoTransazione::Tutto, std::forward<F>(f));
}

// True when the file exists and starts as a database file.
bool FileDatabaseValido(const QString& file);
// True when the file, read alone on a connection of its own, is missing, not a database or
// damaged (the engine's quick check); a file busy in another copy is not damaged.
bool FileDatabaseDanneggiato(const QString& file);

// Creates an empty database file (fails when the file exists).
EsitoDb CreaFileDatabase(const QString& file);

// The UTF-8 bytes of a text as a statement it is bound to holds them (without the halves of
// two-unit characters that stand alone).
QByteArray TestoLegato(const QString& t);

// Binds the values to a prepared query in order.
void LegaValori(QSqlQuery& q, const QVariantList& valori);

// The text of a prefix search on a "LIKE ? ESCAPE '\'" parameter: the typed text with
// %, _ and \ taken literally, followed by %.
QString PrefissoLike(const QString& testo);
