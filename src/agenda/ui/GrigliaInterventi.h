#pragma once
// The two grids of the list screens of interventions (a client's interventions, a month's
// visit reasons): code, description and colour columns, each row written in its
// intervention's colour, the height following the number of rows up to a limit.

#include "agenda/Interventi.h"

#include <QList>

class QTableView;
class QTableWidget;
class QWidget;

// The screens' caption of the save that failed, with the engine's text.
void MostraErroreInterventi(const EsitoDb& e);

// A grid "TDBGridN" of three columns: "CODICE", "DESCRIZIONE" and the colour.
QTableWidget* NuovaGrigliaInterventi(QWidget* parent, int numero);
// Fills the grid with the rows, each in its colour, with the tip on every row when given; the
// grid is then as high as its heading and rows (+ 10 twips), at most massimoTwips.
void RiempiGrigliaInterventi(QTableWidget* g, const QList<VoceIntervento>& righe, int massimoTwips,
                             const QString& suggerimento = QString());
// The intervention of a grid row (texts trimmed).
VoceIntervento VoceGrigliaInterventi(const QTableWidget* g, int riga);

// The interventions box of the valuation screens, for a client with `righe` interventions:
// hidden without any; else as high as one row + 10 twips for one, (row + 5 twips) for each of
// at most `massimo` rows otherwise, and shown.
void DimensionaRiquadroInterventi(QTableView* g, int righe, int massimo = 4);
