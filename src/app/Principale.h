#pragma once
// Shared state of the main window that screens read, and the parts of the exit routine that
// need no window.

#include <QString>
#include <QtGlobal>

// Right and bottom limits for placing windows, in twips: the screen's width and height plus
// 120, set at start-up.
inline int gLarghezzaSchermo = 0;
inline int gAltezzaSchermo = 0;

// Start size of the main window in twips: the screen's, or 12120 by 9120 on a screen wider
// than 13000 twips. (Twips are kept in int: a wide screen passes the old 16-bit limit.)
inline int gLarghezzaMdi = 0;
inline int gAltezzaMdi = 0;
// Main window left and top in twips, from the command line (0 when absent).
inline int gLeftMdi = 0;
inline int gTopMdi = 0;
// The command line held no "|": the program was started without parameters.
inline bool gSenzaParametri = false;
// Client named by the command line (0 none); the control screen sets -1 when it is not one
// of its personalised clients.
inline qint32 gClienteAvvio = 0;
// Result of opening the print engine at start-up (1 open, 0 failed).
inline int gEsitoStampa = 0;
// Set False at start-up; nothing sets it True.
inline bool gUsaStatoTasti = false;

// The window's place as the exit routine stores it: "M" when maximised, else
// "left|top|width|height|" in twips.
QString DescriviPosto(bool massimizzata, int left, int top, int width, int height);

// The executables under which the exit routine stores the window's place ([PARAMETRI] StartUp).
bool SalvaPostoPerEseguibile(const QString& nomeEseguibile);

// The suite's reminder program runs: [VESPELO] HANDLE holds its task id, on Linux the
// process id, alive while /proc/<id> exists. Blank or not a whole number: false.
bool PromemoriaAttivo(const QString& handle);
inline const QString kMessaggioPromemoria = QStringLiteral("PROMEMORIA ANCORA ATTIVO");
