/*
 * Reads and changes the named category sets, stored as plain (Codice, Categoria) rows of
 * dati.TabTipoEC, and turns a set into an SQL condition for the reports. A set has no record of
 * its own: it exists as long as one row carries its name. Names are trimmed before they are bound,
 * and ScegliTipoEC keeps the set chosen for a context both in memory and in the program ini.
 */
#include "clients/TipiElenco.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"

#include <QSqlQuery>

#include <array>

namespace {
// The position is the context number, so the order must not change. A missing entry would compile
// and leave a null pointer at the end.
const std::array<const char*, kContestiTipoEC> kParole{
    "SITUAZIONE CLIENTE PER MANDATO",
    "VISITE AI CLIENTI",
    "ELENCO CLIENTI PER VARIAZIONE SALDO",
    "SITUAZIONE ANNUALE",
    "PERSONALIZZ. PORTAF.",
    "SCOSTAMENTO SALDO",
    "CONFRONTO PLUS/MINUS PER IL PESO (parziale)",
    "CONFRONTO PLUS/MINUS PER IL PESO (totale)",
    "CONFRONTO PLUS/MINUS PER IL CONFRONTO",
};
} // namespace

QString ParolaContestoTipoEC(int contesto)
{
    // Tested before the cast, which would turn a negative context into a huge index.
    if (contesto < 0 || contesto >= kContestiTipoEC) return {};
    return QString::fromUtf8(kParole[size_t(contesto)]);
}

QString ChiaveIniTipoEC(int contesto)
{
    return QStringLiteral("TIPOEC") + QString::number(contesto);
}

// The cut comes before the trim, so leading blanks use up the width: "  PORTAFOGLIO" becomes
// "PORTAFOG".
QString NomeTipoEC(const QString& testo)
{
    return TagliaTesto(testo, kLungNomeTipoEC).trimmed();
}

// "TUTTI" and "tutte" mean every category, while "TUTT" or "TUTTIX" is an ordinary set name.
bool TipoECTutto(const QString& insieme)
{
    const QString s = insieme.trimmed();
    return s.isEmpty() || (s.size() == 5 && s.startsWith(QLatin1String("TUTT"), Qt::CaseInsensitive));
}

// The column name goes into the SQL text as it stands, so it must come from the program and not
// from typed input. The fragment holds one "?": add it where its place among the placeholders
// matches the place of its value in valori.
QString CondizioneTipoEC(const QString& insieme, const QString& colonnaCategoria, QVariantList& valori)
{
    if (TipoECTutto(insieme)) return {};
    valori << insieme.trimmed();
    return QStringLiteral(" AND ") + colonnaCategoria +
           QStringLiteral(" IN (SELECT Categoria FROM dati.TabTipoEC WHERE Codice = ?)");
}

// A failed query gives an empty list, just like a table without sets; pass esito to tell them
// apart.
QStringList InsiemiTipoEC(EsitoDb* esito)
{
    QStringList r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT DISTINCT Codice FROM dati.TabTipoEC WHERE trim(Codice) <> '' ORDER BY Codice"), {}, &e);
    if (e.ok)
        while (q.next()) r << q.value(0).toString().trimmed();
    if (esito) *esito = e;
    return r;
}

QStringList CategorieDelTipoEC(const QString& insieme)
{
    QStringList r;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT Categoria FROM dati.TabTipoEC WHERE Codice = ? ORDER BY rowid"), {insieme.trimmed()});
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}

QList<QStringList> RigheTipoEC()
{
    QList<QStringList> r;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Codice, Categoria FROM dati.TabTipoEC ORDER BY rowid"));
    while (q.next()) r << QStringList{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    return r;
}

QList<CategoriaSelezionabile> CategorieSelezionabili(const QString& insieme, OrdineCategorie ordine, bool ascendente)
{
    // Only fixed column names reach the statement's text; the set is a bound value.
    QString chiave;
    switch (ordine) {
    case OrdineCategorie::Tipo: chiave = QStringLiteral("Tipo"); break;
    case OrdineCategorie::Totale: chiave = QStringLiteral("Totale"); break;
    case OrdineCategorie::BuoniCattivi: chiave = QStringLiteral("BuoniCattivi"); break;
    case OrdineCategorie::Codice: break;
    }
    const QString verso = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Type descending gives "Tipo DESC, Codice ASC", so equal types keep a steady order.
    const QString order = chiave.isEmpty() ? QStringLiteral("Codice") + verso
                                           : chiave + verso + QStringLiteral(", Codice ASC");
    QList<CategoriaSelezionabile> r;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT Codice, Tipo, Totale, BuoniCattivi FROM dati.TabCategorie c "
                       "WHERE NOT EXISTS (SELECT 1 FROM dati.TabTipoEC t WHERE t.Codice = ? AND t.Categoria = c.Codice) "
                       "ORDER BY ") + order,
        {insieme.trimmed()});
    while (q.next())
        r << CategoriaSelezionabile{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                    q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
    return r;
}

EsitoDb AggiungiCategorieTipoEC(const QString& insieme, const QStringList& categorie)
{
    const QString nome = insieme.trimmed();
    if (nome.isEmpty() || categorie.isEmpty()) return {};
    // A refused insert ends the loop with its result and the earlier ones are rolled back: if the
    // second of three fails, none stays.
    return InTransazione([&]() -> EsitoDb {
        for (const QString& c : categorie) {
            EsitoDb r = gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES (?, ?)"),
                                             {nome, c});
            if (!r) return r;
        }
        return {};
    });
}

EsitoDb RimuoviCategoriaTipoEC(const QString& insieme, const QString& categoria)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.TabTipoEC WHERE Codice = ? AND Categoria = ?"),
                                {insieme.trimmed(), categoria});
}

EsitoDb EliminaTipoEC(const QString& insieme)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.TabTipoEC WHERE Codice = ?"), {insieme.trimmed()});
}

void ScegliTipoEC(int contesto, const QString& insieme)
{
    // Outside 0 to 8 nothing is written, neither past the end of gTipoEC nor under a stray ini
    // key.
    if (contesto < 0 || contesto >= kContestiTipoEC) return;
    gTipoEC[size_t(contesto)] = insieme;
    ScriviIni(gIniProgramma, QStringLiteral("PARAMETRI"), ChiaveIniTipoEC(contesto), insieme);
}
