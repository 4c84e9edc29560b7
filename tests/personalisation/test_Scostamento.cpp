// The variance panel's band: its edges on the strip for a pair of deviations, a refused pair
// giving the boxes back the last accepted one, and what each spin arrow does to the boxes.
#include "personalisation/Scostamento.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct LocaleC : ::testing::Test {
    QLocale prima;
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(prima); }
};

using Scostamento = LocaleC;

TEST_F(Scostamento, BordiDellaBanda)
{
    struct Caso {
        double inf, sup;
        bool accettata;
        int sinistra, destra;
    } casi[] = {
        {0, 0, true, 700, 1800},        // the band on the two variance lines
        {-100, -100, true, 1250, 1250}, // no width, on the yield line
        {-150, 0, true, 1525, 1800},    // 825 twips right of the lower line
        {-250, -50, false, 2075, 1525}, // the right edge left of the left one
        {1, 0, true, 695, 1800},        // 694.5 rounded away from zero
        {0, 1, true, 700, 1806},        // 1805.5 likewise
        {50, 20, true, 425, 1910},
        {-100, -101, false, 1250, 1245},
    };
    for (const Caso& c : casi) {
        const BandaScostamento b = BandaDiScostamento(c.inf, c.sup);
        EXPECT_EQ(b.accettata, c.accettata) << c.inf << "/" << c.sup;
        EXPECT_EQ(b.sinistra, c.sinistra) << c.inf << "/" << c.sup;
        EXPECT_EQ(b.destra, c.destra) << c.inf << "/" << c.sup;
    }
}

TEST_F(Scostamento, UnaCoppiaRifiutataRidaLUltimaAccettata)
{
    ScostamentoVarianza v;
    EXPECT_EQ(v.banda().sinistra, 700);
    EXPECT_EQ(v.banda().destra, 1800);

    QString inf = "-150", sup = "0";
    EXPECT_TRUE(v.disegna(inf, sup).accettata);
    EXPECT_EQ(v.inferioreAccettato(), -150);
    EXPECT_EQ(v.superioreAccettato(), 0);
    EXPECT_EQ(v.banda().sinistra, 1525);

    inf = "-250";
    sup = "-50";
    EXPECT_FALSE(v.disegna(inf, sup).accettata);
    EXPECT_EQ(inf, "-150");
    EXPECT_EQ(sup, "0");
    EXPECT_EQ(v.banda().sinistra, 1525) << "the strip keeps the band drawn last";
    EXPECT_EQ(v.banda().destra, 1800);

    // A text that is no number reads as 0; the pair is kept as whole numbers.
    inf = "abc";
    sup = "12.6";
    EXPECT_TRUE(v.disegna(inf, sup).accettata);
    EXPECT_EQ(v.inferioreAccettato(), 0);
    EXPECT_EQ(v.superioreAccettato(), 13);
    EXPECT_EQ(inf, "abc") << "an accepted pair leaves the boxes as typed";

    // Five characters fit 99999, beyond the 16-bit pair: held at its end, no overflow.
    inf = "99999";
    sup = "99999";
    EXPECT_TRUE(v.disegna(inf, sup).accettata);
    EXPECT_EQ(v.inferioreAccettato(), 32767);
}

TEST_F(Scostamento, FrecceDeiPulsanti)
{
    using P = PulsanteScostamento;
    struct Caso {
        P pulsante;
        bool giu;
        bool cambia;
        const char* inf;
        const char* sup;
    } casi[] = {
        {P::sbScU1, true, true, "6", "7"},      {P::sbScU1, false, true, "4", "7"},
        {P::sbScD1, true, true, "15", "7"},     {P::sbScD1, false, false, "5", "7"},
        {P::sbScD2, true, false, "5", "7"},     {P::sbScD2, false, true, "-5", "7"},
        {P::sbScU2, true, true, "5", "6"},      {P::sbScU2, false, true, "5", "8"},
        {P::sbScD3, true, true, "5", "-3"},     {P::sbScD3, false, false, "5", "7"},
        {P::sbScD4, true, false, "5", "7"},     {P::sbScD4, false, true, "5", "17"},
        {P::sbFissa1, true, true, "0", "7"},    {P::sbFissa1, false, false, "5", "7"},
        {P::sbFissa2, true, true, "5", "0"},    {P::sbFissa2, false, false, "5", "7"},
        {P::sbFissa0, true, true, "-100", "-100"}, {P::sbFissa0, false, false, "5", "7"},
    };
    for (const Caso& c : casi) {
        QString inf = "5", sup = "7";
        EXPECT_EQ(PremiScostamento(c.pulsante, c.giu, inf, sup), c.cambia) << int(c.pulsante) << c.giu;
        EXPECT_EQ(inf, c.inf) << int(c.pulsante) << c.giu;
        EXPECT_EQ(sup, c.sup) << int(c.pulsante) << c.giu;
    }
    // A box that is no number counts from 0.
    QString inf = "x", sup = "";
    PremiScostamento(P::sbScD1, true, inf, sup);
    PremiScostamento(P::sbScU2, false, inf, sup);
    EXPECT_EQ(inf, "10");
    EXPECT_EQ(sup, "1");
}

} // namespace
