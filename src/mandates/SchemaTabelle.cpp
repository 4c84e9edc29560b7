// Tables of the mandates and movements, and of the targets that the personalisation keeps per
// client and per product, the pension-fund amounts and the fund paths.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

QStringList percentuali(const char* prefisso, const QStringList& nomi)
{
    QStringList r;
    for (const auto& n : nomi) r << QLatin1String(prefisso) + n + QStringLiteral(" DOUBLE");
    return r;
}

const bool registrate = RegistraTabelle({
    // ManMandato and ManProdotto first: a copy of a mandate is inserted by position.
    {DbSchema::Operativo, "Mandati",
     {testo("ManMandato", 15), testo("ManProdotto", 10), testo("ManPiano", 2), testo("ManTipo", 1),
      "ManScadenza INTEGER", "ManScadenzaImp DOUBLE", "ManRata INTEGER", "ManRataImp DOUBLE", "ManPeriodo INTEGER",
      "ManTipoPeriodo INTEGER", "ManStato INTEGER", testo("ManISIN", 12), "ManEmissioneDat INTEGER",
      "ManEmissioneImp DOUBLE", "ManAcquistoDat INTEGER", "ManAcquistoImp DOUBLE", "ManCedola DOUBLE",
      "ManCommissioni DOUBLE", "ManTassazione DOUBLE", testo("ManContraente", 35), testo("ManAssicurato", 35),
      "ManNote TEXT" + T, testo("ManSito", 60), testo("ManUId", 26),
      // Wide enough for the protected form of the password.
      testo("ManPassWd", 255), testo("ManFrazionamento", 1), testo("ManPercorso", 20), testo("ManDAS", 1)},
     {"primaria:ManMandato:UNIQUE", "PerProdotto:ManProdotto,ManMandato"}},
    {DbSchema::Operativo, "Cointestatari",
     {testo("CoMandato", 15), "CoCliente INTEGER NOT NULL", "CoIntestato INTEGER", testo("CoChiuso", 1)},
     {"ManCli:CoMandato,CoCliente:UNIQUE", "CliMan:CoCliente,CoMandato"}},
    {DbSchema::Operativo, "Movimenti",
     {"MovCodice INTEGER NOT NULL", testo("MovMandato", 15), testo("MovCausale", 3), "MovData INTEGER",
      "MovQuote DOUBLE", testo("MovMonetaImp", 3), "MovImportoMon DOUBLE", "MovSpese DOUBLE", "MovCommissioni DOUBLE",
      testo("MovMonetaInd", 3), "MovIndiceMon DOUBLE", "MovIndiceCmb DOUBLE", "MovImporto DOUBLE", "MovIndice DOUBLE",
      testo("MovTipo", 1)},
     {"primaria:MovCodice:UNIQUE", "PerMandato:MovMandato,MovData,MovCausale,MovCodice"}},
    {DbSchema::Operativo, "Cedole",
     {testo("CeMandato", 15), "CeData INTEGER", "CeImporto DOUBLE", "CeSpese DOUBLE", "CeCommissioni DOUBLE",
      "CeStato INTEGER", "CeMovPlus INTEGER", "CeMovPrel INTEGER"},
     {"PerMandato:CeMandato,CeData"}},
    {DbSchema::Operativo, "MandatiPac",
     {testo("PacMandato", 15), "PacIndice INTEGER NOT NULL", "PacTipo INTEGER", "PacRata DOUBLE", "PacPeriodo INTEGER",
      "PacTipoPer INTEGER", "PacData INTEGER"},
     {"primaria:PacMandato,PacIndice:UNIQUE", "PerTipo:PacTipo"}},
    {DbSchema::Operativo, "PersPortafoglio",
     QStringList{"PpCliente INTEGER NOT NULL", testo("PpMandato", 15)}
         + percentuali("PpPerc", {"PrfMin", "PrfMax", "AlcMin", "AlcMax", "Rendim", "Varian", "VarInf", "VarSup"})
         + QStringList{"PpData INTEGER", "PpAdegua DOUBLE", testo("PpOut", 1)},
     {"primaria:PpCliente,PpMandato:UNIQUE"}},
    {DbSchema::Operativo, "Performance",
     QStringList{testo("PfCodice", 10)}
         + percentuali("Pf", {"PrfMin", "PrfMax", "AlcMin", "AlcMax", "Rendim", "Varian", "VarInf", "VarSup"}),
     {"primaria:PfCodice:UNIQUE"}},
    {DbSchema::Operativo, "FondiPensione",
     QStringList{testo("FpMandato", 15)}
         + percentuali("FpImporto", {"1", "2", "3", "4", "5", "6", "7", "8"}),
     {"primaria:FpMandato:UNIQUE"}},
    {DbSchema::Operativo, "Percorsi", {testo("Codice", 20)}, {"primaria:Codice:UNIQUE"}},
}, true);
} // namespace
