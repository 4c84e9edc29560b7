#pragma once
// The analysis engines of the personalisation screens: the control (AnalizzaControllo, also
// known as AnalizzaPortafoglio) and the per-client setting (AnalizzaImpostazione, also known as
// AnalizzaPersonalizzazione), one engine over the client's working movements whose variant
// decides what it tests and writes. The screen owns the state, fills it from its boxes and
// choices, and acts on how the run ended.

#include "personalisation/FlussiPersonalizzazione.h"
#include "personalisation/Limiti.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>

// Which screen runs the analysis.
enum class VarianteAnalisi {
    Controllo,     // CkPersCl: bands, tests, marking, WWkPersCli, CliCkPersCli, ChkVarSaldi, totals
    Impostazione,  // PersPort: the stored targets or the product defaults beside the figures, WkPersPortafoglio
};

// How a run ended, for the screen to act on.
enum class FineAnalisiPersonalizzazione {
    NessunCliente,  // no current client: nothing done
    Completata,     // the screen refreshes its grids and shows the analysis
    FinitaPrima,    // a batch run, or no breach under "Solo oltre i limiti": the screen is not refreshed
    SaldoAZero,     // shown, but the portfolio is worth 0 or less: "CLIENTE CON SALDO A ZERO", then Mcp_Cancel
    Interrotta,     // a store of the adjustment level failed (already told): a memorising batch stops here
    ErroreDatabase, // the movements or the work table could not be read or written (errore says why)
};

// The control's hidden totals grid: row 0 the rows left on display, row 1 the whole portfolio;
// columns 1, 3, 4 and 5 written.
using GrigliaTotaliControllo = std::array<std::array<QString, 6>, 2>;

struct StatoAnalisiPersonalizzazione {
    VarianteAnalisi variante = VarianteAnalisi::Controllo;

    // ---- From the screen ----
    qint32 cliente = 0;                       // gCodCliente
    QString nomeCliente;                      // Txt(2), copied into ChkVarSaldi
    QString tabellaMovimenti = QStringLiteral("MovCkPersCli");  // gTabTransitorio
    int inizioPeriodo = 0, finePeriodo = 0;   // day numbers
    QString sceltaNettoLordo = QStringLiteral("N");  // "N" net, any other letter gross
    QString divisorePercAss = QStringLiteral("I");   // "I" on the invested amount, else on the paid-in (setting: gPercAss)
    bool rendimento = false;                  // gModoPersonalizzazione not 0
    bool reale = false;                       // cmbRend "Reale" (else "Medio")
    bool conAdeguamento = true;               // optAdeg(1)
    bool scostamentoSaldo = false;            // chkScSaldo
    bool soloOltreMandati = false;            // optMand(0)
    bool soloOltreClienti = false;            // optCli(0)
    bool allocazioneEsposta = false;          // AllocationEsposta
    bool analisiAutomatica = false;           // the all-clients run
    bool inMemorizzazione = false;            // the adjustment levels are stored
    double scostVarMin = 0, scostVarMax = 0;  // varmin, varmax
    double scostSaldoMin = 0, scostSaldoMax = 0;  // sldmin, sldmax
    qint32 coloreSfondoRecenti = 16777215;    // CHKCOLORBACK
    QString tipoControllo = kLettereSforamento;
    int tipoElencoSaldo = 5;                  // slot of gTipoEC for the client's total value

    // ---- Kept by the screen across runs ----
    FlussiPersonalizzazione flussi;           // the screen's flow list
    bool saldoTotaleSegnalato = false;        // a failed total value was told in this batch

    // ---- Results of the last run ----
    FineAnalisiPersonalizzazione fine = FineAnalisiPersonalizzazione::NessunCliente;
    EsitoDb errore;
    std::array<int, kTipiSforamento> sforamenti{};  // the five breach counters
    int gruppiEsposti = 0;                    // group rows left on display (setting: every group row)
    int righeGruppo = 0;                      // group rows written
    double saldoPortafoglio = 0, investitoPortafoglio = 0, versatoPortafoglio = 0;
    double investitoEsposto = 0, saldoEsposto = 0;  // totals of the rows left on display
    GrigliaTotaliControllo gridTot;
    // Setting only.
    bool impostazioneNuova = false;           // no stored target row was found
    int dataUltimaImpostazione = 0;           // the latest PpData read
    QString lbUltData;                        // "Ultima impostazione:  dd/mm/yy" or ""
};

// The control analysis of the state's client on its working table: WWkPersCli rebuilt, the
// client's CliCkPersCli row updated, ChkVarSaldi for the balance analysis, the totals grid.
void AnalizzaControllo(StatoAnalisiPersonalizzazione& s);
// The setting analysis: WkPersPortafoglio rebuilt with the figures beside the targets.
void AnalizzaImpostazione(StatoAnalisiPersonalizzazione& s);

// SvuotaTabellaControllo / SvuotaTabellaImpostazione: empties the variant's analysis table.
EsitoDb SvuotaTabellaAnalisi(VarianteAnalisi variante);
// The analysis table of the variant.
QString TabellaAnalisi(VarianteAnalisi variante);

// The client's total value at the end day: the mandates it holds on any holder row, each once,
// products of a class above "0" and of the list type of slot tipoElenco of gTipoEC; per mandate
// the units at three decimals valued at two. A failed read is told in esito (no partial total).
double SaldoTotaleCliente(qint32 cliente, int fine, int tipoElenco, EsitoDb* esito = nullptr);

// The caption of a group or portfolio rate that is not computable (stored as NULL).
inline const QString kTassoNonCalcolabile = QStringLiteral("n.c.");
// What a grid shows for a figure of the analysis tables or of the client list: a difference
// (WkDifferenza, CliDifferenza) at two decimals, as the balance beside it (the stored value keeps
// every digit), a missing rate or performance (WkDiffPerc, CliDiffPerc) as kTassoNonCalcolabile,
// any other value as it is.
QVariant ValoreFiguraAnalisi(const QString& campo, const QVariant& valore);
