// Tables of the client register and of the reference tables: clients and their groups,
// places, nations, provinces, payment modes, causals, PAC types, list-type sets and list
// layouts, and the client print table of the work database.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

// Columns of Clienti, in the order of the record gCliente (CliCodice first).
QStringList colonneClienti()
{
    return {
        QStringLiteral("CliCodice INTEGER NOT NULL"),
        CampoTesto("CliRagsoc", 35),
        CampoTesto("CliRagsocEstesa", 35),
        CampoTesto("CliIndirizzo", 35),
        CampoTesto("CliLocalita", 35),
        CampoTesto("CliCap", 5),
        CampoTesto("CliProvincia", 3),
        CampoTesto("CliNazione", 3),
        CampoTesto("CliPartitaIva", 11),
        CampoTesto("CliCodiceFiscale", 16),
        CampoTesto("CliCategoria", 5),
        CampoTesto("CliAgevolazione", 5),
        CampoTesto("CliSesso", 1),
        CampoTesto("CliTelefono", 14),
        CampoTesto("CliNatoA", 35),
        QStringLiteral("CliNatoIl INTEGER"),
        CampoTesto("CliDocumTipo", 1),
        CampoTesto("CliDocumento", 20),
        CampoTesto("CliDocRilascA", 35),
        CampoTesto("CliDocRilascIl", 10),
        CampoTesto("CliContoCo", 13),
        QStringLiteral("CliAbbinamento INTEGER"),
        CampoTesto("CliVisite", 13),
        QStringLiteral("CliUltimaVisita INTEGER"),
        CampoTesto("CliOraVisita", 5),
        CampoTesto("CliTelefono1", 15),
        CampoTesto("CliTelefono2", 15),
        CampoTesto("CliTelefono3", 15),
        QStringLiteral("CliNote TEXT") + T,
        QStringLiteral("CliEta INTEGER"),
        CampoTesto("CliRischio", 1),
        QStringLiteral("CliRischioData INTEGER"),
    };
}

const bool registrate = RegistraTabelle({
    // PerNome serves the name searches (a range on the name, without case as the column compares)
    // and the client search's ascending name order, so it ends as that search's sort indexes do.
    {DbSchema::Operativo, "Clienti", colonneClienti(),
     {"primaria:CliCodice:UNIQUE", "PerNome:CliRagsoc,CliCodice,CliCategoria"}},
    {DbSchema::Operativo, "ClientiNew", {"CliCodice INTEGER NOT NULL"}, {"primaria:CliCodice:UNIQUE"}},
    // Client codes of a further list of the suite; no Part reads more than the code.
    {DbSchema::Operativo, "ClientiMM", {"CliCodice INTEGER NOT NULL"}, {"primaria:CliCodice:UNIQUE"}},
    {DbSchema::Operativo, "Squadre", {"Squadra INTEGER", "Cliente INTEGER NOT NULL"},
     {"primaria:Cliente:UNIQUE", "PerSquadra:Squadra,Cliente"}},
    {DbSchema::Operativo, "Localita",
     {CampoTesto("LocLocalita", 50), CampoTesto("LocCAP", 5), CampoTesto("LocRegione", 3), CampoTesto("LocProvincia", 2),
      CampoTesto("LocPrefisso", 5)},
     {"primaria:LocLocalita,LocCAP:UNIQUE", "PerCap:LocCAP,LocLocalita"}},
    {DbSchema::Operativo, "TabNazioni",
     {CampoTesto("Codice", 3), CampoTesto("Descrizione", 17), CampoTesto("CodiceISO", 2), CampoTesto("CodiceISTAT", 3),
      CampoTesto("TipoNaz", 1), QStringLiteral("GesCmb INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    // Province codes: two letters are typed in every box that takes one.
    {DbSchema::Operativo, "TabProvincie", {CampoTesto("Codice", 2), CampoTesto("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    // Payment modes of mandates (Mandati.ManPiano, two characters).
    {DbSchema::Operativo, "TabModalita", {CampoTesto("Codice", 2), CampoTesto("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    // Codice as wide as Movimenti.MovCausale.
    {DbSchema::Operativo, "TabCausali",
     {CampoTesto("Codice", 3), CampoTesto("Descrizione", 40), CampoTesto("Segno", 1), CampoTesto("Liquidazione", 1), CampoTesto("Tipo", 1),
      QStringLiteral("Azione INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabTipiPac", {QStringLiteral("Codice INTEGER NOT NULL"), CampoTesto("Descrizione", 18)},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabTipoEC", {CampoTesto("Codice", 10), CampoTesto("Categoria", 10)},
     {"primaria:Codice,Categoria:UNIQUE"}},
    {DbSchema::Operativo, "Layout",
     {CampoTesto("LyElenco", 20), CampoTesto("LyNome", 30), CampoTesto("LyCampi", 52), QStringLiteral("Lycolfix INTEGER")},
     {"primaria:LyElenco,LyNome:UNIQUE"}},
    // The card and phone-list prints: the columns of Clienti in the same order.
    {DbSchema::Lavoro, "PrtClienti", colonneClienti(), {"PerNome:CliRagsoc,CliCodice"}},
}, true);
} // namespace
