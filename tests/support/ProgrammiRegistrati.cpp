/*
 * Puts a recorder in place of the program launcher: calls are kept in lists, and running tasks are
 * simulated by a map from id to program. The test's object and the installed launcher share one
 * Stato, so what falliscePer() and attivo() set takes effect on the next call.
 */
#include "support/ProgrammiRegistrati.h"

struct ProgrammiRegistrati::Stato : SistemaProgrammi {
    QList<Avvio> avvii;
    QStringList aperti;
    QList<QPair<qint64, QString>> controlli;
    QSet<QString> falliti;
    QMap<qint64, QString> vivi;
    qint64 prossimo = 4000;

    EsitoAvvio avvia(const QString& programma, const QStringList& argomenti, const QString& cartella) override
    {
        EsitoAvvio r;
        avvii.append({programma, argomenti, cartella});
        // The attempt is already recorded, so avvii() lists failed starts too. A blank name fails
        // without being registered, and a failure uses up no id.
        if (programma.trimmed().isEmpty() || falliti.contains(programma)) {
            r.errore = QStringLiteral("not started");
            return r;
        }
        r.ok = true;
        r.pid = prossimo++;
        vivi.insert(r.pid, programma);
        return r;
    }
    bool apri(const QString& file) override
    {
        aperti.append(file);
        return true;
    }
    bool attivo(qint64 pid, const QString& programma) override
    {
        controlli.append({pid, programma});
        // Both id and program must match: if task 4000 now runs another program, the one asked
        // about counts as ended.
        return vivi.contains(pid) && vivi.value(pid) == programma;
    }
};

ProgrammiRegistrati::ProgrammiRegistrati() : m_stato(std::make_shared<Stato>())
{
    m_prima = ImpostaSistemaProgrammi(m_stato);
}

ProgrammiRegistrati::~ProgrammiRegistrati()
{
    ImpostaSistemaProgrammi(m_prima);
}

void ProgrammiRegistrati::falliscePer(const QString& programma) { m_stato->falliti.insert(programma); }

void ProgrammiRegistrati::attivo(qint64 pid, const QString& programma)
{
    if (programma.isEmpty())
        m_stato->vivi.remove(pid);
    else
        m_stato->vivi.insert(pid, programma);
}

const QList<ProgrammiRegistrati::Avvio>& ProgrammiRegistrati::avvii() const { return m_stato->avvii; }
const QStringList& ProgrammiRegistrati::aperti() const { return m_stato->aperti; }
const QList<QPair<qint64, QString>>& ProgrammiRegistrati::controlli() const { return m_stato->controlli; }
