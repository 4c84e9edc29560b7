#pragma once
// What the program asked of Windows about the user, the folders and the files, answered on
// Linux: the user's configuration folder plays the Windows folder, the home folder the root
// of the current drive.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The logged-on user's name; "" when it cannot be found.
QString NomeUtente();

// The folder that plays the Windows folder: $XDG_CONFIG_HOME, else ~/.config (no final "/").
QString CartellaSistema();

// The folder that plays the root of the current drive: the user's home folder, ending with "/".
QString RadiceUnita();

// The current folder, ending with "/".
QString CartellaCorrente();
// Makes the folder current; false when it cannot.
bool CambiaCartellaCorrente(const QString& cartella);

// A plain file (or a link to one) exists at the path.
bool EsisteFile(const QString& percorso);
// A folder exists at the path.
bool EsisteCartella(const QString& percorso);

// The directory look-up: the name (without folder) of the first entry matching the name or
// the pattern ("*" and "?" in the last part of the path), in name order; folders count only
// with conCartelle. "" when none. On an error, *errore gets the file layer's code (52 bad
// file name) and the result is "".
QString PrimaVoce(const QString& modello, bool conCartelle, int* errore = nullptr);

// The executable's name without its folder (argv[0] of the running program).
QString NomeEseguibile();
// The executable's folder, ending with "/".
QString CartellaEseguibile();

// The system's version value laid out as the old one: low byte the kernel's major number,
// the next byte its minor number; the upper 16 bits repeat them (upper byte major).
quint32 ValoreVersioneSistema();

// Creates one folder level. On failure returns false and gives the file layer's error code
// and its description (76 path not found, 75 path/file access error).
bool CreaCartella(const QString& percorso, int* errore = nullptr, QString* descrizione = nullptr);

// Writes the whole file: the bytes go to a temporary file beside it, which replaces the file
// only when every byte reached the disk, so a failed write leaves the old file (or none) and
// no temporary. On failure gives the system's reason (a full disk says so).
bool ScriviFileIntero(const QString& percorso, const QByteArray& dati, QString* motivo = nullptr);
