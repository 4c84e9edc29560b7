#pragma once
// The movement handed between the movement screens (0 = none).

#include <QtGlobal>

inline qint32 gCodMovimento = 0;
