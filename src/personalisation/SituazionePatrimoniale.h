#pragma once
// The client asset situation: every mandate of the client's working copy still holding units,
// what it started with (its first movement in the copy) and what it is worth at today's unit
// value, its share of both totals, and the client's totals. Built without a window: the screen
// PersCliente shows the cells and the panels and prints them.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One listed mandate.
struct RigaSituazionePatrimoniale {
    QString mandato;
    QString gruppo;       // first character of the product's group
    QString prodotto;     // product code
    QString descrizione;  // first 22 characters of the product's description
    double importoIniziale = 0;  // net amount of the mandate's first movement
    double quoteIniziali = 0;    // units of that movement
    double indiceIniziale = 0;   // its unit value (exactly 1: a product without units)
    double quote = 0;            // units held, rounded to 3 decimals (above 0)
    double indiceOggi = 0;       // today's unit value
    double valoreAttuale = 0;    // indiceOggi x quote
    bool senzaQuote() const { return indiceIniziale == 1.0; }
};

struct SituazionePatrimonialeCliente {
    // False when the working copy holds no movement of the client: nothing was computed, the
    // totals are 0 and the panels are to be left as they were.
    bool conMovimenti = false;
    EsitoDb esito;  // a failed read: no rows, conMovimenti false
    QList<RigaSituazionePatrimoniale> righe;
    double totaleIniziale = 0;   // initial net amounts of the listed mandates
    double totaleInvestito = 0;  // net invested over every movement read, listed or not
    double totaleAttuale = 0;    // current values of the listed mandates
    double utile() const { return totaleAttuale - totaleInvestito; }
};

// Reads the working table (one of the working movement tables) for the client, mandates by
// product group and code, movements by date, and values the units at the unit value of day oggi.
SituazionePatrimonialeCliente CalcolaSituazionePatrimoniale(qint32 cliente, const QString& tabella, int oggi);

// The twelve cells of a grid row (PRG is the row's running number, from 1); the shares are of
// the totals, 0 ("0.000") when a total is 0.
QStringList CelleSituazionePatrimoniale(const SituazionePatrimonialeCliente& s, int indice);
// The five status-bar texts: "Mand.  n", "Tot.iniz.  ", "Tot.inv.  ", "Tot.att.  ", "Utile  ".
QStringList PannelliSituazionePatrimoniale(const SituazionePatrimonialeCliente& s);
// A share in percent of a total, 0 when the total is 0.
double QuotaPercentuale(double parte, double totale);
