// Test entry: one QApplication for the whole run (offscreen platform), then GoogleTest, with a
// check after every test that it left no transaction open.
#include "platform/SecretBox.h"
#include "support/ChiaveDiProva.h"
#include "support/TransazioniAperte.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

namespace {
class ControlloTransazioni : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ControllaTransazioniChiuse("alla fine del test"); }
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
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ControlloTransazioni);
    return RUN_ALL_TESTS();
}
