#pragma once
// Taking a mandate away: the deletion of a mandate held by one client with everything that
// hangs on it, the detachment of one holder from a joint mandate, and the optional deletion of
// the mandate's product.

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// The number of holder rows of the mandate (0 on a failed read).
int ContaIntestatari(const QString& mandato);
// 1 when Movimenti holds a movement of the mandate, 0 when not or when the read fails.
int MandatoConMovimenti(const QString& mandato);

struct EsitoEliminaMandato {
    EsitoDb esito;
    QString prodotto; // ManProdotto of the deleted row, trimmed; "" when none or no row
};
// Deletes, in one transaction, the holder's row, the mandate row, its movements, PAC lines and
// coupons; a failure leaves every row in place.
EsitoEliminaMandato EliminaMandato(const QString& mandato, qint32 cliente);

// The mandates that still name the product.
int MandatiDelProdotto(const QString& prodotto, EsitoDb* esito = nullptr);
// Deletes the product's own row of TabProdotti (its indices and split rows stay).
EsitoDb EliminaProdottoDelMandato(const QString& prodotto);

// Deletes the holder's row of a joint mandate; the rest of the mandate stays.
EsitoDb DisabbinaCointestatario(const QString& mandato, qint32 cliente);
