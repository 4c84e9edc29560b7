#include "personalisation/ui/PersClAu.h"

#include "app/ui/Startup.h"

PersClAu::PersClAu(QWidget* parent) : SchermataFiglia(QStringLiteral("PersClAu"), false, parent)
{
    setWindowTitle(QStringLiteral("Imposta Automaticamente"));
}

void PersClAu::Load()
{
    SchermataFiglia::Load();
}

void PersClAu::Unload()
{
    if (gStartup) gStartup->mostraMenu(true);
    ChiudiProgramma();
}
