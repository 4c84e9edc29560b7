#pragma once
// A grid's rows over a select, read as the grid shows them: the first page at once, then a page
// at a time (the statement with LIMIT and OFFSET) when the view asks for a row, and only the last
// few pages are kept. The memory of a grid does not grow with the rows that match. A first page
// that is full is shown before the rows are counted: the count runs once the event loop turns
// (or when righeQuery asks for it), and the view then gets the rest of the rows. Rows fixed above the query's rows (a header and a spacer drawn as grid rows) and a
// row shown when nothing matched come from the screen.

#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <functional>

class ModelloPagine : public QAbstractTableModel {
    Q_OBJECT
public:
    // The texts of a row's cells from its record.
    using Celle = std::function<QStringList(const QSqlRecord&)>;
    static constexpr int kRighePagina = 100;
    static constexpr int kPagineTenute = 4;

    ModelloPagine(int colonne, Celle celle, QObject* parent = nullptr);

    // Runs the statement (ending with its ORDER BY, without LIMIT) for its first page; the view is
    // reset. On failure the model holds no query rows and the error is returned.
    EsitoDb imposta(const QString& sql, const QVariantList& valori);
    // No query rows.
    void svuota();

    void setRigheFisse(const QList<QStringList>& righe);  // above the query's rows
    void setRigaSeVuoto(const QStringList& riga);          // shown when no row matched
    void setIntestazioni(const QStringList& intestazioni);  // the horizontal header
    void setAllineamento(int colonna, Qt::Alignment a);

    // Rows of the query (the fixed rows and the empty-result row left out): counted now if the
    // count is still to come.
    int righeQuery() const;
    // Whether the query found any row, without counting them.
    bool haRighe() const { return m_righe > 0; }
    int righeFisse() const { return int(m_fisse.size()); }
    // Text of a cell by model row; "" outside the rows.
    QString testo(int riga, int colonna) const;
    // The record of a query row (0-based among the query's rows): read again from its page.
    QSqlRecord record(int rigaQuery) const;
    // Pages held now (for the memory bound).
    int pagineTenute() const { return int(m_pagine.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo = Qt::DisplayRole) const override;

private:
    struct Pagina {
        QList<QStringList> celle;
        QList<QSqlRecord> record;
        quint64 uso = 0;
    };
    const Pagina* pagina(int numero) const;
    Pagina leggiPagina(int numero, EsitoDb* esito) const;
    void contaRighe();

    int m_colonne;
    Celle m_celle;
    QString m_sql;
    QVariantList m_valori;
    int m_righe = 0;       // rows of the query, or of its first page while the count is to come
    bool m_daContare = false;
    QList<QStringList> m_fisse;
    QStringList m_seVuoto;
    QStringList m_intestazioni;
    QHash<int, Qt::Alignment> m_allineamenti;
    mutable QHash<int, Pagina> m_pagine;
    mutable quint64 m_uso = 0;
};
