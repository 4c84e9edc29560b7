/*
 * Copies one client's movements of a date range into the work table MovCliInd and supplies the
 * SELECT that lists them. RiempiMovCliInd has to run first: the list takes no parameters, since
 * client and dates were already applied by the copy.
 */
#include "mandates/MovimentiVisite.h"

#include "app/Archivi.h"
#include "mandates/Mandati.h"

#include <QStringList>

namespace {

const QString kSqlSvuota = QStringLiteral("DELETE FROM main.MovCliInd");

// One copy statement: the holder condition names the client's own rows, then the rows paired
// to it. The unique code passes over a movement the other statement (or a second holder row)
// already copied.
QString sqlCopia(const QString& condizioneTitolare)
{
    // The holder column is put in as text because a column name cannot be bound. Both column lists
    // come from ElencoCampiMovimenti, which keeps target and source fields in step.
    return QStringLiteral("INSERT OR IGNORE INTO main.MovCliInd (%1) SELECT %2 FROM dati.Movimenti AS Movimenti"
                          " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
                          " INNER JOIN dati.Cointestatari AS Cointestatari ON Cointestatari.CoMandato = Mandati.ManMandato"
                          " WHERE Cointestatari.%3 = ? AND Movimenti.MovData >= ? AND Movimenti.MovData <= ?")
        .arg(ElencoCampiMovimenti(), ElencoCampiMovimenti(QStringLiteral("Movimenti.")), condizioneTitolare);
}

} // namespace

EsitoDb RiempiMovCliInd(qint32 cliente, int da, int a)
{
    return InTransazione([&]() -> EsitoDb {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuota);
        if (!e) return e;
        // Both passes bind the same three values and differ only in the holder column.
        for (const char* campo : {"CoCliente", "CoIntestato"})
            if (e = gDbLavoro.Execute(sqlCopia(QString::fromLatin1(campo)), {cliente, da, a}); !e) return e;
        return e;
    });
}

QString SqlElencoMovCliInd()
{
    // Dates are day numbers counted from 30/12/1899, so 45292 shows as 01/01/2024. The sort names
    // MovCliInd.MovData in full: the bare name would mean the formatted text, which puts
    // 02/01/2024 before 15/12/2023.
    return QStringLiteral(
        "SELECT MovCliInd.MovCodice, MovCliInd.MovMandato, TabProdotti.Descrizione,"
        " strftime('%d/%m/%Y', julianday('1899-12-30') + MovCliInd.MovData) AS MovData,"
        " TabCausali.Segno, MovCliInd.MovImporto, MovCliInd.MovIndice, MovCliInd.MovQuote,"
        " TabCausali.Descrizione AS CauDescrizione, MovCliInd.MovSpese, MovCliInd.MovCommissioni,"
        " MovCliInd.MovMonetaImp, MovCliInd.MovImportoMon, MovCliInd.MovTipo"
        " FROM main.MovCliInd AS MovCliInd"
        " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = MovCliInd.MovMandato"
        " INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " INNER JOIN dati.TabCausali AS TabCausali ON TabCausali.Codice = MovCliInd.MovCausale"
        " ORDER BY MovCliInd.MovData, MovCliInd.MovCodice");
}
