#include "app/ModuliOpzionali.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/Programmi.h"
#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
const QString kHandle = QStringLiteral("HANDLE");
const QString kDitta = QStringLiteral("DITTA");
} // namespace

void ModuliOpzionali::setNomeProceduraChiamata(const QString& testo)
{
    const int k = int(testo.indexOf(QLatin1Char('|')));
    m_nome = k < 0 ? testo : testo.left(k);
    m_parametri = k < 0 ? QString() : testo.mid(k + 1);
}

void ModuliOpzionali::setCodiceDitta(const QString&)
{
    m_dittaChiamante = gOperatore;
}

void ModuliOpzionali::leggiCodiceSocieta()
{
    m_dittaChiamante = LeggiIni(gIniProgramma, m_nome, kDitta);
}

void ModuliOpzionali::scriviCodiceSocieta()
{
    ScriviIni(gIniProgramma, m_nome, kDitta, m_dittaChiamante);
}

void ModuliOpzionali::pulisciHandle()
{
    ScriviIni(gIniProgramma, m_nome, kHandle, QString());
}

void ModuliOpzionali::scriviHandle()
{
    ScriviIni(gIniProgramma, m_nome, kHandle, QString::number(QCoreApplication::applicationPid()));
}

void ModuliOpzionali::leggiHandle()
{
    m_handle = LeggiIni(gIniProgramma, m_nome, kHandle);
    m_numeroHandle = m_handle.trimmed().toLongLong();
}

QString ModuliOpzionali::percorso() const
{
    const QString p = LeggiIni(gIniProgramma, QStringLiteral("APPLICATIVI"), m_nome);
    // Linux executables carry no ".exe".
    return p.trimmed().isEmpty() ? CartellaEseguibile() + m_nome : p;
}

void ModuliOpzionali::attivaProcedura()
{
    m_avviato = m_fallito = false;
    const QString programma = percorso();
    leggiHandle();
    if (!m_handle.trimmed().isEmpty()) {
        m_dittaChiamante = LeggiIni(gIniProgramma, m_chiamante, kDitta);
        m_dittaModulo = LeggiIni(gIniProgramma, m_nome, kDitta);
        // A task id alone proves nothing here (ids are reused): the task must still run the
        // companion's own executable. Such a copy is the one the user wants; the window
        // manager decides which window comes forward.
        if (m_dittaChiamante == m_dittaModulo && ProgrammaAttivo(m_numeroHandle, programma)) return;
    }
    lanciaProcedura(programma);
}

void ModuliOpzionali::lanciaProcedura(const QString& programma)
{
    const QStringList argomenti = QProcess::splitCommand(m_parametri);
    const EsitoAvvio r = AvviaProgramma(programma, argomenti);
    if (r) {
        m_avviato = true;
        m_numeroHandle = r.pid;
        m_handle = QString::number(r.pid);
        ScriviIni(gIniProgramma, m_nome, kHandle, m_handle);
        // The copy runs for the caller's company: record it, so the next request finds it.
        m_dittaChiamante = LeggiIni(gIniProgramma, m_chiamante, kDitta);
        return;
    }
    m_fallito = true;
    if (!RigaDiComando(programma, argomenti).toUpper().contains(QLatin1String("VESPELO"))) {
        MsgBox(programma + QStringLiteral("  NON TROVATO"), MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio());
        gNumErrore = 1;
    }
}

void LanciaModuloOpzionale(const QString& testo)
{
    gNumErrore = 0;
    ModuliOpzionali modulo;
    modulo.setNomeProceduraChiamata(testo);
    modulo.setNomeProceduraChiamante(QStringLiteral("BASE"));
    modulo.attivaProcedura();
    // A start that failed writes nothing.
    if (!modulo.fallito()) modulo.scriviCodiceSocieta();
}
