#pragma once
// The movement search: movements of Movimenti by mandate code or its beginning, holder, product,
// causal and a date range, one row per holder of the mandate, with the cells of the result
// grid and the totals of the status bar.

#include "mandates/MandatoCorrente.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

struct CriteriRicercaMovimenti {
    QString mandato;      // trimmed: more than 10 characters one code, else the codes from it to it + "z"
    qint32 cliente = 0;   // 0 = any holder
    QString prodotto;     // blank = any
    QString causale;      // blank = any
    int da = 0, a = 0;    // day numbers, both included
    int chiaveOrdine = 0; // 0 none, else a grid column 1 to 12
    bool discendente = false;
};

struct RigaRicercaMovimenti {
    qint32 codice = 0;
    QString mandato, ragioneSociale, prodotto, tipo, causale, segno;
    QVariant importo, quote, indice, spese, commissioni; // Null for an empty field
    int data = 0;
};

struct TotaliRicercaMovimenti {
    int righe = 0;
    double importo = 0, quote = 0, commissioni = 0, spese = 0;
    QString primoProdotto;
    bool misto = false; // rows of more than one product

    // Counts one listed row: a withdrawal-like row ("-" sign, type S, T or P) takes its amount and
    // units off, another row of type S, T or V adds them; other types only count.
    void aggiungi(const RigaRicercaMovimenti& r);
    // (amount - commissions - expenses) / units; 0 without units or when negative.
    double costoMedio() const;
    // The five panels of the status bar.
    QStringList pannelli() const;
};

// The statement with its bound values: the criteria never become statement text.
QString SqlRicercaMovimenti(const CriteriRicercaMovimenti& c, QVariantList* valori);
// The 13 grid cells of a row listed as number prg.
QStringList CelleRicercaMovimenti(int prg, const RigaRicercaMovimenti& r);

struct EsitoRicercaMovimenti {
    TotaliRicercaMovimenti totali;
    bool interrotta = false; // No to the question every 1000 rows
    bool ok = true;
    QString errore;
};

// Runs the search and hands each row to the caller, listed as number 1, 2, ...; before the
// 1000th, 2000th ... row it asks "ESTRATTI <n> MOVIMENTI: CONTINUO", and No stops the reading
// with the rows listed so far.
EsitoRicercaMovimenti EseguiRicercaMovimenti(const CriteriRicercaMovimenti& c,
                                             const std::function<void(int prg, const RigaRicercaMovimenti&)>& riga);

// Pick-list rows of holders: the mandate code padded to the mandate length, a blank, the client
// code right-aligned in 6, a blank, the name padded to 35.
QString RigaListaTitolari(const QString& mandato, qint32 cliente, const QString& nome);
struct VoceListaTitolari {
    QString mandato;
    qint32 cliente = 0;
    QString nome;
};
// Holder rows of the mandates from the prefix on (all mandates for a blank prefix), in mandate
// and client order, of the client only when it is above 0.
QList<VoceListaTitolari> TitolariPerMandato(const QString& prefisso, qint32 cliente);
// Holder rows of the client from the mandate text on; with a mandate text, those of the mandate
// equal to it only.
QList<VoceListaTitolari> TitolariDelCliente(qint32 cliente, const QString& mandato);
