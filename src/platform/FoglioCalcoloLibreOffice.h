#pragma once
// The spreadsheet program on Linux: LibreOffice Calc driven through UNO by our bridge program
// (tarsendo-foglio.py, started by Debian's python3 with an argument list, one JSON request per
// line). Each opened workbook has its own bridge and office process; hidden runs it headless.

#include "platform/FoglioCalcolo.h"

// The bridge program: beside the executable or one folder above it; "" when missing.
QString PonteFoglioCalcolo();

std::unique_ptr<CartellaFoglioCalcolo> ApriCartellaLibreOffice(const QString& percorso, QString* errore,
                                                               bool nascosto = false);
