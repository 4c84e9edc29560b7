#pragma once
// What the two duplication screens share around their boxes: the input box of a number, the
// date of three boxes, and the client search by name of their source and target rows.

#include <QString>

#include <array>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

// Boxes 1 to 11 of a duplication screen (index 0 unused).
using BoxCopia = std::array<QLineEdit*, 12>;

// A box named "Txt(n)" of that length and width (twips).
QLineEdit* NuovoBoxDuplicazione(QWidget* parent, int n, int lunghezza, int larghezzaTwips);
// The light-yellow background of a look-up box.
void SfondoRicercaDuplicazione(QLineEdit* b);
// The day number of three boxes (day, month, year), 0 when they hold no valid date.
int DataDaBoxDuplicazione(const QLineEdit* giorno, const QLineEdit* mese, const QLineEdit* anno);
// The three boxes all blank.
bool BoxVuotiDuplicazione(const QLineEdit* giorno, const QLineEdit* mese, const QLineEdit* anno);
// Writes the date into the three boxes ("dd", "mm", "yyyy").
void ScriviDataDuplicazione(QLineEdit* giorno, QLineEdit* mese, QLineEdit* anno, int data);

// The outcome of a name search: nobody found, a client taken (current client and gCliente),
// or the picker closed without a choice.
enum class RicercaNomeDuplicazione { NessunCliente, Preso, NessunaScelta };
// Searches the open clients by the name (closed ones left out, the picker's "Anche chiusi"
// unticked); with several, the picker is shown modally under the box.
RicercaNomeDuplicazione CercaClienteDuplicazione(QWidget* schermata, QLineEdit* boxNome);

// The addition to a new client's name: red bold.
void StileAggiuntaDuplicazione(QLineEdit* b);
// The large wait label "MsgAspetta".
QLabel* NuovaAttesaDuplicazione(QWidget* parent);

// Checks of the date boxes: a day not above 31, a month not above 12, three boxes blank or a
// valid date; each gives n when it fails, else 0.
int ControlloGiornoDuplicazione(const QLineEdit* b, int n);
int ControlloMeseDuplicazione(const QLineEdit* b, int n);
int ControlloDataDuplicazione(const BoxCopia& box, int primo, int n);

// Moves the focus from box corrente to the next (or previous) box that is visible and enabled,
// wrapping from 11 to 1 and from 1 to 11; it stays when there is none.
void SpostaBoxDuplicazione(const QWidget* schermata, const BoxCopia& box, int corrente, bool avanti);
// The keys of the boxes while one has the focus: Home to box 1, F4 the look-up of box 1, Enter
// and Down to the next box, Up to the previous.
enum class TastoDuplicazione { NonUsato, Usato, OltreUltimo };  // OltreUltimo: on as Tab
TastoDuplicazione TastoBoxDuplicazione(QKeyEvent* e, const QWidget* schermata, const BoxCopia& box, int corrente,
                                       const std::function<void()>& ricerca);
