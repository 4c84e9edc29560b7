// Tables of the frame: the report table, the print tables of the work database, and the
// tables of the suite that the work database attaches although no screen of this program
// reads them beyond a code and a description.
#include "app/Schema.h"

namespace {
const QString T = QStringLiteral(" COLLATE NOCASE");

QStringList serie(const char* prefisso, int quanti, const QString& tipo)
{
    QStringList r;
    for (int i = 1; i <= quanti; ++i) r << QStringLiteral("%1%2 %3").arg(QLatin1String(prefisso)).arg(i).arg(tipo);
    return r;
}

const QString kTesto = QStringLiteral("TEXT(255)") + T;
const QString kNumero = QStringLiteral("DOUBLE");

QList<DefTabella> tabelle()
{
    QList<DefTabella> t{
        {DbSchema::Operativo, "Moduli",
         {"MdPrg INTEGER", CampoTesto("MdKey", 15), CampoTesto("MdTitolo", 50), CampoTesto("MdFile", 15)},
         {"primaria:MdKey:UNIQUE"}},
        {DbSchema::Lavoro, "PrtTesta", serie("TCampo", 15, kTesto) + serie("TNumero", 10, kNumero), {}},
        {DbSchema::Lavoro, "PrtCorpo", serie("CCampo", 18, kTesto) + serie("CNumero", 18, kNumero), {}},
        {DbSchema::Lavoro, "PrtPiede", serie("PNumero", 4, kNumero), {}},
    };
    for (const char* nome : {"DistBanche", "DistCausali", "Distinte", "Distinte04", "ModCodCli", "ParamImp", "Societa",
                             "Documenti"})
        t.append({DbSchema::Operativo, QLatin1String(nome), {CampoTesto("Codice", 20), CampoTesto("Descrizione", 255)},
                  {"primaria:Codice:UNIQUE"}});
    t.append({DbSchema::Operativo, "DocumentiCli",
              {"CliCodice INTEGER NOT NULL", CampoTesto("Codice", 20), CampoTesto("Descrizione", 255)},
              {"primaria:CliCodice,Codice:UNIQUE"}});
    return t;
}

const bool registrate = RegistraTabelle(tabelle(), true);
} // namespace
