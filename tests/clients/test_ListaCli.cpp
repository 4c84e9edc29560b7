// Client pickers: the name search of ListaCli with its grid, sorting and choice, the size of
// the list, and the fiscal-code search that fills EleCli.
#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "clients/ui/EleCli.h"
#include "clients/ui/ListaCli.h"
#include "platform/ui/Modale.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
const QString kN35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGH";  // fills the 35-character field

// The clients are chosen in near-identical groups, so that a search which is too wide or too
// narrow returns a different list of codes. The screen size and the list position are globals and
// are fixed here, because the geometry is calculated from them.
struct ListaCliTest : ::testing::Test {
    DatiDiProva dati;
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        gListaCliLeft = 300;
        gListaCliTop = 1200;
        gNumErrore = 0;
        PulisciCliente();
        // Clients 1 and 2 share a fiscal code. 6 and 7, and 8 and 9, differ just where "%" and "_"
        // would act as wildcards. 10 and 11 agree on the first 35 characters. Client 3 has a
        // category that keeps it out of the list unless closed clients are asked for.
        const struct {
            int codice;
            QString nome, gruppo, indirizzo, localita, categoria, iva, cf;
        } clienti[] = {
            {1, "ROSSI MARIO", "", "VIA BETA", "MILANO", "", "", "RSSMRA80A01F205X"},
            {2, "ROSSI LUCA", "", "VIA ALFA", "TORINO", "", "", "RSSMRA80A01F205X"},
            {3, "ROSSINI ANNA", "", "VIA CAPPA", "PAVIA", "ZZZZZ", "", "RSSNNA70B41G388K"},
            {4, "BIANCHI LUCA", "12", "VIA DELTA", "COMO", "", "01234567890", ""},
            {5, "D'ANGELO PIA", "", "", "", "", "0123", ""},
            {6, "50% SRL", "", "", "", "", "01239999999", ""},
            {7, "50X SRL", "", "", "", "", "", ""},
            {8, "A_B SNC", "", "", "", "", "", ""},
            {9, "AXB SNC", "", "", "", "", "", ""},
            {10, kN35, "", "", "", "", "", ""},
            {11, kN35 + "Z", "", "", "", "", "", ""},
            {999999, "ZETA FITTIZIO", "", "", "", "", "", ""},
        };
        // The field called gruppo is stored in CliRagsocEstesa. The constant 5 in CliAbbinamento
        // lets a test see that a search loaded the record and not just the code.
        for (const auto& c : clienti)
            ASSERT_TRUE(gDbOperativo.Execute("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, "
                                             "CliLocalita, CliCategoria, CliPartitaIva, CliCodiceFiscale, CliAbbinamento) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 5)",
                                             {c.codice, c.nome, c.gruppo, c.indirizzo, c.localita, c.categoria, c.iva, c.cf}).ok);
    }

    static QList<int> codici(const ListaCli& l)
    {
        QList<int> r;
        // Grid row 0 holds the headings, so clients start at 1. The placeholder row of an empty
        // search would read as code 0.
        for (int i = 1; i < l.righeGriglia(); ++i) r << l.testoGriglia(i, 0).trimmed().toInt();
        return r;
    }
    static void clicIntestazione(ListaCli& l, int colonna, Qt::MouseButton b)
    {
        QHeaderView* h = l.griglia()->horizontalHeader();
        // The point lies 5 pixels inside the section. The events go to the viewport of the header,
        // since that is the widget that receives the mouse.
        const QPoint p(h->sectionViewportPosition(colonna) + 5, h->height() / 2);
        QTest::mousePress(h->viewport(), b, {}, p);
        QTest::mouseRelease(h->viewport(), b, {}, p);
        QApplication::processEvents();
    }
};
} // namespace

TEST_F(ListaCliTest, CercaNomiCountsAndSetsTheFirstMatch)
{
    struct Caso {
        QString nome;
        bool ancheChiusi;
        QList<int> attesi;
    };
    // ROSSI gives LUCA (2) before MARIO (1), and with closed clients ROSSINI (3) last. A name
    // filling all 35 characters must match exactly and finds just client 10; the same text cut to
    // 33 is a beginning and finds 10 and 11. "BIANCHI LUCA >12" is a name with the group after "
    // >".
    const Caso casi[] = {
        {"ROSSI", false, {2, 1}},
        {"rossi", true, {2, 1, 3}},
        {"BIANCHI LUCA >12", false, {4}},
        {"D'ANGELO", false, {5}},
        {"50%", false, {6}},
        {"A_B", false, {8}},
        {kN35, false, {10}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF", false, {10, 11}},
    };
    ListaCli l;
    for (const Caso& c : casi) {
        l.ancheChiusi()->setChecked(c.ancheChiusi);
        // Reset for each case, so the code found afterwards was set by this search and not by the
        // one before.
        gCodCliente = 0;
        // The search can shorten the text it is given, so it works on a copy and leaves the table
        // of cases alone.
        QString nome = c.nome;
        EXPECT_EQ(l.CercaNomi(nome), c.attesi.size()) << c.nome.toStdString();
        EXPECT_EQ(codici(l), c.attesi) << c.nome.toStdString();
        EXPECT_EQ(gCodCliente, c.attesi.first()) << c.nome.toStdString();
    }
    QString nome = "BIANCHI LUCA >12";
    l.CercaNomi(nome);
    // The text as typed is kept in NomeVideo, while the variable of the caller loses the group
    // part.
    EXPECT_EQ(gCliente.NomeVideo, "BIANCHI LUCA >12");
    EXPECT_EQ(nome, "BIANCHI LUCA") << "the caller's text is cut before \" >\"";
    EXPECT_EQ(gCliente.CliAbbinamento, 5);
    EXPECT_EQ(gCliente.CliIndirizzo.trimmed(), "VIA DELTA");
    EXPECT_EQ(l.testoGriglia(1, 0), "     4");
    EXPECT_EQ(l.testoGriglia(1, 4), "12");
    EXPECT_EQ(l.testoGriglia(0, 3), "Località");

    l.ancheChiusi()->setChecked(true);
    l.CercaNomi(QString("ROSSINI"));
    // Client 3 is the one with category ZZZZZ, and the last column marks it when closed clients
    // are listed.
    EXPECT_EQ(l.testoGriglia(1, 5), "X");
}

TEST_F(ListaCliTest, NothingFoundOrBlankNameLeavesTheCurrentClient)
{
    ListaCli l;
    ASSERT_EQ(l.CercaNomi(QString("ROSSI")), 2);
    // No client has code 77, so it can survive just if neither of the next two searches touches
    // the current client.
    gCodCliente = 77;
    EXPECT_EQ(l.CercaNomi(QString("   ")), 0);
    EXPECT_EQ(codici(l), (QList<int>{2, 1})) << "a blank name leaves the grid";
    EXPECT_EQ(l.CercaNomi(QString("NESSUNO")), 0);
    EXPECT_EQ(gCodCliente, 77);
    // Row 0 is the headings and row 1 the placeholder, whose code is a blank and not a number.
    ASSERT_EQ(l.righeGriglia(), 2);
    EXPECT_EQ(l.testoGriglia(1, 0), " ") << "one placeholder row";
}

TEST_F(ListaCliTest, HeaderPressesResortAndTheOrderCarriesOver)
{
    ListaCli l;
    l.ancheChiusi()->setChecked(true);
    gListaCliAttiva = false;
    ASSERT_EQ(l.CercaNomi(QString("ROSSI")), 3);
    ModaleScriptata modali;
    // The presses need a visible list, so they run inside the script while the dialog is open. By
    // address the order is VIA ALFA (2), VIA BETA (1), VIA CAPPA (3); the left button sorts
    // upwards, the right one downwards.
    modali.poi([&](QDialog* d) {
        Attiva(d);
        clicIntestazione(l, 2, Qt::LeftButton);
        EXPECT_EQ(codici(l), (QList<int>{2, 1, 3})) << "address ascending";
        EXPECT_EQ(gCodCliente, 2) << "the first row of the new order is the current client";
        clicIntestazione(l, 2, Qt::RightButton);
        EXPECT_EQ(codici(l), (QList<int>{3, 1, 2})) << "address descending";
        // Changing the box runs the search again by itself. Client 3 drops out and the descending
        // address order is kept, leaving 1 before 2.
        l.ancheChiusi()->setChecked(false);
        EXPECT_EQ(codici(l), (QList<int>{1, 2}));
        clicIntestazione(l, 0, Qt::LeftButton);  // the code header: no re-run
        EXPECT_EQ(codici(l), (QList<int>{1, 2}));
        return 0;
    });
    MostraModale(&l);
    // The code header was stored as the order column even though the grid did not move. Its effect
    // shows at the next search, which falls back to the name.
    EXPECT_EQ(l.colonnaOrdine(), 0);
    EXPECT_EQ(l.CercaNomi(QString("ROSSI")), 2);
    EXPECT_EQ(codici(l), (QList<int>{2, 1})) << "after the code header: by name ascending";
}

TEST_F(ListaCliTest, ChoosingARowLoadsTheClientOrHandsOverTheCode)
{
    struct Caso {
        QString nome;
        int riga;  // model row chosen
        qint32 codice;
        bool chiusa;
        QString codiceFiscale;  // of the record afterwards
    };
    // Model rows count from 0 without the headings, so row 1 of ROSSI is MARIO (1). Choosing the
    // placeholder does nothing and leaves the list open. Code 999999 is handed over and closes the
    // list, but no record is loaded for it.
    const Caso casi[] = {
        {"ROSSI", 1, 1, true, "RSSMRA80A01F205X"},
        {"NESSUNO", 0, 0, false, ""},
        {"ZETA", 0, 999999, true, ""},
    };
    for (const Caso& c : casi) {
        // Without this the fiscal code loaded in one case could still be there in the next, where
        // an empty one is expected.
        PulisciCliente();
        ListaCli l;
        l.CercaNomi(c.nome);
        ModaleScriptata modali;
        bool aperta = true;
        modali.poi([&](QDialog* d) {
            Attiva(d);
            // Column 1 is picked on purpose: the list has to move the current cell back to column
            // 0 by itself.
            l.griglia()->setCurrentIndex(l.griglia()->model()->index(c.riga, 1));
            QApplication::processEvents();
            EXPECT_EQ(l.griglia()->currentIndex().column(), 0) << "the current column goes back to the code";
            QTest::keyClick(l.griglia(), Qt::Key_Return);
            // Noted while the script still runs: once MostraModale has returned, this would no
            // longer tell whether Return closed the list.
            aperta = d->isVisible();
            return 0;
        });
        MostraModale(&l);
        EXPECT_EQ(gCodCliente, c.codice) << c.nome.toStdString();
        EXPECT_EQ(!aperta, c.chiusa) << c.nome.toStdString();
        EXPECT_EQ(gCliente.CliCodiceFiscale.trimmed(), c.codiceFiscale) << c.nome.toStdString();
    }

    // "&USCITA" clears the current client.
    ListaCli l;
    // The search makes client 2 current, so the 0 found at the end comes from the exit button.
    l.CercaNomi(QString("ROSSI"));
    ModaleScriptata modali;
    modali.poi([&](QDialog* d) {
        Attiva(d);
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        return 0;
    });
    MostraModale(&l);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliente.CliRagsoc.trimmed(), "");
}

TEST_F(ListaCliTest, ListSizeFollowsTheRowsAndStaysOnTheScreen)
{
    struct Caso {
        int righe, top, left;
        int altezza, larghezza, leftAtteso;
    };
    // Header 255 twips, grid lines of 1 pixel, button 375 twips.
    const Caso casi[] = {
        {3, 1200, 300, (270 * 3 + 40) + 375 + 50 + 100, 12080, 300},
        {60, 1200, 300, (270 * 40 + 40) + 375 + 50 + 100, 12080, 300},     // at most 40 rows count
        {40, 4000, 9000, 15000 - 4000 - 140 + 100, 12080, 20000 - 12080 - 30},  // clipped to the screen
    };
    for (const Caso& c : casi) {
        // The wanted position is not an argument: the calculation reads it from these globals.
        gListaCliTop = c.top;
        gListaCliLeft = c.left;
        const GeometriaListaCli g = CalcolaGeometriaListaCli(255, 1, c.righe, 375);
        EXPECT_EQ(g.altezza, c.altezza) << c.righe;
        EXPECT_EQ(g.larghezza, c.larghezza);
        EXPECT_EQ(g.left, c.leftAtteso);
        // Just the height and the left edge give way to the screen; the top stays where it was
        // asked for.
        EXPECT_EQ(g.top, c.top);
    }
}

TEST_F(ListaCliTest, SharedFiscalCodeShowsEleCliAndConfirmsAnotherClient)
{
    struct Caso {
        QString testo;
        qint32 corrente;
        int conta;
        int righe;
    };
    // The text is compared with both fiscal codes and VAT numbers. "0123" begins the VAT numbers
    // of clients 4, 5 and 6, and "RSS" begins the fiscal codes of 1, 2 and 3. A current code of 0
    // means that no client is being edited, so count and rows agree.
    const Caso casi[] = {
        {"RSSMRA80A01F205X", 1, 1, 2},   // the edited client is listed but not counted
        {"RSSNNA70B41G388K", 3, 0, 1},
        {"0123", 0, 3, 3},               // a partial VAT number: every VAT number from 0123
        {"01234567890", 0, 1, 1},
        {"RSS", 0, 3, 3},
    };
    for (const Caso& c : casi) {
        gCodCliente = c.corrente;
        EleCli e;
        EXPECT_EQ(CercaClientiPerCodice(c.testo, e), c.conta) << c.testo.toStdString();
        EXPECT_EQ(e.Lista1()->count(), c.righe) << c.testo.toStdString();
    }

    gCodCliente = 1;
    EleCli e;
    ASSERT_EQ(CercaClientiPerCodice("RSSMRA80A01F205X", e), 1);
    const QString riga = e.Lista1()->item(0)->text();
    // The code is right-aligned to 6, and the name is padded to 30 (11 letters and 19 blanks)
    // before the address.
    EXPECT_TRUE(riga.startsWith("     1-RSSMRA80A01F205X-ROSSI MARIO" + QString(19, ' ') + " VIA BETA")) << riga.toStdString();
    // Set beforehand to show that confirming a different client switches it off again.
    gSaltaControllo = true;
    ModaleScriptata modali;
    modali.poi([](QDialog* d) {
        Attiva(d);
        EXPECT_EQ(d->windowTitle(), "ELENCO CLIENTI");
        auto* lista = d->findChild<QListWidget*>("Lista1");
        EXPECT_EQ(lista->currentRow(), 0);
        // Row 1 is client 2, the other holder of the code. Enter on it just moves the focus; the
        // choice takes effect with the button.
        lista->setCurrentRow(1);
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_TRUE(d->findChild<QPushButton*>("Cmde(0)")->hasFocus()) << "Enter moves to CONFERMA";
        QTest::mouseClick(d->findChild<QPushButton*>("Cmde(0)"), Qt::LeftButton);
        return 0;
    });
    MostraModale(&e);
    EXPECT_EQ(gCodCliente, 2);
    EXPECT_EQ(gCliente.CliRagsoc.trimmed(), "ROSSI LUCA") << "gNumErrore 0: loaded whole";
    EXPECT_FALSE(gSaltaControllo);
}

TEST_F(ListaCliTest, AFailedCodeSearchEmptiesTheListAndReportsTheError)
{
    gCodCliente = 0;
    EleCli e;
    // The list is filled first, since an empty list after the failure proves something only if it
    // had rows before.
    ASSERT_EQ(CercaClientiPerCodice("RSS", e), 3);
    ASSERT_EQ(e.Lista1()->count(), 3);
    // Renaming the table makes the next read fail inside the database, whose own text must then
    // appear in the message.
    ASSERT_TRUE(gDbOperativo.Execute("ALTER TABLE dati.Clienti RENAME TO ClientiAltrove").ok);
    risposte.poi(MbRisposta::Ok, "ERRORE IN LETTURA DEI CLIENTI");
    EXPECT_EQ(CercaClientiPerCodice("0123", e), 0);
    EXPECT_EQ(e.Lista1()->count(), 0) << "no rows of the search before";
    // No scripted answer is left over, so the expected message really was shown.
    EXPECT_EQ(risposte.rimasti(), 0);
    ASSERT_EQ(risposte.quanti(), 1);
    EXPECT_EQ(risposte.ultimo().icona, MbIcona::Critica);
    EXPECT_EQ(risposte.ultimo().titolo, TitoloMessaggio(" -ERRORE"));
    EXPECT_TRUE(risposte.ultimo().testo.contains("no such table"));
}

TEST_F(ListaCliTest, EleCliExitKeepsAndThirdButtonClearsTheCode)
{
    for (bool terzo : {false, true}) {
        gCodCliente = 1;
        EleCli e;
        CercaClientiPerCodice("RSSMRA80A01F205X", e);
        // The button exists just when a caller adds it, and it then answers to the name Cmde(2).
        // Cmde(1) is the exit and keeps code 1.
        if (terzo) e.aggiungiBottone("&NUOVO");
        ModaleScriptata modali;
        modali.poi([terzo](QDialog* d) {
            Attiva(d);
            QTest::mouseClick(d->findChild<QPushButton*>(terzo ? "Cmde(2)" : "Cmde(1)"), Qt::LeftButton);
            return 0;
        });
        MostraModale(&e);
        EXPECT_EQ(gCodCliente, terzo ? 0 : 1);
    }
}

TEST_F(ListaCliTest, MoreThan200OtherClientsAskBeforeListingThe201st)
{
    ASSERT_TRUE(InTransazione([]() {
                    // The loop stops at the first failed insert and returns that result, so the
                    // transaction reports it and the test does not go on with fewer rows.
                    EsitoDb e;
                    for (int i = 0; e && i < 250; ++i)
                        e = gDbOperativo.Execute("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCodiceFiscale) VALUES (?, 'OMONIMO', "
                                                 "'VRDGPP50C10H501Y')", {1000 + i});
                    return e;
                }).ok);
    for (MbRisposta r : {MbRisposta::No, MbRisposta::Yes}) {
        // Clears the messages of the pass before, so the count of 1 below belongs to this pass.
        risposte.azzera();
        risposte.poi(r, "OLTRE 200 CLIENTI: ESTRAGGO TUTTO?");
        // Client 1000 is the edited one, leaving 249 others. The question comes at the 201st
        // other: on No it has been counted but not listed, so the count is 201 and the rows are
        // 200 others plus client 1000. On Yes the count is 249 and the rows are 250.
        const ClientiPerCodice esito = RigheClientiPerCodice("VRDGPP50C10H501Y", 1000);
        EXPECT_EQ(risposte.quanti(), 1);
        EXPECT_EQ(risposte.ultimo().titolo, "ELENCO LUNGO");
        EXPECT_EQ(esito.conta, r == MbRisposta::No ? 201 : 249);
        EXPECT_EQ(esito.righe.size(), r == MbRisposta::No ? 201 : 250) << "200 others and the edited client";
    }
}
