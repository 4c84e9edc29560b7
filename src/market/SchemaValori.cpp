// Tables of the values of products and the rates of currencies: the price indices (indices
// database, shared by every operator) and the exchange rates (main database).
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Indici, "Indici",
     {"IndProdotto TEXT(10) COLLATE NOCASE", "IndData INTEGER", "IndValore DOUBLE", "IndMoneta TEXT(3) COLLATE NOCASE",
      "IndValoreMon DOUBLE"},
     {"primaria:IndProdotto,IndData:UNIQUE", "perdata:IndData,IndProdotto"}},
    {DbSchema::Operativo, "TabCambi",
     {"CmbMoneta TEXT(3) COLLATE NOCASE", "CmbData INTEGER", "CmbValore DOUBLE"},
     {"primaria:CmbMoneta,CmbData:UNIQUE"}},
});
} // namespace
