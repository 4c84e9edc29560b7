/*
 * Supplies an empty table list: the mandate tables are registered through RegistraTabelle during
 * static initialisation.
 */
#include "app/Schema.h"

QList<DefTabella> SchemaMandati()
{
    return {};
}
