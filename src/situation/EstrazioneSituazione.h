#pragma once
// The period of the client situation and the working copy of the client's movements that its
// valuation (ValutazioneSituazione.h) reads.

#include "platform/Database.h"
#include "situation/StatoSituazione.h"

#include <QString>

// Within this many days of today a valuation also takes the later movements of the listed
// products.
inline constexpr int kGiorniMovimentiSuccessivi = 30;

// The default valuation date for today (a day number). Shared ini [PARAMETRI] UltIndOggi "N":
// today, and dataUltimiIndici keeps the latest price date on or before today; otherwise that
// latest price date (01/01/1900 when there is none) and dataUltimiIndici 0.
int ProponiDataValutazione(StatoSituazione& s, int oggi);

// The six date boxes into the period: a from-date that is no date gives 01/01/1900 and empties
// its boxes; a valuation date that is no date gives the proposed one, written into its boxes.
void LeggiPeriodo(StatoSituazione& s);

// The product code when the situation's list type (gTipoEC slot 0) keeps it: a blank code, a
// list type meaning every category, or a product whose category is in the list type; "" when not
// (also when the read failed, told in esito).
QString ProdottoDelTipoElenco(const QString& prodotto, EsitoDb* esito = nullptr);

// The later movements (after the valuation date) of the products of gProdottiVitariv and
// gProdottiRete that the list type keeps, when the valuation date is at most 30 days before
// today, in one work-only transaction. False, the failure shown and the table as it was, when
// the list type's read or the copy failed: a situation without them would look whole.
bool AggiungiMovimentiSuccessivi(StatoSituazione& s, int oggi);

// Copies the client's movements of the period into the working table, with opening balances
// when the client's first movement is before the period and the later movements of the listed
// products. Nothing without a client or while saltaElaborazione is set. Sets gCodCliente,
// gDataDa, gDataA, gTabTransitorio and gMarriage; the valuation follows it. The copy and the
// opening balances are one transaction; false (the message shown, the table as it was) when
// they or the read of the client's first movement failed, or nothing was to be done; false too
// (the message shown, the copy without them) when the later movements failed.
bool EstraiMovimentiSituazione(StatoSituazione& s, int oggi);

// The client's first movement into the from-date boxes (period option "Apertura rapporto",
// gPeriodo 0 or less).
void ImpostaInizioPeriodo(StatoSituazione& s);

// After a child screen: when it reported changed data (gDatiVariati), keeps the flag for the
// opener, clears it and values again on the same working table. True when it valued.
bool RicalcolaSeVariato(StatoSituazione& s);
