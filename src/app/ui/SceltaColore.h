#pragma once
// The colour dialog of the program, with the 16 custom colours kept in table Colori.

#include <QString>

class QWidget;

// Shows the colour dialog owned by the form, its custom colours loaded from Colori; when the
// user confirms, stores the custom colours back and returns the chosen colour as " " + its RGB
// value (red in the low byte). "" when the user cancels (nothing is written then).
QString ScegliColore(QWidget* form);
