#pragma once
// The data a pension-fund mandate carries beside its movements: the path, the payment
// frequency, the fund's site with the client's user name there, whether a password is stored
// (never the password itself), the notes of the mandate and the eight annuity and capital
// amounts of FondiPensione. Read for the grid, the print and the fund panel; the panel's
// confirmation writes the notes and the amounts together.

#include "platform/Database.h"

#include <QString>

#include <array>

inline constexpr int kImportiFondo = 8;
// The labels of the four options, as the panel's columns name them; amounts 1 to 4 are the
// annuity, 5 to 8 the capital of the same options.
inline const std::array<QString, 4> kOpzioniFondo = {QStringLiteral("TOTALE"), QStringLiteral("1/3"),
                                                     QStringLiteral("1/2"), QStringLiteral("2/3")};

struct DatiFondoPensione {
    bool trovato = false;     // the mandate is in Mandati
    bool conImporti = false;  // FondiPensione has a row for it
    QString percorso, sito, userId;  // each one blank when null or blank; empty when not found
    bool password = false;           // a password is stored
    QString frazionamento;           // "3 MESI", or blank
    QString note;                    // one blank when none
    std::array<double, kImportiFondo> importi{};  // index 0 is amount 1
    EsitoDb esito;                   // the last read's failure, when every try failed
};

// "n GIORNI" / "n MESI" / "n ANNI" for type 1, 2, 3 ("n " for another type); blank unless both
// numbers are above 0.
QString TestoFrazionamento(int periodo, int tipoPeriodo);

// The fund data of the mandate (code trimmed). A failed read is tried again, up to tentativi
// failures in all; after the last the data read so far are returned with the failure.
DatiFondoPensione LeggiDatiFondo(const QString& mandato, int tentativi = 3);

// The amount as the panel's box shows it: a plain number in the regional notation.
QString TestoImportoFondo(double importo);

// The panel's confirmation: ManNote of the mandate and its FondiPensione row (added on the
// first confirm) with the eight boxes read as numbers (blank or letters give 0), in one
// transaction: a failure leaves both as they were.
EsitoDb SalvaDatiFondo(const QString& mandato, const QString& note, const std::array<QString, kImportiFondo>& testi);
