#pragma once
// The per-client setting's writes and lists without its window: the save of the targets shown
// in WkPersPortafoglio into PersPortafoglio, the cancel of a client's whole personalisation,
// the list of personalised clients and the body rows of the setting's print.

#include "app/Stampe.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Adds or updates, for the client, one PersPortafoglio row per row of WkPersPortafoglio, with
// PpData = oggi and PpOut one blank; rows of other keys stay. One transaction: a failure writes
// nothing. righe = rows written. A client 0 saves nothing.
EsitoDb SalvaPersonalizzazione(qint32 cliente, int oggi);

// Deletes every target row of the client, in one statement.
EsitoDb CancellaPersonalizzazione(qint32 cliente);

// A personalised client as the hidden list ListCli shows it.
struct ClienteElencoImpostazione {
    qint32 codice = 0;
    QString ragsoc, ragsocEstesa, indirizzo, localita;
};

// The clients holding at least one target row, by name (then code), each once.
QList<ClienteElencoImpostazione> LeggiClientiPersonalizzati(EsitoDb* esito = nullptr);

// A row of ListCli: the code right-aligned in 6 characters, "-", the name padded to 35, "-",
// the trimmed address, "-", the trimmed place, ">", the group number in 3 characters.
QString RigaElencoImpostazione(const ClienteElencoImpostazione& c);

// What a row of ListCli holds: the code (characters 1 to 6; 0 when not numeric), the name
// (8 to 42, trimmed) and the group number (the last 3, trimmed).
struct SceltaElencoImpostazione {
    qint32 codice = 0;
    bool numerico = false;
    QString ragsoc, gruppo;
};
SceltaElencoImpostazione LeggiRigaElencoImpostazione(const QString& riga);

// The body of the setting's print: every WkPersPortafoglio row ordered by group, product and
// key, as PrtCorpo rows (CCampo1 group, CCampo2 product, CCampo3 key, CCampo4 description,
// CNumero1 to CNumero10 the figures and bands).
EsitoDb RigheStampaImpostazione(QList<RigaStampa>& corpo);
