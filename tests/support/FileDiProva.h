#pragma once
// Files the tests read: a file of the source tree (report files, golden texts) and any file
// written by the code under test. An unreadable file gives an empty array.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray ContenutoFile(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray FileSorgente(const QString& relativo)
{
    return ContenutoFile(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
}
