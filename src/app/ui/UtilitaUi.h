#pragma once
// The shared routines that write into a control.

#include <QColor>
#include <QtGlobal>

class QLabel;

// A colour as the old program kept it (red in the low byte, then green, then blue).
QColor ColoreRgb(quint32 rgb);

// Writes the weekday's name of the day number into the label, in the weekday's colour.
void MostraGiornoSettimana(QLabel* etichetta, int data);

// Loads Qt's own Italian texts (its print, colour and file dialogs, its buttons) from Debian's
// Qt 6 translations into the application. False when they are not installed.
bool CaricaTraduzioniQt();
