/*
 * Checks how the password field of a mandate is sealed when written and opened when read.
 * ScriviManPassWd stores the sealed text and LeggiManPassWd gives the plain one back, while
 * conservato fetches the raw column so that both forms can be compared. Values stored without a
 * seal are still readable, and a blank password is kept as one blank. The key is state held by
 * SecretBox outside the fixture, so it is set before each test and replaced after it.
 */
#include "app/Archivi.h"
#include "mandates/Mandati.h"
#include "platform/SecretBox.h"
#include "support/ChiaveDiProva.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct ManPassWdTest : ::testing::Test {
    DatiDiProva dati;
    QByteArray chiave = ChiaveDiProva();

    void SetUp() override
    {
        SecretBox::setKey(chiave);
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPassWd) VALUES"
                                         " ('M1', 'P', NULL), ('M2', 'P', 'vecchia'), ('M3', 'P', ' ')").ok);
    }
    void TearDown() override { SecretBox::setKey(ChiaveDiProva()); }
    static QString conservato(const char* mandato)
    {
        return gDbOperativo.Valore("SELECT ManPassWd FROM dati.Mandati WHERE ManMandato = ?", {mandato}).toString();
    }
};

TEST_F(ManPassWdTest, StoredBytesNeverHoldThePlainText)
{
    // The accented letter takes 2 bytes in UTF-8 and the euro sign 3, so the 18 characters make 21
    // bytes to seal.
    const QString segreto = QString("àbcdefghijklmnopq€");  // 18 characters, some of several bytes
    ASSERT_TRUE(ScriviManPassWd("M1", segreto).ok);
    const QString c = conservato("M1");
    EXPECT_TRUE(c.startsWith(SecretBox::versionMark()));
    EXPECT_FALSE(c.contains("bcdefgh"));
    EXPECT_LE(c.size(), gDbOperativo.DimensioneCampo("Mandati", "ManPassWd")) << "the sealed form fits the column";
    EXPECT_EQ(LeggiManPassWd("M1"), segreto);
}

TEST_F(ManPassWdTest, APlainValueFromBeforeIsReadAndSealedAtTheNextSave)
{
    // Starts as the opposite of the expected result, so the check shows that the call sets it.
    bool ok = false;
    EXPECT_EQ(ManPassWdInChiaro(conservato("M2"), &ok), "vecchia");
    EXPECT_TRUE(ok);
    // The mandate screen saves what it shows.
    ASSERT_TRUE(ScriviManPassWd("M2", LeggiManPassWd("M2")).ok);
    EXPECT_FALSE(conservato("M2").contains("vecchia"));
    EXPECT_TRUE(SecretBox::isSealed(conservato("M2")));
    EXPECT_EQ(LeggiManPassWd("M2"), "vecchia");
}

TEST_F(ManPassWdTest, BlankAndEmptyPasswords)
{
    EXPECT_EQ(LeggiManPassWd("M1"), "") << "an empty field";
    EXPECT_EQ(LeggiManPassWd("M3"), "") << "one blank, as the register creates it";
    EXPECT_EQ(LeggiManPassWd("NESSUNO"), "");
    ASSERT_TRUE(ScriviManPassWd("M2", "   ").ok);
    EXPECT_EQ(conservato("M2"), " ");
}

TEST_F(ManPassWdTest, WithoutAKeyNothingIsStoredAndAnotherUsersValueDoesNotOpen)
{
    ASSERT_TRUE(ScriviManPassWd("M1", "segreto").ok);
    const QString sigillato = conservato("M1");

    // A second call of ChiaveDiProva gives a different key, under which the value sealed before
    // must not open: the text comes back empty and ok turns false.
    SecretBox::setKey(ChiaveDiProva());
    bool ok = true;
    EXPECT_EQ(ManPassWdInChiaro(sigillato, &ok), "");
    EXPECT_FALSE(ok);

    // A key file that is not a key: no key can be had, and the plain text must not be stored.
    QTemporaryDir dir;
    const QString file = dir.path() + "/secretbox.key";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    SecretBox::useKeyFile(file);
    EXPECT_FALSE(ScriviManPassWd("M2", "nuova").ok);
    // The refused write leaves the earlier value in place.
    EXPECT_EQ(conservato("M2"), "vecchia");
    EXPECT_EQ(ManPassWdDaSalvare("nuova"), std::nullopt);
    EXPECT_EQ(ManPassWdDaSalvare(""), QString(" ")) << "a blank password needs no key";
}

} // namespace
