#include "support/CommitRifiutati.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <sqlite3.h>

CommitRifiutati::CommitRifiutati(const QString& tabella, int dopoRighe) : m_tabella(tabella), m_dopo(dopoRighe)
{
    const QVariant h = Workspace::predefinito().connessione().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        ADD_FAILURE() << "the workspace has no SQLite connection";
        return;
    }
    m_motore = *static_cast<sqlite3* const*>(h.data());
    sqlite3_update_hook(static_cast<sqlite3*>(m_motore), &CommitRifiutati::suRiga, this);
    sqlite3_commit_hook(static_cast<sqlite3*>(m_motore), &CommitRifiutati::suCommit, this);
}

CommitRifiutati::~CommitRifiutati()
{
    if (!m_motore) return;
    sqlite3_update_hook(static_cast<sqlite3*>(m_motore), nullptr, nullptr);
    sqlite3_commit_hook(static_cast<sqlite3*>(m_motore), nullptr, nullptr);
}

void CommitRifiutati::suRiga(void* io, int operazione, const char*, const char* tabella, long long)
{
    auto* self = static_cast<CommitRifiutati*>(io);
    if (operazione == SQLITE_INSERT && self->m_tabella.compare(QString::fromUtf8(tabella), Qt::CaseInsensitive) == 0)
        ++self->m_aggiunte;
}

int CommitRifiutati::suCommit(void* io)
{
    auto* self = static_cast<CommitRifiutati*>(io);
    if (self->m_aggiunte < self->m_dopo) return 0;
    ++self->m_rifiutati;
    return 1;
}
