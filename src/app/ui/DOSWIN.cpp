/*
 * Shows the system's version in a panel and keeps adding coloured dots around it. Each timer tick
 * draws one dot into the image m_disegno, and the event filter copies that image to the panel
 * whenever it is painted, so earlier dots stay. attivata creates the image and starts the timer
 * while m_attiva is true; ferma clears the flag and stops the timer, and only a new window sets
 * the flag again.
 */
#include "app/ui/DOSWIN.h"

#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "platform/ui/RegistroSchermate.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The 16 standard colours of the old runtime, by number.
const QColor kColori[16] = {
    QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
    QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(255, 255, 255),
};
const QColor kGialloChiaro(255, 255, 192);
} // namespace

DOSWIN::DOSWIN(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("DOSWIN"));
    // No control box: the window closes through its button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("VERSIONE WINDOWS"));
    resize(420, 300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    // The panel is a plain QWidget, so its painting is done in eventFilter instead of in a class
    // of its own.
    m_picture1->installEventFilter(this);
    auto* lp = new QVBoxLayout(m_picture1);
    lp->addStretch(1);
    m_vwin = new QLabel(m_picture1);
    m_vwin->setObjectName(QStringLiteral("Vwin"));
    m_vwin->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(36);
    f.setBold(true);
    f.setItalic(true);
    m_vwin->setFont(f);
    m_vwin->setStyleSheet(QStringLiteral("color: #000080; background: white;"));
    lp->addWidget(m_vwin);
    lp->addStretch(1);
    m_uscita = new QPushButton(QStringLiteral("&USCITA"), m_picture1);
    m_uscita->setObjectName(QStringLiteral("Command1"));
    lp->addWidget(m_uscita);
    layout->addWidget(m_picture1);

    // Pressing the button already stops the drawing; the click closes the window.
    connect(m_uscita, &QPushButton::pressed, this, &DOSWIN::ferma);
    connect(m_uscita, &QPushButton::clicked, this, [this] {
        ferma();
        if (!close()) close();
    });

    m_timer = new QTimer(this);
    m_timer->setInterval(2);
    connect(m_timer, &QTimer::timeout, this, &DOSWIN::disegnaPunto);

    m_attiva = true;
    // The label gets its text only under code 82; the registered factory sets that code before it
    // constructs the window.
    if (gCodFunzione == 82) {
        setWindowTitle(QStringLiteral("VERSIONE WINDOWS"));
        m_vwin->setText(VersioneWindows());
    }
}

bool DOSWIN::animazioneAttiva() const
{
    // Both are tested because between the constructor and attivata the flag is already true while
    // the timer is still stopped.
    return m_attiva && m_timer->isActive();
}

void DOSWIN::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    CentraForm(this);
}

void DOSWIN::attivata()
{
    // At least 1 by 1, since an image of size zero is null and disegnaPunto would then draw
    // nothing. Each activation starts a fresh image, while m_punti goes on counting.
    m_disegno = QImage(m_picture1->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_disegno.fill(kGialloChiaro);
    m_picture1->update();
    if (m_attiva) m_timer->start();
}

void DOSWIN::disegnaPunto()
{
    if (!m_attiva || m_disegno.isNull()) return;
    QRandomGenerator* r = QRandomGenerator::global();
    QPainter p(&m_disegno);
    // generateDouble stays below 1, so the index runs from 0 to 14 (0.99 gives 14.85, cut to 14)
    // and white, number 15, is not drawn. The width below is 1 to 4.
    QPen penna(kColori[int(r->generateDouble() * 15)]);
    penna.setWidth(1 + int(r->bounded(4)));
    penna.setCapStyle(Qt::RoundCap);
    p.setPen(penna);
    p.drawPoint(QPointF(r->generateDouble() * m_disegno.width(), r->generateDouble() * m_disegno.height()));
    ++m_punti;
    m_picture1->update();
}

void DOSWIN::ferma()
{
    m_attiva = false;
    m_timer->stop();
}

bool DOSWIN::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_picture1 && e->type() == QEvent::Paint) {
        QPainter p(m_picture1);
        // Until attivata has made the image, the panel shows the plain background.
        if (m_disegno.isNull())
            p.fillRect(m_picture1->rect(), kGialloChiaro);
        else
            p.drawImage(0, 0, m_disegno);
        // True ends the event here, so the panel's own painting does not follow; the label and the
        // button are painted by their own events.
        return true;
    }
    return Schermata::eventFilter(o, e);
}

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("DOSWIN"), [] {
    gCodFunzione = 82;
    return new DOSWIN;
});
}
