/*
 * Checks how the working set of a client is built: the movements of a period are copied from the
 * real table into a working table, then one opening balance row per mandate is appended for what
 * came before the period. The copy comes first, because it can empty the table and because the
 * opening rows are numbered above the highest copied code. Client, group member, list types and
 * target table reach the code through globals, which the fixture sets for each test and restores
 * afterwards. Other tests cover numbering, failures and the first date of a mandate.
 */
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Schema.h"
#include "clients/ClienteCorrente.h"
#include "mandates/Mandati.h"
#include "mandates/PrimaData.h"
#include "mandates/Transitorio.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/GuastoIstruzione.h"
#include "support/PassiMotore.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QSqlQuery>

#include <array>
#include <set>

namespace {

// Dates are stored as whole day numbers, so they compare as integers and S - 1 is the day before
// the start.
int d(int a, int m, int g) { return DataOle(a, m, g); }

const int S = d(2021, 1, 1);   // period start
const int E = d(2021, 6, 30);  // period end

// Client 10 and its holder rows:
//   M1 (PA) own row                          movements 1, 2 before the period, 3 inside, 16 after it
//   M2 (PB) own row paired to 20             4 before, 5 inside
//   M3 (PA) own row and 30's row paired to 10 (two matching rows)   6 before, 7 inside
//   M4 (PB) only 20's row, paired to 10      8 before, 9 inside
//   M5 (PA) own row                          10 in, 11 out: 0 units at the start
//   M6 (PB) own row                          12 out only: negative units
//   M7 (TI, a security with coupons) own row 13 before
//   M8 (PA) own row and 20's row paired to 10               14 inside
//   M9 (PA) own row paired to 20, 20's row paired to 30     15 inside
// Group member 20 holds M8 and M9 with 10. Unit values the day before the start: PA 10, PB 5, TI 100.
// Product XX sits between PA and PB in the index with a value that would show if read.
struct TransitorioTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    std::array<QString, 9> tipiPrima = gTipoEC;
    qint32 clientePrima = gCodCliente, squadraPrima = gCodClienteSquadra;
    QString tabellaPrima = gTabTransitorio, valutaPrima = gValutaBase, causalePrima = gCauSaldoIniPiu;
    QString formatoPrima = gFormatoNumeri;
    bool marriagePrima = gMarriage;

    void SetUp() override
    {
        // The position in this array is what the tipo argument of the calls refers to. TUTTO and
        // TUTTI are no filter, whereas TUTT, one letter shorter, is an ordinary set with a
        // category of its own; a comparison by prefix would confuse the three.
        gTipoEC.fill("TUTTO");
        gTipoEC[1] = "TUTTI";
        gTipoEC[2] = "TUTT";
        gTipoEC[4] = "AZ";
        gCodCliente = 10;
        gCodClienteSquadra = 0;
        gTabTransitorio = "MovCliente";
        // Settings of the shared ini that the opening rows must take as configured.
        gValutaBase = "CHF";
        // An opening row must carry this causale and the currency CHF, although the prices below
        // are in EUR.
        gCauSaldoIniPiu = "SA+";
        gFormatoNumeri = "#,###,###,##0.00";
        // A list type selects products through their category: AZ leads to AZI and so to PA, TUTT
        // to OBB and so to PB.
        esegui(gDbOperativo, "INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('AZ', 'AZI'), ('TUTT', 'OBB')");
        esegui(gDbOperativo, "INSERT INTO dati.TabProdotti (Codice, Categoria) VALUES ('PA', 'AZI'), ('PB', 'OBB'),"
                             " ('TI', 'TIT'), ('XX', 'AZI')");
        // The sign tells what a movement does to the units. VER adds, PRE subtracts, and N weighs
        // nothing: M1 opens with 100 - 30 = 70 although movement 17 shows 9 units before the
        // start.
        esegui(gDbOperativo, "INSERT INTO dati.TabCausali (Codice, Segno) VALUES ('VER', '+'), ('PRE', '-'), ('NNN', 'N')");
        for (auto [p, v] : {std::pair{"PA", 10.0}, {"PB", 5.0}, {"TI", 100.0}, {"XX", 999.0}})
            esegui(gDbIndici, QString("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                      " VALUES ('%1', %2, %3, 'EUR', %3)").arg(p).arg(d(2020, 12, 1)).arg(v));
        esegui(gDbOperativo, "INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('M1', 'PA'), ('M2', 'PB'),"
                             " ('M3', 'PA'), ('M4', 'PB'), ('M5', 'PA'), ('M6', 'PB'), ('M8', 'PA'), ('M9', 'PA')");
        // 6 months, 20 a coupon; coupons cashed before the start, the next one after the period end.
        esegui(gDbOperativo, QString("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp,"
                                     " ManPeriodo, ManTipoPeriodo) VALUES ('M7', 'TI', '1', %1, 20, 6, 2)").arg(d(2020, 1, 1)));
        // The last coupon in state 2 is of 01/07/2020, 184 days before the period start; from the
        // start to the coupon of 01/07/2021 there are 181 days. These are the two figures in the
        // accrual expected for M7.
        esegui(gDbOperativo, QString("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES"
                                     " ('M7', %1, 20, 2), ('M7', %2, 20, 2), ('M7', %3, 20, 1)")
                                 .arg(d(2020, 1, 1)).arg(d(2020, 7, 1)).arg(d(2021, 7, 1)));
        // The third column names whom the row is paired to; 0 and NULL both mean paired to no one,
        // and M3 carries the NULL case.
        esegui(gDbOperativo, "INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES"
                             " ('M1', 10, 0), ('M2', 10, 20), ('M3', 10, NULL), ('M3', 30, 10), ('M4', 20, 10),"
                             " ('M5', 10, 0), ('M6', 10, 0), ('M7', 10, 0), ('M8', 10, 0), ('M8', 20, 10),"
                             " ('M9', 10, 20), ('M9', 20, 30)");
        movimento(1, "M1", "VER", d(2020, 1, 10), 100);
        movimento(2, "M1", "PRE", d(2020, 6, 1), 30);
        movimento(3, "M1", "VER", d(2021, 2, 1), 5);
        movimento(4, "M2", "VER", d(2020, 3, 1), 10);
        movimento(5, "M2", "VER", d(2021, 3, 1), 1);
        movimento(6, "M3", "VER", d(2020, 2, 1), 50);
        movimento(7, "M3", "NNN", d(2021, 4, 1), 0);
        movimento(8, "M4", "VER", d(2020, 5, 1), 7);
        movimento(9, "M4", "VER", d(2021, 5, 1), 1);
        movimento(10, "M5", "VER", d(2020, 1, 1), 20);
        movimento(11, "M5", "PRE", d(2020, 2, 1), 20);
        movimento(12, "M6", "PRE", d(2020, 4, 1), 15);
        movimento(13, "M7", "VER", d(2020, 1, 1), 10);
        movimento(14, "M8", "VER", d(2021, 2, 15), 3);
        movimento(15, "M9", "VER", d(2021, 3, 15), 4);
        movimento(16, "M1", "VER", d(2021, 8, 1), 2);
        // A movement on the day before the start still counts in the opening balance.
        movimento(17, "M1", "NNN", S - 1, 9);
    }
    void TearDown() override
    {
        gTipoEC = tipiPrima;
        gCodCliente = clientePrima;
        gCodClienteSquadra = squadraPrima;
        gTabTransitorio = tabellaPrima;
        gValutaBase = valutaPrima;
        gCauSaldoIniPiu = causalePrima;
        gFormatoNumeri = formatoPrima;
        gMarriage = marriagePrima;
    }
    static void esegui(const Database& db, const QString& sql)
    {
        EsitoDb r = db.Execute(sql);
        ASSERT_TRUE(r.ok) << r.errore.toStdString() << "\n" << sql.toStdString();
    }
    static void movimento(int codice, const char* mandato, const char* causale, int data, double quote)
    {
        EsitoDb r = gDbOperativo.Execute(
            "INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovTipo)"
            " VALUES (?, ?, ?, ?, ?, ?, ' ')",
            {codice, mandato, causale, data, quote, quote * 10});
        ASSERT_TRUE(r.ok) << r.errore.toStdString();
    }
    static std::set<int> codici(const QString& tabella = "MovCliente")
    {
        std::set<int> r;
        QSqlQuery q = gDbLavoro.Query("SELECT MovCodice FROM main." + tabella);
        while (q.next()) r.insert(q.value(0).toInt());
        return r;
    }
    struct Apertura {
        qint32 codice;
        QString mandato, causale, moneta, tipo;
        int data;
        double quote, importo, indice, cambio;
    };
    // Reads the rows of letter S in code order, which is the order in which the mandates are
    // expected. What must hold for each opening row, such as amounts equal in both currencies and
    // no costs, is checked while reading and left out of Apertura.
    static QList<Apertura> aperture()
    {
        QList<Apertura> r;
        QSqlQuery q = gDbLavoro.Query("SELECT MovCodice, MovMandato, MovCausale, MovMonetaImp, MovTipo, MovData, MovQuote,"
                                      " MovImporto, MovIndice, MovIndiceCmb, MovImportoMon, MovIndiceMon, MovMonetaInd,"
                                      " MovSpese, MovCommissioni FROM main.MovCliente WHERE MovTipo = 'S' ORDER BY MovCodice");
        while (q.next()) {
            EXPECT_EQ(q.value(10).toDouble(), q.value(7).toDouble()) << "amount in its currency and in euro";
            EXPECT_EQ(q.value(11).toDouble(), q.value(8).toDouble()) << "unit value in its currency and in euro";
            EXPECT_EQ(q.value(12).toString(), q.value(3).toString());
            EXPECT_EQ(q.value(13).toDouble(), 0.0);
            EXPECT_EQ(q.value(14).toDouble(), 0.0);
            r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toInt(), q.value(6).toDouble(), q.value(7).toDouble(),
                      q.value(8).toDouble(), q.value(9).toDouble()});
        }
        return r;
    }
};

TEST_F(TransitorioTest, EveryWorkingTableHasTheFieldsOfMovimentiInOrderAndAUniqueCode)
{
    const QStringList campi = CampiMovimenti();
    auto colonne = [](const QString& schema, const QString& tabella) {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query(QString("PRAGMA %1.table_info(%2)").arg(schema, tabella));
        while (q.next()) r << q.value(1).toString();
        return r;
    };
    // Compares the leading columns only; the whole-row insert at the end would fail if Movimenti
    // had further ones, because SQLite wants as many values as columns.
    EXPECT_EQ(colonne("dati", "Movimenti").mid(0, campi.size()), campi);
    EXPECT_EQ(TabelleTransitorie().size(), 6);
    for (const QString& t : TabelleTransitorie()) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(colonne("main", t), campi);
        EXPECT_FALSE(gDbOperativo.EsisteTabella(t)) << "a working table lives in the work database only";
        esegui(gDbLavoro, "INSERT INTO main." + t + " (MovCodice) VALUES (5)");
        EXPECT_FALSE(gDbLavoro.Execute("INSERT INTO main." + t + " (MovCodice) VALUES (5)").ok);
    }
    // Copying a whole movement by position, as the duplication does, fits the table.
    esegui(gDbLavoro, "INSERT INTO main.MovPersCli SELECT * FROM dati.Movimenti WHERE MovCodice = 1");
}

TEST_F(TransitorioTest, NewCodes)
{
    // The highest real code is 17. Once that row is deleted its number is given out again, while
    // the hole left by 3 below the maximum is not filled.
    EXPECT_EQ(NuovoCodiceMovimento(), 18);
    esegui(gDbOperativo, "DELETE FROM dati.Movimenti WHERE MovCodice = 17");
    EXPECT_EQ(NuovoCodiceMovimento(), 17);
    esegui(gDbOperativo, "DELETE FROM dati.Movimenti WHERE MovCodice = 3");
    EXPECT_EQ(NuovoCodiceMovimento(), 17) << "gaps are not reused";
    esegui(gDbOperativo, "DELETE FROM dati.Movimenti");
    EXPECT_EQ(NuovoCodiceMovimento(), 1);

    EXPECT_EQ(NuovoCodiceTransitorio("MovCliente"), 9000001) << "an empty working table";
    // Copied rows keep their real codes. The new one is 9,000,000 + 1,234 + 1 = 9,001,235, which
    // stays clear of the copies.
    esegui(gDbLavoro, "INSERT INTO main.MovCliente (MovCodice) VALUES (7), (1234)");
    EXPECT_EQ(NuovoCodiceTransitorio("MovCliente"), 9001235) << "copied real movements up to 1,234";
    EXPECT_EQ(NuovoCodiceTransitorio("movcliente"), 9001235) << "the name as the engine compares it";
    // With a maximum already above 9,000,000 the base is not added again: the next code is simply
    // one more.
    esegui(gDbLavoro, "INSERT INTO main.MovCliente (MovCodice) VALUES (9001235)");
    EXPECT_EQ(NuovoCodiceTransitorio("MovCliente"), 9001236);
    EXPECT_EQ(NuovoCodiceTransitorio("MovCliSaldo"), 9000001) << "each table counts its own codes";
    EXPECT_EQ(NuovoCodiceTransitorio("Movimenti"), 9000001) << "not a working table";
    // MovCliente holds codes up to 9001236 less one at this point, so getting the first code back
    // shows that a name with trailing SQL is not read as that table.
    EXPECT_EQ(NuovoCodiceTransitorio("MovCliente WHERE 0; --"), 9000001);
}

// A mandate counts for the client through an own row paired to no one or through another holder's
// row paired to the client; with joint on, an own row paired to someone else is enough too. The
// dates then cut the movements, ends included.
TEST_F(TransitorioTest, CopyTakesTheMovementsOfTheHolderRowsOfEachCase)
{
    struct Caso {
        const char* nome;
        bool congiunto;
        int da, a, tipo;
        // 0 means no group member; otherwise the copy keeps the mandates on which both the client
        // and this member have a row.
        qint32 squadra;
        std::set<int> attesi;
    };
    // With joint off M2 and M9 drop out, since the client's row there is paired to 20, and M4
    // comes in through the row of 20: 3, 7, 9 and 14. Joint on adds movements 5 and 15. Movement
    // 16 lies after the period end in each case. For member 30 the common mandate is M3, hence
    // movement 7.
    const QList<Caso> casi{
        {"joint off: own rows not paired away, rows paired to the client", false, S, E, kNessunTipoElenco, 0, {3, 7, 9, 14}},
        {"joint on: every own row too", true, S, E, kNessunTipoElenco, 0, {3, 5, 7, 9, 14, 15}},
        {"from date 0: from the first movement on", false, 0, E, kNessunTipoElenco, 0,
         {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17}},
        {"both ends included", false, d(2021, 2, 1), d(2021, 2, 15), kNessunTipoElenco, 0, {3, 14}},
        {"set AZ keeps the share products", false, S, E, 4, 0, {3, 7, 14}},
        {"TUTTO means no filter", false, S, E, 0, 0, {3, 7, 9, 14}},
        {"TUTTI means no filter", false, S, E, 1, 0, {3, 7, 9, 14}},
        {"TUTT is a set of its own (bonds)", false, S, E, 2, 0, {9}},
        {"TUTT with joint on", true, S, E, 2, 0, {5, 9}},
        {"group member, joint off: common mandates with an unpaired row", false, S, E, kNessunTipoElenco, 20, {14}},
        {"group member, joint on: every common mandate", true, S, E, kNessunTipoElenco, 20, {14, 15}},
        {"group member who shares nothing", true, S, E, kNessunTipoElenco, 30, {7}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gCodClienteSquadra = c.squadra;
        EXPECT_EQ(GeneraTransitorio(true, c.congiunto, c.da, c.a, c.tipo), 0);
        EXPECT_EQ(codici(), c.attesi);
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(TransitorioTest, CopyKeepsWholeRowsOnceAndAppendsWithoutEmptying)
{
    // Movement 7 is reached through the client's own row of M3 and through 30's row paired to it.
    ASSERT_EQ(GeneraTransitorio(true, true, S, E), 0);
    // Joint on reaches M3 through two rows, and the unique code allows one copy of 7.
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente WHERE MovCodice = 7").toInt(), 1);
    QSqlQuery q = gDbLavoro.Query("SELECT MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovTipo"
                                  " FROM main.MovCliente WHERE MovCodice = 3");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "M1");
    EXPECT_EQ(q.value(1).toString(), "VER");
    EXPECT_EQ(q.value(2).toInt(), d(2021, 2, 1));
    EXPECT_EQ(q.value(3).toDouble(), 5.0);
    EXPECT_EQ(q.value(4).toDouble(), 50.0);
    EXPECT_EQ(q.value(5).toString(), " ");
    q.finish();

    // A simulated row of the working set stays when a further member's movements are appended.
    esegui(gDbLavoro, "INSERT INTO main.MovCliente (MovCodice, MovMandato, MovTipo) VALUES (9000100, 'M1', 'X')");
    // Client 30 with joint off yields movement 15, which the first copy already brought. The
    // append must pass over it instead of failing on the unique code, so the set stays the same
    // and the simulated row remains.
    gCodCliente = 30;
    ASSERT_EQ(GeneraTransitorio(false, false, S, E), 0);
    EXPECT_EQ(codici(), (std::set<int>{3, 5, 7, 9, 14, 15, 9000100}));
    ASSERT_EQ(GeneraTransitorio(true, false, S, E), 0);
    EXPECT_EQ(codici(), (std::set<int>{15})) << "client 30's own row of M3 is paired away; 20's row of M9 is paired to it";
}

// A working table is emptied for every client of a batch: in one step, not one a row.
TEST_F(TransitorioTest, EmptyingAWorkingTableDoesNotGoRowByRow)
{
    // Fills the table with the given number of rows, deletes them and returns the engine steps
    // spent. The second call can use the codes from 100 again because the first left the table
    // empty.
    auto svuota = [&](int righe) {
        for (int k = 0; k < righe; ++k)
            esegui(gDbLavoro, QString("INSERT INTO main.MovCliente (MovCodice, MovMandato, MovData) VALUES (%1, 'M1', %2)")
                                  .arg(100 + k)
                                  .arg(S + k));
        PassiMotore p;
        // SQLite clears a whole table in one step when the DELETE has no WHERE clause and the
        // table has no triggers; adding either would bring back the cost per row.
        EXPECT_TRUE(gDbLavoro.ExecutePreparata("DELETE FROM main.MovCliente").ok);
        EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente").toInt(), 0);
        return p.passi();
    };
    // Row by row, 1,990 more rows would cost at least as many steps more, far beyond the allowance
    // of 200.
    const long long pochi = svuota(10), molti = svuota(2000);
    EXPECT_LT(molti, pochi + 200) << pochi << " then " << molti;
}

TEST_F(TransitorioTest, AFailedCopyLeavesTheWorkingTableAsItWas)
{
    // This row is not among the copied ones; finding it again after the failure shows that the
    // emptying was undone too.
    esegui(gDbLavoro, "INSERT INTO main.MovCliente (MovCodice, MovMandato, MovTipo) VALUES (9000100, 'M1', 'X')");
    // Movement 9 comes with the second statement, after the table was emptied and the first ran.
    esegui(gDbLavoro, "CREATE TEMP TRIGGER guasto BEFORE INSERT ON main.MovCliente WHEN NEW.MovCodice = 9"
                      " BEGIN SELECT RAISE(ABORT, 'guasto iniettato'); END");
    risposte.poi(MbRisposta::Ok, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente");
    EXPECT_EQ(GeneraTransitorio(true, false, S, E), 1);
    EXPECT_EQ(codici(), (std::set<int>{9000100}));
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().pulsanti, MbPulsanti::Ok);
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
    esegui(gDbLavoro, "DROP TRIGGER temp.guasto");
    EXPECT_EQ(GeneraTransitorio(true, false, S, E), 0);
    EXPECT_EQ(codici(), (std::set<int>{3, 7, 9, 14}));
}

TEST_F(TransitorioTest, ATableNameThatIsNoWorkingTableIsRefused)
{
    // Real tables are refused like malformed names, because the copy begins by emptying its
    // target.
    for (const char* nome : {"Movimenti", "Mandati", "", "MovCliente; DELETE FROM Movimenti", "dati.Movimenti"}) {
        SCOPED_TRACE(nome);
        gTabTransitorio = nome;
        risposte.poi(MbRisposta::Ok, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ");
        EXPECT_EQ(GeneraTransitorio(true, true, 0, E), 1);
        risposte.poi(MbRisposta::Ok, "ERRORE IN APERTURA MOVIMENTI TEMPORANEI");
        EXPECT_EQ(InserisciSaldiIniziali(true, S, E), 1);
        EXPECT_EQ(gDbOperativo.Valore("SELECT count(*) FROM dati.Movimenti").toInt(), 17);
    }
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    // This last message comes from the opening rows refusing the table name and has no title,
    // unlike the one for a failed write of those rows.
    EXPECT_TRUE(risposte.ultimo().titolo.isEmpty());
}

TEST_F(TransitorioTest, OpeningRowsOnePerMandateWithUnitsValueAndCoupon)
{
    // importo is quote times indice, the value of the mandate the day before the start: for M6,
    // -15 x 5 = -75.
    struct Atteso {
        const char* mandato;
        double quote, importo, indice;
    };
    // M7: 10 units and the coupon of 20 accrued for 184 days of a 6-month period (181 days):
    // 20.331 / 100 = 0.203 units more.
    const QList<Atteso> senzaCongiunto{{"M1", 70, 700, 10},  {"M3", 50, 500, 10}, {"M5", 0, 0, 10},
                                       {"M6", -15, -75, 5},  {"M7", 10.203, 1020.3, 100}};
    // Joint on adds M2 and M4. M5 gets its row although 20 - 20 leaves 0 units, while M8 and M9
    // have none because they had no movement before the start.
    const QList<Atteso> conCongiunto{{"M1", 70, 700, 10}, {"M2", 10, 50, 5},  {"M3", 50, 500, 10}, {"M4", 7, 35, 5},
                                     {"M5", 0, 0, 10},    {"M6", -15, -75, 5}, {"M7", 10.203, 1020.3, 100}};
    for (bool congiunto : {false, true}) {
        SCOPED_TRACE(congiunto ? "joint on" : "joint off");
        ASSERT_EQ(GeneraTransitorio(true, congiunto, S, E), 0);
        const int copiati = gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente").toInt();
        // Joint off copies 14 as the highest code, so the opening rows start at 9,000,015; joint
        // on copies 15 and they start at 9,000,016.
        const int primo = *codici().rbegin() + 9000001;
        {
            // Written together: one statement for the client's few rows, not one a row.
            GuastoIstruzione conta(0);
            conta.soloSu("INSERT INTO main.MovCliente");
            ASSERT_EQ(InserisciSaldiIniziali(congiunto, S, E), 0);
            EXPECT_EQ(conta.istruzioni(), 1);
        }
        const QList<Apertura> r = aperture();
        const QList<Atteso>& attesi = congiunto ? conCongiunto : senzaCongiunto;
        ASSERT_EQ(r.size(), attesi.size());
        EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.MovCliente").toInt(), copiati + attesi.size());
        for (int i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(attesi[i].mandato);
            EXPECT_EQ(r[i].codice, primo + i) << "own codes follow the copied real ones";
            EXPECT_EQ(r[i].mandato, attesi[i].mandato);
            EXPECT_DOUBLE_EQ(r[i].quote, attesi[i].quote);
            EXPECT_DOUBLE_EQ(r[i].importo, attesi[i].importo);
            EXPECT_DOUBLE_EQ(r[i].indice, attesi[i].indice);
            EXPECT_EQ(r[i].causale, "SA+") << "negative balances too";
            EXPECT_EQ(r[i].data, S);
            EXPECT_EQ(r[i].moneta, "CHF");
            EXPECT_EQ(r[i].tipo, "S");
            EXPECT_EQ(r[i].cambio, 1.0);
        }
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

// Every movement of the client before the start passes through the opening balances: the
// mandate index holds all they read of it, so no row of the movements' table is read.
TEST_F(TransitorioTest, TheOpeningBalancesReadTheMovementsFromTheMandateIndexAlone)
{
    for (bool congiunto : {false, true}) {
        SCOPED_TRACE(congiunto ? "joint on" : "joint off");
        QByteArray sql;
        {
            // Making the first matching statement fail is the way to get hold of its text, which
            // the call builds internally.
            GuastoIstruzione g(1);
            g.soloSu("Movimenti.MovData < ?");
            risposte.poi(MbRisposta::Ok, "ERRORE IN AGGIORNAMENTO SALDO CLIENTE");
            ASSERT_EQ(InserisciSaldiIniziali(congiunto, S, E), 1);
            ASSERT_TRUE(g.scattato());
            sql = g.istruzioneFallita();
        }
        // EXPLAIN QUERY PLAN does not run the statement, but its placeholders still get a value
        // each; 10 is arbitrary, and counting question marks works as long as none stands inside a
        // string.
        QSqlQuery q = gDbOperativo.Query("EXPLAIN QUERY PLAN " + QString::fromUtf8(sql), QVariantList(sql.count('?'), 10));
        QString piano;
        while (q.next()) piano += q.value(3).toString() + "\n";
        // COVERING INDEX means that the index alone supplies the columns; reading one more column
        // of Movimenti in that statement would lose it unless the index gets it as well.
        EXPECT_TRUE(piano.contains("Movimenti USING COVERING INDEX Movimenti_PerMandato (MovMandato=? AND MovData<?)"))
            << piano.toStdString();
    }
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(TransitorioTest, OpeningRowsWithoutCouponDateListTypeAndNoMovements)
{
    // No copy before: the first own code of an empty table.
    ASSERT_EQ(InserisciSaldiIniziali(false, S, 0, 4), 0);
    QList<Apertura> r = aperture();
    ASSERT_EQ(r.size(), 3);  // the share mandates M1, M3, M5
    EXPECT_EQ(r[0].codice, 9000001);
    EXPECT_EQ(r[0].mandato, "M1");
    EXPECT_EQ(r[2].mandato, "M5");

    esegui(gDbLavoro, "DELETE FROM main.MovCliente");
    ASSERT_EQ(InserisciSaldiIniziali(false, S, 0), 0);
    r = aperture();
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[4].mandato, "M7");
    EXPECT_DOUBLE_EQ(r[4].quote, 10.0) << "coupon date 0: no accrued coupon";
    EXPECT_DOUBLE_EQ(r[4].importo, 1000.0);

    esegui(gDbLavoro, "DELETE FROM main.MovCliente");
    // The earliest movement is of 01/01/2020, so nothing precedes this start. No rows to write is
    // a success, returned as 0, and the same goes for client 99, who has no mandates.
    ASSERT_EQ(InserisciSaldiIniziali(true, d(2019, 1, 1), E), 0);
    EXPECT_TRUE(codici().empty()) << "no movement before the start";
    gCodCliente = 99;
    ASSERT_EQ(InserisciSaldiIniziali(true, S, E), 0);
    EXPECT_TRUE(codici().empty());
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(TransitorioTest, AFailureBeforeTheLastOpeningRowAddsNone)
{
    ASSERT_EQ(GeneraTransitorio(true, false, S, E), 0);
    const std::set<int> copiati = codici();
    // M7 is the last of the five opening rows, so M1, M3, M5 and M6 come before the failure and
    // must not remain either.
    esegui(gDbLavoro, "CREATE TEMP TRIGGER guasto BEFORE INSERT ON main.MovCliente WHEN NEW.MovMandato = 'M7'"
                      " BEGIN SELECT RAISE(ABORT, 'guasto iniettato'); END");
    risposte.poi(MbRisposta::Ok, "ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: ");
    EXPECT_EQ(InserisciSaldiIniziali(false, S, E), 1);
    EXPECT_EQ(codici(), copiati);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_TRUE(risposte.ultimo().testo.contains("guasto iniettato"));
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ERRORE"));
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(TransitorioTest, OpeningRowsAfterTheLookUpTidiedAZeroPrice)
{
    // The value of PA the day before the start is read past a zero row, which the look-up deletes:
    // a write of the price table, done before the rows of the work table are written on their own.
    esegui(gDbIndici, QString("INSERT INTO indici.Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                              " VALUES ('PA', %1, 0, 'EUR', 0)").arg(d(2020, 12, 20)));
    // The zero row of 20/12/2020 is nearer to the start than the good price of 01/12/2020, so the
    // look-up meets it first; M1 must still open at 70 x 10 = 700.
    ASSERT_EQ(GeneraTransitorio(true, false, S, E), 0);
    ASSERT_EQ(InserisciSaldiIniziali(false, S, E), 0);
    const QList<Apertura> r = aperture();
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].mandato, "M1");
    EXPECT_DOUBLE_EQ(r[0].indice, 10);
    EXPECT_DOUBLE_EQ(r[0].importo, 700);
    EXPECT_EQ(gDbIndici.Valore("SELECT count(*) FROM indici.Indici WHERE IndValoreMon = 0").toInt(), 0);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(TransitorioTest, FirstMovementOfAMandate)
{
    // Today is the answer when no movement can be found for the client on that mandate.
    const int oggi = DataOle(QDate::currentDate());
    struct Caso {
        const char* nome;
        qint32 cliente;
        bool marriage;
        const char* mandato;
        int atteso;
    };
    // gMarriage works here like joint on: it admits the client's own row even when paired to
    // another holder, so M2 gives movement 4 of 01/03/2020 instead of today. It does not help for
    // a mandate without a row of the client or with client 0.
    const QList<Caso> casi{
        {"own row", 10, false, "M1", d(2020, 1, 10)},
        {"own row paired away, marriage off", 10, false, "M2", oggi},
        {"own row paired away, marriage on", 10, true, "M2", d(2020, 3, 1)},
        {"paired to the client", 10, false, "M4", d(2020, 5, 1)},
        {"two matching rows", 10, false, "M3", d(2020, 2, 1)},
        {"the holder paired away keeps nothing", 20, false, "M4", oggi},
        {"a mandate the client does not hold", 10, true, "M99", oggi},
        {"no current client", 0, true, "M1", oggi},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        gCodCliente = c.cliente;
        gMarriage = c.marriage;
        EXPECT_EQ(PrimaDataMandato(c.mandato), c.atteso);
    }
}

} // namespace
