#pragma once
// Client groups: the membership table Squadre (one row per client) and the group number that
// each member also carries, as text, in Clienti.CliRagsocEstesa. Every change runs in one
// transaction of the workspace and is rolled back whole on the first failure.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Field widths of the rows of the group screen's lists.
inline constexpr int kGruppoLargNome = 22;
inline constexpr int kGruppoLargLocalita = 20;
inline constexpr int kGruppoLargIndirizzo = 23;
inline constexpr int kGruppoLargCodice = 6;

// A row of the client list: name 22, blank, place 20, blank, address 23, blank, code
// right-aligned in 6. A code wider than 6 digits is shown whole (the row is then longer);
// the code itself travels with the row.
QString RigaClienteGruppo(const QString& ragsoc, const QString& localita, const QString& indirizzo, qint32 codice);
// A row of the member list: the client row, a blank and the group number in 6.
QString RigaMembroGruppo(const QString& ragsoc, const QString& localita, const QString& indirizzo, qint32 codice,
                         int gruppo);

struct VoceGruppo {
    qint32 codice = 0;
    QString riga;
};

// Every client, closed ones included, ordered by name.
QList<VoceGruppo> ElencoClientiGruppo(EsitoDb* esito = nullptr);
// The members of the group in the order of the table; a member without a Clienti row shows
// "*** CODICE INESISTENTE ***" cut to the name field.
QList<VoceGruppo> MembriGruppo(int gruppo, EsitoDb* esito = nullptr);

// The client's Squadre group; -1 when it has no row.
int GruppoDelCliente(qint32 cliente, EsitoDb* esito = nullptr);
// The number the group screen works on: the client's group, else the highest group + 1.
int NumeroGruppoSchermata(qint32 cliente, EsitoDb* esito = nullptr);
// Rows of the group.
int MembriDelGruppo(int gruppo);

// Writes the group number into the client's CliRagsocEstesa (one blank for group 0).
EsitoDb ScriviGruppoCliente(qint32 cliente, int gruppo);
// When the group has exactly one row left: that member's CliRagsocEstesa blank and the row
// deleted. Nothing for a group with more members or none.
EsitoDb SciogliGruppo(int gruppo);
// Deletes the client's Squadre row, blanks its group and dissolves the group it left when
// one member remains. Nothing for a client in no group.
EsitoDb TogliDalGruppo(qint32 cliente);

enum class EsitoGruppo { Fatto, Annullato, Errore };

// Puts the chosen client into the group of the screen's client, asking first when the chosen
// client belongs to a group ("CLIENTE GIA' CON LA SQUADRA (n)..."); the screen's client gets
// its row of the group too. The former group of the chosen client is dissolved when one
// member is left. A failure is shown and rolled back.
EsitoGruppo AssociaAlGruppo(qint32 scelto, qint32 clienteSchermata, int gruppo);
// Removes a member after the question "CONFERMI IL DISABBINAMENTO DEL CLIENTE n?".
EsitoGruppo DisabbinaDalGruppo(qint32 membro);
