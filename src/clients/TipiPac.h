#pragma once
// PAC types (table TabTipiPac of the main database) and the PAC lines of mandates that refer
// to them (MandatiPac.PacTipo).

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

// One row of TabTipiPac as the grid shows it; rowid 0 for a row not yet stored.
struct TipoPac {
    qint64 rowid = 0;
    QVariant codice;  // null while the code cell is empty
    QString descrizione;
};

inline constexpr int kLungDescrizionePac = 18;
inline constexpr int kLungCodicePac = 2;

// Every type, ordered by code. ok false when the table cannot be read.
QList<TipoPac> CaricaTipiPac(EsitoDb* esito = nullptr);

// Stores the row: an insert when rowid is 0 (rowid then takes the new row's id), else an
// update. The description is cut to 18 characters; a blank code is stored as null.
EsitoDb SalvaTipoPac(TipoPac& tipo);
EsitoDb EliminaTipoPac(qint64 rowid);

// How many PAC lines of every mandate use the type.
int ContaPacDelTipo(int codice);
// Deletes every PAC line of the type, in one statement.
EsitoDb EliminaPacDelTipo(int codice);
// Deletes the type's PAC lines and the type in one transaction: a refused deletion of the
// type leaves its lines in place.
EsitoDb EliminaTipoPacConPrelievi(qint64 rowid, int codice);

// The question asked before a type in use is deleted.
QString DomandaTipoUtilizzato(const QString& descrizione);
