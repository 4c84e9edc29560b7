#pragma once
// What the control screen CkPersCl writes and reads besides the analysis itself: the list of
// personalised clients CliCkPersCli (refilled when empty), the removal of a client's
// personalisation, the print of the analysis ("PersClCK") and its export to the spreadsheet
// program ("expppc" + code + ".csv"). No widgets: the screen calls these and shows the result.

#include "personalisation/AnalisiPersonalizzazione.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

// RiempiElencoClienti / CaricaElencoClienti: CliCkPersCli emptied and refilled with every client
// that has PersPortafoglio rows (code, name, address, post code, town, province), breach flags
// and check blank, amounts 0; one transaction, so a failure leaves the list as it was.
EsitoDb CaricaElencoClienti();
// Empties ChkVarSaldi, the balance-deviation rows of the last control.
EsitoDb SvuotaScostamentiSaldi();
// Whether CliCkPersCli has no row (a failed read counts as empty, told in esito).
bool ElencoClientiVuoto(EsitoDb* esito = nullptr);
// Whether the client is one of CliCkPersCli.
bool ClienteInElencoControllo(qint32 cliente, EsitoDb* esito = nullptr);

// The list's counters: every client, and those with a breach among the kinds whose check is on
// (CliOut0 to CliOut4 in the order of chkCheCK(0) to (4)).
struct ConteggioElencoControllo {
    int clienti = 0;
    int oltreLimiti = 0;
};
ConteggioElencoControllo ContaElencoControllo(const std::array<bool, kTipiSforamento>& controllati,
                                              EsitoDb* esito = nullptr);

// "&Cancella pers. cliente": the client's CliCkPersCli row and its PersPortafoglio rows, both
// or neither.
EsitoDb CancellaPersonalizzazioneCliente(qint32 cliente);

// The header of the control print, as the screen shows it.
struct DatiStampaControllo {
    QString codice, nome;              // Txt(1), Txt(2)
    std::array<QString, 6> periodo;    // Txt(3) to Txt(8)
    QString nettoLordo;                // SceltaNettoLordo
    GrigliaTotaliControllo gridTot;    // GridTot of the last analysis
    bool soloOltreLimiti = false;      // optMand(0)
};
// The row of PrtTesta (TCampo1 to TCampo14) of the print.
QList<QVariant> CampiTestaControllo(const DatiStampaControllo& d);
// StampaControllo, up to the print: PrtTesta and WkPersCli (a copy of WWkPersCli) written in one
// transaction, gFileReport and, under "Solo oltre i limiti", gFormulaSelezione set. A failure
// rolls everything back, shows the message of the stage reached (gNumErrore 1 to 3) and gives
// false: nothing may be printed then.
bool PreparaStampaControllo(const DatiStampaControllo& d);
// The tables of the print only (the step that the stage messages cover).
bool RiempiStampaControllo(const DatiStampaControllo& d);
// The row filter of the print under "Solo oltre i limiti": the rows outside their bands.
inline const QString kFormulaControlloOltreLimiti = QStringLiteral("{WkPersCli.WkColore}[1]<>'N'");

// The export of the analysis on screen: the rows of WWkPersCli (the shown client's) whose WkColore is a number, by
// group and product; a header of the field names without their first two letters, in capitals,
// then one line per row, each value followed by ";", numbers in the regional notation, lines
// ended by CR LF. Empty when there is no such row (or the read failed, told in esito).
QByteArray TestoEsportazioneControllo(EsitoDb* esito = nullptr);
// The file of the export: gDirTemp + "expppc" + code + ".csv".
QString FileEsportazioneControllo(qint32 cliente);

enum class EsitoEsportazioneControllo { NessunaRiga, Scritto, Errore };
// Writes the export through a temporary file renamed when complete; motivo gets the cause of a
// failure (the rows not read, the file not written).
EsitoEsportazioneControllo EsportaControllo(const QString& percorso, QString* motivo = nullptr);
