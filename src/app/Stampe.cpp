/*
 * Maintains the Moduli table, which maps report keys to titles and files, locates report files on
 * disk, and fills the temporary print tables. Rewrites run inside InTransazione, and the message
 * to the user follows once it has returned. The two filling functions set gNumErrore before each
 * stage and read it after a failure to choose the message, so its assignments must stay ahead of
 * the work they describe. Values are bound, while table and column names become part of the SQL
 * text.
 */
#include "app/Stampe.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Schema.h"
#include "platform/Messaggi.h"
#include "platform/Profilo.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {
void Avvisa(const QString& testo)
{
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

// The order is fixed: RiempiTabelleStampa addresses head, body and foot as 0, 1 and 2.
const QStringList kTabelleStampa{QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"), QStringLiteral("PrtPiede")};

// Field names reach the statement's text: only the columns the table really has.
bool CampiValidi(const QString& tabella, const RigaStampa& riga)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The pattern is tested before the database is asked about the column. A row without fields
    // passes.
    for (const auto& [campo, valore] : riga)
        if (!nome.match(campo).hasMatch() || !gDbLavoro.EsisteCampo(tabella, campo)) return false;
    return true;
}

EsitoDb Inserisci(const QString& tabella, const RigaStampa& riga)
{
    QStringList campi, segni;
    QVariantList valori;
    for (const auto& [campo, valore] : riga) {
        campi << campo;
        segni << QStringLiteral("?");
        valori << valore;
    }
    // SQLite has no INSERT with an empty column list, so a row without fields becomes a row of
    // defaults. Fields TCampo1 and TNumero1 give "(TCampo1,TNumero1) VALUES (?,?)", with the
    // values bound in the same order.
    const QString sql = campi.isEmpty()
                            ? QStringLiteral("INSERT INTO main.%1 DEFAULT VALUES").arg(tabella)
                            : QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                                  .arg(tabella, campi.join(QLatin1Char(',')), segni.join(QLatin1Char(',')));
    return gDbLavoro.Execute(sql, valori);
}

EsitoDb Svuota(const QStringList& tabelle)
{
    EsitoDb r;
    // Stops at the first failure and returns that outcome. The table name is joined to the
    // statement, so callers pass constants or names already matched against a pattern.
    for (const QString& t : tabelle)
        if (!(r = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.") + t))) break;
    return r;
}

// A failure that comes from a check and not from the database: returned inside a transaction, it
// makes the whole run count as failed.
EsitoDb rifiutato()
{
    EsitoDb r;
    r.ok = false;
    return r;
}
} // namespace

const QStringList& RigheStandardModuli()
{
    // Each line is fixed width: ten characters of key padded with blanks, then the title.
    // "CmxProd" takes three blanks; a key that is padded wrongly would shift characters between
    // key and title. The position in the list decides MdPrg.
    static const QStringList righe{
        QStringLiteral("CmxProd   Elenchi: 1) Per costo medio"),
        QStringLiteral("ProdXpc   Elenchi: 2) Per percentuale"),
        QStringLiteral("MovxInd   Elenchi: 3) Per prodotto e indice"),
        QStringLiteral("SitxCli   Elenchi: 4) Situazione Cliente - per Mandato"),
        QStringLiteral("SitxCliD  Elenchi: 4) Situazione Cliente - in dettaglio"),
        QStringLiteral("BuonCatt  Elenchi: 4) Situazione Cliente - Buoni/Cattivi"),
        QStringLiteral("CliAzion  Elenchi: 5) Interventi sui Clienti"),
        QStringLiteral("Classif   Elenchi: 6) Classifica dei portafogli"),
        QStringLiteral("MovxProd  Elenchi: 7) Movimenti per Prodotto "),
        QStringLiteral("Varsaldi  Elenchi: 8) Clienti per Saldo"),
        QStringLiteral("Elemovim  Elenchi: 9) Elenco Movimenti"),
        QStringLiteral("Elemov    Dettaglio dei movimenti"),
        QStringLiteral("PersClck  Personalizzazioni: Controllo"),
        QStringLiteral("PersCli   Personalizzazioni: Situazione Cliente"),
        QStringLiteral("PersClgs  Personalizzazioni: Imposta Cliente"),
        QStringLiteral("PersElen  Personalizzazioni: Elenco Clienti Personalizz."),
        QStringLiteral("DistXdit  Distinte: Gestione - per Ditta"),
        QStringLiteral("DistXcli  Distinte: Gestione - per Promotore"),
        QStringLiteral("DistXc04  Distinte: Stampa 04"),
        QStringLiteral("Appuntam  Appuntamenti: clienti da visitare"),
        QStringLiteral("UltVisit  Visite: ultima visita dei clienti"),
        QStringLiteral("Visite    Visite: Visite di un Cliente"),
        QStringLiteral("SitAnnua  Statistiche: Rendimento annuo"),
        QStringLiteral("CliTel    Anagrafiche: Etichette"),
        QStringLiteral("Cliente1  Anagrafiche: Dati di un Cliente"),
        QStringLiteral("ScadPoliz Scadenza delle Polizze"),
    };
    return righe;
}

QString NomeFileReport(const QString& chiave)
{
    // The key plus ".rpt" is the answer when the query fails, when the key has no row, or when
    // MdFile is NULL. A missing row gives no warning, the other two do. An empty but non-null
    // MdFile is returned as it is.
    QString risultato = chiave + QStringLiteral(".rpt");
    EsitoDb esito;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT MdFile FROM dati.Moduli WHERE MdKey = ?"), {chiave}, &esito);
    if (!esito.ok) {
        Avvisa(QStringLiteral("Tabella dei moduli non aggiornata!"));
        return risultato;
    }
    if (q.next()) {
        const QVariant f = q.value(0);
        if (f.isNull()) Avvisa(QStringLiteral("Tabella dei moduli non aggiornata!"));
        else risultato = f.toString();
    }
    return risultato;
}

EsitoDb CaricaTabellaModuli()
{
    // All rows or none: a run cut short keeps the table as it was.
    return InTransazione([]() -> EsitoDb {
        gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.Moduli"));
        const QStringList& righe = RigheStandardModuli();
        for (int i = 1; i <= righe.size(); ++i) {
            const QString& testo = righe.at(i - 1);
            const QString chiave = testo.left(10).trimmed();
            if (chiave.isEmpty()) continue;
            // An entry for the key in the REPORT section of the program's ini file overrides the
            // default name.
            QString file = GetPrivateProfileString(QStringLiteral("REPORT"), chiave, QString(), gIniProgramma);
            if (file.isEmpty()) file = chiave + QStringLiteral(".rpt");
            // The key stands last because the same list serves both statements: it fills the WHERE
            // of the UPDATE and the last column of the INSERT. MdPrg runs 10, 20, 30 by list
            // position.
            const QVariantList valori{i * 10, testo.mid(10), file.trimmed(), chiave};
            // Errors are ignored row by row: the next row is still written.
            const EsitoDb r = gDbOperativo.Execute(
                QStringLiteral("UPDATE dati.Moduli SET MdPrg = ?, MdTitolo = ?, MdFile = ? WHERE MdKey = ?"), valori);
            // The INSERT runs only when the UPDATE worked and matched no row; a failed UPDATE is
            // not followed by one.
            if (r.ok && r.righe == 0)
                gDbOperativo.Execute(
                    QStringLiteral("INSERT INTO dati.Moduli (MdPrg, MdTitolo, MdFile, MdKey) VALUES (?, ?, ?, ?)"), valori);
        }
        return {};
    });
}

void CreaTabellaModuli()
{
    // Dropped, created and filled in one transaction: the old table stays until the new one is whole.
    const EsitoDb r = InTransazione([]() -> EsitoDb {
        EsitoDb e = gDbOperativo.Execute(QStringLiteral("DROP TABLE IF EXISTS dati.Moduli"));
        // The definition comes from the merged schema, so the index on MdKey, lost with the
        // dropped table, is made again.
        if (e) e = CreaTabella(DefinizioneTabella(QStringLiteral("Moduli"), DbSchema::Operativo), gDbOperativo);
        // This call opens its own InTransazione within the one already running, so the code relies
        // on such calls being nestable.
        if (e) e = CaricaTabellaModuli();
        return e;
    });
    if (!r.ok) {
        Avvisa(QStringLiteral("ERRORE CREAZIONE TABELLA MODULI\n") + QString::number(r.numero) + QLatin1Char('-') + r.errore);
        return;
    }
    Avvisa(QStringLiteral("CREAZIONE TABELLA MODULI EFFETTUATA"));
}

QString CercaFileReport(const QString& nomeFile, bool* trovato)
{
    // The operator's directory takes precedence over the general one. Both are joined to the name
    // without a separator, so they must already end with one.
    if (!gDirReportOperatore.isEmpty()) {
        const QString p = gDirReportOperatore + nomeFile;
        if (QFileInfo(p).isFile()) {
            if (trovato) *trovato = true;
            return p;
        }
    }
    const QString p = gDirReport + nomeFile;
    // The general path is returned even when no file is there; only trovato tells the difference.
    if (trovato) *trovato = QFileInfo(p).isFile();
    return p;
}

bool RiempiTabelleStampa(const RigaStampa& testa, const QList<RigaStampa>& corpo, const RigaStampa& piede)
{
    // The emptying and the rows are one transaction (the tables keep the last print when a
    // stage fails); the stage's message is shown once it has ended.
    gNumErrore = 1;
    const EsitoDb esito = InTransazione([&]() -> EsitoDb {
        EsitoDb r = Svuota(kTabelleStampa);
        if (!r) return r;
        gNumErrore = 2;
        // Every field of head, foot and all body rows is checked before the first insert. A
        // refusal here fails the transaction, which also undoes the emptying above.
        bool aperte = CampiValidi(kTabelleStampa.at(0), testa) && CampiValidi(kTabelleStampa.at(2), piede);
        for (const RigaStampa& riga : corpo) aperte = aperte && CampiValidi(kTabelleStampa.at(1), riga);
        for (const QString& t : kTabelleStampa) aperte = aperte && gDbLavoro.EsisteTabella(t);
        if (!aperte) return rifiutato();
        gNumErrore = 3;
        r = Inserisci(kTabelleStampa.at(0), testa);
        // The outcome is tested before each row, so the first failed insert ends the loop and its
        // error is the one returned.
        for (int i = 0; r && i < corpo.size(); ++i) r = Inserisci(kTabelleStampa.at(1), corpo.at(i));
        // An empty foot writes no row, whereas an empty head still writes one of defaults.
        if (r && !piede.isEmpty()) r = Inserisci(kTabelleStampa.at(2), piede);
        return r;
    });
    if (!esito) {
        Avvisa(gNumErrore == 1   ? QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA")
               : gNumErrore == 2 ? QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA")
                                 : QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"));
        return false;
    }
    return true;
}

bool RiempiTabelleStampaDaSelect(const QStringList& tabelle, const QStringList& istruzioni,
                                 const QList<QVariantList>& valori)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    gNumErrore = 1;
    bool ok = true;
    // The names go into the DELETE text, so one bad name refuses the call before any table is
    // emptied. gNumErrore is still 1 then, and the message for stage 1 appears.
    for (const QString& t : tabelle) ok = ok && nome.match(t).hasMatch();
    // One transaction, as above.
    const EsitoDb esito = !ok ? rifiutato() : InTransazione([&]() -> EsitoDb {
        EsitoDb r = Svuota(tabelle);
        if (!r) return r;
        gNumErrore = 2;
        // Statements run in list order and exactly as given; only the table names were checked.
        // value(i) yields an empty list past the end, so with three statements and one list of
        // values the second and third run without bound values.
        for (int i = 0; r && i < istruzioni.size(); ++i) r = gDbLavoro.Execute(istruzioni.at(i), valori.value(i));
        return r;
    });
    if (!esito) {
        Avvisa(gNumErrore == 1 ? QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA")
                               : QStringLiteral("ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA"));
        return false;
    }
    return true;
}
