/*
 * Gives the personalisation screens a common frame and life cycle: an optional help menu, the mode
 * copied at load and a closing step that runs once. Two static helpers use none of that state: one
 * moves the main window, the other turns the header boxes into day numbers and rewrites boxes that
 * hold no date.
 */
#include "personalisation/ui/SchermataFiglia.h"

#include "app/Avvio.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/ui/Startup.h"
#include "platform/DataOle.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

SchermataFiglia::SchermataFiglia(const QString& nome, bool conAiuto, QWidget* parent) : QWidget(parent)
{
    setObjectName(nome);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (conAiuto) {
        m_barra = new QMenuBar(this);
        QMenu* aiuto = m_barra->addMenu(QStringLiteral("&?..."));
        aiuto->setObjectName(QStringLiteral("mnuAiuto"));
        QAction* info = aiuto->addAction(QStringLiteral("&Su TARSENDO"));
        info->setObjectName(QStringLiteral("mnuInformazioni"));
        connect(info, &QAction::triggered, this, [] { MostraSchermataRegistrata(QStringLiteral("frmKorvan")); });
        layout->setMenuBar(m_barra);
    }
    layout->addStretch(1);
}

void SchermataFiglia::Load()
{
    // An override of Load that leaves out this base call keeps the flag false, which means
    // performance.
    m_rendimento = gModoPersonalizzazione != 0;
}

void SchermataFiglia::TieniPrincipaleNelloSchermo()
{
    Startup* w = gStartup;
    // Maximised, it is the screen.
    if (!w || w->isMaximized()) return;
    int left = w->leftTwips();
    int top = w->topTwips();
    // With a screen 15360 wide, a window 8000 wide at 9000 ends at 17000, so it moves to 15360 -
    // 8000 - 120 = 7240.
    if (left + w->widthTwips() > gLarghezzaSchermo) left = gLarghezzaSchermo - w->widthTwips() - 120;
    if (top + w->heightTwips() > gAltezzaSchermo) top = gAltezzaSchermo - w->heightTwips() - 120;
    w->spostaTwips(left, top);
}

void SchermataFiglia::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (m_scaricata) return;
    // Set before Unload, so that a close event arriving while it runs does not start it again.
    m_scaricata = true;
    Unload();
}

void SchermataFiglia::LeggiPeriodoBox(const std::array<QLineEdit*, 9>& txt, int& da, int& a)
{
    auto data = [&txt](int primo) {
        return DataDaTesti(TestiData{txt[size_t(primo)]->text().trimmed(), txt[size_t(primo + 1)]->text().trimmed(),
                                     txt[size_t(primo + 2)]->text().trimmed()});
    };
    da = data(3);
    if (da <= 0) {
        da = 2;  // 01/01/1900
        // The space is trimmed off at the next reading, so the box still counts as empty.
        for (int n = 3; n <= 5; ++n) txt[size_t(n)]->setText(QStringLiteral(" "));
    }
    a = data(6);
    if (a <= 0) {
        a = DataOle(Oggi());
        const TestiData t = TestiDaData(a);
        txt[6]->setText(t.giorno);
        txt[7]->setText(t.mese);
        txt[8]->setText(t.anno);
    }
}
