// The control screen's deviation panels on a host of their own: the variance panel's band
// drawn by the boxes and the spin arrows, a refused pair put back, the three buttons and the
// ini keys; the balance panel; the balance-deviation check and the list's checks it switches.
#include "FixturePersonalizzazione.h"

#include "app/Avvio.h"
#include "personalisation/ui/ElencoClientiCkPers.h"
#include "personalisation/ui/PannelliScostamento.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/SpinButton.h"
#include "support/SchermataDiProva.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Takes the place of the control screen: it is the parent of the panels, lays out the balance
// check box and records what the hooks are told. The lists keep each call in order, so a missing
// or repeated one shows.
struct Ospite : QWidget {
    QLineEdit* txtAltro = new QLineEdit(this);
    PannelliScostamento* p = nullptr;
    QList<bool> base;
    int spostamenti = 0;
    QList<bool> saldo;

    Ospite()
    {
        resize(900, 600);
        auto* l = new QVBoxLayout(this);
        l->addWidget(txtAltro);
        p = new PannelliScostamento(this);
        l->addWidget(p->chkScSaldo(), 0, Qt::AlignLeft);
        l->addStretch(1);
        GanciScostamento g;
        g.abilitaBase = [this](bool si) { base << si; };
        g.spostaStesso = [this] { ++spostamenti; };
        g.scostamentoSaldo = [this](bool si) { saldo << si; };
        p->impostaGanci(g);
    }
};

// The ini path and the default locale are shared by the whole process. The members take the
// earlier values at construction, before SetUp replaces them, and TearDown puts them back. The C
// locale makes "12.5" use a point.
struct PannelliTest : PersonalizzazioneTest {
    QString iniPrima = gIniProgramma;
    QLocale localePrima;
    void SetUp() override
    {
        PersonalizzazioneTest::SetUp();
        gIniProgramma = dati.iniProgramma();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        gIniProgramma = iniPrima;
        QLocale::setDefault(localePrima);
        PersonalizzazioneTest::TearDown();
    }
    void ini(const char* chiave, const char* valore) { ScriviIni(gIniProgramma, "PARAMETRI", chiave, valore); }
    QString ini(const char* chiave) { return LeggiIni(gIniProgramma, "PARAMETRI", chiave); }
    // The band as drawn: its edges in twips, checked against the frame's pixels.
    std::pair<int, int> banda(const Ospite& o)
    {
        // Each edge is converted to pixels by itself and the width is the difference; converting
        // the width separately could end a pixel off.
        const QFrame* s = o.p->shpScost();
        const int sx = s->property("sinistraTwips").toInt(), dx = s->property("destraTwips").toInt();
        EXPECT_EQ(s->x(), PixelDaTwips(sx));
        EXPECT_EQ(s->x() + s->width(), PixelDaTwips(dx));
        return {sx, dx};
    }
};

TEST_F(PannelliTest, PannelloDellaVarianza)
{
    // An empty key and one that is no number both read as 0; "abc" later shows that leaving
    // without confirming writes nothing.
    ini("varmin", "");
    ini("varmax", "abc");
    esegui("INSERT INTO main.ChkVarSaldi (Cliente, Mandato) VALUES (10, 'M1')");
    Ospite o;
    o.p->carica();
    MostraEAttiva(&o);
    o.p->apriVarianza();
    EXPECT_TRUE(o.p->pctScVarz()->isVisible());
    EXPECT_EQ(o.base, QList<bool>{false});
    EXPECT_EQ(gDbLavoro.Valore("SELECT count(*) FROM main.ChkVarSaldi").toInt(), 0) << "emptied at the opening";
    EXPECT_EQ(o.p->txtScVarz(1)->text(), "0");
    EXPECT_EQ(o.p->txtScVarz(2)->text(), "0");
    // The drawing uses 5.5 twips for each point of deviation: left edge 700 - 5.5 * lower, right
    // edge 1800 + 5.5 * upper. With 0 and 0 that is 700 and 1800; with -100 on both sides the
    // edges meet at 1250, the yield line.
    EXPECT_EQ(banda(o), std::make_pair(700, 1800));
    EXPECT_EQ(o.p->lineRend()->x(), PixelDaTwips(1250));
    EXPECT_EQ(o.p->lineVar(1)->x(), PixelDaTwips(700));
    EXPECT_EQ(o.p->lineVar(2)->x(), PixelDaTwips(1800));

    // sbFissa(0): a band of no width on the yield line.
    Clicca(o.p->pulsante(PulsanteScostamento::sbFissa0)->frecciaGiu());
    EXPECT_EQ(o.p->txtScVarz(1)->text(), "-100");
    EXPECT_EQ(o.p->txtScVarz(2)->text(), "-100");
    EXPECT_EQ(banda(o), std::make_pair(1250, 1250));
    EXPECT_FALSE(o.p->pulsante(PulsanteScostamento::sbFissa0)->frecciaSu()->isVisible()) << "an arrow with no use";

    // Typed and left: -150 / 0.
    Clicca(o.p->pulsante(PulsanteScostamento::sbFissa2)->frecciaGiu());
    Scrivi(o.p->txtScVarz(1), "-150");
    Lascia(o.p->txtScVarz(1));
    // 700 + 5.5 * 150 = 1525, while 1800 shows that the button had set the upper deviation back to
    // 0.
    EXPECT_EQ(banda(o), std::make_pair(1525, 1800));

    // -250 / -50 would invert the band: the boxes get back -150 / 0, the band stays.
    o.p->txtScVarz(1)->setText("-250");
    // The left edge would fall at 700 + 1375 = 2075 and the right one at 1800 - 275 = 1525. Text
    // set by code does not finish an edit, so the pair is judged on leaving the second box, and
    // both boxes go back.
    Scrivi(o.p->txtScVarz(2), "-50");
    Lascia(o.p->txtScVarz(2));
    EXPECT_EQ(o.p->txtScVarz(1)->text(), "-150");
    EXPECT_EQ(o.p->txtScVarz(2)->text(), "0");
    EXPECT_EQ(banda(o), std::make_pair(1525, 1800));

    // The arrows: left widens the lower side, right the upper one.
    Clicca(o.p->pulsante(PulsanteScostamento::sbScD1)->frecciaGiu());
    EXPECT_EQ(o.p->txtScVarz(1)->text(), "-140");
    Clicca(o.p->pulsante(PulsanteScostamento::sbScU1)->frecciaSu());
    // This button moves by 1, the one before by 10.
    EXPECT_EQ(o.p->txtScVarz(1)->text(), "-141");
    Clicca(o.p->pulsante(PulsanteScostamento::sbScD4)->frecciaSu());
    EXPECT_EQ(o.p->txtScVarz(2)->text(), "10");
    // The left edge is 700 + 5.5 * 141 = 1475.5, drawn at 1476; the right one is 1800 + 55.
    EXPECT_EQ(banda(o), std::make_pair(700 + 776, 1855)) << "775.5 rounds away from zero";

    // "&RIPRISTINA": the screen's pair back, the panel open; "&USCITA" keeps nothing.
    Clicca(o.p->cmdScVarz(1));
    EXPECT_EQ(o.p->txtScVarz(1)->text(), "0");
    EXPECT_EQ(banda(o), std::make_pair(700, 1800));
    EXPECT_TRUE(o.p->pctScVarz()->isVisible());
    // Gives the exit something to discard: the upper box has changed, yet varmax must stay 0 and
    // its key must keep "abc".
    Clicca(o.p->pulsante(PulsanteScostamento::sbScU2)->frecciaSu());
    Clicca(o.p->cmdScVarz(2));
    EXPECT_FALSE(o.p->pctScVarz()->isVisible());
    EXPECT_EQ(o.base.last(), true);
    EXPECT_EQ(o.spostamenti, 0);
    EXPECT_EQ(o.p->varmax(), 0);
    EXPECT_EQ(ini("varmax"), "abc");

    // "&CONFERMA": the pair kept and written, the same client analysed again.
    o.p->apriVarianza();
    // One step ends at 1 and not 2, so the reopened panel starts from the kept pair, not from the
    // abandoned one.
    Clicca(o.p->pulsante(PulsanteScostamento::sbScU2)->frecciaSu());
    Scrivi(o.p->txtScVarz(1), "12.5");
    Clicca(o.p->cmdScVarz(0));
    EXPECT_FALSE(o.p->pctScVarz()->isVisible());
    EXPECT_EQ(o.base.last(), true);
    EXPECT_EQ(o.spostamenti, 1);
    EXPECT_DOUBLE_EQ(o.p->varmin(), 12.5);
    EXPECT_DOUBLE_EQ(o.p->varmax(), 1);
    EXPECT_EQ(ini("varmin"), "12.5");
    EXPECT_EQ(ini("varmax"), "1");
}

TEST_F(PannelliTest, PannelloDelSaldo)
{
    ini("sldmin", "-5");
    ini("sldmax", "7");
    Ospite o;
    o.p->carica();
    MostraEAttiva(&o);
    o.p->apriSaldo();
    EXPECT_TRUE(o.p->pctScSaldo()->isVisible());
    EXPECT_EQ(o.base, QList<bool>{false});
    EXPECT_EQ(o.p->txtScSaldo(1)->text(), "-5");
    EXPECT_EQ(o.p->txtScSaldo(2)->text(), "7");
    // The same bad text meets two ends: button 1 puts back the screen's -5, button 0 takes it as 0
    // and writes that to the ini file. The panel stays open after the first, as more is typed into
    // it.
    Scrivi(o.p->txtScSaldo(1), "x");
    Clicca(o.p->cmdScSld(1));
    EXPECT_EQ(o.p->txtScSaldo(1)->text(), "-5");
    Scrivi(o.p->txtScSaldo(1), "x");
    Scrivi(o.p->txtScSaldo(2), "3");
    Clicca(o.p->cmdScSld(0));
    EXPECT_FALSE(o.p->pctScSaldo()->isVisible());
    EXPECT_EQ(o.spostamenti, 1);
    EXPECT_DOUBLE_EQ(o.p->sldmin(), 0) << "no number reads as 0";
    EXPECT_DOUBLE_EQ(o.p->sldmax(), 3);
    EXPECT_EQ(ini("sldmin"), "0");
    EXPECT_EQ(ini("sldmax"), "3");
}

TEST_F(PannelliTest, AnalisiPerScostamentoSaldo)
{
    // These settings are the exact opposite of what the balance check imposes, so all three boxes
    // have to change when it is ticked and again when it is cleared.
    ini("CHKPERS0", "N");
    ini("CHKPERS1", "S");
    ini("CHKPERS2", "N");
    Ospite o;
    auto* elenco = new ElencoClientiCkPers(nullptr, false, &o);
    o.layout()->addWidget(elenco->parametri());
    // The panel switches the list's checks through this link, so it has to be set before the box
    // is clicked.
    o.p->impostaElenco(elenco);
    elenco->carica();
    o.p->carica();
    MostraEAttiva(&o);
    EXPECT_FALSE(elenco->chkCheCK(0)->isChecked());
    Clicca(o.p->chkScSaldo());
    EXPECT_TRUE(o.p->scostamentoSaldo());
    EXPECT_EQ(o.saldo, QList<bool>{true});
    EXPECT_TRUE(elenco->chkCheCK(0)->isChecked());
    EXPECT_FALSE(elenco->chkCheCK(1)->isChecked());
    EXPECT_TRUE(elenco->chkCheCK(2)->isChecked());
    EXPECT_EQ(ini("CHKPERS0"), "N") << "the screen's own setting writes no key";
    // Clearing the box must bring back the three settings loaded from the ini file, not keep those
    // of the balance analysis.
    Clicca(o.p->chkScSaldo());
    EXPECT_EQ(o.saldo, (QList<bool>{true, false}));
    EXPECT_FALSE(elenco->chkCheCK(0)->isChecked());
    EXPECT_TRUE(elenco->chkCheCK(1)->isChecked());
    EXPECT_FALSE(elenco->chkCheCK(2)->isChecked());
}

} // namespace
