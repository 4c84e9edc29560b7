// The spin-button control: each arrow raises its own event, once a click; lying horizontally
// the left arrow is down; the arrows take no focus unless asked, and a disabled control raises
// nothing.
#include "platform/ui/SpinButton.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Caso {
    Qt::Orientation orientamento;
    Qt::ArrowType giu, su;
    bool giuPrima;  // the down arrow lies left of (horizontal) or below (vertical) the up arrow
};

TEST(SpinButton, OgniFrecciaIlSuoEvento)
{
    const Caso casi[] = {
        {Qt::Vertical, Qt::DownArrow, Qt::UpArrow, false},
        {Qt::Horizontal, Qt::LeftArrow, Qt::RightArrow, true},
    };
    for (const Caso& c : casi) {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* box = new QLineEdit(&w);
        auto* s = new SpinButton(c.orientamento, &w);
        l->addWidget(box);
        l->addWidget(s);
        MostraEAttiva(&w);
        box->setFocus();
        QSignalSpy giu(s, &SpinButton::SpinDown), su(s, &SpinButton::SpinUp);
        EXPECT_EQ(s->frecciaGiu()->arrowType(), c.giu);
        EXPECT_EQ(s->frecciaSu()->arrowType(), c.su);
        const QPoint pg = s->frecciaGiu()->geometry().topLeft(), ps = s->frecciaSu()->geometry().topLeft();
        if (c.orientamento == Qt::Horizontal) EXPECT_LT(pg.x(), ps.x());
        else EXPECT_GT(pg.y(), ps.y());

        Clicca(s->frecciaGiu());
        EXPECT_EQ(giu.count(), 1);
        EXPECT_EQ(su.count(), 0);
        Clicca(s->frecciaSu());
        Clicca(s->frecciaSu());
        EXPECT_EQ(giu.count(), 1);
        EXPECT_EQ(su.count(), 2);
        EXPECT_TRUE(box->hasFocus()) << "an arrow took the focus";

        s->setEnabled(false);
        Clicca(s->frecciaGiu());
        Clicca(s->frecciaSu());
        EXPECT_EQ(giu.count(), 1);
        EXPECT_EQ(su.count(), 2);
    }
}

TEST(SpinButton, PrendeFuocoSoloSeChiesto)
{
    for (bool prende : {false, true}) {
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* box = new QLineEdit(&w);
        auto* s = new SpinButton(Qt::Horizontal, &w);
        l->addWidget(box);
        l->addWidget(s);
        s->PrendeFuoco(prende);
        MostraEAttiva(&w);
        box->setFocus();
        Clicca(s->frecciaSu());
        EXPECT_EQ(box->hasFocus(), !prende) << prende;
        EXPECT_EQ(s->frecciaSu()->hasFocus(), prende) << prende;
    }
}

} // namespace
