/*
 * Looks up the text and title by the same error number and keeps the box's answer.
 */
#include "situation/ui/ErroriClienteSituazione.h"

#include "app/Comune.h"
#include "clients/ControlliCliente.h"
#include "platform/Messaggi.h"

void MostraErroreClienteSituazione(int numero)
{
    gRisposta = int(MsgBox(MessaggioTestataClientePeriodo(numero), MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(numero)));
}
