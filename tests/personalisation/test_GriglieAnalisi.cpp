// The three analysis grids of the personalisation control and setting screens over a fixture
// analysis table: which rows each grid takes, colours, bold and tips, the double click to the
// movement list, the target edits of the setting grids and the display choices with their ini
// keys.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "personalisation/Obiettivi.h"
#include "personalisation/ui/GriglieAnalisi.h"
#include "personalisation/ui/ScelteAnalisi.h"
#include "platform/ui/Schermo.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// The three components are equal: 192 + 192 * 256 + 192 * 65536 = 12632256.
constexpr quint32 kRecente = 12632256;  // RGB(192, 192, 192), the recent-mandate background

// Serves both screens: apri builds the grids for the one asked for, with the display choices
// beside them only for the control. What the widgets ask for is collected in richieste and
// variati, so a test can check both that a request came and that none came.
struct GriglieAnalisiTest : ::testing::Test {
    std::unique_ptr<DatiDiProva> dati = std::make_unique<DatiDiProva>();
    std::unique_ptr<QWidget> ospite;
    // griglie and scelte are children of ospite and are deleted with it: after ospite.reset() or
    // another apri the old pointers must not be used.
    GriglieAnalisi* griglie = nullptr;
    ScelteAnalisi* scelte = nullptr;
    // Filled by the grids and by the choices alike, in the order the requests arrive.
    QList<RichiestaAnalisi> richieste;
    int variati = 0;
    // Saved while the fixture is built, before SetUp overwrites the globals, so TearDown can put
    // them back.
    QString iniPrima = gIniProgramma, comunePrima = gIniComune;
    qint32 clientePrima = gCodCliente;
    QString mandatoPrima = gCodMandato;
    int larghezzaPrima = gLarghezzaSchermo;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        gIniProgramma = dati->iniProgramma();
        gIniComune = dati->iniComune();
        // A fixed width, so that this global does not vary with the display the tests run on.
        gLarghezzaSchermo = 20000;
        // 0 stands for no current client; a test that needs one sets it itself.
        gCodCliente = 0;
        gDatiVariati = false;
    }
    void TearDown() override
    {
        // The tooltip belongs to the application and not to the host widget, so one left open
        // would still be visible to the next test.
        QToolTip::hideText();
        // The widgets go while the globals still point at the fixture's ini files.
        ospite.reset();
        gIniProgramma = iniPrima;
        gIniComune = comunePrima;
        gCodCliente = clientePrima;
        gCodMandato = mandatoPrima;
        gLarghezzaSchermo = larghezzaPrima;
        gDatiVariati = false;
        QLocale::setDefault(QLocale::c());
    }
    static void esegui(const QString& sql)
    {
        // A failure here ends only this function; the test itself goes on with the failure
        // recorded.
        ASSERT_TRUE(gDbLavoro.Execute(sql)) << sql.toStdString();
    }
    // One row of the analysis table; the numbers in the table's order: invested, weight of
    // the invested, value, difference, performance, its band, level, weight of the value,
    // allocation band, yield, variance and its deviations.
    static void riga(const QString& tabella, const QString& chiave, const QString& gruppo, const QString& prodotto,
                     const QString& colore, QList<double> n, QVariant sfondo = QVariant())
    {
        // Short lists are filled up with zeros to the fifteen numeric columns, so {} gives a row
        // of zeros and a caller can stop at the last value that matters.
        n.resize(15);
        QSqlQuery q(Workspace::predefinito().connessione());
        // A table name cannot be bound, so it is joined into the text. The values are bound by
        // position: 4 texts, 15 numbers, the colour and the background make the 21 placeholders,
        // and their order must follow the column list.
        q.prepare("INSERT INTO main." + tabella
                  + " (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkInvEff, WkPesoInvEff, WkSaldo, WkDifferenza,"
                    " WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkAdegua, WkPesoSaldo, WkPercAlcMin, WkPercAlcMax,"
                    " WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup, WkColore, WkSfondo)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QVariant& v : {QVariant(chiave), QVariant(gruppo), QVariant(prodotto), QVariant("Prodotto " + prodotto)})
            q.addBindValue(v);
        for (double v : n) q.addBindValue(v);
        q.addBindValue(colore);
        // Left out by the caller, the background is stored as NULL.
        q.addBindValue(sfondo);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The control's fixture: the portfolio; group A beyond its limits and B inside (marked);
    // M001 below its lower limit, M002 inside it and opened in the period, M003 marked. A
    // group key "   y" and a mandate code "0" sit right beside "   z" in the key order.
    void righeControllo()
    {
        // The key tells the kinds of row apart: three spaces and a capital letter for a group, "
        // z" for the whole portfolio, the plain code for a mandate. Spaces sort before digits and
        // letters, so groups come first, then the portfolio, then the mandates. An "N" before the
        // colour number marks a row as inside its limits.
        const QString t = "WWkPersCli";
        riga(t, "   z", ".", ".", "0", {10000, 100, 10500, 500, 5, -99999, 99999, 0, 100});
        // The figures fit together: group A sums M001 and M002 (4000 + 2000 invested, 3800 + 2000
        // in value), and -200 on 6000 gives -3.33. Changing one row means working out the others
        // again.
        riga(t, "   A", ".", "A", "255", {6000, 60, 5800, -200, -3.33, 0, 8, 2, 55, 10, 50});
        riga(t, "   B", ".", "B", "N65280", {4000, 40, 4700, 700, 17.5, 0, 20, 0, 45, 30, 60});
        riga(t, "   y", ".", "Y", "N0", {});
        // Its weight is 3800 / 10500 = 36.19, below the minimum of 40, and its -5 lies below the
        // limit of -2: it breaks both bands.
        riga(t, "M001", "A", "P1", "255", {4000, 40, 3800, -200, -5, -2, 10, 0, 36.19, 40, 60}, 16777215);
        // The performance of 0 is inside -2 to 10, but the weight of 19.05 is above the maximum of
        // 15. It is the one mandate here with a level other than 0 and with the recent background.
        riga(t, "M002", "A", "P2", "255", {2000, 20, 2000, 0, 0, -2, 10, 1.5, 19.05, 10, 15}, kRecente);
        riga(t, "M003", "B", "P3", "N65280", {4000, 40, 4700, 700, 17.5, 0, 20, 0, 44.76, 30, 60}, 16777215);
        // Marked as well, so it must not turn up among the mandates although its key sorts after "
        // z".
        riga(t, "0", "A", "P0", "N255", {});
    }

    // Can be called again in the same test: the new host replaces the old one, and the old grids
    // are deleted with it.
    GriglieAnalisi* apri(OspiteAnalisi o, bool rendimento)
    {
        ospite = std::make_unique<QWidget>();
        ospite->resize(1220 + 500, 800);
        griglie = new GriglieAnalisi(o, rendimento, ospite.get());
        griglie->move(0, 40);
        // The function reads box when it is called, so a test can change the client's code after
        // opening.
        griglie->impostaBoxCliente([this] { return box; });
        QObject::connect(griglie, &GriglieAnalisi::analisiRichiesta, [this](RichiestaAnalisi r) { richieste << r; });
        QObject::connect(griglie, &GriglieAnalisi::valoreVariato, [this] { ++variati; });
        // Only the control has the display choices; tests of the setting screen must not touch
        // scelte.
        if (o == OspiteAnalisi::Controllo) {
            scelte = new ScelteAnalisi(griglie, ospite.get());
            scelte->adjustSize();
            scelte->move(1220, 0);
            // Connected before carica, so a request sent while the stored choices are being loaded
            // would be caught.
            QObject::connect(scelte, &ScelteAnalisi::analisiRichiesta, [this](RichiestaAnalisi r) { richieste << r; });
            scelte->carica();
        }
        griglie->aggiorna();
        // The area is given in twips, here the equivalent of 1200 by 800 pixels, which leaves the
        // choices at x = 1220 clear of the grids.
        griglie->DisponiGriglie(TwipsDaPixel(1200), TwipsDaPixel(800));
        MostraEAttiva(ospite.get());
        return griglie;
    }

    // Grid 0 holds the mandates, 1 the groups and 2 the whole portfolio, here and in the helpers
    // below. The texts are those displayed, with the locale's comma.
    QStringList colonna(int g, int c) const
    {
        QStringList r;
        const QAbstractItemModel* m = griglie->griglia(g)->model();
        for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, c).data().toString();
        return r;
    }
    // A cell without a colour of its own gives an invalid QColor here, so tests that expect the
    // default ask the model whether the role is valid.
    QColor testo(int g, int r, int c) const
    {
        return griglie->griglia(g)->model()->index(r, c).data(Qt::ForegroundRole).value<QColor>();
    }
    QColor sfondo(int g, int r, int c) const
    {
        return griglie->griglia(g)->model()->index(r, c).data(Qt::BackgroundRole).value<QColor>();
    }
    // A cell that supplies no font counts as not bold.
    bool grassetto(int g, int r, int c) const
    {
        const QVariant f = griglie->griglia(g)->model()->index(r, c).data(Qt::FontRole);
        return f.isValid() && f.value<QFont>().bold();
    }
    // In viewport coordinates, so the mouse events must be sent to the viewport and not to the
    // view.
    QPoint centro(int g, int r, int c) const
    {
        return griglie->griglia(g)->visualRect(griglie->griglia(g)->model()->index(r, c)).center();
    }
    static QString campoDb(const QString& tabella, const QString& campo, const QString& chiave)
    {
        QSqlQuery q(Workspace::predefinito().connessione());
        q.prepare("SELECT " + campo + " FROM main." + tabella + " WHERE WkMandato = ?");
        q.addBindValue(chiave);
        if (!q.exec() || !q.next()) return "<none>";
        return q.value(0).toString();
    }
    QString iniProgramma(const QString& k) const { return LeggiIni(gIniProgramma, "PARAMETRI", k); }
    QString iniComune(const QString& k) const { return LeggiIni(gIniComune, "PARAMETRI", k); }

    // A click on the indicator of an option or tick box (its middle may lie past its text).
    static void clicca(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

    // The text of the client's code box as the grids receive it; tests also give it blanks, "0"
    // and "1x".
    QString box = "10";
};

// ---- rows and layout -------------------------------------------------------------------------

TEST_F(GriglieAnalisiTest, EachGridTakesItsKeysAndOnlyNumericColours)
{
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    // One table feeds three grids, and the stray keys "   y" and "0" must appear in none of them.
    EXPECT_EQ(colonna(2, 0), QStringList{"   z"});
    EXPECT_EQ(colonna(1, 0), QStringList{"   A"});
    // M003 is left out because its colour is "N65280"; at the opening only the rows without the
    // mark are taken.
    EXPECT_EQ(colonna(0, 0), (QStringList{"M001", "M002"}));
    EXPECT_EQ(colonna(0, 2), (QStringList{"Prodotto P1", "Prodotto P2"}));
    EXPECT_EQ(colonna(0, 7), (QStringList{"-5", "0"}));
    // The captions of the control screen's grids, by position.
    const QAbstractItemModel* m0 = griglie->griglia(0)->model();
    const QAbstractItemModel* m2 = griglie->griglia(2)->model();
    EXPECT_EQ(m0->columnCount(), 17);
    EXPECT_EQ(m2->columnCount(), 16);
    EXPECT_EQ(m0->headerData(2, Qt::Horizontal).toString(), "PRODOTTO");
    EXPECT_EQ(griglie->griglia(1)->model()->headerData(2, Qt::Horizontal).toString(), "GRUPPO");
    EXPECT_EQ(m0->headerData(8, Qt::Horizontal).toString(), "LOSE %");
    EXPECT_EQ(m0->headerData(16, Qt::Horizontal).toString(), "WkSfondo");
    // The same position can mean different fields in different grids: column 14 is WkColore among
    // the mandates, while in the portfolio grid it is the group.
    EXPECT_EQ(griglie->campo(2, 11), "WkPercAlcMin");
    EXPECT_EQ(griglie->campo(2, 15), "WkPesoSaldo");
    EXPECT_EQ(griglie->campo(0, 14), "WkColore");
}

TEST_F(GriglieAnalisiTest, TheDifferenceShowsTwoDecimalsAndARateNotComputableNC)
{
    for (const OspiteAnalisi o : {OspiteAnalisi::Controllo, OspiteAnalisi::Impostazione}) {
        SCOPED_TRACE(int(o));
        const QString t = TabellaAnalisi(o);
        // Each screen has its own table; it is emptied so that only the rows written below count.
        esegui("DELETE FROM main." + t);
        // Differences as a subtraction leaves them; the group's and the portfolio's rate is none,
        // the group's LOSE % above the 0 that a missing figure would read as.
        riga(t, "   z", ".", ".", "0", {10000, 100, 13912.09, 3912.0899999999997, 0, -99999, 99999});
        riga(t, "   A", ".", "A", "255", {6000, 60, 15332.23, 9332.230000000001, 0, 5, 8});
        riga(t, "M001", "A", "P1", "255", {6000, 60, 15332.23, 9332.230000000001, 10.5, 0, 8});
        // "   z" and "   A" sort before 'M' and lose their rate. "M001" sorts after it, being
        // longer than the 'M' it starts with, and keeps 10.5.
        esegui("UPDATE main." + t + " SET WkDiffPerc = NULL WHERE WkMandato < 'M'");
        apri(o, false);
        EXPECT_EQ(colonna(2, 6), QStringList{"3912,09"});
        EXPECT_EQ(colonna(1, 6), QStringList{"9332,23"});
        EXPECT_EQ(colonna(0, 6), QStringList{"9332,23"});
        EXPECT_EQ(colonna(0, 5), QStringList{"15332,23"}) << "as the balance beside it";
        EXPECT_EQ(colonna(2, 7), QStringList{"n.c."});
        EXPECT_EQ(colonna(1, 7), QStringList{"n.c."});
        EXPECT_EQ(colonna(0, 7), QStringList{"10,5"});
        if (o == OspiteAnalisi::Controllo) {
            // With LOSE at 5, a missing rate read as 0 would be below the limit and turn red.
            // White on white means that the cell stays hidden.
            EXPECT_EQ(testo(1, 0, 8), QColor(255, 255, 255)) << "no breach without a figure";
            EXPECT_EQ(griglie->suggerimento(1, 0, 7).testo, "n.c.");
            // The tip groups the thousands, the cell does not: "9.332,23" against "9332,23".
            EXPECT_EQ(griglie->suggerimento(1, 0, 6).testo, "9.332,23");
        }
        // What is stored stays as it was.
        EXPECT_EQ(gDbLavoro.Valore("SELECT WkDifferenza FROM main." + t + " WHERE WkMandato = 'M001'").toDouble(),
                  9332.230000000001);
        // The missing rate is still NULL in the table: "n.c." is only how it is shown.
        EXPECT_TRUE(gDbLavoro.Valore("SELECT WkDiffPerc FROM main." + t + " WHERE WkMandato = '   z'").isNull());
        ospite.reset();
    }
}

TEST_F(GriglieAnalisiTest, OnlyBeyondLimitsWithEveryMandateInsideLeavesThePortfolioRow)
{
    righeControllo();
    // Marks the mandates, whose keys sort after "   z". The NOT LIKE keeps rows already marked
    // from getting a second "N". Group A sorts before "   z" and so needs the statement that
    // follows.
    esegui("UPDATE WWkPersCli SET WkColore = 'N' || WkColore WHERE WkMandato > '   z' AND WkColore NOT LIKE 'N%'");
    esegui("UPDATE WWkPersCli SET WkColore = 'N255' WHERE WkMandato = '   A'");
    apri(OspiteAnalisi::Controllo, false);
    EXPECT_TRUE(scelte->soloOltreLimiti());
    EXPECT_EQ(griglie->griglia(0)->model()->rowCount(), 0);
    EXPECT_EQ(griglie->griglia(1)->model()->rowCount(), 0);
    // The portfolio's row does not depend on the filter.
    EXPECT_EQ(colonna(2, 0), QStringList{"   z"});
}

TEST_F(GriglieAnalisiTest, SvuotaAnalisiEmptiesTheTableAndTheGrids)
{
    righeControllo();
    riga("WkPersPortafoglio", "M009", "A", "P9", "0", {});
    apri(OspiteAnalisi::Controllo, false);
    // Makes sure there was something to empty, or the zeros below would prove nothing.
    ASSERT_EQ(griglie->griglia(0)->model()->rowCount(), 2);
    EXPECT_TRUE(griglie->SvuotaAnalisi());
    for (int g = 0; g < 3; ++g) EXPECT_EQ(griglie->griglia(g)->model()->rowCount(), 0) << g;
    EXPECT_EQ(campoDb("WWkPersCli", "COUNT(*)", "M001"), "0");
    // The other screen's table is not touched.
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkProdotto", "M009"), "P9");
}

TEST_F(GriglieAnalisiTest, DisponiGriglieSizesTheGroupsAndFollowsTheChecks)
{
    righeControllo();
    // A plain number as colour, so C is listed with A, while B is marked and stays out: two group
    // rows.
    riga("WWkPersCli", "   C", ".", "C", "16711680", {});
    apri(OspiteAnalisi::Controllo, false);
    QTableView* gruppi = griglie->griglia(1);
    QTableView* mandati = griglie->griglia(0);
    // The height of one row in twips, the unit in which the layout is checked.
    const int r = TwipsDaPixel(gruppi->verticalHeader()->defaultSectionSize());
    // Two group rows and the header, the analysis narrower than the area.
    EXPECT_EQ(TwipsDaPixel(gruppi->height()), r * 3);
    // The tolerance absorbs the rounding between twips and pixels.
    EXPECT_NEAR(TwipsDaPixel(gruppi->width()), griglie->larghezzaNecessaria() + 250, 8);
    EXPECT_GT(mandati->y(), gruppi->geometry().bottom());
    EXPECT_EQ(griglie->titolo(3)->y(), griglie->titolo(0)->y());

    // Narrower than the analysis: the grids take the area less 50 twips.
    griglie->DisponiGriglie(griglie->larghezzaNecessaria() - 1000, TwipsDaPixel(800));
    EXPECT_NEAR(TwipsDaPixel(gruppi->width()), griglie->larghezzaNecessaria() - 1050, 8);
    // With the same two rows the grid is now higher: r * 4 - 60 instead of r * 3.
    EXPECT_EQ(TwipsDaPixel(gruppi->height()), r * 4 - 60);

    // Without "Gruppi" the mandates move up to the groups' place; without "Saldo" the
    // portfolio's title takes the allocation title's place.
    const int topGruppi = gruppi->y();
    const int topTitolo1 = griglie->titolo(1)->y();
    // The flags stand for grids 0, 1 and 2 in this order: mandates shown, groups and portfolio
    // not. The layout is asked for again after the change, and the checks look at its result.
    griglie->impostaGriglieControllate(true, false, false);
    griglie->DisponiGriglie(TwipsDaPixel(1200), TwipsDaPixel(800));
    EXPECT_FALSE(gruppi->isVisible());
    EXPECT_FALSE(griglie->griglia(2)->isVisible());
    EXPECT_TRUE(mandati->isVisible());
    EXPECT_EQ(mandati->y(), topGruppi);
    EXPECT_FALSE(griglie->titolo(0)->isVisible());
    EXPECT_EQ(griglie->titolo(2)->y(), topTitolo1);
    griglie->impostaGriglieControllate(false, false, true);
    griglie->DisponiGriglie(TwipsDaPixel(1200), TwipsDaPixel(800));
    EXPECT_FALSE(mandati->isVisible());
    EXPECT_TRUE(griglie->griglia(2)->isVisible());
}

// ---- colours, bold and tips of the control ---------------------------------------------------

TEST_F(GriglieAnalisiTest, RowsTakeTheirGroupColourAndLoseIsRedBoldOnlyBelowIt)
{
    righeControllo();
    // A plain number in place of "N65280" takes the mark off, so M003 and its group appear with
    // the others.
    esegui("UPDATE WWkPersCli SET WkColore = '16711680' WHERE WkMandato IN ('M003', '   B')");
    apri(OspiteAnalisi::Controllo, false);
    // "Tutti": the unmarked rows, each in its group's colour (255 red, 16711680 blue).
    ASSERT_EQ(colonna(0, 0), (QStringList{"M001", "M002", "M003"}));
    // The colour numbers keep red in the lowest byte and blue in the highest: 255 is pure red, and
    // 16711680 = 255 * 65536 is pure blue.
    EXPECT_EQ(testo(0, 0, 1), QColor(255, 0, 0));
    EXPECT_EQ(testo(0, 2, 1), QColor(0, 0, 255));
    EXPECT_EQ(testo(1, 1, 0), QColor(0, 0, 255));
    // The whole portfolio's column 14 is its group ".", so its text keeps the default.
    EXPECT_FALSE(griglie->griglia(2)->model()->index(0, 1).data(Qt::ForegroundRole).isValid());

    // "%" black and bold everywhere.
    EXPECT_EQ(testo(0, 0, 7), QColor(0, 0, 0));
    EXPECT_TRUE(grassetto(0, 0, 7));
    // -5 below -2: LOSE % shown red and bold; 0 above -2: hidden in the row's background.
    EXPECT_EQ(testo(0, 0, 8), QColor(255, 0, 0));
    EXPECT_TRUE(grassetto(0, 0, 8));
    // A limit that is respected is not blanked: its text is drawn in the colour of the row's own
    // background, so it has to follow the grey of a recent mandate.
    EXPECT_EQ(testo(0, 1, 8), ColoreDaNumero(kRecente));
    EXPECT_FALSE(grassetto(0, 1, 8));
    EXPECT_EQ(testo(0, 2, 8), QColor(255, 255, 255));
    // 17.5 not above 20: EARN % hidden; the group A at -3.33 below 0: red.
    EXPECT_EQ(testo(0, 2, 9), QColor(255, 255, 255));
    // Groups are judged by the same rule as mandates, against their own limits.
    EXPECT_EQ(testo(1, 0, 8), QColor(255, 0, 0));
    // The weight of M001 (36.19) below its minimum 40: MIN % red bold; M002's 19.05 above 15:
    // MAX % orange bold.
    EXPECT_EQ(testo(0, 0, 12), QColor(255, 0, 0));
    EXPECT_TRUE(grassetto(0, 0, 12));
    EXPECT_EQ(testo(0, 1, 13), ColoreDaNumero(6332639));
    EXPECT_TRUE(grassetto(0, 1, 13));
    // 36.19 is not above the maximum of 60, so this side stays hidden while MIN % of the same row
    // is red.
    EXPECT_EQ(testo(0, 0, 13), QColor(255, 255, 255));
    // ADEG. % dark blue when not 0, not bold.
    EXPECT_EQ(testo(0, 1, 10), ColoreDaNumero(12582912));
    EXPECT_FALSE(grassetto(0, 1, 10));
    EXPECT_EQ(testo(0, 0, 10), QColor(255, 255, 255));
}

TEST_F(GriglieAnalisiTest, ARecentMandateHasTheRecentBackgroundAndVisibleText)
{
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    EXPECT_EQ(sfondo(0, 1, 0), ColoreDaNumero(kRecente));
    EXPECT_EQ(sfondo(0, 0, 0), QColor(255, 255, 255));
    // Its colour 255 differs from the grey behind it, so the group's red is kept.
    EXPECT_EQ(testo(0, 1, 0), QColor(255, 0, 0));
    // A group colour equal to the background: the text takes the recent-mandate text colour.
    esegui("UPDATE WWkPersCli SET WkColore = '" + QString::number(kRecente) + "' WHERE WkMandato = 'M002'");
    // 255 << 8 is 65280, pure green in this numbering, a colour the fixture's visible rows do not
    // use.
    griglie->impostaColoreTestoRecenti(255 << 8);
    griglie->aggiorna();
    EXPECT_EQ(testo(0, 1, 0), QColor(0, 255, 0));
    // M001 has a white background, so the replacement colour does not touch it.
    EXPECT_EQ(testo(0, 0, 0), QColor(255, 0, 0));
}

TEST_F(GriglieAnalisiTest, BoldTipsAppearAfterHalfASecond)
{
    righeControllo();
    // A long amount with a fraction shows both the separators and a tip wider than usual.
    esegui("UPDATE WWkPersCli SET WkInvEff = 1234567.5 WHERE WkMandato = 'M002'");
    apri(OspiteAnalisi::Controllo, false);
    EXPECT_EQ(griglie->suggerimento(0, 1, 3).testo, "1.234.567,50");
    // A whole amount is shown without decimals, 1234567.5 with two.
    EXPECT_EQ(griglie->suggerimento(0, 0, 3).testo, "4.000");
    EXPECT_EQ(griglie->suggerimento(0, 0, 3).larghezza, 1400);
    EXPECT_EQ(griglie->suggerimento(0, 0, 4).larghezza, 840);
    // The 12 characters of "1.234.567,50" take 12 * 120 + 120 = 1560; the short "4.000" in the
    // same column gets 1400.
    EXPECT_EQ(griglie->suggerimento(0, 1, 3).larghezza, 12 * 120 + 120);
    EXPECT_EQ(griglie->suggerimento(0, 0, 1).testo, " M001 ");
    EXPECT_EQ(griglie->suggerimento(0, 0, 1).larghezza, 6 * 120);
    // A group's row has no mandate code to show, nor has the portfolio's.
    EXPECT_TRUE(griglie->suggerimento(1, 0, 1).testo.isEmpty());
    EXPECT_TRUE(griglie->suggerimento(2, 0, 0).testo.isEmpty());
    EXPECT_EQ(griglie->griglia(0)->model()->index(0, 1).data(Qt::ToolTipRole).toString(), " M001 ");

    QTableView* g = griglie->griglia(0);
    // The current row is set to 0 so that the move to row 1 is a visible change.
    g->setCurrentIndex(g->model()->index(0, 5));
    QTest::mouseMove(g->viewport(), centro(0, 1, 2));
    // 250 ms is before the half second and the tip must not be there yet; 400 more bring the wait
    // to 650, past it.
    QTest::qWait(250);
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::qWait(400);
    ASSERT_TRUE(QToolTip::isVisible());
    // The blanks around the code become &nbsp; because the tip is rich text, where plain leading
    // blanks would be lost.
    EXPECT_TRUE(QToolTip::text().contains("<b>&nbsp;M002&nbsp;</b>")) << QToolTip::text().toStdString();
    // Over the mandate's code the hovered row becomes the current one.
    EXPECT_EQ(g->currentIndex().row(), 1);

    QTest::mouseMove(g->viewport(), centro(0, 1, 3));
    QTest::qWait(650);
    EXPECT_TRUE(QToolTip::text().contains("<b>1.234.567,50</b>")) << QToolTip::text().toStdString();
}

// ---- double click ----------------------------------------------------------------------------

TEST_F(GriglieAnalisiTest, DoubleClickOpensTheMandateMovementsAndAsksForANewAnalysis)
{
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    RispostaScriptata risposte;
    risposte.rispondiDefault(true);
    QTableView* g = griglie->griglia(0);
    // Starts on column 7, so that the current column found at 0 afterwards is the work of the
    // double click.
    g->setCurrentIndex(g->model()->index(1, 7));

    ModaleScriptata modali;
    qint32 clienteVisto = 0;
    QString mandatoVisto;
    // Runs in place of the movement list. It notes the client and mandate set at that moment, then
    // raises the changed flag as an edit in the list would.
    modali.poi([&](QDialog*) {
        clienteVisto = gCodCliente;
        mandatoVisto = gCodMandato;
        gDatiVariati = true;
        return 0;
    });
    // The blanks around the code are dropped: the client becomes 10.
    box = " 10 ";
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(0, 1, 7));
    EXPECT_EQ(modali.mostrate(), QStringList{"EleMovCl"});
    EXPECT_EQ(clienteVisto, 10);
    EXPECT_EQ(mandatoVisto, "M002");
    EXPECT_EQ(g->currentIndex().column(), 0);
    // On the control a change in the list leads to SpostaCliente and the flag is lowered again;
    // the setting screen asks for Analizza and leaves it raised.
    EXPECT_EQ(richieste, QList<RichiestaAnalisi>{RichiestaAnalisi::SpostaCliente});
    EXPECT_FALSE(gDatiVariati);

    // Nothing changed in the list: no new analysis.
    modali.poi([](QDialog*) { return 0; });
    // The portfolio's row opens the list too, which on the setting screen it does not.
    QTest::mouseDClick(griglie->griglia(2)->viewport(), Qt::LeftButton, {}, centro(2, 0, 3));
    EXPECT_EQ(modali.mostrate().size(), 2);
    EXPECT_EQ(richieste.size(), 1);

    // The groups grid, and a client box that reads as 0, open nothing.
    QTest::mouseDClick(griglie->griglia(1)->viewport(), Qt::LeftButton, {}, centro(1, 0, 3));
    box = "0";
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(0, 0, 3));
    // Still two dialogs: neither of the last double clicks opened one.
    EXPECT_EQ(modali.mostrate().size(), 2);
    EXPECT_EQ(modali.rimasti(), 0);
}

TEST_F(GriglieAnalisiTest, SettingDoubleClickKeepsTheChangedFlagAndAnalysesAgain)
{
    riga("WkPersPortafoglio", "   z", ".", ".", "0", {});
    riga("WkPersPortafoglio", "M001", "A", "P1", "255", {});
    apri(OspiteAnalisi::Impostazione, false);
    RispostaScriptata risposte;
    risposte.rispondiDefault(true);
    ModaleScriptata modali;
    // Queued before the double clicks that must do nothing: it stays unused until the one with a
    // valid code.
    modali.poi([](QDialog*) {
        gDatiVariati = true;
        return 0;
    });
    // Only the mandate grid, and only with a numeric code box.
    QTest::mouseDClick(griglie->griglia(2)->viewport(), Qt::LeftButton, {}, centro(2, 0, 3));
    // "1x" is not read as 1: the whole text has to be a number.
    box = "1x";
    QTest::mouseDClick(griglie->griglia(0)->viewport(), Qt::LeftButton, {}, centro(0, 0, 3));
    EXPECT_TRUE(modali.mostrate().isEmpty());
    box = "12";
    QTest::mouseDClick(griglie->griglia(0)->viewport(), Qt::LeftButton, {}, centro(0, 0, 3));
    EXPECT_EQ(modali.mostrate(), QStringList{"EleMovCl"});
    EXPECT_EQ(gCodCliente, 12);
    EXPECT_EQ(richieste, QList<RichiestaAnalisi>{RichiestaAnalisi::Analizza});
    // The flag stays raised here, for whoever looks at it after the screen has asked for its
    // analysis.
    EXPECT_TRUE(gDatiVariati);
}

// ---- the setting grids ---------------------------------------------------------------------

TEST(ValoreObiettivoAnalisi, BlanksAndSignsAreOpenLimits)
{
    // A blank means no limit on the side of its column: -99999 for the lower ones (8, 12, 15),
    // 99999 for the upper ones (9, 13, 16). Column 10 has no side, so a blank stays blank. A lone
    // sign picks the side itself, as "+" does in column 11, and other text passes with its outer
    // blanks removed.
    const struct {
        int colonna;
        const char* testo;
        const char* atteso;
    } casi[] = {
        {8, "", "-99999"},  {12, "  ", "-99999"}, {9, "", "99999"},   {13, "", "99999"},  {15, "-", "-99999"},
        {16, "+", "99999"}, {10, "", ""},         {8, " 2,5 ", "2,5"}, {9, "-3", "-3"},   {11, "+", "99999"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ValoreObiettivoAnalisi(c.colonna, c.testo), c.atteso) << c.colonna << " '" << c.testo << "'";
}

// Adds the rows of the setting screen's own table and a way to type into its cells; opening,
// recording and clean-up come from the base fixture.
struct ImpostazioneAnalisiTest : GriglieAnalisiTest {
    void righe()
    {
        const QString t = "WkPersPortafoglio";
        riga(t, "   z", ".", ".", "0", {10000, 100, 10500, 500, 5, -5, 10, 0, 100, 0, 0, 4, 2, 0, 0});
        riga(t, "   A", ".", "A", "255", {10000, 100, 10500, 500, 5, -5, 10, 0, 100, 10, 90, 4, 2, 0, 0});
        // The one mandate, so row 0 of the mandate grid is M001 in these tests. Its deviations of
        // 10 and 20 differ from the zeros of the group.
        riga(t, "M001", "A", "P1", "255", {10000, 100, 10500, 500, 5, -5, 10, 0, 100, 10, 90, 4, 2, 10, 20});
    }
    // Types into a cell of the mandate grid as the user does: the cell, Backspace to clear its
    // text, the new text, Enter.
    void scrivi(int colonna, const QString& testo)
    {
        QTableView* g = griglie->griglia(0);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, colonna));
        // Backspace opens the editor with the old text gone, which is also what makes it possible
        // to commit a blank.
        QTest::keyClick(g, Qt::Key_Backspace);
        QWidget* editor = QApplication::focusWidget();
        // Without this check the keys would go to whatever has the focus, and the test would fail
        // later for an unclear reason.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "no editor on column " << colonna;
        if (!testo.isEmpty()) QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the editor on its next turn.
        QApplication::processEvents();
    }
};

TEST_F(ImpostazioneAnalisiTest, ColumnsFollowTheMode)
{
    righe();
    apri(OspiteAnalisi::Impostazione, false);
    const QAbstractItemModel* m = griglie->griglia(0)->model();
    EXPECT_EQ(m->columnCount(), 19);
    EXPECT_EQ(griglie->griglia(2)->model()->columnCount(), 16);
    EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), "ADEG.%");
    EXPECT_EQ(griglie->campo(0, 10), "WkAdegua");
    // With performance targets the variance columns 11 to 13 are hidden; with yield targets they
    // appear and columns 8 and 9 go instead.
    for (int c : {11, 12, 13, 17, 18}) EXPECT_TRUE(griglie->griglia(0)->isColumnHidden(c)) << c;
    EXPECT_FALSE(griglie->griglia(0)->isColumnHidden(8));
    EXPECT_EQ(griglie->titolo(0)->text(), "PERFORMANCE ASSOLUTA");
    // Row colour, bold "%" and weight, black targets.
    EXPECT_EQ(testo(0, 0, 0), QColor(255, 0, 0));
    EXPECT_TRUE(grassetto(0, 0, 7));
    EXPECT_TRUE(grassetto(0, 0, 14));
    EXPECT_FALSE(grassetto(0, 0, 8));
    // On this screen a target is shown in black and is not judged against the performance; the
    // rest of the row keeps the group's red.
    EXPECT_EQ(testo(0, 0, 8), QColor(0, 0, 0));
    EXPECT_FALSE(griglie->griglia(2)->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    // Tips explain the targets.
    EXPECT_EQ(griglie->suggerimento(0, 0, 9).testo, " Performance % Massima accettata");
    EXPECT_FALSE(griglie->suggerimento(0, 0, 9).ancorato);
    EXPECT_EQ(griglie->suggerimento(0, 0, 16).testo, " Allocation % Massima accettata");
    EXPECT_EQ(griglie->suggerimento(1, 0, 2).testo, " Gruppo da personalizzare ");
    EXPECT_EQ(griglie->suggerimento(0, 0, 2).testo, " M001 ");
    EXPECT_EQ(griglie->suggerimento(0, 0, 5).testo, "10.500");
    EXPECT_TRUE(griglie->suggerimento(0, 0, 14).testo.isEmpty());

    // Opening in the other mode deletes the first host, and with it the model m points to. From
    // here on the grids are reached through griglie again.
    apri(OspiteAnalisi::Impostazione, true);
    EXPECT_EQ(griglie->griglia(1)->model()->headerData(10, Qt::Horizontal).toString(), "RENDIM");
    EXPECT_EQ(griglie->campo(1, 10), "WkPercRendim");
    for (int c : {8, 9}) EXPECT_TRUE(griglie->griglia(1)->isColumnHidden(c)) << c;
    for (int c : {11, 12, 13}) EXPECT_FALSE(griglie->griglia(1)->isColumnHidden(c)) << c;
    EXPECT_EQ(griglie->titolo(2)->text(), "RENDIM. MEDIO ANNUO");
}

TEST_F(ImpostazioneAnalisiTest, TheLayoutFitsTheColumnsAndTheGroups)
{
    righe();
    apri(OspiteAnalisi::Impostazione, false);
    QTableView* gruppi = griglie->griglia(1);
    const int r = TwipsDaPixel(gruppi->verticalHeader()->defaultSectionSize());
    // One group row: its height and the header, less 40; the grids as wide as the columns.
    EXPECT_NEAR(TwipsDaPixel(gruppi->height()), r * 2 - 40, 8);
    EXPECT_NEAR(TwipsDaPixel(gruppi->width()), griglie->larghezzaTutte() + 250, 8);
    EXPECT_EQ(griglie->griglia(0)->width(), gruppi->width());
    EXPECT_EQ(griglie->width(), gruppi->width() + PixelDaTwips(20));
    // The whole portfolio as wide as its first 14 columns (of which VAR, INF, SUP are hidden).
    int prime14 = 0;
    for (int c = 0; c < 14; ++c)
        if (!griglie->griglia(2)->isColumnHidden(c)) prime14 += griglie->griglia(2)->columnWidth(c);
    EXPECT_EQ(griglie->griglia(2)->width(), prime14 + 2 * griglie->griglia(2)->frameWidth());
    EXPECT_GT(griglie->griglia(0)->y(), gruppi->geometry().bottom());
    EXPECT_EQ(griglie->titolo(3)->y(), griglie->titolo(0)->y());
}

TEST_F(ImpostazioneAnalisiTest, AClearedEarnStoresTheOpenUpperLimitAndMinusTheLowerOne)
{
    righe();
    apri(OspiteAnalisi::Impostazione, false);
    scrivi(9, "");
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercPrfMax", "M001"), "99999");
    // The grid shows the stored limit after the commit and not the blank that was typed.
    EXPECT_EQ(colonna(0, 9), QStringList{"99999"});
    // One signal for each value that really changes; the count is followed through the edits
    // below.
    EXPECT_EQ(variati, 1);
    scrivi(15, "-");
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercAlcMin", "M001"), "-99999");
    EXPECT_EQ(variati, 2);
    scrivi(16, "+");
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercAlcMax", "M001"), "99999");
    // A decimal typed with "." is the locale's comma; the same value again is no change.
    scrivi(8, "-2.5");
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercPrfMin", "M001"), "-2.5");
    EXPECT_EQ(variati, 4);
    // The same number as before, so it is neither a change nor a reason to signal.
    scrivi(8, "-2,5");
    EXPECT_EQ(variati, 4);
    // Letters do not reach the cell; other rows and the description are not written.
    scrivi(10, "a1b");
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkAdegua", "M001"), "1");
    // The edit of M001 left its group's limit alone at 10.
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercPrfMax", "   A"), "10");
    EXPECT_FALSE(griglie->cellaModificabile(0, 2));
    EXPECT_FALSE(griglie->cellaModificabile(0, 14));
    // Which columns can be edited depends on the grid: the portfolio has no column 15 to change
    // but lets column 13 be edited.
    EXPECT_FALSE(griglie->cellaModificabile(2, 15));
    EXPECT_TRUE(griglie->cellaModificabile(2, 13));
}

TEST_F(ImpostazioneAnalisiTest, ABlankInfOpensTheLowerSideAndAPendingEditIsCommitted)
{
    righe();
    apri(OspiteAnalisi::Impostazione, true);
    scrivi(12, "");
    const QString inf = campoDb("WkPersPortafoglio", "WkPercVarInf", "M001");
    EXPECT_EQ(inf, "-99999");
    // The stored value must also be recognised as open by the function that reads the limits, not
    // just look like -99999.
    EXPECT_TRUE(LimiteInfAperto(inf.toDouble()));
    scrivi(13, "");
    EXPECT_TRUE(LimiteSupAperto(campoDb("WkPersPortafoglio", "WkPercVarSup", "M001").toDouble()));

    // Typed but not yet committed: the save commits it first.
    QTableView* g = griglie->griglia(0);
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 11));
    // Typing over the cell opens the editor but sends no Enter, so the table still has the 2.
    QTest::keyClicks(g, "7");
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercVarian", "M001"), "2");
    // Without this step a value still in the editor would be missing from the save.
    griglie->confermaModifiche();
    EXPECT_EQ(campoDb("WkPersPortafoglio", "WkPercVarian", "M001"), "7");
}

// ---- display choices -----------------------------------------------------------------------

TEST_F(GriglieAnalisiTest, NoIniKeysGiveTheDefaultsAndTheTwoHandlersWriteTheirKeys)
{
    // No ini key is set and the analysis table is empty: only the defaults are at work.
    apri(OspiteAnalisi::Controllo, false);
    EXPECT_FALSE(scelte->chkVedi()->isChecked());
    EXPECT_TRUE(griglie->griglia(0)->isColumnHidden(10));
    EXPECT_TRUE(scelte->optMand(0)->isChecked());
    EXPECT_TRUE(scelte->optAdeg(1)->isChecked());
    EXPECT_FALSE(scelte->allocazioneEsposta());
    EXPECT_EQ(scelte->mcpAlloc()->text(), "Esponi &Allocation");
    for (int c : {11, 12, 13}) EXPECT_TRUE(griglie->griglia(0)->isColumnHidden(c)) << c;
    EXPECT_EQ(scelte->divisoreAss(), 'I');
    EXPECT_EQ(scelte->cmbPercAss()->currentText(), "Investito");
    EXPECT_EQ(scelte->letteraNettoLordo(), 'N');
    EXPECT_EQ(scelte->combo1()->currentText(), "Netto");
    EXPECT_EQ(scelte->vediValori(), 'S');
    EXPECT_EQ(scelte->cmdVediVal()->text(), "NASCONDI I VALORI");
    EXPECT_EQ(griglie->titolo(0)->text(), "PERFORMANCE ASSOLUTA");
    // Opening already writes the allocation and the values choice with their defaults; the mandate
    // filter stays unwritten.
    EXPECT_EQ(iniProgramma("GestAlloc"), "N");
    EXPECT_EQ(iniComune("ChVediVal"), "S");
    EXPECT_TRUE(iniProgramma("CHKTUTTI").isEmpty());
    // Applying the defaults must not set off an analysis.
    EXPECT_TRUE(richieste.isEmpty());
}

TEST_F(GriglieAnalisiTest, StoredChoicesAreApplied)
{
    dati->ini("PARAMETRI", "VediAdeg", "1");
    dati->ini("PARAMETRI", "CHKTUTTI", "1");
    dati->ini("PARAMETRI", "GestAlloc", "S");
    dati->ini("PARAMETRI", "NettoLordo", "L");
    // The last argument sends the key to the shared ini instead of the program's.
    dati->ini("PARAMETRI", "PercAssC", "V", true);
    // Lower case on purpose: it is read as 'S' and written back in upper case.
    dati->ini("PARAMETRI", "ChVediVal", "s", true);
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    EXPECT_TRUE(scelte->chkVedi()->isChecked());
    EXPECT_FALSE(griglie->griglia(0)->isColumnHidden(10));
    EXPECT_TRUE(scelte->optMand(1)->isChecked());
    EXPECT_TRUE(scelte->allocazioneEsposta());
    EXPECT_EQ(scelte->mcpAlloc()->text(), "Nascondi &Allocation");
    EXPECT_FALSE(griglie->griglia(0)->isColumnHidden(12));
    EXPECT_EQ(scelte->letteraNettoLordo(), 'L');
    EXPECT_EQ(scelte->combo1()->currentText(), "Lordo");
    EXPECT_EQ(scelte->divisoreAss(), 'V');
    EXPECT_EQ(scelte->vediValori(), 'S');
    EXPECT_EQ(iniComune("ChVediVal"), "S");
    EXPECT_EQ(iniProgramma("GestAlloc"), "S");

    // A letter that is neither case of S counts as 'N', and the ini is corrected to match.
    dati->ini("PARAMETRI", "ChVediVal", "x", true);
    apri(OspiteAnalisi::Controllo, false);
    EXPECT_EQ(scelte->vediValori(), 'N');
    EXPECT_EQ(scelte->cmdVediVal()->text(), "ESPONI I VALORI");
    EXPECT_EQ(iniComune("ChVediVal"), "N");
}

TEST_F(GriglieAnalisiTest, InvestedOrPaidInAsksForAnAnalysisOnlyWhenTheLetterChanges)
{
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    QComboBox* c = scelte->cmbPercAss();
    // The arrow keys reach the box only if it has the focus, and leaving it later is what stores
    // the choice.
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Down);  // "Versato"
    EXPECT_EQ(scelte->divisoreAss(), 'V');
    EXPECT_EQ(richieste, QList<RichiestaAnalisi>{RichiestaAnalisi::Analizza});
    // The same item chosen again from the list.
    c->showPopup();
    // Confirms the item already chosen: the letter stays 'V', so no second request may come.
    QTest::keyClick(c->view(), Qt::Key_Return);
    EXPECT_EQ(richieste.size(), 1);
    QTest::keyClick(c, Qt::Key_Up);  // "Investito"
    EXPECT_EQ(scelte->divisoreAss(), 'I');
    EXPECT_EQ(richieste.size(), 2);
    // Leaving the box stores the divisor in the shared ini.
    QTest::keyClick(c, Qt::Key_Down);
    // Moving the focus to the other box is what writes the key, so the events are run before the
    // ini is read.
    scelte->combo1()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(iniComune("PercAssC"), "V");
    // Third request from the last Down; leaving the box added none.
    EXPECT_EQ(richieste.size(), 3);

    // Net or gross likewise, without an ini key.
    QTest::keyClick(scelte->combo1(), Qt::Key_Down);
    EXPECT_EQ(scelte->letteraNettoLordo(), 'L');
    EXPECT_EQ(richieste.size(), 4);
    // The change asks for an analysis but leaves no trace in the ini.
    EXPECT_TRUE(iniProgramma("NettoLordo").isEmpty());
}

TEST_F(GriglieAnalisiTest, TheAllocationToggledTwiceRestoresColumnsAndIniAndAnalysesTwice)
{
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    // A current client is needed for the requests counted below.
    gCodCliente = 10;
    QList<bool> esposte;
    QObject::connect(scelte, &ScelteAnalisi::allocazioneCambiata, [&](bool si) { esposte << si; });
    const int base = griglie->larghezzaNecessaria();
    // With the allocation hidden the needed width is the base one, so the growth below comes from
    // the allocation alone.
    ASSERT_EQ(base, griglie->larghezzaBase());

    scelte->mcpAlloc()->trigger();
    EXPECT_EQ(scelte->mcpAlloc()->text(), "Nascondi &Allocation");
    for (int g : {0, 1})
        for (int c : {11, 12, 13}) EXPECT_FALSE(griglie->griglia(g)->isColumnHidden(c)) << g << c;
    EXPECT_TRUE(griglie->titolo(3)->isVisibleTo(griglie));
    EXPECT_EQ(iniProgramma("GestAlloc"), "S");
    // Once exposed, the width needed is that of all the columns, and it falls back to the base
    // when they are hidden again.
    EXPECT_EQ(griglie->larghezzaNecessaria(), griglie->larghezzaTutte());
    EXPECT_GT(griglie->larghezzaTutte(), base);

    scelte->mcpAlloc()->trigger();
    EXPECT_EQ(scelte->mcpAlloc()->text(), "Esponi &Allocation");
    for (int g : {0, 1})
        for (int c : {11, 12, 13}) EXPECT_TRUE(griglie->griglia(g)->isColumnHidden(c)) << g << c;
    EXPECT_FALSE(griglie->titolo(3)->isVisibleTo(griglie));
    EXPECT_EQ(iniProgramma("GestAlloc"), "N");
    EXPECT_EQ(griglie->larghezzaNecessaria(), base);
    // One request for each toggle, hiding as well as showing.
    EXPECT_EQ(richieste, (QList<RichiestaAnalisi>{RichiestaAnalisi::Analizza, RichiestaAnalisi::Analizza}));
    EXPECT_EQ(esposte, (QList<bool>{true, false}));

    // Without a current client the columns follow but nothing is analysed.
    gCodCliente = 0;
    scelte->mcpAlloc()->trigger();
    EXPECT_EQ(richieste.size(), 2);
}

TEST_F(GriglieAnalisiTest, MandateFilterAdjustmentAndExposedLevel)
{
    righeControllo();
    apri(OspiteAnalisi::Controllo, false);
    clicca(scelte->optMand(1));
    // The choice is stored at the click, and this filter asks for a variant of the analysis
    // request of its own.
    EXPECT_EQ(iniProgramma("CHKTUTTI"), "1");
    EXPECT_EQ(richieste, QList<RichiestaAnalisi>{RichiestaAnalisi::AnalizzaEPosiziona});

    // "Sui limiti base": ADEG. % on light grey in all three grids, hidden when 0.
    clicca(scelte->optAdeg(0));
    EXPECT_EQ(richieste.size(), 2);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(sfondo(g, 0, 10), ColoreDaNumero(14013909)) << g;
    // The level is 0, so its text has the same grey as the cell and cannot be seen.
    EXPECT_EQ(testo(0, 0, 10), ColoreDaNumero(14013909));
    clicca(scelte->optAdeg(1));
    EXPECT_EQ(sfondo(0, 0, 10), QColor(255, 255, 255));
    // Back on the other choice the portfolio takes a background of its own, unlike the white of
    // the mandates.
    EXPECT_EQ(sfondo(2, 0, 10), ColoreDaNumero(12648447));

    // "Esponi Adeguamento" shows the level column and remembers it, without an analysis.
    const int tutte = griglie->larghezzaTutte();
    clicca(scelte->chkVedi());
    EXPECT_EQ(iniProgramma("VediAdeg"), "1");
    for (int g = 0; g < 3; ++g) EXPECT_FALSE(griglie->griglia(g)->isColumnHidden(10)) << g;
    EXPECT_EQ(griglie->larghezzaTutte(), tutte + TwipsDaPixel(griglie->griglia(0)->columnWidth(10)));
    // The allocation's title starts where the base columns end, so it has to move along with the
    // new column.
    EXPECT_EQ(griglie->titolo(1)->x(), PixelDaTwips(griglie->larghezzaBase()));
    // The third request came from the second adjustment option; the tick box added none.
    EXPECT_EQ(richieste.size(), 3);
}

TEST_F(GriglieAnalisiTest, RealOrAverageRateRebuildsTheClientAndRetitles)
{
    // Stored as "1", the real rate is the one applied at the opening.
    dati->ini("PARAMETRI", "RendMedReal", "1");
    righeControllo();
    apri(OspiteAnalisi::Controllo, true);
    EXPECT_TRUE(scelte->rendimentoReale());
    EXPECT_EQ(griglie->titolo(0)->text(), "REND. REALE ASSOLUTO");
    // In yield mode the level cannot be exposed: the tick box goes and column 10 stays hidden.
    EXPECT_FALSE(scelte->chkVedi()->isVisibleTo(scelte));
    EXPECT_TRUE(griglie->griglia(0)->isColumnHidden(10));
    // Restoring a stored rate is not a change, so nothing is asked for until the user picks
    // another.
    EXPECT_TRUE(richieste.isEmpty());
    QComboBox* c = scelte->cmbRend();
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_EQ(griglie->titolo(2)->text(), "RENDIM. MEDIO ANNUO");
    // The rate changes the client's figures too, so the request is SpostaCliente and not a plain
    // analysis.
    EXPECT_EQ(richieste, QList<RichiestaAnalisi>{RichiestaAnalisi::SpostaCliente});
    EXPECT_EQ(iniProgramma("RendMedReal"), "0");
}

TEST_F(GriglieAnalisiTest, ValuesButtonShowsOrHidesTheClientAmounts)
{
    apri(OspiteAnalisi::Controllo, false);
    // Nineteen columns, so that column 18 exists and can be seen to stay visible. The model is
    // declared before the view and so outlives it.
    QStandardItemModel clienti(0, 19);
    QTableView lista;
    lista.setModel(&clienti);
    scelte->impostaGrigliaClienti(&lista);
    scelte->cmdVediVal()->show();
    QTest::mouseClick(scelte->cmdVediVal(), Qt::LeftButton);
    EXPECT_EQ(scelte->vediValori(), 'N');
    EXPECT_EQ(scelte->cmdVediVal()->text(), "ESPONI I VALORI");
    // Column 11 is the counterpart of 12 to 17: it is in view when the amounts are hidden, and
    // hidden when they are shown.
    EXPECT_FALSE(lista.isColumnHidden(11));
    for (int c = 12; c <= 17; ++c) EXPECT_TRUE(lista.isColumnHidden(c)) << c;
    EXPECT_FALSE(lista.isColumnHidden(18));
    EXPECT_EQ(iniComune("ChVediVal"), "N");
    // The second click takes the same columns and the ini key back to where they were before the
    // first.
    QTest::mouseClick(scelte->cmdVediVal(), Qt::LeftButton);
    EXPECT_TRUE(lista.isColumnHidden(11));
    for (int c = 12; c <= 17; ++c) EXPECT_FALSE(lista.isColumnHidden(c)) << c;
    EXPECT_EQ(iniComune("ChVediVal"), "S");
}

} // namespace
