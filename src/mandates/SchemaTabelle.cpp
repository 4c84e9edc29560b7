// Tables of the mandates and movements, and of the targets that the personalisation keeps per
// client and per product, the pension-fund amounts and the fund paths.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QStringList percentuali(const char* prefisso, const QStringList& nomi)
{
    QStringList r;
    for (const auto& n : nomi) r << QLatin1String(prefisso) + n + QStringLiteral(" DOUBLE");
    return r;
}

const bool registrate = RegistraTabelle({
    // ManMandato and ManProdotto first: a copy of a mandate is inserted by position.
    {DbSchema::Operativo, "Mandati",
     {CampoTesto("ManMandato", 15), CampoTesto("ManProdotto", 10), CampoTesto("ManPiano", 2), CampoTesto("ManTipo", 1),
      "ManScadenza INTEGER", "ManScadenzaImp DOUBLE", "ManRata INTEGER", "ManRataImp DOUBLE", "ManPeriodo INTEGER",
      "ManTipoPeriodo INTEGER", "ManStato INTEGER", CampoTesto("ManISIN", 12), "ManEmissioneDat INTEGER",
      "ManEmissioneImp DOUBLE", "ManAcquistoDat INTEGER", "ManAcquistoImp DOUBLE", "ManCedola DOUBLE",
      "ManCommissioni DOUBLE", "ManTassazione DOUBLE", CampoTesto("ManContraente", 35), CampoTesto("ManAssicurato", 35),
      "ManNote TEXT" + T, CampoTesto("ManSito", 60), CampoTesto("ManUId", 26),
      // Wide enough for the protected form of the password.
      CampoTesto("ManPassWd", 255), CampoTesto("ManFrazionamento", 1), CampoTesto("ManPercorso", 20), CampoTesto("ManDAS", 1)},
     {"primaria:ManMandato:UNIQUE", "PerProdotto:ManProdotto,ManMandato"}},
    {DbSchema::Operativo, "Cointestatari",
     {CampoTesto("CoMandato", 15), "CoCliente INTEGER NOT NULL", "CoIntestato INTEGER", CampoTesto("CoChiuso", 1)},
     {"ManCli:CoMandato,CoCliente:UNIQUE", "CliMan:CoCliente,CoMandato"}},
    {DbSchema::Operativo, "Movimenti",
     {"MovCodice INTEGER NOT NULL", CampoTesto("MovMandato", 15), CampoTesto("MovCausale", 3), "MovData INTEGER",
      "MovQuote DOUBLE", CampoTesto("MovMonetaImp", 3), "MovImportoMon DOUBLE", "MovSpese DOUBLE", "MovCommissioni DOUBLE",
      CampoTesto("MovMonetaInd", 3), "MovIndiceMon DOUBLE", "MovIndiceCmb DOUBLE", "MovImporto DOUBLE", "MovIndice DOUBLE",
      CampoTesto("MovTipo", 1)},
     {"primaria:MovCodice:UNIQUE", "PerMandato:MovMandato,MovData,MovCausale,MovCodice"}},
    {DbSchema::Operativo, "Cedole",
     {CampoTesto("CeMandato", 15), "CeData INTEGER", "CeImporto DOUBLE", "CeSpese DOUBLE", "CeCommissioni DOUBLE",
      "CeStato INTEGER", "CeMovPlus INTEGER", "CeMovPrel INTEGER"},
     {"PerMandato:CeMandato,CeData"}},
    {DbSchema::Operativo, "MandatiPac",
     {CampoTesto("PacMandato", 15), "PacIndice INTEGER NOT NULL", "PacTipo INTEGER", "PacRata DOUBLE", "PacPeriodo INTEGER",
      "PacTipoPer INTEGER", "PacData INTEGER"},
     {"primaria:PacMandato,PacIndice:UNIQUE", "PerTipo:PacTipo"}},
    {DbSchema::Operativo, "PersPortafoglio",
     QStringList{"PpCliente INTEGER NOT NULL", CampoTesto("PpMandato", 15)}
         + percentuali("PpPerc", {"PrfMin", "PrfMax", "AlcMin", "AlcMax", "Rendim", "Varian", "VarInf", "VarSup"})
         + QStringList{"PpData INTEGER", "PpAdegua DOUBLE", CampoTesto("PpOut", 1)},
     {"primaria:PpCliente,PpMandato:UNIQUE"}},
    {DbSchema::Operativo, "Performance",
     QStringList{CampoTesto("PfCodice", 10)}
         + percentuali("Pf", {"PrfMin", "PrfMax", "AlcMin", "AlcMax", "Rendim", "Varian", "VarInf", "VarSup"}),
     {"primaria:PfCodice:UNIQUE"}},
    {DbSchema::Operativo, "FondiPensione",
     QStringList{CampoTesto("FpMandato", 15)}
         + percentuali("FpImporto", {"1", "2", "3", "4", "5", "6", "7", "8"}),
     {"primaria:FpMandato:UNIQUE"}},
    {DbSchema::Operativo, "Percorsi", {CampoTesto("Codice", 20)}, {"primaria:Codice:UNIQUE"}},
}, true);
} // namespace
