/*
 * Moves the balance export settings between storage and an editable form: ini keys become an array
 * of texts and a flag, plan rows become lists of records, and both can be written back. The sort
 * texts built by the two Ordine functions are appended to the SELECTs of the matching Carica
 * functions. A record's rowid carries the state between loading and saving: 0 leads to an insert,
 * any other value to an update of that row. Row writes run inside a transaction and report through
 * EsitoDb.
 */
#include "situation/ImpostazioniEsportazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"

#include <QSqlQuery>

#include <cmath>

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");
// Four pairs of digits, so boxes 1 to 4 start as "00", "26", "00" and "00".
const QString kColonnePredefinite = QStringLiteral("00260000");

// The ini key of each box 5 to 11.
const std::array<const char*, 12> kChiavi{nullptr,       nullptr,      nullptr,      nullptr,
                                          nullptr,       "EspSaldiF",  "EspSaldiG",  "EspSaldRmP",
                                          "EspSaldRmF",  "EspSaldRmY", "EspSaldRmX", "EspSaldXls"};

// The text stops at ORDER BY, so it is valid SQL only once an order is appended. Both tables have
// a Codice column, which is why the sort texts carry the table alias.
const QString kSqlProdExpo = QStringLiteral(
    "SELECT TabProdExpo.rowid, TabProdExpo.Codice, TabProdotti.Descrizione, TabProdExpo.Riga, TabProdExpo.Colonna"
    " FROM dati.TabProdExpo AS TabProdExpo INNER JOIN dati.TabProdotti AS TabProdotti"
    " ON TabProdotti.Codice = TabProdExpo.Codice ORDER BY ");

const QString kSqlCategExpo = QStringLiteral("SELECT rowid, Codice, Riga FROM dati.TabCategExpo ORDER BY ");

// Blank text becomes an invalid QVariant, which Qt binds as NULL, so an empty cell stays distinct
// from a typed 0.
QVariant numeroONull(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return QVariant();
    return InteroDaValore(t);
}

} // namespace

ImpostazioniProdExpo LeggiImpostazioniProdExpo()
{
    ImpostazioniProdExpo v;
    QString colonne = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldiC"));
    if (colonne.trimmed().isEmpty()) colonne = kColonnePredefinite;
    // Box i + 1 takes the two characters from position i * 2; the second box of "00260000" reads
    // "26". Past the end mid gives an empty text, so a shorter value leaves the last boxes blank.
    for (int i = 0; i < 4; ++i) v.txt[size_t(i + 1)] = colonne.mid(i * 2, 2);
    // Starts at 5 because the earlier entries of kChiavi are null pointers: those boxes share the
    // single key EspSaldiC.
    for (size_t i = 5; i <= 11; ++i) v.txt[i] = LeggiIni(gIniProgramma, kParametri, QLatin1String(kChiavi[i]));
    v.nomeXCli = InteroDaValore(LeggiIni(gIniProgramma, QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"))) != 0;
    return v;
}

QString ColonneEspSaldi(const std::array<QString, 12>& txt)
{
    QString c;
    // The fixed width is what lets the reading cut the value by position. Boxes "7", "", "26" and
    // "0" give "07002600".
    for (size_t i = 1; i <= 4; ++i) c += RiempiConZeri(InteroDaValore(txt[i].trimmed()), 2);
    return c;
}

void ScriviImpostazioniProdExpo(const ImpostazioniProdExpo& v)
{
    ScriviIni(gIniProgramma, kParametri, QStringLiteral("EspSaldiC"), ColonneEspSaldi(v.txt));
    for (size_t i = 5; i <= 11; ++i) ScriviIni(gIniProgramma, kParametri, QLatin1String(kChiavi[i]), v.txt[i].trimmed());
    ScriviIni(gIniProgramma, QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"),
              v.nomeXCli ? QStringLiteral("1") : QStringLiteral("0"));
}

QString OrdineProdExpo(const QString& intestazione, bool crescente, const QString& attuale)
{
    // The direction covers the chosen column only; the rowid added later as tie-breaker stays
    // ascending.
    const QString verso = crescente ? QString() : QStringLiteral(" DESC");
    if (intestazione == QLatin1String("CODICE")) return QStringLiteral("TabProdExpo.Codice") + verso;
    if (intestazione == QLatin1String("DESCRIZIONE")) return QStringLiteral("TabProdotti.Descrizione") + verso;
    if (intestazione == QLatin1String("RIG")) return QStringLiteral("TabProdExpo.Riga") + verso;
    return attuale;
}

QString OrdineCategExpo(int colonna, bool crescente)
{
    // Every column number other than 0 sorts by Riga.
    return (colonna == 0 ? QStringLiteral("Codice") : QStringLiteral("Riga")) +
           (crescente ? QString() : QStringLiteral(" DESC"));
}

// A failed read gives an empty list just as an empty plan does, so a caller who must tell them
// apart has to pass esito.
QList<RigaProdExpo> CaricaProdExpo(const QString& ordine, EsitoDb* esito)
{
    QList<RigaProdExpo> righe;
    // The order is one of OrdineProdExpo's own texts, never outside input; rowid keeps it total.
    QSqlQuery q = gDbOperativo.Query(kSqlProdExpo + ordine + QStringLiteral(", TabProdExpo.rowid"), {}, esito);
    // Riga and Colonna stay QVariant so that a NULL in the table is not turned into 0 on the way
    // to the grid.
    while (q.next())
        righe.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3), q.value(4)});
    return righe;
}

QList<RigaCategExpo> CaricaCategExpo(const QString& ordine, EsitoDb* esito)
{
    QList<RigaCategExpo> righe;
    QSqlQuery q = gDbOperativo.Query(kSqlCategExpo + ordine + QStringLiteral(", rowid"), {}, esito);
    while (q.next()) righe.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2)});
    return righe;
}

QList<std::pair<QString, QString>> ProdottiPerExpo()
{
    QList<std::pair<QString, QString>> l;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Codice, Descrizione FROM dati.TabProdotti ORDER BY Descrizione"));
    while (q.next()) l.append({q.value(0).toString(), q.value(1).toString()});
    return l;
}

QStringList CategoriePerExpo()
{
    QStringList l;
    // A NULL class fails the comparison, so such a category is left out. With no ORDER BY the list
    // has no guaranteed order.
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Codice FROM dati.TabCategorie WHERE BuoniCattivi > '0'"));
    while (q.next()) l << q.value(0).toString();
    return l;
}

bool RigaProdExpoValida(const QVariant& riga)
{
    const QString t = riga.toString().trimmed();
    if (t.isEmpty()) return true;
    double v = -1;
    // The number must equal its own truncation: 12 passes, 12.5 does not, and 256 fails the upper
    // limit.
    return TestoNumerico(t, &v) && v >= 0 && v <= 255 && v == std::trunc(v);
}

EsitoDb SalvaRigaProdExpo(RigaProdExpo& r)
{
    // Checked before the transaction opens, so a refused row leaves both the table and the record
    // as they were.
    if (!RigaProdExpoValida(r.riga)) {
        EsitoDb rifiutata;
        rifiutata.ok = false;
        rifiutata.errore = kRigaProdExpoErrata;
        return rifiutata;
    }
    // Both statements take these three values in this order; the update adds the rowid last, for
    // its WHERE.
    const QVariantList valori{r.codice.trimmed(), numeroONull(r.riga), numeroONull(r.colonna)};
    EsitoDb e;
    if (r.rowid == 0) {
        e = InTransazione([&]() {
            return gDbOperativo.Execute(
                QStringLiteral("INSERT INTO dati.TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, ?)"), valori);
        });
        // Filled only on success: after a failed insert the rowid is still 0, and the next attempt
        // inserts again instead of updating a row that does not exist.
        if (e) r.rowid = e.ultimoId.toLongLong();
        return e;
    }
    return InTransazione([&]() {
        return gDbOperativo.Execute(
            QStringLiteral("UPDATE dati.TabProdExpo SET Codice = ?, Riga = ?, Colonna = ? WHERE rowid = ?"),
            valori + QVariantList{r.rowid});
    });
}

EsitoDb SalvaRigaCategExpo(RigaCategExpo& r)
{
    // The list serves both statements, so its order must follow the column order of the INSERT and
    // of the SET clause.
    const QVariantList valori{r.codice.trimmed(), numeroONull(r.riga)};
    EsitoDb e;
    if (r.rowid == 0) {
        e = InTransazione([&]() {
            return gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabCategExpo (Codice, Riga) VALUES (?, ?)"),
                                        valori);
        });
        if (e) r.rowid = e.ultimoId.toLongLong();
        return e;
    }
    return InTransazione([&]() {
        return gDbOperativo.Execute(QStringLiteral("UPDATE dati.TabCategExpo SET Codice = ?, Riga = ? WHERE rowid = ?"),
                                    valori + QVariantList{r.rowid});
    });
}
