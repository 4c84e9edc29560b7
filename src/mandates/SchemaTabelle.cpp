// Tables of the targets that the personalisation keeps per client and per product, the
// pension-fund amounts and the fund paths (the mandates and movements: SchemaMovimenti.cpp).
#include "app/Schema.h"

namespace {

QStringList percentuali(const char* prefisso, const QStringList& nomi)
{
    QStringList r;
    for (const auto& n : nomi) r << QLatin1String(prefisso) + n + QStringLiteral(" DOUBLE");
    return r;
}

// The product targets; the work database's backup copy has the very same fields.
QStringList campiPerformance()
{
    return QStringList{CampoTesto("PfCodice", 10)}
         + percentuali("Pf", {"PrfMin", "PrfMax", "AlcMin", "AlcMax", "Rendim", "Varian", "VarInf", "VarSup"});
}

const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "PersPortafoglio",
     QStringList{"PpCliente INTEGER NOT NULL", CampoTesto("PpMandato", 15)}
         + percentuali("PpPerc", {"PrfMin", "PrfMax", "AlcMin", "AlcMax", "Rendim", "Varian", "VarInf", "VarSup"})
         + QStringList{"PpData INTEGER", "PpAdegua DOUBLE", CampoTesto("PpOut", 1)},
     {"primaria:PpCliente,PpMandato:UNIQUE"}},
    {DbSchema::Operativo, "Performance", campiPerformance(), {"primaria:PfCodice:UNIQUE"}},
    {DbSchema::Lavoro, "PerformanceBk", campiPerformance(), {"primaria:PfCodice:UNIQUE"}},
    {DbSchema::Operativo, "FondiPensione",
     QStringList{CampoTesto("FpMandato", 15)}
         + percentuali("FpImporto", {"1", "2", "3", "4", "5", "6", "7", "8"}),
     {"primaria:FpMandato:UNIQUE"}},
    {DbSchema::Operativo, "Percorsi", {CampoTesto("Codice", 20)}, {"primaria:Codice:UNIQUE"}},
}, true);
} // namespace
