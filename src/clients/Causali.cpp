/*
 * Reads, lists, saves and deletes the causals of TabCausali, keeps the two code lists of the
 * shared ini in step with their actions, and offers an in-memory look-up for long computations.
 * Saving or deleting a row does not touch the ini: AggiornaListeCausali and TogliDalleListeCausali
 * are separate calls, and both go through AllineaListaCausali to write just what changed.
 * CausaliInMemoria must be filled by its leggi() before trova() can find anything, and it does not
 * see later changes to the table until it is read again.
 */
#include "clients/Causali.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "platform/Profilo.h"

#include <QSqlQuery>

namespace {
QString tabella()
{
    return gDbOperativo.t(QStringLiteral("TabCausali"));
}

// The order is that of the list's columns, and the names are the sort fields that
// CampoColonnaCausali gives out.
const char* const kCampi[6] = {"Codice", "Descrizione", "Segno", "Liquidazione", "Tipo", "Azione"};

// Values are taken by position, so this must follow the field order of elencoCampi.
Causale leggi(const QSqlQuery& q)
{
    Causale c;
    c.codice = q.value(0).toString().trimmed();
    c.descrizione = q.value(1).toString();
    c.segno = q.value(2).toString();
    c.liquidazione = q.value(3).toString();
    c.tipo = q.value(4).toString();
    c.azione = q.value(5).toInt();
    return c;
}

QString elencoCampi()
{
    return QStringLiteral("Codice, Descrizione, Segno, Liquidazione, Tipo, Azione");
}
} // namespace

QStringList TipiCausale()
{
    return {QStringLiteral("T=TRASFERIMENTO"), QStringLiteral("V=VERSAMENTO"), QStringLiteral("P=PRELIEVO"),
            QStringLiteral("R=REINVESTIMENTO"), QStringLiteral("S=SWITCH"), QStringLiteral("X=PLUS/MINUS")};
}

QVector<VoceAzione> AzioniCausale(QChar tipo)
{
    // Lower-case letters are accepted too, so 'v' gives the same actions as 'V'.
    switch (tipo.toUpper().unicode()) {
    case 'V':
        return {{QStringLiteral("Versamento Iniziale"), 1}, {QStringLiteral("Versamento Successivo"), 2},
                {QStringLiteral("Versamento Aggiuntivo"), 3}, {QStringLiteral("Saldo iniziale"), 4}};
    case 'P':
        return {{QStringLiteral("Liquidazione Parziale"), 11}, {QStringLiteral("Liquidazione Totale"), 12},
                {QStringLiteral("Prelievo periodico"), 13}};
    case 'X':
        return {{QStringLiteral("Plus/Minusvalenza"), 21}};
    default:
        return {};
    }
}

int PostoAzione(int azione)
{
    // The units digit counts from 1 within a type: 12 gives 1, the second entry of type P, and 21
    // gives 0, the first of type X.
    return azione > 0 ? azione % 10 - 1 : -1;
}

QString AggiungiAListaCausali(const QString& lista, const QString& codice)
{
    return lista + codice + QLatin1Char('|');
}

QString TogliDaListaCausali(const QString& lista, const QString& codice)
{
    // Splitting "A|B|" gives "A", "B" and an empty tail. The tail is set aside and put back
    // unchanged, so removing "A" leaves "B|". An empty list still splits into one empty part, so
    // takeLast has something to take.
    QStringList voci = lista.split(QLatin1Char('|'));
    const QString coda = voci.takeLast();
    voci.removeAll(codice);
    QString r;
    for (const QString& v : voci) r += v + QLatin1Char('|');
    return r + coda;
}

bool AllineaListaCausali(QString& lista, const QString& codice, bool dentro)
{
    // An empty code would add a bare "|" to the list, so it is refused; a list already in the
    // wanted state is reported as unchanged, which spares the callers a write.
    if (codice.isEmpty() || InListaCodici(lista, codice) == dentro) return false;
    lista = dentro ? AggiungiAListaCausali(lista, codice) : TogliDaListaCausali(lista, codice);
    return true;
}

QString LeggiListaCausali(int numero)
{
    return GetPrivateProfileString(QStringLiteral("PARAMETRI"), QStringLiteral("Causali%1").arg(numero), QString(),
                                   gIniComune);
}

void ScriviListaCausali(int numero, const QString& lista)
{
    ScriviIni(gIniComune, QStringLiteral("PARAMETRI"), QStringLiteral("Causali%1").arg(numero), lista);
}

void AggiornaListeCausali(const QString& codice, int azione)
{
    // The position is the number of the ini list. A causal whose action goes from 12 to 13
    // therefore leaves Causali0 and enters Causali1 in the same pass.
    const int azioni[2] = {kAzioneLiquidazioneTotale, kAzionePrelievoPeriodico};
    for (int n = 0; n < 2; ++n) {
        // Read again each time: the other programs of the suite share the file.
        QString lista = LeggiListaCausali(n);
        if (AllineaListaCausali(lista, codice, azione == azioni[n])) ScriviListaCausali(n, lista);
    }
}

void TogliDalleListeCausali(const QString& codice)
{
    for (int n = 0; n < 2; ++n) {
        QString lista = LeggiListaCausali(n);
        if (AllineaListaCausali(lista, codice, false)) ScriviListaCausali(n, lista);
    }
}

QString CampoColonnaCausali(int colonna)
{
    // The name goes into the ORDER BY text and cannot be a bound value, so it is taken from the
    // fixed table; a column out of range sorts by Codice.
    return QLatin1String(kCampi[colonna >= 0 && colonna < 6 ? colonna : 0]);
}

QVector<Causale> ElencoCausali(const QString& testo, bool perDescrizione, int colonna, bool discendente, EsitoDb* esito)
{
    QString dove;
    QVariantList valori;
    if (perDescrizione) {
        dove = QStringLiteral("Descrizione >= ? AND Descrizione <= ?");
        // The text "VER" selects descriptions from "VER" to "VERzzz"; a blank text takes "zzz"
        // alone as its upper bound.
        const QString alto = testo.trimmed().isEmpty() ? QStringLiteral("zzz") : testo + QStringLiteral("zzz");
        valori = {testo, alto};
    } else {
        dove = QStringLiteral("Codice LIKE ? ESCAPE '\\'");
        valori = {PrefissoLike(testo)};
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4.%5 %6, %4.Codice")
                            .arg(elencoCampi(), tabella(), dove, QStringLiteral("TabCausali"),
                                 CampoColonnaCausali(colonna),
                                 discendente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    QVector<Causale> r;
    while (e.ok && q.next()) r.append(leggi(q));
    if (esito) *esito = e;
    return r;
}

std::optional<Causale> LeggiCausale(const QString& codice, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT %1 FROM %2 WHERE Codice = ?").arg(elencoCampi(), tabella()),
                                     {codice.trimmed()}, &e);
    // The outcome is stored before the empty return, so a caller can tell an unknown code from a
    // failed read.
    if (esito) *esito = e;
    if (!e.ok || !q.next()) return std::nullopt;
    return leggi(q);
}

EsitoDb SalvaCausale(const Causale& c)
{
    // Both statements below bind this one list, so Codice must stay last in each of them.
    const QVariantList valori{c.descrizione, c.segno, c.liquidazione, c.tipo, c.azione, c.codice.trimmed()};
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(
            QStringLiteral("UPDATE %1 SET Descrizione = ?, Segno = ?, Liquidazione = ?, Tipo = ?, Azione = ? WHERE Codice = ?")
                .arg(tabella()),
            valori);
        // The insert runs only when the update succeeded and matched no row; a failed update is
        // returned as it is.
        if (e && e.righe == 0)
            e = gDbOperativo.Execute(
                QStringLiteral("INSERT INTO %1 (Descrizione, Segno, Liquidazione, Tipo, Azione, Codice) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(tabella()),
                valori);
        return e;
    });
}

EsitoDb EliminaCausale(const QString& codice)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM %1 WHERE Codice = ?").arg(tabella()), {codice.trimmed()});
}

namespace {
const QString kSqlCausaliInMemoria = QStringLiteral("SELECT Codice, Segno, Tipo FROM dati.TabCausali");

bool stessoCodice(QByteArrayView a, QByteArrayView b) { return ConfrontaNocase(a, b) == 0; }

// The code's bytes folded as NOCASE folds them, in one number; 0 when it cannot stand for it.
quint64 chiave(QByteArrayView codice)
{
    // Eight bytes fill the 64-bit number, so a longer code would lose its first ones.
    if (codice.isEmpty() || codice.size() > 8) return 0;
    quint64 k = 0;
    for (const char c : codice) {
        const auto b = static_cast<unsigned char>(c);
        // A leading zero byte would vanish from the number and make codes of different length
        // collide.
        if (b == 0) return 0;
        // "AB" folds to 0x61 and then 0x6162, the same number that "ab" gives.
        k = k << 8 | MinuscolaNocase(b);
    }
    return k;
}
} // namespace

EsitoDb CausaliInMemoria::leggi()
{
    // Pointers handed out by trova() point into m_voci and are no longer valid after this;
    // m_ultima is an index into it and must be reset as well.
    m_voci.clear();
    m_chiavi.clear();
    m_ultima = -1;
    LetturaDiretta& q = Workspace::predefinito().lettura(kSqlCausaliInMemoria);
    if (q.esegui()) {
        while (q.next())
            if (!q.nullo(0)) {
                // Both vectors grow together, so a position found in m_chiavi is also that of the
                // entry in m_voci. Rows with a null code are left out of both.
                m_voci.push_back({q.byte(0).toByteArray(), q.carattere(1), q.carattere(2), q.byte(1).toByteArray()});
                m_chiavi.push_back(chiave(m_voci.back().codice));
            }
    }
    const EsitoDb e = q.esito();
    q.finish();
    return e;
}

const CausaliInMemoria::Voce* CausaliInMemoria::trova(QByteArrayView codice)
{
    // Movements in a row often share their causal.
    if (m_ultima >= 0 && stessoCodice(m_voci[size_t(m_ultima)].codice, codice)) return &m_voci[size_t(m_ultima)];
    // A key stands for its code alone: equal keys are equal codes, and a code with a key is
    // equal to none without one.
    if (const quint64 k = chiave(codice)) {
        // The first match wins and is remembered for the next call; a miss leaves m_ultima on the
        // last causal found.
        for (size_t i = 0; i < m_chiavi.size(); ++i)
            if (m_chiavi[i] == k) {
                m_ultima = int(i);
                return &m_voci[i];
            }
        return nullptr;
    }
    // Only a code that is empty, longer than 8 bytes or holding a zero byte gets here, and it is
    // compared as text with the stored codes.
    for (size_t i = 0; i < m_voci.size(); ++i)
        if (stessoCodice(m_voci[i].codice, codice)) {
            m_ultima = int(i);
            return &m_voci[i];
        }
    return nullptr;
}

