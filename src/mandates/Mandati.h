#pragma once
// Mandates, holders and movements (tables Mandati, Cointestatari, Movimenti, Cedole and
// MandatiPac of the main database): the value conventions that every reader and writer
// shares, and the site password of a mandate, which is kept sealed at rest.
//
// Pairing: a holder row's CoIntestato names the client to whom that holder's position is
// attributed (0, or empty, when none). A client's valuations take the mandates where its own
// row has CoIntestato below 1, those where another holder's row names it, and, with the joint
// flag on, also those where its own row is paired to somebody else.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// ---- Movimenti ---------------------------------------------------------------------------------

// MovTipo, the origin mark of a movement.
inline const QString kMovOrdinario = QStringLiteral(" ");      // brought in by the data integration
inline const QString kMovExtra = QStringLiteral("I");          // "Extra": the integration keeps it
inline const QString kMovExtraDopo = QStringLiteral("M");      // marked "Extra" later, or changed from a working set
inline const QString kMovSaldoIniziale = QStringLiteral("S");  // working tables only: opening balance
inline const QString kMovSimulato = QStringLiteral("X");       // working tables only: simulated, accrued coupon
inline const QString kMovVariato = QStringLiteral("V");        // working tables only: a changed real movement

// Real movement codes run from 1 and stay below kLimiteCodiciReali; codes from
// kPrimoCodiceTransitorio up mark rows that exist only in a working movement table.
inline constexpr qint32 kLimiteCodiciReali = 9000000;
inline constexpr qint32 kPrimoCodiceTransitorio = 9000001;
inline bool CodiceTransitorio(qint32 codice)
{
    return codice >= kPrimoCodiceTransitorio;
}

// The fields of Movimenti in table order; every working movement table has the same.
const QStringList& CampiMovimenti();
// The same fields as a column list for SQL, each after the prefix ("Movimenti." for the source
// side of a copy): "MovCodice, MovMandato, ...".
QString ElencoCampiMovimenti(const QString& prefisso = QString());

// ---- Mandati -----------------------------------------------------------------------------------

// ManTipo, the kind of a mandate.
inline const QString kManAltro = QStringLiteral("0");
inline const QString kManTitolo = QStringLiteral("1");  // a security with coupons
inline const QString kManPensione = QStringLiteral("2");
inline const QString kManRendiPac = QStringLiteral("3");
inline const QString kManContoCorrente = QStringLiteral("4");

// ManTipoPeriodo (and PacTipoPer): the unit of a period.
enum class UnitaPeriodo { Nessuna = 0, Giorni = 1, Mesi = 2, Anni = 3 };

// CeStato of a coupon row.
inline constexpr int kCedolaDaStaccare = 1;
inline constexpr int kCedolaIncassata = 2;
inline constexpr int kCedolaReinvestita = 3;

// The most characters a typed site password may have.
inline constexpr int kLungPassWd = 18;

// The password as typed, from a stored ManPassWd: a sealed value opened with the user's key, a
// plain value from before as it is, trimmed; an empty field gives "". *ok is false (and the
// result "") when a sealed value cannot be opened.
QString ManPassWdInChiaro(const QVariant& campo, bool* ok = nullptr);
// The ManPassWd to store for a typed password: one blank for a blank one, the sealed text
// otherwise; nothing when no key can be had, and then the caller must not save the password.
std::optional<QString> ManPassWdDaSalvare(const QString& testo);

// The site password of the mandate, read through ManPassWdInChiaro; "" for an unknown mandate.
QString LeggiManPassWd(const QString& mandato, EsitoDb* esito = nullptr);
// Stores the typed password of the mandate, sealed. Fails, storing nothing, without a key.
EsitoDb ScriviManPassWd(const QString& mandato, const QString& testo);
