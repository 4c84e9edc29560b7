/*
 * Supplies the column list of Movimenti for SQL text and moves a mandate's site password between
 * its typed and its stored form. Typed text goes through ManPassWdDaSalvare before the UPDATE, and
 * a stored field comes back through ManPassWdInChiaro, so the two must agree on how an absent
 * password is kept, which is a single blank.
 */
#include "mandates/Mandati.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "platform/SecretBox.h"

#include <QSqlQuery>

const QStringList& CampiMovimenti()
{
    // Built on the first call and then shared; a copy between movement tables pairs its columns by
    // this order.
    static const QStringList c{"MovCodice",      "MovMandato",   "MovCausale",  "MovData",     "MovQuote",
                               "MovMonetaImp",   "MovImportoMon", "MovSpese",    "MovCommissioni", "MovMonetaInd",
                               "MovIndiceMon",   "MovIndiceCmb", "MovImporto",  "MovIndice",   "MovTipo"};
    return c;
}

QString ElencoCampiMovimenti(const QString& prefisso)
{
    QStringList campi;
    for (const QString& c : CampiMovimenti()) campi << prefisso + c;
    return campi.join(QStringLiteral(", "));
}

QString ManPassWdInChiaro(const QVariant& campo, bool* ok)
{
    if (ok) *ok = true;
    const QString conservato = TestoDaCampo(campo).trimmed();
    // Tested before opening, because the blank stored for an absent password is not sealed text.
    if (conservato.isEmpty()) return {};
    const std::optional<QString> chiaro = SecretBox::open(conservato);
    if (!chiaro) {
        if (ok) *ok = false;
        return {};
    }
    return chiaro->trimmed();
}

std::optional<QString> ManPassWdDaSalvare(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return QStringLiteral(" ");
    return SecretBox::seal(t);
}

QString LeggiManPassWd(const QString& mandato, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT ManPassWd FROM dati.Mandati WHERE ManMandato = ?"),
                                     {mandato.trimmed()}, &e);
    if (esito) *esito = e;
    if (!e.ok || !q.next()) return {};
    return ManPassWdInChiaro(q.value(0));
}

EsitoDb ScriviManPassWd(const QString& mandato, const QString& testo)
{
    const std::optional<QString> valore = ManPassWdDaSalvare(testo);
    // Sealing comes before the UPDATE, so without a key the password already stored is not
    // touched.
    if (!valore) {
        EsitoDb r;
        r.ok = false;
        r.errore = QStringLiteral("Chiave di protezione non disponibile");
        return r;
    }
    return gDbOperativo.Execute(QStringLiteral("UPDATE dati.Mandati SET ManPassWd = ? WHERE ManMandato = ?"),
                                {*valore, mandato.trimmed()});
}
