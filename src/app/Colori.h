#pragma once
// The custom colours of the colour dialog, kept byte by byte in table Colori of the main
// database (ColInd 0 to 63, ColRgb one byte): colour k is rows 4k (red), 4k + 1 (green),
// 4k + 2 (blue) and 4k + 3 (always 0). The dialog itself is ScegliColore (app/ui/SceltaColore.h).

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

#include <array>

inline constexpr int kColoriPersonali = 16;
inline constexpr int kByteColoriPersonali = 4 * kColoriPersonali;

// The 16 custom colours as the 64 bytes of table Colori.
inline std::array<quint8, kByteColoriPersonali> gColoriPersonali{};

// Empties gColoriPersonali, opens Colori (ApriColori, with its Retry/Cancel dialog) and, when it
// is open, loads every row from ColInd 0 on. True when the table is open; it stays open for
// ScriviColoriPersonali and ChiudiColori.
bool LeggiColoriPersonali();
// Writes the 64 bytes into the open table, adding the rows that are missing, in one
// transaction. Does nothing when the table is not open.
EsitoDb ScriviColoriPersonali();
// Closes the held Colori recordset (nothing when it is not open).
void ChiudiColori();

// Custom colour k (0 to 15) of the buffer as an RGB value (red in the low byte); 0 outside.
quint32 ColorePersonale(int k);
void ImpostaColorePersonale(int k, quint32 rgb);

// The chosen colour as the callers read it: its decimal value after one leading blank.
QString TestoColore(quint32 rgb);

// The contrast ratio of a text of that colour (red in the low byte) on white, from 1 (white)
// to 21 (black), as the web's accessibility rules measure it; below 3 it is hard to read.
double ContrastoSuBianco(quint32 rgb);
inline constexpr double kContrastoMinimo = 3.0;
