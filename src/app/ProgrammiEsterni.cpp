/*
 * Starts outside programs and opens the current client's workbook or card in them. Both openers
 * follow one path: stop when gCodCliente is not positive, read the program from the ini, build the
 * file name from the code, offer to create a missing file, then hand it to the starter. A failed
 * start is told to the user in one form of message, built from the command line. The process's
 * current folder is shared state that the openers change.
 */
#include "app/ProgrammiEsterni.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "platform/Messaggi.h"
#include "platform/Programmi.h"
#include "platform/Sistema.h"


namespace {

// 42 becomes "000042"; a code of more than six digits keeps them all, since rightJustified does
// not cut by default.
QString seiCifre(qint32 codice)
{
    return QString::number(codice).rightJustified(6, QLatin1Char('0'));
}

// Creates the file with one line of that text. It is written beside the target and renamed
// only when complete, so a write that fails leaves no empty file that would later be taken
// for the client's own; the failure is shown with the file and the reason.
bool creaFile(const QString& percorso, const QString& riga)
{
    QString motivo;
    if (ScriviFileIntero(percorso, (riga + QLatin1Char('\n')).toUtf8(), &motivo)) return true;
    MsgBox(QStringLiteral("ERRORE IN CREAZIONE DEL FILE\n") + percorso + QLatin1Char('\n') + motivo, MbPulsanti::Ok,
           MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
    return false;
}

// Asks whether to create the missing file; Yes creates it.
bool offriCreazione(const QString& percorso, const QString& domanda, const QString& argomento, const QString& riga)
{
    const MbRisposta r = MsgBox(domanda, MbPulsanti::YesNo, MbIcona::Domanda, TitoloMessaggio(argomento));
    // The answer also stays in the shared gRisposta, whichever button was pressed.
    gRisposta = int(r);
    if (r != MbRisposta::Yes) return false;
    return creaFile(percorso, riga);
}

void avvisaNonTrovato(const QString& programma, const QStringList& argomenti, const QString& dettaglio = QString())
{
    QString testo = RigaDiComando(programma, argomenti) + QStringLiteral("  NON TROVATO");
    if (!dettaglio.isEmpty()) testo += QLatin1Char('\n') + dettaglio;
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
}

} // namespace

bool EseguiProgramma(const QString& programma, const QStringList& argomenti, const QString& cartella)
{
    if (AvviaProgramma(programma, argomenti, cartella)) return true;
    avvisaNonTrovato(programma, argomenti);
    return false;
}

bool EseguiFoglioCalcolo(const QStringList& argomenti)
{
    constexpr int kSorveglianzaMs = 5000;
    const QString programma = LeggiIni(gIniProgramma, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel")).trimmed();
    if (programma.isEmpty()) {
        MsgBox(QStringLiteral("PROGRAMMA DEL FOGLIO DI CALCOLO NON IMPOSTATO: [APPLICATIVI] Excel"), MbPulsanti::Ok,
               MbIcona::Nessuna, TitoloMessaggio());
        return false;
    }
    // The callback holds its own copies of the program and arguments, because it can run after
    // this function has returned.
    if (AvviaProgrammaSorvegliato(programma, argomenti, QString(), kSorveglianzaMs,
                                  [programma, argomenti](const QString& testo) {
                                      avvisaNonTrovato(programma, argomenti, testo);
                                  }))
        return true;
    avvisaNonTrovato(programma, argomenti);
    return false;
}

QString NomeFoglioCliente(qint32 codice)
{
    return QStringLiteral("XK") + seiCifre(codice) + QStringLiteral(".xls");
}

TipoScheda TipoSchedaCliente(const QString& programma)
{
    const QString p = programma.toUpper();
    // EXCEL is looked for first, so a path holding both words, such as C:\WORD\EXCEL.EXE, gives
    // ".xls".
    if (p.contains(QLatin1String("EXCEL"))) return {QStringLiteral(".xls"), QStringLiteral("EXCEL")};
    if (p.contains(QLatin1String("WORD"))) return {QStringLiteral(".doc"), QStringLiteral("WORD")};
    return {QStringLiteral(".txt"), QStringLiteral("TESTO")};
}

QString NomeSchedaCliente(qint32 codice, const QString& programma)
{
    return QStringLiteral("SK") + seiCifre(codice) + TipoSchedaCliente(programma).estensione;
}

void ApriFoglioCliente(const QString& parola, bool cartellaFogli)
{
    if (gCodCliente <= 0) return;
    if (cartellaFogli) CambiaCartellaCorrente(gDirFogli);
    const QString excel = LeggiIni(gIniProgramma, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"));
    // Tested before the file is looked for, so no workbook is created when there is no program to
    // open it.
    if (excel.trimmed().isEmpty()) return;
    // Folder and name are joined as they stand, so gDirFogli has to end with a separator.
    const QString foglio = gDirFogli + NomeFoglioCliente(gCodCliente);
    if (!EsisteFile(foglio)) {
        const QString domanda = QStringLiteral("FOGLIO ") + parola + QStringLiteral(" INESISTENTE") +
                                QLatin1Char('\n') + QStringLiteral("LO VUOI CREARE?");
        // The empty text makes a new file that holds just a line feed.
        if (!offriCreazione(foglio, domanda, QStringLiteral(" -FOGLIO CLIENTE"), QString())) {
            // Reached after a No and after a failed write alike.
            CambiaCartellaCorrente(CartellaEseguibile());
            return;
        }
    }
    EseguiFoglioCalcolo({foglio});
}

void ApriSchedaCliente()
{
    gNumErrore = 0;
    if (gCodCliente <= 0) return;
    QString programma = LeggiIni(gIniProgramma, QStringLiteral("APPLICATIVI"), QStringLiteral("Schede"));
    if (programma.trimmed().isEmpty())
        programma = LeggiIni(gIniProgramma, QStringLiteral("APPLICATIVI"), QStringLiteral("Editor"));
    CambiaCartellaCorrente(gDirTesti);
    // The extension depends on the program, so changing the program in the ini can look for
    // another file: client 42 has SK000042.doc with WORD and SK000042.txt with a plain editor.
    const QString nome = NomeSchedaCliente(gCodCliente, programma);
    if (!EsisteFile(gDirTesti + nome)) {
        const QString domanda = QStringLiteral("SCHEDA ") + TipoSchedaCliente(programma).parola +
                                QStringLiteral(" INESISTENTE") + QLatin1Char('\n') + QStringLiteral("LA VUOI CREARE?");
        if (!offriCreazione(gDirTesti + nome, domanda, QStringLiteral(" -SCHEDA CLIENTE"), QStringLiteral(" "))) {
            CambiaCartellaCorrente(CartellaEseguibile());
            return;
        }
    }
    // The card's name is relative to the texts folder, where the program starts.
    EseguiProgramma(programma, {nome}, gDirTesti);
    CambiaCartellaCorrente(CartellaEseguibile());
    // Set whatever EseguiProgramma returned; the earlier exits leave the 0 set at the top.
    gNumErrore = 1;
}
