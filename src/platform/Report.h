#pragma once
// Report files of our own print engine: a small readable text format (docs/report-format.md)
// that lays out a header, a body with columns and totals, read from tables whose locations
// (database files) the report keeps. This part reads the file, loads the rows and applies a
// selection formula; painting is in platform/ui/MotoreStampa.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The format of a value that is a day number (with the time of day as its fraction).
inline constexpr int kFormatoDataReport = -2;

// One printed value: a label and the table field it comes from.
struct CampoReport {
    QString etichetta;
    QString tabella;       // empty for body columns: the body table
    QString campo;
    double larghezza = 10; // body columns: relative width
    QChar allineamento = QLatin1Char('S'); // S left, D right, C centre
    int decimali = -1;     // numbers: decimals shown; -1 prints the value as it is; kFormatoDataReport a date
};

struct TabellaReport {
    QString nome;
    QString posizione; // the database file the table lives in
};

struct DefReport {
    QString file;
    QString titolo;
    QString pagina = QStringLiteral("A4"); // A4, A3, A5, Letter, Legal
    bool orizzontale = false;
    int copie = 1;
    bool numeriPagina = true;
    bool data = true;
    QString connessione; // templates: the name of the database connection
    QList<TabellaReport> tabelle;
    QList<CampoReport> testa;
    QString tabellaCorpo;
    QStringList ordine; // body order: field names, each optionally followed by " DESC"
    QList<CampoReport> colonne;
    QList<CampoReport> piede;

    int indiceTabella(const QString& nome) const;
};

// Reads a report text; false with the line and reason in errore when it is not valid.
bool AnalizzaReport(const QString& testo, DefReport& def, QString* errore);
// Reads a report file (UTF-8, else Windows-1252).
bool LeggiReport(const QString& file, DefReport& def, QString* errore);

// A record selection formula: comparisons of a field ({Tabella.Campo}, optionally a character
// range [n] or [a to b]) with a literal, joined by "and"/"or". An empty text selects every row.
class FormulaSelezione {
public:
    // False (with the reason) for a formula this engine does not handle.
    bool analizza(const QString& testo, QString* errore);
    bool vuota() const { return m_alternative.isEmpty(); }
    // The fields the formula reads, as "Tabella.Campo".
    QStringList campi() const;
    // valori: the value of each field of campi(), in that order.
    bool accetta(const QVariantList& valori) const;

private:
    struct Confronto {
        int campo = 0;   // index into m_campi
        int da = 0, a = 0; // 1-based character range; 0 = the whole text
        QString op;
        QVariant letterale;
    };
    QStringList m_campi;
    QList<QList<Confronto>> m_alternative; // or of ands
};

// The rows of one print.
struct DatiReport {
    QVariantList testa;          // one value per header field
    QStringList titoliColonne;   // one per body column: its heading, read from the header table
                                 // when the report names a field there ("{PrtTesta.TCampo5}")
    QList<QVariantList> corpo;   // one list per body row, one value per column
    QVariantList piede;          // one value per footer field
};

// Where each table is read: posizioni[i] is the location of def.tabelle[i]. With
// dbForzato not empty every table is read from that file (templates on their connection).
bool CaricaDatiReport(const DefReport& def, const QStringList& posizioni, const QString& dbForzato,
                      const FormulaSelezione& formula, DatiReport& dati, QString* errore);

// The field of the header table that a body column's heading names ("{Table.Field}"), or an
// empty field for a plain heading.
CampoReport CampoTitoloColonna(const CampoReport& colonna);
// The text of a value as a report prints it.
QString TestoValore(const QVariant& v, int decimali);
