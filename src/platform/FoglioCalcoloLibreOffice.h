#pragma once
// The spreadsheet program on Linux: LibreOffice Calc driven through UNO by our bridge program
// (tarsendo-foglio.py, started by Debian's python3 with an argument list, one JSON request per
// line). Each opened workbook has its own bridge and office process with a temporary profile:
// hidden work runs it headless and ends it with the work; the office of a workbook left to the
// user ends when the user closes it. A program without a display (the offscreen platform, as
// the tests run) has its offices started headless. A request during or after which the office
// died fails.

#include "platform/FoglioCalcolo.h"

#include <QList>

// The bridge program: beside the executable (or the folder given), or one or two folders above
// it; "" when missing.
QString PonteFoglioCalcolo(const QString& cartellaProgramma = QString());

// The installed backend (gApriCartellaFoglioCalcolo).
std::unique_ptr<CartellaFoglioCalcolo> ApriCartellaLibreOffice(const QString& percorso, bool nascosta,
                                                               QString* errore);

// An office a bridge of this program started: its launcher and office processes, and the pipe
// it answers on.
struct UfficioFoglioCalcolo {
    QList<qint64> processi;
    QString tubo;
};
// Every office started by this program, in order.
QList<UfficioFoglioCalcolo> UfficiFoglioCalcoloAvviati();
