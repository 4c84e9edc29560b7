#pragma once
// The column widths of a grid kept in table LayOutCol under a key (as a rule the name of the
// screen that owns the grid), in twips.

#include <QString>

class QTableView;

// Stores the width of every column under the key; a hidden column leaves its stored width as
// it was. Nothing is reported when the table cannot be written.
void SalvaColonneGriglia(const QTableView* griglia, const QString& chiave);
// Gives each column the width stored for it; a column with no stored width, or 0 or 1 twip,
// keeps the width it has. Nothing is reported when nothing can be read.
void RipristinaColonneGriglia(QTableView* griglia, const QString& chiave);
