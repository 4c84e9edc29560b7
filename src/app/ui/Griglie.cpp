#include "app/ui/Griglie.h"

#include "app/Archivi.h"
#include "platform/ui/Schermo.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace {
int colonne(const QTableView* griglia)
{
    return griglia && griglia->model() ? griglia->model()->columnCount() : 0;
}

// The columns whose width is the user's (stored, or dragged): the rule leaves them alone.
const char* const kColonneFisse = "tarsendoColonneFisse";

QSet<int> colonneFisse(const QTableView* griglia)
{
    QSet<int> s;
    for (const QVariant& v : griglia->property(kColonneFisse).toList()) s.insert(v.toInt());
    return s;
}

void fissaColonna(QTableView* griglia, int colonna)
{
    QVariantList l = griglia->property(kColonneFisse).toList();
    if (!l.contains(colonna)) l << colonna;
    griglia->setProperty(kColonneFisse, l);
}

// Watches one grid: rows added, removed or rewritten, a new model, the first showing; after
// the turn of the event loop in which they happened (when the screen has filled the cells)
// the columns are measured once.
class AdattaColonne : public QObject {
public:
    explicit AdattaColonne(QTableView* griglia)
        : QObject(griglia), m_griglia(griglia), m_intestazione(griglia->horizontalHeader()->viewport())
    {
        setObjectName(QStringLiteral("AdattaColonne"));
        griglia->installEventFilter(this);
        griglia->horizontalHeader()->viewport()->installEventFilter(this);
        for (QHeaderView* h : {griglia->horizontalHeader(), griglia->verticalHeader()})
            connect(h, &QHeaderView::sectionCountChanged, this, [this] { rinvia(); });
        connect(griglia->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int) {
            if (m_trascina && !m_impostando) fissaColonna(m_griglia, c);
        });
        rinvia();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!vivo()) return false;
        if (o == m_griglia && e->type() == QEvent::Show) rinvia();
        // Compared with the viewport kept at the start: while the grid is being destroyed it
        // still sends events, and is no longer a table view to ask for its header.
        if (o == m_intestazione) {
            if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) m_trascina = true;
            else if (e->type() == QEvent::MouseButtonRelease) m_trascina = false;
        }
        return false;
    }

private:
    // False once the grid's own destructor has run: its header and model are going, and the
    // signals and events that still come must not reach them.
    bool vivo() const { return qobject_cast<const QTableView*>(m_griglia) != nullptr; }

    void rinvia()
    {
        if (!vivo()) return;
        collegaModello();
        if (m_inAttesa) return;
        m_inAttesa = true;
        QMetaObject::invokeMethod(this, [this] { adatta(); }, Qt::QueuedConnection);
    }

    void collegaModello()
    {
        QAbstractItemModel* m = m_griglia->model();
        if (m == m_modello) return;
        if (m_modello) disconnect(m_modello, nullptr, this, nullptr);
        m_modello = m;
        if (!m) return;
        connect(m, &QAbstractItemModel::dataChanged, this, [this] { rinvia(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { rinvia(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { rinvia(); });
    }

    // The width a cell's text needs, without its trailing blanks (fields are padded).
    int larghezzaCella(const QModelIndex& i) const
    {
        const QString testo = i.data(Qt::DisplayRole).toString();
        int fine = int(testo.size());
        while (fine > 0 && testo.at(fine - 1).isSpace()) --fine;
        if (fine == 0) return 0;
        const QVariant f = i.data(Qt::FontRole);
        const QFontMetrics fm(f.isValid() ? f.value<QFont>() : m_griglia->font());
        return m_griglia->sizeHintForIndex(i).width() - fm.horizontalAdvance(testo.mid(fine));
    }

    void adatta()
    {
        m_inAttesa = false;
        const QAbstractItemModel* m = m_griglia->model();
        if (!m) return;
        QHeaderView* h = m_griglia->horizontalHeader();
        const int altezzaRiga = std::max(1, m_griglia->verticalHeader()->defaultSectionSize());
        // The rows of the first screenful: as many as the visible part holds.
        const int righe = std::min(m->rowCount(), m_griglia->viewport()->height() / altezzaRiga + 1);
        const int griglia = m_griglia->showGrid() ? 1 : 0;
        const QSet<int> fisse = colonneFisse(m_griglia);
        m_impostando = true;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m_griglia->isColumnHidden(c) || fisse.contains(c)) continue;
            int voluta = h->isHidden() ? 0 : h->sectionSizeHint(c);
            for (int r = 0; r < righe; ++r) voluta = std::max(voluta, larghezzaCella(m->index(r, c)) + griglia);
            if (voluta > m_griglia->columnWidth(c)) m_griglia->setColumnWidth(c, voluta);
        }
        m_impostando = false;
    }

    QTableView* m_griglia;
    const QObject* m_intestazione;
    QPointer<QAbstractItemModel> m_modello;
    bool m_inAttesa = false;
    bool m_impostando = false;
    bool m_trascina = false;
};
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
    for (int c = 0; c < n && c < larghezze.size(); ++c) {
        if (larghezze.at(c) <= 1) continue;
        griglia->setColumnWidth(c, qMax(1, PixelDaTwips(larghezze.at(c))));
        fissaColonna(griglia, c);
    }
}

void AdattaColonneGriglia(QTableView* griglia)
{
    if (!griglia || griglia->findChild<QObject*>(QStringLiteral("AdattaColonne"), Qt::FindDirectChildrenOnly)) return;
    new AdattaColonne(griglia);
}
