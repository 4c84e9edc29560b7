// The product register without a window: save and its order row, duplicate with splits and the
// export row, deletion of a product with its mandates, the list searches and the panel's rules.
#include "app/Archivi.h"
#include "market/Prodotti.h"
#include "market/Valori.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {
// GoogleTest builds a new object for each test, so dati is constructed before SetUp runs and
// destroyed after the test ends. The helpers are static: they work on the global gDbOperativo and
// gDbIndici and use no member of the fixture.
struct ProdottiTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override
    {
        // Only the first element names std::tuple; the list type is deduced from it and the other
        // braces convert to it. MIX is the category that CategorieRipartibili leaves out in
        // PanelRules, while AZ and OB can take part in a split.
        for (const auto& [c, t, col, bc] : {std::tuple{"AZ", "A", 255, "5"}, {"OB", "O", 65280, "2"}, {"MIX", "M", 0, "9"}})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabCategorie (Codice, Tipo, Colore, BuoniCattivi) VALUES (?, ?, ?, ?)",
                                             {c, t, col, bc}).ok);
    }
    // Writes the register row directly instead of through SalvaProdotto, so the product gets no
    // order row in Indici and a blank or unknown category is stored as passed. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    static void prodotto(const QString& codice, const QString& descrizione, const QString& categoria)
    {
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, BuoniCattivi) VALUES (?, ?, ?, '0')",
                                         {codice, descrizione, categoria}).ok);
    }
    // A count(*) cannot yield -1, so that number is never mistaken for an expected count.
    static int conta(const QString& sql, const QVariantList& v = {}) { return gDbOperativo.Valore(sql, v, -1).toInt(); }
    static QStringList codici(const QList<RigaElencoProdotti>& r)
    {
        QStringList c;
        for (const auto& x : r) c << x.Codice;
        return c;
    }
    // A product with two mandates, each with a holder, movements, a PAC line and a coupon, plus
    // a mandate of another product that must survive.
    static void conMandati()
    {
        prodotto("P1", "UNO", "AZ");
        prodotto("P2", "DUE", "AZ");
        // P1 owns M1 and M2, P2 owns M3. The rows added here for holders, PAC lines and coupons
        // carry just the mandate code, so deleting a product has to reach them through Mandati.
        for (const auto& [m, p] : {std::pair{"M1", "P1"}, {"M2", "P1"}, {"M3", "P2"}}) {
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {m, p}).ok);
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES (?, 7)", {m}).ok);
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.MandatiPac (PacMandato, PacIndice) VALUES (?, 1)", {m}).ok);
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Cedole (CeMandato) VALUES (?)", {m}).ok);
        }
        // Codes run from 1 to 4 across the mandates. M1 gets two movements, so P1 has three and P2
        // has one.
        int codice = 1;
        for (const char* m : {"M1", "M1", "M2", "M3"})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (?, ?)", {codice++, m}).ok);
        ASSERT_TRUE(SalvaRigaRipartizione("P1", "AZ", 40).ok);
        // Two rows for each product: the order row with position 5, and a price of 1.5 on day
        // 40000. Deletion treats the two kinds differently, so both must exist. The code is bound
        // twice, once for each VALUES group.
        for (const char* p : {"P1", "P2"})
            ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore) VALUES (?, ?, 5), (?, 40000, 1.5)",
                                          {p, kDataRigaOrdine, p}).ok);
    }
    // The defaulted comparison lets a test compare the nine counts in one EXPECT_EQ. Aggregate
    // initialisation follows the field order, so a new field must be added at the same place in
    // contiDi and in the expected values.
    struct Conti {
        int mov, co, pac, ced, man, mp, prod, ordine, prezzi;
        bool operator==(const Conti&) const = default;
    };
    // The first four counts go by mandate, the others by product. The mandate is a LIKE pattern:
    // "M_" covers M1, M2 and M3 whoever owns them, so it also shows whether rows of P2 were lost,
    // while "M3" matches itself alone.
    static Conti contiDi(const QString& p, const QString& m)
    {
        return {conta("SELECT count(*) FROM dati.Movimenti WHERE MovMandato LIKE ?", {m}),
                conta("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato LIKE ?", {m}),
                conta("SELECT count(*) FROM dati.MandatiPac WHERE PacMandato LIKE ?", {m}),
                conta("SELECT count(*) FROM dati.Cedole WHERE CeMandato LIKE ?", {m}),
                conta("SELECT count(*) FROM dati.Mandati WHERE ManProdotto = ?", {p}),
                conta("SELECT count(*) FROM dati.TabMultiPartner WHERE MpProdotto = ?", {p}),
                conta("SELECT count(*) FROM dati.TabProdotti WHERE Codice = ?", {p}),
                gDbIndici.Valore("SELECT count(*) FROM indici.Indici WHERE IndProdotto = ? AND IndData = 2", {p}).toInt(),
                gDbIndici.Valore("SELECT count(*) FROM indici.Indici WHERE IndProdotto = ? AND IndData > 2", {p}).toInt()};
    }
};
} // namespace

TEST_F(ProdottiTest, SaveAddsTheOrderRowOnceAndKeepsAnExistingPosition)
{
    // Three ways of having no text: Categoria is empty, Moneta holds two blanks and Gruppo is not
    // set. Each must come back as a definite value.
    Prodotto p;
    p.Codice = "NEW1";
    p.Descrizione = "NUOVO";
    p.Categoria = "";
    p.Moneta = "  ";
    p.Tasso = 2.5;
    p.AcquistoDat = 40000;
    ASSERT_TRUE(SalvaProdotto(p, "EUR").ok());
    const auto letto = LeggiProdotto("NEW1");
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->Moneta, "EUR") << "blank currency is the base currency";
    EXPECT_EQ(letto->Categoria, " ") << "no category is one blank";
    EXPECT_EQ(letto->Gruppo, " ");
    EXPECT_DOUBLE_EQ(letto->Tasso, 2.5);
    EXPECT_EQ(letto->AcquistoDat, 40000);
    // Day 2 is kDataRigaOrdine. In that row IndValore is a display position, not a price, and a
    // new product starts at 999999999, far above a chosen position such as the 17 set below.
    QSqlQuery q = gDbIndici.Query("SELECT IndValore, IndMoneta, IndValoreMon FROM indici.Indici WHERE IndProdotto = 'NEW1' AND IndData = 2");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 999999999.0);
    EXPECT_EQ(q.value(1).toString(), "EUR");
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);

    // The price-index screen set a display position: a second save leaves it.
    ASSERT_TRUE(gDbIndici.Execute("UPDATE indici.Indici SET IndValore = 17 WHERE IndProdotto = 'NEW1'").ok);
    p.Descrizione = "CAMBIATO";
    // The base currency is now USD, so an order row written again would show USD and 999999999.
    // Reading 17.0EUR further down proves that both columns were left alone.
    ASSERT_TRUE(SalvaProdotto(p, "USD").ok());
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabProdotti WHERE Codice = 'NEW1'"), 1);
    EXPECT_EQ(DescrizioneProdotto("new1"), "CAMBIATO");
    EXPECT_EQ(gDbIndici.Valore("SELECT IndValore || IndMoneta FROM indici.Indici WHERE IndProdotto = 'NEW1'").toString(), "17.0EUR");
    EXPECT_EQ(DescrizioneProdotto("NONE"), "");
}

TEST_F(ProdottiTest, DuplicateCopiesSplitsAndNumbersExportRows)
{
    prodotto("A", "ALFA", "MIX");
    ASSERT_TRUE(SalvaRigaRipartizione("A", "AZ", 60).ok);
    ASSERT_TRUE(SalvaRigaRipartizione("A", "OB", 40).ok);
    // Row 57 lies below the range used for new codes, so B must get 201 and not 58.
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.TabProdExpo (Riga, Codice, Colonna) VALUES (57, 'X', 0)").ok);
    Prodotto p = *LeggiProdotto("A");
    p.Codice = "B";
    // The third argument names the source product. It makes the save a duplicate: the splits are
    // copied from A, an export row is added, and an existing code is refused instead of updated.
    ASSERT_TRUE(SalvaProdotto(p, "EUR", "A").ok());
    EXPECT_EQ(LeggiProdotto("B")->Descrizione, "ALFA");
    const auto righe = RigheRipartizione("B");
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0].categoria, "AZ");
    EXPECT_DOUBLE_EQ(righe[0].percentuale, 60);
    EXPECT_DOUBLE_EQ(righe[1].percentuale, 40);
    EXPECT_EQ(RigheRipartizione("A").size(), 2) << "the source keeps its rows";
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga || Codice || Colonna FROM dati.TabProdExpo WHERE Codice = 'B'").toString(), "201B0");
    EXPECT_EQ(gDbIndici.Valore("SELECT IndValore FROM indici.Indici WHERE IndProdotto = 'B' AND IndData = 2").toDouble(), 999999999.0);
    // B now holds row 201, the highest number, so the next duplicate takes 202.
    p.Codice = "C";
    ASSERT_TRUE(SalvaProdotto(p, "EUR", "A").ok());
    EXPECT_EQ(gDbOperativo.Valore("SELECT Riga FROM dati.TabProdExpo WHERE Codice = 'C'").toInt(), 202);

    // Refusals write nothing.
    p.Codice = "B";
    EXPECT_EQ(SalvaProdotto(p, "EUR", "A").rifiuto, "NUOVO CODICE GIA' ESISTENTE");
    p.Codice = " ";
    EXPECT_EQ(SalvaProdotto(p, "EUR", "A").rifiuto, "INDICARE IL NUOVO CODICE");
}

TEST_F(ProdottiTest, ExportRowNumbers)
{
    struct Caso {
        QList<QPair<int, QString>> righe;
        QString codice;
        int atteso;
    };
    // The next number is the higher of 200 and the highest row, plus 1: 57 gives 201, 201 gives
    // 202, 254 gives 255. A result of 0 means that no row is to be added, and -1 that one is
    // needed but no number is left.
    const Caso casi[] = {
        {{}, "B", 201},
        {{{57, "X"}}, "B", 201},
        {{{200, "X"}}, "B", 201},
        {{{201, "X"}}, "B", 202},
        {{{254, "X"}}, "B", 255},
        {{{255, "X"}}, "B", -1},          // the byte is full
        {{{230, "b"}}, "B", 0},           // already there, whatever the case
        {{{12, "X"}}, "LUNGO", 0},        // longer than the table keeps
    };
    for (const Caso& c : casi) {
        RigheExpo e;
        e.aperta = true;
        e.righe = c.righe;
        // RigheExpo keeps the highest row number apart from the list, so the test has to fill both
        // consistently. No database is read here.
        for (const auto& r : c.righe) e.massima = std::max(e.massima, r.first);
        EXPECT_EQ(RigaExpoPerCodice(e, c.codice), c.atteso) << c.codice.toStdString() << " after " << e.massima;
    }
}

// A duplicate that cannot be completed stores nothing of the new code: no export row number
// left (a refusal checked first), the export row refused by the database, the source's split
// unreadable. Each obstacle is set up, tried and taken away again.
TEST_F(ProdottiTest, DuplicateThatCannotCompleteStoresNothing)
{
    prodotto("A", "ALFA", "AZ");
    ASSERT_TRUE(SalvaRigaRipartizione("A", "AZ", 100).ok);
    struct Caso {
        const char* ostacolo;
        const char* rimozione;
        bool rifiuto;
    };
    // Row 255 makes the numbering return -1, which ends in a refusal with a message. The trigger
    // makes the insert itself fail, and the renamed table makes the read of the source's split
    // fail; these two are database errors, so rifiuto stays empty.
    const Caso casi[] = {
        {"INSERT INTO dati.TabProdExpo (Riga, Codice, Colonna) VALUES (255, 'Z', 0)", "DELETE FROM dati.TabProdExpo", true},
        {"CREATE TRIGGER dati.noexpo BEFORE INSERT ON TabProdExpo BEGIN SELECT RAISE(ABORT, 'bloccato'); END",
         "DROP TRIGGER dati.noexpo", false},
        {"ALTER TABLE dati.TabMultiPartner RENAME TO Altrove", "ALTER TABLE dati.Altrove RENAME TO TabMultiPartner", false},
    };
    for (const Caso& c : casi) {
        ASSERT_TRUE(gDbOperativo.Execute(c.ostacolo).ok) << c.ostacolo;
        Prodotto p = *LeggiProdotto("A");
        p.Codice = "B";
        const EsitoSalvataggioProdotto e = SalvaProdotto(p, "EUR", "A");
        EXPECT_FALSE(e.ok()) << c.ostacolo;
        EXPECT_EQ(e.rifiuto.isEmpty(), !c.rifiuto) << c.ostacolo;
        EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
        // The obstacle goes before the checks: with TabMultiPartner still renamed, an empty split
        // for B would prove nothing.
        ASSERT_TRUE(gDbOperativo.Execute(c.rimozione).ok) << c.rimozione;
        EXPECT_FALSE(LeggiProdotto("B")) << c.ostacolo;
        EXPECT_TRUE(RigheRipartizione("B").isEmpty()) << c.ostacolo;
        // The order row lives in indici, not in dati, so undoing the save has to cover both
        // databases.
        EXPECT_EQ(gDbIndici.Valore("SELECT count(*) FROM indici.Indici WHERE IndProdotto = 'B'").toInt(), 0) << c.ostacolo;
    }
}

TEST_F(ProdottiTest, DeletionRemovesEverythingOfTheProductOnly)
{
    conMandati();
    ASSERT_TRUE(EliminaProdotto("P1").ok);
    // Before the call the counts were 4, 3, 3, 3, 2, 1, 1, 1, 1. The pattern still finds the
    // single row of M3 in each of the first four.
    EXPECT_EQ(contiDi("P1", "M_"), (Conti{1, 1, 1, 1, 0, 0, 0, 0, 1})) << "only M3 of P2 is left, and P1's price";
    // The sixth count is 0 because conMandati gives a split to P1 alone.
    EXPECT_EQ(contiDi("P2", "M3"), (Conti{1, 1, 1, 1, 1, 0, 1, 1, 1}));
}

TEST_F(ProdottiTest, DeletionFailingMidwayLeavesEverything)
{
    conMandati();
    // Taken before the trigger is created, as the state that the failed deletion must restore in
    // full.
    const Conti prima = contiDi("P1", "M_");
    // The mandates cannot go: the movements and holders deleted before must come back.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.nomandati BEFORE DELETE ON Mandati BEGIN SELECT RAISE(ABORT, 'bloccato'); END").ok);
    const EsitoDb r = EliminaProdotto("P1");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.errore.contains("bloccato"));
    EXPECT_EQ(contiDi("P1", "M_"), prima);
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(ProdottiTest, ListByCodeAndDescriptionKeepsProductsWithoutCategory)
{
    prodotto("00A", "ROSSO", "AZ");
    prodotto("00B", "ros verde", "OB");
    prodotto("01C", "ROTA", " ");     // blank category
    prodotto("00D", "ROSZZZ", "GONE");  // unknown category
    prodotto("0_E", "L'AQUILA", "AZ");
    struct Caso {
        QString testo;
        bool perCodice;
        int colonna;
        bool discendente;
        QStringList attesi;
    };
    // Sorting and matching ignore case: in descending order "ROSSO" comes before "ros verde",
    // because S follows the blank, whereas a binary comparison would put the lower-case text
    // first. ROTA falls outside the ROS range, and blank text sets no limit.
    const Caso casi[] = {
        {"00", true, 0, false, {"00A", "00B", "00D"}},
        {"0_", true, 0, false, {"0_E"}},                    // "_" is no wildcard
        {"", true, 1, true, {"01C", "00D", "00A", "00B", "0_E"}},  // by description descending
        {"ROS", false, 0, false, {"00A", "00B", "00D"}},   // ROS up to ROSzzz, any case
        {"L'A", false, 0, false, {"0_E"}},
        {"  ", false, 0, false, {"00A", "00B", "00D", "01C", "0_E"}},
    };
    for (const Caso& c : casi) {
        EsitoDb e;
        const auto r = ElencoProdotti(c.testo, c.perCodice, c.colonna, c.discendente, &e);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(codici(r), c.attesi) << c.testo.toStdString();
    }
    const auto r = ElencoProdotti("00A", true, 0, false);
    ASSERT_EQ(r.size(), 1);
    // Type and colour are not columns filled by prodotto; they come from the AZ row of
    // TabCategorie.
    EXPECT_EQ(r[0].Tipo, "A");
    EXPECT_EQ(r[0].Colore.toInt(), 255);
}

TEST_F(ProdottiTest, PanelRules)
{
    struct CasoPeriodo {
        int periodo, tipo;
        QString voce, messaggio;
        bool suCombo;
    };
    // Number and type of period go together: both set or both missing is accepted, and one without
    // the other gives a message. suCombo is true when the type is the missing part.
    const CasoPeriodo periodi[] = {
        {0, 0, " ", "", false},
        {3, 2, "mesi", "", false},
        {0, 2, "mesi", "Indicare quanti mesi", false},
        {3, 0, " ", "Indicare il tipo periodo", true},
    };
    for (const auto& c : periodi) {
        // Starts as the opposite of the expected value, so the check fails if RegolaPeriodo leaves
        // the flag unwritten.
        bool suCombo = !c.suCombo;
        EXPECT_EQ(RegolaPeriodo(c.periodo, c.tipo, c.voce, &suCombo), c.messaggio);
        EXPECT_EQ(suCombo, c.suCombo) << c.messaggio.toStdString();
    }
    // 40 percent of 1.5 is 0.6. A percentage of 0 does not give 0 but the whole 1.5.
    EXPECT_NEAR(CompensoPromotore(1.5, 40), 0.6, 1e-6);
    EXPECT_NEAR(CompensoPromotore(1.5, 0), 1.5, 1e-6);
    EXPECT_EQ(VociBuoniCattivi().size(), 10);
    EXPECT_EQ(VociBuoniCattivi().at(9), "9=Ripartito");
    EXPECT_EQ(CategorieRipartibili(), (QStringList{"AZ", "OB"}));
    EXPECT_EQ(ClasseCategoria("ob"), 2);
    EXPECT_FALSE(ClasseCategoria("NONE"));
    // Without split rows the total is an empty optional, which differs from a total of 0. This has
    // to be checked before the first row of P is saved.
    EXPECT_FALSE(TotaleRipartizione("P"));
    ASSERT_TRUE(SalvaRigaRipartizione("P", "AZ", 30).ok);
    ASSERT_TRUE(SalvaRigaRipartizione("P", "OB", 30).ok);
    // AZ goes from 30 to 45, and with the 30 of OB the total is 75. A second AZ row would have
    // made it 105.
    ASSERT_TRUE(SalvaRigaRipartizione("P", "AZ", 45).ok);  // changes the row
    EXPECT_DOUBLE_EQ(TotaleRipartizione("P").value_or(-1), 75);
}
