#include "personalisation/ui/GesPerformance.h"

#include "app/ui/Startup.h"

GesPerformance::GesPerformance(QWidget* parent) : SchermataFiglia(QStringLiteral("GesPerformance"), false, parent)
{
}

void GesPerformance::Load()
{
    SchermataFiglia::Load();
    setWindowTitle(obiettiviRendimento() ? QStringLiteral("Imposta Rendimenti") : QStringLiteral("Imposta Performance"));
}

void GesPerformance::Unload()
{
    if (gStartup) gStartup->mostraMenu(true);
    ChiudiProgramma();
}
