// Tables of printing: the print tables of the work database and the report table.
#include "app/Schema.h"

namespace {
// Text columns come first, then numeric ones, each numbered from 1. A count of 0 skips its loop,
// so the prefix passed with it goes unused.
QStringList Colonne(const QString& testi, int nTesti, const QString& numeri, int nNumeri)
{
    QStringList c;
    for (int i = 1; i <= nTesti; ++i) c << testi + QString::number(i) + QStringLiteral(" TEXT(255) COLLATE NOCASE");
    for (int i = 1; i <= nNumeri; ++i) c << numeri + QString::number(i) + QStringLiteral(" DOUBLE");
    return c;
}

// SchemaTabelle.cpp registers these tables too, with ordineCompleto. Its column definitions win in
// either order of initialisation, so a type changed only here has no effect.
const bool registrate = RegistraTabelle({
    {DbSchema::Lavoro, QStringLiteral("PrtTesta"), Colonne(QStringLiteral("TCampo"), 15, QStringLiteral("TNumero"), 10), {}},
    {DbSchema::Lavoro, QStringLiteral("PrtCorpo"), Colonne(QStringLiteral("CCampo"), 18, QStringLiteral("CNumero"), 18), {}},
    {DbSchema::Lavoro, QStringLiteral("PrtPiede"), Colonne(QString(), 0, QStringLiteral("PNumero"), 4), {}},
    {DbSchema::Operativo,
     QStringLiteral("Moduli"),
     {QStringLiteral("MdPrg INTEGER"), QStringLiteral("MdKey TEXT(15) COLLATE NOCASE"),
      QStringLiteral("MdTitolo TEXT(50) COLLATE NOCASE"), QStringLiteral("MdFile TEXT(15) COLLATE NOCASE")},
     {QStringLiteral("primaria:MdKey:UNIQUE")}},
});
} // namespace
