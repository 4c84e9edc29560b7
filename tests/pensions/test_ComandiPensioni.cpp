// The pension screen's commands that leave the pension view: the second run on the client's
// personalisation (mode 0 with targets, 4 without), the two mandate duplications and the
// movement duplication with what they hand over and the working table put back, the planning
// list, the client record and the client situation on the screen's own period.
#include "situation/FixtureSituazione.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "pensions/ui/CopiaMan.h"
#include "pensions/ui/Pensioni.h"
#include "platform/ui/Schermo.h"
#include "support/ModaleScriptata.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// Opens the pension screen on seeded data, fires one of its commands by key, menu action or menu
// opening, and checks what the command hands over: the arguments of a started program or the
// globals a dialog finds. Message replies and dialog callbacks are queued first, then the command
// is fired, then the helpers' records are read. The screen takes client and period from globals,
// so the fixture copies the old values in its member initialisers, which run before SetUp()
// overwrites them, and TearDown() puts them back for later tests in the same process.
struct ComandiPensioniTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    RispostaScriptata risposte;
    qint32 clientePrima = gCodCliente;
    int funzionePrima = gCodFunzione, daPrima = gDataDa, aPrima = gDataA, periodoPrima = gPeriodo;
    QString transitorioPrima = gTabTransitorio, iniPrima = gIniProgramma, comunePrima = gIniComune,
            operatorePrima = gOperatore;
    QDate oggiPrima = Oggi();
    const int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31);

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        risposte.rispondiDefault(true);
        gIniProgramma = dati.iniProgramma();
        gIniComune = dati.iniComune();
        gNumErrore = 0;
        gSaltaControllo = false;
        gCodFunzione = 0;
        gPeriodo = 0;
        gOperatore = QStringLiteral("ANNA");
        gTabTransitorio = QStringLiteral("MovCliente");
        ImpostaOggi(QDate(2025, 3, 1));
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliEta) VALUES (10, 'BIANCHI LUCA', 65), (11, 'VERDI ANNA', 60)");
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VE1', '+', 'V')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PF1', 'FONDO PENSIONE', 'A', 'EUR', '8')");
        // Both clients get an equal holding, 100 units for 1000 on mandate F10 or F11, so a test
        // can tell them apart only by code or by rows it adds itself. The date, 1 March 2024, is
        // also the start of period that the client situation test expects.
        for (qint32 c : {10, 11}) {
            const QString m = QStringLiteral("F%1").arg(c);
            mandato(m, "PF1", c);
            movimentoIn("dati.Movimenti", m, dt(2024, 3, 1), "VE1", 1000, 100);
        }
        prezzo("PF1", dt(2023, 1, 1), 10);
        prezzo("PF1", fine, 12);
    }
    void TearDown() override
    {
        gCodCliente = clientePrima;
        gCodFunzione = funzionePrima;
        gDataDa = daPrima;
        gDataA = aPrima;
        gPeriodo = periodoPrima;
        gTabTransitorio = transitorioPrima;
        gIniProgramma = iniPrima;
        gIniComune = comunePrima;
        gOperatore = operatorePrima;
        gNumErrore = 0;
        gSaltaControllo = false;
        ImpostaOggi(oggiPrima);
    }
    // The screen opened by the client situation on the client for 2024.
    std::unique_ptr<Pensioni> apri(qint32 cliente)
    {
        // The globals have to be set before the constructor runs, because nothing is passed to the
        // screen directly: client and period reach it only this way.
        gCodCliente = cliente;
        gDataDa = inizio;
        gDataA = fine;
        auto p = std::make_unique<Pensioni>();
        MostraEAttiva(p.get(), 2);
        return p;
    }
    static QAction* voce(const Pensioni& p, const char* nome) { return p.findChild<QAction*>(nome); }
};

TEST_F(ComandiPensioniTest, SecondRunStartsInModeZeroWithTargetsAndFourWithout)
{
    ProgrammiRegistrati programmi;
    // Client 10 alone gets a personalisation target, and client 11 is left without. This row is
    // what makes the expected mode differ between the two turns of the loop.
    esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato) VALUES (10, 'F10')");
    for (qint32 cliente : {10, 11}) {
        SCOPED_TRACE(cliente);
        auto p = apri(cliente);
        p->txt(3)->setFocus();
        QTest::keyClick(p->txt(3), Qt::Key_F3);
        ASSERT_FALSE(programmi.avvii().isEmpty());
        const auto& a = programmi.avvii().last();
        EXPECT_EQ(a.programma, QCoreApplication::applicationFilePath());
        // The second run gets one single argument, with its fields parted by bars. For client 10
        // the pieces join to "ANNA|0|x|y|10", for client 11 to "ANNA|4|x|y|11", where x and y are
        // the screen's own position converted to twips. The operator's name comes from the global
        // set in SetUp().
        EXPECT_EQ(a.argomenti, QStringList{QStringLiteral("ANNA%1%2|%3|%4")
                                               .arg(cliente == 10 ? "|0|" : "|4|")
                                               .arg(TwipsDaPixel(p->x()))
                                               .arg(TwipsDaPixel(p->y()))
                                               .arg(cliente)});
    }
    // Two starts for two key presses: F3 must not start the program twice.
    EXPECT_EQ(programmi.avvii().size(), 2);
    // A start that fails says so and changes nothing else.
    programmi.falliscePer(QCoreApplication::applicationFilePath());
    auto p = apri(10);
    // The message is queued before the command, and a count of zero left afterwards proves that it
    // was shown. The menu action is used here where the loop used F3, so both ways into the
    // command are covered.
    risposte.poi(MbRisposta::Ok, "Il programma delle PERSONALIZZAZIONI non esiste");
    voce(*p, "mnuPersonalizzazione")->trigger();
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(ComandiPensioniTest, DuplicationsHandOverTheModeAndPutTheWorkingTableBack)
{
    struct Caso {
        const char* voce;
        QString schermata;
        int modo;  // -1: the movement duplication
    } casi[] = {{"mnuDuplicaSaldo", "CopiaMan", 0}, {"mnuDuplicaInvestito", "CopiaMan", 1},
                {"mnuDuplicaMovimenti", "CopiaMov", -1}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        auto p = apri(10);
        // Read after the screen has opened, since the value to come back to is the one in force
        // when the command is fired, whatever opening the screen did to it.
        const QString prima = gTabTransitorio;
        // Starts at -2, which is neither a real mode nor the -1 of the movement duplication, so a
        // callback that never ran cannot pass for a mode of 0.
        int modoVisto = -2;
        qint32 clienteVisto = 0;
        QString tabellaVista, titolo;
        ModaleScriptata modali;
        // The globals are read inside the callback because they hold the handed-over values only
        // while the dialog is up. Once the command returns, the working table has its former name
        // again and the check would come too late.
        modali.poi([&](QDialog* d) {
            clienteVisto = gCodCliente;
            tabellaVista = gTabTransitorio;
            titolo = d->windowTitle();
            if (auto* cm = qobject_cast<CopiaMan*>(d)) modoVisto = cm->modo();
            return 0;
        });
        voce(*p, c.voce)->trigger();
        EXPECT_EQ(modali.mostrate(), QStringList{c.schermata});
        EXPECT_EQ(clienteVisto, 10);
        if (c.modo >= 0) {
            EXPECT_EQ(modoVisto, c.modo);
            EXPECT_EQ(tabellaVista, "MovPersCli");
            EXPECT_TRUE(titolo.contains(c.modo == 0 ? "PER SALDO" : "PER INVESTITO")) << titolo.toStdString();
        }
        EXPECT_EQ(gTabTransitorio, prima);
        // The duplication screen receives its mode through this same error number, so the 1 of the
        // invested mode must not be left behind to be read as an error.
        EXPECT_EQ(gNumErrore, 0);
    }
}

TEST_F(ComandiPensioniTest, AppointmentClientRecordAndTheForbiddenSheet)
{
    auto p = apri(10);
    EXPECT_FALSE(p->menu("mnuFoglio")->menuAction()->isVisible());
    ModaleScriptata modali;
    // Both dates start at -1 because 0 is a value the test expects for the end date: only a
    // callback that really ran can turn it into 0.
    int da = -1, a = -1;
    qint32 cliente = 0;
    modali.poi([&](QDialog*) {
        da = gDataDa;
        a = gDataA;
        cliente = gCodCliente;
        return 0;
    });
    p->txt(3)->setFocus();
    QTest::keyClick(p->txt(3), Qt::Key_F6);
    ASSERT_EQ(modali.mostrate().size(), 1);
    // The planning list starts from today, set to 1 March 2025 in SetUp(), with no end date. The
    // 2024 period the screen was opened on must not leak into it.
    EXPECT_EQ(da, dt(2025, 3, 1));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(cliente, 10);

    // The record editor may change the age: the label shows the current record's.
    modali.poi([&](QDialog*) {
        // Only the record in memory is changed, and the table still says 65. A label of 67
        // therefore shows that the screen reads the current record again after the dialog closes.
        gCliente.CliEta = 67;
        return 0;
    });
    QTest::keyClick(p->txt(3), Qt::Key_F9);
    ASSERT_EQ(modali.mostrate().size(), 2);
    EXPECT_EQ(p->findChild<QLabel*>("lbEta")->text(), "67");
}

TEST_F(ComandiPensioniTest, ClientSituationGetsThePensionScreensPeriod)
{
    // With no client in the global the screen opens blank, and the client has to be typed in box
    // 1. This is the way in for which the situation command is expected to be visible.
    gCodCliente = 0;
    auto p = std::make_unique<Pensioni>();
    MostraEAttiva(p.get(), 2);
    ASSERT_TRUE(voce(*p, "mnuSituazione")->isVisible());
    Scrivi(p->txt(1), "10");
    Lascia(p->txt(1));
    // The period of option 0: from the client's first movement, not a default of the situation.
    const int da0 = p->stato().dataInizio, a0 = p->stato().dataFine;
    ASSERT_EQ(da0, dt(2024, 3, 1));
    ASSERT_EQ(a0, fine);
    // Cleared after the screen has worked out its period, so the dates seen in the dialog can only
    // have been written by the command itself.
    gDataDa = gDataA = 0;
    ModaleScriptata modali;
    int da = -1, a = -1;
    qint32 cliente = 0;
    modali.poi([&](QDialog*) {
        da = gDataDa;
        a = gDataA;
        cliente = gCodCliente;
        return 0;
    });
    // The period boxes of option 0 are locked: the key is typed in the client box.
    p->txt(1)->setFocus();
    QTest::keyClick(p->txt(1), Qt::Key_F11);
    EXPECT_EQ(modali.mostrate(), QStringList{"SitCliente"});
    EXPECT_EQ(da, da0);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(cliente, 10);
}

TEST_F(ComandiPensioniTest, CardOfTheClientAndTheErrorNumberSetBack)
{
    ProgrammiRegistrati programmi;
    // The folder of the texts is not among the globals the fixture keeps, so this test saves it
    // and puts it back on its own.
    const QString testiPrima = gDirTesti;
    gDirTesti = dati.radice() + QStringLiteral("testi/");
    QDir().mkpath(gDirTesti);
    dati.ini(QStringLiteral("APPLICATIVI"), QStringLiteral("Schede"), QStringLiteral("/usr/bin/gedit"));
    auto p = apri(10);
    // No card is written for client 10 in that folder, so the screen first asks about the missing
    // file, and the Yes lets the start go ahead.
    risposte.poi(MbRisposta::Yes, "INESISTENTE");
    // The command hangs on the opening of the menu and not on an entry in it, so the signal is
    // emitted by hand in place of a click.
    emit p->menu("mnuScheda")->aboutToShow();
    EXPECT_EQ(risposte.rimasti(), 0);
    ASSERT_EQ(programmi.avvii().size(), 1);
    // The client code is padded with zeros to six digits, 10 becoming SK000010.txt, and the name
    // is passed without its folder.
    EXPECT_EQ(programmi.avvii().last().argomenti, QStringList{"SK000010.txt"});
    // The card was started (1): the screen sets the number back.
    EXPECT_EQ(gNumErrore, 0);
    gDirTesti = testiPrima;
}

} // namespace
