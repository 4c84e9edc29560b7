#pragma once
// The yearly return of the current client: one row per calendar year from the year of its
// first movement to the year of the last date, each with the year's figures and the figures
// from the first movement to that year's end, then a totals row, in the print table PrtCorpo of
// the work database (the screen SitAnnua shows it, the report "SitAnnua" prints it).

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The slot of gTipoEC the yearly return reads.
inline constexpr int kSlotRendimentoAnnuo = 3;

// One row as it goes to PrtCorpo: campi[k] is CCampo(k + 1), k from 0 to 13.
struct RigaRendimentoAnnuo {
    QStringList campi;
};

// The absolute gain in percent of the totals TirClientePeriodo left: gain over the effective
// invested amount when gPercAss is "I" and VerificaPercMax holds, over the paid-in base
// otherwise; empty when that divisor is 0.
QString PercAssolutaRendimentoAnnuo();

// The rows of gCodCliente from the year of primaData to the year of ultimaData: the years
// before the first one whose reading met any movement get none, every later one does; the
// totals row last. codice and nome go to CCampo9 and CCampo10 of every year row. Reads only.
QVector<RigaRendimentoAnnuo> RigheRendimentoAnnuo(int primaData, int ultimaData, const QString& codice,
                                                  const QString& nome);

// Empties PrtCorpo and writes the rows, in one transaction of the work database: a failure
// leaves the table as it was.
EsitoDb ScriviRendimentoAnnuo(const QVector<RigaRendimentoAnnuo>& righe);
