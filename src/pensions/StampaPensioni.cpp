/*
 * Fills the print tables of the working database from the rows of MovimentiFinti.
 * RiempiStampaFondiPensione clears the tables, writes one header row and then, for each row read,
 * calls rigaPensione for the situation print or righeMovimenti for the detail print. All of this
 * happens in one transaction that is committed only at the end, so an early return leaves the
 * previous contents in place. The stage reached travels in fase, which MessaggioFaseStampaPensioni
 * turns into the text to show.
 */
#include "pensions/StampaPensioni.h"

#include "app/Schema.h"
#include "app/Archivi.h"
#include "app/Utilita.h"
#include "clients/Layout.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// These 32 columns are the ones kSqlPensione names and rigaPensione fills by position, so a new
// column has to be added in all three places.
QStringList colonnePensioni()
{
    QStringList c{CampoTesto("Mandato", 15), CampoTesto("DataIni", 8), CampoTesto("ProdottoCod", 10),
                  CampoTesto("ProdottoDes", 50), CampoTesto("Categoria", 10), CampoTesto("Gruppo", 2),
                  CampoTesto("Percorso", 20), CampoTesto("Frazionamento", 20), CampoTesto("Sito", 60),
                  CampoTesto("UserId", 26), CampoTesto("PassWd", 20), "Note TEXT COLLATE NOCASE"};
    for (const char* n : {"VersatoI", "VersatoS", "VersatoA", "Prelevato", "PlusMinus", "Saldo", "InvEff", "Quote"})
        c << QString::fromLatin1(n) + QStringLiteral(" DOUBLE");
    for (int i = 1; i <= 4; ++i) c << QStringLiteral("DescrRC%1 TEXT(10) COLLATE NOCASE").arg(i);
    for (int i = 1; i <= 4; ++i) c << QStringLiteral("Rendita%1 DOUBLE").arg(i);
    for (int i = 1; i <= 4; ++i) c << QStringLiteral("Capitale%1 DOUBLE").arg(i);
    return c;
}

const bool registrate = RegistraTabelle({{DbSchema::Lavoro, QStringLiteral("PrtPensioni"), colonnePensioni(), {}}});

// rigaPensione reads this list by index: 5 to 8 are the four gross-mode amounts, 9 to 12 the four
// net-mode ones and 13 to 16 the figures common to both modes. Inserting or moving a field here
// shifts those numbers.
const QString kSqlFinti = QStringLiteral(
    "SELECT FinMandato, FinProdottoCod, FinProdottoDes, FinCategoria, FinGruppo, FinVLordo, FinTLordP, FinTNettP,"
    " FinPLordo, FinVNetto, FinTLordN, FinTNettN, FinPNetto, FinRNetto, FinRlordo, FinEffett, FinQuote"
    " FROM main.MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato");

// The ten numbers are not grouped by kind: the withdrawals and the total value sit in TNumero3 and
// TNumero4, between the first payments and the subsequent ones. The value list in
// RiempiStampaFondiPensione follows this order.
const QString kSqlTesta = QStringLiteral(
    "INSERT INTO main.PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TNumero1, TNumero2, TNumero3, TNumero4,"
    " TNumero5, TNumero6, TNumero7, TNumero8, TNumero9, TNumero10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

const QString kSqlPensione = QStringLiteral(
    "INSERT INTO main.PrtPensioni (Mandato, DataIni, ProdottoCod, ProdottoDes, Categoria, Gruppo, Percorso,"
    " Frazionamento, Sito, UserId, PassWd, Note, VersatoI, VersatoS, VersatoA, Prelevato, PlusMinus, Saldo, InvEff,"
    " Quote, DescrRC1, DescrRC2, DescrRC3, DescrRC4, Rendita1, Rendita2, Rendita3, Rendita4, Capitale1, Capitale2,"
    " Capitale3, Capitale4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
    " ?, ?, ?, ?)");

const QString kSqlCorpo = QStringLiteral(
    "INSERT INTO main.PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CNumero1, CNumero2,"
    " CNumero3, CNumero4, CNumero5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The movements of one mandate in the working table, each once however many holders the
// mandate has (only mandates with a holder row), with its product, causal and plan; with a
// kind, only the causals of that type. The plan only names the movement's line: a mandate
// without one keeps its movements.
QString sqlMovimenti(const QString& tabella, bool conTipo)
{
    // A table name cannot be bound as a parameter, so it is put into the text. With conTipo a
    // second placeholder follows the mandate's, and the caller must then bind two values in that
    // order.
    return QStringLiteral(
               "SELECT T.MovCodice, T.MovMandato, P.Descrizione, T.MovData, C.Descrizione, TM.Descrizione, T.MovTipo,"
               " T.MovImporto, C.Segno, T.MovIndice, T.MovQuote, T.MovSpese, T.MovCommissioni FROM main.%1 AS T"
               " INNER JOIN dati.Mandati AS M ON T.MovMandato = M.ManMandato"
               " INNER JOIN dati.TabCausali AS C ON T.MovCausale = C.Codice"
               " INNER JOIN dati.TabProdotti AS P ON P.Codice = M.ManProdotto"
               " LEFT JOIN dati.TabModalita AS TM ON TM.Codice = M.ManPiano"
               " WHERE T.MovMandato = ? AND EXISTS (SELECT 1 FROM dati.Cointestatari AS CO WHERE CO.CoMandato = M.ManMandato)%2"
               " ORDER BY T.MovData, T.MovCodice")
        .arg(tabella, conTipo ? QStringLiteral(" AND C.Tipo = ?") : QString());
}

QString data(int giorno, const QString& formato)
{
    // A day number of zero or less gives a single blank, not an empty string.
    return giorno > 0 ? DaDataOle(giorno).toString(formato) : QStringLiteral(" ");
}

double base(double v) { return ImportoInValutaBase(v); }

// Writes one PrtPensioni row for the current MovimentiFinti row, joining its figures with the fund
// data and the start date of the mandate. Any failed read returns before the insert, and righe
// grows only after an insert that succeeded.
EsitoDb rigaPensione(const StatoPensioni& s, const QSqlQuery& q, int* righe)
{
    const QString mandato = TestoDaCampo(q.value(0)).trimmed();
    // One try: a failed read stops the print instead of printing blanks.
    const DatiFondoPensione d = LeggiDatiFondo(mandato, 1);
    if (!d.esito) return d.esito;
    EsitoDb e;
    const QString dataIni = DataInizioMandato(mandato, &e);
    if (!e) return e;
    const int primo = s.lordo ? 5 : 9;  // the four payment and withdrawal fields of the mode
    // The order of the values must match kSqlPensione. For PassWd only a mark or a blank is
    // written, depending on d.password, not the password's own text.
    QVariantList v{mandato,
                   dataIni,
                   TestoDaCampo(q.value(1)),
                   TestoDaCampo(q.value(2)),
                   TestoDaCampo(q.value(3)),
                   TestoDaCampo(q.value(4)),
                   d.percorso,
                   d.frazionamento,
                   d.sito,
                   d.userId,
                   d.password ? Mascherato(QStringLiteral("*")) : QStringLiteral(" "),
                   d.note};
    for (int k = 0; k < 4; ++k) v << base(NumeroDaCampo(q.value(primo + k)));
    // The last value, FinQuote, is a quantity and not an amount, so it skips the conversion to the
    // base currency.
    v << base(NumeroDaCampo(q.value(13))) << base(NumeroDaCampo(q.value(14))) << base(NumeroDaCampo(q.value(15)))
      << NumeroDaCampo(q.value(16));
    // The complete options, packed from the first slot.
    QStringList etichette;
    QList<double> rendite, capitali;
    // Slot k holds the annuity and slot k + 4 the capital of the same option, and both must be
    // positive. With annuities 100, 0, 50, 0 and capitals 2000, 3000, 900, 0, options 0 and 2 are
    // kept and land in the first two print slots; option 1 is dropped because its annuity is zero.
    for (int k = 0; k < 4; ++k) {
        const double r = d.importi[size_t(k)], c = d.importi[size_t(k + 4)];
        if (r > 0 && c > 0) {
            etichette << kOpzioniFondo[size_t(k)];
            rendite << base(r);
            capitali << base(c);
        }
    }
    // Slots without an option are bound as null, so the statement gets its 32 values however many
    // options are complete.
    for (int k = 0; k < 4; ++k) v << (k < etichette.size() ? QVariant(etichette[k]) : QVariant());
    for (int k = 0; k < 4; ++k) v << (k < rendite.size() ? QVariant(rendite[k]) : QVariant());
    for (int k = 0; k < 4; ++k) v << (k < capitali.size() ? QVariant(capitali[k]) : QVariant());
    e = gDbLavoro.Execute(kSqlPensione, v);
    if (e) ++*righe;
    return e;
}

// Copies the movements of one mandate from the working table to PrtCorpo, one row each. An empty
// filtro means every kind of movement; otherwise it is bound as the causal's type. A mandate
// without movements adds no row and is not an error.
EsitoDb righeMovimenti(const QString& tabella, const QString& mandato, const QString& filtro, int* righe)
{
    QVariantList chiave{mandato.trimmed()};
    if (!filtro.isEmpty()) chiave << filtro;
    EsitoDb e;
    QSqlQuery q = gDbLavoro.Query(sqlMovimenti(tabella, !filtro.isEmpty()), chiave, &e);
    if (!e) return e;
    while (q.next()) {
        // The causal's sign applies to the amount and the quantity but not to expenses and
        // commissions: 250 with 10 units under "-" is written as -250 and -10, with the charges
        // unchanged.
        const double segno = TestoDaCampo(q.value(8)).trimmed() == QLatin1String("-") ? -1 : 1;
        e = gDbLavoro.Execute(kSqlCorpo,
                              {AllineaADestra(TestoDaCampo(q.value(0)).trimmed(), 6), TestoDaCampo(q.value(1)),
                               TestoDaCampo(q.value(2)), data(InteroDaValore(q.value(3)), QStringLiteral("dd/MM/yy")),
                               TestoDaCampo(q.value(4)), TestoDaCampo(q.value(5)), TestoDaCampo(q.value(6)),
                               segno * NumeroDaCampo(q.value(7)), NumeroDaCampo(q.value(9)),
                               segno * NumeroDaCampo(q.value(10)), NumeroDaCampo(q.value(11)),
                               NumeroDaCampo(q.value(12))});
        if (!e) return e;
        ++*righe;
    }
    // The loop also ends when a read fails, so the outcome is taken from the query and not assumed
    // good.
    return Database::FineLettura(q);
}

} // namespace

QString FiltroTipoMovimento(const QString& voce)
{
    // A blank choice or "GLOBALE" in any case gives the empty text that righeMovimenti takes as no
    // filter. Any other choice is reduced to its first letter in capitals, so " versamenti" gives
    // "V".
    const QString t = voce.trimmed();
    if (t.isEmpty() || t.compare(QStringLiteral("GLOBALE"), Qt::CaseInsensitive) == 0) return QString();
    return t.left(1).toUpper();
}

EsitoStampaPensioni RiempiStampaFondiPensione(const StatoPensioni& s, TipoStampaPensioni tipo, const QString& filtro,
                                              const TestaStampaPensioni& testa)
{
    EsitoStampaPensioni r;
    QString tabella;
    if (tipo == TipoStampaPensioni::Dettaglio) {
        // Only a working table of the program is read, never a name from elsewhere.
        tabella = TabellaTransitoria(s.tabella);
        if (tabella.isEmpty()) {
            r.fase = 3;
            r.esito = ErroreTabellaTransitoria(s.tabella);
            return r;
        }
    }
    Transazione t;
    if (!t.ok()) {
        r.fase = 1;
        r.esito = t.esitoInizio();
        return r;
    }
    // fase is set before each step, so whichever return is taken carries the number of the step
    // that failed.
    r.fase = 1;
    for (const char* nome : {"PrtTesta", "PrtCorpo", "PrtPensioni"}) {
        r.esito = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.") + QString::fromLatin1(nome));
        if (!r.esito) return r;
    }
    r.fase = 2;
    for (const char* nome : {"PrtTesta", "PrtCorpo", "PrtPensioni"}) {
        if (!gDbLavoro.EsisteTabella(QString::fromLatin1(nome))) {
            r.esito.ok = false;
            r.esito.errore = QString::fromLatin1(nome);
            return r;
        }
    }
    r.fase = 3;
    const TotaliSituazioneFondi& tt = testa.totali;
    r.esito = gDbLavoro.Execute(
        kSqlTesta, {testa.codiceCliente, testa.nomeCliente, data(s.dataInizio, QStringLiteral("dd/MM/yyyy")),
                    data(s.dataValutazione, QStringLiteral("dd/MM/yyyy")), s.lordo ? QStringLiteral("L") : QStringLiteral("N"),
                    base(tt.vLordo), base(tt.vNetto), base(tt.prelievi), base(s.totaleValore), base(tt.sLordo),
                    base(tt.sNetto), base(tt.aLordo), base(tt.aNetto), base(tt.investitoLordo), base(tt.investitoNetto)});
    if (!r.esito) return r;
    QSqlQuery q = gDbLavoro.Query(kSqlFinti, {}, &r.esito);
    if (!r.esito) return r;
    bool letta = false;
    // letta records that MovimentiFinti had a row, which is not the same as righe being above
    // zero: a detail print whose mandates have no matching movements still commits its header and
    // reports no rows.
    while (q.next()) {
        letta = true;
        r.esito = tipo == TipoStampaPensioni::Situazione
                      ? rigaPensione(s, q, &r.righe)
                      : righeMovimenti(tabella, TestoDaCampo(q.value(0)), filtro, &r.righe);
        if (!r.esito) return r;
    }
    r.esito = Database::FineLettura(q);
    if (!r.esito) return r;
    if (!letta) {
        // Nothing to print and nothing to say: the tables stay as they were.
        r.vuoto = true;
        r.fase = 0;
        return r;
    }
    // fase is still 3 here, so a failed commit is reported as an update error; it drops to 0 only
    // once the data is committed.
    r.esito = t.commit();
    if (r.esito) r.fase = 0;
    return r;
}

QString MessaggioFaseStampaPensioni(int fase)
{
    switch (fase) {
    case 1: return QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
    case 2: return QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
    // Every value other than 1 and 2 ends here, 0 included, so the caller has to rule out success
    // before asking for a message.
    default: return QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    }
}
