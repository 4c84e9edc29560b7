/*
 * Feeds a grid from a select while holding only a few pages of its rows. A new statement reads
 * page 0 and resets the view; after that each cell request goes through testo to pagina, which
 * takes the page from the hash or reads it from the database. Model rows keep one order: the fixed
 * rows first, then either the query's rows or the single row that stands for an empty result.
 */
#include "app/ModelloPagine.h"

#include "app/Archivi.h"

#include <QSqlQuery>

ModelloPagine::ModelloPagine(int colonne, Celle celle, QObject* parent)
    : QAbstractTableModel(parent), m_colonne(colonne), m_celle(std::move(celle))
{
}

EsitoDb ModelloPagine::imposta(const QString& sql, const QVariantList& valori)
{
    beginResetModel();
    m_sql = sql;
    m_valori = valori;
    m_pagine.clear();
    m_righe = 0;
    m_daContare = false;
    EsitoDb e;
    Pagina prima = leggiPagina(0, &e);
    if (e) {
        m_righe = int(prima.celle.size());
        // A full page may be followed by more: counting them would walk every row before the first
        // screenful.
        m_daContare = m_righe == kRighePagina;
        prima.uso = ++m_uso;
        m_pagine.insert(0, prima);
    } else {
        // An empty statement makes pagina return null, so no later cell request runs the failed
        // select again.
        m_sql.clear();
    }
    endResetModel();
    // Queued, so the view can draw the first page before the count. If another imposta or svuota
    // comes first, the pending call finds the flag of the new state and counts the current
    // statement or nothing.
    if (m_daContare) QMetaObject::invokeMethod(this, [this] { contaRighe(); }, Qt::QueuedConnection);
    return e;
}

int ModelloPagine::righeQuery() const
{
    if (m_daContare) const_cast<ModelloPagine*>(this)->contaRighe();
    return m_righe;
}

// The rows after the first page join the view once counted; a failed count leaves the first page.
void ModelloPagine::contaRighe()
{
    if (!m_daContare) return;
    // Cleared before the select, so a count that fails is not tried again, and the queued call
    // returns at once when righeQuery has already counted.
    m_daContare = false;
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(QStringLiteral("SELECT COUNT(*) FROM (") + m_sql + QLatin1Char(')'), m_valori, &e);
    const int n = e && q.next() ? q.value(0).toInt() : m_righe;
    if (n <= m_righe) return;
    const int fisse = int(m_fisse.size());
    // With 2 fixed rows, 100 rows known so far and n = 250, the new model rows are 102 to 251.
    beginInsertRows({}, fisse + m_righe, fisse + n - 1);
    m_righe = n;
    endInsertRows();
}

ModelloPagine::Pagina ModelloPagine::leggiPagina(int numero, EsitoDb* esito) const
{
    Pagina p;
    QVariantList valori = m_valori;
    // Page 2 binds LIMIT 100 OFFSET 200. These two values come last because their placeholders
    // follow those of the statement.
    valori << kRighePagina << qint64(numero) * kRighePagina;
    QSqlQuery q = gDbLavoro.Query(m_sql + QStringLiteral(" LIMIT ? OFFSET ?"), valori, esito);
    while (esito->ok && q.next()) {
        const QSqlRecord r = q.record();
        p.celle << m_celle(r);
        p.record << r;
    }
    if (esito->ok) *esito = Database::FineLettura(q);
    return p;
}

void ModelloPagine::svuota()
{
    beginResetModel();
    m_daContare = false;
    m_sql.clear();
    m_valori.clear();
    m_pagine.clear();
    m_righe = 0;
    endResetModel();
}

void ModelloPagine::setRigheFisse(const QList<QStringList>& righe)
{
    beginResetModel();
    m_fisse = righe;
    endResetModel();
}

void ModelloPagine::setRigaSeVuoto(const QStringList& riga)
{
    beginResetModel();
    m_seVuoto = riga;
    endResetModel();
}

void ModelloPagine::setIntestazioni(const QStringList& intestazioni)
{
    m_intestazioni = intestazioni;
    emit headerDataChanged(Qt::Horizontal, 0, m_colonne - 1);
}

void ModelloPagine::setAllineamento(int colonna, Qt::Alignment a)
{
    m_allineamenti.insert(colonna, a);
}

// The pointer leads into the hash and holds only until the next change of m_pagine, so callers use
// it at once.
const ModelloPagine::Pagina* ModelloPagine::pagina(int numero) const
{
    auto it = m_pagine.find(numero);
    if (it == m_pagine.end()) {
        if (m_sql.isEmpty()) return nullptr;
        // The oldest page goes first, so a view scrolling through the rows keeps a few pages.
        while (m_pagine.size() >= kPagineTenute) {
            auto vecchia = m_pagine.begin();
            for (auto p = m_pagine.begin(); p != m_pagine.end(); ++p)
                if (p->uso < vecchia->uso) vecchia = p;
            m_pagine.erase(vecchia);
        }
        EsitoDb e;
        it = m_pagine.insert(numero, leggiPagina(numero, &e));
    }
    it->uso = ++m_uso;
    return &it.value();
}

QString ModelloPagine::testo(int riga, int colonna) const
{
    if (riga < 0 || colonna < 0 || colonna >= m_colonne) return QString();
    if (riga < m_fisse.size()) return m_fisse.at(riga).value(colonna);
    riga -= int(m_fisse.size());
    if (m_righe == 0) return riga == 0 ? m_seVuoto.value(colonna) : QString();
    if (riga >= m_righe) return QString();
    // With 2 fixed rows, model row 252 is query row 250: page 2, place 50.
    const Pagina* p = pagina(riga / kRighePagina);
    if (!p) return QString();
    const int k = riga % kRighePagina;
    // Rows can leave the table after the count, so a page may be shorter than m_righe promises;
    // such cells show as empty.
    return k < p->celle.size() ? p->celle.at(k).value(colonna) : QString();
}

QSqlRecord ModelloPagine::record(int rigaQuery) const
{
    if (rigaQuery < 0 || rigaQuery >= m_righe) return {};
    const Pagina* p = pagina(rigaQuery / kRighePagina);
    const int k = rigaQuery % kRighePagina;
    return p && k < p->record.size() ? p->record.at(k) : QSqlRecord();
}

int ModelloPagine::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    const int vuota = (m_righe == 0 && !m_seVuoto.isEmpty()) ? 1 : 0;
    return int(m_fisse.size()) + m_righe + vuota;
}

int ModelloPagine::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colonne;
}

QVariant ModelloPagine::data(const QModelIndex& i, int ruolo) const
{
    if (!i.isValid()) return {};
    if (ruolo == Qt::DisplayRole) return testo(i.row(), i.column());
    // The fixed rows are left out, so they keep the view's default alignment.
    if (ruolo == Qt::TextAlignmentRole && i.row() >= m_fisse.size()) {
        const auto it = m_allineamenti.constFind(i.column());
        if (it != m_allineamenti.cend()) return QVariant::fromValue(int(it.value()));
    }
    return {};
}

QVariant ModelloPagine::headerData(int sezione, Qt::Orientation o, int ruolo) const
{
    if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < m_intestazioni.size())
        return m_intestazioni.at(sezione);
    return QAbstractTableModel::headerData(sezione, o, ruolo);
}
