/*
 * Checks number reading, rounding, amounts in euro and lire, dates, text columns, numbered files
 * and their error messages, mostly by running tables of inputs and expected results in a loop.
 * UtilitaTest fixes Italian notation and the currency globals before a test body starts, and a
 * nested Notazione switches to the C notation until its scope ends. FileTest adds a temporary
 * folder and closes file numbers left open. Message boxes are answered by a scripted reply or by a
 * handler set in the test, so nothing waits for a user. The code under test reads process-wide
 * state (default locale, base currency, indent, current folder), so a test that changes something
 * the fixtures don't reset must put it back itself.
 */
#include "app/Avvio.h"
#include "app/RigaComando.h"
#include "app/Utilita.h"
#include "app/ui/UtilitaUi.h"
#include "platform/DataOle.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
// Fixes the notation and the currency settings for each test, and puts them back.
struct Notazione {
    // The old default is copied in the initializer, before the body replaces it; the other way
    // round the destructor would restore the new locale. Nested objects unwind in reverse order,
    // so an inner C notation gives way to the Italian one again.
    explicit Notazione(const QLocale& l) : prima(QLocale()) { QLocale::setDefault(l); }
    ~Notazione() { QLocale::setDefault(prima); }
    QLocale prima;
};
const QLocale kItaliano(QLocale::Italian, QLocale::Italy);
const QLocale kC = QLocale::c();

// The notation is a member, so it is in force before SetUp and lasts until after TearDown. The
// currency globals are set anew for each test and not restored, which is why a test may change
// them without cleaning up, but also why a test outside this fixture can't count on their values.
struct UtilitaTest : ::testing::Test {
    Notazione notazione{kItaliano};
    void SetUp() override
    {
        gCodEuro = "EUR";
        gCodLire = "LIT";
        gValutaBase = "EUR";
        gCambioLire = 1936.27;
        gPercMax = 95;
    }
};

QString t(const char* s) { return QString::fromUtf8(s); }
} // namespace

TEST_F(UtilitaTest, RegionalNotationFollowsTheTestOfOneHalf)
{
    EXPECT_EQ(SeparatoreDecimale(), QChar(','));
    EXPECT_EQ(SeparatoreMigliaia(), QChar('.'));
    // From here to the end of the test the two separators trade places; the fixture's own
    // Notazione is still alive underneath.
    Notazione c(kC);
    EXPECT_EQ(SeparatoreDecimale(), QChar('.'));
    EXPECT_EQ(SeparatoreMigliaia(), QChar(','));
}

// A text must be a whole number or a whole date in the current notation, or it counts as 0. Dates
// become OLE day numbers, counted from 30 December 1899, so 1 January 1900 gives 2. An impossible
// date such as 31/02/2003 gives 0 and does not roll over into March.
TEST_F(UtilitaTest, ValoreNumericoReadsNumbersDatesAndGivesZeroForTheRest)
{
    struct Caso {
        QVariant valore;
        double atteso;
    } casi[] = {
        {QVariant(), 0},
        {QVariant(QMetaType::fromType<QString>()), 0}, // a Null text field
        {t(""), 0},
        {t("   "), 0},
        {t("12,5"), 12.5},
        {t(" -3 "), -3},
        {t("1.234,5"), 1234.5},
        {t("12.5"), 0}, // dots group in threes in this notation
        {t("abc"), 0},
        {t("12abc"), 0},
        {t("01/02/2003"), DataOle(2003, 2, 1)},
        {t("1/2/03"), DataOle(2003, 2, 1)},
        {t("1/2"), 0},
        {t("31/02/2003"), 0},
        {t("1/2/024"), 0},  // a three-digit year is no year of a date box
        {t("001/2/2003"), 0},
        {QVariant(7), 7},
        {QVariant(2.25), 2.25},
        {QVariant(QDate(1900, 1, 1)), 2},
    };
    for (const Caso& c : casi) EXPECT_DOUBLE_EQ(ValoreNumerico(c.valore), c.atteso) << c.valore.toString().toStdString();
    // The same texts change meaning with the notation: "12.5" was 0 above because one digit after
    // a grouping dot is no group of three, and now "12,5" fails for the same reason.
    Notazione inC(kC);
    EXPECT_DOUBLE_EQ(ValoreNumerico(t("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(ValoreNumerico(t("12,5")), 0);
    EXPECT_DOUBLE_EQ(ValoreNumerico(t("1,234.5")), 1234.5);
}

// Unlike ValoreNumerico, the result does not depend on the notation: the two expected columns
// agree in all rows. With both separators present the last one is the decimal, so "1.234,5" and
// "1,234.5" both give 1234.5, and a lone one is also taken as decimal. Trailing text such as " kg"
// makes the whole value 0.
TEST_F(UtilitaTest, ConvertiNumeroAcceptsEitherDecimalSeparator)
{
    struct Caso {
        const char* testo;
        double italiano;
        double inC;
    } casi[] = {
        {"1,234.5", 1234.5, 1234.5},
        {"1.234,5", 1234.5, 1234.5},
        {"12,5", 12.5, 12.5},
        {"12.5", 12.5, 12.5},
        {"-0,75", -0.75, -0.75},
        {"1,234,567.5", 1234567.5, 1234567.5},
        {"7", 7, 7},
        {"abc", 0, 0},
        {"12 kg", 0, 0},
        {"", 0, 0},
    };
    for (const Caso& c : casi) EXPECT_DOUBLE_EQ(ConvertiNumero(t(c.testo)), c.italiano) << c.testo;
    Notazione inC(kC);
    for (const Caso& c : casi) EXPECT_DOUBLE_EQ(ConvertiNumero(t(c.testo)), c.inC) << c.testo << " (C)";
    // A value that is already a number is returned as it is, with no trip through text.
    EXPECT_DOUBLE_EQ(ConvertiNumero(QVariant(3.125)), 3.125);
}

TEST_F(UtilitaTest, NumeroDaCampoTreatsNullAndBlankAsZero)
{
    EXPECT_DOUBLE_EQ(NumeroDaCampo(QVariant()), 0);
    EXPECT_DOUBLE_EQ(NumeroDaCampo(t("  ")), 0);
    EXPECT_DOUBLE_EQ(NumeroDaCampo(QVariant(4.5)), 4.5);
    EXPECT_DOUBLE_EQ(NumeroDaCampo(t("4,5")), 4.5);
}

TEST_F(UtilitaTest, TextCutToAWidthKeepsWholeCharacters)
{
    // The face is a surrogate pair in UTF-16. Cutting "abc" plus the face at 4 units would leave
    // half a character, so the cut falls back to 3 units.
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");  // two units
    // Half a pair on its own: "ab" plus this is 3 units long and fits a width of 3, yet the half
    // must still be dropped, so a text that fits can't simply be returned untouched.
    const QString primaMeta = faccina.left(1);
    struct Caso {
        QString testo;
        int n;
        QString taglio;
    } casi[] = {
        {"abc" + faccina, 4, "abc"},          {"abc" + faccina, 5, "abc" + faccina},
        {"abc" + faccina + "d", 5, "abc" + faccina}, {"ab" + primaMeta, 3, "ab"},
        {"abc", 5, "abc"},                   {"abc", 0, ""},
        {faccina, 1, ""},                    {QString::fromUtf8("città"), 5, QString::fromUtf8("città")},
    };
    for (const Caso& c : casi) {
        // This local hides the helper t() for the rest of the loop body.
        const QString t = TagliaTesto(c.testo, c.n);
        EXPECT_EQ(t, c.taglio) << c.testo.toStdString() << " " << c.n;
        EXPECT_TRUE(t.isValidUtf16());
        const QString colonna = TestoInColonna(c.testo, c.n);
        // The column is padded after the cut, so a dropped half character is made up with a blank:
        // "abc" plus the face in 4 units gives "abc" and one blank. The size must stay exactly n
        // or the following columns would shift.
        EXPECT_EQ(colonna, c.taglio.leftJustified(c.n, ' ')) << c.testo.toStdString() << " " << c.n;
        EXPECT_EQ(colonna.size(), c.n);
    }
}

// A blank value yields the default, and a blank default yields a single blank. A value is also
// blank when a NUL comes first, as the text ends there. Text with content keeps its outer blanks,
// and numbers are written in the current notation.
TEST_F(UtilitaTest, TestoDaCampoNeverGivesAnEmptyText)
{
    struct Caso {
        QVariant valore;
        QString predefinito;
        QString atteso;
    } casi[] = {
        {QVariant(), QString(), " "},
        {t(""), "N", "N"},
        {t(" a "), QString(), " a "},
        {t(""), "", " "},
        {t("   "), "   ", " "},
        {QString(QChar(0)) + "abc", "X", "X"},
        {QVariant(12.5), QString(), "12,5"},
    };
    for (const Caso& c : casi) EXPECT_EQ(TestoDaCampo(c.valore, c.predefinito), c.atteso);
}

// Fifteen digits hide the binary noise of a double: 0.1 + 0.2 is stored as 0.30000000000000004 and
// must show as 0,3. No thousands separators and no exponent appear, so 1e17 is written out with
// all its zeros. With 15 digits before the point no decimals remain, and 123456789012345.67 rounds
// up to end in 346.
TEST_F(UtilitaTest, APlainNumberHasAtMostFifteenSignificantDigits)
{
    struct Caso {
        double valore;
        const char* italiano;
        const char* c;
    } casi[] = {
        {142911.22999999998, "142911,23", "142911.23"},
        {0.1 + 0.2, "0,3", "0.3"},
        {-1234.5, "-1234,5", "-1234.5"},
        {100, "100", "100"},
        {0, "0", "0"},
        {2.675, "2,675", "2.675"},
        {0.00001, "0,00001", "0.00001"},
        {123456789012345.67, "123456789012346", "123456789012346"},
        {1e17, "100000000000000000", "100000000000000000"},
        {-0.000123456789012345678, "-0,000123456789012346", "-0.000123456789012346"},
        {99999.99999999999, "100000", "100000"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(TestoDelValore(QVariant(c.valore)), t(c.italiano)) << c.italiano;
        // Lives for one pass only, so the next row starts in Italian notation again.
        Notazione n(kC);
        EXPECT_EQ(TestoDelValore(QVariant(c.valore)), t(c.c)) << c.c;
    }
    // A 64-bit integer keeps its 19 digits. Passing through a double, which is exact for all
    // integers only up to 2^53, would change the last ones.
    EXPECT_EQ(TestoDelValore(QVariant(qint64(1234567890123456789))), "1234567890123456789");
}

TEST_F(UtilitaTest, TextRoutines)
{
    EXPECT_EQ(TagliaAlNul(QString("ab") + QChar(0) + "cd"), "ab");
    EXPECT_EQ(TagliaAlNul("abc"), "abc");
    EXPECT_EQ(RimuoviCarattere(".", "1.234.567"), "1234567");

    // Zeros are put only before numeric text, so "AB" stays "AB", while right alignment pads both
    // kinds. Outer blanks go first (" 12 " in 4 becomes "0012"), an empty value stays empty, and a
    // value longer than n is returned whole, not cut.
    struct Allinea {
        const char* valore;
        int n;
        const char* zeri;
        const char* destra;
    } casi[] = {
        {"12", 6, "000012", "    12"},
        {"AB", 6, "AB", "    AB"},
        {"1234567", 6, "1234567", "1234567"},
        {"", 6, "", ""},
        {" 12 ", 4, "0012", "  12"},
        {"abc", 5, "abc", "  abc"},
        {"abcdef", 5, "abcdef", "abcdef"},
    };
    for (const Allinea& c : casi) {
        EXPECT_EQ(RiempiConZeri(t(c.valore), c.n), t(c.zeri)) << c.valore;
        EXPECT_EQ(AllineaADestra(t(c.valore), c.n), t(c.destra)) << c.valore;
    }
    EXPECT_EQ(RiempiConZeri(QVariant(12), 6), "000012");
}

// An entry is closed by its own "|", and a match needs the right start as well as the right end: a
// plain search for "234|" would wrongly succeed inside "1234|".
TEST_F(UtilitaTest, ListsOfCodesMatchWholeCodesOnly)
{
    struct Caso {
        const char* lista;
        const char* codice;
        bool dentro;
    } casi[] = {
        {"1234|", "234", false},   // the end of a longer code
        {"1234|", "123", false},   // its beginning
        {"1234|", "1234", true},
        {"A|234|B|", "234", true}, // in the middle
        {"A|B|", "B", true},       // the last entry
        {"A|B", "B", false},       // text after the last "|" is no entry
        {"|A|", "A", true},
        {"A|B|", "", false},       // a blank code is in no list
        {"A||B|", "", false},
        {"", "A", false},
        {"a|B|", "A", false},      // codes are compared as written
        {"A |B|", "A", false},
    };
    for (const Caso& c : casi) EXPECT_EQ(InListaCodici(t(c.lista), t(c.codice)), c.dentro) << c.lista << " / " << c.codice;
}

// The two single swaps take a reference and change the caller's variable as well as returning the
// text. They replace only the first separator: "1,2,3" becomes "1.2,3". Blank text becomes "0", so
// the result can still be read as a number.
TEST_F(UtilitaTest, SeparatorSwapsChangeTheCallersText)
{
    QString a = "1,2,3";
    EXPECT_EQ(VirgolaInPunto(a), "1.2,3");
    EXPECT_EQ(a, "1.2,3");
    QString b = "  ";
    VirgolaInPunto(b);
    EXPECT_EQ(b, "0");
    QString c = "1.5.6";
    EXPECT_EQ(PuntoInVirgola(c), "1,5.6");
    EXPECT_EQ(c, "1,5.6");
    EXPECT_EQ(ScambiaSeparatori("1.234,5  "), "1,234.5");
    EXPECT_EQ(ScambiaSeparatori(""), "0");
}

TEST_F(UtilitaTest, MinimoAndMassimoCompareByKind)
{
    EXPECT_EQ(Minimo(3, 1, 2).toInt(), 1);
    EXPECT_EQ(Massimo(1, 2, 3, 4).toInt(), 4);
    // A Null argument is left out of the comparison; if it counted as 0, it would win here.
    EXPECT_EQ(Minimo(5, 7, QVariant(), 1).toInt(), 1);
    EXPECT_EQ(Minimo(t("b"), t("a")).toString(), "a");
    EXPECT_EQ(Minimo(10, t("9")).toString(), "9");                 // a number against a numeric text
    // As texts "10" sorts before "9" because "1" comes before "9", so the larger is "9". One real
    // number among the two, as in the line above, switches to comparing by value.
    EXPECT_EQ(Massimo(t("10"), t("9")).toString(), "9");           // two texts compare as texts
    EXPECT_EQ(Minimo(QDate(2004, 1, 2), QDate(2003, 5, 6)).toDate(), QDate(2003, 5, 6));
    EXPECT_DOUBLE_EQ(Massimo(2.5, -1.0, 2.75).toDouble(), 2.75);
}

// The test is whether a as a percentage of b, sign ignored, stays below gPercMax. 94.9 of 100
// passes at 95, but 95 of 100 does not, and -96 of 100 fails like 96. With b at 0 there is no
// percentage and the answer is true whatever the limit.
TEST_F(UtilitaTest, VerificaPercMaxIsStrict)
{
    struct Caso {
        double a, b;
        float max;
        bool atteso;
    } casi[] = {{5, 0, 95, true}, {5, 0, 0.5f, true}, {-96, 100, 95, false}, {94.9, 100, 95, true},
                {95, 100, 95, false}, {-9, 10, 95, true}, {50, 40, 95, false}};
    for (const Caso& c : casi) {
        gPercMax = c.max;
        EXPECT_EQ(VerificaPercMax(c.a, c.b), c.atteso) << c.a << "/" << c.b;
    }
}

// The double nearest 2.675 lies slightly below it, so plain binary rounding would give 2.67.
// Rounding starts from the shortest decimal that reads back as the same double, "2.675", and its
// half goes away from zero: 2.68, and -2.68 for the negative.
TEST_F(UtilitaTest, ArrotondaRoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Caso {
        double valore;
        int decimali;
        double atteso;
    } casi[] = {
        {2.675, 2, 2.68},  {-2.675, 2, -2.68}, {1.005, 2, 1.01},   {0.125, 2, 0.13},  {0.5, 0, 1},
        {-0.5, 0, -1},     {2.5, 0, 3},        {1.4999, 2, 1.5},   {9.995, 2, 10},    {1234567.125, 2, 1234567.13},
        {0.0001, 3, 0},    {123.4565, 3, 123.457}, {1e-7, 6, 0},  {42, 3, 42},
    };
    for (const Caso& c : casi) EXPECT_DOUBLE_EQ(Arrotonda(c.valore, c.decimali), c.atteso) << c.valore << " " << c.decimali;
    // The number of places after the point in the format sets the decimals: ".000" gives three,
    // and a format without a point rounds to whole units, so 1.5 gives 2.
    EXPECT_DOUBLE_EQ(ArrotondaFormato(2.675, "#,###,###,##0.00"), 2.68);
    EXPECT_DOUBLE_EQ(ArrotondaFormato(1.23456, "#,###,###,##0.000"), 1.235);
    EXPECT_DOUBLE_EQ(ArrotondaFormato(1.5, "###,###,##0"), 2);
}

// Arrotonda works on the shortest digits without a text; every double it gives must be the one
// the rounded decimal text reads back as, bit for bit (signed zeros included).
TEST_F(UtilitaTest, ArrotondaEqualsTheDecimalTextReadBack)
{
    // A fixed seed repeats the same cases from run to run with the same standard library, so a
    // reported failure can be reproduced. Adding or reordering draws changes all the cases that
    // follow.
    std::mt19937_64 gen(20261227);
    std::uniform_int_distribution<int> decimali(-1, 12);
    std::uniform_int_distribution<int> potenza(0, 15);
    // The bounds are plus and minus 2^53, up to which a double holds every integer exactly.
    std::uniform_int_distribution<std::int64_t> intero(-9007199254740992LL, 9007199254740992LL);
    std::uniform_int_distribution<int> ulp(-3, 3);
    std::uniform_real_distribution<double> importo(-1e7, 1e7);
    std::uniform_int_distribution<std::uint64_t> bit;
    const double kPotenze[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Moves v by up to three representable doubles up or down. With k = -2 it takes two steps
    // toward minus infinity, k counting back up to 0; with k = 0 the value is returned exact.
    auto vicino = [&](double v) {
        for (int k = ulp(gen); k != 0; k += k > 0 ? -1 : 1) v = std::nextafter(v, k > 0 ? HUGE_VAL : -HUGE_VAL);
        return v;
    };
    std::vector<std::pair<double, int>> casi;
    // Zeros of both signs, infinities, NaN, the extremes of the range and known hard halves are
    // each tried with 33 settings, including negative decimals and more decimals than a double can
    // carry.
    for (double v : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan(""), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(), 9007199254740993.0,
                     4503599627370495.5, 0.5, -0.5, 2.675, 1.005, 9.995, 999999999999999.9, 1e-300, 1e22, 1e23})
        for (int d = -2; d <= 30; ++d) casi.emplace_back(v, d);
    for (int i = 0; i < 300000; ++i) {
        const int d = decimali(gen);
        // Decimal values, halves at the decimal cut, exact and a few steps either side.
        const double decimale = double(intero(gen) % 1000000000000LL) / kPotenze[potenza(gen)];
        // Builds a value whose last digit is a 5 just past the cut. With d = 2 and a whole part of
        // 267 it is 267.5 / 100 = 2.675. A d of -1 uses the first power, since the table has no
        // negative index.
        const double mezzo = (double(intero(gen) % 100000000LL) + 0.5) / kPotenze[std::max(d, 0) % 16];
        casi.emplace_back(vicino(decimale), d);
        casi.emplace_back(vicino(mezzo), d);
        casi.emplace_back(importo(gen), d);
        casi.emplace_back(vicino(Arrotonda(importo(gen), 2) / 100), d + 2);
        // Any finite double at all, and big integers near the end of exact ones.
        const double qualsiasi = std::bit_cast<double>(bit(gen));
        // Random bits can also form an infinity or a NaN; those are swapped for 1.0, as both are
        // already in the fixed list. The decimals here run from -4 to 48, well past the useful
        // range.
        casi.emplace_back(std::isfinite(qualsiasi) ? qualsiasi : 1.0, d + decimali(gen) * 3);
        casi.emplace_back(vicino(double(intero(gen))) / kPotenze[potenza(gen)], d);
    }
    int diversi = 0;
    for (const auto& [v, d] : casi) {
        // The bits are compared because == would accept 0.0 for -0.0 and would reject a NaN
        // against itself.
        const std::uint64_t veloce = std::bit_cast<std::uint64_t>(Arrotonda(v, d));
        const std::uint64_t testo = std::bit_cast<std::uint64_t>(ArrotondaDaTesto(v, d));
        // The counter goes up only when the bits differ. At most ten cases are printed, while the
        // total below still counts the rest.
        if (veloce != testo && ++diversi <= 10)
            ADD_FAILURE() << std::setprecision(17) << v << " to " << d << ": " << Arrotonda(v, d) << " against "
                          << ArrotondaDaTesto(v, d);
    }
    EXPECT_EQ(diversi, 0) << "of " << casi.size();
    // The loop adds 6 x 300000 = 1800000 cases and the fixed list 19 x 33 = 627. The check fails
    // if the generation is cut down, which would otherwise pass with little tested.
    EXPECT_GT(casi.size(), 1800000u);
}

// In a format "," and "." are fixed marks for grouping and decimals; the locale decides what is
// written. "0" forces a digit and "#" drops a needless one, so 0.25 with "###.##" gives ",25" and
// 0 with only "#" gives nothing. A decimal separator in the format is written even with no digits
// after it ("12,"). A number longer than its format is not cut, and one that rounds to zero loses
// its minus sign.
TEST_F(UtilitaTest, FormattaNumeroWritesFormatTextsWithTheLocaleSeparators)
{
    struct Caso {
        double valore;
        const char* formato;
        const char* italiano;
        const char* inC;
    } casi[] = {
        {1234.5, "#,###,###,##0.00", "1.234,50", "1,234.50"},
        {0, "#,###,###,##0.00", "0,00", "0.00"},
        {-1234567.891, "#,###,###,##0.00", "-1.234.567,89", "-1,234,567.89"},
        {-0.004, "#,###,###,##0.00", "0,00", "0.00"},
        {999.999, "#,##0.00", "1.000,00", "1,000.00"},
        {2.675, "0.00", "2,68", "2.68"},
        {1234.5, "###,###,##0", "1.235", "1,235"},
        {12, "##,###,###,###.##", "12,", "12."},
        {12.5, "##,###,###,###.##", "12,5", "12.5"},
        {0.25, "##,###,###,###.##", ",25", ".25"},
        {0, "#,###,###,###,###", "", ""},
        {1234567890123.0, "#,###,###,##0", "1.234.567.890.123", "1,234,567,890,123"},
        {1.5, "#,###,###,##0.", "2,", "2."},
        {3.14159, "#,###,###,##0.0000", "3,1416", "3.1416"},
        {7, "000", "007", "007"},
    };
    for (const Caso& c : casi) EXPECT_EQ(FormattaNumero(c.valore, c.formato), t(c.italiano)) << c.valore << " " << c.formato;
    Notazione inC(kC);
    for (const Caso& c : casi) EXPECT_EQ(FormattaNumero(c.valore, c.formato), t(c.inC)) << c.valore << " " << c.formato;
}

// Amounts are right-aligned in 14 characters unless a width is given, and zero gives an empty text
// with no padding. Only a euro base shows decimals.
TEST_F(UtilitaTest, FormattaImportoInEuroAndInLire)
{
    EXPECT_EQ(FormattaImporto(0), "");
    EXPECT_EQ(FormattaImporto(1234.5), "      1.234,50");
    EXPECT_EQ(FormattaImporto(-2.675), "         -2,68");
    EXPECT_EQ(FormattaImporto(1234.5, 9), " 1.234,50");
    gValutaBase = gCodLire; // 1234.5 x 1936.27 = 2390325.315
    EXPECT_EQ(FormattaImporto(1234.5), "     2.390.325");
    // The conversion by itself does not round; whole lire come only from the formatting.
    EXPECT_DOUBLE_EQ(ImportoInValutaBase(10), 19362.7);
    gValutaBase = "USD"; // neither euro nor lira: not converted, whole units
    EXPECT_EQ(FormattaImporto(1234.5), "         1.235");
}

// The number format would leave "12," for a whole amount, so the bare separator is removed and
// 12.5 keeps a single decimal. Zero shows as "0", not as the empty text of FormattaImporto. Here
// it is the code passed in that decides the decimals: none for LIT, up to two for EUR and USD.
TEST_F(UtilitaTest, FormattaImportoValutaCutsALoneSeparator)
{
    struct Caso {
        const char* codice;
        double importo;
        const char* atteso;
    } casi[] = {
        {"EUR", 12, "12"},           {"EUR", 12.5, "12,5"},     {"EUR", 0, "0"},
        {"USD", 1234.567, "1.234,57"}, {"LIT", 1234567.6, "1.234.568"}, {"LIT", 0.4, "0"},
        {"EUR", 0.001, "0"},
    };
    for (const Caso& c : casi) EXPECT_EQ(FormattaImportoValuta(c.codice, c.importo), t(c.atteso)) << c.codice << c.importo;
}

// Another key returns false and leaves the currency alone. F7 goes from LIT to EUR, and from EUR
// or the foreign USD to LIT. The steps build on each other, since each starts from the currency
// the last one left.
TEST_F(UtilitaTest, CambiaValutaBaseOnlyOnF7)
{
    EXPECT_FALSE(CambiaValutaBase(117));
    EXPECT_EQ(gValutaBase, "EUR");
    EXPECT_TRUE(CambiaValutaBase(kTastoF7));
    EXPECT_EQ(gValutaBase, "LIT");
    EXPECT_TRUE(CambiaValutaBase(kTastoF7));
    EXPECT_EQ(gValutaBase, "EUR");
    gValutaBase = "USD";
    EXPECT_TRUE(CambiaValutaBase(kTastoF7));
    EXPECT_EQ(gValutaBase, "LIT");
}

TEST_F(UtilitaTest, DateParts)
{
    const int d = DataOle(2004, 3, 5);
    EXPECT_EQ(GiornoData(d), "05");
    EXPECT_EQ(MeseData(d), "03");
    EXPECT_EQ(AnnoData(d), "2004");
    // Day, month and year come back as texts of fixed width, so the year 987 is padded to four
    // digits.
    EXPECT_EQ(AnnoData(DataOle(987, 1, 1)), "0987");

    struct Caso {
        int mese, anno;
        QDate atteso;
    } casi[] = {{2, 2004, {2004, 2, 29}}, {12, 2004, {2004, 12, 31}}, {2, 2003, {2003, 2, 28}},
                {1, 2000, {2000, 1, 31}}, {11, 1999, {1999, 11, 30}}};
    for (const Caso& c : casi) EXPECT_EQ(UltimoGiornoMese(c.mese, c.anno), DataOle(c.atteso)) << c.mese << "/" << c.anno;
}

// Sunday, Saturday and the working days have three different colours. The names use an apostrophe
// for the accent, so they are compared as plain ASCII.
TEST_F(UtilitaTest, GiornoSettimanaNamesAndColours)
{
    struct Caso {
        QDate data;
        const char* nome;
        quint32 colore;
    } casi[] = {{{2004, 3, 7}, "Domenica", RGB(192, 0, 0)}, {{2004, 3, 8}, "Lunedi'", RGB(0, 0, 192)},
                {{2004, 3, 10}, "Mercoledi'", RGB(0, 0, 192)}, {{2004, 3, 13}, "Sabato", RGB(192, 96, 0)}};
    for (const Caso& c : casi) {
        const NomeGiorno g = GiornoSettimana(DataOle(c.data));
        EXPECT_EQ(g.nome, c.nome);
        EXPECT_EQ(g.colore, c.colore) << c.nome;
    }
}

// Times are read as hhmm and returned as hh:mm, and the step is in hhmm too: 30 is half an hour,
// 100 a full hour. Minutes carry over, so 0830 plus 30 gives 09:00. The day runs from 08:00 to
// 22:30 and wraps at both ends. A blank time behaves like 08:00, giving 08:30 forward and 22:30
// backward.
TEST_F(UtilitaTest, ScorriOrarioRunsThroughTheWorkingDay)
{
    struct Caso {
        const char* orario;
        bool avanti;
        int passo;
        const char* atteso;
    } casi[] = {
        {"0830", true, 30, "09:00"}, {"0800", false, 30, "22:30"}, {"2230", true, 30, "08:00"},
        {"", true, 30, "08:30"},     {"", false, 30, "22:30"},     {"0900", false, 100, "08:00"},
        {"0900", false, 30, "08:30"}, {"1000", true, 100, "11:00"}, {"2200", true, 30, "22:30"},
        {"1130", true, 30, "12:00"},
        // A time beyond any whole number counts as blank.
        {"5599999998", true, 30, "08:30"}, {"-1e300", false, 30, "22:30"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ScorriOrario(c.orario, c.avanti, c.passo), c.atteso) << c.orario << (c.avanti ? " +" : " -") << c.passo;
}

// Out of range means 0, not the nearest limit: 2147483647 is kept and 2147483648 gives 0. The
// range must be checked before the cast, because converting a NaN or too large a double to an
// integer is undefined in C++.
TEST_F(UtilitaTest, InteroDaValoreCutsTowardZeroAndGivesZeroBeyond32Bits)
{
    const struct {
        QVariant valore;
        qint32 atteso;
    } casi[] = {
        {QStringLiteral("123"), 123},         {QStringLiteral("-7,9"), -7},        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("2147483648"), 0},    {QStringLiteral("-2147483648"), std::numeric_limits<qint32>::min()},
        {QStringLiteral("-2147483649"), 0},   {QStringLiteral("5599999998"), 0},   {1e300, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {QStringLiteral("abc"), 0}, {QVariant(), 0},
    };
    for (const auto& c : casi) EXPECT_EQ(InteroDaValore(c.valore), c.atteso) << c.valore.toString().toStdString();
}

// ---- Files -----------------------------------------------------------------------------------

struct FileTest : UtilitaTest {
    // The folder and its contents are removed when the fixture is destroyed, which happens after
    // TearDown has closed the files.
    QTemporaryDir dir;
    QString p(const QString& nome) const { return dir.path() + "/" + nome; }
    void TearDown() override
    {
        // Also runs after an ASSERT has ended a test early, so no number stays taken for the next
        // test. Most of these numbers are not open, so ChiudiFile has to accept that. The indent
        // is reset here because the base fixture's SetUp does not touch it.
        for (int n = 1; n < 20; ++n) ChiudiFile(n);
        gRientro = 0;
    }
};

TEST_F(FileTest, ApriFileRefusesBadNamesWithoutTouchingTheDisk)
{
    for (const char* nome : {"a?.txt", "a].txt", "a;b.txt", "a*.txt"}) {
        RispostaScriptata r;
        r.poi(MbRisposta::Ok, "non e' corretto");
        // ApriFile returns the file number on success and 0 on failure, so 0 can't serve as a file
        // number.
        EXPECT_EQ(ApriFile(p(nome), 1, kModoOutput), 0) << nome;
        EXPECT_EQ(r.ultimo().titolo, "Nome errato");
        EXPECT_EQ(r.ultimo().icona, MbIcona::Esclamazione);
        EXPECT_FALSE(QFile::exists(p(nome)));
    }
}

TEST_F(FileTest, ApriFileForInputOfAMissingFileGivesZeroSilently)
{
    RispostaScriptata r; // any box fails the test
    EXPECT_EQ(ApriFile(p("manca.txt"), 1, kModoInput), 0);
    // Code 53 is the one answered with 3 and no box, which lets a missing input file pass as an
    // ordinary outcome.
    EXPECT_EQ(ErroreFile(53, p("manca.txt")), 3);
    EXPECT_EQ(r.quanti(), 0);
}

TEST_F(FileTest, MissingPathIsAskedRetryOrCancel)
{
    {
        RispostaScriptata r;
        // Retry tries the opening again. The folder is still missing, so the same question comes
        // back and only Cancel ends the loop with 0.
        r.poi(MbRisposta::Retry, "Questo percorso non esiste.").poi(MbRisposta::Cancel, "Questo percorso non esiste.");
        EXPECT_EQ(ApriFile(p("sub/a.txt"), 1, kModoOutput), 0);
        EXPECT_EQ(r.quanti(), 2);
        EXPECT_EQ(r.ultimo().pulsanti, MbPulsanti::RetryCancel);
        EXPECT_EQ(r.ultimo().titolo, "Errori su  " + p("sub/a.txt"));
        EXPECT_EQ(gRisposta, int(MbRisposta::Cancel));
    }
    // Retry after the folder has appeared opens the file.
    int volte = 0;
    // This handler creates the folder while the box is "shown", so the attempt after Retry
    // succeeds. The lambda refers to the local volte, so the earlier handler must be put back
    // before the test returns.
    MbGestore prima = ImpostaGestoreMessaggi([&](const MbRichiesta&) {
        ++volte;
        QDir().mkpath(p("sub"));
        return MbRisposta::Retry;
    });
    EXPECT_EQ(ApriFile(p("sub/a.txt"), 3, kModoOutput), 3);
    ImpostaGestoreMessaggi(prima);
    EXPECT_EQ(volte, 1);
    ASSERT_NE(FileAperto(3), nullptr);
}

TEST_F(FileTest, ANumberInUseIsAlreadyOpen)
{
    ASSERT_EQ(ApriFile(p("a.txt"), 2, kModoOutput), 2);
    RispostaScriptata r;
    r.poi(MbRisposta::Cancel, t("L'archivio è già aperto."));
    // The number is what clashes, not the file: b.txt is not open anywhere, but 2 belongs to
    // a.txt. The lowest free number is then 1.
    EXPECT_EQ(ApriFile(p("b.txt"), 2, kModoOutput), 0);
    EXPECT_EQ(NumeroFileLibero(), 1);
}

// With the last argument true, opening for output asks first: whether to replace an existing file
// or to create a missing one.
TEST_F(FileTest, AskFlagQuestionsReplaceAndCreate)
{
    QFile f(p("c.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    {
        RispostaScriptata r;
        r.poi(MbRisposta::No, "esiste gia'.\nLo vuoi sostituire?");
        EXPECT_EQ(ApriFile(p("c.txt"), 1, kModoOutput, 0, true), 0);
        EXPECT_EQ(r.ultimo().titolo, "Archivio esistente");
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After No the old content must be intact, which shows that the question comes before the file
    // is truncated.
    EXPECT_EQ(f.readAll(), "old");
    f.close();
    RispostaScriptata r;
    r.poi(MbRisposta::Yes, "non esiste.\nLo vuoi creare?");
    EXPECT_EQ(ApriFile(p("d.txt"), 1, kModoOutput, 0, true), 1);
    EXPECT_EQ(r.ultimo().titolo, "Archivio inesistente");
}

TEST_F(FileTest, ScriviRigaTestoIndentsAndDropsTrailingBlanks)
{
    ScriviRigaTesto("nothing open"); // gNumFile 0: no effect, no crash
    gNumFile = ApriFile(p("r.txt"), NumeroFileLibero(), kModoOutput);
    ASSERT_GT(gNumFile, 0);
    ScriviRigaTesto("uno   ");
    ScriviRigaTesto("   ");
    // The indent applies to lines written from now on; the two already written stay at the margin.
    gRientro = 2;
    ScriviRigaTesto(t("perché"));
    // Closing first gets the text onto disk before it is read back below. Closing the current
    // output file also sets gNumFile back to 0, so later writes do nothing.
    ChiudiFile(gNumFile);
    EXPECT_EQ(gNumFile, 0);
    QFile f(p("r.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), t("uno\n\n  perché\n"));
}

// The result is a bare name without its folder, and the first in name order: a.txt wins although
// b.txt was created earlier. Folders are found only when their attribute is asked for. No match
// and a missing folder both give an empty text, while a name containing a NUL brings up a message.
TEST_F(FileTest, CercaFileFindsTheFirstEntryOrNothing)
{
    for (const char* nome : {"b.txt", "a.txt", "c.dat"}) {
        QFile f(p(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(p("cartella"));
    EXPECT_EQ(CercaFile(p("*.txt")), "a.txt");
    EXPECT_EQ(CercaFile(p("c.dat")), "c.dat");
    EXPECT_EQ(CercaFile(p("*.xls")), "");
    EXPECT_EQ(CercaFile(p("cartella")), "");
    EXPECT_EQ(CercaFile(p("cartella"), kAttrCartella), "cartella");
    EXPECT_EQ(CercaFile(p("manca/*.txt")), "");
    RispostaScriptata r;
    r.poi(MbRisposta::Ok, t("Il nome dell'archivio non è corretto."));
    EXPECT_EQ(CercaFile(p("a") + QChar(0)), "");
}

TEST_F(FileTest, FoldersOfPaths)
{
    EXPECT_EQ(CartellaDelPercorso("/a/b/c.txt"), "/a/b");
    // Backslash paths are split on every platform, so the function can't rely on the native
    // separator alone. A bare file name has no folder and gives an empty text.
    EXPECT_EQ(CartellaDelPercorso("C:\\Dati\\x.ini"), "C:\\Dati");
    EXPECT_EQ(CartellaDelPercorso("c.txt"), "");
    // The current folder belongs to the whole process and is put back, since the temporary one is
    // about to be deleted. The check uses the canonical path because the temporary folder may be
    // reached through a symbolic link.
    const QString prima = QDir::currentPath();
    CambiaCartella(dir.path());
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    QDir::setCurrent(prima);
}

// The result tells the caller what to do: 0 to try again, after Retry, and 2 to give up, after
// Cancel or a plain Ok. Device and disk messages end with the drive taken from the path, here
// "C:".
TEST_F(FileTest, ErroreFileMessagesAndAnswers)
{
    struct Caso {
        int codice;
        const char* testo;
        MbPulsanti pulsanti;
        MbRisposta risposta;
        int atteso;
    } casi[] = {
        {52, "Il nome dell'archivio non è corretto.", MbPulsanti::Ok, MbRisposta::Ok, 2},
        {64, "Il nome dell'archivio non è corretto.", MbPulsanti::Ok, MbRisposta::Ok, 2},
        {54, "L'archivio non si può aprire per quel tipo di accesso.", MbPulsanti::Ok, MbRisposta::Ok, 2},
        {57, "Errore di I/O sul DEVICE del file   C:", MbPulsanti::RetryCancel, MbRisposta::Retry, 0},
        {61, "Non c'è più spazio sul disco   C:", MbPulsanti::RetryCancel, MbRisposta::Cancel, 2},
        {62, "fine-file non standard,\no è stata fatta", MbPulsanti::Ok, MbRisposta::Ok, 2},
        {68, "Questo device non e' utilizzabile   C:", MbPulsanti::Ok, MbRisposta::Ok, 2},
        {71, "Il disco non è pronto   C:", MbPulsanti::RetryCancel, MbRisposta::Retry, 0},
        {76, "Questo percorso non esiste.", MbPulsanti::RetryCancel, MbRisposta::Cancel, 2},
    };
    for (const Caso& c : casi) {
        RispostaScriptata r;
        r.poi(c.risposta, t(c.testo));
        EXPECT_EQ(ErroreFile(c.codice, "C:\\x.txt"), c.atteso) << c.codice;
        EXPECT_EQ(r.ultimo().pulsanti, c.pulsanti) << c.codice;
        EXPECT_EQ(r.ultimo().icona, MbIcona::Esclamazione);
        EXPECT_EQ(r.ultimo().titolo, "Errori su  C:\\x.txt");
    }
}

TEST(TraduzioniQt, QtsOwnDialogsSpeakItalian)
{
    // The package is installed by the project's scripts.
    ASSERT_TRUE(CaricaTraduzioniQt());
    // translate() returns the source text when it finds no translation, so a catalogue that was
    // not loaded would show up here as "Cancel".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annulla");
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Stampa");
}

TEST(DataInLettere, ItalianNamesUnderAnyDefaultLanguage)
{
    const QLocale prima;
    // With the C locale as default, Italian names can appear only if the function asks for the
    // Italian locale itself.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(DataInLettere(QDate(2026, 12, 27)), QString::fromUtf8("domenica 27 dicembre 2026"));
    QLocale::setDefault(prima);
}

TEST_F(UtilitaTest, MostraGiornoSettimanaWritesNameAndColourIntoTheLabel)
{
    QLabel l;
    MostraGiornoSettimana(&l, DataOle(2004, 3, 7));
    EXPECT_EQ(l.text(), "Domenica");
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(192, 0, 0));
    // The second call on the same label must replace both the text and the colour of the first.
    MostraGiornoSettimana(&l, DataOle(2004, 3, 13));
    EXPECT_EQ(l.text(), "Sabato");
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(192, 96, 0));
}

namespace {
// The process locale as Qt leaves it on an Italian desktop (LC_NUMERIC decimal ","), put back
// to "C" afterwards.
struct LocaleDiProcesso {
    // setlocale returns null and changes nothing when the locale is not installed. Without ok the
    // test would then run under the old locale and pass without proving anything.
    explicit LocaleDiProcesso(const char* nome) : ok(std::setlocale(LC_NUMERIC, nome) != nullptr) {}
    ~LocaleDiProcesso() { std::setlocale(LC_NUMERIC, "C"); }
    bool ok;
};
} // namespace

// Rounding and the number readers give the same figures whatever the process locale says.
TEST_F(UtilitaTest, NumbersDoNotFollowTheProcessLocale)
{
    for (const char* nome : {"it_IT.UTF-8", "C"}) {
        LocaleDiProcesso locale(nome);
        ASSERT_TRUE(locale.ok) << "the locale " << nome << " cannot be set: scripts/install-deps generates it";
        // The table is built inside the loop, after the locale is set, so these calls run under
        // it. Under Italian rules strtod would stop at the point and read "3.75" as 3, which is
        // the kind of slip the rows would reveal.
        const struct {
            const char* cosa;
            double ottenuto, atteso;
        } casi[] = {
            {"Arrotonda(7096.8875, 3)", Arrotonda(7096.8875, 3), 7096.888},
            {"Arrotonda(11.7949, 3)", Arrotonda(11.7949, 3), 11.795},
            {"Arrotonda(-2.675, 2)", Arrotonda(-2.675, 2), -2.68},
            {"Arrotonda(62.5, 3)", Arrotonda(62.5, 3), 62.5},
            {"Arrotonda(-1234.5678, 3)", Arrotonda(-1234.5678, 3), -1234.568},
            {"Arrotonda(0.0004, 3)", Arrotonda(0.0004, 3), 0},
            {"ValoreNumerico(FormattaNumero(1234.5))", ValoreNumerico(FormattaNumero(1234.5, t("#,###,##0.00"))), 1234.5},
            {"ValoreNumerico(12,5)", ValoreNumerico(t("12,5")), 12.5},
            {"ValoreNumerico(1.234,56)", ValoreNumerico(t("1.234,56")), 1234.56},
            {"ValoreNumerico(+0,25e1)", ValoreNumerico(t("+0,25e1")), 2.5},
            {"ConvertiNumero(1.234,5)", ConvertiNumero(t("1.234,5")), 1234.5},
            {"ConvertiNumero(3.75)", ConvertiNumero(t("3.75")), 3.75},
            {"NumeroDaCampo(7,125)", NumeroDaCampo(t("7,125")), 7.125},
            {"NumeroIniziale(-3.5x)", NumeroIniziale(t("  -3.5x")), -3.5},
            {"NumeroIniziale(+2.25e1)", NumeroIniziale(t("+2.25e1")), 22.5},
            // A mode of 3.5 rounds to 4, a last position of 300.7 to 301.
            {"modo di A|3.5", double(LeggiRigaComando(t("A|3.5")).modoAvvio), 4},
            {"top di A|4|500|300.7", double(LeggiRigaComando(t("A|4|500|300.7")).top), 301},
        };
        for (const auto& c : casi) EXPECT_DOUBLE_EQ(c.ottenuto, c.atteso) << c.cosa << " under " << nome;
    }
}

// The decimal reader behind them: what strtod accepted, and the limits of a double.
TEST(LeggiDecimaleC, ReadsPointDecimalsOnly)
{
    // The two ends of the range differ: a number too small, such as 1e-400, is accepted and reads
    // as 0, while one too large is refused. 999e306 is 9.99e308, just over the largest double of
    // about 1.8e308. The whole text must be a number, so "1.5x" fails, and so do "nan" and "inf".
    const struct {
        const char* testo;
        bool ok;
        double valore;
    } casi[] = {{"1.5", true, 1.5},   {"+1.5", true, 1.5},     {"-0.25", true, -0.25}, {".5", true, 0.5},
                {"5.", true, 5},      {"1e3", true, 1000},     {"2.5E-1", true, 0.25}, {"1e-400", true, 0},
                {"-1e-400", true, 0}, {"0.0001e-400", true, 0}, {"1e400", false, 0},   {"999e306", false, 0},
                {"1,5", false, 0},    {"", false, 0},           {"+", false, 0},       {"+-1", false, 0},
                {"1.5x", false, 0},   {"nan", false, 0},        {"inf", false, 0}};
    for (const auto& c : casi) {
        // Starts at a value that no row expects, so a reader that reports success without storing
        // a result is caught.
        double v = -7;
        EXPECT_EQ(LeggiDecimaleC(c.testo, &v), c.ok) << c.testo;
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
    }
    double minimo = 0;
    ASSERT_TRUE(LeggiDecimaleC("4.9406564584124654e-324", &minimo));
    // The smallest positive double must not be taken for an underflow to 0. The comparison is
    // exact because EXPECT_DOUBLE_EQ allows four steps of difference and would accept 0 here.
    EXPECT_EQ(minimo, std::numeric_limits<double>::denorm_min());
}
