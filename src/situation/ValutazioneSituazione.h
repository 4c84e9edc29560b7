#pragma once
// The valuation of the client situation: every mandate of the working table valued at the
// valuation date, with its sums gross and net, effective invested amount, average cost,
// adjustments and rate of return, one row per shown mandate in MovimentiFinti.

#include "situation/StatoSituazione.h"

#include <QString>

// Values the working table s.tabella into MovimentiFinti and the totals of s. Nothing while
// saltaElaborazione is set; without a client only the end of the wait. Reads the settings
// gCostoMedioPositivi, gProdottiVitariv, gProdottiRete, gCodEuro, gCauRateo and the program
// ini's [PARAMETRI] ChiusiPrima; leaves gCodMandato on the last security mandate met.
void CalcolaSituazione(StatoSituazione& s);

// The next coupon due (CeStato 1) of the mandate on or after the valuation date.
struct CedolaSituazione {
    int data = 0;
    double importo = 0;
};
CedolaSituazione ProssimaCedola(const StatoSituazione& s, const QString& mandato);

// Replaces the mandate's accrued-coupon movement (causal gCauRateo, type "X", dated on the
// valuation date) in the working table; nothing when the mandate accrues nothing.
void AggiornaRateoMandato(StatoSituazione& s, const QString& mandato, const QString& prodotto);

// The accrual slot of the mandate: its own, else the first empty one, else a new one.
int PostoRateoMandato(StatoSituazione& s, const QString& mandato);

// One more flow slot in s.flussiImporti / s.flussiGiorni (index s.flussiNum).
void AggiungiFlussoSituazione(StatoSituazione& s);

// The rate of the mandate's flows into s.tirMandato, started from s.segnoTir × 10 %; a failure
// is told naming the mandate under the title of processing errors.
void RisolviTirSituazione(StatoSituazione& s, const QString& mandato);

// The four causal lists of the shared ini ([PARAMETRI] Causali0 ... Causali3) into s.
void LeggiListeCausaliSituazione(StatoSituazione& s);
