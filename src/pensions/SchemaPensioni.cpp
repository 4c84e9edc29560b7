// The pension-fund data of the main database: the annuity and capital amounts that the advisor
// types for each pension-fund mandate.
#include "app/Schema.h"

namespace {

QStringList colonne()
{
    QStringList c{CampoTesto("FpMandato", 15)};
    for (int i = 1; i <= 8; ++i) c << QStringLiteral("FpImporto%1 DOUBLE DEFAULT 0").arg(i);
    return c;
}

const bool registrate =
    RegistraTabelle({{DbSchema::Operativo, "FondiPensione", colonne(), {"primaria:FpMandato:UNIQUE"}}}, true);
} // namespace
