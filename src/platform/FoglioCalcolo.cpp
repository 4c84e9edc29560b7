/*
 * Linear search for a trimmed name; a blank one gives 0, or -1 without sheets.
 */
#include "platform/FoglioCalcolo.h"

int CercaFoglio(const QStringList& fogli, const QString& nome)
{
    if (nome.trimmed().isEmpty()) return fogli.isEmpty() ? -1 : 0;
    for (int i = 0; i < fogli.size(); ++i)
        if (fogli[i].compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}
