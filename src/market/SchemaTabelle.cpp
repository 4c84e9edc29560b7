// Tables of the products and of the market data: products with their categories, groups and
// splits, price indices, exchange rates, and the export tables of products and categories.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

const bool registrate = RegistraTabelle({
    // In the order in which a save writes them.
    {DbSchema::Operativo, "TabProdotti",
     {testo("Codice", 10), testo("Descrizione", 30), testo("Categoria", 10), testo("Gruppo", 1), testo("Moneta", 3),
      testo("ISIN", 12), "Periodo INTEGER", "TipoPeriodo INTEGER", "AcqInvEff INTEGER", testo("BuoniCattivi", 1),
      "NoIndici INTEGER", "EmissioneDat INTEGER", "EmissioneImp DOUBLE", "AcquistoDat INTEGER", "AcquistoImp DOUBLE",
      "ScadenzaDat INTEGER", "ScadenzaImp DOUBLE", "Tasso DOUBLE", "Tassazione DOUBLE", "Perc1 DOUBLE", "Perc2 DOUBLE",
      "PercSpese DOUBLE"},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabCategorie",
     {testo("Codice", 10), testo("Descrizione", 40), testo("Tipo", 1), testo("Totale", 1), "Colore INTEGER",
      testo("BuoniCattivi", 1)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabGruppi", {testo("GrpCodice", 1), testo("GrpDescrizione", 30)},
     {"primaria:GrpCodice:UNIQUE"}},
    {DbSchema::Operativo, "TabMultiPartner", {testo("MpProdotto", 10), testo("MpCategoria", 10), "MpPercentuale DOUBLE"},
     {"primaria:MpProdotto,MpCategoria:UNIQUE"}},
    {DbSchema::Indici, "Indici",
     {testo("IndProdotto", 10), "IndData INTEGER NOT NULL", "IndValore DOUBLE", testo("IndMoneta", 3),
      "IndValoreMon DOUBLE"},
     {"primaria:IndProdotto,IndData:UNIQUE", "perdata:IndData,IndProdotto"}},
    {DbSchema::Operativo, "TabCambi", {testo("CmbMoneta", 3), "CmbData INTEGER NOT NULL", "CmbValore DOUBLE"},
     {"primaria:CmbMoneta,CmbData:UNIQUE"}},
    {DbSchema::Operativo, "TabProdExpo", {testo("Codice", 4), "Riga INTEGER NOT NULL", "Colonna INTEGER"},
     {"primaria:Riga:UNIQUE"}},
    {DbSchema::Operativo, "TabCategExpo", {testo("Codice", 10), "Riga INTEGER NOT NULL"}, {"primaria:Riga:UNIQUE"}},
    // Colour of each product group (TabGruppi.GrpCodice) in the personalisation grids.
    {DbSchema::Operativo, "ColoriGrp", {testo("ColGruppo", 1), "ColRgb INTEGER"}, {"primaria:ColGruppo:UNIQUE"}},
    // Product codes of one fund house, and the causals left out of its flow series.
    {DbSchema::Operativo, "TabStanley", {testo("Codice", 10)}, {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabStanleyC", {testo("Codice", 3)}, {"primaria:Codice:UNIQUE"}},
    // Related products: kept for the suite; no screen of the program reads more than the pair.
    {DbSchema::Operativo, "RelProd", {testo("Codice", 10), testo("Correlato", 10)}, {"primaria:Codice,Correlato:UNIQUE"}},
}, true);
} // namespace
