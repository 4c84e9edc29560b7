#pragma once
// The two prints of the pension-fund screen, as the rows of the print tables: the fund
// situation (one PrtPensioni row per fund, report key "Pensioni") and the movement detail (one
// PrtCorpo row per movement of the working copy, report key "sitxclid"), both under one PrtTesta
// row with the client, the period, the mode and the situation totals of the last grid fill.

#include "pensions/GrigliaPensioni.h"
#include "pensions/StatoPensioni.h"
#include "platform/Database.h"

#include <QString>

enum class TipoStampaPensioni { Situazione, Dettaglio };

inline const QString kReportPensioni = QStringLiteral("Pensioni");
inline const QString kReportDettaglioPensioni = QStringLiteral("sitxclid");

// The header of a print: the texts of the client boxes and the last fill's totals.
struct TestaStampaPensioni {
    QString codiceCliente, nomeCliente;
    TotaliSituazioneFondi totali;
};

struct EsitoStampaPensioni {
    int fase = 0;        // the stage that failed (1 emptying, 2 tables, 3 rows), 0 when none
    bool vuoto = false;  // MovimentiFinti holds no row: nothing to print, nothing to say
    int righe = 0;       // print rows written
    EsitoDb esito;
};

// The kind filter of the movement detail's box entry: its first letter, none for "GLOBALE".
QString FiltroTipoMovimento(const QString& voce);

// Empties PrtTesta, PrtCorpo and PrtPensioni and writes the header and the rows of the print
// in one transaction: a failure, or no result row, leaves the tables as they were. filtro is
// the causal type of the movement detail ("" for every movement).
EsitoStampaPensioni RiempiStampaFondiPensione(const StatoPensioni& s, TipoStampaPensioni tipo, const QString& filtro,
                                              const TestaStampaPensioni& testa);

// "ERRORE 1: PULIZIA TEMPORANEI DI STAMPA" and the other two stages.
QString MessaggioFaseStampaPensioni(int fase);
