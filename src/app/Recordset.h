#pragma once
// A table recordset as the old engine gave it: a cursor over one table walked in the order of
// a named index, with Seek, moves and row edits. It holds only the current row; every move is
// one ordered query with LIMIT 1 on the index's columns, so walking a large table stays cheap.
// A snapshot (read-only copy of a query's rows) is the other kind.

#include "platform/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class Recordset {
public:
    Recordset() = default;

    // Opens a table of the database in table mode (no index set: rows in insertion order).
    EsitoDb apriTabella(const Database& db, const QString& tabella);
    // Opens a read-only snapshot of a query.
    EsitoDb apriSnapshot(const Database& db, const QString& sql, const QVariantList& valori = {});
    void Close();
    bool aperto() const { return m_aperto; }
    bool snapshot() const { return m_snapshot; }
    QString tabella() const { return m_tabella; }

    // Sets the index by its name ("primaria": the index Tabella_primaria); the cursor moves to
    // the first row of the new order.
    EsitoDb impostaIndice(const QString& nome);
    QString indice() const { return m_indice; }
    QStringList campiIndice() const { return m_campiIndice; }

    // Seek on the current index: "=", ">=", ">" find the first row in index order whose leading
    // index fields compare so with the keys; "<=", "<" the last. NoMatch tells the outcome.
    EsitoDb Seek(const QString& confronto, const QVariantList& chiavi);
    bool NoMatch() const { return m_noMatch; }

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // True while there is a current row to read.
    bool haRiga() const { return m_haRiga; }
    // Rows of the table (or of the snapshot).
    int RecordCount() const;

    // Fields of the current row (a pending AddNew/Edit reads its buffer).
    QVariant campo(const QString& nome) const;
    QVariant campo(int posizione) const;
    int numeroCampi() const { return m_campi.size(); }
    QString nomeCampo(int posizione) const { return m_campi.value(posizione); }

    // Editing: AddNew or Edit, then imposta(), then Update (or CancelUpdate).
    EsitoDb AddNew();
    EsitoDb Edit();
    void imposta(const QString& nome, const QVariant& valore);
    void imposta(int posizione, const QVariant& valore);
    EsitoDb Update();
    void CancelUpdate();
    EsitoDb Delete();
    // After an Update: makes the row written the current one (the old LastModified bookmark).
    void vaiAUltimaModifica();
    bool inModifica() const { return m_modo != Modo::Nessuna; }

private:
    enum class Modo { Nessuna, Nuova, Modifica };
    QString nomeQualificato() const;
    QString ordine(bool discendente) const;
    QStringList colonneOrdine() const;
    bool leggi(const QString& sqlDopoFrom, const QVariantList& valori);
    bool leggiRowid(qint64 rowid);
    void nessunaRiga(bool fine);
    void passo(bool avanti);
    EsitoDb nonAperto() const;

    Database m_db{QStringLiteral("main")};
    QString m_tabella;
    QString m_indice;
    QStringList m_campiIndice;
    bool m_nulliIndice = false;  // some row has a NULL in an index column
    QStringList m_campi;
    bool m_aperto = false;
    bool m_snapshot = false;

    // Current row: its rowid and values; the position survives a Delete.
    bool m_haRiga = false;
    bool m_posizione = false;  // m_chiave/m_rowid hold a position (also after a Delete)
    qint64 m_rowid = 0;
    QVariantList m_chiave;     // values of the index columns at the position
    QVector<QVariant> m_valori;
    bool m_eof = true;
    bool m_bof = true;
    bool m_noMatch = false;

    Modo m_modo = Modo::Nessuna;
    QVector<QVariant> m_buffer;
    QVector<bool> m_impostato;
    qint64 m_ultimaModifica = 0;

    // Snapshot rows.
    QVector<QVector<QVariant>> m_righe;
    int m_indiceRiga = -1;
};

// Record helpers: one change on a table recordset, with the error number as the result (0 when
// it succeeded); the caller shows what it wants.
// The error number of an outcome, 0 when it succeeded.
int NumeroErroreDb(const EsitoDb& r);
// Begins editing the current row.
int ModificaRecord(Recordset& rs);
// Begins a new row.
int AggiungiRecord(Recordset& rs);
// Deletes the current row.
int CancellaRecord(Recordset& rs);
// Writes the pending row; a refused write cancels the pending change.
int AggiornaRecord(Recordset& rs);
