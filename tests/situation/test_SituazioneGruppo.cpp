// The clients related to the situation's client: the member lines, the group's working copy
// (period, opening rows, each movement once, the same result twice) and the screen's entries:
// the member list with "&GRUPPO", a member picked, a member that no longer exists, the pairing
// list and the joint holders' panel.
#include "situation/FixtureSituazione.h"

#include "app/Periodo.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/ui/EleCli.h"
#include "platform/ui/FlexGrid.h"
#include "situation/SituazioneGruppo.h"
#include "situation/ValutazioneSituazione.h"
#include "situation/ui/GrigliaSituazioneVista.h"
#include "situation/ui/MemoriaSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Each row becomes one text and the rows are sorted, so two snapshots compare equal whatever order
// SQLite returns them in. Duplicates are kept, so a row inserted twice still makes the lists
// differ.
QStringList tabellaOrdinata(const QString& sql)
{
    QStringList r;
    QSqlQuery q = gDbLavoro.Query(sql);
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i) campi << q.value(i).toString();
        r << campi.join('|');
    }
    r.sort();
    return r;
}

// Group 5: clients 20 (first movement 2023), 21 (2022) and 22 (no movement); 20 and 21 share the
// joint mandate MJ. Client 23 is alone, paired (pairing 7) with 20 and with the missing 99.
struct GruppoTest : SituazioneTest {
    RispostaScriptata risposte;
    // Taken when the fixture is constructed, that is before SetUp overwrites the global, so
    // TearDown can put back the value found.
    int periodoPrima = gPeriodo;
    void SetUp() override
    {
        SituazioneTest::SetUp();
        ImpostaOggi(QDate(2025, 3, 15));
        // The group number is the text in CliRagsocEstesa, the pairing number is CliAbbinamento.
        // The name of 21 exceeds 30 characters and the address of 22 exceeds 22, so the line
        // layout has something to cut; 21 also has a NULL town and an empty address.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliAbbinamento, CliLocalita,"
               " CliIndirizzo) VALUES (20, 'ROSSI MARIO', '5', 0, 'MILANO', 'VIA ROMA 1'),"
               " (21, 'BIANCHI LUCIA CON UN NOME MOLTO LUNGO DAVVERO', '5', 0, NULL, ''),"
               " (22, 'VERDI', '5', 0, 'TORINO', 'CORSO FRANCIA 100 SCALA B INTERNO 4'),"
               " (23, 'NERI', '', 7, 'PISA', 'VIA SOLE')");
        esegui("INSERT INTO dati.Squadre (Squadra, Cliente) VALUES (5, 20), (5, 21), (5, 22)");
        // The insertion order 23, 99, 20 matters: the tests expect the members back in this order,
        // and pick 99 as the second line of the list. 99 has no row in dati.Clienti.
        esegui("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (7, 23), (7, 99), (7, 20)");
        mandato("M20", "PA", 20);
        mandato("M21", "PA", 21);
        // One mandate entered under two clients. Its single movement below is reached through both
        // 20 and 21, which is how a group extraction could count it twice.
        mandato("MJ", "PA", 20);
        mandato("MJ", "PA", 21);
        reale("M20", dt(2023, 5, 1), "VER", 1000, 100);
        reale("M21", dt(2022, 3, 1), "VER", 500, 50);
        reale("M21", dt(2024, 6, 1), "VER", 200, 20);
        reale("MJ", dt(2023, 9, 1), "VER", 300, 30);
        prezzo("PA", dt(2022, 1, 1), 10);
        prezzo("PA", dt(2025, 1, 31), 12);
        // Zero stands for no period option here; the test that needs one sets 4 after this SetUp
        // has run.
        gPeriodo = 0;
        s.tabella = "MovCliente";
        s.testoValutazione = {"31", "01", "2025"};
        s.dataValutazioneProposta = dt(2025, 1, 31);
    }
    void TearDown() override
    {
        gPeriodo = periodoPrima;
        ImpostaOggi(QDate());
        SituazioneTest::TearDown();
    }
    // The condition is pasted into the SQL as it stands, so "1 = 1" counts the whole working copy.
    int conta(const QString& where) const
    {
        return gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliente WHERE " + where).toInt();
    }
};

} // namespace

TEST_F(GruppoTest, MemberLinesAreLaidOutSixThirtyTwentyTwoTwentyTwo)
{
    struct Caso {
        qint32 codice;
        QString atteso;
    };
    // Each field is padded or cut to its width. "BIANCHI LUCIA CON UN NOME MOLT" is exactly 30
    // characters and "CORSO FRANCIA 100 SCAL" exactly 22. A code without a client still gives a
    // full line, with a notice in place of the name.
    const QList<Caso> casi{
        {20, "    20 " + QString("ROSSI MARIO").leftJustified(30) + " " + QString("MILANO").leftJustified(22) + " " +
                 QString("VIA ROMA 1").leftJustified(22)},
        {21, "    21 BIANCHI LUCIA CON UN NOME MOLT " + QString(22, ' ') + " " + QString(22, ' ')},
        {22, "    22 " + QString("VERDI").leftJustified(30) + " " + QString("TORINO").leftJustified(22) +
                 " CORSO FRANCIA 100 SCAL"},
        {99, "    99 " + QString("*** CODICE INESISTENTE ***").leftJustified(30) + " " + QString(22, ' ') + " " +
                 QString(22, ' ')},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        const QString riga = RigaMembroGruppo(c.codice);
        EXPECT_EQ(riga, c.atteso);
        // The fixed length is 83: four fields of 6, 30, 22 and 22 characters with three single
        // blanks between them.
        EXPECT_EQ(riga.size(), 6 + 1 + 30 + 1 + 22 + 1 + 22);
        // The code has to be readable back from the line itself, also for 99, because the line is
        // what a list shows and what the user picks.
        EXPECT_EQ(CodiceDaRigaEleCli(riga), c.codice);
    }
    EXPECT_EQ(MembriClienti(RelazioneClienti::Gruppo, 5), (QVector<qint32>{20, 21, 22}));
    // The pairing keeps the missing client 99 in its place instead of dropping it; whoever picks
    // it is told later.
    EXPECT_EQ(MembriClienti(RelazioneClienti::Abbinamento, 7), (QVector<qint32>{23, 99, 20}));
    EXPECT_TRUE(MembriClienti(RelazioneClienti::Gruppo, 6).isEmpty());
}

TEST_F(GruppoTest, WithoutAPeriodOptionTheGroupStartsAtTheEarliestFirstMovementWithoutOpeningRows)
{
    // This typed start must lose: with gPeriodo at 0 the first movements are 1 May 2023 for client
    // 20 and 1 March 2022 for 21, so the earlier one replaces it in the date and in the three text
    // boxes.
    s.testoInizio = {"01", "01", "2024"};
    ASSERT_TRUE(EstraiMovimentiGruppo(s, {20, 21, 22}, dt(2025, 3, 15)));
    EXPECT_EQ(s.dataInizio, dt(2022, 3, 1));
    EXPECT_EQ(s.testoInizio, (std::array<QString, 3>{"01", "03", "2022"}));
    EXPECT_EQ(s.primoMovimentoCliente, dt(2022, 3, 1));
    EXPECT_EQ(conta("MovTipo = 'S'"), 0);
    // Every member's movements, the joint mandate's once.
    EXPECT_EQ(conta("1 = 1"), 4);
    // The four rows are one of M20, two of M21 and one of MJ. Without the check for mandates
    // already copied, MJ would come in again with client 21 and make five.
    EXPECT_EQ(conta("MovMandato = 'MJ'"), 1);
    // The extraction goes through the members one by one and leaves the last of them as the
    // current client, even though 22 has no movement. Code that runs afterwards cannot take
    // gCodCliente for the client that was on screen.
    EXPECT_EQ(gCodCliente, 22);
    EXPECT_EQ(s.cliente, 22);
    EXPECT_EQ(gDataDa, dt(2022, 3, 1));

    // Valued twice: the same rows each time.
    CalcolaSituazione(s);
    const QStringList prima = tabellaOrdinata("SELECT * FROM main.MovimentiFinti");
    const QStringList copia = tabellaOrdinata("SELECT MovMandato, MovData, MovImporto FROM main.MovCliente");
    // Guards the comparison below: two empty snapshots would be equal and prove nothing.
    ASSERT_FALSE(prima.isEmpty());
    // The second run starts from the state the first one left, including its rewritten start date.
    // Rows added to the old ones instead of replacing them would show up as duplicates in the
    // sorted lists.
    ASSERT_TRUE(EstraiMovimentiGruppo(s, {20, 21, 22}, dt(2025, 3, 15)));
    CalcolaSituazione(s);
    EXPECT_EQ(tabellaOrdinata("SELECT * FROM main.MovimentiFinti"), prima);
    EXPECT_EQ(tabellaOrdinata("SELECT MovMandato, MovData, MovImporto FROM main.MovCliente"), copia);
}

TEST_F(GruppoTest, WithAPeriodOptionEachMemberWithEarlierMovementsGetsItsOpeningRows)
{
    // With a period option the typed start of 1 January 2024 is kept. What precedes it is
    // condensed into rows of type 'S', while primoMovimentoCliente still reports the real first
    // movement of 2022.
    gPeriodo = 4;
    s.testoInizio = {"01", "01", "2024"};
    ASSERT_TRUE(EstraiMovimentiGruppo(s, {20, 21, 22}, dt(2025, 3, 15)));
    EXPECT_EQ(s.dataInizio, dt(2024, 1, 1));
    EXPECT_EQ(s.primoMovimentoCliente, dt(2022, 3, 1));
    // M20, M21 and the joint mandate once: three opening rows, and the one movement of 2024.
    EXPECT_EQ(conta("MovTipo = 'S'"), 3);
    EXPECT_EQ(conta("MovTipo = 'S' AND MovMandato = 'MJ'"), 1);
    // COALESCE is needed because a NULL type compared with 'S' gives NULL, and the row would drop
    // out of the count. The row left is M21's of 1 June 2024.
    EXPECT_EQ(conta("COALESCE(MovTipo, '') <> 'S'"), 1);
}

TEST_F(GruppoTest, AGroupWithoutMembersValuesAnEmptyTable)
{
    // A leftover row from an earlier valuation: the working copy must be emptied even when there
    // is no member to fill it.
    lavoro("VECCHIO", dt(2020, 1, 1), "VER", 1, 1);
    s.testoInizio = {"01", "01", "2024"};
    ASSERT_TRUE(EstraiMovimentiGruppo(s, {}, dt(2025, 3, 15)));
    EXPECT_EQ(conta("1 = 1"), 0);
    EXPECT_EQ(s.dataInizio, dt(2025, 3, 15));  // today when no member has a movement
}

// ---- The screen ----------------------------------------------------------------------------

struct GruppoSchermataTest : GruppoTest {
    // Held by pointer so that a test can close the screen and open it again on another client.
    std::unique_ptr<SitCliente> sc;
    int funzionePrima = gCodFunzione, periodoDefaultPrima = gPeriodoDefault;
    void SetUp() override
    {
        GruppoTest::SetUp();
        esegui("INSERT INTO dati.TabCategorie (Codice, Totale) VALUES ('AZI', '1')");
        gCodFunzione = 0;
        gDataDa = gDataA = 0;
        gPeriodoDefault = 0;
    }
    void TearDown() override
    {
        // The screen goes first, while the globals and the database it uses are still in place;
        // the base fixture is taken down last.
        sc.reset();
        gCodFunzione = funzionePrima;
        gPeriodoDefault = periodoDefaultPrima;
        gDataDa = gDataA = 0;
        GruppoTest::TearDown();
    }
    void apri(qint32 cliente)
    {
        // The client is loaded before the screen is built, so the screen opens already on it.
        // Tests that want an empty screen set gCodCliente to 0 and type the code instead.
        LeggiCliente(cliente);
        sc = std::make_unique<SitCliente>();
        MostraEAttiva(sc.get(), 3);
    }
    // Counts the rows below the heading whose second column begins with "M". This works because
    // the mandates of this fixture are named M20, M21 and MJ; a mandate with another initial would
    // be missed.
    int mandatiInGriglia() const
    {
        FlexGrid* g = sc->griglia()->grid1();
        int n = 0;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1).trimmed().startsWith('M')) ++n;
        return n;
    }
    // A QLabel has no click() of its own, so a real mouse press and release is sent to its centre.
    void clicca(QLabel* l)
    {
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
    }
};

TEST_F(GruppoSchermataTest, TheGroupListOffersItsMembersAndGruppoValuesTheWholeGroup)
{
    apri(20);
    EXPECT_EQ(sc->lbTeam()->text(), "5");
    EXPECT_EQ(mandatiInGriglia(), 2);  // M20 and MJ
    ModaleScriptata modali;
    QStringList righe;
    QString titolo;
    // The handlers are queued before the click because the dialogs are modal and the click does
    // not return until they close. They are used in order: first the member list, then the joint
    // holdings notice.
    modali.poi([&](QDialog* d) {
        auto* l = qobject_cast<EleCli*>(d);
        EXPECT_NE(l, nullptr);
        // EXPECT_NE does not stop the handler, and an ASSERT cannot be used in a lambda that
        // returns a value, so the null pointer is left by hand.
        if (!l) return 0;
        titolo = l->windowTitle();
        for (int i = 0; i < l->Lista1()->count(); ++i) righe << l->Lista1()->item(i)->text();
        auto* gruppo = l->findChild<QPushButton*>("Cmde(2)");
        EXPECT_NE(gruppo, nullptr);
        if (gruppo) {
            EXPECT_EQ(gruppo->text(), "&GRUPPO");
            gruppo->click();
        }
        return 0;
    });
    // The joint mandate shown: the notice of joint holdings.
    modali.poi([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "EspMarry");
        return 0;
    });
    clicca(sc->lbTeam());
    EXPECT_EQ(titolo, "ELENCO CLIENTI COMPONENTI IL GRUPPO N. 5");
    EXPECT_EQ(righe, QStringList({RigaMembroGruppo(20), RigaMembroGruppo(21), RigaMembroGruppo(22)}));
    // A group has no code of its own: the code box is emptied and the name box carries the group
    // in bold red.
    EXPECT_EQ(sc->txt(1)->text(), "");
    EXPECT_EQ(sc->txt(2)->text(), "GRUPPO 5");
    EXPECT_EQ(sc->txt(2)->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(sc->txt(2)->font().bold());
    EXPECT_EQ(mandatiInGriglia(), 3);  // M20, M21 and MJ once
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovimentiFinti WHERE FinMandato = 'MJ'").toInt(), 1);
}

// A client code typed (which skips the next check) and then the group asked for: the first
// press of "&GRUPPO" values the group.
TEST_F(GruppoSchermataTest, GruppoAfterATypedClientCodeValuesTheGroup)
{
    gCodCliente = 0;
    sc = std::make_unique<SitCliente>();
    MostraEAttiva(sc.get(), 3);
    sc->txt(1)->setFocus();
    // The focus change must be fully handled before typing, otherwise the text could arrive before
    // the box is ready to check it.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    Scrivi(sc->txt(1), "20");
    Lascia(sc->txt(1), 4);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    ASSERT_EQ(sc->lbTeam()->text(), "5");
    // The precondition of this test: the typed code has left the skip flag raised. The group
    // button must value the group in spite of it, not merely use the flag up.
    ASSERT_TRUE(sc->stato().saltaElaborazione);
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        auto* gruppo = d->findChild<QPushButton*>("Cmde(2)");
        EXPECT_NE(gruppo, nullptr);
        if (gruppo) gruppo->click();
        return 0;
    });
    modali.poi([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "EspMarry");
        return 0;
    });
    clicca(sc->lbTeam());
    EXPECT_EQ(sc->txt(2)->text(), "GRUPPO 5");
    EXPECT_EQ(mandatiInGriglia(), 3);  // M20, M21 and MJ once
}

TEST_F(GruppoSchermataTest, AMemberConfirmedBecomesTheClientAndAVanishedOneLeavesTheSituation)
{
    apri(20);
    ModaleScriptata modali;
    // Exit: nothing changes.
    modali.poi([](QDialog* d) {
        d->findChild<QPushButton*>("Cmde(1)")->click();
        return 0;
    });
    sc->voce("Msc_team")->trigger();
    EXPECT_EQ(sc->txt(1)->text(), "20");
    EXPECT_EQ(gCodCliente, 20);

    // The second member: its own situation.
    modali.poi([](QDialog* d) {
        auto* l = qobject_cast<EleCli*>(d);
        // Row 1 is client 21. The row is made both current and selected, as a user's click would
        // do.
        l->Lista1()->setCurrentRow(1);
        l->Lista1()->currentItem()->setSelected(true);
        l->findChild<QPushButton*>("Cmde(0)")->click();
        return 1;
    });
    sc->voce("Msc_team")->trigger();
    EXPECT_EQ(sc->txt(1)->text(), "21");
    EXPECT_TRUE(sc->txt(2)->text().startsWith("BIANCHI LUCIA")) << sc->txt(2)->text().toStdString();
    EXPECT_EQ(sc->txt(2)->text(), QString(gCliente.CliRagsoc).trimmed());
    EXPECT_EQ(mandatiInGriglia(), 2);  // M21 and MJ
    // Client 21 opens at its own first movement, 1 March 2022, not at the 2023 date of client 20
    // shown before.
    EXPECT_EQ(sc->txt(3)->text() + "/" + sc->txt(4)->text() + "/" + sc->txt(5)->text(), "01/03/2022");

    // The pairing list of client 23 has no "&GRUPPO"; its missing member is told and the
    // situation stays on 23.
    sc.reset();
    apri(23);
    EXPECT_EQ(sc->lbAbbin()->text(), "7");
    // Taken before the failed pick and compared after it, to show that the valued rows are left
    // alone.
    const QStringList finti = tabellaOrdinata("SELECT * FROM main.MovimentiFinti");
    bool senzaGruppo = false;
    modali.poi([&](QDialog* d) {
        auto* l = qobject_cast<EleCli*>(d);
        senzaGruppo = l->findChild<QPushButton*>("Cmde(2)") == nullptr;
        EXPECT_EQ(l->windowTitle(), "ELENCO CLIENTI ABBINATI PER LE VISITE: N. 7");
        // Row 1 is the missing 99, since the list follows the order 23, 99, 20.
        l->Lista1()->setCurrentRow(1);
        l->Lista1()->currentItem()->setSelected(true);
        l->findChild<QPushButton*>("Cmde(0)")->click();
        return 1;
    });
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    clicca(sc->lbAbbin());
    EXPECT_TRUE(senzaGruppo);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(1));
    EXPECT_EQ(gCodCliente, 23);
    // The loaded record is checked as well as the code: a failed read must not leave an empty or
    // foreign record behind the old number.
    EXPECT_EQ(QString(gCliente.CliRagsoc).trimmed(), "NERI");
    EXPECT_EQ(sc->txt(1)->text(), "23");
    EXPECT_EQ(tabellaOrdinata("SELECT * FROM main.MovimentiFinti"), finti);
}

TEST_F(GruppoSchermataTest, AGroupNumberWithoutMembersShowsNoListAndNoMandate)
{
    // The number on the label comes from the client's record, the members from dati.Squadre. Group
    // 8 exists only in the record, so the label shows it and the list stays empty.
    esegui("UPDATE dati.Clienti SET CliRagsocEstesa = '8' WHERE CliCodice = 20");
    apri(20);
    EXPECT_EQ(sc->lbTeam()->text(), "8");
    ModaleScriptata modali;
    clicca(sc->lbTeam());
    // No handler was queued: the click must return without any dialog having been shown.
    EXPECT_TRUE(modali.mostrate().isEmpty());
    // Valued as a group with no member: an empty table, no mandate.
    sc->CalcolaSituazioneGruppo();
    // The screen was opened on client 20, which has movements, so a count of zero means that
    // valuing the empty group really cleared the tables.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovCliente").toInt(), 0);
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.MovimentiFinti").toInt(), 0);
    EXPECT_FALSE(sc->postoGriglia()->isVisible());

}

TEST_F(GruppoSchermataTest, AClientWithoutMovementsStoresNothingOfTheGridBefore)
{
    gCodCliente = 0;
    sc = std::make_unique<SitCliente>();
    MostraEAttiva(sc.get(), 3);
    const auto immetti = [&](const char* codice) {
        sc->txt(1)->setFocus();
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        Scrivi(sc->txt(1), codice);
        Lascia(sc->txt(1), 4);
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    };
    immetti("20");
    // Without these two rows in the grid the rest would prove nothing, as there would be no old
    // content to store by mistake.
    ASSERT_EQ(mandatiInGriglia(), 2);
    immetti("22");
    ASSERT_EQ(sc->txt(2)->text(), "VERDI");
    EXPECT_FALSE(sc->postoGriglia()->isVisible());
    // The grid widget still holds client 20's rows: none of them is stored under 22.
    const QString lavoroPrima = gDirLavoro;
    // Stores go to the test's own folder, which must exist: the file count below then speaks of
    // the refusal and not of a failed write.
    gDirLavoro = dati.dirLavoro();
    QDir().mkpath(gDirLavoro);
    sc->voce("Msc_Memo")->trigger();
    ASSERT_TRUE(sc->pctMemo()->isVisible());
    risposte.poi(MbRisposta::Ok, "NESSUN MANDATO DA MEMORIZZARE");
    Clicca(sc->pctMemo()->conferma());
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(QDir(gDirLavoro).entryList(QDir::Files).isEmpty());
    gDirLavoro = lavoroPrima;
}

TEST_F(GruppoSchermataTest, AJointHolderLineWithoutACodeKeepsThePanelOpen)
{
    apri(20);
    ASSERT_TRUE(sc->cmdSquad()->isVisible());
    Clicca(sc->cmdSquad());
    ASSERT_TRUE(sc->pctSquad()->isVisible());
    // The panel is not a dialog; the screen behind it is blocked by disabling its base widget,
    // which must be enabled again on every way out.
    EXPECT_FALSE(sc->findChild<QWidget*>("pctBase")->isEnabled());
    QListWidget* lista = sc->listSquad();
    // Both holders of the joint mandate, by name.
    ASSERT_EQ(lista->count(), 2);
    // BIANCHI comes before ROSSI, hence 21 before 20. The code sits in the first six characters of
    // the line.
    EXPECT_EQ(lista->item(0)->text().left(6).trimmed(), "21");
    EXPECT_EQ(lista->item(1)->text().left(6).trimmed(), "20");

    // The first six characters are dashes and give no client code, so a click on this line must be
    // ignored.
    lista->addItem("------ - NESSUNO");
    // Item views receive their mouse events on the viewport, so the click goes there, in the
    // viewport's coordinates.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(2)).center());
    EXPECT_TRUE(sc->pctSquad()->isVisible());
    EXPECT_EQ(gCodClienteSquadra, 0);

    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(0)).center());
    EXPECT_FALSE(sc->pctSquad()->isVisible());
    EXPECT_TRUE(sc->findChild<QWidget*>("pctBase")->isEnabled());
    EXPECT_EQ(sc->txt(1)->text(), "21");
    EXPECT_TRUE(sc->windowTitle().contains(" | Sqd.= ")) << sc->windowTitle().toStdString();
    // The picked holder's mandates that it holds itself: all of its own.
    EXPECT_EQ(mandatiInGriglia(), 2);
    // The picked holder's code is only a passing value: it is back at 0 once the screen has moved
    // to client 21.
    EXPECT_EQ(gCodClienteSquadra, 0);
}
