#pragma once
// The valuation of the client situation: every mandate of the working table valued at the
// valuation date, with its sums gross and net, effective invested amount, average cost,
// adjustments and rate of return, one row per shown mandate in MovimentiFinti.

#include "platform/Database.h"
#include "situation/CalcoloTir.h"
#include "situation/StatoSituazione.h"

#include <QString>

// Values the working table s.tabella into MovimentiFinti and the totals of s. Nothing while
// saltaElaborazione is set; without a client only the end of the wait. Reads the settings
// gCostoMedioPositivi, gProdottiVitariv, gProdottiRete, gCodEuro, gCauRateo and the program
// ini's [PARAMETRI] ChiusiPrima; leaves gCodMandato on the last security mandate met.
// The emptying of MovimentiFinti, the accrued coupons of the security mandates (replaced in the
// working table) and the rows are one work-only transaction; the look-ups that may write
// (a zero price row tidied) run before it, and the boxes met on the way (coupon due, unit value
// 0, rate not computed) are shown in their order once it has ended. True when the result was
// written (no rows when the table has no movements); false, with the work database and s as
// they were, situazionePronta false and the failure shown, when a read or a write failed.
bool CalcolaSituazione(StatoSituazione& s);

// The next coupon due (CeStato 1) of the mandate on or after the valuation date; none (0) when
// the read failed, told in esito.
struct CedolaSituazione {
    int data = 0;
    double importo = 0;
};
CedolaSituazione ProssimaCedola(const StatoSituazione& s, const QString& mandato, EsitoDb* esito = nullptr);

// The accrual slot of the mandate: its own, else the first empty one, else a new one.
int PostoRateoMandato(StatoSituazione& s, const QString& mandato);

// One more flow slot in s.flussiImporti / s.flussiGiorni (index s.flussiNum).
void AggiungiFlussoSituazione(StatoSituazione& s);

// The rate of the mandate's flows into s.tirMandato, started from s.segnoTir × 10 %; a failure
// is told naming the mandate under the title of processing errors, or with rinvia left to the
// caller (the result's messaggio).
EsitoTir RisolviTirSituazione(StatoSituazione& s, const QString& mandato, bool rinvia = false);

// The four causal lists of the shared ini ([PARAMETRI] Causali0 ... Causali3) into s.
void LeggiListeCausaliSituazione(StatoSituazione& s);
