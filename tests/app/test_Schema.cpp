// The program's schema on a fresh data folder: every table of the work database's attachment
// list and the other tables stand in the database they belong to, with the sizes and keys
// that the screens rely on.
#include "app/Archivi.h"
#include "support/DatiDiProva.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {
struct Collocazione {
    const char* tabella;
    const Database* db;
};

TEST(Schema, OgniTabellaCollegataEsisteNelSuoDatabase)
{
    DatiDiProva dati;
    for (const auto& t : TabelleCollegateBase()) {
        EXPECT_TRUE(gDbOperativo.EsisteTabella(t)) << t.toStdString();
        EXPECT_FALSE(gDbVisite.EsisteTabella(t)) << t.toStdString();
        // The work database gets them only as attachments, never as tables of its own.
        EXPECT_FALSE(gDbLavoro.EsisteTabella(t)) << t.toStdString();
    }
    for (const auto& t : TabelleCollegateVisite()) {
        EXPECT_TRUE(gDbVisite.EsisteTabella(t)) << t.toStdString();
        EXPECT_FALSE(gDbOperativo.EsisteTabella(t)) << t.toStdString();
    }
    EXPECT_TRUE(gDbIndici.EsisteTabella("Indici"));
    EXPECT_FALSE(gDbOperativo.EsisteTabella("Indici"));
    EXPECT_EQ(TabelleCollegateBase().size() + TabelleCollegateVisite().size(), 49);
}

TEST(Schema, TabelleNonCollegateEDiLavoro)
{
    DatiDiProva dati;
    const Collocazione casi[] = {
        {"MandatiPac", &gDbOperativo}, {"TabTipiPac", &gDbOperativo}, {"PrtTesta", &gDbLavoro},
        {"PrtCorpo", &gDbLavoro},      {"PrtPiede", &gDbLavoro},      {"PrtClienti", &gDbLavoro},
        {"WkAzioni", &gDbVisite},
    };
    for (const auto& c : casi) EXPECT_TRUE(c.db->EsisteTabella(c.tabella)) << c.tabella;
}

struct Dimensione {
    const Database* db;
    const char* tabella;
    const char* campo;
    int attesa;
};

TEST(Schema, DimensioniDeiCampiDiTesto)
{
    DatiDiProva dati;
    const Dimensione casi[] = {
        {&gDbOperativo, "Clienti", "CliCodiceFiscale", 16},
        {&gDbOperativo, "Clienti", "CliCap", 5},
        {&gDbOperativo, "Clienti", "CliVisite", 13},
        {&gDbOperativo, "Localita", "LocLocalita", 50},
        {&gDbOperativo, "Localita", "LocProvincia", 2},
        {&gDbOperativo, "TabNazioni", "Descrizione", 17},
        {&gDbOperativo, "TabNazioni", "CodiceISO", 2},
        {&gDbOperativo, "Moduli", "MdKey", 15},
        {&gDbOperativo, "Moduli", "MdTitolo", 50},
        {&gDbOperativo, "TabProdExpo", "Codice", 4},
        {&gDbOperativo, "TabTipiPac", "Descrizione", 18},
        {&gDbIndici, "Indici", "IndMoneta", 3},
        {&gDbOperativo, "TabCambi", "CmbMoneta", 3},
        {&gDbVisite, "Appuntamenti", "ApNote", 100},
        {&gDbVisite, "TabAzioni", "TbaDescrizione", 25},
        {&gDbOperativo, "Percorsi", "Codice", 20},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.db->DimensioneCampo(c.tabella, c.campo), c.attesa) << c.tabella << "." << c.campo;
}

// The keys that the look-ups seek on refuse a second row with the same key.
struct Chiave {
    const Database* db;
    const char* inserimento;
};

TEST(Schema, ChiaviUnicheRifiutanoIDoppioni)
{
    DatiDiProva dati;
    const Chiave casi[] = {
        {&gDbOperativo, "INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (7, 'ROSSI')"},
        {&gDbIndici, "INSERT INTO indici.Indici (IndProdotto, IndData, IndValore) VALUES ('F01', 2, 999999999)"},
        {&gDbOperativo, "INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('000000001', 7)"},
        {&gDbOperativo, "INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', 40000, 1.1)"},
        {&gDbVisite, "INSERT INTO visite.VisiteN (VsCliente, VsData) VALUES (7, 40000)"},
        {&gDbOperativo, "INSERT INTO dati.Moduli (MdPrg, MdKey) VALUES (10, 'CmxProd')"},
    };
    for (const auto& c : casi) {
        EXPECT_TRUE(c.db->Execute(c.inserimento).ok) << c.inserimento;
        EXPECT_FALSE(c.db->Execute(c.inserimento).ok) << c.inserimento;
    }
    // Keys compare without regard to case.
    EXPECT_FALSE(gDbOperativo.Execute("INSERT INTO dati.Moduli (MdPrg, MdKey) VALUES (20, 'CMXPROD')").ok);
    // Two holders of one mandate are two rows.
    EXPECT_TRUE(gDbOperativo.Execute("INSERT INTO dati.Cointestatari (CoMandato, CoCliente) VALUES ('000000001', 8)").ok);
}

TEST(Schema, IndiciConIlNomeDellaTabella)
{
    DatiDiProva dati;
    const char* casi[][2] = {
        {"dati", "Cointestatari_ManCli"}, {"dati", "Cointestatari_CliMan"}, {"dati", "Movimenti_PerMandato"},
        {"indici", "Indici_perdata"},     {"dati", "AbbVisite_abbinati"},   {"dati", "TabNazioni_secondaria"},
    };
    for (const auto& c : casi) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'index' AND name = ?").arg(c[0]);
        EXPECT_EQ(gDbLavoro.Valore(sql, {QString::fromLatin1(c[1])}).toInt(), 1) << c[1];
    }
}
} // namespace

namespace {
QStringList colonne(const QString& alias, const QString& tabella)
{
    QStringList r;
    QSqlQuery q = gDbLavoro.Query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabella, alias});
    while (q.next()) r << q.value(0).toString();
    return r;
}

// Some tables are read by position (a mandate is copied by position, the client print table
// follows the client table), so their columns keep the declared order whichever subsystem
// registered a part of the table first.
TEST(Schema, OrdineDelleColonne)
{
    DatiDiProva dati;
    const QStringList mandati = colonne("dati", "Mandati");
    ASSERT_GE(mandati.size(), 28);
    EXPECT_EQ(mandati.mid(0, 4), (QStringList{"ManMandato", "ManProdotto", "ManPiano", "ManTipo"}));
    EXPECT_EQ(mandati.at(27), "ManDAS");
    const QStringList clienti = colonne("dati", "Clienti");
    ASSERT_GE(clienti.size(), 32);
    EXPECT_EQ(clienti.mid(0, 8), (QStringList{"CliCodice", "CliRagsoc", "CliRagsocEstesa", "CliIndirizzo", "CliLocalita",
                                              "CliCap", "CliProvincia", "CliNazione"}));
    EXPECT_EQ(colonne("main", "PrtClienti").mid(0, 32), clienti.mid(0, 32));
    EXPECT_EQ(gDbOperativo.DimensioneCampo("Mandati", "ManMandato"), 15);
    EXPECT_EQ(gDbOperativo.DimensioneCampo("Clienti", "CliRagsoc"), 35);
}

TEST(Schema, RegistrazioneConOrdineCompletoRiordina)
{
    RegistraTabelle({{DbSchema::Lavoro, "ProvaOrdine", {"B INTEGER", "Z TEXT(3)"}, {}}});
    RegistraTabelle({{DbSchema::Lavoro, "ProvaOrdine", {"A INTEGER", "Z TEXT(9)", "B INTEGER"}, {}}}, true);
    RegistraTabelle({{DbSchema::Lavoro, "ProvaOrdine", {"C INTEGER"}, {}}});
    const DefTabella d = DefinizioneTabella("ProvaOrdine", DbSchema::Lavoro);
    EXPECT_EQ(d.colonne, (QStringList{"A INTEGER", "Z TEXT(9)", "B INTEGER", "C INTEGER"}));
}
} // namespace
