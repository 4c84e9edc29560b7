#pragma once
// The shared routines that write into a control.

class QLabel;

// Writes the weekday's name of the day number into the label, in the weekday's colour.
void MostraGiornoSettimana(QLabel* etichetta, int data);
