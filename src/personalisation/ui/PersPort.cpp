#include "personalisation/ui/PersPort.h"

#include "app/Principale.h"
#include "app/ui/Startup.h"
#include "clients/Clienti.h"

PersPort::PersPort(QWidget* parent) : SchermataFiglia(QStringLiteral("PersPort"), true, parent)
{
    setWindowTitle(QStringLiteral("Imposta Cliente"));
}

void PersPort::Load()
{
    SchermataFiglia::Load();
    m_senzaCliente = gCodCliente < 1;
    if (gClienteAvvio > 0) LeggiCliente(gClienteAvvio);
    TieniPrincipaleNelloSchermo();
}

void PersPort::Unload()
{
    if (gClienteAvvio > 0 || m_senzaCliente) ChiudiProgramma();
}
