#pragma once
// The asset-class report: the holdings of the situation's working copy (MovCliBC, with the
// other group members' movements copied in) valued by asset class at the valuation date, the
// classes summed into the groups of two pyramids ordered by weight, and the rows of the work
// table BuoniCattivi that the reports "Piramide" and the "BuonCatt" family print.

#include "platform/Database.h"
#include "situation/StatoSituazione.h"

#include <QString>
#include <QVector>

#include <array>

// What the print panel hands over: the three group boxes (index 1 to 3), "Totalizzalo",
// "Esponi 2 Totali" and the texts of Btxt(0) to Btxt(10).
struct ParametriBuoniCattivi {
    std::array<bool, 4> gruppi{false, true, true, true};
    bool totalizza = false;
    bool dueTotali = false;
    std::array<QString, 11> btxt;
};

// C1 ... C9 (index 1 to 9; index 0 unused).
struct ClassiBuoniCattivi {
    std::array<double, 10> c{};
};

// MovCliBC: the situation's working copy (s.tabella) and the movements of the other members
// (every member but the situation's client) for the same period and joint flag, with their
// opening rows, in one transaction; then their later movements. gCodCliente and gTabTransitorio
// are put back. False (the message shown, the table as it was) when the copy failed; false
// too (the message shown) when a member's later movements failed.
bool PreparaMovimentiBuoniCattivi(const StatoSituazione& s, qint32 cliente, const QVector<qint32>& membri, int oggi);

// Values MovCliBC by product at the date: each movement once (a joint mandate's units are not
// counted per holder), units rounded to 3 decimals, a product of not more than 0 units left out,
// the amount rounded to 2 decimals; class 9 split by TabMultiPartner over its categories'
// classes (a share of a class-0 category dropped). *conMovimenti false when no movement of a
// class above "0" was read.
EsitoDb ValutaClassiBuoniCattivi(int dataValutazione, ClassiBuoniCattivi* classi, bool* conMovimenti);

// One row of BuoniCattivi.
struct RigaBuoniCattivi {
    std::array<double, 10> classi{};  // ClaClasse1 ... 9
    QString codici;
    std::array<QString, 9> note;  // ClaNote1 ... 8 (index 1 to 8)
    int data = 0;
    std::array<double, 4> peso{};      // ClaPeso1 ... 3
    std::array<QString, 4> flg{};      // ClaFlg1 ... 3
    bool totalizzato = false;
    double saldoFisso = 0, saldoVaria = 0, saldoTotale = 0;
    std::array<double, 5> pesoP{};     // ClaPesoP1 ... 4
    std::array<int, 5> flgP{};         // ClaFlgP1 ... 4
    double saldoPiramide = 0;
    std::array<double, 5> totP{};      // ClaTotP1 ... 4
    std::array<double, 5> percP{};     // ClaPercP1 ... 4
    QString titTot1, titTot2;
    double importo = 0;
};

// What the rows are made of besides the classes.
struct IntestazioneBuoniCattivi {
    QString codici;  // the reported client codes, joined with ", "
    QString note5, note6;  // shared ini BuoniCattiviTit1 and 2 (their defaults when blank)
    int data = 0;          // the last visit typed, else the valuation date
};

// The rows (1, or 6 for the template's filler): C8 and C9 become amount 1 and amount 2; with
// amount 1 at 0 "Totalizzalo" and "Esponi 2 Totali" are unticked in p.
QVector<RigaBuoniCattivi> RigheBuoniCattivi(ClassiBuoniCattivi classi, ParametriBuoniCattivi& p,
                                            const IntestazioneBuoniCattivi& intestazione, int numeroRighe);

// Empties BuoniCattivi and writes the rows in one work-only transaction.
EsitoDb ScriviBuoniCattivi(const QVector<RigaBuoniCattivi>& righe);

// 6 when the "Piramide" template (".rep") exists for the program ini's GesStampe, else 1.
int NumeroRighePiramide();
// The class report's name: "BuonCatt" as the report table names it, then "P" (a group left
// out), "3" or "2" (both or one amount above 0), "D" (two totals), "S" (an amount to add).
QString NomeReportBuoniCattivi(const ParametriBuoniCattivi& p);
// The titles of the shared ini, or their defaults.
QString TitoloBuoniCattivi(int n);
