#pragma once
// The snapshot of a client's position on the day of a visit: the last visit of the client's
// row and one VisiteN row per (client, visit date) with the total value, the amounts of the
// client's whole history, the absolute percentage and the rate of return.

#include "platform/Database.h"

#include <QtGlobal>

// What the snapshot takes from the situation screen.
struct DatiFotografiaVisita {
    qint32 cliente = 0;
    int dataVisita = 0;              // the visit date of the boxes (not above 0: nothing is written)
    int dataValutazione = 0;         // the screen's valuation date
    double totaleSituazione = 0;     // total value of the situation last computed
    int dataUltimiIndici = 0;        // latest price date at the screen's load
    int dataValutazioneProposta = 0; // used when dataUltimiIndici is 0
    bool chiusi = false;             // the screen's "chiusi" box, put back into gAncheChiusi
    // The balance of the row is the client's own closing value of the snapshot's computation,
    // not the total shown (a member of a group printed from another member's situation).
    bool saldoProprio = false;
};

// Absolute gain percentage of the snapshot: gain over the effective invested amount when gPercAss
// is "I" and VerificaPercMax holds, otherwise over the paid-in base; 0 when the base is 0;
// rounded to 2 decimals.
double PercAssolutaVisita(double saldoFinale, double investitoEffettivo, double baseVersato);

// Writes the snapshot for d.cliente: CliUltimaVisita of the client (skipped when the client is
// missing) and its VisiteN row of the visit date, added or overwritten, in one transaction (inside
// a caller's transaction it joins it). The rate and totals cover the whole history up to the
// valuation date with closed mandates taken; gAncheChiusi gets d.chiusi back afterwards.
EsitoDb RegistraFotografiaVisita(const DatiFotografiaVisita& d);
