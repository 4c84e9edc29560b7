#pragma once
// The two computing steps of the pension-fund situation: the working copy of the client's
// movements of the period with one opening row per pension fund held before it, then the
// aggregation per fund into MovimentiFinti. A pension fund is a product of asset class "8".

#include "pensions/StatoPensioni.h"

#include <QString>

// The work table of the pension-fund screen.
inline const QString kTabellaPensioni = QStringLiteral("MovPensione");
// The asset class of the pension funds (TabProdotti.BuoniCattivi).
inline const QString kClassePensioni = QStringLiteral("8");

// The six boxes into the period: a start that is no date gives 01/01/1900 and empties its
// boxes; an end that is no date gives dataFineDefault, written into its boxes. Sets
// dataInizioEffettiva to the start and dataValutazione to the smaller of the two ends.
void LeggiPeriodoPensioni(StatoPensioni& s);

// Empties the work table s.tabella and copies into it, in one insert-from-select, every movement
// dated from dataInizio to dataFine (both included) of the mandates that gCodCliente holds or
// co-holds, whatever their asset class; both in one transaction, so a failure leaves the table
// as it was. 0 done; 1 failed, after "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: " and the name.
int CopiaMovimentiPensione(const StatoPensioni& s);

// Adds to s.tabella one opening row ("S", dated dataInizio) per pension-fund mandate of
// gCodCliente with movements before dataInizio: the signed units to 3 decimals, valued at the
// unit value of the day before the period; causal gCauSaldoIniMeno for a negative value, else
// gCauSaldoIniPiu; codes from NuovoCodiceTransitorio up. Every row in one transaction: on a
// failure none stays, the error is shown and the result is 1. 0 when added (or nothing to add).
int InserisciSaldiPensione(const StatoPensioni& s);

// The build: nothing (result 0) without a client or while saltaValidazione is set; otherwise
// the work table becomes "MovPensione" (s.tabella and gTabTransitorio), the period is read,
// gCodCliente, gDataDa and gDataA are set, the movements are copied and the opening rows of
// the funds with movements before the period added. 1 when the copy or the opening rows failed
// (already reported): the table does not hold the period.
int PreparaMovimentiPensione(StatoPensioni& s);

// The aggregation of s.tabella into MovimentiFinti: one row per pension-fund mandate (every
// mandate with "chiusi", else those with units left), the totals of value and opening balance
// and the effective start in s. Nothing while saltaValidazione is set; without a client only
// the end step. Reads gCauSaldoIniPiu, gCauSaldoIniMeno and gCodEuro.
void CalcolaFondi(StatoPensioni& s);

// Build, then aggregate. A failed build aggregates nothing: the grid is hidden and emptied, the
// results are not ready and the end step of the aggregation still runs.
void CostruisciEAggregaFondi(StatoPensioni& s);

// The pension-fund data table of the main database: true when it can be read. On failure
// "ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'" with the engine's number and text, Retry and
// Cancel: Retry tries again, Cancel gives false.
bool ApriFondiPensione();
