// The balance export of the situation: its settings, the average-yield text file, and the
// balances written into workbooks through a recorded spreadsheet program.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "app/Utilita.h"
#include "platform/FoglioCalcolo.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/FoglioSaldi.h"
#include "situation/ui/PannelloEsporta.h"
#include "situation/ui/SitCliente.h"
#include "support/ProgrammiRegistrati.h"
#include "support/FileDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSqlQuery>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// A workbook kept in memory: its sheets and cells, and every close asked.
struct CartellaRegistrata : CartellaFoglioCalcolo {
    // The state lives apart from the workbook object because the exporter owns and destroys the
    // object it is handed. The fixture keeps a second shared_ptr to the same state, so a test can
    // still read the cells and the closes once the workbook is gone.
    struct Stato {
        QStringList fogli{"Foglio1", "Saldi", "Calcolo"};
        QMap<QString, QVariant> celle;  // "sheet:row:column"
        QStringList chiusure;
        bool ricalcolata = false, mostrata = false;
        // An office that dies when asked to show the workbook.
        bool muoreAlMostra = false;
        // The recalculation puts these into the yield cells.
        QVariant rendimento = 6.456, varianza = 2.0;
        // Sheets are counted from 0 and rows and columns from 1, so the cell Z1 of "Saldi" has the
        // key "1:1:26". The starting value 3 lies past the three sheets listed above; a test that
        // reads a yield points this at sheet 2, "Calcolo", to match its settings.
        QList<int> cellaRendimento{3, 5, 7};  // sheet, row, column
    };
    std::shared_ptr<Stato> s;
    explicit CartellaRegistrata(std::shared_ptr<Stato> stato) : s(std::move(stato)) {}
    static QString chiave(int f, int r, int c) { return QStringLiteral("%1:%2:%3").arg(f).arg(r).arg(c); }
    QStringList fogli() override { return s->fogli; }
    bool scrivi(int f, int r, int c, const QVariant& v) override
    {
        s->celle[chiave(f, r, c)] = v;
        return true;
    }
    // A cell that was not written comes back as an invalid QVariant, as an empty cell would, and
    // not as an error.
    QVariant leggi(int f, int r, int c) override { return s->celle.value(chiave(f, r, c)); }
    // Stands in for the formulas of a real workbook: the yield goes to the configured cell and the
    // variance to the row below it. With {2, 5, 7} these are "2:5:7" = 6.456 and "2:6:7" = 2.0.
    // What the exporter wrote earlier plays no part in the result.
    bool ricalcola() override
    {
        s->ricalcolata = true;
        const auto& p = s->cellaRendimento;
        s->celle[chiave(p[0], p[1], p[2])] = s->rendimento;
        s->celle[chiave(p[0], p[1] + 1, p[2])] = s->varianza;
        return true;
    }
    bool mostra() override
    {
        // The flag is set before the outcome is decided, so a failed showing still counts as one
        // that was asked for.
        s->mostrata = true;
        return !s->muoreAlMostra;
    }
    // Each close is appended as a word, so a test checks both how the workbook was closed and that
    // it was closed once: "salva" saves, "no" discards, and the remaining mode is noted as
    // "chiedi".
    bool chiudi(Chiusura modo) override
    {
        s->chiusure << (modo == Chiusura::Salva ? "salva" : modo == Chiusura::NonSalvare ? "no" : "chiedi");
        return true;
    }
    QString errore() const override
    {
        return s->muoreAlMostra ? QStringLiteral("IL PROGRAMMA DI CALCOLO SI È CHIUSO") : QString();
    }
};

// Client 42 holds M1 on PA (group A, shares) and M2 on PTIT (bonds); client 43 shares M1.
struct EsportazioneSaldiTest : SituazioneTest {
    // The scripted answers to message boxes: poi() queues an answer with the text expected in the
    // box, and has to come before the click that raises it. quanti() counts the boxes over the
    // whole test, not since the last check.
    RispostaScriptata risposte;
    ProgrammiRegistrati programmi;
    std::unique_ptr<SitCliente> sc;
    std::shared_ptr<CartellaRegistrata::Stato> cartella = std::make_shared<CartellaRegistrata::Stato>();
    QStringList aperte;
    QList<bool> nascoste;
    // Member initialisers run when the fixture is built, before SetUp() redirects the two folders,
    // so these hold the values that TearDown() has to put back.
    QString dirDati = gDirDati, dirTesti = gDirTesti;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        // A fixed day keeps the results that depend on today's date, the golden text among them,
        // the same on each run.
        ImpostaOggi(QDate(2006, 6, 30));
        gAncheChiusi = false;
        gDirDati = dati.radice() + "esporta/";
        gDirTesti = dati.radice() + "testi/";
        QDir().mkpath(gDirDati);
        QDir().mkpath(gDirTesti);
        dati.ini("APPLICATIVI", "Excel", "/usr/bin/calc");
        dati.ini("PARAMETRI", "EspSaldi", "s");
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (42, 'ROSSI MARIO'), (43, 'ROSSI ANNA'),"
               " (44, 'NERI LUCA')");
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale) VALUES ('AZI', 'N', '1'), ('OBB', 'T', '1')");
        // The row plan for the workbook: bonds PTIT on row 3, shares PA on row 6 and PB0, which
        // client 42 does not hold, on row 8. The workbook test looks for its balances on these
        // rows.
        esegui("INSERT INTO dati.TabProdExpo (Codice, Riga) VALUES ('PTIT', 3), ('PA', 6), ('PB0', 8)");
        esegui("INSERT INTO dati.TabCategExpo (Codice, Riga) VALUES ('AZI', 20), ('LIQ', 21)");
        // M1 has two holder rows, 42 and 43, so a join on holders that is not reduced to one row
        // per mandate would count its money twice. M9 belongs to client 44 alone and has no
        // movement.
        mandato("M1", "PA", 42);
        mandato("M1", "PA", 43);
        mandato("M2", "PTIT", 42);
        mandato("M9", "PA", 44);
        reale("M1", dt(2005, 2, 1), "VER", 1000, 100);
        reale("M2", dt(2005, 3, 1), "VER", 500, 500);
        // The withdrawal takes 10 of the 100 units after the price of 30/12/2005. A valuation on
        // that day therefore sees 100 units at 12, or 1200, and one on 16/01/2006 sees 90 units,
        // or 1080.
        reale("M1", dt(2006, 1, 9), "RIS", 120, 10);
        prezzo("PA", dt(2005, 1, 1), 10);
        prezzo("PA", dt(2005, 12, 30), 12);
        prezzo("PTIT", dt(2005, 1, 1), 1.02);
        // Each opening builds a new workbook object over the one shared state, so cells and closes
        // add up over several runs in a test. The lambda holds a pointer to this fixture, which is
        // why TearDown() has to clear the global before the fixture goes.
        gApriCartellaFoglioCalcolo = [this](const QString& percorso, bool nascosta, QString*) {
            aperte << percorso;
            nascoste << nascosta;
            return std::make_unique<CartellaRegistrata>(cartella);
        };
    }
    void TearDown() override
    {
        // The screen goes first, while the folders, the dates and the database it was opened on
        // are still in place.
        sc.reset();
        gApriCartellaFoglioCalcolo = nullptr;
        ImpostaOggi(QDate());
        gDirDati = dirDati;
        gDirTesti = dirTesti;
        gDataDa = gDataA = 0;
        SituazioneTest::TearDown();
    }
    // Opens the client's screen for a period that covers the withdrawal of 09/01/2006. The codes
    // and dates are globals read by the screen, so they are set before it is built. The export
    // panel exists through sc, so p() may be used after this call and not earlier.
    void apri(int da = dt(2006, 1, 2), int a = dt(2006, 1, 16))
    {
        gCodCliente = 42;
        gDataDa = da;
        gDataA = a;
        sc = std::make_unique<SitCliente>();
        MostraEAttiva(sc.get(), 3);
        ASSERT_TRUE(sc->stato().situazionePronta);
    }
    PannelloEsporta* p() const { return sc->pannelloEsporta(); }
    QString ini(const char* sezione, const char* chiave) const
    {
        return LeggiIni(gIniProgramma, QLatin1String(sezione), QLatin1String(chiave));
    }
};

TEST_F(EsportazioneSaldiTest, SettingsFollowTheirDefaultsAndTheClientName)
{
    ParametriEsportazioneSaldi p = LeggiParametriEsportazione(42);
    EXPECT_EQ(p.percorso(), gDirDati + "Saldi.csv");
    EXPECT_EQ(p.colonne, "00260000");
    EXPECT_EQ(p.giorni, 40);
    // The first read also writes its defaults back: nobody set EXT, yet the program's settings now
    // hold "csv".
    EXPECT_EQ(ini("ESPSALDI", "EXT"), "csv");

    // With NOMEXCLI on, the file is named after the client code on six digits, 42 giving XK000042,
    // and is looked for in gDirTesti. PATH is set here to show that it then has no effect. The
    // extension is folded to lower case and stored back that way.
    dati.ini("ESPSALDI", "NOMEXCLI", "1");
    dati.ini("ESPSALDI", "PATH", "/altrove/");
    dati.ini("ESPSALDI", "EXT", "XlS");
    dati.ini("PARAMETRI", "EspSaldiG", "12");
    p = LeggiParametriEsportazione(42);
    EXPECT_EQ(p.percorso(), gDirTesti + "XK000042.xls");
    EXPECT_EQ(p.giorni, 12);
    EXPECT_EQ(ini("ESPSALDI", "EXT"), "xls");
    // An extension that is not supported falls back to "csv", and a day count that is not a number
    // falls back to 40 rather than to 0.
    dati.ini("ESPSALDI", "EXT", "txt");
    dati.ini("PARAMETRI", "EspSaldiG", "abc");
    p = LeggiParametriEsportazione(42);
    EXPECT_EQ(p.estensione, "csv");
    EXPECT_EQ(p.giorni, 40);

    // How a chosen path is split: the folder ends before the last slash, without it, and the
    // extension follows the last dot, so "a.b.xls" gives "a.b" and "xls". The ending of "a.xlsx"
    // is not taken as an extension and stays in the name, as does a name with no dot.
    struct Caso {
        const char* scelto;
        const char* cartella;
        const char* nome;
        const char* estensione;
    } casi[] = {{"/dati/cli/Saldi.csv", "/dati/cli", "Saldi", "csv"},
                {"/dati/cli/SALDIVECCHI", "/dati/cli", "SALDIVECCHI", ""},
                {"/dati/cli/a.b.xls", "/dati/cli", "a.b", "xls"}, {"/dati/cli/a.xlsx", "/dati/cli", "a.xlsx", ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scelto);
        ScegliFileEsportazione(p, c.scelto);
        EXPECT_EQ(ini("ESPSALDI", "PATH"), c.cartella);
        EXPECT_EQ(ini("ESPSALDI", "FILE"), c.nome);
        EXPECT_EQ(ini("ESPSALDI", "EXT"), c.estensione);
    }
}

TEST_F(EsportazioneSaldiTest, TheAverageYieldFileMatchesTheGoldenText)
{
    dati.ini("PARAMETRI", "EspSaldiDate", "31/12/2005|30/06/2006");
    // This workbook is handed to the spreadsheet program as the second argument, after the text
    // file just written.
    dati.ini("PARAMETRI", "EspSaldXls", "/modelli/rendimento.xls");
    esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES ('TEL', 'TELEFONARE')");
    // An action of the client that is not marked deleted. Its description, and not its code, is
    // what the first line of the file must show.
    esegui("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (42, 'TEL', ' ')");
    apri();
    sc->ApriPannelloEsporta();
    ASSERT_TRUE(p()->isVisible());
    EXPECT_TRUE(p()->optTipo(1)->isChecked());
    Clicca(p()->cmdExcel(1));
    EXPECT_FALSE(p()->isVisible());
    const QString file = gDirDati + "Saldi.csv";
    const QByteArray scritto = ContenutoFile(file);
    const QList<QByteArray> righe = scritto.split('\n');
    // ASSERT stops the test here when the file is short or absent, since the fixed positions
    // indexed below would otherwise run past the end of the list.
    ASSERT_GT(righe.size(), 600);
    // Fixed lines: the other holder on line 1, the planned bonds of line 3 among the others, the
    // weekly header on line 600.
    EXPECT_TRUE(righe[0].startsWith("Cliente;42;ROSSI MARIO;ROSSI ANNA"));
    EXPECT_TRUE(righe[0].contains("TELEFONARE;"));
    EXPECT_EQ(righe[599].trimmed(), "DATA;SALDO;MOVIMENTATO");
    // The text ends with a newline, so the split leaves one empty piece at the end, which is taken
    // off together with the 600 fixed lines. The rows left are the weeks of 02/01, 09/01 and
    // 16/01.
    EXPECT_EQ(righe.size() - 1 - 600, 3) << "three weeks from 02/01 to 16/01";
    // A product line has the header's 34 fields: column 32 empty, paid-in in 33, the opening
    // weight in 34.
    const QList<QByteArray> intestazione = righe[3].trimmed().split(';');
    const QList<QByteArray> prodotto = righe[5].trimmed().split(';');
    ASSERT_EQ(intestazione.size(), 34);
    ASSERT_EQ(prodotto.size(), 34) << righe[5].toStdString();
    EXPECT_EQ(prodotto[0], "AZIONARIO A");
    EXPECT_EQ(prodotto[31], "");
    EXPECT_EQ(prodotto[32], "1.200,00");
    // The weight can be followed by hand: 100 shares at 12 make 1200, 500 bonds at 1.02 make 510,
    // and 1200 / 1710 is 70,18 per cent. The 1.200,00 of the field before it is the same opening
    // value.
    EXPECT_EQ(prodotto[33], "70,18");
    const QByteArray atteso = FileSorgente("tests/situation/golden/SaldiRendimento.csv");
    // An absent golden text would read as empty and could match an empty export, so it is ruled
    // out before the comparison.
    ASSERT_FALSE(atteso.isEmpty());
    EXPECT_EQ(scritto.toStdString(), atteso.toStdString());
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList({file, "/modelli/rendimento.xls"}));
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EsportazioneSaldiTest, FlowSeriesRepeatTheLastElementOfTheShorterOnes)
{
    // PA must be in this table and in the STANLEY setting for its movements to enter the flow
    // series. The bonds' payment of 500 stays out, which is why MovMorgan ends with 4 rows: the
    // three payments and the one withdrawal of M1.
    esegui("INSERT INTO dati.TabStanley (Codice) VALUES ('PA')");
    reale("M1", dt(2005, 4, 1), "VER", 300, 30);
    reale("M1", dt(2005, 5, 1), "VER", 200, 20);
    dati.ini("PARAMETRI", "STANLEY", "PA");
    apri();
    sc->ApriPannelloEsporta();
    Clicca(p()->cmdExcel(1));
    const QList<QByteArray> righe = ContenutoFile(gDirDati + "Saldi.csv").split('\n');
    ASSERT_GT(righe.size(), 503);
    // Three payments, one withdrawal: rows 2 and 3 repeat the withdrawal.
    EXPECT_TRUE(righe[500].startsWith("01/02/2005;1000;10;09/01/2006;120;"));
    EXPECT_TRUE(righe[501].startsWith("01/04/2005;300;10;09/01/2006;120;"));
    EXPECT_TRUE(righe[502].startsWith("01/05/2005;200;10;09/01/2006;120;"));
    // The fourth row lies past the longest series, so no payment is repeated there.
    EXPECT_FALSE(righe[503].contains("2005;"));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovMorgan").toInt(), 4);
}

// Each movement enters the weekly series once, however many of its mandate's holder rows
// reach the client: its own row and a row naming it as the other holder are one mandate.
TEST_F(EsportazioneSaldiTest, TheWeeklySeriesTakesEachMovementOnce)
{
    // One holder row of the mandate: the client it belongs to and the other holder it names, 0 for
    // none.
    struct Titolare {
        qint32 cliente, intestato;
    };
    struct Caso {
        const char* nome;
        QList<Titolare> titolari;
        // A row of client 42 that names somebody else counts with marriage and not without. A row
        // of another holder that names 42 counts in both. That is why {42, 77} alone gives 0 and
        // 1, while adding {77, 42} gives 1 and 1.
        int senzaMarriage, conMarriage;  // rows of the movement in MovWeek
    };
    const QList<Caso> casi{
        {"own row and named by another holder's row", {{42, 0}, {43, 42}}, 1, 1},
        {"held for another holder and named by it", {{42, 77}, {77, 42}}, 1, 1},
        {"held for another holder only", {{42, 77}}, 0, 1},
        {"named by another holder's row only", {{43, 42}}, 1, 1},
        {"another client's mandate", {{43, 0}}, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("DELETE FROM dati.Cointestatari WHERE CoMandato = 'M1'");
        for (const Titolare& t : c.titolari)
            esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', ?, ?)",
                   {t.cliente, t.intestato});
        // Every movement is removed, not just those of M1, so the plain count of MovWeek below can
        // come from nothing but the payment added next.
        esegui("DELETE FROM dati.Movimenti");
        reale("M1", dt(2005, 2, 1), "VER", 1000, 100);
        // The two fills run one after the other on the same table, and the last case expects 0
        // after a case that left 1. The counts hold because a fill replaces the rows of the one
        // before.
        for (const bool congiunto : {false, true}) {
            ASSERT_TRUE(RiempiMovWeek(dt(2006, 1, 16), 42, congiunto).ok);
            EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovWeek").toInt(),
                      congiunto ? c.conMarriage : c.senzaMarriage)
                << (congiunto ? "with marriage" : "without marriage");
        }
    }
}

TEST_F(EsportazioneSaldiTest, AFileInUseIsToldAndStartsNothing)
{
    apri();
    // The lock file that LibreOffice keeps beside an open document. The csv itself does not exist,
    // so the message can come from the lock alone, and the export must give up before creating the
    // file.
    dati.scrivi("esporta/.~lock.Saldi.csv#", "x");
    risposte.poi(MbRisposta::Ok, "Il file " + gDirDati + "Saldi.csv è in uso\n70: ");
    sc->ApriPannelloEsporta();
    Clicca(p()->cmdExcel(1));
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_FALSE(QFile::exists(gDirDati + "Saldi.csv"));
    EXPECT_TRUE(programmi.avvii().isEmpty());
    EXPECT_FALSE(p()->isVisible());
}

TEST_F(EsportazioneSaldiTest, WorkbookGetsTheNameAndTheBalancesInItsColumns)
{
    // The extension decides the kind of export: with "xls" the same button fills a workbook in
    // place of the text file. The sheet is given as "SALDI" and found as "Saldi", so the name is
    // matched without regard to case.
    dati.ini("ESPSALDI", "EXT", "xls");
    dati.ini("PARAMETRI", "EspSaldiF", "SALDI");
    apri();
    sc->ApriPannelloEsporta();
    // Neither the workbook nor the template: nothing else happens.
    risposte.poi(MbRisposta::Ok, "File esterno inesistente");
    Clicca(p()->cmdExcel(1));
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(aperte.isEmpty());

    // XK000000.xls is the template. As Saldi.xls is absent, the template is copied to that name
    // and the copy is opened; equal contents show the copy was made.
    dati.scrivi("esporta/XK000000.xls", "modello");
    sc->ApriPannelloEsporta();
    Clicca(p()->cmdExcel(1));
    EXPECT_EQ(ContenutoFile(gDirDati + "Saldi.xls"), "modello");
    ASSERT_EQ(aperte, QStringList({gDirDati + "Saldi.xls"}));
    EXPECT_EQ(nascoste, QList<bool>({false}));
    // Sheet "Saldi" (1), client name in Z1, balances in column Z on the plan's rows only.
    EXPECT_EQ(cartella->celle.value("1:1:26").toString(), TestoInColonna("ROSSI MARIO", 35));
    // Units on 16/01/2006 times the last price: 100 bought less 10 withdrawn on 09/01, at 12, make
    // 1080.
    EXPECT_DOUBLE_EQ(cartella->celle.value("1:6:26").toDouble(), 90 * 12);
    EXPECT_DOUBLE_EQ(cartella->celle.value("1:8:26").toDouble(), 0);  // planned, not held
    EXPECT_TRUE(cartella->celle.contains("1:3:26"));
    // No key may lie outside sheet 1 and column 26, which guards the rest of the user's workbook
    // against stray writes.
    for (const QString& k : cartella->celle.keys()) EXPECT_TRUE(k.startsWith("1:") && k.endsWith(":26")) << k.toStdString();
    EXPECT_TRUE(cartella->mostrata);
    EXPECT_EQ(cartella->chiusure, QStringList({"chiedi"}));
    // The shown workbook is the spreadsheet's window: the program is not started on it again.
    EXPECT_TRUE(programmi.avvii().isEmpty());
}

// The run after a typed client's first valuation uses the settings read at the load: the
// column plan puts the balances in column Z of the named sheet, the window is EspSaldiG.
TEST_F(EsportazioneSaldiTest, ATypedClientsFirstValuationStoresItsAverageYieldWithTheSettings)
{
    dati.scrivi("rendimento.xls", "x");
    dati.ini("PARAMETRI", "EspSaldRmP", dati.radice() + "rendimento.xls");
    dati.ini("PARAMETRI", "EspSaldRmF", "calcolo");
    dati.ini("PARAMETRI", "EspSaldRmY", "5");
    dati.ini("PARAMETRI", "EspSaldRmX", "7");
    dati.ini("PARAMETRI", "EspSaldiF", "SALDI");
    dati.ini("PARAMETRI", "EspSaldiG", "12");
    // Must agree with the settings above: "calcolo" is sheet 2 in the list, Y is the row 5 and X
    // the column 7.
    cartella->cellaRendimento = {2, 5, 7};
    // No client yet, so opening the screen loads the settings without valuing anything. The code
    // typed below and the leaving of its field then start the valuation, which runs the average
    // yield with no button pressed.
    gCodCliente = 0;
    sc = std::make_unique<SitCliente>();
    MostraEAttiva(sc.get(), 3);
    EXPECT_EQ(sc->stato().giorniFinestraExpo, 12);
    sc->txt(1)->setFocus();
    Scrivi(sc->txt(1), "42", 2);
    Lascia(sc->txt(1), 4);
    ASSERT_TRUE(sc->stato().situazionePronta);
    EXPECT_EQ(risposte.quanti(), 0);
    ASSERT_EQ(aperte, QStringList({dati.radice() + "rendimento.xls"}));
    EXPECT_EQ(nascoste, QList<bool>({true})) << "never saved: opened out of sight, read-only";
    EXPECT_EQ(cartella->celle.value("1:1:26").toString(), TestoInColonna("ROSSI MARIO", 35));
    // Valued on the day proposed for a typed client, the last price day, before the withdrawal.
    EXPECT_EQ(sc->stato().dataValutazione, dt(2005, 12, 30));
    EXPECT_DOUBLE_EQ(cartella->celle.value("1:6:26").toDouble(), 100 * 12);
    EXPECT_EQ(cartella->chiusure, QStringList({"no"}));
    // The recalculated 6.456 is stored rounded to two decimals, under the mandate code '   z' that
    // stands for the whole portfolio.
    EXPECT_DOUBLE_EQ(gDbOperativo.Valore("SELECT PpPercRendim FROM dati.PersPortafoglio WHERE PpCliente = 42"
                                         " AND PpMandato = '   z'")
                         .toDouble(),
                     6.46);
}

TEST_F(EsportazioneSaldiTest, AWorkbookTheOfficeCouldNotShowIsToldAndNothingIsStarted)
{
    dati.ini("ESPSALDI", "EXT", "xls");
    // The workbook already exists, so no template is needed and the one failure left is the
    // showing. The message expected is the text that the workbook's errore() returns.
    dati.scrivi("esporta/Saldi.xls", "cartella");
    cartella->muoreAlMostra = true;
    apri();
    sc->ApriPannelloEsporta();
    risposte.poi(MbRisposta::Ok, QString::fromUtf8("IL PROGRAMMA DI CALCOLO SI È CHIUSO"));
    Clicca(p()->cmdExcel(1));
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(cartella->mostrata);
    EXPECT_TRUE(programmi.avvii().isEmpty());
    EXPECT_FALSE(p()->isVisible());
}

TEST_F(EsportazioneSaldiTest, AverageYieldStoresTheClientsWholePortfolioTargets)
{
    dati.scrivi("rendimento.xls", "x");
    dati.ini("PARAMETRI", "EspSaldRmP", dati.radice() + "rendimento.xls");
    dati.ini("PARAMETRI", "EspSaldRmF", "calcolo");
    dati.ini("PARAMETRI", "EspSaldRmY", "5");
    apri();
    sc->ApriPannelloEsporta();
    // The row is set but the column is not: the run must refuse before opening the workbook,
    // because it would not know which cell to read.
    risposte.poi(MbRisposta::Ok, "Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio");
    Clicca(p()->cmdExcel(3));
    EXPECT_TRUE(aperte.isEmpty());

    // The setting is added with the panel still open and the next click finds it, so the yield
    // cell's settings are read at each click.
    dati.ini("PARAMETRI", "EspSaldRmX", "7");
    cartella->cellaRendimento = {2, 5, 7};
    Clicca(p()->cmdExcel(3));
    EXPECT_TRUE(cartella->ricalcolata);
    EXPECT_EQ(cartella->chiusure, QStringList({"no"}));
    QSqlQuery q = gDbOperativo.Query("SELECT PpPercRendim, PpPercVarian, PpPercPrfMin, PpOut FROM dati.PersPortafoglio"
                                     " WHERE PpCliente = 42 AND PpMandato = '   z'");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 6.46);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);

    // A text in the yield cell stores nothing and says so.
    cartella->rendimento = QStringLiteral("#VALORE!");
    risposte.poi(MbRisposta::Ok, "RENDIMENTO MEDIO NON LETTO: CELLA NON NUMERICA");
    sc->ApriPannelloEsporta();
    Clicca(p()->cmdExcel(3));
    // Two in all: the box about the missing column earlier in this test and this one.
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    // The value of the earlier run is still there, neither cleared nor turned into 0.
    EXPECT_DOUBLE_EQ(gDbOperativo.Valore("SELECT PpPercRendim FROM dati.PersPortafoglio WHERE PpCliente = 42")
                         .toDouble(),
                     6.46);
}

} // namespace
