#pragma once
// The price book: the values of the products (Indici) and the rates of the currencies
// (TabCambi) held in memory, so that the look-ups of a valuation loop run no statement. A
// product or a currency is read whole, with one ordered range read, the first time it is asked
// for. The book stays true to the database, and this module alone owns the rule:
//  - every write of the program to Indici or TabCambi goes through ScriviPrezzi, which drops
//    what the write touched at once, again at any rollback, and when its outermost transaction
//    ends (a write outside any transaction is its own transaction);
//  - a row of either table written by any other statement of this connection (the engine
//    reports every row) drops that table's part of the book in the same way, so a forgotten
//    write path costs speed, never a wrong value;
//  - a change made by another connection (another copy of the program on the same files) is
//    seen through the engine's data version, checked by VerificaLibroPrezzi at the start of
//    each valuation, screen load or batch of look-ups;
//  - a change of gFormatoNumeri (the values are kept rounded with it) drops everything.
// Its products take at most gLimiteLibroPrezzi bytes: past it the least recently asked for
// products are dropped whole (read again at their next look-up); the product just read always
// stays.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The bound of the products' memory, in bytes: [PARAMETRI] MemoriaPrezzi of the program ini, in
// MB (1 to 65,536), else 64 MB.
inline constexpr qint64 kLimiteLibroPrezziPredefinito = qint64(64) << 20;
inline qint64 gLimiteLibroPrezzi = kLimiteLibroPrezziPredefinito;

// What a write of Indici or TabCambi touches: products or currencies by code, or the whole table.
struct ToccoPrezzi {
    enum class Tabella { Indici, Cambi };
    Tabella tabella = Tabella::Indici;
    QStringList codici;  // empty: every row of the table

    static ToccoPrezzi Prodotti(const QStringList& codici) { return {Tabella::Indici, codici}; }
    static ToccoPrezzi TuttiGliIndici() { return {Tabella::Indici, {}}; }
    static ToccoPrezzi Monete(const QStringList& codici) { return {Tabella::Cambi, codici}; }
    static ToccoPrezzi TuttiICambi() { return {Tabella::Cambi, {}}; }
};

// Runs one statement that writes Indici or TabCambi (prepared once and reused, the values bound)
// and drops from the book what it touched. righe of the result = rows changed. A statement that
// touches rows beyond its ToccoPrezzi must name the whole table.
EsitoDb ScriviPrezzi(const ToccoPrezzi& tocco, const QString& sql, const QVariantList& valori = {});

// At the start of a valuation, a screen load or a batch of look-ups (not at every look-up): drops
// the values when another connection changed the indices database since the last check, the
// rates when it changed the main database.
void VerificaLibroPrezzi();
// Drops every value and rate.
void SvuotaLibroPrezzi();

// The look-ups of Valori.h answered from the book, with the same results and the same deletions
// of zero rows. The product code comes trimmed and not blank.
double LibroValoreAllaData(const QString& prodotto, int data, EsitoDb* esito);
double LibroPrezzoCorrente(const QString& prodotto, EsitoDb* esito);
std::optional<double> LibroIndiceSuccessivo(const QString& prodotto, int data, EsitoDb* esito);
// The rate of a currency that has rows (not the euro or the lira), trimmed, at a date after
// 01/01/1900.
double LibroCambioAllaData(const QString& moneta, int data, EsitoDb* esito);

// The currency of a product (TabProdotti.Moneta, trimmed; "" when blank or the product is not in
// the register), the code trimmed and not blank. The whole register's currencies are read at the
// first call; any write of TabProdotti drops them.
QString LibroMonetaProdotto(const QString& prodotto, EsitoDb* esito);

// What the book holds and has done since the start of the run.
struct StatoLibroPrezzi {
    int prodotti = 0;                   // products held
    qint64 byteProdotti = 0;            // what they take, as counted against the bound
    qint64 prodottiScartati = 0;        // products dropped to keep within the bound
    int monete = 0;                     // currencies held
    qint64 letture = 0;                 // range reads
    qint64 scrittureNonAnnunciate = 0;  // rows of Indici or TabCambi written outside ScriviPrezzi
};
StatoLibroPrezzi LeggiStatoLibroPrezzi();
