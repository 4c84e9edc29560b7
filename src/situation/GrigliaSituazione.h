#pragma once
// The grid of the client situation as texts: the column codes of the list layout "Sitxcli",
// the layout in use, every row of the grid built from MovimentiFinti (mandate rows grouped by
// category with their header and subtotal rows, then the totals section with one row per
// category, one per total group and the grand total), the sums the prints and exports read,
// the sectors and legend of the pies and the aggregated rates of return. Prints, exports and
// stored situations read these texts, so every one is exact. No widget: the screen shows them.

#include "situation/StatoSituazione.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <vector>

// ---- Column codes --------------------------------------------------------------------------

inline constexpr int kCodiciColonneSituazione = 19;  // codes 00 to 18
inline const QString kLayoutSituazionePredefinito = QStringLiteral("00010203040506070809101112131415161718");
inline const QString kChiaveLayoutSituazione = QStringLiteral("Sitxcli");
// A grid column with no content (a code outside the table, code 18 out of use).
inline constexpr int kLarghezzaColonnaNascosta = 1;
// The column numbers of codes 00, 01 and 02 when the layout lacks them.
inline constexpr int kColonnaAssente = 99;

// The header written into the header row for the code; "" outside 00 to 18.
QString IntestazioneColonnaSituazione(int codice);
// The width in twips of the code's column (code 01 follows gLungMaxMandato); 1 outside 00 to 18.
int LarghezzaColonnaSituazione(int codice);

// The layout applied to the grid.
struct LayoutSituazione {
    QString nome;                   // NomeLayoutSituazione: the name read from the own ini
    QString campi;                  // CampiLayoutSituazione: the code text in use
    int colonneFisse = 3;           // Lycolfix of the stored layout, 3 by default
    QVector<int> codici;            // the code of each grid column, left to right
    QStringList intestazioni;       // the header of each column
    QVector<int> larghezze;         // the width of each column, twips
    int colonnaProgressivo = kColonnaAssente;
    int colonnaMandato = kColonnaAssente;
    int colonnaProdotto = kColonnaAssente;
    // Edges in twips within the grid (sum of the widths on the left); 0 when the column is absent.
    int sinistraMandato = 0, destraMandato = 0, sinistraProdotto = 0, destraProdotto = 0;

    int colonne() const { return int(codici.size()); }
    // Whether some column shows the code.
    bool mostra(int codice) const { return codici.contains(codice); }
};

// Reads the layout named by the own ini's [LAYOUT] Sitxcli from table Layout (when the held
// Layout table is open, gApertoLayout) and lays out the columns: the codes up to the first pair
// that is not a number. Code 18 gets its header and width only when the period starts after
// 01/01/1900, the client's first movement lies before it and the valuation date is set.
LayoutSituazione ApplicaLayoutSituazione(const StatoSituazione& s);
// The same for a code text given (the name and fixed columns as given).
LayoutSituazione LayoutSituazioneDaCampi(const StatoSituazione& s, const QString& campi, int colonneFisse = 3,
                                         const QString& nome = QString());

// The first position (from 0) of the code, written with two digits, in the code text; 0 when
// absent.
int PosizioneColonnaLayout(const QString& campi, int codice);

// ---- Sums ---------------------------------------------------------------------------------

// One run of a category in the first section (consecutive mandate rows with one FinCategoria).
struct CategoriaSituazione {
    QString categoria;
    QString lettera;  // TabCategorie.Totale of the run's last row, "0" when blank
    double vLordo = 0, vNetto = 0, pLordo = 0, pNetto = 0;
    double tLordP = 0, tLordN = 0, tNettP = 0, tNettN = 0;
    double effett = 0, saldoI = 0, saldo = 0;
    double investitoEffettivo = 0;  // by the mode, set by SommaGruppoTotale
};

// One total group: the categories sharing a total letter.
struct GruppoTotaleSituazione {
    QString lettera;
    double saldo = 0;
    double investitoEffettivo = 0;
    double basePercentuale = 0;
    // The running sums of the group's pass.
    double vNetto = 0, vLordo = 0, prelievi = 0, trasferitoPiu = 0, trasferitoMeno = 0, guadagno = 0, saldoI = 0;
    // % ASS and rate of the total row, rounded to two decimals; the flags say whether they hold
    // a computed figure (the grid computes them only when it shows codes 14 and 15).
    double percAss = 0, tir = 0;
    bool percAssCalcolata = false, tirCalcolato = false;
};

// The grand sums.
struct TotaliSituazione {
    double tLordP = 0, tLordN = 0, tNettP = 0, tNettN = 0;
    double investitoLordo = 0, investitoNetto = 0;
    double vLordo = 0, vNetto = 0, prelievi = 0;
    double investitoEffettivo = 0, saldo = 0, basePercentuale = 0;  // over the groups
    double percAss = 0, tir = 0;
    bool percAssCalcolata = false, tirCalcolato = false;
};

// ---- Pies ----------------------------------------------------------------------------------

inline constexpr int kTorteSituazione = 3;
inline constexpr int kEtichetteTorta = 30;  // ten per pie
inline constexpr double kFineMassimaSpicchio = 99.89245;
inline constexpr double kInizioTorta = 0.00001;
inline constexpr int kLarghezzaTorta = 5050;  // twips per pie
inline const QString kColoreSenzaCategoria = QStringLiteral("22222");

// One category's sector on the pie of its group: start and end in percent of the circle,
// counter-clockwise from the positive x axis.
struct SpicchioTortaSituazione {
    int gruppo = 0;     // from 1
    int posizione = 0;  // in the category records
    QString categoria;
    double inizio = 0, fine = 0;
    quint32 colore = 0;  // the old colour number (red in the low byte)
    bool disegnato = false;  // start and end differ at seven decimals
};

struct EtichettaTortaSituazione {
    bool visibile = false;
    QString categoria;    // lbCateg
    QString percentuale;  // lbPerc
    quint32 colore = 0;
};

struct TortaSituazione {
    int larghezza = 0;  // the panel's width in twips, 0 while no pie was drawn
    std::vector<SpicchioTortaSituazione> spicchi;
    std::array<EtichettaTortaSituazione, kEtichetteTorta> etichette{};
};

// Centre and radius of pie g (from 1), twips within the pie panel.
struct GeometriaTortaSituazione {
    int x = 0, y = 0, raggio = 0;
};
GeometriaTortaSituazione GeometriaTorta(int gruppo);
// The two angles (radians) that the drawing takes for a sector, both negated as the old circle
// routine took them, from the single-precision 2π/100.
std::array<double, 2> AngoliSpicchio(const SpicchioTortaSituazione& spicchio);

// ---- Rows ----------------------------------------------------------------------------------

enum class TipoRigaSituazione {
    Mandato,
    IntestazioneCategoria,
    SubtotaleCategoria,
    Separatore,
    Categoria,
    Vuota,
    TotaleGruppo,
    TotaleGenerale,
};

struct RigaGrigliaSituazione {
    TipoRigaSituazione tipo = TipoRigaSituazione::Mandato;
    QStringList celle;  // one per layout column (the separators: 20)
    QString mandato;    // mandate rows
    QString prodotto;
    // The row's text as the grid takes it: a tab after every cell.
    QString testo() const;
};

// The marks of a mandate: notes "=" and DAS/PAC "d", "p", "*".
struct SegniMandatoSituazione {
    bool trovato = false;  // the mandate is in Mandati
    QString note;          // ManNote (" " when none)
    QString segnoNote = QStringLiteral(" ");
    QString segnoDasPac = QStringLiteral(" ");
    bool conDas = false;
    bool conPac = false;
};
// "*" both, "d" DAS alone, "p" PAC alone, " " neither.
QString SegnoDasPac(bool das, bool pac);

// Everything the last fill left: the grid's rows and the records of the sums.
struct GrigliaSituazioneDati {
    LayoutSituazione layout;
    std::vector<RigaGrigliaSituazione> righe;  // below the header row
    bool conRighe = false;                     // the query gave rows: the grid is shown
    std::vector<CategoriaSituazione> categorie;  // CategorieSituazione
    QStringList lettere;                         // the total letters in order of first meeting
    std::vector<GruppoTotaleSituazione> gruppi;  // GruppiTotaleSituazione
    TotaliSituazione totali;                     // TotaliSituazione
    TortaSituazione torta;
    bool avvisoMarriage = false;      // no listed mandate is held by the client in person
    bool conProdottiVitariv = false;  // a listed product is in gProdottiVitariv
    SegniMandatoSituazione segni;     // of the last listed mandate (gCodMandato)
    int pesoIEoGen = 0;               // ValorePesoIEoGen the fill used
};

// The separator row, 20 cells: mode 0 heads the totals section (the mandate column names the
// weights' measure), mode 1 stands above the grand total row.
RigaGrigliaSituazione RigaSeparatoreSituazione(const LayoutSituazione& layout, int modo, int pesoIEoGen);

// Rebuilds d from MovimentiFinti with the layout given: the first section, the separator and
// the totals section with its pies. Nothing without a client. Sets gCodMandato to the last
// listed mandate. Reads gLordo by s.lordo, gPercAss, gPercMax, gProdottiVitariv, gCodCliente,
// gValutaBase.
void RiempiGrigliaSituazione(StatoSituazione& s, const LayoutSituazione& layout, int pesoIEoGen,
                             GrigliaSituazioneDati& d);

// The sums of total group g (from 0) into its record and into the grand sums.
void SommaGruppoTotale(const StatoSituazione& s, GrigliaSituazioneDati& d, int gruppo);

// The % ASS and rate of every total row the fill did not compute (a layout without codes 14 or
// 15), for the prints: with one total group the grand figures are that group's.
void CompletaFigureTotali(StatoSituazione& s, GrigliaSituazioneDati& d);

// The absolute percentage: gain × 100 ÷ |base|, rounded to two decimals, the base being the
// effective invested when gPercAss is "I" and VerificaPercMax holds, else the alternative;
// false (no figure) when the base is 0.
bool PercentualeAssoluta(double guadagno, double investito, double alternativa, double* percentuale);
// The alternative base of a mandate or category: paid in plus the net transfers when positive,
// the incoming transfers alone when nothing was paid in.
double BaseVersatoSituazione(double versato, double trasferitoPiu, double trasferitoMeno);

// TabCategorie.Colore of the category as text; "" when blank or not in the table.
QString ColoreCategoria(const QString& categoria);

// The aggregated rate of return (percent) of the mandates of one category (perLettera false)
// or of one total group (true) over the working table; left in s.tirMandato too. 0 without a
// client or rows; an overflow gives 0 without a message.
double TirAggregato(StatoSituazione& s, const QString& selettore, bool perLettera);

// The co-holder mark of the mandate for gCodCliente: "I" held for a real holder named on the
// client's own row, "M" another holder's mandate naming the client, else " ". Clears
// *avvisoMarriage when the client holds the mandate in person.
QString MarcaCointestazione(const QString& mandato, bool* avvisoMarriage);

// The marks and notes of the mandate. A failing read is repeated once after reopening the
// held mandate table; a second failure counts the mandate as missing.
SegniMandatoSituazione LeggiSegniMandato(const QString& mandato);

// The date of the mandate's first movement in Movimenti as "dd/mm/yy"; " " when none.
QString PrimaDataMovimentoMandato(const QString& mandato);
