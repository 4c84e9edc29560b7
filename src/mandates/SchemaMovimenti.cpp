// Mandates with their holders, movements, coupon schedules and PAC lines (main database), and
// the working movement tables of the work database. This subsystem owns them: its columns come
// first, in this order (a mandate copy is inserted by position, a working table is filled by
// copying whole movements).
#include "app/Schema.h"
#include "mandates/Transitorio.h"

namespace {

// The fields of Movimenti in order; every working movement table has the same.
QStringList colonneMovimenti()
{
    return {"MovCodice INTEGER NOT NULL", CampoTesto("MovMandato", 15), CampoTesto("MovCausale", 3), "MovData INTEGER",
            "MovQuote DOUBLE", CampoTesto("MovMonetaImp", 3), "MovImportoMon DOUBLE", "MovSpese DOUBLE",
            "MovCommissioni DOUBLE", CampoTesto("MovMonetaInd", 3), "MovIndiceMon DOUBLE", "MovIndiceCmb DOUBLE",
            "MovImporto DOUBLE", "MovIndice DOUBLE", CampoTesto("MovTipo", 1)};
}

QList<DefTabella> tabelle()
{
    QList<DefTabella> t{
        // ManMandato and ManProdotto first: a copy of a mandate is inserted by position.
        {DbSchema::Operativo, "Mandati",
         {CampoTesto("ManMandato", 15), CampoTesto("ManProdotto", 10), CampoTesto("ManPiano", 2), CampoTesto("ManTipo", 1),
          "ManScadenza INTEGER", "ManScadenzaImp DOUBLE", "ManRata INTEGER", "ManRataImp DOUBLE", "ManPeriodo INTEGER",
          "ManTipoPeriodo INTEGER", "ManStato INTEGER", CampoTesto("ManISIN", 12), "ManEmissioneDat INTEGER",
          "ManEmissioneImp DOUBLE", "ManAcquistoDat INTEGER", "ManAcquistoImp DOUBLE", "ManCedola DOUBLE",
          "ManCommissioni DOUBLE", "ManTassazione DOUBLE", CampoTesto("ManContraente", 35),
          CampoTesto("ManAssicurato", 35), "ManNote TEXT COLLATE NOCASE", CampoTesto("ManSito", 60),
          CampoTesto("ManUId", 26),
          // Wide enough for the sealed form of an 18-character password.
          CampoTesto("ManPassWd", 255), CampoTesto("ManFrazionamento", 1), CampoTesto("ManPercorso", 20),
          CampoTesto("ManDAS", 1)},
         {"primaria:ManMandato:UNIQUE", "PerProdotto:ManProdotto,ManMandato"}},
        // A pair (mandate, client) occurs once.
        {DbSchema::Operativo, "Cointestatari",
         {CampoTesto("CoMandato", 15), "CoCliente INTEGER NOT NULL", "CoIntestato INTEGER", CampoTesto("CoChiuso", 1)},
         {"ManCli:CoMandato,CoCliente:UNIQUE", "CliMan:CoCliente,CoMandato", "Intestato:CoIntestato,CoMandato"}},
        // The units last in the mandate index: the opening balances, which pass every movement of
        // a client before the start, read them from the index alone.
        {DbSchema::Operativo, "Movimenti", colonneMovimenti(),
         {"primaria:MovCodice:UNIQUE", "PerMandato:MovMandato,MovData,MovCausale,MovCodice,MovQuote"}},
        {DbSchema::Operativo, "Cedole",
         {CampoTesto("CeMandato", 15), "CeData INTEGER", "CeImporto DOUBLE", "CeSpese DOUBLE", "CeCommissioni DOUBLE",
          "CeStato INTEGER", "CeMovPlus INTEGER", "CeMovPrel INTEGER"},
         {"PerMandato:CeMandato,CeData"}},
        {DbSchema::Operativo, "MandatiPac",
         {CampoTesto("PacMandato", 15), "PacIndice INTEGER NOT NULL", "PacTipo INTEGER", "PacRata DOUBLE",
          "PacPeriodo INTEGER", "PacTipoPer INTEGER", "PacData INTEGER"},
         {"primaria:PacMandato,PacIndice:UNIQUE", "PerTipo:PacTipo"}},
    };
    // The unique code drops the movements that the holder join of a copy yields twice.
    for (const QString& nome : TabelleTransitorie())
        t.append({DbSchema::Lavoro, nome, colonneMovimenti(), {"primaria:MovCodice:UNIQUE"}});
    // The movements between two visits: a movement met by both holder statements is listed once.
    t.append({DbSchema::Lavoro, "MovCliInd", colonneMovimenti(), {"primaria:MovCodice:UNIQUE"}});
    return t;
}

const bool registrate = RegistraTabelle(tabelle(), true);
} // namespace
