/*
 * Each editor the delegate opens gets the key filter and is remembered in m_aperto until it is
 * destroyed. Enter inside the editor and a caller's conferma() both commit through that pointer,
 * so one editor is tracked at a time.
 */
#include "app/ui/DelegatoFiltrato.h"

#include "app/ui/Tasti.h"

#include <QKeyEvent>
#include <QLineEdit>

DelegatoFiltrato::DelegatoFiltrato(int (*filtro)(int&), QObject* parent) : QStyledItemDelegate(parent), m_filtro(filtro)
{
}

QWidget* DelegatoFiltrato::createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
    // An editor that is not a QLineEdit, or a null filter, leaves Qt's own editor as it is.
    if (auto* box = qobject_cast<QLineEdit*>(w); box && m_filtro) InstallaFiltro(box, m_filtro);
    m_aperto = w;
    return w;
}

void DelegatoFiltrato::destroyEditor(QWidget* editor, const QModelIndex& i) const
{
    // An editor destroyed late must not clear the pointer to a newer one.
    if (m_aperto == editor) m_aperto = nullptr;
    QStyledItemDelegate::destroyEditor(editor, i);
}

void DelegatoFiltrato::conferma()
{
    if (!m_aperto) return;
    // Both signals need the same editor, even if a slot of the first one clears m_aperto.
    QWidget* w = m_aperto;
    emit commitData(w);
    emit closeEditor(w, QAbstractItemDelegate::NoHint);
}

bool DelegatoFiltrato::eventFilter(QObject* o, QEvent* e)
{
    auto* editor = qobject_cast<QWidget*>(o);
    if (editor && editor == m_aperto && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            conferma();
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}
