#pragma once
// Shared state of the client situation that other subsystems read.

// Amounts gross (true) or net (false), as the Netto/Lordo choice of the valuation screens last
// set it; false until one of them has run.
inline bool gLordo = false;
