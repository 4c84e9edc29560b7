#pragma once
// Outside programs of the screens: any program with its arguments, the current client's
// workbook in the spreadsheet program and the client's card in the program configured for it.
// Paths from the ini and file names are handed over as separate arguments, never as a line
// that a shell would read.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Starts the program with the arguments, in the folder when given, without waiting for it.
// When it cannot be started: the command line followed by "  NON TROVATO", no icon, the
// program's title. True when it started.
bool EseguiProgramma(const QString& programma, const QStringList& argomenti = {}, const QString& cartella = {});

// The spreadsheet program of [APPLICATIVI] Excel started for the advisor on the files, as
// EseguiProgramma; when it ends with an error within 5 s, the same message follows with a line
// feed and its exit text (a program that cannot show anything dies at once). With no program
// set: "PROGRAMMA DEL FOGLIO DI CALCOLO NON IMPOSTATO: [APPLICATIVI] Excel", no icon, the
// program's title, and false.
bool EseguiFoglioCalcolo(const QStringList& argomenti);

// The client's workbook: "XK" + the code in six digits + ".xls".
QString NomeFoglioCliente(qint32 codice);

// The card's extension and kind word from the card program's path: EXCEL gives ".xls" and
// "EXCEL", WORD (WordPad too) ".doc" and "WORD", anything else ".txt" and "TESTO".
struct TipoScheda {
    QString estensione;
    QString parola;
};
TipoScheda TipoSchedaCliente(const QString& programma);
// The client's card: "SK" + the code in six digits + the extension of the program.
QString NomeSchedaCliente(qint32 codice, const QString& programma);

// Opens the current client's workbook ([APPLICATIVI] Excel) in the sheets folder, offering to
// create it when missing ("FOGLIO " + parola + " INESISTENTE"). Nothing for no client or no
// configured program. A file that cannot be written is reported (critical icon, the path and
// the reason), left out and not opened. With cartellaFogli the sheets folder is made current
// first (it stays so when no program is configured).
void ApriFoglioCliente(const QString& parola = QStringLiteral("EXCEL"), bool cartellaFogli = false);

// Opens the current client's card ([APPLICATIVI] Schede, else Editor) in the texts folder,
// offering to create it when missing, as the workbook. gNumErrore: 1 when the program was
// started (or tried), 0 otherwise.
void ApriSchedaCliente();
