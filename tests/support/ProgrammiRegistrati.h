#pragma once
// Records the programs a test would start, opens and checks, in place of the system: nothing
// is ever really started. Each start gets the next task id (from 4000 up) unless the test made
// that program fail; a task is alive while the test says so.

#include "platform/Programmi.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class ProgrammiRegistrati {
public:
    struct Avvio {
        QString programma;
        QStringList argomenti;
        QString cartella;
    };

    ProgrammiRegistrati();
    ~ProgrammiRegistrati();

    // Starting this program fails.
    void falliscePer(const QString& programma);
    // The task with that id runs the program (or nothing, with an empty program).
    void attivo(qint64 pid, const QString& programma);

    const QList<Avvio>& avvii() const;
    const QStringList& aperti() const;
    // The (pid, program) pairs asked about.
    const QList<QPair<qint64, QString>>& controlli() const;

private:
    struct Stato;
    std::shared_ptr<Stato> m_stato;
    std::shared_ptr<SistemaProgrammi> m_prima;
};
