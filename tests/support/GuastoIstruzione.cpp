#include "support/GuastoIstruzione.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <sqlite3.h>

GuastoIstruzione::GuastoIstruzione(int n) : m_n(n)
{
    const QVariant h = Workspace::predefinito().connessione().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        ADD_FAILURE() << "the workspace has no SQLite connection";
        return;
    }
    m_motore = *static_cast<sqlite3* const*>(h.data());
    sqlite3_trace_v2(static_cast<sqlite3*>(m_motore), SQLITE_TRACE_STMT, &GuastoIstruzione::suIstruzione, this);
}

GuastoIstruzione::~GuastoIstruzione()
{
    if (m_motore) sqlite3_trace_v2(static_cast<sqlite3*>(m_motore), 0, nullptr, nullptr);
}

int GuastoIstruzione::suIstruzione(unsigned tipo, void* io, void*, void* testo)
{
    auto* self = static_cast<GuastoIstruzione*>(io);
    // A trigger's program is reported with its text after "--".
    if (tipo != SQLITE_TRACE_STMT || qstrncmp(static_cast<const char*>(testo), "--", 2) == 0) return 0;
    if (++self->m_contate == self->m_n) {
        self->m_scattato = true;
        self->m_fallita = static_cast<const char*>(testo);
        // The statement that has just started stops at once with SQLITE_INTERRUPT.
        sqlite3_interrupt(static_cast<sqlite3*>(self->m_motore));
    }
    return 0;
}
