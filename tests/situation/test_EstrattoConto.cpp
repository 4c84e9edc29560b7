// The account statement and the movement details: body rows from the valued situation, the
// footer's summarised categories, the movement rows, the base currency, the report file and the
// failures of the fill.
#include "situation/FixtureGrigliaSituazione.h"

#include "app/Stampe.h"
#include "situation/EstrattoConto.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>

namespace {

using Campi = QMap<QString, QVariant>;

// Turns a print row, a list of name and value pairs, into a map so that fields can be checked by
// name. If a name came twice, the later value would win.
Campi campi(const RigaStampa& r)
{
    Campi c;
    for (const auto& [nome, valore] : r) c.insert(nome, valore);
    return c;
}

// The body rows by mandate.
QMap<QString, Campi> perMandato(const QList<RigaStampa>& corpo)
{
    QMap<QString, Campi> m;
    for (const RigaStampa& r : corpo) {
        const Campi c = campi(r);
        // CCampo2 holds the mandate. Two rows of the same mandate would collapse into one entry
        // here, so this suits the statement, with one row per mandate, and not the movement
        // details.
        m.insert(c.value("CCampo2").toString(), c);
    }
    return m;
}

// The format a percentage must have in print: two decimals, right-aligned on 7 characters, then
// the sign, 8 in all. 10 becomes "10,00" with two blanks before it and "%" after it.
QString perc(double v) { return AllineaADestra(FormattaNumero(v, "#0.00"), 7) + "%"; }

// The share text "  12,34%" back to its number.
double numeroQuota(const QVariant& v)
{
    QString t = v.toString().trimmed();
    t.chop(1);
    return t.replace(',', '.').toDouble();
}

struct EstrattoContoTest : GrigliaSituazioneTest {
    RispostaScriptata risposte;
    OpzioniEstrattoConto o;

    void SetUp() override
    {
        GrigliaSituazioneTest::SetUp();
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (77, 'CONIUGE ANNA')");
        // M001 gets both a contractor and an insured, while M004 below gets a contractor and a
        // maturity but no insured. The test of the policy mandates rests on that difference.
        esegui("UPDATE dati.Mandati SET ManUId = 'UTENTE1', ManContraente = 'ROSSI', ManAssicurato = 'ROSSI'"
               " WHERE ManMandato = 'M001'");
        esegui("UPDATE dati.Mandati SET ManScadenza = ?, ManContraente = 'ROSSI' WHERE ManMandato = 'M004'",
               {dt(2030, 6, 30)});
        o.codice = "10";
        o.nome = "ROSSI MARIO";
        gApertoCointestatari = true;
        gApertoMandati = true;
    }
    // Builds the rows in memory, without filling the print tables, and reports a database error as
    // a test failure. The options are read at each call, so a test may change o and prepare again
    // from the same grid data.
    RigheEstrattoConto prepara(const GrigliaSituazioneDati& d)
    {
        EsitoDb e;
        RigheEstrattoConto r = PreparaEstrattoConto(s, d, o, &e);
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        return r;
    }
    // Every category's total letter, by category code.
    void lettere(const QMap<QString, QString>& l)
    {
        // Changes just the categories listed. It has to run before riempi(), because the grid data
        // carry the letters they were filled with.
        for (auto it = l.begin(); it != l.end(); ++it)
            esegui("UPDATE dati.TabCategorie SET Totale = ? WHERE Codice = ?", {it.value(), it.key()});
    }
};

TEST_F(EstrattoContoTest, OneBodyRowPerMandateWithItsValueAndMarks)
{
    const GrigliaSituazioneDati d = riempi();
    const RigheEstrattoConto r = prepara(d);
    EXPECT_EQ(r.righeSituazione, 9);
    const auto m = perMandato(r.corpo);
    // As many entries as rows in the situation, so no mandate was lost or printed twice.
    ASSERT_EQ(m.size(), 9);

    // M001: 100 units at 11, nothing adjusted: saldo 1100, gain 100 on 1000 invested.
    const Campi& a = m["M001"];
    EXPECT_EQ(a["CCampo1"].toString(), " ");
    EXPECT_EQ(a["CCampo3"].toString(), "AZIONARIO A");
    EXPECT_EQ(a["CCampo4"].toString(), "A");
    EXPECT_EQ(a["CCampo5"].toString(), "AZI");
    EXPECT_EQ(a["CCampo7"].toString(), "PA");
    // 10.456 is rounded to two decimals and appears as 10,46. The percentage checked in CCampo10
    // is the gain on what was invested, 100 / 1000.
    EXPECT_EQ(a["CCampo9"].toString(), perc(10.456));
    EXPECT_EQ(a["CCampo9"].toString().size(), 8);
    EXPECT_EQ(a["CCampo10"].toString(), perc(10));
    EXPECT_EQ(a["CCampo14"].toString(), " ");
    EXPECT_EQ(a["CCampo16"].toString(), " ");
    EXPECT_EQ(a["CCampo18"].toString(), "UTENTE1");
    EXPECT_DOUBLE_EQ(a["CNumero4"].toDouble(), 1100);
    EXPECT_DOUBLE_EQ(a["CNumero6"].toDouble(), 11);
    EXPECT_DOUBLE_EQ(a["CNumero17"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(a["CNumero16"].toDouble(), 1000);
    // The category's total letter, here "1", is printed as a number.
    EXPECT_DOUBLE_EQ(a["CNumero5"].toDouble(), 1);
    EXPECT_EQ(a["CCampo15"].toString().size(), 16);

    // DAS and no user id.
    EXPECT_EQ(m["M002"]["CCampo16"].toString(), "DAS");
    EXPECT_EQ(m["M002"]["CCampo18"].toString(), " ");
    // A revaluable policy held for a real holder: the holder's name, the first movement date
    // and the maturity; units plus adjustments unconverted.
    const Campi& p = m["M004"];
    EXPECT_EQ(p["CCampo1"].toString(), TestoInColonna("CONIUGE ANNA", 35));
    EXPECT_EQ(p["CCampo14"].toString(), "15/03/20");
    EXPECT_EQ(p["CCampo17"].toString(), "30/06/30");
    EXPECT_DOUBLE_EQ(p["CNumero7"].toDouble(), 2050);
    EXPECT_DOUBLE_EQ(p["CNumero5"].toDouble(), 2);
    // A rate of 0 leaves its cell empty.
    EXPECT_EQ(m["M006"]["CCampo9"].toString(), "");
    // Class 0 is no grid category: letter 0, no category columns.
    EXPECT_DOUBLE_EQ(m["M008"]["CNumero5"].toDouble(), 0);
    EXPECT_FALSE(m["M008"].contains("CCampo6"));
    EXPECT_FALSE(m["M008"].contains("CCampo15"));
}

// The categories' shares in their total group add up to the whole group.
TEST_F(EstrattoContoTest, CategorySharesOfATotalGroupAddUpToAHundred)
{
    const GrigliaSituazioneDati d = riempi();
    const RigheEstrattoConto r = prepara(d);
    // Shares are summed by total letter, because each group makes a hundred of its own.
    QMap<QString, double> saldo, investito;  // by letter, one share per category run
    QSet<QString> viste;
    for (const RigaStampa& riga : r.corpo) {
        const Campi c = campi(riga);
        // A row outside the grid's categories has no share columns and would add a false zero.
        if (!c.contains("CCampo8")) continue;
        // The category's share is repeated on each of its mandates' rows, so it may be added once
        // per run. Group and category together make the key, since the same category can appear in
        // two groups.
        const QString chiave = c["CCampo4"].toString() + c["CCampo5"].toString();
        if (viste.contains(chiave)) continue;
        viste.insert(chiave);
        const QString lettera = QString::number(c["CNumero5"].toInt());
        saldo[lettera] += numeroQuota(c["CCampo8"]);
        investito[lettera] += numeroQuota(c["CCampo6"]);
        EXPECT_EQ(c["CCampo8"].toString().size(), 8);
    }
    // With no shares collected the loop below would check nothing and still pass.
    ASSERT_FALSE(saldo.isEmpty());
    for (const QString& l : saldo.keys()) {
        SCOPED_TRACE(l.toStdString());
        // Each printed share is rounded to two decimals and can be off by 0.005, so a group's sum
        // may miss 100 slightly. The tolerance covers ten such roundings.
        EXPECT_NEAR(saldo[l], 100, 0.05);
        EXPECT_NEAR(investito[l], 100, 0.05);
    }
}

TEST_F(EstrattoContoTest, ACategoryWithALetterFromAGoesToTheFooterOnly)
{
    // A letter from "A" up marks a category as summarised: its mandates leave the body and its
    // totals go to the footer. M007 is the LIQ mandate, so the body falls from 9 rows to 8.
    lettere({{"LIQ", "A"}});
    const GrigliaSituazioneDati d = riempi();
    const RigheEstrattoConto r = prepara(d);
    const auto m = perMandato(r.corpo);
    EXPECT_FALSE(m.contains("M007"));
    EXPECT_EQ(m.size(), 8);
    const Campi p = campi(r.piede);
    EXPECT_EQ(p["PCampo1"].toString(), "LIQ");
    // One summarised category takes the first footer place, and the second place is not written at
    // all.
    EXPECT_FALSE(p.contains("PCampo2"));
    // Gross amounts: paid in, transfers in and out, withdrawals, effective invested, the saldo
    // (300 units at 2) and the opening balance.
    EXPECT_DOUBLE_EQ(p["PNumero5"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(p["PNumero6"].toDouble(), 150);
    EXPECT_DOUBLE_EQ(p["PNumero7"].toDouble(), -20);
    EXPECT_DOUBLE_EQ(p["PNumero8"].toDouble(), 30);
    // The effective invested follows from the four amounts before it: 100 + 150 - 20 - 30 = 200.
    // The transfer out is already stored with its minus sign, the withdrawal is not.
    EXPECT_DOUBLE_EQ(p["PNumero9"].toDouble(), 200);
    EXPECT_DOUBLE_EQ(p["PNumero11"].toDouble(), 600);
    EXPECT_DOUBLE_EQ(p["PNumero12"].toDouble(), 75);
    for (const CategoriaSituazione& c : d.categorie)
        if (c.categoria == "LIQ") EXPECT_DOUBLE_EQ(p["PNumero10"].toDouble(), 600 - c.investitoEffettivo);
}

TEST_F(EstrattoContoTest, AFifthFooterCategoryIsPrintedInTheBody)
{
    // AZI runs twice (groups A and C): with OBB, POL and LIQ five runs from "A" up.
    lettere({{"AZI", "A"}, {"OBB", "B"}, {"POL", "C"}, {"LIQ", "D"}});
    const GrigliaSituazioneDati d = riempi();
    const RigheEstrattoConto r = prepara(d);
    // The runs are collected in grid order, because that order decides which four get a footer
    // place.
    QStringList runs;
    for (const auto& c : d.categorie)
        if (c.lettera >= "A") runs << c.categoria;
    ASSERT_EQ(runs.size(), 5);
    const Campi p = campi(r.piede);
    QStringList codici;
    for (int k = 1; k <= 4; ++k) codici << p.value(QStringLiteral("PCampo%1").arg(k)).toString();
    EXPECT_EQ(codici, runs.mid(0, 4));
    // Each footer category uses eight numbers, the first one PNumero5 to PNumero12. Four of them
    // end at PNumero36, so PNumero37 would be the start of a fifth.
    EXPECT_FALSE(p.contains("PNumero37"));
    // The fifth run's mandates stay in the body with the rows outside the grid's categories.
    QStringList attesi{"M008", "M009"};
    const QString quinta = runs.last();
    // A category may run in two groups, so the groups are read in descending order and the first
    // row gives the mandate of the last run.
    QSqlQuery q = gDbLavoro.Query("SELECT FinMandato, FinGruppo FROM MovimentiFinti WHERE FinCategoria = ?"
                                  " ORDER BY FinGruppo DESC", {quinta});
    ASSERT_TRUE(q.next());
    attesi << q.value(0).toString();
    // The keys of a QMap come out sorted, so the expected list must be sorted too.
    attesi.sort();
    EXPECT_EQ(perMandato(r.corpo).keys(), attesi);
}

TEST_F(EstrattoContoTest, TheLiraBaseConvertsAllButTheLetterUnitsRateAndSwitches)
{
    s.switchNetto = 12.5;
    s.switchLordo = 13.5;
    lettere({{"LIQ", "A"}});
    // Set before the grid is filled, as both the grid and the statement are to work in lire.
    gValutaBase = gCodLire;
    const GrigliaSituazioneDati d = riempi();
    const RigheEstrattoConto r = prepara(d);
    const Campi a = perMandato(r.corpo)["M004"];
    // Money is multiplied by the lira rate. Units, the rate in CNumero14 and the total letter are
    // not amounts and keep their values, which would be absurdly large if every numeric field were
    // converted.
    EXPECT_DOUBLE_EQ(a["CNumero16"].toDouble(), 2000 * gCambioLire);
    EXPECT_DOUBLE_EQ(a["CNumero7"].toDouble(), 2050);
    EXPECT_DOUBLE_EQ(a["CNumero14"].toDouble(), 3);
    EXPECT_DOUBLE_EQ(a["CNumero5"].toDouble(), 2);
    const Campi t = campi(r.testa);
    EXPECT_DOUBLE_EQ(t["TNumero4"].toDouble(), s.totaleSituazione * gCambioLire);
    const Campi p = campi(r.piede);
    // The two switch figures pass unconverted although they stand in the same row as PNumero9,
    // which is converted.
    EXPECT_DOUBLE_EQ(p["PNumero1"].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(p["PNumero2"].toDouble(), 13.5);
    EXPECT_DOUBLE_EQ(p["PNumero9"].toDouble(), 200 * gCambioLire);
}

TEST_F(EstrattoContoTest, HeaderCarriesTheOptionsAndTheDates)
{
    o.rendimento = true;
    o.dettaglio = true;
    o.dataVisita = dt(2024, 11, 5);
    o.rischio = "3";
    s.dataInizioEffettiva = dt(2024, 1, 1);
    s.dataFineEffettiva = dt(2024, 12, 31);
    // With no date for the last indices, the header's TCampo13 shows the proposed valuation day.
    // It is printed with a two-digit year, unlike the period's dates and the visit date.
    s.dataUltimiIndici = 0;
    s.dataValutazioneProposta = dt(2024, 12, 30);
    const Campi t = campi(prepara(riempi()).testa);
    EXPECT_EQ(t["TCampo3"].toString(), "01/01/2024");
    EXPECT_EQ(t["TCampo4"].toString(), "31/12/2024");
    EXPECT_EQ(t["TCampo5"].toString(), "L");
    EXPECT_EQ(t["TCampo6"].toString(), "S");
    EXPECT_EQ(t["TCampo7"].toString(), "N");
    EXPECT_EQ(t["TCampo8"].toString(), "N");
    EXPECT_EQ(t["TCampo9"].toInt(), 1);
    EXPECT_EQ(t["TCampo10"].toString(), "05/11/2024");
    EXPECT_EQ(t["TCampo13"].toString(), "30/12/24");
    EXPECT_EQ(t["TCampo14"].toString(), "3");
    EXPECT_EQ(t["TCampo15"].toString(), "");
    EXPECT_EQ(t["TCampo11"].toString().size(), 8);
}

TEST_F(EstrattoContoTest, DetailsListEachMovementOnceWithTheCausalsSign)
{
    // The second holder row would make a plain join return each movement of M001 twice; the date
    // lists below would then show every day doubled.
    mandato("M001", "PA", 11);  // a second holder
    lavoro("M001", dt(2024, 6, 1), "RIS", 200, 20, 1.5, 0.5);
    lavoro("M001", dt(2024, 7, 1), "SWU", 300, 30);
    esegui("UPDATE dati.TabProdotti SET Descrizione = 'AZIONARIO A' WHERE Codice = 'PA'");
    o.dettaglio = true;
    const GrigliaSituazioneDati d = riempi();

    struct Caso {
        int tipo;
        QStringList date;
    };
    // Type 0 lists every movement, 4 the SWU one and 2 the withdrawal. The payment of 01/01/24
    // comes from the base fixture. One grid fill serves the three cases, because the type is
    // applied when the rows are prepared.
    for (const Caso& c : {Caso{0, {"01/01/24", "01/06/24", "01/07/24"}}, Caso{4, {"01/07/24"}}, Caso{2, {"01/06/24"}}}) {
        SCOPED_TRACE(c.tipo);
        o.tipoMovimento = c.tipo;
        const RigheEstrattoConto r = prepara(d);
        QStringList date;
        for (const RigaStampa& riga : r.corpo)
            if (campi(riga)["CCampo2"] == "M001") date << campi(riga)["CCampo4"].toString();
        EXPECT_EQ(date, c.date);
    }
    o.tipoMovimento = 2;
    const Campi prelievo = campi(prepara(d).corpo.first());
    // A withdrawal is stored as 200 and 20 units and printed with both negative. The sign belongs
    // to amount and units; the 1.5 and 0.5 stay positive.
    EXPECT_DOUBLE_EQ(prelievo["CNumero1"].toDouble(), -200);
    EXPECT_DOUBLE_EQ(prelievo["CNumero3"].toDouble(), -20);
    EXPECT_DOUBLE_EQ(prelievo["CNumero4"].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(prelievo["CNumero5"].toDouble(), 0.5);
    EXPECT_EQ(prelievo["CCampo3"].toString(), "AZIONARIO A");
    EXPECT_EQ(prelievo["CCampo1"].toString().size(), 6);
}

TEST_F(EstrattoContoTest, TheFillWritesTheTablesAndThePolicyMandates)
{
    const GrigliaSituazioneDati d = riempi();
    ASSERT_EQ(RiempiEstrattoConto(s, d, o), EsitoEstrattoConto::Pronto);
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtCorpo").toInt(), 9);
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "10");
    // M004 has no insured: only M001 is a policy mandate.
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(ManMandato) FROM QMandati").toString(), "M001");
}

TEST_F(EstrattoContoTest, EveryRowInAFooterCategoryMeansNothingToPrint)
{
    // These mandates would otherwise keep the body from being empty: M008 and M009 lie outside the
    // grid's categories, and without M006 the categories left fit the four footer places.
    esegui("DELETE FROM main.MovimentiFinti WHERE FinMandato IN ('M006', 'M008', 'M009')");
    lettere({{"AZI", "A"}, {"OBB", "B"}, {"POL", "C"}, {"LIQ", "D"}});
    const GrigliaSituazioneDati d = riempi();
    EXPECT_EQ(RiempiEstrattoConto(s, d, o), EsitoEstrattoConto::NessunMovimento);
    // No body row, yet the footer is filled. This is why the outcome differs from Niente, which
    // means that there was no situation to print.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtCorpo").toInt(), 0);
    EXPECT_FALSE(gDbLavoro.Valore("SELECT PCampo1 FROM PrtPiede").toString().isEmpty());
}

TEST_F(EstrattoContoTest, NoGridRowsOrNoSituationRowsPrintNothing)
{
    EXPECT_EQ(RiempiEstrattoConto(s, GrigliaSituazioneDati{}, o), EsitoEstrattoConto::Niente);
    const GrigliaSituazioneDati d = riempi();
    // A row left by an earlier statement. It must be gone afterwards, so that an old header cannot
    // be printed when the new statement turns out empty.
    esegui("INSERT INTO main.PrtTesta (TCampo1) VALUES ('PRIMA')");
    // Deleted after the grid was filled, so the grid still has rows and the check on the
    // situation's own rows is the one that answers.
    esegui("DELETE FROM main.MovimentiFinti");
    EXPECT_EQ(RiempiEstrattoConto(s, d, o), EsitoEstrattoConto::Niente);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtTesta").toInt(), 0);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EstrattoContoTest, AFailureEmptyingThePrintTablesIsToldAndChangesNothing)
{
    const GrigliaSituazioneDati d = riempi();
    esegui("INSERT INTO main.PrtTesta (TCampo1) VALUES ('PRIMA')");
    esegui("INSERT INTO main.QMandati (ManMandato) VALUES ('VECCHIO')");
    // In SQLite a BEFORE DELETE trigger fires for each row, so it needs the header row inserted
    // above to have something to refuse. RAISE(ABORT) then makes the delete fail, as a real fault
    // would.
    esegui("CREATE TEMP TRIGGER guasto BEFORE DELETE ON main.PrtTesta BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    risposte.poi(MbRisposta::Ok, "ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
    const EsitoEstrattoConto r = RiempiEstrattoConto(s, d, o);
    // Dropped before the results are checked, so that later deletes on this connection work again.
    esegui("DROP TRIGGER temp.guasto");
    EXPECT_EQ(r, EsitoEstrattoConto::Errore);
    EXPECT_EQ(risposte.quanti(), 1);
    // Both tables still hold their old rows, so a failure on one print table leaves the mandates
    // of the earlier statement as well.
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 FROM PrtTesta").toString(), "PRIMA");
    EXPECT_EQ(gDbLavoro.Valore("SELECT ManMandato FROM QMandati").toString(), "VECCHIO");
}

TEST(EstrattoConto, ReportFileAndTotalGroupPosition)
{
    // The ending is recognised in upper or lower case and written back as ".rpt", or added when
    // absent. The marks go before it in a fixed order, "P" and then "Ini".
    struct Caso {
        const char* file;
        bool vitariv, ini;
        const char* atteso;
    } casi[] = {{"SitxCli.rpt", false, false, "SitxCli.rpt"},
                {"SitxCli.RPT", true, false, "SitxCliP.rpt"},
                {"SitxCli.rpt", true, true, "SitxCliPIni.rpt"},
                {"Sitxcli", false, true, "SitxcliIni.rpt"}};
    for (const Caso& c : casi) EXPECT_EQ(NomeReportEstratto(c.file, c.vitariv, c.ini), c.atteso) << c.file;

    GrigliaSituazioneDati d;
    // The position is counted from 1 so that 0 can mean none: "2" is second and gives 2. A letter
    // missing from the list, like "9", and a category index past the end, like 7 of 3, both give
    // 0.
    d.lettere = {"1", "2", "A"};
    d.categorie.resize(3);
    d.categorie[0].lettera = "2";
    d.categorie[1].lettera = "A";
    d.categorie[2].lettera = "9";
    EXPECT_EQ(IndiceGruppoTotale(d, 0), 2);
    EXPECT_EQ(IndiceGruppoTotale(d, 1), 3);
    EXPECT_EQ(IndiceGruppoTotale(d, 2), 0);
    EXPECT_EQ(IndiceGruppoTotale(d, 7), 0);
    // The types at either end, 0 for all movements and 6 past the last one, have no letter and
    // give an empty text.
    EXPECT_EQ(LetteraTipoMovimento(0), "");
    EXPECT_EQ(LetteraTipoMovimento(4), "S");
    EXPECT_EQ(LetteraTipoMovimento(5), "T");
    EXPECT_EQ(LetteraTipoMovimento(6), "");
}

} // namespace
