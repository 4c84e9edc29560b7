// The copies onto a fictitious client without a window: how each mandate of the valuation grid is
// figured in both modes, the code of a copy, the new client's name, what a copy by mandate and a
// copy by movement write, and how a copy that fails on one mandate leaves the others.
#include "situation/FixtureSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Utilita.h"
#include "pensions/Duplicazione.h"
#include "support/RispostaScriptata.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Runs the duplication functions against test archives and compares the returned rows and the
// written tables with figures worked out by hand. The grid tests enter movements and prices, then
// go through griglia(), which prepares the working data before loading the rows. The copy tests
// insert mandates directly and read the results back as joined text. Client 10 is the source and
// client 20 the fictitious target. Currency, number format, locale, client and working table are
// process-wide settings, so they are saved at the start and restored in TearDown.
struct DuplicazioneTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QLocale localePrima;
    qint32 clientePrima = gCodCliente;
    QString transitorioPrima = gTabTransitorio, valutaPrima = gValutaBase, formatoPrima = gFormatoNumeri;
    const int reg = dt(2024, 6, 30), val = dt(2024, 12, 31);

    void SetUp() override
    {
        risposte.rispondiDefault(true);
        // A default-constructed QLocale is the current default, so it has to be taken before
        // setDefault replaces it.
        localePrima = QLocale();
        QLocale::setDefault(QLocale::c());
        gFormatoNumeri = QStringLiteral("#,###,###,##0.00");
        gValutaBase = gCodEuro;
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (20, 'FITTIZIO')");
        // The sign decides how a movement counts: '+' adds, '-' subtracts, and '=' (ANN) does
        // neither. Code 001 is the causal that the mandate copy writes on its opening movement.
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
               " ('TRI', '+', 'T'), ('TRU', '-', 'S'), ('SI+', '+', 'T'), ('001', '+', 'V'), ('ANN', '=', 'V')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Gruppo) VALUES ('PA', 'AZIONARIO', 'A'),"
               " ('PB', 'OBBLIGAZIONARIO', 'B'), ('PL', 'LIQUIDITA', 'A'), (' ', 'SENZA CODICE', 'A')");
    }
    void TearDown() override
    {
        QLocale::setDefault(localePrima);
        gCodCliente = clientePrima;
        gTabTransitorio = transitorioPrima;
        gValutaBase = valutaPrima;
        gFormatoNumeri = formatoPrima;
    }
    void reale(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0)
    {
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote, spese);
    }
    // The preparation has to run first: it alone is given the client, always 10 here, while the
    // loading call gets just the mode, the gross flag and the two dates. Valuation is fixed at 31
    // December 2024, so a test varies only the registration date.
    QList<RigaCopiaMandati> griglia(int modo, bool lordo, int registrazione)
    {
        EXPECT_EQ(PreparaCopiaLavoro(modo, 10, val), 0);
        EsitoDb e;
        QList<RigaCopiaMandati> r = CaricaMandatiCopia(modo, lordo, val, registrazione, &e);
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        return r;
    }
    // Each record becomes one string with its fields joined by '|'. A NULL and an empty text both
    // come out as nothing between the bars, so a test that must tell them apart asks for typeof()
    // in the SQL. A single blank stays visible as "| |".
    static QStringList colonna(const QString& sql, const QVariantList& valori = {})
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query(sql, valori);
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
            r << campi.join('|');
        }
        return r;
    }
    static int conta(const QString& sql, const QVariantList& valori = {})
    {
        return gDbOperativo.Valore(sql, valori).toInt();
    }
    // A failure of the engine when a movement of that mandate is written.
    void guastoMovimentiDi(const QString& mandato)
    {
        // The mandate is concatenated because SQLite accepts no bound parameters inside a trigger.
        // ABORT undoes just the failing INSERT and leaves an open transaction open, so mandate and
        // holder rows written earlier disappear only if the copy itself rolls back.
        esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON dati.Movimenti WHEN NEW.MovMandato = '" + mandato +
               "' BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    }
};

TEST_F(DuplicazioneTest, InvestedAmountGrossOrNetAndUnitsFromTheUnitValueAtRegistration)
{
    mandato("M1", "PA");
    reale("M1", dt(2024, 1, 10), "VER", 1000, 100, 10);
    reale("M1", dt(2024, 3, 10), "RIS", 300, 30, 5);
    prezzo("PA", dt(2024, 1, 1), 10);
    prezzo("PA", reg, 20);
    struct Caso {
        bool lordo;
        // Gross is 1000 - 300 + 5 = 705 and net is 1000 - 10 - 300 = 690, so the two differ by the
        // 15 of expenses. Units are the amount divided by the 20 in force at registration: 705 /
        // 20 = 35.25 and 690 / 20 = 34.5. The 70 units left by the movements play no part.
        double importo, quote;
    } casi[] = {{true, 705, 35.25}, {false, 690, 34.5}};
    for (const Caso& c : casi) {
        const auto r = griglia(kCopiaPerInvestito, c.lordo, reg);
        ASSERT_EQ(r.size(), 1) << c.lordo;
        EXPECT_DOUBLE_EQ(r[0].importo, c.importo) << c.lordo;
        EXPECT_DOUBLE_EQ(r[0].indice, 20) << c.lordo;
        EXPECT_DOUBLE_EQ(r[0].quote, c.quote) << c.lordo;
        EXPECT_EQ(r[0].prodotto, "PA");
        EXPECT_FALSE(r[0].senzaQuote);
    }
}

TEST_F(DuplicazioneTest, RegistrationDateChangesUnitsOnlyWhenCopyingTheInvestedAmount)
{
    mandato("M1", "PA");
    reale("M1", dt(2024, 1, 10), "VER", 1000, 100);
    prezzo("PA", dt(2024, 1, 1), 10);
    // This price falls between the two registration dates tried below. February still finds the 10
    // of January, October finds 25, and neither date has a price of its own.
    prezzo("PA", dt(2024, 9, 1), 25);
    prezzo("PA", val, 12);
    for (int modo : {kCopiaPerSaldo, kCopiaPerInvestito}) {
        const auto prima = griglia(modo, true, dt(2024, 2, 1));
        const auto dopo = griglia(modo, true, dt(2024, 10, 1));
        ASSERT_EQ(prima.size(), 1);
        ASSERT_EQ(dopo.size(), 1);
        EXPECT_DOUBLE_EQ(prima[0].importo, dopo[0].importo) << modo;
        // The balance is valued at the valuation date: 100 units at 12 make 1200, whatever the
        // registration date. The invested 1000 stays fixed instead and its units move: 1000 / 10 =
        // 100 in February, 1000 / 25 = 40 in October.
        if (modo == kCopiaPerSaldo) {
            EXPECT_DOUBLE_EQ(dopo[0].importo, 1200);
            EXPECT_DOUBLE_EQ(prima[0].quote, dopo[0].quote);
            EXPECT_DOUBLE_EQ(dopo[0].indice, 12);
        } else {
            EXPECT_DOUBLE_EQ(prima[0].quote, 100);
            EXPECT_DOUBLE_EQ(dopo[0].quote, 40);
            EXPECT_DOUBLE_EQ(dopo[0].indice, 25);
        }
    }
}

TEST_F(DuplicazioneTest, BalanceModeCountsTheOpeningUnitsAndThatDaysMovements)
{
    mandato("M1", "PA");
    mandato("M2", "PB");
    reale("M1", dt(2024, 1, 10), "VER", 1000, 100);
    reale("M1", val, "VER", 100, 10);
    reale("M1", dt(2025, 1, 5), "VER", 100, 10);  // after the date: not counted
    reale("M2", dt(2024, 1, 10), "VER", 500, 50);
    reale("M2", dt(2024, 5, 10), "RIS", 500, 50);  // sold before the date: not listed
    prezzo("PA", dt(2024, 1, 1), 10);
    prezzo("PA", val, 11);
    const auto r = griglia(kCopiaPerSaldo, true, reg);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mandato, "M1");
    // The 100 units of January plus the 10 bought on the valuation date itself make 110, and at
    // that day's price of 11 they are worth 1210. M2 ends at 50 - 50 = 0 units and drops out.
    EXPECT_DOUBLE_EQ(r[0].quote, 110);
    EXPECT_DOUBLE_EQ(r[0].importo, 1210);
    EXPECT_EQ(gTabTransitorio, "MovPersCli");
}

// A fund in francs: the copy's amount and unit value are euro, as its opening movement is in the
// base currency. 62.5 units at 24 francs and 1.20 francs a euro are worth 62.5 x 24 / 1.2 = 1,250
// euro (unit value 20); the 1,000 euro invested buy, at the registration's 20 francs and 1.20
// (16.67 euro), 1,000 x 1.2 / 20 = 60 units.
TEST_F(DuplicazioneTest, FundInFrancsCopiesEuroAmounts)
{
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Gruppo, Moneta) VALUES ('PC', 'FONDO CHF', 'A', 'CHF')");
    // Rates are francs per euro. Both the registration and the valuation date fall after 1 June,
    // so 1.2 applies to both; picking up the older 1.25 would change the expected figures.
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', ?, 1.25), ('CHF', ?, 1.2)",
           {dt(2024, 1, 1), dt(2024, 6, 1)});
    mandato("MC", "PC");
    reale("MC", dt(2024, 1, 10), "VER", 1000, 62.5);
    prezzo("PC", dt(2024, 1, 1), 20);
    prezzo("PC", val, 24);
    struct Caso {
        int modo;
        // The 16.67 is rounded, but the units must come from the unrounded value: 1000 / 16.67
        // would give 59.988 instead of 60.
        double importo, quote, indice;
    } casi[] = {{kCopiaPerSaldo, 1250, 62.5, 20}, {kCopiaPerInvestito, 1000, 60, 16.67}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modo);
        const auto r = griglia(c.modo, true, reg);
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(r[0].importo, c.importo);
        EXPECT_DOUBLE_EQ(r[0].quote, c.quote);
        EXPECT_DOUBLE_EQ(r[0].indice, c.indice);
    }
}

TEST_F(DuplicazioneTest, RowsListedOmittedOrWithoutUnits)
{
    struct Caso {
        const char* nome;
        QList<std::tuple<const char*, double, double>> movimenti;  // causal, amount, units
        QString prodotto;
        double prezzo;  // 0: no price (unit value 1)
        bool elencato;
        // Worked from the rows below: 100 - 500 = -400 at a price of 10 gives -40 units, while
        // 1.0004 - 1 = 0.0004 units rounds to 0.000 and the mandate is left out. Without a price
        // the unit value is 1, so 250 becomes 250 units although the movement carried 3. With a
        // unit value of 0 there is nothing to divide by, and the 3 units stay.
        double importo, quote, indice;
    } casi[] = {
        {"withdrawals above payments: negative amount, still listed",
         {{"VER", 100, 10}, {"RIS", 500, 5}}, "PA", 10, true, -400, -40, 10},
        {"units rounding to 0.000 leave the mandate out", {{"VER", 100, 1.0004}, {"RIS", 100, 1}}, "PA", 10, false, 0, 0, 0},
        {"a product without unit value hands the amount as units", {{"VER", 250, 3}}, "PL", 0, true, 250, 250, 1},
        {"a unit value of 0 keeps the units of the movements", {{"VER", 250, 3}}, " ", 0, true, 250, 3, 0},
        {"a causal that is neither sign changes nothing", {{"VER", 100, 10}, {"ANN", 900, 90}}, "PA", 10, true, 100, 10, 10},
    };
    // The cases reuse mandate M1 and product PA, so movements, holders and prices are cleared each
    // time. A price left from an earlier case would also hide the behaviour of a product without
    // one.
    for (const Caso& c : casi) {
        esegui("DELETE FROM dati.Movimenti");
        esegui("DELETE FROM dati.Mandati");
        esegui("DELETE FROM dati.Cointestatari");
        esegui("DELETE FROM indici.Indici");
        mandato("M1", c.prodotto);
        if (c.prezzo > 0) prezzo(c.prodotto, dt(2024, 1, 1), c.prezzo);
        int giorno = 1;
        for (const auto& [causale, importo, quote] : c.movimenti) reale("M1", dt(2024, 2, giorno++), causale, importo, quote);
        const auto r = griglia(kCopiaPerInvestito, true, reg);
        ASSERT_EQ(r.size(), c.elencato ? 1 : 0) << c.nome;
        if (!c.elencato) continue;
        EXPECT_DOUBLE_EQ(r[0].importo, c.importo) << c.nome;
        EXPECT_DOUBLE_EQ(r[0].quote, c.quote) << c.nome;
        EXPECT_DOUBLE_EQ(r[0].indice, c.indice) << c.nome;
        // In these cases a unit value of exactly 1 stands for "no units": the flag is set and both
        // grid texts show dashes. A unit value of 0 does not count as such and is printed as a
        // number.
        EXPECT_EQ(r[0].senzaQuote, c.indice == 1) << c.nome;
        EXPECT_EQ(QuoteCopia(r[0]) == "      --", c.indice == 1) << c.nome;
        EXPECT_EQ(IndiceCopia(r[0]) == "      --", c.indice == 1) << c.nome;
    }
}

TEST_F(DuplicazioneTest, GridTextsOfPercentagesUnitsAndUnitValues)
{
    RigaCopiaMandati r;
    // Rounded to three decimals and grouped by thousands. The texts are padded on the left to a
    // fixed width, 13 characters for units and 11 for unit values, so the leading blanks are part
    // of the expected result.
    r.quote = 1234.5678;
    r.indice = 7.5;
    EXPECT_EQ(QuoteCopia(r), "    1,234.568");
    EXPECT_EQ(IndiceCopia(r), "       7.50");
    // 25 of 200 is 12.5 per cent, padded to six characters. A negative share keeps its sign within
    // the same width.
    EXPECT_EQ(PercentualeCopia(25, 200), " 12.50");
    EXPECT_EQ(PercentualeCopia(-50, 200), "-25.00");
    // A total of 0 (gains and losses cancelling out) gives no percentage, not a division by 0.
    EXPECT_EQ(PercentualeCopia(50, 0), "");
}

// A copy's code is the source code plus one letter, within 15 characters. A code of 14 characters
// can still be copied, but one of 15 cannot.
TEST_F(DuplicazioneTest, CodeOfTheCopyTakesTheFirstFreeLetter)
{
    struct Caso {
        const char* nome;
        QString sorgente;
        QStringList presi;
        QString atteso;
    } casi[] = {
        {"none taken", "123", {}, "123A"},
        {"A and B taken", "123", {"123A", "123B"}, "123C"},
        {"a lower-case copy counts as taken", "123", {"123a"}, "123B"},
        {"a gap is used", "123", {"123A", "123C"}, "123B"},
        {"another code's copies do not count", "12", {"123A", "12 A"}, "12A"},
        {"14 characters still fit", "ABCDEFGHIJKLMN", {}, "ABCDEFGHIJKLMNA"},
        {"15 characters leave no room", "ABCDEFGHIJKLMNO", {}, ""},
    };
    QStringList tutte;
    for (QChar c = 'A'; c <= 'Z'; c = QChar(c.unicode() + 1)) tutte << QStringLiteral("456") + c;
    for (const Caso& c : casi) {
        esegui("DELETE FROM dati.Mandati");
        for (const QString& m : c.presi) esegui("INSERT INTO dati.Mandati (ManMandato) VALUES (?)", {m});
        EsitoDb e;
        EXPECT_EQ(CodiceMandatoLibero(c.sorgente, &e), c.atteso) << c.nome;
        // Finding no room for a letter gives an empty code but is not a database error, so callers
        // have to test the code as well as the outcome.
        EXPECT_TRUE(e.ok) << c.nome;
    }
    // With A to Z taken the lower-case letters are the same codes: none is free.
    for (const QString& m : tutte) esegui("INSERT INTO dati.Mandati (ManMandato) VALUES (?)", {m});
    EXPECT_EQ(CodiceMandatoLibero("456"), "");
}

TEST_F(DuplicazioneTest, NamesOfTheNewClient)
{
    const QString nome35 = QStringLiteral("ABCDEFGHIJ").repeated(3) + QStringLiteral("KLMNO");
    const QString nome30 = QStringLiteral("ABCDEFGHIJ").repeated(3);
    // The limit is 35 characters and the suffix is kept whole: 35 - 1 blank - 6 leaves 28 for the
    // name. Outer blanks of both parts are trimmed before joining.
    EXPECT_EQ(NomeClienteFittizio(nome35, "050307"), nome35.left(28) + " 050307");
    EXPECT_EQ(NomeClienteFittizio(nome35, "050307").size(), 35);
    EXPECT_EQ(NomeClienteFittizio("  ROSSI MARIO  ", " PROVA "), "ROSSI MARIO PROVA");
    // The movement copy cuts the whole name: the addition loses its last characters.
    EXPECT_EQ(NomeClienteMovimenti(nome30, "ABCDEF"), nome30 + " ABCD");
    EXPECT_EQ(NomeClienteMovimenti("ROSSI ", " X1 "), "ROSSI X1");
    // Day, month and two-digit year: 5 March 2007 gives 050307, the same six characters used as
    // the suffix above.
    EXPECT_EQ(SuffissoData(dt(2007, 3, 5)), "050307");
}

TEST_F(DuplicazioneTest, MandateCopyWritesTheMandateItsHolderAndOneOpeningMovement)
{
    // The apostrophe in the notes and the NULL columns are there on purpose: the copy must carry
    // over the first unharmed and turn the second into empty texts or zeros.
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManRata, ManNote, ManPassWd, ManSito)"
           " VALUES ('123', 'PA', '07', '2', 12, 'l''amico di Mario', 'sb1:SIGILLATA', NULL), ('456', 'PB', '01', '0', 0, NULL, NULL, 'x')");
    esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('123', 10, 0), ('456', 10, 0),"
           " ('123', 11, 1)");
    // The highest movement code in the archive is 41, so the copies are expected to be numbered 42
    // and 43, running on from one mandate to the next.
    esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato) VALUES (41, '123')");
    // Fields in order: mandate, product, its description, group, amount, units, unit value, and
    // the flag for a product without units. These figures go into the opening movement as they
    // stand, without being recalculated from the archive.
    RigaCopiaMandati a{"123", "PA", "AZIONARIO", "A", 1234.56, 100.5, 12.28, false};
    RigaCopiaMandati b{"456", "PB", "OBBLIGAZIONARIO", "B", 300, 300, 1, true};
    EsitoDuplicazione e = CopiaMandatiSuCliente({a, b}, 20, reg);
    EXPECT_EQ(e.mandatiCopiati, 2);
    EXPECT_TRUE(e.nonCopiati.isEmpty());
    EXPECT_EQ(RiepilogoDuplicazione(e), "Duplica effettuata: 2 mandati copiati, 0 non copiati");
    EXPECT_EQ(colonna("SELECT ManMandato, ManProdotto, ManPiano, ManTipo, ManRata, ManNote, ManPassWd, ManSito, ManScadenza"
                      " FROM dati.Mandati WHERE ManMandato IN ('123A', '456A') ORDER BY ManMandato"),
              (QStringList{"123A|PA|07|2|12|l'amico di Mario|sb1:SIGILLATA||0", "456A|PB|01|0|0|||x|0"}));
    // A missing text is written as an empty text, any other missing value as 0.
    EXPECT_EQ(colonna("SELECT typeof(ManSito), typeof(ManNote), typeof(ManScadenza), typeof(ManCedola) FROM dati.Mandati"
                      " WHERE ManMandato = '123A'"),
              QStringList{"text|text|integer|real"});
    // Only the target's holder row: the source's co-holders stay with the source.
    EXPECT_EQ(colonna("SELECT CoMandato, CoCliente, CoIntestato, CoChiuso FROM dati.Cointestatari WHERE CoMandato LIKE '%A'"
                      " ORDER BY CoMandato"),
              (QStringList{"123A|20|0| ", "456A|20|0| "}));
    EXPECT_EQ(colonna("SELECT MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, MovImportoMon, MovSpese,"
                      " MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, MovTipo"
                      " FROM dati.Movimenti WHERE MovCodice > 41 ORDER BY MovCodice"),
              (QStringList{QString("42|123A|001|%1|100.5|EUR|1234.56|0|0|EUR|12.28|1|1234.56|12.28|I").arg(reg),
                           QString("43|456A|001|%1|300|EUR|300|0|0|EUR|1|1|300|1|I").arg(reg)}));

    // A second copy of the same mandates takes the next letter.
    e = CopiaMandatiSuCliente({a, b}, 20, reg);
    EXPECT_EQ(e.mandatiCopiati, 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato IN ('123B', '456B')"), 2);
}

TEST_F(DuplicazioneTest, LiraBaseWritesEuroAmountsAndTheAmountInLireBesideItsCurrency)
{
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('123', 'PA')");
    gValutaBase = gCodLire;
    const EsitoDuplicazione e = CopiaMandatiSuCliente({{"123", "PA", "", "A", 1000, 50, 20, false}}, 20, reg);
    EXPECT_EQ(e.mandatiCopiati, 1);
    // The main amount stays at 1000 euro. Only the currency amount is converted, at the fixed rate
    // of 1936.27 lire per euro: 1000 x 1936.27 = 1936270.
    EXPECT_EQ(colonna("SELECT MovMonetaImp, MovImporto, MovImportoMon FROM dati.Movimenti WHERE MovMandato = '123A'"),
              QStringList{"LIT|1000|1936270"});
}

TEST_F(DuplicazioneTest, MandateWithoutAFreeCodeIsSkippedAndListed)
{
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('123', 'PA'), ('456', 'PB'), ('ABCDEFGHIJKLMNO', 'PA')");
    // Takes all 26 letters for 123, so it fails for lack of a letter, while the 15-character code
    // fails for lack of room. 456 lies between them and must still be copied.
    for (QChar c = 'A'; c <= 'Z'; c = QChar(c.unicode() + 1))
        esegui("INSERT INTO dati.Mandati (ManMandato) VALUES (?)", {QStringLiteral("123") + c});
    const EsitoDuplicazione e = CopiaMandatiSuCliente(
        {{"123", "PA", "", "A", 10, 1, 10, false}, {"456", "PB", "", "B", 10, 1, 10, false},
         {"ABCDEFGHIJKLMNO", "PA", "", "A", 10, 1, 10, false}},
        20, reg);
    EXPECT_EQ(e.mandatiCopiati, 1);
    EXPECT_EQ(e.nonCopiati, (QStringList{"123", "ABCDEFGHIJKLMNO"}));
    // A mandate skipped for want of a code is reported in the list alone; the error stays clear
    // because no statement failed.
    EXPECT_TRUE(e.errore.ok);
    EXPECT_EQ(RiepilogoDuplicazione(e), "Duplica effettuata: 1 mandati copiati, 2 non copiati\n123\nABCDEFGHIJKLMNO");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari"), 1);
}

TEST_F(DuplicazioneTest, FailureOnTheSecondMandatesMovementLeavesTheFirstCopied)
{
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto) VALUES ('123', 'PA'), ('456', 'PB'), ('789', 'PB')");
    // The trigger names the code the copy will get, 456A, not the source. The failure comes at the
    // movement, and the checks below show that 456A leaves neither a mandate nor a holder row
    // behind.
    guastoMovimentiDi("456A");
    const EsitoDuplicazione e = CopiaMandatiSuCliente(
        {{"123", "PA", "", "A", 10, 1, 10, false}, {"456", "PB", "", "B", 20, 2, 10, false}, {"789", "PB", "", "B", 30, 3, 10, false}},
        20, reg);
    // Each mandate stands or falls alone: 789 comes after the failing one and is still copied,
    // while the engine's error is kept in the result.
    EXPECT_EQ(e.mandatiCopiati, 2);
    EXPECT_EQ(e.nonCopiati, QStringList{"456"});
    EXPECT_FALSE(e.errore.ok);
    EXPECT_TRUE(e.errore.errore.contains("disco pieno")) << e.errore.errore.toStdString();
    EXPECT_EQ(colonna("SELECT ManMandato FROM dati.Mandati WHERE ManMandato LIKE '%A' ORDER BY 1"), (QStringList{"123A", "789A"}));
    EXPECT_EQ(colonna("SELECT CoMandato FROM dati.Cointestatari ORDER BY 1"), (QStringList{"123A", "789A"}));
    EXPECT_EQ(colonna("SELECT MovMandato FROM dati.Movimenti ORDER BY 1"), (QStringList{"123A", "789A"}));
    EXPECT_TRUE(RiepilogoDuplicazione(e).startsWith("Duplica effettuata: 2 mandati copiati, 1 non copiati\n456"));
}

// ---- Copy by movement ----------------------------------------------------------------------------

struct DuplicazioneMovimentiTest : DuplicazioneTest {
    void SetUp() override
    {
        DuplicazioneTest::SetUp();
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano, ManNote, ManRata) VALUES"
               " ('123', 'PA', '07', 'note', 5), ('456', 'PB', '03', NULL, 0), ('789', 'PA', '00', NULL, 0)");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('123', 10, 0), ('456', 10, 0),"
               " ('789', 10, 1), ('123', 11, 1)");
        esegui("INSERT INTO dati.Movimenti (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, MovQuote,"
               " MovSpese, MovCommissioni, MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovTipo) VALUES"
               " (1, '123', ?, 'VER', 1000, 10, 100, 5, 1, 'USD', 1100, 'USD', 11, 1.1, ' '),"
               " (2, '123', ?, 'RIS', 200, 10, 20, 0, 0, 'EUR', 200, 'EUR', 10, 1, ' '),"
               " (3, '456', ?, 'VER', 500, 1, 500, 0, 0, 'EUR', 500, 'EUR', 1, 1, ' '),"
               " (4, '456', ?, 'VER', 70, 1, 70, 0, 0, 'EUR', 70, 'EUR', 1, 1, ' '),"
               " (5, '789', ?, 'VER', 90, 1, 90, 0, 0, 'EUR', 90, 'EUR', 1, 1, ' ')",
               {dt(2024, 2, 1), dt(2024, 3, 1), dt(2024, 1, 15), dt(2025, 1, 15), dt(2024, 2, 1)});
    }
    // Client 10 from 1 January 2024 to the valuation date. An empty mandate means no filter by
    // mandate.
    SelezioneCopiaMovimenti periodo(const QString& mandato = {}) const
    {
        return {10, dt(2024, 1, 1), val, mandato};
    }
};

TEST_F(DuplicazioneMovimentiTest, SelectionListsTheClientsOwnHoldingsInThePeriodByGroupAndMandate)
{
    EsitoDb e;
    const auto righe = LeggiMovimentiDaCopiare(periodo(), &e);
    EXPECT_TRUE(e.ok);
    QStringList visti;
    for (const auto& r : righe) visti << r.mandato + "|" + r.gruppo + "|" + QString::number(r.importo);
    // Group comes before date in the order: the movement of 456 is the oldest of the three, yet it
    // is listed last because its product is in group B.
    EXPECT_EQ(visti, (QStringList{"123|A|1000", "123|A|200", "456|B|500"}));
    // A mandate held only as a co-holder lists nothing.
    EXPECT_TRUE(LeggiMovimentiDaCopiare(periodo("789")).isEmpty());
    EXPECT_EQ(LeggiMovimentiDaCopiare(periodo("456")).size(), 1);
    // The list of mandates to choose from is wider than what can be copied: it includes the
    // co-held 789, which yields no movements when selected.
    EXPECT_EQ(MandatiCopiaMovimenti(10).size(), 3);
}

TEST_F(DuplicazioneMovimentiTest, EachSourceMandateGetsANewDefaultMandateWithItsMovementsCopied)
{
    // An empty destination mandate asks for new ones, one for each source mandate that has
    // movements in the selection.
    const EsitoDuplicazione e = CopiaMovimentiSuCliente(periodo(), 20, QString());
    EXPECT_EQ(e.mandatiCopiati, 2);
    EXPECT_EQ(e.movimentiCopiati, 3);
    EXPECT_TRUE(e.nonCopiati.isEmpty());
    // Only the product comes from the source. Plan 07, rate 5 and the notes of 123 are replaced by
    // defaults, unlike the copy by mandate, which keeps them.
    EXPECT_EQ(colonna("SELECT ManMandato, ManProdotto, ManPiano, ManTipo, ManRata, ManNote, ManPassWd, ManDAS FROM dati.Mandati"
                      " WHERE ManMandato LIKE '%A' ORDER BY 1"),
              (QStringList{"123A|PA|00|0|0| | | ", "456A|PB|00|0|0| | | "}));
    EXPECT_EQ(colonna("SELECT CoMandato, CoCliente, CoIntestato, CoChiuso FROM dati.Cointestatari WHERE CoCliente = 20 ORDER BY 1"),
              (QStringList{"123A|20|0| ", "456A|20|0| "}));
    // Dates, amounts, currencies and rates are carried over as they are. Only the code, the
    // mandate and the type change; the type goes from blank to I.
    EXPECT_EQ(colonna("SELECT MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, MovQuote, MovSpese,"
                      " MovCommissioni, MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovTipo"
                      " FROM dati.Movimenti WHERE MovCodice > 5 ORDER BY MovCodice"),
              (QStringList{QString("6|123A|%1|VER|1000|10|100|5|1|USD|1100|USD|11|1.1|I").arg(dt(2024, 2, 1)),
                           QString("7|123A|%1|RIS|200|10|20|0|0|EUR|200|EUR|10|1|I").arg(dt(2024, 3, 1)),
                           QString("8|456A|%1|VER|500|1|500|0|0|EUR|500|EUR|1|1|I").arg(dt(2024, 1, 15))}));
    // Again: the next letter.
    CopiaMovimentiSuCliente(periodo(), 20, QString());
    EXPECT_EQ(colonna("SELECT ManMandato FROM dati.Mandati WHERE ManMandato LIKE '%B' ORDER BY 1"), (QStringList{"123B", "456B"}));
}

TEST_F(DuplicazioneMovimentiTest, AppendOntoTheSourceMandateDoublesItsPeriodsMovements)
{
    // Naming a destination mandate appends to it, here the source itself. The two movements of 123
    // are copied once, giving 2 + 2 = 4, and the new rows are not picked up and copied again.
    const EsitoDuplicazione e = CopiaMovimentiSuCliente(periodo("123"), 10, "123");
    EXPECT_EQ(e.movimentiCopiati, 2);
    // The count covers mandates whose movements were copied, so it is 1 although no mandate was
    // created.
    EXPECT_EQ(e.mandatiCopiati, 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = '123'"), 4);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = '123' AND MovTipo = 'I'"), 2);
    // No mandate and no holder row are made.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati"), 3);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari"), 4);
}

TEST_F(DuplicazioneMovimentiTest, FailureOnTheSecondMandateLeavesTheFirstAndRollsBackItsNewMandate)
{
    guastoMovimentiDi("456A");
    const EsitoDuplicazione e = CopiaMovimentiSuCliente(periodo(), 20, QString());
    EXPECT_EQ(e.mandatiCopiati, 1);
    // Only the two movements of 123 count. The one for 456A was refused, and its new mandate and
    // holder row must go with it.
    EXPECT_EQ(e.movimentiCopiati, 2);
    EXPECT_EQ(e.nonCopiati, QStringList{"456"});
    EXPECT_FALSE(e.errore.ok);
    EXPECT_EQ(colonna("SELECT ManMandato FROM dati.Mandati WHERE ManMandato LIKE '%A'"), QStringList{"123A"});
    EXPECT_EQ(colonna("SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = 20"), QStringList{"123A"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovTipo = 'I'"), 2);
}

TEST_F(DuplicazioneMovimentiTest, SourceCodeFillingTheFieldIsSkippedAndListed)
{
    // The code is changed in the three tables alike, so the holder and the movement still belong
    // to the renamed mandate and it enters the selection. With 15 characters it has no room for a
    // letter.
    esegui("UPDATE dati.Mandati SET ManMandato = 'ABCDEFGHIJKLMNO' WHERE ManMandato = '456'");
    esegui("UPDATE dati.Cointestatari SET CoMandato = 'ABCDEFGHIJKLMNO' WHERE CoMandato = '456'");
    esegui("UPDATE dati.Movimenti SET MovMandato = 'ABCDEFGHIJKLMNO' WHERE MovMandato = '456'");
    const EsitoDuplicazione e = CopiaMovimentiSuCliente(periodo(), 20, QString());
    EXPECT_EQ(e.mandatiCopiati, 1);
    EXPECT_EQ(e.nonCopiati, QStringList{"ABCDEFGHIJKLMNO"});
    EXPECT_TRUE(e.errore.ok);
    // The two copies come from 123; the movement of the skipped mandate is not written under any
    // code.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovTipo = 'I'"), 2);
}

} // namespace
