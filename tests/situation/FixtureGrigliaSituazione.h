#pragma once
// A valued client for the situation grid: rows of MovimentiFinti written as the valuation would
// leave them, the categories with their total letters and colours, prices and rates at the
// valuation date, holder rows for the co-holder marks. Every mandate shows one rule of the grid.

#include "situation/FixtureSituazione.h"

#include "app/Utilita.h"
#include "clients/Layout.h"
#include "mandates/MandatoCorrente.h"
#include "situation/GrigliaSituazione.h"

#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& t, std::ostream* os) { *os << '"' << t.toStdString() << '"'; }

// One row of MovimentiFinti.
struct RigaFinta {
    QString mandato, prodotto, descrizione, categoria, gruppo, moneta = QStringLiteral("EUR");
    double vLordo = 0, vNetto = 0, pLordo = 0, pNetto = 0, tLordP = 0, tNettP = 0, tLordN = 0, tNettN = 0;
    double saldoI = 0, effett = 0, indice = 0, quote = 0, rNetto = 0, rLordo = 0;
    QString classe = QStringLiteral("5");
};

struct GrigliaSituazioneTest : SituazioneTest {
    QString percAssPrima = gPercAss, valutaPrima = gValutaBase;
    int codiceFinto = 0;
    double totale = 0;

    void SetUp() override
    {
        SituazioneTest::SetUp();
        gPercAss = QStringLiteral("I");
        gValutaBase = gCodEuro;
        gProdottiRete = QStringLiteral("PTIT|");
        gCodMandato.clear();
        esegui("INSERT INTO dati.TabCategorie (Codice, Tipo, Totale, Colore) VALUES ('AZI', 'N', '1', 255),"
               " ('OBB', 'T', '1', NULL), ('POL', 'N', '2', 65280), ('LIQ', 'N', '2', 16711680),"
               " ('ESC', 'N', '1', 1)");
        s.primoMovimentoCliente = dt(2020, 3, 15);
        prezzo("PA", dt(2024, 12, 31), 11);
        prezzo("PUSD", dt(2024, 12, 1), 12);
        prezzo("PTIT", dt(2024, 6, 1), 0.98);
        prezzo("PZER", dt(2024, 6, 1), 5);
        prezzo("PLIQ", dt(2024, 6, 1), 2);
        esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25)", {dt(2024, 12, 1)});
        reale("M004", dt(2020, 3, 15), "VER", 2000, 2000);
        reale("M004", dt(2021, 1, 10), "VER", 0, 0);

        // In person, with notes and a PAC line.
        mandato("M001", "PA");
        finta({.mandato = "M001", .prodotto = "PA", .descrizione = "AZIONARIO A", .categoria = "AZI", .gruppo = "A",
               .vLordo = 1000, .vNetto = 990, .effett = 1000, .indice = 10, .quote = 100, .rLordo = 10.456},
              1100);
        esegui("UPDATE dati.Mandati SET ManNote = 'chiamare' WHERE ManMandato = 'M001'");
        esegui("INSERT INTO dati.MandatiPac (PacMandato, PacIndice) VALUES ('M001', 1)");
        lavoro("M001", dt(2024, 1, 1), "VER", 1000, 100);
        // Another currency with a rate: 50 units / 1.25 x 12; DAS.
        mandato("M002", "PUSD");
        esegui("UPDATE dati.Mandati SET ManDAS = 'S' WHERE ManMandato = 'M002'");
        finta({.mandato = "M002", .prodotto = "PUSD", .descrizione = "FONDO USD", .categoria = "AZI", .gruppo = "A",
               .moneta = "USD", .vLordo = 500, .vNetto = 500, .effett = 500, .indice = 10, .quote = 50},
              480);
        // A currency without a rate and a product without a price: units not divided, "--".
        mandato("M003", "PGBP");
        finta({.mandato = "M003", .prodotto = "PGBP", .descrizione = "FONDO GBP", .categoria = "AZI", .gruppo = "A",
               .moneta = "GBP", .vLordo = 10, .vNetto = 10, .effett = 10, .indice = 1, .quote = 10},
              10);
        // A "vitariv" product without an index: its value is what was invested; held for a real
        // holder: "I".
        mandato("M004", "0050", 10, 77);
        finta({.mandato = "M004", .prodotto = "0050", .descrizione = "POLIZZA VITA RIVALUTABILE LUNG",
               .categoria = "POL", .gruppo = "B", .vLordo = 2000, .vNetto = 1980, .effett = 2000, .indice = 1,
               .quote = 2000, .rNetto = 50, .rLordo = 3},
              2050);
        // A network product (no date) of another holder naming the client: "M".
        mandato("M005", "PTIT", 20, 10);
        finta({.mandato = "M005", .prodotto = "PTIT", .descrizione = "BTP", .categoria = "OBB", .gruppo = "B",
               .vLordo = 1000, .vNetto = 1000, .effett = 1000, .indice = 1, .quote = 1000, .rNetto = 15,
               .rLordo = -0.004},
              995);
        // The second run of AZI.
        mandato("M006", "PZER");
        finta({.mandato = "M006", .prodotto = "PZER", .descrizione = "AZIONE ZERO", .categoria = "AZI", .gruppo = "C",
               .vLordo = 80, .vNetto = 80, .effett = 80, .indice = 4, .quote = 20},
              100);
        // A gain above gPercMax per cent of the invested amount: % ASS over paid in plus the net
        // transfers; opening balance.
        mandato("M007", "PLIQ");
        finta({.mandato = "M007", .prodotto = "PLIQ", .descrizione = "LIQUIDITA", .categoria = "LIQ", .gruppo = "C",
               .vLordo = 100, .vNetto = 100, .pLordo = 30, .pNetto = 30, .tLordP = 150, .tNettP = 150, .tLordN = -20,
               .tNettN = -20, .saldoI = 75, .effett = 200, .indice = 0.5, .quote = 300},
              600);
        // Left out: class 0, a category missing from TabCategorie.
        mandato("M008", "PB0");
        finta({.mandato = "M008", .prodotto = "PB0", .descrizione = "ESCLUSO", .categoria = "ESC", .gruppo = "D",
               .vLordo = 5, .effett = 5, .quote = 5, .classe = "0"},
              0);
        finta({.mandato = "M009", .prodotto = "PA", .descrizione = "SENZA CATEGORIA", .categoria = "ZZZ",
               .gruppo = "D", .vLordo = 5, .effett = 5, .quote = 5},
              0);
        s.totaleSituazione = totale;
        s.totaleSaldoIniziale = 75;
    }
    void TearDown() override
    {
        gPercAss = percAssPrima;
        gValutaBase = valutaPrima;
        SituazioneTest::TearDown();
    }
    void finta(const RigaFinta& r, double saldo)
    {
        esegui("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes,"
               " FinBuoniCattivi, FinVLordo, FinVNetto, FinPLordo, FinPNetto, FinTLordP, FinTNettP, FinTLordN,"
               " FinTNettN, FinSaldoI, FinEffett, FinIndice, FinQuote, FinCategoria, FinGruppo, FinMoneta, FinRNetto,"
               " FinRlordo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {++codiceFinto, r.mandato, r.prodotto, r.descrizione, r.classe, r.vLordo, r.vNetto, r.pLordo, r.pNetto,
                r.tLordP, r.tNettP, r.tLordN, r.tNettN, r.saldoI, r.effett, r.indice, r.quote, r.categoria, r.gruppo,
                r.moneta, r.rNetto, r.rLordo});
        totale += saldo;
    }
    GrigliaSituazioneDati riempi(const QString& campi = kLayoutSituazionePredefinito, int peso = 0)
    {
        GrigliaSituazioneDati d;
        RiempiGrigliaSituazione(s, LayoutSituazioneDaCampi(s, campi), peso, d);
        return d;
    }
};

// Each row's cells joined by "|".
inline QStringList TestiRighe(const GrigliaSituazioneDati& d)
{
    QStringList r;
    for (const auto& riga : d.righe) r << riga.celle.join(QLatin1Char('|'));
    return r;
}
