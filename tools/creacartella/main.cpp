// tarsendo-creacartella [--demo] [--force] [--operatore NAME] <folder>
// Makes a ready data folder; the program started with XDG_CONFIG_HOME=<folder> finds its ini
// there (<folder>/tarsendo.ini).
#include "app/CartellaDati.h"
#include "platform/FoglioCalcoloLibreOffice.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {
// Gives back 2 so that main can return its result directly; 1 is kept for a folder that could not
// be made.
int uso()
{
    std::fprintf(stderr, "uso: tarsendo-creacartella [--demo] [--force] [--operatore NOME] <cartella>\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    OpzioniCartella opzioni;
    // QStringLiteral needs a literal, so this path is fixed when the tool is built.
    opzioni.dirReport = QStringLiteral(TARSENDO_REPORT_DIR);
    QString operatore = QStringLiteral("DEMO");
    QString cartella;
    const QStringList argomenti = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti[i];
        // The order of the tests matters: "--operatore" as the last argument has no value, falls
        // through to the "--" test and ends in the usage text, as does a second folder. A value is
        // taken unchecked: "--operatore --demo x" gives operator "--demo", folder "x" and no demo
        // data.
        if (a == QLatin1String("--demo")) opzioni.demo = true;
        else if (a == QLatin1String("--force")) opzioni.sovrascrivi = true;
        else if (a == QLatin1String("--operatore") && i + 1 < argomenti.size()) operatore = argomenti[++i];
        else if (a.startsWith(QLatin1String("--")) || !cartella.isEmpty()) return uso();
        else cartella = a;
    }
    if (cartella.isEmpty()) return uso();
    // The demo's workbook template is made by LibreOffice, never shown.
    gApriCartellaFoglioCalcolo = ApriCartellaLibreOffice;
    const EsitoCartella e = CreaCartellaDati(cartella, operatore, opzioni);
    if (!e) {
        std::fprintf(stderr, "tarsendo-creacartella: %s\n", qPrintable(e.errore));
        return 1;
    }
    // Upper case applies to this message only; CreaCartellaDati received the name as typed.
    std::printf("Cartella dati pronta: %s (operatore %s)%s\n", qPrintable(cartella), qPrintable(operatore.toUpper()),
                opzioni.demo ? ", con dati dimostrativi" : "");
    // A warning leaves the exit status at 0.
    if (!e.avviso.isEmpty()) std::printf("%s\n", qPrintable(e.avviso));
    return 0;
}
