// The working copy with opening rows and the aggregation per fund of the pension-fund screen.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "mandates/Mandati.h"
#include "pensions/CalcoloPensioni.h"
#include "support/CommitRifiutati.h"
#include "support/LetturaNegata.h"
#include "support/RispostaScriptata.h"

#include <QSqlQuery>

#include <vector>

namespace {

// A row of the working table as the tests compare it.
struct RigaLavoro {
    // The order of the fields matters: righeLavoro fills the struct by position from the first
    // eight columns of its query.
    qint32 codice;
    QString mandato, causale;
    int data;
    double quote, importo, indice;
    QString tipo;
};

// The condition goes into the SQL as it stands, and the default "1" is true for every row. Rows
// come back in code order, which the tests rely on when they index them.
std::vector<RigaLavoro> righeLavoro(const QString& condizione = QStringLiteral("1"))
{
    std::vector<RigaLavoro> r;
    QSqlQuery q = gDbLavoro.Query("SELECT MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovIndice,"
                                  " MovTipo, MovImportoMon, MovIndiceMon, MovIndiceCmb, MovMonetaImp, MovMonetaInd"
                                  " FROM main.MovPensione WHERE " + condizione + " ORDER BY MovCodice");
    while (q.next()) {
        r.push_back({qint32(q.value(0).toLongLong()), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                     q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toString()});
        // The copies in the other currency fields follow the euro ones.
        if (r.back().tipo == QLatin1String("S")) {
            EXPECT_DOUBLE_EQ(q.value(8).toDouble(), r.back().importo);
            EXPECT_DOUBLE_EQ(q.value(9).toDouble(), r.back().indice);
            EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 1);
            EXPECT_EQ(q.value(11).toString(), gValutaBase);
            EXPECT_EQ(q.value(12).toString(), gValutaBase);
        }
    }
    return r;
}

// Opening rows are the ones marked 'S'. Reading them also runs the currency checks in righeLavoro,
// so every test that calls this verifies them too.
std::vector<RigaLavoro> saldi() { return righeLavoro(QStringLiteral("MovTipo = 'S'")); }

// A row of MovimentiFinti.
struct Fondo {
    // The L and N pairs are gross and net amounts: v for payments with action 1, s for action 2, a
    // for the other payments, p for withdrawals.
    int codice;
    QString mandato, prodotto, descrizione, classe, categoria, gruppo, moneta;
    double vL, vN, sL, sN, aL, aN, pL, pN, rett, saldo, effettivo, quote, valore, indice;
};

std::vector<Fondo> fondi()
{
    std::vector<Fondo> r;
    // The column order is tied to the two pointer arrays below. Some column names differ from the
    // field they fill: `valore` is read from FinRlordo and `rett` from FinRNetto.
    QSqlQuery q = gDbLavoro.Query(
        "SELECT FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi, FinCategoria, FinGruppo,"
        " FinMoneta, FinVLordo, FinVNetto, FinTLordP, FinTLordN, FinTNettP, FinTNettN, FinPLordo, FinPNetto,"
        " FinRNetto, FinSaldoI, FinEffett, FinQuote, FinRlordo, FinIndice FROM MovimentiFinti ORDER BY FinCodice");
    while (q.next()) {
        Fondo f;
        f.codice = q.value(0).toInt();
        // Column 0 is the code, columns 1 to 7 fill these texts and columns 8 to 21 the 14
        // numbers. A column added to the query has to be added at the same place here.
        QString* t[] = {&f.mandato, &f.prodotto, &f.descrizione, &f.classe, &f.categoria, &f.gruppo, &f.moneta};
        for (int i = 0; i < 7; ++i) *t[i] = q.value(1 + i).toString();
        double* n[] = {&f.vL,   &f.vN,    &f.sL,        &f.sN,    &f.aL,     &f.aN,    &f.pL,
                       &f.pN,   &f.rett,  &f.saldo,     &f.effettivo, &f.quote, &f.valore, &f.indice};
        for (int i = 0; i < 14; ++i) *n[i] = q.value(8 + i).toDouble();
        r.push_back(f);
    }
    return r;
}

// The mandates follow FinCodice, so comparing this list checks the order in which the funds were
// numbered as well as which ones are present.
QStringList mandatiFondi()
{
    QStringList r;
    for (const Fondo& f : fondi()) r << f.mandato;
    return r;
}

// Counts copied movements and opening rows together.
int contaLavoro() { return gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovPensione").toInt(); }

// Client 10 from 01/01/2024 to 31/12/2024. PF1 and PF2 are pension funds (class "8") of two
// groups; PA is a fund of another class held beside them; client 20 holds a pension fund too,
// so a copy or a sum that strays into another client's mandates fails.
struct PensioniTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    // The globals are saved by member initialisers, so they are read before SetUp changes them.
    // TearDown has to restore every value saved here.
    qint32 clientePrima = gCodCliente;
    QString transitorioPrima = gTabTransitorio, euroPrima = gCodEuro, piuPrima = gCauSaldoIniPiu,
            menoPrima = gCauSaldoIniMeno;
    // These two are changed by the code under test: PreparaMovimentiPensione sets them to the
    // period being built.
    int daPrima = gDataDa, aPrima = gDataA;
    bool marriagePrima = gMarriage;
    QDate oggiPrima = Oggi();
    RispostaScriptata risposte;
    StatoPensioni s;
    // Dates are day numbers, so adding 1 gives the next day. 2024 is a leap year: its last day is
    // `inizio` + 365.
    const int inizio = dt(2024, 1, 1), fine = dt(2024, 12, 31);

    void SetUp() override
    {
        // With this on, a message without a queued answer does not block the test;
        // UnaCostruzioneFallitaNonAggrega only checks afterwards that its message appeared.
        risposte.rispondiDefault(true);
        gCodCliente = 10;
        gTabTransitorio = QStringLiteral("MovCliente");
        gCauSaldoIniPiu = QStringLiteral("SI+");
        gCauSaldoIniMeno = QStringLiteral("SI-");
        ImpostaOggi(QDate(2025, 3, 1));
        // The type and the sign decide what a movement does. V with "+" is a payment, split by
        // action; P with "-" a withdrawal; X an adjustment; S a switch, which moves units only.
        // "=" moves no units. SI- has the sign "+" because its units are already negative: -2
        // units are added as -2.
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo, Azione) VALUES ('VE1', '+', 'V', 1),"
               " ('VE2', '+', 'V', 2), ('VE3', '+', 'V', 3), ('VE0', '+', 'V', 0), ('VEM', '-', 'V', 1),"
               " ('RIS', '-', 'P', 0), ('RIP', '+', 'P', 0), ('PM+', '+', 'X', 0), ('PM-', '-', 'X', 0),"
               " ('SWI', '+', 'S', 0), ('SWU', '-', 'S', 0), ('SI+', '+', 'T', 0), ('SI-', '+', 'T', 0),"
               " ('ANN', '=', 'V', 1)");
        // PF1 and PF3 are in group B and PF2 in group A, so PF2 comes first in the results. PA has
        // class '5' and must stay out of them.
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
               " ('PF1', 'FONDO PENSIONE APERTO CRESCITA', 'FPA', 'B', 'EUR', '8'),"
               " ('PF2', 'PREVIDENZA', 'FPN', 'A', 'EUR', '8'),"
               " ('PF3', 'PIP SENZA QUOTE', 'FPA', 'B', 'EUR', '8'),"
               " ('PA', 'AZIONARIO', 'AZI', 'A', 'EUR', '5')");
        // The state is filled as if the period had already been read from the boxes, with texts
        // and day numbers that agree, so the tests need no screen.
        s.cliente = 10;
        s.dataFineDefault = dt(2025, 2, 28);
        s.testoInizio = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("2024")};
        s.testoFine = {QStringLiteral("31"), QStringLiteral("12"), QStringLiteral("2024")};
        s.dataInizio = s.dataInizioEffettiva = inizio;
        s.dataFine = fine;
        s.lordo = true;
    }
    // GoogleTest runs this even when an assertion has stopped the test body, so changed globals do
    // not reach the next test.
    void TearDown() override
    {
        gCodCliente = clientePrima;
        gTabTransitorio = transitorioPrima;
        gCodEuro = euroPrima;
        gCauSaldoIniPiu = piuPrima;
        gCauSaldoIniMeno = menoPrima;
        gDataDa = daPrima;
        gDataA = aPrima;
        gMarriage = marriagePrima;
        ImpostaOggi(oggiPrima);
    }
    // A movement of the working table.
    void lavoro(const QString& m, int data, const QString& causale, double importo, double quote, double spese = 0,
                double commissioni = 0)
    {
        // Writes straight into the working table. Tests of the aggregation can so choose its rows,
        // expenses and commissions without running the copy.
        movimentoIn(QStringLiteral("main.MovPensione"), m, data, causale, importo, quote, spese, commissioni);
    }
    void reale(const QString& m, int data, const QString& causale, double importo, double quote)
    {
        // Writes to the archive that the copy reads; the row reaches the working table only
        // through PreparaMovimentiPensione or CostruisciEAggregaFondi.
        movimentoIn(QStringLiteral("dati.Movimenti"), m, data, causale, importo, quote);
    }
};

// ---- The working copy and its opening rows ----------------------------------------------------

TEST_F(PensioniTest, CopiaIMovimentiDelPeriodoConIEstremiEIlSaldoDiChiPrecede)
{
    // F1 is the fund under test, A1 a mandate of another class of the same client, X1 a fund of
    // client 20. Only F1 may get an opening row, and nothing of X1 may be copied.
    mandato("F1", "PF1");
    mandato("A1", "PA");
    mandato("X1", "PF1", 20);
    reale("F1", inizio - 30, "VE1", 1000, 100);
    reale("F1", inizio, "VE2", 50, 5);   // on the start day: copied, not in the opening balance
    reale("F1", fine, "VE2", 60, 6);     // on the end day: copied
    reale("F1", fine + 1, "VE2", 70, 7); // after the period
    reale("A1", inizio - 10, "VE1", 500, 50);
    reale("A1", inizio + 10, "VE2", 80, 8);
    reale("X1", inizio + 10, "VE1", 90, 9);
    prezzo("PF1", inizio - 1, 12);
    prezzo("PF1", inizio, 99);  // dated on the start: the opening value is of the day before
    prezzo("PA", inizio - 1, 3);

    ASSERT_EQ(PreparaMovimentiPensione(s), 0);
    EXPECT_EQ(risposte.quanti(), 0);
    // The build also redirects the global table name, which SetUp had set to MovCliente.
    EXPECT_EQ(gTabTransitorio, "MovPensione");
    EXPECT_EQ(s.tabella, "MovPensione");
    EXPECT_EQ(gDataDa, inizio);
    EXPECT_EQ(gDataA, fine);
    EXPECT_EQ(s.dataPrimoMovimento, inizio - 30);

    // In SQL a comparison with NULL is not true, so `<> 'S'` alone would drop rows without a type;
    // the IS NULL test keeps them.
    const auto copiati = righeLavoro(QStringLiteral("MovTipo IS NULL OR MovTipo <> 'S'"));
    QStringList visti;
    // Each row is written as mandate and days from the start: F1@0 is the first day, F1@365 the
    // last. The movement one day later is missing.
    for (const auto& r : copiati) visti << r.mandato + "@" + QString::number(r.data - inizio);
    EXPECT_EQ(visti, (QStringList{"F1@0", "F1@365", "A1@10"}));

    // One opening row, for the pension fund only: 100 units at 12 the day before.
    const auto s0 = saldi();
    ASSERT_EQ(s0.size(), 1u);
    EXPECT_EQ(s0[0].mandato, "F1");
    EXPECT_EQ(s0[0].causale, "SI+");
    EXPECT_EQ(s0[0].data, inizio);
    // Only the 100 units bought 30 days earlier count; with the 5 of the start day it would be
    // 105.
    EXPECT_DOUBLE_EQ(s0[0].quote, 100);
    EXPECT_DOUBLE_EQ(s0[0].indice, 12);
    EXPECT_DOUBLE_EQ(s0[0].importo, 1200);
    // Above the highest code of the table, raised into the working range.
    qint32 massimo = 0;
    for (const auto& r : copiati) massimo = std::max(massimo, r.codice);
    // The opening row must not share a code with a copied movement, so its code is built from the
    // highest one present.
    EXPECT_EQ(s0[0].codice, kLimiteCodiciReali + massimo + 1);
}

// A fund in francs is valued in euro, as the situation values it: 62.5 units bought for 1,000
// euro at 20 francs and 1.25 francs a euro; on 31/12/2023 62.5 x 20 / 1.25 = 1,000 (unit value
// 16), on 31/12/2024 62.5 x 24 / 1.20 = 1,250. The euro fund beside it: 100 units at 10, then 11.
TEST_F(PensioniTest, UnFondoInFranchiValeInEuroDallaRigaDiAperturaAlValore)
{
    esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) VALUES"
           " ('PFC', 'PREVIDENZA SVIZZERA', 'FPA', 'B', 'CHF', '8')");
    // The first rate holds on 31/12/2023 and the second, dated June, at the end of 2024: opening
    // and closing values need different rates.
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', ?, 1.25), ('CHF', ?, 1.2)",
           {dt(2023, 1, 1), dt(2024, 6, 1)});
    mandato("F1", "PF1");
    mandato("FC", "PFC");
    reale("F1", dt(2023, 6, 1), "VE1", 1000, 100);
    reale("FC", dt(2023, 6, 1), "VE1", 1000, 62.5);
    prezzo("PF1", dt(2023, 1, 1), 10);
    prezzo("PF1", fine, 11);
    prezzo("PFC", dt(2023, 1, 1), 20);
    prezzo("PFC", fine, 24);

    ASSERT_EQ(PreparaMovimentiPensione(s), 0);
    struct Atteso {
        const char* mandato;
        double quote, apertura, indice, valore;
    };
    // Listed in mandate order, the order in which the opening rows are numbered, so the loop below
    // can compare by index.
    const Atteso attesi[] = {{"F1", 100, 1000, 10, 1100}, {"FC", 62.5, 1000, 16, 1250}};
    const auto s0 = saldi();
    ASSERT_EQ(s0.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(attesi[i].mandato);
        EXPECT_EQ(s0[i].mandato, attesi[i].mandato);
        EXPECT_DOUBLE_EQ(s0[i].quote, attesi[i].quote);
        EXPECT_DOUBLE_EQ(s0[i].importo, attesi[i].apertura);
        EXPECT_DOUBLE_EQ(s0[i].indice, attesi[i].indice);
    }
    // Works on the table just built: the only rows are the two opening ones, so the final units
    // equal the opening units and only price and rate change.
    CalcolaFondi(s);
    const auto r = fondi();
    ASSERT_EQ(r.size(), 2u);
    for (const Fondo& f : r) {
        // Funds are matched by mandate here, so the check does not depend on their order in the
        // result.
        const Atteso& a = f.mandato == "F1" ? attesi[0] : attesi[1];
        SCOPED_TRACE(a.mandato);
        EXPECT_DOUBLE_EQ(f.valore, a.valore);
        EXPECT_DOUBLE_EQ(f.saldo, a.apertura);
    }
    EXPECT_DOUBLE_EQ(s.totaleValore, 1100 + 1250);
    EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 2000);
}

TEST_F(PensioniTest, NessunSaldoQuandoIlPrimoMovimentoNonPrecedeIlPeriodo)
{
    mandato("F1", "PF1");
    mandato("A1", "PA");
    // A movement on the first day belongs to the period and does not precede it, so there is
    // nothing to carry forward.
    reale("F1", inizio, "VE1", 1000, 100);
    reale("A1", inizio + 3, "VE1", 10, 1);
    ASSERT_EQ(PreparaMovimentiPensione(s), 0);
    EXPECT_EQ(contaLavoro(), 2);
    EXPECT_TRUE(saldi().empty());

    // Movements before the period of another class only: no opening row either.
    reale("A1", inizio - 5, "VE1", 10, 1);
    // A second build replaces the first one: the count stays at 2, where adding to the old rows
    // would give 4.
    ASSERT_EQ(PreparaMovimentiPensione(s), 0);
    EXPECT_EQ(contaLavoro(), 2);
    EXPECT_TRUE(saldi().empty());
}

TEST_F(PensioniTest, SaldiAZeroNegativiEConsecutivi)
{
    mandato("F1", "PF1");
    mandato("F2", "PF2");
    mandato("F3", "PF1");
    reale("F1", inizio - 20, "VE1", 100, 10);
    // 10 units in and 10 out leave 0. The opening row is written all the same, with zero units and
    // amount, and takes a code.
    reale("F1", inizio - 10, "RIS", 100, 10);   // back to 0 units
    // Units are rounded to three decimals: -3.0004 becomes -3, and at a price of 2 the amount is
    // -6. A negative balance takes SI- in place of SI+.
    reale("F2", inizio - 20, "RIS", 30, 3.0004); // negative units
    // 1.23456 units become 1.235, worth 12.35 at a price of 10. The 50 units of the ANN row must
    // not be added.
    reale("F3", inizio - 20, "VE1", 10, 1.23456);
    reale("F3", inizio - 15, "ANN", 10, 50);     // a sign that moves no units
    prezzo("PF1", inizio - 100, 10);
    prezzo("PF2", inizio - 100, 2);

    ASSERT_EQ(PreparaMovimentiPensione(s), 0);
    const auto r = saldi();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].mandato, "F1");
    EXPECT_EQ(r[0].causale, "SI+");
    EXPECT_DOUBLE_EQ(r[0].quote, 0);
    EXPECT_DOUBLE_EQ(r[0].importo, 0);
    EXPECT_EQ(r[1].mandato, "F2");
    EXPECT_EQ(r[1].causale, "SI-");
    EXPECT_DOUBLE_EQ(r[1].quote, -3);
    EXPECT_DOUBLE_EQ(r[1].importo, -6);
    EXPECT_EQ(r[2].mandato, "F3");
    EXPECT_DOUBLE_EQ(r[2].quote, 1.235);
    EXPECT_DOUBLE_EQ(r[2].importo, 12.35);
    // Consecutive codes from the first working code (no real movement in the period).
    EXPECT_EQ(r[0].codice, kPrimoCodiceTransitorio);
    EXPECT_EQ(r[1].codice, kPrimoCodiceTransitorio + 1);
    EXPECT_EQ(r[2].codice, kPrimoCodiceTransitorio + 2);
}

TEST_F(PensioniTest, SenzaClienteOSaltandoNonSiCostruisce)
{
    mandato("F1", "PF1");
    reale("F1", inizio + 1, "VE1", 100, 10);
    lavoro("F9", inizio, "VE1", 1, 1);
    // First no client, then validation skipped. Both return 0, the same as a successful build, but
    // leave the table name and the F9 row untouched: 0 means no error, not that a copy was made.
    for (int caso = 0; caso < 2; ++caso) {
        s.cliente = caso == 0 ? 0 : 10;
        s.saltaValidazione = caso == 1;
        EXPECT_EQ(PreparaMovimentiPensione(s), 0);
        EXPECT_EQ(gTabTransitorio, "MovCliente");
        const auto r = righeLavoro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].mandato, "F9");
    }
}

TEST_F(PensioniTest, UnaCopiaFallitaLasciaLaTabellaComEraEFermaLaCostruzione)
{
    mandato("F1", "PF1");
    reale("F1", inizio + 1, "VE1", 100, 10);
    lavoro("F9", inizio, "VE1", 1, 1);
    // The copy is called directly here, so the test sets the table name that
    // PreparaMovimentiPensione would otherwise have set.
    s.tabella = kTabellaPensioni;
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Ok, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovPensione");
    {
        // The refusal lasts as long as this object. The inner block ends it before the table is
        // read again for the checks.
        LetturaNegata negata(QStringLiteral("Movimenti"), QStringLiteral("MovData"));
        EXPECT_EQ(CopiaMovimentiPensione(s), 1);
        // Makes sure the failure came from the refused read and not from something else.
        EXPECT_GE(negata.negate(), 1);
    }
    EXPECT_EQ(risposte.rimasti(), 0);
    // F9 was there before the copy. Finding it alone shows that a failed copy neither empties the
    // table nor leaves some of its rows.
    ASSERT_EQ(contaLavoro(), 1);
    EXPECT_EQ(righeLavoro()[0].mandato, "F9");
}

TEST_F(PensioniTest, UnSaldoFallitoNonNeLasciaNessuno)
{
    mandato("F1", "PF1");
    mandato("F2", "PF2");
    reale("F1", inizio - 20, "VE1", 100, 10);
    reale("F2", inizio - 20, "VE1", 100, 10);
    // The only movement inside the period, so the copy writes one row; the limit of 2 used below
    // depends on that.
    reale("F1", inizio + 20, "VE2", 100, 10);
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Ok, "ERRORE IN AGGIORNAMENTO SALDO CLIENTE");
    {
        // The copy's row passes; the commit of the opening rows is refused after the first.
        CommitRifiutati rifiuta(QStringLiteral("MovPensione"), 2);
        EXPECT_EQ(PreparaMovimentiPensione(s), 1);
        EXPECT_EQ(rifiuta.rifiutati(), 1);
    }
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE");
    // The copied movement stays, since it was stored before the opening rows; those are kept all
    // together or not at all.
    EXPECT_EQ(contaLavoro(), 1);
    EXPECT_TRUE(saldi().empty());
}

// A fund the client holds for another holder: the copy takes it, and so does its opening row,
// whatever else the client holds and whether or not "marriage" is on.
TEST_F(PensioniTest, IlSaldoDiUnFondoIntestatoAdAltri)
{
    struct Caso {
        const char* nome;
        bool conAzioni, marriage;
    };
    const Caso casi[] = {
        {"the fund alone", false, false},
        {"beside a share mandate of 2020", true, false},
        {"with marriage", false, true},
    };
    // The last argument, 77, is the holder, different from client 10 who has the mandate.
    mandato("F1", "PF1", 10, 77);
    reale("F1", dt(2023, 3, 1), "VE1", 1000, 100);
    reale("F1", dt(2024, 6, 1), "VE2", 120, 10);
    prezzo("PF1", dt(2023, 1, 1), 12);
    mandato("A1", "PA");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        gMarriage = c.marriage;
        // Removes what an earlier case added, so that the share movement of 2020 exists only in
        // its own case.
        esegui("DELETE FROM dati.Movimenti WHERE MovMandato = 'A1'");
        if (c.conAzioni) reale("A1", dt(2020, 5, 4), "VE1", 100, 10);
        // The same state goes through three builds, so totals or rows left over from one case
        // would show up in the next.
        CostruisciEAggregaFondi(s);
        const auto r0 = saldi();
        ASSERT_EQ(r0.size(), 1u);
        EXPECT_DOUBLE_EQ(r0[0].quote, 100);
        EXPECT_DOUBLE_EQ(r0[0].importo, 1200);
        const auto f = fondi();
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].mandato, "F1");
        // 100 opening units and the 10 bought in June give 110, worth 1,320 at 12. The opening
        // balance stays at 100 x 12 = 1,200.
        EXPECT_DOUBLE_EQ(f[0].quote, 110);
        EXPECT_DOUBLE_EQ(f[0].valore, 1320);
        EXPECT_DOUBLE_EQ(s.totaleValore, 1320);
        EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 1200);
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

// ---- The aggregation ---------------------------------------------------------------------------

TEST_F(PensioniTest, UnaRigaPerFondoConOgniCampo)
{
    mandato("F1", "PF1");
    mandato("A1", "PA");
    prezzo("PF1", fine, 11);
    prezzo("PF1", fine + 1, 55);  // after the end: not the closing value
    lavoro("F1", inizio, "SI+", 500, 50);
    lavoro("F1", inizio + 1, "VE1", 1000, 100, 10, 5);
    lavoro("F1", inizio + 2, "VE2", 200, 20, 2, 0);
    lavoro("F1", inizio + 3, "VE3", 30, 3);
    // Action 0 is added to the same pair as action 3: 30 + 40 = 70 gross, and 68 net after 1 of
    // expenses and 1 of commissions.
    lavoro("F1", inizio + 4, "VE0", 40, 4, 1, 1);
    lavoro("F1", inizio + 5, "RIS", 100, 10, 3, 2);
    lavoro("F1", inizio + 6, "RIP", 7, 1);       // a withdrawal with "+": units only
    lavoro("F1", inizio + 7, "VEM", 9, 1);       // a payment with "-": units only
    lavoro("F1", inizio + 8, "PM+", 20, 0, 1, 0);
    lavoro("F1", inizio + 9, "PM-", 5, 0, 0, 1);
    // Switches change the units but none of the amounts: +6 here and -6 in the next row cancel
    // out.
    lavoro("F1", inizio + 10, "SWI", 60, 6);
    lavoro("F1", inizio - 40, "SWU", 60, 6);     // earlier than the start: lowers the effective start
    lavoro("A1", inizio + 1, "VE1", 999, 99);    // another class never reaches the result
    risposte.rispondiDefault(false);

    CalcolaFondi(s);
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_TRUE(s.risultatiPronti);
    const auto r = fondi();
    ASSERT_EQ(r.size(), 1u);
    const Fondo& f = r[0];
    EXPECT_EQ(f.codice, 1);
    EXPECT_EQ(f.mandato, "F1");
    EXPECT_EQ(f.prodotto, "PF1");
    EXPECT_EQ(f.descrizione, "FONDO PENSIONE APERTO ");  // cut to 22
    EXPECT_EQ(f.classe, "8");
    EXPECT_EQ(f.categoria, "FPA");
    EXPECT_EQ(f.gruppo, "B");
    EXPECT_EQ(f.moneta, "EUR");
    EXPECT_DOUBLE_EQ(f.vL, 1000);
    // Net is gross less expenses and commissions: 1,000 - 10 - 5.
    EXPECT_DOUBLE_EQ(f.vN, 985);
    EXPECT_DOUBLE_EQ(f.sL, 200);
    EXPECT_DOUBLE_EQ(f.sN, 198);
    EXPECT_DOUBLE_EQ(f.aL, 70);
    EXPECT_DOUBLE_EQ(f.aN, 68);
    EXPECT_DOUBLE_EQ(f.pL, 100);
    // Withdrawals follow the same rule: 100 - 3 - 2.
    EXPECT_DOUBLE_EQ(f.pN, 95);
    EXPECT_DOUBLE_EQ(f.rett, 15);  // gross: 20 - 5
    EXPECT_DOUBLE_EQ(f.saldo, 500);
    // Gross: the payments' gross amounts less the withdrawals' net ones.
    EXPECT_DOUBLE_EQ(f.effettivo, 1000 + 200 + 70 - 95);
    // 50 + 100 + 20 + 3 + 4 - 10 + 1 - 1 + 6 - 6 units.
    EXPECT_DOUBLE_EQ(f.quote, 167);
    // 167 units at 11, the price of the last day. The 55 dated one day later would give 9,185.
    EXPECT_DOUBLE_EQ(f.valore, 1837);
    EXPECT_DOUBLE_EQ(f.indice, 0);
    EXPECT_DOUBLE_EQ(s.totaleValore, 1837);
    EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 500);
    // The switch dated 40 days before the start moves the effective start back; `dataInizio` is a
    // separate field.
    EXPECT_EQ(s.dataInizioEffettiva, inizio - 40);

    // Net: adjustments net, and the payments' net amounts less the withdrawals' gross ones.
    s.lordo = false;
    // Runs again on the same working rows with only the gross flag changed; one row in the result
    // shows that the earlier one was replaced.
    CalcolaFondi(s);
    const auto n = fondi();
    ASSERT_EQ(n.size(), 1u);
    // 20 less 1 of expenses, minus 5 less 1 of commissions.
    EXPECT_DOUBLE_EQ(n[0].rett, 19 - 4);
    // 985 + 198 + 68 - 100 = 1,151, against 1,175 in the gross calculation.
    EXPECT_DOUBLE_EQ(n[0].effettivo, 985 + 198 + 68 - 100);
}

TEST_F(PensioniTest, QuoteFinaliNulleONegativeSecondoChiusi)
{
    mandato("F1", "PF1");
    mandato("F2", "PF1");
    mandato("F3", "PF1");
    prezzo("PF1", inizio, 10);
    lavoro("F1", inizio, "SI+", 100, 10);
    lavoro("F1", inizio + 1, "RIS", 100, 10);  // 0 left
    // An SI- row carries negative amount and units. Its -2 units are added and the withdrawal
    // takes 1 more, which gives -3.
    lavoro("F2", inizio, "SI-", -40, -2);
    lavoro("F2", inizio + 1, "RIS", 10, 1);    // -3 left
    lavoro("F3", inizio, "SI+", 70, 7);
    lavoro("F3", inizio + 1, "VE1", 30, 3);    // 10 left
    for (bool chiusi : {false, true}) {
        SCOPED_TRACE(chiusi);
        s.chiusi = chiusi;
        CalcolaFondi(s);
        const auto r = fondi();
        if (!chiusi) {
            // Without `chiusi`, funds with zero or negative units are left out of the rows and of
            // both totals.
            EXPECT_EQ(mandatiFondi(), QStringList{"F3"});
            EXPECT_DOUBLE_EQ(s.totaleValore, 100);
            EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 70);  // the funds left out add nothing
            continue;
        }
        EXPECT_EQ(mandatiFondi(), (QStringList{"F1", "F2", "F3"}));
        ASSERT_EQ(r.size(), 3u);
        EXPECT_DOUBLE_EQ(r[0].valore, 0);
        EXPECT_DOUBLE_EQ(r[1].quote, -3);
        EXPECT_DOUBLE_EQ(r[1].valore, -30);
        EXPECT_DOUBLE_EQ(r[1].saldo, -40);  // the negative opening row
        // 0 for F1, -30 for F2 and 100 for F3: a negative fund lowers the total.
        EXPECT_DOUBLE_EQ(s.totaleValore, 70);
        EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 100 - 40 + 70);
        // Codes are numbered from 1 in result order.
        EXPECT_EQ(r[0].codice, 1);
        EXPECT_EQ(r[2].codice, 3);
    }
}

TEST_F(PensioniTest, UnFondoSenzaQuoteHaQuoteEValoreADueDecimali)
{
    mandato("F1", "PF3");  // no price at all: the unit value is 1
    lavoro("F1", inizio, "VE1", 100.456, 100.456);
    // The sum is 100.4571. With three decimals it would give 100.457, while a fund without a price
    // is kept to two, 100.46, and at a unit value of 1 the value is the same.
    lavoro("F1", inizio + 1, "VE2", 0.0011, 0.0011);
    CalcolaFondi(s);
    const auto r = fondi();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].quote, 100.46);
    EXPECT_DOUBLE_EQ(r[0].valore, 100.46);
}

TEST_F(PensioniTest, RigheInOrdineDiGruppoCategoriaMandato)
{
    mandato("Z9", "PF2");  // group A
    mandato("B2", "PF1");  // group B, category FPA
    mandato("A1", "PF1");
    mandato("C3", "PF3");
    // Entered out of order, so the expected list can only come from sorting. Z9 is first through
    // its group although its mandate sorts last.
    for (const char* m : {"B2", "Z9", "C3", "A1"}) lavoro(m, inizio + 1, "VE1", 10, 1);
    CalcolaFondi(s);
    EXPECT_EQ(mandatiFondi(), (QStringList{"Z9", "A1", "B2", "C3"}));
}

TEST_F(PensioniTest, IndiceZeroAvvisaEScriveLaRigaAZero)
{
    mandato("F1", "PF1");
    mandato("F2", "PF2");
    // The price exists but becomes zero once rounded, unlike a missing price, which counts as 1.
    prezzo("PF1", inizio, 0.0001);  // rounds to 0 in the price format
    prezzo("PF2", inizio, 4);
    lavoro("F1", inizio, "VE1", 10, 5);
    lavoro("F2", inizio, "VE1", 10, 5);
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Ok);
    // The warning does not stop the calculation: F1 is written with value 0 and F2 is still
    // valued, 5 x 4 = 20.
    CalcolaFondi(s);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, "IL FONDO  F1\nHA L'INDICE UGUALE A ZERO");
    EXPECT_EQ(risposte.ultimo().titolo, "ATTENZIONE");
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
    const auto r = fondi();
    ASSERT_EQ(r.size(), 2u);
    // F1 is second because its product is in group B, after group A of F2.
    EXPECT_EQ(r[1].mandato, "F1");
    EXPECT_DOUBLE_EQ(r[1].valore, 0);
    EXPECT_DOUBLE_EQ(r[0].valore, 20);
}

TEST_F(PensioniTest, SenzaFondiORisultatoVuotoOSaltato)
{
    mandato("A1", "PA");
    lavoro("A1", inizio, "VE1", 10, 1);
    // An old result row, used as a marker: as long as it is found, the run has not touched the
    // result table.
    esegui("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato) VALUES (7, 'VECCHIO')");
    int fini = 0;
    std::vector<bool> nascosto;
    s.ganci.fineAggregazione = [&] { ++fini; };
    // Records the argument of every call, so both the number of calls and what each one asked can
    // be checked.
    s.ganci.nascondiGriglia = [&](bool svuota) { nascosto.push_back(svuota); };

    s.saltaValidazione = true;
    s.risultatiPronti = true;
    CalcolaFondi(s);
    // Even a skipped run withdraws the earlier results: the flag goes down although the table
    // keeps its old row.
    EXPECT_FALSE(s.risultatiPronti);
    EXPECT_EQ(fini, 0);  // skipped at once: no end step
    EXPECT_EQ(mandatiFondi(), QStringList{"VECCHIO"});

    s.saltaValidazione = false;
    s.cliente = 0;
    // Without a client the end step runs, but the result table is left alone.
    CalcolaFondi(s);
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(mandatiFondi(), QStringList{"VECCHIO"});

    s.cliente = 10;
    // Now there is a client but no pension fund: the old row is removed, no result is declared
    // ready and the end step runs again.
    CalcolaFondi(s);
    EXPECT_EQ(fini, 2);
    EXPECT_FALSE(s.risultatiPronti);
    EXPECT_TRUE(fondi().empty());
    // Two calls over the three runs, and neither asked for the grid to be emptied.
    EXPECT_EQ(nascosto, (std::vector<bool>{false, false}));
}

TEST_F(PensioniTest, UnaScritturaFallitaNonLasciaRisultati)
{
    mandato("F1", "PF1");
    mandato("F2", "PF2");
    lavoro("F1", inizio, "VE1", 10, 1);
    lavoro("F2", inizio, "VE1", 10, 1);
    bool svuotata = false;
    // Keeps a true once received, so a later call with false cannot hide it.
    s.ganci.nascondiGriglia = [&](bool svuota) { svuotata = svuotata || svuota; };
    risposte.rispondiDefault(false);
    risposte.poi(MbRisposta::Ok, "ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ");
    {
        // From the first row of the result table the commit is refused, so F1 and F2 are lost
        // together.
        CommitRifiutati rifiuta(QStringLiteral("MovimentiFinti"), 1);
        CalcolaFondi(s);
    }
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_FALSE(s.risultatiPronti);
    EXPECT_TRUE(svuotata);
    // The totals must go back to zero with the rows, or the state would show the sum of funds that
    // were not stored.
    EXPECT_DOUBLE_EQ(s.totaleValore, 0);
    EXPECT_TRUE(fondi().empty());
}

TEST_F(PensioniTest, UnaCostruzioneFallitaNonAggrega)
{
    mandato("F1", "PF1");
    reale("F1", inizio - 20, "VE1", 100, 10);
    reale("F1", inizio + 20, "VE2", 100, 10);
    esegui("INSERT INTO main.MovimentiFinti (FinCodice, FinMandato) VALUES (7, 'PRIMA')");
    // Set beforehand so that the check below sees the failed build take it down.
    s.risultatiPronti = true;
    int fini = 0;
    bool svuotata = false;
    s.ganci.fineAggregazione = [&] { ++fini; };
    s.ganci.nascondiGriglia = [&](bool svuota) { svuotata = svuotata || svuota; };
    {
        // The single movement of the period passes and the first opening row brings the refusal,
        // so the copy succeeds and the build fails after it.
        CommitRifiutati rifiuta(QStringLiteral("MovPensione"), 2);
        CostruisciEAggregaFondi(s);
    }
    EXPECT_TRUE(risposte.mostrato("ERRORE IN AGGIORNAMENTO SALDO CLIENTE"));
    EXPECT_FALSE(s.risultatiPronti);
    EXPECT_TRUE(svuotata);
    // The end step runs after a failed build too, exactly once.
    EXPECT_EQ(fini, 1);
    EXPECT_EQ(mandatiFondi(), QStringList{"PRIMA"});  // not rebuilt
    EXPECT_TRUE(saldi().empty());

    // The same client built again: the copy, its opening row and the fund.
    CostruisciEAggregaFondi(s);
    EXPECT_TRUE(s.risultatiPronti);
    EXPECT_EQ(mandatiFondi(), QStringList{"F1"});
    EXPECT_EQ(fini, 2);
}

TEST_F(PensioniTest, IlPeriodoDaiRiquadri)
{
    // 31 February does not exist: the start becomes 2, the effective start follows it and the
    // three boxes are emptied.
    s.testoInizio = {QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2005")};
    s.testoFine = {QString(), QString(), QString()};
    LeggiPeriodoPensioni(s);
    EXPECT_EQ(s.dataInizio, 2);
    EXPECT_EQ(s.dataInizioEffettiva, 2);
    EXPECT_EQ(s.testoInizio, (std::array<QString, 3>{}));
    // Empty end boxes take the default date, which is also written back into them, 28/02/2025.
    EXPECT_EQ(s.dataFine, s.dataFineDefault);
    EXPECT_EQ(s.testoFine, (std::array<QString, 3>{"28", "02", "2025"}));
    EXPECT_EQ(s.dataValutazione, s.dataFineDefault);

    // Spaces around the figures and a single digit are accepted: " 5", "3 ", "2024" is 5 March
    // 2024.
    s.testoInizio = {QStringLiteral(" 5"), QStringLiteral("3 "), QStringLiteral("2024")};
    s.testoFine = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("2025")};
    LeggiPeriodoPensioni(s);
    EXPECT_EQ(s.dataInizio, dt(2024, 3, 5));
    EXPECT_EQ(s.dataFine, dt(2025, 1, 1));
    // The valuation date follows the end of the period, whether typed or taken from the default.
    EXPECT_EQ(s.dataValutazione, dt(2025, 1, 1));
}

} // namespace
