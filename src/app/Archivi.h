#pragma once
// The four databases of the program and their handles (all on the one workspace): opening at
// start-up, the attached tables of the work database, closing at exit, and the held
// recordsets that screens share.

#include "app/Recordset.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

inline QString gFileDbOperativo = QStringLiteral("DatiQZ.mdb");
inline QString gFileDbVisite = QStringLiteral("VisiteQZ.mdb");
inline QString gFileDbIndici = QStringLiteral("IndiciQZ.mdb");
inline QString gFileDbLavoro = QStringLiteral("WorkQZ.mdb");

inline QString gNomeDbOperativo;
inline QString gNomeDbVisite;
inline QString gNomeDbIndici;
inline QString gNomeDbLavoro;

// Aliases on the workspace: the work database is the main schema.
inline const Database gDbOperativo{QStringLiteral("dati")};
inline const Database gDbLavoro{QStringLiteral("main")};
inline const Database gDbVisite{QStringLiteral("visite")};
inline const Database gDbIndici{QStringLiteral("indici")};

inline bool gApertoDbOperativo = false;
inline bool gApertoDbLavoro = false;

// The workspace variables: all four designate the one default workspace (null once released).
inline Workspace* gWsOperativo = nullptr;
inline Workspace* gWsLavoro = nullptr;
inline Workspace* gWsVisite = nullptr;
inline Workspace* gWsIndici = nullptr;

// The table of the work database that lists its attached tables (name, ";DATABASE=" + path).
inline const QString kTabellaCollegamenti = QStringLiteral("MSysCollegamenti");

// The attached tables of the work database, in the order they are re-created: slots 1 to 45
// of the main database, 46 to 49 of the visits database, slot 50 empty; Indici comes after.
const QStringList& TabelleCollegateBase();
const QStringList& TabelleCollegateVisite();
inline int gNumTabelleCollegate = 50;

// Path of a database whose attachments DisconnettiTabelle deletes.
inline QString gDbDaScollegare;

// Where the opening writes its progress (the main window's label `aspetta`).
using EtichettaStato = std::function<void(const QString&)>;

// Opens the four databases, the Indici recordset and the attachments. Returns true when all
// of that succeeded; false when the user chose Cancel (everything is released then, and the
// caller ends the run).
bool ApriDatabase(const EtichettaStato& etichetta);
// After the work database failed to open: when it is missing or damaged, offers to make it
// again, empty, from the schema (the damaged file kept beside it, kSuffissoDanneggiato); true
// when it was made and the opening may start again.
bool OffriRicreaLavoro();
// The work database made again from the schema; the file there (and its journal) first renamed
// to copia when copia is given.
EsitoDb RicreaDatabaseLavoro(const QString& file, const QString& copia);
inline const QString kSuffissoDanneggiato = QStringLiteral(".danneggiato");
// False when the attachments are valid or were re-created; true after a failure it reported.
bool ConnettiTabelle(const EtichettaStato& etichetta);
// Releases everything (errors ignored).
void ChiudiDatabase();
// Creates TabProdExpo in the main database, which the caller found without it.
EsitoDb CreaTabellaProdExpo();
// Creates VisiteN in the main database when it does not exist there.
void CreaTabellaVisite();
// Deletes every attachment of the work database at gDbDaScollegare; reports the count when
// report > 0.
void DisconnettiTabelle(int report);

// How many attachments of the work database point to a file that exists.
int ContaCollegamentiValidi();

// ---- Held recordsets -------------------------------------------------------------------

inline Recordset gRsClienti;
inline bool gApertoClienti = false;
inline Recordset gRsMandati;
inline bool gApertoMandati = false;
inline Recordset gRsCointestatari;
inline bool gApertoCointestatari = false;
inline Recordset gRsMovimenti;
inline bool gApertoMovimenti = false;
inline Recordset gRsProdotti;
inline bool gApertoProdotti = false;
inline Recordset gRsSquadre;
inline bool gApertoSquadre = false;
inline Recordset gRsLayout;
inline bool gApertoLayout = false;
inline Recordset gRsColori;
inline bool gApertoColori = false;
inline Recordset gRsIndici;
inline bool gApertoIndici = false;
inline Recordset gRsAzioni;
inline Recordset gRsClientiNew;
inline bool gApertoClientiNew = false;
inline Recordset gRsColoriGrp;
inline bool gApertoColoriGrp = false;
inline Recordset gRsDistinte;
inline Recordset gRsDistinte04;
inline Recordset gRsArchivio;
inline bool gApertoArchivio = false;
inline Recordset gRsAppoggio;
inline bool gApertoAppoggio = false;
// The query that ApriSqlLavoro opens on the work database.
inline QString gSql;

// Each opens its recordset and sets its status; on failure it asks Retry/Cancel and opens
// again on Retry. The close routines do nothing on a closed recordset.
void ApriClienti();
void ChiudiClienti();
void ApriMandati();
void ChiudiMandati();
void ApriCointestatari();
void ChiudiCointestatari();
void ApriMovimenti();
void ChiudiMovimenti();
void ApriProdotti();
void ChiudiProdotti();
void ApriSquadre();
void ChiudiSquadre();
void ApriLayout();  // no dialog: a failure only leaves gApertoLayout false
void ChiudiLayout();
void ApriColori();
void ApriIndici();
bool ApriTabellaAzioni();
void ApriClientiNew();
void ChiudiClientiNew();
void ApriColoriGruppi();
void ApriDistinte();    // gNumErrore 0 open, 9 failed
void ApriDistinte04();  // the same
void ApriArchivio(const QString& tabella, const QString& etichetta);
void ApriSqlLavoro();
void ChiudiSqlLavoro();

// ---- Stored grid column widths (table LayOutCol) -------------------------------------------

// Stores the widths (twips, one per column) under the key; a width of 1 twip or less leaves
// its field as it was. Nothing is reported on failure.
void SalvaLarghezzeColonne(const QString& chiave, const QList<int>& larghezze);
// The stored widths of colonne columns under the key: 0 where nothing is to be applied.
QList<int> LarghezzeColonne(const QString& chiave, int colonne);
// Width fields of LayOutCol (the widest grid that uses it has 17 columns).
inline constexpr int kCampiLarghezza = 40;

