#pragma once
// A seeded client for the personalisation engines: causals of every type and sign, products in
// two groups (one more without a TabGruppi row, one of class 0), mandates on the client and a
// neighbour, and helpers that write the working movements, the target rows and the prices.

#include "situation/FixtureSituazione.h"

#include "app/Avvio.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "personalisation/FlussiPersonalizzazione.h"
#include "personalisation/Obiettivi.h"

#include <QSqlQuery>

#include <vector>

// A flow written by hand: amount and day.
struct FlussoDiProva {
    double importo;
    double giorno;
};

inline FlussiPersonalizzazione ListaFlussi(const std::vector<FlussoDiProva>& flussi, int segno)
{
    FlussiPersonalizzazione f;
    for (const FlussoDiProva& x : flussi) f.aggiungi(x.importo, x.giorno);
    f.segno = segno;
    return f;
}

// The rate of hand-written flows, silently.
inline double TassoDi(const std::vector<FlussoDiProva>& flussi, int segno)
{
    FlussiPersonalizzazione f = ListaFlussi(flussi, segno);
    return RisolviTirx(f, kTirSilenzioso);
}

struct PersonalizzazioneTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    qint32 clientePrima = gCodCliente;
    bool marriagePrima = gMarriage;
    QString transitorioPrima = gTabTransitorio, cauPlusPrima = gCauPlus, cauMinusPrima = gCauMinus;
    std::array<QString, 9> tipiPrima = gTipoEC;

    void SetUp() override
    {
        gCodCliente = 10;
        gMarriage = false;
        gTabTransitorio = QStringLiteral("MovCkPersCli");
        gCauPlus = QStringLiteral("PM+");
        gCauMinus = QStringLiteral("PM-");
        gTipoEC.fill(QStringLiteral("TUTTO"));
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
               " ('TRI', '+', 'T'), ('TRU', '-', 'T'), ('SWI', '+', 'S'), ('SWU', '-', 'S'), ('REI', '+', 'R'),"
               " ('PM+', '+', 'X'), ('PM-', '-', 'X'), ('ANN', '=', 'V'), ('ALT', '+', 'Q'), ('XPI', '+', 'X')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PA', 'AZIONARIO A', 'AZI', 'A', 'EUR', '5'), ('PA2', 'AZIONARIO BIS', 'AZI', 'A', 'EUR', '5'),"
               " ('PB', 'OBBLIGAZIONARIO', 'OBB', 'B', 'EUR', '3'), ('PQ', 'SENZA GRUPPO', 'AZI', 'Q', 'EUR', '5'),"
               " ('P0', 'ESCLUSO', 'ESC', 'A', 'EUR', '0')");
        esegui("INSERT INTO dati.TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARI'), ('B', 'OBBLIGAZIONARI'),"
               " ('C', NULL)");
    }
    void TearDown() override
    {
        gCodCliente = clientePrima;
        gMarriage = marriagePrima;
        gTabTransitorio = transitorioPrima;
        gCauPlus = cauPlusPrima;
        gCauMinus = cauMinusPrima;
        gTipoEC = tipiPrima;
    }
    // A movement of the control's working table.
    void lavoro(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0,
                double commissioni = 0)
    {
        movimentoIn(QStringLiteral("main.MovCkPersCli"), m, data, causale, importo, quote, spese, commissioni);
    }
    void reale(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0,
               double commissioni = 0)
    {
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote, spese, commissioni);
    }
    // A target row: the eight percentages in the table's order, then the level and the date.
    void obiettivi(qint32 cliente, const QString& chiave, double prfMin, double prfMax, double alcMin, double alcMax,
                   double rendim, double varian, double varInf, double varSup, double adegua = 0, int data = 0)
    {
        esegui("INSERT INTO dati.PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,"
               " PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdegua, PpData, PpOut)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ')",
               {cliente, chiave, prfMin, prfMax, alcMin, alcMax, rendim, varian, varInf, varSup, adegua, data});
    }
    QVariant valore(const QString& sql, const QVariantList& valori = {})
    {
        return gDbOperativo.Valore(sql, valori);
    }
};
