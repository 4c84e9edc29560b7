// Columns that the client save, deletion and groups rely on (registrations merge with the
// full declarations of the client and mandate tables).
#include "app/Schema.h"

namespace {
// The leading blank separates it from the type: "CliRagsoc TEXT(35)" becomes "CliRagsoc TEXT(35)
// COLLATE NOCASE". It must stay above registrate, because objects of one file are initialised from
// top to bottom.
const QString T = QStringLiteral(" COLLATE NOCASE");

// The unique index on Squadre.Cliente allows a client one row at most, hence one Squadra. ApData
// is a DOUBLE because it holds a day number with a possible time, which CancellaVisiteMese turns
// into a month.
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "Clienti",
     {"CliCodice INTEGER NOT NULL", "CliRagsoc TEXT(35)" + T, "CliRagsocEstesa TEXT(35)" + T,
      "CliIndirizzo TEXT(35)" + T, "CliLocalita TEXT(35)" + T},
     {"primaria:CliCodice:UNIQUE"}},
    {DbSchema::Operativo, "ClientiNew", {"CliCodice INTEGER NOT NULL"}, {"primaria:CliCodice:UNIQUE"}},
    {DbSchema::Operativo, "Squadre", {"Squadra INTEGER", "Cliente INTEGER NOT NULL"}, {"primaria:Cliente:UNIQUE"}},
    {DbSchema::Operativo, "Cointestatari", {"CoMandato TEXT(15)" + T, "CoCliente INTEGER NOT NULL"},
     {"CliMan:CoCliente,CoMandato"}},
    {DbSchema::Operativo, "Mandati", {"ManMandato TEXT(15)" + T}, {}},
    {DbSchema::Operativo, "Movimenti", {"MovMandato TEXT(15)" + T}, {}},
    {DbSchema::Operativo, "MandatiPac", {"PacMandato TEXT(15)" + T}, {}},
    {DbSchema::Operativo, "Cedole", {"CeMandato TEXT(15)" + T}, {}},
    {DbSchema::Visite, "Appuntamenti",
     {"ApCliente INTEGER", "ApData DOUBLE", "ApAzione TEXT(5)" + T, "ApDelete TEXT(1)" + T}, {}},
});
} // namespace
