// Tables of the list-type category sets, the list layouts and the PAC types (and the columns
// of neighbouring tables that these screens read or delete by).
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabTipoEC",
     {"Codice TEXT(10) COLLATE NOCASE", "Categoria TEXT(10) COLLATE NOCASE"},
     {"primaria:Codice,Categoria:UNIQUE"}},
    {DbSchema::Operativo, "TabCategorie",
     {"Codice TEXT(10) COLLATE NOCASE", "Tipo TEXT(1) COLLATE NOCASE", "Totale TEXT(1) COLLATE NOCASE",
      "BuoniCattivi TEXT(1) COLLATE NOCASE"},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "Layout",
     {"LyElenco TEXT(20) COLLATE NOCASE", "LyNome TEXT(30) COLLATE NOCASE", "LyCampi TEXT(52) COLLATE NOCASE",
      "Lycolfix INTEGER"},
     {"primaria:LyElenco,LyNome:UNIQUE"}},
    {DbSchema::Operativo, "TabTipiPac", {"Codice INTEGER NOT NULL", "Descrizione TEXT(18) COLLATE NOCASE"},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "MandatiPac", {"PacTipo INTEGER"}, {"PerTipo:PacTipo"}},
});
} // namespace
