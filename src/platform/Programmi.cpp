#include "platform/Programmi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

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

    bool apri(const QString& file) override
    {
        // The desktop's association, asked of its own opener with the file as one argument.
        return avvia(QStringLiteral("xdg-open"), {file}, QString()).ok;
    }

    bool attivo(qint64 pid, const QString& programma) override { return ProcessoDelProgramma(pid, programma); }
};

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
