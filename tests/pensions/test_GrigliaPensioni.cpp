// The pension grid as texts: the layout's columns and every cell of the fill for a seeded
// client, compared with golden text, and the cases that change single cells.
#include "pensions/FixturePensioni.h"

#include "app/Avvio.h"
#include "app/Utilita.h"
#include "clients/Layout.h"
#include "pensions/GrigliaPensioni.h"
#include "support/RispostaScriptata.h"

#include <QFile>

namespace {

// Reads a file below the source directory set at build time. A file that can't be opened gives an
// empty array instead of an error, so the caller has to check for emptiness before it compares
// anything.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows as "cell|cell|...", the header first.
QString testo(const LayoutPensioni& l, const GrigliaFondi& g)
{
    QStringList r{l.intestazioni.join(QLatin1Char('|'))};
    for (const QStringList& riga : g.righe) r << riga.join(QLatin1Char('|'));
    return r.join(QLatin1Char('\n'));
}

// The previous values of the globals are taken by the member initialisers, which run before SetUp
// changes them, and TearDown puts them back. A test can therefore change gPercAss, gPercMax or
// gValutaBase without restoring them itself.
struct GrigliaPensioniTest : ::testing::Test, ArchivioPensioni {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QString percPrima = gPercAss, valutaPrima = gValutaBase, iniPrima = gIniProgramma;
    double maxPrima = gPercMax;

    void SetUp() override
    {
        // With "V" the gain percentage rests on the amount paid in, with "I" on the amount
        // invested. It is set here because the expected cells depend on it.
        gPercAss = QStringLiteral("V");
        gIniProgramma = dati.iniProgramma();
        seminaPensioni();
    }
    void TearDown() override
    {
        gPercAss = percPrima;
        gPercMax = maxPrima;
        gValutaBase = valutaPrima;
        gIniProgramma = iniPrima;
    }
    // Builds the layout anew at each call. Headings and widths depend on s, so a test that changes
    // s has to do so before calling this.
    LayoutPensioni predefinito() const { return LayoutPensioniDaCampi(s, kLayoutPensioniPredefinito, 3); }
    // The cell of the row whose hidden column holds the mandate (its mandate row, the first).
    static QString cella(const LayoutPensioni& l, const GrigliaFondi& g, const QString& mandato, int codice)
    {
        for (const QStringList& r : g.righe)
            if (r.last() == mandato) return r[l.colonnaDi(codice)];
        return QStringLiteral("<none>");
    }
    // Compares whole cells, leading blanks included. The column is a position in the row, not a
    // column code as in cella.
    static int righeCon(const GrigliaFondi& g, int colonna, const QString& t)
    {
        int n = 0;
        for (const QStringList& r : g.righe) n += r[colonna] == t;
        return n;
    }
};

} // namespace

TEST_F(GrigliaPensioniTest, OgniCellaDelClienteComeIlTestoAtteso)
{
    const LayoutPensioni l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    ASSERT_TRUE(g.esito.ok) << g.esito.errore.toStdString();
    EXPECT_TRUE(g.righeMandato);
    const QString atteso = QString::fromUtf8(Sorgente("tests/pensions/golden/GrigliaFondi.txt"));
    ASSERT_FALSE(atteso.isEmpty());
    // Trimming removes the final newline of the golden file, which testo does not write. It works
    // on both ends of the golden text alone, so a grid text that starts or ends with a blank could
    // not match.
    EXPECT_EQ(testo(l, g).toStdString(), atteso.trimmed().toStdString());
    // The situation totals over every row, for the print's header.
    EXPECT_DOUBLE_EQ(g.totali.vLordo, 3600);
    EXPECT_DOUBLE_EQ(g.totali.vNetto, 3530);
    EXPECT_DOUBLE_EQ(g.totali.sLordo, 200);
    EXPECT_DOUBLE_EQ(g.totali.sNetto, 196);
    EXPECT_DOUBLE_EQ(g.totali.prelievi, 100);
    // The sums come to 3705 gross and 3626 net. The gross side loses 95 where the net side loses
    // the 100 of prelievi, so neither figure can be derived from the other.
    EXPECT_DOUBLE_EQ(g.totali.investitoLordo, 3600 + 200 - 95);
    EXPECT_DOUBLE_EQ(g.totali.investitoNetto, 3530 + 196 - 100);
}

TEST_F(GrigliaPensioniTest, LaColonnaDelSaldoInizialeSenzaTitoloQuandoIlPrimoMovimentoNonPrecede)
{
    // The dates lie around the limit: the day before 1 January 2024 gives the heading, that very
    // day already does not. The comparison has to be a strict one.
    struct Caso {
        int primo;
        bool titolo;
    } casi[] = {{dt(2023, 12, 31), true}, {dt(2024, 1, 1), false}, {dt(2024, 5, 1), false}};
    for (const Caso& c : casi) {
        s.dataPrimoMovimento = c.primo;
        // Heading and width are fixed when the layout is built, so it is built again after
        // dataPrimoMovimento has changed.
        const LayoutPensioni l = predefinito();
        const int col = l.colonnaDi(20);
        ASSERT_EQ(col, 20);
        EXPECT_EQ(l.intestazioni[col], c.titolo ? "SALDO INIZIALE" : "") << c.primo;
        EXPECT_EQ(l.larghezze[col], c.titolo ? 1520 : kLarghezzaPredefinitaPensioni);
        // Its cells are filled all the same.
        const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
        EXPECT_EQ(cella(l, g, "F1", 20).trimmed(), "500,00");
    }
}

TEST_F(GrigliaPensioniTest, LayoutMemorizzatoEColonneFisseLimitate)
{
    // The confirmed name and the saved layout go under the same key, since the name tells
    // ApplicaLayoutPensioni which saved layout to take.
    ScriviLayoutConfermato(kChiaveLayoutPensioni, QStringLiteral("BREVE"));
    // The text is read in pieces of two characters: 01, 02, 09, 0x, 22. The third argument's 7
    // fixed columns exceed what the resulting grid can have.
    ASSERT_TRUE(SalvaLayout(kChiaveLayoutPensioni, QStringLiteral("BREVE"), QStringLiteral("0102090x22"), 7).ok);
    ApriLayout();
    ASSERT_TRUE(gApertoLayout);
    const LayoutPensioni l = ApplicaLayoutPensioni(s);
    ChiudiLayout();
    // The walk stops at the piece that is no number; the hidden column comes last, 1 twip wide.
    EXPECT_EQ(l.codici, (QVector<int>{1, 2, 9}));
    EXPECT_EQ(l.intestazioni, (QStringList{" N. POSIZ.", " %inv.    NOME FONDO    %saldo", "     SALDO", ""}));
    // Three codes were accepted, so the layout has four columns with the hidden one, and 7 fixed
    // columns come down to 3.
    EXPECT_EQ(l.larghezze.last(), 1);
    EXPECT_EQ(l.colonneFisse, 3) << "kept below the four columns";
    EXPECT_EQ(gColonneFisse, 3);
    EXPECT_EQ(l.colonnaRendita, kColonnaPensioniAssente);
    // Positions count from zero over the pieces of the text: 09 is the third piece and gives 2,
    // while 22 is the fifth and gives 4 although the layout itself never reached it.
    EXPECT_EQ(PosizioneColonnaPensioni(l.campi, 9), 2);
    EXPECT_EQ(PosizioneColonnaPensioni(l.campi, 22), 4) << "every piece of the text counts";
    EXPECT_EQ(PosizioneColonnaPensioni(l.campi, 23), 0) << "absent";
    // Fraction and total texts of absent columns are dropped, the rest stays in place.
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    EXPECT_EQ(cella(l, g, "F1", 9).trimmed(), "1.320,00");
    // In this layout column 0 holds the mandate code, with an asterisk when the mandate has a
    // note. One match shows that the mandate's other rows do not repeat it.
    EXPECT_EQ(righeCon(g, 0, "F1*"), 1);
}

// A fund in francs: its 110 units at 12 francs, 1.20 francs a euro, are worth 1,100 euro (not the
// 1,320 of the franc price); the euro funds beside it keep their values.
TEST_F(GrigliaPensioniTest, UnFondoInFranchiValeInEuro)
{
    esegui("UPDATE dati.TabProdotti SET Moneta = 'CHF' WHERE Codice = 'PF1'");
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', ?, 1.2)", {dt(2024, 6, 1)});
    const LayoutPensioni l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    ASSERT_TRUE(g.esito.ok) << g.esito.errore.toStdString();
    EXPECT_EQ(cella(l, g, "F1", 9).trimmed(), "1.100,00");
    EXPECT_EQ(cella(l, g, "F3", 9).trimmed(), "1.900,00");
}

TEST_F(GrigliaPensioniTest, UnaSolaLetteraPesoSulSaldoESaldoZero)
{
    // One letter for all categories leaves a single group, and the zero total on the next line
    // makes each share a division by zero that has to come out as 0%.
    esegui("UPDATE dati.TabCategorie SET Totale = 'A'");
    s.totaleValore = 0;
    const LayoutPensioni l = predefinito();
    // The last argument 1 puts the weights on the balance, as the "%saldo" in the separator row
    // checked below shows.
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 1);
    ASSERT_TRUE(g.righeMandato);
    QStringList nomi, pesi;
    for (const QStringList& r : g.righe) {
        // Both spellings of a total row are collected, so the one expected entry also proves that
        // no letter total and no overall row are present.
        if (r[2].contains("Totali") || r[2].contains("T O T A L I")) nomi << r[2];
        if (r[2].startsWith("FP") && r[2].size() > 3) pesi << r[1];
    }
    EXPECT_EQ(nomi, QStringList{"         Totali generali"}) << "one group: no letter, no overall row";
    EXPECT_EQ(pesi, (QStringList{"      0%", "      0%", "      0%"}));
    EXPECT_EQ(righeCon(g, 1, "==%saldo" + QString(40, '=')), 1);
    // Every block share is 0 without a situation value.
    EXPECT_EQ(righeCon(g, 2, "     0%                     0%"), 3);
}

TEST_F(GrigliaPensioniTest, NessunaLetteraFormaUnSoloGruppo)
{
    esegui("UPDATE dati.TabCategorie SET Totale = NULL");
    const LayoutPensioni l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    int categorie = 0;
    // The blanks after the three-letter code tell a category row from a cell that holds the code
    // alone.
    for (const QStringList& r : g.righe)
        if (QRegularExpression("^FP[ANX] +").match(r[2]).hasMatch()) ++categorie;
    EXPECT_EQ(categorie, 3) << "the blank letter forms the group of every category";
    EXPECT_EQ(righeCon(g, 2, "         Totali generali"), 1);
}

TEST_F(GrigliaPensioniTest, FrazioniSoloConUnImportoENoteSenzaAsterisco)
{
    // The eight amounts form two sets of four: whole, 1/3, 1/2, 2/3. A fraction gets its row when
    // either set has an amount above zero. In the third case 2/3 has 3 and -5 and is still shown,
    // so the two are not added up. The whole amounts, 300 and 500 in the first case, give no
    // fraction row.
    struct Caso {
        const char* nome;
        std::array<double, 8> importi;
        QStringList frazioni;
    } casi[] = {
        {"all zero", {300, 0, 0, 0, 500, 0, 0, 0}, {}},
        {"1/2 capital only", {0, 0, 0, 0, 0, 0, 80, 0}, {"1/2"}},
        {"every fraction", {0, 1, 2, 3, 0, 0, 0, -5}, {"1/3", "1/2", "2/3"}},
        {"negative only", {0, -1, 0, 0, 0, -2, 0, 0}, {}},
    };
    for (const Caso& c : casi) {
        QVariantList v;
        for (double d : c.importi) v << d;
        // The mandate goes last because the values bind to the question marks in order. All eight
        // columns are overwritten, so no case inherits amounts from the one before.
        v << "F1";
        esegui("UPDATE dati.FondiPensione SET FpImporto1 = ?, FpImporto2 = ?, FpImporto3 = ?, FpImporto4 = ?,"
               " FpImporto5 = ?, FpImporto6 = ?, FpImporto7 = ?, FpImporto8 = ? WHERE FpMandato = ?",
               v);
        const LayoutPensioni l = predefinito();
        const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
        QStringList frazioni;
        for (const QStringList& r : g.righe)
            if (r.last() == "F1" && r[2].startsWith(QString(13, ' '))) frazioni << r[2].trimmed();
        EXPECT_EQ(frazioni, c.frazioni) << c.nome;
    }
    // A note of blanks counts as no note, so the cell is "F1" and not "F1*".
    esegui("UPDATE dati.Mandati SET ManNote = '  ' WHERE ManMandato = 'F1'");
    const LayoutPensioni l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    EXPECT_EQ(cella(l, g, "F1", 1), "F1");
}

TEST_F(GrigliaPensioniTest, InLireSenzaDecimaliELIndiceColFormatoNumeri)
{
    gValutaBase = gCodLire;
    const LayoutPensioni l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    // The value is converted, rounded to whole lire and set right in 14 characters. The check on
    // the next line repeats it as a fixed text, so an error shared by both formatting calls would
    // still show.
    EXPECT_EQ(cella(l, g, "F1", 9), AllineaADestra(FormattaNumero(1320 * gCambioLire, "#,###,###,##0"), 14));
    EXPECT_EQ(cella(l, g, "F1", 9).trimmed(), "2.555.876");
    // The unit price is converted too but keeps the general number format, not the whole-lira
    // pattern used for amounts.
    EXPECT_EQ(cella(l, g, "F1", 13).trimmed(), FormattaNumero(12 * gCambioLire, gFormatoNumeri));
    EXPECT_EQ(cella(l, g, "F2", 13).trimmed(), "--");
    EXPECT_EQ(cella(l, g, "F1", 12).trimmed(), "110,000") << "units are no amount";
}

TEST_F(GrigliaPensioniTest, BaseDellaPercentualeSullInvestitoEntroIlMassimo)
{
    gPercAss = QStringLiteral("I");
    // Far above both expected results, so that the maximum plays no part in them.
    gPercMax = 1000;
    const LayoutPensioni l = predefinito();
    const GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    // F1: gain 220 over the invested 1100 (20%), not over the 1200 paid in.
    EXPECT_EQ(cella(l, g, "F1", 14), "  20,00");
    // The setting is read at each fill: the same layout now gives 220 / 1200 = 18.33%.
    gPercAss = QStringLiteral("V");
    const GrigliaFondi v = RiempiGrigliaFondi(s, l, 0);
    EXPECT_EQ(cella(l, v, "F1", 14), "  18,33");
}

TEST_F(GrigliaPensioniTest, NienteDaMostrareSenzaRigheOSenzaCliente)
{
    esegui("DELETE FROM dati.TabCategorie WHERE 1");
    const LayoutPensioni l = predefinito();
    GrigliaFondi g = RiempiGrigliaFondi(s, l, 0);
    EXPECT_TRUE(g.righe.isEmpty()) << "rows of categories not in TabCategorie are not shown";
    EXPECT_FALSE(g.righeMandato);
    s.cliente = 0;
    g = RiempiGrigliaFondi(s, l, 0);
    EXPECT_TRUE(g.righe.isEmpty());
}

TEST_F(GrigliaPensioniTest, DataInizioMandatoDalPrimoMovimento)
{
    // Dated 2022 so that it becomes the first movement of F1. Blanks around the code are ignored,
    // and a mandate without movements gives one blank, not an empty text.
    movimentoIn(QStringLiteral("dati.Movimenti"), "F1", dt(2022, 2, 3), "VE1", 1, 1);
    EXPECT_EQ(DataInizioMandato(" F1 "), "03/02/22");
    EXPECT_EQ(DataInizioMandato("F4"), " ");
    EXPECT_EQ(DataInizioMandato("F1' OR '1'='1"), " ") << "the code is a bound value";
}

TEST_F(GrigliaPensioniTest, LaPasswordSoloComeMaschera)
{
    // The mask has eight asterisks whatever the stored text is, and a text of blanks counts as no
    // password, like NULL. LeggiDatiFondo reports no more than whether there is one.
    struct Caso {
        QVariant valore;
        const char* cella;
    } casi[] = {{QVariant(), ""}, {"   ", ""}, {"in chiaro", "********"}, {"sb1:AAAA", "********"}};
    for (const Caso& c : casi) {
        esegui("UPDATE dati.Mandati SET ManPassWd = ? WHERE ManMandato = 'F3'", {c.valore});
        const DatiFondoPensione d = LeggiDatiFondo("F3");
        EXPECT_EQ(d.password, QString(c.cella).size() > 0) << c.valore.toString().toStdString();
        const LayoutPensioni l = predefinito();
        EXPECT_EQ(cella(l, RiempiGrigliaFondi(s, l, 0), "F3", 17), c.cella) << c.valore.toString().toStdString();
    }
}
