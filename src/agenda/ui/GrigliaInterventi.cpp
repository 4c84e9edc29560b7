/*
 * Builds, fills and reads back the three-column tables of interventions, and sizes the
 * interventions box of other screens. The table itself carries the data: filling writes code,
 * description and colour number as cell text, and reading a row parses that text into a
 * VoceIntervento again. The column order must therefore agree in both places.
 */
#include "agenda/ui/GrigliaInterventi.h"

#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/ui/Schermo.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

namespace {
// The lowest byte is red, then green, then blue: 255 gives pure red and 16711680 (0xFF0000) pure
// blue.
QColor coloreRgb(qint32 rgb)
{
    const quint32 v = quint32(rgb);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
} // namespace

void MostraErroreInterventi(const EsitoDb& e)
{
    MsgBox(QStringLiteral("ERRORE IN SCRITTURA: NESSUNA MODIFICA REGISTRATA\n") + QString::number(e.numero) +
               QStringLiteral(": ") + e.errore,
           MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
}

QTableWidget* NuovaGrigliaInterventi(QWidget* parent, int numero)
{
    auto* g = new QTableWidget(0, 3, parent);
    g->setObjectName(QStringLiteral("TDBGrid%1").arg(numero));
    g->setHorizontalHeaderLabels({QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QString()});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setColumnWidth(0, PixelDaTwips(900));
    g->setColumnWidth(1, PixelDaTwips(3300));
    g->setColumnWidth(2, PixelDaTwips(1000));
    g->setMinimumWidth(PixelDaTwips(900 + 3300 + 1000 + 400));
    return g;
}

void RiempiGrigliaInterventi(QTableWidget* g, const QList<VoceIntervento>& righe, int massimoTwips,
                             const QString& suggerimento)
{
    g->setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const VoceIntervento& v = righe[r];
        const QString testi[3] = {v.codice, v.descrizione, QString::number(v.colore)};
        for (int c = 0; c < 3; ++c) {
            auto* it = new QTableWidgetItem(testi[c]);
            it->setForeground(coloreRgb(v.colore));
            // The bold tags make the tip rich text, so special characters in it must be escaped to
            // show as typed.
            if (!suggerimento.isEmpty()) it->setToolTip(QStringLiteral("<b>%1</b>").arg(suggerimento.toHtmlEscaped()));
            g->setItem(r, c, it);
        }
    }
    // With 30-pixel rows, a 24-pixel header and 3 rows the sum is 30 + 90 = 120 pixels, plus 10
    // twips and both frame edges. Past the limit the height stops growing and the table scrolls.
    const int riga = g->verticalHeader()->defaultSectionSize();
    const int intestazione = qMax(riga, g->horizontalHeader()->sizeHint().height());
    const int alta = intestazione + riga * int(righe.size()) + PixelDaTwips(10) + 2 * g->frameWidth();
    g->setFixedHeight(qMin(alta, PixelDaTwips(massimoTwips)));
}

// A row out of range, such as the -1 of a table with no current row, gives a default
// VoceIntervento; a missing cell reads as empty text, and colour text that is no number as 0.
VoceIntervento VoceGrigliaInterventi(const QTableWidget* g, int riga)
{
    VoceIntervento v;
    if (riga < 0 || riga >= g->rowCount()) return v;
    auto testo = [&](int c) { return g->item(riga, c) ? g->item(riga, c)->text().trimmed() : QString(); };
    v.codice = testo(0);
    v.descrizione = testo(1);
    v.colore = qint32(testo(2).toLongLong());
    return v;
}

void DimensionaRiquadroInterventi(QTableView* g, int righe, int massimo)
{
    if (righe <= 0) {
        g->hide();
        return;
    }
    const int riga = g->verticalHeader()->defaultSectionSize();
    // Six rows with massimo 4 get the height of four.
    const int alta = righe == 1 ? riga + PixelDaTwips(10) : (riga + PixelDaTwips(5)) * std::min(righe, massimo);
    g->setFixedHeight(alta + 2 * g->frameWidth());
    g->show();
}
