/*
 * Edits the default targets of every product straight on the live table, with the backup copy
 * taken in Load as the way back. ModelloPerformance reads the joined rows and writes each accepted
 * cell at once with its own UPDATE, so confirming has no cell left to save and leaving has to
 * restore. The window composes the statement from m_queryTarget and m_ordineTarget, and rileggi
 * runs it again after a filter change, a header press or a restore. The constructor makes the
 * controls alone; the model exists from Load on. The performance or yield mode decides which four
 * fields and titles are used.
 */
#include "personalisation/ui/GesPerformance.h"

#include "app/Archivi.h"
#include "app/Avvio.h"
#include "app/Comune.h"
#include "app/Utilita.h"
#include "app/ui/Startup.h"
#include "app/ui/DelegatoFiltrato.h"
#include "app/ui/Tasti.h"
#include "personalisation/Obiettivi.h"
#include "platform/Messaggi.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kPrimaObiettivo = 4;  // grid columns 4 to 7 hold the mode's four targets
// The four arrays run in parallel: entry i belongs to grid column 4 + i, both for the field
// written and for its title. A change of order in one must be made in its partner as well.
const char* const kCampiPerformance[4] = {"PfPrfMin", "PfPrfMax", "PfAlcMin", "PfAlcMax"};
const char* const kCampiRendimento[4] = {"PfRendim", "PfVarian", "PfVarInf", "PfVarSup"};
const char* const kTitoliPerformance[4] = {"LOSE", "EARN", "Min", "MAX"};
const char* const kTitoliRendimento[4] = {"RENDIM", "VARIAN", "INF.", "SUP."};

// The field name goes in through %1, since SQL cannot bind a column name; the value and the
// product code are bound.
const QString kSqlAggiorna = QStringLiteral("UPDATE dati.Performance SET %1 = ? WHERE PfCodice = ?");

} // namespace

// The grid over Performance joined with its product and category: only the target cells are
// editable, and an edit writes that one field of Performance, nothing else of the join.
class ModelloPerformance : public QSqlQueryModel {
public:
    ModelloPerformance(bool rendimento, QObject* parent) : QSqlQueryModel(parent), m_rendimento(rendimento) {}

    // The name doubles as the test for an editable cell. Column 5 gives index 1, so "PfPrfMax" or
    // "PfVarian"; column 3 gives -1 and an empty name, which flags, data and setData take as "not
    // a target".
    QString campo(int colonna) const
    {
        const int i = colonna - kPrimaObiettivo;
        if (i < 0 || i > 3) return {};
        return QLatin1String(m_rendimento ? kCampiRendimento[i] : kCampiPerformance[i]);
    }

    void leggi(const QString& sql)
    {
        // The written values are kept by row number, and after a new order or filter the same row
        // can be another product, so they must go before the read.
        m_scritti.clear();
        // QSqlQueryModel may load a long result in blocks; fetching to the end gives the grid its
        // full row count from the start.
        setQuery(sql, Workspace::predefinito().connessione());
        while (canFetchMore()) fetchMore();
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QSqlQueryModel::flags(i);
        if (i.isValid() && !campo(i.column()).isEmpty()) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid()) return {};
        const bool obiettivo = !campo(i.column()).isEmpty();
        if (obiettivo && ruolo == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole) return QSqlQueryModel::data(i, ruolo);
        // A value written since the last read wins over the query's own, which still holds the old
        // one.
        QVariant v = m_scritti.value(chiave(i), QSqlQueryModel::data(i, Qt::DisplayRole));
        // The editor gets the same text as the cell, because both roles pass here.
        if (obiettivo) return QLocale().toString(NumeroDaCampo(v), 'g', 15);
        return v;
    }

    // Stores one target. A blank text counts as 0, a text that is no number is refused, and a
    // refused or failed write leaves the cell with its former value.
    bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override
    {
        const QString f = campo(i.column());
        if (ruolo != Qt::EditRole || f.isEmpty()) return false;
        const QString testo = valore.toString().trimmed();
        double v = 0;
        if (!testo.isEmpty() && !TestoNumerico(testo, &v)) return false;
        // Column 0 is PfCodice, the key of the UPDATE, so it has to stay first in the SELECT of
        // rileggi.
        const QVariant codice = QSqlQueryModel::data(index(i.row(), 0), Qt::DisplayRole);
        const EsitoDb e = gDbOperativo.Execute(kSqlAggiorna.arg(f), {v, codice});
        if (!e) {
            MsgBox(e.errore, MbPulsanti::Ok, MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
            return false;
        }
        // Kept after the database has accepted the value, so the grid does not show a figure that
        // was not stored.
        m_scritti.insert(chiave(i), v);
        emit dataChanged(i, i);
        return true;
    }

private:
    // Row and column in one number: row 3, column 5 gives 3 * 256 + 5 = 773. Two cells cannot
    // share a key while there are fewer than 256 columns.
    static quint64 chiave(const QModelIndex& i) { return (quint64(i.row()) << 8) | quint64(i.column()); }

    bool m_rendimento;
    // Values written since the last read: the grid shows them without reading every row again.
    QHash<quint64, QVariant> m_scritti;
};

GesPerformance::GesPerformance(QWidget* parent) : SchermataFiglia(QStringLiteral("GesPerformance"), false, parent)
{
    setWindowTitle(QStringLiteral("IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE"));
    auto* corpo = new QWidget(this);
    auto* v = new QVBoxLayout(corpo);

    auto* testa = new QHBoxLayout;
    m_check1 = new QCheckBox(QStringLiteral("Svincolati dagli indici"), corpo);
    m_check1->setObjectName(QStringLiteral("Check1"));
    testa->addWidget(m_check1);
    testa->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        m_titolo[i] = new QLabel(corpo);
        m_titolo[i]->setObjectName(QStringLiteral("LbTitolo(%1)").arg(i));
        m_titolo[i]->setAlignment(Qt::AlignCenter);
        testa->addWidget(m_titolo[i]);
    }
    v->addLayout(testa);

    m_scostamento = new QWidget(corpo);
    m_scostamento->setObjectName(QStringLiteral("pctScostamento"));
    auto* s = new QHBoxLayout(m_scostamento);
    s->setContentsMargins(0, 0, 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Generale"), m_scostamento));
    for (int i = 1; i <= 2; ++i) {
        m_text1[i] = new QLineEdit(m_scostamento);
        m_text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        m_text1[i]->setMaxLength(5);
        m_text1[i]->installEventFilter(this);
        s->addWidget(m_text1[i]);
    }
    s->addStretch(1);
    v->addWidget(m_scostamento);

    m_griglia = new QTableView(corpo);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    // The order comes from the statement built in ordina, so the view's own sorting stays off.
    m_griglia->setSortingEnabled(false);
    // The targets typed in a cell pass the decimal filter, as every key of the grid does.
    m_griglia->setItemDelegate(new DelegatoFiltrato(FiltraTastoDecimale, m_griglia));
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                               | QAbstractItemView::EditKeyPressed);
    m_griglia->installEventFilter(this);
    // Mouse presses on a header reach its viewport, not the header object, hence the filter there.
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    v->addWidget(m_griglia, 1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    const char* const testi[3] = {"&USCITA", "&CONFERMA", "&RIPRISTINA"};
    // The buttons stand as confirm, restore, exit from left to right, while each keeps the index
    // of its Cmdc name.
    for (int i : {1, 2, 0}) {
        m_cmdc[i] = new QPushButton(QString::fromLatin1(testi[i]), corpo);
        m_cmdc[i]->setObjectName(QStringLiteral("Cmdc(%1)").arg(i));
        pulsanti->addWidget(m_cmdc[i]);
    }
    v->addLayout(pulsanti);
    connect(m_cmdc[1], &QPushButton::clicked, this, &GesPerformance::conferma);
    connect(m_cmdc[2], &QPushButton::clicked, this, &GesPerformance::ripristinaCmd);
    connect(m_cmdc[0], &QPushButton::clicked, this, &GesPerformance::uscita);
    // Before Load there is no model and rileggi returns at once, so a tick set early does no harm.
    connect(m_check1, &QCheckBox::toggled, this, [this] { rileggi(); });

    // The cast is unchecked: it relies on the base screen having a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, corpo, 1);
}

void GesPerformance::Load()
{
    SchermataFiglia::Load();
    const bool rend = obiettiviRendimento();
    // No product table: no rows added, the screen opens on the rows there are.
    CompletaPerformance();
    // The copy follows the completion, so a restore keeps the rows just added, and precedes the
    // first read, so no edit can get into it.
    const EsitoDb copia = CopiaPerformanceBk();
    // A copy of 0 rows is still a good one; -1 marks the failure that copiaValida looks for.
    m_righeCopia = copia ? copia.righe : -1;

    m_modello = new ModelloPerformance(rend, this);
    m_griglia->setModel(m_modello);
    // The titles below need this read first, because QSqlQueryModel refuses a header for a column
    // it does not have yet.
    rileggi();
    const QStringList titoli{QStringLiteral("COD."), QStringLiteral("DESCRIZIONE"), QStringLiteral("G"), QStringLiteral("CATEGORIA")};
    for (int c = 0; c < 8; ++c)
        m_modello->setHeaderData(c, Qt::Horizontal,
                                 c < 4 ? titoli[c] : QString::fromLatin1((rend ? kTitoliRendimento : kTitoliPerformance)[c - 4]));

    m_titolo[0]->setText(QStringLiteral("PERFORMANCE"));
    m_titolo[0]->setVisible(!rend);
    m_titolo[1]->setText(rend ? QStringLiteral("SCOSTAMENTO") : QStringLiteral("ALLOCATION"));
    m_scostamento->setVisible(rend);
    if (rend) {
        // Blank or not a number gives 0.
        m_varMinGenerale = float(ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("varmin"))));
        m_varMaxGenerale = float(ValoreNumerico(LeggiIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("varmax"))));
        // Seven digits suit a float: 0.1 held as a float would show as 0.100000001490116 with
        // fifteen.
        m_text1[1]->setText(QLocale().toString(double(m_varMinGenerale), 'g', 7));
        m_text1[2]->setText(QLocale().toString(double(m_varMaxGenerale), 'g', 7));
    }
}

// Rebuilds the statement for the current mode and tick. The fields must come out in the grid's
// column order, since ModelloPerformance finds a target by its position.
void GesPerformance::rileggi()
{
    if (!m_modello) return;
    const bool rend = obiettiviRendimento();
    m_queryTarget = QStringLiteral("SELECT P.PfCodice, T.Descrizione, T.Gruppo, T.Categoria");
    for (const char* c : rend ? kCampiRendimento : kCampiPerformance) m_queryTarget += QStringLiteral(", P.") + QLatin1String(c);
    // Inner joins: a row of Performance whose product or category is not found stays in the table
    // but does not appear in the grid.
    m_queryTarget += QStringLiteral(" FROM dati.Performance AS P INNER JOIN dati.TabProdotti AS T ON P.PfCodice = T.Codice"
                                    " INNER JOIN dati.TabCategorie AS C ON T.Categoria = C.Codice");
    // Products without units (categories of type "S") only while asked for.
    if (!m_check1->isChecked()) m_queryTarget += QStringLiteral(" WHERE IFNULL(C.Tipo, '') <> 'S'");
    m_modello->leggi(m_queryTarget + m_ordineTarget);
}

// The chosen order stays in m_ordineTarget for later reads. Column 4 pressed with the right button
// in performance mode gives " ORDER BY P.PfPrfMin DESC, P.PfCodice ASC": the code keeps equal
// values in a steady order. A press beyond the last column gives -1, which keeps the order and
// just reads again.
void GesPerformance::ordina(int colonna, bool crescente)
{
    const QString verso = crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString ordine = QStringLiteral(" ORDER BY ");
    if (colonna == 0) m_ordineTarget = ordine + QStringLiteral("P.PfCodice") + verso;
    else if (colonna == 1) m_ordineTarget = ordine + QStringLiteral("T.Descrizione") + verso;
    else if (colonna == 2) m_ordineTarget = ordine + QStringLiteral("T.Gruppo") + verso + QStringLiteral(", P.PfCodice ASC");
    else if (colonna == 3) m_ordineTarget = ordine + QStringLiteral("T.Categoria") + verso + QStringLiteral(", P.PfCodice ASC");
    else if (colonna >= kPrimaObiettivo && colonna < kPrimaObiettivo + 4)
        m_ordineTarget = ordine + QStringLiteral("P.") + m_modello->campo(colonna) + verso + QStringLiteral(", P.PfCodice ASC");
    MostraClessidra();
    rileggi();
    TogliClessidra();
    m_griglia->setFocus();
}

bool GesPerformance::ripristina()
{
    if (!copiaValida()) {
        MsgBox(QStringLiteral("COPIA DI RISERVA NON RIUSCITA ALL'APERTURA: RIPRISTINO NON ESEGUITO"), MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return false;
    }
    // The row count noted at the opening goes along with the request.
    const EsitoDb e = RipristinaPerformance(m_righeCopia);
    QCoreApplication::processEvents();
    if (!e) {
        MsgBox(QStringLiteral("RIPRISTINO NON RIUSCITO, TABELLA INVARIATA: ") + e.errore, MbPulsanti::Ok, MbIcona::Critica,
               TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return false;
    }
    return true;
}

// The cells are already in the table, so what remains to be saved are the two general deviations,
// taken from the boxes as they stand; a text that is no number is written as 0.
void GesPerformance::conferma()
{
    QCoreApplication::processEvents();
    if (obiettiviRendimento()) {
        QLocale l;
        // Without this 12345 would be written with a thousands separator, as "12.345" in Italian
        // notation.
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        ScriviIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("varmin"),
                  l.toString(ValoreNumerico(m_text1[1]->text()), 'g', 15));
        ScriviIni(gIniProgramma, QStringLiteral("PARAMETRI"), QStringLiteral("varmax"),
                  l.toString(ValoreNumerico(m_text1[2]->text()), 'g', 15));
    }
    chiudi();
}

void GesPerformance::ripristinaCmd()
{
    MostraClessidra();
    ripristina();
    // Reads again whether the restore succeeded or not, which also drops the values the model kept
    // since the last read.
    rileggi();
    TogliClessidra();
    m_griglia->setFocus();
}

void GesPerformance::uscita()
{
    // The result is not looked at: ripristina has already shown its message, and the window closes
    // either way.
    ripristina();
    chiudi();
}

void GesPerformance::chiudi()
{
    // Inside an MDI area the parent is the frame around this screen, and it is the frame that must
    // close.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) sotto->close();
    else close();
}

bool GesPerformance::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const int colonna = m_griglia->horizontalHeader()->logicalIndexAt(m->position().toPoint());
        // The left button sorts upwards, any other downwards. The press is then swallowed, so the
        // header does not select the column.
        ordina(colonna, m->button() == Qt::LeftButton);
        return true;
    }
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            // Enter and Down act as Tab, Up as Backtab. The new event passes through this filter
            // again, but matches none of its keys and so reaches the grid.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(m_griglia, &tab);
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            QKeyEvent indietro(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
            QCoreApplication::sendEvent(m_griglia, &indietro);
            return true;
        }
        // Keys with Ctrl or Alt are left out, so that shortcuts do not go through the decimal
        // filter.
        if (k->text().size() == 1 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int prima = k->text().at(0).unicode();
            int t = prima;
            FiltraTastoDecimale(t);
            if (t == 0) return true;
            // A key the filter has replaced is sent again in its new form and filtered once more,
            // so FiltraTastoDecimale must leave its own result unchanged or this would not end.
            if (t != prima) {
                QKeyEvent cambiato(QEvent::KeyPress, k->key(), k->modifiers(), QString(QChar(t)));
                QCoreApplication::sendEvent(m_griglia, &cambiato);
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusIn)
        for (int i = 1; i <= 2; ++i)
            if (o == m_text1[i]) SelezionaTesto(m_text1[i]);
    return SchermataFiglia::eventFilter(o, e);
}

void GesPerformance::Unload()
{
    if (gStartup) gStartup->mostraMenu(true);
    ChiudiProgramma();
}
