/*
 * Looks up, counts, adds and deletes the names held in dati.Percorsi. The look-ups that return a
 * name go through primo, which gives the first match trimmed, so stepping forward or back means
 * asking for the nearest Codice after or before the given text. Both writes run inside
 * InTransazione and hand back its EsitoDb.
 */
#include "pensions/Percorsi.h"

#include "app/Archivi.h"
#include "app/Utilita.h"

#include <QSqlQuery>

namespace {

const QString kSqlConta = QStringLiteral("SELECT COUNT(*) FROM dati.Percorsi");
const QString kSqlDa = QStringLiteral("SELECT Codice FROM dati.Percorsi WHERE Codice >= ? ORDER BY Codice LIMIT 1");
const QString kSqlDopo = QStringLiteral("SELECT Codice FROM dati.Percorsi WHERE Codice > ? ORDER BY Codice LIMIT 1");
const QString kSqlPrima = QStringLiteral("SELECT Codice FROM dati.Percorsi WHERE Codice < ? ORDER BY Codice DESC LIMIT 1");
const QString kSqlEsiste = QStringLiteral("SELECT 1 FROM dati.Percorsi WHERE Codice = ?");
const QString kSqlInserisci = QStringLiteral("INSERT INTO dati.Percorsi (Codice) VALUES (?)");
const QString kSqlElimina = QStringLiteral("DELETE FROM dati.Percorsi WHERE Codice = ?");

QString primo(const QString& sql, const QString& testo)
{
    return TestoDaCampo(gDbOperativo.Valore(sql, {testo})).trimmed();
}

} // namespace

int ContaPercorsi(EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlConta, {}, &e);
    int n = 0;
    if (e && q.next()) n = q.value(0).toInt();
    else if (e) e = Database::FineLettura(q);
    if (esito) *esito = e;
    return n;
}

QString PercorsoCheIniziaCon(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return QString();
    // The query alone may return a name that merely sorts later: with only "Alfa" and "Delta"
    // stored, "Be" finds "Delta", and the prefix test turns that into an empty string.
    const QString p = primo(kSqlDa, t);
    return p.startsWith(t, Qt::CaseInsensitive) ? p : QString();
}

QString PercorsoSuccessivo(const QString& testo) { return primo(kSqlDopo, testo.trimmed()); }
QString PercorsoPrecedente(const QString& testo) { return primo(kSqlPrima, testo.trimmed()); }

bool EsistePercorso(const QString& nome) { return gDbOperativo.Valore(kSqlEsiste, {nome.trimmed()}).isValid(); }

EsitoDb AggiungiPercorso(const QString& nome)
{
    // The text is cut to 20 characters before the look-up, so the name tested is the same one that
    // would be inserted. A blank name writes nothing.
    const QString t = TagliaTesto(nome.trimmed(), kLungPercorso);
    return InTransazione([&]() {
        if (t.isEmpty()) return EsitoDb();
        EsitoDb e;
        QSqlQuery q = gDbOperativo.Query(kSqlEsiste, {t}, &e);
        if (!e) return e;
        if (q.next()) return e;  // an existing path is left as it is
        e = Database::FineLettura(q);
        if (e) e = gDbOperativo.Execute(kSqlInserisci, {t});
        return e;
    });
}

EsitoDb EliminaPercorso(const QString& nome)
{
    return InTransazione([&]() { return gDbOperativo.Execute(kSqlElimina, {nome.trimmed()}); });
}
