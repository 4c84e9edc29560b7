// The product writes with each of their statements failing in turn: the save of a new
// product, a duplicate with its split and export rows, the delete of a product with its
// mandates. Every failure leaves the files as they were and is reported as a failure.
#include "app/Archivi.h"
#include "market/Prodotti.h"
#include "market/Valori.h"
#include "support/DatiDiProva.h"
#include "support/PercorsoGuasti.h"

#include <gtest/gtest.h>

namespace {

struct GuastiProdottiTest : ::testing::Test {
    DatiDiProva dati;

    void SetUp() override
    {
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo) VALUES ('AZ', 'A')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Moneta) VALUES ('P1', 'UNO', 'AZ', 'EUR')");
        esegui("INSERT INTO dati.TabProdExpo (Riga, Codice) VALUES (1, 'P1')");
        for (const char* m : {"M1", "M2"}) {
            esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES (?, 'P1')", {m});
            esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES (?, 7)", {m});
            esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice) VALUES (?, 1)", {m});
            esegui("INSERT INTO dati.Cedole (CeMandato) VALUES (?)", {m});
            esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (?, ?)", {m == QLatin1String("M1") ? 1 : 2, m});
        }
        ASSERT_TRUE(SalvaRigaRipartizione("P1", "AZ", 40).ok);
        ASSERT_TRUE(gDbIndici.Execute("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore) VALUES ('P1', ?, 5), ('P1', 40000, 1.5)",
                                      {kDataRigaOrdine}).ok);
    }
    static void esegui(const char* sql, const QVariantList& v = {}) { ASSERT_TRUE(gDbOperativo.Execute(QString::fromUtf8(sql), v).ok) << sql; }
    static void nessunSuccesso(int n, bool riuscita) { EXPECT_FALSE(riuscita) << "statement " << n << " failed, yet the write said done"; }
};

} // namespace

TEST_F(GuastiProdottiTest, EveryStepOfTheProductWritesLeavesNoPartialRow)
{
    struct Caso {
        const char* nome;
        std::function<bool()> scrivi;
        QString verifica; // a row the completed write leaves
    } casi[] = {
        {"save of a new product",
         [] {
             Prodotto p;
             p.Codice = "NEW1";
             p.Descrizione = "NUOVO";
             p.Categoria = "AZ";
             p.Moneta = "EUR";
             return SalvaProdotto(p, "EUR").ok();
         },
         "SELECT count(*) FROM dati.TabProdotti WHERE Codice = 'NEW1'"},
        {"duplicate with split and export rows",
         [] {
             // The read before the save can be the statement that fails.
             auto p = LeggiProdotto("P1");
             if (!p) return false;
             p->Codice = "COPIA";
             return SalvaProdotto(*p, "EUR", "P1").ok();
         },
         "SELECT count(*) FROM dati.TabMultiPartner WHERE MpProdotto = 'COPIA'"},
        {"delete with its mandates", [] { return EliminaProdotto("P1").ok; },
         "SELECT count(*) + 1 FROM dati.Mandati WHERE ManProdotto = 'P1'"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoPercorsoGuasti e = PercorriGuasti(c.scrivi, nessunSuccesso);
        EXPECT_GE(e.passi, 3) << "a write of several rows walks several statements";
        EXPECT_EQ(gDbOperativo.Valore(c.verifica, {}, -1).toInt(), 1) << "the run without a failure did the write";
    }
}
