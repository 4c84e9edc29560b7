/*
 * Checks reading and writing of INI files byte by byte. A test puts raw bytes on disk with scrivi,
 * calls the profile functions on that path, then compares the outcome through leggi, which goes
 * back through the reader, or contenuto, which bypasses it. The raw comparison matters because
 * line ends, letter case and encoding could change without a lookup showing it. The failure tests
 * also check that a refused write leaves the old bytes in place.
 */
#include "platform/Profilo.h"
#include "support/LimiteScrittura.h"
#include "support/UtenteComune.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// GoogleTest builds a new fixture for each test, so no file passes from one to the next. dir must
// stay declared before ini, whose initialiser calls dir.path().
struct ProfiloTest : ::testing::Test {
    QTemporaryDir dir;
    QString ini = dir.path() + "/p.ini";
    // Replaces the whole file, with no line-end translation because QIODevice::Text is not set.
    // The file closes when f goes out of scope, before the code under test opens it. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void scrivi(const QByteArray& b)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // the same here.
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
    // The blank after /srv/dati and the quotes around EUR must not reach the caller. Work is
    // commented out and LIRE belongs to another section, so both give DEF under PATH.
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
    // The section is matched ignoring case, but the key comes back spelled as in the file, and the
    // commented Work is not listed.
    EXPECT_EQ(ChiaviSezione("path", ini), (QStringList{"File"}));
}

TEST_F(ProfiloTest, WritingOneKeyKeepsTheRestOfTheFile)
{
    const QByteArray prima = "; nota\r\n[PATH]\r\nFILE=/a\r\nWORK=/b\r\n\r\n[EURO]\r\nLIRE=1\r\n";
    scrivi(prima);
    ASSERT_TRUE(WritePrivateProfileString("path", "work", "/c", ini));
    // The replaced line takes the key's spelling from the call, so WORK becomes work, while the
    // header stays [PATH].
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
    // The new section is set off by a blank line.
    EXPECT_EQ(contenuto(), "[A]\nx=1\n\n[B]\ny=2\n");
    // The folder manca does not exist, and the write fails instead of creating it.
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", dir.path() + "/manca/p.ini"));
}

TEST_F(ProfiloTest, Windows1252FileIsReadAndWrittenBackInItsEncoding)
{
    // "perché" and "€" as a Windows editor saved them.
    scrivi("[TESTI]\r\nA=perch\xE8\r\nB=\x80 10\r\n");
    EXPECT_EQ(leggi("TESTI", "A"), QString::fromUtf8("perchè"));
    EXPECT_EQ(leggi("TESTI", "B"), QString::fromUtf8("€ 10"));
    ASSERT_TRUE(WritePrivateProfileString("TESTI", "C", QString::fromUtf8("città"), ini));
    // The new value is stored as the single byte E0; in UTF-8 the same letter would take two, C3
    // A0.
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
    // Starts as true so that the check below passes only if the call itself returned false.
    bool scritto = true;
    {
        LimiteScrittura limite;
        scritto = WritePrivateProfileString("A", "tre", "3", ini);
    }
    EXPECT_FALSE(scritto);
    EXPECT_EQ(contenuto(), prima);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.ini"}) << "no temporary copy left";
}

TEST_F(ProfiloTest, EveryLineTheWriteDoesNotTouchKeepsItsBytes)
{
    struct Caso {
        const char* nome;
        QByteArray prima;
        QByteArray dopo;  // after writing [A] x=9
    } casi[] = {
        // The five bytes Windows-1252 leaves undefined, beside defined ones.
        {"windows-1252", "[A]\r\nv=\x81\x8D\x8F\x90\x9D \x80\xE8\r\nx=1\r\n",
         "[A]\r\nv=\x81\x8D\x8F\x90\x9D \x80\xE8\r\nx=9\r\n"},
        // UTF-8 (\xC3\x81 is "Á") with one stray Latin-1 byte: read as Windows-1252, written back
        // as it was, not re-encoded.
        {"utf-8 with a stray byte", "[A]\nn=\xC3\x81\xC3\x90 \xF0\x9F\x98\x80\ns=caf\xE9\n",
         "[A]\nn=\xC3\x81\xC3\x90 \xF0\x9F\x98\x80\ns=caf\xE9\nx=9\n"},
        // A byte-order mark, mixed line ends, blanks and a last line without its end.
        {"mark and line ends", "\xEF\xBB\xBF; c\n[A]\r\ny = 2 \t; n\nx=1\r\n[B]\nz=3",
         "\xEF\xBB\xBF; c\n[A]\r\ny = 2 \t; n\nx=9\r\n[B]\nz=3"},
        {"new key after a last line without its end", "[A]\r\ny=2", "[A]\r\ny=2\r\nx=9\r\n"},
    };
    // In the last row y=2 first gains the line end it lacked, otherwise the new key would run on
    // as y=2x=9. In the row before it, z=3 stays without one because the change is elsewhere.
    for (const Caso& c : casi) {
        scrivi(c.prima);
        ASSERT_TRUE(WritePrivateProfileString("A", "x", "9", ini)) << c.nome;
        EXPECT_EQ(contenuto(), c.dopo) << c.nome;
    }
    // The undefined bytes read as the control characters of the same number and write back so.
    scrivi("[A]\r\nv=\x81\x9D\xE8\r\n");
    EXPECT_EQ(leggi("A", "v"), QString(QChar(0x81)) + QChar(0x9D) + QChar(0xE8));
    ASSERT_TRUE(WritePrivateProfileString("A", "w", leggi("A", "v"), ini));
    EXPECT_EQ(contenuto(), "[A]\r\nv=\x81\x9D\xE8\r\nw=\x81\x9D\xE8\r\n");
}

TEST_F(ProfiloTest, ALineBreakInAValueOrAnEndOfNameInANameIsRefused)
{
    // Written as it stands, the first value would add a second [B] section with y=3.
    const QByteArray prima = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
    struct Caso {
        QString sezione, chiave, valore;
    } casi[] = {
        {"A", "x", "2\r\n[B]\r\ny=3"}, {"A", "x", "2\ny=3"}, {"A", "x", "2\r"},
        {"A]x", "x", "2"},              {"A\n[B", "y", "3"},   {"A=", "x", "2"},
        {"A", "y=3", "2"},              {"A", "x\ny", "2"},    {"A", "x]", "2"},
    };
    for (const Caso& c : casi) {
        scrivi(prima);
        // Declared inside the loop so that a reason left by an earlier row cannot satisfy the
        // check.
        QString motivo;
        EXPECT_FALSE(WritePrivateProfileString(c.sezione, c.chiave, c.valore, ini, &motivo))
            << c.sezione.toStdString() << "|" << c.chiave.toStdString() << "|" << c.valore.toStdString();
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_EQ(contenuto(), prima) << c.sezione.toStdString() << "|" << c.chiave.toStdString();
    }
    EXPECT_EQ(leggi("B", "y"), "2");
}

TEST_F(ProfiloTest, AFileThatExistsButCannotBeReadIsNotWrittenOver)
{
    const QByteArray prima = "[A]\r\nuno=1\r\ndue=2\r\n";
    scrivi(prima);
    UtenteComune::apriCartella(dir.path());
    // Write-only: the file could still be overwritten, but its content cannot be read first.
    // Treating it as empty would lose uno and due.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    QString motivo;
    bool scritto = true;
    {
        // Permission bits do not stop root from reading, so the mode alone would prove nothing in
        // a run as root. The object lives just for this call.
        UtenteComune utente;
        scritto = WritePrivateProfileString("A", "tre", "3", ini, &motivo);
    }
    EXPECT_FALSE(scritto);
    EXPECT_TRUE(motivo.contains(ini)) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains("Permission denied")) << motivo.toStdString();
    // Reading must be allowed again first, since contenuto would otherwise return an empty array.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(contenuto(), prima);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.ini"}) << "no temporary copy left";
}
