// Columns read and written by the exchange-rate screen: the rates and the order of the managed
// currencies.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabCambi",
     {testo("CmbMoneta", 3), QStringLiteral("CmbData INTEGER NOT NULL"), QStringLiteral("CmbValore DOUBLE")},
     {"primaria:CmbMoneta,CmbData:UNIQUE"}},
    {DbSchema::Operativo, "TabNazioni",
     {testo("Codice", 3), testo("Descrizione", 17), testo("TipoNaz", 1), QStringLiteral("GesCmb INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE"}},
});
} // namespace
