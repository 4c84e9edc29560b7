#pragma once
// The window implementation of MsgBox: a QMessageBox, Italian button texts.

// Installs the QMessageBox handler as the program's message-box routine.
void InstallaFinestraMessaggi();

class QMessageBox;
// Widens the box so that the window manager can show its whole title beside its buttons.
void AllargaPerTitolo(QMessageBox& box);
