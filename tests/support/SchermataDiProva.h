#pragma once
// Driving a screen in a test as the user does: showing it and waiting until it is the active
// window, typing into a box, leaving it, clicking a button, reading a grid's column.
// `passi` is how many turns of the event loop are let run afterwards: some screens act on
// their own turn (a check on leaving a box, a deferred refresh), and the tests that count on
// that pass keep their number.

#include <QString>
#include <QStringList>

class FlexGrid;
class QLineEdit;
class QTableWidget;
class QWidget;

// Shows the widget, brings it to the front and waits until it is the active window.
void MostraEAttiva(QWidget* w, int passi = 1);
// The same for a widget already shown (by its constructor or by the screen that opened it).
void Attiva(QWidget* w, int passi = 1);
// Gives the box the focus, selects its text, deletes it and types the text in its place.
void Scrivi(QLineEdit* b, const QString& testo, int passi = 1);
// The same, with one turn of the event loop between the focus and the typing, for screens
// that act when a box gets the focus (a check on the box left, a preset value shown).
void ScriviDopoIlFuoco(QLineEdit* b, const QString& testo, int passi = 1);
// Leaves the widget with Tab.
void Lascia(QWidget* w, int passi = 2);
// Clicks the widget with the left button; it must be visible.
void Clicca(QWidget* b, int passi = 1);
// Clicks the push button of the screen with that objectName; it must exist and be visible.
void Clicca(QWidget* schermata, const QString& nome, int passi = 1);
// The texts of one column of the grid, row by row.
QStringList Colonna(const QTableWidget* g, int colonna);
// Clicks, then double clicks the cell of the grid (row 1 is the first below the header row),
// through the overlay of the fixed columns for a fixed column.
void DoppioClicCella(FlexGrid* g, int riga, int colonna, int passi = 2);
