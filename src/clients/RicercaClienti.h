#pragma once
// The client search by any criterion: the statement built from the criteria (every typed value
// bound, never spliced), its run, and the filling of the print tables for the phone list and
// the address labels. The screen ChkCliC holds the boxes; this module holds the SQL.

#include "platform/Database.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Set by GesCliC before it opens the search: leaving the search hides it instead of closing it.
inline bool gRicercaDaAnagrafica = false;
// Set by GesCliC after saving a client: the next activation of the search runs it again.
inline bool gClienteSalvato = false;

struct CriteriRicerca {
    QString partitaIva;     // Btxt(1)
    QString codiceFiscale;  // Btxt(2)
    QString nome;           // Btxt(3)
    QString cap;            // Btxt(4)
    QString provincia;      // Btxt(5)
    QString nazione;        // Btxt(6)
    QString sesso;          // Btxt(7)
    QString telefono;       // Btxt(8)
    int mese = 0;           // visit month 1 to 12, 0 none
    QString azione;         // intervention code, "" none
    bool chiusi = false;
    bool abbinati = false;
    bool inGruppo = false;
    int colonnaOrdine = 0;  // grid column 0 to 15
    bool discendente = false;
};

// A statement with its bound values.
struct IstruzioneRicerca {
    QString sql;
    QVariantList valori;
    bool vuota() const { return sql.isEmpty(); }
};

// The select of the clients matching the criteria (all columns of dati.Clienti, in the order
// of the sort column).
IstruzioneRicerca ComponiRicerca(const CriteriRicerca& c);

// The texts of the 17 grid columns of a found client (the 17th empty): codes right-aligned in
// 6 characters (pairing and group blank when 0), the text columns as the grid shows them.
QStringList CelleRicercaCliente(const QSqlRecord& r);

// Runs the statement on the main database; the rows found, in order.
QList<QSqlRecord> EseguiRicerca(const IstruzioneRicerca& istruzione, EsitoDb* esito = nullptr);

// The label name of a client: trailing blanks, then trailing "*" and "=", then (repeatedly,
// after trimming) trailing digits dropped.
QString NomeEtichetta(const QString& ragsoc);

// Fills PrtTesta (the 15 texts of its row, TCampo1 first; empty ones are written as one blank)
// and PrtClienti from the clients of the statement: every client for the phone list, one per
// label name and address for the labels. One transaction, rolled back on the first failure.
EsitoDb RiempiStampaClienti(const IstruzioneRicerca& istruzione, bool etichette, const QStringList& testa);

// The intervention codes in force of a client (Azioni, AzDelete below "S"), in table order.
QStringList InterventiCliente(qint32 cliente);
