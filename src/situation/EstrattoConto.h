#pragma once
// The account statement and the movement details of the computed situation: the header row,
// one body row per mandate (statement) or per movement (details), the footer row with the
// switch sums and up to four summarised categories, and the policy mandates of the client in
// QMandati. Nothing of the valuation is computed again: the rows come from MovimentiFinti and
// the sums from the last grid fill, so a statement matches the grid on screen.

#include "app/Stampe.h"
#include "situation/GrigliaSituazione.h"
#include "situation/StatoSituazione.h"

#include <QString>

// The print panel's choices and the screen's boxes the prints read.
struct OpzioniEstrattoConto {
    bool dettaglio = false;       // "Mov.": the movement details; else "EC", the statement
    bool rendimento = false;      // chkPar(2) "% Rendimento composto annuo"
    bool note = false;            // chkPar(3) "Note"
    bool percAssoluta = false;    // chkPar(1) "% Assoluta di scostamento"
    int tipoMovimento = 0;        // index in the movement-type list, 0 = every type
    QString codice;               // the client box
    QString nome;                 // the name box
    int dataVisita = 0;           // the last-visit boxes' date, 0 when they make none
    QString rischio;              // CliRischio of the current client
    int dataRischio = 0;          // CliRischioData
};

// The movement-type list of the details, in its order.
const QStringList& TipiMovimentoEstratto();
// The type letter of the list index ("" for 0 or out of the list).
QString LetteraTipoMovimento(int indice);

// The position (from 1) of the category's total letter in the list of total letters; 0 when
// not found or out of range. categoria is a position in d.categorie.
int IndiceGruppoTotale(const GrigliaSituazioneDati& d, int categoria);

// ManScadenza of the mandate as "dd/mm/yy"; " " when missing, not above 0 or on failure.
QString ScadenzaMandato(const QString& mandato);

// ManUId of the mandate (" " when blank or missing) and whether its ManDAS is set.
struct UtenteMandatoEstratto {
    QString utente = QStringLiteral(" ");
    bool das = false;
};
UtenteMandatoEstratto LeggiUtenteMandato(const QString& mandato);

// The statement's report file: the file of chiave (".rpt" and what follows cut), "P" with a
// revaluable-policy product in the grid, "Ini" when the client's first movement precedes the
// period start, then ".rpt". The details always print the file of "sitxclid" unchanged.
QString NomeReportEstratto(const QString& fileChiave, bool conVitariv, bool inizioPrima);

// What the fill came to.
enum class EsitoEstrattoConto {
    Niente,          // no grid rows or no situation rows: nothing printed, nothing said
    NessunMovimento, // tables written, no body row: "NESSUN MOVIMENTO PER I DATI IMPOSTATI" is due
    Errore,          // a stage failed; its message was shown
    Pronto,          // the tables are ready to print
};

// The rows of the three print tables for the computed situation.
struct RigheEstrattoConto {
    RigaStampa testa;
    QList<RigaStampa> corpo;
    RigaStampa piede;
    int righeSituazione = 0;  // rows of MovimentiFinti read
};

// Builds the rows (no write); d is a copy, completed with the total figures its fill left out.
// esito tells a failing read.
RigheEstrattoConto PreparaEstrattoConto(StatoSituazione& s, GrigliaSituazioneDati d, const OpzioniEstrattoConto& o,
                                        EsitoDb* esito = nullptr);

// Empties and fills PrtTesta, PrtCorpo and PrtPiede in one transaction (the stage messages on
// failure) and, when there is something to print, refills QMandati for the client of the
// client box. The visit snapshot, when asked, is the caller's (after a fill that did not fail).
EsitoEstrattoConto RiempiEstrattoConto(StatoSituazione& s, const GrigliaSituazioneDati& d,
                                       const OpzioniEstrattoConto& o);

// Empties QMandati and fills it with the client's policy mandates (contractor and insured both
// set); no rows without a client. One transaction.
EsitoDb RiempiQMandati(qint32 cliente);
