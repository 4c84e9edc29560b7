// The automatic personalisation: the holders' balances at today's unit values, the targets
// each qualifying client gets from the product defaults, one transaction per client, and a run
// stopped by a failed client.
#include "FixturePersonalizzazione.h"

#include "personalisation/PersonalizzazioneAutomatica.h"
#include "support/GuastoIstruzione.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Client 10 holds M1 and M2 on PA and M3 on PB, withdrawn to zero; client 20 holds M4 on PB
// and, jointly with 30, M5 on PB; client 40 holds 0.0004 units of PA; client 50 holds only a
// product of no known category. PA has defaults, PB none.
struct PersonalizzazioneAutomaticaTest : PersonalizzazioneTest {
    const int oggi = dt(2025, 6, 30);

    void SetUp() override
    {
        PersonalizzazioneTest::SetUp();
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZI', 'A'), ('OBB', 'O'), ('ESC', 'A')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, BuoniCattivi) VALUES"
               " ('PX', 'SENZA CATEGORIA', 'NOC', 'A', '5')");
        esegui("INSERT INTO dati.Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
               " PfVarInf, PfVarSup) VALUES ('PA', -5, 10, 0, 50, 4, 2, 1, 3)");
        prezzo("PA", dt(2199, 12, 31), 10);
        prezzo("PB", dt(2024, 1, 1), 5);
        prezzo("PX", dt(2024, 1, 1), 1000);
        mandato("M1", "PA");
        reale("M1", dt(2023, 1, 1), "VER", 1000, 100);
        mandato("M2", "PA");
        reale("M2", dt(2023, 2, 1), "VER", 500, 60);
        reale("M2", dt(2023, 3, 1), "RIS", 100, 10);
        reale("M2", dt(2023, 4, 1), "ANN", 100, 1000);  // neither sign: no units
        mandato("M3", "PB");
        reale("M3", dt(2023, 1, 1), "VER", 50, 10);
        reale("M3", dt(2023, 5, 1), "RIS", 60, 10);
        mandato("M4", "PB", 20);
        reale("M4", dt(2023, 1, 1), "VER", 100, 20);
        mandato("M5", "PB", 20);
        mandato("M5", "PB", 30);
        reale("M5", dt(2023, 1, 1), "VER", 200, 40);
        mandato("M6", "PA", 40);
        reale("M6", dt(2023, 1, 1), "VER", 1, 0.0004);
        mandato("M7", "PX", 50);
        reale("M7", dt(2023, 1, 1), "VER", 1000, 1);
        mandato("M8", "PA", 60);  // no movements
    }
    QStringList righe(qint32 cliente)
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query(
            "SELECT PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian,"
            " PpPercVarInf, PpPercVarSup, PpData, '[' || PpOut || ']' FROM dati.PersPortafoglio WHERE PpCliente = ?"
            " ORDER BY PpMandato",
            {cliente});
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 11; ++i) c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
    QString oggiTesto() const { return QString::number(oggi); }
};

TEST_F(PersonalizzazioneAutomaticaTest, SaldiPerTitolareAlPrezzoDiOggi)
{
    QList<SaldoClienteAutomatico> saldi;
    ASSERT_TRUE(SaldiClientiAutomatici(oggi, saldi));
    QMap<qint32, double> m;
    for (const auto& s : saldi) m.insert(s.cliente, s.saldo);
    // 10: PA on two mandates valued once on its 150 units, PB sold out; 20 and 30: the joint M5
    // in full for each; 40: 0.0004 units add nothing; 50: no known category, no row at all.
    const QMap<qint32, double> attesi{{10, 1500}, {20, 300}, {30, 200}, {40, 0}};
    EXPECT_EQ(m, attesi);
}

TEST_F(PersonalizzazioneAutomaticaTest, UnSaldoUgualeAlMinimoEElaborato)
{
    const EsitoPersonalizzazioneAutomatica r = ElaboraClientiAutomatico(300, false, oggi);
    ASSERT_TRUE(r.esito) << r.esito.errore.toStdString();
    EXPECT_EQ(r.clienti, 2);
    EXPECT_EQ(r.contatori.nuoviMandati, 5);
    EXPECT_EQ(r.contatori.mandatiAggiornati, 0);
    const QString d = oggiTesto();
    // Two mandates on one product: two rows with the same targets; the mandate withdrawn to
    // zero units gets its row, with the zeros of a product without defaults.
    EXPECT_EQ(righe(10), (QStringList{"M1|-5|10|0|50|4|2|1|3|" + d + "|[ ]", "M2|-5|10|0|50|4|2|1|3|" + d + "|[ ]",
                                      "M3|0|0|0|0|0|0|0|0|" + d + "|[ ]"}));
    EXPECT_EQ(righe(20).size(), 2);
    EXPECT_TRUE(righe(30).isEmpty()) << "200 is below the minimum";
    EXPECT_EQ(MessaggioFinePersonalizzazione(r), "Elaborati 2 Clienti\nNuovi Mandati personalizzati = 5");
}

TEST_F(PersonalizzazioneAutomaticaTest, MinimoZeroPrendeISaldiAZero)
{
    const EsitoPersonalizzazioneAutomatica r = ElaboraClientiAutomatico(0, false, oggi);
    ASSERT_TRUE(r.esito);
    EXPECT_EQ(r.clienti, 4) << "10, 20, 30 and 40; 50 has no row and 60 no movement";
    EXPECT_EQ(righe(40).size(), 1);
    EXPECT_TRUE(righe(50).isEmpty());
    EXPECT_TRUE(righe(60).isEmpty());
}

TEST_F(PersonalizzazioneAutomaticaTest, AggiornaCambiaSoloRendimentoEVarianza)
{
    obiettivi(10, "M1", 1, 2, 3, 4, 5, 6, 7, 8, 0, 100);
    esegui("UPDATE dati.PersPortafoglio SET PpOut = 'M' WHERE PpMandato = 'M1'");
    ContatoriPersonalizzazioneAutomatica c;
    ASSERT_TRUE(PersonalizzaCliente(10, false, oggi, c));
    EXPECT_EQ(righe(10).at(0), "M1|1|2|3|4|5|6|7|8|100|[M]") << "without the tick an existing row stays";
    EXPECT_EQ(c.nuoviMandati, 2);
    EXPECT_EQ(c.mandatiAggiornati, 0);

    ASSERT_TRUE(PersonalizzaCliente(10, true, oggi, c));
    EXPECT_EQ(righe(10).at(0), "M1|1|2|3|4|4|2|1|3|100|[M]") << "bands, date and mark kept";
    EXPECT_EQ(righe(10).at(2), "M3|0|0|0|0|0|0|0|0|" + oggiTesto() + "|[ ]");
    EXPECT_EQ(c.nuoviMandati, 2);
    EXPECT_EQ(c.mandatiAggiornati, 3);
    EsitoPersonalizzazioneAutomatica r;
    r.clienti = 1;
    r.contatori = c;
    EXPECT_EQ(MessaggioFinePersonalizzazione(r),
              "Elaborati 1 Clienti\nNuovi Mandati personalizzati = 2\nMandati  esistenti  aggiornati = 3");
    EXPECT_EQ(MessaggioFinePersonalizzazione(EsitoPersonalizzazioneAutomatica{}), "Personalizzato nessun Cliente");
}

TEST_F(PersonalizzazioneAutomaticaTest, UnGuastoAlSecondoMandatoFermaLaCorsaEtLasciaIlClienteComEra)
{
    obiettivi(20, "M4", 1, 2, 3, 4, 5, 6, 7, 8, 0, 100);
    const QStringList prima20 = righe(20);
    // The second mandate of client 20 is refused by the database.
    esegui("CREATE TRIGGER dati.RifiutaM5 BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = 'M5'"
           " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
    const EsitoPersonalizzazioneAutomatica r = ElaboraClientiAutomatico(0, true, oggi);
    EXPECT_FALSE(r.esito);
    EXPECT_EQ(r.clienteFallito, 20);
    EXPECT_EQ(r.clienti, 1) << "client 10 stays written";
    EXPECT_EQ(r.contatori.nuoviMandati, 3) << "the counters of client 20 went with its rollback";
    EXPECT_EQ(r.contatori.mandatiAggiornati, 0);
    EXPECT_EQ(righe(10).size(), 3);
    EXPECT_EQ(righe(20), prima20) << "the refresh of M4 was rolled back with it";
    EXPECT_TRUE(righe(30).isEmpty()) << "the run stopped";
    EXPECT_TRUE(MessaggioErrorePersonalizzazione(r).startsWith("ERRORE NELLA PERSONALIZZAZIONE DEL CLIENTE 20: "));
    EXPECT_TRUE(MessaggioErrorePersonalizzazione(r).contains("scrittura rifiutata"));
    EXPECT_EQ(MessaggioFinePersonalizzazione(r), "Elaborati 1 Clienti\nNuovi Mandati personalizzati = 3");
}

TEST_F(PersonalizzazioneAutomaticaTest, UnaLetturaFallitaNonScriveNiente)
{
    EsitoPersonalizzazioneAutomatica r;
    {
        GuastoIstruzione guasto(1);
        guasto.nonContare("data_version");
        r = ElaboraClientiAutomatico(0, false, oggi);
        EXPECT_TRUE(guasto.scattato());
        EXPECT_TRUE(guasto.istruzioneFallita().contains("JOIN dati.Movimenti")) << guasto.istruzioneFallita().toStdString();
    }
    EXPECT_FALSE(r.esito);
    EXPECT_EQ(r.clienteFallito, 0);
    EXPECT_EQ(r.clienti, 0);
    EXPECT_EQ(valore("SELECT count(*) FROM dati.PersPortafoglio").toInt(), 0);
    EXPECT_TRUE(MessaggioErrorePersonalizzazione(r).startsWith("ERRORE NELLA LETTURA DEI MOVIMENTI: "));
}

} // namespace
