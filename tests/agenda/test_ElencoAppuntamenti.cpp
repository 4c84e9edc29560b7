// The planning list's build, order, export and print tables: periodic rows from the month masks
// and templates (the year of each month, the defined mark, two templates, none, an unknown
// reason), appointments within the bounds, paired clients listed once, the filters of all mode
// taken literally, the 18 orders, the export file with its name kept inside the folder and its
// fields quoted when they must be, and the print tables in list order.
#include "agenda/ElencoAppuntamenti.h"
#include "agenda/Interventi.h"
#include "app/Archivi.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QVariant>

namespace {

// Two fixtures drive the code from its two ends. The first fills clients, states, reasons and
// templates through gDbOperativo, lets CostruisciElencoAppuntamenti fill WprtAppunt, and reads
// that table back through gDbLavoro as one text per row. The second skips the build and writes
// four rows into WprtAppunt itself, so order, export and print are judged on known values. Both
// work on the global connections, with a DatiDiProva member in place before SetUp runs. Tests that
// add a temp trigger to force a refusal drop it before they end.
TestiData testi(int g, int m, int a)
{
    return {QString::asprintf("%02d", g), QString::asprintf("%02d", m), QString::number(a)};
}

// Clients 1 to 4 are due in different months; 5 and 6 share pairing 7 with client 1; client 8
// lives in a place of 35 characters and 9 in a longer one that only a range reaches.
struct ElencoAppuntamentiTest : ::testing::Test {
    DatiDiProva dati;
    // These receive the bounds of a build and live as long as the test, so a second build in the
    // same test starts from those of the first.
    int dal = 0, al = 0;

    // Puts in only what the tests share. Each test adds its own templates and appointments,
    // because even one more would change the exact row lists expected below.
    void SetUp() override
    {
        struct C {
            int codice;
            const char* nome;
            const char* localita;
            const char* provincia;
            // One character per month, January first, with S where a visit is due: client 1 has S
            // at places 1 and 10, so January and October; client 4 has it at place 11, November.
            const char* visite;
            int abb;
        };
        const QString luogo35 = QString("SAN MARTINO").leftJustified(35, 'X');
        for (const C& c : {C{1, "ROSSI", "ROMA", "RM", "S        S  ", 7}, C{2, "BIANCHI", "MILANO", "MI", "S S         ", 0},
                           C{3, "VERDI", "ROMANO", "RO", "S           ", 0}, C{4, "NERI", "ANCONA", "AN", "          S ", 0},
                           C{5, "GIALLI", "ROMA", "RM", "", 7}, C{6, "BLU", "TORINO", "TO", "", 7}})
            esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliLocalita, CliProvincia, CliVisite, CliAbbinamento,"
                   " CliTelefono) VALUES (?, ?, ?, ?, ?, ?, NULL)",
                   {c.codice, c.nome, c.localita, c.provincia, c.visite, c.abb});
        // A mask shorter than twelve characters is enough: the single S makes both clients due in
        // January and in no other month. The second place is the first plus one letter, 36
        // characters against 35.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliLocalita, CliVisite) VALUES (8, 'OTTO', ?, 'S'),"
               " (9, 'NOVE', ?, 'S')",
               {luogo35, luogo35 + "Y"});
        for (int c : {1, 5, 6}) esegui("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (7, ?)", {c});
        esegui("INSERT INTO dati.tabStatiApp (Codice, Descrizione, Tipo) VALUES ('A', 'DA FARE', 'A'),"
               " ('F', 'FATTO', 'C'), ('#', 'TAGLIATO', 'A')");
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA', 255),"
               " ('TEL', 'TELEFONATA', NULL)");
    }
    // ASSERT_TRUE needs a function that returns void, and when it fails it leaves this helper
    // only; the calling test goes on.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbOperativo.Execute(sql, v).ok) << sql.toStdString();
    }
    // A template sits in the same table as the real appointments and is told apart by its date,
    // which DataModelloMese makes from the month. The year has two digits, 25 for 2025, and 0 ties
    // the template to no year; S in del keeps it out of the list.
    static void modello(int cliente, int mese, const char* azione, int anno = 0, const char* del = "N")
    {
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAnno)"
               " VALUES (?, ?, ?, ' ', 'A', ' ', ?, ?)",
               {cliente, DataModelloMese(mese), azione, del, anno});
    }
    // The date is a day number whose fraction is the time, so adding 0.5 means noon. With year 0
    // and delete mark N the row is a plain live appointment.
    static void appuntamento(int cliente, double data, const char* azione, const char* stato, const char* note = "NOTA")
    {
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAnno)"
               " VALUES (?, ?, ?, ?, ?, ' ', 'N', 0)",
               {cliente, data, azione, note, stato});
    }
    // Months index the array by their own number, 1 to 12, with no shift. The flags for paired
    // clients and for defined rows are not touched here: tests that don't set them count on both
    // being on by default.
    static ParametriElencoAppuntamenti parametri(TestiData da, TestiData a, std::initializer_list<int> mesi)
    {
        ParametriElencoAppuntamenti p;
        p.da = da;
        p.a = a;
        for (int m : mesi) p.mesi[size_t(m)] = true;
        p.periodiche = true;
        return p;
    }
    // Uses EXPECT and not ASSERT because it returns a value. The message of the failed build is
    // printed, which a bare row mismatch later would not show.
    EsitoElencoAppuntamenti costruisci(const ParametriElencoAppuntamenti& p)
    {
        const EsitoElencoAppuntamenti e = CostruisciElencoAppuntamenti(p, &dal, &al);
        EXPECT_TRUE(e.esito.ok) << e.esito.errore.toStdString();
        return e;
    }
    // The rows in build order as "client kind date reason state descr colour".
    static QStringList righe(const QString& dove = QString())
    {
        QStringList r;
        // The condition is pasted in as it comes, so the caller writes the word WHERE too. Sorting
        // by PaPrg makes the expected lists check the order of the build as well as its content.
        QSqlQuery q = gDbLavoro.Query("SELECT PaCodice, PaOrigine, PaData, PaCauCod, PaStato, PaCauDescr, PaColore, PaChiuso"
                                      " FROM WprtAppunt " + dove + " ORDER BY PaPrg");
        // The texts after the code go in through a single arg call, so a percent sign inside a
        // value is not taken for a place marker. Blank columns show as one space between the bars,
        // not as nothing.
        while (q.next())
            r << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString(), TestoDataAppuntamento(q.value(2)), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString());
        return r;
    }
};

} // namespace

// Client 1 has both a January template and a pairing, yet no month is ticked. Paired rows hang on
// periodic ones, so asking for them adds nothing either.
TEST_F(ElencoAppuntamentiTest, SenzaMesiNessunaVisitaPeriodica)
{
    modello(1, 1, "VIS");
    auto p = parametri(testi(1, 1, 2026), testi(31, 12, 2026), {});
    p.abbinati = true;
    EXPECT_EQ(costruisci(p).righe, 0);
    EXPECT_TRUE(righe().isEmpty());
}

TEST_F(ElencoAppuntamentiTest, UnPeriodoACavalloDatiIMesiNeiDueAnni)
{
    // October in the first year, January in the second; the unknown reason shows "*******", the
    // reason without a colour reads as black, a marked template is left out.
    modello(1, 10, "VIS");
    // Written before TEL but expected after it: the rows of one client and month don't follow the
    // order of insertion.
    modello(1, 1, "XXX");
    modello(1, 1, "TEL");
    modello(1, 1, "VIS", 0, "S");
    auto p = parametri(testi(1, 10, 2025), testi(31, 3, 2026), {10, 11, 12, 1, 2, 3});
    p.abbinati = false;
    const EsitoElencoAppuntamenti e = costruisci(p);
    EXPECT_EQ(e.righe, 9);
    // The build goes by month number and then by client, so January 2026 comes before October
    // 2025. Months from October on take the year of the from date, the earlier ones that of the to
    // date. Clients due without a template still get a row, with a blank reason: six rows in
    // January and one each in March, October and November make nine.
    EXPECT_EQ(righe(), (QStringList{"1| |01/01/2026|TEL| |TELEFONATA|0| ", "1| |01/01/2026|XXX| |*******| | ",
                                    "2| |01/01/2026| | | | | ", "3| |01/01/2026| | | | | ", "8| |01/01/2026| | | | | ",
                                    "9| |01/01/2026| | | | | ", "2| |01/03/2026| | | | | ", "1| |01/10/2025|VIS| |VISITA|255| ",
                                    "4| |01/11/2025| | | | | "}));
    EXPECT_EQ(dal, DataOle(2025, 10, 1));
    EXPECT_EQ(al, DataOle(2026, 3, 31));
}

// The template's two digits are compared with the year at each end of the period. With 25, March
// 2025 matches at both ends, December 2023 to March 2025 at the to date, March 2025 to January
// 2026 at the from date, and 2125 matches because only the last two digits count. The year 24 of
// TEL lies inside the second period but at neither end, so TEL stays undefined in every case.
TEST_F(ElencoAppuntamentiTest, ModelloDefinitoPerLAnnoDiUnoDeiDueCapi)
{
    modello(2, 3, "VIS", 25);
    modello(2, 3, "TEL", 24);
    struct Caso {
        TestiData da, a;
        bool definito;
    };
    for (const Caso& c : {Caso{testi(1, 3, 2025), testi(31, 3, 2025), true}, Caso{testi(1, 12, 2023), testi(31, 3, 2025), true},
                          Caso{testi(1, 3, 2025), testi(1, 1, 2026), true}, Caso{testi(1, 3, 2026), testi(31, 3, 2026), false},
                          Caso{testi(1, 3, 2125), testi(31, 3, 2125), true}}) {
        auto p = parametri(c.da, c.a, {3});
        costruisci(p);
        const QStringList r = righe("WHERE PaCauCod = 'VIS'");
        // Exactly one row also proves that a build replaces the rows of the one before: if they
        // piled up, the second case would find two.
        ASSERT_EQ(r.size(), 1);
        // Counting from 0, field 4 is the state and field 7 the closed mark; a defined template
        // sets both to C.
        EXPECT_EQ(r[0].section('|', 4, 4), c.definito ? "C" : " ") << r[0].toStdString();
        EXPECT_EQ(r[0].section('|', 7, 7), c.definito ? "C" : " ");
        // Without "Anche quelli definiti" the list hides it, the TEL row stays.
        EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM (" + SqlElencoAppuntamenti(ClausoleOrdineAppuntamenti(false, {})) +
                                   ") WHERE PaCodice = 2")
                      .toInt(),
                  c.definito ? 1 : 2);
    }
}

TEST_F(ElencoAppuntamentiTest, AppuntamentiNeiLimitiDelPeriodoEStatiChiusi)
{
    const int ultimo = DataOle(2026, 5, 31);
    // The upper limit is the to date plus 0.99 of a day, which is 23:45:36. 23:45 is 0.9896 and
    // gets in, 23:50 is 0.9931 and does not.
    appuntamento(2, ultimo + 23.0 / 24 + 45.0 / 1440, "VIS", "A");  // 23:45: inside
    appuntamento(3, ultimo + 23.0 / 24 + 50.0 / 1440, "VIS", "A");  // 23:50: after to-date + 0.99
    // State F has type C in the state table, and that type ends up as the closed mark of the row.
    appuntamento(4, DataOle(2026, 5, 1), " ", "F", "CHIUSO");
    appuntamento(5, DataOle(2026, 5, 2), "TEL", "Z");              // a state that is not there
    appuntamento(77, DataOle(2026, 5, 3), "TEL", "A");             // a client that is not there
    appuntamento(1, DataOle(2026, 4, 30) + 0.5, "TEL", "A");       // the day before
    // The from date is later than the to date, and the period searched is still the whole of May.
    auto p = parametri(testi(31, 5, 2026), testi(1, 5, 2026), {});  // swapped bounds
    p.periodiche = false;
    costruisci(p);
    // Rows follow the date, not the insertion, so client 4 comes first. An appointment shows its
    // own note where a periodic row shows the description of the reason, and it takes no colour
    // even for VIS, which has one. The unknown state and the unknown client leave no row at all.
    EXPECT_EQ(righe(), (QStringList{"4|S|01/05/2026| |F|CHIUSO| |C", "2|S|31/05/2026 23:45|VIS|A|NOTA| |A"}));
    EXPECT_EQ(gDbLavoro.Valore("SELECT PaTipo FROM WprtAppunt WHERE PaCodice = 2").toString(), "S");
    // Here the closed row is never written to the table, since righe reads it directly; the order
    // clauses instead hide such rows only when the list is read.
    p.ancheDefiniti = false;
    costruisci(p);
    EXPECT_EQ(righe(), (QStringList{"2|S|31/05/2026 23:45|VIS|A|NOTA| |A"}));
    // Boxes that form no date keep the bounds of the last build.
    p.da = {"xx", "05", "2026"};
    costruisci(p);
    // Still 31 May, the from date as it was typed: putting swapped bounds in order for the search
    // does not exchange the values handed back.
    EXPECT_EQ(dal, DataOle(2026, 5, 31));
    EXPECT_EQ(righe().size(), 1);
}

TEST_F(ElencoAppuntamentiTest, GliAbbinatiUnaVoltaSolaEMaiAccantoAUnaRigaPropria)
{
    // Client 1 is due in January and October, 5 and 6 are paired with it; 6 has an appointment
    // of its own in the period, so only 5 gets a paired row, once, with the state of the first
    // periodic row.
    modello(1, 1, "VIS", 26);
    // Noon on 20 January, inside the period: this row of its own is what keeps client 6 from being
    // listed as paired.
    appuntamento(6, DataOle(2026, 1, 20) + 0.5, "TEL", "A");
    auto p = parametri(testi(1, 1, 2026), testi(31, 10, 2026), {1, 10});
    costruisci(p);
    const QStringList r = righe();
    // Paired rows come last, marked A. Client 5 copies the date and the state C of client 1's
    // January row, not those of October, which has no template and a blank state, and its reason,
    // description and colour stay blank. Client 1 belongs to pairing 7 too but already has rows.
    EXPECT_EQ(r, (QStringList{"1| |01/01/2026|VIS|C|VISITA|255|C", "2| |01/01/2026| | | | | ", "3| |01/01/2026| | | | | ",
                              "8| |01/01/2026| | | | | ", "9| |01/01/2026| | | | | ", "1| |01/10/2026| | | | | ",
                              "6|S|20/01/2026 12:00|TEL|A|NOTA| |A", "5|A|01/01/2026| |C| | |C"}))
        << r.join('\n').toStdString();
    // Without the periodic visits there are no paired rows either.
    p.periodiche = false;
    costruisci(p);
    EXPECT_EQ(righe(), QStringList{"6|S|20/01/2026 12:00|TEL|A|NOTA| |A"});
}

TEST_F(ElencoAppuntamentiTest, IFiltriSonoLettiAllaLettera)
{
    const QString luogo35 = QString("SAN MARTINO").leftJustified(35, 'X');
    struct Caso {
        QString provincia, localita;
        QList<int> clienti;
    };
    // Both filters match from the start of the text and ignore case for the place: ROMA finds ROMA
    // and ROMANO. The signs % and _ find nothing, as they are plain characters here. A filter of
    // 35 characters must match the whole place, so it finds client 8 alone, while 34 characters
    // are still a beginning and find 8 and 9.
    for (const Caso& c : {Caso{"R", "", {1, 3}}, Caso{"%", "", {}}, Caso{"_M", "", {}}, Caso{"", "ROMA", {1, 3}},
                          Caso{"", "roma", {1, 3}}, Caso{"RM", "ROMA", {1}}, Caso{"", luogo35, {8}},
                          Caso{"", luogo35.left(34), {8, 9}}}) {
        auto p = parametri(testi(1, 1, 2026), testi(31, 1, 2026), {1});
        p.abbinati = false;
        p.provincia = c.provincia;
        p.localita = c.localita;
        costruisci(p);
        QList<int> trovati;
        QSqlQuery q = gDbLavoro.Query("SELECT PaCodice FROM WprtAppunt ORDER BY PaPrg");
        while (q.next()) trovati << q.value(0).toInt();
        EXPECT_EQ(trovati, c.clienti) << c.provincia.toStdString() << "/" << c.localita.toStdString();
    }
    // Client mode lists the list client only.
    auto p = parametri(testi(1, 1, 2026), testi(31, 1, 2026), {1});
    p.abbinati = false;
    p.cliente = 3;
    // No client has this province and client 3 is in RO, so a row can come out only if client mode
    // ignores the filter.
    p.provincia = "XX";
    costruisci(p);
    EXPECT_EQ(righe(), QStringList{"3| |01/01/2026| | | | | "});
}

TEST_F(ElencoAppuntamentiTest, UnaRigaRifiutataSiContaELeAltreRestano)
{
    // ABORT undoes just the refused INSERT, so the build can carry on with the next client.
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON main.WprtAppunt WHEN NEW.PaCodice = 2"
                                  " BEGIN SELECT RAISE(ABORT, 'rifiutata'); END")
                    .ok);
    auto p = parametri(testi(1, 1, 2026), testi(31, 1, 2026), {1});
    p.abbinati = false;
    const EsitoElencoAppuntamenti e = costruisci(p);
    EXPECT_EQ(e.rifiutate, 1);
    // Five clients are due in January, 1, 2, 3, 8 and 9; one is refused and four stay.
    EXPECT_EQ(e.righe, 4);
    EXPECT_EQ(MessaggioRigheRifiutate(e.rifiutate), "RIGHE NON INSERITE NELL'ELENCO: 1");
    EXPECT_EQ(MessaggioRigheRifiutate(0), "");
    // The numbers have no gap: the one meant for the refused row goes to the next row.
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(PaPrg) FROM WprtAppunt").toString(), "1,2,3,4");
    // A temp trigger lasts as long as its connection, so the test removes it itself.
    gDbLavoro.Execute("DROP TRIGGER temp.rifiuta");
}

namespace {

// Four rows written by hand, each field ordering them its own way.
struct OrdineAppuntamentiTest : ::testing::Test {
    DatiDiProva dati;
    void SetUp() override
    {
        const char* sql = "INSERT INTO WprtAppunt (PaPrg, PaOrigine, PaAbbinamento, PaCodice, PaRagsoc, PaIndirizzo, PaCap,"
                          " PaProvincia, PaLocalita, PaTelefono, PaTelefono1, PaTelefono2, PaUltimaVisita, PaData, PaCauCod,"
                          " PaCauDescr, PaStato, PaTipo, PaChiuso) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // The values differ from row to row in nearly every column, so each sort gives its own
        // sequence. The ties are deliberate, since only they show the second key: rows 2 and 4
        // share a blank origin, rows 1 and 2 the last visit 100, and the types pair 2 with 4 and 1
        // with 3. Row 3 is the only closed one.
        const QList<QVariantList> r{
            {1, "S", 3, 40, "C", "VIA B", "2", "MI", "ROMA", "4", "1", "3", 100, 45000.0, "B", "A", "C", "S", "A"},
            {2, " ", 2, 10, "D", "VIA A", "4", "AN", "MILANO", "3", "3", "1", 100, 45003.0, "D", "C", "D", " ", " "},
            {3, "A", 0, 30, "A", "VIA D", "1", "TO", "ANCONA", "2", "4", "2", 300, 45001.0, "C", "B", "B", "S", "C"},
            {4, " ", 1, 20, "B", "VIA C", "3", "BA", "TORINO", "1", "2", "4", 50, 45002.0, "A", "D", "A", " ", " "}};
        for (const QVariantList& v : r) ASSERT_TRUE(gDbLavoro.Execute(sql, v).ok);
    }
    // Joins the PaPrg of the sorted rows with nothing between them. The numbers are single digits,
    // so "3412" reads as row 3, then 4, 1 and 2.
    static QString ordine(int colonna, bool discendente, bool ancheDefiniti = true)
    {
        const QString sql = SqlElencoAppuntamenti(ClausoleOrdineAppuntamenti(ancheDefiniti, {colonna, discendente}));
        return gDbLavoro.Valore("SELECT group_concat(PaPrg, '') FROM (" + sql + ")").toString();
    }
};

} // namespace

TEST_F(OrdineAppuntamentiTest, LeDiciottoChiavi)
{
    // Each text is the row order for the sort key of that position. Position 4 sorts by name: A,
    // B, C, D are rows 3, 4, 1, 2, hence "3412". Ties occur only at positions 1, 12 and 17; in 12
    // the last visits are 50, 100, 100, 300, which gives 4, then 2 before 1, then 3.
    const char* attesi[kOrdiniAppuntamenti] = {"1234", "4231", "3421", "2431", "3412", "2143", "3142", "2413", "3214",
                                               "4321", "1423", "2314", "4213", "1342", "4132", "1324", "4312", "4231"};
    for (int c = 0; c < kOrdiniAppuntamenti; ++c) EXPECT_EQ(ordine(c, false), attesi[c]) << c;
    // Descending turns the first key only; the keys after it stay ascending.
    EXPECT_EQ(ordine(1, true), "1342");
    // A plain reversal of "4213" would be "3124"; the tied rows 2 and 1 keep their ascending order
    // instead.
    EXPECT_EQ(ordine(12, true), "3214");
    EXPECT_EQ(ordine(17, true), "3142");
    EXPECT_EQ(ordine(4, true), "2143");
    // Outside 0 to 17 the build order; without "Anche quelli definiti" the "C" row goes.
    EXPECT_EQ(ordine(19, false), "1234");
    // Outside the range the direction is ignored as well, or this would read "4321".
    EXPECT_EQ(ordine(-1, true), "1234");
    // The date order "1342" without row 3. Row 1 carries the closed mark A and stays: only C is
    // hidden.
    EXPECT_EQ(ordine(13, false, false), "142");
    // The headings of place and province sort by their own column.
    EXPECT_EQ(ordine(OrdineDaColonnaAppuntamenti(kColApLocalita), false), "3214");
    EXPECT_EQ(ordine(OrdineDaColonnaAppuntamenti(kColApProvincia), false), "2413");
    EXPECT_EQ(OrdineDaColonnaAppuntamenti(kColApRagsoc), 4);
}

TEST_F(OrdineAppuntamentiTest, EsportazioneConIlSuoNomeEIValoriTraVirgolette)
{
    gDbLavoro.Execute("UPDATE WprtAppunt SET PaRagsoc = 'ROSSI; BIANCHI', PaCauDescr = 'DETTO \"IL\" CAPO' WHERE PaPrg = 2");
    // 0.4375 of a day is 10.5 hours, so this row must show 10:30 while the whole dates show no
    // time.
    gDbLavoro.Execute("UPDATE WprtAppunt SET PaData = 45000.4375 WHERE PaPrg = 1");
    std::array<bool, kColonneLayoutAppuntamenti> mostrate{};
    mostrate[kColApRagsoc] = mostrate[kColApData] = true;
    const QString cartella = dati.radice() + "temp";
    QDir().mkpath(cartella);
    // Only the order part of the clauses is passed on, not the condition that hides defined rows,
    // so row 3 is exported although the first argument is false.
    const QString ordineData = ClausoleOrdineAppuntamenti(false, {13, false}).ordine;
    EsitoEsportazioneAppuntamenti e = EsportaElencoAppuntamenti(cartella, "VISITE", mostrate, ordineData);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_EQ(e.file, cartella + "/EXAVISITE.csv");
    EXPECT_EQ(e.righe, 4) << "the rows the list hides are exported too";
    QFile f(e.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each field ends with a semicolon, the last one too, and lines end in CR LF. Quotes appear
    // only around the name that contains a semicolon.
    EXPECT_EQ(f.readAll().toStdString(), "NOMINATIVO;DATA;\r\nC;15/03/2023 10:30;\r\nA;16/03/2023;\r\nB;17/03/2023;\r\n"
                                         "\"ROSSI; BIANCHI\";18/03/2023;\r\n");
    // The motivation with quotes is quoted with its quotes doubled.
    mostrate = {};
    // Columns come out in the order of the layout, not as they are switched on, and PRG is never
    // written even when shown.
    mostrate[kColApCauDescr] = mostrate[kColApCodice] = mostrate[kColApPrg] = true;
    e = EsportaElencoAppuntamenti(cartella, "", mostrate, "ORDER BY PaPrg DESC");
    EXPECT_EQ(e.file, cartella + "/EXA.csv");
    QFile g(e.file);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll().toStdString(), "CODICE;MOTIVAZIONE;\r\n20;D;\r\n30;B;\r\n10;\"DETTO \"\"IL\"\" CAPO\";\r\n40;A;\r\n");
    // Only PRG: empty lines.
    mostrate = {};
    mostrate[kColApPrg] = true;
    e = EsportaElencoAppuntamenti(cartella, "SOLO", mostrate, "ORDER BY PaPrg");
    QFile h(e.file);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    // Five line ends: one for the heading and one for each of the four rows.
    EXPECT_EQ(h.readAll().toStdString(), "\r\n\r\n\r\n\r\n\r\n");
}

// A blank code leaves just the prefix. Each character that is not kept becomes one underscore: in
// "../x/y" the two dots and the slash give three, then x, one more, and y. With no dots or slashes
// left, the code can't name another folder.
TEST(NomeEsportazioneAppuntamenti, IlCodiceNonEsceDallaCartella)
{
    EXPECT_EQ(NomeFileEsportazioneAppuntamenti("VISITE"), "EXAVISITE.csv");
    EXPECT_EQ(NomeFileEsportazioneAppuntamenti("  "), "EXA.csv");
    EXPECT_EQ(NomeFileEsportazioneAppuntamenti("../x/y"), "EXA___x_y.csv");
    EXPECT_EQ(NomeFileEsportazioneAppuntamenti("a b.ç"), "EXAa_b__.csv");
}

TEST_F(OrdineAppuntamentiTest, TabelleDiStampaInOrdineDiElenco)
{
    int fase = 0;
    // Position 4 is the order by name, which is why the print rows are expected as "3412".
    const EsitoDb e = RiempiStampaAppuntamenti(DataOle(2026, 1, 1), DataOle(2026, 2, 28), "ROMA", " ",
                                               ClausoleOrdineAppuntamenti(false, {4, false}).ordine, &fase);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 || '|' || TCampo2 || '|' || TCampo3 || '|' || TCampo4 FROM PrtTesta").toString(),
              "01/01/2026|28/02/2026|ROMA| ");
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(PaPrg, '') FROM PrtAppunt").toString(), "3412")
        << "every row, the defined one too, in the order of the list";
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtTesta").toInt(), 1);
    // A failure in the writes keeps the tables as they were.
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON main.PrtAppunt"
                                  " BEGIN SELECT RAISE(ABORT, 'no'); END")
                    .ok);
    // The trigger stops the first print row. The place is passed empty on purpose: finding ROMA
    // again afterwards proves that the heading was not replaced, and the four old rows that their
    // removal was undone too.
    EXPECT_FALSE(RiempiStampaAppuntamenti(1, 2, "", "", "ORDER BY PaPrg", &fase).ok);
    // The phase tells which step failed, here the writing of the print tables, and it picks the
    // message shown to the user.
    EXPECT_EQ(fase, 3);
    EXPECT_EQ(MessaggioFaseStampaAppuntamenti(fase), "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo3 FROM PrtTesta").toString(), "ROMA");
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtAppunt").toInt(), 4);
    gDbLavoro.Execute("DROP TRIGGER temp.rifiuta");
}
