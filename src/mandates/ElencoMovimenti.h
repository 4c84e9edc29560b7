#pragma once
// The movement list of one mandate as it stands in a working movement table: the header of the
// mandate (pairing, product, unit value at the valuation date), one row per movement with the
// running average cost, the value and the gain at that date, and the totals of the status bar.
// Every valuation screen opens the same list on its own working table.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The list's grid columns.
inline constexpr int kColonneElencoMovimenti = 15;
inline constexpr int kColElmCodice = 1, kColElmData = 3, kColElmSegno = 5, kColElmImporto = 6,
                     kColElmIndice = 7, kColElmCostoMedio = 8, kColElmQuote = 9, kColElmValore = 10,
                     kColElmPlus = 11, kColElmPercento = 12, kColElmSpese = 13, kColElmCommissioni = 14;

// The sort of the list: a grid column (start: the date ascending); -1 = read without a sort key.
struct OrdineElencoMovimenti {
    int colonna = kColElmData;
    bool discendente = false;
};
// A press on the heading of column colonna (-1 when none is under the pointer) with the left
// button or another one: true when the list must be read again, with *o changed.
bool CambiaOrdineElencoMovimenti(OrdineElencoMovimenti* o, int colonna, bool sinistro);

struct ParametriElencoMovimenti {
    QString tabella; // the working table (one of TabelleTransitorie())
    QString mandato;
    int dataValutazione = 0; // 0 = today
    bool lordo = false;
    bool costoMedioPositivi = false;
    OrdineElencoMovimenti ordine;
};

// One movement as the list shows it; amounts in euro, A in the product's currency when every
// listed amount is in it.
struct RigaElencoMovimenti {
    qint32 codice = 0;
    QString tipo; // MovTipo
    int data = 0;
    QString causale; // the causal's description
    QString segno;   // "+" or "-"
    QString tipoCausale;
    double importo = 0; // A
    double importoEuro = 0; // MovImporto: what the value is set against
    double indice = 0, quote = 0, spese = 0, commissioni = 0;
    double costoMedio = 0; // after this row
    double valore = 0;     // euro value of the units at the valuation date
    double plus = 0;       // value - the euro amount, negated for a "-" causal
};

// The product part of the header, from the first row read.
struct ProdottoElencoMovimenti {
    bool letto = false;
    QString prodotto, moneta, piano, desProdotto, desModalita, contraente, assicurato;
    bool valutaEstera = false; // a currency neither the euro nor the lira code
    double cambio = 0;         // rate of that currency at the valuation date
    bool importiInValuta = false; // foreign, and every listed amount is in that currency: A = MovImportoMon
};

struct TotaliElencoMovimenti {
    int righe = 0;
    double quote = 0, quoteAcquistate = 0;
    double versatoLordo = 0, versatoNetto = 0, prelevatoLordo = 0, prelevatoNetto = 0;
    double spese = 0, commissioni = 0, investitoEffettivo = 0, costoMedio = 0;
    bool ultimaSenzaQuote = false; // the last row read had unit value 1
    QString moneta;                // the product's currency and the valuation date the
    int dataValutazione = 0;       // units are turned into euro with
    // The euro value of the units at valoreQuota.
    double saldo(double valoreQuota) const;
    // The five panels of the status bar, the fifth valued at valoreQuota.
    QStringList pannelli(double valoreQuota) const;
};

struct EsitoElencoMovimenti {
    ProdottoElencoMovimenti prodotto;
    TotaliElencoMovimenti totali;
    double valoreQuota = 0; // the product's unit value at the valuation date
    int dataValutazione = 0;
    bool interrotta = false;
    bool ok = true;
    QString errore;
};

// Reads the mandate's rows of the working table (joined with Mandati, Cointestatari,
// TabModalita, TabCausali, TabProdotti) in the order asked, hands each row to the caller with
// its running figures and returns the header and the totals. Before the 1000th, 2000th ... row
// it asks "ESTRATTI <n> <table>: CONTINUO"; No stops the reading with the rows read so far. A
// table that is no working table reads nothing and fails.
EsitoElencoMovimenti LeggiElencoMovimenti(const ParametriElencoMovimenti& p,
                                          const std::function<void(const RigaElencoMovimenti&)>& riga);

// The 15 grid cells of a movement listed as number prg.
QStringList CelleElencoMovimenti(int prg, const RigaElencoMovimenti& r);

// The pairing line of the header, from the mandate's holder rows in client order.
struct AbbinamentoElencoMovimenti {
    QString nomeCliente; // the list's client
    enum Tipo { Nessuno, Marriage, Cointestato } tipo = Nessuno;
    QString nomeMarriage;         // Marriage: the name of the client paired to the list's client
    QStringList altri;            // Cointestato: the other holders' names
    bool clienteAbbinato = false; // a holder row paired to the list's client: "Cliente" and "Marriage"
    qint32 titolare = 0;          // the holder handed to the movement entry
    bool ok = true;               // false when the holder rows cannot be read
};
AbbinamentoElencoMovimenti LeggiAbbinamentoElencoMovimenti(const QString& mandato, qint32 cliente);
