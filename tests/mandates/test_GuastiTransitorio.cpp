// The working copies with each of their statements failing in turn: the copy of a client's
// movements into the working table (emptied first) and the opening balances added to it. Every
// failure leaves the files as they were, is reported (result 1) and shown in a message.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Mandati.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

const int S = d(2021, 1, 1);   // period start
const int E = d(2021, 6, 30);  // period end

// The database is a parameter because the fixture fills three of them: the operational one, the
// index values and the work one. ASSERT_TRUE needs a function that returns void and leaves only
// this one, so the caller goes on.
void esegui(const Database& db, const QString& sql)
{
    const EsitoDb r = db.Execute(sql);
    ASSERT_TRUE(r.ok) << r.errore.toStdString() << "\n" << sql.toStdString();
}

// Client 10 holds M1 and M2 (PA, PB) with movements before and inside the period, M3 (a
// security with a coupon due) through a holder row paired to it, and client 20 holds M9 alone;
// the working table holds an old copy.
struct GuastiTransitorioTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // These initialisers run when the fixture is built, before SetUp changes the globals, so
    // TearDown can put back the values that were in force.
    qint32 clientePrima = gCodCliente, squadraPrima = gCodClienteSquadra;
    QString tabellaPrima = gTabTransitorio, causalePrima = gCauSaldoIniPiu;

    void SetUp() override
    {
        risposte.rispondiDefault(true);
        // The calls under test are given no client; the current one is set here.
        gCodCliente = 10;
        gCodClienteSquadra = 0;
        gTabTransitorio = "MovCliente";
        gCauSaldoIniPiu = "SA+";
        esegui(gDbOperativo, "INSERT INTO dati.TabProdotti (Codice, Categoria) VALUES ('PA', 'AZI'), ('PB', 'OBB'), ('TI', 'TIT')");
        esegui(gDbOperativo, "INSERT INTO dati.TabCausali (Codice, Segno) VALUES ('VER', '+'), ('PRE', '-')");
        // The unit values are dated 1 December 2020, before the period start S, so they are the
        // latest known on the day before it: 10 for PA, 5 for PB, 100 for TI.
        for (auto [p, v] : {std::pair{"PA", 10.0}, {"PB", 5.0}, {"TI", 100.0}})
            esegui(gDbIndici, QString("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                      " VALUES ('%1', %2, %3, 'EUR', %3)").arg(p).arg(d(2020, 12, 1)).arg(v));
        esegui(gDbOperativo, "INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'PA'), ('M2', 'PB'), ('M9', 'PA')");
        esegui(gDbOperativo, QString("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp,"
                                     " ManPeriodo, ManTipoPeriodo) VALUES ('M3', 'TI', '1', %1, 20, 6, 2)").arg(d(2020, 1, 1)));
        // The coupon before the period is cashed (state 2); the next one is due (state 1) on 1
        // July 2021, one day after E, so no coupon falls inside the period.
        esegui(gDbOperativo, QString("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES"
                                     " ('M3', %1, 20, 2), ('M3', %2, 20, 1)").arg(d(2020, 7, 1)).arg(d(2021, 7, 1)));
        // M3 belongs to client 30 but names client 10 in CoIntestato, which is the pairing that
        // brings it into client 10's copy. M9 has no such link and must stay out.
        esegui(gDbOperativo, "INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES"
                             " ('M1', 10, 0), ('M2', 10, 0), ('M3', 30, 10), ('M9', 20, 0)");
        // The movements get the codes 1 to 7: three for M1, two for M2, one for M3 and one for M9.
        // The amount is ten times the units.
        int codice = 0;
        for (auto [m, c, g, q] : {std::tuple{"M1", "VER", d(2020, 1, 10), 100}, {"M1", "PRE", d(2020, 6, 1), 30},
                                  {"M1", "VER", d(2021, 2, 1), 5}, {"M2", "VER", d(2020, 3, 1), 10},
                                  {"M2", "VER", d(2021, 3, 1), 1}, {"M3", "VER", d(2020, 1, 1), 10},
                                  {"M9", "VER", d(2021, 3, 1), 4}})
            esegui(gDbOperativo, QString("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote,"
                                         " MovImporto, MovTipo) VALUES (%1, '%2', '%3', %4, %5, %6, ' ')")
                                     .arg(++codice).arg(m, c).arg(g).arg(q).arg(q * 10));
        // This old row must survive each failed copy and disappear with the first one that
        // succeeds.
        esegui(gDbLavoro, "INSERT INTO main.MovCliente (MovCodice, MovMandato, MovTipo) VALUES (77, 'VECCHIO', ' ')");
    }
    void TearDown() override
    {
        gCodCliente = clientePrima;
        gCodClienteSquadra = squadraPrima;
        gTabTransitorio = tabellaPrima;
        gCauSaldoIniPiu = causalePrima;
    }
    // Checks a failed run: reported with 1 and told in a message.
    std::function<void(int, bool)> mostrato(const int& mostrati)
    {
        // The capture is by reference, so each check reads the count as the latest run left it.
        // The variable passed in must therefore outlive the returned function; a captured copy
        // would stay at its first value.
        return [&](int n, bool riuscita) {
            EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done";
            EXPECT_GT(risposte.quanti(), mostrati) << "statement " << n << " failed without a message";
        };
    }
};

} // namespace

TEST_F(GuastiTransitorioTest, EveryStepOfTheCopyLeavesTheWorkingTableAsItWas)
{
    // The second round starts from the six rows left by the first. The table is emptied before the
    // copy, so the count stays 6 and does not grow to 12.
    for (const bool congiunto : {false, true}) {
        SCOPED_TRACE(congiunto ? "joint" : "own");
        int mostrati = 0;
        const EsitoPercorsoGuasti e = PercorriGuasti(
            [&] {
                mostrati = risposte.quanti();
                return GeneraTransitorio(true, congiunto, 0, E) == 0;
            },
            mostrato(mostrati));
        EXPECT_GE(e.passi, 3);
        // Three movements of M1, two of M2 and one of M3 make 6. The old row 77 or the movement of
        // M9 would make it 7.
        EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente").toInt(), 6) << "own and paired-to-the-client holder rows";
    }
}

TEST_F(GuastiTransitorioTest, EveryStepOfTheOpeningBalancesAddsNoneOrAll)
{
    // The opening balances are added to a copy that already exists, so this must succeed before
    // the failures are walked through.
    ASSERT_EQ(GeneraTransitorio(true, true, S, E), 0);
    int mostrati = 0;
    const EsitoPercorsoGuasti e = PercorriGuasti(
        [&] {
            mostrati = risposte.quanti();
            return InserisciSaldiIniziali(true, S, E) == 0;
        },
        mostrato(mostrati));
    EXPECT_GE(e.passi, 6) << "one read and one row per mandate at least";
    // One opening row for each mandate with units before S: M1 with 100 - 30 = 70, M2 with 10 and
    // M3 with 10.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente WHERE MovTipo = 'S'").toInt(), 3);
    EXPECT_EQ(gDbLavoro.Valore("SELECT MovIndice FROM main.MovCliente WHERE MovTipo = 'S' AND MovMandato = 'M1'").toDouble(), 10.0)
        << "the opening row is valued at the unit value of the day before";
}
