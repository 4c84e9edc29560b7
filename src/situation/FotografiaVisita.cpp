#include "situation/FotografiaVisita.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "situation/CalcoloTir.h"
#include "situation/Situazione.h"

#include <QVariant>

#include <cmath>

namespace {

// The client's last visit is the date recorded last, even an earlier one.
const QString kSqlUltimaVisita =
    QStringLiteral("UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?");
// A second snapshot on the same date replaces the figures; the key fields stay.
const QString kSqlAggiornaVisita = QStringLiteral(
    "UPDATE visite.VisiteN SET VsSaldo = ?, VsVersato = ?, VsPrelevato = ?, VsTrasferitoP = ?, VsTrasferitoN "
    "= ?,"
    " VsPercAss = ?, VsPercTir = ?, VsDataSaldo = ?, VsTipoElenco = ? WHERE VsCliente = ? AND VsData = ?");
const QString kSqlAggiungiVisita = QStringLiteral(
    "INSERT INTO visite.VisiteN (VsSaldo, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsPercAss,"
    " VsPercTir, VsDataSaldo, VsTipoElenco, VsCliente, VsData) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

double PercAssolutaVisita(double saldoFinale, double investitoEffettivo, double baseVersato) {
    const double guadagno = saldoFinale - investitoEffettivo;
    const double base = gPercAss == QLatin1String("I") && VerificaPercMax(guadagno, investitoEffettivo)
                            ? investitoEffettivo
                            : baseVersato;
    if (base == 0) return 0;
    return Arrotonda(guadagno * 100 / std::fabs(base), 2);
}

EsitoDb RegistraFotografiaVisita(const DatiFotografiaVisita& d) {
    if (d.dataVisita <= 0) return {};

    // The whole history up to the valuation date, closed mandates in: the screen's choice is put
    // back at once, whatever the computation found.
    gAncheChiusi = true;
    EsitoDb letta;
    const double tir = TirClientePeriodo(0, d.dataValutazione, 1, &letta);
    gAncheChiusi = d.chiusi;
    // Figures from a failed read are not the client's: nothing is stored.
    if (!letta) return letta;

    const QVariantList valori{d.saldoProprio ? gTirSaldoFinale : d.totaleSituazione,
                              gTirVersato,
                              gTirPrelevato,
                              gTirTrasferitoPiu,
                              gTirTrasferitoMeno,
                              PercAssolutaVisita(gTirSaldoFinale, gTirInvestitoEffettivo, gTirBaseVersato),
                              tir,
                              d.dataUltimiIndici != 0 ? d.dataUltimiIndici : d.dataValutazioneProposta,
                              gTipoEC[1],
                              d.cliente,
                              d.dataVisita};
    // Both rows or neither: a failed snapshot leaves the client's last visit as it was.
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(kSqlUltimaVisita, {d.dataVisita, d.cliente});
        if (!e) return e;
        e = gDbOperativo.Execute(kSqlAggiornaVisita, valori);
        if (e && e.righe == 0) e = gDbOperativo.Execute(kSqlAggiungiVisita, valori);
        return e;
    });
}
