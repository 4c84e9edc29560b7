/*
 * Loads a client into the shared pair gCodCliente and gCliente, keeps its last visit in agreement
 * between the client table and VisiteN, and creates potential clients by copying the current one.
 * LeggiCliente fills the whole record, while LeggiNomeCliente replaces little more than the name.
 * DataUltimaVisita and AzioneVisitaPeriodica take no client code and work on gCodCliente, so a
 * client must be current before they are called. The prepared queries belong to the workspace and
 * are reused, so the functions end them with finish() on their way out. The remaining functions
 * hold the rules for codes, names, groups and visit months.
 */
#include "clients/Clienti.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString kSqlCliente = QStringLiteral("SELECT * FROM dati.Clienti WHERE CliCodice = ?");
const QString kSqlUltimaVisita = QStringLiteral("SELECT MAX(VsData) FROM visite.VisiteN WHERE VsCliente = ?");
// The row of a last visit that only the client's row knows; one already there is left as it is.
const QString kSqlAggiungiVisita = QStringLiteral(
    "INSERT INTO visite.VisiteN (VsCliente, VsData, VsSaldo, VsVersato, VsPercAss, VsPrelevato, VsPercTir,"
    " VsTrasferitoP, VsTrasferitoN, VsDataSaldo, VsTipoElenco)"
    " SELECT ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ''"
    " WHERE NOT EXISTS (SELECT 1 FROM visite.VisiteN WHERE VsCliente = ? AND VsData = ?)");
const QString kSqlAlzaUltimaVisita = QStringLiteral("UPDATE dati.Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?");

void erroreTabellaClienti()
{
    MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

// A text column as the record takes it: Null or blank gives one blank.
QString testo(const QSqlQuery& q, const char* campo) { return TestoDaCampo(q.value(QLatin1String(campo))); }

int numero(const QSqlQuery& q, const char* campo) { return InteroDaValore(q.value(QLatin1String(campo))); }

} // namespace

// ---- Code rules ----------------------------------------------------------------------------

qint32 ProssimoCodiceCliente(EsitoDb* esito)
{
    // Codes from kCodiceClienteMassimo upwards are left out of the maximum. With 5 and 9 below it
    // the result is 10, and with no code below it the result is 1. A failed read gives 0, which is
    // no client code.
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT MAX(CliCodice) FROM dati.Clienti WHERE CliCodice < ?"),
                                     {kCodiceClienteMassimo}, &e);
    if (esito) *esito = e;
    if (!e.ok) return 0;
    if (q.next() && !q.value(0).isNull()) return qint32(q.value(0).toLongLong()) + 1;
    return 1;
}

bool ClienteChiuso(const QString& categoria) { return categoria.trimmed() == kCategoriaChiuso; }

int NumeroGruppo(const QString& ragsocEstesa)
{
    // The whole text must be a number: "12" gives 12, while "12A" or a blank gives 0, meaning no
    // group.
    bool ok = false;
    const int n = ragsocEstesa.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString NomeVideoCliente(const QString& ragsoc, const QString& ragsocEstesa)
{
    // "ROSSI" with the group "12" is shown as "ROSSI >12"; without a group the name stands alone.
    const QString gruppo = ragsocEstesa.trimmed();
    return gruppo.isEmpty() ? ragsoc.trimmed() : ragsoc.trimmed() + QStringLiteral(" >") + gruppo;
}

bool MeseVisita(const QString& visite, int mese)
{
    // Any character but a blank chooses the month: other programs of the suite write their own.
    if (mese < 1 || mese > 12 || visite.size() < mese) return false;
    // Month 1 is at position 0. A zero character counts as not chosen, just like a blank.
    const QChar c = visite.at(mese - 1);
    return !c.isSpace() && !c.isNull();
}

// The thirteenth character is the flag that MascheraVisite adds when no month is chosen; a shorter
// text does not have it.
bool VisiteNonDefinite(const QString& visite) { return visite.size() >= 13 && visite.at(12) == QLatin1Char('S'); }

QString MascheraVisite(const QList<bool>& mesi)
{
    QString r;
    bool qualcuno = false;
    // A list shorter than 12 counts its missing months as not chosen, and entries past the twelfth
    // are ignored.
    for (int m = 0; m < 12; ++m) {
        const bool s = m < mesi.size() && mesi.at(m);
        qualcuno = qualcuno || s;
        r += s ? QLatin1Char('S') : QLatin1Char(' ');
    }
    // March alone gives two blanks, "S" and nine blanks, 12 characters in all; no month gives
    // twelve blanks followed by "S", which VisiteNonDefinite recognises.
    return qualcuno ? r : r + QLatin1Char('S');
}

// ---- The current client --------------------------------------------------------------------

void PulisciCliente()
{
    gCodCliente = 0;
    gCliente = RecordCliente{};  // text members blank to their width, numbers 0
    // The visit hour is the one text that does not stay blank in a cleared record.
    gCliente.CliOraVisita = QStringLiteral("0");
}

int DataUltimaVisita(EsitoDb* esito)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlUltimaVisita);
    q.bindValue(0, gCodCliente);
    int r = 0;
    // The date is 0 both for a client without visits and for a failed read. Since esito is written
    // only on failure, the caller must pass a fresh one and check it before using the date.
    const bool ok = q.exec() && q.next();
    if (ok && !q.value(0).isNull()) r = q.value(0).toInt();
    // MAX() always gives one row: no row is a failed read.
    if (!ok && esito) {
        *esito = Database::FineLettura(q);
        // Reaching no row need not be an error for the query itself, so the failure is set here
        // explicitly.
        esito->ok = false;
    }
    q.finish();
    return r;
}

// True also covers a code that is not in the table: the record is then cleared and gCodCliente is
// 0, so a caller that needs a real client must check it. False does not say which client is
// current: a failure while reading the row leaves the former one, while a failure in the visit
// steps leaves the new one already loaded.
bool LeggiCliente(qint32 codice)
{
    QSqlQuery& q = Workspace::predefinito().preparata(kSqlCliente);
    q.bindValue(0, codice);
    if (!q.exec()) {
        q.finish();
        erroreTabellaClienti();
        return false;
    }
    if (!q.next()) {
        // A read that stopped on an error is no unknown code.
        const bool errore = !Database::FineLettura(q).ok;
        // The error has been read just above, before finish() ends the query.
        q.finish();
        if (errore) {
            erroreTabellaClienti();
            return false;
        }
        PulisciCliente();
        return true;
    }
    RecordCliente& c = gCliente;
    // This must be set before the visit steps below, because DataUltimaVisita and both visit
    // statements use it.
    gCodCliente = qint32(q.value(QStringLiteral("CliCodice")).toLongLong());
    // Name and group are trimmed here, unlike the other texts, which keep what testo() gives.
    c.CliRagsoc = testo(q, "CliRagsoc").trimmed();
    c.CliRagsocEstesa = testo(q, "CliRagsocEstesa").trimmed();
    c.CliIndirizzo = testo(q, "CliIndirizzo");
    c.CliLocalita = testo(q, "CliLocalita");
    c.CliCap = testo(q, "CliCap");
    c.CliProvincia = testo(q, "CliProvincia");
    c.CliNazione = testo(q, "CliNazione");
    c.CliPartitaIva = testo(q, "CliPartitaIva");
    c.CliCodiceFiscale = testo(q, "CliCodiceFiscale");
    c.CliCategoria = testo(q, "CliCategoria");
    c.CliAgevolazione = testo(q, "CliAgevolazione");
    c.CliSesso = testo(q, "CliSesso");
    c.CliTelefono = testo(q, "CliTelefono");
    c.CliNatoA = testo(q, "CliNatoA");
    c.CliNatoIl = numero(q, "CliNatoIl");
    c.CliDocumTipo = testo(q, "CliDocumTipo");
    c.CliDocumento = testo(q, "CliDocumento");
    c.CliDocRilascA = testo(q, "CliDocRilascA");
    c.CliDocRilascIl = testo(q, "CliDocRilascIl");
    c.CliContoCo = testo(q, "CliContoCo");
    c.CliAbbinamento = numero(q, "CliAbbinamento");
    c.CliVisite = testo(q, "CliVisite");
    c.CliUltimaVisita = q.value(QStringLiteral("CliUltimaVisita")).isNull()
                            ? 0
                            : qint32(q.value(QStringLiteral("CliUltimaVisita")).toLongLong());
    c.CliOraVisita = testo(q, "CliOraVisita");
    // This needs the two names assigned above and has to be rebuilt whenever either changes.
    c.NomeVideo = NomeVideoCliente(c.CliRagsoc, c.CliRagsocEstesa);
    c.CliTelefono1 = testo(q, "CliTelefono1");
    c.CliTelefono2 = testo(q, "CliTelefono2");
    c.CliTelefono3 = testo(q, "CliTelefono3");
    c.CliNote = testo(q, "CliNote");
    c.CliEta = quint8(numero(q, "CliEta"));
    c.CliRischio = testo(q, "CliRischio");
    c.CliRischioData = numero(q, "CliRischioData");
    // The values needed are all copied by now, and the read on Clienti is ended before the update
    // below may write to the same table.
    q.finish();

    // The last visit: VisiteN gets a row for a date only the client's row knows; the client's
    // row is raised to a later visit. The record keeps the date it read until the next load.
    EsitoDb letta;
    const int v = DataUltimaVisita(&letta);
    // A failed read must not pass for "no visits": its date of 0 would lie below the client's own
    // date and lead to an added row.
    if (!letta.ok) {
        erroreTabellaClienti();
        return false;
    }
    // If the client's row says 45000 and VisiteN stops at 44000, a row for 45000 is added. If
    // VisiteN reaches 45100, the client's row is raised to 45100 while gCliente still holds 45000.
    // Equal dates write nothing.
    if (v < c.CliUltimaVisita) {
        QSqlQuery& a = Workspace::predefinito().preparata(kSqlAggiungiVisita);
        a.bindValue(0, gCodCliente);
        a.bindValue(1, c.CliUltimaVisita);
        // The client and the date are bound a second time for the NOT EXISTS test, which keeps a
        // repeated load from adding the row again.
        a.bindValue(2, gCodCliente);
        a.bindValue(3, c.CliUltimaVisita);
        const bool ok = a.exec();
        a.finish();
        if (!ok) erroreTabellaClienti();
        return ok;
    } else if (c.CliUltimaVisita < v) {
        QSqlQuery& u = Workspace::predefinito().preparata(kSqlAlzaUltimaVisita);
        u.bindValue(0, v);
        u.bindValue(1, gCodCliente);
        const bool ok = u.exec();
        u.finish();
        if (!ok) erroreTabellaClienti();
        return ok;
    }
    return true;
}

void LeggiNomeCliente(qint32 codice)
{
    gCodCliente = 0;
    gCliente.CliRagsoc = QStringLiteral("???");
    gCliente.CliRagsocEstesa = QString();
    gCliente.NomeVideo.clear();

    // The table is opened as the scratch table, so a failure asks Retry/Cancel.
    ApriArchivio(QStringLiteral("Clienti"), QStringLiteral("CLIENTI"));
    if (!gApertoArchivio) return;
    // The index has to be chosen before Seek, which searches through it, and NoMatch then tells
    // whether the row was found.
    if (gRsArchivio.impostaIndice(QStringLiteral("primaria")) && gRsArchivio.Seek(QStringLiteral("="), {codice}) &&
        !gRsArchivio.NoMatch()) {
        gCodCliente = qint32(gRsArchivio.campo(QStringLiteral("CliCodice")).toLongLong());
        gCliente.CliRagsoc = TestoDaCampo(gRsArchivio.campo(QStringLiteral("CliRagsoc"))).trimmed();
        gCliente.CliRagsocEstesa = TestoDaCampo(gRsArchivio.campo(QStringLiteral("CliRagsocEstesa"))).trimmed();
        gCliente.NomeVideo = NomeVideoCliente(gCliente.CliRagsoc, gCliente.CliRagsocEstesa);
        gCliente.CliAbbinamento = InteroDaValore(gRsArchivio.campo(QStringLiteral("CliAbbinamento")));
    }
    // The scratch table is shared, so it is closed and its flag lowered whether or not the client
    // was found.
    gRsArchivio.Close();
    gApertoArchivio = false;
}

qint32 CreaClientePotenziale(const QString& nomeDato)
{
    // The trimmed name serves both for the look-up and for the new row, so outer blanks do not
    // hide an existing client.
    const QString nome = nomeDato.trimmed();
    // The failure paths that use this show the error, leave the answer in gRisposta and return 0,
    // the same value as a cancelled request.
    auto fallito = [&](const EsitoDb& err) {
        gRisposta = int(MsgBox(QStringLiteral("Errore in scrittura: Cliente non Duplicato\n") + err.errore,
                               MbPulsanti::Ok, MbIcona::Critica, TitoloErrore(err.numero)));
        return qint32(0);
    };
    qint32 esistente = 0;
    {
        // The query lives in this block, so it is gone before the question below is shown.
        EsitoDb e;
        QSqlQuery q = gDbOperativo.Query(
            QStringLiteral("SELECT CliCodice FROM dati.Clienti WHERE CliRagsoc = ? ORDER BY CliCodice LIMIT 1"), {nome}, &e);
        // A look-up that failed does not say there is no such client: nothing is created.
        if (!e) return fallito(e);
        // When several clients share the name, the lowest code is the one offered.
        if (q.next()) esistente = qint32(q.value(0).toLongLong());
    }
    if (esistente > 0) {
        const MbRisposta r = MsgBox(QStringLiteral("Il cliente ") + nome + QStringLiteral(" esiste già\nNe creo un'altro?"),
                                    MbPulsanti::YesNoCancel, MbIcona::Domanda,
                                    QStringLiteral("CREAZIONE CLIENTE POTENZIALE"));
        gRisposta = int(r);
        if (r == MbRisposta::Cancel) return 0;
        // "No" returns the existing client's code and creates nothing, so a result above 0 does
        // not prove that a row was added.
        if (r == MbRisposta::No) return esistente;
    }

    // The new client copies the current one as it is stored now; without it (the failure has
    // been shown) nothing is created.
    if (!LeggiCliente(gCodCliente)) return 0;
    // If the current code has no row, LeggiCliente has cleared the record and returned true, so
    // the new client takes its name from nome and the rest from a blank record.
    EsitoDb e;
    const qint32 nuovo = ProssimoCodiceCliente(&e);
    // This is a reference to the shared record, so nothing may load another client before the
    // insert has read it.
    const RecordCliente& c = gCliente;
    if (!e) return fallito(e);

    // The last visit and CliAbbinamento are not among the columns, so the new client does not take
    // them from the current one. Columns and values are matched by position and must be changed
    // together.
    e = InTransazione([&]() {
        return gDbOperativo.Execute(
            QStringLiteral("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCap,"
                           " CliProvincia, CliNazione, CliTelefono, CliTelefono1, CliTelefono2, CliTelefono3, CliPartitaIva,"
                           " CliCodiceFiscale, CliAgevolazione, CliSesso, CliNatoA, CliNatoIl, CliDocumTipo, CliDocumento,"
                           " CliDocRilascA, CliDocRilascIl, CliContoCo, CliVisite, CliOraVisita, CliCategoria, CliNote, CliEta,"
                           " CliRischio, CliRischioData)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {nuovo, nome, c.CliRagsocEstesa.trimmed(), c.CliIndirizzo.trimmed(), c.CliLocalita.trimmed(),
             c.CliCap.testo(), c.CliProvincia.testo(), c.CliNazione.testo(), c.CliTelefono.testo(), c.CliTelefono1.testo(),
             c.CliTelefono2.testo(), c.CliTelefono3.testo(), c.CliPartitaIva.testo(), c.CliCodiceFiscale.testo(),
             c.CliAgevolazione.testo(), c.CliSesso.testo(), c.CliNatoA.testo(), c.CliNatoIl, c.CliDocumTipo.testo(),
             c.CliDocumento.testo(), c.CliDocRilascA.testo(), c.CliDocRilascIl.testo(), c.CliContoCo.testo(),
             c.CliVisite.testo(), c.CliOraVisita.testo(), c.CliCategoria.testo(), c.CliNote, int(c.CliEta),
             c.CliRischio.testo(), c.CliRischioData});
    });
    if (!e) return fallito(e);
    // The copied client remains the current one; a caller that wants to work on the new client has
    // to load it.
    return nuovo;
}

QString AzioneVisitaPeriodica(int mese)
{
    if (mese < 1 || mese > 12) return {};
    // Blank actions and rows marked as deleted are skipped, and the first action in text order is
    // taken when several remain.
    QSqlQuery& q = Workspace::predefinito().preparata(QStringLiteral(
        "SELECT ApAzione FROM visite.Appuntamenti WHERE ApCliente = ? AND ApData >= ? AND ApData < ? AND ApAzione > ' '"
        " AND (ApDelete IS NULL OR ApDelete < 'S') ORDER BY ApAzione LIMIT 1"));
    q.bindValue(0, gCodCliente);
    // A template may carry a time of day after its date.
    q.bindValue(1, DataOle(1900, mese, 1));
    // The upper bound is the next day and is excluded: for March, a template at 18:00 on 1 March
    // 1900 is found and one dated 2 March is not.
    q.bindValue(2, DataOle(1900, mese, 1) + 1);
    QString r;
    // A failed query gives an empty text, the same as a month without a template.
    if (q.exec() && q.next()) r = q.value(0).toString();
    q.finish();
    return r;
}

// ---- The four fixed lists ----------------------------------------------------------------------

const ListeCliente& ListeFisseCliente()
{
    // The lists are built on the first call, and later calls return the same object. Their members
    // are filled by position, so moving an entry changes which list a caller gets.
    static const ListeCliente liste{
        {1860, 3000, 1,
         {QString(), QStringLiteral("C =Carta d'identità"), QStringLiteral("P =Patente"), QStringLiteral("E =Passaporto"),
          QStringLiteral("A =Porto d'armi"), QStringLiteral("T =Tessera postale"),
          QStringLiteral("B =Tessera pubblica amm.ne"), QStringLiteral("N =Certificato di nascita")}},
        {3420, 2600, 3,
         {QString(), QStringLiteral("IT =Italia"), QStringLiteral("AT =Austria"), QStringLiteral("BE =Belgio"),
          QStringLiteral("DK =Danimarca"), QStringLiteral("FR =Francia"), QStringLiteral("DE =Germania"),
          QStringLiteral("GB =Gran Bretagna"), QStringLiteral("GR =Grecia"), QStringLiteral("LU =Lussemburgo"),
          QStringLiteral("NL =Olanda"), QStringLiteral("ES =Spagna"), QStringLiteral("US =Stati Uniti"),
          QStringLiteral("CH =Svizzera")}},
        {1410, 2200, 1,
         {QString(), QStringLiteral("F=Femmina"), QStringLiteral("M=Maschio"), QStringLiteral("G=Persona Giuridica"),
          QStringLiteral("S=Squadra"), QStringLiteral("X=Prova")}},
        {1000, 800, 2, {QString(), QStringLiteral("D "), QStringLiteral("IB"), QStringLiteral("P ")}},
    };
    return liste;
}

// With width 3, "IT =Italia" is cut to "IT " and trimmed to "IT"; the empty first entry of a list
// gives an empty code.
QString CodiceVoceLista(const QString& voce, int larghezzaCodice) { return voce.left(larghezzaCodice).trimmed(); }
