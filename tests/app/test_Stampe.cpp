// Printing: the print tables, Moduli, the report look-up, Gstampe's two paths and the print job.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "app/ui/Gstampe.h"
#include "app/ui/StampaReport.h"
#include "platform/ui/MotoreStampa.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintDialog>

namespace {
// The repository: from the environment ctest sets, else from where this file was compiled.
QString Radice()
{
    const QString env = qEnvironmentVariable("TARSENDO_SOURCE_DIR");
    if (!env.isEmpty()) return env;
    // The test source sits in tests/app, so two folders up from it is the root. A relative
    // __FILE__ is resolved against the current directory of the run, which is why the environment
    // variable comes first.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
}

// A file that cannot be opened comes back as an empty array, the same as an empty file. A test
// that depends on the content has to check isEmpty() itself, as the ScadPoliz one does.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(Radice() + QLatin1Char('/') + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small report on the print tables, with a title that tells which copy printed.
QByteArray Report(const QString& titolo, const QString& posizione = QStringLiteral("C:\\KORVAN\\WorkQZ.mdb"))
{
    // Both arguments go into one arg() call, so %2 is filled in all three table lines and a
    // percent sign inside the title is never expanded again. The same text serves as an engine
    // report (.rpt) and as a template (.rep).
    return QStringLiteral("[REPORT]\nTitolo=%1\nConnessione=KORVAN\n[TABELLE]\nPrtTesta=%2\nPrtCorpo=%2\nPrtPiede=%2\n"
                          "[TESTA]\nCampo=Cliente|PrtTesta.TCampo1\n[CORPO]\nTabella=PrtCorpo\n"
                          "Colonna=Mandato|CCampo1|20|S\nColonna=Importo|CNumero1|20|D|2\n"
                          "[PIEDE]\nCampo=Totale|PrtPiede.PNumero1|2\n")
        .arg(titolo, posizione)
        .toUtf8();
}

// The print code is driven through globals, so SetUp gives each one a known value and TearDown
// removes the hooks that outlive the test. Members are destroyed in reverse order: the scripted
// answers go first and the test data last.
struct StampeTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QString pdf;
    void SetUp() override
    {
        // The expected texts depend on this locale: 1000.0 has to print as "1.000,00" and 12.125
        // as "12,125".
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati.iniProgramma();
        // The trailing slash belongs to the value, because file names are appended to it with no
        // separator, as in gDirReport + "Prova.rpt".
        gDirReport = dati.radice() + QStringLiteral("report/");
        gDirReportOperatore = gDirReport + dati.operatore() + QLatin1Char('/');
        QDir().mkpath(gDirReportOperatore);
        gTipoStampa = QStringLiteral("V");
        gFormulaSelezione.clear();
        gNumErrore = 0;
        pdf = dati.radice() + QStringLiteral("uscita.pdf");
        // While this path is set, the tests expect the print to land in the file with no window or
        // printer, even though the print type is "V" for preview.
        ImpostaUscitaPdf(pdf);
        ImpostaElencoStampanti([] { return QStringList{QStringLiteral("Ufficio")}; });
        // Print jobs open only while the engine is open; the last check of the job table test
        // shows PEOpenPrintJob giving 0 once it is closed.
        PEOpenEngine();
    }
    void TearDown() override
    {
        // These two are process-wide settings. Left in place, they would point the next print at a
        // folder that goes away with this test's data.
        ImpostaUscitaPdf(QString());
        ImpostaElencoStampanti({});
        PECloseEngine();
    }
    // The relative path has to match gDirReport, which SetUp builds as the data root plus
    // "report/".
    void comune(const QString& file, const QByteArray& testo) { dati.scrivi("report/" + file, testo); }
    void operatore(const QString& file, const QByteArray& testo)
    {
        dati.scrivi("report/" + dati.operatore() + "/" + file, testo);
    }
    // One header row, two body rows and one footer row. The total is passed in by the caller, not
    // summed: 1000 + 234.5 = 1234.5 is worked out by hand here.
    void riempi()
    {
        ASSERT_TRUE(RiempiTabelleStampa({{"TCampo1", "Rossi Mario"}},
                                        {{{"CCampo1", "MAN000001"}, {"CNumero1", 1000.0}},
                                         {{"CCampo1", "MAN000002"}, {"CNumero1", 234.5}}},
                                        {{"PNumero1", 1234.5}}));
    }
    // The PDF is read again at each call. A test that prints more than once and could be satisfied
    // by an older file removes it before the next print.
    QString stampato() { return TestoPdf(pdf); }
};
} // namespace

TEST_F(StampeTest, StandardReportPrintsHeaderEveryRowAndTotalsToPdf)
{
    comune("ScadPoliz.rpt", Sorgente("reports/ScadPoliz.rpt"));
    // Sorgente hides a missing file behind an empty array, so this check names the real cause
    // instead of letting the print fail later on an empty report.
    ASSERT_FALSE(Sorgente("reports/ScadPoliz.rpt").isEmpty());
    CaricaTabellaModuli();
    // The third row fills CNumero2 and leaves CNumero1 out, so it covers the three-decimal column
    // ("12,125") and a row with a column left unset.
    ASSERT_TRUE(RiempiTabelleStampa({{"TCampo1", "Rossi Mario"}, {"TCampo2", "Periodo 2004"}},
                                    {{{"CCampo1", "MAN000001"}, {"CCampo2", "Fondo Alfa"}, {"CNumero1", 1000.0}},
                                     {{"CCampo1", "MAN000002"}, {"CCampo2", "Fondo Beta"}, {"CNumero1", 234.5}},
                                     {{"CCampo1", "MAN000003"}, {"CCampo2", "Polizza Gamma"}, {"CNumero2", 12.125}}},
                                    {{"PNumero1", 1234.5}}));
    gFileReport = NomeFileReport("SCADPOLIZ");
    EXPECT_EQ(gFileReport, "ScadPoliz.rpt");
    // A leftover error number from earlier work: a successful print has to bring it back to 0,
    // otherwise callers would read an old failure as their own.
    gNumErrore = 7;
    Gstampe::Stampa();
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_EQ(gFileReport, "ScadPoliz"); // the bare name stays
    const QString t = stampato();
    for (const char* atteso : {"Scadenza delle Polizze", "Rossi Mario", "Periodo 2004", "MAN000001", "Fondo Alfa",
                               "1.000,00", "MAN000002", "Fondo Beta", "234,50", "MAN000003", "Polizza Gamma",
                               "12,125", "Totale", "1.234,50", "Pagina 1 di 1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(atteso))) << atteso << "\n" << t.toStdString();
}

// The print tables are deliberately not filled here: a report has to produce its PDF from empty
// tables too, without any message box. First, each standard row's key, held in its first 10
// characters, must have a report file of that name.
TEST_F(StampeTest, EveryShippedReportReadsAndPrintsOnTheEmptyPrintTables)
{
    const QDir dir(Radice() + "/reports");
    for (const QString& r : RigheStandardModuli()) {
        const QString chiave = r.left(10).trimmed();
        EXPECT_TRUE(dir.exists(chiave + ".rpt")) << chiave.toStdString();
    }
    // The reports fed by tables of their own screens need them; the others print from the print tables.
    gDbLavoro.Execute("CREATE TABLE IF NOT EXISTS PrtClienti (CliCodice INTEGER, CliRagsoc TEXT, CliIndirizzo TEXT, "
                      "CliCap TEXT, CliLocalita TEXT, CliProvincia TEXT, CliTelefono TEXT, CliCodiceFiscale TEXT)");
    // IF NOT EXISTS leaves a table that is already there untouched, with its own columns; the
    // statement only matters when the table is absent.
    gDbLavoro.Execute("CREATE TABLE IF NOT EXISTS WkPersCli (WkCliente INTEGER, WkNome TEXT, WkColore TEXT)");
    for (const QString& f : dir.entryList({"*.rpt"})) {
        // Without this the PDF of the previous report would satisfy the existence check for a
        // report that printed nothing.
        QFile::remove(pdf);
        comune(f, Sorgente("reports/" + f));
        gFileReport = f;
        Gstampe::Stampa();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << f.toStdString();
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

// The common copy is left in place when the operator's copy is added, so the second print really
// has to choose between the two. The name is set again each time because a print leaves
// gFileReport without its extension.
TEST_F(StampeTest, OperatorsCopyWinsOverTheCommonOne)
{
    riempi();
    comune("Prova.rpt", Report("COPIA COMUNE"));
    gFileReport = "Prova.rpt";
    Gstampe::Stampa();
    EXPECT_TRUE(stampato().contains("COPIA COMUNE"));
    operatore("Prova.rpt", Report("COPIA OPERATORE"));
    gFileReport = "Prova.rpt";
    Gstampe::Stampa();
    const QString t = stampato();
    EXPECT_TRUE(t.contains("COPIA OPERATORE"));
    EXPECT_FALSE(t.contains("COPIA COMUNE"));
}

// The expected message shows two rules: the extension is rewritten, "Manca.RPT" becoming
// "Manca.rpt", and the path named is that of the common folder, although the operator's folder
// exists too.
TEST_F(StampeTest, MissingReportFileSaysSoAndPrintsNothing)
{
    riempi();
    risposte.poi(MbRisposta::Ok);
    gFileReport = "Manca.RPT";
    // The error number has to be cleared even when the print stops at a missing file, so a value
    // that is not 0 is planted first.
    gNumErrore = 3;
    Gstampe::Stampa();
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, "GESTORE REPORT " + gDirReport + "Manca.rpt INESISTENTE");
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(gNumErrore, 0);
}

// Each title names the file it came from, so the printed text tells which of the three files was
// used. Only the setting "1" together with an existing .rep selects a template, the operator's one
// before the common one; "uno" counts as off.
TEST_F(StampeTest, GesStampeChoosesTheTemplateOnlyWhenOneAndPresent)
{
    riempi();
    struct Caso {
        const char* gesStampe;
        bool repComune, repOperatore;
        const char* atteso;
    } casi[] = {
        {"1", true, false, "MODELLO COMUNE"},
        {"1", true, true, "MODELLO OPERATORE"},
        {"1", false, false, "MOTORE"},
        {"0", true, true, "MOTORE"},
        {"", true, true, "MOTORE"},
        {"uno", true, true, "MOTORE"},
    };
    for (const Caso& c : casi) {
        // Emptying the folder keeps the .rep files of one case from being found by the next. It
        // also removes the operator's folder, which has to be made again before anything is
        // written there.
        QDir(gDirReport).removeRecursively();
        QDir().mkpath(gDirReportOperatore);
        comune("Cliente1.rpt", Report("MOTORE"));
        if (c.repComune) comune("Cliente1.rep", Report("MODELLO COMUNE"));
        if (c.repOperatore) operatore("Cliente1.rep", Report("MODELLO OPERATORE"));
        dati.ini("PARAMETRI", "GesStampe", c.gesStampe);
        QFile::remove(pdf);
        gFileReport = "Cliente1.RPT"; // upper case extension: template Cliente1.rep, report Cliente1.rpt
        // The formula keeps only the first of the two body rows, so the presence of MAN000002 in
        // the output tells the two paths apart: it appears through a template and is missing
        // through the engine.
        gFormulaSelezione = "{PrtCorpo.CCampo1} = 'MAN000001'";
        Gstampe::Stampa();
        const QString t = stampato();
        EXPECT_TRUE(t.contains(c.atteso)) << c.gesStampe << " " << c.atteso << "\n" << t.toStdString();
        EXPECT_TRUE(gFormulaSelezione.isEmpty()); // cleared whichever way it printed
        // The template ignores the formula; the engine applies it.
        EXPECT_EQ(t.contains("MAN000002"), QString(c.atteso) != "MOTORE") << c.atteso;
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

// A failing template must not cost the user the print: one message appears, then the .rpt is
// printed by the engine. The two failures come from a wrong connection name and from a body table
// that is declared and used as Manca but exists nowhere.
TEST_F(StampeTest, TemplateThatFailsShowsItsErrorThenTheEnginePrints)
{
    riempi();
    dati.ini("PARAMETRI", "GesStampe", "1");
    comune("Prova.rpt", Report("MOTORE"));
    // A template whose connection is not the one the program sets.
    QByteArray rep = Report("MODELLO");
    rep.replace("Connessione=KORVAN", "Connessione=ALTRO");
    comune("Prova.rep", rep);
    risposte.poi(MbRisposta::Ok, "KORVAN");
    // A bare name is enough: both Prova.rep and Prova.rpt have to be found from it.
    gFileReport = "Prova";
    Gstampe::Stampa();
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(stampato().contains("MOTORE"));

    // One whose body table is missing from the database it connects to.
    comune("Prova.rep", Report("MODELLO").replace("Tabella=PrtCorpo", "Tabella=Manca").replace("PrtCorpo=", "Manca="));
    // Clearing the record lets the count below be 1 again for the second failure alone.
    // gFileReport is not set again, since the first print left "Prova" in it.
    risposte.azzera();
    risposte.poi(MbRisposta::Ok, "Manca");
    QFile::remove(pdf);
    Gstampe::Stampa();
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(stampato().contains("MOTORE"));
}

// The formula looks at the first character of the colour: "N255" starts with N and is left out,
// while "255" and "65280" stay. It holds for a single print, so the following one shows all three
// names.
TEST_F(StampeTest, SelectionFormulaOfTheControlScreenFiltersRowsAndAnUnknownOneStopsThePrint)
{
    // Three analysis rows: the first inside its bands (its colour marked "N").
    for (auto [c, n, col] : {std::tuple{"M1", "Bianchi Anna", "N255"}, {"M2", "Verdi Carlo", "255"}, {"M3", "Neri Luca", "65280"}})
        ASSERT_TRUE(gDbLavoro.Execute("INSERT INTO main.WkPersCli (WkMandato, WkProdDescr, WkColore) VALUES (?, ?, ?)",
                                      {c, n, col}).ok);
    riempi();
    comune("PersClck.rpt", Sorgente("reports/PersClck.rpt"));
    CaricaTabellaModuli();
    // The key and the file differ in letter case: PersClCK has to give PersClck.rpt, the name just
    // written to the folder, which matters where file names are case sensitive.
    gFileReport = NomeFileReport("PersClCK");
    gFormulaSelezione = "{WkPersCli.WkColore}[1]<>'N'";
    Gstampe::Stampa();
    QString t = stampato();
    EXPECT_FALSE(t.contains("Bianchi Anna"));
    EXPECT_TRUE(t.contains("Verdi Carlo"));
    EXPECT_TRUE(t.contains("Neri Luca"));
    EXPECT_TRUE(gFormulaSelezione.isEmpty());

    // The next print starts without a formula: every row.
    QFile::remove(pdf);
    gFileReport = NomeFileReport("PersClCK");
    Gstampe::Stampa();
    EXPECT_TRUE(stampato().contains("Bianchi Anna"));

    QFile::remove(pdf);
    // An operator the formula reader does not know ("like") has to stop the print with a message.
    // Printing on without the filter would give the user rows he had asked to leave out.
    risposte.poi(MbRisposta::Ok, "FORMULA DI SELEZIONE NON GESTITA");
    gFileReport = NomeFileReport("PersClCK");
    gFormulaSelezione = "{WkPersCli.WkColore} like 'N*'";
    Gstampe::Stampa();
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf)); // never a silent full print
    EXPECT_TRUE(gFormulaSelezione.isEmpty());
}

// The blocks share state and depend on their order: the bare name "Prova" set for the first print
// is used by all the later ones, and the printer list emptied in the fourth block is still empty
// in the last.
TEST_F(StampeTest, DestinationsDefaultPrinterDialogCancelAndNoPrinter)
{
    riempi();
    comune("Prova.rpt", Report("PROVA"));

    // "D" takes the printer from the installed list, here the single "Ufficio", and asks nothing.
    // The pages still go to the PDF, because the output path of SetUp is in force.
    gTipoStampa = "D";
    gFileReport = "Prova";
    Gstampe::Stampa();
    EXPECT_TRUE(stampato().contains("PROVA"));
    EXPECT_EQ(gStampanteNome, "Ufficio");

    {   // "P": the printer dialog; Cancel prints nothing and closes the job.
        QFile::remove(pdf);
        gTipoStampa = "P";
        // The scripted modal answers the dialog in the user's place. It lives only inside this
        // block, so the next one starts with an answer list of its own.
        ModaleScriptata modali;
        modali.poi([](QDialog* d) {
            EXPECT_NE(qobject_cast<QPrintDialog*>(d), nullptr);
            return int(QDialog::Rejected);
        });
        Gstampe::Stampa();
        EXPECT_EQ(modali.rimasti(), 0);
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    {   // The next print opens its own job and prints after OK.
        ModaleScriptata modali;
        modali.poi([](QDialog*) { return int(QDialog::Accepted); });
        Gstampe::Stampa();
        EXPECT_EQ(modali.rimasti(), 0);
        EXPECT_TRUE(stampato().contains("PROVA"));
    }
    {   // No printer installed and no PDF asked: said in a message box, nothing else happens.
        // Both have to be removed to reach the message: with a PDF path set the print would have
        // somewhere to go even without a printer.
        ImpostaUscitaPdf(QString());
        ImpostaElencoStampanti([] { return QStringList(); });
        ModaleScriptata modali;
        for (const char* tipo : {"D", "P"}) {
            gTipoStampa = tipo;
            risposte.poi(MbRisposta::Ok, "NESSUNA STAMPANTE INSTALLATA");
            Gstampe::Stampa();
        }
        EXPECT_EQ(risposte.quanti(), 2);
        EXPECT_TRUE(modali.mostrate().isEmpty());
    }
    {   // "V": the preview window, with the report painted in it.
        // With no PDF path the preview really opens, and it does so with no printer installed,
        // unlike "D" and "P" above.
        gTipoStampa = "V";
        ModaleScriptata modali;
        modali.poi([](QDialog* d) {
            EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(d), nullptr);
            return int(QDialog::Accepted);
        });
        Gstampe::Stampa();
        EXPECT_EQ(modali.rimasti(), 0);
    }
}

// A stored table location is matched by its file name without regard to folder or letter case:
// WORKQZ.MDB and visiteqz.mdb are replaced by the current databases, while the location of an
// IndiciQZ.mdb is used as it stands.
TEST_F(StampeTest, TablesOfTheOperatorsDatabasesAreReadFromTheCurrentCopies)
{
    // Body from the visits database, stored on another machine's copy in other letter case.
    ASSERT_TRUE(gDbVisite.Execute("CREATE TABLE visite.PrtVis (Nome TEXT, Importo DOUBLE)").ok);
    gDbVisite.Execute("INSERT INTO visite.PrtVis VALUES ('VISITA CORRENTE', 1)");
    // A table of the indices database keeps the location stored in the report.
    const QString altroIndici = dati.radice() + "vecchio/IndiciQZ.mdb";
    QDir().mkpath(dati.radice() + "vecchio");
    ASSERT_TRUE(CreaFileDatabase(altroIndici).ok);
    // The old indices file is filled by attaching it to the work connection, then detached before
    // the print, which has to reach it through the path written in the report.
    gDbLavoro.Execute("ATTACH DATABASE ? AS vecchio", {altroIndici});
    gDbLavoro.Execute("CREATE TABLE vecchio.PrtInd (Nome TEXT)");
    gDbLavoro.Execute("INSERT INTO vecchio.PrtInd VALUES ('INDICE STORICO')");
    gDbLavoro.Execute("DETACH DATABASE vecchio");
    // A table of the same name with another text in the current database: the printed word,
    // STORICO or CORRENTE, tells which file was read.
    gDbIndici.Execute("CREATE TABLE indici.PrtInd (Nome TEXT)");
    gDbIndici.Execute("INSERT INTO indici.PrtInd VALUES ('INDICE CORRENTE')");
    riempi();
    comune("Sedi.rpt", QStringLiteral("[REPORT]\nTitolo=Sedi\n[TABELLE]\nPrtTesta=D:\\Altro\\WORKQZ.MDB\n"
                                      "PrtVis=\\\\server\\dati\\visiteqz.mdb\nPrtInd=%1\n"
                                      "[TESTA]\nCampo=|PrtTesta.TCampo1\nCampo=|PrtInd.Nome\n"
                                      "[CORPO]\nTabella=PrtVis\nColonna=Nome|Nome|30|S\n")
                               .arg(altroIndici)
                               .toUtf8());
    gFileReport = "Sedi";
    Gstampe::Stampa();
    const QString t = stampato();
    EXPECT_TRUE(t.contains("Rossi Mario")) << t.toStdString();
    EXPECT_TRUE(t.contains("VISITA CORRENTE"));
    EXPECT_TRUE(t.contains("INDICE STORICO"));
    EXPECT_FALSE(t.contains("INDICE CORRENTE"));
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(StampeTest, JobTableLocationsReadAndWriteAsFixedTexts)
{
    comune("Prova.rpt", Report("PROVA"));
    const short job = PEOpenPrintJob(gDirReport + "Prova.rpt");
    ASSERT_GT(job, 0);
    // One for each line under [TABELLE] in the report text. Tables are numbered from 0, so 1 below
    // is PrtCorpo and 3 is already out of range.
    EXPECT_EQ(PEGetNTables(job), 3);
    PETableLocation r;
    ASSERT_TRUE(PEGetNthTableLocation(job, 1, r));
    EXPECT_STREQ(r.Location, "C:\\KORVAN\\WorkQZ.mdb");
    // The path is padded with blanks to exactly 255 bytes, in the manner of a fixed-length text.
    // The count is in UTF-8 bytes, not characters, and the path has to fit in it.
    const QByteArray lungo = gNomeDbLavoro.toUtf8() + QByteArray(255 - gNomeDbLavoro.toUtf8().size(), ' ');
    std::memcpy(r.Location, lungo.constData(), 255);
    // The byte after the 255 copied ones is the terminator; without it, reading Location as a C
    // string would run past the text.
    r.Location[255] = 0;
    ASSERT_TRUE(PESetNthTableLocation(job, 1, r));
    ASSERT_TRUE(PEGetNthTableLocation(job, 1, r));
    EXPECT_EQ(QString::fromUtf8(r.Location), gNomeDbLavoro); // trailing blanks dropped
    PETableLocation sbagliato;
    // The caller's structure size is checked: a size other than the default one makes the call
    // fail even for a valid table number.
    sbagliato.StructSize = 100;
    EXPECT_FALSE(PEGetNthTableLocation(job, 0, sbagliato));
    EXPECT_FALSE(PEGetNthTableLocation(job, 3, r));
    EXPECT_TRUE(PEClosePrintJob(job));
    // A closed job answers -1, which keeps it distinct from an open job with no tables.
    EXPECT_EQ(PEGetNTables(job), -1);
    PECloseEngine();
    EXPECT_EQ(PEOpenPrintJob(gDirReport + "Prova.rpt"), 0); // no jobs while the engine is closed
}

// The count is 0 until a text is set. After that, zero, an empty text and letters all become 1,
// and blanks around a number are ignored, so " 2 " gives 2.
TEST(StampaReportCopie, NumericValueOrOne)
{
    struct Caso {
        const char* testo;
        int copie;
    } casi[] = {{"0", 1}, {"", 1}, {"abc", 1}, {"3", 3}, {" 2 ", 2}};
    for (const Caso& c : casi) {
        StampaReport s;
        EXPECT_EQ(s.copie(), 0);
        s.setStCopie(c.testo);
        EXPECT_EQ(s.copie(), c.copie) << c.testo;
    }
}

// Each case breaks one stage of the filling: a dropped table stops the clearing, an unknown column
// stops the opening, and a trigger that rejects 'X' stops the writing. The stage number has to
// show both in the message and in gNumErrore.
TEST_F(StampeTest, FillingFailuresShowTheirStageRollBackAndPrintNothing)
{
    riempi();
    struct Caso {
        std::function<void()> guasto;
        RigaStampa corpo;
        const char* messaggio;
        int stadio;
    } casi[] = {
        {[] { gDbLavoro.Execute("DROP TABLE PrtPiede"); }, {{"CCampo1", "A"}}, "ERRORE 1: PULIZIA TEMPORANEI DI STAMPA", 1},
        {[] {}, {{"CCampoX", "A"}}, "ERRORE 2: APERTURA TEMPORANEI DI STAMPA", 2},
        {[] {
             gDbLavoro.Execute("CREATE TRIGGER NoX BEFORE INSERT ON PrtCorpo WHEN NEW.CCampo1 = 'X' "
                               "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
         },
         {{"CCampo1", "X"}}, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA", 3},
    };
    for (Caso& c : casi) {
        // Fresh databases for each case. Otherwise the table dropped by the first one would make
        // the later cases fail at stage 1 as well.
        DatiDiProva altri;
        gTipoStampa = "V";
        // A good fill has to come before the damage: its "prima" rows are what the rollback must
        // bring back.
        ASSERT_TRUE(RiempiTabelleStampa({{"TCampo1", "prima"}}, {{{"CCampo1", "prima"}}}, {{"PNumero1", 1.0}}));
        c.guasto();
        risposte.azzera();
        risposte.poi(MbRisposta::Ok, c.messaggio);
        // The bad body row comes second, after a valid "B", so at stage 3 there is already
        // something written that has to be undone.
        EXPECT_FALSE(RiempiTabelleStampa({{"TCampo1", "dopo"}}, {{{"CCampo1", "B"}}, c.corpo}, {{"PNumero1", 2.0}}));
        EXPECT_EQ(gNumErrore, c.stadio);
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio());
        // Stage 1 is left out because its damage is the missing PrtPiede itself, so the query on
        // that table could not answer. group_concat joins the rows, so a surviving new row would
        // show as a longer text.
        if (c.stadio > 1) { // rolled back whole: the last print's rows stay, nothing of the new ones
            EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(TCampo1) FROM PrtTesta").toString(), QStringLiteral("prima"));
            EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(CCampo1) FROM PrtCorpo").toString(), QStringLiteral("prima"));
            EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(PNumero1) FROM PrtPiede").toDouble(), 1.0);
        }
    }
}

TEST_F(StampeTest, InsertFromSelectFormHasTwoStages)
{
    // The old row has to be gone after the fill: the count below expects only the two rows of the
    // SELECT, not three.
    gDbLavoro.Execute("INSERT INTO PrtCorpo (CCampo1) VALUES ('vecchia')");
    ASSERT_TRUE(RiempiTabelleStampaDaSelect({"PrtCorpo"}, {"INSERT INTO PrtCorpo (CCampo1) SELECT ? UNION SELECT ?"},
                                            {{"uno", "due"}}));
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM PrtCorpo").toInt(), 2);
    risposte.poi(MbRisposta::Ok, "ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    // The first statement succeeds and the second names a table that does not exist, so the row
    // 'a' has to be undone along with the clearing. Here the update is stage 2, because this form
    // has no opening stage.
    EXPECT_FALSE(RiempiTabelleStampaDaSelect({"PrtCorpo"}, {"INSERT INTO PrtCorpo (CCampo1) VALUES ('a')",
                                                            "INSERT INTO Manca VALUES (1)"}));
    EXPECT_EQ(gNumErrore, 2);
    // Rolled back whole: the rows of the last fill stay.
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(CCampo1) FROM (SELECT * FROM PrtCorpo ORDER BY CCampo1)").toString(),
              QStringLiteral("due,uno"));
}

TEST_F(StampeTest, ModuliRebuildCutShortKeepsTheOldTableWhole)
{
    risposte.poi(MbRisposta::Ok, "CREAZIONE TABELLA MODULI EFFETTUATA");
    CreaTabellaModuli();
    // A mark in the old table: finding Vecchio.rpt afterwards proves that the old rows survived,
    // not that equal ones were written again. The refusal set at 13 falls halfway through the 26
    // rows.
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE dati.Moduli SET MdFile = 'Vecchio.rpt' WHERE MdKey = 'Classif'").ok);
    {
        // The rebuild fails after half of its rows, as a run cut short would.
        CommitRifiutati guasto(QStringLiteral("Moduli"), 13);
        risposte.poi(MbRisposta::Ok, "ERRORE CREAZIONE TABELLA MODULI\n");
        CreaTabellaModuli();
        EXPECT_GE(guasto.rifiutati(), 1);
    }
    // A failed rebuild must not leave its transaction open, or later work would be joined to it.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.Moduli").toInt(), 26);
    EXPECT_EQ(NomeFileReport("Classif"), "Vecchio.rpt");
    EXPECT_EQ(risposte.quanti(), 2);

    // A plain reload is one transaction as well.
    {
        CommitRifiutati guasto(QStringLiteral("Moduli"), 13);
        EXPECT_FALSE(CaricaTabellaModuli().ok);
    }
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.Moduli").toInt(), 26);
    EXPECT_EQ(NomeFileReport("Classif"), "Vecchio.rpt");
}

TEST_F(StampeTest, ModuliRowsAndNomeFileReport)
{
    // An entry under [REPORT] replaces the standard file of that key, so Classif has to give
    // Classif2.rpt below.
    dati.ini("REPORT", "Classif", "Classif2.rpt");
    risposte.poi(MbRisposta::Ok, "CREAZIONE TABELLA MODULI EFFETTUATA");
    CreaTabellaModuli();
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM Moduli").toInt(), 26);
    EXPECT_EQ(gDbOperativo.Valore("SELECT MdPrg FROM Moduli WHERE MdKey = 'ScadPoliz'").toInt(), 260);
    EXPECT_EQ(gDbOperativo.Valore("SELECT MdTitolo FROM Moduli WHERE MdKey = 'CmxProd'").toString(),
              "Elenchi: 1) Per costo medio");
    EXPECT_EQ(gDbOperativo.Valore("SELECT MdPrg FROM Moduli WHERE MdKey = 'SitxCliD'").toInt(), 50);
    // The look-up ignores letter case and returns the file as it is written in the table, so
    // "sitxclid" gives SitxCliD.rpt. A key with no row gives the key itself plus ".rpt".
    struct Caso {
        const char* chiave;
        const char* file;
    } casi[] = {{"sitxclid", "SitxCliD.rpt"}, {"PersClCK", "PersClck.rpt"}, {"Classif", "Classif2.rpt"},
                {"Piramide", "Piramide.rpt"}, {"UltVisiN", "UltVisiN.rpt"}};
    for (const Caso& c : casi) EXPECT_EQ(NomeFileReport(c.chiave), c.file) << c.chiave;
    EXPECT_EQ(risposte.quanti(), 1); // keys without a row: no message

    // Loading again replaces the rows; a Null file or a missing table is reported.
    CaricaTabellaModuli();
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM Moduli").toInt(), 26);
    // A damaged table still gives a usable name, the key plus ".rpt", but unlike a missing row it
    // is reported: two more messages, three in all with the one for the creation.
    gDbOperativo.Execute("UPDATE Moduli SET MdFile = NULL WHERE MdKey = 'Visite'");
    risposte.poi(MbRisposta::Ok, "Tabella dei moduli non aggiornata!");
    EXPECT_EQ(NomeFileReport("Visite"), "Visite.rpt");
    gDbOperativo.Execute("DROP TABLE dati.Moduli");
    risposte.poi(MbRisposta::Ok, "Tabella dei moduli non aggiornata!");
    EXPECT_EQ(NomeFileReport("Elemov"), "Elemov.rpt");
    EXPECT_EQ(risposte.quanti(), 3);
}
