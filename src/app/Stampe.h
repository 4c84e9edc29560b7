#pragma once
// Printing: the print tables that screens fill, the report table Moduli that turns a report key
// into a report file, the look-up of report files, and the filling protocol of the printing
// screens with its stage messages. The print itself is done by Gstampe (app/ui/Gstampe.h).

#include "platform/Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Report file to print (set by the screen; Gstampe cuts a trailing ".rpt").
inline QString gFileReport;
// Record selection formula for the next print-engine print, or empty; cleared by every print.
inline QString gFormulaSelezione;
// Handle of the last print job. (The result of the last print-engine call, gEsitoStampa,
// lives with the main window's state in app/Principale.h.)
inline short gJobStampa = 0;
// The printer used last: device name, driver name and port.
inline QString gStampanteNome;
inline QString gStampanteDriver;
inline QString gStampantePorta;

// The 26 standard rows of Moduli: the key in the first 10 characters, then the title.
const QStringList& RigheStandardModuli();

// The report file of a key: MdFile of its Moduli row (key compared without regard to case),
// else key + ".rpt". An unusable table shows "Tabella dei moduli non aggiornata!".
QString NomeFileReport(const QString& chiave);

// Rebuilds Moduli from scratch and fills it; says how it went in a message box.
void CreaTabellaModuli();
// Writes the 26 standard rows into Moduli ([REPORT] of the program ini may name the file), in
// one transaction; a failed row is skipped, the failure returned is the commit's.
EsitoDb CaricaTabellaModuli();

// The report file: in the operator's report folder, else in the common one. trovato tells
// whether the returned path (the common one when neither has it) exists.
QString CercaFileReport(const QString& nomeFile, bool* trovato = nullptr);

// One row of a print table: field name and value.
using RigaStampa = QList<QPair<QString, QVariant>>;

// The printing screens' protocol, steps 1 to 3: empties PrtTesta, PrtCorpo and PrtPiede, then
// writes the header row, the body rows and (when not empty) the footer row, all in one
// transaction. On failure it rolls back (the tables keep the last print), shows the stage
// message ("ERRORE n: ...", gNumErrore = n) once it has ended and returns false: nothing may be
// printed then.
bool RiempiTabelleStampa(const RigaStampa& testa, const QList<RigaStampa>& corpo, const RigaStampa& piede = {});

// The two-stage form for screens that fill the tables with insert-from-select statements:
// empties the tables named and runs the statements in one transaction, as above.
bool RiempiTabelleStampaDaSelect(const QStringList& tabelle, const QStringList& istruzioni,
                                 const QList<QVariantList>& valori = {});
