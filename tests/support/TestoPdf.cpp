/*
 * Runs pdftotext and pdfinfo on a file and turns what they print into a text or a page count.
 */
#include "support/TestoPdf.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

QString TestoPdf(const QString& file)
{
    if (!QFileInfo::exists(file)) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                          QStringLiteral("-")});
    // A tool that cannot start, takes over ten seconds or exits with an error gives the empty
    // text.
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PaginePdf(const QString& file)
{
    if (!QFileInfo::exists(file)) return 0;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return 0;
    // A line "Pages:   12" gives 12.
    const auto m = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
