/*
 * Stampa() builds a temporary form and carica() does the whole print before it returns. carica()
 * cleans the report name, stops if a printer is needed and there is none, tries the template when
 * the ini file asks for it, and otherwise runs the print engine. The request comes in through
 * globals, and on every way out gFormulaSelezione is emptied and gNumErrore set to 0, so that
 * nothing of this print reaches the next.
 */
#include "app/ui/Gstampe.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Stampe.h"
#include "app/ui/StampaReport.h"
#include "platform/Messaggi.h"
#include "platform/Profilo.h"

#include <QApplication>
#include <QFileInfo>

namespace {
void Avvisa(const QString& testo)
{
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

// Qt stacks override cursors, so each set needs its restore; the destructor gives it on every
// return of carica().
struct Clessidra {
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
};
} // namespace

Gstampe::Gstampe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Gstampe"));
    setWindowTitle(QStringLiteral("Gestione delle stampe"));
}

void Gstampe::Stampa()
{
    Gstampe g;
    g.carica();
}

void Gstampe::carica()
{
    Clessidra clessidra;
    m_erroreModello.clear();
    if (gFileReport.toUpper().contains(QLatin1String(".RPT"))) {
        const QString t = gFileReport.trimmed();
        // The bare name goes back into the global because each path adds its own extension: "
        // Elenco.rpt " becomes "Elenco", then "Elenco.rep" or "Elenco.rpt".
        gFileReport = t.left(t.size() - 4);
    }
    // Only the first letter counts, in either case. P and D go to a printer; anything else, blank
    // included, is a preview and skips the printer check.
    const QString tipo = gTipoStampa.trimmed().left(1).toUpper();
    if ((tipo == QLatin1String("P") || tipo == QLatin1String("D")) && !StampaPossibile()) {
        // One message for the print, not one per path tried.
        Avvisa(QStringLiteral("NESSUNA STAMPANTE INSTALLATA: IMPOSSIBILE STAMPARE"));
        gFormulaSelezione.clear();
        gNumErrore = 0;
        return;
    }
    bool ok = false;
    const int gesStampe = GetPrivateProfileString(QStringLiteral("PARAMETRI"), QStringLiteral("GesStampe"), QString(),
                                                  gIniProgramma)
                              .trimmed()
                              .toInt(&ok);
    if (ok && gesStampe == 1) {
        if (StampaConReportManager()) {
            gFormulaSelezione.clear();
            gNumErrore = 0;
            return;
        }
        // Empty when there was simply no template file: the engine then takes over without a
        // message. After a real failure the user reads the reason first, and the engine still
        // runs.
        if (!m_erroreModello.isEmpty()) Avvisa(m_erroreModello);
    }
    StampaConMotore();
    gNumErrore = 0;
}

bool Gstampe::StampaConReportManager()
{
    bool trovato = false;
    const QString modello = CercaFileReport(gFileReport + QStringLiteral(".rep"), &trovato);
    if (!trovato) return false;
    const int h = rp_open(modello);
    if (h == 0) {
        m_erroreModello = rp_lasterror();
        return false;
    }
    const QString db = PlPathDB.trimmed().isEmpty() ? gNomeDbLavoro : PlPathDB;
    int esito = rp_setadoconnectionstring(h, QStringLiteral("KORVAN"),
                                          QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + db +
                                              QStringLiteral(";Persist Security Info=False"));
    if (esito) {
        const QString tipo = gTipoStampa.trimmed().left(1).toUpper();
        if (tipo == QLatin1String("P")) esito = rp_print(h, gFileReport, false, true);
        else if (tipo == QLatin1String("D")) esito = rp_print(h, gFileReport, false, false);
        else esito = rp_preview(h, gFileReport);
    }
    // Read before rp_close, while the text still belongs to the call that failed.
    const QString errore = esito ? QString() : rp_lasterror();
    rp_close(h);
    // Cancel in the printer dialog: the user chose not to print, by either path.
    if (!esito && errore == kStampaAnnullata) return true;
    m_erroreModello = errore;
    return esito != 0;
}

void Gstampe::StampaConMotore()
{
    StampaReport job;
    job.stTipoStampa = gTipoStampa;
    job.stNomeModuloStampa = gFileReport + QStringLiteral(".rpt");
    job.stStringaSQL = gFormulaSelezione;
    // The job borrows a pointer to this form's m_dialogo, which outlives the local job.
    job.stObjStampante = CommonDialogS;
    job.lancioStampa();
    gFormulaSelezione.clear();
}
