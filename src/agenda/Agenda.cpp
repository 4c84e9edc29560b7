/*
 * Loads appointments into the day and week grids, writes their changes and builds the statements
 * of the periodic and suspended lists. Writes start from a held AppuntamentoAgenda, whose client,
 * moment and intervention are turned into a rowid by rigaChiave; the statement that follows works
 * on that rowid. Confirming and pasting both end in scrivi, which inserts or rewrites. The year
 * mark ties an appointment to its monthly template: pasting sets it on both, and deleting the
 * appointment clears it on the template. Grid loading relies on the global gCliente, which
 * LeggiNomeCliente must fill before each name is read.
 */
#include "agenda/Agenda.h"

#include "agenda/Interventi.h"
#include "agenda/LetturaAgenda.h"

#include "app/Archivi.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "platform/DataOle.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// Half a second: two moments closer than this are the same minute written two ways.
constexpr double kTolleranzaMomento = 0.5 / 86400.0;

// The live appointments of a period whose state is in tabStatiApp (an inner join: a state
// missing there hides the appointment), by moment; equal moments by client and intervention,
// so that the grids come out the same at every load.
const QString kSqlPeriodo = QStringLiteral(
    "SELECT a.ApCliente, a.ApData, a.ApAzione, a.ApNote, a.ApStato, a.ApCausa, a.ApAllarm, a.ApAnno, s.Colore"
    " FROM visite.Appuntamenti AS a INNER JOIN dati.tabStatiApp AS s ON a.ApStato = s.Codice"
    " WHERE a.ApDelete < 'S' AND a.ApData BETWEEN ? AND ? ORDER BY a.ApData, a.ApCliente, a.ApAzione");
// The row of a key, the nearest moment first.
const QString kSqlCerca = QStringLiteral(
    "SELECT rowid, ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApAllarm, ApAnno, ApDelete"
    " FROM visite.Appuntamenti WHERE ApCliente = ? AND ApAzione = ? AND ApData BETWEEN ? AND ?"
    " ORDER BY abs(ApData - ?) LIMIT 1");
// The 'N' stored here sorts before 'S', so a new row passes the ApDelete < 'S' test of the lists.
const QString kSqlAggiungi = QStringLiteral(
    "INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAllarm, ApAnno)"
    " VALUES (?, ?, ?, ?, ?, ?, 'N', ?, ?)");
// Setting ApDelete back to 'N' brings a row marked deleted to life again, since the key search
// finds such rows too. ApAnno is left alone here; the statement below replaces it as well.
const QString kSqlRiscrivi = QStringLiteral(
    "UPDATE visite.Appuntamenti SET ApNote = ?, ApStato = ?, ApCausa = ?, ApDelete = 'N', ApAllarm = ? WHERE rowid = ?");
const QString kSqlRiscriviConAnno = QStringLiteral(
    "UPDATE visite.Appuntamenti SET ApNote = ?, ApStato = ?, ApCausa = ?, ApDelete = 'N', ApAllarm = ?, ApAnno = ?"
    " WHERE rowid = ?");
const QString kSqlTogli = QStringLiteral("DELETE FROM visite.Appuntamenti WHERE rowid = ?");
const QString kSqlStato = QStringLiteral("UPDATE visite.Appuntamenti SET ApStato = ? WHERE rowid = ?");
const QString kSqlAnno = QStringLiteral("UPDATE visite.Appuntamenti SET ApAnno = ? WHERE rowid = ?");
// The row stays in the table and can still be found by its key, unlike with the DELETE above,
// which serves moved appointments.
const QString kSqlCancella = QStringLiteral("UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE rowid = ?");
const QString kSqlNote = QStringLiteral("UPDATE visite.Appuntamenti SET ApNote = ?, ApCausa = ? WHERE rowid = ?");

// The periodic list: the month's live templates whose client and intervention exist, not yet
// made for the year; the order is appended.
const QString kSqlPeriodici = QStringLiteral(
    "SELECT a.ApData, c.CliRagsoc, a.ApAzione, t.TbaDescrizione, a.ApStato, a.ApCliente, t.TbaColore"
    " FROM visite.Appuntamenti AS a INNER JOIN dati.Clienti AS c ON a.ApCliente = c.CliCodice"
    " INNER JOIN visite.TabAzioni AS t ON a.ApAzione = t.TbaCodice"
    " WHERE a.ApData = ? AND a.ApDelete < 'S' AND coalesce(a.ApAnno, 0) <> ?");
// The suspended list: live appointments of a state of kind "S" or "A" whose client exists.
const QString kSqlSospesi = QStringLiteral(
    "SELECT a.ApData, c.CliRagsoc, a.ApAzione, a.ApNote, a.ApStato, a.ApCausa, a.ApCliente, s.Colore"
    " FROM visite.Appuntamenti AS a INNER JOIN dati.tabStatiApp AS s ON a.ApStato = s.Codice"
    " INNER JOIN dati.Clienti AS c ON a.ApCliente = c.CliCodice"
    " WHERE a.ApDelete < 'S' AND a.ApData BETWEEN ? AND ? AND s.Tipo IN ('S', 'A')");

const QString kSqlStati = QStringLiteral(
    "SELECT Codice, Descrizione FROM dati.tabStatiApp WHERE Codice <> '#' ORDER BY Codice");
// A probe whose count is of no interest: it only has to run, which it cannot do when the table is
// unreadable.
const QString kSqlProva = QStringLiteral("SELECT count(*) FROM visite.Appuntamenti WHERE ApCliente = -1");

// The time starts out invalid, which OraAttualeAgenda takes as the sign to use the system clock.
QTime& oraFissa()
{
    static QTime t;
    return t;
}

const char* const kNomiGiorni[7] = {"LUNEDI'  ", "MARTEDI'  ", "MERCOLEDI'  ", "GIOVEDI'  ",
                                   "VENERDI'  ", "SABATO  ",   "DOMENICA  "};

int valoreParte(const QString& t) { return int(ValoreNumerico(t.trimmed())); }

QString dueCifre(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The row found by the key's rowid (0 when none).
struct RigaChiave {
    // SQLite rowids given out automatically start at 1, so 0 is free to mean that no row matched.
    qint64 rowid = 0;
    int anno = 0;
};

// A missing row and a failed read both leave rowid at 0, so callers must test e before they trust
// the rowid. Rows marked deleted are found as well.
RigaChiave rigaChiave(qint32 cliente, double momento, const QString& azione, EsitoDb& e)
{
    RigaChiave r;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCerca);
    // The moment is bound three times: as the lower and upper bound of the search, and as the
    // point from which the nearest row is chosen.
    if (EseguiLetturaAgenda(q, {cliente, AzioneChiave(azione), momento - kTolleranzaMomento,
                                 momento + kTolleranzaMomento, momento},
                            &e) &&
        q.next()) {
        r.rowid = q.value(0).toLongLong();
        r.anno = q.value(8).toInt();
    }
    q.finish();
    return r;
}

// Adds the appointment at the moment or rewrites the row found there; the year mark is the
// held one for a new row and, with conAnno, for a row found too.
EsitoDb scrivi(const AppuntamentoAgenda& a, double momento, bool conAnno)
{
    EsitoDb e;
    const RigaChiave r = rigaChiave(a.cliente, momento, a.azione, e);
    if (!e) return e;
    // Blanks go before the cut, so that they do not use up the 100 characters of the note or the
    // 50 of the reason.
    const QString note = TagliaTesto(TestoDaCampo(a.note.trimmed()), 100);
    const QString causa = TagliaTesto(TestoDaCampo(a.causa.trimmed()), 50);
    // An empty state becomes "A". Otherwise one character is kept, so a text of the form "C=..."
    // as VociStatiAgenda builds it is stored as "C".
    const QString stato = a.stato.trimmed().isEmpty() ? QStringLiteral("A") : a.stato.trimmed().left(1);
    if (r.rowid == 0)
        return gDbVisite.Execute(kSqlAggiungi,
                                 {a.cliente, momento, AzioneChiave(a.azione), note, stato, causa, a.allarme, a.anno});
    // Without conAnno a row already there keeps its own mark, whatever the held appointment
    // carries; ConfermaAppuntamento relies on this, while IncollaAppuntamento passes true to
    // replace the mark.
    if (conAnno) return gDbVisite.Execute(kSqlRiscriviConAnno, {note, stato, causa, a.allarme, a.anno, r.rowid});
    return gDbVisite.Execute(kSqlRiscrivi, {note, stato, causa, a.allarme, r.rowid});
}

// Uses the tolerance of the key search, so two moments that would find the same row also count as
// the same key here and the row is rewritten in place instead of being deleted first.
bool stessaChiave(const AppuntamentoAgenda& x, const AppuntamentoAgenda& y)
{
    return x.cliente == y.cliente && std::abs(x.momento - y.momento) <= kTolleranzaMomento &&
           AzioneChiave(x.azione).compare(AzioneChiave(y.azione), Qt::CaseInsensitive) == 0;
}

// Only names from this fixed set reach the SQL text; the caller supplies just an index. Entry 3 is
// null because that column is ApNote in the suspended list and TbaDescrizione in the periodic one.
// An index outside 0 to 5 leaves the statement unsorted.
QString ordine(const OrdineListeAgenda& o, bool sospesi)
{
    static const char* const campi[6] = {"ApData", "CliRagsoc", "ApAzione", nullptr, "ApStato", "ApCausa"};
    if (o.colonna < 0 || o.colonna > 5) return {};
    const QString campo = o.colonna == 3 ? QString::fromLatin1(sospesi ? "ApNote" : "TbaDescrizione")
                                         : QString::fromLatin1(campi[o.colonna]);
    return QStringLiteral(" ORDER BY ") + campo + (o.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace

// ---- Times ---------------------------------------------------------------------------------

QString OraSuccessiva(const QString& ora)
{
    // Only the first two and last two characters are read, so the separator does not matter.
    // Minutes off the half hour are kept: "09:45" becomes 9 and 75, then "10:15".
    int ore = valoreParte(ora.left(2));
    int minuti = valoreParte(ora.right(2));
    if (ore == 0 && minuti == 0) return QStringLiteral("08:00");
    minuti += 30;
    if (minuti >= 60) {
        minuti -= 60;
        ++ore;
    }
    return dueCifre(ore) + QLatin1Char(':') + dueCifre(minuti);
}

QStringList OreAgenda()
{
    QStringList r;
    // Each step adds half an hour, so the list ends at the first time after "23:00".
    for (QString o = QStringLiteral("08:00"); o <= QStringLiteral("23:00"); o = OraSuccessiva(o)) r << o;
    return r;
}

QString OraMomento(double momento)
{
    const double frazione = momento - std::floor(momento);
    // Rounding matters because a time such as 08:30 is not exact as a fraction: 30599.9999 seconds
    // must become 30600, or the text would read 08:29.
    const int secondi = int(std::lround(frazione * 86400.0));
    // A fraction just below 1 can round to 86400 seconds, which the remainder by 24 turns into
    // "00:00" instead of "24:00".
    return dueCifre((secondi / 3600) % 24) + QLatin1Char(':') + dueCifre((secondi / 60) % 60);
}

double MomentoAgenda(int giorno, const QString& ora)
{
    // "08:30" is 510 minutes, or about 0.354167 of a day. "24:00" gives the next day's midnight.
    const int minuti = valoreParte(ora.left(2)) * 60 + valoreParte(ora.right(2));
    return giorno + minuti / 1440.0;
}

// The tolerance is added before rounding down, so a midnight stored a hair too low, such as
// 37000.999999, still belongs to day 37001.
int GiornoMomento(double momento) { return int(std::floor(momento + kTolleranzaMomento)); }

QString MezzoraDi(const QTime& ora)
{
    return dueCifre(ora.hour()) + (ora.minute() <= 14 ? QStringLiteral(":00") : QStringLiteral(":30"));
}

QTime OraAttualeAgenda() { return oraFissa().isValid() ? oraFissa() : QTime::currentTime(); }

void ImpostaOraAgenda(const QTime& ora) { oraFissa() = ora; }

int GiornoMostrato(const QString& giorno, const QString& mese, const QString& anno, const QDate& oggi)
{
    // A result of 0 or less stands for boxes that form no date, and today takes its place.
    const int d = DataDaTesti({giorno, mese, anno});
    return d > 0 ? d : DataOle(oggi);
}

int LunediSettimana(int giorno)
{
    // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, so a Thursday goes back 3 days
    // and a Sunday 6.
    return giorno - (DaDataOle(giorno).dayOfWeek() - 1);
}

QString IntestazioneSettimana(int lunedi, int k)
{
    // Column 1 is the Monday itself, hence the minus 1 here and in the index of the day names.
    const QDate d = DaDataOle(lunedi + k - 1);
    return QString::fromLatin1(kNomiGiorni[(k - 1) % 7]) + dueCifre(d.day()) + QLatin1Char('.') + dueCifre(d.month());
}

AllarmeAgenda AllarmeDaMinuti(double minuti)
{
    // Values are not rounded: 90 minutes give 1.5 hours, and 1440 give exactly 24 hours and
    // therefore 1 day. MinutiAllarme multiplies back by the same factors.
    if (minuti < 60) return {minuti, 0};
    const double ore = minuti / 60;
    if (ore < 24) return {ore, 1};
    return {ore / 24, 2};
}

double MinutiAllarme(double valore, int unita)
{
    // Any unit other than 1 or 2 is taken as minutes.
    return unita == 1 ? valore * 60 : unita == 2 ? valore * 1440 : valore;
}

QStringList VociStatiAgenda(EsitoDb* esito)
{
    QStringList r;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlStati);
    if (EseguiLetturaAgenda(q, {}, esito))
        while (q.next()) r << q.value(0).toString().trimmed() + QLatin1Char('=') + q.value(1).toString().trimmed();
    q.finish();
    return r;
}

bool AppuntamentiLeggibili(EsitoDb* esito)
{
    // The outcome is kept in a local result, so the answer is right even when the caller passes no
    // esito.
    EsitoDb e;
    PrimoValoreAgenda(kSqlProva, {}, &e);
    if (esito) *esito = e;
    return e.ok;
}

// ---- Reads ----------------------------------------------------------------------------------

QString AzioneChiave(const QString& azione)
{
    // Both writing and searching must go through this form; a row stored with an empty text
    // instead of one blank would not be found again.
    const QString t = azione.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

AppuntamentoTrovato CercaAppuntamento(qint32 cliente, double momento, const QString& azione, EsitoDb* esito)
{
    AppuntamentoTrovato r;
    // Runs the same statement as rigaChiave, so a row marked deleted also counts as found; the
    // caller has to look at cancellato to tell.
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCerca);
    if (EseguiLetturaAgenda(q, {cliente, AzioneChiave(azione), momento - kTolleranzaMomento,
                                 momento + kTolleranzaMomento, momento},
                            esito) &&
        q.next()) {
        r.trovato = true;
        r.a.cliente = qint32(q.value(1).toLongLong());
        r.a.momento = q.value(2).toDouble();
        r.a.azione = q.value(3).toString().trimmed();
        r.a.note = q.value(4).toString();
        r.a.stato = q.value(5).toString();
        r.a.causa = q.value(6).toString();
        r.a.allarme = q.value(7).toDouble();
        r.a.anno = q.value(8).toInt();
        r.cancellato = q.value(9).toString();
    }
    q.finish();
    return r;
}

QList<AppuntamentoAgenda> AppuntamentiPeriodo(int da, int a, EsitoDb* esito)
{
    QList<AppuntamentoAgenda> r;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlPeriodo);
    // A moment on a whole day number lies below the first bound, which keeps the periodic
    // templates out of the grids, as these have no time of day.
    if (EseguiLetturaAgenda(q, {da + 0.1, a + 0.99}, esito)) {
        while (q.next()) {
            AppuntamentoAgenda x;
            x.cliente = qint32(q.value(0).toLongLong());
            x.momento = q.value(1).toDouble();
            x.azione = q.value(2).toString();
            x.note = q.value(3).toString();
            x.stato = q.value(4).toString();
            x.causa = q.value(5).toString();
            x.allarme = q.value(6).toDouble();
            x.anno = q.value(7).toInt();
            x.colore = qint32(q.value(8).toLongLong());
            r.append(x);
        }
    }
    q.finish();
    return r;
}

QList<QStringList> RigheGiornoAgenda(int giorno, EsitoDb* esito)
{
    QList<QStringList> righe;
    // Builds ten texts: the time, six blanks from alarm to reason, "0" for client and colour, and
    // the row number, counted from 1 before the row is appended.
    auto vuota = [&](const QString& ora) {
        QStringList r{ora};
        for (int c = GgAllarme; c <= GgCausa; ++c) r << QStringLiteral(" ");
        r << QStringLiteral("0") << QStringLiteral("0") << QString::number(righe.size() + 1);
        righe.append(r);
    };
    // slot is the next time still to be offered as empty. With a single appointment at 09:10 the
    // rows are 08:00, 08:30, 09:00, the appointment, then 09:40, 10:10 and so on: the half hours
    // are counted from the last appointment, not from the clock.
    QString slot = QStringLiteral("08:00");
    QString ultima;
    for (const AppuntamentoAgenda& a : AppuntamentiPeriodo(giorno, giorno, esito)) {
        const QString ora = OraMomento(a.momento);
        // Times compare correctly as text because hours and minutes have two digits each. Two
        // appointments at one time follow each other directly, as slot has already moved past
        // them.
        while (slot < ora) {
            vuota(slot);
            slot = OraSuccessiva(slot);
        }
        // This call fills gCliente, from which the name is taken below, so it has to come first
        // for each appointment.
        LeggiNomeCliente(a.cliente);
        const QString allarme = a.allarme > 0 ? QStringLiteral("# ") + QString::number(a.allarme) : QString();
        righe.append({ora, allarme, gCliente.CliRagsoc.trimmed(), TestoDaCampo(a.azione), TestoDaCampo(a.note),
                      TestoDaCampo(a.stato), TestoDaCampo(a.causa), QString::number(a.cliente),
                      QString::number(a.colore), QString::number(righe.size() + 1)});
        ultima = ora;
        slot = OraSuccessiva(ora);
    }
    // OraSuccessiva of an empty time is "08:00": a day without appointments starts there.
    slot = OraSuccessiva(ultima);
    while (slot < QStringLiteral("23:00")) {
        vuota(slot);
        slot = OraSuccessiva(slot);
    }
    return righe;
}

SettimanaAgenda RigheSettimanaAgenda(int lunedi, EsitoDb* esito)
{
    SettimanaAgenda s;
    QList<QStringList>& celle = s.celle;
    // A row has the time at 0 and four entries for each day from 4 * d + 1, so Wednesday (d = 2)
    // uses 9 to 12 and Sunday 25 to 28. The filler goes into Monday's four entries only; the rest
    // start empty.
    auto nuova = [&](const QString& ora, const QString& riempi) {
        QStringList r{ora};
        for (int i = 1; i <= 28; ++i) r << (i <= 4 ? riempi : QString());
        celle.append(r);
        return int(celle.size() - 1);
    };
    for (const AppuntamentoAgenda& a : AppuntamentiPeriodo(lunedi, lunedi + 6, esito)) {
        const int d = GiornoMomento(a.momento) - lunedi;
        // d becomes an index into the row, so a day outside 0 to 6 must not get through.
        if (d < 0 || d > 6) continue;
        const QString ora = OraMomento(a.momento);
        int riga = -1;
        // Takes the first row of this time whose cell for the day has no client yet. Appointments
        // on different days thus share a row, while two at the same time on one day need two rows.
        for (int i = 0; i < celle.size() && riga < 0; ++i)
            if (celle[i][0] == ora && int(ValoreNumerico(celle[i][4 * d + 1])) == 0) riga = i;
        if (riga < 0) riga = nuova(ora, QString());
        celle[riga][4 * d + 1] = QString::number(a.cliente);
        celle[riga][4 * d + 2] = a.azione;
        celle[riga][4 * d + 3] = QStringLiteral(" ");
        celle[riga][4 * d + 4] = QString::number(a.colore);
    }
    // Runs after the appointments are placed, so that a half hour from 08:00 to 22:30 gets an
    // empty row only when no row has that time.
    for (QString slot = QStringLiteral("08:00"); slot < QStringLiteral("23:00"); slot = OraSuccessiva(slot)) {
        bool presente = false;
        for (const QStringList& r : celle) presente = presente || r[0] == slot;
        if (!presente) nuova(slot, QStringLiteral(" "));
    }
    // The exchange sort of the old loader, kept as it was: rows of one time may change order
    // among themselves, which the grid shows as it comes.
    const int n = int(celle.size());
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (celle[i][0] > celle[j][0]) celle.swapItemsAt(i, j);
    // The shown rows are made after sorting, so righe and celle share their indexes and a row's
    // number is its index in celle plus 1.
    for (int i = 0; i < n; ++i) {
        QStringList r{celle[i][0]};
        for (int d = 0; d < 7; ++d) {
            const qint32 cliente = qint32(ValoreNumerico(celle[i][4 * d + 1]));
            if (cliente > 0) {
                LeggiNomeCliente(cliente);
                r << gCliente.CliRagsoc.testo();
            } else {
                r << QStringLiteral(" ");
            }
        }
        r << QString::number(i + 1);
        s.righe.append(r);
    }
    return s;
}

// ---- Writes ---------------------------------------------------------------------------------

EsitoDb ConfermaAppuntamento(const AppuntamentoAgenda* originale, const AppuntamentoAgenda& nuovo)
{
    return InTransazione([&]() {
        EsitoDb e;
        // With a changed key the old row is removed first, since scrivi looks only at the new key
        // and would leave the old appointment behind. An old row that is already gone does not
        // stop the write.
        if (originale && !stessaChiave(*originale, nuovo)) {
            const RigaChiave r = rigaChiave(originale->cliente, originale->momento, originale->azione, e);
            if (!e) return e;
            if (r.rowid) e = gDbVisite.Execute(kSqlTogli, {r.rowid});
            if (!e) return e;
        }
        return scrivi(nuovo, nuovo.momento, false);
    });
}

EsitoDb TagliaAppuntamento(const AppuntamentoAgenda& a)
{
    return InTransazione([&]() {
        EsitoDb e;
        const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
        if (!e || r.rowid == 0) return e;
        return gDbVisite.Execute(kSqlStato, {kStatoTagliato, r.rowid});
    });
}

EsitoDb IncollaAppuntamento(int modo, const AppuntamentoAgenda& a, double momento)
{
    return InTransazione([&]() {
        EsitoDb e;
        // Mode 1 is a paste after a cut. Removing the old row before writing also covers a paste
        // onto the same moment, where scrivi then inserts a fresh row.
        if (modo == 1) {
            const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
            if (e && r.rowid) e = gDbVisite.Execute(kSqlTogli, {r.rowid});
            if (!e) return e;
        }
        // A held appointment with a year mark comes from a template at the held key. Marking that
        // row takes it off the periodic list for the year; when no row is there any more, the
        // paste simply goes on.
        if (a.anno != 0) {
            const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
            if (e && r.rowid) e = gDbVisite.Execute(kSqlAnno, {a.anno, r.rowid});
            if (!e) return e;
        }
        // The mark is written to the pasted row too, because EliminaAppuntamento later reads it
        // there to know that a template has to be released.
        return scrivi(a, momento, true);
    });
}

EsitoDb EliminaAppuntamento(const AppuntamentoAgenda& a, int* annoModello)
{
    // Cleared up front, so the caller reads 0 when the row is missing, the read fails or the row
    // had no mark.
    if (annoModello) *annoModello = 0;
    return InTransazione([&]() {
        EsitoDb e;
        const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
        if (!e || r.rowid == 0) return e;
        e = gDbVisite.Execute(kSqlCancella, {r.rowid});
        if (!e || r.anno == 0) return e;
        if (annoModello) *annoModello = r.anno;
        // The template is looked for on the day that DataModelloMese gives for the month of the
        // held moment, not at the appointment's own moment.
        const int modello = DataModelloMese(DaDataOle(GiornoMomento(a.momento)).month());
        const RigaChiave m = rigaChiave(a.cliente, modello, a.azione, e);
        if (e && m.rowid) {
            const qint64 cancellate = e.righe;
            // With mark 0 the template differs from the year asked for and shows up again in the
            // periodic list.
            e = gDbVisite.Execute(kSqlAnno, {0, m.rowid});
            e.righe = cancellate;
        }
        return e;
    });
}

EsitoDb CambiaStatoAppuntamento(const AppuntamentoAgenda& a, const QString& stato)
{
    return InTransazione([&]() {
        EsitoDb e;
        const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
        if (!e || r.rowid == 0) return e;
        return gDbVisite.Execute(kSqlStato, {stato, r.rowid});
    });
}

EsitoDb ModificaNoteAppuntamento(const AppuntamentoAgenda& a, const QString& note, const QString& causa)
{
    return InTransazione([&]() {
        EsitoDb e;
        const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
        if (!e || r.rowid == 0) return e;
        // Only trailing blanks are removed, so leading ones typed in the grid survive, whereas
        // scrivi trims both ends.
        return gDbVisite.Execute(kSqlNote, {TagliaTesto(SenzaBlanchiFinali(note), 100),
                                            TagliaTesto(SenzaBlanchiFinali(causa), 50), r.rowid});
    });
}

EsitoDb ChiudiAppuntamenti(const QList<AppuntamentoAgenda>& elenco)
{
    return InTransazione([&]() {
        EsitoDb e;
        qint64 chiusi = 0;
        for (const AppuntamentoAgenda& a : elenco) {
            const RigaChiave r = rigaChiave(a.cliente, a.momento, a.azione, e);
            if (!e) return e;
            // An appointment no longer in the table is skipped without an error, but a failed read
            // or update ends the loop at once.
            if (r.rowid == 0) continue;
            e = gDbVisite.Execute(kSqlStato, {QStringLiteral("C"), r.rowid});
            if (!e) return e;
            chiusi += e.righe;
        }
        // Each statement reports only its own rows, so the total is put in at the end: five listed
        // with one gone gives 4.
        e.righe = chiusi;
        return e;
    });
}

// ---- The two lists ---------------------------------------------------------------------------

IstruzioneRicerca IstruzionePeriodici(int mese, int anno, const OrdineListeAgenda& o)
{
    // The values follow the order of the placeholders, first the template day, then the year mark:
    // 2024 is compared as 24.
    return {kSqlPeriodici + ordine(o, false), {DataModelloMese(mese), anno % 100}};
}

IstruzioneRicerca IstruzioneSospesi(int limite, const OrdineListeAgenda& o)
{
    // Adding 0.99 takes in the appointments of the limit day itself, up to about 23:45.
    return {kSqlSospesi + ordine(o, true), {kPrimoGiornoSospesi, limite + 0.99}};
}

QList<AppuntamentoAgenda> RigheListaAgenda(const IstruzioneRicerca& istruzione, bool sospesi, EsitoDb* esito)
{
    QList<AppuntamentoAgenda> r;
    QSqlQuery q = gDbLavoro.Query(istruzione.sql, istruzione.valori, esito);
    // A query that failed is not active, so the loop is skipped and the list comes back empty.
    while (q.isActive() && q.next()) {
        AppuntamentoAgenda a;
        a.momento = q.value(0).toDouble();
        a.azione = q.value(2).toString().trimmed();
        a.note = q.value(3).toString().trimmed();
        a.stato = q.value(4).toString();
        // Both lists agree on the first five columns; the suspended one has the reason at 5, which
        // moves client and colour one place on. Alarm and year mark are not selected and stay 0.
        if (sospesi) {
            a.causa = q.value(5).toString();
            a.cliente = qint32(q.value(6).toLongLong());
            a.colore = qint32(q.value(7).toLongLong());
        } else {
            a.cliente = qint32(q.value(5).toLongLong());
            a.colore = qint32(q.value(6).toLongLong());
        }
        r.append(a);
    }
    return r;
}

AppuntamentoAgenda ModelloDaRiga(qint32 cliente, int mese, const QString& azione, const QString& descrizione, int anno)
{
    AppuntamentoAgenda a;
    a.cliente = cliente;
    // The moment is the template's own day, so the held key matches the template row and
    // IncollaAppuntamento can mark it when pasting elsewhere.
    a.momento = DataModelloMese(mese);
    a.azione = azione.trimmed();
    a.note = descrizione.trimmed();
    a.stato = QStringLiteral("A");
    a.causa = kCausaPeriodica;
    a.allarme = 0;
    // The mark is held as given. The periodic list compares with two digits, so a four-digit year
    // here would not take the template off it.
    a.anno = anno;
    return a;
}
