// Columns of the product register and of the tables its save, duplicate and delete touch.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabProdotti",
     {testo("Codice", 10), testo("Descrizione", 30), testo("Categoria", 10), testo("Gruppo", 1), testo("Moneta", 3),
      testo("ISIN", 12), "Periodo INTEGER", "TipoPeriodo INTEGER", "AcqInvEff INTEGER", testo("BuoniCattivi", 1),
      "NoIndici INTEGER", "EmissioneDat INTEGER", "EmissioneImp DOUBLE", "AcquistoDat INTEGER", "AcquistoImp DOUBLE",
      "ScadenzaDat INTEGER", "ScadenzaImp DOUBLE", "Tasso DOUBLE", "Tassazione DOUBLE", "Perc1 DOUBLE", "Perc2 DOUBLE",
      "PercSpese DOUBLE"},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabMultiPartner", {testo("MpProdotto", 10), testo("MpCategoria", 10), "MpPercentuale DOUBLE"},
     {"primaria:MpProdotto,MpCategoria:UNIQUE"}},
    {DbSchema::Operativo, "TabProdExpo", {testo("Codice", 4), "Riga INTEGER NOT NULL", "Colonna INTEGER"},
     {"primaria:Riga:UNIQUE"}},
    {DbSchema::Operativo, "TabCategorie",
     {testo("Codice", 10), testo("Tipo", 1), "Colore INTEGER", testo("BuoniCattivi", 1)}, {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabGruppi", {testo("GrpCodice", 1), testo("GrpDescrizione", 30)},
     {"primaria:GrpCodice:UNIQUE"}},
    {DbSchema::Operativo, "TabNazioni", {testo("Codice", 3)}, {}},
    {DbSchema::Operativo, "Mandati", {testo("ManMandato", 15), testo("ManProdotto", 10)},
     {"primaria:ManMandato:UNIQUE", "PerProdotto:ManProdotto,ManMandato"}},
    {DbSchema::Operativo, "Cointestatari", {testo("CoMandato", 15), "CoCliente INTEGER NOT NULL"}, {}},
    {DbSchema::Operativo, "Movimenti", {"MovCodice INTEGER NOT NULL", testo("MovMandato", 15)}, {}},
    {DbSchema::Operativo, "MandatiPac", {testo("PacMandato", 15), "PacIndice INTEGER NOT NULL"}, {}},
    {DbSchema::Operativo, "Cedole", {testo("CeMandato", 15)}, {}},
    {DbSchema::Indici, "Indici",
     {testo("IndProdotto", 10), "IndData INTEGER", "IndValore DOUBLE", testo("IndMoneta", 3), "IndValoreMon DOUBLE"},
     {"primaria:IndProdotto,IndData:UNIQUE"}},
});
} // namespace
