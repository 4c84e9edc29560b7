// The price writes with each of their statements failing in turn, all through ScriviPrezzi: the
// order rows of the price-index screen, the store of its marked rows converted by the rate of
// the date, the saved order, one field of a product's row, and the exchange rates of a date.
// Every failure leaves the files as they were and is reported as a failure.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "market/Cambi.h"
#include "market/Indici.h"
#include "market/Valori.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"

#include <gtest/gtest.h>

namespace {

int d(int a, int m, int g) { return DataOle(a, m, g); }

// One set of rows serves every case: the cases share the database and run in array order, so each
// starts from what the completed write before it left behind.
struct GuastiIndiciTest : ::testing::Test {
    DatiDiProva dati;
    // These copies are taken while the fixture is built, before SetUp overwrites the two globals,
    // so TearDown can put the earlier values back.
    QString formatoPrima = gFormatoNumeri, euroPrima = gCodEuro;
    const int data = d(2024, 3, 8);

    void SetUp() override
    {
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gCodEuro = QStringLiteral("EUR");
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('FON', 'N')");
        for (const char* p : {"A0", "B0", "D0"})
            esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta, NoIndici) VALUES (?, ?, 'FON', 'EUR', 0)",
                   {p, p});
        // The dollar rate is a week older than the stored prices and the pound rate is of the same
        // day, so the store has to accept both an earlier rate and an exact one.
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25), ('GBP', ?, 0.8)",
               {d(2024, 3, 1), data});
        esegui("INSERT INTO dati.TabNazioni (Codice, Descrizione, GesCmb, TipoNaz) VALUES ('USD', 'DOLLARO', 1, 'S'),"
               " ('GBP', 'STERLINA', 2, 'S')");
        // D0 already has its order row, so the first case has only those of A0 and B0 to add to
        // reach three.
        indice("D0", kDataRigaOrdine, 1);
        // With a price for D0 already on the date, the store meets one existing row and two absent
        // ones.
        indice("D0", data, 4);
    }
    void TearDown() override
    {
        gFormatoNumeri = formatoPrima;
        gCodEuro = euroPrima;
    }
    // A failed ASSERT returns from this helper only, so SetUp goes on to its next statement;
    // googletest then skips the test body because a fatal failure was recorded.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        const EsitoDb e = gDbOperativo.Execute(sql, v);
        ASSERT_TRUE(e.ok) << e.errore.toStdString() << " " << sql.toStdString();
    }
    static void indice(const QString& p, int data, double valore)
    {
        ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                      " VALUES (?, ?, ?, 'EUR', ?)",
                                      {p, data, valore, valore})
                        .ok);
    }
    // The verifica queries compare inside SQL, so SQLite answers 1 when the condition holds and 0
    // when it does not; a missing row gives no answer at all, and -1 matches neither.
    static int conta(const QString& sql) { return gDbOperativo.Valore(sql, {}, -1).toInt(); }
    // PercorriGuasti receives this as its callback. EXPECT rather than ASSERT lets the walk go on
    // to the remaining statements after a wrong result.
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done"; }
};

} // namespace

TEST_F(GuastiIndiciTest, EveryStepOfThePriceWritesLeavesNoPartialRow)
{
    // The lambdas capture this local by value; the member itself would need the fixture's this
    // pointer.
    const int dataCasi = data;
    // scrivi returns what the write reported, and verifica must yield 1 once the write has
    // completed.
    struct Caso {
        const char* nome;
        std::function<bool()> scrivi;
        QString verifica;
    } casi[] = {
        {"order rows of the listed products", [] { return CreaRigheOrdine(ModoIndici::Datati, "EUR").ok; },
         "SELECT count(*) = 3 FROM indici.Indici WHERE IndData = 2 /* kDataRigaOrdine */"},
        {"store of the marked rows",
         [dataCasi] {
             EsitoDb e;
             // The rows are loaded anew at each call because scrivi is run repeatedly and a
             // completed save clears the marks. A failure of this read also counts as a failed
             // write.
             QVector<RigaIndici> righe = CaricaRigheIndici(ModoIndici::Datati, "EUR", &e);
             // The size is checked before the loop below indexes three rows.
             if (!e.ok || righe.size() != 3) return false;
             // In base currency these become 5, then 10 / 1.25 = 8, then 2 / 0.8 = 2.5. The check
             // looks for the three values and not for which product holds them.
             const QString valori[] = {"5,00", "10,00", "2,00"};
             const QString monete[] = {"EUR", "USD", "GBP"};
             for (int i = 0; i < 3; ++i) {
                 righe[i].valore = valori[i];
                 righe[i].moneta = monete[i];
                 righe[i].modificato = "M";
             }
             return SalvaIndici(righe, ModoIndici::Datati, dataCasi).ok;
         },
         QString("SELECT count(*) = 3 FROM indici.Indici WHERE IndData = %1 AND IndValore IN (5, 8, 2.5)").arg(data)},
        {"saved order", [] { return SalvaOrdineIndici({"B0", "A0", "D0"}, ModoIndici::Datati).ok; },
         "SELECT IndValore = 1 FROM indici.Indici WHERE IndProdotto = 'B0' AND IndData = 2"},
        {"one field of a row", [dataCasi] { return ScriviCampoIndice("D0", dataCasi, CampoIndice::Valore, 7.5).ok; },
         QString("SELECT IndValore = 7.5 FROM indici.Indici WHERE IndProdotto = 'D0' AND IndData = %1").arg(data)},
        {"exchange rates of the date",
         [dataCasi] {
             EsitoDb e;
             QVector<RigaCambio> righe = CaricaValute(1, &e);
             // The two currencies seeded in SetUp are expected here, and both are indexed below.
             if (!e.ok || righe.size() != 2) return false;
             // One currency receives a rate and the other ends without one, so a single row
             // remains on the date whichever currency is loaded first.
             righe[0].rapporto = "1,5";
             righe[1].rapporto = "0";  // deletes the date's rate
             return SalvaCambi(righe, dataCasi).ok;
         },
         QString("SELECT count(*) = 1 FROM dati.TabCambi WHERE CmbData = %1").arg(data)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        // At least one statement must have been walked, otherwise the callback would have had
        // nothing to judge.
        EXPECT_GE(e.passi, 1);
        EXPECT_EQ(conta(c.verifica), 1) << "the run without a failure did the write";
    }
}
