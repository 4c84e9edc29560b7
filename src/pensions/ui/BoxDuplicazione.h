#pragma once
// What the two duplication screens share around their boxes: the input box of a number, the
// date of three boxes, and the client search by name of their source and target rows.

#include <QString>

class QLineEdit;
class QWidget;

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
