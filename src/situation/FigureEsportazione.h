#pragma once
// The figures of the balance export for the average-yield workbook: totals of the client's
// position from a date, the yearly absolute gain of a category, the unit values at both ends of
// the period, the mandates of a product with their rate and average cost, and the value and net
// payments of a week. Each gives the ready text (or number) of one field group of the file, for
// the current client gCodCliente and the period of the situation s.

#include "situation/StatoSituazione.h"

#include <QString>

#include <vector>

// Amount format of the export's totals.
inline const QString kFormatoImportoExpo = QStringLiteral("#,###,###,##0.00");

// "Saldo Totale;;" value ";Versato;" ... ";Trasf. Tot.;" total of transfers: the client's
// mandates valued at s.dataValutazione from the movements since the date (dd/mm/yyyy), copied
// into the scratch table "MovCliSaldo" (emptied and refilled; opening balances at that date
// unless it is "01/01/1900"). A mandate without units enters only with s.chiusi. Amounts gross
// with gLordo, else net. ok false, with the copy's message shown, when the copy failed.
QString SaldoTotaleAllaData(const StatoSituazione& s, const QString& data, bool* ok = nullptr);

// The absolute percentage of the category's mandates from inizio to fine (both day numbers,
// held to the client's first movement and to the latest price date), formatted as an amount,
// "0" without a base. Leaves the figures in gTirSaldoFinale, gTirInvestitoEffettivo and
// gTirBaseVersato. A failed read shows the engine's text and gives "0".
QString PercAssolutaCategoria(const StatoSituazione& s, const QString& categoria, int inizio, int fine);

// ";" start unit value ";" end unit value (gFormatoNumeri), each blank when the product has no
// price (unit value 1).
QString IndiciInizioFine(const StatoSituazione& s, const QString& prodotto);

// ";" and seven fields for each of up to three mandates of the product in MovCliente with a
// rate (any, with s.chiusi): holding days, rate, average cost, effective invested amount of the
// product (first mandate only), code, first date, unit value of that date; ";;;;;;;" for each
// mandate missing.
QString DettaglioMandatiProdotto(const StatoSituazione& s, const QString& prodotto);

// The effective invested amount ("#0.00") of the product's mandates the client holds, from the
// movements before s.dataValutazione: gross in minus net out with gLordo, else net in minus
// gross out.
QString InvestitoEffettivoProdotto(const StatoSituazione& s, const QString& prodotto);

// The average cost ("#0.000") of the mandate from its movements before s.dataValutazione, each
// movement counted once: effective invested ÷ units held, or with gCostoMedioPositivi the
// amounts in ÷ units bought; 0 without units held.
QString CostoMedioMandato(const StatoSituazione& s, const QString& mandato);

// The value on day w of the MovWeek rows dated before it: per product the signed units (to 3
// decimals) at the unit value of the day before, to 2 decimals, summed. 0 without rows.
double ValoreSettimana(int w);

// The balance (as ValoreSettimana) and the payments (as MovimentatoSettimana) of every week from
// primo to ultimo, seven days apart, in one pass over the MovWeek rows: the units held are a
// running sum.
struct FiguraSettimana {
    int data = 0;
    double saldo = 0, movimentato = 0;
};
std::vector<FiguraSettimana> SerieSettimane(int primo, int ultimo);

// The net payments of the week from w to w + 6 in MovWeek (payments in add, withdrawals
// subtract; gross with gLordo, else net). 0 without rows.
double MovimentatoSettimana(int w);
