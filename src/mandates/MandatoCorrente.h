#pragma once
// The current mandate code ("" = none) and the movement handed between the movement screens
// (0 = none, or a new movement).

#include <QString>
#include <QtGlobal>

inline QString gCodMandato;
inline qint32 gCodMovimento = 0;
// The payment modality (ManPiano) of the mandate the movement list hands to the working-set entry.
inline QString gPianoMandato;
