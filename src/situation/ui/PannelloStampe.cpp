/*
 * Runs one print panel in several layouts: a Prepara method stores the kind of print, sets
 * captions and ticks, and lets PreparaPannelloStampe place and show the widgets. While the panel
 * is open the base widget is disabled, and hiding the panel enables it again. Conferma validates
 * the amounts, hides the panel, saves the report titles to the ini file and passes the kind to the
 * print handler, which can read the choices back through the getters. m_inAggiornamento is raised
 * while code fills the boxes, so that only typing moves the focus on.
 */
#include "situation/ui/PannelloStampe.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "platform/Messaggi.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/Schermo.h"
#include "situation/EstrattoConto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The same section is read when the panel is laid out and written on confirm, so the titles last
// confirmed come back the next time.
const QString kSezioneBuoniCattivi = QStringLiteral("BUONCATT");
// The ini key of each title box; the amount boxes 2, 5 and 8 have none.
const std::array<const char*, 11> kChiaviTitoli{"TITOLO1", "TITOLO2", nullptr,  "TITOLO3", "TITOLO4", nullptr,
                                               "TITOLO5", "TITOLO6", nullptr,  "TITOLOT1", "TITOLOT2"};
// These sizes are in twips; the three heights match the plain layout, the report, and the report
// with its second pair of title boxes.
constexpr int kLarghezza = 7200;
constexpr int kAltezzaSemplice = 2000;
constexpr int kAltezzaBuoniCattivi = 4600;
constexpr int kAltezzaDueTotali = 5775;

} // namespace

PannelloStampe::PannelloStampe(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pctStampe"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    m_lbStampe = new QLabel(this);
    m_lbStampe->setObjectName(QStringLiteral("lbStampe"));
    m_lbStampe->setAlignment(Qt::AlignCenter);
    m_lbStampe->setAutoFillBackground(true);
    QPalette p = m_lbStampe->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    m_lbStampe->setPalette(p);
    PosizionaTwips(m_lbStampe, 0, 0, kLarghezza, 300);
    AbilitaSpostamento(this, m_lbStampe);

    m_option[0] = new QRadioButton(QStringLiteral("EC"), this);
    m_option[1] = new QRadioButton(QStringLiteral("Mov."), this);
    m_option[0]->setObjectName(QStringLiteral("Option1_0"));
    m_option[1]->setObjectName(QStringLiteral("Option1_1"));
    PosizionaTwips(m_option[0], 120, 420, 800, 300);
    PosizionaTwips(m_option[1], 1000, 420, 1000, 300);
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(QStringLiteral("Combo2"));
    m_combo2->addItems(TipiMovimentoEstratto());
    m_combo2->setCurrentIndex(0);
    PosizionaTwips(m_combo2, 2200, 400, 2600, 330);
    // setChecked() does not emit clicked, so this rule covers the user's choice only; the Prepara
    // methods show or hide the list themselves.
    for (QRadioButton* o : m_option)
        connect(o, &QRadioButton::clicked, this, [this] { m_combo2->setVisible(!m_option[0]->isChecked()); });
    // The chosen type is taken as the list is left; a pick by mouse is taken at once too.
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this](int i) { m_tipoMovimento = qMax(0, i); });
    m_combo2->installEventFilter(this);

    // The boxes are numbered from 1, so slot 0 of m_chkPar stays null and loops over the array
    // must start at 1.
    for (int i = 1; i <= 3; ++i) {
        m_chkPar[size_t(i)] = new QCheckBox(this);
        m_chkPar[size_t(i)]->setObjectName(QStringLiteral("chkPar_%1").arg(i));
    }
    PosizionaTwips(m_chkPar[1], 120, 800, 3400, 300);
    PosizionaTwips(m_chkPar[2], 3600, 800, 3400, 300);
    PosizionaTwips(m_chkPar[3], 120, 1100, 3400, 300);

    static const int righe[11] = {1450, 1450, 1450, 1850, 1850, 1850, 2250, 2250, 2650, 3450, 3850};
    static const int sinistre[11] = {120, 2700, 5400, 120, 2700, 5400, 120, 2700, 5400, 3000, 3000};
    static const int larghezze[11] = {2500, 2500, 1600, 2500, 2500, 1600, 2500, 2500, 1600, 4000, 4000};
    for (int i = 0; i <= 10; ++i) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("Btxt_%1").arg(i));
        PosizionaTwips(b, sinistre[i], righe[i], larghezze[i], 315);
        // Boxes 2 and 5 take whole amounts and box 8 a decimal one; the other eight hold titles
        // and use the upper-case filter.
        InstallaFiltro(b, (i == 2 || i == 5) ? FiltraTastoCifre : i == 8 ? FiltraTastoDecimale : FiltraTastoMaiuscolo);
        b->installEventFilter(this);
        // textChanged also fires on setText(), so without the flag loading or blanking the boxes
        // would run the full-field check on each of them.
        connect(b, &QLineEdit::textChanged, this, [this, b] {
            if (!m_inAggiornamento) TabSeCampoPieno(b);
        });
        m_btxt[size_t(i)] = b;
    }
    const char* titoli[3] = {"Titolo totale Attuale", "Titolo totale a Scadenza", "Importo da aggiungere ai totali"};
    static const int righeTitoli[3] = {3450, 3850, 2650};
    for (int i = 0; i < 3; ++i) {
        m_lbTit2T[size_t(i)] = new QLabel(QLatin1String(titoli[i]), this);
        m_lbTit2T[size_t(i)]->setObjectName(QStringLiteral("lbTit2T_%1").arg(i));
        PosizionaTwips(m_lbTit2T[size_t(i)], 120, righeTitoli[i] + 30, i == 2 ? 5200 : 2800, 285);
        m_lbTit2T[size_t(i)]->setAlignment(i == 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    PosizionaTwips(m_lbTit2T[2], 120, 2680, 5200, 285);
    m_chk2Tot = new QCheckBox(QStringLiteral("Esponi 2 Totali"), this);
    m_chk2Tot->setObjectName(QStringLiteral("chk2Tot"));
    m_chkSiTot = new QCheckBox(QStringLiteral("Totalizzalo"), this);
    m_chkSiTot->setObjectName(QStringLiteral("chkSiTot"));
    PosizionaTwips(m_chk2Tot, 120, 3050, 2600, 300);
    PosizionaTwips(m_chkSiTot, 3000, 3050, 2600, 300);
    connect(m_chk2Tot, &QCheckBox::clicked, this, [this] { PreparaPannelloStampe(1); });

    m_prtSI = new QPushButton(QStringLiteral("&CONFERMA"), this);
    m_prtSI->setObjectName(QStringLiteral("PrtSI"));
    m_prtNO = new QPushButton(QStringLiteral("&USCITA"), this);
    m_prtNO->setObjectName(QStringLiteral("PrtNO"));
    connect(m_prtSI, &QPushButton::clicked, this, &PannelloStampe::Conferma);
    connect(m_prtNO, &QPushButton::clicked, this, &PannelloStampe::Esci);

    hide();
}

bool PannelloStampe::dettaglio() const { return m_option[1]->isChecked(); }
// An index outside 1 to 3 gives a null box and so reads as not ticked.
bool PannelloStampe::opzione(int i) const { return chkPar(i) && chkPar(i)->isChecked(); }
QString PannelloStampe::testoBox(int i) const { return btxt(i) ? btxt(i)->text() : QString(); }
bool PannelloStampe::dueTotali() const { return m_chk2Tot->isChecked(); }
bool PannelloStampe::totalizza() const { return m_chkSiTot->isChecked(); }

// Writes a single space, not an empty text, so readers of these boxes have to trim. Boxes 9 and 10
// keep their titles.
void PannelloStampe::PulisciImporti()
{
    m_inAggiornamento = true;
    for (int i = 0; i <= 8; ++i) m_btxt[size_t(i)]->setText(QStringLiteral(" "));
    m_inAggiornamento = false;
}

void PannelloStampe::opzioni(Genere genere, const QString& titolo, const std::array<const char*, 3>& testi,
                             bool spuntate)
{
    m_genere = genere;
    m_lbStampe->setText(titolo);
    m_combo2->hide();
    // testi counts from 0 and the boxes from 1: testi[0] captions m_chkPar[1], testi[2] captions
    // m_chkPar[3].
    for (int i = 1; i <= 3; ++i) {
        m_chkPar[size_t(i)]->setText(QLatin1String(testi[size_t(i - 1)]));
        m_chkPar[size_t(i)]->setChecked(spuntate);
        m_chkPar[size_t(i)]->show();
    }
}

// The layout call already shows the panel and disables the base, so the focus is set last.
// Checking option 0 clears option 1, as radio buttons with the same parent exclude each other.
void PannelloStampe::PreparaEstratto(Genere genere, const QString& titolo)
{
    opzioni(genere, titolo, {"% Assoluta di scostamento", "% Rendimento composto annuo", "Note"}, false);
    PreparaPannelloStampe(0);
    m_option[0]->setChecked(true);
    m_prtSI->setFocus();
}

// Does not go through opzioni() because the three boxes are hidden here. Their ticks stay as they
// were, and opzione() reads the tick, not the visibility.
void PannelloStampe::PreparaDettaglio(Genere genere, const QString& titolo)
{
    m_genere = genere;
    m_lbStampe->setText(titolo);
    m_combo2->show();
    for (int i = 1; i <= 3; ++i) m_chkPar[size_t(i)]->hide();
    PreparaPannelloStampe(0);
    m_option[1]->setChecked(true);
    m_prtSI->setFocus();
}

// The three weights start ticked, unlike in PreparaEstratto, and the focus goes to box 2, the
// amount that Conferma may insist on.
void PannelloStampe::PreparaBuoniCattivi(const QString& titolo)
{
    opzioni(BuoniCattivi, titolo, {"Peso % OBBLIGAZIONARIO", "Peso % AZIONARIO", "Peso % PREVIDENZIALE"}, true);
    PreparaPannelloStampe(1);
    m_option[0]->setChecked(true);
    m_btxt[2]->setFocus();
}

// Any modo other than 1 gives the plain layout. It can be called again on an open panel, as the
// click on m_chk2Tot does to add or remove the second pair of titles.
void PannelloStampe::PreparaPannelloStampe(int modo)
{
    m_inAggiornamento = true;
    const bool buoniCattivi = modo == 1;
    m_chk2Tot->setVisible(buoniCattivi);
    m_chkSiTot->setVisible(buoniCattivi);
    if (buoniCattivi) {
        // Boxes 2, 5 and 8 have a null key and are skipped, so their amounts survive a new layout.
        // Boxes 9 and 10 are loaded even while they stay hidden.
        for (int i = 0; i <= 10; ++i)
            if (kChiaviTitoli[size_t(i)])
                m_btxt[size_t(i)]->setText(
                    LeggiIni(gIniProgramma, kSezioneBuoniCattivi, QLatin1String(kChiaviTitoli[size_t(i)])));
    }
    for (int i = 0; i <= 8; ++i) m_btxt[size_t(i)]->setVisible(buoniCattivi);
    const bool dueTotali = buoniCattivi && m_chk2Tot->isChecked();
    m_lbTit2T[0]->setVisible(dueTotali);
    m_lbTit2T[1]->setVisible(dueTotali);
    m_btxt[9]->setVisible(dueTotali);
    m_btxt[10]->setVisible(dueTotali);
    m_lbTit2T[2]->setVisible(buoniCattivi);
    // The buttons hang 470 twips above the bottom edge: at 1530 for height 2000, 4130 for 4600 and
    // 5305 for 5775.
    m_altezzaTwips = !buoniCattivi ? kAltezzaSemplice : dueTotali ? kAltezzaDueTotali : kAltezzaBuoniCattivi;
    PosizionaTwips(m_prtSI, 1200, m_altezzaTwips - 470, 1800, 375);
    PosizionaTwips(m_prtNO, 4200, m_altezzaTwips - 470, 1800, 375);
    // Only the size changes; the panel stays wherever it was last placed.
    const QPoint qui = pos();
    setGeometry(qui.x(), qui.y(), PixelDaTwips(kLarghezza), PixelDaTwips(m_altezzaTwips));
    m_inAggiornamento = false;
    mostra();
}

// Disabling the base makes the panel behave as modal without a dialog. Every way of closing must
// go through nascondi(), or the base would stay disabled.
void PannelloStampe::mostra()
{
    if (m_base) m_base->setEnabled(false);
    show();
    raise();
}

void PannelloStampe::nascondi()
{
    if (m_base) m_base->setEnabled(true);
    hide();
}

void PannelloStampe::Esci() { nascondi(); }

// The order matters: the check comes while the panel is still open, then the panel is hidden and
// the base enabled, and only then does the print run.
void PannelloStampe::Conferma()
{
    if (m_genere == BuoniCattivi) {
        // The first amount may be zero only if nothing depends on it. With box 2 at 0 and box 5 at
        // 1500 the message names the titles in boxes 0 and 1 and the panel stays open; with both
        // at 0 and neither total ticked the print goes on.
        const bool importoUnoNullo = ValoreNumerico(m_btxt[2]->text()) == 0;
        if (importoUnoNullo &&
            (m_chk2Tot->isChecked() || m_chkSiTot->isChecked() || ValoreNumerico(m_btxt[5]->text()) > 0)) {
            MsgBox(QStringLiteral("INDICARE L'IMPORTO ") + m_btxt[0]->text().trimmed() + QLatin1Char(' ') +
                   m_btxt[1]->text().trimmed());
            m_btxt[2]->setFocus();
            return;
        }
    }
    nascondi();
    MostraClessidra();
    // The copy keeps the steps below tied to the kind confirmed, even if the handler prepares the
    // panel again and changes m_genere.
    const Genere genere = m_genere;
    if (genere == BuoniCattivi) {
        for (int i = 0; i <= 10; ++i)
            if (kChiaviTitoli[size_t(i)])
                ScriviIni(gIniProgramma, kSezioneBuoniCattivi, QLatin1String(kChiaviTitoli[size_t(i)]),
                          m_btxt[size_t(i)]->text().trimmed());
    }
    // Nessuno is not in the list, so confirming with nothing prepared calls no handler.
    if (m_stampa && (genere == Cliente || genere == Gruppo || genere == Abbinati || genere == BuoniCattivi))
        m_stampa(genere);
    if (genere == BuoniCattivi) gNumErrore = 0;
    // Reset after the handler has returned, so genereStampa() still gives the kind while the print
    // runs.
    m_genere = Nessuno;
    TogliClessidra();
}

bool PannelloStampe::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    // The type is stored again on leaving the list, which covers the case where the index never
    // changed and no signal came.
    if (o == m_combo2 && e->type() == QEvent::FocusOut) m_tipoMovimento = qMax(0, m_combo2->currentIndex());
    if (!box) return QFrame::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        SelezionaTesto(box);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The form-wide keys get the first look; what they leave is used for moving between boxes,
        // with Enter acting like Down. Returning true keeps the key from the line edit.
        if (GestisciTastiForm(k, window())) return true;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            focusNextChild();
            return true;
        case Qt::Key_Up:
            focusPreviousChild();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(o, e);
}
