/*
 * These tests check the statement grid: its rows and cell texts, subtotals and totals, column
 * layouts, pie sectors with their legend, mandate marks and aggregated rates. Most of them adjust
 * the fixture's tables or the settings in s, call riempi with an optional string of column codes,
 * and compare the returned data or the row texts from TestiRighe, where cells are joined by a bar.
 * The changes must come before riempi, since the returned data is a picture of that moment. Rows
 * and mandates are often reached by position, so the order of the fixture's mandates matters to
 * many checks.
 */
#include "situation/FixtureGrigliaSituazione.h"

#include "app/Archivi.h"
#include "situation/CalcoloTir.h"
#include "situation/StampeInteressiMandati.h"
#include "situation/ValutazioneSituazione.h"

#include <cmath>
#include <vector>

namespace {

// Compares the grid row by row, naming the first row that differs.
void confrontaRighe(const GrigliaSituazioneDati& d, const QStringList& attese)
{
    // The loop stops at the shorter list, so a missing row cannot cause a read past the end; the
    // size check afterwards reports rows missing or left over.
    const QStringList righe = TestiRighe(d);
    for (int i = 0; i < std::min(righe.size(), attese.size()); ++i)
        EXPECT_EQ(righe[i].toStdString(), attese[i].toStdString()) << "row " << i;
    EXPECT_EQ(righe.size(), attese.size());
}

} // namespace

// The default layout: every cell of the fixture client, gross, weights of the invested amount.
TEST_F(GrigliaSituazioneTest, GoldenDefaultLayout)
{
    // Shares on subtotal rows are of the statement's total: 1,510 invested and 1,590 balance over
    // 5,335 give 28,3% and 29,8%. In the category rows below the separator they are of the group:
    // 1,510 of 2,590 is 58,30% and 1,590 of 2,685 is 59,22%. The 173,91 of M007 is its gain of 400
    // over 100 paid in plus 130 net transfers; the grand 11,38 is 545 over 4,790 invested.
    const GrigliaSituazioneDati d = riempi();
    confrontaRighe(d, {
        "||AZI||||||||||||||||",
        " 1|M001=p|PA-AZIONARIO A|      1.000,00|        990,00||||      1.000,00|        100,00|      1.100,00|       100,000|     10,00|     11,00|  10,00|  10,46|AZI|A|",
        " 2|M002 d|PUSD-FONDO USD|        500,00|        500,00||||        500,00|        -20,00|        480,00|        50,000|     10,00|     12,00|  -4,00||AZI|A|",
        " 3|M003  |PGBP-FONDO GBP|         10,00|         10,00||||         10,00||         10,00|        --|        --|        --|||AZI|A|",
        "||   28,3%                    29,8%||||||||||||||||",
        "||OBB||||||||||||||||",
        " 4|M005  |PTIT-BTP                        M|      1.000,00|      1.000,00||||      1.000,00|         -5,00|        995,00|     1.000,000|      1,00|      0,98|  -0,50||OBB|B|",
        "||  18,74%                   18,65%||||||||||||||||",
        "||POL||||||||||||||||",
        " 5|M004  |0050-POLIZZA VITA RIVAL 15/03/20I|      2.000,00|      1.980,00||||      2.000,00|         50,00|      2.050,00|        --|        --|        --|   2,50|   3,00|POL|B|",
        "||  37,49%                   38,43%||||||||||||||||",
        "||AZI||||||||||||||||",
        " 6|M006  |PZER-AZIONE ZERO|         80,00|         80,00||||         80,00|         20,00|        100,00|        20,000|      4,00|      5,00|  25,00||AZI|C|",
        "||    1,5%                    1,87%||||||||||||||||",
        "||LIQ||||||||||||||||",
        " 7|M007  |PLIQ-LIQUIDITA|        100,00|        100,00|        150,00|        -20,00|         30,00|        200,00|        400,00|        600,00|       300,000|      0,50|      2,00| 173,91||LIQ|C|         75,00",
        "||   3,75%                   11,25%||||||||||||||||",
        "===|===%inv.=========|===================================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================",
        "|   58,30%|AZI                        59,22%|      1.510,00|      1.500,00||||      1.510,00|         80,00|      1.590,00||||   5,30|     10|||",
        "|   38,61%|OBB                        37,06%|      1.000,00|      1.000,00||||      1.000,00|         -5,00|        995,00||||  -0,50||||",
        "|    3,09%|AZI                         3,72%|         80,00|         80,00||||         80,00|         20,00|        100,00||||  25,00|     10|||",
        "||      Totali generali (1)|      2.590,00|      2.580,00||||      2.590,00|         95,00|      2.685,00||||   3,67|     10|||",
        " ||||||||||||||||||",
        "|   90,91%|POL                        77,36%|      2.000,00|      1.980,00||||      2.000,00|         50,00|      2.050,00||||   2,50||||",
        "|    9,09%|LIQ                        22,64%|        100,00|        100,00|        150,00|        -20,00|         30,00|        200,00|        400,00|        600,00|||| 173,91||||         75,00",
        "||      Totali generali (2)|      2.100,00|      2.080,00|        150,00|        -20,00|         30,00|      2.200,00|        450,00|      2.650,00||||  20,45||||         75,00",
        "===|=================|===================================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================|=================",
        "||                     T O T A L I|      4.690,00|      4.660,00|        150,00|        -20,00|         30,00|      4.790,00|        545,00|      5.335,00||||  11,38||||         75,00",
    });
    // AZI split by the group ordering: two header rows, two subtotals and two records.
    ASSERT_EQ(d.categorie.size(), 5u);
    // M006 is AZI too but in group C, after the mandates of group B, so its category opens again
    // as a record of its own instead of joining the first.
    EXPECT_EQ(d.categorie[0].categoria, "AZI");
    EXPECT_EQ(d.categorie[3].categoria, "AZI");
    EXPECT_EQ(d.lettere, (QStringList{"1", "2"}));
    EXPECT_TRUE(d.conRighe);
    EXPECT_FALSE(d.avvisoMarriage);
    EXPECT_TRUE(d.conProdottiVitariv);
    // The last listed mandate stays current, with its marks.
    EXPECT_EQ(gCodMandato, "M007");
    EXPECT_EQ(d.segni.segnoDasPac, " ");
}

// Five columns only: the header, subtotal and category texts land in the product column, the
// separator label in the mandate column.
TEST_F(GrigliaSituazioneTest, GoldenLayoutOfFiveCodes)
{
    // Codes are read two digits at a time: 01 mandate, 02 product, 10 balance, 14 absolute
    // percentage, 15 rate. Columns follow the order of the string.
    const GrigliaSituazioneDati d = riempi(QStringLiteral("0102101415"));
    EXPECT_EQ(d.layout.intestazioni, (QStringList{" MANDATO ", " %inves.     PRODOTTO      %saldo", "     SALDO", " % ASS", " % TIR"}));
    confrontaRighe(d, {
        "|AZI|||",
        "M001=p|PA-AZIONARIO A|      1.100,00|  10,00|  10,46",
        "M002 d|PUSD-FONDO USD|        480,00|  -4,00|",
        "M003  |PGBP-FONDO GBP|         10,00||",
        "|   28,3%                    29,8%|||",
        "|OBB|||",
        "M005  |PTIT-BTP                        M|        995,00|  -0,50|",
        "|  18,74%                   18,65%|||",
        "|POL|||",
        "M004  |0050-POLIZZA VITA RIVAL 15/03/20I|      2.050,00|   2,50|   3,00",
        "|  37,49%                   38,43%|||",
        "|AZI|||",
        "M006  |PZER-AZIONE ZERO|        100,00|  25,00|",
        "|    1,5%                    1,87%|||",
        "|LIQ|||",
        "M007  |PLIQ-LIQUIDITA|        600,00| 173,91|",
        "|   3,75%                   11,25%|||",
        "===%inv.=========|===================================|=================|=================|=================",
        "   58,30%|AZI                        59,22%|      1.590,00|   5,30|     10",
        "   38,61%|OBB                        37,06%|        995,00|  -0,50|",
        "    3,09%|AZI                         3,72%|        100,00|  25,00|     10",
        "|      Totali generali (1)|      2.685,00|   3,67|     10",
        " ||||",
        "   90,91%|POL                        77,36%|      2.050,00|   2,50|",
        "    9,09%|LIQ                        22,64%|        600,00| 173,91|",
        "|      Totali generali (2)|      2.650,00|  20,45|",
        "=================|===================================|=================|=================|=================",
        "|                     T O T A L I|      5.335,00|  11,38|",
    });
}

TEST_F(GrigliaSituazioneTest, OneTotalGroupEndsWithItsTotalRow)
{
    // Every category now carries the same total letter, so the two groups of the default fixture,
    // 2,685 and 2,650, merge into one of 5,335.
    esegui("UPDATE dati.TabCategorie SET Totale = '1'");
    const GrigliaSituazioneDati d = riempi(QStringLiteral("0102101415"));
    const QStringList righe = TestiRighe(d);
    EXPECT_EQ(righe.last(), "|         Totali generali|      5.335,00|  11,38|     10");
    EXPECT_EQ(d.gruppi.size(), 1u);
    // No blank row, no second separator, no grand row.
    for (const auto& r : d.righe) {
        EXPECT_NE(r.tipo, TipoRigaSituazione::Vuota);
        EXPECT_NE(r.tipo, TipoRigaSituazione::TotaleGenerale);
    }
    EXPECT_EQ(std::count_if(d.righe.begin(), d.righe.end(),
                            [](const auto& r) { return r.tipo == TipoRigaSituazione::Separatore; }),
              1);
    // The grand figures are the group's.
    EXPECT_DOUBLE_EQ(d.totali.saldo, 5335);
    // The figure is 545 gained over 4,790 invested, the same as with two groups, since grouping
    // does not touch the sums.
    EXPECT_DOUBLE_EQ(d.totali.percAss, 11.38);
}

TEST_F(GrigliaSituazioneTest, BlankTotalLetterCountsAsZero)
{
    // A missing letter and a blank one must both fall into group 0; kept apart, POL and LIQ would
    // give two totals instead of the single 2.650,00 checked below.
    esegui("UPDATE dati.TabCategorie SET Totale = NULL WHERE Codice = 'POL'");
    esegui("UPDATE dati.TabCategorie SET Totale = ' ' WHERE Codice = 'LIQ'");
    const GrigliaSituazioneDati d = riempi();
    // Letters stand in the order their categories first appear, not sorted: 1 comes before 0.
    EXPECT_EQ(d.lettere, (QStringList{"1", "0"}));
    EXPECT_TRUE(TestiRighe(d).contains("||      Totali generali (0)|      2.100,00|      2.080,00|        150,00|"
                                       "        -20,00|         30,00|      2.200,00|        450,00|      2.650,00||||"
                                       "  20,45||||         75,00"));
}

// Weights as shares of the statement's total (PesoIEoGen not 0), and 0% without a total.
// A blank currency is the euro: a product without a price is carried at what was put in (1,000),
// not at its 980 units, on the grid as on the statement's rows, and a rate of 1 leaves the units
// of a priced one as they are.
TEST_F(GrigliaSituazioneTest, BlankCurrencyIsTheEuroOnTheGridAndTheStatement)
{
    mandato("M010", "PBLK");
    // Units and amount differ on purpose, 980 against 1,000, so the cell shows which of the two
    // the balance was taken from.
    finta({.mandato = "M010", .prodotto = "PBLK", .descrizione = "SENZA MONETA", .categoria = "AZI", .gruppo = "A",
           .moneta = "", .vLordo = 1000, .vNetto = 1000, .effett = 1000, .indice = 1, .quote = 980},
          1000);
    mandato("M011", "PA");
    // The 50 units have a price of 11, so the balance must be 550 and not the 500 put in; the
    // currency here is a space, where M010 has an empty text.
    finta({.mandato = "M011", .prodotto = "PA", .descrizione = "AZIONARIO A", .categoria = "AZI", .gruppo = "A",
           .moneta = " ", .vLordo = 500, .vNetto = 500, .effett = 500, .indice = 10, .quote = 50},
          550);
    const GrigliaSituazioneDati d = riempi();
    struct Caso {
        const char* mandato;
        const char* prodotto;
        double quote, effettivo;
        const char* cella;
        double valore;
    };
    // Each mandate is valued twice, by the grid's balance cell and by ValoreRigaSituazione; both
    // must agree, or grid and statement would show different balances.
    for (const Caso& c : {Caso{"M010", "PBLK", 980, 1000, "1.000,00", 1000}, Caso{"M011", "PA", 50, 500, "550,00", 550}}) {
        SCOPED_TRACE(c.mandato);
        const auto riga = std::find_if(d.righe.begin(), d.righe.end(), [&](const RigaGrigliaSituazione& r) {
            return r.tipo == TipoRigaSituazione::Mandato && r.mandato == c.mandato;
        });
        // An ASSERT, because the next line reads through riga and would go past the end of the
        // rows if the mandate were not listed.
        ASSERT_NE(riga, d.righe.end());
        // Index 10 is the balance column of the default layout; cells are padded on the left to
        // line up, hence the trim.
        EXPECT_EQ(riga->celle[10].trimmed(), c.cella);
        EXPECT_DOUBLE_EQ(ValoreRigaSituazione(c.prodotto, " ", c.quote, c.effettivo, s.dataValutazione), c.valore);
    }
}

TEST_F(GrigliaSituazioneTest, WeightsOfTheStatementTotal)
{
    // The second argument switches the left-hand weight from invested amount to balance: AZI goes
    // from 58,30% to 1,590 / 5,335 = 29,80%. The right-hand share stays 59,22%, as it is of the
    // group's own balance.
    GrigliaSituazioneDati d = riempi(QStringLiteral("0102"), 1);
    QStringList righe = TestiRighe(d);
    EXPECT_TRUE(righe.contains("==%saldo=========|==================================="));
    // AZI: 1,590 of 5,335; the two categories of group 2 sum to their group's share.
    EXPECT_TRUE(righe.contains("   29,80%|AZI                        59,22%"));
    EXPECT_TRUE(righe.contains("   38,43%|POL                        77,36%"));
    // A total of 0 must give 0% and not a division by zero. The group share is unchanged because
    // it divides by the group's balance, not by this figure.
    s.totaleSituazione = 0;
    d = riempi(QStringLiteral("0102"), 1);
    righe = TestiRighe(d);
    EXPECT_TRUE(righe.contains("      0%|AZI                        59,22%"));
    // The subtotals show 0 of a total of 0.
    EXPECT_TRUE(righe.contains("|      0%                       0%"));
}

// % ASS over the invested amount (gPercAss "I", gain below gPercMax per cent), over paid in
// plus positive net transfers otherwise; blank for a gain of 0.
TEST_F(GrigliaSituazioneTest, AbsolutePercentageUnderBothSettings)
{
    // Raises what was paid in without touching the invested 1,000, so the two bases part: a gain
    // of 100 is 10,00 over 1,000 and 8,00 over 1,250.
    esegui("UPDATE main.MovimentiFinti SET FinVLordo = 1250 WHERE FinMandato = 'M001'");
    struct Caso {
        QString percAss;
        QString m001, m003, m007;
    };
    for (const Caso& c : {Caso{"I", "  10,00", "", " 173,91"}, Caso{"V", "   8,00", "", " 173,91"}}) {
        SCOPED_TRACE(c.percAss.toStdString());
        gPercAss = c.percAss;
        const GrigliaSituazioneDati d = riempi(QStringLiteral("0114"));
        QStringList celle;
        for (const auto& r : d.righe)
            if (r.tipo == TipoRigaSituazione::Mandato) celle << r.celle[1];
        // The positions follow the grid, where M005 comes before M004: 0 is M001, 2 is M003 and 6
        // is M007.
        EXPECT_EQ(celle[0], c.m001);
        EXPECT_EQ(celle[2], c.m003);
        EXPECT_EQ(celle[6], c.m007);
    }
}

TEST_F(GrigliaSituazioneTest, IncomingTransfersAloneWhenNothingPaidIn)
{
    // With nothing paid in, the outgoing 20 is ignored and the base is the 150 received. Otherwise
    // the net transfer is added only if positive: 100 + 130 = 230, while 10 - 20 leaves the base
    // at 100.
    EXPECT_DOUBLE_EQ(BaseVersatoSituazione(0, 150, -20), 150);
    EXPECT_DOUBLE_EQ(BaseVersatoSituazione(100, 150, -20), 230);
    EXPECT_DOUBLE_EQ(BaseVersatoSituazione(100, 10, -20), 100);
    // Starts at 1 so that the check on 0 proves the output is reset even when the function returns
    // false for want of a base.
    double p = 1;
    EXPECT_FALSE(PercentualeAssoluta(10, 0, 0, &p));
    EXPECT_EQ(p, 0);
}

// F7: every amount again in lire without decimals; the figures of the computation stay.
TEST_F(GrigliaSituazioneTest, OtherBaseCurrencyRewritesEveryAmount)
{
    // At 1936.27 lire to the euro, 1,000 becomes 1.936.270 and a unit price of 10 becomes
    // 19.362,70.
    gValutaBase = gCodLire;
    const GrigliaSituazioneDati d = riempi(QStringLiteral("0002031012131018"));
    const QStringList righe = TestiRighe(d);
    // Amounts by the lira format; unit prices in the base currency by gFormatoNumeri.
    // Code 10 twice: two columns of their own.
    EXPECT_EQ(righe[1], " 1|PA-AZIONARIO A|     1.936.270|     2.129.897| 19.362,70| 21.298,97|     2.129.897|");
    EXPECT_EQ(righe[15],
              " 7|PLIQ-LIQUIDITA|       193.627|     1.161.762|    968,14|  3.872,54|     1.161.762|       145.220");
    // The subtotal shares are of the total computed in euro.
    EXPECT_EQ(righe[4], "|   28,3%                    29,8%||||||");
    // Only the texts are converted: the figure in s must stay in euro, since the shares are worked
    // out from it.
    EXPECT_DOUBLE_EQ(s.totaleSituazione, 5335);
    EXPECT_EQ(righe.last(), "|                     T O T A L I|     9.081.106|    10.330.000|||    10.330.000|       145.220");
}

TEST_F(GrigliaSituazioneTest, ClientHoldingNothingInPersonGetsTheMarriageNotice)
{
    // With these rows gone, client 10 is linked to a mandate only through CoIntestato, while
    // CoCliente names client 30. That is the case the notice is for.
    esegui("DELETE FROM dati.Cointestatari WHERE CoCliente = 10");
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M001', 30, 10)");
    GrigliaSituazioneDati d = riempi(QStringLiteral("0102"));
    EXPECT_TRUE(d.avvisoMarriage);
    // The mandate also gets an M at the end of its product text; row 0 is the category header, so
    // M001 is row 1.
    EXPECT_EQ(d.righe[1].celle[1], "PA-AZIONARIO A                  M");
    // One mandate held in person suppresses it.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M006', 10, 0)");
    d = riempi(QStringLiteral("0102"));
    EXPECT_FALSE(d.avvisoMarriage);
}

TEST_F(GrigliaSituazioneTest, NoRowToShowLeavesTheGridEmpty)
{
    // Rows with this mark at 0 are left out of the grid, which empties it although the client and
    // the mandates are still there.
    esegui("UPDATE main.MovimentiFinti SET FinBuoniCattivi = '0'");
    const GrigliaSituazioneDati d = riempi();
    EXPECT_FALSE(d.conRighe);
    EXPECT_TRUE(d.righe.empty());
    EXPECT_TRUE(d.categorie.empty());
    EXPECT_FALSE(d.avvisoMarriage);
    // The client is cleared before the rows are made listable again, so the second check fails
    // only if client 0 is not turned away by itself.
    s.cliente = 0;
    esegui("UPDATE main.MovimentiFinti SET FinBuoniCattivi = '5'");
    EXPECT_FALSE(riempi().conRighe);
}

// Code 18 only for a period after 01/01/1900 that starts after the client's first movement.
TEST_F(GrigliaSituazioneTest, OpeningBalanceColumnOnlyWhenItApplies)
{
    // In the default layout code 18 stands at position 18, so the same number serves as index for
    // widths, headings and cells.
    const int codice18 = 18;
    struct Caso {
        int inizio, primo;
        bool mostrata;
    };
    // The second case has the start on 01/01/1900 itself and the third on the very day of the
    // first movement: both limits are strict, so neither shows the column.
    for (const Caso& c : {Caso{dt(2024, 1, 1), dt(2020, 3, 15), true}, Caso{dt(1900, 1, 1), 0, false},
                          Caso{dt(2024, 1, 1), dt(2024, 1, 1), false}}) {
        s.dataInizio = c.inizio;
        s.primoMovimentoCliente = c.primo;
        const LayoutSituazione l = LayoutSituazioneDaCampi(s, kLayoutSituazionePredefinito);
        // A column that does not apply is narrowed to 1 and loses its heading but is not removed,
        // so the positions of the others do not shift.
        EXPECT_EQ(l.larghezze[codice18], c.mostrata ? 1520 : 1) << c.inizio;
        EXPECT_EQ(l.intestazioni[codice18], c.mostrata ? "SALDO INIZIALE" : "");
        // The cells are written all the same.
        GrigliaSituazioneDati d;
        // Filled straight from this layout, to show that hiding the column does not stop its cell
        // being written; row 15 is M007, with its opening balance of 75.
        RiempiGrigliaSituazione(s, l, 0, d);
        EXPECT_EQ(d.righe[15].celle[codice18], "         75,00");
    }
}

TEST_F(GrigliaSituazioneTest, LayoutCodesAndWidths)
{
    // The mandate column is sized from the longest mandate code, 110 for each character plus 220:
    // 9 gives 1,210.
    gLungMaxMandato = 9;
    // The 10 after the broken pair is never reached, so three columns come out; the 7 fixed ones
    // asked for are cut to 2.
    LayoutSituazione l = LayoutSituazioneDaCampi(s, QStringLiteral("0201991x10"), 7);
    // The pair "1x" ends the layout; code 99 is a blank column one twip wide.
    EXPECT_EQ(l.codici, (QVector<int>{2, 1, 99}));
    EXPECT_EQ(l.larghezze, (QVector<int>{3540, 9 * 110 + 220, 1}));
    EXPECT_EQ(l.intestazioni, (QStringList{" %inves.     PRODOTTO      %saldo", " MANDATO ", ""}));
    EXPECT_EQ(l.colonnaProdotto, 0);
    EXPECT_EQ(l.colonnaMandato, 1);
    EXPECT_EQ(l.colonnaProgressivo, kColonnaAssente);
    // The edges add up the widths of the columns before it: only the product column, 3,540, stands
    // to the left here.
    EXPECT_EQ(l.sinistraMandato, 3540);
    EXPECT_EQ(l.destraMandato, 3540 + 1210);
    EXPECT_EQ(l.colonneFisse, 2);  // kept below the number of columns
    EXPECT_EQ(PosizioneColonnaLayout(QStringLiteral("0102101415"), 10), 2);
    // A code that is not in the string gives 0, the same answer as a code in first place, so a
    // caller cannot tell the two apart from the result.
    EXPECT_EQ(PosizioneColonnaLayout(QStringLiteral("0102101415"), 0), 0);
    EXPECT_EQ(PosizioneColonnaLayout(QStringLiteral("1020"), 2), 0);  // "02" not at a pair boundary
}

// The layout named in the own ini, when the Layout table is open; any other case the default.
TEST_F(GrigliaSituazioneTest, AppliedLayoutComesFromTheIniAndTheTable)
{
    // The row is stored under the list name Sitxcli and the layout name BREVE; both must match the
    // ini entry for it to be picked.
    esegui("INSERT INTO dati.Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES ('Sitxcli', 'BREVE', '000110', 1)");
    dati.ini("LAYOUT", "Sitxcli", "BREVE");
    ApriLayout();
    ASSERT_TRUE(gApertoLayout);
    LayoutSituazione l = ApplicaLayoutSituazione(s);
    EXPECT_EQ(l.nome, "BREVE");
    EXPECT_EQ(l.codici, (QVector<int>{0, 1, 10}));
    EXPECT_EQ(l.colonneFisse, 1);
    // A name with no row in the table falls back to the default fields and to its 3 fixed columns.
    dati.ini("LAYOUT", "Sitxcli", "NESSUNO");
    l = ApplicaLayoutSituazione(s);
    EXPECT_EQ(l.campi, kLayoutSituazionePredefinito);
    EXPECT_EQ(l.colonneFisse, 3);
    // The ini names an existing layout again, so the default returned below can only be due to the
    // table being closed.
    dati.ini("LAYOUT", "Sitxcli", "BREVE");
    ChiudiLayout();
    EXPECT_EQ(ApplicaLayoutSituazione(s).campi, kLayoutSituazionePredefinito);
}

TEST_F(GrigliaSituazioneTest, LayoutWithoutProductColumnLeavesHeadersBlankAndNoPies)
{
    // The codes are 00, 01 and 10. Without 02 the category texts have no column to land in, so the
    // header row is still there but empty, and no pie is laid out.
    const GrigliaSituazioneDati d = riempi(QStringLiteral("000110"));
    EXPECT_EQ(TestiRighe(d)[0], "||");
    EXPECT_EQ(d.torta.larghezza, 0);
    EXPECT_TRUE(d.torta.spicchi.empty());
    for (const auto& e : d.torta.etichette) EXPECT_FALSE(e.visibile);
}

TEST_F(GrigliaSituazioneTest, PieSectorsAndLegend)
{
    const GrigliaSituazioneDati d = riempi();
    // Two total groups, each with a pie 5,050 wide.
    EXPECT_EQ(d.torta.larghezza, 2 * 5050);
    ASSERT_EQ(d.torta.spicchi.size(), 5u);
    // Group 1: AZI 59.22, OBB 37.06, AZI 3.72 from 0.00001; the last is cut at 99.89245.
    const auto& sp = d.torta.spicchi;
    // A sector starts where the one before it ends, so the order of the categories fixes the
    // drawing: 59.22, then 96.28, then the rest. The three shares would reach 100.00001, so the
    // last end is brought back to the cap.
    EXPECT_EQ(sp[0].gruppo, 1);
    EXPECT_DOUBLE_EQ(sp[0].inizio, 0.00001);
    EXPECT_DOUBLE_EQ(sp[0].fine, 0.00001 + 59.22);
    EXPECT_DOUBLE_EQ(sp[1].fine, 0.00001 + 59.22 + 37.06);
    EXPECT_DOUBLE_EQ(sp[2].inizio, sp[1].fine);
    EXPECT_DOUBLE_EQ(sp[2].fine, 99.89245);
    EXPECT_EQ(sp[0].colore, 255u);
    // The value used when a category has no colour in the table; the legend label must carry the
    // same one to match its sector.
    EXPECT_EQ(sp[1].colore, 22222u);  // OBB has no colour
    EXPECT_EQ(sp[3].gruppo, 2);
    EXPECT_DOUBLE_EQ(sp[3].inizio, 0.00001);
    // Legend slots: group 1 from 0, group 2 from 10, at the categories' positions.
    const auto& e = d.torta.etichette;
    // The slot is the category's place in the whole list, plus 10 for the second group: POL is
    // third, so 2 + 10 = 12, and LIQ is fifth, so 14. Slots 2 and 10 stay hidden because POL and
    // the first AZI belong to the other group.
    EXPECT_EQ(e[0].categoria, "AZI");
    EXPECT_EQ(e[0].percentuale, "59,22");
    EXPECT_EQ(e[1].categoria, "OBB");
    EXPECT_EQ(e[1].colore, 22222u);
    EXPECT_EQ(e[3].percentuale, "3,72");
    EXPECT_EQ(e[12].categoria, "POL");
    EXPECT_EQ(e[14].categoria, "LIQ");
    EXPECT_FALSE(e[2].visibile);
    EXPECT_FALSE(e[10].visibile);
    const auto angoli = AngoliSpicchio(sp[0]);
    // The end angle comes from the end percentage, with the sign turned.
    EXPECT_DOUBLE_EQ(angoli[1], -(0.00001 + 59.22) * 0.06283185482025147);
    EXPECT_EQ(GeometriaTorta(2).x, 2 * 5050 - 3900);
}

TEST_F(GrigliaSituazioneTest, GroupWithoutSaldoDrawsNoSector)
{
    // Leaves a single mandate, then zeroes both its units and its invested amount, so the balance
    // is 0 whether it is taken from price or from cost. The gross amount paid in remains, which is
    // why its weight still reads 100,00%.
    esegui("DELETE FROM main.MovimentiFinti WHERE FinMandato <> 'M003'");
    esegui("UPDATE main.MovimentiFinti SET FinQuote = 0, FinEffett = 0");
    const GrigliaSituazioneDati d = riempi(QStringLiteral("0102"));
    EXPECT_TRUE(TestiRighe(d).contains("  100,00%|AZI                     "));
    ASSERT_EQ(d.torta.spicchi.size(), 1u);
    // The sector stays in the list, only marked as not drawn, so sectors still match categories
    // one to one.
    EXPECT_FALSE(d.torta.spicchi[0].disegnato);
    EXPECT_EQ(d.torta.etichette[0].percentuale, "0");
}

// Eleven categories in one group: the eleventh has its sector but no legend label.
TEST_F(GrigliaSituazioneTest, CategoryFromPositionTenHasNoLabel)
{
    esegui("DELETE FROM main.MovimentiFinti");
    for (int i = 0; i < 11; ++i) {
        // Padded to two digits, C00 to C10, so that sorting as text keeps the number order and C10
        // comes last.
        const QString c = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES (?, '1')", {c});
        // 9.0909 units at the price of 11 make 100, so each category holds one eleventh of the
        // balance, 9,09%.
        finta({.mandato = "N" + c, .prodotto = "PA", .descrizione = "X", .categoria = c, .gruppo = "A",
               .effett = 100, .indice = 1, .quote = 9.0909},
              100);
    }
    const GrigliaSituazioneDati d = riempi(QStringLiteral("0102"));
    ASSERT_EQ(d.torta.spicchi.size(), 11u);
    EXPECT_TRUE(d.torta.spicchi[10].disegnato);
    // Slot 9 is the last one of group 1. A label for the eleventh category would fall on slot 10,
    // where the labels of group 2 begin.
    EXPECT_EQ(d.torta.etichette[9].categoria, "C09");
    EXPECT_EQ(std::count_if(d.torta.etichette.begin(), d.torta.etichette.end(), [](const auto& e) { return e.visibile; }),
              10);
    // Eleven shares of 9.09 pass the cap: the last sector is cut there.
    EXPECT_NEAR(d.torta.spicchi[10].inizio, 0.00001 + 10 * 9.09, 1e-9);
    // Uncut, the last sector would end at 99.99001. Its start is compared with a tolerance because
    // ten additions of 9.09 need not round to the same value as one product.
    EXPECT_DOUBLE_EQ(d.torta.spicchi[10].fine, 99.89245);
}

TEST_F(GrigliaSituazioneTest, CategoryColourAsText)
{
    EXPECT_EQ(ColoreCategoria("AZI"), "255");
    // No colour, an unknown category and a blank one all give an empty text rather than 0, which
    // would itself be a colour.
    EXPECT_EQ(ColoreCategoria("OBB"), "");
    EXPECT_EQ(ColoreCategoria("NONE"), "");
    EXPECT_EQ(ColoreCategoria(" "), "");
}

TEST_F(GrigliaSituazioneTest, MarksOfAMandate)
{
    SegniMandatoSituazione m = LeggiSegniMandato("M001");
    EXPECT_TRUE(m.trovato);
    EXPECT_EQ(m.note, "chiamare");
    EXPECT_EQ(m.segnoNote + m.segnoDasPac, "=p");
    // M001 already shows p; setting ManDAS as well must give the mark for both, not the d that
    // M002 shows, as there is room for one character only.
    esegui("UPDATE dati.Mandati SET ManDAS = 'S' WHERE ManMandato = 'M001'");
    EXPECT_EQ(LeggiSegniMandato("M001").segnoDasPac, "*");
    EXPECT_EQ(LeggiSegniMandato("M002").segnoDasPac, "d");
    m = LeggiSegniMandato("M003");
    // Absent marks are spaces and not empty texts, which keeps the mandate cell the same length,
    // as in "M003  " of the default grid.
    EXPECT_EQ(m.segnoNote + m.segnoDasPac, "  ");
    EXPECT_EQ(m.note, " ");
    // An unknown mandate leaves trovato false and the note a space, so its texts can be shown like
    // those of a mandate without notes.
    m = LeggiSegniMandato("NESSUNO");
    EXPECT_FALSE(m.trovato);
    EXPECT_EQ(m.note, " ");
    // This is the date seen in the product text of M004 in the default grid; a mandate it finds no
    // date for gives a space.
    EXPECT_EQ(PrimaDataMovimentoMandato("M004"), "15/03/20");
    EXPECT_EQ(PrimaDataMovimentoMandato("M001"), " ");
}

// The aggregated rate takes the flows of the working table that the selector keeps, with the
// closing value of each mandate that still holds units.
TEST_F(GrigliaSituazioneTest, AggregatedRateOfCategoryAndGroup)
{
    // The arguments are mandate, date, movement code, amount and units. M005 puts in 1,000 units
    // and takes out 400, so 600 are left to be valued at the end.
    lavoro("M006", dt(2024, 3, 1), "VER", 80, 20);
    lavoro("M005", dt(2024, 2, 1), "VER", 1000, 1000);
    lavoro("M005", dt(2024, 9, 1), "RIS", 400, 400);
    // A closed mandate: its flows count only with "chiusi".
    mandato("M010", "PA");
    // The 50 units paid in here are all taken out by the next line, so M010 has no closing value
    // to add, only its two flows.
    lavoro("M010", dt(2024, 1, 1), "VER", 500, 50);
    lavoro("M010", dt(2024, 6, 1), "RIS", 560, 50);
    // Builds the expected rate with the same solver from flows written by hand, as pairs of amount
    // and day. Money paid in is positive; withdrawals and closing values are negative.
    auto atteso = [](std::vector<std::pair<double, double>> f, int segno) {
        std::vector<double> importi, giorni;
        for (const auto& [i, g] : f) {
            importi.push_back(i);
            giorni.push_back(g);
        }
        return Arrotonda(RisolviTir(importi, giorni, ParametriTir{kTirSilenzioso, segno, {}}).tasso, 2);
    };
    // Days are counted within each mandate, with its first movement as day 1: M001 closes on day
    // 366, while M006, opened on 1 March, closes on day 306. Counting from one common date would
    // give another rate.
    const int g1 = dt(2024, 1, 1), fine = dt(2024, 12, 31);
    // AZI: M001 (1000 in, 1100 out), M006 (80 in, 20 x 5 = 100 out), M010 left out.
    const double azi = atteso({{1000, 1}, {-1100, double(fine - g1 + 1)}, {80, 1},
                               {-100, double(fine - dt(2024, 3, 1) + 1)}},
                              1);
    EXPECT_DOUBLE_EQ(Arrotonda(TirAggregato(s, "AZI", false), 2), azi);
    // The call also leaves its result in s.tirMandato, so the value there is that of the latest
    // aggregated rate asked for.
    EXPECT_DOUBLE_EQ(Arrotonda(s.tirMandato, 2), azi);
    s.chiusi = true;
    // The closed mandate adds 500 on day 1 and 560 out on day 153, and nothing at the closing
    // date.
    const double conChiusi = atteso({{1000, 1}, {-1100, double(fine - g1 + 1)}, {80, 1},
                                     {-100, double(fine - dt(2024, 3, 1) + 1)}, {500, 1},
                                     {-560, double(dt(2024, 6, 1) - g1 + 1)}},
                                    1);
    EXPECT_DOUBLE_EQ(Arrotonda(TirAggregato(s, "AZI", false), 2), conChiusi);
    s.chiusi = false;
    // Group 1 = AZI + OBB: M005 600 units left at 0.98.
    const int g5 = dt(2024, 2, 1);
    // With true the text is a total letter and not a category, so the flows of M005 join in: 400
    // out in September and 600 x 0.98 = 588 at the close.
    const double gruppo = atteso({{1000, 1}, {-1100, double(fine - g1 + 1)}, {1000, 1},
                                  {-400, double(dt(2024, 9, 1) - g5 + 1)}, {-588, double(fine - g5 + 1)}, {80, 1},
                                  {-100, double(fine - dt(2024, 3, 1) + 1)}},
                                 1);
    EXPECT_DOUBLE_EQ(Arrotonda(TirAggregato(s, "1", true), 2), gruppo);
    // A letter that no category carries selects no flows and gives 0; so does a statement without
    // a client, checked last.
    EXPECT_EQ(TirAggregato(s, "9", true), 0);
    s.cliente = 0;
    EXPECT_EQ(TirAggregato(s, "AZI", false), 0);
}

// A layout without codes 14 and 15 computes no total figures; the prints complete them.
TEST_F(GrigliaSituazioneTest, PrintsCompleteTheTotalFiguresTheFillLeft)
{
    GrigliaSituazioneDati completo = riempi();
    // Codes 14 and 15 are left out, so the flags below must say that the figures are not worked
    // out yet; a plain 0 could be taken for a real result.
    GrigliaSituazioneDati ridotto = riempi(QStringLiteral("0102"));
    EXPECT_FALSE(ridotto.gruppi[0].percAssCalcolata);
    EXPECT_FALSE(ridotto.gruppi[0].tirCalcolato);
    EXPECT_FALSE(ridotto.totali.percAssCalcolata);
    // Fills the missing figures in place, in the same data, using s for the flows and settings.
    CompletaFigureTotali(s, ridotto);
    for (size_t g = 0; g < 2; ++g) {
        EXPECT_DOUBLE_EQ(ridotto.gruppi[g].percAss, completo.gruppi[g].percAss);
        EXPECT_DOUBLE_EQ(ridotto.gruppi[g].tir, completo.gruppi[g].tir);
    }
    // Fixed numbers next to the comparison: two results that were both left at 0 would be equal
    // and pass the loop above.
    EXPECT_DOUBLE_EQ(ridotto.gruppi[0].tir, 10);
    EXPECT_DOUBLE_EQ(ridotto.totali.percAss, 11.38);
    EXPECT_DOUBLE_EQ(ridotto.totali.percAss, completo.totali.percAss);
}

TEST_F(GrigliaSituazioneTest, GrandSums)
{
    const GrigliaSituazioneDati d = riempi();
    const TotaliSituazione& t = d.totali;
    // M007 is the one mandate with transfers, so these are its own 150 and -20; with its 30
    // withdrawn they turn the 4,690 paid in into 4,790 invested.
    EXPECT_DOUBLE_EQ(t.tLordP, 150);
    EXPECT_DOUBLE_EQ(t.tLordN, -20);
    EXPECT_DOUBLE_EQ(t.investitoLordo, 4790);
    // Net: paid in net less gross withdrawals plus net transfers.
    EXPECT_DOUBLE_EQ(t.investitoNetto, 1500 + 1000 + 1980 + 80 + 100 - 30 + 150 - 20);
    // The plain net paid in; the net invested above starts from it: 4,660 - 30 + 130 = 4,760.
    EXPECT_DOUBLE_EQ(t.vNetto, 4660);
    EXPECT_DOUBLE_EQ(t.prelievi, 30);
    EXPECT_DOUBLE_EQ(d.gruppi[1].trasferitoPiu, 150);
    // Group 2 is POL and LIQ: 50 gained on M004 and 400 on M007.
    EXPECT_DOUBLE_EQ(d.gruppi[1].guadagno, 450);
    EXPECT_DOUBLE_EQ(d.gruppi[1].saldoI, 75);
    EXPECT_DOUBLE_EQ(d.categorie[4].investitoEffettivo, 200);
}

// Net mode: the pairs of fields pick the net one, the effective invested subtracts gross
// withdrawals.
TEST_F(GrigliaSituazioneTest, NetModePicksTheNetFields)
{
    s.lordo = false;
    // Gives M007 net figures that differ from the gross ones: 140 against 150 received, and 35
    // gross withdrawn against 30 net. With equal values a wrong choice of field would go unseen.
    esegui("UPDATE main.MovimentiFinti SET FinTNettP = 140, FinPLordo = 35 WHERE FinMandato = 'M007'");
    const GrigliaSituazioneDati d = riempi(QStringLiteral("050708"));
    // The row shows the net 140 and 30, and its invested amount stays the stored 200.
    EXPECT_EQ(TestiRighe(d)[15], "        140,00|         30,00|        200,00");
    // The category's figure is worked out afresh from the fields and comes to 185, with the gross
    // 35 taken off and not the 30 shown in the row.
    EXPECT_DOUBLE_EQ(d.categorie[4].investitoEffettivo, 100 - 35 + 140 - 20);
}
