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

// The control's list of personalised clients with each one's breach flags and totals.
QStringList colonneElencoClienti()
{
    QStringList c{"CliCodice INTEGER", CampoTesto("CliRagsoc", 40), CampoTesto("CliIndirizzo", 40), CampoTesto("CliCap", 5),
                  CampoTesto("CliLocalita", 30), CampoTesto("CliProvincia", 2)};
    for (const char* n : {"CliOut0", "CliOut1", "CliOut2", "CliOut3", "CliOut4", "CliCheck"}) c << CampoTesto(n, 1);
    for (const char* n : {"CliInvestito", "CliSaldo", "CliDifferenza", "CliDiffPerc", "CliPercPrfMin", "CliPercPrfMax"})
        c << QLatin1String(n) + QStringLiteral(" DOUBLE");
    return c;
}

// The mandates found inside the balance band by the balance-deviation analysis.
QStringList colonneScostamentoSaldi()
{
    return {"Cliente INTEGER",     CampoTesto("nome", 40),  CampoTesto("Mandato", 15), CampoTesto("ProdCod", 10),
            CampoTesto("ProdDes", 30), "Saldo DOUBLE",      "SaldoPerc DOUBLE",        "SaldoTirx DOUBLE",
            "SaldoTot DOUBLE"};
}

const bool registrate = RegistraTabelle({
    {DbSchema::Lavoro, "CliCkPersCli", colonneElencoClienti(), {"primaria:CliCodice:UNIQUE"}},
    {DbSchema::Lavoro, "ChkVarSaldi", colonneScostamentoSaldi(), {"Cliente:Cliente"}},
    {DbSchema::Lavoro, "WWkPersCli", colonneAnalisi(), {"primaria:WkMandato:UNIQUE"}},
    {DbSchema::Lavoro, "WkPersPortafoglio", colonneAnalisi(), {"primaria:WkMandato:UNIQUE"}},
    {DbSchema::Lavoro, "WkPersCli", colonneAnalisi(), {"primaria:WkMandato:UNIQUE"}},
}, true);
} // namespace
