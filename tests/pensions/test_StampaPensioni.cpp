// The two prints of the pension screen: the rows of PrtTesta, PrtPensioni and PrtCorpo for the
// seeded client, and both reports printed to PDF and compared with golden text.
#include "pensions/FixturePensioni.h"

#include "app/Avvio.h"
#include "app/Stampe.h"
#include "app/ui/Gstampe.h"
#include "pensions/GrigliaPensioni.h"
#include "pensions/StampaPensioni.h"
#include "platform/ui/MotoreStampa.h"
#include "support/RispostaScriptata.h"
#include "support/TestoPdf.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// A file that cannot be opened gives an empty array, so a missing golden text shows up as a failed
// comparison.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// No screen is involved here: the tests fill the print tables directly from the shared pension
// settings in s, then read the tables back or print them.
struct StampaPensioniTest : ::testing::Test, ArchivioPensioni {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QString transitorioPrima = gTabTransitorio, valutaPrima = gValutaBase, dirPrima = gDirReport,
            dirOperatorePrima = gDirReportOperatore;

    void SetUp() override
    {
        risposte.rispondiDefault(true);
        seminaPensioni();
        // F1 is held jointly with client 11: each movement is printed once all the same.
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('F1', 11, 1)");
        lavoro("F1", dt(2024, 2, 1), "VE2", 200, 20);
        // The withdrawal is seeded with positive figures, 100 and 9 units, plus costs of 2.5 and
        // 1.5; the detail print is what turns the amount and the units negative.
        lavoro("F1", dt(2024, 4, 1), "RIS", 100, 9, 2.5, 1.5);
        lavoro("F3", dt(2024, 3, 1), "VE1", 2000, 200);
        lavoro("F4", dt(2024, 5, 1), "SWI", 100, 10);
        // A movement of another client's mandate in the same table stays out.
        lavoro("G1", dt(2024, 5, 1), "VE1", 70, 7);
        gTabTransitorio = QStringLiteral("MovPensione");
    }
    void TearDown() override
    {
        gTabTransitorio = transitorioPrima;
        gValutaBase = valutaPrima;
        gDirReport = dirPrima;
        gDirReportOperatore = dirOperatorePrima;
    }
    void lavoro(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0,
                double commissioni = 0)
    {
        movimentoIn(QStringLiteral("main.MovPensione"), m, data, causale, importo, quote, spese, commissioni);
    }
    // The header totals come from the function that fills the screen's grid, so print and grid
    // share their sums. Call it after changing s, because the totals are computed from the
    // settings at that moment.
    TestaStampaPensioni testa()
    {
        const GrigliaFondi g = RiempiGrigliaFondi(s, LayoutPensioniDaCampi(s, kLayoutPensioniPredefinito, 3), 0);
        return {QStringLiteral("10"), QStringLiteral("BIANCHI LUCA"), g.totali};
    }
    // Each row becomes one text with its fields separated by bars. A NULL field comes out as an
    // empty text, so the comparisons do not tell the two apart.
    static QStringList righe(const QString& sql)
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query(sql);
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
    // Prints the tables as they stand through the report of the key and returns the PDF's lines.
    QString stampa(const QString& file)
    {
        gDirReport = dati.radice() + "report/";
        gDirReportOperatore = gDirReport + dati.operatore() + "/";
        QDir().mkpath(gDirReportOperatore);
        // The report is copied into the test's own folder before the table of modules is loaded.
        dati.scrivi("report/" + file, Sorgente("reports/" + file));
        CaricaTabellaModuli();
        gTipoStampa = "V";
        const QString pdf = dati.radice() + "stampa.pdf";
        // A PDF from an earlier call is removed, so a print that produces nothing cannot pass on
        // the old file.
        QFile::remove(pdf);
        gFileReport = file;
        // The path has to be set before the print runs and is cleared straight after it, so that
        // it does not affect other prints.
        ImpostaUscitaPdf(pdf);
        PEOpenEngine();
        Gstampe::Stampa();
        ImpostaUscitaPdf(QString());
        PECloseEngine();
        QStringList r;
        for (const QString& l : TestoPdf(pdf).split('\n')) {
            const QString t = l.trimmed();
            // Lines containing today's date are left out, since they would differ from the golden
            // text on every other day. Runs of blanks are reduced to one, so the comparison covers
            // words and their order but not the column spacing.
            if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) r << t.simplified();
        }
        return r.join('\n');
    }
};

} // namespace

TEST_F(StampaPensioniTest, SituazioneDeiFondiConLeOpzioniCompleteInOrdine)
{
    // F3: only the 1/2 option has both annuity and capital; F4: every option lacks one of them.
    esegui("INSERT INTO dati.FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto5, FpImporto7)"
           " VALUES ('F3', 0, 5, 10, 7, 20), ('F4', 1, 0, 0, 0, 0)");
    const EsitoStampaPensioni r = RiempiStampaFondiPensione(s, TipoStampaPensioni::Situazione, QString(), testa());
    ASSERT_EQ(r.fase, 0) << r.esito.errore.toStdString();
    // One row for each of F1 to F4; G1 belongs to another client.
    EXPECT_EQ(r.righe, 4);
    // The header covers both total groups and the blank letter: every fund.
    EXPECT_EQ(righe("SELECT TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TNumero1, TNumero2, TNumero3, TNumero4, TNumero5,"
                    " TNumero6, TNumero7, TNumero8, TNumero9, TNumero10 FROM PrtTesta"),
              QStringList{"10|BIANCHI LUCA|01/01/2024|31/12/2024|L|3600|3530|100|3850|200|196|0|0|3705|3626"});
    EXPECT_EQ(righe("SELECT Mandato, DataIni, ProdottoCod, Categoria, Percorso, Frazionamento, Sito, UserId, PassWd, Note,"
                    " VersatoI, VersatoS, Prelevato, PlusMinus, Saldo, InvEff, Quote FROM PrtPensioni"),
              (QStringList{"F1|01/06/23|PF1|FPA|PRUDENTE|3 MESI|www.fondo.it|LUCA|********|VEDERE CONTRATTO|1000|200|100|0|"
                           "1320|1100|110",
                           "F2| |PF3|FPA| || | | | |500|0|0|25|525|500|0",
                           "F3| |PF2|FPN| || | | | |2000|0|0|0|1900|2000|200",
                           "F4| |PF4|FPX| || | | | |100|0|0|0|105|100|10"}));
    // Complete options move up to the first free position: F3's 1/2 is printed as option 1, with
    // no gap for the ones skipped.
    EXPECT_EQ(righe("SELECT Mandato, DescrRC1, Rendita1, Capitale1, DescrRC2, Rendita2, DescrRC3, DescrRC4 FROM PrtPensioni"),
              (QStringList{"F1|TOTALE|300|50000||||", "F2|||||||", "F3|1/2|10|20||||", "F4|||||||"}));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtPensioni WHERE PassWd LIKE 'sb1:%'").toInt(), 0);

    const QString atteso = QString::fromUtf8(Sorgente("tests/pensions/golden/Pensioni.txt")).trimmed();
    const QString stampato = stampa("Pensioni.rpt");
    EXPECT_EQ(stampato.toStdString(), atteso.toStdString());
}

TEST_F(StampaPensioniTest, NettoELire)
{
    // With net amounts F1's payments of 1000 and 200 become 980 and 196, and its withdrawal of 100
    // becomes 95. The balance of 1320 is the same either way.
    s.lordo = false;
    gValutaBase = gCodLire;
    ASSERT_EQ(RiempiStampaFondiPensione(s, TipoStampaPensioni::Situazione, QString(), testa()).fase, 0);
    QSqlQuery q = gDbLavoro.Query("SELECT VersatoI, VersatoS, Prelevato, Saldo, Quote FROM PrtPensioni WHERE Mandato = 'F1'");
    ASSERT_TRUE(q.next());
    const double attesi[] = {980 * gCambioLire, 196 * gCambioLire, 95 * gCambioLire, 1320 * gCambioLire, 110};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(q.value(i).toDouble(), attesi[i]) << i << ": units are not converted";
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo5 FROM PrtTesta").toString(), "N");
    // The total balance is also the gross case's 3850, just converted to lire.
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT TNumero4 FROM PrtTesta").toDouble(), 3850 * gCambioLire);
    // The movement detail stays in euro.
    ASSERT_EQ(RiempiStampaFondiPensione(s, TipoStampaPensioni::Dettaglio, QString(), testa()).fase, 0);
    // F3's payment is still 2000 although the base currency is still the lira.
    EXPECT_DOUBLE_EQ(gDbLavoro.Valore("SELECT CNumero1 FROM PrtCorpo WHERE CCampo3 = 'PREVIDENZA'").toDouble(), 2000);
}

TEST_F(StampaPensioniTest, DettaglioDeiMovimentiPerTipo)
{
    // Each case pairs an entry of the kind list with the rows expected for it. The number in the
    // first field belongs to the movement and not to the printed line: the withdrawal is 3 both in
    // the full list and by itself.
    struct Caso {
        const char* voce;
        QStringList righe;
    } casi[] = {
        {"GLOBALE",
         {"     2|F1|CRESCITA|01/02/24|VERSAMENTO SUCC.|PIANO PREVIDENZA|200|0|20|0|0",
          "     3|F1|CRESCITA|01/04/24|RISCATTO|PIANO PREVIDENZA|-100|0|-9|2.5|1.5",
          "     4|F3|PREVIDENZA|01/03/24|PRIMO VERSAMENTO| |2000|0|200|0|0",
          "     5|F4|ALTRO|01/05/24|SWITCH| |100|0|10|0|0"}},
        {"PRELIEVI", {"     3|F1|CRESCITA|01/04/24|RISCATTO|PIANO PREVIDENZA|-100|0|-9|2.5|1.5"}},
        {"SWITCH", {"     5|F4|ALTRO|01/05/24|SWITCH| |100|0|10|0|0"}},
        {"TRASFERIMENTI", {}},
    };
    for (const Caso& c : casi) {
        const EsitoStampaPensioni r =
            RiempiStampaFondiPensione(s, TipoStampaPensioni::Dettaglio, FiltroTipoMovimento(c.voce), testa());
        ASSERT_EQ(r.fase, 0) << c.voce;
        EXPECT_EQ(r.righe, c.righe.size()) << c.voce;
        // When nothing matches, as for TRASFERIMENTI, the query must return no rows: the lines of
        // the previous case may not remain in PrtCorpo.
        EXPECT_EQ(righe("SELECT CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CNumero1, CNumero2, CNumero3,"
                        " CNumero4, CNumero5 FROM PrtCorpo ORDER BY rowid")
                      .join('\n')
                      .toStdString(),
                  c.righe.join('\n').toStdString())
            << c.voce;
    }
    // The last case has left the table empty, so it is filled again with a blank filter before
    // printing.
    ASSERT_EQ(RiempiStampaFondiPensione(s, TipoStampaPensioni::Dettaglio, QString(), testa()).fase, 0);
    const QString atteso = QString::fromUtf8(Sorgente("tests/pensions/golden/SitxCliD.txt")).trimmed();
    const QString d = stampa("SitxCliD.rpt");
    EXPECT_EQ(d.toStdString(), atteso.toStdString());
}

TEST_F(StampaPensioniTest, SenzaRigheNienteDaStampare)
{
    // The situation print takes its positions from this table, so emptying it leaves nothing to
    // print.
    esegui("DELETE FROM main.MovimentiFinti WHERE 1");
    // A marker row: if it is still there afterwards, the empty run did not touch the table.
    gDbLavoro.Execute("INSERT INTO main.PrtCorpo (CCampo1) VALUES ('VECCHIA')");
    const EsitoStampaPensioni r = RiempiStampaFondiPensione(s, TipoStampaPensioni::Situazione, QString(), testa());
    EXPECT_TRUE(r.vuoto);
    // Having nothing to print is reported through vuoto and does not count as a failure, so the
    // phase stays 0.
    EXPECT_EQ(r.fase, 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtCorpo").toInt(), 1) << "the tables are left as they were";
    // The entry for every kind of movement gives an empty filter; the others give a code.
    EXPECT_EQ(FiltroTipoMovimento("GLOBALE"), "");
    EXPECT_EQ(FiltroTipoMovimento("REINVESTIMENTI"), "R");
}

TEST_F(StampaPensioniTest, UnaTabellaDiLavoroEstraneaNonELetta)
{
    // A table name cannot be bound as a parameter and has to be part of the SQL text, so a name
    // that is not one of the expected tables must be refused before a statement is built from it.
    s.tabella = QStringLiteral("MovPensione; DROP TABLE Mandati");
    const EsitoStampaPensioni r = RiempiStampaFondiPensione(s, TipoStampaPensioni::Dettaglio, QString(), testa());
    // Phase 3 together with a failed result marks the refusal, and the Mandati table still exists
    // afterwards.
    EXPECT_EQ(r.fase, 3);
    EXPECT_FALSE(r.esito.ok);
    EXPECT_TRUE(gDbOperativo.EsisteTabella("Mandati"));
}
