// The asset-class report: the classes valued from the working copy (each movement once, class 9
// split), the two pyramids, the rows of BuoniCattivi (one, or six with the template), the class
// report's name, the group members copied in, and the prints.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "app/Stampe.h"
#include "app/Utilita.h"
#include "app/ui/Gstampe.h"
#include "clients/Clienti.h"
#include "platform/ui/MotoreStampa.h"
#include "situation/BuoniCattivi.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/ui/SitCliente.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QFile>

namespace {

// Reads a file of the source tree by its relative path. A file that can't be opened gives an empty
// array, not an error, so a wrong path shows up only in the checks that follow.
QByteArray sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Products of class 2 (P2), 5 (P5), 9 split 60/40 over a class-2 and a class-5 category (P9),
// and 0 (P0, left out). MovCliBC is filled by each test.
struct BuoniCattiviTest : SituazioneTest {
    RispostaScriptata risposte;
    void SetUp() override
    {
        // The base goes first: it sets the globals and seeds the causals, such as VER and RIS,
        // that the movements here use.
        SituazioneTest::SetUp();
        esegui("INSERT INTO dati.TabCategorie (Codice, BuoniCattivi) VALUES ('OBM', '2'), ('AZX', '5'), ('NUL', '0')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, BuoniCattivi) VALUES"
               " ('P2', 'OBBLIG', 'OBM', 'EUR', '2'), ('P5', 'AZION', 'AZX', 'EUR', '5'),"
               " ('P9', 'MISTO', 'OBM', 'EUR', '9'), ('P0', 'ESCL', 'NUL', 'EUR', '0')");
        // The shares of P9 add up to 100, and its two categories belong to classes 2 and 5, so its
        // whole value ends up in those classes.
        esegui("INSERT INTO dati.TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES"
               " ('P9', 'OBM', 60), ('P9', 'AZX', 40)");
        // Every product costs 10 from the first day of 2024, so a class value is simply its units
        // times 10.
        for (const char* p : {"P2", "P5", "P9", "P0"}) prezzo(p, dt(2024, 1, 1), 10);
    }
    // Writes to MovCliBC, the report's own working copy, and not to MovCliente, which lavoro()
    // fills.
    void bc(const QString& m, int data, const QString& causale, double importo, double quote)
    {
        movimentoIn(QStringLiteral("main.MovCliBC"), m, data, causale, importo, quote);
    }
};

// Builds the input of RigheBuoniCattivi from pairs of class number and value; classes not named
// keep their default.
ClassiBuoniCattivi classi(std::initializer_list<std::pair<int, double>> valori)
{
    ClassiBuoniCattivi c;
    for (auto [k, v] : valori) c.c[size_t(k)] = v;
    return c;
}

} // namespace

TEST_F(BuoniCattiviTest, TheClassesAreValuedEachMovementOnceWithClassNineSplit)
{
    mandato("M9", "P9");
    mandato("MJ", "P2", 10);
    // Joining movements to holders without care would count the 50 units twice and give 1000 in
    // place of 500.
    mandato("MJ", "P2", 11);  // a joint mandate: two holder rows
    mandato("MA", "P5");
    mandato("MB", "P5");  // two mandates of one product add their units
    mandato("M0", "P0");
    bc("M9", dt(2024, 2, 1), "VER", 1000, 100);
    bc("MJ", dt(2024, 2, 1), "VER", 500, 50);
    bc("MA", dt(2024, 2, 1), "VER", 100, 10);
    bc("MB", dt(2024, 3, 1), "VER", 100, 10.0004);
    // RIS has a minus sign, so its 10 units are taken off: MA 10 + MB 10.0004 - 10 leaves 10.0004
    // units of P5, rounded to 10.000 and worth 100. Unrounded they would give 100.004.
    bc("MB", dt(2024, 4, 1), "RIS", 100, 10);
    bc("M0", dt(2024, 2, 1), "VER", 700, 70);
    ClassiBuoniCattivi c;
    // Starts at the opposite of the expected answer, so the check passes only if the call sets it.
    bool conMovimenti = false;
    ASSERT_TRUE(ValutaClassiBuoniCattivi(dt(2024, 12, 31), &c, &conMovimenti));
    EXPECT_TRUE(conMovimenti);
    EXPECT_DOUBLE_EQ(c.c[2], 600.0 + 500.0);  // the split's 60 % and the joint mandate once
    EXPECT_DOUBLE_EQ(c.c[5], 400.0 + 100.0);  // 10.000 units of P5 (10.0004 rounded)
    // P9's 1000 has moved to classes 2 (600) and 5 (400), so nothing may remain under 9.
    EXPECT_DOUBLE_EQ(c.c[9], 0);
    EXPECT_DOUBLE_EQ(c.c[0], 0);
}

TEST_F(BuoniCattiviTest, NoMovementOfAClassAboveZeroReportsNothing)
{
    mandato("M0", "P0");
    bc("M0", dt(2024, 2, 1), "VER", 700, 70);
    ClassiBuoniCattivi c;
    bool conMovimenti = true;
    // Having nothing to report is not a failure: the call still returns true, and the flag alone
    // tells the caller that only class 0 was found.
    ASSERT_TRUE(ValutaClassiBuoniCattivi(dt(2024, 12, 31), &c, &conMovimenti));
    EXPECT_FALSE(conMovimenti);
}

TEST_F(BuoniCattiviTest, TheFirstPyramidTakesTheLargestWeightAtTheBaseAndTheLowerGroupOnATie)
{
    ParametriBuoniCattivi p;
    // Classes 1, 4 and 7 fall into groups A, O and P. Index 3 is the base, so P with 40 goes
    // there; A and O tie at 30, and O takes the level nearer the base. With a total of 100 the
    // weights equal the amounts.
    const auto r = RigheBuoniCattivi(classi({{1, 30}, {4, 30}, {7, 40}}), p, {"10", "A", "B", 100}, 1);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].flg[3], "P");
    EXPECT_EQ(r[0].flg[2], "O");
    EXPECT_EQ(r[0].flg[1], "A");
    EXPECT_DOUBLE_EQ(r[0].peso[3], 40);
    EXPECT_DOUBLE_EQ(r[0].peso[2], 30);
    EXPECT_DOUBLE_EQ(r[0].peso[1], 30);
    EXPECT_DOUBLE_EQ(r[0].saldoTotale, 100);
    EXPECT_EQ(r[0].codici, "10");
    EXPECT_EQ(r[0].data, 100);

    // A group left out: its weight stays 0 and the level it takes stays empty.
    p.gruppi[3] = false;
    // Without the 40 of class 7 the total is 30 + 30 = 60. O and A each move one level towards the
    // base, and the empty level ends up at index 1.
    const auto s = RigheBuoniCattivi(classi({{1, 30}, {4, 30}, {7, 40}}), p, {}, 1);
    EXPECT_DOUBLE_EQ(s[0].saldoTotale, 60);
    EXPECT_EQ(s[0].flg[3], "O");
    EXPECT_EQ(s[0].flg[2], "A");
    EXPECT_EQ(s[0].flg[1], " ");
    EXPECT_DOUBLE_EQ(s[0].peso[1], 0);
    EXPECT_DOUBLE_EQ(s[0].saldoPiramide, 60);
}

TEST_F(BuoniCattiviTest, TotalizzaloPutsAmountOneInPlaceOfClassThreeAndSplitsTheRest)
{
    ParametriBuoniCattivi p;
    p.totalizza = true;
    p.dueTotali = true;
    // Amount 1 is typed text in Italian format, where the dot separates thousands: 20000, not 20.
    p.btxt[2] = "20.000";
    const auto r = RigheBuoniCattivi(classi({{3, 50000}, {8, 999}}), p, {}, 1);
    EXPECT_DOUBLE_EQ(r[0].classi[8], 20000);  // amount 1, not the valued class 8
    EXPECT_DOUBLE_EQ(r[0].saldoFisso, 20000);
    EXPECT_DOUBLE_EQ(r[0].totP[2], 20000);
    // The rest of class 3: 50000 - 20000 = 30000. The pyramid total stays 50000, so the shares are
    // 40 and 60 per cent and neither 999 nor the fixed amount is added on top.
    EXPECT_DOUBLE_EQ(r[0].totP[4], 30000);
    EXPECT_DOUBLE_EQ(r[0].saldoPiramide, 50000);
    EXPECT_DOUBLE_EQ(r[0].percP[2], 40);
    EXPECT_DOUBLE_EQ(r[0].percP[4], 60);
    // The larger share, 60 per cent of group 4, takes the base at index 4; group 2 with 40 comes
    // next at index 3.
    EXPECT_EQ(r[0].flgP[4], 4);
    EXPECT_EQ(r[0].flgP[3], 2);
    EXPECT_TRUE(r[0].totalizzato);
    EXPECT_TRUE(p.dueTotali);

    // Without amount 1 both boxes are unticked.
    ParametriBuoniCattivi q;
    q.totalizza = q.dueTotali = true;
    // The parameters are passed by reference and changed by the call: q.dueTotali, set just above,
    // comes back false. With no split, the whole 50000 stays in group 2 and group 4 gets 0.
    const auto s = RigheBuoniCattivi(classi({{3, 50000}}), q, {}, 1);
    EXPECT_FALSE(s[0].totalizzato);
    EXPECT_FALSE(q.dueTotali);
    EXPECT_DOUBLE_EQ(s[0].saldoFisso, 50000);
    EXPECT_DOUBLE_EQ(s[0].totP[2], 50000);
    EXPECT_DOUBLE_EQ(s[0].totP[4], 0);
}

TEST_F(BuoniCattiviTest, SixRowsCarryOneLevelEachAndTheFillerRows)
{
    ParametriBuoniCattivi p;
    const auto r = RigheBuoniCattivi(classi({{1, 30}, {4, 30}, {7, 40}}), p, {"10, 11", "", "", 1}, 6);
    ASSERT_EQ(r.size(), 6);
    // With six rows, each of the first three puts its level in the slot of index 1, starting from
    // the top of the pyramid: A, O, then P at the base.
    const QStringList flag{r[0].flg[1], r[1].flg[1], r[2].flg[1]};
    EXPECT_EQ(flag, QStringList({"A", "O", "P"}));
    // Of the filler rows, the fourth carries 100 for the first pyramid and the fifth 100 for the
    // second; the code "X" tells them from the rows with client codes.
    EXPECT_DOUBLE_EQ(r[3].peso[1], 100);
    EXPECT_DOUBLE_EQ(r[4].pesoP[1], 100);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(r[j].codici, "10, 11");
    for (int j = 3; j < 6; ++j) EXPECT_EQ(r[j].codici, "X");
}

TEST_F(BuoniCattiviTest, TheRowCountFollowsGesStampeAndTheTemplateInTheCommonFolder)
{
    const QString dirPrima = gDirReport, operatorePrima = gDirReportOperatore;
    gDirReport = dati.radice() + "report/";
    // The operator's folder is set apart from the common one, so the template written below is
    // found in the common folder alone.
    gDirReportOperatore = gDirReport + "op/";
    QDir().mkpath(gDirReportOperatore);
    // Both conditions are needed: GesStampe at 0 gives one row, GesStampe at 1 without the
    // template still gives one, and only the two together give six.
    dati.ini("PARAMETRI", "GesStampe", "0");
    EXPECT_EQ(NumeroRighePiramide(), 1);
    dati.ini("PARAMETRI", "GesStampe", "1");
    EXPECT_EQ(NumeroRighePiramide(), 1);  // no template yet
    dati.scrivi("report/Piramide.rep", "[REPORT]\n");
    EXPECT_EQ(NumeroRighePiramide(), 6);
    // The checks above are EXPECTs, which don't leave the test on failure, so the folders are put
    // back in any case.
    gDirReport = dirPrima;
    gDirReportOperatore = operatorePrima;
}

TEST_F(BuoniCattiviTest, TheClassReportsNameTellsTheChoices)
{
    struct Caso {
        bool gruppo3, dueTotali;
        const char *importo1, *importo2, *importo3, *atteso;
    };
    // The name grows in a fixed order: "P" when group 3 is left out, then 2 or 3 when one or both
    // of the first two amounts count, "D" for two totals, "S" for the third amount. "0" counts as
    // no amount, but -1 in the third box still gives the "S".
    const Caso casi[] = {
        {true, false, "", "", "", "BuonCatt"},       {true, true, "10", "5", "", "BuonCatt3D"},
        {false, true, "10", "5", "", "BuonCattP3D"}, {true, false, "", "5", "", "BuonCatt2"},
        {false, false, "1", "", "7", "BuonCattP2S"}, {true, true, "0", "0", "-1", "BuonCattDS"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        ParametriBuoniCattivi p;
        p.gruppi[3] = c.gruppo3;
        p.dueTotali = c.dueTotali;
        // The three amounts sit in boxes 2, 5 and 8 of btxt.
        p.btxt[2] = c.importo1;
        p.btxt[5] = c.importo2;
        p.btxt[8] = c.importo3;
        EXPECT_EQ(NomeReportBuoniCattivi(p), c.atteso);
        // Every name it can give is a shipped report.
        EXPECT_TRUE(QFile::exists(QStringLiteral(TARSENDO_SOURCE_DIR "/reports/") + c.atteso + ".rpt"));
    }
}

// ---- From the situation --------------------------------------------------------------------

TEST_F(BuoniCattiviTest, TheGroupsMembersAreCopiedInAndPiramideIsPrinted)
{
    // Fixes today's date so that the screen's proposed dates don't depend on the day of the run;
    // the null date at the end undoes it.
    ImpostaOggi(QDate(2025, 3, 15));
    const int periodoDefault = gPeriodoDefault, funzione = gCodFunzione;
    gPeriodoDefault = 0;
    gCodFunzione = 0;
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    // Copies the real report files into the test's folder, so the prints use the layouts the
    // program ships with.
    for (const char* r : {"Piramide", "BuonCatt"}) dati.scrivi(QStringLiteral("report/%1.rpt").arg(r), sorgente(QStringLiteral("reports/%1.rpt").arg(r)));
    CaricaTabellaModuli();
    gTipoStampa = "V";
    PEOpenEngine();
    esegui("INSERT INTO dati.TabCategorie (Codice, Totale, BuoniCattivi) VALUES ('AZI', '1', '5')");
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa) VALUES (10, 'ROSSI', '5'),"
           " (11, 'BIANCHI', '5'), (12, 'VERDI', '5')");
    // The order 11, 10, 12 differs from the order of the codes, so the joined codes checked later
    // show that members follow Squadre and are not sorted.
    esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (5, 11), (5, 10), (5, 12)");
    mandato("M10", "P2", 10);
    mandato("M11", "P5", 11);
    mandato("MJ", "P7", 10);
    // Clients 10 and 12 are both members of the group, so copying each member's movements meets MJ
    // twice.
    mandato("MJ", "P7", 12);
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, BuoniCattivi) VALUES"
           " ('P7', 'POLIZZA', 'AZI', 'EUR', '7')");
    // SetUp priced only its own four products; P7 is added here and needs its own price.
    prezzo("P7", dt(2024, 1, 1), 10);
    // The latest prices: the valuation date the screen proposes.
    for (const char* p : {"P2", "P5", "P7"}) prezzo(p, dt(2025, 1, 31), 10);
    // Written to the main database, not to MovCliBC: copying the members' movements into the
    // working copy is part of what is tested.
    reale("M10", dt(2024, 2, 1), "VER", 300, 30);
    reale("M11", dt(2024, 2, 1), "VER", 300, 30);
    reale("MJ", dt(2024, 2, 1), "VER", 400, 40);
    // Comes after the client and group rows, which it could not otherwise find.
    LeggiCliente(10);
    dati.ini("PARAMETRI", "BuoniCattivi", "S", true);
    {
        SitCliente sc;
        MostraEAttiva(&sc, 3);
        ASSERT_EQ(sc.lbTeam()->text(), "5");
        const QString pdf = dati.radice() + "bc.pdf";
        // Set before the menu entry is used, so that the print goes to this file.
        ImpostaUscitaPdf(pdf);
        // The entry only opens the print panel; the report is made when prtSI is clicked.
        sc.voce("Msc_PrtBuoniCattivi")->trigger();
        ASSERT_TRUE(sc.pannelloStampe()->isVisible());
        EXPECT_TRUE(sc.pannelloStampe()->chkPar(3)->isChecked());
        Clicca(sc.pannelloStampe()->prtSI());
        // The rows: the three members in Squadre order, each class once (the joint MJ too).
        QSqlQuery q = gDbLavoro.Query("SELECT ClaCodici, ClaClasse2, ClaClasse5, ClaClasse7, ClaSaldoTotale FROM main.BuoniCattivi");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "11, 10, 12");
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 300);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 300);
        // MJ once: 40 units at 10 are 400. Counted for both holders it would be 800, and the total
        // 1400.
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 400);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1000);
        // One row only: the folder holds Piramide.rpt but not the Piramide.rep template that six
        // rows require.
        EXPECT_FALSE(q.next());
        // The report goes through other members' data, so the current client and the name of the
        // working table must be as they were before it.
        EXPECT_EQ(gCodCliente, 10);
        EXPECT_EQ(gTabTransitorio, "MovCliente");
        EXPECT_TRUE(TestoPdf(pdf).contains("Buoni/Cattivi"));

        // "Piramide" on those rows.
        const QString piramide = dati.radice() + "piramide.pdf";
        ImpostaUscitaPdf(piramide);
        // Prints straight from the rows the class report left in BuoniCattivi; nothing is valued
        // again in between.
        gFileReport = NomeFileReport("Piramide");
        Gstampe::Stampa();
        ImpostaUscitaPdf(QString());
        const QString testo = TestoPdf(piramide);
        // Keeps the last line that starts with a group letter; simplified() folds the spacing of
        // the page, which would make an exact comparison impossible.
        QString riga;
        for (const QString& l : testo.split('\n'))
            if (l.simplified().startsWith("O ") || l.simplified().startsWith("A ") || l.simplified().startsWith("P "))
                riga = l.simplified();
        // Base "P" 40 %, then "O" 30 % and "A" 30 %; the second pyramid 4: 0, 3: 30, 2: 30, 1: 40.
        EXPECT_TRUE(testo.contains("Piramide del portafoglio")) << testo.toStdString();
        EXPECT_TRUE(testo.contains("11, 10, 12")) << testo.toStdString();
        // Of 1000, class 7 gives P 400 (40 per cent), class 5 gives O 300 and class 2 gives A 300.
        // O stands before A on the tie, as in the pyramid test above.
        EXPECT_EQ(riga, "P 40,00 O 30,00 A 30,00 1 40,00 2 30,00 3 30,00 4 0,00") << testo.toStdString();
    }
    // Closed after the inner block, so the screen is already destroyed when the print engine goes.
    PECloseEngine();
    gPeriodoDefault = periodoDefault;
    gCodFunzione = funzione;
    ImpostaOggi(QDate());
}
