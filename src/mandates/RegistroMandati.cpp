/*
 * Shows the holders of mandates as fixed-width text lines, and creates holder and mandate rows.
 * LarghezzeRegistroMandati sets the column widths; the title, the row builder and the two
 * functions that read a code back out of a line must all be given the same widths, because fields
 * are found by position alone. On the writing side, RegistraIntestatario adds the holder and calls
 * CreaMandato within one transaction.
 */
#include "mandates/RegistroMandati.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"

#include <QSqlQuery>

#include <cmath>

namespace {

// The holder rows with the names of holder and real holder, the product and the expiry.
const QString kSqlRighe = QStringLiteral(
    "SELECT c.CoMandato, c.CoCliente, k.CliCodice, k.CliRagsoc, c.CoIntestato, r.CliRagsoc, m.ManProdotto,"
    " m.ManScadenza FROM dati.Cointestatari AS c"
    " LEFT JOIN dati.Clienti AS k ON k.CliCodice = c.CoCliente"
    " LEFT JOIN dati.Clienti AS r ON r.CliCodice = c.CoIntestato"
    " LEFT JOIN dati.Mandati AS m ON m.ManMandato = trim(c.CoMandato)");
const QString kSqlPerCliente = kSqlRighe + QStringLiteral(" WHERE c.CoCliente = ? ORDER BY c.CoMandato, c.CoCliente");
// The client is bound twice: a 0 makes the first test true and lets every holder through, any
// other value must match CoCliente.
const QString kSqlPerMandato =
    kSqlRighe + QStringLiteral(" WHERE c.CoMandato LIKE ? ESCAPE '\\' AND (? = 0 OR c.CoCliente = ?) ORDER "
                               "BY c.CoMandato, c.CoCliente");
// The inner query picks mandates with more than one holder row. RigheMandatiCointestati needs this
// order, since it joins neighbouring rows of the same mandate into one line.
const QString kSqlCointestati =
    QStringLiteral("SELECT c.CoMandato, c.CoCliente, k.CliCodice, k.CliRagsoc FROM dati.Cointestatari AS c"
                   " LEFT JOIN dati.Clienti AS k ON k.CliCodice = c.CoCliente"
                   " WHERE c.CoMandato IN (SELECT Cointestatari.CoMandato FROM dati.Cointestatari AS Cointestatari"
                   " GROUP BY Cointestatari.CoMandato HAVING (Count(Cointestatari.CoMandato)>1))"
                   " ORDER BY c.CoMandato, c.CoCliente");
const QString kSqlEsiste = QStringLiteral("SELECT 1 FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente = ?");
const QString kSqlPrimoIntestatario =
    QStringLiteral("SELECT CoCliente FROM dati.Cointestatari WHERE CoMandato = ? AND CoCliente >= 0 ORDER BY "
                   "CoCliente LIMIT 1");
const QString kSqlNuovoIntestatario =
    QStringLiteral("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)");
const QString kSqlEsisteMandato = QStringLiteral("SELECT 1 FROM dati.Mandati WHERE ManMandato = ?");
// Only the code is given. The other texts start as a blank and the numbers as 0, with type '0'
// (kManAltro); the blank ManPassWd is the value ManPassWdDaSalvare gives for an empty password.
const QString kSqlNuovoMandato =
    QStringLiteral("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManScadenza, "
                   "ManScadenzaImp, ManRata,"
                   " ManRataImp, ManPeriodo, ManTipoPeriodo, ManStato, ManISIN, ManEmissioneDat, "
                   "ManEmissioneImp, ManAcquistoDat,"
                   " ManAcquistoImp, ManCedola, ManCommissioni, ManTassazione, ManContraente, ManAssicurato, "
                   "ManNote, ManSito,"
                   " ManUId, ManPassWd, ManFrazionamento, ManPercorso, ManDAS)"
                   " VALUES (?, ' ', '00', '0', 0, 0, 0, 0, 0, 0, 0, ' ', 0, 0, 0, 0, 0, 0, 0,"
                   " ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ')");

// Pads or cuts to exactly n characters, so a long name cannot push the following columns out of
// place.
QString colonna(const QString& t, int n)
{
    return t.leftJustified(qMax(0, n), QLatin1Char(' '), true);
}

// A negative count gives an empty text, as when a column is narrower than its heading.
QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

// The name of a joined client: "???" when the row found none.
QString nome(const QSqlQuery& q, int codice, int ragsoc)
{
    // Tests the joined code and not the name, so a client that exists without a name is not shown
    // as unknown.
    if (q.value(codice).isNull()) return QStringLiteral("???");
    return TestoDaCampo(q.value(ragsoc)).trimmed();
}

// esito must not be null. A false result means either no row or a failed read, and the caller has
// to look at esito to tell them apart.
bool esiste(const QString& sql, const QVariantList& valori, EsitoDb* esito)
{
    QSqlQuery q = gDbOperativo.Query(sql, valori, esito);
    return esito->ok && q.next();
}

} // namespace

ColonneRegistroMandati LarghezzeRegistroMandati(int l)
{
    ColonneRegistroMandati c;
    c.mandato = l;
    const double meta = (64.0 - l) / 2;
    // For a mandate width of 14 the half is 25, giving 25 for the name and 24 for the real holder.
    // For 13 it is 25.5, which rounds to 26 and leaves 24. The three widths add up to 63 each
    // time.
    c.nome = int(std::nearbyint(meta)); // the default rounding mode: a half to the even
    c.reale = 63 - c.nome - l;
    return c;
}

QString TitoloRegistroMandati(const ColonneRegistroMandati& l)
{
    // Each heading and its blanks fill the column plus its separating space: MANDATO has 7
    // letters, and width - 6 blanks bring CODICE to position width + 1, where the row puts the
    // client code.
    return QStringLiteral("MANDATO") + blanks(l.mandato - 6) + QStringLiteral("CODICE ") +
           QStringLiteral("NOMINATIVO CLIENTE") + blanks(l.nome - 17) + QStringLiteral("REALE INTEST. (Marriage)") +
           blanks(l.reale - 23) + QStringLiteral("PROD  SCADENZA");
}

QString RigaRegistroMandati(const ColonneRegistroMandati& l, const QString& mandato, qint32 cliente,
                            const QString& nome, const QString& reale, const QString& prodotto, int scadenza)
{
    // Both forms are 8 characters wide, so a missing expiry keeps the line length.
    const QString sc = scadenza == 0 ? blanks(8) : DaDataOle(scadenza).toString(QStringLiteral("dd/MM/yy"));
    return colonna(mandato.trimmed(), l.mandato) + QLatin1Char(' ') +
           QString::number(cliente).rightJustified(6, QLatin1Char(' '), true) + QLatin1Char(' ') +
           colonna(nome, l.nome) + QLatin1Char(' ') + colonna(reale, l.reale) + QLatin1Char(' ') +
           colonna(prodotto.trimmed(), 5) + QLatin1Char(' ') + colonna(sc, 8);
}

QString MandatoDaRigaRegistro(const ColonneRegistroMandati& l, const QString& riga)
{
    // A code longer than the column was cut when the line was built and comes back cut, so the
    // width must suit the longest code.
    return riga.left(l.mandato).trimmed();
}

qint32 ClienteDaRigaRegistro(const ColonneRegistroMandati& l, const QString& riga)
{
    double v = 0;
    // The code sits after the mandate column and one space: with width 14, at positions 15 to 20.
    // It must fit in six digits to be read back, and text that is not a number gives 0.
    return TestoNumerico(riga.mid(l.mandato + 1, 6).trimmed(), &v) ? qint32(v) : 0;
}

QStringList RigheRegistroMandati(const ColonneRegistroMandati& l, const QString& mandatoDato, qint32 cliente,
                                 EsitoDb* esito)
{
    QStringList righe;
    const QString mandato = mandatoDato.trimmed();
    EsitoDb e;
    // Without a mandate the client is matched exactly, so there 0 does not mean every client. With
    // one, the text is searched as a prefix.
    QSqlQuery q = mandato.isEmpty() ? gDbOperativo.Query(kSqlPerCliente, {cliente}, &e)
                                    : gDbOperativo.Query(kSqlPerMandato, {PrefissoLike(mandato), cliente, cliente}, &e);
    if (esito) *esito = e;
    while (e.ok && q.next()) {
        const qint32 reale = InteroDaValore(q.value(4));
        // The expiry is null when the holder row has no matching mandate; 0 then prints as blanks
        // and the holder is still listed.
        const int scadenza = q.value(7).isNull() ? 0 : InteroDaValore(q.value(7));
        righe << RigaRegistroMandati(
            l, TestoDaCampo(q.value(0)), q.value(1).toInt(), nome(q, 2, 3),
            reale > 0 ? (q.value(5).isNull() ? QStringLiteral("???") : TestoDaCampo(q.value(5)).trimmed()) : QString(),
            TestoDaCampo(q.value(6)), scadenza);
    }
    return righe;
}

QList<RigaMandatoCointestato> RigheMandatiCointestati(const ColonneRegistroMandati& l, EsitoDb* esito)
{
    QList<RigaMandatoCointestato> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlCointestati, {}, &e);
    if (esito) *esito = e;
    QString corrente;
    RigaMandatoCointestato riga;
    bool aperta = false;
    while (e.ok && q.next()) {
        const QString mandato = TestoDaCampo(q.value(0)).trimmed();
        // A change of mandate closes the line being built. Codes are compared trimmed and without
        // regard to case, so spellings that differ only in that share a line if they are
        // neighbours.
        if (aperta && mandato.compare(corrente, Qt::CaseInsensitive) != 0) {
            r << riga;
            aperta = false;
        }
        if (!aperta) {
            corrente = mandato;
            riga = RigaMandatoCointestato{colonna(mandato, l.mandato), 0};
            aperta = true;
        } else {
            riga.testo += QStringLiteral(";");
        }
        // Overwritten by each holder, so it ends as the client of the last row joined to the line.
        riga.ultimo = q.value(1).toInt();
        riga.testo += QLatin1Char(' ') + QString::number(riga.ultimo).rightJustified(6, QLatin1Char(' ')) +
                      QLatin1Char(' ') + nome(q, 2, 3).left(20);
    }
    // The last mandate has no following row to close it, so its line is added here.
    if (aperta) r << riga;
    return r;
}

bool EsisteIntestatario(const QString& mandato, qint32 cliente)
{
    // The read error is not passed on: a failed query answers false, the same as no such holder.
    EsitoDb e;
    return esiste(kSqlEsiste, {mandato.trimmed(), cliente}, &e);
}

bool AltroIntestatario(const QString& mandato, qint32 cliente)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(kSqlPrimoIntestatario, {mandato.trimmed()}, &e);
    return e.ok && q.next() && q.value(0).toInt() != cliente;
}

EsitoCreaMandato CreaMandato(const QString& mandatoDato)
{
    EsitoCreaMandato r;
    const QString mandato = mandatoDato.trimmed();
    // esiste fills r.esito before the second test reads it. An existing mandate returns with esito
    // ok and nothing written, a failed read with its error.
    if (esiste(kSqlEsisteMandato, {mandato}, &r.esito) || !r.esito.ok) return r;
    r.esito = gDbOperativo.Execute(kSqlNuovoMandato, {mandato});
    r.nuovo = r.esito.ok;
    return r;
}

EsitoCreaMandato RegistraIntestatario(const QString& mandatoDato, qint32 cliente)
{
    EsitoCreaMandato r;
    const QString mandato = mandatoDato.trimmed();
    r.esito = InTransazione([&]() -> EsitoDb {
        EsitoDb e;
        // A holder already present is no error: the insert is skipped and the mandate row is still
        // checked, so a holder row without its mandate gets one.
        if (!esiste(kSqlEsiste, {mandato, cliente}, &e)) {
            if (!e.ok) return e;
            e = gDbOperativo.Execute(kSqlNuovoIntestatario, {mandato, cliente});
            if (!e.ok) return e;
        }
        r = CreaMandato(mandato);
        return r.esito;
    });
    // CreaMandato may have set nuovo before the transaction failed as a whole; the mandate row was
    // then not kept, so the mark is taken back.
    if (!r.esito.ok) r.nuovo = false;
    return r;
}
