// The client record screen's commands, driven with keys and clicks: a client typed and saved
// reads back as typed, a save runs the record's checks, the deletion through CkDelCli keeps
// shared mandates and rolls back whole, the visit months, and the groups through GesTeam.
#include "ArchivioClientiProva.h"
#include "agenda/ui/InsAssis.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "clients/ui/CkDelCli.h"
#include "clients/ui/GesCliCSalva.h"
#include "clients/ui/GesTeam.h"
#include "platform/DataOle.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace prova;

namespace {
// The archive starts without clients, so a test adds the ones it needs, and in an empty archive
// the first new client gets code 1.
struct GesCliCSalvaTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        PulisciCliente();
        // The deletion sets this global flag, so it has to start false for that check to mean
        // anything.
        gDatiVariati = false;
        // The province check looks codes up in this table. BG is the one the complete client uses,
        // while ZZ stays unknown and makes the check fail.
        esegui("INSERT INTO dati.TabProvincie (Codice, Descrizione) VALUES ('BG', 'BERGAMO')");
        // Shared codes are reported without opening a list screen. The lambda captures nothing, so
        // it can stay installed after the fixture is gone.
        GesCliC::impostaMostraCondivisi([](QWidget*, const QString&, const QList<ClienteTrovato>&) {});
    }
    void TearDown() override { PulisciCliente(); }

    static void scrivi(GesCliC& s, int n, const QString& testo)
    {
        // The focus comes as if by Tab and the old text is selected, so the keys replace what was
        // there and leaving the previous box runs its check as it would for a user.
        s.txt(n)->setFocus(Qt::TabFocusReason);
        s.txt(n)->selectAll();
        QTest::keyClicks(s.txt(n), testo);
    }
    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A new client on a screen opened without one: the code box left at 0.
    static void nuovoCliente(GesCliC& s)
    {
        // A new client begins when the code box is left while it holds 0, so the focus has to pass
        // through box 0 before it reaches box 1. The events must run before the state is read.
        s.txt(0)->setFocus(Qt::TabFocusReason);
        s.txt(1)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

// The boxes typed for a whole client, and what each one shows when the client is read back.
const QList<QPair<int, QString>> kTesti{
    {1, "DNGMRA70A41A794K"}, {2, "01234567890"}, {3, "D'ANGELO MARIA"}, {5, "VIA DEI MILLE 12"},
    {6, "F"}, {7, "24121"}, {8, "BERGAMO"}, {9, "BG"}, {10, "IT"}, {11, "IB"}, {12, "035 123456"},
    {13, "LECCO"}, {14, "01"}, {15, "02"}, {16, "1970"}, {17, "AB123456"}, {18, "P"},
    {19, "PREFETTURA"}, {20, "01/02/2010"}, {21, "CC998877"}, {25, "09:30"}, {26, "333 1111111"},
    {27, "333 2222222"}, {28, "035 999999"}, {29, "A"}, {30, "30"}, {31, "06"}, {32, "2020"},
};
} // namespace

TEST_F(GesCliCSalvaTest, AClientTypedAndSavedIsReopenedWithEveryFieldAsTyped)
{
    {
        GesCliCSalva s;
        MostraEAttiva(&s);
        nuovoCliente(s);
        ASSERT_EQ(s.stato(), GesCliC::Stato::Nuovo);
        EXPECT_EQ(s.txt(0)->text(), "1");
        // kTesti leaves out boxes the user does not fill here, among them 4, which the group
        // screen fills, and 22 to 24, which hold the last visit.
        for (const auto& [n, t] : kTesti) scrivi(s, n, t);
        s.cmbEta()->setCurrentIndex(16);  // 65
        clic(s.chkChiuso());
        // March and October chosen: each opens the visit reasons of its month.
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES ('VIS', 'VISITA')");
        QList<int> mesi;
        ModaleScriptata motivi;
        for (int i = 0; i < 2; ++i)
            motivi.poi([&](QDialog* d) {
                // The cast is unchecked and relies on the dialog being InsAssis. The names
                // compared after the clicks confirm which dialogs were opened.
                mesi << static_cast<InsAssis*>(d)->mese();
                return 0;
            });
        // Month m has box 33 + m, so the twelve months are boxes 34 to 45. March is 36 and October
        // 43.
        clic(s.txt(33 + 3));
        clic(s.txt(33 + 10));
        EXPECT_EQ(motivi.mostrate(), (QStringList{"InsAssis", "InsAssis"}));
        EXPECT_EQ(mesi, (QList<int>{3, 10}));
        EXPECT_EQ(gNumErrore, 0);
        // One character per month, S when chosen: positions 3 and 10 of twelve. The stored column
        // has thirteen characters, so the same choice reads back from the database with one more
        // blank.
        EXPECT_EQ(s.mascheraMesi(), "  S      S  ");
        clic(s.cmdI(0));
        EXPECT_EQ(risposte.rimasti(), 0);
        EXPECT_EQ(s.stato(), GesCliC::Stato::Inattivo) << "a screen opened without a client goes back to idle";
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti"), 1);
    }
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliVisite FROM dati.Clienti WHERE CliCodice = 1").toString(), "  S      S   ");
    // Boxes 14, 15 and 16 are three separate texts on the screen but a single day number in the
    // row, here 1 February 1970.
    EXPECT_EQ(conta("SELECT CliNatoIl FROM dati.Clienti WHERE CliCodice = 1"), DataOle(1970, 2, 1));

    // A second screen reads the client from the database, so the comparison is with what was
    // stored and not with text left in the first one.
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "VARIAZIONE ANAGRAFICHE");
    for (const auto& [n, t] : kTesti) EXPECT_EQ(s.txt(n)->text(), t) << "box " << n;
    EXPECT_EQ(s.cmbEta()->currentIndex(), 16);
    EXPECT_TRUE(s.chkChiuso()->isChecked());
    // All twelve months are compared, so a month chosen by mistake fails as well as one that was
    // lost.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(s.meseScelto(m), m == 3 || m == 10) << m;
}

TEST_F(GesCliCSalvaTest, ASaveRunsTheChecksOfBoxesNeverVisitedAndWritesNothingOnFailure)
{
    // Client 5 owns the VAT number that one of the cases repeats. It is also the single row
    // expected after each refused save.
    cliente(5, "ALTRO");
    esegui("UPDATE dati.Clienti SET CliPartitaIva = '11111111111' WHERE CliCodice = 5");
    struct Caso {
        int box;
        QString testo;
        const char* messaggio;
        int focus;
    };
    const Caso casi[] = {
        {3, "", "INDICARE LA RAGIONE SOCIALE", 3},
        {1, "DNGMRA70A41A79", "CODICE FISCALE ERRATO O ESISTENTE", 1},
        {2, "11111111111", "PARTITA IVA ERRATA O ESISTENTE", 2},
        {9, "ZZ", "PROVINCIA ERRATA", 9},
    };
    for (const Caso& c : casi) {
        // Each case gets a fresh screen, so a value left by the case before cannot be the one that
        // fails.
        GesCliCSalva s;
        MostraEAttiva(&s);
        nuovoCliente(s);
        // Filled without the focus passing through the boxes.
        s.txt(3)->setText("NUOVO CLIENTE");
        // The name is filled first and the case's box second. For the first case both are box 3,
        // and the empty text must win. setText does not move the focus, so no check has run before
        // the save.
        s.txt(c.box)->setText(c.testo);
        risposte.poi(MbRisposta::Ok, c.messaggio);
        clic(s.cmdI(0));
        QCoreApplication::processEvents();
        EXPECT_EQ(risposte.rimasti(), 0) << c.messaggio;
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti"), 1) << c.messaggio;
        // The refused save leaves the user on the box to correct, not on the button just clicked.
        EXPECT_EQ(QApplication::focusWidget(), s.txt(c.focus)) << c.messaggio;
    }
}

TEST_F(GesCliCSalvaTest, DeletingAClientWhoSharesAMandateLeavesTheMandateAndTheOtherHolder)
{
    cliente(1, "ROSSI MARIO");
    cliente(2, "BIANCHI ANNA");
    // COMUNE has two holders and twelve movements, PROPRIO has client 1 alone and no movements.
    // One deletion must treat them differently.
    mandato("COMUNE", {1, 2}, 12);
    mandato("PROPRIO", {1}, 0);
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    ASSERT_FALSE(s.cmdI(2)->isHidden());
    ModaleScriptata modali;
    QStringList voci;
    // The handler runs while CkDelCli is open, the only time its list can be read, so the rows are
    // copied out and compared after the click returns.
    modali.poi([&](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>("List1");
        for (int i = 0; i < lista->count(); ++i) voci << lista->item(i)->text();
        // gNumErrore is 2 while the confirmation is open although nothing has failed. Code that
        // reads it at this point cannot take a nonzero value for an error.
        EXPECT_EQ(gNumErrore, 2);
        clic(d->findChild<QPushButton*>("Command1(0)"));
        return 1;
    });
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL CLIENTE 1");
    clic(s.cmdI(2));
    // The number after the name is the count of movements, and a mandate without movements shows
    // nothing after the equals sign.
    EXPECT_EQ(voci, (QStringList{"COMUNE = 12", "PROPRIO = "}));
    EXPECT_EQ(modali.mostrate(), QStringList{"CkDelCli"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice = 1"), 0);
    // Client 2 still holds COMUNE, so the mandate, its twelve movements and the other holder's row
    // remain. PROPRIO would be left with no holder and goes with the client.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'COMUNE'"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Movimenti WHERE MovMandato = 'COMUNE'"), 12);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Cointestatari WHERE CoMandato = 'COMUNE' AND CoCliente = 2"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'PROPRIO'"), 0);
    EXPECT_TRUE(gDatiVariati);
    EXPECT_FALSE(s.isVisible()) << "a screen opened with a client closes after the deletion";
}

TEST_F(GesCliCSalvaTest, RefusingOnCkDelCliOrAFailureInTheMiddleLeavesEveryTableUnchanged)
{
    cliente(1, "ROSSI MARIO");
    cliente(2, "BIANCHI ANNA");
    mandato("COMUNE", {1, 2}, 3);
    mandato("PROPRIO", {1}, 2);
    squadra(4, {1, 2});
    // The snapshot is taken once, before any attempt, and each case is compared with it. A change
    // left by one case would therefore fail that case and those after it.
    const QStringList prima = fotografia();
    struct Caso {
        const char* bottone;
        bool guasto;
        QStringList messaggi;
    };
    // Two buttons of the dialog refuse. The third case confirms and then meets a failure, which
    // gives two messages: the table that failed, then the general one.
    const Caso casi[] = {
        {"Command1(1)", false, {"Cancellazione non effettuata"}},
        {"Command2", false, {"Cancellazione non effettuata"}},
        {"Command1(0)", true, {"Errore in cancellazione dei Mandati", "Cancellazione non effettuata"}},
    };
    for (const Caso& c : casi) {
        // The trigger makes any deletion from Mandati abort, so the transaction fails after it has
        // begun. It stays in the database once created, so the failing case has to be the last.
        if (c.guasto)
            esegui("CREATE TRIGGER dati.guasto BEFORE DELETE ON Mandati BEGIN SELECT RAISE(ABORT, 'guasto'); END");
        gCodCliente = 1;
        GesCliCSalva s;
        MostraEAttiva(&s);
        ModaleScriptata modali;
        modali.poi([&](QDialog* d) {
            clic(d->findChild<QPushButton*>(c.bottone));
            return 0;
        });
        // The first question is always answered Yes: the refusal being tested is the one on the
        // dialog that follows.
        risposte.poi(MbRisposta::Yes);
        for (const QString& m : c.messaggi) risposte.poi(MbRisposta::Ok, m);
        clic(s.cmdI(2));
        EXPECT_EQ(risposte.rimasti(), 0) << c.bottone;
        // In the last case this shows the rollback: whatever was deleted before Mandati failed has
        // to be back.
        EXPECT_EQ(fotografia(), prima) << c.bottone;
        EXPECT_TRUE(s.isVisible());
        // The 2 set while the dialog was open must not survive the cancelled deletion, or a later
        // check could read it as an error.
        EXPECT_EQ(gNumErrore, 0);
    }
}

TEST_F(GesCliCSalvaTest, AHolderListThatCannotBeReadIsReportedAndNothingIsDeleted)
{
    cliente(1, "ROSSI MARIO");
    mandato("PROPRIO", {1}, 2);
    // With the table renamed the query fails, which is different from finding no rows. Taken for
    // an empty list, the failure would let the client go without its mandates being shown.
    esegui("ALTER TABLE dati.Cointestatari RENAME TO CointestatariAltrove");
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    ModaleScriptata modali;
    // The chain is the order on the screen: the question, the failed read, then the statement that
    // nothing was deleted.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL CLIENTE 1")
        .poi(MbRisposta::Ok, "ERRORE IN LETTURA DEI MANDATI DEL CLIENTE")
        .poi(MbRisposta::Ok, "Cancellazione non effettuata");
    clic(s.cmdI(2));
    EXPECT_EQ(risposte.rimasti(), 0);
    ASSERT_GE(risposte.quanti(), 2);
    // Position 0 is the question and 1 the read error. The size is asserted first because an index
    // past the end is not allowed.
    EXPECT_EQ(risposte.mostrati()[1].icona, MbIcona::Critica);
    EXPECT_EQ(risposte.mostrati()[1].titolo, TitoloMessaggio(" -ERRORE"));
    EXPECT_TRUE(modali.mostrate().isEmpty()) << "no confirmation over a list that was not read";
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliCodice = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Mandati WHERE ManMandato = 'PROPRIO'"), 1);
    // The holder row is counted under the table's new name, since the old one no longer exists.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.CointestatariAltrove WHERE CoCliente = 1"), 1);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(gNumErrore, 0);
}

TEST_F(GesCliCSalvaTest, MonthsComeFromTheMaskAndTheTemplatesAndDroppingOneAsksFirst)
{
    cliente(1, "ROSSI MARIO");
    // The sixth character is S, so June is chosen by the mask alone, without an appointment behind
    // it.
    esegui("UPDATE dati.Clienti SET CliVisite = '     S       ' WHERE CliCodice = 1");
    // The row dated 1900 is the template of March, and the one of 2024 is an ordinary appointment
    // in the same month. Both are live, with a blank in ApDelete.
    for (const auto& [data, azione] : {std::pair{DataOle(1900, 3, 1), "VIS"}, {DataOle(2024, 3, 12), "TEL"}})
        ASSERT_TRUE(gDbVisite
                        .Execute("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (1, ?, ?, ' ')",
                                 {data, azione})
                        .ok);
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    EXPECT_TRUE(s.meseScelto(3)) << "a live template chooses its month";
    // The button shows the action of the template. TEL, from the ordinary appointment of the same
    // month, must not appear.
    EXPECT_EQ(s.cmdCau(3)->text(), "VIS");
    EXPECT_TRUE(s.meseScelto(6));
    EXPECT_TRUE(s.cmdCau(6)->isVisible());
    // June is chosen only through the mask, so its button is visible but has no action to show.
    EXPECT_EQ(s.cmdCau(6)->text(), "");

    risposte.poi(MbRisposta::No, "CANCELLO LE VISITE PERIODICHE DEL MESE?");
    clic(s.txt(33 + 3));
    EXPECT_TRUE(s.meseScelto(3));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'S'"), 0);

    risposte.poi(MbRisposta::Yes);
    clic(s.txt(33 + 3));
    EXPECT_FALSE(s.meseScelto(3));
    EXPECT_FALSE(s.cmdCau(3)->isVisible());
    // Both March rows are marked, the appointment of 2024 as well as the template. The visits are
    // not removed from the table: ApDelete becomes S and the rows stay.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'S'"), 2);

    // A month without a template is dropped without a question; the save writes the mask.
    clic(s.txt(33 + 6));
    EXPECT_FALSE(s.meseScelto(6));
    // With March and June dropped, the twelve month positions are blank and the stored text has an
    // S in the thirteenth. When months are chosen, the other tests expect a blank there.
    clic(s.cmdI(0));
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliVisite FROM dati.Clienti WHERE CliCodice = 1").toString(),
              "            S");
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GesCliCSalvaTest, MonthsMarkedByAnotherProgramAreShownChosenAndKeptAtTheSave)
{
    cliente(1, "ROSSI MARIO");
    esegui("UPDATE dati.Clienti SET CliVisite = '  X    1    ' WHERE CliCodice = 1");
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    // X is in position 3 and 1 in position 8. Any character other than a blank counts as chosen,
    // not just the S this program writes.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(s.meseScelto(m), m == 3 || m == 8) << m;
    EXPECT_TRUE(s.cmdCau(3)->isVisible());
    clic(s.cmdI(0));
    // The save rewrites the marks in its own form: X and 1 both become S, and the text grows from
    // twelve to thirteen characters.
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliVisite FROM dati.Clienti WHERE CliCodice = 1").toString(), "  S    S     ");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(GesCliCSalvaTest, GroupsOfTwoAndThreeAreFormedAndDissolvedThroughTheGroupButton)
{
    cliente(1, "ROSSI MARIO");
    cliente(2, "BIANCHI ANNA");
    cliente(3, "VERDI LUCA");
    squadra(6, {});  // no rows: the first group is number 1
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    // The button's state is noted before the group screen opens, because what matters is that it
    // comes back, whichever it was.
    const bool annullaPrima = s.cmdI(3)->isHidden();

    // The combo shows the code in the last six characters of each item, so the item is found by
    // cutting them off and trimming. associa then adds the selected client.
    auto scegli = [](GesTeam* g, qint32 codice) {
        auto* combo = g->findChild<QComboBox*>("Combo1");
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).right(6).trimmed() == QString::number(codice)) combo->setCurrentIndex(i);
        g->associa();
    };
    // In the list the code is a six-character field that begins at position 68. If no row matches,
    // the current row stays as it was and disabbina acts on that one.
    auto togli = [](GesTeam* g, qint32 codice) {
        auto* lista = g->findChild<QListWidget*>("List1");
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().mid(68, 6).trimmed() == QString::number(codice)) lista->setCurrentRow(i);
        g->disabbina();
    };
    ModaleScriptata modali;
    // Starts at -1, so the check on the count also fails if the dialog never opens.
    int membri = -1;
    modali.poi([&](QDialog* d) {
        auto* g = qobject_cast<GesTeam*>(d);
        Attiva(g, 0);
        EXPECT_EQ(g->findChild<QLabel*>("LbTitolo(2)")->text(), "1");
        scegli(g, 2);
        scegli(g, 3);
        // Two clients were added but three are listed, because the client of the record is already
        // a member.
        membri = g->findChild<QListWidget*>("List1")->count();
        clic(g->findChild<QPushButton*>("CmdI(0)"));
        return 1;
    });
    clic(s.laterale(GesCliC::kGruppo));
    EXPECT_EQ(membri, 3);
    EXPECT_EQ(s.txt(4)->text(), "1");
    EXPECT_EQ(s.cmdI(3)->isHidden(), annullaPrima) << "the buttons get their visibility back";
    // The group number is written to all the members, not just to the client on the screen.
    for (qint32 c : {1, 2, 3}) EXPECT_EQ(gruppoScritto(c), "1") << c;

    // Three to two: the group stays; two to one: it is dissolved.
    risposte.poi(MbRisposta::Yes, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 3?");
    // Both answers are queued before the dialog opens, since both removals happen inside the same
    // handler.
    risposte.poi(MbRisposta::Yes, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 2?");
    QList<int> dopo;
    modali.poi([&](QDialog* d) {
        auto* g = qobject_cast<GesTeam*>(d);
        Attiva(g, 0);
        auto* lista = g->findChild<QListWidget*>("List1");
        togli(g, 3);
        dopo << lista->count();
        togli(g, 2);
        dopo << lista->count();
        return 1;
    });
    clic(s.laterale(GesCliC::kGruppo));
    // Removing client 3 leaves two members. Removing client 2 would leave client 1 alone, and a
    // group of one is not kept, so the list goes from 2 to 0.
    EXPECT_EQ(dopo, (QList<int>{2, 0}));
    EXPECT_EQ(s.txt(4)->text(), "");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Squadre"), 0);
    // A client without a group has a single blank in the column, not an empty text.
    for (qint32 c : {1, 2, 3}) EXPECT_EQ(gruppoScritto(c), " ") << c;
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GesCliCSalvaTest, PairingsInterventionsAndAppointmentsOpenTheirScreensTheVisitRecordIsNotAvailableYet)
{
    cliente(1, "ROSSI MARIO");
    esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES ('VIS', 'VISITA')");
    gCodCliente = 1;
    GesCliCSalva s;
    MostraEAttiva(&s);
    ModaleScriptata modali;
    modali.poi([](QDialog*) { return 0; });  // the reasons of February
    clic(s.txt(33 + 2));
    QString visite;
    modali.poi([&](QDialog* d) {
        // The pairing screen gets the months and hour the record shows, and pairs the client alone.
        visite = gCliente.CliVisite.testo();
        auto* combo = d->findChild<QComboBox*>("Combo1");
        // Item data 1 is the client's own code, so the client is paired with itself and gets a
        // pairing number of its own.
        combo->setCurrentIndex(combo->findData(1));
        combo->setFocus();
        QTest::mouseClick(d->findChild<QPushButton*>("CmdI(1)"), Qt::LeftButton);
        return 0;
    });
    // The hour is typed and not saved. The pairing button has to pass it on, which is checked
    // through gCliente after the dialog.
    scrivi(s, 25, "10:15");
    clic(s.laterale(GesCliC::kAbbinamento));
    EXPECT_EQ(visite.left(12), " S          ");
    EXPECT_EQ(gCliente.CliOraVisita.testo(), "10:15");
    EXPECT_EQ(s.labAbb()->text(), "1");
    // The pairing is already in the client's row although the record's save button has not been
    // pressed.
    EXPECT_EQ(conta("SELECT CliAbbinamento FROM dati.Clienti WHERE CliCodice = 1"), 1);
    modali.poi([](QDialog*) { return 0; });
    clic(s.laterale(GesCliC::kInterventi));
    EXPECT_EQ(modali.mostrate(), (QStringList{"InsAssis", "Abbinamenti", "InsAzion"}));
    // The planning list opens on the record's client, which stays the current one afterwards.
    qint32 clienteElenco = 0;
    modali.poi([&](QDialog* d) {
        clienteElenco = d->findChild<QLineEdit*>("Txt(7)")->text().toInt();
        // The record is open: the list's button to it stays hidden.
        EXPECT_TRUE(d->findChild<QPushButton*>("cmdAna")->isHidden());
        // Stands for a list that leaves another current client behind. The record has to put its
        // own code back, or the next command would work on the wrong client.
        gCodCliente = 0;
        return 0;
    });
    clic(s.laterale(GesCliC::kAppuntamenti));
    EXPECT_EQ(modali.mostrate().last(), "EleAppun");
    EXPECT_EQ(clienteElenco, 1);
    EXPECT_EQ(gCodCliente, 1);
    // The visit record on the record's client: a visit entered there shows as the last visit.
    qint32 clienteVisite = 0;
    modali.poi([&](QDialog* d) {
        clienteVisite = gCodCliente;
        Clicca(d, "cmdCli(4)");
        Clicca(d, "cmdCli(2)");
        // The visit is entered through the dialog's own buttons, in this order, while the record
        // stays open underneath.
        Clicca(d, "cmdCli(0)");
        return 0;
    });
    clic(s.laterale(GesCliC::kVisite));
    EXPECT_EQ(modali.mostrate().last(), "GesVisit");
    EXPECT_EQ(clienteVisite, 1);
    const int oggi = DataOle(Oggi());
    EXPECT_EQ(s.txt(22)->text() + "/" + s.txt(23)->text() + "/" + s.txt(24)->text(),
              GiornoData(oggi) + "/" + MeseData(oggi) + "/" + AnnoData(oggi));
    // The last visit reaches the client's row without a save of the record, as the same day number
    // that the three boxes show split into day, month and year.
    EXPECT_EQ(conta("SELECT CliUltimaVisita FROM dati.Clienti WHERE CliCodice = 1"), oggi);
    EXPECT_EQ(gNumErrore, 0);
    EXPECT_EQ(gCodCliente, 1);
}

TEST_F(GesCliCSalvaTest, ANameOfBlanksOnlyIsRefusedLikeAnEmptyOne)
{
    // Blanks typed into the name box are no name: the save must stop, not store a nameless client.
    for (const QString& nome : {QString(" "), QString("     ")}) {
        GesCliCSalva s;
        MostraEAttiva(&s);
        nuovoCliente(s);
        // setText puts the blanks in without leaving the box, so the check that stops them is the
        // one run by the save.
        s.txt(3)->setText(nome);
        risposte.poi(MbRisposta::Ok, "INDICARE LA RAGIONE SOCIALE");
        clic(s.cmdI(0));
        QCoreApplication::processEvents();
        EXPECT_EQ(risposte.rimasti(), 0) << "name of " << nome.size() << " blanks";
        EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti"), 0);
        EXPECT_EQ(QApplication::focusWidget(), s.txt(3));
    }
}

// Without a window manager the screen is activated again only at the click after an error
// box: that activation must neither show the stored client over what was typed nor change
// the caption of a client never saved.
TEST_F(GesCliCSalvaTest, AClickAfterAnErrorBoxKeepsWhatWasTypedAndTheStateCaption)
{
    GesCliCSalva s;
    MostraEAttiva(&s);
    nuovoCliente(s);
    ASSERT_EQ(s.windowTitle(), "INSERIMENTO ANAGRAFICHE");
    scrivi(s, 3, "PROVA NUOVO");
    // Queued before the digits, because the fourth digit of the year fills its box and the check
    // runs with no Tab. 31 February exists in no year, so the date fails although each part is
    // plausible alone.
    risposte.poi(MbRisposta::Ok, "ANNO DI NASCITA ERRATO");
    scrivi(s, 14, "31");
    scrivi(s, 15, "02");
    scrivi(s, 16, "2024");
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(14)) << "the year's check sends the focus to the day";
    // The click that gives the window the focus back, as the X server reports it.
    QEvent attiva(QEvent::WindowActivate);
    // sendEvent delivers at once and does not take the event over, so the same object on the stack
    // can be sent again after the click. The two activations cover the moments before and after
    // the focus changes.
    QCoreApplication::sendEvent(&s, &attiva);
    clic(s.txt(5));
    QCoreApplication::sendEvent(&s, &attiva);
    QTest::keyClicks(s.txt(5), "VIA NUOVA 1");
    QCoreApplication::processEvents();
    EXPECT_EQ(s.windowTitle(), "INSERIMENTO ANAGRAFICHE");
    EXPECT_EQ(s.stato(), GesCliC::Stato::Nuovo);
    EXPECT_TRUE(s.cmdI(4)->isHidden()) << "no print of a client never saved";
    // The name was typed but never saved. If the activation reloaded the record, this box would be
    // the first to lose its text.
    EXPECT_EQ(s.txt(3)->text(), "PROVA NUOVO");
    EXPECT_EQ(s.txt(5)->text(), "VIA NUOVA 1");
    EXPECT_EQ(s.txt(14)->text(), "31");
}

// After a save or a deletion the screen is empty again: its caption and save button are
// those of an empty screen, not of the client that has gone.
TEST_F(GesCliCSalvaTest, CaptionAndSaveButtonFollowTheStateAfterASaveAndADeletion)
{
    GesCliCSalva s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "GESTIONE ANAGRAFICHE");
    nuovoCliente(s);
    scrivi(s, 3, "PROVA NUOVO");
    EXPECT_EQ(s.cmdI(0)->text(), "&INSERISCI");
    // A command pressed, then the screen empty in the state given.
    auto dopo = [&](int comando, GesCliC::Stato stato) {
        // Works for both commands because an empty screen looks the same after either: only the
        // state given by the caller differs.
        clic(s.cmdI(comando));
        QCoreApplication::processEvents();
        EXPECT_EQ(s.stato(), stato);
        EXPECT_EQ(s.windowTitle(), "GESTIONE ANAGRAFICHE");
        EXPECT_EQ(s.cmdI(0)->text(), "&CONFERMA");
    };
    dopo(0, GesCliC::Stato::Inattivo);
    ASSERT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti WHERE CliRagsoc = 'PROVA NUOVO'"), 1);

    // The client saved, typed again in the code box, then deleted.
    s.txt(0)->setFocus(Qt::TabFocusReason);
    s.txt(0)->selectAll();
    QTest::keyClicks(s.txt(0), "1");
    QTest::keyClick(s.txt(0), Qt::Key_Tab);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(s.windowTitle(), "VARIAZIONE ANAGRAFICHE");
    // One question is enough here, since client 1 has no mandates to be listed for confirmation.
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL CLIENTE 1");
    // A deletion ends in Eliminato, not Inattivo, though caption and button are the same. The
    // screen stays open because it was not opened with a client.
    dopo(2, GesCliC::Stato::Eliminato);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM dati.Clienti"), 0);
}

// A fiscal code is read whole, and no box moves when the side buttons and the commands of a
// state come and go.
TEST_F(GesCliCSalvaTest, TheFiscalCodeShowsWholeAndNoBoxMovesBetweenStates)
{
    GesCliCSalva s;
    MostraEAttiva(&s);
    QList<QRect> vuota;
    // Boxes 0 to 33 are measured before the state changes. The month boxes, from 34 on, are
    // outside this check.
    for (int n = 0; n < 34; ++n) vuota << s.txt(n)->geometry();
    nuovoCliente(s);
    ASSERT_EQ(s.stato(), GesCliC::Stato::Nuovo);
    for (int n = 0; n < 34; ++n) EXPECT_EQ(s.txt(n)->geometry(), vuota.at(n)) << "box " << n;
    // With the cursor after the last character the first one is still in sight: no scrolling.
    QLineEdit* cf = s.txt(1);
    // Sixteen characters, mostly W and M, which are wide in proportional fonts, so a box that
    // shows this text whole has room for ordinary codes.
    cf->setText(QStringLiteral("WMMWMM80W01W501W"));
    cf->setCursorPosition(16);
    // QLineEdit works out its horizontal scroll when it paints, so without a repaint the question
    // below could be answered with the old position.
    cf->repaint();
    // A point just inside the left edge belongs to character 0 only if the text has not scrolled.
    // A box too narrow would give a higher position.
    EXPECT_EQ(cf->cursorPositionAt(QPoint(cf->contentsRect().left() + 4, cf->height() / 2)), 0);
}

// The card printed for a client reached through the search, the search left without a choice:
// the client on the screen is still the current one, so its own fiscal code is no duplicate
// at the save that follows.
TEST_F(GesCliCSalvaTest, LeavingTheSearchAfterAPrintKeepsTheClientOfTheScreenCurrent)
{
    cliente(1, "ROSSI MARIO");
    esegui("UPDATE dati.Clienti SET CliCodiceFiscale = 'RSSMRA80A01H501U' WHERE CliCodice = 1");
    GesCliCSalva s;
    MostraEAttiva(&s);
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        gCodCliente = 1;
        LeggiCliente(1);
        return 0;
    });
    // A double click on the code box opens the search. The handler queued above does what a choice
    // there does: it sets the current code and reads the client.
    QTest::mouseDClick(s.txt(0), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(s.stato(), GesCliC::Stato::Modifica);
    ASSERT_EQ(s.txt(1)->text(), "RSSMRA80A01H501U");
    ASSERT_TRUE(s.cmdI(4)->isVisible());
    // The print (whatever it says here), then the search again, left without a client.
    risposte.rispondiDefault(true);
    modali.poi([](QDialog*) { return 0; });
    // The print is followed by the search opening again by itself. Its handler returns 0 and
    // touches nothing, which is a search left without a choice.
    clic(s.cmdI(4));
    QCoreApplication::processEvents();
    EXPECT_EQ(modali.mostrate(), (QStringList{"ChkCliC", "ChkCliC"}));
    // The duplicate check skips the current client's own row. If the code were lost here, the save
    // would find RSSMRA80A01H501U on client 1 and refuse it as belonging to someone else.
    EXPECT_EQ(gCodCliente, 1);
    // Messages shown during the print are forgotten, so the count below belongs to the save alone.
    risposte.azzera();
    risposte.rispondiDefault(false);
    scrivi(s, 5, "VIA NUOVA 2");
    // Queued so that a search opened once more after the save is closed again without a choice.
    modali.poi([](QDialog*) { return 0; });
    clic(s.cmdI(0));
    QCoreApplication::processEvents();
    // The text of an unexpected message is added to the failure, and the count is tested first
    // because with no message there is no last one to read.
    EXPECT_EQ(risposte.quanti(), 0) << (risposte.quanti() ? risposte.ultimo().testo.toStdString() : std::string());
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliIndirizzo FROM dati.Clienti WHERE CliCodice = 1").toString(), "VIA NUOVA 2");
}
