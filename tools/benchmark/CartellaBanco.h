#pragma once
// What the benchmarks over a generated data folder share: opening a new database file with its
// schema, and the median of a run of timings.

#include "app/Schema.h"
#include "platform/Database.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace banco {

// Creates the file, opens it on the workspace under the alias and gives it the schema.
inline bool apri(const QString& alias, const QString& file, DbSchema schema)
{
    if (!CreaFileDatabase(file)) return false;
    if (!Workspace::predefinito().apri(alias, file)) return false;
    return bool(CreaSchema(schema, Database(alias)));
}

inline double mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace banco
