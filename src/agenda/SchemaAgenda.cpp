/*
 * Hands back an empty list: the agenda's tables register themselves through RegistraTabelle.
 */
#include "app/Schema.h"

QList<DefTabella> SchemaAgenda()
{
    return {};
}
