/*
 * Looks up a client's target rows, and fills, copies and restores the products' default targets.
 * Look-ups share one in-memory list that holds a single client's rows, so asking key after key for
 * the same client does not repeat the query while the table stays unchanged. The writes run inside
 * InTransazione and report through EsitoDb; the copy and the restore also compare row counts
 * before they succeed. The count that CopiaPerformanceBk returns is the one to hand later to
 * RipristinaPerformance, which refuses a copy of another size.
 */
#include "personalisation/Obiettivi.h"

#include "app/Archivi.h"
#include "app/Schema.h"
#include "personalisation/TabelleInMemoria.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every target row of a client, NULLs read as 0, in the order of the keys (NOCASE): one ordered
// range read answers the look-up of each key of an analysis. A key that is no text equals no
// text bound to it.
const QString kSqlRigheCliente = QStringLiteral(
    "SELECT PpMandato, IFNULL(PpPercPrfMin, 0), IFNULL(PpPercPrfMax, 0), IFNULL(PpPercAlcMin, 0), IFNULL(PpPercAlcMax, 0),"
    " IFNULL(PpPercRendim, 0), IFNULL(PpPercVarian, 0), IFNULL(PpPercVarInf, 0), IFNULL(PpPercVarSup, 0),"
    " IFNULL(PpData, 0), IFNULL(PpAdegua, 0)"
    " FROM dati.PersPortafoglio WHERE PpCliente = ? AND typeof(PpMandato) = 'text' ORDER BY PpMandato");
const QString kSqlUnaRigaCliente = QStringLiteral("SELECT 1 FROM dati.PersPortafoglio WHERE PpCliente = ? LIMIT 1");

// Products without a target row get one of zeros.
const QString kSqlCompleta = QStringLiteral(
    "INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup)"
    " SELECT Codice, 0, 0, 0, 0, 0, 0, 0, 0 FROM dati.TabProdotti"
    " WHERE Codice IS NOT NULL AND Codice NOT IN (SELECT PfCodice FROM dati.Performance WHERE PfCodice IS NOT NULL)"
    " ORDER BY Codice");
// Shared by the copy and the restore: arg(kCampi) fills both %1 marks of the INSERT, so source and
// target columns pair up by name whatever their order in the two tables.
const QString kCampi = QStringLiteral("PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup");

// Turns a wrong row count into a failed result although the SQL itself ran; returned inside
// InTransazione, it undoes the statements before it.
EsitoDb fallito(const QString& testo)
{
    EsitoDb e;
    e.ok = false;
    e.errore = testo;
    return e;
}

// Rows of a table, or -1 when it cannot be counted.
qint64 contaRighe(const Database& db, const QString& tabella)
{
    EsitoDb e;
    QSqlQuery q = db.Query(QStringLiteral("SELECT COUNT(*) FROM ") + db.t(tabella), {}, &e);
    // -1 cannot be mistaken for an empty table, whose count is 0.
    if (!e.ok || !q.next()) return -1;
    return q.value(0).toLongLong();
}

// The target rows of the last client asked for, kept while nothing may have changed them.
class RigheObiettiviCliente {
public:
    // The result points into m_righe and holds only until the next reload, so the caller copies
    // the row at once.
    const RigaPersPortafoglio* cerca(qint32 cliente, const QString& chiave)
    {
        // The list holds one client, so another client's code must discard it even when the table
        // has not changed.
        if (cliente != m_cliente) m_stato.dimentica();
        if (!m_stato.aggiorna([&] { return leggi(cliente); })) return nullptr;
        return CercaNocase(m_righe, TestoLegato(chiave));
    }

private:
    bool leggi(qint32 cliente)
    {
        m_righe.clear();
        m_cliente = cliente;
        LetturaDiretta& q = Workspace::predefinito().lettura(kSqlRigheCliente);
        bool ok = bool(q.esegui({cliente}));
        while (ok && q.next()) {
            RigaPersPortafoglio r;
            r.prfMin = q.reale(1);
            r.prfMax = q.reale(2);
            r.alcMin = q.reale(3);
            r.alcMax = q.reale(4);
            r.rendim = q.reale(5);
            r.varian = q.reale(6);
            r.varInf = q.reale(7);
            r.varSup = q.reale(8);
            r.data = q.intero(9);
            r.adegua = q.reale(10);
            // Appending in query order keeps m_righe sorted by key, as the look-up expects.
            m_righe.emplace_back(q.byte(0).toByteArray(), r);
        }
        // next() is false at the end of the rows and on an error alike; esito() tells the two
        // apart.
        ok = ok && q.esito().ok;
        q.finish();
        // A partial list would make a key that was not reached look like one without targets.
        if (!ok) m_righe.clear();
        return ok;
    }

    TabelleInMemoria m_stato{{QByteArrayLiteral("PersPortafoglio")}};
    qint32 m_cliente = 0;
    std::vector<std::pair<QByteArray, RigaPersPortafoglio>> m_righe;  // by key, NOCASE
};

} // namespace

// Only the first character counts: "AB" gives three blanks and A, an empty group the three blanks
// alone.
QString ChiaveGruppo(const QString& gruppo) { return QStringLiteral("   ") + gruppo.left(1); }

bool LeggiRigaPersPortafoglio(qint32 cliente, const QString& chiave, RigaPersPortafoglio& riga)
{
    // Reset before any return, so false never leaves the values of an earlier call.
    riga = RigaPersPortafoglio{};
    if (chiave.isNull()) return false;  // bound, it would be NULL, which equals no key
    static RigheObiettiviCliente memoria;
    const RigaPersPortafoglio* r = memoria.cerca(cliente, chiave);
    if (!r) return false;
    riga = *r;
    return true;
}

// The first row found settles it; a failed query answers false, like a client without rows.
bool ClientePersonalizzato(qint32 cliente)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlUnaRigaCliente, {cliente}, &e);
    return e.ok && q.next();
}

// With products A, B and C and a row for B, this adds A and C, and a second run adds nothing. The
// NULL filter inside NOT IN matters: a single NULL code in that list would keep every product from
// being added.
EsitoDb CompletaPerformance()
{
    return InTransazione([] { return gDbOperativo.Execute(kSqlCompleta); });
}

EsitoDb CopiaPerformanceBk()
{
    if (!gDbLavoro.EsisteTabella(QStringLiteral("PerformanceBk"))) {
        EsitoDb c = CreaTabella(DefinizioneTabella(QStringLiteral("PerformanceBk"), DbSchema::Lavoro), gDbLavoro);
        if (!c) return c;
    }
    return InTransazione([] {
        EsitoDb e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.PerformanceBk"));
        if (!e) return e;
        e = gDbLavoro.Execute(QStringLiteral("INSERT INTO main.PerformanceBk (%1) SELECT %1 FROM dati.Performance").arg(kCampi));
        if (!e) return e;
        const qint64 vive = contaRighe(gDbOperativo, QStringLiteral("Performance"));
        const qint64 copiate = contaRighe(gDbLavoro, QStringLiteral("PerformanceBk"));
        // Two failed counts would both be -1 and look equal, hence the separate test of vive.
        if (vive < 0 || copiate != vive)
            return fallito(QStringLiteral("copia incompleta: %1 righe su %2").arg(copiate).arg(vive));
        e.righe = copiate;
        return e;
    });
}

EsitoDb RipristinaPerformance(qint64 righeAttese)
{
    return InTransazione([righeAttese] {
        // A copy that changed since it was taken is not the state of the opening.
        const qint64 copia = contaRighe(gDbLavoro, QStringLiteral("PerformanceBk"));
        // Checked before the DELETE: with 12 rows expected and 11 in the copy, Performance is not
        // touched.
        if (copia != righeAttese)
            return fallito(QStringLiteral("copia di riserva alterata: %1 righe invece di %2").arg(copia).arg(righeAttese));
        EsitoDb e = gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.Performance"));
        if (!e) return e;
        e = gDbOperativo.Execute(QStringLiteral("INSERT INTO dati.Performance (%1) SELECT %1 FROM main.PerformanceBk").arg(kCampi));
        if (!e) return e;
        // Performance is already emptied here, so a short INSERT must come back as a failure for
        // the DELETE to be rolled back.
        if (e.righe != righeAttese)
            return fallito(QStringLiteral("ripristino incompleto: %1 righe su %2").arg(e.righe).arg(righeAttese));
        return e;
    });
}
