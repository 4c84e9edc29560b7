// Columns read and written by the exchange-rate screen: the rates and the order of the managed
// currencies.
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabCambi",
     {CampoTesto("CmbMoneta", 3), QStringLiteral("CmbData INTEGER NOT NULL"), QStringLiteral("CmbValore DOUBLE")},
     {"primaria:CmbMoneta,CmbData:UNIQUE"}},
    {DbSchema::Operativo, "TabNazioni",
     {CampoTesto("Codice", 3), CampoTesto("Descrizione", 17), CampoTesto("TipoNaz", 1), QStringLiteral("GesCmb INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE"}},
});
} // namespace
