#pragma once
// What the detail panels of the situation grid read and write: the mandate under the mouse
// (its marks in the grid cell, contractor, insured, notes, coupon line), its notes and DAS flag
// in Mandati, the balance of a current account rewritten as one movement, and the current price
// of a security. No widget: the grid's panels call these.

#include "platform/Database.h"
#include "situation/GrigliaSituazione.h"
#include "situation/StatoSituazione.h"

#include <QString>
#include <QtGlobal>

// ManTipo of a mandate with coupons and of a current account.
inline const QString kTipoMandatoTitolo = QStringLiteral("1");
inline const QString kTipoMandatoConto = QStringLiteral("4");

// The mandate code of a grid cell: the text without its two marks (the last character the
// DAS/PAC mark, the one before it the notes mark), trimmed; the marks go into segni.
QString SeparaSegniMandato(const QString& cella, SegniMandatoSituazione& segni);

// The fields of a mandate the panels show.
struct InfoMandatoSituazione {
    bool trovato = false;
    QString tipo;  // ManTipo
    QString prodotto, contraente, assicurato, note;
};
// Reads the mandate; a failing read is repeated once after reopening the held mandate table.
InfoMandatoSituazione LeggiInfoMandato(const QString& mandato);

// The texts and the height (twips) of the information panel of a mandate.
struct PannelloInfoMandato {
    QString contraente, assicurato, extra, note, cedola;
    int altezza = 520;
    bool cedolaSottoNote = false;  // the coupon line 220 twips below the notes, else in their place
};
PannelloInfoMandato PreparaPannelloInfo(const StatoSituazione& s, const QString& mandato,
                                        const InfoMandatoSituazione& info, const SegniMandatoSituazione& segni);

// "Rateo:  ... Prossima cedola:  dd/mm/yy   importo:  ..." for the mandate's next coupon on or
// after the valuation date; "" for a blank product or no coupon.
QString TestoCedolaMandato(const StatoSituazione& s, const QString& mandato, const QString& prodotto);

// The notes (one blank for none) and the DAS flag ("S" or " "), one transaction each. A
// mandate that is no longer in Mandati is an error for the notes; the DAS write skips it.
EsitoDb ScriviNoteMandato(const QString& mandato, const QString& note);
EsitoDb ScriviDasMandato(const QString& mandato, bool das);

// The price panel of a security: opened only for a product whose category is of type "T".
struct PrezzoTitoloSituazione {
    bool apribile = false;
    QString valuta;          // ValutaTitolo: the product's currency, gCodEuro when none
    double prezzoLetto = 0;  // PrezzoTitoloLetto: the value at 31/12/2199
};
PrezzoTitoloSituazione LeggiPrezzoTitolo(const QString& prodotto);

// The outcome of the balance rewrite.
struct EsitoSaldoConto {
    EsitoDb db;
    qint32 codice = 0;  // the balance movement's code
};
// Replaces every movement of the current account, in Movimenti and in the working table, by
// one movement of the typed balance at the valuation date, and stores its code in ManPeriodo:
// one transaction, rolled back whole on a failure. A blank or non-numeric text is refused
// ("SALDO NON VALIDO") and changes nothing. On success the data are marked changed and the
// situation valued again.
EsitoSaldoConto RiscriviSaldoConto(StatoSituazione& s, const QString& mandato, const QString& testo);

struct EsitoPrezzoTitolo {
    EsitoDb db;
    double prezzo = 0;   // the typed price (IndValoreMon)
    double euro = 0;     // IndValore
    bool variato = false;  // it differs from the price shown: the grid is filled again
};
// Writes the product's current-price row (31/12/2199): the typed price in the security's
// currency and, in euro, that price divided by the currency's rate at the valuation date
// (rounded to six decimals; unconverted without a rate). A failed read of the rate writes nothing.
EsitoPrezzoTitolo AggiornaPrezzoTitolo(const QString& prodotto, const QString& valuta, const QString& testo,
                                       double prezzoLetto, int dataValutazione);
