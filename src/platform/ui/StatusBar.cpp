#include "platform/ui/StatusBar.h"

#include "platform/ui/Schermo.h"

#include <QLabel>

#include <algorithm>

StatusBar::StatusBar(int pannelli, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // One line high whatever room its screen has to spare: in a layout it never grows into a
    // large empty panel when the list above it is hidden.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    setPanels(pannelli);
}

void StatusBar::setPanels(int pannelli)
{
    pannelli = std::max(0, pannelli);
    while (int(m_pannelli.size()) > pannelli) {
        QLabel* l = m_pannelli.takeLast();
        removeWidget(l);
        delete l;
    }
    while (int(m_pannelli.size()) < pannelli) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Panels(%1)").arg(m_pannelli.size() + 1));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        addWidget(l, 1);
        m_pannelli.append(l);
    }
}

QString StatusBar::PanelText(int pannello) const
{
    if (pannello < 1 || pannello > Panels()) return QString();
    return m_pannelli[pannello - 1]->text();
}

void StatusBar::setPanelText(int pannello, const QString& testo)
{
    if (pannello < 1 || pannello > Panels()) return;
    m_pannelli[pannello - 1]->setText(testo);
}

void StatusBar::setPanelWidth(int pannello, int twips)
{
    if (pannello < 1 || pannello > Panels()) return;
    QLabel* l = m_pannelli[pannello - 1];
    removeWidget(l);
    l->setFixedWidth(PixelDaTwips(std::max(0, twips)));
    // Re-added in its place: the panels after it move behind it again.
    insertWidget(pannello - 1, l, 0);
    l->show();
}
