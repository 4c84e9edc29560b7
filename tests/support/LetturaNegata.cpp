/*
 * Registers an SQLite authorizer on the workspace's connection. SQLite consults it while compiling
 * a statement, and the callback denies matching column reads until the allowance in m_volte is
 * spent.
 */
#include "support/LetturaNegata.h"

#include "platform/Database.h"

#include <QSqlDriver>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
sqlite3* connessione()
{
    const QVariant h = Workspace::predefinito().connessione().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    // The variant holds the pointer itself, so its data is the address of a pointer.
    return *static_cast<sqlite3* const*>(h.constData());
}
} // namespace

LetturaNegata::LetturaNegata(const QString& tabella, const QString& colonna, int volte)
    : m_tabella(tabella), m_colonna(colonna), m_volte(volte)
{
    sqlite3* db = connessione();
    if (!db) {
        ADD_FAILURE() << "no engine connection to refuse reads on";
        return;
    }
    sqlite3_set_authorizer(db, &LetturaNegata::autorizza, this);
}

LetturaNegata::~LetturaNegata()
{
    // The handle is looked up again rather than kept from construction, and without one there is
    // nothing to unregister.
    if (sqlite3* db = connessione()) sqlite3_set_authorizer(db, nullptr, nullptr);
}

int LetturaNegata::autorizza(void* io, int azione, const char* a, const char* b, const char*, const char*)
{
    auto* self = static_cast<LetturaNegata*>(io);
    // With an allowance of 1, the first matching reference is denied and the second gets
    // SQLITE_OK.
    if (azione != SQLITE_READ || self->m_negate >= self->m_volte || !a || !b) return SQLITE_OK;
    if (self->m_tabella.compare(QString::fromUtf8(a), Qt::CaseInsensitive) != 0 ||
        self->m_colonna.compare(QString::fromUtf8(b), Qt::CaseInsensitive) != 0)
        return SQLITE_OK;
    ++self->m_negate;
    return SQLITE_DENY;
}
