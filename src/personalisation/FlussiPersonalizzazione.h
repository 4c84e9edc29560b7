#pragma once
// The rates of return of the personalisation screens (control and per-client setting): the
// screen's own flow list, the solve through the program's one solver, the rate of a product
// group over the client's working movements and the rate of the whole portfolio over the main
// movements. Both screens call the same routines; what differs between them is an argument.

#include "platform/Database.h"
#include "situation/CalcoloTir.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The flow list of one screen, reused by every pass of a run. Slot 0 is never used: slot k of
// both arrays is one flow, k from 1 to numFlussi. The capacity only grows, so a run allocates
// only when a pass has more flows than any before it. The counters are 32-bit: a list may pass
// 32,767 flows.
struct FlussiPersonalizzazione {
    std::vector<double> importi = std::vector<double>(1, 0.0);  // TirImporti: + money in, - money out
    std::vector<double> giorni = std::vector<double>(1, 0.0);   // TirGiorni: day from the origin, origin = 1
    qint32 numFlussi = 0;                                       // TirNumFlussi
    qint32 dimFlussi = 0;                                       // TirDimFlussi
    int segno = 0;        // TirSegno: the first guess is segno × 10 %
    double tirx = 0;      // Tirx (TirRisultato): the last rate, percent, unrounded
    StatoTir stato = StatoTir::Calcolato;  // how the last solve ended

    // NuovoFlusso: one more slot in use; the caller writes the flow at numFlussi.
    void NuovoFlusso();
    // A new slot holding the flow.
    void aggiungi(double importo, double giorno);
    // No flow in use; the capacity stays.
    void svuota() { numFlussi = 0; }
    // The last solve found no rate at all (neither the solver's rounds nor its scan): a group or
    // portfolio rate is then none, not 0.
    bool nonCalcolabile() const { return stato == StatoTir::NonRaggiunto; }
};

// Which side of the money a movement stands on, by its causal's sign.
enum class LatoMovimento { Entrata, Uscita, Nessuno };
// "+" money in, "-" money out; another sign out too or, without altriSegniInUscita, ignored.
LatoMovimento LatoCausale(const QString& segno, bool altriSegniInUscita);
// The same for a sign read as one character (0 for any other text).
LatoMovimento LatoCausale(char segno, bool altriSegniInUscita);

// The class sums of one mandate, gross and net (transfers out as positive amounts).
struct SommeMandatoPersonalizzazione {
    double versL = 0, versN = 0;            // payments in
    double trasfPiuL = 0, trasfPiuN = 0;    // transfers in
    double trasfMenoL = 0, trasfMenoN = 0;  // transfers out
    double prelL = 0, prelN = 0;            // withdrawals

    // Counts a movement in its class: type "V" a payment and "T"/"S" a transfer in on the way in,
    // "P" a withdrawal and "T"/"S" a transfer out on the way out; "X" counts as a payment or a
    // withdrawal only with xConta. True when the movement makes a cash flow (not "R" nor "X").
    bool conta(LatoMovimento lato, const QString& tipo, double lordo, double netto, bool xConta);
    // The same for a type read as one character (0 for any other text).
    bool conta(LatoMovimento lato, char tipo, double lordo, double netto, bool xConta);
    // Effective invested: payments + transfers in - transfers out - the withdrawals of the other
    // mode (net ones in gross mode, gross ones in net mode).
    double investito(bool netto) const;
    // Paid in as the control counts it: payments + the net transfers when positive.
    double versatoControllo(bool netto) const;
    // Paid in as the setting counts it: payments + transfers in.
    double versatoImpostazione(bool netto) const;
};

// RisolviTirx: solves the flows in use, from segno × 10 %, and leaves the rate in percent in
// tirx (also returned) and how the solve ended in stato. A mandate label shows
// "MANDATO <code>: OLTRE IL 100%" (100) or "... : RENDIMENTO NON CALCOLABILE" (0) under the
// personalisation's error title; "!" gives 0 silently. Flows of one sign give 0.
double RisolviTirx(FlussiPersonalizzazione& f, const QString& etichetta);

// Title of the personalisation's rate messages.
QString TitoloErroreTir();

// The statement of the personalisation passes over a working movement table (tabella must be
// one of TabelleTransitorie()) joined with its mandate and product: mandate, day, amount, units,
// expenses, commissions (NULLs as 0), the movement's causal code, two NULLs (the causal's sign
// and type come from CausaliInMemoria: no join on every row), product code, description and
// group; unione adds joins, condizione filters, ordine comes before mandate, day and code;
// altriCampi (each after a comma) follow the group.
QString SqlMovimentiLavoro(const QString& tabella, const QString& unione, const QString& condizione, const QString& ordine,
                           const QString& altriCampi = QString());

// What a group rate takes from its screen.
struct OpzioniTirGruppo {
    qint32 cliente = 0;          // 0: the rate is 0
    QString tabella;             // the working movement table (one of TabelleTransitorie())
    int fine = 0;                // end day of the period: the mandates are valued there
    bool netto = true;           // the screen's own Netto/Lordo choice
    // The control screen skips a movement whose causal sign is neither "+" nor "-"; the setting
    // screen counts it on the withdrawal side.
    bool altriSegniInUscita = false;
};

// TirGruppo (TirGruppoControllo / TirGruppoImpostazione): the rate of one product group over
// every movement of the working table on the group's products (no class filter), one ordered
// query; each mandate is valued once at the end day and closes at its own distance from its
// first movement. 0 without a client, without rows or with flows of one sign; a failed read
// gives 0 and its reason in esito.
double TirGruppo(FlussiPersonalizzazione& f, const QString& gruppo, const OpzioniTirGruppo& o, EsitoDb* esito = nullptr);

// One movement of a rate pass as the passes use it: the sign and the type of its causal as one
// character each (0 for an empty or longer text).
struct RigaFlussoPersonalizzazione {
    QString mandato;
    int data = 0;
    double lordo = 0, netto = 0, quote = 0;
    char segno = 0, tipo = 0;
    QString prodotto, gruppo;
};

// The movements of every group of one working table, for a run that asks the rate of each of
// the client's groups: one ordered read of the table instead of one a group. Read at the first
// rate asked of it and kept for the run (the table does not change meanwhile).
class MovimentiGruppiPersonalizzazione {
public:
    // The rows of the group (its code as TabGruppi.GrpCodice matches it) in the order of its own
    // read; false after a failed read (its reason in esito).
    bool righe(const QString& tabella, const QString& gruppo, const RigaFlussoPersonalizzazione*& da,
               const RigaFlussoPersonalizzazione*& a, EsitoDb* esito);
    // The rows of the table's products that have a TabGruppi row, read by the caller in a read
    // of its own: group by group (the groups as the engine compares them), then mandate, day and
    // code. The next rates take them instead of a read.
    void imposta(const QString& tabella, std::vector<RigaFlussoPersonalizzazione> righe);

private:
    QString m_tabella;  // "" until read
    std::vector<RigaFlussoPersonalizzazione> m_righe;  // group by group
    EsitoDb m_esito;
};

// TirGruppo over the rows read once for the run: the same rate and the same failures as its
// own read would give.
double TirGruppo(FlussiPersonalizzazione& f, const QString& gruppo, const OpzioniTirGruppo& o,
                 MovimentiGruppiPersonalizzazione& movimenti, EsitoDb* esito = nullptr);

// TirPortafoglio (TirPortafoglioControllo / TirPortafoglioImpostazione): the rate of the whole
// portfolio from the main movements up to the end day of the mandates the client holds on an
// ordinary holder row; units held before the start enter once, valued the day before it; each
// mandate still holding units closes at its own distance from its origin (end - origin + 1). A
// failed read is shown with the engine's text and gives 0.
double TirPortafoglio(FlussiPersonalizzazione& f, qint32 cliente, int inizio, int fine, bool netto);
