#pragma once
// The units of a movement, derived from the texts of the movement entry boxes: amount,
// expenses and commissions in the amount's currency, the currency and rate of the price index,
// and the product's unit value at the movement's date (looked up in Indici when the product or
// the date changed, or no value stands in the box). The screens fill the boxes' texts and the
// values they hold, call CalcolaQuote and write back what it returns; no widget is touched here.

#include <QChar>
#include <QString>

#include <optional>

// Which entry screen computes: the two differ in small points (see CalcolaQuote).
enum class ModoCalcoloQuote {
    Movimento,   // the movement entry screen on Movimenti
    Transitorio, // the entry screen of a client's working set
};

// The box texts (by their numbers on the entry screens) and the values the screen holds.
struct CaselleQuote {
    QString prodotto;                    // Txt(4)
    QString giorno, mese, anno;          // Txt(7), Txt(8), Txt(9)
    QString monetaImporto;               // Txt(10)
    QString importo, spese, commissioni; // Txt(11), Txt(12), Txt(13), in the amount's currency
    QString monetaIndice;                // Txt(14)
    QString cambioIndice;                // Txt(15): units of the index currency per euro
    QString valoreQuota;                 // ValQuote: unit value in the index currency
    QString numeroQuote;                 // NumQuote

    QChar segnoCausale = QLatin1Char(' ');  // "+", "-" or "N"
    QChar tipoCategoria = QLatin1Char(' '); // "S": unit value fixed at 1
    QString monetaProdotto;                 // the product's currency, else the euro code
    QString prodottoAlFuoco;                // trimmed product code when a box last got the focus
    QString dataAlFuoco;                    // the date text then
    QString valorePrecedente;               // gValorePrecedente
    double quote = 0;                       // the movement's units
};

struct EsitoCalcoloQuote {
    CaselleQuote caselle;        // the boxes after the computation
    bool quoteCalcolate = false; // caselle.quote and numeroQuote were set
    // The rate to show beside the amount's currency, when the computation filled that currency.
    std::optional<QString> cambioMostrato;
    QString messaggio;          // a message box to show (OK, no icon), else empty
    bool fuocoProdotto = false; // after the message the focus goes to the product box
    // The index-currency step ran: gNumErrore to set (14 unknown currency, else 0).
    std::optional<int> numErrore;
};

// The movement's date text: day "/" month "/" year, each trimmed.
QString TestoDataQuote(const CaselleQuote& c);

// Units of the currency per euro at the movement's date (today when the three boxes are no
// date), as CambioAllaData gives them for the trimmed code.
double CambioDataMovimento(const CaselleQuote& c, const QString& moneta);
// The rate as the label beside the amount's currency shows it: plain number text, "" for 0.
QString TestoCambioMostrato(double cambio);

// The check of the index currency (box 14): a blank box takes gValutaBase with rate "1"; a
// code other than the euro code (or, for the working set, the lira code) must be a nation of
// TabNazioni, else 14 is returned and the rate box left alone; the rate typed in box 15 stands
// while the code is the one the box had at focus, otherwise the box gets the rate at the date
// ("#0.000000", "1" when there is none). 0 when accepted.
int ControllaMonetaIndice(CaselleQuote& c, ModoCalcoloQuote modo);

// Units = net amount (expenses and commissions off for a causal of sign "+"), converted to the
// index currency when the two currencies differ, divided by the unit value; rounded to three
// decimals, halves away from zero. A lira amount that needed no conversion (a product with the
// unit value fixed at 1) against an index in any currency but the lira is divided by gCambioLire.
// No unit value at the date gives the message "AL PRODOTTO '<code>' MANCANO GLI INDICI" and
// leaves the units as they were; an invalid date leaves them too. For the movement entry screen
// the number boxes are normalised even when the date is invalid, and blank currencies take the
// product's currency; for the working set nothing is done on an invalid date, and blank
// currencies take gValutaBase.
EsitoCalcoloQuote CalcolaQuote(const CaselleQuote& caselle, ModoCalcoloQuote modo = ModoCalcoloQuote::Movimento);
