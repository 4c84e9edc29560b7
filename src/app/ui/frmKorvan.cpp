/*
 * Shows the program's name, version, description and producer, all filled in by the constructor
 * from VersioneProgramma and the executable's path. The screen registers itself by name, so it can
 * be created without naming its class. showEvent places it relative to the main window, and
 * eventFilter turns four labels into buttons: name and version start the update check, the
 * producer's two open another registered screen.
 */
#include "app/ui/frmKorvan.h"

#include "app/InfoVersione.h"
#include "app/ui/Aggiornamento.h"
#include "app/ui/Startup.h"
#include "platform/Sistema.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Adding the label to the layout makes the group box its parent, whatever parent it was created
// with.
QGroupBox* riquadro(QWidget* parent, const QString& titolo, QLabel* contenuto)
{
    auto* g = new QGroupBox(titolo, parent);
    auto* l = new QHBoxLayout(g);
    l->addWidget(contenuto);
    return g;
}
} // namespace

frmKorvan::frmKorvan(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("frmKorvan"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("KORVAN - CONTROLLO ATTIVITA' CLIENTI"));
    const InfoVersione& v = VersioneProgramma();

    auto* layout = new QVBoxLayout(this);
    auto* legale = new QLabel(v.copyright, this);
    legale->setObjectName(QStringLiteral("Label1"));
    legale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    legale->setStyleSheet(QStringLiteral("color: #0000FF;"));
    layout->addWidget(legale);

    auto* programma = new QGroupBox(QStringLiteral("Programma"), this);
    auto* lp = new QVBoxLayout(programma);
    // Folder and name are joined without a separator, so the folder has to end with one. Only the
    // displayed text is lowered; RigaVersione gets the path in its true case, which matters where
    // file names are case-sensitive.
    m_nome = new QLabel((CartellaEseguibile() + NomeEseguibile()).toLower(), programma);
    m_nome->setObjectName(QStringLiteral("Nome"));
    m_versione = new QLabel(RigaVersione(CartellaEseguibile() + NomeEseguibile()), programma);
    m_versione->setObjectName(QStringLiteral("Versione"));
    lp->addWidget(m_nome);
    lp->addWidget(m_versione);
    layout->addWidget(programma);

    auto* descrizione = new QLabel(v.descrizione, this);
    descrizione->setObjectName(QStringLiteral("Descrizione"));
    descrizione->setWordWrap(true);
    layout->addWidget(riquadro(this, QStringLiteral("Descrizione"), descrizione));
    auto* commenti = new QLabel(v.commenti, this);
    commenti->setObjectName(QStringLiteral("Commenti"));
    layout->addWidget(riquadro(this, QStringLiteral("Commenti"), commenti));

    auto* produttore = new QGroupBox(QStringLiteral("Produttore del SoftWare:"), this);
    auto* lpr = new QHBoxLayout(produttore);
    m_label3 = new QLabel(QStringLiteral("\u2756"), produttore);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setCursor(Qt::PointingHandCursor);
    m_produttore = new QLabel(QStringLiteral("    ") + v.produttore, produttore);
    m_produttore->setObjectName(QStringLiteral("Produttore"));
    lpr->addWidget(m_label3);
    lpr->addWidget(m_produttore, 1);
    layout->addWidget(produttore);

    auto* uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    uscita->setObjectName(QStringLiteral("Command1"));
    connect(uscita, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(uscita);

    // QLabel has no clicked signal, so the clicks are picked up in eventFilter.
    for (QLabel* l : {m_nome, m_versione, m_label3, m_produttore}) l->installEventFilter(this);
}

void frmKorvan::showEvent(QShowEvent* e)
{
    // The base class goes first, so the move below has the last word on the position. Without a
    // main window the offsets count from the screen's corner.
    Schermata::showEvent(e);
    const int top = gStartup ? gStartup->topTwips() : 0;
    const int left = gStartup ? gStartup->leftTwips() : 0;
    move(PixelDaTwips(left + 165), PixelDaTwips(top + 330));
}

bool frmKorvan::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        auto* w = qobject_cast<QWidget*>(o);
        // Qt sends the release to the label that was pressed, even when the pointer has left it.
        // Releasing outside therefore cancels the click, as on a button.
        if (w && w->rect().contains(m->position().toPoint())) {
            if (o == m_nome || o == m_versione) {
                VerificaAggiornamenti(true);
                return true;
            }
            if (o == m_label3 || o == m_produttore) {
                // The pointer owns the created screen and deletes it once the modal display
                // returns; a null result opens nothing.
                std::unique_ptr<QDialog> d(CreaSchermata(QStringLiteral("InfZelta")));
                if (d) MostraModale(d.get());
                return true;
            }
        }
    }
    return Schermata::eventFilter(o, e);
}

namespace {
// The constant exists for its initialiser, which registers the factory during static
// initialisation. The factory gives the screen no parent, so whoever creates it must delete it.
const bool registrata = RegistraSchermata(QStringLiteral("frmKorvan"), [] { return new frmKorvan; });
}
