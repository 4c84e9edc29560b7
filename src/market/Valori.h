#pragma once
// The value of one unit of a product at a date (table Indici of the indices database) and the
// rate of a currency at a date (TabCambi of the main database). These sit inside every
// valuation loop, so they answer from the price book (LibroPrezzi.h), which reads each product
// and currency once; a caller starting a valuation calls VerificaLibroPrezzi first.

#include "platform/Database.h"

#include <QString>

#include <optional>

// Sentinel dates of Indici. Rows so dated carry no value and are never deleted here.
// 01/01/1900: order row of a product in the dated indices (IndValore = display position).
inline constexpr int kDataRigaOrdine = 2;
// 30/12/2199: order row of a security in the current-price mode.
inline constexpr int kDataRigaOrdineTitoli = 109573;
// 31/12/2199: current-price row; when not zero it overrides every dated row.
inline constexpr int kDataPrezzoCorrente = 109574;

// Value of one unit of the product at the date, in the currency of the row that gives it,
// rounded to the decimals of gFormatoNumeri: the non-zero current price, else the latest
// non-zero dated row on or before the date, else the earliest one after it, else 1; 0 for a
// blank code. Zero dated rows met on the way are deleted. An engine error is told in esito (the
// search goes on past a row it could not delete; a failed read gives 1).
double ValoreIndiceAllaData(const QString& prodotto, int data, EsitoDb* esito = nullptr);

// IndValoreMon of the product's current-price row, rounded as above; 0 when there is none or the
// code is blank. A current price of 0 is left in place.
double LeggiPrezzoCorrente(const QString& prodotto, EsitoDb* esito = nullptr);

// The first non-zero dated value after the date (deleting the zero rows met before it), rounded
// as above; nothing when there is none. A value may round to 0: it is returned as 0.
std::optional<double> IndiceSuccessivo(const QString& prodotto, int data, EsitoDb* esito = nullptr);

// Units of the currency per euro at the date, not rounded: 1 for a blank code or gCodEuro,
// gCambioLire for gCodLire, else the latest rate dated on or before the date (rows dated
// 01/01/1900 or earlier do not count), else 0. Callers test for a rate above 0 before dividing.
double CambioAllaData(const QString& moneta, int data, EsitoDb* esito = nullptr);

// A currency that needs no conversion: blank or gCodEuro (without regard to case and blanks).
bool MonetaEuro(const QString& moneta);

// The product's currency (TabProdotti.Moneta, trimmed) from the price book; "" for a product
// without one, a blank code or a product not in the register.
QString MonetaProdotto(const QString& prodotto, EsitoDb* esito = nullptr);

// The one currency rule: the rate the units of a product in that currency are divided by to be
// valued in euro at the date. 1 for a euro currency (MonetaEuro) and for a rate of 0 at the
// date, which leaves the units unconverted; else CambioAllaData.
double CambioValorizzazione(const QString& moneta, int data, EsitoDb* esito = nullptr);

// The units turned into euro units at the date (quote / CambioValorizzazione).
double QuoteInEuro(double quote, const QString& moneta, int data, EsitoDb* esito = nullptr);

// The euro value of the units at the date: quote x ValoreIndiceAllaData / CambioValorizzazione
// of the currency, rounded to 2 decimals. The overload without a currency takes the product's.
double ValoreInEuroAllaData(const QString& prodotto, const QString& moneta, double quote, int data,
                            EsitoDb* esito = nullptr);
double ValoreInEuroAllaData(const QString& prodotto, double quote, int data, EsitoDb* esito = nullptr);

// The default valuation date for the date: by the shared ini's [PARAMETRI] UltIndOggi, "N"
// today; otherwise the latest index date on or before the date (01/01/1900 when none), and for
// "T" with a current client no later than the latest index date of any of its mandates' products.
int DataUltimoIndice(int data, EsitoDb* esito = nullptr);

// The same four answers read from the engine at every call, without the price book (one
// statement prepared once and reused per step): the reference the book is held to.
double ValoreIndiceAllaDataSql(const QString& prodotto, int data, EsitoDb* esito = nullptr);
double LeggiPrezzoCorrenteSql(const QString& prodotto, EsitoDb* esito = nullptr);
std::optional<double> IndiceSuccessivoSql(const QString& prodotto, int data, EsitoDb* esito = nullptr);
double CambioAllaDataSql(const QString& moneta, int data, EsitoDb* esito = nullptr);
