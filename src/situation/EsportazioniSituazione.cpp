/*
 * Turns the situation into lines of ";" separated text and writes them to disk. The line builders
 * do no file work: they read cell texts through the callback they are given, so they depend on the
 * grid's rows and columns but not on the widget that shows them. The pie lines also draw on the
 * totals, groups and categories of the last fill, so the callback and the data must describe the
 * same fill. The writer refuses a file whose lock file exists before it builds any bytes.
 */
#include "situation/EsportazioniSituazione.h"

#include "app/Avvio.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"
#include "platform/Sistema.h"

#include <QFileInfo>

namespace {

const QString kFormatoImporto = QStringLiteral("#,###,###,##0.00");
constexpr int kRigheTestataTorta = 30;
constexpr int kLunghezzaProdotto = 23;

QString importo(double v) { return FormattaNumero(v, kFormatoImporto); }
QString data(int giorno) { return DaDataOle(giorno).toString(QStringLiteral("dd/MM/yyyy")); }

int colonnaCodice(const LayoutSituazione& l, int codice)
{
    // A code that the layout does not show gives column 0, so the caller always has a column it
    // can read.
    const int c = int(l.codici.indexOf(codice));
    return c < 0 ? 0 : c;
}

} // namespace

QString FileEsportazioneGriglia(qint32 cliente)
{
    return gDirTemp + QStringLiteral("expsxc") + QString::number(cliente) + QStringLiteral(".csv");
}

QStringList RigheEsportazioneGriglia(int righe, int colonne, const std::function<QString(int, int)>& cella)
{
    QStringList r;
    for (int i = 0; i < righe; ++i) {
        QString riga;
        // The separator also follows the last cell: two cells "a" and "b" give "a;b;".
        for (int c = 0; c < colonne; ++c) riga += cella(i, c) + QLatin1Char(';');
        r << riga;
    }
    return r;
}

QStringList RigheDatiTorta(const StatoSituazione& s, const GrigliaSituazioneDati& d, qint32 cliente,
                           const QString& nome, int righeGriglia, int colonneGriglia,
                           const std::function<QString(int, int)>& cella)
{
    const TotaliSituazione& t = d.totali;
    // The transfers of the situation's total group (the single pie's).
    const double piu = d.gruppi.empty() ? 0 : d.gruppi.front().trasferitoPiu;
    const double meno = d.gruppi.empty() ? 0 : d.gruppi.front().trasferitoMeno;
    QStringList r{
        QStringLiteral("  Cliente    ;  ") + QString::number(cliente) + QStringLiteral("   ;") + nome.trimmed(),
        QStringLiteral("Saldo Totale;") + importo(s.totaleSituazione),
        QStringLiteral("VERSATO;") + importo(s.lordo ? t.vLordo : t.vNetto),
        QStringLiteral("PRELEVATO ;") + importo(t.prelievi),
        QStringLiteral("TRASFERITO + ;") + importo(piu),
        QStringLiteral("TRASFERITO - ;") + importo(meno),
        QStringLiteral("TRASFERITO TOT.;") + importo(piu + meno),
        QStringLiteral("           dal ;") + data(s.dataInizio) + QStringLiteral(";   al ;") + data(s.dataValutazione),
        QStringLiteral("Categoria;colore;%"),
    };
    for (const CategoriaSituazione& c : d.categorie) {
        // Stays 0 when no group has the category's letter, and the share is then written as 0
        // instead of dividing by zero. A category of 250 in a group of 1000 gives 25.
        double saldoGruppo = 0;
        for (const GruppoTotaleSituazione& g : d.gruppi)
            if (g.lettera == c.lettera) saldoGruppo = g.saldo;
        // The share as the pie's legend writes it.
        const double parte = Arrotonda(saldoGruppo, 3) != 0 ? Arrotonda(c.saldo * 100 / saldoGruppo, 2) : 0;
        r << c.categoria + QStringLiteral(";;") + TestoDelValore(QVariant(Arrotonda(parte, 2)));
    }
    while (r.size() < kRigheTestataTorta) r << QStringLiteral(" ");

    const LayoutSituazione& l = d.layout;
    const int prodotto = l.colonnaProdotto == kColonnaAssente ? 0 : l.colonnaProdotto;
    const int saldo = colonnaCodice(l, 10);
    for (int i = 1; i < righeGriglia; ++i) {
        // Rows with a blank first column are passed over without ending the list; only the "==="
        // test below ends it.
        if (cella(i, 0).trimmed().isEmpty()) continue;
        // The cut to 23 characters comes before the search for the dash, so a dash further along
        // is not seen. "AB-Fondo" becomes "Fondo", and a text without a dash stays as cut.
        QString testo = cella(i, prodotto).left(kLunghezzaProdotto);
        const int trattino = int(testo.indexOf(QLatin1Char('-')));
        if (trattino >= 0) testo = testo.mid(trattino + 1);
        // Tested after the prefix is removed, so a totals row is recognised with or without a code
        // before its "===".
        if (testo.startsWith(QLatin1String("==="))) break;
        QString riga = testo + QLatin1Char(';') + cella(i, saldo) + QLatin1Char(';');
        // The fixed columns are left out here, since product and balance already stand at the head
        // of the line.
        for (int c = l.colonneFisse; c < colonneGriglia; ++c) riga += cella(i, c) + QLatin1Char(';');
        r << riga;
    }
    return r;
}

bool FileInUsoDalFoglio(const QString& percorso)
{
    const QFileInfo f(percorso);
    return QFileInfo::exists(f.absolutePath() + QStringLiteral("/.~lock.") + f.fileName() + QLatin1Char('#'));
}

bool ScriviFileTestoSituazione(const QString& percorso, const QStringList& righe, QString* motivo)
{
    if (FileInUsoDalFoglio(percorso)) {
        if (motivo) *motivo = QStringLiteral("Il file ") + percorso + QStringLiteral(" è in uso");
        return false;
    }
    QByteArray dati;
    for (const QString& r : righe) dati += r.toLocal8Bit() + "\r\n";
    return ScriviFileIntero(percorso, dati, motivo);
}
