#pragma once
// Nations of the main database (TabNazioni): the code is also the currency's code. Reading in
// code order with the steps of the nations editor, the exchange-rate place rule, save and delete.

#include "platform/Database.h"

#include <QString>

#include <optional>

// The place given to a currency just marked as managed: it comes last until the exchange-rate
// screen numbers the currencies again from 1.
inline constexpr int kPostoCambioNuovo = 999;

struct Nazione {
    QString codice;
    QString descrizione;  // trimmed
    QString codiceIso;    // one blank when missing
    QString codiceIstat;  // one blank when missing
    QString tipoNaz;      // as stored, one blank when missing
    int gesCmb = 0;       // 0 when missing
};

// The nation of exactly this code (without regard to case).
std::optional<Nazione> LeggiNazione(const QString& codice, EsitoDb* esito = nullptr);
// The first nation whose code is not below the text, in code order.
std::optional<Nazione> PrimaNazioneDa(const QString& testo, EsitoDb* esito = nullptr);
// The first nation after the code, or the last before it.
std::optional<Nazione> NazioneDopo(const QString& codice, EsitoDb* esito = nullptr);
std::optional<Nazione> NazionePrima(const QString& codice, EsitoDb* esito = nullptr);
int ContaNazioni();

// GesCmb to store for the exchange-rate box: the shown nation's place when this is that nation
// and its place is above 0, else 999, for S (any case); 0 for anything else.
int PostoCambioDaSalvare(const QString& boxCambi, const QString& codice, const QString& codiceMostrato,
                         int postoMostrato);

// Adds or changes the row of the code in one transaction; blank texts are stored as one blank.
EsitoDb SalvaNazione(const Nazione& n);
// Deletes the row of the code, when there is one; rows of other tables are left alone. The
// error number, 0 when the row is gone.
int EliminaNazione(const QString& codice);
