// The nations editor: showing by the code typed, inserting, the checks of the euro-area and
// exchange-rate boxes, the exchange-rate place stored, stepping and deleting.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/Nazioni.h"
#include "clients/ui/AggNazioni.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Drives the nations screen through its boxes and buttons, found by object name, and checks
// TabNazioni after each save or deletion. The usual path is a code typed and left with Return,
// which shows the nation or offers to insert it, then changes to the boxes, then a button. Message
// boxes are answered from a queue that has to be filled before the action that opens them.
struct AggNazioniTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gNumErrore = 0;
        struct N {
            const char* codice;
            const char* descrizione;
            // A QVariant, so that USD can be stored with a NULL euro-area flag.
            QVariant tipo;
            // The exchange-rate place, GesCmb: zero means not subject to exchange, and the screen
            // then shows N.
            int posto;
        };
        for (const N& n : {N{"CHF", "SVIZZERA", "N", 4}, N{"ITL", "ITALIA", "S", 0}, N{"USD", "STATI UNITI", QVariant(), 0}})
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES (?, ?, ?, ?)",
                                     {n.codice, n.descrizione, n.tipo, n.posto})
                            .ok);
    }
    static QLineEdit* box(QWidget* s, const QString& nome) { return s->findChild<QLineEdit*>(nome); }
    static QLineEdit* btxt(QWidget* s, int n) { return box(s, QStringLiteral("Btxt(%1)").arg(n)); }
    // The column name goes into the statement as text, since a name cannot be bound; the code is
    // bound. With no matching row the value is invalid, which the tests use to see that a nation
    // does not exist.
    static QVariant campo(const char* nome, const QString& codice)
    {
        return gDbOperativo.Valore(QStringLiteral("SELECT %1 FROM TabNazioni WHERE Codice = ?").arg(nome), {codice});
    }
    // Types the code and leaves the box.
    static void codice(QWidget* s, const QString& testo)
    {
        Scrivi(box(s, "Cod1"), testo);
        QTest::keyClick(box(s, "Cod1"), Qt::Key_Return);
        // The second pass runs what the first one may have queued, such as a focus change that
        // follows the search.
        QApplication::processEvents();
        QApplication::processEvents();
    }
};
} // namespace

TEST_F(AggNazioniTest, ABadManagedFlagIsRefusedWithItsMessage)
{
    AggNazioni s;
    MostraEAttiva(&s);
    // IT is only the start of a code; the screen completes it to ITL.
    codice(&s, "IT");
    ASSERT_EQ(box(&s, "Cod1")->text(), "ITL");
    struct Caso {
        // Number of the box and also of the error shown in the title, hence TitoloErrore(c.n).
        int n;
        QString testo;
        QString messaggio;
    };
    // A blank is refused in box 5 as well, once the box has been entered.
    for (const Caso& c : {Caso{5, "X", "INDICARE SE SOGGETTA A CAMBIO"}, Caso{4, "Y", "INDICARE SE ADERENTE ALL'EURO (S/N)"},
                          Caso{5, " ", "INDICARE SE SOGGETTA A CAMBIO"}}) {
        risposte.poi(MbRisposta::Ok, c.messaggio);
        Scrivi(btxt(&s, c.n), c.testo);  // a full box moves on
        QApplication::processEvents();
        // No answers left in the queue means that the expected message did appear.
        ASSERT_EQ(risposte.rimasti(), 0) << c.n;
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.n));
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
        EXPECT_EQ(QApplication::focusWidget(), btxt(&s, c.n)) << "the focus goes back into the box";
        // A lower-case answer is accepted and turned into a capital.
        Scrivi(btxt(&s, c.n), "s");
        QApplication::processEvents();
        EXPECT_EQ(btxt(&s, c.n)->text(), "S");
        EXPECT_NE(QApplication::focusWidget(), btxt(&s, c.n)) << "accepted and moved on";
    }
    // One message for each refused value; the three accepted ones raised none.
    EXPECT_EQ(risposte.quanti(), 3);
}

TEST_F(AggNazioniTest, ShowsTheFirstNationTheCodeBeginsWithAndMapsTheFlags)
{
    AggNazioni s;
    MostraEAttiva(&s);
    struct Caso {
        QString testo;
        QString codice, descrizione, euro, cambi;
    };
    // CHF has place 4 and so shows S in the exchange box, while the places at 0 show N. USD has no
    // euro-area flag stored and shows N for it. The lower-case itl finds ITL.
    for (const Caso& c : {Caso{"C", "CHF", "SVIZZERA", "N", "S"}, Caso{"US", "USD", "STATI UNITI", "N", "N"},
                          Caso{"itl", "ITL", "ITALIA", "S", "N"}}) {
        codice(&s, c.testo);
        EXPECT_EQ(box(&s, "Cod1")->text(), c.codice);
        EXPECT_EQ(btxt(&s, 1)->text(), c.descrizione);
        EXPECT_EQ(btxt(&s, 4)->text(), c.euro);
        EXPECT_EQ(btxt(&s, 5)->text(), c.cambi);
        EXPECT_EQ(s.windowTitle(), "VARIAZIONE NAZIONI");
        // The code is locked while a nation is shown, so a save cannot land on a different row.
        EXPECT_FALSE(box(&s, "Cod1")->isEnabled());
        // Leaves the nation without saving and frees the code box for the next case.
        Clicca(&s, "Cmdv(3)");
        EXPECT_EQ(s.windowTitle(), "GESTIONE DELLE NAZIONI");
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AggNazioniTest, SavedPlaceFollowsTheExchangeRateBox)
{
    AggNazioni s;
    MostraEAttiva(&s);
    // An existing nation with place 4 saved with S keeps 4; USD (empty TipoNaz) is saved with N.
    codice(&s, "CHF");
    // Saved unchanged: the S in the box must not replace the stored place 4 with the one for new
    // entries.
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(campo("GesCmb", "CHF").toInt(), 4);
    codice(&s, "USD");
    Scrivi(btxt(&s, 5), "S");
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(campo("GesCmb", "USD").toInt(), kPostoCambioNuovo);
    // The flag was NULL and shown as N; saving stores the N that was shown.
    EXPECT_EQ(campo("TipoNaz", "USD").toString(), "N");
    // A new nation saved with S right after CHF (place 4) was shown gets 999, and one blank
    // in the euro-area box it never entered.
    codice(&s, "CHF");
    // CHF is left without saving, but its place 4 was the last one read. The nation inserted next
    // must not inherit it.
    Clicca(&s, "Cmdv(3)");
    risposte.poi(MbRisposta::Yes, "NAZIONE INESISTENTE: INSERISCI");
    codice(&s, "GBP");
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -INSERIMENTO"));
    EXPECT_EQ(s.windowTitle(), "INSERIMENTO NAZIONI");
    // There is no row to delete yet during an insertion, so the delete button is hidden.
    EXPECT_FALSE(s.findChild<QPushButton*>("Cmdv(2)")->isVisible());
    QTest::keyClicks(btxt(&s, 1), "regno unito");
    Scrivi(btxt(&s, 5), "S");
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(campo("GesCmb", "GBP").toInt(), kPostoCambioNuovo);
    EXPECT_EQ(campo("Descrizione", "GBP").toString(), "REGNO UNITO");
    EXPECT_EQ(campo("TipoNaz", "GBP").toString(), " ");
    // Any nation saved with N gets 0.
    codice(&s, "CHF");
    Scrivi(btxt(&s, 5), "N");
    Clicca(&s, "Cmdv(1)");
    EXPECT_EQ(campo("GesCmb", "CHF").toInt(), 0);

    struct Caso {
        // The exchange box, the code being saved and the code last shown, in the order of the
        // call.
        QString box, codice, mostrato;
        int posto, atteso;
    };
    // The stored place is kept only when the box says S, the code saved is the one shown and its
    // place is not zero: 4 stays 4 for CHF. GBP after CHF, or CHF with place 0, gets 999. N or a
    // blank gives 0.
    for (const Caso& c : {Caso{"s", "CHF", "CHF", 4, 4}, Caso{"S", "GBP", "CHF", 4, 999}, Caso{"S", "CHF", "CHF", 0, 999},
                          Caso{"N", "CHF", "CHF", 4, 0}, Caso{" ", "GBP", "", 0, 0}})
        EXPECT_EQ(PostoCambioDaSalvare(c.box, c.codice, c.mostrato, c.posto), c.atteso) << c.codice.toStdString();
}

TEST_F(AggNazioniTest, UnknownAndBlankCodes)
{
    AggNazioni s;
    MostraEAttiva(&s);
    risposte.poi(MbRisposta::No, "NAZIONE INESISTENTE: INSERISCI");
    codice(&s, "ZZ");
    // The second button is the preselected one.
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2);
    EXPECT_EQ(QApplication::focusWidget(), box(&s, "Cod1"));
    // The refusal must leave no row behind.
    EXPECT_FALSE(campo("Codice", "ZZ").isValid());
    risposte.poi(MbRisposta::Ok, "INDICARE UNA NAZIONE");
    codice(&s, "");
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -CODICE"));
    EXPECT_EQ(QApplication::focusWidget(), box(&s, "Cod1"));
}

TEST_F(AggNazioniTest, SteppingAndDeleting)
{
    AggNazioni s;
    MostraEAttiva(&s);
    codice(&s, "ITL");
    Clicca(&s, "Cmdv(3)");
    // The code is only written into the box, without leaving it; the step starts from that text.
    Scrivi(box(&s, "Cod1"), "ITL");
    // Button 0 moves forward and button 1 back, in code order: CHF, ITL, USD. At either end the
    // nation shown stays.
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(box(&s, "Cod1")->text(), "USD");
    Clicca(&s, "Muoviti(0)");
    EXPECT_EQ(box(&s, "Cod1")->text(), "USD") << "nothing after the last";
    Clicca(&s, "Muoviti(1)");
    Clicca(&s, "Muoviti(1)");
    EXPECT_EQ(box(&s, "Cod1")->text(), "CHF");
    Clicca(&s, "Muoviti(1)");
    EXPECT_EQ(box(&s, "Cod1")->text(), "CHF") << "nothing before the first";
    EXPECT_EQ(btxt(&s, 1)->text(), "SVIZZERA");

    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE DELLA NAZIONE");
    Clicca(&s, "Cmdv(2)");
    EXPECT_TRUE(campo("Codice", "CHF").isValid());
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELLA NAZIONE");
    Clicca(&s, "Cmdv(2)");
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ELIMINAZIONE"));
    EXPECT_FALSE(campo("Codice", "CHF").isValid());
    // After a deletion the code box holds one blank and can be typed in again.
    EXPECT_EQ(box(&s, "Cod1")->text(), " ");
    EXPECT_TRUE(box(&s, "Cod1")->isEnabled());
}

TEST_F(AggNazioniTest, RefusedDeleteSaysSoAndKeepsTheRow)
{
    // The trigger refuses this one deletion, so the screen meets a real database error after the
    // user has said yes.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.NoUsd BEFORE DELETE ON TabNazioni WHEN old.Codice = 'USD' "
                                     "BEGIN SELECT RAISE(ABORT, 'vietato'); END").ok);
    AggNazioni s;
    MostraEAttiva(&s);
    codice(&s, "USD");
    ASSERT_EQ(btxt(&s, 1)->text(), "STATI UNITI");
    // Two answers in the order the boxes appear: the confirmation, then the notice that USD was
    // not deleted.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELLA NAZIONE").poi(MbRisposta::Ok, "NON CANCELLO USD");
    Clicca(&s, "Cmdv(2)");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(campo("Codice", "USD").isValid());
    // The screen is cleared even though the row is still there.
    EXPECT_EQ(box(&s, "Cod1")->text(), " ");
}
