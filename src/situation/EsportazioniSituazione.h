#pragma once
// The situation handed to the spreadsheet program as text: every cell of the grid
// ("expsxc" + client + ".csv" in the temporary folder) and the pie data ("torta.csv" in the work
// folder, opened with the chart workbook "torta.xls"). Both are written whole to a temporary
// file renamed at the end, after checking that the spreadsheet program does not hold the final
// file open.

#include "situation/GrigliaSituazione.h"
#include "situation/StatoSituazione.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The file of the grid export of the client.
QString FileEsportazioneGriglia(qint32 cliente);
// The grid's rows, header first, each cell followed by ";". cella(riga, colonna) gives the
// texts, row 0 the header row.
QStringList RigheEsportazioneGriglia(int righe, int colonne, const std::function<QString(int, int)>& cella);

// The lines of "torta.csv" for the last fill: the client, the totals, the period, one share per
// category, blank lines to 30, then one line per mandate row of the grid up to the totals.
QStringList RigheDatiTorta(const StatoSituazione& s, const GrigliaSituazioneDati& d, qint32 cliente,
                           const QString& nome, int righeGriglia, int colonneGriglia,
                           const std::function<QString(int, int)>& cella);

// Whether the spreadsheet program holds the file open: its lock file stands beside it.
bool FileInUsoDalFoglio(const QString& percorso);

// Writes the lines (CR LF after each) in the system's code page. On failure false and the
// reason: "Il file " + path + " è in uso" for a file held open, else the system's reason.
bool ScriviFileTestoSituazione(const QString& percorso, const QStringList& righe, QString* motivo = nullptr);
