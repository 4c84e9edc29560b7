#include "personalisation/ElencoClientiControllo.h"

#include "app/Archivi.h"
#include "app/Stampe.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Transitorio.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kTipoElencoControllo = 4;
// Clients of the batch per transaction: a second copy of the program waits at most for one
// block (some hundred milliseconds) to save.
constexpr int kClientiPerBlocco = 20;

// The flags and the analysed mark of every row, for the counters.
const QString kSqlConta =
    QStringLiteral("SELECT CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck FROM main.CliCkPersCli ORDER BY CliCodice");

// The batch's clients in code order, read before the first analysis writes a row.
const QString kSqlClientiBatch = QStringLiteral("SELECT CliCodice, CliRagsoc FROM main.CliCkPersCli ORDER BY CliCodice");

// The grid's columns in order; the spacer has no field.
const char* const kCampiGriglia[kColonneElencoClienti] = {
    "CliCodice", "CliRagsoc", "CliIndirizzo", "CliCap", "CliProvincia", "CliLocalita", "CliOut4",
    "CliOut3", "CliOut2", "CliOut1", "CliOut0", "", "CliInvestito", "CliSaldo", "CliDifferenza",
    "CliDiffPerc", "CliPercPrfMin", "CliPercPrfMax", "CliCheck"};

// The sort field is one of the grid's fields (never a text from outside).
QString campoOrdine(const OrdineElencoClienti& o)
{
    for (const char* c : kCampiGriglia)
        if (*c && o.campo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return QLatin1String(c);
    return QStringLiteral("CliRagsoc");
}

QString clausolaOrdine(const OrdineElencoClienti& o)
{
    const QString verso = o.discendente ? QStringLiteral(" DESC") : QString();
    return QStringLiteral(" ORDER BY ") + campoOrdine(o) + verso + QStringLiteral(", CliCodice") + verso;
}

bool haLettera(const QVariant& v) { return !v.isNull() && v.toString() > QLatin1String(" "); }

} // namespace

bool SforamentoSpuntato(const FlagElencoClienti& flag, const SpunteControllo& spunte)
{
    for (int k = 0; k < kTipiSforamento; ++k)
        if (spunte[size_t(k)] && flag[size_t(k)] > QLatin1String(" ")) return true;
    return false;
}

QString CampoColonnaElencoClienti(int colonna)
{
    if (colonna < 0 || colonna >= kColonneElencoClienti) return QString();
    return QLatin1String(kCampiGriglia[colonna]);
}

const QStringList& TitoliElencoClienti()
{
    static const QStringList t{"CODICE", "NOMINATIVO", "INDIRIZZO", "CAP",        "PV",     "LOCALITA'", "G",
                               "M",      "S",          "G",         "M",          QString(), "INVESTITO", "SALDO",
                               "DIFFERENZA", "%",      "LOSE %",    "EARN %",     "X"};
    return t;
}

QString SqlElencoClienti(bool soloOltre, bool allocazioneSpuntata, const OrdineElencoClienti& ordine)
{
    QStringList campi;
    for (const char* c : kCampiGriglia) campi << (*c ? QLatin1String(c) : QStringLiteral("' ' AS Spazio"));
    QString sql = QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM main.CliCkPersCli");
    if (soloOltre) {
        sql += QStringLiteral(" WHERE CliOut0 > ' ' OR CliOut1 > ' ' OR CliOut2 > ' '");
        if (allocazioneSpuntata) sql += QStringLiteral(" OR CliOut3 > ' ' OR CliOut4 > ' '");
    }
    return sql + clausolaOrdine(ordine);
}

ConteggioElencoClienti ContaClientiOltreLimiti(const SpunteControllo& spunte)
{
    ConteggioElencoClienti c;
    QSqlQuery q = gDbLavoro.Query(kSqlConta, {}, &c.esito);
    if (!c.esito) return c;
    while (q.next()) {
        ++c.totale;
        FlagElencoClienti f;
        for (int k = 0; k < kTipiSforamento; ++k) f[size_t(k)] = haLettera(q.value(k)) ? q.value(k).toString() : QString();
        if (SforamentoSpuntato(f, spunte)) ++c.oltre;
        if (q.value(5).toString() == QLatin1String("C")) ++c.analizzati;
    }
    if (const EsitoDb f = Database::FineLettura(q); !f) {
        c.esito = f;
        c.totale = c.oltre = c.analizzati = 0;
    }
    return c;
}

bool SoloOltreVisibile(const ConteggioElencoClienti& c, bool primaVisibile)
{
    if (c.analizzati < c.totale) return false;
    if (c.oltre > 0) return true;
    return primaVisibile;
}

PosizioneElencoClienti PosizioneCliente(const SorgenteElencoClienti& elenco, qint32 cliente)
{
    PosizioneElencoClienti p;
    if (cliente == 0) return p;
    const int n = elenco.righe();
    for (int i = 0; i < n; ++i)
        if (elenco.riga(i).codice == cliente) return {i, i + 1};
    return {n, n + 1};
}

NavigazioneElencoClienti AggiornaNavigazione(int posizione, int righeMostrate, int righeTabella)
{
    NavigazioneElencoClienti n;
    n.spinPrimo = posizione != 1;
    n.spinUltimo = posizione != righeTabella;
    if (righeMostrate == 1) n.sbCli = n.spinPrimo = n.spinUltimo = false;
    return n;
}

int RigaDellaMossa(const SorgenteElencoClienti& elenco, MossaCliente mossa, int riga, bool clienteCorrente,
                   bool soloOltre, const SpunteControllo& spunte)
{
    const int n = elenco.righe();
    if (n <= 0) return -1;
    const int partenza = std::clamp(riga, 0, n);  // n: past the end
    int r = partenza;
    int verso = 1;
    switch (mossa) {
    case MossaCliente::Primo: r = 0; break;
    case MossaCliente::Ultimo: r = n - 1; verso = -1; break;
    case MossaCliente::Successivo:
        if (clienteCorrente) r = partenza + 1;
        if (r >= n) r = 0;
        break;
    case MossaCliente::Precedente:
        r = partenza - 1;
        if (r < 0) r = n - 1;
        verso = -1;
        break;
    case MossaCliente::Stesso: return partenza;
    }
    if (!soloOltre) return r;
    // One pass at most: a list where no row has a breach of a ticked kind stays where it was.
    for (int passi = 0; passi < n; ++passi) {
        if (SforamentoSpuntato(elenco.riga(r).flag, spunte)) return r;
        r = (r + verso + n) % n;
    }
    return partenza;
}

bool EstraiMovimentiControllo(bool marriage, int inizio, int fine)
{
    gTabTransitorio = QStringLiteral("MovCkPersCli");
    // No coupon date, as on the control and setting screens: the same opening units everywhere.
    return GeneraTransitorioConSaldi(marriage, inizio, fine, true, 0, kTipoElencoControllo) == 0;
}

EsitoAnalisiTuttiClienti AnalizzaTuttiClienti(StatoAnalisiPersonalizzazione& s, bool marriage, int inizio, int fine,
                                              const AvanzamentoAnalisiTutti& avanzamento)
{
    EsitoAnalisiTuttiClienti esito;
    struct Cliente {
        qint32 codice;
        QString nome;
    };
    std::vector<Cliente> clienti;
    {
        EsitoDb e;
        QSqlQuery q = gDbLavoro.Query(kSqlClientiBatch, {}, &e);
        if (!e) {
            esito.errore = e;
            return esito;
        }
        while (q.next()) clienti.push_back({q.value(0).toInt(), q.value(1).toString()});
        if (const EsitoDb f = Database::FineLettura(q); !f) {
            esito.errore = f;
            return esito;
        }
    }
    const bool batchPrima = s.analisiAutomatica;
    s.analisiAutomatica = true;
    s.saldoTotaleSegnalato = false;
    // The clients go in blocks, each one transaction whose clients' copies and analyses are its
    // savepoints: one synced commit a block instead of one a client. A client's failed step
    // undoes only that client's savepoint; a block whose commit fails loses its analyses, which
    // are told as failed.
    std::optional<Transazione> blocco;
    int analizzatiNelBlocco = 0, nelBlocco = 0;
    auto chiudiBlocco = [&]() {
        if (!blocco) return;
        const EsitoDb c = blocco->commit();
        blocco.reset();
        if (!c) {
            if (esito.errore) esito.errore = c;
            esito.falliti += analizzatiNelBlocco;
            esito.analizzati -= analizzatiNelBlocco;
        }
        analizzatiNelBlocco = nelBlocco = 0;
    };
    for (const Cliente& c : clienti) {
        if (avanzamento && !avanzamento(esito.clienti + 1, c.codice, c.nome)) {
            esito.annullata = true;
            break;
        }
        if (!blocco) {
            blocco.emplace(s.inMemorizzazione ? AmbitoTransazione::Tutto : AmbitoTransazione::SoloLavoro);
            if (!blocco->ok()) {
                esito.errore = blocco->esitoInizio();
                blocco.reset();
                break;
            }
        }
        ++esito.clienti;
        ++nelBlocco;
        gCodCliente = c.codice;
        s.cliente = c.codice;
        s.nomeCliente = c.nome;
        s.inizioPeriodo = inizio;
        s.finePeriodo = fine;
        // Without a box inside the block: the first reason is told once, after the run.
        gTabTransitorio = QStringLiteral("MovCkPersCli");
        const EsitoDb copia = CopiaTransitorioConSaldi(marriage, inizio, fine, true, 0, kTipoElencoControllo);
        if (!copia) {
            if (esito.errore) esito.errore = copia;
            ++esito.saltati;
        } else {
            AnalizzaControllo(s);
            if (s.fine == FineAnalisiPersonalizzazione::ErroreDatabase) {
                if (esito.errore) esito.errore = s.errore;
                ++esito.falliti;
            } else {
                ++esito.analizzati;
                ++analizzatiNelBlocco;
                if (s.fine == FineAnalisiPersonalizzazione::Interrotta) {
                    esito.interrotta = true;
                    break;
                }
            }
        }
        // The engine ended the block's transaction (a full disk, an I/O error): every client
        // after it would fail the same way, so the block and the run stop here.
        if (Workspace::predefinito().transazionePersa()) {
            esito.fermata = true;
            break;
        }
        if (nelBlocco == kClientiPerBlocco) chiudiBlocco();
    }
    chiudiBlocco();
    s.analisiAutomatica = batchPrima;
    s.inMemorizzazione = false;
    s.cliente = 0;
    gCodCliente = 0;
    return esito;
}

bool RiempiStampaElencoClienti(bool soloOltre, const SpunteControllo& spunte, const OrdineElencoClienti& ordine)
{
    QString sql = QStringLiteral(
        "INSERT INTO main.PrtCorpo (CNumero1, CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8,"
        " CCampo10, CCampo11, CNumero2, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7, CCampo9)"
        " SELECT CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliProvincia, CliLocalita, CliOut2, CliOut1, CliOut0,"
        " CliOut3, CliOut4, CliInvestito, CliSaldo, CliDifferenza, CliDiffPerc, CliPercPrfMin, CliPercPrfMax, CliCheck"
        " FROM main.CliCkPersCli");
    if (soloOltre) {
        QStringList condizioni;
        for (int k = 0; k < kTipiSforamento; ++k)
            if (spunte[size_t(k)]) condizioni << QStringLiteral("CliOut%1 > ' '").arg(k);
        if (!condizioni.isEmpty()) sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" OR "));
    }
    sql += clausolaOrdine(ordine);
    return RiempiTabelleStampaDaSelect({QStringLiteral("PrtCorpo")}, {sql});
}

