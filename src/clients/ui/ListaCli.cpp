/*
 * Shows the clients whose names match a search and makes the picked one the current client.
 * CercaNomi fills the paged model and remembers the text, so that a header press or the check box
 * can repeat the search with another order or filter; DimensionaLista must follow, as the window
 * height depends on the rows. Return or a double click takes the row through DatiDaListacli, while
 * USCITA clears the current client. While gListaCliAttiva is false, a change of the check box
 * starts no search.
 */
#include "clients/ui/ListaCli.h"

#include "app/ModelloPagine.h"
#include "app/Principale.h"
#include "app/ui/Griglie.h"
#include "app/ui/Tasti.h"
#include "app/Utilita.h"
#include "clients/Clienti.h"
#include "clients/ListaClienti.h"
#include "platform/ui/RegistroSchermate.h"
#include "platform/ui/Schermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {
const bool registrata = RegistraSchermata(QStringLiteral("ListaCli"), [] { return new ListaCli; });
} // namespace

// One shared instance, built hidden at the first call and kept afterwards, so the search text and
// sort order outlast a closing. The factory above makes separate ones.
ListaCli* ListaCliIstanza()
{
    static ListaCli* istanza = [] {
        auto* l = new ListaCli;
        l->hide();
        return l;
    }();
    return istanza;
}

ListaCli::ListaCli(QWidget* parent) : Schermata(parent)
{
    setObjectName(QStringLiteral("ListaCli"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_modello = new ModelloPagine(6, [](const QSqlRecord& r) { return CelleListaCli(ClienteDaRecord(r)); }, m_griglia);
    m_modello->setIntestazioni({QStringLiteral("Codice"), QStringLiteral("Nominativo"), QStringLiteral("Indirizzo"),
                                QStringLiteral("Località"), QStringLiteral("Sqd"), QStringLiteral("Ch")});
    // Nothing found: one row with a blank code.
    m_modello->setRigaSeVuoto({QStringLiteral(" "), QString(), QString(), QString(), QString(), QString()});
    m_modello->setAllineamento(4, Qt::AlignRight | Qt::AlignVCenter);
    m_modello->setAllineamento(5, Qt::AlignCenter);
    m_griglia->setModel(m_modello);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setSectionsClickable(false);
    const int larghezze[6] = {600, 3700, 3300, 3300, 400, 280};
    for (int c = 0; c < 6; ++c) m_griglia->setColumnWidth(c, PixelDaTwips(larghezze[c]));
    AdattaColonneGriglia(m_griglia);
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_griglia, &QTableView::doubleClicked, this, [this] { DatiDaListacli(); });
    // Queued, so the view finishes its own change before the current cell is sent back to column
    // 0; m_prendendo is thus tested at delivery. The second change has column 0 and ends the
    // chain. The model has to be set first, since setModel creates the selection model.
    connect(m_griglia->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& attuale) {
                if (!m_prendendo && attuale.isValid() && attuale.column() != 0)
                    m_griglia->setCurrentIndex(m_modello->index(attuale.row(), 0));
            },
            Qt::QueuedConnection);

    m_uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    m_uscita->setObjectName(QStringLiteral("Command1"));
    // With auto-default on, Return outside the grid could press this button and clear the client.
    m_uscita->setAutoDefault(false);
    connect(m_uscita, &QPushButton::clicked, this, [this] { esci(); });
    m_check1 = new QCheckBox(QStringLiteral("Anche chiusi"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    connect(m_check1, &QCheckBox::toggled, this, [this] {
        if (gListaCliAttiva) {
            CercaNomi(m_ultimoTesto);
            DimensionaLista();
        }
        gListaCliAttiva = true;
    });
    svuotaGriglia();
}

void ListaCli::svuotaGriglia()
{
    m_modello->svuota();
}

int ListaCli::righeGriglia() const
{
    return m_modello->rowCount() + 1;
}

QString ListaCli::testoGriglia(int riga, int colonna) const
{
    if (riga == 0) return m_modello->headerData(colonna, Qt::Horizontal).toString();
    return m_modello->testo(riga - 1, colonna);
}

// ZNome comes back in the form NomeDaCercare gives it. A blank text returns before anything is
// touched, leaving the earlier list. The first hit becomes the current client at once, before the
// user picks.
qint16 ListaCli::CercaNomi(QString& ZNome)
{
    if (ZNome.trimmed().isEmpty()) return 0;
    MostraClessidra();
    ZNome = NomeDaCercare(ZNome);
    svuotaGriglia();
    m_ultimoTesto = ZNome;
    const IstruzioneRicerca istruzione =
        IstruzioneClientiPerNome(ZNome, m_check1->isChecked(), m_colonnaOrdine, m_pulsanteOrdine);
    m_modello->imposta(istruzione.sql, istruzione.valori);
    const int trovati = m_modello->righeQuery();
    if (trovati > 0) ImpostaClienteDaLista(ClienteDaRecord(m_modello->record(0)));
    TogliClessidra();
    // 40000 hits are reported as 32767; a plain cast to 16 bits would give -25536.
    return qint16(qMin(trovati, 32767));
}

void ListaCli::pulisciCorrente()
{
    gCodCliente = 0;
    gCliente.CliRagsoc = QString();
    gCliente.CliRagsocEstesa = QString();
    gCliente.CliIndirizzo = QString();
    gCliente.CliLocalita = QString();
    gCliente.NomeVideo.clear();
}

// The current client is cleared first, so taking the blank row of an empty result leaves none and
// keeps the list open. With no current cell, row -1 becomes row 0. The isVisible test lets this
// run on the hidden list too.
void ListaCli::DatiDaListacli()
{
    pulisciCorrente();
    m_prendendo = true;
    const int r = qMax(0, m_griglia->currentIndex().row());
    const QString testo = m_modello->testo(r, 0).trimmed();
    const qint32 codice = InteroDaValore(testo);
    if (codice == 0) {
        m_prendendo = false;
        return;
    }
    gCodCliente = codice;
    if (codice != kCodiceSenzaCaricamento) LeggiCliente(codice);
    m_prendendo = false;
    if (isVisible()) done(QDialog::Accepted);
}

void ListaCli::esci()
{
    pulisciCorrente();
    if (isVisible()) done(QDialog::Rejected);
}

void ListaCli::DimensionaLista()
{
    const int altezzaRiga = TwipsDaPixel(m_griglia->horizontalHeader()->height());
    const int altezzaBottone = TwipsDaPixel(m_uscita->sizeHint().height());
    const GeometriaListaCli g = CalcolaGeometriaListaCli(altezzaRiga, m_griglia->showGrid() ? 1 : 0, righeGriglia(),
                                                        altezzaBottone);
    setFixedSize(PixelDaTwips(g.larghezza), PixelDaTwips(g.altezza));
    move(PixelDaTwips(g.left), PixelDaTwips(g.top));
    // For g.larghezza 12000 the grid is 11820 wide and the button runs from 10400 to 11800. With
    // altezzaInterna 5000 and a button height of 400, the grid ends at 10 + 4580 = 4590 and the
    // button starts at 4620.
    const int interna = g.larghezza - 100;
    m_griglia->setGeometry(0, PixelDaTwips(10), PixelDaTwips(interna - 80), PixelDaTwips(g.altezzaInterna - altezzaBottone - 20));
    m_uscita->setGeometry(PixelDaTwips(interna - 100 - 1400), PixelDaTwips(g.altezzaInterna - altezzaBottone + 20),
                          PixelDaTwips(1400), PixelDaTwips(altezzaBottone));
    m_check1->move(0, PixelDaTwips(g.altezzaInterna - altezzaBottone + 20 + 60));
    m_check1->adjustSize();
}

void ListaCli::attivata()
{
    DimensionaLista();
    m_griglia->setFocus(Qt::OtherFocusReason);
    m_prendendo = true;
    m_griglia->setCurrentIndex(m_modello->index(0, 1));
    m_prendendo = false;
    // Forgetting the last press lets the same column and button sort again once the list is back
    // in front.
    m_ultimaColonna = m_ultimoPulsante = 0;
    gListaCliAttiva = true;
}

bool ListaCli::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate) m_ultimaColonna = m_ultimoPulsante = 0;
    return Schermata::event(e);
}

void ListaCli::intestazionePremuta(int x, Qt::MouseButton pulsante)
{
    if (m_modello->rowCount() < 2) return;
    QHeaderView* h = m_griglia->horizontalHeader();
    int colonna = 0;
    // Picks the last column whose left edge is at or before x, so a press right of the final
    // section counts as column 5.
    for (int c = 1; c <= 5; ++c)
        if (x >= h->sectionViewportPosition(c)) colonna = c;
    const int bottone = pulsante == Qt::LeftButton ? 1 : 2;
    // Column 0 is stored as the order but starts no search, so it takes effect at the next one.
    // Repeating the last column and button is ignored; left then right on column 2 gives 1 then 2
    // and searches again.
    m_colonnaOrdine = colonna;
    m_pulsanteOrdine = bottone;
    if (colonna == 0) return;
    if (colonna == m_ultimaColonna && bottone == m_ultimoPulsante) return;
    m_ultimaColonna = colonna;
    m_ultimoPulsante = bottone;
    CercaNomi(m_ultimoTesto);
    DimensionaLista();
}

bool ListaCli::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        intestazionePremuta(int(m->position().x()), m->button());
        return true;
    }
    return Schermata::eventFilter(o, e);
}

bool ListaCli::keyPreview(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == m_griglia) {
        DatiDaListacli();
        return true;
    }
    return false;
}
