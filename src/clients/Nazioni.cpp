/*
 * Reads countries one at a time, by exact code or by stepping through the codes in order, and
 * saves or deletes them. The four readers differ only in the condition and direction they hand to
 * una, which runs the query and fills the Nazione. Codes are trimmed before saving and before
 * exact searches, so both use one form.
 */
#include "clients/Nazioni.h"

#include "app/Archivi.h"
#include "app/Recordset.h"

#include <QSqlQuery>

namespace {
QString tabella()
{
    return gDbOperativo.t(QStringLiteral("TabNazioni"));
}

// Trims as well: " IT " is stored as "IT", and a blank text as one blank.
QString unBlank(const QString& t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// `dove` and `ordine` become part of the statement and must be fixed text; what the user types
// goes through `valori`. No row and a failed query both return nullopt, and only `esito` tells
// them apart.
std::optional<Nazione> una(const QString& dove, const QString& ordine, const QVariantList& valori, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb "
                                                    "FROM %1 WHERE %2 ORDER BY Codice %3 LIMIT 1")
                                         .arg(tabella(), dove, ordine),
                                     valori, &e);
    if (esito) *esito = e;
    if (!e.ok || !q.next()) return std::nullopt;
    Nazione n;
    n.codice = q.value(0).toString().trimmed();
    n.descrizione = q.value(1).toString().trimmed();
    n.codiceIso = unBlank(q.value(2).toString());
    n.codiceIstat = unBlank(q.value(3).toString());
    n.tipoNaz = unBlank(q.value(4).toString());
    n.gesCmb = q.value(5).toInt();
    return n;
}
} // namespace

std::optional<Nazione> LeggiNazione(const QString& codice, EsitoDb* esito)
{
    return una(QStringLiteral("Codice = ?"), QString(), {codice.trimmed()}, esito);
}

// With codes DE, FR and IT, "F" finds FR. The text is used untrimmed.
std::optional<Nazione> PrimaNazioneDa(const QString& testo, EsitoDb* esito)
{
    return una(QStringLiteral("Codice >= ?"), QString(), {testo}, esito);
}

std::optional<Nazione> NazioneDopo(const QString& codice, EsitoDb* esito)
{
    return una(QStringLiteral("Codice > ?"), QString(), {codice.trimmed()}, esito);
}

// DESC makes LIMIT 1 take the nearest lower code: before IT comes FR, where ascending order would
// give DE.
std::optional<Nazione> NazionePrima(const QString& codice, EsitoDb* esito)
{
    return una(QStringLiteral("Codice < ?"), QStringLiteral("DESC"), {codice.trimmed()}, esito);
}

int ContaNazioni()
{
    return gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella()), {}, 0).toInt();
}

// Box "s", code "us ", shown "US" with place 4 keeps 4; shown "GB" gives kPostoCambioNuovo; box
// "N" gives 0.
int PostoCambioDaSalvare(const QString& boxCambi, const QString& codice, const QString& codiceMostrato,
                         int postoMostrato)
{
    if (boxCambi.trimmed().toUpper() != QLatin1String("S")) return 0;
    const bool stessa = !codiceMostrato.isEmpty() && codice.trimmed().compare(codiceMostrato, Qt::CaseInsensitive) == 0;
    return stessa && postoMostrato > 0 ? postoMostrato : kPostoCambioNuovo;
}

EsitoDb SalvaNazione(const Nazione& n)
{
    const QString codice = n.codice.trimmed();
    // One list serves both statements, which is why the INSERT names Codice last.
    const QVariantList valori{unBlank(n.descrizione), unBlank(n.codiceIso), unBlank(n.codiceIstat), unBlank(n.tipoNaz),
                              n.gesCmb, codice};
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(
            QStringLiteral("UPDATE %1 SET Descrizione = ?, CodiceISO = ?, CodiceISTAT = ?, TipoNaz = ?, GesCmb = ? WHERE Codice = ?")
                .arg(tabella()),
            valori);
        // The insert runs only after an update that succeeded without touching a row; a failed
        // update is returned as it is.
        if (e && e.righe == 0)
            e = gDbOperativo.Execute(
                QStringLiteral("INSERT INTO %1 (Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb, Codice) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(tabella()),
                valori);
        return e;
    });
}

int EliminaNazione(const QString& codice)
{
    Recordset rs;
    EsitoDb r = rs.apriTabella(gDbOperativo, QStringLiteral("TabNazioni"));
    if (r) r = rs.impostaIndice(QStringLiteral("primaria"));
    if (r) r = rs.Seek(QStringLiteral("="), {codice.trimmed()});
    // An error at any of the three steps ends here, before NoMatch is consulted; a country that is
    // not there gives 0.
    if (!r) return NumeroErroreDb(r);
    return rs.NoMatch() ? 0 : CancellaRecord(rs);
}
