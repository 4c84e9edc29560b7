#include "app/ui/Griglie.h"

#include "app/Archivi.h"
#include "platform/ui/Schermo.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {
int colonne(const QTableView* griglia)
{
    return griglia && griglia->model() ? griglia->model()->columnCount() : 0;
}
} // namespace

void SalvaColonneGriglia(const QTableView* griglia, const QString& chiave)
{
    const int n = colonne(griglia);
    if (n == 0) return;
    QList<int> larghezze;
    larghezze.reserve(n);
    // A hidden column counts as 0 wide, which leaves its field alone.
    for (int c = 0; c < n; ++c) larghezze << (griglia->isColumnHidden(c) ? 0 : TwipsDaPixel(griglia->columnWidth(c)));
    SalvaLarghezzeColonne(chiave, larghezze);
}

void RipristinaColonneGriglia(QTableView* griglia, const QString& chiave)
{
    const int n = colonne(griglia);
    if (n == 0) return;
    const QList<int> larghezze = LarghezzeColonne(chiave, n);
    // 1 twip is what a hidden column measured; it is never a width to give.
    for (int c = 0; c < n && c < larghezze.size(); ++c)
        if (larghezze.at(c) > 1) griglia->setColumnWidth(c, qMax(1, PixelDaTwips(larghezze.at(c))));
}
