// The message window: a box is wide enough for its whole title beside the title bar's buttons,
// however short its text.
#include "platform/ui/FinestraMessaggi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

namespace {

TEST(FinestraMessaggi, ABoxIsWideEnoughForItsTitle)
{
    const struct {
        const char* titolo;
        const char* testo;
    } casi[] = {{"TARSENDO -ERRORE N. 5", "CAUSALE NON CODIFICATA"},
                {"TARSENDO -ERRORE IN AGGIORNAMENTO DELLA TABELLA DEI MOVIMENTI", "OK"},
                {"T", "UN TESTO LUNGO DI UNA RIGA CHE DA SOLO FA LA LARGHEZZA DEL RIQUADRO"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.titolo);
        QMessageBox box;
        box.setWindowTitle(QString::fromLatin1(c.titolo));
        box.setText(QString::fromLatin1(c.testo));
        box.addButton(QMessageBox::Ok);
        AllargaPerTitolo(box);
        box.show();
        QApplication::processEvents();
        const int titolo = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
        EXPECT_GE(box.width(), titolo + 100);
        box.hide();
    }
}

} // namespace
