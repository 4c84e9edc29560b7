// The two list screens of interventions, driven with clicks and keys: the client's
// interventions (InsAzion) and a month's visit reasons (InsAssis), their grids, the adds and
// removals, the saves in one transaction and what a refused save leaves.
#include "agenda/Interventi.h"
#include "agenda/ui/InsAssis.h"
#include "agenda/ui/InsAzion.h"
#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "clients/Clienti.h"
#include "clients/ClienteCorrente.h"
#include "platform/DataOle.h"
#include "platform/ui/RegistroSchermate.h"
#include "support/CommitRifiutati.h"
#include "support/DatiDiProva.h"
#include "support/ModaleScriptata.h"
#include "support/RispostaScriptata.h"
#include "support/SchermataDiProva.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the two dialogs as a user would, with clicks and keys on the real widgets, then compares
// grids, labels and database rows. In both dialogs TDBGrid1 is the list being edited and TDBGrid2
// the catalogue it is filled from; edits reach the client's rows only through cmdCli(1). The
// screens take their input from globals: gCodCliente and gCliente for the client, gNumErrore for
// the month of InsAssis, which comes back as 0 for a good opening and 1 for a failed one. So the
// globals must be set before a screen is constructed.
struct ListeInterventiTest : ::testing::Test {
    DatiDiProva dati;
    // Message boxes are answered from this queue: poi adds an answer with the text expected,
    // rimasti tells how many are still unused. A test that expects no message checks that quanti
    // is 0.
    RispostaScriptata risposte;

    void SetUp() override
    {
        gLarghezzaSchermo = 20000;
        gAltezzaSchermo = 15000;
        // The globals outlive a test, so they are put back to a known state here and again in
        // TearDown.
        gNumErrore = 0;
        gDatiVariati = false;
        gNomiMesi[9] = QStringLiteral("SETTEMBRE");
        gCodCliente = 7;
        gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        esegui("DELETE FROM visite.TabAzioni");
        // Colours are held as red + 256 * green + 65536 * blue: 255 is pure red, 65280 pure green,
        // and 16711680 = 255 * 65536 pure blue. The grids are checked against these as QColor
        // values.
        for (const auto& [codice, descrizione, colore] :
             {std::tuple{"AB1", "PRIMA", 255}, std::tuple{"AB2", "SECONDA", 65280}, std::tuple{"CX", "TERZA", 16711680}})
            esegui("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)",
                   {codice, descrizione, colore});
    }
    void TearDown() override
    {
        gCodCliente = 0;
        gNumErrore = 0;
        gDatiVariati = false;
    }
    static void esegui(const QString& sql, const QVariantList& v = {}) { ASSERT_TRUE(gDbVisite.Execute(sql, v).ok) << sql.toStdString(); }
    static qint64 conta(const QString& sql, const QVariantList& v = {}) { return gDbVisite.Valore(sql, v).toLongLong(); }
    static QTableWidget* griglia(QWidget* s, int n) { return s->findChild<QTableWidget*>(QStringLiteral("TDBGrid%1").arg(n)); }
    // The rectangle of an item is in viewport coordinates and the viewport is what receives the
    // mouse, so the event goes there and not to the table itself. The row must exist, as its item
    // in column 1 is used.
    static void doppioClic(QTableWidget* g, int riga)
    {
        const QRect r = g->visualItemRect(g->item(riga, 1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    static void scegliRiga(QTableWidget* g, int riga)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(riga, 0)).center());
        QApplication::processEvents();
    }
    // Codes are sorted by the inner query so that the joined text can be compared directly, as in
    // "AB1,CX". With no live row the aggregate is null and the result is an empty string.
    static QString azioniVive(qint32 cliente)
    {
        return gDbVisite
            .Valore("SELECT group_concat(AzCodice, ',') FROM (SELECT AzCodice FROM visite.Azioni WHERE AzCliente = ?"
                    " AND AzDelete = ' ' ORDER BY AzCodice)",
                    {cliente})
            .toString();
    }
};

} // namespace

// Client 7 starts with only a marked AB1, which must not show in the grid. Adding AB1 again and
// confirming writes a new live row beside the marked one instead of reviving it, hence one marked
// row and "AB1,CX" live at the end.
TEST_F(ListeInterventiTest, UnClienteSenzaInterventiEIRigheMarcateRestano)
{
    esegui("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (7, 'AB1', 'S')");
    InsAzion s;
    MostraEAttiva(&s);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.findChild<QLabel*>("LbCod")->text(), "7");
    EXPECT_EQ(s.findChild<QLabel*>("LbNome")->text(), "ROSSI MARIO");
    EXPECT_EQ(griglia(&s, 1)->rowCount(), 0);
    EXPECT_EQ(s.findChild<QLabel*>("lbQta")->text(), "");
    // Room for the heading only.
    EXPECT_LT(griglia(&s, 1)->height(), 2 * griglia(&s, 1)->verticalHeader()->defaultSectionSize() + 10);
    EXPECT_EQ(Colonna(griglia(&s, 2), 1), (QStringList{"PRIMA", "SECONDA", "TERZA"}));
    // Row 2 is CX, whose 16711680 must come out as blue; reading the bytes in the opposite order
    // would give red.
    EXPECT_EQ(griglia(&s, 2)->item(2, 0)->foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(griglia(&s, 2)->item(0, 1)->toolTip().contains("Doppio click per aggiungere l'Intervento"));

    doppioClic(griglia(&s, 2), 0);
    doppioClic(griglia(&s, 2), 2);
    doppioClic(griglia(&s, 2), 0);  // already listed: ignored
    EXPECT_EQ(Colonna(griglia(&s, 1), 0), (QStringList{"AB1", "CX"}));
    EXPECT_EQ(s.findChild<QLabel*>("lbQta")->text(), "(2)");
    EXPECT_EQ(griglia(&s, 1)->item(0, 0)->foreground().color(), QColor(255, 0, 0));
    Clicca(&s, "cmdCli(1)");
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(azioniVive(7), "AB1,CX");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Azioni WHERE AzCliente = 7 AND AzDelete = 'S'"), 1);
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ListeInterventiTest, TuttoTolto_Confermato_NessunaRigaViva)
{
    esegui("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (7, 'AB1', ' '), (7, 'AB2', ' '), (8, 'AB1', ' ')");
    InsAzion s;
    MostraEAttiva(&s);
    ASSERT_EQ(Colonna(griglia(&s, 1), 0), (QStringList{"AB1", "AB2"}));
    scegliRiga(griglia(&s, 1), 0);
    // The refusal comes first and must leave both rows, which shows that the removal depends on
    // the answer and not just on the click.
    risposte.poi(MbRisposta::No, "Confermi la cancellazione dell'intervento\n'AB1' - PRIMA");
    Clicca(&s, "cmdDelete");
    EXPECT_EQ(griglia(&s, 1)->rowCount(), 2);
    // Row 0 is chosen both times because the list closes up: the first pass removes AB1, the
    // second finds AB2 in its place.
    for (int i = 0; i < 2; ++i) {
        scegliRiga(griglia(&s, 1), 0);
        risposte.poi(MbRisposta::Yes, "Confermi la cancellazione dell'intervento");
        Clicca(&s, "cmdDelete");
    }
    EXPECT_EQ(griglia(&s, 1)->rowCount(), 0);
    EXPECT_EQ(azioniVive(7), "AB1,AB2") << "nothing written before the confirmation";
    Clicca(&s, "cmdCli(1)");
    EXPECT_EQ(azioniVive(7), "");
    // Client 8 holds the same code AB1, so a save that forgot to filter by client would show here.
    EXPECT_EQ(azioniVive(8), "AB1");
    EXPECT_EQ(risposte.rimasti(), 0);
}

TEST_F(ListeInterventiTest, UnSalvataggioRifiutatoLasciaTuttoELaSchermataAperta)
{
    esegui("INSERT INTO visite.Azioni (AzCliente, AzCodice, AzDelete) VALUES (7, 'AB1', ' ')");
    InsAzion s;
    MostraEAttiva(&s);
    doppioClic(griglia(&s, 2), 1);
    doppioClic(griglia(&s, 2), 2);
    {
        // The fault lasts only for this block. The list holds AB1, AB2 and CX when the save is
        // refused, so the old AB1 has to come back alone.
        CommitRifiutati guasto("Azioni", 2);
        risposte.poi(MbRisposta::Ok, "NESSUNA MODIFICA REGISTRATA");
        Clicca(&s, "cmdCli(1)");
    }
    // The screen stays open after the refusal, so the edited list is still there for another try
    // or for the exit.
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(azioniVive(7), "AB1");
    EXPECT_EQ(risposte.rimasti(), 0);
    // Exit writes nothing.
    Clicca(&s, "cmdCli(0)");
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(azioniVive(7), "AB1");
}

TEST_F(ListeInterventiTest, CatalogoVuotoOTabelleMancantiChiudonoLaSchermata)
{
    struct Caso {
        const char* sql;
        const char* messaggio;
    };
    // The cases build on each other: when WkAzioni is dropped the catalogue is still empty from
    // the first case, yet the message expected is the one about the database, so the missing table
    // is reported ahead of the empty catalogue.
    for (const Caso& c : {Caso{"DELETE FROM visite.TabAzioni", "Non è stata codificata nessun Intervento\nMenu: 'Archivi',  "
                                                                 "Funzione: '9) Interventi'"},
                          Caso{"DROP TABLE visite.WkAzioni", "Database non aggiornato per gli INTERVENTI\nContattare ZELTA"}}) {
        esegui(c.sql);
        for (int schermata = 0; schermata < 2; ++schermata) {
            // For InsAssis 9 is a valid month, so the failed opening can only come from the
            // tables. It also differs from 1, so the check after construction shows that the
            // constructor set the value.
            gNumErrore = 9;
            risposte.poi(MbRisposta::Ok, c.messaggio);
            std::unique_ptr<QDialog> s;
            if (schermata == 0) s = std::make_unique<InsAzion>(); else s = std::make_unique<InsAssis>();
            EXPECT_EQ(gNumErrore, 1);
            MostraEAttiva(s.get(), 3);
            EXPECT_FALSE(s->isVisible()) << c.sql << " " << schermata;
            // Showing the screen closes it and clears the failure mark, so the next screen does
            // not inherit it.
            EXPECT_EQ(gNumErrore, 0);
            EXPECT_EQ(risposte.rimasti(), 0);
        }
    }
}

// Opened by name without a month 1-12 it closes as a failed opening and no month's templates
// change, even on a "CONFERMA" pressed before it closes.
TEST_F(ListeInterventiTest, SenzaMeseSiChiude)
{
    const int set = DataModelloMese(9);
    esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAllarm,"
           " ApAnno) VALUES (7, ?, 'AB1', ' ', 'A', ' ', 'N', 0, 5)",
           {set});
    // The values lie just outside the range 1 to 12 on both sides, with -1 as a negative one.
    for (int mese : {0, 13, -1}) {
        SCOPED_TRACE(mese);
        gNumErrore = mese;
        std::unique_ptr<QDialog> s(CreaSchermata("InsAssis"));
        ASSERT_TRUE(s);
        EXPECT_EQ(gNumErrore, 1);
        EXPECT_EQ(static_cast<InsAssis*>(s.get())->mese(), 0);
        // Called directly, before the screen is shown, as the press that comes ahead of the
        // closing. With no month it must neither mark the template nor add one, which the two
        // counts below check separately.
        static_cast<InsAssis*>(s.get())->conferma();
        MostraEAttiva(s.get(), 3);
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(gNumErrore, 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'N' AND ApAzione = 'AB1'"), 1);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti"), 1);
    }
    EXPECT_EQ(risposte.quanti(), 0);
}

TEST_F(ListeInterventiTest, InterventiApreIlCatalogoERileggeLaLista)
{
    InsAzion s;
    MostraEAttiva(&s);
    ModaleScriptata modali;
    // Stands in for the catalogue dialog: instead of showing it, the step adds a row as the user
    // would have done there.
    modali.poi([](QDialog*) {
        EXPECT_TRUE(gDbVisite.Execute("INSERT INTO visite.TabAzioni (TbaCodice, TbaDescrizione) VALUES ('NEW', 'ALFA')").ok);
        return 0;
    });
    Clicca(&s, "cmdCli(2)");
    EXPECT_EQ(modali.mostrate(), QStringList{"AggAzion"});
    // NEW comes first because the catalogue is ordered by description, and ALFA precedes PRIMA; by
    // code it would have been last.
    EXPECT_EQ(Colonna(griglia(&s, 2), 0), (QStringList{"NEW", "AB1", "AB2", "CX"}));
}

TEST_F(ListeInterventiTest, MotiviDiSettembre)
{
    const int set = DataModelloMese(9);
    auto modello = [&](const char* codice, int anno) {
        esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, ApDelete, ApAllarm,"
               " ApAnno) VALUES (7, ?, ?, ' ', 'A', ' ', 'N', 0, ?)",
               {set, codice, anno});
    };
    modello("AB1", 5);
    modello("AB2", 6);
    modello("OLD", 3);  // its code left the catalogue
    // A real appointment in the same month, at noon (the 0.5), with the same code and year mark as
    // a template. Only the exact date 245 separates the two.
    const double reale = DataOle(2005, 9, 15) + 0.5;
    esegui("INSERT INTO visite.Appuntamenti (ApCliente, ApData, ApAzione, ApDelete, ApAnno) VALUES (7, ?, 'AB1', 'N', 5)",
           {reale});
    gNumErrore = 9;
    InsAssis s;
    EXPECT_EQ(gNumErrore, 0);
    MostraEAttiva(&s);
    EXPECT_EQ(s.findChild<QLabel*>("LbMese")->text(), "SETTEMBRE");
    // OLD has a template but no catalogue row, so it is not listed; the save will therefore treat
    // it as removed.
    EXPECT_EQ(Colonna(griglia(&s, 1), 0), (QStringList{"AB1", "AB2"}));
    EXPECT_EQ(griglia(&s, 1)->currentRow(), 0);

    // The grid deletes its selected row itself; the catalogue adds one.
    scegliRiga(griglia(&s, 1), 1);
    // Unlike cmdDelete in the other screen, the key asks for no confirmation: no answer is queued
    // here, and the change is recorded in gDatiVariati.
    QTest::keyClick(griglia(&s, 1), Qt::Key_Delete);
    EXPECT_TRUE(gDatiVariati);
    EXPECT_EQ(Colonna(griglia(&s, 1), 0), QStringList{"AB1"});
    doppioClic(griglia(&s, 2), 2);
    EXPECT_EQ(Colonna(griglia(&s, 1), 0), (QStringList{"AB1", "CX"}));

    // A refused save leaves the templates as they were and the screen open.
    {
        CommitRifiutati guasto("Appuntamenti", 1);
        risposte.poi(MbRisposta::Ok, "NESSUNA MODIFICA REGISTRATA");
        Clicca(&s, "cmdCli(1)");
    }
    EXPECT_TRUE(s.isVisible());
    // The four are the templates AB1, AB2 and OLD and the real appointment: neither a mark nor the
    // new CX has survived the refusal.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM visite.Appuntamenti WHERE ApDelete = 'N'"), 4);

    Clicca(&s, "cmdCli(1)");
    EXPECT_FALSE(s.isVisible());
    // Joins the deletion mark and the year mark: "N0" is a live template with its year cleared,
    // "S6" a marked one that still carries 6.
    auto stato = [&](const char* codice) {
        return gDbVisite
            .Valore("SELECT ApDelete || ApAnno FROM visite.Appuntamenti WHERE ApCliente = 7 AND ApData = ? AND ApAzione = ?",
                    {set, codice})
            .toString();
    };
    // Rows kept or added come out live with year 0, while AB2, removed by key, and OLD, never
    // listed, are marked and keep their years.
    EXPECT_EQ(stato("AB1"), "N0");
    EXPECT_EQ(stato("AB2"), "S6");
    EXPECT_EQ(stato("OLD"), "S3");
    EXPECT_EQ(stato("CX"), "N0");
    EXPECT_EQ(gDbVisite.Valore("SELECT ApDelete || ApAnno FROM visite.Appuntamenti WHERE ApData = ?", {reale}).toString(), "N5");
    EXPECT_EQ(risposte.rimasti(), 0);
}
