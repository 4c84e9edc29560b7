#pragma once
// Start-up configuration: finding the two ini files, reading and writing their keys, preparing
// the configured folders, and the shared settings that the start-up readers fill.

#include "app/Comune.h"

#include <QString>
#include <QtGlobal>

#include <array>

// ---- The two ini files -------------------------------------------------------------------

// The program's own ini file.
inline QString gIniProgramma;
// The ini file shared with the suite ([PATH] Fileini of the program ini, else the program ini).
inline QString gIniComune;
// The product name under which the ini file may also be found ("Korvan.ini").
inline const QString kNomeProdotto = QStringLiteral("Korvan");
// The last value read by the start-up readers.
inline QString gValoreIni;

// ---- Folders (every one ends with "/") ----------------------------------------------------

inline QString gDirDati;
inline QString gDirLavoro;
inline QString gDirReport;
inline QString gDirReportOperatore;
inline QString gDirSave;
inline QString gDirStampe;
inline QString gDirTemp;
inline QString gDirTesti;
inline QString gDirFogli;
inline QString gDirImpExp;

// ---- Operator ------------------------------------------------------------------------------

// The first five letters of the logged-on user's name (default operator).
inline QString gUtenteWindows;
inline QString gOperatore;

// ---- Settings of the suite (shared ini) and of the program ---------------------------------

inline bool gCostoMedioPositivi = false;
inline QString gPercAss = QStringLiteral("I");    // "V" paid in, "I" invested
inline float gPercMax = 95.0f;
inline QString gTipoStampa = QStringLiteral("V"); // "V" preview, "P" printer dialog, "D" default printer
inline QString gCodLire = QStringLiteral("LIT");
inline QString gCodEuro = QStringLiteral("EUR");
inline double gCambioLire = 1936.27;
inline QString gValutaBase = QStringLiteral("EUR");
inline QString gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
inline int gLungMinMandato = 9;
inline int gLungMaxMandato = 9;
inline QString gCauSaldoIniPiu = QStringLiteral("SI+");
inline QString gCauSaldoIniMeno = QStringLiteral("SI-");
inline QString gCauPlus = QStringLiteral("PM+");
inline QString gCauMinus = QStringLiteral("PM-");
inline QString gCauRateo = QStringLiteral("RTT");
inline QString gDataPersonalizza = QStringLiteral(" ");
inline int gPeriodoDefault = 4;
inline qint16 gAnnoDefault = 0;
inline QString gProdottiRete;    // "A|B|" form, or empty
inline QString gProdottiVitariv; // the same form
inline std::array<QString, 9> gTipoEC{"TUTTO", "TUTTO", "TUTTO", "TUTTO", "TUTTO",
                                      "TUTTO", "TUTTO", "TUTTO", "TUTTO"};
// Picture of the main window's background ([SFONDO] image).
inline QString gImmagineSfondo;
// Personalisation mode: 0 performance targets, any other value yield targets.
inline int gModoPersonalizzazione = 0;
// Month names, 1 to 14 (index 0 unused).
inline std::array<QString, 15> gNomiMesi{};
// The light yellow of boxes that offer a look-up.
inline quint32 gColoreRicerca = RGB(255, 255, 192);

// ---- Routines ------------------------------------------------------------------------------

// Finds the program ini (program folder, then the Windows folder; executable name, then the
// product name) and the shared ini. Shows "File di configurazione inesistente" and returns
// false when no program ini exists (gIniProgramma then keeps the last candidate).
bool TrovaFileIni(const QString& cartellaProgramma, const QString& nomeEseguibile);

// The value of the key (at most 99 characters, comments cut, trimmed); "" when missing.
QString LeggiIni(const QString& file, const QString& sezione, const QString& chiave);
// Writes the key (an empty value leaves it present and empty), then lets pending events run.
void ScriviIni(const QString& file, const QString& sezione, const QString& chiave, const QString& valore);

// Prepares a configured folder: a "%" asks for the operator's sub-folder. Returns the folder,
// or "" (and cartella becomes "") after showing "ERRORE " + chiave when it cannot be created.
QString PreparaCartella(const QString& chiave, QString& cartella);

// Reads [PATH] FILE, [PATH] WORK and [BASE] OPERATORE.
void LeggiCartelleBase();
// Reads every other start-up key; needs gOperatore and gDirDati.
void LeggiParametri();

// [PARAMETRI] personalizzazione read as a number into gModoPersonalizzazione (blank gives 0).
int LeggiModoPersonalizzazione();
// [SituazioneCliente] ESPONI: writes "NO" when blank; true only for "SI".
bool EsponiSituazioneCliente();

// A folder value as read from an ini file: "\" read as "/", a final "/" added (blank stays "").
QString NormalizzaCartella(const QString& valore);
// The form of the product lists: "A|B|", no leading "|"; empty stays empty.
QString NormalizzaListaProdotti(const QString& valore);

// False when the operator code could build a path outside the data folder ("/", "\", "..").
bool OperatoreValido(const QString& operatore);
// The message shown when the operator code is refused.
QString MessaggioOperatoreNonValido(const QString& operatore);
