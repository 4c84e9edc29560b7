// The pairing screen, driven with clicks and keys: the number of an unpaired client, a
// pairing made, a member moved from another pairing, members taken out (a deleted client
// among them), and a pairing cut short that leaves both tables as they were.
#include "agenda/ui/Abbinamenti.h"
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Four clients are seeded: ALFA and BETA unpaired, GAMMA and DELTA together under number 4. The
// tests act through the screen's own widgets, found by object name, and then read the tables back,
// so a list that looks right over wrong rows still fails.
struct AbbinamentiTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        struct C {
            int codice;
            const char* nome;
            const char* localita;
            int abb;
        };
        for (const C& c : {C{1, "ALFA", "ROMA", 0}, C{2, "BETA", "MILANO", 0}, C{3, "GAMMA", "ANCONA", 4},
                           C{4, "DELTA", "BARI", 4}})
            esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliLocalita, CliIndirizzo, CliVisite, CliOraVisita,"
                   " CliAbbinamento) VALUES (?, ?, ?, 'VIA ROMA 1', '            ', '', ?)",
                   {c.codice, c.nome, c.localita, c.abb});
        // A pairing is held twice, as rows here and as CliAbbinamento in the client row. Both must
        // be seeded with the same number, or the tests would start from tables that already
        // disagree.
        esegui("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (4, 3), (4, 4)");
        // The screen takes its client from these globals. The months and hour given here differ
        // from the blanks stored for client 1, so a snapshot shows which of the two a pairing
        // copies.
        gCodCliente = 1;
        gCliente.CliRagsoc = QStringLiteral("ALFA");
        gCliente.CliVisite = QStringLiteral("S    S      ");
        gCliente.CliOraVisita = QStringLiteral("09:30");
        gCliente.CliAbbinamento = 0;
    }
    // The code is a global that outlives the fixture, so it is put back to 0 for the next test.
    void TearDown() override { gCodCliente = 0; }
    // ASSERT_TRUE needs a function returning void, and its failure leaves only this helper: the
    // calling test goes on.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbOperativo.Execute(sql, v).ok) << sql.toStdString();
    }
    // Both tables as one string, so a single comparison shows that nothing moved. Client 3 in
    // pairing 4 reads "3=4" before the bar and "3=4/months/hour" after it. With AbbVisite empty
    // group_concat gives NULL, and the string starts directly with " | ".
    static QString stato()
    {
        return gDbOperativo
                   .Valore("SELECT group_concat(r, ';') FROM (SELECT AbbCliente || '=' || Abbinamento AS r FROM"
                           " dati.AbbVisite ORDER BY AbbCliente)")
                   .toString() +
               " | " +
               gDbOperativo
                   .Valore("SELECT group_concat(r, ';') FROM (SELECT CliCodice || '=' || CliAbbinamento || '/' ||"
                           " CliVisite || '/' || CliOraVisita AS r FROM dati.Clienti ORDER BY CliCodice)")
                   .toString();
    }
    static QComboBox* combo(QWidget* s) { return s->findChild<QComboBox*>("Combo1"); }
    static QListWidget* lista(QWidget* s) { return s->findChild<QListWidget*>("List1"); }
    static QPushButton* bottone(QWidget* s) { return s->findChild<QPushButton*>("CmdI(1)"); }
    // Chooses the client in the combo with the keys and presses the button.
    static void abbina(QWidget* s, qint32 codice)
    {
        QComboBox* c = combo(s);
        // Focus comes first because the one button changes its caption with it: "&ABBINA" here,
        // "&DISABBINA" once the list has the focus. The events must run before the caption is
        // read.
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const int posto = c->findData(codice);
        ASSERT_GE(posto, 0);
        // With nothing chosen the index is -1, so one Down enters the list; the loops then step up
        // or down to the wanted place, wherever an earlier pairing left the combo.
        if (c->currentIndex() < 0) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() < posto) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > posto) QTest::keyClick(c, Qt::Key_Up);
        // The same button also removes members, so the caption is checked before the click to be
        // sure which action runs.
        ASSERT_EQ(bottone(s)->text(), "&ABBINA");
        QTest::mouseClick(bottone(s), Qt::LeftButton);
        QApplication::processEvents();
    }
    static void disabbina(QWidget* s, int riga)
    {
        QListWidget* l = lista(s);
        l->setFocus(Qt::TabFocusReason);
        l->setCurrentRow(riga);
        QApplication::processEvents();
        ASSERT_EQ(bottone(s)->text(), "&DISABBINA");
        QTest::mouseClick(bottone(s), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Codes are read from the item data, not from the text, and in list order, so the comparisons
    // check the sorting as well.
    static QList<qint32> membri(QWidget* s)
    {
        QList<qint32> r;
        for (int i = 0; i < lista(s)->count(); ++i) r << lista(s)->item(i)->data(Qt::UserRole).toInt();
        return r;
    }
};

} // namespace

TEST_F(AbbinamentiTest, UnClienteNonAbbinatoEPoiAbbinatoConUnAltro)
{
    // Taken before the screen is built, so that the later comparison covers whatever its opening
    // might write.
    const QString prima = stato();
    Abbinamenti s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.findChild<QLabel*>("LbTitolo(0)")->text(), "1");
    EXPECT_EQ(s.findChild<QLabel*>("LbTitolo(1)")->text(), "ALFA");
    EXPECT_EQ(s.findChild<QLabel*>("LbTitolo(2)")->text(), "5") << "the highest number plus 1";
    EXPECT_EQ(lista(&s)->count(), 0);
    // With no members the focus starts on the combo; the next test finds it on the list, where
    // members exist.
    EXPECT_EQ(QApplication::focusWidget(), combo(&s));
    EXPECT_EQ(stato(), prima) << "nothing written at the opening";
    // By place, address and name; the code kept with the item.
    ASSERT_EQ(combo(&s)->count(), 4);
    // GAMMA comes first because ANCONA sorts before BARI, MILANO and ROMA.
    EXPECT_EQ(combo(&s)->itemData(0).toInt(), 3);
    EXPECT_EQ(combo(&s)->itemText(0), QString("GAMMA").leftJustified(22) + " " + QString("VIA ROMA 1").leftJustified(23) +
                                          " " + QString("ANCONA").leftJustified(20) + "      3");

    abbina(&s, 2);
    // Client 2 receives the months and hour held in gCliente, while client 1's own row gains just
    // the number 5 and keeps its stored blanks.
    EXPECT_EQ(stato().toStdString(), "1=5;2=5;3=4;4=4 | 1=5/            /;2=5/S    S       /09:30;3=4/            /;4=4/            /");
    EXPECT_EQ(gCliente.CliAbbinamento, 5);
    // MILANO before ROMA puts the new member above the screen's own client.
    EXPECT_EQ(membri(&s), (QList<qint32>{2, 1}));
    EXPECT_EQ(lista(&s)->currentRow(), 0);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(AbbinamentiTest, UnMembroDiUnAltroAbbinamentoODiQuestoChiedePrima)
{
    gCodCliente = 4;
    gCliente.CliRagsoc = QStringLiteral("DELTA");
    Abbinamenti s;
    MostraEAttiva(&s);
    // SetUp left gCliente.CliAbbinamento at 0, so the 4 has to come from the stored pairing and
    // not from the global.
    EXPECT_EQ(s.numero(), 4);
    EXPECT_EQ(membri(&s), (QList<qint32>{3, 4}));
    EXPECT_EQ(QApplication::focusWidget(), lista(&s));

    // A member of this pairing: asked with this number.
    risposte.poi(MbRisposta::No, "CLIENTE GIA' ABBINATO (4)\nCONFERMI IL NUOVO ABBINAMENTO?");
    abbina(&s, 3);
    const QString prima = stato();
    EXPECT_EQ(risposte.rimasti(), 0);

    // Another pairing's member: No leaves both tables, Yes moves it here.
    esegui("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (9, 2)");
    esegui("UPDATE dati.Clienti SET CliAbbinamento = 9 WHERE CliCodice = 2");
    const QString conNove = stato();
    risposte.poi(MbRisposta::No, "CLIENTE GIA' ABBINATO (9)");
    abbina(&s, 2);
    EXPECT_EQ(stato(), conNove);
    risposte.poi(MbRisposta::Yes, "CLIENTE GIA' ABBINATO (9)");
    abbina(&s, 2);
    EXPECT_EQ(membri(&s), (QList<qint32>{3, 4, 2}));
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliAbbinamento FROM dati.Clienti WHERE CliCodice = 2").toInt(), 4);
    EXPECT_EQ(risposte.rimasti(), 0);
    // The first snapshot predates the row under number 9, and client 2 now stands under 4 in both
    // tables.
    EXPECT_NE(prima, stato());
}

TEST_F(AbbinamentiTest, MembriTolti_ClienteCancellato_EIlClienteStesso)
{
    esegui("INSERT INTO dati.AbbVisite (Abbinamento, AbbCliente) VALUES (4, 88)");  // client 88 was deleted
    gCodCliente = 3;
    gCliente.CliRagsoc = QStringLiteral("GAMMA");
    gCliente.CliAbbinamento = 4;
    Abbinamenti s;
    MostraEAttiva(&s);
    ASSERT_EQ(membri(&s), (QList<qint32>{3, 4, 88}));
    EXPECT_EQ(lista(&s)->item(2)->text().left(22), "*** CODICE INESISTENTE");
    // The member line puts the place before the address, so the code starts at 22+1+20+1+23+1 = 68
    // and is right-aligned in six characters.
    EXPECT_EQ(lista(&s)->item(2)->text().mid(68, 6), "    88");

    risposte.poi(MbRisposta::No, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 88?");
    disabbina(&s, 2);
    EXPECT_EQ(membri(&s).size(), 3);
    risposte.poi(MbRisposta::Yes, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 88?");
    disabbina(&s, 2);
    // The last other member, by Delete.
    risposte.poi(MbRisposta::Yes, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 4?");
    lista(&s)->setFocus();
    // With 88 gone the rows are 3 and 4, so row 1 is client 4.
    lista(&s)->setCurrentRow(1);
    QTest::keyClick(lista(&s), Qt::Key_Delete);
    EXPECT_EQ(membri(&s), QList<qint32>{3});
    // Client 3 is now alone but still a member, so the global keeps its number.
    EXPECT_EQ(gCliente.CliAbbinamento, 4);
    EXPECT_EQ(gDbOperativo.Valore("SELECT CliAbbinamento FROM dati.Clienti WHERE CliCodice = 4").toInt(), 0);
    // The screen's own client, by a double click: the number stays on screen.
    risposte.poi(MbRisposta::Yes, "CONFERMI IL DISABBINAMENTO DEL CLIENTE 3?");
    QListWidget* l = lista(&s);
    // A list view receives mouse events on its viewport, and visualItemRect gives its rectangle in
    // the same coordinates.
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    QApplication::processEvents();
    EXPECT_TRUE(membri(&s).isEmpty());
    EXPECT_EQ(gCliente.CliAbbinamento, 0);
    EXPECT_EQ(s.findChild<QLabel*>("LbTitolo(2)")->text(), "4");
    EXPECT_EQ(stato(), " | 1=0/            /;2=0/            /;3=0/            /;4=0/            /");
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(AbbinamentiTest, UnAbbinamentoInterrottoLasciaLeDueTabelle)
{
    Abbinamenti s;
    MostraEAttiva(&s);
    const QString prima = stato();
    {
        // The fault is placed after the opening, whose own reads must succeed. The braces end it
        // before stato() is called, since that query reads CliCodice too.
        LetturaNegata guasto("Clienti", "CliCodice");
        risposte.poi(MbRisposta::Ok, "NESSUNA MODIFICA REGISTRATA");
        abbina(&s, 2);
    }
    EXPECT_EQ(stato(), prima);
    // The global must follow the tables: a pairing that was undone leaves it at 0.
    EXPECT_EQ(gCliente.CliAbbinamento, 0);
    EXPECT_TRUE(membri(&s).isEmpty());
    EXPECT_EQ(risposte.rimasti(), 0);
}
