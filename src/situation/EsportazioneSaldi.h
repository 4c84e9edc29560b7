#pragma once
// The balance export of the client situation: its settings in the program ini, the balances of
// the situation per product, and the ";" text file laid out for the average-yield workbook
// (fixed lines 1 to 4, the line plan, the category block, the flow series from line 501, the
// weekly series from line 600).

#include "platform/Database.h"
#include "situation/GrigliaSituazione.h"
#include "situation/StatoSituazione.h"

#include <QString>
#include <QStringList>

#include <vector>

// Where and how the export goes ([ESPSALDI] and [PARAMETRI] of the program ini).
struct ParametriEsportazioneSaldi {
    QString nomeXCli;     // "1": the file is named after the client, in the texts folder
    QString cartella;     // without a final separator
    QString nome;
    QString estensione;
    QString colonne;      // EspSaldiC, "00260000" when blank
    QString foglio;       // EspSaldiF
    int giorni = 40;      // EspSaldiG, 40 when not a number
    QString percorso() const { return cartella + QLatin1Char('/') + nome + QLatin1Char('.') + estensione; }
};

// Reads the settings with their defaults for the client; the extension is then "xls" when it
// was "XLS" in any case, else "csv", and is written back.
ParametriEsportazioneSaldi LeggiParametriEsportazione(qint32 cliente);
// The extension option: "xls" or "csv", written back to [ESPSALDI] EXT.
void ScegliEstensioneEsportazione(ParametriEsportazioneSaldi& p, bool xls);
// The file chosen in the dialog: folder, name and extension (after a dot in the last four
// characters, else none) written back to PATH, FILE and EXT.
void ScegliFileEsportazione(ParametriEsportazioneSaldi& p, const QString& scelto);

// One product of the situation with its figures, in euro.
struct SaldoProdottoExpo {
    QString codice, moneta, descrizione;
    double saldo = 0, saldoIniziale = 0, investito = 0, versato = 0;
    bool usato = false;
};

// The balances per product from MovimentiFinti, by product code; sets s.totaleSaldoIniziale.
std::vector<SaldoProdottoExpo> CaricaSaldiProdotto(StatoSituazione& s, bool congiunto, EsitoDb* esito = nullptr);
// The value on the client's first day of the units of the product moved that day.
double SaldoInizialeProdotto(const StatoSituazione& s, const QString& prodotto, bool congiunto);

// The lines of the average-yield file. Fills MovMorgan (with the flow series) and MovWeek
// (the weekly series). False with the reason when a read or a work-table fill fails.
bool RigheRendimentoMedio(StatoSituazione& s, std::vector<SaldoProdottoExpo>& saldi,
                          const GrigliaSituazioneDati& d, const QString& nome, bool congiunto, int oggi,
                          QStringList* righe, QString* errore);

// MovMorgan emptied and filled with the client's movements from limite on of the products of
// TabStanley, in one transaction.
EsitoDb RiempiMovMorgan(int limite, qint32 cliente);
// MovWeek emptied and filled with the client's movements before the valuation date of the
// categories of type "N", each movement once when some holder row of its mandate is the
// client's (without the joint flag only one paired to nobody) or pairs the client to it, in one
// transaction.
EsitoDb RiempiMovWeek(int dataValutazione, qint32 cliente, bool congiunto);

// The arguments of the spreadsheet program after the export: the file, EspSaldXls and
// STANLEYFILE, blank ones left out.
QStringList ArgomentiRendimentoMedio(const QString& file);
