// Test entry: one QApplication for the whole run (offscreen platform), then GoogleTest, with a
// check after every test that it left no transaction open and that Qt warned of nothing while
// it ran (a warning tells of a widget or a query misused).
#include "platform/SecretBox.h"
#include "support/ChiaveDiProva.h"
#include "support/TransazioniAperte.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {
// What the offscreen platform says it cannot do: its notices, not the program's faults.
const char* const kAvvisiPiattaforma[] = {"This plugin does not support", "QStandardPaths: XDG_RUNTIME_DIR"};

QtMessageHandler gGestoreQt = nullptr;
bool gInUnTest = false;
QStringList gAvvisiQt;

void raccogliAvvisoQt(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    if (gInUnTest && tipo != QtDebugMsg && tipo != QtInfoMsg &&
        std::none_of(std::begin(kAvvisiPiattaforma), std::end(kAvvisiPiattaforma),
                     [&](const char* a) { return testo.startsWith(QLatin1String(a)); }))
        gAvvisiQt << testo;
    if (gGestoreQt) gGestoreQt(tipo, contesto, testo);
}

class ControlloTransazioni : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        gAvvisiQt.clear();
        gInUnTest = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        ControllaTransazioniChiuse("alla fine del test");
        gInUnTest = false;
        if (!gAvvisiQt.isEmpty()) ADD_FAILURE() << "avvisi di Qt durante il test:\n" << gAvvisiQt.join('\n').toStdString();
    }
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarsendo"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // A key of the run: no test reaches the user's keyring or key file.
    SecretBox::setKey(ChiaveDiProva());
    gGestoreQt = qInstallMessageHandler(raccogliAvvisoQt);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ControlloTransazioni);
    return RUN_ALL_TESTS();
}
