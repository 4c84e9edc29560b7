#pragma once
// The control screen's list of personalised clients (CliCkPersCli, work database) without its
// window: the rebuild, the shown list (filter and sort), the counters, the position of the
// current client, the choice of the row a move goes to, the all-clients analysis and the fill
// of the list print.

#include "personalisation/AnalisiPersonalizzazione.h"
#include "personalisation/Controllo.h"
#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

// The five tick boxes chkCheCK of the breach kinds (0 "Mandati", 1 "Gruppi", 2 "Saldo", 3 and
// 4 the allocation's, ticked together while the allocation is exposed).
using SpunteControllo = std::array<bool, kTipiSforamento>;

// The flags of a row: CliOut0 .. CliOut4.
using FlagElencoClienti = std::array<QString, kTipiSforamento>;

// A breach of a ticked kind: a ticked kind whose flag holds a letter (greater than one blank).
bool SforamentoSpuntato(const FlagElencoClienti& flag, const SpunteControllo& spunte);

// ---- The list --------------------------------------------------------------------------------

// The rebuild of the list is CaricaElencoClienti of personalisation/Controllo.h.

// The sort of the shown list: a field of the table and its direction.
struct OrdineElencoClienti {
    QString campo = QStringLiteral("CliRagsoc");
    bool discendente = false;
};

// The field of a column of TDBGridCli ("" for the spacer column 11 and outside the grid).
QString CampoColonnaElencoClienti(int colonna);
// The 19 captions of TDBGridCli.
const QStringList& TitoliElencoClienti();
// Columns: the first field each column shows, in grid order, for the grid's statement.
inline constexpr int kColonneElencoClienti = 19;
inline constexpr int kColonnaSpaziatore = 11;

// FiltraElencoClienti's row source: every row ("Tutti"), or ("Solo oltre i limiti") the rows
// with a letter in CliOut0, CliOut1 or CliOut2, or also CliOut3 or CliOut4 when the allocation
// box 3 is ticked; ordered by the sort (the code last, so that equal names keep one order).
// The columns are those of TDBGridCli in order (the spacer a blank).
QString SqlElencoClienti(bool soloOltre, bool allocazioneSpuntata, const OrdineElencoClienti& ordine);

// ContaClientiOltreLimiti step 2: the rows of the table, those with a breach of a ticked kind and
// those analysed ("C" in CliCheck). A failed read counts nothing (esito says why).
struct ConteggioElencoClienti {
    int totale = 0;
    int oltre = 0;
    int analizzati = 0;
    EsitoDb esito;
};
ConteggioElencoClienti ContaClientiOltreLimiti(const SpunteControllo& spunte);
// Step 4: whether "Solo oltre i limiti" is offered after the count, given whether it was before.
bool SoloOltreVisibile(const ConteggioElencoClienti& c, bool primaVisibile);

// ---- Position and moves over the shown list ----------------------------------------------------

// The rows of the shown list as the moves read them: their number and one row by index.
struct RigaElencoClienti {
    qint32 codice = 0;
    QString ragioneSociale;
    FlagElencoClienti flag;
};
struct SorgenteElencoClienti {
    std::function<int()> righe;
    std::function<RigaElencoClienti(int)> riga;
};

// Where the list stands: its current row (the row count when past the end, as a client not in
// the shown list leaves it) and the position shown in LbRec(0).
struct PosizioneElencoClienti {
    int riga = 0;
    int posizione = 0;
};

// PosizioneCliente: the current client's row and position (0 without a client; a client absent
// from the shown list gets the shown rows + 1 and leaves the list past its end).
PosizioneElencoClienti PosizioneCliente(const SorgenteElencoClienti& elenco, qint32 cliente);

// AggiornaNavigazione: which spins show.
struct NavigazioneElencoClienti {
    bool sbCli = true;
    bool spinPrimo = true;   // SpinButton1(0)
    bool spinUltimo = true;  // SpinButton1(1)
};
NavigazioneElencoClienti AggiornaNavigazione(int posizione, int righeMostrate, int righeTabella);

enum class MossaCliente { Primo, Ultimo, Successivo, Precedente, Stesso };

// SpostaCliente steps 2 and 4: the row a move goes to from the list's current row (riga; -1
// when the list is empty). With a client current (clienteCorrente) next steps on, without it
// stays; past either end a move wraps. Under "Solo oltre i limiti" every move but Stesso goes on
// in its direction over rows without a breach of a ticked kind, at most one pass: when no row
// qualifies the list stays on the row it started from. -1 when the list is empty.
int RigaDellaMossa(const SorgenteElencoClienti& elenco, MossaCliente mossa, int riga, bool clienteCorrente,
                   bool soloOltre, const SpunteControllo& spunte);

// ---- The all-clients analysis --------------------------------------------------------------------

// What the batch does for each client, told before its extraction: the count so far, the code
// and the name; false asks the batch to stop (the cancel, read between clients).
using AvanzamentoAnalisiTutti = std::function<bool(int conto, qint32 codice, const QString& nome)>;

struct EsitoAnalisiTuttiClienti {
    int clienti = 0;      // rows met
    int analizzati = 0;   // analyses that wrote the client's row
    int saltati = 0;      // clients whose working copy failed (left blank)
    int falliti = 0;      // analyses that ended on a database error (left as they were)
    bool annullata = false;
    bool interrotta = false;  // a store of an adjustment level failed: the batch stopped there
    bool fermata = false;     // the engine ended the block's transaction: the batch stopped there
    EsitoDb errore;       // the first database error of a working copy or an analysis
};

// AnalizzaTuttiClienti step 3: every row of CliCkPersCli in code order, whatever the list's
// filter: the working copy "MovCkPersCli" of the client from inizio to fine (the "Marriage"
// state, list type 4) with its opening balances, then the control analysis in batch (the
// state's batch flag set meanwhile). A client whose copy failed is skipped, without a box (the
// caller tells the first reason once), and the batch goes on; a failed store of an adjustment
// level stops it, and so does a failure after which the engine ended the block's transaction.
EsitoAnalisiTuttiClienti AnalizzaTuttiClienti(StatoAnalisiPersonalizzazione& s, bool marriage, int inizio, int fine,
                                              const AvanzamentoAnalisiTutti& avanzamento);

// The control's extraction of one client (EstraiDatiCliente steps 6 and 7): the working copy
// of gCodCliente into "MovCkPersCli" from inizio to fine with the "Marriage" state and list type
// 4, then its opening balances at inizio. False when a step failed (its message shown).
bool EstraiMovimentiControllo(bool marriage, int inizio, int fine);

// ---- The list print --------------------------------------------------------------------------------

// StampaElencoClienti steps 1 and 2: PrtCorpo emptied, then filled from CliCkPersCli (every
// row, or under "Solo oltre i limiti" the rows with a flag of a ticked kind, all rows with no
// box ticked) in the order of the shown list. False after the stage message ("ERRORE 1: ..." or
// "ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA").
bool RiempiStampaElencoClienti(bool soloOltre, const SpunteControllo& spunte, const OrdineElencoClienti& ordine);
