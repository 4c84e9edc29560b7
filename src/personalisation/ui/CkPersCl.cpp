#include "personalisation/ui/CkPersCl.h"

#include "app/Principale.h"
#include "app/ui/Startup.h"

CkPersCl::CkPersCl(QWidget* parent) : SchermataFiglia(QStringLiteral("CkPersCl"), true, parent)
{
    setWindowTitle(QStringLiteral("Controllo Personalizzazioni"));
}

void CkPersCl::Load()
{
    SchermataFiglia::Load();
    // The client of the command line is taken only when it is one of the list; otherwise
    // -1 tells the setting screen opened beside this one that no client came from outside.
    if (gClienteAvvio > 0 && m_clienti.contains(gClienteAvvio))
        m_clienteScelto = gClienteAvvio;
    else
        gClienteAvvio = -1;
    TieniPrincipaleNelloSchermo();
}

void CkPersCl::Unload()
{
    m_clienti.clear();
    ChiudiProgramma();
}
