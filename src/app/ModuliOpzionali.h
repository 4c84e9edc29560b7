#pragma once
// Companion programs of the suite (calculator, alarm clock, system information). Each runs at
// most once per company: a copy started earlier for the same company that still runs is taken
// as the one wanted instead of starting another. The program ini keeps, per companion, its path
// ([APPLICATIVI] <name>), the task id of the copy started last ([<name>] HANDLE) and the
// company it runs for ([<name>] DITTA).

#include <QString>
#include <QtGlobal>

// The companions' names: their key in [APPLICATIVI], their own ini section, their executable.
inline const QString kModuloCalcolatrice = QStringLiteral("CALCOLA");
inline const QString kModuloSveglia = QStringLiteral("SVEGLIA");
inline const QString kModuloSistema = QStringLiteral("INFOSIS");

class ModuliOpzionali {
public:
    // The companion's name, optionally followed by "|" and its start parameters.
    void setNomeProceduraChiamata(const QString& testo);
    // The ini section of the calling program ("BASE").
    void setNomeProceduraChiamante(const QString& sezione) { m_chiamante = sezione; }

    // The company code held; setting it holds the operator's code, whatever is given.
    QString codiceDitta() const { return m_dittaChiamante; }
    void setCodiceDitta(const QString& valore);
    QString numeroHandleString() const { return m_handle; }

    void leggiCodiceSocieta();
    void scriviCodiceSocieta();
    void pulisciHandle();
    void scriviHandle();
    void leggiHandle();

    // Takes the running copy for the same company, or starts a new one.
    void attivaProcedura();
    // Starts the companion; records its task id. On failure says "<path>  NON TROVATO" (not
    // for the reminder program) and sets gNumErrore = 1.
    void lanciaProcedura(const QString& programma);

    // The path of the companion's executable: [APPLICATIVI] <name>, else the program's folder
    // followed by the name.
    QString percorso() const;
    const QString& nome() const { return m_nome; }
    const QString& parametri() const { return m_parametri; }
    // The last request started a new copy.
    bool avviato() const { return m_avviato; }
    // The last request tried to start a copy and could not.
    bool fallito() const { return m_fallito; }

private:
    QString m_nome;
    QString m_parametri;
    QString m_chiamante;
    QString m_dittaChiamante;  // the caller's company code
    QString m_dittaModulo;     // the company stored for the companion
    QString m_handle;
    qint64 m_numeroHandle = 0;
    bool m_avviato = false;
    bool m_fallito = false;
};

// Brings forward or starts the companion named by the text ("<name>" or "<name>|parameters").
// gNumErrore: 0 when the request went through, 1 when the start failed.
void LanciaModuloOpzionale(const QString& testo);
