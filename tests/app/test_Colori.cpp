/*
 * Exercises the colour picker end to end: the custom colours load from dati.Colori into a byte
 * buffer and on into Qt's dialog, and a confirmed dialog sends them back the same way. The picked
 * colour returns as text, a space followed by red + green * 256 + blue * 65536. Dialogs and
 * message boxes are answered by scripts that must be queued before ScegliColore is called, because
 * it runs modally. The buffer, the open flag and Qt's custom palette are global, so they outlive a
 * single test and the fixture resets the flag and the palette. The last two tests need neither
 * database nor dialog: they check the contrast ratio and the byte layout alone.
 */
#include "app/Archivi.h"
#include "app/Colori.h"
#include "app/Comune.h"
#include "app/ui/SceltaColore.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {
struct ColoriTest : ::testing::Test {
    DatiDiProva dati;
    QWidget form;

    void SetUp() override
    {
        gApertoColori = false;
        // Whatever an earlier dialog left in Qt's own palette must not look like a loaded colour.
        for (int k = 0; k < kColoriPersonali; ++k) QColorDialog::setCustomColor(k, QColor(200, 200, 200));
    }

    // A failed ASSERT leaves only this helper: the test that called it is marked failed but runs
    // on.
    void righe(const QList<QPair<int, int>>& valori)
    {
        for (const auto& [ind, rgb] : valori)
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Colori (ColInd, ColRgb) VALUES (?, ?)", {ind, rgb}).ok);
    }

    // Reads the table by its own query, so the tests compare what is really stored and not what
    // the buffer holds.
    QMap<int, int> tabella()
    {
        QMap<int, int> r;
        QSqlQuery q(Workspace::predefinito().connessione());
        q.exec("SELECT ColInd, ColRgb FROM dati.Colori");
        while (q.next()) r.insert(q.value(0).toInt(), q.value(1).toInt());
        return r;
    }

    // The user's step: records what the dialog showed, picks a colour, changes custom colour 2
    // and presses OK.
    ModaleScriptata::Passo conferma(QColor scelto, QList<QColor>* visti)
    {
        // The step runs while the dialog is open, after this function has returned: scelto is
        // captured by value, and the list behind visti must outlive the dialog.
        return [this, scelto, visti](QDialog* d) {
            auto* dlg = qobject_cast<QColorDialog*>(d);
            EXPECT_TRUE(dlg);
            // EXPECT does not stop the step, and ASSERT cannot be used in a lambda that returns a
            // value, so a wrong dialog type is turned away here before dlg is used.
            if (!dlg) return int(QDialog::Rejected);
            EXPECT_EQ(dlg->parentWidget(), &form);
            // Read before anything is changed below, so the list holds what was loaded for the
            // dialog.
            for (int k = 0; k < kColoriPersonali; ++k) *visti << QColorDialog::customColor(k);
            dlg->setCurrentColor(scelto);
            // Colour 2 takes rows 8 to 11 of the table: 1, 2, 3 and a zero.
            QColorDialog::setCustomColor(2, QColor(1, 2, 3));
            QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton);
            return dlg->result();
        };
    }
};

TEST_F(ColoriTest, ConfirmedChoiceGivesTheRgbTextAndStoresTheCustomColoursByteByByte)
{
    // Custom colour 0 = (10, 20, 30), colour 5 = (255, 0, 128); row 70 has no place in the buffer.
    righe({{0, 10}, {1, 20}, {2, 30}, {3, 0}, {20, 255}, {21, 0}, {22, 128}, {70, 99}});
    QList<QColor> visti;
    ModaleScriptata modali;
    modali.poi(conferma(QColor(12, 34, 56), &visti));
    const QString scelto = ScegliColore(&form);

    // 12 + 8704 + 3670016 gives " 3678732".
    EXPECT_EQ(scelto, " " + QString::number(12 + 34 * 256 + 56 * 65536));
    EXPECT_EQ(modali.mostrate(), QStringList({"ScegliColore"}));
    ASSERT_EQ(visti.size(), kColoriPersonali);
    EXPECT_EQ(visti[0], QColor(10, 20, 30));
    EXPECT_EQ(visti[5], QColor(255, 0, 128));
    EXPECT_EQ(visti[1], QColor(0, 0, 0));  // no rows: black, not what Qt had before

    const QMap<int, int> t = tabella();
    // The 64 rows of the buffer plus row 70, which the store leaves alone.
    EXPECT_EQ(t.size(), kByteColoriPersonali + 1);
    // Rows 20 to 23 are colour 5 (4 * 5 = 20); row 23 was missing at the start and is added as 0.
    const QList<QPair<int, int>> attesi{{0, 10}, {1, 20}, {2, 30}, {3, 0}, {8, 1}, {9, 2}, {10, 3}, {11, 0},
                                        {20, 255}, {21, 0}, {22, 128}, {23, 0}, {63, 0}, {70, 99}};
    for (const auto& [ind, rgb] : attesi) EXPECT_EQ(t.value(ind, -1), rgb) << "ColInd " << ind;
    EXPECT_EQ(gColoriPersonali[8], 1);
    EXPECT_FALSE(gApertoColori);
    EXPECT_FALSE(gRsColori.aperto());
}

TEST_F(ColoriTest, EmptyTableGetsAllSixtyFourRowsAndTheNextDialogShowsThem)
{
    QList<QColor> visti;
    ModaleScriptata modali;
    modali.poi(conferma(QColor(255, 255, 255), &visti));
    EXPECT_EQ(ScegliColore(&form), " 16777215");
    EXPECT_EQ(tabella().size(), kByteColoriPersonali);

    QList<QColor> secondi;
    modali.poi(conferma(QColor(0, 0, 0), &secondi));
    EXPECT_EQ(ScegliColore(&form), " 0");
    ASSERT_EQ(secondi.size(), kColoriPersonali);
    EXPECT_EQ(secondi[2], QColor(1, 2, 3));
}

TEST_F(ColoriTest, CancelReturnsEmptyAndWritesNothing)
{
    righe({{0, 7}, {1, 8}, {2, 9}});
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        // Changed before Escape, so that a store made on cancel would show as 100 in place of 7.
        QColorDialog::setCustomColor(0, QColor(100, 100, 100));
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    // Empty text means no choice; black, by contrast, comes back as " 0".
    EXPECT_EQ(ScegliColore(&form), "");
    EXPECT_EQ(tabella(), (QMap<int, int>{{0, 7}, {1, 8}, {2, 9}}));
    EXPECT_FALSE(gApertoColori);
}

TEST_F(ColoriTest, WithoutRowZeroNothingIsLoaded)
{
    // These are the bytes of colour 1, which would read (50, 60, 70) if they were loaded; row 0
    // decides whether the table is read into the buffer.
    righe({{4, 50}, {5, 60}, {6, 70}});
    QList<QColor> visti;
    ModaleScriptata modali;
    modali.poi(conferma(QColor(1, 1, 1), &visti));
    ScegliColore(&form);
    ASSERT_EQ(visti.size(), kColoriPersonali);
    EXPECT_EQ(visti[1], QColor(0, 0, 0));
}

TEST_F(ColoriTest, TableThatCannotBeOpenedCancelledStillShowsTheDialogAndStoresNothing)
{
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.Colori").ok);
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA TABELLA 'COLORI'\n");
    QList<QColor> visti;
    ModaleScriptata modali;
    modali.poi(conferma(QColor(0, 0, 255), &visti));
    EXPECT_EQ(ScegliColore(&form), " " + QString::number(255 * 65536));
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().titolo, "ERRORE APERTURA TABELLA");
    // The store must not create the missing table again.
    EXPECT_FALSE(gDbOperativo.EsisteTabella("Colori"));
    EXPECT_FALSE(gApertoColori);
}

TEST_F(ColoriTest, AFailedWriteIsReportedAndRolledBackWhole)
{
    righe({{0, 10}, {1, 20}, {2, 30}, {3, 0}});
    // Rows 0 to 3 exist and the others do not, so the store fails when it has to insert.
    ASSERT_TRUE(gDbOperativo.Execute("CREATE TRIGGER dati.ColoriBloccati BEFORE INSERT ON Colori "
                                     "BEGIN SELECT RAISE(ABORT, 'bloccato'); END").ok);
    RispostaScriptata risposte;
    risposte.poi(MbRisposta::Ok, "ERRORE IN AGGIORNAMENTO TABELLA 'COLORI'");
    QList<QColor> visti;
    ModaleScriptata modali;
    modali.poi([&](QDialog* d) {
        // Gives the existing rows 0 to 2 new values, so a partial write left behind would show as
        // 90, 91, 92.
        QColorDialog::setCustomColor(0, QColor(90, 91, 92));
        return conferma(QColor(5, 0, 0), &visti)(d);
    });
    // The colour itself was chosen; only the custom colours could not be kept.
    EXPECT_EQ(ScegliColore(&form), " 5");
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(tabella(), (QMap<int, int>{{0, 10}, {1, 20}, {2, 30}, {3, 0}}));
    // A transaction left open here would take in later writes.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    EXPECT_FALSE(gApertoColori);
}

TEST_F(ColoriTest, TextColourTooLightOnWhiteIsQuestionedAndKeptOrChosenAgain)
{
    RispostaScriptata risposte;
    const QColor giallo(255, 255, 128), blu(0, 0, 192);
    // A light colour refused, then a dark one: the dark one is taken, asked nothing.
    ModaleScriptata modali;
    // The steps are used in the order queued: yellow for the first dialog, blue for the one opened
    // after the No.
    for (const QColor& c : {giallo, blu})
        modali.poi([c](QDialog* d) {
            static_cast<QColorDialog*>(d)->setCurrentColor(c);
            return int(QDialog::Accepted);
        });
    risposte.poi(MbRisposta::No, "COLORE POCO LEGGIBILE SU SFONDO BIANCO (CONTRASTO 1,1:1, ALMENO 3:1)");
    // The second argument turns the contrast question on; without it a light colour is taken as it
    // is.
    EXPECT_EQ(ScegliColore(&form, true), TestoColore(RGB(0, 0, 192)));
    EXPECT_EQ(modali.mostrate().size(), 2);
    EXPECT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::YesNo);

    // The advisor may keep it.
    modali.poi([giallo](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(giallo);
        return int(QDialog::Accepted);
    });
    risposte.poi(MbRisposta::Yes, "LO VUOI TENERE?");
    EXPECT_EQ(ScegliColore(&form, true), TestoColore(RGB(255, 255, 128)));
    // The count runs over the whole test: one question for the refused yellow, one for the kept
    // one.
    EXPECT_EQ(risposte.quanti(), 2);

    // A colour for other uses is not questioned.
    modali.poi([giallo](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(giallo);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ScegliColore(&form), TestoColore(RGB(255, 255, 128)));
    EXPECT_EQ(risposte.quanti(), 2);
}

// The ratio is 1.05 / (luminance + 0.05): white gives 1.05 / 1.05 = 1, black 1.05 / 0.05 = 21, and
// mid grey, of luminance about 0.216, gives 3.95.
TEST(ContrastoSuBianco, RatiosOfKnownColours)
{
    struct Caso {
        quint32 rgb;
        double contrasto;
    };
    // Red is the low byte: RGB(0, 0, 255) is blue.
    const Caso casi[] = {{RGB(255, 255, 255), 1.0}, {RGB(0, 0, 0), 21.0},   {RGB(128, 128, 128), 3.95},
                         {RGB(255, 0, 0), 4.0},     {RGB(0, 0, 255), 8.59}, {RGB(255, 255, 0), 1.07},
                         {RGB(0, 255, 0), 1.37}};
    for (const Caso& c : casi) EXPECT_NEAR(ContrastoSuBianco(c.rgb), c.contrasto, 0.01) << c.rgb;
}

TEST(ColoriBuffer, ColoursMapToTheirFourBytesAndBack)
{
    struct Caso {
        int k;
        quint32 rgb;
    };
    // Index 15 is the last colour, in bytes 60 to 63.
    const Caso casi[] = {{0, RGB(1, 2, 3)}, {15, RGB(255, 255, 255)}, {7, RGB(0, 128, 0)}};
    // A filler that none of the cases writes, so untouched bytes can be told from written ones.
    gColoriPersonali.fill(0xEE);
    for (const Caso& c : casi) {
        ImpostaColorePersonale(c.k, c.rgb);
        EXPECT_EQ(ColorePersonale(c.k), c.rgb);
        EXPECT_EQ(gColoriPersonali[size_t(4 * c.k) + 3], 0) << c.k;
    }
    EXPECT_EQ(gColoriPersonali[0], 1);
    EXPECT_EQ(gColoriPersonali[1], 2);
    EXPECT_EQ(gColoriPersonali[2], 3);
    EXPECT_EQ(gColoriPersonali[4], 0xEE);  // colour 1 untouched
    // Index 16 would start at byte 64, past the last colour: the write is ignored and the read
    // gives 0.
    ImpostaColorePersonale(16, RGB(9, 9, 9));
    EXPECT_EQ(ColorePersonale(16), 0u);
    EXPECT_EQ(TestoColore(RGB(0, 0, 1)), " 65536");
}
} // namespace
