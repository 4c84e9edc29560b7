#pragma once
// The writes of the working-set entry screen. A simulated movement lives only in the working
// table named by gTabTransitorio, under a code from 9,000,001 up; a real one is written to
// Movimenti and, when it counts for the valuation (dated on or before gDataA, or its product in
// gProdottiVitariv or gProdottiRete), into the working table under its real code. Each write is
// one transaction; the real delete takes the movement, the mandate left empty and the working
// row together.

#include "mandates/SalvaMovimento.h"
#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// MovTipo of a working row written by the screen: a new row, or one of type "X", is "X" ("I"
// for the copy of a real save); an opening balance "S" stays "S" on a simulated save; any other
// row becomes "V" ("M" for the copy of a real save).
QString TipoInTransitorio(bool copiaReale, bool nuova, const QString& tipoPrecedente);
// MovTipo of the Movimenti row of a real save: "I" for a new row or when the working row shown
// is "I", else "M".
QString TipoRealeDaTransitorio(bool nuova, const QString& tipoMostrato);

struct EsitoSalvaTransitorio {
    EsitoDb db;
    qint32 codice = 0;   // the code written
    bool nuovo = false;  // a row was added
};

// Writes the movement into the working table. m.codice is the movement the screen loaded (0 for
// a new one, which always takes a new code). Simulated: the row of that code updated, else a new
// row under NuovoCodiceTransitorio. With codiceReale: the row of the real code m.codice updated
// or added. Currencies: blank amount currency gValutaBase, blank index currency gCodEuro, index
// rate 0 stored as 1.
EsitoSalvaTransitorio SalvaInTransitorio(const MovimentoDaSalvare& m, bool codiceReale = false);

struct EsitoSalvaRealeTransitorio {
    EsitoDb db;                  // the write into Movimenti
    qint32 codice = 0;           // its code
    bool nuovo = false;          // a Movimenti row was added
    bool annullato = false;      // the same-day question was answered No: nothing written
    bool inTransitorio = false;  // the movement was copied into the working table
    EsitoDb dbTransitorio;       // that copy (its failure undoes the whole save)
};

// The real save. m.codice is the movement loaded (0 for a new one; a simulated code makes a new
// real movement from it and leaves the working set as it is); tipoMostrato the MovTipo of the
// working row shown. A new movement of a product in gProdottiVitariv on a mandate that already
// has one on that day needs confermaStessoGiorno (asked before the transaction). The client's
// category is cleared (m.cliente above 0) and the copy into the working set written in the same
// transaction: a failure of either (in db, the copy's also in dbTransitorio) leaves Movimenti as
// it was.
EsitoSalvaRealeTransitorio SalvaRealeDaTransitorio(const MovimentoDaSalvare& m, const QString& tipoMostrato,
                                                   const std::function<bool()>& confermaStessoGiorno);

// The working row of the code, or nothing.
std::optional<MovimentoSalvato> LeggiMovimentoTransitorio(qint32 codice);

// Deletes the working row of the code; one transaction.
EsitoDb EliminaDaTransitorio(qint32 codice);

// The real delete: the Movimenti row of a real code (asking about the mandate left empty, as
// EliminaMovimento does) and the working row of the code, one transaction.
EsitoEliminaMovimento EliminaRealeDaTransitorio(qint32 codice);
