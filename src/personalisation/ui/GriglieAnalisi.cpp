/*
 * Shows one analysis table in three grids, for a control screen that colours what lies outside its
 * bands and a setting screen whose target cells can be typed over. Grid 0 holds the mandates, grid
 * 1 the groups and grid 2 the whole portfolio; they differ by the condition of their query. Each
 * ModelloAnalisi sits behind a StileGriglia, whose callbacks read colours and limits from other
 * columns by number, so the column lists, styles, tips and width routines must agree. Measures are
 * kept in twips and turned into pixels at the widgets. The widths are totalled first, then one
 * total is chosen, then the grids are placed.
 */
#include "personalisation/ui/GriglieAnalisi.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Principale.h"
#include "app/Utilita.h"
#include "app/ui/DelegatoFiltrato.h"
#include "app/ui/Tasti.h"
#include "clients/ClienteCorrente.h"
#include "mandates/MandatoCorrente.h"
#include "mandates/ui/EleMovCl.h"
#include "personalisation/Obiettivi.h"
#include "platform/Database.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"
#include "platform/ui/Schermo.h"
#include "platform/ui/StileGriglia.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

namespace {

// Colours are numbers with red in the lowest byte, as ColoreDaNumero reads them, so 255 is pure
// red and 12582912 is a blue of 192.
constexpr quint32 kBianco = 16777215;
constexpr quint32 kNero = 0;
constexpr quint32 kRosso = 255;
constexpr quint32 kArancio = 6332639;
constexpr quint32 kBluScuro = 12582912;
constexpr quint32 kGrigioChiaro = 14013909;
// The whole-portfolio grid's design back colour of column 10, which "Con adeguamento" puts back.
constexpr quint32 kSfondoAdeguaTotale = 12648447;  // RGB(255, 255, 192)
constexpr int kRitardoSuggerimento = 500;  // ms

// The field name goes into the SELECT as it stands and is compared again in impostaColonne to find
// the columns to hide.
struct ColonnaAnalisi {
    const char* campo;
    const char* titolo;
    int larghezza;  // twips; 0: the description column, sized by the screen
};

// Columns 0 to 9, the same in every grid of both screens (the description's caption aside).
const ColonnaAnalisi kColonneComuni[10] = {
    {"WkMandato", "CATEGORIA", 1100}, {"WkProdotto", "PROD", 800},   {"WkProdDescr", "PRODOTTO", 0},
    {"WkInvEff", "INVEST. EFF.", 1300}, {"WkPesoInvEff", "peso %", 750}, {"WkSaldo", "SALDO", 1300},
    {"WkDifferenza", "DIFFERENZA", 1300}, {"WkDiffPerc", "%", 750},   {"WkPercPrfMin", "LOSE %", 800},
    {"WkPercPrfMax", "EARN %", 800},
};

// The position in this list is the column number used everywhere else. On the control screen grids
// 0 and 1 have the weight at 11, its band at 12 and 13 and the colour at 14, and grid 0 adds the
// background at 16. On the setting screen the weight is at 14, its band at 15 and 16 and the
// colour at 17. A column inserted here shifts all those numbers.
QList<ColonnaAnalisi> colonneDi(OspiteAnalisi ospite, bool rendimento, int griglia)
{
    QList<ColonnaAnalisi> c(std::begin(kColonneComuni), std::end(kColonneComuni));
    if (griglia != 0) c[2].titolo = "GRUPPO";
    if (ospite == OspiteAnalisi::Controllo) {
        c << ColonnaAnalisi{"WkAdegua", "ADEG.%", 800};
        // The control screen's whole-portfolio grid has its own order: 11 and 12 are the band, 13
        // the colour, 14 the group and 15 the weight.
        if (griglia == 2) {
            c << ColonnaAnalisi{"WkPercAlcMin", "MIN %", 750} << ColonnaAnalisi{"WkPercAlcMax", "MAX %", 750}
              << ColonnaAnalisi{"WkColore", "PpColore", 900} << ColonnaAnalisi{"WkGruppo", "PpGruppo", 600}
              << ColonnaAnalisi{"WkPesoSaldo", "peso %", 750};
        } else {
            c << ColonnaAnalisi{"WkPesoSaldo", "peso %", 750} << ColonnaAnalisi{"WkPercAlcMin", "MIN %", 750}
              << ColonnaAnalisi{"WkPercAlcMax", "MAX %", 750} << ColonnaAnalisi{"WkColore", "PpColore", 900}
              << ColonnaAnalisi{"WkGruppo", "PpGruppo", 600};
            if (griglia == 0) c << ColonnaAnalisi{"WkSfondo", "WkSfondo", 900};
        }
        return c;
    }
    if (rendimento) c << ColonnaAnalisi{"WkPercRendim", "RENDIM", 800};
    else c << ColonnaAnalisi{"WkAdegua", "ADEG.%", 800};
    c << ColonnaAnalisi{"WkPercVarian", "VAR", 750} << ColonnaAnalisi{"WkPercVarInf", "INF", 750}
      << ColonnaAnalisi{"WkPercVarSup", "SUP", 750};
    // Without these three columns the colour and group of the whole-portfolio grid fall at 14 and
    // 15.
    if (griglia != 2)
        c << ColonnaAnalisi{"WkPesoSaldo", "peso %", 750} << ColonnaAnalisi{"WkPercAlcMin", "MIN %", 750}
          << ColonnaAnalisi{"WkPercAlcMax", "MAX %", 750};
    c << ColonnaAnalisi{"WkColore", "WkColore", 900} << ColonnaAnalisi{"WkGruppo", "WkGruppo", 600};
    return c;
}

// The rows of each grid. A colour code with the "N" of a row inside its bands is no number,
// and such rows are left out of the group and mandate grids; codes are whole numbers.
const QString kColoreNumerico =
    QStringLiteral("TRIM(WkColore) <> '' AND TRIM(WkColore) NOT GLOB '*[^0-9]*'");
// One key, three spaces and "z", marks the whole-portfolio row and splits the others by plain text
// order. A key such as "    1" sorts below it, since a space comes before "z", and is a group;
// "A01" sorts above it, since "A" comes after a space, and is a mandate.
QString condizioneDi(int griglia)
{
    switch (griglia) {
    case 2: return QStringLiteral(" WHERE WkMandato = '   z'");
    case 1:
        return QStringLiteral(" WHERE WkMandato < '   z' AND ") + kColoreNumerico
               + QStringLiteral(" ORDER BY WkGruppo, WkProdotto, WkMandato");
    default:
        return QStringLiteral(" WHERE WkMandato > '   z' AND ") + kColoreNumerico
               + QStringLiteral(" ORDER BY WkGruppo, WkProdotto, WkMandato");
    }
}

bool numeroDi(const QString& testo, double* v)
{
    return TestoNumerico(testo.trimmed(), v);
}

// The targets typed into a cell of the setting grids: the decimal keys and "+".
int filtraTastoObiettivo(int& tasto)
{
    // "+" stands for an open upper limit and is let through before the decimal filter sees it;
    // ValoreObiettivoAnalisi turns it into a number.
    if (tasto == '+') return tasto;
    return FiltraTastoDecimale(tasto);
}

} // namespace

// The bytes are taken from the lowest up as red, green and blue: 12648447 gives 255, 255 and 192.
QColor ColoreDaNumero(quint32 colore)
{
    return QColor(int(colore & 0xFF), int((colore >> 8) & 0xFF), int((colore >> 16) & 0xFF));
}

// Turns what was typed into the text to store. A blank in a lower limit (8, 12) or an upper one
// (9, 13) means no limit: a blank in column 9 becomes "+" and then "99999". In other columns a
// blank stays blank, which setData stores as 0, while a typed "-" or "+" is converted in whatever
// column it stands.
QString ValoreObiettivoAnalisi(int colonna, const QString& testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty()) {
        if (colonna == 8 || colonna == 12) t = QStringLiteral("-");
        else if (colonna == 9 || colonna == 13) t = QStringLiteral("+");
    }
    if (t == QLatin1String("-")) return QStringLiteral("-99999");
    if (t == QLatin1String("+")) return QStringLiteral("99999");
    return t;
}

// The rows of one grid, read from the analysis table field by column; the numbers are shown
// as text in the system's notation. The target cells of the setting grids write the new value
// into the work table, to the row of the cell's key.
class ModelloAnalisi : public QSqlQueryModel {
public:
    ModelloAnalisi(QString tabella, QStringList campi, QString condizione, QObject* parent)
        : QSqlQueryModel(parent), m_tabella(std::move(tabella)), m_campi(std::move(campi)),
          m_condizione(std::move(condizione))
    {
    }

    QString campo(int c) const { return c >= 0 && c < m_campi.size() ? m_campi.at(c) : QString(); }
    void impostaModificabili(QList<int> colonne) { m_modificabili = std::move(colonne); }
    bool modificabile(int c) const { return m_modificabili.contains(c); }
    // Called after a cell has taken a different value; it may be left unset.
    std::function<void()> variato;

    // Reads the rows again and drops the written values, which are kept by row number and would
    // otherwise land on other rows. Fetching to the end matters here, because DisponiGriglie sizes
    // the group grid from rowCount.
    void leggi()
    {
        m_scritti.clear();
        setQuery(QStringLiteral("SELECT ") + m_campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM main.")
                     + m_tabella + m_condizione,
                 Workspace::predefinito().connessione());
        while (canFetchMore()) fetchMore();
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QSqlQueryModel::flags(i);
        if (i.isValid() && modificabile(i.column())) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid()) return {};
        // Columns 0 to 2 are code, product and description; the figures start at 3.
        if (ruolo == Qt::TextAlignmentRole && i.column() >= 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole) return QSqlQueryModel::data(i, ruolo);
        // A value just written takes the same path to text as one read from the table, so the cell
        // looks the same before and after the next read.
        const auto s = m_scritti.constFind(chiave(i));
        return TestoDelValore(
            ValoreFiguraAnalisi(campo(i.column()), s != m_scritti.cend() ? *s : QSqlQueryModel::data(i, Qt::DisplayRole)));
    }

    // The check before a new value is stored: open limits for blanks, "-" and "+"; a text that
    // is still no number is not stored (the field is a number).
    bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override
    {
        if (ruolo != Qt::EditRole || !modificabile(i.column())) return false;
        const QString testo = ValoreObiettivoAnalisi(i.column(), valore.toString());
        double v = 0;
        if (!testo.isEmpty() && !numeroDi(testo, &v)) return false;
        // Taken before the new value is kept, because data would return that one afterwards. It is
        // read from the shown text, so the comparison below is with what the user saw.
        const double prima = ValoreNumerico(data(i, Qt::DisplayRole));
        // Column 0 is WkMandato, the key in all three grids; for a group or the whole portfolio it
        // holds that row's own key.
        const QVariant chiaveRiga = QSqlQueryModel::data(index(i.row(), 0), Qt::DisplayRole);
        const EsitoDb e = gDbLavoro.Execute(QStringLiteral("UPDATE main.") + m_tabella + QStringLiteral(" SET ")
                                                + campo(i.column()) + QStringLiteral(" = ? WHERE WkMandato = ?"),
                                            {v, chiaveRiga});
        if (!e) {
            MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return false;
        }
        m_scritti.insert(chiave(i), v);
        emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
        // Typing the same figure again writes it but announces nothing. The call comes last, so a
        // listener finds the new value both in the table and in the grid.
        if (v != prima && variato) variato();
        return true;
    }

private:
    // Row * 256 + column: row 2, column 9 gives 521, distinct for each cell while there are fewer
    // than 256 columns.
    static quint64 chiave(const QModelIndex& i) { return (quint64(i.row()) << 8) | quint64(i.column()); }

    QString m_tabella;
    QStringList m_campi;
    QString m_condizione;
    QList<int> m_modificabili;
    // Values written since the last read, shown without reading the rows again.
    QHash<quint64, QVariant> m_scritti;
};

// The steps depend on each other: the grids must exist before their columns are sized, the control
// screen's optional columns must be hidden before the widths are totalled, and the titles are
// placed from those totals.
GriglieAnalisi::GriglieAnalisi(OspiteAnalisi ospite, bool rendimento, QWidget* parent)
    : QWidget(parent), m_ospite(ospite), m_rendimento(rendimento)
{
    setObjectName(QStringLiteral("Picture1"));
    // One background for the adjustment column of each grid, in grid order: mandates, groups,
    // whole portfolio.
    m_sfondoAdegua = {kBianco, kBianco, kSfondoAdeguaTotale};
    m_sfondoAdeguaTotale = kSfondoAdeguaTotale;
    const char* const titoli[4] = {"PERFORMANCE", "ALLOCATION", "PERFORMANCE", "ALLOCATION"};
    for (int i = 0; i < 4; ++i) {
        m_titoli[i] = new QLabel(QString::fromLatin1(titoli[i]), this);
        m_titoli[i]->setObjectName(QStringLiteral("LbTitolo(%1)").arg(i));
        m_titoli[i]->setAlignment(Qt::AlignCenter);
        m_titoli[i]->setFrameShape(QFrame::Box);
    }
    const QString perf = m_rendimento ? QStringLiteral("RENDIM. MEDIO ANNUO") : QStringLiteral("PERFORMANCE ASSOLUTA");
    m_titoli[0]->setText(perf);
    m_titoli[2]->setText(perf);

    m_timerSuggerimento = new QTimer(this);
    // Each mouse move starts the timer afresh, so a tip comes once the pointer has rested for the
    // whole delay.
    m_timerSuggerimento->setSingleShot(true);
    m_timerSuggerimento->setInterval(kRitardoSuggerimento);
    connect(m_timerSuggerimento, &QTimer::timeout, this, &GriglieAnalisi::mostraSuggerimento);

    for (int i = 0; i < 3; ++i) creaGriglia(i);
    impostaColonne();

    // Design places: the whole-portfolio grid under its title, the groups under theirs, the
    // mandates under the titles below the groups.
    const int riga = TwipsDaPixel(m_griglie[0]->verticalHeader()->defaultSectionSize());
    const int alto = 255;
    m_topTitolo2 = 0;
    // The widths of 10 pixels here are provisional: posizionaTitoli, AdattaGrigliaTotale and
    // DisponiGriglie give the real ones. The tops count from the start.
    m_titoli[2]->setGeometry(0, 0, 10, PixelDaTwips(alto));
    m_griglie[2]->setGeometry(0, PixelDaTwips(alto), 10, PixelDaTwips(riga * 2 + 60));
    // With rows of 450 twips this is 255 + 900 + 90 = 1245, and the groups start at 1500.
    // DisponiGriglie goes back to both tops.
    m_topTitolo1 = alto + riga * 2 + 90;
    m_titoli[1]->setGeometry(0, PixelDaTwips(m_topTitolo1), 10, PixelDaTwips(alto));
    m_topGruppi = m_topTitolo1 + alto;
    m_griglie[1]->setGeometry(0, PixelDaTwips(m_topGruppi), 10, PixelDaTwips(riga * 2));
    const int topTitolo0 = m_topGruppi + riga * 2;
    m_titoli[0]->setGeometry(0, PixelDaTwips(topTitolo0), 10, PixelDaTwips(alto));
    m_titoli[3]->setGeometry(0, PixelDaTwips(topTitolo0), 10, PixelDaTwips(alto));
    m_griglie[0]->setGeometry(0, PixelDaTwips(topTitolo0 + alto - 10), 10, PixelDaTwips(riga * 6));

    if (m_ospite == OspiteAnalisi::Controllo) {
        mostraAdeguamento(false);
        mostraAllocazione(false);
    }
    ricalcolaLarghezze();
    LarghezzaAnalisi();
    AdattaGrigliaTotale();
    posizionaTitoli();
    // On a screen narrower than 10000 twips the titles stay away, and the later routines repeat
    // this test before showing one. A width of 0 does not count as narrow.
    if (gLarghezzaSchermo > 0 && gLarghezzaSchermo < 10000)
        for (QLabel* t : m_titoli) t->hide();
}

QString GriglieAnalisi::tabellaAnalisi() const
{
    return TabellaAnalisi(m_ospite);
}

QString GriglieAnalisi::campo(int griglia, int colonna) const
{
    return griglia >= 0 && griglia < 3 ? m_modelli[griglia]->campo(colonna) : QString();
}

void GriglieAnalisi::creaGriglia(int i)
{
    const QList<ColonnaAnalisi> colonne = colonneDi(m_ospite, m_rendimento, i);
    QStringList campi;
    for (const ColonnaAnalisi& c : colonne) campi << QLatin1String(c.campo);
    m_modelli[i] = new ModelloAnalisi(tabellaAnalisi(), campi, condizioneDi(i), this);
    // Read before the titles are set, because QSqlQueryModel accepts a header only for a column it
    // already has.
    m_modelli[i]->leggi();
    for (int c = 0; c < colonne.size(); ++c)
        m_modelli[i]->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(colonne[c].titolo));

    // The view works on this styled model, while suggerimento takes the view's row numbers
    // straight to ModelloAnalisi. The two must keep the same rows in the same order, so no sorting
    // or filtering may come in between.
    m_stili[i] = new StileGriglia(this);
    m_stili[i]->setSourceModel(m_modelli[i]);

    auto* g = new QTableView(this);
    g->setObjectName(QStringLiteral("TDBGrid1(%1)").arg(i));
    g->setModel(m_stili[i]);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSortingEnabled(false);
    g->setWordWrap(false);
    g->viewport()->setMouseTracking(true);
    // The viewport receives the mouse events and the view itself the keys and the focus, so both
    // are watched.
    g->viewport()->installEventFilter(this);
    g->installEventFilter(this);
    if (m_ospite == OspiteAnalisi::Impostazione) {
        // The targets: the performance and allocation bands, yield or level, variance and its
        // deviations; a double click opens the mandate's movements, so only typing edits.
        QList<int> modificabili{8, 9, 10, 11, 12, 13};
        // In the whole-portfolio grid there is no allocation band and column 15 is the group,
        // which must not become editable.
        if (i != 2) modificabili << 15 << 16;
        m_modelli[i]->impostaModificabili(modificabili);
        m_modelli[i]->variato = [this] { emit valoreVariato(); };
        g->setItemDelegate(new DelegatoFiltrato(filtraTastoObiettivo, g));
        g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    } else {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    m_griglie[i] = g;
    impostaStili(i);
    // The tip's text is the cell's tip role too; the grid shows it, bold, from its own timer.
    m_stili[i]->impostaSuggerimento(
        [this, i](const QAbstractItemModel&, int r, int c) { return suggerimento(i, r, c).testo; });
}

void GriglieAnalisi::impostaColonne()
{
    // The width for the description column, whose entry in the lists is 0.
    const int descrizione = gLarghezzaSchermo > 13000 ? 3600 : 2600;
    for (int i = 0; i < 3; ++i) {
        const QList<ColonnaAnalisi> colonne = colonneDi(m_ospite, m_rendimento, i);
        QTableView* g = m_griglie[i];
        m_larghezzeProgetto[i].clear();
        for (int c = 0; c < colonne.size(); ++c) {
            // Turned to pixels and back, so that the noted width is what the column really yields
            // on this screen and agrees with sums taken from the visible columns.
            m_larghezzeProgetto[i] << TwipsDaPixel(PixelDaTwips(colonne[c].larghezza ? colonne[c].larghezza : descrizione));
            g->setColumnWidth(c, PixelDaTwips(m_larghezzeProgetto[i][c]));
            const QString f = QLatin1String(colonne[c].campo);
            // The colour, group and background columns serve the styles only.
            g->setColumnHidden(c, f == QLatin1String("WkColore") || f == QLatin1String("WkGruppo")
                                      || f == QLatin1String("WkSfondo"));
        }
        // The control screen keeps its bands in both modes. The setting screen shows either the
        // variance columns 11 to 13, in yield mode, or the performance band 8 and 9.
        if (m_ospite == OspiteAnalisi::Controllo) {
            // The whole portfolio weighs 100% and has no allocation band to show.
            if (i == 2)
                for (int c = 11; c <= 15; ++c) g->setColumnHidden(c, true);
        } else if (m_rendimento) {
            g->setColumnHidden(8, true);
            g->setColumnHidden(9, true);
        } else {
            for (int c = 11; c <= 13; ++c) g->setColumnHidden(c, true);
        }
    }
}

// Hands the styles to StileGriglia as callbacks. They read the members when a cell is asked for,
// so a change of colour needs just a refresh of the styles, not a new call of this method.
void GriglieAnalisi::impostaStili(int i)
{
    StileGriglia* s = m_stili[i];
    const bool controllo = m_ospite == OspiteAnalisi::Controllo;
    const int colColore = controllo ? 14 : 17;
    const auto numero = [](const QAbstractItemModel& m, int r, int c, double* v) {
        return numeroDi(TestoCellaGriglia(m, r, c), v);
    };

    if (controllo) {
        s->impostaStileRiga([this, i, numero](const QAbstractItemModel& m, int r) {
            StileCellaGriglia st;
            double v = 0;
            // In the whole-portfolio grid column 14 is the group ".", which keeps the default.
            quint32 testo = kNero;
            // A colour that is no number, such as "N", leaves the text as it is by default.
            if (numero(m, r, 14, &v)) {
                testo = quint32(v);
                st.testo = ColoreDaNumero(testo);
            }
            // Only the mandate grid has a background column. Where the text colour equals that
            // background the row would be unreadable, so m_testoRecenti takes its place.
            if (i == 0 && numero(m, r, 16, &v)) {
                st.sfondo = ColoreDaNumero(quint32(v));
                if (testo == quint32(v)) st.testo = ColoreDaNumero(m_testoRecenti);
            }
            return st;
        });
        s->impostaStileCella([this, i, numero](const QAbstractItemModel& m, int r, int c) {
            StileCellaGriglia st;
            // Columns 12 and 13 hold the allocation band in grids 0 and 1, but the maximum and the
            // colour code in the whole-portfolio grid, which is why grid 2 is left out.
            const bool stilata = (c >= 7 && c <= 10) || (i != 2 && (c == 12 || c == 13));
            if (!stilata) return st;
            st.grassetto = false;
            // The percentage is the figure the limits are compared with, so it stays black and
            // bold whatever the colour of the row.
            if (c == 7) {
                st.testo = ColoreDaNumero(kNero);
                st.grassetto = true;
                return st;
            }
            // The value is hidden in its background and shown only when it tells something.
            quint32 sfondo = kBianco;
            double v = 0;
            // The hiding colour must be the one the row style paints behind the cell, or the
            // figure would show through.
            if (i == 0 && numero(m, r, 16, &v)) sfondo = quint32(v);
            if (c == 10) {
                sfondo = m_sfondoAdegua[i];
                st.sfondo = ColoreDaNumero(sfondo);
            }
            st.testo = ColoreDaNumero(sfondo);
            const auto val = [&](int col) { return ValoreNumerico(TestoCellaGriglia(m, r, col)); };
            quint32 mostrato = sfondo;
            bool mostra = false;
            // A rate not computable ("n.c.") lies outside no band.
            const bool figura = numero(m, r, 7, &v);
            // With a percentage of 3 and limits of 5 and 12, column 8 appears in red because 3 <
            // 5, and column 9 stays hidden because 3 is not above 12. A weight of 25 in a band of
            // 10 to 20 shows the 20 in orange. A percentage equal to a limit counts as inside.
            switch (c) {
            case 8: mostra = figura && val(7) < val(8); mostrato = kRosso; break;
            case 9: mostra = figura && val(7) > val(9); mostrato = kArancio; break;
            case 10: mostra = val(10) != 0; mostrato = kBluScuro; break;
            case 12: mostra = val(11) < val(12); mostrato = kRosso; break;
            case 13: mostra = val(11) > val(13); mostrato = kArancio; break;
            default: break;
            }
            if (mostra) {
                st.testo = ColoreDaNumero(mostrato);
                if (mostrato != kBluScuro) st.grassetto = true;
            }
            return st;
        });
        return;
    }

    s->impostaStileRiga([i, numero, colColore](const QAbstractItemModel& m, int r) {
        StileCellaGriglia st;
        double v = 0;
        // The whole-portfolio grid ends at column 15 on this screen and has no column 17 to read a
        // colour from.
        if (i != 2 && numero(m, r, colColore, &v)) st.testo = ColoreDaNumero(quint32(v));
        return st;
    });
    s->impostaStileCella([i](const QAbstractItemModel&, int, int c) {
        StileCellaGriglia st;
        // The last target column: 13 without the allocation band, 16 with it.
        const int ultima = i == 2 ? 13 : 16;
        if (c < 7 || c > ultima) return st;
        // The percentage and the weight are bold and keep the row's colour; the targets are plain
        // black, so that they stand apart as the cells to type in.
        st.grassetto = c == 7 || (c == 14 && i != 2);
        if (c > 7 && !(c == 14 && i != 2)) st.testo = ColoreDaNumero(kNero);
        return st;
    });
}

void GriglieAnalisi::aggiorna()
{
    for (ModelloAnalisi* m : m_modelli) m->leggi();
}

// The grids are read again before the outcome is looked at, so they show what the table holds even
// when emptying it failed.
bool GriglieAnalisi::SvuotaAnalisi()
{
    const EsitoDb e = SvuotaTabellaAnalisi(m_ospite);
    aggiorna();
    if (!e) {
        MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return false;
    }
    return true;
}

void GriglieAnalisi::impostaColoreTestoRecenti(quint32 colore)
{
    m_testoRecenti = colore;
    // The colour is used in the mandate grid alone, so the other two need no refresh.
    m_stili[0]->aggiorna();
}

void GriglieAnalisi::mostraAdeguamento(bool si)
{
    if (m_ospite != OspiteAnalisi::Controllo) return;
    // In yield mode the column stays hidden whatever is asked. The totals are not touched here:
    // they take in the change at the next ricalcolaLarghezze.
    for (QTableView* g : m_griglie) g->setColumnHidden(10, !(si && !m_rendimento));
}

// Touches grids 0 and 1 alone, since in the whole-portfolio grid these numbers are other columns
// that stay hidden. LarghezzaAnalisi and DisponiGriglie read m_allocEsposta, so they have to run
// afterwards for the new width and places.
void GriglieAnalisi::mostraAllocazione(bool si)
{
    if (m_ospite != OspiteAnalisi::Controllo) return;
    m_allocEsposta = si;
    for (int i = 0; i < 2; ++i)
        for (int c = 11; c <= 13; ++c) m_griglie[i]->setColumnHidden(c, !si);
    const bool titoli = !(gLarghezzaSchermo > 0 && gLarghezzaSchermo < 10000);
    m_titoli[1]->setVisible(titoli && si);
    m_titoli[3]->setVisible(titoli && si);
}

void GriglieAnalisi::impostaSfondoAdeguamento(bool conAdeguamento)
{
    // Without adjustment the column turns grey in all three grids. Its hidden figures follow,
    // because the cell style paints them in this same colour.
    m_sfondoAdegua = conAdeguamento ? std::array<quint32, 3>{kBianco, kBianco, m_sfondoAdeguaTotale}
                                    : std::array<quint32, 3>{kGrigioChiaro, kGrigioChiaro, kGrigioChiaro};
    for (StileGriglia* s : m_stili) s->aggiorna();
}

// Just notes the choice; the grids appear or vanish at the next DisponiGriglie.
void GriglieAnalisi::impostaGriglieControllate(bool mandati, bool gruppi, bool saldo)
{
    m_griglieMandati = mandati;
    m_griglieGruppi = gruppi;
    m_grigliaSaldo = saldo;
}

// Qt reports a width of 0 for a hidden column, so the one noted in impostaColonne is given
// instead.
int GriglieAnalisi::larghezzaColonna(int griglia, int colonna) const
{
    const QTableView* g = m_griglie[griglia];
    if (!g->isColumnHidden(colonna)) return TwipsDaPixel(g->columnWidth(colonna));
    return colonna < m_larghezzeProgetto[griglia].size() ? m_larghezzeProgetto[griglia][colonna] : 0;
}

// Adds up the visible columns from da to a. The end is cut to the last column, so callers pass 99
// for "up to the end".
int GriglieAnalisi::larghezzaColonne(int griglia, int da, int a) const
{
    const QTableView* g = m_griglie[griglia];
    const int ultima = std::min(a, g->model()->columnCount() - 1);
    int t = 0;
    for (int c = std::max(0, da); c <= ultima; ++c)
        if (!g->isColumnHidden(c)) t += TwipsDaPixel(g->columnWidth(c));
    return t;
}

// Prepares the two totals the layout chooses from: the visible columns up to 10, and the same plus
// the rest. On the control screen 11 to 13 count even while hidden, about 3 * 750 = 2250 twips, so
// the wider total is ready before the allocation is shown. Colour, group and background stay out.
void GriglieAnalisi::ricalcolaLarghezze()
{
    const QTableView* g = m_griglie[0];
    m_larghezzaBase = larghezzaColonne(0, 0, 10);
    m_larghezzaTutte = m_larghezzaBase;
    // With the allocation columns, whether they are shown now or not.
    for (int c = 11; c < g->model()->columnCount(); ++c) {
        const bool allocazione = m_ospite == OspiteAnalisi::Controllo && c >= 11 && c <= 13;
        if (!g->isColumnHidden(c) || allocazione) m_larghezzaTutte += larghezzaColonna(0, c);
    }
}

void GriglieAnalisi::LarghezzaAnalisi()
{
    // While m_elencoMostrato is set, the needed width stays as it was.
    if (m_elencoMostrato) return;
    m_larghezzaNecessaria = m_ospite == OspiteAnalisi::Impostazione || m_allocEsposta ? m_larghezzaTutte : m_larghezzaBase;
}

void GriglieAnalisi::AdattaGrigliaTotale()
{
    QTableView* g = m_griglie[2];
    const int larghezza = m_ospite == OspiteAnalisi::Controllo ? larghezzaColonne(2, 0, 99) : larghezzaColonne(2, 0, 13);
    // Wide enough for its visible columns and the frame on both sides.
    g->resize(PixelDaTwips(larghezza) + 2 * g->frameWidth(), g->height());
}

// Puts each title over its block of columns, starting where column 6 ends or where the allocation
// begins. It uses m_larghezzaBase, so ricalcolaLarghezze must have run before. Tops and heights
// are kept as they are.
void GriglieAnalisi::posizionaTitoli()
{
    const bool controllo = m_ospite == OspiteAnalisi::Controllo;
    const auto larghezza = [this](int da, int a) {
        int t = 0;
        for (int c = da; c <= std::min(a, m_griglie[0]->model()->columnCount() - 1); ++c)
            if (!m_griglie[0]->isColumnHidden(c)) t += TwipsDaPixel(m_griglie[0]->columnWidth(c)) + 5;
        return t;
    };
    const int sinistraPrf = larghezzaColonne(0, 0, 6);
    // The control screen's title spans the percentage and its two limits and leaves out the
    // adjustment; the setting screen's goes on to the variance deviations.
    const int larghezzaPrf = controllo ? larghezza(7, 9) : larghezza(7, 13);
    const int sinistraAlc = controllo ? m_larghezzaBase : larghezzaColonne(0, 0, 13);
    // The allocation columns are measured whether they are shown or not, so that the title
    // is ready when they appear.
    int larghezzaAlc = 0;
    if (controllo) {
        for (int c = 11; c <= 13; ++c) larghezzaAlc += larghezzaColonna(0, c) + 5;
    } else {
        larghezzaAlc = larghezza(14, 99);
    }
    for (int i : {0, 2})
        m_titoli[i]->setGeometry(PixelDaTwips(sinistraPrf), m_titoli[i]->y(), PixelDaTwips(larghezzaPrf),
                                 m_titoli[i]->height());
    for (int i : {1, 3})
        m_titoli[i]->setGeometry(PixelDaTwips(sinistraAlc), m_titoli[i]->y(), PixelDaTwips(larghezzaAlc),
                                 m_titoli[i]->height());
}

void GriglieAnalisi::DisponiGriglie()
{
    // Repeats the layout with the last measures given; before the first sized call there are none
    // and nothing happens.
    if (m_larghezzaInterna > 0) DisponiGriglie(m_larghezzaInterna, m_altezzaInterna);
}

// Places the grids in an area given in twips. The group grid takes the height of its rows and the
// mandate grid what is left below it.
void GriglieAnalisi::DisponiGriglie(int larghezzaInterna, int altezzaInterna)
{
    m_larghezzaInterna = larghezzaInterna;
    m_altezzaInterna = altezzaInterna;
    QTableView* mandati = m_griglie[0];
    QTableView* gruppi = m_griglie[1];
    const int riga = TwipsDaPixel(gruppi->verticalHeader()->defaultSectionSize());
    const int righeGruppi = m_modelli[1]->rowCount();
    const bool controllo = m_ospite == OspiteAnalisi::Controllo;
    const int necessaria = controllo ? m_larghezzaNecessaria : m_larghezzaTutte;

    int alteGruppi = 0, larghezza = 0;
    // When the columns do not fit, the grid is cut to the area and gets one row more, for the
    // horizontal scroll bar. With 3 groups and rows of 450 the height is 450 * 5 - 60 = 2190,
    // against 450 * 4 = 1800 on the control screen when they fit. The width is then 9250 for
    // columns of 9000 in an area of 12000, but 11950 for columns of 13000.
    if (necessaria > larghezzaInterna) {
        alteGruppi = riga * (righeGruppi + 2) - 60;
        larghezza = larghezzaInterna - 50;
    } else {
        alteGruppi = riga * (righeGruppi + 1) - (controllo ? 0 : 40);
        larghezza = necessaria + 250;
    }
    const int top = TwipsDaPixel(y());
    const int alto = altezzaInterna - top;
    resize(PixelDaTwips(controllo ? larghezzaInterna : larghezza + 20), PixelDaTwips(std::max(alto, 0)));
    // With less than 300 twips left under the top of the mandate grid, the grids keep their former
    // places.
    if (alto < TwipsDaPixel(mandati->y()) + 300) return;

    const int topGruppi = m_topGruppi;
    gruppi->setGeometry(0, PixelDaTwips(topGruppi), PixelDaTwips(larghezza), PixelDaTwips(std::max(alteGruppi, riga)));
    QLabel* t0 = m_titoli[0];
    // The second pair of titles follows the bottom of the group grid, whose height changes with
    // the number of groups.
    t0->move(t0->x(), gruppi->geometry().bottom() + 1);
    m_titoli[3]->move(m_titoli[3]->x(), t0->y());
    const int fondo = controllo ? alto : alto - 20;
    int topMandati = TwipsDaPixel(t0->geometry().bottom() + 1) - 10;
    // The setting screen shows all its grids at all times, so it ends here without the visibility
    // steps below.
    if (!controllo) {
        m_griglie[2]->resize(PixelDaTwips(larghezzaColonne(2, 0, 13)) + 2 * m_griglie[2]->frameWidth(),
                             m_griglie[2]->height());
        mandati->setGeometry(0, PixelDaTwips(topMandati), PixelDaTwips(larghezza),
                             PixelDaTwips(std::max(fondo - topMandati, riga)));
        return;
    }

    const bool titoli = !(gLarghezzaSchermo > 0 && gLarghezzaSchermo < 10000);
    gruppi->setVisible(m_griglieGruppi);
    // Without the groups the mandate grid moves up into their place, right under the upper titles.
    if (!m_griglieGruppi) topMandati = topGruppi;
    mandati->setGeometry(0, PixelDaTwips(topMandati), PixelDaTwips(larghezza),
                         PixelDaTwips(std::max(fondo - topMandati, riga)));
    mandati->setVisible(m_griglieMandati);
    // The lower titles are needed when both grids show; a single grid is already headed by the
    // upper pair.
    const bool etichetteMandati = m_griglieMandati && m_griglieGruppi;
    t0->setVisible(titoli && etichetteMandati);
    m_titoli[3]->setVisible(titoli && etichetteMandati && m_allocEsposta);
    m_griglie[2]->setVisible(m_grigliaSaldo);
    QLabel* t2 = m_titoli[2];
    // With the balance grid hidden, its performance title comes down beside the allocation title
    // and heads the grid below.
    t2->move(t2->x(), PixelDaTwips(m_grigliaSaldo ? m_topTitolo2 : m_topTitolo1));
    m_titoli[1]->setVisible(titoli && (m_griglieMandati || m_griglieGruppi) && m_allocEsposta);
}

// Gives the tip for a cell as text, width in twips and whether it hangs from the cell. An empty
// text means no tip, as for cells outside the grid.
SuggerimentoAnalisi GriglieAnalisi::suggerimento(int griglia, int riga, int colonna) const
{
    SuggerimentoAnalisi s;
    if (griglia < 0 || griglia > 2) return s;
    const QAbstractItemModel& m = *m_modelli[griglia];
    if (riga < 0 || riga >= m.rowCount() || colonna < 0 || colonna >= m.columnCount()) return s;
    const QString testo = TestoCellaGriglia(m, riga, colonna);
    const auto codice = [&] {
        s.testo = QLatin1Char(' ') + TestoCellaGriglia(m, riga, 0).trimmed() + QLatin1Char(' ');
        // 120 twips for each character: the code "A01" with its two spaces gives 5 * 120 = 600.
        s.larghezza = 120 * int(s.testo.size());
        s.ancorato = true;
    };
    const auto importo = [&](const QString& senzaDecimali, int minimo) {
        // Decimals appear in the tip when the cell itself shows a decimal separator; otherwise the
        // caller's whole-number format is used.
        const bool decimali = testo.contains(SeparatoreDecimale());
        // A rate not computable keeps its caption, not a 0.
        s.testo = testo == kTassoNonCalcolabile
                      ? testo
                      : FormattaNumero(ValoreNumerico(testo), decimali ? QStringLiteral("#,###,###,##0.00") : senzaDecimali);
        s.larghezza = std::max(120 * int(s.testo.size()) + 120, minimo);
        s.ancorato = true;
    };
    if (m_ospite == OspiteAnalisi::Controllo) {
        // The code hangs under the first three columns of the mandate grid; for groups and the
        // whole portfolio these columns have no tip.
        if (colonna <= 2) {
            if (griglia == 0) codice();
        } else {
            importo(QStringLiteral("#,###,###,##0"), colonna == 3 || colonna == 5 || colonna == 6 ? 1400 : 840);
        }
        return s;
    }
    if (colonna == 2) {
        if (griglia == 0) {
            codice();
        } else {
            s.testo = QStringLiteral(" Gruppo da personalizzare ");
            s.larghezza = 120 * int(s.testo.size());
            s.ancorato = false;
        }
        return s;
    }
    if (colonna == 3 || colonna == 5 || colonna == 6) {
        importo(QStringLiteral("###,###,###,##0"), 1400);
        return s;
    }
    // Indexed by column minus 8, so column 15 takes entry 7. The null entry belongs to column 14,
    // the weight, which the condition below keeps out.
    static const char* const obiettivi[] = {
        " Performance % minima accettata", " Performance % Massima accettata", " Rendimento %", " Varianza %",
        " Scostamento var. inferiore %", " Scostamento var. superiore %", nullptr,
        " Allocation % minima accettata", " Allocation % Massima accettata"};
    if (colonna >= 8 && colonna <= 16 && colonna != 14 && !(griglia == 2 && colonna > 13)) {
        s.testo = QString::fromLatin1(obiettivi[colonna - 8]);
        s.larghezza = 120 * int(s.testo.size());
        s.ancorato = false;
    }
    return s;
}

bool GriglieAnalisi::cellaModificabile(int griglia, int colonna) const
{
    return griglia >= 0 && griglia < 3 && m_modelli[griglia]->modificabile(colonna);
}

// Stores what is still being typed in an open cell. The control grids have no DelegatoFiltrato, so
// the cast gives null and they are passed over.
void GriglieAnalisi::confermaModifiche()
{
    for (QTableView* g : m_griglie)
        if (auto* d = dynamic_cast<DelegatoFiltrato*>(g->itemDelegate())) d->conferma();
}

// Opens the movements of the mandate that is current in grid 0, whichever grid was clicked. The
// control screen accepts the mandate and whole-portfolio grids, the setting screen the mandate
// grid alone. Without a client in the box nothing opens: 0 stops the control screen, a text that
// is no number the setting screen.
void GriglieAnalisi::doppioClic(int griglia)
{
    const QString box = m_boxCliente ? m_boxCliente() : QString();
    const bool controllo = m_ospite == OspiteAnalisi::Controllo;
    if (griglia == 1 || (!controllo && griglia != 0)) return;
    if (controllo ? ValoreNumerico(box) == 0 : !TestoNumerico(box.trimmed())) return;
    QTableView* mandati = m_griglie[0];
    if (mandati->model()->rowCount() == 0) return;
    // The grid's current row; a grid with rows always has one, the first before any move.
    const int riga = mandati->currentIndex().isValid() ? mandati->currentIndex().row() : 0;
    mandati->setCurrentIndex(mandati->model()->index(riga, 0));
    // The window built below is given no codes, so the two globals must name the mandate and the
    // client before it opens.
    gCodMandato = TestoCellaGriglia(*mandati->model(), riga, 0).trimmed();
    if (gCodMandato.isEmpty()) return;
    gCodCliente = qint32(ValoreNumerico(controllo ? box : box.trimmed()));
    {
        // The inner block destroys the window before a new analysis is asked for.
        EleMovCl movimenti(window());
        MostraModale(&movimenti);
    }
    if (!gDatiVariati) return;
    if (controllo) {
        // The control screen uses up the flag here and sets the client again from the box text
        // read at the start, since the global may have changed while the window was open. The
        // setting screen leaves the flag as it is.
        gDatiVariati = false;
        gCodCliente = qint32(ValoreNumerico(box));
        emit analisiRichiesta(RichiestaAnalisi::SpostaCliente);
    } else {
        emit analisiRichiesta(RichiestaAnalisi::Analizza);
    }
}

void GriglieAnalisi::mostraSuggerimento()
{
    // The pointer has left the grids since the timer was started.
    if (m_grigliaSotto < 0) return;
    QTableView* g = m_griglie[m_grigliaSotto];
    const QModelIndex i = g->indexAt(m_puntoSotto);
    if (!i.isValid()) return;
    const SuggerimentoAnalisi s = suggerimento(m_grigliaSotto, i.row(), i.column());
    if (s.testo.isEmpty()) return;
    // Over the mandate's code or description the hovered row becomes the current one.
    if (m_grigliaSotto == 0 && i.column() <= 2) g->setCurrentIndex(i);
    QString html = s.testo.toHtmlEscaped();
    // Hard spaces keep the blanks around the text, which HTML would drop, and stop it from
    // breaking into lines.
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    html = QStringLiteral("<table width=%1 cellspacing=0 cellpadding=0><tr><td><b>%2</b></td></tr></table>")
               .arg(PixelDaTwips(s.larghezza))
               .arg(html);
    const QRect cella = g->visualRect(i);
    const QPoint dove = s.ancorato ? g->viewport()->mapToGlobal(cella.bottomLeft()) : QCursor::pos();
    // A tip tied to a cell gets its rectangle, so Qt hides it when the pointer leaves that cell;
    // the others appear at the pointer without such a limit.
    QToolTip::showText(dove, html, g->viewport(), s.ancorato ? cella : QRect());
}

bool GriglieAnalisi::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 3; ++i) {
        QTableView* g = m_griglie[i];
        if (!g) continue;  // a grid being built
        // Reported to the host and then passed on, so the grid still handles its focus itself.
        if (o == g && e->type() == QEvent::FocusIn) {
            emit grigliaAttivata();
            break;
        }
        if (o == g && e->type() == QEvent::KeyPress && m_ospite == OspiteAnalisi::Impostazione) {
            // Backspace or Delete on a target cell (the editor, when open, has the keys itself)
            // opens it empty, so that a limit is cleared.
            const int tasto = static_cast<QKeyEvent*>(e)->key();
            const QModelIndex cella = g->currentIndex();
            if ((tasto == Qt::Key_Backspace || tasto == Qt::Key_Delete) && cella.isValid()
                && m_modelli[i]->modificabile(cella.column())) {
                g->edit(cella);
                // Opening the editor gives it the focus, so the focus widget is the box to empty.
                // Confirmed blank, it goes through setData as an open limit or as 0, depending on
                // the column.
                if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) box->clear();
                return true;
            }
            break;
        }
        if (o != g->viewport()) continue;
        switch (e->type()) {
        case QEvent::MouseMove:
            m_grigliaSotto = i;
            m_puntoSotto = static_cast<QMouseEvent*>(e)->position().toPoint();
            m_timerSuggerimento->start();
            break;
        case QEvent::ToolTip:
            // The tips come from the timer, bold and after their own delay.
            return true;
        case QEvent::Leave:
            m_timerSuggerimento->stop();
            // Marks that no grid is under the pointer, which mostraSuggerimento checks first.
            m_grigliaSotto = -1;
            break;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                doppioClic(i);
                // Swallowed, so the view does not act on the double click as well.
                return true;
            }
            break;
        default:
            break;
        }
        break;
    }
    return QWidget::eventFilter(o, e);
}
