#pragma once
// The balances of the situation written into cells of a workbook through the spreadsheet
// program: the chosen workbook (from the template "XK000000.xls" when missing), shown for the
// advisor to save or not; and the average-yield workbook, recalculated, whose yield and
// variance become the client's whole-portfolio targets, closed unsaved.

#include "platform/Database.h"
#include "situation/EsportazioneSaldi.h"

#include <QString>
#include <QStringList>

#include <vector>

class CartellaFoglioCalcolo;

// The four columns of EspSaldiC: description, closing and opening balance, effective invested
// (0: not written).
struct ColonneFoglioSaldi {
    int descrizione = 0, saldo = 0, iniziale = 0, investito = 0;
};
ColonneFoglioSaldi ColonneFoglioDaTesto(const QString& espSaldiC);

// The client's name in row 1 (column c2, 26 when 0) and, for each row of the plan with a
// product, its description and figures (0 for a product without balance).
bool ScriviSaldiFoglio(CartellaFoglioCalcolo& cartella, int foglio, const ColonneFoglioSaldi& colonne,
                       const QStringList& righeProdotti, const std::vector<SaldoProdottoExpo>& saldi,
                       const QString& nomeCliente);

// The workbook export. Every failure is told; the spreadsheet program then opens the target.
void EsportaSaldiFoglio(const ParametriEsportazioneSaldi& p, const QString& target, const QStringList& righeProdotti,
                        const std::vector<SaldoProdottoExpo>& saldi, const QString& nomeCliente);

// The average yield: true when yield and variance were stored in the "   z" row of the client.
bool CalcolaRendimentoMedio(const ParametriEsportazioneSaldi& p, const QStringList& righeProdotti,
                            const std::vector<SaldoProdottoExpo>& saldi, const QString& nomeCliente, qint32 cliente);

// Stores yield and variance in the client's whole-portfolio row, adding it when missing.
EsitoDb ScriviRendimentoPortafoglio(qint32 cliente, double rendimento, double varianza);
