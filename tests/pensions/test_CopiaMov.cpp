// The movement duplication screen driven as the advisor drives it: opened on a client and
// period, the grid of all mandates or of one, the target row, the checks that "&DUPLICA" makes
// again when pressed with the mouse, and the copy onto a new client, an existing client or an
// append mandate, with the summary it leaves.
#include "situation/FixtureSituazione.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "clients/ClienteCorrente.h"
#include "clients/Clienti.h"
#include "clients/ControlliCliente.h"
#include "market/ProdottoCorrente.h"
#include "pensions/ui/CopiaMov.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/StatusBar.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

namespace {

// Copies a client's movements of a period one by one, keeping date, amount and units, and checks
// both the rows written and the summary left in a label. The choice in the list of mandates sets
// the kind of target: with all mandates it is another client, by code in box 9 or by an addition
// to the name in box 11; with a single mandate it is one to append to. The seeds put two movements
// outside the expected list: one dated 2025 and one on mandate 789. Helpers read grid and tables,
// while scripted replies stand in for message boxes.
struct CopiaMovTest : ::testing::Test, ArchivioSituazione {
    DatiDiProva dati;
    RispostaScriptata risposte;
    QLocale localePrima;
    qint32 clientePrima = gCodCliente;
    int daPrima = gDataDa, aPrima = gDataA, periodoPrima = gPeriodo, annoPrima = gAnnoPeriodo;
    QDate oggiPrima = Oggi();

    void SetUp() override
    {
        localePrima = QLocale();
        QLocale::setDefault(QLocale::c());
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gSaltaControllo = false;
        gNumErrore = 0;
        ImpostaOggi(QDate(2025, 3, 1));
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (10, 'ROSSI MARIO'), (20, 'FITTIZIO')");
        esegui("INSERT INTO dati.TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P')");
        esegui("INSERT INTO dati.TabProdotti (Codice, Descrizione, Gruppo) VALUES ('PA', 'AZIONARIO', 'A'),"
               " ('PB', 'OBBLIGAZIONARIO', 'B')");
        mandato("123", "PA");
        mandato("456", "PB");
        mandato("789", "PA", 10, 1);  // held as a co-holder only
        movimentoIn("dati.Movimenti", "123", dt(2024, 2, 1), "VER", 1000, 100);
        movimentoIn("dati.Movimenti", "123", dt(2024, 3, 1), "RIS", 200, 20);
        movimentoIn("dati.Movimenti", "456", dt(2024, 1, 15), "VER", 500, 500);
        movimentoIn("dati.Movimenti", "456", dt(2025, 1, 15), "VER", 70, 70);
        movimentoIn("dati.Movimenti", "789", dt(2024, 2, 1), "VER", 90, 9);
        // The unit value is worked out from the amounts already seeded, giving 10 on mandates 123
        // and 789 and 1 on 456. It has to run after the last insert, or later rows would miss it.
        esegui("UPDATE dati.Movimenti SET MovIndice = MovImporto / MovQuote");
    }
    void TearDown() override
    {
        QLocale::setDefault(localePrima);
        gCodCliente = clientePrima;
        gDataDa = daPrima;
        gDataA = aPrima;
        gPeriodo = periodoPrima;
        gAnnoPeriodo = annoPrima;
        gNumErrore = 0;
        gSaltaControllo = false;
        ImpostaOggi(oggiPrima);
    }
    std::unique_ptr<CopiaMov> apri()
    {
        gCodCliente = 10;
        gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        gDataDa = dt(2024, 1, 1);
        gDataA = dt(2024, 12, 31);
        // Period choice and year go in together with the two dates, and all of them describe 2024.
        // The screen shows the year in box 5 and must leave the choice at 4 when it closes.
        gPeriodo = 4;
        gAnnoPeriodo = 2024;
        auto s = std::make_unique<CopiaMov>();
        MostraEAttiva(s.get(), 2);
        return s;
    }
    static QStringList colonnaGriglia(const CopiaMov& s, int c)
    {
        QStringList r;
        // Starts at row 2: under the headings this grid keeps a further row that is blank, so the
        // first movement is one line lower than might be expected.
        for (int i = 2; i < s.griglia()->Rows(); ++i) r << s.griglia()->TextMatrix(i, c).trimmed();
        return r;
    }
    static QStringList righe(const QString& sql)
    {
        QStringList r;
        QSqlQuery q = gDbOperativo.Query(sql);
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
            r << campi.join('|');
        }
        return r;
    }
    static void scegli(QComboBox* c, int i)
    {
        c->setCurrentIndex(i);
        // The signal is sent by hand because Qt does not emit activated() for an index set from
        // code, and the grid would not be filled again.
        emit c->activated(i);
        QApplication::processEvents();
    }
    static QString riepilogo(const CopiaMov& s) { return s.findChild<QLabel*>("MsgAspetta")->text(); }
    static QPushButton* duplica(const CopiaMov& s) { return s.findChild<QPushButton*>("cmdCopia"); }
};

TEST_F(CopiaMovTest, OpenedOnAClientListsTheOwnHoldingsOfThePeriod)
{
    auto s = apri();
    EXPECT_EQ(s->windowTitle(), "DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO");
    EXPECT_FALSE(s->txt(1)->isEnabled());
    EXPECT_EQ(s->txt(5)->text(), "2024");
    // Box 11 is proposed with today's date in six digits, 1 March 2025 giving 010325. A test that
    // wants it blank or different has to overwrite it.
    EXPECT_EQ(s->txt(11)->text(), "010325");
    ASSERT_TRUE(s->griglia()->isVisible());
    EXPECT_EQ(s->griglia()->TextMatrix(1, 1), "");
    EXPECT_EQ(colonnaGriglia(*s, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(colonnaGriglia(*s, 1), (QStringList{"123", "123", "456"}));
    EXPECT_EQ(colonnaGriglia(*s, 3), (QStringList{"PA|AZIONARIO", "PA|AZIONARIO", "PB|OBBLIGAZIONARIO"}));
    // Mandate 456 has 500 units for 500, a unit value of 1, and shows dashes for both. The
    // movements on 123 print their units and the value of 10.
    EXPECT_EQ(colonnaGriglia(*s, 5), (QStringList{"100.000", "20.000", "--"}));
    EXPECT_EQ(colonnaGriglia(*s, 6), (QStringList{"10.00", "10.00", "--"}));
    EXPECT_EQ(s->findChild<StatusBar*>("StatusBar1")->PanelText(1), "Movimenti:  3");
    // The list holds the entry for all mandates plus three: 789 is offered although its movements
    // are not listed.
    EXPECT_EQ(s->mandati()->count(), 4);
    EXPECT_EQ(s->mandati()->itemText(1), "123            -PA");
    EXPECT_TRUE(s->txt(9)->isVisible());
    EXPECT_FALSE(s->accoda()->isVisible());

    scegli(s->mandati(), 2);
    // One row only, as the other movement of 456 is dated January 2025, past the end of the
    // period.
    EXPECT_EQ(colonnaGriglia(*s, 1), QStringList{"456"});
    EXPECT_FALSE(s->txt(9)->isVisible());
    EXPECT_FALSE(s->txt(11)->isVisible());
    EXPECT_TRUE(s->accoda()->isVisible());
    // A mandate held only as a co-holder lists nothing: the grid and the target row stay hidden.
    scegli(s->mandati(), 3);
    EXPECT_FALSE(s->griglia()->isVisible());
    EXPECT_FALSE(s->findChild<QWidget*>("pctNewCli")->isVisible());
    EXPECT_EQ(s->findChild<StatusBar*>("StatusBar1")->PanelText(1), "Nessun movimento");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(CopiaMovTest, DuplicaOntoANewClientNamedFromTheAddition)
{
    auto s = apri();
    Scrivi(s->txt(11), "PROVA");
    // The question is the one message expected here. The outcome goes to the label, so no reply is
    // queued for it.
    risposte.poi(MbRisposta::Yes, "Creo il nuovo Cliente ROSSI MARIO PROVA");
    Clicca(duplica(*s));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(righe("SELECT CliRagsoc FROM dati.Clienti WHERE CliCodice = 21"), QStringList{"ROSSI MARIO PROVA"});
    EXPECT_EQ(righe("SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = 21 ORDER BY 1"), (QStringList{"123A", "456A"}));
    EXPECT_EQ(righe("SELECT MovMandato, MovData, MovImporto, MovQuote, MovTipo FROM dati.Movimenti WHERE MovTipo = 'I' ORDER BY MovCodice"),
              (QStringList{QString("123A|%1|1000|100|I").arg(dt(2024, 2, 1)), QString("123A|%1|200|20|I").arg(dt(2024, 3, 1)),
                           QString("456A|%1|500|500|I").arg(dt(2024, 1, 15))}));
    EXPECT_TRUE(riepilogo(*s).startsWith("Creato nuovo Cliente\n21  -  ROSSI MARIO PROVA\nDuplicati  3  movimenti \n"))
        << riepilogo(*s).toStdString();
    EXPECT_TRUE(riepilogo(*s).endsWith("Duplica effettuata: 2 mandati copiati, 0 non copiati"));
    EXPECT_TRUE(s->findChild<QLabel*>("MsgAspetta")->isVisible());
    EXPECT_FALSE(s->griglia()->isVisible());
    EXPECT_EQ(s->txt(1)->text().trimmed(), "");
    // The new client becomes the current one, so whatever is opened next works on 21 and no longer
    // on 10.
    EXPECT_EQ(gCodCliente, 21);
    s->close();
    EXPECT_EQ(gPeriodo, 4);
}

TEST_F(CopiaMovTest, DuplicaOntoAnExistingClientOfBoxNine)
{
    auto s = apri();
    Scrivi(s->txt(9), "20");
    Lascia(s->txt(9));
    EXPECT_EQ(s->txt(10)->text(), "FITTIZIO");
    // The two ways to name a target exclude each other: an existing code in box 9 empties the date
    // proposed in box 11 and locks the box.
    EXPECT_EQ(s->txt(11)->text(), "");
    EXPECT_FALSE(s->txt(11)->isEnabled());
    Clicca(duplica(*s));
    EXPECT_EQ(risposte.quanti(), 0);
    EXPECT_TRUE(riepilogo(*s).startsWith("Duplicati  3  movimenti\ndal Cliente:  10  -  ROSSI MARIO\n         su:  20  -  FITTIZIO\n"))
        << riepilogo(*s).toStdString();
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoCliente = 20"), QStringList{"2"});
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Clienti"), QStringList{"2"});
}

TEST_F(CopiaMovTest, DuplicaPressedWithTheMouseChecksTheTargetAgain)
{
    // In the first case box 11 is filled, so the unknown code in box 9 must be refused even though
    // a name for a new client could be formed. In the second there is no target at all.
    struct Caso {
        const char* nome;
        QString box9, box11;
        QString messaggio;
    } casi[] = {
        {"a code of no client", "77", "X", "CODICE NUOVO CLIENTE INESISTENTE"},
        {"boxes 9 and 11 blank", "", "", "INDICARE AGGIUNTA AL NOME DEL NUOVO CLIENTE"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto s = apri();
        s->txt(11)->setText(c.box11);
        // Typed, then DUPLICA pressed while the box still has the focus: its check is skipped.
        Scrivi(s->txt(9), c.box9);
        risposte.poi(MbRisposta::Ok, c.messaggio);
        Clicca(duplica(*s));
        EXPECT_EQ(risposte.rimasti(), 0);
        // Five movements and two clients are the seeded counts, so the refusal came before any
        // write. The grid stays visible, and the user can correct the box and try again.
        EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Movimenti"), QStringList{"5"});
        EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Clienti"), QStringList{"2"});
        EXPECT_TRUE(s->griglia()->isVisible());
        risposte.azzera();
    }
}

TEST_F(CopiaMovTest, LeavingBoxesNineAndElevenBlankGivesMessageEleven)
{
    auto s = apri();
    // Box 9 has to be blank for the message to be due: a code there would already name the target,
    // and the addition would not be needed.
    s->txt(9)->setText("");
    risposte.poi(MbRisposta::Ok, "INDICARE AGGIUNTA AL NOME DEL NUOVO CLIENTE");
    Scrivi(s->txt(11), "");
    Lascia(s->txt(11));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(11));
    EXPECT_EQ(QApplication::focusWidget(), s->txt(11));
}

TEST_F(CopiaMovTest, AppendOntoTheSourceMandateAndATypedMandateOutsideTheList)
{
    auto s = apri();
    scegli(s->mandati(), 1);
    ASSERT_TRUE(s->accoda()->isVisible());
    // The box accepts free text, so a mandate that is not in its list can be typed. The copy must
    // look it up and stop before writing.
    s->accoda()->setEditText("999");
    risposte.poi(MbRisposta::Ok, "MANDATO DI DESTINAZIONE INESISTENTE");
    Clicca(duplica(*s));
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Movimenti"), QStringList{"5"});

    s->accoda()->setCurrentIndex(0);
    Clicca(duplica(*s));
    // Source and target are the same mandate, and the two movements become four. More would mean
    // that rows just written had been read again as source rows. The date limit keeps the count to
    // the period, and no new mandate is created.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = '123' AND MovData <= 45657"), QStringList{"4"});
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Mandati"), QStringList{"3"});
    EXPECT_TRUE(riepilogo(*s).startsWith("Cliente:  10  -  ROSSI MARIO\nDuplicati  2  movimenti\ndal Mandato  '123'  al  '123'"))
        << riepilogo(*s).toStdString();
}

TEST_F(CopiaMovTest, FailureOnTheSecondMandateLeavesItUncopiedAndTheSummarySaysSo)
{
    auto s = apri();
    Scrivi(s->txt(9), "20");
    Lascia(s->txt(9));
    // The trigger hits the third movement, the only one of 456 in the period, after the two of 123
    // have been written.
    esegui("CREATE TEMP TRIGGER guasto BEFORE INSERT ON dati.Movimenti WHEN NEW.MovMandato = '456A'"
           " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    Clicca(duplica(*s));
    EXPECT_TRUE(riepilogo(*s).contains("Duplicati  2  movimenti")) << riepilogo(*s).toStdString();
    EXPECT_TRUE(riepilogo(*s).contains("Duplica effettuata: 1 mandati copiati, 1 non copiati\n456"));
    EXPECT_TRUE(riepilogo(*s).contains("disco pieno"));
    // The link to client 20 and the mandate row of 456A are missing too, so a refused movement
    // takes its whole mandate back. The two movements counted in the summary are those of 123A.
    EXPECT_EQ(righe("SELECT CoMandato FROM dati.Cointestatari WHERE CoCliente = 20"), QStringList{"123A"});
    EXPECT_EQ(righe("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = '456A'"), QStringList{"0"});
}

TEST_F(CopiaMovTest, DoubleClickOnAProductOpensItsAverageCostList)
{
    ModaleScriptata modali;
    QString prodotto;
    modali.poi([&](QDialog*) {
        prodotto = gCodProdotto;
        return 0;
    });
    auto s = apri();
    // Movements start at row 2, so row 4 is the third one, on mandate 456, and its product is PB.
    // Column 3 is the product column.
    emit s->griglia()->cellaDoppioClic(4, 3, Qt::LeftButton);
    EXPECT_EQ(modali.mostrate(), QStringList{"EleCMProdotto"});
    EXPECT_EQ(prodotto, "PB");
    // Elsewhere on the row nothing opens.
    emit s->griglia()->cellaDoppioClic(4, 1, Qt::LeftButton);
    EXPECT_EQ(modali.mostrate().size(), 1);
}

} // namespace
