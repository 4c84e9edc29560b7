/*
 * Searches, saves and deletes places, keyed by name and postcode on the index "primaria". A picker
 * opens its own recordset with ApriTabellaLocalita, moves it with CercaLocalita and reads it with
 * RigaCorrente, in that order. SalvaLocalita and EliminaLocalita open a recordset of their own, so
 * they leave the caller's position alone. A blank postcode is stored as one blank, and exact
 * searches convert it the same way to find it again.
 */
#include "clients/Localita.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"

namespace {
const QString kTabella = QStringLiteral("Localita");

// Only a blank text changes; any other keeps its outer blanks.
QString unBlank(const QString& t)
{
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}
} // namespace

const QList<Regione>& Regioni()
{
    // Built at the first call and kept for the rest of the run, so the reference stays valid.
    // Codes and names are each unique, as both lookups stop at the first match.
    static const QList<Regione> r{
        {"ABR", "ABRUZZO"},   {"BAS", "BASILICATA"}, {"CAL", "CALABRIA"},       {"CAM", "CAMPANIA"},
        {"EMI", "EMILIA ROMAGNA"}, {"FRI", "FRIULI - VENEZIA GIULIA"}, {"LIG", "LIGURIA"}, {"LAZ", "LAZIO"},
        {"LOM", "LOMBARDIA"}, {"MAR", "MARCHE"},     {"MOL", "MOLISE"},         {"PIE", "PIEMONTE"},
        {"PUG", "PUGLIA"},    {"SAR", "SARDEGNA"},   {"SIC", "SICILIA"},        {"TOS", "TOSCANA"},
        {"TRE", "TRENTO"},    {"UMB", "UMBRIA"},     {"VAL", "VALLE D'AOSTA"},  {"VEN", "VENETO"},
    };
    return r;
}

QString NomeRegione(const QString& codice)
{
    for (const Regione& r : Regioni())
        if (r.codice == codice.trimmed()) return r.nome;
    return {};
}

QString CodiceRegione(const QString& nome)
{
    for (const Regione& r : Regioni())
        if (r.nome == nome) return r.codice;
    return {};
}

bool ApriTabellaLocalita(Recordset& rs)
{
    for (;;) {
        EsitoDb r = rs.apriTabella(gDbOperativo, kTabella);
        if (r) r = rs.impostaIndice(QStringLiteral("primaria"));
        if (r) return true;
        // Closed before the question, so that a retry starts from a closed recordset even when the
        // table opened and only the index failed.
        rs.Close();
        gRisposta = int(MsgBox(QString::number(r.numero) + QStringLiteral(": ") + r.errore, MbPulsanti::RetryCancel,
                               MbIcona::Esclamazione, QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'")));
        if (MbRisposta(gRisposta) != MbRisposta::Retry) return false;
    }
}

// Needs rs on a row, as after a successful CercaLocalita. The values follow the field order of
// RigaLocalita, with the region before the province.
RigaLocalita RigaCorrente(const Recordset& rs)
{
    return {rs.campo(QStringLiteral("LocLocalita")).toString(), rs.campo(QStringLiteral("LocCAP")).toString(),
            rs.campo(QStringLiteral("LocRegione")).toString(), rs.campo(QStringLiteral("LocProvincia")).toString(),
            rs.campo(QStringLiteral("LocPrefisso")).toString()};
}

QList<RigaLocalita> LocalitaCheIniziano(const QString& testo, int massimo, EsitoDb* esito)
{
    QList<RigaLocalita> righe;
    EsitoDb r;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso FROM dati.Localita "
                       "WHERE LocLocalita LIKE ? ESCAPE '\\' ORDER BY LocLocalita, LocCAP"),
        {PrefissoLike(testo)}, &r);
    if (esito) *esito = r;
    if (!r) return righe;
    // The size is tested first, so no record is fetched beyond the limit. A list of exactly
    // `massimo` rows does not tell whether more exist.
    while (righe.size() < massimo && q.next())
        righe.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString()});
    return righe;
}

QString ChiaveCap(const QString& cap)
{
    return unBlank(cap);
}

// The index must already be set on rs. A failed seek and a missing row both give false.
bool CercaLocalita(Recordset& rs, const QString& confronto, const QString& localita, const QString& cap)
{
    if (!rs.aperto()) return false;
    // ">=" with an empty postcode finds the first postcode of the place.
    const QString chiaveCap = confronto == QStringLiteral(">=") && cap.isEmpty() ? QString() : ChiaveCap(cap);
    const EsitoDb r = rs.Seek(confronto, {localita, chiaveCap});
    return r && !rs.NoMatch();
}

int ContaLocalita()
{
    return gDbOperativo.Valore(QStringLiteral("SELECT count(*) FROM dati.Localita"), {}, 0).toInt();
}

void DescrizioneProvincia(const QString& codice)
{
    // Cleared first, so that an unknown code or a table that does not open cannot leave the
    // previous province's description behind.
    gCodTrovato.clear();
    gDesTrovata.clear();
    Recordset rs;
    if (!rs.apriTabella(gDbOperativo, QStringLiteral("TabProvincie")) || !rs.impostaIndice(QStringLiteral("primaria")))
        return;
    if (rs.Seek(QStringLiteral("="), {codice}) && !rs.NoMatch()) {
        gCodTrovato = rs.campo(0).toString();
        gDesTrovata = rs.campo(1).toString();
    }
    rs.Close();
}

bool CapNonValido(const QString& cap)
{
    const QString t = cap.trimmed();
    // Only the trimmed length counts: "0010" is refused, "00100" and a blank pass.
    return !t.isEmpty() && t.size() < 5;
}

EsitoDb SalvaLocalita(const RigaLocalita& riga)
{
    // Opening and index come before the transaction, so a failure here returns with nothing to
    // roll back.
    Recordset rs;
    EsitoDb r = rs.apriTabella(gDbOperativo, kTabella);
    if (r) r = rs.impostaIndice(QStringLiteral("primaria"));
    if (!r) return r;
    return InTransazione([&]() -> EsitoDb {
        // The postcode is part of the key: saving a known place with another postcode adds a
        // second row and leaves the first.
        const bool trovata = CercaLocalita(rs, QStringLiteral("="), riga.localita, riga.cap);
        EsitoDb e = trovata ? rs.Edit() : rs.AddNew();
        if (!e) return e;
        // An existing row already holds this name, since the seek matched it.
        if (!trovata) rs.imposta(QStringLiteral("LocLocalita"), riga.localita);
        rs.imposta(QStringLiteral("LocCAP"), unBlank(riga.cap));
        rs.imposta(QStringLiteral("LocProvincia"), unBlank(riga.provincia));
        rs.imposta(QStringLiteral("LocPrefisso"), unBlank(riga.prefisso));
        // No region is the empty text, not NULL.
        rs.imposta(QStringLiteral("LocRegione"), riga.regione.isNull() ? QStringLiteral("") : riga.regione);
        // The pending edit is dropped here; the error returned then makes InTransazione roll back.
        if (!(e = rs.Update())) rs.CancelUpdate();
        return e;
    });
}

int EliminaLocalita(const QString& localita, const QString& cap)
{
    Recordset rs;
    EsitoDb r = rs.apriTabella(gDbOperativo, kTabella);
    if (r) r = rs.impostaIndice(QStringLiteral("primaria"));
    if (!r) return NumeroErroreDb(r);
    // A missing row counts as success, because the caller asks only that it be gone.
    if (!CercaLocalita(rs, QStringLiteral("="), localita, cap)) return 0;
    return CancellaRecord(rs);
}
