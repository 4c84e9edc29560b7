// The agenda screen driven with the mouse and the keys on a small week of appointments: the two
// views and their rules, "&OGGI" and the date boxes, the appointment panel (new, opened,
// cancelled, another intervention, the alarm units, the client checks, a write that fails),
// cut, copy and paste, deletion of an appointment made from a template, the state menu, and the
// periodic and suspended lists with their order and "&CHIUDI".
#include "agenda/Agenda.h"
#include "agenda/Interventi.h"
#include "agenda/ui/GAgenda.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/ui/Tasti.h"
#include "app/ui/UtilitaUi.h"
#include "clients/ClienteCorrente.h"
#include "platform/DataOle.h"
#include "platform/ui/FlexGrid.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The screen works with whole day numbers, and a time is added as a fraction of a day. 6 March
// 2007 is a Tuesday, which puts it in column 2 of the week grid, where column 0 holds the times
// and column 4 is the Thursday two days later.
const int kMartedi = DataOle(2007, 3, 6);
const int kLunedi = DataOle(2007, 3, 5);

// The day fraction is minutes since midnight over 1440: 10:30 gives 630 / 1440 = 0.4375. The
// divisor must stay a floating point number, since an integer division would turn each time of the
// day into 0.
double momento(int giorno, int ore, int minuti) { return giorno + (ore * 60 + minuti) / 1440.0; }

// The members are built in the order written and destroyed in the reverse one, so the test data
// exists before the scripted answers and outlives them. The tests script each expected message box
// with poi() before the step that raises it, and close with rimasti() or quanti() to prove that
// nothing was left over or came up unasked.
struct GAgendaTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;
    // A default built QLocale is a copy of the current default, so this member holds the locale in
    // force before SetUp changes it. TearDown puts it back.
    QLocale localePrima;

    // All the globals the screen reads must be set before a GAgenda is built, which is why each
    // test builds its own after this has run. The period 3 and the client 55 are values the tests
    // look for again once the screen has gone.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        InstallaGestoreTasti();
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gCodCliente = 55;
        gPeriodo = 3;
        gNomiMesi[3] = "MARZO";
        gNomiMesi[9] = "SETTEMBRE";
        // Today is two weeks after the day the screen opens on, so a jump made by "&OGGI" cannot
        // be mistaken for the opening day. It is also the upper limit of the suspended list.
        ImpostaOggi(QDate(2007, 3, 20));
        // The generic client is a real row of the client table, as its name is read back in the
        // tests that leave the client code empty.
        for (const auto& [codice, nome] : {std::pair{123, "ROSSI MARIO"}, std::pair{124, "BIANCHI ANNA"},
                                           std::pair{int(kClienteGenerico), "CLIENTE GENERICO"}})
            esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (?, ?)", {codice, nome});
        // The colours are integers with red in the lowest byte: 255 shows as pure red and 65280 as
        // pure green. The four codes differ in colour, so a cell's colour tells which state it was
        // drawn from.
        for (const auto& [codice, colore, tipo] : {std::tuple{"A", 255, "A"}, std::tuple{"S", 65280, "S"},
                                                   std::tuple{"C", 8421504, "C"}, std::tuple{"#", 12345, "#"}})
            esegui("INSERT INTO dati.tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES (?, ?, ?, ?)",
                   {codice, QString("STATO ") + codice, colore, tipo});
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA', 4096),"
               " ('TEL', 'TELEFONATA', 8192)");
        // The day the screen opens on. A test that wants another one overwrites it before it
        // builds the screen, as the test of the periodic list does.
        gDataDa = kMartedi;
    }
    // The pinned day, the pinned clock and the default locale are global to the process, so they
    // are replaced here to keep one test from deciding the result of the next.
    void TearDown() override
    {
        ImpostaOggi(QDate());
        ImpostaOraAgenda(QTime());
        QLocale::setDefault(localePrima);
    }
    // A failed ASSERT returns from this helper only: the calling test goes on, already marked as
    // failed, with the SQL text in the report. The macro also demands a function returning void.
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(gDbLavoro.Execute(sql, v).ok) << sql.toStdString();
    }
    // Inserts an appointment straight into the table, past the screen. The blank default of the
    // intervention stands for none and has to be a blank, as the searches in the tests pass " "
    // too. The year comes before the alarm in the parameters but after it in the statement, so the
    // bound list swaps them; the alarm is in minutes.
    static void appuntamento(qint32 cliente, double data, const QString& azione = " ", const QString& stato = "A",
                             const QString& note = "nota", int anno = 0, double allarme = 0)
    {
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete,"
               " ApAllarm, ApAnno) VALUES (?, ?, ?, ?, ?, 'causa', 'N', ?, ?)",
               {cliente, data, azione, note, stato, allarme, anno});
    }
    // Turns the whole table into one string per row, so that a single comparison shows any
    // unwanted change. The nine fields are joined by bars and the moment is split into time and
    // day, as in "123|10:30@<day>|TEL|TELEFONATA|A| |N|0|0". The ordering makes the result
    // independent of insertion order, and rows marked as deleted are included.
    static QStringList righe()
    {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query("SELECT ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAllarm,"
                                      " ApAnno FROM visite.Appuntamenti ORDER BY ApCliente, ApData, ApAzione");
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 9; ++i) c << (i == 1 ? OraMomento(q.value(i).toDouble()) + "@" +
                                                           QString::number(GiornoMomento(q.value(i).toDouble()))
                                                     : q.value(i).toString());
            r << c.join('|');
        }
        return r;
    }
    // The boxes are reached by object name, and these numbers recur through the tests: 1 and 2 are
    // day and month of the shown date, 6 and 7 the client's code and name, 8 the intervention
    // code, 9 the note, 11 the warning lead time.
    static QLineEdit* box(GAgenda& s, int n) { return s.findChild<QLineEdit*>(QString("Txt(%1)").arg(n)); }
    // The actions are found by name inside the menu, so a test can trigger one without opening the
    // menu on screen. Their visibility is a different matter and is checked after a real right
    // press.
    static QAction* voce(GAgenda& s, const char* nome) { return s.menuBase()->findChild<QAction*>(nome); }
    // The row of the day grid at the time (the first one).
    static int rigaOra(FlexGrid* g, const QString& ora)
    {
        // Row 0 is the heading, so the search starts at 1. When a slot takes two rows, as 10:00
        // does in the week with two appointments, the upper one is returned; a time that is not in
        // the grid gives -1.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 0) == ora) return r;
        return -1;
    }
    // The grid's row numbers count the heading and the model's do not, hence riga - 1: grid row 1
    // is model row 0. The cell is scrolled into view first, because a cell outside the visible
    // part would give a point the viewport does not show.
    static QPoint centro(FlexGrid* g, int riga, int colonna)
    {
        const QModelIndex i = g->model()->index(riga - 1, colonna);
        static_cast<QTableView*>(g)->scrollTo(i);
        QApplication::processEvents();
        return g->visualRect(i).center();
    }
    // Item views receive the mouse on their viewport, not on the widget itself, and the point is
    // in viewport coordinates. The events are run afterwards so that work the press has queued is
    // done before the test looks at the result.
    static void premi(FlexGrid* g, int riga, int colonna, Qt::MouseButton b = Qt::LeftButton)
    {
        const QPoint p = centro(g, riga, colonna);
        QTest::mousePress(g->viewport(), b, {}, p);
        QTest::mouseRelease(g->viewport(), b, {}, p);
        QApplication::processEvents();
    }
    // The cell is chosen with a plain press before the double click, and its centre is worked out
    // again because that press may have scrolled or redrawn the grid.
    static void doppio(FlexGrid* g, int riga, int colonna)
    {
        premi(g, riga, colonna);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, centro(g, riga, colonna));
        QApplication::processEvents();
    }
    // The button is pressed only when the week is showing, so a test may call this whatever the
    // current view is. The assertion catches a switch that did not take place before the day grid
    // is used.
    static void giorno(GAgenda& s)
    {
        if (!s.vistaGiorno()) Clicca(&s, "cmdWekDay");
        ASSERT_TRUE(s.vistaGiorno());
    }
};

} // namespace

// Two appointments share the Tuesday 10:00 slot, to force a second row for it; the Thursday pair
// covers the cut state and a state without a row in the state table. The test then goes from the
// week to the day view, the date boxes and "&OGGI" on the same screen, so each step starts from
// the day the previous one left.
TEST_F(GAgendaTest, VisteColoriEMovimenti)
{
    appuntamento(123, momento(kMartedi, 10, 0), "VIS");
    appuntamento(124, momento(kMartedi, 10, 0), "TEL", "S");
    appuntamento(123, momento(kMartedi + 2, 10, 0), " ", "#");
    appuntamento(124, momento(kMartedi + 2, 11, 0), " ", "Z");  // a state tabStatiApp lacks
    GAgenda s;
    ASSERT_EQ(gNumErrore, 0);
    // While the screen is open the global period holds -99 instead of the 3 set before it; the
    // test without a table checks that the 3 returns.
    EXPECT_EQ(gPeriodo, -99);
    EXPECT_FALSE(gDatiVariati);
    MostraEAttiva(&s);
    EXPECT_EQ(s.windowTitle(), "Gestione degli Appuntamenti ai Clienti");
    EXPECT_FALSE(s.vistaGiorno());
    EXPECT_TRUE(s.grigliaSettimana()->isVisible());
    EXPECT_FALSE(s.grigliaGiorno()->isVisible());
    FlexGrid* w = s.grigliaSettimana();
    EXPECT_EQ(w->TextMatrix(0, 2), "MARTEDI'  06.03");
    EXPECT_EQ(w->CellForeColor(0, 2), QColor(192, 0, 0)) << "the shown day's heading";
    EXPECT_EQ(w->CellForeColor(0, 1), QColor(0, 0, 128));
    const int dieci = rigaOra(w, "10:00");
    ASSERT_GT(dieci, 0);
    EXPECT_EQ(w->TextMatrix(dieci + 1, 0), "10:00");
    // One heading, thirty slots and one extra row for the second 10:00 appointment. On the
    // Thursday, with one appointment in that slot, the day view has thirty rows plus the heading.
    EXPECT_EQ(w->Rows(), 1 + 31);
    // Either client may come first within the shared slot, so the test finds ROSSI's row and
    // derives the other from it. With dieci = 5 and ROSSI on row 6, 2 * 5 + 1 - 6 gives row 5 for
    // BIANCHI.
    const int rossi = w->TextMatrix(dieci, 2).trimmed() == "ROSSI MARIO" ? dieci : dieci + 1;
    EXPECT_EQ(w->TextMatrix(rossi, 2).trimmed(), "ROSSI MARIO");
    EXPECT_EQ(w->CellForeColor(rossi, 2), QColor(255, 0, 0));
    EXPECT_EQ(w->CellForeColor(2 * dieci + 1 - rossi, 2), QColor(0, 255, 0));
    EXPECT_EQ(w->CellBackColor(dieci, 6), ColoreRgb(16711159));
    EXPECT_EQ(w->CellBackColor(dieci, 7), ColoreRgb(15988735));
    // The Tuesday pair has split 10:00 into two rows for the entire week, so Thursday's single
    // appointment may stand on either of them and both are searched.
    int tagliato = -1;
    for (int r : {dieci, dieci + 1})
        if (w->TextMatrix(r, 4).trimmed() == "ROSSI MARIO") tagliato = r;
    ASSERT_GT(tagliato, 0) << "the cut appointment shows in the week";
    EXPECT_EQ(w->CellForeColor(tagliato, 4), ColoreRgb(12345));
    // The appointment in state Z exists in the table but must not appear in Thursday's column, on
    // any row: its state has no entry to take a colour or a type from.
    for (int r = 1; r < w->Rows(); ++r) EXPECT_NE(w->TextMatrix(r, 4).trimmed(), "BIANCHI ANNA") << r;
    EXPECT_EQ(w->CellBackColor(rigaOra(w, "09:00"), 0), ColoreRgb(16777215));
    EXPECT_EQ(w->CellBackColor(rigaOra(w, "08:00"), 0), ColoreRgb(12648384));

    // A heading press opens that day in the day view.
    QTest::mouseClick(w->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w->horizontalHeader()->sectionViewportPosition(4) + 20, 5));
    ASSERT_TRUE(s.vistaGiorno());
    EXPECT_EQ(s.giornoMostrato(), kMartedi + 2);
    FlexGrid* g = s.grigliaGiorno();
    EXPECT_EQ(g->Rows(), 1 + 30);
    const int cut = rigaOra(g, "10:00");
    EXPECT_EQ(g->TextMatrix(cut, GgStato), "#");
    EXPECT_EQ(g->CellBackColor(cut, GgNome), ColoreRgb(12640448));
    EXPECT_EQ(g->CellBackColor(cut, GgNote), ColoreRgb(12640448));

    // The date boxes: a date that does not exist is refused, the week shown stays.
    Scrivi(box(s, 2), "02");
    Lascia(box(s, 2));
    // The heading press had moved the agenda to 8 March; changing just the month gives 8 February,
    // since the day box keeps its 08.
    EXPECT_EQ(s.giornoMostrato(), DataOle(2007, 2, 8));
    const QString intestazione = w->TextMatrix(0, 1);
    // 31 February does not exist, so the date is refused as a whole. The box takes back its 08,
    // the focus stays in it and the shown day does not move; leaving the box afterwards raises no
    // second message, because its content is valid again.
    risposte.poi(MbRisposta::Ok, "DATA ERRATA");
    Scrivi(box(s, 1), "31", 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    // The number in the title is that of the refused box: 1 here, and 6, 7, 8 and 11 where the
    // tests below have the client, the intervention and the lead time refused.
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 1");
    EXPECT_EQ(QApplication::focusWidget(), box(s, 1));
    EXPECT_EQ(box(s, 1)->text(), "08");
    EXPECT_EQ(s.giornoMostrato(), DataOle(2007, 2, 8));
    EXPECT_EQ(w->TextMatrix(0, 1), intestazione);
    Lascia(box(s, 1));
    EXPECT_EQ(risposte.quanti(), 1);
    // A day above 31 is refused (the full box moves on by itself).
    risposte.poi(MbRisposta::Ok, "GIORNO ERRATO");
    Scrivi(box(s, 1), "32", 3);
    EXPECT_EQ(QApplication::focusWidget(), box(s, 1));
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 1");
    EXPECT_EQ(risposte.rimasti(), 0);
    Scrivi(box(s, 1), "06");
    Scrivi(box(s, 2), "03");
    Lascia(box(s, 2));

    // "&OGGI" by the clock.
    auto* ore = s.findChild<QComboBox*>("cmbOre");
    ASSERT_EQ(ore->count(), 31);
    // The half hour starts at minute 15: 10:14 chooses 10:00 and 10:15 chooses 10:30. At 07:50 the
    // two results part, as the chosen time is 07:30 while the list stands on 08:00; the moment for
    // a new appointment follows the chosen time, not the list.
    const struct {
        QTime ora;
        const char* scelta;
        const char* lista;
    } casi[] = {{QTime(10, 14), "10:00", "10:00"}, {QTime(10, 15), "10:30", "10:30"}, {QTime(7, 50), "07:30", "08:00"}};
    for (const auto& c : casi) {
        ImpostaOraAgenda(c.ora);
        Clicca(&s, "cmdOggi");
        EXPECT_EQ(s.oraScelta(), c.scelta);
        EXPECT_EQ(ore->currentText(), c.lista);
        EXPECT_EQ(s.giornoMostrato(), DataOle(2007, 3, 20));
        EXPECT_DOUBLE_EQ(s.momentoScelto(), MomentoAgenda(DataOle(2007, 3, 20), c.scelta));
    }

    // Leaving with "&USCITA" gives back the client.
    Clicca(&s, "cmdBase(0)");
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(gCodCliente, 55);
    EXPECT_EQ(risposte.rimasti(), 0);
}

// One appointment goes through its whole life in the panel: created, opened and left, confirmed
// under another intervention, then opened with a wrong code. The full table is compared after each
// step, so a lost or doubled row would show at once.
TEST_F(GAgendaTest, NuovoAppuntamentoConfermatoEUscitaSenzaModifiche)
{
    GAgenda s;
    MostraEAttiva(&s);
    // A double click on the empty Tuesday 10:30 cell of the week.
    FlexGrid* w = s.grigliaSettimana();
    doppio(w, rigaOra(w, "10:30"), 2);
    ASSERT_TRUE(s.pannelloAperto());
    EXPECT_EQ(s.giornoMostrato(), kMartedi);
    // With the panel open the today button is hidden and the agenda behind it is disabled, so the
    // slot being edited cannot change under the user's hands.
    EXPECT_FALSE(s.findChild<QPushButton*>("cmdOggi")->isVisible());
    EXPECT_FALSE(s.findChild<QWidget*>("pctAgenda")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box(s, 6));
    Scrivi(box(s, 6), "123");
    Lascia(box(s, 6));
    EXPECT_EQ(box(s, 7)->text(), "ROSSI MARIO");
    EXPECT_EQ(QApplication::focusWidget(), box(s, 8)) << "a good code moves to the intervention";
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_TRUE(gDatiVariati);
    // Only the client was typed, so this row shows the defaults of a new appointment: a blank for
    // intervention, note and reason, state A, not deleted, alarm 0 and year 0.
    EXPECT_EQ(righe(), QStringList{"123|10:30@" + QString::number(kMartedi) + "| | |A| |N|0|0"});
    EXPECT_EQ(risposte.quanti(), 0);
    // The week shows it.
    EXPECT_EQ(w->TextMatrix(rigaOra(w, "10:30"), 2).trimmed(), "ROSSI MARIO");

    // Opened and left with "&USCITA": the table as it was.
    const QStringList prima = righe();
    doppio(w, rigaOra(w, "10:30"), 2);
    ASSERT_TRUE(s.pannelloAperto());
    EXPECT_EQ(box(s, 6)->text(), "123");
    EXPECT_EQ(righe(), prima) << "the row stays while the panel is open";
    Clicca(&s, "cmdCli(1)");
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_EQ(righe(), prima);

    // Opened and confirmed with another intervention: one row, under the new code, whose
    // description became the note.
    doppio(w, rigaOra(w, "10:30"), 2);
    // The intervention code is part of what identifies an appointment, together with client and
    // moment. A confirm under a new code therefore has to take the place of the old row; an
    // insertion alone would leave two.
    Scrivi(box(s, 8), "TEL");
    Lascia(box(s, 8));
    EXPECT_EQ(box(s, 9)->text(), "TELEFONATA");
    Clicca(&s, "cmdCli(0)");
    EXPECT_EQ(righe(), QStringList{"123|10:30@" + QString::number(kMartedi) + "|TEL|TELEFONATA|A| |N|0|0"});

    // An unknown intervention is refused with its message.
    doppio(w, rigaOra(w, "10:30"), 2);
    risposte.poi(MbRisposta::Ok, "AZIONE NON CODIFICATA");
    Scrivi(box(s, 8), "ZZZ");
    Lascia(box(s, 8));
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 8");
    EXPECT_EQ(QApplication::focusWidget(), box(s, 8));
    // F2 closes the panel as its "&USCITA".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(righe(), QStringList{"123|10:30@" + QString::number(kMartedi) + "|TEL|TELEFONATA|A| |N|0|0"});
    EXPECT_EQ(risposte.rimasti(), 0);
}

// The note typed after the intervention filled it is the note written; an opened appointment
// confirmed as it is keeps its own note; a code changed and not yet checked fills the note.
TEST_F(GAgendaTest, NotaScrittaDopoLInterventoResta)
{
    appuntamento(123, momento(kMartedi, 9, 0), "VIS", "A", "DA RICHIAMARE");
    GAgenda s;
    MostraEAttiva(&s);
    FlexGrid* w = s.grigliaSettimana();
    const int nove = rigaOra(w, "09:00");
    doppio(w, nove, 2);
    ASSERT_TRUE(s.pannelloAperto());
    EXPECT_EQ(box(s, 9)->text(), "DA RICHIAMARE");
    // Box 8 holds VIS, whose description is VISITA. The confirm must not fill the note from it, as
    // the code has not been changed since the appointment was opened.
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 9, 0), "VIS").a.note, "DA RICHIAMARE");

    doppio(w, nove, 2);
    Scrivi(box(s, 8), "TEL");
    Lascia(box(s, 8));
    EXPECT_EQ(box(s, 9)->text(), "TELEFONATA");
    Scrivi(box(s, 9), "PORTARE CONTRATTO");
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 9, 0), "TEL").a.note, "PORTARE CONTRATTO");

    // Confirmed as by its access key, the caret still in box 8 with a new code.
    doppio(w, nove, 2);
    Scrivi(box(s, 8), "VIS");
    // click() activates the button without moving the focus, so box 8 is not left and its check
    // has not run yet. The confirm has to run it: the code goes from TEL to VIS, and the
    // description VISITA takes the place of "PORTARE CONTRATTO".
    s.findChild<QPushButton*>("cmdCli(0)")->click();
    QApplication::processEvents();
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 9, 0), "VIS").a.note, "VISITA");

    // A new appointment: the code left right after the client code is not checked then (the
    // skip), and the note typed after it stays at the confirm.
    doppio(w, rigaOra(w, "10:30"), 2);
    Scrivi(box(s, 6), "123");
    Lascia(box(s, 6));
    ASSERT_EQ(QApplication::focusWidget(), box(s, 8));
    Scrivi(box(s, 8), "TEL");
    Lascia(box(s, 8));
    Scrivi(box(s, 9), "RICHIAMARE IL 12");
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 10, 30), "TEL").a.note, "RICHIAMARE IL 12");
    EXPECT_EQ(risposte.quanti(), 0);
}

// The warning lead time takes digits; a box that is no number is refused at the confirm.
TEST_F(GAgendaTest, PreavvisoSoloNumerico)
{
    GAgenda s;
    MostraEAttiva(&s);
    FlexGrid* w = s.grigliaSettimana();
    doppio(w, rigaOra(w, "10:30"), 2);
    ASSERT_TRUE(s.pannelloAperto());
    Scrivi(box(s, 6), "123");
    Lascia(box(s, 6));
    Scrivi(box(s, 11), "ab15");
    EXPECT_EQ(box(s, 11)->text(), "15") << "letters are not taken";
    Lascia(box(s, 11));
    // Pasted text passes the key filter: the confirm refuses it.
    box(s, 11)->setText("AB15");
    risposte.poi(MbRisposta::Ok, "PREAVVISO ERRATO");
    Clicca(&s, "cmdCli(0)");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 11");
    EXPECT_TRUE(s.pannelloAperto());
    EXPECT_EQ(QApplication::focusWidget(), box(s, 11));
    EXPECT_TRUE(righe().isEmpty());
    Scrivi(box(s, 11), "15");
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pannelloAperto());
    // The unit list was not touched, so the 15 typed is stored as 15 minutes.
    EXPECT_EQ(righe(), QStringList{"123|10:30@" + QString::number(kMartedi) + "| | |A| |N|15|0"});
}

// Alarms are stored in minutes and shown in the largest fitting unit: 90 becomes 1,5 hours (90 /
// 60) and 2880 becomes 2 days (2880 / 1440). The decimal comma depends on the Italian locale set
// by the fixture. The day grid, by contrast, shows the raw minutes after a "#".
TEST_F(GAgendaTest, AllarmiClientiEGenerico)
{
    appuntamento(123, momento(kMartedi, 9, 0), "VIS", "S", "nota", 0, 90);
    appuntamento(124, momento(kMartedi, 11, 0), "VIS", "A", "nota", 0, 2880);
    GAgenda s;
    MostraEAttiva(&s);
    giorno(s);
    FlexGrid* g = s.grigliaGiorno();
    EXPECT_EQ(g->TextMatrix(rigaOra(g, "09:00"), GgAllarme), "# 90");
    EXPECT_EQ(g->CellForeColor(rigaOra(g, "09:00"), GgNome), ColoreRgb(65280));
    EXPECT_EQ(g->CellForeColor(rigaOra(g, "11:00"), GgStato), ColoreRgb(16777215)) << "state A in white";
    auto* unita = s.findChild<QComboBox*>("cmbAllarm");
    auto* stato = s.findChild<QComboBox*>("cmbStato");
    doppio(g, rigaOra(g, "09:00"), GgNome);
    ASSERT_TRUE(s.pannelloAperto());
    EXPECT_EQ(box(s, 11)->text(), "1,5");
    EXPECT_EQ(unita->currentText(), "ore");
    EXPECT_EQ(stato->currentText(), "S=STATO S");
    // An existing appointment opens with the focus on the note, while a new one starts from the
    // client code in box 6.
    EXPECT_EQ(QApplication::focusWidget(), box(s, 9));
    Clicca(&s, "cmdCli(1)");
    doppio(g, rigaOra(g, "11:00"), GgNome);
    EXPECT_EQ(box(s, 11)->text(), "2");
    EXPECT_EQ(unita->currentText(), "giorni");
    Clicca(&s, "cmdCli(1)");

    // A new appointment: 2 days ahead stored as 2880 minutes; an unknown code keeps the focus.
    premi(g, rigaOra(g, "15:00"), GgNome);
    doppio(g, rigaOra(g, "15:00"), GgNome);
    ASSERT_TRUE(s.pannelloAperto());
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    Scrivi(box(s, 6), "777");
    Lascia(box(s, 6));
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 6");
    EXPECT_EQ(QApplication::focusWidget(), box(s, 6));
    // Entering the name box with the code box empty gives the generic client.
    Scrivi(box(s, 6), "");
    box(s, 7)->setFocus();
    // The events are run twice, so that work queued while the first pass runs is also done before
    // the boxes are read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(box(s, 6)->text(), "9999999");
    EXPECT_EQ(box(s, 7)->text(), "CLIENTE GENERICO");
    Scrivi(box(s, 11), "2");
    // Index 2 of the unit list is "giorni", so the 2 typed above is multiplied by 1440 when it is
    // stored.
    unita->setCurrentIndex(2);
    stato->setCurrentIndex(stato->findText("S=STATO S"));
    Clicca(&s, "cmdCli(0)");
    const AppuntamentoTrovato t = CercaAppuntamento(kClienteGenerico, momento(kMartedi, 15, 0), " ");
    ASSERT_TRUE(t.trovato);
    EXPECT_DOUBLE_EQ(t.a.allarme, 2880);
    EXPECT_EQ(t.a.stato, "S");
    EXPECT_EQ(g->TextMatrix(rigaOra(g, "15:00"), GgNome), "CLIENTE GENERICO");
    EXPECT_EQ(risposte.rimasti(), 0);
}

// The code is changed before the failing confirm, because that is the case where the old row must
// go and a new one must come. If the removal survived a failed write the appointment would be
// lost, and the comparison with the table as it was would show it.
TEST_F(GAgendaTest, UnaConfermaCheFallisceTieneLAppuntamento)
{
    appuntamento(123, momento(kMartedi, 9, 0), "VIS", "S", "originale");
    GAgenda s;
    MostraEAttiva(&s);
    giorno(s);
    FlexGrid* g = s.grigliaGiorno();
    doppio(g, rigaOra(g, "09:00"), GgNome);
    ASSERT_TRUE(s.pannelloAperto());
    Scrivi(box(s, 8), "TEL");
    Lascia(box(s, 8));
    const QStringList prima = righe();
    {
        // The failure lives only inside this block. It ends before "&USCITA" is pressed, so that
        // step runs with normal writes and must still leave the table as it was.
        CommitRifiutati guasto("Appuntamenti", 1);
        risposte.poi(MbRisposta::Ok, "ERRORE IN SCRITTURA DELL'APPUNTAMENTO");
        Clicca(&s, "cmdCli(0)");
    }
    EXPECT_EQ(righe(), prima);
    EXPECT_TRUE(s.pannelloAperto()) << "the panel stays open for another try";
    Clicca(&s, "cmdCli(1)");
    EXPECT_EQ(righe(), prima);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GAgendaTest, TagliaIncollaStatiEModello)
{
    appuntamento(123, momento(kMartedi, 9, 0), "VIS", "S", "da spostare");
    GAgenda s;
    MostraEAttiva(&s);
    giorno(s);
    FlexGrid* g = s.grigliaGiorno();
    // The menu of an empty row offers no deletion, cut, copy nor states.
    premi(g, rigaOra(g, "12:00"), GgNome, Qt::RightButton);
    EXPECT_FALSE(voce(s, "Mua_Elimina")->isVisible());
    EXPECT_FALSE(voce(s, "Mua_Sposta")->isVisible());
    EXPECT_TRUE(voce(s, "Mua_Genera")->isVisible());
    EXPECT_FALSE(voce(s, "Mua_Incolla")->isVisible());
    s.menuBase()->hide();
    // The menu of the appointment: its state checked.
    premi(g, rigaOra(g, "09:00"), GgNome, Qt::RightButton);
    EXPECT_TRUE(voce(s, "Mua_Elimina")->isVisible());
    // The state actions are numbered: 2 is S here, and 1 is C further down.
    QAction* statoS = s.menuBase()->findChild<QAction*>("Mua_Stato(2)");
    ASSERT_TRUE(statoS);
    EXPECT_EQ(statoS->text(), "&S=STATO S");
    EXPECT_TRUE(statoS->isChecked());
    s.menuBase()->hide();
    // Choosing the state it has writes nothing.
    gDatiVariati = false;
    statoS->trigger();
    EXPECT_FALSE(gDatiVariati);

    // The mode is 1 after a cut, 2 after "&Nuovo" on a template and 0 once the paste is done. The
    // cut appointment stays in its slot marked "#" until then.
    voce(s, "Mua_Sposta")->trigger();
    EXPECT_EQ(s.modoAppunti(), 1);
    EXPECT_EQ(s.findChild<QLabel*>("lbModo")->text(), "Sposta");
    EXPECT_EQ(s.findChild<QLabel*>("lbCut")->text(), "06/03/07 09:00 - ROSSI MARIO - da spostare");
    EXPECT_EQ(g->TextMatrix(rigaOra(g, "09:00"), GgStato), "#");
    EXPECT_EQ(g->CellBackColor(rigaOra(g, "09:00"), GgNome), ColoreRgb(12640448));
    // The target slot: a press only chooses it.
    premi(g, rigaOra(g, "16:30"), GgNome);
    // Pressing an empty slot while something is held must not drop it: the held client is still
    // 123, and only the target has changed.
    EXPECT_EQ(s.appuntamento().cliente, 123);
    EXPECT_TRUE(voce(s, "Mua_Incolla")->isVisible());
    voce(s, "Mua_Incolla")->trigger();
    EXPECT_EQ(s.modoAppunti(), 0);
    // The move leaves one row. The time is new, while the intervention, the note, the reason and
    // the original state S are kept; the "#" of the cut must not survive the paste.
    EXPECT_EQ(righe(), QStringList{"123|16:30@" + QString::number(kMartedi) + "|VIS|da spostare|S|causa|N|0|0"});
    // And back on its own slot.
    premi(g, rigaOra(g, "16:30"), GgNome);
    voce(s, "Mua_Sposta")->trigger();
    premi(g, rigaOra(g, "09:00"), GgNome);
    voce(s, "Mua_Incolla")->trigger();
    EXPECT_EQ(righe(), QStringList{"123|09:00@" + QString::number(kMartedi) + "|VIS|da spostare|S|causa|N|0|0"});

    // A copy adds a second one; another state changes it.
    premi(g, rigaOra(g, "09:00"), GgNome);
    voce(s, "Mua_Copia")->trigger();
    EXPECT_EQ(s.findChild<QLabel*>("lbModo")->text(), "Copia");
    premi(g, rigaOra(g, "18:00"), GgNome);
    voce(s, "Mua_Incolla")->trigger();
    EXPECT_EQ(righe().size(), 2);
    premi(g, rigaOra(g, "18:00"), GgNome);
    s.menuBase()->findChild<QAction*>("Mua_Stato(1)")->trigger();  // C
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 18, 0), "VIS").a.stato, "C");

    // Deleted after the question.
    premi(g, rigaOra(g, "18:00"), GgNome);
    risposte.poi(MbRisposta::No, "Confermi la cancellazione dell'appuntamento");
    voce(s, "Mua_Elimina")->trigger();
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 18, 0), "VIS").cancellato, "N");
    risposte.poi(MbRisposta::Yes, "Confermi la cancellazione dell'appuntamento");
    voce(s, "Mua_Elimina")->trigger();
    EXPECT_EQ(risposte.ultimo().titolo, "CANCELLAZIONE");
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 18, 0), "VIS").cancellato, "S");
    EXPECT_EQ(g->TextMatrix(rigaOra(g, "18:00"), GgCodice), "0");
    EXPECT_EQ(risposte.rimasti(), 0);
}

// A template is an appointment dated on its month's model date, and its year field tells whether
// it has been used: 0 means still to do, 7 means done for 2007. The rows dated 2001 and March 2007
// are there for the suspended list, with one row outside each of its limits.
TEST_F(GAgendaTest, PeriodiciSospesiEChiusura)
{
    const int settembre = DataModelloMese(9);
    appuntamento(123, settembre, "VIS", "A", " ");
    appuntamento(124, settembre, "VIS", "A", " ", 7);  // made for 2007 already
    appuntamento(124, settembre, "TEL", "A", " ");
    appuntamento(123, momento(DataOle(2001, 4, 18), 10, 0));  // before 19/04/2001
    appuntamento(123, momento(DataOle(2007, 3, 1), 10, 0), " ", "S", "a", 0);
    appuntamento(124, momento(DataOle(2007, 3, 2), 10, 0), "TEL", "A", "b", 0);
    appuntamento(124, momento(DataOle(2007, 3, 3), 10, 0), "VIS", "C", "c", 0);
    // The two suspended rows need different reasons for the ordering by "MOTIVO" to mean anything.
    // "Z" is chosen against "causa" because a plain comparison of character codes would put the
    // capital first, while the list is expected to put "causa" first.
    esegui("UPDATE visite.Appuntamenti SET ApCausa = 'Z' WHERE ApNote = 'a'");
    gDataDa = DataOle(2007, 9, 12);
    GAgenda s;
    MostraEAttiva(&s);
    giorno(s);
    s.findChild<QCheckBox*>("chkQuali(0)")->setChecked(true);
    QTableView* p = s.lista(0);
    ASSERT_TRUE(p->isVisible());
    EXPECT_TRUE(s.findChild<QLabel*>("lbTitExtra(0)")->text().endsWith("APPUNTAMENTI PERIODICI DI SETTEMBRE"));
    // Sums up a list as "name/intervention" from columns 1 and 2, in the order shown, so that one
    // comparison checks content and order together.
    auto nomi = [](QTableView* v) {
        QStringList r;
        for (int i = 0; i < v->model()->rowCount(); ++i)
            r << v->model()->index(i, 1).data().toString().trimmed() + "/" + v->model()->index(i, 2).data().toString();
        return r;
    };
    // The list is ordered by name. BIANCHI's VIS template is missing because its year is already
    // 7, while her TEL template, with year 0, is still offered.
    EXPECT_EQ(nomi(p), (QStringList{"BIANCHI ANNA/TEL", "ROSSI MARIO/VIS"}));

    // "&Nuovo " on ROSSI's template, pasted at 12/09/2007 10:00.
    const QRect r = p->visualRect(p->model()->index(1, 1));
    QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(s.appuntamento().cliente, 123);
    s.menuExtra()->findChild<QAction*>("Mue_Nuovo")->trigger();
    EXPECT_EQ(s.modoAppunti(), 2);
    EXPECT_EQ(s.findChild<QLabel*>("lbModo")->text(), "Genera");
    EXPECT_EQ(s.findChild<QLabel*>("lbCut")->text(), "SETTEMBRE - ROSSI MARIO - VISITA");
    FlexGrid* g = s.grigliaGiorno();
    premi(g, rigaOra(g, "10:00"), GgNome);
    // The paste touches two rows. The new appointment gets the slot's moment, the description as
    // its note, a fixed reason and the year 7; the template gets the year 7 as well, which takes
    // it off the list.
    voce(s, "Mua_Incolla")->trigger();
    const double fatto = momento(DataOle(2007, 9, 12), 10, 0);
    const AppuntamentoTrovato t = CercaAppuntamento(123, fatto, "VIS");
    ASSERT_TRUE(t.trovato);
    EXPECT_EQ(t.a.note, "VISITA");
    EXPECT_EQ(t.a.causa, "DA VISITE PERIODICHE");
    EXPECT_EQ(t.a.anno, 7);
    EXPECT_EQ(CercaAppuntamento(123, settembre, "VIS").a.anno, 7);
    EXPECT_EQ(nomi(p), QStringList{"BIANCHI ANNA/TEL"});
    // Deleting it brings the template back.
    premi(g, rigaOra(g, "10:00"), GgNome);
    risposte.poi(MbRisposta::Yes);
    // Deleting the appointment made from the template has to undo both halves: the template's year
    // goes back to 0 and the list offers it again. Otherwise the visit would count as done for the
    // year.
    voce(s, "Mua_Elimina")->trigger();
    EXPECT_EQ(CercaAppuntamento(123, settembre, "VIS").a.anno, 0);
    EXPECT_EQ(nomi(p), (QStringList{"BIANCHI ANNA/TEL", "ROSSI MARIO/VIS"}));

    // The suspended list up to today (20/03/2007): nothing before 19/04/2001, no closed state.
    s.findChild<QCheckBox*>("chkQuali(1)")->setChecked(true);
    QTableView* q = s.lista(1);
    ASSERT_TRUE(q->isVisible());
    EXPECT_EQ(nomi(q), (QStringList{"ROSSI MARIO/ ", "BIANCHI ANNA/TEL"}));
    EXPECT_EQ(q->model()->index(0, 0).data().toString(), "01/03/2007 10:00:00");
    QTest::mouseClick(s.findChild<QRadioButton*>("Option1(0)"), Qt::LeftButton);
    EXPECT_EQ(nomi(q), (QStringList{"ROSSI MARIO/ ", "BIANCHI ANNA/TEL"})) << "ad OGGI lists as Tutti";
    EXPECT_FALSE(s.findChild<QPushButton*>("cmdClosAll")->isVisible());
    // A right press on "DATA" orders by date descending, one on "MOTIVO" by the reason.
    QHeaderView* h = q->horizontalHeader();
    // The mouse button decides the direction: right orders descending, left ascending. Descending
    // by date puts 2 March before 1 March, the reverse of the order the list opened with.
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, QPoint(h->sectionViewportPosition(0) + 10, 5));
    EXPECT_EQ(s.ordineListe().colonna, 0);
    EXPECT_TRUE(s.ordineListe().discendente);
    EXPECT_EQ(nomi(q), (QStringList{"BIANCHI ANNA/TEL", "ROSSI MARIO/ "}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(5) + 10, 5));
    EXPECT_EQ(s.ordineListe().colonna, 5);
    EXPECT_EQ(nomi(q), (QStringList{"BIANCHI ANNA/TEL", "ROSSI MARIO/ "})) << "causa before Z";

    // "alla Data" shows "&CHIUDI"; it closes every listed appointment.
    QTest::mouseClick(s.findChild<QRadioButton*>("Option1(1)"), Qt::LeftButton);
    EXPECT_TRUE(s.findChild<QPushButton*>("cmdClosAll")->isVisible());
    EXPECT_EQ(s.sospesiLetti().size(), 2);
    // The flag is cleared first, so that its being true afterwards comes from the closing alone.
    gDatiVariati = false;
    Clicca(&s, "cmdClosAll");
    EXPECT_TRUE(gDatiVariati);
    EXPECT_EQ(CercaAppuntamento(123, momento(DataOle(2007, 3, 1), 10, 0), " ").a.stato, "C");
    EXPECT_EQ(CercaAppuntamento(124, momento(DataOle(2007, 3, 2), 10, 0), "TEL").a.stato, "C");
    // Closed appointments do not belong to this list, so it empties itself once both have become
    // C. The one of 18/04/2001 was not listed and must keep its state A.
    EXPECT_EQ(q->model()->rowCount(), 0);
    EXPECT_EQ(CercaAppuntamento(123, momento(DataOle(2001, 4, 18), 10, 0), " ").a.stato, "A");

    // The "X" hides the panel.
    Clicca(&s, "cmdClose(1)");
    EXPECT_FALSE(s.findChild<QCheckBox*>("chkQuali(1)")->isChecked());
    EXPECT_FALSE(q->isVisible());
    EXPECT_EQ(risposte.rimasti(), 0);
}

// The first answer asks for another try, which fails in the same way since the table is gone, and
// the second gives up. That is why the same message is scripted twice before the opening returns
// false.
TEST_F(GAgendaTest, SenzaTabellaNonSiApre)
{
    esegui("DROP TABLE visite.Appuntamenti");
    risposte.poi(MbRisposta::Retry, "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'")
        .poi(MbRisposta::Cancel, "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'");
    EXPECT_FALSE(ApriAgenda(kMartedi));
    EXPECT_EQ(gNumErrore, 9);
    EXPECT_EQ(risposte.ultimo().titolo, "ERRORE");
    EXPECT_EQ(gPeriodo, 3) << "the period is given back when the screen goes";
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(GAgendaTest, LarghezzeDelleColonneDelGiorno)
{
    {
        GAgenda s;
        MostraEAttiva(&s);
        giorno(s);
        EXPECT_EQ(s.grigliaGiorno()->ColWidth(GgNome), 3630) << "the design width, to the pixel";
        // Widths are stored in twips, 15 to the pixel: 300 pixels become 4500. The design width of
        // 3630 is exactly 242 pixels, so it comes back unchanged, whereas 4498 is not a whole
        // number of pixels and is read as 300 pixels, that is 4500.
        s.grigliaGiorno()->horizontalHeader()->resizeSection(GgNome, 300);
        QApplication::processEvents();
    }
    EXPECT_EQ(gDbLavoro.Valore("SELECT LcCol2 FROM dati.LayOutCol WHERE LcChiave = 'tdbgAgenda'").toInt(), 4500);
    EXPECT_EQ(gDbLavoro.Valore("SELECT LcCol7 FROM dati.LayOutCol WHERE LcChiave = 'tdbgAgenda'").toInt(), 10)
        << "a hidden column is stored as the smallest width";
    GAgenda s;
    MostraEAttiva(&s);
    EXPECT_EQ(s.grigliaGiorno()->ColWidth(GgNome), 4500);
    EXPECT_EQ(s.grigliaGiorno()->ColWidth(GgNote), 4500) << "4498 twips to the pixel";
    EXPECT_TRUE(s.grigliaGiorno()->isColumnHidden(GgCodice));
}

// The added client gives two names beginning with ROSSI, while BIANCHI matches a single one. The
// three outcomes of a search by name are thus covered: one match, none, and several that need the
// picker.
TEST_F(GAgendaTest, NomeCercatoEPickerChiusoSenzaScelta)
{
    esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc) VALUES (125, 'ROSSI MARIA')");
    GAgenda s;
    MostraEAttiva(&s);
    giorno(s);
    FlexGrid* g = s.grigliaGiorno();
    doppio(g, rigaOra(g, "14:00"), GgNome);
    ASSERT_TRUE(s.pannelloAperto());
    // One client of that name: its code comes into the code box.
    box(s, 6)->clear();
    // Two rules meet here. Entering the name box with no code first puts the generic client in;
    // leaving it with a typed name then starts a search, which replaces that code with 124.
    Scrivi(box(s, 7), "BIANCHI");
    EXPECT_EQ(box(s, 6)->text(), "9999999") << "entering the name box with no code";
    Lascia(box(s, 7));
    EXPECT_EQ(box(s, 6)->text(), "124");
    EXPECT_EQ(box(s, 7)->text(), "BIANCHI ANNA");
    // No client of that name.
    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    Scrivi(box(s, 7), "NESSUNO");
    Lascia(box(s, 7));
    EXPECT_EQ(risposte.ultimo().titolo, "TARSENDO -ERRORE N. 7");
    EXPECT_EQ(QApplication::focusWidget(), box(s, 7));
    // Two of that name: the picker closed without a choice empties the code, and the
    // confirmation refuses to write an appointment without a client.
    ModaleScriptata modali;
    for (int i = 0; i < 2; ++i)
        modali.poi([](QDialog*) {
            gCodCliente = 0;
            return int(QDialog::Rejected);
        });
    Scrivi(box(s, 7), "ROSSI");
    Lascia(box(s, 7));
    // The window is made active again after the dialog, since QApplication::focusWidget() is only
    // meaningful for the checks below if the screen has the focus back.
    Attiva(&s);
    EXPECT_EQ(modali.mostrate().value(0), "ListaCli");
    EXPECT_EQ(box(s, 6)->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), box(s, 7)) << QApplication::focusWidget()->objectName().toStdString();
    risposte.poi(MbRisposta::Ok, "CLIENTE NON CODIFICATO");
    Clicca(&s, "cmdCli(0)");
    Attiva(&s);
    EXPECT_TRUE(s.pannelloAperto());
    EXPECT_TRUE(righe().isEmpty());
    EXPECT_EQ(modali.rimasti(), 0);
    EXPECT_EQ(risposte.rimasti(), 0);

    // Both client boxes blank: the generic client.
    box(s, 6)->clear();
    box(s, 7)->clear();
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pannelloAperto());
    EXPECT_TRUE(CercaAppuntamento(kClienteGenerico, momento(kMartedi, 14, 0), " ").trovato);
}

TEST_F(GAgendaTest, PickerDegliInterventiENoteNellaGriglia)
{
    appuntamento(123, momento(kMartedi, 9, 0), "VIS", "S", "vecchia");
    GAgenda s;
    MostraEAttiva(&s);
    giorno(s);
    FlexGrid* g = s.grigliaGiorno();
    doppio(g, rigaOra(g, "12:30"), GgNome);
    ASSERT_TRUE(s.pannelloAperto());
    Scrivi(box(s, 6), "123");
    Lascia(box(s, 6));
    ASSERT_EQ(QApplication::focusWidget(), box(s, 8));
    // F4 in the intervention box opens its picker. The rows come by description, TELEFONATA before
    // VISITA, though VIS was inserted first.
    QTest::keyClick(box(s, 8), Qt::Key_F4);
    QApplication::processEvents();
    QTableWidget* p = s.grigliaInterventi();
    ASSERT_TRUE(p->isVisible());
    ASSERT_EQ(p->rowCount(), 2);
    EXPECT_EQ(p->item(0, 1)->text(), "TELEFONATA") << "by description";
    EXPECT_EQ(p->item(1, 1)->text(), "VISITA");
    EXPECT_EQ(p->item(1, 1)->foreground().color(), ColoreRgb(4096));
    // Row 1 is VISITA. Return must close the picker and fill three things: the code, the
    // description as the note and the note's colour. The focus then goes on to box 10, past the
    // note that has just been filled.
    p->setCurrentCell(1, 0);
    QTest::keyClick(p, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(box(s, 8)->text(), "VIS");
    EXPECT_EQ(box(s, 9)->text(), "VISITA");
    EXPECT_EQ(box(s, 9)->palette().color(QPalette::Text), ColoreRgb(4096));
    EXPECT_EQ(QApplication::focusWidget(), box(s, 10));
    Clicca(&s, "cmdCli(0)");
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 12, 30), "VIS").a.note, "VISITA");

    // The note edited in the grid is written; on an empty slot the edit is undone.
    const int nove = rigaOra(g, "09:00");
    doppio(g, nove, GgNote);
    EXPECT_FALSE(s.pannelloAperto()) << "the note is edited in the grid";
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // The editor opens with the old note in it, so it is selected for the typing to replace it.
    // The two blanks typed at the end must not reach the table.
    editor->selectAll();
    QTest::keyClicks(editor, "nuova nota  ");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(CercaAppuntamento(123, momento(kMartedi, 9, 0), "VIS").a.note, "nuova nota");
    EXPECT_TRUE(gDatiVariati);
    const int vuota = rigaOra(g, "20:00");
    // There is no appointment at 20:00 to hold the reason, so the typed text is dropped from the
    // cell. The row count stays at 2: the 09:00 one and the one made at 12:30.
    doppio(g, vuota, GgCausa);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "niente");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->TextMatrix(vuota, GgCausa), "");
    EXPECT_EQ(righe().size(), 2);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(GAgendaTest, DateMemorizzateDoppiClicSulleListeESuggerimenti)
{
    appuntamento(123, momento(DataOle(2007, 3, 1), 16, 30), " ", "S");
    appuntamento(124, DataModelloMese(3), "TEL", "A", " ");
    GAgenda s;
    MostraEAttiva(&s);
    auto* date = s.findChild<QComboBox*>("cmbDate");
    EXPECT_FALSE(date->isVisible());
    // Each call stores the shown day: 6 March first, then 1 March. The third finds 1 March already
    // there and adds nothing, and the earlier date stands first although it was stored later.
    voce(s, "Mua_Memorizza")->trigger();
    EXPECT_TRUE(date->isVisible());
    Scrivi(box(s, 1), "01", 3);
    s.findChild<QAction*>("Mue_Memorizza")->trigger();
    voce(s, "Mua_Memorizza")->trigger();  // already there
    ASSERT_EQ(date->count(), 2);
    EXPECT_EQ(date->itemText(0), "01/03/2007");
    EXPECT_EQ(date->itemText(1), "06/03/2007");

    // The week tips follow the pointer while the left button is held.
    FlexGrid* w = s.grigliaSettimana();
    auto* tips = s.findChild<QFrame*>("pctTips");
    const int riga = rigaOra(w, "16:30");
    const QPoint giovedi = centro(w, riga, 4);
    QTest::mousePress(w->viewport(), Qt::LeftButton, {}, giovedi);
    // The move event is built by hand so that it says the left button is down: in a move the
    // button field is NoButton and the held buttons go in the next argument. Sent directly, it is
    // handled before sendEvent returns, so the tips can be checked at once.
    QMouseEvent muovi(QEvent::MouseMove, QPointF(giovedi), w->viewport()->mapToGlobal(QPointF(giovedi)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->viewport(), &muovi);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(s.findChild<QLabel*>("lbTip(0)")->text(), "123");
    EXPECT_EQ(s.findChild<QLabel*>("lbTip(1)")->text(), "ROSSI MARIO");
    EXPECT_EQ(s.findChild<QLabel*>("lbTip(5)")->text(), "S");
    QTest::mouseRelease(w->viewport(), Qt::LeftButton, {}, giovedi);
    EXPECT_FALSE(tips->isVisible());
    // Without a button held the pointer shows nothing.
    QApplication::sendEvent(w->viewport(), &muovi);
    EXPECT_FALSE(tips->isVisible());

    // A double click on a suspended appointment moves the agenda to it.
    Clicca(&s, "cmdWekDay");
    s.findChild<QCheckBox*>("chkQuali(1)")->setChecked(true);
    QTableView* q = s.lista(1);
    ASSERT_EQ(q->model()->rowCount(), 1);
    // The agenda is moved to 10 March first, since it already stood on the suspended appointment's
    // day and the double click would otherwise prove nothing.
    Scrivi(box(s, 1), "10", 3);
    QTest::mouseClick(q->viewport(), Qt::LeftButton, {}, q->visualRect(q->model()->index(0, 1)).center());
    QTest::mouseDClick(q->viewport(), Qt::LeftButton, {}, q->visualRect(q->model()->index(0, 1)).center());
    EXPECT_EQ(s.giornoMostrato(), DataOle(2007, 3, 1));
    EXPECT_EQ(s.oraScelta(), "16:30");
    // A double click on a template opens the client record on its client.
    s.findChild<QCheckBox*>("chkQuali(0)")->setChecked(true);
    QTableView* p = s.lista(0);
    ASSERT_EQ(p->model()->rowCount(), 1);
    ModaleScriptata modali;
    modali.poi([](QDialog*) {
        EXPECT_EQ(gCodCliente, 124);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(p->model()->index(0, 1)).center());
    QTest::mouseDClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(p->model()->index(0, 1)).center());
    // The check on the client sits inside the scripted function, so it counts only if the dialog
    // was really shown. The empty queue proves that it was.
    EXPECT_EQ(modali.rimasti(), 0);
    EXPECT_EQ(risposte.quanti(), 0);
}
