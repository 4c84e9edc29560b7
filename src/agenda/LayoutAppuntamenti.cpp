/*
 * Keeps the planning list's settings in two places: the program ini for colours, column flags,
 * sort column and the layout in use, and TabEspApp for the layouts saved under a code.
 * LeggiImpostazioniAppuntamenti works from the ini alone; the codice it returns can be passed to
 * LeggiLayoutAppuntamenti to get the saved columns and row options. Codes are trimmed before a row
 * is read, saved or deleted, so blanks around a code do not make another layout.
 */
#include "agenda/LayoutAppuntamenti.h"

#include "agenda/LetturaAgenda.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"

#include <QLocale>
#include <QSqlQuery>

namespace {
// The row of one layout code.
const QString kSqlLeggi = QStringLiteral("SELECT Colonne, Quali FROM dati.TabEspApp WHERE Codice = ?");
// The comparison leaves out Null codes, for which it is never true, and empty ones, which sort
// before a blank.
const QString kSqlCodici = QStringLiteral("SELECT Codice FROM dati.TabEspApp WHERE Codice >= ' ' ORDER BY Codice");

// CarattereSpuntato takes the blank as not ticked, so a Null Colonne hides all the columns.
QString nulloComeBlank(const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : v.toString(); }
} // namespace

QString PrefissoAppuntamenti(bool perCliente) { return perCliente ? QStringLiteral("CLI") : QStringLiteral("ALL"); }

ImpostazioniAppuntamenti LeggiImpostazioniAppuntamenti(const QString& ini, const QString& prefisso)
{
    ImpostazioniAppuntamenti s;
    for (int i = 0; i < 4; ++i) {
        const QString v = LeggiIni(ini, kSezioneAppuntamenti, QStringLiteral("Colore") + QString::number(i));
        // A blank key keeps the default colour. The step through qint64 lets a negative number
        // wrap into the unsigned range: -1 becomes 4294967295.
        if (!v.trimmed().isEmpty()) s.colori[size_t(i)] = quint32(qint64(ValoreNumerico(v.trimmed())));
    }
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) {
        const QString v = LeggiIni(ini, kSezioneAppuntamenti, QStringLiteral("Colonna") + QString::number(c));
        // One character is added per column even when its key is missing, so position c stays
        // column c. A missing key counts as shown, and a longer value gives its first character.
        s.colonne += v.isEmpty() ? QLatin1Char('1') : v.at(0);
    }
    s.codice = LeggiIni(ini, kSezioneAppuntamenti, prefisso + QStringLiteral("TIPO")).trimmed();
    s.ordine = int(ValoreNumerico(LeggiIni(ini, kSezioneAppuntamenti, prefisso + QStringLiteral("ORDINE"))));
    return s;
}

void ScriviColoreAppuntamenti(const QString& ini, int i, quint32 colore)
{
    ScriviIni(ini, kSezioneAppuntamenti, QStringLiteral("Colore") + QString::number(i), QString::number(colore));
}

void ScriviLayoutInUsoAppuntamenti(const QString& ini, const QString& prefisso, const QString& codice, int ordine)
{
    ScriviIni(ini, kSezioneAppuntamenti, prefisso + QStringLiteral("TIPO"), codice.trimmed());
    ScriviIni(ini, kSezioneAppuntamenti, prefisso + QStringLiteral("ORDINE"), QString::number(ordine));
}

// The range test lets a short string stand for hidden columns: "11" shows columns 0 and 1 and
// hides 2 to 16.
bool CarattereSpuntato(const QString& testo, int i) { return i >= 0 && i < testo.size() && testo.at(i) == QLatin1Char('1'); }

std::array<bool, kColonneLayoutAppuntamenti> ColonneMostrateAppuntamenti(const QString& colonne)
{
    std::array<bool, kColonneLayoutAppuntamenti> m{};
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) m[size_t(c)] = CarattereSpuntato(colonne, c);
    return m;
}

QString TitoloElencoAppuntamenti(const QString& operatore, const QString& codice, const QDate& oggi)
{
    return QStringLiteral("(") + operatore + QStringLiteral(") GESTIONE APPUNTAMENTI          Layout: ") + codice +
           QString(15, QLatin1Char(' ')) + DataInLettere(oggi);
}

bool LayoutAppuntamentiDisponibili(EsitoDb* esito)
{
    EsitoDb e;
    // Naming the three columns makes a table that lacks one fail as well; an empty table passes.
    gDbOperativo.Query(QStringLiteral("SELECT Codice, Colonne, Quali FROM dati.TabEspApp LIMIT 1"), {}, &e);
    if (esito) *esito = e;
    return e.ok;
}

LayoutSalvatoAppuntamenti LeggiLayoutAppuntamenti(const QString& codice, EsitoDb* esito)
{
    LayoutSalvatoAppuntamenti r;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlLeggi);
    // A missing code and a failed read both leave trovato false; esito tells them apart.
    if (EseguiLetturaAgenda(q, {codice.trimmed()}, esito) && q.next()) {
        r.trovato = true;
        r.colonne = nulloComeBlank(q.value(0));
        r.quali = nulloComeBlank(q.value(1));
    }
    q.finish();
    return r;
}

QStringList CodiciLayoutAppuntamenti(EsitoDb* esito)
{
    QStringList r;
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCodici);
    if (EseguiLetturaAgenda(q, {}, esito))
        while (q.next()) r << q.value(0).toString();
    q.finish();
    return r;
}

EsitoDb SalvaLayoutAppuntamenti(const QString& codice, const QString& colonne, const QString& quali)
{
    const QString c = codice.trimmed();
    return InTransazione([&]() {
        EsitoDb e = gDbOperativo.Execute(
            QStringLiteral("UPDATE dati.TabEspApp SET Colonne = ?, Quali = ? WHERE Codice = ?"), {colonne, quali, c});
        // No row updated means that the code is new, so it is inserted within the same
        // transaction.
        if (e && e.righe == 0)
            e = gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.TabEspApp (Codice, Colonne, Quali) VALUES (?, ?, ?)"),
                                     {c, colonne, quali});
        return e;
    });
}

EsitoDb EliminaLayoutAppuntamenti(const QString& codice)
{
    return InTransazione([&]() {
        return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.TabEspApp WHERE Codice = ?"), {codice.trimmed()});
    });
}
