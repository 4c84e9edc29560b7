// Tables of the client register and of the reference tables: clients and their groups,
// places, nations, provinces, payment modes, causals, PAC types, list-type sets and list
// layouts, and the client print table of the work database.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

// Columns of Clienti, in the order of the record gCliente (CliCodice first).
QStringList colonneClienti()
{
    return {
        QStringLiteral("CliCodice INTEGER NOT NULL"),
        testo("CliRagsoc", 35),
        testo("CliRagsocEstesa", 35),
        testo("CliIndirizzo", 35),
        testo("CliLocalita", 35),
        testo("CliCap", 5),
        testo("CliProvincia", 3),
        testo("CliNazione", 3),
        testo("CliPartitaIva", 11),
        testo("CliCodiceFiscale", 16),
        testo("CliCategoria", 5),
        testo("CliAgevolazione", 5),
        testo("CliSesso", 1),
        testo("CliTelefono", 14),
        testo("CliNatoA", 35),
        QStringLiteral("CliNatoIl INTEGER"),
        testo("CliDocumTipo", 1),
        testo("CliDocumento", 20),
        testo("CliDocRilascA", 35),
        testo("CliDocRilascIl", 10),
        testo("CliContoCo", 13),
        QStringLiteral("CliAbbinamento INTEGER"),
        testo("CliVisite", 13),
        QStringLiteral("CliUltimaVisita INTEGER"),
        testo("CliOraVisita", 5),
        testo("CliTelefono1", 15),
        testo("CliTelefono2", 15),
        testo("CliTelefono3", 15),
        QStringLiteral("CliNote TEXT") + T,
        QStringLiteral("CliEta INTEGER"),
        testo("CliRischio", 1),
        QStringLiteral("CliRischioData INTEGER"),
    };
}

const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "Clienti", colonneClienti(), {"primaria:CliCodice:UNIQUE"}},
    {DbSchema::Operativo, "ClientiNew", {"CliCodice INTEGER NOT NULL"}, {"primaria:CliCodice:UNIQUE"}},
    // Client codes of a further list of the suite; no Part reads more than the code.
    {DbSchema::Operativo, "ClientiMM", {"CliCodice INTEGER NOT NULL"}, {"primaria:CliCodice:UNIQUE"}},
    {DbSchema::Operativo, "Squadre", {"Squadra INTEGER", "Cliente INTEGER NOT NULL"},
     {"primaria:Cliente:UNIQUE", "PerSquadra:Squadra,Cliente"}},
    {DbSchema::Operativo, "Localita",
     {testo("LocLocalita", 50), testo("LocCAP", 5), testo("LocRegione", 3), testo("LocProvincia", 2),
      testo("LocPrefisso", 5)},
     {"primaria:LocLocalita,LocCAP:UNIQUE", "PerCap:LocCAP,LocLocalita"}},
    {DbSchema::Operativo, "TabNazioni",
     {testo("Codice", 3), testo("Descrizione", 17), testo("CodiceISO", 2), testo("CodiceISTAT", 3),
      testo("TipoNaz", 1), QStringLiteral("GesCmb INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    // Province codes: two letters are typed in every box that takes one.
    {DbSchema::Operativo, "TabProvincie", {testo("Codice", 2), testo("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    // Payment modes of mandates (Mandati.ManPiano, two characters).
    {DbSchema::Operativo, "TabModalita", {testo("Codice", 2), testo("Descrizione", 30)},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    // Codice as wide as Movimenti.MovCausale.
    {DbSchema::Operativo, "TabCausali",
     {testo("Codice", 3), testo("Descrizione", 40), testo("Segno", 1), testo("Liquidazione", 1), testo("Tipo", 1),
      QStringLiteral("Azione INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE", "secondaria:Descrizione"}},
    {DbSchema::Operativo, "TabTipiPac", {QStringLiteral("Codice INTEGER NOT NULL"), testo("Descrizione", 18)},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabTipoEC", {testo("Codice", 10), testo("Categoria", 10)},
     {"primaria:Codice,Categoria:UNIQUE"}},
    {DbSchema::Operativo, "Layout",
     {testo("LyElenco", 20), testo("LyNome", 30), testo("LyCampi", 52), QStringLiteral("Lycolfix INTEGER")},
     {"primaria:LyElenco,LyNome:UNIQUE"}},
    // The card and phone-list prints: the columns of Clienti in the same order.
    {DbSchema::Lavoro, "PrtClienti", colonneClienti(), {"PerNome:CliRagsoc,CliCodice"}},
}, true);
} // namespace
