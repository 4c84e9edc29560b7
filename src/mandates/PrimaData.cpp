#include "mandates/PrimaData.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Periodo.h"
#include "clients/TipiElenco.h"
#include "platform/DataOle.h"
#include "platform/Database.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

#include <algorithm>

namespace {

// The earliest movement date of the mandates selected by the holder condition, optionally
// restricted to the categories of a list type; today when there is none or the query fails.
int primaData(const QString& condizioneTitolare, const QVariantList& valoriTitolare, const QString& insieme, int oggi,
              EsitoDb* esito = nullptr)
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
    // Asked for every client of a batch (the yearly returns, the rate of every client): prepared once.
    QSqlQuery& q = Workspace::predefinito().preparata(sql);
    LegaValori(q, valori);
    const bool riga = q.exec() && q.next();
    const EsitoDb e = riga ? EsitoDb{} : Database::FineLettura(q);
    const int r = riga && !q.value(0).isNull() ? q.value(0).toInt() : oggi;
    q.finish();
    if (!e.ok && esito && esito->ok) *esito = e;
    return r;
}

// The client's own holder rows: with gMarriage unset only ordinary ones (no CoIntestato).
QString condizioneProprie()
{
    return gMarriage ? QStringLiteral("Cointestatari.CoCliente = ?")
                     : QStringLiteral("Cointestatari.CoCliente = ? AND COALESCE(Cointestatari.CoIntestato, 0) < 1");
}

} // namespace

int PrimaDataCliente(int tipoElenco, EsitoDb* esito)
{
    const int oggi = DataOle(Oggi());
    QString insieme;
    if (tipoElenco >= 0 && tipoElenco < int(gTipoEC.size()) && !TipoECTutto(gTipoEC[size_t(tipoElenco)]))
        insieme = gTipoEC[size_t(tipoElenco)].trimmed();
    if (gCodCliente == 0) return oggi;
    const int proprie = primaData(condizioneProprie(), {gCodCliente}, insieme, oggi, esito);
    return std::min(proprie, primaData(QStringLiteral("Cointestatari.CoIntestato = ?"), {gCodCliente}, insieme, oggi, esito));
}

int PrimaDataMandato(const QString& mandato)
{
    const int oggi = DataOle(Oggi());
    if (gCodCliente == 0) return oggi;
    const QString m = QStringLiteral("Movimenti.MovMandato = ? AND ");
    return std::min(primaData(m + condizioneProprie(), {mandato, gCodCliente}, {}, oggi),
                    primaData(m + QStringLiteral("Cointestatari.CoIntestato = ?"), {mandato, gCodCliente}, {}, oggi));
}
