#pragma once
// The state of one client situation: what the screen chose (client, period boxes, options),
// the period read from it, and the figures of the last valuation. The screen owns it, fills the
// choices from its boxes and from the shared settings at its edge, and hands it to the
// extraction and the valuation, which fill the rest; the rows of the valuation go to the work
// table MovimentiFinti.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

// What the screen does around the engines: the hourglass with the wait label, the caption and
// the list of interventions, the grid. Every one may be left empty (no window).
struct GanciSituazione {
    // Hourglass on, grid hidden, "Estrazione dei dati in corso..." shown.
    std::function<void()> inizioAttesa;
    // Hourglass off (the wait label stays until the valuation ends).
    std::function<void()> togliClessidra;
    // A new client was extracted: the name box black and plain, interventions and caption.
    std::function<void()> clienteEstratto;
    // The valuation wrote its rows: the box with the focus keeps its text as gValorePrecedente,
    // print-panel boxes blanked, layout applied, grid filled.
    std::function<void()> riempiGriglia;
    // The average yield of the client's workbook (the export panel's "&CALCOLA REND.").
    std::function<void()> calcolaRendimentoMedio;
    // Always at the end of a valuation: hourglass off, wait label hidden, menus set.
    std::function<void()> fineValutazione;
};

struct StatoSituazione {
    // ---- Chosen on the screen ---------------------------------------------------------------
    qint32 cliente = 0;  // the client code box (0: none)
    // Day, month, four-digit year of the period start and of the valuation date.
    std::array<QString, 3> testoInizio;
    std::array<QString, 3> testoValutazione;
    bool congiunto = false;     // "marriage": also the mandates of which the client is joint holder
    bool chiusi = false;        // "chiusi": closed mandates shown too
    bool lordo = false;         // amounts gross (true) or net
    bool saltaElaborazione = false;
    bool inAggiornamento = false;
    QString tabella = QStringLiteral("MovCliente");  // the working movement table

    // ---- Balance export (set by the screen at load) -----------------------------------------
    QString esportaSaldiAttivo;              // "S" when the export is offered
    bool rendimentoMedioDaCalcolare = false;
    int giorniFinestraExpo = 0;
    QStringList righeProdottiExpo;           // product code of each export row
    QStringList righeCategorieExpo;          // category code of each category row, in row order
    int primaRigaCategorie = 0;              // the row of the first category
    std::array<QString, 4> listeCausali;     // shared ini Causali0 ... Causali3

    // ---- The screen's own state (SitCliente) ------------------------------------------------
    bool primaAttivazioneFatta = true;  // the first valuation after an opening with a client ran
    bool buoniCattiviAttivo = false;    // shared ini BuoniCattivi "S": the asset-class print
    int valorePesoIEoGen = 0;           // shared ini PesoIEoGen
    int periodoVideo = 0;               // the screen's own period option (gPeriodo at activation)
    int dataVisitaVideo = 0;            // the visit boxes' date, 0 when they make none
    QString titoloBase;                 // caption before the client's last visit and list type
    // Key filter of each box 1 to 11: 0 capitals, 1 digits, 2 decimals.
    std::array<quint8, 12> tipoCampo{};
    int campoCorrente = 0;              // the box with the focus, 0 none
    QString testoPrecedente;            // the box's text when it got the focus
    QString testoAttuale;               // and when it was left

    // ---- Period --------------------------------------------------------------------------------
    int dataInizio = 0;
    int dataValutazione = 0;
    int dataValutazioneProposta = 0;
    int dataUltimiIndici = 0;
    int dataInizioEffettiva = 0;
    int dataFineEffettiva = 0;
    int primoMovimentoCliente = 0;
    qint32 clienteEstratto = 0;
    bool datiVariatiRicevuti = false;

    // ---- Accrued coupons: mandate and movement code of the coupon row it received ------------
    QStringList rateiMandati{QString()};
    QVector<qint32> rateiCodici{0};

    // ---- Results of the valuation ---------------------------------------------------------------
    bool situazionePronta = false;
    double totaleSituazione = 0;
    double totaleSaldoIniziale = 0;
    double switchLordo = 0;
    double switchNetto = 0;
    double tirMandato = 0;
    int segnoTir = 0;
    double indiceProdotto = 0;
    // Cash flows of the mandate being valued, index 1 to flussiNum; reused, never shrunk.
    std::vector<double> flussiImporti{0.0};
    std::vector<double> flussiGiorni{0.0};
    int flussiNum = 0;
    int flussiDim = 0;
    // Per export row: the figures of the written mandates.
    std::vector<double> espImportiLista2;
    std::vector<double> espImportiLista3;
    std::vector<double> espImportiPeriodici;

    GanciSituazione ganci;
};
