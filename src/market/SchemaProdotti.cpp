// Columns of the product register and of the tables its save, duplicate and delete touch.
#include "app/Schema.h"

namespace {
// The unique keys carry the register's rules: one split row per product and category, one code per
// export row number, and one Indici row per product and date, hence a single order row at
// 01/01/1900. TabProdExpo.Codice holds 4 characters against 10 in TabProdotti, so a five-character
// product code cannot have an export row. Movements, holders, PAC lines and coupons carry the
// mandate but no product, so a delete must reach them through Mandati before the mandates go;
// PerProdotto finds those mandates by product. Indici sits in another schema than the other
// tables, yet its order row belongs to the same save.
const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabProdotti",
     {CampoTesto("Codice", 10), CampoTesto("Descrizione", 30), CampoTesto("Categoria", 10), CampoTesto("Gruppo", 1), CampoTesto("Moneta", 3),
      CampoTesto("ISIN", 12), "Periodo INTEGER", "TipoPeriodo INTEGER", "AcqInvEff INTEGER", CampoTesto("BuoniCattivi", 1),
      "NoIndici INTEGER", "EmissioneDat INTEGER", "EmissioneImp DOUBLE", "AcquistoDat INTEGER", "AcquistoImp DOUBLE",
      "ScadenzaDat INTEGER", "ScadenzaImp DOUBLE", "Tasso DOUBLE", "Tassazione DOUBLE", "Perc1 DOUBLE", "Perc2 DOUBLE",
      "PercSpese DOUBLE"},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabMultiPartner", {CampoTesto("MpProdotto", 10), CampoTesto("MpCategoria", 10), "MpPercentuale DOUBLE"},
     {"primaria:MpProdotto,MpCategoria:UNIQUE"}},
    {DbSchema::Operativo, "TabProdExpo", {CampoTesto("Codice", 4), "Riga INTEGER NOT NULL", "Colonna INTEGER"},
     {"primaria:Riga:UNIQUE"}},
    {DbSchema::Operativo, "TabCategorie",
     {CampoTesto("Codice", 10), CampoTesto("Tipo", 1), "Colore INTEGER", CampoTesto("BuoniCattivi", 1)}, {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabGruppi", {CampoTesto("GrpCodice", 1), CampoTesto("GrpDescrizione", 30)},
     {"primaria:GrpCodice:UNIQUE"}},
    {DbSchema::Operativo, "TabNazioni", {CampoTesto("Codice", 3)}, {}},
    {DbSchema::Operativo, "Mandati", {CampoTesto("ManMandato", 15), CampoTesto("ManProdotto", 10)},
     {"primaria:ManMandato:UNIQUE", "PerProdotto:ManProdotto,ManMandato"}},
    {DbSchema::Operativo, "Cointestatari", {CampoTesto("CoMandato", 15), "CoCliente INTEGER NOT NULL"}, {}},
    {DbSchema::Operativo, "Movimenti", {"MovCodice INTEGER NOT NULL", CampoTesto("MovMandato", 15)}, {}},
    {DbSchema::Operativo, "MandatiPac", {CampoTesto("PacMandato", 15), "PacIndice INTEGER NOT NULL"}, {}},
    {DbSchema::Operativo, "Cedole", {CampoTesto("CeMandato", 15)}, {}},
    {DbSchema::Indici, "Indici",
     {CampoTesto("IndProdotto", 10), "IndData INTEGER", "IndValore DOUBLE", CampoTesto("IndMoneta", 3), "IndValoreMon DOUBLE"},
     {"primaria:IndProdotto,IndData:UNIQUE"}},
});
} // namespace
