#include "platform/ui/FinestraMessaggi.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarsendo"));
    InstallaFinestraMessaggi();
    return 0;
}
