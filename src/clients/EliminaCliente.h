#pragma once
// Deleting a client: the holder rows shown on CkDelCli with the movements of each mandate,
// and the deletion itself. The whole deletion is one transaction: the mandates that no other
// client holds go with their movements, PAC lines and coupons; of a mandate shared with other
// clients only this client's holder row goes; then the client's row, its ClientiNew row and
// its group membership (a group left with one member is dissolved).

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct MandatoDelCliente {
    QString mandato;
    int movimenti = 0;
    bool condiviso = false;  // other clients hold it too: it stays
};

// One entry per holder row of the client, sorted by the list entry's text; empty on a read
// error, which comes back in esito.
QList<MandatoDelCliente> MandatiDelCliente(qint32 cliente, EsitoDb* esito = nullptr);
// The entry of the list: the mandate code, " = " and the movements (nothing when 0).
QString VoceMandatoCliente(const MandatoDelCliente& m);

// The steps of the deletion; a failure names the one it stopped at.
enum class PassoEliminazione { Nessuno, Movimenti, Mandati, Cointestatari, Cliente, Gruppo };

struct EsitoEliminazione {
    EsitoDb db;
    PassoEliminazione passo = PassoEliminazione::Nessuno;
    explicit operator bool() const { return db.ok; }
};

// Deletes the client in one transaction, rolled back whole on the first failure.
EsitoEliminazione EliminaCliente(qint32 cliente);
// The message of a failed step: its text, a line feed, the error number, ": " and the text.
QString MessaggioErroreEliminazione(const EsitoEliminazione& e);
// Shows the failure ("ERRORE CANCELLAZIONE", critical icon).
void MostraErroreEliminazione(const EsitoEliminazione& e);
