// The client search: the statement from the criteria, the screen's boxes, months, sort and
// choice, and the phone list and labels through the print tables.
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/RicercaClienti.h"
#include "clients/ui/ChkCliC.h"
#include "platform/ui/MotoreStampa.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {
// Builds the thirteen characters of CliVisite with an S at the place of month m and blanks
// elsewhere. mese(3) is two blanks, S, nine blanks and the final blank.
QString mese(int m)
{
    return QString(m - 1, ' ') + "S" + QString(12 - m, ' ') + " ";
}

// Tests the client search at three levels: the statement ComponiRicerca() builds from the
// criteria, the ChkCliC screen that fills those criteria from its boxes, month cells and headers,
// and the print tables filled from the same statement. Six clients are seeded so that each
// criterion picks a different set. Expected results are lists of client codes in order, so they
// check the sorting as well as the selection.
struct ChkCliCTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        InstallaGestoreTasti();
        // These globals and the current client record are shared with other screens and tests, so
        // each test starts with them cleared.
        gRicercaDaAnagrafica = false;
        gClienteSalvato = false;
        PulisciCliente();
        struct C {
            int codice;
            const char *nome, *indirizzo, *cap, *piva, *tel, *categoria;
            // Month flags as built by mese(); thirteen blanks mean no month.
            QString visite;
            // Pairing number, where 0 means not paired.
            int abbin;
        };
        // Clients 1 and 2 differ in name only by the final 2 and share an address but not a
        // postcode, which the labels test needs. Client 5 is closed but otherwise matches like
        // client 1, so it shows up wherever the filter on closed clients is missed. Client 3 has a
        // blank category instead of an empty one and still counts as open.
        const C clienti[] = {
            {1, "ROSSI MARIO", "VIA ROMA 1", "20121", "01234567890", "02123", "", mese(3), 7},
            {2, "ROSSI MARIO 2", "VIA ROMA 1", "20100", "01239999999", "0612", "", mese(7), 0},
            {3, "ROSSINI LUCA", "VIA VERDI 3", "20121", "11111111111", "0245", " ", QString(13, ' '), 5},
            {4, "BIANCHI ANNA", "VIA ALPI 9", "30100", "01230000000", "02", "", mese(3), 0},
            {5, "ROSSI CHIUSO", "VIA ROMA 1", "20121", "22222222222", "02", "ZZZZZ", mese(3), 0},
            {6, "VERDI O'NEIL", "VIA ROMA 1", "20199", "33333333333", "0399", "", QString(13, ' '), 2},
        };
        // CliRagsocEstesa holds the group number: only client 3 is in a group, 12; the others have
        // a blank.
        for (const C& c : clienti)
            ASSERT_TRUE(gDbOperativo
                            .Execute("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliPartitaIva, "
                                     "CliTelefono, CliCategoria, CliVisite, CliAbbinamento, CliRagsocEstesa) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                     {c.codice, c.nome, c.indirizzo, c.cap, c.piva, c.tel, c.categoria, c.visite, c.abbin,
                                      c.codice == 3 ? "12" : " "})
                            .ok);
        // A blank or empty AzDelete leaves the intervention in force and S cancels it. AZ1
        // therefore finds client 3 but not client 4.
        for (const auto& [cli, cod, del] : {std::tuple{3, "AZ1", " "}, {4, "AZ1", "S"}, {1, "AZ2", ""}})
            ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ?)",
                                          {cli, cod, del})
                            .ok);
        for (const auto& [cod, des] : {std::pair{"AZ1", "TELEFONATA"}, {"AZ2", "LETTERA"}})
            ASSERT_TRUE(gDbVisite.Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES (?, ?)", {cod, des}).ok);
    }

    // Runs the criteria straight on the database, without the screen, and keeps the order of the
    // rows.
    static QList<int> codici(const CriteriRicerca& c)
    {
        EsitoDb e;
        QList<int> r;
        for (const QSqlRecord& rec : EseguiRicerca(ComponiRicerca(c), &e)) r << rec.value("CliCodice").toInt();
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        return r;
    }
    static QList<int> griglia(ChkCliC* s)
    {
        QList<int> r;
        // Row 0 is the header and row 1 an empty spacer, so the clients start at row 2.
        for (int i = 2; i < s->righeGriglia(); ++i) r << s->testoGriglia(i, 0).trimmed().toInt();
        return r;
    }
    static void clicCella(ChkCliC* s, int riga, int col, Qt::MouseButton tasto = Qt::LeftButton)
    {
        QTableView* g = s->griglia();
        const QRect r = g->visualRect(g->model()->index(riga, col));
        // Mouse events go to the viewport, because the coordinates from visualRect() refer to it
        // and not to the table. The cell must be scrolled into view for its centre to be hit.
        QTest::mousePress(g->viewport(), tasto, {}, r.center());
        QTest::mouseRelease(g->viewport(), tasto, {}, r.center());
        QApplication::processEvents();
    }
};
} // namespace

TEST_F(ChkCliCTest, CriteriaSelectExactlyTheMatchingClients)
{
    struct Caso {
        const char* nome;
        CriteriRicerca criteri;
        QList<int> attesi;
    };
    // Starts from blank criteria and lets each case set just the fields it is about.
    auto cr = [](auto f) {
        CriteriRicerca c;
        f(c);
        return c;
    };
    // Equal values in the sorted column are ordered by pairing, ascending even when the column is
    // descending. By address descending: VIA VERDI gives 3, VIA ROMA gives 2, 6 and 1 with
    // pairings 0, 2 and 7, VIA ALPI gives 4. By postcode, 20121 puts 3 before 1 because 5 comes
    // before 7. A name of 35 characters is compared whole instead of as a prefix, and the % in a
    // phone number is an ordinary character.
    const Caso casi[] = {
        {"all blank: open clients by code", {}, {1, 2, 3, 4, 6}},
        {"name prefix", cr([](auto& c) { c.nome = "ROSSI"; }), {1, 2, 3}},
        {"name prefix with blank", cr([](auto& c) { c.nome = "ROSSI MARIO"; }), {1, 2}},
        {"name with apostrophe", cr([](auto& c) { c.nome = "VERDI O'"; }), {6}},
        {"name of 35 characters is equality", cr([](auto& c) { c.nome = QString("ROSSI MARIO").leftJustified(35, 'X'); }), {}},
        {"postcode exact", cr([](auto& c) { c.cap = "20121"; }), {1, 3}},
        {"postcode prefix", cr([](auto& c) { c.cap = "201"; }), {1, 2, 3, 6}},
        {"VAT prefix", cr([](auto& c) { c.partitaIva = "0123"; }), {1, 2, 4}},
        {"VAT exact", cr([](auto& c) { c.partitaIva = "01234567890"; }), {1}},
        {"phone prefix, main phone only", cr([](auto& c) { c.telefono = "02"; }), {1, 3, 4}},
        {"phone with wildcard typed literally", cr([](auto& c) { c.telefono = "0%"; }), {}},
        {"March", cr([](auto& c) { c.mese = 3; }), {1, 4}},
        {"July", cr([](auto& c) { c.mese = 7; }), {2}},
        {"intervention in force", cr([](auto& c) { c.azione = "AZ1"; }), {3}},
        {"intervention stored with empty flag", cr([](auto& c) { c.azione = "AZ2"; }), {1}},
        {"closed only", cr([](auto& c) { c.chiusi = true; }), {5}},
        {"closed and March", cr([](auto& c) { c.chiusi = true; c.mese = 3; }), {5}},
        {"paired", cr([](auto& c) { c.abbinati = true; }), {1, 3, 6}},
        {"in a group", cr([](auto& c) { c.inGruppo = true; }), {3}},
        {"name and postcode", cr([](auto& c) { c.nome = "ROSSI"; c.cap = "20121"; }), {1, 3}},
        {"address descending, pairing ascending",
         cr([](auto& c) { c.colonnaOrdine = 4; c.discendente = true; }), {3, 2, 6, 1, 4}},
        {"name descending", cr([](auto& c) { c.colonnaOrdine = 3; c.discendente = true; }), {6, 3, 2, 1, 4}},
        {"postcode ascending, pairing", cr([](auto& c) { c.colonnaOrdine = 5; }), {2, 3, 1, 6, 4}},
    };
    for (const Caso& c : casi) EXPECT_EQ(codici(c.criteri), c.attesi) << c.nome;
    // Typed values are bound: the statement holds none of them.
    CriteriRicerca c;
    c.nome = "X' OR 1=1 --";
    const IstruzioneRicerca i = ComponiRicerca(c);
    EXPECT_FALSE(i.sql.contains("1=1"));
    // The quote in the typed text neither breaks the statement nor widens it: no client has such a
    // name.
    EXPECT_EQ(codici(c), QList<int>{});
}

TEST_F(ChkCliCTest, LabelNames)
{
    // Only digits, marks and blanks at the end are dropped. The 2000 inside ALFA 2000 SRL stays
    // because letters follow it, and a name made of digits alone leaves nothing.
    const std::pair<const char*, const char*> casi[] = {
        {"ROSSI MARIO 2", "ROSSI MARIO"}, {"ROSSI MARIO  12 ", "ROSSI MARIO"}, {"ROSSI MARIO*=", "ROSSI MARIO"},
        {"ROSSI MARIO 3 *", "ROSSI MARIO"}, {"ALFA 2000 SRL", "ALFA 2000 SRL"}, {"123", ""},
    };
    for (const auto& [in, atteso] : casi) EXPECT_EQ(NomeEtichetta(in), atteso) << in;
}

TEST_F(ChkCliCTest, PrintTablesForPhoneListAndLabels)
{
    CriteriRicerca c;
    c.cap = "201";
    const IstruzioneRicerca i = ComponiRicerca(c);
    // Reads the names in the order they were inserted, which is the order of the search.
    auto nomi = [] {
        QStringList r;
        QSqlQuery q = gDbLavoro.Query("SELECT CliRagsoc FROM main.PrtClienti ORDER BY rowid");
        while (q.next()) r << q.value(0).toString();
        return r;
    };
    ASSERT_TRUE(RiempiStampaClienti(i, false, {"", "", "", "201"}).ok);
    EXPECT_EQ(nomi(), (QStringList{"ROSSI MARIO", "ROSSI MARIO 2", "ROSSINI LUCA", "VERDI O'NEIL"}));
    // The fourth criterion given lands in TCampo4. An empty one and one not given at all are both
    // stored as a single blank.
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo4 || '|' || TCampo1 || '|' || TCampo12 FROM main.PrtTesta").toString(), "201| | ");
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM main.PrtTesta").toInt(), 1);
    // Labels: ROSSI MARIO and ROSSI MARIO 2 live at one address: one label.
    ASSERT_TRUE(RiempiStampaClienti(i, true, {}).ok);
    // The table is refilled, not added to. Clients 1 and 2 become one label although their
    // postcodes differ, because cleaned name and address agree; VERDI O'NEIL lives at the same
    // address but has another name and keeps its own.
    EXPECT_EQ(nomi(), (QStringList{"ROSSI MARIO", "ROSSINI LUCA", "VERDI O'NEIL"}));
    ASSERT_TRUE(gDbOperativo.Execute("UPDATE dati.Clienti SET CliIndirizzo = 'VIA MILANO 5' WHERE CliCodice = 2").ok);
    ASSERT_TRUE(RiempiStampaClienti(i, true, {}).ok);
    // With different addresses both stay, and the second is also printed without its final 2.
    EXPECT_EQ(nomi(), (QStringList{"ROSSI MARIO", "ROSSI MARIO", "ROSSINI LUCA", "VERDI O'NEIL"}));
}

TEST_F(ChkCliCTest, ScreenSearchesByBoxMonthAndInterventionAndSortsByHeader)
{
    ChkCliC s;
    MostraEAttiva(&s);
    EXPECT_TRUE(s.windowTitle().contains("RICERCA ANAGRAFICHE"));
    EXPECT_EQ(griglia(&s), QList<int>{}) << "no search at load";
    ScriviDopoIlFuoco(s.btxt(3), "rossi", 0);
    EXPECT_EQ(s.btxt(3)->text(), "ROSSI");
    // Leaving the box starts the search.
    QTest::keyClick(s.btxt(3), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(griglia(&s), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(s.cmdR(1)->isVisible());
    EXPECT_EQ(s.cmdR(1)->text(), "&SELEZIONA");

    // March, then July: one month at a time; July again: none.
    QTest::mouseClick(s.btxt(11), Qt::LeftButton);
    // The month cells start at box 9 for January, so box 11 is March and box 15 is July.
    EXPECT_EQ(s.meseScelto(), 3);
    // The month is added to the name already typed: client 4 also has March but is not a ROSSI.
    EXPECT_EQ(griglia(&s), (QList<int>{1}));
    QTest::mouseClick(s.btxt(15), Qt::LeftButton);
    EXPECT_EQ(s.meseScelto(), 7);
    // Choosing July puts the March cell back to grey; only the chosen month is green.
    EXPECT_EQ(s.btxt(11)->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(s.btxt(15)->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(griglia(&s), (QList<int>{2}));
    QTest::mouseClick(s.btxt(15), Qt::LeftButton);
    EXPECT_EQ(s.meseScelto(), 0);
    EXPECT_EQ(griglia(&s), (QList<int>{1, 2, 3}));

    // Right button on the "INDIRIZZO" header: address descending.
    ScriviDopoIlFuoco(s.btxt(3), "", 0);
    // With the name emptied and no month chosen, the search returns all open clients by code.
    QTest::keyClick(s.btxt(3), Qt::Key_Tab);
    EXPECT_EQ(griglia(&s), (QList<int>{1, 2, 3, 4, 6}));
    // On a header the right button sorts descending and the left one ascending.
    clicCella(&s, 0, 4, Qt::RightButton);
    EXPECT_EQ(s.colonnaOrdine(), 4);
    EXPECT_TRUE(s.ordineDiscendente());
    EXPECT_EQ(griglia(&s), (QList<int>{3, 2, 6, 1, 4}));
    clicCella(&s, 0, 0);  // the code column does not sort
    EXPECT_EQ(s.colonnaOrdine(), 4);
    clicCella(&s, 0, 3);
    EXPECT_FALSE(s.ordineDiscendente());
    EXPECT_EQ(griglia(&s), (QList<int>{4, 1, 2, 3, 6}));

    // Intervention.
    s.cmbAzioni()->setCurrentIndex(1);
    EXPECT_TRUE(s.cmbAzioni()->currentText().startsWith("AZ1   TELEFONATA"));
    s.cmdR(2)->click();
    // Client 4 has the same intervention, but cancelled.
    EXPECT_EQ(griglia(&s), (QList<int>{3}));
    // Pairing and group number are aligned to the right in six characters.
    EXPECT_EQ(s.testoGriglia(2, 1), "     5");
    EXPECT_EQ(s.testoGriglia(2, 2), "    12");
    EXPECT_EQ(s.testoGriglia(2, 3), "ROSSINI LUCA");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ChkCliCTest, ChoosingAnInterventionWaitsForTheSearchToBeAskedFor)
{
    ChkCliC s;
    MostraEAttiva(&s);
    ScriviDopoIlFuoco(s.btxt(3), "rossi", 0);
    QTest::keyClick(s.btxt(3), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(griglia(&s), (QList<int>{1, 2, 3}));
    // Chosen with the keyboard and with the mouse's list: the grid stays as it was.
    s.cmbAzioni()->setFocus();
    QTest::keyClick(s.cmbAzioni(), Qt::Key_Down);
    ASSERT_EQ(s.cmbAzioni()->currentIndex(), 1);
    // A choice made from the open list arrives through this signal, which the arrow key above need
    // not cover, so it is raised by hand.
    emit s.cmbAzioni()->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(griglia(&s), (QList<int>{1, 2, 3}));
    // Only this button applies the intervention chosen.
    s.cmdR(2)->click();
    EXPECT_EQ(griglia(&s), (QList<int>{3}));
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ChkCliCTest, ChoosingARowLoadsTheClientAndLeavingWithoutChoiceKeepsTheCode)
{
    // A leftover code that the constructor must clear, or a screen left without a choice would
    // seem to have chosen client 77.
    gCodCliente = 77;
    ChkCliC s;
    EXPECT_EQ(gCodCliente, 0) << "loading clears the code";
    MostraEAttiva(&s);
    ScriviDopoIlFuoco(s.btxt(4), "3010", 0);
    QTest::keyClick(s.btxt(4), Qt::Key_Tab);
    ASSERT_EQ(griglia(&s), (QList<int>{4}));
    QTableView* g = s.griglia();
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, 3));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_TRUE(s.isVisible()) << "the spacer row cannot be chosen";
    // The first client row; Return on it closes the screen and loads the client into both the
    // global code and the record.
    g->setCurrentIndex(g->model()->index(2, 3));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(gCodCliente, 4);
    EXPECT_EQ(gCliente.CliRagsoc.trimmed(), "BIANCHI ANNA");
    // Stored widths come back at the next load.
    EXPECT_GT(gDbOperativo.Valore("SELECT LcCol4 FROM dati.LayOutCol WHERE LcChiave = 'ChkCliC'").toInt(), 1000);
}

TEST_F(ChkCliCTest, PhoneListPrintsTheFoundClientsToPdf)
{
    gIniProgramma = dati.iniProgramma();
    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    QFile sorgente(QStringLiteral(TARSENDO_SOURCE_DIR) + "/reports/CliTel.rpt");
    ASSERT_TRUE(sorgente.open(QIODevice::ReadOnly));
    // The report layout is copied from the source tree into the test's own report directory, where
    // gDirReport points.
    dati.scrivi("report/CliTel.rpt", sorgente.readAll());
    CaricaTabellaModuli();
    // Any message box that opens while printing gets its default answer, so the test cannot stop
    // at one.
    risposte.rispondiDefault(true);
    gTipoStampa = "V";
    const QString pdf = dati.radice() + "tel.pdf";
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();
    {
        ChkCliC s;
        MostraEAttiva(&s);
        // Pressed before any search, with an empty grid: no file may be produced.
        s.cmdR(3)->click();
        EXPECT_FALSE(QFile::exists(pdf)) << "nothing listed, nothing printed";
        ScriviDopoIlFuoco(s.btxt(3), "ROSSI", 0);
        QTest::keyClick(s.btxt(3), Qt::Key_Tab);
        s.cmdR(3)->click();
    }
    // The screen is destroyed at the end of the block above, before the engine is closed, and the
    // PDF is read only after that.
    PECloseEngine();
    // Ends the redirection, which would otherwise also catch the printing of later tests.
    ImpostaUscitaPdf(QString());
    const QString t = TestoPdf(pdf);
    for (const char* atteso : {"ROSSI MARIO", "ROSSI MARIO 2", "ROSSINI LUCA", "02123", "0612", "ROSSI"})
        EXPECT_TRUE(t.contains(atteso)) << atteso << "\n" << t.toStdString();
    // BIANCHI does not match the name typed. ROSSI CHIUSO does, but is closed and must not be
    // printed.
    EXPECT_FALSE(t.contains("BIANCHI"));
    EXPECT_FALSE(t.contains("CHIUSO"));
}

TEST_F(ChkCliCTest, StoredColumnWidthsAreAppliedAtLoadAndTheExitStoresTheChangedOnes)
{
    // The default widths, measured before any layout is stored, to compare with the columns that
    // must ignore the stored value.
    QList<int> predefinite;
    {
        ChkCliC s;
        for (int c = 0; c < ChkCliC::kColonne; ++c) predefinite << s.griglia()->columnWidth(c);
    }
    // Column 4 stored wide, column 2 with nothing stored, column 3 with the 1 twip of a hidden column.
    ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO dati.LayOutCol (LcChiave, LcCol4, LcCol2, LcCol3) VALUES ('ChkCliC', 4500, 0, 1)").ok);
    ChkCliC s;
    QTableView* g = s.griglia();
    // Widths are stored in twips, fifteen to the pixel here, and the stored columns count from 1:
    // LcCol4 is grid column 3, and 4500 twips make 300 pixels.
    EXPECT_EQ(g->columnWidth(3), 300);
    // A stored 0 means that nothing was saved, so the default width stays.
    EXPECT_EQ(g->columnWidth(1), predefinite.at(1));
    EXPECT_EQ(g->columnWidth(2), predefinite.at(2)) << "a hidden column's 1 twip is no width to give";
    MostraEAttiva(&s);
    g->setColumnWidth(5, 111);
    QTest::mouseClick(s.findChild<QPushButton*>("CmdR(0)"), Qt::LeftButton);
    EXPECT_FALSE(s.isVisible());
    // Grid column 5 is saved as LcCol6, in twips: 111 pixels become 1665.
    EXPECT_EQ(gDbOperativo.Valore("SELECT LcCol6 FROM dati.LayOutCol WHERE LcChiave = 'ChkCliC'").toInt(), 111 * 15);
    // The column that was not resized keeps the value it had, without loss in the conversion to
    // pixels and back.
    EXPECT_EQ(gDbOperativo.Valore("SELECT LcCol4 FROM dati.LayOutCol WHERE LcChiave = 'ChkCliC'").toInt(), 4500);
}

TEST_F(ChkCliCTest, ALongResultIsReadAsTheGridScrollsAndTheNameSearchTakesItsIndex)
{
    // Adds a thousand open clients, with codes from 100 to 1099, to the five open ones of the
    // fixture.
    ASSERT_TRUE(gDbOperativo.Execute("WITH RECURSIVE n(x) AS (SELECT 100 UNION ALL SELECT x + 1 FROM n WHERE x < 1099)"
                                     " INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliCategoria) SELECT x, 'CLIENTE ' || x, '' FROM n")
                    .ok);
    ChkCliC s;
    MostraEAttiva(&s);
    s.cmdR(2)->click();
    ASSERT_EQ(s.clientiElencati(), 1005);
    // The 1005 clients plus the header and the spacer row.
    EXPECT_EQ(s.righeGriglia(), 1007);
    EXPECT_EQ(s.testoGriglia(2, 0).trimmed(), "1");
    // The last row can be read at once, although the grid has not been scrolled there.
    EXPECT_EQ(s.testoGriglia(1006, 3), "CLIENTE 1099");
    QTableView* g = s.griglia();
    g->setFocus();
    g->scrollToBottom();
    // Rows 2 to 6 hold the five fixture clients and row 7 holds code 100, so row 1005 is code
    // 1098.
    g->setCurrentIndex(g->model()->index(1005, 3));
    QApplication::processEvents();
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(gCodCliente, 1098);

    // The name searches read a range of the name index.
    auto piano = [](const IstruzioneRicerca& i) {
        // Asks SQLite how it would run the statement, with the same bound values; column 3 of each
        // plan row is its description.
        QSqlQuery q = gDbOperativo.Query("EXPLAIN QUERY PLAN " + i.sql, i.valori);
        QString t;
        while (q.next()) t += q.value(3).toString() + "\n";
        return t;
    };
    CriteriRicerca c;
    c.nome = "CLIENTE 10";
    c.colonnaOrdine = 3;
    // A name prefix must become a range with a lower and an upper bound on CliRagsoc, so that only
    // the matching part of the index is read. The index name is left open except for its start.
    EXPECT_TRUE(piano(ComponiRicerca(c)).contains(QRegularExpression(R"(USING INDEX Clienti_\w+ \(CliRagsoc>\? AND CliRagsoc<\?\))")))
        << piano(ComponiRicerca(c)).toStdString();

    // Every sort of the grid, either way, open or closed clients, walks an index in its order: the
    // first page never waits for every match to be sorted.
    for (const bool chiusi : {false, true})
        for (int colonna = 0; colonna < 16; ++colonna)
            for (const bool discendente : {false, true}) {
                // Only state, column and direction are set, which gives 64 plans in all.
                CriteriRicerca o;
                o.chiusi = chiusi;
                o.colonnaOrdine = colonna;
                o.discendente = discendente;
                const QString p = piano(ComponiRicerca(o));
                // SQLite adds this line when it has to collect and sort the rows itself; without
                // it the rows already come out in index order.
                EXPECT_FALSE(p.contains("USE TEMP B-TREE FOR ORDER BY"))
                    << "column " << colonna << (discendente ? " descending" : "") << (chiusi ? " closed" : "") << ":\n"
                    << p.toStdString();
            }
}
