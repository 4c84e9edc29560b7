#pragma once
// The pension grid as texts: the columns of the list layout "Pensioni" (codes 00 to 23 and a
// hidden last column holding the mandate of each mandate and fraction row) and every row built
// from MovimentiFinti: a block of mandate rows per category with its fraction rows and share
// row, the separator, the category rows and totals of each total group, the overall row. The
// sums of the whole situation go to the print's header. No widget: the screen shows the texts,
// the print and the stored situation read them.

#include "pensions/DatiFondo.h"
#include "pensions/StatoPensioni.h"

#include <QString>
#include <QStringList>
#include <QVector>

inline const QString kChiaveLayoutPensioni = QStringLiteral("Pensioni");
inline const QString kLayoutPensioniPredefinito = QStringLiteral("000102030405060708091011121314151617181920212223");
inline constexpr int kCodiciColonnePensioni = 24;  // codes 00 to 23
// A column the layout lacks.
inline constexpr int kColonnaPensioniAssente = 99;
// The width of a column without caption (code 20 when it has no opening balance to show).
inline constexpr int kLarghezzaPredefinitaPensioni = 960;

// The caption and width in twips of a code ("" and the default width outside 00 to 23).
QString IntestazioneColonnaPensioni(int codice);
int LarghezzaColonnaPensioni(int codice);

struct LayoutPensioni {
    QString nome;     // the name in the program ini's [LAYOUT] Pensioni
    QString campi;    // the code text in use
    int colonneFisse = 3;
    QVector<int> codici;       // the code of each layout column, left to right
    QStringList intestazioni;  // every grid column's caption, the hidden one included
    QVector<int> larghezze;    // every grid column's width in twips, the hidden one (1) included
    int colonnaMandato = kColonnaPensioniAssente;   // code 01
    int colonnaProdotto = kColonnaPensioniAssente;  // code 02
    int colonnaRendita = kColonnaPensioniAssente;   // code 22
    int colonnaCapitale = kColonnaPensioniAssente;  // code 23

    // The grid's columns: the layout's and the hidden one.
    int colonne() const { return int(codici.size()) + 1; }
    int colonnaChiave() const { return int(codici.size()); }
    int colonnaDi(int codice) const
    {
        const int i = int(codici.indexOf(codice));
        return i < 0 ? kColonnaPensioniAssente : i;
    }
};

// The layout named by [LAYOUT] Pensioni of the program ini, read from Layout while it is open
// (gApertoLayout), else the default with 3 fixed columns; gColonneFisse follows. Code 20 has
// its caption and width only when the client's first movement lies before the period start.
LayoutPensioni ApplicaLayoutPensioni(const StatoPensioni& s);
// The same for a code text given. The fixed columns stay below the grid's column count.
LayoutPensioni LayoutPensioniDaCampi(const StatoPensioni& s, const QString& campi, int colonneFisse,
                                     const QString& nome = QString());

// The zero-based column of the code in the code text, 0 when absent.
int PosizioneColonnaPensioni(const QString& campi, int codice);

// The earliest movement of the mandate in Movimenti as "dd/mm/yy", one blank when none.
// A failed read gives the blank with the failure in esito.
QString DataInizioMandato(const QString& mandato, EsitoDb* esito = nullptr);

// The sums over every row the fill read, for the print's header (euro).
struct TotaliSituazioneFondi {
    double vLordo = 0, vNetto = 0;  // first payments
    double sLordo = 0, sNetto = 0;  // subsequent payments
    double aLordo = 0, aNetto = 0;  // additional payments
    double prelievi = 0;            // withdrawals by mode
    double investitoLordo = 0;      // first + subsequent + additional gross, less net withdrawals
    double investitoNetto = 0;      // the same net, less gross withdrawals
};

// One category block of the mandate section.
struct CategoriaFondi {
    QString categoria, lettera;
    double vLordo = 0, vNetto = 0, sLordo = 0, sNetto = 0, aLordo = 0, aNetto = 0, pLordo = 0, pNetto = 0;
    double saldoI = 0, saldo = 0, effettivo = 0;
};

struct GrigliaFondi {
    bool righeMandato = false;   // the fill wrote mandate rows (the print entries are enabled)
    QVector<QStringList> righe;  // every row below the header, each with colonne() cells
    QVector<CategoriaFondi> categorie;
    TotaliSituazioneFondi totali;
    EsitoDb esito;               // a failed read of MovimentiFinti
};

// The rows of the grid from MovimentiFinti for the state's client, by the layout; pesoSuSaldo
// is the shared ini's PesoIEoGen. Amounts in the base currency (FormattaImporto).
GrigliaFondi RiempiGrigliaFondi(const StatoPensioni& s, const LayoutPensioni& l, double pesoSuSaldo);
