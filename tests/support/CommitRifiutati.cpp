/*
 * Counts inserted rows as a workspace observer and lets SQLite's commit hook consult that count.
 * The two callbacks meet only in the counters, and a rollback does not lower them, so once the
 * threshold is reached later commits are refused too.
 */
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
    // The rows come from the workspace, which owns the engine's row hook.
    Workspace::predefinito().aggiungiOsservatore(this);
    sqlite3_commit_hook(static_cast<sqlite3*>(m_motore), &CommitRifiutati::suCommit, this);
}

CommitRifiutati::~CommitRifiutati()
{
    // A null engine pointer means the constructor stopped before it registered anything.
    if (!m_motore) return;
    Workspace::predefinito().togliOsservatore(this);
    sqlite3_commit_hook(static_cast<sqlite3*>(m_motore), nullptr, nullptr);
}

void CommitRifiutati::rigaScritta(TipoScrittura tipo, const char*, const char* tabella)
{
    if (tipo == TipoScrittura::Inserimento && m_tabella.compare(QString::fromUtf8(tabella), Qt::CaseInsensitive) == 0)
        ++m_aggiunte;
}

int CommitRifiutati::suCommit(void* io)
{
    auto* self = static_cast<CommitRifiutati*>(io);
    // With a threshold of 2, a commit after one insert passes and a commit after the second is
    // refused; with 0 even the first is.
    if (self->m_aggiunte < self->m_dopo) return 0;
    ++self->m_rifiutati;
    return 1;
}
