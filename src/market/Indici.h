#pragma once
// The price indices as the index screens keep them: the rows of the price-index screen (one per
// product of one kind, in the saved order, with the value at a date or carried from an earlier
// one), their store in one transaction, the saved order; the dated rows of one product; the
// rounding of every index; the ";"-separated export of a date range.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// ---- The price-index screen ------------------------------------------------------------------

// The two kinds the screen lists: dated indices of products of category type N, or current
// prices of securities of category type T.
enum class ModoIndici { Datati, Titoli };

// Date of the order rows of the kind (01/01/1900 or 30/12/2199).
int DataRigheOrdine(ModoIndici modo);

// One product row of the grid: the six columns and the product's own currency.
struct RigaIndici {
    QString codice;         // column 1
    QString descrizione;    // column 2
    QString moneta;         // column 3: currency of the value shown
    QString valore;         // column 4: the value formatted, "" when the product has none
    QString modificato;     // column 5: "M" changed and not saved, else " "
    QString riportato;      // column 6: "#" carried from an earlier date, else " "
    QString monetaProdotto; // TabProdotti.Moneta, or the base currency when blank
    bool marcata() const { return modificato == QLatin1String("M"); }
    bool carried() const { return riportato == QLatin1String("#"); }
};

// Adds the missing order rows (IndValore 999999999, IndValoreMon 0, the product's currency or
// valutaBase) for every listed product of the kind (NoIndici <> 1). One transaction.
EsitoDb CreaRigheOrdine(ModoIndici modo, const QString& valutaBase);

// The products of the kind that have an order row, in the saved order (new ones last), with
// blank values ("0" formatted in column 4, as the rows are filled).
QVector<RigaIndici> CaricaRigheIndici(ModoIndici modo, const QString& valutaBase, EsitoDb* esito = nullptr);

// The date the screen opens on: in the dated mode the latest date, on or before oggi, on which
// some listed product has a row dated after the order rows (01/01/1900 when none); else
// 31/12/2199.
int DataInizialeIndici(const QVector<RigaIndici>& righe, ModoIndici modo, int oggi, EsitoDb* esito = nullptr);

// How the values are loaded: at the date, or jumping to the first product's previous or next
// index date.
enum class VarianteCarico { Semplice, SaltoGiu, SaltoSu };

struct EsitoCarico {
    EsitoDb db;
    int data = 0;            // the date the values are shown for (gDataIndice)
    bool scriviData = false; // a jump moved the date: write it into the boxes
    int dataLabel = 0;       // >0: the first product's value is carried from this date
};

// Fills columns 3 to 6 of every row for the date D (step of the reload); oggi gives the limit of
// the jump up (30 days after it).
EsitoCarico CaricaValoriIndici(QVector<RigaIndici>& righe, ModoIndici modo, int data, VarianteCarico variante, int oggi);

// Stores the marked rows at the date in one transaction with one prepared statement: IndMoneta =
// column 3, IndValoreMon = the value, IndValore = the value divided by the currency's rate at the
// date when that rate is above 0 (else the value). In the dated mode a value not above 0 is not
// written. On success every marked row loses its "M" and "#"; on failure nothing is stored and the
// marks stay. *scritte gets the number of rows written.
EsitoDb SalvaIndici(QVector<RigaIndici>& righe, ModoIndici modo, int data, int* scritte = nullptr);

// IndValore of each product's order row = its position 1..n, in one transaction.
EsitoDb SalvaOrdineIndici(const QStringList& codici, ModoIndici modo);

// Moves the row da to the place a (0-based), shifting the rows between by one.
void SpostaRigaIndici(QVector<RigaIndici>& righe, int da, int a);

// ---- Indices of one product ----------------------------------------------------------------

struct IndiceProdotto {
    QString prodotto;
    int data = 0;
    double valore = 0;     // IndValore
    QString moneta;        // IndMoneta
    double valoreMon = 0;  // IndValoreMon
};

// Every dated row of the product, between the sentinel dates (order rows and current prices
// left out), by date.
QList<IndiceProdotto> IndiciDelProdotto(const QString& prodotto, EsitoDb* esito = nullptr);

// The fields of one row that the grid edits.
enum class CampoIndice { Valore, Moneta, ValoreMon };
// Writes one field of the row (product, date); the other fields stay as they are. A row that no
// longer exists is an error, not a write.
EsitoDb ScriviCampoIndice(const QString& prodotto, int data, CampoIndice campo, const QVariant& valore);

// IndValore and IndValoreMon of every row rounded to 6 decimals, in one statement.
EsitoDb ArrotondaTuttiGliIndici();

// ---- Export ---------------------------------------------------------------------------------

inline const QString kIntestazioneEsportazione = QStringLiteral("Codice;Descrizione;Data;Indice;Mon;Valore");

// A field of the file: as it is, or quoted (quotes doubled) when it holds ";", a quote or a line
// break.
QString CampoEsportazione(const QString& campo);

struct EsitoEsportazione {
    EsitoDb db;          // a failed read
    QString erroreFile;  // non-empty: the file could not be written (and was left as it was)
    int righe = 0;       // rows written; 0 with no error: nothing to export, no file written
    bool ok() const { return db.ok && erroreFile.isEmpty(); }
};

// Writes the Indici rows dated dal..al (of the product, when not blank) sorted by code and date,
// with the header, into the file: lines end with CR LF, dates dd/mm/yyyy, numbers in the regional
// notation. The text goes to a temporary file renamed over the file at the end, so a failure
// leaves no partial file.
EsitoEsportazione EsportaIndici(int dal, int al, const QString& prodotto, const QString& file);

// The export file's folder and name (without extension) from the shared ini, with the defaults
// (the data folder, "ExpIndici"); the folder without its closing separator.
struct FileEsportazione {
    QString cartella;
    QString nome;
    QString percorso() const { return cartella + QLatin1Char('/') + nome + QStringLiteral(".csv"); }
};
FileEsportazione LeggiFileEsportazione();
void ScriviFileEsportazione(const FileEsportazione& f);
