#pragma once
// The characteristics of one mandate as held by one client: the values of the characteristics
// screen (its numbered boxes, lists and tick box) as plain data, their load, their save with
// the holder row and the PAC lines, the proposals the screen makes (coupon amount, first
// instalment date) and the coupon schedule generated from them.
//
// Boxes keep the screen's numbers: 1 product, 2-3 real holder, 4 ISIN, 5-7 issue date, 8 issue
// price, 9 period count, 10-12 purchase date, 13 purchase price, 14 rate, 15 tax rate, 16-18
// first instalment, 19 instalment amount, 20 commission, 21-23 maturity, 24 maturity price,
// 25-28 policy holder and insured, 29-31 site account, 32 note; PAC line i (0 to 9) amount
// 33+5i, count 34+5i, start date 35+5i to 37+5i; 83 and 84 the PAC panel's product kind and note.

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// The purchase price the opener proposes for a mandate whose own is 0 (the openers hand 0); while
// it is 0 the screen may offer "Crea Cedole".
inline double gImportoAcquisto = 0;

inline constexpr int kBoxMandato = 84;
inline constexpr int kLineePac = 10;

inline constexpr int BoxImportoPac(int linea)
{
    return 33 + 5 * linea;
}
inline constexpr int BoxConteggioPac(int linea)
{
    return 34 + 5 * linea;
}
inline constexpr int BoxGiornoPac(int linea)
{
    return 35 + 5 * linea;
}

// First boxes (day) of the four dates of the main panel.
inline constexpr int kBoxEmissione = 5;
inline constexpr int kBoxAcquisto = 10;
inline constexpr int kBoxRata = 16;
inline constexpr int kBoxScadenza = 21;

// ManTipo as the index of the type buttons.
enum TipoMandato { kTipoAltro = 0, kTipoTitolo = 1, kTipoPensione = 2, kTipoRendiPac = 3, kTipoContoCorrente = 4 };

struct CampiMandato {
    QString txt[kBoxMandato + 1]; // index 0 unused
    int periodo = 0;              // index of the period unit list (UnitaPeriodo)
    int stato = 0;                // index of the state list
    int tipo = kTipoAltro;        // the selected type
    QString percorso;             // text of the fund path list
    bool das = false;
    int tipoPac[kLineePac];  // code of the chosen withdrawal type, below 1 for none
    int unitaPac[kLineePac]; // index of the line's unit list
    bool creaCedole = false; // "Crea Cedole" switched on
    // The stored password could not be opened and the box was left empty: keep what is stored.
    bool conservaPassWd = false;

    CampiMandato()
    {
        for (int i = 0; i < kLineePac; ++i)
            tipoPac[i] = unitaPac[i] = 0;
    }
};

// ---- Dates of three boxes ---------------------------------------------------------------------

// The three boxes from the day box on, each trimmed, joined as day/month/year.
QString TestoDataBox(const CampiMandato& c, int boxGiorno);
// The day number of that date, 0 when the boxes do not form a valid date.
int DataDeiBox(const CampiMandato& c, int boxGiorno);
// The check of a whole date: "//" (all empty), "00/00/0000" or a valid date.
bool DataBoxAccettabile(const CampiMandato& c, int boxGiorno);
// The three texts of a day number: day "00", month "00", four-digit year; one blank each for 0.
void ScriviDataBox(CampiMandato& c, int boxGiorno, int data);

// ---- Proposals and the coupon test ---------------------------------------------------------------

// Box 13 x box 14 / 100 written "#,###,###,##0.00" when above 0, else "".
QString CedolaProposta(const CampiMandato& c);
// Writes the purchase date plus the period (box 9 times the unit) into boxes 16-18; false,
// changing nothing, without a count, a unit or a valid purchase date.
bool PrimaRataProposta(CampiMandato& c);
// Whether the coupon data are complete: count, unit, instalment amount, purchase and maturity.
bool CedoleGenerabili(const CampiMandato& c);
// A PAC line with a type, an amount, a count, a unit and a valid start date.
bool PrelievoCompleto(const CampiMandato& c, int linea);

// Copies the product's data into the boxes: ISIN (blank as " "), period and unit, issue date
// (when above 0) and price, rate, tax rate, maturity date (when above 0) and price.
struct Prodotto;
void CopiaDatiProdotto(CampiMandato& c, const Prodotto& p);

// ---- Load ------------------------------------------------------------------------------------------

struct PrelievoCaricato {
    bool presente = false;
    QString descrizione; // the type's description, by which the screen selects it
};

struct CaricamentoMandato {
    EsitoDb esito;
    bool trovato = false;
    CampiMandato campi;
    QString prodotto;        // ManProdotto as stored
    int periodoCaricato = 0; // ManPeriodo as a whole number
    int rata = 0;            // ManRata
    QString percorso;        // ManPercorso, trimmed
    bool passWdIlleggibile = false;
    qint32 intestato = 0; // the real holder of the holder's row (0 none)
    PrelievoCaricato prelievi[kLineePac];
    bool conPrelievi = false;
};

// Reads the mandate and the holder's row. The purchase date and price fall back to the given
// ones when stored as 0. The type shown is 3 with PAC lines, else ManTipo with a stored 3 as 0.
CaricamentoMandato CaricaMandato(const QString& mandato, qint32 cliente, int acquistoProposto, double prezzoProposto);

// ---- Save --------------------------------------------------------------------------------------------

struct EsitoSalvaMandato {
    EsitoDb esito;
    int passo = 0;         // where it failed: 1 the holder row, 2 a PAC line, 3 the mandate row
    int tipo = kTipoAltro; // the type written
    bool pacCompleto = false;
};

// Writes the holder's row (real holder from box 2, CoChiuso " "), the ten PAC lines and the
// mandate row in one transaction: any failure rolls all of it back. ManPiano "00" goes only into
// a new row (the movement save keeps the modality in it). The type is 3 with a complete PAC line,
// then 1 when "Crea Cedole" is switched on; with type 3 boxes 83 and 84 give ManUId and ManNote.
EsitoSalvaMandato SalvaMandato(const QString& mandato, qint32 cliente, const CampiMandato& c);

// ---- Coupons --------------------------------------------------------------------------------------

enum class EsitoCedole { Generate, DatiIncompleti, Errore };

// Rebuilds the mandate's coupons from the day on: checks the data first (missing ones: the
// message "DATI DELLE CEDOLE INCOMPLETI: CEDOLE NON GENERATE", nothing deleted), then deletes the
// coupons from that day and writes the new ones in one transaction (a failure is shown with the
// engine's text and leaves the schedule as it was).
EsitoCedole GeneraCedole(const QString& mandato, const CampiMandato& c, int da);

// Refills the work copy WCedole with the mandate's coupons, those after the day with state + 5.
// One transaction: a failure leaves the copy as it was.
EsitoDb CaricaCopiaCedole(const QString& mandato, int marcatura);

// The text of a coupon state of the grid (1-3, 6-8); "" for any other.
QString TestoStatoCedola(int stato);

// ---- Fund paths ---------------------------------------------------------------------------------

// The trimmed codes of Percorsi in the table's order; empty when it cannot be read.
QStringList CodiciPercorsi();
