/*
 * Sets up Qt, the message window and the key handler, then loads the start-up window and runs the
 * event loop.
 */
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "app/ui/UtilitaUi.h"
#include "platform/FoglioCalcoloLibreOffice.h"
#include "platform/ui/FinestraMessaggi.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarsendo"));
    CaricaTraduzioniQt();
    InstallaFinestraMessaggi();
    InstallaGestoreTasti();
    gApriCartellaFoglioCalcolo = ApriCartellaLibreOffice;

    OpzioniAvvio opzioni;
    opzioni.rigaComando = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    Startup finestra(opzioni);
    finestra.Load();
    // Load can already have ended the run: its exit code is returned and no window is shown.
    if (finestra.finito()) return finestra.codiceUscita();
    finestra.show();
    const int codice = app.exec();
    return finestra.finito() ? finestra.codiceUscita() : codice;
}
