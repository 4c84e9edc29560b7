/*
 * Checks the accrued coupon of a security, the view of a mandate's fields and the count of its
 * coupons. SetUp stores a small register in which most mandates differ from T6 in one condition,
 * and RateoCedola is then asked for amounts at chosen dates. The accrual starts from the latest
 * coupon on or before the reference date. A Mandato object is used in two steps: plManMandato sets
 * the code, then ClsManLeggiMandato loads the fields that the getters return. A failed read is
 * told through EsitoDb, since the value alone is 0 in that case too.
 */
#include "app/Archivi.h"
#include "mandates/Mandati.h"
#include "mandates/Mandato.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

// C1 and C2 are 181 days apart; the cases below are written as offsets from C1.
const int C1 = d(2021, 1, 1);  // last coupon cashed
const int C2 = d(2021, 7, 1);  // next coupon, due

// T6 pays 20 every 6 months; its neighbours in code order carry schedules of their own close to
// the dates asked, so a look-up that strays to another mandate's coupons changes the result.
struct MandatoTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override
    {
        Transazione t;
        // code, kind, first coupon, coupon amount, period, unit
        struct M {
            const char* codice;
            const char* tipo;
            int rata;
            double importo;
            // Unit 1 counts days, 2 months and 3 years; 9 stands for a unit that is not known.
            int periodo, unita;
        };
        for (const M& m : {M{"T5", "1", C1, 500, 6, 2}, M{"T6", "1", C1, 20, 6, 2}, M{"T7", "1", C1, 700, 6, 2},
                           M{"GG", "1", C1, 20, 90, 1}, M{"G0", "1", C1, 20, 0, 1}, M{"AA", "1", C1, 20, 1, 3},
                           M{"U9", "1", C1, 20, 6, 9}, M{"K0", "0", C1, 20, 6, 2}, M{"Z0", "1", C1, 0, 6, 2},
                           M{"R0", "1", 0, 20, 6, 2}, M{"D0", "1", C1, 20, 6, 2}, M{"S2", "1", C1, 20, 6, 2},
                           M{"S3", "1", C1, 20, 6, 2}})
            esegui(QString("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo,"
                           " ManTipoPeriodo) VALUES ('%1', 'TI', '%2', %3, %4, %5, %6)")
                       .arg(m.codice, m.tipo).arg(m.rata).arg(m.importo).arg(m.periodo).arg(m.unita));
        // T5 and T7 have coupons a day either side of T6's.
        cedola("T5", C1 + 1, 1, 500);
        cedola("T5", C2 - 1, 1, 500);
        cedola("T6", C1, 2, 20);
        // The row holds 19.5 while the mandate says 20, so a result shows which of the two amounts
        // was used.
        cedola("T6", C2, 1, 19.5);
        cedola("T7", C1 - 1, 1, 700);
        cedola("T7", C2 + 1, 1, 700);
        for (const char* m : {"GG", "G0", "AA", "U9", "K0", "Z0", "R0"}) cedola(m, C1, 2, 20);
        cedola("D0", 0, 1, 20);
        // S2 and S3 have a single coupon on C2, with the same amount as T6's but another state, so
        // only the state can make their results differ.
        cedola("S2", C2, 2, 19.5);
        cedola("S3", C2, 3, 19.5);
        ASSERT_TRUE(t.commit().ok);
    }
    static void esegui(const QString& sql)
    {
        EsitoDb r = gDbOperativo.Execute(sql);
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    // State 1 is a coupon still due, 2 one cashed and 3 one reinvested.
    static void cedola(const char* mandato, int data, int stato, double importo)
    {
        esegui(QString("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('%1', %2, %3, %4)")
                   .arg(mandato).arg(data).arg(importo).arg(stato));
    }
};

TEST_F(MandatoTest, AccruedCoupon)
{
    struct Caso {
        const char* nome;
        const char* mandato;
        // inizio is the start of the period, riferimento the date up to which the coupon accrues,
        // and modo chooses between valuation and opening.
        int inizio, riferimento, modo;
        double atteso;
    };
    // The expected value is amount * days elapsed / days of the period. Six months count as 180
    // days, but 180 days elapsed are divided by 181; a year counts as 365, and 365 days elapsed
    // are divided by 366, so the share stays below 1. A period start later than the coupon
    // shortens the count: from C1 + 120 to C1 + 180 gives 20 * 60 / 180 = 6.667.
    const QList<Caso> casi{
        {"6 months after 180 days: 181 period days", "T6", C1 - 400, C1 + 180, kRateoValutazione, 20.0 * 180 / 181},
        {"6 months after 179 days: 180 period days", "T6", C1 - 400, C1 + 179, kRateoValutazione, 20.0 * 179 / 180},
        {"counted from the period start when the coupon is older", "T6", C1 + 120, C1 + 180, kRateoValutazione,
         20.0 * 60 / 180},
        {"coupon on the valuation date, due: counts whole (its own amount)", "T6", C1, C2, kRateoValutazione, 19.5},
        {"coupon on the valuation date, cashed", "S2", C1, C2, kRateoValutazione, 0},
        {"coupon on the valuation date, reinvested", "S3", C1, C2, kRateoValutazione, 0},
        {"valuation before the period start", "T6", C1 + 50, C1 + 40, kRateoValutazione, 0},
        {"opening: from the coupon to the start", "T6", C1 + 180, C1 + 180, kRateoApertura, 20.0 * 180 / 181},
        {"opening: any mode but 1", "T6", C1 + 90, C1 + 90, 7, 20.0 * 90 / 180},
        {"opening with a coupon inside the period", "T6", C1 + 60, d(2021, 12, 31), kRateoApertura, 0},
        {"opening on the coupon day", "T6", C2, C2, kRateoApertura, 0},
        {"days: the period itself", "GG", 0, C1 + 45, kRateoValutazione, 10},
        {"days with period 0", "G0", 0, C1 + 45, kRateoValutazione, 0},
        {"years: 366 days once a year has passed", "AA", 0, C1 + 365, kRateoValutazione, 20.0 * 365 / 366},
        {"years: 365 before", "AA", 0, C1 + 200, kRateoValutazione, 20.0 * 200 / 365},
        {"unknown unit", "U9", 0, C1 + 45, kRateoValutazione, 0},
        {"not a security", "K0", 0, C1 + 45, kRateoValutazione, 0},
        {"coupon amount 0", "Z0", 0, C1 + 45, kRateoValutazione, 0},
        {"first coupon date 0", "R0", 0, C1 + 45, kRateoValutazione, 0},
        {"a schedule row dated 0", "D0", 0, C1 + 45, kRateoValutazione, 0},
        {"no coupon on or before the reference date", "T6", 0, C1 - 1, kRateoValutazione, 0},
        {"reference date 0", "T6", C1 + 100, 0, kRateoApertura, 0},
        {"a mandate that does not exist", "XX", 0, C1 + 45, kRateoValutazione, 0},
        {"the code is trimmed", "  T6 ", C1 - 400, C1 + 180, kRateoValutazione, 20.0 * 180 / 181},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EsitoDb e;
        const double r = RateoCedola(c.mandato, c.inizio, c.riferimento, c.modo, &e);
        // Many cases expect 0, and this tells a true zero from a read that failed.
        EXPECT_TRUE(e.ok);
        // Rounding to three decimals can move the result by up to half a thousandth: 20 * 180 /
        // 181 is 19.8895 and comes back as 19.890.
        EXPECT_NEAR(r, c.atteso, 0.0005);
        EXPECT_DOUBLE_EQ(r, std::round(r * 1000) / 1000) << "three decimals";
    }
}

TEST_F(MandatoTest, AFailedReadGivesNoCouponAndTellsIt)
{
    // Without the table the read itself fails, unlike the mandate XX above, which has no rows and
    // gives 0 with ok true.
    esegui("DROP TABLE dati.Cedole");
    EsitoDb e;
    EXPECT_EQ(RateoCedola("T6", C1 - 400, C1 + 180, kRateoValutazione, &e), 0.0);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(ContaCedole("T6", &e), 0);
    EXPECT_FALSE(e.ok);
}

TEST_F(MandatoTest, ViewHoldsTheFieldsOfOneMandate)
{
    // The texts are stored with blanks around them, and the getters must give them back trimmed.
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo,"
           " ManNote, ManDAS, ManContraente, ManAssicurato) VALUES"
           " ('V1', ' PX ', '1', 44000, 12.5, 3, 2, ' una nota ', 'S', 'ROSSI MARIO ', ' ROSSI ANNA')");
    // Created by a movement save: only code, product and modality.
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('V2', 'PY', '00')");

    Mandato m;
    EXPECT_EQ(m.pgManProdotto(), "");
    EXPECT_EQ(m.pgManRata(), 0);
    m.plManMandato(" V1 ");
    ASSERT_TRUE(m.ClsManLeggiMandato().ok);
    EXPECT_EQ(m.pgManProdotto(), "PX");
    EXPECT_EQ(m.pgManTipo(), "1");
    EXPECT_EQ(m.pgManRata(), 44000);
    EXPECT_EQ(m.pgManRataImp(), 12.5);
    EXPECT_EQ(m.pgManPeriodo(), 3);
    EXPECT_EQ(m.pgManTipoPeriodo(), 2);
    EXPECT_EQ(m.pgManNote(), "una nota");
    EXPECT_EQ(m.pgManDAS(), "S");
    EXPECT_EQ(m.pgManContraente(), "ROSSI MARIO");
    EXPECT_EQ(m.pgManAssicurato(), "ROSSI ANNA");

    // The same object is used again: fields that are NULL in V2 must replace those of V1, or the
    // 12.5 read before would still show.
    m.plManMandato("V2");
    ASSERT_TRUE(m.ClsManLeggiMandato().ok);
    EXPECT_EQ(m.pgManProdotto(), "PY");
    EXPECT_EQ(m.pgManTipo(), "") << "an empty field gives an empty text";
    EXPECT_EQ(m.pgManRata(), 0);
    EXPECT_EQ(m.pgManRataImp(), 0.0);
    EXPECT_EQ(m.pgManNote(), "");
    EXPECT_EQ(m.pgManContraente(), "");

    // V1 is loaded again so that the object holds values which the look-up of a missing mandate
    // has to clear.
    m.plManMandato("V1");
    ASSERT_TRUE(m.ClsManLeggiMandato().ok);
    m.plManMandato("NESSUNO");
    ASSERT_TRUE(m.ClsManLeggiMandato().ok) << "a mandate that does not exist is no error";
    EXPECT_EQ(m.pgManProdotto(), "");
    EXPECT_EQ(m.pgManTipo(), "");
    EXPECT_EQ(m.pgManRataImp(), 0.0);
    EXPECT_EQ(m.pgManDAS(), "");
}

TEST_F(MandatoTest, CountOfCoupons)
{
    EXPECT_GT(ContaCedole("T6"), 0);
    // The row dated 0 gives no accrual but is still counted.
    EXPECT_GT(ContaCedole("D0"), 0);
    EXPECT_EQ(ContaCedole("V9"), 0);
    EXPECT_EQ(ContaCedole("T"), 0) << "the whole code, not a prefix";
}

} // namespace
