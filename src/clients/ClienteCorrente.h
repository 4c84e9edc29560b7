#pragma once
// The current client: its code (0 = none). The client record that goes with it is kept by the
// client table's module.

#include <QtGlobal>

inline qint32 gCodCliente = 0;
