#pragma once
// The list of the pension funds' paths (table Percorsi of the main database), in name order:
// the look-ups of the path screen and its two writes. A mandate keeps a path by its name, so
// deleting a path leaves the mandates as they are.

#include "platform/Database.h"

#include <QString>

inline constexpr int kLungPercorso = 20;

// How many paths there are (0 when the table cannot be read; the failure in esito).
int ContaPercorsi(EsitoDb* esito = nullptr);
// The first path whose name is the text or comes after it, when it begins with the text;
// otherwise "".
QString PercorsoCheIniziaCon(const QString& testo);
// The path right after / right before the text in name order, "" at either end.
QString PercorsoSuccessivo(const QString& testo);
QString PercorsoPrecedente(const QString& testo);
bool EsistePercorso(const QString& nome);
// Adds the path when no path has that name (an existing one is left as it is).
EsitoDb AggiungiPercorso(const QString& nome);
// Deletes the path of that name, when there is one.
EsitoDb EliminaPercorso(const QString& nome);
