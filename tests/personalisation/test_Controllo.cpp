// What the control screen writes besides the analysis: the list of personalised clients, the
// removal of a client's personalisation, the print "PersClCK" and the spreadsheet export.
#include "personalisation/Controllo.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "app/ui/Gstampe.h"
#include "platform/ui/MotoreStampa.h"
#include "support/DatiDiProva.h"
#include "support/GuastoIstruzione.h"
#include "support/RispostaScriptata.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Reads a file of the source tree, relative to the TARSENDO_SOURCE_DIR build macro. A file that
// can't be opened comes back as an empty array, the same as an empty file, so the golden
// comparisons first assert that the text isn't empty.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clients 10 and 30 have targets, 20 has none; the list holds an old row of client 99.
struct ControlloTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // Taken when the fixture is constructed, so before SetUp points gDirTemp at the test folder.
    // TearDown puts this value back.
    QString dirTempPrima = gDirTemp;

    void SetUp() override
    {
        // The expected texts use Italian notation, such as 5.234,50, hence the default locale.
        // TearDown sets the C locale rather than whatever was in force before.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gDirTemp = dati.radice();
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia) VALUES"
               " (10, 'ROSSI MARIO', 'VIA ROMA 1', '20100', 'MILANO', 'MI'),"
               " (20, 'BIANCHI ANNA', 'VIA PO 2', '10100', 'TORINO', 'TO'),"
               " (30, 'VERDI LUCA', 'VIA XX 3', '00100', 'ROMA', 'RM')");
        // Client 10 gets two target rows on purpose: the rebuilt list must still show that client
        // once. Only the first element spells out std::pair, because the element type is deduced
        // from it and the plain braces then convert to it.
        for (const auto& [c, k] : {std::pair{10, "M001"}, {10, "   z"}, {30, "M009"}})
            esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato) VALUES (?, ?)", {c, k});
        esegui("INSERT INTO main.CliCkPersCli (CliCodice, CliRagsoc, CliOut0) VALUES (99, 'VECCHIO', 'M')");
    }
    void TearDown() override
    {
        gDirTemp = dirTempPrima;
        gFormulaSelezione.clear();
        QLocale::setDefault(QLocale::c());
    }
    // The ASSERT inside leaves this helper only, not the calling test. A failed statement marks
    // the test as failed, but the lines after the call still run.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        EsitoDb e = gDbLavoro.Execute(sql, v);
        ASSERT_TRUE(e.ok) << sql.toStdString() << " " << e.errore.toStdString();
    }
    // Gives one string per record, with the columns joined by '|', in the order the query returns
    // them. NULL and empty text both come out as nothing between the bars, and a query that fails
    // looks like one without rows.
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
    // One analysis row; the numbers: invested, weight, value, difference, %, lose %, earn %.
    static void riga(const QString& chiave, const QString& gruppo, const QString& prodotto, const QString& descr,
                     const QString& colore, QList<double> n)
    {
        // Fills short lists up with zeros, so a caller may pass {} and get seven zeros; values
        // past the seventh are dropped.
        n.resize(7);
        esegui("INSERT INTO main.WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, WkPesoInvEff, WkSaldo,"
               " WkDifferenza, WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkColore, WkSfondo) VALUES"
               " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 16777215)",
               {chiave, gruppo, prodotto, descr, n[0], n[1], n[2], n[3], n[4], n[5], n[6], colore});
    }
    // The portfolio; group A beyond its band, group B inside it (marked N); M001 beyond, M002
    // inside, M003 beyond with a share of 1234.5 that the regional notation writes 1234,5.
    static void analisi()
    {
        // Which side of the limits a row is on comes from the leading N of the colour text, not
        // from the numbers. M003 has no N although its 17.5 lies between 0 and 20, so a new row
        // needs its colour set by hand.
        riga("   z", ".", ".", "               TOTALE", "0", {10000, 100, 10500, 500, 5, -99999, 99999});
        riga("   A", ".", "A", "AZIONARI", "255", {6000, 60, 5800, -200, -3.33, 0, 8});
        riga("   B", ".", "B", "OBBLIGAZIONARI", "N65280", {4000, 40, 4700, 700, 17.5, 0, 20});
        riga("M001", "A", "PA", "AZIONARIO A", "255", {4000, 40, 3800, -200, -5, -2, 10});
        riga("M002", "A", "PA2", "AZIONARIO BIS", "N255", {2000, 20, 2000, 0, 0, -2, 10});
        riga("M003", "B", "PB", "OBBLIGAZIONARIO", "65280", {1234.5, 12.345, 4700, 700, 17.5, 0, 20});
    }
    static DatiStampaControllo testa(bool soloOltre)
    {
        DatiStampaControllo d;
        d.codice = "10";
        d.nome = "ROSSI MARIO";
        d.periodo = {"01", "01", "2024", "31", "12", "2024"};
        d.nettoLordo = "N";
        // Two rows of six cells, invested and then overall. Cells 0 and 2 are blank; the header
        // test expects cells 1, 3, 4 and 5 of each row, in that order.
        d.gridTot = {{{"", "5.234,50", "", "8.500,00", "3.265,50", "62,4%"}, {"", "10.000,00", "", "10.500,00", "500,00", "5,0%"}}};
        d.soloOltreLimiti = soloOltre;
        return d;
    }
};

// ---- the client list -----------------------------------------------------------------------

TEST_F(ControlloTest, CaricaElencoClientiRebuildsTheListFromTheTargetsWithBlankFlags)
{
    // The old row of client 99 is enough to make the list non-empty before the rebuild.
    EXPECT_FALSE(ElencoClientiVuoto());
    ASSERT_TRUE(CaricaElencoClienti().ok);
    // The flags must be stored as a single space, not as NULL: righe would show NULL as "||",
    // while the expected text has "| |".
    EXPECT_EQ(righe("SELECT CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia, CliOut0, CliOut1, CliOut2,"
                    " CliOut3, CliOut4, CliCheck, CliInvestito, CliSaldo FROM main.CliCkPersCli ORDER BY CliCodice"),
              (QStringList{"10|ROSSI MARIO|VIA ROMA 1|20100|MILANO|MI| | | | | | |0|0",
                           "30|VERDI LUCA|VIA XX 3|00100|ROMA|RM| | | | | | |0|0"}));
    EXPECT_TRUE(ClienteInElencoControllo(30));
    EXPECT_FALSE(ClienteInElencoControllo(20)) << "no targets";
    EXPECT_FALSE(ClienteInElencoControllo(99)) << "the old row is gone";
    esegui("DELETE FROM main.CliCkPersCli WHERE 1");
    EXPECT_TRUE(ElencoClientiVuoto());
}

// The total stays at 4 whatever is checked, while the breaches depend on the ticked kinds. With
// the first three ticked, clients 1 (M) and 2 (S) count, giving 2; ticking all five adds client 3
// (G), giving 3; without the first kind only client 2 is left among the first three, giving 1.
TEST_F(ControlloTest, TheCountersCountOnlyTheBreachesOfTheCheckedKinds)
{
    esegui("DELETE FROM main.CliCkPersCli WHERE 1");
    // Flags in the order CliOut0 (mandates) .. CliOut4 (group allocation).
    const struct {
        int codice;
        const char* flag[5];
    } clienti[] = {{1, {"M", " ", " ", " ", " "}}, {2, {" ", " ", "S", " ", " "}}, {3, {" ", " ", " ", " ", "G"}},
                   {4, {" ", " ", " ", " ", " "}}};
    for (const auto& c : clienti)
        esegui("INSERT INTO main.CliCkPersCli (CliCodice, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4) VALUES (?, ?, ?, ?, ?, ?)",
               {c.codice, c.flag[0], c.flag[1], c.flag[2], c.flag[3], c.flag[4]});
    const struct {
        std::array<bool, 5> controllati;
        int oltre;
    } casi[] = {{{true, true, true, false, false}, 2}, {{true, true, true, true, true}, 3},
                {{false, true, true, false, false}, 1}, {{false, false, false, false, false}, 0}};
    for (const auto& c : casi) {
        const ConteggioElencoControllo n = ContaElencoControllo(c.controllati);
        EXPECT_EQ(n.clienti, 4);
        EXPECT_EQ(n.oltreLimiti, c.oltre);
    }
}

TEST_F(ControlloTest, CancellaPersonalizzazioneRemovesBothOrNeither)
{
    // The rebuild puts client 10 in the list and drops client 99, so afterwards client 30 alone
    // must be left in both tables. Client 10 has two target rows, and both must go.
    ASSERT_TRUE(CaricaElencoClienti().ok);
    ASSERT_TRUE(CancellaPersonalizzazioneCliente(10).ok);
    EXPECT_EQ(righe("SELECT CliCodice FROM main.CliCkPersCli"), QStringList{"30"});
    EXPECT_EQ(righe("SELECT PpCliente, PpMandato FROM dati.PersPortafoglio"), QStringList{"30|M009"});

}

// ---- the print ------------------------------------------------------------------------------

TEST_F(ControlloTest, TheHeaderRowTakesTheBoxesTheTotalsAndTheOptionTitle)
{
    DatiStampaControllo d = testa(true);
    // The parts are day, month and year of the start, then the same for the end. Blanking the
    // first three must give an empty field, while the end is still joined as 31/12/2024.
    d.periodo = {" ", " ", " ", "31", "12", "2024"};
    const QList<QVariant> c = CampiTestaControllo(d);
    ASSERT_EQ(c.size(), 14);
    QStringList t;
    for (const QVariant& v : c) t << v.toString();
    // No start date: blank, not "//".
    EXPECT_EQ(t, (QStringList{"10", "ROSSI MARIO", "", "31/12/2024", "N", "5.234,50", "8.500,00", "3.265,50", "62,4%",
                              "10.000,00", "10.500,00", "500,00", "5,0%", "FONDI OLTRE I LIMITI"}));
    EXPECT_EQ(CampiTestaControllo(testa(false)).last().toString(), QString());
}

TEST_F(ControlloTest, PersClCKPrintsEveryRowWithTuttiAndOnlyTheBreachesOtherwise)
{
    analisi();
    // The report folder, the operator's folder and the report file are set up before
    // CaricaTabellaModuli is called and the print is prepared. The next print test keeps the same
    // order.
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    const QByteArray rpt = Sorgente("reports/PersClck.rpt");
    ASSERT_FALSE(rpt.isEmpty());
    dati.scrivi("report/PersClck.rpt", rpt);
    CaricaTabellaModuli();
    gTipoStampa = "V";
    const struct {
        bool soloOltre;
        const char* golden;
    } casi[] = {{false, "tests/personalisation/golden/PersClCK_tutti.txt"},
                {true, "tests/personalisation/golden/PersClCK_oltre.txt"}};
    for (const auto& c : casi) {
        // Called on each pass because it sets the selection formula as well as filling the tables:
        // the first pass must leave the formula empty, the second must set it.
        ASSERT_TRUE(PreparaStampaControllo(testa(c.soloOltre)));
        EXPECT_EQ(gFormulaSelezione, c.soloOltre ? kFormulaControlloOltreLimiti : QString());
        // Six rows are copied in both cases. The restriction to breaches lies in the selection
        // formula, not in the copy.
        EXPECT_EQ(righe("SELECT COUNT(*) FROM main.WkPersCli"), QStringList{"6"}) << "the copy is whole";
        const QString pdf = dati.radice() + "persclck.pdf";
        // Without this, the second pass could read the PDF left by the first if its own print
        // wrote nothing.
        QFile::remove(pdf);
        // The output path must be set before the print starts. It is cleared afterwards so that it
        // doesn't carry over to later prints.
        ImpostaUscitaPdf(pdf);
        PEOpenEngine();
        Gstampe::Stampa();
        ImpostaUscitaPdf(QString());
        PECloseEngine();
        QStringList testo;
        for (const QString& r : TestoPdf(pdf).split('\n')) {
            // Lines holding today's date are dropped whole, otherwise the golden text would hold
            // for one day only. Runs of spaces are collapsed, so the comparison covers words and
            // their order, not column positions.
            const QString t = r.trimmed();
            if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) testo << t.simplified();
        }
        const QByteArray atteso = Sorgente(QString::fromLatin1(c.golden));
        ASSERT_FALSE(atteso.isEmpty()) << c.golden;
        EXPECT_EQ(testo.join('\n').toStdString(), QString::fromUtf8(atteso).trimmed().toStdString()) << c.golden;
    }
    // No message may have been shown in either pass.
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ControlloTest, PersClCKLeavesARateNotComputableBlank)
{
    analisi();
    // Group A normally has -3.33 here. With NULL the expected line goes straight from -200,00 to
    // the limits 0,00 and 8,00: a real zero is printed, a missing rate is not.
    esegui("UPDATE main.WWkPersCli SET WkDiffPerc = NULL WHERE WkMandato = '   A'");
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    dati.scrivi("report/PersClck.rpt", Sorgente("reports/PersClck.rpt"));
    CaricaTabellaModuli();
    gTipoStampa = "V";
    ASSERT_TRUE(PreparaStampaControllo(testa(false)));
    const QString pdf = dati.radice() + "persclck.pdf";
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();
    Gstampe::Stampa();
    ImpostaUscitaPdf(QString());
    PECloseEngine();
    QStringList righeGruppo;
    for (const QString& r : TestoPdf(pdf).split('\n'))
        if (r.simplified().startsWith("A A ")) righeGruppo << r.simplified();
    EXPECT_EQ(righeGruppo, QStringList{"A A AZIONARI 6.000,00 60,00 5.800,00 -200,00 0,00 8,00"});
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ControlloTest, AFailureAtEachStageShowsItsMessageAndLeavesBothTablesAsTheyWere)
{
    // Marker rows in both print tables. After every failed run they must still be the only rows
    // there, which shows that the emptying was undone too.
    esegui("INSERT INTO main.PrtTesta (TCampo1) VALUES ('PRIMA')");
    esegui("INSERT INTO main.WkPersCli (WkMandato, WkColore) VALUES ('VECCHIO', '0')");
    analisi();
    // Each statement of the fill fails in turn: emptying and copying are stage 1, the header row
    // stage 3; the run that no failure reaches is the print made.
    QStringList viste;
    // Run n makes the n-th counted statement fail, so the loop walks through the fill without
    // knowing how many statements it has. It ends at the first run in which the failure doesn't
    // trigger; 50 is just a ceiling against looping forever.
    for (int n = 1; n < 50; ++n) {
        gFileReport = "nessuno";
        // Resets the replies so that the count of exactly one message below refers to this run
        // alone.
        risposte.azzera();
        risposte.rispondiDefault(true);
        bool ok = false;
        QByteArray fallita;
        {
            GuastoIstruzione guasto(n);
            guasto.nonContare("synchronous");  // the work file's sync setting, put back after the commit
            ok = RiempiStampaControllo(testa(true));
            if (!guasto.scattato()) {
                ASSERT_TRUE(ok);
                break;
            }
            // Copied out while the guard still exists. The block then closes, so the checking
            // queries below run without it.
            fallita = guasto.istruzioneFallita();
        }
        ASSERT_FALSE(ok) << fallita.toStdString();
        ASSERT_EQ(risposte.quanti(), 1) << fallita.toStdString();
        const QString atteso = fallita.contains("INSERT INTO main.PrtTesta") ? "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"
                                                                              : "ERRORE 1: PULIZIA TEMPORANEI DI STAMPA";
        // The exact text isn't checked when the commit or a schema lookup fails, as the statement
        // alone doesn't tell the stage. One message and untouched tables are still required.
        if (!fallita.contains("COMMIT") && !fallita.contains("sqlite_master"))
            EXPECT_EQ(risposte.ultimo().testo, atteso) << fallita.toStdString();
        viste << risposte.ultimo().testo;
        EXPECT_EQ(righe("SELECT TCampo1 FROM main.PrtTesta"), QStringList{"PRIMA"}) << fallita.toStdString();
        EXPECT_EQ(righe("SELECT WkMandato FROM main.WkPersCli"), QStringList{"VECCHIO"}) << fallita.toStdString();
        EXPECT_EQ(gFileReport, "nessuno") << "nothing is printed";
    }
    // Shows that the loop really reached a failure in both stages, not just in the first.
    EXPECT_TRUE(viste.contains("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"));
    EXPECT_TRUE(viste.contains("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"));
    // The run without a failure has replaced the marker row. Fields 1 and 14 are the client code
    // and the option title, the first and last entries of CampiTestaControllo.
    EXPECT_EQ(righe("SELECT TCampo1, TCampo14 FROM main.PrtTesta"), QStringList{"10|FONDI OLTRE I LIMITI"});
}

// ---- the export -------------------------------------------------------------------------------

TEST_F(ControlloTest, TheExportWritesTheListedRowsInTheRegionalNotation)
{
    analisi();
    const QString file = FileEsportazioneControllo(10);
    // The name is built from gDirTemp, which SetUp points at the test folder, and the client code.
    EXPECT_EQ(file, dati.radice() + "expppc10.csv");
    QString motivo;
    ASSERT_EQ(EsportaControllo(file, &motivo), EsitoEsportazioneControllo::Scritto) << motivo.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray atteso = Sorgente("tests/personalisation/golden/expppc10.csv");
    ASSERT_FALSE(atteso.isEmpty());
    // Compares the raw bytes, so separators, line ends and encoding count as well as the figures.
    EXPECT_EQ(f.readAll().toStdString(), atteso.toStdString());
    // The pattern ends in an asterisk to catch a temporary file that adds a suffix after .csv.
    EXPECT_EQ(QDir(dati.radice()).entryList({"*.csv*"}, QDir::Files), QStringList{"expppc10.csv"}) << "no temporary left";
}

TEST_F(ControlloTest, NoListedRowWritesNoFileAndAnUnwritableFolderGivesTheCause)
{
    // The one row is marked N, so there is nothing to list. That must give its own result,
    // distinct from an error, and create no file.
    riga("   z", ".", ".", "TOTALE", "N0", {});
    const QString file = FileEsportazioneControllo(10);
    EXPECT_EQ(EsportaControllo(file), EsitoEsportazioneControllo::NessunaRiga);
    EXPECT_FALSE(QFile::exists(file));

    esegui("DELETE FROM main.WWkPersCli WHERE 1");
    // Rows to list are needed here, otherwise the call could end with NessunaRiga instead of
    // failing on the folder "manca", which doesn't exist.
    analisi();
    QString motivo;
    EXPECT_EQ(EsportaControllo(dati.radice() + "manca/expppc10.csv", &motivo), EsitoEsportazioneControllo::Errore);
    EXPECT_FALSE(motivo.isEmpty());
}

} // namespace
