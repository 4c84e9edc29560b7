// The valuation and the later movements with each of their statements failing in turn. The
// valuation empties MovimentiFinti, replaces the accrued coupon of a security in the working
// table and writes its rows: a failure anywhere leaves both tables (and every other file) as the
// last valuation left them, is told in a message after the boxes met before it, and the
// valuation says it did not run, its figures and accrual slots those of the last one.
#include "situation/FixtureSituazione.h"

#include "mandates/MandatoCorrente.h"
#include "situation/EstrazioneSituazione.h"
#include "situation/ValutazioneSituazione.h"
#include "support/PercorsoGuasti.h"
#include "support/RispostaScriptata.h"

#include <QSqlQuery>

namespace {

// A client with a fund, a fund in pounds (a rate read), a unit value that rounds to 0 (its box),
// a security whose coupon falls due on the valuation date (its box and its accrued coupon) and a
// movement whose causal is missing (left out of the pass).
struct GuastiValutazioneTest : SituazioneTest {
    RispostaScriptata risposte;
    int griglie = 0;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        s.ganci.riempiGriglia = [this]() { ++griglie; };
        const int g1 = dt(2024, 1, 1);
        prezzo("PA", dt(2023, 1, 1), 10);
        prezzo("PA", dt(2024, 12, 31), 11);
        prezzo("PGBP", dt(2024, 12, 1), 8);
        prezzo("PZER", dt(2024, 12, 1), 0.001);
        prezzo("PTIT", g1, 100);
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('GBP', ?, 0.8)", {dt(2024, 12, 1)});
        mandato("M01", "PA");
        lavoro("M01", g1, "VER", 1000, 100);
        lavoro("M01", dt(2024, 6, 1), "RIS", 220, 20, 5);
        lavoro("M01", dt(2024, 7, 1), "NOC", 1, 1);
        mandato("M09", "PGBP");
        lavoro("M09", g1, "VER", 1000, 100);
        mandato("M14", "PZER");
        lavoro("M14", g1, "VER", 500, 50);
        lavoro("M14", dt(2024, 6, 1), "PM+", 510, 0);
        titoloConCedola(g1);
    }
};

TEST_F(GuastiValutazioneTest, EveryStepOfTheValuationLeavesTheLastResult)
{
    // The last valuation: its rows and its accrued coupon are what every failure must leave.
    ASSERT_TRUE(CalcolaSituazione(s));
    const qint32 rateoPrima = s.rateiCodici[PostoRateoMandato(s, QStringLiteral("M13"))];
    ASSERT_GT(rateoPrima, 0);
    // Since then: another payment and the net amounts.
    lavoro("M01", dt(2024, 9, 1), "VER", 500, 50);
    s.lordo = false;
    const double totalePrima = s.totaleSituazione;
    const QString righePrima = gDbLavoro.Valore("SELECT group_concat(FinMandato || ':' || FinVNetto, ' ')"
                                                " FROM (SELECT * FROM MovimentiFinti ORDER BY FinCodice)")
                                   .toString();
    griglie = 0;

    const EsitoPercorsoGuasti e = PercorriGuastiConMessaggio(
        risposte, [&] { return CalcolaSituazione(s); },
        [&](int n) {
            EXPECT_FALSE(s.situazionePronta) << "statement " << n;
            // The failure is the last box, after those met before it.
            EXPECT_TRUE(risposte.ultimo().testo.startsWith(QLatin1String("ERRORE")) ||
                        risposte.ultimo().titolo.startsWith(QLatin1String("ERRORE")))
                << "statement " << n << ": " << risposte.ultimo().testo.toStdString();
            EXPECT_EQ(griglie, 0) << "statement " << n << ": the grid was filled from a failed valuation";
            EXPECT_EQ(s.rateiCodici[PostoRateoMandato(s, QStringLiteral("M13"))], rateoPrima) << "statement " << n;
            EXPECT_DOUBLE_EQ(s.totaleSituazione, totalePrima) << "statement " << n;
            EXPECT_EQ(gTabTransitorio, QStringLiteral("MovCliente"));
        });
    // Reads of the securities, the coupon, the accrual, the prices and rates, the begin, the
    // emptying, the accrual's delete, code and insert, the pass, the rows and the commit.
    EXPECT_GE(e.passi, 14);

    // The run that no failure reached: the new result, one accrued coupon (replaced), the boxes
    // in the order they were met, all after the transaction.
    EXPECT_TRUE(s.situazionePronta);
    EXPECT_EQ(griglie, 1);
    EXPECT_NE(gDbLavoro.Valore("SELECT group_concat(FinMandato || ':' || FinVNetto, ' ')"
                               " FROM (SELECT * FROM MovimentiFinti ORDER BY FinCodice)")
                  .toString(),
              righePrima);
    EXPECT_EQ(gDbLavoro.Valore("SELECT FinQuote FROM MovimentiFinti WHERE FinMandato = 'M01'").toDouble(), 130);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente WHERE MovCausale = 'RTT'").toInt(), 1);
    EXPECT_EQ(gDbLavoro.Valore("SELECT MovCodice FROM MovCliente WHERE MovCausale = 'RTT'").toInt(),
              s.rateiCodici[PostoRateoMandato(s, QStringLiteral("M13"))]);
    const QList<MbRichiesta>& box = risposte.mostrati();
    ASSERT_GE(box.size(), 2);
    EXPECT_EQ(box[box.size() - 2].testo, QStringLiteral("MANDATO  'M13'  CON CEDOLA IN SCADENZA"));
    EXPECT_EQ(box.last().testo, QStringLiteral("IL MANDATO  M14\nHA L'INDICE UGUALE A ZERO"));
}

TEST_F(GuastiValutazioneTest, NoBoxIsShownWhileTheWriteIsOpen)
{
    // Each box records the transaction level it was shown at, then goes on to the scripted answers.
    QList<int> livelli;
    MbGestore sotto;
    sotto = ImpostaGestoreMessaggi([&](const MbRichiesta& r) {
        livelli << Workspace::predefinito().livelloTransazione();
        return sotto(r);
    });
    const bool fatta = CalcolaSituazione(s);
    ImpostaGestoreMessaggi(sotto);
    EXPECT_TRUE(fatta);
    EXPECT_EQ(livelli, (QList<int>{0, 0})) << "the coupon's and the unit value's boxes";
    EXPECT_EQ(risposte.quanti(), 2);
}

TEST_F(GuastiValutazioneTest, AFailedReadStopsTheValuationWithItsMessage)
{
    ASSERT_TRUE(CalcolaSituazione(s));
    const int prima = risposte.quanti();
    // The coupons cannot be read: no accrual could be known.
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.Cedole RENAME TO CedoleVia").ok);
    EXPECT_FALSE(CalcolaSituazione(s));
    ASSERT_EQ(risposte.quanti(), prima + 1);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith(QLatin1String("ERRORE NELLA VALUTAZIONE DELLA SITUAZIONE\n")))
        << risposte.ultimo().testo.toStdString();
    EXPECT_TRUE(risposte.ultimo().testo.contains(QLatin1String("Cedole"))) << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    EXPECT_FALSE(s.situazionePronta);
    EXPECT_GT(gDbLavoro.Valore("SELECT COUNT(*) FROM MovimentiFinti").toInt(), 0) << "the last result stays";
}

// The listed product 0050 of a list type that keeps it (a read per listed code) with movements
// after the valuation date; the working table holds the period's copy.
struct GuastiSuccessiviTest : SituazioneTest {
    RispostaScriptata risposte;
    const int oggi = dt(2025, 1, 20);

    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        gProdottiVitariv = QStringLiteral("0050|PA|");
        esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('POLAZ', 'POL'), ('POLAZ', 'AZI')");
        gTipoEC[0] = QStringLiteral("POLAZ");
        mandato("M1", "0050");
        mandato("M2", "PA");
        mandato("M3", "0050", 30, 10);
        lavoro("M1", dt(2024, 3, 1), "VER", 100, 10);
        codice = 100;
        reale("M1", dt(2025, 1, 5), "VER", 200, 20);
        reale("M2", dt(2025, 1, 6), "VER", 300, 30);
        reale("M3", dt(2025, 1, 7), "VER", 400, 40);
    }
};

TEST_F(GuastiSuccessiviTest, EveryStepLeavesTheCopyAndIsShown)
{
    for (const bool congiunto : {false, true}) {
        SCOPED_TRACE(congiunto ? "joint" : "own");
        esegui("DELETE FROM main.MovCliente WHERE MovCodice > 100");
        s.congiunto = congiunto;
        const EsitoPercorsoGuasti e =
            PercorriGuastiConMessaggio(risposte, [&] { return AggiungiMovimentiSuccessivi(s, oggi); }, [&](int n) {
                EXPECT_TRUE(risposte.ultimo().testo.startsWith(
                    QLatin1String("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente\n")))
                    << "statement " << n << ": " << risposte.ultimo().testo.toStdString();
            });
        // The two list-type reads, the begin, the copy and the commit.
        EXPECT_GE(e.passi, 5);
        QStringList codici;
        QSqlQuery q = gDbLavoro.Query("SELECT MovCodice FROM MovCliente WHERE MovCodice > 100 ORDER BY MovCodice");
        while (q.next()) codici << q.value(0).toString();
        EXPECT_EQ(codici, congiunto ? QStringList({"101", "102", "103"}) : QStringList({"101", "102"}));
    }
}

TEST_F(GuastiSuccessiviTest, AFailedListTypeReadIsNoProductLeftOut)
{
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.TabTipoEC RENAME TO TabTipoECVia").ok);
    EXPECT_FALSE(AggiungiMovimentiSuccessivi(s, oggi));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.startsWith(QLatin1String("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente\n")))
        << risposte.ultimo().testo.toStdString();
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
    // Nothing to add is no failure: a valuation date too far back, or no code kept.
    EXPECT_TRUE(AggiungiMovimentiSuccessivi(s, s.dataValutazione + kGiorniMovimentiSuccessivi + 1));
    gTipoEC[0] = QStringLiteral("TUTTO");
    gProdottiVitariv.clear();
    EXPECT_TRUE(AggiungiMovimentiSuccessivi(s, oggi));
    EXPECT_EQ(risposte.quanti(), 1);
}

// The extraction tells a failure of its last step: the screen must not take the copy for whole.
TEST_F(GuastiSuccessiviTest, TheExtractionSaysNotDoneWhenTheLaterMovementsFailed)
{
    s.testoInizio = {"01", "01", "2024"};
    s.testoValutazione = {"31", "12", "2024"};
    s.dataValutazioneProposta = oggi;
    ASSERT_TRUE(EstraiMovimentiSituazione(s, oggi));
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.TabTipoEC RENAME TO TabTipoECVia").ok);
    EXPECT_FALSE(EstraiMovimentiSituazione(s, oggi));
    EXPECT_TRUE(risposte.mostrato(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO")));
}

} // namespace
