#pragma once
// The program's version information, as the information windows show it.

#include <QString>

struct InfoVersione {
    int maggiore = 1;
    int minore = 0;
    int revisione = 0;
    QString descrizione = QStringLiteral("Gestione Clienti per Promotori Finanziari. Personalizzazione del Portafoglio");
    QString commenti = QStringLiteral("DataBase di ACCESS ");
    QString produttore = QStringLiteral("ZELTA");
    QString copyright = QStringLiteral("Copyright \u00A9 ZELTA. Tutti i diritti riservati.");
};

// The version of this program.
const InfoVersione& VersioneProgramma();

// The version of the update check: the three numbers in two digits joined by "." ("06.12.03").
QString TestoVersioneAggiornamento(const InfoVersione& v = VersioneProgramma());

// The date and time of a file as the old runtime gave them ("dd/mm/yyyy hh:mm:ss"); empty when
// the file does not exist.
QString DataOraFile(const QString& percorso);

// The version line of the program information: "Versione:  " + major + "." + minor as "00" +
// "." + revision as "00" + "  del  " + the date part of the executable's date and time (up to
// and with its first blank) + "  ore  " + the rest. Both parts empty when the file is missing.
QString RigaVersione(const QString& eseguibile, const InfoVersione& v = VersioneProgramma());
