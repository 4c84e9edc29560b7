/*
 * Takes one report from its file name to a started print job. ApriMotoreStampa opens the engine;
 * lancioStampa then finds the report, opens a job, redirects its tables, applies the selection,
 * chooses the output and starts it. Once a job is open, each way out of lancioStampa closes it.
 * gEsitoStampa is shared with the rest of the program and holds the result of the latest step that
 * stored one.
 */
#include "app/ui/StampaReport.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "platform/Messaggi.h"
#include "platform/ui/MotoreStampa.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cstring>

namespace {
void Avvisa(const QString& testo)
{
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

// The location text as the engine's record holds it: the path, blanks up to 255, a NUL.
void ScriviPosizione(PETableLocation& r, const QString& percorso)
{
    // The limit counts UTF-8 bytes: a 20-byte path gets 235 blanks, an empty one 255, and index
    // 255 is left for the NUL.
    QByteArray b = percorso.toUtf8().left(255);
    b.append(QByteArray(255 - b.size(), ' '));
    std::memcpy(r.Location, b.constData(), 255);
    r.Location[255] = '\0';
}
} // namespace

bool ApriMotoreStampa()
{
    const bool aperto = PEOpenEngine();
    gEsitoStampa = aperto ? 1 : 0;
    if (!aperto)
        MsgBox(QStringLiteral("ERRORE NELLA GESTIONE STAMPE"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
    return aperto;
}

void StampaReport::setStCopie(const QString& copie)
{
    // The numeric value of the text; 0 (or no number) gives one copy.
    bool ok = false;
    const int n = copie.trimmed().toInt(&ok);
    // The cap keeps the value within a quint8: "300" gives 255, while "-2" and "abc" give 1.
    m_copie = quint8(ok && n > 0 ? qMin(n, 255) : 1);
}

void StampaReport::lancioStampa()
{
    bool trovato = false;
    const QString percorso = CercaFileReport(stNomeModuloStampa, &trovato);
    if (!trovato) {
        Avvisa(QStringLiteral("GESTORE REPORT ") + percorso + QStringLiteral(" INESISTENTE"));
        return;
    }
    const QString tipo = stTipoStampa.trimmed().left(1).toUpper();
    const bool suCarta = tipo == QLatin1String("P") || tipo == QLatin1String("D");
    // Tested before the job is opened, so this return has nothing to close.
    if (suCarta && !StampaPossibile()) {
        Avvisa(QStringLiteral("NESSUNA STAMPANTE INSTALLATA: IMPOSSIBILE STAMPARE"));
        return;
    }
    gJobStampa = PEOpenPrintJob(percorso);
    gEsitoStampa = gJobStampa;
    if (gJobStampa == 0) {
        Avvisa(QStringLiteral("GESTORE REPORT ") + percorso + QStringLiteral(" NON UTILIZZABILE\n") + PEGetErrorText(0));
        return;
    }
    const short job = gJobStampa;
    const short tabelle = PEGetNTables(job);
    for (short i = 0; i < tabelle; ++i) {
        PETableLocation r;
        // Gives the record defined, terminated text before the engine fills it, so the reading
        // below works even if the call leaves it untouched.
        ScriviPosizione(r, QString());
        gEsitoStampa = PEGetNthTableLocation(job, i, r);
        QString posizione = QString::fromUtf8(r.Location, int(qstrnlen(r.Location, sizeof r.Location)));
        bool cambiata = false;
        // A table of one of the operator's databases reads the current copy of it.
        for (const auto& [nome, attuale] : {std::pair{gFileDbLavoro, gNomeDbLavoro}, std::pair{gFileDbOperativo, gNomeDbOperativo},
                                            std::pair{gFileDbVisite, gNomeDbVisite}}) {
            // One match replaces the whole location, folder included. The loop goes on, so the
            // names that follow are compared with the new path.
            if (posizione.contains(nome, Qt::CaseInsensitive)) {
                posizione = attuale;
                cambiata = true;
            }
        }
        if (cambiata) ScriviPosizione(r, posizione);
        // Done for each table; one that matched no database gets back the location just read.
        gEsitoStampa = PESetNthTableLocation(job, i, r);
    }
    if (!stStringaSQL.isEmpty() && !PESetSelectionFormula(job, stStringaSQL)) {
        // Printing every row in place of the selection asked would be a wrong print.
        Avvisa(PEGetErrorText(job));
        PEClosePrintJob(job);
        return;
    }
    if (tipo == QLatin1String("V")) {
        gEsitoStampa = PEOutputToWindow(job, stIntestazioneVideo, 0, 0, 640, 480, 0, nullptr);
    } else if (suCarta) {
        QString nome = StampantePredefinita();
        if (tipo == QLatin1String("P")) {
            QPrinter p(QPrinter::HighResolution);
            if (!nome.isEmpty()) p.setPrinterName(nome);
            DialogoStampante predefinito;
            // A dialog supplied by the caller is used but not deleted here; otherwise the local
            // one serves.
            DialogoStampante* d = stObjStampante ? stObjStampante : &predefinito;
            if (!d->mostra(p)) {
                PEClosePrintJob(job);
                return;
            }
            // The job goes to the printer chosen in the dialog.
            if (!p.printerName().isEmpty()) nome = p.printerName();
        }
        const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
        gStampanteNome = nome;
        gStampanteDriver = info.isNull() ? QString() : info.makeAndModel();
        gStampantePorta = QString();
        gEsitoStampa = PESelectPrinter(job, gStampanteDriver, gStampanteNome, gStampantePorta);
        gEsitoStampa = PEOutputToPrinter(job, short(m_copie));
    }
    gEsitoStampa = PEStartPrintJob(job, true);
    // The error text belongs to the job, so it is read before the job is closed.
    if (!gEsitoStampa) Avvisa(QStringLiteral("ERRORE DI STAMPA\n") + PEGetErrorText(job));
    PEClosePrintJob(job);
}
