#pragma once
// One real movement of Movimenti as the movement entry screen reads, saves and deletes it: the
// movement with the mandate and holder it is shown with, the product and causal facts the
// screen needs, the save (movement, mandate with its first purchase and coupon schedule, the
// client's category) and the delete (movement and, when asked, the mandate left empty), each
// one transaction.

#include "platform/Database.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// ---- Reading ----------------------------------------------------------------------------------

// A stored movement, fields as Movimenti holds them (texts trimmed, numbers as ValoreNumerico
// reads them).
struct MovimentoSalvato {
    qint32 codice = 0;
    QString mandato, causale;
    int data = 0;
    double quote = 0;
    QString monetaImporto;
    double importoMon = 0, spese = 0, commissioni = 0;
    QString monetaIndice;
    double indiceMon = 0, indiceCmb = 0, importo = 0, indice = 0;
    QString tipo;  // MovTipo, " " when empty
};
// The movement of that code, or nothing (also when the read failed: see esito); from Movimenti
// or from another table with its fields (schema-qualified).
std::optional<MovimentoSalvato> LeggiMovimentoSalvato(qint32 codice, EsitoDb* esito = nullptr,
                                                      const QString& tabella = QStringLiteral("dati.Movimenti"));

// The holder shown with a mandate: the lowest client code among its holder rows (only cliente's
// own row when cliente is above 0); 0 when there is none.
qint32 TitolareMostrato(const QString& mandato, qint32 cliente = 0);

// ManProdotto and ManPiano of the mandate, trimmed; nothing for an unknown mandate.
struct ProdottoPianoMandato {
    QString prodotto, piano;
};
std::optional<ProdottoPianoMandato> LeggiProdottoPianoMandato(const QString& mandato);

// Description and currency (trimmed) of a product; nothing for an unknown or blank code.
struct ProdottoMovimento {
    QString descrizione, moneta;
};
std::optional<ProdottoMovimento> CercaProdottoMovimento(const QString& codice);
// The category type of the product (" " when blank) and its currency (trimmed, "" when blank),
// through its category; nothing when the product or its category is unknown.
struct TipoProdottoMovimento {
    QChar tipo = QLatin1Char(' ');
    QString moneta;
};
std::optional<TipoProdottoMovimento> TipoProdotto(const QString& codice);

// How many movements of the mandate are dated on the day (the same-day question).
int MovimentiDelGiorno(const QString& mandato, int data, EsitoDb* esito = nullptr);

// ---- Stored values in euro -------------------------------------------------------------------

// The amount in euro: divided by the rate of its currency at the date when that currency is not
// the euro and has a rate above 0, else as it is.
double ImportoInEuroMovimento(const QString& moneta, double importoMon, int data);
// The unit value in euro: 1 for a product without units (category type "S"); the value itself
// in euro; else divided by the index rate when above 0.
double IndiceInEuroMovimento(QChar tipoCategoria, const QString& monetaIndice, double indiceMon, double cambioIndice);
// MovTipo to store: " " without "Extra"; "I" on a new movement; "M" on a stored one, unless it
// is already "I".
QString TipoMovimentoDaSalvare(bool extra, bool nuovo, const QString& tipoSalvato);

// ---- Save -------------------------------------------------------------------------------------

// What the screen hands to the save: the trimmed box texts already read as the stored values.
struct MovimentoDaSalvare {
    qint32 codice = 0;  // box 1; a code not in Movimenti (0 included) saves a new movement
    QString mandato, prodotto, causale, modalita;
    int data = 0;
    double quote = 0;
    QString monetaImporto;  // box 10, gValutaBase when blank
    double importoMon = 0, spese = 0, commissioni = 0;
    QString monetaIndice;   // box 14, gValutaBase when blank
    double indiceMon = 0;   // ValQuote, 0 when not numeric
    double cambioIndice = 0;  // box 15, stored as 1 when 0
    QChar tipoCategoria = QLatin1Char(' ');
    bool extra = false;
    qint32 cliente = 0;  // the holder shown: its category is cleared
};

struct EsitoSalvaMovimento {
    EsitoDb db;
    qint32 codice = 0;   // the code written
    bool nuovo = false;  // a row was added
};

// Writes the movement (the stored row of its code, or a new one under NuovoCodiceMovimento), the
// mandate's product and modality ("00" when blank; the mandate is added when missing) with its
// first purchase (AggiornaAcquistoMandato), and clears the category of the client; one
// transaction: on any failure nothing stays.
EsitoSalvaMovimento SalvaMovimento(const MovimentoDaSalvare& m);

// Writes the fields of one movement row into tabella (schema-qualified, the fields of
// Movimenti): the row of codice updated, or a new row of that code. The currencies and the
// index rate are stored as given; MovImporto and MovIndice follow in euro. Runs inside the
// caller's transaction.
EsitoDb ScriviRigaMovimento(const QString& tabella, bool nuova, qint32 codice, const MovimentoDaSalvare& m,
                            const QString& tipo);

// On a mandate without a purchase date whose period and unit are set: ManRata = the movement's
// date plus one period; ManAcquistoDat = the date of the mandate's first movement and, when that
// is the movement's own date, ManAcquistoImp = its amount; with a coupon rate and a maturity,
// the Cedole rows of the mandate are written again, one per period from the purchase date to
// the maturity, each of amount × rate / 100 (two decimals), state 1. Runs inside the caller's
// transaction.
EsitoDb AggiornaAcquistoMandato(const QString& mandato, int data, double importoMon);

// The date moved by n periods of the unit (1 days, 2 months, 3 years); 0 for another unit.
int AvanzaPeriodo(int data, int n, int unita);

// ---- Delete -----------------------------------------------------------------------------------

struct EsitoEliminaMovimento {
    EsitoDb db;
    bool eliminato = false;         // a movement was deleted
    bool mandatoEliminato = false;  // and its mandate with it
};

// Deletes the movement of that code (0, or a code not stored, deletes nothing); when it was the
// last of its mandate, asks "NON CI SONO PIU' MOVIMENTI PER IL MANDATO" ... (the answer in
// gRisposta; asked before the transaction) and on Yes runs EliminaMandatoVuoto, unless another
// movement of the mandate was stored meanwhile; then poi, when given, whose failure undoes it
// all; one transaction.
EsitoEliminaMovimento EliminaMovimento(qint32 codice, const std::function<EsitoDb()>& poi = {});

// Deletes the mandate with its holders, coupons and PAC lines, inside the caller's transaction
// (a later mandate of the same code must not inherit them).
EsitoDb EliminaMandatoVuoto(const QString& mandato);
