/*
 * Reads and saves what a pension-fund mandate holds outside its movements. LeggiDatiFondo fills
 * one DatiFondoPensione from two reads, first Mandati and then FondiPensione, which draw on one
 * shared allowance of failures. A missing row is a valid answer, shown by trovato or conImporti,
 * and only an engine error is tried again. SalvaDatiFondo writes the notes and amounts back in one
 * transaction.
 */
#include "pensions/DatiFondo.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "situation/PannelliSituazione.h"

#include <QSqlQuery>

namespace {

// Of the password only whether one is stored: its value never leaves the engine.
const QString kSqlMandato = QStringLiteral(
    "SELECT ManPercorso, ManSito, ManUId, COALESCE(TRIM(ManPassWd), '') <> '', ManPeriodo, ManTipoPeriodo, ManNote"
    " FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlImporti = QStringLiteral(
    "SELECT FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5, FpImporto6, FpImporto7, FpImporto8"
    " FROM dati.FondiPensione WHERE FpMandato = ?");
// The amounts come first and the mandate last, as in the insert below, so SalvaDatiFondo can pass
// the same list of values to both statements.
const QString kSqlAggiorna = QStringLiteral(
    "UPDATE dati.FondiPensione SET FpImporto1 = ?, FpImporto2 = ?, FpImporto3 = ?, FpImporto4 = ?, FpImporto5 = ?,"
    " FpImporto6 = ?, FpImporto7 = ?, FpImporto8 = ? WHERE FpMandato = ?");
const QString kSqlInserisci = QStringLiteral(
    "INSERT INTO dati.FondiPensione (FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5, FpImporto6,"
    " FpImporto7, FpImporto8, FpMandato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Text that is not blank is returned with its own outer spaces; the trim serves only the test.
QString oBlank(const QVariant& v)
{
    const QString t = TestoDaCampo(v);
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}

// One read of the mandate's fields; false on an engine error.
bool leggiMandato(const QString& codice, DatiFondoPensione& d)
{
    QSqlQuery q = gDbOperativo.Query(kSqlMandato, {codice}, &d.esito);
    if (!d.esito) return false;
    // No row can mean an unknown mandate or a read that broke off, and FineLettura tells them
    // apart. The first returns true with trovato still false, so it is not tried again.
    if (!q.next()) {
        d.esito = Database::FineLettura(q);
        return d.esito.ok;
    }
    d.trovato = true;
    d.percorso = oBlank(q.value(0));
    d.sito = oBlank(q.value(1));
    d.userId = oBlank(q.value(2));
    // Whether one is stored, plain or sealed alike.
    d.password = InteroDaValore(q.value(3)) != 0;
    d.frazionamento = TestoFrazionamento(InteroDaValore(q.value(4)), InteroDaValore(q.value(5)));
    d.note = oBlank(q.value(6));
    return true;
}

// Column i of the select goes to index i, so the order of the columns in kSqlImporti is part of
// the contract. Without a row the amounts keep their zeros and conImporti stays false.
bool leggiImporti(const QString& codice, DatiFondoPensione& d)
{
    QSqlQuery q = gDbOperativo.Query(kSqlImporti, {codice}, &d.esito);
    if (!d.esito) return false;
    if (!q.next()) {
        d.esito = Database::FineLettura(q);
        return d.esito.ok;
    }
    d.conImporti = true;
    for (int i = 0; i < kImportiFondo; ++i) d.importi[size_t(i)] = ValoreNumerico(q.value(i));
    return true;
}

} // namespace

QString TestoFrazionamento(int periodo, int tipoPeriodo)
{
    if (periodo <= 0 || tipoPeriodo <= 0) return QString();
    QString t = QString::number(periodo) + QLatin1Char(' ');
    switch (tipoPeriodo) {
    case 1: t += QStringLiteral("GIORNI"); break;
    case 2: t += QStringLiteral("MESI"); break;
    case 3: t += QStringLiteral("ANNI"); break;
    default: break;
    }
    return t;
}

DatiFondoPensione LeggiDatiFondo(const QString& mandato, int tentativi)
{
    const QString codice = mandato.trimmed();
    DatiFondoPensione d;
    d.note = QStringLiteral(" ");
    // A failed step is tried again; the third failure of one call ends it.
    int errori = 0;
    // Both loops share errori: with 3 tries, two failures here leave room for one in the second
    // loop, which then ends the call. Giving up here returns without trying the amounts.
    while (!leggiMandato(codice, d))
        if (++errori >= tentativi) return d;
    while (!leggiImporti(codice, d))
        if (++errori >= tentativi) return d;
    d.esito = EsitoDb();
    return d;
}

QString TestoImportoFondo(double importo) { return TestoDelValore(QVariant(importo)); }

EsitoDb SalvaDatiFondo(const QString& mandato, const QString& note, const std::array<QString, kImportiFondo>& testi)
{
    const QString codice = mandato.trimmed();
    QVariantList valori;
    for (const QString& t : testi) valori << ValoreNumerico(t.trimmed());
    valori << codice;
    return InTransazione([&]() {
        EsitoDb e = ScriviNoteMandato(codice, note);
        if (e) e = gDbOperativo.Execute(kSqlAggiorna, valori);
        // The insert runs only when the update succeeded but matched no row, so a mandate's first
        // save adds its row and later ones change it. A failure in the notes skips both
        // statements.
        if (e && e.righe == 0) e = gDbOperativo.Execute(kSqlInserisci, valori);
        return e;
    });
}
