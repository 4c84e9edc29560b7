#pragma once
// The command line of the program: "operator|mode|left|top|client", each field trimmed.
// The suite starts the program (and the situation screens a second copy of it) this way.

#include <QString>
#include <QtGlobal>

struct CampiRigaComando {
    QString operatore;          // upper case; "XXX" without any "|"
    int modoAvvio = 9;          // start mode; a value that does not fit is -1 (no such mode)
    int left = 0;               // window left in twips, 0 when absent or not a number
    int top = 0;                // window top in twips, the same rule
    qint32 cliente = 0;         // client code, 0 when none
    bool senzaParametri = true; // the line holds no "|"
};

// Splits the command line field by field.
CampiRigaComando LeggiRigaComando(const QString& riga);

// The number the text begins with (after leading blanks: sign, digits, "." and decimals, an
// exponent), as the old Val read it; 0 when the text does not begin with one.
double NumeroIniziale(const QString& testo);
