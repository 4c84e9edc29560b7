#pragma once
// The visits overview without its window: the work table UltVisite with one group of four fields
// per visit (the latest first), its extraction from VisiteN and Clienti by the screen's filters,
// the current balance of a client from its movements, the grid's cells and the print rows, all
// from the numbers kept beside the texts.

#include "app/Stampe.h"
#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

class CausaliInMemoria;

// The largest number of visits of one client, at least 1.
int ContaGruppiVisite(EsitoDb* esito = nullptr);
// Drops UltVisite and creates it with n visit groups.
EsitoDb CreaTabellaUltVisite(int n);

// The current balance of the client at the date: the units of every mandate it co-holds (with
// marriage also those whose real holder it is) up to that date, rounded to three decimals, times
// the product's unit value at the date, rounded to two decimals, summed. 0 without movements.
// The causals' signs come from causali, read once by a caller that values many clients, or are
// read here.
double CalcolaSaldoAttuale(qint32 cliente, int data, bool marriage, EsitoDb* esito = nullptr,
                           CausaliInMemoria* causali = nullptr);

struct ParametriElencoVisite {
    int gruppi = 1;            // N of the table
    bool chiusi = false;       // only closed clients (category "ZZZZZ"), else only the others
    bool nonVisitati = false;  // only clients without visits
    bool marriage = false;
    bool saldoAttuale = false; // the last column: current balance, else the latest visit's
    int da = 0;                // the latest visit's period, both included
    int a = 0;
};

struct EsitoElencoVisite {
    EsitoDb esito;
    int clienti = 0;
    // Clients whose current balance could not be computed (each shown 0), with the error.
    QList<QPair<qint32, EsitoDb>> saldiFalliti;
};

// Refills UltVisite: the clients chosen by the filters with their N latest visits and the last
// balance. The balances are computed first; the table is emptied and written in one work-only
// transaction, so a failure leaves the earlier list whole.
EsitoElencoVisite EstraiVisite(const ParametriElencoVisite& p);

struct GruppoElencoVisite {
    int data = 0;
    double saldo = 0;
    double percAss = 0;
    double percTir = 0;
};

struct RigaElencoVisite {
    qint32 codice = 0;
    QString nome, indirizzo, cap, localita;
    QVector<GruppoElencoVisite> gruppi;
    int numVis = 0;
    double saldoTot = 0;
};

// The order of the list: the sort column (0 code, 1 name, 2 address, 3 postcode, 4 place,
// 5 latest visit, another: none) and the direction of its first key.
QString OrdineElencoVisite(int colonna, bool discendente, bool saldoUltimaVisita);
// The rows of UltVisite in that order.
QList<RigaElencoVisite> LeggiUltVisite(int gruppi, const QString& ordine, EsitoDb* esito = nullptr);

// The balance cell of a visit: balance right-aligned in 14, the two percentages in 8 each, every
// part empty when its value is not above 0.
QString CellaSaldoVisita(const GruppoElencoVisite& g);
// The cells of one grid row: code, name, address, postcode, place, then (not "Non visitati") the
// N date and balance cells and the count, then the last balance.
QStringList CelleElencoVisite(const RigaElencoVisite& r, bool nonVisitati);

// The print's header: the period, the two options, and the balance column's heading as the
// grid's.
RigaStampa TestaStampaElencoVisite(int da, int a, bool nonVisitati, bool saldoAttuale);
// The print rows of the list, from the kept numbers: balance and percentages as the cell shows
// them (0 for a part left empty), the previous visit's percentage taken off the latest's (0 with one
// group).
QList<RigaStampa> CorpoStampaElencoVisite(const QList<RigaElencoVisite>& righe, bool nonVisitati);
