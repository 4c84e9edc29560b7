#pragma once
// The money-weighted yearly rate of return of the program: the one solver that every engine
// calls over its own dated cash flows, and the current client's rate over a period computed
// straight from the movements of the main database.

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

// ---- Flows of the module --------------------------------------------------------------------
// Index 0 is never used: slot k of both arrays is one flow, k from 1 to gTirNumFlussi.

// Amount of each flow: positive for money put in (opening value, payments, transfers in),
// negative for money taken out (withdrawals, transfers out, closing value).
inline std::vector<double> gTirImporti(1, 0.0);
// Day of each flow counted from its mandate's origin, the origin day being day 1.
inline std::vector<double> gTirGiorni(1, 0.0);
inline int gTirNumFlussi = 0;
// Upper bound to which both arrays are allocated.
inline int gTirDimFlussi = 0;
// -1, 0 or 1: the starting rate of the solver is this times 10 %.
inline int gTirSegno = 0;
// Non-zero once a computation read at least one movement; callers clear it.
inline quint8 gTirNumMovimenti = 0;

// ---- Totals of the last period computed (reset by every call of TirClientePeriodo) -----------
inline double gTirSaldoIniziale = 0;       // opening value of the mandates taken
inline double gTirVersato = 0;             // payments in during the period
inline double gTirPrelevato = 0;           // withdrawals during the period
inline double gTirTrasferitoPiu = 0;       // transfers in during the period
inline double gTirTrasferitoMeno = 0;      // transfers out during the period (zero or negative)
inline double gTirInvestitoEffettivo = 0;  // effective invested amount, opening value included
inline double gTirBaseVersato = 0;         // invested basis counted on payments, opening value included
inline double gTirSaldoFinale = 0;         // closing value of the period

// The label that asks the solver for silence: no message, 0 on any failure.
inline const QString kTirSilenzioso = QStringLiteral("!");

// How a solve ended.
enum class StatoTir {
    Calcolato,        // a rate met the tolerance
    SegniNonOpposti,  // the flows are not of both signs (or there are none): 0
    NonRaggiunto,     // not computable: neither 100 rounds nor the scan found a rate; 0, told for a mandate label
    OltreIlCento,     // an arithmetic failure: 0 silently, 100 and a message for a mandate label
};

struct EsitoTir {
    double tasso = 0;  // percent, unrounded (10.5 means 10.5 %)
    StatoTir stato = StatoTir::Calcolato;
    QString messaggio;  // the failure's text when the caller tells it (ParametriTir::rinviaMessaggio)
};

// What differs between the engines that solve a rate: whom a failure names, where the first
// guess starts and the title under which a failure is told.
struct ParametriTir {
    QString etichetta = kTirSilenzioso;  // the mandate code named by a message, or "!"
    int segno = 0;                       // first guess: segno × 10 %
    QString titolo;                      // title of the message boxes
    // The failure's box is left to the caller (its text in EsitoTir::messaggio, gMessaggio and
    // gRisposta untouched): a caller inside a transaction tells it once the transaction has ended.
    bool rinviaMessaggio = false;
};

// Solves the yearly rate that brings the present value of the flows (importi[i] at giorni[i])
// within 0.01 of zero: days up to 365 by simple interest, compound beyond; when the last day is
// below 365 the first flow is moved to day 0 (giorni[0] is changed). When 100 rounds of the walk
// do not reach it, TirPerScansione looks for it. For a mandate label a rate not computable shows
// "MANDATO <label>: RENDIMENTO NON CALCOLABILE" and an arithmetic failure
// "MANDATO <label>: OLTRE IL 100%" (exclamation icon, the given title; the text goes to
// gMessaggio and the answer to gRisposta).
EsitoTir RisolviTir(std::span<const double> importi, std::span<double> giorni, const ParametriTir& parametri);

// RisolviTir with every present value worked out through the power of each flow: the rate,
// state and message RisolviTir must give bit for bit (it takes the estimates' faster way).
EsitoTir RisolviTirEsatto(std::span<const double> importi, std::span<double> giorni, const ParametriTir& parametri);

// Present values the walk of RisolviTir (not RisolviTirEsatto) worked out since the program started: estimated through one
// logarithm a rate, and exactly (each flow's power), the latter where an estimate could not
// decide a step or was not made.
struct ContatoriTir {
    qint64 stimati = 0, esatti = 0;
};
ContatoriTir ContatoriRisolviTir();

// The rate, in percent, where the present value of the flows (days as given) first changes
// sign, scanning from -99.99 % up in steps of one point to 1,000 % and halving that interval
// until the present value is within the solver's tolerance; nothing when no interval changes
// sign.
std::optional<double> TirPerScansione(std::span<const double> importi, std::span<const double> giorni);

// Adds one flow slot to gTirImporti and gTirGiorni; the caller writes the flow at index
// gTirNumFlussi.
void AggiungiFlusso();

// The rate of the module's flows, started from gTirSegno, in percent (failures under the title
// of the program's processing errors).
double RisolviTir(const QString& etichetta);

// The current client's rate of return from da (0: from its first movement) to a (no later than
// the latest price date on or before today), over the mandates of the products of the list type
// of slot contesto of gTipoEC, gross or net by gNettoLordo, closed mandates with gAncheChiusi;
// leaves the period's totals in the gTir* variables. 0 without a client, without movements,
// with flows of one sign or when a read failed (the first failure told in esito, so a caller
// that stores the rate can tell it from a rate of 0).
double TirClientePeriodo(int da, int a, int contesto, EsitoDb* esito = nullptr);
