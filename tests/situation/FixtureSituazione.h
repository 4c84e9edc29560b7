/*
 * Seeds a small archive for client 10 and puts the program's globals in a known state for the
 * situation tests. ArchivioSituazione holds the writers, all built on esegui except prezzo, which
 * writes to the price database; SituazioneTest adds the globals, the causals, the products and a
 * StatoSituazione for the year 2024. Globals are saved when the fixture is constructed, changed in
 * SetUp and put back in TearDown, so a derived fixture that overrides either must call the base
 * one. Tests then add mandates, prices and movements, the latter either in the working copy
 * (lavoro) or in the main database (reale).
 */
#pragma once
// A seeded client for the situation engines: causals of every type and sign, products of every
// kind the valuation tells apart, and helpers that write mandates, movements and prices.

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"
#include "situation/Situazione.h"
#include "situation/StatoSituazione.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <array>

// Year, month, day, in that order; the result is the whole day number stored in the date columns
// and in StatoSituazione.
inline int dt(int a, int m, int g) { return DataOle(a, m, g); }

// Rows of the archives written by the situation tests; each failed write fails the test.
struct ArchivioSituazione {
    // Raised before each insert and shared by all movement tables, so the first row gets 1 and no
    // code repeats between the working copy and the main database.
    int codice = 0;  // the last movement code written

    void esegui(const QString& sql, const QVariantList& valori = {})
    {
        EsitoDb r = gDbOperativo.Execute(sql, valori);
        // A fatal assertion leaves only this function: the failure is recorded, but the calling
        // test goes on to its next line.
        ASSERT_TRUE(r.ok) << r.errore.toStdString() << " in " << sql.toStdString();
    }
    void mandato(const QString& m, const QString& prodotto, qint32 cliente = 10, qint32 intestato = 0,
                 const QString& tipo = QStringLiteral("0"))
    {
        // A second call for the same mandate is ignored here and adds only a holder row below,
        // which is how a joint mandate is written. The product and type of the first call stay.
        esegui("INSERT OR IGNORE INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES (?, ?, ?)",
               {m, prodotto, tipo});
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, ?)",
               {m, cliente, intestato});
    }
    // A movement of the working table (tabella) or of the main database (dati.Movimenti).
    void movimentoIn(const QString& tabella, const QString& m, int data, const QString& causale, double importo,
                     double quote, double spese = 0, double commissioni = 0, const QString& tipo = QString())
    {
        // A table name can't be a bound parameter, so it is joined into the text; the values are
        // all bound.
        esegui("INSERT INTO " + tabella +
                   " (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovQuote, MovSpese, MovCommissioni,"
                   " MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {++codice, m, data, causale, importo, quote, spese, commissioni, tipo});
    }
    void prezzo(const QString& prodotto, int data, double valore)
    {
        // Prices go through gDbIndici, not gDbOperativo. The same value fills both price columns
        // and the currency is EUR, even for a product held in USD.
        EsitoDb r = gDbIndici.Execute(
            "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, ?, ?, 'EUR', ?)",
            {prodotto, data, valore, valore});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
};

struct SituazioneTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    // These initialisers run at construction, before SetUp overwrites the globals, so they hold
    // the values that TearDown must restore.
    qint32 clientePrima = gCodCliente;
    bool marriagePrima = gMarriage, costoPrima = gCostoMedioPositivi, variatiPrima = gDatiVariati;
    QString vitarivPrima = gProdottiVitariv, retePrima = gProdottiRete, transitorioPrima = gTabTransitorio;
    QString iniProgrammaPrima = gIniProgramma, iniComunePrima = gIniComune;
    std::array<QString, 9> tipiPrima = gTipoEC;
    StatoSituazione s;

    void SetUp() override
    {
        gIniProgramma = dati.iniProgramma();
        gIniComune = dati.iniComune();
        // The same client as s.cliente and as the default holder in mandato(), so a plain
        // mandato(m, p) belongs to the current client.
        gCodCliente = 10;
        gMarriage = false;
        gCostoMedioPositivi = false;
        gDatiVariati = false;
        // Each code in the list ends with a bar. 0050 is among the products seeded below; the
        // network list starts empty and a derived fixture may fill it.
        gProdottiVitariv = QStringLiteral("0050|");
        gProdottiRete.clear();
        gTipoEC.fill(QStringLiteral("TUTTO"));
        gTabTransitorio = QStringLiteral("MovCliente");
        // The sign is independent of the type: V, T, S and X each appear with more than one sign,
        // and ANN has "=", neither plus nor minus.
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
               " ('LIQ', '-', 'P'), ('TRI', '+', 'T'), ('TRU', '-', 'T'), ('SWI', '+', 'S'), ('SWU', '-', 'S'),"
               " ('REI', '+', 'R'), ('PM+', '+', 'X'), ('PM-', '-', 'X'), ('ANN', '=', 'V'), ('RTT', '+', 'X'),"
               " ('SI+', '+', 'T'), ('002', '-', 'P'), ('PRP', '-', 'P'), ('CL2', '-', 'P')");
        // The last column is the asset class as text. PB0 has class 0, and no product here has
        // class 9; a test that needs a split product adds it.
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PA', 'AZIONARIO A', 'AZI', 'A', 'EUR', '5'), ('PUSD', 'FONDO USD', 'AZI', 'A', 'USD', '5'),"
               " ('PGBP', 'FONDO GBP', 'AZI', 'A', 'GBP', '5'), ('PZER', 'AZIONE ZERO', 'AZI', 'A', 'EUR', '5'),"
               " ('0050', 'POLIZZA VITA', 'POL', 'B', 'EUR', '7'), ('PTIT', 'BTP', 'OBB', 'B', 'EUR', '2'),"
               " ('PLIQ', 'LIQUIDITA', 'LIQ', 'C', 'EUR', '1'), ('PB0', 'ESCLUSO', 'ESC', 'D', 'EUR', '0')");
        s.cliente = 10;
        // Nominal and effective start coincide; a test about a later first movement has to move
        // them apart itself.
        s.dataInizio = s.dataInizioEffettiva = dt(2024, 1, 1);
        s.dataValutazione = dt(2024, 12, 31);
        s.lordo = true;
        // Of the four causal lists only the first has an entry, LIQ.
        s.listeCausali = {QStringLiteral("LIQ|"), QString(), QString(), QString()};
    }
    void TearDown() override
    {
        gIniProgramma = iniProgrammaPrima;
        gIniComune = iniComunePrima;
        gCodCliente = clientePrima;
        gMarriage = marriagePrima;
        gCostoMedioPositivi = costoPrima;
        gDatiVariati = variatiPrima;
        gProdottiVitariv = vitarivPrima;
        gProdottiRete = retePrima;
        gTabTransitorio = transitorioPrima;
        gTipoEC = tipiPrima;
    }
    void lavoro(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0,
                double commissioni = 0, const QString& tipo = QString())
    {
        // Writes to the working copy that the engines value directly, with no loading step from
        // the main database.
        movimentoIn(QStringLiteral("main.MovCliente"), m, data, causale, importo, quote, spese, commissioni, tipo);
    }
    void reale(const QString& m, int data, const QString& causale, double importo, double quote)
    {
        // Writes to the main database and leaves expenses and commissions at 0 and the movement
        // type empty.
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote);
    }
    // Client 10's security mandate M13 on PTIT (a half-yearly coupon of 25) with one payment of
    // 1000 for 10 units on the day given and a coupon due on 31/12/2024.
    void titoloConCedola(int data)
    {
        // Inserted directly because mandato() fills only the code, product and type, not the
        // instalment columns.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo,"
               " ManTipoPeriodo) VALUES ('M13', 'PTIT', '1', 1, 25, 6, 1)");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M13', 10, 0)");
        esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('M13', ?, 25, 1)",
               {dt(2024, 12, 31)});
        // The payment goes to the working copy, while the mandate, its holder and the coupon are
        // in the main database.
        lavoro("M13", data, "VER", 1000, 10);
    }
};
