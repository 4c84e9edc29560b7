/*
 * The constructor builds the whole window: a row with the symbol and the names, and a row with the
 * two buttons. OK accepts the dialog, while the system button runs an outside module and learns
 * the result through the global gNumErrore, falling back to a DOSWIN window when it is above 0.
 */
#include "app/ui/InfZelta.h"

#include "app/Comune.h"
#include "app/ModuliOpzionali.h"
#include "app/ui/DOSWIN.h"
#include "app/ui/Tasti.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InfZelta::InfZelta(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("InfZelta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Informazioni su ZELTA"));
    // The type selector keeps the grey on the window itself; without it the rule would also reach
    // the labels and buttons.
    setStyleSheet(QStringLiteral("InfZelta { background: #C0C0C0; }"));

    auto* layout = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    auto* simbolo = new QLabel(QStringLiteral("\u2756"), this);
    simbolo->setObjectName(QStringLiteral("Label2"));
    simbolo->setStyleSheet(QStringLiteral("font-size: 36pt; background: #A6CAF0;"));
    riga->addWidget(simbolo);
    auto* nome = new QLabel(QStringLiteral("ZELTA "), this);
    nome->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Times New Roman"));
    // Lets Qt choose another serif face where Times New Roman is not installed.
    f.setStyleHint(QFont::Serif);
    f.setPointSize(24);
    f.setBold(true);
    nome->setFont(f);
    riga->addWidget(nome);
    auto* forma = new QLabel(QStringLiteral("Software per promotori finanziari"), this);
    forma->setObjectName(QStringLiteral("Label4"));
    riga->addWidget(forma, 1);
    layout->addLayout(riga);

    auto* pulsanti = new QHBoxLayout;
    auto* sistema = new QPushButton(QStringLiteral("? &Sistema"), this);
    sistema->setObjectName(QStringLiteral("Command2"));
    connect(sistema, &QPushButton::clicked, this, &InfZelta::sistemaClick);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    pulsanti->addWidget(sistema);
    pulsanti->addStretch(1);
    pulsanti->addWidget(ok);
    layout->addLayout(pulsanti);
}

void InfZelta::sistemaClick()
{
    MostraClessidra();
    LanciaModuloOpzionale(kModuloSistema);
    // The hourglass goes before the fallback window opens, so that it does not stay over a window
    // waiting for the user.
    TogliClessidra();
    if (gNumErrore > 0) {
        // Set before the window is constructed, so that it is already in place whenever DOSWIN
        // reads it.
        gCodFunzione = 82;
        DOSWIN finestra;
        MostraModale(&finestra);
    }
    // Cleared on both outcomes, so that a failure here is not taken for one of a later operation.
    gNumErrore = 0;
}

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("InfZelta"), [] { return new InfZelta; });
}
