#pragma once
// The writes of the planning list on Appuntamenti (the state change is the agenda's,
// agenda/Agenda.h): the logical deletion of an appointment, the logical deletion of a periodic-visit template, and the save of the appointment
// panel (added or changed by its key, then the template it came from marked for the year, or the
// appointment it replaced removed), each in one transaction. An appointment is found by client,
// moment and reason; moments closer than half a second are the same moment, whoever computed
// them.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct ChiaveAppuntamento {
    qint32 cliente = 0;
    double data = 0;  // a moment; a template's is the first of its month in 1900
    QString azione;   // a blank reason is one blank
};

// Whether Appuntamenti can be read.
bool AppuntamentiDisponibili(EsitoDb* esito = nullptr);

// ApDelete "S" on the appointment of that key; righe 0 when there is none.
EsitoDb CancellaAppuntamento(const ChiaveAppuntamento& k);
// ApDelete "S" on the client's template of the month (1 to 12) with that reason; righe 0 when none.
EsitoDb CancellaAssistenza(qint32 cliente, int mese, const QString& azione);
// The cause (ApCausa) stored for the appointment of that key, trimmed; "" when none.
QString CausaAppuntamento(const ChiaveAppuntamento& k, EsitoDb* esito = nullptr);

// Where the panel's appointment came from.
enum class OrigineAppuntamento { Nuovo, Modello, Appuntamento };

struct SalvataggioAppuntamento {
    ChiaveAppuntamento chiave;  // the appointment as the panel gives it
    QString note, stato, causa;
    OrigineAppuntamento origine = OrigineAppuntamento::Nuovo;
    // Modello: the client, the month (1 to 12) and the reason of the periodic row; Appuntamento:
    // the key of the appointment the row showed.
    ChiaveAppuntamento riga;
    int mese = 0;
    int anno = 0;  // the last two digits of the appointment's year
};

struct EsitoSalvataggioAppuntamento {
    EsitoDb esito;
    bool aggiunto = false;  // no row had the key: one was added
};
// The whole save in one transaction: the appointment added or changed (note, state, cause, live,
// year mark 0); then the template of a periodic row, or the row's own appointment when its key
// did not change, takes the year mark; a row's appointment whose key changed is removed.
EsitoSalvataggioAppuntamento SalvaAppuntamentoElenco(const SalvataggioAppuntamento& s);
