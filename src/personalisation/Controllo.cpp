/*
 * Keeps the work tables behind the control screen and turns a finished analysis into a print or a
 * CSV file. The client list is refilled from the stored targets, looked up and counted in
 * main.CliCkPersCli, and a client can be dropped from both the list and the targets. Print and
 * export take main.WWkPersCli as they find it, so the analysis has to run before either. On the
 * print path RiempiStampaControllo fills the tables and PreparaStampaControllo then sets the
 * report globals; on the export path TestoEsportazioneControllo builds the text and
 * EsportaControllo writes it.
 */
#include "personalisation/Controllo.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "platform/Messaggi.h"
#include "platform/Sistema.h"

#include <QLocale>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The list is rebuilt whole: every client with at least one target row, flags and check blank.
const QString kSqlSvuotaElenco = QStringLiteral("DELETE FROM main.CliCkPersCli WHERE 1");
// EXISTS gives one row per client however many target rows it has, where a join would repeat the
// client. The blanks in CliOut0 to CliOut4 read as "no breach" in ContaElencoControllo, which
// trims them.
const QString kSqlRiempiElenco = QStringLiteral(
    "INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
    " CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck, CliInvestito, CliSaldo, CliDifferenza, CliDiffPerc,"
    " CliPercPrfMin, CliPercPrfMax)"
    " SELECT c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliCap, c.CliLocalita, c.CliProvincia,"
    " ' ', ' ', ' ', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0 FROM dati.Clienti c"
    " WHERE EXISTS (SELECT 1 FROM dati.PersPortafoglio p WHERE p.PpCliente = c.CliCodice)");
const QString kSqlUnaRigaElenco = QStringLiteral("SELECT 1 FROM main.CliCkPersCli LIMIT 1");
const QString kSqlClienteInElenco = QStringLiteral("SELECT 1 FROM main.CliCkPersCli WHERE CliCodice = ?");
// The breach flags of every client, for the counters.
const QString kSqlFlagElenco =
    QStringLiteral("SELECT CliOut0, CliOut1, CliOut2, CliOut3, CliOut4 FROM main.CliCkPersCli");

const QString kSqlCancellaElenco = QStringLiteral("DELETE FROM main.CliCkPersCli WHERE CliCodice = ?");
const QString kSqlCancellaObiettivi = QStringLiteral("DELETE FROM dati.PersPortafoglio WHERE PpCliente = ?");

const QString kSqlSvuotaTesta = QStringLiteral("DELETE FROM main.PrtTesta WHERE 1");
const QString kSqlSvuotaCopia = QStringLiteral("DELETE FROM main.WkPersCli WHERE 1");
// Columns are matched by position, so WkPersCli and WWkPersCli must keep the same columns in the
// same order.
const QString kSqlCopia = QStringLiteral("INSERT INTO main.WkPersCli SELECT * FROM main.WWkPersCli");

// The rows the analysis lists: a colour code that is a whole number (the "N" of a row inside
// its bands makes it none), in the grids' order.
const QString kSqlRigheEsportate = QStringLiteral(
    "SELECT * FROM main.WWkPersCli WHERE TRIM(WkColore) <> '' AND TRIM(WkColore) NOT GLOB '*[^0-9]*'"
    " ORDER BY WkGruppo, WkProdotto");

// A number as the regional notation writes it plainly: no grouping, its significant digits.
QString TestoNumeroRegionale(double v)
{
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, with the decimal
    // sign of the default locale.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

QString TestoCampo(const QVariant& v)
{
    // This test comes before the conversion because a null double would turn into 0: a rate that
    // is not computable must leave an empty cell, not a zero.
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TestoNumeroRegionale(v.toDouble());
    default:
        return v.toString();
    }
}

void Avviso(const QString& testo)
{
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

} // namespace

EsitoDb CaricaElencoClienti()
{
    // The work-only scope is enough here: dati is read by the insert, but both statements write to
    // main.
    return InTransazione(AmbitoTransazione::SoloLavoro, [] {
        EsitoDb e = gDbLavoro.Execute(kSqlSvuotaElenco);
        if (e) e = gDbLavoro.Execute(kSqlRiempiElenco);
        return e;
    });
}

EsitoDb SvuotaScostamentiSaldi()
{
    return gDbLavoro.Execute(QStringLiteral("DELETE FROM main.ChkVarSaldi WHERE 1"));
}

bool ElencoClientiVuoto(EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlUnaRigaElenco, {}, &e);
    if (esito) *esito = e;
    return !e || !q.next();
}

// A failed read gives false, the same answer as an absent client; a caller that must tell them
// apart passes esito.
bool ClienteInElencoControllo(qint32 cliente, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlClienteInElenco, {cliente}, &e);
    if (esito) *esito = e;
    return e && q.next();
}

// Index i ties three things together: the column order of kSqlFlagElenco, the positions in
// controllati and kTipiSforamento, so they must change together. A client with flags 1 and 2 set
// counts once in oltreLimiti if either check is on, and only in clienti if both are off. A failed
// query returns both counters at 0.
ConteggioElencoControllo ContaElencoControllo(const std::array<bool, kTipiSforamento>& controllati, EsitoDb* esito)
{
    ConteggioElencoControllo c;
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlFlagElenco, {}, &e);
    if (esito) *esito = e;
    if (!e) return c;
    while (q.next()) {
        ++c.clienti;
        bool oltre = false;
        for (int i = 0; i < kTipiSforamento; ++i)
            oltre = oltre || (controllati[size_t(i)] && !q.value(i).toString().trimmed().isEmpty());
        if (oltre) ++c.oltreLimiti;
    }
    return c;
}

// The transaction is not limited to the work database, because the second delete goes through
// gDbOperativo.
EsitoDb CancellaPersonalizzazioneCliente(qint32 cliente)
{
    return InTransazione([cliente] {
        EsitoDb e = gDbLavoro.Execute(kSqlCancellaElenco, {cliente});
        if (e) e = gDbOperativo.Execute(kSqlCancellaObiettivi, {cliente});
        return e;
    });
}

// Position decides the column: item n lands in TCampo n. The five heading values fill 1 to 5, row
// 0 of the totals 6 to 9, row 1 10 to 13, and the caption 14.
QList<QVariant> CampiTestaControllo(const DatiStampaControllo& d)
{
    auto data = [&d](int primo) {
        return TestoDataParti(d.periodo[size_t(primo)], d.periodo[size_t(primo + 1)], d.periodo[size_t(primo + 2)]);
    };
    QList<QVariant> c{d.codice, d.nome, data(0), data(3), d.nettoLordo};
    for (int r = 0; r < 2; ++r)
        for (int col : {1, 3, 4, 5}) c << d.gridTot[size_t(r)][size_t(col)];
    // The caption is added even when empty, so that the list keeps its 14 items.
    c << (d.soloOltreLimiti ? QStringLiteral("FONDI OLTRE I LIMITI") : QString());
    return c;
}

bool RiempiStampaControllo(const DatiStampaControllo& d)
{
    // Column names and placeholders grow from the same list, so their number always agrees with
    // the values bound to them.
    const QList<QVariant> campi = CampiTestaControllo(d);
    QString colonne, segni;
    for (int i = 0; i < campi.size(); ++i) {
        colonne += (i ? QStringLiteral(", TCampo") : QStringLiteral("TCampo")) + QString::number(i + 1);
        segni += i ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    const QString inserisci = QStringLiteral("INSERT INTO main.PrtTesta (%1) VALUES (%2)").arg(colonne, segni);

    // The stages keep their numbers for the message; the whole fill is one work-only
    // transaction, so a failure at any stage leaves both print tables as they were.
    gNumErrore = 1;
    // gNumErrore is raised before each stage starts, so after a failure it still holds the stage
    // reached and selects the message below.
    const EsitoDb e = InTransazione(AmbitoTransazione::SoloLavoro, [&] {
        EsitoDb r = gDbLavoro.Execute(kSqlSvuotaTesta);
        if (r) r = gDbLavoro.Execute(kSqlSvuotaCopia);
        if (r) r = gDbLavoro.Execute(kSqlCopia);
        if (!r) return r;
        gNumErrore = 2;
        // The check yields a plain bool, so a failed outcome is built by hand; returning the
        // successful r would let the transaction carry on as if nothing had happened.
        if (!gDbLavoro.EsisteTabella(QStringLiteral("PrtTesta"))) {
            r.ok = false;
            r.errore = QStringLiteral("PrtTesta");
            return r;
        }
        gNumErrore = 3;
        return gDbLavoro.Execute(inserisci, campi);
    });
    if (!e) {
        switch (gNumErrore) {
        case 1: Avviso(QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA")); break;
        case 2: Avviso(QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA")); break;
        default: Avviso(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA")); break;
        }
        return false;
    }
    return true;
}

bool PreparaStampaControllo(const DatiStampaControllo& d)
{
    // The tables come first: on failure the report globals keep their earlier values. On success
    // the formula is assigned in both cases, so a filter from an earlier print does not linger.
    if (!RiempiStampaControllo(d)) return false;
    gFileReport = NomeFileReport(QStringLiteral("PersClCK"));
    gFormulaSelezione = d.soloOltreLimiti ? kFormulaControlloOltreLimiti : QString();
    return true;
}

QString FileEsportazioneControllo(qint32 cliente)
{
    return gDirTemp + QStringLiteral("expppc") + QString::number(cliente) + QStringLiteral(".csv");
}

QByteArray TestoEsportazioneControllo(EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(kSqlRigheEsportate, {}, &e);
    if (esito) *esito = e;
    if (!e) return {};
    QString testo;
    int righe = 0;
    const QSqlRecord rec = q.record();
    while (q.next()) {
        // The header waits for the first row, so a result without rows stays an empty text, which
        // EsportaControllo reads as nothing to export. WkGruppo becomes "GRUPPO;".
        if (righe++ == 0) {
            for (int i = 0; i < rec.count(); ++i) testo += rec.fieldName(i).mid(2).toUpper() + QLatin1Char(';');
            testo += QStringLiteral("\r\n");
        }
        for (int i = 0; i < rec.count(); ++i) testo += TestoCampo(q.value(i)) + QLatin1Char(';');
        testo += QStringLiteral("\r\n");
    }
    // The loop ends in the same way after the last row and after a read error, so the outcome is
    // asked for here and a partial text is dropped.
    if (!Database::FineLettura(q).ok) {
        if (esito) *esito = Database::FineLettura(q);
        return {};
    }
    return testo.toUtf8();
}

EsitoEsportazioneControllo EsportaControllo(const QString& percorso, QString* motivo)
{
    EsitoDb e;
    const QByteArray testo = TestoEsportazioneControllo(&e);
    // The error is tested before emptiness, since a failed read also returns an empty text and
    // would otherwise pass for NessunaRiga.
    if (!e) {
        if (motivo) *motivo = e.errore;
        return EsitoEsportazioneControllo::Errore;
    }
    if (testo.isEmpty()) return EsitoEsportazioneControllo::NessunaRiga;
    QString m;
    if (!ScriviFileIntero(percorso, testo, &m)) {
        if (motivo) *motivo = m;
        return EsitoEsportazioneControllo::Errore;
    }
    return EsitoEsportazioneControllo::Scritto;
}
