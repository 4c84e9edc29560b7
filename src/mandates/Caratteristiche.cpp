/*
 * Moves a mandate's characteristics between the database and the box texts of CampiMandato, and
 * builds its coupon rows. CaricaMandato reads the mandate row, the PAC lines and the client's
 * holder entry; SalvaMandato writes the same three back in one transaction, with the mandate row
 * last because its type depends on the lines. GeneraCedole works from the boxes alone and rewrites
 * the coupons from a given date, and CaricaCopiaCedole copies the stored coupons into the work
 * table. A date is held as three consecutive boxes, which DataDeiBox reads and ScriviDataBox
 * fills.
 */
#include "mandates/Caratteristiche.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/RigaComando.h"
#include "app/Utilita.h"
#include "mandates/Mandati.h"
#include "mandates/SalvaMovimento.h"
#include "market/Prodotti.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>
#include <optional>

namespace {

// The fields of the characteristics screen, by the code.
const QString kSqlMandato = QStringLiteral("SELECT ManProdotto, ManISIN, ManPeriodo, ManTipoPeriodo, "
                                           "ManEmissioneDat, ManEmissioneImp, ManAcquistoDat,"
                                           " ManAcquistoImp, ManCedola, ManTassazione, ManRata, ManRataImp, "
                                           "ManCommissioni, ManScadenza, ManScadenzaImp,"
                                           " ManStato, ManContraente, ManAssicurato, ManSito, ManUId, "
                                           "ManPassWd, ManNote, ManPercorso, ManTipo, ManDAS"
                                           " FROM dati.Mandati WHERE ManMandato = ?");
const QString kSqlIntestato =
    QStringLiteral("SELECT CoIntestato FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente = ?");
// The PAC lines with a type that still exists (a line whose type is gone is not loaded).
const QString kSqlPrelievi =
    QStringLiteral("SELECT p.PacIndice, t.Descrizione, p.PacRata, p.PacPeriodo, p.PacTipoPer, p.PacData, p.PacTipo"
                   " FROM dati.MandatiPac AS p INNER JOIN dati.TabTipiPac AS t ON p.PacTipo = t.Codice"
                   " WHERE p.PacMandato = ? ORDER BY p.PacIndice");

// The update and the insert take their values in the same order, because scrivi passes one list to
// both. The same holds for the pair of PAC statements below.
const QString kSqlAggiornaIntestatario = QStringLiteral(
    "UPDATE dati.Cointestatari SET CoIntestato = ?, CoChiuso = ' ' WHERE CoMandato = ? AND CoCliente = ?");
const QString kSqlNuovoIntestatario = QStringLiteral(
    "INSERT INTO dati.Cointestatari (CoIntestato, CoChiuso, CoMandato, CoCliente) VALUES (?, ' ', ?, ?)");

const QString kSqlCancellaPrelievo =
    QStringLiteral("DELETE FROM dati.MandatiPac WHERE PacMandato = ? AND PacIndice = ?");
const QString kSqlAggiornaPrelievo =
    QStringLiteral("UPDATE dati.MandatiPac SET PacTipo = ?, PacRata = ?, PacPeriodo = ?, PacTipoPer = ?, PacData = ?"
                   " WHERE PacMandato = ? AND PacIndice = ?");
const QString kSqlNuovoPrelievo = QStringLiteral(
    "INSERT INTO dati.MandatiPac (PacTipo, PacRata, PacPeriodo, PacTipoPer, PacData, PacMandato, PacIndice)"
    " VALUES (?, ?, ?, ?, ?, ?, ?)");

// The fields a save writes, in the order of their values; ManMandato is the last value.
const QStringList kCampiSalvati{
    "ManProdotto",    "ManTipo",         "ManRata",        "ManEmissioneDat", "ManAcquistoDat", "ManScadenza",
    "ManRataImp",     "ManEmissioneImp", "ManAcquistoImp", "ManCedola",       "ManCommissioni", "ManTassazione",
    "ManScadenzaImp", "ManPeriodo",      "ManTipoPeriodo", "ManStato",        "ManISIN",        "ManContraente",
    "ManAssicurato",  "ManSito",         "ManUId",         "ManPercorso",     "ManNote",        "ManDAS"};

// The given date itself is included; coupons dated before it stay as they are.
const QString kSqlCancellaCedole = QStringLiteral("DELETE FROM dati.Cedole WHERE CeMandato = ? AND CeData >= ?");
const QString kSqlNuovaCedola = QStringLiteral("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, "
                                               "CeSpese, CeCommissioni, CeStato, CeMovPlus, CeMovPrel)"
                                               " VALUES (?, ?, ?, ?, ?, ?, 0, 0)");

const QString kSqlSvuotaCopia = QStringLiteral("DELETE FROM main.WCedole");
const QString kSqlCopiaCedole = QStringLiteral(
    "INSERT INTO main.WCedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, CeStato, CeMovPlus, "
    "CeMovPrel)"
    " SELECT CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, CeStato, CeMovPlus, CeMovPrel"
    " FROM dati.Cedole WHERE CeMandato = ? ORDER BY CeData");
// Needs no mandate condition, since the copy holds the coupons of a single mandate. Adding 5 turns
// state 1 into 6, 2 into 7 and 3 into 8, the values TestoStatoCedola shows with a final dot.
const QString kSqlMarcaCopia = QStringLiteral("UPDATE main.WCedole SET CeStato = CeStato + 5 WHERE CeData > ?");

const QString kSqlPercorsi = QStringLiteral("SELECT Codice FROM dati.Percorsi ORDER BY rowid");

QString testo(const QSqlQuery& q, int i)
{
    return TestoDaCampo(q.value(i));
}

double valore(const CampiMandato& c, int box)
{
    return ValoreNumerico(c.txt[box]);
}

// The cast cuts decimals towards zero: a leading number of 2.9 counts as 2.
int intero(const QString& t)
{
    return int(NumeroIniziale(t));
}

// An update by key, or the insert when no row had the key.
EsitoDb scrivi(const QString& aggiorna, const QString& inserisci, const QVariantList& valori)
{
    // A failed update is returned as it is; the insert runs only after an update that succeeded
    // and touched no row.
    EsitoDb r = gDbOperativo.Execute(aggiorna, valori);
    if (!r.ok || r.righe > 0) return r;
    return gDbOperativo.Execute(inserisci, valori);
}

// SalvaPrelievi: the ten lines; *completo tells whether one of them is complete.
EsitoDb salvaPrelievi(const QString& mandato, const CampiMandato& c, bool* completo)
{
    *completo = false;
    // The loop index is also the stored PacIndice, so a line keeps its position on the screen
    // between save and load.
    for (int i = 0; i < kLineePac; ++i) {
        EsitoDb r;
        if (c.tipoPac[i] < 1) {
            r = gDbOperativo.Execute(kSqlCancellaPrelievo, {mandato, i});
        } else {
            // A line with a type is stored even when its amount, count or date is missing;
            // completeness decides only the flag that SalvaMandato uses for the mandate's type.
            const double rata = valore(c, BoxImportoPac(i));
            const double periodo = valore(c, BoxConteggioPac(i));
            const int data = DataDeiBox(c, BoxGiornoPac(i));
            r = scrivi(kSqlAggiornaPrelievo, kSqlNuovoPrelievo,
                       {c.tipoPac[i], rata, qint64(std::trunc(periodo)), c.unitaPac[i], data, mandato, i});
            if (PrelievoCompleto(c, i)) *completo = true;
        }
        // The first failure stops the lines, and SalvaMandato then returns before its commit.
        if (!r.ok) return r;
    }
    return {};
}

// Gives a failure that did not come from the database the same shape as one that did, so callers
// test a single result type.
EsitoDb errore(const QString& testo)
{
    EsitoDb r;
    r.ok = false;
    r.errore = testo;
    return r;
}

} // namespace

// ---- Dates of three boxes ---------------------------------------------------------------------

QString TestoDataBox(const CampiMandato& c, int g)
{
    // g is the index of the day box; month and year must be the two boxes after it. Boxes "5", "3"
    // and "2024" give "5/3/2024", and three blank boxes give "//".
    return c.txt[g].trimmed() + QLatin1Char('/') + c.txt[g + 1].trimmed() + QLatin1Char('/') + c.txt[g + 2].trimmed();
}

int DataDeiBox(const CampiMandato& c, int g)
{
    // The result is 0 when the three boxes do not form a date, and the callers here treat 0 as no
    // date.
    return DataDaTesto(TestoDataBox(c, g));
}

bool DataBoxAccettabile(const CampiMandato& c, int g)
{
    // Blank boxes and all zeros are accepted as a date left out; other text must convert to a real
    // date.
    const QString t = TestoDataBox(c, g);
    return t == QLatin1String("//") || t == QLatin1String("00/00/0000") || DataDaTesto(t) != 0;
}

void ScriviDataBox(CampiMandato& c, int g, int data)
{
    // No date is written as one space in each box. TestoDataBox trims them back to "//", which
    // DataBoxAccettabile accepts.
    if (data == 0) {
        c.txt[g] = c.txt[g + 1] = c.txt[g + 2] = QStringLiteral(" ");
        return;
    }
    c.txt[g] = GiornoData(data);
    c.txt[g + 1] = MeseData(data);
    c.txt[g + 2] = AnnoData(data);
}

// ---- Proposals and the coupon test ---------------------------------------------------------------

QString CedolaProposta(const CampiMandato& c)
{
    // Box 14 is a percentage of the purchase amount in box 13: 10000 at 3.5 gives 350. A result of
    // zero or less proposes nothing and returns an empty string.
    const double v = valore(c, 13) * valore(c, 14) / 100;
    return v > 0 ? FormattaNumero(v, QStringLiteral("#,###,###,##0.00")) : QString();
}

bool PrimaRataProposta(CampiMandato& c)
{
    // The first coupon falls one full period after the purchase: the count in box 9 times the unit
    // in c.periodo, which must be 1 to 3. When a part is missing the boxes stay untouched and
    // false is returned.
    const int n = intero(c.txt[9]);
    const int u = c.periodo;
    const int acquisto = DataDeiBox(c, kBoxAcquisto);
    if (n == 0 || u < 1 || u > 3 || acquisto == 0) return false;
    ScriviDataBox(c, kBoxRata, AvanzaPeriodo(acquisto, n, u));
    return true;
}

bool CedoleGenerabili(const CampiMandato& c)
{
    // Asks for the purchase date, from which PrimaRataProposta can derive the first coupon date;
    // GeneraCedole itself starts from the kBoxRata date and checks that one.
    return valore(c, 9) != 0 && c.periodo > 0 && valore(c, 19) != 0 && DataDeiBox(c, kBoxAcquisto) != 0 &&
           DataDeiBox(c, kBoxScadenza) != 0;
}

bool PrelievoCompleto(const CampiMandato& c, int i)
{
    // All five parts must be there: type, amount, count, unit and date. A single complete line is
    // enough to make SalvaMandato store the mandate as kTipoRendiPac.
    return c.tipoPac[i] >= 1 && valore(c, BoxImportoPac(i)) > 0 && valore(c, BoxConteggioPac(i)) > 0 &&
           c.unitaPac[i] > 0 && DataDeiBox(c, BoxGiornoPac(i)) > 0;
}

void CopiaDatiProdotto(CampiMandato& c, const Prodotto& p)
{
    c.txt[4] = p.ISIN.trimmed().isEmpty() ? QStringLiteral(" ") : p.ISIN;
    c.txt[9] = QString::number(p.Periodo);
    // The unit is forced into 0 to 3, where 0 means none chosen: PrimaRataProposta and
    // GeneraCedole refuse it.
    c.periodo = qBound(0, p.TipoPeriodo, 3);
    // A product without an issue date leaves the date boxes as they were, and the same goes for
    // the maturity below; the number boxes are overwritten in any case.
    if (p.EmissioneDat > 0) ScriviDataBox(c, kBoxEmissione, p.EmissioneDat);
    c.txt[8] = TestoDelValore(p.EmissioneImp);
    c.txt[14] = TestoDelValore(p.Tasso);
    c.txt[15] = TestoDelValore(p.Tassazione);
    if (p.ScadenzaDat > 0) ScriviDataBox(c, kBoxScadenza, p.ScadenzaDat);
    c.txt[24] = TestoDelValore(p.ScadenzaImp);
}

// ---- Load ------------------------------------------------------------------------------------------

CaricamentoMandato CaricaMandato(const QString& mandatoDato, qint32 cliente, int acquistoProposto,
                                 double prezzoProposto)
{
    // When the mandate has no row, trovato stays unset and the product stays a single space, but
    // the PAC lines and the holder entry are still looked up.
    CaricamentoMandato r;
    const QString mandato = mandatoDato.trimmed();
    CampiMandato& c = r.campi;
    c.txt[1] = QStringLiteral(" ");
    r.prodotto = QStringLiteral(" ");

    QSqlQuery q = gDbOperativo.Query(kSqlMandato, {mandato}, &r.esito);
    // A failed read of the mandate row ends the load here, with the error in r.esito for the
    // caller.
    if (!r.esito.ok) return r;
    if (q.next()) {
        r.trovato = true;
        c.txt[1] = testo(q, 0);
        r.prodotto = c.txt[1];
        c.txt[4] = testo(q, 1);
        r.periodoCaricato = InteroDaValore(q.value(2));
        c.txt[9] = QString::number(r.periodoCaricato);
        c.periodo = qBound(0, InteroDaValore(q.value(3)), 3);
        ScriviDataBox(c, kBoxEmissione, InteroDaValore(q.value(4)));
        c.txt[8] = testo(q, 5);
        const int acquisto = InteroDaValore(q.value(6));
        // The proposed purchase date fills in only for a stored 0, and the proposed price below
        // does the same for the amount; stored values win.
        ScriviDataBox(c, kBoxAcquisto, acquisto != 0 ? acquisto : acquistoProposto);
        c.txt[13] = ValoreNumerico(q.value(7)) != 0 ? testo(q, 7) : TestoDaCampo(prezzoProposto);
        c.txt[14] = testo(q, 8);
        c.txt[15] = testo(q, 9);
        r.rata = InteroDaValore(q.value(10));
        ScriviDataBox(c, kBoxRata, r.rata);
        c.txt[19] = testo(q, 11);
        c.txt[20] = testo(q, 12);
        ScriviDataBox(c, kBoxScadenza, InteroDaValore(q.value(13)));
        c.txt[24] = testo(q, 14);
        c.stato = qBound(0, InteroDaValore(q.value(15)), 5);
        c.txt[25] = testo(q, 16);
        c.txt[27] = testo(q, 17);
        c.txt[29] = testo(q, 18);
        // Two boxes receive the same text, here and for ManNote below. SalvaMandato stores boxes
        // 83 and 84 for a kTipoRendiPac mandate and boxes 30 and 32 for the others, so both pairs
        // must start equal.
        c.txt[30] = c.txt[83] = testo(q, 19);
        bool leggibile = true;
        // A stored password that cannot be read back does not stop the load; it is reported
        // through passWdIlleggibile.
        c.txt[31] = ManPassWdInChiaro(q.value(20), &leggibile);
        r.passWdIlleggibile = !leggibile;
        c.txt[32] = c.txt[84] = testo(q, 21);
        r.percorso = TestoDaCampo(q.value(22)).trimmed();
        c.percorso = r.percorso;
        const int tipo = InteroDaValore(q.value(23));
        // kTipoRendiPac is not taken from the row: it is set further down only if PAC lines were
        // loaded. A mandate stored with that type but without lines therefore shows as kTipoAltro,
        // as does a value outside 0 to 4.
        c.tipo = (tipo == kTipoRendiPac || tipo < 0 || tipo > 4) ? kTipoAltro : tipo;
        c.das = TestoDaCampo(q.value(24)).trimmed() == QLatin1String("S");
    }
    q.finish();

    // A failed read of the lines ends their loading where it is, without a message.
    EsitoDb e;
    QSqlQuery p = gDbOperativo.Query(kSqlPrelievi, {mandato}, &e);
    while (e.ok && p.next()) {
        const int i = p.value(0).toInt();
        // The stored index addresses the fixed arrays of lines, so a row outside 0 to kLineePac -
        // 1 must be skipped.
        if (i < 0 || i >= kLineePac) continue;
        r.conPrelievi = true;
        r.prelievi[i].presente = true;
        r.prelievi[i].descrizione = TestoDaCampo(p.value(1)).trimmed();
        c.tipoPac[i] = p.value(6).toInt();
        c.txt[BoxImportoPac(i)] = TestoDelValore(p.value(2));
        c.txt[BoxConteggioPac(i)] = TestoDelValore(p.value(3));
        c.unitaPac[i] = qBound(0, InteroDaValore(p.value(4)), 3);
        ScriviDataBox(c, BoxGiornoPac(i), InteroDaValore(p.value(5)));
    }
    p.finish();
    // Any loaded line is enough here, complete or not, and it overrides the type read from the
    // row.
    if (r.conPrelievi) c.tipo = kTipoRendiPac;

    QSqlQuery h = gDbOperativo.Query(kSqlIntestato, {mandato, cliente}, &e);
    // A failed read or a missing entry leaves the holder value at its default, with no error
    // passed on.
    if (e.ok && h.next()) r.intestato = InteroDaValore(h.value(0));
    return r;
}

// ---- Save --------------------------------------------------------------------------------------------

EsitoSalvaMandato SalvaMandato(const QString& mandatoDato, qint32 cliente, const CampiMandato& c)
{
    // r.passo tells the caller where a save stopped: 1 for the start of the transaction or the
    // holder entry, 2 for the PAC lines, 3 for the mandate row, the password or the commit, 0 for
    // success.
    EsitoSalvaMandato r;
    const QString mandato = mandatoDato.trimmed();
    Transazione t;
    if (!t.ok()) {
        r.esito = t.esitoInizio();
        r.passo = 1;
        return r;
    }

    double intestato = 0;
    // Text that is no number is saved as 0, and decimals are cut below: 50.7 is stored as 50.
    if (!TestoNumerico(c.txt[2].trimmed(), &intestato)) intestato = 0;
    r.esito =
        scrivi(kSqlAggiornaIntestatario, kSqlNuovoIntestatario, {qint64(std::trunc(intestato)), mandato, cliente});
    if (!r.esito.ok) {
        r.passo = 1;
        return r;
    }

    r.esito = salvaPrelievi(mandato, c, &r.pacCompleto);
    if (!r.esito.ok) {
        r.passo = 2;
        return r;
    }

    r.passo = 3;
    // The later test wins: the chosen type gives way to a complete PAC line, and both give way to
    // creaCedole, so a mandate with both is stored as kTipoTitolo.
    r.tipo = c.tipo;
    if (r.pacCompleto) r.tipo = kTipoRendiPac;
    if (c.creaCedole) r.tipo = kTipoTitolo;
    const bool pac = r.tipo == kTipoRendiPac;
    const QString percorso = c.percorso.trimmed().isEmpty() ? QStringLiteral(" ") : c.percorso;
    // These values pair with kCampiSalvati by position alone, 24 on each side; a field added to or
    // moved in one must be changed in the other at the same place.
    QVariantList valori{c.txt[1].trimmed(),
                        QString::number(r.tipo),
                        DataDeiBox(c, kBoxRata),
                        DataDeiBox(c, kBoxEmissione),
                        DataDeiBox(c, kBoxAcquisto),
                        DataDeiBox(c, kBoxScadenza),
                        valore(c, 19),
                        valore(c, 8),
                        valore(c, 13),
                        valore(c, 14),
                        valore(c, 20),
                        valore(c, 15),
                        valore(c, 24),
                        qint64(NumeroIniziale(c.txt[9])),
                        c.periodo,
                        c.stato,
                        c.txt[4].trimmed(),
                        c.txt[25],
                        c.txt[27],
                        c.txt[29],
                        pac ? c.txt[83] : c.txt[30],
                        percorso,
                        pac ? c.txt[84] : c.txt[32],
                        c.das ? QStringLiteral("S") : QStringLiteral(" ")};
    QStringList campi = kCampiSalvati;
    // With conservaPassWd the column is left out of the statement, so an update keeps the stored
    // password. Otherwise name and value are appended together to keep the two lists aligned.
    if (!c.conservaPassWd) {
        const std::optional<QString> passWd = ManPassWdDaSalvare(c.txt[31]);
        // Without a value to store the save fails as a whole, before the mandate row is written
        // and the transaction committed.
        if (!passWd) {
            r.esito = errore(QStringLiteral("Chiave di protezione delle password non disponibile"));
            return r;
        }
        campi << QStringLiteral("ManPassWd");
        valori << *passWd;
    }
    QStringList assegna;
    for (const QString& f : campi)
        assegna << f + QStringLiteral(" = ?");
    // The key goes last, after the optional password, because the WHERE holds the last
    // placeholder.
    valori << mandato;
    r.esito = gDbOperativo.Execute(QStringLiteral("UPDATE dati.Mandati SET ") + assegna.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE ManMandato = ?"),
                                   valori);
    // The update matched no row, so the mandate is new and the same values are used for an insert.
    if (r.esito.ok && r.esito.righe == 0) {
        // A new row: the modality starts as "00".
        campi << QStringLiteral("ManMandato") << QStringLiteral("ManPiano");
        // The mandate code already ends the value list, so it meets ManMandato and this value
        // meets ManPiano. With the password that makes 27 fields and 27 placeholders.
        valori << QStringLiteral("00");
        QStringList segni;
        for (int i = 0; i < campi.size(); ++i)
            segni << QStringLiteral("?");
        r.esito =
            gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.Mandati (") + campi.join(QStringLiteral(", ")) +
                                     QStringLiteral(") VALUES (") + segni.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                 valori);
    }
    if (!r.esito.ok) return r;
    // A failed commit leaves passo at 3, so the caller does not take the save as done.
    r.esito = t.commit();
    if (r.esito.ok) r.passo = 0;
    return r;
}

// ---- Coupons --------------------------------------------------------------------------------------

EsitoCedole GeneraCedole(const QString& mandatoDato, const CampiMandato& c, int da)
{
    const QString mandato = mandatoDato.trimmed();
    const int n = intero(c.txt[9]);
    const int u = c.periodo;
    int d = DataDeiBox(c, kBoxRata);
    const int e = DataDeiBox(c, kBoxScadenza);
    const double a = valore(c, 19);
    // The count must be positive and the unit valid, or the dates below would not move forward and
    // the loop would not reach its end.
    if (n <= 0 || u < 1 || u > 3 || d == 0 || e == 0 || a == 0) {
        MsgBox(QStringLiteral("DATI DELLE CEDOLE INCOMPLETI: CEDOLE NON GENERATE"), MbPulsanti::Ok,
               MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return EsitoCedole::DatiIncompleti;
    }
    const double tasso = valore(c, 15);
    // A positive box 15 is a percentage of the coupon: 200 at 12.5 gives 25. Zero or a negative
    // number is taken over unchanged as the amount.
    const double spese = tasso > 0 ? a / 100 * tasso : tasso;
    const double commissioni = valore(c, 20);

    // The delete and the inserts share one transaction, so that a failure halfway does not leave
    // the mandate with only part of its coupons.
    const EsitoDb r = InTransazione([&]() -> EsitoDb {
        EsitoDb x = gDbOperativo.Execute(kSqlCancellaCedole, {mandato, da});
        // Each date is computed from the one before; a positive count always moves it on.
        while (x.ok && d <= e) {
            // Dates before da are stepped over, not written, which keeps the rhythm counted from
            // the first coupon. With day numbers 100, 130 and 160 and da at 120, only 130 and 160
            // are inserted. A coupon falling on the maturity date is included.
            if (d >= da)
                x = gDbOperativo.Execute(kSqlNuovaCedola, {mandato, d, Arrotonda(a, 2), Arrotonda(spese, 2),
                                                           Arrotonda(commissioni, 2), kCedolaDaStaccare});
            d = AvanzaPeriodo(d, n, u);
        }
        return x;
    });
    if (!r.ok) {
        MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DELLE CEDOLE") + QLatin1Char('\n') + r.errore, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return EsitoCedole::Errore;
    }
    return EsitoCedole::Generate;
}

EsitoDb CaricaCopiaCedole(const QString& mandato, int marcatura)
{
    // The order matters: the copy is emptied, filled with this mandate's coupons, and only then
    // marked for those dated after marcatura. A failed step skips the ones after it.
    return InTransazione([&]() -> EsitoDb {
        EsitoDb r = gDbLavoro.Execute(kSqlSvuotaCopia);
        if (r.ok) r = gDbLavoro.Execute(kSqlCopiaCedole, {mandato.trimmed()});
        if (r.ok) r = gDbLavoro.Execute(kSqlMarcaCopia, {marcatura});
        return r;
    });
}

QString TestoStatoCedola(int stato)
{
    // States 6 to 8 exist only through the marking of the work copy and differ in the text by the
    // final dot; an unknown state gives an empty string.
    switch (stato) {
    case 1:
        return QStringLiteral("Da staccare");
    case 2:
        return QStringLiteral("Incassata");
    case 3:
        return QStringLiteral("Reinvestita");
    case 6:
        return QStringLiteral("Da staccare.");
    case 7:
        return QStringLiteral("Incassata.");
    case 8:
        return QStringLiteral("Reinvestita.");
    default:
        return QString();
    }
}

QStringList CodiciPercorsi()
{
    // A failed read gives an empty list, which the caller cannot tell from a table without rows.
    QStringList r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlPercorsi, {}, &e);
    while (e.ok && q.next())
        r << TestoDaCampo(q.value(0)).trimmed();
    return r;
}
