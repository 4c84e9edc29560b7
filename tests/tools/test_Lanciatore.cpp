// The development launcher run as the developer runs it, on a data folder of its own.
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>

namespace {

// Folders below the root whose name is the one given.
QStringList cartelleDiNome(const QString& radice, const QString& nome)
{
    QStringList r;
    QDirIterator it(radice, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        if (QFileInfo(c).fileName().compare(nome, Qt::CaseInsensitive) == 0) r << c;
    }
    return r;
}

} // namespace

TEST(Lanciatore, AnOperatorCodeThatLeavesTheDataFolderIsRefusedBeforeAnyFolderIsMade)
{
    for (const char* operatore : {"../FUORI", "X/../../FUORI", "..\\FUORI"}) {
        SCOPED_TRACE(operatore);
        DatiDiProva dati(false);
        dati.ini("BASE", "OPERATORE", operatore);
        QProcess p;
        p.start(QStringLiteral(TARSENDO_LANCIATORE), {dati.iniProgramma(), "GesCliC"});
        ASSERT_TRUE(p.waitForStarted());
        // Past the check the launcher would stop at a message box: end it then.
        const bool finito = p.waitForFinished(20000);
        if (!finito) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(finito) << "the launcher went on past the operator code";
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Codice operatore non valido"));
        EXPECT_EQ(cartelleDiNome(dati.radice(), "FUORI"), QStringList());
        EXPECT_EQ(cartelleDiNome(dati.radice(), "save"), QStringList());
    }
}
