/*
 * Checks what the panels of the situation grid read and write: the marks at the end of a mandate
 * cell, the information panel, notes and DAS, a security's price and the balance of a current
 * account. The tests call the panel functions directly, then read the tables back through two
 * small query helpers. Some failures are provoked with SQLite triggers that abort an update, to
 * see that the error text comes back and the rows stay. The balance tests follow one movement
 * through the archive, the working copy, the mandate's ManPeriodo and the new valuation.
 */
#include "situation/FixtureGrigliaSituazione.h"

#include "market/LibroPrezzi.h"
#include "market/Valori.h"
#include "mandates/Mandato.h"
#include "situation/PannelliSituazione.h"
#include "situation/ValutazioneSituazione.h"

#include <QSqlQuery>

namespace {

// CC1 starts with four movements in the archive and two in the working copy, the counts 4 and 2
// that the refused and failed rewrites must find again. Adding a row for it here changes those
// tests.
struct PannelliSituazioneTest : GrigliaSituazioneTest {
    void SetUp() override
    {
        GrigliaSituazioneTest::SetUp();
        // A current account with movements before and after the valuation date, its opening row
        // in the working copy, and the movements of another mandate that must stay.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo) VALUES ('CC1', 'PLIQ', '4')");
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('CC1', 10, 0)");
        for (int mese : {2, 5, 9}) reale("CC1", dt(2024, mese, 1), "VER", 100 * mese, 100 * mese);
        // Later than the valuation date, and still removed by the rewrite, which ends with one
        // movement for the account.
        reale("CC1", dt(2025, 1, 20), "RIS", 50, 50);
        reale("M001", dt(2024, 1, 1), "VER", 1000, 100);
        lavoro("CC1", dt(2024, 1, 1), "SI+", 300, 300, 0, 0, "S");
        lavoro("CC1", dt(2024, 5, 1), "VER", 500, 500);
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('001', '+', 'V')");
    }
    // Gives -1 when no row is found, so a missing row is not taken for a stored 0, as in the check
    // of the balance rewritten to 0.
    int conta(const QString& sql, const QVariantList& valori = {})
    {
        QSqlQuery q = gDbOperativo.Query(sql, valori);
        return q.next() ? q.value(0).toInt() : -1;
    }
    QVariant valore(const QString& sql, const QVariantList& valori = {})
    {
        QSqlQuery q = gDbOperativo.Query(sql, valori);
        return q.next() ? q.value(0) : QVariant();
    }
};

} // namespace

TEST(SegniMandatoSituazione, SplitFromTheCell)
{
    struct Caso {
        QString cella, codice, note, dasPac;
        bool das, pac;
    };
    // The last character is the DAS and PAC mark (d, p, * for both, blank for neither), the one
    // before it is the notes mark, and what comes before is the code. M001=p gives M001, = and p.
    // An empty cell yields an empty code and two blanks.
    for (const Caso& c : {Caso{"M001=p", "M001", "=", "p", false, true}, Caso{"M002 d", "M002", " ", "d", true, false},
                          Caso{"M003=*", "M003", "=", "*", true, true}, Caso{"M004  ", "M004", " ", " ", false, false},
                          Caso{"", "", " ", " ", false, false}}) {
        SegniMandatoSituazione s;
        EXPECT_EQ(SeparaSegniMandato(c.cella, s), c.codice) << c.cella.toStdString();
        EXPECT_EQ(s.segnoNote, c.note);
        EXPECT_EQ(s.segnoDasPac, c.dasPac);
        EXPECT_EQ(s.conDas, c.das);
        EXPECT_EQ(s.conPac, c.pac);
        EXPECT_EQ(SegnoDasPac(s.conDas, s.conPac), c.cella.isEmpty() ? " " : c.dasPac);
    }
}

// The three heights of the information panel and where the coupon line goes.
TEST_F(PannelliSituazioneTest, InformationPanelOfAMandate)
{
    esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo,"
           " ManTipoPeriodo, ManContraente, ManAssicurato) VALUES ('T1', 'PTIT', '1', 1, 25, 6, 1, 'ROSSI', NULL)");
    // The June coupon is already past and must be passed over; the one of 31 December 2024 falls
    // on the valuation date and is the one the panel has to show.
    esegui("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('T1', ?, 25, 2), ('T1', ?, 25, 1)",
           {dt(2024, 6, 30), dt(2024, 12, 31)});
    InfoMandatoSituazione info = LeggiInfoMandato("T1");
    ASSERT_TRUE(info.trovato);
    EXPECT_EQ(info.contraente, "ROSSI");
    EXPECT_EQ(info.assicurato, " ");
    SegniMandatoSituazione segni;
    segni.conDas = segni.conPac = true;
    // A coupon due on the valuation date itself still shows.
    const double rateo = RateoCedola("T1", s.dataInizio, s.dataValutazione, kRateoValutazione);
    // The accrual is taken from RateoCedola itself, so this test fixes the wording of the line and
    // the choice of coupon, not the accrual's amount.
    const QString cedola = "Rateo:  " + FormattaNumero(rateo, "#0.00") + "   Prossima cedola:  31/12/24   importo:  25,00";
    PannelloInfoMandato p = PreparaPannelloInfo(s, "T1", info, segni);
    EXPECT_EQ(p.extra, "DAS PAC");
    EXPECT_EQ(p.cedola, cedola);
    // With the coupon line and no notes the height is 730, and the line takes the notes' place.
    // Notes and coupon make 940, neither makes 520: one more block adds 210.
    EXPECT_EQ(p.altezza, 730);
    EXPECT_FALSE(p.cedolaSottoNote);
    esegui("UPDATE dati.Mandati SET ManNote = 'nota' WHERE ManMandato = 'T1'");
    p = PreparaPannelloInfo(s, "T1", LeggiInfoMandato("T1"), segni);
    EXPECT_EQ(p.altezza, 940);
    EXPECT_TRUE(p.cedolaSottoNote);
    // Not a coupon mandate: no line; notes alone 730, nothing 520.
    p = PreparaPannelloInfo(s, "M001", LeggiInfoMandato("M001"), {});
    EXPECT_EQ(p.cedola, "");
    EXPECT_EQ(p.altezza, 730);
    EXPECT_EQ(p.extra, "");
    EXPECT_EQ(PreparaPannelloInfo(s, "M003", LeggiInfoMandato("M003"), {}).altezza, 520);
    // A coupon before the valuation date is no next coupon.
    esegui("DELETE FROM dati.Cedole WHERE CeData = ?", {dt(2024, 12, 31)});
    // Just the June coupon is left, and it falls before the valuation date, so there is no next
    // one to show.
    EXPECT_EQ(TestoCedolaMandato(s, "T1", "PTIT"), "");
    EXPECT_EQ(TestoCedolaMandato(s, "T1", " "), "");
    EXPECT_FALSE(LeggiInfoMandato("NESSUNO").trovato);
}

TEST_F(PannelliSituazioneTest, NotesAndDasAreWrittenToTheMandate)
{
    ASSERT_TRUE(ScriviNoteMandato("M003", "richiamare a marzo").ok);
    EXPECT_EQ(valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = 'M003'").toString(), "richiamare a marzo");
    EXPECT_EQ(LeggiSegniMandato("M003").segnoNote, "=");
    ASSERT_TRUE(ScriviNoteMandato("M003", " ").ok);
    EXPECT_EQ(LeggiSegniMandato("M003").segnoNote, " ");
    // An update that finds no mandate raises no SQL error, so the function has to report the
    // missing row itself.
    EXPECT_FALSE(ScriviNoteMandato("NESSUNO", "x").ok);
    ASSERT_TRUE(ScriviDasMandato("M003", true).ok);
    EXPECT_EQ(valore("SELECT ManDAS FROM dati.Mandati WHERE ManMandato = 'M003'").toString(), "S");
    ASSERT_TRUE(ScriviDasMandato("M003", false).ok);
    EXPECT_EQ(valore("SELECT ManDAS FROM dati.Mandati WHERE ManMandato = 'M003'").toString(), " ");
    // A refused write is reported and leaves the notes.
    esegui("CREATE TRIGGER dati.NoteRifiutate BEFORE UPDATE OF ManNote ON Mandati BEGIN SELECT RAISE(ABORT, 'disco"
           " pieno'); END");
    const EsitoDb e = ScriviNoteMandato("M001", "altro");
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.errore.contains("disco pieno"));
    EXPECT_EQ(valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = 'M001'").toString(), "chiamare");
}

TEST_F(PannelliSituazioneTest, PricePanelOnlyForASecurity)
{
    PrezzoTitoloSituazione p = LeggiPrezzoTitolo("PTIT");
    EXPECT_TRUE(p.apribile);
    EXPECT_EQ(p.valuta, "EUR");
    EXPECT_DOUBLE_EQ(p.prezzoLetto, 0.98);
    EXPECT_FALSE(LeggiPrezzoTitolo("PA").apribile);
    EXPECT_FALSE(LeggiPrezzoTitolo("NONE").apribile);
    // A blank currency is the euro: the label and the price row's IndMoneta name it.
    esegui("UPDATE dati.TabProdotti SET Moneta = '  ' WHERE Codice = 'PTIT'");
    EXPECT_EQ(LeggiPrezzoTitolo("PTIT").valuta, "EUR");
    esegui("UPDATE dati.TabProdotti SET Categoria = NULL WHERE Codice = 'PTIT'");
    EXPECT_FALSE(LeggiPrezzoTitolo("PTIT").apribile);
}

// Every movement of the account, in the archive and in the working copy, gives way to one
// balance movement at the valuation date; the situation is valued again.
TEST_F(PannelliSituazioneTest, BalanceRewriteLeavesOneMovementAtTheValuationDate)
{
    // The trailing blank of the code must be dropped: the rows are stored under CC1, and SQLite's
    // default comparison would not match the two texts.
    const EsitoSaldoConto r = RiscriviSaldoConto(s, "CC1 ", "1.234,5");
    ASSERT_TRUE(r.db.ok) << r.db.errore.toStdString();
    EXPECT_GT(r.codice, 0);
    for (const QString t : {"dati.Movimenti", "main.MovCliente"}) {
        SCOPED_TRACE(t.toStdString());
        QSqlQuery q = gDbOperativo.Query("SELECT MovCodice, MovData, MovCausale, MovImporto, MovIndice, MovQuote,"
                                         " MovSpese, MovCommissioni, MovMonetaImp, MovMonetaInd, MovIndiceMon,"
                                         " MovIndiceCmb, MovImportoMon, MovTipo FROM " + t + " WHERE MovMandato = 'CC1'");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), r.codice);
        EXPECT_EQ(q.value(1).toInt(), s.dataValutazione);
        EXPECT_EQ(q.value(2).toString(), "001");
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1234.5);
        // The account's unit is worth 1, so quantity and amount agree: 1234.5 / 1 = 1234.5. The
        // currency is EUR, so the rates are 1 as well.
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1);
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1234.5);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 0);
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 0);
        EXPECT_EQ(q.value(8).toString(), "EUR");
        EXPECT_EQ(q.value(9).toString(), "EUR");
        EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 1);
        EXPECT_DOUBLE_EQ(q.value(11).toDouble(), 1);
        EXPECT_DOUBLE_EQ(q.value(12).toDouble(), 1234.5);
        EXPECT_EQ(q.value(13).toString(), "I");
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'M001'"), 1);
    EXPECT_EQ(valore("SELECT ManPeriodo FROM dati.Mandati WHERE ManMandato = 'CC1'").toInt(), r.codice);
    // Valued again: the account's row shows the balance; the flag went to the opener.
    EXPECT_FALSE(gDatiVariati);
    // gDatiVariati is cleared once the flag has been passed on to s; a look at the global alone
    // would suggest that nothing changed.
    EXPECT_TRUE(s.datiVariatiRicevuti);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovimentiFinti WHERE FinMandato = 'CC1' AND FinVLordo = 1234.5"), 1);

    // A second confirmation, of a typed 0: a new code, and only its movement remains.
    const EsitoSaldoConto r2 = RiscriviSaldoConto(s, "CC1", "0");
    ASSERT_TRUE(r2.db.ok);
    EXPECT_NE(r2.codice, r.codice);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'CC1'"), 1);
    EXPECT_EQ(conta("SELECT MovCodice FROM dati.Movimenti WHERE MovMandato = 'CC1'"), r2.codice);
    EXPECT_EQ(conta("SELECT MovImporto FROM main.MovCliente WHERE MovMandato = 'CC1'"), 0);
    EXPECT_EQ(valore("SELECT ManPeriodo FROM dati.Mandati WHERE ManMandato = 'CC1'").toInt(), r2.codice);
}

// A blank or non-numeric balance is refused and every movement stays.
TEST_F(PannelliSituazioneTest, BalanceNotANumberIsRefused)
{
    // 12x has text after the number and 1,2,3 more than one decimal comma; neither may be stored
    // by its readable first part.
    for (const QString testo : {"", " ", "abc", "12x", "1,2,3"}) {
        SCOPED_TRACE(testo.toStdString());
        const EsitoSaldoConto r = RiscriviSaldoConto(s, "CC1", testo);
        EXPECT_FALSE(r.db.ok);
        EXPECT_EQ(r.db.errore, "SALDO NON VALIDO");
        EXPECT_EQ(r.codice, 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'CC1'"), 4);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'CC1'"), 2);
        EXPECT_FALSE(gDatiVariati);
        EXPECT_FALSE(s.datiVariatiRicevuti);
    }
}

// A failure after the delete undoes the whole rewrite.
TEST_F(PannelliSituazioneTest, FailedBalanceRewriteLeavesEveryMovement)
{
    // ManPeriodo is written after the deletes and the inserts, so this abort comes when the old
    // movements are gone and the new one is in place: the rollback has to restore 4 and 2 rows.
    esegui("CREATE TRIGGER dati.PeriodoRifiutato BEFORE UPDATE OF ManPeriodo ON Mandati BEGIN SELECT RAISE(ABORT,"
           " 'scrittura negata'); END");
    const EsitoSaldoConto r = RiscriviSaldoConto(s, "CC1", "999");
    EXPECT_FALSE(r.db.ok);
    EXPECT_TRUE(r.db.errore.contains("scrittura negata"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'CC1'"), 4);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM main.MovCliente WHERE MovMandato = 'CC1'"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovImporto = 999"), 0);
    EXPECT_FALSE(gDatiVariati);
    EXPECT_FALSE(s.datiVariatiRicevuti);
}

TEST_F(PannelliSituazioneTest, SecurityPriceAddedThenUpdatedInPlace)
{
    // Taken before the writes and compared at the end: a price written without telling the price
    // book would leave a different count.
    const qint64 nonAnnunciate = LeggiStatoLibroPrezzi().scrittureNonAnnunciate;
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("PTIT", s.dataValutazione), 0.98);
    EsitoPrezzoTitolo r = AggiornaPrezzoTitolo("PTIT", "EUR", "1,02", 0.98, s.dataValutazione);
    ASSERT_TRUE(r.db.ok) << r.db.errore.toStdString();
    EXPECT_TRUE(r.variato);
    // Counts rows with the current price date alone: 1 after the first write, which adds the row,
    // and still 1 after the second, which updates it.
    auto righe = [&] {
        return conta("SELECT COUNT(*) FROM indici.Indici WHERE IndProdotto = 'PTIT' AND IndData = ?",
                     {kDataPrezzoCorrente});
    };
    EXPECT_EQ(righe(), 1);
    // The valuation sees it at once.
    EXPECT_DOUBLE_EQ(ValoreIndiceAllaData("PTIT", s.dataValutazione), 1.02);
    r = AggiornaPrezzoTitolo("PTIT", "EUR", "1,05", 1.02, s.dataValutazione);
    EXPECT_EQ(righe(), 1);
    EXPECT_DOUBLE_EQ(valore("SELECT IndValoreMon FROM indici.Indici WHERE IndProdotto = 'PTIT' AND IndData = ?",
                            {kDataPrezzoCorrente})
                         .toDouble(),
                     1.05);
    // The price shown, confirmed unchanged: stored again, no refill.
    r = AggiornaPrezzoTitolo("PTIT", "EUR", "1,05", 1.05, s.dataValutazione);
    EXPECT_TRUE(r.db.ok);
    // The typed 1,05 equals the shown 1.05, so nothing needs to be refilled although the write
    // took place.
    EXPECT_FALSE(r.variato);
    EXPECT_EQ(LeggiStatoLibroPrezzi().scrittureNonAnnunciate, nonAnnunciate);
}

// In another currency the euro value is the price over the rate at the valuation date, to six
// decimals; without a rate the price is stored unconverted.
TEST_F(PannelliSituazioneTest, SecurityPriceInAnotherCurrency)
{
    // A rate dated after the valuation date, which must not be picked for it. Taking the latest
    // rate would give 100 / 1.3 = 76.923077 instead of 80.
    esegui("INSERT INTO dati.TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.3)", {dt(2025, 3, 1)});
    EsitoPrezzoTitolo r = AggiornaPrezzoTitolo("PUSD", "USD", "100", 12, s.dataValutazione);
    ASSERT_TRUE(r.db.ok);
    QSqlQuery q = gDbIndici.Query(
        "SELECT IndMoneta, IndValoreMon, IndValore FROM indici.Indici WHERE IndProdotto = 'PUSD' AND IndData = ?",
        {kDataPrezzoCorrente});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "USD");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 80);  // 100 / 1.25, the rate of 01/12/2024
    r = AggiornaPrezzoTitolo("PUSD", "USD", "7", 12, s.dataValutazione);
    EXPECT_DOUBLE_EQ(r.euro, 5.6);
    r = AggiornaPrezzoTitolo("PUSD", "USD", "1", 12, s.dataValutazione);
    EXPECT_DOUBLE_EQ(r.euro, 0.8);
    r = AggiornaPrezzoTitolo("PUSD", "USD", "1", 12, dt(2024, 1, 1));
    EXPECT_DOUBLE_EQ(r.euro, 1);  // no rate yet
    r = AggiornaPrezzoTitolo("PUSD", "USD", "2", 12, dt(2025, 6, 1));
    // In June 2025 the rate of 1 March applies: 2 / 1.3 = 1.5384615, stored as 1.538462.
    EXPECT_DOUBLE_EQ(r.euro, Arrotonda(2 / 1.3, 6));
}
