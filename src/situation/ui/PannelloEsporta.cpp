/*
 * Builds a bordered panel with two file labels, two file-kind options and four buttons, and turns
 * clicks on them into calls of the handlers stored through the setters. The panel holds no export
 * logic of its own: with no handler set, a click does nothing. It starts hidden, so its owner has
 * to show it.
 */
#include "situation/ui/PannelloEsporta.h"

#include "platform/ui/Schermo.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

PannelloEsporta::PannelloEsporta(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pctExcel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_lbTitxls = new QLabel(QStringLiteral("   File su cui esportare i saldi"), this);
    m_lbTitxls->setObjectName(QStringLiteral("lbTitxls"));
    m_lbFilxls = new QLabel(QStringLiteral("File da esportare"), this);
    m_lbFilxls->setObjectName(QStringLiteral("lbFilxls"));
    m_lbFilxls->setFrameShape(QFrame::Panel);
    m_lbFilxls->setFrameShadow(QFrame::Sunken);
    PosizionaTwips(m_lbTitxls, 60, 60, 4000, 285);
    PosizionaTwips(m_lbFilxls, 60, 380, 7800, 315);
    for (QLabel* l : {m_lbTitxls, m_lbFilxls}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    const char* tipi[2] = {"XLS", "CSV"};
    for (int i = 0; i < 2; ++i) {
        m_optTipo[size_t(i)] = new QRadioButton(QLatin1String(tipi[i]), this);
        m_optTipo[size_t(i)]->setObjectName(QStringLiteral("optTipo(%1)").arg(i));
        PosizionaTwips(m_optTipo[size_t(i)], 4300 + 1000 * i, 60, 900, 285);
        // clicked follows a user's click, not setChecked(), so preselecting a kind from code does
        // not run m_tipo.
        connect(m_optTipo[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (m_tipo) m_tipo(i == 0);
        });
    }
    const char* testi[4] = {"&USCITA", "&ESPORTA", "&PARAMETRI", "&CALCOLA REND."};
    const int ordine[4] = {3, 0, 1, 2};  // left to right: export, settings, yield, exit
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QLatin1String(testi[i]), this);
        b->setObjectName(QStringLiteral("cmdExcel(%1)").arg(i));
        // The index stays the button's identity and ordine gives its slot: button 0 lands at 60 +
        // 1980 * 3 = 6000 twips, button 1 at 60.
        PosizionaTwips(b, 60 + 1980 * ordine[i], 820, 1900, 400);
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (m_azioni[size_t(i)]) m_azioni[size_t(i)]();
        });
        m_cmdExcel[size_t(i)] = b;
    }
    resize(PixelDaTwips(8000), PixelDaTwips(1340));
    hide();
}

// QLabel has no clicked signal, so the left-button release is caught here. It is swallowed only
// when a handler ran; otherwise it takes the normal path.
bool PannelloEsporta::eventFilter(QObject* o, QEvent* e)
{
    if ((o == m_lbTitxls || o == m_lbFilxls) && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && m_sceltaFile) {
        m_sceltaFile();
        return true;
    }
    return QFrame::eventFilter(o, e);
}
