#pragma once
// Shared routines for numbers, texts, dates, amounts, files and system queries. Texts of
// numbers are read and written in the system's regional notation (QLocale()): its decimal
// separator is "," when one half does not print as "0.5", else ".".

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <string_view>

class QFile;

// ---- Regional notation -----------------------------------------------------------------------

// "," or "." by the test of one half.
QChar SeparatoreDecimale();
// The grouping separator that goes with it (the locale's, or the other of "," and ".").
QChar SeparatoreMigliaia();
// True when the trimmed text is a number in the system's notation (sign, digits, grouping in
// threes, one decimal separator, an exponent); *valore gets it.
bool TestoNumerico(const QString& testo, double* valore = nullptr);
// The value as text: a text itself, a number in the system's notation (no grouping; a double
// with at most 15 significant digits, rounded, in fixed notation), a date as dd/mm/yyyy, Null
// as "".
QString TestoDelValore(const QVariant& valore);

// A number written with "." as its decimal point (optional sign, digits, optional exponent), read
// the same whatever the process locale; false when it is not one or does not fit a double (a
// value too small for one reads as 0).
bool LeggiDecimaleC(std::string_view testo, double* valore);

// A date text "d/m/yy" or "dd/mm/yyyy" as a day number, 0 when it is no date.
int DataDaTesto(const QString& testo);

// ---- Rounding and formats ------------------------------------------------------------------

// Rounded to the given decimals, half away from zero, on the value's shortest decimal form
// (so 2.675 with 2 decimals gives 2.68, though the double lies just below it).
double Arrotonda(double valore, int decimali);
// The same through the rounded decimal text read back: the reference Arrotonda must equal.
double ArrotondaDaTesto(double valore, int decimali);
// The value written by a format text: "0" a digit always shown, "#" a digit shown when
// significant, "," (between digits) grouping in threes, "." the decimal point; the output
// uses the system's separators. The decimal point is kept even with no decimal shown.
QString FormattaNumero(double valore, const QString& formato);
// The decimals of a format text (the placeholders after its ".").
int DecimaliFormato(const QString& formato);
// Rounded to the decimals of the format (unit values and indices with gFormatoNumeri).
double ArrotondaFormato(double valore, const QString& formato);

// ---- Texts and numbers -----------------------------------------------------------------------

double ValoreNumerico(const QVariant& valore);
// Its whole part (cut toward zero), or 0 when that does not fit in 32 bits: codes and counts
// typed or read as text never overflow.
qint32 InteroDaValore(const QVariant& valore);
double NumeroDaCampo(const QVariant& valore);
double ConvertiNumero(const QVariant& valore);
QString TestoDaCampo(const QVariant& valore, const QString& predefinito = QString());
QString TagliaAlNul(const QString& testo);
// The text without its trailing blanks (leading ones are kept).
QString SenzaBlanchiFinali(const QString& t);
// The text cut to at most n units on whole characters: a character of two units (an emoji)
// that does not fit goes whole, and so does the lone first half a box's own cut leaves.
QString TagliaTesto(const QString& testo, int n);
// Cut as TagliaTesto, then padded with blanks to n units: a fixed-width field or column.
QString TestoInColonna(const QString& testo, int n);
QString RimuoviCarattere(const QString& carattere, const QString& testo);
QString RiempiConZeri(const QVariant& valore, int lunghezza);
QString AllineaADestra(const QVariant& valore, int lunghezza);
QString VirgolaInPunto(QString& testo);
QString PuntoInVirgola(QString& testo);
QString ScambiaSeparatori(const QString& testo);
// Whether the code is one whole entry of a "|"-terminated list of codes ("A|B|"): "234" is not
// in "1234|". The text after the last "|" is no entry, and a blank code is in no list.
bool InListaCodici(const QString& lista, const QString& codice);
// Smallest / largest of the values given (an invalid QVariant is a value not given).
QVariant Minimo(const QVariant& a, const QVariant& b, const QVariant& c = QVariant(), const QVariant& d = QVariant());
QVariant Massimo(const QVariant& a, const QVariant& b, const QVariant& c = QVariant(), const QVariant& d = QVariant());
bool VerificaPercMax(double a, double b);
int RestituisciZero(const QVariant&, const QVariant&);

// ---- Dates and times (day numbers) ----------------------------------------------------------

QString GiornoData(int data);
QString MeseData(int data);
QString AnnoData(int data);
int UltimoGiornoMese(int mese, int anno);
struct NomeGiorno {
    QString nome;
    quint32 colore; // RGB as the old program kept colours
};
// The weekday's name and colour ("Domenica" dark red, "Sabato" orange, the others dark blue).
NomeGiorno GiornoSettimana(int data);
// A date from its three boxes as a print heads it: "dd/mm/yyyy" of the trimmed parts, blank
// when all three are blank.
QString TestoDataParti(const QString& giorno, const QString& mese, const QString& anno);
// The date in words, in Italian whatever the system's language: "domenica 27 dicembre 2026".
QString DataInLettere(const QDate& data);
// Moves a time (four digits, hours and minutes) through the working day 08:00 - 22:30.
QString ScorriOrario(const QString& orario, bool avanti, int passo);

// ---- Amounts and currencies ------------------------------------------------------------------

double ImportoInValutaBase(double importo);
QString FormattaImporto(double importo, int larghezza = 14);
QString FormattaImportoValuta(const QString& codiceValuta, double importo);
inline constexpr int kTastoF7 = 118;
bool CambiaValutaBase(int codiceTasto);

// ---- Files, folders and system queries -------------------------------------------------------

// Number of the text file open for writing (ScriviRigaTesto), blanks before each line, and
// the ask flag callers hand to ApriFile.
inline int gNumFile = 0;
inline int gRientro = 0;
inline bool gChiediConferma = false;

void CambiaCartella(const QString& percorso);
// Attribute of CercaFile that also finds folders.
inline constexpr int kAttrCartella = 16;
QString CercaFile(const QString& modello, int attributi = 0);
// 0 retry, 1 ignore, 2 give up, 3 not a file error (no message).
int ErroreFile(int codice, const QString& nomeFile);
// Open modes of ApriFile.
enum ModoFile { kModoOutput = 1, kModoInput = 2, kModoAppend = 3, kModoRandom = 4, kModoBinario = 5 };
// Opens the file under the number; returns the number, or 0 when not opened.
int ApriFile(const QString& percorso, int numero, int modo, int lunghezzaRecord = 0, bool chiedi = false);
// The first number not in use (as FreeFile).
int NumeroFileLibero();
// The file open under the number, or nullptr.
QFile* FileAperto(int numero);
void ChiudiFile(int numero);
void ScriviRigaTesto(const QString& testo);
QString CartellaDelPercorso(const QString& percorso);
// The folder that plays the Windows folder, ending with "/"; not upper-cased (Linux paths are
// case sensitive).
QString CartellaWindows();
QString LeggiUtenteWindows();
QString VersioneWindows();
QString VersioneDos();
