// The client situation's three duplication entries open the duplication screens on its client,
// valuation date and period, and put the situation's working table back afterwards.
#include "situation/FixtureSituazione.h"

#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "pensions/ui/CopiaMan.h"
#include "situation/ui/SitCliente.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QAction>

#include <memory>

namespace {

// Opens the client situation on client 10, triggers its duplication entries one after another and
// checks which screen each brings up. The entries pass their data through globals (client, dates,
// working table), so the scripted dialog reads those globals while the screen is open. Once the
// entry returns, the test checks that the working table is the situation's own again.
struct DuplicaDaSituazioneTest : SituazioneTest {
    RispostaScriptata risposte;
    // Read when the fixture is constructed, before SetUp changes the default period, so TearDown
    // can put back the values found at the start.
    int periodoPrima = gPeriodoDefault, periodo = gPeriodo;
    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        ImpostaOggi(QDate(2025, 3, 15));
        gPeriodoDefault = 4;
        gDataDa = gDataA = 0;
        gNumErrore = 0;
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO')");
        mandato("M1", "PA");
        reale("M1", dt(2024, 2, 1), "VER", 1000, 100);
        prezzo("PA", dt(2024, 1, 1), 10);
    }
    void TearDown() override
    {
        ImpostaOggi(QDate());
        gPeriodoDefault = periodoPrima;
        gPeriodo = periodo;
        gDataDa = gDataA = 0;
        gNumErrore = 0;
        SituazioneTest::TearDown();
    }
};

TEST_F(DuplicaDaSituazioneTest, EntriesOpenTheScreensWithWhatTheSituationHolds)
{
    gCodCliente = 10;
    auto sc = std::make_unique<SitCliente>();
    MostraEAttiva(sc.get(), 3);
    ASSERT_EQ(gTabTransitorio, "MovCliente");
    struct Caso {
        const char* voce;
        QString schermata;
        // The mode is -1 for the movement copy, which is not a CopiaMan and has no mode to read.
        // The loop then compares the start of the period instead.
        int modo;
    } casi[] = {{"Msc_CopiaMand", "CopiaMan", 0}, {"Msc_CopiaMandInv", "CopiaMan", 1}, {"Msc_CopiaMov", "CopiaMov", -1}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        ModaleScriptata modali;
        int modo = -1, da = -1, a = -1;
        qint32 cliente = 0;
        QString tabella;
        // The globals are copied while the dialog is open, because the working table is switched
        // back by the time trigger() returns and a later read would miss MovPersCli.
        modali.poi([&](QDialog* d) {
            if (auto* cm = qobject_cast<CopiaMan*>(d)) modo = cm->modo();
            da = gDataDa;
            a = gDataA;
            cliente = gCodCliente;
            tabella = gTabTransitorio;
            return 0;
        });
        // Whatever another screen left there, the situation's own table comes back.
        gTabTransitorio = "MovAltro";
        sc->voce(c.voce)->trigger();
        EXPECT_EQ(modali.mostrate(), QStringList{c.schermata});
        EXPECT_EQ(cliente, 10);
        EXPECT_EQ(a, sc->stato().dataValutazione);
        if (c.modo >= 0) {
            EXPECT_EQ(modo, c.modo);
            EXPECT_EQ(tabella, "MovPersCli");
        } else {
            EXPECT_EQ(da, sc->stato().dataInizio);
        }
        EXPECT_EQ(gTabTransitorio, "MovCliente");
        EXPECT_FALSE(risposte.mostrato("NON ANCORA DISPONIBILE"));
    }
}

} // namespace
