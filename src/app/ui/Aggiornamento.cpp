/*
 * Builds the window that reports the version in use as the latest, decides whether it is shown,
 * and turns the wait cursor on and off. The constructor of Aggiorna sets gEsitoAggiornamento, so
 * VerificaAggiornamenti creates the window first and reads the result afterwards.
 * MostraClessidraForm and TogliClessidraForm work as a pair through gFormOccupata, which remembers
 * the window whose cursor was changed.
 */
#include "app/ui/Aggiornamento.h"

#include "app/Comune.h"
#include "app/InfoVersione.h"
#include "app/ui/Startup.h"
#include "platform/Sistema.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace {
// A QPointer turns null when its window is destroyed, so a window closed while the wait cursor is
// on is not touched by TogliClessidraForm.
QPointer<QWidget> gFormOccupata;

QLabel* etichetta(QWidget* parent, const QString& nome, int indice, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    Schermata::nomina(l, nome, indice);
    return l;
}
} // namespace

Aggiorna::Aggiorna(QWidget* parent) : Schermata(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setObjectName(QStringLiteral("Aggiorna"));
    // Written at every construction, so whatever an earlier check left is replaced before
    // VerificaAggiornamenti tests it.
    gEsitoAggiornamento = -1;
    setWindowTitle(QStringLiteral("PROGRAMMA AGGIORNATO"));

    auto* layout = new QVBoxLayout(this);
    auto* exe = new QLabel(NomeEseguibile().trimmed().toUpper(), this);
    exe->setObjectName(QStringLiteral("lbExe"));
    exe->setAlignment(Qt::AlignCenter);
    QFont f = exe->font();
    f.setPointSizeF(13.5);
    f.setBold(true);
    exe->setFont(f);
    exe->setStyleSheet(QStringLiteral("color: #800000;"));
    layout->addWidget(exe);

    auto* griglia = new QGridLayout;
    // One text fills both rows below, so the two versions shown are equal.
    const QString versione = TestoVersioneAggiornamento();
    const QStringList descrizioni = {QStringLiteral("      Versione attuale in uso:"),
                                     QStringLiteral("      Versione aggiornata     :")};
    for (int i = 0; i < 2; ++i) {
        griglia->addWidget(etichetta(this, QStringLiteral("lbDescr"), i, descrizioni[i]), i, 0);
        QLabel* v = etichetta(this, QStringLiteral("lbVersion"), i, versione);
        QFont fv = v->font();
        fv.setBold(true);
        v->setFont(fv);
        v->setStyleSheet(QStringLiteral("color: #000080; background: #C0C0C0;"));
        griglia->addWidget(v, i, 1);
    }
    layout->addLayout(griglia);

    auto* pannello = new QFrame(this);
    pannello->setFrameShape(QFrame::StyledPanel);
    auto* lp = new QVBoxLayout(pannello);
    lp->addWidget(etichetta(pannello, QStringLiteral("lbMess"), 0, QStringLiteral("La versione in uso è la più aggiornata")));
    auto* ok = new QPushButton(QStringLiteral("&USCITA"), pannello);
    Schermata::nomina(ok, QStringLiteral("cmdOK"), 0);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lp->addWidget(ok);
    layout->addWidget(pannello);
}

void Aggiorna::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    // Centred on the screen.
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        // The frame with its title bar is measured, not just the contents: on an area 1920 wide, a
        // frame of 400 starts 760 from its left edge.
        move(r.x() + (r.width() - frameGeometry().width()) / 2, r.y() + (r.height() - frameGeometry().height()) / 2);
    }
}

void VerificaAggiornamenti(bool richiesta)
{
    // Only an unrequested check is held back by the flag. A requested one runs each time and sets
    // the flag too, so a later unrequested check is skipped.
    if (!richiesta && gAggiornamentoFatto) return;
    gAggiornamentoFatto = true;
    std::unique_ptr<Aggiorna> finestra(new Aggiorna);
    finestra->setAgInforma(richiesta);
    // With -1 and no request the function ends here, and the unique_ptr destroys the window
    // unseen.
    if (gEsitoAggiornamento == -2 || (gEsitoAggiornamento != 0 && !richiesta)) return;
    MostraModale(finestra.get());
}

void MostraClessidraForm()
{
    if (gStartup) gStartup->setCursor(Qt::WaitCursor);
    gFormOccupata = QApplication::activeWindow();
    if (gFormOccupata) gFormOccupata->setCursor(Qt::WaitCursor);
    // Lets the new cursor appear before the caller starts its work; other pending events are
    // handled here as well.
    QApplication::processEvents();
}

void TogliClessidraForm()
{
    if (gStartup) gStartup->unsetCursor();
    if (gFormOccupata) gFormOccupata->unsetCursor();
    gFormOccupata = nullptr;
    QApplication::processEvents();
}

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("Aggiorna"), [] { return new Aggiorna; });
}
