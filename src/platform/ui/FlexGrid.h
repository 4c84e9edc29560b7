#pragma once
// The simple unbound grid of the old screens: a matrix of texts with fixed (title) rows and
// columns, column widths in twips, rows added as texts, row and cell colours. The texts are the
// grid's whole content: prints and exports read them back cell by cell with TextMatrix.
// Rows and columns are counted as the old grid counted them, the fixed ones included: row 0 is
// the first title row. That row is shown in the column header, so it stays in view while the
// rows scroll; the fixed columns stay in view while the other columns scroll sideways. Fixed
// cells cannot be selected; only the cells of a column made editable can be edited, and the
// end of each edit is reported. Presses and double clicks on cells report the row, the column
// and the mouse button, as the old data-bound grids told their screens.

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTableWidget>

class QTableView;

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const;
    // Rows added get empty cells; rows cut lose their texts. Never fewer than the fixed rows.
    void setRows(int righe);
    int Cols() const { return columnCount(); }
    void setCols(int colonne);
    int FixedRows() const { return m_righeFisse; }
    // Kept below the row count, as the old grid required; the texts stay where they were.
    void setFixedRows(int righe);
    int FixedCols() const { return m_colonneFisse; }
    void setFixedCols(int colonne);

    // Width of a column in twips.
    int ColWidth(int colonna) const;
    void setColWidth(int colonna, int twips);
    // Alignment of the column's cells below the fixed rows, those added later included.
    void setColAlignment(int colonna, Qt::Alignment allineamento);

    // The cells of the column below the fixed rows are edited with a double click or a key typed.
    void setColEditabile(int colonna, bool editabile);
    bool ColEditabile(int colonna) const { return m_editabili.contains(colonna); }

    // "" outside the grid.
    QString TextMatrix(int riga, int colonna) const;
    // Ignored outside the grid.
    void setTextMatrix(int riga, int colonna, const QString& testo);
    // Adds a row whose cells are the tab-separated parts of the text (extra parts are dropped),
    // at the end or before the row given.
    void AddItem(const QString& testo, int riga = -1);
    // Removes a row that is not fixed.
    void RemoveItem(int riga);
    // Blanks every text, the fixed ones too; rows, columns and widths stay.
    void Clear();

    // Colours of the text and the background of a row's non-fixed cells, or of one cell.
    void setRowForeColor(int riga, const QColor& colore);
    void setRowBackColor(int riga, const QColor& colore);
    void setCellForeColor(int riga, int colonna, const QColor& colore);
    void setCellBackColor(int riga, int colonna, const QColor& colore);
    QColor CellForeColor(int riga, int colonna) const;
    QColor CellBackColor(int riga, int colonna) const;

    // The current cell in the grid's counting (-1 when none), and making a cell current.
    int Row() const;
    int Col() const { return currentColumn(); }
    void setRowCol(int riga, int colonna);

signals:
    // A mouse button pressed on the title of a column.
    void titoloPremuto(int colonna, Qt::MouseButton pulsante);
    // A double click on a row that is not fixed.
    void rigaDoppioClic(int riga);
    // A mouse button pressed on a cell (riga -1 below the last row), or double-clicked.
    void cellaPremuta(int riga, int colonna, Qt::MouseButton pulsante);
    void cellaDoppioClic(int riga, int colonna, Qt::MouseButton pulsante);
    // The user ended the edit of a cell of an editable column.
    void cellaModificata(int riga, int colonna);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) override;
    void scrollTo(const QModelIndex& indice, ScrollHint suggerimento = EnsureVisible) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void commitData(QWidget* editor) override;

private:
    // 1 when row 0 lives in the column header.
    int inTestata() const { return m_righeFisse > 0 ? 1 : 0; }
    bool fissa(int riga, int colonna) const { return riga < m_righeFisse || colonna < m_colonneFisse; }
    QTableWidgetItem* cella(int riga, int colonna);
    QTableWidgetItem* cellaEsistente(int riga, int colonna) const;
    void applicaStile(QTableWidgetItem* item, int riga, int colonna) const;
    void ristilizza();
    void aggiornaColonneFisse();

    int m_righeFisse = 0;
    int m_colonneFisse = 0;
    QHash<int, Qt::Alignment> m_allineamenti; // by column; none: the item's default
    QSet<int> m_editabili;
    QTableView* m_vistaFisse = nullptr;       // the fixed columns drawn over the left edge
};
