// The automatic personalisation screen under the offscreen platform: the minimum typed, the
// question of a minimum of 0, the labels of the two modes, the closing message and the end of
// the run.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/ui/Startup.h"
#include "personalisation/ui/PersClAu.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Clients 10 (balance 1000), 20 (500) and 30 (499), each with one mandate on PA at 10; client
// 20 already has targets on its mandate.
struct PersClAuTest : ::testing::Test {
    // Members are built from the top down and destroyed from the bottom up, so the test data
    // exists before the screen and outlives it even if a test stops early.
    std::unique_ptr<DatiDiProva> dati = std::make_unique<DatiDiProva>();
    std::unique_ptr<PersClAu> schermata;
    RispostaScriptata risposte;
    QList<int> fini;
    GestoreFine finePrima;
    // Read while the fixture is being built, before SetUp writes 1 over the global, so TearDown
    // can put back the mode the process had before.
    int modoPrima = gModoPersonalizzazione;

    void SetUp() override
    {
        // The new handler appends the exit code to fini, so a test can see that the run ended. The
        // handler it replaces is kept because this lambda captures the fixture and must not stay
        // installed after it.
        finePrima = ImpostaGestoreFine([this](int c) { fini.append(c); });
        gModoPersonalizzazione = 1;
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V')");
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZI', 'A')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo) VALUES ('PA', 'AZIONARIO', 'AZI', 'A')");
        // PA's product defaults. A newly personalised mandate takes its targets from here: minimum
        // -5, return 4 and upper variance 3 are the figures expected for M10.
        esegui("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
               " PfVarInf, PfVarSup) VALUES ('PA', -5, 10, 0, 50, 4, 2, 1, 3)");
        ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                      " VALUES ('PA', ?, 10, 'EUR', 10)",
                                      {DataOle(2199, 12, 31)}));
        int codice = 0;
        // With the price of 10 inserted above, the quotas give 100 x 10 = 1000, 50 x 10 = 500 and
        // 49.9 x 10 = 499. A minimum of 500 therefore meets one balance exactly equal to it and
        // one just below.
        for (auto [cliente, quote] : {std::pair{10, 100.0}, {20, 50.0}, {30, 49.9}}) {
            const QString m = QStringLiteral("M%1").arg(cliente);
            esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, 'PA')", {m});
            esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)", {m, cliente});
            // The amount is 100 for each client on purpose: the balances differ through the quotas
            // alone, so a balance read from the amount would fail the tests.
            esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote)"
                   " VALUES (?, ?, ?, 'VER', 100, ?)",
                   {++codice, m, DataOle(2023, 1, 1), quote});
        }
        // The eight targets all differ from one another and from PA's defaults in the columns
        // riga() reads, and 100 is a date far from today. A row left alone, partly refreshed or
        // rewritten can thus be told apart.
        esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax,"
               " PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpData, PpOut)"
               " VALUES (20, 'M20', 1, 2, 3, 4, 5, 6, 7, 8, 100, 'M')");
    }
    void TearDown() override
    {
        // The screen goes first, while the test's end handler and mode are still in place;
        // whatever it does on destruction cannot reach the restored ones.
        schermata.reset();
        ImpostaGestoreFine(finePrima);
        gModoPersonalizzazione = modoPrima;
    }
    // A failed ASSERT leaves this helper and not its caller: the failure is recorded with the SQL
    // text and the test goes on.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString() << " in " << sql.toStdString();
    }
    // The mode must be set before this call, since the tests find the labels and the visibility of
    // the tick already settled by it when apri() returns.
    PersClAu* apri()
    {
        schermata = std::make_unique<PersClAu>();
        schermata->Load();
        MostraEAttiva(schermata.get());
        return schermata.get();
    }
    QLineEdit* saldo() const { return schermata->findChild<QLineEdit*>("TxtSaldo"); }
    QCheckBox* agg() const { return schermata->findChild<QCheckBox*>("chkAgg"); }
    // Joins four columns into one string to compare a row at a glance. A mandate without a row
    // gives an empty string, which is how the tests check that nothing was written.
    QString riga(const QString& m)
    {
        return gDbOperativo
            .Valore("SELECT PpPercPrfMin || '|' || PpPercRendim || '|' || PpPercVarSup || '|' || PpData FROM dati.PersPortafoglio"
                    " WHERE PpMandato = ?",
                    {m})
            .toString();
    }
    int righe() { return gDbOperativo.Valore("SELECT count(*) FROM dati.PersPortafoglio").toInt(); }
    // Closing ends the run, which closes the databases: open them again to look.
    void chiusa()
    {
        // Comparing the whole list checks the code and the count together: no end at all, or a
        // second one, fails just as a code other than 0 does.
        EXPECT_EQ(fini, QList<int>{0});
        dati->apriDatabase();
    }
};

TEST_F(PersClAuTest, UnSaldoUgualeAlMinimoEElaboratoEIlMessaggioEsatto)
{
    apri();
    EXPECT_TRUE(schermata->findChild<QLabel*>("Label1(0)")->text().endsWith("\"Imposta Rendimenti\""));
    EXPECT_EQ(schermata->findChild<QLabel*>("Label1(2)")->text(),
              "Elabora tutti i Clienti con saldo superiore o uguale all'importo indicato:");
    EXPECT_TRUE(agg()->isVisible());
    EXPECT_FALSE(schermata->findChild<QLabel*>("lbAttendi")->isVisible());
    EXPECT_FALSE(schermata->findChild<QLabel*>("Lbelab(1)")->isVisible());
    Scrivi(saldo(), "5x00");  // the letter does not enter
    EXPECT_EQ(saldo()->text(), "500");
    // The click lands 6 pixels from the left edge, on the tick mark: a check box reacts on its
    // mark and text, and its centre may be empty space when the widget is wide.
    QTest::mouseClick(agg(), Qt::LeftButton, {}, QPoint(6, agg()->height() / 2));
    ASSERT_TRUE(agg()->isChecked());
    // Answers are queued before the click because the message box opens inside it. Clients 10 and
    // 20 reach 500: M10 is new, M20 had targets and is refreshed, hence 2, 1 and 1.
    risposte.poi(MbRisposta::Ok, "Elaborati 2 Clienti\nNuovi Mandati personalizzati = 1\nMandati  esistenti  aggiornati = 1");
    Clicca(schermata.get(), "Command1(0)");
    EXPECT_EQ(schermata->saldoMinimo(), 500);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo,
              "Elaborati 2 Clienti\nNuovi Mandati personalizzati = 1\nMandati  esistenti  aggiornati = 1");
    EXPECT_EQ(risposte.ultimo().titolo, "Fine Personalizzazione");
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::Ok);
    EXPECT_EQ(schermata->findChild<QLabel*>("Lbelab(1)")->text(), "20") << "the last client processed";
    chiusa();
    // chiusa() has reopened the databases by now; reading the row before it would query closed
    // ones.
    EXPECT_EQ(riga("M10"), "-5.0|4.0|3.0|" + QString::number(DataOle(QDate::currentDate())));
    // Return goes from 5 to PA's 4 and upper variance from 8 to 3, while the minimum 1 and the
    // date 100 stay as SetUp stored them.
    EXPECT_EQ(riga("M20"), "1.0|4.0|3.0|100") << "refreshed: the bands and the date kept";
    EXPECT_EQ(riga("M30"), "") << "499 is below the minimum";
}

// The box is left empty, which counts as a minimum of 0. "No" must return to the box with nothing
// written; "Yes" runs on the three clients, with M10 and M30 new and M20 counted as a client but
// not refreshed, the tick being off.
TEST_F(PersClAuTest, MinimoZeroChiedePerTuttiINo)
{
    apri();
    risposte.poi(MbRisposta::No, "Per tutti i clienti?");
    Clicca(schermata.get(), "Command1(0)");
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "Personalizzazione");
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNo);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Domanda);
    // Lets queued events run first, so that a close posted by the answer would already have
    // reached fini when it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(fini.isEmpty()) << "the screen stays open";
    EXPECT_EQ(QApplication::focusWidget(), saldo());
    EXPECT_EQ(righe(), 1);

    risposte.poi(MbRisposta::Yes, "Per tutti i clienti?");
    risposte.poi(MbRisposta::Ok, "Elaborati 3 Clienti\nNuovi Mandati personalizzati = 2");
    Clicca(schermata.get(), "Command1(0)");
    EXPECT_EQ(risposte.rimasti(), 0);
    chiusa();
    EXPECT_EQ(righe(), 3);
}

// A minimum of 1 avoids the question and still takes in the three balances. M20 must come out
// exactly as SetUp stored it, 1, 5, 8 and date 100, and the closing message has no line on
// refreshed mandates.
TEST_F(PersClAuTest, NelModoPerformanceNienteAggiornamento)
{
    gModoPersonalizzazione = 0;
    apri();
    EXPECT_TRUE(schermata->findChild<QLabel*>("Label1(0)")->text().endsWith("\"Imposta Performance\""));
    EXPECT_FALSE(agg()->isVisible());
    agg()->setChecked(true);  // even ticked behind the scenes it refreshes nothing
    Scrivi(saldo(), "1");
    risposte.poi(MbRisposta::Ok, "Elaborati 3 Clienti\nNuovi Mandati personalizzati = 2");
    Clicca(schermata.get(), "Command1(0)");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(risposte.ultimo().testo.contains("aggiornati"));
    chiusa();
    EXPECT_EQ(riga("M20"), "1.0|5.0|8.0|100");
}

// 5000 is above the highest balance, 1000. The message is then a sentence of its own and not a
// count of zero, and the run ends all the same.
TEST_F(PersClAuTest, NessunClienteSopraIlMinimo)
{
    apri();
    Scrivi(saldo(), "5000");
    risposte.poi(MbRisposta::Ok, "Personalizzato nessun Cliente");
    Clicca(schermata.get(), "Command1(0)");
    EXPECT_EQ(risposte.rimasti(), 0);
    chiusa();
    EXPECT_EQ(righe(), 1);
}

TEST_F(PersClAuTest, UnClienteFallitoFermaLaCorsaEDiceIContatori)
{
    // The trigger refuses updates of M20 alone. Client 10's new row is an insert and passes, so
    // the failure falls on the second client, with one done before it and one still to come.
    esegui("CREATE TRIGGER dati.RifiutaM20 BEFORE UPDATE ON PersPortafoglio WHEN NEW.PpMandato = 'M20'"
           " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
    apri();
    // The tick is what makes the run update an existing mandate: without it M20 would be skipped
    // and the trigger would never fire.
    QTest::mouseClick(agg(), Qt::LeftButton, {}, QPoint(6, agg()->height() / 2));
    ASSERT_TRUE(agg()->isChecked());
    Scrivi(saldo(), "1");
    risposte.poi(MbRisposta::Ok, "ERRORE NELLA PERSONALIZZAZIONE DEL CLIENTE 20: ");
    risposte.poi(MbRisposta::Ok, "Elaborati 1 Clienti\nNuovi Mandati personalizzati = 1");
    Clicca(schermata.get(), "Command1(0)");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.mostrati().at(0).icona, MbIcona::Critica);
    chiusa();
    // The row from SetUp plus the one for M10 makes 2: the work done before the failure is kept,
    // not undone.
    EXPECT_EQ(righe(), 2) << "client 10 written, 30 never reached";
    EXPECT_EQ(riga("M20"), "1.0|5.0|8.0|100");
}

// 700 is typed but never taken, so saldoMinimo() is still 0; even so no question about a minimum
// of 0 may appear, because leaving does not start the run.
TEST_F(PersClAuTest, UscitaNonLeggeIlSaldoEChiude)
{
    apri();
    Scrivi(saldo(), "700");
    QTest::mouseClick(schermata->findChild<QPushButton*>("Command1(1)"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(schermata->saldoMinimo(), 0) << "the box left by pressing \"&USCITA\" is not read";
    EXPECT_EQ(risposte.quanti(), 0);
    chiusa();
    EXPECT_EQ(righe(), 1);
}

} // namespace
