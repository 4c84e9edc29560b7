#pragma once
// The clients related to the situation's client: the members of its group (Squadre), the
// clients paired with it for visits (AbbVisite), the line each shows in the member list, and
// the group valued as one portfolio: every member's movements of the period copied into the one
// working table, then one valuation.

#include "platform/Database.h"
#include "situation/StatoSituazione.h"

#include <QString>
#include <QVector>

// Which relation a member list reads.
enum class RelazioneClienti { Gruppo, Abbinamento };

// The member codes of the group or pairing number, in the table's order (a bound number).
QVector<qint32> MembriClienti(RelazioneClienti relazione, qint32 numero, EsitoDb* esito = nullptr);

// The member list line: the code right-aligned in 6, a blank, the name in 30, a blank, the
// place in 22, a blank, the address in 22; a code missing from Clienti reads
// "*** CODICE INESISTENTE ***" with a blank place and address.
QString RigaMembroGruppo(qint32 codice);
inline const QString kCodiceInesistenteGruppo = QStringLiteral("*** CODICE INESISTENTE ***");

// The group's working copy: s.tabella emptied once, then each member's movements of the period.
// Without a period option (gPeriodo 0) the period starts at the earliest first movement of the
// members (today when none has one) and no opening rows are added; with one, each member whose
// first movement lies before the start gets its opening rows. One transaction; false (the
// message shown, the table as it was) when it failed or while saltaElaborazione is set; then
// each member's later movements, false (the message shown) at the first that failed. Leaves
// gCodCliente, s.cliente and s.clienteEstratto on the last member.
bool EstraiMovimentiGruppo(StatoSituazione& s, const QVector<qint32>& membri, int oggi);
