#pragma once
// Outside programs: starting a program with its arguments, opening a file with the program the
// desktop gives it, and telling whether a task started earlier still runs. A program is always
// started as a path and a list of arguments, never through a shell, so no configured path and
// no file name is ever read as a command line. Tests install a recorder in place of the system.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

struct EsitoAvvio {
    bool ok = false;
    qint64 pid = 0;   // task id of the started program
    QString errore;   // why it could not be started
    explicit operator bool() const { return ok; }
};

// What the module asks of the system. The default one really does it.
class SistemaProgrammi {
public:
    virtual ~SistemaProgrammi() = default;
    // Starts the program detached, in the folder when one is given.
    virtual EsitoAvvio avvia(const QString& programma, const QStringList& argomenti, const QString& cartella) = 0;
    // Starts it as avvia does and, when it ends with an error (a status other than 0, or a
    // crash) within ms milliseconds, hands its exit text to seFallisce, from the event loop.
    virtual EsitoAvvio avviaSorvegliato(const QString& programma, const QStringList& argomenti,
                                        const QString& cartella, int ms,
                                        std::function<void(const QString& testo)> seFallisce)
    {
        (void)ms;
        (void)seFallisce;
        return avvia(programma, argomenti, cartella);
    }
    // Opens the file with its desktop program.
    virtual bool apri(const QString& file) = 0;
    // The task is alive and runs the program.
    virtual bool attivo(qint64 pid, const QString& programma) = 0;
};

// Installs the system the module talks to; returns the previous one. nullptr restores the real one.
std::shared_ptr<SistemaProgrammi> ImpostaSistemaProgrammi(std::shared_ptr<SistemaProgrammi> s);

// Starts the program with the arguments (detached; the program is not waited for).
EsitoAvvio AvviaProgramma(const QString& programma, const QStringList& argomenti = {}, const QString& cartella = {});

// Starts the program as AvviaProgramma does and watches it for ms milliseconds: when it ends
// with an error in that time, seFallisce gets its exit text (the last line it wrote on its error
// output, else "CODICE DI USCITA " and its status).
EsitoAvvio AvviaProgrammaSorvegliato(const QString& programma, const QStringList& argomenti, const QString& cartella,
                                     int ms, std::function<void(const QString& testo)> seFallisce);

// Opens the file with the program the desktop associates with it.
bool ApriConProgramma(const QString& file);

// The task with that id is alive and is the program (same executable file); false for an id of
// 0 or below, an ended task or a task that now runs another program (ids are reused).
bool ProgrammaAttivo(qint64 pid, const QString& programma);

// The command line as shown to the user: the program between double quotes, then each argument
// after a blank (the old messages showed the line so).
QString RigaDiComando(const QString& programma, const QStringList& argomenti);

// The real system, for tests of the checks themselves: whether /proc says the task runs the
// program.
bool ProcessoDelProgramma(qint64 pid, const QString& programma);
