#pragma once
// The movements of one client between two visits: copied into the work table MovCliInd, which
// the list of the movements between two visits reads.

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// Empties MovCliInd and copies into it every movement dated from da to a (both included) of the
// mandates the client holds, then of those where a holder row is paired to the client; a
// movement met twice is copied once. One transaction: on a failure the table is left as it was.
EsitoDb RiempiMovCliInd(qint32 cliente, int da, int a);

// The list of MovCliInd for the grid, ordered by date: code, mandate, product description, date
// (dd/mm/yyyy),
// causal sign, amount in euro, unit value, units, causal description, expenses, commissions,
// amount's currency, amount in its currency, MovTipo. Movements whose mandate, product or causal
// is missing are not listed.
QString SqlElencoMovCliInd();
