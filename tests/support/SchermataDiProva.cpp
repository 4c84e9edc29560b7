/*
 * Sends key and mouse events to widgets, then runs a set number of event loop turns so that
 * deferred work is done before the test looks at the result. Both ways of typing share one
 * routine, and the click by name ends in the click on a widget. A failed assertion here ends the
 * helper, not the test that called it.
 */
#include "support/SchermataDiProva.h"

#include "platform/ui/FlexGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {
void Passi(int passi)
{
    for (int i = 0; i < passi; ++i) QApplication::processEvents();
}
} // namespace

void MostraEAttiva(QWidget* w, int passi)
{
    w->show();
    Attiva(w, passi);
}

void Attiva(QWidget* w, int passi)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString() << " did not become active";
    Passi(passi);
}

namespace {
void Sostituisci(QLineEdit* b, const QString& testo, int passiFuoco, int passi)
{
    ASSERT_NE(b, nullptr);
    b->setFocus();
    Passi(passiFuoco);
    b->selectAll();
    // Needed for an empty testo: with nothing typed over the selection, the old text would stay.
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, testo);
    Passi(passi);
}
} // namespace

void Scrivi(QLineEdit* b, const QString& testo, int passi)
{
    Sostituisci(b, testo, 0, passi);
}

void ScriviDopoIlFuoco(QLineEdit* b, const QString& testo, int passi)
{
    Sostituisci(b, testo, 1, passi);
}

void Lascia(QWidget* w, int passi)
{
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_Tab);
    Passi(passi);
}

void Clicca(QWidget* b, int passi)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString() << " hidden";
    QTest::mouseClick(b, Qt::LeftButton);
    Passi(passi);
}

void Clicca(QWidget* schermata, const QString& nome, int passi)
{
    auto* b = schermata->findChild<QPushButton*>(nome);
    ASSERT_NE(b, nullptr) << nome.toStdString();
    Clicca(b, passi);
}

QStringList Colonna(const QTableWidget* g, int colonna)
{
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i) r << g->item(i, colonna)->text();
    return r;
}

void DoppioClicCella(FlexGrid* g, int riga, int colonna, int passi)
{
    ASSERT_GT(riga, 0);
    // With 2 fixed columns, 0 and 1 go to the overlay and 2 onwards to the grid itself; the point
    // clicked below is in that view's own viewport coordinates.
    QTableView* v = colonna < g->FixedCols() ? g->findChild<QTableView*>(QStringLiteral("colonneFisse"))
                                             : static_cast<QTableView*>(g);
    ASSERT_NE(v, nullptr);
    // The model does not count the header row: riga 1 is model row 0.
    const QPoint c = v->visualRect(v->model()->index(riga - 1, colonna)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, c);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, c);
    Passi(passi);
}
