#include "personalisation/ui/PersCliente.h"

#include "app/ui/Startup.h"

PersCliente::PersCliente(QWidget* parent) : SchermataFiglia(QStringLiteral("PersCliente"), false, parent)
{
    setWindowTitle(QStringLiteral("Situazione Cliente"));
}

void PersCliente::Load()
{
    SchermataFiglia::Load();
}

void PersCliente::Unload()
{
    if (gStartup) gStartup->mostraMenu(true);
    ChiudiProgramma();
}
