#include "mandates/Transitorio.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "clients/Causali.h"
#include "clients/ClienteCorrente.h"
#include "clients/TipiElenco.h"
#include "mandates/Mandati.h"
#include "mandates/Mandato.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "platform/Messaggi.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>
#include <QVariantList>

namespace {

// The highest real code: the last key of the primary index up to the largest long but one.
const QString kSqlUltimoCodice = QStringLiteral(
    "SELECT MovCodice FROM dati.Movimenti WHERE MovCodice <= 2147483646 ORDER BY MovCodice DESC LIMIT 1");
constexpr qint32 kCodiceMassimo = 2147483646;

// The list-type set of index n, or "" when it means every category (or n is none).
QString insiemeTipoElenco(int n)
{
    if (n < 0 || n >= int(gTipoEC.size())) return {};
    const QString insieme = gTipoEC[size_t(n)].trimmed();
    return TipoECTutto(insieme) ? QString() : insieme;
}

// The category condition on the joined product, with its value appended; "" without a set.
QString condizioneInsieme(const QString& insieme, QVariantList& valori)
{
    if (insieme.isEmpty()) return {};
    valori << insieme;
    return QStringLiteral("trim(TabProdotti.Categoria) IN"
                          " (SELECT trim(Categoria) FROM dati.TabTipoEC WHERE trim(Codice) = ?) AND ");
}

EsitoDb erroreTabella(const QString& nome)
{
    EsitoDb r;
    r.ok = false;
    r.numero = 3011;
    r.errore = QStringLiteral("Impossibile trovare l'oggetto '%1'.").arg(nome);
    return r;
}

} // namespace

QString TabellaTransitoriaInUso(EsitoDb* esito)
{
    const QString t = TabellaTransitoria(gTabTransitorio);
    if (t.isEmpty() || !gDbLavoro.EsisteTabella(t)) {
        if (esito) *esito = erroreTabella(gTabTransitorio.trimmed());
        return {};
    }
    return t;
}

namespace {

// ---- The copy ----------------------------------------------------------------------------------

// One insert-from-select of the copy: every field of the movements that the holder condition
// selects. Rows whose code is already in the table are passed over (the unique primary index
// drops the duplicates that the holder join yields), the rest of the statement goes on.
EsitoDb copia(const QString& tabella, const QString& insieme, int da, int a, const QString& condizioneTitolare,
              const QVariantList& valoriTitolare)
{
    QStringList campi, sorgente;
    for (const QString& c : CampiMovimenti()) {
        campi << c;
        sorgente << QStringLiteral("Movimenti.") + c;
    }
    QVariantList valori;
    QString sql = QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %3 FROM dati.Movimenti AS Movimenti"
                                 " INNER JOIN dati.Mandati AS Mandati ON Mandati.ManMandato = Movimenti.MovMandato"
                                 " INNER JOIN dati.Cointestatari AS Cointestatari"
                                 " ON Cointestatari.CoMandato = Movimenti.MovMandato")
                      .arg(tabella, campi.join(QStringLiteral(", ")), sorgente.join(QStringLiteral(", ")));
    if (!insieme.isEmpty())
        sql += QStringLiteral(" INNER JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto");
    sql += QStringLiteral(" WHERE ") + condizioneInsieme(insieme, valori);
    sql += QStringLiteral("Movimenti.MovData BETWEEN ? AND ? AND ") + condizioneTitolare;
    valori << da << a;
    valori += valoriTitolare;
    // The same text for every client of a batch: prepared once.
    return gDbLavoro.ExecutePreparata(sql, valori);
}

// The two holder conditions of the copy, in order, with their values.
struct CondizioniCopia {
    QString prima, seconda;
    QVariantList valoriPrima, valoriSeconda;
};

CondizioniCopia condizioniCopia(bool congiunto, qint32 cliente, qint32 membro)
{
    const QString proprio = QStringLiteral("COALESCE(Cointestatari.CoIntestato, 0) < 1");
    const QString abbinato = QStringLiteral("Cointestatari.CoIntestato = ?");
    CondizioniCopia c;
    if (membro < 1) {
        c.prima = QStringLiteral("Cointestatari.CoCliente = ?");
        if (!congiunto) c.prima += QStringLiteral(" AND ") + proprio;
        c.valoriPrima = {cliente};
        c.seconda = abbinato;
        c.valoriSeconda = {cliente};
        return c;
    }
    // Mandates that the client and the group member both hold.
    const QString comuni = QStringLiteral(
        "Cointestatari.CoMandato IN (SELECT C2.CoMandato FROM dati.Cointestatari AS C2 WHERE C2.CoCliente = ?"
        " AND C2.CoMandato IN (SELECT C3.CoMandato FROM dati.Cointestatari AS C3 WHERE C3.CoCliente = ?))");
    c.prima = congiunto ? comuni : comuni + QStringLiteral(" AND ") + proprio;
    c.valoriPrima = {cliente, membro};
    c.seconda = comuni + QStringLiteral(" AND ") + abbinato;
    c.valoriSeconda = {cliente, membro, cliente};
    return c;
}

// ---- Opening balances ------------------------------------------------------------------------

// The real movements before the start of the client's mandates, each once, by mandate and date.
QString sqlMovimentiPrecedenti(bool congiunto, const QString& insieme, QVariantList& valori)
{
    const QString titolare = congiunto
        ? QStringLiteral("(Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?)")
        : QStringLiteral("Cointestatari.CoCliente = ? AND COALESCE(Cointestatari.CoIntestato, 0) < 1");
    // The client's mandates drive the read, each with its product looked up once, then its
    // movements in the order of their mandate index (by date, a day's by causal): nothing is
    // sorted, and the order of a day's rows changes no sum. A test of each movement against the
    // holders would read every movement of every client. The causal's sign comes from the
    // causals in memory: no join on every movement. A mandate whose product is not in the table
    // has no opening row, but its units are kept for the rates (a list type's condition leaves
    // it out all the same).
    QString sql = QStringLiteral(
        "SELECT Movimenti.MovMandato, Movimenti.MovQuote, Movimenti.MovCausale, TabProdotti.Codice,"
        " Mandati.ManProdotto, Mandati.ManTipo FROM dati.Mandati AS Mandati"
        " LEFT JOIN dati.TabProdotti AS TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " CROSS JOIN dati.Movimenti AS Movimenti ON Movimenti.MovMandato = Mandati.ManMandato"
        " WHERE ");
    sql += condizioneInsieme(insieme, valori);
    sql += QStringLiteral("Movimenti.MovData < ? AND Mandati.ManMandato IN (SELECT Cointestatari.CoMandato"
                          " FROM dati.Cointestatari AS Cointestatari WHERE ") +
           titolare + QStringLiteral(") ORDER BY Mandati.ManMandato, Movimenti.MovData, Movimenti.MovCausale,"
                                             " Movimenti.MovCodice");
    return sql;
}

// The units before the start as the last opening balances read them (UnitaPrecedentiInMemoria).
class MemoriaUnitaPrecedenti final : public OsservatoreWorkspace {
public:
    static MemoriaUnitaPrecedenti& istanza()
    {
        static MemoriaUnitaPrecedenti m;
        return m;
    }
    ~MemoriaUnitaPrecedenti() override { Workspace::predefinito().togliOsservatore(this); }

    void tieni(qint32 cliente, int giorno, std::vector<UnitaPrecedentiMandato> righe)
    {
        m_versione = Workspace::predefinito().versioneDati(gDbOperativo.alias());
        m_valida = m_versione >= 0;
        m_cliente = cliente;
        m_giorno = giorno;
        m_righe = std::move(righe);
    }
    void dimentica()
    {
        m_valida = false;
        m_righe.clear();
    }
    const std::vector<UnitaPrecedentiMandato>* cerca(qint32 cliente, int giorno)
    {
        if (!m_valida || cliente != m_cliente || giorno != m_giorno) return nullptr;
        if (Workspace::predefinito().versioneDati(gDbOperativo.alias()) != m_versione) {
            dimentica();
            return nullptr;
        }
        return &m_righe;
    }

    void rigaScritta(TipoScrittura, const char* schema, const char* tabella) override
    {
        if (!m_valida || qstricmp(schema, "dati") != 0) return;
        for (const char* t : {"Movimenti", "Cointestatari", "Mandati", "TabCausali"})
            if (qstricmp(tabella, t) == 0) dimentica();
    }
    // A rollback may take back rows the sums were read with.
    void fineTransazione(bool confermata, bool) override
    {
        if (!confermata) dimentica();
    }
    void databaseCambiati() override { dimentica(); }

private:
    MemoriaUnitaPrecedenti() { Workspace::predefinito().aggiungiOsservatore(this); }
    bool m_valida = false;
    qint32 m_cliente = 0;
    int m_giorno = 0;
    qint64 m_versione = -1;
    std::vector<UnitaPrecedentiMandato> m_righe;
};

struct SaldoMandato {
    QString mandato;
    QString prodotto;
    double quote = 0;
    bool titolo = false;  // a security: the only kind that accrues coupons
};

// The opening row of one mandate, valued before any write: the look-ups may tidy the price
// table, which a write of the work database alone must not do.
struct RigaSaldo {
    QString mandato;
    double quote = 0, indice = 0, importo = 0;
};

EsitoDb valutaSaldo(const SaldoMandato& s, int inizio, int dataCedole, RigaSaldo& r)
{
    EsitoDb e;
    // A unit value that could not be read must not value the row at 1.
    const double indice = ValoreIndiceAllaData(s.prodotto, inizio - 1, &e);
    if (!e.ok) return e;
    double quote = Arrotonda(s.quote, 3);
    const double rateo = s.titolo ? RateoCedola(s.mandato, inizio, dataCedole, kRateoApertura, &e) : 0;
    if (!e.ok) return e;
    // A unit value of 0 cannot take the coupon into units.
    if (rateo > 0 && indice != 0) quote = Arrotonda(quote + rateo / indice, 3);
    // The row is in the base currency: its amount and unit value are the euro ones.
    const QString moneta = MonetaProdotto(s.prodotto, &e);
    const double cambio = CambioValorizzazione(moneta, inizio - 1, &e);
    if (!e.ok) return e;
    r = {s.mandato, quote, indice / cambio, ValoreInEuroAllaData(s.prodotto, moneta, quote, inizio - 1, &e)};
    return e;
}

// The insert of opening rows into the table, up to its VALUES.
QString sqlSaldi(const QString& tabella)
{
    return QStringLiteral("INSERT INTO main.%1 (%2)").arg(tabella, CampiMovimenti().join(QStringLiteral(", ")));
}

QVariantList valoriSaldo(qint32 codice, const RigaSaldo& s, int inizio)
{
    return {codice, s.mandato, gCauSaldoIniPiu, inizio, s.quote, gValutaBase, s.importo, 0.0,
            0.0, gValutaBase, s.indice, 1.0, s.importo, s.indice, kMovSaldoIniziale};
}

void erroreSaldi(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: ") + QString::number(e.numero) +
               QLatin1Char('-') + e.errore,
           MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

} // namespace

const QStringList& TabelleTransitorie()
{
    static const QStringList t{"MovCkPersCli", "MovPersCli", "MovCliente", "MovCliSaldo", "MovCliBC", "MovPensione"};
    return t;
}

EsitoDb ErroreTabellaTransitoria(const QString& nome)
{
    return erroreTabella(nome.trimmed());
}

QString TabellaTransitoria(const QString& nome)
{
    for (const QString& t : TabelleTransitorie())
        if (t.compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return t;
    return {};
}

namespace {
// The first column of the read's one row as a code; 0 for no row. A failed read comes back in
// esito: a write must not go on with a code taken from a table it could not read.
qint32 codiceLetto(QSqlQuery& q, EsitoDb e, EsitoDb* esito)
{
    qint32 h = 0;
    if (e.ok) {
        if (q.next()) h = qint32(q.value(0).toLongLong());
        else e = Database::FineLettura(q);
    }
    if (esito) *esito = e;
    return h;
}
} // namespace

qint32 NuovoCodiceMovimento(EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlUltimoCodice, {}, &e);
    return codiceLetto(q, e, esito) + 1;
}

qint32 NuovoCodiceTransitorio(const QString& tabella, EsitoDb* esito)
{
    const QString t = TabellaTransitoria(tabella);
    if (esito) *esito = EsitoDb{};
    if (t.isEmpty()) return kPrimoCodiceTransitorio;
    // Asked for every opening row: prepared once.
    QSqlQuery& q = Workspace::predefinito().preparata(
        QStringLiteral("SELECT MAX(MovCodice) FROM main.%1 WHERE MovCodice <= ?").arg(t));
    FineQuery fine{q};
    q.bindValue(0, kCodiceMassimo);
    EsitoDb e;
    if (!q.exec()) {
        e = Database::FineLettura(q);
        e.ok = false;
    }
    qint32 h = codiceLetto(q, e, esito);
    if (h < kLimiteCodiciReali) h += kLimiteCodiciReali;
    return h + 1;
}

namespace {

// The copy of GeneraTransitorio, inside the caller's transaction.
EsitoDb copiaTransitorio(const QString& tabella, bool svuotaPrima, bool congiunto, int da, int a, int tipoElenco)
{
    const QString insieme = insiemeTipoElenco(tipoElenco);
    const CondizioniCopia c = condizioniCopia(congiunto, gCodCliente, gCodClienteSquadra);
    if (svuotaPrima) {
        EsitoDb e = gDbLavoro.ExecutePreparata(QStringLiteral("DELETE FROM main.%1").arg(tabella));
        if (!e) return e;
    }
    EsitoDb e = copia(tabella, insieme, da, a, c.prima, c.valoriPrima);
    if (!e) return e;
    return copia(tabella, insieme, da, a, c.seconda, c.valoriSeconda);
}

void erroreCopia()
{
    MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + gTabTransitorio.trimmed());
}

// Where the opening balances stopped: each has its own message.
enum class PassoSaldi { Fatto, Lettura, Tabella, Scrittura };
struct EsitoSaldiTransitorio {
    EsitoDb db;
    PassoSaldi passo = PassoSaldi::Fatto;
    QList<RigaSaldo> righe;  // valued, to be written
    QString tabella;
};

// The opening rows of InserisciSaldiIniziali, read and valued; nothing is written here.
EsitoSaldiTransitorio saldiIniziali(bool congiunto, int inizio, int dataCedole, int tipoElenco)
{
    VerificaLibroPrezzi();  // a batch of unit values: another copy's prices are seen from here
    QVariantList valori;
    const QString sql = sqlMovimentiPrecedenti(congiunto, insiemeTipoElenco(tipoElenco), valori);
    valori << inizio << gCodCliente;
    if (congiunto) valori << gCodCliente;

    // The balances are summed first: the opening rows are written after the read has ended.
    // Read straight on the engine: every movement of the client before the start passes here.
    EsitoSaldiTransitorio r;
    CausaliInMemoria causali;
    LetturaDiretta& q = Workspace::predefinito().lettura(sql);
    r.db = causali.leggi();
    if (r.db.ok) r.db = q.esegui(valori);
    if (!r.db.ok) {
        MemoriaUnitaPrecedenti::istanza().dimentica();
        q.finish();
        r.passo = PassoSaldi::Lettura;
        return r;
    }
    // Every product and the client's own holder rows: the units a portfolio rate starts from.
    const bool perTassi = !congiunto && insiemeTipoElenco(tipoElenco).isEmpty();
    std::vector<UnitaPrecedentiMandato> unita;
    QList<SaldoMandato> saldi;
    QByteArray ultimo;  // the mandate code of the last row as read
    while (q.next()) {
        // A movement of a causal that is not in the table takes no part.
        const CausaliInMemoria::Voce* causale = q.nullo(2) ? nullptr : causali.trova(q.byte(2));
        if (!causale) continue;
        const QByteArrayView codice = q.byte(0);
        if (perTassi) {
            if (unita.empty() || ConfrontaNocase(unita.back().codice, codice) != 0)
                unita.push_back({codice.toByteArray(), q.testo(0), q.testo(4), 0});
            if (causale->segno == '+') unita.back().quote += q.reale(1);
            else if (causale->segno == '-') unita.back().quote -= q.reale(1);
        }
        if (q.nullo(3)) continue;
        if (saldi.isEmpty() || codice != QByteArrayView(ultimo)) {
            const QString mandato = q.testo(0);
            if (saldi.isEmpty() || saldi.last().mandato.compare(mandato, Qt::CaseInsensitive) != 0)
                saldi.append({mandato, q.testo(3), 0, q.byte(5).trimmed() == kManTitolo.toLatin1()});
            ultimo = codice.toByteArray();
        }
        const QByteArrayView segno = QByteArrayView(causale->testoSegno).trimmed();
        const double quote = q.testuale(1) ? ValoreNumerico(q.testo(1)) : q.reale(1);
        if (segno == "+") saldi.last().quote += quote;
        else if (segno == "-") saldi.last().quote -= quote;
    }
    // A read cut short would give balances of part of the movements.
    r.db = q.esito();
    q.finish();
    if (!r.db.ok) {
        MemoriaUnitaPrecedenti::istanza().dimentica();
        r.passo = PassoSaldi::Lettura;
        return r;
    }
    if (perTassi) MemoriaUnitaPrecedenti::istanza().tieni(gCodCliente, inizio, std::move(unita));
    if (saldi.isEmpty()) return r;

    const QString tabella = TabellaTransitoriaInUso(&r.db);
    if (tabella.isEmpty()) {
        r.passo = PassoSaldi::Tabella;
        return r;
    }
    // Valued before any write: the look-ups may tidy the price table, which a write of the work
    // database alone must not do.
    for (const SaldoMandato& s : saldi) {
        RigaSaldo riga;
        r.db = valutaSaldo(s, inizio, dataCedole, riga);
        if (!r.db.ok) {
            r.passo = PassoSaldi::Lettura;
            return r;
        }
        r.righe.append(riga);
    }
    r.tabella = tabella;
    return r;
}

// The opening rows valued by saldiIniziali, inside the caller's transaction when there is one.
// The work table's rows are rebuilt by the next extraction: written as its copy is.
void scriviSaldi(EsitoSaldiTransitorio& r, int inizio)
{
    r.db = InTransazione(AmbitoTransazione::SoloLavoro, [&]() -> EsitoDb {
        EsitoDb e;
        qint32 codice = NuovoCodiceTransitorio(r.tabella, &e);
        if (!e) return e;
        // Each row takes the highest code plus 1, as a new look-up would give it: the codes run on
        // from the first, past the largest real one only through a look-up after each row.
        std::vector<QVariantList> righe;
        for (const RigaSaldo& riga : r.righe) {
            righe.push_back(valoriSaldo(codice, riga, inizio));
            if (codice > kCodiceMassimo) {
                e = gDbLavoro.InserisciRighe(sqlSaldi(r.tabella), int(CampiMovimenti().size()), righe);
                righe.clear();
                if (e) codice = NuovoCodiceTransitorio(r.tabella, &e);
                if (!e) return e;
            } else {
                ++codice;
            }
        }
        return gDbLavoro.InserisciRighe(sqlSaldi(r.tabella), int(CampiMovimenti().size()), righe);
    });
    if (!r.db.ok) r.passo = PassoSaldi::Scrittura;
}

// The message of a failed step; 1, or 0 when it was done.
int mostraSaldi(const EsitoSaldiTransitorio& r)
{
    switch (r.passo) {
    case PassoSaldi::Fatto:
        return 0;
    case PassoSaldi::Tabella:
        MsgBox(QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n") + QString::number(r.db.numero) +
                   QStringLiteral(": ") + r.db.errore,
               MbPulsanti::Ok, MbIcona::Esclamazione, QString());
        return 1;
    case PassoSaldi::Lettura:
    case PassoSaldi::Scrittura:
        erroreSaldi(r.db);
        return 1;
    }
    return 1;
}

} // namespace

const std::vector<UnitaPrecedentiMandato>* UnitaPrecedentiInMemoria(qint32 cliente, int giorno)
{
    return MemoriaUnitaPrecedenti::istanza().cerca(cliente, giorno);
}

int GeneraTransitorio(bool svuotaPrima, bool congiunto, int da, int a, int tipoElenco)
{
    const QString tabella = TabellaTransitoria(gTabTransitorio);
    QCoreApplication::processEvents();
    // The copy is the work database's own: another extraction makes it again.
    const EsitoDb r = tabella.isEmpty() ? erroreTabella(gTabTransitorio)
                                        : InTransazione(AmbitoTransazione::SoloLavoro, [&]() -> EsitoDb {
                                              return copiaTransitorio(tabella, svuotaPrima, congiunto, da, a, tipoElenco);
                                          });
    if (r.ok) return 0;
    erroreCopia();
    return 1;
}

int InserisciSaldiIniziali(bool congiunto, int inizio, int dataCedole, int tipoElenco)
{
    EsitoSaldiTransitorio r = saldiIniziali(congiunto, inizio, dataCedole, tipoElenco);
    if (r.passo == PassoSaldi::Fatto && !r.righe.isEmpty()) scriviSaldi(r, inizio);
    return mostraSaldi(r);
}

namespace {
// GeneraTransitorioConSaldi's two steps; its failure told in its box when mostra.
EsitoDb copiaConSaldi(bool congiunto, int da, int a, bool conSaldi, int dataCedole, int tipoElenco, bool mostra)
{
    const QString tabella = TabellaTransitoria(gTabTransitorio);
    QCoreApplication::processEvents();
    if (tabella.isEmpty()) {
        if (mostra) erroreCopia();
        return erroreTabella(gTabTransitorio);
    }
    EsitoSaldiTransitorio saldi;
    // The opening balances come from the stored movements, read and valued before the write.
    if (conSaldi) {
        saldi = saldiIniziali(congiunto, da, dataCedole, tipoElenco);
        if (saldi.passo != PassoSaldi::Fatto) {
            if (mostra) mostraSaldi(saldi);
            return saldi.db;
        }
    }
    // One transaction, the messages after it has ended: no box holds the files' lock.
    const EsitoDb r = InTransazione(AmbitoTransazione::SoloLavoro, [&]() -> EsitoDb {
        const EsitoDb e = copiaTransitorio(tabella, true, congiunto, da, a, tipoElenco);
        if (!e) return e;
        if (saldi.righe.isEmpty()) return {};
        scriviSaldi(saldi, da);
        return saldi.db;
    });
    if (saldi.passo != PassoSaldi::Fatto) {
        if (mostra) mostraSaldi(saldi);
        return saldi.db;
    }
    if (!r.ok && mostra) erroreCopia();  // the copy, its begin or the commit
    return r;
}
} // namespace

int GeneraTransitorioConSaldi(bool congiunto, int da, int a, bool conSaldi, int dataCedole, int tipoElenco)
{
    return copiaConSaldi(congiunto, da, a, conSaldi, dataCedole, tipoElenco, true).ok ? 0 : 1;
}

EsitoDb CopiaTransitorioConSaldi(bool congiunto, int da, int a, bool conSaldi, int dataCedole, int tipoElenco)
{
    return copiaConSaldi(congiunto, da, a, conSaldi, dataCedole, tipoElenco, false);
}

int GeneraTransitorioGruppo(const QVector<MembroTransitorioGruppo>& membri, bool congiunto, int da, int a,
                            int tipoElenco, const QString& copiaDa)
{
    const QString tabella = TabellaTransitoria(gTabTransitorio);
    const QString base = copiaDa.isEmpty() ? QString() : TabellaTransitoria(copiaDa);
    if (!copiaDa.isEmpty() && base.isEmpty()) {
        erroreCopia();
        return 1;
    }
    QCoreApplication::processEvents();
    if (tabella.isEmpty()) {
        erroreCopia();
        return 1;
    }
    // Every member's opening rows are read and valued before the write begins.
    QVector<EsitoSaldiTransitorio> saldi(membri.size());
    for (qsizetype i = 0; i < membri.size(); ++i) {
        if (!membri.at(i).conSaldi) continue;
        gCodCliente = membri.at(i).cliente;
        saldi[i] = saldiIniziali(congiunto, da, a, tipoElenco);
        if (saldi[i].passo != PassoSaldi::Fatto) return mostraSaldi(saldi[i]);
    }
    // A mandate two members hold together gets one opening row, as its movements are copied once.
    QSet<QString> conApertura;
    for (EsitoSaldiTransitorio& r : saldi) {
        QList<RigaSaldo> proprie;
        for (const RigaSaldo& riga : r.righe) {
            const QString chiave = riga.mandato.toUpper();
            if (conApertura.contains(chiave)) continue;
            conApertura.insert(chiave);
            proprie.append(riga);
        }
        r.righe = proprie;
    }
    const qint32 squadraPrima = gCodClienteSquadra;
    gCodClienteSquadra = 0;
    qsizetype fallito = -1;
    const EsitoDb r = InTransazione(AmbitoTransazione::SoloLavoro, [&]() -> EsitoDb {
        EsitoDb e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.%1").arg(tabella));
        if (e && !base.isEmpty())
            e = gDbLavoro.Execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM main.%2").arg(tabella, base));
        for (qsizetype i = 0; e && i < membri.size(); ++i) {
            gCodCliente = membri.at(i).cliente;
            e = copiaTransitorio(tabella, false, congiunto, da, a, tipoElenco);
            if (e && !saldi.at(i).righe.isEmpty()) {
                scriviSaldi(saldi[i], da);
                e = saldi.at(i).db;
                if (!e) fallito = i;
            }
        }
        return e;
    });
    gCodClienteSquadra = squadraPrima;
    if (fallito >= 0) return mostraSaldi(saldi.at(fallito));
    if (!r.ok) {
        erroreCopia();  // a copy, the emptying, the begin or the commit
        return 1;
    }
    return 0;
}
