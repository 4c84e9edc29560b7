#pragma once
// One print of a print-engine report file: found in the operator's report folder or the common
// one, its tables pointed at the current operator's databases, filtered by a selection formula,
// sent to the preview window, the printer chosen in the printer dialog, or the current printer.

#include <QString>

class DialogoStampante;

// Opens the print engine as the program does at start-up: gEsitoStampa 1 when it opened, else
// 0 after the message "ERRORE NELLA GESTIONE STAMPE". Nothing prints before it.
bool ApriMotoreStampa();

class StampaReport {
public:
    QString stTipoStampa;          // "V" preview, "P" printer dialog, "D" current printer
    void setStCopie(const QString& copie);
    QString stNomeModuloStampa;    // file name with extension, no folder
    QString stStringaSQL;          // selection formula; empty for none
    QString stIntestazioneVideo;   // title of the preview window
    DialogoStampante* stObjStampante = nullptr;

    void lancioStampa();

    quint8 copie() const { return m_copie; }

private:
    quint8 m_copie = 0;
};
