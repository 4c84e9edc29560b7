/*
 * Turns a wide list's stored column text into headings and back, and keeps named layouts in the
 * database. A column's code is its position in the list's table, so the text "1001" means place
 * 10, then place 01. ColonneElenco supplies the table that ColonneDaCampi and CampiDaColonne
 * translate against, while LeggiLayout and SalvaLayout carry the text to and from dati.Layout. The
 * name last confirmed lives apart, in the program ini. Reserved columns are recognised by list key
 * and code together.
 */
#include "clients/Layout.h"

#include "app/Archivi.h"
#include "app/Avvio.h"

#include <QSqlQuery>

namespace {
// Names fill the places from 0 upwards and the rest stay empty. The index is not checked against
// the array, so a list may hold at most kPostiColonne names. The literals are read as UTF-8
// because one of them contains "°".
TabellaColonne tabella(std::initializer_list<const char*> nomi)
{
    TabellaColonne t;
    size_t i = 0;
    for (const char* n : nomi) t[i++] = QString::fromUtf8(n);
    return t;
}

const QString kSitxcli = QStringLiteral("Sitxcli");
const QString kPensioni = QStringLiteral("Pensioni");
const QString kMovxInd = QStringLiteral("MovxInd");
// Must stay equal to the position of "PASSWORD" in the Pensioni table below: a name inserted
// before it would leave the password unmasked.
constexpr int kColonnaPassword = 17; // "PASSWORD" of "Pensioni"
} // namespace

// Stored layouts hold positions, not names. Append new columns at the end of a list; moving or
// inserting one changes what every saved text selects.
TabellaColonne ColonneElenco(const QString& chiave)
{
    if (chiave.compare(kSitxcli, Qt::CaseInsensitive) == 0)
        return tabella({"N.PROGRESSIVO", "MANDATO", "PRODOTTO", "VERSAMENTI LORDI", "VERSAMENTI NETTI", "TRASFERIM. +",
                        "TRASFERIM. -", "PRELIEVI", "INVEST. EFFETTIVO", "PLUS/MINUS", "SALDO", "QUOTE TOTALI",
                        "COSTO MEDIO", "INDICE ATTUALE", "% ASSOLUTA", "% RENDIMENTO ANNUO", "CATEGORIA", "GRUPPO",
                        "SALDO INIZIALE"});
    if (chiave.compare(kPensioni, Qt::CaseInsensitive) == 0)
        return tabella({"N.PROGRESSIVO", "N.POSIZIONE", "NOME FONDO", "1° VERSAMENTO", "VERSAM. SUCCESSIVI",
                        "VERSAM. AGGIUNTIVI", "PRELIEVI", "INVEST. EFFETTIVO", "PLUS/MINUS", "SALDO", "PERCORSO",
                        "FRAZIONAMENTO", "QUOTE TOTALI", "INDICE ATTUALE", "% ASSOLUTA", "SITO WEB", "USER ID",
                        "PASSWORD", "CATEGORIA", "GRUPPO", "SALDO INIZIALE", "DATA INIZIALE", "RENDITA", "CAPITALE"});
    if (chiave.compare(kMovxInd, Qt::CaseInsensitive) == 0)
        return tabella({"N.PROGRESSIVO", "MANDATO", "RAGIONE SOCIALE", "SALDO INIZIALE", "MOVIMENTATO LORDO",
                        "MOVIMENTATO NETTO", "SALDO MOVIMENTI", "DIFFERENZA MOVIM.", "DIFFERENZA %", "QUOTE PARZIALI",
                        "QUOTE TOTALI", "SALDO ATTUALE", "DIFFERENZA PERIODO"});
    return {};
}

QString TitoloLayout(const QString& chiave)
{
    if (chiave.compare(kSitxcli, Qt::CaseInsensitive) == 0) return QStringLiteral(" SITUAZIONE CLIENTE");
    if (chiave.compare(kPensioni, Qt::CaseInsensitive) == 0) return QStringLiteral(" FONDI PENSIONE");
    if (chiave.compare(kMovxInd, Qt::CaseInsensitive) == 0)
        return QStringLiteral(" ELENCO MOVIMENTI PER PRODOTTO E INDICE");
    return QStringLiteral("LAYOUT ELENCHI");
}

QStringList ColonneDaCampi(const TabellaColonne& t, const QString& campi)
{
    QStringList r;
    for (int i = 0; i < campi.size(); i += 2) {
        // For Sitxcli "100199" gives SALDO, then MANDATO; 99 lies past the last place and is
        // skipped. Order and repeats are kept, and a single digit left over at the end is read as
        // a code of its own.
        const QString pezzo = campi.mid(i, 2);
        bool ok = false;
        const int n = pezzo.trimmed().toInt(&ok);
        if (!ok || pezzo.trimmed().isEmpty() || n < 0 || n >= kPostiColonne) continue;
        if (t[size_t(n)].isEmpty()) continue;
        r << t[size_t(n)];
    }
    return r;
}

// Inverse of ColonneDaCampi: SALDO, MANDATO of Sitxcli gives "1001". A name that is not in the
// table adds nothing.
QString CampiDaColonne(const TabellaColonne& t, const QStringList& colonne)
{
    QString r;
    for (const QString& c : colonne) {
        for (int i = 0; i < kPostiColonne; ++i) {
            if (!t[size_t(i)].isEmpty() && t[size_t(i)] == c) {
                // The zero padding keeps every code two characters wide, which the reader's fixed
                // steps of two rely on.
                r += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
                break;
            }
        }
    }
    return r;
}

// Works for a list of any length, since ColonneDaCampi drops the codes of empty places.
QString TuttiICampi()
{
    QString r;
    for (int i = 0; i < kPostiColonne; ++i) r += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return r;
}

DefLayout LeggiLayout(const QString& chiave, const QString& nome)
{
    DefLayout d;
    // Set before the query, so that a layout without a row still shows every column.
    d.campi = TuttiICampi();
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT LyCampi, Lycolfix FROM dati.Layout WHERE LyElenco = ? AND LyNome = ?"),
        {chiave, nome.trimmed()});
    if (q.next()) {
        d.trovato = true;
        d.campi = q.value(0).toString();
        // A row with a NULL count means no fixed columns; the default of 3 applies only when there
        // is no row.
        d.colonneFisse = q.value(1).isNull() ? 0 : q.value(1).toInt();
    }
    return d;
}

QStringList NomiLayout(const QString& chiave)
{
    QStringList r;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT LyNome FROM dati.Layout WHERE LyElenco = ? ORDER BY LyNome"), {chiave});
    while (q.next()) r << q.value(0).toString().trimmed();
    return r;
}

EsitoDb SalvaLayout(const QString& chiave, const QString& nome, const QString& campi, int colonneFisse)
{
    return InTransazione([&]() {
        // The row is looked for inside the transaction that then writes it. The column text is
        // stored unchecked, as ColonneDaCampi filters it when it is read.
        const bool esiste =
            gDbOperativo.Valore(QStringLiteral("SELECT count(*) FROM dati.Layout WHERE LyElenco = ? AND LyNome = ?"),
                                {chiave, nome}, 0)
                .toInt() > 0;
        if (esiste)
            return gDbOperativo.Execute(
                QStringLiteral("UPDATE dati.Layout SET LyCampi = ?, Lycolfix = ? WHERE LyElenco = ? AND LyNome = ?"),
                {campi, colonneFisse, chiave, nome});
        return gDbOperativo.Execute(
            QStringLiteral("INSERT INTO dati.Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES (?, ?, ?, ?)"),
            {chiave, nome, campi, colonneFisse});
    });
}

// The ini entry is not touched: if it still names the deleted layout, LeggiLayout answers with
// trovato false and the default columns.
EsitoDb EliminaLayout(const QString& chiave, const QString& nome)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.Layout WHERE LyElenco = ? AND LyNome = ?"),
                                {chiave, nome});
}

QString LayoutConfermato(const QString& chiave)
{
    return LeggiIni(gIniProgramma, QStringLiteral("LAYOUT"), chiave);
}

void ScriviLayoutConfermato(const QString& chiave, const QString& nome)
{
    ScriviIni(gIniProgramma, QStringLiteral("LAYOUT"), chiave, nome);
}

// The code alone is not enough: 17 is PASSWORD in Pensioni but GRUPPO in Sitxcli.
bool ColonnaRiservata(const QString& chiave, int codice)
{
    return codice == kColonnaPassword && chiave.compare(kPensioni, Qt::CaseInsensitive) == 0;
}

QString TestoColonna(const QString& chiave, int codice, const QString& valore)
{
    return ColonnaRiservata(chiave, codice) ? Mascherato(valore) : valore;
}

QString Mascherato(const QString& valore)
{
    return valore.trimmed().isEmpty() ? QString() : QStringLiteral("********");
}
