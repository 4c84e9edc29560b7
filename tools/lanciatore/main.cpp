// tarsendo-lanciatore <program ini> <ScreenName>: opens one registered screen on the data
// folder of that ini, after reading the ini, opening the databases and the print engine as the
// program does.
// Without arguments it lists the names of the screens it can open.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Principale.h"
#include "app/ui/StampaReport.h"
#include "app/ui/Tasti.h"
#include "app/ui/UtilitaUi.h"
#include "platform/FoglioCalcoloLibreOffice.h"
#include "platform/ui/FinestraMessaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarsendo"));
    CaricaTraduzioniQt();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList argomenti = app.arguments().mid(1);
    if (argomenti.size() < 2) {
        if (!argomenti.isEmpty()) err << "uso: tarsendo-lanciatore <file ini del programma> <NomeSchermata>\n";
        for (const auto& nome : SchermateRegistrate()) out << nome << '\n';
        return argomenti.isEmpty() ? 0 : 2;
    }
    const QString ini = QFileInfo(argomenti.at(0)).absoluteFilePath();
    if (!QFileInfo(ini).isFile()) {
        err << "File di configurazione inesistente: " << ini << '\n';
        return 2;
    }
    const QString nome = argomenti.at(1);
    if (!SchermateRegistrate().contains(nome)) {
        err << "Schermata non registrata: " << nome << '\n';
        return 2;
    }

    InstallaFinestraMessaggi();
    gApriCartellaFoglioCalcolo = ApriCartellaLibreOffice;
    InstallaGestoreTasti();
    gIniProgramma = ini;
    const QString comune = LeggiIni(ini, QStringLiteral("PATH"), QStringLiteral("Fileini"));
    gIniComune = !comune.isEmpty() && QFileInfo(comune).isFile() ? comune : ini;
    gLarghezzaSchermo = LarghezzaSchermoTwips() + 120;
    gAltezzaSchermo = AltezzaSchermoTwips() + 120;
    LeggiCartelleBase();
    gOperatore = gOperatore.toUpper();
    // The operator builds the folders made next: one that leaves them is refused, as the
    // program refuses it.
    if (!OperatoreValido(gOperatore)) {
        err << MessaggioOperatoreNonValido(gOperatore) << '\n';
        return 2;
    }
    LeggiParametri();
    if (!ApriDatabase([&](const QString& s) { err << s << '\n'; })) return 1;
    // As the program's Load: the screens tried here print.
    ApriMotoreStampa();

    QDialog* schermata = CreaSchermata(nome);
    const int esito = schermata ? MostraModale(schermata) : -1;
    delete schermata;
    ChiudiDatabase();
    return esito < 0 ? 1 : 0;
}
