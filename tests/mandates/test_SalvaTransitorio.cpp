// The writes of the working-set entry, without windows: the type letters of simulated and real
// saves, which real saves reach the working set, the client reopened, the same-day question, the
// real delete as one transaction with the mandate left empty, and the working table accepted
// only when it is one of the program's.
#include "MovimentiProva.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "mandates/Mandati.h"
#include "mandates/SalvaTransitorio.h"
#include "mandates/Transitorio.h"
#include "platform/Messaggi.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace provamov;

namespace {

QString tipoLavoro(qint32 codice)
{
    return lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = ?", {codice}).toString();
}

// Client 7 (closed) holds "M1" (product P1) with real movements 5 and 12 (the highest code);
// the working table "MovCliente" holds the copy of 5 (type " "), of 12 (type "I"), an opening
// balance 9,000,001 ("S") and a simulated 9,000,002 ("X"). The period ends 30/06/2020.
struct SalvaTransitorioTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // These initialisers run while the fixture is built, before SetUp overwrites the globals, so
    // they hold the values that TearDown puts back.
    QString tabellaPrima = gTabTransitorio, vitarivPrima = gProdottiVitariv, retePrima = gProdottiRete;
    QString euroPrima = gCodEuro, basePrima = gValutaBase;
    int dataAPrima = gDataA;

    void SetUp() override
    {
        gCodEuro = "EUR";
        gValutaBase = "EUR";
        gTabTransitorio = "MovCliente";
        gDataA = d(2020, 6, 30);
        // P1 starts on neither list, so the period end alone decides whether a real save reaches
        // the working set; the tests about listed products set the lists themselves.
        gProdottiVitariv.clear();
        gProdottiRete.clear();
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (7, 'ROSSI', 'ZZZZZ')");
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M1', 'P1', '01')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 7, 0)");
        // 12 stays the highest real code, so the first real movement a test adds gets 13.
        for (const auto& [codice, tipo] : {std::pair{5, " "}, {12, "I"}})
            esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
                   " MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto,"
                   " MovIndice, MovTipo) VALUES (?, 'M1', 'VER', ?, 100, 'EUR', 1000, 0, 0, 'EUR', 10, 1, 1000, 10, ?)",
                   {codice, d(2020, 3, 15), tipo});
        // 5 and 12 repeat real codes, as copies do, while the two codes above 9,000,000 exist in
        // this table alone; the next simulated movement therefore gets 9,000,003.
        for (const auto& [codice, tipo] : {std::pair{5, " "}, {12, "I"}, {9000001, "S"}, {9000002, "X"}})
            ASSERT_TRUE(gDbLavoro
                            .Execute("INSERT INTO main.MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote,"
                                     " MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto,"
                                     " MovIndice, MovTipo) VALUES (?, 'M1', 'VER', ?, 100, 'EUR', 1000, 'EUR', 10, 1,"
                                     " 1000, 10, ?)",
                                     {codice, d(2020, 3, 15), tipo})
                            .ok);
    }
    // GoogleTest runs this after a failed assertion in the test body as well, so the globals,
    // which outlive the fixture, do not leak into the next test.
    void TearDown() override
    {
        gTabTransitorio = tabellaPrima;
        gProdottiVitariv = vitarivPrima;
        gProdottiRete = retePrima;
        gCodEuro = euroPrima;
        gValutaBase = basePrima;
        gDataA = dataAPrima;
    }
    // A payment of 500.00 at 10 for 50 units on M1.
    static MovimentoDaSalvare movimento(qint32 codice, int data)
    {
        // The stored rows carry an amount of 1000, so reading 500 after a save proves that the row
        // was rewritten. Code 0 asks for a new movement; another code names the one shown in the
        // working set.
        MovimentoDaSalvare m;
        m.codice = codice;
        m.mandato = "M1";
        m.prodotto = "P1";
        m.causale = "VER";
        m.data = data;
        m.quote = 50;
        m.monetaImporto = "EUR";
        m.importoMon = 500;
        m.monetaIndice = "";
        m.indiceMon = 10;
        m.cliente = 7;
        return m;
    }
};

TEST_F(SalvaTransitorioTest, TheTypeLettersOfEveryWrite)
{
    // copiaReale is true when the working row mirrors a real save, nuova when the movement did not
    // exist before, and precedente is the letter the row had.
    struct Caso {
        bool copiaReale, nuova;
        const char* precedente;
        const char* atteso;
    };
    const Caso casi[] = {
        {false, true, "", "X"},  {false, false, "X", "X"}, {false, false, "S", "S"}, {false, false, " ", "V"},
        {false, false, "I", "V"}, {false, false, "M", "V"}, {true, true, "", "I"},   {true, false, "X", "I"},
        {true, false, " ", "M"},  {true, false, "S", "M"},  {true, false, "I", "M"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(TipoInTransitorio(c.copiaReale, c.nuova, c.precedente), c.atteso)
            << c.copiaReale << c.nuova << " '" << c.precedente << "'";
    EXPECT_EQ(TipoRealeDaTransitorio(true, " "), "I");
    EXPECT_EQ(TipoRealeDaTransitorio(false, "I"), "I");
    EXPECT_EQ(TipoRealeDaTransitorio(false, " "), "M");
    EXPECT_EQ(TipoRealeDaTransitorio(false, "X"), "M");
}

TEST_F(SalvaTransitorioTest, SimulatedSavesTouchOnlyTheWorkingTable)
{
    const QStringList reali = righe({"Movimenti", "Mandati", "Clienti"});
    struct Caso {
        qint32 codice;
        const char* atteso;
        bool nuovo;
    };
    // A new movement, a copied real one, an opening balance, a simulated one.
    for (const Caso& c : {Caso{0, "X", true}, {5, "V", false}, {9000001, "S", false}, {9000002, "X", false}}) {
        // The new movement comes first and takes 9000003; the later rounds update rows that exist,
        // so their codes stay.
        const EsitoSalvaTransitorio r = SalvaInTransitorio(movimento(c.codice, d(2020, 4, 1)));
        ASSERT_TRUE(r.db.ok) << r.db.errore.toStdString();
        EXPECT_EQ(r.nuovo, c.nuovo) << c.codice;
        if (c.nuovo) EXPECT_EQ(r.codice, 9000003);
        else EXPECT_EQ(r.codice, c.codice);
        EXPECT_EQ(tipoLavoro(r.codice), c.atteso) << c.codice;
        EXPECT_EQ(lavoro("SELECT MovImportoMon FROM main.MovCliente WHERE MovCodice = ?", {r.codice}).toDouble(), 500);
        // A blank index currency is stored as the euro, the index rate 0 as 1.
        EXPECT_EQ(lavoro("SELECT MovMonetaInd FROM main.MovCliente WHERE MovCodice = ?", {r.codice}).toString(), "EUR");
        EXPECT_EQ(lavoro("SELECT MovIndiceCmb FROM main.MovCliente WHERE MovCodice = ?", {r.codice}).toDouble(), 1);
    }
    EXPECT_EQ(righe({"Movimenti", "Mandati", "Clienti"}), reali);
}

TEST_F(SalvaTransitorioTest, ANewSimulatedMovementOfAnEmptyWorkingTableStartsAt9000001)
{
    // Movimenti still holds 5 and 12, so a start at 9000001 shows that simulated numbering looks
    // at the working table and not at the real codes.
    ASSERT_TRUE(gDbLavoro.Execute("DELETE FROM main.MovCliente").ok);
    const EsitoSalvaTransitorio r = SalvaInTransitorio(movimento(0, d(2020, 4, 1)));
    ASSERT_TRUE(r.db.ok);
    EXPECT_EQ(r.codice, 9000001);
    EXPECT_EQ(tipoLavoro(9000001), "X");
}

TEST_F(SalvaTransitorioTest, WhichRealSavesReachTheWorkingSet)
{
    struct Caso {
        const char* nome;
        // 0 stands for no period end; a date alone then admits nothing, as the unlisted case
        // shows.
        int dataA;
        int data;
        const char* vitariv;
        const char* rete;
        bool inTransitorio;
    };
    // Lists are made of entries closed by a bar, and an entry must match whole: P10| contains P1
    // and XP1| contains P1|, yet neither lets the movement through.
    const Caso casi[] = {
        {"within the period", d(2020, 6, 30), d(2020, 6, 30), "", "", true},
        {"after the period", d(2020, 6, 30), d(2020, 7, 1), "", "", false},
        {"after, product of another list only", d(2020, 6, 30), d(2020, 7, 1), "P10|", "XP1|", false},
        {"after, product in vitariv", d(2020, 6, 30), d(2020, 7, 1), "A|P1|", "", true},
        {"no period end, unlisted", 0, d(2020, 4, 1), "", "", false},
        {"no period end, in rete", 0, d(2020, 4, 1), "", "P1|", true},
        {"no period end, in vitariv", 0, d(2020, 4, 1), "P1|", "", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Removes what the previous round added, so that 12 is again the highest real code and
        // each round expects 13.
        ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.Movimenti WHERE MovCodice > 12").ok);
        ASSERT_TRUE(gDbLavoro.Execute("DELETE FROM main.MovCliente WHERE MovCodice = 13").ok);
        gDataA = c.dataA;
        gProdottiVitariv = c.vitariv;
        gProdottiRete = c.rete;
        const QStringList lavoroPrima = righeLavoro();
        // Answering yes keeps the same-day question from cancelling a case whose product is in
        // vitariv.
        const EsitoSalvaRealeTransitorio r = SalvaRealeDaTransitorio(movimento(0, c.data), " ", [] { return true; });
        ASSERT_TRUE(r.db.ok) << r.db.errore.toStdString();
        EXPECT_TRUE(r.nuovo);
        EXPECT_EQ(r.codice, 13);
        EXPECT_EQ(valore("SELECT MovTipo FROM dati.Movimenti WHERE MovCodice = 13").toString(), "I");
        EXPECT_EQ(r.inTransitorio, c.inTransitorio);
        if (c.inTransitorio) {
            EXPECT_EQ(tipoLavoro(13), "I");
            EXPECT_EQ(righeLavoro().size(), lavoroPrima.size() + 1);
        } else {
            EXPECT_EQ(righeLavoro(), lavoroPrima);
        }
    }
}

TEST_F(SalvaTransitorioTest, ARealSaveOfACopiedMovementKeepsItsCodeAndMarksIt)
{
    // 12 is "I" in the working set: it stays "I" in Movimenti; 5 (blank) becomes "M".
    for (const auto& [codice, mostrato, reale] : {std::tuple{12, "I", "I"}, {5, " ", "M"}}) {
        const EsitoSalvaRealeTransitorio r = SalvaRealeDaTransitorio(movimento(codice, d(2020, 4, 1)), mostrato, {});
        ASSERT_TRUE(r.db.ok);
        EXPECT_FALSE(r.nuovo);
        EXPECT_EQ(r.codice, codice);
        EXPECT_EQ(valore("SELECT MovTipo FROM dati.Movimenti WHERE MovCodice = ?", {codice}).toString(), reale);
        EXPECT_EQ(valore("SELECT MovImportoMon FROM dati.Movimenti WHERE MovCodice = ?", {codice}).toDouble(), 500);
        // The working row says M even for 12, whose real row keeps I.
        EXPECT_EQ(tipoLavoro(codice), "M");
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 2);
}

TEST_F(SalvaTransitorioTest, ASimulatedMovementMadeRealAddsARealRowAndLeavesTheWorkingSetAlone)
{
    // 01/04/2020 lies inside the period, where a new movement of code 0 would be copied; for a row
    // shown as X the working table must stay as it is, and the X row is not replaced by the real
    // one.
    const QStringList lavoroPrima = righeLavoro();
    const EsitoSalvaRealeTransitorio r = SalvaRealeDaTransitorio(movimento(9000002, d(2020, 4, 1)), "X", {});
    ASSERT_TRUE(r.db.ok);
    EXPECT_TRUE(r.nuovo);
    EXPECT_EQ(r.codice, 13);
    EXPECT_FALSE(r.inTransitorio);
    EXPECT_EQ(valore("SELECT MovTipo FROM dati.Movimenti WHERE MovCodice = 13").toString(), "I");
    EXPECT_EQ(righeLavoro(), lavoroPrima);
}

TEST_F(SalvaTransitorioTest, ARealSaveReopensAClosedClient)
{
    ASSERT_TRUE(SalvaRealeDaTransitorio(movimento(0, d(2020, 4, 1)), " ", {}).db.ok);
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 7").toString(), "");
}

TEST_F(SalvaTransitorioTest, ASecondMovementOnTheSameDayOfAVitarivProductNeedsConfirmation)
{
    gProdottiVitariv = "P1|";
    // Clienti is part of the snapshot because a refused save must not reopen the closed client
    // either.
    const QStringList prima = righe({"Movimenti", "Clienti"});
    const QStringList lavoroPrima = righeLavoro();
    int chieste = 0;
    const EsitoSalvaRealeTransitorio no = SalvaRealeDaTransitorio(movimento(0, d(2020, 3, 15)), " ", [&] {
        ++chieste;
        return false;
    });
    // A refusal is no database error: db.ok stays true and annullato tells the caller that nothing
    // was written.
    EXPECT_TRUE(no.db.ok);
    EXPECT_TRUE(no.annullato);
    EXPECT_EQ(chieste, 1);
    EXPECT_EQ(righe({"Movimenti", "Clienti"}), prima);
    EXPECT_EQ(righeLavoro(), lavoroPrima);

    // Same movement, answered with yes. It gets 13, so the refused attempt used up no code.
    const EsitoSalvaRealeTransitorio si = SalvaRealeDaTransitorio(movimento(0, d(2020, 3, 15)), " ", [&] {
        ++chieste;
        return true;
    });
    ASSERT_TRUE(si.db.ok);
    EXPECT_EQ(si.codice, 13);
    EXPECT_EQ(chieste, 2);
    // Another day asks nothing.
    ASSERT_TRUE(SalvaRealeDaTransitorio(movimento(0, d(2020, 3, 16)), " ", [&] {
                    ++chieste;
                    return false;
                }).db.ok);
    EXPECT_EQ(chieste, 2);
}

namespace {
// A save of another copy of the program, on a connection of its own that does not wait for a
// lock: true when it went through.
bool altraCopiaSalva(qint32 cliente)
{
    bool ok = false;
    {
        // Database and query live in this block because Qt wants them destroyed before
        // removeDatabase() drops the connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "altra_copia");
        db.setDatabaseName(gNomeDbOperativo);
        // Qt's SQLite driver otherwise waits some seconds for a lock; with 0 an open write
        // transaction of the program makes the insert fail at once, which is what the test looks
        // for.
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, 'ALTRA COPIA')");
            q.addBindValue(cliente);
            ok = q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("altra_copia");
    return ok;
}
} // namespace

// A question waits for the advisor with no transaction open: meanwhile another copy of the
// program saves at once, and the answer is then carried out.
TEST_F(SalvaTransitorioTest, WhileAQuestionWaitsForTheAnswerAnotherCopySavesAtOnce)
{
    gProdottiVitariv = "P1|";
    // -1 is no transaction level, so a callback that was not run cannot pass for level 0.
    int livello = -1;
    bool salvato = false;
    const EsitoSalvaRealeTransitorio si = SalvaRealeDaTransitorio(movimento(0, d(2020, 3, 15)), " ", [&] {
        livello = Workspace::predefinito().livelloTransazione();
        // The insert runs on a second connection, so it needs the write lock on the file; it goes
        // through only if the pending save holds none.
        salvato = altraCopiaSalva(100);
        return true;
    });
    ASSERT_TRUE(si.db.ok);
    EXPECT_EQ(livello, 0);
    EXPECT_TRUE(salvato);
    EXPECT_EQ(si.codice, 13);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovCodice = 13 AND MovData = ?", {d(2020, 3, 15)}), 1);

    // The last movement of a mandate: the question about the mandate left empty.
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M9', 'P1', '01')");
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData) VALUES (20, 'M9', 1)");
    livello = -1;
    salvato = false;
    // The handler refers to local variables and therefore has to be replaced by the previous one
    // before the test returns; that is done ahead of the first assertion that could leave early.
    const MbGestore prima = ImpostaGestoreMessaggi([&](const MbRichiesta&) {
        livello = Workspace::predefinito().livelloTransazione();
        salvato = altraCopiaSalva(101);
        return MbRisposta::Yes;
    });
    const EsitoEliminaMovimento r = EliminaRealeDaTransitorio(20);
    ImpostaGestoreMessaggi(prima);
    ASSERT_TRUE(r.db.ok);
    EXPECT_EQ(livello, 0);
    EXPECT_TRUE(salvato);
    EXPECT_TRUE(r.eliminato);
    EXPECT_TRUE(r.mandatoEliminato);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'M9'"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice IN (100, 101)"), 2);
}

TEST_F(SalvaTransitorioTest, TheSimulatedDeleteTakesOnlyTheWorkingRow)
{
    const QStringList reali = righe({"Movimenti", "Mandati", "Cointestatari"});
    ASSERT_TRUE(EliminaDaTransitorio(5).ok);
    EXPECT_TRUE(lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = 5").isNull());
    EXPECT_EQ(righe({"Movimenti", "Mandati", "Cointestatari"}), reali);
}

TEST_F(SalvaTransitorioTest, TheRealDeleteOfTheLastMovementAsksAboutTheMandate)
{
    ASSERT_TRUE(gDbOperativo.Execute("DELETE FROM dati.Movimenti WHERE MovCodice = 12").ok);
    for (const MbRisposta risposta : {MbRisposta::No, MbRisposta::Yes}) {
        SCOPED_TRACE(int(risposta));
        risposte.poi(risposta, "NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  M1");
        const EsitoEliminaMovimento r = EliminaRealeDaTransitorio(5);
        ASSERT_TRUE(r.db.ok);
        EXPECT_TRUE(r.eliminato);
        EXPECT_EQ(r.mandatoEliminato, risposta == MbRisposta::Yes);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovCodice = 5"), 0);
        EXPECT_TRUE(lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = 5").isNull());
        // Mandate and holder rows share one fate: kept together after no, gone together after yes.
        // The movement itself goes in both rounds.
        const int attesi = risposta == MbRisposta::Yes ? 0 : 1;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'M1'"), attesi);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = 'M1'"), attesi);
        if (risposta == MbRisposta::No) {
            // Put the movement back for the second round.
            esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData) VALUES (5, 'M1', 1)");
            ASSERT_TRUE(gDbLavoro.Execute("INSERT INTO main.MovCliente (MovCodice, MovMandato) VALUES (5, 'M1')").ok);
        }
    }
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(SalvaTransitorioTest, TheRealDeleteOfASimulatedMovementTakesOnlyTheWorkingRow)
{
    // A real movement with the same code is planted on another mandate. It must survive: the
    // delete of a simulated row may not take its namesake in Movimenti.
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData) VALUES (9000002, 'ALTRO', 1)");
    const QStringList reali = righe({"Movimenti", "Mandati", "Cointestatari"});
    const EsitoEliminaMovimento r = EliminaRealeDaTransitorio(9000002);
    ASSERT_TRUE(r.db.ok);
    // eliminato speaks of the real movement, so it stays false although the working row is gone
    // and db.ok is true.
    EXPECT_FALSE(r.eliminato);
    EXPECT_TRUE(lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = 9000002").isNull());
    EXPECT_EQ(righe({"Movimenti", "Mandati", "Cointestatari"}), reali);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(SalvaTransitorioTest, AFailureOnTheWorkingRowKeepsTheRealMovementToo)
{
    // The trigger makes the delete of the working row fail. Both deletes belong to one
    // transaction, so the real row must still be there, in whichever order they run.
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TRIGGER main.guasto BEFORE DELETE ON MovCliente BEGIN"
                                  " SELECT RAISE(ABORT, 'guasto'); END")
                    .ok);
    const QStringList reali = righe({"Movimenti", "Mandati", "Cointestatari"});
    const QStringList lavoroPrima = righeLavoro();
    const EsitoEliminaMovimento r = EliminaRealeDaTransitorio(5);
    EXPECT_FALSE(r.db.ok);
    EXPECT_FALSE(r.eliminato);
    EXPECT_EQ(righe({"Movimenti", "Mandati", "Cointestatari"}), reali);
    EXPECT_EQ(righeLavoro(), lavoroPrima);
}

TEST_F(SalvaTransitorioTest, OnlyTheProgramsWorkingTablesAreWritten)
{
    const QStringList reali = righe({"Movimenti", "Mandati", "Clienti"});
    // In turn a real table, a real table with its schema, a valid name followed by a second
    // statement, and no name at all.
    for (const char* nome : {"Clienti", "dati.Movimenti", "MovCliente; DROP TABLE MovCliente", ""}) {
        SCOPED_TRACE(nome);
        gTabTransitorio = nome;
        EXPECT_FALSE(SalvaInTransitorio(movimento(0, d(2020, 4, 1))).db.ok);
        EXPECT_FALSE(EliminaDaTransitorio(5).ok);
        // The real movement 5 exists, and it stays too: a bad working table stops the whole real
        // delete.
        EXPECT_FALSE(EliminaRealeDaTransitorio(5).db.ok);
    }
    EXPECT_EQ(righe({"Movimenti", "Mandati", "Clienti"}), reali);
    gTabTransitorio = "movcliente";  // the program's own spelling is found whatever the case
    EXPECT_TRUE(SalvaInTransitorio(movimento(0, d(2020, 4, 1))).db.ok);
}

} // namespace
