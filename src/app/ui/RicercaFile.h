#pragma once
// The file search of Ctrl+F: a file dialog on a folder, owned by the screen; the file the user
// picks is opened with the program the desktop gives it.

#include <QString>

class QWidget;

// Shows the search on the folder (nothing when the folder does not exist). True when a file
// was picked and handed to its program.
bool ApriRicercaFile(QWidget* form, const QString& cartella);
