// The movement writes with each of their statements failing in turn: the save of a movement
// (its row, the mandate's purchase and coupon schedule, the client's category), the delete of
// the last movement with its mandate, and the writes of the working-set entry (a simulated
// save, a real save with its copy, the real delete with the working row). Every failure leaves
// the files as they were and is reported as a failure.
#include "MovimentiProva.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "mandates/Mandati.h"
#include "mandates/SalvaMovimento.h"
#include "mandates/SalvaTransitorio.h"
#include "mandates/Transitorio.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

using namespace provamov;

namespace {

// Mandate "TIT" (a security: 6 months, 4 %, maturity 01/01/2011, no purchase yet) held by
// client 7 with movements 1 and 2, beside "TIT2" of client 3 with movement 3; the working table
// MovCliente holds the copy of 2, an opening balance and a simulated movement (codes from
// 9,000,004, so that a new code read as 9,000,001 on a failed read would be free).
struct GuastiMovimentiTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QString euroPrima = gCodEuro, basePrima = gValutaBase, tabellaPrima = gTabTransitorio;
    QString vitarivPrima = gProdottiVitariv, retePrima = gProdottiRete;
    int dataAPrima = gDataA;

    void SetUp() override
    {
        gCodEuro = "EUR";
        gValutaBase = "EUR";
        gTabTransitorio = "MovCliente";
        gDataA = d(2020, 6, 30);
        gProdottiVitariv.clear();
        gProdottiRete.clear();
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (7, 'ROSSI', 'ZZZZZ'),"
               " (3, 'BIANCHI', 'ZZZZZ')");
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManPeriodo, ManTipoPeriodo,"
               " ManCedola, ManScadenza) VALUES ('TIT', 'BTP', '01', '1', 6, 2, 4, ?), ('TIT2', 'BTP', '01', '1', 0, 0,"
               " 0, 0)",
               {d(2011, 1, 1)});
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('TIT', 7, 0), ('TIT2', 3, 0)");
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
               " MovImportoMon, MovImporto, MovIndice, MovTipo) VALUES (1, 'TIT', 'VER', ?, 10, 'EUR', 100, 100, 10, ' '),"
               " (2, 'TIT', 'VER', ?, 10, 'EUR', 100, 100, 10, ' '), (3, 'TIT2', 'VER', ?, 10, 'EUR', 100, 100, 10, ' ')",
               {d(2019, 1, 1), d(2019, 2, 1), d(2019, 3, 1)});
        esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto) VALUES ('TIT2', 10, 4)");
        esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('TIT', 0, 1), ('TIT2', 0, 1)");
        for (const auto& [codice, tipo] : {std::pair{2, " "}, {9000004, "S"}, {9000005, "X"}})
            ASSERT_TRUE(gDbLavoro
                            .Execute("INSERT INTO main.MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote,"
                                     " MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto,"
                                     " MovIndice, MovTipo) VALUES (?, 'TIT', 'VER', ?, 10, 'EUR', 100, 'EUR', 10, 1,"
                                     " 100, 10, ?)",
                                     {codice, d(2019, 2, 1), tipo})
                            .ok);
    }
    void TearDown() override
    {
        gCodEuro = euroPrima;
        gValutaBase = basePrima;
        gTabTransitorio = tabellaPrima;
        gProdottiVitariv = vitarivPrima;
        gProdottiRete = retePrima;
        gDataA = dataAPrima;
    }

    // A payment of 10,000.00 euro on 01/01/2008 on TIT, shown with client 7.
    static MovimentoDaSalvare versamento(qint32 codice = 0)
    {
        MovimentoDaSalvare m = versamentoTit(false);
        m.codice = codice;
        return m;
    }
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done"; }
};

} // namespace

TEST_F(GuastiMovimentiTest, EveryStepOfTheMovementSaveLeavesNoPartialRow)
{
    // Code 1 is free: a new code read as 1 on a failed read would be stored.
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.Movimenti WHERE MovCodice = 1").ok);
    const EsitoPercorsoGuasti e = PercorriGuasti([] { return SalvaMovimento(versamento()).db.ok; }, nessunSuccesso);
    EXPECT_GE(e.passi, 8) << "movement, mandate, purchase, coupons and category";
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Movimenti WHERE MovMandato = 'TIT' AND MovCodice = 4"), 1);
    EXPECT_GT(conta("SELECT count(*) FROM dati.Cedole WHERE CeMandato = 'TIT'"), 3) << "the coupon schedule was written";
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 7").toString().trimmed(), "");
}

TEST_F(GuastiMovimentiTest, EveryStepOfTheDeleteOfTheLastMovementWithItsMandateLeavesNoPartialRow)
{
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.Movimenti WHERE MovCodice = 1").ok);
    const EsitoPercorsoGuasti e = PercorriGuasti(
        [&] {
            risposte.azzera();
            risposte.poi(MbRisposta::Yes, "NON CI SONO PIU' MOVIMENTI PER IL MANDATO");
            const EsitoEliminaMovimento r = EliminaMovimento(2);
            return r.db.ok && r.eliminato;
        },
        nessunSuccesso);
    EXPECT_GE(e.passi, 5);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Mandati WHERE ManMandato = 'TIT'"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.MandatiPac WHERE PacMandato = 'TIT'"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Mandati WHERE ManMandato = 'TIT2'"), 1);
}

TEST_F(GuastiMovimentiTest, EveryStepOfTheWorkingSetWritesLeavesNoPartialRow)
{
    risposte.rispondiDefault(true);
    struct Caso {
        const char* nome;
        std::function<bool()> scrivi;
        QString verifica;  // on the work database
    } casi[] = {
        {"simulated save of a new movement", [] { return SalvaInTransitorio(versamento()).db.ok; },
         "SELECT count(*) FROM main.MovCliente WHERE MovCodice = 9000006"},
        {"simulated save over a stored working row", [] { return SalvaInTransitorio(versamento(9000005)).db.ok; },
         "SELECT count(*) FROM main.MovCliente WHERE MovCodice = 9000005 AND MovImportoMon = 10000"},
        {"real save with its copy into the working set",
         [] {
             const EsitoSalvaRealeTransitorio r = SalvaRealeDaTransitorio(versamento(2), " ", [] { return true; });
             return r.db.ok && !r.annullato && r.inTransitorio && r.dbTransitorio.ok;
         },
         "SELECT count(*) FROM main.MovCliente WHERE MovCodice = 2 AND MovImportoMon = 10000"},
        {"simulated delete", [] { return EliminaDaTransitorio(9000005).ok; },
         "SELECT count(*) = 0 FROM main.MovCliente WHERE MovCodice = 9000005"},
        {"real delete with the working row",
         [] {
             const EsitoEliminaMovimento r = EliminaRealeDaTransitorio(2);
             return r.db.ok && r.eliminato;
         },
         "SELECT count(*) = 0 FROM main.MovCliente WHERE MovCodice = 2"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        EXPECT_GE(e.passi, 1);
        EXPECT_EQ(gDbLavoro.Valore(c.verifica, {}, -1).toInt(), 1) << "the run without a failure did the write";
    }
}
