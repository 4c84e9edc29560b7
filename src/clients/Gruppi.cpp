/*
 * Maintains the client groups, which are stored twice: as a row per client in Squadre and as text
 * in CliRagsocEstesa of Clienti. Joining and leaving write both inside InTransazione, so that the
 * two cannot drift apart on a failure, and a former group left with one member is dissolved. The
 * list functions turn rows into fixed-width lines. AssociaAlGruppo and DisabbinaDalGruppo talk to
 * the user and show errors themselves, while the functions beneath them return the database
 * result, so TogliDalGruppo can also serve as a step of a larger deletion.
 */
#include "clients/Gruppi.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "platform/Messaggi.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Trimmed first, then cut or padded to exactly n, so that the columns of the list line up.
QString campo(const QString& t, int n) { return TestoInColonna(t.trimmed(), n); }

// Numbers are aligned right: 42 in width 6 gets four blanks before it. A number wider than the
// column is not cut and lengthens the line.
QString numero(qint64 n, int larghezza) { return QString::number(n).rightJustified(larghezza, QLatin1Char(' ')); }

void mostraErrore(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO DEI GRUPPI\n") + QString::number(e.numero) + QStringLiteral(": ") +
               e.errore,
           MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

// The SELECT must deliver its columns in this order: code, name, town, address, CliCodice as proof
// that the client exists, and, with membri, the group. Column 5 is read only for members, because
// the other list does not select it.
QList<VoceGruppo> righe(const QString& sql, const QVariantList& valori, bool membri, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    QList<VoceGruppo> r;
    while (e && q.next()) {
        const qint32 codice = qint32(q.value(0).toLongLong());
        // NULL here comes from the LEFT JOIN of MembriGruppo: a row of Squadre whose client is not
        // in Clienti. It is still listed, with a notice in place of the name.
        const bool esiste = !q.value(4).isNull();
        const QString nome = esiste ? q.value(1).toString() : QStringLiteral("*** CODICE INESISTENTE ***");
        const QString loc = q.value(2).toString();
        const QString ind = q.value(3).toString();
        r << VoceGruppo{codice, membri ? RigaMembroGruppo(nome, loc, ind, codice, q.value(5).toInt())
                                       : RigaClienteGruppo(nome, loc, ind, codice)};
    }
    if (esito) *esito = e;
    return r;
}

} // namespace

QString RigaClienteGruppo(const QString& ragsoc, const QString& localita, const QString& indirizzo, qint32 codice)
{
    return campo(ragsoc, kGruppoLargNome) + QLatin1Char(' ') + campo(localita, kGruppoLargLocalita) +
           QLatin1Char(' ') + campo(indirizzo, kGruppoLargIndirizzo) + QLatin1Char(' ') +
           numero(codice, kGruppoLargCodice);
}

QString RigaMembroGruppo(const QString& ragsoc, const QString& localita, const QString& indirizzo, qint32 codice,
                         int gruppo)
{
    return RigaClienteGruppo(ragsoc, localita, indirizzo, codice) + QLatin1Char(' ') + numero(gruppo, 6);
}

QList<VoceGruppo> ElencoClientiGruppo(EsitoDb* esito)
{
    // CliCodice is selected twice to fill the column that righe tests for existence.
    return righe(QStringLiteral("SELECT CliCodice, CliRagsoc, CliLocalita, CliIndirizzo, CliCodice FROM dati.Clienti"
                                " ORDER BY CliRagsoc, CliCodice"),
                 {}, false, esito);
}

QList<VoceGruppo> MembriGruppo(int gruppo, EsitoDb* esito)
{
    return righe(QStringLiteral("SELECT s.Cliente, c.CliRagsoc, c.CliLocalita, c.CliIndirizzo, c.CliCodice, s.Squadra"
                                " FROM dati.Squadre s LEFT JOIN dati.Clienti c ON c.CliCodice = s.Cliente"
                                " WHERE s.Squadra = ? ORDER BY s.rowid"),
                 {gruppo}, true, esito);
}

// The result is -1 both without a group row and on a read error; esito tells them apart.
int GruppoDelCliente(qint32 cliente, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Squadra FROM dati.Squadre WHERE Cliente = ?"), {cliente}, &e);
    if (esito) *esito = e;
    return e && q.next() ? q.value(0).toInt() : -1;
}

// The client's own group if it has one, otherwise one above the highest in use: groups 1, 2 and 5
// give 6, an empty table gives 1. Gaps are not filled, and the number is not reserved, since
// nothing is written here.
int NumeroGruppoSchermata(qint32 cliente, EsitoDb* esito)
{
    const int proprio = GruppoDelCliente(cliente, esito);
    if (proprio >= 0) return proprio;
    return gDbOperativo.Valore(QStringLiteral("SELECT COALESCE(MAX(Squadra), 0) + 1 FROM dati.Squadre"), {}, 1).toInt();
}

int MembriDelGruppo(int gruppo)
{
    return gDbOperativo.Valore(QStringLiteral("SELECT COUNT(*) FROM dati.Squadre WHERE Squadra = ?"), {gruppo}, 0).toInt();
}

// Changes only the copy in Clienti, so callers must pair it with the matching change to Squadre.
// Zero or less stores a single blank, the mark of a client without a group.
EsitoDb ScriviGruppoCliente(qint32 cliente, int gruppo)
{
    return gDbOperativo.Execute(QStringLiteral("UPDATE dati.Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ?"),
                                {gruppo > 0 ? QString::number(gruppo) : QStringLiteral(" "), cliente});
}

// Acts only when exactly one member is left; with none or with two or more it changes nothing and
// still reports success, so it can be called after a removal without counting first.
EsitoDb SciogliGruppo(int gruppo)
{
    return InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Cliente FROM dati.Squadre WHERE Squadra = ?"), {gruppo}, &e);
        if (!e) return e;
        QList<qint32> membri;
        while (q.next()) membri << qint32(q.value(0).toLongLong());
        // Ends the SELECT before the statements below change the same table.
        q.finish();
        if (membri.size() != 1) return e;
        e = ScriviGruppoCliente(membri.first(), 0);
        if (e) e = gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.Squadre WHERE Squadra = ?"), {gruppo});
        return e;
    });
}

EsitoDb TogliDalGruppo(qint32 cliente)
{
    return InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        // The number has to be read before the row is deleted, because it is needed afterwards to
        // look at those who remain. A client without a group ends here with success.
        const int gruppo = GruppoDelCliente(cliente, &e);
        if (!e || gruppo < 0) return e;
        e = gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.Squadre WHERE Cliente = ?"), {cliente});
        if (e) e = ScriviGruppoCliente(cliente, 0);
        // With clients 7 and 9 in group 4, removing 7 leaves 9 alone, so 9 loses its number too
        // and group 4 disappears.
        if (e && gruppo > 0) e = SciogliGruppo(gruppo);
        return e;
    });
}

EsitoGruppo AssociaAlGruppo(qint32 scelto, qint32 clienteSchermata, int gruppo)
{
    if (scelto <= 0) return EsitoGruppo::Annullato;
    EsitoDb e;
    // Only a client other than the one on screen is asked about. When they are the same, e keeps
    // its initial value, which must count as success for the test below.
    const int precedente = scelto != clienteSchermata ? GruppoDelCliente(scelto, &e) : -1;
    if (!e) {
        mostraErrore(e);
        return EsitoGruppo::Errore;
    }
    if (precedente > 0) {
        const MbRisposta r = MsgBox(QStringLiteral("CLIENTE GIA' CON LA SQUADRA (") + QString::number(precedente) +
                                        QStringLiteral(")\nCONFERMI LA NUOVA ASSOCIAZIONE?"),
                                    MbPulsanti::YesNo, MbIcona::Domanda, QStringLiteral("ASSOCIAZIONE SQUADRE"), 2);
        gRisposta = int(r);
        if (r != MbRisposta::Yes) return EsitoGruppo::Annullato;
    }
    // The conflict clause moves a client that already has a row instead of adding a second one, so
    // a client belongs to one group at a time.
    auto metti = [&](qint32 cliente) {
        EsitoDb r = gDbOperativo.Execute(
            QStringLiteral("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (?, ?)"
                           " ON CONFLICT (Cliente) DO UPDATE SET Squadra = excluded.Squadra"),
            {gruppo, cliente});
        if (r) r = ScriviGruppoCliente(cliente, gruppo);
        return r;
    };
    // Both clients are written, so the one on screen joins the group together with the chosen one.
    // If client 7 moves to group 5 from group 3, shared only with 8, then 8 is left alone and
    // group 3 is dissolved in the same transaction.
    e = InTransazione([&]() -> EsitoDb {
        EsitoDb r;
        if (scelto != clienteSchermata) r = metti(scelto);
        if (r) r = metti(clienteSchermata);
        // The former group is looked at once both rows are in place: moving a member of this
        // same group leaves it as it was.
        if (r && precedente > 0 && precedente != gruppo) r = SciogliGruppo(precedente);
        return r;
    });
    if (!e) {
        mostraErrore(e);
        return EsitoGruppo::Errore;
    }
    return EsitoGruppo::Fatto;
}

EsitoGruppo DisabbinaDalGruppo(qint32 membro)
{
    const MbRisposta r = MsgBox(QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE ") + QString::number(membro) +
                                    QStringLiteral("?"),
                                MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(QStringLiteral(" -DISABBINAMENTO")), 2);
    gRisposta = int(r);
    if (r != MbRisposta::Yes) return EsitoGruppo::Annullato;
    // May release a second client as well, when the removal leaves just one member in the group.
    const EsitoDb e = TogliDalGruppo(membro);
    if (!e) {
        mostraErrore(e);
        return EsitoGruppo::Errore;
    }
    return EsitoGruppo::Fatto;
}
