#pragma once
// Our print engine behind the calls the program makes to the old one (PE...) and to the
// template library (rp_...). A job reads a report file (platform/Report.h), its tables from the
// locations it is given, and paints it with QPainter in a preview window, on a printer, or on
// a PDF file when one is set as destination.

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;
struct DefReport;
struct DatiReport;

// Size of the table-location record, as the old engine declared it.
constexpr short PE_SIZEOF_TABLE_LOCATION = 258;

struct PETableLocation {
    short StructSize = PE_SIZEOF_TABLE_LOCATION;
    char Location[256] = {};
};

// The engine: opened once at start-up, closed at exit. Jobs open only while it is open.
bool PEOpenEngine();
void PECloseEngine();
bool PEEngineAperto();

// A job on a report file: a handle above 0, or 0 when the file cannot be read.
short PEOpenPrintJob(const QString& percorso);
short PEGetNTables(short job);
bool PEGetNthTableLocation(short job, short tabella, PETableLocation& posizione);
bool PESetNthTableLocation(short job, short tabella, const PETableLocation& posizione);
// False for a formula the engine does not handle; the job then refuses to print.
bool PESetSelectionFormula(short job, const QString& formula);
bool PEOutputToWindow(short job, const QString& titolo, int left, int top, int width, int height, quint32 stile,
                      QWidget* padre);
bool PESelectPrinter(short job, const QString& driver, const QString& dispositivo, const QString& porta,
                     void* modoDispositivo = nullptr);
// copie 0 prints the report's own number of copies.
bool PEOutputToPrinter(short job, short copie);
// Reads the data and produces the output; returns when it is done.
bool PEStartPrintJob(short job, bool attendi);
bool PEClosePrintJob(short job);
// The text of the job's last error (empty when none); job 0: why the last PEOpenPrintJob failed.
QString PEGetErrorText(short job);

// Templates: a handle above 0, or 0 (see rp_lasterror).
int rp_open(const QString& percorso);
int rp_setadoconnectionstring(int handle, const QString& connessione, const QString& testo);
int rp_preview(int handle, const QString& titolo);
int rp_print(int handle, const QString& titolo, bool progresso, bool dialogoStampante);
QString rp_lasterror();
// rp_lasterror after the user cancelled the printer dialog of rp_print.
inline const QString kStampaAnnullata = QStringLiteral("Stampa annullata");
int rp_close(int handle);

// --- our own ---

// With a file set, every output (preview, printer, default printer) goes to that PDF file.
void ImpostaUscitaPdf(const QString& file);
QString UscitaPdf();

// The printers installed (tests install their own list).
QStringList StampantiInstallate();
QString StampantePredefinita();
void ImpostaElencoStampanti(std::function<QStringList()> elenco);
// True when output can be produced on paper (a printer, or the PDF destination).
bool StampaPossibile();

// Shows the printer dialog on the printer (through MostraModale); false on Cancel.
bool MostraDialogoStampante(QPrinter& stampante, QWidget* padre = nullptr);

// The printer common-dialog control handed to a print job.
class DialogoStampante {
public:
    virtual ~DialogoStampante() = default;
    // False when the user cancelled.
    virtual bool mostra(QPrinter& stampante) { return MostraDialogoStampante(stampante); }
};

// Paints the report on the printer (already set to its destination).
void DisegnaReport(QPrinter& stampante, const DefReport& def, const DatiReport& dati, const QString& titolo);
