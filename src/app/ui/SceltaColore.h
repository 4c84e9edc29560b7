#pragma once
// The colour dialog of the program, with the 16 custom colours kept in table Colori.

#include <QString>

class QWidget;

// Shows the colour dialog owned by the form, its custom colours loaded from Colori; when the
// user confirms, stores the custom colours back and returns the chosen colour as " " + its RGB
// value (red in the low byte). "" when the user cancels (nothing is written then). For a colour
// that text will take on white (testoSuBianco), one too light to read (contrast below 3:1) is
// questioned: Yes keeps it, No opens the dialog again.
QString ScegliColore(QWidget* form, bool testoSuBianco = false);
