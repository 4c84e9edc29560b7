/*
 * Builds the yearly return rows of a client as formatted text and then stores them in the print
 * table. Each TirClientePeriodo call leaves its totals in the gTir variables, from which
 * PercAssolutaRendimentoAnnuo and the row amounts are taken. A year is therefore read first on its
 * own and used up before the cumulative reading overwrites those totals. The rows stay in memory
 * until ScriviRendimentoAnnuo replaces the table's content.
 */
#include "situation/RendimentoAnnuo.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "platform/DataOle.h"
#include "situation/CalcoloTir.h"

#include <QDate>

#include <cmath>

namespace {

const QString kFormatoPercento = QStringLiteral("#,###,###,##0.00");

// Empties the print body: every row of the last computation goes.
const QString kSqlSvuota = QStringLiteral("DELETE FROM main.PrtCorpo");
// One row, CCampo1 to CCampo14 in order.
const QString kSqlRiga = QStringLiteral(
    "INSERT INTO main.PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CCampo9,"
    " CCampo10, CCampo11, CCampo12, CCampo13, CCampo14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QString importo(double v)
{
    return FormattaImporto(v, 12);
}

QString percento(double v)
{
    return FormattaNumero(v, kFormatoPercento);
}

} // namespace

QString PercAssolutaRendimentoAnnuo()
{
    const double guadagno = gTirSaldoFinale - gTirInvestitoEffettivo;
    const bool suInvestito = gPercAss == QLatin1String("I") && VerificaPercMax(guadagno, gTirInvestitoEffettivo);
    const double divisore = suInvestito ? gTirInvestitoEffettivo : gTirBaseVersato;
    if (divisore == 0) return QString();
    // The divisor loses its sign so that the percentage keeps that of the gain: 50 gained over a
    // base of -200 gives 25, not -25.
    return percento(guadagno * 100 / std::abs(divisore));
}

QVector<RigaRendimentoAnnuo> RigheRendimentoAnnuo(int primaData, int ultimaData, const QString& codice,
                                                  const QString& nome)
{
    QVector<RigaRendimentoAnnuo> righe;
    double versato = 0, prelevato = 0, trasferitoPiu = 0, trasferitoMeno = 0;
    // Must start at 0: a count left by an earlier computation would give rows to the empty years
    // before the first movement.
    gTirNumMovimenti = 0;
    const int primoAnno = DaDataOle(primaData).year(), ultimoAnno = DaDataOle(ultimaData).year();
    for (int anno = primoAnno; anno <= ultimoAnno; ++anno) {
        // Whole calendar years are read even when the dates fall mid-year: 15/3/2020 to 10/6/2021
        // reads all of 2020 and 2021.
        const double tasso = TirClientePeriodo(DataOle(anno, 1, 1), DataOle(anno, 12, 31), kSlotRendimentoAnnuo);
        // Set by the first year whose reading met a movement; never cleared again, so every
        // later year has its row.
        if (gTirNumMovimenti == 0) continue;
        versato += gTirVersato;
        prelevato += gTirPrelevato;
        trasferitoPiu += gTirTrasferitoPiu;
        trasferitoMeno += gTirTrasferitoMeno;
        QStringList c(14);
        c[0] = QString::number(anno);
        c[1] = importo(gTirSaldoIniziale);
        c[2] = importo(gTirVersato);
        c[3] = importo(gTirPrelevato);
        c[4] = importo(gTirInvestitoEffettivo - gTirSaldoIniziale);
        c[5] = importo(gTirSaldoFinale);
        const QString assoluta = PercAssolutaRendimentoAnnuo();
        // An empty percentage shows as 0 for the year, while the cumulative one in c[11] stays
        // empty.
        c[6] = assoluta.isEmpty() ? QStringLiteral("0") : assoluta;
        c[7] = percento(tasso);
        c[8] = codice;
        c[9] = nome;
        c[12] = importo(gTirTrasferitoPiu);
        c[13] = importo(gTirTrasferitoMeno);
        // From the first movement to the year's end: the totals are replaced by these.
        const double cumulato = TirClientePeriodo(0, DataOle(anno, 12, 31), kSlotRendimentoAnnuo);
        c[10] = percento(cumulato);
        c[11] = PercAssolutaRendimentoAnnuo();
        righe.append({c});
    }
    // Balances and percentages do not add up over the years, so their cells hold a blank. Without
    // year rows this row is still added, with zero amounts.
    QStringList totali(14, QStringLiteral(" "));
    totali[1] = QStringLiteral("Totali: ");
    totali[2] = importo(versato);
    totali[3] = importo(prelevato);
    totali[12] = importo(trasferitoPiu);
    totali[13] = importo(trasferitoMeno);
    righe.append({totali});
    return righe;
}

EsitoDb ScriviRendimentoAnnuo(const QVector<RigaRendimentoAnnuo>& righe)
{
    return InTransazione(AmbitoTransazione::SoloLavoro, [&]() {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuota);
        // Testing e first stops at the first failed statement, whose result InTransazione then
        // receives. A row must bring 14 fields, one per placeholder.
        for (qsizetype i = 0; e && i < righe.size(); ++i) {
            QVariantList valori;
            for (const QString& c : righe.at(i).campi) valori << c;
            e = gDbLavoro.Execute(kSqlRiga, valori);
        }
        return e;
    });
}
