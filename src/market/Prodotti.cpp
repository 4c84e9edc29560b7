/*
 * Reads, saves, duplicates, lists and deletes the products of the register, with the split of a
 * product among categories and its row in the export table. Nearly all statements go through
 * gDbOperativo, while the order row in Indici is written through ScriviPrezzi so that the price
 * book drops what it held of that product. A duplicate is checked and given its export row first,
 * by reads alone, and only then are the register row, the split, the export row and the order row
 * written in one transaction. The readers return an empty result on failure, so a caller that must
 * tell "nothing there" from "not read" has to look at the EsitoDb, where one is offered.
 */
#include "market/Prodotti.h"

#include "app/Archivi.h"
#include "app/Utilita.h"
#include "market/LibroPrezzi.h"
#include "market/Valori.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// Goes by column name, so the order of the columns under SELECT * does not matter; a NULL column
// comes back as an empty string.
QString testoCampo(const QSqlQuery& q, const char* nome)
{
    return q.value(QLatin1String(nome)).toString();
}

// Rolls back and hands back the failure that caused it.
QStringList colonna(const QString& sql, EsitoDb* esito)
{
    // Collects the first column of each row as text. An empty list can mean no rows or a failed
    // statement: only esito tells which.
    QStringList r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, {}, &e);
    if (esito) *esito = e;
    if (!e) return r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

// The mandates of a product, as the sub-select of the deletion's statements.
const QString kMandatiDelProdotto = QStringLiteral("(SELECT ManMandato FROM dati.Mandati WHERE ManProdotto = ?)");

} // namespace

// An empty optional with a good esito means the code is not in the register; with a bad one,
// nothing is known. SalvaProdotto relies on that difference before it lets a duplicate take a
// code. NULL numbers are read as 0.
std::optional<Prodotto> LeggiProdotto(const QString& codice, EsitoDb* esito)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT * FROM dati.TabProdotti WHERE Codice = ?"), {codice}, &e);
    if (esito) *esito = e;
    if (!e || !q.next()) return std::nullopt;
    Prodotto p;
    p.Codice = testoCampo(q, "Codice");
    p.Descrizione = testoCampo(q, "Descrizione");
    p.Categoria = testoCampo(q, "Categoria");
    p.Gruppo = testoCampo(q, "Gruppo");
    p.Moneta = testoCampo(q, "Moneta");
    p.ISIN = testoCampo(q, "ISIN");
    p.Periodo = q.value("Periodo").toInt();
    p.TipoPeriodo = q.value("TipoPeriodo").toInt();
    p.AcqInvEff = q.value("AcqInvEff").toInt();
    p.BuoniCattivi = testoCampo(q, "BuoniCattivi");
    p.NoIndici = q.value("NoIndici").toInt();
    p.EmissioneDat = q.value("EmissioneDat").toInt();
    p.EmissioneImp = q.value("EmissioneImp").toDouble();
    p.AcquistoDat = q.value("AcquistoDat").toInt();
    p.AcquistoImp = q.value("AcquistoImp").toDouble();
    p.ScadenzaDat = q.value("ScadenzaDat").toInt();
    p.ScadenzaImp = q.value("ScadenzaImp").toDouble();
    p.Tasso = q.value("Tasso").toDouble();
    p.Tassazione = q.value("Tassazione").toDouble();
    p.Perc1 = q.value("Perc1").toDouble();
    p.Perc2 = q.value("Perc2").toDouble();
    p.PercSpese = q.value("PercSpese").toDouble();
    return p;
}

QString DescrizioneProdotto(const QString& codice)
{
    return gDbOperativo.Valore(QStringLiteral("SELECT Descrizione FROM dati.TabProdotti WHERE Codice = ?"), {codice}, QString())
        .toString();
}

// The number before "=" is the class, which TabCategorie keeps in its own BuoniCattivi column and
// ClasseCategoria reads. The list is built once, at the first call, and handed out by reference.
const QStringList& VociBuoniCattivi()
{
    static const QStringList v{
        QStringLiteral("0=DA ESCLUDERE"),       QStringLiteral("1=Redd.Fisso: Breve"),
        QStringLiteral("2=Redd.Fisso: Medio"),  QStringLiteral("3=Redd.Fisso: Lungo"),
        QStringLiteral("4=Redd.Var.: G.P.F."),  QStringLiteral("5=Redd.Var.: Azionario"),
        QStringLiteral("6=Redd.Var.: G.P.M."),  QStringLiteral("7=Polizze"),
        QStringLiteral("8=Fondi Pensione"),     QStringLiteral("9=Ripartito")};
    return v;
}

QStringList CodiciCategorie(EsitoDb* esito)
{
    return colonna(QStringLiteral("SELECT Codice FROM dati.TabCategorie ORDER BY Codice"), esito);
}

// Leaves out the categories of class 9, "Ripartito" in VociBuoniCattivi. Without the IFNULL a
// category with a NULL class would vanish too, since a comparison with NULL is never true in SQL.
QStringList CategorieRipartibili(EsitoDb* esito)
{
    return colonna(QStringLiteral("SELECT Codice FROM dati.TabCategorie WHERE IFNULL(BuoniCattivi, '') <> '9' ORDER BY Codice"),
                   esito);
}

// The IFNULL keeps a group without description in the list, as "A - ": in SQL, joining text to
// NULL makes the whole entry NULL. SalvaProdotto keeps only the first character of the group, so
// such an entry is stored as "A".
QStringList VociGruppi(EsitoDb* esito)
{
    return colonna(QStringLiteral("SELECT GrpCodice || ' - ' || IFNULL(GrpDescrizione, '') FROM dati.TabGruppi ORDER BY GrpCodice"),
                   esito);
}

// No value both when the category is unknown and when the read fails: the two cannot be told apart
// here.
std::optional<int> ClasseCategoria(const QString& categoria)
{
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT BuoniCattivi FROM dati.TabCategorie WHERE Codice = ?"),
                                     {categoria}, &e);
    if (!e || !q.next()) return std::nullopt;
    return InteroDaValore(q.value(0));
}

bool EsisteValuta(const QString& codice)
{
    return gDbOperativo.Valore(QStringLiteral("SELECT count(*) FROM dati.TabNazioni WHERE Codice = ?"), {codice}, 0).toInt() > 0;
}

// ---- Split -----------------------------------------------------------------------------------

QList<RigaRipartizione> RigheRipartizione(const QString& prodotto, EsitoDb* esito)
{
    QList<RigaRipartizione> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT MpCategoria, MpPercentuale FROM dati.TabMultiPartner WHERE MpProdotto = ? ORDER BY MpCategoria"),
        {prodotto}, &e);
    // The loop needs no test of its own: next() is false on a query that did not run, so a failure
    // gives an empty list and callers must look at esito.
    if (esito) *esito = e;
    while (q.next()) r.append({q.value(0).toString(), q.value(1).toDouble()});
    return r;
}

// The count tells a product without split from one whose shares add up to zero, because SUM over
// no rows still gives one row. Shares of 60 and 40 give 100, a single NULL share gives 0, no rows
// give no value. A failed read gives no value as well.
std::optional<double> TotaleRipartizione(const QString& prodotto)
{
    QSqlQuery q = gDbOperativo.Query(
        QStringLiteral("SELECT count(*), SUM(IFNULL(MpPercentuale, 0)) AS LTotale FROM dati.TabMultiPartner WHERE MpProdotto = ?"),
        {prodotto});
    if (!q.next() || q.value(0).toInt() == 0) return std::nullopt;
    return q.value(1).toDouble();
}

// Updates first and inserts only when no row matched, so saving the same product and category
// again changes the share instead of adding a second row. The two statements bind their values in
// different orders.
EsitoDb SalvaRigaRipartizione(const QString& prodotto, const QString& categoria, double percentuale)
{
    EsitoDb r = gDbOperativo.Execute(
        QStringLiteral("UPDATE dati.TabMultiPartner SET MpPercentuale = ? WHERE MpProdotto = ? AND MpCategoria = ?"),
        {percentuale, prodotto, categoria});
    if (!r || r.righe > 0) return r;
    return gDbOperativo.Execute(
        QStringLiteral("INSERT INTO dati.TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES (?, ?, ?)"),
        {prodotto, categoria, percentuale});
}

EsitoDb EliminaRigaRipartizione(const QString& prodotto, const QString& categoria)
{
    return gDbOperativo.Execute(QStringLiteral("DELETE FROM dati.TabMultiPartner WHERE MpProdotto = ? AND MpCategoria = ?"),
                                {prodotto, categoria});
}

// ---- Export rows -----------------------------------------------------------------------------

RigheExpo LeggiRigheExpo()
{
    RigheExpo r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(QStringLiteral("SELECT Riga, Codice FROM dati.TabProdExpo WHERE Riga > 0 ORDER BY Riga"), {},
                                     &e);
    if (!e) {
        // A data folder from before the export table has none: the duplicate goes on without
        // its export row. Any other failure stops the save.
        if (gDbOperativo.EsisteTabella(QStringLiteral("TabProdExpo"))) r.esito = e;
        return r;
    }
    r.aperta = true;
    while (q.next()) {
        const int riga = q.value(0).toInt();
        r.righe.append({riga, q.value(1).toString()});
        r.massima = std::max(r.massima, riga);
    }
    // next() is false both at the end of the rows and on an error midway, hence the check after
    // the loop. A list cut short would give too low a maximum and could miss a code already
    // present.
    r.esito = Database::FineLettura(q);
    return r;
}

// Gives the row where the code is to be added, 0 when no row is to be added (code too long or
// already listed), or -1 when the table has no room after its last row. Codes are compared trimmed
// and without regard to case.
int RigaExpoPerCodice(const RigheExpo& expo, const QString& codice)
{
    // The table keeps 4 characters: a longer code could only be stored cut, naming another product.
    if (codice.trimmed().size() > kLungCodiceExpo) return 0;
    for (const auto& [riga, c] : expo.righe)
        if (c.trimmed().compare(codice.trimmed(), Qt::CaseInsensitive) == 0) return 0;
    // Rows are added after the highest one and gaps are not filled. If the first row were 10 and
    // the last 50, a maximum of 7 would give 10, 23 would give 24, and 50 would give -1.
    const int riga = expo.massima <= kPrimaRigaExpo - 1 ? kPrimaRigaExpo : expo.massima + 1;
    return riga > kUltimaRigaExpo ? -1 : riga;
}

// ---- Save ------------------------------------------------------------------------------------

EsitoSalvataggioProdotto SalvaProdotto(const Prodotto& p, const QString& valutaBase, const QString& origine)
{
    // A non-empty origine makes the save a duplicate of that product. A refusal by rule goes in
    // rifiuto and a database failure in db; callers must look at both. All the refusals come
    // before the first write.
    EsitoSalvataggioProdotto esito;
    const bool duplicato = !origine.isEmpty();
    int rigaExpo = 0;
    if (duplicato) {
        if (p.Codice.trimmed().isEmpty()) {
            esito.rifiuto = QStringLiteral("INDICARE IL NUOVO CODICE");
            return esito;
        }
        // A failed look-up is no proof that the code is free: the save would overwrite it.
        EsitoDb letto;
        if (LeggiProdotto(p.Codice, &letto)) {
            esito.rifiuto = QStringLiteral("NUOVO CODICE GIA' ESISTENTE");
            return esito;
        }
        if (!letto) {
            esito.db = letto;
            return esito;
        }
        const RigheExpo expo = LeggiRigheExpo();
        if (!expo.esito) {
            esito.db = expo.esito;
            return esito;
        }
        // When the export table could not be opened because it is absent, rigaExpo stays 0 and the
        // export step below is skipped.
        if (expo.aperta) {
            rigaExpo = RigaExpoPerCodice(expo, p.Codice);
            if (rigaExpo < 0) {
                esito.rifiuto = QStringLiteral("NESSUNA RIGA LIBERA NELLA TABELLA DI ESPORTAZIONE (MASSIMO %1): "
                                               "PRODOTTO NON DUPLICATO")
                                    .arg(kUltimaRigaExpo);
                return esito;
            }
        }
    }

    // A blank currency becomes the base one, while a blank category or group is stored as a single
    // space, not as an empty string.
    const QString moneta = p.Moneta.trimmed().isEmpty() ? valutaBase : p.Moneta;
    const QString categoria = p.Categoria.trimmed().isEmpty() ? QStringLiteral(" ") : p.Categoria;
    const QString gruppo = p.Gruppo.trimmed().isEmpty() ? QStringLiteral(" ") : p.Gruppo.left(1);
    // One list serves both the UPDATE and the INSERT: Codice is last because it fills the WHERE of
    // the first and the last column of the second. A new field must take the same place in both
    // statements and here.
    const QVariantList valori{p.Descrizione, categoria, gruppo, moneta, p.ISIN, p.Periodo, p.TipoPeriodo, p.AcqInvEff,
                              p.BuoniCattivi, p.NoIndici, p.EmissioneDat, p.EmissioneImp, p.AcquistoDat, p.AcquistoImp,
                              p.ScadenzaDat, p.ScadenzaImp, p.Tasso, p.Tassazione, p.Perc1, p.Perc2, p.PercSpese, p.Codice};

    // Each step returns its failure at once, so that no later step runs after it and InTransazione
    // receives the result that counts.
    esito.db = InTransazione([&]() -> EsitoDb {
        EsitoDb r = gDbOperativo.Execute(
            QStringLiteral("UPDATE dati.TabProdotti SET Descrizione = ?, Categoria = ?, Gruppo = ?, Moneta = ?, ISIN = ?,"
                           " Periodo = ?, TipoPeriodo = ?, AcqInvEff = ?, BuoniCattivi = ?, NoIndici = ?, EmissioneDat = ?,"
                           " EmissioneImp = ?, AcquistoDat = ?, AcquistoImp = ?, ScadenzaDat = ?, ScadenzaImp = ?, Tasso = ?,"
                           " Tassazione = ?, Perc1 = ?, Perc2 = ?, PercSpese = ? WHERE Codice = ?"),
            valori);
        // No row matched means the code is new. A failed UPDATE must not lead to the INSERT, hence
        // the test of r first.
        if (r && r.righe == 0)
            r = gDbOperativo.Execute(
                QStringLiteral("INSERT INTO dati.TabProdotti (Descrizione, Categoria, Gruppo, Moneta, ISIN, Periodo, TipoPeriodo,"
                               " AcqInvEff, BuoniCattivi, NoIndici, EmissioneDat, EmissioneImp, AcquistoDat, AcquistoImp,"
                               " ScadenzaDat, ScadenzaImp, Tasso, Tassazione, Perc1, Perc2, PercSpese, Codice)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                valori);
        if (!r) return r;
        if (duplicato) {
            // The outcome of the read lands in r and is tested before copying: an unread split
            // looks just like an empty one, and the copy would silently lack its shares.
            const QList<RigaRipartizione> ripartizione = RigheRipartizione(origine, &r);
            if (!r) return r;
            for (const RigaRipartizione& riga : ripartizione) {
                r = SalvaRigaRipartizione(p.Codice, riga.categoria, riga.percentuale);
                if (!r) return r;
            }
            if (rigaExpo > 0) {
                // The row number is bound twice, as the value and in the check. If the row has
                // been taken since it was chosen, nothing is inserted and the existing row is left
                // as it is.
                r = gDbOperativo.Execute(
                    QStringLiteral("INSERT INTO dati.TabProdExpo (Riga, Codice, Colonna) SELECT ?, ?, 0"
                                   " WHERE NOT EXISTS (SELECT 1 FROM dati.TabProdExpo WHERE Riga = ?)"),
                    {rigaExpo, p.Codice, rigaExpo});
                if (!r) return r;
            }
        }
        // The order row: an existing one keeps the display position the price-index screen gave it.
        return ScriviPrezzi(ToccoPrezzi::Prodotti({p.Codice}),
            QStringLiteral("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) SELECT ?, ?, ?, ?, 0"
                           " WHERE NOT EXISTS (SELECT 1 FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?)"),
            {p.Codice, kDataRigaOrdine, kValoreRigaOrdine, valutaBase, p.Codice, kDataRigaOrdine});
    });
    return esito;
}

// ---- Delete ----------------------------------------------------------------------------------

EsitoDb EliminaProdotto(const QString& codice)
{
    // Children first, the mandates while their sub-select still finds them, the product last.
    const QString passi[] = {
        QStringLiteral("DELETE FROM dati.Movimenti WHERE MovMandato IN ") + kMandatiDelProdotto,
        QStringLiteral("DELETE FROM dati.Cointestatari WHERE CoMandato IN ") + kMandatiDelProdotto,
        QStringLiteral("DELETE FROM dati.MandatiPac WHERE PacMandato IN ") + kMandatiDelProdotto,
        QStringLiteral("DELETE FROM dati.Cedole WHERE CeMandato IN ") + kMandatiDelProdotto,
        QStringLiteral("DELETE FROM dati.Mandati WHERE ManProdotto = ?"),
        QStringLiteral("DELETE FROM dati.TabMultiPartner WHERE MpProdotto = ?"),
        QStringLiteral("DELETE FROM dati.TabProdotti WHERE Codice = ?"),
    };
    // Each statement has exactly one placeholder, filled with the product code, which is what lets
    // one loop run them all. A step added to the list must keep to that.
    return InTransazione([&]() {
        for (const QString& sql : passi)
            if (EsitoDb r = gDbOperativo.Execute(sql, {codice}); !r) return r;
        // Removes only the order row, the one dated kDataRigaOrdine; rows of the product at other
        // dates are not touched by this statement.
        return ScriviPrezzi(ToccoPrezzi::Prodotti({codice}),
                            QStringLiteral("DELETE FROM indici.Indici WHERE IndProdotto = ? AND IndData = ?"),
                            {codice, kDataRigaOrdine});
    });
}

// ---- List ------------------------------------------------------------------------------------

QList<RigaElencoProdotti> ElencoProdotti(const QString& testo, bool perCodice, int colonna, bool discendente, EsitoDb* esito)
{
    // Same order as the columns of the SELECT below, so colonna is the position of a result
    // column; the two lists must change together.
    static const char* const campi[] = {"p.Codice", "p.Descrizione", "p.Categoria", "c.Tipo",
                                        "p.Gruppo", "p.Moneta",      "p.BuoniCattivi", "c.Colore"};
    // Must come before campi is indexed: a number outside 0 to 7 sorts by code instead of reading
    // past the array.
    if (colonna < 0 || colonna > 7) colonna = 0;
    // A product whose category is blank or unknown is listed too, or it could never be reopened.
    QString sql = QStringLiteral(
        "SELECT p.Codice, p.Descrizione, p.Categoria, c.Tipo, p.Gruppo, p.Moneta, p.BuoniCattivi, c.Colore"
        " FROM dati.TabProdotti p LEFT JOIN dati.TabCategorie c ON c.Codice = p.Categoria");
    QVariantList valori;
    if (perCodice) {
        sql += QStringLiteral(" WHERE p.Codice LIKE ? ESCAPE '\\'");
        valori << PrefissoLike(testo);
    } else {
        // The upper bound is the text followed by "zzz": "Fon" searches from "Fon" to "Fonzzz".
        // For blank text the bound is plain "zzz", since keeping typed spaces in front of it would
        // put the bound before any description that starts with a letter.
        const QString u = testo.trimmed().isEmpty() ? QString() : testo;
        sql += QStringLiteral(" WHERE p.Descrizione BETWEEN ? AND ?");
        valori << testo << u + QStringLiteral("zzz");
    }
    // A column name cannot be bound as a value, so it is joined to the statement, but taken from
    // the fixed list and not from the caller's text. The code as second key gives products with
    // equal values a steady order.
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(campi[colonna]) +
           (discendente ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", p.Codice");
    QList<RigaElencoProdotti> r;
    EsitoDb e;
    QSqlQuery q = gDbOperativo.Query(sql, valori, &e);
    if (esito) *esito = e;
    if (!e) return r;
    // The values are taken by position, in the order of the SELECT. For a product without a
    // matching category, the type is an empty string.
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7)});
    return r;
}

// ---- Rules -----------------------------------------------------------------------------------

QString RegolaPeriodo(int periodo, int tipoPeriodo, const QString& voceTipo, bool* suCombo)
{
    // An empty result means the pair is accepted. Type 2 with period 0 asks how many, with
    // voceTipo completing the message; period 6 with type 0 asks for the type and sets suCombo,
    // the only case that does; 0 and 0 pass.
    if (suCombo) *suCombo = false;
    if (tipoPeriodo > 0 && periodo == 0) return QStringLiteral("Indicare quanti ") + voceTipo;
    if (tipoPeriodo <= 0 && periodo > 0) {
        if (suCombo) *suCombo = true;
        return QStringLiteral("Indicare il tipo periodo");
    }
    return QString();
}

// When perc2 is above zero the result is that percentage of perc1, otherwise perc1 itself: 2 and
// 50 give 1, 2 and 0 give 2. The sum is done in single precision, so even an unchanged perc1 comes
// back rounded to a float; working in double would alter the last digits.
double CompensoPromotore(double perc1, double perc2)
{
    const float p1 = float(perc1), p2 = float(perc2);
    return p2 > 0 ? double(p1 / 100.0f * p2) : double(p1);
}
