/*
 * Returns an empty list: no table is declared through this function.
 */
#include "app/Schema.h"

QList<DefTabella> SchemaClienti()
{
    return {};
}
