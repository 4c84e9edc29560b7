#pragma once
// The current mandate code ("" = none).

#include <QString>

inline QString gCodMandato;
