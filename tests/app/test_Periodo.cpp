// The period options: the start and end boxes each option fills, with today fixed.
#include "app/Avvio.h"
#include "app/Periodo.h"
#include "clients/ClienteCorrente.h"
#include "platform/DataOle.h"

#include <gtest/gtest.h>

namespace {
// Runs CalcolaDatePeriodo for the period options and compares the start and end boxes, the enabled
// flag and the calendar date it returns. Half of its input is global: gPeriodo, gCodCliente,
// gAnnoPeriodo, gDataPersonalizza and gDataCalendario must be set before the call, and the rest
// comes as arguments. The fixture fixes today at 15 June 2005 and supplies the client's first date
// through a function. SetUp does not touch gPeriodo or gDataCalendario, so a test that depends on
// them sets them itself. The readers that turn text into dates are also tested on their own.
struct PeriodoTest : ::testing::Test {
    void SetUp() override
    {
        ImpostaOggi(QDate(2005, 6, 15));
        gCodCliente = 0;
        gDataPersonalizza = " ";
        gAnnoPeriodo = 0;
        // Type 9 and the other types give different dates, so the result shows which list type was
        // passed on.
        ImpostaPrimaDataCliente([](int tipo) { return tipo == 9 ? DataOle(2001, 3, 7) : DataOle(2002, 4, 8); });
    }
    void TearDown() override
    {
        // Today and the client function are global, so they are replaced here to keep the fixed
        // values out of later tests.
        ImpostaOggi(QDate());
        ImpostaPrimaDataCliente({});
        gCodCliente = 0;
    }
};
// Day, month and year as the boxes hold them. They are compared as text, so "2" and "02" differ:
// the boxes that come back have two-digit days and months.
TestiData T(const char* g, const char* m, const char* a)
{
    return {g, m, a};
}
} // namespace

TEST_F(PeriodoTest, EachOptionFillsTheBoxes)
{
    struct Caso {
        const char* nome;
        // Option 1 starts on the day after the same day a year earlier: 15/03/2005 gives
        // 16/03/2004, and 29/02/2004 gives 01/03/2003. Option 2 starts on 1 January of the end
        // date's year, and option 3 covers the whole of gAnnoPeriodo.
        int periodo;
        // Which calendar button was used: 0 for the start, 1 for the end. With 1, options 1 and 4
        // take gDataCalendario as the end date, while option 3 keeps 31 December of its year.
        int bottone;
        // A fixed end date that wins over the end boxes, or 0 for none.
        int dataFissa;
        int calendario;   // gDataCalendario before the call
        // When these are no real date, as 31/02/2005, today is the end: 15/06/2005, so option 1
        // starts on 16/06/2004.
        TestiData fine;   // end boxes as the screen has them
        int cliente;
        int anno;
        // Read by option 6. In the case with 01/01/2010, a date later than the end, the start
        // becomes the end date itself.
        QString personalizza;
        TestiData attesoDa, attesoA;
        bool abilitate;
        // The start date after button 0 and the end date after button 1, or 0 when the start boxes
        // come out empty.
        int attesoCalendario;
    } casi[] = {
        {"0 with a client", 0, 0, 0, 0, T("31", "12", "2004"), 5, 0, " ", T("07", "03", "2001"), T("31", "12", "2004"), false, DataOle(2001, 3, 7)},
        {"0 without a client", 0, 0, 0, 0, T("31", "12", "2004"), 0, 0, " ", T("", "", ""), T("31", "12", "2004"), false, 0},
        {"1 leap day", 1, 0, 0, 0, T("29", "2", "2004"), 0, 0, " ", T("01", "03", "2003"), T("29", "02", "2004"), false, DataOle(2003, 3, 1)},
        {"1 mid month", 1, 0, 0, 0, T("15", "03", "2005"), 0, 0, " ", T("16", "03", "2004"), T("15", "03", "2005"), false, DataOle(2004, 3, 16)},
        {"1 end button", 1, 1, 0, DataOle(2005, 1, 10), T("15", "03", "2005"), 0, 0, " ", T("11", "01", "2004"), T("10", "01", "2005"), false, DataOle(2005, 1, 10)},
        {"1 end boxes no date: today", 1, 0, 0, 0, T("31", "02", "2005"), 0, 0, " ", T("16", "06", "2004"), T("15", "06", "2005"), false, DataOle(2004, 6, 16)},
        {"2 fixed end", 2, 0, DataOle(2004, 8, 20), 0, T("15", "03", "2005"), 0, 0, " ", T("01", "01", "2004"), T("20", "08", "2004"), false, DataOle(2004, 1, 1)},
        {"3 year 2003", 3, 1, 0, DataOle(2005, 1, 10), T("15", "03", "2005"), 0, 2003, " ", T("01", "01", "2003"), T("31", "12", "2003"), false, DataOle(2003, 12, 31)},
        {"4 start button", 4, 0, 0, DataOle(2004, 2, 2), T("15", "03", "2005"), 0, 0, " ", T("02", "02", "2004"), T("15", "03", "2005"), true, DataOle(2004, 2, 2)},
        {"4 end button", 4, 1, 0, DataOle(2005, 5, 5), T("15", "03", "2005"), 0, 0, " ", T("01", "01", "2000"), T("05", "05", "2005"), true, DataOle(2005, 5, 5)},
        {"6 future date replaced by the end", 6, 0, 0, 0, T("15", "03", "2005"), 0, 0, "01/01/2010", T("15", "03", "2005"), T("15", "03", "2005"), false, DataOle(2005, 3, 15)},
        {"6 a date", 6, 0, 0, 0, T("15", "03", "2005"), 0, 0, "10/10/02", T("10", "10", "2002"), T("15", "03", "2005"), false, DataOle(2002, 10, 10)},
        {"6 blank", 6, 0, 0, 0, T("15", "03", "2005"), 0, 0, " ", T("", "", ""), T("15", "03", "2005"), false, 0},
        {"6 not a date", 6, 0, 0, 0, T("15", "03", "2005"), 0, 0, "ieri", T("", "", ""), T("15", "03", "2005"), false, 0},
    };
    for (const Caso& c : casi) {
        // The calculation reads these globals, so all five are written before each call and
        // nothing is carried over from the previous case.
        gPeriodo = c.periodo;
        gCodCliente = c.cliente;
        gAnnoPeriodo = c.anno;
        gDataPersonalizza = c.personalizza;
        gDataCalendario = c.calendario;
        // The start boxes hold 01/01/2000 throughout, and that date comes back only in the range
        // case where the end button was used. Type 9 makes the client's first date 07/03/2001.
        const EsitoPeriodo r = CalcolaDatePeriodo(T("01", "01", "2000"), c.fine, c.bottone, c.dataFissa, 9, "", "", "");
        EXPECT_EQ(r.da, c.attesoDa) << c.nome << ": " << r.da.giorno.toStdString() << "/" << r.da.mese.toStdString() << "/" << r.da.anno.toStdString();
        EXPECT_EQ(r.a, c.attesoA) << c.nome << ": " << r.a.giorno.toStdString() << "/" << r.a.mese.toStdString() << "/" << r.a.anno.toStdString();
        EXPECT_EQ(r.abilitate, c.abilitate) << c.nome;
        EXPECT_EQ(r.dataCalendario, c.attesoCalendario) << c.nome;
    }
}

TEST_F(PeriodoTest, OptionZeroPassesTheListTypeAndUnsetCalendarBecomesToday)
{
    gPeriodo = 0;
    gCodCliente = 5;
    gDataCalendario = 0;
    // Type 3 must reach the client function: a type fixed at 9 would give 07/03/2001 here.
    EsitoPeriodo r = CalcolaDatePeriodo({}, T("31", "12", "2004"), 0, 0, 3, "", "", "");
    EXPECT_EQ(r.da, T("08", "04", "2002"));
    // The global itself is changed from 0 to today, which is separate from the calendar date in
    // the result.
    EXPECT_EQ(gDataCalendario, DataOle(2005, 6, 15));
}

TEST_F(PeriodoTest, OptionFiveTakesTheRememberedDateAtTheIndex)
{
    struct Caso {
        const char* date;
        // The index counts from zero, so "1" is the second date. Only when it is negative is the
        // next field used. An index past the end gives the last date, not the empty piece after
        // the closing bar.
        const char* tmp;
        const char* def;
        TestiData atteso;
    } casi[] = {
        {"01/02/03|05/06/04|", "1", "", T("05", "06", "2004")},
        {"01/02/03|05/06/04", "-1", "", T("01", "02", "2003")},        // DataDefault missing: the first
        {"01/02/03|05/06/04|", "-1", "1", T("05", "06", "2004")},      // DataDefaultTmp negative: DataDefault
        {"01/02/03|bah|", "1", "", T("01", "02", "2003")},            // unreadable piece: the last valid before it
        {"01/02/03|05/06/04|", "9", "", T("05", "06", "2004")},        // beyond the list: the last
        {"", "0", "", T("", "", "")},
    };
    gPeriodo = 5;
    for (const Caso& c : casi) {
        // The start boxes go in empty, so a start date in the result can only come from the
        // remembered list.
        const EsitoPeriodo r = CalcolaDatePeriodo({}, T("15", "03", "2005"), 0, 0, 9, c.date, c.tmp, c.def);
        EXPECT_EQ(r.da, c.atteso) << c.date << " " << c.tmp;
    }
}

TEST(DataDaTesto, ReadsShortAndLongYearsAndRefusesNonDates)
{
    // The day comes first: this is 1 February, not 2 January.
    EXPECT_EQ(DataDaTesto("1/2/03"), DataOle(2003, 2, 1));
    EXPECT_EQ(DataDaTesto("01/02/1999"), DataOle(1999, 2, 1));
    // Two-digit years fall in two centuries: 99 is 1999, while 03 above is 2003.
    EXPECT_EQ(DataDaTesto("31/12/99"), DataOle(1999, 12, 31));
    // A day the month does not have is refused and not carried over into March; 0 stands for no
    // date.
    EXPECT_EQ(DataDaTesto("30/02/2004"), 0);
    EXPECT_EQ(DataDaTesto("oggi"), 0);
    EXPECT_EQ(DataDaTesti(T("1", "1", "04")), 0); // the year box takes four digits
    // Blanks around a piece are dropped, and the last piece counts without a closing bar.
    EXPECT_EQ(PezziDate(" 01/02/03 |x"), QStringList({"01/02/03", "x"}));
}

TEST_F(PeriodoTest, MinusNinetyNineIsARangeAndAnUnknownOptionIsThePersonalisationDate)
{
    struct Caso {
        const char* nome;
        int periodo;
        int bottone;
        int dataFissa;
        QString personalizza;
        TestiData attesoDa, attesoA;
        // True for the range options alone, 4 in the first table and -99 here.
        bool abilitate;
        int attesoCalendario;
    } casi[] = {
        // -99 (the dialog serving one date box) behaves as "Range di date".
        {"-99 start button", -99, 0, 0, " ", T("02", "02", "2004"), T("15", "03", "2005"), true, DataOle(2004, 2, 2)},
        {"-99 end button", -99, 1, 0, " ", T("01", "01", "2000"), T("02", "02", "2004"), true, DataOle(2004, 2, 2)},
        // Any option beyond 6 falls back to the personalisation date.
        {"7 a date", 7, 0, 0, "10/10/02", T("10", "10", "2002"), T("15", "03", "2005"), false, DataOle(2002, 10, 10)},
        {"7 blank", 7, 0, 0, " ", T("", "", ""), T("15", "03", "2005"), false, 0},
        // Option 2 takes the year of the end date from the end boxes when there is no fixed end.
        {"2 from the end boxes", 2, 0, 0, " ", T("01", "01", "2005"), T("15", "03", "2005"), false, DataOle(2005, 1, 1)},
        {"2 end button", 2, 1, 0, " ", T("01", "01", "2004"), T("02", "02", "2004"), false, DataOle(2004, 2, 2)},
    };
    for (const Caso& c : casi) {
        gPeriodo = c.periodo;
        gDataPersonalizza = c.personalizza;
        // The same calendar date in all cases, so 02/02/2004 appears in the result just where a
        // button's date is used. "2 from the end boxes" ignores it and starts in 2005, whereas "2
        // end button" ends on it and starts on 01/01/2004.
        gDataCalendario = DataOle(2004, 2, 2);
        const EsitoPeriodo r = CalcolaDatePeriodo(T("01", "01", "2000"), T("15", "03", "2005"), c.bottone, c.dataFissa, 9, "", "", "");
        EXPECT_EQ(r.da, c.attesoDa) << c.nome << ": " << r.da.giorno.toStdString() << "/" << r.da.mese.toStdString() << "/" << r.da.anno.toStdString();
        EXPECT_EQ(r.a, c.attesoA) << c.nome << ": " << r.a.giorno.toStdString() << "/" << r.a.mese.toStdString() << "/" << r.a.anno.toStdString();
        EXPECT_EQ(r.abilitate, c.abilitate) << c.nome;
        EXPECT_EQ(r.dataCalendario, c.attesoCalendario) << c.nome;
    }
}
