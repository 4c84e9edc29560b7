// Test entry: one QApplication for the whole run (offscreen platform), then GoogleTest.
#include "platform/SecretBox.h"
#include "support/ChiaveDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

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
    return RUN_ALL_TESTS();
}
