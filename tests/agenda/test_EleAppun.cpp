// The planning list screen driven with clicks and keys: all mode opening empty, client mode
// building its twelve months at once, the month strip with Shift, the layout defaults and the
// layout panel, the row colours, the row menus, the appointment panel's define, modify and new
// saves with their checks, the export opened in the spreadsheet program and the print.
#include "agenda/Interventi.h"
#include "agenda/ui/EleAppun.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Periodo.h"
#include "app/Principale.h"
#include "app/Stampe.h"
#include "app/ui/Tasti.h"
#include "clients/Clienti.h"
#include "clients/Localita.h"
#include "platform/DataOle.h"
#include "platform/ui/MotoreStampa.h"
#include "platform/ui/SpinButton.h"
#include "support/DatiDiProva.h"
#include "support/LetturaNegata.h"
#include "support/ModaleScriptata.h"
#include "support/ProgrammiRegistrati.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"
#include "support/TestoPdf.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Reads a file of the source tree as raw bytes, with no newline conversion. A file that cannot be
// opened gives an empty array, so a caller that depends on the content has to check for it.
QByteArray Sorgente(const QString& relativo)
{
    QFile f(QStringLiteral(TARSENDO_SOURCE_DIR "/") + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Today is 10/03/2026: the strip runs from October 2025 to September 2026. Client 1 is due in
// March with a template of reason VIS (red); client 2 in March without one; client 1 has an
// appointment on 12/03/2026 at 10:00 with a cause, client 2 one on 20/03/2026.
struct EleAppunTest : ::testing::Test {
    // dati comes first, so the globals saved below are those in force once the test data exist.
    // These initialisers run before SetUp replaces the values.
    DatiDiProva dati;
    RispostaScriptata risposte;
    QString iniPrima = gIniProgramma;
    QString tempPrima = gDirTemp;
    QString operatorePrima = gOperatore;

    void SetUp() override
    {
        InstallaGestoreTasti();
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // Layouts and colours are written to this ini, so it has to be the test's own.
        gIniProgramma = dati.iniProgramma();
        // The closing slash matters: file names are appended directly, as in gDirTemp + "EXA.csv".
        gDirTemp = dati.radice() + "temp/";
        QDir().mkpath(gDirTemp);
        gOperatore = "PROVA";
        // Zero opens the list for all clients; a client's code set here before opening would
        // restrict it to that client.
        gCodCliente = 0;
        gNumErrore = 0;
        // Fixes the day, because the month strip, the proposed dates and the window caption all
        // depend on it.
        ImpostaOggi(QDate(2026, 3, 10));
        // CliVisite has one character for each month: the S in third place makes clients 1 and 2
        // due in March. Client 9999999 is the one an appointment falls back to when it is given
        // neither code nor name.
        esegui("INSERT INTO dati.Clienti (CliCodice, CliRagsoc, CliLocalita, CliProvincia, CliVisite) VALUES"
               " (1, 'ROSSI MARIO', 'ROMA', 'RM', '  S         '), (2, 'BIANCHI ANNA', 'MILANO', 'MI', '  S         '),"
               " (9999999, 'CLIENTE GENERICO', '', '', '')");
        esegui("INSERT INTO dati.tabStatiApp (Codice, Descrizione, Tipo) VALUES ('A', 'DA FARE', 'A'), ('F', 'FATTO', 'C'),"
               " ('#', 'TAGLIATO', 'A')");
        // VIS is inserted before TEL, so a list that opens with TEL is sorted and not in insertion
        // order.
        esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA', 255),"
               " ('TEL', 'TELEFONATA', 65280)");
        // A template's ApData comes from the month alone, with no year. A real appointment holds
        // the day plus the hour as a fraction: 10:00 is 10/24.
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAnno)"
               " VALUES (1, ?, 'VIS', ' ', 'A', ' ', 'N', 0), (1, ?, 'TEL', 'CHIAMARE', 'A', 'RINNOVO', 'N', 0),"
               " (2, ?, 'TEL', 'SECONDO', 'A', ' ', 'N', 0)",
               {DataModelloMese(3), DataOle(2026, 3, 12) + 10.0 / 24, DataOle(2026, 3, 20) + 9.0 / 24});
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the globals stop pointing into the
        // test folder while dati still exists.
        ImpostaOggi(QDate());
        gIniProgramma = iniPrima;
        gDirTemp = tempPrima;
        gOperatore = operatorePrima;
        gCodCliente = 0;
        gNumErrore = 0;
    }
    static void esegui(const QString& sql, const QVariantList& v = {})
    {
        // The one connection reaches both the dati and the visite tables. A failed ASSERT ends
        // this helper, not the test.
        ASSERT_TRUE(gDbOperativo.Execute(sql, v).ok) << sql.toStdString();
    }
    // The grid's column as it shows it.
    static QStringList colonna(EleAppun& s, int c)
    {
        // Reads the model and not the view, so hidden columns and rows scrolled out of sight are
        // included.
        QStringList r;
        auto* m = s.griglia()->model();
        for (int i = 0; i < m->rowCount(); ++i) r << m->data(m->index(i, c)).toString();
        return r;
    }
    static QString testo(EleAppun& s, int r, int c)
    {
        auto* m = s.griglia()->model();
        return m->data(m->index(r, c)).toString();
    }
    // tipo is "S" for an appointment and " " for a periodic visit. The first match is returned, or
    // -1 when there is none. Sorting or rebuilding the list moves the rows, so an index must be
    // looked up again afterwards.
    static int rigaDi(EleAppun& s, const QString& codice, const QString& tipo)
    {
        auto* m = s.griglia()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->data(m->index(i, kColApCodice)).toString() == codice && m->data(m->index(i, kColApOrigine)).toString() == tipo)
                return i;
        return -1;
    }
    static void premi(EleAppun& s, int riga, int colonna, Qt::MouseButton b = Qt::LeftButton)
    {
        QTableView* g = s.griglia();
        // The row has to be in view first: the click lands at a point of the viewport, and
        // visualRect gives a usable one only for a visible cell.
        g->scrollTo(g->model()->index(riga, colonna));
        QTest::mouseClick(g->viewport(), b, {}, g->visualRect(g->model()->index(riga, colonna)).center());
    }
    static void scegli(QMenu* menu, const QString& nome)
    {
        // The action must exist and be visible in the menu just opened, so a choice that is hidden
        // for this row fails here and is not triggered.
        QAction* a = menu->findChild<QAction*>(nome);
        ASSERT_TRUE(a) << nome.toStdString();
        ASSERT_TRUE(a->isVisible()) << nome.toStdString();
        menu->hide();
        // The menu took the activation: the screen gets it back, as when a menu closes.
        Attiva(menu->parentWidget()->window());
        a->trigger();
    }
};

} // namespace

TEST_F(EleAppunTest, TuttiIClientiSiApreVuotoELaGrigliaLoDice)
{
    EleAppun s;
    MostraEAttiva(&s);
    // In this mode boxes 7 and 8 filter by province and place; in client mode the same boxes show
    // the client's code and name.
    EXPECT_EQ(s.clienteElenco(), 0);
    EXPECT_EQ(s.righe(), 0);
    EXPECT_EQ(s.griglia()->model()->rowCount(), 0);
    EXPECT_EQ(s.findChild<QLabel*>("lbCliCod")->text(), "Prov.");
    EXPECT_TRUE(s.findChild<QLabel*>("lbCliNom")->isVisible());
    EXPECT_FALSE(s.findChild<QPushButton*>("cmdAna")->isVisible());
    // The current month and the next, the dates following them.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(s.selezionato(i), i == 6 || i == 7) << i;
    // The current month stands in the sixth box, so the strip starts five months earlier and the
    // year changes at the fourth.
    EXPECT_EQ(s.lbMese(1)->text(), "OTT 25");
    EXPECT_EQ(s.lbMese(4)->text(), "GEN 26");
    EXPECT_EQ(s.lbMese(6)->text(), "MAR 26");
    EXPECT_EQ(s.lbMese(12)->text(), "SET 26");
    // Each month's text is whole in its box.
    for (int i = 1; i <= 12; ++i)
        EXPECT_GE(s.lbMese(i)->contentsRect().width(), s.lbMese(i)->fontMetrics().horizontalAdvance(s.lbMese(i)->text()))
            << s.lbMese(i)->text().toStdString();
    // Boxes 1 to 3 are the day, month and year of the start, 4 to 6 those of the end. With March
    // and April selected the period closes on the last day of April.
    QStringList date;
    for (int i = 1; i <= 6; ++i) date << s.txt(i)->text();
    EXPECT_EQ(date, (QStringList{"01", "03", "2026", "30", "04", "2026"}));
    // The empty ini: every column shown, the three options, the caption's blank layout code.
    EXPECT_EQ(s.quali(), "0111");
    // Each character of quali() belongs to the check box of the same index: "0111" leaves only the
    // first, the periodic visits, off.
    EXPECT_FALSE(s.chkQuali(0)->isChecked());
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(s.chkQuali(i)->isChecked()) << i;
    EXPECT_FALSE(s.chkQuali(1)->isVisible()) << "paired rows follow the periodic ones only";
    // The layout governs 17 columns; the three after them stay hidden.
    for (int c = 0; c < 17; ++c) EXPECT_FALSE(s.griglia()->isColumnHidden(c)) << c;
    for (int c = 17; c < 20; ++c) EXPECT_TRUE(s.griglia()->isColumnHidden(c)) << c;
    EXPECT_EQ(s.windowTitle(), "(PROVA) GESTIONE APPUNTAMENTI          Layout: " + QString(15, ' ') +
                                   QLocale().toString(QDate(2026, 3, 10), QLocale::LongFormat));
    EXPECT_EQ(s.colore(0), 16777215u);
    // 9474303 is 255 + 144 * 256 + 144 * 65536, the QColor(255, 144, 144) of the defined rows.
    EXPECT_EQ(s.colore(3), 9474303u);
    EXPECT_EQ(s.chkQuali(1)->palette().color(QPalette::Window), QColor(255, 255, 224));

    risposte.poi(MbRisposta::Ok, "Nessun Appuntamento impostato!");
    // Entering the grid while it is empty brings up the message and sends the focus back to the
    // first date box. The wait below lets that happen before the checks.
    s.griglia()->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, "RICERCA ANAGRAFICHE");
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));

    // Builds the list for the selected period. Periodic visits are still off, so only the two
    // appointments come out.
    Clicca(&s, "CmdR(1)", 3);
    EXPECT_EQ(colonna(s, kColApCodice), (QStringList{"1", "2"}));
    EXPECT_EQ(colonna(s, kColApData), (QStringList{"12/03/2026 10:00", "20/03/2026 09:00"}));
    // Periodic visits: client 1's template colours its reason red on the white row.
    s.chkQuali(0)->setChecked(true);
    EXPECT_TRUE(s.chkQuali(1)->isVisible());
    // Two appointments and two periodic rows: a client due in the month gets a periodic row even
    // without a template, as client 2 does.
    ASSERT_EQ(s.righe(), 4);
    const int r = rigaDi(s, "1", " ");
    // With -1 the model index would be invalid and the colour checks below would say nothing
    // useful.
    ASSERT_GE(r, 0);
    auto* m = s.griglia()->model();
    // 255 in TabAzioni is red, and it colours only the two reason cells. The row's background
    // depends on the kind of row.
    EXPECT_EQ(m->data(m->index(r, kColApCauCod), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(m->index(r, kColApCauDescr), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->data(m->index(r, kColApRagsoc), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    const int app = rigaDi(s, "1", "S");
    EXPECT_EQ(m->data(m->index(app, kColApRagsoc), Qt::BackgroundRole).value<QColor>(), QColor(224, 255, 255));
    EXPECT_EQ(m->data(m->index(app, kColApData), Qt::ToolTipRole).toString(), "12/03/2026 10:00");
    EXPECT_EQ(m->headerData(kColApRagsoc, Qt::Horizontal, Qt::ToolTipRole).toString(), " Situazione del Cliente ");
    // A press on a heading sorts by it; another button descends.
    QHeaderView* h = s.griglia()->horizontalHeader();
    // The point is taken from the section's own position, so the press hits the right heading
    // whatever the widths before it.
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, QPoint(h->sectionViewportPosition(kColApRagsoc) + 5, 5));
    // The same numbering is used for the order kept in the ini, where 4 is also read back as
    // column 4.
    EXPECT_EQ(s.ordine().colonna, 4);
    EXPECT_TRUE(s.ordine().discendente);
    EXPECT_EQ(testo(s, 0, kColApRagsoc), "ROSSI MARIO");
    EXPECT_EQ(testo(s, 3, kColApRagsoc), "BIANCHI ANNA");
}

TEST_F(EleAppunTest, IlClienteCostruisceSubitoISuoiDodiciMesi)
{
    // Must be set before ApriAppuntamenti, which opens the list for this client.
    gCodCliente = 1;
    ModaleScriptata modali;
    bool visto = false;
    // Runs while ApriAppuntamenti has the list open. The checks in here count only if it is
    // called, which is what visto proves afterwards.
    modali.poi([&](QDialog* d) {
        auto& s = *static_cast<EleAppun*>(d);
        visto = true;
        for (int i = 1; i <= 12; ++i) EXPECT_TRUE(s.selezionato(i)) << i;
        QStringList date;
        for (int i = 1; i <= 6; ++i) date << s.txt(i)->text();
        EXPECT_EQ(date, (QStringList{"01", "10", "2025", "30", "09", "2026"}));
        EXPECT_EQ(s.txt(7)->text(), "1");
        EXPECT_EQ(s.txt(8)->text(), "ROSSI MARIO");
        EXPECT_FALSE(s.txt(7)->isEnabled());
        EXPECT_EQ(s.findChild<QLabel*>("lbCliCod")->text(), "Cliente");
        // No button was pressed: in client mode the rows are there as soon as the screen opens.
        EXPECT_EQ(colonna(s, kColApCodice), QStringList{"1"}) << "the client's appointment only";
        s.chkQuali(0)->setChecked(true);
        // All twelve months are selected, but the client is due only in March, so a single
        // periodic row joins the appointment.
        EXPECT_EQ(colonna(s, kColApCodice), (QStringList{"1", "1"}));
        return 0;
    });
    ApriAppuntamenti();
    EXPECT_TRUE(visto);
    EXPECT_EQ(gNumErrore, 0);
}

TEST_F(EleAppunTest, LaStrisciaDeiMesiConShift)
{
    EleAppun s;
    MostraEAttiva(&s);
    // Writes the strip as twelve digits, January 2026 being the fourth.
    auto selezione = [&] {
        QString r;
        for (int i = 1; i <= 12; ++i) r += s.selezionato(i) ? '1' : '0';
        return r;
    };
    // A plain click on a label that is off selects it alone, dropping March and April.
    QTest::mouseClick(s.lbMese(4), Qt::LeftButton);
    EXPECT_EQ(selezione(), "000100000000");
    // With Shift the selection stays one unbroken run: a click beyond it fills every month in
    // between, here 4 to 8, and the dates follow from 01/01 to 31/05.
    QTest::mouseClick(s.lbMese(8), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selezione(), "000111110000");
    QStringList date;
    for (int i = 1; i <= 6; ++i) date << s.txt(i)->text();
    EXPECT_EQ(date, (QStringList{"01", "01", "2026", "31", "05", "2026"}));
    QTest::mouseClick(s.lbMese(6), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selezione(), "000111110000") << "inside the run";
    // On the last month of the run Shift takes that month away.
    QTest::mouseClick(s.lbMese(8), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selezione(), "000111100000") << "at its end";
    // The run was 4 to 7, so the click on 10 also brings in 8 and 9.
    QTest::mouseClick(s.lbMese(10), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selezione(), "000111111100") << "outside it";
    // The only selected label clicked: none, the dates as they were, no periodic rows.
    s.chkQuali(0)->setChecked(true);
    QTest::mouseClick(s.lbMese(6), Qt::LeftButton);
    EXPECT_EQ(selezione(), "000000000000") << "a selected label without Shift: every label off";
    QTest::mouseClick(s.lbMese(6), Qt::LeftButton);
    EXPECT_EQ(selezione(), "000001000000");
    // March is selected again and both clients are due in it.
    EXPECT_EQ(colonna(s, kColApOrigine).count(" "), 2);
    QTest::mouseClick(s.lbMese(6), Qt::LeftButton);
    EXPECT_EQ(selezione(), "000000000000");
    // Start and end keep the values March gave them, 01/03 and 31/03.
    EXPECT_EQ(s.txt(1)->text() + s.txt(2)->text() + s.txt(4)->text() + s.txt(5)->text(), "01033103");
    // Periodic rows come from the selected months, appointments from the dates: with no month
    // selected only the appointments remain.
    EXPECT_EQ(colonna(s, kColApOrigine), (QStringList{"S", "S"}));
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EleAppunTest, IlPannelloDeiLayoutAggiungeESovrascrive)
{
    EleAppun s;
    MostraEAttiva(&s);
    s.apriLayout();
    EXPECT_TRUE(s.pctColonne()->isVisible());
    // The list behind the panel is locked until the panel is confirmed or abandoned.
    EXPECT_FALSE(s.pctBase()->isEnabled());
    for (int c : {0, 5, 6})
        s.findChild<QCheckBox*>(QString("chkColonna(%1)").arg(c))->setChecked(false);
    s.cmbTipo()->setEditText("VISITE");
    // Confirming stores the layout row, records its code and order in the ini, applies it to the
    // grid and updates the caption.
    Clicca(&s, "Command1(0)");
    EXPECT_FALSE(s.pctColonne()->isVisible());
    EXPECT_TRUE(s.pctBase()->isEnabled());
    // The column string has one digit for each column from 0: the zeros at 0, 5 and 6 are the
    // boxes cleared above.
    EXPECT_EQ(gDbOperativo.Valore("SELECT Colonne || '/' || Quali FROM dati.TabEspApp WHERE Codice = 'VISITE'").toString(),
              "01111001111111111/0111");
    EXPECT_TRUE(s.griglia()->isColumnHidden(5));
    // The key starts with ALL because the list is open for all clients.
    EXPECT_EQ(LeggiIni(gIniProgramma, "APPUNTAMENTI", "ALLTIPO"), "VISITE");
    EXPECT_EQ(LeggiIni(gIniProgramma, "APPUNTAMENTI", "ALLORDINE"), "0");
    EXPECT_TRUE(s.windowTitle().contains("Layout: VISITE               "));

    // The same code again overwrites its row.
    s.apriLayout();
    s.findChild<QCheckBox*>("chkColonna(5)")->setChecked(true);
    s.chkQuali(3)->setChecked(false);
    s.cmbTipo()->setEditText("VISITE");
    Clicca(&s, "Command1(0)");
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabEspApp").toInt(), 1);
    // Column 5 is back on, and the last digit of Quali is 0 because chkQuali(3) was cleared while
    // the panel was open.
    EXPECT_EQ(gDbOperativo.Valore("SELECT Colonne || '/' || Quali FROM dati.TabEspApp").toString(),
              "01111101111111111/0110");

    // A saved short column string hides the columns after it; the list opened again takes the layout.
    esegui("INSERT INTO dati.TabEspApp (Codice, Colonne, Quali) VALUES ('CORTO', '00001', '1011')");
    s.apriLayout();
    s.scegliLayout("CORTO");
    // "00001" has five digits: only column 4 is on, and the columns past the end of the string
    // count as off.
    for (int c = 0; c < 17; ++c) EXPECT_EQ(s.griglia()->isColumnHidden(c), c != 4) << c;
    EXPECT_TRUE(s.chkQuali(0)->isChecked());
    // CORTO was only tried out, so VISITE is still the layout in use.
    Clicca(&s, "Command1(1)");
    EXPECT_EQ(s.codiceLayout(), "VISITE") << "ABBANDONA puts back the code";

    // In the combo: Del on a saved code asks (No keeps it), Enter confirms; letters in capitals.
    s.apriLayout();
    s.cmbTipo()->setEditText("CORTO");
    QTest::qWait(10);
    risposte.poi(MbRisposta::No, "CONFERMI LA CANCELLAZIONE DEL LAYOUT 'CORTO'");
    // Delete works on the saved layout whose code is in the box. After No both the row and the
    // text must still be there.
    QTest::keyClick(s.cmbTipo(), Qt::Key_Delete);
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabEspApp").toInt(), 2);
    EXPECT_EQ(s.cmbTipo()->currentText(), "CORTO");
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DEL LAYOUT 'CORTO'");
    QTest::keyClick(s.cmbTipo(), Qt::Key_Delete);
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabEspApp WHERE Codice = 'CORTO'").toInt(), 0);
    // Only VISITE is left; the deleted code also goes from the combo's list.
    EXPECT_EQ(s.cmbTipo()->count(), 1);
    s.cmbTipo()->lineEdit()->clear();
    QTest::keyClicks(s.cmbTipo(), "nuovo");
    // Enter does the same as the confirm button: it saves under the code typed and closes the
    // panel.
    QTest::keyClick(s.cmbTipo(), Qt::Key_Return);
    EXPECT_FALSE(s.pctColonne()->isVisible());
    EXPECT_EQ(s.codiceLayout(), "NUOVO");
    EXPECT_EQ(gDbOperativo.Valore("SELECT COUNT(*) FROM dati.TabEspApp WHERE Codice = 'NUOVO'").toInt(), 1);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(EleAppunTest, MenuDiRigaStatiECancellazioni)
{
    EleAppun s;
    MostraEAttiva(&s);
    s.chkQuali(0)->setChecked(true);
    int r = rigaDi(s, "2", "S");
    // The right button opens the menu that fits the row: this one for appointments, menuVisita()
    // for periodic visits.
    premi(s, r, kColApRagsoc, Qt::RightButton);
    ASSERT_TRUE(s.menuAppuntamento()->isVisible());
    // The tick marks the row's present state, here A, so the menu reads the row each time it
    // opens.
    EXPECT_TRUE(s.menuAppuntamento()->findChild<QAction*>("MuS_Stato(0)")->isChecked());
    EXPECT_FALSE(s.menuAppuntamento()->findChild<QAction*>("MuS_Stato(1)")->isChecked());
    EXPECT_EQ(s.menuAppuntamento()->findChild<QAction*>("MuS_Stato(1)")->text(), "&F=FATTO");
    // The state the row has writes nothing.
    ASSERT_TRUE(gDbVisite.Execute("CREATE TEMP TRIGGER nessuna BEFORE UPDATE ON visite.Appuntamenti"
                                  " BEGIN SELECT RAISE(ABORT, 'scritta'); END")
                    .ok);
    // With the trigger in place an UPDATE would be aborted, and choosing the state already set
    // must not attempt one.
    scegli(s.menuAppuntamento(), "MuS_Stato(0)");
    // The trigger has to go before the next choice, which does write.
    gDbVisite.Execute("DROP TRIGGER temp.nessuna");
    premi(s, r, kColApRagsoc, Qt::RightButton);
    scegli(s.menuAppuntamento(), "MuS_Stato(1)");
    EXPECT_EQ(gDbVisite.Valore("SELECT ApStato FROM visite.Appuntamenti WHERE ApCliente = 2").toString(), "F");
    // Changing the state rebuilds the list, so the row is looked up again.
    r = rigaDi(s, "2", "S");
    ASSERT_GE(r, 0);
    EXPECT_EQ(testo(s, r, kColApStato), "F");
    auto* m = s.griglia()->model();
    EXPECT_EQ(m->data(m->index(r, kColApRagsoc), Qt::BackgroundRole).value<QColor>(), QColor(255, 144, 144))
        << "a closed state takes the colour of the defined rows";

    r = rigaDi(s, "1", "S");
    premi(s, r, kColApRagsoc, Qt::RightButton);
    risposte.poi(MbRisposta::Yes, "Confermi la cancellazione dell'appuntamento");
    scegli(s.menuAppuntamento(), "MuS_Cancella");
    // Deleting marks the row 'S' and leaves it in the table; the list just stops showing it.
    EXPECT_EQ(gDbVisite.Valore("SELECT ApDelete FROM visite.Appuntamenti WHERE ApAzione = 'TEL' AND ApCliente = 1").toString(),
              "S");
    EXPECT_EQ(rigaDi(s, "1", "S"), -1);

    // A periodic row without a template: nothing to delete.
    r = rigaDi(s, "2", " ");
    premi(s, r, kColApRagsoc, Qt::RightButton);
    ASSERT_TRUE(s.menuVisita()->isVisible());
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELL'ASSISTENZA");
    scegli(s.menuVisita(), "MuV_Cancella");
    // The periodic row comes from the client's due month and not from a template, so it is still
    // there, in the same place, after a Yes.
    EXPECT_EQ(rigaDi(s, "2", " "), r);
    r = rigaDi(s, "1", " ");
    premi(s, r, kColApRagsoc, Qt::RightButton);
    risposte.poi(MbRisposta::Yes, "CONFERMI LA CANCELLAZIONE DELL'ASSISTENZA");
    scegli(s.menuVisita(), "MuV_Cancella");
    // 61 is the value DataModelloMese(3) gave the March template in SetUp.
    EXPECT_EQ(gDbVisite.Valore("SELECT ApDelete FROM visite.Appuntamenti WHERE ApData = 61").toString(), "S");
    EXPECT_EQ(colonna(s, kColApCauCod).count("VIS"), 0);
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(EleAppunTest, DefinizioneDaUnaVisitaPeriodicaConIlSuoOrario)
{
    EleAppun s;
    MostraEAttiva(&s);
    s.chkQuali(0)->setChecked(true);
    const int r = rigaDi(s, "1", " ");
    // The press makes the row current before the double click, which is then sent to the same
    // cell.
    premi(s, r, kColApCauCod);
    QTest::mouseDClick(s.griglia()->viewport(), Qt::LeftButton, {},
                       s.griglia()->visualRect(s.griglia()->model()->index(r, kColApCauCod)).center());
    ASSERT_TRUE(s.pctGest()->isVisible());
    EXPECT_EQ(s.modoPannello(), EleAppun::ModoPannello::Definizione);
    EXPECT_EQ(s.findChild<QLabel*>("lbGesApp")->text(), "DEFINIZIONE APPUNTAMENTO DI ASSISTENZA");
    // The client comes from the periodic row and cannot be changed while defining its appointment.
    EXPECT_FALSE(s.txt(9)->isEnabled());
    EXPECT_EQ(s.txt(10)->text(), "ROSSI MARIO");
    QStringList b;
    for (int i = 11; i <= 16; ++i) b << s.txt(i)->text();
    // The panel opens with a full proposal: 10/03/2026 at 08:00 and the reason of the template.
    EXPECT_EQ(b, (QStringList{"10", "03", "2026", "08", "00", "VIS"}));
    EXPECT_EQ(QApplication::focusWidget(), s.txt(11));
    EXPECT_EQ(s.findChild<QLabel*>("lbGweek")->text(), "Martedi'");

    // An hour of 25 is refused with the focus back on the hour.
    Scrivi(s.txt(11), "10");
    Scrivi(s.txt(12), "06");
    // setText enters the hour without key presses, so the wrong value is still in the box when the
    // save checks it.
    s.txt(14)->setText("25");
    risposte.poi(MbRisposta::Ok, "ORA APPUNTAMENTO ERRATA");
    Clicca(&s, "cmdCli(1)", 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    // The message's title depends on the number of the box at fault, here 14, the hour.
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(14));
    // A refused save keeps the panel open with what was typed, so only the hour needs correcting.
    EXPECT_TRUE(s.pctGest()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s.txt(14));
    Scrivi(s.txt(14), "09");
    // The arrow moves the minutes by half an hour, from 00 to 30.
    QTest::mouseClick(s.findChild<SpinButton*>("spbTime(1)")->frecciaSu(), Qt::LeftButton);
    EXPECT_EQ(s.txt(15)->text(), "30");
    Clicca(&s, "cmdCli(1)", 3);
    EXPECT_FALSE(s.pctGest()->isVisible());
    // The template gets 26, the year of the appointment defined from it, while the appointment
    // added below keeps 0.
    EXPECT_EQ(gDbVisite.Valore("SELECT ApAnno FROM visite.Appuntamenti WHERE ApData = 61").toInt(), 26);
    // 09:30 is 9.5/24 of a day. The note was filled with the description of the reason VIS.
    EXPECT_EQ(gDbVisite.Valore("SELECT ApNote || '/' || ApStato || '/' || ApAnno FROM visite.Appuntamenti WHERE ApData = ?",
                               {DataOle(2026, 6, 10) + 9.5 / 24})
                  .toString(),
              "VISITA/A/0");
    // The May period is not the list's period: the periodic row now shows defined.
    EXPECT_EQ(testo(s, rigaDi(s, "1", " "), kColApStato), "C");
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(EleAppunTest, ModificaConLaCausaENuovoSulClienteGenerico)
{
    EleAppun s;
    MostraEAttiva(&s);
    Clicca(&s, "CmdR(1)", 3);
    const int r = rigaDi(s, "1", "S");
    premi(s, r, kColApRagsoc, Qt::RightButton);
    // Modify loads the stored appointment into the panel, including the cause, which must survive
    // a save that does not touch it.
    scegli(s.menuAppuntamento(), "MuS_Modifica");
    ASSERT_TRUE(s.pctGest()->isVisible());
    EXPECT_EQ(s.txt(18)->text(), "RINNOVO") << "the stored cause is loaded";
    EXPECT_EQ(s.txt(17)->text(), "CHIAMARE");
    EXPECT_EQ(s.cmbStato()->currentText(), "A=DA FARE");
    EXPECT_EQ(s.txt(14)->text() + s.txt(15)->text(), "1000");
    // Index 1 is the state F.
    s.cmbStato()->setCurrentIndex(1);
    Clicca(&s, "cmdCli(1)", 3);
    // Day, hour and reason are unchanged, so the key is the same and the row is updated in place
    // instead of a second one being added.
    EXPECT_EQ(gDbVisite.Valore("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApCliente = 1 AND ApAzione = 'TEL'").toInt(), 1);
    EXPECT_EQ(gDbVisite.Valore("SELECT ApCausa || '/' || ApStato || '/' || ApAnno || '/' || ApNote FROM visite.Appuntamenti"
                               " WHERE ApCliente = 1 AND ApAzione = 'TEL'")
                  .toString(),
              "RINNOVO/F/26/TELEFONATA")
        << "the reason's check writes its description into the note";

    // A new appointment with no client and no name goes to the generic client, its note kept.
    s.barraMenu()->actions().at(4)->trigger();
    ASSERT_TRUE(s.pctGest()->isVisible());
    EXPECT_EQ(s.modoPannello(), EleAppun::ModoPannello::Nuovo);
    EXPECT_EQ(s.findChild<QLabel*>("lbGesApp")->text(), "INSERIMENTO DI UN NUOVO APPUNTAMENTO");
    // Unlike a definition, a new appointment lets the client be chosen.
    EXPECT_TRUE(s.txt(9)->isEnabled());
    EXPECT_EQ(s.txt(11)->text() + s.txt(12)->text() + s.txt(13)->text(), "12032026") << "the day of the row pressed";
    // Both boxes are left empty in turn; the generic client is filled in only when the code and
    // the name are both missing.
    Scrivi(s.txt(9), "");
    Lascia(s.txt(9));
    Scrivi(s.txt(10), "");
    Lascia(s.txt(10));
    EXPECT_EQ(s.txt(9)->text(), "9999999");
    EXPECT_EQ(s.txt(10)->text(), "CLIENTE GENERICO");
    Scrivi(s.txt(16), "");
    // The note is typed after the reason, whose check can write into the note box.
    Scrivi(s.txt(17), "NOTA LIBERA");
    Clicca(&s, "cmdCli(1)", 3);
    EXPECT_FALSE(s.pctGest()->isVisible());
    // An empty reason is stored as one blank.
    EXPECT_EQ(gDbVisite.Valore("SELECT ApNote || '/' || ApAzione || '/' || ApStato FROM visite.Appuntamenti"
                               " WHERE ApCliente = 9999999")
                  .toString(),
              "NOTA LIBERA/ /F");
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(EleAppunTest, EsportazioneAperteNelFoglioEStampa)
{
    // The export starts the program named by this ini entry, so it is set before the screen is
    // used.
    dati.ini("APPLICATIVI", "Excel", "/opt/foglio/calc");
    ProgrammiRegistrati programmi;
    EleAppun s;
    MostraEAttiva(&s);
    // The list has not been built yet, so the export stops at the message: no program is started.
    risposte.poi(MbRisposta::Ok, "NESSUN APPUNTAMENTO DA ESPORTARE");
    s.barraMenu()->actions().at(1)->trigger();
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_TRUE(programmi.avvii().isEmpty());
    // The menu bar's actions are reached by position: 0 prints, 1 exports, 2 opens the agenda, 4
    // starts a new appointment.
    s.barraMenu()->actions().at(0)->trigger();
    EXPECT_EQ(risposte.quanti(), 1) << "an empty print says nothing";

    s.chkQuali(0)->setChecked(true);
    s.barraMenu()->actions().at(1)->trigger();
    ASSERT_EQ(programmi.avvii().size(), 1);
    EXPECT_EQ(programmi.avvii()[0].programma, "/opt/foglio/calc");
    // The program receives the full path of the file just written as its only argument.
    EXPECT_EQ(programmi.avvii()[0].argomenti, QStringList{gDirTemp + "EXA.csv"});
    QFile f(gDirTemp + "EXA.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the heading line is compared: fields separated by semicolons, one after the last
    // heading too, and a CRLF at the end.
    EXPECT_TRUE(f.readAll().startsWith("T;ABB.;CODICE;NOMINATIVO;INDIRIZZO;CAP;LOCALITA';PV;TELEFONO;TELEFONO 1;TELEFONO 2;"
                                       "ULT.VIS.;DATA;C.CAUS.;MOTIVAZIONE;S;\r\n"));

    gDirReport = dati.radice() + "report/";
    gDirReportOperatore = gDirReport + dati.operatore() + "/";
    QDir().mkpath(gDirReportOperatore);
    // The print uses the project's own report, copied into the test folder. An empty read stops
    // the test here, before the print engine is involved.
    const QByteArray rpt = Sorgente("reports/Appuntam.rpt");
    ASSERT_FALSE(rpt.isEmpty());
    dati.scrivi("report/Appuntam.rpt", rpt);
    // Called once the report is in its folder and before anything is printed.
    CaricaTabellaModuli();
    gTipoStampa = "V";
    const QString pdf = dati.radice() + "appuntam.pdf";
    // The output is directed to a PDF before the print starts and set back afterwards, so later
    // prints do not go to this file.
    ImpostaUscitaPdf(pdf);
    PEOpenEngine();
    s.barraMenu()->actions().at(0)->trigger();
    ImpostaUscitaPdf(QString());
    PECloseEngine();
    // The header table holds the two ends of the period and a blank for each filter left empty.
    EXPECT_EQ(gDbLavoro.Valore("SELECT TCampo1 || '|' || TCampo2 || '|' || TCampo3 || '|' || TCampo4 FROM PrtTesta").toString(),
              "01/03/2026|30/04/2026| | ");
    // Two appointments and two periodic rows, the same four as in the list.
    EXPECT_EQ(gDbLavoro.Valore("SELECT COUNT(*) FROM PrtAppunt").toInt(), 4);
    QStringList righe;
    // Blank lines are skipped, and so are lines carrying the real current date, which would change
    // every day. simplified() reduces each run of spaces to one, so the comparison does not depend
    // on column spacing.
    for (const QString& r : TestoPdf(pdf).split('\n')) {
        const QString t = r.trimmed();
        if (!t.isEmpty() && !t.contains(QDate::currentDate().toString("dd/MM/yyyy"))) righe << t.simplified();
    }
    const QByteArray atteso = Sorgente("tests/agenda/golden/Appuntam.txt");
    EXPECT_EQ(righe.join('\n').toStdString(), QString::fromUtf8(atteso).trimmed().toStdString());
    // Still the one message from the empty export: the print asked nothing.
    EXPECT_EQ(risposte.quanti(), 1);
}

TEST_F(EleAppunTest, DoppioClicPerColonnaEAgenda)
{
    EleAppun s;
    MostraEAttiva(&s);
    Clicca(&s, "CmdR(1)", 3);
    const int r = rigaDi(s, "2", "S");
    // A press and then a double click on the same cell of client 2's row; the column decides what
    // opens.
    auto doppio = [&](int c) {
        premi(s, r, c);
        QTest::mouseDClick(s.griglia()->viewport(), Qt::LeftButton, {},
                           s.griglia()->visualRect(s.griglia()->model()->index(r, c)).center());
    };
    ModaleScriptata modali;
    qint32 aperto = 0;
    modali.poi([&](QDialog*) {
        // Read while the dialog is open, because this is the client handed to it.
        aperto = gCodCliente;
        return 0;
    });
    // Any value other than 0 would do: the check after the second double click shows that the list
    // clears it.
    gDataDa = 5;
    doppio(kColApRagsoc);
    EXPECT_EQ(modali.mostrate(), QStringList{"SitCliente"});
    EXPECT_EQ(aperto, 2);
    modali.poi([&](QDialog*) {
        aperto = gCodCliente;
        // Plays the part of a client form that changed something. On its return the list rebuilds
        // itself and lowers the flag.
        gDatiVariati = true;
        return 0;
    });
    gDataDa = 5;
    doppio(kColApTelefono);
    // mostrate() gathers every dialog since modali was created, so the first one is still in the
    // list.
    EXPECT_EQ(modali.mostrate(), (QStringList{"SitCliente", "GesCliC"}));
    EXPECT_EQ(aperto, 2);
    EXPECT_EQ(gDataDa, 0);
    EXPECT_FALSE(gDatiVariati) << "the list was rebuilt";
    // The agenda from the menu bar on the day of the row last pressed.
    const int periodoPrima = gPeriodoDefault;
    // Set to a known value, so the check on gPeriodo shows that the agenda starts from the default
    // period.
    gPeriodoDefault = 2;
    int giornoAgenda = 0;
    modali.poi([&](QDialog*) {
        giornoAgenda = gDataDa;
        return 0;
    });
    s.barraMenu()->actions().at(2)->trigger();
    EXPECT_EQ(modali.mostrate().last(), "GAgenda");
    // The appointment is at 09:00, but the agenda receives the whole day without the hour.
    EXPECT_EQ(giornoAgenda, DataOle(2026, 3, 20));
    EXPECT_EQ(gPeriodo, 2);
    // From a row's menu: the row's day.
    premi(s, rigaDi(s, "1", "S"), kColApRagsoc, Qt::RightButton);
    modali.poi([&](QDialog*) {
        giornoAgenda = gDataDa;
        return 0;
    });
    // This row's day is the 12th, so the result differs from the 20th taken a moment ago from the
    // menu bar.
    scegli(s.menuAppuntamento(), "MuS_Agenda");
    EXPECT_EQ(giornoAgenda, DataOle(2026, 3, 12));
    // TearDown does not put this global back, so the test does.
    gPeriodoDefault = periodoPrima;
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(EleAppunTest, IlPickerDegliInterventiELaRicercaPerNome)
{
    EleAppun s;
    MostraEAttiva(&s);
    s.barraMenu()->actions().at(4)->trigger();
    ASSERT_TRUE(s.pctGest()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s.txt(9));
    // A code that is not there.
    risposte.poi(MbRisposta::Ok, "CODICE CLIENTE INESISTENTE");
    // SetUp creates no client 55. The refused code keeps the focus in its own box.
    Scrivi(s.txt(9), "55");
    Lascia(s.txt(9), 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloErrore(9));
    EXPECT_EQ(QApplication::focusWidget(), s.txt(9));
    // One client of that name: taken.
    Scrivi(s.txt(9), "");
    Scrivi(s.txt(10), "ROSSI");
    // "ROSSI" fits one client only, so the code and the full name are filled in without a choice
    // to make.
    Lascia(s.txt(10), 3);
    EXPECT_EQ(s.txt(9)->text(), "1");
    EXPECT_EQ(s.txt(10)->text(), "ROSSI MARIO");
    // The intervention picker, in description order; Enter takes the row.
    s.txt(16)->setFocus();
    QTest::qWait(10);
    QTest::keyClick(s.txt(16), Qt::Key_F4);
    // The picker is a panel inside the screen, not a dialog, so no scripted handler is needed.
    ASSERT_TRUE(s.pctAzioni()->isVisible());
    QTableView* g2 = s.griglia2();
    ASSERT_EQ(g2->objectName(), "TDBGrid2");
    EXPECT_EQ(QApplication::focusWidget(), g2);
    // TELEFONATA comes before VISITA, so TEL is the first row.
    EXPECT_EQ(g2->model()->data(g2->model()->index(0, 0)).toString(), "TEL");
    QTest::keyClick(g2, Qt::Key_Return);
    EXPECT_FALSE(s.pctAzioni()->isVisible());
    EXPECT_EQ(s.txt(16)->text(), "TEL");
    EXPECT_EQ(s.txt(17)->text(), "TELEFONATA");
    // The choice has already filled the note, so the focus skips it and goes to the cause.
    EXPECT_EQ(QApplication::focusWidget(), s.txt(18));
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.pctGest()->isVisible());
    EXPECT_TRUE(s.pctBase()->isEnabled());
    // The same three rows that SetUp wrote.
    EXPECT_EQ(gDbVisite.Valore("SELECT COUNT(*) FROM visite.Appuntamenti").toInt(), 3) << "USCITA writes nothing";
}

TEST_F(EleAppunTest, TastiEDateDelPeriodo)
{
    EleAppun s;
    MostraEAttiva(&s);
    s.txt(1)->setFocus();
    QTest::qWait(10);
    // Down and Enter both go to the next box, Home goes to the first.
    QTest::keyClick(s.txt(1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(2));
    QTest::keyClick(s.txt(2), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(3));
    QTest::keyClick(s.txt(3), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
    QTest::keyClick(s.txt(1), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(8)) << "the panel's boxes are hidden: from 1 up to 8";
    // The spin buttons move a day; boxes that form no date count as today.
    QTest::mouseClick(s.findChild<SpinButton*>("SpinButton1(1)")->frecciaSu(), Qt::LeftButton);
    // One day after 30/04 is 01/05: the carry reaches the month box.
    EXPECT_EQ(s.txt(4)->text() + s.txt(5)->text() + s.txt(6)->text(), "01052026");
    // With "xx" the start is no date, so the step back begins from today, 10/03/2026, and gives
    // 09/03/2026.
    s.txt(1)->setText("xx");
    QTest::mouseClick(s.findChild<SpinButton*>("SpinButton1(0)")->frecciaGiu(), Qt::LeftButton);
    EXPECT_EQ(s.txt(1)->text() + s.txt(2)->text() + s.txt(3)->text(), "09032026");
    // A day above 31 is refused when the box is left.
    risposte.poi(MbRisposta::Ok, "GIORNO INIZIALE ERRATO");
    // Two digits complete the box, so the check runs without a call to Lascia.
    Scrivi(s.txt(1), "32");
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1));
    Scrivi(s.txt(1), "31");
    risposte.poi(MbRisposta::Ok, "DATA INIZIALE ERRATA");
    // 31 and 02 each pass as a day and as a month; only the whole date, 31/02/2026, is wrong, and
    // that is found on leaving the year.
    Scrivi(s.txt(2), "02");
    Lascia(s.txt(3), 3);
    EXPECT_EQ(risposte.rimasti(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s.txt(1)) << "a wrong date sends the focus to its day";
    // The place look-up takes the chosen place.
    Scrivi(s.txt(1), "01");
    ModaleScriptata modali;
    // Stands in for the place picker, which hands back its choice through gLocLocalita.
    modali.poi([](QDialog*) {
        gLocLocalita = "ROMA";
        return 0;
    });
    s.txt(8)->setFocus();
    QTest::qWait(10);
    ASSERT_EQ(QApplication::focusWidget(), s.txt(8));
    QTest::keyClick(s.txt(8), Qt::Key_F4);
    EXPECT_EQ(modali.mostrate(), QStringList{"GesLocalita"});
    EXPECT_EQ(s.txt(8)->text(), "ROMA");
    Clicca(&s, "CmdR(1)", 3);
    // The period is now 01/02/2026 to 01/05/2026 and would include both appointments; it is the
    // place ROMA that leaves client 2 out.
    EXPECT_EQ(colonna(s, kColApCodice), QStringList{"1"});
}

TEST_F(EleAppunTest, IlColoreDiUnTipoDiRigaSiScriveNellIni)
{
    EleAppun s;
    MostraEAttiva(&s);
    Clicca(&s, "CmdR(1)", 3);
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        static_cast<QColorDialog*>(d)->setCurrentColor(QColor(0, 0, 255));
        return int(QDialog::Accepted);
    });
    Clicca(&s, "cmdColor(2)");
    EXPECT_EQ(modali.mostrate(), QStringList{"ScegliColore"});
    // Pure blue is 255 * 65536 = 16711680, the same byte order as the reason colours.
    EXPECT_EQ(LeggiIni(gIniProgramma, "APPUNTAMENTI", "Colore2"), "16711680");
    EXPECT_EQ(s.colore(2), 16711680u);
    auto* m = s.griglia()->model();
    // Row 0 is an appointment, the kind of row colour 2 belongs to; it is repainted without
    // building the list again.
    EXPECT_EQ(m->data(m->index(0, kColApRagsoc), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    // A cancelled dialog changes nothing.
    modali.poi([](QDialog*) { return int(QDialog::Rejected); });
    Clicca(&s, "cmdColor(2)");
    EXPECT_EQ(s.colore(2), 16711680u);
}

TEST_F(EleAppunTest, AppuntamentiIlleggibiliRiprovaOppureNonSiApre)
{
    // Retry reads again (and opens); Cancel leaves gNumErrore 9 and the list is never shown.
    {
        // The last argument limits the denial to one read, so the attempt made after Retry
        // succeeds.
        LetturaNegata negata("Appuntamenti", "ApCausa", 1);
        risposte.poi(MbRisposta::Retry, "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'");
        ModaleScriptata modali;
        // Closes the list as soon as it opens; that it was shown at all is the result wanted.
        modali.poi([](QDialog*) { return 0; });
        ApriAppuntamenti();
        EXPECT_EQ(modali.mostrate(), QStringList{"EleAppun"});
        EXPECT_EQ(risposte.ultimo().titolo, "ERRORE");
    }
    {
        LetturaNegata negata("Appuntamenti", "ApCausa", 1);
        risposte.poi(MbRisposta::Cancel, "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'");
        ModaleScriptata modali;
        ApriAppuntamenti();
        // No handler is queued here, as no dialog may appear after Cancel.
        EXPECT_TRUE(modali.mostrate().isEmpty());
        // By the time ApriAppuntamenti returns, the error number is back to zero.
        EXPECT_EQ(gNumErrore, 0);
    }
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(EleAppunTest, SenzaTabellaDeiLayoutValgonoLeImpostazioniDellIni)
{
    dati.ini("APPUNTAMENTI", "ALLTIPO", "VISITE");
    dati.ini("APPUNTAMENTI", "ALLORDINE", "4");
    dati.ini("APPUNTAMENTI", "Colonna2", "0");
    // The saved row differs from the ini in every setting, so reading it by mistake would show in
    // the checks below.
    esegui("INSERT INTO dati.TabEspApp (Codice, Colonne, Quali) VALUES ('VISITE', '1', '1000')");
    LetturaNegata negata("TabEspApp", "Quali", 1);
    EleAppun s;
    MostraEAttiva(&s);
    // The panel is closed, so isVisible() would be false in either case; isVisibleTo tells whether
    // the combo itself is hidden within it.
    EXPECT_FALSE(s.cmbTipo()->isVisibleTo(s.pctColonne())) << "no combo, no saved layouts";
    // Only Colonna2 is 0 in the ini; a column with no entry counts as shown.
    EXPECT_EQ(s.colonne(), "11011111111111111");
    EXPECT_EQ(s.quali(), "0111");
    EXPECT_EQ(s.ordine().colonna, 4);
    EXPECT_TRUE(s.windowTitle().contains("Layout: VISITE"));
    s.apriLayout();
    // Without the layout table, confirming still records the code and order in the ini.
    Clicca(&s, "Command1(0)");
    EXPECT_EQ(LeggiIni(gIniProgramma, "APPUNTAMENTI", "ALLTIPO"), "VISITE");
    EXPECT_EQ(LeggiIni(gIniProgramma, "APPUNTAMENTI", "ALLORDINE"), "4");
    EXPECT_EQ(gDbOperativo.Valore("SELECT Colonne FROM dati.TabEspApp").toString(), "1") << "the row is left alone";
}
