// The working-set entry screen driven with keys and clicks: the captions and locked boxes of a
// copied movement and of a new one, the mandate pick list, the checks, the units recomputed,
// a product without units, and the five buttons with what they write (a typed code never
// reaches another movement, the last real movement offers the mandate, a failure in the real
// delete keeps both rows).
#include "MovimentiProva.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/Transitorio.h"
#include "mandates/ui/AggMovCl.h"
#include "market/ProdottoCorrente.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace provamov;

namespace {

// Today is 15/06/2020, the period ends 30/06/2020. Client 9 (VERDI, closed) holds "MA1"
// (product P1, index 10 from 2020) and "MA2" (P2, index 20); client 7 holds "MB". Real
// movement 5 of MA1 is copied into the working table "MovCliente" (type " "), 9,000,001 is an
// opening balance there; movement 12 of MB is the only one of its mandate.
struct AggMovClTest : ::testing::Test {
    // Members are built in this order before SetUp and destroyed in reverse after TearDown, so the
    // data and the scripted answers are still alive while TearDown runs.
    DatiDiProva dati;
    RispostaScriptata risposte;
    // These two globals are saved at construction because SetUp overwrites them; read later, they
    // would hold this test's values and TearDown would pass those on.
    QString tabellaPrima = gTabTransitorio;
    int dataAPrima = gDataA;

    void SetUp() override
    {
        InstallaGestoreTasti();
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        ImpostaOggi(QDate(2020, 6, 15));
        gCodEuro = "EUR";
        gValutaBase = "EUR";
        gFormatoNumeri = "#,###,###,##0.00";
        gProdottiVitariv.clear();
        gProdottiRete.clear();
        // The screen finds its working table through this name while it is being built, so it must
        // be set before apri.
        gTabTransitorio = "MovCliente";
        gDataA = d(2020, 6, 30);
        PulisciCliente();
        // Starts false, so a test that finds it true knows the screen set it.
        gDatiVariati = false;
        // VERDI carries the category of a closed client: a real save is expected to blank it, a
        // simulated one to leave it alone.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (9, 'VERDI', 'ZZZZZ'), (7, 'ROSSI', '')");
        // Type S of category CC is what makes PS a product without units; it gets no index rows
        // below.
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZ', 'A'), ('CC', 'S')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta) VALUES ('P1', 'FONDO UNO', 'AZ', 'EUR'),"
               " ('P2', 'FONDO DUE', 'AZ', 'EUR'), ('PS', 'CONTO', 'CC', 'EUR')");
        esegui("INSERT INTO dati.TabCausali (Codice, Descrizione, Segno) VALUES ('VER', 'VERSAMENTO', '+')");
        esegui("INSERT INTO dati.TabModalita (Codice, Descrizione) VALUES ('01', 'UNICA')");
        // A look-up takes the last row not later than the movement date: for P1, 16/03/2020 gives
        // 10 and 03/06/2020 gives 12. Naming std::tuple on the first item lets the braced ones
        // after it take the same type.
        for (const auto& [p, data, v] : {std::tuple{"P1", d(2020, 1, 1), 10.0}, {"P1", d(2020, 6, 1), 12.0},
                                          {"P2", d(2020, 1, 1), 20.0}})
            ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                          " VALUES (?, ?, ?, 'EUR', ?)",
                                          {p, data, v, v})
                            .ok);
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('MA1', 'P1', '01'), ('MA2', 'P2', '01'),"
               " ('MB', 'P1', '01')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('MA1', 9, 0), ('MA2', 9, 0),"
               " ('MB', 7, 0)");
        // Both movements are 1,000 at index 10, so 100 units. Code 12 is the highest real one,
        // which makes 13 the code of the next real movement.
        for (const auto& [codice, mandato] : {std::pair{5, "MA1"}, {12, "MB"}})
            esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp,"
                   " MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto,"
                   " MovIndice, MovTipo) VALUES (?, ?, 'VER', ?, 100, 'EUR', 1000, 0, 0, 'EUR', 10, 1, 1000, 10, ' ')",
                   {codice, mandato, d(2020, 3, 16)});
        // Codes 5 and 12 stand in both databases, so a real delete has two rows to remove. 9000001
        // is in the working table only and is the highest there, so the next simulated movement
        // becomes 9000002.
        for (const auto& [codice, mandato, tipo] : {std::tuple{5, "MA1", " "}, {12, "MB", " "}, {9000001, "MA1", "S"}})
            ASSERT_TRUE(gDbLavoro
                            .Execute("INSERT INTO main.MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote,"
                                     " MovMonetaImp, MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon,"
                                     " MovIndiceCmb, MovImporto, MovIndice, MovTipo)"
                                     " VALUES (?, ?, 'VER', ?, 100, 'EUR', 1000, 0, 0, 'EUR', 10, 1, 1000, 10, ?)",
                                     {codice, mandato, d(2020, 3, 16), tipo})
                            .ok);
    }
    void TearDown() override
    {
        ImpostaOggi(QDate());
        gTabTransitorio = tabellaPrima;
        gDataA = dataAPrima;
        PulisciCliente();
        // The screen hands results back in these globals, such as the code of the row just saved,
        // so they are emptied before another test opens one.
        gCodMovimento = 0;
        gCodMandato.clear();
        gCodProdotto.clear();
        gPianoMandato.clear();
    }
    // Opened as the movement list opens it, on its mandate.
    static std::unique_ptr<AggMovCl> apri(qint32 codice, const char* mandato = "MA1", qint32 cliente = 9,
                                          const char* prodotto = "P1")
    {
        // The screen reads its movement from the globals, not from arguments, so they must be set
        // before the constructor runs. Code 0 opens a new movement, another code the change of
        // that working row.
        gCodMovimento = codice;
        gCodMandato = mandato;
        gCodCliente = cliente;
        gCodProdotto = prodotto;
        gPianoMandato = "01";
        auto s = std::make_unique<AggMovCl>();
        // The checks on isVisible and focusWidget need a shown, active window; in one merely
        // built, isVisible is false for every child.
        MostraEAttiva(s.get(), 2);
        return s;
    }
    static void data(AggMovCl& s, int giorno)
    {
        const TestiData t = TestiDaData(giorno);
        for (const auto& [n, testo] : {std::pair{7, t.giorno}, {8, t.mese}, {9, t.anno}}) Scrivi(s.txt(n), testo, 3);
    }
    // A payment of 500 on 01/04/2020 typed into a new movement.
    static void compila(AggMovCl& s)
    {
        // The date goes in before the amount, so that leaving box 11 finds the index of
        // 01/04/2020, which is 10: 500 / 10 gives 50 units.
        Scrivi(s.txt(5), "VER", 3);
        data(s, d(2020, 4, 1));
        Scrivi(s.txt(11), "500");
        Lascia(s.txt(11), 3);
    }
};

TEST_F(AggMovClTest, ACopiedMovementIsShownForChangeWithItsTypeAndLockedKeys)
{
    auto s = apri(9000001);
    EXPECT_EQ(s->windowTitle(), "MOVIMENTI SIMULATI - VARIAZIONE");
    EXPECT_EQ(s->ltipo()->text(), "S");
    EXPECT_TRUE(s->ltipo()->isVisible());
    const QList<QPair<int, QString>> attesi{{1, "9000001"}, {2, "MA1"}, {3, "VERDI"}, {4, "P1"}, {5, "VER"}, {6, "01"},
                                            {7, "16"},      {8, "03"},  {9, "2020"},  {10, "EUR"}, {11, "1.000"}};
    for (const auto& [n, t] : attesi) EXPECT_EQ(s->txt(n)->text(), t) << "box " << n;
    // A change may not move the row to another code or mandate, so these are locked; the date
    // stays open, as the tests that retype it on movement 5 show.
    for (int n : {1, 2, 3, 4, 6}) EXPECT_FALSE(s->txt(n)->isEnabled()) << "box " << n;
    // The comma is the decimal sign: this is one hundred units to three decimals, while the 1.000
    // of box 11 is one thousand.
    EXPECT_EQ(s->numQuote()->text(), "100,000");
    EXPECT_EQ(s->findChild<QLabel*>("LbCcli")->text(), "9");
    EXPECT_EQ(s->findChild<QLabel*>("lbCmb")->text(), "( 1 )");
    // A blank type hides the letter.
    auto r = apri(5);
    EXPECT_FALSE(r->ltipo()->isVisible());
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AggMovClTest, NuovoOpensAnEmptyMovementWithTheProductsCurrencies)
{
    auto s = apri(0);
    EXPECT_EQ(s->windowTitle(), "MOVIMENTI SIMULATI - INSERIMENTO");
    // The code stays 0 until a save assigns one.
    EXPECT_EQ(s->txt(1)->text(), "0");
    EXPECT_TRUE(s->txt(1)->isEnabled());
    EXPECT_TRUE(s->txt(2)->isEnabled());
    for (int n : {3, 4, 6}) EXPECT_FALSE(s->txt(n)->isEnabled()) << "box " << n;
    for (int n : {7, 8, 9}) EXPECT_TRUE(s->txt(n)->text().isEmpty()) << "box " << n;
    EXPECT_EQ(s->txt(10)->text(), "EUR");
    EXPECT_EQ(s->txt(14)->text(), "EUR");
    EXPECT_EQ(s->findChild<QLineEdit*>("MerDes")->text(), "FONDO UNO");
    for (const char* p : {"PanReali", "PanSimulati"}) EXPECT_TRUE(s->findChild<QWidget*>(p)->isVisible()) << p;
}

TEST_F(AggMovClTest, TheMandatePickListShowsBothMandatesOfTheClientAndTakesTheSecond)
{
    auto s = apri(0, "", 9, "");
    // The prefix matches MA1 and MA2 but not MB. With two rows listed, taking the second shows
    // that the chosen row counts, not just the first.
    Scrivi(s->txt(2), "MA");
    Lascia(s->txt(2), 3);
    ASSERT_TRUE(s->lista()->isVisible());
    ASSERT_EQ(s->lista()->count(), 2);
    EXPECT_TRUE(s->lista()->item(0)->text().startsWith("MA1"));
    EXPECT_TRUE(s->lista()->item(1)->text().contains("VERDI"));
    // After the mandate column and one separator comes the client code, right-aligned in six
    // characters.
    EXPECT_EQ(s->lista()->item(1)->text().mid(gLungMaxMandato + 1, 6), "     9");
    QListWidgetItem* seconda = s->lista()->item(1);
    // visualItemRect answers in viewport coordinates, so the clicks must go to the viewport and
    // not to the list itself.
    const QRect r = s->lista()->visualItemRect(seconda);
    QTest::mouseClick(s->lista()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(s->lista()->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(s->lista()->isVisible());
    EXPECT_EQ(s->txt(2)->text(), "MA2");
    EXPECT_EQ(s->txt(4)->text(), "P2");
    EXPECT_EQ(s->findChild<QLineEdit*>("MerDes")->text(), "FONDO DUE");
    EXPECT_EQ(gCodMandato.trimmed(), "MA2");
    EXPECT_EQ(gCodCliente, 9);
    EXPECT_EQ(risposte.quanti(), 0);

    EXPECT_EQ(QApplication::focusWidget(), s->txt(5)) << "on to the first open box after the client";

    // An unknown prefix is error 2.
    auto t = apri(0, "", 9, "");
    // The answer is queued before the box is left, because the message comes up during that step;
    // rimasti() at 0 afterwards shows that it was used.
    risposte.poi(MbRisposta::Ok, "MANDATO INESISTENTE!");
    Scrivi(t->txt(2), "ZZ");
    Lascia(t->txt(2), 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 2");
}

TEST_F(AggMovClTest, ABlankOrUnknownCausalIsError5)
{
    for (const char* causale : {"", "ZZ"}) {
        SCOPED_TRACE(causale);
        // Clears what the previous pass recorded, so that ultimo() speaks of this causal only.
        risposte.azzera();
        auto s = apri(0);
        risposte.poi(MbRisposta::Ok, "CAUSALE NON CODIFICATA");
        Scrivi(s->txt(5), causale);
        Lascia(s->txt(5), 3);
        EXPECT_EQ(risposte.rimasti(), 0);
        EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 5");
        EXPECT_EQ(QApplication::focusWidget(), s->txt(5));
    }
}

TEST_F(AggMovClTest, ACausalTypedAfterAClickReplacesTheClearedBox)
{
    auto s = apri(0);
    QLineEdit* causale = s->txt(5);
    // The click lands near the right edge, where a line edit puts the cursor after any text it
    // holds; the letters come out as exactly VER only if the box was emptied on entry.
    QTest::mouseClick(causale, Qt::LeftButton, Qt::NoModifier, QPoint(causale->width() - 4, causale->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), causale);
    QTest::keyClicks(causale, "VER");
    EXPECT_EQ(causale->text(), "VER");
    // The full box moved on, and the causal was found.
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), causale);
    EXPECT_EQ(s->findChild<QLineEdit*>("CauDes")->text(), "VERSAMENTO");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AggMovClTest, ThirtyFirstOfFebruaryIsRefusedByTheYearCheck)
{
    auto s = apri(5);
    Scrivi(s->txt(7), "31", 3);
    Scrivi(s->txt(8), "2");
    Lascia(s->txt(8), 3);
    EXPECT_EQ(risposte.quanti(), 0);
    // 31 and 2 each pass as a day and a month, so nothing is asked until the year completes the
    // date. The answer is queued before the year is typed, since the fourth digit alone sets off
    // the check.
    risposte.poi(MbRisposta::Ok, "DATA MOVIMENTO ERRATA");
    Scrivi(s->txt(9), "2020", 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 9");
    EXPECT_EQ(QApplication::focusWidget(), s->txt(7));
}

TEST_F(AggMovClTest, ChangingOnlyTheDayRecomputesTheUnits)
{
    auto s = apri(5);
    EXPECT_EQ(s->numQuote()->text(), "100,000");
    Scrivi(s->txt(7), "03", 3);  // 03/03/2020 → the index of 2020 stands: 10
    Scrivi(s->txt(8), "06", 3);  // 03/06/2020 → 12
    Lascia(s->txt(9), 3);
    EXPECT_EQ(s->valQuote()->text(), "12,00");
    EXPECT_EQ(s->numQuote()->text(), "83,333");
    // 1,000 / 12 is 83.3333..., and the number kept is the one rounded to three decimals, not just
    // its text.
    EXPECT_DOUBLE_EQ(s->quote(), 83.333);
}

TEST_F(AggMovClTest, AProductWithoutUnitsLocksUnitsAndValueAtOne)
{
    auto s = apri(0, "MA1", 9, "PS");
    EXPECT_EQ(s->numQuote()->text(), "1");
    EXPECT_EQ(s->valQuote()->text(), "1");
    for (QWidget* w : std::initializer_list<QWidget*>{s->numQuote(), s->valQuote(), s->txt(14), s->txt(15)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(AggMovClTest, ASimulatedSaveAddsAWorkingRowOnlyAndHandsTheChangeBack)
{
    // Clienti is compared too, because a simulated save must leave the closed client's category as
    // it is.
    const QStringList reali = righe({"Movimenti", "Clienti"});
    auto s = apri(0);
    compila(*s);
    // The buttons go by index: 0 leaves, 1 saves as simulated, 2 saves as real, 3 deletes the
    // simulated movement, 4 the real one.
    Clicca(s->cmdI(1));
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(gDatiVariati);
    EXPECT_EQ(gCodMovimento, 9000002);
    EXPECT_EQ(lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = 9000002").toString(), "X");
    EXPECT_DOUBLE_EQ(lavoro("SELECT MovQuote FROM main.MovCliente WHERE MovCodice = 9000002").toDouble(), 50);
    EXPECT_EQ(righe({"Movimenti", "Clienti"}), reali);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AggMovClTest, ATypedExistingCodeOnANewRealMovementLeavesThatMovementAlone)
{
    // Each row reads "Movimenti|code|...", so the bars keep 12 from matching inside a longer
    // number. The filter looks at all fields, so no other row may hold a field of exactly 12.
    const QStringList movimento12 = righe({"Movimenti"}).filter("|12|");
    auto s = apri(0);
    Scrivi(s->txt(1), "12");
    Lascia(s->txt(1), 2);
    compila(*s);
    risposte.poi(MbRisposta::Yes, "CONFERMI IL MOVIMENTO REALE");
    Clicca(s->cmdI(2));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(risposte.mostrato("DAL SIMULATO"));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(righe({"Movimenti"}).filter("|12|"), movimento12);
    // The typed 12 is dropped for the next free real code, 12 + 1; otherwise the save would land
    // on the movement of MB.
    EXPECT_EQ(gCodMovimento, 13);
    EXPECT_EQ(valore("SELECT MovMandato || MovTipo FROM dati.Movimenti WHERE MovCodice = 13").toString(), "MA1I");
    EXPECT_EQ(lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = 13").toString(), "I");
    // The real save has reopened the client: SetUp gave it 'ZZZZZ'.
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 9").toString(), "");
}

TEST_F(AggMovClTest, ARealSaveFromASimulatedMovementAsksAndKeepsTheWorkingRow)
{
    // The fixture's row is an opening balance; X is the type a simulated save writes. The snapshot
    // is taken after this change, so that it holds the X.
    ASSERT_TRUE(gDbLavoro.Execute("UPDATE main.MovCliente SET MovTipo = 'X' WHERE MovCodice = 9000001").ok);
    const QStringList lavoroPrima = righeLavoro();
    auto s = apri(9000001);
    // No keeps the screen open on the causal.
    risposte.poi(MbRisposta::No, "CONFERMI IL MOVIMENTO REALE DAL SIMULATO");
    Clicca(s->cmdI(2));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s->txt(5));
    // Still the two movements of SetUp: answering No has written nothing, and the same screen can
    // be asked again.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 2);
    risposte.poi(MbRisposta::Yes, "CONFERMI IL MOVIMENTO REALE DAL SIMULATO");
    Clicca(s->cmdI(2));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 3);
    EXPECT_EQ(valore("SELECT MovTipo FROM dati.Movimenti WHERE MovCodice = 13").toString(), "I");
    // The simulated row keeps its code and type, and the new real movement 13 gets no working row,
    // unlike one saved from a new movement.
    EXPECT_EQ(righeLavoro(), lavoroPrima);
}

TEST_F(AggMovClTest, DeletingTheLastRealMovementAsksAboutTheMandate)
{
    auto s = apri(12, "MB", 7);
    // The second question follows because movement 12 is the only one of MB.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE")
        .poi(MbRisposta::Yes, "CANCELLO ANCHE IL MANDATO  MB");
    Clicca(s->cmdI(4));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(gDatiVariati);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovCodice = 12"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'MB'"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = 'MB'"), 0);
    // The row's type was a blank, not null, so a null here means that the row is gone.
    EXPECT_TRUE(lavoro("SELECT MovTipo FROM main.MovCliente WHERE MovCodice = 12").isNull());
}

TEST_F(AggMovClTest, AFailureDeletingTheWorkingRowKeepsTheRealMovementToo)
{
    // RAISE(ABORT) undoes only the statement that fired it. Rows already deleted from the main
    // database come back only if the screen rolls them back, which is what the comparison below
    // checks.
    ASSERT_TRUE(gDbLavoro.Execute("CREATE TRIGGER main.guasto BEFORE DELETE ON MovCliente BEGIN"
                                  " SELECT RAISE(ABORT, 'guasto'); END")
                    .ok);
    const QStringList reali = righe({"Movimenti", "Mandati", "Cointestatari"});
    const QStringList lavoroPrima = righeLavoro();
    auto s = apri(12, "MB", 7);
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE")
        .poi(MbRisposta::Yes, "CANCELLO ANCHE IL MANDATO  MB")
        .poi(MbRisposta::Ok, "guasto");
    Clicca(s->cmdI(4));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(righe({"Movimenti", "Mandati", "Cointestatari"}), reali);
    EXPECT_EQ(righeLavoro(), lavoroPrima);
}

TEST_F(AggMovClTest, ASimulatedDeleteAnsweredNoStillHandsTheChangeBack)
{
    const QStringList lavoroPrima = righeLavoro();
    auto s = apri(5);
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO");
    Clicca(s->cmdI(3));
    EXPECT_TRUE(s->isVisible());
    Clicca(s->cmdI(0));
    EXPECT_FALSE(s->isVisible());
    // The flag is set although no row changed: after a delete answered No, the caller is still
    // told to refresh.
    EXPECT_TRUE(gDatiVariati);
    EXPECT_EQ(righeLavoro(), lavoroPrima);
}

TEST_F(AggMovClTest, ATableThatIsNoWorkingTableIsRefused)
{
    gTabTransitorio = "Clienti";
    risposte.poi(MbRisposta::Cancel, "Clienti");
    gCodMovimento = 5;
    // Built directly instead of through apri, as the refusal already comes from the constructor,
    // before there is a window to show.
    AggMovCl s;
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI");
    EXPECT_FALSE(s.aperto());
}

} // namespace
