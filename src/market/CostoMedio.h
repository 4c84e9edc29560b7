#pragma once
// The average cost per product: for each mandate that holds the product and each holder of it,
// the invested amounts, the units and the average cost per unit, listed when the cost lies in
// a band around a given cost.

#include "platform/Database.h"

#include <QList>
#include <QString>

struct ParametriCostoMedio {
    QString prodotto;          // the code, already padded
    double valoreAttuale = 0;  // current unit value (DIFFERENZA)
    double costo = 0;          // c, the centre of the band
    double scostamento = 0;    // d: per unit, or a percent of c
    bool percento = false;
    bool lordo = false;        // gLordo
    bool soloPositivi = false; // gCostoMedioPositivi (cmmovpos "S")
};

struct RigaCostoMedio {
    int progressivo = 0;
    QString mandato;
    qint32 cliente = 0;
    QString ragioneSociale;
    double costoMedio = 0;
    double differenza = 0;
    double percentuale = 0;
    double saldo = 0;
    double lordo = 0;
    double netto = 0;
    double quote = 0;
};

// The totals of one mandate and holder as the movements build them.
struct TotaliCostoMedio {
    double lordo = 0, netto = 0, versatoLordo = 0, versatoNetto = 0, quote = 0, quoteAcquistate = 0;
    // Adds one movement by its causal's sign and type.
    void aggiungi(const QString& segno, const QString& tipo, double importo, double spese, double commissioni,
                  double quote);
    // The average cost by the rule chosen, never below 0.
    double costoMedio(bool lordo, bool soloPositivi) const;
};

// The band [c, c + d] (or [c + d, c] for d below 0), d as a percent of c when asked. An
// average is tested as the list shows it, to 3 decimals, and the ends without the binary noise
// of their sum, so that a cost shown on an end is inside.
struct Banda {
    double da = 0, a = 0;
    bool contiene(double valore) const;
};
Banda BandaCostoMedio(double costo, double scostamento, bool percento);

// Computes the listed rows. ok false with the engine's text when the query fails.
QList<RigaCostoMedio> CalcolaCostoMedio(const ParametriCostoMedio& p, EsitoDb* esito = nullptr);

// The description of the product, or nothing found (blank code included).
bool DescrizioneProdotto(const QString& codice, QString* descrizione);

// The cells of the list's ten columns for a row.
QStringList CelleCostoMedio(const RigaCostoMedio& r);
// The list's headings, exactly as shown.
QStringList IntestazioniCostoMedio();

// Reads a box in the regional notation (a "." typed alone as the decimal point is accepted
// too). False when the text is not a number.
bool LeggiNumeroBox(const QString& testo, double* valore);
