#include "platform/Profilo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
struct ProfiloTest : ::testing::Test {
    QTemporaryDir dir;
    QString ini = dir.path() + "/p.ini";
    void scrivi(const QByteArray& b)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray contenuto()
    {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString leggi(const char* sez, const char* chiave, const char* def = "DEF")
    {
        return GetPrivateProfileString(sez, chiave, def, ini);
    }
};
} // namespace

TEST_F(ProfiloTest, LookUpIgnoresCaseAndGivesTheDefaultWhenMissing)
{
    scrivi("; top comment\r\n[Path]\r\nFile = /srv/dati \r\n;Work=commented\r\n\r\n[EURO]\r\nLIRE=1936,27\r\n"
           "CODEUR=\"EUR\"\r\n[Vuota]\r\n");
    struct Caso {
        const char* sezione;
        const char* chiave;
        const char* atteso;
    } casi[] = {
        {"PATH", "FILE", "/srv/dati"}, {"path", "file", "/srv/dati"}, {"euro", "Lire", "1936,27"},
        {"EURO", "CODEUR", "EUR"},     {"PATH", "WORK", "DEF"},       {"PATH", "LIRE", "DEF"},
        {"MANCA", "FILE", "DEF"},      {"Vuota", "x", "DEF"},
    };
    for (const Caso& c : casi) EXPECT_EQ(leggi(c.sezione, c.chiave), c.atteso) << c.sezione << "." << c.chiave;
    EXPECT_EQ(GetPrivateProfileString("PATH", "FILE", "DEF", dir.path() + "/manca.ini"), "DEF");
    EXPECT_EQ(ChiaviSezione("path", ini), (QStringList{"File"}));
}

TEST_F(ProfiloTest, WritingOneKeyKeepsTheRestOfTheFile)
{
    const QByteArray prima = "; nota\r\n[PATH]\r\nFILE=/a\r\nWORK=/b\r\n\r\n[EURO]\r\nLIRE=1\r\n";
    scrivi(prima);
    ASSERT_TRUE(WritePrivateProfileString("path", "work", "/c", ini));
    EXPECT_EQ(contenuto(), "; nota\r\n[PATH]\r\nFILE=/a\r\nwork=/c\r\n\r\n[EURO]\r\nLIRE=1\r\n");
    // A new key goes at the end of its section, before the blank line.
    ASSERT_TRUE(WritePrivateProfileString("PATH", "SAVE", "/s", ini));
    EXPECT_EQ(contenuto(), "; nota\r\n[PATH]\r\nFILE=/a\r\nwork=/c\r\nSAVE=/s\r\n\r\n[EURO]\r\nLIRE=1\r\n");
    EXPECT_EQ(leggi("EURO", "LIRE"), "1");
}

TEST_F(ProfiloTest, CreatesFileAndSection)
{
    ASSERT_TRUE(WritePrivateProfileString("BASE", "OPERATORE", "ROSSI", ini));
    ASSERT_TRUE(WritePrivateProfileString("EURO", "CODBASE", "EUR", ini));
    EXPECT_EQ(leggi("BASE", "OPERATORE"), "ROSSI");
    EXPECT_EQ(leggi("EURO", "CODBASE"), "EUR");
    // Unix line ends stay Unix line ends.
    scrivi("[A]\nx=1\n");
    ASSERT_TRUE(WritePrivateProfileString("B", "y", "2", ini));
    EXPECT_EQ(contenuto(), "[A]\nx=1\n\n[B]\ny=2\n");
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", dir.path() + "/manca/p.ini"));
}

TEST_F(ProfiloTest, Windows1252FileIsReadAndWrittenBackInItsEncoding)
{
    // "perché" and "€" as a Windows editor saved them.
    scrivi("[TESTI]\r\nA=perch\xE8\r\nB=\x80 10\r\n");
    EXPECT_EQ(leggi("TESTI", "A"), QString::fromUtf8("perchè"));
    EXPECT_EQ(leggi("TESTI", "B"), QString::fromUtf8("€ 10"));
    ASSERT_TRUE(WritePrivateProfileString("TESTI", "C", QString::fromUtf8("città"), ini));
    EXPECT_EQ(contenuto(), QByteArray("[TESTI]\r\nA=perch\xE8\r\nB=\x80 10\r\nC=citt\xE0\r\n"));
    // A UTF-8 file stays UTF-8.
    scrivi("[TESTI]\nA=perch\xC3\xA8\n");
    EXPECT_EQ(leggi("TESTI", "A"), QString::fromUtf8("perchè"));
    ASSERT_TRUE(WritePrivateProfileString("TESTI", "B", QString::fromUtf8("€"), ini));
    EXPECT_EQ(contenuto(), QByteArray("[TESTI]\nA=perch\xC3\xA8\nB=\xE2\x82\xAC\n"));
}

TEST_F(ProfiloTest, AWriteThatCannotReachTheDiskFailsAndKeepsTheFileWhole)
{
    scrivi("[A]\r\nuno=1\r\ndue=2\r\n");
    const QByteArray prima = contenuto();
    // No byte may be written to a file while the limit holds (the signal would end the test).
    rlimit limite{};
    getrlimit(RLIMIT_FSIZE, &limite);
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit zero = limite;
    zero.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &zero);
    const bool scritto = WritePrivateProfileString("A", "tre", "3", ini);
    setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, segnale);
    EXPECT_FALSE(scritto);
    EXPECT_EQ(contenuto(), prima);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.ini"}) << "no temporary copy left";
}
