// The report-file reader: any text is read or refused with a reason, never a fault; a report
// it takes with body columns reads them from one of its own tables.
#include "Fuzz.h"
#include "platform/Profilo.h"
#include "platform/Report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n)
{
    DefReport def;
    QString errore;
    const bool letto = AnalizzaReport(DecodificaTesto(ByteFuzz(dati, n)), def, &errore);
    Pretendi(letto || !errore.isEmpty(), "a refused report says why");
    if (letto && !def.colonne.isEmpty())
        Pretendi(def.indiceTabella(def.tabellaCorpo) >= 0, "the body table is one of the report's tables", def.tabellaCorpo);
    return 0;
}
