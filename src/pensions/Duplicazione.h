#pragma once
// Copies of a client's mandates or movements onto a fictitious client, for simulations that
// leave the real portfolio untouched.
//  - by mandate (CopiaMan): each chosen mandate of the valuation grid becomes a new mandate
//    copied field by field, with one holder row and one opening movement carrying the amount,
//    units and unit value of its row;
//  - by movement (CopiaMov): every movement of the period is copied onto a new mandate of
//    default characteristics per source mandate, or appended to a mandate of the client.
// A new mandate's code is the source code followed by the first free letter of "A" to "Z",
// then "a" to "z" (codes compare without regard to case, so the second half is always taken
// when the first is). Each source mandate is written in a transaction of its own: a failing
// one is rolled back, listed among the codes not copied, and the copy goes on.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// ---- Shared rules ------------------------------------------------------------------------------

// The code of the copy of a mandate: the source code and the first letter that gives a code not
// in Mandati; "" when every letter is taken or the code would not fit ManMandato. A failed
// look-up gives "" with the engine's error in esito.
QString CodiceMandatoLibero(const QString& sorgente, EsitoDb* esito = nullptr);

// The name of a new client of the mandate copy: the source name trimmed, cut to 34 characters
// less the suffix's length when longer, one blank and the suffix trimmed; at most 35.
QString NomeClienteFittizio(const QString& nome, const QString& suffisso);
// The name of a new client of the movement copy: the name and the addition, both trimmed, with
// one blank between them, cut to 35 characters.
QString NomeClienteMovimenti(const QString& nome, const QString& aggiunta);
// A date as "ddmmyy", the default suffix of a new client's name.
QString SuffissoData(int data);

// How a copy ended: mandates written, movements written, the source codes not copied (no free
// code, a code too long, or a write that failed) and the last engine error, if any.
struct EsitoDuplicazione {
    qint32 mandatiCopiati = 0;
    qint32 movimentiCopiati = 0;
    QStringList nonCopiati;
    EsitoDb errore;
};
// "Duplica effettuata: " n " mandati copiati, " m " non copiati", then one line per code not
// copied.
QString RiepilogoDuplicazione(const EsitoDuplicazione& e);

// ---- Copy by mandate ---------------------------------------------------------------------------

inline constexpr int kCopiaPerSaldo = 0;
inline constexpr int kCopiaPerInvestito = 1;

// One mandate of the valuation grid, with the figures the copy writes as the grid rounds them
// (amount in euro to two decimals, units to three, unit value to the decimals of
// gFormatoNumeri). A product without unit value (1) hands units equal to the amount.
struct RigaCopiaMandati {
    QString mandato;
    QString prodotto;
    QString descrizione;
    QString gruppo;
    double importo = 0;
    double quote = 0;
    double indice = 1;
    bool senzaQuote = false;  // unit value 1: "--" in the grid
};

// The working copy "MovPersCli" for the client at the valuation date: mode 1 every movement up to
// the date; mode 0 that day's movements plus the opening rows before it. gTabTransitorio and
// gCodCliente are set. 0 when built, 1 when a step failed (its message has been shown).
int PreparaCopiaLavoro(int modo, qint32 cliente, int dataValutazione);
// The mandates of the working copy with their units above 0 after rounding, in the order of
// product group and mandate: mode 0 valued at the valuation date, mode 1 at its invested amount
// (gross or net) with units from the unit value at the registration date.
// *righeLette tells whether the working copy gave any row at all.
QList<RigaCopiaMandati> CaricaMandatiCopia(int modo, bool lordo, int dataValutazione, int dataRegistrazione,
                                           EsitoDb* esito = nullptr, bool* righeLette = nullptr);
// Column 4 of the grid: the amount as a percentage of the total, "#0.00" in 6 characters; blank
// when the total is 0.
QString PercentualeCopia(double importo, double totale);
// The grid's texts of the units and unit value columns ("--" for a product without units).
QString QuoteCopia(const RigaCopiaMandati& r);
QString IndiceCopia(const RigaCopiaMandati& r);

// Copies the rows onto the client: per row a new mandate (the source row copied field by
// field, site password sealed as it is), its holder row and one opening movement ("001", "I",
// at the registration date), in one transaction.
EsitoDuplicazione CopiaMandatiSuCliente(const QList<RigaCopiaMandati>& righe, qint32 cliente, int dataRegistrazione);

// ---- Copy by movement --------------------------------------------------------------------------

// What the movement grid lists and the copy runs again: the client's own holdings (holder rows
// with CoIntestato below 1), movements from da to a, optionally of one mandate.
struct SelezioneCopiaMovimenti {
    qint32 cliente = 0;
    int da = 0;
    int a = 0;
    QString mandato;  // "" for every mandate
};
struct RigaCopiaMovimenti {
    QString mandato;
    QString gruppo;
    QString prodotto;
    QString descrizione;
    double importo = 0;
    double quote = 0;
    double indice = 0;
};
// The movements of the selection, ordered by product group, mandate and date.
QList<RigaCopiaMovimenti> LeggiMovimentiDaCopiare(const SelezioneCopiaMovimenti& s, EsitoDb* esito = nullptr);
// The client's mandates (every holder row) with their products, in the database's order.
QList<QPair<QString, QString>> MandatiCopiaMovimenti(qint32 cliente, EsitoDb* esito = nullptr);

// Within the caller's transaction: a new mandate of default characteristics for the product,
// coded from the source, and its holder row for the client. "" when no code is free (nothing
// written) or on an error (in esito).
QString CreaMandatoDestinazione(const QString& sorgente, const QString& prodotto, qint32 cliente, EsitoDb* esito);

// Copies every movement of the selection: onto the append mandate when one is given, else onto
// a new mandate of the client per source mandate. Each copy keeps date, causal, amounts, units,
// unit value and currencies, takes a new code and "I"; each source mandate is one transaction.
EsitoDuplicazione CopiaMovimentiSuCliente(const SelezioneCopiaMovimenti& s, qint32 cliente,
                                          const QString& mandatoAccoda);
