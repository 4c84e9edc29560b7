// The result table of the client situation (work database): one row per mandate shown; and the
// weekly rows of the balance export.
#include "app/Schema.h"

namespace {

QStringList colonne()
{
    QStringList c{"FinCodice INTEGER NOT NULL", CampoTesto("FinMandato", 15), CampoTesto("FinProdottoCod", 10),
                  CampoTesto("FinProdottoDes", 30), CampoTesto("FinBuoniCattivi", 1)};
    for (const char* n : {"FinVLordo", "FinVNetto", "FinPLordo", "FinPNetto", "FinTLordP", "FinTNettP", "FinTLordN",
                          "FinTNettN", "FinSaldoI", "FinEffett", "FinIndice", "FinQuote"})
        c << QLatin1String(n) + QStringLiteral(" DOUBLE");
    c << CampoTesto("FinCategoria", 10) << CampoTesto("FinGruppo", 1) << CampoTesto("FinMoneta", 3)
      << QStringLiteral("FinRNetto DOUBLE") << QStringLiteral("FinRlordo DOUBLE");
    return c;
}

// One row per movement of the export's weekly series, with its product and causal.
QStringList colonneSettimana()
{
    return {QStringLiteral("MovData INTEGER"),        QStringLiteral("MovImporto DOUBLE"),
            QStringLiteral("MovQuote DOUBLE"),        QStringLiteral("MovSpese DOUBLE"),
            QStringLiteral("MovCommissioni DOUBLE"),  CampoTesto("ProdCodice", 4),
            CampoTesto("CauTipo", 1),                 CampoTesto("CauSegno", 1)};
}

// The asset-class report's rows: the nine class amounts first, by position; the rest by name.
QStringList colonneBuoniCattivi()
{
    QStringList c;
    for (int k = 1; k <= 9; ++k) c << QStringLiteral("ClaClasse%1 DOUBLE").arg(k);
    c << CampoTesto("ClaCodici", 255);
    for (int k = 1; k <= 8; ++k) c << CampoTesto(QStringLiteral("ClaNote%1").arg(k).toLatin1().constData(), 50);
    c << QStringLiteral("ClaData INTEGER");
    for (int k = 1; k <= 3; ++k)
        c << QStringLiteral("ClaPeso%1 DOUBLE").arg(k) << CampoTesto(QStringLiteral("ClaFlg%1").arg(k).toLatin1().constData(), 1);
    c << QStringLiteral("ClaTotalizzato INTEGER") << QStringLiteral("ClaSaldoFisso DOUBLE")
      << QStringLiteral("ClaSaldoVaria DOUBLE") << QStringLiteral("ClaSaldoTotale DOUBLE");
    for (int k = 1; k <= 4; ++k) c << QStringLiteral("ClaPesoP%1 DOUBLE").arg(k) << QStringLiteral("ClaFlgP%1 INTEGER").arg(k);
    c << QStringLiteral("ClaSaldoPiramide DOUBLE");
    for (int k = 1; k <= 4; ++k) c << QStringLiteral("ClaTotP%1 DOUBLE").arg(k) << QStringLiteral("ClaPercP%1 DOUBLE").arg(k);
    c << CampoTesto("ClaTitTot1", 50) << CampoTesto("ClaTitTot2", 50) << QStringLiteral("ClaImporto DOUBLE");
    return c;
}

const bool registrate = RegistraTabelle(
    {{DbSchema::Lavoro, "MovimentiFinti", colonne(), {"primaria:FinCodice:UNIQUE"}},
     // The mandate print's rows: one per situation row, with the client and an optional account.
     {DbSchema::Lavoro, "Liquidazioni",
      {CampoTesto("Nome", 35), CampoTesto("Conto", 50), CampoTesto("Fondo", 30), CampoTesto("Mandato", 15),
       "Codice INTEGER"},
      {}},
     {DbSchema::Lavoro, "MovWeek", colonneSettimana(), {"data:MovData"}},
     // The flow series of the balance export: the outside fund house's movements of the client.
     {DbSchema::Lavoro, "MovMorgan", {"MovData INTEGER", "MovImporto DOUBLE", CampoTesto("MovCausale", 3)}, {}},
     // The statement's policy mandates of the printed client.
     {DbSchema::Lavoro, "QMandati",
      {CampoTesto("ManMandato", 15), CampoTesto("ManContraente", 35), CampoTesto("ManAssicurato", 35)},
      {}},
     {DbSchema::Lavoro, "BuoniCattivi", colonneBuoniCattivi(), {}}},
    true);

// The statement's footer: up to four summarised categories, block k with its category code in
// PCampo(k+1) and its eight amounts in PNumero(5+8k) to PNumero(12+8k).
QStringList colonnePiede()
{
    QStringList c;
    for (int i = 1; i <= 4; ++i) c << CampoTesto(qPrintable(QStringLiteral("PCampo%1").arg(i)), 255);
    for (int i = 5; i <= 36; ++i) c << QStringLiteral("PNumero%1 DOUBLE").arg(i);
    return c;
}
const bool piede = RegistraTabelle({{DbSchema::Lavoro, "PrtPiede", colonnePiede(), {}}});
} // namespace
