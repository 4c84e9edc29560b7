// The main window built for real under the offscreen platform on a temporary program folder:
// which screen each start mode opens, which close ends the run, the menu, the window's place
// and the exit routine. The end of the run is recorded instead of leaving the event loop.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/BlocchiLavoro.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "personalisation/ui/SchermataFiglia.h"
#include "platform/Profilo.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The position is the start mode and also the index of the Mu_PersPort menu items, so the order
// must stay in step with the modes. The texts are the object names of the child screens.
const char* const kFigli[] = {"CkPersCl", "PersCliente", "GesPerformance", "PersClAu", "PersPort"};

// Builds a window on a temporary program folder and records the exit codes in fini. In these tests
// 0 is the end through the exit routine and 1 is a start that failed.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // The fixture creates the four databases; the window opens them itself.
        dati = std::make_unique<DatiDiProva>(true);
        // The files stay on disk but their connections are closed, so that gApertoDbOperativo
        // later reflects what the window itself opened or released.
        dati->chiudiDatabase();
        // The handler replaces the real end of the program, which would stop the test run. The
        // previous one is kept and put back in TearDown, because the new one captures this
        // fixture.
        prima = ImpostaGestoreFine([this](int codice) { fini.append(codice); });
        gCodCliente = 0;
        gClienteAvvio = 0;
        gModoPersonalizzazione = 0;
    }
    void TearDown() override
    {
        // The window goes first, while the recording handler and the temporary folder still exist,
        // since its destruction may touch both.
        finestra.reset();
        // No event loop runs between tests, so objects marked with deleteLater would outlive the
        // folder they were opened on unless they are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImpostaGestoreFine(prima);
        PECloseEngine();
    }

    // Only builds the window; Load is left to the caller. The fixture owns the pointer returned.
    // Without a finestra.reset() beforehand, the new window is constructed before the old one is
    // destroyed. Screen sizes are in twips.
    Startup* crea(const QString& riga, QSize schermo = QSize(12000, 9000), const QString& eseguibile = QStringLiteral("tarsendo"))
    {
        OpzioniAvvio o;
        o.rigaComando = riga;
        o.cartellaProgramma = dati->radice();
        o.nomeEseguibile = eseguibile;
        o.schermoTwips = schermo;
        finestra = std::make_unique<Startup>(o);
        return finestra.get();
    }
    // Builds and loads but does not activate. The tests call Activate by hand, which lets them
    // check the state between the two steps.
    Startup* avvia(const QString& riga, QSize schermo = QSize(12000, 9000), const QString& eseguibile = QStringLiteral("tarsendo"))
    {
        crea(riga, schermo, eseguibile)->Load();
        return finestra.get();
    }

    QAction* azione(const char* nome) const { return finestra->findChild<QAction*>(QString::fromLatin1(nome)); }
    // The name may belong to an action or to a menu, and a menu's visibility is that of its
    // action. One of the two has to exist, since the second look-up is used without a check.
    bool menuVisibile(const char* nome) const
    {
        if (QAction* a = azione(nome)) return a->isVisible();
        return finestra->findChild<QMenu*>(QString::fromLatin1(nome))->menuAction()->isVisible();
    }
    // The three menus are shown and hidden together. The checks report a menu that is out of step,
    // and the caller gets the state of Mu_end.
    bool menuPrincipaliVisibili() const
    {
        const bool e = menuVisibile("Mu_end");
        EXPECT_EQ(menuVisibile("Mu_Base"), e);
        EXPECT_EQ(menuVisibile("Mu_tipo"), e);
        return e;
    }
    // subWindowList gives the windows in order of creation, so tests with two screens compare the
    // names in the order they were opened.
    QStringList figliAperti() const
    {
        QStringList n;
        for (QMdiSubWindow* s : finestra->area()->subWindowList())
            if (s->widget()) n << s->widget()->objectName();
        return n;
    }
    // Closes a child as its close box does.
    void chiudiFiglio(const QString& nome)
    {
        for (QMdiSubWindow* s : finestra->area()->subWindowList())
            if (s->widget() && s->widget()->objectName() == nome) s->close();
        // The deletion of the closed screen is carried out at once, so that the lists and exit
        // codes checked next already reflect it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The place and size of the window; maximised, the size it goes back to (its place there
    // is the window system's).
    void expectPosto(int left, int top, int width, int height) const
    {
        // A maximised window fills the screen, so its own geometry says nothing about the size it
        // will go back to; normalGeometry does. In that case left and top are not compared.
        const bool massimizzata = finestra->isMaximized();
        const QRect r = massimizzata ? finestra->normalGeometry() : finestra->geometry();
        if (!massimizzata) {
            // Expected values are given in twips and converted here, so two twip values that fall
            // on the same pixel count as equal.
            EXPECT_EQ(r.x(), PixelDaTwips(left));
            EXPECT_EQ(r.y(), PixelDaTwips(top));
        }
        EXPECT_EQ(r.width(), PixelDaTwips(width));
        EXPECT_EQ(r.height(), PixelDaTwips(height));
    }

    // The data is declared before the window and so is destroyed after it, even without the reset
    // in TearDown.
    std::unique_ptr<DatiDiProva> dati;
    std::unique_ptr<Startup> finestra;
    QList<int> fini;
    GestoreFine prima;
};

// ---- Start modes ----------------------------------------------------------------------------

struct CasoModo {
    // Also the index in kFigli of the screen that has to open.
    int modo;
    bool menuRiappaiono; // closing the screen shows the three menus again
    bool massimizzata;   // the screen does not fit the window of the old size
};

// Found by GoogleTest through the argument's type; failure messages then show the mode instead of
// the raw bytes of the structure.
void PrintTo(const CasoModo& c, std::ostream* os)
{
    *os << "mode " << c.modo;
}

class ModoAvvioTest : public StartupTest, public ::testing::WithParamInterface<CasoModo> {};

// Follows one whole run: Load opens the databases and hides the menus, the first activation opens
// the screen of the mode, and closing that screen passes through the exit routine with code 0.
TEST_P(ModoAvvioTest, ApreLaSuaSchermataEChiudendolaFinisce)
{
    const CasoModo c = GetParam();
    RispostaScriptata risposte;
    // The setting of mode 4 opens without a client on a folder with no personalised client.
    if (c.modo == 4) risposte.poi(MbRisposta::Ok, QStringLiteral("Nessun cliente con personalizzazione"));
    // The command line is split at the bars. The tests use it as operator, mode, left, top and
    // client, where the later fields may be left out.
    Startup* w = avvia(QStringLiteral("ABC|%1").arg(c.modo));
    ASSERT_FALSE(w->finito());
    EXPECT_TRUE(gApertoDbOperativo);
    EXPECT_FALSE(menuPrincipaliVisibili());
    EXPECT_TRUE(figliAperti().isEmpty()) << "Load opens no screen";

    w->Activate();
    // The screen opens at the first activation and not in Load, so the list was empty just above
    // and holds one name here.
    EXPECT_EQ(figliAperti(), QStringList{QString::fromLatin1(kFigli[c.modo])});
    EXPECT_EQ(w->isMaximized(), c.massimizzata);
    EXPECT_EQ(gCodFunzione, 70);
    EXPECT_TRUE(fini.isEmpty());
    // A later activation brings the same screen forward instead of a second one.
    w->Activate();
    EXPECT_EQ(figliAperti().size(), 1);

    // Closing the only screen ends the run, so from here on the checks are on what the exit
    // routine has released.
    chiudiFiglio(QString::fromLatin1(kFigli[c.modo]));
    EXPECT_EQ(fini, QList<int>{0});
    EXPECT_FALSE(gApertoDbOperativo) << "the exit routine releases the databases";
    EXPECT_FALSE(PEEngineAperto()) << "the exit routine closes the print engine";
    EXPECT_EQ(menuPrincipaliVisibili(), c.menuRiappaiono);
    EXPECT_EQ(risposte.quanti(), c.modo == 4 ? 1 : 0);
    EXPECT_EQ(risposte.rimasti(), 0);
}

// The mode number becomes the test name suffix, so a failure in mode 3 ends in "/3". Modes 0 and 4
// are the ones that leave the menus hidden after closing.
INSTANTIATE_TEST_SUITE_P(Modi, ModoAvvioTest,
                         ::testing::Values(CasoModo{0, false, true}, CasoModo{1, true, true}, CasoModo{2, true, false},
                                           CasoModo{3, true, false}, CasoModo{4, false, true}),
                         [](const ::testing::TestParamInfo<CasoModo>& i) { return std::to_string(i.param.modo); });

TEST_F(StartupTest, Modo9MostraIlMenuENessunaSchermata)
{
    // An empty command line leads to the menu mode: no screen opens, the menus stay visible and
    // the run goes on until the user ends it.
    Startup* w = avvia(QString());
    w->Activate();
    EXPECT_TRUE(figliAperti().isEmpty());
    EXPECT_TRUE(menuPrincipaliVisibili());
    EXPECT_TRUE(menuVisibile("Mu_help"));
    EXPECT_TRUE(fini.isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("(PROVA)")) << "the operator of [BASE] OPERATORE";

    const QStringList attese{QStringLiteral("&Controllo"), QStringLiteral("&Situazione Cliente"),
                             QStringLiteral("Imposta &Performance"), QStringLiteral("Imposta &Automaticamente"),
                             QStringLiteral("Imposta &Cliente")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Mu_PersPort(%1)").arg(i))->text(), attese[i]);
    EXPECT_EQ(azione("Mu_end")->text(), QStringLiteral("&Uscita"));
    EXPECT_EQ(w->findChild<QMenu*>(QStringLiteral("Mu_Base"))->title(), QStringLiteral("&Funzioni"));
    EXPECT_EQ(w->findChild<QMenu*>(QStringLiteral("Mu_tipo"))->title(), QStringLiteral("&Tipo Personalizz."));
    EXPECT_EQ(w->findChild<QMenu*>(QStringLiteral("Mu_help"))->title(), QStringLiteral("&?..."));
    EXPECT_EQ(azione("Mu_hlpexe")->text(), QStringLiteral("&Su TARSENDO"));
    EXPECT_EQ(azione("Mu_newexe")->text(), QStringLiteral("&Verifica aggiornamenti"));

    // A screen opened from the menu ends the run under the same rule.
    w->findChild<QAction*>(QStringLiteral("Mu_PersPort(2)"))->trigger();
    EXPECT_EQ(figliAperti(), QStringList{QStringLiteral("GesPerformance")});
    // The menus hide while a screen opened from them is on show and come back when it closes,
    // although that close also records the end of the run.
    EXPECT_FALSE(menuPrincipaliVisibili());
    chiudiFiglio(QStringLiteral("GesPerformance"));
    EXPECT_EQ(fini, QList<int>{0});
    EXPECT_TRUE(menuPrincipaliVisibili());
}

// Here the activation comes from the window system instead of a direct call to Activate, which
// proves that the window reacts to the real event.
TEST_F(StartupTest, LaPrimaAttivazioneVeraApreLaSchermata)
{
    Startup* w = avvia(QStringLiteral("ABC|0"));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(figliAperti(), QStringList{QStringLiteral("CkPersCl")});
    // Coming back from a modal screen of the program activates it again: still one screen.
    QDialog d;
    // Opening and closing a dialog takes the activation away from the main window and hands it
    // back, the case in which a second screen could wrongly be opened.
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.close();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);  // the check is on the screens still open
    EXPECT_EQ(figliAperti(), QStringList{QStringLiteral("CkPersCl")});
}

// An unknown mode is found only at the first activation: Load opens the databases as usual, then
// Activate ends the run with code 0 and releases them. The last value is beyond the range of a
// 32-bit integer and has to be treated the same way.
TEST_F(StartupTest, UnModoSconosciutoApreIDatabaseEPoiFinisce)
{
    for (const QString riga : {QStringLiteral("ABC|7"), QStringLiteral("ABC|-1"), QStringLiteral("ABC|99999999999")}) {
        // The same fixture serves all three command lines, so the codes of the previous run are
        // dropped first.
        fini.clear();
        Startup* w = avvia(riga);
        EXPECT_TRUE(gApertoDbOperativo) << riga.toStdString();
        EXPECT_TRUE(fini.isEmpty());
        w->Activate();
        EXPECT_EQ(fini, QList<int>{0}) << riga.toStdString();
        EXPECT_TRUE(figliAperti().isEmpty());
        EXPECT_FALSE(gApertoDbOperativo);
        // Once ended, nothing runs again.
        w->Activate();
        EXPECT_EQ(fini.size(), 1);
    }
}

// ---- Failed starts: no exit routine ---------------------------------------------------------

TEST_F(StartupTest, OperatoreMancanteFermaSubito)
{
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, QStringLiteral("Mancano i parametri"));
    // The first field, the operator, is empty. The remaining ones are well formed, so the missing
    // operator is the only reason to stop.
    Startup* w = avvia(QStringLiteral("|0|100|100|5"));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Nessuna);
    EXPECT_EQ(fini, QList<int>{1});
    EXPECT_TRUE(w->finito());
    EXPECT_FALSE(gApertoDbOperativo) << "Load does not run after the stop";
    // A window that has already ended ignores later activations: no screen opens and no second
    // exit code is recorded.
    w->Activate();
    EXPECT_TRUE(figliAperti().isEmpty());
    EXPECT_EQ(fini.size(), 1);
}

TEST_F(StartupTest, SenzaFileIniMostraIlProduttoreEFinisce)
{
    // Two empty folders: one is the program folder without its settings file, the other stands in
    // for the user's configuration folder, so that a file on the machine running the test cannot
    // be found instead.
    QTemporaryDir vuota;
    QTemporaryDir sistema;
    const QByteArray primaXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", sistema.path().toLocal8Bit());
    // A plain dialog is registered under the name the program asks for, so the test can see that
    // the screen was requested without needing the real one.
    RegistraSchermata(QStringLiteral("InfZelta"), [] {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("InfZelta"));
        return d;
    });
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, QStringLiteral("File di configurazione inesistente"));
    ModaleScriptata modali;
    modali.poi([](QDialog*) { return int(QDialog::Accepted); });

    // The options are filled in by hand because crea always points at the fixture's folder, which
    // does have a settings file.
    OpzioniAvvio o;
    o.rigaComando = QStringLiteral("ABC|0");
    o.cartellaProgramma = vuota.path();
    o.nomeEseguibile = QStringLiteral("tarsendo");
    o.schermoTwips = QSize(12000, 9000);
    finestra = std::make_unique<Startup>(o);
    // The constructor only notes the failure. The exit code comes with Load, so a caller must
    // still call Load for the run to end.
    EXPECT_TRUE(finestra->AvvioFallito);
    EXPECT_TRUE(fini.isEmpty()) << "the run ends at Load";
    finestra->Load();
    // Put back only after Load, since the search for the settings has to run with the empty
    // folder. A variable that was not set returns as an empty one, which the XDG rules treat the
    // same way.
    qputenv("XDG_CONFIG_HOME", primaXdg);

    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("KORVAN - ERRORE"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(modali.mostrate(), QStringList{QStringLiteral("InfZelta")});
    EXPECT_EQ(fini, QList<int>{1});
    EXPECT_FALSE(gApertoDbOperativo);
}

TEST_F(StartupTest, OperatoreCheEsceDallaCartellaERifiutato)
{
    // An operator name is also a folder name, so one that climbs out with "../" must stop the
    // start. The message shows it in upper case, and it is the value of the settings that counts
    // although the command line says ABC.
    dati->ini(QStringLiteral("BASE"), QStringLiteral("OPERATORE"), QStringLiteral("../altro"));
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, QStringLiteral("../ALTRO"));
    avvia(QStringLiteral("ABC|9"));
    EXPECT_EQ(fini, QList<int>{1});
    EXPECT_FALSE(gApertoDbOperativo);
}

TEST_F(StartupTest, DatabaseMancanteAnnullaFinisce)
{
    // Only the operator's own database is removed, so the start fails partway. Cancel at the
    // Retry/Cancel question ends with code 1, and a later activation opens nothing.
    ASSERT_TRUE(QFile::remove(dati->dirDati() + dati->operatore() + QStringLiteral("/DatiQZ.mdb")));
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Cancel, QStringLiteral("INESISTENTE"));
    Startup* w = avvia(QStringLiteral("ABC|0"));
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::RetryCancel);
    EXPECT_EQ(fini, QList<int>{1});
    w->Activate();
    EXPECT_TRUE(figliAperti().isEmpty());
}

// ---- Window place and size --------------------------------------------------------------------

struct CasoPosto {
    // Command line and screen size go in, the expected place and size come out, all in twips.
    const char* riga;
    int schermoL, schermoA;
    int left, top, width, height; // after Load and the first activation
};

void PrintTo(const CasoPosto& c, std::ostream* os)
{
    *os << '"' << c.riga << "\" on " << c.schermoL << "x" << c.schermoA;
}

class PostoTest : public StartupTest, public ::testing::WithParamInterface<CasoPosto> {};

TEST_P(PostoTest, PostoEDimensioni)
{
    const CasoPosto c = GetParam();
    RispostaScriptata risposte;
    // The setting of mode 4 without a client lists the personalised clients: there are none.
    risposte.rispondiDefault(true);
    Startup* w = avvia(QString::fromLatin1(c.riga), QSize(c.schermoL, c.schermoA));
    // The program counts the screen as 120 twips larger each way than the size it is given. That
    // margin returns in the expected values, such as 12120 by 9120.
    EXPECT_EQ(gLarghezzaSchermo, c.schermoL + 120);
    EXPECT_EQ(gAltezzaSchermo, c.schermoA + 120);
    w->Activate();
    expectPosto(c.left, c.top, c.width, c.height);
}

// On the 12000 by 9000 screen a left of 500 becomes 120, because 120 + 12000 = 12120 is the right
// edge, and the top of 300 goes up to 0. On the wide screen 500 + 12120 = 12620 is well inside
// 20120, so it stays. In mode 2 the height is 9120 - 300 = 8820.
INSTANTIATE_TEST_SUITE_P(
    Tabella, PostoTest,
    ::testing::Values(
        // The screen's size; a left that would pass the right edge is pulled back by Load, a
        // bottom below the screen's edge pulled up by the control and setting screens.
        CasoPosto{"ABC|0", 12000, 9000, 0, 0, 12000, 9000}, CasoPosto{"ABC|4|500|300|1234", 12000, 9000, 120, 0, 12000, 9000},
        CasoPosto{"ABC|4|500|300|1234", 20000, 12000, 500, 300, 12120, 9120},
        CasoPosto{"ABC|1|60|45", 9000, 6000, 60, 45, 9000, 6000},
        // Mode 2: 9660 wide, as high as the screen below the window's top.
        CasoPosto{"ABC|2|0|300", 12000, 9000, 0, 300, 9660, 8820},
        // Mode 3 from the command line: 7600 by 3250, centred (on whole pixels).
        CasoPosto{"ABC|3", 12000, 9000, 2250, 2925, 7600, 3250},
        // A wide screen: 12120 by 9120, centred and 7% down when left and top are not given.
        CasoPosto{"", 20000, 12000, 4005, 855, 12120, 9120}, CasoPosto{"ABC|9|x|y", 20000, 12000, 4005, 855, 12120, 9120},
        CasoPosto{"ABC|4|x|y", 20000, 12000, 4005, 855, 12120, 9120},
        CasoPosto{"ABC|9|150|300", 20000, 12000, 150, 300, 12120, 9120}),
    [](const ::testing::TestParamInfo<CasoPosto>& i) { return std::to_string(i.index); });

// From the menu, the automatic setting changes only the size to 7600 by 3250 and leaves the window
// where the user has it, while the same mode on the command line also centres it.
TEST_F(StartupTest, ModoTreDalMenuNonCentra)
{
    Startup* w = avvia(QString(), QSize(20000, 12000));
    w->Activate();
    expectPosto(4005, 855, 12120, 9120);
    w->findChild<QAction*>(QStringLiteral("Mu_PersPort(3)"))->trigger();
    expectPosto(4005, 855, 7600, 3250);
    EXPECT_EQ(figliAperti(), QStringList{QStringLiteral("PersClAu")});
}

TEST_F(StartupTest, LeSchermateTengonoLaFinestraNelloSchermo)
{
    // A top that would push the window below the screen's edge: the control screen opens it
    // maximised, on the screen, keeping the size it goes back to.
    Startup* w = avvia(QStringLiteral("ABC|0|0|3000"), QSize(12000, 9000));
    // Load accepts the low top as given: 3000 + 9000 goes past the 9120 of the screen, and the
    // correction comes only when the control screen opens.
    expectPosto(0, 3000, 12000, 9000);
    w->Activate();
    EXPECT_TRUE(w->isMaximized());
    expectPosto(0, 9120 - 9000 - 120, 12000, 9000);
}

// ---- Menu items -----------------------------------------------------------------------------------

TEST_F(StartupTest, SituazioneClienteSecondoEsponi)
{
    // Only an exact upper-case "SI" shows the item, and what follows a semicolon is ignored. A
    // missing or empty key is written back as "NO"; a value already there is left as it was, "si"
    // included. The missing key has to be the first case, because the later ones write it.
    const struct {
        const char* valore; // nullptr: key missing
        bool visibile;
        const char* scritto;
    } casi[] = {{nullptr, false, "NO"}, {"", false, "NO"}, {"SI", true, "SI"}, {"si", false, "si"}, {"NO", false, "NO"}, {"SI ;x", true, "SI ;x"}};
    for (const auto& c : casi) {
        if (c.valore) dati->ini(QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"), QString::fromLatin1(c.valore));
        Startup* w = avvia(QString());
        EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Mu_PersPort(1)"))->isVisible(), c.visibile) << (c.valore ? c.valore : "(none)");
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"), QStringLiteral("?"), dati->iniProgramma()),
                  QString::fromLatin1(c.scritto));
        // The next round changes the settings and starts again, so this window has to be gone
        // before the new one is built.
        finestra.reset();
    }
}

// Any mode other than 0 counts as the Rendimenti kind: 2 stays 2 in the global but shows the same
// text and check mark as 1. Letters give 0, and "0,4" comes down to 0 as well.
TEST_F(StartupTest, TipoDiPersonalizzazione)
{
    const struct {
        const char* valore;
        int modo;
    } casi[] = {{"", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"abc", 0}, {"0,4", 0}};
    for (const auto& c : casi) {
        dati->ini(QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione"), QString::fromLatin1(c.valore));
        Startup* w = avvia(QString());
        EXPECT_EQ(gModoPersonalizzazione, c.modo) << c.valore;
        const bool rend = c.modo != 0;
        EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Mu_PersPort(2)"))->text(),
                  rend ? QStringLiteral("Imposta &Rendimenti") : QStringLiteral("Imposta &Performance"))
            << c.valore;
        EXPECT_EQ(azione("Mu_Rend")->isChecked(), rend);
        EXPECT_EQ(azione("Mu_Perf")->isChecked(), !rend);
        finestra.reset();
    }
}

// The choice made in the menu changes the item text, the check marks and the global together, but
// is never written to the settings file: the last check finds the key still empty.
TEST_F(StartupTest, RendimentoEPerformanceSoloPerQuestaEsecuzione)
{
    Startup* w = avvia(QString());
    azione("Mu_Rend")->trigger();
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Mu_PersPort(2)"))->text(), QStringLiteral("Imposta &Rendimenti"));
    EXPECT_TRUE(azione("Mu_Rend")->isChecked());
    EXPECT_FALSE(azione("Mu_Perf")->isChecked());
    EXPECT_EQ(gModoPersonalizzazione, 1);
    // The target screen reads the mode as it was when it opened.
    w->findChild<QAction*>(QStringLiteral("Mu_PersPort(2)"))->trigger();
    EXPECT_EQ(w->figlio(2)->findChild<QLabel*>(QStringLiteral("LbTitolo(1)"))->text(), QStringLiteral("SCOSTAMENTO"));
    EXPECT_TRUE(w->figlio(2)->obiettiviRendimento());

    // The change comes while the target screen is open, so the menu and the global return to
    // Performance independently of what that screen read when it opened.
    azione("Mu_Perf")->trigger();
    azione("Mu_Perf")->trigger(); // a second click on the checked item leaves it checked
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Mu_PersPort(2)"))->text(), QStringLiteral("Imposta &Performance"));
    EXPECT_TRUE(azione("Mu_Perf")->isChecked());
    EXPECT_FALSE(azione("Mu_Rend")->isChecked());
    EXPECT_EQ(gModoPersonalizzazione, 0);
    EXPECT_EQ(LeggiIni(dati->iniProgramma(), QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")), QString());
}

// Three ways out, the menu item, the window's close box and the hook used by the keys, have to
// record code 0 exactly once each.
TEST_F(StartupTest, UscitaEChiusuraDellaFinestraFinisconoIlProgramma)
{
    avvia(QString());
    azione("Mu_end")->trigger();
    EXPECT_EQ(fini, QList<int>{0});
    EXPECT_FALSE(gApertoDbOperativo);

    fini.clear();
    Startup* w = avvia(QString());
    w->show();
    w->close();
    EXPECT_EQ(fini, QList<int>{0});

    // The key handler's forced exit reaches the same routine.
    fini.clear();
    avvia(QString());
    // The hook is filled by the start of the window. The check comes first because calling an
    // empty std::function throws.
    ASSERT_TRUE(gChiudiProgramma);
    gChiudiProgramma();
    EXPECT_EQ(fini, QList<int>{0});
    EXPECT_FALSE(gApertoDbOperativo);
}

TEST_F(StartupTest, InformazioniDalMenuEDalleSchermate)
{
    RegistraSchermata(QStringLiteral("frmKorvan"), [] {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("frmKorvan"));
        return d;
    });
    ModaleScriptata modali;
    // Three answers for three requests: one from the main menu and one from each of the two child
    // screens opened below, all of which have to reach the same dialog.
    modali.poi([](QDialog*) { return 0; }).poi([](QDialog*) { return 0; }).poi([](QDialog*) { return 0; });
    Startup* w = avvia(QString());
    azione("Mu_hlpexe")->trigger();
    w->Mu_PersPort_Click(0);
    w->figlio(0)->findChild<QAction*>(QStringLiteral("mnuInformazioni"))->trigger();
    w->apriFiglio(4)->findChild<QAction*>(QStringLiteral("mnuInformazioni"))->trigger();
    EXPECT_EQ(modali.mostrate(), (QStringList{QStringLiteral("frmKorvan"), QStringLiteral("frmKorvan"), QStringLiteral("frmKorvan")}));
    EXPECT_TRUE(fini.isEmpty());
}

// ---- The per-client setting -----------------------------------------------------------------------

TEST_F(StartupTest, LImpostazioneAccantoAlControlloSiChiudeDaSola)
{
    // Mode 0 with client 1234 in the fifth field. The control screen looks for that client when it
    // opens, and the -1 checked after activation marks a client it could not find.
    Startup* w = avvia(QStringLiteral("ABC|0|0|0|1234"));
    w->Activate();
    EXPECT_EQ(gClienteAvvio, -1) << "the client is not among the personalised ones of the control screen";
    gCodCliente = 55; // the control screen's current client
    w->apriFiglio(4);
    EXPECT_EQ(figliAperti(), (QStringList{QStringLiteral("CkPersCl"), QStringLiteral("PersPort")}));
    // With the control screen still open, closing the setting only returns to it. The run ends
    // when the control itself is closed.
    chiudiFiglio(QStringLiteral("PersPort"));
    EXPECT_TRUE(fini.isEmpty());
    EXPECT_EQ(figliAperti(), QStringList{QStringLiteral("CkPersCl")});
    chiudiFiglio(QStringLiteral("CkPersCl"));
    EXPECT_EQ(fini, QList<int>{0});
}

TEST_F(StartupTest, LImpostazioneConClienteDallaRigaDiComando)
{
    Startup* w = avvia(QStringLiteral("ABC|4|500|300|1234"));
    EXPECT_EQ(gClienteAvvio, 1234);
    // The row is added between Load, which opens the databases, and Activate, which opens the
    // setting and reads the client. Earlier there would be no connection, later the client would
    // not be found.
    ASSERT_TRUE(gDbOperativo.Execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
                                     {1234, QStringLiteral("ROSSI MARIO")}).ok);
    w->Activate();
    EXPECT_EQ(gCodCliente, 1234) << "the setting loads the client of the command line";
    EXPECT_EQ(gCliente.CliRagsoc.testo().trimmed(), QStringLiteral("ROSSI MARIO"));
    EXPECT_FALSE(menuPrincipaliVisibili());
    // Here the setting is the screen of the start mode, so closing it ends the run, unlike when it
    // stands beside the control.
    chiudiFiglio(QStringLiteral("PersPort"));
    EXPECT_EQ(fini, QList<int>{0});
}

// Another copy of the program has the control open (its lock file held, its screen written
// beside it): the control and the setting, which share its working table, do not open here and
// say who holds it; the asset situation, with a table of its own, opens.
TEST_F(StartupTest, ConIlControlloApertoDaUnAltraCopiaSiApreSoloCioCheHaTabelleProprie)
{
    Startup* w = avvia(QString());
    w->Activate();
    // The lock belongs to a family of screens rather than to one, which is why holding the
    // control's file also keeps the setting from opening.
    const QString file = FileBloccoLavoro(FamigliaLavoro::Controllo);
    QLockFile altraCopia(file);
    // A second lock object plays the other copy. A wait of 0 makes the attempt fail at once if the
    // file is already held, instead of stalling the test.
    ASSERT_TRUE(altraCopia.tryLock(0));
    // The text beside the lock is what the message quotes as the screen in use. The path is made
    // relative because scrivi places files under the data root.
    dati->scrivi(QDir(dati->radice()).relativeFilePath(file + ".schermata"), "FUNZIONE DI CONTROLLO PERSONALIZZAZIONE");
    {
        RispostaScriptata risposte;
        // One answer for each refused opening. The first is asked for through the menu handler,
        // the second through apriFiglio, which returns null when the screen does not open.
        risposte.poi(MbRisposta::Ok).poi(MbRisposta::Ok);
        w->Mu_PersPort_Click(0);
        EXPECT_EQ(w->apriFiglio(4), nullptr);
        ASSERT_EQ(risposte.quanti(), 2);
        for (const MbRichiesta& m : risposte.mostrati())
            EXPECT_EQ(m.testo, "FUNZIONE DI CONTROLLO PERSONALIZZAZIONE GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA");
        EXPECT_TRUE(figliAperti().isEmpty());
    }
    EXPECT_NE(w->apriFiglio(1), nullptr);
    EXPECT_EQ(figliAperti(), QStringList{QStringLiteral("PersCliente")});
    // The other copy closed it: the control opens.
    altraCopia.unlock();
    EXPECT_NE(w->apriFiglio(0), nullptr);
    EXPECT_EQ(figliAperti(), (QStringList{QStringLiteral("PersCliente"), QStringLiteral("CkPersCl")}));
}

// ---- Background -------------------------------------------------------------------------------------

TEST_F(StartupTest, ColoreDiSfondo)
{
    // The number holds red in its lowest byte and blue in the third: 255 is pure red, and 16711680
    // = 255 * 65536 is pure blue. An empty value, letters, a negative number and 2147483648, one
    // past the largest signed 32-bit integer, all fall back to the dark grey.
    const struct {
        const char* valore;
        QColor colore;
    } casi[] = {{"", QColor(0x40, 0x40, 0x40)}, {"255", QColor(255, 0, 0)}, {"16711680", QColor(0, 0, 255)},
                {"abc", QColor(0x40, 0x40, 0x40)}, {"-5", QColor(0x40, 0x40, 0x40)}, {"2147483648", QColor(0x40, 0x40, 0x40)}};
    for (const auto& c : casi) {
        dati->ini(QStringLiteral("SFONDO"), QStringLiteral("colore"), QString::fromLatin1(c.valore));
        Startup* w = avvia(QString());
        EXPECT_EQ(w->area()->background().color(), c.colore) << c.valore;
        finestra.reset();
    }
}

// A file that exists but cannot be read as a picture is removed from both the global and the
// settings file, so the message does not return at each start. A missing file is treated
// differently: its path stays configured and nothing is said.
TEST_F(StartupTest, ImmagineDiSfondoNonApplicabileVieneTolta)
{
    const QString falsa = dati->scrivi(QStringLiteral("sfondo.png"), QByteArray("non un'immagine"));
    dati->ini(QStringLiteral("SFONDO"), QStringLiteral("image"), falsa);
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, falsa);
    avvia(QString());
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("IMMAGINE DI SFONDO NON APPLICABILE"));
    EXPECT_EQ(gImmagineSfondo, QString());
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("SFONDO"), QStringLiteral("image"), QStringLiteral("?"), dati->iniProgramma()), QString());
    EXPECT_TRUE(fini.isEmpty()) << "start-up goes on";

    // A real picture, or one that does not exist, shows nothing and stays configured.
    finestra.reset();
    // A small real picture is written with Qt itself, so the good case does not depend on any file
    // from outside the test.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString vera = dati->radice() + QStringLiteral("vera.png");
    ASSERT_TRUE(img.save(vera));
    for (const QString& p : {vera, dati->radice() + QStringLiteral("manca.png")}) {
        dati->ini(QStringLiteral("SFONDO"), QStringLiteral("image"), p);
        avvia(QString());
        EXPECT_EQ(gImmagineSfondo, p);
        finestra.reset();
    }
    // Still the single message of the false picture: neither of the two later starts added one.
    EXPECT_EQ(risposte.quanti(), 1);
}

// ---- The exit routine -------------------------------------------------------------------------------

TEST_F(StartupTest, IlPostoSiSalvaSoloSottoKorvan)
{
    // The place is saved only when the executable is called KORVAN or korvanf, in any letter case.
    // KORVANX shows that the whole name is compared and not just its beginning.
    const struct {
        const char* eseguibile;
        bool salva;
    } casi[] = {{"tarsendo", false}, {"KORVAN", true}, {"korvanf", true}, {"KORVANX", false}};
    for (const auto& c : casi) {
        const QString nome = QString::fromLatin1(c.eseguibile);
        const QString ini = dati->radice() + nome + QStringLiteral(".ini");
        // The settings file is named after the executable, so each name needs its own copy before
        // the start; where it already exists, as for the fixture's own, nothing is copied.
        if (!QFile::exists(ini)) ASSERT_TRUE(QFile::copy(dati->iniProgramma(), ini));
        // The menu mode keeps the window of its size: its place is what is saved.
        Startup* w = avvia(QStringLiteral("ABC|9|120|300"), QSize(20000, 12000), nome);
        EXPECT_EQ(gIniProgramma, ini);
        w->Activate();
        ChiudiProgramma();
        // The saved text is left, top, width and height in twips, each followed by a bar. For the
        // other names the key has to stay empty.
        EXPECT_EQ(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("StartUp")),
                  c.salva ? QStringLiteral("120|300|12120|9120|") : QString())
            << c.eseguibile;
        finestra.reset();
    }
}

// A maximised window is saved as the single letter M instead of four numbers, which would only
// describe the full screen.
TEST_F(StartupTest, FinestraIngranditaSiSalvaComeM)
{
    const QString ini = dati->radice() + QStringLiteral("KORVAN.ini");
    ASSERT_TRUE(QFile::copy(dati->iniProgramma(), ini));
    Startup* w = avvia(QString(), QSize(12000, 9000), QStringLiteral("KORVAN"));
    w->setWindowState(Qt::WindowMaximized);
    ChiudiProgramma();
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("StartUp")), QStringLiteral("M"));
}

TEST_F(StartupTest, PromemoriaAncoraAttivo)
{
    // The process number of the test itself certainly belongs to a running program, so it brings
    // up the warning. The other values are a number taken to be unused and texts that are no valid
    // process number, and these must stay silent.
    const struct {
        QString handle;
        bool avviso;
    } casi[] = {{QString::number(QCoreApplication::applicationPid()), true}, {QStringLiteral("2147483646"), false},
                {QStringLiteral("abc"), false}, {QStringLiteral("-1"), false}, {QString(), false}};
    for (const auto& c : casi) {
        dati->ini(QStringLiteral("VESPELO"), QStringLiteral("HANDLE"), c.handle);
        RispostaScriptata risposte;
        if (c.avviso) risposte.poi(MbRisposta::Ok, QStringLiteral("PROMEMORIA ANCORA ATTIVO"));
        fini.clear();
        // The exit routine is called directly, without closing the window. It has to warn when
        // needed, then still record code 0 and release the databases; the second call further down
        // must add nothing.
        avvia(QString());
        ChiudiProgramma();
        EXPECT_EQ(risposte.quanti(), c.avviso ? 1 : 0) << c.handle.toStdString();
        if (c.avviso) EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("TARSENDO"));
        EXPECT_EQ(fini, QList<int>{0}) << "the exit goes on";
        EXPECT_FALSE(gApertoDbOperativo);
        // The routine runs once per run.
        ChiudiProgramma();
        EXPECT_EQ(fini.size(), 1);
        finestra.reset();
    }
}

// The state right after a start: the waiting label has received text, its frame is hidden again,
// and the print engine is open with its result in gEsitoStampa, so that a print can follow at
// once.
TEST_F(StartupTest, EtichettaDiAttesa)
{
    Startup* w = avvia(QString());
    EXPECT_FALSE(w->aspetta()->text().isEmpty()) << "the database opening wrote its progress";
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Picture1"))->isVisible());
    EXPECT_EQ(gEsitoStampa, 1);
    EXPECT_TRUE(PEEngineAperto());
}

} // namespace
