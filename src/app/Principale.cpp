/*
 * Independent helpers for the exit routine: they write the window's place as text, tell which
 * executable names store it and test whether a process is alive.
 */
#include "app/Principale.h"

#include <QFileInfo>

QString DescriviPosto(bool massimizzata, int left, int top, int width, int height)
{
    if (massimizzata) return QStringLiteral("M");
    QString s;
    for (int v : {left, top, width, height}) s += QString::number(v) + QLatin1Char('|');
    return s;
}

bool SalvaPostoPerEseguibile(const QString& nomeEseguibile)
{
    const QString n = nomeEseguibile.toUpper();
    return n == QLatin1String("KORVAN") || n == QLatin1String("KORVANF");
}

bool PromemoriaAttivo(const QString& handle)
{
    bool ok = false;
    const qint64 pid = handle.trimmed().toLongLong(&ok);
    // Zero and negative numbers are no process id, so /proc is not asked.
    if (!ok || pid <= 0) return false;
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}
