// Columns read by the average cost per product, and the print tables it fills.
#include "app/Schema.h"

namespace {
// Runs while the program's globals are initialised; the constant exists only to make the call
// happen. The order against other source files' registrations is unspecified, so nothing here may
// count on it. Tables are listed with just some of their columns: TabProdotti has two here and
// many more in the product register's schema. Joined columns keep equal widths and NOCASE, so
// ManProdotto matches TabProdotti.Codice (10) and MovCausale matches TabCausali.Codice (3)
// whatever the case. ManCli allows one holder row per mandate and client; CliMan starts from the
// client instead.
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "Movimenti",
     {"MovCodice INTEGER NOT NULL", "MovMandato TEXT(15) COLLATE NOCASE", "MovData INTEGER", "MovCausale TEXT(3) COLLATE NOCASE", "MovImporto DOUBLE",
      "MovSpese DOUBLE", "MovCommissioni DOUBLE", "MovQuote DOUBLE"},
     {}},
    {DbSchema::Operativo, "Mandati", {"ManMandato TEXT(15) COLLATE NOCASE", "ManProdotto TEXT(10) COLLATE NOCASE"}, {}},
    {DbSchema::Operativo, "Cointestatari",
     {"CoMandato TEXT(15) COLLATE NOCASE", "CoCliente INTEGER NOT NULL", "CoIntestato INTEGER", "CoChiuso TEXT(1) COLLATE NOCASE"},
     {"ManCli:CoMandato,CoCliente:UNIQUE", "CliMan:CoCliente,CoMandato"}},
    {DbSchema::Operativo, "Clienti", {"CliCodice INTEGER NOT NULL", "CliRagsoc TEXT(35) COLLATE NOCASE"}, {}},
    {DbSchema::Operativo, "TabCausali",
     {"Codice TEXT(3) COLLATE NOCASE", "Segno TEXT(1) COLLATE NOCASE", "Tipo TEXT(1) COLLATE NOCASE"}, {}},
    {DbSchema::Operativo, "TabProdotti", {"Codice TEXT(10) COLLATE NOCASE", "Descrizione TEXT(30) COLLATE NOCASE"}, {}},
    {DbSchema::Lavoro, "PrtTesta",
     {"TCampo1 TEXT(255) COLLATE NOCASE", "TCampo2 TEXT(255) COLLATE NOCASE", "TCampo3 TEXT(255) COLLATE NOCASE", "TCampo4 TEXT(255) COLLATE NOCASE", "TCampo5 TEXT(255) COLLATE NOCASE",
      "TCampo6 TEXT(255) COLLATE NOCASE", "TCampo7 TEXT(255) COLLATE NOCASE"},
     {}},
    {DbSchema::Lavoro, "PrtCorpo",
     {"CCampo1 TEXT(255) COLLATE NOCASE", "CCampo2 TEXT(255) COLLATE NOCASE", "CCampo3 TEXT(255) COLLATE NOCASE", "CCampo4 TEXT(255) COLLATE NOCASE", "CCampo5 TEXT(255) COLLATE NOCASE",
      "CCampo6 TEXT(255) COLLATE NOCASE", "CNumero1 DOUBLE", "CNumero2 DOUBLE", "CNumero3 DOUBLE"},
     {}},
    {DbSchema::Lavoro, "PrtPiede", {"PCampo1 TEXT(255) COLLATE NOCASE"}, {}},
});
} // namespace
