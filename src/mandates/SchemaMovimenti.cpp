// Columns of mandates, holders, movements, PAC lines and coupons that the first-movement date,
// the client deletion and the product register read.
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "Cointestatari",
     {"CoMandato TEXT(9) COLLATE NOCASE", "CoCliente INTEGER", "CoIntestato INTEGER", "CoChiuso TEXT(1) COLLATE NOCASE"},
     {"ManCli:CoMandato,CoCliente:UNIQUE", "CliMan:CoCliente,CoMandato"}},
    {DbSchema::Operativo, "Mandati", {"ManMandato TEXT(9) COLLATE NOCASE", "ManProdotto TEXT(10) COLLATE NOCASE"},
     {"primaria:ManMandato:UNIQUE"}},
    {DbSchema::Operativo, "Movimenti",
     {"MovCodice INTEGER", "MovMandato TEXT(9) COLLATE NOCASE", "MovData INTEGER", "MovCausale TEXT(3) COLLATE NOCASE", "MovImporto DOUBLE",
      "MovSpese DOUBLE", "MovCommissioni DOUBLE", "MovQuote DOUBLE"},
     {"PerMandato:MovMandato,MovData"}},
    {DbSchema::Operativo, "MandatiPac", {"PacMandato TEXT(9) COLLATE NOCASE", "PacTipo INTEGER"}, {}},
    {DbSchema::Operativo, "Cedole", {"CeMandato TEXT(9) COLLATE NOCASE"}, {}},
    // The product's category decides the list-type restriction.
    {DbSchema::Operativo, "TabProdotti", {"Codice TEXT(10) COLLATE NOCASE", "Categoria TEXT(10) COLLATE NOCASE"},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabTipoEC", {"Codice TEXT(10) COLLATE NOCASE", "Categoria TEXT(10) COLLATE NOCASE"}, {}},
});
} // namespace
