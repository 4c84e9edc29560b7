/*
 * Opens the four databases on one workspace, rebuilds the list of attached tables when it is
 * incomplete, and opens and closes the recordsets that screens share. ApriDatabase drives the
 * start: each step sets gMessaggio before it runs, so a failure already has its text, and any
 * failure releases everything before the user is asked to retry. The order matters, because the
 * other databases hang on the work database's connection and the attachments need all four open.
 * Held recordsets go through apriTenuto and chiudiTenuto, which keep most of them in step with a
 * status flag.
 */
#include "app/Archivi.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Schema.h"
#include "platform/Messaggi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
void eventi()
{
    // The opening blocks the event loop, so without this the progress label would not repaint
    // between steps.
    QCoreApplication::processEvents();
}

void scrivi(const EtichettaStato& etichetta, const QString& testo)
{
    // Calling an empty std::function throws, so a caller without a label is let through here.
    if (etichetta) etichetta(testo);
    eventi();
}

const QString kConnessione = QStringLiteral(";DATABASE=");
const QString kMessaggioWal = QStringLiteral("DATABASE IN MODALITA' WAL");

bool leggeCatalogo(const QString& alias)
{
    return Database(alias).Execute(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias)).ok;
}

// The failure's text with the engine's reason on a line of its own.
QString conMotivo(const QString& testo, const EsitoDb& r)
{
    return testo + QLatin1Char('\n') + QString::number(r.numero) + QStringLiteral(": ") + r.errore;
}

// Opens one database on the workspace and reads its catalogue, so that a file that only
// starts like a database is refused here and not at the first query. A file held in WAL by
// another program is told with the engine's reason.
bool apriUno(const QString& alias, const QString& file)
{
    Workspace& ws = Workspace::predefinito();
    if (const EsitoDb r = ws.apri(alias, file); !r) {
        // Only the WAL case replaces gMessaggio; after other failures the text the caller set
        // beforehand stands.
        if (r.numero == kErroreGiornaleWal) gMessaggio = conMotivo(kMessaggioWal, r);
        return false;
    }
    // With no connection yet there is nothing to query, so true here means accepted, not read. The
    // main database goes this way in ApriDatabase, which reads its catalogue once the work
    // database is open.
    if (!ws.connesso()) return true;  // checked when the work database opens
    return leggeCatalogo(alias);
}

void chiudiRecordset()
{
    // Sixteen recordsets but thirteen flags below: gRsAzioni, gRsDistinte and gRsDistinte04 have
    // none. A new held recordset must be added here, and its flag too if it has one.
    for (Recordset* rs : {&gRsClienti, &gRsMandati, &gRsCointestatari, &gRsMovimenti, &gRsProdotti, &gRsSquadre,
                          &gRsLayout, &gRsColori, &gRsIndici, &gRsAzioni, &gRsClientiNew, &gRsColoriGrp,
                          &gRsDistinte, &gRsDistinte04, &gRsArchivio, &gRsAppoggio})
        rs->Close();
    for (bool* f : {&gApertoClienti, &gApertoMandati, &gApertoCointestatari, &gApertoMovimenti, &gApertoProdotti,
                    &gApertoSquadre, &gApertoLayout, &gApertoColori, &gApertoIndici, &gApertoClientiNew,
                    &gApertoColoriGrp, &gApertoArchivio, &gApertoAppoggio})
        *f = false;
}

// Closes every file the program holds and releases the eight handles.
void rilascia()
{
    // Recordsets close before their connection, since an open cursor could keep the database file
    // in use.
    chiudiRecordset();
    Workspace::predefinito().chiudiTutto();
    gWsOperativo = gWsLavoro = gWsVisite = gWsIndici = nullptr;
    gApertoDbOperativo = gApertoDbLavoro = false;
}

// Re-creates one attachment: the listed name leaves the work database (a local table of that
// name included) and comes back as an entry naming its source file.
EsitoDb collega(const QString& nome, const Database& sorgente, const QString& file)
{
    // The old entry goes first, so rebuilding a name that is already listed does not leave it
    // twice.
    gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1 WHERE Nome = ?").arg(kTabellaCollegamenti), {nome});
    // NOCASE because SQLite matches table names without regard to case: a local "CLIENTI" would
    // collide with "Clienti".
    QSqlQuery locali = gDbLavoro.Query(
        QStringLiteral("SELECT type, name FROM main.sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {nome});
    // The names are copied out and the query finished before any DROP: SQLite refuses to drop a
    // table while a SELECT is still active on the same connection. The type is kept because a view
    // needs DROP VIEW.
    QList<QPair<QString, QString>> daTogliere;
    while (locali.next()) daTogliere.append({locali.value(0).toString(), locali.value(1).toString()});
    locali.finish();
    for (const auto& [tipo, n] : daTogliere) {
        // An identifier cannot be bound as a parameter, so it is quoted with inner quotes doubled:
        // a"b becomes "a""b".
        QString quotato = n;
        quotato.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        EsitoDb r = gDbLavoro.Execute(QStringLiteral("DROP %1 main.\"%2\"").arg(tipo == QLatin1String("view") ? "VIEW" : "TABLE", quotato));
        if (!r) return r;
    }
    eventi();
    // Nothing is really linked here, only a row is written, so a missing source table would go
    // unnoticed. The failure is built by hand in the form of an engine error, and the caller
    // treats both alike.
    if (!sorgente.EsisteTabella(nome)) {
        EsitoDb r;
        r.ok = false;
        r.numero = 3011;
        r.errore = QStringLiteral("Impossibile trovare l'oggetto '%1'.").arg(nome);
        return r;
    }
    EsitoDb r = gDbLavoro.Execute(QStringLiteral("INSERT INTO main.%1 (Nome, Connessione) VALUES (?, ?)").arg(kTabellaCollegamenti),
                                  {nome, kConnessione + file});
    eventi();
    return r;
}

// The first name beside the file, with the suffix, that no file has.
QString nomeAccanto(const QString& file)
{
    // With x.mdb the candidates are x.mdb.danneggiato, then x.mdb.danneggiato2, 3 and so on. The
    // journal's name must be free too, because RicreaDatabaseLavoro renames it to the same copy
    // name plus "-journal", and QFile::rename does not overwrite.
    QString r = file + kSuffissoDanneggiato;
    for (int i = 2; QFileInfo::exists(r) || QFileInfo::exists(r + QStringLiteral("-journal")); ++i)
        r = file + kSuffissoDanneggiato + QString::number(i);
    return r;
}

MbRisposta dialogoApertura(const QString& messaggio, const EsitoDb& r)
{
    // The answer is also left in the shared gRisposta, as ApriDatabase does with its own dialog.
    gRisposta = int(MsgBox(conMotivo(messaggio, r), MbPulsanti::RetryCancel, MbIcona::Esclamazione, QStringLiteral("ERRORE APERTURA TABELLA")));
    return MbRisposta(gRisposta);
}

// The common opening of a held recordset: status True, open, index; on failure status False
// and, with a message, Retry/Cancel until it opens or the user cancels.
bool apriTenuto(Recordset& rs, bool* stato, const Database& db, const QString& tabella, const QString& indice,
                const QString& messaggio)
{
    // The table may open and its index still fail, so the recordset is closed before the flag
    // drops and the user is asked. An empty indice skips the index; an empty messaggio makes the
    // first failure final and silent. A null stato is for recordsets without a flag.
    for (;;) {
        if (stato) *stato = true;
        EsitoDb r = rs.apriTabella(db, tabella);
        if (r && !indice.isEmpty()) r = rs.impostaIndice(indice);
        if (r) return true;
        rs.Close();
        if (stato) *stato = false;
        if (messaggio.isEmpty() || dialogoApertura(messaggio, r) != MbRisposta::Retry) return false;
    }
}

void chiudiTenuto(Recordset& rs, bool& stato)
{
    // The flag decides, not the recordset: one opened without setting its flag would stay open
    // here.
    if (stato) rs.Close();
    stato = false;
}
} // namespace

const QStringList& TabelleCollegateBase()
{
    // 45 names. ConnettiTabelle expects one valid entry for each, so adding or removing a name
    // here makes existing work databases rebuild their list at the next start.
    static const QStringList t{
        "AbbVisite", "Clienti", "ClientiNew", "Cointestatari", "Colori", "ColoriGrp", "DistBanche", "DistCausali",
        "Distinte", "Distinte04", "FondiPensione", "Layout", "LayOutCol", "Localita", "Mandati", "ModCodCli",
        "Moduli", "Movimenti", "ParamImp", "Percorsi", "Performance", "PersPortafoglio", "RelProd", "Societa",
        "Squadre", "TabCambi", "TabCategExpo", "TabCategorie", "TabCausali", "TabEspApp", "TabGruppi",
        "TabModalita", "TabMultiPartner", "TabNazioni", "TabProdExpo", "TabProdotti", "TabProvincie",
        "TabStanley", "TabStanleyC", "tabStatiApp", "TabTipoEC", "Documenti", "DocumentiCli", "ClientiMM",
        "Cedole"};
    return t;
}

const QStringList& TabelleCollegateVisite()
{
    // Slot 50 is empty.
    static const QStringList t{"VisiteN", "Azioni", "Appuntamenti", "TabAzioni"};
    return t;
}

bool OffriRicreaLavoro()
{
    if (!FileDatabaseDanneggiato(gNomeDbLavoro)) return false;
    const bool esiste = QFileInfo::exists(gNomeDbLavoro);
    // An empty copia tells RicreaDatabaseLavoro that there is no file to put aside.
    const QString copia = esiste ? nomeAccanto(gNomeDbLavoro) : QString();
    QString testo = QStringLiteral("DATABASE ") + gNomeDbLavoro +
                    (esiste ? QStringLiteral(" DANNEGGIATO") : QStringLiteral(" INESISTENTE")) +
                    QStringLiteral("\nRICREO IL DATABASE DI LAVORO VUOTO?");
    if (esiste) testo += QStringLiteral("\nIl file danneggiato resta come ") + copia;
    if (MsgBox(testo, MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -ERRORE"))) !=
        MbRisposta::Yes)
        return false;
    const EsitoDb r = RicreaDatabaseLavoro(gNomeDbLavoro, copia);
    if (r) return true;
    MsgBox(conMotivo(QStringLiteral("ERRORE NELLA CREAZIONE DEL DATABASE ") + gNomeDbLavoro, r), MbPulsanti::Ok,
           MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    return false;
}

// Moves the old file away, creates a new one, then opens it alone to build the schema. A failed
// rename stops before anything is created, so the new file never takes the place of one that could
// not be moved.
EsitoDb RicreaDatabaseLavoro(const QString& file, const QString& copia)
{
    EsitoDb r;
    auto fallito = [&r](const QString& testo) {
        r.ok = false;
        r.numero = 3044;
        r.errore = testo;
        return r;
    };
    // The journal goes with its file: left beside the new one it would be played into it.
    if (!copia.isEmpty()) {
        if (QFileInfo::exists(file) && !QFile::rename(file, copia))
            return fallito(QStringLiteral("Impossibile rinominare ") + file + QStringLiteral(" in ") + copia);
        const QString giornale = file + QStringLiteral("-journal");
        if (QFileInfo::exists(giornale) && !QFile::rename(giornale, copia + QStringLiteral("-journal")))
            return fallito(QStringLiteral("Impossibile rinominare ") + giornale);
    }
    if (r = CreaFileDatabase(file); !r) return r;
    Workspace& ws = Workspace::predefinito();
    // Everything is closed first so that the new file becomes the workspace's connection, and
    // closed again after success or failure because ApriDatabase restarts its opening from
    // nothing.
    ws.chiudiTutto();
    if (r = ws.apri(gDbLavoro.alias(), file); r) r = CreaSchema(DbSchema::Lavoro, gDbLavoro);
    ws.chiudiTutto();
    return r;
}

int ContaCollegamentiValidi()
{
    EsitoDb r;
    QSqlQuery q = gDbLavoro.Query(QStringLiteral("SELECT Connessione FROM main.%1").arg(kTabellaCollegamenti), {}, &r);
    // -1 means the list could not be read, which is different from 0 for an empty list:
    // ConnettiTabelle gives up on the first and rebuilds on the second.
    if (!r) return -1;
    int n = 0;
    while (q.next()) {
        // Drops the ten characters of ";DATABASE=": ";DATABASE=C:/d/x.mdb" leaves "C:/d/x.mdb". A
        // null or shorter text leaves nothing and is not counted, nor is a path that is a folder.
        const QString file = q.value(0).toString().mid(kConnessione.size());
        if (!file.isEmpty() && QFileInfo(file).isFile()) ++n;
    }
    return n;
}

bool ConnettiTabelle(const EtichettaStato& etichetta)
{
    // The 1 is Indici, which is in neither list: 1 + 45 + 4 = 50.
    gNumTabelleCollegate = 1 + int(TabelleCollegateBase().size() + TabelleCollegateVisite().size());
    eventi();
    // A work database made elsewhere may lack the list itself.
    if (!gDbLavoro.EsisteTabella(kTabellaCollegamenti) &&
        !CreaTabella(DefinizioneTabella(kTabellaCollegamenti, DbSchema::Lavoro), gDbLavoro))
        return true;
    const int validi = ContaCollegamentiValidi();
    if (validi < 0) return true;
    // Every entry must name an existing file: 49 valid ones out of 50 rebuild the whole list.
    if (validi == gNumTabelleCollegate) return false;

    // All or nothing: a half-made list would only be rebuilt at the next start anyway.
    const EsitoDb r = InTransazione([&]() -> EsitoDb {
        // gMessaggio is set before each collega, so when one returns an error the text already
        // names the table at fault. Returning that error ends the transaction's work at once.
        scrivi(etichetta, QStringLiteral("Connessione Tabelle Base"));
        for (const auto& t : TabelleCollegateBase()) {
            gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA BASE ") + t;
            if (EsitoDb e = collega(t, gDbOperativo, gNomeDbOperativo); !e) return e;
        }
        scrivi(etichetta, QStringLiteral("Connessione Tabelle delle Visite"));
        gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA DELLE VISITE");
        for (const auto& t : TabelleCollegateVisite()) {
            gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA ") + t;
            if (EsitoDb e = collega(t, gDbVisite, gNomeDbVisite); !e) return e;
        }
        scrivi(etichetta, QStringLiteral("Connessione Tabelle degli Indici"));
        gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA ") + QStringLiteral("Indici");
        return collega(QStringLiteral("Indici"), gDbIndici, gNomeDbIndici);
    });
    // The result is inverted for the caller: false means the tables are ready.
    if (r) return false;
    // A read-only or full work database fails every table alike: the engine's reason tells.
    gMessaggio = conMotivo(gMessaggio, r);
    MsgBox(gMessaggio, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE CONNESIONE TABELLE")));
    return true;
}

bool ApriDatabase(const EtichettaStato& etichetta)
{
    Workspace& ws = Workspace::predefinito();
    // Each pass of the outer loop is one complete attempt. The inner do runs once, and its breaks
    // all lead to the common release and question below; the only successful way out is the return
    // after ConnettiTabelle.
    for (;;) {
        eventi();
        bool lavoroFallito = false;
        do {
            gApertoDbOperativo = false;
            // Written before the step, so any plain failure reads as a missing file unless apriUno
            // replaces it with the WAL text.
            gMessaggio = QStringLiteral("DATABASE ") + gNomeDbOperativo + QStringLiteral(" INESISTENTE");
            scrivi(etichetta, QStringLiteral("Aggancio WorkSpace operativo"));
            gWsOperativo = &ws;
            scrivi(etichetta, QStringLiteral("Apertura DataBase operativo"));
            if (!apriUno(gDbOperativo.alias(), gNomeDbOperativo)) break;
            gApertoDbOperativo = true;
            eventi();

            gApertoDbLavoro = false;
            gMessaggio = QStringLiteral("DATABASE ") + gNomeDbLavoro + QStringLiteral(" INESISTENTE");
            scrivi(etichetta, QStringLiteral("Aggancio WorkSpace di lavoro"));
            gWsLavoro = &ws;
            scrivi(etichetta, QStringLiteral("Apertura DataBase di lavoro"));
            if (!apriUno(gDbLavoro.alias(), gNomeDbLavoro)) {
                // The main database is attached when the work one opens: name it only when the
                // work file itself reads, so it was the main one refused.
                if (!gMessaggio.startsWith(kMessaggioWal) && ws.connesso() &&
                    leggeCatalogo(QStringLiteral("main")))
                    gMessaggio = QStringLiteral("DATABASE ") + gNomeDbOperativo + QStringLiteral(" INESISTENTE");
                // Remembered past the release, because only a failure at this step may lead to the
                // offer to recreate a file.
                lavoroFallito = true;
                break;
            }
            // The main database could not be read when it was accepted, as there was no connection
            // then. A failure here blames that file and leaves lavoroFallito false, so recreating
            // the work database is not offered.
            if (!Database(gDbOperativo.alias()).Execute(QStringLiteral("SELECT count(*) FROM dati.sqlite_master")).ok) {
                gMessaggio = QStringLiteral("DATABASE ") + gNomeDbOperativo + QStringLiteral(" INESISTENTE");
                break;
            }
            gApertoDbLavoro = true;
            eventi();

            gMessaggio = QStringLiteral("DATABASE ") + gNomeDbVisite + QStringLiteral(" INESISTENTE");
            scrivi(etichetta, QStringLiteral("Aggancio WorkSpace delle Visite"));
            gWsVisite = &ws;
            scrivi(etichetta, QStringLiteral("Apertura DataBase delle Visite"));
            if (!apriUno(gDbVisite.alias(), gNomeDbVisite)) break;
            eventi();

            // The path is rebuilt at each attempt from the data folder and the file name, unlike
            // the other three, which must be set before the call.
            gNomeDbIndici = gDirDati + gFileDbIndici;
            gMessaggio = QStringLiteral("DATABASE ") + gNomeDbIndici + QStringLiteral(" INESISTENTE");
            scrivi(etichetta, QStringLiteral("Aggancio WorkSpace degli indici"));
            gWsIndici = &ws;
            scrivi(etichetta, QStringLiteral("Apertura DataBase degli indici"));
            if (!apriUno(gDbIndici.alias(), gNomeDbIndici)) break;
            eventi();

            // ApriIndici returns nothing and has its own Retry dialog, so the flag is what tells
            // how it ended.
            ApriIndici();
            if (gApertoIndici) {
                gMessaggio = QStringLiteral("RICONNESSIONE TABELLE");
                if (!ConnettiTabelle(etichetta)) return true;
            } else {
                gMessaggio = QStringLiteral("ERRORE IN APERTURA INDICI\nDataBase: ") + gNomeDbIndici;
            }
        } while (false);
        // Released before any question: the work file must be closed to be renamed, and a retry
        // must not find databases still open from the failed attempt.
        rilascia();
        // The work database holds only what the program makes again: a damaged or missing one
        // may be made anew (never a file of the client data).
        if (lavoroFallito && OffriRicreaLavoro()) continue;
        // Also reached when the recreation was refused or failed; gMessaggio still holds the text
        // of the opening failure.
        gRisposta = int(MsgBox(gMessaggio, MbPulsanti::RetryCancel, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE"))));
        if (MbRisposta(gRisposta) != MbRisposta::Retry) {
            rilascia();
            return false;
        }
    }
}

void ChiudiDatabase()
{
    chiudiRecordset();
    Workspace::predefinito().chiudiTutto();
    gWsOperativo = gWsLavoro = gWsVisite = gWsIndici = nullptr;
    gApertoDbOperativo = gApertoDbLavoro = false;
    eventi();
}

EsitoDb CreaTabellaProdExpo()
{
    // The index entry gives name, columns and uniqueness: no two rows can share a Riga. "primaria"
    // is the name the opening routines pass to impostaIndice.
    return CreaTabella({DbSchema::Operativo,
                 QStringLiteral("TabProdExpo"),
                 {QStringLiteral("Codice TEXT(4) COLLATE NOCASE"), QStringLiteral("Riga INTEGER NOT NULL"),
                  QStringLiteral("Colonna INTEGER")},
                 {QStringLiteral("primaria:Riga:UNIQUE")}},
                gDbOperativo);
}

void CreaTabellaVisite()
{
    // The table is probed by opening it. Only error 3078 leads to the creation; a success or any
    // other failure leaves the database alone.
    Recordset rs;
    EsitoDb r = rs.apriTabella(gDbOperativo, QStringLiteral("VisiteN"));
    rs.Close();
    if (r || r.numero != 3078) return;
    // Unique on client and date together, so a client has at most one row for a given date.
    CreaTabella({DbSchema::Operativo,
                 QStringLiteral("VisiteN"),
                 {QStringLiteral("VsCliente INTEGER NOT NULL"), QStringLiteral("VsData INTEGER NOT NULL"),
                  QStringLiteral("VsSaldo DOUBLE")},
                 {QStringLiteral("primaria:VsCliente,VsData:UNIQUE")}},
                gDbOperativo);
}

// Works in three situations: the file is already the open work database and is used through
// "main"; nothing is connected, so it is opened as "main"; another work database is open, so it is
// attached beside it as "scollega".
void DisconnettiTabelle(int report)
{
    Workspace& ws = Workspace::predefinito();
    // Compares the files rather than the path texts, so a different spelling of the same path does
    // not open the file a second time.
    const bool eLavoro = ws.connesso() && QFileInfo(ws.file(QStringLiteral("main"))) == QFileInfo(gDbDaScollegare);
    const bool soloMain = !ws.connesso();
    const QString alias = eLavoro ? QStringLiteral("main") : soloMain ? QStringLiteral("main") : QStringLiteral("scollega");
    EsitoDb r;
    if (!eLavoro) r = ws.apri(alias, gDbDaScollegare);
    qint64 tolte = 0;
    if (r) {
        const Database db(alias);
        if (db.EsisteTabella(kTabellaCollegamenti))
            r = db.Execute(QStringLiteral("DELETE FROM %1.%2").arg(alias, kTabellaCollegamenti));
        tolte = r.righe;
    }
    // Closed before the outcome is examined, so a failure leaves no extra connection behind. The
    // running work database was not opened here and stays open.
    if (!eLavoro) ws.chiudi(alias);
    if (!r) {
        MsgBox(QStringLiteral("ERRORE IN DISCONNESSIONE TABELLE\n") + QString::number(r.numero) + QStringLiteral(" - ") + r.errore,
               MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio(QString()));
        return;
    }
    if (report > 0)
        MsgBox(QStringLiteral("DISCONNESSO  %1  TABELLE").arg(tolte), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio(QString()));
}

// ---- Held recordsets -----------------------------------------------------------------------

void ApriClienti() { apriTenuto(gRsClienti, &gApertoClienti, gDbOperativo, "Clienti", "primaria", "ERRORE IN APERTURA ARCHIVIO 'CLIENTI'"); }
void ChiudiClienti() { chiudiTenuto(gRsClienti, gApertoClienti); }
void ApriMandati() { apriTenuto(gRsMandati, &gApertoMandati, gDbOperativo, "Mandati", "primaria", "ERRORE IN APERTURA ARCHIVIO 'MANDATI'"); }
void ChiudiMandati() { chiudiTenuto(gRsMandati, gApertoMandati); }
// No index is set, unlike for Clienti or Mandati; a screen that seeks in this recordset must
// choose one first.
void ApriCointestatari() { apriTenuto(gRsCointestatari, &gApertoCointestatari, gDbOperativo, "Cointestatari", {}, "ERRORE IN APERTURA ARCHIVIO 'COINTESTATARI'"); }
void ChiudiCointestatari() { chiudiTenuto(gRsCointestatari, gApertoCointestatari); }
void ApriMovimenti() { apriTenuto(gRsMovimenti, &gApertoMovimenti, gDbOperativo, "Movimenti", {}, "ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'"); }
void ChiudiMovimenti() { chiudiTenuto(gRsMovimenti, gApertoMovimenti); }
// On its primary index (Codice): the product screens that set it again lose nothing.
void ApriProdotti() { apriTenuto(gRsProdotti, &gApertoProdotti, gDbOperativo, "TabProdotti", "primaria", "ERRORE IN APERTURA ARCHIVIO 'PRODOTTI'"); }
void ChiudiProdotti() { chiudiTenuto(gRsProdotti, gApertoProdotti); }
void ApriSquadre() { apriTenuto(gRsSquadre, &gApertoSquadre, gDbOperativo, "Squadre", "primaria", "ERRORE IN APERTURA TABELLA 'SQUADRE'"); }
void ChiudiSquadre() { chiudiTenuto(gRsSquadre, gApertoSquadre); }
// The empty message makes apriTenuto give up at the first failure without a dialog.
void ApriLayout() { apriTenuto(gRsLayout, &gApertoLayout, gDbOperativo, "Layout", "primaria", {}); }
void ChiudiLayout() { chiudiTenuto(gRsLayout, gApertoLayout); }
void ApriColori() { apriTenuto(gRsColori, &gApertoColori, gDbOperativo, "Colori", "primaria", "ERRORE IN APERTURA TABELLA 'COLORI'"); }
void ApriIndici() { apriTenuto(gRsIndici, &gApertoIndici, gDbIndici, "Indici", "primaria", "ERRORE IN APERTURA ARCHIVIO 'INDICI'"); }
// There is no flag for this one, so the returned value is the caller's only sign of failure.
bool ApriTabellaAzioni() { return apriTenuto(gRsAzioni, nullptr, gDbVisite, "TabAzioni", "primaria", "ERRORE IN APERTURA TABELLA AZIONI"); }
void ApriClientiNew() { apriTenuto(gRsClientiNew, &gApertoClientiNew, gDbOperativo, "ClientiNew", "primaria", "ERRORE IN APERTURA ARCHIVIO 'CLIENTINEW'"); }
void ChiudiClientiNew() { chiudiTenuto(gRsClientiNew, gApertoClientiNew); }
void ApriColoriGruppi() { apriTenuto(gRsColoriGrp, &gApertoColoriGrp, gDbOperativo, "ColoriGrp", "primaria", "ERRORE IN APERTURA TABELLA 'COLORIGRP'"); }

// The outcome goes through the shared gNumErrore, reset first so that an old error is not taken
// for this one. Callers must read it before another routine changes it.
void ApriDistinte()
{
    gNumErrore = 0;
    if (!apriTenuto(gRsDistinte, nullptr, gDbOperativo, "Distinte", "primaria", "ERRORE IN APERTURA ARCHIVIO 'DISTINTE'"))
        gNumErrore = 9;
}

void ApriDistinte04()
{
    gNumErrore = 0;
    if (!apriTenuto(gRsDistinte04, nullptr, gDbOperativo, "Distinte04", "primaria", "ERRORE IN APERTURA ARCHIVIO 'DISTINTE04'"))
        gNumErrore = 9;
}

void ApriArchivio(const QString& tabella, const QString& etichetta)
{
    // No index is set, and etichetta serves only the error text; the table opened is tabella. The
    // one recordset is shared, so a second archive takes the place of the first.
    apriTenuto(gRsArchivio, &gApertoArchivio, gDbOperativo, tabella, {}, QStringLiteral("ERRORE IN APERTURA ARCHIVIO ") + etichetta);
}

// The same retry loop as apriTenuto, but over a snapshot of a query instead of a table. gSql must
// be set before the call and is read again at each retry.
void ApriSqlLavoro()
{
    for (;;) {
        gApertoAppoggio = true;
        EsitoDb r = gRsAppoggio.apriSnapshot(gDbLavoro, gSql);
        if (r) return;
        gRsAppoggio.Close();
        gApertoAppoggio = false;
        if (dialogoApertura(QStringLiteral("ERRORE IN APERTURA RECORDSET"), r) != MbRisposta::Retry) return;
    }
}

void ChiudiSqlLavoro() { chiudiTenuto(gRsAppoggio, gApertoAppoggio); }

// ---- Stored grid column widths -------------------------------------------------------------

void SalvaLarghezzeColonne(const QString& chiave, const QList<int>& larghezze)
{
    // A recordset of its own, so storing widths does not move the position of any held one.
    Recordset rs;
    if (!rs.apriTabella(gDbOperativo, QStringLiteral("LayOutCol")) || !rs.impostaIndice(QStringLiteral("primaria"))) return;
    rs.Seek(QStringLiteral("="), {chiave});
    // One row per key: it is added the first time and edited afterwards, and fields not set below
    // keep their values on an edit.
    if (rs.NoMatch()) rs.AddNew(); else rs.Edit();
    rs.imposta(0, chiave);
    // Field 0 is the key, so column i goes to field i + 1, and columns beyond the table's fields
    // are dropped. With widths {900, 1, 1200}, fields 1 and 3 are written and field 2 is left
    // alone.
    for (int i = 0; i < larghezze.size() && i + 1 < rs.numeroCampi(); ++i)
        if (larghezze.at(i) > 1) rs.imposta(i + 1, larghezze.at(i));
    rs.Update();
    rs.Close();
}

QList<int> LarghezzeColonne(const QString& chiave, int colonne)
{
    // Filled with zeros before anything is read, so a failed opening, an unknown key or a missing
    // field still gives a list of the requested length. A negative colonne gives an empty list.
    QList<int> r(qMax(0, colonne), 0);
    Recordset rs;
    if (!rs.apriTabella(gDbOperativo, QStringLiteral("LayOutCol")) || !rs.impostaIndice(QStringLiteral("primaria"))) return r;
    rs.Seek(QStringLiteral("="), {chiave});
    if (rs.NoMatch()) return r;
    for (int i = 0; i < colonne && i + 1 < rs.numeroCampi(); ++i) {
        // A null field converts to 0 and leaves the column at 0, as does a negative value.
        // Fractions are cut off: 1200.7 gives 1200.
        const double v = rs.campo(i + 1).toDouble();
        if (v > 0) r[i] = int(v);
    }
    return r;
}
