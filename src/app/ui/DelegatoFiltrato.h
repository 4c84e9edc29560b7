#pragma once
// The editor of a grid cell that filters its keys as a box does (FiltraTastoDecimale and the
// like) and keeps the editor that is open, so that a cell still being typed can be committed
// before a save.

#include <QPointer>
#include <QStyledItemDelegate>

class DelegatoFiltrato : public QStyledItemDelegate {
public:
    DelegatoFiltrato(int (*filtro)(int&), QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& i) const override;
    // Commits the cell being edited and closes its editor; nothing when none is open.
    void conferma();

protected:
    // Enter commits and closes the editor at once, then goes on to the grid as a key of its
    // own: Qt's delegate would commit later, when the grid may have closed that editor already.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int (*m_filtro)(int&);
    mutable QPointer<QWidget> m_aperto;
};
