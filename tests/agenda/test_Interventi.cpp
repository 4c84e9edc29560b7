// The intervention catalogue, the interventions of a client and the periodic-visit reasons of a
// month: the schema of the visits database, the prefix look-ups, the deletion in one piece, the
// replacement of a client's assignments and the save of a month's templates, each with a fault
// injected midway.
#include "agenda/Interventi.h"
#include "app/Archivi.h"
#include "app/CartellaDati.h"
#include "platform/DataOle.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace {

// Exercises the functions behind the intervention screens directly on the test database. Both
// edits follow one path: a Prepara call fills the work list WkAzioni, AggiungiWkAzione and
// TogliWkAzione change it, and a Salva call writes it back for a client or for one month of a
// client. WkAzioni is a single shared list, so it keeps its content after a save, and several
// tests go on editing from there. Live and marked rows are told apart by AzDelete, ' ' or 'S', and
// by ApDelete, 'N' or 'S'. The fault tests check that a failed write leaves the earlier rows in
// force.
struct InterventiTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override
    {
        ASSERT_TRUE(gDbVisite.Execute("DELETE FROM visite.TabAzioni").ok);
        // "C%" holds a character that SQL LIKE takes as a wildcard, and it shares its first letter
        // with CX, so a search that does not treat it literally gives itself away.
        for (const auto& [codice, descrizione, colore] :
             {std::tuple{"AB1", "PRIMA", 255}, std::tuple{"AB2", "SECONDA", 65280}, std::tuple{"C%", "PERCENTO", 0},
              std::tuple{"CX", "CX VERA", 16711680}})
            ASSERT_TRUE(gDbVisite
                            .Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)",
                                     {codice, descrizione, colore})
                            .ok);
    }

    static qint64 conta(const QString& sql, const QVariantList& v = {})
    {
        return gDbVisite.Valore(sql, v).toLongLong();
    }
    // The default mark is a blank, which means live; 'S' makes a row that is marked as deleted.
    static void assegna(qint32 cliente, const QString& codice, const QString& del = QStringLiteral(" "))
    {
        ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ?)",
                                      {cliente, codice, del})
                        .ok);
    }
    // Note, state, cause and alarm are filled with values a template does not have after a save,
    // so the tests can see whether the save resets them.
    static void appuntamento(qint32 cliente, double data, const QString& codice, const QString& del = "N", int anno = 0)
    {
        ASSERT_TRUE(gDbVisite
                        .Execute("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa,"
                                 " ApDelete, ApAllarm, ApAnno) VALUES (?, ?, ?, 'nota', 'S', 'causa', ?, 5, ?)",
                                 {cliente, data, codice, del, anno})
                        .ok);
    }
    // Gives both marks in one text, such as "N/5" for a live row with year mark 5 or "S/7" for a
    // deleted one with 7. The exact date is part of the search, so templates and real appointments
    // are never mixed.
    static QString stato(qint32 cliente, double data, const QString& codice)
    {
        return gDbVisite
            .Valore("SELECT ApDelete || '/' || ApAnno FROM visite.Appuntamenti WHERE ApCliente = ? AND ApData = ?"
                    " AND ApAzione = ?",
                    {cliente, data, codice})
            .toString();
    }
};

} // namespace

// Every pair inserts a first row that must be accepted and a second that must be accepted or
// refused as stated. The pairs on one table use different clients, so an earlier pair does not
// decide the outcome of a later one.
TEST(SchemaVisite, TabelleChiaviEModelliDelMese)
{
    DatiDiProva dati;

    struct Chiave {
        const char* primo;
        const char* secondo;
        bool rifiutato;
    };
    // The second row differs only in the case of the code, so the refusal shows that the key
    // compares codes without regard to case.
    const Chiave chiavi[] = {
        {"INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione) VALUES (1, 38610.5, 'AB1')",
         "INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione) VALUES (1, 38610.5, 'ab1')", true},
        // Same moment, another intervention: two appointments.
        {"INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione) VALUES (2, 38610.5, 'AB1')",
         "INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione) VALUES (2, 38610.5, 'AB2')", false},
        {"INSERT INTO visite.TabAzioni (TbaCodice) VALUES ('Z1')", "INSERT INTO visite.TabAzioni (TbaCodice) VALUES ('z1')",
         true},
        // A marked assignment stays beside a live one of the same code.
        {"INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'AB1', 'S')",
         "INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'AB1', ' ')", false},
        {"INSERT INTO visite.VisiteN (VsCliente, VsData) VALUES (1, 38000)",
         "INSERT INTO visite.VisiteN (VsCliente, VsData) VALUES (1, 38000)", true},
        {"INSERT INTO visite.VisiteNBk (VsCliente, VsData) VALUES (1, 38000)",
         "INSERT INTO visite.VisiteNBk (VsCliente, VsData) VALUES (1, 38000)", true},
        {"INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (1, 5)",
         "INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (2, 5)", true},
        {"INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (3, 6)",
         "INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (3, 7)", false},
    };
    for (const Chiave& c : chiavi) {
        ASSERT_TRUE(gDbVisite.Execute(c.primo).ok) << c.primo;
        // The refusal is compared with the expected one in both directions: a key that is too
        // loose fails the test just as one that is too strict.
        EXPECT_EQ(!gDbVisite.Execute(c.secondo).ok, c.rifiutato) << c.secondo;
    }
    // A moment keeps its time of day.
    EXPECT_DOUBLE_EQ(
        gDbVisite.Valore("SELECT ApData FROM visite.Appuntamenti WHERE ApCliente = 2 AND ApAzione = 'AB2'").toDouble(),
        38610.5);
    EXPECT_TRUE(gDbVisite.Valore("SELECT COUNT(*) FROM pragma_index_list('VisiteNBk')").toInt() >= 1);

    // These are the OLE day numbers of the first of each month in 1900, with index 0 unused.
    // January is 2, as day 0 is 30 December 1899; March is 33 + 28 = 61, because 1900 was not a
    // leap year.
    const int giorni[13] = {0, 2, 33, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DataModelloMese(m), giorni[m]) << m;
    // A month outside 1 to 12 gives 0, which is not the date of any template.
    EXPECT_EQ(DataModelloMese(0), 0);
    EXPECT_EQ(DataModelloMese(13), 0);
    EXPECT_EQ(DaDataOle(245), QDate(1900, 9, 1));
}

// Builds a data folder from nothing instead of using the prepared test data, so it shows that the
// delivered schema is enough for the intervention functions to work.
TEST(SchemaVisite, UnaCartellaNuovaHaLeTabelleEGliStati)
{
    QTemporaryDir dir;
    const QString reports = dir.path() + "/reports";
    ASSERT_TRUE(QDir().mkpath(reports));
    // Two small files are enough to act as the report folder that the options point to.
    for (const char* f : {"CmxProd.rpt", "SitxCli.rpt"}) {
        QFile file(reports + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("REPORT\n");
    }
    OpzioniCartella o;
    o.dirReport = reports;
    const QString radice = dir.path() + "/nuova";
    ASSERT_TRUE(CreaCartellaDati(radice, "PROVA", o).ok);
    Workspace& ws = Workspace::predefinito();
    // The workspace is shared, so what it has open is closed before the three names main, dati and
    // visite are bound to the new files. The queries rely on exactly these schema names.
    ws.chiudiTutto();
    ASSERT_TRUE(ws.apri("main", radice + "/lavoro/PROVA/" + gFileDbLavoro).ok);
    ASSERT_TRUE(ws.apri("dati", radice + "/dati/PROVA/" + gFileDbOperativo).ok);
    ASSERT_TRUE(ws.apri("visite", radice + "/dati/PROVA/" + gFileDbVisite).ok);
    for (const char* t : {"Appuntamenti", "TabAzioni", "Azioni", "WkAzioni", "VisiteN", "VisiteNBk"})
        EXPECT_TRUE(gDbVisite.EsisteTabella(t)) << t;
    for (const char* t : {"tabStatiApp", "AbbVisite", "TabEspApp"}) EXPECT_TRUE(gDbOperativo.EsisteTabella(t)) << t;
    // The delivered states: "A" to do, a suspended one, closed ones, and the cut mark "#" (the
    // agenda shows a cut appointment through its row), of a kind neither suspended nor closed.
    EXPECT_EQ(gDbOperativo.Valore("SELECT Tipo FROM dati.tabStatiApp WHERE Codice = 'A'").toString(), "A");
    EXPECT_GE(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.tabStatiApp WHERE Tipo = 'S'").toInt(), 1);
    EXPECT_GE(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.tabStatiApp WHERE Tipo = 'C'").toInt(), 1);
    EXPECT_EQ(gDbOperativo.Valore("SELECT Tipo FROM dati.tabStatiApp WHERE Codice = '#'").toString(), "#");

    // A September template is dated day 245 and found by the exact date.
    ASSERT_TRUE(gDbVisite.Execute("DELETE FROM visite.TabAzioni").ok);
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES ('VIS', 'VISITA')").ok);
    // The list is filled by hand, without a Prepara call, because the save reads only what
    // WkAzioni holds.
    ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.WkAzioni (TbaCodice, TbaDescrizione) VALUES ('VIS', 'VISITA')").ok);
    ASSERT_TRUE(SalvaMotiviMese(3, 9).ok);
    EXPECT_EQ(gDbVisite.Valore("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApCliente = 3 AND ApData = 245").toInt(), 1);
    ASSERT_TRUE(PreparaMotiviMese(3, 9).ok);
    ASSERT_EQ(ElencoWkAzioni().size(), 1);
    // October templates are dated 275, so the one on 245 is not found, and the list must also lose
    // the row left by the September call.
    ASSERT_TRUE(PreparaMotiviMese(3, 10).ok);
    EXPECT_TRUE(ElencoWkAzioni().isEmpty());
    // Closes the files before the temporary folder is removed at the end of the scope.
    ws.chiudiTutto();
}

TEST_F(InterventiTest, RicercaPerPrefissoEVicini)
{
    struct Caso {
        QString testo;
        QString trovato;
    };
    // With several matches the first code wins, as "A" gives AB1. Case is ignored, a prefix
    // without a match gives an empty code, and so does an empty text, which would otherwise match
    // everything.
    for (const Caso& c : {Caso{"A", "AB1"}, Caso{"AB", "AB1"}, Caso{"AB2", "AB2"}, Caso{"ab2", "AB2"}, Caso{"AB3", ""},
                          Caso{"B", ""}, Caso{"C%", "C%"}, Caso{"", ""}})
        EXPECT_EQ(InterventoDaPrefisso(c.testo), c.trovato) << c.testo.toStdString();
    // True asks for the next code and false for the previous one; past either end the answer is
    // empty and does not wrap round.
    EXPECT_EQ(InterventoVicino("AB1", true), "AB2");
    EXPECT_EQ(InterventoVicino("AB2", false), "AB1");
    EXPECT_EQ(InterventoVicino("CX", true), "");
    EXPECT_EQ(InterventoVicino("AB1", false), "");
    EXPECT_EQ(ContaInterventi(), 4);
    EXPECT_EQ(LeggiIntervento("AB2").colore, 65280);
    // The read by code is exact: "AB" works as a prefix above but is not a code here.
    EXPECT_TRUE(LeggiIntervento("AB").codice.isEmpty());
}

TEST_F(InterventiTest, ElencoDelSelettoreConPrefissoLetterale)
{
    struct Caso {
        QString testo;
        bool perDescrizione;
        QStringList righe;
    };
    // As a wildcard "C%" would also bring CX, and "_" would bring all the rows; taken literally
    // they give one row and none. The last case shows that the search by description ignores case.
    const Caso casi[] = {
        {"C%", false, {"C%    - PERCENTO "}},
        {"C", false, {"C%    - PERCENTO ", "CX    - CX VERA  "}},
        {"_", false, {}},
        {"", true, {"CX VERA   - CX   ", "PERCENTO  - C%   ", "PRIMA     - AB1  ", "SECONDA   - AB2  "}},
        {"p", true, {"PERCENTO  - C%   ", "PRIMA     - AB1  "}},
    };
    for (const Caso& c : casi) {
        // The widths are 5 for the code and 9 for the description, and -1 sets no limit on the
        // rows, so nothing may be reported as left out.
        const ElencoInterventi r = CercaInterventi(c.testo, c.perDescrizione, 5, 9, -1);
        ASSERT_TRUE(r.esito.ok) << r.esito.errore.toStdString();
        QStringList attese = c.righe;
        // The widths of the case table: code 5, description 9.
        for (QString& a : attese) {
            // Rebuilds the padding instead of trusting the spaces typed in the table: the parts
            // are trimmed and filled to their widths, so "C%" becomes five characters and PERCENTO
            // nine, in the order of the search.
            const QStringList parti = a.split(" - ");
            a = c.perDescrizione ? parti[0].trimmed().leftJustified(9) + " - " + parti[1].trimmed().leftJustified(5)
                                 : parti[0].trimmed().leftJustified(5) + " - " + parti[1].trimmed().leftJustified(9);
        }
        EXPECT_EQ(r.righe, attese) << c.testo.toStdString();
        EXPECT_FALSE(r.oltre);
    }
    // With a limit of 2 out of four rows, oltre reports that more exist. A limit equal to the
    // number of rows must not report it, which is the boundary checked just below.
    const ElencoInterventi due = CercaInterventi("", false, 5, 25, 2);
    EXPECT_EQ(due.righe.size(), 2);
    EXPECT_TRUE(due.oltre);
    EXPECT_FALSE(CercaInterventi("", false, 5, 25, 4).oltre);
}

// The code decides between adding and changing: NEW is not in the catalogue and takes the count
// from 4 to 5, while AB1 is and gets new values on its own row.
TEST_F(InterventiTest, SalvaAggiungeOModifica)
{
    ASSERT_TRUE(SalvaIntervento({"NEW", "NUOVO", 123}).ok);
    ASSERT_TRUE(SalvaIntervento({"AB1", "RIFATTA", 7}).ok);
    EXPECT_EQ(LeggiIntervento("NEW").descrizione, "NUOVO");
    EXPECT_EQ(LeggiIntervento("AB1").descrizione, "RIFATTA");
    EXPECT_EQ(LeggiIntervento("AB1").colore, 7);
    EXPECT_EQ(ContaInterventi(), 5);
}

TEST_F(InterventiTest, ConteggiEdEliminazioneLogica)
{
    assegna(1, "AB1");
    assegna(2, "AB1", "S");
    assegna(3, "AB2");
    appuntamento(1, 38610.5, "AB1");
    appuntamento(1, DataModelloMese(9), "AB1", "S");
    appuntamento(4, DataModelloMese(3), "AB1");
    appuntamento(5, 38611, "AB2");
    // The marked assignment of client 2 counts as well as the live one of client 1.
    EXPECT_EQ(ContaAssegnazioniIntervento("AB1"), 2);
    // Counts clients, not rows: AB1 has three appointments, two of client 1 (one of them marked)
    // and one of client 4, which makes 2.
    EXPECT_EQ(ContaClientiAppuntamentiIntervento("AB1"), 2);
    EXPECT_EQ(ContaAssegnazioniIntervento("CX"), 0);

    ASSERT_TRUE(EliminaIntervento("AB1").ok);
    EXPECT_TRUE(LeggiIntervento("AB1").codice.isEmpty());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCodice = 'AB1' AND AzDelete = 'S'"), 2);
    // The three are the real appointment and the two templates, one of which was marked before the
    // deletion.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApAzione = 'AB1' AND ApDelete = 'S'"), 3);
    // Another code's rows are left alone.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCodice = 'AB2' AND AzDelete = ' '"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApAzione = 'AB2' AND ApDelete = 'N'"), 1);
    EXPECT_FALSE(EliminaIntervento("AB1").ok) << "a code no longer there is not reported as deleted";
}

// Each pass makes a different step of the deletion fail. The passes share the catalogue, so AB2
// must survive one failure to be there for the next.
TEST_F(InterventiTest, EliminazioneInterrottaNonLasciaNienteAMeta)
{
    struct Guasto {
        const char* tabella;
        const char* colonna;
    };
    // The removal, the marking of the assignments, the marking of the appointments.
    for (const Guasto& g : {Guasto{"TabAzioni", "TbaCodice"}, Guasto{"Azioni", "AzCodice"},
                            Guasto{"Appuntamenti", "ApAzione"}}) {
        SCOPED_TRACE(g.tabella);
        // A failed pass leaves its live rows in place, so they are cleared first; otherwise the
        // same appointment could not be inserted again under its key.
        ASSERT_TRUE(gDbVisite.Execute("DELETE FROM visite.Azioni").ok);
        ASSERT_TRUE(gDbVisite.Execute("DELETE FROM visite.Appuntamenti").ok);
        assegna(1, "AB2");
        appuntamento(1, 38610.5, "AB2");
        // Declared outside the block so that the result can be checked once the denial has ended.
        // The checks read the same columns that the fault blocks.
        EsitoDb e;
        {
            LetturaNegata guasto(g.tabella, g.colonna);
            e = EliminaIntervento("AB2");
            // Shows that the fault was really met; without it a deletion that failed for another
            // reason would pass the test.
            EXPECT_EQ(guasto.negate(), 1);
        }
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(LeggiIntervento("AB2").codice, "AB2");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzDelete = ' '"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'N'"), 1);
    }
}

TEST_F(InterventiTest, InterventiDelClienteSostituitiInUnaTransazione)
{
    assegna(7, "AB1");
    assegna(7, "CX", "S");  // marked: stays, and is not listed
    assegna(7, "GONE");     // no longer in the catalogue: not listed
    assegna(8, "AB2");
    // Of client 7's three rows only AB1 is listed: CX is marked and GONE has no catalogue row to
    // supply its description and colour.
    ASSERT_TRUE(PreparaInterventiCliente(7).ok);
    QList<VoceIntervento> l = ElencoWkAzioni();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].codice, "AB1");
    EXPECT_EQ(l[0].colore, 255);

    EXPECT_TRUE(AggiungiWkAzione({"CX", "CX VERA", 16711680}));
    // The trailing blank is ignored in the comparison, so "AB1 " is the AB1 already in the list. A
    // code of blanks only is refused as well.
    EXPECT_FALSE(AggiungiWkAzione({"AB1 ", "PRIMA", 255})) << "a listed code is not added twice";
    EXPECT_FALSE(AggiungiWkAzione({" ", "", 0}));
    ASSERT_EQ(ElencoWkAzioni().size(), 2);

    ASSERT_TRUE(SalvaInterventiCliente(7).ok);
    // The live rows are now AB1 and CX. GONE was live but not in the list, so the save dropped it,
    // and the marked count of 1 below shows that it was deleted outright and not marked.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCliente = 7 AND AzDelete = ' '"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCliente = 7 AND AzDelete = 'S'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCliente = 8"), 1);

    // Everything removed: no live row left, the marked one stays.
    ASSERT_TRUE(TogliWkAzione("AB1").ok);
    ASSERT_TRUE(TogliWkAzione("CX").ok);
    ASSERT_TRUE(SalvaInterventiCliente(7).ok);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCliente = 7 AND AzDelete = ' '"), 0);
    // Counts live and marked rows together: 1 means that the removed rows are gone and only the CX
    // marked at the start is left.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCliente = 7"), 1);

    // A save cut short after the first new row leaves the live rows as they were.
    ASSERT_TRUE(AggiungiWkAzione({"AB1", "PRIMA", 255}));
    ASSERT_TRUE(SalvaInterventiCliente(7).ok);
    ASSERT_TRUE(AggiungiWkAzione({"AB2", "SECONDA", 65280}));
    EsitoDb e;
    {
        // The list now holds AB1 and AB2 while the table has AB1 live. The save replaces the live
        // rows, so without the rollback the client could be left with only part of the new set.
        CommitRifiutati guasto("Azioni", 1);
        e = SalvaInterventiCliente(7);
    }
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(gDbVisite.Valore("SELECT group_concat(AzCodice) FROM visite.Azioni WHERE AzCliente = 7 AND AzDelete = ' '")
                  .toString(),
              "AB1");
}

// A save turns the list into the templates of one month: listed codes become live with year 0,
// reviving a marked row if there is one, and templates not listed are marked with their year kept.
TEST_F(InterventiTest, MotiviDelMeseMarcatiERiscritti)
{
    const int set = DataModelloMese(9);
    // Same client, month and code as a template, but with a real date and time; it must come
    // through every save below unchanged.
    const double reale = DataOle(2005, 9, 15) + 0.5;
    appuntamento(7, set, "AB1", "N", 5);
    appuntamento(7, set, "AB2", "N", 6);
    appuntamento(7, set, "CX", "N", 7);
    appuntamento(7, set, "GONE", "N", 4);  // its code left the catalogue
    appuntamento(7, set, "C%", "S", 3);    // marked earlier
    appuntamento(7, DataModelloMese(10), "AB1", "N", 5);
    appuntamento(7, reale, "AB1", "N", 5);
    appuntamento(8, set, "AB1", "N", 5);

    ASSERT_TRUE(PreparaMotiviMese(7, 9).ok);
    QStringList codici;
    for (const VoceIntervento& v : ElencoWkAzioni()) codici << v.codice;
    // The order is that of the descriptions, CX VERA, PRIMA, SECONDA, not that of the codes. GONE
    // and the marked C% are left out.
    EXPECT_EQ(codici, (QStringList{"CX", "AB1", "AB2"}));

    // One of three removed, the marked one added back.
    ASSERT_TRUE(TogliWkAzione("CX").ok);
    ASSERT_TRUE(AggiungiWkAzione({"C%", "PERCENTO", 0}));
    ASSERT_TRUE(SalvaMotiviMese(7, 9).ok);
    EXPECT_EQ(stato(7, set, "AB1"), "N/0");
    EXPECT_EQ(stato(7, set, "AB2"), "N/0");
    EXPECT_EQ(stato(7, set, "CX"), "S/7") << "a removed reason keeps its year mark";
    EXPECT_EQ(stato(7, set, "GONE"), "S/4");
    EXPECT_EQ(stato(7, set, "C%"), "N/0") << "revived, not added again";
    // Five rows before and five after: C% was taken up again on its own row, as client, date and
    // code form the key.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApCliente = 7 AND ApData = ?", {set}), 5);
    // Live templates are reset along with the year: blank note, state A, blank cause, alarm 0. The
    // alarm is a real number, so it joins as "0.0".
    EXPECT_EQ(gDbVisite
                  .Valore("SELECT ApNote || ApStato || ApCausa || ApAllarm FROM visite.Appuntamenti WHERE ApCliente = 7"
                          " AND ApData = ? AND ApAzione = 'AB1'",
                          {set})
                  .toString(),
              " A 0.0");
    // Other months, real appointments and other clients are untouched.
    EXPECT_EQ(stato(7, DataModelloMese(10), "AB1"), "N/5");
    EXPECT_EQ(stato(7, reale, "AB1"), "N/5");
    EXPECT_EQ(stato(8, set, "AB1"), "N/5");

    // A new reason is added as a template.
    ASSERT_TRUE(AggiungiWkAzione({"CX", "CX VERA", 0}));
    ASSERT_TRUE(SalvaMotiviMese(7, 9).ok);
    EXPECT_EQ(stato(7, set, "CX"), "N/0");

    // An empty list marks every template of the month.
    ASSERT_TRUE(gDbVisite.Execute("DELETE FROM visite.WkAzioni").ok);
    ASSERT_TRUE(SalvaMotiviMese(7, 9).ok);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApCliente = 7 AND ApData = ? AND ApDelete = 'N'",
                    {set}),
              0);
    EXPECT_EQ(stato(7, reale, "AB1"), "N/5");
}

// Two faults strike the same save at different points, on reading the list and on writing the
// templates. The list of three codes is prepared once, because a failed save does not use it up.
TEST_F(InterventiTest, MotiviDelMeseInterrottiLascianoTutto)
{
    const int set = DataModelloMese(9);
    appuntamento(7, set, "AB1", "N", 5);
    ASSERT_TRUE(PreparaMotiviMese(7, 9).ok);
    ASSERT_TRUE(AggiungiWkAzione({"AB2", "SECONDA", 0}));
    ASSERT_TRUE(AggiungiWkAzione({"CX", "CX VERA", 0}));
    EsitoDb e;
    {
        // The list cannot be read once the month's templates are marked.
        LetturaNegata guasto("WkAzioni", "TbaCodice");
        e = SalvaMotiviMese(7, 9);
        EXPECT_EQ(guasto.negate(), 1);
    }
    EXPECT_FALSE(e.ok);
    // The old year 5 is the sign of the rollback: a completed save would have set it to 0, and one
    // stopped midway would have left the mark S.
    EXPECT_EQ(stato(7, set, "AB1"), "N/5");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti"), 1);
    {
        CommitRifiutati guasto("Appuntamenti", 1);
        e = SalvaMotiviMese(7, 9);
    }
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(stato(7, set, "AB1"), "N/5");
    // A count of 1 shows that neither AB2 nor CX was left behind as a new template.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti"), 1);
}
