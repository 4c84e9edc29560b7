#pragma once
// List layouts (table Layout of the main database): which columns a wide list shows, in which
// order, and how many stay fixed on the left. The program ini remembers, under [LAYOUT] and
// the list key, the layout last confirmed for each list.

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <array>

// The list whose layouts are being edited ("Sitxcli", "Pensioni", "MovxInd").
inline QString gChiaveElenco;
// The layout the list shows now / the one named when the editor closed.
inline QString gNomeLayout;
// True after the editor confirmed or deleted a layout: the list rebuilds its columns.
inline bool gLayoutCambiato = false;
// The fixed columns of the layout shown or confirmed.
inline int gColonneFisse = 3;

inline constexpr int kPostiColonne = 26;
inline constexpr int kColonneFissePredefinite = 3;
using TabellaColonne = std::array<QString, kPostiColonne>;

// The column table of a list (empty places are not columns); all empty for an unknown key.
TabellaColonne ColonneElenco(const QString& chiave);
// The editor's caption for the list ("LAYOUT ELENCHI" for an unknown key).
QString TitoloLayout(const QString& chiave);

// The column names that a column text ("1001...") selects, in order; pieces that are not
// numbers or name an empty place are skipped.
QStringList ColonneDaCampi(const TabellaColonne& tabella, const QString& campi);
// The column text of the names: for each, the two-digit code of the first place holding it.
QString CampiDaColonne(const TabellaColonne& tabella, const QStringList& colonne);
// Every code "00" to "25" in order.
QString TuttiICampi();

// A stored layout.
struct DefLayout {
    bool trovato = false;
    QString campi;
    int colonneFisse = kColonneFissePredefinite;
};
// The layout (list, name); not found gives every column with 3 fixed.
DefLayout LeggiLayout(const QString& chiave, const QString& nome);
// The layout names of the list, ordered.
QStringList NomiLayout(const QString& chiave);
// Adds or updates the layout, in one transaction.
EsitoDb SalvaLayout(const QString& chiave, const QString& nome, const QString& campi, int colonneFisse);
EsitoDb EliminaLayout(const QString& chiave, const QString& nome);

// The name of the layout last confirmed for the list ([LAYOUT] in the program ini).
QString LayoutConfermato(const QString& chiave);
void ScriviLayoutConfermato(const QString& chiave, const QString& nome);

// Columns whose values are secrets (the pension site's password): every list, print and
// export shows them masked.
bool ColonnaRiservata(const QString& chiave, int codice);
// The text a list shows for a value of the column: masked for a reserved column.
QString TestoColonna(const QString& chiave, int codice, const QString& valore);
// The mask of a secret: a fixed run of asterisks, so that not even its length shows; blank
// stays blank.
QString Mascherato(const QString& valore);
