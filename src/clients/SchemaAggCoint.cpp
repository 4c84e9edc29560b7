// Columns the quick holder update reads and writes.
#include "app/Schema.h"

namespace {
// The two indexes of Cointestatari serve opposite lookups: ManCli finds the clients of a mandate
// and CliMan the mandates of a client. ManCli is also unique, so a client can appear only once on
// each mandate.
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "Cointestatari",
     {"CoMandato TEXT(15) COLLATE NOCASE", "CoCliente INTEGER", "CoIntestato INTEGER", "CoChiuso TEXT(1) COLLATE NOCASE"},
     {"ManCli:CoMandato,CoCliente:UNIQUE", "CliMan:CoCliente,CoMandato"}},
    {DbSchema::Operativo, "Mandati", {"ManMandato TEXT(15) COLLATE NOCASE", "ManProdotto TEXT(10) COLLATE NOCASE"}, {}},
    {DbSchema::Operativo, "TabProdotti", {"Codice TEXT(10) COLLATE NOCASE", "Descrizione TEXT(30) COLLATE NOCASE"}, {}},
    {DbSchema::Operativo, "Clienti", {"CliCodice INTEGER", "CliCategoria TEXT(5) COLLATE NOCASE"}, {}},
});
} // namespace
