#pragma once
// Saving the client record (the screen runs the record's checks first), the client card's
// print table and the periodic visits of a month dropped from the client's visit months.

#include "clients/Clienti.h"
#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// What to do when a client not yet stored finds its code taken at the save (another copy of the
// program stored a client under it meanwhile): the next free code for a code the program gave,
// a refusal for a code the user typed.
enum class SeCodiceOccupato { Rifiuta, ProssimoLibero };

enum class StatoSalvataggio { Salvato, CodiceCambiato, CodiceOccupato, Errore };

struct EsitoSalvataggioCliente {
    StatoSalvataggio stato = StatoSalvataggio::Errore;
    qint32 codice = 0;  // the code the client was stored under
    EsitoDb db;
    explicit operator bool() const
    {
        return stato == StatoSalvataggio::Salvato || stato == StatoSalvataggio::CodiceCambiato;
    }
};

// Writes the record under the code in one transaction that also removes the code's ClientiNew
// row. With nuovo an existing row of that code is never overwritten (see SeCodiceOccupato).
// CliAbbinamento is not written (only the pairing screen writes it). Each outcome but a plain
// save is told in a message box; a failed write is rolled back.
EsitoSalvataggioCliente SalvaCliente(qint32 codice, const RecordCliente& c, bool nuovo,
                              SeCodiceOccupato occupato = SeCodiceOccupato::Rifiuta);

// Empties PrtClienti and copies the client's stored row into it (one transaction); false after
// the print-table message.
bool RiempiSchedaCliente(qint32 codice);

// Marks deleted ("S") the client's appointments with an intervention code dated in the month
// (1 to 12) of any year.
EsitoDb CancellaVisiteMese(qint32 cliente, int mese);
