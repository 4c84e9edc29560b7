/*
 * Turns a transaction left open on the default workspace into a test failure, then rolls back
 * until no level is open.
 */
#include "support/TransazioniAperte.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <string>

void ControllaTransazioniChiuse(const char* quando)
{
    Workspace& ws = Workspace::predefinito();
    const int livello = ws.livelloTransazione();
    if (livello == 0) return;
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, hence the fixed label.
    const std::string nome = t ? std::string(t->test_suite_name()) + "." + t->name() : std::string("(fuori dai test)");
    ADD_FAILURE() << nome << " lascia aperta una transazione (livello " << livello << ") " << quando;
    while (ws.livelloTransazione() > 0) ws.Rollback();
}
