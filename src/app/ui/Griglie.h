#pragma once
// The column widths of a grid: kept in table LayOutCol under a key (as a rule the name of the
// screen that owns the grid), in twips; and the rule for a column that has no stored width.

#include <QString>

class QTableView;

// Stores the width of every column under the key; a hidden column leaves its stored width as
// it was. Nothing is reported when the table cannot be written.
void SalvaColonneGriglia(const QTableView* griglia, const QString& chiave);
// Gives each column the width stored for it; a column with no stored width, or 0 or 1 twip,
// keeps the width it has. A width given here is kept by AdattaColonneGriglia. Nothing is
// reported when nothing can be read.
void RipristinaColonneGriglia(QTableView* griglia, const QString& chiave);
// From now on, whenever the rows change, a column with no stored width grows to be at least
// as wide as its caption and its widest value (trailing blanks aside) on the first screenful
// of rows. The widths the screen gave are the smallest; a width stored or set by the user by
// dragging a column's edge is kept. Called once per grid, after its starting widths.
void AdattaColonneGriglia(QTableView* griglia);
