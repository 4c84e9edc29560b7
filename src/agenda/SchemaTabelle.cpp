// Tables of the agenda: appointments, interventions and visits (visits database), and the
// visit pairings, appointment states and planning-list layouts (main database).
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

const bool registrate = RegistraTabelle({
    // ApData is a day number with the time of day as its fraction.
    {DbSchema::Visite, "Appuntamenti",
     {"ApCliente INTEGER NOT NULL", "ApData DOUBLE NOT NULL", testo("ApAzione", 5), testo("ApNote", 100),
      testo("ApStato", 1), testo("ApCausa", 50), testo("ApDelete", 1), "ApAllarm DOUBLE", "ApAnno INTEGER"},
     {"primaria:ApCliente,ApData,ApAzione:UNIQUE", "PerData:ApData"}},
    {DbSchema::Visite, "TabAzioni", {testo("TbaCodice", 5), testo("TbaDescrizione", 25), "TbaColore INTEGER"},
     {"primaria:TbaCodice:UNIQUE"}},
    {DbSchema::Visite, "Azioni", {"AzCliente INTEGER NOT NULL", testo("AzCodice", 5), testo("AzDelete", 1)},
     {"primaria:AzCliente,AzCodice"}},
    {DbSchema::Visite, "WkAzioni", {testo("TbaCodice", 5), testo("TbaDescrizione", 25), "TbaColore INTEGER"}, {}},
    {DbSchema::Visite, "VisiteN",
     {"VsCliente INTEGER NOT NULL", "VsData INTEGER NOT NULL", "VsSaldo DOUBLE", "VsVersato DOUBLE",
      "VsPrelevato DOUBLE", "VsTrasferitoP DOUBLE", "VsTrasferitoN DOUBLE", "VsPercAss DOUBLE", "VsPercTir DOUBLE",
      "VsDataSaldo INTEGER", testo("VsTipoElenco", 255)},
     {"primaria:VsCliente,VsData:UNIQUE"}},
    {DbSchema::Operativo, "AbbVisite", {"Abbinamento INTEGER NOT NULL", "AbbCliente INTEGER NOT NULL"},
     {"primaria:AbbCliente:UNIQUE", "abbinati:Abbinamento"}},
    {DbSchema::Operativo, "tabStatiApp",
     {testo("Codice", 1), testo("Descrizione", 255), "Colore INTEGER", testo("Tipo", 1)}, {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabEspApp", {testo("Codice", 20), testo("Colonne", 255), testo("Quali", 4)},
     {"primaria:Codice:UNIQUE"}},
}, true);
} // namespace
