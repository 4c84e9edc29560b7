#include "app/FileDaCancellare.h"

#include <QFile>
#include <QFileInfo>

void CancellaFile()
{
    if (gFileDaCancellare.isEmpty()) return;
    // Only a file (or a link, not what it points to); a folder is never removed.
    const QFileInfo info(gFileDaCancellare);
    if (info.isDir() && !info.isSymLink()) return;
    QFile::remove(gFileDaCancellare);
}
