// The analysis tables of the work database: WWkPersCli of the control screen, WkPersPortafoglio
// of the per-client setting, and WkPersCli, the control's copy for the print (the same fields).
// One row per key: a mandate code, three blanks and a group code, or "   z" for the portfolio.
#include "app/Schema.h"

namespace {

QStringList colonneAnalisi()
{
    QStringList c{CampoTesto("WkMandato", 15), CampoTesto("WkGruppo", 1), CampoTesto("WkProdotto", 10),
                  CampoTesto("WkProdDescr", 30)};
    for (const char* n : {"WkVersato", "WkInvEff", "WkPesoInvEff", "WkSaldo", "WkDifferenza", "WkDiffPerc", "WkTirx",
                          "WkPercPrfMin", "WkPercPrfMax", "WkAdegua", "WkPesoSaldo", "WkPercAlcMin", "WkPercAlcMax",
                          "WkPercRendim", "WkPercVarian", "WkPercVarInf", "WkPercVarSup"})
        c << QLatin1String(n) + QStringLiteral(" DOUBLE");
    // A colour code, "N" in front when the row lies inside its bands; the back colour a number.
    c << CampoTesto("WkColore", 12) << "WkSfondo INTEGER" << "WkvarSaldMin DOUBLE" << "WkvarSaldMax DOUBLE";
    return c;
}

const bool registrate = RegistraTabelle({
    {DbSchema::Lavoro, "WWkPersCli", colonneAnalisi(), {"primaria:WkMandato:UNIQUE"}},
    {DbSchema::Lavoro, "WkPersPortafoglio", colonneAnalisi(), {"primaria:WkMandato:UNIQUE"}},
    {DbSchema::Lavoro, "WkPersCli", colonneAnalisi(), {"primaria:WkMandato:UNIQUE"}},
}, true);
} // namespace
