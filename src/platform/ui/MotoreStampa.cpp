/*
 * Print jobs and templates are two handle-based ways to the same output: each looks up its entry
 * in one shared state, loads the report's data, then passes it to a common routine that picks PDF,
 * printer or preview and paints the pages. Jobs need the engine opened first and collect table
 * locations, formula, destination and printer until they are started; templates need only their
 * file and, optionally, a database. Failures come back as a false or zero result, with the reason
 * kept for a later call. A PDF path, when set, overrides the destination for both, and dialogs go
 * through MostraModale so tests can drive them.
 */
#include "platform/ui/MotoreStampa.h"

#include "platform/Report.h"
#include "platform/ui/Modale.h"

#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <map>

namespace {

// Nessuna means that no output call was made; PEStartPrintJob then treats the job as Finestra.
enum class Destinazione { Nessuna, Finestra, Stampante };

struct Job {
    DefReport def;
    // One location per entry of def.tabelle, in the same order, so a table number indexes both
    // lists.
    QStringList posizioni;
    FormulaSelezione formula;
    // Kept apart from errore, which other failures overwrite: this one blocks printing until a
    // formula is accepted.
    QString erroreFormula; // not empty: the formula was refused, the job does not print
    QString errore;
    Destinazione destinazione = Destinazione::Nessuna;
    QString titolo;
    QString stampante;
    // 0 leaves the number of copies to the report definition.
    int copie = 0;
};

struct Modello {
    DefReport def;
    QString db; // from the connection text; empty: the locations of the file
};

struct Stato {
    bool aperto = false;
    // A map keeps its elements in place when others are added, so a Job pointer stays valid until
    // that job is erased.
    std::map<short, Job> job;
    short ultimoJob = 0;
    std::map<int, Modello> modelli;
    int ultimoModello = 0;
    QString erroreModelli;
    // A failed open has no job to hold its reason, so it is kept here and read with job 0.
    QString erroreApertura;
    QString pdf;
    std::function<QStringList()> elencoStampanti;
};

// Built at the first call and shared by every function here, so changing the PDF path or the
// printer list affects jobs and templates already open.
Stato& stato()
{
    static Stato s;
    return s;
}

// Null for an unknown or closed handle. Job 0 is never found, because handles start at 1.
Job* trovaJob(short job)
{
    auto it = stato().job.find(job);
    return it == stato().job.end() ? nullptr : &it->second;
}

// The match is exact and case-sensitive: "A3" gives A3, while "a3", an empty text or an unlisted
// size falls back to A4.
QPageSize::PageSizeId IdPagina(const QString& p)
{
    if (p == QLatin1String("A3")) return QPageSize::A3;
    if (p == QLatin1String("A5")) return QPageSize::A5;
    if (p == QLatin1String("LETTER")) return QPageSize::Letter;
    if (p == QLatin1String("LEGAL")) return QPageSize::Legal;
    return QPageSize::A4;
}

// Must run before DisegnaReport, which takes its drawing area from this layout. A portrait A4
// sheet of 210 x 297 mm leaves 186 x 273 mm inside the margins.
void ImpostaPagina(QPrinter& stampante, const DefReport& def)
{
    stampante.setPageSize(QPageSize(IdPagina(def.pagina)));
    stampante.setPageOrientation(def.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    stampante.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

// Produces the output of a print on its destination; false with the reason.
bool Produci(const DefReport& def, const DatiReport& dati, Destinazione dest, const QString& titolo,
             const QString& nomeStampante, int copie, QString& errore)
{
    // Tested before the destination, so with a PDF set neither the preview nor the printer branch
    // is reached, and no printer is needed.
    const QString pdf = stato().pdf;
    // The page shows the report's own title; the call's title names the window and the document.
    const QString intestazione = def.titolo.isEmpty() ? titolo : def.titolo;
    // With call title "X" and report title "Y" the window says X and the page says Y; when one is
    // empty the other serves for both.
    const QString finestra = titolo.isEmpty() ? def.titolo : titolo;
    if (!pdf.isEmpty()) {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setDocName(finestra);
        ImpostaPagina(p, def);
        DisegnaReport(p, def, dati, intestazione);
        if (!QFileInfo::exists(pdf)) {
            errore = QStringLiteral("FILE ") + pdf + QStringLiteral(" NON SCRITTO");
            return false;
        }
        return true;
    }
    if (dest == Destinazione::Stampante) {
        // The name is checked against the same list the rest of the program sees, so a list
        // installed by tests decides here too.
        if (nomeStampante.isEmpty() || !StampantiInstallate().contains(nomeStampante)) {
            errore = QStringLiteral("NESSUNA STAMPANTE INSTALLATA");
            return false;
        }
        QPrinter p(QPrinterInfo::printerInfo(nomeStampante), QPrinter::HighResolution);
        p.setDocName(finestra);
        ImpostaPagina(p, def);
        // A request for 3 copies prints 3; 0 or less takes def.copie.
        p.setCopyCount(copie > 0 ? copie : def.copie);
        if (!p.isValid()) {
            errore = QStringLiteral("STAMPANTE ") + nomeStampante + QStringLiteral(" NON DISPONIBILE");
            return false;
        }
        DisegnaReport(p, def, dati, intestazione);
        return true;
    }
    // The preview window, at the top left corner.
    QPrinter p(QPrinter::HighResolution);
    ImpostaPagina(p, def);
    // Declared after the printer it points to, so it is destroyed first.
    QPrintPreviewDialog anteprima(&p);
    anteprima.setObjectName(QStringLiteral("AnteprimaStampa"));
    anteprima.setWindowTitle(finestra);
    anteprima.move(0, 0);
    anteprima.resize(640, 480);
    // The dialog may ask for painting more than once, for instance after a change of page setup,
    // so each request repaints the whole report from data already loaded. Capturing by reference
    // works because this call does not return until the dialog is done.
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima,
                     [&](QPrinter* su) { DisegnaReport(*su, def, dati, intestazione); });
    MostraModale(&anteprima);
    // Closing the preview counts as success, whatever the user did in it.
    return true;
}

// Reads up to the first zero byte, or all 256 bytes when there is none, then drops trailing
// spaces: "C:\DATI   " gives "C:\DATI". A location of spaces alone becomes empty, which
// PESetNthTableLocation refuses.
QString DaPosizione(const PETableLocation& r)
{
    const int n = int(qstrnlen(r.Location, sizeof r.Location));
    QString s = QString::fromUtf8(r.Location, n);
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

} // namespace

bool PEOpenEngine()
{
    stato().aperto = true;
    return true;
}

// Drops every job, so their handles stop working at once. Templates are held separately and stay
// open until rp_close.
void PECloseEngine()
{
    stato().job.clear();
    stato().aperto = false;
}

bool PEEngineAperto()
{
    return stato().aperto;
}

short PEOpenPrintJob(const QString& percorso)
{
    if (!stato().aperto) {
        stato().erroreApertura = QStringLiteral("MOTORE DI STAMPA NON APERTO");
        return 0;
    }
    Job j;
    if (!LeggiReport(percorso, j.def, &stato().erroreApertura)) return 0;
    // The locations start as those written in the report; PESetNthTableLocation replaces them one
    // by one without touching def.
    for (const TabellaReport& t : std::as_const(j.def.tabelle)) j.posizioni << t.posizione;
    short h = stato().ultimoJob;
    do {
        // Handles run from 1 to 32000 and then start again, skipping those still open: after 32000
        // comes 1, or 2 if job 1 is still open. The counter survives PECloseEngine, so a handle
        // just closed is not given out again straight away.
        h = short(h >= 32000 ? 1 : h + 1);
    } while (stato().job.count(h));
    stato().ultimoJob = h;
    stato().job.emplace(h, std::move(j));
    return h;
}

// -1 marks an unknown job, which keeps it distinct from 0, a report without tables.
short PEGetNTables(short job)
{
    Job* j = trovaJob(job);
    return j ? short(j->def.tabelle.size()) : short(-1);
}

// Tables count from 0. The caller must leave StructSize at 258, the 2 bytes of the short plus the
// 256 of the text, or the call is refused.
bool PEGetNthTableLocation(short job, short tabella, PETableLocation& posizione)
{
    Job* j = trovaJob(job);
    if (!j || tabella < 0 || tabella >= j->posizioni.size() || posizione.StructSize != PE_SIZEOF_TABLE_LOCATION)
        return false;
    // At most 255 bytes are copied, so the zero fill below always leaves a terminator and no
    // remains of a longer earlier text.
    QByteArray b = j->posizioni.at(tabella).toUtf8().left(255);
    std::fill(std::begin(posizione.Location), std::end(posizione.Location), '\0');
    std::copy(b.cbegin(), b.cend(), posizione.Location);
    return true;
}

// Takes effect at the next PEStartPrintJob. On refusal the previous location stays.
bool PESetNthTableLocation(short job, short tabella, const PETableLocation& posizione)
{
    Job* j = trovaJob(job);
    if (!j || tabella < 0 || tabella >= j->posizioni.size() || posizione.StructSize != PE_SIZEOF_TABLE_LOCATION)
        return false;
    const QString p = DaPosizione(posizione);
    if (p.isEmpty()) return false;
    j->posizioni[tabella] = p;
    return true;
}

// A refused formula blocks every start of the job until a later call here is accepted, so a report
// never prints with a selection other than the one asked for.
bool PESetSelectionFormula(short job, const QString& formula)
{
    Job* j = trovaJob(job);
    if (!j) return false;
    QString errore;
    if (!j->formula.analizza(formula, &errore)) {
        j->erroreFormula = errore;
        j->errore = errore;
        return false;
    }
    j->erroreFormula.clear();
    return true;
}

// Position, size, style and parent are accepted but not used: Produci sets the window's geometry
// itself. The last output call made before the start decides the destination.
bool PEOutputToWindow(short job, const QString& titolo, int, int, int, int, quint32, QWidget*)
{
    Job* j = trovaJob(job);
    if (!j) return false;
    j->destinazione = Destinazione::Finestra;
    j->titolo = titolo;
    return true;
}

// Only the device name is used. It may come before or after PEOutputToPrinter, which fills in the
// default printer only when no name is set.
bool PESelectPrinter(short job, const QString&, const QString& dispositivo, const QString&, void*)
{
    Job* j = trovaJob(job);
    if (!j) return false;
    j->stampante = dispositivo;
    return true;
}

bool PEOutputToPrinter(short job, short copie)
{
    Job* j = trovaJob(job);
    if (!j) return false;
    j->destinazione = Destinazione::Stampante;
    j->copie = copie;
    if (j->stampante.isEmpty()) j->stampante = StampantePredefinita();
    return true;
}

// Loads the data afresh at each start, so a job can be run again after its locations or formula
// change. The job must stay open until this returns, because its entry is still used after the
// preview closes.
bool PEStartPrintJob(short job, bool)
{
    Job* j = trovaJob(job);
    if (!j) return false;
    if (!j->erroreFormula.isEmpty()) {
        j->errore = j->erroreFormula;
        return false;
    }
    DatiReport dati;
    QString errore;
    // Jobs pass their list of locations and no database; templates do the reverse in
    // StampaModello.
    if (!CaricaDatiReport(j->def, j->posizioni, QString(), j->formula, dati, &errore)) {
        j->errore = errore;
        return false;
    }
    // Without a destination call the old engine showed its window.
    const Destinazione d = j->destinazione == Destinazione::Nessuna ? Destinazione::Finestra : j->destinazione;
    if (!Produci(j->def, dati, d, j->titolo, j->stampante, j->copie, errore)) {
        j->errore = errore;
        return false;
    }
    j->errore.clear();
    return true;
}

bool PEClosePrintJob(short job)
{
    return stato().job.erase(job) > 0;
}

// An unknown job gives an empty text, the same as a job without errors, so an empty answer does
// not prove that the handle is valid.
QString PEGetErrorText(short job)
{
    if (job == 0) return stato().erroreApertura;
    Job* j = trovaJob(job);
    return j ? j->errore : QString();
}

// --- templates ---

int rp_open(const QString& percorso)
{
    Modello m;
    QString errore;
    if (!LeggiReport(percorso, m.def, &errore)) {
        stato().erroreModelli = errore;
        return 0;
    }
    // Template handles only count up, so a closed one is not reused. Unlike jobs, templates do not
    // need the engine open.
    const int h = ++stato().ultimoModello;
    stato().modelli.emplace(h, std::move(m));
    return h;
}

// Points the template at another database. The connection named must be the one in the template,
// ignoring case; any failure leaves the earlier database in place.
int rp_setadoconnectionstring(int handle, const QString& connessione, const QString& testo)
{
    auto it = stato().modelli.find(handle);
    if (it == stato().modelli.end()) {
        stato().erroreModelli = QStringLiteral("Modello non aperto");
        return 0;
    }
    if (it->second.def.connessione.compare(connessione, Qt::CaseInsensitive) != 0) {
        stato().erroreModelli = QStringLiteral("Connessione ") + connessione + QStringLiteral(" non presente nel modello");
        return 0;
    }
    // The key must open the text or follow a semicolon, and its value ends at the next one:
    // "Mode=Read;Data Source= C:\a.mdb ;X=1" yields "C:\a.mdb" once trimmed.
    static const QRegularExpression fonte(QStringLiteral(R"((?:^|;)\s*Data Source\s*=\s*([^;]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = fonte.match(testo);
    if (!m.hasMatch() || m.captured(1).trimmed().isEmpty()) {
        stato().erroreModelli = QStringLiteral("Connessione senza Data Source");
        return 0;
    }
    it->second.db = m.captured(1).trimmed();
    return 1;
}

namespace {
// Shared by preview and print. All failures, a cancelled dialog included, return 0 with the reason
// in erroreModelli, which success does not clear: read it only after a 0.
int StampaModello(int handle, const QString& titolo, Destinazione dest, bool dialogo)
{
    auto it = stato().modelli.find(handle);
    if (it == stato().modelli.end()) {
        stato().erroreModelli = QStringLiteral("Modello non aperto");
        return 0;
    }
    const Modello& m = it->second;
    QString nome;
    if (dest == Destinazione::Stampante) {
        // Checked before the dialog, so the user is not asked to choose when nothing can be
        // printed. A PDF destination passes even without printers.
        if (!StampaPossibile()) {
            stato().erroreModelli = QStringLiteral("NESSUNA STAMPANTE INSTALLATA");
            return 0;
        }
        nome = StampantePredefinita();
        if (dialogo) {
            QPrinter p(QPrinter::HighResolution);
            if (!nome.isEmpty()) p.setPrinterName(nome);
            if (!MostraDialogoStampante(p)) {
                stato().erroreModelli = kStampaAnnullata;
                return 0;
            }
            if (!p.printerName().isEmpty()) nome = p.printerName();
        }
    }
    DatiReport dati;
    QString errore;
    // Produci runs only if the data loaded, so errore holds the reason of whichever step failed.
    if (!CaricaDatiReport(m.def, {}, m.db, FormulaSelezione{}, dati, &errore) ||
        !Produci(m.def, dati, dest, titolo, nome, 0, errore)) {
        stato().erroreModelli = errore;
        return 0;
    }
    return 1;
}
} // namespace

int rp_preview(int handle, const QString& titolo)
{
    return StampaModello(handle, titolo, Destinazione::Finestra, false);
}

int rp_print(int handle, const QString& titolo, bool, bool dialogoStampante)
{
    return StampaModello(handle, titolo, Destinazione::Stampante, dialogoStampante);
}

QString rp_lasterror()
{
    return stato().erroreModelli;
}

int rp_close(int handle)
{
    return stato().modelli.erase(handle) > 0 ? 1 : 0;
}

// --- our own ---

void ImpostaUscitaPdf(const QString& file)
{
    stato().pdf = file;
}

QString UscitaPdf()
{
    return stato().pdf;
}

QStringList StampantiInstallate()
{
    if (stato().elencoStampanti) return stato().elencoStampanti();
    return QPrinterInfo::availablePrinterNames();
}

// An installed list has no default of its own, so its first entry is taken. The system's list is
// used the same way when no default is set; with no printers the result is empty.
QString StampantePredefinita()
{
    const QStringList tutte = StampantiInstallate();
    if (stato().elencoStampanti) return tutte.value(0);
    const QString p = QPrinterInfo::defaultPrinterName();
    return p.isEmpty() ? tutte.value(0) : p;
}

void ImpostaElencoStampanti(std::function<QStringList()> elenco)
{
    stato().elencoStampanti = std::move(elenco);
}

bool StampaPossibile()
{
    return !stato().pdf.isEmpty() || !StampantiInstallate().isEmpty();
}

// On acceptance the dialog writes the user's choices into the printer passed, which the caller
// then reads.
bool MostraDialogoStampante(QPrinter& stampante, QWidget* padre)
{
    QPrintDialog dialogo(&stampante, padre);
    dialogo.setObjectName(QStringLiteral("DialogoStampante"));
    return MostraModale(&dialogo) == QDialog::Accepted;
}

void DisegnaReport(QPrinter& stampante, const DefReport& def, const DatiReport& dati, const QString& titolo)
{
    QPainter pt;
    if (!pt.begin(&stampante)) return;
    // Only the size is taken, because painting starts from 0,0 at the corner inside the margins.
    const QRect area(QPoint(0, 0), stampante.pageLayout().paintRectPixels(stampante.resolution()).size());
    QFont normale(QStringLiteral("DejaVu Sans"), 9);
    QFont grassetto = normale;
    grassetto.setBold(true);
    QFont grande = grassetto;
    grande.setPointSize(13);
    // Measured on the printer, so heights are in its own pixels and follow its resolution. A font
    // height of 100 gives rows of 120.
    const int riga = QFontMetrics(normale, &stampante).height() * 6 / 5;
    const int rigaTitolo = QFontMetrics(grande, &stampante).height() * 3 / 2;
    const int spazio = riga / 2;
    const QString oggi = QLocale().toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy"));

    double somma = 0;
    for (const CampoReport& c : def.colonne) somma += c.larghezza;
    QList<QPair<int, int>> colonne; // x, width
    int x = 0;
    for (const CampoReport& c : def.colonne) {
        // Widths are shares of the page: 1, 1, 1 over 1000 pixels give 333 each, at 0, 333 and
        // 666. Rounding down keeps the last column inside the right edge.
        const int w = int(area.width() * c.larghezza / somma);
        colonne << qMakePair(x, w);
        x += w;
    }
    auto allinea = [](QChar a) {
        return (a == QLatin1Char('D') ? Qt::AlignRight : a == QLatin1Char('C') ? Qt::AlignHCenter : Qt::AlignLeft) |
               Qt::AlignVCenter;
    };
    // Text too long for its box is cut with an ellipsis, so each value stays on one row and the
    // row heights counted for paging hold.
    auto testo = [&](const QRect& r, Qt::Alignment a, const QString& s, const QFont& f) {
        pt.setFont(f);
        const QString t = QFontMetrics(f, &stampante).elidedText(s, Qt::ElideRight, r.width());
        pt.drawText(r, int(a) | Qt::TextSingleLine, t);
    };

    // Two passes: the first counts the pages for "Pagina n di N".
    int pagine = 1;
    for (int passo = 0; passo < 2; ++passo) {
        // Every change of y and pagina must happen in both passes, with only the drawing and
        // newPage under this flag; otherwise the page total would not match the pages drawn.
        const bool disegna = passo == 1;
        int pagina = 1;
        int y = 0;
        // Lowest point for rows. With height 1000, riga 20 and spazio 10 it is 970, which leaves
        // room for the page number.
        const int fondo = area.height() - (def.numeriPagina ? riga + spazio : 0);
        auto intestazionePagina = [&] {
            y = 0;
            if (disegna) {
                testo(QRect(0, y, area.width() * 3 / 4, rigaTitolo), Qt::AlignLeft | Qt::AlignVCenter, titolo, grande);
                if (def.data) testo(QRect(0, y, area.width(), rigaTitolo), Qt::AlignRight | Qt::AlignVCenter, oggi, normale);
            }
            y += rigaTitolo;
            for (int i = 0; i < def.testa.size(); ++i) {
                const CampoReport& c = def.testa.at(i);
                const QString v = TestoValore(dati.testa.value(i), c.decimali);
                if (disegna) {
                    // A field without a label gives its value the full width.
                    const int wl = c.etichetta.isEmpty() ? 0 : area.width() / 4;
                    if (wl) testo(QRect(0, y, wl, riga), Qt::AlignLeft | Qt::AlignVCenter, c.etichetta, grassetto);
                    testo(QRect(wl, y, area.width() - wl, riga), Qt::AlignLeft | Qt::AlignVCenter, v, normale);
                }
                y += riga;
            }
            y += spazio;
            if (!def.colonne.isEmpty()) {
                if (disegna) {
                    for (int i = 0; i < def.colonne.size(); ++i)
                        testo(QRect(colonne.at(i).first + 4, y, colonne.at(i).second - 8, riga),
                              allinea(def.colonne.at(i).allineamento),
                              i < dati.titoliColonne.size() ? dati.titoliColonne.at(i) : def.colonne.at(i).etichetta,
                              grassetto);
                    pt.drawLine(0, y + riga, area.width(), y + riga);
                }
                y += riga + spazio / 2;
            }
        };
        auto chiudiPagina = [&] {
            if (disegna && def.numeriPagina)
                testo(QRect(0, area.height() - riga, area.width(), riga), Qt::AlignHCenter | Qt::AlignVCenter,
                      QStringLiteral("Pagina %1 di %2").arg(pagina).arg(pagine), normale);
        };
        // The order matters: the number goes on the page being left, before newPage and the
        // increment, and the heading then resets y for the new page.
        auto nuovaPagina = [&] {
            chiudiPagina();
            if (disegna) stampante.newPage();
            ++pagina;
            intestazionePagina();
        };
        // Called before the rows, so a report with no data still produces one page with its
        // titles.
        intestazionePagina();
        for (const QVariantList& r : dati.corpo) {
            if (y + riga > fondo) nuovaPagina();
            if (disegna)
                for (int i = 0; i < def.colonne.size(); ++i)
                    testo(QRect(colonne.at(i).first + 4, y, colonne.at(i).second - 8, riga),
                          allinea(def.colonne.at(i).allineamento),
                          TestoValore(r.value(i), def.colonne.at(i).decimali), normale);
            y += riga;
        }
        if (!def.piede.isEmpty()) {
            const int alto = spazio + riga * int(def.piede.size());
            // The footer is kept whole: with riga 20, spazio 10 and three fields it needs 70, so
            // with fondo 970 it moves to a new page once y passes 900.
            if (y + alto > fondo) nuovaPagina();
            if (disegna) pt.drawLine(0, y + spazio / 2, area.width(), y + spazio / 2);
            y += spazio;
            for (int i = 0; i < def.piede.size(); ++i) {
                const CampoReport& c = def.piede.at(i);
                if (disegna) {
                    testo(QRect(area.width() / 2, y, area.width() / 4, riga), Qt::AlignLeft | Qt::AlignVCenter,
                          c.etichetta, grassetto);
                    testo(QRect(area.width() * 3 / 4, y, area.width() / 4 - 4, riga), Qt::AlignRight | Qt::AlignVCenter,
                          TestoValore(dati.piede.value(i), c.decimali), normale);
                }
                y += riga;
            }
        }
        chiudiPagina();
        // The first pass leaves the total here for the second: if it ended on page 3, the pages
        // read "Pagina 1 di 3" and so on.
        pagine = pagina;
    }
    pt.end();
}
