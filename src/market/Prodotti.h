#pragma once
// The product register (TabProdotti) and what goes with a product: its split over categories
// (TabMultiPartner), its order row in Indici, the export row of a duplicate (TabProdExpo), and
// the deletion of its mandates with everything hanging from them. The screen GesProd calls
// these; every write that belongs together is one transaction.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Order row of a product in Indici: dated 01/01/1900 with this value until an order is stored.
inline constexpr double kValoreRigaOrdine = 999999999.0;
// First row number of TabProdExpo given to a duplicated product, and the highest one the
// field holds (a byte).
inline constexpr int kPrimaRigaExpo = 201;
inline constexpr int kUltimaRigaExpo = 255;
// TabProdExpo keeps codes of this many characters.
inline constexpr int kLungCodiceExpo = 4;

struct Prodotto {
    QString Codice, Descrizione, Categoria, Gruppo, Moneta, ISIN;
    int Periodo = 0, TipoPeriodo = 0, AcqInvEff = 0;
    QString BuoniCattivi = QStringLiteral("0");
    int NoIndici = 0;
    int EmissioneDat = 0;
    double EmissioneImp = 0;
    int AcquistoDat = 0;
    double AcquistoImp = 0;
    int ScadenzaDat = 0;
    double ScadenzaImp = 0, Tasso = 0, Tassazione = 0, Perc1 = 0, Perc2 = 0, PercSpese = 0;
};

// The product's row, or nothing when the code is unknown (or the read failed: see esito).
std::optional<Prodotto> LeggiProdotto(const QString& codice, EsitoDb* esito = nullptr);
// The description of the product, "" for an unknown code.
QString DescrizioneProdotto(const QString& codice);

// The ten asset classes, in class order (the list position is the class).
const QStringList& VociBuoniCattivi();

// Codes of every category, in code order.
QStringList CodiciCategorie(EsitoDb* esito = nullptr);
// Codes of the categories that a split may name by choice: those not of class 9.
QStringList CategorieRipartibili(EsitoDb* esito = nullptr);
// "GrpCodice - GrpDescrizione" of every group, in code order.
QStringList VociGruppi(EsitoDb* esito = nullptr);
// The default asset class of a category, nothing when the category is unknown.
std::optional<int> ClasseCategoria(const QString& categoria);
// True when the code is a Codice of TabNazioni.
bool EsisteValuta(const QString& codice);

// ---- Split over categories ---------------------------------------------------------------

struct RigaRipartizione {
    QString categoria;
    double percentuale = 0;
};
QList<RigaRipartizione> RigheRipartizione(const QString& prodotto, EsitoDb* esito = nullptr);
// The sum of the split's percentages; nothing when the product has no split row.
std::optional<double> TotaleRipartizione(const QString& prodotto);
// Adds or changes the row of (product, category).
EsitoDb SalvaRigaRipartizione(const QString& prodotto, const QString& categoria, double percentuale);
EsitoDb EliminaRigaRipartizione(const QString& prodotto, const QString& categoria);

// ---- Save, duplicate, delete -------------------------------------------------------------

// The export rows of TabProdExpo above 0: code by row number.
struct RigheExpo {
    QList<QPair<int, QString>> righe;
    int massima = 0;
    bool aperta = false;  // the table could be read
    EsitoDb esito;        // a failed read of a table that is there (a missing table is no failure)
};
RigheExpo LeggiRigheExpo();
// Row number a duplicate under codice takes: 0 when the code already has a row (or is too long
// for the table), -1 when no row number is left.
int RigaExpoPerCodice(const RigheExpo& expo, const QString& codice);

// Outcome of a save: the database's answer, or a refusal with its message.
struct EsitoSalvataggioProdotto {
    EsitoDb db;
    QString rifiuto;  // non-empty: nothing was written, for this reason
    bool ok() const { return db.ok && rifiuto.isEmpty(); }
};

// Stores the product (added or changed) and adds its order row when missing. With origine
// (a duplicate), also copies origine's split rows to the new code and gives the new code its
// export row; the export row number is checked before anything is written. One transaction.
EsitoSalvataggioProdotto SalvaProdotto(const Prodotto& p, const QString& valutaBase, const QString& origine = QString());

// Deletes the movements, holder rows, PAC lines and coupons of the product's mandates, the
// mandates, the split rows, the product and its order row: one transaction, nothing on failure.
EsitoDb EliminaProdotto(const QString& codice);

// ---- List -------------------------------------------------------------------------------

struct RigaElencoProdotti {
    QString Codice, Descrizione, Categoria, Tipo, Gruppo, Moneta, BuoniCattivi;
    QVariant Colore;
};
// Products whose code begins with the text (perCodice) or whose description lies between the
// text and the text followed by "zzz"; products with a blank or unknown category included.
// Sorted on column 0 to 7 of the list.
QList<RigaElencoProdotti> ElencoProdotti(const QString& testo, bool perCodice, int colonna, bool discendente,
                                          EsitoDb* esito = nullptr);

// ---- Rules of the panel -----------------------------------------------------------------

// The period rule: "" when fine, else the message; *suCombo tells whether the focus goes to the
// unit list (else to the count box).
QString RegolaPeriodo(int periodo, int tipoPeriodo, const QString& voceTipo, bool* suCombo);
// The advisor's fee: Perc1 / 100 * Perc2 when Perc2 > 0, else Perc1 (single precision).
double CompensoPromotore(double perc1, double perc2);
