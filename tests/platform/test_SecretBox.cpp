/*
 * Checks that text sealed by SecretBox opens only with the key that sealed it, that values stored
 * unsealed still read as they are, and where the key comes from. SecretBox keeps its key for the
 * whole process, so each test starts from a key injected by the fixture. The tests on key files
 * first replace that key, with useKeyFile or reset, and the file is then read or made at the first
 * seal or open. The last two tests steer the default choice through environment variables and put
 * those back before any assertion can end the test early.
 */
#include "platform/SecretBox.h"
#include "support/ChiaveDiProva.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Every test starts and ends on a key of its own: none reaches the user's keyring or key file.
struct SecretBoxTest : ::testing::Test {
    QByteArray chiave = ChiaveDiProva();
    QTemporaryDir dir;
    void SetUp() override { SecretBox::setKey(chiave); }
    // A new key again, so that the next user of SecretBox does not go on with a key read from this
    // test's folder, which is deleted with the fixture.
    void TearDown() override { SecretBox::setKey(ChiaveDiProva()); }
    // The same path that SecretBox chooses by default when XDG_CONFIG_HOME is dir, which the last
    // two tests rely on. Neither the file nor its folder exists at the start.
    QString fileChiave() const { return dir.path() + "/tarsendo/secretbox.key"; }
    // Returns the permission bits alone, or -1 when the path cannot be read, so a missing file
    // never compares equal to an expected mode.
    static int permessi(const QString& percorso)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(percorso).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
};

TEST_F(SecretBoxTest, SealedTextHoldsNoPlainTextAndOpensBack)
{
    for (const QString& chiaro : {QString("segreto"), QString("Pa$$w0rd àèìòù €"), QString(), QString("sb1:")}) {
        SCOPED_TRACE(chiaro.toStdString());
        const auto sigillato = SecretBox::seal(chiaro);
        ASSERT_TRUE(sigillato.has_value());
        EXPECT_TRUE(sigillato->startsWith(SecretBox::versionMark()));
        EXPECT_TRUE(SecretBox::isSealed(*sigillato));
        // The empty text is contained in every string, and a text as short as four characters
        // could turn up in the mark or by chance, so only longer ones are looked for.
        if (chiaro.size() > 4) EXPECT_FALSE(sigillato->contains(chiaro));
        EXPECT_NE(*SecretBox::seal(chiaro), *sigillato) << "a new nonce for every seal";
        EXPECT_EQ(SecretBox::open(*sigillato), chiaro);
    }
}

TEST_F(SecretBoxTest, APlainValueFromBeforeReadsAsItIs)
{
    // Several of these begin like a sealed text but carry nothing, too little or invalid
    // characters after the prefix. The prefix alone must not count as a seal, or an old password
    // that happens to start with it would become unreadable.
    for (const char* chiaro : {"vecchia", "", " ", "sb1:", "sb1:abc", "sb1:!!!!", "SB1:QUJD"}) {
        SCOPED_TRACE(chiaro);
        EXPECT_FALSE(SecretBox::isSealed(chiaro));
        EXPECT_EQ(SecretBox::open(chiaro), QString(chiaro));
    }
}

TEST_F(SecretBoxTest, AnotherKeyOrADamagedTextDoesNotOpen)
{
    const QString sigillato = *SecretBox::seal("segreto");
    QString alterato = sigillato;
    // Whatever letter stands there, the swap puts a different one, so the text always changes.
    alterato[alterato.size() - 3] = alterato[alterato.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(SecretBox::open(alterato), std::nullopt);
    // ChiaveDiProva gives another key at each call. The wrong key must yield no value at all, and
    // neither the sealed text nor garbage.
    SecretBox::setKey(ChiaveDiProva());
    EXPECT_EQ(SecretBox::open(sigillato), std::nullopt);
    // Going back to the first key shows that the text itself was sound and that only the key made
    // the difference.
    SecretBox::setKey(chiave);
    EXPECT_EQ(SecretBox::open(sigillato), QString("segreto"));
}

TEST_F(SecretBoxTest, KeyFileIsMadeForTheUserOnlyAndKeptAcrossRuns)
{
    SecretBox::useKeyFile(fileChiave());
    EXPECT_FALSE(QFileInfo::exists(fileChiave())) << "the key is looked up on first use only";
    const QString sigillato = *SecretBox::seal("segreto");
    ASSERT_TRUE(QFileInfo::exists(fileChiave()));
    EXPECT_EQ(permessi(fileChiave()), 0600);
    EXPECT_EQ(permessi(QFileInfo(fileChiave()).path()), 0700);

    // The next run reads the same key; a file that others could read is closed to them first.
    ASSERT_EQ(::chmod(QFile::encodeName(fileChiave()).constData(), 0644), 0);
    // Forgets the key held in memory, as a new run would, so the open below can succeed only by
    // reading the file.
    SecretBox::reset();
    SecretBox::useKeyFile(fileChiave());
    EXPECT_EQ(SecretBox::open(sigillato), QString("segreto"));
    EXPECT_EQ(permessi(fileChiave()), 0600);

    // The injected key is not the file's.
    SecretBox::setKey(chiave);
    EXPECT_EQ(SecretBox::open(sigillato), std::nullopt);
}

TEST_F(SecretBoxTest, ADamagedKeyFileIsNeitherUsedNorReplaced)
{
    QDir().mkpath(QFileInfo(fileChiave()).path());
    QFile f(fileChiave());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non una chiave\n");
    f.close();
    SecretBox::useKeyFile(fileChiave());
    EXPECT_EQ(SecretBox::seal("segreto"), std::nullopt) << "nothing is sealed without a key";
    // Correct mark and valid Base64 of 48 bytes: this has the form of a sealed text, so it must
    // fail for want of a key and not come back as a plain value.
    EXPECT_EQ(SecretBox::open(SecretBox::versionMark() + QByteArray(48, 'A').toBase64()), std::nullopt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("non una chiave\n")) << "what it sealed before stays recoverable";
}

TEST_F(SecretBoxTest, WithoutASessionBusTheDefaultKeyFileServesAtOnce)
{
    // An unset variable and an empty one both read as empty through qgetenv, so c_era records
    // which it was and the restore can unset it again.
    struct Variabile {
        const char* nome;
        QByteArray prima;
        bool c_era;
    };
    QList<Variabile> variabili;
    for (const char* n : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
        variabili.append({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
    QTemporaryDir runtime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Clearing the address is not enough, because a D-Bus client may also look for a socket named
    // "bus" in the runtime folder; an empty folder rules that out.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));  // no bus socket in it
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    // Drops the key injected by SetUp; with it in place, no key source would be looked up.
    SecretBox::reset();
    EXPECT_EQ(SecretBox::defaultKeyFile(), fileChiave());
    QElapsedTimer tempo;
    tempo.start();
    const auto sigillato = SecretBox::seal("segreto");
    EXPECT_LT(tempo.elapsed(), 2000);
    for (const auto& v : variabili) {
        if (v.c_era) qputenv(v.nome, v.prima);
        else qunsetenv(v.nome);
    }
    ASSERT_TRUE(sigillato.has_value());
    EXPECT_EQ(permessi(fileChiave()), 0600);
    // Naming the file outright and opening the text proves that the key used for sealing was the
    // one written there.
    SecretBox::useKeyFile(fileChiave());
    EXPECT_EQ(SecretBox::open(*sigillato), QString("segreto"));
}

// A session bus of the test's own, with no service files, so nothing can be activated on it:
// a bus without a keyring service sends the key to the file, without waiting.
TEST_F(SecretBoxTest, ABusWithoutAKeyringServiceSendsTheKeyToTheFile)
{
    const QString dbus = QStandardPaths::findExecutable("dbus-daemon");
    if (dbus.isEmpty()) GTEST_SKIP() << "no dbus-daemon on this machine";
    const QString config = dir.path() + "/bus.conf";
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                    .arg(dir.path())
                    .toUtf8());
    }
    QProcess bus;
    // The daemon writes its address to standard output, where it is read below, and without
    // forking it stays a child of this process, so that kill reaches it.
    bus.start(dbus, {"--config-file=" + config, "--print-address", "--nofork"});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QByteArray indirizzo = bus.readLine().trimmed();
    ASSERT_FALSE(indirizzo.isEmpty());

    const QByteArray indirizzoPrima = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const bool c_era = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray configPrima = qgetenv("XDG_CONFIG_HOME");
    const bool configC_era = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("DBUS_SESSION_BUS_ADDRESS", indirizzo);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    SecretBox::reset();
    QElapsedTimer tempo;
    tempo.start();
    const auto sigillato = SecretBox::seal("segreto");
    const qint64 durata = tempo.elapsed();
    if (c_era) qputenv("DBUS_SESSION_BUS_ADDRESS", indirizzoPrima);
    else qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (configC_era) qputenv("XDG_CONFIG_HOME", configPrima);
    else qunsetenv("XDG_CONFIG_HOME");
    // The bus is stopped and the variables are back before the first assertion on the result,
    // since a failed ASSERT leaves the test at once.
    bus.kill();
    bus.waitForFinished();

    ASSERT_TRUE(sigillato.has_value());
    // Far below the usual D-Bus reply timeout of 25 seconds, so a call left waiting for an absent
    // service would show.
    EXPECT_LT(durata, 2000);
    ASSERT_TRUE(QFileInfo::exists(fileChiave()));
    SecretBox::useKeyFile(fileChiave());
    EXPECT_EQ(SecretBox::open(*sigillato), QString("segreto"));
}

} // namespace
