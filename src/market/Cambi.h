#pragma once
// The rates of the managed currencies at one date (TabCambi) as the exchange-rate screen lists
// and stores them, and the order of those currencies (TabNazioni.GesCmb).

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Hand-over to the exchange-rate screen: 1 euro-area currencies at 01/01/1999, 2 the other
// currencies at gDataIndice, 3 the currency picker at gDataIndice.
inline int gModoCambi = 0;
// The date the market screens show (day number); the exchange-rate screen starts on it.
inline int gDataIndice = 0;

// The fixed date of the euro-area rates.
int DataCambiEuro();

// The rate format of the screen.
inline const QString kFormatoCambio = QStringLiteral("#,##0.000000");

struct RigaCambio {
    QString codice;
    QString descrizione;
    QString rapporto;  // the rate as text: formatted, "0", or as typed
    QString stato;     // " " stored for exactly the date, "N" carried from earlier or missing
    bool riportato() const { return stato == QLatin1String("N"); }
};

// The managed currencies of the mode (GesCmb above 0; TipoNaz S in mode 1, N in mode 2), in
// GesCmb order, with blank rates.
QVector<RigaCambio> CaricaValute(int modo, EsitoDb* esito = nullptr);
// Fills the rate and state of every row for the date: the latest rate on or before it.
EsitoDb RiempiCambi(QVector<RigaCambio>& righe, int data);
// Stores every row for the date in one transaction: a rate above 0 is written, 0 or below
// deletes that date's row. A rate that is not a number fails the whole store (rolled back) and
// names the currency.
EsitoDb SalvaCambi(const QVector<RigaCambio>& righe, int data);
// Moves the row da to the place a (0-based), shifting the rows between by one.
void SpostaRiga(QVector<RigaCambio>& righe, int da, int a);
// GesCmb = 1, 2, 3 ... in the order of the codes, in one transaction; missing codes are skipped.
EsitoDb SalvaOrdineValute(const QStringList& codici);
