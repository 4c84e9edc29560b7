#pragma once
// Visit pairings: clients visited together share a number in AbbVisite (one row per client)
// and in their Clienti.CliAbbinamento. Every change writes both tables in one transaction.

#include "platform/Database.h"

#include <QList>
#include <QString>

// The pairing number of the client's AbbVisite row, or -1 when the client has none.
int AbbinamentoCliente(qint32 cliente, EsitoDb* esito = nullptr);
// The number a pairing screen of the client works with: the client's own when it has one above
// 0, otherwise the highest number present plus 1 (1 when there is none).
int NumeroAbbinamentoSchermata(qint32 cliente, EsitoDb* esito = nullptr);

// A client as the pairing lists show it; `esiste` false for a member without a Clienti row.
struct ClienteAbbinamento {
    qint32 codice = 0;
    bool esiste = true;
    QString ragsoc;
    QString indirizzo;
    QString localita;
    int abbinamento = 0;
};
// Every client, by place, address and name.
QList<ClienteAbbinamento> ClientiAbbinabili(EsitoDb* esito = nullptr);
// The members of a pairing in the order of the pairing index.
QList<ClienteAbbinamento> MembriAbbinamento(int numero, EsitoDb* esito = nullptr);

// The combo's item: name (22), address (23), place (20), code right-aligned in 6.
QString VoceClienteAbbinabile(const ClienteAbbinamento& c);
// The list's item: name (22), place (20), address (23), code right-aligned in 6, number (6).
QString VoceMembroAbbinamento(const ClienteAbbinamento& c);

// Puts the chosen client (when it is not the screen's client) into the pairing with the visit
// months and hour given, then the screen's client itself: AbbVisite rows and CliAbbinamento,
// all in one transaction.
EsitoDb AbbinaCliente(qint32 clienteSchermata, qint32 scelto, int numero, const QString& visite, const QString& ora);
// Takes the member out: its AbbVisite row goes and its CliAbbinamento becomes 0, in one
// transaction; righe 0 when it had no row.
EsitoDb DisabbinaCliente(qint32 membro);
