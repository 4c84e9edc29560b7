#include "platform/Programmi.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString testoUscita(const QString& errori, int codice);

class SistemaReale : public SistemaProgrammi {
public:
    EsitoAvvio avvia(const QString& programma, const QStringList& argomenti, const QString& cartella) override
    {
        EsitoAvvio r;
        if (programma.trimmed().isEmpty()) {
            r.errore = QStringLiteral("programma non indicato");
            return r;
        }
        QProcess p;
        p.setProgram(programma);
        p.setArguments(argomenti);
        if (!cartella.isEmpty()) p.setWorkingDirectory(cartella);
        p.setStandardInputFile(QProcess::nullDevice());
        qint64 pid = 0;
        r.ok = p.startDetached(&pid);
        r.pid = pid;
        if (!r.ok) r.errore = p.errorString();
        return r;
    }

    EsitoAvvio avviaSorvegliato(const QString& programma, const QStringList& argomenti, const QString& cartella,
                                int ms, std::function<void(const QString& testo)> seFallisce) override
    {
        EsitoAvvio r;
        if (programma.trimmed().isEmpty()) {
            r.errore = QStringLiteral("programma non indicato");
            return r;
        }
        // A child of ours, so its status can be read; its error output goes to a file, never a
        // pipe that would break once we stop reading. A program still running when we end keeps
        // running: the process object is left to it.
        static int n = 0;
        const QString errori = QDir::temp().filePath(
            QStringLiteral("tarsendo-avvio-%1-%2.err").arg(QCoreApplication::applicationPid()).arg(++n));
        auto* p = new QProcess;
        p->setProgram(programma);
        p->setArguments(argomenti);
        if (!cartella.isEmpty()) p->setWorkingDirectory(cartella);
        p->setStandardInputFile(QProcess::nullDevice());
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(errori);
        const QDeadlineTimer entro(ms);
        QObject::connect(p, &QProcess::finished, p,
                         [p, errori, entro, seFallisce](int codice, QProcess::ExitStatus stato) {
                             if ((stato == QProcess::CrashExit || codice != 0) && !entro.hasExpired() && seFallisce)
                                 seFallisce(testoUscita(errori, codice));
                             QFile::remove(errori);
                             p->deleteLater();
                         });
        p->start();
        if (!p->waitForStarted()) {
            r.errore = p->errorString();
            delete p;
            QFile::remove(errori);
            return r;
        }
        r.ok = true;
        r.pid = p->processId();
        return r;
    }

    bool apri(const QString& file) override
    {
        // The desktop's association, asked of its own opener with the file as one argument.
        return avvia(QStringLiteral("xdg-open"), {file}, QString()).ok;
    }

    bool attivo(qint64 pid, const QString& programma) override { return ProcessoDelProgramma(pid, programma); }
};

// The last line the program wrote on its error output, else its status.
QString testoUscita(const QString& errori, int codice)
{
    QFile f(errori);
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList righe = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (auto r = righe.crbegin(); r != righe.crend(); ++r)
            if (!r->trimmed().isEmpty()) return r->trimmed();
    }
    return QStringLiteral("CODICE DI USCITA %1").arg(codice);
}

std::shared_ptr<SistemaProgrammi>& sistema()
{
    static std::shared_ptr<SistemaProgrammi> s = std::make_shared<SistemaReale>();
    return s;
}

QString senzaCancellato(QString percorso)
{
    // The link of a task whose file was replaced on disk ends so.
    static const QString segno = QStringLiteral(" (deleted)");
    if (percorso.endsWith(segno)) percorso.chop(segno.size());
    return percorso;
}

QString canonico(const QString& percorso)
{
    const QString c = QFileInfo(percorso).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(percorso).absoluteFilePath()) : c;
}

// The file a start of the program runs: a bare name is looked for along PATH, as the start does.
QString eseguibileAvviato(const QString& programma)
{
    if (programma.contains(QLatin1Char('/'))) return canonico(programma);
    const QString trovato = QStandardPaths::findExecutable(programma);
    return trovato.isEmpty() ? canonico(programma) : canonico(trovato);
}

} // namespace

std::shared_ptr<SistemaProgrammi> ImpostaSistemaProgrammi(std::shared_ptr<SistemaProgrammi> s)
{
    auto prima = sistema();
    sistema() = s ? std::move(s) : std::make_shared<SistemaReale>();
    return prima;
}

EsitoAvvio AvviaProgramma(const QString& programma, const QStringList& argomenti, const QString& cartella)
{
    return sistema()->avvia(programma, argomenti, cartella);
}

EsitoAvvio AvviaProgrammaSorvegliato(const QString& programma, const QStringList& argomenti, const QString& cartella,
                                     int ms, std::function<void(const QString& testo)> seFallisce)
{
    return sistema()->avviaSorvegliato(programma, argomenti, cartella, ms, std::move(seFallisce));
}

bool ApriConProgramma(const QString& file)
{
    return sistema()->apri(file);
}

bool ProgrammaAttivo(qint64 pid, const QString& programma)
{
    if (pid <= 0) return false;
    return sistema()->attivo(pid, programma);
}

QString RigaDiComando(const QString& programma, const QStringList& argomenti)
{
    QString riga = QLatin1Char('"') + programma + QLatin1Char('"');
    for (const QString& a : argomenti) riga += QLatin1Char(' ') + a;
    return riga;
}

bool ProcessoDelProgramma(qint64 pid, const QString& programma)
{
    if (pid <= 0) return false;
    const QString cartella = QStringLiteral("/proc/%1").arg(pid);
    QFile stato(cartella + QStringLiteral("/stat"));
    if (!stato.open(QIODevice::ReadOnly)) return false;
    // A task that has ended but was not yet reaped is no running copy.
    const QByteArray s = stato.readAll();
    const int k = int(s.lastIndexOf(')'));
    if (k > 0 && k + 2 < s.size() && (s[k + 2] == 'Z' || s[k + 2] == 'X')) return false;

    const QString eseguibile = senzaCancellato(QFile::symLinkTarget(cartella + QStringLiteral("/exe")));
    if (!eseguibile.isEmpty()) return canonico(eseguibile) == eseguibileAvviato(programma);

    // The link is not readable for another user's task: compare the name it was started by.
    QFile riga(cartella + QStringLiteral("/cmdline"));
    if (!riga.open(QIODevice::ReadOnly)) return false;
    const QByteArray primo = riga.readAll().split('\0').value(0);
    if (primo.isEmpty()) return false;
    return QFileInfo(QString::fromLocal8Bit(primo)).fileName() == QFileInfo(programma).fileName();
}
