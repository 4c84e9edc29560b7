// Characteristics of a mandate without the screen: the save with its holder row and PAC lines,
// the load, the proposals, the coupon schedule and its work copy.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "mandates/Caratteristiche.h"
#include "mandates/TabelleMandatiProva.h"
#include "platform/DataOle.h"
#include "platform/SecretBox.h"
#include "support/ChiaveDiProva.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlQuery>

namespace {

using namespace provamandati;

// Dates are stored as whole day numbers, so the expected values go through the same conversion as
// the tables. The result can be placed straight into SQL text or compared with an integer column,
// as with d(2021, 3, 15) for the neighbours' coupons.
int d(int a, int m, int g)
{
    return DataOle(a, m, g);
}

// Every test starts from the same three mandates of client 5. M2 is the one worked on: it has a
// closed holder row, no coupons and no PAC lines. M1 and M3 each own one coupon and one PAC line,
// so a delete or update that forgets the mandate code shows up in them.
struct CaratteristicheTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // The default locale belongs to the whole process, so the one found at the start is put back
    // by TearDown; otherwise the tests that run later would read and write numbers in the Italian
    // way.
    QLocale prima;
    void SetUp() override
    {
        prima = QLocale();
        // The boxes hold typed text such as "99,5" and the proposals come back as "123.456,78", so
        // the expected strings hold only with a decimal comma and a point between thousands.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        esegui("INSERT INTO dati.TabTipiPac (Codice, Descrizione) VALUES (1, 'CEDOLA'), (2, 'RIMBORSO')");
        // M2 sits between two neighbours with coupons and PAC lines of their own.
        esegui("INSERT INTO dati.Mandati (ManMandato, ManProdotto, ManPiano) VALUES ('M1', 'A', '01'), "
               "('M2', 'B', '07'),"
               " ('M3', 'C', '02')");
        // M2 is the only holder row marked 'S', that is closed. A save must turn the mark back
        // into a blank, which the first test checks.
        esegui("INSERT INTO dati.Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES ('M1', "
               "5, 0, ' '),"
               " ('M2', 5, 0, 'S'), ('M3', 5, 0, ' ')");
        for (const char* m : {"M1", "M3"}) {
            esegui(QString("INSERT INTO dati.Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('%1', %2, 9, 2)")
                       .arg(m)
                       .arg(d(2021, 3, 15)));
            esegui(QString("INSERT INTO dati.MandatiPac (PacMandato, PacIndice, PacTipo, PacRata) VALUES "
                           "('%1', 0, 1, 9)")
                       .arg(m));
        }
    }
    void TearDown() override { QLocale::setDefault(prima); }

    // Gives one string per coupon in date order: date, amount, expenses, commissions, state and
    // the two movement codes. A whole schedule can then be compared in one step, and a missing,
    // extra or altered row shows in the failure text.
    QStringList cedole(const QString& mandato = QStringLiteral("M2"))
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query(
            "SELECT CeData, CeImporto, CeSpese, CeCommissioni, CeStato, CeMovPlus, CeMovPrel FROM dati.Cedole"
            " WHERE CeMandato = ? ORDER BY CeData",
            {mandato});
        // A plain %1 formats numbers without the default locale, so decimals appear here with a
        // point ("3.13") although the boxes use a comma. Writing %L1 instead would break all the
        // expected rows.
        while (q.next())
            r << QString("%1 %2 %3 %4 %5 %6 %7")
                     .arg(DaDataOle(q.value(0).toInt()).toString("dd/MM/yyyy"))
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toDouble())
                     .arg(q.value(4).toInt())
                     .arg(q.value(5).toInt())
                     .arg(q.value(6).toInt());
        return r;
    }
};

// Saves a mandate with nearly every field set, loads it again and compares box by box. The boxes
// left as titolo() fills them are compared too, so the test covers both typed values and the
// prepared ones.
TEST_F(CaratteristicheTest, EveryValueSavedIsLoadedBack)
{
    CampiMandato c = titolo();
    c.txt[2] = QStringLiteral("77");
    c.txt[4] = QStringLiteral("IT0001234567");
    data(c, kBoxEmissione, 1, 2, 2019);
    c.txt[8] = QStringLiteral("99,5");
    c.txt[24] = QStringLiteral("100");
    c.txt[25] = QStringLiteral("ROSSI MARIO");
    c.txt[27] = QStringLiteral("BIANCHI ANNA");
    c.txt[29] = QStringLiteral("https://banca.example/area");
    c.txt[30] = QStringLiteral("utente.di.prova");
    c.txt[31] = QStringLiteral("Segreta!42");
    c.txt[32] = QStringLiteral("NOTE DEL MANDATO");
    c.stato = 4;
    c.tipo = kTipoPensione;
    c.percorso = QStringLiteral("PRUDENTE");
    c.das = true;
    // The code is passed with blanks around it on purpose. The load and the queries below use
    // plain "M2", so they find the data only if the save trims the code before using it.
    const EsitoSalvaMandato s = SalvaMandato(QStringLiteral(" M2 "), 5, c);
    ASSERT_TRUE(s.esito.ok) << s.esito.errore.toStdString();
    EXPECT_EQ(s.tipo, kTipoPensione);

    const CaricamentoMandato l = CaricaMandato(QStringLiteral("M2"), 5, 0, 0);
    ASSERT_TRUE(l.trovato);
    // The 77 typed in box 2 comes back as a number in its own field of the result, not among the
    // box texts, so it is checked apart from the loop.
    EXPECT_EQ(l.intestato, 77);
    for (int box : {1, 4, 8, 13, 14, 15, 19, 20, 24, 25, 27, 29, 30, 31, 32})
        EXPECT_EQ(l.campi.txt[box], c.txt[box]) << "box " << box;
    for (int g : {kBoxEmissione, kBoxAcquisto, kBoxRata, kBoxScadenza})
        EXPECT_EQ(DataDeiBox(l.campi, g), DataDeiBox(c, g)) << "date " << g;
    // A date is stored as one day number and split again over three consecutive boxes on loading,
    // with day and month padded to two digits: 15 March 2020 returns as "15", "03", "2020".
    EXPECT_EQ(l.campi.txt[kBoxAcquisto], "15");
    EXPECT_EQ(l.campi.txt[kBoxAcquisto + 1], "03");
    EXPECT_EQ(l.campi.txt[kBoxAcquisto + 2], "2020");
    EXPECT_EQ(l.campi.txt[9], "6");
    EXPECT_EQ(l.campi.periodo, 2);
    EXPECT_EQ(l.campi.stato, 4);
    EXPECT_EQ(l.campi.tipo, kTipoPensione);
    EXPECT_EQ(l.percorso, "PRUDENTE");
    EXPECT_TRUE(l.campi.das);
    // The PAC side has its own user and notes boxes, 83 and 84. Loading fills both pairs from the
    // same stored columns, so box 83 repeats box 30 and box 84 repeats box 32.
    EXPECT_EQ(l.campi.txt[83], c.txt[30]);
    EXPECT_EQ(l.campi.txt[84], c.txt[32]);

    // The password is stored sealed, never as typed; the holder row is reopened.
    const QString conservata = valore("SELECT ManPassWd FROM dati.Mandati WHERE ManMandato = 'M2'").toString();
    EXPECT_TRUE(SecretBox::isSealed(conservata));
    EXPECT_FALSE(conservata.contains("Segreta"));
    EXPECT_EQ(valore("SELECT CoChiuso FROM dati.Cointestatari WHERE CoMandato = 'M2'").toString(), " ");
    EXPECT_EQ(valore("SELECT ManTipo FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "2");
    EXPECT_EQ(valore("SELECT ManDAS FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "S");
}

// The fixture gives M2 the modality '07', and an update must not touch it because the fields carry
// no such value. Only an insert chooses one, "00". The new code also needs a holder row for the
// client passed in, here 8.
TEST_F(CaratteristicheTest, ModalityKeptOnAnExistingRowAndSetOnANewOne)
{
    ASSERT_TRUE(SalvaMandato("M2", 5, titolo()).esito.ok);
    EXPECT_EQ(valore("SELECT ManPiano FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), "07");
    const EsitoSalvaMandato n = SalvaMandato("NUOVO", 8, titolo());
    ASSERT_TRUE(n.esito.ok) << n.esito.errore.toStdString();
    EXPECT_EQ(valore("SELECT ManPiano FROM dati.Mandati WHERE ManMandato = 'NUOVO'").toString(), "00");
    EXPECT_EQ(conta("SELECT count(*) FROM dati.Cointestatari WHERE CoMandato = 'NUOVO' AND CoCliente = 8"), 1);
    EXPECT_EQ(valore("SELECT ManProdotto FROM dati.Mandati WHERE ManMandato = 'NUOVO'").toString(), "0012");
}

// The saved type is not simply the chosen one. The flag for creating coupons gives type 1 and
// comes first; failing that, a complete PAC line gives type 3; only then does the user's choice
// stand. The cases cover the four combinations of flag and complete line.
TEST_F(CaratteristicheTest, TypeFollowsTheCompletePacLineAndTheCouponData)
{
    struct Caso {
        const char* nome;
        int tipoScelto;
        bool lineaCompleta;
        bool creaCedole;
        int atteso;
    };
    for (const Caso& k :
         {Caso{"nothing complete keeps the choice", kTipoContoCorrente, false, false, kTipoContoCorrente},
          Caso{"a complete PAC line gives 3", kTipoAltro, true, false, kTipoRendiPac},
          Caso{"complete coupon data give 1", kTipoAltro, false, true, kTipoTitolo},
          Caso{"coupons win over the PAC line", kTipoRendiPac, true, true, kTipoTitolo}}) {
        SCOPED_TRACE(k.nome);
        CampiMandato c;
        c.tipo = k.tipoScelto;
        // No coupon box is filled in this test: the flag alone makes the save choose type 1.
        // Whether the data are sufficient is a separate question, answered by CedoleGenerabili.
        c.creaCedole = k.creaCedole;
        c.txt[30] = QStringLiteral("UTENTE");
        c.txt[32] = QStringLiteral("NOTA");
        c.txt[83] = QStringLiteral("PAC01");
        c.txt[84] = QStringLiteral("NOTA PAC");
        c.tipoPac[3] = 2;
        c.txt[BoxImportoPac(3)] = k.lineaCompleta ? QStringLiteral("150") : QStringLiteral("0");
        c.txt[BoxConteggioPac(3)] = QStringLiteral("1");
        c.unitaPac[3] = 2;
        data(c, BoxGiornoPac(3), 1, 6, 2024);
        const EsitoSalvaMandato s = SalvaMandato("M2", 5, c);
        ASSERT_TRUE(s.esito.ok);
        EXPECT_EQ(s.tipo, k.atteso);
        EXPECT_EQ(s.pacCompleto, k.lineaCompleta);
        EXPECT_EQ(valore("SELECT ManTipo FROM dati.Mandati WHERE ManMandato = 'M2'").toString(),
                  QString::number(k.atteso));
        // The two pairs of user and notes boxes share one pair of columns. Type 3 stores boxes 83
        // and 84, the other types store 30 and 32, so in the last case, where coupons win, the PAC
        // texts are not the ones kept.
        const bool pac = k.atteso == kTipoRendiPac;
        EXPECT_EQ(valore("SELECT ManUId FROM dati.Mandati WHERE ManMandato = 'M2'").toString(),
                  pac ? "PAC01" : "UTENTE");
        EXPECT_EQ(valore("SELECT ManNote FROM dati.Mandati WHERE ManMandato = 'M2'").toString(),
                  pac ? "NOTA PAC" : "NOTA");
        // The line is written whatever its completeness, at its own place.
        EXPECT_EQ(valore("SELECT PacRata FROM dati.MandatiPac WHERE PacMandato = 'M2' AND PacIndice = 3").toDouble(),
                  k.lineaCompleta ? 150.0 : 0.0);
    }
}

// A PAC line is identified by its index, which is also its place on the screen. The test uses the
// places 0, 4 and 9 with gaps between them, to show that lines are neither packed together nor
// renumbered by a save, a load or a deletion.
TEST_F(CaratteristicheTest, PacLinesWrittenAtTheirPlaceAndClearedLinesDeleted)
{
    CampiMandato c;
    for (int i : {0, 4, 9}) {
        c.tipoPac[i] = 1 + i % 2;
        c.txt[BoxImportoPac(i)] = QString::number(100 + i);
        c.txt[BoxConteggioPac(i)] = QStringLiteral("3");
        c.unitaPac[i] = 2;
        data(c, BoxGiornoPac(i), 1, 1 + i, 2024);
    }
    // A start date of zeros passes, is stored as 0 and leaves its line incomplete.
    c.txt[BoxGiornoPac(9)] = QStringLiteral("00");
    c.txt[BoxGiornoPac(9) + 1] = QStringLiteral("00");
    c.txt[BoxGiornoPac(9) + 2] = QStringLiteral("0000");
    ASSERT_TRUE(SalvaMandato("M2", 5, c).esito.ok);
    EXPECT_EQ(conta("SELECT count(*) FROM dati.MandatiPac WHERE PacMandato = 'M2'"), 3);
    EXPECT_EQ(valore("SELECT PacData FROM dati.MandatiPac WHERE PacMandato = 'M2' AND PacIndice = 4").toInt(),
              d(2024, 5, 1));
    EXPECT_EQ(valore("SELECT PacData FROM dati.MandatiPac WHERE PacMandato = 'M2' AND PacIndice = 9").toInt(), 0);

    const CaricamentoMandato l = CaricaMandato("M2", 5, 0, 0);
    EXPECT_TRUE(l.conPrelievi);
    EXPECT_EQ(l.campi.tipo, kTipoRendiPac);
    EXPECT_EQ(l.prelievi[4].descrizione, "CEDOLA");
    EXPECT_EQ(l.prelievi[9].descrizione, "RIMBORSO");
    EXPECT_FALSE(l.prelievi[5].presente);
    EXPECT_EQ(l.campi.txt[BoxImportoPac(4)], "104");
    // A stored date of 0 means no date, and it comes back as a blank box rather than as "00", so
    // the text loaded differs from the text saved.
    EXPECT_EQ(l.campi.txt[BoxGiornoPac(9)], " ");

    // A type of 0 marks the line as cleared, although its amount, count and date are still filled
    // in. The second save must delete row 4 and leave 0 and 9 at their places.
    c.tipoPac[4] = 0;
    ASSERT_TRUE(SalvaMandato("M2", 5, c).esito.ok);
    EXPECT_EQ(valore("SELECT group_concat(PacIndice) FROM (SELECT PacIndice FROM dati.MandatiPac WHERE "
                     "PacMandato = 'M2'"
                     " ORDER BY PacIndice)")
                  .toString(),
              "0,9");
    // The neighbours keep their lines.
    EXPECT_EQ(conta("SELECT count(*) FROM dati.MandatiPac WHERE PacMandato IN ('M1', 'M3')"), 2);
}

TEST_F(CaratteristicheTest, AFailureInAPacLineLeavesEverythingAsBefore)
{
    const QStringList mandati = righe("Mandati"), intestatari = righe("Cointestatari"), pac = righe("MandatiPac");
    esegui("CREATE TRIGGER dati.pacRifiutato BEFORE INSERT ON MandatiPac WHEN NEW.PacIndice = 6 "
           "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END");
    CampiMandato c = titolo();
    c.txt[2] = QStringLiteral("12");
    for (int i : {2, 6}) {
        c.tipoPac[i] = 1;
        c.txt[BoxImportoPac(i)] = QStringLiteral("10");
    }
    const EsitoSalvaMandato s = SalvaMandato("M2", 5, c);
    EXPECT_FALSE(s.esito.ok);
    // The step number tells the caller where the save stopped: 2 for the PAC lines, 3 for the
    // mandate row, as the next test shows.
    EXPECT_EQ(s.passo, 2);
    EXPECT_TRUE(s.esito.errore.contains("riga rifiutata"));
    EXPECT_EQ(righe("Mandati"), mandati);
    EXPECT_EQ(righe("Cointestatari"), intestatari);
    EXPECT_EQ(righe("MandatiPac"), pac);
    // After the rollback no transaction level may stay open, or the next save would run nested
    // inside this one and its commit would not be final.
    EXPECT_EQ(Workspace::predefinito().livelloTransazione(), 0);
}

TEST_F(CaratteristicheTest, AFailedMandateRowUndoesTheHolderRow)
{
    const QStringList intestatari = righe("Cointestatari");
    // M2 already exists, so its row is written by an UPDATE and the trigger fires there. The
    // holder row, which the save would reopen and change, must still be closed afterwards.
    esegui("CREATE TRIGGER dati.mandatoRifiutato BEFORE UPDATE ON Mandati BEGIN SELECT RAISE(ABORT, 'no'); END");
    CampiMandato c = titolo();
    c.txt[2] = QStringLiteral("12");
    const EsitoSalvaMandato s = SalvaMandato("M2", 5, c);
    EXPECT_FALSE(s.esito.ok);
    EXPECT_EQ(s.passo, 3);
    EXPECT_EQ(righe("Cointestatari"), intestatari);
}

// Two answers are compared for each text: whether the date may be accepted, and its day number.
// Both an empty date and a wrong one give 0, so 0 alone does not tell them apart; 31/2/2021 and a
// date with no month are refused, while blanks and zeros pass.
TEST_F(CaratteristicheTest, EmptyAndInvalidDatesStoreZero)
{
    struct Caso {
        const char* g;
        const char* m;
        const char* a;
        bool accettata;
        int giorno;
    };
    for (const Caso& k : {Caso{"", "", "", true, 0}, Caso{" ", " ", " ", true, 0}, Caso{"00", "00", "0000", true, 0},
                          Caso{"31", "2", "2021", false, 0}, Caso{"29", "2", "2024", true, d(2024, 2, 29)},
                          Caso{"5", "", "2024", false, 0}}) {
        SCOPED_TRACE(std::string(k.g) + "/" + k.m + "/" + k.a);
        CampiMandato c;
        c.txt[kBoxScadenza] = k.g;
        c.txt[kBoxScadenza + 1] = k.m;
        c.txt[kBoxScadenza + 2] = k.a;
        EXPECT_EQ(DataBoxAccettabile(c, kBoxScadenza), k.accettata);
        EXPECT_EQ(DataDeiBox(c, kBoxScadenza), k.giorno);
    }
}

TEST_F(CaratteristicheTest, Proposals)
{
    CampiMandato c = titolo();
    // The proposal is the percentage of box 14 applied to the amount of box 13, without dividing
    // it by the instalments in a year. Example: 1234567,8 at 10 gives 123.456,78. A rate of zero
    // gives an empty text instead of "0,00".
    EXPECT_EQ(CedolaProposta(c), "50,00");
    c.txt[13] = QStringLiteral("1234567,8");
    c.txt[14] = QStringLiteral("10");
    EXPECT_EQ(CedolaProposta(c), "123.456,78");
    c.txt[14] = QStringLiteral("0");
    EXPECT_EQ(CedolaProposta(c), "");

    struct Caso {
        const char* nome;
        const char* conteggio;
        int unita;
        int atteso;
    };
    // The first instalment is the purchase date, 15/03/2020, plus the count in the chosen unit: 1
    // is days, 2 months, 3 years. With 45 days, 16 bring it to 31 March and the other 29 to 29
    // April.
    for (const Caso& k :
         {Caso{"days", "45", 1, d(2020, 4, 29)}, Caso{"months", "6", 2, d(2020, 9, 15)},
          Caso{"years", "2", 3, d(2022, 3, 15)}, Caso{"no count", "", 2, 0}, Caso{"no unit", "6", 0, 0}}) {
        SCOPED_TRACE(k.nome);
        CampiMandato p = titolo();
        // The prepared fields already hold a first instalment. It is cleared so that a date found
        // afterwards can only come from the proposal, and so that the cases without count or unit
        // can expect 0.
        p.txt[kBoxRata] = p.txt[kBoxRata + 1] = p.txt[kBoxRata + 2] = QString();
        p.txt[9] = k.conteggio;
        p.periodo = k.unita;
        EXPECT_EQ(PrimaRataProposta(p), k.atteso != 0);
        EXPECT_EQ(DataDeiBox(p, kBoxRata), k.atteso);
    }
    CampiMandato senzaAcquisto = titolo();
    // Day 32 makes the purchase date invalid. The function then returns false and leaves the
    // instalment boxes as they were, on 15/09/2020, rather than clearing them.
    senzaAcquisto.txt[kBoxAcquisto] = QStringLiteral("32");
    EXPECT_FALSE(PrimaRataProposta(senzaAcquisto));
    EXPECT_EQ(DataDeiBox(senzaAcquisto, kBoxRata), d(2020, 9, 15));
}

// Starting from complete data, one box at a time is set to zero: the count, the coupon amount, the
// purchase day and the maturity month. Any one of them, or a missing unit, is enough to say that
// no schedule can be generated.
TEST_F(CaratteristicheTest, CouponDataComplete)
{
    EXPECT_TRUE(CedoleGenerabili(titolo()));
    for (int box : {9, 19, kBoxAcquisto, kBoxScadenza + 1}) {
        CampiMandato c = titolo();
        c.txt[box] = QStringLiteral("0");
        EXPECT_FALSE(CedoleGenerabili(c)) << "box " << box;
    }
    CampiMandato c = titolo();
    c.periodo = 0;
    EXPECT_FALSE(CedoleGenerabili(c));
}

TEST_F(CaratteristicheTest, GeneratedSchedules)
{
    struct Caso {
        const char* nome;
        int rataG, rataM, rataA;
        int scadG, scadM, scadA;
        const char* conteggio;
        int unita;
        const char* tasso;
        QStringList attese;
    };
    // Each step starts from the previous coupon, not from the first. From 31/01/2024 the next is
    // 29/02, then 29/03 and not 31/03: a day shortened by February stays short. Maturity is
    // included, so 15/03/2022 is written. Expenses are a percentage of the coupon, 25 at 12,5
    // being 3.125, stored as 3.13.
    const QList<Caso> casi{
        {"half-yearly, the coupon on the maturity date written",
         15,
         9,
         2020,
         15,
         3,
         2022,
         "6",
         2,
         "12,5",
         {"15/09/2020 25 3.13 1.5 1 0 0", "15/03/2021 25 3.13 1.5 1 0 0", "15/09/2021 25 3.13 1.5 1 0 0",
          "15/03/2022 25 3.13 1.5 1 0 0"}},
        {"monthly from the 31st, leap year",
         31,
         1,
         2024,
         31,
         3,
         2024,
         "1",
         2,
         "0",
         {"31/01/2024 25 0 1.5 1 0 0", "29/02/2024 25 0 1.5 1 0 0", "29/03/2024 25 0 1.5 1 0 0"}},
        {"monthly from the 31st",
         31,
         1,
         2023,
         30,
         4,
         2023,
         "1",
         2,
         "0",
         {"31/01/2023 25 0 1.5 1 0 0", "28/02/2023 25 0 1.5 1 0 0", "28/03/2023 25 0 1.5 1 0 0",
          "28/04/2023 25 0 1.5 1 0 0"}},
        {"a negative tax rate is the expense itself",
         1,
         1,
         2023,
         1,
         1,
         2024,
         "1",
         3,
         "-2",
         {"01/01/2023 25 -2 1.5 1 0 0", "01/01/2024 25 -2 1.5 1 0 0"}},
        {"every 10 days",
         1,
         1,
         2023,
         25,
         1,
         2023,
         "10",
         1,
         "0",
         {"01/01/2023 25 0 1.5 1 0 0", "11/01/2023 25 0 1.5 1 0 0", "21/01/2023 25 0 1.5 1 0 0"}},
        {"a first instalment after maturity gives none", 1, 6, 2025, 1, 1, 2025, "6", 2, "0", {}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // All the cases share M2, so the rows of the previous one are removed first; what is read
        // back then belongs to this case alone.
        esegui("DELETE FROM dati.Cedole WHERE CeMandato = 'M2'");
        CampiMandato c = titolo();
        data(c, kBoxRata, k.rataG, k.rataM, k.rataA);
        data(c, kBoxScadenza, k.scadG, k.scadM, k.scadA);
        c.txt[9] = k.conteggio;
        c.periodo = k.unita;
        c.txt[15] = k.tasso;
        // A first instalment later than maturity is not an error: the result is the same as for
        // the other cases, with no rows written and, as checked after the loop, no message shown.
        EXPECT_EQ(GeneraCedole("M2", c, 0), EsitoCedole::Generate);
        EXPECT_EQ(cedole(), k.attese);
    }
    EXPECT_EQ(risposte.quanti(), 0);
    // The neighbours' schedules are untouched.
    EXPECT_EQ(cedole("M1").size(), 1);
    EXPECT_EQ(cedole("M3").size(), 1);
}

TEST_F(CaratteristicheTest, RegeneratingKeepsTheEarlierRowsAndTheirStates)
{
    const CampiMandato c = titolo();
    ASSERT_EQ(GeneraCedole("M2", c, 0), EsitoCedole::Generate);
    // A state of 2 and a movement code are put on all four rows. Those that survive the second
    // generation can be recognised by them, since new rows start with state 1 and code 0.
    esegui("UPDATE dati.Cedole SET CeStato = 2, CeMovPlus = 41 WHERE CeMandato = 'M2'");
    CampiMandato altro = c;
    altro.txt[19] = QStringLiteral("30");
    // Rows from the given day on are replaced, the day itself included: the coupon of 15/09/2021
    // is rewritten with 30 and expenses of 3.75. The two earlier ones keep amount, state and
    // movement.
    ASSERT_EQ(GeneraCedole("M2", altro, d(2021, 9, 15)), EsitoCedole::Generate);
    EXPECT_EQ(cedole(), (QStringList{"15/09/2020 25 3.13 1.5 2 41 0", "15/03/2021 25 3.13 1.5 2 41 0",
                                     "15/09/2021 30 3.75 1.5 1 0 0", "15/03/2022 30 3.75 1.5 1 0 0"}));
}

TEST_F(CaratteristicheTest, MissingDataLeaveTheScheduleWithAMessage)
{
    ASSERT_EQ(GeneraCedole("M2", titolo(), 0), EsitoCedole::Generate);
    // This local list hides the fixture's member of the same name, which holds the locale and is
    // still the one TearDown restores.
    const QStringList prima = cedole();
    for (int box : {9, 16, 19, 21}) {
        SCOPED_TRACE(box);
        CampiMandato c = titolo();
        c.txt[box] = QString();
        risposte.poi(MbRisposta::Ok, "DATI DELLE CEDOLE INCOMPLETI: CEDOLE NON GENERATE");
        // Day 0 would replace the entire schedule, so the check on the data must come before any
        // deletion. The result and the message report the refusal, and the four existing coupons
        // stay.
        EXPECT_EQ(GeneraCedole("M2", c, 0), EsitoCedole::DatiIncompleti);
        EXPECT_EQ(cedole(), prima);
        EXPECT_EQ(risposte.ultimo().icona, MbIcona::Esclamazione);
        EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ERRORE"));
    }
}

TEST_F(CaratteristicheTest, AFailedInsertLeavesTheScheduleAsItWas)
{
    ASSERT_EQ(GeneraCedole("M2", titolo(), 0), EsitoCedole::Generate);
    const QStringList prima = cedole();
    // The refused date is the third of the four, so the insert fails with the old rows already due
    // for replacement. Deletion and inserts must be undone together, or the mandate would be left
    // with part of a schedule.
    esegui(QString("CREATE TRIGGER dati.cedolaRifiutata BEFORE INSERT ON Cedole WHEN NEW.CeData = %1 "
                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")
               .arg(d(2021, 9, 15)));
    risposte.poi(MbRisposta::Ok, "disco pieno");
    EXPECT_EQ(GeneraCedole("M2", titolo(), 0), EsitoCedole::Errore);
    EXPECT_EQ(cedole(), prima);
}

TEST_F(CaratteristicheTest, WorkCopyMarksTheRowsAfterTheDay)
{
    ASSERT_EQ(GeneraCedole("M2", titolo(), 0), EsitoCedole::Generate);
    esegui("UPDATE dati.Cedole SET CeStato = 3 WHERE CeMandato = 'M2' AND CeData > " + QString::number(d(2022, 1, 1)));
    // A leftover row of another mandate is placed in the work table. Loading the copy must empty
    // the table first, since the final list contains only M2.
    esegui("INSERT INTO main.WCedole (CeMandato, CeData, CeStato) VALUES ('M1', 1, 1)");
    ASSERT_TRUE(CaricaCopiaCedole("M2", d(2021, 3, 15)).ok);
    QStringList r;
    QSqlQuery q = gDbLavoro.Query("SELECT CeMandato, CeStato FROM main.WCedole ORDER BY CeData");
    while (q.next())
        r << q.value(0).toString() + " " + TestoStatoCedola(q.value(1).toInt());
    // The final dot marks coupons later than the day passed, 15/03/2021. The coupon of that very
    // day has none, those of September 2021 and March 2022 do. The mark is added to the state in
    // the copy and does not hide it, as the reinvested coupon shows.
    EXPECT_EQ(r, (QStringList{"M2 Da staccare", "M2 Da staccare", "M2 Da staccare.", "M2 Reinvestita."}));
}

} // namespace

namespace {

// A password that cannot be opened must not be lost just because the user saves other fields. The
// load reports it as unreadable and leaves the box empty; the save, told to keep it, must leave
// the stored text exactly as it was.
TEST_F(CaratteristicheTest, APasswordSealedUnderAnotherKeyIsKeptWhenLeftEmpty)
{
    SecretBox::setKey(QByteArray(SecretBox::kKeySize, 'x'));
    const std::optional<QString> altra = SecretBox::seal("di un altro");
    // The key is shared by the whole process, so the test key returns before the check on the
    // sealed value: a failed ASSERT leaves the test at once and would otherwise pass the other key
    // on to later tests.
    SecretBox::setKey(ChiaveDiProva());
    ASSERT_TRUE(altra);
    esegui("UPDATE dati.Mandati SET ManPassWd = '" + *altra + "' WHERE ManMandato = 'M2'");
    CaricamentoMandato l = CaricaMandato("M2", 5, 0, 0);
    EXPECT_TRUE(l.passWdIlleggibile);
    EXPECT_EQ(l.campi.txt[31], "");
    // An empty box by itself could also mean that the user removed the password. This flag tells
    // the save that the stored one is to be kept.
    l.campi.conservaPassWd = true;
    ASSERT_TRUE(SalvaMandato("M2", 5, l.campi).esito.ok);
    EXPECT_EQ(valore("SELECT ManPassWd FROM dati.Mandati WHERE ManMandato = 'M2'").toString(), *altra);
}

} // namespace
