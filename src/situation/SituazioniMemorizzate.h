#pragma once
// Stored situations: a situation grid kept as it was shown, in a ";"-separated text file of the
// operator's work folder, shown again later without any computation. The client situation
// writes "SxC" files, the pension-fund screen "SfP" files; the viewer SitCliSt lists, shows and
// deletes both kinds through the routines here, so both writers and the reader share one
// format and one name check.
//
// File name: gDirLavoro + prefix (3) + client code "000000" + end date "yymmdd" + name (0 to 7
// characters, trimmed) + ".csv". Content, one record a line, each line ended by CR LF, every
// field followed by ";": line 1 the writing screen's caption; line 2 eight fields (code box,
// name box, start date, end date, last visit, marriage "0"/"1", chiusi "0"/"1", Netto/Lordo);
// line 3 the column count, the fixed-column count and each column's width in twips; then one
// line per grid row from row 0. A field that holds ";", a line break or begins with a double
// quote is written between double quotes with its quotes doubled, and read back the same way.

#include <QString>
#include <QStringList>
#include <QVector>

inline const QString kPrefissoSituazioneCliente = QStringLiteral("SxC");
inline const QString kPrefissoSituazioneFondi = QStringLiteral("SfP");
// The client code has six digits in the file name.
inline constexpr qint32 kMassimoClienteMemorizzabile = 999999;
inline const QString kMessaggioNomeSituazioneNonValido =
    QStringLiteral("NOME NON VALIDO: USARE LETTERE, CIFRE, SPAZIO, _ O -");
inline const QString kMessaggioClienteNonMemorizzabile =
    QStringLiteral("CODICE CLIENTE OLTRE 999999: SITUAZIONE NON MEMORIZZABILE");
inline const QString kMessaggioNessunaSituazione = QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA");
// The most characters of a stored situation's name.
inline constexpr int kLunghezzaNomeSituazione = 7;

// What one stored file holds.
struct SituazioneMemorizzata {
    QString titolo;
    QStringList intestazione;  // the eight fields of line 2
    int colonne = 0;
    int colonneFisse = 0;
    QVector<int> larghezze;     // twips, from column 0
    QVector<QStringList> righe; // from row 0 (the heading row)
};

// The typed name becomes part of a path: only letters, digits, blank, "_" and "-" (an empty
// name is allowed). Checked trimmed.
bool NomeSituazioneValido(const QString& nome);

// The file of a stored situation: gDirLavoro + prefix + "000000" code + "yymmdd" + trimmed name
// + ".csv". Empty for a client code outside 1..999999 or a name that fails the check.
QString FileSituazioneMemorizzata(const QString& prefisso, qint32 cliente, int dataFine, const QString& nome);

// One field as it is written (without its ";"): quoted when it holds ";", a line break, or
// begins with a double quote.
QString CampoSituazioneMemorizzata(const QString& testo);
// The text before the first ";" of the line, which keeps what follows it; a field written
// quoted is read back whole. A line without ";" gives an empty text and stays as it was.
QString PrendiCampo(QString& riga);

// The whole file text (CR LF line ends).
QString TestoSituazioneMemorizzata(const SituazioneMemorizzata& s);
// Writes the file (replacing one of that name) through a temporary copy; false with the
// system's reason.
bool ScriviSituazioneMemorizzata(const QString& percorso, const SituazioneMemorizzata& s, QString* motivo);

// Reads a file's text. Lines short of their fields leave the fields missing; the header lines
// that are not there leave the members empty. False when the file cannot be opened or read,
// with what was read before the failure left in *s.
bool LeggiSituazioneMemorizzata(const QString& percorso, SituazioneMemorizzata* s, QString* motivo = nullptr);
// The same from a text already read (split into records honouring quoted fields).
SituazioneMemorizzata SituazioneDaTesto(const QString& testo);

inline const QString kMessaggioSituazioneDanneggiata = QStringLiteral("SITUAZIONE MEMORIZZATA DANNEGGIATA");

// The grid the viewer shows of a stored situation, no larger than the file's lines: its
// columns are line 3's count when the widths or the widest row hold that many, the fixed
// columns within them, each row cut to them. integra is false (and the rest empty) when line 3
// asks for more columns than the lines hold, or for none while rows follow: the file is damaged.
struct GrigliaSituazioneMemorizzata {
    bool integra = false;
    int colonne = 0;
    int colonneFisse = 0;
    QVector<int> larghezze;      // at most colonne, twips
    QVector<QStringList> righe;  // from row 0, at most colonne cells each
};
GrigliaSituazioneMemorizzata GrigliaDaSituazioneMemorizzata(const SituazioneMemorizzata& s);

// One item of the viewer's list: its text ("dd/mm/yy - NAME") and the file it names.
struct VoceSituazioneMemorizzata {
    QString testo;
    QString file;
};
// The client's stored files of that prefix in the work folder, in the order the viewer lists
// them (names in descending order, so the latest end date comes first). A client code outside
// 1..999999 has none.
QVector<VoceSituazioneMemorizzata> ElencaSituazioniMemorizzate(const QString& prefisso, qint32 cliente);
