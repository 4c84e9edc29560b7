// Columns read and written by the code tables and their picker, the client pickers and the
// places: the plain code tables (code first, description second), Localita, and the columns of
// Clienti that the name and fiscal-code searches read.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabProvincie", {testo("Codice", 2), testo("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabModalita", {testo("Codice", 2), testo("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabNazioni", {testo("Codice", 3), testo("Descrizione", 17)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "Localita",
     {testo("LocLocalita", 50), testo("LocCAP", 5), testo("LocRegione", 3), testo("LocProvincia", 2),
      testo("LocPrefisso", 5)},
     {"primaria:LocLocalita,LocCAP:UNIQUE"}},
    {DbSchema::Operativo, "Clienti",
     {QStringLiteral("CliCodice INTEGER NOT NULL"), testo("CliRagsoc", 35), testo("CliRagsocEstesa", 35),
      testo("CliIndirizzo", 35), testo("CliLocalita", 35), testo("CliProvincia", 3), testo("CliPartitaIva", 11),
      testo("CliCodiceFiscale", 16), testo("CliCategoria", 5), QStringLiteral("CliAbbinamento INTEGER")},
     {"primaria:CliCodice:UNIQUE"}},
});
} // namespace
