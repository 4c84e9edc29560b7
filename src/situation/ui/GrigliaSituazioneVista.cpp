/*
 * Shows the valued mandates in a grid and lays floating panels over it for pies, mandate
 * information, notes, balance and price. After a valuation the layout is applied first and the
 * rows filled second, because the fill uses the column layout. An event filter hands mouse events
 * to the handlers, which record the pressed row, its rectangle and the mandate in gCodMandato; the
 * menu actions and panels then work on that shared selection. Panels that take input switch the
 * base off through abilitaBase when they open and back on when they close.
 */
#include "situation/ui/GrigliaSituazioneVista.h"

#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "clients/Layout.h"
#include "clients/ui/GesColon.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/ui/EleMovCl.h"
#include "market/ProdottoCorrente.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "platform/ui/MuoviPannello.h"
#include "platform/ui/Schermo.h"
#include "situation/EstrazioneSituazione.h"
#include "situation/ui/EspMarry.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGraphicsLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

int px(int twips) { return PixelDaTwips(twips); }

// An old colour number (red in the low byte).
QColor coloreDaNumero(quint32 n) { return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF)); }

QLabel* etichetta(QWidget* genitore, const QString& nome, const QString& testo = QString())
{
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    return l;
}

QPushButton* pulsante(QWidget* genitore, const QString& nome, const QString& testo)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    return b;
}

// The panel floats over the grid as a plain child widget, so it fills its own background;
// otherwise the grid would show through. It starts hidden and the opening method shows it.
QFrame* pannello(QWidget* genitore, const QString& nome)
{
    auto* f = new QFrame(genitore);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// Marks the balance use of the panel shared with the price: comandoSaldo compares it with the
// first 8 characters of the caption, so its length must stay 8 and apriSaldoConto's caption must
// begin with it.
const QString kPrefissoSaldo = QStringLiteral("Mandato:");

} // namespace

GrigliaSituazioneVista::GrigliaSituazioneVista(StatoSituazione& stato, QWidget* parent) : QWidget(parent), m_s(stato)
{
    setObjectName(QStringLiteral("GrigliaSituazione"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->hide();
    layout->addWidget(m_grid);
    // Found by object name and null when the grid has no such child, hence the checks on m_fisse
    // before each use.
    m_fisse = m_grid->findChild<QTableView*>(QStringLiteral("colonneFisse"));
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    if (m_fisse) m_fisse->viewport()->installEventFilter(this);
    // Must be set before costruisciPannelli, which creates the panels as children of m_ospite.
    m_ospite = this;
    costruisciPannelli();
}

// Creates the panels once; the other methods only fill, place and show them. The sizes given here
// to the notes and balance panels are the ones apriNote and posizioneSaldo use to keep them inside
// the host.
void GrigliaSituazioneVista::costruisciPannelli()
{
    // Pie panel: three pies side by side, each with ten legend rows on its right.
    m_torta = pannello(m_ospite, QStringLiteral("pctTorta"));
    // Only the height is fixed here; the width comes with the pie data in disegnaTorte.
    m_torta->setFixedHeight(px(2800));
    AbilitaSpostamento(m_torta);
    m_cmdNtorta = pulsante(m_torta, QStringLiteral("cmdNtorta"), QStringLiteral("&USCITA"));
    connect(m_cmdNtorta, &QPushButton::clicked, this, [this] {
        m_torta->hide();
        abilitaBase(true);
    });
    for (int g = 0; g < kTorteSituazione; ++g) {
        auto* vista = new QChartView(m_torta);
        vista->setObjectName(QStringLiteral("Torta(%1)").arg(g));
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setFrameShape(QFrame::NoFrame);
        vista->setStyleSheet(QStringLiteral("background: transparent;"));
        // Groups count from 1 while the views count from 0. The view is the square around the
        // pie's centre: centre 1000,1000 with radius 900 gives a corner at 100,100 and a side of
        // 1800 twips.
        const GeometriaTortaSituazione geo = GeometriaTorta(g + 1);
        vista->setGeometry(px(geo.x - geo.raggio), px(geo.y - geo.raggio), px(2 * geo.raggio), px(2 * geo.raggio));
        vista->hide();
        m_viste[size_t(g)] = vista;
        for (int p = 0; p < 10; ++p) {
            // Labels of the three pies lie in one flat array, ten per pie: row 3 of the second pie
            // (g = 1) is label 13, at y = 100 + 3 × 220 = 760 twips.
            const int i = g * 10 + p;
            const int x = kLarghezzaTorta * g + 2400, y = 100 + p * 220;
            m_lbCateg[size_t(i)] = etichetta(m_torta, QStringLiteral("lbCateg(%1)").arg(i));
            m_lbCateg[size_t(i)]->setGeometry(px(x), px(y), px(1300), px(210));
            m_lbCateg[size_t(i)]->setAutoFillBackground(true);
            m_lbPerc[size_t(i)] = etichetta(m_torta, QStringLiteral("lbPerc(%1)").arg(i));
            m_lbPerc[size_t(i)]->setGeometry(px(x + 1350), px(y), px(1000), px(210));
            m_lbPerc[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lbCateg[size_t(i)]->hide();
            m_lbPerc[size_t(i)]->hide();
        }
    }

    // Information panel.
    m_pctVitariv = pannello(m_ospite, QStringLiteral("pctVitariv"));
    // The panel is shown while the button is held and may cover the pointer, so it must not take
    // mouse events meant for the grid.
    m_pctVitariv->setAttribute(Qt::WA_TransparentForMouseEvents);
    etichetta(m_pctVitariv, QStringLiteral("Label3"), QStringLiteral("Contraente:"))->setGeometry(px(60), px(40), px(1000), px(210));
    etichetta(m_pctVitariv, QStringLiteral("Label4"), QStringLiteral("Assicurato :"))->setGeometry(px(60), px(250), px(1000), px(210));
    for (int i = 0; i < 2; ++i) {
        m_lbVitariv[size_t(i)] = etichetta(m_pctVitariv, QStringLiteral("lbVitariv(%1)").arg(i));
        m_lbVitariv[size_t(i)]->setGeometry(px(1100), px(40 + 210 * i), px(2900), px(210));
    }
    m_lbExtra = etichetta(m_pctVitariv, QStringLiteral("lbExtra"));
    m_lbExtra->setGeometry(px(4050), px(40), px(1000), px(210));
    m_lbNote = etichetta(m_pctVitariv, QStringLiteral("LbNote"));
    m_lbNote->setGeometry(px(60), px(470), px(5000), px(210));
    m_lbCedola = etichetta(m_pctVitariv, QStringLiteral("lbCedola"));
    m_lbCedola->setGeometry(px(60), px(690), px(5000), px(210));

    // Right-button menu.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("Mp_popup"));
    m_mpNote = m_menu->addAction(QStringLiteral("&Note"));
    m_mpNote->setObjectName(QStringLiteral("Mp_note"));
    m_mpSaldoCC = m_menu->addAction(QStringLiteral("Saldo CC"));
    m_mpSaldoCC->setObjectName(QStringLiteral("Mp_SaldoCC"));
    m_mpDas = m_menu->addAction(QStringLiteral("&DAS"));
    m_mpDas->setObjectName(QStringLiteral("Mp_Das"));
    m_mpDas->setCheckable(true);
    m_menu->addSeparator();
    m_mpEnd = m_menu->addAction(QStringLiteral("&Chiudi menu"));
    m_mpEnd->setObjectName(QStringLiteral("Mp_end"));
    connect(m_mpNote, &QAction::triggered, this, &GrigliaSituazioneVista::apriNote);
    connect(m_mpSaldoCC, &QAction::triggered, this, &GrigliaSituazioneVista::apriSaldoConto);
    connect(m_mpDas, &QAction::triggered, this, &GrigliaSituazioneVista::cambiaDas);

    // Notes panel, dragged by its title.
    m_pctNoteMand = pannello(m_ospite, QStringLiteral("pctNoteMand"));
    m_pctNoteMand->resize(px(5400), px(2200));
    m_lbNoteTit = etichetta(m_pctNoteMand, QStringLiteral("lbNoteTit"));
    m_lbNoteTit->setGeometry(px(30), px(30), px(5340), px(240));
    m_lbNoteTit->setStyleSheet(QStringLiteral("background: rgb(0, 0, 128); color: white;"));
    m_lbNoteTit->setAutoFillBackground(true);
    AbilitaSpostamento(m_pctNoteMand, m_lbNoteTit);
    m_txtNoteMand = new QPlainTextEdit(m_pctNoteMand);
    m_txtNoteMand->setObjectName(QStringLiteral("txtNoteMand"));
    m_txtNoteMand->setGeometry(px(60), px(300), px(5280), px(1400));
    const char* testiNote[] = {"&CONFERMA", "&RIPRISTINA", "&USCITA", "&ELIMINA"};
    for (int i = 0; i < 4; ++i) {
        m_cmdNoteMand[size_t(i)] = pulsante(m_pctNoteMand, QStringLiteral("cmdNoteMand(%1)").arg(i), testiNote[i]);
        m_cmdNoteMand[size_t(i)]->setGeometry(px(60 + 1320 * i), px(1780), px(1260), px(360));
        // The captured index is the case number in comandoNote: 0 stores, 1 reloads, 2 only
        // closes, 3 deletes. The order of the captions and the switch must change together.
        connect(m_cmdNoteMand[size_t(i)], &QPushButton::clicked, this, [this, i] { comandoNote(i); });
    }

    // Balance and price panel.
    m_pctSaldoCC = pannello(m_ospite, QStringLiteral("pctSaldoCC"));
    m_pctSaldoCC->resize(px(4200), px(1300));
    m_lbMandatoCC = etichetta(m_pctSaldoCC, QStringLiteral("lbMandatoCC"));
    m_lbMandatoCC->setGeometry(px(60), px(60), px(4080), px(240));
    m_label5 = etichetta(m_pctSaldoCC, QStringLiteral("Label5"));
    m_label5->setGeometry(px(60), px(400), px(1500), px(240));
    m_text2 = new QLineEdit(m_pctSaldoCC);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setGeometry(px(1650), px(360), px(2400), px(300));
    InstallaFiltro(m_text2, FiltraTastoDecimale);
    const char* testiSaldo[] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdSaldoCC[size_t(i)] = pulsante(m_pctSaldoCC, QStringLiteral("cmdSaldoCC(%1)").arg(i), testiSaldo[i]);
        m_cmdSaldoCC[size_t(i)]->setGeometry(px(60 + 2100 * i), px(800), px(1950), px(400));
        connect(m_cmdSaldoCC[size_t(i)], &QPushButton::clicked, this, [this, i] { comandoSaldo(i); });
    }
}

void GrigliaSituazioneVista::impostaOspitePannelli(QWidget* ospite)
{
    m_ospite = ospite ? ospite : this;
    for (QWidget* w : {static_cast<QWidget*>(m_torta), static_cast<QWidget*>(m_pctVitariv),
                       static_cast<QWidget*>(m_pctNoteMand), static_cast<QWidget*>(m_pctSaldoCC)}) {
        // Qt hides a widget when its parent changes, so the visibility is read before setParent
        // and put back after it.
        const bool visibile = w->isVisible();
        w->setParent(m_ospite);
        w->setVisible(visibile);
    }
}

// Converts a point of the grid into the host's coordinates by way of the common window. The grid
// and the host must therefore be in the same window, though neither has to contain the other.
QPoint GrigliaSituazioneVista::inOspite(const QPoint& nellaGriglia) const
{
    return m_grid->mapTo(m_ospite->window(), nellaGriglia) - m_ospite->mapTo(m_ospite->window(), QPoint(0, 0));
}

// Counts only the notes and the balance or price panel; the pies and the information panel do not
// make it true.
bool GrigliaSituazioneVista::pannelloAperto() const
{
    return m_pctNoteMand->isVisible() || m_pctSaldoCC->isVisible();
}

// ---- Layout and fill ----------------------------------------------------------------------------

void GrigliaSituazioneVista::ApplicaLayoutSituazione()
{
    // The :: picks the free function that works out the layout; inside the class the bare name
    // means this method.
    m_layout = ::ApplicaLayoutSituazione(m_s);
    // The grid is first widened to the full set of columns, with headings emptied and widths
    // hidden, so nothing of the previous layout survives. The columns in use are then written and
    // the count is cut down to them.
    m_grid->setCols(kCodiciColonneSituazione);
    m_grid->setFixedCols(0);
    for (int c = 0; c < kCodiciColonneSituazione; ++c) {
        m_grid->setColWidth(c, kLarghezzaColonnaNascosta);
        m_grid->setTextMatrix(0, c, QString());
    }
    for (int k = 0; k < m_layout.colonne(); ++k) {
        m_grid->setTextMatrix(0, k, m_layout.intestazioni[k]);
        m_grid->setColWidth(k, m_layout.larghezze[k]);
        // At least as wide as its heading ("COSTO MED" in the layout's 1100 twips is cut); a
        // hidden column stays hidden. Its cells are not measured: the separator rows of "="
        // are meant to be cut at the column's edge.
        if (m_layout.larghezze[k] > kLarghezzaColonnaNascosta)
            m_grid->setColumnWidth(k, std::max(m_grid->columnWidth(k), m_grid->horizontalHeader()->sectionSizeHint(k)));
    }
    // At least one column is kept even when the layout has none, and the fixed columns are set
    // only once the final count is known.
    m_grid->setCols(std::max(1, m_layout.colonne()));
    m_grid->setFixedCols(m_layout.colonneFisse);
    m_grid->viewport()->update();
}

void GrigliaSituazioneVista::dopoValutazione()
{
    ApplicaLayoutSituazione();
    RiempiGrigliaSituazione();
}

void GrigliaSituazioneVista::RiempiGrigliaSituazione()
{
    // Cleared before the early return, so that without a client the flag of the previous one does
    // not remain.
    m_dati.conProdottiVitariv = false;
    if (m_s.cliente == 0) return;
    MostraClessidra();
    m_grid->hide();
    // From here on both ways out emit riempimentoFinito and take the wait cursor away; a new
    // return must do the same. Without a client neither signal is sent.
    emit riempimentoIniziato();
    for (int i = 0; i < kEtichetteTorta; ++i) {
        m_lbCateg[size_t(i)]->hide();
        m_lbPerc[size_t(i)]->hide();
    }
    // One heading row and one blank row are the starting point; AddItem appends after them and the
    // blank row is removed at the end.
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    for (int c = 0; c < m_grid->Cols(); ++c) m_grid->setTextMatrix(1, c, QString());

    gCodCliente = m_s.cliente;
    ::RiempiGrigliaSituazione(m_s, m_layout, m_s.valorePesoIEoGen, m_dati);
    // With no rows the grid stays hidden and the pies are not redrawn.
    if (!m_dati.conRighe) {
        QApplication::processEvents();
        TogliClessidra();
        emit riempimentoFinito(false);
        return;
    }
    m_grid->setUpdatesEnabled(false);
    for (const RigaGrigliaSituazione& r : m_dati.righe) m_grid->AddItem(r.testo());
    // Removes the blank starting row only after the real ones are in: with 3 rows the grid goes
    // from 2 to 5 and ends at 4, the heading included.
    m_grid->RemoveItem(1);
    m_grid->setUpdatesEnabled(true);
    disegnaTorte();
    emit riempimentoFinito(true);
    m_grid->show();
    TogliClessidra();
    // Comes last, when the grid is visible and the wait cursor is gone, because the notice is a
    // modal window.
    if (m_dati.avvisoMarriage) {
        emit avvisoMarriage();
        EspMarry avviso(window());
        MostraModale(&avviso);
    }
}

void GrigliaSituazioneVista::disegnaTorte()
{
    const TortaSituazione& t = m_dati.torta;
    // A width of 0 or less leaves the panel as wide as it was.
    if (t.larghezza > 0) m_torta->setFixedWidth(px(t.larghezza));
    if (t.spicchi.empty()) return;
    for (int g = 0; g < kTorteSituazione; ++g) {
        std::vector<const SpicchioTortaSituazione*> disegnati;
        // Slices hold their group from 1 and keep the order of t.spicchi; the angle computation
        // below relies on that order running from the first start to the last end.
        for (const auto& sp : t.spicchi)
            if (sp.gruppo == g + 1 && sp.disegnato) disegnati.push_back(&sp);
        QChartView* vista = m_viste[size_t(g)];
        if (disegnati.empty()) {
            vista->hide();
            continue;
        }
        // The old sectors run counter-clockwise from three o'clock; the chart's angles clockwise
        // from twelve: the sectors go in reverse order from the last end to the first start.
        auto* serie = new QPieSeries;
        serie->setPieSize(1.0);
        // Positions are percentages, and 1 % is 3.6 degrees. A single slice from 0 to 25 gives a
        // start of 90 - 90 = 0 and an end of 90 - 0 = 90, the upper right quarter, just as
        // counter-clockwise from three o'clock.
        serie->setPieStartAngle(90 - 3.6 * disegnati.back()->fine);
        serie->setPieEndAngle(90 - 3.6 * disegnati.front()->inizio);
        for (auto it = disegnati.rbegin(); it != disegnati.rend(); ++it) {
            QPieSlice* fetta = serie->append((*it)->categoria, (*it)->fine - (*it)->inizio);
            fetta->setBrush(coloreDaNumero((*it)->colore));
            fetta->setPen(QPen(Qt::black, 1));
        }
        auto* grafico = new QChart;
        grafico->addSeries(serie);
        grafico->legend()->hide();
        grafico->setBackgroundVisible(false);
        grafico->setMargins(QMargins(0, 0, 0, 0));
        grafico->layout()->setContentsMargins(0, 0, 0, 0);
        // The view owns the new chart but hands the previous one back to the caller, so it is
        // deleted here, after the replacement; otherwise each refill would leave a chart behind.
        QChart* prima = vista->chart();
        vista->setChart(grafico);
        delete prima;
        vista->show();
    }
    for (int i = 0; i < kEtichetteTorta; ++i) {
        const EtichettaTortaSituazione& e = t.etichette[size_t(i)];
        // Labels not in use need no hiding here, since RiempiGrigliaSituazione hid them before the
        // fill.
        if (!e.visibile) continue;
        QLabel* c = m_lbCateg[size_t(i)];
        c->setText(e.categoria);
        QPalette pal = c->palette();
        pal.setColor(QPalette::Window, coloreDaNumero(e.colore));
        c->setPalette(pal);
        c->show();
        m_lbPerc[size_t(i)]->setText(e.percentuale);
        m_lbPerc[size_t(i)]->show();
    }
}

// Talks to the layout editor through globals: the key and name go in, the name and the changed
// flag come back. The flag is cleared first, so a true value can only have been set after this
// point.
void GrigliaSituazioneVista::CambiaLayoutSituazione()
{
    m_grid->hide();
    gChiaveElenco = kChiaveLayoutSituazione;
    gNomeLayout = m_layout.nome;
    gLayoutCambiato = false;
    {
        // The inner block destroys the editor before the grid is laid out and filled again.
        GesColon editor(window());
        MostraModale(&editor);
    }
    m_layout.nome = gNomeLayout;
    if (gLayoutCambiato) {
        ApplicaLayoutSituazione();
        RiempiGrigliaSituazione();
    }
    // When the layout did not change nothing was refilled, so the grid hidden at the top has to be
    // shown here, but only if it has rows to show.
    if (m_s.cliente != 0 && m_dati.conRighe) m_grid->show();
}

QString GrigliaSituazioneVista::testoCella(int riga, int colonna) const
{
    return m_grid->TextMatrix(riga, colonna);
}

// ---- Mouse on the grid --------------------------------------------------------------------------

bool GrigliaSituazioneVista::eventFilter(QObject* oggetto, QEvent* evento)
{
    const bool vistaPrincipale = oggetto == m_grid->viewport();
    const bool vistaFisse = m_fisse && oggetto == m_fisse->viewport();
    if (vistaPrincipale || vistaFisse) {
        // The position is relative to the viewport that got the event, so the matching view must
        // go along for rowAt and columnAt to be right.
        QTableView* vista = vistaFisse ? m_fisse : static_cast<QTableView*>(m_grid);
        // Only a mouse event is one: the viewport gets every other kind through here too.
        switch (evento->type()) {
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(evento);
            premuto(m->button(), m->position().toPoint(), vista);
            break;
        }
        case QEvent::MouseButtonRelease:
            rilasciato();
            break;
        case QEvent::MouseButtonDblClick:
            doppioClic(static_cast<QMouseEvent*>(evento)->position().toPoint(), vista);
            // The double click is consumed, so the table does not handle it as well; press and
            // release go on to the normal handling.
            return true;
        default:
            break;
        }
    } else if (oggetto == m_grid) {
        if (evento->type() == QEvent::FocusIn) emit grigliaFocus();
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Home) {
            emit tastoHome();
            // Home is consumed too: the listener of tastoHome decides what it does, and the grid's
            // own cursor move does not take place.
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Records the pressed cell, then shows the information panel for the left button or the menu for
// the right one. It goes on only when the press is on the mandate column of a row with a known
// mandate.
void GrigliaSituazioneVista::premuto(Qt::MouseButton pulsante, const QPoint& punto, QTableView* vista)
{
    if (!vista) vista = m_grid;
    m_colonnaPremuta = vista->columnAt(punto.x());
    const int riga = vista->rowAt(punto.y());
    // Cleared first, so that after a press that leads nowhere mandatoDellaRiga and
    // scriviCellaMandato do not act on the row of an earlier press.
    m_rigaPremuta = -1;
    // A press below the rows, on the last row or on the first row under the header leads nowhere.
    if (riga < 0 || riga >= m_grid->rowCount() - 1) return;
    // The view counts data rows from 0, while the grid's own numbering has the heading as row 0:
    // view row 2 is grid row 3. The column is -1 beside the last column, hence the max with 0.
    const int rigaGriglia = riga + 1;
    m_grid->setRowCol(rigaGriglia, std::max(0, m_colonnaPremuta));
    if (rigaGriglia <= m_grid->FixedRows()) return;
    m_rigaPremuta = rigaGriglia;
    const QRect r = vista->visualRect(vista->model()->index(riga, std::max(0, m_colonnaPremuta)));
    // Kept in grid coordinates, whichever view was pressed, because inOspite starts from the grid
    // when the panels are placed.
    m_rettangoloRiga = QRect(vista->viewport()->mapTo(m_grid, r.topLeft()), r.size());
    if (mandatoDellaRiga() == kColonnaAssente) return;
    m_info = LeggiInfoMandato(gCodMandato);
    if (!m_info.trovato) return;
    // An account mandate offers the balance entry and the others the DAS entry, so one of the two
    // is hidden.
    const bool conto = m_info.tipo == kTipoMandatoConto;
    m_mpDas->setVisible(!conto);
    m_mpSaldoCC->setVisible(conto);
    if (pulsante == Qt::LeftButton) {
        pannelloInformazioni();
    } else if (pulsante == Qt::RightButton) {
        m_mpNote->setText(QStringLiteral("&Note di ") + gCodMandato);
        const QPoint dove = m_grid->mapToGlobal(QPoint(m_rettangoloRiga.right() + px(60), m_rettangoloRiga.top()));
        // popup returns at once; the chosen action runs later and finds the mandate in gCodMandato
        // and its row in m_rigaPremuta.
        m_menu->popup(dove);
    }
}

void GrigliaSituazioneVista::rilasciato()
{
    // Harmless when the panel is not open, so it runs on a release of either button.
    m_pctVitariv->hide();
}

// Returns the mandate column when the pressed cell holds a mandate, otherwise kColonnaAssente. It
// is more than a test: it also sets gCodMandato, gCodCliente, m_segni and the check of the DAS
// entry, which the callers then use.
int GrigliaSituazioneVista::mandatoDellaRiga()
{
    if (m_rigaPremuta < 0 || m_colonnaPremuta != m_layout.colonnaMandato ||
        m_layout.colonnaMandato == kColonnaAssente)
        return kColonnaAssente;
    const int colonnaNumero = PosizioneColonnaLayout(m_layout.campi.trimmed(), 0);
    // A row whose cell in this column is blank is not taken as a mandate row.
    if (m_grid->TextMatrix(m_rigaPremuta, colonnaNumero).trimmed().isEmpty()) return kColonnaAssente;
    // The cell holds the code followed by its marks, as scriviCellaMandato writes it, so the marks
    // must come off before the code can be used as a key.
    const QString codice = SeparaSegniMandato(m_grid->TextMatrix(m_rigaPremuta, m_layout.colonnaMandato), m_segni);
    // setChecked does not emit triggered, so aligning the menu with the row does not start
    // cambiaDas.
    m_mpDas->setChecked(m_segni.conDas);
    gCodMandato = codice;
    if (codice.isEmpty() || m_s.cliente == 0) return kColonnaAssente;
    gCodCliente = m_s.cliente;
    return m_layout.colonnaMandato;
}

void GrigliaSituazioneVista::pannelloInformazioni()
{
    m_pctVitariv->hide();
    const PannelloInfoMandato p = PreparaPannelloInfo(m_s, gCodMandato, m_info, m_segni);
    m_lbVitariv[0]->setText(p.contraente);
    m_lbVitariv[1]->setText(p.assicurato);
    m_lbExtra->setText(p.extra);
    m_lbNote->setText(p.note);
    m_lbCedola->setText(p.cedola);
    const int topNote = 470;
    // The coupon line sits at 470 + 220 = 690 twips under the notes, or takes their place at 470
    // when there is no line above it. It is set each time because the label is reused between
    // mandates.
    m_lbCedola->move(m_lbCedola->x(), px(p.cedolaSottoNote ? topNote + 220 : topNote));
    const QPoint sinistra = inOspite(QPoint(m_rettangoloRiga.left(), m_rettangoloRiga.bottom() + 1));
    // The bottom edge ends 600 twips below the pressed row, so a taller panel grows upwards; the
    // top is held at 0.
    m_pctVitariv->setGeometry(sinistra.x(), std::max(0, sinistra.y() - px(p.altezza) + px(600)), px(5130),
                              px(p.altezza));
    m_pctVitariv->raise();
    m_pctVitariv->show();
}

// Serves two columns: the product column leads to the price panel, the mandate column to the list
// of movements. It records row and rectangle itself, because both ways need them and premuto may
// have stopped earlier.
void GrigliaSituazioneVista::doppioClic(const QPoint& punto, QTableView* vista)
{
    if (!vista) vista = m_grid;
    // Below the rows rowAt gives -1, so the sum is 0 and the check on the fixed rows also catches
    // that case.
    const int riga = vista->rowAt(punto.y()) + 1;
    const int colonna = vista->columnAt(punto.x());
    if (riga <= m_grid->FixedRows()) return;
    m_rigaPremuta = riga;
    m_colonnaPremuta = colonna;
    const QRect r = vista->visualRect(vista->model()->index(riga - 1, std::max(0, colonna)));
    m_rettangoloRiga = QRect(vista->viewport()->mapTo(m_grid, r.topLeft()), r.size());
    if (colonna == m_layout.colonnaProdotto && m_layout.colonnaProdotto != kColonnaAssente) {
        m_grid->setRowCol(riga, colonna);
        QString codice = m_grid->TextMatrix(riga, colonna);
        // The code is what stands before the first dash: "ABC-1" gives "ABC" and opens the price.
        // With no dash, or one in first place, the whole text goes to gCodProdotto and nothing
        // opens.
        const int trattino = int(codice.indexOf(QLatin1Char('-')));
        if (trattino > 0) {
            codice = codice.left(trattino);
            gCodProdotto = codice;
            if (!codice.trimmed().isEmpty()) apriPrezzoTitolo();
        } else {
            gCodProdotto = codice;
        }
        return;
    }
    if (mandatoDellaRiga() == kColonnaAssente) return;
    // CalcolaSituazione does nothing while this is set, so it is cleared before the list, whose
    // changes may call for a new valuation.
    m_s.saltaElaborazione = false;
    {
        EleMovCl elenco(window());
        MostraModale(&elenco);
    }
    // Runs after the list has been closed and destroyed, so what was changed in it is taken into
    // account.
    RicalcolaSeVariato(m_s);
}

// ---- Notes panel --------------------------------------------------------------------------------

void GrigliaSituazioneVista::apriNote()
{
    m_lbNoteTit->setText(QStringLiteral("Note del Mandato  ") + gCodMandato);
    // Read again from the store and not taken from the cell, which carries only the marks and not
    // the text of the notes.
    m_segni = LeggiSegniMandato(gCodMandato);
    m_txtNoteMand->setPlainText(m_segni.note);
    QPoint dove = inOspite(QPoint(m_rettangoloRiga.left(), m_rettangoloRiga.bottom() + px(40)));
    // Turned above the row when it would pass the host's bottom: at y 500 with a panel of 150, a
    // row of 20 and a host of 600, it moves to 500 - 150 - 20 = 330.
    if (dove.y() + m_pctNoteMand->height() > m_ospite->height())
        dove.setY(std::max(0, dove.y() - m_pctNoteMand->height() - m_rettangoloRiga.height()));
    m_pctNoteMand->move(std::max(0, dove.x() + px(90)), dove.y());
    m_pctNoteMand->raise();
    m_pctNoteMand->show();
    m_txtNoteMand->setFocus();
    abilitaBase(false);
}

// Breaking out of the switch closes the panel, returning keeps it open. Reload, a refused deletion
// and a failed write return; a successful write and plain exit close.
void GrigliaSituazioneVista::comandoNote(int indice)
{
    const QString titolo = TitoloMessaggio(QStringLiteral(" -ERRORE"));
    switch (indice) {
    case 0: {
        const EsitoDb e = ScriviNoteMandato(gCodMandato, m_txtNoteMand->toPlainText());
        if (!e) {
            // The notes were not stored: the panel stays with the text typed.
            MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, titolo);
            return;
        }
        break;
    }
    case 1:
        m_segni = LeggiSegniMandato(gCodMandato);
        m_txtNoteMand->setPlainText(m_segni.note);
        m_txtNoteMand->setFocus();
        return;
    case 3: {
        if (MsgBox(QStringLiteral("Confermi la canellazione delle Note"), MbPulsanti::YesNo, MbIcona::Domanda,
                   TitoloMessaggio(QStringLiteral(" -CANCELLA NOTE"))) != MbRisposta::Yes)
            return;
        // The box is emptied before the write, so after a failure the panel stays open and empty;
        // the reload button brings the stored text back.
        m_txtNoteMand->clear();
        // Deleting stores a single blank in place of the notes; the row itself is not removed.
        const EsitoDb e = ScriviNoteMandato(gCodMandato, QStringLiteral(" "));
        if (!e) {
            MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, titolo);
            return;
        }
        break;
    }
    default:
        break;
    }
    chiudiNote();
}

void GrigliaSituazioneVista::chiudiNote()
{
    // The mark follows what is stored, whatever was typed and not confirmed.
    const SegniMandatoSituazione letti = LeggiSegniMandato(gCodMandato);
    // Only the notes mark is taken over; the DAS and PAC state in m_segni stays as it is, so
    // scriviCellaMandato writes it back unchanged.
    m_segni.segnoNote = letti.segnoNote;
    scriviCellaMandato();
    m_s.saltaElaborazione = false;
    abilitaBase(true);
    m_pctNoteMand->hide();
}

void GrigliaSituazioneVista::scriviCellaMandato()
{
    if (m_rigaPremuta < 0 || m_layout.colonnaMandato == kColonnaAssente) return;
    // Rebuilds the whole cell in the order code, notes mark, DAS and PAC mark. SeparaSegniMandato
    // reads it back on the next press, so the two must agree on the form.
    m_grid->setTextMatrix(m_rigaPremuta, m_layout.colonnaMandato,
                          gCodMandato.trimmed() + m_segni.segnoNote + m_segni.segnoDasPac);
}

// ---- DAS flag -----------------------------------------------------------------------------------

void GrigliaSituazioneVista::cambiaDas()
{
    // The action is checkable: the trigger already toggled it.
    const bool das = m_mpDas->isChecked();
    if (LeggiInfoMandato(gCodMandato).trovato) {
        const EsitoDb e = ScriviDasMandato(gCodMandato, das);
        if (!e) {
            // The trigger has already toggled the entry, so a failed write turns it back;
            // setChecked does not trigger the action again.
            m_mpDas->setChecked(!das);
            MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return;
        }
    }
    m_segni.conDas = das;
    // One mark stands for both flags, so it is worked out from the pair and not from DAS alone.
    m_segni.segnoDasPac = SegnoDasPac(m_segni.conDas, m_segni.conPac);
    scriviCellaMandato();
}

// ---- Balance and price panel --------------------------------------------------------------------

QPoint GrigliaSituazioneVista::posizioneSaldo() const
{
    // Below the pressed row, or above it when the panel would pass the host's bottom.
    QPoint dove = inOspite(QPoint(m_rettangoloRiga.left() + px(20), m_rettangoloRiga.bottom() + 1 + px(40)));
    if (dove.y() + m_pctSaldoCC->height() > m_ospite->height())
        dove.setY(std::max(0, dove.y() - px(40) - m_pctSaldoCC->height() - px(260)));
    // Past the right edge the panel is moved left until it just fits: x 600 with a width of 280 in
    // a host of 800 becomes 520. The max keeps it at 0 when the host is narrower than the panel.
    if (dove.x() + m_pctSaldoCC->width() > m_ospite->width())
        dove.setX(std::max(0, m_ospite->width() - m_pctSaldoCC->width()));
    return dove;
}

void GrigliaSituazioneVista::apriSaldoConto()
{
    const QPoint dove = posizioneSaldo();
    // The beginning of this caption tells comandoSaldo that a balance is being confirmed; changing
    // it would send the value to the price branch.
    m_lbMandatoCC->setText(QStringLiteral("Mandato:  ") + gCodMandato);
    m_label5->setText(QStringLiteral("Saldo del C/C"));
    m_pctSaldoCC->move(dove);
    m_pctSaldoCC->raise();
    m_pctSaldoCC->show();
    abilitaBase(false);
    m_text2->setText(QStringLiteral(" "));
    m_text2->setFocus();
}

void GrigliaSituazioneVista::apriPrezzoTitolo()
{
    // Kept in m_prezzo until the confirmation, which needs the currency and the price as read at
    // opening.
    m_prezzo = LeggiPrezzoTitolo(gCodProdotto);
    if (!m_prezzo.apribile) return;
    m_text2->setText(TestoDelValore(QVariant(m_prezzo.prezzoLetto)));
    const QPoint dove = posizioneSaldo();
    m_pctSaldoCC->move(dove);
    // Must not begin with kPrefissoSaldo, or the confirmed price would be written as an account
    // balance.
    m_lbMandatoCC->setText(QStringLiteral("Indice del Titolo:   ") + gCodProdotto);
    m_label5->setText(m_prezzo.valuta);
    m_pctSaldoCC->raise();
    m_pctSaldoCC->show();
    abilitaBase(false);
    SelezionaTesto(m_text2);
    m_text2->setFocus();
}

void GrigliaSituazioneVista::comandoSaldo(int indice)
{
    // The panel closes before anything is written, whichever button was pressed, so an error box
    // appears over a grid already in use again.
    abilitaBase(true);
    m_pctSaldoCC->hide();
    if (indice != 0) return;
    const QString titolo = TitoloMessaggio(QStringLiteral(" -ERRORE"));
    // The panel is shared, and its caption is the only thing that tells a balance from a price.
    if (m_lbMandatoCC->text().left(8) == kPrefissoSaldo) {
        const EsitoSaldoConto r = RiscriviSaldoConto(m_s, gCodMandato, m_text2->text());
        if (!r.db) MsgBox(r.db.errore, MbPulsanti::Ok, MbIcona::Critica, titolo);
        return;
    }
    const EsitoPrezzoTitolo r =
        AggiornaPrezzoTitolo(gCodProdotto, m_prezzo.valuta, m_text2->text(), m_prezzo.prezzoLetto, m_s.dataValutazione);
    if (!r.db) {
        MsgBox(r.db.errore, MbPulsanti::Ok, MbIcona::Critica, titolo);
        return;
    }
    // Only a price reported as changed causes a refill, which spares rebuilding the rows and pies
    // for nothing.
    if (r.variato) RiempiGrigliaSituazione();
}

void GrigliaSituazioneVista::MostraTorte()
{
    const QRect interno = m_torta->contentsRect();
    // Placed at each showing because the width is set by disegnaTorte and may differ from one fill
    // to the next.
    m_cmdNtorta->setGeometry(interno.left(), m_torta->height() - px(400), interno.width(), px(360));
    const QWidget* ospite = m_torta->parentWidget();
    m_torta->move((ospite->width() - m_torta->width()) / 2, (ospite->height() - m_torta->height()) / 2);
    m_torta->show();
    m_torta->raise();
    // The base stays off until the exit button of the panel turns it on again.
    abilitaBase(false);
}

void GrigliaSituazioneVista::abilitaBase(bool abilitata)
{
    // Whoever is connected to the signal takes over the switching, including that of the grid;
    // only without a receiver is the grid switched here. The panels are not children of the grid,
    // so they remain usable while it is off.
    if (receivers(SIGNAL(baseAbilitata(bool))) > 0)
        emit baseAbilitata(abilitata);
    else
        m_grid->setEnabled(abilitata);
}
