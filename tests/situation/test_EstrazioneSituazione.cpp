/*
 * Checks how one client's movements for a period are copied into the working table MovCliente, and
 * what is proposed, read and recalculated around that copy. The fixture writes mandates, movements
 * and prices to the archive, puts the period in the text boxes of the shared state s, and the
 * tests then call the extraction and read back the codes copied. The extraction reads the boxes
 * itself, turns movements before the period into opening rows and adds later movements of listed
 * products near the valuation date. The valuation works on the table the extraction left, so it
 * has to run after it. Besides s, the tests drive globals such as gPeriodo, gTipoEC and
 * gDatiVariati.
 */
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "situation/EstrazioneSituazione.h"
#include "situation/ValutazioneSituazione.h"
#include "support/PassiMotore.h"
#include "support/RispostaScriptata.h"

#include <QDate>
#include <QList>

namespace {

using Box = std::array<QString, 3>;

// Client 10 holds M1 (product PA) and M2 (the listed 0050); client 20 holds Z9 on the listed
// product too, whose later movements must never reach client 10's table.
struct EstrazioneTest : SituazioneTest {
    // Holds the scripted answers to message boxes and records the boxes shown, so a count of 0
    // proves a run raised no message.
    RispostaScriptata risposte;
    // A fixed day keeps the distances independent of the clock. It lies 74 days after 31/12/2024,
    // beyond the 30-day limit, so a plain extraction up to that date adds no later movements.
    const int oggi = dt(2025, 3, 15);

    void SetUp() override
    {
        SituazioneTest::SetUp();
        risposte.rispondiDefault(true);
        mandato("M1", "PA");
        mandato("M2", "0050");
        mandato("M3", "0050", 30, 10);  // held by 30, recorded as the joint holding of 10
        mandato("Z9", "0050", 20);
        // Movement codes follow the order of these calls: 1 and 2 for M1, 3 for M2. The tests
        // compare against those numbers, so a row inserted earlier here would shift their
        // expectations.
        reale("M1", dt(2023, 5, 1), "VER", 1000, 100);
        reale("M1", dt(2024, 6, 1), "VER", 500, 50);
        reale("M2", dt(2024, 2, 1), "VER", 800, 80);
        prezzo("PA", dt(2023, 5, 1), 10);
        prezzo("0050", dt(2024, 2, 1), 10);
        // The period starts after movement 1 and before movements 2 and 3, so M1 needs an opening
        // balance and M2 does not.
        s.testoInizio = {"01", "01", "2024"};
        s.testoValutazione = {"31", "12", "2024"};
        // Stands in for a blank valuation date and also caps the effective end of the period.
        s.dataValutazioneProposta = oggi;
    }
    // Reads the archive codes in order. Opening rows do not appear here because of the limit on
    // the code; aperture() counts those by their type.
    QList<int> codiciCopiati() const
    {
        QList<int> r;
        QSqlQuery q = gDbLavoro.Query("SELECT MovCodice FROM MovCliente WHERE MovCodice < 9000000 ORDER BY MovCodice");
        while (q.next()) r << q.value(0).toInt();
        return r;
    }
    int aperture() const
    {
        return gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'S'").toInt();
    }
};

// One row of the table for the proposed date: the ini key and the latest price date go in, the
// proposed date and the stored date of the last index come out.
struct CasoProposta {
    const char* nome;
    const char* ultIndOggi;
    int indice;  // 0: no price row
    int attesa;
    int ultimiIndici;
};

TEST_F(EstrazioneTest, ProponiDataValutazioneByUltIndOggi)
{
    const int primo = 2;  // 01/01/1900
    esegui("DELETE FROM indici.Indici");
    // With key N today is proposed and the last index date is kept in dataUltimiIndici; with the
    // other keys the last index date itself is proposed and dataUltimiIndici becomes 0. A price
    // dated after today does not count, so the last case falls back to day 2 as if there were no
    // index.
    const QList<CasoProposta> casi{
        {"no index, key blank", "", 0, primo, 0},
        {"no index, key T", "T", 0, primo, 0},
        {"no index, key N", "N", 0, oggi, primo},
        {"index five days back", "", oggi - 5, oggi - 5, 0},
        {"index five days back, key N", "N", oggi - 5, oggi, oggi - 5},
        {"only an index after today", "", oggi + 3, primo, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts without prices, since SetUp and the case before leave rows that would
        // count as the last index.
        esegui("DELETE FROM indici.Indici");
        if (c.indice) prezzo("PA", c.indice, 10);
        dati.ini("PARAMETRI", "UltIndOggi", c.ultIndOggi, true);
        // No case expects -1, so a value left untouched by the call fails the check.
        s.dataUltimiIndici = -1;
        EXPECT_EQ(ProponiDataValutazione(s, oggi), c.attesa);
        EXPECT_EQ(s.dataUltimiIndici, c.ultimiIndici);
    }
}

// The second pair of boxes is the text expected after reading, because reading can blank or fill
// the boxes as well as set the dates.
struct CasoPeriodo {
    const char* nome;
    Box inizio, valutazione;
    int dataInizio, dataValutazione;
    Box boxInizio, boxValutazione;
};

TEST_F(EstrazioneTest, LeggiPeriodoReadsTheSixBoxes)
{
    const Box vuoti{};
    // 31/02/2024 is no date, so the start falls back to day 2 and its boxes are blanked. Spaces
    // around the numbers are accepted, and that text stays as typed. Only a blank valuation date
    // is filled in, padded to two digits.
    const QList<CasoPeriodo> casi{
        {"both dates", {"1", "2", "2024"}, {"30", "06", "2024"}, dt(2024, 2, 1), dt(2024, 6, 30), {"1", "2", "2024"},
         {"30", "06", "2024"}},
        {"blank from-date", vuoti, {"30", "06", "2024"}, 2, dt(2024, 6, 30), vuoti, {"30", "06", "2024"}},
        {"no date in the from boxes", {"31", "02", "2024"}, {" 30", "6 ", "2024"}, 2, dt(2024, 6, 30), vuoti,
         {" 30", "6 ", "2024"}},
        {"blank valuation date: the proposed one", {"1", "2", "2024"}, vuoti, dt(2024, 2, 1), oggi,
         {"1", "2", "2024"}, {"15", "03", "2025"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        s.testoInizio = c.inizio;
        s.testoValutazione = c.valutazione;
        LeggiPeriodo(s);
        EXPECT_EQ(s.dataInizio, c.dataInizio);
        EXPECT_EQ(s.dataInizioEffettiva, c.dataInizio);
        EXPECT_EQ(s.dataValutazione, c.dataValutazione);
        EXPECT_EQ(s.testoInizio, c.boxInizio);
        EXPECT_EQ(s.testoValutazione, c.boxValutazione);
        // The earlier of the two dates wins: 30/06/2024 in the first three cases, 15/03/2025 when
        // the boxes are blank.
        EXPECT_EQ(s.dataFineEffettiva, std::min(oggi, c.dataValutazione));
        EXPECT_FALSE(s.inAggiornamento);
    }
    // A valuation date after the proposed one: the period as printed ends at the proposed one.
    s.testoValutazione = {"01", "01", "2026"};
    LeggiPeriodo(s);
    EXPECT_EQ(s.dataFineEffettiva, oggi);
}

TEST_F(EstrazioneTest, ProdottoDelTipoElencoByTheListType)
{
    esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('AZ', 'AZI')");
    // TUTT plus one more letter, in either case, and blank types let every code through without
    // looking at its category.
    for (const char* tutti : {"TUTTO", "TUTTI", "tuttx", "", "  "}) {
        SCOPED_TRACE(tutti);
        gTipoEC[0] = QString::fromLatin1(tutti);
        EXPECT_EQ(ProdottoDelTipoElenco(QStringLiteral("0050")), QStringLiteral("0050"));
        EXPECT_EQ(ProdottoDelTipoElenco(QStringLiteral("NONE")), QStringLiteral("NONE"));
    }
    // A type with a category keeps only that category's products: PA is in AZI and comes back,
    // 0050 is not and comes back empty. A blank code is returned as it is.
    gTipoEC[0] = QStringLiteral("AZ");
    EXPECT_EQ(ProdottoDelTipoElenco(QStringLiteral("PA")), QStringLiteral("PA"));
    EXPECT_EQ(ProdottoDelTipoElenco(QStringLiteral("0050")), QString());
    EXPECT_EQ(ProdottoDelTipoElenco(QStringLiteral(" ")), QStringLiteral(" "));
    // Not a set of its own: TUTTO followed by more letters.
    gTipoEC[0] = QStringLiteral("TUTTOX");
    EXPECT_EQ(ProdottoDelTipoElenco(QStringLiteral("PA")), QString());
}

TEST_F(EstrazioneTest, ExtractionCopiesThePeriodWithOpeningBalances)
{
    int attese = 0, clessidre = 0, clienti = 0;
    s.ganci.inizioAttesa = [&]() { ++attese; };
    s.ganci.togliClessidra = [&]() { ++clessidre; };
    s.ganci.clienteEstratto = [&]() { ++clienti; };
    // Leftovers from an earlier client. The extraction must replace both lists with a single blank
    // element, not with empty lists.
    s.rateiMandati = {QStringLiteral("OLD")};
    s.rateiCodici = {9000005};
    EstraiMovimentiSituazione(s, oggi);
    EXPECT_EQ(gCodCliente, 10);
    EXPECT_EQ(gDataDa, dt(2024, 1, 1));
    EXPECT_EQ(gDataA, dt(2024, 12, 31));
    EXPECT_EQ(s.clienteEstratto, 10);
    // The first movement is looked for in the client's whole history, so it can precede the
    // period.
    EXPECT_EQ(s.primoMovimentoCliente, dt(2023, 5, 1));
    EXPECT_EQ(s.rateiMandati, QStringList{QString()});
    EXPECT_EQ(s.rateiCodici, QVector<qint32>{0});
    EXPECT_EQ(codiciCopiati(), (QList<int>{2, 3}));
    // M1 had 100 units before the period, worth 10 the day before.
    EXPECT_EQ(aperture(), 1);
    // Only movement 1 makes up the opening units. The 50 units of June 2024 fall inside the period
    // and are copied as movement 2.
    EXPECT_EQ(gDbLavoro.Valore("SELECT MovQuote FROM MovCliente WHERE MovTipo = 'S' AND MovMandato = 'M1'").toDouble(),
              100);
    EXPECT_EQ(attese, 1);
    EXPECT_EQ(clessidre, 1);
    EXPECT_EQ(clienti, 1);
    EXPECT_EQ(risposte.quanti(), 0);

    // First movement inside the period: no opening rows.
    s.testoInizio = {"01", "01", "2023"};
    // A second extraction replaces the rows of the first; if it appended, codes 2 and 3 would show
    // up twice.
    EstraiMovimentiSituazione(s, oggi);
    EXPECT_EQ(codiciCopiati(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(aperture(), 0);

    // Blank from-date boxes: from 01/01/1900, every movement up to the valuation date.
    s.testoInizio = {};
    EstraiMovimentiSituazione(s, oggi);
    EXPECT_EQ(s.dataInizio, 2);
    EXPECT_EQ(codiciCopiati(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(aperture(), 0);
}

TEST_F(EstrazioneTest, ExtractionAddsTheLaterMovementsOnlyWithinThirtyDays)
{
    // The next movement takes this number plus one, which keeps the later codes apart from those
    // of SetUp.
    codice = 100;
    reale("M2", dt(2025, 1, 5), "VER", 200, 20);  // 101, listed product
    reale("M1", dt(2025, 1, 6), "VER", 300, 30);  // 102, not listed
    s.congiunto = true;
    // From 31/12/2024 to 31/01/2025 is 31 days, one too many; the call for 30/01/2025 sits exactly
    // on the limit and still adds movement 101.
    EstraiMovimentiSituazione(s, dt(2025, 1, 31));  // 31 days after the valuation date
    EXPECT_EQ(codiciCopiati(), (QList<int>{2, 3}));
    EXPECT_TRUE(gMarriage);
    EstraiMovimentiSituazione(s, dt(2025, 1, 30));
    EXPECT_EQ(codiciCopiati(), (QList<int>{2, 3, 101}));
    EXPECT_EQ(gTabTransitorio, QStringLiteral("MovCliente"));
}

TEST_F(EstrazioneTest, AFailedCopyStopsTheExtraction)
{
    risposte.rispondiDefault(false);
    // One Ok is scripted for the single box expected; a further box would get the default answer
    // and break the count below.
    risposte.poi(MbRisposta::Ok);
    int clessidre = 0;
    s.ganci.togliClessidra = [&]() { ++clessidre; };
    s.tabella = QStringLiteral("Movimenti");  // no working table
    EstraiMovimentiSituazione(s, oggi);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().testo, QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: Movimenti"));
    EXPECT_EQ(clessidre, 0) << "the valuation that follows ends the wait";
    // The table name that fails here is also that of the archive's movements, whose three rows
    // must be neither emptied nor added to.
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.Movimenti").toInt(), 3);
}

TEST_F(EstrazioneTest, NothingWithoutAClientOrWhileSkipping)
{
    // A row already in the working table shows that a refused extraction does not even clear it.
    lavoro("M1", dt(2020, 1, 1), "VER", 1, 1);
    s.saltaElaborazione = true;
    EstraiMovimentiSituazione(s, oggi);
    s.saltaElaborazione = false;
    s.cliente = 0;
    EstraiMovimentiSituazione(s, oggi);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
    EXPECT_EQ(s.clienteEstratto, 0);
}

struct CasoSuccessivi {
    const char* nome;
    int valutazione;
    bool congiunto;
    QList<int> attesi;  // later movement codes copied
};

TEST_F(EstrazioneTest, LaterMovementsOfListedProductsWithinThirtyDays)
{
    // After 31/12/2024: M1 (not listed), M2 and M3 (listed, M3 only jointly), Z9 (another client).
    codice = 100;
    reale("M1", dt(2025, 1, 10), "VER", 100, 10);   // 101
    reale("M2", dt(2025, 1, 20), "VER", 200, 20);   // 102
    reale("M2", dt(2025, 3, 1), "RIS", 50, 5);      // 103
    reale("M3", dt(2025, 2, 20), "VER", 300, 30);   // 104
    reale("Z9", dt(2025, 2, 21), "VER", 400, 40);   // 105
    // Thirty-one days back is 12/02/2025: 103 and 104 are later than that, yet nothing is added.
    // Thirty days back is 13/02/2025 and takes 103, plus 104 of M3 when joint holdings count. A
    // valuation date after today adds nothing.
    const QList<CasoSuccessivi> casi{
        {"31 days back", oggi - 31, false, {}},
        {"30 days back", oggi - 30, false, {103}},
        {"30 days back, joint", oggi - 30, true, {103, 104}},
        {"in the future", oggi + 10, false, {}},
        {"at the end of the year", dt(2024, 12, 31), false, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The function only appends, so the table has to be emptied between cases.
        esegui("DELETE FROM main.MovCliente");
        s.dataValutazione = c.valutazione;
        s.congiunto = c.congiunto;
        AggiungiMovimentiSuccessivi(s, oggi);
        QList<int> r;
        QSqlQuery q = gDbLavoro.Query("SELECT MovCodice FROM MovCliente ORDER BY MovCodice");
        while (q.next()) r << q.value(0).toInt();
        EXPECT_EQ(r, c.attesi);
    }
    // Within 30 days of a later "today": every later movement of the listed product.
    esegui("DELETE FROM main.MovCliente");
    s.dataValutazione = dt(2024, 12, 31);
    s.congiunto = false;
    // Twenty days after the valuation date, 102 and 103 are both taken. Movement 103 is dated
    // after the today passed in, so today limits the distance and not the movements.
    AggiungiMovimentiSuccessivi(s, dt(2025, 1, 20));
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente").toInt(), 2);
}

// Other clients' mandates on the listed product, with their later movements, make no work for
// this client's extraction.
TEST_F(EstrazioneTest, LaterMovementsCostFollowTheClientNotTheFolder)
{
    codice = 100;
    reale("M2", dt(2025, 3, 1), "RIS", 50, 5);  // 101
    s.dataValutazione = oggi - 20;
    auto passi = [&]() {
        // Emptied before the counter starts, so each run copies the same single row and the
        // clearing is not measured.
        esegui("DELETE FROM main.MovCliente");
        PassiMotore p;
        EXPECT_TRUE(AggiungiMovimentiSuccessivi(s, oggi));
        return p.passi();
    };
    // The first run is discarded to keep one-time work out of the figure used for comparison.
    passi();
    const long long piccola = passi();
    {
        Transazione t;
        // Adds a thousand mandates for clients 1000 to 1999, each with one later movement on the
        // listed product.
        for (int i = 0; i < 1000; ++i) {
            const QString m = QStringLiteral("N%1").arg(i);
            mandato(m, "0050", 1000 + i);
            reale(m, dt(2025, 3, 2), "VER", 10, 1);
        }
        ASSERT_TRUE(t.commit().ok);
    }
    const long long grande = passi();
    EXPECT_EQ(codiciCopiati(), QList<int>{101});
    // The margin is 20%; work done for each foreign mandate would go far beyond it.
    EXPECT_LT(double(grande), 1.2 * double(piccola)) << piccola << " steps before the other clients, " << grande
                                                      << " after";
}

TEST_F(EstrazioneTest, LaterMovementsTakeTheListedCodesAsValues)
{
    codice = 100;
    reale("M2", dt(2025, 3, 1), "VER", 200, 20);
    s.dataValutazione = oggi - 20;
    // Codes are padded to four characters; a quote in a code stays a code.
    esegui("INSERT INTO dati.TabProdotti (Codice, Categoria, BuoniCattivi) VALUES ('X''Y', 'AZI', '5')");
    mandato("M7", "X'Y");
    reale("M7", dt(2025, 3, 2), "VER", 1, 1);
    gProdottiVitariv = QStringLiteral("50|");
    // Entries are separated by bars. Pasted into the SQL text, the last one would close the list
    // and add a condition true for every row; bound as a value it matches no product, so only 101
    // and 102 are copied.
    gProdottiRete = QStringLiteral(" X'Y |') OR 1=1 --|");
    AggiungiMovimentiSuccessivi(s, oggi);
    EXPECT_EQ(gDbLavoro.Valore("SELECT group_concat(MovCodice) FROM MovCliente").toString(), QStringLiteral("101,102"));
    // The list type leaves out products of other categories; none left: nothing added.
    esegui("DELETE FROM main.MovCliente");
    esegui("INSERT INTO dati.TabTipoEC (Codice, Categoria) VALUES ('OBB', 'OBB')");
    gTipoEC[0] = QStringLiteral("OBB");
    AggiungiMovimentiSuccessivi(s, oggi);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM MovCliente").toInt(), 0);
}

TEST_F(EstrazioneTest, ImpostaInizioPeriodoOnlyForTheOpeningOption)
{
    const int periodoPrima = gPeriodo;
    gPeriodo = 0;
    // With option 0 the date of the first movement is also written into the from boxes, padded to
    // two digits.
    ImpostaInizioPeriodo(s);
    EXPECT_EQ(s.primoMovimentoCliente, dt(2023, 5, 1));
    EXPECT_EQ(s.testoInizio, (Box{"01", "05", "2023"}));
    gPeriodo = 3;
    s.testoInizio = {"01", "01", "2024"};
    // Cleared so that the check below proves the date is looked up again even when the boxes are
    // left alone.
    s.primoMovimentoCliente = 0;
    ImpostaInizioPeriodo(s);
    EXPECT_EQ(s.primoMovimentoCliente, dt(2023, 5, 1));
    EXPECT_EQ(s.testoInizio, (Box{"01", "01", "2024"}));
    gPeriodo = periodoPrima;
}

TEST_F(EstrazioneTest, RicalcolaSeVariatoValuesTheSameTableAgain)
{
    EstraiMovimentiSituazione(s, oggi);
    CalcolaSituazione(s);
    const double prima = s.totaleSituazione;
    // A price changed by a child screen.
    prezzo("PA", dt(2024, 12, 1), 12);
    // With the flag down nothing is recalculated, although the price has already changed.
    gDatiVariati = false;
    EXPECT_FALSE(RicalcolaSeVariato(s));
    EXPECT_DOUBLE_EQ(s.totaleSituazione, prima);

    const int periodoPrima = gPeriodo;
    gPeriodo = 5;
    gDatiVariati = true;
    EXPECT_TRUE(RicalcolaSeVariato(s));
    gPeriodo = periodoPrima;
    // The global flag is consumed by the recalculation and handed on in s, so a second call would
    // not value the table again.
    EXPECT_FALSE(gDatiVariati);
    EXPECT_TRUE(s.datiVariatiRicevuti);
    // M1: 150 units now at 12; M2: 80 units at 10.
    EXPECT_DOUBLE_EQ(s.totaleSituazione, 150 * 12 + 800);
    EXPECT_EQ(codiciCopiati(), (QList<int>{2, 3})) << "the working table is not rebuilt";
}

} // namespace
