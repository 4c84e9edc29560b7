#pragma once
// The state of the pension-fund situation: what the screen chose (client, period boxes,
// options), the period read from it and the figures of the last aggregation. The screen owns
// it and hands it to the build of the working copy and to the aggregation (CalcoloPensioni.h),
// which fill the rest; the rows of the aggregation go to the work table MovimentiFinti.

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

// What the screen does around the engines; every one may be left empty (no window).
struct GanciPensioni {
    // A build starts: hourglass on, the name box black and plain, the interventions again.
    std::function<void()> inizioCostruzione;
    // Grid hidden, "Estrazione dei dati in corso..." shown.
    std::function<void()> mostraAttesa;
    // Hourglass off (the wait label stays until the aggregation ends).
    std::function<void()> togliClessidra;
    // Grid hidden; with svuota its rows are emptied too (no results to show).
    std::function<void(bool svuota)> nascondiGriglia;
    // The aggregation wrote its rows: the box with the focus keeps its text as the text it had
    // at focus, the grid is filled.
    std::function<void()> riempiGriglia;
    // Always at the end of an aggregation: hourglass off, wait label hidden, menus set.
    std::function<void()> fineAggregazione;
};

struct StatoPensioni {
    // ---- Chosen on the screen ---------------------------------------------------------------
    qint32 cliente = 0;  // the number in the client code box (0: none)
    // Day, month, four-digit year of the period start and end, as the boxes hold them.
    std::array<QString, 3> testoInizio;
    std::array<QString, 3> testoFine;
    bool chiusi = false;            // "chiusi": mandates with no units left are listed too
    bool lordo = false;             // amounts gross (true) or net
    bool saltaValidazione = false;  // the next leave of a box skips its check: nothing is computed
    // The movement work table that the aggregation reads: "MovPensione" from the first build on.
    QString tabella = QStringLiteral("MovPensione");

    // ---- Period ---------------------------------------------------------------------------------
    int dataInizio = 0;
    int dataFine = 0;
    int dataFineDefault = 0;     // DataUltimoIndice of today, taken at load
    int dataPrimoMovimento = 0;  // the client's first movement (today when none)
    int dataInizioEffettiva = 0; // the start, lowered to the earliest movement aggregated
    int dataValutazione = 0;     // the smaller of dataFineDefault and dataFine

    // ---- Results of the aggregation ---------------------------------------------------------
    bool risultatiPronti = false;  // MovimentiFinti holds this client's and period's rows
    double totaleValore = 0;
    double totaleSaldoIniziale = 0;
    int righeScritte = 0;

    GanciPensioni ganci;
};
