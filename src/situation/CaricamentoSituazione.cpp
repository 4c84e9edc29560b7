/*
 * Loads what the client situation screen needs before its figures are worked out, and starts the
 * personalisation program for a client. The options come from two ini files and go both into the
 * screen's state and into the program's globals. The export rows start from a built-in plan, which
 * the database tables replace once they have been read whole; missing tables or categories are
 * then stored in one transaction. The product list is indexed by row number, while the categories
 * are a dense list with a separate first row, and users of the state rely on that difference.
 */
#include "situation/CaricamentoSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "personalisation/Obiettivi.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/Programmi.h"
#include "situation/Situazione.h"
#include "situation/ValutazioneSituazione.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");

// The export rows of the products, in row order (rows 0 and below are no export row).
const QString kSqlRigheProdotti =
    QStringLiteral("SELECT Riga, Codice FROM dati.TabProdExpo WHERE Riga > 0 ORDER BY Riga");
// The code is bound before the row, the reverse of the pairs in the default plan; column 26 is the
// same for each default product.
const QString kSqlAggiungiProdotto =
    QStringLiteral("INSERT INTO dati.TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, 26)");
// The category rows in row order.
const QString kSqlRigheCategorie = QStringLiteral("SELECT Codice, Riga FROM dati.TabCategExpo ORDER BY Riga");
// The categories of an asset class above "0" (compared as text, as the classes are kept).
const QString kSqlCategorieAttive =
    QStringLiteral("SELECT Codice FROM dati.TabCategorie WHERE BuoniCattivi > '0' ORDER BY Codice");
const QString kSqlAggiungiCategoria = QStringLiteral("INSERT INTO dati.TabCategExpo (Codice, Riga) VALUES (?, ?)");

// The clients (other than nobody) holding a mandate of the client that has more than one
// holder row, each once, in name order.
const QString kSqlCongiunti = QStringLiteral(
    "SELECT DISTINCT Cointestatari.CoCliente, Clienti.CliRagsoc FROM dati.Cointestatari AS Cointestatari"
    " INNER JOIN dati.Clienti AS Clienti ON Clienti.CliCodice = Cointestatari.CoCliente"
    " WHERE Cointestatari.CoMandato IN (SELECT c.CoMandato FROM dati.Cointestatari AS c WHERE c.CoCliente = ?"
    " AND (SELECT COUNT(*) FROM dati.Cointestatari AS n WHERE n.CoMandato = c.CoMandato) > 1)"
    " ORDER BY Clienti.CliRagsoc, Cointestatari.CoCliente");

// A value of "0" is off and a non-zero number is on, which matches what ScriviOpzioneSituazione
// stores.
bool opzione(const QString& chiave)
{
    return ValoreNumerico(LeggiIni(gIniProgramma, kParametri, chiave)) != 0;
}

} // namespace

// Where a setting lives both in the state and in a global, one is assigned from the other here, so
// the two agree on return. Code that changes one of them later has to change its twin as well.
void LeggiImpostazioniSituazione(StatoSituazione& s)
{
    s.buoniCattiviAttivo =
        LeggiIni(gIniComune, kParametri, QStringLiteral("BuoniCattivi")).trimmed().toUpper() == QLatin1String("S");
    s.chiusi = opzione(kChiaveChiusiSituazione);
    gAncheChiusi = s.chiusi;
    s.congiunto = opzione(kChiaveMarriageSituazione);
    LeggiListeCausaliSituazione(s);
    s.rendimentoMedioDaCalcolare = false;

    const QString nettoLordo = LeggiIni(gIniProgramma, kParametri, QStringLiteral("NettoLordo")).trimmed();
    // Just the first letter counts and an empty setting means net. "netto" gives "N" and so net
    // figures; a first letter other than N gives gross ones.
    gNettoLordo = nettoLordo.isEmpty() ? QStringLiteral("N") : nettoLordo.left(1).toUpper();
    gLordo = gNettoLordo != QLatin1String("N");
    s.lordo = gLordo;

    s.valorePesoIEoGen = int(ValoreNumerico(LeggiIni(gIniComune, kParametri, QStringLiteral("PesoIEoGen"))));
    s.esportaSaldiAttivo = LeggiIni(gIniProgramma, kParametri, QStringLiteral("EspSaldi")).toUpper();
}

void ScriviOpzioneSituazione(const QString& chiave, bool valore)
{
    ScriviIni(gIniProgramma, kParametri, chiave, valore ? QStringLiteral("1") : QStringLiteral("0"));
}

// The list is built at the first call and the reference stays valid until the program ends. Row
// numbers have gaps (16, 17, 23 and others), which stay blank lines in the export. A row added
// here must not exceed kRigheProdottiExpo, since CaricaRigheEsportazione uses it as an index
// without a check.
const std::vector<std::pair<int, QString>>& RigheProdottiExpoPredefinite()
{
    static const std::vector<std::pair<int, QString>> righe = [] {
        const std::pair<int, const char*> t[] = {
            {8, "0084"},  {9, "0083"},  {10, "0082"}, {11, "0072"}, {12, "0073"}, {13, "0071"}, {14, "0079"},
            {15, "0074"}, {18, "0067"}, {19, "0069"}, {20, "0068"}, {21, "0034"}, {22, "0078"}, {25, "0064"},
            {26, "0035"}, {29, "0037"}, {30, "0066"}, {31, "0077"}, {33, "0033"}, {34, "0076"}, {36, "0063"},
            {37, "0087"}, {38, "0085"}, {40, "0038"}, {41, "0039"}, {42, "0086"}, {43, "0036"}, {45, "0032"},
            {46, "0031"}, {47, "0029"}, {48, "0030"}, {50, "0040"}, {51, "0041"}, {52, "0042"}, {53, "0043"},
        };
        std::vector<std::pair<int, QString>> r;
        for (const auto& [riga, codice] : t) r.emplace_back(riga, QString::fromLatin1(codice));
        return r;
    }();
    return righe;
}

bool CaricaRigheEsportazione(StatoSituazione& s)
{
    // There are 56 slots, 0 to 55, with slot 0 unused, so that a row number is its own index.
    QStringList prodotti;
    for (int i = 0; i <= kRigheProdottiExpo; ++i) prodotti << QString();
    for (const auto& [riga, codice] : RigheProdottiExpoPredefinite()) prodotti[riga] = codice;
    s.righeProdottiExpo = prodotti;
    s.righeCategorieExpo.clear();
    s.primaRigaCategorie = 0;
    // The amounts have one slot for each default row. A table with rows above 55 makes the product
    // list longer than these vectors, so a reader must compare the index with their size.
    const size_t n = size_t(s.righeProdottiExpo.size());
    s.espImportiLista2.assign(n, 0.0);
    s.espImportiLista3.assign(n, 0.0);
    s.espImportiPeriodici.assign(n, 0.0);

    // Everything is read first; a failed read (a look-up for the table included: it is no
    // missing table) writes nothing and leaves the defaults.
    EsitoDb e;
    const int tabelle = gDbOperativo.EsisteTabella(QStringLiteral("TabProdExpo"), &e) ? 1 : 0;
    if (!e) return false;
    if (tabelle > 0) {
        QSqlQuery q = gDbOperativo.Query(kSqlRigheProdotti, {}, &e);
        if (!e) return false;
        // The table replaces the default plan and is not merged with it: a row it lacks stays
        // blank even where the plan has a product. The list grows to the highest row, so a row 60
        // gives 61 slots.
        QStringList dallaTabella;
        for (int i = 0; i <= kRigheProdottiExpo; ++i) dallaTabella << QString();
        while (q.next()) {
            const int riga = q.value(0).toInt();
            while (dallaTabella.size() <= riga) dallaTabella << QString();
            dallaTabella[riga] = q.value(1).toString();
        }
        // Half a table is no row list.
        if (!(e = Database::FineLettura(q))) return false;
        prodotti = dallaTabella;
    }
    QStringList categorie;
    int primaRiga = 0;
    if (tabelle > 0) {
        QSqlQuery c = gDbOperativo.Query(kSqlRigheCategorie, {}, &e);
        if (!e) return false;
        while (c.next()) {
            // Just the first record's row is kept, and the codes follow each other without gaps:
            // records at rows 401 and 405 become list positions 0 and 1.
            if (categorie.isEmpty()) primaRiga = c.value(1).toInt();
            categorie << c.value(0).toString();
        }
        if (!(e = Database::FineLettura(c))) return false;
    }
    // When TabProdExpo is missing, TabCategExpo is not read either, so the categories count as new
    // and both fills share the transaction below.
    const bool nuoveCategorie = categorie.isEmpty();
    if (nuoveCategorie) {
        QSqlQuery a = gDbOperativo.Query(kSqlCategorieAttive, {}, &e);
        if (!e) return false;
        while (a.next()) categorie << a.value(0).toString();
        if (!(e = Database::FineLettura(a))) return false;
        primaRiga = kPrimaRigaCategorieExpo;
    }

    // The table with its default rows and the first category rows, together or not at all: a
    // table left empty would never get them.
    if (tabelle == 0 || nuoveCategorie) {
        // The first failed write stops both loops through w, and returning it lets the transaction
        // end as failed.
        e = InTransazione([&]() {
            EsitoDb w;
            if (tabelle == 0) {
                w = CreaTabellaProdExpo();
                for (auto it = RigheProdottiExpoPredefinite().begin(); w && it != RigheProdottiExpoPredefinite().end();
                     ++it)
                    w = gDbOperativo.Execute(kSqlAggiungiProdotto, {it->second, it->first});
            }
            // Rows are consecutive from 401, so the third category goes to 403. With no active
            // category nothing is inserted, and the next load finds the table empty and tries
            // again.
            for (int i = 0; w && nuoveCategorie && i < categorie.size(); ++i)
                w = gDbOperativo.Execute(kSqlAggiungiCategoria, {categorie[i], kPrimaRigaCategorieExpo + i});
            return w;
        });
    }
    // The screen works on what was read, stored or not.
    s.righeProdottiExpo = prodotti;
    s.righeCategorieExpo = categorie;
    s.primaRigaCategorie = primaRiga;
    // A false here means that just the storing failed and the lists are those read; the earlier
    // false returns leave the defaults and no categories.
    return e.ok;
}

// The client itself is among the holders listed, as the query does not leave it out. Code 42 named
// ALFA gives "    42 - ALFA". A code of zero or less gives an empty list without a query.
QStringList ClientiMandatiCongiunti(qint32 cliente)
{
    QStringList r;
    if (cliente <= 0) return r;
    QSqlQuery q = gDbOperativo.Query(kSqlCongiunti, {cliente});
    while (q.next())
        r << AllineaADestra(q.value(0).toInt(), 6) + QStringLiteral(" - ") + q.value(1).toString().trimmed();
    return r;
}

// Operator "OP", a client 42 with targets and a screen at 100, 200 give "OP|0|100|200|42".
QString ArgomentoPersonalizzazione(const QString& operatore, bool personalizzato, int left, int top, qint32 cliente)
{
    return operatore + (personalizzato ? QStringLiteral("|0|") : QStringLiteral("|4|")) + QString::number(left) +
           QLatin1Char('|') + QString::number(top) + QLatin1Char('|') + QString::number(cliente);
}

bool AvviaPersonalizzazioneCliente(qint32 cliente, int left, int top)
{
    // This program's own file, never a name looked up on the path.
    const QString programma = QCoreApplication::applicationFilePath();
    const QString argomento =
        ArgomentoPersonalizzazione(gOperatore, ClientePersonalizzato(cliente), left, top, cliente);
    // The whole argument travels as one list item, its fields parted by the bars. An empty program
    // path counts as a failed start and leads to the same message.
    if (!programma.isEmpty() && AvviaProgramma(programma, {argomento})) return true;
    MsgBox(QStringLiteral("Il programma delle PERSONALIZZAZIONI non esiste"), MbPulsanti::Ok);
    return false;
}
