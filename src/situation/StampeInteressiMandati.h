#pragma once
// Two prints of the computed situation that need no print panel: the average interest (the
// situation's gain spread evenly over the period's days, one row per stretch between movements
// that change the capital) and the list of the situation's mandates for a report the user picks
// (work table Liquidazioni).

#include "platform/Database.h"
#include "situation/GrigliaSituazione.h"
#include "situation/StatoSituazione.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One movement of the working table as the average interest reads it.
struct MovimentoInteressiMedi {
    int data = 0;
    double importo = 0; // in the base currency, rounded to 2 decimals
    QString segno;      // the causal's sign
    QString tipo;       // the causal's type letter
};

// One stretch of the print: it opens with a movement and runs to the next one or to the end.
struct TrattoInteressiMedi {
    int data = 0;           // the movement that opens the stretch
    QVariant uscita;        // its amount when its sign is "-", 0 for "+", Null for another sign
    QVariant entrata;       // its amount when its sign is "+", 0 for "-", Null for another sign
    double capitale = 0;    // the capital after it
    int giorni = 0;         // both ends counted
    double quota = 0;       // daily gain × days, rounded to 2 decimals
    double percentuale = 0; // quota over the capital × 100, rounded to 2; 0 when the capital is 0
};

// Whether a movement changes the capital: type "P", "V" or "X" with sign "-" or "+".
bool MovimentoCapitale(const MovimentoInteressiMedi& m);

// The stretches: a row for each movement that changes the capital, up to the next movement
// (whatever it is), and a closing row for the last movement up to dataFine.
std::vector<TrattoInteressiMedi> TrattiInteressiMedi(const std::vector<MovimentoInteressiMedi>& movimenti,
                                                     int dataFine, double guadagnoGiornaliero);

// What the header of the average interest shows besides the screen's boxes: the figures of the
// grid's totals, so the print and the grid show one situation.
struct TotaliInteressiMedi {
    double investito = 0;    // the total groups' effective invested
    double saldo = 0;        // the total groups' saldo
    double percAssoluta = 0; // % ASS of the grand total row
    double tir = 0;          // rate of return of the grand total row
};

// The value of one MovimentiFinti row at the valuation date as the grid shows it: units at the
// product's unit value (through the exchange rate of a currency other than the euro), rounded
// to 2 decimals; a euro product whose unit value is exactly 1 is worth its effective invested.
double ValoreRigaSituazione(const QString& prodotto, const QString& moneta, double quote, double effettivo,
                            int dataValutazione, double* indice = nullptr);

// The header's figures from the last grid fill d (in euro): invested amount and saldo summed
// over GruppiTotaleSituazione, % ASS and rate of TotaliSituazione, those the fill left out
// completed as the grid would show them. None without a total group.
std::optional<TotaliInteressiMedi> TotaliSituazioneInteressi(StatoSituazione& s, GrigliaSituazioneDati d);

// The movements of the working table s.tabella, ordered by date and code, amounts in the base
// currency rounded to 2 decimals.
std::vector<MovimentoInteressiMedi> MovimentiInteressiMedi(const StatoSituazione& s,
                                                           EsitoDb* esito = nullptr);

// Fills PrtTesta and PrtCorpo for the average interest (the print protocol's stage messages on
// failure) from the situation and its last grid fill d. The codice and nome texts are the
// client boxes', dataVisita the visit boxes' date. False when nothing may be printed: no
// situation computed or no total group in d, or a failure (already told; a failed
// read of the movements as "ERRORE IN LETTURA MOVIMENTI" with the engine's reason).
bool RiempiInteressiMedi(StatoSituazione& s, const GrigliaSituazioneDati& d, const QString& codice,
                         const QString& nome, int dataVisita);

// Whether the report is a liquidation one: its name begins with "LIQUIDAZ", in any case.
bool ReportLiquidazione(const QString& nomeFile);

// Refills Liquidazioni with one row per MovimentiFinti row: the name and the account as they
// are, the client code. One transaction: a failure leaves the table as it was.
EsitoDb RiempiLiquidazioni(const QString& nome, const QString& conto, qint32 cliente);
