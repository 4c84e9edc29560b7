/*
 * Scripted tests for the file search dialog and for CancellaFile. Steps queued with
 * ModaleScriptata::poi stand in for the user: each receives the dialog being shown and returns its
 * result code, while mostrate and ProgrammiRegistrati::aperti tell afterwards which dialogs
 * appeared and which files were opened. The search is called directly and also through a key press
 * with the main window alive. CancellaFile takes no argument, so its test passes each path in the
 * global gFileDaCancellare.
 */
#include "app/FileDaCancellare.h"
#include "app/ui/RicercaFile.h"
#include "app/ui/Startup.h"
#include "app/ui/Tasti.h"
#include "platform/Sistema.h"
#include "platform/ui/Schermata.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct RicercaFileTest : ::testing::Test {
    QTemporaryDir cartella;
    QWidget form;
    ProgrammiRegistrati programmi;

    // Creates the parent folders too, so "sotto/b.pdf" works in an empty folder. The QFile closes
    // on return, so the byte is on disk before the path is used.
    QString file(const QString& nome)
    {
        const QString p = cartella.path() + "/" + nome;
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return p;
    }
};

TEST_F(RicercaFileTest, TheDialogOpensOnTheFolderOwnedByTheFormAndThePickedFileIsOpened)
{
    file("a.txt");
    const QString scelto = file("sotto/b.pdf");
    ModaleScriptata modali;
    modali.poi([&](QDialog* d) {
        auto* dlg = qobject_cast<QFileDialog*>(d);
        EXPECT_TRUE(dlg);
        // EXPECT_TRUE does not stop the step, so this return keeps a null dlg from being
        // dereferenced below.
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_EQ(dlg->parentWidget(), &form);
        // Compared as QFileInfo, so two spellings of the same folder still match.
        EXPECT_EQ(QFileInfo(dlg->directory().path()), QFileInfo(cartella.path()));
        dlg->selectFile(scelto);
        d->accept();  // QFileDialog::accept checks the selection as the Open button does
        // The dialog's own result, not a fixed Accepted: a selection that accept() refuses then
        // shows up as a failure.
        return dlg->result();
    });
    EXPECT_TRUE(ApriRicercaFile(&form, cartella.path() + "/"));
    EXPECT_EQ(modali.mostrate(), QStringList({"ApriRicercaFile"}));
    EXPECT_EQ(programmi.aperti(), QStringList({scelto}));
}

TEST_F(RicercaFileTest, CancelOpensNothingAndAMissingFolderShowsNothing)
{
    file("a.txt");
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_FALSE(ApriRicercaFile(&form, cartella.path()));
    // No step left: a dialog shown now would fail the test.
    EXPECT_FALSE(ApriRicercaFile(&form, cartella.path() + "/manca/"));
    EXPECT_FALSE(ApriRicercaFile(&form, QString()));
    EXPECT_TRUE(programmi.aperti().isEmpty());
}

struct Schermo : Schermata {
    QLineEdit* txtCodice = new QLineEdit(this);
};

TEST(RicercaFileCtrlF, TheMainWindowInstallsTheSearchForCtrlFOnTheRootFolder)
{
    DatiDiProva dati;
    dati.chiudiDatabase();
    auto prima = ImpostaGestoreFine([](int) {});
    OpzioniAvvio o;
    o.cartellaProgramma = dati.radice();
    o.nomeEseguibile = QStringLiteral("tarsendo");
    o.schermoTwips = QSize(12000, 9000);
    {
        // The inner scope destroys the form and then the main window before gApriRicercaFile is
        // checked below.
        RispostaScriptata risposte;
        risposte.rispondiDefault(true);
        Startup finestra(o);
        InstallaGestoreTasti();
        Schermo s;
        s.show();
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        ModaleScriptata modali;
        QString vista;
        QWidget* padre = nullptr;
        modali.poi([&](QDialog* d) {
            padre = d->parentWidget();
            if (auto* dlg = qobject_cast<QFileDialog*>(d)) vista = dlg->directory().path();
            return int(QDialog::Rejected);
        });
        // Alt is held along with Ctrl and the search must still open. The step runs inside this
        // call, so vista and padre are set when it returns.
        QTest::keyClick(s.txtCodice, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(modali.mostrate(), QStringList({"ApriRicercaFile"}));
        EXPECT_EQ(padre, &s);
        EXPECT_EQ(vista, QDir(RadiceUnita()).path()) << "the root of the current drive is the home folder";
        // The key must not also reach the field as text.
        EXPECT_TRUE(s.txtCodice->text().isEmpty());
    }
    EXPECT_FALSE(gApriRicercaFile);
    ImpostaGestoreFine(prima);
}

TEST(CancellaFileTest, DeletesTheFileAndIgnoresWhatCannotBeDeleted)
{
    QTemporaryDir dir;
    const QString p = dir.path() + "/da_togliere.tmp";
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir().mkpath(dir.path() + "/cartella");
    // Keeps the folder non-empty; its survival shows that neither spelling of the folder path
    // removed the contents.
    QFile dentro(dir.path() + "/cartella/resta.txt");
    ASSERT_TRUE(dentro.open(QIODevice::WriteOnly));
    dentro.close();

    // The file, the same file again (now missing), a folder written both ways, no path.
    const QString percorsi[] = {p, p, dir.path() + "/cartella", dir.path() + "/cartella/", QString()};
    for (const QString& percorso : percorsi) {
        gFileDaCancellare = percorso;
        CancellaFile();
        // The global must keep its path after the call, whether or not anything was deleted.
        EXPECT_EQ(gFileDaCancellare, percorso);
    }
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_TRUE(QFile::exists(dir.path() + "/cartella/resta.txt"));
    gFileDaCancellare.clear();
}
} // namespace
