/*
 * Builds the panel of choices that steer the analysis grids, and carries them between its
 * controls, two ini files and GriglieAnalisi. The constructor creates and connects the controls;
 * carica() then reads the stored choices, runs several of the click handlers to apply them, and
 * finishes with the grid layout. A user's click goes through the same handlers, which update the
 * grids or members and, where the figures depend on the choice, emit analisiRichiesta for the
 * owner to act on. m_caricamento separates the two paths: while it is set, no handler requests an
 * analysis.
 */
#include "personalisation/ui/ScelteAnalisi.h"

#include "app/Avvio.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "app/ui/Startup.h"
#include "clients/ClienteCorrente.h"
#include "platform/ui/Schermo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kSezione = QStringLiteral("PARAMETRI");
// These two captions also hold the state of the allocation toggle: mcpAllocClick compares the
// action's text with kNascondiAllocazione, so changing that text elsewhere would turn the toggle
// the wrong way.
const QString kMostraAllocazione = QStringLiteral("Esponi &Allocation");
const QString kNascondiAllocazione = QStringLiteral("Nascondi &Allocation");

// The first letter of a trimmed ini value ("" when blank).
QString primaLettera(const QString& valore)
{
    return valore.trimmed().left(1);
}

// Reduces a combo caption to its one-letter code: "Versato" gives V, "Lordo" gives L, and a blank
// caption gives predefinita. The captions' initials are therefore part of the stored format, and
// two entries of one box must not share an initial.
QChar letteraDi(const QString& voce, QChar predefinita)
{
    const QString t = voce.trimmed();
    return t.isEmpty() ? predefinita : t.at(0).toUpper();
}

} // namespace

// griglie must not be null, since carica() and the handlers use it unchecked. The connections use
// activated, clicked and triggered, which setCurrentIndex, setChecked and setText do not emit;
// carica() can thus fill the controls silently and must call the handlers itself.
ScelteAnalisi::ScelteAnalisi(GriglieAnalisi* griglie, QWidget* parent) : QWidget(parent), m_griglie(griglie)
{
    setObjectName(QStringLiteral("ScelteAnalisi"));
    auto* v = new QVBoxLayout(this);

    m_pctRend = new QWidget(this);
    m_pctRend->setObjectName(QStringLiteral("pctRend"));
    auto* r = new QHBoxLayout(m_pctRend);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(new QLabel(QStringLiteral("Rendimento"), m_pctRend));
    m_cmbRend = new QComboBox(m_pctRend);
    m_cmbRend->setObjectName(QStringLiteral("cmbRend"));
    m_cmbRend->addItems({QStringLiteral("Medio"), QStringLiteral("Reale")});
    r->addWidget(m_cmbRend);
    v->addWidget(m_pctRend);

    m_pctAdeg = new QGroupBox(QStringLiteral("Analisi"), this);
    m_pctAdeg->setObjectName(QStringLiteral("pctAdeg"));
    auto* a = new QVBoxLayout(m_pctAdeg);
    const char* const adeg[2] = {"Sui limiti base", "Con adeguamento"};
    for (int i = 0; i < 2; ++i) {
        // Radio buttons exclude one another within the same parent, so the two group boxes keep
        // this pair independent of the "Mandati" pair.
        m_optAdeg[i] = new QRadioButton(QString::fromLatin1(adeg[i]), m_pctAdeg);
        m_optAdeg[i]->setObjectName(QStringLiteral("optAdeg(%1)").arg(i));
        a->addWidget(m_optAdeg[i]);
        connect(m_optAdeg[i], &QRadioButton::clicked, this, [this, i] { optAdegClick(i); });
    }
    m_chkVedi = new QCheckBox(QStringLiteral("Esponi Adeguamento"), m_pctAdeg);
    m_chkVedi->setObjectName(QStringLiteral("chkVedi"));
    a->addWidget(m_chkVedi);
    v->addWidget(m_pctAdeg);

    auto* mandati = new QGroupBox(QStringLiteral("Mandati"), this);
    auto* m = new QVBoxLayout(mandati);
    const char* const mand[2] = {"Solo oltre i limiti", "Tutti"};
    for (int i = 0; i < 2; ++i) {
        m_optMand[i] = new QRadioButton(QString::fromLatin1(mand[i]), mandati);
        m_optMand[i]->setObjectName(QStringLiteral("optMand(%1)").arg(i));
        m->addWidget(m_optMand[i]);
        connect(m_optMand[i], &QRadioButton::clicked, this, [this, i] { optMandClick(i); });
    }
    m_optMand[0]->setChecked(true);
    v->addWidget(mandati);

    auto* perc = new QHBoxLayout;
    perc->addWidget(new QLabel(QStringLiteral("Calcolo % Assoluta:  divisore ="), this));
    m_cmbPercAss = new QComboBox(this);
    m_cmbPercAss->setObjectName(QStringLiteral("cmbPercAss"));
    m_cmbPercAss->addItems({QStringLiteral("Investito"), QStringLiteral("Versato")});
    // The filter is needed because the divisor is written to the ini when the box loses focus, not
    // when an entry is picked.
    m_cmbPercAss->installEventFilter(this);
    perc->addWidget(m_cmbPercAss);
    v->addLayout(perc);

    auto* nl = new QHBoxLayout;
    nl->addWidget(new QLabel(QStringLiteral("sul"), this));
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    m_combo1->installEventFilter(this);
    nl->addWidget(m_combo1);
    v->addLayout(nl);

    m_mcpAlloc = new QAction(kMostraAllocazione, this);
    m_mcpAlloc->setObjectName(QStringLiteral("Mcp_Alloc"));
    m_cmdVediVal = new QPushButton(QStringLiteral("VALORI"), this);
    m_cmdVediVal->setObjectName(QStringLiteral("cmdVediVal"));
    m_cmdVediVal->hide();

    connect(m_cmbRend, &QComboBox::activated, this, [this] { cmbRendClick(); });
    connect(m_cmbPercAss, &QComboBox::activated, this, [this] { cmbPercAssClick(); });
    connect(m_combo1, &QComboBox::activated, this, [this] { combo1Click(); });
    connect(m_chkVedi, &QCheckBox::clicked, this, [this] { chkVediClick(); });
    connect(m_mcpAlloc, &QAction::triggered, this, [this] { mcpAllocClick(); });
    connect(m_cmdVediVal, &QPushButton::clicked, this, [this] { cmdVediValClick(); });
}

// The box counts just while the grids are in rendimento mode; otherwise its index is ignored,
// whatever it was left at.
bool ScelteAnalisi::rendimentoReale() const
{
    return m_griglie->rendimento() && m_cmbRend->currentIndex() == 1;
}

bool ScelteAnalisi::soloOltreLimiti() const
{
    return m_optMand[0]->isChecked();
}

bool ScelteAnalisi::conAdeguamento() const
{
    return m_optAdeg[1]->isChecked();
}

void ScelteAnalisi::carica()
{
    // The previous value is put back at the end instead of false, so that a nested call does not
    // switch the outer load's guard off.
    const bool primaCaricamento = m_caricamento;
    m_caricamento = true;
    const bool rend = m_griglie->rendimento();

    m_chkVedi->setChecked(ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("VediAdeg"))) != 0);
    m_griglie->mostraAdeguamento(!rend && m_chkVedi->isChecked());

    const int tutti = int(ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("CHKTUTTI"))));
    // Only 1 selects "Tutti"; another number falls back to "Solo oltre i limiti". Checking one
    // button unchecks its sibling.
    m_optMand[tutti == 1 ? 1 : 0]->setChecked(true);

    // The caption is set to the opposite of the stored choice and the handler run once, so
    // that it applies the choice and writes it back.
    const bool alloc = primaLettera(LeggiIni(gIniProgramma, kSezione, QStringLiteral("GestAlloc"))) == QLatin1String("S");
    // With "S" stored the caption becomes "Esponi", the handler reads that as a request to show,
    // sets "Nascondi" and writes "S" again. A blank entry ends as hidden, with "N" written.
    m_mcpAlloc->setText(alloc ? kMostraAllocazione : kNascondiAllocazione);
    mcpAllocClick();

    m_divisoreAss = primaLettera(LeggiIni(gIniComune, kSezione, QStringLiteral("PercAssC"))) == QLatin1String("V")
                        ? QLatin1Char('V')
                        : QLatin1Char('I');
    m_cmbPercAss->setCurrentIndex(m_divisoreAss == QLatin1Char('V') ? 1 : 0);
    const QString nl = primaLettera(LeggiIni(gIniProgramma, kSezione, QStringLiteral("NettoLordo")));
    // The letter is kept as read, and anything but a capital N shows "Lordo"; the focus-in step of
    // eventFilter later aligns the member with the box.
    m_nettoLordo = nl.isEmpty() ? QLatin1Char('N') : nl.at(0);
    m_combo1->setCurrentIndex(m_nettoLordo == QLatin1Char('N') ? 0 : 1);

    // This choice is not read from an ini: a load starts from "Con adeguamento". The explicit
    // handler call sets the matching grid background.
    m_optAdeg[1]->setChecked(true);
    optAdegClick(1);

    // Stored inverted, so that the handler run once puts it back and writes it.
    const QString val = primaLettera(LeggiIni(gIniComune, kSezione, QStringLiteral("ChVediVal"))).toUpper();
    // A blank entry counts as S: the member starts at N, the handler flips it to S, and the values
    // are shown.
    m_vediValori = (val.isEmpty() || val == QLatin1String("S")) ? QLatin1Char('N') : QLatin1Char('S');
    cmdVediValClick();

    m_pctRend->setVisible(rend);
    m_pctAdeg->setVisible(!rend);
    m_chkVedi->setVisible(!rend);
    if (rend) {
        const int i = int(ValoreNumerico(LeggiIni(gIniProgramma, kSezione, QStringLiteral("RendMedReal"))));
        m_cmbRend->setCurrentIndex(i == 1 ? 1 : 0);
        cmbRendClick();
    } else {
        m_griglie->titolo(0)->setText(QStringLiteral("PERFORMANCE ASSOLUTA"));
        m_griglie->titolo(2)->setText(QStringLiteral("PERFORMANCE ASSOLUTA"));
    }
    // Layout comes last, once the column visibility and titles chosen above are settled.
    m_griglie->ricalcolaLarghezze();
    m_griglie->LarghezzaAnalisi();
    m_griglie->AdattaGrigliaTotale();
    m_griglie->posizionaTitoli();
    m_caricamento = primaCaricamento;
}

void ScelteAnalisi::cmbRendClick()
{
    const int i = m_cmbRend->currentIndex();
    const QString t = i == 1 ? QStringLiteral("REND. REALE ASSOLUTO") : QStringLiteral("RENDIM. MEDIO ANNUO");
    m_griglie->titolo(0)->setText(t);
    m_griglie->titolo(2)->setText(t);
    if (m_caricamento) return;
    // The request goes out before the ini is written, so a directly connected slot must ask
    // rendimentoReale() and not read the stored entry.
    emit analisiRichiesta(RichiestaAnalisi::SpostaCliente);
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("RendMedReal"), QString::number(i));
}

// activated also fires when the current entry is picked again; comparing letters avoids a needless
// analysis. The member changes before the signal, so listeners find the new divisor.
void ScelteAnalisi::cmbPercAssClick()
{
    const QChar l = letteraDi(m_cmbPercAss->currentText(), m_divisoreAss);
    if (l == m_divisoreAss) return;
    m_divisoreAss = l;
    emit analisiRichiesta(RichiestaAnalisi::Analizza);
}

void ScelteAnalisi::cmbPercAssLasciato()
{
    m_divisoreAss = letteraDi(m_cmbPercAss->currentText(), m_divisoreAss);
    ScriviIni(gIniComune, kSezione, QStringLiteral("PercAssC"), QString(m_divisoreAss));
}

// Works as cmbPercAssClick does, but the choice stays in m_nettoLordo and no handler here writes
// it to the ini.
void ScelteAnalisi::combo1Click()
{
    const QChar l = letteraDi(m_combo1->currentText(), m_nettoLordo);
    if (l == m_nettoLordo) return;
    m_nettoLordo = l;
    emit analisiRichiesta(RichiestaAnalisi::Analizza);
}

void ScelteAnalisi::optMandClick(int indice)
{
    if (m_caricamento) return;
    // The index is the stored form, 1 for "Tutti", as carica() expects.
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("CHKTUTTI"), QString::number(indice));
    emit analisiRichiesta(RichiestaAnalisi::AnalizzaEPosiziona);
}

void ScelteAnalisi::optAdegClick(int indice)
{
    m_griglie->impostaSfondoAdeguamento(indice == 1);
    if (m_caricamento) return;
    emit analisiRichiesta(RichiestaAnalisi::AnalizzaEPosiziona);
}

// Changes the display alone, so no analysis is requested. The columns are shown or hidden first
// because the widths and positions that follow depend on them.
void ScelteAnalisi::chkVediClick()
{
    if (m_caricamento) return;
    const bool si = m_chkVedi->isChecked();
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("VediAdeg"), si ? QStringLiteral("1") : QStringLiteral("0"));
    m_griglie->mostraAdeguamento(si);
    m_griglie->ricalcolaLarghezze();
    m_griglie->LarghezzaAnalisi();
    m_griglie->posizionaTitoli();
    m_griglie->AdattaGrigliaTotale();
    m_griglie->DisponiGriglie();
}

void ScelteAnalisi::mcpAllocClick()
{
    const bool mostra = m_mcpAlloc->text() != kNascondiAllocazione;
    m_mcpAlloc->setText(mostra ? kNascondiAllocazione : kMostraAllocazione);
    m_griglie->mostraAllocazione(mostra);
    m_griglie->LarghezzaAnalisi();
    emit allocazioneCambiata(mostra);
    // With the client list hidden the main window widens to show the analysis whole (not at
    // the screen's load, which keeps the window as the start-up placed it).
    if (!m_caricamento && !m_griglie->elencoClientiMostrato() && gStartup
        && !(gStartup->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        && m_griglie->larghezzaNecessaria() < gLarghezzaSchermo)
        gStartup->resize(PixelDaTwips(m_griglie->larghezzaNecessaria() + 450), gStartup->height());
    // Without a current client there is nothing to analyse; the choice is still saved below.
    if (gCodCliente > 0 && !m_caricamento) emit analisiRichiesta(RichiestaAnalisi::Analizza);
    ScriviIni(gIniProgramma, kSezione, QStringLiteral("GestAlloc"), mostra ? QStringLiteral("S") : QStringLiteral("N"));
}

void ScelteAnalisi::cmdVediValClick()
{
    m_vediValori = m_vediValori == QLatin1Char('S') ? QLatin1Char('N') : QLatin1Char('S');
    const bool valori = m_vediValori == QLatin1Char('S');
    m_cmdVediVal->setText(valori ? QStringLiteral("NASCONDI I VALORI") : QStringLiteral("ESPONI I VALORI"));
    if (m_grigliaClienti && m_grigliaClienti->model()) {
        const int n = m_grigliaClienti->model()->columnCount();
        // Column 11 and columns 12 to n-2 are shown alternately, and the last column is left
        // alone. With 16 columns, showing the values hides 11 and reveals 12 to 14; with fewer
        // than 14 the loop does nothing.
        m_grigliaClienti->setColumnHidden(11, valori);
        for (int c = 12; c <= n - 2; ++c) m_grigliaClienti->setColumnHidden(c, !valori);
    }
    ScriviIni(gIniComune, kSezione, QStringLiteral("ChVediVal"), QString(m_vediValori));
}

bool ScelteAnalisi::eventFilter(QObject* o, QEvent* e)
{
    // Its own list opening is no leaving of the box.
    if (o == m_cmbPercAss && e->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        cmbPercAssLasciato();
    // Takes the letter from the visible entry before the user chooses. If the ini held X, the box
    // shows "Lordo" and the member becomes L, so picking "Lordo" again starts no analysis.
    if (o == m_combo1 && e->type() == QEvent::FocusIn) m_nettoLordo = letteraDi(m_combo1->currentText(), m_nettoLordo);
    // The event is passed on, so the boxes still handle their own focus changes.
    return QWidget::eventFilter(o, e);
}
