#pragma once
// What the benchmarks over a generated data folder share: creating and opening a database with
// the program's schema, the peak memory and processor time of the process and the median of the
// times measured.

#include "app/Archivi.h"
#include "app/Schema.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <ctime>
#include <vector>

namespace banco {

// Creates the file, opens it under the alias and gives it the schema.
inline bool ApriDatabase(const QString& alias, const QString& file, DbSchema schema)
{
    if (!CreaFileDatabase(file)) return false;
    if (!Workspace::predefinito().apri(alias, file)) return false;
    return bool(CreaSchema(schema, Database(alias)));
}

// The work, main and indices databases of a data folder (ending in "/"), created with their schema.
inline bool ApriDatabaseCartella(const QString& cartella)
{
    return ApriDatabase(QStringLiteral("main"), cartella + gFileDbLavoro, DbSchema::Lavoro) &&
           ApriDatabase(gDbOperativo.alias(), cartella + gFileDbOperativo, DbSchema::Operativo) &&
           ApriDatabase(gDbIndici.alias(), cartella + gFileDbIndici, DbSchema::Indici);
}

// A figure of /proc/self/status in kB ("VmHWM:", "VmRSS:").
inline long StatoMemoria(const char* voce)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray v(voce);
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(v)) return riga.mid(v.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Peak resident memory of this process, in kB.
inline long PiccoMemoria() { return StatoMemoria("VmHWM:"); }

// The processor time this process has used, in ms: a measure that time taken by other
// programs on a busy machine does not move.
inline double TempoCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double Mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace banco
