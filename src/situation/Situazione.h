#pragma once
// Shared state of the client situation that other subsystems read.

#include <QString>

// Amounts gross (true) or net (false), as the Netto/Lordo choice of the valuation screens last
// set it; false until one of them has run.
inline bool gLordo = false;

// Net ("N") or gross (any other letter): the first letter of the Netto/Lordo choice of the
// client situation and the yearly return, which the rate over a period follows.
inline QString gNettoLordo = QStringLiteral("N");

// Closed mandates (no units left at the end of the period) are valued too when set.
inline bool gAncheChiusi = false;

// The member of the client's group or joint holders chosen on the situation screen (its name,
// blank when none); its code is gCodClienteSquadra.
inline QString gNomeClienteSquadra;
