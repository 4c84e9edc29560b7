// The spreadsheet program through LibreOffice: a workbook the test makes, its sheets found by
// name, cells written, a formula recalculated and read back, and the file left unchanged when
// closed without saving.
#include "platform/FoglioCalcoloLibreOffice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Sheet "Saldi" is where the balances go; "Calcolo" doubles its A1 and names it in B1.
const char* const kCartella = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="Saldi"><table:table-row><table:table-cell/></table:table-row></table:table>
  <table:table table:name="Calcolo"><table:table-row>
   <table:table-cell table:formula="of:=[$Saldi.A1]*2" office:value-type="float" office:value="0"/>
   <table:table-cell office:value-type="string"><text:p>TESTO</text:p></table:table-cell>
  </table:table-row></table:table>
 </office:spreadsheet></office:body></office:document>
)";

TEST(FoglioCalcoloLibreOffice, WritesRecalculatesAndReadsBackWithoutSaving)
{
    ASSERT_FALSE(PonteFoglioCalcolo().isEmpty());
    QTemporaryDir dir;
    const QString file = dir.path() + "/rendimento.fods";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kCartella);
    }
    QFile prima(file);
    ASSERT_TRUE(prima.open(QIODevice::ReadOnly));
    const QByteArray contenuto = prima.readAll();
    prima.close();

    QString errore;
    std::unique_ptr<CartellaFoglioCalcolo> c = ApriCartellaLibreOffice(file, &errore, true);
    ASSERT_TRUE(c) << errore.toStdString();
    const QStringList fogli = c->fogli();
    EXPECT_EQ(fogli, QStringList({"Saldi", "Calcolo"}));
    EXPECT_EQ(CercaFoglio(fogli, "calcolo"), 1);
    EXPECT_EQ(CercaFoglio(fogli, ""), 0);
    EXPECT_EQ(CercaFoglio(fogli, "Altro"), -1);

    EXPECT_TRUE(c->scrivi(0, 1, 1, 21.5));
    EXPECT_TRUE(c->scrivi(0, 2, 3, QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(c->ricalcola());
    EXPECT_EQ(c->leggi(1, 1, 1), QVariant(43.0));
    EXPECT_EQ(c->leggi(1, 1, 2), QVariant(QStringLiteral("TESTO")));
    EXPECT_EQ(c->leggi(0, 2, 3), QVariant(QStringLiteral("ROSSI MARIO")));
    // A sheet out of range is an error the caller is told about.
    EXPECT_FALSE(c->scrivi(5, 1, 1, 1.0));
    EXPECT_FALSE(c->errore().isEmpty());
    EXPECT_TRUE(c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare));
    c.reset();

    QFile dopo(file);
    ASSERT_TRUE(dopo.open(QIODevice::ReadOnly));
    EXPECT_EQ(dopo.readAll(), contenuto);
}

TEST(FoglioCalcoloLibreOffice, AMissingFileIsAnError)
{
    QString errore;
    EXPECT_FALSE(ApriCartellaLibreOffice("/percorso/inesistente.xls", &errore, true));
    EXPECT_FALSE(errore.isEmpty());
}

} // namespace
