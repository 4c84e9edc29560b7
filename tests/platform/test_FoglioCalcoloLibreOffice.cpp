// The spreadsheet program through a real LibreOffice: hidden work on a workbook (cells written, a
// formula recalculated and read back, the file never changed, a copy locked elsewhere no
// obstacle); an office that dies failing the request and leaving no lock; and the three workbook
// exports of a client's situation, their files read back cell by cell. Every office a test
// starts must have ended when the test ends, told by the processes the bridge started, and its
// temporary profile must be gone.
#include "platform/FoglioCalcoloLibreOffice.h"

#include "app/Periodo.h"
#include "app/Utilita.h"
#include "situation/FixtureSituazione.h"
#include "situation/ui/PannelloEsporta.h"
#include "situation/ui/SitCliente.h"
#include "support/FileDiProva.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

bool processoVivo(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray s = f.readAll();
    const int k = int(s.lastIndexOf(')'));
    return k > 0 && k + 2 < s.size() && s[k + 2] != 'Z' && s[k + 2] != 'X';
}

// The offices started from the creation on: each must end, and leave no profile in the
// temporary folder the bridges get.
struct UfficiDiProva {
    QTemporaryDir temporanea;
    QByteArray tmpPrima = qgetenv("TMPDIR");
    qsizetype primo = UfficiFoglioCalcoloAvviati().size();

    UfficiDiProva() { qputenv("TMPDIR", temporanea.path().toLocal8Bit()); }
    ~UfficiDiProva()
    {
        if (tmpPrima.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpPrima);
    }
    QList<UfficioFoglioCalcolo> avviati() const { return UfficiFoglioCalcoloAvviati().mid(primo); }
    QStringList profili() const
    {
        return QDir(temporanea.path()).entryList({"tarsendo-foglio-*"}, QDir::AllEntries | QDir::Hidden);
    }
    // True when every process of the offices started has ended within the time, and the last
    // step of their ending, the removal of their profiles, is done.
    bool finiti(int ms = 30000, bool profiliTolti = true) const
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            bool vivi = profiliTolti && !profili().isEmpty();
            for (const UfficioFoglioCalcolo& u : avviati())
                for (qint64 p : u.processi) vivi = vivi || processoVivo(p);
            if (!vivi) return true;
            if (t.elapsed() > ms) return false;
            QThread::msleep(100);
        }
    }
    void verifica() const
    {
        EXPECT_TRUE(finiti()) << "an office outlived its work";
        for (const UfficioFoglioCalcolo& u : avviati()) {
            EXPECT_GE(u.processi.size(), 2) << "the launcher and the office";
            for (qint64 p : u.processi) EXPECT_FALSE(processoVivo(p)) << p;
        }
        EXPECT_TRUE(profili().isEmpty()) << "a temporary profile was left";
    }
};

void scriviFile(const QString& percorso, const QByteArray& contenuto)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QString blocco(const QString& cartella, const QString& nome)
{
    return cartella + "/.~lock." + nome + "#";
}

// Sheet "Saldi" is where the balances go; "Calcolo" doubles its A1 and names it in B1.
const char* const kCartella = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Saldi"><table:table-row><table:table-cell/></table:table-row></table:table>
  <table:table table:name="Calcolo"><table:table-row>
   <table:table-cell table:formula="of:=[$Saldi.A1]*2" office:value-type="float" office:value="0"/>
   <table:table-cell office:value-type="string"><text:p>TESTO</text:p></table:table-cell>
  </table:table-row></table:table>
 </office:spreadsheet></office:body></office:document>
)";

struct FoglioCalcoloLibreOffice : ::testing::Test {
    UfficiDiProva uffici;
    QTemporaryDir dir;
    void TearDown() override { uffici.verifica(); }
};

// The bridge of a build serves the program beside it, the tests below it and the launcher in
// tools/lanciatore.
TEST(PonteFoglioCalcolo, IsFoundFromTheProgramTheTestsAndTheLauncher)
{
    QTemporaryDir build;
    ASSERT_TRUE(QDir().mkpath(build.path() + "/tools/lanciatore"));
    ASSERT_TRUE(QDir().mkpath(build.path() + "/tests"));
    const QString ponte = build.path() + "/tarsendo-foglio.py";
    scriviFile(ponte, "#");
    for (const char* cartella : {"", "/tests", "/tools/lanciatore"}) {
        SCOPED_TRACE(cartella);
        EXPECT_EQ(PonteFoglioCalcolo(build.path() + cartella), QFileInfo(ponte).canonicalFilePath());
    }
    EXPECT_EQ(PonteFoglioCalcolo(build.path() + "/tools/lanciatore/altro/ancora"), QString());
}

TEST_F(FoglioCalcoloLibreOffice, HiddenWorkWritesRecalculatesAndReadsBackWithoutChangingTheFile)
{
    ASSERT_FALSE(PonteFoglioCalcolo().isEmpty());
    const QString file = dir.path() + "/rendimento.fods";
    scriviFile(file, kCartella);
    // Another user has the workbook open: hidden work never saves, so it opens all the same.
    const QString altrui = blocco(dir.path(), "rendimento.fods");
    scriviFile(altrui, ",ALTRO,pc,01.01.2026 10:00,file:///home/altro/.config/libreoffice/4;");

    QString errore;
    std::unique_ptr<CartellaFoglioCalcolo> c = ApriCartellaLibreOffice(file, true, &errore);
    ASSERT_TRUE(c) << errore.toStdString();
    ASSERT_EQ(uffici.avviati().size(), 1);
    const QStringList fogli = c->fogli();
    EXPECT_EQ(fogli, QStringList({"Saldi", "Calcolo"}));
    EXPECT_EQ(CercaFoglio(fogli, "calcolo"), 1);
    EXPECT_EQ(CercaFoglio(fogli, ""), 0);
    EXPECT_EQ(CercaFoglio(fogli, "Altro"), -1);

    EXPECT_TRUE(c->scrivi(0, 1, 1, 21.5));
    EXPECT_TRUE(c->scrivi(0, 2, 3, QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(c->ricalcola());
    EXPECT_EQ(c->leggi(1, 1, 1), QVariant(43.0));
    EXPECT_EQ(c->leggi(1, 1, 2), QVariant(QStringLiteral("TESTO")));
    EXPECT_EQ(c->leggi(0, 2, 3), QVariant(QStringLiteral("ROSSI MARIO")));
    // A sheet out of range is an error the caller is told about.
    EXPECT_FALSE(c->scrivi(5, 1, 1, 1.0));
    EXPECT_FALSE(c->errore().isEmpty());
    // Saving is refused: the workbook is read-only.
    EXPECT_FALSE(c->chiudi(CartellaFoglioCalcolo::Chiusura::Salva));
    c.reset();

    EXPECT_TRUE(uffici.finiti()) << "hidden work ends its office";
    EXPECT_EQ(ContenutoFile(file), QByteArray(kCartella));
    EXPECT_TRUE(QFile::exists(altrui)) << "another user's lock is not ours to remove";

    EXPECT_FALSE(ApriCartellaLibreOffice(dir.path() + "/inesistente.xls", true, &errore));
    EXPECT_FALSE(errore.isEmpty());
}

TEST_F(FoglioCalcoloLibreOffice, AnOfficeThatDiesFailsTheRequestAndLeavesNoLock)
{
    const QString file = dir.path() + "/Saldi.fods";
    scriviFile(file, kCartella);
    QString errore;
    std::unique_ptr<CartellaFoglioCalcolo> c = ApriCartellaLibreOffice(file, false, &errore);
    ASSERT_TRUE(c) << errore.toStdString();
    ASSERT_TRUE(QFile::exists(blocco(dir.path(), "Saldi.fods")));
    EXPECT_TRUE(c->scrivi(0, 1, 1, 1.0));
    ASSERT_EQ(uffici.avviati().size(), 1);
    const QList<qint64> processi = uffici.avviati()[0].processi;
    ASSERT_GE(processi.size(), 2);
    ::kill(pid_t(processi.last()), SIGKILL);
    ASSERT_TRUE(uffici.finiti(30000, false));

    EXPECT_FALSE(c->mostra());
    EXPECT_EQ(c->errore(), QString::fromUtf8("IL PROGRAMMA DI CALCOLO SI È CHIUSO"));
    EXPECT_FALSE(c->chiudi(CartellaFoglioCalcolo::Chiusura::ChiediAllUtente));
    EXPECT_FALSE(QFile::exists(blocco(dir.path(), "Saldi.fods"))) << "the dead office's lock is removed";
    c.reset();
    EXPECT_EQ(ContenutoFile(file), QByteArray(kCartella));
}

// The template of the workbook export: marker cells the export leaves alone.
const char* const kModello = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Note"><table:table-row><table:table-cell/></table:table-row></table:table>
  <table:table table:name="Saldi"><table:table-row>
   <table:table-cell table:number-columns-repeated="4"/>
   <table:table-cell office:value-type="string"><text:p>MODELLO</text:p></table:table-cell>
  </table:table-row><table:table-row>
   <table:table-cell table:number-columns-repeated="4"/>
   <table:table-cell office:value-type="float" office:value="7"/>
  </table:table-row></table:table>
 </office:spreadsheet></office:body></office:document>
)";

// The average-yield workbook: yield and variance are formulas over the balance in B6, whose
// stale 1000.8 gives the cached 5 and 17.25.
const char* const kRendimento = R"FODS(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Saldi">
   <table:table-row table:number-rows-repeated="5"><table:table-cell/></table:table-row>
   <table:table-row><table:table-cell/><table:table-cell office:value-type="float" office:value="1000.8"/></table:table-row>
  </table:table>
  <table:table table:name="Calcolo">
   <table:table-row table:number-rows-repeated="4"><table:table-cell/></table:table-row>
   <table:table-row><table:table-cell table:formula="of:=ROUND([$Saldi.B6]/240+0.83;2)" office:value-type="float" office:value="5"/></table:table-row>
   <table:table-row><table:table-cell table:formula="of:=ROUND([$Saldi.B6]/80+4.74;2)" office:value-type="float" office:value="17.25"/></table:table-row>
  </table:table>
 </office:spreadsheet></office:body></office:document>
)FODS";

// Client 42 holds M1 on AZIONARIO A (90 units at 12 on the plan's row 6) and M2 on BTP (500 units
// at 1.02, row 3); the exports go to the data folder.
struct EsportazioniLibreOffice : SituazioneTest {
    UfficiDiProva uffici;
    RispostaScriptata risposte;
    ProgrammiRegistrati programmi;
    std::unique_ptr<SitCliente> sc;
    QString dirDati = gDirDati;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        ImpostaOggi(QDate(2006, 6, 30));
        gAncheChiusi = false;
        gDirDati = dati.radice() + "esporta/";
        QDir().mkpath(gDirDati);
        gApriCartellaFoglioCalcolo = ApriCartellaLibreOffice;
        dati.ini("APPLICATIVI", "Excel", "/usr/bin/localc");
        dati.ini("PARAMETRI", "EspSaldi", "S");
        dati.ini("PARAMETRI", "EspSaldiF", "saldi");
        dati.ini("PARAMETRI", "EspSaldiC", "01020304");
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (42, 'ROSSI MARIO')");
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale) VALUES ('AZI', 'N', '1'), ('OBB', 'T', '1')");
        esegui("INSERT INTO dati.TabProdExpo (Codice, Riga) VALUES ('PTIT', 3), ('PA', 6)");
        esegui("INSERT INTO dati.TabCategExpo (Codice, Riga) VALUES ('AZI', 20)");
        mandato("M1", "PA", 42);
        mandato("M2", "PTIT", 42);
        reale("M1", dt(2005, 2, 1), "VER", 1000, 100);
        reale("M2", dt(2005, 3, 1), "VER", 500, 500);
        reale("M1", dt(2006, 1, 9), "RIS", 120, 10);
        prezzo("PA", dt(2005, 1, 1), 10);
        prezzo("PA", dt(2005, 12, 30), 12);
        prezzo("PTIT", dt(2005, 1, 1), 1.02);
    }
    void TearDown() override
    {
        sc.reset();
        gApriCartellaFoglioCalcolo = nullptr;
        ImpostaOggi(QDate());
        gDirDati = dirDati;
        gDataDa = gDataA = 0;
        SituazioneTest::TearDown();
        uffici.verifica();
    }
    // The two workbooks as Excel files, made by one converting office of their own.
    void creaCartelle()
    {
        scriviFile(dati.radice() + "XK000000.fods", kModello);
        scriviFile(dati.radice() + "rendimento.fods", kRendimento);
        QProcess p;
        p.start("/usr/bin/soffice", {"--headless", "--norestore", "-env:UserInstallation=file://" + uffici.temporanea.path() + "/conversione",
                                     "--convert-to", "xls", "--outdir", dati.radice(), dati.radice() + "XK000000.fods",
                                     dati.radice() + "rendimento.fods"});
        ASSERT_TRUE(p.waitForFinished(120000)) << p.errorString().toStdString();
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QDir(uffici.temporanea.path() + "/conversione").removeRecursively();
        ASSERT_TRUE(QFile::rename(dati.radice() + "XK000000.xls", gDirDati + "XK000000.xls"));
        ASSERT_TRUE(QFile::exists(dati.radice() + "rendimento.xls"));
    }
    // Cells read back by hidden work.
    QVariantList leggi(const QString& file, int foglio, const QList<QPair<int, int>>& celle)
    {
        QString errore;
        std::unique_ptr<CartellaFoglioCalcolo> c = ApriCartellaLibreOffice(file, true, &errore);
        EXPECT_TRUE(c) << errore.toStdString();
        QVariantList r;
        for (const auto& [riga, colonna] : celle) r << (c ? c->leggi(foglio, riga, colonna) : QVariant());
        return r;
    }
    // The user at the workbook left open: "modificata" or "intatta", then saved or not and closed.
    QString utente(const QString& tubo, const char* azione)
    {
        QProcess p;
        p.start("/usr/bin/python3", {FileSorgentePercorso("tests/support/utente-foglio.py"), tubo, azione});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static QString FileSorgentePercorso(const char* relativo)
    {
        return QStringLiteral(TARSENDO_SOURCE_DIR "/") + QLatin1String(relativo);
    }
    PannelloEsporta* p() const { return sc->pannelloEsporta(); }
};

TEST_F(EsportazioniLibreOffice, TheThreeWorkbookExportsOfAClientWriteTheirFigures)
{
    creaCartelle();
    const QString rendimento = dati.radice() + "rendimento.xls";
    const QByteArray rendimentoPrima = ContenutoFile(rendimento);
    // Another user has the average-yield workbook open: the calculation never saves, so it runs.
    scriviFile(blocco(dati.radice().chopped(1), "rendimento.xls"), ",ALTRO,pc,01.01.2026 10:00,file:///home/altro;");
    dati.ini("PARAMETRI", "EspSaldRmP", rendimento);
    dati.ini("PARAMETRI", "EspSaldRmF", "Calcolo");
    dati.ini("PARAMETRI", "EspSaldRmY", "5");
    dati.ini("PARAMETRI", "EspSaldRmX", "1");

    // The average yield runs by itself after the typed client's first valuation (on the last
    // price day, 30/12/2005: 100 units at 12 on row 6): the formulas recomputed over the
    // balances written.
    gCodCliente = 0;
    sc = std::make_unique<SitCliente>();
    MostraEAttiva(sc.get(), 3);
    sc->txt(1)->setFocus();
    Scrivi(sc->txt(1), "42", 2);
    Lascia(sc->txt(1), 4);
    ASSERT_TRUE(sc->stato().situazionePronta);
    EXPECT_EQ(risposte.quanti(), 0);
    QSqlQuery q = gDbOperativo.Query("SELECT PpPercRendim, PpPercVarian FROM dati.PersPortafoglio"
                                     " WHERE PpCliente = 42 AND PpMandato = '   z'");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 5.83);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 19.74);
    q.finish();
    EXPECT_EQ(ContenutoFile(rendimento), rendimentoPrima);
    EXPECT_TRUE(uffici.finiti()) << "the average yield's office ends with the calculation";
    EXPECT_EQ(uffici.avviati().size(), 1);

    // The workbook export, on the client opened for January 2006: the template copied, filled
    // and shown unsaved; the advisor saves it.
    sc.reset();
    gCodCliente = 42;
    gDataDa = dt(2006, 1, 2);
    gDataA = dt(2006, 1, 16);
    sc = std::make_unique<SitCliente>();
    MostraEAttiva(sc.get(), 3);
    ASSERT_TRUE(sc->stato().situazionePronta);
    dati.ini("ESPSALDI", "EXT", "xls");
    // The lock an office of ours left when it died with the program: no obstacle.
    scriviFile(blocco(gDirDati.chopped(1), "Saldi.xls"),
               ",root,pc,01.01.2026 10:00,file://" + uffici.temporanea.path().toUtf8() + "/tarsendo-foglio-finito;");
    sc->ApriPannelloEsporta();
    Clicca(p()->cmdExcel(1));
    EXPECT_EQ(risposte.quanti(), 0);
    ASSERT_EQ(uffici.avviati().size(), 2);
    const QString saldi = gDirDati + "Saldi.xls";
    EXPECT_TRUE(programmi.avvii().isEmpty()) << "no second office on the workbook shown";
    EXPECT_TRUE(QFile::exists(blocco(gDirDati.chopped(1), "Saldi.xls"))) << "the workbook is still open";
    EXPECT_EQ(utente(uffici.avviati()[1].tubo, "salva"), "modificata");
    EXPECT_TRUE(uffici.finiti()) << "the office ends when the advisor closes the workbook";
    EXPECT_FALSE(QFile::exists(blocco(gDirDati.chopped(1), "Saldi.xls")));
    const QVariantList celle = leggi(saldi, 1, {{1, 2}, {3, 1}, {3, 2}, {6, 1}, {6, 2}, {1, 5}, {2, 5}, {4, 2}});
    ASSERT_EQ(celle.size(), 8);
    EXPECT_EQ(celle[0].toString().trimmed(), "ROSSI MARIO");
    EXPECT_EQ(celle[1], QVariant(QStringLiteral("BTP")));
    EXPECT_EQ(celle[2], QVariant(510.0));
    EXPECT_EQ(celle[3], QVariant(QStringLiteral("AZIONARIO A")));
    EXPECT_EQ(celle[4], QVariant(1080.0));
    EXPECT_EQ(celle[5], QVariant(QStringLiteral("MODELLO")));
    EXPECT_EQ(celle[6], QVariant(7.0));
    EXPECT_EQ(celle[7], QVariant(QString())) << "no product on row 4";

    // The text export for the average-yield workbook: the product lines' columns.
    dati.ini("ESPSALDI", "EXT", "csv");
    sc->ApriPannelloEsporta();
    Clicca(p()->cmdExcel(1));
    EXPECT_EQ(risposte.quanti(), 0);
    const QList<QByteArray> righe = ContenutoFile(gDirDati + "Saldi.csv").split('\n');
    ASSERT_GT(righe.size(), 6);
    // Each product's line: weight and balance, column 32 empty, paid-in in 33, the opening
    // weight in 34 and nothing after it.
    struct Riga {
        const char* prodotto;
        const char* peso;
        const char* saldo;
        const char* versato;
        const char* pesoIniziale;
    } attese[] = {{"BTP", "32,08", "510,00", "510,00", "29,82"},
                  {"AZIONARIO A", "67,92", "1.080,00", "1.200,00", "70,18"}};
    for (const Riga& r : attese) {
        SCOPED_TRACE(r.prodotto);
        QList<QByteArray> campi;
        for (const QByteArray& riga : righe)
            if (riga.startsWith(QByteArray(r.prodotto) + ';')) campi = riga.trimmed().split(';');
        ASSERT_EQ(campi.size(), 34);
        EXPECT_EQ(campi[1], r.peso);
        EXPECT_EQ(campi[2], r.saldo);
        EXPECT_EQ(campi[31], "");
        EXPECT_EQ(campi[32], r.versato);
        EXPECT_EQ(campi[33], r.pesoIniziale);
    }
    EXPECT_EQ(uffici.avviati().size(), 3) << "the read-back was the only other office";
}

} // namespace
