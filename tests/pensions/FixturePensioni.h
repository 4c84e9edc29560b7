#pragma once
// A client's pension funds as the aggregation leaves them in MovimentiFinti, with the mandate
// data and fund amounts the grid, the panel and the prints read. Client 10, period 2024, gross.
//  F1  PF1 "CRESCITA"     category FPA (total letter A), units 110 at 12: notes, a password,
//      path, every 3 months, total annuity and capital, the 1/2 annuity only;
//  F2  PF3 "PIP"          category FPA, a product without units (unit value 1), adjustments 25;
//  F3  PF2 "PREVIDENZA"   category FPN (letter B), units 200 at 9.5: a loss;
//  F4  PF4 "ALTRO"        category FPX (blank letter), units 10 at 10.5.
// Client 20 holds G1 of PF1, with notes and amounts of its own, so a read that strays onto
// another mandate shows.

#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "pensions/StatoPensioni.h"

struct ArchivioPensioni : ArchivioSituazione {
    StatoPensioni s;
    const int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31);

    void seminaPensioni()
    {
        esegui("INSERT INTO dati.TabCategorie (Codice, Descrizione, Totale) VALUES ('FPA', 'APERTI', 'A'),"
               " ('FPN', 'NEGOZIALI', 'B'), ('FPX', 'ALTRI', NULL)");
        esegui("INSERT INTO dati.TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
               " ('VE1', 'PRIMO VERSAMENTO', '+', 'V', 1), ('VE2', 'VERSAMENTO SUCC.', '+', 'V', 2),"
               " ('RIS', 'RISCATTO', '-', 'P', 0), ('SWI', 'SWITCH', '+', 'S', 0)");
        esegui("INSERT INTO dati.TabModalita (Codice, Descrizione) VALUES ('PP', 'PIANO PREVIDENZA')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PF1', 'CRESCITA', 'FPA', 'A', 'EUR', '8'), ('PF2', 'PREVIDENZA', 'FPN', 'B', 'EUR', '8'),"
               " ('PF3', 'PIP', 'FPA', 'A', 'EUR', '8'), ('PF4', 'ALTRO', 'FPX', 'C', 'EUR', '8')");
        mandato("F1", "PF1");
        mandato("F2", "PF3");
        mandato("F3", "PF2");
        mandato("F4", "PF4");
        mandato("G1", "PF1", 20);
        esegui("UPDATE dati.Mandati SET ManNote = 'VEDERE CONTRATTO', ManPassWd = 'sb1:c2VncmV0YQ==',"
               " ManPercorso = 'PRUDENTE', ManSito = 'www.fondo.it', ManUId = 'LUCA', ManPeriodo = 3,"
               " ManTipoPeriodo = 2, ManPiano = 'PP' WHERE ManMandato = 'F1'");
        esegui("UPDATE dati.Mandati SET ManNote = 'ALTRO CLIENTE', ManPercorso = 'DINAMICO' WHERE ManMandato = 'G1'");
        esegui("INSERT INTO dati.FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4,"
               " FpImporto5, FpImporto6, FpImporto7, FpImporto8) VALUES ('F1', 300, 0, 150, 0, 50000, 0, 0, 0),"
               " ('G1', 999, 999, 999, 999, 999, 999, 999, 999)");
        // The first movement of F1 dates the mandate; the others have none in the archive.
        movimentoIn(QStringLiteral("dati.Movimenti"), "F1", dt(2023, 6, 1), "VE1", 1000, 100);
        prezzo("PF1", fine, 12);
        prezzo("PF2", fine, 9.5);
        prezzo("PF3", fine, 1);
        prezzo("PF4", fine, 10.5);
        finto(1, "F1", "PF1", "CRESCITA", "FPA", "A", {1000, 980, 200, 196, 0, 0, 100, 95}, 0, 1320, 500, 1100, 110);
        finto(2, "F2", "PF3", "PIP", "FPA", "A", {500, 500, 0, 0, 0, 0, 0, 0}, 25, 525, 0, 500, 0);
        finto(3, "F3", "PF2", "PREVIDENZA", "FPN", "B", {2000, 1950, 0, 0, 0, 0, 0, 0}, 0, 1900, 0, 2000, 200);
        finto(4, "F4", "PF4", "ALTRO", "FPX", "C", {100, 100, 0, 0, 0, 0, 0, 0}, 0, 105, 0, 100, 10);

        s.cliente = 10;
        s.testoInizio = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("2024")};
        s.testoFine = {QStringLiteral("31"), QStringLiteral("12"), QStringLiteral("2024")};
        s.dataInizio = s.dataInizioEffettiva = inizio;
        s.dataFine = s.dataValutazione = fine;
        s.dataFineDefault = dt(2025, 2, 28);
        s.dataPrimoMovimento = dt(2023, 6, 1);
        s.lordo = true;
        s.totaleValore = 1320 + 525 + 1900 + 105;
        s.totaleSaldoIniziale = 500;
        s.risultatiPronti = true;
    }

    // A row of MovimentiFinti: the eight payment and withdrawal figures in the order first
    // gross and net, subsequent gross and net, additional gross and net, withdrawals gross and net.
    void finto(int codice, const QString& m, const QString& prodotto, const QString& descrizione, const QString& categoria,
               const QString& gruppo, std::array<double, 8> f, double rettifiche, double saldo, double saldoI,
               double effettivo, double quote)
    {
        esegui("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi,"
               " FinCategoria, FinGruppo, FinMoneta, FinVLordo, FinVNetto, FinTLordP, FinTLordN, FinTNettP, FinTNettN,"
               " FinPLordo, FinPNetto, FinRNetto, FinRlordo, FinSaldoI, FinEffett, FinQuote)"
               " VALUES (?, ?, ?, ?, '8', ?, ?, 'EUR', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {codice, m, prodotto, descrizione, categoria, gruppo, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                rettifiche, saldo, saldoI, effettivo, quote});
    }
};
