// The save and the delete of a real movement, without windows: the stored euro values, the
// origin mark, the first purchase of a mandate with its coupon schedule, the client reopened,
// the whole save rolled back on a failure, and the delete that offers to remove the empty
// mandate with everything hanging from it. Also the movements between two visits (MovCliInd).
#include "MovimentiProva.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "mandates/Mandati.h"
#include "mandates/MovimentiVisite.h"
#include "mandates/SalvaMovimento.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace provamov;

namespace {

// Every row of the tables a save or a delete touches, as text.
QStringList fotografia()
{
    // The text of a row starts with its table name and a bar, which lets a test pick out one table
    // with filter("Cedole|"). Comparing two snapshots shows any change in these six tables at
    // once.
    return righe({"Movimenti", "Mandati", "Cointestatari", "Cedole", "MandatiPac", "Clienti"});
}

// Mandate "TIT" (a security: 6 months, 4 %, maturity 01/01/2011, no purchase yet) held by client
// 7 (closed), beside "TIT2", whose longer code starts with it, held by client 3; the dollar is
// worth 1.25 a euro from 01/01/2000.
struct SalvaMovimentoTest : ::testing::Test {
    DatiDiProva dati;
    // Stands in for the user: a test queues the answers beforehand and can ask how many questions
    // were put.
    RispostaScriptata risposte;
    // The members are initialised when the fixture is built, before SetUp assigns the globals, so
    // they hold the values TearDown has to restore.
    QString euroPrima = gCodEuro, lirePrima = gCodLire, basePrima = gValutaBase;
    double cambioPrima = gCambioLire;

    void SetUp() override
    {
        gCodEuro = "EUR";
        gCodLire = "LIT";
        gValutaBase = "EUR";
        gCambioLire = 1936.27;
        // Category 'ZZZZZ' marks a client as closed. Both clients start closed, so a test can see
        // which one a save reopens.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (7, 'ROSSI', 'ZZZZZ'),"
               " (3, 'BIANCHI', 'ZZZZZ')");
        // ManPeriodo 6 with ManTipoPeriodo 2 means six months, and TIT2 has no period at all.
        // ManAcquistoDat is left null, which is what makes the next save on TIT count as its
        // purchase.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManPeriodo, ManTipoPeriodo,"
               " ManCedola, ManScadenza) VALUES ('TIT', 'BTP', '01', '1', 6, 2, 4, ?), ('TIT2', 'BTP', '01', '1', 0, 0,"
               " 0, 0)",
               {d(2011, 1, 1)});
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('TIT', 7, 0), ('TIT2', 3, 0)");
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25)", {d(2000, 1, 1)});
    }
    void TearDown() override
    {
        gCodEuro = euroPrima;
        gCodLire = lirePrima;
        gValutaBase = basePrima;
        gCambioLire = cambioPrima;
    }

    // A payment of 10,000.00 euro on 01/01/2008 on TIT, shown with client 7.
    static MovimentoDaSalvare versamento() { return versamentoTit(true); }
};

TEST_F(SalvaMovimentoTest, TheFirstSaveOfAMandateGivesItsPurchaseInstalmentAndSevenCoupons)
{
    // One call writes the movement, completes the mandate, builds the coupons and reopens the
    // client; the checks below follow these results one by one.
    const EsitoSalvaMovimento r = SalvaMovimento(versamento());
    ASSERT_TRUE(r.db.ok) << r.db.errore.toStdString();
    EXPECT_TRUE(r.nuovo);
    EXPECT_EQ(r.codice, 1);
    // The next instalment is the movement's date moved by one period: 01/01/2008 plus 6 months is
    // 01/07/2008.
    EXPECT_EQ(valore("SELECT ManRata FROM dati.Mandati WHERE ManMandato = 'TIT'").toInt(), d(2008, 7, 1));
    EXPECT_EQ(valore("SELECT ManAcquistoDat FROM dati.Mandati WHERE ManMandato = 'TIT'").toInt(), d(2008, 1, 1));
    EXPECT_DOUBLE_EQ(valore("SELECT ManAcquistoImp FROM dati.Mandati WHERE ManMandato = 'TIT'").toDouble(), 10000);
    // The plan was loaded as '01', so the save also updates the modality of a mandate that already
    // exists.
    EXPECT_EQ(valore("SELECT ManProdotto || '|' || ManPiano FROM dati.Mandati WHERE ManMandato = 'TIT'").toString(), "BTP|02");

    QList<int> date;
    QSqlQuery q = gDbOperativo.Query("SELECT CeData, CeImporto, CeStato FROM dati.Cedole WHERE CeMandato = 'TIT' ORDER BY CeData");
    while (q.next()) {
        date << q.value(0).toInt();
        // The amount is 4 % of 10,000.00, that is 400, on each date; it is not divided by the two
        // coupons of a year.
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 400);
        EXPECT_EQ(q.value(2).toInt(), kCedolaDaStaccare);
    }
    // The schedule steps six months at a time from the purchase date and includes both ends: the
    // first coupon falls on the purchase day and the seventh exactly on the maturity.
    const QList<int> attese{d(2008, 1, 1), d(2008, 7, 1), d(2009, 1, 1), d(2009, 7, 1),
                            d(2010, 1, 1), d(2010, 7, 1), d(2011, 1, 1)};
    EXPECT_EQ(date, attese);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cedole WHERE CeMandato <> 'TIT'"), 0);
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 7").toString(), "") << "the client is open again";
    // Client 3 holds TIT2, whose code begins with TIT; a match by prefix instead of the whole code
    // would have reopened it.
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 3").toString(), "ZZZZZ");
}

TEST_F(SalvaMovimentoTest, AMandateWithAPurchaseDateKeepsItsInstalmentPurchaseAndCoupons)
{
    // A purchase date already present is what tells the save to leave instalment, purchase and
    // schedule alone.
    esegui("UPDATE dati.Mandati SET ManAcquistoDat = ?, ManAcquistoImp = 5000, ManRata = ? WHERE ManMandato = 'TIT'",
           {d(2007, 1, 1), d(2007, 7, 1)});
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('TIT', ?, 200, 2)", {d(2007, 1, 1)});
    const QStringList cedole = fotografia().filter("Cedole|");
    ASSERT_TRUE(SalvaMovimento(versamento()).db.ok);
    // Without that rule the payment of 01/01/2008 would have moved the instalment to 01/07/2008.
    EXPECT_EQ(valore("SELECT ManRata FROM dati.Mandati WHERE ManMandato = 'TIT'").toInt(), d(2007, 7, 1));
    EXPECT_EQ(valore("SELECT ManAcquistoDat FROM dati.Mandati WHERE ManMandato = 'TIT'").toInt(), d(2007, 1, 1));
    EXPECT_DOUBLE_EQ(valore("SELECT ManAcquistoImp FROM dati.Mandati WHERE ManMandato = 'TIT'").toDouble(), 5000);
    EXPECT_EQ(fotografia().filter("Cedole|"), cedole);
}

TEST_F(SalvaMovimentoTest, ALaterMovementDatesThePurchaseOnTheFirstMovementWithoutItsAmount)
{
    // The mandate has no purchase date yet, but it has a movement older than the one about to be
    // saved.
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovImportoMon) VALUES (40, 'TIT', ?, 3000)",
           {d(2007, 3, 1)});
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto) VALUES ('TIT', 1, 1)");
    const EsitoSalvaMovimento r = SalvaMovimento(versamento());
    ASSERT_TRUE(r.db.ok);
    EXPECT_EQ(r.codice, 41) << "the highest code plus one";
    // The instalment counts from the movement being saved, 01/01/2008 plus 6 months, while the
    // purchase date below comes from the oldest movement.
    EXPECT_EQ(valore("SELECT ManRata FROM dati.Mandati WHERE ManMandato = 'TIT'").toInt(), d(2008, 7, 1));
    EXPECT_EQ(valore("SELECT ManAcquistoDat FROM dati.Mandati WHERE ManMandato = 'TIT'").toInt(), d(2007, 3, 1));
    // The saved payment is not the first movement, so neither its 10,000 nor the earlier 3,000 is
    // recorded as the purchase amount.
    EXPECT_TRUE(valore("SELECT ManAcquistoImp FROM dati.Mandati WHERE ManMandato = 'TIT'").isNull());
    // Six-month steps from 01/03/2007 give eight dates; the ninth, 01/03/2011, would lie past the
    // maturity of 01/01/2011. The schedule is rebuilt from scratch, so the coupon dated 1 must not
    // survive.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cedole WHERE CeMandato = 'TIT'"), 8) << "01/03/2007 to 01/09/2010, the old row gone";
    EXPECT_EQ(conta("SELECT MIN(CeData) FROM dati.Cedole WHERE CeMandato = 'TIT'"), d(2007, 3, 1));
}

TEST_F(SalvaMovimentoTest, StoredEuroValuesOfTheAmountAndTheUnitValue)
{
    struct Caso {
        const char* nome;
        QString monetaImporto;
        double importoMon;
        QString monetaIndice;
        double indiceMon, cambio;
        char tipo;
        double importo, indice, cambioScritto;
    };
    // Foreign values are divided by the rate: 1936270 / 1936.27 = 1000 for lire, 1250 / 1.25 =
    // 1000 and 12.5 / 1.25 = 10 for dollars. Pounds have no row in TabCambi and a rate of 0, which
    // is stored as 1 so that nothing is divided by zero. Type 'S' forces the unit value to 1,
    // where 3 / 1.25 would have given 2.4.
    const Caso casi[] = {
        {"euro", "EUR", 1000, "EUR", 10, 1, ' ', 1000, 10, 1},
        {"lire at the fixed rate", "LIT", 1936270, "EUR", 10, 1, ' ', 1000, 10, 1},
        {"dollars at the rate of the date", "USD", 1250, "USD", 12.5, 1.25, ' ', 1000, 10, 1.25},
        {"a currency without a rate stays as it is", "GBP", 700, "GBP", 7, 0, ' ', 700, 7, 1},
        {"a product without units has the unit value 1", "EUR", 500, "USD", 3, 1.25, 'S', 500, 1, 1.25},
        {"blank currencies take the base currency", "", 900, "", 9, 1, ' ', 900, 9, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MovimentoDaSalvare m = versamento();
        // Code 0 asks for a new movement, so a case never overwrites the row of the one before.
        m.codice = 0;
        m.monetaImporto = c.monetaImporto;
        m.importoMon = c.importoMon;
        m.monetaIndice = c.monetaIndice;
        m.indiceMon = c.indiceMon;
        m.cambioIndice = c.cambio;
        m.tipoCategoria = QLatin1Char(c.tipo);
        const EsitoSalvaMovimento r = SalvaMovimento(m);
        ASSERT_TRUE(r.db.ok);
        QSqlQuery q = gDbOperativo.Query(
            "SELECT MovImportoMon, MovImporto, MovIndiceMon, MovIndice, MovIndiceCmb, MovMonetaImp, MovMonetaInd"
            " FROM dati.Movimenti WHERE MovCodice = ?",
            {r.codice});
        ASSERT_TRUE(q.next());
        // The amount in its own currency is stored untouched beside the euro value, so the
        // conversion loses nothing.
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.importoMon);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), c.importo);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.indiceMon);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), c.indice);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), c.cambioScritto);
        // A blank currency is replaced before it is written; the row carries the base currency and
        // not an empty code.
        EXPECT_EQ(q.value(5).toString(), c.monetaImporto.isEmpty() ? "EUR" : c.monetaImporto);
        EXPECT_EQ(q.value(6).toString(), c.monetaIndice.isEmpty() ? "EUR" : c.monetaIndice);
    }
}

TEST_F(SalvaMovimentoTest, TheOriginMarkFollowsExtraAndWhatWasStored)
{
    struct Caso {
        bool extra;
        qint32 codice;       // 0 new, else the stored movement 50
        const char* stored;  // its MovTipo
        const char* atteso;
    };
    // A plain save always ends in a blank mark, even over a stored "I". An extra save gives "I" to
    // a new movement and turns a stored blank into "M", while "I" and "M" stay as they are, so the
    // first origin is not lost.
    const Caso casi[] = {
        {false, 0, "", " "}, {true, 0, "", "I"}, {true, 50, " ", "M"},
        {true, 50, "I", "I"}, {true, 50, "M", "M"}, {false, 50, "I", " "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.stored) + (c.extra ? " extra" : " plain"));
        // Starting again from the single movement 50 makes the outcome fixed for each case: a new
        // movement gets 51 and an update keeps 50.
        esegui("DELETE FROM dati.Movimenti");
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovTipo) VALUES (50, 'TIT', 1, ?)",
               {QString::fromLatin1(c.stored)});
        MovimentoDaSalvare m = versamento();
        m.codice = c.codice;
        m.extra = c.extra;
        const EsitoSalvaMovimento r = SalvaMovimento(m);
        ASSERT_TRUE(r.db.ok);
        EXPECT_EQ(r.nuovo, c.codice == 0);
        EXPECT_EQ(r.codice, c.codice == 0 ? 51 : 50);
        EXPECT_EQ(valore("SELECT MovTipo FROM dati.Movimenti WHERE MovCodice = ?", {r.codice}).toString(), c.atteso);
        // An update must rewrite row 50 in place; a second row would mean it had been inserted
        // again.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), c.codice == 0 ? 2 : 1);
    }
}

TEST_F(SalvaMovimentoTest, AMissingMandateIsAddedWithCodeProductAndModalityOnly)
{
    MovimentoDaSalvare m = versamento();
    m.mandato = "NUOVO";
    m.modalita = "";
    // Client 0 means that no client is shown with the movement, so there is nobody to reopen and
    // client 7 stays closed.
    m.cliente = 0;
    ASSERT_TRUE(SalvaMovimento(m).db.ok);
    QSqlQuery q = gDbOperativo.Query("SELECT ManProdotto, ManPiano, ManTipo, ManAcquistoDat, ManRata FROM dati.Mandati"
                                     " WHERE ManMandato = 'NUOVO'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "BTP");
    // An empty modality is stored as "00".
    EXPECT_EQ(q.value(1).toString(), "00");
    EXPECT_TRUE(q.value(2).isNull());
    // The added mandate has no period terms, so no instalment can be worked out and the purchase
    // fields stay null.
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_TRUE(q.value(4).isNull());
    // Saving a movement does not register a holder, even when it has just created the mandate.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = 'NUOVO'"), 0);
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 7").toString(), "ZZZZZ");
}

TEST_F(SalvaMovimentoTest, AFailureAnywhereInTheSaveLeavesEveryTableAsItWas)
{
    // Movement 5 is there so that the failure can be tried on an update as well as on an insert;
    // its date and amount differ from those being saved, so a change left behind would show in the
    // snapshot.
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovImportoMon, MovTipo) VALUES (5, 'TIT', ?, 1, ' ')",
           {d(2009, 1, 1)});
    const QStringList prima = fotografia();
    // The three faults strike different stages of the save: the mandate's update, the writing of
    // the coupons and the reopening of the client. A failure in a later stage has more to undo.
    const char* trigger[] = {
        "CREATE TRIGGER dati.guasto BEFORE UPDATE ON Mandati BEGIN SELECT RAISE(ABORT, 'guasto'); END",
        "CREATE TRIGGER dati.guasto BEFORE INSERT ON Cedole BEGIN SELECT RAISE(ABORT, 'guasto'); END",
        "CREATE TRIGGER dati.guasto BEFORE UPDATE ON Clienti BEGIN SELECT RAISE(ABORT, 'guasto'); END",
    };
    for (const char* t : trigger) {
        SCOPED_TRACE(t);
        esegui(t);
        for (qint32 codice : {0, 5}) {
            MovimentoDaSalvare m = versamento();
            m.codice = codice;
            const EsitoSalvaMovimento r = SalvaMovimento(m);
            EXPECT_FALSE(r.db.ok);
            // The code comes back as 0 even when the stored movement 5 was being changed, so a
            // caller must not take it as the code of a saved row.
            EXPECT_EQ(r.codice, 0);
            EXPECT_EQ(fotografia(), prima);
        }
        // The triggers share one name, so this one has to go before the next can be created.
        esegui("DROP TRIGGER dati.guasto");
    }
}

TEST_F(SalvaMovimentoTest, TheSameDayCountIncludesTheMovementItselfAndNoOtherMandate)
{
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData) VALUES (1, 'TIT', ?), (2, 'TIT2', ?), (3, 'TIT', ?)",
           {d(2008, 1, 1), d(2008, 1, 1), d(2008, 1, 2)});
    // The count is 1 when the movement is alone on its day, so a caller warning of another one on
    // the same day has to look for more than 1. TIT2's movement of that day is not counted.
    EXPECT_EQ(MovimentiDelGiorno("TIT", d(2008, 1, 1)), 1);
    EXPECT_EQ(MovimentiDelGiorno("TIT", d(2008, 1, 3)), 0);
    EXPECT_EQ(MovimentiDelGiorno("TIT2", d(2008, 1, 1)), 1);
}

TEST_F(SalvaMovimentoTest, TheHolderShownIsTheLowestOfTheExactMandate)
{
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('TIT', 9, 0), ('TIT2', 1, 0)");
    EXPECT_EQ(TitolareMostrato("TIT"), 7) << "client 1 holds TIT2, not TIT";
    // The second argument asks for a given client, who is returned only if he holds the mandate;
    // client 3 holds TIT2 alone, so the next call gives 0.
    EXPECT_EQ(TitolareMostrato("TIT", 9), 9);
    EXPECT_EQ(TitolareMostrato("TIT", 3), 0);
    EXPECT_EQ(TitolareMostrato("ALTRO"), 0);
}

TEST_F(SalvaMovimentoTest, PeriodsMoveByDaysMonthsAndYears)
{
    // Type 1 counts days, 2 months and 3 years. A day that the target month lacks becomes its last
    // day: 31/01/2008 plus a month is 29/02/2008, and 29/02/2008 plus a year is 28/02/2009.
    EXPECT_EQ(AvanzaPeriodo(d(2008, 1, 31), 1, 2), d(2008, 2, 29));
    EXPECT_EQ(AvanzaPeriodo(d(2008, 1, 1), 10, 1), d(2008, 1, 11));
    EXPECT_EQ(AvanzaPeriodo(d(2008, 2, 29), 1, 3), d(2009, 2, 28));
    // An unknown period type gives 0 and not the starting date, which callers can recognise as no
    // valid date.
    EXPECT_EQ(AvanzaPeriodo(d(2008, 1, 1), 1, 0), 0);
}

TEST_F(SalvaMovimentoTest, APeriodThatDoesNotMoveForwardWritesNoSchedule)
{
    // A negative period goes backwards and type 7 is no known unit, so stepping from the purchase
    // towards the maturity would never reach it. The save has to notice this before it builds the
    // schedule.
    for (const char* termini : {"ManPeriodo = -6", "ManTipoPeriodo = 7"}) {
        SCOPED_TRACE(termini);
        esegui("DELETE FROM dati.Movimenti");
        // Puts good terms back first, so that each pass has exactly one wrong term, and clears the
        // purchase date so that the save tries to make a purchase again.
        esegui("UPDATE dati.Mandati SET ManPeriodo = 6, ManTipoPeriodo = 2, ManAcquistoDat = NULL, ManRata = NULL");
        esegui(QStringLiteral("UPDATE dati.Mandati SET %1 WHERE ManMandato = 'TIT'").arg(termini));
        ASSERT_TRUE(SalvaMovimento(versamento()).db.ok);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cedole"), 0);
        // The movement is saved all the same, but the purchase date stays null along with the
        // missing schedule.
        EXPECT_TRUE(valore("SELECT ManAcquistoDat FROM dati.Mandati WHERE ManMandato = 'TIT'").isNull());
    }
}

// ---- Delete ------------------------------------------------------------------------------------

struct EliminaMovimentoTest : SalvaMovimentoTest {
    void SetUp() override
    {
        // The base setup must run first: it loads the mandates and holders that the rows below
        // hang from.
        SalvaMovimentoTest::SetUp();
        // TIT has two movements and TIT2 one, so deleting code 3 empties a mandate at once, while
        // TIT needs two deletions.
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData) VALUES (1, 'TIT', 10), (2, 'TIT', 11),"
               " (3, 'TIT2', 12)");
        esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto) VALUES ('TIT', 10, 4), ('TIT2', 10, 4)");
        esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('TIT', 0, 1), ('TIT2', 0, 1)");
    }
    // The rows of mandate m in the tables that hang from it.
    static QList<int> righe(const QString& m)
    {
        // The order of the counts is movements, mandate, holders, coupons, PAC lines; the lists
        // expected by the tests rely on it. The code is compared whole, so TIT does not pick up
        // rows of TIT2.
        return {conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = ?", {m}),
                conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = ?", {m}),
                conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = ?", {m}),
                conta("SELECT COUNT(*) FROM dati.Cedole WHERE CeMandato = ?", {m}),
                conta("SELECT COUNT(*) FROM dati.MandatiPac WHERE PacMandato = ?", {m})};
    }
};

TEST_F(EliminaMovimentoTest, OnlyTheLastMovementAsksAndYesRemovesTheMandateWithAllItHolds)
{
    EsitoEliminaMovimento r = EliminaMovimento(1);
    ASSERT_TRUE(r.db.ok);
    EXPECT_TRUE(r.eliminato);
    EXPECT_EQ(risposte.quanti(), 0) << "TIT still has movement 2";
    EXPECT_EQ(righe("TIT"), (QList<int>{1, 1, 1, 1, 1}));

    // The answer has to be queued before the call, because the question is put while
    // EliminaMovimento is running.
    risposte.poi(MbRisposta::Yes, "NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  TIT");
    r = EliminaMovimento(2);
    ASSERT_TRUE(r.db.ok);
    EXPECT_TRUE(r.mandatoEliminato);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ELIMINAZIONE"));
    // The answer is also left in the global gRisposta, where code that runs afterwards can read
    // it.
    EXPECT_EQ(gRisposta, int(MbRisposta::Yes));
    EXPECT_EQ(righe("TIT"), (QList<int>{0, 0, 0, 0, 0})) << "coupons and PAC lines go with the mandate";
    EXPECT_EQ(righe("TIT2"), (QList<int>{1, 1, 1, 1, 1}));
}

TEST_F(EliminaMovimentoTest, NoKeepsTheEmptyMandate)
{
    risposte.poi(MbRisposta::No, "CANCELLO ANCHE IL MANDATO  TIT2");
    const EsitoEliminaMovimento r = EliminaMovimento(3);
    ASSERT_TRUE(r.db.ok);
    EXPECT_TRUE(r.eliminato);
    EXPECT_FALSE(r.mandatoEliminato);
    // Only the movement count drops to 0; coupons, holders and PAC lines stay with the mandate
    // that was kept.
    EXPECT_EQ(righe("TIT2"), (QList<int>{0, 1, 1, 1, 1}));
}

TEST_F(EliminaMovimentoTest, NoCodeOrAnUnknownOneDeletesNothingAndAsksNothing)
{
    const QStringList prima = fotografia();
    // None of these codes counts as a database error: db.ok stays true, and only eliminato tells
    // the caller that nothing was removed.
    for (qint32 codice : {0, -1, 99}) {
        const EsitoEliminaMovimento r = EliminaMovimento(codice);
        EXPECT_TRUE(r.db.ok);
        EXPECT_FALSE(r.eliminato);
        EXPECT_EQ(fotografia(), prima);
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EliminaMovimentoTest, AFailureRemovingTheMandateKeepsTheMovementToo)
{
    const QStringList prima = fotografia();
    // The fault is reached only after the answer Yes, when the mandate's PAC lines are being
    // removed.
    esegui("CREATE TRIGGER dati.guasto BEFORE DELETE ON MandatiPac BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    risposte.poi(MbRisposta::Yes);
    const EsitoEliminaMovimento r = EliminaMovimento(3);
    EXPECT_FALSE(r.db.ok);
    // Movement and mandate go in one unit of work, so the flag must be false here although the
    // movement's own delete had met no fault.
    EXPECT_FALSE(r.eliminato);
    EXPECT_EQ(fotografia(), prima);
}

// ---- Movements between two visits --------------------------------------------------------------

TEST_F(SalvaMovimentoTest, MovCliIndTakesBothVisitDaysOwnAndPairedMandatesOnce)
{
    // Client 7 holds TIT; TIT2 is held by 3, whose position is paired to 7, and by 7 itself.
    esegui("UPDATE dati.Cointestatari SET CoIntestato = 7 WHERE CoMandato = 'TIT2'");
    // TIT2 now reaches client 7 in two ways, through the pairing and as holder, while ALTRO
    // belongs to client 3 without any pairing.
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('TIT2', 7, 0), ('ALTRO', 3, 0)");
    esegui("INSERT INTO dati.Mandati (ManMandato) VALUES ('ALTRO')");
    // Between days 100 and 200 movement 2 lies on the first day, 4 on the last and 3 inside; 1 and
    // 5 miss by one day. Movement 6 is on a mandate that client 7 has no part in, and 7 is on one
    // without holders.
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData) VALUES (1, 'TIT', 99), (2, 'TIT', 100),"
           " (3, 'TIT', 150), (4, 'TIT2', 200), (5, 'TIT2', 201), (6, 'ALTRO', 150), (7, 'SENZA', 150)");
    // A row left from an earlier list, which the refill has to remove.
    esegui("INSERT INTO main.MovCliInd (MovCodice) VALUES (77)");
    ASSERT_TRUE(RiempiMovCliInd(7, 100, 200).ok);
    QList<int> codici;
    QSqlQuery q = gDbLavoro.Query("SELECT MovCodice FROM main.MovCliInd ORDER BY MovCodice");
    while (q.next()) codici << q.value(0).toInt();
    // Movement 4 appears once although TIT2 is matched by two holder rows.
    EXPECT_EQ(codici, (QList<int>{2, 3, 4}));

    // The wider range would bring in movements 1 to 5, and the trigger stops the refill at 4, when
    // the old list may already have been cleared and other rows written.
    esegui("CREATE TRIGGER main.guasto BEFORE INSERT ON MovCliInd WHEN NEW.MovCodice = 4 BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    EXPECT_FALSE(RiempiMovCliInd(7, 0, 1000).ok);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliInd").toInt(), 3) << "the last list stays whole";
}

} // namespace
