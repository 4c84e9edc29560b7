// The search panel shared by the code/description pickers: the two boxes and their switch, the
// refill on a typed text only, the captions of the commands after a search, and the list's entry.
#include "app/ui/PannelloRicerca.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Builds a search panel in a window that is never shown and drives it by direct calls, recording
// what it reports through its two callbacks. The list is made by the function passed to costruisci
// and filled by righe(). A test puts rows in the list and a text in one of the boxes, then calls
// the panel, which reads both to choose captions and visible commands. With no active window there
// are no focus events, so the list's entry and exit are called by hand.
struct PannelloRicercaTest : ::testing::Test {
    QWidget finestra;
    PannelloRicerca* p = nullptr;
    QTableWidget* griglia = nullptr;
    QStringList entrate;   // objectName of each box the panel entered by itself
    QStringList cambiati;  // objectName of each box whose text asked for a search

    void SetUp() override
    {
        p = new PannelloRicerca(&finestra);
        p->costruisci(
            [this] {
                // The pointer is kept for the tests, while the panel is the Qt parent and deletes
                // the grid.
                griglia = new QTableWidget(0, 2, p);
                griglia->setObjectName(QStringLiteral("TDBGrid2"));
                return griglia;
            },
            2);
        // Set after costruisci, so whatever happens while the panel is built is not recorded.
        p->alEntrare = [this](QLineEdit* b) { entrate << b->objectName(); };
        p->alCambiare = [this](QLineEdit* b) { cambiati << b->objectName(); };
    }
    // Rows run from C0 / DESC 0 upwards, and 0 leaves the list empty.
    void righe(int n)
    {
        QList<QStringList> r;
        for (int i = 0; i < n; ++i) r.append({QStringLiteral("C%1").arg(i), QStringLiteral("DESC %1").arg(i)});
        RiempiGriglia(griglia, r);
    }
    // isVisible() would be false for everything in a window not shown; this asks whether the
    // widget would show if the panel did.
    bool visibile(QWidget* w) const { return w->isVisibleTo(p); }
};

TEST_F(PannelloRicercaTest, ControlsKeepTheirNamesAndFocusOrder)
{
    EXPECT_EQ(p->objectName(), "Picture1");
    for (const char* nome : {"Lcod", "Ldesc", "CodTab", "DescTab", "TDBGrid2", "cmdRt(0)", "cmdRt(1)", "cmdRt(2)"})
        EXPECT_NE(p->findChild<QWidget*>(nome), nullptr) << nome;
    EXPECT_EQ(p->cmdRt[0]->text(), "&CONFERMA");
    EXPECT_EQ(p->cmdRt[1]->text(), "&X SELEZIONA");
    EXPECT_EQ(p->cmdRt[2]->text(), "&USCITA");
    // Tab goes code box, description box, list, commands.
    QStringList ordine;
    // The focus chain is a ring, so the walk starts at the code box and stops at the widget just
    // before it. Labels and other widgets that Tab skips are filtered out by their focus policy.
    for (QWidget* w = p->CodTab; w != p->CodTab->previousInFocusChain(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) ordine << w->objectName();
    EXPECT_EQ(ordine.mid(0, 6), (QStringList{"CodTab", "DescTab", "TDBGrid2", "cmdRt(0)", "cmdRt(1)", "cmdRt(2)"}));
}

TEST_F(PannelloRicercaTest, OneBoxAtATimeAndOnlyTypedTextSearches)
{
    p->mostraBox(false, QStringLiteral("ROMA"));
    EXPECT_FALSE(p->perCodice());
    EXPECT_EQ(p->boxVisibile(), p->DescTab);
    EXPECT_TRUE(visibile(p->Ldesc));
    EXPECT_FALSE(visibile(p->Lcod));
    EXPECT_FALSE(visibile(p->CodTab));
    EXPECT_EQ(p->DescTab->text(), "ROMA");
    EXPECT_TRUE(cambiati.isEmpty()) << "writing the box is no search";
    EXPECT_EQ(p->codiceScritto(), "") << "no code while the search is by description";

    // setText emits textChanged as typing does, so it stands for a typed text, whereas the text
    // written by mostraBox is not reported.
    p->DescTab->setText(QStringLiteral("MI"));
    p->CodTab->setText(QStringLiteral("XX"));  // hidden: no search
    EXPECT_EQ(cambiati, QStringList{"DescTab"});

    p->mostraBox(true, QStringLiteral(" AB  "));
    EXPECT_TRUE(p->perCodice());
    EXPECT_EQ(p->codiceScritto(), " AB") << "only the trailing blanks go";
}

TEST_F(PannelloRicercaTest, EmptyBoxSwitchesToTheOtherEmptied)
{
    p->mostraBox(true, QString());
    // Gives the hidden box something to lose, so the check for an empty text after the switch
    // means something.
    p->DescTab->setText(QStringLiteral("OLD"));
    // The argument is the box being left: leaving the code box shows the description box, and the
    // other way round.
    p->scambiaBox(p->CodTab);
    EXPECT_FALSE(p->perCodice());
    EXPECT_EQ(p->DescTab->text(), "");
    // No window is active: the entry the focus event would have made runs at once.
    EXPECT_EQ(entrate, QStringList{"DescTab"});
    p->scambiaBox(p->DescTab);
    EXPECT_TRUE(p->perCodice());
    EXPECT_EQ(entrate, (QStringList{"DescTab", "CodTab"}));
    // Clearing OLD did change a text, yet it must not start a search.
    EXPECT_TRUE(cambiati.isEmpty());
}

TEST_F(PannelloRicercaTest, CommandsFollowTheMatches)
{
    using B = PannelloRicerca::Bottoni;
    // With no rows, only a search by code with a text that is not blank offers the insertion; two
    // blanks count as no text. One row with a text offers to manage it, by code or by description.
    // One row without a text, or three rows with one, leave the plain selection.
    struct Caso {
        int righe;
        bool codice;
        const char* testo;
        B esito;
        // Whether cmdRt[0] and cmdRt[1] are expected to show, in that order.
        bool conferma, scelta;
        const char* didascalia;
        int modo;
    } casi[] = {
        {0, true, "AB", B::Inserisci, false, true, "&INSERISCI", 2},
        {0, true, "  ", B::Nessuno, false, false, "&X SELEZIONA", 0},
        {0, false, "AB", B::Nessuno, false, false, "&X SELEZIONA", 0},
        {1, true, "AB", B::Gestisci, true, true, "&GESTISCI", 1},
        {1, false, "AB", B::Gestisci, true, true, "&GESTISCI", 1},
        {1, true, "", B::Seleziona, false, true, "&X SELEZIONA", 0},
        {3, true, "AB", B::Seleziona, false, true, "&X SELEZIONA", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.righe << " rows, text '" << c.testo << "', code " << c.codice);
        // The previous case may have hidden the buttons or changed the caption, so each case
        // starts from the same state.
        p->cmdRt[0]->show();
        p->cmdRt[1]->show();
        p->cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
        righe(c.righe);
        p->mostraBox(c.codice, QLatin1String(c.testo));
        const B esito = p->aggiornaBottoni();
        EXPECT_EQ(esito, c.esito);
        EXPECT_EQ(visibile(p->cmdRt[0]), c.conferma);
        EXPECT_EQ(visibile(p->cmdRt[1]), c.scelta);
        EXPECT_EQ(p->cmdRt[1]->text(), c.didascalia);
        EXPECT_EQ(ModoOfferto(esito), c.modo);
    }
}

TEST_F(PannelloRicercaTest, ListEntryAndExit)
{
    p->mostraBox(false, QString());
    righe(0);
    p->listaEntrata();
    EXPECT_FALSE(p->listaAttiva());
    EXPECT_EQ(entrate, QStringList{"DescTab"}) << "an empty list sends the focus back to the box";

    righe(3);
    p->listaEntrata();
    EXPECT_TRUE(p->listaAttiva());
    EXPECT_EQ(p->cmdRt[1]->text(), "&X RICERCA");
    // With no current row the first one is taken.
    EXPECT_EQ(griglia->currentRow(), 0);
    griglia->setCurrentCell(2, 0);
    p->listaEntrata();
    EXPECT_EQ(griglia->currentRow(), 2) << "the row chosen stays current";

    p->listaLasciata();
    EXPECT_EQ(p->cmdRt[1]->text(), "&X SELEZIONA");
    p->cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
    p->listaLasciata();
    EXPECT_EQ(p->cmdRt[1]->text(), "&GESTISCI") << "only the list's own caption is put back";

    // Of these four calls, those from the list and from the exit button with the flag set are
    // accepted. The same list without the flag is refused, and so is a search box even with it.
    EXPECT_TRUE(p->versoRicerca(griglia, true));
    EXPECT_TRUE(p->versoRicerca(p->cmdRt[2], true));
    EXPECT_FALSE(p->versoRicerca(griglia, false));
    EXPECT_FALSE(p->versoRicerca(p->DescTab, true));
}

TEST_F(PannelloRicercaTest, RefillKeepsNoStaleRows)
{
    // Three rows first, so C1 and C2 would still be there if the refill only wrote over the top
    // row.
    righe(3);
    RiempiGriglia(griglia, {{QStringLiteral("Z"), QStringLiteral("ZETA")}});
    ASSERT_EQ(griglia->rowCount(), 1);
    EXPECT_EQ(griglia->item(0, 0)->text(), "Z");
    EXPECT_EQ(griglia->item(0, 1)->text(), "ZETA");
}
} // namespace
