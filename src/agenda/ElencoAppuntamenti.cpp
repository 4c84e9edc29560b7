/*
 * Builds the planning list in the work table WprtAppunt and serves the screen, the CSV export and
 * the print from it. CostruisciElencoAppuntamenti empties the table and fills it through one
 * ScrittoreElenco in a fixed order: periodic visits, appointments, then paired clients, a step
 * that reads back the periodic rows and skips clients already listed. kCampi, campiCliente,
 * leggiCliente and scrivi agree by position, so a new field has to take the same place in all of
 * them. The export and the print append a ready-made SQL tail to their SELECT, which lets them
 * follow the filter and order of the screen.
 */
#include "agenda/ElencoAppuntamenti.h"

#include "agenda/Interventi.h"
#include "agenda/LetturaAgenda.h"
#include "app/Archivi.h"
#include "app/Schema.h"
#include "app/Utilita.h"
#include "platform/DataOle.h"
#include "platform/Report.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

// The fields of WprtAppunt and PrtAppunt, in table order.
const QStringList kCampi{
    QStringLiteral("PaPrg"),       QStringLiteral("PaCodice"),       QStringLiteral("PaRagsoc"),
    QStringLiteral("PaIndirizzo"), QStringLiteral("PaLocalita"),     QStringLiteral("PaCap"),
    QStringLiteral("PaProvincia"), QStringLiteral("PaTelefono"),     QStringLiteral("PaTelefono1"),
    QStringLiteral("PaTelefono2"), QStringLiteral("PaAbbinamento"),  QStringLiteral("PaUltimaVisita"),
    QStringLiteral("PaTipo"),      QStringLiteral("PaData"),         QStringLiteral("PaCauCod"),
    QStringLiteral("PaCauDescr"),  QStringLiteral("PaColore"),       QStringLiteral("PaOrigine"),
    QStringLiteral("PaStato"),     QStringLiteral("PaChiuso")};

// One definition for both tables, so that the print can copy rows from WprtAppunt to PrtAppunt
// with the same field list.
QStringList colonneTabella()
{
    return {QStringLiteral("PaPrg INTEGER"),        QStringLiteral("PaCodice INTEGER"),
            CampoTesto("PaRagsoc", 35),             CampoTesto("PaIndirizzo", 35),
            CampoTesto("PaLocalita", 35),           CampoTesto("PaCap", 5),
            CampoTesto("PaProvincia", 3),           CampoTesto("PaTelefono", 14),
            CampoTesto("PaTelefono1", 15),          CampoTesto("PaTelefono2", 15),
            QStringLiteral("PaAbbinamento INTEGER"), QStringLiteral("PaUltimaVisita INTEGER"),
            CampoTesto("PaTipo", 1),                QStringLiteral("PaData DOUBLE"),
            CampoTesto("PaCauCod", 5),              CampoTesto("PaCauDescr", 100),
            CampoTesto("PaColore", 12),             CampoTesto("PaOrigine", 1),
            CampoTesto("PaStato", 1),               CampoTesto("PaChiuso", 1)};
}

// The constant exists for its initialiser: the tables are registered while the program's static
// objects are set up, with no call needed from elsewhere.
const bool registrate = RegistraTabelle({
    {DbSchema::Lavoro, QStringLiteral("WprtAppunt"), colonneTabella(), {}},
    {DbSchema::Lavoro, QStringLiteral("PrtAppunt"), colonneTabella(), {}},
}, true);

// The position here is the column number used by the list's SELECT, the cell texts and the export.
// It differs from the order of kCampi (the place comes after the postcode, the origin second), so
// the two are matched by field name and not by index.
const DefColonnaAppuntamenti kColonne[kColonneAppuntamenti] = {
    {"PRG", "PaPrg", 794},           {"T", "PaOrigine", 423},           {"ABB.", "PaAbbinamento", 873},
    {"CODICE", "PaCodice", 1191},     {"NOMINATIVO", "PaRagsoc", 5292},  {"INDIRIZZO", "PaIndirizzo", 5292},
    {"CAP", "PaCap", 1058},           {"LOCALITA'", "PaLocalita", 5292}, {"PV", "PaProvincia", 609},
    {"TELEFONO", "PaTelefono", 2725}, {"TELEFONO 1", "PaTelefono1", 2725}, {"TELEFONO 2", "PaTelefono2", 2725},
    {"ULT.VIS.", "PaUltimaVisita", 1773}, {"DATA", "PaData", 1773},   {"C.CAUS.", "PaCauCod", 1296},
    {"MOTIVAZIONE", "PaCauDescr", 15875}, {"S", "PaStato", 423},     {"T", "PaTipo", 423},
    {"PaColore", "PaColore", 2725},   {"PaChiuso", "PaChiuso", 2725},
};

// The keys of the 18 orders; the direction applies to the first.
const char* const kOrdini[kOrdiniAppuntamenti] = {
    "PaPrg",
    "PaOrigine, PaAbbinamento, PaData, PaRagsoc",
    "PaAbbinamento, PaData, PaRagsoc",
    "PaCodice, PaData",
    "PaRagsoc, PaData",
    "PaIndirizzo, PaData",
    "PaCap, PaAbbinamento, PaData, PaRagsoc",
    "PaProvincia, PaAbbinamento, PaData, PaRagsoc",
    "PaLocalita, PaAbbinamento, PaData, PaRagsoc",
    "PaTelefono",
    "PaTelefono1",
    "PaTelefono2",
    "PaUltimaVisita, PaAbbinamento, PaData, PaLocalita",
    "PaData, PaAbbinamento, PaLocalita, PaRagsoc",
    "PaCauCod, PaAbbinamento, PaData, PaRagsoc",
    "PaCauDescr, PaAbbinamento, PaData, PaRagsoc",
    "PaStato, PaAbbinamento, PaData, PaOrigine, PaRagsoc",
    "PaTipo, PaAbbinamento, PaData, PaOrigine, PaRagsoc",
};

// The client fields every row copies, in this order, after the alias of Clienti.
QString campiCliente(const QString& a)
{
    QStringList c;
    for (const char* n : {"CliCodice", "CliRagsoc", "CliIndirizzo", "CliLocalita", "CliCap", "CliProvincia",
                          "CliTelefono", "CliTelefono1", "CliTelefono2", "CliAbbinamento", "CliUltimaVisita"})
        c << a + QLatin1Char('.') + QLatin1String(n);
    return c.join(QStringLiteral(", "));
}
// Must equal the number of names in campiCliente: it is the index of the first field a query adds
// after the client's own.
constexpr int kCampiCliente = 11;

struct ClienteRiga {
    qint32 codice = 0;
    QVariantList valori;  // PaCodice ... PaUltimaVisita as the row stores them
};

// Reads by position, so the query must start with campiCliente; further fields may follow.
ClienteRiga leggiCliente(const QSqlQuery& q)
{
    ClienteRiga c;
    c.codice = q.value(0).toInt();
    c.valori << c.codice << q.value(1).toString();
    // Address, place, postcode, province and telephones: a Null or blank field is one blank.
    for (int i = 2; i <= 8; ++i) c.valori << TestoDaCampo(q.value(i));
    // A Null pairing number or last visit is stored as 0, not as a blank.
    c.valori << q.value(9).toInt() << (q.value(10).isNull() ? 0 : q.value(10).toInt());
    return c;
}

// The client conditions of all mode, appended to a query on Clienti under the alias given.
void condizioniFiltro(const ParametriElencoAppuntamenti& p, const QString& a, QString& sql, QVariantList& valori)
{
    // The query must already have a WHERE, because conditions are added with AND, and values are
    // appended in the order of their placeholders. A client code stands alone: province and place
    // are then ignored.
    if (p.cliente > 0) {
        sql += QStringLiteral(" AND ") + a + QStringLiteral(".CliCodice = ?");
        valori << p.cliente;
        return;
    }
    const QString provincia = p.provincia.trimmed();
    if (!provincia.isEmpty()) {
        // "Begins with": % and _ typed in the box are plain characters.
        sql += QStringLiteral(" AND ") + a + QStringLiteral(".CliProvincia LIKE ? ESCAPE '\\'");
        valori << PrefissoLike(provincia);
    }
    const QString localita = p.localita.trimmed();
    if (!localita.isEmpty()) {
        // A short place is a prefix search done as a range: ROMA becomes BETWEEN 'ROMA' AND
        // 'ROMAzzz', which takes both ROMA and ROMANO. From 35 characters on, the text is compared
        // whole.
        if (localita.size() > 34) {
            sql += QStringLiteral(" AND ") + a + QStringLiteral(".CliLocalita = ?");
            valori << localita;
        } else {
            sql += QStringLiteral(" AND ") + a + QStringLiteral(".CliLocalita BETWEEN ? AND ?");
            valori << localita << localita + QStringLiteral("zzz");
        }
    }
}

struct Motivo {
    QString descrizione;
    QString colore;
};

// The writer of the rows of one build: the progressive number, the clients listed, the rows
// refused.
class ScrittoreElenco {
public:
    ScrittoreElenco() : m_q(Workspace::predefinito().preparata(sql())) {}

    bool scrivi(const ClienteRiga& c, const QString& tipo, const QVariant& data, const QString& codice,
                const QString& descrizione, const QString& colore, const QString& origine, const QString& stato,
                const QString& chiuso)
    {
        // The number is used up only when the insert succeeds: if row 6 is refused, the next
        // accepted row is 6 and the list has no gaps. The values make 20 in all, 1 + 11 + 8, in
        // the order of kCampi.
        QVariantList v{m_prg + 1};
        v << c.valori;
        v << tipo << data << codice << descrizione << colore << origine << stato << chiuso;
        LegaValori(m_q, v);
        // A refused row is counted and the build goes on; its client does not become listed, so
        // the pairing step may still add it.
        if (!m_q.exec()) {
            ++m_rifiutate;
            return false;
        }
        ++m_prg;
        m_clienti.insert(c.codice);
        return true;
    }
    int righe() const { return m_prg; }
    int rifiutate() const { return m_rifiutate; }
    bool elencato(qint32 cliente) const { return m_clienti.contains(cliente); }

private:
    static QString sql()
    {
        QStringList segnaposti;
        // One placeholder per name in kCampi, so the statement follows the field list by itself.
        for (int i = 0; i < kCampi.size(); ++i) segnaposti << QStringLiteral("?");
        return QStringLiteral("INSERT INTO main.WprtAppunt (") + kCampi.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + segnaposti.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Borrowed from the workspace, not owned: prepared once for the writer and run again for each
    // row.
    QSqlQuery& m_q;
    int m_prg = 0;
    int m_rifiutate = 0;
    QSet<qint32> m_clienti;
};

// One periodic-visit or paired row for the client, dated on the day given, with the reason and
// the state (" " or "C"). False when the database refused it.
bool InserisciRigaVisita(ScrittoreElenco& w, const QHash<QString, Motivo>& motivi, const ClienteRiga& c, int data,
                         const QString& codice, const QString& tipo, const QString& stato)
{
    QString descrizione = QStringLiteral(" ");
    QString colore = QStringLiteral(" ");
    // Normalised in the same way as the keys of catalogo; a difference between the two would make
    // known reasons look unknown.
    const QString chiave = codice.trimmed().toUpper();
    if (!chiave.isEmpty()) {
        const auto m = motivi.constFind(chiave);
        if (m == motivi.constEnd()) {
            // A code missing from the catalogue stays visible as asterisks with a blank colour,
            // whereas a blank code has a blank description.
            descrizione = QStringLiteral("*******");
        } else {
            descrizione = m->descrizione;
            colore = m->colore;
        }
    }
    // The tipo received here ends up in PaOrigine, while PaTipo stays blank. The state fills both
    // PaStato and PaChiuso, so a "C" row is also one that the list's closed-row filter hides.
    return w.scrivi(c, QStringLiteral(" "), double(data), codice.isEmpty() ? QStringLiteral(" ") : codice,
                    descrizione, colore, tipo, stato, stato);
}

// The intervention catalogue by code (upper case), with each colour as decimal text.
QHash<QString, Motivo> catalogo(EsitoDb* esito)
{
    // When two codes differ only in case or outer blanks, the one read last wins, since insert
    // replaces the earlier entry. A Null colour becomes "0".
    QHash<QString, Motivo> m;
    QSqlQuery q = gDbVisite.Query(
        QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM visite.TabAzioni"), {}, esito);
    while (q.next())
        m.insert(q.value(0).toString().trimmed().toUpper(),
                 {q.value(1).toString(), QString::number(q.value(2).isNull() ? 0 : q.value(2).toLongLong())});
    return m;
}

int anno(int data) { return data > 0 ? DaDataOle(data).year() : 0; }

// Step 5: the periodic visits of the months chosen.
void periodiche(const ParametriElencoAppuntamenti& p, int dal, int al, const QHash<QString, Motivo>& motivi,
                ScrittoreElenco& w, EsitoDb& esito)
{
    // Two-digit years, the form in which a save marks a template. A period from November 2024 to
    // February 2025 gives 24 and 25, and a template marked with either one is shown as done.
    const int anniDefiniti[2] = {anno(dal) % 100, anno(al) % 100};
    // The month's live templates of one client, in the order of the primary key.
    QSqlQuery& modelli = Workspace::predefinito().preparata(QStringLiteral(
        "SELECT ApAzione, ApAnno FROM visite.Appuntamenti WHERE ApCliente = ? AND ApData BETWEEN ? AND ? "
        "AND ApDelete < 'S' ORDER BY ApData, ApAzione"));
    for (int m = 1; m <= 12 && esito.ok; ++m) {
        if (!p.mesi[size_t(m)]) continue;
        // CliVisite is read as one letter per month: for March, substr takes the third character,
        // and "s" counts as "S". Clients without the letter are left out even if they have
        // templates.
        QString sql = QStringLiteral("SELECT ") + campiCliente(QStringLiteral("c")) +
                      QStringLiteral(" FROM dati.Clienti c WHERE substr(c.CliVisite, ?, 1) = 'S' COLLATE NOCASE");
        QVariantList valori{m};
        condizioniFiltro(p, QStringLiteral("c"), sql, valori);
        sql += QStringLiteral(" ORDER BY c.CliCodice");
        QSqlQuery clienti = gDbOperativo.Query(sql, valori, &esito);
        const int primo = DataModelloMese(m);
        // The templates of a month lie between its first day and the day before the next month's
        // first. December has no next month here, so its first day plus 30 gives the 31st.
        const int ultimo = m < 12 ? DataModelloMese(m + 1) - 1 : DataModelloMese(12) + 30;
        const int data = DataRigaVisita(m, p.da, p.a);
        while (esito.ok && clienti.next()) {
            const ClienteRiga c = leggiCliente(clienti);
            struct Modello {
                QString azione;
                int anno;
            };
            // The templates are copied out and the statement is finished before any row is
            // written, because the same prepared statement is bound again for the next client.
            QList<Modello> elenco;
            if (EseguiLetturaAgenda(modelli, {c.codice, primo, ultimo}, &esito))
                while (modelli.next()) elenco.append({modelli.value(0).toString(), modelli.value(1).toInt()});
            modelli.finish();
            if (!esito.ok) break;
            // A client due in the month without a template still gets one open row, with a blank
            // reason.
            if (elenco.isEmpty()) {
                InserisciRigaVisita(w, motivi, c, data, QStringLiteral(" "), kRigaPeriodica, QStringLiteral(" "));
                continue;
            }
            for (const Modello& t : elenco) {
                const bool definito = t.anno == anniDefiniti[0] || t.anno == anniDefiniti[1];
                InserisciRigaVisita(w, motivi, c, data, t.azione, kRigaPeriodica,
                                    definito ? QStringLiteral("C") : QStringLiteral(" "));
            }
        }
    }
}

// Step 6: the appointments of the period, with their state and client.
void appuntamenti(const ParametriElencoAppuntamenti& p, int dal, int al, ScrittoreElenco& w, EsitoDb& esito)
{
    // The joins are inner: an appointment whose state code is not in tabStatiApp, or whose client
    // is not in Clienti, gives no row.
    QString sql = QStringLiteral("SELECT ") + campiCliente(QStringLiteral("c")) +
                  QStringLiteral(", a.ApData, a.ApAzione, a.ApNote, a.ApStato, s.Tipo FROM visite.Appuntamenti a "
                                 "JOIN dati.tabStatiApp s ON a.ApStato = s.Codice "
                                 "JOIN dati.Clienti c ON a.ApCliente = c.CliCodice "
                                 "WHERE a.ApData >= ? AND a.ApData <= ? AND a.ApDelete < 'S'");
    // The time is the fraction of the day, so the last day is stretched by 0.99: with al = 45000,
    // an appointment at 18:00 is 45000.75 and is still taken.
    QVariantList valori{double(dal), double(al) + 0.99};
    // IFNULL keeps states with a Null type, which a bare comparison with 'C' would drop.
    if (!p.ancheDefiniti) sql += QStringLiteral(" AND IFNULL(s.Tipo, '') <> 'C'");
    condizioniFiltro(p, QStringLiteral("c"), sql, valori);
    sql += QStringLiteral(" ORDER BY a.ApData, a.ApCliente, a.ApAzione");
    QSqlQuery q = gDbLavoro.Query(sql, valori, &esito);
    while (esito.ok && q.next()) {
        const ClienteRiga c = leggiCliente(q);
        const int k = kCampiCliente;
        // After the client fields come ApData at k, ApAzione, ApNote, ApStato and the state's Tipo
        // at k + 4. The note takes the description column, and Tipo goes to PaChiuso, where 'C'
        // means closed.
        w.scrivi(c, kRigaAppuntamento, q.value(k).toDouble(), TestoDaCampo(q.value(k + 1)), q.value(k + 2).toString(),
                 QStringLiteral(" "), kRigaAppuntamento, TestoDaCampo(q.value(k + 3)), TestoDaCampo(q.value(k + 4)));
    }
}

// Step 7: the clients paired with a periodic visit, each listed once and never beside a row of
// its own.
void abbinati(const QHash<QString, Motivo>& motivi, ScrittoreElenco& w, EsitoDb& esito)
{
    struct Periodica {
        qint32 cliente;
        int data;
        QString stato;
    };
    // The periodic rows are collected before the loop, which inserts into the very table they are
    // read from.
    QList<Periodica> righe;
    QSqlQuery q = gDbLavoro.Query(
        QStringLiteral("SELECT PaCodice, PaData, PaStato FROM main.WprtAppunt WHERE PaOrigine = ? ORDER BY PaPrg"),
        {kRigaPeriodica}, &esito);
    while (q.next()) righe.append({q.value(0).toInt(), int(std::floor(q.value(1).toDouble())), q.value(2).toString()});
    q.finish();
    for (const Periodica& r : righe) {
        if (!esito.ok) return;
        const int numero = PrimoValoreAgenda(
            QStringLiteral("SELECT Abbinamento FROM dati.AbbVisite WHERE AbbCliente = ?"), {r.cliente}, &esito).toInt();
        // A client with no pairing row, or with number 0, has nobody to bring along.
        if (numero <= 0) continue;
        QSqlQuery membri = gDbOperativo.Query(QStringLiteral("SELECT ") + campiCliente(QStringLiteral("c")) +
                                                  QStringLiteral(" FROM dati.Clienti c WHERE c.CliAbbinamento = ? "
                                                                 "ORDER BY c.CliCodice"),
                                              {numero}, &esito);
        while (esito.ok && membri.next()) {
            const ClienteRiga c = leggiCliente(membri);
            // Drops the periodic client itself, clients with an appointment in the list, and those
            // added by an earlier pair. If clients 10, 12 and 15 share a number and 10 has the
            // periodic visit, rows are added for 12 and 15.
            if (w.elencato(c.codice)) continue;
            // The paired row takes date and state from the periodic row that led to it; when
            // several lead to the same client, the one with the lowest PaPrg comes first.
            InserisciRigaVisita(w, motivi, c, r.data, QStringLiteral(" "), kRigaAbbinata, r.stato);
        }
    }
}

} // namespace

const DefColonnaAppuntamenti& ColonnaAppuntamenti(int colonna)
{
    // Out-of-range numbers are clamped, not refused: -1 gives the first column and too high a
    // number gives the last.
    return kColonne[qBound(0, colonna, kColonneAppuntamenti - 1)];
}

int DataRigaVisita(int mese, const TestiData& da, const TestiData& a)
{
    const int meseDa = int(ValoreNumerico(da.mese.trimmed()));
    // A period may cross the new year. From 11/2024 to 2/2025, month 12 is not below 11 and takes
    // 2024, while month 1 is below it and takes 2025, giving 1 January 2025.
    const TestiData& fonte = mese >= meseDa ? da : a;
    return DataOle(int(ValoreNumerico(fonte.anno.trimmed())), mese, 1);
}

QString MessaggioRigheRifiutate(int rifiutate)
{
    return rifiutate > 0 ? QStringLiteral("RIGHE NON INSERITE NELL'ELENCO: ") + QString::number(rifiutate) : QString();
}

// dal and al work both ways: they supply the day when a typed date gives none, and they receive
// the days actually used.
EsitoElencoAppuntamenti CostruisciElencoAppuntamenti(const ParametriElencoAppuntamenti& p, int* dal, int* al)
{
    EsitoElencoAppuntamenti r;
    int da = DataDaTesti(p.da);
    int a = DataDaTesti(p.a);
    if (da <= 0) da = *dal;
    if (a <= 0) a = *al;
    *dal = da;
    *al = a;
    // Swapped after the write-back, so the caller keeps the dates in the order typed while the
    // queries get the lower one first.
    if (a < da) std::swap(da, a);

    {
        // One transaction for the speed of the writes; a refused row fails alone.
        Transazione t;
        if (!t.ok()) {
            r.esito = t.esitoInizio();
            return r;
        }
        r.esito = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.WprtAppunt"));
        // One writer for the three steps, because the numbering and the set of listed clients must
        // run across all of them.
        ScrittoreElenco w;
        QHash<QString, Motivo> motivi;
        if (r.esito) motivi = catalogo(&r.esito);
        if (r.esito && p.periodiche) periodiche(p, da, a, motivi, w, r.esito);
        if (r.esito && p.appuntamenti) appuntamenti(p, da, a, w, r.esito);
        // Has to come last: it starts from the periodic rows and must know the clients that the
        // appointments have already listed.
        if (r.esito && p.periodiche && p.abbinati) abbinati(motivi, w, r.esito);
        if (r.esito) r.esito = t.commit();
        // The counters are filled only after a successful commit. Otherwise control leaves the
        // block, which destroys the transaction object before the final delete runs by itself.
        if (r.esito) {
            r.righe = w.righe();
            r.rifiutate = w.rifiutate();
            return r;
        }
    }
    // A read that failed leaves the list empty, not half built.
    gDbLavoro.Execute(QStringLiteral("DELETE FROM main.WprtAppunt"));
    return r;
}

ClausoleElencoAppuntamenti ClausoleOrdineAppuntamenti(bool ancheDefiniti, const OrdineElencoAppuntamenti& o)
{
    ClausoleElencoAppuntamenti c;
    // Hides closed rows already in the table, so the periodic ones marked "C" disappear without a
    // rebuild; a Null counts as open.
    if (!ancheDefiniti) c.selezione = QStringLiteral("WHERE IFNULL(PaChiuso, '') <> 'C'");
    if (o.colonna < 0 || o.colonna >= kOrdiniAppuntamenti) {
        c.ordine = QStringLiteral("ORDER BY PaPrg");
        return c;
    }
    // Column 4 descending gives "ORDER BY PaRagsoc DESC, PaData, PaPrg". The progressive number at
    // the end makes the order of equal rows fixed; column 0 already is that number.
    QStringList chiavi = QString::fromLatin1(kOrdini[o.colonna]).split(QStringLiteral(", "));
    if (o.discendente) chiavi[0] += QStringLiteral(" DESC");
    if (o.colonna != 0) chiavi << QStringLiteral("PaPrg");
    c.ordine = QStringLiteral("ORDER BY ") + chiavi.join(QStringLiteral(", "));
    return c;
}

QString SqlElencoAppuntamenti(const ClausoleElencoAppuntamenti& c)
{
    QStringList campi;
    // Selecting in the order of kColonne makes the field index of the result equal to the column
    // number.
    for (const DefColonnaAppuntamenti& d : kColonne) campi << QLatin1String(d.campo);
    QString sql = QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM main.WprtAppunt");
    if (!c.selezione.isEmpty()) sql += QLatin1Char(' ') + c.selezione;
    return sql + QLatin1Char(' ') + c.ordine;
}

int OrdineDaColonnaAppuntamenti(int colonna)
{
    // The list shows the place before the province, but kOrdini has the province at 7 and the
    // place at 8, so these two are crossed. The last two columns have no order of their own and
    // fall back on PaPrg in ClausoleOrdineAppuntamenti.
    if (colonna == kColApLocalita) return 8;
    if (colonna == kColApProvincia) return 7;
    return colonna;
}

QString TestoDataAppuntamento(const QVariant& valore)
{
    // The report's own date form, so the list, the export and the print agree.
    return TestoValore(valore, kFormatoDataReport);
}

QString TestoCampoAppuntamenti(int colonna, const QVariant& valore)
{
    // Checked first, because a Null number would otherwise be shown as 0.
    if (valore.isNull() || !valore.isValid()) return {};
    switch (colonna) {
    case kColApPrg:
    case kColApCodice:
    case kColApAbbinamento: return QString::number(valore.toLongLong());
    case kColApUltimaVisita:
    case kColApData: return TestoDataAppuntamento(valore);
    default: return valore.toString();
    }
}

QString NomeFileEsportazioneAppuntamenti(const QString& codiceLayout)
{
    QString codice;
    for (const QChar c : codiceLayout.trimmed()) {
        const ushort u = c.unicode();
        // Letters and digits are tested by range, so accented letters become underscores along
        // with slashes and blanks: "A/1 b" gives EXAA_1_b.csv.
        const bool ammesso = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        codice += ammesso ? c : QLatin1Char('_');
    }
    return QStringLiteral("EXA") + codice + QStringLiteral(".csv");
}

namespace {
// Quotes a field only when it holds a separator, a quote or a line break, and doubles the inner
// quotes: VIA "PO"; 3 becomes "VIA ""PO""; 3".
QString campoCsv(const QString& t)
{
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')) &&
        !t.contains(QLatin1Char('\r')))
        return t;
    QString r = t;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}
} // namespace

EsitoEsportazioneAppuntamenti EsportaElencoAppuntamenti(const QString& cartella, const QString& codiceLayout,
                                                        const std::array<bool, kColonneLayoutAppuntamenti>& mostrate,
                                                        const QString& ordine)
{
    EsitoEsportazioneAppuntamenti r;
    // The path is set before anything can fail, so the result names the file even when the export
    // stops with an error.
    r.file = QDir(cartella).filePath(NomeFileEsportazioneAppuntamenti(codiceLayout));
    static const QString fine = QStringLiteral("\r\n");
    QString testo;
    // Column 0 (the progressive number) is never exported.
    for (int c = 1; c < kColonneLayoutAppuntamenti; ++c)
        if (mostrate[size_t(c)]) testo += QString::fromLatin1(kColonne[c].titolo) + QLatin1Char(';');
    testo += fine;
    EsitoDb e;
    // The ordine text is a complete tail of the SELECT and may carry a WHERE as well as the ORDER
    // BY.
    QSqlQuery q = gDbLavoro.Query(QStringLiteral("SELECT * FROM main.WprtAppunt ") + ordine, {}, &e);
    if (!e) {
        r.errore = e.errore;
        return r;
    }
    int campo[kColonneLayoutAppuntamenti];
    // SELECT * returns the fields in table order, not in column order, so the positions are looked
    // up by name once before the loop.
    for (int c = 0; c < kColonneLayoutAppuntamenti; ++c) campo[c] = q.record().indexOf(QLatin1String(kColonne[c].campo));
    while (q.next()) {
        // Column 0 is skipped as in the title line, and the last field also ends with a semicolon,
        // so titles and rows have the same number of fields.
        for (int c = 1; c < kColonneLayoutAppuntamenti; ++c)
            if (mostrate[size_t(c)]) testo += campoCsv(TestoCampoAppuntamenti(c, q.value(campo[c]))) + QLatin1Char(';');
        testo += fine;
        ++r.righe;
    }
    // The text is gathered in memory and written in one go, so a query that fails to start returns
    // before the file is touched.
    r.ok = ScriviFileIntero(r.file, testo.toUtf8(), &r.errore);
    return r;
}

// The phase is set before each step, so after a failure it tells MessaggioFaseStampaAppuntamenti
// which step stopped; after a success it stays at 3.
EsitoDb RiempiStampaAppuntamenti(int dal, int al, const QString& box8, const QString& box7, const QString& ordine,
                                 int* fase)
{
    // A missing day gives an empty text from the data lambda, which this one turns into the single
    // blank that the header fields hold.
    auto campo = [](const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral(" ") : t.trimmed(); };
    auto data = [](int d) { return d > 0 ? DaDataOle(d).toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    return InTransazione([&]() -> EsitoDb {
        *fase = 1;
        EsitoDb e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.PrtTesta"));
        if (!e) return e;
        *fase = 2;
        // Missing tables are no SQL error at this point, so the failure is built by hand and
        // returned like the others.
        if (!gDbLavoro.EsisteTabella(QStringLiteral("PrtTesta")) || !gDbLavoro.EsisteTabella(QStringLiteral("PrtAppunt"))) {
            e.ok = false;
            e.errore = QStringLiteral("PrtTesta");
            return e;
        }
        *fase = 3;
        e = gDbLavoro.Execute(
            QStringLiteral("INSERT INTO main.PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4) VALUES (?, ?, ?, ?)"),
            {campo(data(dal)), campo(data(al)), campo(box8), campo(box7)});
        if (e) e = gDbLavoro.Execute(QStringLiteral("DELETE FROM main.PrtAppunt"));
        // The same names on both sides of the INSERT pair the fields whatever the order in the
        // tables. With a WHERE in ordine just the rows it selects are printed, and PaPrg keeps its
        // number from the list.
        const QString campi = kCampi.join(QStringLiteral(", "));
        if (e)
            e = gDbLavoro.Execute(QStringLiteral("INSERT INTO main.PrtAppunt (") + campi + QStringLiteral(") SELECT ") +
                                  campi + QStringLiteral(" FROM main.WprtAppunt ") + ordine);
        return e;
    });
}

QString MessaggioFaseStampaAppuntamenti(int fase)
{
    switch (fase) {
    case 1: return QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
    case 2: return QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
    // Phase 3 is handled here together with any value other than 1 and 2.
    default: return QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    }
}
