/*
 * Checks the helpers for the user's folders, files, the system version and the conversion between
 * pixels and twips, mostly through tables of cases. Several of them depend on state of the whole
 * process, such as environment variables, the current folder and the default locale. The tests
 * therefore set that state themselves, and put the variables and the folder back afterwards.
 */
#include "app/Utilita.h"
#include "platform/Sistema.h"
#include "platform/ui/Schermo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {
// Sets an environment variable for the length of a scope, or unsets it when valore is null. The
// old value and whether there was one are taken in the initializer list, before the body changes
// anything, and the destructor restores either state.
struct Ambiente {
    Ambiente(const char* nome, const QByteArray* valore) : nome(nome), prima(qgetenv(nome)), cera(qEnvironmentVariableIsSet(nome))
    {
        if (valore)
            qputenv(nome, *valore);
        else
            qunsetenv(nome);
    }
    ~Ambiente()
    {
        if (cera)
            qputenv(nome, prima);
        else
            qunsetenv(nome);
    }
    const char* nome;
    QByteArray prima;
    bool cera;
};
} // namespace

TEST(Sistema, WindowsFolderIsTheUsersConfigurationFolder)
{
    const QString casa = QDir::homePath();
    struct Caso {
        const char* valore; // nullptr: not set
        QString cartella;
    } casi[] = {
        {"/tmp/conf", "/tmp/conf"},
        {"/tmp/conf/", "/tmp/conf"},
        {"", casa + "/.config"},
        {"relativa/conf", casa + "/.config"}, // not absolute: ignored
        {nullptr, casa + "/.config"},
    };
    for (const Caso& c : casi) {
        const QByteArray v = c.valore ? QByteArray(c.valore) : QByteArray();
        // Lives for one turn of the loop, so each case starts from the real environment. The null
        // pointer keeps "not set" apart from the empty value, which is a case of its own.
        Ambiente a("XDG_CONFIG_HOME", c.valore ? &v : nullptr);
        EXPECT_EQ(CartellaSistema(), c.cartella) << (c.valore ? c.valore : "(unset)");
        // Not upper-cased (paths are case sensitive) and always with the final "/".
        EXPECT_EQ(CartellaWindows(), c.cartella + "/");
    }
    EXPECT_EQ(RadiceUnita(), casa + "/");
}

TEST(Sistema, FilesFoldersAndTheCurrentFolder)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QFile f(d + "/a.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir().mkpath(d + "/sub");
    struct Caso {
        QString percorso;
        bool file, cartella;
    } casi[] = {{d + "/a.ini", true, false}, {d + "/sub", false, true}, {d + "/manca", false, false},
                {d + "/A.INI", false, false}, {"", false, false}};
    for (const Caso& c : casi) {
        EXPECT_EQ(EsisteFile(c.percorso), c.file) << c.percorso.toStdString();
        EXPECT_EQ(EsisteCartella(c.percorso), c.cartella) << c.percorso.toStdString();
    }
    const QString prima = QDir::currentPath();
    ASSERT_TRUE(CambiaCartellaCorrente(d + "/sub"));
    // The system reports the current folder with symbolic links resolved, and the temporary folder
    // may lie behind one, so the expected path is resolved too.
    EXPECT_EQ(CartellaCorrente(), QDir(d + "/sub").canonicalPath() + "/");
    EXPECT_FALSE(CambiaCartellaCorrente(d + "/manca"));
    EXPECT_FALSE(CambiaCartellaCorrente(""));
    // Goes back before dir is destroyed, so that the process is not left inside a deleted folder.
    QDir::setCurrent(prima);
}

TEST(Sistema, PrimaVoceAndCreaCartella)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // Created in reverse order, so "m.txt" as the first match shows that names are sorted and not
    // taken as found.
    for (const char* nome : {"z.txt", "m.txt"}) {
        QFile f(d + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name matches "a.txt*": it is passed over with false and returned with true.
    QDir().mkpath(d + "/a.txt.d");
    EXPECT_EQ(PrimaVoce(d + "/*.txt", false), "m.txt");
    EXPECT_EQ(PrimaVoce(d + "/?.txt", false), "m.txt");
    EXPECT_EQ(PrimaVoce(d + "/a.txt*", false), "");
    EXPECT_EQ(PrimaVoce(d + "/a.txt*", true), "a.txt.d");
    EXPECT_EQ(PrimaVoce(QString(d + "/z.txt").replace('/', '\\'), false), "z.txt");
    int errore = -1;
    EXPECT_EQ(PrimaVoce(d + "/*/x", false, &errore), "");
    // A wildcard in the folder part is an error with its own number, unlike a pattern that simply
    // matches nothing.
    EXPECT_EQ(errore, 52);

    int e = 0;
    QString descr;
    EXPECT_TRUE(CreaCartella(d + "/nuova", &e, &descr));
    EXPECT_TRUE(QFileInfo(d + "/nuova").isDir());
    EXPECT_TRUE(CreaCartella(d + "/nuova", &e, &descr)); // already there
    EXPECT_FALSE(CreaCartella(d + "/manca/nuova", &e, &descr)); // one level only
    // 76 means that the path leading to the new folder is missing or runs through a file; 75,
    // below, that the name itself is taken by a file.
    EXPECT_EQ(e, 76);
    EXPECT_FALSE(CreaCartella(d + "/z.txt/x", &e, &descr)); // a file in the way
    EXPECT_EQ(e, 76);
    EXPECT_FALSE(CreaCartella(d + "/z.txt", &e, &descr)); // a file of that name exists
    EXPECT_EQ(e, 75);
}

TEST(Sistema, ExecutableAndVersion)
{
    EXPECT_EQ(NomeEseguibile(), "test_Sistema");
    EXPECT_TRUE(QFileInfo::exists(CartellaEseguibile() + NomeEseguibile()));
    // Two decimals in the system's notation: major + minor / 100.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const quint32 v = ValoreVersioneSistema();
    ASSERT_NE(v, 0u);
    // The lowest byte is the major number and the next one the minor, padded to two digits: 6 and
    // 8 give "6,08", not "6,8".
    const QString atteso = QString::number(v & 0xFF) + "," + QString("%1").arg((v >> 8) & 0xFF, 2, 10, QChar('0'));
    EXPECT_EQ(VersioneWindows(), atteso);
    EXPECT_EQ(VersioneDos(), atteso);
}

TEST(Schermo, TwipsArePixelsTimesFifteen)
{
    struct Caso {
        int pixel, twips;
    } casi[] = {{0, 0}, {1, 15}, {800, 12000}, {-2, -30}};
    for (const Caso& c : casi) {
        EXPECT_EQ(TwipsDaPixel(c.pixel), c.twips);
        EXPECT_EQ(PixelDaTwips(c.twips), c.pixel);
    }
    // The division rounds to the nearest pixel: 7 / 15 is 0.47 and gives 0, while 8 / 15 is 0.53
    // and gives 1.
    EXPECT_EQ(PixelDaTwips(7), 0);
    EXPECT_EQ(PixelDaTwips(8), 1);
    EXPECT_EQ(PixelDaTwips(660), 44);
    const QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(LarghezzaSchermoTwips(), s->size().width() * 15);
    EXPECT_EQ(AltezzaSchermoTwips(), s->size().height() * 15);
}
