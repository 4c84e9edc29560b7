// Tables of the products and of the market data: products with their categories, groups and
// splits, price indices, exchange rates, and the export tables of products and categories.
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    // In the order in which a save writes them.
    {DbSchema::Operativo, "TabProdotti",
     {CampoTesto("Codice", 10), CampoTesto("Descrizione", 30), CampoTesto("Categoria", 10), CampoTesto("Gruppo", 1), CampoTesto("Moneta", 3),
      CampoTesto("ISIN", 12), "Periodo INTEGER", "TipoPeriodo INTEGER", "AcqInvEff INTEGER", CampoTesto("BuoniCattivi", 1),
      "NoIndici INTEGER", "EmissioneDat INTEGER", "EmissioneImp DOUBLE", "AcquistoDat INTEGER", "AcquistoImp DOUBLE",
      "ScadenzaDat INTEGER", "ScadenzaImp DOUBLE", "Tasso DOUBLE", "Tassazione DOUBLE", "Perc1 DOUBLE", "Perc2 DOUBLE",
      "PercSpese DOUBLE"},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabCategorie",
     {CampoTesto("Codice", 10), CampoTesto("Descrizione", 40), CampoTesto("Tipo", 1), CampoTesto("Totale", 1), "Colore INTEGER",
      CampoTesto("BuoniCattivi", 1)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabGruppi", {CampoTesto("GrpCodice", 1), CampoTesto("GrpDescrizione", 30)},
     {"primaria:GrpCodice:UNIQUE"}},
    {DbSchema::Operativo, "TabMultiPartner", {CampoTesto("MpProdotto", 10), CampoTesto("MpCategoria", 10), "MpPercentuale DOUBLE"},
     {"primaria:MpProdotto,MpCategoria:UNIQUE"}},
    {DbSchema::Indici, "Indici",
     {CampoTesto("IndProdotto", 10), "IndData INTEGER NOT NULL", "IndValore DOUBLE", CampoTesto("IndMoneta", 3),
      "IndValoreMon DOUBLE"},
     {"primaria:IndProdotto,IndData:UNIQUE", "perdata:IndData,IndProdotto"}},
    {DbSchema::Operativo, "TabCambi", {CampoTesto("CmbMoneta", 3), "CmbData INTEGER NOT NULL", "CmbValore DOUBLE"},
     {"primaria:CmbMoneta,CmbData:UNIQUE"}},
    {DbSchema::Operativo, "TabProdExpo", {CampoTesto("Codice", 4), "Riga INTEGER NOT NULL", "Colonna INTEGER"},
     {"primaria:Riga:UNIQUE"}},
    {DbSchema::Operativo, "TabCategExpo", {CampoTesto("Codice", 10), "Riga INTEGER NOT NULL"}, {"primaria:Riga:UNIQUE"}},
    // Colour of each product group (TabGruppi.GrpCodice) in the personalisation grids.
    {DbSchema::Operativo, "ColoriGrp", {CampoTesto("ColGruppo", 1), "ColRgb INTEGER"}, {"primaria:ColGruppo:UNIQUE"}},
    // Product codes of one fund house, and the causals left out of its flow series.
    {DbSchema::Operativo, "TabStanley", {CampoTesto("Codice", 10)}, {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabStanleyC", {CampoTesto("Codice", 3)}, {"primaria:Codice:UNIQUE"}},
    // Related products: kept for the suite; no screen of the program reads more than the pair.
    {DbSchema::Operativo, "RelProd", {CampoTesto("Codice", 10), CampoTesto("Correlato", 10)}, {"primaria:Codice,Correlato:UNIQUE"}},
}, true);
} // namespace
