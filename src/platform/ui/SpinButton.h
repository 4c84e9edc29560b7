#pragma once
// The spin-button control: two arrows that raise a down event and an up event. Upright, the
// lower arrow is down; lying horizontally, the left arrow is down. The arrows take no focus,
// so a press leaves the focus where it was.

#include <QWidget>

class QToolButton;

class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(Qt::Orientation orientamento = Qt::Vertical, QWidget* parent = nullptr);

    Qt::Orientation orientamento() const { return m_orientamento; }
    // The arrow that raises SpinDown (lower or left) and the one that raises SpinUp.
    QToolButton* frecciaGiu() const { return m_giu; }
    QToolButton* frecciaSu() const { return m_su; }
    // Where leaving a box must see where the focus went, a press moves the focus to the arrow.
    void PrendeFuoco(bool si);

signals:
    void SpinDown();
    void SpinUp();

private:
    Qt::Orientation m_orientamento;
    QToolButton* m_giu = nullptr;
    QToolButton* m_su = nullptr;
};
