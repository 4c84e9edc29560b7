// Tables of the database layer: the list of attached tables of the work database, the stored
// grid widths and the custom colours of the colour dialog.
#include "app/Archivi.h"
#include "app/Schema.h"

namespace {
QStringList colonneLayOutCol()
{
    QStringList c{QStringLiteral("LcChiave TEXT(50) COLLATE NOCASE")};
    for (int i = 1; i <= kCampiLarghezza; ++i) c << QStringLiteral("LcCol%1 INTEGER").arg(i);
    return c;
}

const bool registrate = RegistraTabelle({
    {DbSchema::Lavoro, kTabellaCollegamenti,
     {"Nome TEXT(64) COLLATE NOCASE NOT NULL", "Connessione TEXT(255) COLLATE NOCASE"},
     {"primaria:Nome:UNIQUE"}},
    {DbSchema::Operativo, "LayOutCol", colonneLayOutCol(), {"primaria:LcChiave:UNIQUE"}},
    {DbSchema::Operativo, "Colori", {"ColInd INTEGER", "ColRgb INTEGER"}, {"primaria:ColInd:UNIQUE"}},
});
} // namespace
