#pragma once
// The Italian places (table Localita of the main database: one row per place and postcode),
// the hand-over of a chosen place, the fixed region table, and the statements of the places
// picker GesLocalita and of the places editor AggLocalita.

#include "app/Recordset.h"
#include "platform/Database.h"

#include <QList>
#include <QString>

// In: the text a search starts from, or the place to insert. Out: the place taken or saved.
inline QString gLocLocalita;
inline QString gLocCap;
inline QString gLocProvincia;

struct RigaLocalita {
    QString localita, cap, regione, provincia, prefisso;
};

struct Regione {
    QString codice, nome;
};
// The twenty regions, in the order of the region box.
const QList<Regione>& Regioni();
// The region's name for its code, "" when the code is not in the table.
QString NomeRegione(const QString& codice);
// The region's code for its name, "" for the blank item or an unknown name.
QString CodiceRegione(const QString& nome);

inline constexpr int kMassimoLocalita = 99;

// Opens Localita as a table with the index "primaria"; a failure asks Retry/Cancel under the
// title "ERRORE IN APERTURA TABELLA LOCALITA'". False when the user cancelled.
bool ApriTabellaLocalita(Recordset& rs);
// The row under the current position of rs.
RigaLocalita RigaCorrente(const Recordset& rs);

// The places whose name begins with the text (typed %, _ and * are ordinary characters), in
// name order, at most `massimo`. ok false in esito when the query failed.
QList<RigaLocalita> LocalitaCheIniziano(const QString& testo, int massimo = kMassimoLocalita, EsitoDb* esito = nullptr);
// The key of a postcode as stored: a blank postcode is one blank.
QString ChiaveCap(const QString& cap);

// Seeks on "primaria": "=" the exact place and postcode, ">" the next key, "<" the previous
// one, ">=" the first key not below them. True when found (rs is on the row).
bool CercaLocalita(Recordset& rs, const QString& confronto, const QString& localita, const QString& cap);

// Rows of Localita; 0 when it cannot be read.
int ContaLocalita();
// The description of a province code into gCodTrovato/gDesTrovata ("" when missing).
void DescrizioneProvincia(const QString& codice);
// The postcode check: a non-blank postcode of fewer than 5 characters.
bool CapNonValido(const QString& cap);

// Saves the place: edits the row of its place and postcode, or adds it. Blank details are
// stored as one blank. One transaction, rolled back on failure.
EsitoDb SalvaLocalita(const RigaLocalita& riga);
// Deletes the row of the place and postcode, when there is one: the error number, 0 when
// the row is gone.
int EliminaLocalita(const QString& localita, const QString& cap);
