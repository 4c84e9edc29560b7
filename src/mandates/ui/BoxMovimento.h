#pragma once
// The boxes the two movement entry screens (GesMovim on Movimenti, AggMovCl on a working set)
// share: Txt(1) to Txt(15) with their labels, lengths and key kinds, the unit value ValQuote and
// the units NumQuote, and the steps that read and write them alike on both screens.

#include "mandates/CalcoloQuote.h"

#include <QString>

#include <optional>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class Schermata;

inline constexpr int kBoxMovimento = 16;  // Txt(1) to Txt(15); 0 unused

// Creates the boxes on the parent, named, limited, filtered and aligned; the labels of those
// that have one (etichette[n] stays null otherwise).
void CreaBoxMovimento(QWidget* parent, QLineEdit* txt[kBoxMovimento], QLabel* etichette[kBoxMovimento],
                      QLineEdit** valQuote, QLineEdit** numQuote);

// A change of the box recomputes the units (the product, 7 to 15).
bool BoxPrezzato(int n);

// Puts the outcome of the unit computation on the screen: the boxes and the units written with
// the screen's filling flag set, the shown rate, gNumErrore, then the message, after which the
// focus goes to the product box when the outcome says so.
void MostraCalcoloQuote(const EsitoCalcoloQuote& r, Schermata* schermata, bool& riempendo,
                        QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote, QLineEdit* numQuote,
                        QLabel* cambio, double& quote);

// The movement's date text: day "/" month "/" year, each trimmed.
QString TestoDataBox(QLineEdit* const txt[kBoxMovimento]);
// The box texts as the unit computation reads them (the values held are the screen's).
CaselleQuote CaselleDaBox(QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote, const QLineEdit* numQuote);
// Writes back the currencies, amounts, index rate and unit value the computation returned.
void ScriviCaselleQuote(const CaselleQuote& d, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote);

// Moves the focus from box da to the next (or previous) box that is open and shown, round the
// array.
void SpostaFocusBox(QLineEdit* const txt[kBoxMovimento], const QWidget* schermata, int da, bool avanti);

// The number of the array box o (1 to 15), -1 when o is none of them.
int NumeroBox(QLineEdit* const txt[kBoxMovimento], const QObject* o);

// What the boxes saw at their focus: the product code and date text when the last array box got
// it, and for each box (0 ValQuote, 1 to 15, 16 NumQuote) its text with that product and date,
// since a box's check runs after the next box took the focus.
struct FuocoBoxMovimento {
    QString prodotto, data;
    QString entrata[kBoxMovimento + 1];
    QString prodottoEntrata[kBoxMovimento + 1];
    QString dataEntrata[kBoxMovimento + 1];

    // Box n (1 to 15; -1 for ValQuote and NumQuote) got the focus: its text is selected and kept
    // in gValorePrecedente, gSaltaControllo and gNumErrore are cleared.
    void entra(QLineEdit* box, int n, QLineEdit* const txt[kBoxMovimento], const QLineEdit* valQuote);
};

// The box a FocusIn event enters, with its number in n (-1 for ValQuote and NumQuote): null for
// another event or widget, and when the focus only comes back with the window or from a popup.
QLineEdit* BoxEntrato(QObject* o, QEvent* e, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                      QLineEdit* numQuote, int* n);

// The keys of the boxes, without modifiers: Enter moves to the next open box, Up and Down to the
// previous and next one; ValQuote and NumQuote stand for the array box last at the focus
// (corrente). After box 15 and from ValQuote Enter leaves the array (Esci: the screen moves the
// focus on).
enum class TastoBox { Ignorato, Preso, Esci };
TastoBox TastoBoxMovimento(QKeyEvent* e, QWidget* fuoco, QLineEdit* const txt[kBoxMovimento], QLineEdit* valQuote,
                           QLineEdit* numQuote, int corrente, const QWidget* schermata);

// The question for a date more than 180 days from today: nothing when it is nearer, else
// whether the advisor said Yes.
std::optional<bool> ChiediDataVecchia(int data);

// The look-up of box 15: the rate of the index currency at the date, "#0.000000", when above
// 0; with whether it differs from the text the box had at its focus.
struct CambioIndiceRicerca {
    QString testo;
    bool cambiato = false;
};
std::optional<CambioIndiceRicerca> CambioIndiceDaRicerca(const QString& monetaIndice, int data, const QString& precedente);
