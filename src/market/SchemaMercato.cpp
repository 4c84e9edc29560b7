/*
 * Returns an empty table list, so it contributes no definitions itself.
 */
#include "app/Schema.h"

QList<DefTabella> SchemaMercato()
{
    return {};
}
