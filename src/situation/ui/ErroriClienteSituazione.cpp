#include "situation/ui/ErroriClienteSituazione.h"

#include "app/Comune.h"
#include "platform/Messaggi.h"

void MostraErroreClienteSituazione(int numero)
{
    const QString testo =
        numero == 1 ? QStringLiteral("CODICE CLIENTE INESISTENTE") : QStringLiteral("CLIENTE NON CODIFICATO");
    gRisposta = int(MsgBox(testo, MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(numero)));
}
