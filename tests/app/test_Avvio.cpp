/*
 * Checks how start-up turns ini files into the global settings the rest of the program reads. The
 * first tests take the pieces one at a time: reading and writing ini values, locating the program
 * ini and the shared ini, vetting operator codes, normalizing folders and product lists. The
 * AvvioTest fixture then runs the readers against a temporary configuration and compares the
 * globals they fill. Those globals outlive a test, so SetUp loads them with odd values first, and
 * LeggiCartelleBase has to run before LeggiParametri. Message boxes are answered by a scripted
 * RispostaScriptata, on which the tests queue the texts they expect and count what was shown.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "market/LibroPrezzi.h"
#include "platform/Profilo.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>

namespace {
QString t(const char* s) { return QString::fromUtf8(s); }

// Writes the value straight into an ini file, so LeggiIni sees the bytes as they stand.
void scriviRighe(const QString& file, const QByteArray& testo)
{
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // starts reading.
    QFile f(file);
    // ASSERT_TRUE needs a function returning void and leaves just this helper: the calling test
    // goes on after a failed open, with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// Keeps the environment variable of the Windows folder pointed at a test folder.
struct CartellaSistemaDiProva {
    // Both members are initialized before the body runs, so they hold the state from before the
    // override.
    explicit CartellaSistemaDiProva(const QString& c) : prima(qgetenv("XDG_CONFIG_HOME")), cera(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", c.toLocal8Bit());
    }
    ~CartellaSistemaDiProva()
    {
        // qgetenv gives an empty array both for an unset variable and for an empty one, so the
        // separate flag decides between putting the value back and removing the variable.
        if (cera)
            qputenv("XDG_CONFIG_HOME", prima);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QByteArray prima;
    bool cera;
};
} // namespace

// Section and key match without regard to case. A semicolon opens a comment after a blank but
// stays part of the value in C:\Dati;x, a tab ends the value, outer blanks and quotes are dropped,
// and a key behind a leading semicolon does not exist. Whatever is missing reads as an empty
// string.
TEST(LeggiIni, CommentsLimitsAndMissingValues)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/p.ini";
    // 150 characters exceed the 99 that LeggiIni is expected to return, so key e comes back cut.
    const QByteArray lungo(150, 'x');
    QByteArray lungoConCommento(120, 'y');
    // The comment begins after 120 characters, beyond the cut at 99, so key f must give 99 y's
    // with no trace of the note.
    lungoConCommento += " ;nota";
    scriviRighe(ini, "[PATH]\r\n"
                     "a=C:\\Dati ;comment\r\n"
                     "b=C:\\Dati;x\r\n"
                     "c=primo\tdopo il tab\r\n"
                     "d=  spazi  \r\n"
                     "e=" + lungo + "\r\n"
                     "f=" + lungoConCommento + "\r\n"
                     "g=\r\n"
                     "i=\"tra virgolette\"\r\n"
                     "; k=commented out\r\n");
    struct Caso {
        const char* sezione;
        const char* chiave;
        QString atteso;
    } casi[] = {
        {"PATH", "a", "C:\\Dati"},
        {"path", "A", "C:\\Dati"},
        {"PATH", "b", "C:\\Dati;x"},
        {"PATH", "c", "primo"},
        {"PATH", "d", "spazi"},
        {"PATH", "e", QString(99, 'x')},
        {"PATH", "f", QString(99, 'y')},
        {"PATH", "g", ""},
        {"PATH", "i", "tra virgolette"},
        {"PATH", "k", ""},
        {"PATH", "manca", ""},
        {"MANCA", "a", ""},
    };
    for (const Caso& c : casi) EXPECT_EQ(LeggiIni(ini, c.sezione, c.chiave), c.atteso) << c.chiave;
    // A missing file and an empty file name behave like a missing key, with no error to handle.
    EXPECT_EQ(LeggiIni(dir.path() + "/manca.ini", "PATH", "a"), "");
    EXPECT_EQ(LeggiIni("", "PATH", "a"), "");
}

TEST(ScriviIni, EmptyValueLeavesTheKeyPresent)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/p.ini";
    ScriviIni(ini, "SFONDO", "image", "/x/y.png");
    EXPECT_EQ(LeggiIni(ini, "sfondo", "IMAGE"), "/x/y.png");
    ScriviIni(ini, "SFONDO", "image", "");
    EXPECT_EQ(LeggiIni(ini, "SFONDO", "image"), "");
    // LeggiIni returns an empty string for an empty key and for an absent one alike, so the list
    // of keys is what proves that the entry survived.
    EXPECT_EQ(ChiaviSezione("SFONDO", ini), QStringList{"image"});
}

// The rows fix the search order: the program folder with tarsendo.ini, then Korvan.ini there, then
// the same two names in the system folder. In the second row Korvan.ini beside the program
// therefore wins over tarsendo.ini in the system folder.
TEST(TrovaFileIni, FirstExistingCandidateAndTheSharedIni)
{
    enum Dove { Programma, Sistema };
    struct Caso {
        // Files created before the search; dove and atteso name the one that must be chosen.
        std::vector<std::pair<Dove, const char*>> esistenti;
        Dove dove;
        const char* atteso;
    } casi[] = {
        {{{Programma, "tarsendo.ini"}, {Programma, "Korvan.ini"}, {Sistema, "tarsendo.ini"}}, Programma, "tarsendo.ini"},
        {{{Programma, "Korvan.ini"}, {Sistema, "tarsendo.ini"}}, Programma, "Korvan.ini"},
        {{{Sistema, "tarsendo.ini"}, {Sistema, "Korvan.ini"}}, Sistema, "tarsendo.ini"},
        {{{Sistema, "Korvan.ini"}}, Sistema, "Korvan.ini"},
        {{{Programma, "TARSENDO.INI"}, {Sistema, "Korvan.ini"}}, Sistema, "Korvan.ini"}, // names are case sensitive
    };
    for (const Caso& c : casi) {
        // Each row gets its own folder, otherwise files left by an earlier row would be found
        // first.
        QTemporaryDir dir;
        const QString prog = dir.path() + "/prog/", sis = dir.path() + "/config/";
        QDir().mkpath(prog);
        QDir().mkpath(sis);
        // Declared inside the loop, so the variable is restored at the end of every row, before
        // the temporary folder is removed.
        CartellaSistemaDiProva env(dir.path() + "/config");
        for (const auto& [d, nome] : c.esistenti) scriviRighe((d == Programma ? prog : sis) + nome, "[BASE]\n");
        RispostaScriptata r;
        EXPECT_TRUE(TrovaFileIni(dir.path() + "/prog", "tarsendo"));
        EXPECT_EQ(gIniProgramma, (c.dove == Programma ? prog : sis) + c.atteso);
        // The ini files hold no Fileini key here, so the shared ini falls back to the program ini.
        EXPECT_EQ(gIniComune, gIniProgramma);
    }
}

TEST(TrovaFileIni, NoProgramIniIsToldAndKeepsTheLastCandidate)
{
    QTemporaryDir dir;
    CartellaSistemaDiProva env(dir.path() + "/config");
    RispostaScriptata r;
    // The answer is queued before the call, because the message is raised while TrovaFileIni is
    // running.
    r.poi(MbRisposta::Ok, "File di configurazione inesistente");
    EXPECT_FALSE(TrovaFileIni(dir.path(), "tarsendo"));
    EXPECT_EQ(r.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(r.ultimo().titolo, "KORVAN - ERRORE");
    // Even on failure the global is not left empty: it names the last place searched, Korvan.ini
    // in the system folder.
    EXPECT_EQ(gIniProgramma, dir.path() + "/config/Korvan.ini");
}

// Fileini in the PATH section redirects the shared ini only if the named file exists; an empty
// value or a missing file leaves gIniComune equal to the program ini. Backslashes in the value are
// accepted as separators.
TEST(TrovaFileIni, SharedIniFromFileiniWhenItExists)
{
    QTemporaryDir dir;
    CartellaSistemaDiProva env(dir.path() + "/config");
    const QString prog = dir.path() + "/tarsendo.ini";
    const QString comune = dir.path() + "/comune.ini";
    struct Caso {
        QString valore;
        bool creaComune;
        QString atteso;
    } casi[] = {
        {comune, true, comune},
        {comune, false, prog},
        {"", true, prog},
        {QString(comune).replace('/', '\\'), true, comune}, // written on Windows
    };
    for (const Caso& c : casi) {
        // The folder is shared by all rows, so the file made by the first one must go before the
        // second can test a missing target.
        QFile::remove(comune);
        if (c.creaComune) scriviRighe(comune, "[PARAMETRI]\n");
        scriviRighe(prog, "[PATH]\nFileini=" + c.valore.toUtf8() + "\n");
        RispostaScriptata r;
        ASSERT_TRUE(TrovaFileIni(dir.path(), "tarsendo"));
        EXPECT_EQ(gIniComune, c.atteso) << c.valore.toStdString();
    }
}

// The operator code becomes a folder name in the database and work paths, so separators and double
// dots are refused. A single dot, as in R.SSI, and an empty code pass.
TEST(OperatoreValido, CodesThatBuildPathsAreRefused)
{
    struct Caso {
        const char* codice;
        bool valido;
    } casi[] = {{"ROSSI", true}, {"R.SSI", true}, {"", true}, {"A/B", false}, {"A\\B", false}, {"..", false}, {"X..Y", false}};
    for (const Caso& c : casi) EXPECT_EQ(OperatoreValido(c.codice), c.valido) << c.codice;
    EXPECT_TRUE(MessaggioOperatoreNonValido("A/B").contains("A/B"));
}

// Folders end up with forward slashes and one closing slash, but a blank value stays empty rather
// than turning into the root. Product lists lose one leading bar and gain a closing one if it is
// missing: "||A" drops a bar to "|A" and then becomes "|A|", while "|" is left with nothing.
TEST(Normalizza, FoldersAndProductLists)
{
    EXPECT_EQ(NormalizzaCartella("C:\\Dati"), "C:/Dati/");
    EXPECT_EQ(NormalizzaCartella("/srv/dati/"), "/srv/dati/");
    EXPECT_EQ(NormalizzaCartella("  "), "");
    struct Caso {
        const char* valore;
        const char* atteso;
    } casi[] = {{"", ""}, {"A|B", "A|B|"}, {"|A|B|", "A|B|"}, {"A", "A|"}, {"|", ""}, {"||A", "|A|"}};
    for (const Caso& c : casi) EXPECT_EQ(NormalizzaListaProdotti(c.valore), c.atteso) << c.valore;
}

// ---- Start-up readers ---------------------------------------------------------------------------

namespace {
// Gives each test its own data folder with operator ROSSI and points the two ini globals at it.
// Tests change single keys through dati.ini and then call the readers.
struct AvvioTest : ::testing::Test {
    DatiDiProva dati{false, "ROSSI"};
    // Taken when the fixture is constructed, before SetUp replaces the default locale.
    QLocale prima = QLocale();
    void SetUp() override
    {
        // Some values are written with a decimal comma, such as 2000,5, so the locale is fixed
        // instead of depending on the machine.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati.iniProgramma();
        gIniComune = dati.iniComune();
        // Fallback for the operator when OPERATORE is empty.
        gUtenteWindows = "utent";
        // Values left by an earlier run must not survive a new reading.
        gCambioLire = 5;
        gFormatoNumeri = "0";
        gPercMax = 1;
        gPercAss = "V";
        gTipoStampa = "D";
        gLungMinMandato = gLungMaxMandato = 3;
        gPeriodoDefault = 1;
        gAnnoDefault = 1;
        gCodEuro = gCodLire = gValutaBase = "?";
        gProdottiRete = gProdottiVitariv = "Z|";
        for (auto& e : gTipoEC) e = "Q";
        gCostoMedioPositivi = true;
        gDataPersonalizza = "x";
        gColoreRicerca = 0;
        gLimiteLibroPrezzi = 1;
    }
    // Puts back the locale and the price book limit, since a limit of 1 would carry over into
    // later tests in the same process. The other globals keep whatever the test left in them.
    void TearDown() override
    {
        QLocale::setDefault(prima);
        gLimiteLibroPrezzi = kLimiteLibroPrezziPredefinito;
    }
    // The order matters: LeggiCartelleBase sets the operator and the plain work folder, and after
    // LeggiParametri the work folder ends with the operator's name.
    void leggi()
    {
        LeggiCartelleBase();
        LeggiParametri();
    }
};
} // namespace

// Reads three times in one test, so each round also proves that values from the round before are
// replaced. An empty folder falls back to the root, and an empty operator to the Windows user.
TEST_F(AvvioTest, LeggiCartelleBaseDefaultsAndRules)
{
    RispostaScriptata r;
    LeggiCartelleBase();
    EXPECT_EQ(gDirDati, dati.dirDati());
    EXPECT_EQ(gDirLavoro, dati.dirLavoro());
    EXPECT_EQ(gOperatore, "ROSSI");

    dati.ini("PATH", "FILE", "");
    dati.ini("PATH", "WORK", "C:\\Lavoro");
    // Outer blanks are trimmed but the case is kept.
    dati.ini("BASE", "OPERATORE", "  bianchi ");
    LeggiCartelleBase();
    EXPECT_EQ(gDirDati, QDir::homePath() + "/"); // the root of the current drive
    EXPECT_EQ(gDirLavoro, "C:/Lavoro/");
    EXPECT_EQ(gOperatore, "bianchi");
    EXPECT_EQ(gValoreIni, "bianchi");

    dati.ini("BASE", "OPERATORE", "");
    dati.ini("PATH", "WORK", "");
    LeggiCartelleBase();
    EXPECT_EQ(gOperatore, "utent");
    EXPECT_EQ(gDirLavoro, QDir::homePath() + "/");
}

// With none of these keys set, every odd value loaded by SetUp must give way to its default,
// without any message.
TEST_F(AvvioTest, LeggiParametriDefaultsOnAnEmptyConfiguration)
{
    RispostaScriptata r;
    leggi();
    EXPECT_FALSE(gCostoMedioPositivi);
    EXPECT_EQ(gPercAss, "I");
    EXPECT_FLOAT_EQ(gPercMax, 95);
    EXPECT_EQ(gTipoStampa, "V");
    EXPECT_EQ(gCodLire, "LIT");
    EXPECT_EQ(gCodEuro, "EUR");
    EXPECT_DOUBLE_EQ(gCambioLire, 1936.27);
    EXPECT_EQ(gValutaBase, "EUR");
    EXPECT_EQ(gFormatoNumeri, "#,###,###,##0.00");
    EXPECT_EQ(gLungMinMandato, 9);
    EXPECT_EQ(gLungMaxMandato, 9);
    EXPECT_EQ(gCauSaldoIniPiu, "SI+");
    EXPECT_EQ(gCauSaldoIniMeno, "SI-");
    EXPECT_EQ(gCauPlus, "PM+");
    EXPECT_EQ(gCauMinus, "PM-");
    EXPECT_EQ(gCauRateo, "RTT");
    EXPECT_EQ(gDataPersonalizza, " ");
    EXPECT_EQ(gPeriodoDefault, 4);
    EXPECT_EQ(gAnnoDefault, QDate::currentDate().year() - 1);
    EXPECT_EQ(gProdottiRete, "");
    EXPECT_EQ(gProdottiVitariv, "");
    for (const QString& e : gTipoEC) EXPECT_EQ(e, "TUTTO");
    // Red sits in the lowest byte and blue in the highest of the three: 192 is 0xC0, followed by
    // 0xFF for green and 0xFF for red.
    EXPECT_EQ(gColoreRicerca, 0xC0FFFFu); // RGB(255, 255, 192)
    // 64 shifted left by 20 bits is 67108864, the figure the MemoriaPrezzi rows of the next test
    // fall back to.
    EXPECT_EQ(gLimiteLibroPrezzi, qint64(64) << 20);
    EXPECT_EQ(gNomiMesi[1], "GENNAIO");
    EXPECT_EQ(gNomiMesi[6], "GIUGNIO");
    // Entries 1 to 12 are for the months; 13 and 14 follow as extra choices, so the month number
    // can be used directly as the index.
    EXPECT_EQ(gNomiMesi[13], "NON DEFINITI");
    EXPECT_EQ(gNomiMesi[14], "TUTTI");
    EXPECT_EQ(r.quanti(), 0);
}

// One key per row, written on its own into a fresh configuration, then a full reading and a look
// at the global it governs. A new key needs just a new row.
TEST_F(AvvioTest, LeggiParametriKeysAndRules)
{
    struct Caso {
        // True writes the key to the shared ini, false to the program ini; a key placed in the
        // wrong one would leave the default in force.
        bool comune;
        const char* sezione;
        const char* chiave;
        const char* valore;
        // A function rather than a value, because the global must be looked at after leggi() has
        // run and not while the table is being built.
        std::function<QString()> letto;
        // A null pointer stands for last year, which cannot be written as a constant.
        const char* atteso;
    };
    auto n = [](double v) { return QString::number(v, 'g', 10); };
    // Unusable input falls back to the default, often for just part of a value. MANDATO "0-12"
    // gives 9,12 because only the zero minimum is replaced, "8-" gives 8,9, and "12" without a
    // dash gives 9,9. DECIMALI at zero or below drops the decimals, while text gives two. TIPO and
    // PercAss go by a capital first letter, so Print gives P but print gives V. MemoriaPrezzi 16
    // becomes 16 shifted by 20 bits, 16777216, while 0, text and 70000 give the default.
    const std::vector<Caso> casi = {
        {false, "EURO", "LIRE", "abc", [&] { return n(gCambioLire); }, "1936.27"},
        {false, "EURO", "LIRE", "2000,5", [&] { return n(gCambioLire); }, "2000.5"},
        {false, "EURO", "LIRE", " 1000 ", [&] { return n(gCambioLire); }, "1000"},
        {false, "PARAMETRI", "DECIMALI", "0", [] { return gFormatoNumeri; }, "###,###,##0"},
        {false, "PARAMETRI", "DECIMALI", "-2", [] { return gFormatoNumeri; }, "###,###,##0"},
        {false, "PARAMETRI", "DECIMALI", "3", [] { return gFormatoNumeri; }, "#,###,###,##0.000"},
        {false, "PARAMETRI", "DECIMALI", "x", [] { return gFormatoNumeri; }, "#,###,###,##0.00"},
        {true, "PARAMETRI", "MANDATO", "7-12", [] { return QString("%1,%2").arg(gLungMinMandato).arg(gLungMaxMandato); }, "7,12"},
        {true, "PARAMETRI", "MANDATO", "12", [] { return QString("%1,%2").arg(gLungMinMandato).arg(gLungMaxMandato); }, "9,9"},
        {true, "PARAMETRI", "MANDATO", "0-12", [] { return QString("%1,%2").arg(gLungMinMandato).arg(gLungMaxMandato); }, "9,12"},
        {true, "PARAMETRI", "MANDATO", "a-b", [] { return QString("%1,%2").arg(gLungMinMandato).arg(gLungMaxMandato); }, "9,9"},
        {true, "PARAMETRI", "MANDATO", "8-", [] { return QString("%1,%2").arg(gLungMinMandato).arg(gLungMaxMandato); }, "8,9"},
        {false, "STAMPA", "TIPO", "Print", [] { return gTipoStampa; }, "P"},
        {false, "STAMPA", "TIPO", "print", [] { return gTipoStampa; }, "V"},
        {false, "STAMPA", "TIPO", "x", [] { return gTipoStampa; }, "V"},
        {false, "STAMPA", "TIPO", "D", [] { return gTipoStampa; }, "D"},
        {true, "PARAMETRI", "PercAss", "v", [] { return gPercAss; }, "I"},
        {true, "PARAMETRI", "PercAss", "Versato", [] { return gPercAss; }, "V"},
        {true, "PARAMETRI", "PercMax", "0", [] { return QString::number(gPercMax); }, "95"},
        {true, "PARAMETRI", "PercMax", "80,5", [] { return QString::number(gPercMax); }, "80.5"},
        {true, "PARAMETRI", "PercMax", "abc", [] { return QString::number(gPercMax); }, "95"},
        {true, "PARAMETRI", "cmmovpos", " s ", [] { return QString::number(gCostoMedioPositivi); }, "1"},
        {true, "PARAMETRI", "cmmovpos", "SI", [] { return QString::number(gCostoMedioPositivi); }, "0"},
        {false, "EURO", "CODEUR", "EURO", [] { return gCodEuro + "," + gValutaBase; }, "EURO,EURO"},
        {false, "EURO", "CODBASE", "LIT", [] { return gCodEuro + "," + gValutaBase; }, "EUR,LIT"},
        {false, "EURO", "CODLIT", "ITL", [] { return gCodLire; }, "ITL"},
        {true, "PARAMETRI", "SaldoIni+", "S+", [] { return gCauSaldoIniPiu; }, "S+"},
        {true, "PARAMETRI", "CauRateo", "RAT", [] { return gCauRateo; }, "RAT"},
        {false, "PARAMETRI", "datarendim", "01/01/2004", [] { return gDataPersonalizza; }, "01/01/2004"},
        {false, "PARAMETRI", "Periodo", "2", [] { return QString::number(gPeriodoDefault); }, "2"},
        {false, "PARAMETRI", "Periodo", "abc", [] { return QString::number(gPeriodoDefault); }, "4"},
        {false, "PARAMETRI", "Periodo", "9", [] { return QString::number(gPeriodoDefault); }, "4"},
        {false, "PARAMETRI", "AnnoSolare", "2001", [] { return QString::number(gAnnoDefault); }, "2001"},
        {false, "PARAMETRI", "AnnoSolare", "99999", [] { return QString::number(gAnnoDefault); },
         nullptr /* current year - 1 */},
        {true, "PARAMETRI", "ostrale", "A|B", [] { return gProdottiRete; }, "A|B|"},
        {true, "PARAMETRI", "vitariv", "|A|B|", [] { return gProdottiVitariv; }, "A|B|"},
        {false, "PARAMETRI", "TIPOEC3", "AZ", [] { return gTipoEC[3] + "," + gTipoEC[2]; }, "AZ,TUTTO"},
        {false, "PARAMETRI", "MemoriaPrezzi", "16", [] { return QString::number(gLimiteLibroPrezzi); }, "16777216"},
        {false, "PARAMETRI", "MemoriaPrezzi", "", [] { return QString::number(gLimiteLibroPrezzi); }, "67108864"},
        {false, "PARAMETRI", "MemoriaPrezzi", "0", [] { return QString::number(gLimiteLibroPrezzi); }, "67108864"},
        {false, "PARAMETRI", "MemoriaPrezzi", "molta", [] { return QString::number(gLimiteLibroPrezzi); }, "67108864"},
        {false, "PARAMETRI", "MemoriaPrezzi", "70000", [] { return QString::number(gLimiteLibroPrezzi); }, "67108864"},
    };
    const QString annoScorso = QString::number(QDate::currentDate().year() - 1);
    for (const Caso& c : casi) {
        // A new configuration for each row keeps the key of one row from influencing the next.
        DatiDiProva d{false, "ROSSI"};
        // SetUp pointed the globals at the fixture's own files, so they must be redirected before
        // the key is read.
        gIniProgramma = d.iniProgramma();
        gIniComune = d.iniComune();
        d.ini(c.sezione, c.chiave, c.valore, c.comune);
        RispostaScriptata r;
        leggi();
        EXPECT_EQ(c.letto(), c.atteso ? QString(c.atteso) : annoScorso) << c.chiave << "=" << c.valore;
    }
}

// The three databases and the work folder sit under the operator's name. The report folder exists
// in both forms, plain and with the operator, and the print folder stays plain.
TEST_F(AvvioTest, DatabasePathsAndWorkFolderCarryTheOperator)
{
    RispostaScriptata r;
    leggi();
    EXPECT_EQ(gNomeDbOperativo, dati.dirDati() + "ROSSI/DatiQZ.mdb");
    EXPECT_EQ(gNomeDbVisite, dati.dirDati() + "ROSSI/VisiteQZ.mdb");
    EXPECT_EQ(gDirLavoro, dati.dirLavoro() + "ROSSI/");
    EXPECT_EQ(gNomeDbLavoro, dati.dirLavoro() + "ROSSI/WorkQZ.mdb");
    EXPECT_EQ(gDirReport, dati.dirDati());
    EXPECT_EQ(gDirReportOperatore, dati.dirDati() + "ROSSI/");
    EXPECT_EQ(gDirStampe, dati.dirDati());
}

TEST_F(AvvioTest, FoldersArePreparedAndDefaultInChain)
{
    const QString testi = dati.radice() + "Testi";
    // Written in Windows style, with a closing percent sign that asks for the operator's
    // subfolder.
    dati.ini("PATH", "TESTI", QString(testi).replace('/', '\\') + "\\%");
    dati.ini("REPORT", "MODULI", dati.radice() + "rep");
    RispostaScriptata r;
    leggi();
    EXPECT_EQ(gDirTesti, testi + "/ROSSI/");
    // No key is set for this folder, so it takes over the texts folder, operator part included;
    // import and export follow the temp folder in the same way.
    EXPECT_EQ(gDirFogli, gDirTesti);
    EXPECT_TRUE(QFileInfo(testi + "/ROSSI").isDir());
    EXPECT_EQ(gDirTemp, dati.dirDati() + "temp/");
    EXPECT_TRUE(QFileInfo(gDirTemp).isDir());
    EXPECT_EQ(gDirImpExp, gDirTemp);
    EXPECT_EQ(gDirSave, dati.dirDati() + "save/ROSSI/");
    EXPECT_TRUE(QFileInfo(gDirSave).isDir());
    EXPECT_EQ(gDirReport, dati.radice() + "rep/");
    EXPECT_EQ(gDirReportOperatore, dati.radice() + "rep/ROSSI/");
    EXPECT_EQ(r.quanti(), 0);
}

TEST_F(AvvioTest, FolderThatCannotBeCreatedIsToldAndStartUpGoesOn)
{
    // The parent folder manca does not exist, and a missing parent is not created, so both folders
    // fail.
    const QString manca = dati.radice() + "manca/temp";
    dati.ini("PATH", "TEMP", manca);
    dati.ini("PATH", "SAVE", dati.radice() + "manca/save");
    RispostaScriptata r;
    // The texts are queued in the order the folders are prepared, SAVE before TEMP. SAVE is
    // reported twice, once for the folder itself and once for the operator's subfolder.
    r.poi(MbRisposta::Ok, "ERRORE SAVE\n" + dati.radice() + "manca/save/\n76-")
        .poi(MbRisposta::Ok, "ERRORE SAVE\n" + dati.radice() + "manca/save/ROSSI/\n76-")
        .poi(MbRisposta::Ok, "ERRORE TEMP\n" + manca + "/\n76-");
    leggi();
    // Nothing left in the queue shows that all expected messages came; the count of three shows
    // that no others did.
    EXPECT_EQ(r.rimasti(), 0);
    EXPECT_EQ(r.quanti(), 3);
    EXPECT_EQ(r.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(r.ultimo().pulsanti, MbPulsanti::Ok);
    EXPECT_EQ(gDirSave, dati.radice() + "manca/save/ROSSI/"); // the path as built
    // Unlike the save folder, which keeps its path after the failure, a failed temp folder is
    // emptied, and the import and export folder inherits the empty value.
    EXPECT_EQ(gDirTemp, "");
    EXPECT_EQ(gDirImpExp, ""); // its default was the failed folder
    EXPECT_EQ(gDirTesti, dati.dirDati());
    EXPECT_DOUBLE_EQ(gCambioLire, 1936.27); // the rest is read as usual
}

// The path comes back twice, as the return value and in the argument, and both are empty on
// failure. Text after the percent sign is ignored. For base\c\% both c and c/VERDI are created,
// although neither existed.
TEST(PreparaCartella, PercentAsksForTheOperatorsSubFolder)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    // Set directly because this test does not use the fixture and no reader runs here.
    gOperatore = "VERDI";
    struct Caso {
        QString cartella;
        QString atteso;
        QString creata;
    } casi[] = {
        {base + "/a", base + "/a/", base + "/a"},
        {base + "/b/", base + "/b/", base + "/b"},
        {base + "\\c\\%", base + "/c/VERDI/", base + "/c/VERDI"},
        {base + "/d/%ignored", base + "/d/VERDI/", base + "/d/VERDI"},
        {base + "/a", base + "/a/", base + "/a"}, // already there
    };
    for (const Caso& c : casi) {
        RispostaScriptata r;
        // A copy, since PreparaCartella rewrites its argument.
        QString v = c.cartella;
        EXPECT_EQ(PreparaCartella("X", v), c.atteso);
        EXPECT_EQ(v, c.atteso);
        EXPECT_TRUE(QFileInfo(c.creata).isDir()) << c.creata.toStdString();
    }
    RispostaScriptata r;
    r.poi(MbRisposta::Ok, "ERRORE FOGLI\n" + base + "/x/y/\n76-Impossibile trovare il percorso");
    QString v = base + "/x/y";
    EXPECT_EQ(PreparaCartella("FOGLI", v), "");
    EXPECT_EQ(v, "");
    EXPECT_EQ(r.ultimo().titolo, "TARSENDO");
    // The missing parent must not be left behind by the failed attempt.
    EXPECT_FALSE(QFileInfo::exists(base + "/x"));
}

// The mode is 1 for any number other than zero, so 0,5 and 300 both count as on, while text and an
// empty value give 0. The return value and the global must agree.
TEST_F(AvvioTest, StartUpKeysOfTheMainWindow)
{
    RispostaScriptata r;
    struct Caso {
        const char* valore;
        int modo;
    } casi[] = {{"", 0}, {"0", 0}, {"1", 1}, {"abc", 0}, {"0,5", 1}, {"300", 1}};
    for (const Caso& c : casi) {
        dati.ini("PARAMETRI", "personalizzazione", c.valore);
        EXPECT_EQ(LeggiModoPersonalizzazione(), c.modo) << c.valore;
        EXPECT_EQ(gModoPersonalizzazione, c.modo);
    }
    EXPECT_FALSE(EsponiSituazioneCliente());
    // Asking for a missing key also writes it with the value NO, so the entry is there for someone
    // to edit. This has to be checked before the lines below overwrite the key.
    EXPECT_EQ(LeggiIni(dati.iniProgramma(), "SituazioneCliente", "ESPONI"), "NO");
    dati.ini("SituazioneCliente", "ESPONI", "si");
    // The comparison is case sensitive: si counts as no.
    EXPECT_FALSE(EsponiSituazioneCliente());
    dati.ini("SituazioneCliente", "ESPONI", "SI");
    EXPECT_TRUE(EsponiSituazioneCliente());
}
