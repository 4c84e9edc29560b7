// Tables of the agenda: appointments, interventions and visits (visits database), and the
// visit pairings, appointment states and planning-list layouts (main database).
#include "app/Schema.h"

namespace {
const bool registrate = RegistraTabelle({
    // ApData is a day number with the time of day as its fraction.
    {DbSchema::Visite, "Appuntamenti",
     {"ApCliente INTEGER NOT NULL", "ApData DOUBLE NOT NULL", CampoTesto("ApAzione", 5), CampoTesto("ApNote", 100),
      CampoTesto("ApStato", 1), CampoTesto("ApCausa", 50), CampoTesto("ApDelete", 1), "ApAllarm DOUBLE", "ApAnno INTEGER"},
     {"primaria:ApCliente,ApData,ApAzione:UNIQUE", "PerData:ApData"}},
    {DbSchema::Visite, "TabAzioni", {CampoTesto("TbaCodice", 5), CampoTesto("TbaDescrizione", 25), "TbaColore INTEGER"},
     {"primaria:TbaCodice:UNIQUE"}},
    {DbSchema::Visite, "Azioni", {"AzCliente INTEGER NOT NULL", CampoTesto("AzCodice", 5), CampoTesto("AzDelete", 1)},
     // Not unique: a row marked deleted stays beside a live row of the same code added later.
     {"primaria:AzCliente,AzCodice"}},
    {DbSchema::Visite, "WkAzioni", {CampoTesto("TbaCodice", 5), CampoTesto("TbaDescrizione", 25), "TbaColore INTEGER"}, {}},
    {DbSchema::Visite, "VisiteN",
     {"VsCliente INTEGER NOT NULL", "VsData INTEGER NOT NULL", "VsSaldo DOUBLE", "VsVersato DOUBLE",
      "VsPrelevato DOUBLE", "VsTrasferitoP DOUBLE", "VsTrasferitoN DOUBLE", "VsPercAss DOUBLE", "VsPercTir DOUBLE",
      "VsDataSaldo INTEGER", CampoTesto("VsTipoElenco", 255)},
     {"primaria:VsCliente,VsData:UNIQUE"}},
    // The visit record's copy of one client's visits while it works on them: VisiteN's layout.
    {DbSchema::Visite, "VisiteNBk",
     {"VsCliente INTEGER NOT NULL", "VsData INTEGER NOT NULL", "VsSaldo DOUBLE", "VsVersato DOUBLE",
      "VsPrelevato DOUBLE", "VsTrasferitoP DOUBLE", "VsTrasferitoN DOUBLE", "VsPercAss DOUBLE", "VsPercTir DOUBLE",
      "VsDataSaldo INTEGER", CampoTesto("VsTipoElenco", 255)},
     {"primaria:VsCliente,VsData:UNIQUE"}},
    {DbSchema::Operativo, "AbbVisite", {"Abbinamento INTEGER NOT NULL", "AbbCliente INTEGER NOT NULL"},
     {"primaria:AbbCliente:UNIQUE", "abbinati:Abbinamento"}},
    {DbSchema::Operativo, "tabStatiApp",
     {CampoTesto("Codice", 1), CampoTesto("Descrizione", 255), "Colore INTEGER", CampoTesto("Tipo", 1)}, {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabEspApp", {CampoTesto("Codice", 20), CampoTesto("Colonne", 255), CampoTesto("Quali", 4)},
     {"primaria:Codice:UNIQUE"}},
}, true);
} // namespace
