/*
 * Builds two floating panels that edit a lower and an upper percentage, one pair for the variance
 * and one for the balance, and the check box that switches the balance analysis. The stored pairs
 * live in the member values: carica fills them from the program ini, opening a panel copies them
 * into its boxes, and only a confirmation copies the boxes back to the members and the ini.
 * Typing, spin arrows and the restore button therefore work on box text alone. The variance boxes
 * also pass through DisegnaScostamento, which accepts or refuses the pair and places the coloured
 * band. The host takes part through hooks that may be left unset.
 */
#include "personalisation/ui/PannelliScostamento.h"

#include "app/Avvio.h"
#include "app/Utilita.h"
#include "personalisation/ElencoClientiControllo.h"
#include "personalisation/ui/ElencoClientiCkPers.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/Schermata.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/SpinButton.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSezione = QStringLiteral("PARAMETRI");
// The line positions and the band edges are twips counted from the strip's left edge, and are
// turned into pixels only when a geometry is set.
constexpr int kLarghezzaStriscia = 2500;  // twips
constexpr int kAltezzaStriscia = 450;

double numeroIni(const QString& chiave) { return ValoreNumerico(LeggiIni(gIniProgramma, kSezione, chiave).trimmed()); }

// A one-pixel line as tall as the strip. The twips position is kept as a property because the
// pixel geometry is a converted value.
QFrame* linea(QWidget* striscia, const char* nome, const char* colore, int xTwips)
{
    auto* l = new QFrame(striscia);
    l->setObjectName(QLatin1String(nome));
    l->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(colore)));
    l->setGeometry(PixelDaTwips(xTwips), 0, 1, PixelDaTwips(kAltezzaStriscia));
    l->setProperty("xTwips", xTwips);
    return l;
}

// The text goes through QLatin1String, so an accented letter in a UTF-8 literal would come out
// wrong here.
QLabel* titolo(QWidget* pannello, const char* nome, const char* testo)
{
    auto* t = new QLabel(QLatin1String(testo), pannello);
    t->setObjectName(QLatin1String(nome));
    t->setAlignment(Qt::AlignCenter);
    t->setStyleSheet(QStringLiteral("background: rgb(0,0,128); color: white; font-weight: bold;"));
    return t;
}

QLineEdit* box(QWidget* pannello, const QString& nome, int indice)
{
    auto* b = new QLineEdit(pannello);
    Schermata::nomina(b, nome, indice);
    // QLineEdit applies this limit to setText as well, so a value written from code is also cut at
    // five characters.
    b->setMaxLength(5);
    b->setFixedWidth(PixelDaTwips(700));
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

// The panels are made hidden as children of the screen and not of this object. The check box made
// here serves until the host hands over its own through usaChkScSaldo.
PannelliScostamento::PannelliScostamento(QWidget* parent) : QObject(parent)
{
    creaVarianza(parent);
    creaSaldo(parent);
    m_chkScSaldo = new QCheckBox(QStringLiteral("Analisi per Scostamento Saldo"), parent);
    m_chkScSaldo->setObjectName(QStringLiteral("chkScSaldo"));
    connect(m_chkScSaldo, &QCheckBox::clicked, this, [this] { chkScSaldoClick(); });
}

// Builds the variance panel in three bands under the title: the two rows of boxes and arrows, the
// strip, the commands. The spin buttons are made first, in one loop, and placed afterwards by
// their enumerator.
void PannelliScostamento::creaVarianza(QWidget* parent)
{
    using P = PulsanteScostamento;
    auto* pannello = new QFrame(parent);
    pannello->setFrameShape(QFrame::Box);
    m_pctScVarz = pannello;
    m_pctScVarz->setObjectName(QStringLiteral("pctScVarz"));
    m_pctScVarz->setAutoFillBackground(true);
    m_pctScVarz->hide();
    auto* l = new QVBoxLayout(m_pctScVarz);
    l->setContentsMargins(2, 2, 2, 2);
    QLabel* t = titolo(m_pctScVarz, "lbScosVari", "SCOSTAMENTO VARIANZA");
    l->addWidget(t);
    AbilitaSpostamento(m_pctScVarz, t);

    // The order must be that of PulsanteScostamento: position i becomes P(i), and the same number
    // indexes m_spin. Inserting a name in the middle would give the later buttons another button's
    // action.
    const char* nomi[9] = {"sbScU1", "sbScD1", "sbScD2", "sbScU2", "sbScD3", "sbScD4", "sbFissa(0)", "sbFissa(1)", "sbFissa(2)"};
    for (int i = 0; i < 9; ++i) {
        auto* s = new SpinButton(Qt::Horizontal, m_pctScVarz);
        s->setObjectName(QLatin1String(nomi[i]));
        const P p = P(i);
        // An arrow the button does not use is not offered.
        QString inf = QStringLiteral("0"), sup = QStringLiteral("0");
        // PremiScostamento is tried on a throwaway pair "0", "0" and answers false for an arrow
        // without an action. It can change the pair, so both texts are reset before the second
        // try.
        if (!PremiScostamento(p, true, inf, sup)) s->frecciaGiu()->hide();
        inf = sup = QStringLiteral("0");
        if (!PremiScostamento(p, false, inf, sup)) s->frecciaSu()->hide();
        // p is captured by value, since the loop has moved on long before an arrow is pressed.
        connect(s, &SpinButton::SpinDown, this, [this, p] { premi(p, true); });
        connect(s, &SpinButton::SpinUp, this, [this, p] { premi(p, false); });
        m_spin[size_t(i)] = s;
    }
    auto* righe = new QGridLayout;
    m_txtScVarz[0] = box(m_pctScVarz, QStringLiteral("txtScVarz"), 1);
    m_txtScVarz[1] = box(m_pctScVarz, QStringLiteral("txtScVarz"), 2);
    righe->addWidget(new QLabel(QStringLiteral("% inferiore"), m_pctScVarz), 0, 0);
    righe->addWidget(m_spin[size_t(P::sbScD1)], 0, 1);
    righe->addWidget(m_spin[size_t(P::sbScU1)], 0, 2);
    righe->addWidget(m_spin[size_t(P::sbScD2)], 0, 3);
    righe->addWidget(m_txtScVarz[0], 0, 4);
    righe->addWidget(m_spin[size_t(P::sbFissa1)], 0, 5);
    righe->addWidget(new QLabel(QStringLiteral("%superiore"), m_pctScVarz), 1, 0);
    righe->addWidget(m_spin[size_t(P::sbScD3)], 1, 1);
    righe->addWidget(m_spin[size_t(P::sbScU2)], 1, 2);
    righe->addWidget(m_spin[size_t(P::sbScD4)], 1, 3);
    righe->addWidget(m_txtScVarz[1], 1, 4);
    righe->addWidget(m_spin[size_t(P::sbFissa2)], 1, 5);
    l->addLayout(righe);
    // Leaving a variance box redraws the band through eventFilter; the balance boxes have no strip
    // and need no filter.
    for (QLineEdit* b : m_txtScVarz) b->installEventFilter(this);

    // The strip: the yield line between the two variance lines, the band behind them.
    auto* striscia = new QHBoxLayout;
    m_striscia = new QFrame(m_pctScVarz);
    m_striscia->setObjectName(QStringLiteral("picScost"));
    m_striscia->setFixedSize(PixelDaTwips(kLarghezzaStriscia), PixelDaTwips(kAltezzaStriscia));
    m_striscia->setStyleSheet(QStringLiteral("QFrame#picScost { background: white; }"));
    // Made before the three lines, so it starts below them in the stacking order.
    m_shpScost = new QFrame(m_striscia);
    m_shpScost->setObjectName(QStringLiteral("shpScost"));
    m_shpScost->setStyleSheet(QStringLiteral("background: rgb(255,255,192);"));
    m_lineVar[0] = linea(m_striscia, "LineVar(1)", "rgb(0,160,0)", kXVarianzaInferiore);
    m_lineVar[1] = linea(m_striscia, "LineVar(2)", "rgb(0,160,0)", kXVarianzaSuperiore);
    m_lineRend = linea(m_striscia, "LineRend", "rgb(255,0,0)", kXLineaRendimento);
    striscia->addWidget(m_striscia);
    striscia->addWidget(m_spin[size_t(P::sbFissa0)]);
    l->addLayout(striscia);

    auto* comandi = new QHBoxLayout;
    const char* testi[3] = {"&CONFERMA", "&RIPRISTINA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        m_cmdScVarz[size_t(i)] = new QPushButton(QString::fromLatin1(testi[i]), m_pctScVarz);
        Schermata::nomina(m_cmdScVarz[size_t(i)], QStringLiteral("cmdScVarz"), i);
        // In a dialog, an auto-default button would be pressed by Enter typed in one of the boxes.
        m_cmdScVarz[size_t(i)]->setAutoDefault(false);
        comandi->addWidget(m_cmdScVarz[size_t(i)]);
    }
    l->addLayout(comandi);
    connect(m_cmdScVarz[0], &QPushButton::clicked, this, [this] { confermaVarianza(); });
    // Restores the last confirmed pair, not fixed defaults, and leaves the ini alone. The band is
    // redrawn because setText alone does not redraw it.
    connect(m_cmdScVarz[1], &QPushButton::clicked, this, [this] {
        m_txtScVarz[0]->setText(TestoScostamento(m_varmin));
        m_txtScVarz[1]->setText(TestoScostamento(m_varmax));
        DisegnaScostamento();
    });
    connect(m_cmdScVarz[2], &QPushButton::clicked, this, [this] { chiudi(m_pctScVarz); });
    // The panel is in no layout of the parent, so it has to take its size from its own contents.
    m_pctScVarz->adjustSize();
}

// The same frame, title and commands as the variance panel, without arrows or strip: the boxes are
// read only when the pair is confirmed.
void PannelliScostamento::creaSaldo(QWidget* parent)
{
    auto* pannello = new QFrame(parent);
    pannello->setFrameShape(QFrame::Box);
    m_pctScSaldo = pannello;
    m_pctScSaldo->setObjectName(QStringLiteral("pctScSaldo"));
    m_pctScSaldo->setAutoFillBackground(true);
    m_pctScSaldo->hide();
    auto* l = new QVBoxLayout(m_pctScSaldo);
    l->setContentsMargins(2, 2, 2, 2);
    QLabel* t = titolo(m_pctScSaldo, "lbScosSald", "SCOSTAMENTO SALDO");
    l->addWidget(t);
    AbilitaSpostamento(m_pctScSaldo, t);
    auto* righe = new QGridLayout;
    m_txtScSaldo[0] = box(m_pctScSaldo, QStringLiteral("txtScSaldo"), 1);
    m_txtScSaldo[1] = box(m_pctScSaldo, QStringLiteral("txtScSaldo"), 2);
    righe->addWidget(new QLabel(QStringLiteral("% inferiore"), m_pctScSaldo), 0, 0);
    righe->addWidget(m_txtScSaldo[0], 0, 1);
    righe->addWidget(new QLabel(QStringLiteral("%superiore"), m_pctScSaldo), 1, 0);
    righe->addWidget(m_txtScSaldo[1], 1, 1);
    l->addLayout(righe);
    auto* comandi = new QHBoxLayout;
    const char* testi[3] = {"&CONFERMA", "&RIPRISTINA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        m_cmdScSld[size_t(i)] = new QPushButton(QString::fromLatin1(testi[i]), m_pctScSaldo);
        Schermata::nomina(m_cmdScSld[size_t(i)], QStringLiteral("cmdScSld"), i);
        m_cmdScSld[size_t(i)]->setAutoDefault(false);
        comandi->addWidget(m_cmdScSld[size_t(i)]);
    }
    l->addLayout(comandi);
    connect(m_cmdScSld[0], &QPushButton::clicked, this, [this] { confermaSaldo(); });
    connect(m_cmdScSld[1], &QPushButton::clicked, this, [this] {
        m_txtScSaldo[0]->setText(TestoScostamento(m_sldmin));
        m_txtScSaldo[1]->setText(TestoScostamento(m_sldmax));
    });
    connect(m_cmdScSld[2], &QPushButton::clicked, this, [this] { chiudi(m_pctScSaldo); });
    m_pctScSaldo->adjustSize();
}

// The box held so far is deleted first, so c must be a different one. Its tick is not carried
// over, and c keeps the parent it came with.
void PannelliScostamento::usaChkScSaldo(QCheckBox* c)
{
    delete m_chkScSaldo;
    m_chkScSaldo = c;
    connect(m_chkScSaldo, &QCheckBox::clicked, this, [this] { chkScSaldoClick(); });
}

// Until this has run the four values are 0. Open panels are not refreshed: the boxes take the
// values at the next opening.
void PannelliScostamento::carica()
{
    m_varmin = numeroIni(QStringLiteral("varmin"));
    m_varmax = numeroIni(QStringLiteral("varmax"));
    m_sldmin = numeroIni(QStringLiteral("sldmin"));
    m_sldmax = numeroIni(QStringLiteral("sldmax"));
    // Starts from a fresh drawing state, so a pair accepted before the reload is not what a
    // refused entry falls back to.
    m_disegno = ScostamentoVarianza{};
}

bool PannelliScostamento::scostamentoSaldo() const { return m_chkScSaldo->isChecked(); }

void PannelliScostamento::apriVarianza()
{
    m_txtScVarz[0]->setText(TestoScostamento(m_varmin));
    m_txtScVarz[1]->setText(TestoScostamento(m_varmax));
    // After the boxes are filled, since the band is computed from their text and not from the
    // members.
    DisegnaScostamento();
    m_pctScVarz->show();
    m_pctScVarz->raise();
    if (m_ganci.abilitaBase) m_ganci.abilitaBase(false);
    SvuotaScostamentiSaldi();
}

// Fills the boxes from the stored pair, so an edit abandoned with "&USCITA" is gone at the next
// opening.
void PannelliScostamento::apriSaldo()
{
    m_txtScSaldo[0]->setText(TestoScostamento(m_sldmin));
    m_txtScSaldo[1]->setText(TestoScostamento(m_sldmax));
    m_pctScSaldo->show();
    m_pctScSaldo->raise();
    if (m_ganci.abilitaBase) m_ganci.abilitaBase(false);
}

// Reads both boxes and hands them to m_disegno, which either returns a new band or rewrites the
// two texts. Called on opening, on restore, after an arrow and when a box is left.
void PannelliScostamento::DisegnaScostamento()
{
    QString inf = m_txtScVarz[0]->text(), sup = m_txtScVarz[1]->text();
    const BandaScostamento b = m_disegno.disegna(inf, sup);
    // On a refusal the shape stays where it was, which matches the pair now put back into the
    // boxes.
    if (!b.accettata) {
        m_txtScVarz[0]->setText(inf);
        m_txtScVarz[1]->setText(sup);
        return;
    }
    // Each edge is converted by itself and the width is the difference in pixels. An edge at the
    // same twips as a line thus falls on the same pixel, which converting the width separately
    // could miss through rounding.
    const int sinistra = PixelDaTwips(b.sinistra), destra = PixelDaTwips(b.destra);
    m_shpScost->setGeometry(sinistra, 0, destra - sinistra, PixelDaTwips(kAltezzaStriscia));
    m_shpScost->setProperty("sinistraTwips", b.sinistra);
    m_shpScost->setProperty("destraTwips", b.destra);
    // Keeps the band behind the lines, which would otherwise be covered where they cross it.
    m_shpScost->lower();
}

void PannelliScostamento::premi(PulsanteScostamento p, bool giu)
{
    QString inf = m_txtScVarz[0]->text(), sup = m_txtScVarz[1]->text();
    // An arrow without an action for this button leaves the boxes and the band as they are.
    if (!PremiScostamento(p, giu, inf, sup)) return;
    m_txtScVarz[0]->setText(inf);
    m_txtScVarz[1]->setText(sup);
    DisegnaScostamento();
}

void PannelliScostamento::chiudi(QWidget* pannello)
{
    // The host is enabled before the panel is hidden, so its controls can already receive the
    // focus that the panel gives up.
    if (m_ganci.abilitaBase) m_ganci.abilitaBase(true);
    pannello->hide();
}

void PannelliScostamento::confermaVarianza()
{
    // Closed before the boxes are read. If a box still has the focus, hiding the panel takes it
    // away and eventFilter redraws, so a refused pair has been replaced by the accepted one before
    // it is stored.
    chiudi(m_pctScVarz);
    m_varmin = ValoreNumerico(m_txtScVarz[0]->text());
    m_varmax = ValoreNumerico(m_txtScVarz[1]->text());
    // The ini receives the number formatted again, not the typed text, so that carica reads back
    // what the member holds.
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("varmin"), TestoScostamento(m_varmin));
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("varmax"), TestoScostamento(m_varmax));
    // Last, so that a host asking for varmin() or varmax() during the move gets the new pair.
    if (m_ganci.spostaStesso) m_ganci.spostaStesso();
}

// The same order as for the variance: close, read the boxes, store, and only then let the host
// move to the client again.
void PannelliScostamento::confermaSaldo()
{
    chiudi(m_pctScSaldo);
    m_sldmin = ValoreNumerico(m_txtScSaldo[0]->text());
    m_sldmax = ValoreNumerico(m_txtScSaldo[1]->text());
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("sldmin"), TestoScostamento(m_sldmin));
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("sldmax"), TestoScostamento(m_sldmax));
    if (m_ganci.spostaStesso) m_ganci.spostaStesso();
}

// Tied to clicked and not toggled, so setChecked from code does not start the analysis.
void PannelliScostamento::chkScSaldoClick()
{
    const bool si = m_chkScSaldo->isChecked();
    // The list comes before the hook, because the host's hook runs the analysis and the list's
    // checks must already be switched by then.
    if (m_elenco) m_elenco->impostaScostamentoSaldo(si);
    if (m_ganci.scostamentoSaldo) m_ganci.scostamentoSaldo(si);
}

bool PannelliScostamento::eventFilter(QObject* o, QEvent* e)
{
    // Only watches: the base result is returned, so the box still handles its own loss of focus.
    if (e->type() == QEvent::FocusOut && (o == m_txtScVarz[0] || o == m_txtScVarz[1])) DisegnaScostamento();
    return QObject::eventFilter(o, e);
}
