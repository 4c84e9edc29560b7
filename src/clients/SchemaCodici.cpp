// Columns read and written by the code tables and their picker, the client pickers and the
// places: the plain code tables (code first, description second), Localita, and the columns of
// Clienti that the name and fiscal-code searches read.
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabProvincie", {CampoTesto("Codice", 2), CampoTesto("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabModalita", {CampoTesto("Codice", 2), CampoTesto("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabNazioni", {CampoTesto("Codice", 3), CampoTesto("Descrizione", 17)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "Localita",
     {CampoTesto("LocLocalita", 50), CampoTesto("LocCAP", 5), CampoTesto("LocRegione", 3), CampoTesto("LocProvincia", 2),
      CampoTesto("LocPrefisso", 5)},
     {"primaria:LocLocalita,LocCAP:UNIQUE"}},
    {DbSchema::Operativo, "Clienti",
     {QStringLiteral("CliCodice INTEGER NOT NULL"), CampoTesto("CliRagsoc", 35), CampoTesto("CliRagsocEstesa", 35),
      CampoTesto("CliIndirizzo", 35), CampoTesto("CliLocalita", 35), CampoTesto("CliProvincia", 3), CampoTesto("CliPartitaIva", 11),
      CampoTesto("CliCodiceFiscale", 16), CampoTesto("CliCategoria", 5), QStringLiteral("CliAbbinamento INTEGER")},
     {"primaria:CliCodice:UNIQUE"}},
});
} // namespace
