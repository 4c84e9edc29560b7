#pragma once
// The code tables of the main database (a code, its description, nothing else that the rest of
// the program reads): the one shared code-table recordset and its state, the look-up routines,
// the hand-over variables of the code-table picker GesTabel, and the statements of that screen.

#include "app/Recordset.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

// The open code table (state 1 or 9) or code query (state 2).
inline Recordset gRsTabellaCodici;
// 0 nothing open, 1 table open, 2 query open, 9 table open and the last look-up found nothing,
// 99 a picker's load could not open its table (the caller does not show it).
inline quint8 gStatoTabellaCodici = 0;
inline constexpr quint8 kTabellaChiusa = 0;
inline constexpr quint8 kTabellaAperta = 1;
inline constexpr quint8 kQueryAperta = 2;
inline constexpr quint8 kCodiceNonTrovato = 9;
inline constexpr quint8 kCaricamentoFallito = 99;

// The code table to open, search or pick from (set by the caller, from the program's own names).
inline QString gNomeTabella;
// The values bound to the "?" of gSql (app/Archivi.h) when state 2 opens it.
inline QVariantList gSqlValori;
// In: the picker's start code, or the code CodiceNonValido checks. Out: the chosen code.
inline QString gCodScelto;
// In: the start of a search by description ("" = by code). Out: the chosen description.
inline QString gDesScelta;
// The row found by the last look-up ("" when not found).
inline QString gCodTrovato;
inline QString gDesTrovata;
// Widths of the picker's columns: the sizes of the first two fields, at most 10 and 40.
inline int gLungCodice = 10;
inline int gLungDescrizione = 40;
// The long-list answer: 0 not asked yet, 6 list everything, 7 stop at 300 rows.
inline int gEstraiTutto = 0;

inline constexpr int kMassimoElencoCodici = 300;

// True for a code table of the program (the only names that ever reach a statement).
bool TabellaCodiciNota(const QString& nome);

// Opens gRsTabellaCodici: mode 1 the table gNomeTabella, mode 2 the query gSql. Nothing when
// the state already equals the mode. A failure asks Retry/Cancel; Cancel leaves state 0.
void ApriTabellaCodici(int modo);
// Looks the text up in gNomeTabella: mode 1 by exact code, mode 2 by description (equal on the
// first 17 characters). Sets gCodTrovato/gDesTrovata, or state 9 when nothing was found.
void CercaCodice(const QString& testo, int modo);
// True when the non-blank gCodScelto is not a code of gNomeTabella, or it is blank and
// required. Closes the table.
bool CodiceNonValido(bool obbligatorio);
// Closes whatever is open; the state becomes 0.
void ChiudiTabellaCodici();

// Reads the sizes of the open table's first two fields into gLungCodice/gLungDescrizione;
// the description field's own size (uncapped) is returned.
int LeggiLunghezzeCampi();

// The lines of the picker's list for a search box's text, by code or by description: the rows
// from the text up to the text followed by "zzz". Asks the long-list question at the 301st
// row (once, keeping the answer in gEstraiTutto). ok false when the query could not be opened.
struct ElencoCodici {
    bool ok = false;
    QStringList righe;
};
ElencoCodici ElencoTabellaCodici(const QString& testo, bool perDescrizione);
// One line of the list: code and description padded or cut to their widths, joined by " - ".
QString RigaElencoCodici(const QString& codice, const QString& descrizione, bool perDescrizione);

// Saves the code with its description in gNomeTabella: edits the row of that code, or adds
// it. Only the first two fields are written. Rolled back on failure.
EsitoDb SalvaCodiceTabella(const QString& codice, const QString& descrizione);
// Deletes the row of the code after the question "Elimino il codice ... ?"; nothing when the
// code is not there or the answer is No. Rolled back on failure.
EsitoDb EliminaCodiceTabella(const QString& codice);
