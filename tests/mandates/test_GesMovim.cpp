// The movement entry screen driven with keys and clicks: a loaded movement shown with the
// holder of lowest code, changed and saved with its units recomputed; the date checks and the
// question for a date more than 180 days away; the delete of the movement loaded (and only
// that one) with the mandate left empty; a failure in the middle of a save; the look-ups.
// Also the movements between two visits, which open this screen on a double click.
#include "MovimentiProva.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "clients/TabelleCodici.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/ui/GesMovim.h"
#include "mandates/ui/NewMovim.h"
#include "market/Cambi.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "platform/ui/StileGriglia.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace provamov;

namespace {

// Wraps one table name in the list that provamov::righe expects, so a test can compare a whole
// table before and after an action. The call is qualified to reach that function rather than this
// one.
QStringList righe(const char* tabella)
{
    return provamov::righe({tabella});
}

// Today is 15/06/2020. Mandate "M1" (product "P1", index in euro: 10 from 01/01/2019, 12 from
// 01/06/2020) is held by clients 9 and 7, both closed; its movement 5 is a payment of 1,000.00
// on 15/03/2020 at 10 for 100 units, and movement 8 a withdrawal. Mandate "M2" has one movement
// (6) with a coupon and a PAC line; "LIBERO" names no product.
struct GesMovimTest : ::testing::Test {
    DatiDiProva dati;
    // Holds the answers queued for message boxes. Tests read rimasti() for answers not yet used
    // and quanti() for questions raised, so a question that never appears shows up as an answer
    // left over.
    RispostaScriptata risposte;
    // Runs when the fixture is built, before SetUp clears the global, so TearDown can put the
    // earlier list back.
    QString vitarivPrima = gProdottiVitariv;

    void SetUp() override
    {
        InstallaGestoreTasti();
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // The date checks measure from this fixed day, which keeps the 180-day cases independent
        // of the real date. TearDown passes a null date to undo it.
        ImpostaOggi(QDate(2020, 6, 15));
        gCodEuro = "EUR";
        gValutaBase = "EUR";
        gFormatoNumeri = "#,###,###,##0.00";
        gProdottiVitariv.clear();
        PulisciCliente();
        gDatiVariati = false;
        // A button of the previous case leaves the one-shot skip set, as it does in the program
        // until a box is entered.
        gSaltaControllo = false;
        gNumErrore = 0;
        // Both holders start with the same category, so a save that clears it can be seen to touch
        // one of them and leave the other.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (9, 'VERDI', 'ZZZZZ'),"
               " (7, 'ROSSI', 'ZZZZZ')");
        // Category type 'S' is what sets PS apart: the test on a product without units relies on
        // it.
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZ', 'A'), ('CC', 'S')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta) VALUES ('P1', 'FONDO UNO', 'AZ', 'EUR'),"
               " ('P2', 'FONDO DUE', 'AZ', 'EUR'), ('PS', 'CONTO', 'CC', 'EUR')");
        esegui("INSERT INTO dati.TabCausali (Codice, Descrizione, Segno) VALUES ('VER', 'VERSAMENTO', '+'),"
               " ('PRE', 'PRELIEVO', '-')");
        esegui("INSERT INTO dati.TabModalita (Codice, Descrizione) VALUES ('01', 'UNICA'), ('00', 'NESSUNA')");
        // The rows of P1 go in out of date order, with 2019 last, so a look-up that took the last
        // row inserted would find 10 where June 2020 needs 12. PS gets no row at all. Both value
        // columns receive the same number because the currency is the euro.
        for (const auto& [p, data, v] : {std::tuple{"P1", d(2020, 1, 1), 10.0}, {"P1", d(2020, 6, 1), 12.0}, {"P1", d(2019, 1, 1), 10.0},
                                          {"P2", d(2020, 1, 1), 20.0}})
            ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                          " VALUES (?, ?, ?, 'EUR', ?)",
                                          {p, data, v, v})
                            .ok);
        // The empty product of LIBERO leaves box 4 open for typing when its movement is loaded; M1
        // and M2 fix the product at P1.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M1', 'P1', '01'), ('M2', 'P1', '01'),"
               " ('LIBERO', '', '01')");
        // Client 9 is inserted before client 7 on M1, so showing 7 proves a choice by code and not
        // by insertion order.
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 9, 0), ('M1', 7, 0),"
               " ('M2', 9, 0), ('LIBERO', 9, 0)");
        // Units agree with amount over index: 1000 / 10 = 100, 200 / 10 = 20, 500 / 10 = 50. M1
        // has two movements and M2 one, which decides whether a delete also asks about the
        // mandate. The highest code, 11, makes 12 the next new one.
        movimento(5, "M1", "VER", d(2020, 3, 15), 1000, 10, 100);
        movimento(8, "M1", "PRE", d(2020, 4, 1), 200, 10, 20);
        movimento(6, "M2", "VER", d(2020, 3, 15), 500, 10, 50);
        movimento(11, "LIBERO", "VER", d(2020, 3, 15), 500, 10, 50);
        esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto) VALUES ('M2', 10, 4)");
        esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('M2', 0, 1)");
    }
    // These globals outlive the fixture, so they are reset here to keep a date, client or movement
    // code from leaking into the next test.
    void TearDown() override
    {
        ImpostaOggi(QDate());
        gProdottiVitariv = vitarivPrima;
        PulisciCliente();
        gCodMovimento = 0;
    }
    // Inserts a movement with no charges and an exchange rate of 1, so the currency and base
    // columns take the same amount and index. The units are stored as given, not computed: the
    // caller must keep them consistent. The blank MovTipo is the state that loads with the extra
    // box unchecked.
    static void movimento(int codice, const char* mandato, const char* causale, int data, double importo, double indice,
                          double quote)
    {
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon,"
               " MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo)"
               " VALUES (?, ?, ?, ?, ?, 'EUR', ?, 0, 0, 'EUR', ?, 1, ?, ?, ' ')",
               {codice, mandato, causale, data, quote, importo, indice, importo, indice});
    }
    // The movement to open travels in gCodMovimento, so it has to be set before the screen is
    // built and shown. The screen is destroyed when the caller's pointer goes out of scope, ahead
    // of TearDown.
    static std::unique_ptr<GesMovim> apri(qint32 codice)
    {
        gCodMovimento = codice;
        auto s = std::make_unique<GesMovim>();
        MostraEAttiva(s.get(), 2);
        return s;
    }
    // Types a day number as day, month and year, in that order. The old month and year are still
    // in their boxes while the first parts are typed, so the checks meet intermediate dates too.
    static void data(GesMovim& s, int giorno)
    {
        const TestiData t = TestiDaData(giorno);
        // Each text fills its box, which moves on by itself.
        for (const auto& [n, testo] : {std::pair{7, t.giorno}, {8, t.mese}, {9, t.anno}}) Scrivi(s.txt(n), testo, 3);
    }
};

TEST_F(GesMovimTest, ALoadedMovementShowsItsMandateTheLowestHolderAndTheStoredUnits)
{
    auto s = apri(5);
    EXPECT_EQ(s->windowTitle(), "GESTIONE MOVIMENTI");
    EXPECT_EQ(s->modo(), GesMovim::kCaricato);
    // Amounts show a dot for thousands and drop zero decimals, so 1000 reads "1.000". Box 3 holds
    // the name of client 7, whose code appears in the separate label checked below.
    const QList<QPair<int, QString>> attesi{{1, "5"},   {2, "M1"}, {3, "ROSSI"},    {4, "P1"},    {5, "VER"},
                                            {6, "01"},  {7, "15"}, {8, "03"},       {9, "2020"},  {10, "EUR"},
                                            {11, "1.000"}, {12, "0"}, {13, "0"},    {14, "EUR"},  {15, "1"}};
    for (const auto& [n, t] : attesi) EXPECT_EQ(s->txt(n)->text(), t) << "box " << n;
    EXPECT_EQ(s->valQuote()->text(), "10,00");
    // The comma is the decimal mark: this is one hundred units with three decimals. After a
    // recomputation the text has no padding, as in "240" in the next test.
    EXPECT_EQ(s->numQuote()->text(), "100,000");
    EXPECT_EQ(s->findChild<QLabel*>("LbCcli")->text(), "7");
    EXPECT_EQ(s->findChild<QLineEdit*>("MerDes")->text(), "FONDO UNO");
    EXPECT_EQ(s->findChild<QLineEdit*>("CauDes")->text(), "VERSAMENTO");
    EXPECT_EQ(s->findChild<QLineEdit*>("ModDes")->text(), "UNICA");
    // Loading a movement also makes the holder shown the current client.
    EXPECT_EQ(gCodCliente, 7);
    for (int n : {1, 2, 3, 4}) EXPECT_FALSE(s->txt(n)->isEnabled()) << "box " << n << " locked";
    EXPECT_FALSE(s->extra()->isChecked());
    EXPECT_TRUE(s->cmdI(2)->isHidden());
}

TEST_F(GesMovimTest, AChangedAmountAndDateRecomputeTheUnitsAndTheSaveWritesThem)
{
    auto s = apri(5);
    // The date is still 15/03/2020, so the index stays 10 and 2400 / 10 gives 240 units.
    Scrivi(s->txt(11), "2400");
    Lascia(s->txt(11), 3);
    EXPECT_EQ(s->numQuote()->text(), "240") << "the unit value typed for the product and date stands";
    EXPECT_EQ(s->txt(11)->text(), "2.400");
    // The latest index not after 03/06/2020 is the 12 of 01/06/2020, so the units become 2400 / 12
    // = 200. The date is 12 days from today and raises no question.
    data(*s, d(2020, 6, 3));
    EXPECT_EQ(s->valQuote()->text(), "12,00") << "a new date takes the index of that date";
    EXPECT_EQ(s->numQuote()->text(), "200");
    EXPECT_EQ(risposte.quanti(), 0);

    // Answering No leaves MovTipo blank, which the query below confirms.
    risposte.poi(MbRisposta::No, "MOVIMENTO DA NON CANCELLARE");
    Clicca(s->cmdI(0));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(gDatiVariati);
    QSqlQuery q = gDbOperativo.Query("SELECT MovQuote, MovImportoMon, MovImporto, MovIndiceMon, MovData, MovTipo"
                                     " FROM dati.Movimenti WHERE MovCodice = 5");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 200);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2400);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2400);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12);
    EXPECT_EQ(q.value(4).toInt(), d(2020, 6, 3));
    EXPECT_EQ(q.value(5).toString(), " ");
    // Still four rows: the save updated movement 5 instead of adding one.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 4);
    // The save empties the category of client 7 and leaves the other holder of M1 as it was.
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 7").toString(), "") << "the holder shown";
    EXPECT_EQ(valore("SELECT CliCategoria FROM dati.Clienti WHERE CliCodice = 9").toString(), "ZZZZZ");
}

TEST_F(GesMovimTest, OnlyADateMoreThan180DaysAwayAsks)
{
    const int oggi = d(2020, 6, 15);
    // Both sides of the limit in both directions: 180 days gives 12/12/2020 and 18/12/2019, which
    // pass, while one day further asks.
    for (const int scarto : {180, 181, -180, -181}) {
        SCOPED_TRACE(scarto);
        // Clears the count from the previous round, so quanti() below refers to this date alone.
        risposte.azzera();
        auto s = apri(5);
        const bool chiede = std::abs(scarto) > 180;
        if (chiede) risposte.poi(MbRisposta::Yes, "DATA DI OLTRE 6 MESI: CONFERMI?");
        // For -180 the typing passes through 18/12/2020, 186 days ahead, before the year is
        // changed to 2019. No question is expected there, so the distance must be judged on the
        // complete date.
        data(*s, oggi + scarto);
        EXPECT_EQ(risposte.quanti(), chiede ? 1 : 0);
        if (chiede) {
            EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -DATA VECCHIA");
            // Yes accepts the date and moves on to the currency box.
            EXPECT_EQ(QApplication::focusWidget(), s->txt(10));
        }
    }
    risposte.azzera();
    auto s = apri(5);
    risposte.poi(MbRisposta::No, "DATA DI OLTRE 6 MESI");
    data(*s, oggi + 400);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(7)) << "No goes back to the day";
}

TEST_F(GesMovimTest, ThirtyFirstOfFebruaryPassesDayAndMonthAndFailsTheYear)
{
    auto s = apri(5);
    Scrivi(s->txt(7), "31", 3);
    // A single digit does not fill the month box, so the test has to leave it explicitly for the
    // check to run. 31 and 2 are each valid alone, hence no message yet.
    Scrivi(s->txt(8), "2");
    Lascia(s->txt(8), 3);
    EXPECT_EQ(risposte.quanti(), 0);
    risposte.poi(MbRisposta::Ok, "DATA MOVIMENTO ERRATA");
    Scrivi(s->txt(9), "2020", 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    // The number in the title is that of the box whose check failed, 9 for the year, although the
    // focus goes back to the day in box 7.
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 9");
    EXPECT_EQ(QApplication::focusWidget(), s->txt(7));
    // A value out of range is caught in its own box, which keeps the focus.
    for (const auto& [n, t, messaggio] : {std::tuple{7, "32", "GIORNO ERRATO"}, {8, "13", "MESE ERRATO"}}) {
        risposte.poi(MbRisposta::Ok, messaggio);
        Scrivi(s->txt(n), t, 3);
        EXPECT_EQ(risposte.rimasti(), 0);
        EXPECT_EQ(QApplication::focusWidget(), s->txt(n));
        // A valid value lets the box be left, so the next round starts without a pending error.
        Scrivi(s->txt(n), "1");
        Lascia(s->txt(n), 3);
    }
}

TEST_F(GesMovimTest, DeletingTheLastMovementWithYesRemovesHoldersMandateCouponsAndPacLines)
{
    auto s = apri(6);
    // Answers are used in the order queued: first the movement, then the mandate, which is asked
    // about because 6 is the last movement of M2.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO")
        .poi(MbRisposta::Yes, "CANCELLO ANCHE IL MANDATO  M2");
    Clicca(s->cmdI(3));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(gDatiVariati);
    // With the mandate go the rows that depend on it in the other tables; one left behind would
    // refer to a mandate that no longer exists.
    for (const char* sql : {"SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'M2'",
                            "SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'M2'",
                            "SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = 'M2'",
                            "SELECT COUNT(*) FROM dati.Cedole WHERE CeMandato = 'M2'",
                            "SELECT COUNT(*) FROM dati.MandatiPac WHERE PacMandato = 'M2'"})
        EXPECT_EQ(conta(sql), 0) << sql;
    // Movements 5, 8 and 11 belong to other mandates and stay.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 3);
}

TEST_F(GesMovimTest, DeleteRemovesTheMovementLoadedNotACodeTypedAfterIt)
{
    auto s = apri(5);
    // No cancels the delete, but the click still has the side effect this test needs: the code box
    // opens.
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE");
    Clicca(s->cmdI(3));
    ASSERT_TRUE(s->txt(1)->isEnabled()) << "every button unlocks the code box";
    // Sets the text without leaving the box, so 6 is displayed while 5 is still the movement
    // loaded. A delete that read the box would remove the wrong row.
    s->txt(1)->setText("6");
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE");
    Clicca(s->cmdI(3));
    EXPECT_EQ(risposte.rimasti(), 0) << "M1 keeps movement 8: no question on the mandate";
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovCodice = 5"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovCodice = 6"), 1);
    EXPECT_TRUE(gDatiVariati);
}

TEST_F(GesMovimTest, AFailureInTheMandateUpdateLeavesMovimentiAsItWas)
{
    const QStringList prima = righe("Movimenti");
    // The trigger makes any UPDATE on Mandati abort with the text "guasto", which forces an error
    // partway through the save and is the message expected in the second box.
    esegui("CREATE TRIGGER dati.guasto BEFORE UPDATE ON Mandati BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    auto s = apri(5);
    // Would store 3000 and 300 units, so a save left half done would show in the comparison with
    // the rows read earlier.
    Scrivi(s->txt(11), "3000");
    Lascia(s->txt(11), 3);
    risposte.poi(MbRisposta::Yes, "MOVIMENTO DA NON CANCELLARE").poi(MbRisposta::Ok, "guasto");
    Clicca(s->cmdI(0));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(righe("Movimenti"), prima);
    EXPECT_TRUE(s->isVisible()) << "the screen stays open on a failed save";
    EXPECT_FALSE(gDatiVariati);
}

TEST_F(GesMovimTest, SavingFromABoxChecksThatBoxFirstAndAFailureSavesNothing)
{
    const QStringList prima = righe("Movimenti");
    auto s = apri(5);
    // The focus is still in box 5 when the button is clicked, so its check runs first and stops
    // the click from saving.
    Scrivi(s->txt(5), "ZZ");
    risposte.poi(MbRisposta::Ok, "CAUSALE NON CODIFICATA");
    Clicca(s->cmdI(0), 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    // A save that had started would have raised a second question, the one about not deleting the
    // movement.
    EXPECT_EQ(risposte.quanti(), 1) << "the save itself never ran";
    EXPECT_EQ(QApplication::focusWidget(), s->txt(5));
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(righe("Movimenti"), prima);
}

TEST_F(GesMovimTest, TheSameDayQuestionForListedProductsCountsTheMovementItself)
{
    // "XP1|" contains "P1|" as a substring, so this round shows that an entry is compared whole.
    gProdottiVitariv = "XP1|";
    {
        auto s = apri(5);
        risposte.poi(MbRisposta::No, "MOVIMENTO DA NON CANCELLARE");
        Clicca(s->cmdI(0));
        EXPECT_EQ(risposte.rimasti(), 0) << "P1 is not the listed XP1";
        EXPECT_FALSE(s->isVisible());
    }
    gProdottiVitariv = "P0|P1|";
    // Read after the first round, because that round does save movement 5.
    const QStringList prima = righe("Movimenti");
    auto s = apri(5);
    // Movement 5 is only being saved again on its own date, yet the question comes up. No ends the
    // save, writes nothing and returns to the day.
    risposte.poi(MbRisposta::No, "MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO");
    Clicca(s->cmdI(0));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -DATI ERRATI");
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s->txt(7));
    EXPECT_EQ(righe("Movimenti"), prima);
}

TEST_F(GesMovimTest, ZeroInTheCodeBoxSavesACopyUnderANewCodeMarkedExtra)
{
    auto s = apri(5);
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE");
    Clicca(s->cmdI(3));
    // Zero starts a new movement but keeps the other boxes, so what is saved is a copy of movement
    // 5.
    Scrivi(s->txt(1), "0");
    Lascia(s->txt(1), 3);
    EXPECT_EQ(s->modo(), GesMovim::kNuovo);
    EXPECT_TRUE(s->extra()->isChecked());
    Clicca(s->cmdI(0));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 5);
    // The new code is the highest present plus one, 11 + 1 = 12. The checked extra box is stored
    // as 'I', and the units read "100.0" because SQLite turns a real number into text with its
    // decimal.
    EXPECT_EQ(valore("SELECT MovMandato || '|' || MovTipo || '|' || MovQuote FROM dati.Movimenti WHERE MovCodice = 12")
                  .toString(),
              "M1|I|100.0");
}

TEST_F(GesMovimTest, AnUnknownCodeTypedInTheCodeBoxIsError1)
{
    auto s = apri(5);
    // Declining the delete is just the way to unlock the code box.
    risposte.poi(MbRisposta::No);
    Clicca(s->cmdI(3));
    risposte.poi(MbRisposta::Ok, "MOVIMENTO INESISTENTE");
    Scrivi(s->txt(1), "77");
    Lascia(s->txt(1), 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 1");
    // The unknown code keeps the focus in box 1, so the user can correct it.
    EXPECT_EQ(QApplication::focusWidget(), s->txt(1));
}

TEST_F(GesMovimTest, AFreeProductBoxChangesTheProductAndItsIndexGivesTheUnits)
{
    auto s = apri(11);
    ASSERT_TRUE(s->txt(4)->isEnabled()) << "the mandate names no product";
    EXPECT_EQ(s->txt(4)->text(), "");
    // The amount stays 500 and the index of P2 is 20, so the units go from 50 to 500 / 20 = 25.
    Scrivi(s->txt(4), "P2");
    Lascia(s->txt(4), 3);
    EXPECT_EQ(s->findChild<QLineEdit*>("MerDes")->text(), "FONDO DUE");
    EXPECT_EQ(s->valQuote()->text(), "20,00");
    EXPECT_EQ(s->numQuote()->text(), "25");
    risposte.poi(MbRisposta::Ok, "PRODOTTO NON CODIFICATO");
    Scrivi(s->txt(4), "ZZ");
    Lascia(s->txt(4), 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(4));
}

TEST_F(GesMovimTest, AProductWithoutUnitsLocksUnitsAndValueAtOneAndChecksExtra)
{
    auto s = apri(11);
    // PS has no index rows, so the value of 1 below comes from the type of its category and not
    // from a look-up. Units are then 500 / 1 = 500.
    Scrivi(s->txt(4), "PS");
    Lascia(s->txt(4), 3);
    EXPECT_FALSE(s->numQuote()->isEnabled());
    EXPECT_FALSE(s->valQuote()->isEnabled());
    EXPECT_FALSE(s->txt(14)->isEnabled());
    EXPECT_TRUE(s->extra()->isChecked());
    EXPECT_EQ(s->valQuote()->text(), "1,00");
    EXPECT_EQ(s->numQuote()->text(), "500") << "the amount itself";
}

TEST_F(GesMovimTest, LookUpsOpenTheirPickersAndTakeTheChoice)
{
    auto s = apri(11);
    ModaleScriptata modali;
    QString tabella;
    // Each function stands in for one picker: it leaves the choice in gCodScelto and returns 1 to
    // accept. They are used in the order queued, which must match the order of the boxes in the
    // loop below.
    modali.poi([](QDialog*) {
        gCodScelto = "PRE";
        return 1;
    });
    modali.poi([&](QDialog*) {
        // The table name is copied while the picker is open, because it is a shared global that a
        // later look-up may change.
        tabella = gNomeTabella;
        gCodScelto = "00";
        return 1;
    });
    modali.poi([](QDialog*) {
        // The currency picker is told the date of the movement, so the rates it works with belong
        // to that day and not to today.
        EXPECT_EQ(gModoCambi, 3);
        EXPECT_EQ(gDataIndice, d(2020, 3, 15));
        gCodScelto = "USD";
        return 1;
    });
    modali.poi([](QDialog*) {
        gCodScelto = "P2";
        return 1;
    });
    for (int n : {5, 6, 10, 4}) {
        s->txt(n)->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        QTest::keyClick(s->txt(n), Qt::Key_F4);
        // Makes the screen active again after the picker closes, before the next box is tried and
        // the choices are read.
        Attiva(s.get(), 2);
    }
    EXPECT_EQ(modali.mostrate(), (QStringList{"GesCaus", "GesTabel", "GesCambi", "GesProd"}));
    EXPECT_EQ(tabella, "TabModalita");
    EXPECT_EQ(s->txt(5)->text(), "PRE");
    EXPECT_EQ(s->txt(6)->text(), "00");
    EXPECT_EQ(s->txt(10)->text(), "USD");
    EXPECT_EQ(s->txt(4)->text(), "P2");
}

TEST_F(GesMovimTest, TheMovementSearchHandsBackACodeThatIsLoadedOnMovingOn)
{
    auto s = apri(5);
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE");
    Clicca(s->cmdI(3));
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        // The search returns its choice in the same global that selects the movement when the
        // screen is opened.
        gCodMovimento = 8;
        return 1;
    });
    s->txt(1)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->txt(1), Qt::Key_F4);
    // Moving on from the box is what loads movement 8, replacing the data of movement 5 in the
    // other boxes.
    Attiva(s.get(), 3);
    EXPECT_EQ(modali.mostrate(), QStringList{"ChkMov"});
    EXPECT_EQ(s->txt(1)->text(), "8");
    EXPECT_FALSE(s->txt(1)->isEnabled()) << "loaded, so locked again";
    EXPECT_EQ(s->txt(5)->text(), "PRE");
    EXPECT_EQ(s->txt(11)->text(), "200");
    EXPECT_EQ(s->modo(), GesMovim::kCaricato);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GesMovimTest, TheCalendarFillsTheDateAndAChangedDateRecomputesTheUnits)
{
    auto s = apri(5);
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        EXPECT_EQ(gPeriodo, -99) << "no period frame";
        // gDataCalendario works both ways: the screen puts the current date in it and reads back
        // the one chosen.
        EXPECT_EQ(gDataCalendario, d(2020, 3, 15));
        gDataCalendario = d(2020, 6, 3);
        return 1;
    });
    Clicca(s->findChild<QPushButton*>("cmdData"));
    EXPECT_EQ(modali.mostrate(), QStringList{"Datario"});
    // The day is padded to two digits but the month is not, unlike the "03" shown for the month
    // when a movement is loaded.
    EXPECT_EQ(s->txt(7)->text(), "03");
    EXPECT_EQ(s->txt(8)->text(), "6");
    EXPECT_EQ(s->txt(9)->text(), "2020");
    EXPECT_EQ(s->valQuote()->text(), "12,00");
    // The amount is unchanged at 1000 and the index is now 12: 1000 / 12 = 83,333 to three
    // decimals.
    EXPECT_EQ(s->numQuote()->text(), "83,333");
}

TEST_F(GesMovimTest, EnterUpAndDownMoveByBoxNumberOverLockedBoxes)
{
    auto s = apri(5);
    s->txt(5)->setFocus();
    QApplication::processEvents();
    // Movement is circular and skips disabled boxes, so going up from 5 wraps round to the last
    // box and going down from there comes back.
    QTest::keyClick(s->txt(5), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(15)) << "from 5 up over the locked 4, 3, 2 and 1 to 15";
    QTest::keyClick(s->txt(15), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(5));
    QTest::keyClick(s->txt(5), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(6));
    // The unit boxes are outside the numbered sequence. Box 6 had the focus last, so Down
    // continues to 7.
    s->valQuote()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->valQuote(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s->txt(7)) << "the unit boxes move from the last array box";
    QApplication::processEvents();
    // Passing through boxes left unchanged raises no message.
    EXPECT_EQ(risposte.quanti(), 0);
}

// ---- Movements between two visits ---------------------------------------------------------------

TEST_F(GesMovimTest, NewMovimListsTheMovementsOfBothVisitDaysWithdrawalsInRedAndOpensOne)
{
    movimento(20, "M1", "VER", d(2020, 3, 14), 1, 1, 1);  // the day before the first visit
    movimento(21, "M1", "VER", d(2020, 4, 2), 1, 1, 1);   // the day after the second
    // Client 7 holds M1 but neither M2 nor LIBERO, so their movements of 15/03/2020 must stay out
    // of the list.
    gCodCliente = 7;
    // Both limits are included: movement 5 falls on the first day and movement 8 on the last. They
    // are set before the list is built because it takes its period from these globals.
    gDataDa = d(2020, 3, 15);
    gDataA = d(2020, 4, 1);
    NewMovim s;
    MostraEAttiva(&s, 2);
    EXPECT_EQ(s.windowTitle(), "ELENCO MOVIMENTI");
    EXPECT_EQ(s.findChild<QLabel*>("Label2(0)")->text(), "15/03/2020");
    EXPECT_EQ(s.findChild<QLabel*>("Label2(1)")->text(), "01/04/2020");
    QAbstractItemModel* m = s.griglia()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), "5");
    EXPECT_EQ(m->index(0, 3).data().toString(), "15/03/2020");
    EXPECT_EQ(m->index(0, 2).data().toString(), "FONDO UNO");
    EXPECT_EQ(m->index(0, 5).data().toString(), "1.000,00");
    EXPECT_EQ(m->index(1, 0).data().toString(), "8");
    EXPECT_EQ(m->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    EXPECT_EQ(m->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0)) << "a withdrawal";

    ModaleScriptata modali;
    // Runs while the entry screen is open, so it can check that the row clicked is the movement
    // loaded. Returning 0 closes the screen with nothing changed.
    modali.poi([](QDialog* d) {
        auto* g = static_cast<GesMovim*>(d);
        EXPECT_EQ(gCodMovimento, 8);
        EXPECT_EQ(g->txt(5)->text(), "PRE");
        return 0;
    });
    // The rectangle of the second row is used again for the later double click; the list has not
    // changed in between, so it still points at movement 8.
    const QRect r = s.griglia()->visualRect(m->index(1, 1));
    QTest::mouseClick(s.griglia()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(s.griglia()->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_EQ(modali.mostrate(), QStringList{"GesMovim"});
    EXPECT_EQ(gCodCliente, 7) << "the client is put back";

    // A movement deleted from the entry screen leaves the list at once.
    modali.poi([this](QDialog* d) {
        // Queued here because the question appears only while the entry screen is open. M1 keeps
        // other movements, so no question about the mandate follows.
        risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE");
        Clicca(static_cast<GesMovim*>(d)->cmdI(3));
        return 1;
    });
    Attiva(&s);
    QTest::mouseClick(s.griglia()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(s.griglia()->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 1);
    // Closing the list also clears the period, so old visit dates do not remain in the globals.
    Clicca(&s, "Command1");
    EXPECT_EQ(gDataDa, 0);
    EXPECT_EQ(gDataA, 0);
}

} // namespace
