#pragma once
// The window implementation of MsgBox: a QMessageBox, Italian button texts.

// Installs the QMessageBox handler as the program's message-box routine.
void InstallaFinestraMessaggi();
