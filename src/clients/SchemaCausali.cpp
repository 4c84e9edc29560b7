// Columns read and written by the causal screen and the nations editor.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QString testo(const char* nome, int n)
{
    return QStringLiteral("%1 TEXT(%2)").arg(QLatin1String(nome)).arg(n) + T;
}

const bool registrate = RegistraTabelle({
    {DbSchema::Operativo, "TabCausali",
     {testo("Codice", 3), testo("Descrizione", 40), testo("Segno", 1), testo("Liquidazione", 1), testo("Tipo", 1),
      QStringLiteral("Azione INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE"}},
    {DbSchema::Operativo, "TabNazioni",
     {testo("Codice", 3), testo("Descrizione", 17), testo("CodiceISO", 2), testo("CodiceISTAT", 3), testo("TipoNaz", 1),
      QStringLiteral("GesCmb INTEGER DEFAULT 0")},
     {"primaria:Codice:UNIQUE"}},
});
} // namespace
