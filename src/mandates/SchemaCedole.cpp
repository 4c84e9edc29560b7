// The work copy of one mandate's coupon schedule, which the characteristics screen shows and
// marks (the same fields as Cedole).
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle(
    {
        {DbSchema::Lavoro,
         "WCedole",
         {CampoTesto("CeMandato", 15), "CeData INTEGER", "CeImporto DOUBLE", "CeSpese DOUBLE", "CeCommissioni DOUBLE",
          "CeStato INTEGER", "CeMovPlus INTEGER", "CeMovPrel INTEGER"},
         {"PerData:CeData"}},
    },
    true);
} // namespace
