/*
 * Runs a modal file dialog on a folder and passes the picked file on to be opened; a cancel gives
 * false.
 */
#include "app/ui/RicercaFile.h"

#include "platform/Programmi.h"
#include "platform/ui/Modale.h"

#include <QDir>
#include <QFileDialog>

bool ApriRicercaFile(QWidget* form, const QString& cartella)
{
    // QDir takes an empty path as the current directory, which exists, so the empty text needs its
    // own test.
    if (cartella.isEmpty() || !QDir(cartella).exists()) return false;
    QFileDialog dialogo(form, QStringLiteral("Cerca file"), cartella);
    dialogo.setObjectName(QStringLiteral("ApriRicercaFile"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    if (MostraModale(&dialogo) != QDialog::Accepted) return false;
    const QStringList scelti = dialogo.selectedFiles();
    if (scelti.isEmpty() || !QFileInfo(scelti.first()).isFile()) return false;
    return ApriConProgramma(scelti.first());
}
