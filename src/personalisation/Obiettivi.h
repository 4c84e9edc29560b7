#pragma once
// The targets of the personalisation: a client's target rows (PersPortafoglio, one per mandate,
// product group and the whole portfolio) and the default targets of each product (Performance)
// with the backup copy that the product target screen takes when it opens.

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// Key of the whole-portfolio row: three blanks and a lower-case z. With the tables' text order
// every group key sorts below it and every mandate code above it.
inline const QString kChiavePortafoglio = QStringLiteral("   z");
// Key of a product group's row: three blanks and the group's one-character code.
QString ChiaveGruppo(const QString& gruppo);

// Open limits of a band: nothing below the lower one, nothing above the upper one.
inline constexpr double kLimiteApertoInf = -99999.0;
inline constexpr double kLimiteApertoSup = 99999.0;
inline bool LimiteInfAperto(double v) { return v <= kLimiteApertoInf; }
inline bool LimiteSupAperto(double v) { return v >= kLimiteApertoSup; }

// One target row of a client; a missing value reads as 0.
struct RigaPersPortafoglio {
    double prfMin = 0, prfMax = 0, alcMin = 0, alcMax = 0;
    double rendim = 0, varian = 0, varInf = 0, varSup = 0;
    int data = 0;
    double adegua = 0;
};

// The row of the client under the key (compared without regard to case); false when there is
// none or it cannot be read, the row then left at its defaults.
bool LeggiRigaPersPortafoglio(qint32 cliente, const QString& chiave, RigaPersPortafoglio& riga);
// A client is personalised when at least one target row carries its code.
bool ClientePersonalizzato(qint32 cliente);

// Adds a row of zero targets for every product without one; righe = rows added. One
// transaction: a failure adds nothing.
EsitoDb CompletaPerformance();
// Empties PerformanceBk and copies Performance into it, creating the copy's table when the work
// database lacks it. One transaction; it succeeds only when the copy holds as many rows as the
// live table (righe = that count), so a restore from it cannot lose rows.
EsitoDb CopiaPerformanceBk();
// Puts Performance back from PerformanceBk, which must still hold righeAttese rows (the count of
// a good copy): one transaction, so a failure leaves Performance as it was.
EsitoDb RipristinaPerformance(qint64 righeAttese);
