// Tables of the visits database that the current-client record reads and writes: the visits,
// the appointments (periodic-visit templates) and the interventions.
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    {DbSchema::Visite, "VisiteN",
     {"VsCliente INTEGER", "VsData INTEGER", "VsSaldo DOUBLE", "VsVersato DOUBLE", "VsPrelevato DOUBLE",
      "VsTrasferitoP DOUBLE", "VsTrasferitoN DOUBLE", "VsPercAss DOUBLE", "VsPercTir DOUBLE", "VsDataSaldo INTEGER",
      "VsTipoElenco TEXT(10) COLLATE NOCASE"},
     {"primaria:VsCliente,VsData:UNIQUE"}},
    {DbSchema::Visite, "Appuntamenti",
     {"ApCliente INTEGER", "ApData INTEGER", "ApAzione TEXT(5) COLLATE NOCASE", "ApDelete TEXT(1) COLLATE NOCASE"},
     {"PerCliente:ApCliente,ApData"}},
    {DbSchema::Visite, "Azioni",
     {"AzCliente INTEGER", "AzCodice TEXT(5) COLLATE NOCASE", "AzDelete TEXT(1) COLLATE NOCASE"}, {}},
    {DbSchema::Visite, "TabAzioni", {"TbaCodice TEXT(5) COLLATE NOCASE", "TbaDescrizione TEXT(40) COLLATE NOCASE"},
     {"primaria:TbaCodice:UNIQUE"}},
});
} // namespace
