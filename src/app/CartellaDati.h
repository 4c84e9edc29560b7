#pragma once
// A ready data folder for the program: the program ini and the shared ini with working paths,
// the operator's sub-folders, the four databases with the whole schema, the report table and
// report files, the reference rows the program needs, and on request a deterministic set of
// demo data (clients, products with price indices, exchange rates, mandates, movements).

#include <QString>
#include <QtGlobal>

struct OpzioniCartella {
    bool demo = false;         // add the demo data
    bool sovrascrivi = false;  // re-create a folder that already holds a data folder
    QString dirReport;         // where the report files come from; none copied when empty
    int oggi = 0;              // day number of "today" for the demo's last dates; 0 = the system date
    quint32 seme = 20240611;   // seed of the demo data
    int numeroClienti = 40;
};

struct EsitoCartella {
    bool ok = true;
    QString errore;
    QString avviso;  // what a made folder lacks, and why (the demo's workbook template)
    explicit operator bool() const { return ok; }
};

// The program ini of a data folder (found there through XDG_CONFIG_HOME) and the shared ini.
inline const QString kIniProgrammaCartella = QStringLiteral("tarsendo.ini");
inline const QString kIniComuneCartella = QStringLiteral("comune.ini");
// The template of the client workbooks of the balance export, in the data folder.
inline const QString kModelloFoglioSaldi = QStringLiteral("XK000000.xls");

// True when the folder already holds a data folder (its program ini or one of its databases).
bool EsisteCartellaDati(const QString& radice, const QString& operatore);

// Makes the data folder below radice for the operator. Uses the default workspace and leaves
// it closed. Refuses an existing data folder unless opzioni.sovrascrivi; then only the files
// this routine makes are replaced, nothing else in the folder is touched. The demo names
// LibreOffice Calc as the spreadsheet program, offers the balance export and makes the
// workbook template through gApriCartellaFoglioCalcolo; without it the folder is made all the
// same and avviso says so.
EsitoCartella CreaCartellaDati(const QString& radice, const QString& operatore, const OpzioniCartella& opzioni = {});
