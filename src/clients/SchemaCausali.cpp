// Columns read and written by the causal screen and the nations editor.
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabCausali",
     {CampoTesto("Codice", 3), CampoTesto("Descrizione", 40), CampoTesto("Segno", 1), CampoTesto("Liquidazione", 1), CampoTesto("Tipo", 1),
      QStringLiteral("Azione INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabNazioni",
     {CampoTesto("Codice", 3), CampoTesto("Descrizione", 17), CampoTesto("CodiceISO", 2), CampoTesto("CodiceISTAT", 3), CampoTesto("TipoNaz", 1),
      QStringLiteral("GesCmb INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE"}},
});
} // namespace
