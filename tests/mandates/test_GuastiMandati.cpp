// The mandate writes with each of their statements failing in turn: the save of the
// characteristics (holder row, PAC lines, mandate row) of a stored and of a new mandate, the
// coupon schedule rebuilt, the deletion with everything that hangs on the mandate, and the
// registration of a holder that creates the mandate. Every failure leaves the files as they
// were and is reported as a failure.
#include "mandates/Caratteristiche.h"
#include "mandates/EliminaMandato.h"
#include "mandates/RegistroMandati.h"
#include "mandates/TabelleMandatiProva.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

using namespace provamandati;

// The security of titolo() with two PAC lines: one written again, one new; the stored line 1
// is cleared.
CampiMandato titoloConPac()
{
    CampiMandato c = titolo();
    for (int i : {0, 4}) {
        c.tipoPac[i] = 1 + i % 2;
        c.txt[BoxImportoPac(i)] = QString::number(100 + i);
        c.txt[BoxConteggioPac(i)] = QStringLiteral("3");
        c.unitaPac[i] = 2;
        data(c, BoxGiornoPac(i), 1, 1 + i, 2024);
    }
    return c;
}

struct GuastiMandatiTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QLocale prima;
    void SetUp() override
    {
        risposte.rispondiDefault(true);
        // The default locale is shared by the whole process, so the one in force is kept here and
        // put back in TearDown.
        prima = QLocale();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        esegui("INSERT INTO dati.TabTipiPac (Codice, Descrizione) VALUES (1, 'CEDOLA'), (2, 'RIMBORSO')");
        esegui("INSERT INTO dati.TabProdotti (Codice) VALUES ('P1'), ('P2')");
        // M2 between two neighbours with rows of their own.
        for (const char* m : {"M1", "M2", "M3"}) {
            esegui(QString("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('%1', '%2', '07')")
                       .arg(m, QString(m) == "M2" ? "P2" : "P1"));
            esegui(QString("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES ('%1', 5, 0, ' ')").arg(m));
            // int(m[1]) is the character code of the digit, so the three movements get the
            // distinct codes 49, 50 and 51.
            esegui(QString("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (%1, '%2')").arg(int(m[1])).arg(m));
            esegui(QString("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo, PacRata) VALUES ('%1', 0, 1, 9), ('%1', 1, 2, 4)").arg(m));
            esegui(QString("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto) VALUES ('%1', 100, 1), ('%1', 200, 2)").arg(m));
        }
        // M3 gets a second holder, so that detaching client 6 leaves one row of two.
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('M3', 6)");
        esegui("INSERT INTO main.WCedole (CeMandato, CeData) VALUES ('VECCHIO', 1)");
    }
    void TearDown() override { QLocale::setDefault(prima); }
    // PercorriGuasti calls this after a failed run, with the number of the statement and what the
    // write returned; true there means that the failure was swallowed.
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done"; }
};

} // namespace

TEST_F(GuastiMandatiTest, EveryStepOfTheMandateSaveLeavesNoPartialRow)
{
    // verifica must count 1 after the run without a failure. It counts 0 at the start in both
    // cases: M2 is stored without a purchase amount, and NUOVO does not exist.
    struct Caso {
        const char* nome;
        QString mandato;
        qint32 cliente;
        CampiMandato campi;
        QString verifica;
    } casi[] = {
        {"stored mandate", "M2", 5, titoloConPac(), "SELECT count(*) FROM dati.Mandati WHERE ManMandato = 'M2' AND ManAcquistoImp = 1000"},
        {"new mandate with a new holder", "NUOVO", 8, titoloConPac(),
         "SELECT count(*) FROM dati.Mandati m JOIN dati.Cointestatari c ON c.CoMandato = m.ManMandato WHERE m.ManMandato = 'NUOVO' AND c.CoCliente = 8"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e =
            PercorriGuasti([&] { return SalvaMandato(c.mandato, c.cliente, c.campi).esito.ok; }, nessunSuccesso);
        // Without a floor on the steps, a walk in which no statement failed would pass, because
        // nessunSuccesso would not be called at all.
        EXPECT_GE(e.passi, 3);
        EXPECT_EQ(conta(c.verifica), 1) << "the run without a failure did the write";
    }
}

TEST_F(GuastiMandatiTest, EveryStepOfTheCouponScheduleLeavesTheOldOneAndIsShown)
{
    // Shared by the two functions below: the write notes how many messages there were before it
    // runs, and the check compares afterwards. The count is taken anew for each run, as a message
    // from an earlier failure would otherwise satisfy a later check.
    int mostrati = 0;
    const EsitoPercorsoGuasti e = PercorriGuasti(
        [&] {
            mostrati = risposte.quanti();
            return GeneraCedole("M2", titolo(), DataOle(2020, 1, 1)) == EsitoCedole::Generate;
        },
        [&](int n, bool riuscita) {
            nessunSuccesso(n, riuscita);
            EXPECT_GT(risposte.quanti(), mostrati) << "statement " << n << " failed without a message";
        });
    EXPECT_GE(e.passi, 3);
    // The stored coupons of M2 are worth 1 and 2, so the amount 25 picks out the rows of the new
    // schedule alone.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cedole WHERE CeMandato = 'M2' AND CeImporto = 25"), 4);
}

TEST_F(GuastiMandatiTest, EveryStepOfTheMandateDeletionAndRegistrationLeavesNoPartialRow)
{
    struct Caso {
        const char* nome;
        std::function<bool()> scrivi;
        // Each query gives 1 once the write is done. count(*) = 2 is a comparison that yields 1 or
        // 0, and 1 + count(*) falls from 3 to 1 when the two PAC lines of M2 are gone.
        QString verifica;
    } casi[] = {
        {"work copy of the coupons", [] { return CaricaCopiaCedole("M2", 150).ok; },
         "SELECT count(*) = 2 FROM main.WCedole"},
        {"deletion with movements, PAC lines and coupons", [] { return EliminaMandato("M2", 5).esito.ok; },
         "SELECT 1 + count(*) FROM dati.MandatiPac WHERE PacMandato = 'M2'"},
        {"registration creating the mandate", [] { return RegistraIntestatario("NU1000001", 40).esito.ok; },
         "SELECT count(*) FROM dati.Mandati WHERE ManMandato = 'NU1000001'"},
        {"detachment of a joint holder", [] { return DisabbinaCointestatario("M3", 6).ok; },
         "SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = 'M3'"},
    };
    // The cases share one database and run in this order: the coupon copy works on M2, which the
    // deletion then removes.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        EXPECT_GE(e.passi, 1);
        EXPECT_EQ(conta(c.verifica), 1) << "the run without a failure did the write";
    }
}
