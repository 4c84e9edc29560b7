// The data-folder tool: a folder made ready for the program, refused a second time, made again
// when forced; the demo data the same on every run and coherent with itself.
#include "app/Archivi.h"
#include "app/CartellaDati.h"
#include "app/Colori.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Mandato.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"
#include "platform/FoglioCalcolo.h"
#include "platform/FoglioCalcoloLibreOffice.h"
#include "platform/Profilo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {
const int kOggi = DataOle(2024, 6, 14);

// Opens the four databases of a made folder on the workspace.
void apri(const QString& radice, const QString& operatore)
{
    Workspace& ws = Workspace::predefinito();
    ws.chiudiTutto();
    ASSERT_TRUE(ws.apri("main", radice + "/lavoro/" + operatore + "/" + gFileDbLavoro).ok);
    ASSERT_TRUE(ws.apri("dati", radice + "/dati/" + operatore + "/" + gFileDbOperativo).ok);
    ASSERT_TRUE(ws.apri("visite", radice + "/dati/" + operatore + "/" + gFileDbVisite).ok);
    ASSERT_TRUE(ws.apri("indici", radice + "/dati/" + gFileDbIndici).ok);
}

int conta(const QString& sql)
{
    return gDbLavoro.Valore(sql).toInt();
}

// Every row of a query as one text, for comparing two runs.
QStringList righe(const QString& sql)
{
    QStringList r;
    QSqlQuery q = gDbLavoro.Query(sql);
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
        r << campi.join('|');
    }
    return r;
}

struct CartellaDatiTest : ::testing::Test {
    QTemporaryDir dir;
    QString reports;
    void SetUp() override
    {
        // A small report folder of our own, so the copy is seen without the source tree.
        reports = dir.path() + "/sorgenti";
        QDir().mkpath(reports);
        for (const char* f : {"CmxProd.rpt", "SitxCli.rpt"}) {
            QFile file(reports + "/" + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("REPORT\n");
        }
    }
    void TearDown() override { Workspace::predefinito().chiudiTutto(); }
    OpzioniCartella opzioni(bool demo = false, bool forza = false) const
    {
        OpzioniCartella o;
        o.demo = demo;
        o.sovrascrivi = forza;
        o.dirReport = reports;
        o.oggi = kOggi;
        return o;
    }
};

TEST_F(CartellaDatiTest, CartellaPronta)
{
    const QString radice = dir.path() + "/demo";
    ASSERT_TRUE(CreaCartellaDati(radice, "rossi", opzioni()).ok);
    const QString ini = radice + "/" + kIniProgrammaCartella;
    const QString comune = radice + "/" + kIniComuneCartella;
    // The operator is kept in upper case; the paths end with "/".
    EXPECT_EQ(GetPrivateProfileString("BASE", "OPERATORE", "", ini), "ROSSI");
    EXPECT_EQ(GetPrivateProfileString("PATH", "FILE", "", ini), QDir(radice).absolutePath() + "/dati/");
    EXPECT_EQ(GetPrivateProfileString("PATH", "WORK", "", ini), QDir(radice).absolutePath() + "/lavoro/");
    EXPECT_EQ(GetPrivateProfileString("PATH", "Fileini", "", ini), QDir(comune).absolutePath());
    EXPECT_EQ(GetPrivateProfileString("PARAMETRI", "MANDATO", "", comune), "9-9");
    const QString moduli = GetPrivateProfileString("REPORT", "MODULI", "", ini);
    EXPECT_TRUE(QFileInfo::exists(moduli + "CmxProd.rpt"));
    EXPECT_TRUE(QFileInfo::exists(moduli + "SitxCli.rpt"));
    EXPECT_TRUE(QFileInfo(moduli + "ROSSI").isDir());
    // The workspace is left closed.
    EXPECT_FALSE(Workspace::predefinito().connesso());

    apri(radice, "ROSSI");
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Moduli"), 26);
    EXPECT_EQ(gDbLavoro.Valore("SELECT MdFile FROM dati.Moduli WHERE MdKey = 'ScadPoliz'").toString(), "ScadPoliz.rpt");
    // The causals that the shared ini names exist, with the sign and type their use needs.
    const char* causali[][3] = {{"SI+", "+", "V"}, {"SI-", "-", "V"}, {"PM+", "N", "X"}, {"PM-", "N", "X"},
                                {"RTT", "N", "X"}, {"LTO", "-", "P"}, {"PPE", "-", "P"}};
    for (const auto& c : causali) {
        EXPECT_EQ(gDbLavoro.Valore("SELECT Segno || Tipo FROM dati.TabCausali WHERE Codice = ?", {c[0]}).toString(),
                  QString(c[1]) + c[2])
            << c[0];
    }
    EXPECT_EQ(GetPrivateProfileString("PARAMETRI", "Causali0", "", comune), "LTO|");
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabCausali WHERE Azione = 12 AND Codice = 'LTO'"), 1);
    // Every place's province is a province; every modality "00" used by new mandates exists.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Localita WHERE LocProvincia NOT IN (SELECT Codice FROM dati.TabProvincie)"), 0);
    EXPECT_GT(conta("SELECT count(*) FROM dati.Localita"), 5);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabModalita WHERE Codice = '00'"), 1);
    EXPECT_GT(conta("SELECT count(*) FROM dati.TabNazioni WHERE GesCmb > 0 AND TipoNaz = 'N'"), 2);
    // Without the demo option there are no clients but the generic one of the appointments,
    // nor products; the agenda's cut mark is a state.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Clienti WHERE CliCodice <> 9999999"), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = 9999999").toString(), "CLIENTE GENERICO");
    EXPECT_EQ(conta("SELECT count(*) FROM dati.tabStatiApp WHERE Codice = '#'"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabProdotti"), 0);
}

TEST_F(CartellaDatiTest, RifiutataLaSecondaVoltaRifattaConForza)
{
    const QString radice = dir.path() + "/demo";
    ASSERT_TRUE(CreaCartellaDati(radice, "DEMO", opzioni(true)).ok);
    // Something of the user's in the folder: it must survive a forced re-creation.
    const QString estraneo = radice + "/appunti.txt";
    {
        QFile f(estraneo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mio");
    }
    const EsitoCartella rifiuto = CreaCartellaDati(radice, "DEMO", opzioni());
    EXPECT_FALSE(rifiuto.ok);
    EXPECT_FALSE(rifiuto.errore.isEmpty());
    apri(radice, "DEMO");
    EXPECT_GT(conta("SELECT count(*) FROM dati.Clienti"), 0);  // untouched by the refusal
    Workspace::predefinito().chiudiTutto();

    ASSERT_TRUE(CreaCartellaDati(radice, "DEMO", opzioni(false, true)).ok);
    EXPECT_TRUE(QFileInfo::exists(estraneo));
    apri(radice, "DEMO");
    // Made anew: the demo rows are gone, the reference rows are there once.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Clienti"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Moduli"), 26);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.TabCausali WHERE Codice = 'VIN'"), 1);
}

TEST_F(CartellaDatiTest, RifiutaOperatoreFuoriDallaCartella)
{
    for (const char* operatore : {"../x", "a/b", ""}) {
        EXPECT_FALSE(CreaCartellaDati(dir.path() + "/demo", operatore, opzioni()).ok) << operatore;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/x"));
}

const char* const kConfronti[] = {
    "SELECT * FROM dati.Clienti ORDER BY CliCodice",
    "SELECT * FROM dati.Cointestatari ORDER BY CoMandato, CoCliente",
    "SELECT * FROM dati.Mandati ORDER BY ManMandato",
    "SELECT * FROM dati.Movimenti ORDER BY MovCodice",
    "SELECT * FROM indici.Indici ORDER BY IndProdotto, IndData",
    "SELECT * FROM dati.TabCambi ORDER BY CmbMoneta, CmbData",
    "SELECT * FROM dati.Cedole ORDER BY CeMandato, CeData",
    "SELECT * FROM dati.MandatiPac ORDER BY PacMandato, PacIndice",
};

TEST_F(CartellaDatiTest, DemoDeterministica)
{
    QList<QStringList> prima;
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/uno", "DEMO", opzioni(true)).ok);
    apri(dir.path() + "/uno", "DEMO");
    for (const char* sql : kConfronti) prima << righe(sql);
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/due", "DEMO", opzioni(true)).ok);
    apri(dir.path() + "/due", "DEMO");
    for (int i = 0; i < int(std::size(kConfronti)); ++i) {
        EXPECT_FALSE(prima[i].isEmpty()) << kConfronti[i];
        EXPECT_EQ(righe(kConfronti[i]), prima[i]) << kConfronti[i];
    }
    // Another seed gives other data.
    OpzioniCartella altro = opzioni(true);
    altro.seme = 7;
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/tre", "DEMO", altro).ok);
    apri(dir.path() + "/tre", "DEMO");
    EXPECT_NE(righe(kConfronti[0]), prima[0]);
}

TEST_F(CartellaDatiTest, DemoCoerente)
{
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/demo", "DEMO", opzioni(true)).ok);
    apri(dir.path() + "/demo", "DEMO");
    EXPECT_GE(conta("SELECT count(*) FROM dati.Clienti"), 30);
    // Joint mandates: some mandates have two holders.
    EXPECT_GT(conta("SELECT count(*) FROM (SELECT CoMandato FROM dati.Cointestatari GROUP BY CoMandato HAVING count(*) > 1)"), 0);
    EXPECT_GT(conta("SELECT count(DISTINCT Categoria) FROM dati.TabProdotti"), 3);
    EXPECT_GT(conta("SELECT count(DISTINCT MovCausale) FROM dati.Movimenti"), 3);

    struct Caso {
        const char* cosa;
        const char* sql;
    };
    const Caso orfani[] = {
        {"movimento senza mandato", "SELECT count(*) FROM dati.Movimenti WHERE MovMandato NOT IN (SELECT ManMandato FROM dati.Mandati)"},
        {"mandato senza prodotto", "SELECT count(*) FROM dati.Mandati WHERE ManProdotto NOT IN (SELECT Codice FROM dati.TabProdotti)"},
        {"mandato senza intestatario", "SELECT count(*) FROM dati.Mandati WHERE ManMandato NOT IN (SELECT CoMandato FROM dati.Cointestatari)"},
        {"intestatario inesistente", "SELECT count(*) FROM dati.Cointestatari WHERE CoCliente NOT IN (SELECT CliCodice FROM dati.Clienti)"},
        {"causale inesistente", "SELECT count(*) FROM dati.Movimenti WHERE MovCausale NOT IN (SELECT Codice FROM dati.TabCausali)"},
        {"modalita' inesistente", "SELECT count(*) FROM dati.Mandati WHERE ManPiano NOT IN (SELECT Codice FROM dati.TabModalita)"},
        {"categoria inesistente", "SELECT count(*) FROM dati.TabProdotti WHERE Categoria NOT IN (SELECT Codice FROM dati.TabCategorie)"},
        {"prodotto senza riga d'ordine", "SELECT count(*) FROM dati.TabProdotti WHERE Codice NOT IN "
                                         "(SELECT IndProdotto FROM indici.Indici WHERE IndData = 2 AND IndValore = 999999999)"},
        {"codice fiscale di lunghezza errata", "SELECT count(*) FROM dati.Clienti WHERE length(CliCodiceFiscale) NOT IN (11, 16)"},
        {"CAP di lunghezza errata", "SELECT count(*) FROM dati.Clienti WHERE length(CliCap) <> 5"},
        // The unit value of each movement is the product's index of that very day.
        {"movimento senza indice del giorno",
         "SELECT count(*) FROM dati.Movimenti m JOIN dati.Mandati ON ManMandato = MovMandato WHERE NOT EXISTS "
         "(SELECT 1 FROM indici.Indici WHERE IndProdotto = ManProdotto AND IndData = MovData "
         "AND abs(IndValoreMon - MovIndiceMon) < 1e-9)"},
        // Units are the amount over the unit value in euro.
        {"quote incoerenti", "SELECT count(*) FROM dati.Movimenti WHERE abs(MovQuote - MovImporto / MovIndice) > 0.0005"},
        {"valore in euro incoerente",
         "SELECT count(*) FROM dati.Movimenti WHERE abs(MovIndice - MovIndiceMon / MovIndiceCmb) > 0.000001"},
    };
    for (const auto& c : orfani) EXPECT_EQ(conta(c.sql), 0) << c.cosa;

    // Indices around every movement date: one the week before and one the week after, unless the
    // movement falls in the last week.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Movimenti JOIN dati.Mandati ON ManMandato = MovMandato WHERE NOT EXISTS "
                    "(SELECT 1 FROM indici.Indici WHERE IndProdotto = ManProdotto AND IndData BETWEEN MovData - 7 AND MovData - 1)"
                    " AND MovData > (SELECT min(IndData) FROM indici.Indici WHERE IndData > 2)"),
              0);
    EXPECT_EQ(conta(QString("SELECT count(*) FROM dati.Movimenti JOIN dati.Mandati ON ManMandato = MovMandato WHERE NOT EXISTS "
                            "(SELECT 1 FROM indici.Indici WHERE IndProdotto = ManProdotto AND IndData BETWEEN MovData + 1 AND MovData + 7)"
                            " AND MovData <= %1 - 7").arg(kOggi)),
              0);
    // No mandate ever holds fewer than zero units, movement by movement in date order.
    QSqlQuery q = gDbLavoro.Query("SELECT MovMandato, MovQuote, Segno FROM dati.Movimenti JOIN dati.TabCausali ON Codice = MovCausale "
                                  "ORDER BY MovMandato, MovData, MovCodice");
    QString mandato;
    double quote = 0;
    int negativi = 0;
    while (q.next()) {
        if (q.value(0).toString() != mandato) {
            mandato = q.value(0).toString();
            quote = 0;
        }
        quote += (q.value(2).toString() == "-" ? -1 : 1) * q.value(1).toDouble();
        if (quote < -0.001) ++negativi;
    }
    EXPECT_EQ(negativi, 0);
    // The last dates reach today.
    EXPECT_GE(conta("SELECT max(IndData) FROM indici.Indici WHERE IndData < 100000"), kOggi - 6);
    EXPECT_GE(conta("SELECT max(CmbData) FROM dati.TabCambi"), kOggi - 6);
    EXPECT_GT(conta("SELECT count(DISTINCT CmbMoneta) FROM dati.TabCambi WHERE CmbData > 40000"), 2);
}

TEST_F(CartellaDatiTest, DemoHasPairedHoldersCouponSchedulesAndPacLines)
{
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/demo", "DEMO", opzioni(true)).ok);
    apri(dir.path() + "/demo", "DEMO");
    // A paired row attributes its holder's position to another holder of the same mandate.
    EXPECT_GT(conta("SELECT count(*) FROM dati.Cointestatari c WHERE c.CoIntestato > 0"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cointestatari c WHERE c.CoIntestato > 0 AND NOT EXISTS (SELECT 1 FROM"
                    " dati.Cointestatari o WHERE o.CoMandato = c.CoMandato AND o.CoCliente = c.CoIntestato)"),
              0);
    EXPECT_GT(conta("SELECT count(*) FROM dati.Cointestatari WHERE CoIntestato = 0 AND CoMandato IN"
                    " (SELECT CoMandato FROM dati.Cointestatari GROUP BY CoMandato HAVING count(*) > 1)"),
              1);

    // Every security has its schedule, from its first coupon on; past coupons cashed, the coming ones due.
    EXPECT_GT(conta("SELECT count(*) FROM dati.Cedole"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Mandati WHERE ManTipo = '1' AND (ManRataImp <= 0 OR NOT EXISTS"
                    " (SELECT 1 FROM dati.Cedole WHERE CeMandato = ManMandato AND CeData = ManRata))"),
              0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cedole JOIN dati.Mandati ON ManMandato = CeMandato WHERE ManTipo <> '1'"
                    " OR CeImporto <> ManRataImp OR CeData < ManRata"),
              0);
    EXPECT_EQ(conta(QString("SELECT count(*) FROM dati.Cedole WHERE CeStato <> CASE WHEN CeData <= %1 THEN 2 ELSE 1 END")
                        .arg(kOggi)),
              0);
    int maturati = 0;
    QSqlQuery titoli = gDbLavoro.Query("SELECT ManMandato FROM dati.Mandati WHERE ManTipo = '1'");
    while (titoli.next())
        if (RateoCedola(titoli.value(0).toString(), kOggi - 400, kOggi, kRateoValutazione) > 0) ++maturati;
    EXPECT_GT(maturati, 0) << "some security has a coupon accrued today";

    // PAC lines of plans with periodic withdrawals, of types that exist.
    EXPECT_GT(conta("SELECT count(*) FROM dati.MandatiPac"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.MandatiPac WHERE PacTipo NOT IN (SELECT Codice FROM dati.TabTipiPac)"
                    " OR PacMandato NOT IN (SELECT ManMandato FROM dati.Mandati WHERE ManTipo = '3')"),
              0);

    // A paired client's working copy and opening balances through the work database.
    const qint32 clientePrima = gCodCliente;
    const QString tabellaPrima = gTabTransitorio;
    gCodCliente = conta("SELECT min(CoIntestato) FROM dati.Cointestatari WHERE CoIntestato > 0");
    gTabTransitorio = "MovCliente";
    EXPECT_EQ(GeneraTransitorio(true, true, kOggi - 365, kOggi), 0);
    EXPECT_EQ(InserisciSaldiIniziali(true, kOggi - 365, kOggi), 0);
    EXPECT_GT(conta("SELECT count(*) FROM main.MovCliente WHERE MovTipo = 'S'"), 0);
    gCodCliente = clientePrima;
    gTabTransitorio = tabellaPrima;
}

// A workbook that records what is written and saves a small file of its own at the save.
struct ModelloRegistrato : CartellaFoglioCalcolo {
    QString file;
    QMap<QString, QVariant>* celle;
    explicit ModelloRegistrato(QString f, QMap<QString, QVariant>* c) : file(std::move(f)), celle(c) {}
    QStringList fogli() override { return {"Foglio1"}; }
    bool scrivi(int f, int r, int c, const QVariant& v) override
    {
        (*celle)[QStringLiteral("%1:%2:%3").arg(f).arg(r).arg(c)] = v;
        return true;
    }
    QVariant leggi(int, int, int) override { return {}; }
    bool ricalcola() override { return true; }
    bool mostra() override { return true; }
    bool chiudi(Chiusura modo) override
    {
        if (modo != Chiusura::Salva) return true;
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write("XLS") == 3;
    }
    QString errore() const override { return {}; }
};

TEST_F(CartellaDatiTest, DemoOffersItsExportsInLibreOfficeWithTheWorkbookTemplate)
{
    QMap<QString, QVariant> celle;
    QStringList aperti;
    gApriCartellaFoglioCalcolo = [&](const QString& percorso, bool, QString*) {
        aperti << percorso;
        // The spreadsheet program is handed an empty file of the template's name.
        EXPECT_EQ(QFileInfo(percorso).size(), 0);
        return std::make_unique<ModelloRegistrato>(percorso, &celle);
    };
    const QString radice = dir.path() + "/demo";
    const EsitoCartella e = CreaCartellaDati(radice, "DEMO", opzioni(true));
    gApriCartellaFoglioCalcolo = nullptr;
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_EQ(e.avviso, "");
    const QString ini = radice + "/" + kIniProgrammaCartella;
    const QString calc = GetPrivateProfileString("APPLICATIVI", "Excel", "", ini);
    EXPECT_TRUE(QFileInfo(calc).fileName() == "localc" || QFileInfo(calc).fileName() == "soffice") << calc.toStdString();
    EXPECT_EQ(GetPrivateProfileString("PARAMETRI", "EspSaldi", "", ini), "S");
    // The template is in the export folder the balance export takes by default, the data folder.
    const QString modello = GetPrivateProfileString("PATH", "FILE", "", ini) + "XK000000.xls";
    EXPECT_EQ(aperti, QStringList{modello});
    QFile f(modello);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "XLS");
    EXPECT_EQ(celle.value("0:1:1"), QVariant("SALDI PER PRODOTTO"));
    EXPECT_EQ(celle.value("0:1:25"), QVariant("CLIENTE"));

    // Without the spreadsheet program the folder is made, without the template, and says so.
    OpzioniCartella forza = opzioni(true, true);
    const EsitoCartella senza = CreaCartellaDati(radice, "DEMO", forza);
    ASSERT_TRUE(senza.ok) << senza.errore.toStdString();
    EXPECT_EQ(senza.avviso, "Modello XK000000.xls non creato: PROGRAMMA DI CALCOLO NON DISPONIBILE");
    EXPECT_FALSE(QFileInfo::exists(modello));
    // A folder without demo data names no program.
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/vuota", "DEMO", opzioni()).ok);
    EXPECT_EQ(GetPrivateProfileString("APPLICATIVI", "Excel", "", dir.path() + "/vuota/" + kIniProgrammaCartella), "");
}

TEST_F(CartellaDatiTest, LibreOfficeMakesTheTemplateARealWorkbook)
{
    if (PonteFoglioCalcolo().isEmpty() || QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QString errore;
    gApriCartellaFoglioCalcolo = ApriCartellaLibreOffice;
    const EsitoCartella e = CreaCartellaDati(dir.path() + "/demo", "DEMO", opzioni(true));
    gApriCartellaFoglioCalcolo = nullptr;
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.avviso, "");
    const QString modello = dir.path() + "/demo/dati/XK000000.xls";
    // An Excel 97 workbook is an OLE compound file.
    QFile f(modello);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1"));
    f.close();
    std::unique_ptr<CartellaFoglioCalcolo> c = ApriCartellaLibreOffice(modello, true, &errore);
    ASSERT_TRUE(c) << errore.toStdString();
    EXPECT_EQ(c->leggi(0, 1, 1), QVariant(QStringLiteral("SALDI PER PRODOTTO")));
    EXPECT_TRUE(c->chiudi(CartellaFoglioCalcolo::Chiusura::NonSalvare));
}

TEST_F(CartellaDatiTest, DemoStatementHasABodyAndAgendaColoursReadOnWhite)
{
    ASSERT_TRUE(CreaCartellaDati(dir.path() + "/demo", "DEMO", opzioni(true)).ok);
    apri(dir.path() + "/demo", "DEMO");
    // A category of a total letter from "A" goes to the statement's footer, at most four of them.
    const int piede = conta("SELECT count(*) FROM dati.TabCategorie WHERE Totale >= 'A'");
    EXPECT_GE(piede, 1);
    EXPECT_LE(piede, 4);
    // Most clients with mandates have some in a body category.
    const int conMandati = conta("SELECT count(DISTINCT CoCliente) FROM dati.Cointestatari");
    const int conCorpo = conta("SELECT count(DISTINCT CoCliente) FROM dati.Cointestatari JOIN dati.Mandati ON ManMandato = CoMandato"
                               " JOIN dati.TabProdotti p ON p.Codice = ManProdotto JOIN dati.TabCategorie c ON c.Codice = p.Categoria"
                               " WHERE coalesce(c.Totale, '0') < 'A'");
    EXPECT_GT(conMandati, 0);
    EXPECT_GT(conCorpo * 10, conMandati * 9) << conCorpo << " of " << conMandati;

    // The agenda draws states and interventions as text on white.
    for (const char* sql : {"SELECT Codice, Colore FROM dati.tabStatiApp", "SELECT TbaCodice, TbaColore FROM visite.TabAzioni"}) {
        QSqlQuery q = gDbLavoro.Query(sql);
        int n = 0;
        while (q.next()) {
            ++n;
            EXPECT_GE(ContrastoSuBianco(quint32(q.value(1).toLongLong())), kContrastoMinimo) << q.value(0).toString().toStdString();
        }
        EXPECT_GT(n, 3) << sql;
    }
}

} // namespace
