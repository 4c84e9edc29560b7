#include "mandates/SalvaTransitorio.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Utilita.h"
#include "mandates/Mandati.h"
#include "mandates/Transitorio.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

const QString kSqlTipoTransitorio = QStringLiteral("SELECT MovTipo FROM main.%1 WHERE MovCodice = ?");
const QString kSqlTogliTransitorio = QStringLiteral("DELETE FROM main.%1 WHERE MovCodice = ?");
const QString kSqlClienteAperto = QStringLiteral("UPDATE dati.Clienti SET CliCategoria = '' WHERE CliCodice = ?");

// The currencies and the index rate as both saves store them.
MovimentoDaSalvare normalizzato(const MovimentoDaSalvare& m)
{
    MovimentoDaSalvare r = m;
    r.mandato = m.mandato.trimmed();
    r.causale = m.causale.trimmed();
    r.prodotto = m.prodotto.trimmed();
    r.monetaImporto = m.monetaImporto.trimmed().isEmpty() ? gValutaBase : m.monetaImporto.trimmed();
    r.monetaIndice = m.monetaIndice.trimmed().isEmpty() ? gCodEuro : m.monetaIndice.trimmed();
    if (r.cambioIndice == 0) r.cambioIndice = 1;
    return r;
}

// MovTipo of the working row of the code, or nothing when the table has no such row.
std::optional<QString> tipoInTransitorio(const QString& tabella, qint32 codice, EsitoDb* esito)
{
    QSqlQuery q = gDbLavoro.Query(kSqlTipoTransitorio.arg(tabella), {codice}, esito);
    if ((esito && !esito->ok) || !q.next()) return std::nullopt;
    return TestoDaCampo(q.value(0));
}

bool codiceReale(qint32 codice)
{
    return codice > 0 && !CodiceTransitorio(codice);
}

} // namespace

QString TipoInTransitorio(bool copiaReale, bool nuova, const QString& tipoPrecedente)
{
    const QString t = tipoPrecedente.trimmed();
    if (nuova || t == kMovSimulato) return copiaReale ? kMovExtra : kMovSimulato;
    if (!copiaReale && t == kMovSaldoIniziale) return kMovSaldoIniziale;
    return copiaReale ? kMovExtraDopo : kMovVariato;
}

QString TipoRealeDaTransitorio(bool nuova, const QString& tipoMostrato)
{
    return nuova || tipoMostrato.trimmed() == kMovExtra ? kMovExtra : kMovExtraDopo;
}

EsitoSalvaTransitorio SalvaInTransitorio(const MovimentoDaSalvare& movimento, bool conCodiceReale)
{
    EsitoSalvaTransitorio r;
    const MovimentoDaSalvare m = normalizzato(movimento);
    const QString tabella = TabellaTransitoriaInUso(&r.db);
    if (tabella.isEmpty()) return r;
    r.db = InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        const std::optional<QString> precedente = m.codice > 0 ? tipoInTransitorio(tabella, m.codice, &e) : std::nullopt;
        if (!e.ok) return e;
        r.nuovo = !precedente;
        if (precedente) r.codice = m.codice;
        else if (conCodiceReale && codiceReale(m.codice)) r.codice = m.codice;
        else r.codice = NuovoCodiceTransitorio(tabella, &e);
        if (!e.ok) return e;
        const QString tipo = TipoInTransitorio(conCodiceReale, r.nuovo, precedente.value_or(QString()));
        return ScriviRigaMovimento(QStringLiteral("main.") + tabella, r.nuovo, r.codice, m, tipo);
    });
    if (!r.db.ok) {
        r.codice = 0;
        r.nuovo = false;
    }
    return r;
}

EsitoSalvaRealeTransitorio SalvaRealeDaTransitorio(const MovimentoDaSalvare& movimento, const QString& tipoMostrato,
                                                   const std::function<bool()>& confermaStessoGiorno)
{
    EsitoSalvaRealeTransitorio r;
    const MovimentoDaSalvare m = normalizzato(movimento);
    // A movement copied from Movimenti (or a new one) stays in step with the working set; a
    // simulated one made real keeps its simulated row as it is.
    const bool copiaReale = !CodiceTransitorio(m.codice);
    // The same-day question comes before the transaction: a box shown inside it would hold the
    // files' write lock while it waits for the answer.
    if (InListaCodici(gProdottiVitariv, m.prodotto)) {
        EsitoDb e;
        const bool nuovo = !(codiceReale(m.codice) && LeggiMovimentoSalvato(m.codice, &e));
        const int stessoGiorno = e && nuovo ? MovimentiDelGiorno(m.mandato, m.data, &e) : 0;
        if (!e) {
            r.db = e;
            return r;
        }
        if (stessoGiorno > 0 && !(confermaStessoGiorno && confermaStessoGiorno())) {
            r.annullato = true;  // nothing written
            return r;
        }
    }
    r.db = InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        const std::optional<MovimentoSalvato> salvato =
            codiceReale(m.codice) ? LeggiMovimentoSalvato(m.codice, &e) : std::nullopt;
        if (!e.ok) return e;
        r.nuovo = !salvato;
        r.codice = salvato ? salvato->codice : NuovoCodiceMovimento(&e);
        if (!e.ok) return e;
        e = ScriviRigaMovimento(QStringLiteral("dati.Movimenti"), r.nuovo, r.codice, m,
                                TipoRealeDaTransitorio(r.nuovo, tipoMostrato));
        // A real movement reopens a closed client, and its copy keeps the working set in step:
        // all in the movement's own transaction, so that no failure leaves one without the other.
        if (e.ok && m.cliente > 0) e = gDbOperativo.Execute(kSqlClienteAperto, {m.cliente});
        if (e.ok && copiaReale && (InListaCodici(gProdottiVitariv + gProdottiRete, m.prodotto) || gDataA >= m.data)) {
            MovimentoDaSalvare copia = m;
            copia.codice = r.codice;
            const EsitoSalvaTransitorio t = SalvaInTransitorio(copia, true);
            r.inTransitorio = t.db.ok;
            r.dbTransitorio = t.db;
            e = t.db;
        }
        return e;
    });
    if (!r.db.ok) {
        r.codice = 0;
        r.nuovo = false;
        r.inTransitorio = false;
    }
    return r;
}

std::optional<MovimentoSalvato> LeggiMovimentoTransitorio(qint32 codice)
{
    const QString tabella = TabellaTransitoriaInUso();
    if (tabella.isEmpty()) return std::nullopt;
    return LeggiMovimentoSalvato(codice, nullptr, QStringLiteral("main.") + tabella);
}

EsitoDb EliminaDaTransitorio(qint32 codice)
{
    EsitoDb e;
    const QString tabella = TabellaTransitoriaInUso(&e);
    if (tabella.isEmpty()) return e;
    return InTransazione([&] { return gDbLavoro.Execute(kSqlTogliTransitorio.arg(tabella), {codice}); });
}

EsitoEliminaMovimento EliminaRealeDaTransitorio(qint32 codice)
{
    EsitoEliminaMovimento r;
    const QString tabella = TabellaTransitoriaInUso(&r.db);
    if (tabella.isEmpty()) return r;
    // A simulated code never names a row of Movimenti.
    return EliminaMovimento(codiceReale(codice) ? codice : 0,
                            [&] { return gDbLavoro.Execute(kSqlTogliTransitorio.arg(tabella), {codice}); });
}
