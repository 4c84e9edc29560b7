/*
 * Supplies an empty table list and registers nothing in the schema.
 */
#include "app/Schema.h"

QList<DefTabella> SchemaApp()
{
    return {};
}
