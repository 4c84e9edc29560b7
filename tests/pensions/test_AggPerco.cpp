// The path list screen: finding a path by its first letters, the insert question, the browse
// buttons at both ends, adding, deleting and leaving; and its opening from the mandate screen.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "pensions/Percorsi.h"
#include "pensions/ui/AggPerco.h"
#include "platform/ui/StatusBar.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each round can deliver events that the round before it posted, such as a focus change or a
// close, so an action that sets off a chain needs more than one.
void Passi(int n)
{
    for (int i = 0; i < n; ++i) QApplication::processEvents();
}

// Each test starts from four paths and no error number. Answers have to be queued in `risposte`
// before the action that opens the message box.
struct AggPercoTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gNumErrore = 0;
        // AB1 and AB2 share their first letters, so a search for "ab" has to choose between them;
        // the four rows are also the total the status panel shows at opening.
        for (const char* c : {"AB1", "AB2", "BILANCIATO", "ZETA"})
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Percorsi (Codice) VALUES (?)", {c}).ok);
    }
    // Widgets are found by object name and the result is dereferenced at once, so these names must
    // match the ones the screen gives.
    static QLineEdit* cod1(QWidget* s) { return s->findChild<QLineEdit*>("Cod1"); }
    static QPushButton* bottone(QWidget* s, const QString& nome) { return s->findChild<QPushButton*>(nome); }
    static QString stato(QWidget* s) { return s->findChild<QLabel*>("Panel(1)")->text(); }
    // Types the name and leaves the box with Enter.
    static void scrivi(QWidget* s, const QString& testo)
    {
        Scrivi(cod1(s), testo);
        QTest::keyClick(cod1(s), Qt::Key_Return);
        Passi(3);
    }
    // A path counts as shown when the box is locked and the three buttons are visible together.
    // isVisible() is true only inside a window that is itself shown, so MostraEAttiva has to come
    // first.
    static bool mostrato(QWidget* s)
    {
        return !cod1(s)->isEnabled() && bottone(s, "Cmdv(1)")->isVisible() && bottone(s, "Cmdv(2)")->isVisible() &&
               bottone(s, "Cmdv(3)")->isVisible();
    }
};

} // namespace

TEST_F(AggPercoTest, LePrimeLettereMostranoIlPrimoPercorso)
{
    AggPerco s;
    MostraEAttiva(&s, 2);
    EXPECT_EQ(s.windowTitle(), "GESTIONE PERCORSI DEI FONDI PENSIONE");
    EXPECT_EQ(stato(&s), " Record totali=4");
    EXPECT_TRUE(bottone(&s, "Muoviti(0)")->isVisible());
    EXPECT_FALSE(bottone(&s, "Cmdv(1)")->isVisible());
    scrivi(&s, "ab");
    EXPECT_EQ(cod1(&s)->text(), "AB1") << "typed upper case, the first in name order";
    EXPECT_TRUE(mostrato(&s));
    EXPECT_FALSE(bottone(&s, "Muoviti(0)")->isVisible());
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AggPercoTest, UnNomeNuovoConNoRestaModificabileConSiEAggiunto)
{
    AggPerco s;
    MostraEAttiva(&s, 2);
    risposte.poi(MbRisposta::No, "PERCORSO INESISTENTE: INSERISCI");
    scrivi(&s, "CAUTO");
    // Nothing left in the queue means that the question really came up and took its answer.
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().pulsanteDefault, 2) << "No is the default";
    EXPECT_TRUE(cod1(&s)->isEnabled());
    EXPECT_EQ(cod1(&s)->text(), "CAUTO");
    EXPECT_EQ(QApplication::focusWidget(), cod1(&s));
    EXPECT_FALSE(EsistePercorso("CAUTO"));

    risposte.poi(MbRisposta::Yes, "PERCORSO INESISTENTE: INSERISCI");
    // The box still holds CAUTO and the focus after the No, so Enter alone brings the question
    // back.
    QTest::keyClick(cod1(&s), Qt::Key_Return);
    Passi(3);
    EXPECT_TRUE(EsistePercorso("CAUTO"));
    // After the insertion the box holds a single space, not an empty string, and is ready for
    // another name.
    EXPECT_EQ(cod1(&s)->text(), " ");
    EXPECT_TRUE(cod1(&s)->isEnabled());
    EXPECT_EQ(stato(&s), " Record totali=5");

    risposte.poi(MbRisposta::Ok, "INDICARE UN PERCORSO");
    scrivi(&s, " ");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -CODICE"));
}

TEST_F(AggPercoTest, IPulsantiDiScorrimentoAgliEstremi)
{
    AggPerco s;
    MostraEAttiva(&s, 2);
    // Muoviti(0) goes forward in name order and Muoviti(1) back: from AB2 they reach BILANCIATO
    // and AB1. ZETA and AB1 are the two ends.
    struct Caso {
        const char* partenza;
        const char* pulsante;
        const char* atteso;
    } casi[] = {{"AB2", "Muoviti(0)", "BILANCIATO"}, {"AB2", "Muoviti(1)", "AB1"}, {"ZETA", "Muoviti(0)", "ZETA"},
                {"AB1", "Muoviti(1)", "AB1"}};
    for (const Caso& c : casi) {
        scrivi(&s, c.partenza);
        ASSERT_EQ(cod1(&s)->text(), c.partenza);
        // Browsing from a shown path: its buttons come back with the box.
        Clicca(&s, "Cmdv(3)", 2);
        // setText() puts the name back without a key press or Enter, so the browse button starts
        // from it and not from a lookup by first letters.
        cod1(&s)->setText(c.partenza);
        Clicca(&s, c.pulsante, 2);
        EXPECT_EQ(cod1(&s)->text(), c.atteso) << c.partenza << " " << c.pulsante;
        // At either end nothing is shown: the box stays as it was typed.
        const bool fine = QString(c.partenza) == c.atteso;
        EXPECT_EQ(mostrato(&s), !fine) << c.partenza << " " << c.pulsante;
        // A successful move locks the box, which must be freed before the next name can be typed.
        if (!fine) Clicca(&s, "Cmdv(3)", 2);
    }
    EXPECT_EQ(risposte.quanti(), 0) << "moving to the buttons checks nothing";
}

TEST_F(AggPercoTest, ConfermaSuUnPercorsoEsistenteEliminaConNoESi)
{
    AggPerco s;
    MostraEAttiva(&s, 2);
    scrivi(&s, "BIL");
    ASSERT_EQ(cod1(&s)->text(), "BILANCIATO");
    // Confirming a path that already exists neither adds nor removes a row; it only clears the
    // box.
    Clicca(&s, "Cmdv(1)", 2);
    EXPECT_EQ(ContaPercorsi(), 4);
    EXPECT_EQ(cod1(&s)->text(), " ");

    scrivi(&s, "ZE");
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE DEL PERCORSO");
    Clicca(&s, "Cmdv(2)", 2);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(mostrato(&s)) << "No keeps the path shown and the box locked";
    EXPECT_EQ(cod1(&s)->text(), "ZETA");
    EXPECT_TRUE(EsistePercorso("ZETA"));
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL PERCORSO");
    Clicca(&s, "Cmdv(2)", 2);
    EXPECT_FALSE(EsistePercorso("ZETA"));
    EXPECT_EQ(stato(&s), " Record totali=3");
}

TEST_F(AggPercoTest, UscitaConUnNomeNuovoChiudeSenzaDomanda)
{
    AggPerco s;
    MostraEAttiva(&s, 2);
    Scrivi(cod1(&s), "NUOVO");
    // The click comes while the box holds an unknown name not yet entered; leaving must raise no
    // insert question and store nothing.
    Clicca(&s, "Cmdv(0)", 3);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_FALSE(EsistePercorso("NUOVO"));
}

TEST_F(AggPercoTest, SenzaTabellaRiprovaEPoiSiChiude)
{
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.Percorsi RENAME TO PercorsiVia").ok);
    // Both answers are queued before the screen is built, because the table is opened in its
    // constructor: the two messages are counted before show().
    risposte.poi(MbRisposta::Retry).poi(MbRisposta::Cancel);
    AggPerco s;
    EXPECT_EQ(risposte.quanti(), 2);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith("ERRORE IN APERTURA TABELLA 'PERCORSI'\n"));
    EXPECT_EQ(risposte.ultimo().titolo, "ERRORE IN APERTURA TABELLA");
    EXPECT_FALSE(s.percorsiAperto());
    EXPECT_EQ(gNumErrore, 0);
    s.show();
    Passi(4);
    EXPECT_FALSE(s.isVisible()) << "closed at its first activation";
    // Gives the table its own name back before the test ends.
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.PercorsiVia RENAME TO Percorsi").ok);
}
