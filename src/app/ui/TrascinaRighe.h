#pragma once
// Reordering the rows of a grid by dragging one with the mouse. A press that the screen allows
// picks a row up: a framed label over the viewport shows its text and follows the pointer up
// and down; outside the viewport the cursor says a drop is not possible there. The release on
// the grid drops the row: a place with no row counts as the first row, a drop on the row itself
// does nothing, and any other target goes through the screen's limit before the screen moves
// the row. A release away from the grid drops nothing.
// The screen forwards the mouse events of the viewport to gestisci() from its own event filter,
// after whatever it does on every press.

#include <QPoint>
#include <QString>

#include <functional>

class QEvent;
class QLabel;
class QMouseEvent;
class QTableWidget;

class TrascinaRighe {
public:
    struct Ganci {
        // Whether this press on row `riga` (a row under the pointer) picks it up.
        std::function<bool(int riga, const QMouseEvent& evento)> puoIniziare = {};
        // The text of the floating label for row `riga`.
        std::function<QString(int riga)> testo = {};
        // The target row the drop may use (optional: any row).
        std::function<int(int bersaglio)> limitaBersaglio = {};
        // Moves row `da` to `a` (never the same row) and shows the result.
        std::function<void(int da, int a)> sposta = {};
        // After every move while dragging: whether the pointer is inside the viewport (optional).
        std::function<void(bool dentro)> mosso = {};
        // When the drag ends, by a drop or not (optional).
        std::function<void()> finito = {};
    };

    TrascinaRighe(QTableWidget* griglia, QLabel* etichetta, Ganci ganci);

    // The cursor shown over the viewport while dragging (none of its own unless set).
    void impostaCursoreDentro(Qt::CursorShape forma);

    // Handles a mouse event of the viewport; true when the event belongs to the drag.
    bool gestisci(QEvent* evento);

    bool attivo() const { return m_trascinata >= 0; }
    int trascinata() const { return m_trascinata; }
    // The last row the pointer was over inside the viewport since the drag began (-1 below the rows).
    int ultimaSotto() const { return m_ultimaSotto; }

private:
    void inizia(int riga, const QPoint& pos);
    void muovi(const QPoint& globale);
    void finisci(const QPoint& globale);

    QTableWidget* m_griglia;
    QLabel* m_etichetta;
    Ganci m_ganci;
    bool m_cursoreProprio = false;
    Qt::CursorShape m_cursoreDentro = Qt::ArrowCursor;
    int m_trascinata = -1;
    int m_ultimaSotto = -1;
};
