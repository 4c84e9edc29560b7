#pragma once
// What the client situation screen reads and keeps around the engines: its options in the ini
// files, the export rows of the balance export, the clients sharing a joint mandate, and the
// start of the personalisation program for the client.

#include "situation/StatoSituazione.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

// Program ini [PARAMETRI] keys of the two options the screen remembers.
inline const QString kChiaveChiusiSituazione = QStringLiteral("sXcChiusi");
inline const QString kChiaveMarriageSituazione = QStringLiteral("sXcMarry");

// The export rows 1 to 55 of the balance export.
inline constexpr int kRigheProdottiExpo = 55;
// The row of the first category stored in an empty TabCategExpo.
inline constexpr int kPrimaRigaCategorieExpo = 401;

// The settings the screen reads at load: "chiusi" (sXcChiusi, also into gAncheChiusi) and
// "marriage" (sXcMarry) of the program ini, NettoLordo (gNettoLordo, gLordo and s.lordo),
// EspSaldi, and from the shared ini BuoniCattivi, PesoIEoGen and the causal lists.
void LeggiImpostazioniSituazione(StatoSituazione& s);

// Writes an option of the screen ("0" or "1") into the program ini.
void ScriviOpzioneSituazione(const QString& chiave, bool valore);

// The default product of each export row (row, code): 35 rows.
const std::vector<std::pair<int, QString>>& RigheProdottiExpoPredefinite();

// The export rows: the products of TabProdExpo by row (the table is created with the default
// rows when the main database lacks it) and the categories of TabCategExpo (filled from the
// categories of an asset class above "0", from row 401, when it is empty). Each fill is one
// transaction, written only from a whole read. Errors are not told: the defaults stay, and the
// result is false.
bool CaricaRigheEsportazione(StatoSituazione& s);

// The clients that share a mandate held by the client with more than one holder row, as the
// list of the joint holders shows them: the code right-aligned in 6, " - " and the name.
QStringList ClientiMandatiCongiunti(qint32 cliente);

// The argument of the personalisation program for the client: operator "|0|" (the client has
// targets) or "|4|" (none), the screen's left and top in twips and the client code.
QString ArgomentoPersonalizzazione(const QString& operatore, bool personalizzato, int left, int top, qint32 cliente);

// Starts this program's own executable with that argument for the client (mode 0 when the
// client has targets in PersPortafoglio, else 4); false when it could not be started, after
// the message "Il programma delle PERSONALIZZAZIONI non esiste".
bool AvviaPersonalizzazioneCliente(qint32 cliente, int left, int top);
