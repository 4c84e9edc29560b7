// Causals: the shared-ini lists of total liquidation and periodic withdrawal kept by the saves
// and deletions of GesCaus, the filters by code and by description, the sort by heading, and
// the type and action boxes.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "clients/Causali.h"
#include "clients/TabelleCodici.h"
#include "clients/ui/GesCaus.h"
#include "platform/Profilo.h"
#include "support/DatiDiProva.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Every test starts from the same six causals and its own ini, so expected rows can be written as
// literals. The screens are locals of the test bodies and are gone before TearDown runs, while
// dati and risposte outlive both.
struct GesCausTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gStatoTabellaCodici = 0;
        // lista() and the screen must read the same ini, so the global path is pointed at this
        // test's file before any list is written or read.
        gIniComune = dati.iniComune();
        struct C {
            const char* codice;
            const char* descrizione;
            const char* tipo;
            int azione;
        };
        // The codes are picked to tell the filters apart: 001 and 002 share the prefix 00, 010 and
        // 011 share 01, four codes begin with 0, and three descriptions begin with CONTR. A row
        // that fails to insert is a fatal failure in SetUp, so the test body is then not run.
        for (const C& c : {C{"001", "VERSAMENTO", "V", 2}, C{"002", "PRELIEVO", "P", 11}, C{"010", "CONTRATTO", "T", 0},
                           C{"011", "CONTROVALORE", "X", 21}, C{"AB", "CONTRO", "S", 0}, C{"Z9", "ZETA", "R", 0}})
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) "
                                     "VALUES (?, ?, '+', 'N', ?, ?)",
                                     {c.codice, c.descrizione, c.tipo, c.azione})
                            .ok);
        gNomeTabella = "TabCausali";
        // GesCaus opens with gCodScelto in its code box, so a code left by an earlier test would
        // filter the list before the test typed anything.
        gCodScelto.clear();
        gDesScelta.clear();
    }
    void TearDown() override { ChiudiTabellaCodici(); }

    // The empty default makes a missing key and an empty list read the same. The ini is read at
    // each call, so the value is what the last save or deletion left there.
    static QString lista(int n) { return GetPrivateProfileString("PARAMETRI", QStringLiteral("Causali%1").arg(n), "", gIniComune); }
    static QLineEdit* box(QWidget* s, const char* nome) { return s->findChild<QLineEdit*>(nome); }
    static QTableWidget* griglia(QWidget* s) { return s->findChild<QTableWidget*>("TDBGrid2"); }
    static QComboBox* combo(QWidget* s, const char* nome) { return s->findChild<QComboBox*>(nome); }
    static QStringList colonna(QWidget* s, int c) { return Colonna(griglia(s), c); }
    // Picks the item of the combo with the arrow keys, as the user does.
    static void scegli(QComboBox* c, int posto)
    {
        // The arrow keys go to the combo one item at a time until currentIndex equals posto. posto
        // must be the index of an existing item: at either end the keys no longer change the index
        // and the loop would not finish.
        c->setFocus();
        while (c->currentIndex() < posto) QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > posto) QTest::keyClick(c, Qt::Key_Up);
        QApplication::processEvents();
    }
    // Opens the editing panel on the code through the search by code.
    static void apri(QWidget* s, const QString& codice, const char* bottone)
    {
        Scrivi(box(s, "CodTab"), codice);
        auto* b = s->findChild<QPushButton*>("cmdRt(1)");
        // The caption tells what the search found: GESTISCI for a code that exists, INSERISCI for
        // one that does not. A failed ASSERT leaves only this helper, and the calling test goes
        // on.
        ASSERT_EQ(b->text(), bottone);
        Clicca(s, "cmdRt(1)");
        ASSERT_TRUE(s->findChild<QWidget*>("Picture2")->isVisible());
    }
    static QVariant campo(const char* nome, const QString& codice)
    {
        // A column name cannot be a bound parameter, so nome is put into the SQL text and must be
        // a literal from the tests, while the code is bound. With no matching row the QVariant is
        // invalid, which the deletion checks rely on.
        return gDbOperativo.Valore(QStringLiteral("SELECT %1 FROM TabCausali WHERE Codice = ?").arg(nome), {codice});
    }
};
} // namespace

TEST_F(GesCausTest, ListsOfCodesMatchWholeEntriesOnly)
{
    struct Caso {
        QString lista;
        QString codice;
        bool dentro;
        QString senza;  // the list without the code
    };
    // Each entry ends with its own bar. LT2 and XLT contain LT at the start and at the end, so a
    // plain substring search would wrongly find it. Removing LT from "A|LT|B|" takes its bar too
    // and leaves "A|B|".
    const Caso casi[] = {
        {"", "LT", false, ""},
        {"LT2|", "LT", false, "LT2|"},
        {"A|LT|B|", "LT", true, "A|B|"},
        {"LT|LT2|", "LT", true, "LT2|"},
        {"XLT|", "LT", false, "XLT|"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(InListaCodici(c.lista, c.codice), c.dentro) << c.lista.toStdString();
        EXPECT_EQ(TogliDaListaCausali(c.lista, c.codice), c.senza) << c.lista.toStdString();
        // AllineaListaCausali changes the list it is given, so it works on a copy. It returns true
        // only when it had to change something: asked to put LT in "LT2|" it returns true, in
        // "A|LT|B|" it returns false.
        QString l = c.lista;
        EXPECT_EQ(AllineaListaCausali(l, c.codice, true), !c.dentro);
        EXPECT_TRUE(InListaCodici(l, c.codice));
        // Splitting on the bar compares whole entries, so LT2 does not count as LT.
        EXPECT_EQ(l.split('|').count("LT"), 1) << "added once";
    }
    struct Az {
        int azione;
        int posto;
    };
    // An action number becomes its position within the list of its own type: 1 to 4 give 0 to 3,
    // 11 to 13 start again at 0, and 21 is alone at 0. Action 0 gives -1, the combo's value for no
    // selection.
    for (const Az& a : {Az{0, -1}, Az{1, 0}, Az{4, 3}, Az{12, 1}, Az{13, 2}, Az{21, 0}}) EXPECT_EQ(PostoAzione(a.azione), a.posto);
}

TEST_F(GesCausTest, TypeAndActionBoxes)
{
    QComboBox tipi, azioni;
    QLabel etichetta;
    // The old item shows that loading replaces the contents: had the six types been appended, the
    // count would be 7.
    tipi.addItem("VECCHIO");
    CaricaTipiCausale(&tipi);
    ASSERT_EQ(tipi.count(), 6);
    EXPECT_EQ(tipi.itemText(0), "T=TRASFERIMENTO");
    EXPECT_EQ(tipi.itemText(5), "X=PLUS/MINUS");
    struct Caso {
        QString tipo;
        QList<int> dati;
    };
    // The same combo is refilled for each type, going from types with actions to types without, so
    // items or visibility kept from the type before would be caught.
    for (const Caso& c : {Caso{"V", {1, 2, 3, 4}}, Caso{"P", {11, 12, 13}}, Caso{"X", {21}}, Caso{"T", {}}, Caso{"S", {}}}) {
        CaricaAzioniCausale(&azioni, c.tipo, &etichetta);
        QList<int> dati;
        // The item data carries the action number that goes into the row. The item's position is a
        // different value: action 12 is at position 1.
        for (int i = 0; i < azioni.count(); ++i) dati << azioni.itemData(i).toInt();
        EXPECT_EQ(dati, c.dati) << c.tipo.toStdString();
        EXPECT_EQ(azioni.isVisibleTo(nullptr) || !azioni.isHidden(), !c.dati.isEmpty());
        EXPECT_EQ(etichetta.isHidden(), c.dati.isEmpty());
        // A type with actions always starts on its first one, so a save without touching the combo
        // has a definite action. An empty combo has index -1.
        EXPECT_EQ(azioni.currentIndex(), c.dati.isEmpty() ? -1 : 0);
    }
    CaricaAzioniCausale(&azioni, "P", &etichetta);
    EXPECT_EQ(azioni.itemText(1), "Liquidazione Totale");
}

TEST_F(GesCausTest, TotalLiquidationCausalEntersAndLeavesCausali0)
{
    // Causali0 lists the codes whose action is 12 and Causali1 those whose action is 13. LT2 is
    // there from the start to prove that adding and removing LT leaves a longer code with the same
    // beginning alone.
    dati.ini("PARAMETRI", "Causali0", "LT2|", true);
    dati.ini("PARAMETRI", "Causali1", "", true);
    GesCaus s;
    MostraEAttiva(&s);
    apri(&s, "LT", "&INSERISCI");
    EXPECT_FALSE(s.findChild<QPushButton*>("CmdT(2)")->isVisible()) << "no delete for a new causal";
    EXPECT_EQ(box(&s, "Cod2")->text(), "LT");
    // Typed in lower case on purpose: the row is expected in upper case.
    QTest::keyClicks(box(&s, "Txt(1)"), "riscatto totale");
    // The type comes first because choosing it fills and shows Combo2. Position 2 is P, and
    // position 1 of its actions is number 12.
    scegli(combo(&s, "Combo1"), 2);
    ASSERT_TRUE(combo(&s, "Combo2")->isVisible());
    scegli(combo(&s, "Combo2"), 1);
    Clicca(&s, "CmdT(0)");
    EXPECT_EQ(campo("Descrizione", "LT").toString(), "RISCATTO TOTALE");
    EXPECT_EQ(campo("Tipo", "LT").toString(), "P");
    EXPECT_EQ(campo("Azione", "LT").toInt(), 12);
    EXPECT_EQ(campo("Segno", "LT").toString(), " ") << "a sign never typed is one blank";
    EXPECT_EQ(lista(0), "LT2|LT|");
    EXPECT_EQ(lista(1), "");
    EXPECT_TRUE(s.findChild<QWidget*>("Picture1")->isVisible());

    // Saving it again with the same action does not list it twice; periodic withdrawal moves it.
    apri(&s, "LT", "&GESTISCI");
    // The row stores the number 12, and reopening has to turn it back into the position in Combo2.
    // If that failed, the save that follows would write another action and move the code between
    // the lists.
    EXPECT_EQ(combo(&s, "Combo2")->currentText(), "Liquidazione Totale");
    Clicca(&s, "CmdT(0)");
    EXPECT_EQ(lista(0), "LT2|LT|");
    apri(&s, "LT", "&GESTISCI");
    // Position 2 is action 13. One save has to take LT out of Causali0 and add it to Causali1,
    // since a code with one action belongs to no more than one of the two lists.
    scegli(combo(&s, "Combo2"), 2);
    Clicca(&s, "CmdT(0)");
    EXPECT_EQ(lista(0), "LT2|");
    EXPECT_EQ(lista(1), "LT|");
    apri(&s, "LT", "&GESTISCI");
    EXPECT_EQ(combo(&s, "Combo2")->currentText(), "Prelievo periodico");
    scegli(combo(&s, "Combo2"), 1);
    Clicca(&s, "CmdT(0)");
    EXPECT_EQ(lista(0), "LT2|LT|");
    EXPECT_EQ(lista(1), "");

    // Delete answered No changes nothing; Yes deletes the row and the code leaves the lists.
    apri(&s, "LT", "&GESTISCI");
    // The action is changed to position 0 but not saved. After the No, Causali0 still holds LT, so
    // a choice pending on the panel does not reach the ini by itself.
    scegli(combo(&s, "Combo2"), 0);
    // The answer is queued before the click because the question is asked while the click is being
    // handled. After No the panel stays open, so the second attempt presses the same button
    // without calling apri again.
    risposte.poi(MbRisposta::No, "Elimino il codice LT ?");
    Clicca(&s, "CmdT(2)");
    EXPECT_EQ(risposte.ultimo().titolo, "ELIMINAZIONE RECORD");
    EXPECT_EQ(lista(0), "LT2|LT|");
    EXPECT_TRUE(campo("Codice", "LT").isValid());
    risposte.poi(MbRisposta::Yes, "Elimino il codice LT ?");
    Clicca(&s, "CmdT(2)");
    EXPECT_FALSE(campo("Codice", "LT").isValid());
    EXPECT_EQ(lista(0), "LT2|");
    EXPECT_EQ(lista(1), "");
}

TEST_F(GesCausTest, SearchByCodeAndByDescriptionAndTheButtons)
{
    GesCaus s;
    MostraEAttiva(&s);
    EXPECT_EQ(colonna(&s, 0).size(), 6);
    struct Caso {
        QString testo;
        QStringList codici;
        bool conferma;
        QString secondo;
    };
    // The code filter matches the beginning only: "01" finds 010 and 011 but not 001, which
    // contains it further on. The confirm button shows for "ab" alone, which names exactly one
    // causal whatever its case. With no row left, the second button offers the insertion.
    const Caso casi[] = {
        {"01", {"010", "011"}, false, "&X SELEZIONA"},
        {"00", {"001", "002"}, false, "&X SELEZIONA"},
        {"ab", {"AB"}, true, "&GESTISCI"},
        {"Q", {}, false, "&INSERISCI"},
    };
    for (const Caso& c : casi) {
        Scrivi(box(&s, "CodTab"), c.testo);
        EXPECT_EQ(colonna(&s, 0), c.codici) << c.testo.toStdString();
        EXPECT_EQ(s.findChild<QPushButton*>("cmdRt(0)")->isVisible(), c.conferma) << c.testo.toStdString();
        EXPECT_EQ(s.findChild<QPushButton*>("cmdRt(1)")->text(), c.secondo) << c.testo.toStdString();
    }
    // A short numeric code left is padded with zeros; AB stays AB.
    Scrivi(box(&s, "CodTab"), "7");
    QTest::keyClick(box(&s, "CodTab"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(box(&s, "CodTab")->text(), "007");
    // Leaving the code box empty switches to the description search.
    Scrivi(box(&s, "CodTab"), "");
    QTest::keyClick(box(&s, "CodTab"), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(box(&s, "DescTab")->isVisible());
    EXPECT_FALSE(box(&s, "CodTab")->isVisible());
    Scrivi(box(&s, "DescTab"), "contr");
    // The order follows codes 010, 011 and AB. By description, CONTRO would come before
    // CONTROVALORE.
    EXPECT_EQ(colonna(&s, 1), (QStringList{"CONTRATTO", "CONTROVALORE", "CONTRO"})) << "ordered by code";
    // Used as a pattern, a lone % would match every description. No description begins with that
    // character, so the list must be empty.
    Scrivi(box(&s, "DescTab"), "%");
    EXPECT_TRUE(colonna(&s, 0).isEmpty()) << "the typed text is a value, not a pattern";
    Scrivi(box(&s, "DescTab"), "");
    QTest::keyClick(box(&s, "DescTab"), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(box(&s, "CodTab")->isVisible());
}

TEST_F(GesCausTest, HeadingClickSortsAscendingWithLeftAndDescendingWithOtherButtons)
{
    GesCaus s;
    MostraEAttiva(&s);
    // The prefix leaves codes 001, 002, 010 and 011, so the test can also see whether sorting
    // brings the filtered rows back.
    Scrivi(box(&s, "CodTab"), "0");
    QHeaderView* h = griglia(&s)->horizontalHeader();
    // sectionViewportPosition takes scrolling into account, so the point is in the coordinates of
    // the header's viewport, the widget the clicks are sent to.
    auto centro = [&](int c) { return QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2); };
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro(1));
    EXPECT_EQ(colonna(&s, 1), (QStringList{"CONTRATTO", "CONTROVALORE", "PRELIEVO", "VERSAMENTO"}));
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, centro(1));
    EXPECT_EQ(colonna(&s, 1), (QStringList{"VERSAMENTO", "PRELIEVO", "CONTROVALORE", "CONTRATTO"}));
    EXPECT_TRUE(s.ordineDiscendente());
    // The actions of the four rows are 2, 11, 0 and 21. Descending as numbers they run 21, 11, 2,
    // 0. Compared as text, 2 would come before 11 and codes 001 and 002 would change places.
    QTest::mouseClick(h->viewport(), Qt::MiddleButton, {}, centro(5));
    EXPECT_EQ(colonna(&s, 0), (QStringList{"011", "002", "001", "010"})) << "by action, descending";
    EXPECT_EQ(colonna(&s, 0).size(), 4) << "the filter stays";
}

TEST_F(GesCausTest, ConfirmAndExitHandTheCodeBack)
{
    gCodScelto = "00";
    {
        // The screen lives in its own block so that the globals are read after it is gone, when a
        // caller would use them.
        GesCaus s;
        MostraEAttiva(&s);
        EXPECT_EQ(box(&s, "CodTab")->text(), "00");
        Scrivi(box(&s, "CodTab"), "002");
        Clicca(&s, "cmdRt(0)");
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }
    EXPECT_EQ(gCodScelto, "002");
    EXPECT_EQ(gDesScelta, "PRELIEVO");
    // Cleared so that the second half cannot pass on values left by the confirmation.
    gCodScelto.clear();
    gDesScelta.clear();
    {
        GesCaus s;
        MostraEAttiva(&s);
        Scrivi(box(&s, "CodTab"), "QQ");
        Clicca(&s, "cmdRt(2)");
    }
    EXPECT_EQ(gCodScelto, "QQ") << "the code box even when no causal has it";
    EXPECT_EQ(gDesScelta, "");
}

TEST_F(GesCausTest, SignAndLiquidationAreCheckedWhenLeft)
{
    GesCaus s;
    MostraEAttiva(&s);
    apri(&s, "001", "&GESTISCI");
    EXPECT_EQ(combo(&s, "Combo1")->currentText(), "V=VERSAMENTO");
    // Row 001 holds type V and action 2, so the second action of V is the one shown.
    EXPECT_EQ(combo(&s, "Combo2")->currentText(), "Versamento Successivo");
    struct Caso {
        const char* box;
        QString testo;
        int numero;
        QString messaggio;
    };
    for (const Caso& c : {Caso{"Txt(2)", "X", 2, "SEGNO ERRATO O ESISTENTE"},
                          Caso{"Txt(3)", "K", 3, "INDICAZIONE SE LIQUIDAZIONE ERRATA O NON INDICATA"}}) {
        risposte.poi(MbRisposta::Ok, c.messaggio);
        Scrivi(box(&s, c.box), c.testo);
        QTest::keyClick(box(&s, c.box), Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        // The number in the title is that of the box that failed, so a message from the other box
        // would not pass here.
        EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(c.numero));
        EXPECT_EQ(QApplication::focusWidget(), box(&s, c.box));
        Scrivi(box(&s, c.box), "N");
    }
    EXPECT_EQ(risposte.rimasti(), 0);
}

// The causals kept in memory for the long reads find a movement's causal as the join on the
// code column finds it: any case, a code longer than a word, one with a zero byte, none.
TEST_F(GesCausTest, CausalsInMemoryAreFoundAsTheCodeColumnFindsThem)
{
    // A literal alone would stop at the zero byte, hence the explicit length of 3. The codes are
    // bound as bytes and cast to text, which keeps them exactly as given. LUNGACAUSALE has 12
    // bytes, more than the eight of a 64-bit word.
    for (const QByteArray& c : {QByteArray("LUNGACAUSALE"), QByteArray("x\0y", 3), QByteArray("M\xC3\xA9")})
        ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES (CAST(? AS TEXT), '-', 'P')", {c}).ok);
    CausaliInMemoria causali;
    ASSERT_TRUE(causali.leggi().ok);
    // Many of these are near misses: 01 and 0011 beside 011 and 001, one letter too many, a code
    // cut at its zero byte, and an accented letter in the other case. No expected result is
    // written here, since the database decides each one.
    const std::vector<QByteArray> cercati{"001", "ab", "AB", "z9", "011", "01", "0011", "", "lungacausale", "LUNGACAUSALEX",
                                          QByteArray("X\0z", 3), QByteArray("x\0", 2), "m\xC3\xA9", "M\xC3\x89", "QQ"};
    for (int giro = 0; giro < 2; ++giro)  // the second time after a hit on each
        for (const QByteArray& c : cercati) {
            // Shown in hex because some codes hold a zero byte or bytes outside ASCII.
            SCOPED_TRACE(c.toHex().toStdString());
            const QVariant atteso = gDbOperativo.Valore("SELECT CAST(Codice AS BLOB) FROM TabCausali WHERE Codice = CAST(? AS TEXT)", {c});
            const CausaliInMemoria::Voce* v = causali.trova(c);
            // Fatal on disagreement, so a wrong hit or miss stops here before the stored codes are
            // compared.
            ASSERT_EQ(v != nullptr, atteso.isValid());
            // The entry must carry the code as the row stores it, which can differ in case from
            // the one searched.
            if (v) EXPECT_EQ(v->codice, atteso.toByteArray());
        }
}
