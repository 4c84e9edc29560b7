/*
 * Builds a grid with fixed title rows and columns on top of QTableWidget. Callers count rows from
 * the first title row, which lives in Qt's horizontal header; inTestata() is the difference
 * between their row numbers and Qt's. Fixed columns are drawn by a second view, laid over the left
 * edge, that shares the model and the selection and is kept in step by signals and
 * aggiornaColonneFisse. Cells are made by cella and get their look from applicaStile, which must
 * run again whenever something that decides the look changes. Mouse presses are caught in
 * eventFilter and sent on as signals in the callers' numbering.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/ui/Schermo.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {
// Colours set by the screen, kept apart from the fixed cells' own background so that a cell
// that stops being fixed gets its own colours back.
constexpr int kRuoloTesto = Qt::UserRole + 1;
constexpr int kRuoloSfondo = Qt::UserRole + 2;
// A press this close to a title's edge resizes the column: it is no press on the title.
constexpr int kBordoTitolo = 4;
} // namespace

// The second view and its connections are set up before the row and column counts, because setting
// those already calls aggiornaColonneFisse, which uses the view.
FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // The header's sections are not clickable, so title presses are picked up by eventFilter from
    // the header's viewport.
    horizontalHeader()->viewport()->installEventFilter(this);

    m_vistaFisse = new QTableView(this);
    m_vistaFisse->setObjectName(QStringLiteral("colonneFisse"));
    // One model and one selection for both views: a change of text, colour or current cell shows
    // in both without copying.
    m_vistaFisse->setModel(model());
    m_vistaFisse->setSelectionModel(selectionModel());
    m_vistaFisse->setFocusPolicy(Qt::NoFocus);
    m_vistaFisse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vistaFisse->verticalHeader()->hide();
    m_vistaFisse->horizontalHeader()->setSectionsClickable(false);
    m_vistaFisse->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_vistaFisse->horizontalHeader()->setHighlightSections(false);
    m_vistaFisse->horizontalHeader()->viewport()->installEventFilter(this);
    m_vistaFisse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vistaFisse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vistaFisse->setFrameShape(QFrame::NoFrame);
    m_vistaFisse->hide();
    // The fixed columns must lie above the main viewport, which would otherwise cover them.
    viewport()->stackUnder(m_vistaFisse);
    viewport()->installEventFilter(this);
    m_vistaFisse->viewport()->installEventFilter(this);

    // A new width changes the second view's column and, for a fixed column, the total width that
    // view must cover.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int larghezza) {
        m_vistaFisse->setColumnWidth(c, larghezza);
        aggiornaColonneFisse();
    });
    // Row heights must match in the two views, or the fixed cells would drift away from their
    // rows.
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int r, int, int altezza) { m_vistaFisse->setRowHeight(r, altezza); });
    // The vertical positions are tied in both directions. This does not loop, because a scroll bar
    // set to the value it already has emits nothing.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_vistaFisse->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_vistaFisse->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Double clicks on fixed rows below the header are dropped: with two fixed rows, Qt's row 0 is
    // row 1 here and emits nothing.
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (r + inTestata() >= m_righeFisse) emit rigaDoppioClic(r + inTestata());
    });
    // A double click over the fixed columns lands in the second view and never reaches
    // cellDoubleClicked, so it is forwarded separately.
    connect(m_vistaFisse, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.row() + inTestata() >= m_righeFisse) emit rigaDoppioClic(i.row() + inTestata());
    });

    // The old grid's defaults: two rows and two columns, one of each fixed.
    setCols(2);
    setRows(2);
    // With two rows and one fixed, Qt is left with a single row and the other becomes the header.
    setFixedRows(1);
    setFixedCols(1);
}

int FlexGrid::Rows() const
{
    return rowCount() + inTestata();
}

// The count includes the fixed rows and cannot go below them. With the header in use, setRows(5)
// leaves Qt four rows. New rows get their items at once, so that they are styled from the start.
void FlexGrid::setRows(int righe)
{
    righe = std::max(righe, m_righeFisse);
    const int prima = rowCount();
    setRowCount(std::max(0, righe - inTestata()));
    for (int w = prima; w < rowCount(); ++w)
        for (int c = 0; c < columnCount(); ++c)
            cella(w + inTestata(), c);
}

void FlexGrid::setCols(int colonne)
{
    colonne = std::max(colonne, m_colonneFisse);
    const int prima = columnCount();
    setColumnCount(colonne);
    for (int c = prima; c < colonne; ++c)
        for (int r = 0; r < Rows(); ++r)
            cella(r, c);
    // The second view shows a newly added column until this hides it.
    aggiornaColonneFisse();
}

// Changes the number of fixed rows without changing Rows(). Only the step between none and some
// moves cells, as only the first fixed row lives in the header; going from 1 to 2 merely restyles.
void FlexGrid::setFixedRows(int righe)
{
    righe = std::max(0, righe);
    // At least one free row must remain after the fixed ones, so the grid grows when needed.
    if (righe >= Rows()) setRows(righe + 1);
    const bool testataPrima = inTestata() == 1;
    // From here inTestata() gives the new answer while Qt's rows are still laid out the old way;
    // row numbers agree again only after the move below.
    m_righeFisse = righe;
    const bool testataDopo = inTestata() == 1;
    if (testataDopo && !testataPrima) {
        // The first row moves into the column header.
        for (int c = 0; c < columnCount(); ++c) {
            // Taking the item hands over its ownership, so removeRow below does not delete what is
            // now a title.
            QTableWidgetItem* item = takeItem(0, c);
            setHorizontalHeaderItem(c, item ? item : new QTableWidgetItem);
        }
        removeRow(0);
    } else if (testataPrima && !testataDopo) {
        // The row must exist before the titles can be placed in it.
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* item = takeHorizontalHeaderItem(c);
            setItem(0, c, item ? item : new QTableWidgetItem);
            setHorizontalHeaderItem(c, new QTableWidgetItem);
        }
    }
    horizontalHeader()->setVisible(testataDopo);
    m_vistaFisse->horizontalHeader()->setVisible(testataDopo);
    ristilizza();
    aggiornaColonneFisse();
}

void FlexGrid::setFixedCols(int colonne)
{
    colonne = std::max(0, colonne);
    // Keeps at least one free column, as setFixedRows does for rows.
    if (colonne >= Cols()) setCols(colonne + 1);
    m_colonneFisse = colonne;
    ristilizza();
    aggiornaColonneFisse();
}

int FlexGrid::ColWidth(int colonna) const
{
    return TwipsDaPixel(columnWidth(colonna));
}

// Ignores a column out of range and treats a negative width as 0. The header's resize signal
// carries the new width to the second view.
void FlexGrid::setColWidth(int colonna, int twips)
{
    if (colonna < 0 || colonna >= columnCount()) return;
    setColumnWidth(colonna, PixelDaTwips(std::max(0, twips)));
}

void FlexGrid::setColAlignment(int colonna, Qt::Alignment allineamento)
{
    if (colonna < 0 || colonna >= columnCount()) return;
    // Remembered by column, so that cells created later get it from applicaStile too.
    m_allineamenti[colonna] = allineamento;
    for (int r = m_righeFisse; r < Rows(); ++r)
        if (QTableWidgetItem* item = cellaEsistente(r, colonna)) applicaStile(item, r, colonna);
}

// Translates the callers' row number: row 0 is looked up in the header when one is used, others in
// the table, moved by inTestata(). Gives null both out of range and for a cell that has no item
// yet.
QTableWidgetItem* FlexGrid::cellaEsistente(int riga, int colonna) const
{
    if (riga < 0 || riga >= Rows() || colonna < 0 || colonna >= columnCount()) return nullptr;
    if (riga == 0 && inTestata()) return horizontalHeaderItem(colonna);
    return item(riga - inTestata(), colonna);
}

// Like cellaEsistente, but makes the missing item, so null means only that the position is out of
// range. The table or the header owns the result.
QTableWidgetItem* FlexGrid::cella(int riga, int colonna)
{
    if (QTableWidgetItem* item = cellaEsistente(riga, colonna)) return item;
    if (riga < 0 || riga >= Rows() || colonna < 0 || colonna >= columnCount()) return nullptr;
    auto* item = new QTableWidgetItem;
    // Styled before it joins the table, so the styling raises no change signals.
    applicaStile(item, riga, colonna);
    if (riga == 0 && inTestata())
        setHorizontalHeaderItem(colonna, item);
    else
        setItem(riga - inTestata(), colonna, item);
    return item;
}

// Works out flags, colours and alignment afresh from the cell's position and its stored colours,
// so it can be repeated freely. A fixed cell is neither selectable nor editable, even in an
// editable column.
void FlexGrid::applicaStile(QTableWidgetItem* item, int riga, int colonna) const
{
    const bool f = fissa(riga, colonna);
    Qt::ItemFlags flag = f ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!f && m_editabili.contains(colonna)) flag |= Qt::ItemIsEditable;
    item->setFlags(flag);
    const QVariant sfondo = item->data(kRuoloSfondo);
    // The colour set by the screen wins, then the button colour for a fixed cell; an invalid value
    // leaves the background to the view.
    item->setData(Qt::BackgroundRole, sfondo.isValid() ? sfondo
                                      : f              ? QVariant(palette().color(QPalette::Button))
                                                       : QVariant());
    item->setData(Qt::ForegroundRole, item->data(kRuoloTesto));
    // The column's alignment is for its result cells; titles keep the header's.
    const Qt::Alignment a = m_allineamenti.value(colonna);
    item->setData(Qt::TextAlignmentRole, a && riga >= m_righeFisse ? QVariant(int(a)) : QVariant());
}

void FlexGrid::ristilizza()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* item = cellaEsistente(r, c)) applicaStile(item, r, c);
}

void FlexGrid::setColEditabile(int colonna, bool editabile)
{
    if (editabile)
        m_editabili.insert(colonna);
    else
        m_editabili.remove(colonna);
    // Edit triggers hold for the whole grid, so they are on as soon as one column is editable; the
    // item flags then keep the other columns closed.
    setEditTriggers(m_editabili.isEmpty() ? QAbstractItemView::NoEditTriggers
                                          : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed);
    for (int r = m_righeFisse; r < Rows(); ++r)
        if (QTableWidgetItem* item = cellaEsistente(r, colonna)) applicaStile(item, r, colonna);
}

// The base call stores the editor's text first, so a slot that reads TextMatrix gets the new one.
// The signal goes out even when the text is unchanged, but not for setTextMatrix.
void FlexGrid::commitData(QWidget* editor)
{
    QTableWidget::commitData(editor);
    const QModelIndex i = currentIndex();
    if (i.isValid()) emit cellaModificata(i.row() + inTestata(), i.column());
}

QString FlexGrid::TextMatrix(int riga, int colonna) const
{
    const QTableWidgetItem* item = cellaEsistente(riga, colonna);
    return item ? item->text() : QString();
}

void FlexGrid::setTextMatrix(int riga, int colonna, const QString& testo)
{
    if (QTableWidgetItem* item = cella(riga, colonna)) item->setText(testo);
}

void FlexGrid::AddItem(const QString& testo, int riga)
{
    // A row that is fixed or past the end means append. With one fixed row, 3 becomes Qt's row 2,
    // and the new row goes in before the one that was there.
    const int w = (riga < m_righeFisse || riga >= Rows()) ? rowCount() : riga - inTestata();
    insertRow(w);
    const QStringList parti = testo.split(QLatin1Char('\t'));
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* item = cella(w + inTestata(), c);
        // Missing parts leave their cells empty, and parts beyond the last column are dropped.
        if (c < parti.size()) item->setText(parti[c]);
    }
}

// Fixed rows cannot be removed, but the last free one can, leaving only titles.
void FlexGrid::RemoveItem(int riga)
{
    if (riga < m_righeFisse || riga >= Rows()) return;
    removeRow(riga - inTestata());
}

// Empties the texts, titles included; counts, colours and alignments stay.
void FlexGrid::Clear()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* item = cellaEsistente(r, c)) item->setText(QString());
}

// Colours only the free cells of the row; the fixed columns keep their look.
void FlexGrid::setRowForeColor(int riga, const QColor& colore)
{
    for (int c = m_colonneFisse; c < columnCount(); ++c)
        setCellForeColor(riga, c, colore);
}

void FlexGrid::setRowBackColor(int riga, const QColor& colore)
{
    for (int c = m_colonneFisse; c < columnCount(); ++c)
        setCellBackColor(riga, c, colore);
}

void FlexGrid::setCellForeColor(int riga, int colonna, const QColor& colore)
{
    if (QTableWidgetItem* item = cella(riga, colonna)) {
        // An invalid colour removes the stored one, and applicaStile then brings back the default.
        item->setData(kRuoloTesto, colore.isValid() ? QVariant(colore) : QVariant());
        applicaStile(item, riga, colonna);
    }
}

void FlexGrid::setCellBackColor(int riga, int colonna, const QColor& colore)
{
    if (QTableWidgetItem* item = cella(riga, colonna)) {
        item->setData(kRuoloSfondo, colore.isValid() ? QVariant(colore) : QVariant());
        applicaStile(item, riga, colonna);
    }
}

QColor FlexGrid::CellForeColor(int riga, int colonna) const
{
    const QTableWidgetItem* item = cellaEsistente(riga, colonna);
    const QVariant v = item ? item->data(kRuoloTesto) : QVariant();
    return v.isValid() ? v.value<QColor>() : palette().color(QPalette::Text);
}

QColor FlexGrid::CellBackColor(int riga, int colonna) const
{
    const QTableWidgetItem* item = cellaEsistente(riga, colonna);
    // Reads the background in effect, not only the stored one, so a fixed cell without a colour of
    // its own gives the button colour.
    const QVariant v = item ? item->data(Qt::BackgroundRole) : QVariant();
    return v.isValid() ? v.value<QColor>() : palette().color(QPalette::Base);
}

// The current row in the callers' numbering, or -1 when there is none.
int FlexGrid::Row() const
{
    return currentRow() < 0 ? -1 : currentRow() + inTestata();
}

void FlexGrid::setRowCol(int riga, int colonna)
{
    if (riga < 0) {
        setCurrentCell(-1, -1);
        return;
    }
    // A title in the header cannot be the current cell, so the current one stays.
    if (riga == 0 && inTestata()) return;
    setCurrentCell(riga - inTestata(), colonna);
}

// Brings the second view in line with the column count, the fixed columns and their widths. It is
// needed only when there are fixed columns and a free one beside them.
void FlexGrid::aggiornaColonneFisse()
{
    const bool mostra = m_colonneFisse > 0 && m_colonneFisse < columnCount();
    m_vistaFisse->setVisible(mostra);
    if (!mostra) return;
    int larghezza = 0;
    for (int c = 0; c < columnCount(); ++c) {
        m_vistaFisse->setColumnHidden(c, c >= m_colonneFisse);
        if (c < m_colonneFisse) {
            m_vistaFisse->setColumnWidth(c, columnWidth(c));
            larghezza += columnWidth(c);
        }
    }
    // The second view has its own header, so its height covers the titles as well as the cells.
    const int testata = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    m_vistaFisse->setGeometry(frameWidth(), frameWidth(), larghezza, viewport()->height() + testata);
}

void FlexGrid::resizeEvent(QResizeEvent* evento)
{
    QTableWidget::resizeEvent(evento);
    // The second view is in no layout, so its height has to follow each resize by hand.
    aggiornaColonneFisse();
}

QModelIndex FlexGrid::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori)
{
    const QModelIndex corrente = QTableWidget::moveCursor(azione, modificatori);
    if (!m_vistaFisse->isVisible() || !corrente.isValid()) return corrente;
    // A cell that moves under the fixed columns scrolls out from beneath them.
    int fisse = 0;
    for (int c = 0; c < m_colonneFisse; ++c)
        fisse += columnWidth(c);
    const int x = visualRect(corrente).left();
    if (azione == MoveLeft && corrente.column() >= m_colonneFisse && x < fisse)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - fisse);
    return corrente;
}

void FlexGrid::scrollTo(const QModelIndex& indice, ScrollHint suggerimento)
{
    // The fixed columns never scroll sideways.
    if (indice.column() >= m_colonneFisse) QTableWidget::scrollTo(indice, suggerimento);
}

// Watches the cell and header viewports of both views. The signals leave before the view handles
// the press, so a directly connected slot still sees the earlier current cell in Row().
bool FlexGrid::eventFilter(QObject* oggetto, QEvent* evento)
{
    const bool premuto = evento->type() == QEvent::MouseButtonPress;
    if ((premuto || evento->type() == QEvent::MouseButtonDblClick) &&
        (oggetto == viewport() || oggetto == m_vistaFisse->viewport())) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        // Positions are relative to the viewport that got the event, so that same view must
        // translate them.
        const QTableView* vista = oggetto == viewport() ? static_cast<const QTableView*>(this) : m_vistaFisse;
        const QPoint p = m->position().toPoint();
        const QModelIndex i = vista->indexAt(p);
        const int riga = i.isValid() ? i.row() + inTestata() : -1;
        // A press below the last row gives row -1 but still the column under it; beside the last
        // column both are -1.
        const int colonna = i.isValid() ? i.column() : vista->columnAt(p.x());
        if (premuto)
            emit cellaPremuta(riga, colonna, m->button());
        else
            emit cellaDoppioClic(riga, colonna, m->button());
    }
    if (evento->type() == QEvent::MouseButtonPress) {
        QHeaderView* testata = nullptr;
        if (oggetto == horizontalHeader()->viewport())
            testata = horizontalHeader();
        else if (oggetto == m_vistaFisse->horizontalHeader()->viewport())
            testata = m_vistaFisse->horizontalHeader();
        if (testata) {
            const auto* m = static_cast<QMouseEvent*>(evento);
            const int x = int(m->position().x());
            const int c = testata->logicalIndexAt(x);
            if (c >= 0) {
                const int sinistra = testata->sectionViewportPosition(c);
                const int destra = sinistra + testata->sectionSize(c);
                // For a column from 100 to 180, presses at 103 and 177 count as the edge, 104 and
                // 176 as the title. The first column has no neighbour on its left, so its left
                // edge belongs to the title.
                const bool bordo = (c > 0 && x - sinistra < kBordoTitolo) || destra - x < kBordoTitolo;
                if (!bordo) emit titoloPremuto(c, m->button());
            }
        }
    }
    return QTableWidget::eventFilter(oggetto, evento);
}
