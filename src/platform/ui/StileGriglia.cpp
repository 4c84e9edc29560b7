/*
 * Lays colours, bold type and tooltips over a source model without changing its data. The
 * callbacks are asked at each data() call, with the source model and source positions, and nothing
 * is cached. Replacing a callback announces a change of the whole grid, so that views ask again.
 */
#include "platform/ui/StileGriglia.h"

#include <QFont>

void StileGriglia::impostaStileRiga(StileRiga f)
{
    m_riga = std::move(f);
    aggiorna();
}

void StileGriglia::impostaStileCella(StileCella f)
{
    m_cella = std::move(f);
    aggiorna();
}

void StileGriglia::impostaSuggerimento(Suggerimento f)
{
    m_suggerimento = std::move(f);
    aggiorna();
}

void StileGriglia::aggiorna()
{
    // With no rows or columns there is no valid corner index to announce.
    if (rowCount() == 0 || columnCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole, Qt::ToolTipRole});
}

StileCellaGriglia StileGriglia::stile(const QModelIndex& indice) const
{
    StileCellaGriglia s;
    const QAbstractItemModel* m = sourceModel();
    if (!m) return s;
    const QModelIndex i = mapToSource(indice);
    // The row's style is the base and the cell's wins field by field: a row with a background and
    // a cell with only a text colour give both.
    if (m_riga) s = m_riga(*m, i.row());
    if (m_cella) {
        const StileCellaGriglia c = m_cella(*m, i.row(), i.column());
        if (c.testo) s.testo = c.testo;
        if (c.sfondo) s.sfondo = c.sfondo;
        // Tests whether a value is set, so a cell that says false takes the bold off a bold row.
        if (c.grassetto) s.grassetto = c.grassetto;
    }
    return s;
}

QVariant StileGriglia::data(const QModelIndex& indice, int ruolo) const
{
    switch (ruolo) {
    case Qt::ForegroundRole:
        if (const auto c = stile(indice).testo) return *c;
        break;
    case Qt::BackgroundRole:
        if (const auto c = stile(indice).sfondo) return *c;
        break;
    case Qt::FontRole:
        if (const auto g = stile(indice).grassetto) {
            // Starts from the source's own font, so only the weight changes.
            QFont f = QIdentityProxyModel::data(indice, ruolo).value<QFont>();
            f.setBold(*g);
            return f;
        }
        break;
    case Qt::ToolTipRole:
        if (m_suggerimento && sourceModel()) {
            const QModelIndex i = mapToSource(indice);
            const QString t = m_suggerimento(*sourceModel(), i.row(), i.column());
            // An empty text falls through to the source's own tooltip.
            if (!t.isEmpty()) return t;
        }
        break;
    default:
        break;
    }
    return QIdentityProxyModel::data(indice, ruolo);
}

QString TestoCellaGriglia(const QAbstractItemModel& sorgente, int riga, int colonna)
{
    const QModelIndex i = sorgente.index(riga, colonna);
    return i.isValid() ? sorgente.data(i, Qt::DisplayRole).toString() : QString();
}
