/*
 * Registers an SQLite progress handler on the workspace's connection and counts its calls, which
 * passi() multiplies by the grain: three calls at a grain of 8 read as 24 steps.
 */
#include "support/PassiMotore.h"

#include "platform/Database.h"

#include <QSqlDriver>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
sqlite3* motore()
{
    const QVariant h = Workspace::predefinito().connessione().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}
} // namespace

PassiMotore::PassiMotore()
{
    sqlite3* db = motore();
    if (!db) {
        ADD_FAILURE() << "no engine connection to count the steps of";
        return;
    }
    sqlite3_progress_handler(db, kGrana, &PassiMotore::suPasso, this);
}

PassiMotore::~PassiMotore()
{
    if (sqlite3* db = motore()) sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

int PassiMotore::suPasso(void* io)
{
    ++static_cast<PassiMotore*>(io)->m_passi;
    // Zero lets the statement go on; any other value would make SQLite interrupt it.
    return 0;
}
