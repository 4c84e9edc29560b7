#include "mandates/PrimaData.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "clients/TipiElenco.h"
#include "platform/DataOle.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <optional>

namespace {

// The earliest movement date of the mandates selected by the holder condition, optionally
// restricted to the categories of a list type; nothing when there is none or the query fails.
std::optional<int> primaData(const QString& condizioneTitolare, const QVariantList& valoriTitolare,
                             const QString& insieme)
{
    QString sql = QStringLiteral(
        "SELECT MIN(Movimenti.MovData) FROM dati.Movimenti AS Movimenti"
        " INNER JOIN dati.Cointestatari AS Cointestatari ON Movimenti.MovMandato = Cointestatari.CoMandato");
    QVariantList valori = valoriTitolare;
    if (!insieme.isEmpty()) {
        sql += QStringLiteral(
            " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Cointestatari.CoMandato"
            " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto");
    }
    sql += QStringLiteral(" WHERE ") + condizioneTitolare;
    if (!insieme.isEmpty()) {
        sql += QStringLiteral(
            " AND trim(TabProdotti.Categoria) IN"
            " (SELECT trim(Categoria) FROM dati.TabTipoEC WHERE trim(Codice) = ?)");
        valori << insieme;
    }
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    if (!e.ok || !q.next() || q.value(0).isNull()) return std::nullopt;
    return q.value(0).toInt();
}

} // namespace

int PrimaDataCliente(int tipoElenco)
{
    const int oggi = DataOle(QDate::currentDate());
    QString insieme;
    if (tipoElenco >= 0 && tipoElenco < int(gTipoEC.size()) && !TipoECTutto(gTipoEC[size_t(tipoElenco)]))
        insieme = gTipoEC[size_t(tipoElenco)].trimmed();
    if (gCodCliente == 0) return oggi;

    // A holder row with no CoIntestato is an ordinary one.
    const QString titolare = gMarriage
        ? QStringLiteral("Cointestatari.CoCliente = ?")
        : QStringLiteral("Cointestatari.CoCliente = ? AND COALESCE(Cointestatari.CoIntestato, 0) < 1");
    int r = primaData(titolare, {gCodCliente}, insieme).value_or(oggi);
    if (const auto abbinato = primaData(QStringLiteral("Cointestatari.CoIntestato = ?"), {gCodCliente}, insieme))
        r = std::min(r, *abbinato);
    return r;
}
