#pragma once
// The spreadsheet program as the exports drive it: open an existing workbook, find its sheets,
// write and read cells, recalculate, show it to the user and close it (saving, not saving, or
// leaving the save to the user). The program installs the backend it has; tests install a
// recorded one. Rows and columns count from 1.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class CartellaFoglioCalcolo {
public:
    virtual ~CartellaFoglioCalcolo() = default;
    // The sheets' names in their order.
    virtual QStringList fogli() = 0;
    virtual bool scrivi(int foglio, int riga, int colonna, const QVariant& valore) = 0;
    // A number as a double, a text as a QString.
    virtual QVariant leggi(int foglio, int riga, int colonna) = 0;
    virtual bool ricalcola() = 0;
    virtual bool mostra() = 0;
    enum class Chiusura { Salva, NonSalvare, ChiediAllUtente };
    virtual bool chiudi(Chiusura modo) = 0;
    // The last failure's text.
    virtual QString errore() const = 0;
};

// Opens the workbook of the path; null with the reason when it cannot. A hidden workbook is
// worked on out of sight, read-only (never saved, so a copy open elsewhere does not stop it), and
// the program behind it ends with the work; otherwise it can be shown and left to the user.
using ApriCartellaFoglioCalcolo = std::function<std::unique_ptr<CartellaFoglioCalcolo>(
    const QString& percorso, bool nascosta, QString* errore)>;
inline ApriCartellaFoglioCalcolo gApriCartellaFoglioCalcolo;

// The sheet named (without regard to case, the first in order), the first sheet for a blank
// name; -1 when none matches. Sheets count from 0.
int CercaFoglio(const QStringList& fogli, const QString& nome);
