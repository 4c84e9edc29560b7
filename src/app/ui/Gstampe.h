#pragma once
// The print form: never shown. Loading it prints gFileReport, with a template (".rep") when
// [PARAMETRI] GesStampe is 1 and one exists, otherwise (or when that fails) with the
// print-engine report (".rpt"). Screens call Gstampe::Stampa() after filling the print tables.

#include "platform/ui/MotoreStampa.h"

#include <QDialog>
#include <QString>

class Gstampe : public QDialog {
    Q_OBJECT
public:
    explicit Gstampe(QWidget* parent = nullptr);

    // Load and unload: the whole print.
    static void Stampa();

    // The database a template connects to; blank: the work database.
    QString PlPathDB;
    // The printer common-dialog control handed to the print job.
    DialogoStampante* CommonDialogS = &m_dialogo;

    void carica();

private:
    bool StampaConReportManager();
    void StampaConMotore();

    DialogoStampante m_dialogo;
    QString m_erroreModello;
};
