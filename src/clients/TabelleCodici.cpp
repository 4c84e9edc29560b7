/*
 * Keeps one shared recordset, gRsTabellaCodici, over the small code tables and looks up, checks,
 * lists, saves and deletes codes through it. The caller puts a table name in gNomeTabella, the
 * routines open it through ApriTabellaCodici, and gStatoTabellaCodici tells what is open. Look-ups
 * answer in gCodTrovato and gDesTrovata, so a second look-up overwrites the first. Searched texts
 * travel as bound values, not as SQL text.
 */
#include "clients/TabelleCodici.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "platform/Messaggi.h"

namespace {
// The code tables of the program. A table name reaches a statement only from this list.
const QStringList& tabelleNote()
{
    static const QStringList t{QStringLiteral("TabProvincie"), QStringLiteral("TabNazioni"),
                               QStringLiteral("TabModalita"), QStringLiteral("TabCausali"),
                               QStringLiteral("TabProdotti")};
    return t;
}

// Compares without outer blanks or case and returns the spelling of the list, not the caller's: "
// tabnazioni " gives "TabNazioni". An unknown name gives an empty string, which must be tested
// before SQL is built from it.
QString nomeCanonico(const QString& nome)
{
    for (const QString& t : tabelleNote())
        if (t.compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return t;
    return {};
}

// Shaped like a database failure, so that an unknown name reaches the same Retry/Cancel message as
// a real open failure although no statement has run.
EsitoDb tabellaSconosciuta()
{
    EsitoDb e;
    e.ok = false;
    e.numero = 3078;
    e.errore = QStringLiteral("Impossibile trovare la tabella o la query di input '%1'.").arg(gNomeTabella);
    return e;
}

EsitoDb apri(int modo)
{
    if (modo == 1) {
        const QString nome = nomeCanonico(gNomeTabella);
        if (nome.isEmpty()) return tabellaSconosciuta();
        return gRsTabellaCodici.apriTabella(gDbOperativo, nome);
    }
    return gRsTabellaCodici.apriSnapshot(gDbOperativo, gSql, gSqlValori);
}
} // namespace

bool TabellaCodiciNota(const QString& nome)
{
    return !nomeCanonico(nome).isEmpty();
}

// The state alone decides whether there is work to do: with mode 1 already open a changed
// gNomeTabella is not noticed, so close before switching table. State 9 differs from 1, so a
// search after a miss closes and reopens.
void ApriTabellaCodici(int modo)
{
    for (;;) {
        if (gStatoTabellaCodici == modo) return;
        if (gStatoTabellaCodici != kTabellaChiusa && gStatoTabellaCodici < kCaricamentoFallito) ChiudiTabellaCodici();
        gStatoTabellaCodici = quint8(modo);
        const EsitoDb r = apri(modo);
        if (r) return;
        gRsTabellaCodici.Close();
        // Back to 0 before asking, or the test at the top of the loop would take a Retry for a
        // table already open.
        gStatoTabellaCodici = kTabellaChiusa;
        gMessaggio = QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella + QLatin1Char('\n') +
                     QString::number(r.numero) + QStringLiteral(": ") + r.errore;
        gRisposta = int(MsgBox(gMessaggio, MbPulsanti::RetryCancel, MbIcona::Esclamazione,
                               QStringLiteral("ERRORE APERTURA TABELLA")));
        if (MbRisposta(gRisposta) != MbRisposta::Retry) return;
    }
}

void CercaCodice(const QString& testo, int modo)
{
    gCodTrovato.clear();
    gDesTrovata.clear();
    ApriTabellaCodici(1);
    if (gStatoTabellaCodici == kTabellaChiusa) return;
    const bool perCodice = modo == 1;
    // A failing index or Seek counts as a miss, like NoMatch. By description ">=" stops at the
    // first row not below the text, which may be another name and is compared further down.
    if (!gRsTabellaCodici.impostaIndice(perCodice ? QStringLiteral("primaria") : QStringLiteral("secondaria")) ||
        !gRsTabellaCodici.Seek(perCodice ? QStringLiteral("=") : QStringLiteral(">="), {testo}) ||
        gRsTabellaCodici.NoMatch()) {
        gStatoTabellaCodici = kCodiceNonTrovato;
        return;
    }
    const QString codice = gRsTabellaCodici.campo(0).toString();
    const QString descrizione = gRsTabellaCodici.campo(1).toString();
    // By description the first 17 characters decide: ROMA finds ROMA, not ROMANIA.
    if (!perCodice && TestoInColonna(testo, 17) != TestoInColonna(descrizione, 17)) {
        gStatoTabellaCodici = kCodiceNonTrovato;
        return;
    }
    gCodTrovato = codice;
    gDesTrovata = descrizione;
}

// A blank code does not touch the table and leaves gCodTrovato as it was. Otherwise the row found
// stays in gCodTrovato and gDesTrovata after the close, and a table that cannot be opened makes
// the code count as not valid.
bool CodiceNonValido(bool obbligatorio)
{
    if (gCodScelto.trimmed().isEmpty()) return obbligatorio;
    CercaCodice(gCodScelto, 1);
    ChiudiTabellaCodici();
    return gCodTrovato.isEmpty();
}

void ChiudiTabellaCodici()
{
    if (gStatoTabellaCodici == kTabellaAperta || gStatoTabellaCodici == kQueryAperta ||
        gStatoTabellaCodici == kCodiceNonTrovato)
        gRsTabellaCodici.Close();
    gStatoTabellaCodici = kTabellaChiusa;
}

// Needs gRsTabellaCodici open, since the field names come from it. A description field of 60 gives
// a column of 40 but returns 60; one without a declared size gives 40 and 255.
int LeggiLunghezzeCampi()
{
    const QString nome = nomeCanonico(gNomeTabella);
    const int codice = gDbOperativo.DimensioneCampo(nome, gRsTabellaCodici.nomeCampo(0));
    const int descrizione = gDbOperativo.DimensioneCampo(nome, gRsTabellaCodici.nomeCampo(1));
    // A field with no declared size takes the widest column the picker has.
    gLungCodice = codice > 0 ? qMin(codice, 10) : 10;
    gLungDescrizione = descrizione > 0 ? qMin(descrizione, 40) : 40;
    return descrizione > 0 ? descrizione : 255;
}

QString RigaElencoCodici(const QString& codice, const QString& descrizione, bool perDescrizione)
{
    const QString c = TestoInColonna(codice, gLungCodice);
    const QString d = TestoInColonna(descrizione, gLungDescrizione);
    return perDescrizione ? d + QStringLiteral(" - ") + c : c + QStringLiteral(" - ") + d;
}

ElencoCodici ElencoTabellaCodici(const QString& testo, bool perDescrizione)
{
    ElencoCodici r;
    const QString nome = nomeCanonico(gNomeTabella);
    if (nome.isEmpty()) {
        ApriTabellaCodici(1);  // reports the unknown name as an open failure
        ChiudiTabellaCodici();
        return r;
    }
    // Column names as they stand in the table: code first, description second.
    QSqlQuery info = gDbOperativo.Query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
                                        {nome, gDbOperativo.alias()});
    QStringList campi;
    while (info.next()) campi << info.value(0).toString();
    const QString campo = campi.value(perDescrizione ? 1 : 0, perDescrizione ? QStringLiteral("Descrizione") : QStringLiteral("Codice"));
    // "ROM" lists from "ROM" to "ROMzzz"; a blank text lists up to "zzz".
    const QString alto = testo.trimmed().isEmpty() ? QStringLiteral("zzz") : testo + QStringLiteral("zzz");
    gSql = QStringLiteral("SELECT * FROM %1 WHERE \"%2\" >= ? AND \"%2\" <= ?").arg(gDbOperativo.t(nome), campo);
    gSqlValori = {testo, alto};
    ApriTabellaCodici(2);
    // Cleared only after the open returns, because a Retry inside it binds the same values again.
    gSqlValori.clear();
    if (gStatoTabellaCodici != kQueryAperta) return r;
    r.ok = true;
    int n = 0;
    for (gRsTabellaCodici.MoveFirst(); gRsTabellaCodici.haRiga(); gRsTabellaCodici.MoveNext()) {
        // Row 301 is tested before it is added, so No leaves exactly 300 lines.
        if (++n > kMassimoElencoCodici) {
            if (gEstraiTutto == 0)
                gEstraiTutto = int(MsgBox(QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"), MbPulsanti::YesNo,
                                          MbIcona::Domanda, QStringLiteral("ELENCO LUNGO")));
            if (gEstraiTutto == int(MbRisposta::No)) break;
        }
        r.righe << RigaElencoCodici(gRsTabellaCodici.campo(0).toString(), gRsTabellaCodici.campo(1).toString(),
                                    perDescrizione);
    }
    ChiudiTabellaCodici();
    return r;
}

// Each failing step returns its result at once, so that InTransazione can undo the work. The table
// stays open afterwards, in state 1.
EsitoDb SalvaCodiceTabella(const QString& codice, const QString& descrizione)
{
    ApriTabellaCodici(1);
    if (gStatoTabellaCodici == kTabellaChiusa) return tabellaSconosciuta();
    return InTransazione([&]() -> EsitoDb {
        EsitoDb r;
        if (!(r = gRsTabellaCodici.impostaIndice(QStringLiteral("primaria")))) return r;
        if (!(r = gRsTabellaCodici.Seek(QStringLiteral("="), {codice}))) return r;
        r = gRsTabellaCodici.NoMatch() ? gRsTabellaCodici.AddNew() : gRsTabellaCodici.Edit();
        if (!r) return r;
        gRsTabellaCodici.imposta(0, codice);
        gRsTabellaCodici.imposta(1, descrizione);
        if (!(r = gRsTabellaCodici.Update())) gRsTabellaCodici.CancelUpdate();
        return r;
    });
}

EsitoDb EliminaCodiceTabella(const QString& codice)
{
    ApriTabellaCodici(1);
    if (gStatoTabellaCodici == kTabellaChiusa) return tabellaSconosciuta();
    EsitoDb r = gRsTabellaCodici.impostaIndice(QStringLiteral("primaria"));
    if (r) r = gRsTabellaCodici.Seek(QStringLiteral("="), {codice});
    // An absent code and a No both return the successful result of Seek, so success does not prove
    // that a row was deleted.
    if (!r || gRsTabellaCodici.NoMatch()) return r;
    gRisposta = int(MsgBox(QStringLiteral("Elimino il codice ") + codice + QStringLiteral(" ?"), MbPulsanti::YesNo,
                           MbIcona::Esclamazione, QStringLiteral("ELIMINAZIONE RECORD"), 2));
    if (MbRisposta(gRisposta) != MbRisposta::Yes) return r;
    return InTransazione([]() { return gRsTabellaCodici.Delete(); });
}
