#pragma once
// A fault for tests: once a number of rows have been added to one table, the engine of the
// workspace refuses every commit (it rolls back instead), as a run cut short by a crash or a
// failing disk would end. Removed by the destructor.

#include "platform/Database.h"

#include <QString>

class CommitRifiutati : public OsservatoreWorkspace {
public:
    CommitRifiutati(const QString& tabella, int dopoRighe);
    ~CommitRifiutati() override;
    CommitRifiutati(const CommitRifiutati&) = delete;
    CommitRifiutati& operator=(const CommitRifiutati&) = delete;

    int righeAggiunte() const { return m_aggiunte; }
    int rifiutati() const { return m_rifiutati; }

private:
    void rigaScritta(TipoScrittura tipo, const char* schema, const char* tabella) override;
    void fineTransazione(bool, bool) override {}
    void databaseCambiati() override {}
    static int suCommit(void* io);
    void* m_motore = nullptr;
    QString m_tabella;
    int m_dopo = 0;
    int m_aggiunte = 0;
    int m_rifiutati = 0;
};
