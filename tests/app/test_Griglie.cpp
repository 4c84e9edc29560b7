#include "app/Archivi.h"
#include "app/ui/Griglie.h"
#include "platform/ui/Schermo.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableWidget>

namespace {
// A grid as a screen builds it at load: four columns with their design widths (pixels).
struct Griglia {
    QTableWidget g{3, 4};
    Griglia()
    {
        const int progetto[] = {100, 80, 60, 40};
        for (int c = 0; c < 4; ++c) g.setColumnWidth(c, progetto[c]);
    }
    QList<int> larghezze() const
    {
        QList<int> r;
        for (int c = 0; c < g.columnCount(); ++c) r << g.columnWidth(c);
        return r;
    }
};

struct GriglieTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;  // no box may appear: every failure here is silent

    // The first five width fields of the key's row; -1 for an empty field.
    QList<int> riga(const QString& chiave)
    {
        QList<int> r;
        for (int i = 1; i <= 5; ++i) {
            const QVariant v = gDbOperativo.Valore(QString("SELECT LcCol%1 FROM dati.LayOutCol WHERE LcChiave = ?").arg(i), {chiave});
            r << (v.isNull() ? -1 : v.toInt());
        }
        return r;
    }
};

TEST_F(GriglieTest, FirstVisitAddsTheRowInTwipsAndTheNextVisitRestoresIt)
{
    {
        Griglia prima;
        RipristinaColonneGriglia(&prima.g, "EleMov");  // nothing stored yet: design widths stay
        EXPECT_EQ(prima.larghezze(), QList<int>({100, 80, 60, 40}));
        prima.g.setColumnWidth(0, 150);
        prima.g.setColumnWidth(3, 30);
        SalvaColonneGriglia(&prima.g, "EleMov");
    }
    EXPECT_EQ(riga("EleMov"), QList<int>({150 * 15, 80 * 15, 60 * 15, 30 * 15, -1}));
    EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.LayOutCol").toInt(), 1);

    Griglia seconda;
    RipristinaColonneGriglia(&seconda.g, "EleMov");
    EXPECT_EQ(seconda.larghezze(), QList<int>({150, 80, 60, 30}));
    // Another screen's key is another row.
    Griglia altra;
    RipristinaColonneGriglia(&altra.g, "ChkMov");
    EXPECT_EQ(altra.larghezze(), QList<int>({100, 80, 60, 40}));
}

TEST_F(GriglieTest, AHiddenColumnKeepsTheWidthStoredForIt)
{
    Griglia g;
    SalvaColonneGriglia(&g.g, "ChkMov");
    g.g.setColumnWidth(0, 90);
    g.g.setColumnHidden(1, true);
    SalvaColonneGriglia(&g.g, "chkmov");  // keys compare without regard to case
    EXPECT_EQ(riga("ChkMov"), QList<int>({90 * 15, 80 * 15, 60 * 15, 40 * 15, -1}));
}

TEST_F(GriglieTest, StoredWidthsThatAreMissingZeroOrOneTwipAreNotApplied)
{
    struct Caso {
        QVariant campo;
        int attesa;  // pixels of column 0 afterwards (design: 100)
    };
    const Caso casi[] = {{QVariant(), 100}, {0, 100}, {1, 100}, {-300, 100}, {1200, 80}, {3000, 200}, {" 450", 30}};
    for (const Caso& c : casi) {
        gDbOperativo.Execute("DELETE FROM dati.LayOutCol");
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.LayOutCol (LcChiave, LcCol1, LcCol2) VALUES ('ChkCliC', ?, 600)", {c.campo}).ok);
        Griglia g;
        RipristinaColonneGriglia(&g.g, "ChkCliC");
        EXPECT_EQ(g.larghezze(), QList<int>({c.attesa, 40, 60, 40})) << c.campo.toString().toStdString();
    }
}

TEST_F(GriglieTest, WithoutTheTableBothDoNothingAndSayNothing)
{
    ASSERT_TRUE(gDbOperativo.Execute("DROP TABLE dati.LayOutCol").ok);
    Griglia g;
    g.g.setColumnWidth(2, 77);
    SalvaColonneGriglia(&g.g, "ChkCliC");
    RipristinaColonneGriglia(&g.g, "ChkCliC");
    EXPECT_EQ(g.larghezze(), QList<int>({100, 80, 77, 40}));
    EXPECT_FALSE(gDbOperativo.EsisteTabella("LayOutCol"));
    EXPECT_EQ(risposte.quanti(), 0);
}
} // namespace

namespace {
// A grid over a model, shown, with the starting widths of a screen that come from twips.
struct GrigliaMostrata {
    QTableWidget g{0, 3};
    explicit GrigliaMostrata(const QString& intestazioneLunga)
    {
        g.setHorizontalHeaderLabels({"COD", intestazioneLunga, "CAP"});
        for (int c = 0; c < 3; ++c) g.setColumnWidth(c, 20);
        g.resize(600, 400);
    }
    void righe(const QList<QStringList>& r)
    {
        g.setRowCount(int(r.size()));
        for (int i = 0; i < r.size(); ++i)
            for (int c = 0; c < 3; ++c) g.setItem(i, c, new QTableWidgetItem(r.at(i).at(c)));
        QCoreApplication::processEvents();
    }
    // The width the text needs in the grid's font (the column's own margins aside).
    int testo(const QString& t) const { return g.fontMetrics().horizontalAdvance(t); }
};
} // namespace

// The old widths in twips leave a client code or a postcode as "..." today: a column no one
// has given a width is widened to its caption and to its widest value on the first screenful,
// trailing blanks aside; a width stored or dragged by the user stays.
TEST_F(GriglieTest, AColumnWithoutAStoredWidthIsAsWideAsItsCaptionAndItsWidestValue)
{
    GrigliaMostrata g("RAGIONE SOCIALE ESTESA");
    g.g.show();
    AdattaColonneGriglia(&g.g);
    g.righe({{"1234567", "ROSSI", "20121      "}, {"12", "BIANCHI", "201"}});
    EXPECT_GE(g.g.columnWidth(0), g.testo("1234567"));
    EXPECT_GE(g.g.columnWidth(1), g.testo("RAGIONE SOCIALE ESTESA"));
    EXPECT_GE(g.g.columnWidth(2), g.testo("20121"));
    EXPECT_LT(g.g.columnWidth(2), g.testo("20121      ") + 1) << "the blanks a field is padded with count for nothing";
    // Rows far below the first screenful do not widen it; rows of a new fill do.
    const int cap = g.g.columnWidth(2);
    QList<QStringList> molte;
    for (int i = 0; i < 200; ++i) molte << QStringList{"1", "X", i == 199 ? "2012120121201212012120121" : "1"};
    g.righe(molte);
    EXPECT_EQ(g.g.columnWidth(2), cap);
    g.righe({{"1", "X", "CAP MOLTO PIU' LUNGO"}});
    EXPECT_GE(g.g.columnWidth(2), g.testo("CAP MOLTO PIU' LUNGO"));
}

TEST_F(GriglieTest, AStoredWidthIsKeptByTheRule)
{
    {
        Griglia prima;
        prima.g.setColumnWidth(0, 30);
        SalvaColonneGriglia(&prima.g, "ChkCliC");
    }
    GrigliaMostrata g("NOME");
    g.g.show();
    RipristinaColonneGriglia(&g.g, "ChkCliC");
    AdattaColonneGriglia(&g.g);
    g.righe({{"1234567890123", "ROSSI MARIO", "20121"}});
    EXPECT_EQ(g.g.columnWidth(0), 30) << "the width the user stored";
    EXPECT_GE(g.g.columnWidth(1), g.testo("ROSSI MARIO"));
}
