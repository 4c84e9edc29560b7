/*
 * Finds places by the start of their name and hands the chosen one back through gLocLocalita,
 * gLocCap and gLocProvincia. The constructor builds the widgets and opens m_rs; text typed in the
 * box goes through PopolaLocalita into the grid, and conferma calls prendiLocalita, which looks
 * the current row up again in m_rs before it writes the globals. Row 0 of the grid is a permanent
 * empty row, so places start at row 1. Focus changes drive much of the work: eventFilter fills the
 * grid, takes the first place and raises the flag that keyPreview reads.
 */
#include "clients/ui/GesLocalita.h"

#include "app/Archivi.h"
#include "app/Comune.h"
#include "app/ui/Griglie.h"
#include "app/ui/Tasti.h"
#include "app/Utilita.h"
#include "clients/Localita.h"
#include "clients/TabelleCodici.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString kSeleziona = QStringLiteral("&X SELEZIONA");
const QString kRicerca = QStringLiteral("&X RICERCA");

// The field as the grid shows it: one blank for nothing, padded to its width.
QString cella(const QString& valore, int larghezza)
{
    // leftJustified pads without cutting: "RM" at width 3 becomes "RM" and one blank, a longer
    // value stays whole. prendiLocalita trims the padding off again before it searches.
    return TestoDaCampo(valore).leftJustified(larghezza, QLatin1Char(' '));
}

const bool registrata = RegistraSchermata(QStringLiteral("GesLocalita"), [] {
    gLocLocalita.clear();
    return new GesLocalita;
});
} // namespace

GesLocalita::GesLocalita(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("GesLocalita"));
    setWindowTitle(QStringLiteral("Ricerca Localita'"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* lcod = new QLabel(QStringLiteral("Località"), this);
    lcod->setObjectName(QStringLiteral("Lcod"));
    m_codTab = new QLineEdit(this);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    InstallaFiltro(m_codTab, FiltraTastoMaiuscolo);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_modello = new QStandardItemModel(0, 5, m_griglia);
    m_modello->setHorizontalHeaderLabels(
        {QStringLiteral("Localita'"), QStringLiteral(" CAP "), QStringLiteral("REG"), QStringLiteral("PRV"), QStringLiteral("PREF")});
    m_griglia->setModel(m_modello);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    const int larghezze[5] = {6000, 600, 500, 400, 550};
    for (int c = 0; c < 5; ++c) m_griglia->setColumnWidth(c, PixelDaTwips(larghezze[c]));
    AdattaColonneGriglia(m_griglia);
    const QString captions[3] = {QStringLiteral("&CONFERMA"), kSeleziona, QStringLiteral("&USCITA")};
    auto* bottoni = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_cmdRt[i] = new QPushButton(captions[i], this);
        Schermata::nomina(m_cmdRt[i], QStringLiteral("cmdRt"), i);
        m_cmdRt[i]->setAutoDefault(false);
        m_cmdRt[i]->installEventFilter(this);
        bottoni->addWidget(m_cmdRt[i]);
    }
    connect(m_cmdRt[0], &QPushButton::clicked, this, [this] {
        m_uscitaPremuta = false;
        conferma();
    });
    connect(m_cmdRt[1], &QPushButton::clicked, this, [this] {
        m_uscitaPremuta = false;
        m_griglia->setFocus(Qt::OtherFocusReason);
    });
    connect(m_cmdRt[2], &QPushButton::clicked, this, [this] {
        m_uscitaPremuta = true;
        reject();
    });
    connect(m_griglia, &QTableView::doubleClicked, this, [this] { conferma(); });
    connect(m_codTab, &QLineEdit::textChanged, this, [this] {
        // m_caricando holds this back while the constructor sets the preset text; the first fill
        // then comes with the focus, from attivata or eventFilter.
        if (!m_caricando) PopolaLocalita();
    });
    for (QObject* o : {static_cast<QObject*>(m_codTab), static_cast<QObject*>(m_griglia),
                       static_cast<QObject*>(m_griglia->viewport())})
        o->installEventFilter(this);

    auto* l = new QGridLayout(this);
    l->addWidget(lcod, 0, 0);
    l->addWidget(m_codTab, 0, 1, Qt::AlignLeft);
    l->addWidget(m_griglia, 1, 0, 1, 2);
    l->addLayout(bottoni, 2, 0, 1, 2);

    // Load.
    m_caricando = true;
    // On failure the shared state goes to kCaricamentoFallito, which MostraGesLocalita tests
    // before it shows the screen. The early return leaves out the box limits, the preset text and
    // the empty row 0, so a screen in this state must not be shown.
    if (!ApriTabellaLocalita(m_rs)) {
        gStatoTabellaCodici = kCaricamentoFallito;
        m_fallito = true;
        m_caricando = false;
        return;
    }
    // A failed load of an earlier picker must not keep this one hidden.
    if (gStatoTabellaCodici == kCaricamentoFallito) gStatoTabellaCodici = kTabellaChiusa;
    int dimensione = gDbOperativo.DimensioneCampo(QStringLiteral("Localita"), QStringLiteral("LocLocalita"));
    // A field length of 80 is cut to 60, 30 stays 30, and zero or less also becomes 60.
    dimensione = dimensione > 0 ? qMin(dimensione, 60) : 60;
    m_codTab->setMaxLength(dimensione);
    m_codTab->setFixedWidth(PixelDaTwips(120 * dimensione + 120));
    m_codTab->setText(gLocLocalita);
    // Under the headings the grid keeps one empty row; the places follow.
    m_modello->appendRow({new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem, new QStandardItem});
    m_cmdRt[1]->hide();
    m_caricando = false;
    resize(PixelDaTwips(8800), PixelDaTwips(5200));
}

GesLocalita::~GesLocalita()
{
    m_rs.Close();
}

void GesLocalita::done(int r)
{
    // Closes the recordset before the base class ends the dialog. The destructor closes it too,
    // for a screen that was created and deleted without being shown.
    m_rs.Close();
    Schermata::done(r);
}

int GesLocalita::localitaElencate() const
{
    return m_modello->rowCount() - 1;
}

void GesLocalita::showEvent(QShowEvent* e)
{
    Schermata::showEvent(e);
    if (!m_posizionata) {
        m_posizionata = true;
        PosizionaSottoMenu(this);
        m_codTab->setFocus(Qt::OtherFocusReason);
    }
}

void GesLocalita::attivata()
{
    if (m_attivata || m_fallito) return;
    m_attivata = true;
    // The search box has the focus first (it fills the grid); a preset place then sends the
    // focus to the grid, and the box's loss of focus takes the first place listed.
    m_codTab->setFocus(Qt::OtherFocusReason);
    // If the box did not get the focus, the FocusIn branch of eventFilter has not run, so its
    // selection and fill are done here.
    if (QApplication::focusWidget() != m_codTab) {
        SelezionaTesto(m_codTab);
        PopolaLocalita();
    }
    // If nothing is listed, the grid's FocusIn branch sends the focus back to the box.
    if (!gLocLocalita.isEmpty()) m_griglia->setFocus(Qt::OtherFocusReason);
}

void GesLocalita::PopolaLocalita()
{
    // Below two characters the rows already listed stay as they are. The trim serves only this
    // test: the search gets the text with its blanks.
    if (m_codTab->text().trimmed().size() < 2) return;
    const QList<RigaLocalita> righe = LocalitaCheIniziano(m_codTab->text());
    // Starts at row 1 to keep the empty row 0, on which prendiLocalita, conferma and
    // localitaElencate count.
    m_modello->removeRows(1, m_modello->rowCount() - 1);
    for (const RigaLocalita& r : righe) {
        m_modello->appendRow({new QStandardItem(cella(r.localita, 50)), new QStandardItem(cella(r.cap, 5)),
                              new QStandardItem(cella(r.regione, 3)), new QStandardItem(cella(r.provincia, 2)),
                              new QStandardItem(cella(r.prefisso, 5))});
    }
    m_cmdRt[1]->setVisible(localitaElencate() > 0);
}

// Uses the cells only as a key: the place is looked up again in m_rs by name and CAP together, and
// the globals get the values found there. They are written only after a hit, so a false result
// leaves the previous place in them.
bool GesLocalita::prendiLocalita()
{
    const int r = m_griglia->currentIndex().row();
    if (r < 1) return false;
    const QString localita = m_modello->item(r, 0)->text().trimmed();
    const QString cap = m_modello->item(r, 1)->text().trimmed();
    if (!CercaLocalita(m_rs, QStringLiteral("="), localita, cap)) return false;
    const RigaLocalita riga = RigaCorrente(m_rs);
    gLocLocalita = riga.localita;
    gLocCap = riga.cap;
    gLocProvincia = riga.provincia;
    return true;
}

void GesLocalita::conferma()
{
    const int r = m_griglia->currentIndex().row();
    // Row -1 means no current row and row 0 is the empty one; the dialog stays open for both.
    if (r < 1) return;
    if (!prendiLocalita()) {
        // The row was deleted after the grid was filled: closing would hand back the previous place.
        MsgBox(QStringLiteral("LOCALITA' NON PIU' PRESENTE: ") + m_modello->item(r, 0)->text().trimmed() +
                   QLatin1Char(' ') + m_modello->item(r, 1)->text().trimmed(),
               MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return;
    }
    accept();
}

bool GesLocalita::eventFilter(QObject* o, QEvent* e)
{
    const auto tipo = e->type();
    if (tipo == QEvent::FocusIn) {
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from another window or a popup is no entry: the box would otherwise select
        // its text and query again on each return.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (o == m_codTab) {
                m_grigliaAttiva = false;
                SelezionaTesto(m_codTab);
                PopolaLocalita();
            } else if (o == m_griglia) {
                if (localitaElencate() == 0) {
                    m_codTab->setFocus(Qt::OtherFocusReason);
                } else {
                    m_grigliaAttiva = true;
                    m_cmdRt[1]->setText(kRicerca);
                    if (m_griglia->currentIndex().row() < 1) m_griglia->setCurrentIndex(m_modello->index(1, 0));
                }
            }
        }
    } else if (tipo == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) {
            QWidget* nuovo = QApplication::focusWidget();
            const bool mouse = fe->reason() == Qt::MouseFocusReason;
            if (o == m_codTab) {
                // A mouse press on "&USCITA" or on the grid comes before the box loses the focus.
                const bool uscita = m_uscitaPremuta || (mouse && nuovo == m_cmdRt[2]);
                const bool griglia = m_grigliaAttiva || (mouse && nuovo == m_griglia);
                // Leaving the box by Tab or Enter, or towards "&CONFERMA", with places listed
                // takes the first one and writes the globals at once, without closing. Going to
                // the exit button or clicking into the grid must not make that choice for the
                // user.
                if (!uscita && !griglia && localitaElencate() > 0) {
                    m_griglia->setCurrentIndex(m_modello->index(1, 0));
                    prendiLocalita();
                }
            } else if (o == m_griglia) {
                m_cmdRt[1]->setText(kSeleziona);
            }
        }
    } else if (tipo == QEvent::MouseButtonPress) {
        if (o == m_griglia->viewport()) m_grigliaAttiva = true;
        if (o == m_cmdRt[2]) m_uscitaPremuta = true;
        if (o == m_cmdRt[0] || o == m_cmdRt[1]) m_uscitaPremuta = false;
    }
    return Schermata::eventFilter(o, e);
}

bool GesLocalita::keyPreview(QKeyEvent* e)
{
    const bool invio = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // The flag alone is not enough: it stays set when the focus goes from the grid to a button,
    // and is lowered only when the box is entered again.
    if (m_grigliaAttiva && QApplication::focusWidget() == m_griglia) {
        // While the grid is active only Enter acts; moving through the rows stays the grid's.
        if (invio) {
            conferma();
            return true;
        }
        return false;
    }
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        m_cmdRt[2]->click();
        return true;
    }
    if (invio) {
        // From the box, with places listed, this leads to the grid: the box's FocusOut makes row 1
        // current and takes it, and a second Enter, now in the grid, confirms it.
        focusNextChild();
        return true;
    }
    return false;
}

void MostraGesLocalita(QWidget* parent)
{
    auto* s = new GesLocalita(parent);
    if (gStatoTabellaCodici < kCaricamentoFallito) MostraModale(s);
    delete s;
}
