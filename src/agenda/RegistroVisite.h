#pragma once
// The visit record of one client without its window: the work copy VisiteNBk that the screen
// edits, the write-back into VisiteN with the moves handed on to the paired clients and the last
// visit of every client touched, the change between consecutive visits and the print rows.

#include "app/Stampe.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One row of VisiteN (or of its work copy).
struct VisitaRegistro {
    qint32 cliente = 0;
    int data = 0;
    double versato = 0;
    double trasferitoP = 0;
    double trasferitoN = 0;
    double prelevato = 0;
    double saldo = 0;
    int dataSaldo = 0;
    double percAss = 0;
    double percTir = 0;
    QString tipoElenco;
};

// A visit opened from the grid: its old date and the date it was confirmed on (0: deleted).
struct SpostamentoVisita {
    int vecchia = 0;
    int nuova = 0;
    bool operator==(const SpostamentoVisita&) const = default;
};

// Empties the work copy and copies into it the client's VisiteN rows, in one transaction: a
// failure leaves the copy as it was and is returned.
EsitoDb CopiaVisiteLavoro(qint32 cliente);

// The grid's statement over the work copy: every field, newest visit first.
QString SqlGrigliaVisiteLavoro();

// The work copy's row of the client on that date; false when there is none (or the read failed,
// noted in esito).
bool LeggiVisitaLavoro(qint32 cliente, int data, VisitaRegistro* v, EsitoDb* esito = nullptr);
// Takes the row out of the work copy.
EsitoDb TogliVisitaLavoro(qint32 cliente, int data);
// Puts the visit into the work copy, replacing the client's row of the same date, in one
// transaction. The amounts are rounded to two decimals; the list type stays empty.
EsitoDb ScriviVisitaLavoro(const VisitaRegistro& v);

struct EsitoSalvaVisite {
    EsitoDb esito;
    int ultimaVisita = 0;  // the client's latest remaining visit (0 when none)
};

// Writes the work copy back: the client's VisiteN rows replaced by the copy's rows of that client,
// the moves applied to every other client of the pairing (numero above 0), and CliUltimaVisita
// of the client and of every paired client whose visits moved, all in one transaction.
// dataSaldo is the balance date of the visit last confirmed on the screen.
EsitoSalvaVisite SalvaVisite(qint32 cliente, int abbinamento, const QList<SpostamentoVisita>& spostamenti,
                             int dataSaldo);

// Applies the moves to the other members of the pairing: a visit on the old date goes, and when
// the new date is above 0 and the member has none on it, it comes back there with its own figures
// and the balance date given. The codes of the members whose visits changed go into toccati.
// Joins the caller's transaction (on its own it is one).
EsitoDb AllineaVisiteAbbinati(qint32 cliente, int abbinamento, const QList<SpostamentoVisita>& spostamenti,
                              int dataSaldo, QList<qint32>* toccati = nullptr);

// ---- Change between visits -----------------------------------------------------------------------

// One row of the relative view, with the numbers the cells were written from.
struct RigaDifferenzeVisite {
    int data = 0;
    double versato = 0;      // changes since the previous visit
    double trasferitoP = 0;
    double trasferitoN = 0;
    double prelevato = 0;
    double saldo = 0;        // the balance itself
    int dataSaldo = 0;
    bool primaVisita = false;      // the oldest visit: no percentage
    bool conPercentuale = false;   // a divisor that is not 0
    double percentuale = 0;        // rounded to two decimals
};

// The divisor of the gain between two visits: the invested capital when gPercAss is "I" and
// VerificaPercMax holds, else the paid-in base (the transfers in alone when the previous
// balance plus the change of payments is 0).
double BaseDifferenzaVisite(double saldoPrecedente, double dV, double dTP, double dTN, double guadagno,
                            double capitale);

// The client's visits, newest first, with the changes since the previous visit.
QList<RigaDifferenzeVisite> CalcolaDifferenzeVisite(qint32 cliente, EsitoDb* esito = nullptr);

// The eight cells of the relative grid: date "dd/mm/yy", four changes and the balance in the base
// currency (FormattaImporto, empty when 0), the balance date (one blank when none) and the
// percentage right-aligned in 8 (one blank without divisor, empty for the oldest visit).
QStringList TestiDifferenzeVisite(const RigaDifferenzeVisite& r);

// ---- Prints ------------------------------------------------------------------------------------------

// The header row of both visit prints: the client's code and record.
RigaStampa TestaStampaVisite(qint32 cliente);
// The body rows of the stored visits, newest first (euro as stored).
QList<RigaStampa> CorpoStampaVisiteAssolute(qint32 cliente, EsitoDb* esito = nullptr);
// The body rows of the relative view, in its order: the amounts as the grid shows them (base
// currency, rounded as written), the percentage rounded to two decimals (0 when empty). No row
// gives one row with a blank date and zeros.
QList<RigaStampa> CorpoStampaVisiteRelative(const QList<RigaDifferenzeVisite>& righe);
// The relative print's report file: that of "Visite" with a trailing ".RPT" (any case) dropped and
// "R.rpt" added.
QString FileReportVisiteRelative(const QString& fileVisite);
